// The work and the memory of the PDF printer's finishing pass on files shaped to make them grow
// with the square of their objects, or to keep more than it needs: page-tree nodes that share one
// list of kids, fonts of one resource dictionary on many pages, fonts that share a descendant or a
// width table with many others, page contents written again. What is asserted is what the pass
// read and held, counted, not a time.
#include "platform/printing/PdfCompact.h"

#include "PdfContent.h"
#include "PdfFixtures.h"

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

// Page contents of lines with the writer's real numbers of nine digits, of about the given
// bytes each, packed: the pass writes each again with shorter numbers.
QByteArray LinesContent(qint64 bytes, int page)
{
    const QByteArray line = QByteArray::number(10.123456789 + page, 'f', 9) + " 200.98765432 m 500.55555555 "
        + QByteArray::number(300.4444444 + page, 'f', 7) + " l S\n";
    return PdfFixtures::DeflatedRepeats(line, bytes / line.size());
}

} // namespace

TEST(PdfCompactWork, ReadsEachValueAFewTimesAndHoldsNoMoreThanItWrites)
{
    const qint64 contentBytes = qint64(1) << 19;
    std::vector<QByteArray> contents;
    for (int page = 0; page < 4; ++page)
        contents.push_back(LinesContent(contentBytes, page));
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
