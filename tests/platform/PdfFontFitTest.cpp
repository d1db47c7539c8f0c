// Fonts of the PDF printer fitted to the text drawn with them: the widths glyphs take in the
// layout written into the font's width table in whole thousandths, the text in literal strings
// of two-byte codes, every glyph where it was; fonts whose text is not all written again left as
// they are.
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfFontFit.h"
#include "platform/printing/PdfMemory.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include "PdfContent.h"
#include "PdfFixtures.h"
#include "PdfGlyphPlaces.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using PdfTextRuns::TGlyphWidths;
using PdfTextRuns::TTextState;

TGlyphWidths Widths(std::map<int, double> widths)
{
    TGlyphWidths result;
    for (const auto& [code, width] : widths)
        result.Widths[code] = width;
    return result;
}

// The corrections of a merged content's show commands, in their order.
std::vector<int> Corrections(const QByteArray& merged)
{
    std::vector<int> corrections;
    static const QRegularExpression correction(QStringLiteral("\\)(-?\\d+)\\("));
    for (auto it = correction.globalMatch(QString::fromLatin1(merged)); it.hasNext();)
        corrections.push_back(it.next().captured(1).toInt());
    return corrections;
}

// Everything merging tells of the fonts, as text: "shown /F1 3", "kept /F1", "kept *",
// "advance /F1 39 3 512.821".
class TRecorder : public PdfTextRuns::TFontUse {
public:
    void Advance(QByteArrayView font, const TTextState& state, int code, double width) override
    {
        Seen.Advance(state, code, width, Table ? Table->Of(code) : width);
        Log.push_back("advance " + font.toByteArray().toStdString() + ' '
                      + PdfSyntax::NumberText(state.Size).toStdString() + ' ' + std::to_string(code) + ' '
                      + PdfSyntax::NumberText(std::round(width * 1000) / 1000).toStdString());
    }
    void Shown(QByteArrayView font, int code) override
    {
        Seen.Shown(code);
        Log.push_back("shown " + font.toByteArray().toStdString() + ' ' + std::to_string(code));
    }
    void Kept(QByteArrayView font) override
    {
        Log.push_back("kept " + (font.isEmpty() ? std::string("*") : font.toByteArray().toStdString()));
    }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& line : Log)
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> Log;
    PdfFontFit::TSeen Seen;
    const TGlyphWidths* Table = nullptr;
};

} // namespace

// Widths taken from a laid-out text, in whole thousandths: the merged lines need corrections of
// a thousandth where the whole numbers drift, the word gaps, and no more; every glyph stays
// within half a thousandth of its place.
TEST(PdfFontFit, FittedWidthsAreWholeAndKeepEveryGlyphInPlace)
{
    const TGlyphWidths table = Widths({{1, 722}, {2, 611}, {3, 556}, {4, 278}, {5, 944}});
    const double size = 39;
    const QByteArray content = PdfFixtures::LaidOutLines(table, size, 3, 40);
    TRecorder recorder;
    recorder.Table = &table;
    const QByteArray plain = PdfTextRuns::Merge(
        content, [&](QByteArrayView) { return &table; }, &recorder);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(recorder.Count("kept"), 0);
    EXPECT_EQ(recorder.Count("shown"), 120);
    EXPECT_EQ(recorder.Count("advance"), 3 * 39);
    EXPECT_TRUE(recorder.Seen.Used());

    // Widths across a word gap lie too far from the table's to count.
    const TGlyphWidths fitted = recorder.Seen.Fitted(table);
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(fitted.Of(code), std::round(std::round(table.Of(code) * size / 1000) * 1000 / size)) << code;
    const QByteArray merged = PdfTextRuns::Merge(content, [&](QByteArrayView) { return &fitted; });
    ASSERT_FALSE(merged.isNull());
    int gaps = 0, small = 0;
    for (const int c : Corrections(merged)) {
        if (std::abs(c + 282) <= 1) // 11 units are 282 thousandths of 39
            ++gaps;
        else if (std::abs(c) == 1)
            ++small;
        else
            ADD_FAILURE() << "correction " << c;
    }
    EXPECT_EQ(gaps, 12);
    EXPECT_LT(small, 40) << "the table's own widths need a correction at every glyph";
    EXPECT_EQ(Corrections(plain).size(), 117u);
    EXPECT_FALSE(merged.contains('<')) << merged.toStdString();
    EXPECT_LT(merged.size(), plain.size() * 3 / 4);

    const auto before = PdfGlyphPlaces::Positions(content, table);
    const auto after = PdfGlyphPlaces::Positions(merged, fitted);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Code, before[i].Code);
        EXPECT_NEAR(after[i].X, before[i].X, size * 0.0005 + 1e-6) << "glyph " << i;
        EXPECT_NEAR(after[i].Y, before[i].Y, 1e-6) << "glyph " << i;
    }
}

