// The RTF reader: control words, runs, paragraphs, the font, colour and bullet tables, the
// forgiving rules and hostile input.
#include "text/RtfReader.h"

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <ostream>

namespace {

// The runs of a paragraph as "text" or "text:flags" (flags in hex), empty runs left out,
// joined by "|".
QString Runs(const TRTFParagraph& p)
{
    QStringList parts;
    for (const TRTFRun& run : p.Runs) {
        if (run.Text.isEmpty())
            continue;
        parts << (run.Flags ? QStringLiteral("%1:%2").arg(run.Text).arg(run.Flags, 0, 16) : run.Text);
    }
    return parts.join(u'|');
}

// All paragraphs' runs, paragraphs joined by " / ".
QString AllRuns(const TRTFDocument& d)
{
    QStringList parts;
    for (const TRTFParagraph& p : d.Paragraphs)
        parts << Runs(p);
    return parts.join(QStringLiteral(" / "));
}

const TRTFRun& LastTextRun(const TRTFDocument& d)
{
    for (auto p = d.Paragraphs.rbegin(); p != d.Paragraphs.rend(); ++p)
        for (auto r = p->Runs.rbegin(); r != p->Runs.rend(); ++r)
            if (!r->Text.isEmpty())
                return *r;
    static const TRTFRun none;
    ADD_FAILURE() << "no text";
    return none;
}

struct TTextCase {
    const char* Rtf;
    const char16_t* Expected;
};

void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << c.Rtf;
}

class RtfRuns : public ::testing::TestWithParam<TTextCase> {};

} // namespace

TEST_P(RtfRuns, ReadAsExpected)
{
    const TTextCase& c = GetParam();
    EXPECT_EQ(AllRuns(ReadRTF(QString::fromLatin1(c.Rtf))), QString::fromUtf16(c.Expected));
}

// B = 1, I = 2, U = 4, dotted 8, strike 10, super 20, sub 40.
INSTANTIATE_TEST_SUITE_P(
    Table, RtfRuns,
    ::testing::Values(
        // A blank ends a run; the last run before "\par" ends there.
        TTextCase{R"({\rtf1 one two  three\par})", u"one |two | |three / "},
        // Groups do not scope formatting: bold leaks out of the group.
        TTextCase{R"({\rtf1 {\b bold} normal\par})", u"bold :1|normal:1 / "},
        // "\b", "\b1" and "\b " switch bold on, "\b0" off; the delimiter blank is not text.
        TTextCase{R"({\rtf1\b x\b0 y\par})", u"x:1|y / "}, TTextCase{R"({\rtf1\b1 x\b0 y\par})", u"x:1|y / "},
        TTextCase{R"({\rtf1\b\i x\par})", u"x:3 / "}, TTextCase{R"({\rtf1\b0\i1 x\i0 y\par})", u"x:2|y / "},
        // Underlines, strike-out, super- and subscript exclude each other as they should.
        TTextCase{R"({\rtf1\ul a\uld b\ulnone c\par})", u"a:4|b:8|c / "},
        TTextCase{R"({\rtf1\uld a\ul b\ul0 c\par})", u"a:8|b:4|c / "},
        TTextCase{R"({\rtf1\super a\sub b\nosupersub c\strike d\strike0 e\par})", u"a:20|b:40|c|d:10|e / "},
        // "\plain" and "\pard" clear the character flags.
        TTextCase{R"({\rtf1\b\i a\plain b\b c\pard d\par})", u"a:3|b|c:1|d / "},
        // Unicode characters: with "?" after the number, with a hex escape, negative numbers.
        TTextCase{R"({\rtf1 \u8364?\par})", u"\u20AC / "}, TTextCase{R"({\rtf1 \u8364 ?x\par})", u"\u20ACx / "},
        TTextCase{R"({\rtf1 \u8364\'80x\par})", u"\u20ACx / "}, TTextCase{R"({\rtf1 \u-4064?\par})", u"\uF020 / "},
        TTextCase{R"({\rtf1 {\u8364}x\par})", u"\u20ACx / "},
        // "\ucN" tells how many characters stand in for one.
        TTextCase{R"({\rtf1\uc0 \u8364 x\uc2\u8364 EUx\uc1\u8364\'80\'80\par})", u"\u20ACx|\u20ACx|\u20AC\u20AC / "},
        // An unknown word with a number leaves no digits and does not end the run.
        TTextCase{R"({\rtf1 a\sa200 b\par})", u"ab / "}, TTextCase{R"({\rtf1 a\expndtw-20 b\par})", u"ab / "},
        // Destinations marked with "\*" are skipped whole.
        TTextCase{R"({\rtf1{\*\generator Riched20 10.0.1;}{\*\x{nested}more}a\par})", u"a / "},
        // Hex escapes are Windows-1252 text, also a brace; raw line ends and tabs are no text.
        TTextCase{"{\\rtf1 \\'e4\\'80\\'7b\r\n\tz\\par}", u"\u00E4\u20AC{z / "},
        // Escaped characters.
        TTextCase{R"({\rtf1 C:\\x \{y\} a\~b Silben\-trennung a\_b\par})",
                  u"C:\\x |{y} |a\u00A0b |Silben\u00ADtrennung |a\u2011b / "},
        // An escaped backslash before an apostrophe; escaped braces in a skipped group.
        TTextCase{R"({\rtf1 C:\\'fc {\*\skip \} \{ }y\par})", u"C:\\'fc |y / "},
        // Words that add a character do not end the run.
        TTextCase{R"({\rtf1 a\emdash b\endash c\bullet\lquote d\rquote\ldblquote e\rdblquote\par})",
                  u"a\u2014b\u2013c\u2022\u2018d\u2019\u201Ce\u201D / "},
        // Tabs and line breaks are runs of their own.
        TTextCase{R"({\rtf1 a\tab b\line c\par})", u"a|\t|b|\n|c / "},
        // Text before the first "{" and after the outer group is ignored; a missing last "\par"
        // leaves the text in the last paragraph.
        TTextCase{R"(junk {\rtf1 a\par b} c\par d)", u"a / b"}, TTextCase{R"({\rtf1 a\par\par b\par})", u"a /  / b / "},
        // Broken input ends where the text ends.
        TTextCase{R"({\rtf1 a\)", u"a"}, TTextCase{R"({\rtf1 a\'4)", u"a"}, TTextCase{R"({\rtf1 a\'zz b)", u"azz |b"},
        TTextCase{R"({\rtf1\b)", u""}));

