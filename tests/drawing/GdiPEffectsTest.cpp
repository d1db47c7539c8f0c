// Path effects, probed on a bitmap whose world units are its pixels.
#include "TestSupport.h"
#include "drawing/GdiPEffects.h"
#include "drawing/GdiPStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using TestSupport::PixelAt;

namespace {

constexpr ARGB Red = 0xFFFF0000;

struct TCanvas {
    TGPBitmap Bitmap{100, 100, TPixelFormat::Format32bppARGB};
    std::unique_ptr<TMyGraphics> Graphics = TMyGraphics::CreateBitmap(&Bitmap);
    unsigned At(int x, int y) const { return PixelAt(Bitmap.Image(), x, y); }
    unsigned AlphaAt(int x, int y) const { return At(x, y) >> 24; }
    bool Blank() const
    {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (AlphaAt(x, y) != 0)
                    return false;
        return true;
    }
};

TGPGraphicsPath Square(float x, float y, float side)
{
    TGPGraphicsPath path;
    path.AddRectangle(TGPRectF{x, y, side, side});
    return path;
}

TGPGraphicsPath HorizontalLine(float y)
{
    TGPGraphicsPath path;
    path.AddLine(10, y, 90, y);
    return path;
}

} // namespace

TEST(PathEffects, PetalOutline)
{
    TGPGraphicsPath path;
    AddPetalPath(TGPRectF{0, 0, 30, 60}, TGPPointF{0, 0}, path, 0);
    const auto& p = path.Points();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0], (TGPPointF{15, 0}));
    EXPECT_EQ(p[1], (TGPPointF{-5, 30}));
    EXPECT_EQ(p[2], (TGPPointF{-5, 30}));
    EXPECT_EQ(p[3], (TGPPointF{15, 60}));
    EXPECT_EQ(p[4], (TGPPointF{35, 75}));
    EXPECT_EQ(p[5], (TGPPointF{35, -15}));
    EXPECT_EQ(p[6], (TGPPointF{15, 0}));
    EXPECT_TRUE(path.Types()[6] & PathPointType::CloseSubpath);

    TGPGraphicsPath turned;
    AddPetalPath(TGPRectF{0, 0, 30, 60}, TGPPointF{0, 0}, turned, M_PI / 2);
    EXPECT_NEAR(turned.Points()[0].X, 0, 1e-4);
    EXPECT_NEAR(turned.Points()[0].Y, 15, 1e-4);
    EXPECT_NEAR(turned.Points()[3].X, -60, 1e-4);
}

TEST(PathEffects, ExtrusionFillsOneCopyPerUnitOfDepth)
{
    const TGPGraphicsPath dot = Square(50, 50, 1);
    {
        TCanvas c;
        DrawExtrusion(*c.Graphics, dot, Red, 0, true, 3);
        // Farthest first with the alpha step Round(255 / 3) = 85, growing towards the path.
        EXPECT_EQ(c.AlphaAt(53, 53), 85u);
        EXPECT_EQ(c.AlphaAt(52, 52), 170u);
        EXPECT_EQ(c.AlphaAt(51, 51), 255u);
        EXPECT_EQ(c.AlphaAt(50, 50), 0u); // no copy at offset 0
        EXPECT_EQ(c.AlphaAt(54, 54), 0u);
    }
    {
        TCanvas c;
        DrawExtrusion(*c.Graphics, dot, Red, 2, false, 3);
        EXPECT_EQ(c.At(47, 47), Red);
        EXPECT_EQ(c.At(49, 49), Red);
        EXPECT_EQ(c.AlphaAt(50, 50), 0u);
        EXPECT_EQ(c.AlphaAt(46, 46), 0u);
    }
    const struct {
        int Direction;
        int X, Y;
    } directions[] = {{1, 48, 52}, {3, 52, 48}};
    for (const auto& d : directions) {
        TCanvas c;
        DrawExtrusion(*c.Graphics, dot, Red, d.Direction, false, 2);
        EXPECT_EQ(c.At(d.X, d.Y), Red) << d.Direction;
    }
    for (float depth : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        TCanvas c;
        DrawExtrusion(*c.Graphics, dot, Red, 0, true, depth);
        EXPECT_TRUE(c.Blank()) << depth;
    }
    // Below one unit the alpha step stays within a byte: one opaque copy.
    TCanvas c;
    DrawExtrusion(*c.Graphics, Square(50, 50, 4), Red, 0, true, 0.4f);
    EXPECT_EQ(c.AlphaAt(52, 52), 255u);
}

