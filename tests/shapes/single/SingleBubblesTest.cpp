// The single-outline shapes 382 to 411 (speech bubbles, X marks, crosses, crescents, light bulb,
// lenses and sickles): the straight ones vertex by vertex, the arcs by the quarter-arc rule to
// 1e-6, the cross whose edge only the path's join draws, the mirror images in their order or run
// backwards, the text envelopes and what the envelope does to text in 405 and 408, the points
// the descriptions of the designed bubbles and the light bulb name.
#include "OutlineChecks.h"

#include <gtest/gtest.h>

using namespace ShapeTest;
using namespace OutlineChecks;

namespace {

// The area of the drawn outline (flattened, shoelace).
double Area(const TGPGraphicsPath& path)
{
    const auto pts = Flat(path, 0.0005f);
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TGPPointF& p = pts[i];
        const TGPPointF& q = pts[(i + 1) % pts.size()];
        a += double(p.X) * q.Y - double(q.X) * p.Y;
    }
    return std::abs(a) / 2;
}

} // namespace

TEST(SingleBubbles, StraightShapesVertexByVertex)
{
    ExpectPolygon(OutlineOf(Build(382)),
                  {{0, 0}, {1, 0}, {1, 0.681}, {0.777, 0.681}, {0.465, 1}, {0.566, 0.681}, {0, 0.681}});
    ExpectPolygon(OutlineOf(Build(390)),
                  {{1, 0.177},
                   {1, 0.478},
                   {0.822, 0.637},
                   {0.462, 0.637},
                   {0.462, 1},
                   {0.286, 0.637},
                   {0.176, 0.637},
                   {0, 0.49},
                   {0, 0.177},
                   {0.206, 0},
                   {0.816, 0}});
    ExpectPolygon(OutlineOf(Build(391)),
                  {{0, 0.187},
                   {0.183, 0},
                   {0.788, 0},
                   {1, 0.187},
                   {1, 0.481},
                   {0.788, 0.627},
                   {0.712, 0.627},
                   {0.532, 1},
                   {0.532, 0.627},
                   {0.183, 0.627},
                   {0, 0.481}});
    ExpectPolygon(OutlineOf(Build(392)),
                  {{0, 0},
                   {0.2, 0},
                   {0.5, 0.3},
                   {0.8, 0},
                   {1, 0},
                   {1, 0.2},
                   {0.7, 0.5},
                   {1, 0.8},
                   {1, 1},
                   {0.8, 1},
                   {0.5, 0.7},
                   {0.2, 1},
                   {0, 1},
                   {0, 0.8},
                   {0.3, 0.5},
                   {0, 0.2}});
    ExpectPolygon(OutlineOf(Build(394)),
                  {{0.2, 0},
                   {0.5, 0.45},
                   {0.8, 0},
                   {1, 0.2},
                   {0.55, 0.5},
                   {1, 0.8},
                   {0.8, 1},
                   {0.5, 0.55},
                   {0.2, 1},
                   {0, 0.8},
                   {0.45, 0.5},
                   {0, 0.2}});
    // 399: an upright 0.1 wide, a crossbar from 0.1 to 0.9 between y 0.35 and 0.45, bars 0.1
    // thick across each arm, each arm 0.05 beyond its bar; from the upper left inner corner.
    ExpectPolygon(OutlineOf(Build(399)),
                  {{0.45, 0.35}, {0.45, 0.15}, {0.35, 0.15}, {0.35, 0.05}, {0.45, 0.05}, {0.45, 0},    {0.55, 0},
                   {0.55, 0.05}, {0.65, 0.05}, {0.65, 0.15}, {0.55, 0.15}, {0.55, 0.35}, {0.75, 0.35}, {0.75, 0.25},
                   {0.85, 0.25}, {0.85, 0.35}, {0.9, 0.35},  {0.9, 0.45},  {0.85, 0.45}, {0.85, 0.55}, {0.75, 0.55},
                   {0.75, 0.45}, {0.55, 0.45}, {0.55, 0.85}, {0.65, 0.85}, {0.65, 0.95}, {0.55, 0.95}, {0.55, 1},
                   {0.45, 1},    {0.45, 0.95}, {0.35, 0.95}, {0.35, 0.85}, {0.45, 0.85}, {0.45, 0.45}, {0.25, 0.45},
                   {0.25, 0.55}, {0.15, 0.55}, {0.15, 0.45}, {0.1, 0.45},  {0.1, 0.35},  {0.15, 0.35}, {0.15, 0.25},
                   {0.25, 0.25}, {0.25, 0.35}});
}

