// The layout of graphic text: glyph scaling, lines (width, alignment, spaces, margins), blocks
// (line breaks and pitch), placing along paths (the middle, what each alignment drops, the
// barriers, pushed neighbours), the overlap test, the two variations, and drawing placed glyphs.
#include "DocTestSupport.h"
#include "GraphicTestFonts.h"
#include "TestSupport.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/gdiplus/GpPath.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

using GraphicTest::Glyph;
using GraphicTest::PoolGuard;
using TestSupport::PixelAt;

namespace {

// "A" 20 x 40, "B" 10 x 40, "W" 30 x 40, at size 40 drawn at their pixel size. Average width 20:
// with the default percentages the space is 20 wide and the spacing 2.
std::unique_ptr<TGraphicFont> LayoutFont()
{
    auto font = std::make_unique<TGraphicFont>();
    font->SetGlyph(GraphicCharSlot(u'A'), Glyph(20, 40, GraphicTest::ColourOf(u'A')));
    font->SetGlyph(GraphicCharSlot(u'B'), Glyph(10, 40, GraphicTest::ColourOf(u'B')));
    font->SetGlyph(GraphicCharSlot(u'W'), Glyph(30, 40, GraphicTest::ColourOf(u'W')));
    font->ComputeMetrics();
    return font;
}

std::vector<float> CentresX(const TGraphicTextList& list)
{
    std::vector<float> xs;
    for (const auto& c : list)
        xs.push_back(c->CentreX);
    return xs;
}

TGPGraphicsPath Line(float x1, float y1, float x2, float y2)
{
    TGPGraphicsPath path;
    path.AddLine(x1, y1, x2, y2);
    return path;
}

// The index in the charset of the placed glyphs, to tell which characters were kept.
QString Chars(const TGraphicFont& font, const TGraphicTextList& list)
{
    QString s;
    for (const auto& c : list)
        for (int slot = 0; slot < GraphicGlyphCount; ++slot)
            if (font.Glyph(slot) == c->Glyph)
                s += GraphicCharset()[slot];
    return s;
}

TTurnedRect RegionOf(const TGraphicTextChar& c)
{
    return TTurnedRect{QPointF(c.CentreX, c.CentreY), c.GlyphRect.Width / 2.0, c.GlyphRect.Height / 2.0, -c.Angle};
}

class GraphicLayout : public ::testing::Test {
protected:
    PoolGuard FGuard;
    std::unique_ptr<TGraphicFont> F = LayoutFont();
};

} // namespace

// --- glyphs -----------------------------------------------------------------------------------------------

TEST_F(GraphicLayout, ScaleGlyphTable)
{
    const struct {
        int pw, ph;
        float descent, left, right, size;
        float height, width, leftOffset, rightEdge;
    } cases[] = {
        {20, 40, 0, 0, 0, 40, 40, 20, 0, 20},
        {20, 40, 0, 0, 0, 80, 80, 40, 0, 40},
        {20, 40, 20, 10, 5, 40, 50, 25, 2.5f, 23.75f},
        {40, 10, 50, 25, 25, 100, 200, 800, 200, 600},
    };
    for (const auto& c : cases) {
        TGraphicFont font;
        font.AverageWidth = 10;
        font.SetGlyph(0, Glyph(c.pw, c.ph, 0xFF000000, c.descent, c.left, c.right));
        TGFCharInfo& g = *font.Glyph(0);
        font.ScaleGlyph(g, c.size);
        EXPECT_FLOAT_EQ(g.LayoutSize, c.size);
        EXPECT_FLOAT_EQ(g.ScaledHeight, c.height);
        EXPECT_FLOAT_EQ(g.ScaledWidth, c.width);
        EXPECT_FLOAT_EQ(g.LeftOffset, c.leftOffset);
        EXPECT_FLOAT_EQ(g.RightEdge, c.rightEdge);
        EXPECT_FLOAT_EQ(g.Advance, c.rightEdge - c.leftOffset);
        // The first glyph sets space and spacing, scaled as it is.
        const float k = c.height / float(c.ph);
        EXPECT_FLOAT_EQ(font.SpaceWidth, 10 * k);
        EXPECT_FLOAT_EQ(font.CharSpacing, 1 * k);
    }
}

