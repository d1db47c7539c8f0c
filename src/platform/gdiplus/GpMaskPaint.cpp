// Painting through a mask band by band (see GpMaskPaint.h), and the graphics' entries that paint
// through the area of copies of a shape or of a path.
#include "platform/gdiplus/GpMaskPaint.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpMaskFigures.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPaintEngine>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cmath>
#include <new>
#include <optional>

using GpInternal::RectPath;

namespace GpInternal {

namespace {

constexpr int DefaultBandPixels = 1 << 20;
// The narrowest band: one row of at most this many pixels, which takes memory whatever the limit.
constexpr int LeastBandWidth = 64;

std::atomic<int> BandPixelsWanted{DefaultBandPixels};
thread_local TMaskReport LastReport;

} // namespace

int MaskBandPixels()
{
    return BandPixelsWanted.load();
}

void SetMaskBandPixels(int pixels)
{
    BandPixelsWanted = pixels > 0 ? pixels : DefaultBandPixels;
}

namespace {

// The device keeps a picture's colours apart from its alpha.
bool TakesColoursApart(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

} // namespace

void PictureForDevice(QImage& picture, const QPainter& painter)
{
    if (TakesColoursApart(painter) && picture.format() == QImage::Format_ARGB32_Premultiplied)
        picture.convertTo(QImage::Format_ARGB32);
}

TMaskReport LastMaskReport()
{
    return LastReport;
}

} // namespace GpInternal

namespace {

// A point outside an area by no more than rounding (a thousandth of a device unit) counts as inside.
constexpr double Rounding = 1e-3;
// A clip of more elements than this is set as the clip: its sides cannot be told cheaply.
constexpr int MostClipElements = 256;

// A clip of fewer figures goes to the painter (as GpGraphicsLayer.cpp decides).
constexpr double ClipLayerFigures = 1024;

// A vector page takes an area of up to so many path elements as a clip, or one for every 64
// pixels the area shows where that is more; beyond, the pixels are fewer than the vectors.
bool WithinVectorBudget(double elements, const QRect& shown)
{
    return elements <= std::max(20000.0, double(shown.width()) * double(shown.height()) / 64);
}

} // namespace

bool TGPGraphics::TakesMasks() const
{
    if (!FPainter || FMasked || FState.Compositing != TCompositingMode::SourceOver)
        return false;
    const QPaintEngine* engine = FPainter->paintEngine();
    if (!engine || !(FPrinterLike || engine->type() == QPaintEngine::Raster) || !FPainter->device())
        return false;
    return FState.Clip.Infinite || FState.Clip.Area.elementCount() <= MostClipElements;
}

QPainterPath TGPGraphics::MaskClip(const TGPRectF& rect) const
{
    QPainterPath area = WorldToDevice().map(RectPath(ToQRectF(rect)));
    QPainterPath near;
    if (GpInternal::ConvexCutTo(area, DeviceBoundsNear(), near))
        area = near;
    if (FState.Clip.Infinite)
        return area;
    if (GpInternal::ConvexPolygonHolds(area, FState.Clip.Area, Rounding))
        return FState.Clip.Area;
    return GpInternal::IntersectedAreas(FState.Clip.Area, area);
}

QRect TGPGraphics::ShownPixels(const QPainterPath& clip) const
{
    const QPaintDevice* device = FPainter->device();
    const QRectF pixels(0, 0, device->width(), device->height());
    QRectF reach = FDeviceToPixels.mapRect(clip.controlPointRect()).intersected(pixels);
    if (FHasBaseClip)
        reach = reach.intersected(FDeviceToPixels.mapRect(FBaseClip.boundingRect()));
    if (!reach.isValid())
        return QRect();
    // A pixel more on every side: smooth edges reach into it.
    return reach.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(pixels.toRect());
}

bool TGPGraphics::ClipInMask() const
{
    if (!FMasked)
        return false;
    return FState.Clip.Infinite
        || (!FMaskHolder.isEmpty() && GpInternal::ConvexPolygonHolds(FState.Clip.Area, FMaskHolder, Rounding));
}

TStatus TGPGraphics::FillMasked(const TGPBrush* brush, const QPainterPath* devicePaths, size_t count)
{
    QPainter* p = PrepareDevicePainter(true);
    if (!p)
        return TStatus::WrongState;
    GpInternal::TFillContext ctx = FillContext(p);
    std::vector<QPainterPath> parts;
    // A fill that holds the mask's holder covers every pixel of the band the mask lets through:
    // it fills them all, its edge no edge of the mask's.
    if (count == 1 && !FMaskHolder.isEmpty() && GpInternal::ConvexPolygonHolds(devicePaths[0], FMaskHolder, Rounding)) {
        const TBrushType kind = brush->GetType();
        const QPaintDevice* device = p->device();
        const int width = device->width(), height = device->height();
        if (kind == TBrushType::SolidColor || kind == TBrushType::PathGradient) {
            parts = PixelParts(QRect(0, 0, width, height), false);
        } else {
            // Columns of 64 pixels (see PixelParts) on the grid of the device's own.
            constexpr int Column = 64;
            for (int x = 0, next = (FMaskColumns % Column + Column) % Column; x < width; x = next, next += Column)
                if (next > x)
                    parts.push_back(PixelParts(QRect(x, 0, std::min(next, width) - x, height), false).front());
        }
        ctx.WholeBounds = FMaskHolder.boundingRect();
        devicePaths = parts.data();
        count = parts.size();
    }
    for (size_t i = 0; i < count; ++i)
        brush->FillDevicePath(ctx, devicePaths[i]);
    return TStatus::Ok;
}

bool TGPGraphics::PaintThroughMask(GpInternal::TMaskSource& mask, const std::function<void(TGPGraphics&)>& paint)
{
    if (!TakesMasks())
        return false;
    if (FLayer)
        EndClipLayer();
    GpInternal::LastReport = GpInternal::TMaskReport{
        GpInternal::LastReport.Paints + 1, mask.Figures(), mask.Bounds(), 0, 0, FPrinterLike, mask.Stamped()};
    GpInternal::LastReport.StampFractions = mask.StampFractions();
    GpInternal::LastReport.Laid = mask.Laid();
    const QPaintDevice* device = FPainter->device();
    QRect area = mask.Reach().intersected(QRect(0, 0, device->width(), device->height()));
    if (FHasBaseClip)
        area = area.intersected(FDeviceToPixels.mapRect(FBaseClip.boundingRect()).toAlignedRect());
    if (area.isEmpty())
        return true;
    const bool antialias =
        FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    // Fills go in columns on the grid a clip layer of the mask's area has (a pixel left of its
    // bounds): brushes that step along the spans step as there.
    const QRectF bounds = mask.Bounds().intersected(QRectF(0, 0, device->width(), device->height()));
    const int columns = bounds.isValid() ? std::max(0, int(std::floor(bounds.left())) - 1) : area.left();
    GpInternal::TMaskBands job{mask, antialias, paint, columns, QImage(), area.topLeft(), QRect()};
    job.Apart = GpInternal::TakesColoursApart(*FPainter);
    // A vector page gets one picture (a viewer that smooths the edges of pictures shows a line where
    // two meet), or few where the area is too large for one.
    if (FPrinterLike && double(area.width()) * double(area.height()) <= GpInternal::MaskPicturePixels)
        job.Whole = GpPictureMemory::NewPicture(
            area.width(), area.height(), job.Apart ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied, true);
    const int bandPixels = GpInternal::MaskBandPixels() * (FPrinterLike && job.Whole.isNull() ? 8 : 1);
    const int rows = std::clamp(bandPixels / std::max(1, area.width()), 1, area.height());
    for (int top = area.top(); top <= area.bottom(); top += rows)
        PaintMaskBands(job, QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
    if (!job.Whole.isNull() && !job.Covered.isEmpty())
        LayMaskPicture(job.Whole, area.topLeft(), job.Covered, mask.Holder());
    // The painter's clip and transform are set anew by the next drawing.
    FPainter->setTransform(FBaseTransform);
    FClipApplied = false;
    FPainterClipKnown = false;
    return true;
}

void TGPGraphics::PaintMaskBands(GpInternal::TMaskBands& job, const QRect& band)
{
    const bool least = band.height() == 1 && band.width() <= GpInternal::LeastBandWidth;
    const std::size_t pixels = std::size_t(band.width()) * std::size_t(band.height());
    const std::size_t bytes =
        pixels * 4 + (job.Antialias ? (pixels + 2 * std::size_t(band.height())) * sizeof(float) : 0);
    if (least || bytes <= std::uint64_t(GpPictureMemory::Limits().MostBytes)) {
        // (A vector page converts the band's picture for itself, in place.)
        QImage picture;
        if (job.Band.size() == band.size() && job.Band.format() == QImage::Format_ARGB32_Premultiplied)
            picture.swap(job.Band);
        else
            picture = GpPictureMemory::NewPicture(band.width(), band.height(), QImage::Format_ARGB32_Premultiplied,
                                                  FPrinterLike && job.Whole.isNull());
        job.Band = QImage();
        if (!picture.isNull()) {
            try {
                PaintMaskBand(job, band, picture);
                job.Band.swap(picture);
                return;
            } catch (const std::bad_alloc&) {
            }
        }
        // Not even the least band: the paint cannot go on (the bands laid stay as they are).
        if (least)
            GpPictureMemory::OutOfMemory();
    }
    // In halves: rows first, then columns.
    if (band.height() > 1) {
        const int half = band.height() / 2;
        PaintMaskBands(job, QRect(band.left(), band.top(), band.width(), half));
        PaintMaskBands(job, QRect(band.left(), band.top() + half, band.width(), band.height() - half));
    } else {
        const int half = band.width() / 2;
        PaintMaskBands(job, QRect(band.left(), band.top(), half, 1));
        PaintMaskBands(job, QRect(band.left() + half, band.top(), band.width() - half, 1));
    }
}

void TGPGraphics::PaintMaskBand(GpInternal::TMaskBands& job, const QRect& band, QImage& picture)
{
    // The memory of the band first (a failure here leaves nothing half drawn).
    std::optional<GpInternal::TCoverage> cells;
    std::optional<GpInternal::TCentreCrossings> crossings;
    GpPictureMemory::Claim(job.Antialias
                               ? (std::int64_t(band.width()) + 2) * band.height() * std::int64_t(sizeof(float))
                               : std::int64_t(band.height()) * 24);
    if (job.Antialias) {
        // (The last band's cells where they are as many, back to none.)
        const std::size_t count = GpInternal::TCoverage::CellCount(band.width(), band.height());
        if (job.Cells.size() == count) {
            std::fill(job.Cells.begin(), job.Cells.end(), 0.0f);
        } else {
            job.Cells.clear();
            job.Cells.shrink_to_fit();
            job.Cells.resize(count);
        }
        cells.emplace(band.width(), band.height(), job.Cells.data());
    } else
        crossings.emplace(band.top(), band.height(), band.left());
    std::vector<float> coverage(std::size_t(band.width()) + 2);
    picture.fill(0);
    if (const QPaintDevice* target = FPainter->device()) {
        // Brushes that look at the device's resolution see the device's.
        picture.setDotsPerMeterX(int(std::lround(target->logicalDpiX() / 0.0254)));
        picture.setDotsPerMeterY(int(std::lround(target->logicalDpiY() / 0.0254)));
    }
    {
        QPainter painter(&picture);
        painter.setRenderHints(FPainter->renderHints());
        painter.setTransform(FDeviceToPixels * QTransform::fromTranslate(-band.left(), -band.top()));
        TGPGraphics graphics(&painter);
        graphics.FState = FState;
        graphics.FState.Clip = TClip();
        graphics.FDpiX = FDpiX;
        graphics.FDpiY = FDpiY;
        graphics.FMasked = true;
        graphics.FMaskHolder = job.Mask.Holder();
        graphics.FMaskColumns = job.Columns - band.left();
        job.Paint(graphics);
    }
    const bool alternate = job.Mask.Alternate();
    if (job.Antialias)
        job.Mask.AddCells(band, *cells);
    else
        job.Mask.AddCrossings(band, *crossings);
    // The pixels the mask covers at all: only they are laid on the device.
    QRect covered;
    const auto lit = [](float c) { return c >= 1.0f / 256; };
    const auto end = coverage.begin() + band.width();
    for (int y = 0; y < band.height(); ++y) {
        if (job.Antialias)
            cells->Row(y, coverage.data(), alternate);
        else
            crossings->Row(y, coverage.data(), band.width(), alternate);
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (job.Apart)
            GpInternal::AlphaByLevels(row, coverage.data(), band.width());
        else
            GpInternal::MultiplyByLevels(row, coverage.data(), band.width());
        const auto first = std::find_if(coverage.begin(), end, lit);
        if (first == end)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), lit);
        covered |= QRect(QPoint(int(first - coverage.begin()), y), QPoint(int(last.base() - coverage.begin()) - 1, y));
    }
    GpInternal::TMaskReport& report = GpInternal::LastReport;
    ++report.Bands;
    report.SmallestBand = report.SmallestBand == 0 ? band.width() * band.height()
                                                   : std::min(report.SmallestBand, band.width() * band.height());
    if (covered.isEmpty())
        return;
    if (job.Apart)
        picture.reinterpretAsFormat(QImage::Format_ARGB32);
    if (job.Whole.isNull()) {
        LayMaskPicture(picture, band.topLeft(), covered, job.Mask.Holder());
        return;
    }
    // Gathered for the page, the band whole (the pixels the mask leaves out keep the paint's
    // colour where the colours are apart, and are transparent).
    const QPoint at = band.topLeft() - job.WholeAt;
    for (int y = 0; y < band.height(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(picture.constScanLine(y)), band.width(),
                    reinterpret_cast<QRgb*>(job.Whole.scanLine(at.y() + y)) + at.x());
    job.Covered |= covered.translated(at);
}

void TGPGraphics::LayMaskPicture(QImage& picture, const QPoint& at, const QRect& part, const QPainterPath& holder)
{
    // (On a PDF page without a copy of the picture: up to 160 MB for the largest gathered one.)
    GpInternal::PictureForDevice(picture, *FPainter);
    // Onto the device pixel for pixel, through the painter's own clip alone (the clip of the
    // graphics is in the mask); on a vector page clipped to the holder as well.
    FPainter->save();
    FPainter->setTransform(FBaseTransform);
    if (FHasBaseClip)
        FPainter->setClipPath(FBaseClip, Qt::ReplaceClip);
    else if (FPainter->hasClipping())
        FPainter->setClipping(false);
    if (FPrinterLike && !holder.isEmpty()) {
        FPainter->setClipPath(holder, FHasBaseClip ? Qt::IntersectClip : Qt::ReplaceClip);
        FPainter->setRenderHint(QPainter::LosslessImageRendering, true);
    }
    const QTransform view = FPainter->worldTransform().inverted() * FPainter->deviceTransform();
    FPainter->setTransform(view.inverted());
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The part as a picture of its own over the same pixels: a PDF writer copies a part it is
    // given of a larger picture.
    const QImage shown(picture.constBits() + std::ptrdiff_t(part.top()) * picture.bytesPerLine()
                           + std::ptrdiff_t(part.left()) * 4,
                       part.width(), part.height(), picture.bytesPerLine(), picture.format());
    FPainter->drawImage(QPointF(at + part.topLeft()), shown);
    FPainter->restore();
}

bool TGPGraphics::PaintThroughCopies(const TGPGraphicsPath& shape, const std::vector<TGPPointF>& origins,
                                     const TGPRectF& rect, const std::function<void(TGPGraphics&)>& paint,
                                     const std::function<void(std::size_t, TGPGraphicsPath&)>& build)
{
    const QTransform toDevice = WorldToDevice();
    if (!TakesMasks() || !GpInternal::FiniteRect(rect) || !toDevice.isAffine() || !toDevice.isInvertible()
        || !FDeviceToPixels.isAffine())
        return false;
    const QPainterPath clip = MaskClip(rect);
    const QRect shown = ShownPixels(clip);
    if (clip.isEmpty() || shown.isEmpty() || origins.empty())
        return true;
    const QTransform linear(toDevice.m11(), toDevice.m12(), toDevice.m21(), toDevice.m22(), 0, 0);
    const QPainterPath figures = shape.ToQPainterPath(linear);
    // (The positions in device coordinates, and how far single precision may round the points of
    // a copy built where it lies: a unit in the last place of the largest coordinate.)
    std::vector<QPointF> at;
    at.reserve(origins.size());
    double largest = 0;
    for (const TGPPointF& o : origins) {
        largest = std::max({largest, double(std::abs(o.X)), double(std::abs(o.Y))});
        at.push_back(toDevice.map(ToQPointF(o)));
    }
    const bool antialias =
        FState.Smoothing == TSmoothingMode::AntiAlias || FState.Smoothing == TSmoothingMode::HighQuality;
    // (That unit in the device's pixels.)
    const QRectF extent = shape.ToQPainterPath().controlPointRect();
    largest += std::max(
        {std::abs(extent.left()), std::abs(extent.right()), std::abs(extent.top()), std::abs(extent.bottom())});
    const QTransform toPixels = linear * FDeviceToPixels;
    const double scale =
        std::max(std::hypot(toPixels.m11(), toPixels.m12()), std::hypot(toPixels.m21(), toPixels.m22()));
    int exponent = 0;
    std::frexp(largest, &exponent);
    const double precision = std::ldexp(1.0, exponent - 24) * scale;
    GpInternal::TCopiesMask::TExactCopy exact;
    if (build)
        exact = [&](std::size_t i) {
            TGPGraphicsPath copy(shape.GetFillMode());
            build(i, copy);
            return copy.ToQPainterPath(toDevice);
        };
    // A vector page keeps the copies whole, the clip its own vector clip.
    GpInternal::TCopiesMask mask(figures, std::move(at), FPrinterLike ? QPainterPath() : clip, FDeviceToPixels, shown,
                                 antialias, clip, exact, precision);
    if (FPrinterLike && WithinVectorBudget(double(mask.Figures()) * figures.elementCount(), shown))
        return false;
    // Fewer figures than a clip layer takes go to the painter's own clip on a raster device, at the
    // cost of their pixels: a brush that steps along the spans then starts them where the figures
    // do, as it always did.
    if (!FPrinterLike && double(mask.Figures()) * double(GpInternal::FigureCount(figures)) < ClipLayerFigures)
        return false;
    return PaintThroughMask(mask, paint);
}

bool TGPGraphics::PaintThroughPath(const TGPGraphicsPath& path, const TGPRectF& rect,
                                   const std::function<void(TGPGraphics&)>& paint)
{
    const QTransform toDevice = WorldToDevice();
    if (!TakesMasks() || !GpInternal::FiniteRect(rect) || !FDeviceToPixels.isAffine())
        return false;
    const QPainterPath clip = MaskClip(rect);
    const QRect shown = ShownPixels(clip);
    if (clip.isEmpty() || shown.isEmpty())
        return true;
    const QPainterPath area = GpInternal::FiguresReaching(path.ToQPainterPath(toDevice), FDeviceToPixels, shown);
    if (FPrinterLike) {
        if (WithinVectorBudget(area.elementCount(), shown))
            return false;
        GpInternal::TPathMask mask(area, FDeviceToPixels, shown, clip);
        return PaintThroughMask(mask, paint);
    }
    GpInternal::TPathMask mask(GpInternal::CutByArea(area, clip), FDeviceToPixels, shown, clip);
    return PaintThroughMask(mask, paint);
}
