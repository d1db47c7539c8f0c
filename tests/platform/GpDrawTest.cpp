// Pixel probes of the drawing layer on bitmaps: brushes, pens, clipping, state and images.
#include "MetafileProbes.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpInternal.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

using MetafileProbes::White;
using MetafileProbes::Black;

namespace {

using TestSupport::ColorNear;

// Colours are written 0xAARRGGBB, so the top byte FF makes these opaque. Pixels read back have the
// same layout and can be compared with them directly.
constexpr ARGB Red = 0xFFFF0000;
constexpr ARGB Blue = 0xFF0000FF;
constexpr ARGB Green = 0xFF00FF00;

// A bitmap and a graphics open on it, cleared to White, so a pixel that is no longer White was
// painted by the test. Bitmap is declared before G and so is destroyed after it: the graphics
// holds a pointer to the bitmap and must not outlive it.
struct TCanvas {
    TGPBitmap Bitmap;
    std::unique_ptr<TGPGraphics> G;
    TCanvas(int w, int h, TPixelFormat format = TPixelFormat::Format32bppARGB) : Bitmap(w, h, format)
    {
        G = std::make_unique<TGPGraphics>(&Bitmap);
        G->Clear(White);
    }
    // Reading closes the graphics, so drawing through G after a call to At needs Reopen first, or
    // G is null. Several reads in a row are fine, as resetting an empty pointer does nothing.
    ARGB At(int x, int y)
    {
        G.reset(); // finish painting before reading
        ARGB c = 0;
        Bitmap.GetPixel(x, y, c);
        return c;
    }
    // Starts a fresh graphics on the same pixels: what was painted stays, as Clear is not called
    // here, while the clip, transform and modes set on the former graphics are gone.
    void Reopen() { G = std::make_unique<TGPGraphics>(&Bitmap); }
};

::testing::AssertionResult Near(ARGB actual, ARGB expected, int tolerance = 2)
{
    if (ColorNear(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    // Hexadecimal shows alpha, red, green and blue as pairs of digits, so the channel that is off
    // can be seen in the message.
    return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
}

TEST(GpDraw, ClearAndSolidFillOnPixelGrid)
{
    TCanvas c(40, 40);
    TGPSolidBrush red(Red);
    EXPECT_EQ(c.G->FillRectangle(&red, TGPRectF{10, 10, 20, 20}), TStatus::Ok);
    // The rectangle runs from 10 up to but not including 30: pixels 10 and 29 are the outermost
    // painted ones, 9 and 30 stay white.
    EXPECT_EQ(c.At(10, 10), Red);
    EXPECT_EQ(c.At(29, 29), Red);
    EXPECT_EQ(c.At(30, 29), White);
    EXPECT_EQ(c.At(9, 15), White);
    // Clear replaces the clip area only, alpha included.
    c.Reopen();
    c.G->SetClip(TGPRectF{0, 0, 5, 5});
    c.G->Clear(0x00123456);
    // Blending a colour of alpha 0 over white would leave the alpha at FF, so a top byte of 0
    // shows that Clear overwrites the pixels.
    EXPECT_EQ(c.At(2, 2) >> 24, 0u);
    EXPECT_EQ(c.At(6, 6), White);
    // A null brush is refused and kept as the graphics' status.
    c.Reopen();
    EXPECT_EQ(c.G->FillRectangle(nullptr, TGPRectF{0, 0, 1, 1}), TStatus::InvalidParameter);
    EXPECT_EQ(c.G->GetLastStatus(), TStatus::InvalidParameter);
}

TEST(GpDraw, AllHatchStylesDrawTheirPatternInDevicePixels)
{
    // Collects the eight bytes of each style's pattern. Two styles with the same pattern would
    // collapse into one entry and leave the set smaller than HatchStyleCount.
    std::set<std::vector<std::uint8_t>> distinct;
    for (int s = 0; s < HatchStyleCount; ++s) {
        const std::uint8_t* pattern = HatchPattern(THatchStyle(s));
        ASSERT_NE(pattern, nullptr);
        distinct.insert(std::vector<std::uint8_t>(pattern, pattern + 8));
        // The pattern is 8 x 8 pixels, so a canvas of 16 x 16 shows two repeats in both
        // directions.
        TCanvas c(16, 16);
        TGPHatchBrush brush(THatchStyle(s), Black, White);
        c.G->FillRectangle(&brush, TGPRectF{0, 0, 16, 16});
        c.G.reset();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The highest bit of a row's byte is its leftmost pixel. At x = 9, y = 10 the test
                // reads row 2 and the mask 0x80 >> 1 = 0x40, the second pixel of the repeat.
                const bool set = pattern[y % 8] & (0x80 >> (x % 8));
                ARGB px = 0;
                c.Bitmap.GetPixel(x, y, px);
                ASSERT_EQ(px, set ? Black : White) << "style " << s << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(distinct.size(), size_t(HatchStyleCount));
    // A number without a pattern gets null, so a caller with an unchecked style number has to test
    // the result before reading rows from it.
    EXPECT_EQ(HatchPattern(THatchStyle(53)), nullptr);
}

TEST(GpDraw, HatchPatternsLookLikeTheirNames)
{
    // Counts the set bits of all eight rows. The pattern is read without a null test, so the style
    // passed in must have one.
    auto bits = [](THatchStyle s) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            n += __builtin_popcount(HatchPattern(s)[y]);
        return n;
    };
    // Percentages set that share of the 64 pixels.
    const std::pair<THatchStyle, int> shares[] = {
        {THatchStyle::Percent05, 5},  {THatchStyle::Percent10, 10}, {THatchStyle::Percent20, 20},
        {THatchStyle::Percent25, 25}, {THatchStyle::Percent30, 30}, {THatchStyle::Percent40, 40},
        {THatchStyle::Percent50, 50}, {THatchStyle::Percent60, 60}, {THatchStyle::Percent70, 70},
        {THatchStyle::Percent75, 75}, {THatchStyle::Percent80, 80}, {THatchStyle::Percent90, 90}};
    // One pixel of 64 is 1.56 percent, so the tolerance of 1.6 allows about one pixel of rounding.
    // For 5 percent, 3 pixels (4.7) or 4 (6.25) pass, while 2 (3.1) or 5 (7.8) fail.
    for (const auto& [style, percent] : shares)
        EXPECT_NEAR(bits(style) * 100.0 / 64, percent, 1.6) << int(style);
    // Horizontal: one full row; vertical: one full column; forward diagonal runs to the
    // bottom right; the large checkerboard has 4 x 4 squares.
    EXPECT_EQ(HatchPattern(THatchStyle::Horizontal)[0], 0xFF);
    EXPECT_EQ(bits(THatchStyle::Vertical), 8);
    // Row 1 decides the direction: 0x40 is the second pixel from the left, so the line moves right
    // as it goes down. In the backward pattern 0x02 is the second pixel from the right, so it
    // moves left.
    EXPECT_EQ(HatchPattern(THatchStyle::ForwardDiagonal)[1], 0x40);
    EXPECT_EQ(HatchPattern(THatchStyle::BackwardDiagonal)[1], 0x02);
    // Rows 3 and 4 lie on both sides of the border between the squares: the left four pixels are
    // set above it and the right four below it.
    EXPECT_EQ(HatchPattern(THatchStyle::LargeCheckerBoard)[3], 0xF0);
    EXPECT_EQ(HatchPattern(THatchStyle::LargeCheckerBoard)[4], 0x0F);
    // 0xAA and 0x55 are complements, so neighbouring rows share no set column and the set pixels
    // touch only at their corners.
    EXPECT_EQ(HatchPattern(THatchStyle::Percent50)[0], 0xAA);
    EXPECT_EQ(HatchPattern(THatchStyle::Percent50)[1], 0x55);
    // Light, normal and dark variants grow in ink.
    EXPECT_LT(bits(THatchStyle::LightDownwardDiagonal), bits(THatchStyle::DarkDownwardDiagonal));
    EXPECT_LT(bits(THatchStyle::LightVertical), bits(THatchStyle::DarkVertical));
}

TEST(GpDraw, HatchFollowsTheRenderingOriginNotTheTransform)
{
    TCanvas c(16, 16);
    // The pattern's full row 0 moves to device row 3 and repeats at 3 + 8 = 11. Had the pattern
    // followed the translation by 5 alone, row 5 would be black, which is why that row is probed
    // for white.
    c.G->SetRenderingOrigin(0, 3);
    c.G->TranslateTransform(5, 5);
    TGPHatchBrush brush(THatchStyle::Horizontal, Black, White);
    // Starting at -5 undoes the translation, so the rectangle covers the whole canvas from device
    // pixel 0 to 15.
    c.G->FillRectangle(&brush, TGPRectF{-5, -5, 16, 16});
    EXPECT_EQ(c.At(8, 3), Black);
    EXPECT_EQ(c.At(8, 11), Black);
    EXPECT_EQ(c.At(8, 5), White);
}

TEST(GpDraw, TextureBrushWrapModesAndTransform)
{
    TGPBitmap tex(2, 1);
    tex.SetPixel(0, 0, Red);
    tex.SetPixel(1, 0, Blue);
    struct TCase {
        TWrapMode Mode;
        ARGB Expect[6];
    };
    // The six pixels hold three repeats of the two-pixel texture. TileFlipX mirrors every second
    // repeat, which puts two blues and then two reds side by side. Clamp paints the texture once
    // and leaves the canvas white beyond it.
    const TCase cases[] = {
        {TWrapMode::Tile, {Red, Blue, Red, Blue, Red, Blue}},
        {TWrapMode::TileFlipX, {Red, Blue, Blue, Red, Red, Blue}},
        {TWrapMode::Clamp, {Red, Blue, White, White, White, White}},
    };
    for (const TCase& tc : cases) {
        TCanvas c(6, 2);
        TGPTextureBrush brush(&tex, tc.Mode);
        c.G->FillRectangle(&brush, TGPRectF{0, 0, 6, 1});
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(c.At(x, 0), tc.Expect[x]) << "mode " << int(tc.Mode) << " x " << x;
    }
    // Flip in y mirrors the rows of the second tile.
    TGPBitmap tall(1, 2);
    tall.SetPixel(0, 0, Red);
    tall.SetPixel(0, 1, Blue);
    // Four rows hold two repeats of the texture. Without the flip, rows 2 and 3 would read red,
    // blue; mirrored they read blue, red.
    TCanvas v(1, 4);
    TGPTextureBrush flipY(&tall, TWrapMode::TileFlipY);
    v.G->FillRectangle(&flipY, TGPRectF{0, 0, 1, 4});
    EXPECT_EQ(v.At(0, 2), Blue);
    EXPECT_EQ(v.At(0, 3), Red);
    // The brush transform scales the texture: one texture pixel per world unit, then 2x.
    TCanvas s(8, 1);
    TGPTextureBrush scaled(&tex);
    scaled.ScaleTransform(2, 1);
    // At twice the size a smoothing interpolation would mix red and blue where the texture's
    // pixels meet. Nearest neighbour keeps the colours pure, so they can be compared exactly.
    s.G->SetInterpolationMode(TInterpolationMode::NearestNeighbor);
    s.G->FillRectangle(&scaled, TGPRectF{0, 0, 8, 1});
    const ARGB expect[] = {Red, Red, Blue, Blue, Red, Red, Blue, Blue};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(s.At(x, 0), expect[x]) << x;
}

TEST(GpDraw, LinearGradientByModeAngleAndBlend)
{
    {
        TCanvas c(100, 10);
        TGPLinearGradientBrush b(TGPRectF{0, 0, 100, 10}, Red, Blue, TLinearGradientMode::Horizontal);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 100, 10});
        EXPECT_TRUE(Near(c.At(0, 5), Red, 4));
        EXPECT_TRUE(Near(c.At(99, 5), Blue, 4));
        // The centre of pixel 50 lies at 50.5 of 100, which makes red about 126 and blue about
        // 129. Both are within the tolerance of 4 around the expected 7F and 80.
        EXPECT_TRUE(Near(c.At(50, 5), 0xFF7F0080, 4));
    }
    {
        TCanvas c(10, 100);
        TGPLinearGradientBrush b(TGPRectF{0, 0, 10, 100}, Red, Blue, TLinearGradientMode::Vertical);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 10, 100});
        EXPECT_TRUE(Near(c.At(5, 0), Red, 4));
        EXPECT_TRUE(Near(c.At(5, 99), Blue, 4));
    }
    {
        // Forward diagonal stretches with the rectangle: both other corners take the middle.
        TCanvas c(200, 100);
        TGPLinearGradientBrush b(TGPRectF{0, 0, 200, 100}, Black, White, TLinearGradientMode::ForwardDiagonal);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 200, 100});
        EXPECT_TRUE(Near(c.At(0, 0), Black, 4));
        EXPECT_TRUE(Near(c.At(199, 99), White, 4));
        EXPECT_TRUE(Near(c.At(199, 0), c.At(0, 99), 4));
        // The colour follows the mean of x / 200 and y / 100. At the centre of this pixel that is
        // (0.9975 + 0.005) / 2 = 0.50, a grey of about 128.
        EXPECT_TRUE(Near(c.At(199, 0), 0xFF808080, 5));
    }
    {
        // 45 degrees without scaling keeps the angle: the colour along x + y.
        TCanvas c(200, 100);
        // The last argument turns off the stretching with the rectangle. The gradient then spans x
        // + y from 0 at the first corner to 300 at the last, instead of giving the other two
        // corners the middle colour.
        TGPLinearGradientBrush b(TGPRectF{0, 0, 200, 100}, Black, White, 45.0f, false);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 200, 100});
        EXPECT_TRUE(Near(c.At(0, 0), Black, 4));
        EXPECT_TRUE(Near(c.At(199, 99), White, 4));
        EXPECT_TRUE(Near(c.At(199, 0), 0xFFAAAAAA, 4)); // 200 of 300
        EXPECT_TRUE(Near(c.At(0, 99), 0xFF555555, 4));  // 100 of 300
        // Both pixels have x + y = 150 and so share one colour. In the stretched gradient above
        // they would lie at 0.45 and 0.50 of the way, some 13 levels apart, far beyond the
        // tolerance.
        EXPECT_TRUE(Near(c.At(120, 30), c.At(100, 50), 2));
    }
    {
        // Blend 0, 1, 0: the start colour at both edges and the end colour in the middle.
        TCanvas c(10, 101);
        // With 101 rows the centre of row 50 is at 50.5, exactly the middle, so the end colour is
        // probed at its peak.
        TGPLinearGradientBrush b(TGPRectF{0, 0, 10, 101}, Red, Blue, TLinearGradientMode::Vertical);
        const float f[] = {0, 1, 0}, p[] = {0, 0.5f, 1};
        EXPECT_EQ(b.SetBlend(f, p, 3), TStatus::Ok);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 10, 101});
        EXPECT_TRUE(Near(c.At(5, 0), Red, 6));
        EXPECT_TRUE(Near(c.At(5, 50), Blue, 6));
        EXPECT_TRUE(Near(c.At(5, 100), Red, 6));
        // These positions neither start at 0 nor end at 1, so they do not describe the whole
        // gradient and the blend is refused.
        const float bad[] = {0.2f, 0.5f};
        EXPECT_EQ(b.SetBlend(f, bad, 2), TStatus::InvalidParameter);
    }
    {
        TCanvas c(101, 4);
        TGPLinearGradientBrush b(TGPPointF{0, 0}, TGPPointF{101, 0}, Black, White);
        const ARGB colors[] = {Red, Green, Blue};
        const float p[] = {0, 0.5f, 1};
        // The preset colours take the place of the black and white given to the constructor: red,
        // green and blue are expected at the start, the middle and the end.
        b.SetInterpolationColors(colors, p, 3);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 101, 4});
        EXPECT_TRUE(Near(c.At(0, 1), Red, 6));
        EXPECT_TRUE(Near(c.At(50, 1), Green, 6));
        EXPECT_TRUE(Near(c.At(100, 1), Blue, 6));
    }
}

