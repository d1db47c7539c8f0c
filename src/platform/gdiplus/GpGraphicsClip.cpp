// The clip of the graphics: combining areas with it, reading it back, and what it lets through.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using GpInternal::ConvexPolygonHolds;
using GpInternal::FiniteRect;
using GpInternal::IsAxisRect;
using GpInternal::RectPath;

// Whether the path is one closed convex polygon holding every point of the area's elements
// (curve control points included, so the area lies wholly inside it).
bool GpInternal::ConvexPolygonHolds(const QPainterPath& polygon, const QPainterPath& area)
{
    const int n = polygon.elementCount();
    if (n < 4 || n > 16 || area.isEmpty())
        return false;
    std::vector<QPointF> pts;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = polygon.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()))
            return false;
        pts.emplace_back(e.x, e.y);
    }
    if (pts.back() != pts.front())
        return false; // an open figure is not the filled polygon
    pts.pop_back();
    const size_t m = pts.size();
    auto cross = [](const QPointF& a, const QPointF& b, const QPointF& c) {
        return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
    };
    // Convex: every corner turns the same way, once around in all (a star drawn in one line
    // turns the same way at every corner too, but twice around); the sign of the turns gives
    // the inner side.
    double sign = 0, turned = 0;
    for (size_t i = 0; i < m; ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[(i + 1) % m];
        const QPointF& d = pts[(i + 2) % m];
        const double c = cross(a, b, d);
        if (!std::isfinite(c))
            return false;
        turned += std::atan2(c, (b.x() - a.x()) * (d.x() - b.x()) + (b.y() - a.y()) * (d.y() - b.y()));
        if (c == 0)
            continue;
        if (sign == 0)
            sign = c > 0 ? 1 : -1;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    if (sign == 0 || std::abs(turned) > 3 * std::numbers::pi)
        return false;
    for (int k = 0; k < area.elementCount(); ++k) {
        const QPainterPath::Element e = area.elementAt(k);
        const QPointF q(e.x, e.y);
        for (size_t i = 0; i < m; ++i)
            if (sign * cross(pts[i], pts[(i + 1) % m], q) < 0)
                return false;
    }
    return true;
}

namespace {

// Whether the path is one closed figure of four straight sides at finite points; p gets its
// corners, the first again at the end.
bool ClosedQuadrilateral(const QPainterPath& path, QPointF (&p)[5])
{
    if (path.elementCount() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()) || !std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
        p[i] = QPointF(e.x, e.y);
    }
    return p[4] == p[0];
}

} // namespace

bool GpInternal::IsAxisRect(const QPainterPath& path, QRectF& rect)
{
    QPointF p[5];
    if (!ClosedQuadrilateral(path, p))
        return false;
    // Sides alternate between horizontal and vertical, whichever comes first.
    const bool horizontalFirst = p[0].y() == p[1].y();
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = (i % 2 == 0) == horizontalFirst;
        if (horizontal ? p[i].y() != p[i + 1].y() : p[i].x() != p[i + 1].x())
            return false;
    }
    rect = QRectF(p[0], p[2]).normalized();
    return rect.width() > 0 && rect.height() > 0;
}

bool GpInternal::IsParallelogram(const QPainterPath& path, QTransform& toSquare)
{
    QPointF p[5];
    if (!ClosedQuadrilateral(path, p))
        return false;
    const QPointF u = p[1] - p[0], v = p[3] - p[0];
    const double area = u.x() * v.y() - u.y() * v.x();
    const double size = std::max({std::abs(u.x()), std::abs(u.y()), std::abs(v.x()), std::abs(v.y())});
    // The fourth corner where the other three put it, but for the rounding of a turned rectangle.
    const QPointF miss = p[2] - (p[1] + v);
    if (!std::isfinite(area) || std::abs(area) <= 1e-9 * size * size || std::abs(miss.x()) > 1e-9 * size
        || std::abs(miss.y()) > 1e-9 * size)
        return false;
    bool ok = false;
    toSquare = QTransform(u.x(), u.y(), v.x(), v.y(), p[0].x(), p[0].y()).inverted(&ok);
    return ok;
}

