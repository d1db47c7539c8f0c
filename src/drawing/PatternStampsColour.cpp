#include "drawing/PatternStampsColour.h"

#include "drawing/PatternStamps.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRgba64>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The painter's fixed point: positions along the table in 256ths.
constexpr int FixedBits = 8;
constexpr int FixedOne = 1 << FixedBits;
// Positions whose magnitude passes this are worked out otherwise by the painter.
constexpr double FixedLimit = double(1 << 20);

// Each channel of the premultiplied colour x times a / 255, rounded as the painter rounds.
QRgb ByteMul(QRgb x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xFF00FF) * a;
    t = (t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8;
    t &= 0xFF00FF;
    std::uint32_t u = ((x >> 8) & 0xFF00FF) * a;
    u = u + ((u >> 8) & 0xFF00FF) + 0x800080;
    u &= 0xFF00FF00;
    return u | t;
}

} // namespace

bool TGradientPixels::Set(const QBrush& brush, const QTransform& painterToPixels)
{
    const auto* gradient = brush.gradient();
    if (!gradient || gradient->type() != QGradient::LinearGradient
        || gradient->coordinateMode() != QGradient::LogicalMode
        || (gradient->spread() != QGradient::PadSpread && gradient->spread() != QGradient::RepeatSpread))
        return false;
    // The painter samples the gradient at pixel centres through the inverse of the brush's
    // transform and its own, moved by a 65536th of a pixel.
    QTransform delta;
    delta.translate(1.0 / 65536, 1.0 / 65536);
    const QTransform inverse = (delta * (brush.transform() * painterToPixels)).inverted();
    if (!inverse.isAffine())
        return false;
    FM11 = inverse.m11();
    FM12 = inverse.m12();
    FM21 = inverse.m21();
    FM22 = inverse.m22();
    FDx = inverse.dx();
    FDy = inverse.dy();
    const auto* linear = static_cast<const QLinearGradient*>(gradient);
    const QPointF start = linear->start(), stop = linear->finalStop();
    FAlongX = stop.x() - start.x();
    FAlongY = stop.y() - start.y();
    const double length = FAlongX * FAlongX + FAlongY * FAlongY;
    FOffset = 0;
    if (length != 0) {
        FAlongX /= length;
        FAlongY /= length;
        FOffset = -FAlongX * start.x() - FAlongY * start.y();
    }
    FSpread = gradient->spread();
    if (FHasTable && gradient->stops() == FStops)
        return FOpaque;
    // The table as the painter makes it: each entry filled as a pixel of its own, whose position
    // lands on the entry.
    FStops = gradient->stops();
    QImage table(TableSize, 1, QImage::Format_ARGB32_Premultiplied);
    if (table.isNull())
        return FHasTable = false;
    table.fill(0);
    {
        QLinearGradient entries(QPointF(0.5, 0), QPointF(TableSize - 0.5, 0));
        entries.setStops(FStops);
        entries.setSpread(QGradient::PadSpread);
        const QBrush fill(entries);
        QPainter painter(&table);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < TableSize; ++i)
            painter.fillRect(QRect(i, 0, 1, 1), fill);
    }
    const auto* row = reinterpret_cast<const QRgb*>(table.constScanLine(0));
    std::copy(row, row + TableSize, FTable.begin());
    FHasTable = true;
    FOpaque = std::all_of(FTable.begin(), FTable.end(), [](QRgb c) { return qAlpha(c) == 255; });
    return FOpaque;
}

int TGradientPixels::Clamped(int index) const
{
    if (index >= 0 && index < TableSize)
        return index;
    if (FSpread == QGradient::RepeatSpread) {
        index %= TableSize;
        return index < 0 ? index + TableSize : index;
    }
    return index < 0 ? 0 : TableSize - 1;
}

bool TGradientPixels::Within(int x, int y, int count) const
{
    const double rx = FM21 * (y + 0.5) + FM11 * (x + 0.5) + FDx;
    const double ry = FM22 * (y + 0.5) + FM12 * (x + 0.5) + FDy;
    const double t = (FAlongX * rx + FAlongY * ry + FOffset) * (TableSize - 1);
    const double step = (FAlongX * FM11 + FAlongY * FM12) * (TableSize - 1);
    return std::isfinite(t) && std::isfinite(step) && std::abs(t) < FixedLimit
        && std::abs(t + step * count) < FixedLimit && std::abs(step) < FixedLimit;
}