// Red at the centre, blue on the boundary.
TGPPathGradientBrush RedToBlue(const TGPGraphicsPath& boundary)
{
    TGPPathGradientBrush b(&boundary);
    b.SetCenterColor(Red);
    int n = 1;
    // One colour serves the whole boundary, although the square has four corners: the probes on
    // its left and bottom edges both expect blue.
    ARGB surround = Blue;
    b.SetSurroundColors(&surround, n);
    return b;
}

TEST(GpDraw, PathGradientCentreEdgeFocusAndVertexColours)
{
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{0, 0, 100, 100});
    {
        TCanvas c(120, 120);
        TGPPathGradientBrush b = RedToBlue(square);
        TGPPointF centre;
        b.GetCenterPoint(centre);
        // No centre point has been set at this stage, so the one reported is derived from the
        // boundary.
        EXPECT_EQ(centre, (TGPPointF{50, 50}));
        c.G->FillRectangle(&b, TGPRectF{0, 0, 120, 120});
        EXPECT_TRUE(Near(c.At(50, 50), Red, 6));
        EXPECT_TRUE(Near(c.At(0, 50), Blue, 8));
        EXPECT_TRUE(Near(c.At(50, 99), Blue, 8));
        // The centre of this pixel is 24.5 from the middle, out of 50 to the edge. That gives red
        // about 130 and blue about 125.
        EXPECT_TRUE(Near(c.At(25, 50), 0xFF800080, 6)); // half way
        EXPECT_EQ(c.At(110, 110), White);               // nothing outside the boundary
    }
    {
        // Focus scales: the centre colour fills the boundary shrunk by half.
        TCanvas c(100, 100);
        TGPPathGradientBrush b = RedToBlue(square);
        b.SetFocusScales(0.5f, 0.5f);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 100, 100});
        EXPECT_TRUE(Near(c.At(50, 50), Red, 2));
        // The plateau runs from 25 to 75 in both directions, so pixel 27 and the pixel near its
        // corner at 72, 72 are both plain red.
        EXPECT_TRUE(Near(c.At(27, 50), Red, 2));
        EXPECT_TRUE(Near(c.At(72, 72), Red, 2));
        // Outside the plateau the colour changes over the remaining 25 pixels. The centre of pixel
        // 12 is at 12.5 of 25, so the mix is half and half.
        EXPECT_TRUE(Near(c.At(12, 50), 0xFF800080, 8));
        EXPECT_TRUE(Near(c.At(0, 50), Blue, 8));
    }
    {
        // Unequal focus scales: a wide plateau.
        TCanvas c(100, 100);
        TGPPathGradientBrush b = RedToBlue(square);
        // The plateau is 80 pixels wide (10 to 90) but 20 high (40 to 60). Fifteen pixels from the
        // left edge is inside it, fifteen from the top is not. Swapped scales would fail both
        // probes.
        b.SetFocusScales(0.8f, 0.2f);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 100, 100});
        EXPECT_TRUE(Near(c.At(15, 50), Red, 4));
        EXPECT_FALSE(Near(c.At(50, 15), Red, 40));
    }
    {
        // Per-vertex colours of a triangle; the centre at a vertex (on the boundary).
        const TGPPointF tri[] = {{0, 0}, {100, 0}, {0, 100}};
        TCanvas c(100, 100);
        TGPPathGradientBrush b(tri, 3);
        const ARGB colours[] = {Red, Green, Blue};
        int n = 3;
        EXPECT_EQ(b.SetSurroundColors(colours, n), TStatus::Ok);
        // The centre now coincides with the first vertex, whose surround colour is red. The centre
        // colour wins there: the first probe expects black.
        b.SetCenterPoint(TGPPointF{0, 0});
        b.SetCenterColor(Black);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 100, 100});
        EXPECT_TRUE(Near(c.At(0, 0), Black, 12));
        EXPECT_TRUE(Near(c.At(97, 1), Green, 12));
        EXPECT_TRUE(Near(c.At(1, 97), Blue, 12));
        // The pixel lies next to the edge between the green and the blue vertex, halfway along it,
        // so it takes equal parts of both and almost nothing of the centre's black.
        EXPECT_TRUE(Near(c.At(49, 49), 0xFF008080, 12)); // the middle of the far edge
        EXPECT_EQ(c.At(90, 90), White);
        // More colours than the boundary has points are refused; the triangle has three.
        int tooMany = 4;
        const ARGB four[] = {Red, Green, Blue, Black};
        EXPECT_EQ(b.SetSurroundColors(four, tooMany), TStatus::InvalidParameter);
    }
    {
        // Preset colours run from the boundary (0) to the centre (1).
        TCanvas c(100, 100);
        TGPPathGradientBrush b(&square);
        const ARGB colours[] = {Blue, Green, Red};
        const float pos[] = {0, 0.5f, 1};
        b.SetInterpolationColors(colours, pos, 3);
        c.G->FillRectangle(&b, TGPRectF{0, 0, 100, 100});
        EXPECT_TRUE(Near(c.At(50, 50), Red, 8));
        EXPECT_TRUE(Near(c.At(25, 50), Green, 10));
        EXPECT_TRUE(Near(c.At(0, 50), Blue, 10));
    }
}

