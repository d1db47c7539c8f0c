// Drawing pictures on the graphics: onto rectangles and parallelograms, from parts of the
// picture in its own units, with colour adjustments.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpImageAttributes.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QPaintEngine>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <new>

using GpInternal::AllFinite;

namespace {

// A recorded picture plays itself enlarged by the ratio of the device's resolution to the one it
// was recorded at (a 600-dpi PDF page takes a picture 6.25 times larger than a 96-dpi image
// does). The picture's units here are already mapped onto the device, so that enlargement is
// taken back before it plays.
QTransform RecordedPictureCorrection(const QPicture& picture, const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiX() <= 0 || device->logicalDpiY() <= 0)
        return QTransform();
    return QTransform::fromScale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                                 double(picture.logicalDpiY()) / device->logicalDpiY());
}

// A picture made ready for a vector page, in place: its colours beside its alpha, not
// premultiplied by it, and the colour of each transparent pixel that of a drawn one beside it in
// its row (a viewer that smooths the picture at its zoom then blends no black into the edges of
// what is drawn).
void ForVectorPage(QImage& picture)
{
    picture.convertTo(QImage::Format_ARGB32);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        int first = -1;
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) != 0) {
                if (first < 0)
                    first = x;
            } else if (first >= 0) {
                row[x] = row[x - 1] & 0x00FFFFFF;
            }
        }
        for (int x = 0; x < first; ++x)
            row[x] = row[first] & 0x00FFFFFF;
    }
}

} // namespace

TStatus TGPGraphics::DrawImageMapped(const TGPImage* image, const QTransform& imageToWorld, const QRectF& srcPixels,
                                     const TGPImageAttributes* attributes)
{
    // (The size alone: a picture drawn as vectors never needs its pixels painted.)
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    // Metafiles draw as vectors unless colours are adjusted, clipped to the source rectangle.
    if (const QPicture* vector = image->Vector(); vector && !(attributes && attributes->HasBitmapAdjustments())) {
        const QRectF whole(0, 0, image->GetWidth(), image->GetHeight());
        QPainter* p = PrepareDevicePainter();
        p->save();
        const QTransform pictureToDevice =
            QTransform::fromTranslate(-srcPixels.x(), -srcPixels.y()) * imageToWorld * WorldToDevice() * FBaseTransform;
        p->setTransform(pictureToDevice);
        p->setClipRect(srcPixels.intersected(whole), Qt::IntersectClip);
        p->setTransform(RecordedPictureCorrection(*vector, *p) * pictureToDevice);
        p->drawPicture(0, 0, *vector);
        p->restore();
        p->setTransform(FBaseTransform);
        return SetStatus(TStatus::Ok);
    }
    const QRect whole = image->Image().rect();
    const QRect src = srcPixels.toAlignedRect().intersected(whole);
    if (src.isEmpty())
        return SetStatus(TStatus::Ok);
    QImage part = src == whole ? image->Image() : image->Image().copy(src);
    if (attributes && attributes->HasBitmapAdjustments())
        part = attributes->Apply(part);
    // The part's pixel (0, 0) stands where the source rectangle's corner maps to.
    QTransform toDevice =
        QTransform::fromTranslate(src.x() - srcPixels.x(), src.y() - srcPixels.y()) * imageToWorld * WorldToDevice();
    QPainter* p = PrepareDevicePainter();
    const bool smooth = FState.Interpolation != TInterpolationMode::NearestNeighbor;
    // Strong reductions are prefiltered so that thin detail averages instead of aliasing.
    if (smooth && !toDevice.isRotating()) {
        const double sx = std::abs(toDevice.m11()), sy = std::abs(toDevice.m22());
        if ((sx < 0.5 || sy < 0.5) && part.width() > 1 && part.height() > 1) {
            const int w = std::max(1, int(std::ceil(part.width() * sx)));
            const int h = std::max(1, int(std::ceil(part.height() * sy)));
            const QImage reduced = part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            toDevice = QTransform::fromScale(double(part.width()) / w, double(part.height()) / h) * toDevice;
            part = reduced;
        }
    }
    p->setTransform(toDevice * FBaseTransform);
    p->drawImage(QPointF(0, 0), part);
    p->setTransform(FBaseTransform);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, float x, float y)
{
    if (!image)
        return SetStatus(TStatus::InvalidParameter);
    // The image's physical size, in world units of this graphics.
    const double wInch = image->GetWidth() / double(image->GetHorizontalResolution());
    const double hInch = image->GetHeight() / double(image->GetVerticalResolution());
    const QTransform page = PageTransform();
    const double w = wInch * FDpiX / page.m11(), h = hInch * FDpiY / page.m22();
    return DrawImage(image, TGPRectF{x, y, float(w), float(h)});
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPRectF& destRect)
{
    if (!image)
        return SetStatus(TStatus::InvalidParameter);
    return DrawImage(image, destRect, 0, 0, float(image->GetWidth()), float(image->GetHeight()), TUnit::Pixel, nullptr);
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, float x, float y, float width, float height)
{
    return DrawImage(image, TGPRectF{x, y, width, height});
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPRect& destRect)
{
    return DrawImage(image, GpToRectF(destRect));
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPPointF* destPoints, int count)
{
    if (!image)
        return SetStatus(TStatus::InvalidParameter);
    return DrawImage(image, destPoints, count, 0, 0, float(image->GetWidth()), float(image->GetHeight()), TUnit::Pixel,
                     nullptr);
}

