// Flattening, stroking and contour ordering for the drawing layer.
#include "platform/gdiplus/GpInternal.h"

#include <QImage>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cmath>
#include <iterator>
#include <limits>

namespace GpInternal {

namespace {

using namespace PathPointType;

// Upper bounds that keep hostile geometry from eating time or memory.
constexpr int MaxBezierSteps = 1000;

double Length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

void RemoveDuplicates(std::vector<QPointF>& pts)
{
    pts.erase(std::unique(pts.begin(), pts.end(),
                          [](const QPointF& a, const QPointF& b) {
                              return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
                          }),
              pts.end());
}

bool Finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double PathSignedArea2(const QPainterPath& path)
{
    double sum = 0;
    QPointF start, prev;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            sum += prev.x() * start.y() - start.x() * prev.y();
            start = prev = p;
            continue;
        }
        sum += prev.x() * p.y() - p.x() * prev.y();
        prev = p;
    }
    sum += prev.x() * start.y() - start.x() * prev.y();
    return sum;
}

QRectF BoundsOf(const std::vector<QPointF>& pts)
{
    double x0 = pts[0].x(), x1 = x0, y0 = pts[0].y(), y1 = y0;
    for (const QPointF& p : pts) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Appends a piece so that it adds positively under the winding rule.
void AddPositive(QPainterPath& to, const QPainterPath& piece)
{
    if (piece.isEmpty())
        return;
    if (PathSignedArea2(piece) < 0)
        to.addPath(piece.toReversed());
    else
        to.addPath(piece);
}

QPainterPath CapShape(const QPointF& end, const QPointF& dir, double half, TLineCap cap)
{
    QPainterPath p;
    const QPointF n(-dir.y(), dir.x());
    switch (cap) {
    case TLineCap::Square:
        p.moveTo(end + n * half);
        p.lineTo(end + n * half + dir * half);
        p.lineTo(end - n * half + dir * half);
        p.lineTo(end - n * half);
        p.closeSubpath();
        break;
    case TLineCap::Round: {
        // The half disc beyond the end line.
        const double a = std::atan2(n.y(), n.x()) * 180 / M_PI;
        p.moveTo(end + n * half);
        p.arcTo(QRectF(end.x() - half, end.y() - half, 2 * half, 2 * half), -a, 180);
        p.closeSubpath();
        break;
    }
    case TLineCap::Triangle:
        p.moveTo(end + n * half);
        p.lineTo(end + dir * half);
        p.lineTo(end - n * half);
        p.closeSubpath();
        break;
    case TLineCap::Flat: break;
    }
    return p;
}

TLineCap FromDashCap(TDashCap cap)
{
    switch (cap) {
    case TDashCap::Round: return TLineCap::Round;
    case TDashCap::Triangle: return TLineCap::Triangle;
    case TDashCap::Flat: break;
    }
    return TLineCap::Flat;
}

struct TPiece {
    TPolyline Line;
    TLineCap Start = TLineCap::Flat;
    TLineCap End = TLineCap::Flat;
};

// Appends the stroke of one polyline with the given width (caps included) to out, oriented
// positively.
void StrokePiece(const TPiece& piece, double width, const TStrokeStyle& style, QPainterPath& out)
{
    std::vector<QPointF> pts = piece.Line.Points;
    RemoveDuplicates(pts);
    bool closed = piece.Line.Closed;
    if (closed && pts.size() > 1 && Length(pts.front() - pts.back()) < 1e-9)
        pts.pop_back();
    if (pts.size() < 2 || !(width > 0))
        return;
    if (pts.size() == 2) {
        // A straight piece is a rectangle; no stroker needed. Its corners in an order that runs
        // clockwise on screen.
        QPointF d = pts[1] - pts[0];
        d /= Length(d);
        const QPointF n = QPointF(-d.y(), d.x()) * (width / 2);
        out.moveTo(pts[0] + n);
        out.lineTo(pts[0] - n);
        out.lineTo(pts[1] - n);
        out.lineTo(pts[1] + n);
        out.closeSubpath();
        AddPositive(out, CapShape(pts[0], -d, width / 2, piece.Start));
        AddPositive(out, CapShape(pts[1], d, width / 2, piece.End));
        return;
    }
    QPainterPath line;
    line.moveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i)
        line.lineTo(pts[i]);
    if (closed)
        line.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    switch (style.Join) {
    case TLineJoin::Bevel: stroker.setJoinStyle(Qt::BevelJoin); break;
    case TLineJoin::Round: stroker.setJoinStyle(Qt::RoundJoin); break;
    case TLineJoin::Miter: stroker.setJoinStyle(Qt::MiterJoin); break;
    case TLineJoin::MiterClipped: stroker.setJoinStyle(Qt::SvgMiterJoin); break;
    }
    stroker.setMiterLimit(std::max(1.0, style.MiterLimit));
    stroker.setCurveThreshold(std::max(0.01, width / 50));
    AddPositive(out, stroker.createStroke(line));
    if (!closed) {
        const double half = width / 2;
        QPointF d0 = pts[0] - pts[1];
        QPointF d1 = pts.back() - pts[pts.size() - 2];
        d0 /= Length(d0);
        d1 /= Length(d1);
        AddPositive(out, CapShape(pts[0], d0, half, piece.Start));
        AddPositive(out, CapShape(pts.back(), d1, half, piece.End));
    }
}