// Lengths of the runs of painted and unpainted pixels from (x0, y0) in steps (dx, dy), the
// first run counting pixels in the state painted.
std::vector<int> Runs(TCanvas& c, int x0, int y0, int dx, int dy, int steps, bool painted)
{
    // The pixels are read after painting is finished, so the canvas needs Reopen before it is
    // drawn on again.
    c.G.reset();
    std::vector<int> runs;
    int len = 0;
    // The first run belongs to the state asked for even when the first pixel is in the other one;
    // its length is then 0. Even indices in the result therefore mean the state painted, odd ones
    // its opposite.
    bool state = painted;
    for (int i = 0; i < steps; ++i) {
        ARGB px = 0;
        c.Bitmap.GetPixel(x0 + i * dx, y0 + i * dy, px);
        // A pixel counts as painted as soon as it differs from White at all, so faint anti-aliased
        // pixels count too.
        const bool on = px != White;
        if (on == state)
            ++len;
        else {
            runs.push_back(len);
            len = 1;
            state = on;
        }
    }
    // The last run ends where the walk ends, not where the colour changes, so it may be cut short.
    // The lengths add up to steps.
    runs.push_back(len);
    return runs;
}

TEST(GpDraw, DashStylesAndCustomPatterns)
{
    struct TCase {
        TDashStyle Style;
        std::vector<int> Expect; // first runs, on then off, in pixels at width 2
    };
    // The styles are made of dashes three widths long, dots one width long and gaps of one width.
    // At width 2 that gives 6, 2 and 2 pixels. The solid line is a single run over the whole walk.
    const TCase cases[] = {
        {TDashStyle::Solid, {100}},
        {TDashStyle::Dash, {6, 2, 6, 2}},
        {TDashStyle::Dot, {2, 2, 2, 2}},
        {TDashStyle::DashDot, {6, 2, 2, 2, 6}},
        {TDashStyle::DashDotDot, {6, 2, 2, 2, 2, 2, 6}},
    };
    for (const TCase& tc : cases) {
        TCanvas c(100, 20);
        TGPPen pen(Black, 2);
        pen.SetDashStyle(tc.Style);
        c.G->DrawLine(&pen, 0, 10, 100, 10);
        const std::vector<int> runs = Runs(c, 0, 10, 1, 0, 100, true);
        // Checked with an assertion that stops the test, because the loop below indexes the runs
        // by the expected count.
        ASSERT_GE(runs.size(), tc.Expect.size()) << int(tc.Style);
        for (size_t i = 0; i < tc.Expect.size(); ++i)
            EXPECT_EQ(runs[i], tc.Expect[i]) << "style " << int(tc.Style) << " run " << i;
    }
    // A custom pattern with an offset into it (in widths).
    TCanvas c(100, 20);
    TGPPen pen(Black, 2);
    const float pattern[] = {2, 1, 1, 1};
    EXPECT_EQ(pen.SetDashPattern(pattern, 4), TStatus::Ok);
    EXPECT_EQ(pen.GetDashStyle(), TDashStyle::Custom);
    // At width 2 the pattern is 4, 2, 2, 2 pixels and the offset skips 2 of them. The line starts
    // with the remaining 2 of the first dash, then 2 off, 2 on, 2 off, and the next full dash of
    // 4.
    pen.SetDashOffset(1);
    c.G->DrawLine(&pen, 0, 10, 100, 10);
    const std::vector<int> runs = Runs(c, 0, 10, 1, 0, 30, true);
    const std::vector<int> expect = {2, 2, 2, 2, 4, 2};
    for (size_t i = 0; i < expect.size(); ++i)
        EXPECT_EQ(runs[i], expect[i]) << i;
    // A gap of length 0 is refused; the entries of a pattern must be positive.
    const float bad[] = {1, 0};
    EXPECT_EQ(pen.SetDashPattern(bad, 2), TStatus::InvalidParameter);
}

