// Glyph outlines with kerning, block line breaking and alignment, envelope strips, on a font of
// plain boxes whose heights name the characters.
#include "FakeFont.h"
#include "text/GPEnvelopeText.h"

#include <gtest/gtest.h>

using namespace FakeFont;

namespace {

std::unique_ptr<TBoxFont> Boxes(std::vector<TKerningPair> pairs = {}, std::map<char16_t, int> advances = {},
                                std::map<char16_t, std::vector<TTPolygon>> outlines = {})
{
    return std::make_unique<TBoxFont>(std::move(pairs), std::move(advances), std::move(outlines));
}

int MarkerGroups(const TGPGraphicsPath& path)
{
    return int(GroupBounds(path).size());
}

// An envelope of one rectangle in the box font.
std::unique_ptr<TGPEnvelopeText> BoxEnvelope(const TGPRectF& rect)
{
    TGPGraphicsPath box;
    box.AddRectangle(rect);
    auto envelope = std::make_unique<TGPEnvelopeText>(box, 0.25f);
    envelope->SetFontObject(Boxes());
    return envelope;
}

} // namespace

// --- glyph outlines and kerning --------------------------------------------------------------

TEST(GraphicsText, KerningPairChangesTheDistanceOneWayOnly)
{
    TGPGraphicsText text;
    text.SetFontObject(Boxes({{u'A', u'V', -3}, {u'T', u'o', 2}}));
    EXPECT_EQ(text.Kernings().Count(), 2);
    EXPECT_FLOAT_EQ(text.CharWidth(0, u'V'), 10);
    EXPECT_FLOAT_EQ(text.CharWidth(u'A', u'V'), 7);
    EXPECT_FLOAT_EQ(text.CharWidth(u'V', u'A'), 10);
    EXPECT_FLOAT_EQ(text.CharWidth(u'T', u'o'), 12);

    TGPGraphicsPath path;
    TGPPointF pen{0, 0};
    text.AddGlyph(u'A', u'V', path, pen);
    EXPECT_FLOAT_EQ(pen.X, 7);
    text.AddGlyph(u'V', u'A', path, pen);
    EXPECT_FLOAT_EQ(pen.X, 17);
    const auto groups = GroupBounds(path);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FLOAT_EQ(groups[1].X, 8); // V's box starts 1 unit right of its pen position 7
}

TEST(GraphicsText, PairsAreSortedByFirstPlusSecondTimes65536)
{
    TGPGraphicsText text;
    // 0x8000 as second character makes the key negative: it sorts first.
    text.SetFontObject(Boxes({{u'b', u'a', 1}, {u'a', u'b', 2}, {u'a', 0x8000, 3}}));
    const TETKernings& k = text.Kernings();
    ASSERT_EQ(k.Count(), 3);
    EXPECT_EQ(k.Items(0)->KernAmount, 3);
    EXPECT_EQ(k.Items(1)->KernAmount, 1); // 'b' + 'a' * 65536 < 'a' + 'b' * 65536
    EXPECT_EQ(k.Items(2)->KernAmount, 2);
    EXPECT_EQ(k.Amount(u'a', 0x8000), 3);
    EXPECT_EQ(k.Amount(u'x', u'y'), 0);
}

TEST(GraphicsText, SpaceHasNoOutlineButAdvances)
{
    TGPGraphicsText text;
    text.SetFontObject(Boxes());
    TGPGraphicsPath path;
    TGPPointF pen{5, 3};
    text.AddGlyph(u' ', 0, path, pen);
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_FLOAT_EQ(pen.X, 15);
    EXPECT_FLOAT_EQ(pen.Y, 3);
}

