#pragma once
// Checks of catalogue outlines against the catalogue's data: parts as their points, a part
// against listed points, polygons through listed vertices, the transforms of the unit box,
// members that are part for part a transformed base, the distance between two drawn outlines,
// self-crossing, and fill probes under the alternate rule.
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace OutlineChecks {

using ShapeTest::Flat;

inline std::unique_ptr<TGPExtPolygons> Build(int n)
{
    return std::make_unique<TGPExtPolygons>(n);
}

inline const TGPExtPolygon& OutlineOf(const std::unique_ptr<TGPExtPolygons>& shape)
{
    return *shape->Outlines(0);
}

// A part as its kind and points: start, (controls,) end.
struct TPartPoints {
    TPolyPartKind Kind;
    std::vector<TGPPointF> Points;
};

inline TPartPoints PointsOf(const TGPPolyBasisPart& part)
{
    TPartPoints p{part.Kind(), {part.StartPoint()}};
    if (part.Kind() == ppBezier) {
        const auto& b = static_cast<const TGPPolyBezier4Part&>(part);
        p.Points.push_back(b.Control1());
        p.Points.push_back(b.Control2());
    } else if (part.Kind() == ppArc) {
        p.Points.push_back(static_cast<const TGPPolyBezier3Part&>(part).Control());
    }
    p.Points.push_back(part.EndPoint());
    return p;
}

using TPoints = std::vector<std::array<double, 2>>;

inline ::testing::AssertionResult PartIs(const TGPPolyBasisPart& part, const TPoints& points, double tolerance = 1e-6)
{
    const TPartPoints p = PointsOf(part);
    if (p.Points.size() != points.size())
        return ::testing::AssertionFailure() << p.Points.size() << " points, not " << points.size();
    for (size_t i = 0; i < points.size(); ++i) {
        if (std::abs(p.Points[i].X - points[i][0]) > tolerance || std::abs(p.Points[i].Y - points[i][1]) > tolerance)
            return ::testing::AssertionFailure() << "point " << i << " is (" << p.Points[i].X << ", " << p.Points[i].Y
                                                 << "), not (" << points[i][0] << ", " << points[i][1] << ")";
    }
    return ::testing::AssertionSuccess();
}

// The polygon of lines through the points, the last back to the first.
inline void ExpectPolygon(const TGPExtPolygon& o, const TPoints& points)
{
    ASSERT_EQ(o.PartCount(), int(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(o.Parts(int(i))->Kind(), ppLine) << i;
        EXPECT_TRUE(PartIs(*o.Parts(int(i)), {points[i], points[(i + 1) % points.size()]})) << i;
    }
}

// --- transforms of the unit box -------------------------------------------------------------------

using TTransformFn = std::function<TGPPointF(const TGPPointF&)>;

inline const TTransformFn Quarter = [](const TGPPointF& p) { return TGPPointF{1 - p.Y, p.X}; };
inline const TTransformFn Half = [](const TGPPointF& p) { return TGPPointF{1 - p.X, 1 - p.Y}; };
inline const TTransformFn Three = [](const TGPPointF& p) { return TGPPointF{p.Y, 1 - p.X}; };
inline const TTransformFn Mirror = [](const TGPPointF& p) { return TGPPointF{1 - p.X, p.Y}; };
inline const TTransformFn MirrorY = [](const TGPPointF& p) { return TGPPointF{p.X, 1 - p.Y}; };
inline const TTransformFn Exchange = [](const TGPPointF& p) { return TGPPointF{p.Y, p.X}; };
inline const TTransformFn AntiDiagonal = [](const TGPPointF& p) { return TGPPointF{1 - p.Y, 1 - p.X}; };

// Turned clockwise on screen by the angle about the point.
inline TTransformFn Turn(double degrees, double cx = 0.5, double cy = 0.5)
{
    return [=](const TGPPointF& p) {
        const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        const double dx = p.X - cx, dy = p.Y - cy;
        return TGPPointF{float(cx + dx * c - dy * s), float(cy + dx * s + dy * c)};
    };
}

inline bool SamePoints(const std::vector<TGPPointF>& a, const std::vector<TGPPointF>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].X - b[i].X) > tolerance || std::abs(a[i].Y - b[i].Y) > tolerance)
            return false;
    return true;
}

