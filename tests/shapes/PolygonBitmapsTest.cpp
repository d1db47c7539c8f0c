// The shape grid: thumbnails, their drawing, the display order, the engine start; and the contact
// sheet of all geometric shapes with their text rectangles.
#include "ShapeTestSupport.h"
#include "TestSupport.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpPen.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/ShapeEngine.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace ShapeTest;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

constexpr unsigned Teal = 0xFF20B2AA;
constexpr unsigned White = 0xFFFFFFFF;

// Composite 163 and single shape 411 of the tests: a square with a square hole, and a diamond.
void BuildDiamond(TGPExtPolygon& o)
{
    o.MakeRegularPolygon(4, 0);
}

TShapeEntry TestCatalogue(int n)
{
    if (n == 163)
        return {nullptr, nullptr, BuildSquareRing};
    if (n == 411)
        return {BuildDiamond, nullptr, nullptr};
    return {};
}

// The thumbnails, rendered once for the tests of this file with the test catalogue installed
// (each is rendered at its first request).
const TGPPolygonBitmaps& Thumbnails()
{
    static const std::unique_ptr<TGPPolygonBitmaps> thumbnails = [] {
        TCatalogueGuard guard(TestCatalogue);
        auto made = std::make_unique<TGPPolygonBitmaps>();
        for (int n = 1; n <= MaxShapeNumber; ++n)
            made->Thumbnail(n);
        return made;
    }();
    return *thumbnails;
}

QImage WhiteCanvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

int CountColor(const QImage& image, unsigned color, int tolerance = 2)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += ColorNear(PixelAt(image, x, y), color, tolerance);
    return n;
}

} // namespace

TEST(ShapeGrid, DisplayOrderIsAPermutationStartingAndEndingAsListed)
{
    std::vector<std::int32_t> handed;
    QObject grid;
    QObject* seen = nullptr;
    TGPPolygonBitmaps::TFillGridHandler handler = [&](QObject* g, const std::vector<std::int32_t>& numbers) {
        seen = g;
        handed = numbers;
    };
    Thumbnails().FillGrid(handler, &grid);
    EXPECT_EQ(seen, &grid);
    ASSERT_EQ(handed.size(), 411u);
    const std::vector<std::int32_t> head(handed.begin(), handed.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 92}));
    EXPECT_EQ(handed[409], 376);
    EXPECT_EQ(handed[410], 377);
    std::vector<std::int32_t> sorted = handed;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 411; ++i)
        ASSERT_EQ(sorted[size_t(i)], i + 1);
    // Composite shapes stand among their kin: 163 right after 175, 126 among the stars.
    const auto at = [&](int n) { return std::find(handed.begin(), handed.end(), n) - handed.begin(); };
    EXPECT_EQ(at(163), at(175) + 1);
    EXPECT_EQ(at(126), at(125) + 1);

    // With the leading empty cell: 412 numbers, the first 0.
    TGPPolygonBitmaps& store = const_cast<TGPPolygonBitmaps&>(Thumbnails());
    store.LeadingEmptyCell = true;
    Thumbnails().FillGrid(handler, &grid);
    store.LeadingEmptyCell = false;
    ASSERT_EQ(handed.size(), 412u);
    EXPECT_EQ(handed[0], 0);
    EXPECT_EQ(handed[1], 1);
    EXPECT_EQ(TGPPolygonBitmaps::DisplayOrder()[0], 0);

    // No handler, no call.
    EXPECT_NO_THROW(Thumbnails().FillGrid(nullptr, &grid));
}

TEST(ShapeGrid, ThumbnailOfTheRectangleIsFilledCompletely)
{
    const QImage& image = Thumbnails().Thumbnail(1);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.depth(), 24);
    EXPECT_EQ(CountColor(image, Teal), 32 * 32);
}

TEST(ShapeGrid, ThumbnailsStretchTheShapeOverThePicture)
{
    struct TProbe {
        int Shape, X, Y;
        unsigned Color;
    };
    const TProbe probes[] = {
        {19, 16, 16, Teal},  {19, 1, 1, White},    {19, 16, 1, Teal},   {19, 30, 16, Teal}, // ellipse
        {113, 16, 14, Teal}, {113, 2, 30, White},  {113, 16, 6, Teal},                      // star
        {155, 4, 28, White}, {155, 16, 28, Teal},  {155, 16, 4, Teal},                      // arrow up
        {151, 4, 4, Teal},   {151, 28, 28, White},                                          // right triangle
        {163, 2, 2, Teal},   {163, 16, 16, White}, {163, 29, 16, Teal},                     // hole stays white
        {411, 16, 16, Teal}, {411, 2, 2, White},                                            // the last number
    };
    for (const TProbe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "shape " << p.Shape << " at " << p.X << ", " << p.Y);
        const QImage& image = Thumbnails().Thumbnail(p.Shape);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(ColorNear(PixelAt(image, p.X, p.Y), p.Color, 2)) << std::hex << PixelAt(image, p.X, p.Y);
    }
}