TEST_F(GraphicLayout, SpaceAndSpacingComeFromTheFirstGlyphOfTheLine)
{
    // A first glyph with a descent scales the space by its own factor.
    F->SetGlyph(GraphicCharSlot(u'W'), Glyph(30, 40, 0xFF000000, 50));
    TGraphicTextList list;
    F->LayoutLine(list, TGPRectF{0, 0, 500, 100}, 0, 40, QStringLiteral("WA"), 0);
    EXPECT_FLOAT_EQ(F->SpaceWidth, 40.0f) << "20 x 2";
    EXPECT_FLOAT_EQ(F->CharSpacing, 4.0f);
    F->LayoutLine(list, TGPRectF{0, 0, 500, 100}, 0, 40, QStringLiteral("AW"), 0);
    EXPECT_FLOAT_EQ(F->SpaceWidth, 20.0f) << "reset for every line";
}

TEST_F(GraphicLayout, BrokenGlyphsDivideNothing)
{
    // A picture of size 0 and a descent of 100 % would divide by zero: they count as missing.
    TGraphicFont font;
    font.AverageWidth = 10;
    font.SetGlyph(GraphicCharSlot(u'A'), std::make_unique<TGFCharInfo>(QByteArray("kaputt")));
    font.SetGlyph(GraphicCharSlot(u'B'), Glyph(10, 10, 0xFF000000, 100));
    font.SetGlyph(GraphicCharSlot(u'C'), Glyph(10, 10, 0xFF000000, 150));
    TGraphicTextList list;
    font.LayoutLine(list, TGPRectF{0, 0, 100, 100}, 1, 40, QStringLiteral("ABC"), 0);
    EXPECT_TRUE(list.empty());
    font.ScaleGlyph(*font.Glyph(GraphicCharSlot(u'B')), 40);
    EXPECT_EQ(font.Glyph(GraphicCharSlot(u'B'))->ScaledWidth, 0.0f);
    EXPECT_EQ(font.SpaceWidth, 0.0f);
}

// --- lines --------------------------------------------------------------------------------------------------

TEST_F(GraphicLayout, LineWidthAndAlignments)
{
    // "AB": width = A's right edge 20 + spacing 2 + B's width 10 = 32.
    const struct {
        int alignment;
        float rectWidth;
        float firstCentre;
    } cases[] = {
        {0, 100, 10},      {1, 100, 34 + 10},
        {2, 100, 68 + 10}, {1, 20, -6 + 10}, // wider than the rectangle: a negative start, overhanging both sides
        {2, 20, -12 + 10}, {7, 100, 10},     // unknown codes align left
    };
    for (const auto& c : cases) {
        TGraphicTextList list;
        F->LayoutLine(list, TGPRectF{500, 500, c.rectWidth, 100}, c.alignment, 40, QStringLiteral("AB"), 7);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_FLOAT_EQ(list[0]->CentreX, c.firstCentre) << c.alignment << " " << c.rectWidth;
        EXPECT_FLOAT_EQ(list[1]->CentreX - list[0]->CentreX, 10 + 2 + 5);
        EXPECT_FLOAT_EQ(list[0]->CentreY, 7 + 20) << "pictures hang from the line's top";
        EXPECT_EQ(list[0]->Angle, 0.0f);
        EXPECT_EQ(list[0]->GlyphRect, (TGPRectF{-10, -20, 20, 40}));
    }
}

