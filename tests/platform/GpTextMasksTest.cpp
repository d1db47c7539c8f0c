// Glyphs drawn through cached coverage masks on raster devices: the pixels stay those of the
// outline fill within a stated tolerance at many sizes, turns and colours, through strings and
// through paths of glyph text; a mask is made once and drawn again in any colour; the clip
// holds; drawings the masks cannot serve (single-bit text, copying composition, other brushes,
// painters with a viewport) are exactly the outline fill; the cache stays within its bound.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpTextMasks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The tolerance of a mask drawing against the outline fill. An origin rounded to a sixteenth of
// a pixel moves the glyph by at most a 32nd of a pixel along each axis: an edge pixel's coverage
// changes by at most 8 levels of the contrast per axis, 16 where both shifts add up, plus the
// rounding of coverage and blending. Interiors are untouched, and the ink as a whole stays.
// (Measured over the cases below: worst 17, share above 8 levels at most 5.4 %, mean 3.9
// levels, ink 0.9 %.)
constexpr int MaskMaxChannelDifference = 20;  // of any channel of any pixel
constexpr double MaskMaxDifferingShare = 0.1; // of the inked pixels, off by more than 8 levels
constexpr double MaskMaxMeanDifference = 5;   // levels, over the inked pixels
constexpr double MaskMaxInkDifference = 0.02; // of the total ink

struct TMaskDiff {
    int Worst = 0;
    int Differing = 0;        // pixels with a channel off by more than 32
    double DifferenceSum = 0; // the worst channel's difference summed over every pixel
    int Inked = 0;            // pixels off the background in either drawing
    double Ink = 0;           // relative difference of the summed darkness
};

TMaskDiff CompareDrawings(const QImage& a, const QImage& b, QRgb background)
{
    TMaskDiff d;
    double inkA = 0, inkB = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.Worst = std::max(d.Worst, worst);
            d.Differing += worst > 8;
            d.DifferenceSum += worst;
            d.Inked += p != background || q != background;
            inkA += std::abs(qGray(p) - qGray(background));
            inkB += std::abs(qGray(q) - qGray(background));
        }
    d.Ink = inkA > 0 ? std::abs(inkA - inkB) / inkA : 1;
    return d;
}

void ExpectWithinTolerance(const TMaskDiff& d, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_GT(d.Inked, 20) << "nothing was drawn";
    EXPECT_LE(d.Worst, MaskMaxChannelDifference);
    EXPECT_LE(double(d.Differing) / d.Inked, MaskMaxDifferingShare);
    EXPECT_LE(d.DifferenceSum / d.Inked, MaskMaxMeanDifference);
    EXPECT_LE(d.Ink, MaskMaxInkDifference);
}

constexpr QRgb Paper = 0xFFFFFFFF;

// The picture of draw on a bitmap, with the masks on or off.
QImage DrawBitmap(bool masks, const std::function<void(TGPGraphics&)>& draw, QRgb background = Paper, int w = 240,
                  int h = 160)
{
    GpInternal::SetGlyphMasksEnabled(masks);
    TGPBitmap bitmap(w, h);
    {
        TGPGraphics g(&bitmap);
        g.Clear(background);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        draw(g);
    }
    GpInternal::SetGlyphMasksEnabled(true);
    return bitmap.Image().convertToFormat(QImage::Format_ARGB32);
}

size_t MaskUses()
{
    const GpInternal::TGlyphMaskStats s = GpInternal::GlyphMaskStats();
    return s.Hits + s.Misses;
}

void DrawTurnedString(TGPGraphics& g, const QString& text, float size, float angle, ARGB colour, int style = 0)
{
    const TGPFont font(QStringLiteral("Liberation Sans"), size, style, TUnit::Pixel);
    const TGPSolidBrush brush(colour);
    g.TranslateTransform(120, 80);
    g.RotateTransform(angle);
    g.DrawString(text, &font, TGPPointF{-100, -size * 0.6f}, nullptr, &brush);
}

