// The rich text layout with a measurer of fixed-width fonts: line breaking, alignment and
// justification, the four tab kinds with leaders, bullets, line breaks, super- and subscript,
// underlines and highlights.
#include "text/RtfLayout.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

namespace {

// Every character is Size x 10 twips wide (at 0.6 of the size for super- and subscript), also
// a blank; a font of size s has ascent 16 s, descent 4 s and line height 23 s.
class TFixedMeasurer : public TRTFMeasurer {
public:
    TRTFFontMetrics SelectFont(std::int32_t, std::uint8_t, TRTFVerticalKind Vertical, float Size) override
    {
        ++Selections;
        const bool script = Vertical != TRTFVerticalKind::Normal;
        FSize = script ? Size * 0.6f : Size;
        TRTFFontMetrics m;
        m.Ascent = 16 * FSize;
        m.Descent = 4 * FSize;
        m.LineHeight = 23 * FSize;
        m.UnderlineThickness = m.LineHeight / 14;
        if (script)
            m.LineHeight /= 0.6f;
        m.BlankWidth = 10 * FSize;
        return m;
    }
    float TextWidth(QStringView Text) override
    {
        qsizetype n = Text.size();
        while (n > 0 && Text[n - 1] == u' ')
            --n;
        return float(n) * 10 * FSize;
    }
    int Selections = 0;

private:
    float FSize = 12;
};

TRTFLayout LayOut(const QString& rtf, float width, TRTFMeasurer* measurer = nullptr)
{
    TFixedMeasurer own;
    return LayoutRTFParagraphs(ReadRTF(rtf), width, measurer ? *measurer : own);
}

// "{\rtf1\fs20 " + body + "\par}": 10 points, 100 twips a character.
QString RtfDocument(const char16_t* body)
{
    return QStringLiteral("{\\rtf1\\fs20 ") + QString::fromUtf16(body) + QStringLiteral("\\par}");
}

// The pieces of each line as "text@x", lines joined by " / ".
QString Placed(const TRTFLayout& layout)
{
    QStringList lines;
    for (const TRTFLine& line : layout.Lines) {
        QStringList pieces;
        for (const TRTFPiece& p : line.Pieces)
            pieces << QStringLiteral("%1@%2").arg(p.RightAligned ? QStringLiteral("<leader>") : p.Text).arg(p.X);
        lines << pieces.join(u' ');
    }
    return lines.join(QStringLiteral(" / "));
}

struct TLayoutCase {
    const char* Name;
    const char16_t* Body;
    float Width;
    const char* Expected;
};

void PrintTo(const TLayoutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RtfLayoutTable : public ::testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST_P(RtfLayoutTable, PiecesLandWhereExpected)
{
    const TLayoutCase& c = GetParam();
    EXPECT_EQ(Placed(LayOut(RtfDocument(c.Body), c.Width)).toStdString(), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Breaking, RtfLayoutTable,
    ::testing::Values(
        TLayoutCase{"one line", u"aaa bbb", 10000, "aaa @0 bbb@400"},
        // The pen passing the right edge ends the line.
        TLayoutCase{"edge reached", u"aaa bbb ccc", 700, "aaa @0 bbb @400 / ccc@0"},
        // A word that does not fit but would on a whole line moves there; its empty piece stays.
        TLayoutCase{"word moves", u"aaa bbb ccc", 650, "aaa @0 @400 / bbb @0 @400 / ccc@0"},
        // A word breaks after a hyphen when only its first part fits.
        TLayoutCase{"hyphen break", u"aaaa bbbb-cccc", 1000, "aaaa @0 bbbb-@500 / cccc@0"},
        // "(" belongs to the start of the next line.
        TLayoutCase{"bracket break", u"aaaa bbb(ccc", 1000, "aaaa @0 bbb@500 / (ccc@0"},
        // A word longer than a line is cut where the line ends, also in the middle of a line.
        // A line that ends at the right edge is followed by the empty last line of the paragraph.
        TLayoutCase{"overlong word", u"abcdefghij", 500, "abcde@0 / fghij@0 / "},
        TLayoutCase{"overlong mid-line", u"ab abcdefghij", 500, "ab @0 ab@300 / cdefg@0 / hij@0"},
        // When not even one character fits, each line takes one.
        TLayoutCase{"narrower than a character", u"abc", 50, "a@0 / b@0 / c@0 / "},
        TLayoutCase{"right indent beyond the left edge", u"\\ri5000 abc", 1000, "a@0 / b@0 / c@0 / "},
        // Alignment: the used width (without the last blanks) against the right edge.
        TLayoutCase{"right", u"\\qr aa bb", 1000, "aa @500 bb@800"},
        TLayoutCase{"right indent", u"\\qr\\ri100 aa", 1000, "aa@700"},
        TLayoutCase{"centre", u"\\qc aa bb", 1000, "aa @250 bb@550"},
        TLayoutCase{"centre between the indents", u"\\qc\\li400 aa", 1000, "aa@600"},
        // Justify: the space left goes between the words; not on the last line, not
        // on a line of one word, nor after a tab in the paragraph.
        TLayoutCase{"justify", u"\\qj aa bb cc dd ee", 1000, "aa @0 bb @400 cc @800 @1100 / dd @0 ee@300"},
        TLayoutCase{"justify keeps a word in two formats whole", u"\\qj aa b\\b b\\b0 b cc dd", 1000,
                    "aa @0 b@350 b@450 b @550 cc @800 / dd@0"},
        TLayoutCase{"justify gives a run of blanks no gap of its own", u"\\qj\\ul aa\\ulnone  bb cc dd", 1000,
                    "aa@0  @200 bb @400 cc @800 @1100 / dd@0"},
        TLayoutCase{"justify one word", u"\\qj aaaaaaaaa bb", 1000, "aaaaaaaaa @0 / bb@0"},
        TLayoutCase{"justify with indent", u"\\qj\\li200 aa bb cc dd", 1100, "aa @200 bb @550 cc @900 / dd@200"},
        TLayoutCase{"no justify after a tab", u"\\qj aa\\tab bb cc dd ee ff gg", 1100,
                    "aa@0 @200 bb @720 @1020 / cc @0 dd @300 ee @600 ff @900 / gg@0"},
        TLayoutCase{"justify every line but the last", u"\\qj aa bb cc dd ee ff gg hh", 1050,
                    "aa @0 bb @425 cc @850 @1150 / dd @0 ee @425 ff @850 @1150 / gg @0 hh@300"}));

INSTANTIATE_TEST_SUITE_P(
    Tabs, RtfLayoutTable,
    ::testing::Values(
        TLayoutCase{"default stop", u"a\\tab b", 10000, "a@0 @100 b@720"},
        TLayoutCase{"next default stop", u"aaaaaaaa\\tab b", 10000, "aaaaaaaa@0 @800 b@1440"},
        TLayoutCase{"left stop", u"\\tx1000 a\\tab b", 10000, "a@0 @100 b@1000"},
        TLayoutCase{"stops left of the pen are passed", u"\\tx50\\tx1000 a\\tab b", 10000, "a@0 @100 b@1000"},
        TLayoutCase{"stops in the order given", u"\\tx2000\\tx1000 a\\tab b", 10000, "a@0 @100 b@2000"},
        // Right, centre and decimal stops align the next run.
        TLayoutCase{"right stop", u"\\tqr\\tx3000 a\\tab bbb", 10000, "a@0 @100 bbb@2700"},
        TLayoutCase{"centre stop", u"\\tqc\\tx3000 a\\tab bbbb", 10000, "a@0 @100 bbbb@2800"},
        TLayoutCase{"decimal stop", u"\\tqdec\\tx3000 a\\tab 1.234,56", 10000, "a@0 @100 1.234,56@2500"},
        TLayoutCase{"decimal stop, sign", u"\\tqdec\\tx3000 a\\tab -1.234", 10000, "a@0 @100 -1.234@2400"},
        TLayoutCase{"decimal stop, no number", u"\\tqdec\\tx3000 a\\tab abc", 10000, "a@0 @100 abc@2700"},
        TLayoutCase{"right stop, text too wide", u"\\tqr\\tx300 a\\tab bbbbb", 10000, "a@0 @100 bbbbb@100"},
        // A dotted leader fills the gap up to the stop.
        TLayoutCase{"leader", u"\\tldot\\tx3000 a\\tab b", 10000, "a@0 <leader>@100 b@3000"},
        // On the first line of a hanging indent the left indent is a stop.
        TLayoutCase{"hanging indent", u"\\fi-360\\li360 a\\tab b", 10000, "a@0 @100 b@360"},
        TLayoutCase{"bullet tab", u"\\fi-360\\li360\\bullet\\tab b", 10000, "\u2022@0 @100 b@360"},
        TLayoutCase{"stop before the indent", u"\\fi-360\\li360\\tx200 a\\tab b", 10000, "a@0 @100 b@200"},
        TLayoutCase{"indent wins a tie", u"\\fi-360\\li360\\tqr\\tx360 a\\tab b", 10000, "a@0 @100 b@360"},
        TLayoutCase{"not on later lines", u"\\fi-360\\li360 aaaa\\line a\\tab b", 10000, "aaaa@0 / a@360 @460 b@720"}));

TEST(RtfLayout, LeaderTextAndWidth)
{
    const TRTFLayout layout = LayOut(RtfDocument(u"\\tqr\\tlhyph\\tx3000 a\\tab bb"), 10000);
    ASSERT_EQ(layout.Lines.size(), 1u);
    const TRTFPiece& tab = layout.Lines[0].Pieces.at(1);
    EXPECT_TRUE(tab.RightAligned);
    EXPECT_EQ(tab.Text, QString(RTFLeaderCopies, u'-'));
    EXPECT_EQ(tab.X, 100);
    EXPECT_EQ(tab.Width, 2700); // up to where the right-aligned text begins
    EXPECT_EQ(tab.X + tab.Width, layout.Lines[0].Pieces.at(2).X);

    const std::pair<TRTFLeader, char16_t> chars[] = {{TRTFLeader::None, 0},        {TRTFLeader::Dots, '.'},
                                                     {TRTFLeader::Hyphens, '-'},   {TRTFLeader::Underline, '_'},
                                                     {TRTFLeader::ThickLine, '~'}, {TRTFLeader::EqualSigns, '='}};
    for (const auto& [leader, c] : chars)
        EXPECT_EQ(RTFLeaderChar(leader), QChar(c));
    // A default stop has no leader.
    const TRTFLayout none = LayOut(RtfDocument(u"\\tldot\\tx100 aaaa\\tab b"), 10000);
    EXPECT_FALSE(none.Lines[0].Pieces.at(1).RightAligned);
}

TEST(RtfLayout, ALastParagraphWithoutParIsNotShown)
{
    EXPECT_EQ(Placed(LayOut(QStringLiteral("{\\rtf1 aa\\par bb}"), 1000)), "aa@0");
    EXPECT_TRUE(LayOut(QStringLiteral("{\\rtf1 aa}"), 1000).Lines.empty());
    EXPECT_TRUE(LayOut(QStringLiteral("no group"), 1000).Lines.empty());
}

TEST(RtfLayout, LineHeightsAndTops)
{
    struct TCase {
        const char16_t* Body;
        std::vector<float> Heights;
    };
    const TCase cases[] = {
        {u"a\\line\\line b", {230, 230, 230}},
        // The empty line takes the height of the font of the line break that ends it.
        {u"a\\line\\fs40\\line b", {230, 460, 460}},
        // An empty paragraph is as high as its own font.
        {u"a\\par\\fs40\\par\\fs20 b", {230, 460, 230}},
        // The line is as high as its largest font; superscript keeps the full height.
        {u"a\\fs40 b\\fs20\\super c", {460}},
    };
    for (const TCase& c : cases) {
        const TRTFLayout layout = LayOut(RtfDocument(c.Body), 10000);
        std::vector<float> heights, tops;
        float y = 0;
        for (const TRTFLine& line : layout.Lines) {
            heights.push_back(line.Height);
            EXPECT_EQ(line.Top, y);
            y += line.Height;
        }
        EXPECT_EQ(heights, c.Heights) << QString::fromUtf16(c.Body).toStdString();
        EXPECT_EQ(layout.Height, y);
    }
}

TEST(RtfLayout, SuperscriptAndSubscript)
{
    const TRTFLayout layout = LayOut(RtfDocument(u"aa\\super b\\nosupersub\\sub c\\nosupersub d"), 10000);
    ASSERT_EQ(layout.Lines.size(), 1u);
    const TRTFLine& line = layout.Lines[0];
    EXPECT_EQ(line.Baseline, 160);
    const auto& p = line.Pieces;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].Top, 0);             // baseline - ascent
    EXPECT_EQ(p[1].Top, 0);             // superscript: the line top
    EXPECT_EQ(p[1].Width, 60);          // at 0.6 of the size
    EXPECT_EQ(p[2].Top, 160 - 96 + 24); // subscript: lowered by its descent
    EXPECT_EQ(p[3].X, 200 + 60 + 60);
    EXPECT_EQ(p[1].VerticalKind, TRTFVerticalKind::Superscript);
    EXPECT_EQ(p[2].VerticalKind, TRTFVerticalKind::Subscript);
    // A larger font later on the line lowers the baseline for all pieces.
    const TRTFLayout mixedLayout = LayOut(RtfDocument(u"a \\fs40 B"), 10000);
    const TRTFLine& mixed = mixedLayout.Lines.at(0);
    EXPECT_EQ(mixed.Baseline, 320);
    EXPECT_EQ(mixed.Pieces[0].Top, 320 - 160);
    EXPECT_EQ(mixed.Pieces[1].Top, 0);
}

TEST(RtfLayout, Underlines)
{
    const float t10 = 230.0f / 14, t20 = 460.0f / 14, tSub = 138.0f / 14;
    struct TCase {
        const char16_t* Body;
        std::vector<TRTFUnderline> Expected;
    };
    const TCase cases[] = {
        // One stroke over consecutive underlined pieces, blanks between them included.
        {u"\\ul aa bb\\ulnone  cc", {{0, 500, 160 + 1.5f * t10, t10, 0, false}}},
        {u"\\uld aa\\ulnone  b", {{0, 200, 160 + 1.5f * t10, t10, 0, true}}},
        // A change of colour starts a new stroke.
        {u"{\\colortbl;\\red255\\green0\\blue0;}\\ul aa \\cf1 bb",
         {{0, 200, 160 + 1.5f * t10, t10, 0, false}, {300, 500, 160 + 1.5f * t10, t10, 1, false}}},
        // The stroke takes the thickest font since the underline began.
        {u"\\ul\\fs40 AA \\fs20 b", {{0, 700, 320 + 1.5f * t20, t20, 0, false}}},
        // Subscript: below the descent, in the small font's thickness.
        {u"a\\ul\\sub b", {{100, 160, 160 + 24 + 1.5f * tSub, tSub, 0, false}}},
    };
    for (const TCase& c : cases) {
        const TRTFLayout layout = LayOut(RtfDocument(c.Body), 10000);
        ASSERT_EQ(layout.Lines.size(), 1u);
        const auto& got = layout.Lines[0].Underlines;
        ASSERT_EQ(got.size(), c.Expected.size()) << QString::fromUtf16(c.Body).toStdString();
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].Left, c.Expected[i].Left);
            EXPECT_FLOAT_EQ(got[i].Right, c.Expected[i].Right);
            EXPECT_FLOAT_EQ(got[i].Y, c.Expected[i].Y);
            EXPECT_FLOAT_EQ(got[i].PenWidth, c.Expected[i].PenWidth);
            EXPECT_EQ(got[i].ColorIndex, c.Expected[i].ColorIndex);
            EXPECT_EQ(got[i].Dotted, c.Expected[i].Dotted);
        }
    }
}

