// Regions of device pixels: rectangles without their right and bottom edges, ellipses,
// polygons by fill mode, box kinds, filling, no region, and the register.
#include "drawing/Region.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

TEST(Region, RectangleExcludesRightAndBottomEdges)
{
    auto r = TRegion::CreateRect(TRect{0, 0, 10, 10});
    EXPECT_TRUE(TRegion::ContainsPoint(r.get(), 0, 0));
    EXPECT_TRUE(TRegion::ContainsPoint(r.get(), 9, 9));
    EXPECT_FALSE(TRegion::ContainsPoint(r.get(), 10, 5));
    EXPECT_FALSE(TRegion::ContainsPoint(r.get(), 5, 10));
    EXPECT_FALSE(TRegion::ContainsPt(r.get(), TPoint{10, 10}));
    EXPECT_TRUE(TRegion::IntersectsRect(r.get(), TRect{9, 9, 20, 20}));
    // This rectangle starts at x 10, the first column outside the region, so the two touch without
    // sharing a pixel.
    EXPECT_FALSE(TRegion::IntersectsRect(r.get(), TRect{10, 0, 20, 10}));
    TRect box;
    EXPECT_EQ(r->GetBox(box), SimpleRegion);
    // The box keeps the exclusive edges: 10, although the last pixel is 9.
    EXPECT_EQ(box, (TRect{0, 0, 10, 10}));
}

TEST(Region, EllipseAndPolygons)
{
    auto e = TRegion::CreateEllipse(TRect{0, 0, 40, 20});
    EXPECT_TRUE(TRegion::ContainsPoint(e.get(), 20, 10));
    EXPECT_TRUE(TRegion::ContainsPoint(e.get(), 2, 10));
    // Inside the bounding box but outside the curve: 19 of 20 across and 9 of 10 down from the
    // centre give 0.90 + 0.81, more than 1.
    EXPECT_FALSE(TRegion::ContainsPoint(e.get(), 1, 1));
    EXPECT_FALSE(TRegion::ContainsPoint(e.get(), 38, 18));
    TRect box;
    EXPECT_EQ(e->GetBox(box), ComplexRegion);

    // A pentagram: its middle is outside by the alternate rule and inside by winding.
    const TPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    // The outline joins every second tip, so it runs round the middle twice. Two is even, hence
    // outside by the alternate rule, but not zero, hence inside by winding. The tip at 50,10 is
    // enclosed once and is inside either way.
    auto alternate = TRegion::CreatePolygon(star, 5, AlternateFill);
    auto winding = TRegion::CreatePolygon(star, 5, WindingFill);
    EXPECT_FALSE(TRegion::ContainsPoint(alternate.get(), 50, 50));
    EXPECT_TRUE(TRegion::ContainsPoint(winding.get(), 50, 50));
    EXPECT_TRUE(TRegion::ContainsPoint(alternate.get(), 50, 10));

    const TPoint two[] = {{0, 0}, {10, 10}};
    // Two points enclose no area. The result is an empty region object, not a null pointer, and so
    // is the one made from null points below.
    auto line = TRegion::CreatePolygon(two, 2, AlternateFill);
    EXPECT_EQ(line->GetBox(box), NullRegion);
    EXPECT_FALSE(TRegion::ContainsPoint(line.get(), 5, 5));
    EXPECT_FALSE(TRegion::IntersectsRect(line.get(), TRect{0, 0, 10, 10}));
    auto none = TRegion::CreatePolygon(nullptr, 5, WindingFill);
    EXPECT_EQ(none->GetBox(box), NullRegion);
}

TEST(Region, NoRegionAndFilling)
{
    const TRegion* nil = nullptr;
    EXPECT_FALSE(TRegion::ContainsPoint(nil, 0, 0));
    EXPECT_FALSE(TRegion::ContainsPt(nil, TPoint{0, 0}));
    EXPECT_FALSE(TRegion::IntersectsRect(nil, TRect{0, 0, 100, 100}));
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setBrush(Qt::black);
        TRegion::Fill(nil, p);
        auto r = TRegion::CreateRect(TRect{5, 5, 10, 10});
        // The painter still has its default black pen. An outline drawn with it would darken pixel
        // 10,10, which must stay white.
        TRegion::Fill(r.get(), p);
    }
    EXPECT_EQ(image.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(image.pixel(9, 9), 0xFF000000u);
    EXPECT_EQ(image.pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
}

TEST(Region, RegisterListsLiveRegions)
{
    // Counts are compared with this start value, since regions from elsewhere may already be
    // registered.
    const int before = RegionRegisterCount();
    {
        auto a = TRegion::CreateRect(TRect{0, 0, 1, 1});
        auto b = TRegion::CreateEllipse(TRect{0, 0, 4, 4});
        EXPECT_EQ(RegionRegisterCount(), before + 2);
    }
    EXPECT_EQ(RegionRegisterCount(), before);
    // A region its owner let go of is freed at the end.
    TRegion::CreateRect(TRect{0, 0, 3, 3}).release();
    EXPECT_EQ(RegionRegisterCount(), before + 1);
    // This empties the whole register, not just the region released above, so the count is 0
    // afterwards and not the start value.
    FreeAllRegions();
    EXPECT_EQ(RegionRegisterCount(), 0);
}

} // namespace