TEST(GpDraw, PensThinnerThanAPixelDrawOnePixelWideWithoutAntialiasing)
{
    // Lines placed between pixel centres, where a stroke of a tenth of a pixel covers none.
    struct TCase {
        const char* Name;
        TSmoothingMode Smoothing;
        float Width;
        float Scale; // world transform
    };
    // The last case gives a pen that is wide in world units but 2 x 0.25 = 0.5 pixel wide on the
    // device, so the width that counts is the one after the transform.
    const TCase cases[] = {
        {"tenth pixel", TSmoothingMode::None, 0.1f, 1},
        {"default smoothing", TSmoothingMode::Default, 0.5f, 1},
        {"thin after scaling down", TSmoothingMode::HighSpeed, 2, 0.25f},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TCanvas c(40, 40);
        c.G->SetSmoothingMode(tc.Smoothing);
        c.G->ScaleTransform(tc.Scale, tc.Scale);
        TGPPen pen(Black, tc.Width);
        // Dividing the coordinates by the scale cancels the transform: on the device the line runs
        // from x = 5 to 35 at y = 20 in all three cases.
        c.G->DrawLine(&pen, 5 / tc.Scale, 20 / tc.Scale, 35 / tc.Scale, 20 / tc.Scale); // y = 20: between rows
        c.G->DrawLine(&pen, 10 / tc.Scale, 5 / tc.Scale, 10 / tc.Scale, 35 / tc.Scale); // x = 10: between columns
        // Column 20 is clear of the vertical line at x = 10, so walking down it crosses the
        // horizontal line alone.
        const std::vector<int> across = Runs(c, 20, 0, 0, 1, 40, false);
        ASSERT_EQ(across.size(), 3u); // white, the line, white
        EXPECT_EQ(across[1], 1);      // exactly one pixel wide
        // The number of white pixels above the line is also the row it was drawn in. Taking it
        // from there leaves open to which side of y = 20 the line was rounded.
        const std::vector<int> along = Runs(c, 0, across[0], 1, 0, 40, false);
        ASSERT_GE(along.size(), 2u);
        // The line is 30 pixels long; 28 leaves room for a pixel missing at either end.
        EXPECT_GE(along[1], 28); // drawn along its whole length
        const std::vector<int> down = Runs(c, 0, 30, 1, 0, 40, false);
        ASSERT_EQ(down.size(), 3u);
        EXPECT_EQ(down[1], 1);
    }
    // Dashes of such a pen count in pixels, as for a pen of width 0.
    TCanvas d(40, 10);
    TGPPen dashed(Black, 0.2f);
    dashed.SetDashStyle(TDashStyle::Dash);
    d.G->DrawLine(&dashed, 0, 5, 40, 5);
    // Column 1 lies within the first dash, so the white pixels above the line give its row here
    // too. In that row a dash must measure 3 pixels and a gap 1, rather than 0.6 and 0.2.
    const int row = Runs(d, 1, 0, 0, 1, 10, false)[0];
    const std::vector<int> runs = Runs(d, 0, row, 1, 0, 40, true);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0], 3);
    EXPECT_EQ(runs[1], 1);
    // Anti-aliased, the thin pen stays a faint line of its true width.
    TCanvas a(40, 40);
    a.G->SetSmoothingMode(TSmoothingMode::AntiAlias);
    TGPPen faint(Black, 0.1f);
    a.G->DrawLine(&faint, 5, 20.5f, 35, 20.5f);
    // The line lies wholly within row 20 and covers a tenth of it, which leaves about 0.9 x 255 =
    // 230 (0xE6), above the limit of 0xD0. A full pixel of black would give 0.
    const ARGB px = a.At(20, 20);
    EXPECT_NE(px, White);
    EXPECT_GT(px & 0xFF, 0xD0u) << std::hex << px;
}

TEST(GpDraw, CapsIncludingTriangle)
{
    // Flat ends at the line's end; square adds half the width; a triangle narrows to a point.
    TCanvas c(60, 60);
    TGPPen pen(Black, 10);
    // The triangle has its base at x = 40 and its point at 45, half a width further. At x = 43.5
    // it is still 1.5 high on either side of the axis: row 29 (centre 29.5) is inside 28.5 to
    // 31.5, row 26 is not.
    pen.SetLineCap(TLineCap::Flat, TLineCap::Triangle, TDashCap::Flat);
    c.G->DrawLine(&pen, 10, 30, 40, 30);
    EXPECT_EQ(c.At(9, 30), White);
    EXPECT_EQ(c.At(43, 29), Black); // inside the triangle on the axis
    EXPECT_EQ(c.At(43, 26), White); // beside its point
    EXPECT_EQ(c.At(40, 26), Black); // at its base
    EXPECT_EQ(c.At(46, 30), White);
    TCanvas s(60, 60);
    // The square cap starts at x = 5. The round one has radius 5 about (40, 30): the pixel at 44,
    // 26 has its centre 5.7 away and stays white, the one at 44, 30 is 4.5 away and is painted.
    pen.SetLineCap(TLineCap::Square, TLineCap::Round, TDashCap::Triangle);
    s.G->DrawLine(&pen, 10, 30, 40, 30);
    EXPECT_EQ(s.At(6, 26), Black);  // square start: the corner is painted
    EXPECT_EQ(s.At(44, 26), White); // round end: the corner stays free
    EXPECT_EQ(s.At(44, 30), Black);
    // A dash cap shapes the ends of every dash.
    TCanvas d(100, 40);
    TGPPen dash(Black, 10);
    dash.SetDashStyle(TDashStyle::Dash); // 30 on, 10 off
    dash.SetDashCap(TDashCap::Triangle);
    d.G->DrawLine(&dash, 0, 20, 100, 20);
    // The first dash ends at x = 30 and its triangle at 35. At 33.5 it reaches from 18.5 to 21.5,
    // so row 20 is painted and row 16 is not.
    EXPECT_EQ(d.At(33, 20), Black); // the triangle reaches into the gap
    EXPECT_EQ(d.At(33, 16), White);
}

