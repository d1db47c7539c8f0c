// The shape object: building by number through the catalogue, adjustment values in force,
// composite shapes, drawing paths, copies and the shape record.
#include "RecordBytes.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

using namespace ShapeTest;

namespace {

// Drives the shape object through a small catalogue whose builder and applier count their own
// calls. Giving a shape its number runs a builder, while changing a value in force afterwards runs
// the applier on the outline already there. Both place the probe's edges from the outline's
// fractions, so a test can read from the geometry which values were used. The two counters are
// globals shared by the tests and have to be zeroed before each one. The record tests write a
// shape to bytes, read it back and compare the bytes, with the counters showing that reading runs
// neither function.
int ProbeBuilds = 0;
int ProbeApplies = 0;

// Shape 2 of the tests: the box inset by its fractions (top by v1, right by v2, bottom by v3,
// left by v4), so that the outline shows the fractions it was made or reshaped with.
void PlaceProbe(TGPExtPolygon& o)
{
    // Each fraction is measured inwards from its own side, hence the 1 - for right and bottom:
    // with 0.4 everywhere the box runs from 0.4 to 0.6. The four parts must exist already, as they
    // are moved here and not added.
    const float top = o.Fraction(1), right = 1 - o.Fraction(2), bottom = 1 - o.Fraction(3), left = o.Fraction(4);
    o.Parts(0)->SetStartEnd(MakePointF(left, top), MakePointF(right, top));
    o.Parts(1)->SetStartEnd(MakePointF(right, top), MakePointF(right, bottom));
    o.Parts(2)->SetStartEnd(MakePointF(right, bottom), MakePointF(left, bottom));
    o.Parts(3)->SetStartEnd(MakePointF(left, bottom), MakePointF(left, top));
}

// Adds four lines of zero length first because PlaceProbe can only move existing parts. PlaceProbe
// addresses parts 0 to 3, so the outline has to be empty when this runs.
void BuildProbe(TGPExtPolygon& o)
{
    ++ProbeBuilds;
    for (int i = 0; i < 4; ++i)
        o.AddLine(MakePointF(0, 0), MakePointF(0, 0));
    PlaceProbe(o);
    o.EnvelopeMode = 1;
    // Each border names the one line on its side, by the order in which PlaceProbe lays them: top,
    // right, bottom, left.
    o.SetTopBorder({0});
    o.SetRightBorder({1});
    o.SetBottomBorder({2});
    o.SetLeftBorder({3});
    // Fixed, not derived from the fractions, so reshaping the probe leaves its text rectangle
    // alone.
    o.SetInnerRect(TGPRectF{0.25f, 0.25f, 0.5f, 0.5f});
}

// Moves the four existing lines and adds none, so part count and border indices stay valid across
// any number of calls.
void ApplyProbe(TGPExtPolygon& o)
{
    ++ProbeApplies;
    PlaceProbe(o);
    // The path has to be brought up to date after the parts have moved; OnlyValuesInForceReshape
    // checks this through the outline's bounds.
    o.UpdatePath();
}

// Numbers not named here get an entry of null pointers. The tests use 22 and 1 in that way, as
// shapes that exist but have no applier.
TShapeEntry TestCatalogue(int n)
{
    if (n == 2)
        return {BuildProbe, ApplyProbe, nullptr};
    if (n == 163)
        return {nullptr, nullptr, BuildSquareRing};
    if (n == 164) // a single-outline builder, which a composite number does not use
        return {BuildProbe, ApplyProbe, nullptr};
    return {};
}

class ShapeObject : public ::testing::Test {
protected:
    // The counters outlive a test, so without this the expected counts would depend on which tests
    // ran before.
    void SetUp() override
    {
        ProbeBuilds = 0;
        ProbeApplies = 0;
    }
    // A member lives as long as the fixture object, which gtest makes anew for each test, so the
    // catalogue is in place before SetUp and through the whole test body.
    TCatalogueGuard FCatalogue{TestCatalogue};
};

// The top edge of the probe's outline: its first fraction.
float ProbeTop(const TGPExtPolygons& shape)
{
    return shape.Outlines(0)->Parts(0)->StartPoint().Y;
}
// The right edge lies at 1 minus fraction 2, so subtracting again gives the fraction back: an edge
// at 0.6 reads as 0.4.
float ProbeRight(const TGPExtPolygons& shape)
{
    return 1 - shape.Outlines(0)->Parts(0)->EndPoint().X;
}

} // namespace