// Part i of the member is the transformed part (i + first) of the base, in the same order; with
// reversed, the transformed base runs backwards (the base's parts in reverse order, each from its
// end to its start) before the member begins at part first of it.
inline ::testing::AssertionResult IsPartForPart(const TGPExtPolygon& member, const TGPExtPolygon& base,
                                                const TTransformFn& f, bool reversed = false, int first = 0,
                                                double tolerance = 1e-6)
{
    const int n = base.PartCount();
    if (member.PartCount() != n)
        return ::testing::AssertionFailure() << member.PartCount() << " parts, base " << n;
    for (int i = 0; i < n; ++i) {
        const int k = (i + first) % n;
        TPartPoints b = PointsOf(*base.Parts(reversed ? n - 1 - k : k));
        for (auto& p : b.Points)
            p = f(p);
        if (reversed)
            std::reverse(b.Points.begin(), b.Points.end());
        const TPartPoints m = PointsOf(*member.Parts(i));
        if (m.Kind != b.Kind || !SamePoints(m.Points, b.Points, tolerance))
            return ::testing::AssertionFailure() << "part " << i << " is not the transformed base part";
    }
    return ::testing::AssertionSuccess();
}

// --- drawn outlines -------------------------------------------------------------------------------

// The distance of the point from the polyline (closed: the last point joins the first).
inline double DistanceToPolyline(const TGPPointF& q, const std::vector<TGPPointF>& line)
{
    double best = 1e9;
    for (size_t i = 0; i < line.size(); ++i) {
        const TGPPointF& a = line[i];
        const TGPPointF& b = line[(i + 1) % line.size()];
        const double dx = b.X - a.X, dy = b.Y - a.Y, n = dx * dx + dy * dy;
        const double t = n == 0 ? 0 : std::clamp(((q.X - a.X) * dx + (q.Y - a.Y) * dy) / n, 0.0, 1.0);
        best = std::min(best, std::hypot(q.X - (a.X + t * dx), q.Y - (a.Y + t * dy)));
    }
    return best;
}

inline std::vector<TGPPointF> Transformed(std::vector<TGPPointF> points, const TTransformFn& f)
{
    for (auto& p : points)
        p = f(p);
    return points;
}

// The largest distance of a point of either drawn outline from the other (flattened finely).
inline double OutlineDistance(const std::vector<TGPPointF>& a, const std::vector<TGPPointF>& b)
{
    double d = 0;
    for (const auto& p : a)
        d = std::max(d, DistanceToPolyline(p, b));
    for (const auto& p : b)
        d = std::max(d, DistanceToPolyline(p, a));
    return d;
}

inline std::vector<TGPPointF> DrawnOutline(int n)
{
    return Flat(Build(n)->Outlines(0)->Path(), 0.0005f);
}

// The drawn outline of a lies within d of that of b transformed (Single coordinates: to 1e-6).
inline ::testing::AssertionResult WithinOf(int a, int b, const TTransformFn& f, double d)
{
    const double got = OutlineDistance(DrawnOutline(a), Transformed(DrawnOutline(b), f));
    if (got <= d + 1e-6)
        return ::testing::AssertionSuccess() << got;
    return ::testing::AssertionFailure() << "apart by " << got << ", not within " << d;
}

// Whether two segments cross (touching at an end counts when the ends are not shared).
inline bool SegmentsCross(const TGPPointF& a, const TGPPointF& b, const TGPPointF& c, const TGPPointF& d)
{
    const auto cross = [](const TGPPointF& o, const TGPPointF& p, const TGPPointF& q) {
        return double(p.X - o.X) * (q.Y - o.Y) - double(p.Y - o.Y) * (q.X - o.X);
    };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The first pair of non-neighbouring segments of the closed drawn outline that cross, or none.
inline ::testing::AssertionResult DoesNotCrossItself(const std::vector<TGPPointF>& line)
{
    const size_t n = line.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 2; k < n; ++k) {
            if (i == 0 && k == n - 1)
                continue;
            if (SegmentsCross(line[i], line[(i + 1) % n], line[k], line[(k + 1) % n]))
                return ::testing::AssertionFailure() << "segments at (" << line[i].X << ", " << line[i].Y << ") and ("
                                                     << line[k].X << ", " << line[k].Y << ") cross";
        }
    return ::testing::AssertionSuccess();
}

// Whether the shape, built into the unit box, covers the point under the alternate rule.
inline bool Filled(const TGPExtPolygons& shape, float x, float y)
{
    TGPGraphicsPath path;
    shape.BuildPath(path, TGPRectF{0, 0, 1, 1});
    return path.IsVisible(x, y);
}

} // namespace OutlineChecks
