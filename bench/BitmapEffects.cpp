// The strongest blur of the picture effects (strength 30: 31 passes) on a 12-megapixel picture,
// and a few single-pass effects on the same picture for comparison.
#include "BenchMain.h"
#include "drawing/BitmapEffects.h"

#include <benchmark/benchmark.h>

namespace {

// A 4000 x 3000 picture with gradients and a fine pattern.
std::unique_ptr<TGPBitmap> TwelveMegapixels()
{
    auto bitmap = std::make_unique<TGPBitmap>(4000, 3000, TPixelFormat::Format32bppARGB);
    TGPBitmapData data;
    bitmap->LockBits(nullptr, ImageLockMode::Write, TPixelFormat::Format32bppARGB, data);
    for (int y = 0; y < 3000; ++y) {
        auto* row = reinterpret_cast<ARGB*>(BitmapRowAddress(data, y));
        for (int x = 0; x < 4000; ++x)
            row[x] =
                MakeARGB(255, std::uint8_t(x * 255 / 4000), std::uint8_t(y * 255 / 3000), std::uint8_t((x ^ y) & 0xFF));
    }
    bitmap->UnlockBits(data);
    return bitmap;
}

void Blur30(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bitmap = TwelveMegapixels();
        state.ResumeTiming();
        BlurBitmap(bitmap.get(), 30);
        benchmark::DoNotOptimize(bitmap->Image().constBits());
    }
}
BENCHMARK(Blur30)->Unit(benchmark::kMillisecond)->Iterations(3);

template <void (*Effect)(TGPBitmap*, int), int Strength>
void SinglePass(benchmark::State& state)
{
    auto bitmap = TwelveMegapixels();
    for (auto _ : state) {
        Effect(bitmap.get(), Strength);
        benchmark::DoNotOptimize(bitmap->Image().constBits());
    }
}
BENCHMARK(SinglePass<AverageBlurBitmap, 3>)->Unit(benchmark::kMillisecond);
BENCHMARK(SinglePass<NoiseBitmap, 100>)->Unit(benchmark::kMillisecond);
BENCHMARK(SinglePass<PosterizeBitmap, 64>)->Unit(benchmark::kMillisecond);
BENCHMARK(SinglePass<ShiftBitmapZigzag, 20>)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