TEST(RtfReader, WithoutABraceThereIsNoParagraph)
{
    EXPECT_TRUE(ReadRTF(u"plain text \\par").Paragraphs.empty());
    EXPECT_TRUE(ReadRTF(u"").Paragraphs.empty());
    const TRTFDocument d = ReadRTF(u"{");
    ASSERT_EQ(d.Paragraphs.size(), 1u);
    ASSERT_EQ(d.Paragraphs[0].Runs.size(), 1u);
    EXPECT_EQ(d.Paragraphs[0].Runs[0].Size, 12.0f);
}

TEST(RtfReader, FontTableByPositionAndByItsNumbers)
{
    const TRTFDocument d = ReadRTF(uR"({\rtf1{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\froman Times New Roman;})"
                                   uR"({\f2\fnil\fcharset2 Symbol;}}\f1 a\f2 b\f0 c\f7 d\par})");
    EXPECT_EQ(d.Fonts, (QStringList{"Arial", "Times New Roman", "Symbol"}));
    std::vector<std::int32_t> fonts;
    for (const TRTFRun& r : d.Paragraphs[0].Runs)
        if (!r.Text.isEmpty())
            fonts.push_back(r.FontIndex);
    EXPECT_EQ(fonts, (std::vector<std::int32_t>{1, 2, 0, 7}));

    // Numbers that are not positions (as Word writes them) still find their entry; names end
    // at ";" and nested groups of an entry are skipped.
    const TRTFDocument w = ReadRTF(uR"({\rtf1{\fonttbl{\f31500\froman Cambria{\*\falt Georgia};}{\f40 Calibri;})"
                                   uR"({\f3{\*\panose 02}Courier New;}}\f40 a\f31500 b\f3 c\par})");
    EXPECT_EQ(w.Fonts, (QStringList{"Cambria", "Calibri", "Courier New"}));
    fonts.clear();
    for (const TRTFRun& r : w.Paragraphs[0].Runs)
        if (!r.Text.isEmpty())
            fonts.push_back(r.FontIndex);
    EXPECT_EQ(fonts, (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(AllRuns(w), "a|b|c / ");

    // The form without entry groups.
    const TRTFDocument t = ReadRTF(uR"({\rtf1{\fonttbl\f0\fswiss\fcharset0 Helvetica;\f1\fnil Menlo;}\f1 x\par})");
    EXPECT_EQ(t.Fonts, (QStringList{"Helvetica", "Menlo"}));
    EXPECT_EQ(LastTextRun(t).FontIndex, 1);
}

TEST(RtfReader, ColourTableWithAnEmptyFirstEntry)
{
    const TRTFDocument d = ReadRTF(uR"({\rtf1{\colortbl ;\red255\green0\blue0;\blue128;\red300\green-5;}\cf1 a\par})");
    EXPECT_EQ(d.Colors, (std::vector<ARGB>{0xFF000000, 0xFFFF0000, 0xFF000080, 0xFFFF0000}));
    EXPECT_EQ(LastTextRun(d).ColorIndex, 1);
    EXPECT_EQ(AllRuns(d), "a / ");
}

TEST(RtfReader, RunFormats)
{
    const TRTFDocument d =
        ReadRTF(uR"({\rtf1\fs30\cf2\highlight3 a\fs0 b\fs-4 c\fs99999999 d\highlight0\cf0\fs1 e\par})");
    struct TExpected {
        float Size;
        std::int32_t Color, Highlight;
    };
    const TExpected expected[] = {{15, 2, 3}, {15, 2, 3}, {15, 2, 3}, {RTFLimits::MaxSize, 2, 3}, {0.5f, 0, 0}};
    std::vector<const TRTFRun*> runs;
    for (const TRTFRun& r : d.Paragraphs[0].Runs)
        if (!r.Text.isEmpty())
            runs.push_back(&r);
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i]->Size, expected[i].Size) << i;
        EXPECT_EQ(runs[i]->ColorIndex, expected[i].Color) << i;
        EXPECT_EQ(runs[i]->HighlightIndex, expected[i].Highlight) << i;
    }
}

