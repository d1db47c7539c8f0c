// Figures of the drawing layer: page-sized gradients, path gradients and a sheet of hatched,
// dash-outlined labels at printer resolution.
#include "drawing/GdiPStuff.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A4 at 300 dpi.
constexpr int PageW = 2480, PageH = 3508;

// Clears the page and fills it with the gradient, on a fresh drawing context each time.
void ClearAndFillPage(benchmark::State& state, TPixelFormat format, const TGPBrush& brush)
{
    // Allocated once outside the loop, so only the context, the clearing and the fill are timed.
    TGPBitmap page(PageW, PageH, format);
    for (auto _ : state) {
        auto g = TMyGraphics::CreateBitmap(&page);
        g->Clear(0xFFFFFFFF);
        g->FillRectangle(&brush, TGPRectF{0, 0, PageW, PageH});
        // Ends the context before the pixels are read, so the cost of closing it falls within the
        // measured pass.
        g.reset();
        benchmark::DoNotOptimize(page.Image().constBits());
    }
}

const TGPLinearGradientBrush& VerticalGradient()
{
    static const TGPLinearGradientBrush brush(TGPRectF{0, 0, PageW, PageH}, 0xFF2060C0, 0xFFFFE080,
                                              TLinearGradientMode::Vertical);
    return brush;
}

// Differs from the next benchmark only in the pixel format, so the gap between the two is the cost
// of straight against premultiplied alpha.
void BM_A4LinearGradientARGB(benchmark::State& state)
{
    ClearAndFillPage(state, TPixelFormat::Format32bppARGB, VerticalGradient());
}

void BM_A4LinearGradientPARGB(benchmark::State& state)
{
    ClearAndFillPage(state, TPixelFormat::Format32bppPARGB, VerticalGradient());
}

void BM_A4AngledGradientPARGB(benchmark::State& state)
{
    // At 30 degrees the colour also changes along each pixel row, whereas the vertical gradient
    // has a single colour per row.
    const TGPLinearGradientBrush brush(TGPRectF{0, 0, PageW, PageH}, 0xFF2060C0, 0xFFFFE080, 30.0f, false);
    ClearAndFillPage(state, TPixelFormat::Format32bppPARGB, brush);
}

void BM_StarPathGradient600(benchmark::State& state)
{
    TGPBitmap canvas(600, 600, TPixelFormat::Format32bppPARGB);
    constexpr int Points = 12;
    TGPPointF star[2 * Points];
    // 24 corners, 15 degrees apart, starting at the top and alternating between radius 299 and
    // 120. Corner 0 lies at (300, 1), corner 1 at about (331, 184); radius 299 keeps the tips
    // inside the 600 pixel canvas.
    for (int i = 0; i < 2 * Points; ++i) {
        const double a = -M_PI / 2 + i * M_PI / Points;
        const double r = i % 2 ? 120 : 299;
        star[i] = TGPPointF{float(300 + r * std::cos(a)), float(300 + r * std::sin(a))};
    }
    ARGB colours[2 * Points];
    // Each corner gets its own opaque colour. The green part falls to 255 - 23 * 11 = 2 at the
    // last corner, so more than 24 corners would make it negative and spill into the other
    // channels.
    for (int i = 0; i < 2 * Points; ++i)
        colours[i] = 0xFF000000 | (ARGB(i * 37 % 256) << 16) | (ARGB(255 - i * 11) << 8) | ARGB(i * 97 % 256);
    TGPPathGradientBrush brush(star, 2 * Points);
    int n = 2 * Points;
    brush.SetSurroundColors(colours, n);
    brush.SetCenterColor(0xFFFFFFFF);
    // One context serves all passes here, so its creation is not timed, and each star is painted
    // over the one before.
    auto g = TMyGraphics::CreateBitmap(&canvas);
    g->SetSmoothingMode(TSmoothingMode::AntiAlias);
    for (auto _ : state) {
        g->FillPolygon(&brush, star, 2 * Points);
        g->Flush();
    }
}

// 65 labels of 38.1 x 21.2 mm (5 x 13) on A4, in printer pixels.
void BM_A4HatchedDashedLabels(benchmark::State& state)
{
    TGPBitmap page(PageW, PageH, TPixelFormat::Format32bppPARGB);
    // Pixels per millimetre, about 11.81, which makes the pen roughly 5.9 pixels wide.
    const float mm = 300 / 25.4f;
    TGPHatchBrush hatch(THatchStyle::DiagonalCross, 0xFF406080, 0xFFF0F0FF);
    TGPPen pen(0xFF000000, 0.5f * mm);
    pen.SetDashStyle(TDashStyle::Dash);
    for (auto _ : state) {
        auto g = TMyGraphics::CreateBitmap(&page);
        g->SetSmoothingMode(TSmoothingMode::AntiAlias);
        g->Clear(0xFFFFFFFF);
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 5; ++col) {
                // The columns leave gaps of 2.5 mm, but the row pitch equals the label height, so
                // outlines of neighbouring rows fall on each other. The last label ends at 205.2
                // mm across and 286.3 mm down, inside the A4 page.
                const TGPRectF r{(4.7f + col * 40.6f) * mm, (10.7f + row * 21.2f) * mm, 38.1f * mm, 21.2f * mm};
                TGPGraphicsPath label;
                label.AddRoundRect(r, 2 * mm, 2 * mm);
                // The fill comes first because the outline is centred on the edge; filled
                // afterwards, the hatch would cover its inner half.
                g->FillPath(&hatch, &label);
                g->DrawPath(&pen, &label);
            }
        g.reset();
        benchmark::DoNotOptimize(page.Image().constBits());
    }
}

} // namespace

// Counts the CPU time of the whole process, so work that the drawing hands to other threads is
// included, not just that of the main thread.
BENCHMARK(BM_A4LinearGradientARGB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_A4LinearGradientPARGB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_A4AngledGradientPARGB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_StarPathGradient600)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_A4HatchedDashedLabels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_MAIN();
