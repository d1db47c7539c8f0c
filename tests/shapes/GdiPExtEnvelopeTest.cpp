// The text rectangle's operations and mouse tests, and the text envelope: line heights,
// densifying, the warps and warped text on pixels.
#include "ShapeTestSupport.h"
#include "TestSupport.h"

#include "platform/gdi/LogFont.h"
#include "text/GPEnvelopeText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ShapeTest;

namespace {

// Outlines are given in fractions of the field, so with this size 0.5 across is 200 and 0.4 down
// is 80. The pixel tests use bitmaps of the same size, which makes path coordinates and pixels
// agree.
const TGPRectF Field{0, 0, 400, 200};

// An outline of four parts (top, right, bottom, left) in the box; the top part is an arc with
// the given control point, the others straight arcs; borders 0; 1; 2; 3.
std::unique_ptr<TGPExtPolygon> Outline(std::uint8_t mode, TGPPointF topControl = {0.5f, 0},
                                       TGPPointF rightControl = {1, 0.5f}, float topEnds = 0)
{
    // The parts go round from the top left corner, and their order gives the numbers the borders
    // refer to: border {1} is the right side. topEnds lowers both upper corners together, so the
    // parts still meet.
    auto o = std::make_unique<TGPExtPolygon>();
    o->AddArc(MakePointF(0, topEnds), topControl, MakePointF(1, topEnds));
    o->AddArc(MakePointF(1, topEnds), rightControl, MakePointF(1, 1));
    o->AddStraightArc(MakePointF(1, 1), MakePointF(0, 1));
    o->AddStraightArc(MakePointF(0, 1), MakePointF(0, topEnds));
    o->SetTopBorder({0});
    o->SetRightBorder({1});
    o->SetBottomBorder({2});
    o->SetLeftBorder({3});
    // Mode 1 warps between top and bottom, 2 between the sides, 3 between both pairs; 0 leaves the
    // text as it is.
    o->EnvelopeMode = mode;
    // This rectangle is the standard text rectangle of a shape with this outline; the editing
    // operations centre and snap to it.
    o->SetInnerRect(TGPRectF{0.2f, 0.1f, 0.6f, 0.5f});
    o->UpdatePath();
    return o;
}

// A small square at the given point with one marker after it.
void AddMarkedSquare(TGPGraphicsPath& path, float x, float y, float size)
{
    // The marker sits on the square's last point, so the number of markers in a path tells how
    // many pieces were added.
    path.AddRectangle(TGPRectF{x, y, size, size});
    path.SetMarker();
}

// Finds the nearest stored point, not the nearest place on the line, so it is exact only where the
// warp has put points close together. The list must not be empty.
TGPPointF Nearest(const std::vector<TGPPointF>& points, float x, float y)
{
    return *std::min_element(points.begin(), points.end(), [&](const TGPPointF& a, const TGPPointF& b) {
        return std::hypot(a.X - x, a.Y - y) < std::hypot(b.X - x, b.Y - y);
    });
}

} // namespace

// --- text rectangle --------------------------------------------------------------------------

