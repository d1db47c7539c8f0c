// The contact sheet of the 54 composite shapes (outlines filled together, text rectangles,
// start points), kept as a reference picture after review against the catalogue's
// descriptions.
#include "ShapeSheet.h"
#include "TestSupport.h"
#include "shapes/ShapeCatalogue.h"

#include <gtest/gtest.h>

TEST(CompositeShapeSheet, TheFiftyFourShapes)
{
    std::vector<int> numbers;
    for (int n = 1; n <= 411; ++n)
        if (IsCompositeShape(n))
            numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 54u);
    TShapeSheetOptions options;
    options.Cell = 100;
    options.Columns = 9;
    EXPECT_TRUE(TestSupport::MatchesReference(DrawShapeSheet(numbers, options), QStringLiteral("shapes/composite")));
}