// Splits a figure into its dashes; the figure's own ends keep the start and end caps.
std::vector<TPiece> DashFigure(const TPolyline& fig, const TStrokeStyle& style)
{
    std::vector<TPiece> pieces;
    const TLineCap dashCap = FromDashCap(style.DashCap);
    std::vector<QPointF> pts = fig.Points;
    RemoveDuplicates(pts);
    // A closed figure runs back to its start, a straight one of two points too (there and back).
    if (fig.Closed && pts.size() >= 2) {
        if (Length(pts.front() - pts.back()) > 1e-9)
            pts.push_back(pts.front());
    }
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += Length(pts[i] - pts[i - 1]);
    double period = 0;
    for (double d : style.Dashes)
        period += d;
    const bool solid =
        style.Dashes.size() < 2 || !(period > 1e-9) || total / period * style.Dashes.size() > MaxDashPieces;
    if (solid || pts.size() < 2) {
        TPiece p;
        p.Line.Points = pts;
        p.Line.Closed = fig.Closed;
        if (fig.Closed && !p.Line.Points.empty())
            p.Line.Points.pop_back();
        p.Start = style.StartCap;
        p.End = style.EndCap;
        pieces.push_back(std::move(p));
        return pieces;
    }
    // Position in the pattern at the figure's start.
    double phase = std::fmod(style.DashOffset, period);
    if (phase < 0)
        phase += period;
    size_t index = 0;
    while (phase >= style.Dashes[index]) {
        phase -= style.Dashes[index];
        index = (index + 1) % style.Dashes.size();
    }
    double remain = style.Dashes[index] - phase;
    bool on = index % 2 == 0;
    TPiece current;
    bool firstStartsAtZero = on;
    if (on) {
        current.Line.Points.push_back(pts[0]);
        current.Start = fig.Closed ? dashCap : style.StartCap;
    }
    double walked = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        QPointF a = pts[i - 1];
        const QPointF b = pts[i];
        double segLen = Length(b - a);
        while (segLen > remain) {
            const QPointF cut = a + (b - a) * (remain / segLen);
            walked += remain;
            segLen -= remain;
            a = cut;
            if (on) {
                current.Line.Points.push_back(cut);
                current.End = dashCap;
                pieces.push_back(std::move(current));
                current = TPiece();
            } else {
                current.Line.Points.push_back(cut);
                current.Start = dashCap;
            }
            on = !on;
            index = (index + 1) % style.Dashes.size();
            remain = style.Dashes[index];
        }
        remain -= segLen;
        walked += segLen;
        if (on)
            current.Line.Points.push_back(b);
    }
    if (on && current.Line.Points.size() > 1) {
        current.End = fig.Closed ? dashCap : style.EndCap;
        // On a closed figure a dash that runs over the start joins the first dash.
        if (fig.Closed && firstStartsAtZero && !pieces.empty()) {
            TPiece& first = pieces.front();
            std::vector<QPointF> joined = current.Line.Points;
            joined.insert(joined.end(), first.Line.Points.begin() + 1, first.Line.Points.end());
            first.Line.Points = std::move(joined);
            first.Start = dashCap;
        } else
            pieces.push_back(std::move(current));
    } else if (on && fig.Closed && firstStartsAtZero && !pieces.empty())
        pieces.front().Start = dashCap;
    (void)walked;
    return pieces;
}

// The region within half the width of every dash of the figure.
QPainterPath DashedStroke(const std::vector<TPiece>& pieces, double width, const TStrokeStyle& style)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const TPiece& p : pieces)
        StrokePiece(p, width, style, out);
    return out;
}

