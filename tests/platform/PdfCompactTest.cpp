// The finishing pass of the PDF printer: text runs merged into one show command a line with
// every glyph where it was, equal objects written once, the file the same to a reader, and a
// damaged or foreign file refused without harm.
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include "PdfContent.h"
#include "PdfFixtures.h"
#include "PdfGlyphPlaces.h"
#include "ToolOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <cmath>
#include <map>
#include <string>

namespace {

using PdfTextRuns::TGlyphWidths;

TGlyphWidths Widths(std::map<int, double> widths)
{
    TGlyphWidths result;
    for (const auto& [code, width] : widths)
        result.Widths[code] = width;
    return result;
}

struct TRunCase {
    const char* Name;
    const char* Content;
    const char* Expected; // with its strings in hex; nullptr: left as it is
};

// The content with its literal strings written as hex strings of the same bytes (the escapes
// of literal strings have a test of their own).
QByteArray HexStrings(const QByteArray& content)
{
    QByteArray out;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] != '(') {
            out += content[i];
            continue;
        }
        qsizetype end = i + 1;
        while (end < content.size() && content[end] != ')')
            end += content[end] == '\\' ? 2 : 1;
        out +=
            '<' + PdfGlyphPlaces::LiteralBytes(QByteArrayView(content).sliced(i, end + 1 - i)).toHex().toUpper() + '>';
        i = end;
    }
    return out;
}

// /F1: code 1 is 600 wide, code 2 500, code 3 620; /F2 is not a two-byte font of the file.
const TRunCase RunCases[] = {
    {"glyphs that meet make one string",
     "q\nBT\n/F1 10 Tf 1 0 0 -1 0 0 Tm\n5 7 Td <0001> Tj\n6 0 Td <0002> Tj\n5 0 Td <0001> Tj\nET\nQ\n",
     "q\nBT\n/F1 10 Tf\n1 0 0 -1 0 0 Tm\n5 7 Td\n<000100020001> Tj\nET\nQ\n"},
    {"a glyph that does not meet gets a correction",
     "BT\n/F1 10 Tf\n0 0 Td <0003> Tj\n6 0 Td <0001> Tj\n6.5 0 Td <0002> Tj\nET",
     "BT\n/F1 10 Tf\n0 0 Td\n[<0003>20<0001>-50<0002>] TJ\nET"},
    {"a new line moves from the last line's start",
     "BT\n/F1 10 Tf\n2 3 Td <0001> Tj\n6 0 Td <0002> Tj\n-6 12 Td <0002> Tj\nET",
     "BT\n/F1 10 Tf\n2 3 Td\n<00010002> Tj\n0 12 Td\n<0002> Tj\nET"},
    {"a colour between glyphs splits the line and stays in its place",
     "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n6 0 Td <0001> Tj\n1 0 0 rg\n6 0 Td <0002> Tj\n5 0 Td <0001> Tj\nET",
     "BT\n/F1 10 Tf\n0 0 Td\n<00010001> Tj\n1 0 0 rg\n12 0 Td\n<00020001> Tj\nET"},
    {"a text matrix starts the moves again",
     "BT\n/F1 10 Tf\n4 4 Td <0001> Tj\n6 0 Td <0001> Tj\n1 0 0 1 50 50 Tm\n3 0 Td <0002> Tj\n5 0 Td <0002> Tj\nET",
     "BT\n/F1 10 Tf\n4 4 Td\n<00010001> Tj\n1 0 0 1 50 50 Tm\n3 0 Td\n<00020002> Tj\nET"},
    {"character spacing and horizontal scaling count in the advance",
     "BT\n/F1 10 Tf\n2 Tc\n50 Tz\n0 0 Td <0001> Tj\n4 0 Td <0001> Tj\nET",
     "BT\n/F1 10 Tf\n2 Tc\n50 Tz\n0 0 Td\n<00010001> Tj\nET"},
    {"lower case hex and spaces in a string", "BT\n/F1 10 Tf\n0 0 Td <00 0a> Tj\n10 0 Td <000a> Tj\nET",
     "BT\n/F1 10 Tf\n0 0 Td\n<000A000A> Tj\nET"},
    {"a single glyph per object is left alone", "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\nET", nullptr},
    {"a font that is not a two-byte font", "BT\n/F2 10 Tf\n0 0 Td <0001> Tj\n6 0 Td <0001> Tj\nET", nullptr},
    {"a show command the pass does not write", "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n6 0 Td (a) Tj\nET", nullptr},
    {"a line move of another kind", "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\nT*\n6 0 Td <0001> Tj\nET", nullptr},
    {"half a glyph code", "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n6 0 Td <001> Tj\nET", nullptr},
    {"a text size of zero", "BT\n/F1 0 Tf\n0 0 Td <0001> Tj\n6 0 Td <0001> Tj\nET", nullptr},
    {"glyphs before any font", "BT\n0 0 Td <0001> Tj\n6 0 Td <0001> Tj\n/F1 10 Tf\nET", nullptr},
    {"an inline image anywhere",
     "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff EI\nBT\n/F1 10 Tf\n0 0 Td <0001> Tj\n6 0 Td <0001> Tj\nET", nullptr},
    {"a text object without its end", "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n6 0 Td <0001> Tj\n", nullptr},
    {"an unclosed string", "BT\n/F1 10 Tf\n0 0 Td <0001> Tj\n6 0 Td <0001 Tj\nET", nullptr},
};