TEST(GraphicsText, EveryGlyphEndsWithAMarkerAndIsReadOnce)
{
    TGPGraphicsText text;
    auto font = Boxes();
    TBoxFont* raw = font.get();
    text.SetFontObject(std::move(font));
    TGPGraphicsPath path;
    TGPPointF pen{0, 0};
    for (QChar c : QString("abca b"))
        text.AddGlyph(c.unicode(), 0, path, pen);
    EXPECT_EQ(MarkerGroups(path), 5);
    EXPECT_EQ(raw->Loads, 4); // a, b, c and the space
    const auto& types = path.Types();
    EXPECT_TRUE(types.back() & PathPointType::Marker);
    EXPECT_TRUE(types.back() & PathPointType::CloseSubpath);
}

TEST(GraphicsText, SetFontEmptiesTheCacheAndThePairs)
{
    TGPGraphicsText text;
    text.SetFontObject(Boxes({{u'A', u'V', -3}}));
    EXPECT_FLOAT_EQ(text.CharWidth(u'A', u'V'), 7);
    text.SetFontObject(Boxes({}, {{u'V', 20}}));
    EXPECT_EQ(text.GlyphCache().Count(), 0);
    EXPECT_FLOAT_EQ(text.CharWidth(u'A', u'V'), 20);
    text.SetFontObject(nullptr);
    EXPECT_FALSE(text.HasFont());
    // Without a font a glyph is empty and does not advance.
    EXPECT_FLOAT_EQ(text.CharWidth(0, u'V'), 0);
}

TEST(GraphicsText, QuadraticSplinesBecomeCubicsThroughImpliedMidpoints)
{
    // Start (0,0); spline with off-curve points (0,-30) and (30,-30), ending on (30,0): two
    // quadratic pieces joined at the midpoint (15,-30).
    TTPolygon poly;
    poly.Start = {0, 0};
    poly.Curves.push_back({TTPrim::QSpline, {{0, -30}, {30, -30}, {30, 0}}});
    TGPGraphicsText text;
    text.SetFontObject(Boxes({}, {}, {{u'o', {poly}}}));
    TGPGraphicsPath path;
    TGPPointF pen{0, 0};
    text.AddGlyph(u'o', 0, path, pen);
    const auto& p = path.Points();
    const auto& t = path.Types();
    ASSERT_EQ(p.size(), 7u);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(t[size_t(i)] & PathPointType::TypeMask, PathPointType::Bezier);
    // First piece: P0 (0,0), B (0,-30), P2 (15,-30).
    EXPECT_FLOAT_EQ(p[1].X, 0);
    EXPECT_FLOAT_EQ(p[1].Y, -20);
    EXPECT_FLOAT_EQ(p[2].X, 5);
    EXPECT_FLOAT_EQ(p[2].Y, -30);
    EXPECT_FLOAT_EQ(p[3].X, 15);
    EXPECT_FLOAT_EQ(p[3].Y, -30);
    // Second piece: P0 (15,-30), B (30,-30), P2 (30,0).
    EXPECT_FLOAT_EQ(p[4].X, 25);
    EXPECT_FLOAT_EQ(p[4].Y, -30);
    EXPECT_FLOAT_EQ(p[5].X, 30);
    EXPECT_FLOAT_EQ(p[5].Y, -20);
    EXPECT_FLOAT_EQ(p[6].X, 30);
    EXPECT_FLOAT_EQ(p[6].Y, 0);
    EXPECT_TRUE(t[6] & PathPointType::CloseSubpath);
    EXPECT_TRUE(t[6] & PathPointType::Marker);
}

TEST(GraphicsText, CubicRecordsAreKeptAndForeignPolygonsEndTheGlyph)
{
    TTPolygon cubic;
    cubic.Start = {0, 0};
    cubic.Curves.push_back({TTPrim::CSpline, {{0, -10}, {10, -10}, {10, 0}}});
    cubic.Curves.push_back({7, {{99, 99}}}); // unknown record: skipped
    TTPolygon foreign = cubic;
    foreign.Type = 25;
    TGPGraphicsText text;
    text.SetFontObject(Boxes({}, {}, {{u'c', {cubic, foreign, cubic}}}));
    TGPGraphicsPath path;
    TGPPointF pen{0, 0};
    text.AddGlyph(u'c', 0, path, pen);
    ASSERT_EQ(path.GetPointCount(), 4);
    EXPECT_EQ(path.Points()[2], (TGPPointF{10, -10}));
    EXPECT_EQ(MarkerGroups(path), 1);
}

