// What the PDF printer's finishing pass tells of its work while it runs: from 0 to the file's
// bytes, never back, through its pages and objects, to the end also when the file is not read;
// and the file it writes is the same as without listening.
#include "platform/printing/PdfCompact.h"

#include "PdfFixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

struct TReports {
    std::vector<std::pair<qint64, qint64>> Calls; // done, total
    PdfCompact::TResult Result = PdfCompact::TResult::NotRead;
    QByteArray Out;
};

TReports Finish(const QByteArray& pdf, const PdfCompact::TBounds& bounds = {})
{
    TReports reports;
    QBuffer device(&reports.Out);
    device.open(QIODevice::WriteOnly);
    reports.Result = PdfCompact::Compact(pdf, device, nullptr, PdfCompact::TLayout::Packed, bounds,
                                         [&](qint64 done, qint64 total) { reports.Calls.emplace_back(done, total); });
    return reports;
}

} // namespace

TEST(PdfCompactProgress, RunsFromNothingToTheFilesBytesWhateverTheResult)
{
    const QByteArray written = PdfFixtures::ManyLinesFile(8, 20);
    // Contents of 2 MB each in a few kilobytes: beyond the bound of a small file.
    const QByteArray lines = PdfFixtures::DeflatedRepeats("10 200 m 500 300 l S\n", 100'000);
    const QByteArray unpacking = PdfFixtures::PagesFile({lines, lines, lines});
    const struct {
        const char* Name;
        QByteArray Pdf;
        PdfCompact::TBounds Bounds;
        PdfCompact::TResult Result;
        int Between; // different reports at least, strictly between the start and the end
    } cases[] = {
        {"a file of eight pages, finished", written, {}, PdfCompact::TResult::Written, 60},
        {"contents beyond the file's bound, foreseen",
         unpacking,
         {.File = 1 << 20, .PerFileByte = 0},
         PdfCompact::TResult::NotRead,
         1},
        {"a damaged file", written.first(written.size() / 2), {}, PdfCompact::TResult::NotRead, 0},
        {"no file", QByteArray(), {}, PdfCompact::TResult::NotRead, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TReports reports = Finish(c.Pdf, c.Bounds);
        EXPECT_EQ(reports.Result, c.Result);
        ASSERT_GE(reports.Calls.size(), 2u);
        const qint64 total = std::max<qint64>(c.Pdf.size(), 1);
        EXPECT_EQ(reports.Calls.front(), std::make_pair(qint64(0), total));
        EXPECT_EQ(reports.Calls.back(), std::make_pair(total, total));
        std::set<qint64> between;
        for (std::size_t i = 0; i < reports.Calls.size(); ++i) {
            EXPECT_EQ(reports.Calls[i].second, total) << i;
            if (i > 0)
                EXPECT_GE(reports.Calls[i].first, reports.Calls[i - 1].first) << i;
            if (reports.Calls[i].first > 0 && reports.Calls[i].first < total)
                between.insert(reports.Calls[i].first);
        }
        EXPECT_GE(int(between.size()), c.Between);
    }
}

// The pages and objects are told as the pass goes over them: the reports follow the steps in
// their order, each page's content read and then written again moving them on, and the file is
// the one written without listening.
TEST(PdfCompactProgress, MovesWithThePagesAndChangesNothing)
{
    for (const int pages : {4, 16}) {
        SCOPED_TRACE(pages);
        const QByteArray written = PdfFixtures::ManyLinesFile(pages, 20);
        const TReports reports = Finish(written);
        ASSERT_EQ(reports.Result, PdfCompact::TResult::Written);
        const auto quiet = PdfCompact::Compact(written);
        ASSERT_TRUE(quiet.has_value());
        EXPECT_EQ(reports.Out, *quiet);
        // Reading and writing the contents again take most of the pass's time: between a tenth
        // and nine tenths of the way at least one report a page in each.
        const qint64 total = written.size();
        std::set<qint64> middle;
        for (const auto& [done, all] : reports.Calls)
            if (done > total / 10 && done < total * 9 / 10)
                middle.insert(done);
        EXPECT_GE(int(middle.size()), 2 * pages - 2);
    }
}
