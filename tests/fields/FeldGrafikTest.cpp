// The graphic field: defaults, the record with its raw metafile bytes and the older branches,
// the side data and inline data of older documents, loading only metafile files, the graphics
// folder, pasting from the clipboard, and drawing the metafile stretched or at its aspect.
#include "fields/FeldGrafik.h"

#include "DocTestSupport.h"
#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "MetafileBytes.h"
#include "TestSupport.h"
#include "base/Optionen.h"
#include "document/DocumentState.h"
#include "drawing/ExtClipbrd.h"
#include "drawing/Fuellungen.h"
#include "drawing/LineInfo.h"
#include "document/Felder.h"
#include "fields/FieldKinds.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using DocTest::ReadVersions;
using DocTest::Record;
using DocTest::Written;
using FieldTest::InstalledSheet;
using FieldTest::Painted;
using TestSupport::PixelAt;
using namespace MetafileBytes;

namespace {

// Opaque white, which the painting tests expect exactly wherever neither the metafile nor the
// field has drawn.
constexpr unsigned White = 0xFFFFFFFFu;

// Red and green share one word and blue has the next. The two select records name objects by their
// order of creation, so the brush must come first to be 0 and the pen second to be 1. Swapping
// them would select the wrong object each time.
QByteArray SolidFill(int r, int g, int b)
{
    return WmfRecord(0x02FC, {0, ColorLow(r, g), ColorHigh(b), 0}) + WmfRecord(0x012D, {0})
        + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1});
}

// A metafile two inches wide and one high, filled red.
QByteArray WideRedWmf()
{
    // The rectangle's corners are given bottom and right first, then top and left. At 1000 units
    // to the inch, 2000 by 1000 units gives the two inches by one, and the rectangle covers the
    // whole of it.
    return Wmf(SolidFill(255, 0, 0) + WmfRecord(0x041B, {1000, 2000, 0, 0}), TPlaceable{0, 0, 2000, 1000, 1000});
}

// No drawing records are passed in, because the tests compare these bytes and measure their length
// but never paint them.
QByteArray SmallEmf()
{
    return Emf(QByteArray(), {0, 0, 10, 10}, {0, 0, 264, 264});
}

// Each test gets its own temporary folder as the program's root, so files can be written and
// looked up without touching real settings. The current program version is in force unless a test
// declares its own ReadVersions for an older record.
class FeldGrafik : public ::testing::Test {
protected:
    InstalledSheet FSheet;
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
    QTemporaryDir FDir;
    // Taken when the fixture is constructed, before SetUp changes the global, so TearDown can put
    // the former root back.
    QString FSavedRoot = OptRootPath;
    TLayoutBereich* Area() const { return FSheet.Area(); }

    void SetUp() override
    {
        OptRootPath = FDir.path() + QLatin1Char('/');
        // WriteFile creates no folders, so opening "Grafik/alt.wmf" would fail if this one did not
        // exist yet.
        QDir(FDir.path()).mkpath(QStringLiteral("Grafik"));
    }
    void TearDown() override { OptRootPath = FSavedRoot; }

    // The path is relative to the temporary folder, and an existing file is overwritten. The local
    // QFile closes on return, so the bytes are on disk before a field opens the path.
    QString WriteFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(relative);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    std::unique_ptr<TFeldGrafik> Field(TGPPointF at, float w, float h)
    {
        auto f = std::make_unique<TFeldGrafik>(Area(), at, nullptr);
        f->SetWidth(w);
        f->SetHeight(h);
        return f;
    }
};


