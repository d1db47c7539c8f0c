// String paths: the glyph outlines of laid-out text in a path, one marker group per character.
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int MarkerGroups(const TGPGraphicsPath& path)
{
    TGPGraphicsPathIterator it(&path);
    int groups = 0;
    int s = 0, e = 0;
    // Each call that yields points is one group; the loop ends at the first call returning zero,
    // so a path without points counts as 0.
    while (it.NextMarker(s, e) > 0)
        ++groups;
    return groups;
}

} // namespace

TEST(GpStringPath, OneMarkerGroupPerCharacterWithOutline)
{
    const TGPFontFamily family(QStringLiteral("Arial"));
    TGPGraphicsPath path;
    ASSERT_EQ(path.AddString(QStringLiteral("ab c\r\nde"), &family, FontStyle::Regular, 100, TGPPointF{0, 0},
                             TGPStringFormat::GenericTypographic().get()),
              TStatus::Ok);
    // The letters a, b, c, d and e give the five groups; the space and the line break have no
    // outline and so no group.
    EXPECT_EQ(MarkerGroups(path), 5);
    // Liberation Sans: ascent 1854 and line spacing 2355 of 2048; 'a' reaches its x height.
    TGPRectF b;
    path.GetBounds(b);
    // The expected top is 100 * 445 / 2048, about 21.7, so anything from 9.7 to 33.7 passes.
    EXPECT_NEAR(b.Y, 100 * (1854 - 1409) / 2048.0, 12);
    // One line spacing is about 115 units, so the box must end below 165, out of reach for the
    // first line alone.
    EXPECT_GT(b.Y + b.Height, 100 * 2355 / 2048.0 + 50); // the second line
    EXPECT_TRUE(path.Types().back() & PathPointType::Marker);
}

TEST(GpStringPath, AlignedInTheRectangleAndUnderlined)
{
    const TGPFontFamily family(QStringLiteral("Arial"));
    auto format = TGPStringFormat::GenericTypographic();
    format->SetAlignment(TStringAlignment::Center);
    format->SetLineAlignment(TStringAlignment::Center);
    TGPGraphicsPath path;
    path.AddString(QStringLiteral("H"), &family, FontStyle::Underline, 100, TGPRectF{0, 0, 400, 400}, format.get());
    EXPECT_EQ(MarkerGroups(path), 2); // the glyph and its underline
    TGPGraphicsPathIterator it(&path);
    TGPGraphicsPath glyph;
    // Takes only the first group, as the underline's bar would otherwise count in the measured
    // box.
    it.NextMarker(&glyph);
    TGPRectF b;
    glyph.GetBounds(b);
    // The middle of the 400 wide rectangle is 200; the slack allows for unequal blank space beside
    // the letter.
    EXPECT_NEAR(b.X + b.Width / 2, 200, 2);
}

TEST(GpStringPath, UnknownFamilyAndBadSizesAddNothing)
{
    const TGPFontFamily missing(QStringLiteral("No Such Family 42"));
    const TGPFontFamily family(QStringLiteral("Arial"));
    TGPGraphicsPath path;
    EXPECT_EQ(path.AddString("x", &missing, 0, 10, TGPPointF{}, nullptr), TStatus::FontFamilyNotFound);
    EXPECT_EQ(path.AddString("x", &family, 0, 0, TGPPointF{}, nullptr), TStatus::InvalidParameter);
    // NaN compares false with everything, so a plain test for sizes of zero or less would let it
    // through.
    EXPECT_EQ(path.AddString("x", &family, 0, std::nanf(""), TGPPointF{}, nullptr), TStatus::InvalidParameter);
    EXPECT_EQ(path.AddString("x", nullptr, 0, 10, TGPPointF{}, nullptr), TStatus::InvalidParameter);
    // All four calls share this path, so a zero count shows that none left a partial outline
    // behind.
    EXPECT_EQ(path.GetPointCount(), 0);
}