TEST(PathEffects, GlowStrokesWithTheLowByteOf597)
{
    {
        TCanvas c;
        DrawPathGlow(*c.Graphics, HorizontalLine(50.5f), Red, 0.5f);
        EXPECT_EQ(c.AlphaAt(50, 50), 85u); // one stroke of width 1, 597 & 255
        EXPECT_EQ(c.AlphaAt(50, 52), 0u);
    }
    {
        TCanvas c;
        DrawPathGlow(*c.Graphics, HorizontalLine(50.5f), Red, 0);
        EXPECT_TRUE(c.Blank());
    }
    {
        // Width 3: alpha 199, strokes of width 1, 2 and 3; the middle row gets all three.
        TCanvas c;
        DrawPathGlow(*c.Graphics, HorizontalLine(50.5f), Red, 3);
        const double a = 199 / 255.0;
        EXPECT_NEAR(c.AlphaAt(50, 50), 255 * (1 - std::pow(1 - a, 3)), 2);
        // Row 51 lies wholly in the widest stroke and half in the one of width 2.
        EXPECT_NEAR(c.AlphaAt(50, 51), 255 * (1 - (1 - a) * (1 - a / 2)), 2);
        EXPECT_EQ(c.AlphaAt(50, 52), 0u);
    }
}

TEST(PathEffects, GlowRingsAndCore)
{
    {
        // Width 10, no core: ten rings of widths 0, 2, ..., 18 with alpha 255 / 10 = 25.
        TCanvas c;
        DrawGlowRings(*c.Graphics, HorizontalLine(50.5f), Red, true, 0, 10);
        const double a = 25 / 255.0;
        // Row 58 lies in the ring of width 18 and half in that of width 16; row 59 half in the
        // widest ring only.
        EXPECT_NEAR(c.AlphaAt(50, 58), 255 * (1 - (1 - a) * (1 - a / 2)), 1);
        EXPECT_NEAR(c.AlphaAt(50, 59), 255 * a / 2, 1);
        EXPECT_EQ(c.AlphaAt(50, 60), 0u);
        EXPECT_NEAR(c.AlphaAt(50, 50), 255 * (1 - std::pow(1 - 25 / 255.0, 10)), 3);
        for (int y = 51; y < 60; ++y)
            EXPECT_LE(c.AlphaAt(50, y), c.AlphaAt(50, y - 1));
    }
    {
        // Core fraction 0.2: a solid core of width 4 and 8 rings of alpha 31 from width 4 on.
        TCanvas c;
        DrawGlowRings(*c.Graphics, HorizontalLine(50.5f), Red, false, 0.2f, 10);
        EXPECT_EQ(c.At(50, 51), Red);
        const double a = 31 / 255.0;
        EXPECT_NEAR(c.AlphaAt(50, 58), 255 * (1 - (1 - a) * (1 - a / 2)), 1);
    }
    TCanvas c;
    DrawGlowRings(*c.Graphics, HorizontalLine(50.5f), Red, true, 0, 0);
    DrawGlowLine(*c.Graphics, HorizontalLine(50.5f), Red, true, 0, 0, Red);
    EXPECT_TRUE(c.Blank());
}

TEST(PathEffects, GlowLineDrawsTheLineOverItsGlow)
{
    TCanvas c;
    DrawGlowLine(*c.Graphics, HorizontalLine(50.5f), Red, false, 3, 1, 0xFF0000FF);
    EXPECT_EQ(c.At(50, 50), Red);
    // Glow strokes of widths 1, 3, 5 in blue with alpha 85.
    EXPECT_EQ(c.At(50, 52) & 0x00FFFFFF, 0x0000FFu);
    EXPECT_NEAR(c.AlphaAt(50, 52), 85, 1);
    EXPECT_EQ(c.AlphaAt(50, 54), 0u);
}

TEST(PathEffects, OffsetShadowSteps)
{
    const TGPGraphicsPath dot = Square(50, 50, 1);
    {
        TCanvas c;
        DrawOffsetShadow(*c.Graphics, dot, true, Red, 3, 3);
        EXPECT_EQ(c.AlphaAt(53, 53), 32u);
        EXPECT_EQ(c.AlphaAt(52, 52), 64u);
        EXPECT_EQ(c.AlphaAt(51, 51), 96u);
        EXPECT_EQ(c.AlphaAt(50, 50), 0u);
    }
    {
        TCanvas c;
        DrawOffsetShadow(*c.Graphics, dot, false, Red, -3, 2);
        EXPECT_EQ(c.At(47, 52), 0x60FF0000u);
        EXPECT_EQ(c.AlphaAt(49, 51), 0u);
    }
    {
        // Too close to the path for a soft shadow: nothing, and no division by zero.
        TCanvas c;
        DrawOffsetShadow(*c.Graphics, dot, true, Red, 0.3f, 5);
        EXPECT_TRUE(c.Blank());
    }
}