TEST(SingleBubbles, MirrorImagesInTheirOrderOrRunBackwards)
{
    struct TCase {
        int Member, Base;
        const TTransformFn* Transform;
        bool Backwards;
        int First;
    };
    const TCase cases[] = {
        {383, 382, &Mirror, false, 0},  {385, 384, &Mirror, false, 0}, {387, 386, &Mirror, false, 0},
        {389, 388, &Mirror, false, 0},  {401, 400, &Mirror, false, 0}, {402, 400, &Exchange, false, 0},
        {403, 402, &MirrorY, false, 0}, {407, 406, &MirrorY, true, 0}, {409, 408, &Mirror, true, 1},
        {411, 410, &Mirror, true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Member);
        EXPECT_TRUE(
            IsPartForPart(OutlineOf(Build(c.Member)), OutlineOf(Build(c.Base)), *c.Transform, c.Backwards, c.First));
    }
    // 409 begins with its straight edge, 411 with the lower inner arc, as the catalogue lists
    // them, although a plain run backwards would begin with the outer arc.
    EXPECT_TRUE(PartIs(*OutlineOf(Build(409)).Parts(0), {{0.5, 0.87}, {0.5, 0.13}}));
    EXPECT_TRUE(
        PartIs(*OutlineOf(Build(411)).Parts(0), {{0.5, 0.87}, {0.5828426, 0.87}, {0.65, 0.70434508}, {0.65, 0.5}}));
}

TEST(SingleBubbles, XMarkWithRoundedArmEnds)
{
    const auto shape = Build(393);
    const TGPExtPolygon& o = OutlineOf(shape);
    ASSERT_EQ(o.PartCount(), 16);
    const std::vector<TPoints> group = {{{0.05, 0.25}, {-0.0052284, 0.1947716}, {-0.0052284, 0.1052284}, {0.05, 0.05}},
                                        {{0.05, 0.05}, {0.1052284, -0.0052284}, {0.1947716, -0.0052284}, {0.25, 0.05}},
                                        {{0.25, 0.05}, {0.5, 0.3}},
                                        {{0.5, 0.3}, {0.75, 0.05}}};
    // Each group the one before turned a quarter about the centre.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) {
            TPoints turned = group[size_t(i)];
            for (auto& p : turned)
                for (int q = 0; q < k; ++q)
                    p = {1 - p[1], p[0]};
            EXPECT_TRUE(PartIs(*o.Parts(4 * k + i), turned)) << k << " " << i;
        }
    // The notches' edges lie on the lines of 392's bars, x - y = 0.2 and x + y = 0.8.
    for (int i : {2, 3}) {
        const TGPPointF a = o.Parts(i)->StartPoint(), b = o.Parts(i)->EndPoint();
        const float s = i == 2 ? 1.0f : -1.0f;
        EXPECT_NEAR(a.X - s * a.Y, i == 2 ? 0.2 : 0.8, 1e-6) << i;
        EXPECT_NEAR(b.X - s * b.Y, i == 2 ? 0.2 : 0.8, 1e-6) << i;
    }
    // Each cap is a half circle of radius 0.1 times the root of 2 about (0.15, 0.15) (and its
    // turns): its curves keep that distance from the centre to within the Bezier's error.
    for (int k = 0; k < 4; ++k) {
        TGPPointF centre{0.15f, 0.15f};
        for (int q = 0; q < k; ++q)
            centre = Quarter(centre);
        for (int i : {4 * k, 4 * k + 1}) {
            const auto p = PointsOf(*o.Parts(i)).Points;
            for (int step = 0; step <= 16; ++step) {
                const double t = step / 16.0, u = 1 - t;
                const double x =
                    u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X + t * t * t * p[3].X;
                const double y =
                    u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y + t * t * t * p[3].Y;
                EXPECT_NEAR(std::hypot(x - centre.X, y - centre.Y), 0.1 * std::sqrt(2.0), 1e-4) << i << " " << t;
            }
        }
    }
}

