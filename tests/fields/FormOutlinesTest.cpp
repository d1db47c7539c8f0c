// The outlines of the form kinds: regular polygons and stars, crosses, the quarter turn of
// parallelogram and trapezium, the stripe, the boards, and the paths derived from the form.
#include "fields/FormOutlines.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Radians per degree: angles in these tests are written in degrees and multiplied by this before
// they go into cos or sin.
constexpr double Deg = std::numbers::pi / 180;

// The figures of a path as lists of points.
std::vector<std::vector<TGPPointF>> Figures(const TGPGraphicsPath& path)
{
    // Walks the path one subpath at a time until the iterator reports no more points. The closed
    // flag is only there because the call wants it; it is dropped, so a test built on these lists
    // checks corners and their order but not whether a figure is closed.
    std::vector<std::vector<TGPPointF>> out;
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath figure;
    bool closed = false;
    while (it.NextSubpath(&figure, closed) > 0) {
        out.push_back(figure.Points());
        // Emptied between rounds so that each list holds the points of its own figure alone.
        figure.Reset();
    }
    return out;
}

TGPRectF Bounds(const TGPGraphicsPath& path)
{
    TGPRectF b;
    path.GetBounds(b);
    return b;
}

// Compares the coordinates separately with EXPECT, so one wrong corner does not stop the loop over
// the others. The default tolerance of 0.01 absorbs the float rounding of corners computed through
// cos and sin.
void ExpectPoint(const TGPPointF& actual, const TGPPointF& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

// The tolerance has no default because it depends on the form: callers pass 0.01 where the edges
// are exact, and 0.5 or 0.6 for the ellipse and the paths derived from it.
void ExpectRect(const TGPRectF& actual, const TGPRectF& expected, float tolerance)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Width, expected.Width, tolerance);
    EXPECT_NEAR(actual.Height, expected.Height, tolerance);
}

// Passes r for both rectangles of BuildFormPaths; tests that need the two to differ call that
// function themselves. The inset is expected to contain the line: callers pass line width plus
// margin, for example 4, 10 and 6.
TFormPaths Built(const TFormShape& shape, const TGPRectF& r, float lineWidth = 0, float inset = 0, float margin = 0)
{
    TFormPaths p;
    BuildFormPaths(shape, r, r, lineWidth, inset, margin, p);
    return p;
}

// Sets only the kind, so everything else keeps the defaults of TFormShape. Some expectations rest
// on these, such as the 50 unit cut of the crosses and the 25 percent of the slanted forms; a
// changed default shows up there.
TFormShape Kind(int kind)
{
    TFormShape s;
    s.Kind = kind;
    return s;
}

// Twice as wide as high, so that a mix-up of width and height shows. The centre is (200, 100) and
// half the shorter side is 100, which is the radius of the polygons and stars below.
const TGPRectF Wide{0, 0, 400, 200};

// --- regular polygons and stars ------------------------------------------------------------------------

TEST(FormOutlines, RegularPolygonInAWideBoxStaysRegular)
{
    for (int n : {3, 5, 6, 8, 50}) {
        for (float rotation : {0.0f, 30.0f, -45.0f}) {
            SCOPED_TRACE(testing::Message() << n << " corners, turned " << rotation);
            const std::vector<TGPPointF> v = RegularVertices(Wide, n, rotation);
            ASSERT_EQ(v.size(), size_t(n));
            for (int k = 0; k < n; ++k) {
                // Corners run counter-clockwise and the last one, not the first, points up. With n
                // = 5 and no rotation, k = 0 lies at 162 degrees, about (104.9, 69.1), and k = 4
                // at 450 degrees, which is (200, 0). The sine is subtracted because y grows
                // downwards.
                const double a = (rotation + 90 + 360.0 / n * (k + 1)) * Deg;
                ExpectPoint(v[size_t(k)], {float(200 + 100 * std::cos(a)), float(100 - 100 * std::sin(a))});
            }
            auto polygon = Kind(fkPolygon);
            polygon.Corners = n;
            polygon.Rotation = int(rotation);
            const auto figures = Figures(Built(polygon, Wide).Form);
            ASSERT_EQ(figures.size(), 1u);
            // Only the number of corners is checked on the built form; their positions are covered
            // by the RegularVertices check above.
            EXPECT_EQ(figures[0].size(), size_t(n));
        }
    }
}

