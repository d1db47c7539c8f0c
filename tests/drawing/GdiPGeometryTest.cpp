// Float geometry records: maker argument order, normalising, rounding and the rectangle and
// point operations.
#include "drawing/GdiPStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Compares field by field within gtest's float tolerance of four ULPs, so a failure names the
// field that differs. Width and Height are taken as stored, which keeps negative sizes visible to
// the tests that expect them. A failure is reported at a line in here, not at the call, so callers
// in a loop need a trace of their own.
void ExpectRect(const TGPRectF& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

TEST(GeometryMakers, ArgumentOrderIsFieldOrder)
{
    // The arguments differ from each other, so a maker that swapped two of them could not pass.
    const TGPPointF p = MakePointF(1, 2);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 2);
    EXPECT_EQ(MakeGPPointF(1, 2), p);
    EXPECT_EQ(MakePoint(3, 4), (TGPPoint{3, 4}));
    EXPECT_EQ(MakePointFFromInt(-5, 6), (TGPPointF{-5, 6}));
    EXPECT_EQ(MakeSizeF(7, 8), (TGPSizeF{7, 8}));
    EXPECT_EQ(MakeCharacterRange(2, 9), (TCharacterRange{2, 9}));
    ExpectRect(MakeRectF(1, 2, 3, 4), 1, 2, 3, 4);
}

TEST(GeometryMakers, RectsAreNormalisedOnlyByTheMakers)
{
    // A negative size moves the origin to the opposite corner: 10 - 4 = 6 and 10 - 6 = 4, with the
    // size turned positive.
    ExpectRect(MakeRectF(10, 10, -4, -6), 6, 4, 4, 6);
    ExpectRect(MakeRectF(0, 0, 0, 0), 0, 0, 0, 0);
    ExpectRect(MakeRectFLTRB(5, 6, 1, 2), 1, 2, 4, 4);
    EXPECT_EQ(MakeRect(10, 10, -4, -6), (TGPRect{6, 4, 4, 6}));
    // Extreme integers neither overflow nor trap.
    const TGPRect huge = MakeRect(0, 0, std::numeric_limits<std::int32_t>::min(), 1);
    // Turning the smallest 32-bit integer positive would need one more than the largest, so the
    // width is expected to stop at that limit.
    EXPECT_EQ(huge.Width, std::numeric_limits<std::int32_t>::max());
    // The sign survives here: 1 - 5 = -4. Deflating keeps it as well, as 10 - 2 * 6 = -2 shows in
    // the next check.
    ExpectRect(PointsToRectF(TPoint{5, 5}, TPoint{1, 1}), 5, 5, -4, -4);
    ExpectRect(DeflateRectF(MakeRectF(0, 0, 10, 10), 6, 1), 6, 1, -2, 8);
}

TEST(GeometryMakers, Conversions)
{
    // Position and size are rounded separately, halves to even, and then added: right is 0 + 2 = 2
    // and bottom 2 + 4 = 6. Rounding the edges themselves, 3.0 and 5.0, would give other numbers.
    EXPECT_EQ(RectFToRect(TGPRectF{0.5f, 1.5f, 2.5f, 3.5f}), (TRect{0, 2, 2, 6}));
    EXPECT_EQ(RectFToGPRect(TGPRectF{0.5f, 1.5f, 2.5f, 3.5f}), (TGPRect{0, 2, 2, 4}));
    ExpectRect(RectToRectF(TRect{1, 2, 11, 22}), 1, 2, 10, 20);
    EXPECT_EQ(RectToGPRect(TRect{1, 2, 11, 22}), (TGPRect{1, 2, 10, 20}));
    EXPECT_EQ(GPRectToRect(TGPRect{1, 2, 10, 20}), (TRect{1, 2, 11, 22}));
    ExpectRect(GPRectToRectF(TGPRect{1, 2, 10, 20}), 1, 2, 10, 20);
    // The result is still a TGPRectF, but its Width and Height hold the right and bottom edges.
    ExpectRect(RectFToLTRB(TGPRectF{1, 2, 10, 20}), 1, 2, 11, 22);
    EXPECT_FLOAT_EQ(RectFRight(TGPRectF{1, 2, 10, 20}), 11);
    EXPECT_FLOAT_EQ(RectFBottom(TGPRectF{1, 2, 10, 20}), 22);
    EXPECT_EQ(PointFToPoint(TGPPointF{2.5f, -1.5f}), (TGPPoint{2, -2}));
    // Out-of-range and NaN values are clamped, never undefined.
    EXPECT_EQ(PointFToPoint(TGPPointF{1e20f, std::nanf("")}), (TGPPoint{std::numeric_limits<std::int32_t>::max(), 0}));
}