TEST(GpDraw, TranslucentStrokesCoverEachPixelOnce)
{
    // Caps, joins and dashes must not overlap: a half-transparent pen gives one even tone.
    TCanvas c(120, 80);
    TGPPen pen(0x80000000, 10);
    pen.SetLineCap(TLineCap::Round, TLineCap::Round, TDashCap::Round);
    pen.SetDashStyle(TDashStyle::Dash);
    pen.SetLineJoin(TLineJoin::Round);
    const TGPPointF zigzag[] = {{5, 50}, {40, 10}, {75, 50}, {110, 10}};
    c.G->DrawLines(&pen, zigzag, 4);
    TGPPen straight(0x80000000, 10);
    straight.SetLineCap(TLineCap::Round, TLineCap::Round, TDashCap::Flat);
    // This line with its width covers y = 67 to 77, while the zigzag with its round ends and joins
    // stops near 55. The two must stay apart, or their overlap would count as a darker tone.
    c.G->DrawLine(&straight, 20, 72, 100, 72);
    c.G.reset();
    // One even tone: nothing darker than a single layer of the pen.
    ARGB single;
    c.Bitmap.GetPixel(60, 72, single);
    // One layer of alpha 0x80 over white leaves 127 (0x7F). Where two pieces of a stroke
    // overlapped, it would be about 0x3F.
    EXPECT_TRUE(Near(single, 0xFF7F7F7F, 2));
    int darker = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            ARGB px;
            c.Bitmap.GetPixel(x, y, px);
            // The lowest byte is enough because black over white gives greys. One level of
            // difference is allowed for rounding; lighter pixels at the edges are not counted.
            darker += (px & 0xFF) + 1 < (single & 0xFF) ? 1 : 0;
        }
    EXPECT_EQ(darker, 0);
}

TEST(GpDraw, PenAlignmentInsetKeepsTheStrokeInside)
{
    TCanvas centre(60, 60), inset(60, 60);
    TGPPen pen(Black, 6);
    centre.G->DrawRectangle(&pen, 10, 10, 40, 40);
    pen.SetAlignment(TPenAlignment::Inset);
    inset.G->DrawRectangle(&pen, 10, 10, 40, 40);
    // Centred on x = 10, the stroke of width 6 covers pixels 7 to 12. Inset, it covers 10 to 15 on
    // the left, and on the right it ends with pixel 49, just before the outline at 50.
    EXPECT_EQ(centre.At(7, 30), Black);
    EXPECT_EQ(centre.At(12, 30), Black);
    EXPECT_EQ(centre.At(13, 30), White);
    EXPECT_EQ(inset.At(9, 30), White);
    EXPECT_EQ(inset.At(10, 30), Black);
    EXPECT_EQ(inset.At(15, 30), Black);
    EXPECT_EQ(inset.At(16, 30), White);
    EXPECT_EQ(inset.At(49, 30), Black);
    EXPECT_EQ(inset.At(50, 30), White);
    // An anticlockwise figure is inset the same.
    TCanvas ccw(60, 60);
    TGPGraphicsPath path;
    // These points first go down and then right, against the direction of the rectangle above. If
    // the inner side were chosen without regard to the direction, the stroke would land outside,
    // on pixels 4 to 9.
    const TGPPointF pts[] = {{10, 10}, {10, 50}, {50, 50}, {50, 10}};
    path.AddPolygon(pts, 4);
    ccw.G->DrawPath(&pen, &path);
    EXPECT_EQ(ccw.At(9, 30), White);
    EXPECT_EQ(ccw.At(15, 30), Black);
    EXPECT_EQ(ccw.At(16, 30), White);
}

TEST(GpDraw, CompoundPenDrawsBandsAcrossTheWidth)
{
    // Horizontal line of width 10: bands 0..0.2 and 0.7..1 from the left of the direction of
    // travel (upwards for a line running right).
    TCanvas c(60, 40);
    TGPPen pen(Black, 10);
    const float compound[] = {0, 0.2f, 0.7f, 1};
    EXPECT_EQ(pen.SetCompoundArray(compound, 4), TStatus::Ok);
    c.G->DrawLine(&pen, 10, 20, 50, 20);
    const std::vector<int> runs = Runs(c, 30, 10, 0, 1, 20, false);
    // 5 rows above the band start (10..14), then 2 on, 5 off, 3 on.
    const std::vector<int> expect = {5, 2, 5, 3, 5};
    EXPECT_EQ(runs, expect);
    // The band edges have to rise; a pair that falls is refused.
    const float bad[] = {0.5f, 0.2f};
    EXPECT_EQ(pen.SetCompoundArray(bad, 2), TStatus::InvalidParameter);
    // On a closed rectangle the bands follow the outline all round.
    TCanvas r(60, 60);
    TGPPen band(Black, 10);
    band.SetCompoundArray(compound, 4);
    r.G->DrawRectangle(&band, 10, 10, 40, 40);
    // On the left side the stroke runs from x = 5 to 15: the outer band covers 5 to 7, the gap 7
    // to 12 and the inner band 12 to 15.
    EXPECT_EQ(r.At(6, 30), Black); // outer band (left side of travel on a clockwise figure)
    EXPECT_EQ(r.At(9, 30), White);
    EXPECT_EQ(r.At(13, 30), Black); // inner band
    EXPECT_EQ(r.At(30, 6), Black);
    EXPECT_EQ(r.At(30, 13), Black);
    EXPECT_EQ(r.At(30, 30), White);
}

