// How far a stroke reaches beyond its path, in half pen widths: the length of each miter up to
// the cap, the diagonal of square caps at open ends, nothing more for round or bevel joins. The
// figures are checked against the widened outline Qt's stroker makes of the same path.
#include "platform/gdiplus/GpInternal.h"

#include <gtest/gtest.h>

#include <QPainterPathStroker>

#include <cmath>
#include <functional>

namespace {

struct TReachCase {
    const char* Name;
    std::function<QPainterPath()> Path;
    bool Miter;
    bool Square;
    double Expected;
};

QPainterPath Open(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& q : points) {
        if (first)
            p.moveTo(q);
        else
            p.lineTo(q);
        first = false;
    }
    return p;
}

// Two legs meeting at (100, 0) with the given turn in degrees.
QPainterPath Corner(double turn)
{
    const double r = turn * M_PI / 180;
    return Open({{0, 0}, {100, 0}, {100 + 100 * std::cos(r), 100 * std::sin(r)}});
}

const TReachCase ReachCases[] = {
    {"rectangle, miter",
     [] {
         QPainterPath p;
         p.addRect(10, 10, 200, 100);
         return p;
     },
     true, false, M_SQRT2},
    {"rectangle, round joins",
     [] {
         QPainterPath p;
         p.addRect(10, 10, 200, 100);
         return p;
     },
     false, false, 1},
    {"straight line, flat caps",
     [] {
         return Open({{0, 0}, {100, 0}, {200, 0}});
     },
     true, false, 1},
    {"straight line, square caps",
     [] {
         return Open({{0, 0}, {100, 0}});
     },
     true, true, M_SQRT2},
    {"closed rectangle, square caps",
     [] {
         QPainterPath p;
         p.addRect(0, 0, 50, 50);
         return p;
     },
     true, true, M_SQRT2},
    {"turn of 60 degrees", [] { return Corner(60); }, true, false, 1 / std::cos(M_PI / 6)},
    {"turn of 170 degrees, capped", [] { return Corner(170); }, true, false, 10},
    {"turn of 170 degrees, round", [] { return Corner(170); }, false, false, 1},
    {"reversal, capped",
     [] {
         return Open({{0, 0}, {100, 0}, {0, 0}});
     },
     true, false, 10},
    {"doubled point is no corner",
     [] {
         return Open({{0, 0}, {50, 0}, {50, 0}, {100, 0}});
     },
     true, false, 1},
    // A circle's quarters turn their middle control legs by 45 degrees.
    {"circle",
     [] {
         QPainterPath p;
         p.addEllipse(0, 0, 100, 100);
         return p;
     },
     true, false, 1 / std::cos(M_PI / 8)},
};

TEST(GpStrokeReach, FactorsOfJoinsAndCaps)
{
    for (const TReachCase& c : ReachCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(GpInternal::StrokeReachFactor(c.Path(), c.Miter, c.Square, 10), c.Expected, 1e-6);
    }
}

// Qt's widened outline of each path stays within the path's box grown by the reach. The reach
// takes the limit as PDF does: a miter longer than the limit becomes a bevel, which Qt's stroker
// does for its SVG miter joins.
TEST(GpStrokeReach, WidenedOutlineStaysWithinTheReach)
{
    const double width = 8;
    for (const TReachCase& c : ReachCases) {
        SCOPED_TRACE(c.Name);
        const QPainterPath path = c.Path();
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setJoinStyle(c.Miter ? Qt::SvgMiterJoin : Qt::RoundJoin);
        stroker.setCapStyle(c.Square ? Qt::SquareCap : Qt::FlatCap);
        stroker.setMiterLimit(10);
        const QRectF stroked = stroker.createStroke(path).boundingRect();
        const double reach = width / 2 * GpInternal::StrokeReachFactor(path, c.Miter, c.Square, 10);
        const QRectF allowed = path.controlPointRect().adjusted(-reach, -reach, reach, reach);
        EXPECT_TRUE(allowed.adjusted(-0.01, -0.01, 0.01, 0.01).contains(stroked))
            << stroked.left() << " " << stroked.top() << " " << stroked.right() << " " << stroked.bottom();
    }
    // The rectangle's corners reach out half the width on each side.
    QPainterPath rect;
    rect.addRect(10, 10, 200, 100);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    EXPECT_NEAR(stroker.createStroke(rect).boundingRect().left(), 10 - width / 2, 0.01);
}

} // namespace
