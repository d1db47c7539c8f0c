/*
 * Turns a stored data text into a drawn barcode and keeps the settings behind it in the document
 * record. Painting runs from Paint to DrawBarcode, which derives the display text first and the
 * encoded text from it, fills the background and passes the reduced rectangle to DrawEanUpc or
 * DrawLinear. Both branches ask GetFont for the font, so the choice between the area's font and
 * the field's own is made in one place. FLastLine is emptied when a drawing starts and filled
 * again when DrawLinear draws its text line. WriteToWriter and ReadFromReader depend on the same
 * item order and must change together.
 */
#include "fields/barcode/TWK_FeldStrichcode.h"

#include "base/Basics.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/DocumentState.h"
#include "document/LayoutBasis.h"
#include "drawing/ColorStuff.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "fields/barcode/BarCodeStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"

namespace {

// Without a data source the text skips the first expansion but still gets its AutoText. AutoText
// runs second, so it also sees whatever the record values brought in. An empty result returns
// before that step.
QString ExpandShown(const QString& text)
{
    const QString expanded = SeriendruckInfo ? SeriendruckInfo->ExpandText(text, TCellLineBreaks::AsBlank) : text;
    return expanded.isEmpty() ? expanded : ExpandAutoText(expanded);
}

// Codes other than 0 and 1 end up centred, so an unexpected byte from a record, say 7, still gives
// a valid alignment.
TStringAlignment Alignment(int code)
{
    return code == 0 ? TStringAlignment::Near : code == 1 ? TStringAlignment::Far : TStringAlignment::Center;
}

} // namespace

TFeldStrichcode::TFeldStrichcode(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldBasis(area, sheetPoint, view),
      FBarcodeFont(area ? std::make_unique<TFontInfo>(area->GetFont()) : std::make_unique<TFontInfo>())
{
    // WriteToWriter compares this type before it writes the field tag.
    SetType(ftStrichcode);
    SetRotatable(true);
}

TFeldStrichcode::~TFeldStrichcode() = default;

std::unique_ptr<TFeldBasis> TFeldStrichcode::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldStrichcode>(nullptr, TGPPointF{}, view);
}

QString TFeldStrichcode::GetTypeName() const
{
    return QStringLiteral("Strichcode");
}

const TFontInfo& TFeldStrichcode::GetFont() const
{
    // The area is tested because a field from CreateEmpty has none; it then uses its own font
    // although UseAreaFont is on by default.
    if (UseAreaFont && GetArea())
        return GetArea()->GetFont();
    return *FBarcodeFont;
}

void TFeldStrichcode::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    // The base part is copied from a field of another type too; the cast then gives null and the
    // barcode settings stay as they were. FLastLine is not copied, as it belongs to this field's
    // own painting.
    const auto* code = dynamic_cast<const TFeldStrichcode*>(&source);
    if (!code || code == this)
        return;
    CodeText = code->CodeText;
    BarcodeKind = code->BarcodeKind;
    NormHeight = code->NormHeight;
    VertAlign = code->VertAlign;
    QuietZoneMarks = code->QuietZoneMarks;
    AddOnText = code->AddOnText;
    AddOnTextAbove = code->AddOnTextAbove;
    RemoveSpaces = code->RemoveSpaces;
    StripChars = code->StripChars;
    MarginH = code->MarginH;
    MarginV = code->MarginV;
    ShowText = code->ShowText;
    TextAbove = code->TextAbove;
    TextDistance = code->TextDistance;
    TextAlign = code->TextAlign;
    BarColour = code->BarColour;
    BackColour = code->BackColour;
    CheckChar = code->CheckChar;
    ShowStartStop = code->ShowStartStop;
    // Copies the contents into the existing font object, so the two fields never share one.
    FBarcodeFont->Assign(*code->FBarcodeFont);
    UseAreaFont = code->UseAreaFont;
}

// --- record ----------------------------------------------------------------------------------------------

void TFeldStrichcode::WriteToWriter(TWriter& w) const
{
    // The tag goes ahead of the common record. A field whose type has been set to something else
    // writes no tag here.
    if (GetType() == ftStrichcode)
        w.WriteInteger(FieldTagOfType(ftStrichcode));
    TFeldBasis::WriteToWriter(w);
    w.WriteString(CodeText);
    w.WriteInteger(BarcodeKind);
    w.WriteBoolean(NormHeight);
    w.WriteInteger(VertAlign);
    w.WriteBoolean(QuietZoneMarks);
    w.WriteString(AddOnText);
    w.WriteBoolean(AddOnTextAbove);
    w.WriteBoolean(RemoveSpaces);
    w.WriteString(StripChars);
    w.WriteFloat(MarginH);
    w.WriteFloat(MarginV);
    w.WriteBoolean(ShowText);
    w.WriteBoolean(TextAbove);
    w.WriteFloat(TextDistance);
    w.WriteInteger(TextAlign);
    // Going through quint32 keeps the value positive: opaque black, 0xFF000000, is stored as
    // 4278190080. That exceeds a signed 32-bit integer, which is why the reader takes it with
    // ReadInt64.
    w.WriteInteger(qint64(quint32(BarColour)));
    w.WriteInteger(qint64(quint32(BackColour)));
    w.WriteBoolean(CheckChar);
    w.WriteBoolean(ShowStartStop);
    FBarcodeFont->WriteToWriter(w);
    w.WriteBoolean(UseAreaFont);
}