TEST(GpDraw, ClipCombineModes)
{
    struct TProbe {
        int X, Y;
        bool Painted;
    };
    struct TCase {
        const char* Name;
        std::function<void(TGPGraphics&)> SetClip;
        std::vector<TProbe> Probes;
    };
    const TCase cases[] = {
        {"exclude a rectangle",
         [](TGPGraphics& g) {
             g.SetClip(TGPRectF{0, 0, 30, 30});
             g.ExcludeClip(TGPRectF{10, 10, 10, 10});
         },
         {{5, 5, true}, {15, 15, false}, {35, 35, false}, {25, 15, true}}},
        {"exclude from the unclipped area",
         [](TGPGraphics& g) {
             // No clip has been set before, so the ellipse is taken out of an unbounded area: the
             // corners of the canvas are painted and the middle is not.
             TGPGraphicsPath hole;
             hole.AddEllipse(TGPRectF{10, 10, 20, 20});
             g.SetClip(&hole, TCombineMode::Exclude);
         },
         {{20, 20, false}, {2, 2, true}, {38, 38, true}}},
        {"xor",
         [](TGPGraphics& g) {
             g.SetClip(TGPRectF{0, 0, 20, 20});
             // The squares overlap from 10 to 20. That part belongs to both and drops out, while
             // what lies in just one of them stays.
             g.SetClip(TGPRectF{10, 10, 20, 20}, TCombineMode::Xor);
         },
         {{5, 5, true}, {15, 15, false}, {25, 25, true}}},
        {"complement",
         [](TGPGraphics& g) {
             g.SetClip(TGPRectF{0, 0, 20, 20});
             // Complement keeps the part of the new rectangle outside the old clip, so the order
             // of the two calls matters. Exclude would keep the part around (5, 5) instead.
             g.SetClip(TGPRectF{10, 10, 20, 20}, TCombineMode::Complement);
         },
         {{5, 5, false}, {15, 15, false}, {25, 25, true}}},
        {"union of a region",
         [](TGPGraphics& g) {
             TGPRegion region(TGPRectF{0, 0, 10, 10});
             // The probe at (20, 20) lies between the two rectangles. It would be painted if the
             // clip were reduced to the region's bounding box.
             region.Union(TGPRectF{30, 30, 10, 10});
             g.SetClip(&region);
         },
         {{5, 5, true}, {35, 35, true}, {20, 20, false}}},
    };
    TGPSolidBrush black(Black);
    for (const TCase& tc : cases) {
        TCanvas c(40, 40);
        tc.SetClip(*c.G);
        // One fill over the whole canvas makes the picture a map of the clip: black where painting
        // is allowed, white elsewhere.
        c.G->FillRectangle(&black, TGPRectF{0, 0, 40, 40});
        for (const TProbe& p : tc.Probes)
            EXPECT_EQ(c.At(p.X, p.Y), p.Painted ? Black : White) << tc.Name << " at " << p.X << "," << p.Y;
    }
}

TEST(GpDraw, SaveAndRestoreKeepTransformClipAndSettings)
{
    TCanvas c(40, 40);
    TGPSolidBrush black(Black);
    const TGraphicsState outer = c.G->Save();
    c.G->TranslateTransform(20, 0);
    // The clip is given in world units after the translation, so on the device it covers x = 20 to
    // 30 and y = 0 to 10.
    c.G->SetClip(TGPRectF{0, 0, 10, 10});
    c.G->SetSmoothingMode(TSmoothingMode::AntiAlias);
    const TGraphicsState inner = c.G->Save();
    c.G->ResetClip();
    // Brings back the clip that was saved after it had been set. Without it the next fill would
    // reach down to y = 40 and paint the probe at (25, 15).
    c.G->Restore(inner);
    c.G->FillRectangle(&black, TGPRectF{0, 0, 40, 40});
    c.G->Restore(outer);
    EXPECT_EQ(c.G->GetSmoothingMode(), TSmoothingMode::None);
    TGPRectF clip;
    c.G->GetClipBounds(clip);
    // With the outer state restored the clip is unbounded again, reported as a rectangle starting
    // far to the left of the canvas.
    EXPECT_LT(clip.X, -1000);
    // Lands at device x = 0 to 5, outside the inner clip. It is visible there because both the
    // translation and the clip are gone.
    c.G->FillRectangle(&black, TGPRectF{0, 30, 5, 5});
    EXPECT_EQ(c.At(25, 5), Black);
    EXPECT_EQ(c.At(15, 5), White);
    EXPECT_EQ(c.At(25, 15), White);
    EXPECT_EQ(c.At(2, 32), Black);
}

TEST(GpDraw, TransformsRotateClockwiseAndPageUnits)
{
    TCanvas c(100, 100);
    TGPSolidBrush black(Black);
    TGPMatrix m;
    // In y-down coordinates a turn by 90 degrees takes an offset (dx, dy) from the centre to (-dy,
    // dx). The rectangle at dx = 10 to 40 thus lands at y = 60 to 90, between x = 45 and 55.
    m.RotateAt(90, TGPPointF{50, 50});
    c.G->SetTransform(&m);
    c.G->FillRectangle(&black, TGPRectF{60, 45, 30, 10}); // right of the centre
    EXPECT_EQ(c.At(50, 75), Black);                       // turned below it
    EXPECT_EQ(c.At(75, 50), White);
    // Millimetre page unit: 25.4 mm are the resolution in pixels.
    TGPBitmap b(200, 10);
    b.SetResolution(192, 192);
    {
        TGPGraphics g(&b);
        g.SetPageUnit(TUnit::Millimeter);
        // 12.7 mm is half an inch, 96 pixels at 192 per inch, so pixel 95 is the last one painted.
        // This bitmap was not cleared to white, so pixel 97 is still transparent, 0.
        g.FillRectangle(&black, TGPRectF{0, 0, 12.7f, 5});
    }
    ARGB px;
    b.GetPixel(95, 5, px);
    EXPECT_EQ(px, Black);
    b.GetPixel(97, 5, px);
    EXPECT_EQ(px, 0u);
}

TEST(GpDraw, ImagesWithColourMatrixAndColourKey)
{
    TGPBitmap source(2, 1);
    source.SetPixel(0, 0, Red);
    source.SetPixel(1, 0, 0xFFF8F8F8);
    TColorMatrix grey{};
    for (int i = 0; i < 3; ++i) {
        // Rows of the matrix stand for the source channels, columns for the results. Equal weights
        // across the three colour columns give the same value for red, green and blue, a grey.
        grey.m[0][i] = 0.3f;
        grey.m[1][i] = 0.59f;
        grey.m[2][i] = 0.11f;
    }
    grey.m[3][3] = 1;
    grey.m[4][4] = 1;
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&grey);
    EXPECT_EQ(attributes.ApplyToColor(Red), 0xFF4D4D4Du); // 0.3 x 255 = 76.5, to 77
    TCanvas c(4, 2);
    c.G->DrawImage(&source, TGPRectF{0, 0, 2, 1}, 0, 0, 2, 1, TUnit::Pixel, &attributes);
    EXPECT_EQ(c.At(0, 0), 0xFF4D4D4Du);
    // A colour key on the original colours drops near-white pixels.
    c.Reopen();
    TGPImageAttributes keyed;
    // A pixel is dropped when all its channels lie within the range: F8 is between F0 and FF,
    // while red has no green or blue and stays. The blue background shows where a pixel was left
    // out.
    keyed.SetColorKey(0xFFF0F0F0, 0xFFFFFFFF, TColorAdjustType::Bitmap);
    c.G->Clear(Blue);
    c.G->DrawImage(&source, TGPRectF{0, 0, 2, 1}, 0, 0, 2, 1, TUnit::Pixel, &keyed);
    EXPECT_EQ(c.At(0, 0), Red);
    EXPECT_EQ(c.At(1, 0), Blue);
    // Scaled drawing with nearest neighbour keeps hard pixels.
    c.Reopen();
    c.G->SetInterpolationMode(TInterpolationMode::NearestNeighbor);
    c.G->DrawImage(&source, TGPRectF{0, 0, 4, 2});
    // Each source pixel becomes a block of 2 x 2. Columns 1 and 2 lie on both sides of the border,
    // where a smoothing mode would mix the colours.
    EXPECT_EQ(c.At(1, 1), Red);
    EXPECT_EQ(c.At(2, 1), 0xFFF8F8F8u);
}