TEST(FormOutlines, CornerCountsAreClampedOnUse)
{
    struct Case {
        int kind, stored, used;
    };
    // Polygons use 3 to 50 corners and stars 5 to 50, while the star polygon shares the lower
    // limit of 3. The stored value may be anything, zero and negative included, since the limit is
    // applied where the count is used.
    const Case cases[] = {
        {fkPolygon, 0, 3}, {fkPolygon, -7, 3}, {fkPolygon, 1000, 50}, {fkSternPolygon, 2, 3},
        {fkStern, 4, 5},   {fkStern, 0, 5},    {fkStern, 51, 50},     {fkPolygon, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormCorners(c.kind, c.stored), c.used) << c.kind << " " << c.stored;
        auto shape = Kind(c.kind);
        shape.Corners = c.stored;
        const TFormPaths p = Built(shape, Wide, 4, 10, 6);
        size_t points = 0;
        for (const auto& f : Figures(p.Form))
            points += f.size();
        // A star polygon has an inner corner after each outer one, so a stored 2 becomes 3 and
        // gives 6 points. The star has one point per corner however many figures it falls into: a
        // stored 51 becomes 50, drawn as two figures of 25.
        EXPECT_EQ(points, size_t(c.kind == fkSternPolygon ? 2 * c.used : c.used));
        const TGPRectF text = Bounds(p.Text);
        // The star's text region takes off line width / (n - 4), as StarInnerCornersAndTextRegion
        // spells out. A stored 4 used as it stands would divide by zero, so this also shows that
        // the limit reaches the derived paths.
        EXPECT_TRUE(std::isfinite(text.Width) && std::isfinite(text.Height));
    }
}

TEST(FormOutlines, StarsOddAndEven)
{
    auto star = Kind(fkStern);
    star.Corners = 6;
    const auto six = Figures(Built(star, Wide).Form);
    ASSERT_EQ(six.size(), 2u) << "6 points: two triangles";
    EXPECT_EQ(six[0].size(), 3u);
    EXPECT_EQ(six[1].size(), 3u);
    const std::vector<TGPPointF> v6 = RegularVertices(Wide, 6, 0);
    // Each triangle takes every second vertex: the first uses 0, 2 and 4, the second 1, 3 and 5.
    ExpectPoint(six[0][1], v6[2]);
    ExpectPoint(six[1][0], v6[1]);

    star.Corners = 5;
    const auto five = Figures(Built(star, Wide).Form);
    ASSERT_EQ(five.size(), 1u) << "5 points: one pentagram";
    const std::vector<TGPPointF> v5 = RegularVertices(Wide, 5, 0);
    // Stepping by two around an odd count visits every vertex before it returns to the start: 0,
    // 2, 4, then 6 and 8 wrap to 1 and 3. That is why five points need just one figure.
    const int order[5] = {0, 2, 4, 1, 3};
    ASSERT_EQ(five[0].size(), 5u);
    for (int i = 0; i < 5; ++i)
        ExpectPoint(five[0][size_t(i)], v5[size_t(order[i])]);
    // Both are solid, the middle where the edges cross included.
    EXPECT_TRUE(Built(star, Wide).Form.IsVisible(200, 100));
    // The middle lies inside both triangles, as it is wound round twice in the pentagram, so an
    // alternating fill would leave a hole there.
    star.Corners = 6;
    EXPECT_TRUE(Built(star, Wide).Form.IsVisible(200, 100));
}