TEST(SingleBubbles, CrossWithoutAPartForOneEdge)
{
    const auto shape = Build(395);
    const TGPExtPolygon& o = OutlineOf(shape);
    ASSERT_EQ(o.PartCount(), 11);
    EXPECT_TRUE(PartIs(*o.Parts(0), {{0.4, 0}, {0.6, 0}}));
    EXPECT_TRUE(PartIs(*o.Parts(1), {{0.6, 0.2}, {0.8, 0.2}}));
    EXPECT_TRUE(PartIs(*o.Parts(10), {{0.4, 0.2}, {0.4, 0}}));
    for (int i = 0; i < 11; ++i) {
        const TGPPointF a = o.Parts(i)->StartPoint(), b = o.Parts(i)->EndPoint();
        EXPECT_FALSE(a.X == 0.6f && b.X == 0.6f && std::min(a.Y, b.Y) == 0 && std::max(a.Y, b.Y) == 0.2f)
            << "part " << i << " is the upper arm's right edge";
    }
    // The path draws it: one closed figure passing (0.6, 0) and then (0.6, 0.2), filling the
    // whole cross (an upright 0.2 by 1 and a bar of 0.6 by 0.2 across it).
    const auto figures = Figures(o.Path());
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0].Closed);
    bool joined = false;
    for (size_t i = 1; i < figures[0].Points.size(); ++i)
        joined = joined
            || (figures[0].Points[i - 1] == MakePointF(0.6f, 0) && figures[0].Points[i] == MakePointF(0.6f, 0.2f));
    EXPECT_TRUE(joined);
    EXPECT_NEAR(Area(o.Path()), 0.2 + 0.4 * 0.2, 1e-6);
    for (auto [x, y] : {std::pair{0.59f, 0.01f}, std::pair{0.59f, 0.19f}, std::pair{0.41f, 0.1f},
                        std::pair{0.79f, 0.3f}, std::pair{0.21f, 0.3f}, std::pair{0.5f, 0.99f}})
        EXPECT_TRUE(Filled(*shape, x, y)) << x << ", " << y;
    for (auto [x, y] : {std::pair{0.61f, 0.1f}, std::pair{0.7f, 0.5f}, std::pair{0.3f, 0.1f}})
        EXPECT_FALSE(Filled(*shape, x, y)) << x << ", " << y;
}

TEST(SingleBubbles, ArcsByTheQuarterArcRule)
{
    // Caps of radius 0.1 (396, 397), lobes of 0.05 (398), crescents of 0.5 and 0.3 (400), the
    // sickle's hollow of 0.15 by 0.37 (410): handles 0.552284 times the radius, to 1e-6.
    const auto s396 = Build(396);
    EXPECT_TRUE(PartIs(*OutlineOf(s396).Parts(1), {{0.4, 0.1}, {0.4, 0.0447716}, {0.4447716, 0}, {0.5, 0}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s396).Parts(2), {{0.5, 0}, {0.5552284, 0}, {0.6, 0.0447716}, {0.6, 0.1}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s396).Parts(5), {{0.7, 0.2}, {0.7552284, 0.2}, {0.8, 0.2447716}, {0.8, 0.3}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s396).Parts(13), {{0.3, 0.4}, {0.2447716, 0.4}, {0.2, 0.3552284}, {0.2, 0.3}}));

    // 397: an S-curve to the ball, halfway controls level with its ends, then the ball.
    const auto s397 = Build(397);
    EXPECT_TRUE(PartIs(*OutlineOf(s397).Parts(0), {{0.45, 0.25}, {0.45, 0.175}, {0.4, 0.175}, {0.4, 0.1}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s397).Parts(1), {{0.4, 0.1}, {0.4, 0.0447716}, {0.4447716, 0}, {0.5, 0}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s397).Parts(4), {{0.55, 0.25}, {0.625, 0.25}, {0.625, 0.2}, {0.7, 0.2}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s397).Parts(8), {{0.55, 0.35}, {0.55, 0.75}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s397).Parts(9), {{0.55, 0.75}, {0.55, 0.825}, {0.6, 0.825}, {0.6, 0.9}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s397).Parts(13), {{0.45, 0.75}, {0.45, 0.35}}));

    // 398: the top trefoil about (0.45, 0.1), (0.5, 0.05) and (0.55, 0.1).
    const auto s398 = Build(398);
    EXPECT_TRUE(PartIs(*OutlineOf(s398).Parts(0), {{0.45, 0.25}, {0.45, 0.15}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s398).Parts(1), {{0.45, 0.15}, {0.4223858, 0.15}, {0.4, 0.1276142}, {0.4, 0.1}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s398).Parts(3), {{0.45, 0.05}, {0.45, 0.0223858}, {0.4723858, 0}, {0.5, 0}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s398).Parts(6), {{0.6, 0.1}, {0.6, 0.1276142}, {0.5776142, 0.15}, {0.55, 0.15}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s398).Parts(7), {{0.55, 0.15}, {0.55, 0.25}}));
    // The left trefoil reaches x 0.2 with its lobe about (0.25, 0.3).
    EXPECT_TRUE(PartIs(*OutlineOf(s398).Parts(27), {{0.25, 0.35}, {0.2223858, 0.35}, {0.2, 0.3276142}, {0.2, 0.3}}));

    const auto s400 = Build(400);
    const TGPExtPolygon& c = OutlineOf(s400);
    ASSERT_EQ(c.PartCount(), 4);
    EXPECT_TRUE(PartIs(*c.Parts(0), {{0.5, 0}, {0.223858, 0}, {0, 0.223858}, {0, 0.5}}));
    EXPECT_TRUE(PartIs(*c.Parts(1), {{0, 0.5}, {0, 0.776142}, {0.223858, 1}, {0.5, 1}}));
    EXPECT_TRUE(PartIs(*c.Parts(2), {{0.5, 1}, {0.3343148, 1}, {0.2, 0.776142}, {0.2, 0.5}}));
    EXPECT_TRUE(PartIs(*c.Parts(3), {{0.2, 0.5}, {0.2, 0.223858}, {0.3343148, 0}, {0.5, 0}}));
    // 0.2 wide at y 0.5, hollow towards the right.
    EXPECT_TRUE(Filled(*s400, 0.1f, 0.5f));
    EXPECT_FALSE(Filled(*s400, 0.3f, 0.5f));

    const auto s410 = Build(410);
    const TGPExtPolygon& k = OutlineOf(s410);
    ASSERT_EQ(k.PartCount(), 4);
    EXPECT_TRUE(PartIs(*k.Parts(0), {{0, 0.5}, {0.2, 0.15}, {0.5, 0.13}, {0.5, 0.13}}));
    EXPECT_TRUE(PartIs(*k.Parts(1), {{0.5, 0.13}, {0.4171574, 0.13}, {0.35, 0.29565492}, {0.35, 0.5}}));
    EXPECT_TRUE(PartIs(*k.Parts(2), {{0.35, 0.5}, {0.35, 0.70434508}, {0.4171574, 0.87}, {0.5, 0.87}}));
    EXPECT_TRUE(PartIs(*k.Parts(3), {{0.5, 0.87}, {0.5, 0.87}, {0.2, 0.85}, {0, 0.5}}));
}