// --- line breaking ----------------------------------------------------------------------------

namespace {

struct TLinesCase {
    const char* Name;
    QString Text;
    std::uint8_t Align;
    float Width;
    std::vector<QString> Lines;
    int Consumed;
};

std::vector<QString> Lay(TGPBlockText& block, const QString& text, float width, int* consumed = nullptr,
                         TGPGraphicsPath* out = nullptr, bool repeat = false, const QString& separator = QString(),
                         float maxY = 0, bool variableWidth = false)
{
    TGPGraphicsPath path;
    bool descender = false;
    const int n = block.LayoutLines(path, text, descender, separator, repeat, variableWidth, 100, 100, maxY, width);
    if (consumed)
        *consumed = n;
    if (out)
        *out = path;
    return ReadLines(path, 100);
}

} // namespace

class LineBreaking : public ::testing::TestWithParam<TLinesCase> {};

TEST_P(LineBreaking, Table)
{
    const TLinesCase& c = GetParam();
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = c.Align;
    int consumed = -1;
    TGPGraphicsPath path;
    EXPECT_EQ(Lay(block, c.Text, c.Width, &consumed, &path), c.Lines);
    EXPECT_EQ(consumed, c.Consumed);
    int visible = 0;
    for (const QString& line : c.Lines)
        visible += int(line.size());
    EXPECT_EQ(MarkerGroups(path), visible) << "one marker group per drawn character";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreaking,
    ::testing::Values(
        TLinesCase{"Empty", "", 0, 100, {}, 0}, TLinesCase{"OnlySpaces", "    ", 0, 100, {}, 4},
        TLinesCase{"OneLine", "Hello world", 0, 200, {"Helloworld"}, 11},
        TLinesCase{"BreakAtSpace", "Hello world", 0, 60, {"Hello", "world"}, 11},
        TLinesCase{"LongWordRunsOverWhenABreakFollows", "abcdefghij kl", 0, 50, {"abcdefghij", "kl"}, 13},
        TLinesCase{"LastWordBrokenWhereItDoesNotFit", "ab cdefghij", 0, 50, {"ab", "cdefg", "hij"}, 11},
        TLinesCase{"BreakAfterHyphen", "well-known fact", 0, 90, {"well-", "known", "fact"}, 15},
        TLinesCase{"CarriageReturnEndsLine", "ab\r\ncd", 0, 200, {"ab", "cd"}, 6},
        TLinesCase{"SoftHyphenJoined", QString("Silben") + QChar(0xA6) + "trennung", 0, 200, {"Silbentrennung"}, 15},
        TLinesCase{
            "SoftHyphenBroken", QString("Silben") + QChar(0xA6) + "trennung", 0, 100, {"Silben-", "trennung"}, 15},
        TLinesCase{"FillBreaksAnywhere", "abc defgh", 4, 40, {"abc", "defg", "h"}, 9},
        TLinesCase{"FillBreaksInsideWords", "abcdefgh", 4, 35, {"abc", "def", "gh"}, 8},
        TLinesCase{"FirstCharTooWideIsDropped", "W", 0, 5, {}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BlockText, EmptyLinesMoveTheBaseline)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 0;
    TGPGraphicsPath path;
    Lay(block, "a\r\n\r\nb", 200, nullptr, &path);
    const auto groups = GroupBounds(path);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_FLOAT_EQ(groups[0].Y + groups[0].Height, 100);
    EXPECT_FLOAT_EQ(groups[1].Y + groups[1].Height, 300);
}

TEST(BlockText, LeadingSpacesIndentTheFirstLine)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 0;
    TGPGraphicsPath path;
    Lay(block, "   ab cd", 40, nullptr, &path);
    const auto groups = GroupBounds(path);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_FLOAT_EQ(groups[0].X, 30); // the box's own left edge is taken off
    EXPECT_FLOAT_EQ(groups[2].X, 0);  // the next line has no indent
}

