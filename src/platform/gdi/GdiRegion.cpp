#include "platform/gdi/GdiRegion.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace GdiRegion {

namespace {

// Clipper works in integers: 1/64 of a unit, and coordinates within +-2^40 units.
constexpr double Scale = 64;
constexpr double Reach = 1099511627776.0;

ClipperLib::cInt ToInt(double v)
{
    if (!(v > -Reach))
        v = -Reach;
    else if (v > Reach)
        v = Reach;
    return ClipperLib::cInt(std::llround(v * Scale));
}

ClipperLib::Paths ToClipper(const QPainterPath& path, std::size_t& points)
{
    ClipperLib::Paths result;
    // Curves are flattened in the scaled space, so that they keep their shape to 1/64 unit.
    const QTransform up = QTransform::fromScale(Scale, Scale);
    const QTransform down = QTransform::fromScale(1 / Scale, 1 / Scale);
    for (const QPolygonF& polygon : path.toSubpathPolygons(up)) {
        ClipperLib::Path p;
        p.reserve(std::size_t(polygon.size()));
        for (const QPointF& q : polygon) {
            const QPointF unit = down.map(q);
            p.emplace_back(ToInt(unit.x()), ToInt(unit.y()));
        }
        points += p.size();
        result.push_back(std::move(p));
    }
    return result;
}

QPainterPath FromClipper(const ClipperLib::Paths& paths)
{
    QPainterPath result;
    result.setFillRule(Qt::OddEvenFill);
    for (const ClipperLib::Path& p : paths) {
        if (p.size() < 3)
            continue;
        result.moveTo(double(p[0].X) / Scale, double(p[0].Y) / Scale);
        for (std::size_t i = 1; i < p.size(); ++i)
            result.lineTo(double(p[i].X) / Scale, double(p[i].Y) / Scale);
        result.closeSubpath();
    }
    return result;
}

// Pairs of intervals (lowest, highest) that overlap or touch.
double OverlappingPairs(std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>>& intervals)
{
    std::vector<ClipperLib::cInt> starts;
    starts.reserve(intervals.size());
    for (const auto& interval : intervals)
        starts.push_back(interval.first);
    std::sort(starts.begin(), starts.end());
    // Every pair, less those in which one interval starts after the other ends.
    const double n = double(intervals.size());
    double apart = 0;
    for (const auto& interval : intervals)
        apart += double(starts.end() - std::upper_bound(starts.begin(), starts.end(), interval.second));
    return n * (n - 1) / 2 - apart;
}

// An upper bound of the pairs of edges of the areas that can cross: pairs that overlap along
// both axes are at most those that overlap along either.
double CrossingBound(std::initializer_list<const ClipperLib::Paths*> areas)
{
    std::vector<std::pair<ClipperLib::cInt, ClipperLib::cInt>> xs, ys;
    for (const ClipperLib::Paths* paths : areas)
        for (const ClipperLib::Path& p : *paths)
            for (std::size_t i = 0; i < p.size(); ++i) {
                const ClipperLib::IntPoint& a = p[i];
                const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
                xs.emplace_back(std::min(a.X, b.X), std::max(a.X, b.X));
                ys.emplace_back(std::min(a.Y, b.Y), std::max(a.Y, b.Y));
            }
    const double alongX = OverlappingPairs(xs);
    return alongX <= CrossingBudget ? alongX : std::min(alongX, OverlappingPairs(ys));
}

// Takes the operation's crossings from the picture's budget; false when either budget is exceeded.
bool Spend(double bound, double& crossings)
{
    if (bound > CrossingBudget || bound > crossings)
        return false;
    crossings -= bound;
    return true;
}

ClipperLib::PolyFillType FillOf(const QPainterPath& path)
{
    return path.fillRule() == Qt::WindingFill ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

// --- areas of upright edges, band by band ------------------------------------------------------

// An edge parallel to the y axis, and which way it runs (+1 down, -1 up).
struct TEdge {
    double X, Top, Bottom;
    int Direction;
};

// The upright edges of a path whose edges are all parallel to the axes; false for one with a
// slanted edge or a curve.
bool UprightEdges(const QPainterPath& path, std::vector<TEdge>& edges)
{
    const auto add = [&](QPointF a, QPointF b) {
        if (a.x() == b.x()) {
            if (a.y() != b.y())
                edges.push_back({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y()), a.y() < b.y() ? 1 : -1});
            return true;
        }
        return a.y() == b.y();
    };
    QPointF start, last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        if (e.isMoveTo()) {
            if (i > 0 && !add(last, start))
                return false;
            start = p;
        } else if (!e.isLineTo() || !add(last, p)) {
            return false;
        }
        last = p;
    }
    return path.elementCount() == 0 || add(last, start);
}