TEST_F(ShapeObject, NewShapeHasTheDefaults)
{
    TGPExtPolygons shape(22);
    EXPECT_EQ(shape.ShapeNumber(), 22);
    ASSERT_EQ(shape.OutlineCount(), 1);
    EXPECT_EQ(shape.CurrentOutline(), shape.Outlines(0));
    EXPECT_FLOAT_EQ(shape.EqualValue(), 20);
    // Values are percentages and the outline holds them as fractions, so 20 has to arrive as 0.2.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FLOAT_EQ(shape.Value(k), 20);
        EXPECT_FLOAT_EQ(shape.Outlines(0)->Fraction(k), 0.2f);
    }
    EXPECT_TRUE(shape.EqualValues());
    EXPECT_TRUE(shape.UsesStandardTextRect());
    EXPECT_EQ(shape.TextRect(), shape.Outlines(0)->InnerRect());
    EXPECT_EQ(shape.SelectionMode(), 1);
    EXPECT_EQ(shape.Outlines(0)->Selection, 1);

    // Without a number there is no outline to ask, and the rectangle queries must answer with
    // zeros instead of reaching for one.
    TGPExtPolygons empty;
    EXPECT_EQ(empty.ShapeNumber(), 0);
    EXPECT_EQ(empty.OutlineCount(), 0);
    EXPECT_TRUE(RectNear(empty.TextRect(), 0, 0, 0, 0));
    EXPECT_TRUE(RectNear(empty.GetStandardTextRect(), 0, 0, 0, 0));
    EXPECT_FALSE(empty.HasTextEnvelope());
}

TEST_F(ShapeObject, BuildUsesTheValuesInForce)
{
    TGPExtPolygons shape;
    // The values are set before the number, so they have to wait in the shape until the builder
    // runs. With equal values on, the 10 for value 2 is stored but the right edge still gets 0.4.
    shape.SetEqualValue(40);
    shape.SetValue2(10);
    shape.SetShapeType(2);
    EXPECT_EQ(ProbeBuilds, 1);
    EXPECT_FLOAT_EQ(ProbeTop(shape), 0.4f);
    EXPECT_FLOAT_EQ(ProbeRight(shape), 0.4f);

    TGPExtPolygons separate;
    separate.SetEqualValues(false);
    separate.SetValue1(30);
    separate.SetValue2(10);
    separate.SetShapeType(2);
    EXPECT_FLOAT_EQ(ProbeTop(separate), 0.3f);
    EXPECT_FLOAT_EQ(ProbeRight(separate), 0.1f);
    // Values 3 and 4 are still 20, so left is 0.2 and top 0.3; the width is 1 - 0.1 - 0.2 = 0.7
    // and the height 1 - 0.3 - 0.2 = 0.5.
    EXPECT_TRUE(RectNear(separate.Outlines(0)->Bounds(), 0.2f, 0.3f, 0.7f, 0.5f, 1e-3f));
}

TEST_F(ShapeObject, OnlyValuesInForceReshape)
{
    TGPExtPolygons shape(2);
    // Construction runs the builder alone, so the counts below start from 0.
    ASSERT_EQ(ProbeApplies, 0);
    // Equal values on: value 1 is stored but not applied.
    shape.SetValue1(50);
    EXPECT_FLOAT_EQ(shape.Value(1), 50);
    EXPECT_EQ(ProbeApplies, 0);
    EXPECT_FLOAT_EQ(ProbeTop(shape), 0.2f);
    // Switching them off applies values 1 to 4.
    shape.SetEqualValues(false);
    EXPECT_EQ(ProbeApplies, 1);
    EXPECT_FLOAT_EQ(ProbeTop(shape), 0.5f);
    EXPECT_FLOAT_EQ(ProbeRight(shape), 0.2f);
    // Now the equal value is stored only.
    shape.SetEqualValue(35);
    EXPECT_EQ(ProbeApplies, 1);
    shape.SetValue2(5);
    EXPECT_EQ(ProbeApplies, 2);
    EXPECT_FLOAT_EQ(ProbeRight(shape), 0.05f);
    // Changing value 2 must leave the fraction that came from value 1 as it was.
    EXPECT_FLOAT_EQ(shape.Outlines(0)->Fraction(1), 0.5f);
    // Back on: the equal value everywhere; the outline's path follows.
    shape.SetEqualValues(true);
    EXPECT_EQ(ProbeApplies, 3);
    EXPECT_FLOAT_EQ(ProbeTop(shape), 0.35f);
    // The 35 stored while the switch was off now counts on all four sides, leaving 1 - 2 * 0.35 =
    // 0.3 in each direction.
    EXPECT_TRUE(RectNear(shape.Outlines(0)->Bounds(), 0.35f, 0.35f, 0.3f, 0.3f, 1e-3f));
}

