#include "drawing/PatternShown.h"

#include "drawing/GdiPStuff.h"
#include "drawing/PatternGridWalk.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cstdint>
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

namespace {

// The longest miter the stroker keeps, in half widths: a miter join up to the limit times the
// width, a clipped one up to the limit times half the width (the limit taken as at least 1).
double MiterKept(TLineJoin join, double miterLimit)
{
    const double limit = std::isfinite(miterLimit) ? std::max(1.0, miterLimit) : 1.0;
    return join == TLineJoin::Miter ? 2 * limit : limit;
}

} // namespace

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

double JoinReach(TLineJoin join, double miterLimit, double turn)
{
    if (join != TLineJoin::Miter && join != TLineJoin::MiterClipped)
        return 1;
    const double limit = MiterKept(join, miterLimit);
    const double half = std::cos(std::clamp(turn, 0.0, M_PI) / 2);
    if (half * limit > 1)
        return std::max(1.0, 1 / half);
    return join == TLineJoin::Miter ? std::sqrt(1 + limit * limit) : 1.0;
}

namespace {

// A figure as corners: its points without repeats, closed or open, and for each point whether the
// path turns there (a point of a polyline, or the end of a curve).
struct TCornerFigure {
    std::vector<QPointF> Points;
    std::vector<bool> Corner;
    bool Closed = false;
};

void AddPoint(TCornerFigure& figure, const QPointF& p, bool corner)
{
    if (!figure.Points.empty() && figure.Points.back() == p) {
        figure.Corner.back() = figure.Corner.back() || corner;
        return;
    }
    figure.Points.push_back(p);
    figure.Corner.push_back(corner);
}

// The figures of the path's points (control points included; with controlPointsTurn every point
// is a corner, else only the ends of lines and curves).
std::vector<TCornerFigure> CornerFigures(const TGPGraphicsPath& path, bool controlPointsTurn)
{
    using namespace PathPointType;
    std::vector<TCornerFigure> figures;
    const std::vector<TGPPointF>& points = path.Points();
    const std::vector<std::uint8_t>& types = path.Types();
    int inCurve = 0; // the place of a point in its curve: 1 and 2 control points, 3 its end
    for (std::size_t i = 0; i < points.size() && i < types.size(); ++i) {
        const std::uint8_t kind = types[i] & TypeMask;
        if (kind == Start || figures.empty())
            figures.emplace_back();
        inCurve = kind == Bezier ? inCurve % 3 + 1 : 0;
        AddPoint(figures.back(), QPointF(points[i].X, points[i].Y), controlPointsTurn || inCurve == 0 || inCurve == 3);
        if (types[i] & CloseSubpath)
            figures.back().Closed = true;
    }
    for (TCornerFigure& f : figures)
        if (f.Closed && f.Points.size() > 1 && f.Points.back() == f.Points.front()) {
            f.Corner.front() = f.Corner.front() || f.Corner.back();
            f.Points.pop_back();
            f.Corner.pop_back();
        }
    return figures;
}

// The unit vector of d; (0, 0) for none.
QPointF Unit(const QPointF& d)
{
    const double l = std::hypot(d.x(), d.y());
    return l > 0 && std::isfinite(l) ? d / l : QPointF();
}

// The farthest from the origin of the points at distance h from p in the directions of the arc
// from unit a to unit b (the shorter way, through their bisector).
double ArcFarthest(const QPointF& p, const QPointF& a, const QPointF& b, double h)
{
    double farthest =
        std::max(std::hypot(p.x() + h * a.x(), p.y() + h * a.y()), std::hypot(p.x() + h * b.x(), p.y() + h * b.y()));
    const QPointF r = Unit(p), mid = Unit(a + b);
    // Straight away from the origin lies within the arc: |p| + h.
    if (r.isNull() || (!mid.isNull() && QPointF::dotProduct(r, mid) >= QPointF::dotProduct(a, mid)))
        farthest = std::hypot(p.x(), p.y()) + h;
    return farthest;
}

} // namespace

double JoinFarthest(const QPointF& v, const QPointF& in, const QPointF& out, double h, TLineJoin join,
                    double miterLimit)
{
    const QPointF d1 = Unit(in), d2 = Unit(out);
    const double here = std::hypot(v.x(), v.y());
    if (d1.isNull() || d2.isNull())
        return here + h;
    // The ends of both edges on both sides: the inner side and any join's own corners.
    QPointF n1(-d1.y(), d1.x()), n2(-d2.y(), d2.x());
    const QPointF outward = Unit(d1 - d2); // the outer side's bisector
    if (outward.isNull())
        return here + h; // straight on
    if (QPointF::dotProduct(n1, outward) < 0)
        n1 = -n1;
    if (QPointF::dotProduct(n2, outward) < 0)
        n2 = -n2;
    double farthest = here;
    for (const QPointF& q : {v + h * n1, v - h * n1, v + h * n2, v - h * n2})
        farthest = std::max(farthest, std::hypot(q.x(), q.y()));
    if (join == TLineJoin::Round)
        return std::max(farthest, ArcFarthest(v, n1, n2, h));
    if (join == TLineJoin::Bevel)
        return farthest;
    const double turn = std::acos(std::clamp(QPointF::dotProduct(d1, d2), -1.0, 1.0));
    const double limit = MiterKept(join, miterLimit);
    const double half = std::cos(turn / 2);
    if (half * limit > 1) {
        const QPointF tip = v + outward * (h / half);
        return std::max(farthest, std::hypot(tip.x(), tip.y()));
    }
    if (join != TLineJoin::Miter)
        return farthest;
    // Cut off: both edges run on by the limit times the width.
    const double along = h * limit;
    const QPointF a = v + h * n1 + along * d1, b = v + h * n2 - along * d2;
    return std::max({farthest, std::hypot(a.x(), a.y()), std::hypot(b.x(), b.y())});
}

