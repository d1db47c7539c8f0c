// The EAN/UPC family of the barcode engine: EAN-13, EAN-8, UPC-A and UPC-E with their digits,
// quiet-zone marks and the two- and five-digit add-ons.
#include "fields/barcode/BarCodeStuff.h"

#include "drawing/GPFontInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/barcode/BarCodeDraw.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "text/GPEnvelopeText.h"

#include <algorithm>

using namespace BarcodeDraw;

namespace {

constexpr ARGB ErrorRed = 0xFFFF0000;
constexpr ARGB ErrorWhite = 0xFFFFFFFF;
constexpr int AlignNear = 0;
constexpr int AlignFar = 1;
constexpr int AlignCentre = 2;

// The symbol rectangle and the module width of one EAN/UPC symbol.
struct TEanFrame {
    TGPRectF Symbol;
    double Module = 0;
    double Bottom() const { return double(Symbol.Y) + Symbol.Height; }
    // Where the digit texts start and the digit bars end.
    double TextTop() const { return Bottom() - 10 * Module; }
};

// The symbol after the left quiet zone, as wide as the rectangle less both quiet zones, at most
// `height` high, centred vertically; its modules: `modules` over its width, or with an add-on
// `addOnModules` over its width less the right quiet zone (the gap before the add-on).
TEanFrame MakeFrame(const TGPRectF& barRect, double leftQuiet, double rightQuiet, double height, int variant,
                    int modules, int modules2, int modules5)
{
    TEanFrame f;
    const double h = std::min(double(barRect.Height), height);
    const double width = double(barRect.Width) - leftQuiet - rightQuiet;
    f.Symbol =
        TGPRectF{float(barRect.X + leftQuiet), float(barRect.Y + (barRect.Height - h) / 2), float(width), float(h)};
    if (variant == 0)
        f.Module = width / modules;
    else
        f.Module = (width - rightQuiet) / (variant == 2 ? modules2 : modules5);
    return f;
}

// A fault for a width outside the limits, else none. The width is a Single: the limits are
// compared as Singles too, so that a rectangle exactly as wide as a limit passes.
TBarcodeFault CheckWidth(const TGPRectF& barRect, const TWidthLimits& limits)
{
    TBarcodeFault fault;
    if (barRect.Width < float(limits.Min)) {
        fault.Kind = TBarcodeError::TooSmall;
        fault.Limit = limits.Min;
    } else if (barRect.Width > float(limits.Max)) {
        fault.Kind = TBarcodeError::TooLarge;
        fault.Limit = limits.Max;
    }
    return fault;
}

QString DigitText(int digit)
{
    return QString(QChar('0' + digit));
}

// Draws the elements, digits and add-ons of one symbol; the bars are filled when it ends.
class TEanPainter {
public:
    TEanPainter(TMyGraphics& graphics, TGPSolidBrush& brush, const TGPFontInfo* font, const TEanFrame& frame,
                bool addOnAbove)
        : FGraphics(graphics), FBrush(brush), FFontInfo(font), FFrame(frame), FText(graphics, font),
          FAddOnAbove(addOnAbove)
    {
    }
    ~TEanPainter() { FBars.Fill(FGraphics, FBrush); }

    // The elements from x with the digits under them; the x after them.
    double Elements(const TEanElements& elements, double x)
    {
        const double m = FFrame.Module;
        for (const TEanElement& e : elements) {
            double top = FFrame.Symbol.Y;
            double bottom = FFrame.TextTop();
            if (e.Height == TEanHeight::Guard)
                bottom = FFrame.Bottom() - 5 * m;
            else if (e.Height == TEanHeight::AddOn && FAddOnAbove)
                top += AddOnTextHeight();
            const double start = x;
            x = FBars.Add(e.Runs.data(), e.Count, x, m, top, bottom);
            if (e.Digit >= 0)
                Text(DigitText(e.Digit), start, 7 * m, AlignCentre);
        }
        return x;
    }

    // A text on the digit line in the box from x of the width.
    void Text(const QString& text, double x, double width, int align)
    {
        FText.Draw(text, x, FFrame.TextTop(), width, align, FBrush);
    }

    // "<" starting at x or ">" ending at x, with its top at y.
    void Mark(const QString& mark, double x, double y)
    {
        FText.Draw(mark, x, y, 0, mark == u"<" ? AlignNear : AlignFar, FBrush);
    }