void FillTextPath(TGPGraphics& g, const QString& text, float size, float angle, ARGB colour)
{
    const TGPFontFamily family(QStringLiteral("Liberation Serif"));
    TGPGraphicsPath path(TFillMode::Winding);
    path.AddString(text, &family, FontStyle::Italic, size, TGPPointF{-100, -size * 0.6f}, nullptr);
    TGPMatrix m;
    m.Translate(120, 80);
    m.Rotate(angle);
    path.Transform(&m);
    ASSERT_TRUE(path.FillsLikeGlyphs());
    const TGPSolidBrush brush(colour);
    g.FillPath(&brush, &path);
}

struct TMaskCase {
    float Size;
    float Angle;
    ARGB Colour;
    QRgb Background;
    int Style = FontStyle::Regular;
};

const TMaskCase MaskCases[] = {
    {7, 0, 0xFF000000, Paper},
    {9.5f, 0, 0xFF000000, Paper},
    {13, 0, 0xFF1E50C8, Paper},
    {17.3f, 0, 0xFFC0A000, Paper},
    {24, 30, 0xFF000000, Paper},
    {31, 90, 0xFF208020, Paper},
    {48, 197, 0xFF000000, Paper},
    {13, -12.5f, 0x80C81E1E, Paper},
    {20, 0, 0xFFFFFFFF, 0xFF202040},
    {60, 45, 0xC0103070, 0xFFE0E0E0},
    {15, 3, 0xFF000000, Paper, FontStyle::Underline | FontStyle::Strikeout},
};

} // namespace

// Strings and paths of glyph text: the masks give the outline fill's pixels within the
// tolerance, and the masks were used.
TEST(GpTextMasks, PixelsMatchTheOutlineFill)
{
    const QString text = QStringLiteral("Qualität 0,5 kg – Wg");
    for (const TMaskCase& c : MaskCases) {
        const std::string what = "size " + std::to_string(c.Size) + " angle " + std::to_string(c.Angle) + " colour "
            + std::to_string(c.Colour);
        for (int route = 0; route < 2; ++route) {
            auto draw = [&](TGPGraphics& g) {
                if (route == 0)
                    DrawTurnedString(g, text, c.Size, c.Angle, c.Colour, c.Style);
                else
                    FillTextPath(g, text, c.Size, c.Angle, c.Colour);
            };
            const QImage outlines = DrawBitmap(false, draw, c.Background);
            const size_t before = MaskUses();
            const QImage masks = DrawBitmap(true, draw, c.Background);
            // Glyphs off the bitmap make no mask; underlined or struck-out strings are filled
            // as one area with their bars.
            const bool bars = route == 0 && (c.Style & (FontStyle::Underline | FontStyle::Strikeout));
            if (bars)
                EXPECT_EQ(MaskUses(), before) << what;
            else
                EXPECT_GE(MaskUses() - before, size_t(8)) << what << " route " << route;
            ExpectWithinTolerance(CompareDrawings(outlines, masks, c.Background), what + (route ? " path" : " string"));
        }
    }
}