TEST(BlockText, FillSpacesOutAllButTheLastLine)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 4;
    TGPGraphicsPath path;
    EXPECT_EQ(Lay(block, "abcdefghij", 45, nullptr, &path), (std::vector<QString>{"abcd", "efgh", "ij"}));
    const auto g = GroupBounds(path);
    ASSERT_EQ(g.size(), 10u);
    // Four boxes 38 wide, gap (45 - 38) / 4 after each of the first three.
    EXPECT_FLOAT_EQ(g[0].X, 0);
    EXPECT_NEAR(g[1].X, 10 + 1.75, 1e-4);
    EXPECT_NEAR(g[3].X + g[3].Width, 38 + 3 * 1.75, 1e-4);
    // The last line stays as it is.
    EXPECT_FLOAT_EQ(g[9].X - g[8].X, 10);

    // A line ending in a carriage return is not spaced out either.
    path.Reset();
    EXPECT_EQ(Lay(block, "ab\r\ncdefgh", 45, nullptr, &path), (std::vector<QString>{"ab", "cdef", "gh"}));
    const auto h = GroupBounds(path);
    ASSERT_EQ(h.size(), 8u);
    EXPECT_FLOAT_EQ(h[1].X - h[0].X, 10);
    EXPECT_NEAR(h[3].X - h[2].X, 10 + 1.75, 1e-4);
}

TEST(BlockText, JustifyChoosesBetweenStretchingAndCompressing)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 3;
    // The line stops inside "cc": "aa bb" (50) would need 50 % stretch, "aa bb cc" (80) needs
    // 0.9375 compression; with the ratios capped at 1.02 and 0.99 the longer line wins, as
    // 1 / 0.99 < 1.02.
    EXPECT_EQ(Lay(block, "aa bb cc dd", 75), (std::vector<QString>{"aabbcc", "dd"}));
    // The line stops after a blank: the longer alternative is the line as built.
    EXPECT_EQ(Lay(block, "aa bb cc dd", 64), (std::vector<QString>{"aabb", "ccdd"}));
    // A shorter line that needs little stretch is kept: "aaaa" (2000) to 2020.1 is S = 1.01005,
    // "aaaa bbbb" (2050) gives C = 0.99, 1 / C = 1.0101 >= S.
    TGPBlockText wide;
    wide.SetFontObject(Boxes({}, {{u'a', 500}}));
    wide.HorzAlign = 3;
    EXPECT_EQ(Lay(wide, "aaaa bbbb c", 2020.1f), (std::vector<QString>{"aaaa", "bbbbc"}));
    // "aaaa bb" (2030) needs only 0.995 compression, less than the 1.01 stretch: longer.
    EXPECT_EQ(Lay(wide, "aaaa bb c", 2020.1f), (std::vector<QString>{"aaaabb", "c"}));
    // Left alignment always takes the shorter line.
    block.HorzAlign = 0;
    EXPECT_EQ(Lay(block, "aa bb cc dd", 75), (std::vector<QString>{"aabb", "ccdd"}));
}

