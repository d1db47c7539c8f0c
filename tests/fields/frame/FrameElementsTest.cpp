// The geometric pieces of frames: the 17 corner styles with their drivers and clip outlines, the
// corner marks, the slope shapes out and back, and the symbol cells.
#include "FrameTestSupport.h"

#include "FieldPaintSupport.h"

#include "fields/frame/FrameElements.h"
#include "fields/frame/FrameSketches.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpMetafile.h"
#include "platform/gdiplus/GpPath.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using TestSupport::PixelAt;

namespace {

const TGPRectF Row{100, 50, 300, 200};
constexpr float Size = 40;

bool Inside(const TGPRectF& bounds, const TGPRectF& r, float tolerance = 0.01f)
{
    return bounds.X >= r.X - tolerance && bounds.Y >= r.Y - tolerance
        && bounds.X + bounds.Width <= r.X + r.Width + tolerance
        && bounds.Y + bounds.Height <= r.Y + r.Height + tolerance;
}

bool Near(const TGPRectF& a, const TGPRectF& b, float tolerance = 0.01f)
{
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance
        && std::abs(a.Width - b.Width) <= tolerance && std::abs(a.Height - b.Height) <= tolerance;
}

// The area of the flattened path (shoelace over all its points as one polygon).
double FlatArea(const TGPGraphicsPath& path)
{
    TGPGraphicsPath flat(path);
    flat.Flatten(nullptr, 0.01f);
    const auto& p = flat.Points();
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TGPPointF& u = p[i];
        const TGPPointF& v = p[(i + 1) % p.size()];
        a += double(u.X) * v.Y - double(v.X) * u.Y;
    }
    return std::abs(a) / 2;
}

bool Closed(const TGPGraphicsPath& path)
{
    return !path.Types().empty() && (path.Types().back() & 0x80);
}

TEST(FrameElements, EveryCornerStyleStaysInsideItsRectangle)
{
    // Per style: whether the outer corner of the top-left square lies inside the outline, and
    // whether a point of the square a little towards the inner corner does.
    struct TCase {
        int style;
        bool outerCornerIn;
        bool squareMiddleIn;
    };
    const TCase cases[] = {{0, true, true},   {1, false, true},  {2, false, true},   {3, false, false},
                           {4, false, false}, {5, false, true},  {6, false, true},   {7, false, true},
                           {8, false, false}, {9, false, false}, {12, false, false}, {13, false, true},
                           {14, false, true}, {15, false, true}, {16, false, true}};
    // The probe of the square: 0.6 s from the outer corner on both axes.
    const float in = 0.6f * Size;
    TGPGraphicsPath path;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.style);
        BuildCornerPath(path, Row, c.style, Size);
        ASSERT_GT(path.GetPointCount(), 3);
        TGPRectF bounds;
        path.GetBounds(bounds);
        EXPECT_TRUE(Inside(bounds, Row));
        EXPECT_TRUE(Closed(path));
        EXPECT_TRUE(path.IsVisible(250, 150)) << "the middle of the row";
        EXPECT_EQ(path.IsVisible(Row.X + 1, Row.Y + 1), c.outerCornerIn);
        EXPECT_EQ(path.IsVisible(Row.X + in, Row.Y + in), c.squareMiddleIn);
        // The same corner in all four corners: the outline is symmetric about both middles.
        EXPECT_EQ(path.IsVisible(Row.X + Row.Width - 1, Row.Y + Row.Height - 1), c.outerCornerIn);
        EXPECT_EQ(path.IsVisible(Row.X + Row.Width - in, Row.Y + in), c.squareMiddleIn);
        EXPECT_EQ(path.IsVisible(Row.X + in, Row.Y + Row.Height - in), c.squareMiddleIn);
    }
    // Style 10: a loop inside each corner square, joined to both sides.
    BuildCornerPath(path, Row, 10, Size);
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_TRUE(Near(bounds, Row, 0.5f));
    EXPECT_FALSE(path.IsVisible(Row.X + 1, Row.Y + 1));
    // Style 11: one open polyline of 13 points whose four lines cross near the corners.
    BuildCornerPath(path, Row, 11, Size);
    EXPECT_EQ(path.GetPointCount(), 13);
    EXPECT_FALSE(Closed(path));
    path.GetBounds(bounds);
    EXPECT_TRUE(Near(bounds, Row));
    EXPECT_EQ(path.Points()[1], (TGPPointF{Row.X, Row.Y + Size}));
    EXPECT_EQ(path.Points()[2], (TGPPointF{Row.X + Row.Width, Row.Y + Size}));
    // Any other style: nothing.
    for (int style : {-1, 17, 255}) {
        BuildCornerPath(path, Row, style, Size);
        EXPECT_EQ(path.GetPointCount(), 0) << style;
    }
}