TEST(RtfReader, ParagraphsTakeOverAlignmentIndentsAndTabsButNotTheBullet)
{
    const TRTFDocument d = ReadRTF(uR"({\rtf1\pard{\pntext\f1\'B7\tab}\qc\fi-360\li720\ri100)"
                                   uR"(\tqr\tldot\tx5000\tqdec\tx6000\tx7000 a\par b\par\pard\qj c\par})");
    ASSERT_EQ(d.Paragraphs.size(), 4u);
    const TRTFParagraph& a = d.Paragraphs[0];
    EXPECT_EQ(a.Alignment, TRTFAlignment::Centre);
    EXPECT_EQ(a.FirstIndent, -360);
    EXPECT_EQ(a.LeftIndent, 720);
    EXPECT_EQ(a.RightIndent, 100);
    EXPECT_EQ(a.BulletText, QString(QChar(0xB7)));
    EXPECT_EQ(a.BulletFont, 1);
    const std::vector<TRTFTabStop> tabs{{5000, TRTFTabKind::Right, TRTFLeader::Dots},
                                        {6000, TRTFTabKind::Decimal, TRTFLeader::None},
                                        {7000, TRTFTabKind::Left, TRTFLeader::None}};
    EXPECT_EQ(a.TabStops, tabs);
    EXPECT_EQ(AllRuns(d), "a / b / c / ");

    const TRTFParagraph& b = d.Paragraphs[1];
    EXPECT_EQ(b.Alignment, TRTFAlignment::Centre);
    EXPECT_EQ(b.FirstIndent, -360);
    EXPECT_EQ(b.LeftIndent, 720);
    EXPECT_EQ(b.TabStops, tabs);
    EXPECT_TRUE(b.BulletText.isEmpty());

    const TRTFParagraph& c = d.Paragraphs[2];
    EXPECT_EQ(c.Alignment, TRTFAlignment::Justify);
    EXPECT_EQ(c.LeftIndent, 0);
    EXPECT_TRUE(c.TabStops.empty());
}

TEST(RtfReader, TabKindsAndLeaders)
{
    struct TCase {
        const char16_t* Words;
        TRTFTabKind Kind;
        TRTFLeader Leader;
    };
    const TCase cases[] = {
        {u"", TRTFTabKind::Left, TRTFLeader::None},
        {u"\\tqc", TRTFTabKind::Centre, TRTFLeader::None},
        {u"\\tqr\\tlhyph", TRTFTabKind::Right, TRTFLeader::Hyphens},
        {u"\\tqdec\\tlul", TRTFTabKind::Decimal, TRTFLeader::Underline},
        {u"\\tlth", TRTFTabKind::Left, TRTFLeader::ThickLine},
        {u"\\tleq\\tb100", TRTFTabKind::Left, TRTFLeader::EqualSigns},
    };
    for (const TCase& c : cases) {
        const QString rtf = QStringLiteral("{\\rtf1%1\\tx1234\\tx2000 a\\par}").arg(QString::fromUtf16(c.Words));
        const TRTFDocument d = ReadRTF(rtf);
        const std::vector<TRTFTabStop> expected{{1234, c.Kind, c.Leader}, {2000, TRTFTabKind::Left, TRTFLeader::None}};
        EXPECT_EQ(d.Paragraphs[0].TabStops, expected) << rtf.toStdString();
    }
}

