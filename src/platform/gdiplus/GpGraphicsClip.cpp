// The clip of the graphics: combining areas with it, reading it back, and what it lets through.
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpRegion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using GpInternal::ConvexCorners;
using GpInternal::ConvexPolygonHolds;
using GpInternal::FiniteRect;
using GpInternal::RectPath;
using GpInternal::TAreaSides;

namespace {

double Cross(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// Leaves out of a closed ring of corners every corner that repeats the one before it (the last
// against the first too) and every corner within `tolerance` of the straight line through its
// neighbours (a spike that goes out and back along a line included): neither adds to the area.
void DropIdleCorners(std::vector<QPointF>& ring, double tolerance)
{
    bool dropped = true;
    while (dropped && ring.size() >= 3) {
        dropped = false;
        std::vector<QPointF> kept;
        kept.reserve(ring.size());
        for (const QPointF& p : ring)
            if (kept.empty() || std::hypot(p.x() - kept.back().x(), p.y() - kept.back().y()) > tolerance)
                kept.push_back(p);
        while (kept.size() > 1
               && std::hypot(kept.back().x() - kept.front().x(), kept.back().y() - kept.front().y()) <= tolerance)
            kept.pop_back();
        dropped = kept.size() != ring.size();
        ring.swap(kept);
        for (size_t i = 0; ring.size() >= 3 && i < ring.size();) {
            const size_t m = ring.size();
            const QPointF& a = ring[(i + m - 1) % m];
            const QPointF& c = ring[(i + 1) % m];
            const double span = std::hypot(c.x() - a.x(), c.y() - a.y());
            if (span <= tolerance || std::abs(Cross(a, c, ring[i])) <= tolerance * span) {
                ring.erase(ring.begin() + std::ptrdiff_t(i));
                dropped = true;
            } else {
                ++i;
            }
        }
    }
    if (ring.size() < 3)
        ring.clear();
}

// A billionth of the largest extent of the points: what rounding may have moved them by.
double Tolerance(const std::vector<QPointF>& points)
{
    double lx = points.front().x(), hx = lx, ly = points.front().y(), hy = ly;
    for (const QPointF& p : points) {
        lx = std::min(lx, p.x());
        hx = std::max(hx, p.x());
        ly = std::min(ly, p.y());
        hy = std::max(hy, p.y());
    }
    return 1e-9 * std::max(hx - lx, hy - ly);
}

// +1 when the convex ring of corners runs so that its inside lies where Cross is positive, -1
// for the other way.
double InnerSide(const std::vector<QPointF>& ring)
{
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % ring.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area > 0 ? 1 : -1;
}

QPainterPath ClosedPolygon(const std::vector<QPointF>& ring)
{
    QPainterPath path;
    if (ring.size() < 3)
        return path;
    QPolygonF polygon(ring.begin(), ring.end());
    polygon << ring.front();
    path.addPolygon(polygon);
    return path;
}

// The overlap of two convex rings of corners: the second cut by each edge of the first in turn,
// then cleaned of idle corners; empty when they do not overlap.
std::vector<QPointF> ConvexOverlap(const std::vector<QPointF>& cutter, std::vector<QPointF> ring)
{
    const double side = InnerSide(cutter);
    const size_t n = cutter.size();
    // The ring's box: an edge whose inner side holds the whole box, by far more than rounding,
    // would keep every corner as it is, and is passed over (a small ring near a long cutter of
    // many edges meets only the few edges beside it). Later cuts stay within the box.
    double lx = 0, hx = 0, ly = 0, hy = 0;
    if (!ring.empty()) {
        lx = hx = ring.front().x();
        ly = hy = ring.front().y();
        for (const QPointF& c : ring) {
            lx = std::min(lx, c.x());
            hx = std::max(hx, c.x());
            ly = std::min(ly, c.y());
            hy = std::max(hy, c.y());
        }
    }
    const double extent = (hx - lx) + (hy - ly);
    std::vector<QPointF> inside;
    for (size_t e = 0; e < n && !ring.empty(); ++e) {
        const QPointF& p = cutter[e];
        const QPointF& q = cutter[(e + 1) % n];
        const double ex = q.x() - p.x(), ey = q.y() - p.y();
        // The box's corner deepest on the outer side of the edge's line.
        const QPointF deepest(side * ey > 0 ? hx : lx, side * ex > 0 ? ly : hy);
        const double slack = 1e-9 * (std::abs(ex) + std::abs(ey))
            * (std::abs(deepest.x() - p.x()) + std::abs(deepest.y() - p.y()) + extent);
        if (side * Cross(p, q, deepest) > slack)
            continue;
        inside.clear();
        inside.reserve(ring.size() + 1);
        for (size_t i = 0; i < ring.size(); ++i) {
            const QPointF& from = ring[(i + ring.size() - 1) % ring.size()];
            const QPointF& to = ring[i];
            const double df = side * Cross(p, q, from), dt = side * Cross(p, q, to);
            if ((df < 0) != (dt < 0))
                inside.push_back(from + (to - from) * (df / (df - dt)));
            if (dt >= 0)
                inside.push_back(to);
        }
        ring.swap(inside);
    }
    if (!ring.empty())
        DropIdleCorners(ring, Tolerance(ring));
    return ring;
}

// The axis-parallel rectangle that the four corners are exactly, if they are one.
bool AxisRectOf(const std::vector<QPointF>& c, QRectF& rect)
{
    if (c.size() != 4)
        return false;
    const bool horizontalFirst = c[0].y() == c[1].y();
    for (size_t i = 0; i < 4; ++i) {
        const QPointF& a = c[i];
        const QPointF& b = c[(i + 1) % 4];
        if ((i % 2 == 0) == horizontalFirst ? a.y() != b.y() : a.x() != b.x())
            return false;
    }
    rect = QRectF(c[0], c[2]).normalized();
    return true;
}

// The parallelogram that the four corners are, if they are one: the map that takes the unit
// square onto it.
bool SquareOnto(const std::vector<QPointF>& c, QTransform& fromSquare)
{
    if (c.size() != 4)
        return false;
    const QPointF u = c[1] - c[0], v = c[3] - c[0];
    const double area = u.x() * v.y() - u.y() * v.x();
    const double size = std::max({std::abs(u.x()), std::abs(u.y()), std::abs(v.x()), std::abs(v.y())});
    // The fourth corner where the other three put it, but for the rounding of a turned rectangle.
    const QPointF miss = c[2] - (c[1] + v);
    if (!std::isfinite(area) || std::abs(area) <= 1e-9 * size * size || std::abs(miss.x()) > 1e-9 * size
        || std::abs(miss.y()) > 1e-9 * size)
        return false;
    fromSquare = QTransform(u.x(), u.y(), v.x(), v.y(), c[0].x(), c[0].y());
    return fromSquare.isInvertible();
}

QPainterPath CutByParallelogram(const QTransform& fromSquare, const QPainterPath& other)
{
    QPainterPath result = fromSquare.map(fromSquare.inverted().map(other).intersected(RectPath(QRectF(0, 0, 1, 1))));
    result.setFillRule(other.fillRule());
    return result;
}

// The path cut by the convex ring of corners, one edge at a time: turned so that the edge runs
// along the x axis with the inside below it, cut there by a rectangle reaching beyond the path,
// and turned back.
QPainterPath CutAlongEdges(const std::vector<QPointF>& ring, QPainterPath path)
{
    const double side = InnerSide(ring);
    const Qt::FillRule rule = path.fillRule();
    for (size_t e = 0; e < ring.size() && !path.isEmpty(); ++e) {
        const QPointF p = ring[e];
        const QPointF d = ring[(e + 1) % ring.size()] - p;
        const double length = std::hypot(d.x(), d.y());
        // Edge direction onto +x, its inner side onto +y.
        const double c = d.x() / length, s = d.y() / length;
        const QTransform toEdge =
            QTransform::fromTranslate(-p.x(), -p.y()) * QTransform(c, -side * s, s, side * c, 0, 0);
        bool ok = false;
        const QTransform back = toEdge.inverted(&ok);
        if (!ok)
            return QPainterPath();
        const QPainterPath turned = toEdge.map(path);
        const QRectF bounds = turned.controlPointRect();
        if (bounds.bottom() <= 0)
            return QPainterPath();
        if (bounds.top() >= 0)
            continue;
        const QRectF keep(bounds.left() - 1, 0, bounds.width() + 2, bounds.bottom() + 1);
        path = back.map(turned.intersected(RectPath(keep)));
        path.setFillRule(rule);
    }
    return path;
}

// Paths of at least this many figures under the alternate rule are combined with a small area
// (at most SmallArea elements) figure by figure.
constexpr int ManyFigures = 256;
constexpr int SmallArea = 256;

using GpInternal::AppendFigure;
using GpInternal::TFigureRange;

// The figures of the path; empty when they are fewer than ManyFigures or a point is not finite.
std::vector<TFigureRange> ManyFiguresOf(const QPainterPath& path)
{
    if (path.elementCount() < ManyFigures)
        return {};
    std::vector<TFigureRange> figures = GpInternal::FigureRanges(path);
    if (figures.size() < size_t(ManyFigures))
        figures.clear();
    return figures;
}

// A path of many figures under the alternate rule intersected with a small area, or with
// exclude less it: the figures wholly on the kept side stay as they are, those wholly on the
// other are dropped, and only those across the area's edge go through the path operation
// (combine). The same area, as the rule adds up the figures' parities whatever they overlap, at
// a cost that grows with the figures across the edge alone: a fine pattern of a hundred thousand
// elements taken into the clip of its field. False when the paths are not of that kind.
bool CombinedFigureByFigure(const QPainterPath& many, const QPainterPath& area, bool exclude,
                            const std::function<QPainterPath(const QPainterPath&)>& combine, QPainterPath& result)
{
    if (many.fillRule() != Qt::OddEvenFill || area.isEmpty() || area.elementCount() > SmallArea)
        return false;
    const std::vector<TFigureRange> figures = ManyFiguresOf(many);
    if (figures.empty())
        return false;
    const TAreaSides sides(area);
    const TAreaSides::TSide keep = exclude ? TAreaSides::Outside : TAreaSides::Inside;
    std::vector<TAreaSides::TSide> side(figures.size());
    bool allKept = true;
    for (size_t f = 0; f < figures.size(); ++f) {
        side[f] = sides.Side(figures[f].Bounds);
        allKept = allKept && side[f] == keep;
    }
    if (allKept) {
        result = many;
        return true;
    }
    QPainterPath kept, across;
    kept.setFillRule(Qt::OddEvenFill);
    across.setFillRule(Qt::OddEvenFill);
    for (size_t f = 0; f < figures.size(); ++f) {
        if (side[f] == keep)
            AppendFigure(kept, many, figures[f]);
        else if (side[f] == TAreaSides::Across)
            AppendFigure(across, many, figures[f]);
    }
    if (!across.isEmpty())
        kept.addPath(combine(across));
    kept.setFillRule(Qt::OddEvenFill);
    result = kept;
    return true;
}

} // namespace

GpInternal::TAreaSides::TAreaSides(const QPainterPath& area) : FArea(area), FBounds(area.controlPointRect())
{
    if (ConvexCorners(area, FCorners)) {
        FSide = InnerSide(FCorners);
        // A point this near an edge counts as on its inner side: figures cut along the edge
        // before stay whole, whatever the rounding of their cut.
        const double near = 1e-9 * std::max(FBounds.width(), FBounds.height());
        for (size_t i = 0; i < FCorners.size(); ++i) {
            const QPointF d = FCorners[(i + 1) % FCorners.size()] - FCorners[i];
            FSlack.push_back(near * std::hypot(d.x(), d.y()));
        }
    } else
        FCorners.clear();
}

GpInternal::TAreaSides::TSide GpInternal::TAreaSides::Side(const QRectF& box) const
{
    if (!box.intersects(FBounds) && !FBounds.contains(box))
        return Outside;
    const QPointF corners[4] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    if (FCorners.empty()) {
        if (FArea.contains(box))
            return Inside;
        return FArea.intersects(box) ? Across : Outside;
    }
    bool inside = true;
    const size_t m = FCorners.size();
    for (size_t i = 0; i < m; ++i) {
        int beyond = 0;
        for (const QPointF& q : corners)
            beyond += !(FSide * Cross(FCorners[i], FCorners[(i + 1) % m], q) >= -FSlack[i]);
        if (beyond == 4)
            return Outside;
        inside = inside && beyond == 0;
    }
    return inside ? Inside : Across;
}

std::vector<GpInternal::TFigureRange> GpInternal::FigureRanges(const QPainterPath& path)
{
    std::vector<TFigureRange> figures;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const auto close = [&] {
        if (!figures.empty())
            figures.back().Bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    };
    for (int i = 0, n = path.elementCount(); i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return {};
        if (e.isMoveTo() || figures.empty()) {
            close();
            figures.push_back(TFigureRange{i, i, QRectF()});
            x0 = x1 = e.x;
            y0 = y1 = e.y;
        }
        figures.back().Last = i;
        x0 = std::min(x0, e.x);
        x1 = std::max(x1, e.x);
        y0 = std::min(y0, e.y);
        y1 = std::max(y1, e.y);
    }
    close();
    return figures;
}

void GpInternal::AppendFigure(QPainterPath& to, const QPainterPath& from, const TFigureRange& figure,
                              const QPointF& offset)
{
    for (int i = figure.First; i <= figure.Last; ++i) {
        const QPainterPath::Element e = from.elementAt(i);
        if (e.isMoveTo())
            to.moveTo(QPointF(e.x, e.y) + offset);
        else if (e.isLineTo())
            to.lineTo(QPointF(e.x, e.y) + offset);
        else if (e.isCurveTo() && i + 2 <= figure.Last) {
            const QPainterPath::Element c2 = from.elementAt(i + 1), end = from.elementAt(i + 2);
            to.cubicTo(QPointF(e.x, e.y) + offset, QPointF(c2.x, c2.y) + offset, QPointF(end.x, end.y) + offset);
            i += 2;
        }
    }
}

std::vector<QPointF> GpInternal::CutByConvexRing(const std::vector<QPointF>& convex, std::vector<QPointF> polygon)
{
    if (convex.size() < 3 || polygon.size() < 3)
        return {};
    return ConvexOverlap(convex, std::move(polygon));
}

bool GpInternal::ConvexCorners(const QPainterPath& path, std::vector<QPointF>& corners)
{
    corners.clear();
    const int n = path.elementCount();
    if (n < 3 || n > 64)
        return false;
    std::vector<QPointF> ring;
    ring.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()) || !std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
        ring.emplace_back(e.x, e.y);
    }
    if (!ConvexRing(ring))
        return false;
    corners.swap(ring);
    return true;
}