TEST(FormOutlines, StarInnerCornersAndTextRegion)
{
    const TGPPointF c{200, 100};
    struct Case {
        int n;
        float lineWidth, margin;
    };
    const Case cases[] = {{5, 0, 10}, {6, 6, 10}, {8, 3, 0}, {12, 0, 0}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.n);
        const double e = 360.0 / t.n;
        // Radius at which neighbouring star edges cross, for outer points at 100. For n = 6 it is
        // 100 * 0.5 / 0.866 = 57.74.
        const double inner = 100 * std::cos(2 * std::numbers::pi / t.n) / std::cos(std::numbers::pi / t.n);
        EXPECT_NEAR(StarInnerRadius(RegularVertices(Wide, t.n, 0), c), inner, 0.01);
        auto star = Kind(fkStern);
        star.Corners = t.n;
        const TFormPaths p = Built(star, Wide, t.lineWidth, t.lineWidth + t.margin, t.margin);
        const auto text = Figures(p.Text);
        // The text region is one polygon even where the form itself consists of two figures, as
        // with 6, 8 and 12 points.
        ASSERT_EQ(text.size(), 1u);
        ASSERT_EQ(text[0].size(), size_t(t.n));
        const double radius = inner - t.lineWidth / (t.n - 4) - t.margin;
        for (int k = 0; k < t.n; ++k) {
            // The half step e / 2 puts the region's corners between the star's points, in line
            // with its inner corners.
            const double a = (90 + e * (k + 1) + e / 2) * Deg;
            ExpectPoint(text[0][size_t(k)], {float(200 + radius * std::cos(a)), float(100 - radius * std::sin(a))});
        }
    }
    EXPECT_NEAR(StarInnerRadius(RegularVertices(Wide, 5, 0), c) / 100, 0.381966, 1e-5) << "the pentagram's ratio";
}

TEST(FormOutlines, StarShadowIsTheSolidStarGrown)
{
    auto star = Kind(fkStern);
    star.Corners = 5;
    const TFormPaths flat = Built(star, Wide);
    const auto outline = Figures(flat.Shadow);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].size(), 10u) << "without outline the 2n-point outline itself";
    EXPECT_TRUE(flat.Shadow.IsVisible(200, 100)) << "solid in the middle";
    const TFormPaths lined = Built(star, Wide, 10, 10, 0);
    const TGPRectF grown = Bounds(lined.Shadow), plain = Bounds(flat.Shadow);
    // The upper point of the plain star lies at y = 0 and half of the line is 5. The check asks
    // only for more than 4, leaving room for how the tip is joined.
    EXPECT_LT(grown.Y, plain.Y - 4) << "grown by half the line width";
    EXPECT_TRUE(lined.Shadow.IsVisible(200, 100));
}

TEST(FormOutlines, StarPolygonSharpness)
{
    auto shape = Kind(fkSternPolygon);
    shape.Corners = 4;
    for (int sharpness : {0, 50, 99, 150}) {
        shape.Sharpness = sharpness;
        const auto f = Figures(Built(shape, Wide).Form);
        ASSERT_EQ(f.size(), 1u);
        ASSERT_EQ(f[0].size(), 8u);
        const double used = std::min(sharpness, 99);
        // Sharpness pulls the inner corners towards the centre: 0 leaves them at 70.71, as far out
        // as the middles of a square's sides, and 50 halves that to 35.36. Use stops at 99, so 150
        // still leaves 0.71 and the inner corners never meet in the centre.
        const double inner = 100 * std::sin(45 * Deg) * (100 - used) / 100;
        EXPECT_NEAR(std::hypot(f[0][1].X - 200, f[0][1].Y - 100), inner, 0.01) << sharpness;
        EXPECT_NEAR(std::hypot(f[0][0].X - 200, f[0][0].Y - 100), 100, 0.01);
    }
}

