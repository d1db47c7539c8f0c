// The contact sheets of the shapes 159 to 303 and of 304 to 337 with 382 to 411 (numbers,
// outlines, text rectangles, start points, and the border lists of the second), kept as
// reference pictures after review against the catalogue's descriptions, and the shape grid's
// thumbnails of those numbers.
#include "ShapeSheet.h"
#include "ShapeTestSupport.h"
#include "TestSupport.h"
#include "shapes/PolygonBitmaps.h"

#include <gtest/gtest.h>

TEST(SingleShapeSheet, ShapesFrom159To303)
{
    std::vector<int> numbers;
    for (int n = 159; n <= 303; ++n)
        numbers.push_back(n);
    TShapeSheetOptions options;
    options.Cell = 80;
    options.Columns = 12;
    EXPECT_TRUE(
        TestSupport::MatchesReference(DrawShapeSheet(numbers, options), QStringLiteral("shapes/single-159-303")));
}

TEST(SingleShapeSheet, ShapesFrom304To337And382To411)
{
    std::vector<int> numbers;
    for (int n = 304; n <= 337; ++n)
        numbers.push_back(n);
    TShapeSheetOptions options;
    options.Cell = 80;
    options.Columns = 12;
    while (numbers.size() % size_t(options.Columns) != 0)
        numbers.push_back(0); // the rest of the row empty: the next range begins a row
    for (int n = 382; n <= 411; ++n)
        numbers.push_back(n);
    options.Borders = true;
    EXPECT_TRUE(
        TestSupport::MatchesReference(DrawShapeSheet(numbers, options), QStringLiteral("shapes/single-304-411")));
}

TEST(SingleShapeSheet, NoThumbnailOfTheCatalogueIsEmpty)
{
    const TGPPolygonBitmaps thumbnails;
    for (int n = 159; n <= 411; ++n) {
        if (IsCompositeShape(n))
            continue;
        SCOPED_TRACE(n);
        const QImage& image = thumbnails.Thumbnail(n);
        ASSERT_FALSE(image.isNull());
        int filled = 0, white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const unsigned p = TestSupport::PixelAt(image, x, y);
                filled += TestSupport::ColorNear(p, 0xFF20B2AA, 2);
                white += p == 0xFFFFFFFF;
            }
        // Some of the picture is the shape, some (outside the thinnest figures) is not.
        EXPECT_GT(filled, 40);
        EXPECT_GT(white, 0);
    }
}