bool GpInternal::ConvexRing(std::vector<QPointF>& ring)
{
    if (ring.size() < 3)
        return false;
    DropIdleCorners(ring, Tolerance(ring));
    const size_t m = ring.size();
    if (m < 3)
        return false;
    // Convex: every corner turns the same way, once around in all (a star drawn in one line
    // turns the same way at every corner too, but twice around).
    double sign = 0, turned = 0;
    for (size_t i = 0; i < m; ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % m];
        const QPointF& d = ring[(i + 2) % m];
        const double c = Cross(a, b, d);
        if (!std::isfinite(c) || c == 0 || (sign != 0 && (c > 0) != (sign > 0)))
            return false;
        sign = c > 0 ? 1 : -1;
        turned += std::atan2(c, (b.x() - a.x()) * (d.x() - b.x()) + (b.y() - a.y()) * (d.y() - b.y()));
    }
    return std::abs(turned) <= 3 * std::numbers::pi;
}

bool GpInternal::ConvexCutTo(const QPainterPath& path, const QRectF& keep, QPainterPath& cut)
{
    // Polygons up to 16 times the device's size are left as they are: the painter fills them
    // fast enough, and their pixels stay exactly as they were.
    const double side = std::max(keep.width(), keep.height());
    std::vector<QPointF> corners;
    if (!keep.isValid() || path.elementCount() > 16
        || keep.adjusted(-16 * side, -16 * side, 16 * side, 16 * side).contains(path.controlPointRect())
        || !ConvexCorners(path, corners))
        return false;
    const std::vector<QPointF> box{keep.topLeft(), keep.topRight(), keep.bottomRight(), keep.bottomLeft()};
    cut = ClosedPolygon(ConvexOverlap(box, corners));
    cut.setFillRule(path.fillRule());
    return true;
}