TEST(GpDraw, LockBitsGivesRowsInBlueGreenRedAlphaOrder)
{
    TGPBitmap b(3, 2);
    b.SetPixel(1, 1, 0x80102030);
    TGPBitmapData data;
    const TGPRect rect{0, 0, 3, 2};
    ASSERT_EQ(b.LockBits(&rect, ImageLockMode::Read | ImageLockMode::Write, TPixelFormat::Format32bppARGB, data),
              TStatus::Ok);
    // A bitmap that is locked cannot be locked again. The lines below go on using data, which must
    // still describe the first lock after this refused call.
    EXPECT_EQ(b.LockBits(&rect, ImageLockMode::Read, TPixelFormat::Format32bppARGB, data), TStatus::WrongState);
    // Stride is the distance between rows in bytes, so this is row 1. With four bytes to a pixel,
    // row[4] to row[7] are the pixel at x = 1.
    auto* row = static_cast<std::uint8_t*>(data.Scan0) + data.Stride;
    EXPECT_EQ(row[4], 0x30); // blue
    EXPECT_EQ(row[5], 0x20);
    EXPECT_EQ(row[6], 0x10);
    EXPECT_EQ(row[7], 0x80); // alpha, not premultiplied
    row[0] = 0xFF;
    row[3] = 0x00; // transparent blue keeps its colour
    ASSERT_EQ(b.UnlockBits(data), TStatus::Ok);
    ARGB px;
    b.GetPixel(0, 1, px);
    // The blue written under alpha 0 comes back intact. Storing it multiplied by its alpha would
    // have lost it.
    EXPECT_EQ(px, 0x000000FFu);

    // Another format is a converted copy, written back on unlock.
    TGPBitmapData rgb;
    const TGPRect one{1, 1, 1, 1};
    ASSERT_EQ(b.LockBits(&one, ImageLockMode::Write | ImageLockMode::Read, TPixelFormat::Format24bppRGB, rgb),
              TStatus::Ok);
    // Scan0 points at the first pixel of the locked rectangle, here (1, 1), not at the bitmap's
    // corner. It has three bytes in the order blue, green, red.
    auto* p = static_cast<std::uint8_t*>(rgb.Scan0);
    p[0] = 0x01;
    p[1] = 0x02;
    p[2] = 0x03;
    b.UnlockBits(rgb);
    b.GetPixel(1, 1, px);
    // The 24-bit format carries no alpha, so the pixel that had alpha 80 is opaque after the
    // write-back.
    EXPECT_EQ(px, 0xFF030201u);
    // Columns 2 and 3 are asked for, but the bitmap ends with column 2. The rectangle is refused,
    // not trimmed; the lock before has been released, so the state is not the reason.
    const TGPRect outside{2, 1, 2, 1};
    EXPECT_EQ(b.LockBits(&outside, ImageLockMode::Read, TPixelFormat::Format32bppARGB, data),
              TStatus::InvalidParameter);
}

TEST(GpDraw, AbsurdGeometryIsRefusedOrDrawnHarmlessly)
{
    // Huge, infinite and undefined numbers end in a status or in nothing drawn, never in a
    // crash, a hang or undefined behaviour (the sanitizers watch this test).
    TCanvas c(50, 50);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    TGPSolidBrush black(Black);
    TGPPen pen(Black, 2);
    EXPECT_EQ(c.G->FillRectangle(&black, TGPRectF{nan, 0, 10, 10}), TStatus::InvalidParameter);
    EXPECT_EQ(c.G->FillEllipse(&black, TGPRectF{0, 0, inf, 10}), TStatus::InvalidParameter);
    // The size and the start angle are huge but finite, and are accepted, unlike the undefined and
    // infinite values before.
    EXPECT_EQ(c.G->DrawArc(&pen, TGPRectF{0, 0, 1e30f, 1e30f}, 1e30f, 90), TStatus::Ok);
    const TGPPointF far[] = {{-1e30f, -1e30f}, {1e30f, 0}, {0, 1e30f}};
    c.G->FillPolygon(&black, far, 3);
    c.G->DrawPolygon(&pen, far, 3);
    TGPPathGradientBrush farGradient(far, 3);
    c.G->FillRectangle(&farGradient, TGPRectF{0, 0, 50, 50});
    TGPPen huge(Black, 1e20f);
    c.G->DrawLine(&huge, 0, 0, 10, 10);
    TGPPen tinyDashes(Black, 1e-6f);
    // Even with lengths counted in pixels, a dash and its gap take 0.000002 pixel on a line about
    // 1.4 million pixels long, some 7e11 dashes. Building them one by one would not end in
    // reasonable time.
    const float dashes[] = {1e-6f, 1e-6f};
    tinyDashes.SetDashPattern(dashes, 2);
    c.G->DrawLine(&tinyDashes, 0, 0, 1e6f, 1e6f);
    EXPECT_EQ(pen.SetWidth(nan), TStatus::InvalidParameter);
    TGPGraphicsPath round;
    EXPECT_EQ(round.AddRoundRect(TGPRectF{0, 0, 10, 10}, nan, 2), TStatus::InvalidParameter);
    // This matrix maps the whole plane onto one point and has no inverse, so code that needs to go
    // back from device to world has to cope without one. The fill still reports Ok.
    TGPMatrix squash(0, 0, 0, 0, 0, 0);
    c.G->SetTransform(&squash);
    EXPECT_EQ(c.G->FillRectangle(&black, TGPRectF{0, 0, 10, 10}), TStatus::Ok);
    c.G->ResetTransform();
    TGPBitmap none(0, 5);
    EXPECT_EQ(none.GetLastStatus(), TStatus::InvalidParameter);
    // The graphics takes over the failure of its bitmap as its own status. Drawing on it then
    // reports WrongState, a different code from the one left by the construction.
    TGPGraphics noCanvas(&none);
    EXPECT_EQ(noCanvas.GetLastStatus(), TStatus::InvalidParameter);
    EXPECT_EQ(noCanvas.FillRectangle(&black, TGPRectF{0, 0, 1, 1}), TStatus::WrongState);
    // The canvas is still usable.
    c.G->FillRectangle(&black, TGPRectF{40, 40, 5, 5});
    EXPECT_EQ(c.At(42, 42), Black);
}

TEST(GpDraw, RegionScansAndDevicePixelTests)
{
    TGPRegion a(TGPRectF{0, 0, 10, 10});
    std::vector<TGPRectF> scans;
    a.GetRegionScans(nullptr, scans);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0], (TGPRectF{0, 0, 10, 10}));
    TGPRegion touching(TGPRectF{10, 0, 10, 10});
    TGPRegion both(a);
    // The regions share the edge x = 10 but no area, and an intersection without area counts as
    // empty.
    both.Intersect(&touching);
    EXPECT_TRUE(both.IsEmpty());
    TGPBitmap bmp(30, 30);
    TGPGraphics g(&bmp);
    EXPECT_TRUE(a.IsVisible(TGPPointF{9.5f, 5}, &g));
    // Left and top edges belong to the region, right and bottom ones do not: 9.5 is inside, 10 is
    // outside in either direction.
    EXPECT_FALSE(a.IsVisible(TGPPointF{10, 5}, &g));
    EXPECT_FALSE(a.IsVisible(TGPPointF{5, 10}, &g));
    // A region built without arguments covers the whole plane. Taking a rectangle out leaves a
    // hole at (5, 5) with everything around it still visible.
    TGPRegion infinite;
    EXPECT_TRUE(infinite.IsInfinite());
    infinite.Exclude(TGPRectF{0, 0, 10, 10});
    EXPECT_FALSE(infinite.IsVisible(TGPPointF{5, 5}));
    EXPECT_TRUE(infinite.IsVisible(TGPPointF{50, 5}));
}