TEST(PathEffects, OuterFiguresDropCounters)
{
    TGPGraphicsPath path;
    path.AddEllipse(10, 10, 40, 40);
    path.AddEllipse(20, 20, 20, 20); // the counter
    path.SetMarker();
    path.AddRectangle(TGPRectF{60, 10, 10, 10});
    path.AddRectangle(TGPRectF{75, 10, 10, 10}); // beside, not inside
    path.SetMarker();
    TCanvas c;
    TGPGraphicsPath outer;
    OuterFiguresOnly(*c.Graphics, path, outer);
    TGPGraphicsPathIterator groups(&outer);
    TGPGraphicsPath group;
    ASSERT_GT(groups.NextMarker(&group), 0);
    EXPECT_EQ(TGPGraphicsPathIterator(&group).GetSubpathCount(), 1);
    ASSERT_GT(groups.NextMarker(&group), 0);
    EXPECT_EQ(TGPGraphicsPathIterator(&group).GetSubpathCount(), 2);
    EXPECT_EQ(groups.NextMarker(&group), 0);

    // The oversized silhouette of the outer figures fills the counter too.
    DrawOversized(*c.Graphics, path, Red, true, true, 4);
    EXPECT_EQ(c.At(30, 30), Red);
    EXPECT_EQ(c.At(9, 30), Red); // grown by half the width
    EXPECT_EQ(c.AlphaAt(6, 30), 0u);
    TCanvas d;
    DrawOversized(*d.Graphics, path, Red, false, false, 0);
    EXPECT_EQ(d.AlphaAt(30, 30), 0u); // alternate filling leaves the counter open
    EXPECT_EQ(d.At(15, 30), Red);
}

TEST(PathEffects, DoubleOutlineBandsInsideTheClip)
{
    TCanvas c;
    const TGPGraphicsPath box = Square(20, 20, 60);
    c.Graphics->SetClip(&box);
    DrawDoubleOutline(*c.Graphics, box, Red, false, 4, 3, 0xFF0000FF);
    EXPECT_EQ(c.At(21, 50), Red);
    EXPECT_EQ(c.At(25, 50), 0xFF0000FFu);
    EXPECT_EQ(c.AlphaAt(30, 50), 0u);
    EXPECT_EQ(c.AlphaAt(18, 50), 0u);
}

TEST(PathEffects, DropShadowNeverCoversThePath)
{
    const TGPGraphicsPath box = Square(30, 30, 20);
    {
        TCanvas c;
        DrawDropShadow(*c.Graphics, box, Red, false, 0, 5, 0);
        EXPECT_EQ(c.At(52, 52), Red);
        EXPECT_EQ(c.At(45, 53), Red);
        EXPECT_EQ(c.AlphaAt(40, 40), 0u);
        EXPECT_EQ(c.AlphaAt(33, 33), 0u);
    }
    {
        TCanvas c;
        DrawDropShadow(*c.Graphics, box, Red, true, 2, 5, 0);
        EXPECT_GT(c.AlphaAt(27, 27), 100u); // blurred shadow up and left
        EXPECT_EQ(c.AlphaAt(40, 40), 0u);
        const unsigned edge = c.AlphaAt(23, 35);
        EXPECT_GT(edge, 0u);
        EXPECT_LT(edge, 255u);
    }
    {
        // A turned field: the shadow and the kept-out area turn with it.
        TCanvas c;
        const TGPGraphicsPath centred = Square(-10, -10, 20);
        c.Graphics->TranslateTransform(50, 50);
        DrawDropShadow(*c.Graphics, centred, Red, false, 0, 5, 45);
        // The square turned into a diamond about (50, 50); its shadow about (55, 55).
        EXPECT_EQ(c.AlphaAt(52, 52), 0u);
        EXPECT_EQ(c.At(55, 63), Red);
        EXPECT_EQ(c.AlphaAt(55, 70), 0u);
    }
}