TEST(SingleBubbles, LensesGivenInFull)
{
    const auto s405 = Build(405);
    EXPECT_TRUE(PartIs(*OutlineOf(s405).Parts(0), {{0, 0.5}, {0.3, 0}, {0.7, 0}, {1, 0.5}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s405).Parts(1), {{1, 0.5}, {0.7, 1}, {0.3, 1}, {0, 0.5}}));
    const auto s406 = Build(406);
    EXPECT_TRUE(PartIs(*OutlineOf(s406).Parts(1), {{1, 0.5}, {0, 0.5}}));
    const auto s407 = Build(407);
    EXPECT_TRUE(PartIs(*OutlineOf(s407).Parts(0), {{0, 0.5}, {1, 0.5}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s407).Parts(1), {{1, 0.5}, {0.7, 1}, {0.3, 1}, {0, 0.5}}));
    const auto s408 = Build(408);
    EXPECT_TRUE(PartIs(*OutlineOf(s408).Parts(1), {{0.5, 0.13}, {0.5, 0.87}}));
    EXPECT_TRUE(PartIs(*OutlineOf(s408).Parts(2), {{0.5, 0.87}, {0.5, 0.87}, {0.2, 0.85}, {0, 0.5}}));
}

TEST(SingleBubbles, OnlyTheLensesHaveATextEnvelope)
{
    for (int n = 382; n <= 411; ++n) {
        const auto shape = Build(n);
        EXPECT_EQ(shape->HasTextEnvelope(), n >= 405) << n;
    }
}

