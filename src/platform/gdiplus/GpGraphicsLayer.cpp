// The layer of a clip of many figures on a raster device: what is drawn under the clip goes to a
// picture of the device pixels the clip can reach, which is multiplied by the clip's coverage and
// laid onto the device when the clip changes.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpCoverage.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>
#include <cstdlib>

namespace {

// Clips of fewer figures go to the painter: its rasteriser takes them at the cost of their
// pixels, and they keep its own edges.
constexpr int LayerFigures = 1024;
// The largest layer (pixels); a clip that can reach more of a device goes to the painter.
constexpr double MaxLayerPixels = 64.0 * 1024 * 1024;

} // namespace

bool TGPGraphics::WantsClipLayer() const
{
    if (FPrinterLike || FState.Clip.Infinite || FState.Clip.Figures < LayerFigures
        || FState.Compositing != TCompositingMode::SourceOver || !FPainter || !FPainter->paintEngine()
        || FPainter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    if (FLayer)
        return true;
    const QRectF reach = FDeviceToPixels.mapRect(FState.Clip.Area.controlPointRect());
    const QRectF device = FDeviceToPixels.mapRect(DeviceBounds());
    const QRectF part = reach.intersected(device);
    return double(part.width()) * double(part.height()) <= MaxLayerPixels;
}

void TGPGraphics::BeginClipLayer()
{
    // The device pixels the clip can reach, a pixel more on every side.
    const QRectF device = FDeviceToPixels.mapRect(DeviceBounds());
    QRectF reach = FDeviceToPixels.mapRect(FState.Clip.Area.controlPointRect()).intersected(device);
    if (FHasBaseClip)
        reach = reach.intersected(FDeviceToPixels.mapRect(FBaseClip.boundingRect()));
    QRect pixels = reach.isValid() ? reach.toAlignedRect().adjusted(-1, -1, 1, 1) : QRect();
    pixels = pixels.intersected(device.toAlignedRect()).intersected(QRect(0, 0, 1 << 20, 1 << 20));
    if (pixels.isEmpty())
        pixels = QRect(0, 0, 1, 1);
    // The picture's pixel (0, 0) is the device's, so that everything is drawn on it through the
    // very transform the device's painter has (brushes sample their patterns and gradients at
    // the same points). Its memory starts out as untouched zero pages: only what is drawn on
    // takes room.
    const int width = pixels.right() + 1, height = pixels.bottom() + 1;
    void* memory = std::calloc(std::size_t(width) * std::size_t(height), 4);
    auto layer = std::make_unique<TClipLayer>();
    if (memory)
        layer->Picture = QImage(
            static_cast<uchar*>(memory), width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied,
            [](void* data) { std::free(data); }, memory);
    if (layer->Picture.isNull()) {
        std::free(memory);
        layer->Picture = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        layer->Picture.fill(0);
        pixels = QRect(0, 0, 1, 1);
    }
    if (const QPaintDevice* target = FPainter->device()) {
        // Brushes that look at the device's resolution see the device's.
        layer->Picture.setDotsPerMeterX(int(std::lround(target->logicalDpiX() / 0.0254)));
        layer->Picture.setDotsPerMeterY(int(std::lround(target->logicalDpiY() / 0.0254)));
    }
    layer->Painter = std::make_unique<QPainter>(&layer->Picture);
    layer->Painter->setRenderHints(FPainter->renderHints());
    layer->Pixels = pixels;
    layer->Area = FState.Clip.Area;
    layer->Antialias = FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    layer->Target = FPainter;
    layer->Base = FBaseTransform;
    layer->DeviceToPixels = FDeviceToPixels;
    layer->HasBaseClip = FHasBaseClip;
    layer->Painter->setTransform(FDeviceToPixels);
    FPainter = layer->Painter.get();
    FBaseTransform = FDeviceToPixels;
    FHasBaseClip = false;
    FPainterClipKnown = false;
    FLayer = std::move(layer);
    InitPainter();
}

void TGPGraphics::EndClipLayer()
{
    std::unique_ptr<TClipLayer> layer = std::move(FLayer);
    layer->Painter->end();
    FPainter = layer->Target;
    FBaseTransform = layer->Base;
    FDeviceToPixels = layer->DeviceToPixels;
    FHasBaseClip = layer->HasBaseClip;
    FClipApplied = false;
    FPainterClipKnown = false;
    if (!layer->Drawn)
        return;
    GpInternal::MultiplyByCoverage(layer->Picture, layer->Pixels, layer->Area, FDeviceToPixels, layer->Antialias);
    // Onto the device pixel for pixel, through the painter's own clip alone (the clip the layer
    // stands for is in its coverage).
    FPainter->setTransform(FBaseTransform);
    if (FHasBaseClip)
        FPainter->setClipPath(FBaseClip, Qt::ReplaceClip);
    else if (FPainter->hasClipping())
        FPainter->setClipping(false);
    const QTransform view = FPainter->worldTransform().inverted() * FPainter->deviceTransform();
    FPainter->setTransform(view.inverted());
    if (FPainter->compositionMode() != QPainter::CompositionMode_SourceOver)
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(QRectF(layer->Pixels), layer->Picture, QRectF(layer->Pixels));
    FPainter->setTransform(FBaseTransform);
}
