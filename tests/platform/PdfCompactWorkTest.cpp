// The work and the memory of the PDF printer's finishing pass on files shaped to make them grow
// with the square of their objects, or to keep more than it needs: page-tree nodes that share one
// list of kids, fonts of one resource dictionary on many pages, fonts that share a descendant or a
// width table with many others, page contents written again, gradients repeated on every page as
// the platform's writer writes them. What is asserted is what the pass read, keyed and held,
// counted, not a time.
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfFile.h"
#include "platform/printing/PdfObjects.h"

#include "PdfContent.h"
#include "PdfFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TWorkCase {
    const char* Name;
    QByteArray Pdf;
    // The bytes of values read, at most, as a multiple of the file's bytes: each object's value
    // read a few times, not once for each of its referrers' referrers.
    qint64 ValuesPerFileByte;
    std::function<void(const QByteArray& finished, const PdfCompact::TStatistics&)> Check;
};

void CheckWork(const std::vector<TWorkCase>& cases)
{
    for (const TWorkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PdfCompact::TStatistics statistics;
        const auto finished = PdfCompact::Compact(c.Pdf, &statistics, PdfCompact::TLayout::Classic);
        ASSERT_TRUE(finished.has_value());
        EXPECT_GT(statistics.ValueBytesRead, 0);
        EXPECT_LE(statistics.ValueBytesRead, c.ValuesPerFileByte * c.Pdf.size());
        // Whatever new bytes the pass held, the finished file holds them.
        EXPECT_LE(statistics.NewBytesPeak, finished->size());
        c.Check(*finished, statistics);
    }
}

} // namespace

TEST(PdfCompactWork, ReadsEachValueAFewTimesAndHoldsNoMoreThanItWrites)
{
    const qint64 contentBytes = qint64(1) << 19;
    std::vector<QByteArray> contents;
    for (int page = 0; page < 4; ++page)
        contents.push_back(PdfFixtures::LinesContent(contentBytes, page));
    const auto fontFitted = [](const QByteArray& finished, const PdfCompact::TStatistics&) {
        EXPECT_TRUE(finished.contains("/W [1 [510 500]]")) << "the width the text shows";
        EXPECT_FALSE(finished.contains("/W [1 [500 500]]")) << "no font left as it was";
    };
    CheckWork({
        {"page-tree nodes that share one list of kids (the list of 2,000 read once, not by each)",
         PdfFixtures::SharedKidsFile(2000), 4,
         [](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 1) << "the one page";
             EXPECT_TRUE(finished.contains("/W [1 [510 500]]")) << "its font fitted";
         }},
        {"100 fonts of one dictionary on 10,000 pages (the pages read once, not for each font)",
         PdfFixtures::FontsOfManyPagesFile(100, 10'000), 4,
         [&](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 100);
             fontFitted(finished, statistics);
         }},
        {"100 fonts that share a descendant of 10,000 widths (read once, not by each font)",
         PdfFixtures::SharedLargeWidthsFile(100, 10'000, true), 4,
         [](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 1);
             const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(finished, 4));
             EXPECT_EQ(PdfContent::CountOperator(content, "Tj"), 100) << "each font's pair in one string";
             EXPECT_FALSE(content.contains("> Tj")) << "no text kept as it stood";
         }},
        {"100 descendants that share a table of 10,000 widths (read once, not by each)",
         PdfFixtures::SharedLargeWidthsFile(100, 10'000, false), 4,
         [](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 1);
             const QByteArray content = PdfContent::Inflate(PdfContent::StreamOf(finished, 4));
             EXPECT_EQ(PdfContent::CountOperator(content, "Tj"), 100);
             EXPECT_FALSE(content.contains("> Tj"));
         }},
        {"4 page contents of 512 KiB written again: each holds its packed bytes, not their room",
         PdfFixtures::PagesFile(contents), 4,
         [&](const QByteArray& finished, const PdfCompact::TStatistics& statistics) {
             EXPECT_EQ(statistics.ContentsRewritten, 4);
             // A page's content packs to some kilobytes: the room zlib is given for it is of its
             // unpacked size.
             EXPECT_GT(statistics.NewBytesPeak, 4 * 100);
             EXPECT_LT(statistics.NewBytesPeak, contentBytes / 16);
             const QByteArray first = PdfContent::Inflate(PdfContent::StreamOf(finished, 4));
             EXPECT_TRUE(first.startsWith("10.12346 200.9877 m 500.5556 300.4444 l S\n")) << first.left(80).data();
         }},
    });
}

