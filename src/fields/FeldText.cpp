/*
 * Resolves the text of a text field from the source its mode selects and paints it, either as one
 * text or as a list with a row for each recording. GetText is the common entry: painting,
 * measuring and the short inspector caption all take their text from it. A single text goes
 * through the glyph cache of the text base, which is dropped when the resolved text differs from
 * the one drawn last. The list measures and draws its rows directly. Records up to minor version
 * 16 have a layout of their own and are read by a separate method into the same members.
 */
#include "fields/FeldText.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "drawing/ColorStuff.h"
#include "drawing/SymbolFonts.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"
#include "text/GPTextStuff.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <QImage>

#include <algorithm>
#include <cmath>

const QString RichTextModeText = QStringLiteral("Mengentext");
const QString EmptyConstantText = QStringLiteral("<?\?\?>");
const QString UnknownModeText = QStringLiteral("???");
const QString NoDataSourceText = QStringLiteral("<? Daten-Quelle ?>");

namespace {

// Lower bound for both sides: SetWidth(40) sets 100.
constexpr float MinTextFieldSize = 100;
const QString SymbolFace = QStringLiteral("Wingdings");
// Measured in place of a blank text, so that an empty row still gets the height of a line.
const QString MeasureSample = QStringLiteral("Xy");
// Inspector captions are cut after this many characters.
constexpr int ContentTextLength = 25;

} // namespace

TFeldText::TFeldText(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldTextBasis(area, sheetPoint, view), FDataCode(DataIDNoSource)
{
    SetType(ftText);
    SetMargin(0);
    // PaintsArea hands the area over to the text effects when the letters are filled with the
    // field background; they then need this way back to PaintArea.
    Effects().BackgroundPainter = [this](TGPGraphics& graphics, const TGPRectF& rect, float angle) {
        PaintArea(graphics, rect, angle);
    };
}

TFeldText::~TFeldText() = default;

std::unique_ptr<TFeldBasis> TFeldText::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldText>(nullptr, TGPPointF{}, view);
}

void TFeldText::Assign(const TFeldBasis& source)
{
    TFeldTextBasis::Assign(source);
    const auto* text = dynamic_cast<const TFeldText*>(&source);
    if (!text || text == this)
        return;
    FMode = text->FMode;
    FDataCode = text->FDataCode;
    FDataText = text->FDataText;
    RecordingsListed = text->RecordingsListed;
    Gap = text->Gap;
    SeparatorLines = text->SeparatorLines;
    LineWidth = text->LineWidth;
    LineLengthFactor = text->LineLengthFactor;
    LineColor = text->LineColor;
    LineDashStyle = text->LineDashStyle;
}

const TDataID& TFeldText::DataEntry() const
{
    return *FindDataIDByCode(FDataCode);
}

void TFeldText::SetDataText(const QString& text)
{
    if (text == FDataText)
        return;
    FDataText = text;
    // The layout follows the text: "A\rB" switches multi-line on, "A" switches it off. The glyph
    // cache needs no reset here, as PaintGlyphText notices a changed text itself.
    Layout().MultiLine = text.contains(QLatin1Char('\r'));
    UpdateTreeNode();
}

void TFeldText::SetHeight(float v)
{
    TFeldTextBasis::SetHeight(std::max(v, MinTextFieldSize));
}

void TFeldText::SetWidth(float v)
{
    TFeldTextBasis::SetWidth(std::max(v, MinTextFieldSize));
}

bool TFeldText::PaintsArea() const
{
    return Effects().FillKind != tfFieldBackground;
}

// --- the text ----------------------------------------------------------------------------------------------

QString TFeldText::GetText(int index) const
{
    // The index selects the recording and matters in tmRecordings alone; the other modes give the
    // same text for every index.
    const TDataID& entry = DataEntry();
    QString text;
    switch (FMode) {
    // An entry that does not belong to the medium level is replaced by the medium's no-source
    // entry instead of being looked up.
    case tmCassette: text = GetKassInfoStr(entry.Level != dlMedium ? DataIDNoSourceMedium : entry.Code, true); break;
    case tmRecordings:
        // An entry of another level yields the no-source text. A symbol entry has no text of its
        // own, so its short name stands in wherever the picture is not drawn.
        if (entry.Level != dlRecording)
            text = GetKassInfoStr(DataIDNoSource, true);
        else if (entry.Symbol)
            text = entry.ShortName;
        else
            text = GetAufnInfoStr(entry.Code, index, true);
        break;
    case tmSerialData:
        // The text is laid out in lines: a line break of a cell is one of the text.
        text = SeriendruckInfo ? SeriendruckInfo->ExpandText(FDataText, TCellLineBreaks::AsLineBreak) : FDataText;
        break;
    case tmConstant: text = Text().isEmpty() ? EmptyConstantText : Text(); break;
    case tmRichText: text = RichTextModeText; break;
    default: text = UnknownModeText; break;
    }
    // Auto text is expanded last and for every mode, so it also works inside data that came from a
    // source.
    return text.isEmpty() ? text : ExpandAutoText(text);
}

