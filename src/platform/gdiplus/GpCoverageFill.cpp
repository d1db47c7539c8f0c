// Rectangles that do not overlap filled as one area. On anti-aliased raster drawing with a solid
// brush the exact area each pixel has of the rectangles is worked out here (signed areas of the
// edges accumulated in a buffer of the pixels the area can touch, then summed along each row)
// and painted as one picture: Qt's rasteriser sets up every small fill anew and slows down on
// one path of many figures side by side, which a barcode symbol is.
#include "platform/gdiplus/GpCoverageFill.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpCoverage.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPaintRecorder.h"

#include <QImage>
#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using GpInternal::TCoverage;

namespace {

// The largest buffer worked out here (pixels); larger areas are filled rectangle by rectangle.
constexpr double MaxCoveragePixels = 1.0e6;

// Rows of coverage painted into a picture in one colour; a row like the one before is copied.
class TPictureRows {
public:
    TPictureRows(QImage& picture, QRgb colour) : FPicture(picture), FWidth(picture.width()), FLast(FWidth, -1.0f)
    {
        // The premultiplied colour at each of the 256 levels of coverage.
        for (int level = 0; level < 256; ++level)
            FLevels[std::size_t(level)] =
                qRgba(qRed(colour) * qAlpha(colour) * level / (255 * 255),
                      qGreen(colour) * qAlpha(colour) * level / (255 * 255),
                      qBlue(colour) * qAlpha(colour) * level / (255 * 255), qAlpha(colour) * level / 255);
    }

    void Put(int y, const float* coverage)
    {
        auto* line = reinterpret_cast<QRgb*>(FPicture.bits() + std::ptrdiff_t(y) * FPicture.bytesPerLine());
        if (y > 0 && std::equal(coverage, coverage + FWidth, FLast.begin())) {
            std::copy_n(line - FPicture.bytesPerLine() / 4, FWidth, line);
            return;
        }
        for (int x = 0; x < FWidth; ++x)
            line[x] = FLevels[std::size_t(coverage[x] * 255 + 0.5f)];
        std::copy_n(coverage, FWidth, FLast.begin());
    }

private:
    QImage& FPicture;
    int FWidth;
    std::vector<float> FLast;
    std::array<QRgb, 256> FLevels{};
};

// Rectangles with edges along the pixel rows and columns, in the block's pixel coordinates: a
// pixel's coverage of each is the product of its share across and its share down.
void AxisCoverage(const std::vector<QRectF>& boxes, TPictureRows& rows, int width, int height)
{
    struct TAcross {
        int First = 0; // the first column touched
        std::vector<float> Share;
    };
    std::vector<TAcross> across(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF& b = boxes[i];
        const int first = std::clamp(int(b.left()), 0, width), end = std::clamp(int(std::ceil(b.right())), 0, width);
        across[i].First = first;
        for (int x = first; x < end; ++x)
            across[i].Share.push_back(float(std::min(b.right(), x + 1.0) - std::max(b.left(), double(x))));
    }
    std::vector<float> down(boxes.size());
    std::vector<float> coverage(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            down[i] = float(std::max(0.0, std::min(boxes[i].bottom(), y + 1.0) - std::max(boxes[i].top(), double(y))));
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (down[i] > 0)
                for (std::size_t k = 0; k < across[i].Share.size(); ++k)
                    coverage[std::size_t(across[i].First) + k] += down[i] * across[i].Share[k];
        for (float& c : coverage)
            c = std::min(c, 1.0f);
        rows.Put(y, coverage.data());
    }
}

} // namespace

TStatus FillAdjoiningRectangles(TGPGraphics& graphics, const TGPBrush& brush, const TGPRectF* rects, int count)
{
    if (!rects || count < 0)
        return TStatus::InvalidParameter;
    for (int i = 0; i < count; ++i)
        if (!GpInternal::FiniteRect(rects[i]))
            return TStatus::InvalidParameter;
    const TSmoothingMode smoothing = graphics.GetSmoothingMode();
    const bool plain = !graphics.IsVectorDevice() && brush.GetType() == TBrushType::SolidColor
        && graphics.GetCompositingMode() == TCompositingMode::SourceOver
        && (smoothing == TSmoothingMode::AntiAlias || smoothing == TSmoothingMode::HighQuality);
    if (!plain)
        return graphics.FillRectangles(&brush, rects, count);
    // The corners on the device and the pixels they can touch.
    const QTransform device = graphics.WorldToDevice();
    std::vector<QPolygonF> figures;
    figures.reserve(std::size_t(count));
    QRectF bounds;
    for (int i = 0; i < count; ++i) {
        const QRectF r = ToQRectF(rects[i]).normalized();
        if (r.isEmpty())
            continue;
        figures.push_back(device.map(QPolygonF(r)));
        bounds |= figures.back().boundingRect();
    }
    if (figures.empty() || !bounds.intersects(graphics.DeviceBounds()))
        return TStatus::Ok;
    // The whole area is worked out (edges cut at the block's border would lose their slope)
    // and the painter's clip keeps what may be painted.
    const QRect block = bounds.toAlignedRect();
    if (double(block.width()) * block.height() > MaxCoveragePixels)
        return graphics.FillRectangles(&brush, rects, count);
    // Pictures are painted pixel for pixel only on a raster engine that draws device
    // coordinates in whole pixels.
    QPainter* p = graphics.PrepareDevicePainter();
    if (!p)
        return graphics.FillRectangles(&brush, rects, count);
    const QTransform& base = p->transform();
    const bool whole = base.type() <= QTransform::TxTranslate && base.dx() == std::round(base.dx())
        && base.dy() == std::round(base.dy());
    if (!whole || !GpInternal::PaintsPixels(*p))
        return graphics.FillRectangles(&brush, rects, count);

    QImage picture(block.size(), QImage::Format_ARGB32_Premultiplied);
    TPictureRows rows(picture, static_cast<const TGPSolidBrush&>(brush).GetColor());
    const QPointF origin = block.topLeft();
    if (device.type() <= QTransform::TxScale) {
        std::vector<QRectF> boxes;
        boxes.reserve(figures.size());
        for (const QPolygonF& figure : figures)
            boxes.push_back(figure.boundingRect().translated(-origin));
        AxisCoverage(boxes, rows, block.width(), block.height());
    } else {
        TCoverage coverage(block.width(), block.height());
        for (const QPolygonF& figure : figures)
            for (int i = 0; i < 4; ++i)
                coverage.Line(figure[i] - origin, figure[(i + 1) % 4] - origin);
        std::vector<float> row(std::size_t(block.width()));
        for (int y = 0; y < block.height(); ++y) {
            coverage.Row(y, row.data());
            rows.Put(y, row.data());
        }
    }
    p->drawImage(block.topLeft(), picture);
    return TStatus::Ok;
}
