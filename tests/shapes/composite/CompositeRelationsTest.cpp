// The composite shapes the catalogue lists in full, point for point (tests/data/shapes/
// composite-given.txt), and the relations it states between shapes and within them: mirror
// images, half turns and moved copies within their tolerances, the clouds' shared X and scaled
// Y, symmetries, the ornaments' filled areas and the wheel's layout rule.
#include "ShapeTestSupport.h"
#include "TestSupport.h"
#include "shapes/composite/CompositeShapes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace ShapeTest;

namespace {

using TPointMap = std::function<TGPPointF(const TGPPointF&)>;

TGPPointF MirrorX(const TGPPointF& p)
{
    return MakePointF(1 - p.X, p.Y);
}
TGPPointF MirrorY(const TGPPointF& p)
{
    return MakePointF(p.X, 1 - p.Y);
}
TGPPointF HalfTurn(const TGPPointF& p)
{
    return MakePointF(1 - p.X, 1 - p.Y);
}

// Every point of a part: start, controls, end.
std::vector<TGPPointF> PartPoints(const TGPPolyBasisPart& part)
{
    if (const auto* c = dynamic_cast<const TGPPolyBezier4Part*>(&part))
        return {c->StartPoint(), c->Control1(), c->Control2(), c->EndPoint()};
    return {part.StartPoint(), part.EndPoint()};
}

std::vector<TGPPointF> OutlinePoints(const TGPExtPolygon& o)
{
    std::vector<TGPPointF> pts;
    for (int i = 0; i < o.PartCount(); ++i)
        for (const TGPPointF& p : PartPoints(*o.Parts(i)))
            pts.push_back(p);
    return pts;
}

// Each point of a lies within d of a point of b, and each point of b within d of one of a (d
// is a tolerance in thousandths; the single-precision points get a little more).
::testing::AssertionResult SamePointSet(const std::vector<TGPPointF>& a, const std::vector<TGPPointF>& b, float within)
{
    const float d = within + 1e-5f;
    const auto covered = [d](const std::vector<TGPPointF>& from, const std::vector<TGPPointF>& to) -> const TGPPointF* {
        for (const TGPPointF& p : from) {
            bool near = false;
            for (const TGPPointF& q : to)
                near = near || (std::abs(p.X - q.X) <= d && std::abs(p.Y - q.Y) <= d);
            if (!near)
                return &p;
        }
        return nullptr;
    };
    if (const TGPPointF* p = covered(a, b))
        return ::testing::AssertionFailure() << "(" << p->X << ", " << p->Y << ") has no counterpart";
    if (const TGPPointF* p = covered(b, a))
        return ::testing::AssertionFailure() << "(" << p->X << ", " << p->Y << ") has no counterpart";
    return ::testing::AssertionSuccess();
}

std::vector<TGPPointF> Mapped(std::vector<TGPPointF> pts, const TPointMap& map)
{
    for (TGPPointF& p : pts)
        p = map(p);
    return pts;
}

std::vector<TGPPointF> ShapePoints(const TGPExtPolygons& shape)
{
    std::vector<TGPPointF> pts;
    for (int k = 0; k < shape.OutlineCount(); ++k) {
        const auto o = OutlinePoints(*shape.Outlines(k));
        pts.insert(pts.end(), o.begin(), o.end());
    }
    return pts;
}

// The distance from p to the polyline through the points.
float DistanceToPolyline(const TGPPointF& p, const std::vector<TGPPointF>& pts)
{
    float best = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const float dx = pts[i + 1].X - pts[i].X, dy = pts[i + 1].Y - pts[i].Y;
        const float n = dx * dx + dy * dy;
        const float t = n == 0 ? 0 : std::clamp(((p.X - pts[i].X) * dx + (p.Y - pts[i].Y) * dy) / n, 0.0f, 1.0f);
        best = std::min(best, std::hypot(p.X - pts[i].X - t * dx, p.Y - pts[i].Y - t * dy));
    }
    return best;
}

double Area(const TGPExtPolygon& o)
{
    return SignedArea(o.Path(), 0.0002f);
}

} // namespace