// "Alpha\rBeta" gives "Alpha...", and 30 characters without a break give the first 25 and three
// dots. A break at position 0 does not count, since cutting there would leave nothing but the
// dots.
QString TFeldText::GetContentText() const
{
    const QString text = GetText(0);
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\r'));
    if (lineBreak > 0)
        return text.left(lineBreak) + QStringLiteral("...");
    if (text.size() > ContentTextLength)
        return text.left(ContentTextLength) + QStringLiteral("...");
    return text;
}

// --- alignment --------------------------------------------------------------------------------------------

void TFeldText::AlignText(bool horizontal, int code)
{
    // The codes 0, 1 and 2 mean left, centre and right, or top, middle and bottom. The cached
    // glyphs were placed with the old alignment and have to go.
    if (horizontal)
        Layout().OldHorzAlignment = code;
    else
        Layout().VertAlignment = code;
    ResetTextCache();
}

// In this and the five methods below the text base aligns the field first; the alignment of the
// text inside it changes only when alsoText is set.
void TFeldText::AlignLeft(bool alsoText)
{
    TFeldTextBasis::AlignLeft(alsoText);
    if (alsoText)
        AlignText(true, 0);
}

void TFeldText::AlignHCenter(bool alsoText)
{
    TFeldTextBasis::AlignHCenter(alsoText);
    if (alsoText)
        AlignText(true, 1);
}

void TFeldText::AlignRight(bool alsoText)
{
    TFeldTextBasis::AlignRight(alsoText);
    if (alsoText)
        AlignText(true, 2);
}

void TFeldText::AlignTop(bool alsoText)
{
    TFeldTextBasis::AlignTop(alsoText);
    if (alsoText)
        AlignText(false, 0);
}

void TFeldText::AlignVCenter(bool alsoText)
{
    TFeldTextBasis::AlignVCenter(alsoText);
    if (alsoText)
        AlignText(false, 1);
}

void TFeldText::AlignBottom(bool alsoText)
{
    TFeldTextBasis::AlignBottom(alsoText);
    if (alsoText)
        AlignText(false, 2);
}

// --- record --------------------------------------------------------------------------------------------------

void TFeldText::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftText)
        w.WriteInteger(FieldTagOfType(ftText));
    TFeldTextBasis::WriteToWriter(w);
    w.WriteInteger(FMode);
    w.WriteInteger(FDataCode);
    w.WriteString(FDataText);
    w.WriteInteger(RecordingsListed);
    w.WriteFloat(Gap);
    w.WriteBoolean(SeparatorLines);
    w.WriteFloat(LineWidth);
    w.WriteFloat(LineLengthFactor);
    // Going through quint32 keeps the number positive: opaque black, 0xFF000000, is written as
    // 4278190080. That exceeds a signed 32-bit integer, so ReadFromReader fetches it with
    // ReadInt64.
    w.WriteInteger(qint64(quint32(LineColor)));
    w.WriteInteger(LineDashStyle);
}

void TFeldText::ReadFromReader(TReader& r)
{
    // Only old records from version 9 on bring a rich text; without this, one from an earlier read
    // would survive in a reused field.
    FOldRichText.clear();
    if (ReadMinorVersion <= 16) {
        ReadOldRecord(r);
    } else {
        TFeldTextBasis::ReadFromReader(r);
        FMode = RecordByte(r.ReadInteger());
        FDataCode = r.ReadInteger();
        FDataText = r.ReadString();
        RecordingsListed = r.ReadInteger();
        Gap = RecordWidth(r.ReadFloat());
        SeparatorLines = r.ReadBoolean();
        LineWidth = RecordWidth(r.ReadFloat());
        LineLengthFactor = RecordWidth(r.ReadFloat());
        LineColor = ARGB(quint32(r.ReadInt64()));
        LineDashStyle = RecordByte(r.ReadInteger());
    }
    ResetTextCache();
}

