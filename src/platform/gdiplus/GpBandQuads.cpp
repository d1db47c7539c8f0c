// The bands of a stroke's straight dashes that stand apart from the rest of their figure, made
// as quads without path operations.
#include "platform/gdiplus/GpInternal.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace GpInternal {

namespace {

std::atomic<bool> Enabled{true};

double Dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double Cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double PointSegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = Dot(ab, ab);
    const double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// The side of c from the line through a and b: 1, -1, or 0 on it.
int Side(const QPointF& a, const QPointF& b, const QPointF& c)
{
    const double s = Cross(b - a, c - a);
    return (s > 0) - (s < 0);
}

double SegmentDistance(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    if (Side(a, b, c) * Side(a, b, d) < 0 && Side(c, d, a) * Side(c, d, b) < 0)
        return 0; // they cross
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d), PointSegmentDistance(c, a, b),
                     PointSegmentDistance(d, a, b)});
}

// The winding number of the closed figure about p.
int WindingAbout(const std::vector<QPointF>& figure, const QPointF& p)
{
    int winding = 0;
    const size_t n = figure.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF& a = figure[i];
        const QPointF& b = figure[(i + 1) % n];
        if (a.y() <= p.y()) {
            if (b.y() > p.y() && Side(a, b, p) > 0)
                ++winding;
        } else if (b.y() <= p.y() && Side(a, b, p) < 0) {
            --winding;
        }
    }
    return winding;
}

// The intervals merged where they overlap or meet, in order.
std::vector<std::pair<double, double>> Merged(std::vector<std::pair<double, double>> spans)
{
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    return merged;
}

} // namespace

std::vector<bool> AppendIsolatedBands(const std::vector<QPointF>& figure, bool closed, bool insideRight,
                                      const std::vector<TStraightDash>& dashes,
                                      const std::vector<std::pair<double, double>>& bands, double clearance,
                                      QPainterPath& out)
{
    std::vector<bool> done(dashes.size(), false);
    const size_t segments = figure.size() < 2 ? 0 : closed ? figure.size() : figure.size() - 1;
    if (!Enabled || segments == 0 || segments > MaxSegmentsForBandQuads || !(clearance > 0)
        || !std::isfinite(clearance))
        return done;
    for (size_t i = 0; i < dashes.size(); ++i) {
        const TStraightDash& dash = dashes[i];
        const QPointF along = dash.To - dash.From;
        const double length = std::hypot(along.x(), along.y());
        if (!dash.FlatEnds || !(length > 0) || !std::isfinite(length))
            continue;
        // Only the segment the dash lies on may come near it.
        int near = 0;
        for (size_t s = 0; s < segments && near < 2; ++s)
            near += SegmentDistance(dash.From, dash.To, figure[s], figure[(s + 1) % figure.size()]) < clearance;
        if (near != 1)
            continue;
        const QPointF right = QPointF(-along.y(), along.x()) / length;
        // A band's positive offsets belong to the figure's right side region, its negative ones
        // to the left: along an open figure the sides of the dash; along a closed one the inside
        // (when insideRight) and the outside, which the winding beside the dash tells: where a
        // figure runs the other way round or is wound twice, a side of the dash may take the
        // other side's part of the band.
        bool rightTakesRight = true, leftTakesRight = false;
        if (closed) {
            const QPointF middle = (dash.From + dash.To) / 2;
            const double probe = clearance / 4;
            rightTakesRight = (WindingAbout(figure, middle + right * probe) != 0) == insideRight;
            leftTakesRight = (WindingAbout(figure, middle - right * probe) != 0) == insideRight;
        }
        // The distances from the dash that a side takes of the band [a, b].
        const auto distances = [](bool takesRight, double a, double b) {
            return takesRight ? std::make_pair(std::max(a, 0.0), b) : std::make_pair(std::max(-b, 0.0), -a);
        };
        std::vector<std::pair<double, double>> spans;
        for (const auto& [a, b] : bands) {
            const auto [r0, r1] = distances(rightTakesRight, a, b);
            if (r1 > r0)
                spans.emplace_back(r0, r1);
            const auto [l0, l1] = distances(leftTakesRight, a, b);
            if (l1 > l0)
                spans.emplace_back(-l1, -l0);
        }
        for (const auto& [a, b] : Merged(spans)) {
            if (!(b > a))
                continue;
            // Clockwise on screen (y down), as the winding rule wants every piece.
            out.moveTo(dash.From + right * a);
            out.lineTo(dash.To + right * a);
            out.lineTo(dash.To + right * b);
            out.lineTo(dash.From + right * b);
            out.closeSubpath();
        }
        done[i] = true;
    }
    return done;
}

void SetBandQuadsEnabled(bool enabled)
{
    Enabled = enabled;
}

} // namespace GpInternal