TEST(CompositeRelations, GivenOutlinesArePointForPoint)
{
    // number -> outline -> the listed parts' points
    std::map<int, std::map<int, std::vector<std::vector<float>>>> given;
    const QString text = QString::fromUtf8(TestSupport::ReadFixture(QStringLiteral("shapes/composite-given.txt")));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        std::vector<float> values;
        for (int i = 4; i < f.size(); ++i)
            values.push_back(f[i].toFloat());
        ASSERT_EQ(values.size(), f[3] == QLatin1String("L") ? 4u : 8u) << line.toStdString();
        given[f[0].toInt()][f[2].toInt()].push_back(values);
    }
    ASSERT_EQ(given.size(), 9u);
    int parts = 0;
    for (const auto& [n, outlines] : given) {
        SCOPED_TRACE(n);
        const TGPExtPolygons shape(n);
        for (const auto& [k, listed] : outlines) {
            SCOPED_TRACE(k);
            ASSERT_LE(k, shape.OutlineCount());
            const TGPExtPolygon& o = *shape.Outlines(k - 1);
            ASSERT_EQ(o.PartCount(), int(listed.size()));
            for (int i = 0; i < o.PartCount(); ++i, ++parts) {
                const std::vector<TGPPointF> pts = PartPoints(*o.Parts(i));
                ASSERT_EQ(pts.size() * 2, listed[size_t(i)].size()) << "part " << i + 1;
                for (size_t j = 0; j < pts.size(); ++j)
                    EXPECT_TRUE(PointNear(pts[j], listed[size_t(i)][2 * j], listed[size_t(i)][2 * j + 1], 1e-6f))
                        << "part " << i + 1 << " point " << j;
            }
        }
    }
    EXPECT_EQ(parts, 196);
}

TEST(CompositeRelations, MembersAreImagesOfTheirBases)
{
    const struct {
        int Member, Base;
        TPointMap Map;
        float Within;
        bool SwapOutlines;
    } relations[] = {
        {188, 187, MirrorX, 0.001f, true},   {363, 362, MirrorX, 0.001f, false},  {365, 364, MirrorX, 0.001f, false},
        {367, 366, MirrorX, 0.001f, false},  {368, 366, HalfTurn, 0.001f, false}, {369, 366, MirrorY, 0.001f, false},
        {369, 368, MirrorX, 0.001f, false},  {371, 370, MirrorX, 0.001f, false},  {372, 370, HalfTurn, 0.001f, false},
        {373, 372, MirrorX, 0.001f, false},  {373, 370, MirrorY, 0.001f, false},  {375, 374, MirrorX, 0.001f, false},
        {376, 374, HalfTurn, 0.002f, false}, {377, 374, MirrorY, 0.002f, false},  {377, 376, MirrorX, 0.002f, false},
    };
    for (const auto& r : relations) {
        SCOPED_TRACE(testing::Message() << r.Member << " from " << r.Base);
        const TGPExtPolygons member(r.Member), base(r.Base);
        ASSERT_EQ(member.OutlineCount(), base.OutlineCount());
        for (int k = 0; k < member.OutlineCount(); ++k) {
            const int b = r.SwapOutlines ? member.OutlineCount() - 1 - k : k;
            EXPECT_EQ(member.Outlines(k)->PartCount(), base.Outlines(b)->PartCount());
            EXPECT_TRUE(SamePointSet(OutlinePoints(*member.Outlines(k)),
                                     Mapped(OutlinePoints(*base.Outlines(b)), r.Map), r.Within));
            // A mirror image keeps the sense: pieces clockwise, holes counter-clockwise.
            EXPECT_EQ(Area(*member.Outlines(k)) > 0, Area(*base.Outlines(b)) > 0);
        }
    }
    // 364 is 362 turned, but for one curve in place of 362's parts 19 and 20 that follows them.
    const TGPExtPolygons scroll(362), turned(364);
    const TGPExtPolygon& body = *turned.Outlines(0);
    ASSERT_EQ(body.PartCount(), 44);
    const auto* merged = dynamic_cast<const TGPPolyBezier4Part*>(body.Parts(18));
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(PointNear(merged->StartPoint(), 0.405f, 0.317f, 1e-6f));
    EXPECT_TRUE(PointNear(merged->Control1(), 0.506f, 0.163f, 1e-6f));
    EXPECT_TRUE(PointNear(merged->Control2(), 0.612f, 0.086f, 1e-6f));
    EXPECT_TRUE(PointNear(merged->EndPoint(), 0.722f, 0.086f, 1e-6f));
    TGPGraphicsPath two, one;
    for (int i : {18, 19})
        scroll.Outlines(0)->Parts(i)->AddToPathInRect(two, MakeRectF(0, 0, 1, 1));
    merged->AddToPathInRect(one, MakeRectF(0, 0, 1, 1));
    const auto single = Flat(one, 0.0002f);
    for (const TGPPointF& p : Flat(two, 0.0002f))
        EXPECT_LT(DistanceToPolyline(HalfTurn(p), single), 0.005f);
    for (int i = 0; i < 44; ++i) {
        if (i == 18)
            continue;
        const int from = i < 18 ? i : i + 1;
        EXPECT_TRUE(SamePointSet(PartPoints(*body.Parts(i)),
                                 Mapped(PartPoints(*scroll.Outlines(0)->Parts(from)), HalfTurn), 0.003f))
            << "part " << i + 1;
    }
}