TEST_F(ShapeObject, RepeatedValuesDoNothing)
{
    TGPExtPolygons shape(2);
    // Repeats the defaults, 20 and on, so neither call may reach the applier.
    shape.SetEqualValue(20);
    shape.SetEqualValues(true);
    EXPECT_EQ(ProbeApplies, 0);
    shape.SetEqualValue(30);
    shape.SetEqualValue(30);
    EXPECT_EQ(ProbeApplies, 1);
    shape.SetEqualValues(false);
    // Value 3 still holds its default 20, because SetEqualValue(30) did not overwrite the separate
    // values. The second apply therefore comes from the switch, and this call adds none.
    shape.SetValue3(20);
    EXPECT_EQ(ProbeApplies, 2);
}

TEST_F(ShapeObject, ShapesWithoutApplierIgnoreValues)
{
    TGPExtPolygons shape(22);
    // Holds its own copy of the points, so a later change to the path could not alter the
    // reference as well.
    const auto before = shape.Outlines(0)->Path().Points();
    shape.SetEqualValue(70);
    shape.SetEqualValues(false);
    shape.SetValue1(90);
    EXPECT_EQ(shape.Outlines(0)->Path().Points(), before);
    EXPECT_EQ(ProbeApplies, 0);
}

TEST_F(ShapeObject, CompositeShapes)
{
    TGPExtPolygons shape(163);
    ASSERT_EQ(shape.OutlineCount(), 2);
    // After a build the outline added last is the current one.
    EXPECT_EQ(shape.CurrentOutline(), shape.Outlines(1));
    EXPECT_EQ(shape.Outlines(0)->Selection, 0);
    EXPECT_NE(shape.Outlines(1)->Selection, 0);
    // Outlines claiming an envelope do not make a composite shape warp.
    EXPECT_FALSE(shape.HasTextEnvelope());
    EXPECT_EQ(shape.GetAdjustKind(), 0);
    EXPECT_TRUE(RectNear(shape.TextRect(), 0.1f, 0.1f, 0.8f, 0.8f));

    // Alternate fill: the inner square is a hole.
    TGPGraphicsPath path;
    // Starts with the other fill mode so that the check below proves BuildPath sets it.
    path.SetFillMode(TFillMode::Winding);
    shape.BuildPath(path, TGPRectF{0, 0, 100, 100});
    EXPECT_EQ(path.GetFillMode(), TFillMode::Alternate);
    const auto figures = Figures(path);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_TRUE(figures[0].Closed && figures[1].Closed);
    // The inner square covers 25 to 75, so (10, 50) lies in the ring and (50, 50) in the hole.
    EXPECT_TRUE(path.IsVisible(10, 50));
    EXPECT_FALSE(path.IsVisible(50, 50));

    // Widening works piece by piece: the outer contour of each piece.
    TGPGraphicsPath fill, text;
    // Width 4 moves each contour out by 2: 0 to 100 becomes -2 to 102, 104 wide, and 25 to 75
    // becomes 23 to 77, 54 wide. The figures are measured separately because the bounds of the
    // whole path would hide the inner one.
    shape.WidenPathFirst(path, fill, 4, TGPRectF{0, 0, 100, 100});
    const auto fillFigures = Figures(fill);
    ASSERT_EQ(fillFigures.size(), 2u);
    TGPGraphicsPath first(fillFigures[0].Points.data(), fillFigures[0].Types.data(), int(fillFigures[0].Points.size()));
    TGPGraphicsPath second(fillFigures[1].Points.data(), fillFigures[1].Types.data(),
                           int(fillFigures[1].Points.size()));
    EXPECT_TRUE(RectNear(BoundsOf(first), -2, -2, 104, 104, 0.01f));
    EXPECT_TRUE(RectNear(BoundsOf(second), 23, 23, 54, 54, 0.01f));
    // The second contour lies inside the line. The outer square shrinks to 2 to 98, which leaves x
    // = 1 outside.
    shape.WidenPathSecond(path, text, 4, TGPRectF{0, 0, 100, 100});
    EXPECT_TRUE(text.IsVisible(10, 50));
    EXPECT_FALSE(text.IsVisible(1, 50));

    // No warp, and the destination is left alone.
    TGPGraphicsPath source, destination;
    source.AddRectangle(TGPRectF{10, 10, 20, 20});
    destination.AddLine(1, 1, 2, 2);
    EXPECT_FALSE(shape.WarpTextPath(TGPRectF{0, 0, 100, 100}, source, destination));
    // The two points of the line added above show that a refused warp neither clears nor extends
    // the destination.
    EXPECT_EQ(destination.GetPointCount(), 2);
}