TEST_F(FeldGrafik, Defaults)
{
    TFeldGrafik f(Area(), TGPPointF{10, 10}, nullptr);
    EXPECT_EQ(f.GetType(), ftGrafik);
    EXPECT_EQ(f.GetTypeName(), "Grafik");
    EXPECT_TRUE(f.IsRotatable());
    EXPECT_FALSE(f.HasFill());
    EXPECT_TRUE(f.Embedded);
    EXPECT_FALSE(f.Stretch);
    EXPECT_FALSE(f.HasData());
    EXPECT_TRUE(f.Name.isEmpty() && f.Folder.isEmpty());
    // The kinds are registered before a field is made from its type number; the tests that read
    // lists or groups do the same first.
    RegisterFieldKinds();
    EXPECT_NE(dynamic_cast<TFeldGrafik*>(CreateFieldOfType(ftGrafik, nullptr).get()), nullptr);
}

TEST_F(FeldGrafik, MetafileLengthsFromTheirHeaders)
{
    // The shared reading of metafile headers fits the metafiles the field draws.
    const QByteArray wmf = WideRedWmf(), emf = SmallEmf();
    // This one has no placeable header, so the length must be found for both forms of the old
    // metafile.
    const QByteArray plain = Wmf(SolidFill(0, 0, 255));
    EXPECT_EQ(MetafileLengthFromHeader(wmf), wmf.size());
    EXPECT_EQ(MetafileLengthFromHeader(plain), plain.size());
    EXPECT_EQ(MetafileLengthFromHeader(emf), emf.size());
    // The length comes from the header and not from the size of the buffer. That is what allows
    // metafiles stored one after another to be separated.
    EXPECT_EQ(MetafileLengthFromHeader(wmf + "trailing"), wmf.size());
    EXPECT_EQ(MetafileLengthFromHeader(QByteArray("GIF89a and more bytes of something else")), -1);
    EXPECT_EQ(MetafileLengthFromHeader(QByteArray()), -1);
    // Eight bytes are too few to hold a complete header, which gives -1 just like foreign or empty
    // data.
    EXPECT_EQ(MetafileLengthFromHeader(wmf.left(8)), -1);
}

// --- record ----------------------------------------------------------------------------------------------------

TEST_F(FeldGrafik, RecordRoundTrips)
{
    auto f = Field({100, 80}, 240, 120);
    f->SetData(WideRedWmf());
    f->Stretch = true;
    f->Name = QStringLiteral("logo.wmf");
    f->Folder = QStringLiteral("/daten/");
    f->SetOutlineOn(true);
    const QByteArray bytes = Record(*f);
    // The expected bytes are put together by hand, so a change in the field's own writer shows up
    // here. The order is type number, area part, stretch, name, folder, a float, data size and the
    // raw data; there is no embedded flag.
    const QByteArray expected = Written([&](TWriter& w) {
        w.WriteInteger(0xFF07);
        // The qualified call writes just the base class's part; an unqualified one would write the
        // graphic field's full record.
        f->TFeldFlaeche::WriteToWriter(w);
        w.WriteBoolean(true);
        w.WriteString(u"logo.wmf");
        w.WriteString(u"/daten/");
        w.WriteFloat(0);
        w.WriteInteger(WideRedWmf().size());
        w.Write(WideRedWmf());
    });
    EXPECT_EQ(bytes, expected);
    TReader r(bytes);
    EXPECT_EQ(r.ReadInteger(), 0xFF07);
    TFeldGrafik g(nullptr, TGPPointF{}, nullptr);
    // The default is true, so it is cleared first; otherwise the check below would pass even if
    // reading never set it.
    g.Embedded = false;
    g.ReadFromReader(r);
    EXPECT_EQ(r.Position(), bytes.size());
    EXPECT_TRUE(g.Embedded) << "current records always carry the data";
    EXPECT_EQ(g.Data(), WideRedWmf());
    // Writing the field again and comparing the bytes checks everything the record holds at once.
    EXPECT_EQ(Record(g), bytes);

    TFeldGrafik copy(nullptr, TGPPointF{}, nullptr);
    copy.Assign(*f);
    EXPECT_EQ(Record(copy), bytes);

    // A size beyond the record is the stream's read error, not an allocation.
    QByteArray cut = bytes;
    // The stored size still counts the ten bytes removed here, so the reader runs out of data
    // inside the metafile.
    cut.chop(10);
    TReader c(cut);
    c.ReadInteger();
    TFeldGrafik h(nullptr, TGPPointF{}, nullptr);
    EXPECT_THROW(h.ReadFromReader(c), EReadError);
}