TEST(RtfLayout, Highlights)
{
    struct TCase {
        const char16_t* Body;
        std::vector<std::tuple<float, float, int>> Expected;
    };
    const TCase cases[] = {
        {u"\\highlight1 aa \\highlight0 bb", {{0, 300, 1}}},
        {u"aa \\highlight2 bb", {{300, 500, 2}}},
        {u"\\highlight1 a \\highlight2 b \\highlight0 c", {{0, 200, 1}, {200, 400, 2}}},
        {u"\\qr\\highlight1 aa", {{9800, 10000, 1}}},
        {u"aa bb", {}},
    };
    for (const TCase& c : cases) {
        const TRTFLayout layout = LayOut(RtfDocument(c.Body), 10000);
        const TRTFLine& line = layout.Lines.at(0);
        std::vector<std::tuple<float, float, int>> got;
        for (const TRTFHighlight& h : line.Highlights)
            got.emplace_back(h.Left, h.Right, h.ColorIndex);
        EXPECT_EQ(got, c.Expected) << QString::fromUtf16(c.Body).toStdString();
    }
}

TEST(RtfLayout, Bullets)
{
    // A short bullet sits in the hanging indent; the text begins at the left indent.
    const TRTFLayout a = LayOut(RtfDocument(u"{\\pntext\\f0\\'B7\\tab}\\fi-360\\li360 aaa bbb"), 800);
    ASSERT_EQ(a.Lines.size(), 2u);
    ASSERT_TRUE(a.Lines[0].Bullet.has_value());
    EXPECT_EQ(a.Lines[0].Bullet->X, 0);
    EXPECT_EQ(a.Lines[0].Bullet->Top, 160 - 8 * 16); // its baseline on the line's
    EXPECT_EQ(a.Lines[0].Bullet->Text, QString(QChar(0xB7)));
    EXPECT_EQ(Placed(a), "aaa @360 @760 / bbb@360");
    EXPECT_FALSE(a.Lines[1].Bullet.has_value());

    // A bullet wider than the indent pushes the text right by itself and a blank.
    const TRTFLayout b = LayOut(RtfDocument(u"{\\pntext 1.2.3.\\tab}\\fi-200\\li200 a"), 10000);
    EXPECT_EQ(Placed(b), "a@560");
    EXPECT_EQ(b.Lines[0].Bullet->X, 0);
}