bool GpInternal::IntersectedWithParallelogram(const QPainterPath& a, const QPainterPath& b, QPainterPath& result)
{
    QTransform toSquare;
    const QPainterPath* other = nullptr;
    if (IsParallelogram(a, toSquare))
        other = &b;
    else if (IsParallelogram(b, toSquare))
        other = &a;
    else
        return false;
    bool ok = false;
    const QTransform back = toSquare.inverted(&ok);
    if (!ok)
        return false;
    QPainterPath square;
    square.addRect(0, 0, 1, 1);
    result = back.map(toSquare.map(*other).intersected(square));
    result.setFillRule(other->fillRule());
    return true;
}

QRectF TGPGraphics::DeviceBounds() const
{
    if (!FPainter || !FPainter->device())
        return QRectF();
    const QPaintDevice* d = FPainter->device();
    bool ok = false;
    const QTransform inv = FBaseTransform.inverted(&ok);
    const QRectF all(0, 0, d->width(), d->height());
    return ok ? inv.mapRect(all) : all;
}

TStatus TGPGraphics::CombineClip(const QPainterPath& deviceArea, bool infinite, TCombineMode mode)
{
    TClip& c = FState.Clip;
    // A finite stand-in for the unclipped area: the device surface with a margin.
    const QRectF dev = DeviceBounds().adjusted(-16, -16, 16, 16);
    const QPainterPath mine = c.Infinite ? RectPath(dev) : c.Area;
    const QPainterPath theirs = infinite ? RectPath(dev) : deviceArea;
    switch (mode) {
    case TCombineMode::Replace:
        c.Infinite = infinite;
        c.Area = infinite ? QPainterPath() : deviceArea;
        break;
    case TCombineMode::Intersect:
        if (c.Infinite) {
            c.Infinite = infinite;
            c.Area = infinite ? QPainterPath() : deviceArea;
        } else if (!infinite) {
            // A turned rectangle (a field's, say) cut from a path of many figures: cut along
            // its edges; an axis-parallel one the general way does that by itself.
            QRectF axis;
            QPainterPath cut;
            if (!IsAxisRect(mine, axis) && !IsAxisRect(theirs, axis)
                && GpInternal::IntersectedWithParallelogram(mine, theirs, cut))
                c.Area = cut;
            else
                c.Area = mine.intersected(theirs);
        }
        break;
    case TCombineMode::Union:
        if (c.Infinite || infinite) {
            c.Infinite = true;
            c.Area = QPainterPath();
        } else
            c.Area = mine.united(theirs);
        break;
    case TCombineMode::Xor:
        c.Area = mine.united(theirs).subtracted(mine.intersected(theirs));
        c.Infinite = false;
        break;
    case TCombineMode::Exclude: {
        // An area under the alternate rule wholly inside a convex polygon: the polygon with the
        // area's figures added is the polygon without the area, by the same rule.
        if (theirs.fillRule() == Qt::OddEvenFill && ConvexPolygonHolds(mine, theirs)) {
            c.Area = mine;
            c.Area.setFillRule(Qt::OddEvenFill);
            c.Area.addPath(theirs);
        } else
            c.Area = mine.subtracted(theirs);
        c.Infinite = false;
        break;
    }
    case TCombineMode::Complement:
        c.Area = theirs.subtracted(mine);
        c.Infinite = false;
        break;
    default: return SetStatus(TStatus::InvalidParameter);
    }
    FClipApplied = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::SetClip(const TGPGraphics* graphics, TCombineMode mode)
{
    if (!graphics)
        return SetStatus(TStatus::InvalidParameter);
    return CombineClip(graphics->FState.Clip.Area, graphics->FState.Clip.Infinite, mode);
}

TStatus TGPGraphics::SetClip(const TGPRectF& rect, TCombineMode mode)
{
    if (!FiniteRect(rect))
        return SetStatus(TStatus::InvalidParameter);
    QPainterPath p;
    if (rect.Width != 0 && rect.Height != 0)
        p = WorldToDevice().map(RectPath(ToQRectF(rect)));
    return CombineClip(p, false, mode);
}

TStatus TGPGraphics::SetClip(const TGPRect& rect, TCombineMode mode)
{
    return SetClip(GpToRectF(rect), mode);
}

TStatus TGPGraphics::SetClip(const TGPGraphicsPath* path, TCombineMode mode)
{
    if (!path)
        return SetStatus(TStatus::InvalidParameter);
    return CombineClip(path->ToQPainterPath(WorldToDevice()), false, mode);
}

TStatus TGPGraphics::SetClip(const TGPRegion* region, TCombineMode mode)
{
    if (!region)
        return SetStatus(TStatus::InvalidParameter);
    if (region->Infinite())
        return CombineClip(QPainterPath(), true, mode);
    return CombineClip(WorldToDevice().map(region->Path()), false, mode);
}

TStatus TGPGraphics::IntersectClip(const TGPRectF& rect)
{
    return SetClip(rect, TCombineMode::Intersect);
}
TStatus TGPGraphics::IntersectClip(const TGPRegion* region)
{
    return SetClip(region, TCombineMode::Intersect);
}
TStatus TGPGraphics::ExcludeClip(const TGPRectF& rect)
{
    return SetClip(rect, TCombineMode::Exclude);
}
TStatus TGPGraphics::ExcludeClip(const TGPRegion* region)
{
    return SetClip(region, TCombineMode::Exclude);
}

TStatus TGPGraphics::ResetClip()
{
    FState.Clip = TClip();
    FClipApplied = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::TranslateClip(float dx, float dy)
{
    if (!FState.Clip.Infinite) {
        const QTransform w2d = WorldToDevice();
        const QPointF v = w2d.map(QPointF(dx, dy)) - w2d.map(QPointF(0, 0));
        FState.Clip.Area.translate(v);
        FClipApplied = false;
    }
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetClip(TGPRegion* region) const
{
    if (!region)
        return SetStatus(TStatus::InvalidParameter);
    if (FState.Clip.Infinite) {
        region->MakeInfinite();
        return SetStatus(TStatus::Ok);
    }
    bool ok = false;
    const QTransform inv = WorldToDevice().inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    TGPGraphicsPath path;
    path.AddQPainterPath(inv.map(FState.Clip.Area));
    path.SetFillMode(FState.Clip.Area.fillRule() == Qt::WindingFill ? TFillMode::Winding : TFillMode::Alternate);
    *region = TGPRegion(&path);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetClipBounds(TGPRectF& rect) const
{
    bool ok = false;
    const QTransform inv = WorldToDevice().inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    if (FState.Clip.Infinite)
        rect = FromQRectF(
            inv.mapRect(QRectF(InfiniteRegionOrigin, InfiniteRegionOrigin, InfiniteRegionSize, InfiniteRegionSize)));
    else
        rect = FromQRectF(inv.mapRect(FState.Clip.Area.boundingRect()));
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::GetVisibleClipBounds(TGPRectF& rect) const
{
    bool ok = false;
    const QTransform inv = WorldToDevice().inverted(&ok);
    if (!ok)
        return SetStatus(TStatus::InvalidParameter);
    QRectF r = DeviceBounds();
    if (!FState.Clip.Infinite)
        r = r.intersected(FState.Clip.Area.boundingRect());
    rect = FromQRectF(inv.mapRect(r));
    return SetStatus(TStatus::Ok);
}

bool TGPGraphics::IsClipEmpty() const
{
    return !FState.Clip.Infinite && GpInternal::ScanConvert(FState.Clip.Area).empty();
}

bool TGPGraphics::IsVisibleClipEmpty() const
{
    QPainterPath visible = RectPath(DeviceBounds());
    if (!FState.Clip.Infinite)
        visible = visible.intersected(FState.Clip.Area);
    return GpInternal::ScanConvert(visible).empty();
}

bool TGPGraphics::IsVisible(const TGPPointF& point) const
{
    const QPointF d = WorldToDevice().map(ToQPointF(point));
    const QPointF centre(std::floor(d.x()) + 0.5, std::floor(d.y()) + 0.5);
    if (!DeviceBounds().contains(centre))
        return false;
    return FState.Clip.Infinite || FState.Clip.Area.contains(centre);
}

bool TGPGraphics::IsVisible(const TGPRectF& rect) const
{
    QPainterPath visible = RectPath(DeviceBounds()).intersected(WorldToDevice().map(RectPath(ToQRectF(rect))));
    if (!FState.Clip.Infinite)
        visible = visible.intersected(FState.Clip.Area);
    return !GpInternal::ScanConvert(visible).empty();
}
