// Decorative patterns and field fills at the sizes of a label sheet: a flower pattern over an A4
// page at screen zoom, the generation of the default threads, an A4 brick tiling at printer
// resolution, and the field fills of the 65 labels of an A4 sheet.
#include "BenchMain.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"

#include <QImage>
#include <QPainter>

namespace {

// A4 in tenths of a millimetre.
constexpr TGPRectF A4{0, 0, 2100, 2970};

// Draws over A4 on a white page of the given resolution, tenths of a millimetre mapped to pixels.
template <class Paint>
void DrawA4(benchmark::State& state, int dpi, Paint&& paint)
{
    QImage page(int(210 / 25.4 * dpi + 0.5), int(297 / 25.4 * dpi + 0.5), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.fill(0xFFFFFFFF);
        QPainter painter(&page);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        graphics->ScaleTransform(float(dpi) / 254.0f, float(dpi) / 254.0f);
        graphics->SetClip(A4);
        paint(*graphics);
        graphics.reset();
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
}

void FlowerA4Screen(benchmark::State& state)
{
    TPatternFlower flower;
    flower.PetalLine->Enabled = true;
    DrawA4(state, 96, [&](TGPGraphics& g) { flower.Draw(g, A4); });
}
BENCHMARK(FlowerA4Screen)->Unit(benchmark::kMillisecond);

void ThreadsDefaultGenerate(benchmark::State& state)
{
    TPatternThreads threads;
    for (auto _ : state) {
        threads.Generate();
        benchmark::DoNotOptimize(threads.Texture().constBits());
    }
}
BENCHMARK(ThreadsDefaultGenerate)->Unit(benchmark::kMillisecond);

// The largest threads the designer offers, straight and curved: generation ends at its pixel
// budget.
void ThreadsLargestGenerate(benchmark::State& state)
{
    TPatternThreads threads;
    threads.PatternSize = 1024;
    threads.ThreadCount = 10000;
    threads.MaxLength = 1000;
    threads.Thickness = 10;
    threads.Curved = state.range(0) != 0;
    for (auto _ : state) {
        threads.Generate();
        benchmark::DoNotOptimize(threads.Texture().constBits());
    }
}
BENCHMARK(ThreadsLargestGenerate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ThreadsDefaultA4Screen(benchmark::State& state)
{
    TPatternThreads threads;
    DrawA4(state, 96, [&](TGPGraphics& g) { threads.Draw(g, A4); });
}
BENCHMARK(ThreadsDefaultA4Screen)->Unit(benchmark::kMillisecond);

void BrickA4At300Dpi(benchmark::State& state)
{
    TPatternTiles bricks;
    DrawA4(state, 300, [&](TGPGraphics& g) { bricks.Draw(g, A4); });
}
BENCHMARK(BrickA4At300Dpi)->Unit(benchmark::kMillisecond);

// The 65 labels (5 x 13, 38.1 x 21.2 mm) of an A4 sheet, each with a field fill of a radial
// gradient, a star pattern and a hatch as the second fill of its elements.
void SixtyFiveLabelFills(benchmark::State& state)
{
    auto fill = TFillInfo::CreateGradient(bfCircular, 0xFFFFFFE0, 0xFF87CEEB, true, 1);
    TPatternStar star;
    star.SetRadius(40);
    star.DeltaX = 10;
    star.DeltaY = 10;
    fill->SetPattern(&star);
    fill->SetSecondFill(TFillPtr(std::make_unique<TFillHatch>().release()));
    const int dpi = int(state.range(0));
    DrawA4(state, dpi, [&](TGPGraphics& g) {
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 5; ++col)
                fill->FillRect(g, TGPRectF{47 + col * 406.f, 107 + row * 212.f, 381, 212});
    });
}
BENCHMARK(SixtyFiveLabelFills)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TexturesStart();
    const int result = RunBenchmarks(argc, argv);
    TexturesEnd();
    return result;
}
