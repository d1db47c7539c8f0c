// The single-outline shapes 304 to 337 (airliners, star, braces, arrows, heart, flowers, stars,
// bursts, crosses, pinwheels): the ones given in full point for point, the exact images part for
// part, the stars given by one sector as turned, joined and snapped copies, the near symmetries
// and relations on the drawn outline, the points the descriptions name on the designed outlines,
// fill probes and outlines that do not cross themselves.
#include "OutlineChecks.h"

#include <gtest/gtest.h>

using namespace ShapeTest;
using namespace OutlineChecks;

// --- given in full ---------------------------------------------------------------------------------

TEST(SingleStars, ArrowsGivenInFull)
{
    const auto s309 = Build(309);
    const TGPExtPolygon& a = OutlineOf(s309);
    ASSERT_EQ(a.PartCount(), 24);
    EXPECT_TRUE(PartIs(*a.Parts(0), {{0.362, 0.364}, {0.357, 0.877}}));
    EXPECT_TRUE(PartIs(*a.Parts(2), {{0.357, 0.880}, {0.357, 0.919}, {0.369, 0.949}, {0.393, 0.969}}));
    EXPECT_TRUE(PartIs(*a.Parts(3), {{0.393, 0.969}, {0.418, 0.990}, {0.453, 1.000}, {0.500, 1.000}}));
    EXPECT_TRUE(PartIs(*a.Parts(7), {{0.643, 0.877}, {0.638, 0.364}}));
    EXPECT_TRUE(PartIs(*a.Parts(12), {{0.955, 0.453}, {0.985, 0.431}, {1.000, 0.406}, {1.000, 0.379}}));
    EXPECT_TRUE(PartIs(*a.Parts(15), {{0.933, 0.288}, {0.500, 0.000}}));
    EXPECT_TRUE(PartIs(*a.Parts(16), {{0.500, 0.000}, {0.065, 0.288}}));
    EXPECT_TRUE(PartIs(*a.Parts(21), {{0.146, 0.486}, {0.165, 0.486}, {0.184, 0.483}, {0.203, 0.475}}));
    EXPECT_TRUE(PartIs(*a.Parts(23), {{0.259, 0.444}, {0.362, 0.364}}));

    const TPoints vertices313 = {{0.492, 0.000}, {0.339, 0.292}, {0.000, 0.502}, {0.000, 0.512},
                                 {0.186, 0.512}, {0.186, 1.000}, {0.813, 1.000}, {0.813, 0.512},
                                 {1.000, 0.512}, {1.000, 0.502}, {0.661, 0.292}, {0.507, 0.000}};
    const auto s313 = Build(313);
    const TGPExtPolygon& b = OutlineOf(s313);
    ASSERT_EQ(b.PartCount(), 12);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(PointNear(b.Parts(int(i))->StartPoint(), float(vertices313[i][0]), float(vertices313[i][1]), 1e-6f))
            << i;
    }
    EXPECT_TRUE(PartIs(*b.Parts(0), {{0.492, 0.000}, {0.476, 0.107}, {0.425, 0.204}, {0.339, 0.292}}));
    EXPECT_TRUE(PartIs(*b.Parts(1), {{0.339, 0.292}, {0.252, 0.380}, {0.140, 0.450}, {0.000, 0.502}}));
    EXPECT_TRUE(PartIs(*b.Parts(9), {{1.000, 0.502}, {0.860, 0.450}, {0.747, 0.380}, {0.661, 0.292}}));
    EXPECT_TRUE(PartIs(*b.Parts(10), {{0.661, 0.292}, {0.574, 0.204}, {0.523, 0.106}, {0.507, 0.000}}));
}