// One side of an open polyline, reaching the given distance: quads along the segments and
// wedges at the bends.
QPainterPath SideRegion(const std::vector<QPointF>& pts, double reach, bool right)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    const double s = right ? 1 : -1;
    QPointF prevN;
    for (size_t i = 1; i < pts.size(); ++i) {
        QPointF d = pts[i] - pts[i - 1];
        const double len = Length(d);
        if (len < 1e-12)
            continue;
        d /= len;
        const QPointF n = QPointF(-d.y(), d.x()) * (s * reach);
        QPainterPath q;
        q.moveTo(pts[i - 1]);
        q.lineTo(pts[i]);
        q.lineTo(pts[i] + n);
        q.lineTo(pts[i - 1] + n);
        q.closeSubpath();
        AddPositive(out, q);
        if (i > 1 && !prevN.isNull()) {
            QPainterPath w;
            w.moveTo(pts[i - 1]);
            w.lineTo(pts[i - 1] + prevN);
            w.lineTo(pts[i - 1] + n);
            w.closeSubpath();
            AddPositive(out, w);
        }
        prevN = n;
    }
    return out;
}

} // namespace

namespace {

// Clipper works in integers: a fixed scale that keeps 1/65536 of a unit, for coordinates within
// about ±10^13.
constexpr double ClipperScale = 65536;
constexpr double ClipperLimit = 1.0e13;

// The path's figures (curves flattened) as Clipper polygons; false when a point lies outside
// Clipper's range.
bool ToClipperPaths(const QPainterPath& path, ClipperLib::Paths& paths)
{
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    paths.reserve(size_t(polygons.size()));
    for (const QPolygonF& polygon : polygons) {
        ClipperLib::Path p;
        p.reserve(size_t(polygon.size()));
        for (const QPointF& q : polygon) {
            if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || std::abs(q.x()) > ClipperLimit
                || std::abs(q.y()) > ClipperLimit)
                return false;
            p.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(q.x() * ClipperScale)),
                                             ClipperLib::cInt(std::llround(q.y() * ClipperScale))));
        }
        if (p.size() >= 3)
            paths.push_back(std::move(p));
    }
    return true;
}

ClipperLib::PolyFillType ClipperFill(const QPainterPath& path)
{
    return path.fillRule() == Qt::WindingFill ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

QPainterPath FromClipperPaths(const ClipperLib::Paths& solution)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    for (const ClipperLib::Path& p : solution) {
        if (p.size() < 3)
            continue;
        out.moveTo(double(p[0].X) / ClipperScale, double(p[0].Y) / ClipperScale);
        for (size_t i = 1; i < p.size(); ++i)
            out.lineTo(double(p[i].X) / ClipperScale, double(p[i].Y) / ClipperScale);
        out.closeSubpath();
    }
    return out;
}

} // namespace

QPainterPath UnitedArea(const QPainterPath& path)
{
    ClipperLib::Paths subject;
    if (!ToClipperPaths(path, subject))
        return path.simplified(); // outside Clipper's range: Qt's own way
    ClipperLib::Paths solution;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperFill(path), ClipperFill(path));
    return FromClipperPaths(solution);
}

QPainterPath IntersectedArea(const QPainterPath& a, const QPainterPath& b)
{
    ClipperLib::Paths subject, clip;
    if (!ToClipperPaths(a, subject) || !ToClipperPaths(b, clip))
        return a.intersected(b); // outside Clipper's range: Qt's own way
    ClipperLib::Paths solution;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperFill(a), ClipperFill(b));
    return FromClipperPaths(solution);
}

namespace {

QPainterPath Simplified(const QPainterPath& p)
{
    return UnitedArea(p);
}

} // namespace

void FlattenBezier(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double tolerance,
                   std::vector<QPointF>& out)
{
    const double dd = std::max(Length(p0 - 2 * p1 + p2), Length(p1 - 2 * p2 + p3));
    int n = 1;
    if (tolerance > 0 && std::isfinite(dd) && dd > 0)
        n = ClampToInt(std::ceil(std::sqrt(0.75 * dd / tolerance)), 1, MaxBezierSteps);
    n = std::clamp(n, 1, MaxBezierSteps);
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    out.push_back(p3);
}

std::vector<TPolyline> FlattenFigures(const std::vector<TGPPointF>& points, const std::vector<std::uint8_t>& types,
                                      int begin, int end, const QTransform& transform, double tolerance)
{
    std::vector<TPolyline> figures;
    for (int i = begin; i <= end; ++i) {
        const std::uint8_t kind = types[size_t(i)] & TypeMask;
        const QPointF p = transform.map(ToQPointF(points[size_t(i)]));
        int last = i;
        if (i == begin || kind == Start || figures.empty()) {
            figures.emplace_back();
            figures.back().Points.push_back(p);
        } else if (kind == Bezier && i + 2 <= end && (types[size_t(i + 1)] & TypeMask) == Bezier
                   && (types[size_t(i + 2)] & TypeMask) == Bezier) {
            const QPointF p0 = figures.back().Points.back();
            FlattenBezier(p0, p, transform.map(ToQPointF(points[size_t(i + 1)])),
                          transform.map(ToQPointF(points[size_t(i + 2)])), tolerance, figures.back().Points);
            last = i + 2;
        } else
            figures.back().Points.push_back(p);
        if (types[size_t(last)] & CloseSubpath)
            figures.back().Closed = true;
        i = last;
    }
    return figures;
}