// --- crosses, slanted forms, stripe, boards ---------------------------------------------------------------

TEST(FormOutlines, CrossIndentation)
{
    struct Case {
        bool relative;
        int percent, rounding;
        float d;
    };
    // The relative cut is a percentage of the shorter side, 200, held between 0 and 45: 25 gives
    // 50 and 80 gives 90. The absolute cut is taken as it is up to half that side, so 100 stays
    // 100, but anything larger drops to the 45 percent value, 90.
    const Case cases[] = {
        {true, 25, 0, 50},  {true, 45, 0, 90},    {true, 80, 0, 90},   {true, -5, 0, 0},
        {false, 0, 60, 60}, {false, 0, 100, 100}, {false, 0, 101, 90}, {false, 0, 150, 90},
    };
    for (const Case& c : cases) {
        TFormShape s = Kind(fkKreuzEckig);
        s.IndentRelative = c.relative;
        s.Percent = c.percent;
        s.Rounding = c.rounding;
        EXPECT_FLOAT_EQ(CrossIndentation(s, Wide), c.d) << c.relative << " " << c.percent << " " << c.rounding;
    }
}

TEST(FormOutlines, CrossesCutTheirCorners)
{
    TFormShape s = Kind(fkKreuzEckig);
    const auto square = Figures(Built(s, Wide).Form);
    ASSERT_EQ(square.size(), 1u);
    const std::vector<TGPPointF> expected = {{50, 0},    {350, 0},  {350, 50}, {400, 50}, {400, 150}, {350, 150},
                                             {350, 200}, {50, 200}, {50, 150}, {0, 150},  {0, 50},    {50, 50}};
    ASSERT_EQ(square[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectPoint(square[0][i], expected[i]);

    // The probes tell the three cuts apart. (30, 30) is 42.4 from the corner, inside the concave
    // cut, but 30.4 from (25, 0) and so outside both small circles; (45, 45) is 63.6 from the
    // corner and lost to the square cut alone.
    struct Probe {
        float x, y;
        bool inSquare, inConcave, inRounded;
    };
    // d = 50 at each corner; the concave cut is a quarter circle of radius 50 about the corner,
    // the rounded cut two of radius 25 centred on the edges 25 away from it.
    const Probe probes[] = {
        {5, 5, false, false, false},     {45, 5, false, false, false}, {60, 10, true, true, true},
        {30, 30, false, false, true},    {45, 45, false, true, true},  {200, 100, true, true, true},
        {395, 195, false, false, false}, {398, 100, true, true, true}, {10, 30, false, false, false},
    };
    TFormShape concave = Kind(fkKreuzKonkav), rounded = Kind(fkKreuzRund);
    const TFormPaths c = Built(concave, Wide), r = Built(rounded, Wide);
    const TFormPaths q = Built(s, Wide);
    for (const Probe& p : probes) {
        EXPECT_EQ(q.Form.IsVisible(p.x, p.y), p.inSquare) << p.x << "," << p.y;
        EXPECT_EQ(c.Form.IsVisible(p.x, p.y), p.inConcave) << p.x << "," << p.y;
        EXPECT_EQ(r.Form.IsVisible(p.x, p.y), p.inRounded) << p.x << "," << p.y;
    }
    // The cuts take only the corners, so the middle part of each side still touches the box.
    ExpectRect(Bounds(c.Form), Wide, 0.01f);
}

TEST(FormOutlines, QuarterTurnOfParallelogramAndTrapezium)
{
    // The rotation acts in quarter turns: 45 counts as 0, 135 as 90, -100 as -90, and 270 equals
    // -90. The slant is measured along the side that serves as base, so the parallelogram's offset
    // is 300 upright but 150 after a quarter turn, and the trapezium's 150 and 75.
    struct Case {
        int kind, rotation;
        std::array<TGPPointF, 4> points;
    };
    // Percent 25: the parallelogram's offset is 75 % of the base, the trapezium's half of that.
    const Case cases[] = {
        {fkParallelogramm, 0, {{{0, 200}, {300, 0}, {400, 0}, {100, 200}}}},
        {fkParallelogramm, 90, {{{0, 0}, {400, 150}, {400, 200}, {0, 50}}}},
        {fkParallelogramm, 100, {{{0, 0}, {400, 150}, {400, 200}, {0, 50}}}},
        {fkParallelogramm, 180, {{{300, 200}, {0, 0}, {100, 0}, {400, 200}}}},
        {fkParallelogramm, -90, {{{0, 200}, {0, 150}, {400, 0}, {400, 50}}}},
        {fkParallelogramm, 270, {{{0, 200}, {0, 150}, {400, 0}, {400, 50}}}},
        {fkParallelogramm, 45, {{{0, 200}, {300, 0}, {400, 0}, {100, 200}}}},
        {fkTrapez, 0, {{{0, 200}, {150, 0}, {250, 0}, {400, 200}}}},
        {fkTrapez, 135, {{{0, 0}, {400, 75}, {400, 125}, {0, 200}}}},
        {fkTrapez, 200, {{{0, 0}, {400, 0}, {250, 200}, {150, 200}}}},
        {fkTrapez, -100, {{{0, 125}, {0, 75}, {400, 0}, {400, 200}}}},
    };
    for (const Case& c : cases) {
        TFormShape s = Kind(c.kind);
        s.Rotation = c.rotation;
        const auto f = Figures(Built(s, Wide).Form);
        ASSERT_EQ(f.size(), 1u);
        ASSERT_EQ(f[0].size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " turned " << c.rotation << " point " << i);
            ExpectPoint(f[0][i], c.points[i]);
        }
    }
}

TEST(FormOutlines, Stripe)
{
    TFormShape s = Kind(fkStreifen);
    s.StripeHeight = 100;
    s.StripePosition = 0;
    const TFormPaths full = Built(s, Wide);
    const auto f = Figures(full.Form);
    ASSERT_EQ(f.size(), 1u);
    // Height 100 %: from the top-left corner out to the distance m (200).
    const std::vector<TGPPointF> corner = {{0, 0}, {200, 0}, {0, 200}, {0, 0}};
    // At full height the band's inner edge shrinks to the corner itself, so the first and fourth
    // points coincide and the stripe is a triangle.
    for (size_t i = 0; i < 4; ++i)
        ExpectPoint(f[0][i], corner[i]);
    EXPECT_EQ(full.TextAngle, 45);

    struct Case {
        int position;
        float angle;
        TGPPointF middle;
    };
    // Height 50 %: a = 100, t = 100; the band between 100 and 200 from the corner.
    const Case cases[] = {
        {0, 45, {75, 75}}, {1, -45, {325, 75}}, {2, -45, {75, 125}}, {3, 45, {325, 125}}, {9, 45, {325, 125}}};
    // Positions 0 to 3 are the top-left, top-right, bottom-left and bottom-right corners, and 9 is
    // treated like 3. Opposite corners share a text angle. The middle is the mean of the band's
    // corners: (100, 0), (200, 0), (0, 200) and (0, 100) give (75, 75).
    for (const Case& c : cases) {
        s.StripePosition = c.position;
        s.StripeHeight = 50;
        const TFormPaths p = Built(s, Wide);
        EXPECT_EQ(p.TextAngle, c.angle) << c.position;
        ASSERT_TRUE(p.OwnTextRect);
        ExpectPoint(p.ReferencePoint, c.middle);
        ExpectPoint(RectFCenter(p.TextRect), c.middle);
        // The band turned upright is 282.8 long (at its long edge) and 70.7 high; the text keeps
        // clear of its ends by twice the height.
        EXPECT_NEAR(p.TextRect.Height, 70.7f, 0.5f);
        EXPECT_NEAR(p.TextRect.Width, 282.8f - 2 * 70.7f, 1.0f);
    }
}

TEST(FormOutlines, BoardBevelsAndDragPaths)
{
    // The bevels come in the order left, top, right, bottom. Each joins one outer side to the same
    // side of the rectangle 15 further in, here from (25, 35) to (95, 65), so neighbours share
    // their slanted edge.
    const auto b = BoardBevels(TGPRectF{10, 20, 100, 60}, 15);
    const std::array<std::array<TGPPointF, 4>, 4> expected{{
        {{{10, 20}, {25, 35}, {25, 65}, {10, 80}}},
        {{{10, 20}, {110, 20}, {95, 35}, {25, 35}}},
        {{{110, 20}, {110, 80}, {95, 65}, {95, 35}}},
        {{{110, 80}, {10, 80}, {25, 65}, {95, 65}}},
    }};
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 0; k < 4; ++k)
            ExpectPoint(b[i][k], expected[i][k]);

    TFormShape s = Kind(fkTafelVertieft);
    s.FrameWidth = 15;
    TFormPaths p;
    // The two rectangles differ by half the line of 4. Shadow and text follow the outer one: an
    // inset of 14 leaves 400 - 28 = 372 by 172, and the frame width of 15 does not add to it.
    BuildFormPaths(s, Wide, TGPRectF{2, 2, 396, 196}, 4, 14, 10, p);
    EXPECT_EQ(Figures(p.Form).size(), 4u);
    ExpectRect(Bounds(p.Shadow), Wide, 0.01f);
    ExpectRect(Bounds(p.Text), TGPRectF{14, 14, 372, 172}, 0.01f);
}

