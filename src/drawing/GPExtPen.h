#pragma once
// The program's 17 dash styles of line strokes: style 0 solid, styles 1 to 16 dash patterns in
// multiples of the pen width. Each style has a gap form that, started at its gap offset,
// covers exactly the gaps of the plain pattern, so that a stroke's gaps can be painted
// with a second fill.
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpTypes.h"

#include <cstdint>
#include <vector>

class QPainter;

constexpr std::uint8_t MaxDashStyle = 16;

struct TDashPattern {
    bool Solid = false;         // style 0: no pattern
    std::vector<float> Pattern; // dash, gap, dash, gap, ... in pen widths
    float Offset = 0;           // dash offset in pen widths
};

// The pattern of a style, plain or the gap form; a style above 16 gives an empty pattern
// (the pen keeps the one it has).
TDashPattern DashPatternOf(std::uint8_t style, bool gapMode);

// The dash style of a pen style of old line records: 1 dash -> 5, 2 dot -> 1, 3 dash dot -> 10,
// 4 dash dot dot -> 11, anything else -> 0.
std::uint8_t OldPenStyleToDashStyle(int penStyle);

// A pen with the program's dash styles. In gap mode it draws the gaps of its pattern instead
// of the dashes.
class TGPExtPen : public TGPPen {
public:
    explicit TGPExtPen(ARGB color, float width = 1.0f) : TGPPen(color, width) {}

    // The pen's own dash styles of the drawing layer stay reachable.
    using TGPPen::SetDashStyle;

    // Stores a different style and applies it; the same style again changes nothing.
    void SetDashStyle(std::uint8_t style);
    // Stores a different mode and applies the style in it.
    void SetGapMode(bool on);
    std::uint8_t GetDashStyle() const { return FDashStyle; }
    bool GetGapMode() const { return FGapMode; }
    // Style 0 solid; 1 to 16 the custom pattern of the style (the gap form at its offset in
    // gap mode, else the plain one at offset 0); above 16 the custom style with whatever
    // pattern the pen had.
    void ApplyDash();

private:
    std::uint8_t FDashStyle = 0;
    bool FGapMode = false;
};

// The shared dash pen: opaque black, width 1, dash style 0. Made at program start, freed at
// its end; renderers change it for their own drawing and never free it.
extern TGPExtPen* SharedExtPen;

// Colour and width of SharedExtPen, then the dash style, then a flat dash cap.
void SetSharedExtPen(ARGB color, std::uint8_t dashStyle, float width);

// A sample of a dash style for list items: fills Rect with the canvas's brush, then draws a
// line 3 pixels wide (black, or grey 0x808080 when disabled) in the style across the
// vertical middle of Rect inset by 2.
void DrawLineStyleSample(QPainter* canvas, TDashStyle gdiPlusDashStyle, const TRect& rect, bool enabled);