TEST(GpDraw, FillRectanglesFillsEachInOrderUnderAnyTransform)
{
    // Half-transparent black over white: where two rectangles overlap it is painted twice. Under
    // a quarter turn the rectangles stay rectangles; under 30 degrees they are polygons.
    const TGPRectF rects[] = {{4, 4, 12, 8}, {10, 4, 12, 8}, {30, 30, 0, 5}};
    TGPSolidBrush half(0x80000000);
    for (const float angle : {0.f, 90.f, 30.f}) {
        SCOPED_TRACE(angle);
        TCanvas c(60, 60);
        c.G->TranslateTransform(30, 30);
        c.G->RotateTransform(angle);
        // The calls act on a point in reverse order: it is moved by (-13, -8), turned, then moved
        // by (30, 30). World point (13, 8), the middle of the overlap, thus lands at (30, 30) for
        // all three angles, and the rectangles stay on the canvas.
        c.G->TranslateTransform(-13, -8);
        // The third rectangle has no width. It paints nothing and does not make the call fail.
        EXPECT_EQ(c.G->FillRectangles(&half, rects, 3), TStatus::Ok);
        TGPPointF once{7, 8}, twice{13, 8};
        // Overwrites the point with its device position. This has to happen before the first call
        // to At, which closes the graphics that holds the transform.
        c.G->TransformPoints(TCoordinateSpace::Device, TCoordinateSpace::World, &once, 1);
        c.G->TransformPoints(TCoordinateSpace::Device, TCoordinateSpace::World, &twice, 1);
        EXPECT_TRUE(Near(c.At(int(once.X), int(once.Y)), 0xFF7F7F7F, 3));
        // The second layer halves the 7F left by the first to 3F. Merging the rectangles into one
        // shape before filling would give 7F here as well.
        EXPECT_TRUE(Near(c.At(int(twice.X), int(twice.Y)), 0xFF3F3F3F, 3));
    }
    // Edges between pixels are covered in part; the clip holds; bad rectangles are refused.
    TCanvas c(40, 40);
    c.G->SetSmoothingMode(TSmoothingMode::AntiAlias);
    c.G->SetClip(TGPRectF{0, 0, 20, 40});
    TGPSolidBrush red(Red);
    // The first bar covers x = 2.5 to 6: half of pixel 2, which mixes red and white evenly, and
    // all of pixels 3 to 5. The second reaches to 28 but is cut off by the clip at 20.
    const TGPRectF bars[] = {{2.5f, 5, 3.5f, 20}, {18, 5, 10, 20}};
    EXPECT_EQ(c.G->FillRectangles(&red, bars, 2), TStatus::Ok);
    EXPECT_EQ(c.G->FillRectangles(&red, nullptr, 1), TStatus::InvalidParameter);
    const TGPRectF bad{0, 0, std::numeric_limits<float>::quiet_NaN(), 1};
    EXPECT_EQ(c.G->FillRectangles(&red, &bad, 1), TStatus::InvalidParameter);
    c.G.reset();
    ARGB edge = 0;
    c.Bitmap.GetPixel(2, 10, edge);
    EXPECT_TRUE(Near(edge, 0xFFFF7F7F, 3));
    EXPECT_EQ(c.At(4, 10), Red);
    EXPECT_EQ(c.At(6, 10), White);
    EXPECT_EQ(c.At(19, 10), Red);
    EXPECT_EQ(c.At(20, 10), White) << "outside the clip";
}

} // namespace

TEST(GpDraw, StrokesDrawnAgainShowEveryChange)
{
    // Strokes of many pieces are kept for the next repaint: whatever changes in the path, the
    // pen or the transform must reach the picture, exactly as a first drawing would draw it.
    struct TStroke {
        // The defaults describe the base stroke, and a case changes just the fields it is about.
        // The points are an open figure, so closing it adds a fourth side.
        std::vector<TGPPointF> Points{{5, 10}, {195, 12}, {195, 50}, {5, 50}};
        bool Closed = false;
        float Width = 1.5f;
        ARGB Color = Black;
        TDashStyle Dash = TDashStyle::Dash;
        float DashOffset = 0;
        // Passed to SetEndCap, so it shapes the end of the line; the caps of the dashes inside it
        // are not set.
        TLineCap DashCapEnd = TLineCap::Flat;
        TSmoothingMode Smoothing = TSmoothingMode::AntiAlias;
        float Dx = 0;
        float Scale = 1;
    };
    const auto draw = [](const TStroke& s) {
        TCanvas c(220, 70);
        c.G->SetSmoothingMode(s.Smoothing);
        c.G->TranslateTransform(s.Dx, 0);
        // Scaling comes after the translation in the calls and so acts first on the points. Dx
        // therefore stays in device pixels, whatever the scale.
        c.G->ScaleTransform(s.Scale, s.Scale);
        TGPPen pen(s.Color, s.Width);
        pen.SetDashStyle(s.Dash);
        pen.SetDashOffset(s.DashOffset);
        pen.SetEndCap(s.DashCapEnd);
        TGPGraphicsPath path;
        path.AddLines(s.Points.data(), int(s.Points.size()));
        if (s.Closed)
            path.CloseFigure();
        EXPECT_EQ(c.G->DrawPath(&pen, &path), TStatus::Ok);
        c.G.reset();
        // The deep copy keeps the picture valid after the canvas and its bitmap are gone at the
        // end of this function.
        return c.Bitmap.Image().copy();
    };
    struct TCase {
        const char* Name;
        std::function<void(TStroke&)> Change;
    };
    const TCase cases[] = {
        {"the same stroke", [](TStroke&) {}},
        {"a point moved by a quarter pixel", [](TStroke& s) { s.Points[1].Y += 0.25f; }},
        {"a point more",
         [](TStroke& s) {
             s.Points.push_back({5, 30});
         }},
        {"the figure closed", [](TStroke& s) { s.Closed = true; }},
        {"wider", [](TStroke& s) { s.Width = 2; }},
        {"another colour", [](TStroke& s) { s.Color = Red; }},
        {"translucent", [](TStroke& s) { s.Color = 0x80000000; }},
        {"dotted", [](TStroke& s) { s.Dash = TDashStyle::Dot; }},
        {"the dashes shifted", [](TStroke& s) { s.DashOffset = 1; }},
        {"round end", [](TStroke& s) { s.DashCapEnd = TLineCap::Round; }},
        {"without anti-aliasing", [](TStroke& s) { s.Smoothing = TSmoothingMode::None; }},
        {"one pixel wide without anti-aliasing",
         [](TStroke& s) {
             s.Smoothing = TSmoothingMode::None;
             s.Width = 0.3f;
         }},
        {"moved by a third of a pixel", [](TStroke& s) { s.Dx = 0.33f; }},
        {"scaled", [](TStroke& s) { s.Scale = 1.05f; }},
    };
    const TStroke base;
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        // Starts each case without strokes kept by the one before, so that the base stroke is the
        // one on hand when the changed stroke is drawn.
        GpInternal::DropKeptStrokes();
        const QImage before = draw(base); // kept for the next drawing
        TStroke changed = base;
        tc.Change(changed);
        // Drawn while the base stroke is still kept. If a changed property were not taken into
        // account, the old stroke would be used again and this picture would show it.
        const QImage again = draw(changed);
        // Emptied once more, so that the reference picture is built from the changed stroke alone.
        GpInternal::DropKeptStrokes();
        const QImage first = draw(changed);
        EXPECT_EQ(again, first);
        // Proves that the change can be seen in the picture at all; otherwise the comparison above
        // would pass even with a stale stroke. The exception is picked by name, so the text must
        // match the first case's Name.
        EXPECT_EQ(again == before, std::string(tc.Name) == "the same stroke");
    }
}
