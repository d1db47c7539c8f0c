/*
 * Turns encoded linear symbols into filled rectangles and supplies the names, norm sizes, messages
 * and fonts that go with them. A linear draw call sets the output rectangle, leaves when the bar
 * rectangle is not finite, encodes the data, then draws either the error box or the bars. The
 * encoder's signed runs pass through DrawRuns into TBars, which collects the bars and fills them
 * together. The calls differ mainly in how they derive the module width from the space the quiet
 * zones take.
 */
#include "fields/barcode/BarCodeStuff.h"

#include "document/EtikettenInfos.h"
#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "drawing/SymbolFonts.h"
#include "fields/barcode/BarCodeDraw.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpCoverageFill.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/vcl/Classes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace BarcodeDraw;

namespace {

// Indexed by the TBarcodeKind number, so the rows must stay in enum order. The order a user sees
// comes from BarcodeKindOrder instead.
constexpr const char16_t* KindNames[BarcodeKindCount] = {
    u"EAN-Code 13",
    u"EAN-Code 8",
    u"2 of 5 Industrial",
    u"2 of 5 Interleaved",
    u"Code 39",
    u"Code 39 Extended",
    u"Code 128 Charset B",
    u"Code 128 Charset C",
    u"Code 128 Charset B, bei nur Ziffern autom. Charset C",
    u"UPC-A",
    u"UPC-E",
    u"GS1-128",
    u"ITF-14 (ohne Trägerbalken)",
    u"ITF-14 (Trägerbalken oben und unten)",
    u"ITF-14 (Trägerbalken an allen Seiten)",
};

constexpr ARGB ErrorRed = 0xFFFF0000;
constexpr ARGB ErrorWhite = 0xFFFFFFFF;

// The line break of the messages: line feed, then carriage return.
const QString LineBreak = QStringLiteral("\n\r");

QString Quoted(const QString& data)
{
    return QLatin1Char('"') + data + QLatin1Char('"');
}

// Takes tenths of a millimetre, so 299 shows as 29,9 mm.
QString Millimetres(double tenths)
{
    return MMText(tenths, 1) + QStringLiteral(" mm");
}

// The bars of a linear symbol over the whole height of the rectangle, from x.
void DrawRuns(TGPGraphics& graphics, const TGPBrush& brush, const TBarRuns& runs, double x, double module,
              const TGPRectF& rect)
{
    TBars bars;
    bars.Add(runs, x, module, rect.Y, double(rect.Y) + rect.Height);
    bars.Fill(graphics, brush);
}

// A symbol without quiet zones of its own over the whole rectangle.
void DrawFullWidth(TMyGraphics& graphics, const TGPBrush& brush, const TLinearSymbol& symbol, const TGPRectF& rect)
{
    DrawRuns(graphics, brush, symbol.Runs, rect.X, double(rect.Width) / symbol.ModuleCount(), rect);
}

// Code 128 and GS1-128: the symbol from 10 modules into the rectangle; the output rectangle
// loses the quiet zones.
void DrawWithQuietZones(TMyGraphics& graphics, const TGPBrush& brush, const TLinearSymbol& symbol,
                        const TGPRectF& barRect, TGPRectF& outRect)
{
    // ModuleCount() has to include both quiet zones here, or the bars would run past the right
    // edge. With 100 bar modules and 10 quiet modules on each side the count is 120: a width of
    // 600 gives modules of 5, bars starting 50 in, and an output width of 500.
    const double module = double(barRect.Width) / symbol.ModuleCount();
    const double quiet = symbol.QuietModules * module;
    DrawRuns(graphics, brush, symbol.Runs, barRect.X + quiet, module, barRect);
    outRect = TGPRectF{float(barRect.X + quiet), barRect.Y, float(barRect.Width - 2 * quiet), barRect.Height};
}

} // namespace

// --- shared pieces ------------------------------------------------------------------------------------