double CapFarthest(const QPointF& end, const QPointF& out, double h, TLineCap cap)
{
    const QPointF d = Unit(out);
    if (d.isNull())
        return std::hypot(end.x(), end.y()) + h;
    const QPointF n(-d.y(), d.x());
    double farthest = std::max(std::hypot(end.x() + h * n.x(), end.y() + h * n.y()),
                               std::hypot(end.x() - h * n.x(), end.y() - h * n.y()));
    switch (cap) {
    case TLineCap::Flat: break;
    case TLineCap::Square:
        for (const QPointF& q : {end + h * n + h * d, end - h * n + h * d})
            farthest = std::max(farthest, std::hypot(q.x(), q.y()));
        break;
    case TLineCap::Round: farthest = std::max({farthest, ArcFarthest(end, n, d, h), ArcFarthest(end, d, -n, h)}); break;
    case TLineCap::Triangle: {
        const QPointF tip = end + h * d;
        farthest = std::max(farthest, std::hypot(tip.x(), tip.y()));
        break;
    }
    }
    return farthest;
}

double StrokeReach(const TGPGraphicsPath& path, const TGPPen& pen, double flatness, bool tangents, double pixel)
{
    const double width = pen.GetWidth();
    double half = pen.GetAlignment() == TPenAlignment::Inset ? width : width / 2;
    if (!(width > 0) || !std::isfinite(width))
        half = pixel;
    half = std::max(half, 0.0);
    const bool roundDashes = pen.GetDashStyle() != TDashStyle::Solid && pen.GetDashCap() != TDashCap::Flat;
    double reach = 0;
    const auto measure = [&](const std::vector<TCornerFigure>& figures, double slack) {
        for (const TCornerFigure& f : figures) {
            const std::size_t n = f.Points.size();
            for (std::size_t i = 0; i < n; ++i) {
                const QPointF& p = f.Points[i];
                const bool first = !f.Closed && i == 0, last = !f.Closed && i + 1 == n;
                double farthest = std::hypot(p.x(), p.y()) + half;
                if (n >= 2 && (first || last)) {
                    const QPointF out = first ? p - f.Points[1] : p - f.Points[n - 2];
                    farthest = CapFarthest(p, out, half, first ? pen.GetStartCap() : pen.GetEndCap());
                } else if (n >= 2 && f.Corner[i] && !roundDashes) {
                    farthest = JoinFarthest(p, p - f.Points[(i + n - 1) % n], f.Points[(i + 1) % n] - p, half,
                                            pen.GetLineJoin(), pen.GetMiterLimit());
                }
                reach = std::max(reach, farthest + slack);
            }
        }
    };
    // As a raster device strokes it: every corner of the flattened polyline (with a step more or
    // less along each curve, as the rounding of the element's place may give).
    for (const int shift : {-1, 0, 1})
        measure(CornerFigures(DeviceFlattening(path, flatness, shift), true), std::max(flatness, 0.0));
    // As a device that keeps curves strokes it: its corners along the tangents (the control
    // points hold the curves).
    if (tangents)
        measure(CornerFigures(path, false), 0);
    return reach;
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

TGPGraphicsPath DeviceFlattening(const TGPGraphicsPath& path, double flatness, int shift)
{
    using namespace PathPointType;
    // The most steps a curve is cut into.
    constexpr int MaxSteps = 1000;
    TGPGraphicsPath flat(path.GetFillMode());
    const std::vector<TGPPointF>& points = path.Points();
    const std::vector<std::uint8_t>& types = path.Types();
    std::vector<TGPPointF> figure;
    bool closed = false;
    const auto end = [&] {
        if (figure.size() >= 2) {
            flat.StartFigure();
            flat.AddLines(figure.data(), int(figure.size()));
            if (closed)
                flat.CloseFigure();
        }
        figure.clear();
        closed = false;
    };
    for (std::size_t i = 0; i < points.size() && i < types.size(); ++i) {
        const std::uint8_t kind = types[i] & TypeMask;
        std::size_t last = i;
        if (kind == Start || figure.empty()) {
            end();
            figure.push_back(points[i]);
        } else if (kind == Bezier && i + 2 < points.size() && (types[i + 1] & TypeMask) == Bezier
                   && (types[i + 2] & TypeMask) == Bezier) {
            const QPointF p0(figure.back().X, figure.back().Y), p1(points[i].X, points[i].Y),
                p2(points[i + 1].X, points[i + 1].Y), p3(points[i + 2].X, points[i + 2].Y);
            const QPointF a = p0 - 2 * p1 + p2, b = p1 - 2 * p2 + p3;
            const double dd = std::max(std::hypot(a.x(), a.y()), std::hypot(b.x(), b.y()));
            // The count of steps; a curve at the edge of two counts (within the rounding of its
            // points, a twentieth) may take either.
            double steps = 1;
            if (flatness > 0 && std::isfinite(dd) && dd > 0)
                steps = std::ceil(std::sqrt(0.75 * dd / flatness) * (1 + 0.05 * std::clamp(shift, -1, 1)));
            const int n = int(std::clamp(steps, 1.0, double(MaxSteps)));
            for (int k = 1; k < n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                const QPointF q = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
                figure.push_back(TGPPointF{float(q.x()), float(q.y())});
            }
            figure.push_back(points[i + 2]);
            last = i + 2;
        } else {
            figure.push_back(points[i]);
        }
        if (types[last] & CloseSubpath)
            closed = true;
        i = last;
    }
    end();
    return flat;
}