namespace {

// Source size in pixels from a source unit.
double SourceFactor(const TGPImage* image, TUnit unit, bool horizontal)
{
    const double dpi = horizontal ? image->GetHorizontalResolution() : image->GetVerticalResolution();
    switch (unit) {
    case TUnit::Point: return dpi / 72.0;
    case TUnit::Inch: return dpi;
    case TUnit::Document: return dpi / 300.0;
    case TUnit::Millimeter: return dpi / 25.4;
    default: return 1.0;
    }
}

// Each channel of the premultiplied colour x times a / 255, rounded as the raster painter's blend
// rounds it.
inline QRgb ByteMul(QRgb x, uint a)
{
    uint t = (x & 0xFF00FF) * a;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    uint u = ((x >> 8) & 0xFF00FF) * a;
    u = (u + ((u >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return u | t;
}

// Lays premultiplied pictures of 8 bits a channel onto the premultiplied picture the raster
// painter draws on, source over, within the painter's clip of one rectangle: what the painter's own
// blend makes of them, without its work per picture (a fine grid lays a million small stamps).
// False, with nothing laid, where the painter would draw otherwise (another device or format,
// composition, opacity, or a clip other than a rectangle).
bool LayOnImage(QPainter& painter, const QImage* const* images, const QPoint* pixels, size_t count)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.device()
        || painter.device()->devType() != QInternal::Image
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    auto* target = static_cast<QImage*>(painter.device());
    if (target->format() != QImage::Format_ARGB32_Premultiplied || target->devicePixelRatio() != 1)
        return false;
    QRect clip = target->rect();
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion() * painter.deviceTransform();
        if (region.rectCount() != 1)
            return false;
        clip = clip.intersected(region.boundingRect());
    }
    for (size_t i = 0; i < count; ++i)
        if (images[i] && images[i]->format() != QImage::Format_ARGB32_Premultiplied)
            return false;
    // The painter's bytes are the picture's own (it was detached when the painter began).
    const qsizetype stride = target->bytesPerLine();
    uchar* bits = const_cast<uchar*>(target->constBits());
    for (size_t i = 0; i < count; ++i) {
        const QImage* image = images[i];
        if (!image)
            continue;
        const QRect placed = QRect(pixels[i], image->size()).intersected(clip);
        for (int y = placed.top(); y <= placed.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(image->constScanLine(y - pixels[i].y())) - pixels[i].x();
            auto* to = reinterpret_cast<QRgb*>(bits + stride * y);
            for (int x = placed.left(); x <= placed.right(); ++x) {
                const QRgb s = from[x];
                const uint a = qAlpha(s);
                if (a == 255)
                    to[x] = s;
                else if (a != 0)
                    to[x] = s + ByteMul(to[x], 255 - a);
            }
        }
    }
    return true;
}

} // namespace

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                               float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes)
{
    const TGPPointF pts[3] = {{destRect.X, destRect.Y},
                              {destRect.X + destRect.Width, destRect.Y},
                              {destRect.X, destRect.Y + destRect.Height}};
    return DrawImage(image, pts, 3, srcX, srcY, srcWidth, srcHeight, srcUnit, attributes);
}

TStatus TGPGraphics::DrawImage(const TGPImage* image, const TGPPointF* destPoints, int count, float srcX, float srcY,
                               float srcWidth, float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes)
{
    if (!image || !destPoints || count != 3 || !AllFinite(destPoints, 3) || !std::isfinite(srcX) || !std::isfinite(srcY)
        || !std::isfinite(srcWidth) || !std::isfinite(srcHeight))
        return SetStatus(TStatus::InvalidParameter);
    const double fx = SourceFactor(image, srcUnit, true), fy = SourceFactor(image, srcUnit, false);
    const QRectF src(srcX * fx, srcY * fy, srcWidth * fx, srcHeight * fy);
    if (!(src.width() > 0) || !(src.height() > 0))
        return SetStatus(TStatus::InvalidParameter);
    // Source pixel space onto the parallelogram.
    const QPointF p0 = ToQPointF(destPoints[0]), p1 = ToQPointF(destPoints[1]), p2 = ToQPointF(destPoints[2]);
    const QPointF ax = (p1 - p0) / src.width(), ay = (p2 - p0) / src.height();
    const QTransform imageToWorld(ax.x(), ax.y(), ay.x(), ay.y(), p0.x(), p0.y());
    return DrawImageMapped(image, imageToWorld, QRectF(0, 0, src.width(), src.height()).translated(src.topLeft()),
                           attributes);
}