TEST_F(ShapeObject, CompositeNumberWithoutACompositeBuilderIsTheRectangle)
{
    TGPExtPolygons shape(164);
    EXPECT_EQ(shape.ShapeNumber(), 164);
    // The entry for 164 does have a builder; a count of 0 shows it was passed over for the plain
    // rectangle, although the number itself is kept.
    EXPECT_EQ(ProbeBuilds, 0);
    ASSERT_EQ(shape.OutlineCount(), 1);
    EXPECT_EQ(shape.Outlines(0)->PartCount(), 4);
    EXPECT_TRUE(RectNear(shape.TextRect(), 0, 0, 1, 1));
}

TEST_F(ShapeObject, BuildingOverOutlinesAddsThemAndResetsTheNumber)
{
    TGPExtPolygons shape(2);
    std::vector<int> changes;
    // Attached after construction, so the first change to number 2 is not in the list.
    shape.OnChange = [&](TGPExtPolygons& s, int n) {
        EXPECT_EQ(&s, &shape);
        changes.push_back(n);
    };
    // The shape already has an outline. The new one is appended, and since no single number
    // describes the mixture the number falls to 0, which is what the callback receives.
    shape.SetShapeType(22);
    EXPECT_EQ(shape.ShapeNumber(), 0);
    EXPECT_EQ(shape.OutlineCount(), 2);
    EXPECT_EQ(changes, std::vector<int>{0});
    // Already 0: no second call.
    shape.SetShapeType(1);
    EXPECT_EQ(shape.OutlineCount(), 3);
    EXPECT_EQ(changes.size(), 1u);
    // Clear keeps number and values; then the new number takes.
    shape.SetEqualValue(30);
    shape.Clear();
    EXPECT_EQ(shape.OutlineCount(), 0);
    EXPECT_EQ(shape.CurrentOutline(), nullptr);
    EXPECT_FLOAT_EQ(shape.EqualValue(), 30);
    // With the outlines gone the number is accepted again, and the builder sees the 30 that Clear
    // left in place.
    shape.SetShapeType(2);
    EXPECT_EQ(shape.ShapeNumber(), 2);
    EXPECT_FLOAT_EQ(ProbeTop(shape), 0.3f);
}

TEST_F(ShapeObject, AdjustKindsByNumber)
{
    // Pairs of number and expected kind. Numbers 3 to 11 have empty entries in this catalogue, so
    // the kind has to come from the number and not from the presence of an applier.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 7},  {3, 4},  {4, 5},  {5, 7},   {6, 2},   {7, 3},   {8, 6},
                                         {9, 2}, {10, 3}, {11, 6}, {12, 0}, {113, 0}, {163, 0}, {411, 0}, {0, 0}};
    for (const auto& [n, kind] : cases) {
        TGPExtPolygons shape(n);
        EXPECT_EQ(shape.GetAdjustKind(), kind) << n;
    }
}