void TFeldText::ReadOldRecord(TReader& r)
{
    // In these files the minor version equals the major one.
    const int version = ReadMinorVersion;
    // The text base's reader cannot be used here, because mode and data code stand between the
    // area record and the text settings. The base and area parts are therefore read one by one,
    // and the text members are filled in the order of the old layout.
    ReadBaseRecord(r, true);
    ReadAreaRecord(r);
    FMode = RecordByte(r.ReadInteger());
    FDataCode = r.ReadInteger();
    if (version < 13)
        OwnFont().ReadOldFormat(r);
    else
        OwnFont().ReadFromReader(r);
    Effects().ReadFromReader(r);
    Layout().ReadFromReader(r);
    SetUseAreaFont(r.ReadBoolean());
    SetText(r.ReadString());
    if (version >= 9)
        FOldRichText = r.ReadString();
    // The margin became a float with version 13; before that it was a whole number.
    SetMargin(RecordWidth(version >= 13 ? r.ReadFloat() : double(r.ReadInteger())));
    FDataText = r.ReadString();
    RecordingsListed = r.ReadInteger();
    Gap = RecordWidth(double(r.ReadInteger()));
    SeparatorLines = r.ReadBoolean();
    LineWidth = RecordWidth(double(r.ReadInteger()));
    // Stored as a whole percentage: 50 becomes the factor 0.5 that newer records hold directly.
    LineLengthFactor = RecordWidth(double(r.ReadInteger()) / 100);
    LineColor = ColorToARGB(TColor(r.ReadInteger()));
    // Records before version 9 end without a dash style; 0 is the solid line.
    LineDashStyle = version >= 9 ? RecordByte(r.ReadInteger()) : 0;
}

// --- painting ------------------------------------------------------------------------------------------------

void TFeldText::PaintText(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& contentRect)
{
    (void)fieldRect;
    // The margin comes off on each side: a content rectangle of 200 by 80 with a margin of 5
    // leaves 190 by 70 for the text.
    TGPRectF textRect = contentRect;
    const float margin = Margin();
    textRect.X += margin;
    textRect.Y += margin;
    textRect.Width -= 2 * margin;
    textRect.Height -= 2 * margin;
    // One listed recording is painted like any other text, with all glyph effects. Vertical
    // single-line text shows just the first recording, its characters stacked; every other
    // recording field becomes a list.
    if (FMode != tmRecordings || RecordingsListed == 1)
        PaintGlyphText(graphics, GetText(0), textRect, contentRect);
    else if (Layout().IsVertical() && !Layout().MultiLine)
        PaintGlyphText(graphics, TGPTextCharPaths::StackChars(GetText(0)), textRect, contentRect);
    else
        PaintRecordingList(graphics, textRect);
}

void TFeldText::PaintGlyphText(TGPGraphics& graphics, const QString& text, const TGPRectF& textRect,
                               const TGPRectF& contentRect)
{
    // The resolved text can change without a setter being called, for instance with other medium
    // data, so the comparison is made at each paint. It comes before the blank test so that a
    // blank text is remembered as well.
    if (text != FLastDrawnText) {
        ResetTextCache();
        FLastDrawnText = text;
    }
    if (text.trimmed().isEmpty())
        return;
    SetTextRect(textRect);
    SetReferencePoint(RectFCenter(textRect));
    BuildTextPathsOf(graphics, text);
    DrawTextPaths(graphics, 0, contentRect);
}

// --- the recording list --------------------------------------------------------------------------------------

namespace {

// What a row of the recording list needs to be measured and drawn.
struct TListPainter {
    // The references point at locals of PaintRecordingList, so a painter must not be kept beyond
    // that call.
    TGPGraphics& Graphics;
    const TGPFont& Font;
    const TGPStringFormat& Format;
    bool Rating;

    float Height(const QString& text, const TGPRectF& row) const
    {
        TGPRectF box{0, 0, 0, 0};
        Graphics.MeasureString(Shown(text.trimmed().isEmpty() ? MeasureSample : text), &Font, row, &Format, box);
        return box.Height;
    }
    QString Shown(const QString& text) const { return Rating ? StandInText(SymbolFace, text) : text; }
};

} // namespace

