// The single-outline shapes given point for point (the pin, the pentagon, the eggs, the diamond,
// the arrows, the bracket frames with their rounded corners), and the members that are turned or
// mirrored copies of another, part for part against the transformed base.
#include "OutlineChecks.h"

#include <gtest/gtest.h>

using namespace ShapeTest;
using namespace OutlineChecks;

// The three blocks build their own shapes and share nothing. Parts are compared by index, so the
// start point and the running direction are fixed along with the geometry: a shape that looks the
// same but begins at another corner fails here.
TEST(SingleGiven, PinPentagonAndDiamond)
{
    {
        const auto s = Build(177);
        const TGPExtPolygon& o = *s->Outlines(0);
        ASSERT_EQ(o.PartCount(), 4);
        // A quarter circle of radius 0.25 as one cubic curve. Its handles are 0.5523 times the
        // radius long, 0.138071, which puts the control points at y = 0.25 - 0.138071 = 0.111929
        // and x = 0.5 - 0.138071 = 0.361929.
        EXPECT_TRUE(PartIs(*o.Parts(0), {{0.25, 0.25}, {0.25, 0.111929}, {0.361929, 0}, {0.5, 0}}));
        EXPECT_TRUE(PartIs(*o.Parts(1), {{0.5, 0}, {0.638071, 0}, {0.75, 0.111929}, {0.75, 0.25}}));
        EXPECT_TRUE(PartIs(*o.Parts(2), {{0.75, 0.25}, {0.5, 1}}));
        EXPECT_TRUE(PartIs(*o.Parts(3), {{0.5, 1}, {0.25, 0.25}}));
        EXPECT_EQ(o.Parts(2)->Kind(), ppLine);
    }
    {
        const auto s = Build(181);
        ExpectPolygon(*s->Outlines(0), {{0.5, 0}, {1, 0.75}, {0.8, 1}, {0.2, 1}, {0, 0.75}});
        // Border lists hold part indices in running order, so the top list wraps past the end:
        // part 4 climbs from (0, 0.75) to the tip at (0.5, 0), and part 0 descends from there to
        // (1, 0.75).
        EXPECT_EQ(s->Outlines(0)->Border(sbTop), (std::vector<std::int32_t>{4, 0}));
        EXPECT_EQ(s->Outlines(0)->Border(sbBottom), (std::vector<std::int32_t>{1, 2, 3}));
    }
    {
        // Bottom, left, top, right: straight three-point arcs from the regular 4-gon.
        const auto s = Build(162);
        const TGPExtPolygon& o = *s->Outlines(0);
        ASSERT_EQ(o.PartCount(), 4);
        // The first corner is repeated at the end so that the loop can read corner i + 1 for the
        // last part too.
        const std::array<std::array<double, 2>, 5> corners = {{{0.5, 1}, {0, 0.5}, {0.5, 0}, {1, 0.5}, {0.5, 1}}};
        for (int i = 0; i < 4; ++i) {
            const auto& a = corners[size_t(i)];
            const auto& b = corners[size_t(i + 1)];
            // A middle point halfway between the ends makes the arc straight: part 0 runs from
            // (0.5, 1) through (0.25, 0.75) to (0, 0.5).
            EXPECT_TRUE(PartIs(*o.Parts(i), {a, {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}, b}, 1e-6)) << i;
        }
        // The comparison is exact, so the literal needs its f: the double 0.2 is a different
        // value.
        EXPECT_EQ(o.StarDepth, 0.2f);
    }
}