bool GpInternal::ConvexPolygonHolds(const QPainterPath& polygon, const QPainterPath& area, double slack)
{
    std::vector<QPointF> corners;
    if (area.isEmpty() || polygon.elementCount() > 16 || !ConvexCorners(polygon, corners))
        return false;
    const double side = InnerSide(corners);
    const size_t m = corners.size();
    // Cross products of a point slack outside an edge: slack times the edge's length.
    std::vector<double> least(m, 0.0);
    if (slack > 0)
        for (size_t i = 0; i < m; ++i) {
            const QPointF d = corners[(i + 1) % m] - corners[i];
            least[i] = -slack * std::hypot(d.x(), d.y());
        }
    const auto holds = [&](const QPointF& q) {
        for (size_t i = 0; i < m; ++i)
            if (!(side * Cross(corners[i], corners[(i + 1) % m], q) >= least[i]))
                return false;
        return true;
    };
    // A polygon that holds the corners of the area's bounds holds the area (a path of many
    // figures is not gone through point by point).
    if (area.elementCount() > 16) {
        const QRectF bounds = area.controlPointRect();
        if (holds(bounds.topLeft()) && holds(bounds.topRight()) && holds(bounds.bottomRight())
            && holds(bounds.bottomLeft()))
            return true;
    }
    for (int k = 0; k < area.elementCount(); ++k) {
        const QPainterPath::Element e = area.elementAt(k);
        if (!holds(QPointF(e.x, e.y)))
            return false;
    }
    return true;
}