TEST(FrameElements, CornerSizeZeroLeavesThePlainRectangle)
{
    TGPGraphicsPath path;
    for (int style = 0; style < CornerStyleCount; ++style) {
        SCOPED_TRACE(style);
        BuildCornerPath(path, Row, style, 0);
        TGPRectF bounds;
        path.GetBounds(bounds);
        EXPECT_TRUE(Near(bounds, Row));
        EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height, 1.0);
        for (const TGPPointF& p : path.Points()) {
            const bool onEdge = std::abs(p.X - Row.X) < 0.01f || std::abs(p.X - Row.X - Row.Width) < 0.01f
                || std::abs(p.Y - Row.Y) < 0.01f || std::abs(p.Y - Row.Y - Row.Height) < 0.01f;
            EXPECT_TRUE(onEdge) << p.X << ", " << p.Y;
        }
    }
}

TEST(FrameElements, TheStylesTheirCornersAndDrivers)
{
    TGPGraphicsPath path;
    const float L = Row.X, T = Row.Y, s = Size;
    // Bevel: a straight line from (L, T + s) to (L + s, T).
    BuildCornerPath(path, Row, 1, s);
    EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height - 4 * s * s / 2, 1.0);
    // Notch: the corner square cut out.
    BuildCornerPath(path, Row, 3, s);
    EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height - 4 * s * s, 1.0);
    // Concave quarter circles of radius s: a quarter disc cut out of each corner.
    BuildCornerPath(path, Row, 4, s);
    EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height - M_PI * s * s, 2.0);
    EXPECT_FALSE(path.IsVisible(L + s * 0.69f, T + s * 0.69f));
    EXPECT_TRUE(path.IsVisible(L + s * 0.72f, T + s * 0.72f));
    // Rounded corners of radius s: the corner squares lose s² (1 - π/4).
    BuildCornerPath(path, Row, 2, s);
    EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height - 4 * s * s * (1 - M_PI / 4), 2.0);
    // The staircase keeps a quarter of each corner square.
    BuildCornerPath(path, Row, 6, s);
    EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height - 4 * s * s * 3 / 4, 1.0);
    EXPECT_TRUE(path.IsVisible(L + s * 0.75f, T + s * 0.75f));
    EXPECT_FALSE(path.IsVisible(L + s * 0.25f, T + s * 0.75f));
    // Style 13: knobs at the inner corners; its sides run on the inner rectangle.
    BuildCornerPath(path, Row, 13, s);
    EXPECT_FALSE(path.IsVisible(L + s * 2, T + s / 2)) << "outside the knob, above the top side";
    EXPECT_TRUE(path.IsVisible(L + s * 2, T + s * 1.5f));

    // The drivers visit the corners in their order with the corner squares.
    std::vector<int> order;
    std::vector<TCornerSquare> squares;
    const TCornerGenerator record = [&](TGPGraphicsPath&, int corner, const TCornerSquare& q) {
        order.push_back(corner);
        squares.push_back(q);
    };
    AddCornersClockwise(path, Row, DeflateRectF(Row, s, s), record);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(squares[0].L, L + Row.Width - s);
    EXPECT_EQ(squares[0].B, T + s);
    order.clear();
    AddCornersCounterClockwise(path, Row, DeflateRectF(Row, s, s), record);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));
    order.clear();
    squares.clear();
    AddCornersInset(path, Row, DeflateRectF(Row, 5, 5), record, true, 10);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(squares[3].L, L);
    EXPECT_EQ(squares[3].R, L + 10);
}