// --- fixed kinds and derived paths ---------------------------------------------------------------------------

TEST(FormOutlines, RectangleTakesItsPathsFromR)
{
    TFormPaths p;
    // The second rectangle is the first drawn in by half the line of 6. Only the form uses it; the
    // shadow keeps the outer box and the text is inset from that by 16, giving 368 by 168.
    BuildFormPaths(Kind(fkRechteck), Wide, TGPRectF{3, 3, 394, 194}, 6, 16, 10, p);
    ExpectRect(Bounds(p.Form), TGPRectF{3, 3, 394, 194}, 0.01f);
    ExpectRect(Bounds(p.Shadow), Wide, 0.01f);
    ExpectRect(Bounds(p.Text), TGPRectF{16, 16, 368, 168}, 0.01f);
}

TEST(FormOutlines, DerivedPathsLieInsideAndOutside)
{
    const TFormPaths plain = Built(Kind(fkEllipse), Wide);
    ExpectRect(Bounds(plain.Text), Wide, 0.5f);
    ExpectRect(Bounds(plain.Shadow), Wide, 0.5f);
    // A line of 10 and a margin of 10: text inset 20, inner contour 10 inside, shadow 5 outside.
    const TFormPaths lined = Built(Kind(fkEllipse), Wide, 10, 20, 10);
    // The text contour lies half the inset inside the form, 20 / 2 = 10, and the shadow half the
    // line outside, 10 / 2 = 5.
    ExpectRect(Bounds(lined.Text), TGPRectF{10, 10, 380, 180}, 0.6f);
    ExpectRect(Bounds(lined.Shadow), TGPRectF{-5, -5, 410, 210}, 0.6f);
    EXPECT_EQ(Figures(lined.Text).size(), 1u);
    // An inset that leaves no room gives no text region.
    const TFormPaths crowded = Built(Kind(fkRaute), TGPRectF{0, 0, 40, 40}, 0, 200, 200);
    EXPECT_EQ(crowded.Text.GetPointCount(), 0);
}