using TSpans = std::vector<std::pair<double, double>>;

// An area swept band by band from the top: the spans inside it across each band.
class TBandSweep {
public:
    TBandSweep(std::vector<TEdge> edges, Qt::FillRule rule) : FEdges(std::move(edges)), FRule(rule)
    {
        std::sort(FEdges.begin(), FEdges.end(), [](const TEdge& a, const TEdge& b) { return a.Top < b.Top; });
    }

    void AddLevels(std::vector<double>& ys) const
    {
        for (const TEdge& e : FEdges) {
            ys.push_back(e.Top);
            ys.push_back(e.Bottom);
        }
    }

    // The spans of the band that starts at top (bands are asked for from the top down); work
    // grows by the edges across the band, and nothing is sorted once it is beyond the limit.
    TSpans Spans(double top, double& work, double limit)
    {
        std::erase_if(FActive, [&](const TEdge& e) { return e.Bottom <= top; });
        for (; FNext < FEdges.size() && FEdges[FNext].Top <= top; ++FNext)
            FActive.push_back(FEdges[FNext]);
        work += double(FActive.size());
        if (work > limit)
            return {};
        std::sort(FActive.begin(), FActive.end(), [](const TEdge& a, const TEdge& b) { return a.X < b.X; });
        TSpans spans;
        int count = 0;
        for (const TEdge& e : FActive) {
            const bool before = Inside(count);
            count += FRule == Qt::WindingFill ? e.Direction : 1;
            const bool after = Inside(count);
            if (!before && after && (spans.empty() || spans.back().second != e.X))
                spans.emplace_back(e.X, e.X); // else the span before goes on
            else if (before && !after)
                spans.back().second = e.X;
        }
        std::erase_if(spans, [](const auto& span) { return !(span.second > span.first); });
        return spans;
    }

private:
    bool Inside(int count) const { return FRule == Qt::WindingFill ? count != 0 : count % 2 != 0; }

    std::vector<TEdge> FEdges;
    Qt::FillRule FRule;
    std::vector<TEdge> FActive;
    std::size_t FNext = 0;
};

// The spans of a band combined as the mode says.
TSpans CombineSpans(const TSpans& a, const TSpans& b, TClipMode mode)
{
    std::vector<double> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const TSpans* spans : {&a, &b})
        for (const auto& [left, right] : *spans) {
            xs.push_back(left);
            xs.push_back(right);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    TSpans result;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double x = xs[i];
        while (ia < a.size() && a[ia].second <= x)
            ++ia;
        while (ib < b.size() && b[ib].second <= x)
            ++ib;
        const bool inA = ia < a.size() && a[ia].first <= x, inB = ib < b.size() && b[ib].first <= x;
        bool in = inB;
        switch (mode) {
        case TClipMode::And: in = inA && inB; break;
        case TClipMode::Or: in = inA || inB; break;
        case TClipMode::Xor: in = inA != inB; break;
        case TClipMode::Diff: in = inA && !inB; break;
        case TClipMode::Copy: break;
        }
        if (!in)
            continue;
        if (!result.empty() && result.back().second == x)
            result.back().second = xs[i + 1];
        else
            result.emplace_back(x, xs[i + 1]);
    }
    return result;
}

