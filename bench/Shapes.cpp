// The shape engine: building all 157 geometric shapes (1 to 158 without the composite 126), and
// every number from 1 to 411 as the shape grid's start does, into one scratch shape object;
// rendering every thumbnail of the shape grid as the engine start does.
#include "BenchMain.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/PolygonBitmaps.h"

#include <benchmark/benchmark.h>

namespace {

void BuildAllGeometricShapes(benchmark::State& state)
{
    TGPExtPolygons shape;
    for (auto _ : state) {
        for (int n = 1; n <= 158; ++n) {
            if (n == 126)
                continue;
            shape.Clear();
            shape.SetShapeType(n);
            benchmark::DoNotOptimize(shape.CurrentOutline());
        }
    }
}
BENCHMARK(BuildAllGeometricShapes)->Unit(benchmark::kMillisecond);

void BuildEveryNumber(benchmark::State& state)
{
    TGPExtPolygons shape;
    for (auto _ : state) {
        for (int n = 1; n <= 411; ++n) {
            shape.Clear();
            shape.SetShapeType(n);
            benchmark::DoNotOptimize(shape.CurrentOutline());
        }
    }
}
BENCHMARK(BuildEveryNumber)->Unit(benchmark::kMillisecond);

void AllThumbnails(benchmark::State& state)
{
    for (auto _ : state) {
        TGPPolygonBitmaps thumbnails;
        benchmark::DoNotOptimize(thumbnails.Thumbnail(1).constBits());
    }
}
BENCHMARK(AllThumbnails)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