TEST_F(ShapeObject, SelectionModeSteps)
{
    TGPExtPolygons shape(163);
    TGPExtPolygon* a = shape.Outlines(0);
    TGPExtPolygon* b = shape.Outlines(1);
    // Clearing the selection first gives a known start. Selecting from nothing gives mode 1,
    // moving to another outline gives 2, and moving back stays at 2. The selected outline carries
    // the mode and the other one 0.
    shape.SelectOutline(nullptr);
    EXPECT_EQ(shape.SelectionMode(), 0);
    shape.SelectOutline(a);
    EXPECT_EQ(shape.SelectionMode(), 1);
    EXPECT_EQ(a->Selection, 1);
    shape.SelectOutline(b);
    EXPECT_EQ(shape.SelectionMode(), 2);
    EXPECT_EQ(a->Selection, 0);
    EXPECT_EQ(b->Selection, 2);
    shape.SelectOutline(a);
    EXPECT_EQ(shape.SelectionMode(), 2);
    EXPECT_EQ(a->Selection, 2);
    EXPECT_EQ(b->Selection, 0);
}

TEST_F(ShapeObject, BuildPathStretchesAndContoursLieHalfTheWidthAway)
{
    TGPExtPolygons shape(1);
    TGPGraphicsPath path;
    const TGPRectF r{10, 10, 200, 100};
    shape.BuildPath(path, r);
    EXPECT_TRUE(RectNear(BoundsOf(path), 10, 10, 200, 100));
    TGPGraphicsPath fill, text;
    shape.WidenPathFirst(path, fill, 6, r);
    shape.WidenPathSecond(path, text, 6, r);
    // Half of width 6 is 3, so the fill contour grows to 7, 7, 206, 106 and the text contour
    // shrinks to 13, 13, 194, 94.
    EXPECT_TRUE(RectNear(BoundsOf(fill), 7, 7, 206, 106, 0.01f));
    EXPECT_TRUE(RectNear(BoundsOf(text), 13, 13, 194, 94, 0.01f));
    // A line wider than the field leaves no room for text.
    shape.WidenPathSecond(path, text, 150, r);
    EXPECT_EQ(text.GetPointCount(), 0);
}

TEST_F(ShapeObject, AssignCopiesAllButTheStandardSwitch)
{
    TGPExtPolygons source(2);
    source.SetEqualValues(false);
    source.SetValue1(40);
    source.SetTextRectToField(); // switch off
    // A target with another number, two outlines and the switch on makes each copied or kept
    // property visible.
    TGPExtPolygons target(163);
    ASSERT_TRUE(target.UsesStandardTextRect());
    target.Assign(source);
    EXPECT_TRUE(target.UsesStandardTextRect());
    EXPECT_EQ(target.ShapeNumber(), 2);
    EXPECT_FALSE(target.EqualValues());
    EXPECT_FLOAT_EQ(target.Value(1), 40);
    // The source's rectangle is taken over as it is, although the target's switch for the standard
    // one stays on.
    EXPECT_TRUE(RectNear(target.TextRect(), 0, 0, 1, 1));
    ASSERT_EQ(target.OutlineCount(), 1);
    EXPECT_EQ(target.CurrentOutline(), target.Outlines(0));
    // The copied outline must belong to the target.
    EXPECT_EQ(target.Outlines(0)->Owner(), &target);
    // The switch is part of the record, so it has to match before the bytes can be compared.
    target.SetUsesStandardTextRect(false);
    EXPECT_EQ(Written(target), Written(source));
    // The copy reshapes its own outline.
    target.SetValue1(60);
    EXPECT_FLOAT_EQ(ProbeTop(target), 0.6f);
    EXPECT_FLOAT_EQ(ProbeTop(source), 0.4f);
}

// --- record ----------------------------------------------------------------------------------