TEST(GeometryRects, EdgeOperations)
{
    TGPRectF r{10, 20, 30, 40};
    ExpectRect(InflateRectF(r, 1, 2), 9, 18, 32, 44);
    ExpectRect(InflatedRectFInt(TGPRectF{0, 0, 4, 4}, 1, 1), -1, -1, 6, 6);
    ExpectRect(DeflatedRectFInt(TGPRectF{0, 0, 4, 4}, 1, 1), 1, 1, 2, 2);
    // InflateRectF has changed r in place, so it must be set again before the next independent
    // check.
    r = {10, 20, 30, 40};
    ExpectRect(OffsetRectF(r, 1, -1), 11, 19, 30, 40);
    r = {10, 20, 30, 40};
    // From here to CenterRectFAt each call works on the result of the one before, so the order
    // matters. Setting an edge leaves the opposite one in place: right stays at 40, which makes
    // the width 40 - 15 = 25.
    ExpectRect(SetRectFLeft(r, 15), 15, 20, 25, 40);
    ExpectRect(SetRectFTop(r, 30), 15, 30, 25, 30);
    ExpectRect(SetRectFRight(r, 20), 15, 30, 5, 30);
    ExpectRect(SetRectFBottom(r, 35), 15, 30, 5, 5);
    ExpectRect(ExtendRectFLeft(r, 1), 14, 30, 6, 5);
    ExpectRect(ExtendRectFTop(r, 1), 14, 29, 6, 6);
    ExpectRect(ExtendRectFRight(r, 2), 14, 29, 8, 6);
    ExpectRect(ExtendRectFBottom(r, 2), 14, 29, 8, 8);
    ExpectRect(CutRectFTop(r, 3), 14, 32, 8, 5);
    ExpectRect(CenterRectFAt(r, TGPPointF{0, 0}), -4, -2.5f, 8, 5);
    // Chaining changes the same rectangle.
    r = {0, 0, 10, 10};
    // Inflating gives (-1, -1, 12, 12), and the offset then has to reach r itself to end at (4,
    // 4).
    OffsetRectF(InflateRectF(r, 1, 1), 5, 5);
    ExpectRect(r, 4, 4, 12, 12);
}