TStatus TGPGraphics::DrawPixelImages(const QImage* const* images, const QPoint* pixels, size_t count)
{
    if (count > 0 && (!images || !pixels))
        return SetStatus(TStatus::InvalidParameter);
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    if (count == 0)
        return SetStatus(TStatus::Ok);
    QPainter* p = PrepareDevicePainter(FHasBaseClip);
    if (!p)
        return SetStatus(TStatus::WrongState);
    // Onto the pixels themselves: no transform at all, so that each picture is copied pixel for
    // pixel (a transform that only nearly undoes the painter's own would resample it).
    const bool view = p->viewTransformEnabled();
    if (view)
        p->setViewTransformEnabled(false);
    p->setWorldTransform(QTransform());
    if (!LayOnImage(*p, images, pixels, count))
        for (size_t i = 0; i < count; ++i)
            if (images[i])
                p->drawImage(pixels[i], *images[i]);
    if (view)
        p->setViewTransformEnabled(true);
    p->setTransform(FBaseTransform);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::DrawAsPixels(const std::function<void(TGPGraphics& band)>& draw, std::int64_t maxBandPixels)
{
    if (!Ready())
        return SetStatus(TStatus::WrongState);
    // The device's pixels the clip can reach.
    QRectF reach = DeviceBounds();
    if (!FState.Clip.Infinite)
        reach = reach.intersected(FState.Clip.Area.controlPointRect());
    if (FHasBaseClip)
        reach = reach.intersected(FBaseClip.controlPointRect());
    const QRect device = FDeviceToPixels.mapRect(DeviceBounds()).toAlignedRect();
    const QRect pixels = FDeviceToPixels.mapRect(reach).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(device);
    if (pixels.isEmpty())
        return SetStatus(TStatus::Ok);
    bool invertible = false;
    const QTransform toPixels = FDeviceToPixels.inverted(&invertible) * FBaseTransform;
    if (!invertible)
        return SetStatus(TStatus::InvalidParameter);
    const TGPMatrix worldToDevice(WorldToDevice());
    const int width = pixels.width();
    const std::int64_t bandPixels = std::min(maxBandPixels, GpPictureMemory::Limits().BandPixels);
    int rows = int(std::clamp<std::int64_t>(bandPixels / std::max(1, width), 1, pixels.height()));
    for (int top = pixels.top(); top <= pixels.bottom();) {
        const int height = std::min(rows, pixels.bottom() + 1 - top);
        // The band's picture and its drawing; a band whose memory cannot be had, or whose drawing
        // runs out of it, is made smaller (nothing of it is laid yet), down to a row.
        QImage picture = GpPictureMemory::NewPicture(width, height, QImage::Format_ARGB32_Premultiplied, FPrinterLike);
        bool made = !picture.isNull();
        if (made) {
            try {
                picture.setDotsPerMeterX(int(std::lround(FDpiX / 0.0254)));
                picture.setDotsPerMeterY(int(std::lround(FDpiY / 0.0254)));
                {
                    QPainter painter(&picture);
                    TGPGraphics band(&painter, FDeviceToPixels * QTransform::fromTranslate(-pixels.left(), -top));
                    band.SetPageUnit(TUnit::Pixel);
                    band.SetTransform(&worldToDevice);
                    band.SetSmoothingMode(FState.Smoothing);
                    band.SetInterpolationMode(FState.Interpolation);
                    band.SetPixelOffsetMode(FState.PixelOffset);
                    band.SetCompositingQuality(FState.CompositingQuality);
                    band.SetTextRenderingHint(FState.TextHint);
                    band.SetRenderingOrigin(FState.RenderingOrigin.x(), FState.RenderingOrigin.y());
                    band.SetClip(this, TCombineMode::Replace);
                    draw(band);
                    band.Flush();
                }
                if (FPrinterLike)
                    ForVectorPage(picture);
                made = !picture.isNull();
            } catch (const std::bad_alloc&) {
                made = false;
            }
        }
        if (!made) {
            // Not even a row of pixels: the drawing cannot go on (the rows laid stay as they are).
            if (height == 1)
                GpPictureMemory::OutOfMemory();
            rows = std::max(1, height / 2);
            continue;
        }
        // Onto the device under the clip, each picture pixel a device pixel; pictures stay exact.
        QPainter* p = PrepareDevicePainter(true);
        if (!p)
            return SetStatus(TStatus::WrongState);
        const bool lossless = p->testRenderHint(QPainter::LosslessImageRendering);
        p->setRenderHint(QPainter::LosslessImageRendering, true);
        p->setTransform(toPixels);
        p->drawImage(QPointF(pixels.left(), top), picture);
        p->setTransform(FBaseTransform);
        p->setRenderHint(QPainter::LosslessImageRendering, lossless);
        top += height;
    }
    return SetStatus(TStatus::Ok);
}