// The second drawing of a text takes its masks from the cache; another colour draws through the
// same masks, a full-coverage pixel taking exactly the new colour.
TEST(GpTextMasks, MasksAreMadeOnceAndTakeAnyColour)
{
    GpInternal::DropGlyphMasks();
    const QString text = QStringLiteral("Messer");
    auto black = [&](TGPGraphics& g) { DrawTurnedString(g, text, 30, 0, 0xFF000000); };
    const QImage first = DrawBitmap(true, black);
    const GpInternal::TGlyphMaskStats afterFirst = GpInternal::GlyphMaskStats();
    EXPECT_GE(afterFirst.Misses, 4u); // M, e, s, r at least
    const QImage second = DrawBitmap(true, black);
    const GpInternal::TGlyphMaskStats afterSecond = GpInternal::GlyphMaskStats();
    EXPECT_EQ(afterSecond.Misses, afterFirst.Misses);
    EXPECT_EQ(afterSecond.Hits - afterFirst.Hits, size_t(text.size()));
    EXPECT_EQ(first, second);

    const QImage red = DrawBitmap(true, [&](TGPGraphics& g) { DrawTurnedString(g, text, 30, 0, 0xFFE01010); });
    EXPECT_EQ(GpInternal::GlyphMaskStats().Misses, afterFirst.Misses);
    int solid = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) == 0xFF000000) {
                ++solid;
                EXPECT_EQ(red.pixel(x, y), 0xFFE01010u) << x << "," << y;
            } else if (first.pixel(x, y) == Paper) {
                EXPECT_EQ(red.pixel(x, y), Paper) << x << "," << y;
            }
        }
    EXPECT_GT(solid, 50);
}

// Glyphs cut by the clip leave every pixel outside it untouched, and inside it give the outline
// fill's pixels.
TEST(GpTextMasks, TheClipHolds)
{
    auto draw = [](TGPGraphics& g) {
        g.SetClip(TGPRectF{40.5f, 30, 90.25f, 38});
        DrawTurnedString(g, QStringLiteral("Höhe 12"), 40, 0, 0xFF000000);
    };
    const QImage outlines = DrawBitmap(false, draw);
    const QImage masks = DrawBitmap(true, draw);
    ExpectWithinTolerance(CompareDrawings(outlines, masks, Paper), "clipped");
    for (int y = 0; y < masks.height(); ++y)
        for (int x = 0; x < masks.width(); ++x)
            if (x < 40 || x > 131 || y < 30 || y >= 68)
                ASSERT_EQ(masks.pixel(x, y), Paper) << x << "," << y;
}

// Drawings the masks cannot serve are the outline fill, pixel for pixel, and touch no mask.
TEST(GpTextMasks, OtherDrawingsAreTheOutlineFill)
{
    const QString text = QStringLiteral("Probe 42");
    const std::pair<const char*, std::function<void(TGPGraphics&)>> cases[] = {
        {"single bit per pixel",
         [&](TGPGraphics& g) {
             g.SetTextRenderingHint(TTextRenderingHint::SingleBitPerPixel);
             DrawTurnedString(g, text, 24, 10, 0xFF000000);
         }},
        {"copying composition",
         [&](TGPGraphics& g) {
             g.SetCompositingMode(TCompositingMode::SourceCopy);
             DrawTurnedString(g, text, 24, 0, 0x80000000);
         }},
        {"hatch brush",
         [&](TGPGraphics& g) {
             const TGPFont font(QStringLiteral("Liberation Sans"), 40, FontStyle::Bold, TUnit::Pixel);
             const TGPHatchBrush brush(THatchStyle::DiagonalCross, 0xFF000000, 0xFFFFFF00);
             g.DrawString(text, &font, TGPPointF{5, 40}, nullptr, &brush);
         }},
        {"path without anti-aliasing",
         [&](TGPGraphics& g) {
             g.SetSmoothingMode(TSmoothingMode::None);
             FillTextPath(g, text, 24, 0, 0xFF000000);
         }},
        {"flattened path",
         [&](TGPGraphics& g) {
             const TGPFontFamily family(QStringLiteral("Liberation Sans"));
             TGPGraphicsPath path;
             path.AddString(text, &family, FontStyle::Regular, 30, TGPPointF{5, 40}, nullptr);
             path.Flatten(nullptr, 0.25f);
             const TGPSolidBrush brush(0xFF000000);
             g.FillPath(&brush, &path);
         }},
    };
    for (const auto& [name, draw] : cases) {
        const QImage outlines = DrawBitmap(false, draw);
        const size_t before = MaskUses();
        const QImage masks = DrawBitmap(true, draw);
        EXPECT_EQ(MaskUses(), before) << name;
        EXPECT_EQ(outlines, masks) << name;
        EXPECT_NE(outlines.pixel(0, 0), 0u) << name;
    }
}