TEST_F(GraphicLayout, SpacesAndMissingCharactersTakeRoomButPlaceNothing)
{
    TGraphicTextList list;
    // "A B": 20 + 2 + (space 20 + 2) + 10 = 54; "é" and tab are spaces too.
    for (const QString& text : {QStringLiteral("A B"), QStringLiteral("AéB"), QStringLiteral("A\tB")}) {
        list.clear();
        F->LayoutLine(list, TGPRectF{0, 0, 154, 50}, 1, 40, text, 0);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_FLOAT_EQ(list[0]->CentreX, 50 + 10);
        EXPECT_FLOAT_EQ(list[1]->CentreX, 50 + 44 + 5);
    }
    // A leading space starts at 0, a trailing one counts its width.
    list.clear();
    F->LayoutLine(list, TGPRectF{0, 0, 100, 50}, 2, 40, QStringLiteral(" A "), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0]->CentreX, 100 - (20 + 2 + 22 + 20) + 22 + 10);
    // Nothing the font has: nothing placed, and an empty line neither.
    list.clear();
    F->LayoutLine(list, TGPRectF{0, 0, 100, 50}, 0, 40, QStringLiteral("é é"), 0);
    F->LayoutLine(list, TGPRectF{0, 0, 100, 50}, 0, 40, QString(), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(GraphicLayout, MarginsMoveTheStartAndTheAdvance)
{
    // "A" with 10 % margins on both sides: left offset 2, right edge 18, advance 16.
    F->SetGlyph(GraphicCharSlot(u'A'), Glyph(20, 40, 0xFF000000, 0, 10, 10));
    TGraphicTextList list;
    F->LayoutLine(list, TGPRectF{0, 0, 100, 50}, 0, 40, QStringLiteral("AA"), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0]->CentreX, 2 + 10) << "the start adds the first left offset";
    EXPECT_FLOAT_EQ(list[1]->CentreX, 2 + 16 + 2 + 10);
    // Width 18 + 2 + (20 - 2) = 38: right-aligned in 100 the first picture starts at 62 + 2.
    list.clear();
    F->LayoutLine(list, TGPRectF{0, 0, 100, 50}, 2, 40, QStringLiteral("AA"), 0);
    EXPECT_FLOAT_EQ(list[0]->CentreX, 62 + 2 + 10);
}

// --- blocks --------------------------------------------------------------------------------------------------

TEST_F(GraphicLayout, BlockLinesAndPitch)
{
    // Bottom-aligned in 1000: the block of n lines is 40 n + 4 (n - 1) high; the first glyph lies
    // in the given line.
    const struct {
        const char* text;
        int lines, firstLine, glyphs;
    } breaks[] = {
        {"A\r\nB\rA\nB", 4, 0, 4}, {"A\r", 1, 0, 1},   {"A\r\r", 2, 0, 1},
        {"A\n\rB", 3, 0, 2},       {"\r\nA", 2, 1, 1}, {"A\nB", 2, 0, 2},
    };
    for (const auto& b : breaks) {
        const TGraphicTextList list =
            F->LayoutBlock(TGPRectF{0, 0, 200, 1000}, QString::fromUtf8(b.text), 10, 2, 0, 40);
        ASSERT_EQ(int(list.size()), b.glyphs) << b.text;
        const float top = 1000 - (40.0f * b.lines + 4.0f * (b.lines - 1)) + 44.0f * b.firstLine;
        EXPECT_FLOAT_EQ(list[0]->CentreY, top + 20) << b.text;
    }
    EXPECT_TRUE(F->LayoutBlock(TGPRectF{0, 0, 200, 1000}, QString(), 10, 0, 0, 40).empty());
    // Pitch 40 * 1.1 = 44; the block is 3 * 40 + 2 * 4 = 128 high.
    const struct {
        int vert;
        float firstTop;
    } aligns[] = {{0, 0}, {1, (300 - 128) / 2.0f}, {2, 300 - 128}};
    for (const auto& a : aligns) {
        const TGraphicTextList list =
            F->LayoutBlock(TGPRectF{0, 0, 200, 300}, QStringLiteral("A\r\nB\r\nW"), 10, a.vert, 1, 40);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_FLOAT_EQ(list[0]->CentreY, a.firstTop + 20) << a.vert;
        EXPECT_FLOAT_EQ(list[1]->CentreY - list[0]->CentreY, 44);
        EXPECT_FLOAT_EQ(list[2]->CentreY - list[1]->CentreY, 44);
        EXPECT_FLOAT_EQ(list[1]->CentreX, 100) << "each line centred on its own";
    }
    // A negative spacing overlaps the lines.
    const TGraphicTextList tight = F->LayoutBlock(TGPRectF{0, 0, 200, 300}, QStringLiteral("A\rB"), -50, 0, 0, 40);
    EXPECT_FLOAT_EQ(tight[1]->CentreY - tight[0]->CentreY, 20);
}

// --- paths ----------------------------------------------------------------------------------------------------

