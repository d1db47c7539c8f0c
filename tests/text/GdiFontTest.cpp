// Logical fonts on the installed faces: resolution, metrics, kerning from the font's tables
// and glyph outlines, and the glyph cache on top of them.
#include "FakeFont.h"
#include "drawing/GPFontInfo.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiFontInternal.h"
#include "platform/gdiplus/Gdiplus.h"
#include "text/GPEnvelopeText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TLogFont Arial(std::int32_t height = -35, bool bold = false)
{
    TLogFont lf;
    lf.Height = height;
    lf.Weight = bold ? LogFontValues::WeightBold : LogFontValues::WeightNormal;
    lf.FaceName = QStringLiteral("Arial");
    return lf;
}

const char* LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

std::int32_t PairAmount(const std::vector<GdiFontInternal::TFontUnitPair>& pairs, char16_t a, char16_t b)
{
    for (const auto& p : pairs)
        if (p.First == a && p.Second == b)
            return p.Amount;
    return 0;
}

} // namespace

TEST(GdiFont, ArialIsDrawnWithLiberationSansAndUnknownNamesFallBack)
{
    auto font = TGdiFont::CreateFontIndirect(Arial());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->FaceName(), "Liberation Sans");
    TLogFont unknown = Arial();
    unknown.FaceName = QStringLiteral("No Such Face 123");
    auto fallback = TGdiFont::CreateFontIndirect(unknown);
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->FaceName().isEmpty());
}

TEST(GdiFont, TextMetricsInWholeUnitsOfTheEm)
{
    // Liberation Sans: Windows ascent 1854, descent 434, line gap 67 of 2048 units.
    auto font = TGdiFont::CreateFontIndirect(Arial(-35));
    ASSERT_TRUE(font);
    TTextMetric tm;
    ASSERT_TRUE(font->GetTextMetrics(tm));
    EXPECT_EQ(tm.Ascent, 32);
    EXPECT_EQ(tm.Descent, 7);
    EXPECT_EQ(tm.Height, 39);
    EXPECT_EQ(tm.InternalLeading, 4);
    EXPECT_EQ(tm.ExternalLeading, 1);
    EXPECT_EQ(tm.PitchAndFamily >> 4, 2); // sans-serif
    EXPECT_TRUE(tm.PitchAndFamily & 1);   // variable pitch

    // A positive height is the cell height.
    auto cell = TGdiFont::CreateFontIndirect(Arial(39));
    ASSERT_TRUE(cell);
    cell->GetTextMetrics(tm);
    EXPECT_EQ(tm.Ascent + tm.Descent, 39);
}

TEST(GdiFont, KerningChangesTheAdvanceOfAV)
{
    TGPGraphicsText text;
    text.SetFont(Arial(-353)); // 100 points
    ASSERT_TRUE(text.HasFont());
    EXPECT_GT(text.Kernings().Count(), 100);
    const float plain = text.CharWidth(0, u'V');
    const float kerned = text.CharWidth(u'A', u'V');
    EXPECT_LT(kerned, plain - 10); // -152 of 2048 units: about -26 at this size
    EXPECT_FLOAT_EQ(text.CharWidth(u'V', u'X'), text.CharWidth(0, u'X'));

    TGPGraphicsPath path;
    TGPPointF alone{0, 0}, beforeV{0, 0};
    text.AddGlyph(u'A', 0, path, alone);
    text.AddGlyph(u'A', u'V', path, beforeV);
    EXPECT_FLOAT_EQ(beforeV.X - alone.X, kerned - plain);
}