TEST(TextRect, EditingOperations)
{
    // Expected values follow from the two rectangles. The standard one has its centre at (0.5,
    // 0.35), so a text of 0.2 by 0.2 is centred at (0.4, 0.25). Snapping moves one edge and keeps
    // the opposite one: to the left, the edge goes from 0.3 to 0.2 while the right stays at 0.5,
    // giving a width of 0.3.
    struct TCase {
        const char* Name;
        void (TGPExtPolygons::*Operation)();
        TGPRectF Expected;
        bool Standard;
    };
    // Standard (0.2, 0.1, 0.6, 0.5); text (0.3, 0.3, 0.2, 0.2).
    const TCase cases[] = {
        {"standard", &TGPExtPolygons::SetStandardTextRect, {0.2f, 0.1f, 0.6f, 0.5f}, true},
        {"field", &TGPExtPolygons::SetTextRectToField, {0, 0, 1, 1}, false},
        {"centre", &TGPExtPolygons::CenterTextRect, {0.4f, 0.25f, 0.2f, 0.2f}, false},
        {"h centre", &TGPExtPolygons::HCenterTextRect, {0.4f, 0.3f, 0.2f, 0.2f}, false},
        {"v centre", &TGPExtPolygons::VCenterTextRect, {0.3f, 0.25f, 0.2f, 0.2f}, false},
        {"left", &TGPExtPolygons::SnapTextRectLeft, {0.2f, 0.3f, 0.3f, 0.2f}, false},
        {"top", &TGPExtPolygons::SnapTextRectTop, {0.3f, 0.1f, 0.2f, 0.4f}, false},
        {"right", &TGPExtPolygons::SnapTextRectRight, {0.3f, 0.3f, 0.5f, 0.2f}, false},
        {"bottom", &TGPExtPolygons::SnapTextRectBottom, {0.3f, 0.3f, 0.2f, 0.3f}, false},
    };
    for (const TCase& c : cases) {
        TGPExtPolygons shape;
        shape.AddOutline(Outline(0));
        shape.SetTextRect(TGPRectF{0.3f, 0.3f, 0.2f, 0.2f});
        // Starts from the opposite of the expected flag, so every operation has to set it itself.
        shape.SetUsesStandardTextRect(!c.Standard);
        (shape.*c.Operation)();
        EXPECT_TRUE(RectNear(shape.TextRect(), c.Expected.X, c.Expected.Y, c.Expected.Width, c.Expected.Height))
            << c.Name;
        EXPECT_EQ(shape.UsesStandardTextRect(), c.Standard) << c.Name;
    }
}

TEST(TextRect, MappedIntoTheFieldRectangle)
{
    TGPExtPolygons shape;
    shape.SetTextRect(TGPRectF{0.25f, 0.5f, 0.5f, 0.25f});
    // 10 + 0.25 * 200 = 60 and 20 + 0.5 * 100 = 70; width and height are scaled without the
    // offset.
    EXPECT_TRUE(RectNear(shape.GetTextRect(TGPRectF{10, 20, 200, 100}), 60, 70, 100, 25));
}

TEST(TextRect, DrawnInRedAndKeptForTheMouse)
{
    TGPExtPolygons shape;
    shape.SetTextRect(TGPRectF{0.25f, 0.5f, 0.5f, 0.25f});
    TGPBitmap bitmap(400, 200, TPixelFormat::Format32bppARGB);
    {
        // The graphics object lives in an inner scope, so it is gone before the pixels are read.
        auto g = TMyGraphics::CreateBitmap(&bitmap);
        g->Clear(0xFFFFFFFF);
        g->SetSmoothingMode(TSmoothingMode::None);
        shape.DrawTextRect(*g, TGPRectF{0, 0, 400, 200});
    }
    // Drawing stores the rectangle in screen units, and the mouse tests measure against that. Here
    // it is the fractions times 400 and 200.
    EXPECT_TRUE(RectNear(shape.ScreenTextRect(), 100, 100, 200, 50));
    auto pixel = [&](int x, int y) {
        ARGB color = 0;
        bitmap.GetPixel(x, y, color);
        return color;
    };
    EXPECT_TRUE(TestSupport::ColorNear(pixel(200, 100), 0xFFFF0000, 40));
    EXPECT_TRUE(TestSupport::ColorNear(pixel(100, 125), 0xFFFF0000, 40));
    // The middle stays white: only the frame is drawn, not filled.
    EXPECT_EQ(pixel(200, 125), 0xFFFFFFFFu);
}