TEST(PathEffects, LineAreaForms)
{
    const TGPRectF field{10, 10, 80, 80};
    const TGPRectF line{30, 40, 40, 20};
    for (int form = 0; form <= 5; ++form) {
        TCanvas c;
        DrawLineArea(*c.Graphics, field, line, Red, 2, 2, 0, form, 0.5f);
        EXPECT_EQ(c.At(50, 50), Red) << form;
        EXPECT_EQ(c.AlphaAt(50, 30), 0u) << form;
        EXPECT_EQ(c.AlphaAt(50, 70), 0u) << form;
        EXPECT_EQ(c.At(50, 39), Red) << form; // grown by the vertical overhang
    }
    {
        // Rectangle: grown by the overhang and no more.
        TCanvas c;
        DrawLineArea(*c.Graphics, field, line, Red, 2, 2, 0, 0, 0.5f);
        EXPECT_EQ(c.At(28, 38), Red);
        EXPECT_EQ(c.AlphaAt(27, 50), 0u);
    }
    {
        // Hexagon: points l = 0.5 x 24 / 2 = 6 beyond the grown rectangle's sides at mid height.
        TCanvas c;
        DrawLineArea(*c.Graphics, field, line, Red, 2, 2, 0, 3, 0.5f);
        EXPECT_EQ(c.At(23, 50), Red);
        EXPECT_EQ(c.AlphaAt(23, 39), 0u);
    }
    {
        // Faded: 0.9 of the alpha inside the focus, which is 6 units narrower and lower than
        // the area, fading to nothing at the rim.
        TCanvas c;
        DrawLineArea(*c.Graphics, field, line, Red, 0, 0, 6, 0, 0);
        EXPECT_NEAR(c.AlphaAt(50, 50), 230, 3);
        EXPECT_NEAR(c.AlphaAt(34, 50), 230, 3);
        EXPECT_LT(c.AlphaAt(30, 50), 60u);
        EXPECT_LT(c.AlphaAt(50, 40), 60u);
    }
    {
        // A bulged area fading out: its focus, narrower across than along, is one colour.
        TCanvas c;
        DrawLineArea(*c.Graphics, field, line, Red, 0, 0, 6, 5, 0.5f);
        for (int x = 36; x <= 64; ++x)
            for (int y = 48; y <= 52; ++y)
                EXPECT_NEAR(c.AlphaAt(x, y), 230, 3) << x << "," << y;
    }
    TCanvas flat;
    DrawLineArea(*flat.Graphics, field, TGPRectF{30, 40, 40, 0}, Red, 0, 0, 5, 0, 0);
    EXPECT_TRUE(flat.Blank());
}

