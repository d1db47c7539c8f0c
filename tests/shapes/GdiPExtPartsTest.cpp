// Outline parts: their own paths, mapping into rectangles and scales, the point helpers and the
// part record.
#include "RecordBytes.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ShapeTest;

namespace {

// The flattened point of the path nearest to x.
TGPPointF NearestAtX(const TGPGraphicsPath& path, float x)
{
    // The tolerance of 0.0001 is ten times finer than the 1e-3 that callers compare with, so the
    // error of flattening does not decide a test. The path must have at least one point, because
    // front() is taken without a check.
    const auto pts = Flat(path, 0.0001f);
    TGPPointF best = pts.front();
    // The comparison is strict, so of two points equally far from x the earlier one on the path
    // wins. On a path that passes x twice, the result is whichever pass has the nearer vertex.
    for (const TGPPointF& p : pts)
        if (std::abs(p.X - x) < std::abs(best.X - x))
            best = p;
    return best;
}

} // namespace

// Halfway along a cubic the two control points weigh 3/8 each and the ends 1/8 each. With both
// controls at (0.5, 1) and both ends at y = 0, the middle lies at y = 0.75, not at the control's
// height of 1.
TEST(OutlineParts, ArcWithDoubledControlReachesThreeQuartersOfItsOffset)
{
    TGPPolyBezier3Part arc(MakePointF(0, 0), MakePointF(0.5f, 1), MakePointF(1, 0));
    // One cubic segment: start, the control point twice, end.
    ASSERT_EQ(arc.Path().GetPointCount(), 4);
    EXPECT_TRUE(PointNear(arc.Path().Points()[1], 0.5f, 1));
    EXPECT_TRUE(PointNear(arc.Path().Points()[2], 0.5f, 1));
    EXPECT_TRUE(PointNear(NearestAtX(arc.Path(), 0.5f), 0.5f, 0.75f, 1e-3f));
}

TEST(OutlineParts, StraightArcIsALineUntilItsControlMoves)
{
    auto arc = TGPPolyBezier3Part::CreateStraight(MakePointF(0, 0.5f), MakePointF(1, 0.5f));
    // A straight part is still an arc by kind, with its control on the chord's midpoint, so it can
    // be bent later without being replaced.
    EXPECT_EQ(arc->Kind(), ppArc);
    EXPECT_TRUE(PointNear(arc->Control(), 0.5f, 0.5f));
    for (const TGPPointF& p : Flat(arc->Path()))
        EXPECT_FLOAT_EQ(p.Y, 0.5f);
    arc->SetControl(MakePointF(0.5f, 0.1f));
    // The ends at 0.5 give a quarter and the control at 0.1 three quarters of the height: 0.125 +
    // 0.075 = 0.2.
    EXPECT_TRUE(PointNear(NearestAtX(arc->Path(), 0.5f), 0.5f, 0.2f, 1e-3f));
}

// The new control is the midpoint of start and end multiplied by the factor. For (0.2, 0.4) to
// (0.6, 0.8) the midpoint is (0.4, 0.6), and factor 0.5 gives (0.2, 0.3); pulling towards (0.5,
// 0.5) would give (0.45, 0.55).
TEST(OutlineParts, ScaleControlScalesTheChordMidpointFromTheOrigin)
{
    struct TCase {
        TGPPointF Start, End;
        float Factor;
        TGPPointF Control;
    };
    const TCase cases[] = {
        {{0, 0}, {1, 0}, 1, {0.5f, 0}},
        {{0, 0}, {1, 0}, 0.8f, {0.4f, 0}},
        // Towards (0, 0), not towards the centre of the box.
        {{0.2f, 0.4f}, {0.6f, 0.8f}, 0.5f, {0.2f, 0.3f}},
        {{1, 1}, {1, 0}, 0, {0, 0}},
    };
    for (const TCase& c : cases) {
        // The control starts far off at (9, 9) to show that the result depends on the ends and the
        // factor alone, not on the earlier control.
        TGPPolyBezier3Part arc(c.Start, MakePointF(9, 9), c.End);
        arc.ScaleControl(c.Factor);
        EXPECT_TRUE(PointNear(arc.Control(), c.Control.X, c.Control.Y)) << c.Factor;
        // The path follows.
        EXPECT_TRUE(PointNear(arc.Path().Points()[1], c.Control.X, c.Control.Y));
    }
}