namespace {

// A stored composite (its values single-precision, as the program stores them): shape 163 with
// values 30 and the switch off; the first outline a closed
// curve, the second a line, an arc and a Bézier, with borders.
QByteArray CompositeRecord()
{
    TRecordBytes b;
    // Order of the head: number, equal value, values 1 to 4, equal-values switch, text rectangle,
    // standard switch, number of outlines.
    b.Int(163).Float(20).Float(30).Float(30).Float(30).Float(30).Bool(false);
    b.Float(0.1f).Float(0.2f).Float(0.8f).Float(0.6f).Bool(true);
    b.Int(2);
    // Outline 1: a closed curve.
    b.Float(0).Float(0.25f).Float(0.25f).Float(0.5f).Float(0.5f).Int(0);
    b.Int(0).Int(0).Int(0).Int(0);
    b.Int(1);
    b.Int(3).Float(0.5f).Float(0).Float(0.5f).Float(0).Points({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0}});
    // Outline 2: three parts, a top border and a right border.
    b.Float(0.5f).Float(0).Float(0).Float(0).Float(0).Int(1);
    b.Int(1).Int(0).Int(2).Int(1).Int(2).Int(0).Int(0);
    b.Int(3);
    // A part is its kind, start, end and then any control points. These three join up: the line
    // ends at (0.7, 0.3), the arc at (0.5, 0.7), and the Bézier returns to (0.3, 0.3).
    b.Int(0).Float(0.3f).Float(0.3f).Float(0.7f).Float(0.3f);
    b.Int(1).Float(0.7f).Float(0.3f).Float(0.5f).Float(0.7f).Float(0.6f).Float(0.6f);
    b.Int(2).Float(0.5f).Float(0.7f).Float(0.3f).Float(0.3f).Float(0.4f).Float(0.7f).Float(0.3f).Float(0.5f);
    return b.Bytes();
}

} // namespace

TEST_F(ShapeObject, CompositeRecordWithClosedCurveResavesByteForByte)
{
    const QByteArray bytes = CompositeRecord();
    TGPExtPolygons shape;
    TReader reader(bytes);
    shape.ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_EQ(shape.ShapeNumber(), 163);
    ASSERT_EQ(shape.OutlineCount(), 2);
    EXPECT_EQ(shape.CurrentOutline(), shape.Outlines(1));
    const auto& curve = static_cast<const TGPPolyCurvePart&>(*shape.Outlines(0)->Parts(0));
    ASSERT_EQ(curve.Kind(), ppCurve);
    EXPECT_EQ(curve.Points().size(), 5u);
    EXPECT_TRUE(PointNear(curve.Points()[2], 0.5f, 1));
    EXPECT_EQ(shape.Outlines(1)->Border(sbRight), (std::vector<std::int32_t>{1, 2}));
    EXPECT_FLOAT_EQ(shape.Outlines(1)->StarDepth, 0.5f);
    EXPECT_FALSE(shape.EqualValues());
    EXPECT_TRUE(RectNear(shape.TextRect(), 0.1f, 0.2f, 0.8f, 0.6f));
    EXPECT_EQ(ProbeBuilds, 0);
    EXPECT_EQ(Written(shape), bytes);
    // The curve's figure is drawn: the middle of the field is inside.
    TGPGraphicsPath path;
    shape.BuildPath(path, TGPRectF{0, 0, 100, 100});
    // The tested point is (50, 10). The second outline has no point above y = 30, so it cannot
    // cancel the curve's fill there.
    EXPECT_TRUE(path.IsVisible(50, 10));
}

TEST_F(ShapeObject, RecordRoundTripAndStoredGeometryStands)
{
    TGPExtPolygons shape(2);
    shape.SetEqualValues(false);
    shape.SetValue1(30);
    shape.SetValue2(30);
    shape.SetValue3(30);
    shape.SetValue4(30);
    shape.CenterTextRect();
    const QByteArray bytes = Written(shape);
    // Building and adjusting the source has raised the counters; from here they measure the
    // reading alone.
    ProbeBuilds = ProbeApplies = 0;

    TGPExtPolygons back;
    TReader reader(bytes);
    back.ReadFromReader(reader);
    EXPECT_EQ(ProbeBuilds, 0);
    EXPECT_EQ(ProbeApplies, 0);
    EXPECT_EQ(Written(back), bytes);
    EXPECT_FALSE(back.UsesStandardTextRect());
    TGPGraphicsPath a, b;
    shape.BuildPath(a, TGPRectF{0, 0, 300, 200});
    back.BuildPath(b, TGPRectF{0, 0, 300, 200});
    EXPECT_EQ(a.Points(), b.Points());
    EXPECT_EQ(a.Types(), b.Types());
    // The stored values are the outline's fractions: value 1 alone moves what it controls.
    EXPECT_FLOAT_EQ(back.Outlines(0)->Fraction(2), 0.3f);
    back.SetValue1(40);
    EXPECT_EQ(ProbeApplies, 1);
    EXPECT_FLOAT_EQ(ProbeTop(back), 0.4f);
    EXPECT_FLOAT_EQ(ProbeRight(back), 0.3f);
    // The bottom edge stays at 1 - 0.3, so value 1 moved nothing else.
    EXPECT_FLOAT_EQ(back.Outlines(0)->Parts(2)->StartPoint().Y, 0.7f);
}

