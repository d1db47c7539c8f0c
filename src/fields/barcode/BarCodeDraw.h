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
class TGPGraphicsPath;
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
//
// A text is laid out once for its box width and alignment, as the glyph outlines of a box at
// (0, 0), and each drawing of it moves those outlines to its place: the thirteen digits of a
// symbol cost the layouts of their different digits, not thirteen. The outlines are filled as
// the text output fills glyphs (smoothed unless the text is drawn in single bits); printers and
// PDF pages get them as text in the font.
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
    struct TLaidOut {
        QString Text;
        double Width = 0;
        int Align = 0;
        std::unique_ptr<TGPGraphicsPath> Outline; // null: the text is drawn as a string
    };
    // The outlines of the text in the box at (0, 0); null when it must be drawn as a string.
    const TGPGraphicsPath* LaidOut(const QString& text, double width, int align);
    void SetAlignment(int align);

    TMyGraphics& FGraphics;
    std::unique_ptr<TGPFont> FFont;
    TGPStringFormat FFormat;
    std::vector<TLaidOut> FLaidOut;
};

// The finite rectangles the operations draw into.
bool IsFinite(const TGPRectF& r);

// The fault's message in the error box over the bar rectangle.
void DrawFault(TMyGraphics& graphics, const TGPFontInfo* font, const TGPRectF& barRect, const TBarcodeFault& fault,
               const QString& data);

} // namespace BarcodeDraw
