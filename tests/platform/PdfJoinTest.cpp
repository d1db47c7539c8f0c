// Parts of a PDF job joined into one finished file: the platform's writer writes each part, the
// join finishes each and writes them one after the other under one page tree — pages in their
// order, objects numbered without a gap, what an earlier part wrote referenced rather than written
// again — and a part it cannot read or a device that refuses bytes stops it.
#include "platform/printing/PdfCompact.h"

#include "PdfFixtures.h"
#include "ToolOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The platform's writer's file of a part: pages of A6, each with the same line of every glyph the
// parts use first (so that the writer's subsets of the font are the same in every part), a line
// "Teil <part> Seite <page>" and the same picture.
QByteArray WrittenPart(int part, int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF()));
    const QImage picture = PdfFixtures::TestPicture();
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(60);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Teil Seite 0123456789"));
        painter.drawText(100, 200, QStringLiteral("Teil %1 Seite %2").arg(part).arg(page));
        painter.drawImage(QRect(100, 400, 400, 300), picture);
    }
    painter.end();
    return bytes;
}

using PdfFixtures::Saved;
using PdfFixtures::TFullDevice;

} // namespace

TEST(PdfJoin, PartsBecomeOneFileWithTheirPagesInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TestSupport::ToolFound("qpdf"));
    QByteArray joined;
    QBuffer out(&joined);
    out.open(QIODevice::WriteOnly);
    PdfCompact::TJoin join(out);
    qint64 reported = -1;
    for (int part = 1; part <= 3; ++part) {
        PdfCompact::TStatistics statistics;
        const auto progress = [&](qint64 done, qint64 total) { reported = done == total ? total : -1; };
        ASSERT_EQ(join.Add(WrittenPart(part, part + 1), &statistics, progress), PdfCompact::TResult::Written);
        EXPECT_GT(reported, 0) << "each part's progress runs to its end";
        EXPECT_GT(statistics.ObjectsWritten, 0);
    }
    ASSERT_TRUE(join.End());
    EXPECT_EQ(join.Parts(), 3);
    EXPECT_EQ(join.Pages(), 2 + 3 + 4);
    // The picture, the font and what they hang on, of the second and third part.
    EXPECT_GT(join.SharedWithEarlierParts(), 2);

    const QString pdf = Saved(dir, QStringLiteral("joined.pdf"), joined);
    const QString check = TestSupport::ToolOutput("qpdf", {"--check", pdf});
    EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors found"))) << check.toStdString();
    EXPECT_FALSE(check.contains(QStringLiteral("WARNING"))) << check.toStdString();
    const QString text = TestSupport::ToolOutput("pdftotext", {pdf, "-"});
    qsizetype from = 0;
    for (int part = 1; part <= 3; ++part)
        for (int page = 1; page <= part + 1; ++page) {
            const qsizetype at = text.indexOf(QStringLiteral("Teil %1 Seite %2").arg(part).arg(page), from);
            ASSERT_GE(at, 0) << "part " << part << ", page " << page;
            from = at;
        }

    // Numbered 1 to the last without a gap; the picture once.
    const QString clear = dir.filePath(QStringLiteral("clear.pdf"));
    TestSupport::ToolOutput("qpdf", {"--qdf", "--object-streams=disable", pdf, clear});
    QFile file(clear);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    // Each part names its subset of the font by a tag of its own, so each has its font dictionaries;
    // the font's program, the same glyphs in the same order, is one.
    QSet<QByteArray> programs;
    for (const auto& m :
         QRegularExpression(QStringLiteral("/FontFile2 (\\d+) 0 R")).globalMatch(QString::fromLatin1(bytes)))
        programs.insert(m.captured(1).toLatin1());
    EXPECT_EQ(bytes.count("/FontFile2"), 3);
    EXPECT_EQ(programs.size(), 1u) << "the parts' subsets of the same glyphs are the same";
    const QString xref = TestSupport::ToolOutput("qpdf", {"--show-xref", pdf});
    const QStringList lines = xref.split('\n', Qt::SkipEmptyParts);
    int uncompressed = 0;
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("%1/0: ").arg(i + 1))) << lines[i].toStdString();
        uncompressed += lines[i].contains(QStringLiteral("uncompressed"));
    }
    EXPECT_GT(uncompressed, 0);
    EXPECT_FALSE(xref.contains(QStringLiteral("free"))) << xref.toStdString();
}

