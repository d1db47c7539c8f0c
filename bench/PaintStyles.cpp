// Paint styles: a legacy blend of 128 bands drawn by the band painters (the line field's way),
// a page of 65 labels of 38 x 21 mm at 300 dpi filled with one blend kind (for each of the 31
// kinds), and loading a texture folder of 500 pictures as the program's start does.
#include "BenchMain.h"
#include "drawing/BlendInfo.h"
#include "drawing/BlendRec.h"
#include "drawing/GPTextures.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// --- legacy blend, 128 bands ---------------------------------------------------------------------

// The line field's call: 128 bands, step divisor 2, on a 1000 x 600 pixel area.
void LegacyBlend128(benchmark::State& state)
{
    const auto kind = TBlendFillType(state.range(0));
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const TRect rect{0, 0, 1000, 600};
    for (auto _ : state) {
        GdiFillBlendRect(&painter, rect, rect, 0x0000FF, 0xFF8000, kind, 128, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(BlendFillTypeCaption(kind).toStdString());
}
BENCHMARK(LegacyBlend128)->DenseRange(0, 28)->Unit(benchmark::kMillisecond);

// One side transparent: the mask and the mix over the background.
void LegacyBlend128Transparent(benchmark::State& state)
{
    QImage image(1000, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const TRect rect{0, 0, 1000, 600};
    for (auto _ : state) {
        GdiFillBlendRect(&painter, rect, rect, 0x0000FF, clTransparent, bfCircular, 128, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(LegacyBlend128Transparent)->Unit(benchmark::kMillisecond);

// --- a page of labels ----------------------------------------------------------------------------

// An A4 page at 300 dpi with 5 x 13 labels of 38 x 21 mm, every label filled with the kind.
void LabelPage(benchmark::State& state)
{
    const auto kind = TBlendFillType(state.range(0));
    constexpr double dpi = 300;
    const int width = int(210 / 25.4 * dpi), height = int(297 / 25.4 * dpi);
    const float labelW = float(38 / 25.4 * dpi), labelH = float(21 / 25.4 * dpi);
    TGPBitmap page(width, height, TPixelFormat::Format32bppPARGB);
    for (auto _ : state) {
        TGPGraphics g(&page);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        for (int row = 0; row < 13; ++row)
            for (int column = 0; column < 5; ++column) {
                const TGPRectF label{float(60 + column * (labelW + 20)), float(60 + row * labelH), labelW, labelH};
                PaintBlend(g, label, 0xFF0000FF, 0xFF00FFFF, kind);
            }
        benchmark::DoNotOptimize(page.Image().constBits());
    }
    state.SetLabel(BlendFillTypeCaption(kind).toStdString());
}
BENCHMARK(LabelPage)->DenseRange(0, 30)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- 500 textures at start -----------------------------------------------------------------------

// 500 tiling pictures of 128 x 128 pixels, 400 PNG and 100 JPEG, all different.
const QTemporaryDir& TextureFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QImage image(128, 128, QImage::Format_RGB32);
        for (int i = 0; i < 500; ++i) {
            for (int y = 0; y < 128; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < 128; ++x)
                    line[x] = qRgb((x * 2 + i) & 0xFF, (y * 2 + 3 * i) & 0xFF, ((x ^ y) + 7 * i) & 0xFF);
            }
            const bool jpeg = i % 5 == 0;
            image.save(dir.filePath(QStringLiteral("Muster%1.%2").arg(i).arg(jpeg ? "jpg" : "png")),
                       jpeg ? "JPEG" : "PNG");
        }
    }
    return dir;
}

void LoadTexturePool500(benchmark::State& state)
{
    const QString folder = TextureFolder().path();
    const QStringList extensions{"bmp", "jpg", "png", "gif"};
    TexturesStart();
    for (auto _ : state) {
        LoadTexturePool(folder, extensions);
        if (GPTextures().Count() != 500)
            state.SkipWithError("not every texture loaded");
    }
    GPTextures().Clear();
}
BENCHMARK(LoadTexturePool500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarks(argc, argv);
    TexturesEnd();
    return result;
}