TEST(FrameElements, ClipOutlines)
{
    const float s = 40, t = 8;
    struct TCase {
        int style;
        TGPRectF bounds;
    };
    const TCase cases[] = {
        {2, InflatedRectF(Row, t / 2, t / 2)},
        {12, DeflateRectF(InflatedRectF(Row, t / 2, t / 2), s / 2, s / 2)}, // its sides run s / 2 in
        {11, DeflateRectF(Row, s - t / 2, s - t / 2)},
        {13, DeflateRectF(Row, s, s)},
        {14, DeflateRectF(Row, t / 4, t / 4)},
        {10, Row},
        {0, Row},
        {1, Row},
        {16, Row},
    };
    TGPGraphicsPath path;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.style);
        BuildCornerClipPath(path, Row, c.style, s, t);
        TGPRectF bounds;
        path.GetBounds(bounds);
        EXPECT_TRUE(Near(bounds, c.bounds, 0.6f)) << bounds.X << " " << bounds.Y << " " << bounds.Width;
        EXPECT_TRUE(Closed(path));
    }
    // The others use the style with the corner size less a quarter of the thickness.
    BuildCornerClipPath(path, Row, 3, s, t);
    EXPECT_NEAR(FlatArea(path), double(Row.Width) * Row.Height - 4 * (s - t / 4) * (s - t / 4), 1.0);
}

TEST(FrameElements, CornerMarks)
{
    const TGPRectF r{50, 40, 200, 120};
    const float s = 30, m = 0.66f * s;
    const QImage squares =
        DocTest::Render(300, 200, [&](TMyGraphics& g) { FillCornerMarks(g, r, TGPSolidBrush(0xFF0000FF), false, s); });
    const QImage discs = DocTest::Render(300, 200, [&](TMyGraphics& g) {
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        FillCornerMarks(g, r, TGPSolidBrush(0xFF0000FF), true, s);
    });
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    for (const auto& [x, y] : std::initializer_list<std::pair<float, float>>{
             {r.X, r.Y}, {right - 1, r.Y}, {right - 1, bottom - 1}, {r.X, bottom - 1}}) {
        const int ix = int(x), iy = int(y);
        EXPECT_TRUE(FrameTest::IsBluish(PixelAt(squares, ix, iy)));
        EXPECT_TRUE(FrameTest::IsBluish(PixelAt(discs, ix, iy)));
    }
    // The square reaches m in both directions; the disc only along the edges.
    const int inX = int(r.X + m - 2), inY = int(r.Y + m - 2);
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(squares, inX, inY)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(discs, inX, inY)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(discs, int(r.X + m - 2), int(r.Y + 1))));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(squares, int(r.X + m + 2), int(r.Y + 1))));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(squares, int(r.X) - 2, int(r.Y) + 2))) << "inside the rectangle only";
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(discs, int(r.X) - 2, int(r.Y) + 2)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(squares, 150, 100)));
}

// --- slopes -----------------------------------------------------------------------------------------------------

// The points a slope adds to a path that stands at S.
std::vector<TGPPointF> SlopePoints(int shape, TGPPointF S, float length, int direction, float base, float level)
{
    TGPGraphicsPath path;
    path.AddLines(&S, 1);
    TPathSink sink{path};
    TEdgePatternState state{sink, false, base, direction, S.X, S.Y};
    state.PatternSlope(shape, length, level);
    EXPECT_FLOAT_EQ(state.Position, S.X + float(direction) * length);
    EXPECT_FLOAT_EQ(state.Level, level);
    return path.Points();
}