// Of one part the join makes the same pages as the pass makes of the file alone.
TEST(PdfJoin, OnePartReadsAsTheFileFinishedAlone)
{
    QTemporaryDir dir;
    const QByteArray part = WrittenPart(1, 2);
    const auto alone = PdfCompact::Compact(part);
    ASSERT_TRUE(alone.has_value());
    QByteArray joined;
    QBuffer out(&joined);
    out.open(QIODevice::WriteOnly);
    PdfCompact::TJoin join(out);
    ASSERT_EQ(join.Add(part), PdfCompact::TResult::Written);
    ASSERT_TRUE(join.End());
    const QString a = Saved(dir, QStringLiteral("alone.pdf"), *alone);
    const QString b = Saved(dir, QStringLiteral("joined.pdf"), joined);
    EXPECT_EQ(TestSupport::ToolOutput("pdftotext", {a, "-"}), TestSupport::ToolOutput("pdftotext", {b, "-"}));
    // The join's page tree over the part's, the catalogue and two references: a little more.
    EXPECT_LT(joined.size(), alone->size() + 300);
}

// Parts whose new data all go to the spill file are joined to the same bytes (what an earlier part
// wrote is found by the digest of data read back from it).
TEST(PdfJoin, PartsWithTheirNewDataSpilledAreTheSameBytes)
{
    std::vector<QByteArray> parts;
    for (int part = 1; part <= 3; ++part)
        parts.push_back(WrittenPart(part, 2));
    const auto joined = [&](const PdfCompact::TBounds& bounds, qint64& spilled) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        PdfCompact::TJoin join(out, bounds);
        spilled = 0;
        for (const QByteArray& part : parts) {
            PdfCompact::TStatistics statistics;
            EXPECT_EQ(join.Add(part, &statistics), PdfCompact::TResult::Written);
            spilled += statistics.SpilledPeak;
        }
        EXPECT_TRUE(join.End());
        return bytes;
    };
    qint64 held = 0, spilled = 0;
    const QByteArray inMemory = joined({}, held);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(joined({.NewHeld = 0}, spilled), inMemory);
    EXPECT_GT(spilled, 3 * 100);
}

TEST(PdfJoin, APartItCannotJoinOrAFullDeviceStopsIt)
{
    const QByteArray part = WrittenPart(1, 1);
    {
        SCOPED_TRACE("a damaged part");
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        PdfCompact::TJoin join(out);
        ASSERT_EQ(join.Add(part), PdfCompact::TResult::Written);
        const qint64 written = out.size();
        EXPECT_EQ(join.Add(part.first(part.size() / 2)), PdfCompact::TResult::NotRead);
        EXPECT_EQ(out.size(), written) << "nothing of it written";
        EXPECT_EQ(join.Add(part), PdfCompact::TResult::NotRead) << "the join stays stopped";
        EXPECT_FALSE(join.End());
    }
    {
        SCOPED_TRACE("a page tree's root that has a parent already");
        const QByteArray odd = PdfFixtures::ClassicFile({
            {"<</Type /Catalog /Pages 2 0 R>>", {}, false},
            {"<</Type /Pages /Parent 1 0 R /Kids [3 0 R] /Count 1>>", {}, false},
            {"<</Type /Page /Parent 2 0 R /MediaBox [0 0 298 420] /Contents 4 0 R>>", {}, false},
            {"/Filter /FlateDecode", PdfFixtures::Deflated("0 0 m 10 10 l S"), true},
        });
        ASSERT_TRUE(PdfCompact::Compact(odd).has_value()) << "a file the pass reads";
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        PdfCompact::TJoin join(out);
        EXPECT_NE(join.Add(odd), PdfCompact::TResult::Written);
        EXPECT_EQ(out.size(), 0);
        EXPECT_FALSE(join.End());
    }
    {
        SCOPED_TRACE("a device that is full");
        TFullDevice out(2000);
        PdfCompact::TJoin join(out);
        EXPECT_EQ(join.Add(part), PdfCompact::TResult::WriteFailed);
        EXPECT_FALSE(join.End());
    }
    {
        SCOPED_TRACE("no part");
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        PdfCompact::TJoin join(out);
        EXPECT_FALSE(join.End());
    }
}
