// The finishing pass's new data beyond their bound in memory, in a spill file: they come back as
// they went, the spill is written from its start again once nothing in it is needed, it stands
// beside the file written and goes with the pass, and a spill that cannot be made, written or
// read again ends the pass as a device that refused bytes.
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfSpill.h"

#include "PdfFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using PdfFixtures::TFullDevice;

std::unique_ptr<QIODevice> MemorySpill()
{
    auto spill = std::make_unique<QBuffer>();
    spill->open(QIODevice::ReadWrite);
    return spill;
}

// A spill whose bytes cannot be read again.
class TUnreadable : public QBuffer {
public:
    TUnreadable() { open(QIODevice::ReadWrite); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

QByteArray Data(const PdfSpill::TNewBytes& bytes, int place)
{
    QByteArray buffer;
    return bytes.Data(place, buffer).toByteArray();
}

// Pages of contents the pass writes again.
QByteArray ContentsFile(int pages)
{
    std::vector<QByteArray> contents;
    for (int page = 0; page < pages; ++page)
        contents.push_back(PdfFixtures::LinesContent(16 << 10, page));
    return PdfFixtures::PagesFile(contents);
}

} // namespace

TEST(PdfSpill, DataBeyondTheBoundGoToTheSpillAndComeBack)
{
    PdfSpill::TNewBytes bytes;
    bytes.SetBound(250, MemorySpill);
    int a = -1, b = -1, c = -1, value = -1;
    bytes.SetData(a, QByteArray(100, 'a'));
    bytes.SetData(b, QByteArray(100, 'b'));
    bytes.SetData(c, QByteArray(100, 'c')); // beyond: it goes, the others stay
    EXPECT_EQ(bytes.Held(), 200);
    EXPECT_EQ(bytes.SpilledPeak(), 100);
    bytes.SetValue(value, QByteArray(120, 'v')); // a value stays: the earliest data make room
    EXPECT_EQ(bytes.Held(), 220);
    EXPECT_EQ(bytes.SpilledPeak(), 200);
    EXPECT_LE(bytes.HeldPeak(), 250);
    EXPECT_EQ(Data(bytes, a), QByteArray(100, 'a'));
    EXPECT_EQ(Data(bytes, b), QByteArray(100, 'b'));
    EXPECT_EQ(Data(bytes, c), QByteArray(100, 'c'));
    EXPECT_EQ(bytes.DataSize(c), 100);
    EXPECT_EQ(bytes.DataHash(c), qHash(QByteArrayView(QByteArray(100, 'c')), 0));
    EXPECT_EQ(bytes.Value(value), QByteArray(120, 'v'));

    // Once nothing in the spill is needed, it is written from its start again.
    bytes.ClearData(a);
    bytes.SetData(c, QByteArray(150, 'd'));
    EXPECT_EQ(bytes.SpilledPeak(), 200);
    EXPECT_EQ(Data(bytes, c), QByteArray(150, 'd'));
    EXPECT_EQ(Data(bytes, b), QByteArray(100, 'b'));
    EXPECT_FALSE(bytes.Failed());
}

// The default spill: a file in the folder of the file written, gone when the pass is done.
TEST(PdfSpill, StandsBesideTheFileWrittenAndGoesWithThePass)
{
    QTemporaryDir dir;
    const QByteArray pdf = ContentsFile(6);
    const auto inMemory = PdfCompact::Compact(pdf, nullptr, PdfCompact::TLayout::Classic);
    ASSERT_TRUE(inMemory.has_value());
    QFile out(dir.filePath(QStringLiteral("Etiketten.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QString folder;
    PdfCompact::TStatistics statistics;
    const PdfCompact::TBounds bounds{.NewHeld = 0, .Spill = [&] {
                                         auto spill = PdfSpill::SpillBeside(out);
                                         // (Asked for, the name is made.)
                                         if (auto* file = qobject_cast<QTemporaryFile*>(spill.get()))
                                             folder = QFileInfo(file->fileName()).absolutePath();
                                         return spill;
                                     }};
    ASSERT_EQ(PdfCompact::Compact(pdf, out, &statistics, PdfCompact::TLayout::Classic, bounds),
              PdfCompact::TResult::Written);
    out.close();
    EXPECT_EQ(folder, QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_GT(statistics.SpilledPeak, 6 * 80);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Etiketten.pdf")});
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), *inMemory);
}

TEST(PdfSpill, ASpillThatFailsEndsThePassAsAFailedWrite)
{
    const QByteArray pdf = ContentsFile(8);
    struct TCase {
        const char* Name;
        PdfSpill::TOpen Spill;
        bool NothingWritten; // the pass fails before it writes
    };
    const TCase cases[] = {
        {"no spill can be made", [] { return std::unique_ptr<QIODevice>(); }, true},
        {"a spill that is full after 200 bytes (of some 700)",
         [] { return std::make_unique<TFullDevice>(200, QIODevice::ReadWrite); }, true},
        {"a spill that cannot be read again", [] { return std::make_unique<TUnreadable>(); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const PdfCompact::TBounds bounds{.NewHeld = 0, .Spill = c.Spill};
        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(PdfCompact::Compact(pdf, out, nullptr, PdfCompact::TLayout::Classic, bounds),
                  PdfCompact::TResult::WriteFailed);
        if (c.NothingWritten)
            EXPECT_TRUE(written.isEmpty());
        EXPECT_FALSE(PdfCompact::Compact(pdf, nullptr, PdfCompact::TLayout::Packed, bounds).has_value());

        QBuffer joined;
        joined.open(QIODevice::WriteOnly);
        PdfCompact::TJoin join(joined, bounds);
        EXPECT_EQ(join.Add(pdf), PdfCompact::TResult::WriteFailed);
        EXPECT_FALSE(join.End());
    }
}