bool GpInternal::IsAxisRect(const QPainterPath& path, QRectF& rect)
{
    QPointF p[5];
    if (path.elementCount() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()) || !std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
        p[i] = QPointF(e.x, e.y);
    }
    if (p[4] != p[0])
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
    std::vector<QPointF> corners;
    QTransform fromSquare;
    if (!ConvexCorners(path, corners) || !SquareOnto(corners, fromSquare))
        return false;
    toSquare = fromSquare.inverted();
    return true;
}

bool GpInternal::IntersectedWithParallelogram(const QPainterPath& a, const QPainterPath& b, QPainterPath& result)
{
    std::vector<QPointF> corners;
    QTransform fromSquare;
    if (ConvexCorners(a, corners) && SquareOnto(corners, fromSquare))
        result = CutByParallelogram(fromSquare, b);
    else if (ConvexCorners(b, corners) && SquareOnto(corners, fromSquare))
        result = CutByParallelogram(fromSquare, a);
    else
        return false;
    return true;
}

namespace {

QPainterPath IntersectedWhole(const QPainterPath& a, const QPainterPath& b);

} // namespace

QPainterPath GpInternal::IntersectedAreas(const QPainterPath& a, const QPainterPath& b)
{
    if (a.isEmpty() || b.isEmpty())
        return QPainterPath();
    // A path of many figures inside a convex polygon stays as it is.
    if (a.elementCount() >= ManyFigures && ConvexPolygonHolds(b, a))
        return a;
    if (b.elementCount() >= ManyFigures && ConvexPolygonHolds(a, b))
        return b;
    QPainterPath result;
    const auto cut = [](const QPainterPath& area) {
        return [&area](const QPainterPath& across) { return IntersectedWhole(across, area); };
    };
    if (CombinedFigureByFigure(a, b, false, cut(b), result) || CombinedFigureByFigure(b, a, false, cut(a), result))
        return result;
    return IntersectedWhole(a, b);
}