TEST(GeometryRects, AlignFitAndContainment)
{
    const TGPRectF outer{0, 0, 100, 50}, inner{0, 0, 20, 10};
    ExpectRect(AlignRectF(outer, inner, 0, 0), 0, 0, 20, 10);
    // The codes 0, 1 and 2 mean near edge, centre and far edge on each axis: (100 - 20) / 2 = 40
    // here, 100 - 20 = 80 below.
    ExpectRect(AlignRectF(outer, inner, 1, 1), 40, 20, 20, 10);
    ExpectRect(AlignRectF(outer, inner, 2, 2), 80, 40, 20, 10);

    // The smaller of the two scales wins, min(100 / 200, 100 / 100) = 0.5, and the spare height of
    // 50 is split evenly above and below.
    ExpectRect(FitRectF(TGPRectF{0, 0, 200, 100}, TGPRectF{0, 0, 100, 100}), 0, 25, 100, 50);
    ExpectRect(FitRectF(TGPRectF{0, 0, 100, 200}, TGPRectF{10, 10, 100, 100}), 35, 10, 50, 100);
    EXPECT_EQ(FitRect(TGPRect{0, 0, 200, 100}, TGPRect{5, 5, 100, 100}), (TGPRect{5, 30, 100, 50}));
    // The exact height 10 / 3 becomes 3, and the offset is 3 as well.
    EXPECT_EQ(FitRect(TGPRect{0, 0, 3, 1}, TGPRect{0, 0, 10, 10}), (TGPRect{0, 3, 10, 3}));
    // An empty source has no aspect ratio: an empty rectangle at the target's centre, no NaN.
    ExpectRect(FitRectF(TGPRectF{0, 0, 0, 0}, TGPRectF{0, 0, 10, 20}), 5, 10, 0, 0);
    EXPECT_EQ(FitRect(TGPRect{0, 0, 0, 5}, TGPRect{0, 0, 10, 20}), (TGPRect{5, 10, 0, 0}));
    // A target without area holds nothing: the result is empty and never wider or taller than the target.
    struct Degenerate {
        TGPRectF Target;
        TGPPointF Centre;
    };
    for (const Degenerate& c : {Degenerate{{0, 0, 100, 0}, {50, 0}}, Degenerate{{10, 20, 0, 40}, {10, 40}},
                                Degenerate{{0, 0, 0, 0}, {0, 0}}, Degenerate{{0, 0, 100, -4}, {50, -2}}}) {
        SCOPED_TRACE(testing::Message() << c.Target.Width << " x " << c.Target.Height);
        ExpectRect(FitRectF(TGPRectF{0, 0, 200, 100}, c.Target), c.Centre.X, c.Centre.Y, 0, 0);
        const TGPRect t{int(c.Target.X), int(c.Target.Y), int(c.Target.Width), int(c.Target.Height)};
        // For the integer version only the size is checked, not where the empty rectangle lies.
        const TGPRect got = FitRect(TGPRect{0, 0, 200, 100}, t);
        EXPECT_EQ(got.Width, 0);
        EXPECT_EQ(got.Height, 0);
    }

    const TGPRectF r{0, 0, 10, 10};
    // The right and bottom edges count as inside, unlike in the usual half-open pixel rectangles.
    EXPECT_TRUE(PtInRectF(r, TPoint{10, 10}));
    EXPECT_TRUE(PtInRectF(r, TPoint{0, 0}));
    EXPECT_FALSE(PtInRectF(r, TPoint{11, 5}));
    EXPECT_FALSE(PtInRectF(r, TPoint{5, -1}));
    EXPECT_TRUE(RectFInside(TGPRectF{0, 0, 10, 10}, r));
    // The height fits, but the right edge at 1 + 10 = 11 lies beyond 10. The equal rectangle above
    // counts as inside.
    EXPECT_FALSE(RectFInside(TGPRectF{1, 1, 10, 1}, r));
    EXPECT_EQ(RectFCenter(TGPRectF{2, 4, 10, 20}), (TGPPointF{7, 14}));

    // The turn is about the centre (10, 5), so width and height change places and the corner lands
    // at (10 - 5, 5 - 10).
    const TGPRectF turned = RotatedRectFBounds(TGPRectF{0, 0, 20, 10}, std::numbers::pi / 2);
    EXPECT_NEAR(turned.X, 5, 1e-4);
    EXPECT_NEAR(turned.Y, -5, 1e-4);
    EXPECT_NEAR(turned.Width, 10, 1e-4);
    EXPECT_NEAR(turned.Height, 20, 1e-4);
}

TEST(GeometryPoints, AnglesDistancesRotation)
{
    // Equal points have no direction; the expected value is -pi/2, where a bare atan2(0, 0) would
    // give 0.
    EXPECT_DOUBLE_EQ(PointAngle(TGPPointF{3, 3}, TGPPointF{3, 3}), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(TGPPointF{0, 0}, TGPPointF{0, 5}), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(TGPPointF{0, 0}, TGPPointF{0, -5}), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(TGPPointF{0, 0}, TGPPointF{-1, 0}), std::numbers::pi);
    EXPECT_DOUBLE_EQ(PointAngle(TGPPointF{0, 0}, TGPPointF{1, 1}), std::numbers::pi / 4);
    EXPECT_FLOAT_EQ(PointDistance(TGPPointF{0, 0}, TGPPointF{3, 4}), 5);
    // The radius is inclusive: a distance of exactly 5 is still near.
    EXPECT_TRUE(PointNear(TGPPointF{0, 0}, TGPPointF{3, 4}, 5));
    EXPECT_FALSE(PointNear(TGPPointF{0, 0}, TGPPointF{3, 4}, 4.99f));
    // The first point is the centre. A positive angle turns the X axis towards positive Y, the
    // same sense as PointAngle.
    const TGPPointF q = RotatePoint(TGPPointF{0, 0}, TGPPointF{1, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(q.X, 0, 1e-6);
    EXPECT_NEAR(q.Y, 1, 1e-6);
    // The offset from the centre, (2, 0), becomes (-2, 0), hence 10 - 2 = 8.
    const TGPPointF q2 = RotatePoint(TGPPointF{10, 10}, TGPPointF{12, 10}, std::numbers::pi);
    EXPECT_NEAR(q2.X, 8, 1e-5);
    EXPECT_NEAR(q2.Y, 10, 1e-5);
    TGPPointF p;
    EXPECT_EQ(SetPointF(p, 4, 5), (TGPPointF{4, 5}));
    EXPECT_EQ(AddPointF(TGPPointF{1, 2}, TGPPointF{3, 4}), (TGPPointF{4, 6}));
}

} // namespace