// The area behind a line of a field of metres, seen where the line is: the picture of what shows
// at the resolution of a small field (it was made for the whole field, at a twenty-fifth of
// that), and nothing at all where the line lies outside what shows.
TEST(PathEffects, LineAreaOfAHugeFieldPaintsWhatShows)
{
    const TGPRectF line{40030, 40040, 40, 20};
    const TGPRectF small{40010, 40010, 80, 80}, huge{0, 0, 100000, 100000};
    const struct {
        const char* Name;
        float Fade;
        int Form;
    } cases[] = {{"plain", 0, 0}, {"hexagon", 0, 3}, {"faded and bulged", 6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCanvas expected, actual;
        for (TCanvas* canvas : {&expected, &actual}) {
            canvas->Graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
            canvas->Graphics->TranslateTransform(-40000, -40000);
        }
        DrawLineArea(*expected.Graphics, small, line, Red, 2, 2, c.Fade, c.Form, 0.5f);
        DrawLineArea(*actual.Graphics, huge, line, Red, 2, 2, c.Fade, c.Form, 0.5f);
        ASSERT_FALSE(expected.Blank());
        const auto diff = TestSupport::CompareImages(actual.Bitmap.Image(), expected.Bitmap.Image(), 2);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
    }
    TCanvas away;
    away.Graphics->TranslateTransform(-80000, -80000);
    DrawLineArea(*away.Graphics, huge, line, Red, 2, 2, 0, 0, 0.5f);
    EXPECT_TRUE(away.Blank());
}

TEST(PathEffects, HaloStringGlowsAroundFilledText)
{
    TCanvas c;
    const TGPFontFamily family(QStringLiteral("Arial"));
    auto format = TGPStringFormat::GenericTypographic();
    format->SetAlignment(TStringAlignment::Center);
    format->SetLineAlignment(TStringAlignment::Center);
    DrawHaloString(*c.Graphics, QStringLiteral("I"), family, 60, FontStyle::Bold, format.get(),
                   TGPRectF{0, 0, 100, 100}, 6, 0xFFFFFFFF, 0xFF000000);
    // The stem of the bold I about the middle, then the white glow beyond its edge.
    EXPECT_EQ(c.At(50, 50), 0xFF000000u);
    int x = 50;
    while (x < 70 && (c.At(x, 50) & 0x00FFFFFF) == 0)
        ++x;
    ASSERT_LT(x, 60);
    const unsigned halo = c.At(x + 1, 50);
    EXPECT_EQ(halo & 0x00FFFFFF, 0x00FFFFFFu);
    EXPECT_GT(halo >> 24, 0u);
    EXPECT_EQ(c.AlphaAt(x + 6, 50), 0u); // the halo reaches 3 units beyond the outline
    // An unknown family draws nothing.
    TCanvas d;
    DrawHaloString(*d.Graphics, QStringLiteral("I"), TGPFontFamily(QStringLiteral("No Such Family 7")), 60, 0, nullptr,
                   TGPRectF{0, 0, 100, 100}, 6, 0xFFFFFFFF, 0xFF000000);
    EXPECT_TRUE(d.Blank());
}

TEST(PathEffects, ShowcaseMatchesReference)
{
    // Each effect in a cell of 120 x 120 on white: a text path of "Ag" in bold Arial for the
    // text effects, a rounded box for the others.
    TGPBitmap bitmap(600, 480, TPixelFormat::Format32bppARGB);
    auto g = TMyGraphics::CreateBitmap(&bitmap);
    g->Clear(0xFFFFFFFF);
    g->SetSmoothingMode(TSmoothingMode::AntiAlias);
    const TGPFontFamily family(QStringLiteral("Arial"));
    auto format = TGPStringFormat::GenericTypographic();
    format->SetAlignment(TStringAlignment::Center);
    format->SetLineAlignment(TStringAlignment::Center);
    auto text = [&](int col, int row) {
        TGPGraphicsPath path;
        path.AddString(QStringLiteral("Ag"), &family, FontStyle::Bold, 60,
                       TGPRectF{float(col * 120), float(row * 120), 120, 120}, format.get());
        return path;
    };
    auto box = [&](int col, int row) {
        TGPGraphicsPath path;
        path.AddRoundRect(TGPRectF{float(col * 120 + 30), float(row * 120 + 30), 60, 60}, 10, 10);
        return path;
    };
    TGPSolidBrush ink(0xFF202060);
    auto fill = [&](const TGPGraphicsPath& p) { g->FillPath(&ink, &p); };

    TGPGraphicsPath p = text(0, 0);
    DrawExtrusion(*g, p, 0xFFC08040, 0, true, 8);
    fill(p);
    p = text(1, 0);
    DrawPathGlow(*g, p, 0xFFFFB000, 8);
    fill(p);
    p = text(2, 0);
    DrawGlowRings(*g, p, 0xC000A0FF, false, 0.3f, 10);
    fill(p);
    p = text(3, 0);
    DrawOffsetShadow(*g, p, true, 0xFF000000, 5, 5);
    fill(p);
    p = text(4, 0);
    DrawOversized(*g, p, 0xFFFFD0D0, true, true, 8);
    fill(p);

    p = text(0, 1);
    {
        TSavedState saved(*g);
        g->SetClip(&p);
        DrawDoubleOutline(*g, p, 0xFFE00000, true, 2, 1.5f, 0xFFFFE000);
    }
    p = box(1, 1);
    DrawDropShadow(*g, p, 0xA0000000, true, 0, 8, 0);
    fill(p);
    p = box(2, 1);
    DrawDropShadow(*g, p, 0xA0000000, false, 2, 8, 0);
    fill(p);
    p = text(3, 1);
    DrawGlowLine(*g, p, 0xFF000000, true, 4, 1, 0xFF40C040);
    p = box(4, 1);
    DrawExtrusion(*g, p, 0xFF808080, 3, false, 12);
    fill(p);

    for (int form = 0; form <= 5; ++form) {
        const float x = float((form % 3) * 200), y = float(240 + (form / 3) * 60);
        DrawLineArea(*g, TGPRectF{x, y, 200, 60}, TGPRectF{x + 50, y + 18, 100, 24}, 0xFF4080FF, 6, 4,
                     form == 5 ? 8.0f : 0.0f, form, 0.5f);
    }
    DrawHaloString(*g, QStringLiteral("Halo"), family, 40, FontStyle::Bold, format.get(), TGPRectF{0, 360, 300, 120}, 6,
                   0xFFFFC000, 0xFF000000);
    TGPGraphicsPath petals;
    for (int i = 0; i < 6; ++i)
        AddPetalPath(TGPRectF{450, 395, 60, 30}, TGPPointF{450, 410}, petals, -M_PI / 3 * i);
    TGPSolidBrush petalBrush(0xFFE06090);
    g->FillPath(&petalBrush, &petals);
    g.reset();
    EXPECT_TRUE(TestSupport::MatchesReference(bitmap.Image(), "drawing/path_effects"));
}
