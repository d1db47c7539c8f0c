#include "drawing/PatternRowStamps.h"

#include "drawing/PaintValues.h"
#include "drawing/PatternColourMark.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternStamps.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

namespace {

std::atomic<std::int64_t> Made{0}, Laid{0}, InRows{0};
std::atomic<bool> RowsOn{true};

// The binary order of magnitude of v with its sign: values of one order round alike.
std::int32_t Magnitude(float v)
{
    if (v == 0 || !std::isfinite(v))
        return 0;
    return (std::ilogb(v) + 200) * (v < 0 ? -1 : 1);
}

// Whether the outline (device pixels) is a rectangle upright on the device; rect gets it.
bool UprightRectangle(const QPainterPath& outline, QRectF& rect)
{
    const QList<QPolygonF> polygons = outline.toFillPolygons();
    if (polygons.size() != 1)
        return false;
    const QPolygonF& polygon = polygons.front();
    rect = polygon.boundingRect();
    // A polygon within its box that covers the box's area is the box.
    double area = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()))
            return false;
        area += a.x() * b.y() - b.x() * a.y();
    }
    const double box = rect.width() * rect.height();
    return box > 0 && std::abs(std::abs(area) / 2 - box) <= 1e-9 * box;
}

} // namespace

std::size_t TRowStamps::TKeyHash::operator()(const std::vector<std::int32_t>& key) const
{
    std::size_t h = 1469598103934665603ull;
    for (std::int32_t v : key)
        h = (h ^ std::size_t(std::uint32_t(v))) * 1099511628211ull;
    return h;
}

TRowStamps::TRowStamps(TGPGraphics& graphics, TPatternRepeat& grid, TElementStamps& stamps, const TGPRectF& reach,
                       const std::vector<TPatternRepeat::TColourTake>& takes)
    : FGraphics(graphics), FGrid(grid), FStamps(stamps), FTakes(takes)
{
    if (!RowsOn || !stamps.Enabled())
        return;
    // Colours at random make nearly every row a kind of its own.
    for (const TPatternRepeat::TColourTake& take : takes)
        if (take.Fill->RandomOrder && take.Fill->ColorCount() > 0)
            return;
    FWorldToPixels = graphics.WorldToPixels();
    const QTransform& m = FWorldToPixels;
    const double size = std::abs(m.m11()) + std::abs(m.m22());
    if (FWorldToPixels.type() == QTransform::TxProject || !(size > 0)
        || !(std::abs(m.m12()) <= size * 1e-9 && std::abs(m.m21()) <= size * 1e-9))
        return;
    bool invertible = false;
    const QTransform back = graphics.WorldToDevice().inverted(&invertible);
    if (!invertible)
        return;
    FInside = (back * FWorldToPixels).mapRect(graphics.DeviceBounds());
    TGPRegion clip;
    if (graphics.GetClip(&clip) != TStatus::Ok)
        return;
    if (!clip.Infinite()) {
        QRectF kept;
        if (!UprightRectangle(FWorldToPixels.map(clip.Path()), kept))
            return;
        FInside = FInside.intersected(kept);
    }
    // The element's half extent, as the element stamps take it, and the pixels their pictures
    // reach beyond it (smooth edges, the phase).
    FReach = reach;
    const QRectF extent =
        QTransform(m.m11(), 0, 0, m.m22(), 0, 0).mapRect(QRectF(reach.X, reach.Y, reach.Width, reach.Height));
    const double half = std::max(
        {std::abs(extent.left()), std::abs(extent.right()), std::abs(extent.top()), std::abs(extent.bottom())});
    if (!std::isfinite(half))
        return;
    // Half the element's own width across (its outline's reach aside): elements nearer than that
    // overlap.
    FHalf = std::abs(m.m11()) * double(grid.GetElementSize().Width) / 2;
    FMargin = QPointF(std::ceil(half) + 4, std::ceil(half) + 4);
    TGPRectF box;
    FHasBox = grid.GradientBox(box);
    if (FHasBox) {
        const double a = m.m22() * double(box.Y), b = m.m22() * (double(box.Y) + double(box.Height));
        FBoxTop = std::min(a, b);
        FBoxBottom = std::max(a, b);
    }
    FEnabled = true;
}

std::int64_t TRowStamps::RowsMade()
{
    return Made;
}

std::int64_t TRowStamps::RowsLaid()
{
    return Laid;
}

std::int64_t TRowStamps::ElementsInRows()
{
    return InRows;
}

void TRowStamps::SetRowsEnabled(bool enabled)
{
    RowsOn = enabled;
}

void TRowStamps::KeyDown(const TGPPointF& first, double y)
{
    // The element stamps' bucket down; with coarse buckets, the pixel rows their gradient boxes
    // hold, else the orders of magnitude of the elements' extent down (as their own keys take
    // them).
    const int parting = FStamps.Parting();
    const double base = std::floor(y);
    FKey.push_back(parting);
    FKey.push_back(std::clamp(int(std::floor((y - base) * parting)), 0, parting - 1));
    if (parting == TElementStamps::Phases) {
        FKey.push_back(Magnitude(first.Y + FReach.Y));
        FKey.push_back(Magnitude(first.Y + FReach.Y + FReach.Height));
    } else if (FHasBox) {
        FKey.push_back(int(std::ceil(y - base + FBoxTop - 0.5)));
        FKey.push_back(int(std::floor(y - base + FBoxBottom - 0.5)));
    }
}