std::vector<TPolyline> FlattenQPainterPath(const QPainterPath& path, double tolerance)
{
    std::vector<TPolyline> lines;
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo() || lines.empty()) {
            lines.emplace_back();
            lines.back().Points.push_back(p);
        } else if (e.isCurveTo() && i + 2 < n) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), c3 = path.elementAt(i + 2);
            // A copy: the start point lives in the vector the curve's points are added to.
            const QPointF p0 = lines.back().Points.back();
            FlattenBezier(p0, p, QPointF(c2.x, c2.y), QPointF(c3.x, c3.y), tolerance, lines.back().Points);
            i += 2;
        } else
            lines.back().Points.push_back(p);
    }
    for (TPolyline& l : lines) {
        RemoveDuplicates(l.Points);
        if (l.Points.size() > 2 && Length(l.Points.front() - l.Points.back()) < 1e-9) {
            l.Points.pop_back();
            l.Closed = true;
        }
    }
    return lines;
}

QPainterPath PolylinesToPath(const std::vector<TPolyline>& lines, Qt::FillRule rule)
{
    QPainterPath p;
    p.setFillRule(rule);
    for (const TPolyline& l : lines) {
        if (l.Points.empty())
            continue;
        p.moveTo(l.Points[0]);
        for (size_t i = 1; i < l.Points.size(); ++i)
            p.lineTo(l.Points[i]);
        if (l.Closed)
            p.closeSubpath();
    }
    return p;
}

double SignedArea2(const std::vector<QPointF>& points)
{
    double sum = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % n];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

QPainterPath StrokeArea(const std::vector<TPolyline>& figures, const TStrokeStyle& style)
{
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (const QPainterPath& piece : StrokePieces(figures, style, std::numeric_limits<size_t>::max()))
        result.addPath(piece);
    return result;
}