TEST(SingleStars, StarsGivenInFull)
{
    // 328: eight curves, cusps at the four tips.
    const auto s328 = Build(328);
    const TGPExtPolygon& o = OutlineOf(s328);
    ASSERT_EQ(o.PartCount(), 8);
    EXPECT_TRUE(PartIs(*o.Parts(0), {{1.000, 0.500}, {0.825, 0.499}, {0.700, 0.547}, {0.624, 0.644}}));
    EXPECT_TRUE(PartIs(*o.Parts(3), {{0.376, 0.642}, {0.298, 0.544}, {0.172, 0.496}, {0.000, 0.498}}));
    EXPECT_TRUE(PartIs(*o.Parts(5), {{0.376, 0.354}, {0.454, 0.257}, {0.496, 0.139}, {0.502, 0.000}}));
    EXPECT_TRUE(PartIs(*o.Parts(7), {{0.624, 0.355}, {0.700, 0.452}, {0.825, 0.500}, {1.000, 0.500}}));

    // 333: ten lines; 334 its mirror image part for part.
    ExpectPolygon(OutlineOf(Build(333)),
                  {{0.485, 0.000},
                   {0.661, 0.383},
                   {0.920, 0.447},
                   {0.661, 0.586},
                   {1.000, 1.000},
                   {0.551, 0.712},
                   {0.335, 0.910},
                   {0.440, 0.586},
                   {0.000, 0.379},
                   {0.435, 0.379}});

    // 322: the right half as listed, the left half its mirror image in reverse order except four
    // inner corners of its own.
    const TPoints right = {{0.500, 0.000}, {0.545, 0.353}, {0.654, 0.239}, {0.590, 0.417},
                           {0.760, 0.321}, {0.621, 0.445}, {1.000, 0.326}, {0.625, 0.524},
                           {0.791, 0.536}, {0.625, 0.573}, {0.760, 0.704}, {0.576, 0.623},
                           {0.867, 1.000}, {0.539, 0.662}, {0.584, 0.911}, {0.500, 0.699}};
    TPoints burst = right;
    for (size_t i = right.size() - 1; i-- > 1;)
        burst.push_back({1 - right[i][0], right[i][1]});
    burst[17] = {0.459, 0.662};
    burst[23] = {0.373, 0.524};
    burst[25] = {0.383, 0.445};
    burst[27] = {0.414, 0.417};
    ExpectPolygon(OutlineOf(Build(322)), burst);
}

TEST(SingleStars, QuartersAndArmsOfTheSymmetricStars)
{
    // 329 and 330: the lower right quarter as listed, the others its mirror images; the tips of
    // 329 on the top and bottom edges at x 0.143 and 0.859, those of 330 on the vertical axis at
    // x 0.498.
    ExpectPolygon(OutlineOf(Build(329)),
                  {{1, 0.5},
                   {0.58, 0.572},
                   {0.859, 1},
                   {0.557, 0.678},
                   {0.5, 0.976},
                   {0.443, 0.678},
                   {0.143, 1},
                   {0.42, 0.572},
                   {0, 0.5},
                   {0.42, 0.428},
                   {0.143, 0},
                   {0.443, 0.322},
                   {0.5, 0.024},
                   {0.557, 0.322},
                   {0.859, 0},
                   {0.58, 0.428}});
    ExpectPolygon(OutlineOf(Build(330)),
                  {{1, 0.5},
                   {0.696, 0.557},
                   {0.74, 0.689},
                   {0.575, 0.644},
                   {0.498, 1},
                   {0.425, 0.644},
                   {0.26, 0.689},
                   {0.304, 0.557},
                   {0, 0.5},
                   {0.304, 0.443},
                   {0.26, 0.311},
                   {0.425, 0.356},
                   {0.498, 0},
                   {0.575, 0.356},
                   {0.74, 0.311},
                   {0.696, 0.443}});

    // 326 and 327: the first arm as listed, each further arm the one before turned a quarter,
    // exactly to three decimals.
    const auto s326 = Build(326);
    const TGPExtPolygon& c = OutlineOf(s326);
    ExpectPolygon(c,
                  {{0.3, 0.3}, {0.3, 0.05}, {0.4, 0.1}, {0.5, 0},    {0.6, 0.1}, {0.7, 0.05}, {0.7, 0.3}, {0.95, 0.3},
                   {0.9, 0.4}, {1, 0.5},    {0.9, 0.6}, {0.95, 0.7}, {0.7, 0.7}, {0.7, 0.95}, {0.6, 0.9}, {0.5, 1},
                   {0.4, 0.9}, {0.3, 0.95}, {0.3, 0.7}, {0.05, 0.7}, {0.1, 0.6}, {0, 0.5},    {0.1, 0.4}, {0.05, 0.3}});
    const auto s327 = Build(327);
    const TGPExtPolygon& d = OutlineOf(s327);
    ASSERT_EQ(d.PartCount(), 16);
    EXPECT_TRUE(PartIs(*d.Parts(0), {{0.33, 0.33}, {0.33, 0}}));
    EXPECT_TRUE(PartIs(*d.Parts(1), {{0.33, 0}, {0.5, 0.17}}));
    EXPECT_TRUE(PartIs(*d.Parts(2), {{0.5, 0.17}, {0.67, 0}}));
    EXPECT_TRUE(PartIs(*d.Parts(3), {{0.67, 0}, {0.67, 0.33}}));
    for (const auto* o : {&c, &d}) {
        const int arm = o->PartCount() / 4;
        for (int i = arm; i < o->PartCount(); ++i) {
            TPartPoints turned = PointsOf(*o->Parts(i - arm));
            for (auto& p : turned.Points)
                p = Quarter(p);
            EXPECT_TRUE(SamePoints(PointsOf(*o->Parts(i)).Points, turned.Points, 1e-6))
                << o->PartCount() << " part " << i;
        }
    }
}

