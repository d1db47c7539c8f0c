/*
 * Translates the program's dash style numbers into pen settings and draws line samples.
 * DashPatternOf looks a style up in a fixed table, and TGPExtPen passes the result to its base pen
 * through ApplyDash whenever style or gap mode changes. One shared pen is created and freed by a
 * static object and set up through SetSharedExtPen; the line sample uses a pen of its own.
 */
#include "drawing/GPExtPen.h"

#include "platform/gdiplus/GpGraphics.h"

#include <QPainter>

#include <array>

namespace {

// GapOffset equals the first entry of Gaps, which skips the leading dash. Style 2 has Plain 2,1:
// dash 0 to 2, gap 2 to 3. Its Gaps 1,2 at offset 1 start with the gap of 2 and then draw from 2
// to 3, exactly the plain gap.
struct DashStyleRow {
    std::vector<float> Plain;
    std::vector<float> Gaps;
    float GapOffset;
};

const std::array<DashStyleRow, MaxDashStyle + 1>& DashTable()
{
    // The row index is the style number, so the order of the rows must not change.
    static const std::array<DashStyleRow, MaxDashStyle + 1> table = {{
        {{}, {}, 0},                                 // 0 solid
        {{1, 1}, {1, 1}, 1},                         // 1
        {{2, 1}, {1, 2}, 1},                         // 2
        {{2, 2}, {2, 2}, 2},                         // 3
        {{2, 3}, {3, 2}, 3},                         // 4
        {{3, 1}, {1, 3}, 1},                         // 5
        {{3, 2}, {2, 3}, 2},                         // 6
        {{3, 3}, {3, 3}, 3},                         // 7
        {{2, 1, 1, 1}, {1, 2, 1, 1}, 1},             // 8
        {{2, 1, 1, 1, 1, 1}, {1, 2, 1, 1, 1, 1}, 1}, // 9
        {{3, 1, 1, 1}, {1, 3, 1, 1}, 1},             // 10
        {{3, 1, 1, 1, 1, 1}, {1, 3, 1, 1, 1, 1}, 1}, // 11
        {{5, 5}, {5, 5}, 5},                         // 12
        {{10, 10}, {10, 10}, 10},                    // 13
        {{15, 15}, {15, 15}, 15},                    // 14
        {{20, 20}, {20, 20}, 20},                    // 15
        {{25, 25}, {25, 25}, 25},                    // 16
    }};
    return table;
}

} // namespace

TDashPattern DashPatternOf(std::uint8_t style, bool gapMode)
{
    TDashPattern result;
    if (style == 0) {
        result.Solid = true;
        return result;
    }
    // Neither solid nor with a pattern: ApplyDash recognises this result by the empty vector.
    if (style > MaxDashStyle)
        return result;
    const DashStyleRow& row = DashTable()[style];
    result.Pattern = gapMode ? row.Gaps : row.Plain;
    result.Offset = gapMode ? row.GapOffset : 0.0f;
    return result;
}

std::uint8_t OldPenStyleToDashStyle(int penStyle)
{
    switch (penStyle) {
    case 1: return 5;
    case 2: return 1;
    case 3: return 10;
    case 4: return 11;
    default: return 0;
    }
}

void TGPExtPen::SetDashStyle(std::uint8_t style)
{
    if (style == FDashStyle)
        return;
    FDashStyle = style;
    ApplyDash();
}

void TGPExtPen::SetGapMode(bool on)
{
    if (on == FGapMode)
        return;
    FGapMode = on;
    ApplyDash();
}

void TGPExtPen::ApplyDash()
{
    const TDashPattern dash = DashPatternOf(FDashStyle, FGapMode);
    if (dash.Solid) {
        TGPPen::SetDashStyle(TDashStyle::Solid);
        return;
    }
    TGPPen::SetDashStyle(TDashStyle::Custom);
    if (dash.Pattern.empty())
        return;
    // The offset is set in plain mode too, where 0 clears one left over from gap mode.
    SetDashOffset(dash.Offset);
    SetDashPattern(dash.Pattern.data(), int(dash.Pattern.size()));
}

TGPExtPen* SharedExtPen = nullptr;

namespace {
// Ties the pen's life to static initialisation and destruction. The order between source files is
// not fixed, so static objects elsewhere cannot rely on the pointer being set.
struct TSharedExtPen {
    TSharedExtPen() { SharedExtPen = new TGPExtPen(0xFF000000, 1); }
    ~TSharedExtPen()
    {
        delete SharedExtPen;
        SharedExtPen = nullptr;
    }
};
const TSharedExtPen SharedExtPenOwner;
} // namespace

// Gap mode is not an argument and stays as last set on the shared pen.
void SetSharedExtPen(ARGB color, std::uint8_t dashStyle, float width)
{
    SharedExtPen->SetColor(color);
    SharedExtPen->SetWidth(width);
    SharedExtPen->SetDashStyle(dashStyle);
    SharedExtPen->SetDashCap(TDashCap::Flat);
}

void DrawLineStyleSample(QPainter* canvas, TDashStyle gdiPlusDashStyle, const TRect& rect, bool enabled)
{
    if (!canvas || !canvas->isActive())
        return;
    canvas->fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), canvas->brush());
    TGPGraphics graphics(canvas);
    graphics.SetPageUnit(TUnit::Pixel);
    TGPPen pen(enabled ? 0xFF000000 : 0xFF808080, 3);
    pen.SetDashStyle(gdiPlusDashStyle);
    const int left = rect.Left + 2;
    const int right = rect.Right - 2;
    // The two insets cancel out: Top 0 and Bottom 20 give (2 + 18) / 2 = 10.
    const int middle = (rect.Top + 2 + rect.Bottom - 2) / 2;
    graphics.DrawLine(&pen, float(left), float(middle), float(right), float(middle));
}