// A painter with a viewport of its own (its coordinates are not its device's pixels) is
// filled by the outlines; one with a scaling world transform, as the layout window's, is served
// by the masks within the tolerance.
TEST(GpTextMasks, PainterTransforms)
{
    const QString text = QStringLiteral("Zoom 1:3");
    auto paint = [&](bool masks, bool viewport) {
        GpInternal::SetGlyphMasksEnabled(masks);
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Paper);
        QPainter painter(&image);
        if (viewport) {
            painter.setWindow(0, 0, 200, 100);
            painter.setViewport(0, 0, 300, 200);
        } else {
            painter.scale(1.37, 1.37);
        }
        {
            TGPGraphics g(&painter);
            g.SetPageUnit(TUnit::Pixel);
            DrawTurnedString(g, text, 18, 7, 0xFF000000);
        }
        painter.end();
        GpInternal::SetGlyphMasksEnabled(true);
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage scaledOutlines = paint(false, false);
    size_t before = MaskUses();
    const QImage scaledMasks = paint(true, false);
    EXPECT_GT(MaskUses(), before);
    ExpectWithinTolerance(CompareDrawings(scaledOutlines, scaledMasks, Paper), "scaled painter");

    const QImage viewOutlines = paint(false, true);
    before = MaskUses();
    const QImage viewMasks = paint(true, true);
    EXPECT_EQ(MaskUses(), before);
    EXPECT_EQ(viewOutlines, viewMasks);
}

// Glyphs too large to keep are filled by their outlines; a cache filled with many sizes stays
// within its bound, dropping the oldest masks, and still draws right.
TEST(GpTextMasks, LargeGlyphsAndTheBound)
{
    GpInternal::DropGlyphMasks();
    auto large = [](TGPGraphics& g) {
        const TGPFont font(QStringLiteral("Liberation Sans"), 380, FontStyle::Bold, TUnit::Pixel);
        const TGPSolidBrush brush(0xFF000000);
        g.DrawString(QStringLiteral("W"), &font, TGPPointF{0, -40}, nullptr, &brush);
    };
    const QImage outlines = DrawBitmap(false, large, Paper, 400, 400);
    const QImage masks = DrawBitmap(true, large, Paper, 400, 400);
    EXPECT_EQ(GpInternal::GlyphMaskStats().Entries, 0u);
    EXPECT_EQ(outlines, masks);

    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TGPBitmap bitmap(600, 300);
    TGPGraphics g(&bitmap);
    g.SetPageUnit(TUnit::Pixel);
    g.SetSmoothingMode(TSmoothingMode::AntiAlias);
    const TGPSolidBrush brush(0xFF000000);
    const size_t missesBefore = GpInternal::GlyphMaskStats().Misses;
    for (int i = 0; i < 160; ++i) {
        const TGPFont font(QStringLiteral("Liberation Sans"), 20 + i * 0.5f, FontStyle::Regular, TUnit::Pixel);
        g.DrawString(alphabet, &font, TGPPointF{0, 0}, nullptr, &brush);
    }
    const GpInternal::TGlyphMaskStats s = GpInternal::GlyphMaskStats();
    EXPECT_LE(s.Bytes, GpInternal::GlyphMaskBytes);
    EXPECT_LT(s.Entries, s.Misses - missesBefore); // older masks were dropped
    EXPECT_GT(s.Entries, 100u);

    // After the evictions the first size is made again and matches the outline fill.
    auto small = [&](TGPGraphics& gr) { DrawTurnedString(gr, alphabet.left(12), 20, 0, 0xFF000000); };
    ExpectWithinTolerance(CompareDrawings(DrawBitmap(false, small), DrawBitmap(true, small), Paper), "after evictions");
}