TEST(CompositeRelations, OrnamentsFillTheirAreas)
{
    for (int n = 362; n <= 377; ++n) {
        SCOPED_TRACE(n);
        const TGPExtPolygons shape(n);
        ASSERT_EQ(shape.OutlineCount(), 2);
        const double body = Area(*shape.Outlines(0)), hole = Area(*shape.Outlines(1));
        EXPECT_GT(body, 0);
        EXPECT_LT(hole, 0);
        const double expected = n <= 365 ? 0.34 : n <= 369 ? 0.41 : n <= 373 ? 0.49 : 0.30;
        EXPECT_NEAR(body + hole, expected, 0.01);
    }
}

TEST(CompositeRelations, WeatherCloudsShareTheLightningCloud)
{
    const TGPExtPolygons lightning(381);
    const TGPExtPolygon& cloud = *lightning.Outlines(0);
    for (const auto& [n, base] : {std::pair{379, 0.516}, std::pair{380, 0.525}}) {
        SCOPED_TRACE(n);
        const TGPExtPolygons shape(n);
        const TGPExtPolygon& other = *shape.Outlines(0);
        ASSERT_EQ(other.PartCount(), cloud.PartCount());
        for (int i = 0; i < cloud.PartCount(); ++i) {
            const auto a = PartPoints(*cloud.Parts(i)), b = PartPoints(*other.Parts(i));
            ASSERT_EQ(a.size(), b.size());
            for (size_t j = 0; j < a.size(); ++j) {
                EXPECT_EQ(b[j].X, a[j].X) << "part " << i + 1;
                EXPECT_NEAR(b[j].Y, a[j].Y * base / 0.488, 0.0012) << "part " << i + 1;
            }
        }
    }
    // Snowflakes and raindrops: moved copies of the first one.
    const TGPExtPolygons snow(379), rain(380);
    const struct {
        const TGPExtPolygons* Shape;
        int Outline, Base;
        float Dx, Dy, Within;
    } copies[] = {
        {&snow, 2, 1, -0.253f, 0, 0.001f},      {&snow, 3, 1, -0.133f, 0.189f, 0.001f},
        {&snow, 4, 3, -0.253f, 0, 0.001f},      {&rain, 3, 1, -0.133f, 0.194f, 0.001f},
        {&rain, 4, 2, -0.133f, 0.194f, 0.001f},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(testing::Message() << c.Shape->ShapeNumber() << " outline " << c.Outline + 1);
        const auto moved = Mapped(OutlinePoints(*c.Shape->Outlines(c.Base)),
                                  [&](const TGPPointF& p) { return MakePointF(p.X + c.Dx, p.Y + c.Dy); });
        EXPECT_TRUE(SamePointSet(OutlinePoints(*c.Shape->Outlines(c.Outline)), moved, c.Within));
    }
    // The second drop traces the first moved left, its right flank in two curves.
    EXPECT_EQ(rain.Outlines(2)->PartCount(), 5);
    const auto first = Mapped(Flat(rain.Outlines(1)->Path(), 0.0002f),
                              [](const TGPPointF& p) { return MakePointF(p.X - 0.255f, p.Y); });
    for (const TGPPointF& p : Flat(rain.Outlines(2)->Path(), 0.0002f))
        EXPECT_LT(DistanceToPolyline(p, first), 0.002f);
}

