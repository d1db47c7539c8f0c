#include "text/GdiPEffects.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(GdiPEffects, PetalOutline)
{
    TGPGraphicsPath path;
    AddPetalPath(TGPRectF{0, 0, 40, 20}, TGPPointF{0, 0}, path, 0);
    const auto& pts = path.Points();
    ASSERT_EQ(pts.size(), 7u); // one figure of two cubic Béziers
    EXPECT_EQ(pts[0], (TGPPointF{20, 0}));  // top centre
    EXPECT_EQ(pts[3], (TGPPointF{20, 20})); // bottom centre
    EXPECT_FLOAT_EQ(pts[1].X, -40.0f / 6);  // the left half bulges to x - w/6
    EXPECT_EQ(pts[4], (TGPPointF{40 + 40.0f / 6, 25}));
    EXPECT_EQ(pts[5], (TGPPointF{40 + 40.0f / 6, -5}));
    EXPECT_TRUE(path.Types().back() & 0x80); // closed

    // The halves are not mirror images: the right one overshoots the top and the bottom.
    TGPRectF bounds;
    FlattenedPathBounds(path, bounds);
    EXPECT_NEAR(bounds.X, 0, 0.5);
    EXPECT_NEAR(bounds.X + bounds.Width, 40, 0.5);
    EXPECT_LT(bounds.Y, -0.3);
    EXPECT_GT(bounds.Y + bounds.Height, 20.3);

    // Turned about the centre, every point is turned.
    TGPGraphicsPath turned;
    AddPetalPath(TGPRectF{0, 0, 40, 20}, TGPPointF{0, 0}, turned, std::numbers::pi / 2);
    EXPECT_NEAR(turned.Points()[0].X, 0, 1e-4);
    EXPECT_NEAR(turned.Points()[0].Y, 20, 1e-4);
}