// Two-byte codes in literal strings: the delimiters, the escape character and the line ends
// escaped, every other byte as it is; what merging tells of the text it keeps.
TEST(PdfFontFit, LiteralStringsAndWhatMergingTells)
{
    using namespace std::string_view_literals;
    struct TCase {
        const char* Name;
        const char* Content;
        std::string_view Expected; // empty: left as it is
        const char* Told;          // the lines of the log that start with "kept" or "advance", joined
    };
    const TCase cases[] = {
        {"escapes",
         "BT\n/F1 10 Tf\n0 0 Td <0028> Tj\n6 0 Td <0029> Tj\n6 0 Td <005C> Tj\n6 0 Td <000D> Tj\n"
         "6 0 Td <000A> Tj\n6 0 Td <2829> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n(\0\\(\0\\)\0\\\\\0\\r\0\\n\\(\\)) Tj\nET"sv,
         "advance /F1 10 40 600|advance /F1 10 41 600|advance /F1 10 92 600|advance /F1 10 13 600|"
         "advance /F1 10 10 600|"},
        {"every other byte as it is", "BT\n/F1 10 Tf\n0 0 Td <00FF> Tj\n6 0 Td <0100> Tj\n6 0 Td <7F20> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n(\0\xFF\x01\0\x7F ) Tj\nET"sv, "advance /F1 10 255 600|advance /F1 10 256 600|"},
        {"one glyph", "BT\n/F1 10 Tf\n3 4 Td <0041> Tj\nET", ""sv, ""},
        {"a correction", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n7 0 Td <0042> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n[(\0A)-100(\0B)] TJ\nET"sv, "advance /F1 10 65 700|"},
        {"several glyphs in one string", "BT\n/F1 10 Tf\n0 0 Td <00410042> Tj\n12 0 Td <0043> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n(\0A\0B\0C) Tj\nET"sv, "kept /F1|"},
        {"a text object it does not know", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\nT*\n6 0 Td <0041> Tj\nET", ""sv,
         "kept *|"},
        {"text outside a text object", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n6 0 Td <0041> Tj\nET\n<0041> Tj",
         "BT\n/F1 10 Tf\n0 0 Td\n(\0A\0A) Tj\nET\n<0041> Tj"sv, "advance /F1 10 65 600|kept *|"},
        {"an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI\nBT\n/F1 10 Tf\n0 0 Td <0041> Tj\nET", ""sv,
         "kept *|"},
        {"a text object without its end", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n", ""sv, "kept *|"},
        {"an operand before its end", "BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n6 0 Td <0041> Tj\n1 ET", ""sv,
         "advance /F1 10 65 600|kept *|"},
    };
    TGlyphWidths widths = Widths({{0x41, 600},
                                  {0x42, 600},
                                  {0x43, 600},
                                  {0x28, 600},
                                  {0x29, 600},
                                  {0x5C, 600},
                                  {0x0D, 600},
                                  {0x0A, 600},
                                  {0xFF, 600},
                                  {0x100, 600}});
    widths.Default = 600;
    const auto widthsOf = [&](QByteArrayView name) { return name == "/F1" ? &widths : nullptr; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecorder recorder;
        const QByteArray merged = PdfTextRuns::Merge(QByteArrayView(c.Content), widthsOf, &recorder);
        if (c.Expected.empty())
            EXPECT_TRUE(merged.isNull()) << merged.toStdString();
        else
            EXPECT_EQ(merged.toStdString(), std::string(c.Expected));
        std::string told;
        for (const std::string& line : recorder.Log)
            if (line.rfind("kept", 0) == 0 || line.rfind("advance", 0) == 0)
                told += line + '|';
        EXPECT_EQ(told, c.Told);
        if (!merged.isNull()) // the codes read back as they were
            EXPECT_EQ(PdfGlyphPlaces::Positions(merged, widths).size(),
                      PdfGlyphPlaces::Positions(QByteArray(c.Content), widths).size());
    }
}

// The width a glyph takes most often in the text state seen most; widths far from the table's
// (a space between) and other text states do not count; a tie goes to the nearer width.
TEST(PdfFontFit, FittedWidthsComeFromTheStateSeenMost)
{
    const TGlyphWidths table = Widths({{1, 500}, {2, 600}, {3, 700}});
    PdfFontFit::TSeen seen;
    const TTextState main{39, 1, 0}, other{20, 1, 0};
    for (int i = 0; i < 5; ++i)
        seen.Advance(main, 1, 512.82051, 500);
    seen.Advance(main, 1, 487.1795, 500);
    seen.Advance(main, 2, 584.6154, 600);
    seen.Advance(main, 2, 610.2564, 600);
    seen.Advance(main, 3, 700 + PdfFontFit::MaxShift + 1, 700); // a space between
    for (int i = 0; i < 3; ++i)
        seen.Advance(other, 3, 750, 700);
    seen.Advance(main, 3, std::nan(""), 700);
    const TGlyphWidths fitted = seen.Fitted(table);
    EXPECT_EQ(fitted.Of(1), 513) << "whole thousandths";
    EXPECT_EQ(fitted.Of(2), 610) << "a tie: the nearer to the table";
    EXPECT_EQ(fitted.Of(3), 700) << "not seen in the main state";
    EXPECT_FALSE(seen.Used());
    seen.Shown(3);
    EXPECT_TRUE(seen.Used());
    EXPECT_EQ(PdfFontFit::TSeen().Fitted(table).Widths, table.Widths);

    EXPECT_EQ(PdfFontFit::WidthArray(Widths({{0, 750}, {1, 512.821}, {2, 600}, {7, 278}, {9, 1}})),
              QByteArray("[0 [750 512.821 600] 7 [278] 9 [1]]"));
    EXPECT_EQ(PdfFontFit::WidthArray(TGlyphWidths()), QByteArray("[]"));
}


// A font is fitted only when all its text is written again here: a content two pages share, a
// form that uses the page's resources or a text object the merging does not know keep the font
// as it is, its text where the merging does not know it in the hex strings it had.
TEST(PdfFontFit, OnlyFontsWhoseTextIsAllWrittenAgain)
{
    const TGlyphWidths table = Widths({{1, 722}, {2, 611}, {3, 556}, {4, 278}, {5, 944}});
    const QByteArray lines = PdfFixtures::LaidOutLines(table, 39, 2, 20);
    const QByteArray unicode =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
        "endcodespacerange\n1 beginbfrange\n<0001> <0005> [<0041> <0042> <0043> <0044> <0045>]\n"
        "endbfrange\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    struct TCase {
        const char* Name;
        QByteArray Content;
        bool SharedContent, Form;
        bool Fitted, HexLeft;
    };
    const TCase cases[] = {
        {"all its text written again", lines, false, false, true, false},
        {"a content two pages share", lines, true, false, false, true},
        {"a form using the page's resources", lines, false, true, false, false},
        {"a text object the merging does not know", lines + "BT\n/F1 39 Tf\n0 0 Td <0001> Tj\nT*\n<0002> Tj\nET\n",
         false, false, false, true},
        {"a line of one glyph", lines + "BT\n/F1 39 Tf\n0 0 Td <0101> Tj\nET\n", false, false, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<PdfFixtures::TObjectText> objects = {
            {"<</Type /Catalog /Pages 2 0 R>>"},
            {c.SharedContent ? "<</Type /Pages /Kids [3 0 R 9 0 R] /Count 2>>"
                             : "<</Type /Pages /Kids [3 0 R] /Count 1>>"},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 4 0 R>>"},
            {"/Filter /FlateDecode", PdfFixtures::Deflated(c.Content), true},
            {c.Form ? "<</Font <</F1 6 0 R>> /XObject <</X1 10 0 R>>>>" : "<</Font <</F1 6 0 R>>>>"},
            {"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts [7 0 R] /ToUnicode 8 0 R>>"},
            {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /CIDSystemInfo <</Registry (Adobe) /Ordering "
             "(Identity) /Supplement 0>> /W [1 [722 611 556 278 944]]>>"},
            {"", unicode, true},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 4 0 R>>"},
            {"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources 5 0 R", "BT /F1 9 Tf (x) Tj ET", true},
        };
        const QByteArray written = PdfFixtures::ClassicFile(objects);
        const auto finished = PdfCompact::Compact(written, nullptr, PdfCompact::TLayout::Classic);
        ASSERT_TRUE(finished.has_value());
        static const QRegularExpression type0(QStringLiteral("<</Type /Font /Subtype /Type0[^\\n]*"));
        static const QRegularExpression cidFont(QStringLiteral("<</Type /Font /Subtype /CIDFontType2[^\\n]*"));
        const QString font = type0.match(QString::fromLatin1(*finished)).captured(0);
        const QString descendant = cidFont.match(QString::fromLatin1(*finished)).captured(0);
        ASSERT_FALSE(font.isEmpty());
        EXPECT_EQ(descendant.contains("/W [1 [722 611 556 278 944]]"), !c.Fitted) << descendant.toStdString();
        if (c.Fitted) // 722 at 39 is 28.158 units: the layout's 28 units are 717.949 thousandths
            EXPECT_TRUE(descendant.contains("/W [1 [718 615 564 282 949]]")) << descendant.toStdString();
        EXPECT_TRUE(font.contains("/Encoding /Identity-H /DescendantFonts [7 0 R] /ToUnicode 8 0 R"))
            << font.toStdString();
        // The page's text: hex strings where a text object stayed as it was.
        const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(*finished, 4));
        ASSERT_FALSE(content.isEmpty());
        EXPECT_EQ(content.contains("> Tj"), c.HexLeft);
        EXPECT_EQ(content.contains(") Tj") || content.contains("] TJ"), !c.SharedContent);
    }
}

// A width table's runs of codes of one width stay runs: a code set one by one goes before them,
// every code counts once, and two tables of the same widths are the same however they are held.
TEST(PdfFontFit, WidthTablesOfRuns)
{
    TGlyphWidths runs;
    runs.Runs = std::make_shared<const std::vector<PdfTextRuns::TWidthRun>>(
        std::vector<PdfTextRuns::TWidthRun>{{1, 3, 500}, {7, 7, 278}, {10, 65535, 600}});
    runs.Widths[2] = 611;
    runs.Widths[8] = 750;
    EXPECT_EQ(runs.Of(1), 500);
    EXPECT_EQ(runs.Of(2), 611) << "set one by one";
    EXPECT_EQ(runs.Of(4), 1000) << "the default";
    EXPECT_EQ(runs.Of(8), 750);
    EXPECT_EQ(runs.Of(65535), 600);
    EXPECT_EQ(runs.Find(65536), nullptr);
    EXPECT_EQ(runs.Count(), 3 + 1 + 65526 + 1);
    int seen = 0, last = -1;
    bool ordered = true;
    runs.ForEach([&](int code, double width) {
        ordered = ordered && code > last && width == runs.Of(code);
        last = code;
        ++seen;
    });
    EXPECT_TRUE(ordered);
    EXPECT_EQ(seen, runs.Count());
    EXPECT_EQ(PdfFontFit::WidthArray(TGlyphWidths{{{8, 750}}, runs.Runs}).left(43),
              QByteArray("[1 [500 500 500] 7 [278 750] 10 [600 600 60"));

    TGlyphWidths single = Widths({{1, 500}, {2, 611}, {3, 500}, {7, 278}, {8, 750}});
    for (int code = 10; code <= 65535; ++code)
        single.Widths[code] = 600;
    EXPECT_TRUE(runs.SameWidths(single));
    EXPECT_TRUE(single.SameWidths(runs));
    single.Widths[40000] = 601;
    EXPECT_FALSE(runs.SameWidths(single));
    single.Widths[40000] = 600;
    single.Widths[4] = 1000; // the default, but a width of its own
    EXPECT_FALSE(runs.SameWidths(single));
}

// Within a bound of bytes held, what the text shows is learnt until the bound: a new state or a
// new width beyond it is not learnt, a known one still counts, and forgetting gives the bytes back.
TEST(PdfFontFit, WhatTheTextShowsWithinABoundOfBytesHeld)
{
    const TGlyphWidths table = Widths({{1, 500}, {2, 600}});
    PdfMemory::THeld unbounded;
    PdfFontFit::TSeen measure(&unbounded);
    measure.Advance({10, 1, 0}, 1, 510, 500);
    const qint64 oneState = unbounded.Now();
    ASSERT_GT(oneState, 0);
    measure.Advance({10, 1, 0}, 2, 590, 600);
    const qint64 oneWidth = unbounded.Now() - oneState;
    ASSERT_GT(oneWidth, 0);

    PdfMemory::THeld held(2 * oneState + oneWidth);
    {
        PdfFontFit::TSeen seen(&held);
        seen.Advance({10, 1, 0}, 1, 510, 500);
        seen.Advance({20, 1, 0}, 1, 520, 500);
        seen.Advance({20, 1, 0}, 1, 520, 500);
        seen.Advance({30, 1, 0}, 1, 530, 500); // a third state: beyond the bound
        seen.Advance({30, 1, 0}, 1, 530, 500);
        seen.Advance({30, 1, 0}, 1, 530, 500);
        EXPECT_TRUE(held.Refused());
        EXPECT_EQ(seen.HeldBytes(), 2 * oneState);
        EXPECT_EQ(seen.Fitted(table).Of(1), 520) << "the state seen most of those learnt";
        seen.Advance({10, 1, 0}, 2, 610, 600); // a width: still room for one
        seen.Advance({10, 1, 0}, 2, 610, 600);
        seen.Advance({10, 1, 0}, 1, 515, 500); // and none for another
        seen.Advance({10, 1, 0}, 1, 515, 500);
        EXPECT_EQ(held.Now(), held.Bound());
        const TGlyphWidths fitted = seen.Fitted(table);
        EXPECT_EQ(fitted.Of(1), 510) << "the widths learnt in the state seen most, now the first";
        EXPECT_EQ(fitted.Of(2), 610);
        EXPECT_EQ(held.Peak(), held.Bound());
        seen.Shown(7);
        seen.Forget();
        EXPECT_EQ(held.Now(), 0);
        EXPECT_EQ(seen.LargestCode(), 7);
        EXPECT_EQ(seen.Fitted(table).Widths, table.Widths) << "nothing left to fit";
    }
    EXPECT_EQ(held.Now(), 0);
}

// A width table read from the file gives each code the width it sets last, whatever order its
// entries and ranges come in; the fitted table written again shows the widths read (code 1 fitted
// to the 510 thousandths the text shows).
TEST(PdfFontFit, WidthTablesReadAsTheLastWidthEachCodeIsGiven)
{
    struct TCase {
        const char* Widths;
        const char* Written;
    };
    const TCase cases[] = {
        {"[1 5 500 3 [600 700] 2 3 800]", "/W [1 [510 800 800 700 500]]"},
        {"[0 9 300 1 1 500 4 6 900]", "/W [0 [300 510 300 300 900 900 900 300 300 300]]"},
        {"[7 [278] 1 [500 611]]", "/W [1 [510 611] 7 [278]]"},
        {"[3 9 400 1 4 500]", "/W [1 [510 500 500 500 400 400 400 400 400]]"},
        {"[1 [500 500 500] 2 2 500]", "/W [1 [510 500 500]]"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Widths);
        const QByteArray pdf = PdfFixtures::ClassicFile({
            {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
            {"<</Type /Pages /Kids [3 0 R] /Count 1>>", {}, false},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources <</Font <</F1 5 0 R>>>>>>",
             {},
             false},
            {"/Filter /FlateDecode", PdfFixtures::Deflated("BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n5.1 0 Td <0001> Tj\nET\n"),
             true},
            {"<</Type /Font /Subtype /Type0 /BaseFont /Probe /Encoding /Identity-H /DescendantFonts [6 0 R]>>",
             {},
             false},
            {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /Probe /W " + QByteArray(c.Widths) + ">>", {}, false},
        });
        const auto finished = PdfCompact::Compact(pdf, nullptr, PdfCompact::TLayout::Classic);
        ASSERT_TRUE(finished.has_value());
        EXPECT_TRUE(finished->contains(c.Written + QByteArray(">>"))) << finished->toStdString();
    }
}