TEST_F(GraphicLayout, OneGlyphCentredSitsAtThePathsMiddle)
{
    // On a straight line the middle is exact.
    TGraphicTextList list =
        F->LayoutOnPath(Line(10, 60, 210, 60), 1, true, 40, QStringLiteral("A"), TGPRectF{10, 20, 300, 100});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->CentreX, 100, 1e-3);
    EXPECT_NEAR(list[0]->CentreY, 40, 1e-3);
    // On an arc, the point half way along it (Qt's own measure of the curve).
    TGPGraphicsPath arc;
    arc.AddArc(TGPRectF{0, 0, 400, 400}, 180, 90);
    list = F->LayoutOnPath(arc, 1, true, 40, QStringLiteral("W"), TGPRectF{0, 0, 400, 400});
    ASSERT_EQ(list.size(), 1u);
    const QPointF middle = arc.ToQPainterPath().pointAtPercent(0.5);
    EXPECT_NEAR(list[0]->CentreX, middle.x(), 0.5);
    EXPECT_NEAR(list[0]->CentreY, middle.y(), 0.5);
    EXPECT_NEAR(list[0]->Angle, 45, 1) << "the path runs up and right there: -(-45)";
}

TEST_F(GraphicLayout, CentredTextKeepsItsMiddleAtThePathsMiddle)
{
    // "AWB": A 0..20, W 22..52, B 54..64: d 64, the middle glyph W is 5 right of the line's middle.
    const TGraphicTextList list =
        F->LayoutOnPath(Line(0, 50, 300, 50), 1, false, 40, QStringLiteral("AWB"), TGPRectF{0, 0, 300, 100});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(list[1]->CentreX, 150 + 37 - 32, 1e-3);
    EXPECT_NEAR(list[0]->CentreX, 150 + 10 - 32, 1e-3);
    EXPECT_NEAR(list[2]->CentreX, 150 + 59 - 32, 1e-3);
}

TEST_F(GraphicLayout, EachAlignmentDropsWhatDoesNotFit)
{
    // Ten glyphs "ABWABWABWA" on a straight path of 120: A 20, B 10, W 30, spacing 2.
    const QString text = QStringLiteral("ABWABWABWA");
    const TGPRectF rect{0, 0, 120, 100};
    const TGPGraphicsPath path = Line(0, 50, 120, 50);
    const TGraphicTextList fromStart = F->LayoutOnPath(path, 0, true, 40, text, rect);
    const TGraphicTextList toEnd = F->LayoutOnPath(path, 2, true, 40, text, rect);
    const TGraphicTextList centred = F->LayoutOnPath(path, 1, true, 40, text, rect);
    // The tail goes from the start: centres at 10, 27, 49, 76, 93, 115; the next would lie at 142.
    EXPECT_EQ(Chars(*F, fromStart), QStringLiteral("ABWABW"));
    EXPECT_NEAR(fromStart.back()->CentreX, 115, 1e-3);
    // The head goes towards the end: the last at 110, then the rest backwards while they fit.
    EXPECT_EQ(Chars(*F, toEnd), QStringLiteral("WABWA"));
    EXPECT_NEAR(toEnd.back()->CentreX, 110, 1e-3);
    EXPECT_GE(toEnd.front()->CentreX - toEnd.front()->GlyphRect.Width / 2, 0);
    // Both ends go when centred; the kept run holds the line's middle glyph.
    const QString kept = Chars(*F, centred);
    EXPECT_LT(kept.size(), text.size() - 1);
    EXPECT_TRUE(text.mid(1, text.size() - 2).contains(kept)) << kept.toStdString();
    for (const auto& c : centred) {
        EXPECT_GE(c->CentreX, 0);
        EXPECT_LE(c->CentreX, 120);
    }
}

TEST_F(GraphicLayout, BarriersKeepGlyphsOffTheRectanglesEdges)
{
    // The path starts 8 left of the rectangle: the first "A" (half width 10) at its target 10 would
    // straddle the strip left of the rectangle, so it moves on until it clears it.
    const TGPRectF rect{0, 0, 200, 100};
    TGraphicTextList list = F->LayoutOnPath(Line(-8, 50, 192, 50), 0, true, 40, QStringLiteral("AB"), rect);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0]->CentreX, 10, 0.11) << "its left edge at the rectangle's";
    EXPECT_GE(list[0]->CentreX - 10, -1e-3);
    EXPECT_NEAR(list[1]->CentreX - list[0]->CentreX, 17, 0.11) << "the next follows at its distance";
    // Towards the end the strip lies right of the rectangle.
    list = F->LayoutOnPath(Line(0, 50, 208, 50), 2, true, 40, QStringLiteral("AB"), rect);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[1]->CentreX, 195, 0.11);
    EXPECT_LE(list[1]->CentreX + 5, 200 + 1e-3);
    // Centred text has no barrier.
    list = F->LayoutOnPath(Line(-100, 50, 0, 50), 1, true, 40, QStringLiteral("B"), rect);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0]->CentreX, -50, 1e-3);
}

