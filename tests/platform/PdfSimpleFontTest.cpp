// A two-byte font of few glyphs written by the finishing pass as a simple TrueType font of
// one-byte codes: its program with a character map, its widths in /Widths, its Unicode map keyed
// by one-byte codes, its text a byte a glyph with every glyph where it was; a font whose parts are
// not its own, or not read entirely, stays a two-byte font (fitted all the same).
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfTrueType.h"

#include "PdfContent.h"
#include "PdfFixtures.h"
#include "PdfGlyphPlaces.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using PdfTextRuns::TGlyphWidths;

// The text of object n of a classic file (its value, or of a stream its dictionary and data).
QString ObjectText(const QByteArray& pdf, int n)
{
    const qsizetype start = pdf.indexOf("\n" + QByteArray::number(n) + " 0 obj\n");
    const qsizetype end = pdf.indexOf("endobj", start);
    return start < 0 || end < 0 ? QString() : QString::fromLatin1(pdf.mid(start, end - start));
}

} // namespace

TEST(PdfSimpleFont, FontsOfFewGlyphsBecomeSimpleFonts)
{
    const QByteArray program = PdfFixtures::WriterFontProgram();
    ASSERT_FALSE(program.isEmpty());
    TGlyphWidths table;
    table.Widths = {{1, 722}, {2, 611}, {3, 556}, {4, 278}, {5, 944}};
    const QByteArray lines = PdfFixtures::LaidOutLines(table, 39, 2, 20);
    const QByteArray unicode =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
        "endcodespacerange\n1 beginbfrange\n<0001> <0005> [<0041> <0009> <0043> <0044> <20AC>]\n"
        "endbfrange\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    struct TCase {
        const char* Name;
        const char* CidToGid;  // the descendant's /CIDToGIDMap entry
        bool SharedDescriptor; // a second font refers to the descriptor
        QByteArray Program;
        QByteArray Unicode;
        bool Simple;
    };
    const TCase cases[] = {
        {"the writer's font", " /CIDToGIDMap /Identity", false, program, unicode, true},
        {"no glyph map named", "", false, program, unicode, true},
        {"a glyph map of its own", " /CIDToGIDMap 12 0 R", false, program, unicode, false},
        {"a descriptor two fonts share", " /CIDToGIDMap /Identity", true, program, unicode, false},
        {"a program that is not one", " /CIDToGIDMap /Identity", false, "no font", unicode, false},
        {"a program of too few glyphs", " /CIDToGIDMap /Identity", false,
         [&] {
             QByteArray few = program;
             const int count = (uchar(few[4]) << 8) | uchar(few[5]);
             for (int i = 0; i < count; ++i)
                 if (few.mid(12 + 16 * i, 4) == "maxp") {
                     const qsizetype at = qsizetype(uchar(few[12 + 16 * i + 10])) << 8 | uchar(few[12 + 16 * i + 11]);
                     few[at + 4] = 0;
                     few[at + 5] = 3; // codes 1 to 5 shown: three glyphs are too few
                 }
             return few;
         }(),
         unicode, false},
        {"a Unicode map not read", " /CIDToGIDMap /Identity", false, program, unicode.left(unicode.size() / 2), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<PdfFixtures::TObjectText> objects = {
            {"<</Type /Catalog /Pages 2 0 R>>"},
            {"<</Type /Pages /Kids [3 0 R] /Count 1>>"},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 5 0 R /Contents 4 0 R>>"},
            {"/Filter /FlateDecode", PdfFixtures::Deflated(lines), true},
            {c.SharedDescriptor ? "<</Font <</F1 6 0 R /F2 13 0 R>>>>" : "<</Font <</F1 6 0 R>>>>"},
            {"<</Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding /Identity-H /DescendantFonts [7 0 R] "
             "/ToUnicode 8 0 R>>"},
            {QByteArray("<</Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans /CIDSystemInfo <</Registry "
                        "(Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor 9 0 R /DW 0 /W [1 [722 611 556 "
                        "278 944]]")
             + c.CidToGid + ">>"},
            {"", c.Unicode, true},
            {"<</Type /FontDescriptor /FontName /QMCDAA+LiberationSans /Flags 4 /FontBBox [-543 -303 1301 980] "
             "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 1409 /StemV 90 /FontFile2 10 0 R /CIDSet 11 0 R>>"},
            {"/Length1 " + QByteArray::number(c.Program.size()) + " /Filter /FlateDecode",
             PdfFixtures::Deflated(c.Program), true},
            {"", QByteArray("\xFF\xFF", 2), true},
            {"", QByteArray(512, '\0'), true},
            {"<</Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans /FontDescriptor 9 0 R>>"},
        };
        PdfCompact::TStatistics statistics;
        const auto finished =
            PdfCompact::Compact(PdfFixtures::ClassicFile(objects), &statistics, PdfCompact::TLayout::Classic);
        ASSERT_TRUE(finished.has_value());
        EXPECT_EQ(statistics.SimpleFonts, c.Simple ? 1 : 0);
        const QString font = ObjectText(*finished, 6);
        const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(*finished, 4));
        ASSERT_FALSE(content.isEmpty());
        if (!c.Simple) {
            // Fitted all the same, two bytes a glyph.
            EXPECT_TRUE(font.contains("/Subtype /Type0")) << font.toStdString();
            EXPECT_TRUE(finished->contains("/W [1 [718 615 564 282 949]]"));
            EXPECT_TRUE(content.contains(QByteArrayView("(\0\1", 3)));
            continue;
        }
        // The font: a TrueType font named as its descriptor names it, the fitted widths from code
        // 0 (the descriptor's default for what the text does not show), its own descriptor
        // without the glyph set of a composite font, and its Unicode map.
        EXPECT_TRUE(font.contains("<</Type /Font /Subtype /TrueType /BaseFont /QMCDAA+LiberationSans /FirstChar 0 "
                                  "/LastChar 5 /Widths [0 718 615 564 282 949] /FontDescriptor"))
            << font.toStdString();
        static const QRegularExpression parts(QStringLiteral("/FontDescriptor (\\d+) 0 R /ToUnicode (\\d+) 0 R"));
        const auto m = parts.match(font);
        ASSERT_TRUE(m.hasMatch()) << font.toStdString();
        const QString descriptor = ObjectText(*finished, m.captured(1).toInt());
        EXPECT_FALSE(descriptor.contains("/CIDSet"));
        EXPECT_FALSE(finished->contains("/CIDFontType2"));
        const QByteArray map = PdfContent::Inflate(PdfContent::StreamOf(*finished, m.captured(2).toInt()));
        EXPECT_TRUE(map.contains("1 begincodespacerange\n<00> <FF>\nendcodespacerange\n5 beginbfchar\n<01> <0041>\n"
                                 "<02> <0020>\n<03> <0043>\n<04> <0044>\n<05> <20AC>\nendbfchar\n"))
            << map.toStdString();
        // The program with its character map, its whole length written.
        static const QRegularExpression file(QStringLiteral("/FontFile2 (\\d+) 0 R"));
        const int fileNumber = file.match(descriptor).captured(1).toInt();
        const QByteArray written = PdfContent::Inflate(PdfContent::StreamOf(*finished, fileNumber));
        EXPECT_EQ(written, PdfTrueType::WithByteCodes(program).value_or(QByteArray()));
        EXPECT_TRUE(ObjectText(*finished, fileNumber).contains("/Length1 " + QString::number(written.size())));
        // The text a byte a glyph, every glyph where it was.
        EXPECT_FALSE(content.contains(QByteArrayView("\0", 1)));
        TGlyphWidths simple;
        simple.Widths = {{1, 718}, {2, 615}, {3, 564}, {4, 282}, {5, 949}};
        simple.OneByte = true;
        const auto before = PdfGlyphPlaces::Positions(lines, table);
        const auto after = PdfGlyphPlaces::Positions(content, simple);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].Code, before[i].Code);
            EXPECT_NEAR(after[i].X, before[i].X, 39 * 0.0005 + 1e-6) << "glyph " << i;
        }
    }
}