const TGlyphWidths* WidthsOfCase(QByteArrayView name)
{
    static const TGlyphWidths f1 = Widths({{1, 600}, {2, 500}, {3, 620}, {10, 1000}});
    return name == "/F1" ? &f1 : nullptr;
}

} // namespace

TEST(PdfTextRuns, MergesLinesAndLeavesWhatItDoesNotKnow)
{
    for (const TRunCase& c : RunCases) {
        SCOPED_TRACE(c.Name);
        const QByteArray merged = PdfTextRuns::Merge(QByteArrayView(c.Content), WidthsOfCase);
        if (!c.Expected)
            EXPECT_TRUE(merged.isNull()) << merged.toStdString();
        else
            EXPECT_EQ(HexStrings(merged).toStdString(), std::string(c.Expected));
    }
}

// Glyph positions of a laid-out line (advances rounded as a layout does, a word gap, a second
// line) reach the same places after the merge, none further than half a thousandth of the
// text size away.
TEST(PdfTextRuns, EveryGlyphKeepsItsPlace)
{
    const TGlyphWidths widths = Widths({{1, 722}, {2, 611}, {3, 556}, {4, 278}, {5, 944}});
    QByteArray content = "BT\n/F1 39 Tf 1 0 0 -1 0 0 Tm\n";
    double lastX = 0, lastY = 0;
    const double size = 39;
    for (int line = 0; line < 3; ++line) {
        double x = -290.859375 + line * 3.25;
        const double y = 99.890625 - 48 * line;
        for (int i = 0; i < 40; ++i) {
            const int code = 1 + (i * 7 + line) % 5;
            content += PdfSyntax::NumberText(x - lastX) + ' ' + PdfSyntax::NumberText(y - lastY) + " Td <000"
                + QByteArray::number(code) + "> Tj\n";
            lastX = x;
            lastY = y;
            x += std::round(widths.Of(code) * size / 1000) + (i % 9 == 8 ? 11 : 0); // a word gap now and then
        }
    }
    content += "ET\n";
    const QByteArray merged = PdfTextRuns::Merge(content, [&](QByteArrayView) { return &widths; });
    ASSERT_FALSE(merged.isNull());
    EXPECT_EQ(PdfContent::CountOperator(merged, "TJ") + PdfContent::CountOperator(merged, "Tj"), 3);
    const auto before = PdfGlyphPlaces::Positions(content, widths);
    const auto after = PdfGlyphPlaces::Positions(merged, widths);
    ASSERT_EQ(before.size(), 120u);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Code, before[i].Code);
        EXPECT_NEAR(after[i].X, before[i].X, size * 0.0005 + 1e-6) << "glyph " << i;
        EXPECT_NEAR(after[i].Y, before[i].Y, 1e-6) << "glyph " << i;
    }
    EXPECT_LT(merged.size(), content.size() / 2);
}

namespace {

using PdfFixtures::WriterFile;
using PdfFixtures::Saved;

int ShowCommands(const QString& path)
{
    int count = 0;
    for (const QByteArray& content : PdfContent::Pages(path).Contents)
        count += PdfContent::CountOperator(content, "Tj") + PdfContent::CountOperator(content, "TJ");
    return count;
}

// Every object of the file by number, as it stands between "N 0 obj" and "endobj".
std::map<int, QByteArray> ObjectsOf(const QByteArray& pdf)
{
    std::map<int, QByteArray> objects;
    static const QRegularExpression object(QStringLiteral("\\n(\\d+) 0 obj\\n"));
    for (auto it = object.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const qsizetype begin = m.capturedEnd();
        const qsizetype end = pdf.indexOf("\nendobj", begin);
        if (end > begin)
            objects[m.captured(1).toInt()] = pdf.sliced(begin, end - begin);
    }
    return objects;
}

} // namespace