TEST(SingleBubbles, EnvelopeOfTheLensAndTheOvalHalf)
{
    const TGPRectF field{0, 0, 400, 200};
    // The field's top edge, densified by the warp.
    TGPGraphicsPath top;
    top.AddLine(TGPPointF{0, 0}, TGPPointF{400, 0});

    // 405: the top edge follows the upper arch, whose middle lies at 0.125 of the height.
    TGPGraphicsPath warped;
    ASSERT_TRUE(Build(405)->WarpTextPath(field, top, warped));
    const TGPPointF* middle = nullptr;
    for (const TGPPointF& p : warped.Points())
        if (!middle || std::abs(p.X - 200) < std::abs(middle->X - 200))
            middle = &p;
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->X, 200, 0.5);
    EXPECT_NEAR(middle->Y, 0.125 * 200, 0.3);
    // Its ends stay at the lens's tips on the middle line.
    EXPECT_TRUE(PointNear(warped.Points().front(), 0, 100, 0.5f));
    EXPECT_TRUE(PointNear(warped.Points().back(), 400, 100, 0.5f));

    // 408: between the left arc and the straight right edge, which meet at (0.5, 0.13) and
    // (0.5, 0.87): the top edge narrows to the single point at the upper corner.
    TGPGraphicsPath narrowed;
    ASSERT_TRUE(Build(408)->WarpTextPath(field, top, narrowed));
    ASSERT_GT(narrowed.GetPointCount(), 10);
    for (const TGPPointF& p : narrowed.Points())
        EXPECT_TRUE(PointNear(p, 0.5f * 400, 0.13f * 200, 0.01f)) << p.X << ", " << p.Y;

    // A shape without envelope bends nothing.
    TGPGraphicsPath unbent;
    EXPECT_FALSE(Build(404)->WarpTextPath(field, top, unbent));
}

TEST(SingleBubbles, DesignedOutlinesPassThePointsTheirDescriptionsName)
{
    struct TMark {
        int Number;
        float X, Y;
    };
    const TMark marks[] = {
        // 384: the tail from the end of the lower right corner to its tip and back to its base,
        // the corners 0.232, 0.231 and 0.214 wide and 0.173 and 0.174 high.
        {384, 0.786f, 0.709f},
        {384, 0.511f, 1},
        {384, 0.621f, 0.709f},
        {384, 0.232f, 0.709f},
        {384, 0, 0.535f},
        {384, 0, 0.173f},
        {384, 0.232f, 0},
        {384, 0.769f, 0},
        {384, 1, 0.173f},
        {384, 1, 0.535f},
        // 386: the curved tail's outer edge through (0.769, 0.899) to its tip, its inner edge
        // through (0.663, 0.855) back to the lower edge; corners about 0.162 by 0.12.
        {386, 0.836f, 0.74f},
        {386, 0.769f, 0.899f},
        {386, 0.561f, 1},
        {386, 0.663f, 0.855f},
        {386, 0.618f, 0.738f},
        {386, 0.163f, 0.738f},
        {386, 0, 0.618f},
        {386, 0, 0.12f},
        {386, 0.162f, 0},
        {386, 0.838f, 0},
        {386, 1, 0.121f},
        {386, 1, 0.618f},
        // 388: the straight upper edge from 0.24 to 0.76, the sides out to the edges at y 0.327,
        // the narrow tail from 0.218 to 0.408 with its tip at (0.314, 1).
        {388, 0.24f, 0},
        {388, 0.76f, 0},
        {388, 0, 0.327f},
        {388, 1, 0.327f},
        {388, 0.218f, 0.635f},
        {388, 0.408f, 0.635f},
        {388, 0.314f, 1},
        // 404: the glass's top and its widest place, the neck, three ridges on each side, the
        // cap.
        {404, 0.499f, 0},
        {404, 0, 0.352f},
        {404, 1, 0.344f},
        {404, 1, 0.36f},
        {404, 0.339f, 0.766f},
        {404, 0.653f, 0.762f},
        {404, 0.3f, 0.8f},
        {404, 0.3f, 0.868f},
        {404, 0.3f, 0.928f},
        {404, 0.684f, 0.8f},
        {404, 0.684f, 0.868f},
        {404, 0.684f, 0.928f},
        {404, 0.339f, 0.834f},
        {404, 0.653f, 0.898f},
        {404, 0.492f, 1},
    };
    int current = -1;
    std::vector<TGPPointF> outline;
    for (const TMark& m : marks) {
        if (m.Number != current) {
            current = m.Number;
            outline = DrawnOutline(current);
        }
        EXPECT_LE(DistanceToPolyline(TGPPointF{m.X, m.Y}, outline), 0.002 + 1e-6)
            << m.Number << " at (" << m.X << ", " << m.Y << ")";
    }
    // 404's only line is the short upright edge at the glass's widest place on the right.
    const auto bulb = Build(404);
    EXPECT_TRUE(PartIs(*OutlineOf(bulb).Parts(19), {{1, 0.344}, {1, 0.36}}));
}