TEST_F(ShapeObject, RecordWithEqualValuesSetsEveryFractionToTheEqualValue)
{
    TGPExtPolygons shape(2);
    shape.SetEqualValue(25);
    // Values 1 to 4 remain 20 while the equal value is 25, so fractions of 0.25 after reading show
    // which of them was used.
    shape.SetEqualValues(false);
    shape.SetEqualValues(true);
    TGPExtPolygons back;
    TReader reader(Written(shape));
    back.ReadFromReader(reader);
    for (int k = 1; k <= 4; ++k)
        EXPECT_FLOAT_EQ(back.Outlines(0)->Fraction(k), 0.25f);
}

TEST_F(ShapeObject, TruncatedRecordIsAReadErrorAndChangesNothing)
{
    const QByteArray bytes = CompositeRecord();
    TGPExtPolygons shape(2);
    const QByteArray before = Written(shape);
    // Tries every proper prefix, from no bytes to one byte short. The same shape takes them all,
    // so a partial change by any failed read would show in the final comparison.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        TReader reader(bytes.left(cut));
        EXPECT_THROW(shape.ReadFromReader(reader), EReadError) << cut;
    }
    EXPECT_EQ(Written(shape), before);
    EXPECT_EQ(shape.CurrentOutline(), shape.Outlines(0));
}

TEST_F(ShapeObject, DamagedOutlinesInsideTheRecordAreRefused)
{
    QByteArray badKind = CompositeRecord();
    // The closed curve's kind (Integer 3) becomes 7.
    const QByteArray curveKind = TRecordBytes().Int(3).Float(0.5).Bytes();
    const qsizetype at = badKind.indexOf(curveKind);
    // indexOf gives -1 when the pattern is missing, and the record starts with the shape number,
    // so a match must lie beyond 0.
    ASSERT_GT(at, 0);
    // Offset 1 steps over the type byte that precedes the integer's value.
    badKind[at + 1] = 7;
    QByteArray badBorder = CompositeRecord();
    // The right border's index 2 of the second outline becomes 3: past its three parts.
    const QByteArray borders = TRecordBytes().Int(1).Int(0).Int(2).Int(1).Int(2).Bytes();
    const qsizetype b = badBorder.indexOf(borders);
    ASSERT_GT(b, 0);
    // The last byte of the pattern is the value of its last index; valid indices for three parts
    // are 0 to 2.
    badBorder[b + borders.size() - 1] = 3;
    for (const QByteArray& bytes : {badKind, badBorder}) {
        TGPExtPolygons shape;
        TReader reader(bytes);
        EXPECT_THROW(shape.ReadFromReader(reader), EReadError);
        EXPECT_EQ(shape.OutlineCount(), 0);
    }
}

TEST_F(ShapeObject, EmptyShapeRecord)
{
    TGPExtPolygons empty;
    const QByteArray bytes = Written(empty);
    const QByteArray expected = TRecordBytes()
                                    .Int(0)
                                    .Float(20)
                                    .Float(20)
                                    .Float(20)
                                    .Float(20)
                                    .Float(20)
                                    .Bool(true)
                                    .Float(0)
                                    .Float(0)
                                    .Float(0)
                                    .Float(0)
                                    .Bool(true)
                                    .Int(0)
                                    .Bytes();
    EXPECT_EQ(bytes, expected);
    // Reading a record without outlines must remove the one already there and leave no current
    // outline behind.
    TGPExtPolygons shape(2);
    TReader reader(bytes);
    shape.ReadFromReader(reader);
    EXPECT_EQ(shape.OutlineCount(), 0);
    EXPECT_EQ(shape.CurrentOutline(), nullptr);
    EXPECT_EQ(shape.SelectionMode(), 0);
}