TEST(RtfReader, TheWordTable)
{
    const char16_t* known[] = {
        u"rtf",      u"ansi",    u"ansicpg",    u"deff",      u"deflang",   u"fonttbl", u"f",    u"fnil", u"fcharset",
        u"colortbl", u"red",     u"green",      u"blue",      u"viewkind",  u"uc",      u"line", u"par",  u"pard",
        u"lang",     u"fs",      u"plain",      u"cf",        u"b",         u"i",       u"ul",   u"uld",  u"ulnone",
        u"super",    u"sub",     u"nosupersub", u"strike",    u"highlight", u"ql",      u"qr",   u"qc",   u"qj",
        u"pntext",   u"pnlvblt", u"pnlvlbody",  u"fi",        u"li",        u"ri",      u"tab",  u"tx",   u"tqr",
        u"tqc",      u"tqdec",   u"tb",         u"tldot",     u"tlhyph",    u"tlul",    u"tlth", u"tleq", u"bullet",
        u"lquote",   u"rquote",  u"ldblquote",  u"rdblquote", u"emdash",    u"endash",  u"u"};
    ASSERT_EQ(std::size(known), 61u);
    for (size_t i = 0; i < std::size(known); ++i)
        EXPECT_EQ(RTFKeywordNumber(QString::fromUtf16(known[i])), int(i + 1))
            << QString::fromUtf16(known[i]).toStdString();
    for (const char16_t* unknown :
         {u"", u"B", u"pnlvlblt", u"sa", u"parx", u"rtf1", u"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"})
        EXPECT_EQ(RTFKeywordNumber(QString::fromUtf16(unknown)), 0) << QString::fromUtf16(unknown).toStdString();
}

TEST(RtfReader, AbsurdNumbersAreKeptInRange)
{
    const TRTFDocument d = ReadRTF(uR"({\rtf1\li99999999999999999999\fi-99999999999\tx88888888888 a\par})");
    const TRTFParagraph& p = d.Paragraphs[0];
    EXPECT_EQ(p.LeftIndent, RTFLimits::MaxTwips);
    EXPECT_EQ(p.FirstIndent, -RTFLimits::MaxTwips);
    ASSERT_EQ(p.TabStops.size(), 1u);
    EXPECT_EQ(p.TabStops[0].Position, RTFLimits::MaxTwips);
}

// Groups cost no stack: a million nested groups are read, and the text inside counts.
TEST(RtfReader, DeepNestingIsReadWithoutRecursion)
{
    constexpr int depth = 1000000;
    QString rtf = QStringLiteral("{\\rtf1 ");
    rtf += QString(depth, u'{') + QStringLiteral("\\b deep") + QString(depth, u'}');
    rtf += QStringLiteral(" after\\par}");
    const auto start = std::chrono::steady_clock::now();
    const TRTFDocument d = ReadRTF(rtf);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(AllRuns(d), "deep :1|after:1 / ");

    // The same with skipped destinations and bullet groups.
    QString skipped = QStringLiteral("{\\rtf1{\\*") + QString(depth, u'{') + QString(depth, u'}')
        + QStringLiteral("}{\\pntext ") + QString(depth, u'{') + QString(depth, u'}') + QStringLiteral("}x\\par}");
    EXPECT_EQ(AllRuns(ReadRTF(skipped)), "x / ");
}

// Each reading starts afresh: a font table, pending tab values or formats of one text never
// reach the next.
TEST(RtfReader, NothingLeaksIntoTheNextReading)
{
    const QString first = QStringLiteral("{\\rtf1{\\fonttbl{\\f9 A;}{\\f3 B;}}\\tqr\\tldot\\b\\fs40\\f9 x");
    const QString second = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 C;}}\\tx500\\f3 y\\par}");
    const TRTFDocument alone = ReadRTF(second);
    ReadRTF(first);
    const TRTFDocument after = ReadRTF(second);
    EXPECT_EQ(after, alone);
    EXPECT_EQ(after.Paragraphs[0].TabStops[0].Kind, TRTFTabKind::Left);
    EXPECT_EQ(LastTextRun(after).FontIndex, 3);
    EXPECT_EQ(LastTextRun(after).Flags, 0);
    EXPECT_EQ(LastTextRun(after).Size, 12.0f);
}
