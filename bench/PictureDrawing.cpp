// Drawing one picture field on the 65 labels (38.1 x 21.2 mm) of an A4 sheet at 300 dpi, as the
// print engine does: the same picture object drawn into every label's field rectangle.
//   - Warm: the photo has been decoded and rendered before (the usual case from the second
//     label sheet on, and on screen).
//   - Cold: every sheet starts from the encoded bytes (decode, render and the reduced copies
//     are part of the figure).
#include "drawing/BildInfo.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A 3000 x 2000 photo-like JPEG.
const QByteArray& Photo()
{
    static const QByteArray jpeg = [] {
        QImage image(3000, 2000, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random.bounded(20));
                line[x] = qRgb((x * 255 / 3000 + noise) & 0xFF, (y * 255 / 2000 + noise) & 0xFF, (x ^ y) & 0xFF);
            }
        }
        QByteArray out;
        ImageCodecs::Encode(image, ImageCodecs::TImageFormat::Jpeg, out, 90);
        return out;
    }();
    return jpeg;
}

// The sheet at 300 dpi: 2480 x 3508 pixels; 5 columns of 13 labels of 450 x 250 pixels, the
// picture field a little inside each label.
constexpr int Columns = 5, Rows = 13;
constexpr float LabelW = 450, LabelH = 250;

void DrawSheet(TGPGraphics& graphics, TBildInfo& picture)
{
    for (int i = 0; i < Columns * Rows; ++i) {
        const TGPRectF field{40 + (i % Columns) * (LabelW + 8) + 10, 150 + (i / Columns) * LabelH + 10, LabelW - 20,
                             LabelH - 20};
        picture.Draw(graphics, field, 1, 1, 0);
    }
}

void SixtyFivePictureFields(benchmark::State& state, bool cold)
{
    TGPBitmap sheet(2480, 3508, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&sheet);
    graphics->SetPageUnit(TUnit::Pixel);
    auto picture = std::make_unique<TBildInfo>();
    picture->LoadFromStream(Photo());
    picture->FitMode = fmFill;
    if (!cold)
        DrawSheet(*graphics, *picture);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            picture.reset();
            MemBilder().Clear();
            picture = std::make_unique<TBildInfo>();
            picture->LoadFromStream(Photo());
            picture->FitMode = fmFill;
            state.ResumeTiming();
        }
        DrawSheet(*graphics, *picture);
        benchmark::DoNotOptimize(sheet.Image().constBits());
    }
    if (MemPictureCounters().Decodes == 0)
        state.SkipWithError("nothing decoded");
}

void Warm(benchmark::State& state)
{
    SixtyFivePictureFields(state, false);
}
void Cold(benchmark::State& state)
{
    SixtyFivePictureFields(state, true);
}
BENCHMARK(Warm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Cold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
