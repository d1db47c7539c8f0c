// The GHS/CLP hazard blocks: building the three statement tables and the pictogram catalogue
// (both made once, on first use), and painting a block.
#include "BenchMain.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StatementTablesBuild(benchmark::State& state)
{
    for (auto _ : state) {
        THSaetze h;
        TEUHSaetze euh;
        TPSaetze p;
        benchmark::DoNotOptimize(h.Count() + euh.Count() + p.Count());
    }
}
BENCHMARK(BM_StatementTablesBuild)->Unit(benchmark::kMicrosecond);

// The 31 pictures played from their SVG drawings into vectors and their thumbnail pixels.
void BM_PictogramCatalogueBuild(benchmark::State& state)
{
    for (auto _ : state) {
        TGHSSymbole catalogue;
        benchmark::DoNotOptimize(catalogue.Count());
    }
}
BENCHMARK(BM_PictogramCatalogueBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