TEST(OutlineParts, StartAndEndRadiusMoveAlongTheRayFromTheCentre)
{
    struct TCase {
        TGPPointF Point;
        float Radius;
        TGPPointF Expected;
    };
    const TCase cases[] = {
        {{1, 0.5f}, 0.6f, {0.8f, 0.5f}},
        {{0.5f, 0}, 0.5f, {0.5f, 0.25f}},
        {{0.6f, 0.6f}, 1, {0.5f + 0.353553f, 0.5f + 0.353553f}},
        // The centre has no direction: it stays.
        {{0.5f, 0.5f}, 0.3f, {0.5f, 0.5f}},
    };
    for (const TCase& c : cases) {
        TGPPolyLinePart start(c.Point, MakePointF(0, 0));
        start.SetStartRadius(c.Radius);
        EXPECT_TRUE(PointNear(start.StartPoint(), c.Expected.X, c.Expected.Y));
        // Moving one end must leave the other alone; the opposite end sits at (0, 0), where a
        // wrongly applied radius would show.
        EXPECT_TRUE(PointNear(start.EndPoint(), 0, 0));
        EXPECT_TRUE(PointNear(start.Path().Points().front(), c.Expected.X, c.Expected.Y));
        TGPPolyLinePart end(MakePointF(0, 0), c.Point);
        end.SetEndRadius(c.Radius);
        EXPECT_TRUE(PointNear(end.EndPoint(), c.Expected.X, c.Expected.Y));
        EXPECT_TRUE(PointNear(end.Path().Points().back(), c.Expected.X, c.Expected.Y));
    }
}

TEST(OutlineParts, PointHelpers)
{
    EXPECT_TRUE(PointNear(MidPointF(MakePointF(0, 1), MakePointF(1, 0)), 0.5f, 0.5f));
    // A quarter of the way from (0, 0) to (2, 4).
    EXPECT_TRUE(PointNear(LerpPointF(0, 0, 2, 4, 0.25f), 0.5f, 1));
    // Twelve o'clock at angle 0, clockwise on screen for positive angles.
    EXPECT_TRUE(PointNear(ArcPointF(0, 0, 0.5f, 0.5f, 0), 0.5f, 0));
    // With the first two arguments at 0 the centre lies at the radii, here (0.5, 0.5). Angle 90
    // therefore gives the rightmost point (1, 0.5), and -90 the leftmost.
    EXPECT_TRUE(PointNear(ArcPointF(0, 0, 0.5f, 0.5f, 90), 1, 0.5f));
    EXPECT_TRUE(PointNear(ArcPointF(0, 0, 0.5f, 0.5f, -90), 0, 0.5f));
    // The 45-degree corner of a rounded corner of radius 0.1.
    EXPECT_TRUE(PointNear(ArcPointF(0, 0, 0.1f, 0.1f, -45), 0.1f - 0.0707107f, 0.1f - 0.0707107f));
}