TEST(SingleStars, MirrorImagesPartForPart)
{
    struct TCase {
        int Member, Base;
        const TTransformFn* Transform;
    };
    for (const TCase& c :
         {TCase{305, 304, &Mirror}, TCase{311, 309, &MirrorY}, TCase{312, 309, &Exchange}, TCase{315, 313, &MirrorY},
          TCase{316, 313, &Exchange}, TCase{324, 323, &Mirror}, TCase{334, 333, &Mirror}}) {
        SCOPED_TRACE(c.Member);
        EXPECT_TRUE(IsPartForPart(OutlineOf(Build(c.Member)), OutlineOf(Build(c.Base)), *c.Transform));
    }
    // Their text rectangles are their own: 311's is not 309's mirrored, 316's not 313's exchanged.
    EXPECT_FALSE(RectNear(OutlineOf(Build(311)).InnerRect(), 0.363f, 0.076f, 0.275f, 0.844f, 1e-3f));
    EXPECT_FALSE(RectNear(OutlineOf(Build(316)).InnerRect(), 0.408f, 0.184f, 0.592f, 0.632f, 1e-3f));
}

// --- stars given by one sector ----------------------------------------------------------------------

namespace {

struct TSector {
    int Number;
    int Copies;
    double Step;     // degrees
    double Distance; // every point of a copy within this of the exactly turned sector point
    std::vector<TPoints> Parts;
};

const std::vector<TSector>& Sectors()
{
    static const std::vector<TSector> sectors = {
        {325,
         8,
         45,
         0.014,
         {{{0.566, 0.200}, {0.668, 0.240}}, {{0.668, 0.240}, {0.856, 0.155}}, {{0.856, 0.155}, {0.764, 0.341}}}},
        {331,
         8,
         45,
         0.005,
         {{{0.500, 0.000}, {0.600, 0.090}},
          {{0.600, 0.090}, {0.600, 0.260}},
          {{0.600, 0.260}, {0.719, 0.139}},
          {{0.719, 0.139}, {0.855, 0.145}}}},
        {332,
         8,
         45,
         0.005,
         {{{0.826, 0.123}, {0.824, 0.174}},
          {{0.824, 0.174}, {0.877, 0.170}},
          {{0.877, 0.170}, {0.821, 0.247}, {0.803, 0.312}, {0.825, 0.365}},
          {{0.825, 0.365}, {0.846, 0.418}, {0.905, 0.451}, {1.000, 0.463}}}},
        {336,
         8,
         45,
         0.006,
         {{{0.510, 0.481}, {0.534, 0.426}, {0.559, 0.371}, {0.584, 0.315}},
          {{0.584, 0.315}, {0.609, 0.260}, {0.635, 0.214}, {0.663, 0.176}},
          {{0.663, 0.176}, {0.691, 0.139}, {0.720, 0.115}, {0.751, 0.106}},
          {{0.751, 0.106}, {0.782, 0.096}, {0.816, 0.109}, {0.853, 0.145}},
          {{0.853, 0.145}, {0.889, 0.182}, {0.903, 0.216}, {0.893, 0.247}},
          {{0.893, 0.247}, {0.884, 0.279}, {0.860, 0.309}, {0.823, 0.337}},
          {{0.823, 0.337}, {0.786, 0.365}, {0.739, 0.392}, {0.684, 0.418}},
          {{0.684, 0.418}, {0.628, 0.443}, {0.572, 0.468}, {0.516, 0.492}}}},
        {337,
         12,
         30,
         0.006,
         {{{0.615, 0.069}, {0.652, 0.038}, {0.696, 0.038}, {0.750, 0.068}},
          {{0.750, 0.068}, {0.804, 0.099}, {0.827, 0.138}, {0.819, 0.185}}}},
    };
    return sectors;
}

} // namespace