namespace {

// Pages each of a label number and of the gradients the platform's writer writes for a repeated
// gradient, the same on every page but each in objects of its own: a pattern, its shading, a
// stitching function of the given number of copies of one function of two colours (the function
// of that page), and the function. Numbered: 1 the catalogue, 2 the page tree, then per page its
// page, content, resources and the gradients' four objects each.
QByteArray GradientPagesFile(int pages, int gradients, int copies)
{
    std::vector<PdfFixtures::TObjectText> objects;
    const int perPage = 3 + 4 * gradients;
    QByteArray kids;
    for (int p = 0; p < pages; ++p)
        kids += QByteArray::number(3 + p * perPage) + " 0 R ";
    objects.push_back({"<</Type /Catalog /Pages 2 0 R>>", {}, false});
    objects.push_back({"<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + ">>", {}, false});
    for (int p = 0; p < pages; ++p) {
        const int page = 3 + p * perPage;
        const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
        objects.push_back({"<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + ref(page + 1)
                               + " /Resources " + ref(page + 2) + ">>",
                           {},
                           false});
        QByteArray content, patterns;
        for (int g = 0; g < gradients; ++g) {
            content += "/Pattern cs /P" + QByteArray::number(g) + " scn 10 10 180 180 re f\n";
            patterns += "/P" + QByteArray::number(g) + ' ' + ref(page + 3 + 4 * g) + ' ';
        }
        content += "BT /F1 12 Tf 20 20 Td (" + QByteArray::number(p + 1) + ") Tj ET\n";
        objects.push_back({"", content, true});
        objects.push_back({"<</Pattern <<" + patterns
                               + ">> /Font <</F1 <</Type /Font /Subtype /Type1 /BaseFont "
                                 "/Helvetica>>>>>>",
                           {},
                           false});
        for (int g = 0; g < gradients; ++g) {
            const int pattern = page + 3 + 4 * g;
            QByteArray bounds, encode, functions;
            for (int c = 1; c < copies; ++c)
                bounds += QByteArray::number(double(c) / copies, 'f', 9) + ' ';
            for (int c = 0; c < copies; ++c) {
                encode += "0 1 ";
                functions += ref(pattern + 3) + ' ';
            }
            objects.push_back({"<<\n/Type /Pattern\n/PatternType 2\n/Shading " + ref(pattern + 1) + "\n>>", {}, false});
            objects.push_back({"<<\n/ShadingType 2\n/ColorSpace /DeviceRGB\n/Coords [0 0 " + QByteArray::number(100 + g)
                                   + " 0]\n/Function " + ref(pattern + 2) + "\n>>",
                               {},
                               false});
            objects.push_back({"<<\n/FunctionType 3\n/Domain [0 1]\n/Bounds [" + bounds + "]\n/Encode [" + encode
                                   + "]\n/Functions [" + functions + "]\n>>",
                               {},
                               false});
            objects.push_back({"<<\n/FunctionType 2\n/Domain [0 1]\n/N 1\n/C0 [1 0 0." + QByteArray::number(g)
                                   + " ]\n/C1 [0 0 1 ]\n>>",
                               {},
                               false});
        }
    }
    return PdfFixtures::ClassicFile(objects);
}

} // namespace

// Equal objects are found by keying each object once, after what it refers to: a function of
// thousands of references to a function of two colours, a shading and a pattern over it, equal on
// every page, are keyed once each, not again in each round that a level of them becomes one.
TEST(PdfCompactWork, KeysEachObjectOnceHoweverDeepItsReferencesRun)
{
    constexpr int Pages = 40, Gradients = 3, Copies = 300;
    const QByteArray pdf = GradientPagesFile(Pages, Gradients, Copies);
    PdfCompact::TStatistics statistics;
    const auto finished = PdfCompact::Compact(pdf, &statistics, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(finished.has_value());
    // The catalogue, the page tree, each page and its content, one resource dictionary, and the
    // gradients' four objects once.
    EXPECT_EQ(statistics.ObjectsWritten, 2 + 2 * Pages + 1 + 4 * Gradients);
    EXPECT_EQ(finished->count("/FunctionType 3"), Gradients);
    for (int p = 1; p <= Pages; ++p)
        EXPECT_TRUE(finished->contains("(" + QByteArray::number(p) + ") Tj")) << p;
    // Every object's key written once: about the bytes of the objects that may be shared (the
    // functions of copies make almost all of the file), not some times over.
    EXPECT_GT(statistics.KeyBytes, pdf.size() * 8 / 10);
    EXPECT_LT(statistics.KeyBytes, pdf.size() * 12 / 10);

    // Through a join of two parts the same: the second part's gradients are those of the first.
    QByteArray joined;
    QBuffer device(&joined);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    PdfCompact::TJoin join(device);
    PdfCompact::TStatistics first, second;
    ASSERT_EQ(join.Add(pdf, &first), PdfCompact::TResult::Written);
    ASSERT_EQ(join.Add(pdf, &second), PdfCompact::TResult::Written);
    ASSERT_TRUE(join.End());
    EXPECT_LT(first.KeyBytes, pdf.size() * 12 / 10);
    EXPECT_LT(second.KeyBytes, pdf.size() * 12 / 10);
    // The second part (the same pages again) writes its page tree's node and its pages alone.
    EXPECT_EQ(second.ObjectsWritten, 1 + Pages);
    EXPECT_EQ(join.SharedWithEarlierParts(), Pages + 1 + 4 * Gradients);
    EXPECT_EQ(join.Pages(), 2 * Pages);
}

// The references the check of a value finds while the objects are read are those that a walk
// over the value finds (each of a run of references to one object once): the walks after the
// reading go over the list instead of the bytes. And the quick look after an integer never takes
// a reference for none.
TEST(PdfCompactWork, TheReferencesFoundWhileReadingAreThoseOfAWalk)
{
    const QByteArray values[] = {
        "<</A 1 0 R /B [2 0 R 2 0 R 3 0 R 2 0 R] /C <</D 4 5 R>> /E 6 0 obj>>",
        "[1 2 3 0 R 4 0 R 0 1 0 1 7 0 R]",
        "[1 0 %a comment\nR 2\n0\rR +3 0 R 4 0 Rx]",
        "<</F (1 0 R) /G <30 20 52> /H 9 -1 R /I 10 1.0 R /J 11 0.5 /K 12 0 /L 13>>",
        "[16777216 0 R 16777215 0 R]",
        "[1 0 R]",
    };
    for (const QByteArray& value : values) {
        SCOPED_TRACE(value.constData());
        PdfSyntax::TLexer lexer(value);
        std::vector<int> found;
        const bool whole = PdfSyntax::SkipValue(lexer, found);
        std::vector<int> walked;
        PdfFile::WalkReferences(value, false, [&](int to) { walked.push_back(to); });
        std::vector<int> runs; // found, a run of one object once, as the file lists them
        for (const int to : found)
            if (to < PdfFile::MaxObjects && (runs.empty() || runs.back() != to))
                runs.push_back(to);
        if (whole)
            EXPECT_EQ(runs, walked);
    }
    struct TCase {
        QByteArray After; // the bytes after an integer
        bool Reference;   // whether the lexer reads a reference
    };
    const TCase cases[] = {
        {" 0 R", true},     {" 0 R]", true},    {"\n0\nR", true},  {" +0 R", true},
        {" 0 %x\nR", true}, {" %x\n0 R", true}, {" 0 obj", false}, {" 1.0 R", false},
        {" 0", false},      {"", false},        {" /Name", false}, {" 0 1 0 1", false},
        {" 0 Rx", false},   {" 12a R", false},  {" - R", false},   {" 0 [R]", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.After.constData());
        const QByteArray text = "5" + c.After;
        PdfSyntax::TLexer lexer(text);
        lexer.Next();
        const PdfSyntax::TToken generation = lexer.Next(), r = lexer.Next();
        const bool reference = generation.Kind == PdfSyntax::TTokenKind::Integer
            && r.Kind == PdfSyntax::TTokenKind::Keyword && lexer.Text(r) == "R";
        EXPECT_EQ(reference, c.Reference);
        if (reference)
            EXPECT_TRUE(PdfSyntax::MayBeReference(text, 1));
        // (A look may answer yes where the lexer then finds none, never the other way round.)
    }
}
