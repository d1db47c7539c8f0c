#include "drawing/PatternShown.h"

#include "drawing/GdiPStuff.h"
#include "drawing/PatternGridWalk.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QRectF ToRect(const TGPRectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

// Closed rectangles meet when they share a point.
bool Touch(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The convex hull of the points, anticlockwise in y-up terms (monotone chain).
std::vector<QPointF> ConvexHull(std::vector<QPointF> points)
{
    std::sort(points.begin(), points.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    if (points.size() < 3)
        return points;
    const auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

} // namespace

bool ShownGridArea(const TGPGraphics& graphics, float reach, TGridArea& area)
{
    TGPRectF box;
    if (!VisibleWorld(graphics, box) || !std::isfinite(reach))
        return false;
    const double r = std::max(0.0f, reach);
    area.Left = double(box.X) - r;
    area.Top = double(box.Y) - r;
    area.Right = double(box.X) + double(box.Width) + r;
    area.Bottom = double(box.Y) + double(box.Height) + r;
    area.Polygon.clear();
    const QTransform w2d = graphics.WorldToDevice();
    const double size = std::abs(w2d.m11()) + std::abs(w2d.m12()) + std::abs(w2d.m21()) + std::abs(w2d.m22());
    if (std::abs(w2d.m12()) <= size * 1e-9 && std::abs(w2d.m21()) <= size * 1e-9)
        return true;
    // Turned: the box of what shows turned back into the world holds far more than the device's
    // pixels do. Those pixels (within the clip's bounds) as a world polygon, grown as the box is.
    bool invertible = false;
    const QTransform back = w2d.inverted(&invertible);
    if (!invertible || w2d.type() == QTransform::TxProject)
        return true;
    QRectF device = graphics.DeviceBounds();
    TGPRegion clip;
    if (graphics.GetClip(&clip) == TStatus::Ok && !clip.Infinite())
        device = device.intersected(w2d.map(clip.Path()).boundingRect());
    if (device.isEmpty()) {
        area.Right = area.Left - 1;
        return true;
    }
    // The margin VisibleWorld gives the box, in world units.
    const QTransform m = graphics.WorldToPixels();
    const double perUnit = std::min(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
    const double grow = r + 2 / perUnit + 1;
    if (!std::isfinite(grow))
        return true;
    std::vector<QPointF> corners;
    for (const QPointF& q : {device.topLeft(), device.topRight(), device.bottomRight(), device.bottomLeft()}) {
        const QPointF w = back.map(q);
        for (const double dx : {-grow, grow})
            for (const double dy : {-grow, grow})
                corners.push_back(w + QPointF(dx, dy));
    }
    for (const QPointF& p : corners)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return true;
    area.Polygon = ConvexHull(std::move(corners));
    return true;
}

TShownWorld::TShownWorld(const TGPGraphics& graphics)
{
    FKnown = VisibleWorld(graphics, FArea);
}

bool TShownWorld::Meets(const TGPRectF& rect) const
{
    if (!FKnown)
        return true;
    // A rectangle of undefined corners may be anywhere.
    if (!std::isfinite(rect.X) || !std::isfinite(rect.Y) || !std::isfinite(rect.Width) || !std::isfinite(rect.Height))
        return true;
    return Touch(ToRect(rect), ToRect(FArea));
}

bool TShownWorld::MeetsTurned(const TGPRectF& rect, const TGPPointF& centre, float angle) const
{
    if (!FKnown)
        return true;
    TGPMatrix turn;
    turn.RotateAt(angle, centre);
    const QTransform& toWorld = turn.ToQTransform();
    bool invertible = false;
    const QTransform back = toWorld.inverted(&invertible);
    if (!invertible)
        return true;
    const QRectF r = ToRect(rect), shown = ToRect(FArea);
    const QRectF turned = toWorld.mapRect(r), shownTurned = back.mapRect(shown);
    for (const QRectF& q : {turned, shownTurned})
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || !std::isfinite(q.width()) || !std::isfinite(q.height()))
            return true;
    // Two rectangles apart are parted along an edge of one of them.
    return Touch(turned, shown) && Touch(r, shownTurned);
}

float PenReach(const TGPPen* pen)
{
    if (!pen)
        return 0;
    const float width = pen->GetWidth();
    if (!(width > 0) || !std::isfinite(width))
        return 0;
    const float limit = std::max(pen->GetMiterLimit(), 2.0f);
    return width / 2 * (std::isfinite(limit) ? limit : 2.0f);
}

TGPRectF PointBounds(const TGPGraphicsPath& path)
{
    TGPRectF bounds;
    path.GetBounds(bounds);
    return bounds;
}

TGPRectF GrownRect(const TGPRectF& rect, float d)
{
    return TGPRectF{rect.X - d, rect.Y - d, rect.Width + 2 * d, rect.Height + 2 * d};
}