TEST(SingleStars, SectorsTurnedJoinedAndKeptInTheBox)
{
    for (const TSector& s : Sectors()) {
        SCOPED_TRACE(s.Number);
        const auto shape = Build(s.Number);
        const TGPExtPolygon& o = OutlineOf(shape);
        const int n = int(s.Parts.size());
        ASSERT_EQ(o.PartCount(), n * s.Copies);
        // The first sector as given.
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(PartIs(*o.Parts(i), s.Parts[size_t(i)])) << i;
        // Every copy near the exactly turned sector, in each coordinate.
        double farthest = 0;
        for (int k = 1; k < s.Copies; ++k) {
            const TTransformFn turn = Turn(k * s.Step);
            for (int i = 0; i < n; ++i) {
                const auto got = PointsOf(*o.Parts(k * n + i)).Points;
                const TPoints& want = s.Parts[size_t(i)];
                for (size_t j = 0; j < want.size(); ++j) {
                    const TGPPointF exact = turn(TGPPointF{float(want[j][0]), float(want[j][1])});
                    farthest = std::max(
                        {farthest, double(std::abs(got[j].X - exact.X)), double(std::abs(got[j].Y - exact.Y))});
                }
            }
        }
        EXPECT_LE(farthest, s.Distance);
        // The copies meet exactly, the last one at the first point, and every point, control
        // points included, lies in the box.
        for (int i = 0; i < o.PartCount(); ++i) {
            EXPECT_EQ(o.Parts(i)->StartPoint(), o.Parts((i + o.PartCount() - 1) % o.PartCount())->EndPoint()) << i;
            for (const TGPPointF& p : PointsOf(*o.Parts(i)).Points) {
                EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << i << ": " << p.X << ", " << p.Y;
            }
        }
    }
}

TEST(SingleStars, SnappedCopiesMeetTheEdges)
{
    // Rounded, the turned copies miss the edges or leave the box; snapped, they reach them.
    // 331: the bottom tip, turned 135 degrees from the upper right one at (0.855, 0.145), would
    // lie at y 1.002.
    EXPECT_EQ(OutlineOf(Build(331)).Parts(15)->EndPoint(), MakePointF(0.5f, 1));
    // 337: the crest at the right edge would lie at x 0.999.
    EXPECT_EQ(OutlineOf(Build(337)).Parts(4)->EndPoint(), MakePointF(1, 0.501f));
    // 325: the tips where the catalogue lists them, each within 1.5 degrees of its direction.
    const auto s325 = Build(325);
    const TPoints tips = {{0.856, 0.155}, {1.000, 0.513}, {0.846, 0.863}, {0.502, 1.000},
                          {0.142, 0.852}, {0.000, 0.499}, {0.156, 0.141}, {0.502, 0.000}};
    for (int k = 0; k < 8; ++k) {
        const TGPPointF tip = OutlineOf(s325).Parts(3 * k + 1)->EndPoint();
        EXPECT_TRUE(PointNear(tip, float(tips[size_t(k)][0]), float(tips[size_t(k)][1]), 1e-6f)) << k;
        const double direction = std::atan2(tip.Y - 0.5, tip.X - 0.5) * 180 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(direction - (-45 + 45 * k), 360), 0, 1.5) << k;
    }
}

TEST(SingleStars, TheShapesFrom304To320TouchAllFourEdges)
{
    // Every one of them fills the unit box: its curves reach each edge, not just near it (the
    // four-leaf flower 319, turned about 0.4995, would stop at 0.999 on the right and bottom).
    for (int n = 304; n <= 320; ++n) {
        SCOPED_TRACE(n);
        const TGPRectF b = TightBounds(OutlineOf(Build(n)).Path());
        EXPECT_NEAR(b.X, 0, 0.0005);
        EXPECT_NEAR(b.Y, 0, 0.0005);
        EXPECT_NEAR(b.X + b.Width, 1, 0.0005);
        EXPECT_NEAR(b.Y + b.Height, 1, 0.0005);
    }
}