// Width and height scale separately, and control points outside the unit box are carried along
// unclamped: the control at x = -0.2 lands at 10 - 0.2 * 100 = -10 in the rectangle.
TEST(OutlineParts, EveryKindMapsIntoRectanglesAndScalesWithoutAspectCorrection)
{
    std::vector<std::unique_ptr<TGPPolyBasisPart>> parts;
    parts.push_back(std::make_unique<TGPPolyLinePart>(MakePointF(0, 0), MakePointF(1, 1)));
    parts.push_back(std::make_unique<TGPPolyBezier3Part>(MakePointF(0, 0), MakePointF(0.5f, 1.2f), MakePointF(1, 1)));
    parts.push_back(std::make_unique<TGPPolyBezier4Part>(MakePointF(0, 0), MakePointF(-0.2f, 0.3f),
                                                         MakePointF(0.7f, 1.1f), MakePointF(1, 1)));
    parts.push_back(
        std::make_unique<TGPPolyCurvePart>(std::vector<TGPPointF>{{0, 0}, {1, 0.2f}, {0.8f, 1}, {0.1f, 0.9f}}));
    for (const auto& part : parts) {
        SCOPED_TRACE(int(part->Kind()));
        TGPGraphicsPath inRect;
        part->AddToPathInRect(inRect, TGPRectF{10, 20, 100, 50});
        TGPGraphicsPath scaled;
        part->AddToPathScaled(scaled, 32, 16);
        const auto& own = part->Path().Points();
        // The counts are asserted, not just expected, because the loop below indexes both mapped
        // paths by the part's own point count.
        ASSERT_EQ(inRect.GetPointCount(), int(own.size()));
        ASSERT_EQ(scaled.GetPointCount(), int(own.size()));
        // Equal types mean the same segments and the same closing flag, so mapping changes
        // coordinates only.
        EXPECT_EQ(inRect.Types(), part->Path().Types());
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_TRUE(PointNear(inRect.Points()[i], 10 + own[i].X * 100, 20 + own[i].Y * 50, 1e-4f));
            EXPECT_TRUE(PointNear(scaled.Points()[i], own[i].X * 32, own[i].Y * 16, 1e-4f));
        }
    }
    // The corners of the unit box land on the corners of the rectangle.
    TGPGraphicsPath path;
    parts[0]->AddToPathInRect(path, TGPRectF{10, 20, 100, 50});
    EXPECT_TRUE(PointNear(path.Points()[0], 10, 20));
    EXPECT_TRUE(PointNear(path.Points()[1], 110, 70));
}

// The line ends at (1, 0), where the Bézier begins, and both go into one open figure. The closed
// curve then adds a second figure and must not close the first one.
TEST(OutlineParts, LinesAndBeziersContinueAFigureAClosedCurveMakesItsOwn)
{
    TGPPolyLinePart line(MakePointF(0, 0), MakePointF(1, 0));
    TGPPolyBezier4Part bezier(MakePointF(1, 0), MakePointF(1, 0.5f), MakePointF(0.5f, 1), MakePointF(0, 1));
    TGPPolyCurvePart curve({{0, 0}, {1, 0}, {1, 1}});
    TGPGraphicsPath path;
    const TGPRectF box{0, 0, 1, 1};
    line.AddToPathInRect(path, box);
    bezier.AddToPathInRect(path, box);
    EXPECT_EQ(Figures(path).size(), 1u);
    curve.AddToPathInRect(path, box);
    const auto figures = Figures(path);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_FALSE(figures[0].Closed);
    EXPECT_TRUE(figures[1].Closed);
}