// The record of minor versions 16 and below (margin an Integer below 13).
QByteArray OldRecord(int minor, bool embedded, const QString& name, const QString& folder)
{
    // The type number is left out and must be put in front by the caller. From 13 on, line and
    // fill are written by their own writers; below that, helpers write the older forms. The
    // metafile is not part of the record.
    return Written([&](TWriter& w) {
        DocTest::WriteCommonRecordAs(w, minor);
        if (minor >= 13) {
            // A throwaway field that lends its default line and fill for writing.
            TFeldGrafik area(nullptr, TGPPointF{}, nullptr);
            w.WriteBoolean(false);
            w.WriteBoolean(false);
            area.Line().WriteToWriter(w);
            area.Fill().WriteToWriter(w);
        } else {
            DocTest::WriteOldLine(w, minor, 0, 5);
            DocTest::WriteOldFill(w, minor, 0);
        }
        w.WriteBoolean(embedded);
        // This is the stretch flag. It differs from the default of false, so a test can see that
        // it was really read.
        w.WriteBoolean(true);
        w.WriteString(name);
        w.WriteString(folder);
        if (minor >= 13)
            w.WriteFloat(12.5);
        else
            w.WriteInteger(12);
    });
}

// The typed data of a list of graphic fields with the records given (its side data follows).
QByteArray OldList(const std::vector<QByteArray>& records)
{
    // The count comes first, then a type number before every record: two records give 2, 0xFF07,
    // record, 0xFF07, record.
    QByteArray bytes = Written([&](TWriter& w) { w.WriteInteger(qint64(records.size())); });
    for (const QByteArray& record : records)
        bytes += Written([](TWriter& w) { w.WriteInteger(0xFF07); }) + record;
    return bytes;
}

// Reads the typed data and the side data of a list as a document does; answers where the
// typed data ended.
qint64 ReadDocumentList(TFelder& list, QIODevice& stream)
{
    {
        // The reader may fetch up to 1024 bytes ahead, so its block ends before the stream is used
        // directly. The position taken afterwards must be the end of the typed data, because the
        // side data is read from there.
        TReader reader(stream, 1024);
        list.ReadFromReader(reader);
    }
    const qint64 typedEnd = stream.pos();
    list.ReadSideData(stream);
    return typedEnd;
}