// The writer's nine-digit numbers shortened to seven significant digits; nothing else touched.
TEST(PdfSyntax, ShortNumbersKeepsSevenSignificantDigits)
{
    struct TCase {
        const char* In;
        const char* Out; // nullptr: unchanged
    };
    const TCase cases[] = {
        {"2.36220472 0 0 2.36220479 2480.31503 448.818911 cm\n", "2.362205 0 0 2.362205 2480.315 448.8189 cm\n"},
        {"0.120000000 0 0 -0.120000000 0 842 cm", "0.12 0 0 -0.12 0 842 cm"},
        {"0.125490203 0.188235297 0.376470595 SCN", "0.1254902 0.1882353 0.3764706 SCN"},
        {"0.000123456789 w", "0.0001234568 w"},
        {"-0.0000000001 0.5 Td", nullptr}, // one significant digit already
        {"-0.000012345678 0 Td", "-0.00001234568 0 Td"},
        {"1.5 .25 -3 Td 10 0 0 10 0 0 cm", nullptr},
        {"2. 0 Td", "2 0 Td"},
        {"12345678.25 0 m", nullptr},
        {"1234567.25 0 m", "1234567 0 m"},
        {"BT (2.36220472) Tj <2E31> Tj ET", nullptr},
        {"[1.000000001 2] 0 d", "[1 2] 0 d"},
        {"q BI /W 1 /H 1 /BPC 8 /CS /G ID \x01 EI Q 2.36220472 0 0 1 0 0 cm", nullptr},
        {"0.333333333 0 0 1 0 0 cm (unclosed", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.In);
        const QByteArray out = PdfSyntax::ShortNumbers(QByteArray(c.In));
        if (c.Out)
            EXPECT_EQ(out, QByteArray(c.Out));
        else
            EXPECT_TRUE(out.isNull()) << out.toStdString();
    }
}