void TGradientPixels::Run(int x, int y, int count, QRgb* out) const
{
    // The painter's own steps, in its order of operations.
    const double rx = FM21 * (y + 0.5) + FM11 * (x + 0.5) + FDx;
    const double ry = FM22 * (y + 0.5) + FM12 * (x + 0.5) + FDy;
    double t = FAlongX * rx + FAlongY * ry + FOffset;
    double step = FAlongX * FM11 + FAlongY * FM12;
    t *= TableSize - 1;
    step *= TableSize - 1;
    if (step > -1e-5 && step < 1e-5) {
        const QRgb colour = FTable[std::size_t(Clamped((int(t * FixedOne) + FixedOne / 2) >> FixedBits))];
        for (int i = 0; i < count; ++i)
            out[i] = colour;
        return;
    }
    int position = int(t * FixedOne);
    const int stepFixed = int(step * FixedOne);
    for (int i = 0; i < count; ++i) {
        out[i] = FTable[std::size_t(Clamped((position + FixedOne / 2) >> FixedBits))];
        position += stepFixed;
    }
}

bool ComposeElement(const QImage& coverage, const QImage& outline, const QPoint& at, const TGradientPixels& colours,
                    QImage& out, bool exact)
{
    // The painter fills an opaque gradient run by run: the pixels it covers partly, side by side,
    // and those it covers wholly, each run from its first pixel on. The stamp's coverage is the
    // element's moved by a part of a pixel: where that could make a pixel beside a run of whole
    // coverage whole or not (unless the coverage is exact), that run may start a pixel aside and
    // its fixed point step from there: the pixels must come out the same from either start, or the
    // element is drawn. A fill of more runs than MaxRuns is shared out among threads in parts
    // that may part a run: it is drawn too.
    constexpr int Near = 16;
    const int width = coverage.width(), height = coverage.height();
    // (Kept from element to element: a fine grid lays a hundred thousand of them.)
    thread_local std::vector<QRgb> run, other;
    run.resize(std::size_t(width) + 2);
    other.resize(std::size_t(width) + 2);
    int runs = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* a = coverage.constScanLine(y);
        const auto* o = reinterpret_cast<const QRgb*>(outline.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int row = at.y() + y;
        for (int x = 0; x < width;) {
            if (a[x] == 0) {
                to[x] = o[x];
                ++x;
                continue;
            }
            const bool whole = a[x] == 255;
            int end = x + 1;
            while (end < width && a[end] != 0 && (a[end] == 255) == whole)
                ++end;
            for (int i = x + 1; i < end; ++i)
                runs += a[i] != a[i - 1];
            ++runs;
            const int length = end - x;
            if (!colours.Within(at.x() + x - 1, row, length + 2))
                return false;
            colours.Run(at.x() + x, row, length, run.data());
            if (whole && !exact)
                for (const int from : {x - 1, x + 1}) {
                    const int first = std::max(from, x);
                    const bool nearWhole = from < x ? x > 0 && a[x - 1] >= 255 - Near : end - x > 1;
                    if (first >= end || !nearWhole)
                        continue;
                    colours.Run(at.x() + from, row, end - from, other.data());
                    for (int i = first; i < end; ++i)
                        if (qAlpha(o[i]) == 0 && other[std::size_t(i - from)] != run[std::size_t(i - x)])
                            return false;
                }
            for (int i = x; i < end; ++i) {
                const QRgb colour = run[std::size_t(i - x)];
                const QRgb area = a[i] == 255 ? colour : ByteMul(colour, a[i]);
                const std::uint32_t over = qAlpha(o[i]);
                to[i] = over == 0 ? area : o[i] + ByteMul(area, 255 - over);
            }
            x = end;
        }
    }
    return exact || runs <= MaxRuns;
}

// --- the stamps' part ------------------------------------------------------------------------------

bool TElementStamps::ColoursByPixel(const std::vector<TPatternRepeat::TColourTake>& takes)
{
    if (!takes.empty())
        return false;
    const std::unique_ptr<TGPBrush> brush = FGrid.ElementAreaBrush(TGPPointF{0, 0});
    const auto* linear = dynamic_cast<const TGPLinearGradientBrush*>(brush.get());
    if (!linear || linear->GetWrapMode() == TWrapMode::TileFlipX || linear->GetWrapMode() == TWrapMode::TileFlipXY)
        return false;
    // The bounds of the area on the device about its centre: the painter's choice between padding
    // and repeating the gradient follows them.
    TGPGraphicsPath area;
    FGrid.AddElementPath(TGPPointF{0, 0}, area);
    FAreaBounds = area.ToQPainterPath(FWorldToDevice).boundingRect().translated(-FWorldToDevice.map(QPointF(0, 0)));
    FColours = std::make_unique<TGradientPixels>();
    return FAreaBounds.isValid();
}