namespace {

QPainterPath IntersectedWhole(const QPainterPath& a, const QPainterPath& b)
{
    std::vector<QPointF> ca, cb;
    const bool convexA = ConvexCorners(a, ca);
    const bool convexB = ConvexCorners(b, cb);
    QRectF ra, rb;
    if (convexA && convexB) {
        // Rectangles stay exact.
        if (AxisRectOf(ca, ra) && AxisRectOf(cb, rb)) {
            const QRectF overlap = ra.intersected(rb);
            return overlap.isEmpty() ? QPainterPath() : RectPath(overlap);
        }
        return ClosedPolygon(ConvexOverlap(ca, cb));
    }
    if (!convexA && !convexB)
        return a.intersected(b);
    const std::vector<QPointF>& ring = convexA ? ca : cb;
    const QPainterPath& other = convexA ? b : a;
    if (AxisRectOf(ring, ra)) {
        QPainterPath result = other.intersected(RectPath(ra));
        result.setFillRule(other.fillRule());
        return result;
    }
    QTransform fromSquare;
    if (SquareOnto(ring, fromSquare))
        return CutByParallelogram(fromSquare, other);
    return CutAlongEdges(ring, other);
}

} // namespace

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

QRectF TGPGraphics::DeviceBoundsNear() const
{
    // Eight pixels round the surface: no smooth edge of a cut there reaches a pixel that shows.
    constexpr double Margin = 8;
    if (!FPainter || !FPainter->device())
        return QRectF();
    const QPaintDevice* d = FPainter->device();
    bool ok = false;
    const QTransform inv = FBaseTransform.inverted(&ok);
    const QRectF near(-Margin, -Margin, d->width() + 2 * Margin, d->height() + 2 * Margin);
    return ok ? inv.mapRect(near) : QRectF();
}