TEST(FrameElements, SlopesOutAndBack)
{
    // Out from the base line at 0 to 6 over 10; back from 6 to 0 over the next 10.
    for (int shape = 0; shape <= 10; ++shape) {
        SCOPED_TRACE(shape);
        const std::vector<TGPPointF> out = SlopePoints(shape, {0, 0}, 10, 1, 0, 6);
        const std::vector<TGPPointF> back = SlopePoints(shape, {10, 6}, 10, 1, 0, 0);
        ASSERT_EQ(out.size(), back.size());
        EXPECT_EQ(out.back(), (TGPPointF{10, 6}));
        EXPECT_EQ(back.back(), (TGPPointF{20, 0}));
        // Mirrored about x = 10 and run backwards, the way back is the way out.
        bool mirrored = true;
        for (size_t i = 0; i < out.size(); ++i) {
            const TGPPointF& b = back[back.size() - 1 - i];
            mirrored = mirrored && std::abs(20 - b.X - out[i].X) < 1e-4f && std::abs(b.Y - out[i].Y) < 1e-4f;
        }
        EXPECT_TRUE(mirrored) << "an excursion with the same shape both ways is symmetric";
        if (shape == 0)
            continue;
        // 7..10 use the same points both ways; 1..6 their mirror images.
        const TSlopeShape<float> o = SlopeShape<float>(shape, true, 0, 10, 0, 6);
        const TSlopeShape<float> b = SlopeShape<float>(shape, false, 0, 10, 0, 6);
        const bool same = o.Count == b.Count && std::equal(o.Pos, o.Pos + o.Count, b.Pos)
            && std::equal(o.Lvl, o.Lvl + o.Count, b.Lvl);
        EXPECT_EQ(same, shape >= 7);
    }
    // The shapes' own points: "B" out is the polyline (p, m), (p + h, y1), E.
    EXPECT_EQ(SlopePoints(1, {0, 0}, 10, 1, 0, 6), (std::vector<TGPPointF>{{0, 0}, {0, 3}, {5, 6}, {10, 6}}));
    // "K" runs its control points beyond both ends.
    EXPECT_EQ(SlopePoints(10, {0, 0}, 10, 1, 0, 6), (std::vector<TGPPointF>{{0, 0}, {20, 0}, {-10, 6}, {10, 6}}));
    // Backwards (bottom and left sides) the shape runs the other way.
    EXPECT_EQ(SlopePoints(1, {100, 0}, 10, -1, 0, 6), (std::vector<TGPPointF>{{100, 0}, {100, 3}, {95, 6}, {90, 6}}));
    // A slope of no length is a straight jump to the new level.
    EXPECT_EQ(SlopePoints(5, {4, 0}, 0, 1, 0, 6), (std::vector<TGPPointF>{{4, 0}, {4, 6}}));
    // On vertical sides the position runs along y.
    TGPGraphicsPath path;
    const TGPPointF start{7, 0};
    path.AddLines(&start, 1);
    TPathSink sink{path};
    TEdgePatternState down{sink, true, 7, 1, 0, 7};
    down.PatternStraight(12, 7);
    down.PatternSlope(0, 5, 2);
    EXPECT_EQ(path.Points(), (std::vector<TGPPointF>{{7, 0}, {7, 12}, {2, 17}}));
}

// --- symbol cells ---------------------------------------------------------------------------------------------

TEST(FrameElements, SymbolPathsSitCentredInTheirCellTurnedAndScaled)
{
    // A bar 20 wide and 6 high, away from the origin.
    TGPGraphicsPath bar;
    bar.AddRectangle(TGPRectF{50, 70, 20, 6});
    const TGPRectF cell{100, 100, 40, 40};
    struct TCase {
        int turn;
        float scale;
        QRect ink; // expected bounds
    };
    const TCase cases[] = {
        {0, 1, QRect(110, 117, 20, 6)}, {1, 1, QRect(117, 110, 6, 20)},    {2, 1, QRect(110, 117, 20, 6)},
        {3, 1, QRect(117, 110, 6, 20)}, {0, 0.5f, QRect(115, 118, 10, 3)}, {1, 2, QRect(114, 100, 12, 40)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << " " << c.scale);
        const QImage image = DocTest::Render(240, 240, [&](TMyGraphics& g) {
            DrawSymbolPath(g, bar, TGPSolidBrush(0xFF000000), c.turn, cell, c.scale);
        });
        const QRect ink = FieldTest::InkBounds(image, FrameTest::IsInk);
        EXPECT_LE(std::abs(ink.left() - c.ink.left()), 1);
        EXPECT_LE(std::abs(ink.top() - c.ink.top()), 1);
        EXPECT_LE(std::abs(ink.width() - c.ink.width()), 1);
        EXPECT_LE(std::abs(ink.height() - c.ink.height()), 1);
    }
    // The path itself is not changed.
    TGPRectF bounds;
    bar.GetBounds(bounds);
    EXPECT_EQ(bounds, (TGPRectF{50, 70, 20, 6}));
    // Turned by a half: the glyph is upside down (a notch at the top moves to the bottom).
    TGPGraphicsPath notch;
    notch.AddRectangle(TGPRectF{0, 0, 20, 4});
    notch.AddRectangle(TGPRectF{0, 4, 4, 16});
    const QImage upright = DocTest::Render(
        240, 240, [&](TMyGraphics& g) { DrawSymbolPath(g, notch, TGPSolidBrush(0xFF000000), 0, cell, 1); });
    const QImage turned = DocTest::Render(
        240, 240, [&](TMyGraphics& g) { DrawSymbolPath(g, notch, TGPSolidBrush(0xFF000000), 2, cell, 1); });
    EXPECT_TRUE(FrameTest::IsInk(PixelAt(upright, 125, 111)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(upright, 125, 128)));
    EXPECT_TRUE(FrameTest::IsInk(PixelAt(turned, 115, 128)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(turned, 115, 111)));
}