// A value of more nodes than a tree may hold is not read (a hostile object of millions of numbers
// would take 72 bytes of memory a number), though it is a whole value. (Here within a small
// number of nodes; the pass reads its values within MaxNodes.)
TEST(PdfSyntax, AValueOfMoreNodesThanATreeHoldsIsNotRead)
{
    // An array of the items as the pass writes it.
    const auto array = [](qsizetype items) { return "[" + QByteArray("1 ").repeated(items - 1) + "1]"; };
    struct TCase {
        const char* Name;
        QByteArray Text;
        bool Read;
    };
    const TCase cases[] = {
        {"as many as a tree holds", array(99), true}, // and the array itself
        {"one more", array(100), false},
        {"one more, in a dictionary", "<</A " + array(99) + ">>", false},
        {"as many, in dictionaries", "<</A <</B " + array(97) + ">>>>", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PdfSyntax::TLexer lexer(c.Text);
        EXPECT_EQ(PdfSyntax::ReadValue(lexer, 0, 100).has_value(), c.Read);
        PdfSyntax::TLexer skipping(c.Text);
        EXPECT_TRUE(PdfSyntax::SkipValue(skipping)) << "a whole value all the same";
    }
}

TEST(PdfSyntax, NumbersKeepTheirPointUnderAGermanDesktop)
{
    // The program runs with the desktop's locale, whose decimal separator may be a comma; the
    // numbers of a PDF file never follow it.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the locale de_DE.UTF-8 is missing (the users' locale, which the tests run under)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(PdfSyntax::NumberText(2.5), QByteArray("2.5"));
    EXPECT_EQ(PdfSyntax::NumberText(-0.000125), QByteArray("-0.000125"));
    EXPECT_EQ(PdfSyntax::NumberText(-0.0000001), QByteArray("0"));
    EXPECT_EQ(PdfSyntax::ShortNumbers(QByteArray("2.36220472 0 0 2.36220479 2480.31503 448.818911 cm")),
              QByteArray("2.362205 0 0 2.362205 2480.315 448.8189 cm"));
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(PdfCompact, TheFileReadsTheSameWithTextRunsAndSharedObjects)
{
    for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo", "pdftoppm", "pdfimages"})
        ASSERT_TRUE(TestSupport::ToolFound(tool));
    QTemporaryDir dir;
    const QByteArray written = WriterFile();
    PdfCompact::TStatistics statistics;
    const auto finished = PdfCompact::Compact(written, &statistics);
    ASSERT_TRUE(finished.has_value());
    const QString before = Saved(dir, "before.pdf", written);
    const QString after = Saved(dir, "after.pdf", *finished);
    ASSERT_FALSE(after.isEmpty());

    EXPECT_EQ(statistics.ContentsRewritten, 2);
    EXPECT_EQ(statistics.SimpleFonts, 2) << "fonts of at most 256 glyphs";
    EXPECT_EQ(statistics.UnicodeMapsRewritten, 0) << "no two-byte font left";
    // The space glyph stands for a blank, not the tab the writer names: text extractors that
    // copy what the map says (pypdf) read blanks between the words.
    const auto blankOf = [](const QByteArray& pdf) {
        QString maps;
        for (auto it = QRegularExpression("/ToUnicode (\\d+) 0 R")
                           .globalMatch(QString::fromLatin1(PdfContent::Unpacked(pdf)));
             it.hasNext();) {
            const QByteArray raw = PdfContent::StreamOf(pdf, it.next().captured(1).toInt());
            const QByteArray inflated = PdfContent::Inflate(raw);
            maps += QString::fromLatin1(inflated.isEmpty() ? raw : inflated);
        }
        return maps;
    };
    EXPECT_TRUE(blankOf(written).contains(QRegularExpression("> <0009>|\\[[^\\]]*<0009>")))
        << "the writer maps a glyph to the tab";
    EXPECT_FALSE(blankOf(*finished).contains(QRegularExpression("> <0009>\\n")));
    EXPECT_TRUE(blankOf(*finished).contains(QRegularExpression("\n<[0-9A-F]{2}> <0020>\n")))
        << "keyed by one-byte codes";
    EXPECT_LT(statistics.ObjectsWritten, statistics.ObjectsRead - 40) << "gradients and pictures written once";
    EXPECT_EQ(PdfContent::Unpacked(*finished).count("/ShadingType"), 1);
    EXPECT_EQ(written.count("/ShadingType"), 20);
    EXPECT_EQ(finished->count("/Subtype /Image"), 1);
    EXPECT_EQ(written.count("/Subtype /Image"), 20);
    EXPECT_EQ(ShowCommands(after), 12) << "one a line";
    EXPECT_GT(ShowCommands(before), 300);

    EXPECT_EQ(TestSupport::ToolOutput("pdftotext", {"-layout", after, "-"}),
              TestSupport::ToolOutput("pdftotext", {"-layout", before, "-"}));
    // The same fonts, as simple TrueType subsets (the subset's name), embedded, with their
    // Unicode maps; the text in literal strings of one byte a glyph.
    const QString fonts = TestSupport::ToolOutput("pdffonts", {after});
    static const QRegularExpression simple(
        QStringLiteral("\\n[A-Z]{6}\\+(\\S+)\\s+TrueType\\s+\\S+\\s+yes\\s+yes\\s+yes"));
    static const QRegularExpression composite(
        QStringLiteral("\\n(\\S+)\\s+CID TrueType\\s+Identity-H\\s+yes\\s+\\w+\\s+yes"));
    QStringList names, namesBefore;
    for (auto it = simple.globalMatch(fonts); it.hasNext();)
        names << it.next().captured(1);
    for (auto it = composite.globalMatch(TestSupport::ToolOutput("pdffonts", {before})); it.hasNext();)
        namesBefore << it.next().captured(1);
    EXPECT_EQ(names.size(), 2) << fonts.toStdString();
    EXPECT_EQ(names, namesBefore) << fonts.toStdString();
    EXPECT_FALSE(PdfContent::Unpacked(*finished).contains("/Type /CMap"));
    for (const QByteArray& content : PdfContent::Pages(after).Contents)
        EXPECT_FALSE(content.contains(QByteArrayView("\0", 1))) << "a byte a glyph";
    for (const QByteArray& content : PdfContent::Pages(after).Contents)
        EXPECT_FALSE(content.contains("> Tj") || content.contains(">] TJ")) << "no hex string left";
    EXPECT_EQ(TestSupport::ToolOutput("pdfimages", {"-list", after}).count('\n'), 2 + 20)
        << "every use of the picture still drawn";
    const QString info = TestSupport::ToolOutput("pdfinfo", {after});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();

    // Both pages look the same but for the smoothing of glyph edges: the renderer places glyphs
    // on a grid of a quarter pixel, so an edge may move by that much; nothing moves further.
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const auto raster = [&](const QString& file) {
            TestSupport::ToolOutput("pdftoppm",
                                    {"-r", "100", "-f", QString::number(page), "-l", QString::number(page), "-png",
                                     "-singlefile", file, dir.filePath("page")});
            return QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
        };
        const QImage a = raster(before), b = raster(after);
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        const auto distance = [](QRgb p, QRgb q) {
            return std::max(
                {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        };
        int different = 0, largest = 0, inked = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                inked += a.pixel(x, y) != qRgb(255, 255, 255);
                const int d = distance(a.pixel(x, y), b.pixel(x, y));
                different += d > 40;
                largest = std::max(largest, d);
            }
        EXPECT_GT(inked, 20000);
        EXPECT_LT(different, inked / 200);
        EXPECT_LE(largest, 70) << "a quarter pixel of an edge at most";
    }

    // Packed: the small objects in object streams, the cross-reference a stream; the same
    // objects as the classic layout writes, under the same numbers.
    EXPECT_GT(statistics.ObjectStreams, 0);
    EXPECT_TRUE(finished->startsWith("%PDF-1.5\n"));
    EXPECT_FALSE(finished->contains("\nxref\n"));
    EXPECT_FALSE(finished->contains("/Type /Page "));
    const auto classic = PdfCompact::Compact(written, nullptr, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(classic.has_value());
    EXPECT_TRUE(classic->startsWith("%PDF-1.4\n"));
    EXPECT_LT(finished->size(), classic->size() - 1000);
    const auto classicObjects = ObjectsOf(*classic);
    const auto packedObjects = ObjectsOf(PdfContent::Unpacked(*finished));
    ASSERT_EQ(classicObjects.size(), std::size_t(statistics.ObjectsWritten));
    for (const auto& [number, body] : classicObjects) {
        const auto it = packedObjects.find(number);
        ASSERT_NE(it, packedObjects.end()) << number;
        EXPECT_EQ(it->second, body) << number;
    }
    EXPECT_EQ(TestSupport::ToolOutput("pdftotext", {"-layout", Saved(dir, "classic.pdf", *classic), "-"}),
              TestSupport::ToolOutput("pdftotext", {"-layout", after, "-"}));

    // Finishing a classic finished file changes nothing more; a packed one is not the
    // writer's form and is left as it is.
    const auto again = PdfCompact::Compact(*classic, nullptr, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *classic);
    EXPECT_FALSE(PdfCompact::Compact(*finished).has_value());
}

// Damage anywhere is refused or read into a file that is whole; nothing is read beyond the
// bytes; foreign forms of the file (encrypted, updated, cross-reference streams) are refused.
TEST(PdfCompact, RefusesDamagedAndForeignFiles)
{
    const QByteArray written = WriterFile();
    ASSERT_TRUE(PdfCompact::Compact(written).has_value());
    const qsizetype xref = written.lastIndexOf("\nxref\n") + 1;
    const qsizetype trailer = written.lastIndexOf("trailer\n");
    ASSERT_GT(xref, 0);
    ASSERT_GT(trailer, xref);
    for (qsizetype cut = 0; cut < trailer; cut += std::max<qsizetype>(1, trailer / 400))
        EXPECT_FALSE(PdfCompact::Compact(written.first(cut)).has_value()) << "cut at " << cut;
    // The first object's entry in the cross-reference table.
    const QRegularExpressionMatch entry =
        QRegularExpression("\\n(\\d{10}) 00000 n").match(QString::fromLatin1(written), xref);
    ASSERT_TRUE(entry.hasMatch());
    const QByteArray offset = entry.captured(1).toLatin1();
    struct TChange {
        const char* Name;
        QByteArray Bytes;
    };
    auto changed = [&](qsizetype at, QByteArrayView from, QByteArrayView to) {
        QByteArray bytes = written;
        const qsizetype i = bytes.indexOf(from, at);
        return i < 0 ? QByteArray() : bytes.replace(i, from.size(), to.toByteArray());
    };
    const TChange changes[] = {
        {"encrypted", changed(trailer, "<<", "<<\n/Encrypt 1 0 R")},
        {"an update of an older file", changed(trailer, "<<", "<<\n/Prev 9")},
        {"an object at another place",
         changed(xref, offset, QByteArray::number(offset.toLongLong() + 1).rightJustified(10, '0'))},
        {"an offset beyond the end", changed(xref, offset, "9999999999")},
        {"generation 1", changed(xref, offset + " 00000 n", offset + " 00001 n")},
        {"no header", changed(0, "%PDF-", "%XYZ-")},
        {"a catalogue that is not there", changed(trailer, "/Root ", "/Root 9999")},
        {"the table beyond the end", changed(written.lastIndexOf("startxref"), "startxref\n", "startxref\n1")},
        {"a table that is not one",
         changed(written.lastIndexOf("startxref"), "startxref\n", "startxref\n1")
             .replace("\nxref\n", "\nxref \n")
             .replace("startxref\n1", "startxref\n")
             .replace("\nxref \n", "\nxrf  \n")},
    };
    for (const TChange& c : changes) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Bytes.isEmpty());
        EXPECT_FALSE(PdfCompact::Compact(c.Bytes).has_value());
    }
    // A free entry numbered far beyond what the bytes can hold (the tables are sized by the
    // highest number): refused, with its catalogue and all. The same file numbered from 0 is read.
    const auto tiny = [](const char* sections) {
        QByteArray pdf = "%PDF-1.4\n1 0 obj\n<</Type /Catalog /Pages 2 0 R>>\nendobj\n2 0 obj\n<</Type /Pages /Kids [] "
                         "/Count 0>>\nendobj\n";
        const qsizetype xref = pdf.size();
        pdf += "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n"
            + QByteArray::number(pdf.indexOf("2 0 obj")).rightJustified(10, '0') + " 00000 n \n" + sections
            + "trailer\n<</Size 3 /Root 1 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return pdf;
    };
    EXPECT_TRUE(PdfCompact::Compact(tiny("")).has_value());
    EXPECT_FALSE(PdfCompact::Compact(tiny("16777000 1\n0000000000 00000 f \n")).has_value());
    EXPECT_FALSE(PdfCompact::Compact(tiny("40 1\n0000000000 00000 f \n")).has_value());

    // A damaged page content is kept as it is, the rest still finished.
    const qsizetype stream = written.indexOf("stream\n", written.indexOf("/Contents")) + 7;
    QByteArray damaged = written;
    damaged[stream + 20] = char(damaged[stream + 20] ^ 0x55);
    PdfCompact::TStatistics statistics;
    const auto finished = PdfCompact::Compact(damaged, &statistics);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(statistics.ContentsRewritten, 1);
}

// The pass inflates at most a bound of bytes from a whole file, however small each stream: a
// file beyond it is refused before the work that grows with its contents (nothing inflated to
// be merged), and left to the caller as written; one within it is finished as without a bound.
// Here the fixed part of the bound alone (the part that follows the file's size is tested below).
TEST(PdfCompact, BoundsTheBytesInflatedFromAWholeFile)
{
    const QByteArray written = PdfFixtures::ManyLinesFile(4, 8000);
    PdfCompact::TStatistics unbounded;
    const auto finished = PdfCompact::Compact(written, &unbounded, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(finished.has_value());
    ASSERT_GT(unbounded.Inflated, 4 * 200000) << "four contents of more than 100 kB, each inflated twice";
    ASSERT_LT(written.size(), 40000);
    // Bounds below what the contents need (each inflated twice) are known to be passed before
    // any of them is inflated for merging; the last bytes of the fonts only when they come.
    struct TCase {
        const char* Name;
        qint64 Bound;
        bool Read;
        bool Foreseen;
    };
    const TCase cases[] = {
        {"exactly what the file needs", unbounded.Inflated, true, false},
        {"a byte less", unbounded.Inflated - 1, false, false},
        {"the contents once", unbounded.Inflated / 2, false, true},
        {"one page's content", unbounded.Inflated / 8, false, true},
        {"nothing", 0, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PdfCompact::TStatistics statistics;
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        const auto result = PdfCompact::Compact(written, device, &statistics, PdfCompact::TLayout::Classic,
                                                {.File = c.Bound, .PerFileByte = 0});
        EXPECT_LE(statistics.Inflated, c.Bound);
        if (c.Read) {
            EXPECT_EQ(result, PdfCompact::TResult::Written);
            EXPECT_EQ(out, *finished);
            continue;
        }
        EXPECT_EQ(result, PdfCompact::TResult::NotRead);
        EXPECT_TRUE(out.isEmpty()) << "nothing written";
        if (c.Foreseen)
            EXPECT_EQ(statistics.Inflated, 0) << "nothing inflated to be merged";
    }
}

// The bound of a file follows its size: a file of the writer with the ratio of unpacked to packed
// bytes that its jobs have is finished however far beyond the fixed bound its streams unpack
// (here that bound scaled down to a quarter of what the file needs), while a file whose contents
// unpack hundreds of times their size is turned away before they are merged.
TEST(PdfCompact, TheBoundOfAFileFollowsItsSize)
{
    const QByteArray labels = WriterFile();
    const QByteArray line = "10 200 m 500 300 l S\n";
    const QByteArray lines = PdfFixtures::DeflatedRepeats(line, 1'000'000 / line.size());
    const QByteArray unpacking = PdfFixtures::PagesFile({lines, lines});
    struct TFile {
        const QByteArray& Pdf;
        PdfCompact::TStatistics Unbounded;
        QByteArray Finished;
    };
    TFile files[] = {{labels, {}, {}}, {unpacking, {}, {}}};
    for (TFile& file : files) {
        const auto finished = PdfCompact::Compact(file.Pdf, &file.Unbounded, PdfCompact::TLayout::Classic);
        ASSERT_TRUE(finished.has_value());
        file.Finished = *finished;
    }
    const qint64 need = files[0].Unbounded.Inflated;
    const qint64 ratio = need / labels.size();
    ASSERT_LT(4 * ratio, PdfCompact::InflatedPerFileByte)
        << "the writer's file unpacks to " << ratio << " times its size";
    ASSERT_GT(files[1].Unbounded.Inflated, 4 * PdfCompact::InflatedPerFileByte * unpacking.size());
    struct TCase {
        const char* Name;
        const TFile& File;
        PdfCompact::TBounds Bounds;
        bool Read;
    };
    const TCase cases[] = {
        {"the writer's file beyond the fixed bound", files[0], {.File = need / 4}, true},
        {"the same, the multiple of its size half its ratio",
         files[0],
         {.File = need / 4, .PerFileByte = ratio / 2},
         false},
        {"contents that unpack hundreds of times their size", files[1], {.File = need / 4}, false},
        {"the same within the fixed bound", files[1], {.File = files[1].Unbounded.Inflated}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const qint64 bound = PdfCompact::InflateBound(c.File.Pdf.size(), c.Bounds);
        PdfCompact::TStatistics statistics;
        const auto finished = PdfCompact::Compact(c.File.Pdf, &statistics, PdfCompact::TLayout::Classic, c.Bounds);
        EXPECT_LE(statistics.Inflated, bound);
        EXPECT_EQ(finished.has_value(), c.Read);
        if (finished) {
            EXPECT_EQ(*finished, c.File.Finished) << "the same file as without a bound";
        } else if (&c.File == &files[1]) {
            EXPECT_EQ(statistics.Inflated, 0) << "nothing inflated to be merged";
        }
    }
}

// A page content or a Unicode map that unpacks beyond the bound of a stream read through is kept
// as it stands (a content with the fonts it uses), unpacked no further than the bound and a byte,
// which count against the file's bound; the rest of the file is finished as without the bound. The
// bound here is 64 KiB; the contents are lines of the writer's nine-digit numbers, which the pass
// writes again shorter.
TEST(PdfCompact, KeepsAStreamBeyondTheBoundOfWhatIsReadThroughAsItStands)
{
    constexpr qint64 Bound = qint64(1) << 16;
    const PdfCompact::TBounds bounds{.Read = Bound};
    const QByteArray line = "0.123456789 0.987654321 m 500.55555555 300.44444444 l S\n";
    // A content of exactly the bytes, its last line cut short by blanks.
    const auto content = [&](qint64 bytes) {
        QByteArray text = line.repeated(bytes / line.size());
        return text + QByteArray(bytes - text.size(), ' ');
    };
    constexpr qint64 Small = 20000;
    const QByteArray small = PdfFixtures::Deflated(content(Small));
    struct TCase {
        const char* Name;
        QByteArray Packed;
        bool Beyond;
        bool Unbounded; // finished without the bound as well (small contents only)
    };
    const TCase cases[] = {
        {"exactly the bound", PdfFixtures::Deflated(content(Bound)), false, true},
        {"a byte beyond", PdfFixtures::Deflated(content(Bound + 1)), true, true},
        {"64 times the bound", PdfFixtures::DeflatedRepeats(line, 64 * Bound / line.size()), true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray pdf = PdfFixtures::PagesFile({c.Packed, small});
        ASSERT_LT(pdf.size(), 20000);
        PdfCompact::TStatistics unbounded, bounded;
        const auto finished = PdfCompact::Compact(pdf, &bounded, PdfCompact::TLayout::Classic, bounds);
        ASSERT_TRUE(finished.has_value()) << "the file is finished";
        EXPECT_FALSE(finished->contains(small)) << "the small content is written again";
        const auto whole = c.Unbounded ? PdfCompact::Compact(pdf, &unbounded, PdfCompact::TLayout::Classic)
                                       : std::optional<QByteArray>();
        if (c.Unbounded) {
            ASSERT_TRUE(whole.has_value());
            EXPECT_EQ(unbounded.ContentsRewritten, 2) << "without the bound both contents are written again";
        }
        if (!c.Beyond) {
            EXPECT_EQ(bounded.ContentsBeyondBound, 0);
            EXPECT_EQ(bounded.ContentsRewritten, 2);
            EXPECT_EQ(*finished, *whole) << "within the bound the same file";
            continue;
        }
        EXPECT_EQ(bounded.ContentsBeyondBound, 1);
        EXPECT_EQ(bounded.ContentsRewritten, 1);
        EXPECT_TRUE(finished->contains(c.Packed)) << "the content beyond the bound stands as it was";
        EXPECT_EQ(bounded.Inflated, 2 * Small + Bound + 1)
            << "the small content inflated to be read and written, the other to the bound and a byte";
    }

    // Contents just beyond the read bound, each unpacked that far to learn so: a file of as many
    // as the file's bound holds is finished, one of more turned away after no more than the bound
    // (here a fixed part of 16 read bounds), not unpacked to the read bound page after page.
    const QByteArray beyond = PdfFixtures::Deflated(content(Bound + 1));
    const PdfCompact::TBounds fileBounds{.File = 16 * Bound, .Read = Bound};
    for (const int pages : {8, 15, 16, 200}) {
        SCOPED_TRACE(pages);
        std::vector<QByteArray> contents(std::size_t(pages), beyond);
        contents.push_back(small);
        const QByteArray pdf = PdfFixtures::PagesFile(contents);
        const qint64 fileBound = PdfCompact::InflateBound(pdf.size(), fileBounds);
        PdfCompact::TStatistics statistics;
        const auto finished = PdfCompact::Compact(pdf, &statistics, PdfCompact::TLayout::Classic, fileBounds);
        const qint64 need = pages * (Bound + 1) + 2 * Small;
        EXPECT_EQ(finished.has_value(), need <= fileBound);
        EXPECT_LE(statistics.Inflated, fileBound);
        if (finished) {
            EXPECT_EQ(statistics.ContentsBeyondBound, pages);
            EXPECT_EQ(statistics.Inflated, need);
        } else {
            EXPECT_GT(statistics.Inflated, fileBound - 2 * (Bound + 1)) << "the bytes unpacked counted";
        }
    }

    // A two-byte font's Unicode map of the writer's ranges, its end after blanks, of the bytes
    // given: read and written again as single codes within the bound, kept beyond it.
    const auto mapFile = [&](qint64 bytes) {
        const QByteArray head = PdfFixtures::UnicodeMapHead(), end = PdfFixtures::UnicodeMapEnd();
        const QByteArray packed = PdfFixtures::Deflated(head + QByteArray(bytes - head.size() - end.size(), ' ') + end);
        return std::make_pair(PdfFixtures::FontMapFile(packed), packed);
    };
    struct TMapCase {
        const char* Name;
        qint64 Bytes;
        bool Kept;
    };
    const TMapCase mapCases[] = {
        {"a map within the bound", Bound / 2, false},
        {"a map of the bound", Bound, false},
        {"a map of the bound and a byte", Bound + 1, true},
        {"a map far beyond it", 64 * Bound, true},
    };
    for (const TMapCase& c : mapCases) {
        SCOPED_TRACE(c.Name);
        const auto [pdf, packed] = mapFile(c.Bytes);
        PdfCompact::TStatistics statistics;
        const auto finished = PdfCompact::Compact(pdf, &statistics, PdfCompact::TLayout::Classic, bounds);
        ASSERT_TRUE(finished.has_value()) << "the file is finished";
        EXPECT_EQ(statistics.UnicodeMapsRewritten, c.Kept ? 0 : 1);
        EXPECT_EQ(finished->contains(packed), c.Kept);
        EXPECT_LE(statistics.Inflated, Bound + 1 + 100) << "the map unpacked no further than the bound and a byte";
    }
}

// A Unicode map of ranges of one target each (a line standing for 256 codes) counts the codes
// against the file's bound before they are set, each as the line it is written as: a map of a
// few such ranges is read and written as single codes, one of thousands turns the file away after
// no more than the bound (a hostile map of a few kilobytes would otherwise set millions of codes).
TEST(PdfCompact, CountsTheCodesOfAUnicodeMapsRangesAgainstTheFilesBound)
{
    const PdfCompact::TBounds bounds{.File = qint64(1) << 20};
    const qint64 perRange = 256 * qint64(QByteArray("<0000> <0041>\n").size());
    for (const int ranges : {4, 200, 20000}) {
        SCOPED_TRACE(ranges);
        QByteArray program = PdfFixtures::UnicodeMapHead() + QByteArray::number(ranges) + " beginbfrange\n";
        for (int i = 0; i < ranges; ++i)
            program += i % 2 ? "<0000> <00FF> <4E00>\n" : "<0100> <01FF> <0400>\n";
        program += "endbfrange\n" + PdfFixtures::UnicodeMapEnd();
        const QByteArray pdf = PdfFixtures::FontMapFile(PdfFixtures::Deflated(program));
        const qint64 bound = PdfCompact::InflateBound(pdf.size(), bounds);
        ASSERT_EQ(bound, bounds.File) << "the fixed part is the larger";
        PdfCompact::TStatistics statistics;
        const auto finished = PdfCompact::Compact(pdf, &statistics, PdfCompact::TLayout::Classic, bounds);
        EXPECT_LE(statistics.Inflated, bound);
        EXPECT_EQ(finished.has_value(), ranges * perRange < bound);
        if (!finished)
            continue;
        EXPECT_EQ(statistics.UnicodeMapsRewritten, 1);
        EXPECT_GT(statistics.Inflated, ranges * perRange) << "the codes counted";
        const QByteArray map = PdfContent::Inflate(PdfContent::StreamOf(*finished, 6));
        EXPECT_TRUE(map.contains("\n<0000> <4E00>\n<0001> <4E01>\n<0002> <4E02>\n")) << "the ranges set last";
        EXPECT_TRUE(map.contains("\n<00FF> <4EFF>\n<0100> <0400>\n<0101> <0401>\n"));
        EXPECT_TRUE(map.contains("\n<01FF> <04FF>\nendbfchar\n"));
        EXPECT_EQ(map.count("> <"), 1 + 512) << "the code space and each code once";
    }
}