const TElementStamps::TStamp* TElementStamps::MakeCover(const TGPPointF& centre, const QPoint& corner,
                                                        std::vector<std::int32_t>&& key, const QPointF& shift)
{
    // The area's coverage (white, at sixteen bits a channel: the painter's coverage times 257).
    DrawOnScratch(centre, corner, shift, TScratch::Area);
    std::vector<std::uint8_t> cover(std::size_t(FSide) * std::size_t(FSide), 0);
    int left = FSide, right = -1, top = FSide, bottom = -1;
    const auto touched = [&](int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (int y = 0; y < FSide; ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(FScratch.constScanLine(y));
        for (int x = 0; x < FSide; ++x)
            if (const int a = (row[x].alpha() + 128) / 257; a != 0) {
                cover[std::size_t(y) * std::size_t(FSide) + std::size_t(x)] = std::uint8_t(a);
                touched(x, y);
            }
    }
    // The outline over it.
    DrawOnScratch(centre, corner, shift, TScratch::Strokes);
    for (int y = 0; y < FSide; ++y) {
        const auto* row = reinterpret_cast<const std::uint64_t*>(FScratch.constScanLine(y));
        for (int x = 0; x < FSide; ++x)
            if (row[x] != 0)
                touched(x, y);
    }
    TStamp stamp;
    if (right >= left) {
        const int width = right - left + 1, height = bottom - top + 1;
        stamp.Coverage = GpPictureMemory::NewPicture(width, height, QImage::Format_Alpha8);
        stamp.Picture = GpPictureMemory::NewPicture(width, height, QImage::Format_ARGB32_Premultiplied);
        if (stamp.Coverage.isNull() || stamp.Picture.isNull())
            return nullptr;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* from = &cover[std::size_t(top + y) * std::size_t(FSide) + std::size_t(left)];
            std::copy(from, from + width, stamp.Coverage.scanLine(y));
            const auto* in = reinterpret_cast<const QRgba64*>(FScratch.constScanLine(top + y)) + left;
            auto* out = reinterpret_cast<QRgb*>(stamp.Picture.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = in[x].toArgb32();
        }
        stamp.Offset = QPoint(left, top);
    }
    NoteMade();
    return Keep(std::move(key), std::move(stamp));
}

bool TElementStamps::LayByPixel(const TGPPointF& centre, const TStamp& stamp, const QPoint& corner)
{
    if (stamp.Coverage.isNull())
        return true; // the element leaves no pixel
    // Elements that must mostly be drawn after all (of more runs than a fill keeps whole, large on
    // the device) are drawn without the stamps' work before.
    constexpr std::int64_t Judged = 256;
    if (++FByPixelTried >= Judged && FByPixelRefused * 4 > FByPixelTried)
        FEnabled = false;
    if (!FEnabled)
        return false;
    ++FByPixelRefused;
    const std::unique_ptr<TGPBrush> brush = FGrid.ElementAreaBrush(centre);
    const auto* linear = dynamic_cast<const TGPLinearGradientBrush*>(brush.get());
    if (!linear)
        return false;
    // The brush the painter would fill the element's area with, here; an area whose bounds lie
    // about where the painter's choice between padding and repeating the gradient turns is drawn.
    constexpr double LeastMargin = 1e-5;
    const QPointF at = FWorldToDevice.map(QPointF(centre.X, centre.Y));
    double margin = 0;
    const QBrush fill = linear->RasterBrush(FWorldToDevice, FAreaBounds.translated(at), &margin);
    if (!(margin > LeastMargin) || !FColours->Set(fill, FGraphics.DeviceToPixels()))
        return false;
    const QPoint place = corner + stamp.Offset;
    QImage picture = GpPictureMemory::NewPicture(stamp.Coverage.width(), stamp.Coverage.height(),
                                                 QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull() || !ComposeElement(stamp.Coverage, stamp.Picture, place, *FColours, picture, false))
        return false;
    --FByPixelRefused;
    FWaiting.push_back(std::move(picture));
    FWaitingAt.push_back(place);
    if (FWaiting.size() >= 4096)
        Flush();
    return true;
}