void TFeldText::PaintRecordingList(TGPGraphics& graphics, const TGPRectF& rect)
{
    // The counters describe the latest list paint and are reset even if no row follows.
    FLastListRows = 0;
    FLastListLines = 0;
    TSavedState state(graphics);
    const float rotation = GetDisplayAngle() + Layout().GetRotation();
    if (rotation != 0)
        graphics.RotateTransform(-rotation);

    // With 12 recordings, a setting of 5 lists 5 and a setting of 0 lists all 12. A negative count
    // or setting gives no rows.
    int rows = std::max(MediumData.Count, 0);
    if (RecordingsListed != 0)
        rows = std::min(rows, std::max(RecordingsListed, 0));
    const TDataID& entry = DataEntry();
    // A draft shows plain text: a symbol entry prints its short name and a rating keeps the
    // field's own font.
    const bool draft = DraftActive();
    const bool symbols = !draft && entry.Symbol;
    const bool rating = !draft && entry.Code == RatingDataCode;
    const TFontInfo& font = GetFont();
    const std::unique_ptr<TGPFont> gpFont = CreateFieldFont(rating ? SymbolFace : font.Name, font.Style, font.Size);
    const TGPSolidBrush brush(font.Color);
    TGPStringFormat format(*Layout().GetStringFormat());
    // The rows are placed by y alone. With the field's own vertical alignment each row would be
    // shifted again inside its rectangle, which is as high as the whole list.
    format.SetLineAlignment(TStringAlignment::Near);
    const TListPainter list{graphics, *gpFont, format, rating};
    const float gap = Gap;
    auto rowRect = [&](float top) { return TGPRectF{rect.X, top, rect.Width, rect.Height}; };

    float y = rect.Y;
    // Only centred and bottom lists need their total height beforehand. Three rows of 20 with gaps
    // of 5 make 70; in a height of 100 a centred list starts 15 lower and a bottom one 30 lower. A
    // list that does not fit starts at the top.
    if (Layout().VertAlignment != 0 && rows > 0) {
        float total = 0;
        for (int i = 0; i < rows; ++i)
            total += (i > 0 ? gap : 0) + list.Height(symbols ? QString() : GetText(i), rowRect(rect.Y));
        if (total < rect.Height)
            y += Layout().VertAlignment == 1 ? (rect.Height - total) / 2 : rect.Height - total;
    }

    const TAlignment alignment = Layout().GetHorzAlignment();
    for (int i = 0; i < rows; ++i) {
        if (i > 0) {
            if (SeparatorLines) {
                const float length = rect.Width * LineLengthFactor;
                // The line follows the text's side: with a width of 200 and a factor of 0.5, a
                // right-aligned line starts 100 from the left edge.
                const float x = alignment == taLeftJustify ? rect.X
                    : alignment == taRightJustify          ? rect.X + rect.Width - length
                                                           : rect.X + (rect.Width - length) / 2;
                // The style comes from the record as a plain number, so it is capped at
                // DashDotDot, the last predefined GDI+ style.
                SetSharedPenARGB(LineColor, TDashStyle(std::min<int>(LineDashStyle, int(TDashStyle::DashDotDot))),
                                 LineWidth);
                // Here y is still the lower edge of the previous row, so half the gap puts the
                // line midway between the two rows.
                graphics.DrawLine(SharedPen, x, y + gap / 2, x + length, y + gap / 2);
                ++FLastListLines;
            }
            y += gap;
        }
        const TGPRectF row = rowRect(y);
        float height = 0;
        if (!symbols) {
            const QString text = GetText(i);
            height = list.Height(text, row);
            if (!text.trimmed().isEmpty())
                graphics.DrawString(list.Shown(text), gpFont.get(), row, &format, &brush);
        } else {
            // A symbol is a square with the side of one text line. If no bitmap is found, the row
            // stays empty but keeps its height, so the following rows stay in step with the total
            // measured above.
            height = list.Height(QString(), row);
            QImage symbol;
            if (GetAufnInfoBitmap(entry.Code, i, symbol)) {
                const float x = alignment == taLeftJustify ? rect.X
                    : alignment == taRightJustify          ? rect.X + rect.Width - height
                                                           : rect.X + (rect.Width - height) / 2;
                DrawOptionSymbol(graphics, symbol, TGPRectF{x, y, height, height});
            }
        }
        ++FLastListRows;
        y += height;
        // The row that crosses the lower edge is still drawn, and the list ends after it.
        if (y > rect.Y + rect.Height)
            break;
    }
}