TEST_F(GraphicLayout, NeighboursOnASharpBendArePushedApart)
{
    // A V whose arms meet at a right angle: turned glyphs at the bend would overlap.
    TGPGraphicsPath vee;
    const TGPPointF points[] = {{0, 0}, {150, 150}, {300, 0}};
    vee.AddLines(points, 3);
    const QString text = QStringLiteral("WWWWWWWWWW");
    const TGraphicTextList list = F->LayoutOnPath(vee, 0, true, 40, text, TGPRectF{0, 0, 300, 200});
    ASSERT_GE(list.size(), 4u);
    int pushed = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_FALSE(TurnedRectsOverlap(RegionOf(*list[i - 1]), RegionOf(*list[i]))) << i;
        // On both arms the distance along the path is x * sqrt(2). The straight line puts two
        // centres 32 apart: a pushed glyph lies further on.
        const double along = (list[i]->CentreX - list[i - 1]->CentreX) * std::sqrt(2.0);
        EXPECT_GT(along, 32 - 1e-3) << i;
        pushed += along > 32.05;
    }
    EXPECT_GT(pushed, 0) << "someone had to move at the bend";
    // Both arms: angles of -45 (down) and 45 (up).
    EXPECT_NEAR(list.front()->Angle, -45, 1e-3);
    EXPECT_NEAR(list.back()->Angle, 45, 1e-3);
}

TEST_F(GraphicLayout, GlyphsStayUprightWithoutTheRotateFlag)
{
    const TGraphicTextList list =
        F->LayoutOnPath(Line(0, 0, 200, 200), 0, false, 40, QStringLiteral("AB"), TGPRectF{0, 0, 200, 200});
    ASSERT_EQ(list.size(), 2u);
    for (const auto& c : list) {
        EXPECT_EQ(c->Angle, 0.0f);
        EXPECT_NEAR(c->CentreX, c->CentreY, 1e-3) << "on the diagonal";
    }
}

TEST_F(GraphicLayout, EmptyPathsAndTextsPlaceNothing)
{
    const TGPRectF rect{0, 0, 100, 100};
    EXPECT_TRUE(F->LayoutOnPath(TGPGraphicsPath(), 1, true, 40, QStringLiteral("AB"), rect).empty());
    EXPECT_TRUE(F->LayoutOnPath(Line(5, 5, 5, 5), 0, true, 40, QStringLiteral("AB"), rect).empty());
    EXPECT_TRUE(F->LayoutOnPath(Line(0, 50, 100, 50), 2, true, 40, QStringLiteral(" é "), rect).empty());
    // A path shorter than a glyph drops it, whatever the alignment.
    for (int alignment : {0, 2})
        EXPECT_TRUE(F->LayoutOnPath(Line(0, 50, 14, 50), alignment, true, 40, QStringLiteral("W"), rect).empty())
            << alignment;
    // From the start a glyph whose target the path just reaches is kept.
    EXPECT_EQ(F->LayoutOnPath(Line(0, 50, 15, 50), 0, true, 40, QStringLiteral("W"), rect).size(), 1u);
}