TEST(FrameElements, SymbolMetafilesFillTheirCellMirroredOnDemand)
{
    const auto metafile = TGPMetafile::FromData(FrameTest::RedOverBlueWmf());
    const TGPRectF cell{40, 30, 80, 60};
    for (const bool flipV : {false, true})
        for (const bool flipH : {false, true}) {
            SCOPED_TRACE(testing::Message() << flipH << flipV);
            const QImage image = DocTest::Render(
                200, 150, [&](TMyGraphics& g) { DrawSymbolMetafile(g, *metafile, cell, flipH, flipV); });
            const QRect ink = FieldTest::InkBounds(image, FrameTest::IsInk);
            EXPECT_LE((ink.topLeft() - QPoint(40, 30)).manhattanLength(), 2);
            EXPECT_LE((ink.bottomRight() - QPoint(119, 89)).manhattanLength(), 2);
            const unsigned upper = PixelAt(image, 80, 40), lower = PixelAt(image, 80, 80);
            EXPECT_EQ(FrameTest::IsReddish(upper), !flipV);
            EXPECT_EQ(FrameTest::IsBluish(lower), !flipV);
            EXPECT_EQ(FrameTest::IsReddish(lower), flipV);
        }
}

// --- the corner-style list's sketches ------------------------------------------------------------------

TEST(FrameElements, CornerSketchesOfTheStyleList)
{
    // An item of 120 x 30: the square of 30 centred in it, 1 pixel in, the corner at its middle.
    const QRect item(0, 0, 120, 30);
    auto sketch = [&](int style) {
        QImage image(130, 40, QImage::Format_RGB32);
        image.fill(0xFF808080);
        QPainter painter(&image);
        DrawCornerSketch(painter, item, style, Qt::white, Qt::black);
        return image;
    };
    auto dark = [](const QImage& image, int x, int y) { return FrameTest::Red(PixelAt(image, x, y)) < 100; };
    const int cx = 60, cy = 15;
    for (int style = 0; style < CornerStyleCount; ++style) {
        SCOPED_TRACE(style);
        const QImage image = sketch(style);
        EXPECT_EQ(PixelAt(image, 2, 2), 0xFFFFFFFFu) << "the item is filled";
        EXPECT_EQ(PixelAt(image, 125, 35), 0xFF808080u) << "and nothing beyond it";
        // Nothing above or left of the corner, nothing outside the square.
        EXPECT_EQ(FrameTest::InkIn(image, QRect(46, 1, 12, 12)), 0);
        EXPECT_EQ(FrameTest::InkIn(image, QRect(0, 0, 44, 30)), 0);
        EXPECT_EQ(FrameTest::InkIn(image, QRect(76, 0, 44, 30)), 0);
        // Every style draws something: the sides leave towards the bottom and the right.
        EXPECT_GT(FrameTest::InkIn(image, QRect(45, 1, 30, 28)), 10);
    }
    // The plain corner is a right angle at the middle; the bevel cuts it.
    const QImage plain = sketch(0), bevel = sketch(1), marks = sketch(8);
    for (int i = 2; i < 13; ++i) {
        EXPECT_TRUE(dark(plain, cx, cy + i)) << "left side down to the bottom middle";
        EXPECT_TRUE(dark(plain, cx + i, cy)) << "top side to the right middle";
    }
    EXPECT_TRUE(dark(plain, cx, cy));
    EXPECT_FALSE(dark(bevel, cx, cy));
    EXPECT_TRUE(dark(bevel, cx, cy + 12));
    // Style 8 fills its square mark in the corner.
    EXPECT_TRUE(dark(marks, cx + 1, cy + 1));
    EXPECT_FALSE(dark(sketch(3), cx + 1, cy + 1));
    // An unknown style shows the filled item only.
    const QImage none = sketch(17);
    EXPECT_EQ(FrameTest::InkIn(none, QRect(0, 0, 120, 30)), 0);
}

} // namespace