TEST_F(FeldGrafik, OldRecordsTakeTheirMetafilesFromTheSideData)
{
    RegisterFieldKinds();
    // One version on each side of 13, where the form of line, fill and margin changes.
    for (int minor : {10, 15}) {
        SCOPED_TRACE(minor);
        ReadVersions v(minor, minor);
        // Two embedded graphics, their metafiles one after the other after the typed data.
        const QByteArray record = OldRecord(minor, true, QStringLiteral("a.wmf"), QString());
        // Both records are the same but their metafiles differ, so data handed out in the wrong
        // order would be noticed.
        const QByteArray typed = OldList({record, record});
        // The four bytes "NEXT" stand for whatever follows in a document; reading must stop in
        // front of them.
        QByteArray bytes = typed + WideRedWmf() + SmallEmf() + QByteArray("NEXT");
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        // Static, so the lambda can use it without a capture. It outlives each round of the loop
        // and is therefore cleared every time.
        static std::vector<qint64> reported;
        reported.clear();
        FieldReadProc = [](qint64 position) { reported.push_back(position); };
        TFelder list;
        EXPECT_EQ(ReadDocumentList(list, stream), typed.size());
        // The hook is global and would otherwise go on reporting reads made by later tests.
        FieldReadProc = nullptr;
        ASSERT_EQ(list.GetCount(), 2);
        auto* first = dynamic_cast<TFeldGrafik*>(list.GetItem(0));
        auto* second = dynamic_cast<TFeldGrafik*>(list.GetItem(1));
        ASSERT_TRUE(first && second);
        for (TFeldGrafik* f : {first, second}) {
            EXPECT_TRUE(f->Embedded);
            EXPECT_TRUE(f->Stretch);
            EXPECT_EQ(f->Margin(), minor >= 13 ? 12.5f : 12.0f);
        }
        EXPECT_EQ(first->Data(), WideRedWmf());
        EXPECT_EQ(second->Data(), SmallEmf());
        EXPECT_EQ(stream.pos(), bytes.size() - 4) << "the next side data follows";
        // Only the last two reports are checked, one after each metafile; earlier reports are
        // allowed. The check also keeps the index below in range.
        ASSERT_GE(reported.size(), 2u);
        EXPECT_EQ(reported[reported.size() - 2], typed.size() + WideRedWmf().size()) << "progress follows the stream";
        EXPECT_EQ(reported.back(), bytes.size() - 4);
    }
}

TEST_F(FeldGrafik, SideDataThatIsNoMetafileIsAReadError)
{
    RegisterFieldKinds();
    ReadVersions v(15, 15);
    const QByteArray typed = OldList({OldRecord(15, true, QString(), QString())});
    // Three ways to fail: bytes that are no metafile, a metafile cut off after 60 bytes, and no
    // side data at all although the record says embedded.
    for (const QByteArray& side : {QByteArray("not a metafile at all, sorry"), WideRedWmf().left(60), QByteArray()}) {
        QByteArray bytes = typed + side;
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        TFelder list;
        EXPECT_THROW(ReadDocumentList(list, stream), EReadError) << side.size();
    }
}

TEST_F(FeldGrafik, NotEmbeddedReloadsItsFile)
{
    RegisterFieldKinds();
    const QString file = WriteFile(QStringLiteral("Grafik/alt.wmf"), WideRedWmf());
    ReadVersions v(15, 15);
    // The round with the file must come first, since the second one deletes it. A missing file is
    // no error: the field is read and simply has no data.
    for (bool present : {true, false}) {
        if (!present)
            QFile::remove(file);
        QByteArray bytes = OldList({OldRecord(15, false, QStringLiteral("alt.wmf"), QString())});
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        TFelder list;
        ReadDocumentList(list, stream);
        auto* f = dynamic_cast<TFeldGrafik*>(list.GetItem(0));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Data(), present ? WideRedWmf() : QByteArray()) << "from the graphics folder, while it is there";
        // A field that is not embedded has no side data, so nothing may be expected after the
        // typed data.
        EXPECT_TRUE(stream.atEnd());
    }
}

TEST_F(FeldGrafik, InlineDataInGroups)
{
    RegisterFieldKinds();
    ReadVersions v(12, 12);
    const QByteArray tag = Written([](TWriter& w) { w.WriteInteger(0xFF07); });
    // The 7 at the end marks the next item. Reading it back shows that the metafile block was
    // consumed exactly, neither short nor too far.
    const QByteArray bytes = tag + OldRecord(12, true, QStringLiteral("g.emf"), QString())
        + Written([](TWriter& w) { w.WriteBinary(SmallEmf()); }) + Written([](TWriter& w) { w.WriteInteger(7); });
    TReader r(bytes);
    const auto f = ReadFieldWithInlineData(r, nullptr);
    ASSERT_NE(dynamic_cast<TFeldGrafik*>(f.get()), nullptr);
    EXPECT_EQ(static_cast<TFeldGrafik*>(f.get())->Data(), SmallEmf());
    EXPECT_EQ(r.ReadInteger(), 7) << "the next member follows the block";
    // A missing block is a read error.
    const QByteArray missing =
        tag + OldRecord(12, true, QString(), QString()) + Written([](TWriter& w) { w.WriteInteger(7); });
    TReader m(missing);
    EXPECT_THROW(ReadFieldWithInlineData(m, nullptr), EReadError);
    // A field that is not embedded has no block: it loads its file.
    const QString file = WriteFile(QStringLiteral("Grafik/g.wmf"), WideRedWmf());
    // Here the 7 follows the record directly; looking for a block would swallow it or fail.
    const QByteArray linked =
        tag + OldRecord(12, false, QStringLiteral("g.wmf"), QString()) + Written([](TWriter& w) { w.WriteInteger(7); });
    TReader l(linked);
    const auto g = ReadFieldWithInlineData(l, nullptr);
    EXPECT_EQ(static_cast<TFeldGrafik*>(g.get())->Data(), WideRedWmf());
    EXPECT_EQ(l.ReadInteger(), 7);
    QFile::remove(file);
}