// Two areas whose edges are all parallel to the axes combined band by band, as pieces that do
// not overlap (bands with the spans of the band above lengthen its pieces). False when either
// area has other edges; result is nullopt when the edges across the bands, summed, exceed the
// budgets.
bool CombineUpright(const QPainterPath& a, const QPainterPath& b, TClipMode mode, double& crossings,
                    std::optional<QPainterPath>& result)
{
    std::vector<TEdge> edgesA, edgesB;
    if (!UprightEdges(a, edgesA) || !UprightEdges(b, edgesB))
        return false;
    TBandSweep sweepA(std::move(edgesA), a.fillRule()), sweepB(std::move(edgesB), b.fillRule());
    std::vector<double> ys;
    sweepA.AddLevels(ys);
    sweepB.AddLevels(ys);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    TSpans open;        // the spans of the band above, not yet added
    double openTop = 0; // where they started
    const auto flush = [&](double bottom) {
        for (const auto& [left, right] : open)
            area.addRect(QRectF(QPointF(left, openTop), QPointF(right, bottom)));
        open.clear();
    };
    const double limit = std::min(CrossingBudget, crossings);
    double work = 0;
    result.reset();
    for (std::size_t band = 0; band + 1 < ys.size(); ++band) {
        const double top = ys[band];
        const TSpans spansA = sweepA.Spans(top, work, limit);
        const TSpans spansB = sweepB.Spans(top, work, limit);
        if (work > limit)
            return true;
        TSpans spans = CombineSpans(spansA, spansB, mode);
        if (spans != open) {
            flush(top);
            open = std::move(spans);
            openTop = top;
        }
    }
    if (!ys.empty())
        flush(ys.back());
    crossings -= work;
    result = std::move(area);
    return true;
}

} // namespace

std::optional<QPainterPath> Combine(const QPainterPath& a, const QPainterPath& b, TClipMode mode, double& crossings)
{
    if (mode == TClipMode::Copy)
        return b;
    if (std::optional<QPainterPath> upright; CombineUpright(a, b, mode, crossings, upright))
        return upright;
    std::size_t na = 0, nb = 0;
    const ClipperLib::Paths subject = ToClipper(a, na);
    const ClipperLib::Paths clip = ToClipper(b, nb);
    if (double(na) * double(nb) > CombineBudget)
        return std::nullopt;
    // Clipper joins the common edges of its output rings one by one against all rings.
    const double pairs = CrossingBound({&subject, &clip});
    if (pairs * double(subject.size() + clip.size()) > JoinBudget || !Spend(pairs, crossings))
        return std::nullopt;
    ClipperLib::ClipType type = ClipperLib::ctIntersection;
    switch (mode) {
    case TClipMode::Or: type = ClipperLib::ctUnion; break;
    case TClipMode::Xor: type = ClipperLib::ctXor; break;
    case TClipMode::Diff: type = ClipperLib::ctDifference; break;
    default: break;
    }
    ClipperLib::Clipper clipper;
    ClipperLib::Paths solution;
    try {
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clip, ClipperLib::ptClip, true);
        if (!clipper.Execute(type, solution, FillOf(a), FillOf(b)))
            return std::nullopt;
    } catch (const ClipperLib::clipperException&) {
        return std::nullopt;
    }
    return FromClipper(solution);
}

std::optional<QPainterPath> FromRects(const std::vector<QRectF>& rects, double& crossings)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill); // every rectangle the same way round: their union
    for (const QRectF& r : rects)
        if (r.right() > r.left() && r.bottom() > r.top())
            area.addRect(QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom())));
    std::optional<QPainterPath> result;
    CombineUpright(area, QPainterPath(), TClipMode::Or, crossings, result);
    return result;
}

std::optional<QRectF> AsRect(const QPainterPath& path)
{
    if (path.elementCount() != 5)
        return std::nullopt;
    for (int i = 0; i < 5; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i == 0 ? !e.isMoveTo() : !e.isLineTo())
            return std::nullopt;
    }
    if (QPointF(path.elementAt(4)) != QPointF(path.elementAt(0)))
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = path.elementAt(i), b = path.elementAt(i + 1);
        if (a.x() != b.x() && a.y() != b.y())
            return std::nullopt;
    }
    return path.boundingRect();
}

} // namespace GdiRegion
