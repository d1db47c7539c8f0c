// Matrices: element order, prepend and append, clockwise rotation, inversion.
#include "platform/gdiplus/GpMatrix.h"

#include <gtest/gtest.h>

namespace {

// The point is a copy, so the caller's own keeps its coordinates.
TGPPointF Map(const TGPMatrix& m, TGPPointF p)
{
    m.TransformPoints(&p);
    return p;
}

void ExpectPoint(TGPPointF p, float x, float y)
{
    EXPECT_NEAR(p.X, x, 1e-4);
    EXPECT_NEAR(p.Y, y, 1e-4);
}

TEST(GpMatrix, ElementsAndOrder)
{
    TGPMatrix m(1, 2, 3, 4, 5, 6);
    float e[6];
    m.GetElements(e);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[2], 3);
    EXPECT_EQ(e[5], 6);
    // x' = 1x + 3y + 5, y' = 2x + 4y + 6
    ExpectPoint(Map(m, TGPPointF{1, 1}), 9, 12);

    // Prepend: the new operation acts first; append: last.
    TGPMatrix pre, app;
    // For (1, 0) the prepended translation gives 11 first, then the scale 22; appended, the scale
    // gives 2 first, then the translation 12.
    pre.Scale(2, 2);
    pre.Translate(10, 0); // prepend: translate, then scale
    app.Scale(2, 2);
    app.Translate(10, 0, TMatrixOrder::Append);
    ExpectPoint(Map(pre, TGPPointF{1, 0}), 22, 0);
    ExpectPoint(Map(app, TGPPointF{1, 0}), 12, 0);
}

TEST(GpMatrix, RotationIsClockwiseOnScreenAndExactForQuarterTurns)
{
    TGPMatrix m;
    m.Rotate(90);
    float e[6];
    m.GetElements(e);
    // Compared exactly: a cosine of 90 degrees taken from radians would leave a tiny value instead
    // of zero.
    EXPECT_EQ(e[0], 0);
    EXPECT_EQ(e[1], 1);
    ExpectPoint(Map(m, TGPPointF{1, 0}), 0, 1); // right turns to down
    TGPMatrix at;
    at.RotateAt(90, TGPPointF{10, 10});
    // (20, 10) lies 10 right of the centre and turns to 10 below it.
    ExpectPoint(Map(at, TGPPointF{20, 10}), 10, 20);
    TGPMatrix shear;
    shear.Shear(1, 0);
    ExpectPoint(Map(shear, TGPPointF{0, 2}), 2, 2);
}

TEST(GpMatrix, InversionAndVectors)
{
    TGPMatrix m;
    m.Translate(5, 7);
    m.Scale(2, 4);
    TGPMatrix inv(m.ToQTransform());
    EXPECT_EQ(inv.Invert(), TStatus::Ok);
    ExpectPoint(Map(inv, Map(m, TGPPointF{3, -2})), 3, -2);
    TGPPointF v{1, 1};
    m.TransformVectors(&v);
    // Vectors skip the translation; as a point, (1, 1) would go to (7, 11).
    ExpectPoint(v, 2, 4);
    // The determinant 1 * 4 - 2 * 2 is zero.
    TGPMatrix singular(1, 2, 2, 4, 0, 0);
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_EQ(singular.Invert(), TStatus::InvalidParameter);
    EXPECT_EQ(singular.GetLastStatus(), TStatus::InvalidParameter);
    ExpectPoint(Map(singular, TGPPointF{1, 0}), 1, 2); // unchanged
    // Rectangle onto a parallelogram.
    const TGPPointF plg[3] = {{10, 10}, {30, 10}, {10, 50}};
    // The three points receive the rectangle's top left, top right and bottom left corners; the
    // fourth follows as (30 + 10 - 10, 10 + 50 - 10).
    TGPMatrix r(TGPRectF{0, 0, 2, 4}, plg);
    ExpectPoint(Map(r, TGPPointF{2, 4}), 30, 50);
    EXPECT_TRUE(TGPMatrix().IsIdentity());
}

} // namespace
