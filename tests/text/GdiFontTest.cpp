// Logical fonts on the installed faces: resolution, metrics, kerning from the font's tables
// and glyph outlines, and the glyph cache on top of them.
#include "FakeFont.h"
#include "drawing/GPFontInfo.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiFontInternal.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpFontFace.h"
#include "text/GPEnvelopeText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <set>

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

TLogFont Face(const char* name, std::int32_t height)
{
    TLogFont lf = Arial(height);
    lf.FaceName = QString::fromUtf8(name);
    return lf;
}

// The characters of the glyphs of a path, in order.
QString GlyphChars(const TGPGraphicsPath& path)
{
    QString s;
    for (const TGPPathGlyph& g : path.Glyphs())
        s += QChar(char16_t(g.Char));
    return s;
}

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

// A character the face lacks comes from an installed face that has it: outline, advance and
// black box are that face's at the same em, and the glyph recorded for printers is that face's
// glyph; characters the face has stay its own. Control characters look for no other face.
TEST(GdiFont, CharactersTheFaceLacksComeFromAFaceThatHasThem)
{
    struct TCase {
        char16_t Char;
        const char* Face; // the face that draws it
    };
    const TCase cases[] = {
        {u'A', "Liberation Sans"},  {u'\u2211', "Liberation Sans"}, {u'\u2605', "DejaVu Sans"},
        {u'\u2713', "DejaVu Sans"}, {u'\u4E2D', "Symbola"},
    };
    auto liberation = TGdiFont::CreateFontIndirect(Face("Liberation Sans", -100));
    ASSERT_TRUE(liberation);
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString(QChar(c.Char)).toStdString());
        auto own = TGdiFont::CreateFontIndirect(Face(c.Face, -100));
        ASSERT_TRUE(own);
        ASSERT_EQ(own->FaceName(), QString::fromUtf8(c.Face));
        TGlyphMetrics got, want;
        std::vector<TTPolygon> gotPolygons, wantPolygons;
        ASSERT_TRUE(liberation->GetGlyphOutline(c.Char, true, got, gotPolygons));
        ASSERT_TRUE(own->GetGlyphOutline(c.Char, true, want, wantPolygons));
        ASSERT_FALSE(wantPolygons.empty());
        EXPECT_EQ(got.CellIncX, want.CellIncX);
        EXPECT_EQ(got.BlackBoxX, want.BlackBoxX);
        EXPECT_EQ(got.BlackBoxY, want.BlackBoxY);
        ASSERT_EQ(gotPolygons.size(), wantPolygons.size());
        for (size_t i = 0; i < gotPolygons.size(); ++i) {
            EXPECT_EQ(gotPolygons[i].Start, wantPolygons[i].Start);
            ASSERT_EQ(gotPolygons[i].Curves.size(), wantPolygons[i].Curves.size());
            for (size_t k = 0; k < gotPolygons[i].Curves.size(); ++k)
                EXPECT_EQ(gotPolygons[i].Curves[k].Points, wantPolygons[i].Curves[k].Points);
        }
        TGPPathGlyph glyph, ownGlyph;
        ASSERT_TRUE(liberation->GetGlyphOf(c.Char, true, glyph));
        ASSERT_TRUE(own->GetGlyphOf(c.Char, true, ownGlyph));
        EXPECT_EQ(glyph.Face->File(), ownGlyph.Face->File());
        EXPECT_EQ(glyph.Index, ownGlyph.Index);
        EXPECT_NE(glyph.Index, 0u);
        EXPECT_EQ(glyph.Place, ownGlyph.Place);
    }
    // A control character is not looked for elsewhere: the face's own glyph (its box) stays.
    TGPPathGlyph tab;
    ASSERT_TRUE(liberation->GetGlyphOf(u'\t', true, tab));
    EXPECT_EQ(tab.Index, 0u);
    EXPECT_EQ(QFileInfo(QString::fromUtf8(tab.Face->File())).fileName(), "LiberationSans-Regular.ttf");
}

// The block layout records the blanks between the words of each line as glyphs without points,
// in order, at the pen where they stand (justified lines too); blanks that begin or end a line
// are not recorded, and the points of the text are those of its words alone.
TEST(GdiFont, BlockLayoutRecordsTheBlanksBetweenWords)
{
    struct TCase {
        const char* Name;
        const char* Text;
        std::uint8_t Align;
        float Width;
        const char* Glyphs; // the characters of the path's glyphs
        int Lines;
    };
    const TCase cases[] = {
        {"one line", "Kühl lagern nach Anbruch", 0, 2000, "Kühl lagern nach Anbruch", 1},
        {"blanks at both ends", "  Kühl  lagern  ", 1, 2000, "Kühl  lagern", 1},
        {"two lines", "Kühl lagern nach Anbruch", 0, 260, "Kühl lagern nachAnbruch", 2},
        {"justified", "Kühl lagern nach Anbruch Kühl lagern", 3, 420, "Kühl lagern nach AnbruchKühl lagern", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPBlockText block;
        block.SetFont(Face("Liberation Sans", -35));
        TGPGraphicsPath path;
        const QString text = QString::fromUtf8(c.Text);
        block.LayoutTextSimple(path, text, 0, c.Align, TGPRectF{0, 0, c.Width, 400});
        ASSERT_TRUE(path.IsGlyphText());
        EXPECT_EQ(GlyphChars(path), QString::fromUtf8(c.Glyphs));
        const std::vector<TGPPathGlyph>& glyphs = path.Glyphs();
        std::set<long> baselines;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const TGPPathGlyph& g = glyphs[i];
            baselines.insert(std::lround(g.Place.dy()));
            if (g.Char != u' ')
                continue;
            EXPECT_EQ(g.First, g.End) << "no points";
            EXPECT_TRUE(g.Face->Glyph(g.Index).Outline.isEmpty());
            // Between its neighbours on the line, at the end of the glyph before it.
            ASSERT_TRUE(i > 0 && i + 1 < glyphs.size());
            EXPECT_GT(g.Place.dx(), glyphs[i - 1].Place.dx());
            EXPECT_LT(g.Place.dx(), glyphs[i + 1].Place.dx());
            EXPECT_EQ(g.Place.dy(), glyphs[i + 1].Place.dy());
        }
        EXPECT_EQ(int(baselines.size()), c.Lines);
        // One marker group a character with an outline, as ever.
        EXPECT_EQ(int(FakeFont::GroupBounds(path).size()), int(text.size() - text.count(QChar(u' '))));
    }
}
