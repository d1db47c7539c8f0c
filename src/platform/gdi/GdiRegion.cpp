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

} // namespace

std::optional<QPainterPath> Combine(const QPainterPath& a, const QPainterPath& b, TClipMode mode, double& crossings)
{
    if (mode == TClipMode::Copy)
        return b;
    std::size_t na = 0, nb = 0;
    const ClipperLib::Paths subject = ToClipper(a, na);
    const ClipperLib::Paths clip = ToClipper(b, nb);
    if (double(na) * double(nb) > CombineBudget || !Spend(CrossingBound({&subject, &clip}), crossings))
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
    // Swept band by band from the top: in each band between two successive tops or bottoms, the
    // spans of the rectangles across it merged; a band with the spans of the band above it
    // lengthens that band's pieces. The work is the rectangles across each band, summed.
    std::vector<QRectF> valid;
    std::vector<double> ys;
    for (const QRectF& r : rects) {
        const double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
        if (!(right > left) || !(bottom > top) || !std::isfinite(right - left) || !std::isfinite(bottom - top))
            continue;
        valid.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)));
        ys.push_back(top);
        ys.push_back(bottom);
    }
    std::sort(valid.begin(), valid.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    using TSpans = std::vector<std::pair<double, double>>;
    TSpans open;        // the spans of the band above, not yet added
    double openTop = 0; // where they started
    const auto flush = [&](double bottom) {
        for (const auto& [left, right] : open)
            area.addRect(QRectF(QPointF(left, openTop), QPointF(right, bottom)));
        open.clear();
    };
    std::vector<QRectF> active;
    std::size_t next = 0;
    double work = 0;
    for (std::size_t band = 0; band + 1 < ys.size(); ++band) {
        const double top = ys[band], bottom = ys[band + 1];
        std::erase_if(active, [&](const QRectF& r) { return r.bottom() <= top; });
        for (; next < valid.size() && valid[next].top() <= top; ++next)
            active.push_back(valid[next]);
        work += double(active.size());
        if (work > CrossingBudget || work > crossings)
            return std::nullopt;
        TSpans spans;
        spans.reserve(active.size());
        for (const QRectF& r : active)
            spans.emplace_back(r.left(), r.right());
        std::sort(spans.begin(), spans.end());
        TSpans merged;
        for (const auto& span : spans) {
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        if (merged != open) {
            flush(top);
            open = std::move(merged);
            openTop = top;
        }
    }
    if (!ys.empty())
        flush(ys.back());
    crossings -= work;
    return area;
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