    // The add-on from x, or its error pattern when it is not all digits; the x after it.
    double AddOn(const QString& text, double x, bool marks)
    {
        const TEanElements elements = EncodeAddOn(text);
        if (elements.empty())
            x = AddOnError(text, x);
        else
            x = AddOnDigits(elements, text, x);
        if (marks)
            Mark(QStringLiteral(">"), x + 5 * FFrame.Module, FAddOnAbove ? double(FFrame.Symbol.Y) : FFrame.TextTop());
        return x;
    }

private:
    double AddOnTextHeight()
    {
        if (FAddOnHeight < 0)
            FAddOnHeight = FText.Height(QStringLiteral("0"));
        return FAddOnHeight;
    }

    double AddOnDigits(const TEanElements& elements, const QString& text, double x)
    {
        const double start = x;
        x = Elements(elements, x);
        if (!FFontInfo)
            return x;
        // The digits once as a whole, glyph outlines laid from the top of a box over the add-on.
        TGPBlockText block;
        TLogFont logFont;
        FFontInfo->GetLogFont(logFont);
        block.SetFont(logFont, true);
        if (!block.HasFont())
            return x;
        const double top = FAddOnAbove ? double(FFrame.Symbol.Y) : FFrame.Bottom() - 8 * FFrame.Module;
        const double height = FFrame.Symbol.Height + 2 * AddOnTextHeight();
        TGPGraphicsPath path;
        block.LayoutTextSimple(path, text, 0, 1, TGPRectF{float(start), float(top), float(x - start), float(height)});
        FGraphics.FillPath(&FBrush, &path);
        return x;
    }

    double AddOnError(const QString& text, double x)
    {
        // The main symbol keeps its colour; from here the bar brush is red.
        FBars.Fill(FGraphics, FBrush);
        FBrush.SetColor(ErrorRed);
        const int guards = AddOnVariant(text) == 2 ? 4 : 9;
        const TEanElements centre = EncodeCentreGuards(guards);
        const double start = x;
        x = Elements(centre, x);
        FBars.Fill(FGraphics, FBrush);
        if (const TGPFont* font = FText.Font()) {
            TGPStringFormat format;
            format.SetAlignment(TStringAlignment::Center);
            format.SetLineAlignment(TStringAlignment::Center);
            TGPRectF measured;
            const TGPRectF box{float(start), FFrame.Symbol.Y, float(x - start), FFrame.Symbol.Height};
            FGraphics.DrawTextFormattedFilled(text, *font, format, box, ErrorRed, ErrorWhite, measured);
        }
        return x;
    }

    static TEanElements EncodeCentreGuards(int count)
    {
        TEanElement guard;
        guard.Runs = {-1, 1, -1, 1, -1, 0};
        guard.Count = 5;
        guard.Height = TEanHeight::Guard;
        return TEanElements(std::size_t(count), guard);
    }

    TMyGraphics& FGraphics;
    TGPSolidBrush& FBrush;
    const TGPFontInfo* FFontInfo;
    TEanFrame FFrame;
    TDigitText FText;
    TBars FBars;
    bool FAddOnAbove;
    double FAddOnHeight = -1;
};

// The limits, then the number; false after drawing the error box.
template <class TEncode>
bool Prepare(TMyGraphics& graphics, const TGPFontInfo* font, const TGPRectF& barRect, const TWidthLimits& limits,
             const QString& data, TEncode encode, TEanSymbol& symbol)
{
    if (!IsFinite(barRect))
        return false;
    if (const TBarcodeFault fault = CheckWidth(barRect, limits)) {
        DrawFault(graphics, font, barRect, fault, data);
        return false;
    }
    symbol = encode(data);
    if (symbol.Fault) {
        DrawFault(graphics, font, barRect, symbol.Fault, data);
        return false;
    }
    return true;
}

// The module counts of a UPC symbol without and with a two- or five-digit add-on, and where its
// check digit stands: right-aligned after the symbol, or (UPC-A with an add-on) left-aligned.
struct TUpcForm {
    int Modules, Modules2, Modules5;
    bool CheckAlwaysRight;
};

// UPC-A and UPC-E: quiet zones of 29.7 at scale 1 on both sides, the number system's digit at
// the left edge, the check digit after the symbol, then the add-on.
void DrawUpc(TMyGraphics& graphics, TGPSolidBrush& barBrush, bool quietZoneMarks, bool addOnAbove, const QString& addOn,
             const TGPRectF& barRect, const TGPFontInfo* font, const TEanSymbol& symbol, const TUpcForm& form)
{
    const double s = barRect.Width / 372.9;
    const double quiet = std::max(29.7 * s, 29.7);
    const int variant = AddOnVariant(addOn);
    const TEanFrame frame =
        MakeFrame(barRect, quiet, quiet, 259.1 * s, variant, form.Modules, form.Modules2, form.Modules5);
    TEanPainter painter(graphics, barBrush, font, frame, addOnAbove);
    painter.Text(DigitText(symbol.Digits[0]), barRect.X, 0, AlignNear);
    const double x = painter.Elements(symbol.Elements, frame.Symbol.X);
    painter.Text(DigitText(symbol.Digits[11]), x, quiet, form.CheckAlwaysRight || variant == 0 ? AlignFar : AlignNear);
    if (variant != 0)
        painter.AddOn(addOn, x + quiet, quietZoneMarks);
}

} // namespace