namespace {

std::atomic<std::int64_t> BandWork{0};

// The elements of the path, counted as handed to a path operation of the bands.
const QPainterPath& Counted(const QPainterPath& path)
{
    BandWork += path.elementCount();
    return path;
}

// Whether the closed ranges [a0, a1] and [b0, b1] share a point.
bool Overlap(double a0, double a1, double b0, double b1)
{
    return a0 <= b1 && b0 <= a1;
}

// The pieces that come within reach of the shown rectangle (its edges included); every piece
// when nothing is said of what shows.
std::vector<TPiece> PiecesNear(const std::vector<TPiece>& pieces, const QRectF* shown, double reach)
{
    if (!shown || !std::isfinite(reach))
        return pieces;
    const QRectF near = shown->normalized().adjusted(-reach, -reach, reach, reach);
    if (!std::isfinite(near.left()) || !std::isfinite(near.right()) || !std::isfinite(near.top())
        || !std::isfinite(near.bottom()))
        return pieces;
    std::vector<TPiece> kept;
    for (const TPiece& p : pieces) {
        if (p.Line.Points.empty())
            continue;
        const QRectF b = BoundsOf(p.Line.Points);
        if (Overlap(b.left(), b.right(), near.left(), near.right())
            && Overlap(b.top(), b.bottom(), near.top(), near.bottom()))
            kept.push_back(p);
    }
    return kept;
}

// The stroke of a figure with an inset pen or compound bands: one piece, oriented for the
// winding rule. Each band is the region within an outer distance of the dashes less the region
// within an inner one, on one side of the figure: path operations whose cost grows faster than
// the dashes they are given. Given what shows (shown, in the figure's coordinates), the dashes
// that cannot reach it are left out: the bands where it shows are the same, and the work is
// bounded by what is seen of a figure, not by its length. Straight dashes that the rest of the
// figure does not come near (most dashes along the sides of a rectangle) get their bands as
// quads, without path operations.
// How far the stroke of a dash of the figure reaches from it at most: the whole width (an inset
// pen's far edge) times the miters of the figure's bends or the corners of its caps.
double FarthestReach(const TPolyline& fig, const TStrokeStyle& style)
{
    const bool miters = style.Join == TLineJoin::Miter || style.Join == TLineJoin::MiterClipped;
    return style.Width
        * std::max(double(M_SQRT2),
                   StrokeReachFactor(PolylinesToPath({fig}, Qt::WindingFill), miters, false, style.MiterLimit));
}

// The part of the line a to b within the rectangle, as the parameters along it; false when none.
bool SegmentWithin(const QPointF& a, const QPointF& b, const QRectF& rect, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double from[2] = {a.x(), a.y()};
    const double lo[2] = {rect.left(), rect.top()}, hi[2] = {rect.right(), rect.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return false;
            continue;
        }
        double enter = (lo[axis] - from[axis]) / d[axis], leave = (hi[axis] - from[axis]) / d[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 < t1;
}

// The parts of a piece within the rectangle, as open pieces with flat ends where they are cut:
// the rectangle lies so far round what shows that neither a cut end nor a join left out beyond
// it reaches that. A piece whose points all lie inside stays whole.
std::vector<TPiece> PartsWithin(const TPiece& piece, const QRectF& rect)
{
    const std::vector<QPointF>& pts = piece.Line.Points;
    const size_t n = pts.size();
    const bool closed = piece.Line.Closed && n > 2;
    const auto outside = [&](const QPointF& p) { return !rect.contains(p); };
    const auto first = std::find_if(pts.begin(), pts.end(), outside);
    if (n < 2 || first == pts.end())
        return {piece};
    // A closed piece is walked from a point outside, so that no part runs across its start.
    const size_t start = closed ? size_t(first - pts.begin()) : 0;
    const size_t segments = closed ? n : n - 1;
    std::vector<TPiece> parts;
    TPiece part;
    bool open = false;
    for (size_t k = 0; k < segments; ++k) {
        const QPointF a = pts[(start + k) % n], b = pts[(start + k + 1) % n];
        double t0 = 0, t1 = 1;
        if (!SegmentWithin(a, b, rect, t0, t1)) {
            if (open)
                parts.push_back(std::move(part));
            open = false;
            continue;
        }
        if (!open || t0 > 0) {
            if (open)
                parts.push_back(std::move(part));
            part = TPiece();
            part.Line.Points = {t0 > 0 ? a + (b - a) * t0 : a};
            part.Start = !closed && k == 0 && t0 == 0 ? piece.Start : TLineCap::Flat;
            open = true;
        }
        part.Line.Points.push_back(t1 < 1 ? a + (b - a) * t1 : b);
        part.End = !closed && k + 1 == segments && t1 == 1 ? piece.End : TLineCap::Flat;
        if (t1 < 1) {
            parts.push_back(std::move(part));
            open = false;
        }
    }
    if (open)
        parts.push_back(std::move(part));
    return parts;
}

QPainterPath BandedPiece(const TPolyline& fig, const std::vector<TPiece>& allPieces, const TStrokeStyle& style,
                         const QRectF* shown)
{
    const double w = style.Width;
    const double farthest = FarthestReach(fig, style);
    const std::vector<TPiece> near = PiecesNear(allPieces, shown, farthest * (1 + 1e-6) + 1e-9);
    if (near.empty())
        return QPainterPath();
    const bool closed = fig.Closed && fig.Points.size() > 2;
    const bool inset = closed && style.Alignment == TPenAlignment::Inset;
    std::vector<float> compound = style.Compound;
    if (compound.size() < 2 || compound.size() % 2 != 0)
        compound.clear();
    // Signed offsets across the pen, positive on the right of the direction of travel.
    std::vector<QPointF> pts = fig.Points;
    RemoveDuplicates(pts);
    const double orient = closed ? SignedArea2(pts) : 0;
    const bool insideRight = orient >= 0; // clockwise figures have their inside on the right
    double lo = -w / 2;                   // offset of compound fraction 0
    if (inset)
        lo = insideRight ? 0 : -w;
    if (compound.empty())
        compound = {0.f, 1.f};
    double reach = 0;
    for (size_t i = 0; i < compound.size(); ++i)
        reach = std::max(reach, std::abs(lo + compound[i] * w));
    std::vector<std::pair<double, double>> bands;
    for (size_t i = 0; i + 1 < compound.size(); i += 2) {
        const double a = lo + std::clamp(double(compound[i]), 0.0, 1.0) * w;
        const double b = lo + std::clamp(double(compound[i + 1]), 0.0, 1.0) * w;
        if (b > a)
            bands.emplace_back(a, b);
    }
    // The quads of the dashes that stand apart: no other dash's stroke (farthest) nor the side
    // regions of an open figure's other segments (reach + w) come within the width of them.
    QPainterPath quads;
    quads.setFillRule(Qt::WindingFill);
    std::vector<TStraightDash> straight(near.size());
    for (size_t i = 0; i < near.size(); ++i) {
        const TPiece& p = near[i];
        if (p.Line.Points.size() == 2 && !p.Line.Closed && p.Start == TLineCap::Flat && p.End == TLineCap::Flat)
            straight[i] = {p.Line.Points[0], p.Line.Points[1], true};
    }
    const double clearance = (w + std::max(farthest, reach + w)) * (1 + 1e-6) + 1e-9;
    const std::vector<bool> direct = AppendIsolatedBands(pts, closed, insideRight, straight, bands, clearance, quads);
    std::vector<TPiece> pieces;
    for (size_t i = 0; i < near.size(); ++i)
        if (!direct[i])
            pieces.push_back(near[i]);
    if (pieces.empty())
        return quads;
    // Sides of the figure, made when a band needs them (the outside of a closed figure costs a
    // subtraction of paths, which an inset pen does not need).
    std::optional<QPainterPath> sides[2]; // left, right
    auto side = [&](bool rightSide) -> const QPainterPath& {
        std::optional<QPainterPath>& made = sides[rightSide ? 1 : 0];
        if (made)
            return *made;
        if (!closed) {
            made = SideRegion(pts, reach + w, rightSide);
            return *made;
        }
        TPolyline inner;
        inner.Points = pts;
        inner.Closed = true;
        QPainterPath in = PolylinesToPath({inner}, Qt::WindingFill);
        if (rightSide == insideRight) {
            made = std::move(in);
            return *made;
        }
        QPainterPath box;
        box.addRect(in.boundingRect().adjusted(-reach - w - 1, -reach - w - 1, reach + w + 1, reach + w + 1));
        made = Counted(box).subtracted(Counted(in));
        return *made;
    };
    auto within = [&](double d) { return DashedStroke(pieces, 2 * d, style); };
    QPainterPath area;
    for (const auto& [a, b] : bands) {
        QPainterPath band;
        if (a >= 0) {
            band = within(b);
            if (a > 0)
                band = Counted(band).subtracted(Counted(within(a)));
            band = IntersectedArea(Counted(band), Counted(side(true)));
        } else if (b <= 0) {
            band = within(-a);
            if (b < 0)
                band = Counted(band).subtracted(Counted(within(-b)));
            band = IntersectedArea(Counted(band), Counted(side(false)));
        } else
            band = Counted(IntersectedArea(Counted(within(-a)), Counted(side(false))))
                       .united(Counted(IntersectedArea(Counted(within(b)), Counted(side(true)))));
        area = area.isEmpty() ? band : Counted(area).united(Counted(band));
    }
    QPainterPath piece = WindingConsistent(Counted(area), w / 100);
    piece.addPath(quads);
    return piece;
}

} // namespace

std::int64_t BandedStrokeElements()
{
    return BandWork;
}

bool StrokeHasBands(const TStrokeStyle& style)
{
    return style.Alignment == TPenAlignment::Inset || (style.Compound.size() >= 2 && style.Compound.size() % 2 == 0);
}

namespace {

bool HasBands(const TPolyline& fig, const TStrokeStyle& style)
{
    const bool inset = fig.Closed && fig.Points.size() > 2 && style.Alignment == TPenAlignment::Inset;
    return inset || (style.Compound.size() >= 2 && style.Compound.size() % 2 == 0);
}

// The four corners of a straight piece with flat ends, mapped, as StrokePiece makes its
// rectangle: false for any other piece, and for one whose corners would lose a point to the
// path's merging of equal neighbours (before or after the mapping).
bool StraightQuad(const TPiece& piece, double width, const QTransform& map, QPointF (&corners)[4])
{
    const std::vector<QPointF>& pts = piece.Line.Points;
    if (piece.Line.Closed || pts.size() != 2 || piece.Start != TLineCap::Flat || piece.End != TLineCap::Flat
        || !(width > 0))
        return false;
    if (std::abs(pts[0].x() - pts[1].x()) < 1e-9 && std::abs(pts[0].y() - pts[1].y()) < 1e-9)
        return false;
    QPointF d = pts[1] - pts[0];
    d /= Length(d);
    const QPointF n = QPointF(-d.y(), d.x()) * (width / 2);
    const QPointF world[4] = {pts[0] + n, pts[0] - n, pts[1] - n, pts[1] + n};
    // A path takes no point beyond this size.
    const auto usable = [](const QPointF& p) {
        return Finite(p) && std::abs(p.x()) < 1e128 && std::abs(p.y()) < 1e128;
    };
    for (int i = 0; i < 4; ++i) {
        if (!usable(world[i]) || world[i] == world[(i + 1) % 4])
            return false;
        corners[i] = map.map(world[i]);
    }
    for (int i = 0; i < 4; ++i)
        if (!usable(corners[i]) || corners[i] == corners[(i + 1) % 4])
            return false;
    return true;
}

} // namespace

void AppendQuad(QPainterPath& path, const QPointF (&corners)[4])
{
    path.moveTo(corners[0]);
    path.lineTo(corners[1]);
    path.lineTo(corners[2]);
    path.lineTo(corners[3]);
    path.lineTo(corners[0]);
    path.closeSubpath();
}

std::vector<QPainterPath> StrokePieces(const std::vector<TPolyline>& figures, const TStrokeStyle& style,
                                       size_t piecesPerPath)
{
    std::vector<QPainterPath> result;
    const double w = style.Width;
    if (!(w > 0) || !std::isfinite(w))
        return result;
    size_t inLast = 0; // pieces in the last path of result
    auto target = [&]() -> QPainterPath& {
        if (result.empty() || inLast >= piecesPerPath) {
            result.emplace_back();
            result.back().setFillRule(Qt::WindingFill);
            inLast = 0;
        }
        ++inLast;
        return result.back();
    };
    for (const TPolyline& fig : figures) {
        if (!std::all_of(fig.Points.begin(), fig.Points.end(), Finite))
            continue;
        const std::vector<TPiece> pieces = DashFigure(fig, style);
        if (!HasBands(fig, style)) {
            for (const TPiece& p : pieces)
                StrokePiece(p, w, style, target());
            continue;
        }
        target().addPath(BandedPiece(fig, pieces, style, nullptr));
    }
    return result;
}

void StrokePiecesTo(const std::vector<TPolyline>& figures, const TStrokeStyle& style, const QTransform& map,
                    TStrokeSink& sink, const QRectF* shown)
{
    const double w = style.Width;
    if (!(w > 0) || !std::isfinite(w))
        return;
    const auto send = [&](QPainterPath& piece) {
        if (map.isIdentity())
            sink.Piece(piece);
        else
            sink.Piece(map.map(piece));
    };
    for (const TPolyline& fig : figures) {
        if (!std::all_of(fig.Points.begin(), fig.Points.end(), Finite))
            continue;
        std::vector<TPiece> pieces = DashFigure(fig, style);
        QPainterPath piece;
        piece.setFillRule(Qt::WindingFill);
        if (HasBands(fig, style)) {
            piece.addPath(BandedPiece(fig, pieces, style, shown));
            send(piece);
            continue;
        }
        // Dashes (or a whole figure) that cannot reach what shows are left out, and a piece that
        // reaches far beyond it is cut to its surroundings (the stroke's rasterising costs the
        // rows of its whole length).
        if (shown) {
            const double reach = FarthestReach(fig, style) * (1 + 1e-6) + 1e-9;
            pieces = PiecesNear(pieces, shown, reach);
            const QRectF around =
                shown->normalized().adjusted(-2 * reach - 1, -2 * reach - 1, 2 * reach + 1, 2 * reach + 1);
            std::vector<TPiece> cut;
            for (const TPiece& p : pieces) {
                const QRectF b = BoundsOf(p.Line.Points);
                if (b.width() > 2 * around.width() || b.height() > 2 * around.height()) {
                    for (TPiece& part : PartsWithin(p, around))
                        cut.push_back(std::move(part));
                } else {
                    cut.push_back(p);
                }
            }
            pieces = std::move(cut);
        }
        for (const TPiece& p : pieces) {
            QPointF corners[4];
            if (StraightQuad(p, w, map, corners)) {
                sink.Quad(corners);
                continue;
            }
            QPainterPath one;
            one.setFillRule(Qt::WindingFill);
            StrokePiece(p, w, style, one);
            send(one);
        }
    }
}

namespace {

struct TContour {
    TPolyline Line;
    QRectF Bounds;
    double Area = 0; // absolute
    int Depth = 0;
    int Parent = -1;
};

bool PointInPolygon(const QPointF& p, const std::vector<QPointF>& poly)
{
    bool inside = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        if ((a.y() > p.y()) != (b.y() > p.y())) {
            const double x = (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x();
            if (p.x() < x)
                inside = !inside;
        }
    }
    return inside;
}

// A point that lies inside the contour's polygon region near its first edge, to test nesting
// without hitting shared vertices.
QPointF ProbePoint(const std::vector<QPointF>& pts)
{
    // The middle of the longest edge, nudged a little inward.
    size_t best = 0;
    double bestLen = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
        const double l = Length(pts[(i + 1) % pts.size()] - pts[i]);
        if (l > bestLen) {
            bestLen = l;
            best = i;
        }
    }
    const QPointF a = pts[best], b = pts[(best + 1) % pts.size()];
    const QPointF mid = (a + b) / 2;
    QPointF d = b - a;
    const double len = Length(d);
    if (len <= 0)
        return mid;
    d /= len;
    const QPointF n(-d.y(), d.x());
    const double eps = std::min(len * 1e-3, 1e-3);
    const QPointF c1 = mid + n * eps, c2 = mid - n * eps;
    return PointInPolygon(c1, pts) ? c1 : c2;
}

std::vector<TContour> NestedContours(const QPainterPath& area, double tolerance)
{
    std::vector<TContour> contours;
    for (TPolyline& l : FlattenQPainterPath(Simplified(area), tolerance)) {
        if (l.Points.size() < 3)
            continue;
        TContour c;
        c.Line = std::move(l);
        c.Line.Closed = true;
        c.Bounds = BoundsOf(c.Line.Points);
        c.Area = std::abs(SignedArea2(c.Line.Points));
        if (c.Area < 1e-12)
            continue;
        contours.push_back(std::move(c));
    }
    const size_t m = contours.size();
    for (size_t i = 0; i < m; ++i) {
        const QPointF probe = ProbePoint(contours[i].Line.Points);
        double parentArea = -1;
        for (size_t j = 0; j < m; ++j) {
            if (i == j || contours[j].Area <= contours[i].Area)
                continue;
            if (!contours[j].Bounds.contains(contours[i].Bounds))
                continue;
            if (PointInPolygon(probe, contours[j].Line.Points)) {
                ++contours[i].Depth;
                if (parentArea < 0 || contours[j].Area < parentArea) {
                    parentArea = contours[j].Area;
                    contours[i].Parent = int(j);
                }
            }
        }
    }
    for (TContour& c : contours) {
        const bool clockwise = SignedArea2(c.Line.Points) > 0;
        if (clockwise != (c.Depth % 2 == 0))
            std::reverse(c.Line.Points.begin(), c.Line.Points.end());
    }
    return contours;
}

bool TopLeftFirst(const TContour& a, const TContour& b)
{
    if (a.Bounds.top() != b.Bounds.top())
        return a.Bounds.top() < b.Bounds.top();
    return a.Bounds.left() < b.Bounds.left();
}

} // namespace

