// Cutting small polygons by a convex ring of many edges (an ellipse's operation lines, cutting the
// elements of a pattern along a field's edge): only the edges near a polygon may cut it, but the
// result is the cut by every edge, wherever the polygon lies and whichever way the ring runs.
#include "platform/gdiplus/GpInternal.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

double Cross(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

double Area(const std::vector<QPointF>& ring)
{
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

// The polygon cut by the inner side of every edge of the convex ring, one after the other.
std::vector<QPointF> CutByEveryEdge(const std::vector<QPointF>& convex, std::vector<QPointF> ring)
{
    const double side = Cross(convex[0], convex[1], convex[2]) > 0 ? 1 : -1;
    for (std::size_t e = 0; e < convex.size() && !ring.empty(); ++e) {
        const QPointF& p = convex[e];
        const QPointF& q = convex[(e + 1) % convex.size()];
        std::vector<QPointF> inside;
        for (std::size_t i = 0; i < ring.size(); ++i) {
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
    return ring;
}

// A ring of corners on a circle (radius 100 about the origin), counter-clockwise in y-down
// coordinates or the other way.
std::vector<QPointF> Circle(int corners, bool reversed)
{
    std::vector<QPointF> ring;
    for (int k = 0; k < corners; ++k) {
        const double a = (reversed ? -1 : 1) * 2 * std::numbers::pi * k / corners;
        ring.emplace_back(100 * std::cos(a), 100 * std::sin(a));
    }
    return ring;
}

// A small five-cornered polygon (a pattern's element) about a point.
std::vector<QPointF> Element(const QPointF& at, double size)
{
    std::vector<QPointF> ring;
    for (int k = 0; k < 5; ++k) {
        const double a = 0.3 + 2 * std::numbers::pi * k / 5;
        ring.push_back(at + QPointF(size * std::cos(a), size * std::sin(a)));
    }
    return ring;
}

} // namespace

TEST(GpConvexCut, SmallPolygonsCutByManyEdgesAsByEveryEdge)
{
    struct TCase {
        const char* Name;
        QPointF At;
        double Size;
    };
    const TCase cases[] = {
        {"well inside", {10, -20}, 2},         {"across one edge", {99.9, 0.2}, 1},
        {"across a corner", {100, 0}, 1},      {"across several edges", {70.7, 70.7}, 6},
        {"just outside", {101.5, 0.7}, 1},     {"far outside", {300, 40}, 2},
        {"larger than the ring", {0, 0}, 150}, {"touching from within", {98.99, 0}, 1},
    };
    for (const int corners : {4, 256})
        for (const bool reversed : {false, true})
            for (const TCase& c : cases) {
                SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(corners) + " corners"
                             + (reversed ? ", reversed" : ""));
                const std::vector<QPointF> convex = Circle(corners, reversed);
                const std::vector<QPointF> element = Element(c.At, c.Size);
                const std::vector<QPointF> cut = GpInternal::CutByConvexRing(convex, element);
                const std::vector<QPointF> every = CutByEveryEdge(convex, element);
                const double expected = every.size() < 3 ? 0 : Area(every);
                EXPECT_NEAR(cut.size() < 3 ? 0 : Area(cut), expected, 1e-9 * (1 + expected));
                // Every corner of the cut lies within the ring (but for rounding).
                const double side = Cross(convex[0], convex[1], convex[2]) > 0 ? 1 : -1;
                for (const QPointF& p : cut)
                    for (std::size_t e = 0; e < convex.size(); ++e)
                        ASSERT_GE(side * Cross(convex[e], convex[(e + 1) % convex.size()], p), -1e-9);
            }
}