TEST(TextRect, EdgeUnderTheMouse)
{
    // An edge is caught up to three pixels away: with the left edge at 100, 97 still grabs it and
    // 96 does not.
    struct TCase {
        float X, Y;
        TTextRectEdge Edge;
        Qt::CursorShape Cursor;
    };
    // Screen rectangle (100, 100, 200, 100).
    const TCase cases[] = {
        {101, 150, edLeft, Qt::SplitHCursor},
        {97, 150, edLeft, Qt::SplitHCursor},
        {96, 150, edNone, Qt::ArrowCursor},
        {298, 150, edRight, Qt::SplitHCursor},
        {200, 102, edTop, Qt::SplitVCursor},
        {200, 198, edBottom, Qt::SplitVCursor},
        {200, 150, edNone, Qt::ArrowCursor},
        {200, 95, edNone, Qt::ArrowCursor},
        // Near a corner the top or bottom edge is grabbed, the cursor shows horizontal.
        {102, 101, edTop, Qt::SplitHCursor},
        {299, 199, edBottom, Qt::SplitHCursor},
    };
    for (const TCase& c : cases) {
        TGPExtPolygons shape;
        shape.SetScreenTextRect(TGPRectF{100, 100, 200, 100});
        // TextRectEdgeAt does more than answer: it remembers the edge it found, which GrabbedEdge
        // then returns and a later drag moves.
        EXPECT_EQ(shape.TextRectEdgeAt(c.X, c.Y), c.Edge != edNone) << c.X << "," << c.Y;
        EXPECT_EQ(shape.GrabbedEdge(), c.Edge) << c.X << "," << c.Y;
        EXPECT_EQ(shape.TextRectCursor(c.X, c.Y), c.Cursor) << c.X << "," << c.Y;
    }
}

// A dragged edge stops at the field's border and at a tenth of the field from the opposite edge.
// Pulling the right edge to 500 stops it at 1, so the width is 1 - 0.25 = 0.75; pulling the left
// one to 380 stops it at 0.75 - 0.1 = 0.65.
TEST(TextRect, DragsStopAtTheFieldAndAtATenth)
{
    struct TCase {
        const char* Name;
        float GrabX, GrabY; // on the screen rectangle (100, 100, 200, 50)
        float X, Y;
        TGPRectF Expected;
    };
    // Field (0, 0, 400, 200), text (0.25, 0.5, 0.5, 0.25).
    const TCase cases[] = {
        {"right out", 300, 125, 500, 0, {0.25f, 0.5f, 0.75f, 0.25f}},
        {"right past left", 300, 125, 20, 0, {0.25f, 0.5f, 0.1f, 0.25f}},
        {"right inside", 300, 125, 300, 0, {0.25f, 0.5f, 0.5f, 0.25f}},
        {"left out", 100, 125, -50, 0, {0, 0.5f, 0.75f, 0.25f}},
        {"left past right", 100, 125, 380, 0, {0.65f, 0.5f, 0.1f, 0.25f}},
        {"top out", 200, 100, 0, -10, {0.25f, 0, 0.5f, 0.75f}},
        {"bottom out", 200, 150, 0, 1000, {0.25f, 0.5f, 0.5f, 0.5f}},
        {"bottom past top", 200, 150, 0, 100, {0.25f, 0.5f, 0.5f, 0.1f}},
        // Grabbed at the top-left corner, the top edge moves.
        {"corner", 101, 101, 0, 40, {0.25f, 0.2f, 0.5f, 0.55f}},
    };
    for (const TCase& c : cases) {
        TGPExtPolygons shape;
        shape.SetTextRect(TGPRectF{0.25f, 0.5f, 0.5f, 0.25f});
        // Puts the screen rectangle where drawing would, at (100, 100, 200, 50), without needing a
        // bitmap.
        shape.SetScreenTextRect(shape.GetTextRect(Field));
        // Must come before the drag, since it chooses the edge to be moved.
        ASSERT_TRUE(shape.TextRectEdgeAt(c.GrabX, c.GrabY)) << c.Name;
        // Only the coordinate across the edge counts: the right edge ignores Y, the top edge
        // ignores X.
        shape.DragTextRectEdge(Field, c.X, c.Y);
        EXPECT_TRUE(RectNear(shape.TextRect(), c.Expected.X, c.Expected.Y, c.Expected.Width, c.Expected.Height, 1e-5f))
            << c.Name;
        // A drag makes the rectangle the user's own, so the standard one no longer applies.
        EXPECT_FALSE(shape.UsesStandardTextRect()) << c.Name;
    }
    // Nothing grabbed, or a field without extent: nothing moves.
    TGPExtPolygons shape;
    shape.SetTextRect(TGPRectF{0.25f, 0.5f, 0.5f, 0.25f});
    shape.SetScreenTextRect(shape.GetTextRect(Field));
    shape.DragTextRectEdge(Field, 0, 0);
    // The flag is still set because SetTextRect does not clear it and a drag without a grabbed
    // edge does nothing.
    EXPECT_TRUE(shape.UsesStandardTextRect());
    ASSERT_TRUE(shape.TextRectEdgeAt(300, 125));
    // With a width of 0 the mouse position cannot be turned into a fraction of the field, so the
    // rectangle must stay as it is.
    shape.DragTextRectEdge(TGPRectF{0, 0, 0, 200}, 0, 0);
    EXPECT_TRUE(RectNear(shape.TextRect(), 0.25f, 0.5f, 0.5f, 0.25f));
}