void DrawEAN13(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks, bool addOnAbove,
               const QString& addOn, const QString& data, const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    TEanSymbol symbol;
    if (!Prepare(graphics, font, barRect, WidthLimitsEAN13(addOn), data, &EncodeEAN13, symbol))
        return;
    const double s = barRect.Width / 372.9;
    const double leftQuiet = std::max(36.3 * s, 36.3);
    const double rightQuiet = std::max(23.1 * s, 23.1);
    const int variant = AddOnVariant(addOn);
    const TEanFrame frame = MakeFrame(barRect, leftQuiet, rightQuiet, 259.1 * s, variant, 95, 115, 142);
    TEanPainter painter(graphics, barBrush, font, frame, addOnAbove);
    painter.Text(DigitText(symbol.Digits[0]), barRect.X, 0, AlignNear);
    double x = painter.Elements(symbol.Elements, frame.Symbol.X);
    if (variant == 0) {
        if (quietZoneMarks)
            painter.Mark(QStringLiteral(">"), x + 5 * frame.Module, frame.TextTop());
        return;
    }
    painter.AddOn(addOn, x + rightQuiet, quietZoneMarks);
}

void DrawEAN8(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks,
              const QString& data, const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    TEanSymbol symbol;
    if (!Prepare(graphics, font, barRect, WidthLimitsEAN8(), data, &EncodeEAN8, symbol))
        return;
    const double s = barRect.Width / 267.3;
    const double quiet = std::max(23.1 * s, 23.1);
    const TEanFrame frame = MakeFrame(barRect, quiet, quiet, 213.1 * s, 0, 67, 0, 0);
    TEanPainter painter(graphics, barBrush, font, frame, false);
    if (quietZoneMarks)
        painter.Mark(QStringLiteral("<"), barRect.X, frame.TextTop());
    const double x = painter.Elements(symbol.Elements, frame.Symbol.X);
    if (quietZoneMarks)
        painter.Mark(QStringLiteral(">"), x + 5 * frame.Module, frame.TextTop());
}

void DrawUPCA(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks, bool addOnAbove,
              const QString& addOn, const QString& data, const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    TEanSymbol symbol;
    if (Prepare(graphics, font, barRect, WidthLimitsEAN13(addOn), data, &EncodeUPCA, symbol))
        DrawUpc(graphics, barBrush, quietZoneMarks, addOnAbove, addOn, barRect, font, symbol, {95, 115, 142, false});
}

void DrawUPCE(TMyGraphics& graphics, TGPSolidBrush& barBrush, TGPRectF& outRect, bool quietZoneMarks, bool addOnAbove,
              const QString& addOn, const QString& data, const TGPRectF& barRect, const TGPFontInfo* font)
{
    outRect = barRect;
    TEanSymbol symbol;
    if (Prepare(graphics, font, barRect, WidthLimitsUPCE(addOn), data, &EncodeUPCE, symbol))
        DrawUpc(graphics, barBrush, quietZoneMarks, addOnAbove, addOn, barRect, font, symbol, {51, 71, 98, true});
}