namespace BarcodeDraw {

// Walks the runs from x and answers the x after the last one, so that a further group can continue
// there. Runs 2, -1, 1 from x = 0 with a module of 3 give bars at 0 (6 wide) and at 9 (3 wide),
// and the answer 12.
double TBars::Add(const std::int8_t* runs, std::size_t count, double x, double module, double top, double bottom)
{
    for (std::size_t i = 0; i < count; ++i) {
        const double w = std::abs(runs[i]) * module;
        // Spaces, zero runs and bars without height add no rectangle, but the position still moves
        // on below.
        if (runs[i] > 0 && bottom > top)
            FRects.push_back(TGPRectF{float(x), float(top), float(w), float(bottom - top)});
        // The position is summed in double and narrowed to float only for each rectangle, so
        // rounding does not build up along the symbol.
        x += w;
    }
    return x;
}

void TBars::Fill(TGPGraphics& graphics, const TGPBrush& brush)
{
    // As one area: bars meeting inside a pixel leave no lighter seam, and a raster device
    // paints the symbol's bars at once.
    if (!FRects.empty())
        FillAdjoiningRectangles(graphics, brush, FRects.data(), int(FRects.size()));
    // Emptied after filling, so the same object can collect another group without painting the
    // first one again.
    FRects.clear();
}

// A null font leaves FFont empty; Draw then does nothing and Height answers 0, so callers need no
// check of their own.
TDigitText::TDigitText(TMyGraphics& graphics, const TGPFontInfo* font)
    : FGraphics(graphics), FFont(font ? CreateBarcodeFont(graphics, *font) : nullptr),
      FFormat(StringFormatFlags::NoFitBlackBox | StringFormatFlags::NoClip | StringFormatFlags::NoWrap)
{
    // Near alignment makes the y given to Draw the top of the text line.
    FFormat.SetLineAlignment(TStringAlignment::Near);
    // A digit wider than its cell of 7 modules (a large font on a small symbol) still shows.
    FFormat.SetTrimming(TStringTrimming::None);
}

TDigitText::~TDigitText() = default;

void TDigitText::Draw(const QString& text, double x, double y, double width, int align, const TGPBrush& brush)
{
    if (!FFont)
        return;
    // 1 sets the text to the right end of the cell and 2 to its centre; other values set it to the
    // left.
    FFormat.SetAlignment(align == 1       ? TStringAlignment::Far
                             : align == 2 ? TStringAlignment::Center
                                          : TStringAlignment::Near);
    // The rectangle has no height of its own: y alone places the line, and NoClip keeps it from
    // being cut off.
    FGraphics.DrawString(text, FFont.get(), TGPRectF{float(x), float(y), float(width), 0}, &FFormat, &brush);
}

double TDigitText::Height(const QString& text)
{
    if (!FFont)
        return 0;
    TGPRectF bounds;
    MeasureTextBounds(FGraphics, text, *FFont, bounds);
    return bounds.Height;
}

// A single NaN or infinite member fails the test. Zero and negative sizes pass, so this checks
// only that the numbers can be calculated with.
bool IsFinite(const TGPRectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

void DrawFault(TMyGraphics& graphics, const TGPFontInfo* font, const TGPRectF& barRect, const TBarcodeFault& fault,
               const QString& data)
{
    DrawBarcodeError(graphics, font, barRect, BarcodeFaultMessage(fault, data));
}

} // namespace BarcodeDraw

// --- the symbologies ------------------------------------------------------------------------------------

QString BarcodeKindName(int kind)
{
    // The range test comes before the table access, so a number from outside gives an empty name
    // rather than a read past the table.
    return kind >= 0 && kind < BarcodeKindCount ? QString::fromUtf16(KindNames[kind]) : QString();
}

const std::array<std::uint8_t, BarcodeKindCount>& BarcodeKindOrder()
{
    // Each kind must appear once. The array type fixes only the length: an entry left out would be
    // filled with 0 and list EAN-13 a second time.
    static const std::array<std::uint8_t, BarcodeKindCount> order{0, 1, 9, 10, 11, 12, 13, 14, 2, 3, 4, 5, 6, 7, 8};
    return order;
}

std::vector<TBarcodeKindItem> ListBarcodeKinds()
{
    std::vector<TBarcodeKindItem> items;
    for (std::uint8_t kind : BarcodeKindOrder())
        items.push_back({BarcodeKindName(kind), kind});
    return items;
}

void FillBarcodeKinds(TStrings& list)
{
    // The kind number itself is stored in the object pointer; nothing is allocated or owned.
    // EAN-13 has number 0 and so a null object, which must not be read as "no kind".
    for (const TBarcodeKindItem& item : ListBarcodeKinds())
        list.AddObject(item.Name, reinterpret_cast<void*>(std::intptr_t(item.Kind)));
}

bool IsEanUpcKind(int kind)
{
    return kind == bkEAN13 || kind == bkEAN8 || kind == bkUPCA || kind == bkUPCE;
}

// --- heights, limits, messages -------------------------------------------------------------------------

float NormHeightEAN13(const QString& addOn, float width)
{
    // An add-on widens the symbol without making it higher, so the factor takes the extra width
    // out again. It equals the ratio of the minimum widths: 298.3 / 364.3 is 0.8188. Width 364.3
    // with a two-digit add-on and 298.3 without one both give a height of about 207.3.
    const int variant = AddOnVariant(addOn);
    const double factor = variant == 2 ? 0.8188 : variant == 5 ? 0.6848 : 1;
    return float(width * 0.6948 * factor);
}

float NormHeightUPCA(const QString& addOn, float width)
{
    return NormHeightEAN13(addOn, width);
}

float NormHeightUPCE(const QString& addOn, float width)
{
    // The same correction with the UPC-E widths: 176.9 / 242.9 is 0.7283 and 176.9 / 314.2 is
    // 0.563.
    const int variant = AddOnVariant(addOn);
    const double factor = variant == 2 ? 0.7283 : variant == 5 ? 0.563 : 1;
    return float(width * 0.8533 * factor);
}

float NormHeightEAN8(float width)
{
    return float(width * 0.7972);
}

// The add-on factors of NormHeightEAN13 are ratios of these minimum widths, so the two have to be
// changed together.
TWidthLimits WidthLimitsEAN13(const QString& addOn)
{
    switch (AddOnVariant(addOn)) {
    case 2: return {364.3, 910.8};
    case 5: return {435.6, 1089.0};
    default: return {298.3, 745.8};
    }
}

TWidthLimits WidthLimitsUPCE(const QString& addOn)
{
    switch (AddOnVariant(addOn)) {
    case 2: return {242.9, 607.2};
    case 5: return {314.2, 785.4};
    default: return {176.9, 442.2};
    }
}

TWidthLimits WidthLimitsEAN8()
{
    return {213.8, 534.6};
}

// The limits are compared with the bar rectangle's width as Singles (BarCodeEan.cpp); what the
// message names is the limit taken to the whole tenth of a millimetre on the side that passes
// that comparison, so that a bar rectangle of the width named always draws the code.
double ShownMinimum(double limit)
{
    // 298.3 becomes 299, named as 29,9 mm. Rounding to the nearest tenth would name 29,8 mm, a
    // width of 298 that is still below the limit.
    return std::ceil(double(float(limit)));
}

double ShownMaximum(double limit)
{
    // 745.8 becomes 745, named as 74,5 mm; rounding up to 746 would name a width above the limit.
    return std::floor(double(float(limit)));
}

// Only the size faults read fault.Limit and only WrongChar reads fault.Char; the data text is
// quoted where its content is at fault.
QString BarcodeFaultMessage(const TBarcodeFault& fault, const QString& data)
{
    switch (fault.Kind) {
    case TBarcodeError::None: return {};
    case TBarcodeError::TooSmall:
        return QStringLiteral("Feld zu klein") + LineBreak + QStringLiteral("Mind. Breite: ")
            + Millimetres(ShownMinimum(fault.Limit));
    case TBarcodeError::TooLarge:
        return QStringLiteral("Feld zu groß") + LineBreak + QStringLiteral("Max. Breite: ")
            + Millimetres(ShownMaximum(fault.Limit));
    case TBarcodeError::WrongCode: return QStringLiteral("Falscher Code:") + LineBreak + Quoted(data);
    case TBarcodeError::NotUpcE:
        return QStringLiteral("Entspricht nicht der UPC-E-Spezifikation:") + LineBreak + Quoted(data);
    case TBarcodeError::WrongChar:
        return QStringLiteral("Falsches Zeichen (") + fault.Char + QStringLiteral(") in:") + LineBreak + Quoted(data);
    case TBarcodeError::SpaceInGS1128:
        return QStringLiteral("Leerzeichen sind bei") + LineBreak + QStringLiteral("GS1-128 nicht erlaubt!") + LineBreak
            + Quoted(data);
    case TBarcodeError::TooManyChars:
        // The 46 is fixed text and does not come from the fault, so it has to be kept in step with
        // the limit the encoder applies.
        return QStringLiteral("Zu viele Zeichen!") + LineBreak + QStringLiteral("Max. 46 Zeichen");
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can point out a kind that was added without a message.
    return {};
}

std::unique_ptr<TGPFont> CreateBarcodeFont(TMyGraphics& graphics, const TGPFontInfo& font, double scale)
{
    auto family = std::make_unique<TGPFontFamily>(StandInFace(font.Name));
    if (!family->IsAvailable())
        family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    return CreateFontScaled(graphics, *family, GetAvailableFontStyle(*family, font.GetGPStyle()),
                            float(font.GetSizeTenthMM() * scale));
}

// --- linear symbologies ------------------------------------------------------------------------------------

void Draw2of5(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool interleaved, const QString& data,
              const TGPRectF& barRect, const TGPFontInfo* font)
{
    // Set before any return, so the caller has a usable rectangle after a fault as well.
    outRect = barRect;
    if (!IsFinite(barRect))
        return;
    const TLinearSymbol symbol = Encode2of5(data, interleaved);
    if (symbol.Fault)
        DrawFault(graphics, font, barRect, symbol.Fault, data);
    else
        DrawFullWidth(graphics, barBrush, symbol, barRect);
}

void DrawCode39(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool checkChar, bool extended,
                QString& data, const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    // Leaving here keeps the caller's data as it was, since the text is replaced only after
    // encoding.
    if (!IsFinite(barRect))
        return;
    const TLinearSymbol symbol = EncodeCode39(data, checkChar, extended);
    // Taken over before the fault is looked at, so the error box quotes the encoder's text and not
    // the one passed in.
    data = symbol.Text;
    if (symbol.Fault)
        DrawFault(graphics, font, barRect, symbol.Fault, data);
    else
        DrawFullWidth(graphics, barBrush, symbol, barRect);
}

// Set B or C is decided by the caller through setC; the automatic kind is not resolved here. After
// a fault outRect stays the whole bar rectangle, as the quiet zones are taken off only when bars
// are drawn.
void DrawCode128(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool setC, const QString& data,
                 const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    if (!IsFinite(barRect))
        return;
    const TLinearSymbol symbol = EncodeCode128(data, setC);
    if (symbol.Fault)
        DrawFault(graphics, font, barRect, symbol.Fault, data);
    else
        DrawWithQuietZones(graphics, barBrush, symbol, barRect, outRect);
}

void DrawGS1128(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, const QString& data,
                const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    if (!IsFinite(barRect))
        return;
    const TLinearSymbol symbol = EncodeGS1128(data);
    if (symbol.Fault)
        DrawFault(graphics, font, barRect, symbol.Fault, data);
    else
        DrawWithQuietZones(graphics, barBrush, symbol, barRect, outRect);
}

void DrawITF14(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, int kind, QString& data,
               const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    if (!IsFinite(barRect))
        return;
    const TLinearSymbol symbol = EncodeITF14(data);
    data = symbol.Text;
    if (symbol.Fault) {
        DrawFault(graphics, font, barRect, symbol.Fault, data);
        return;
    }
    // r shrinks step by step to the area left for quiet zones and bars; barRect stays as the
    // measure for the bearers.
    TGPRectF r = barRect;
    if (kind == bkITF14Bearers || kind == bkITF14Frame) {
        const float c = 2 * barRect.Width / 223;
        // A pen paints half its width on each side of its line. With the line moved in by c, a pen
        // of 2c reaches exactly to the edge of barRect: at a width of 446, c is 4 and a bearer
        // covers the outer 8.
        const TGPPen pen(barBrush.GetColor(), 2 * c);
        if (kind == bkITF14Bearers) {
            // r now ends on the middle of each bearer, so the bars run into the bearers and leave
            // no gap.
            InflateRectF(r, 0, -c);
            graphics.DrawLine(&pen, r.X, r.Y, r.X + r.Width, r.Y);
            graphics.DrawLine(&pen, r.X, r.Y + r.Height, r.X + r.Width, r.Y + r.Height);
        } else {
            InflateRectF(r, -c, -c);
            graphics.DrawRectangle(&pen, r);
            // Moves the sides on from the middle of the side bearers to their inner edge, where
            // the quiet zones begin. The height stays, so the bars still reach into the top and
            // bottom bearers. A width of 446 leaves 430.
            InflateRectF(r, -c, 0);
        }
    }
    // Quiet zones of 10 / 215 of the width between the bearers (beside side bearers that is 6.9
    // modules of the narrower symbol).
    const double quiet = 10.0 * r.Width / 215;
    // Here the quiet zones come off the width first, so ModuleCount() must cover the bars and
    // spaces alone, unlike in DrawWithQuietZones. A width of 430 gives quiet zones of 20 and 390
    // for the symbol.
    const double module = (r.Width - 2 * quiet) / symbol.ModuleCount();
    DrawRuns(graphics, barBrush, symbol.Runs, r.X + quiet, module, r);
}

// --- the error box -----------------------------------------------------------------------------------------

void DrawBarcodeError(TMyGraphics& graphics, const TGPFontInfo* font, const TGPRectF& rect, const QString& message)
{
    if (!IsFinite(rect))
        return;
    const TGPRectF r = InflatedRectF(rect, 10, 10);
    const TGPPen pen(ErrorRed, 10);
    graphics.DrawRectangle(&pen, r);
    graphics.DrawLine(&pen, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
    graphics.DrawLine(&pen, r.X, r.Y + r.Height, r.X + r.Width, r.Y);
    // A default description stands in for a missing font: unlike the digits, the message is shown
    // even without one.
    const TGPFontInfo standard;
    const TGPFontInfo& info = font ? *font : standard;
    std::unique_ptr<TGPFont> gpFont = CreateBarcodeFont(graphics, info);
    TGPStringFormat format;
    format.SetAlignment(TStringAlignment::Center);
    format.SetLineAlignment(TStringAlignment::Center);
    // The messages break their lines with a line feed and a carriage return, a pair the text
    // layout would read as two breaks with an empty line between: the box shows one break.
    QString shown = message;
    shown.replace(LineBreak, QStringLiteral("\n"));
    // A line wider than the box would wrap ("mm" alone below "Mind. Breite: 29,9"): the font is
    // made smaller until the widest line fits, so the message keeps its own lines.
    TGPRectF measured;
    graphics.MeasureString(shown, gpFont.get(), TGPRectF{0, 0, 0, 0}, &format, measured);
    // A text 400 wide in a box of 300 gets the scale 0.98 * 300 / 400 = 0.735. The 2 percent are
    // slack, as text widths do not shrink exactly in step with the font size. A box without width
    // keeps the full size, since the scale would be zero or negative.
    if (measured.Width > r.Width && r.Width > 0 && std::isfinite(measured.Width))
        gpFont = CreateBarcodeFont(graphics, info, 0.98 * r.Width / measured.Width);
    graphics.DrawTextFormattedFilled(shown, *gpFont, format, r, ErrorRed, ErrorWhite, measured);
}