// --- relations and symmetries on the drawn outline ----------------------------------------------

TEST(SingleStars, NearSymmetriesAndRelations)
{
    struct TCase {
        int Number, Base;
        const char* What;
        TTransformFn Transform;
        double Distance;
    };
    // Undoes 335's stretch to 1.03 times its height about (0.5, 0.53).
    const auto unstretch = [](const TGPPointF& p) { return TGPPointF{p.X, 0.53f + (p.Y - 0.53f) / 1.03f}; };
    const TTransformFn turned335 = [&](const TGPPointF& p) {
        const TGPPointF t = Turn(72, 0.5, 0.53)(unstretch(p));
        return TGPPointF{t.X, 0.53f + (t.Y - 0.53f) * 1.03f};
    };
    const TCase cases[] = {
        {304, 304, "y", MirrorY, 0.002},
        {306, 306, "x", Mirror, 0.002},
        {306, 306, "y", MirrorY, 0.002},
        {306, 306, "diagonal", Exchange, 0.002},
        {306, 306, "other diagonal", AntiDiagonal, 0.002},
        {308, 307, "307 mirrored", Mirror, 0.007},
        {309, 309, "x", Mirror, 0.002},
        {310, 312, "312 mirrored", Mirror, 0.002},
        {313, 313, "x", Mirror, 0.002},
        {314, 316, "316 mirrored", Mirror, 0.002},
        {317, 317, "x", Mirror, 0.004},
        {318, 318, "x", Mirror, 0.012},
        {318, 318, "y", MirrorY, 0.012},
        {318, 318, "diagonal", Exchange, 0.012},
        {318, 318, "other diagonal", AntiDiagonal, 0.012},
        {319, 319, "x", Mirror, 0.003},
        {319, 319, "y", MirrorY, 0.003},
        {319, 319, "diagonal", Exchange, 0.003},
        {319, 319, "other diagonal", AntiDiagonal, 0.003},
        {320, 320, "x", Mirror, 0.009},
        {320, 320, "y", MirrorY, 0.009},
        {321, 321, "x", Mirror, 0.007},
        {321, 321, "y", MirrorY, 0.007},
        {322, 322, "x", Mirror, 0.004},
        {323, 323, "72 degrees", Turn(72, 0.545, 0.505), 0.03},
        {325, 325, "45 degrees", Turn(45), 0.014},
        {328, 328, "x", Mirror, 0.006},
        {328, 328, "y", MirrorY, 0.006},
        {329, 329, "x", Mirror, 0.002},
        {329, 329, "y", MirrorY, 0.004},
        {330, 330, "y", MirrorY, 0.002},
        {330, 330, "x", Mirror, 0.007},
        {331, 331, "45 degrees", Turn(45), 0.005},
        {332, 332, "45 degrees", Turn(45), 0.005},
        {335, 335, "x", Mirror, 0.003},
        {335, 335, "72 degrees, unstretched", turned335, 0.005 * 1.03},
        {336, 336, "45 degrees", Turn(45), 0.006},
        {337, 337, "30 degrees", Turn(30), 0.006},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Number << " " << c.What);
        EXPECT_TRUE(WithinOf(c.Number, c.Base, c.Transform, c.Distance));
    }
    // 328 is not symmetric under a quarter turn: its side middles lie nearer the vertical axis.
    EXPECT_FALSE(WithinOf(328, 328, Quarter, 0.006));
}

// --- the designed outlines against their descriptions ----------------------------------------------