TEST(BlockText, JustifiedLineIsSpacedToTheWidthOrScaledWithVariableWidth)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 3;
    TGPGraphicsPath path;
    Lay(block, "ab cd ef", 60, nullptr, &path);
    auto g = GroupBounds(path);
    ASSERT_EQ(g.size(), 6u);
    // First line "ab cd": bounds 48 wide, 5 glyphs with the space, gap 12 / 5.
    EXPECT_FLOAT_EQ(g[0].X, 0);
    EXPECT_NEAR(g[3].X + g[3].Width, 48 + 4 * 2.4f, 1e-4);

    path.Reset();
    Lay(block, "ab cd ef", 60, nullptr, &path, false, QString(), 0, true);
    g = GroupBounds(path);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_NEAR(g[0].X, 0, 1e-4);
    EXPECT_NEAR(g[3].X + g[3].Width, 60, 1e-4);
    EXPECT_NEAR(g[0].Width, 8 * 60.0f / 48, 1e-4);
    // The last line is not stretched.
    EXPECT_NEAR(g[5].X - g[4].X, 10, 1e-4);
}

TEST(BlockText, AlignmentTable)
{
    struct TCase {
        std::uint8_t Align;
        QString Text;
        float Left, Right;
    };
    const TCase cases[] = {
        {0, "ab", 0, 18},   {1, "ab", 41, 59},
        {2, "ab", 82, 100}, {2, "ab  ", 62, 80}, // the last line's trailing blanks count on the right
        {3, "ab", 0, 18},                        // the last line of a justified block is not spread
    };
    for (const TCase& c : cases) {
        TGPBlockText block;
        block.SetFontObject(Boxes());
        block.HorzAlign = c.Align;
        TGPGraphicsPath path;
        Lay(block, c.Text, 100, nullptr, &path);
        TGPRectF b;
        path.GetBounds(b);
        EXPECT_FLOAT_EQ(b.X, c.Left) << int(c.Align) << " " << c.Text.toStdString();
        EXPECT_FLOAT_EQ(b.X + b.Width, c.Right) << int(c.Align) << " " << c.Text.toStdString();
    }
}

TEST(BlockText, KerningShortensTheLine)
{
    TGPBlockText block;
    block.SetFontObject(Boxes({{u'A', u'V', -5}}));
    block.HorzAlign = 0;
    // "AVAV" is 40 wide without kerning, 30 with it: it fits into 35 only kerned.
    EXPECT_EQ(Lay(block, "AVAV", 35), (std::vector<QString>{"AVAV"}));
    TGPBlockText plain;
    plain.SetFontObject(Boxes());
    plain.HorzAlign = 0;
    EXPECT_EQ(Lay(plain, "AVAV", 35), (std::vector<QString>{"AVA", "V"}));
}

TEST(BlockText, RepeatWithSeparatorFillsToTheBottom)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 0;
    const auto lines = Lay(block, "A\r\nB", 100, nullptr, nullptr, true, " * ", 350);
    ASSERT_EQ(lines.size(), 3u); // baselines 100, 200, 300; 400 passes 350
    QString all;
    for (const QString& l : lines)
        all += l;
    EXPECT_TRUE(QString("A*B*").repeated(10).startsWith(all)) << all.toStdString();
    EXPECT_GE(all.size(), 12);
}

TEST(BlockText, RepeatedTextEndingInABlankWrapsCleanly)
{
    // "ab " fits the line; the repeat wraps round and the next "a" does not fit after the
    // blank: the blank is taken back and every line holds "ab".
    for (const std::uint8_t align : {0, 3, 4}) {
        TGPBlockText block;
        block.SetFontObject(Boxes());
        block.HorzAlign = align;
        int consumed = -1;
        const auto lines = Lay(block, "ab ", 35, &consumed, nullptr, true, QString(), 450);
        EXPECT_EQ(lines, std::vector<QString>(4, "ab")) << int(align);
        EXPECT_GE(consumed, 0);
        EXPECT_LE(consumed, 3);
    }
    const auto envelope = BoxEnvelope(TGPRectF{0, 0, 35, 105});
    TGPGraphicsPath path;
    float lineHeight = 0;
    envelope->LayoutEnvelope(path, "ab ", lineHeight, QString(), true, false, false);
    EXPECT_EQ(MarkerGroups(path), 6);
}