// Items that an older record lacks are not reset: they keep the value the field already has, which
// for a new field is the default from the class.
void TFeldStrichcode::ReadFromReader(TReader& r)
{
    TFeldBasis::ReadFromReader(r);
    const int major = ReadMajorVersion;
    CodeText = r.ReadString();
    BarcodeKind = RecordByte(r.ReadInteger());
    NormHeight = r.ReadBoolean();
    VertAlign = RecordByte(r.ReadInteger());
    if (major > 16) {
        QuietZoneMarks = r.ReadBoolean();
        AddOnText = r.ReadString();
        AddOnTextAbove = r.ReadBoolean();
    }
    RemoveSpaces = r.ReadBoolean();
    StripChars = r.ReadString();
    if (major <= 16) {
        MarginH = RecordWidth(r.ReadInteger());
        MarginV = RecordWidth(r.ReadInteger());
    } else {
        MarginH = RecordWidth(r.ReadFloat());
        MarginV = RecordWidth(r.ReadFloat());
    }
    ShowText = r.ReadBoolean();
    TextAbove = r.ReadBoolean();
    TextDistance = RecordWidth(major <= 16 ? double(r.ReadInteger()) : r.ReadFloat());
    TextAlign = RecordByte(r.ReadInteger());
    if (major <= 16) {
        // Windows colours hold red in the lowest byte, so the old values need a conversion,
        // whereas the newer ones below are taken over bit for bit.
        BarColour = ColorToARGB(TColor(r.ReadInteger()));
        BackColour = ColorToARGB(TColor(r.ReadInteger()));
        FBarcodeFont->ReadOldFormat(r);
    } else {
        BarColour = ARGB(quint32(r.ReadInt64()));
        BackColour = ARGB(quint32(r.ReadInt64()));
        // Versions 17 and 18 go straight from the colours to the font record; reading two Booleans
        // there would shift everything that follows.
        if (major > 18) {
            CheckChar = r.ReadBoolean();
            ShowStartStop = r.ReadBoolean();
        }
        FBarcodeFont->ReadFromReader(r);
    }
    UseAreaFont = r.ReadBoolean();
}

// --- painting ----------------------------------------------------------------------------------------------

void TFeldStrichcode::Paint(TGPGraphics& graphics)
{
    // The guard must be a named object: it lasts until the function ends, including the early
    // return for draft painting, while a temporary would be gone before the base paints.
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    DrawBarcode(graphics, PaintRect());
}

QString TFeldStrichcode::DisplayText() const
{
    return ExpandShown(CodeText);
}

QString TFeldStrichcode::EncodedText(const QString& displayText) const
{
    // Expands again because the display text may still show field names where the bars need the
    // record's values. With RemoveSpaces on and "-" in StripChars, "A B-1" becomes "AB1".
    QString text =
        SeriendruckInfo ? SeriendruckInfo->ExpandTextAlways(displayText, TCellLineBreaks::AsBlank) : displayText;
    if (RemoveSpaces)
        text.remove(QLatin1Char(' '));
    if (!StripChars.isEmpty())
        text = RemoveChars(text, StripChars);
    return text;
}

QString TFeldStrichcode::AddOnDisplayText() const
{
    return ExpandShown(AddOnText);
}

void TFeldStrichcode::DrawBarcode(TGPGraphics& graphics, const TGPRectF& rect) const
{
    // The engine's drawing functions need a TMyGraphics; with another graphics class the method
    // leaves before the background is filled.
    auto* g = dynamic_cast<TMyGraphics*>(&graphics);
    if (!g)
        return;
    FLastLine.clear();
    const QString display = DisplayText();
    const QString encoded = EncodedText(display);
    const TGPSolidBrush back(BackColour);
    TGPSolidBrush bars(BarColour);
    TSavedState state(graphics);
    // GDI+ turns clockwise for positive angles, so the minus sign makes a positive field angle
    // turn counter-clockwise. The turn comes before the fill so that background and bars rotate
    // together.
    if (const float angle = GetDisplayAngle(); angle != 0)
        graphics.RotateTransform(-angle);
    graphics.FillRectangle(&back, rect);
    TGPRectF barRect = rect;
    // Negative amounts shrink the rectangle on both sides: a field 400 wide with the default
    // margin of 25 leaves 350 for the bars.
    InflateRectF(barRect, -MarginH, -MarginV);
    if (IsEanUpcKind(BarcodeKind))
        DrawEanUpc(*g, bars, barRect, encoded);
    else
        DrawLinear(*g, bars, barRect, display, encoded);
}