TStatus TGPGraphics::CombineClip(const QPainterPath& deviceArea, bool infinite, TCombineMode mode)
{
    if (FLayer)
        EndClipLayer();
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
            c.Area = GpInternal::IntersectedAreas(mine, theirs);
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
        } else if (!CombinedFigureByFigure(
                       mine, theirs, true, [&theirs](const QPainterPath& across) { return across.subtracted(theirs); },
                       c.Area))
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
    // A convex clip far larger than the device (a huge field turned) is kept as what the device
    // shows of it: the painter takes it at the cost of its size in pixels.
    QPainterPath near;
    if (!c.Infinite && GpInternal::ConvexCutTo(c.Area, DeviceBoundsNear(), near))
        c.Area = near;
    c.Figures = 0;
    for (int i = 0, n = c.Infinite ? 0 : c.Area.elementCount(); i < n; ++i)
        c.Figures += i == 0 || c.Area.elementAt(i).isMoveTo();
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
    // A path of many figures under the alternate rule intersected with a small clip: each figure
    // is sorted as it is mapped to the device, those beyond the clip are left out and only those
    // across its edge are cut (see CombinedFigureByFigure).
    const QPainterPath& clip = FState.Clip.Area;
    if (mode == TCombineMode::Intersect && !FState.Clip.Infinite && path->GetFillMode() == TFillMode::Alternate
        && !clip.isEmpty() && clip.elementCount() <= SmallArea
        && TGPGraphicsPathIterator(path).GetSubpathCount() >= ManyFigures) {
        const TAreaSides sides(clip);
        QPainterPath kept, across;
        kept.reserve(path->GetPointCount() + path->GetPointCount() / 4);
        path->ToQPainterPaths(WorldToDevice(),
                              [&](const QRectF& bounds) {
                                  switch (sides.Side(bounds)) {
                                  case TAreaSides::Inside: return 0;
                                  case TAreaSides::Across: return 1;
                                  default: return -1;
                                  }
                              },
                              {&kept, &across});
        if (!across.isEmpty())
            kept.addPath(IntersectedWhole(across, clip));
        kept.setFillRule(Qt::OddEvenFill);
        return CombineClip(kept, false, TCombineMode::Replace);
    }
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
    if (FLayer)
        EndClipLayer();
    FState.Clip = TClip();
    FClipApplied = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphics::TranslateClip(float dx, float dy)
{
    if (FLayer)
        EndClipLayer();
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
        visible = GpInternal::IntersectedAreas(visible, FState.Clip.Area);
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
    QPainterPath visible =
        GpInternal::IntersectedAreas(RectPath(DeviceBounds()), WorldToDevice().map(RectPath(ToQRectF(rect))));
    if (!FState.Clip.Infinite)
        visible = GpInternal::IntersectedAreas(visible, FState.Clip.Area);
    return !GpInternal::ScanConvert(visible).empty();
}