TEST(CompositeRelations, SymmetricShapesAreTheirOwnMirrorImages)
{
    const struct {
        int Number;
        TPointMap Map;
        float Within;
    } cases[] = {
        {163, MirrorX, 0.001f},
        {338, MirrorX, 0.003f},
        {341, MirrorX, 0.003f},
        {347, MirrorX, 0.003f},
        {349, MirrorX, 0.003f},
        {349, MirrorY, 0.003f},
        {350, MirrorX, 0.003f},
        {357, MirrorX, 0.001f},
        {360, MirrorX, 0.002f},
        {361, MirrorX, 0.002f},
        // about the diagonal through (0, 1) and (1, 0)
        {340, [](const TGPPointF& p) { return MakePointF(1 - p.Y, 1 - p.X); }, 0.003f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        const TGPExtPolygons shape(c.Number);
        EXPECT_TRUE(SamePointSet(ShapePoints(shape), Mapped(ShapePoints(shape), c.Map), c.Within));
    }
    // The anchor is symmetric but for the four corners of its stock.
    const TGPExtPolygons anchor(354);
    std::vector<TGPPointF> pts;
    for (const TGPPointF& p : ShapePoints(anchor))
        if (!(p.Y > 0.31f && p.Y < 0.45f && (p.X < 0.33f || p.X > 0.69f)))
            pts.push_back(p);
    EXPECT_TRUE(SamePointSet(pts, Mapped(pts, MirrorX), 0.002f));
    // The pear and the apple alone, without their leaves.
    for (int n : {344, 348}) {
        const TGPExtPolygons fruit(n);
        const auto body = OutlinePoints(*fruit.Outlines(1));
        EXPECT_TRUE(SamePointSet(body, Mapped(body, MirrorX), 0.003f)) << n;
    }
}

TEST(CompositeRelations, LeafAndFruitStayApart)
{
    for (int n : {344, 348}) {
        SCOPED_TRACE(n);
        const TGPExtPolygons shape(n);
        const auto leaf = Flat(shape.Outlines(0)->Path(), 0.0002f), fruit = Flat(shape.Outlines(1)->Path(), 0.0002f);
        float best = 1;
        for (const TGPPointF& p : leaf)
            for (const TGPPointF& q : fruit)
                best = std::min(best, std::hypot(p.X - q.X, p.Y - q.Y));
        EXPECT_GE(best, 0.028f);
    }
}

TEST(CompositeRelations, WheelGapsFollowTheRule)
{
    const TGPExtPolygons wheel(346);
    ASSERT_EQ(wheel.OutlineCount(), 18);
    int shortLines = 0, zero = 0;
    for (int k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k + 1);
        const TGPExtPolygon& gap = *wheel.Outlines(k);
        for (int i = 0; i < gap.PartCount(); ++i) {
            const TGPPolyBasisPart& part = *gap.Parts(i);
            const float r = std::hypot(part.StartPoint().X - 0.5f, part.StartPoint().Y - 0.5f);
            // every corner lies on the rim or at the inner tip
            EXPECT_TRUE((r >= 0.4025f && r <= 0.4055f) || (r >= 0.1255f && r <= 0.1325f)) << r;
            if (part.Kind() == ppBezier) {
                EXPECT_NEAR(std::hypot(part.EndPoint().X - 0.5f, part.EndPoint().Y - 0.5f), 0.404f, 0.0015f);
                continue;
            }
            const float length =
                std::hypot(part.EndPoint().X - part.StartPoint().X, part.EndPoint().Y - part.StartPoint().Y);
            if (length < 0.01f) {
                ++shortLines;
                zero += length == 0;
                EXPECT_TRUE(length == 0 || (length >= 0.0009f && length <= 0.0051f)) << length;
            }
        }
    }
    EXPECT_EQ(shortLines, 12);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(wheel.Outlines(16)->Parts(0)->StartPoint(), wheel.Outlines(16)->Parts(0)->EndPoint())
        << "outline 17 begins with the line of no length";
}