TEST(OutlineParts, ClosedCurveIsACardinalSplineOfTensionOneHalf)
{
    // Through the corners of a square: each Bézier segment ends on the next point, and its first
    // control point lies a sixth of the neighbours' difference beyond its start.
    TGPPolyCurvePart curve({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const auto& pts = curve.Path().Points();
    ASSERT_EQ(pts.size(), 13u); // start and four segments of three
    EXPECT_TRUE(PointNear(pts[0], 0, 0));
    // The neighbours of (0, 0) on the closed curve are (0, 1) and (1, 0). Their difference (1,
    // -1), divided by six, gives the offset of this control point.
    EXPECT_TRUE(PointNear(pts[1], 1.0f / 6, -1.0f / 6));
    // The second control point lies before the segment's end: at (1, 0) the neighbours differ by
    // (1, 1), and a sixth of that is subtracted.
    EXPECT_TRUE(PointNear(pts[2], 1 - 1.0f / 6, -1.0f / 6));
    EXPECT_TRUE(PointNear(pts[3], 1, 0));
    EXPECT_TRUE(PointNear(pts[6], 1, 1));
    EXPECT_TRUE(PointNear(pts[12], 0, 0));
    // The closing flag is one bit beside the point type in the same byte, so it is tested with a
    // mask rather than by equality.
    EXPECT_TRUE(curve.Path().Types().back() & PathPointType::CloseSubpath);
    // Start and end are its first and last point, and follow them.
    EXPECT_TRUE(PointNear(curve.StartPoint(), 0, 0));
    // EndPoint is the last given point (0, 1), although the closed path itself runs back to (0,
    // 0).
    EXPECT_TRUE(PointNear(curve.EndPoint(), 0, 1));
    curve.SetStartEnd(MakePointF(0.1f, 0.1f), MakePointF(0, 0.9f));
    EXPECT_TRUE(PointNear(curve.Points().front(), 0.1f, 0.1f));
    EXPECT_TRUE(PointNear(curve.Points().back(), 0, 0.9f));
    EXPECT_TRUE(PointNear(curve.Path().Points().front(), 0.1f, 0.1f));
}

TEST(OutlineParts, CopiesAreIndependentAndTakeTheGivenOwner)
{
    TGPExtPolygon ownerA, ownerB;
    TGPPolyCurvePart curve({{0, 0}, {1, 0}, {1, 1}}, &ownerA);
    auto copy = curve.CreateCopy(nullptr);
    // A null owner means that the copy keeps the owner of its source.
    EXPECT_EQ(copy->Owner(), &ownerA);
    EXPECT_EQ(curve.CreateCopy(&ownerB)->Owner(), &ownerB);
    copy->SetStart(MakePointF(0.5f, 0.5f));
    EXPECT_TRUE(PointNear(curve.Points().front(), 0, 0));
    // Comparing the written records covers kind and coordinates in one step.
    EXPECT_EQ(Written(*curve.CreateCopy(nullptr)), Written(curve));

    TGPPolyBezier3Part arc(MakePointF(0, 0), MakePointF(0.5f, 1), MakePointF(1, 0));
    auto arcCopy = arc.CreateCopy(nullptr);
    static_cast<TGPPolyBezier3Part&>(*arcCopy).SetControl(MakePointF(0.5f, 0));
    EXPECT_TRUE(PointNear(arc.Control(), 0.5f, 1));
}

// --- record ----------------------------------------------------------------------------------

TEST(PartRecord, EachKindReadsAndWritesItsBytes)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        TPolyPartKind Kind;
        std::function<void(const TGPPolyBasisPart&)> Check;
    };
    // The records store the start and end before any control points, unlike the constructors,
    // which take them in drawing order. The coordinates are exact in binary, so they pass through
    // float points unchanged and the bytes can be compared after writing.
    const TCase cases[] = {
        {"line", TRecordBytes().Int(0).Float(0).Float(0.25).Float(1).Float(0.75).Bytes(), ppLine,
         [](const TGPPolyBasisPart& p) {
             EXPECT_TRUE(PointNear(p.StartPoint(), 0, 0.25f));
             EXPECT_TRUE(PointNear(p.EndPoint(), 1, 0.75f));
         }},
        {"arc", TRecordBytes().Int(1).Float(0).Float(0).Float(1).Float(0).Float(0.5).Float(1).Bytes(), ppArc,
         [](const TGPPolyBasisPart& p) {
             EXPECT_TRUE(PointNear(static_cast<const TGPPolyBezier3Part&>(p).Control(), 0.5f, 1));
             EXPECT_TRUE(PointNear(NearestAtX(p.Path(), 0.5f), 0.5f, 0.75f, 1e-3f));
         }},
        {"bezier",
         TRecordBytes().Int(2).Float(0).Float(1).Float(1).Float(0).Float(0).Float(0.5).Float(0.5).Float(0).Bytes(),
         ppBezier,
         [](const TGPPolyBasisPart& p) {
             const auto& b = static_cast<const TGPPolyBezier4Part&>(p);
             EXPECT_TRUE(PointNear(b.Control1(), 0, 0.5f));
             EXPECT_TRUE(PointNear(b.Control2(), 0.5f, 0));
         }},
        {"curve",
         TRecordBytes()
             .Int(3)
             .Float(0.5)
             .Float(0)
             .Float(0.5)
             .Float(0)
             .Points({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0}})
             .Bytes(),
         ppCurve,
         [](const TGPPolyBasisPart& p) {
             const auto& c = static_cast<const TGPPolyCurvePart&>(p);
             // The repeated first point is kept as a fifth point, not merged with the start. The
             // assertion also guards the indexing below.
             ASSERT_EQ(c.Points().size(), 5u);
             EXPECT_TRUE(PointNear(c.Points()[1], 1, 0.5f));
             EXPECT_TRUE(PointNear(c.Points()[4], 0.5f, 0));
             EXPECT_TRUE(c.Path().Types().back() & PathPointType::CloseSubpath);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReader reader(c.Bytes);
        TGPExtPolygon owner;
        auto part = TGPPolyBasisPart::ReadPart(reader, &owner);
        // The reader must stop exactly at the end of the part, since in an outline the next part
        // follows directly.
        EXPECT_EQ(reader.Position(), c.Bytes.size());
        EXPECT_EQ(part->Kind(), c.Kind);
        EXPECT_EQ(part->Owner(), &owner);
        c.Check(*part);
        EXPECT_EQ(Written(*part), c.Bytes);
    }
}

// Valid kinds run from 0 to 3, so -1 and 4 are the nearest values outside. A complete set of line
// coordinates follows, so the kind itself causes the error and not a lack of data.
TEST(PartRecord, UnknownKindIsARefusedValue)
{
    for (int kind : {-1, 4, 100}) {
        const QByteArray bytes = TRecordBytes().Int(kind).Float(0).Float(0).Float(1).Float(1).Bytes();
        TReader reader(bytes);
        EXPECT_THROW(TGPPolyBasisPart::ReadPart(reader, nullptr), EReadError) << kind;
    }
}

// Only one point follows the count. A count of 3 runs out of data, 1 << 30 is far beyond it, and
// -1 is no count at all; all three must end in the same error type.
TEST(PartRecord, CurveCountBeyondTheDataEndsInTheReadError)
{
    for (qint64 count : {qint64(3), qint64(1) << 30, qint64(-1)}) {
        const QByteArray bytes =
            TRecordBytes().Int(3).Float(0).Float(0).Float(0).Float(0).Int(count).Float(0).Float(0).Bytes();
        TReader reader(bytes);
        EXPECT_THROW(TGPPolyBasisPart::ReadPart(reader, nullptr), EReadError) << count;
    }
}

// NaN becomes 0, values beyond the limit are clamped to it with their sign kept, and 0.5 passes
// unchanged. 1e300 does not even fit a float, so the limit has to act on the wider value.
TEST(PartRecord, CoordinatesThatAreNoNumberOrAbsurdAreBroughtIntoRange)
{
    const QByteArray bytes = TRecordBytes().Int(0).Float(std::nan("")).Float(1e300).Float(-1e300).Float(0.5).Bytes();
    TReader reader(bytes);
    auto part = TGPPolyBasisPart::ReadPart(reader, nullptr);
    EXPECT_TRUE(PointNear(part->StartPoint(), 0, MaxShapeCoordinate));
    EXPECT_TRUE(PointNear(part->EndPoint(), -MaxShapeCoordinate, 0.5f));
}