TEST(BlockText, RepeatDoesNotRunForeverOnTextWithoutWidth)
{
    TGPBlockText block;
    block.SetFontObject(Boxes());
    block.HorzAlign = 4;
    TGPGraphicsPath path;
    bool descender = false;
    block.LayoutLines(path, QString(QChar(0xA6)), descender, QString(), true, false, 100, 100, 1000, 50);
    block.LayoutLines(path, "\n\n", descender, "\n", true, false, 100, 100, 1000, 50);
    block.LayoutLines(path, "ab", descender, QString(), true, false, 0, 100, 1000, 50);
    EXPECT_EQ(path.GetPointCount(), 2 * 4); // "ab" once: the zero line height stops the repeat
}

TEST(BlockText, LayoutTextPlacesTheBlockVertically)
{
    // Text metrics: ascent 24, descent 6, internal leading 4, external leading 1: line 35.
    struct TCase {
        std::uint8_t VAlign;
        bool Descent;
        QString Text;
        float Top; // of the bounds
    };
    const TCase cases[] = {
        {0, false, "a", 100 + 24 - BoxHeight(u'a')},
        // Centre: rect y - bounds y / 2 + (rect height - bounds height) / 2.
        {1, false, "a", 100 + (24 - BoxHeight(u'a')) / 2 + (200 - BoxHeight(u'a')) / 2},
        // Bottom: rect y - bounds y + rect height - height - external leading.
        {2, false, "a", 100 + 200 - BoxHeight(u'a') - 1},
        // With Descent and no descender the block counts the descent less the external leading.
        {2, true, "a", 100 + 200 - (BoxHeight(u'a') + 5) - 1},
        {2, true, "g", 100 + 200 - (BoxHeight(u'g') + 5) - 1},
    };
    for (const TCase& c : cases) {
        TGPBlockText block;
        block.SetFontObject(Boxes());
        TGPGraphicsPath path;
        float lineHeight = 0;
        TGPRectF bounds;
        const int n = block.LayoutText(path, c.Text, lineHeight, bounds, QString(), false, false, c.Descent, c.VAlign,
                                       0, TGPRectF{50, 100, 300, 200});
        EXPECT_EQ(n, 1);
        EXPECT_FLOAT_EQ(lineHeight, 35);
        TGPRectF b;
        path.GetBounds(b);
        EXPECT_NEAR(b.Y, c.Top, 1e-4) << int(c.VAlign) << c.Descent << c.Text.toStdString();
        EXPECT_NEAR(b.Y, bounds.Y, 1e-4);
        EXPECT_NEAR(b.Height, bounds.Height, 1e-4);
        EXPECT_FLOAT_EQ(b.X, 50);
    }
}

TEST(BlockText, BreakKinds)
{
    TGPBlockText block;
    EXPECT_EQ(block.BreakKindOf(u'a', 10), 4);
    EXPECT_EQ(block.BreakKindOf(u'-', 13), 5);
    EXPECT_EQ(block.BreakKindOf(u'-', u'x'), 3);
    EXPECT_EQ(block.BreakKindOf(u'/', u' '), 3);
    EXPECT_EQ(block.BreakKindOf(u'a', u' '), 7);
    EXPECT_EQ(block.BreakKindOf(u'a', 0xA6), 11);
    EXPECT_EQ(block.BreakKindOf(u'a', u'b'), 0);
    EXPECT_EQ(block.BreakKindAt("a-b", 3), 3);
    EXPECT_EQ(block.BreakKindAt(" x", 1), 7);
    EXPECT_EQ(block.BreakKindAt("x", 0), 0);
    EXPECT_EQ(block.BreakKindAt("x", 2), 0);
}

// --- envelopes --------------------------------------------------------------------------------