void TRowStamps::InnerRun(const std::vector<TGPPointF>& centres, std::size_t& first, std::size_t& end) const
{
    first = end = 0;
    if (!FEnabled || centres.empty())
        return;
    const double y = FWorldToPixels.map(QPointF(centres.front().X, centres.front().Y)).y();
    if (!(y - FMargin.y() >= FInside.top() && y + FMargin.y() <= FInside.bottom()))
        return;
    const auto inside = [&](const TGPPointF& c) {
        const double x = FWorldToPixels.map(QPointF(c.X, c.Y)).x();
        return x - FMargin.x() >= FInside.left() && x + FMargin.x() <= FInside.right();
    };
    // The row's places run one way across the device: those inside are one run.
    while (first < centres.size() && !inside(centres[first]))
        ++first;
    end = first;
    while (end < centres.size() && inside(centres[end]))
        ++end;
}

bool TRowStamps::Lay(const TGPPointF* centres, std::size_t count)
{
    if (!FEnabled || !FStamps.Enabled() || count < MinElements)
        return false;
    const TGPPointF first = centres[0], last = centres[count - 1];
    const QPointF a = FWorldToPixels.map(QPointF(first.X, first.Y)), b = FWorldToPixels.map(QPointF(last.X, last.Y));
    const double left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x()), y = a.y();
    if (!(std::abs(left) < 1e8) || !(std::abs(right) < 1e8) || !(std::abs(y) < 1e8))
        return false;
    // A row picture pays where elements overlap their neighbours across: where they lie apart it
    // lays the gaps between them too, and costs more than their own stamps.
    if ((right - left) / double(count - 1) >= 2 * FHalf)
        return false;
    // Every element with its smooth edges inside the device and the clip.
    if (!FInside.contains(
            QRectF(QPointF(left - FMargin.x(), y - FMargin.y()), QPointF(right + FMargin.x(), y + FMargin.y()))))
        return false;
    const auto n = std::int64_t(count);
    FKey.clear();
    FKey.push_back(std::bit_cast<std::int32_t>(first.X));
    FKey.push_back(std::bit_cast<std::int32_t>(last.X));
    FKey.push_back(std::int32_t(std::min<std::int64_t>(n, INT32_MAX)));
    KeyDown(first, y);
    for (const TPatternRepeat::TColourTake& take : FTakes)
        if (take.Shows)
            take.Fill->PeekIndices(take.Count * n, SharedRandom(), true, FKey);
    const int rowTop = int(std::floor(y));
    const auto found = FCache.find(FKey);
    const TRow* row = nullptr;
    if (found != FCache.end()) {
        row = &found->second;
        for (const TPatternRepeat::TColourTake& take : FTakes)
            take.Fill->SkipIndices(take.Count * n);
        TElementStamps::NoteLaid(n);
    } else {
        // The row drawn by the element stamps onto a picture of its own.
        const QPoint corner(int(std::floor(left - FMargin.x())), rowTop - int(FMargin.y()));
        const int width = int(std::ceil(right + FMargin.x())) - corner.x() + 1;
        const int height = 2 * int(FMargin.y()) + 2;
        TRow made;
        made.Picture = GpPictureMemory::NewPicture(width, height, QImage::Format_ARGB32_Premultiplied);
        if (made.Picture.isNull())
            return false;
        made.Picture.setDotsPerMeterX(int(std::lround(FGraphics.GetDpiX() / 0.0254)));
        made.Picture.setDotsPerMeterY(int(std::lround(FGraphics.GetDpiY() / 0.0254)));
        made.Offset = QPoint(corner.x(), corner.y() - rowTop);
        const TColourMark mark(FGrid);
        FStamps.SetTarget(&made.Picture, corner);
        bool stamped = true;
        for (std::size_t i = 0; i < count && stamped; ++i)
            stamped = FStamps.Lay(centres[i]);
        FStamps.SetTarget(nullptr, QPoint());
        if (!stamped) {
            // An element that is to be drawn: the row goes element by element.
            mark.Restore();
            return false;
        }
        ++Made;
        ++FMadeHere;
        const std::size_t bytes = std::size_t(made.Picture.sizeInBytes()) + FKey.size() * 4 + 64;
        if (FBytes + bytes > CacheBytes) {
            FCache.clear();
            FBytes = 0;
        }
        FBytes += bytes;
        row = &FCache.emplace(FKey, std::move(made)).first->second;
    }
    FStamps.Flush();
    const QImage* picture = &row->Picture;
    const QPoint at = row->Offset + QPoint(0, rowTop);
    FGraphics.DrawPixelImages(&picture, &at, 1);
    ++Laid;
    InRows += n;
    // Rows that rarely repeat cost their stamps twice.
    if (++FLaidHere >= MinRowsToJudge && FMadeHere * 4 > FLaidHere * 3)
        FEnabled = false;
    return true;
}
