// The layer of a clip of many figures on a raster device: what is drawn under the clip goes to a
// picture of the device pixels the clip can reach, which is multiplied by the clip's coverage and
// laid onto the device when the clip changes. A layer of more pixels than one picture may hold
// (or whose picture cannot have its memory) records its drawing instead and plays it band by band
// at the end, each band multiplied by the clip's coverage over it; when not even a small band can
// have its memory, the recording is played onto the device through the clip as the painter's own.
// The memory all this takes comes through GpPictureMemory; a picture's clip edges are made as the
// layer begins, so that laying the picture takes none.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpCoverage.h"
#include "platform/gdiplus/GpPaintRecorder.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>
#include <new>

namespace {

// Clips of fewer figures go to the painter: its rasteriser takes them at the cost of their
// pixels, and they keep its own edges.
constexpr int LayerFigures = 1024;
// Bands are halved while their memory cannot be had, down to this many rows; then the painter's
// clip takes the recording.
constexpr int LeastBandRows = 16;
// What Qt's rasteriser takes to lay out a clip path, about: for each of its elements and for each
// row of pixels it covers.
constexpr std::int64_t ClipBytesPerElement = 256, ClipBytesPerRow = 256;

// Plays the recording band by band onto the painter (set to draw in device pixels), each band
// multiplied by the area's coverage; the rows laid so, fewer than all when a band of the least
// rows cannot have its memory (a band whose work fails for want of memory counts so too).
int LayBands(QPainter& target, const GpInternal::TPaintRecorder& recording, const QRect& pixels,
             const QPainterPath& area, const QTransform& toLayer, bool antialias)
{
    const int width = pixels.width(), height = pixels.height();
    int rows = GpPictureMemory::BandRows(width);
    for (int top = 0; top < height;) {
        const int count = std::min(rows, height - top);
        QImage band = GpPictureMemory::NewPicture(width, count);
        const QTransform shift = QTransform::fromTranslate(0, -top);
        bool made = !band.isNull();
        if (made) {
            try {
                {
                    QPainter painter(&band);
                    recording.Play(painter, shift);
                }
                GpInternal::MultiplyByCoverage(band, band.rect(), area, toLayer * shift, antialias);
            } catch (const std::bad_alloc&) {
                made = false;
            }
        }
        if (!made) {
            if (count <= LeastBandRows)
                return top;
            rows = std::max(LeastBandRows, count / 2);
            continue;
        }
        target.drawImage(QPointF(pixels.left(), pixels.top() + top), band);
        top += count;
    }
    return height;
}

} // namespace

bool TGPGraphics::WantsClipLayer() const
{
    if (FPrinterLike || FState.Clip.Infinite || FState.Clip.Figures < LayerFigures
        || FState.Compositing != TCompositingMode::SourceOver || !FPainter)
        return false;
    if (FLayer)
        return true;
    return FPainter->paintEngine() && FPainter->paintEngine()->type() == QPaintEngine::Raster;
}