void TFeldStrichcode::DrawEanUpc(TMyGraphics& graphics, TGPSolidBrush& bars, TGPRectF barRect,
                                 const QString& encoded) const
{
    // EAN-8 takes no add-on, so a stored add-on text is ignored for it rather than expanded.
    const QString addOn = BarcodeKind == bkEAN8 ? QString() : AddOnDisplayText();
    if (NormHeight) {
        float height = 0;
        switch (BarcodeKind) {
        case bkEAN13: height = NormHeightEAN13(addOn, barRect.Width); break;
        case bkEAN8: height = NormHeightEAN8(barRect.Width); break;
        case bkUPCA: height = NormHeightUPCA(addOn, barRect.Width); break;
        default: height = NormHeightUPCE(addOn, barRect.Width); break;
        }
        // With 500 available and a standard height of 300, the middle shifts the bars by 100 and
        // the bottom by 200. A standard height of 600 gives -50 for the middle, so the symbol
        // projects equally at both ends.
        if (VertAlign == 1)
            barRect.Y += (barRect.Height - height) / 2;
        else if (VertAlign == 2)
            barRect.Y += barRect.Height - height;
        barRect.Height = height;
    }
    const TFontInfo& font = GetFont();
    TGPRectF out;
    switch (BarcodeKind) {
    case bkEAN13: DrawEAN13(graphics, bars, out, QuietZoneMarks, AddOnTextAbove, addOn, encoded, barRect, &font); break;
    case bkEAN8: DrawEAN8(graphics, bars, out, QuietZoneMarks, encoded, barRect, &font); break;
    case bkUPCA: DrawUPCA(graphics, bars, out, QuietZoneMarks, AddOnTextAbove, addOn, encoded, barRect, &font); break;
    default: DrawUPCE(graphics, bars, out, QuietZoneMarks, AddOnTextAbove, addOn, encoded, barRect, &font); break;
    }
}

void TFeldStrichcode::DrawLinear(TMyGraphics& graphics, TGPSolidBrush& bars, TGPRectF barRect, const QString& display,
                                 const QString& encoded) const
{
    const TFontInfo& font = GetFont();
    const bool line = ShowText && !display.isEmpty();
    std::unique_ptr<TGPFont> lineFont;
    float lineTop = 0, lineHeight = 0;
    if (line) {
        lineFont = CreateBarcodeFont(graphics, font);
        TGPRectF measured;
        MeasureTextBounds(graphics, display, *lineFont, measured);
        lineHeight = measured.Height;
        const float oldTop = barRect.Y;
        barRect.Height -= lineHeight + TextDistance;
        if (TextAbove) {
            lineTop = oldTop;
            barRect.Y += lineHeight + TextDistance;
        } else {
            lineTop = barRect.Y + barRect.Height + TextDistance;
        }
    }
    QString shown = display;
    // A working copy, because the Code 39 and ITF-14 cases read the text back after the engine
    // call.
    QString text = encoded;
    TGPRectF out = barRect;
    switch (BarcodeKind) {
    case bk2of5Industrial:
    case bk2of5Interleaved:
        Draw2of5(graphics, bars, out, BarcodeKind == bk2of5Interleaved, text, barRect, &font);
        break;
    case bkCode39:
    case bkCode39Extended:
        DrawCode39(graphics, bars, out, CheckChar, BarcodeKind == bkCode39Extended, text, barRect, &font);
        shown = ShowStartStop ? QLatin1Char('*') + text + QLatin1Char('*') : text;
        break;
    case bkCode128B:
    case bkCode128C: DrawCode128(graphics, bars, out, BarcodeKind == bkCode128C, text, barRect, &font); break;
    // The decision falls on the stripped text: "12 34" counts as all digits once RemoveSpaces has
    // made it "1234", but not with the blank left in.
    case bkCode128Auto: DrawCode128(graphics, bars, out, IsAllDigits(text), text, barRect, &font); break;
    case bkGS1128: DrawGS1128(graphics, bars, out, text, barRect, &font); break;
    case bkITF14:
    case bkITF14Bearers:
    case bkITF14Frame:
        DrawITF14(graphics, bars, out, BarcodeKind, text, barRect, &font);
        shown = text;
        break;
    // An unknown kind draws no bars, yet its text line still appears, placed by the untouched bar
    // rectangle.
    default: break;
    }
    if (!line)
        return;
    FLastLine = shown;
    // The bar brush is reused for the text, so this has to come after the bars are drawn.
    bars.SetColor(font.Color);
    TGPStringFormat format(StringFormatFlags::NoWrap | StringFormatFlags::NoClip);
    format.SetAlignment(Alignment(TextAlign));
    format.SetLineAlignment(TStringAlignment::Center);
    // Position and width come from the engine's result rectangle, not from barRect, so the line
    // stays aligned with a symbol that came out wider than planned.
    graphics.DrawString(shown, lineFont.get(), TGPRectF{out.X, lineTop, out.Width, lineHeight}, &format, &bars);
}
