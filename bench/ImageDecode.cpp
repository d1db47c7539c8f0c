// Decoding a 12-megapixel JPEG photo into a 256-pixel thumbnail, the way picture lists and the
// picture gallery show pictures: by decoding in full and scaling down, by letting the decoder
// scale while it decodes, and through a bitmap and the thumbnail function of the drawing layer.
#include "BenchMain.h"
#include "drawing/GPImages.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// A photo-like 4000 x 3000 picture: soft gradients, shapes and fine noise, as JPEG quality 90.
const QByteArray& TwelveMegapixelJpeg()
{
    static const QByteArray jpeg = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator random(12);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random.bounded(24));
                line[x] = qRgb((x * 255 / 4000 + noise) & 0xFF, (y * 255 / 3000 + noise) & 0xFF,
                               ((x + y) * 255 / 7000 + noise / 2) & 0xFF);
            }
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 60; ++i) {
            painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
            painter.drawEllipse(QPointF(random.bounded(4000), random.bounded(3000)), 50 + random.bounded(400),
                                50 + random.bounded(300));
        }
        painter.end();
        QByteArray out;
        ImageCodecs::Encode(image, ImageCodecs::TImageFormat::Jpeg, out, 90);
        return out;
    }();
    return jpeg;
}

constexpr int ThumbnailSize = 256;

void DecodeFullThenScale(benchmark::State& state)
{
    const QByteArray& jpeg = TwelveMegapixelJpeg();
    for (auto _ : state) {
        const ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(jpeg);
        const QImage thumbnail =
            decoded.Image.scaled(ThumbnailSize, ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumbnail.constBits());
        if (thumbnail.width() != ThumbnailSize)
            state.SkipWithError("wrong thumbnail size");
    }
    state.counters["jpeg_MB"] = double(jpeg.size()) / 1e6;
}
BENCHMARK(DecodeFullThenScale)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void DecodeScaled(benchmark::State& state)
{
    const QByteArray& jpeg = TwelveMegapixelJpeg();
    for (auto _ : state) {
        const ImageCodecs::TDecodedImage decoded =
            ImageCodecs::Decode(jpeg, QSize(ThumbnailSize, ThumbnailSize * 3 / 4));
        benchmark::DoNotOptimize(decoded.Image.constBits());
        if (decoded.Image.width() != ThumbnailSize)
            state.SkipWithError("wrong thumbnail size");
    }
}
BENCHMARK(DecodeScaled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The decode alone through a bitmap of the drawing layer.
void BitmapFromData(benchmark::State& state)
{
    const QByteArray& jpeg = TwelveMegapixelJpeg();
    for (auto _ : state) {
        const std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromData(jpeg);
        benchmark::DoNotOptimize(bitmap->Image().constBits());
        if (bitmap->GetWidth() != 4000)
            state.SkipWithError("not decoded");
    }
}
BENCHMARK(BitmapFromData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The drawing layer's road: a bitmap decoded from the record bytes, then the thumbnail bitmap
// with the picture drawn fitted into it.
void BitmapThenImageThumbnail(benchmark::State& state)
{
    const QByteArray& jpeg = TwelveMegapixelJpeg();
    for (auto _ : state) {
        const std::unique_ptr<TGPBitmap> bitmap = TGPBitmap::FromData(jpeg);
        const std::unique_ptr<TGPBitmap> thumbnail = ImageThumbnail(bitmap.get(), ThumbnailSize, ThumbnailSize);
        benchmark::DoNotOptimize(thumbnail->Image().constBits());
        if (bitmap->GetWidth() != 4000)
            state.SkipWithError("not decoded");
    }
}
BENCHMARK(BitmapThenImageThumbnail)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