TEST(EnvelopeText, AnnulusGivesNoStripAcrossTheHole)
{
    TGPGraphicsPath ring(TFillMode::Alternate);
    ring.AddEllipse(0, 0, 400, 400);
    ring.AddEllipse(100, 100, 200, 200);
    TGPEnvelopeText envelope(ring, 0.25f);
    envelope.SetFontObject(Boxes());
    const TBTStrips strips = envelope.ComputeStrips();
    // (6 + 4 + 1 + 400) / 35 = 11 lines; first top 0 + (400 - (11 * 35 - 11)) / 2 = 13.
    int acrossHole = 0;
    for (const TBTStrip& s : strips) {
        EXPECT_GT(s.Width, 0);
        if (s.X < 200 && s.X + s.Width > 200)
            ++acrossHole;
        if (s.Y > 100 && s.Y - 20 < 300) { // lines meeting the hole
            EXPECT_TRUE(s.X + s.Width <= 200.5f || s.X >= 199.5f);
        }
    }
    EXPECT_GT(acrossHole, 0); // lines above and below the hole span the ring
    EXPECT_GT(strips.size(), 11u);
    EXPECT_FLOAT_EQ(strips.front().Y, 13 + 24 - 4);
}

TEST(EnvelopeText, StripLiesWhereTopAndBaselineAreBothInside)
{
    // Trapezoid narrowing downwards: x from 0..200 at y = 0 to 50..150 at y = 70. Two lines of
    // 35 exactly: (11 + 70) / 35 = 2, first top (70 - (70 - 11)) / 2 = 5.5.
    const TGPPointF pts[] = {{0, 0}, {200, 0}, {150, 70}, {50, 70}};
    TGPGraphicsPath trapezoid;
    trapezoid.AddPolygon(pts, 4);
    TGPEnvelopeText envelope(trapezoid, 0.25f);
    envelope.SetFontObject(Boxes());
    const TBTStrips strips = envelope.ComputeStrips();
    ASSERT_EQ(strips.size(), 2u);
    // The baseline (top + 24) is the narrower line: x = 50 * y / 70 on the left.
    const float base0 = 5.5f + 24;
    EXPECT_NEAR(strips[0].X, 50 * base0 / 70, 1e-3);
    EXPECT_NEAR(strips[0].Width, 200 - 2 * 50 * base0 / 70, 1e-3);
    EXPECT_NEAR(strips[0].Y, base0 - 4, 1e-4);
    EXPECT_NEAR(strips[1].Y, base0 + 35 - 4, 1e-4);
}

namespace {

struct TStripsCase {
    const char* Name;
    std::vector<TGPRectF> Boxes; // added as rectangles; crossings toggle, so boxes inside boxes are holes
    std::vector<TBTStrip> Strips;
};

} // namespace

class EnvelopeStrips : public ::testing::TestWithParam<TStripsCase> {};