TEST(SingleGiven, Eggs)
{
    const auto s = Build(204);
    const TGPExtPolygon& o = *s->Outlines(0);
    ASSERT_EQ(o.PartCount(), 4);
    // The egg is widest at y = 0.6, so its upper quarters are 0.5 wide and 0.6 high, its lower
    // ones 0.5 wide and 0.4 high. With the factor 0.5523 the handles reach x = 0.5 + 0.276142 and
    // y = 0.6 - 0.3314 = 0.2686 above, and y = 0.6 + 0.2209 = 0.8209 below.
    EXPECT_TRUE(PartIs(*o.Parts(0), {{0.5, 0}, {0.776142, 0}, {1, 0.2686296}, {1, 0.6}}));
    EXPECT_TRUE(PartIs(*o.Parts(1), {{1, 0.6}, {1, 0.8209136}, {0.776142, 1}, {0.5, 1}}));
    EXPECT_TRUE(PartIs(*o.Parts(2), {{0.5, 1}, {0.223858, 1}, {0, 0.8209136}, {0, 0.6}}));
    EXPECT_TRUE(PartIs(*o.Parts(3), {{0, 0.6}, {0, 0.2686296}, {0.223858, 0}, {0.5, 0}}));
    // Each curve spans a corner of the box and therefore stands in two lists: part 0 belongs to
    // the top and to the right.
    EXPECT_EQ(o.Border(sbTop), (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(o.Border(sbRight), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(o.Border(sbBottom), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(o.Border(sbLeft), (std::vector<std::int32_t>{2, 3}));

    // The pointed egg: sharper upper arcs on the same lower half.
    const auto p = Build(208);
    const TGPExtPolygon& q = *p->Outlines(0);
    // The handle at the tip is 0.1 shorter than the round egg's, 0.176142 instead of 0.276142, and
    // the one at the side is 0.276142 instead of 0.3314.
    EXPECT_TRUE(PartIs(*q.Parts(3), {{0, 0.6}, {0, 0.323858}, {0.323858, 0}, {0.5, 0}}));
    EXPECT_TRUE(PartIs(*q.Parts(0), {{0.5, 0}, {0.676142, 0}, {1, 0.323858}, {1, 0.6}}));
    EXPECT_TRUE(PartIs(*q.Parts(1), {{1, 0.6}, {1, 0.8209136}, {0.776142, 1}, {0.5, 1}}));
}

// These four are bases in the table of derived members further down. That test compares a copy
// only with the base as built, so a wrong base would pass there together with its copies; the
// coordinates have to be pinned here.
TEST(SingleGiven, ArrowBases)
{
    ExpectPolygon(*Build(237)->Outlines(0),
                  {{0.5, 0},
                   {1, 0.446},
                   {1, 0.613},
                   {0.567, 0.227},
                   {0.567, 1},
                   {0.433, 1},
                   {0.433, 0.227},
                   {0, 0.613},
                   {0, 0.446}});
    ExpectPolygon(*Build(238)->Outlines(0),
                  {{1, 0.841},
                   {0.842, 1},
                   {0.842, 0.271},
                   {0.112, 1},
                   {0, 0.888},
                   {0.729, 0.158},
                   {0, 0.158},
                   {0.158, 0},
                   {1, 0}});
    ExpectPolygon(*Build(245)->Outlines(0),
                  {{0.5, 0},
                   {1, 0.402},
                   {1, 0.705},
                   {0.633, 0.41},
                   {0.633, 1},
                   {0.367, 1},
                   {0.367, 0.41},
                   {0, 0.705},
                   {0, 0.402}});
    ExpectPolygon(*Build(248)->Outlines(0),
                  {{1, 0.726},
                   {0.726, 1},
                   {0.726, 0.467},
                   {0.194, 1},
                   {0, 0.807},
                   {0.532, 0.274},
                   {0, 0.274},
                   {0.274, 0},
                   {1, 0}});
}

TEST(SingleGiven, BracketFrames)
{
    const auto s = Build(297);
    const TGPExtPolygon& o = *s->Outlines(0);
    // The control points at y = -0.2 and 1.2 lie outside the box, but the curves do not. In part
    // 0, y is 0.2 (1 - t)(7t² - 5t + 1), which stays positive until the tip at t = 1; halfway it
    // is 0.025.
    const std::vector<std::vector<std::array<double, 2>>> parts = {
        {{0.1, 0.2}, {0.1, -0.2}, {0.5, 0.2}, {0.5, 0}}, {{0.5, 0}, {0.5, 0.2}, {0.9, -0.2}, {0.9, 0.2}},
        {{0.9, 0.2}, {0.9, 0.3}, {0.9, 0.5}, {1, 0.5}},  {{1, 0.5}, {0.9, 0.5}, {0.9, 0.7}, {0.9, 0.8}},
        {{0.9, 0.8}, {0.9, 1.2}, {0.5, 0.8}, {0.5, 1}},  {{0.5, 1}, {0.5, 0.8}, {0.1, 1.2}, {0.1, 0.8}},
        {{0.1, 0.8}, {0.1, 0.7}, {0.1, 0.5}, {0, 0.5}},  {{0, 0.5}, {0.1, 0.5}, {0.1, 0.3}, {0.1, 0.2}}};
    ASSERT_EQ(o.PartCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(PartIs(*o.Parts(i), parts[size_t(i)])) << i;

    // 298: the same braces; the top right corner a quarter circle of radius 0.1 into the side.
    const auto r = Build(298);
    const TGPExtPolygon& q = *r->Outlines(0);
    // On each side the two curves of the pointed lobe give way to corner, straight side and
    // corner, so 8 parts become 10 and the bottom brace moves from indices 4 and 5 to 5 and 6.
    ASSERT_EQ(q.PartCount(), 10);
    EXPECT_TRUE(PartIs(*q.Parts(0), parts[0]));
    EXPECT_TRUE(PartIs(*q.Parts(1), parts[1]));
    EXPECT_TRUE(PartIs(*q.Parts(2), {{0.9, 0.2}, {0.9552284, 0.2}, {1, 0.2447716}, {1, 0.3}}));
    EXPECT_TRUE(PartIs(*q.Parts(3), {{1, 0.3}, {1, 0.7}}));
    EXPECT_TRUE(PartIs(*q.Parts(5), parts[4]));
    EXPECT_TRUE(PartIs(*q.Parts(6), parts[5]));
    EXPECT_EQ(q.Border(sbRight), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(q.Border(sbLeft), (std::vector<std::int32_t>{7, 8, 9}));

    // 299: narrower braces (0.2 to 0.8), sides at x = 0.9 and 0.1 from 0.3 to 0.4 and 0.6 to 0.7,
    // half-circle lobes through (1, 0.5) and (0, 0.5).
    const auto t = Build(299);
    const TGPExtPolygon& w = *t->Outlines(0);
    // Two parts for each brace and six for each side: corner, side, two lobe quarters, side,
    // corner. The right side is parts 2 to 7, the left 10 to 15.
    ASSERT_EQ(w.PartCount(), 16);
    EXPECT_TRUE(PartIs(*w.Parts(0), {{0.2, 0.2}, {0.2, -0.2}, {0.5, 0.2}, {0.5, 0}}));
    EXPECT_TRUE(PartIs(*w.Parts(1), {{0.5, 0}, {0.5, 0.2}, {0.8, -0.2}, {0.8, 0.2}}));
    EXPECT_TRUE(PartIs(*w.Parts(2), {{0.8, 0.2}, {0.8552284, 0.2}, {0.9, 0.2447716}, {0.9, 0.3}}));
    EXPECT_TRUE(PartIs(*w.Parts(3), {{0.9, 0.3}, {0.9, 0.4}}));
    EXPECT_TRUE(PartIs(*w.Parts(4), {{0.9, 0.4}, {0.9552284, 0.4}, {1, 0.4447716}, {1, 0.5}}));
    EXPECT_TRUE(PartIs(*w.Parts(6), {{0.9, 0.6}, {0.9, 0.7}}));
    // The outline runs clockwise, so the left side is listed from the bottom up.
    EXPECT_TRUE(PartIs(*w.Parts(11), {{0.1, 0.7}, {0.1, 0.6}}));
    EXPECT_TRUE(PartIs(*w.Parts(13), {{0, 0.5}, {0, 0.4447716}, {0.0447716, 0.4}, {0.1, 0.4}}));
    EXPECT_TRUE(PartIs(*w.Parts(14), {{0.1, 0.4}, {0.1, 0.3}}));
}

// --- derived members -----------------------------------------------------------------------------

namespace {

// Every part of the member is a part of the transformed base, of the same kind, running either
// way; each base part is used once.
::testing::AssertionResult IsTransformedCopy(const TGPExtPolygon& member, const TGPExtPolygon& base,
                                             const TTransformFn& f, double tolerance)
{
    // Equal counts, together with the used flags, make the match one to one: once every member
    // part has found a partner, no base part is left over.
    if (member.PartCount() != base.PartCount())
        return ::testing::AssertionFailure() << member.PartCount() << " parts, base " << base.PartCount();
    std::vector<bool> used(size_t(base.PartCount()), false);
    for (int i = 0; i < member.PartCount(); ++i) {
        const TPartPoints m = PointsOf(*member.Parts(i));
        bool found = false;
        for (int k = 0; k < base.PartCount() && !found; ++k) {
            if (used[size_t(k)])
                continue;
            TPartPoints b = PointsOf(*base.Parts(k));
            if (b.Kind != m.Kind)
                continue;
            for (auto& p : b.Points)
                p = f(p);
            // A mirror image of a clockwise outline runs counterclockwise. A member that still
            // runs clockwise holds each part from its other end, so both directions must count as
            // a match.
            std::vector<TGPPointF> backwards(b.Points.rbegin(), b.Points.rend());
            // The first fit is taken and never given back, so the tolerance must stay well below
            // the distance between two parts of the same shape.
            if (SamePoints(m.Points, b.Points, tolerance) || SamePoints(m.Points, backwards, tolerance)) {
                used[size_t(k)] = true;
                found = true;
            }
        }
        if (!found)
            return ::testing::AssertionFailure() << "member part " << i << " is no part of the transformed base";
    }
    return ::testing::AssertionSuccess();
}

// Transform points at a shared function object and does not own it, so a row cannot use a
// temporary.
struct TCopy {
    int Member, Base;
    const TTransformFn* Transform;
    double Tolerance;
};

} // namespace

TEST(SingleDerived, MembersArePartForPartTheTransformedBase)
{
    constexpr double exact = 1e-6, drawn = 0.001;
    // Quarter takes (x, y) to (1 - y, x), clockwise on the screen: the tip of 237 at (0.5, 0)
    // lands at (1, 0.5) in 239, and that of 238 at (1, 0) lands at (1, 1) in 240.
    const TCopy copies[] = {
        {168, 167, &Mirror, exact},  {172, 171, &Quarter, exact}, {173, 171, &Half, exact},
        {174, 171, &Three, exact},   {178, 177, &Quarter, exact}, {179, 177, &Half, exact},
        {180, 177, &Three, exact},   {182, 181, &Quarter, exact}, {183, 181, &Half, exact},
        {184, 181, &Three, exact},   {186, 185, &Mirror, drawn},  {190, 189, &Mirror, drawn},
        {199, 198, &Quarter, exact}, {205, 204, &Quarter, exact}, {206, 204, &Half, exact},
        {207, 204, &Three, exact},   {209, 208, &Quarter, exact}, {210, 208, &Half, exact},
        {211, 208, &Three, exact},   {213, 212, &Quarter, exact}, {214, 212, &Half, exact},
        {215, 212, &Three, exact},   {217, 216, &Mirror, exact},  {227, 226, &Mirror, exact},
        {232, 231, &Mirror, exact},  {235, 234, &Quarter, exact}, {239, 237, &Quarter, exact},
        {240, 238, &Quarter, drawn}, {241, 237, &Half, exact},    {242, 238, &Half, drawn},
        {243, 237, &Three, exact},   {244, 238, &Three, drawn},   {246, 248, &Quarter, drawn},
        {247, 245, &Quarter, exact}, {249, 245, &Half, exact},    {250, 248, &Half, drawn},
        {251, 245, &Three, exact},   {252, 248, &Three, drawn},   {259, 258, &Mirror, exact},
        {301, 296, &Quarter, exact},
    };
    for (const TCopy& c : copies) {
        SCOPED_TRACE(::testing::Message() << c.Member << " from " << c.Base);
        const auto member = Build(c.Member);
        const auto base = Build(c.Base);
        EXPECT_TRUE(IsTransformedCopy(*member->Outlines(0), *base->Outlines(0), *c.Transform, c.Tolerance));
    }
}

// The matching in the test above accepts parts in any order and direction, so the order needs this
// check of its own.
TEST(SingleDerived, MirrorsKeepOrReverseTheirOrder)
{
    // 217, 227, 232 and 259 keep the base's order, part i from part i (and so run the other way);
    // 168, 186 and 190 reverse it and still run clockwise (checked with the catalogue).
    for (auto [member, base] : {std::pair{217, 216}, std::pair{227, 226}, std::pair{232, 231}, std::pair{259, 258}}) {
        SCOPED_TRACE(member);
        EXPECT_TRUE(IsPartForPart(*Build(member)->Outlines(0), *Build(base)->Outlines(0), Mirror));
    }
    // 190 keeps the text rectangle of 189; 186 mirrors that of 185.
    EXPECT_TRUE(RectNear(Build(190)->Outlines(0)->InnerRect(), 0.13f, 0.26f, 0.72f, 0.54f));
    // The rectangle is kept by value because the shape built here is gone at the end of the
    // statement.
    const TGPRectF r185 = Build(185)->Outlines(0)->InnerRect();
    const TGPRectF r186 = Build(186)->Outlines(0)->InnerRect();
    // Mirroring turns the right edge into the left one. For comparison, 189's rectangle mirrored
    // would start at 1 - 0.13 - 0.72 = 0.15, not at the 0.13 that 190 keeps.
    EXPECT_NEAR(r186.X, 1 - r185.X - r185.Width, 1e-6);
}
