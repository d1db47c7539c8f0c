// The shape tables' transforms and turned rows: reflections in both diagonals and top to bottom,
// copies of a sector turned about the centre and rounded, joined where they miss, snapped to the
// box's edges when asked, exact for quarter turns.
#include "shapes/ShapeRows.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ShapeRows;

TEST(ShapeRows, TransformsOfTheUnitBox)
{
    struct TCase {
        TTransform Transform;
        double X, Y;
    };
    // (0.2, 0.1) under each transform.
    for (const TCase& c : {TCase{TTransform::Quarter, 0.9, 0.2}, TCase{TTransform::Half, 0.8, 0.9},
                           TCase{TTransform::ThreeQuarters, 0.1, 0.8}, TCase{TTransform::Mirror, 0.8, 0.1},
                           TCase{TTransform::MirrorY, 0.2, 0.9}, TCase{TTransform::Exchange, 0.1, 0.2},
                           TCase{TTransform::AntiDiagonal, 0.9, 0.8}}) {
        const TUnitPoint p = TransformPoint(c.Transform, double(0.2f), double(0.1f));
        EXPECT_FLOAT_EQ(float(p.X), float(c.X)) << int(c.Transform);
        EXPECT_FLOAT_EQ(float(p.Y), float(c.Y)) << int(c.Transform);
    }
}

TEST(ShapeRows, TurnedRowRoundsAndJoinsItsCopies)
{
    // A sector from the top (0.5, 0) to about the upper right corner at 45 degrees whose end
    // misses the turned start: each copy begins where the one before ended (its first step has
    // no start of its own), the last ends at the start.
    const TShapeRow row = TurnedRow(1, {0.5, 0}, {L(0.6, 0.1), L(0.855, 0.145)}, 8, 45, Whole);
    ASSERT_EQ(row.Steps.size(), 16u);
    EXPECT_DOUBLE_EQ(row.Steps[0].X, 0.6);
    EXPECT_DOUBLE_EQ(row.Steps[1].X, 0.855);
    // Copy 1, turned by 45 degrees and rounded: (0.6, 0.1) becomes (0.854, 0.288).
    EXPECT_DOUBLE_EQ(row.Steps[2].X, 0.854);
    EXPECT_DOUBLE_EQ(row.Steps[2].Y, 0.288);
    // Copy 2, a quarter turn: exactly (1 - y, x).
    EXPECT_DOUBLE_EQ(row.Steps[4].X, 0.9);
    EXPECT_DOUBLE_EQ(row.Steps[4].Y, 0.6);
    // Copy 3's end, (0.855, 0.145) turned by 135 degrees, lies outside the box without snapping.
    EXPECT_DOUBLE_EQ(row.Steps[7].Y, 1.002);
    EXPECT_DOUBLE_EQ(row.Steps.back().X, 0.5);
    EXPECT_DOUBLE_EQ(row.Steps.back().Y, 0);
}

TEST(ShapeRows, TurnedRowSnapsToTheEdges)
{
    const TShapeRow row =
        TurnedRow(1, {0.5, 0}, {C(0.7, -0.004, 0.8, 0.05, 0.6, 0.1), L(0.855, 0.145)}, 8, 45, Whole, 3, 0.003);
    // The end beyond the lower edge is put on it, the control point above the box into it.
    EXPECT_DOUBLE_EQ(row.Steps[7].Y, 1);
    EXPECT_DOUBLE_EQ(row.Steps[0].C1y, 0);
    for (const TStep& s : row.Steps) {
        for (double v : {s.X, s.Y, s.C1x, s.C1y, s.C2x, s.C2y}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
        }
    }
    // Points well inside stay as rounded.
    EXPECT_DOUBLE_EQ(row.Steps[0].X, 0.6);
    EXPECT_DOUBLE_EQ(row.Steps[2].C1x, 0.998);
}

TEST(ShapeRows, QuarterTurnsAreExactToTheDecimals)
{
    // In Single, 1 - 0.95 is not 0.05; the turned copies, rounded to seven decimals, are.
    ASSERT_NE(1.0f - 0.95f, 0.05f);
    const TShapeRow row = TurnedRow(
        1, {0.05, 0.25}, {C(-0.0052284, 0.1947716, -0.0052284, 0.1052284, 0.05, 0.05), L(0.95, 0.25)}, 4, 90, Whole, 7);
    // Copy 1, (1 - y, x): the cap's controls reach above the box and are kept (no snapping).
    EXPECT_EQ(float(row.Steps[2].C1x), 0.8052284f);
    EXPECT_EQ(float(row.Steps[2].C1y), -0.0052284f);
    EXPECT_EQ(float(row.Steps[2].X), 0.95f);
    EXPECT_EQ(float(row.Steps[3].X), 0.75f);
    EXPECT_EQ(float(row.Steps[3].Y), 0.95f);
    // Copy 2, (1 - x, 1 - y).
    EXPECT_EQ(float(row.Steps[5].X), 0.05f);
    EXPECT_EQ(float(row.Steps[5].Y), 0.75f);
}

TEST(ShapeRows, TurnedRowTakesLinesArcsAndBeziersOnly)
{
    EXPECT_THROW(TurnedRow(1, {0.5, 0}, {Qh(1, 0.5)}, 4, 90, Whole), std::logic_error);
    EXPECT_THROW(TurnedRow(1, {0.5, 0}, {}, 4, 90, Whole), std::logic_error);
    EXPECT_THROW(TurnedRow(1, {0.5, 0}, {L(1, 0.5)}, 0, 90, Whole), std::logic_error);
}
