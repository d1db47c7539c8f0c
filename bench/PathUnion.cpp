// Union of many overlapping pieces (the dashes of a widened stroke): Qt's QPainterPath::simplified
// against the Clipper union the drawing layer uses, and the outline of a widened dashed stroke.
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"

#include <QPainterPath>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// n overlapping quadrilaterals along a circle, each overlapping its neighbours.
QPainterPath Pieces(int n)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 2.5) / n;
        QPolygonF q;
        q << QPointF(500 + 400 * std::cos(a), 500 + 400 * std::sin(a))
          << QPointF(500 + 400 * std::cos(b), 500 + 400 * std::sin(b))
          << QPointF(500 + 380 * std::cos(b), 500 + 380 * std::sin(b))
          << QPointF(500 + 380 * std::cos(a), 500 + 380 * std::sin(a));
        path.addPolygon(q);
        path.closeSubpath();
    }
    return path;
}

void BM_QtSimplified(benchmark::State& state)
{
    const QPainterPath path = Pieces(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(path.simplified().elementCount());
}

void BM_ClipperUnion(benchmark::State& state)
{
    const QPainterPath path = Pieces(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GpInternal::UnitedArea(path).elementCount());
}

// The outline of a dashed stroke around a 1000-unit circle, widened, as the text and line
// effects take it.
void BM_DashedStrokeOutline(benchmark::State& state)
{
    for (auto _ : state) {
        TGPGraphicsPath path;
        path.AddEllipse(TGPRectF{0, 0, 1000, 1000});
        TGPPen pen(0xFF000000, 4);
        const float pattern[] = {1, 0.5f};
        pen.SetDashPattern(pattern, 2);
        path.Widen(&pen, nullptr, 0.25f);
        path.Outline(nullptr, 0.25f);
        benchmark::DoNotOptimize(path.GetPointCount());
    }
}

} // namespace

BENCHMARK(BM_QtSimplified)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipperUnion)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashedStrokeOutline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