bool TGPGraphics::BeginClipCoverage()
{
    if (!Ready() || !WantsClipLayer())
        return false;
    if (!FLayer)
        ApplyClip();
    return FLayer != nullptr;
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
    auto layer = std::make_unique<TClipLayer>();
    // The picture's pixel (0, 0) is the device's pixel at the corner of what the clip reaches:
    // everything is drawn on it through the device painter's transform moved by whole pixels
    // (brushes sample their patterns and gradients at the same points), and nothing beyond it is
    // drawn. Its memory starts out as untouched zero pages: only what is drawn on takes room.
    if (double(pixels.width()) * double(pixels.height()) <= double(GpPictureMemory::Limits().BandPixels))
        layer->Picture = GpPictureMemory::NewPicture(pixels.width(), pixels.height());
    const QPaintDevice* target = FPainter->device();
    const int dpiX = target ? target->logicalDpiX() : 96, dpiY = target ? target->logicalDpiY() : 96;
    const QTransform toLayer = FDeviceToPixels * QTransform::fromTranslate(-pixels.left(), -pixels.top());
    if (!layer->Picture.isNull()) {
        // What laying the picture takes, now, where a failure can still be thrown.
        GpPictureMemory::Claim(std::int64_t(FState.Clip.Area.elementCount()) * 32 + std::int64_t(pixels.width()) * 8,
                               false);
        layer->Edges = std::make_shared<GpInternal::TAreaEdges>(FState.Clip.Area, toLayer, true);
        layer->Edges->ReserveScratch();
        layer->Spare = std::make_shared<GpInternal::TCoverageRow>(pixels.width());
        // Brushes that look at the device's resolution see the device's.
        layer->Picture.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
        layer->Picture.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
        layer->Painter = std::make_unique<QPainter>(&layer->Picture);
    } else {
        layer->Recording = std::make_shared<GpInternal::TPaintRecorder>(pixels.size(), dpiX, dpiY);
        layer->Painter = std::make_unique<QPainter>(layer->Recording.get());
    }
    layer->Painter->setRenderHints(FPainter->renderHints());
    layer->Pixels = pixels;
    layer->Area = FState.Clip.Area;
    layer->Antialias = FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    layer->Target = FPainter;
    layer->Base = FBaseTransform;
    layer->DeviceToPixels = FDeviceToPixels;
    layer->HasBaseClip = FHasBaseClip;
    layer->Painter->setTransform(toLayer);
    FPainter = layer->Painter.get();
    FBaseTransform = toLayer;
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
    // A recording that lost a drawing for want of memory cannot be laid whole.
    const bool recordedWhole = !layer->Recording || layer->Recording->Whole();
    if (!layer->Drawn || (layer->Recording && layer->Recording->IsEmpty())) {
        if (!recordedWhole)
            GpPictureMemory::OutOfMemory();
        return;
    }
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
    // The painter's transform is the graphics' own again, however this ends.
    struct TBack {
        QPainter* Painter;
        const QTransform& Transform;
        ~TBack() { Painter->setTransform(Transform); }
    } back{FPainter, FBaseTransform};
    const QPoint origin = layer->Pixels.topLeft();
    const QTransform toLayer = FDeviceToPixels * QTransform::fromTranslate(-origin.x(), -origin.y());
    const QRect& pixels = layer->Pixels;
    int laid = pixels.height();
    if (!layer->Picture.isNull()) {
        GpInternal::MultiplyByCoverage(layer->Picture, layer->Picture.rect(), *layer->Edges, layer->Antialias,
                                       layer->Spare.get());
        FPainter->drawImage(QPointF(origin), layer->Picture);
    } else {
        laid = LayBands(*FPainter, *layer->Recording, pixels, layer->Area, toLayer, layer->Antialias);
    }
    if (laid < pixels.height()) {
        // Rows for which not even a small band has memory: the recording goes to them through
        // the clip as the painter's own (slower, the same drawing to the painter's rounding), when
        // there is room for Qt to lay out that clip.
        if (!GpPictureMemory::Room(std::int64_t(layer->Area.elementCount()) * ClipBytesPerElement
                                   + std::int64_t(pixels.height() - laid) * ClipBytesPerRow))
            GpPictureMemory::OutOfMemory();
        std::vector<std::pair<QPainterPath, QTransform>> clips;
        if (FHasBaseClip)
            clips.emplace_back(FBaseClip, FBaseTransform);
        clips.emplace_back(layer->Area, FBaseTransform);
        QPainterPath rest;
        rest.addRect(QRectF(pixels.left(), pixels.top() + laid, pixels.width(), pixels.height() - laid));
        clips.emplace_back(rest, view.inverted());
        FPainter->setRenderHint(QPainter::Antialiasing, layer->Antialias);
        layer->Recording->Play(*FPainter, QTransform::fromTranslate(origin.x(), origin.y()) * view.inverted(), clips);
    }
    if (!recordedWhole)
        GpPictureMemory::OutOfMemory();
}
