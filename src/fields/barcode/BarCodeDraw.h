#pragma once
// The drawing pieces the barcode engine's operations share (not for callers of the engine):
// bars collected as rectangles and filled at once, and the digit texts of a call.
#include "fields/barcode/BarCodeEncode.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TGPBrush;
class TGPFont;
class TGPFontInfo;
class TGPGraphics;
class TMyGraphics;

namespace BarcodeDraw {

// Bars of runs collected until Fill draws them with a brush.
class TBars {
public:
    // Adds the bars of the runs from x, each module `module` wide, from top to bottom;
    // returns the x after the last run.
    double Add(const std::int8_t* runs, std::size_t count, double x, double module, double top, double bottom);
    double Add(const TBarRuns& runs, double x, double module, double top, double bottom)
    {
        return Add(runs.data(), runs.size(), x, module, top, bottom);
    }
    void Fill(TGPGraphics& graphics, const TGPBrush& brush);

private:
    std::vector<TGPRectF> FRects;
};

// Single lines of text in the call's font, placed by their top.
class TDigitText {
public:
    TDigitText(TMyGraphics& graphics, const TGPFontInfo* font);
    ~TDigitText();
    bool HasFont() const { return FFont != nullptr; }
    const TGPFont* Font() const { return FFont.get(); }
    // The text with its top at y in the box from x of the width (0: aligned about x);
    // align 0 near, 1 far, 2 centre.
    void Draw(const QString& text, double x, double y, double width, int align, const TGPBrush& brush);
    // The height of the text's box (0 without a font).
    double Height(const QString& text);

private:
    TMyGraphics& FGraphics;
    std::unique_ptr<TGPFont> FFont;
    TGPStringFormat FFormat;
};

// The finite rectangles the operations draw into.
bool IsFinite(const TGPRectF& r);

// The fault's message in the error box over the bar rectangle.
void DrawFault(TMyGraphics& graphics, const TGPFontInfo* font, const TGPRectF& barRect, const TBarcodeFault& fault,
               const QString& data);

} // namespace BarcodeDraw