TEST(FormOutlines, RoundedAndCutCornersFollowTheirFlags)
{
    TFormShape s = Kind(fkAbgrRechteck);
    s.Rounding = 50;
    // Only the top-left flag stays on, through its default, so the other three corners must remain
    // square.
    s.CornerTopRight = s.CornerBottomLeft = s.CornerBottomRight = false;
    const TFormPaths rounded = Built(s, Wide);
    EXPECT_FALSE(rounded.Form.IsVisible(3, 3)) << "the top-left corner is rounded";
    EXPECT_TRUE(rounded.Form.IsVisible(397, 3));
    EXPECT_TRUE(rounded.Form.IsVisible(397, 197));
    EXPECT_TRUE(rounded.Form.IsVisible(3, 197));
    // Not uniform: 100 wide, 20 high.
    s.UniformRounding = false;
    s.HorzRounding = 100;
    s.VertRounding = 20;
    const TFormPaths flat = Built(s, Wide);
    // Against a corner ellipse centred on (100, 20), the point (40, 3) gives 0.36 + 0.72 = 1.08
    // and lies just outside, while (40, 18) gives 0.37 and lies inside. Swapped radii would not
    // pass both checks.
    EXPECT_FALSE(flat.Form.IsVisible(40, 3));
    EXPECT_TRUE(flat.Form.IsVisible(40, 18));

    s.Kind = fkAchteck;
    s.UniformRounding = true;
    s.Rounding = 1000; // kept on its side of the centre
    s.CornerTopRight = s.CornerBottomLeft = s.CornerBottomRight = true;
    const auto octagon = Figures(Built(s, Wide).Form);
    ASSERT_EQ(octagon.size(), 1u);
    ASSERT_EQ(octagon[0].size(), 8u);
    // The cut stops at half of each side, 200 across and 100 down, so neighbouring cuts meet. The
    // points where they meet are kept twice, which is why the count is still 8.
    ExpectPoint(octagon[0][0], {0, 100});
    ExpectPoint(octagon[0][1], {200, 0});
    s.CornerTopLeft = false;
    EXPECT_EQ(Figures(Built(s, Wide).Form)[0].size(), 7u) << "a corner without its flag stays a point";
}