TEST(TurnedRects, OverlapTable)
{
    const struct {
        TTurnedRect a, b;
        bool overlap;
    } cases[] = {
        {{{0, 0}, 10, 5, 0}, {{15, 0}, 10, 5, 0}, true},
        {{{0, 0}, 10, 5, 0}, {{20, 0}, 10, 5, 0}, false}, // touching edges
        {{{0, 0}, 10, 5, 0}, {{0, 10}, 10, 5, 0}, false},
        {{{0, 0}, 10, 5, 0}, {{0, 9.9}, 10, 5, 0}, true},
        // A diamond (square turned by 45) whose corner reaches 14.14 from its centre.
        {{{0, 0}, 10, 10, 0}, {{24, 0}, 10, 10, 45}, true},
        {{{0, 0}, 10, 10, 0}, {{24.2, 0}, 10, 10, 45}, false},
        // Corner to corner on the diagonal: the boxes overlap, the turned shapes do not.
        {{{0, 0}, 10, 10, 45}, {{15, 15}, 10, 10, 45}, false},
        {{{0, 0}, 10, 10, 45}, {{14, 0}, 10, 10, 45}, true},
        {{{0, 0}, 50, 1, 30}, {{0, 0}, 1, 50, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnedRectsOverlap(c.a, c.b), c.overlap) << c.b.Centre.x() << "," << c.b.Centre.y();
        EXPECT_EQ(TurnedRectsOverlap(c.b, c.a), c.overlap);
    }
}

// --- variations --------------------------------------------------------------------------------------------------

TEST_F(GraphicLayout, RotationsAndOffsetsGoRoundTheirLists)
{
    // Spaces are not counted: the glyphs alternate.
    TGraphicTextList list = F->LayoutBlock(TGPRectF{0, 0, 500, 100}, QStringLiteral("A B AW B"), 0, 0, 0, 40);
    ASSERT_EQ(list.size(), 5u);
    const std::vector<float> before = CentresX(list);
    ApplyGlyphRotations(list, {-5, 5});
    const float alternating[] = {-5, 5, -5, 5, -5};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->Angle, alternating[i]) << i;
    ApplyGlyphOffsets(list, {{0, 2}, {1, -2}, {3, 0}});
    const float dx[] = {0, 1, 3, 0, 1};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->CentreX, before[i] + dx[i]) << i;
    EXPECT_EQ(list[3]->CentreY, 20 + 2.0f);
    // A list longer than the glyphs uses its first entries; empty lists change nothing.
    TGraphicTextList two = F->LayoutBlock(TGPRectF{0, 0, 500, 100}, QStringLiteral("AB"), 0, 0, 0, 40);
    ApplyGlyphRotations(two, {1, 2, 3, 4, 5});
    ApplyGlyphRotations(two, {});
    ApplyGlyphOffsets(two, {});
    EXPECT_EQ(two[0]->Angle, 1.0f);
    EXPECT_EQ(two[1]->Angle, 2.0f);
    EXPECT_EQ(two[1]->CentreY, 20.0f);
}

// --- drawing ------------------------------------------------------------------------------------------------------

TEST_F(GraphicLayout, DrawStretchesTheWholePictureAboutTheCentre)
{
    const QRgb colour = GraphicTest::ColourOf(u'A');
    TGraphicTextChar upright(*F->Glyph(0), 50, 40);
    F->ScaleGlyph(*F->Glyph(0), 80); // the placed glyph keeps the rectangle it was placed with
    upright.GlyphRect = TGPRectF{-10, -20, 20, 40};
    TGraphicTextChar turned(*F->Glyph(0), 150, 40);
    turned.GlyphRect = TGPRectF{-10, -20, 20, 40};
    turned.Angle = 90;
    const QImage img = DocTest::Render(200, 100, [&](TMyGraphics& g) {
        upright.Draw(g, TGPRectF{0, 10, 200, 100});
        turned.Draw(g, TGPRectF{0, 10, 200, 100});
    });
    const auto is = [&](int x, int y) { return TestSupport::ColorNear(PixelAt(img, x, y), 0xFF000000u | colour, 8); };
    EXPECT_TRUE(is(42, 32) && is(58, 68)) << "20 x 40 about (50, 50)";
    EXPECT_FALSE(is(38, 50) || is(62, 50) || is(50, 28) || is(50, 72));
    EXPECT_TRUE(is(132, 44) && is(168, 56)) << "turned: 40 x 20";
    EXPECT_FALSE(is(150, 36) || is(150, 64));

    TGPGraphicsPath path;
    upright.AddToPath(path, TGPRectF{0, 10, 200, 100});
    turned.AddToPath(path, TGPRectF{0, 10, 200, 100});
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_NEAR(bounds.X, 40, 1e-3);
    EXPECT_NEAR(bounds.Y, 30, 1e-3);
    EXPECT_NEAR(bounds.X + bounds.Width, 170, 1e-3);
    EXPECT_NEAR(bounds.Y + bounds.Height, 70, 1e-3);
    EXPECT_TRUE(path.IsVisible(165, 55));
    EXPECT_FALSE(path.IsVisible(150, 35)) << "the turned one is 20 high";
}