// --- envelope pieces -------------------------------------------------------------------------

TEST(Envelope, HeightOfALineAtAFractionOfItsWidth)
{
    // Outside 0 to 1 the first or last segment is carried on in its own slope. At 1.5 the position
    // is 150, and this line gives 10 + 0.2 * 150 = 40; the roof at -0.5 gives 10 + 0.2 * 50 = 20.
    const std::vector<TGPPointF> two{{0, 10}, {100, 30}};
    const std::vector<TGPPointF> roof{{0, 10}, {50, 0}, {100, 10}};
    // A vertical step in the middle of the line is passed over.
    const std::vector<TGPPointF> step{{0, 10}, {50, 10}, {50, 20}, {100, 20}};
    struct TCase {
        const std::vector<TGPPointF>* Line;
        double U, Y;
    };
    const TCase cases[] = {
        {&two, 0, 10},    {&two, 0.5, 20},   {&two, 1.5, 40},  {&roof, 0.25, 5},  {&roof, 0.5, 0},
        {&roof, 0.75, 5}, {&roof, -0.5, 20}, {&roof, 1.5, 20}, {&step, 0.25, 10}, {&step, 0.75, 20},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(PolylineYAt(*c.Line, c.U, 100), c.Y, 1e-9) << c.U;
    // The same with the axes exchanged.
    const std::vector<TGPPointF> side{{10, 0}, {0, 50}, {10, 100}};
    EXPECT_NEAR(PolylineXAt(side, 0.5, 100), 0, 1e-9);
    EXPECT_NEAR(PolylineXAt(side, 0.25, 100), 5, 1e-9);
    // A line running right to left (a negative width) is measured from its first point too.
    const std::vector<TGPPointF> back{{100, 0}, {50, 10}, {0, 0}};
    // With width -100 the fraction 0.5 leads from x = 100 back to 50, the line's middle point.
    EXPECT_NEAR(PolylineYAt(back, 0.5, -100), 10, 1e-9);
}

TEST(Envelope, DensifiedSegments)
{
    struct TCase {
        const char* Name;
        double X1, Y1, X2, Y2;
        std::vector<TGPPointF> Points;
    };
    // Points are set one unit apart along x, and along y only if the line is vertical. So the
    // steep line of width 0.5 gives just its start despite its height of 10. An end that misses
    // the step is left out: 3.5 stops at 3.
    const TCase cases[] = {
        {"along x", 0, 0, 3.5, 7, {{0, 0}, {1, 2}, {2, 4}, {3, 6}}},
        {"end on the step", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"leftwards", 2, 0, 0, 2, {{2, 0}, {1, 1}, {0, 2}}},
        {"vertical upwards", 5, 0, 5, -2.5, {{5, 0}, {5, -1}, {5, -2}}},
        {"steep and narrow", 0, 0, 0.5, 10, {{0, 0}}},
        {"a point", 4, 4, 4, 4, {{4, 4}}},
    };
    for (const TCase& c : cases) {
        std::vector<TGPPointF> points;
        AddDensifiedLine(points, c.X1, c.Y1, c.X2, c.Y2);
        EXPECT_EQ(points, c.Points) << c.Name;
    }
    std::vector<TGPPointF> huge;
    // The number of steps is limited, so for a huge line the steps grow longer instead, and the
    // last point still reaches the end.
    AddDensifiedLine(huge, 0, 0, 1e12, 0);
    EXPECT_EQ(huge.size(), size_t(MaxDensifySteps) + 1);
    EXPECT_FLOAT_EQ(huge.back().X, 1e12f);
    std::vector<TGPPointF> nan;
    // Without a usable length only the starting point is added.
    AddDensifiedLine(nan, 0, 0, std::nan(""), 5);
    EXPECT_EQ(nan.size(), 1u);
}

TEST(Envelope, DensifiedPathKeepsFiguresBeziersAndMarkers)
{
    TGPGraphicsPath source;
    // The square's four sides give 4 * 10 = 40 points. Its last point is (0, 1), not (0, 0),
    // because the closed flag already leads back to the start.
    AddMarkedSquare(source, 0, 0, 10);
    source.StartFigure();
    source.AddBezier(TGPPointF{20, 0}, TGPPointF{25, 5}, TGPPointF{30, 5}, TGPPointF{35, 0});
    source.AddLine(TGPPointF{35, 0}, TGPPointF{38, 0});
    source.SetMarker();
    const TGPGraphicsPath dense = DensifiedPath(source);
    const auto figures = Figures(dense);
    ASSERT_EQ(figures.size(), 2u);
    // The square: 10 points along each side, the closing side densified too, no repeats.
    EXPECT_TRUE(figures[0].Closed);
    EXPECT_EQ(figures[0].Points.size(), 40u);
    EXPECT_TRUE(PointNear(figures[0].Points[1], 1, 0));
    EXPECT_TRUE(PointNear(figures[0].Points.back(), 0, 1));
    // The open figure: the Bézier unchanged, then the line in steps.
    EXPECT_FALSE(figures[1].Closed);
    // Four points of the Bézier, then 36, 37 and 38 along the line; the shared point at 35 is not
    // repeated.
    ASSERT_EQ(figures[1].Points.size(), 7u);
    // The mask removes flags such as marker and close, which share the byte with the point type.
    EXPECT_EQ(figures[1].Types[1] & PathPointType::TypeMask, PathPointType::Bezier);
    EXPECT_TRUE(PointNear(figures[1].Points[2], 30, 5));
    EXPECT_TRUE(PointNear(figures[1].Points[6], 38, 0));
    EXPECT_EQ(MarkerCount(dense), 2);
    EXPECT_TRUE(figures[0].Types.back() & PathPointType::Marker);
}

// --- warps -----------------------------------------------------------------------------------

TEST(Envelope, ModeZeroAndRectangleCopyTheText)
{
    TGPGraphicsPath text, warped;
    AddMarkedSquare(text, 50, 50, 20);
    for (int n : {0, 1}) {
        auto o = n ? TGPExtPolygon::CreateShape(nullptr, 1, 0, 0, 0, 0) : Outline(0);
        // Leaves something in the target first, so the comparison shows that a copy replaces the
        // old content and does not add to it.
        warped.AddLine(0, 0, 1, 1);
        EXPECT_FALSE(o->WarpPath(Field, text, warped));
        EXPECT_EQ(warped.Points(), text.Points());
        EXPECT_EQ(warped.Types(), text.Types());
    }
    // A shape without outlines copies; the rectangle does not warp.
    TGPExtPolygons empty;
    // False means not warped, but the target still holds the text, so a caller can draw it without
    // asking.
    EXPECT_FALSE(empty.WarpTextPath(Field, text, warped));
    EXPECT_EQ(warped.Points(), text.Points());
    TGPExtPolygons rect(1);
    EXPECT_FALSE(rect.HasTextEnvelope());
    EXPECT_FALSE(rect.WarpTextPath(Field, text, warped));
}

TEST(Envelope, StraightBordersAcrossTheFieldChangeNothing)
{
    TGPGraphicsPath text;
    AddMarkedSquare(text, 50, 50, 20);
    text.AddEllipse(TGPRectF{200, 100, 60, 40});
    text.SetMarker();
    // With straight borders along the field's edges each point maps to itself. What remains is the
    // preparation, densifying and then flattening curves, so the expected points come from those
    // two steps alone.
    const auto expected = Flat(DensifiedPath(text), EnvelopeFlatness);
    for (std::uint8_t mode : {1, 2, 3}) {
        auto o = Outline(mode);
        TGPGraphicsPath warped;
        ASSERT_TRUE(o->WarpPath(Field, text, warped)) << int(mode);
        // The loop below indexes both lists together, so a different count has to end the test
        // here.
        ASSERT_EQ(warped.GetPointCount(), int(expected.size())) << int(mode);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(PointNear(warped.Points()[i], expected[i].X, expected[i].Y, 1e-3f)) << int(mode) << " " << i;
        EXPECT_EQ(MarkerCount(warped), 2) << int(mode);
        EXPECT_EQ(Figures(warped).size(), 2u);
    }
}

TEST(Envelope, ArchedTopLiftsTheMiddle)
{
    // The top runs from (0, 0.4) over an arch to (1, 0.4); its middle lies at 0.4 - 0.75 · 0.5.
    auto o = Outline(1, MakePointF(0.5f, -0.1f), MakePointF(1, 0.7f), 0.4f);
    // The arch's middle lies at 0.4 - 0.375 = 0.025 of the height, 5 units below the field's top.
    const auto top = o->EnvelopeLine(sbTop, Field);
    const double middle = PolylineYAt(top, 0.5, top.back().X - top.front().X);
    EXPECT_NEAR(middle, 200 * (0.4 - 0.75 * 0.5), 0.5);

    TGPGraphicsPath text, warped;
    // A triangle: the field's top edge, its right side and the diagonal closing it. The top edge
    // must fall on the arch, so its ends go from 0 to 80 and its middle to 5.
    text.AddLine(TGPPointF{0, 0}, TGPPointF{400, 0}); // the field's top edge
    text.AddLine(TGPPointF{400, 0}, TGPPointF{400, 200});
    text.CloseFigure();
    ASSERT_TRUE(o->WarpPath(Field, text, warped));
    // Points of the right side are spread between the top line at 80 and the bottom at 200: a
    // point at height 100 lands at (80 + 200) / 2 = 140.
    const auto& pts = warped.Points();
    EXPECT_TRUE(PointNear(Nearest(pts, 200, 0), 200, float(middle), 0.5f));
    EXPECT_TRUE(PointNear(Nearest(pts, 0, 80), 0, 80, 0.5f));
    EXPECT_TRUE(PointNear(Nearest(pts, 400, 80), 400, 80, 0.5f));
    // Half way down the field, half way between the top line and the bottom.
    EXPECT_TRUE(PointNear(Nearest(pts, 400, 140), 400, 140, 0.5f));
    // Through the shape: the same for its first outline.
    TGPExtPolygons shape;
    shape.AddOutline(Outline(1, MakePointF(0.5f, -0.1f), MakePointF(1, 0.7f), 0.4f));
    EXPECT_TRUE(shape.HasTextEnvelope());
    TGPGraphicsPath again;
    EXPECT_TRUE(shape.WarpTextPath(Field, text, again));
    // Compared exactly, not within a tolerance, since the shape only passes the call on to its
    // first outline.
    EXPECT_EQ(again.Points(), warped.Points());
}

TEST(Envelope, SidesAndBothPairs)
{
    // The right side bows out to x = 1 + 0.75 · 0.4 in the middle.
    const float bulge = 400 * (1 + 0.75f * 0.4f);
    TGPGraphicsPath text;
    // The text is just the field's right edge. Its middle moves from 400 to the bulge at 520,
    // while its ends stay at the corners.
    text.AddLine(TGPPointF{400, 0}, TGPPointF{400, 200});
    // Mode 3 must give the same as mode 2 here, because the straight top and bottom add nothing of
    // their own.
    for (std::uint8_t mode : {2, 3}) {
        auto o = Outline(mode, MakePointF(0.5f, 0), MakePointF(1.4f, 0.5f));
        TGPGraphicsPath warped;
        ASSERT_TRUE(o->WarpPath(Field, text, warped)) << int(mode);
        EXPECT_TRUE(PointNear(Nearest(warped.Points(), bulge, 100), bulge, 100, 1)) << int(mode);
        EXPECT_TRUE(PointNear(Nearest(warped.Points(), 400, 0), 400, 0, 0.5f)) << int(mode);
    }
    // Mode 1 ignores the sides.
    auto o = Outline(1, MakePointF(0.5f, 0), MakePointF(1.4f, 0.5f));
    TGPGraphicsPath warped;
    ASSERT_TRUE(o->WarpPath(Field, text, warped));
    EXPECT_TRUE(PointNear(Nearest(warped.Points(), 400, 100), 400, 100, 0.5f));
}

TEST(Envelope, LinesWithoutExtentLeaveTheTextUnwarped)
{
    TGPGraphicsPath text;
    AddMarkedSquare(text, 50, 50, 20);
    struct TCase {
        const char* Name;
        std::function<void(TGPExtPolygon&)> Damage;
        std::uint8_t Mode;
    };
    // Border numbers name parts of the outline: top {1} is the vertical right side, which has no
    // width to measure along, and right {0} is the horizontal top, which has no height. An empty
    // list gives no line at all.
    const TCase cases[] = {
        {"empty top", [](TGPExtPolygon& o) { o.SetTopBorder({}); }, 1},
        {"vertical top", [](TGPExtPolygon& o) { o.SetTopBorder({1}); }, 1},
        {"empty left", [](TGPExtPolygon& o) { o.SetLeftBorder({}); }, 2},
        {"horizontal right", [](TGPExtPolygon& o) { o.SetRightBorder({0}); }, 3},
        {"field without extent", [](TGPExtPolygon&) {}, 1},
    };
    for (const TCase& c : cases) {
        auto o = Outline(c.Mode);
        c.Damage(*o);
        // In the last case the outline stays whole and the field is the one without extent, so the
        // rectangle is chosen by the case's name.
        const TGPRectF rect = std::string(c.Name) == "field without extent" ? TGPRectF{10, 10, 0, 0} : Field;
        TGPGraphicsPath warped;
        EXPECT_FALSE(o->WarpPath(rect, text, warped)) << c.Name;
        EXPECT_EQ(warped.Points(), text.Points()) << c.Name;
    }
}

TEST(Envelope, WarpedTextFollowsTheArchOnPixels)
{
    TLogFont lf;
    // A negative height in a LOGFONT asks for the height of the characters themselves, not of the
    // whole line cell.
    lf.Height = -80;
    lf.Weight = LogFontValues::WeightNormal;
    lf.FaceName = QStringLiteral("Arial");
    TGPBlockText block;
    block.SetFont(lf);
    ASSERT_TRUE(block.HasFont());
    TGPGraphicsPath text;
    block.LayoutTextSimple(text, QStringLiteral("HHHHHH"), 0, 1, Field);
    ASSERT_GT(text.GetPointCount(), 0);

    TGPExtPolygons shape;
    // The arch's middle lies at 0.4 - 0.75 * 0.53 = 0.0025, half a pixel below the field's top,
    // while its ends lie at 80. The middle letters should therefore hardly move and the outer ones
    // be pressed down.
    shape.AddOutline(Outline(1, MakePointF(0.5f, -0.13f), MakePointF(1, 0.7f), 0.4f));
    TGPGraphicsPath warped;
    ASSERT_TRUE(shape.WarpTextPath(Field, text, warped));
    // One marker for each of the six letters has to survive the warp.
    EXPECT_EQ(MarkerCount(warped), 6);

    auto render = [](const TGPGraphicsPath& path) {
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillPath(path.ToQPainterPath(), Qt::black);
        return image;
    };
    // The topmost inked row over a band of columns wide enough to hold a stem of an H.
    auto topIn = [](const QImage& image, int x0, int x1) {
        // Goes row by row from the top, so the first dark pixel found is the highest in the band.
        // A band without ink gives the image's height.
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return y;
        return image.height();
    };
    const QImage plain = render(text);
    const QImage arched = render(warped);
    // The picture is kept for looking at; no check depends on it.
    arched.save(TestSupport::OutputPath("shapes/warped_text.png"));
    // Before the warp both bands begin at nearly the same height, so the difference measured next
    // comes from the arch alone.
    EXPECT_LE(std::abs(topIn(plain, 170, 230) - topIn(plain, 30, 90)), 2);
    // Under the arch the middle letters stand far higher than the outer ones.
    const int middle = topIn(arched, 170, 230), outer = topIn(arched, 30, 90);
    EXPECT_LT(middle + 25, outer) << middle << " " << outer;
    // The arch reaches the field's top in the middle: the text there stays where it was.
    EXPECT_LE(std::abs(middle - topIn(plain, 170, 230)), 2);
    // Nothing of the text is left above the arch at the edges.
    EXPECT_GE(topIn(arched, 0, 10), 75);
}