// With one-byte codes every text object of the font is written again (its two-byte strings would
// read as two glyphs each), the delimiters escaped; a code above 255 keeps the object as it is
// and says so.
TEST(PdfSimpleFont, OneByteTextObjects)
{
    TGlyphWidths widths;
    widths.Widths = {{0x28, 600}, {0x41, 600}, {0x5C, 600}, {0x0D, 600}, {0x100, 600}};
    widths.OneByte = true;
    struct TKept : PdfTextRuns::TFontUse {
        void Advance(QByteArrayView, const PdfTextRuns::TTextState&, int, double) override {}
        void Shown(QByteArrayView, int) override {}
        void Kept(QByteArrayView) override { ++Count; }
        int Count = 0;
    };
    struct TCase {
        const char* Content;
        const char* Expected; // nullptr: left as it is
    };
    const TCase cases[] = {
        {"BT\n/F1 10 Tf\n3 4 Td <0041> Tj\nET", "BT\n/F1 10 Tf\n3 4 Td\n(A) Tj\nET"},
        {"BT\n/F1 10 Tf\n0 0 Td <0028> Tj\n6 0 Td <005C> Tj\n6 0 Td <000D> Tj\nET",
         "BT\n/F1 10 Tf\n0 0 Td\n(\\(\\\\\\r) Tj\nET"},
        {"BT\n/F1 10 Tf\n0 0 Td <0041> Tj\n6 0 Td <0100> Tj\nET", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Content);
        TKept kept;
        const QByteArray merged = PdfTextRuns::Merge(
            QByteArrayView(c.Content), [&](QByteArrayView) { return &widths; }, &kept);
        if (c.Expected) {
            EXPECT_EQ(merged.toStdString(), std::string(c.Expected));
            EXPECT_EQ(kept.Count, 0);
        } else {
            EXPECT_TRUE(merged.isNull());
            EXPECT_GT(kept.Count, 0);
        }
    }
}