TEST(SingleStars, DesignedOutlinesPassThePointsTheirDescriptionsName)
{
    struct TMark {
        int Number;
        float X, Y;
        double Tolerance = 0.002;
    };
    const TMark marks[] = {
        // 304: nose tip and flanks, wing tip, trailing edge, engine fronts, rear fuselage, fins,
        // tail cone; the lower wing the mirror image.
        {304, 1, 0.5},
        {304, 0.717f, 0.447f},
        {304, 0.717f, 0.552f, 0.003},
        {304, 0.425f, 0.039f},
        {304, 0.325f, 0},
        {304, 0.451f, 0.317f},
        {304, 0.467f, 0.406f},
        {304, 0.679f, 0.278f},
        {304, 0.679f, 0.292f},
        {304, 0.578f, 0.139f},
        {304, 0.578f, 0.153f},
        {304, 0.171f, 0.471f},
        {304, 0.171f, 0.529f},
        {304, 0, 0.319f},
        {304, 0.078f, 0.333f},
        {304, 0, 0.68f, 0.003},
        {304, 0.078f, 0.667f, 0.003},
        {304, 0.018f, 0.5f},
        {304, 0.055f, 0.488f},
        {304, 0.055f, 0.512f},
        {304, 0.325f, 1},
        // 306: the flat points and where the curves meet.
        {306, 0.5f, 0},
        {306, 1, 0.5f},
        {306, 0.5f, 1},
        {306, 0, 0.5f},
        {306, 0.688f, 0.312f},
        {306, 0.688f, 0.688f},
        {306, 0.312f, 0.689f},
        {306, 0.312f, 0.312f},
        // 307 and 308: point, notch, straight stretches, tails.
        {307, 0, 0.49f},
        {307, 0.504f, 0.5f},
        {307, 0.259f, 0.3f},
        {307, 0.259f, 0.7f},
        {307, 0.76f, 0.3f},
        {307, 0.76f, 0.7f},
        {307, 0.999f, 0.029f},
        {307, 0.999f, 0.97f},
        {307, 0.51f, 0},
        {307, 0.51f, 1},
        {308, 1, 0.5f},
        {308, 0.496f, 0.5f},
        {308, 0.742f, 0.3f},
        {308, 0.239f, 0.3f},
        {308, 0, 0.029f},
        {308, 0, 0.97f},
        // 310 and 314: the turned arrows.
        {310, 1, 0.5f},
        {310, 0, 0.5f},
        {310, 0.621f, 0},
        {310, 0.621f, 1},
        {314, 1, 0.493f},
        {314, 1, 0.508f},
        {314, 0, 0.187f},
        {314, 0.488f, 0.814f},
        // 317: notch, lobes, point.
        {317, 0.499f, 0.193f},
        {317, 0.78f, 0},
        {317, 0.221f, 0.002f},
        {317, 0, 0.208f},
        {317, 1, 0.208f},
        {317, 0.499f, 1},
        // 318: the inner corners and the tips of the axis petals.
        {318, 0.587f, 0.282f},
        {318, 0.722f, 0.415f},
        {318, 0.722f, 0.592f},
        {318, 0.587f, 0.721f},
        {318, 0.409f, 0.721f},
        {318, 0.278f, 0.592f},
        {318, 0.278f, 0.415f},
        {318, 0.409f, 0.282f},
        {318, 0.499f, 0},
        {318, 1, 0.502f},
        {318, 0.499f, 1},
        {318, 0, 0.502f},
        {318, 0.856f, 0.144f, 0.01},
        // 319: the central square, the top petal's width and tip.
        {319, 0.475f, 0.475f},
        {319, 0.524f, 0.475f},
        {319, 0.524f, 0.524f},
        {319, 0.475f, 0.524f},
        {319, 0.499f, 0},
        {319, 0.319f, 0.18f, 0.01},
        {319, 0.681f, 0.18f, 0.01},
        // 320: the petals' ends on the edges, the line.
        {320, 0.501f, 0},
        {320, 0.501f, 1},
        {320, 0, 0.298f},
        {320, 0, 0.7f},
        {320, 1, 0.3f},
        {320, 1, 0.699f},
        {320, 0.323f, 0.5045f},
        // 321: the hub and the petals' ends.
        {321, 0.487f, 0.52f, 1e-6},
        {321, 0.472f, 0.498f, 1e-6},
        {321, 0.487f, 0.475f, 1e-6},
        {321, 0.487f, 0.466f, 1e-6},
        {321, 0.514f, 0.475f, 1e-6},
        {321, 0.529f, 0.498f, 1e-6},
        {321, 0.514f, 0.52f, 1e-6},
        {321, 0.499f, 0},
        {321, 0.501f, 1},
        {321, 0, 0.274f, 0.006},
        {321, 0, 0.719f, 0.006},
        {321, 1, 0.284f, 0.006},
        {321, 1, 0.721f, 0.006},
        // 323: corners, tips and middles.
        {323, 0.793f, 0.581f, 1e-6},
        {323, 0.549f, 0.751f, 1e-6},
        {323, 0.303f, 0.581f, 1e-6},
        {323, 0.394f, 0.303f, 1e-6},
        {323, 0.699f, 0.303f, 1e-6},
        {323, 0.979f, 0.829f, 1e-6},
        {323, 0.359f, 1, 1e-6},
        {323, 0, 0.477f, 1e-6},
        {323, 0.394f, 0, 1e-6},
        {323, 1, 0.218f, 1e-6},
        {323, 0.78f, 0.835f, 1e-6},
        {323, 0.292f, 0.821f, 1e-6},
        {323, 0.156f, 0.364f, 1e-6},
        {323, 0.56f, 0.106f, 1e-6},
        {323, 0.947f, 0.399f, 1e-6},
        // 335: the petals touch the edges, the last notch.
        {335, 0.5f, 0},
        {335, 1, 0.427f, 0.008},
        {335, 0.693f, 1, 0.008},
        {335, 0.307f, 1, 0.008},
        {335, 0, 0.421f, 0.008},
        {335, 0.513f, 0.741f, 1e-6},
        {335, 0.488f, 0.741f, 1e-6},
    };
    int current = -1;
    std::vector<TGPPointF> outline;
    for (const TMark& m : marks) {
        if (m.Number != current) {
            current = m.Number;
            outline = DrawnOutline(current);
        }
        EXPECT_LE(DistanceToPolyline(TGPPointF{m.X, m.Y}, outline), m.Tolerance + 1e-6)
            << m.Number << " at (" << m.X << ", " << m.Y << ")";
    }
}