// Lines are 35 high with the top line 24 above the baseline; strips lie 4 (the internal
// leading) above the baseline.
TEST_P(EnvelopeStrips, Table)
{
    const TStripsCase& c = GetParam();
    TGPGraphicsPath outline;
    for (const TGPRectF& r : c.Boxes)
        outline.AddRectangle(r);
    TGPEnvelopeText envelope(outline, 0.25f);
    envelope.SetFontObject(Boxes());
    const TBTStrips strips = envelope.ComputeStrips();
    ASSERT_EQ(strips.size(), c.Strips.size());
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_NEAR(strips[i].X, c.Strips[i].X, 1e-4) << i;
        EXPECT_NEAR(strips[i].Y, c.Strips[i].Y, 1e-4) << i;
        EXPECT_NEAR(strips[i].Width, c.Strips[i].Width, 1e-4) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EnvelopeStrips,
                         ::testing::Values(
                             // (11 + 70) / 35 = 2 lines; the first top at (70 - (2 * 35 - 11)) / 2 = 5.5, baselines
                             // 29.5 and 64.5.
                             TStripsCase{"Box", {{0, 0, 100, 70}}, {{0, 25.5f, 100}, {0, 60.5f, 100}}},
                             TStripsCase{"TooLowForALine", {{0, 0, 100, 20}}, {}},
                             TStripsCase{"TwoBoxesSideBySide",
                                         {{0, 0, 40, 70}, {60, 0, 40, 70}},
                                         {{0, 25.5f, 40}, {60, 25.5f, 40}, {0, 60.5f, 40}, {60, 60.5f, 40}}},
                             // 105 high: three lines, tops 5.5, 40.5, 75.5; the middle line lies in the hole's
                             // height and is split round it.
                             TStripsCase{"FrameAroundAHole",
                                         {{0, 0, 100, 105}, {30, 35, 40, 35}},
                                         {{0, 25.5f, 100}, {0, 60.5f, 30}, {70, 60.5f, 30}, {0, 95.5f, 100}}},
                             // Only the first baseline (29.5) passes through the hole: the strips keep clear of it.
                             TStripsCase{"HoleAtTheBaselineOnly",
                                         {{0, 0, 100, 70}, {30, 20, 40, 15}},
                                         {{0, 25.5f, 30}, {70, 25.5f, 30}, {0, 60.5f, 100}}},
                             // Only the first top line (5.5) passes through the notch.
                             TStripsCase{"HoleAtTheTopLineOnly",
                                         {{0, 0, 100, 70}, {30, 2, 40, 8}},
                                         {{0, 25.5f, 30}, {70, 25.5f, 30}, {0, 60.5f, 100}}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(EnvelopeText, ReturnsUseUpStripsAndUnfittableTextLeavesThemEmpty)
{
    const auto envelope = BoxEnvelope(TGPRectF{0, 0, 45, 105});
    ASSERT_EQ(envelope->ComputeStrips().size(), 3u);
    TGPGraphicsPath path;
    float lineHeight = 0;
    // An empty line takes the second strip: "cd" lands in the third.
    EXPECT_EQ(envelope->LayoutEnvelope(path, "ab\r\n\r\ncd", lineHeight, QString(), false, false, false), 8);
    auto g = GroupBounds(path);
    ASSERT_EQ(g.size(), 4u);
    // The pen's baseline is the strip's y.
    EXPECT_NEAR(g[1].Y + g[1].Height, 25.5f, 1e-3);
    EXPECT_NEAR(g[2].Y + g[2].Height, 95.5f, 1e-3);

    // A character wider than every strip: nothing is laid and the text position stays at 0.
    const auto slit = BoxEnvelope(TGPRectF{0, 0, 5, 105});
    TGPGraphicsPath none;
    EXPECT_EQ(slit->LayoutEnvelope(none, "ab", lineHeight, QString(), false, false, false), 0);
    EXPECT_EQ(none.GetPointCount(), 0);
}

TEST(EnvelopeText, FillsTheStripsInOrder)
{
    TGPGraphicsPath box;
    box.AddRectangle(TGPRectF{0, 0, 45, 70});
    TGPEnvelopeText envelope(box, 0.25f);
    envelope.SetFontObject(Boxes());
    TGPGraphicsPath path;
    float lineHeight = 0;
    const int n = envelope.LayoutEnvelope(path, "abcd efgh ijkl", lineHeight, QString(), false, false, false);
    EXPECT_FLOAT_EQ(lineHeight, 35);
    const auto g = GroupBounds(path);
    ASSERT_EQ(g.size(), 8u); // two strips hold two words
    EXPECT_EQ(n, 10);
    // Justified: "abcd" alone is the line; its last line kind 7 stretches it to the strip.
    EXPECT_NEAR(g[3].X + g[3].Width, 38 + 3 * (45 - 38) / 4.0f, 1e-3);
    EXPECT_GT(g[4].Y, g[3].Y + 30);

    // Repeat wraps round into every strip.
    path.Reset();
    envelope.LayoutEnvelope(path, "ab", lineHeight, QString(), true, false, false);
    EXPECT_EQ(MarkerGroups(path), 4);
}