TEST(RtfLayout, CharsThatFit)
{
    TFixedMeasurer m;
    m.SelectFont(0, 0, TRTFVerticalKind::Normal, 10);
    struct TCase {
        const char16_t* Text;
        float Width;
        int Expected;
    };
    const TCase cases[] = {
        {u"abcdef", 1000, 6},
        {u"abcdef", 600, 6},
        {u"abcdef", 599, 5},
        {u"abcdef", 50, 0},
        {u"ab   ", 200, 5},
        {u"ab   cd", 250, 5},
        {u"", 0, 0},
        // Never between the halves of a surrogate pair.
        {u"a\U0001F600b", 250, 1},
        {u"a\U0001F600b", 300, 3},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RTFCharsThatFit(m, QString::fromUtf16(c.Text), c.Width), c.Expected)
            << QString::fromUtf16(c.Text).toStdString() << " " << c.Width;
}

// The font is made again only when index, size, style or vertical kind change.
TEST(RtfLayout, FontsAreSelectedOnlyOnChange)
{
    TFixedMeasurer m;
    LayOut(RtfDocument(u"aa bb cc dd \\ul ee ff \\b gg hh"), 10000, &m);
    EXPECT_EQ(m.Selections, 2);
}

// Any width and any text end: every character appears once, every line advances.
TEST(RtfLayout, EveryCharacterIsPlacedOnce)
{
    const QString body =
        QStringLiteral("Ein langes Wort: Donaudampfschifffahrtsgesellschaft-Kapit\\'e4n und (Klammern) "
                       "\\tab 1.234,56 \\line fertig");
    for (float width : {1.0f, 99.0f, 350.0f, 777.0f, 2000.0f, 1e7f}) {
        const TRTFLayout layout = LayOut(RtfDocument(reinterpret_cast<const char16_t*>(body.utf16())), width);
        QString all;
        for (const TRTFLine& line : layout.Lines)
            for (const TRTFPiece& p : line.Pieces)
                if (!p.RightAligned)
                    all += p.Text;
        const TRTFDocument d = ReadRTF(RtfDocument(reinterpret_cast<const char16_t*>(body.utf16())));
        QString expected;
        for (const TRTFRun& r : d.Paragraphs[0].Runs)
            if (!r.IsTab() && !r.IsLineBreak())
                expected += r.Text;
        QString trimmedAll = all, trimmedExpected = expected;
        trimmedAll.remove(u' ');
        trimmedExpected.remove(u' ');
        EXPECT_EQ(trimmedAll, trimmedExpected) << width;
        EXPECT_LE(layout.Lines.size(), size_t(expected.size() + 5)) << width;
    }
}

// A word far longer than a line is measured for what each line holds, not whole for each line:
// 20,000 characters in lines of ten measure fewer than a million characters in all.
TEST(RtfLayout, LongWordsCostTheirLines)
{
    class TCounting : public TFixedMeasurer {
    public:
        float TextWidth(QStringView Text) override
        {
            Measured += Text.size();
            return TFixedMeasurer::TextWidth(Text);
        }
        qsizetype Measured = 0;
    };
    TCounting m;
    const TRTFLayout layout =
        LayOut(RtfDocument(reinterpret_cast<const char16_t*>(QString(20000, u'w').utf16())), 1000, &m);
    EXPECT_EQ(layout.Lines.size(), 2001u); // and the empty last line
    EXPECT_EQ(layout.Lines[5].Pieces.at(0).Text, QString(10, u'w'));
    EXPECT_LT(m.Measured, 1000000);
}