TEST(GdiFont, KernTableAndPositioningTableAgree)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, LiberationSans, 0, &face), 0);
    const auto& chars = GdiFontInternal::SingleByteCharacters();
    EXPECT_EQ(chars.size(), 218u); // 95 ASCII, 27 of 0x80-0x9F, 96 of 0xA0-0xFF
    const auto kern = GdiFontInternal::KernTablePairs(face, chars);
    const auto gpos = GdiFontInternal::PositioningPairs(face, chars);
    ASSERT_FALSE(kern.empty());
    ASSERT_FALSE(gpos.empty());
    const std::int32_t av = PairAmount(kern, u'A', u'V');
    EXPECT_LT(av, 0);
    EXPECT_EQ(PairAmount(gpos, u'A', u'V'), av);
    EXPECT_EQ(PairAmount(gpos, u'T', u'o'), PairAmount(kern, u'T', u'o'));
    EXPECT_NE(PairAmount(kern, u'T', u'o'), 0);
    EXPECT_EQ(PairAmount(gpos, u'V', u'X'), 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(GdiFont, GlyphOutlinesFlipAndEndWithAMarker)
{
    TGPGraphicsText text;
    text.SetFont(Arial(-100));
    TGPGraphicsPath path;
    TGPPointF pen{0, 0};
    text.AddGlyph(u'o', 0, path, pen);
    TGPGraphicsPathIterator it(&path);
    EXPECT_EQ(it.GetSubpathCount(), 2); // outer contour and counter
    TGPRectF b;
    path.GetBounds(b);
    EXPECT_LT(b.Y, -40); // y down: above the baseline is negative
    EXPECT_NEAR(b.Y + b.Height, 0, 2);
    EXPECT_TRUE(path.Types().back() & PathPointType::Marker);
    EXPECT_GT(pen.X, 45);
    EXPECT_EQ(pen.X, std::round(pen.X)); // whole units

    TGPGraphicsText up;
    up.SetFont(Arial(-100), false);
    TGPGraphicsPath upPath;
    TGPPointF upPen{0, 0};
    up.AddGlyph(u'o', 0, upPath, upPen);
    TGPRectF ub;
    upPath.GetBounds(ub);
    EXPECT_NEAR(ub.Y, -(b.Y + b.Height), 1e-3);

    TGPGraphicsPath space;
    TGPPointF spacePen{0, 0};
    text.AddGlyph(u' ', 0, space, spacePen);
    EXPECT_EQ(space.GetPointCount(), 0);
    EXPECT_GT(spacePen.X, 20);
}

TEST(GdiFont, OneMarkerGroupPerCharacterThroughTheBlockLayout)
{
    TGPBlockText block;
    block.SetFont(Arial(-35));
    TGPGraphicsPath path;
    const QString text = QStringLiteral("Über den Wolken muss die Freiheit wohl grenzenlos sein.");
    block.LayoutTextSimple(path, text, 0, 0, TGPRectF{-200, -100, 400, 200});
    const int visible = int(text.size() - text.count(QChar(u' ')));
    EXPECT_EQ(int(FakeFont::GroupBounds(path).size()), visible);
    TGPRectF b;
    path.GetBounds(b);
    EXPECT_GE(b.X, -200.5f);
    EXPECT_LE(b.X + b.Width, 200.5f);
    EXPECT_GT(b.Height, 60); // more than one line
}

TEST(GdiFont, FontOfADrawingFontOnAGraphics)
{
    // 10 points on a 96 dpi bitmap: an em of 13.33 pixels, 13 whole ones.
    TGPBitmap bitmap(10, 10);
    TGPGraphics graphics(&bitmap);
    const TGPFont font(QStringLiteral("Arial"), 10, FontStyle::Bold, TUnit::Point);
    TGPGraphicsText text;
    text.SetFontFromGPFont(graphics, font);
    ASSERT_TRUE(text.HasFont());
    EXPECT_EQ(text.Font()->LogFont().Height, -13);
    EXPECT_EQ(text.Font()->LogFont().Weight, LogFontValues::WeightBold);
    EXPECT_EQ(text.Font()->FaceName(), "Liberation Sans");
    TTextMetric tm;
    text.GetTextMetrics(tm);
    EXPECT_EQ(tm.Weight, LogFontValues::WeightBold);
}

TEST(GdiFont, FontDescriptionsGiveTheirLogicalFont)
{
    // 10 points: an em of 35 tenths of a millimetre (35.28 rounded).
    const TGPFontInfo info(QStringLiteral("Times New Roman"), 10, 0xFF000000);
    TLogFont lf;
    info.GetLogFont(lf);
    TGPGraphicsText text;
    text.SetFont(lf);
    ASSERT_TRUE(text.HasFont());
    EXPECT_EQ(text.Font()->FaceName(), "Liberation Serif");
    TTextMetric tm;
    text.GetTextMetrics(tm);
    EXPECT_EQ(tm.Height - tm.InternalLeading, 35);
    EXPECT_EQ(tm.PitchAndFamily >> 4, 1); // serif
}

// A font selected by its description is read once for the run: a second layouter of the same
// description finds the glyphs the first one read, and every outline knows the glyph it is.
TEST(GdiFont, LayoutersOfOneDescriptionShareTheGlyphsTheyRead)
{
    TLogFont lf = Arial(-47, true);
    lf.FaceName = QStringLiteral("Liberation Sans");
    TGPGraphicsText first;
    first.SetFont(lf);
    TGPGraphicsPath path;
    TGPPointF pen{10, 50};
    for (QChar c : QStringLiteral("Gär"))
        first.AddGlyph(c.unicode(), 0, path, pen);
    ASSERT_TRUE(path.IsGlyphText());
    ASSERT_EQ(path.Glyphs().size(), 3u);
    EXPECT_EQ(path.Glyphs()[1].Char, char32_t(u'ä'));
    // The second glyph stands at the pen after the first: its placement moved it there.
    EXPECT_FLOAT_EQ(float(path.Glyphs()[1].Place.dx()), 10 + first.CharWidth(0, u'G'));
    EXPECT_FLOAT_EQ(float(path.Glyphs()[1].Place.dy()), 50);
    EXPECT_NEAR(path.Glyphs()[0].Place.m11() * path.Glyphs()[0].Face->UnitsPerEm, 47, 1e-3) << "an em of 47 units";

    TGPGraphicsText second;
    second.SetFont(lf);
    EXPECT_EQ(&second.GlyphCache(), &first.GlyphCache());
    EXPECT_EQ(second.GlyphCache().Count(), 3);
    // Another size is another font with glyphs of its own.
    TGPGraphicsText other;
    lf.Height = -48;
    other.SetFont(lf);
    EXPECT_NE(&other.GlyphCache(), &first.GlyphCache());
    // A font made elsewhere is this layouter's alone.
    TGPGraphicsText own;
    own.SetFontObject(TGdiFont::CreateFontIndirect(Arial(-47, true)));
    EXPECT_EQ(own.GlyphCache().Count(), 0);
}