TEST(ShapeGrid, NumbersWithoutOutlinesHaveNoThumbnail)
{
    TCatalogueGuard guard(TestCatalogue);
    for (int n = 1; n <= 411; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Thumbnails().Thumbnail(n).isNull(), !HasShapeBuilder(n));
        if (n <= 158 && n != 126) {
            EXPECT_TRUE(HasShapeBuilder(n));
        }
    }
    for (int n : {0, -1, 412})
        EXPECT_TRUE(Thumbnails().Thumbnail(n).isNull()) << n;
}

TEST(ShapeGrid, DrawShapeStretchesTheThumbnailAndDrawsNothingOutsideTheNumbers)
{
    struct TCase {
        int Shape;
        bool Draws;
    };
    for (const TCase& c : {TCase{0, false}, TCase{-1, false}, TCase{412, false}, TCase{1, true}, TCase{411, true}}) {
        SCOPED_TRACE(c.Shape);
        QImage canvas = WhiteCanvas(100, 80);
        {
            QPainter painter(&canvas);
            Thumbnails().DrawShape(painter, TRect{10, 10, 74, 42}, c.Shape);
        }
        const int teal = CountColor(canvas, Teal, 3);
        if (!c.Draws) {
            EXPECT_EQ(CountColor(canvas, White, 0), 100 * 80);
        } else if (c.Shape == 1) {
            // The whole rectangle 64 x 32 and nothing beyond it.
            EXPECT_EQ(teal, 64 * 32);
            EXPECT_TRUE(ColorNear(PixelAt(canvas, 10, 10), Teal, 3));
            EXPECT_TRUE(ColorNear(PixelAt(canvas, 73, 41), Teal, 3));
            EXPECT_EQ(PixelAt(canvas, 74, 41), White);
            EXPECT_EQ(PixelAt(canvas, 10, 42), White);
        } else {
            // The diamond: its centre, not its corners.
            EXPECT_TRUE(ColorNear(PixelAt(canvas, 42, 26), Teal, 3));
            EXPECT_EQ(PixelAt(canvas, 11, 11), White);
            EXPECT_GT(teal, 0);
        }
    }
}

TEST(ShapeEngine, StartAndEndAreCounted)
{
    ASSERT_EQ(ShapeThumbnails(), nullptr);
    StartShapeEngine();
    TGPPolygonBitmaps* store = ShapeThumbnails();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->ThumbnailWidth(), 32);
    EXPECT_EQ(store->ThumbnailHeight(), 32);
    EXPECT_FALSE(store->Thumbnail(1).isNull());
    StartShapeEngine();
    EXPECT_EQ(ShapeThumbnails(), store);
    EndShapeEngine();
    EXPECT_EQ(ShapeThumbnails(), store);
    EndShapeEngine();
    EXPECT_EQ(ShapeThumbnails(), nullptr);
    EndShapeEngine(); // one end too many changes nothing
    EXPECT_EQ(ShapeThumbnails(), nullptr);
    StartShapeEngine();
    EXPECT_NE(ShapeThumbnails(), nullptr);
    EndShapeEngine();
}

TEST(ShapeEngine, ShapesHaveNoNames)
{
    for (int n : {1, 411, 0, 126, -5})
        EXPECT_EQ(GetShapeName(n), QString()) << n;
}

TEST(ShapeSheet, AllGeometricShapesWithTheirTextRectangles)
{
    // 13 columns of cells of 72 pixels, the shapes in number order; each shape in the square of
    // 56 pixels in its cell, filled light, outlined dark, its text rectangle in red.
    constexpr int Cell = 72, Columns = 13, Inset = 8;
    std::vector<int> numbers;
    for (int n = 1; n <= 158; ++n)
        if (n != 126)
            numbers.push_back(n);
    const int rows = (int(numbers.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * Cell, rows * Cell, QImage::Format_ARGB32);
    {
        QPainter painter(&sheet);
        auto g = TMyGraphics::CreateCanvas(&painter, true, true);
        TGPSolidBrush fill(0xFFBFE8E4);
        TGPPen line(0xFF103040, 1);
        // Round joins: a mitre would draw a spike where an outline turns back on itself.
        line.SetLineJoin(TLineJoin::Round);
        TGPPen text(0xFFE02020, 1);
        for (size_t i = 0; i < numbers.size(); ++i) {
            const float x = float(int(i) % Columns * Cell + Inset), y = float(int(i) / Columns * Cell + Inset);
            const TGPRectF rect{x, y, Cell - 2 * Inset, Cell - 2 * Inset};
            TGPExtPolygons shape(numbers[i]);
            TGPGraphicsPath path;
            shape.BuildPath(path, rect);
            g->FillPath(&fill, &path);
            g->DrawPath(&line, &path);
            g->DrawRectangle(&text, shape.GetTextRect(rect));
        }
    }
    EXPECT_TRUE(TestSupport::MatchesReference(sheet, QStringLiteral("shapes/geometric-shapes")));
}