TEST(FormOutlines, HexagonsAndDiamond)
{
    struct Case {
        int kind;
        TGPRectF s;
        std::vector<TGPPointF> points;
    };
    // The hexagon's tips take half the side they stand on: 100 for the wide box, 50 for the
    // standing one. In the box of 100 by 200 half the height would be 100, so the tip is held to
    // half the width and two pairs of points coincide, though six remain.
    const Case cases[] = {
        {fkRaute, Wide, {{200, 0}, {400, 100}, {200, 200}, {0, 100}}},
        {fkSechseckLiegend, Wide, {{0, 100}, {100, 0}, {300, 0}, {400, 100}, {300, 200}, {100, 200}}},
        {fkSechseckLiegend, TGPRectF{0, 0, 100, 200}, {{0, 100}, {50, 0}, {50, 0}, {100, 100}, {50, 200}, {50, 200}}},
        {fkSechseckStehend, TGPRectF{0, 0, 100, 300}, {{50, 0}, {100, 50}, {100, 250}, {50, 300}, {0, 250}, {0, 50}}},
    };
    for (const Case& c : cases) {
        const auto f = Figures(Built(Kind(c.kind), c.s).Form);
        ASSERT_EQ(f.size(), 1u);
        ASSERT_EQ(f[0].size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
            ExpectPoint(f[0][i], c.points[i]);
    }
}

TEST(FormOutlines, UnknownKindsGiveNothing)
{
    // Line, inset and margin are not zero here, so shadow and text must stay empty because there
    // is no form, not because there is nothing to add.
    for (int kind : {-1, 19, 255}) {
        const TFormPaths p = Built(Kind(kind), Wide, 3, 13, 10);
        EXPECT_EQ(p.Form.GetPointCount(), 0);
        EXPECT_EQ(p.Shadow.GetPointCount(), 0);
        EXPECT_EQ(p.Text.GetPointCount(), 0);
    }
}

} // namespace