std::vector<TPolyline> OutlineContours(const QPainterPath& area, double tolerance)
{
    std::vector<TContour> contours = NestedContours(area, tolerance);
    std::vector<size_t> order(contours.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return TopLeftFirst(contours[a], contours[b]); });
    std::vector<TPolyline> out;
    out.reserve(contours.size());
    // Outer contours (even depth) in order, each followed by its holes.
    for (size_t i : order) {
        if (contours[i].Depth % 2 != 0)
            continue;
        out.push_back(contours[i].Line);
        for (size_t j : order)
            if (contours[j].Parent == int(i) && contours[j].Depth % 2 != 0)
                out.push_back(contours[j].Line);
    }
    return out;
}

QPainterPath WindingConsistent(const QPainterPath& area, double tolerance)
{
    std::vector<TPolyline> lines;
    for (TContour& c : NestedContours(area, tolerance))
        lines.push_back(std::move(c.Line));
    return PolylinesToPath(lines, Qt::WindingFill);
}

} // namespace GpInternal

namespace GpInternal {

namespace {

// The miter of a corner from direction a to direction b, in half pen widths, at most cap.
double MiterOf(const QPointF& a, const QPointF& b, double cap)
{
    const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
    if (!(la > 0) || !(lb > 0))
        return 1;
    const double cosTurn = std::clamp(QPointF::dotProduct(a, b) / (la * lb), -1.0, 1.0);
    const double half = std::sqrt((1 + cosTurn) / 2); // cos of half the turn
    return half * cap > 1 ? std::max(1.0, 1 / half) : cap;
}

} // namespace

double StrokeReachFactor(const QPainterPath& path, bool miterJoins, bool squareCaps, double limitCap)
{
    const double cap = std::max(1.0, limitCap);
    double factor = 1;
    const int n = path.elementCount();
    int start = 0;
    while (start < n) {
        int end = start + 1;
        while (end < n && !path.elementAt(end).isMoveTo())
            ++end;
        // The legs of the figure: its lines and the control legs of its curves, without the
        // empty ones.
        std::vector<QPointF> legs;
        QPointF previous = path.elementAt(start);
        for (int i = start + 1; i < end; ++i) {
            const QPointF p = path.elementAt(i);
            if (p != previous)
                legs.push_back(p - previous);
            previous = p;
        }
        const bool closed = end - start > 1 && QPointF(path.elementAt(start)) == previous;
        if (!closed && squareCaps)
            factor = std::max(factor, M_SQRT2);
        if (miterJoins) {
            for (size_t i = 1; i < legs.size(); ++i)
                factor = std::max(factor, MiterOf(legs[i - 1], legs[i], cap));
            if (closed && legs.size() > 1)
                factor = std::max(factor, MiterOf(legs.back(), legs.front(), cap));
        }
        start = end;
    }
    return factor;
}

} // namespace GpInternal