// --- files, folder, clipboard -------------------------------------------------------------------------------------

TEST_F(FeldGrafik, OnlyMetafileFilesAreTaken)
{
    auto f = Field({100, 100}, 200, 100);
    f->SetData(SmallEmf());
    struct Case {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    // A file is taken when both its ending and its header fit, and the ending may be in capitals.
    // Bytes after the metafile are kept, so klein.emf comes in with its three extra ones. It must
    // stay last, as the check after the loop expects its data.
    const Case cases[] = {
        {"geheim.txt", "password=secret\n", false},
        {"bild.png", WideRedWmf(), false},          // a metafile, but not by its name
        {"falsch.wmf", "password=secret\n", false}, // the name, but not the bytes
        {"kurz.wmf", WideRedWmf().left(40), false}, // a header longer than the file
        {"gross.WMF", WideRedWmf(), true},
        {"klein.emf", SmallEmf() + QByteArray(3, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that shows whether the data was replaced. SetData accepts it although it is no
        // metafile; the check belongs to loading a file.
        f->SetData(QByteArray("before"));
        const QString path = WriteFile(QString::fromLatin1(c.name), c.bytes);
        f->SetFileName(path);
        // The name changes even when the file's content is refused.
        EXPECT_EQ(f->Name, QString::fromLatin1(c.name));
        EXPECT_EQ(f->Data(), c.taken ? c.bytes : QByteArray("before"));
    }
    // A missing file leaves the data as it was.
    f->SetFileName(FDir.filePath(QStringLiteral("fehlt.wmf")));
    EXPECT_EQ(f->Data(), SmallEmf() + QByteArray(3, 'x'));
}

TEST_F(FeldGrafik, FilesInTheGraphicsFolderKeepNoFolder)
{
    const QString inside = WriteFile(QStringLiteral("Grafik/innen.wmf"), WideRedWmf());
    auto f = TFeldGrafik::CreateFromFile(inside, TGPPointF{100, 100}, nullptr, Area());
    EXPECT_FALSE(f->IsNewField());
    // An empty folder stands for the graphics folder, which GetFullFileName then puts in front of
    // the name.
    EXPECT_TRUE(f->Folder.isEmpty());
    EXPECT_EQ(f->Name, "innen.wmf");
    EXPECT_EQ(f->GetFullFileName(), GetGraphicsDir() + "innen.wmf");
    EXPECT_EQ(f->Data(), WideRedWmf());

    const QString outside = WriteFile(QStringLiteral("aussen.wmf"), WideRedWmf());
    f->SetFileName(outside);
    // Outside the graphics folder the path is kept, with its closing slash, so folder and name
    // join to the full path again.
    EXPECT_EQ(f->Folder, FDir.path() + QLatin1Char('/'));
    EXPECT_EQ(f->GetFullFileName(), outside);
    EXPECT_EQ(GetGraphicsDir(), FDir.path() + "/Grafik/");
}

TEST_F(FeldGrafik, PastedFromTheClipboard)
{
    ExtClipboard().SetFormatData(TExtClipboard::MetafileFormats.first(), WideRedWmf());
    auto f = Field({100, 100}, 200, 100);
    // Folder and embedded flag are set to values that pasting has to undo, since pasted data has
    // no file to be loaded from.
    f->Folder = QStringLiteral("/irgendwo/");
    f->Embedded = false;
    ASSERT_TRUE(f->PasteFromClipboard());
    EXPECT_EQ(f->Name, "(Aus Zwischenablage)");
    EXPECT_TRUE(f->Folder.isEmpty());
    EXPECT_TRUE(f->Embedded);
    EXPECT_EQ(f->Data(), WideRedWmf());
    // It keeps its data through saving and reading.
    const QByteArray bytes = Record(*f);
    TReader r(bytes);
    // Skips the type number, which ReadFromReader expects to have been read already.
    r.ReadInteger();
    TFeldGrafik g(nullptr, TGPPointF{}, nullptr);
    g.ReadFromReader(r);
    EXPECT_EQ(g.Data(), WideRedWmf());
    EXPECT_EQ(g.Name, "(Aus Zwischenablage)");

    // Bytes that are no metafile are not taken.
    ExtClipboard().SetFormatData(TExtClipboard::MetafileFormats.first(), QByteArray("no metafile"));
    TFeldGrafik h(Area(), TGPPointF{}, nullptr);
    EXPECT_FALSE(h.PasteFromClipboard());
    EXPECT_FALSE(h.HasData());
}

// --- painting --------------------------------------------------------------------------------------------------------

TEST_F(FeldGrafik, DrawsAtItsAspectOrStretched)
{
    // A wide metafile in a tall field: centred, with empty bands above and below.
    auto f = Field({100, 0}, 100, 300);
    // The field covers 100 to 200 across and 0 to 300 down. At two to one, a width of 100 gives a
    // height of 50, centred from 125 to 175. So 150 is red, while 110 and 190 lie in the empty
    // bands.
    f->SetData(WideRedWmf());
    const QImage fitted = Painted(*f);
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(fitted, 150, 150), 0xFFFF0000u, 8));
    EXPECT_EQ(PixelAt(fitted, 150, 110), White);
    EXPECT_EQ(PixelAt(fitted, 150, 190), White);
    f->Stretch = true;
    const QImage stretched = Painted(*f);
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(stretched, 150, 20), 0xFFFF0000u, 8));
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(stretched, 150, 280), 0xFFFF0000u, 8));
    // The outline takes its width off the content rectangle.
    f->SetOutlineOn(true);
    f->Line().Width = 20;
    // With its fill off the line draws nothing but still takes up its width of 20. The pixel at
    // 105 therefore stays white, and the metafile shows again at 125.
    f->Line().LineFill().On = false;
    const QImage lined = Painted(*f);
    EXPECT_EQ(PixelAt(lined, 105, 150), White);
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(lined, 125, 150), 0xFFFF0000u, 8));
    // Without data, or bytes that are no metafile, only the area is drawn.
    f->SetData(QByteArray("junk"));
    f->SetOutlineOn(false);
    EXPECT_EQ(PixelAt(Painted(*f), 150, 150), White);
    // In the draft view: the box and the caption, no metafile.
    f->SetData(WideRedWmf());
    // A global switch, set back right after painting so that later drawing is normal again.
    FieldDraftPaint = true;
    const QImage draft = Painted(*f);
    FieldDraftPaint = false;
    EXPECT_EQ(PixelAt(draft, 102, 5), 0xFFC0C0C0u);
    // Stretch is still on, so the metafile would have coloured this spot red had it been drawn.
    EXPECT_NE(PixelAt(draft, 102, 280), 0xFFFF0000u);
}

} // namespace
