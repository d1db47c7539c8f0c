/*
 * Checks the image helpers on small in-memory images: CompareImages counts pixels whose channel
 * difference exceeds the tolerance and tells unequal sizes apart, while MatchesReference must fail
 * without a reference.
 */
#include "TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace TestSupport;

TEST(ImageCompare, CountsPixelsBeyondTolerance)
{
    QImage a(10, 10, QImage::Format_ARGB32);
    a.fill(qRgb(100, 100, 100));
    QImage b = a.copy();
    b.setPixel(1, 1, qRgb(105, 100, 100)); // within tolerance 8
    b.setPixel(2, 2, qRgb(100, 120, 100)); // beyond
    const ImageDiff d = CompareImages(a, b, 8);
    EXPECT_FALSE(d.sizeMismatch);
    EXPECT_EQ(d.differingPixels, 1);
    EXPECT_EQ(d.maxChannelDelta, 20);
}

TEST(ImageCompare, SizeMismatchIsReported)
{
    QImage a(10, 10, QImage::Format_ARGB32), b(10, 11, QImage::Format_ARGB32);
    EXPECT_TRUE(CompareImages(a, b, 0).sizeMismatch);
}

TEST(ImageCompare, MissingReferenceFails)
{
    QImage a(4, 4, QImage::Format_ARGB32);
    a.fill(Qt::red);
    if (qEnvironmentVariable("TAFELWERK_UPDATE_REFERENCES") == "1")
        GTEST_SKIP() << "reference update mode";
    EXPECT_FALSE(MatchesReference(a, "does-not-exist"));
}

TEST(ImageCompare, PixelProbesAndColourNear)
{
    // The fill is stored premultiplied, with red scaled to about 128, yet the probe must give
    // straight colour 0x80FF0000. A blue of 0x10 is 16 away, beyond the tolerance of 2.
    QImage a(3, 3, QImage::Format_ARGB32_Premultiplied);
    a.fill(QColor(255, 0, 0, 128));
    EXPECT_TRUE(ColorNear(PixelAt(a, 1, 1), 0x80FF0000u, 2));
    EXPECT_FALSE(ColorNear(PixelAt(a, 1, 1), 0x80FF0010u, 2));
}