TEST(SingleStars, TheLinesOfTheFlowers)
{
    // 321: its only line, part 21, is 0.009 long; 335: its lines, parts 1, 10, 19, 28 and 37,
    // close the notches, 0.024 to 0.027 long.
    const auto s321 = Build(321);
    EXPECT_TRUE(PartIs(*OutlineOf(s321).Parts(20), {{0.487, 0.475}, {0.487, 0.466}}));
    const auto s335 = Build(335);
    for (int k : {0, 9, 18, 27, 36}) {
        const TGPPolyBasisPart& line = *OutlineOf(s335).Parts(k);
        ASSERT_EQ(line.Kind(), ppLine) << k;
        const double length =
            std::hypot(line.EndPoint().X - line.StartPoint().X, line.EndPoint().Y - line.StartPoint().Y);
        EXPECT_GE(length, 0.024 - 1e-6) << k;
        EXPECT_LE(length, 0.027 + 1e-6) << k;
        // About 0.21 from (0.5, 0.53), with the stretch undone.
        const TGPPointF mid = MidPointF(line.StartPoint(), line.EndPoint());
        EXPECT_NEAR(std::hypot(mid.X - 0.5, (mid.Y - 0.53) / 1.03), 0.21, 0.01) << k;
    }
}

TEST(SingleStars, FilledWhereTheDescriptionsSayAndNeverCrossed)
{
    for (int n = 321; n <= 337; ++n) {
        SCOPED_TRACE(n);
        const auto shape = Build(n);
        EXPECT_TRUE(Filled(*shape, 0.5f, 0.5f)) << "the centre";
        EXPECT_TRUE(DoesNotCrossItself(Flat(OutlineOf(shape).Path(), 0.001f)));
    }
    EXPECT_FALSE(Filled(*Build(321), 0.3f, 0.5f)) << "between the two left petals";
    EXPECT_FALSE(Filled(*Build(327), 0.5f, 0.1f)) << "in the notch of the top arm";
    EXPECT_TRUE(Filled(*Build(327), 0.5f, 0.2f));
    // The designed shapes of the first range do not cross themselves either.
    for (int n : {304, 306, 307, 308, 317, 318, 319, 320}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(DoesNotCrossItself(Flat(OutlineOf(Build(n)).Path(), 0.001f)));
    }
}
