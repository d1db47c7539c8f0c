// The document's sheet: its record of every major version, the catalogue binding of the format,
// all-or-nothing reading, areas from the format, counters, the last-row rule, orientation and the
// layout preview.
#include "document/LayoutBlatt.h"

#include "DocTestSupport.h"
#include "TestSupport.h"
#include "document/EtikettenPool.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPImages.h"
#include "drawing/GPTextures.h"
#include "platform/vcl/Classes.h"
#include "text/AutoText.h"
#include "text/FontInfo.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using DocTest::BaseRecordAs;
using DocTest::FakePrinter;
using DocTest::ReadVersions;
using DocTest::SheetAs;
using DocTest::Record;
using DocTest::Written;
using TestSupport::PixelAt;

namespace {

// Days before the point, the time of day as a fraction behind it: 0.75 of 24 hours is 18:00. Some
// expectations need the full value, others only the whole day, 45000.0, so the fraction must not
// be zero.
constexpr double FixedNow = 45000.75; // 15.03.2023 18:00

// Pins the globals a sheet depends on, the clock, the selected printer's name and the catalogue
// folder, so that records can be compared byte for byte. The folder is a fresh temporary one for
// each test, which keeps saved catalogues out of the user's own.
class LayoutBlatt : public ::testing::Test {
protected:
    // The hooks are plain function pointers, so the lambdas must not capture; FixedNow can be used
    // inside one because it is a constant at namespace scope. The previous hooks are stored before
    // they are replaced, otherwise TearDown would restore the test's own.
    void SetUp() override
    {
        TexturesStart();
        EtikettenPool().SetFolder(FDir.path());
        FPreviousNow = AutoTextNow;
        AutoTextNow = [] { return FixedNow; };
        FPreviousPrinterName = SelectedPrinterNameProc;
        SelectedPrinterNameProc = [] { return QStringLiteral("Testdrucker"); };
    }
    // Runs before the fixture's members are destroyed, so the pool has let go of the folder by the
    // time FDir deletes it.
    void TearDown() override
    {
        AutoTextNow = FPreviousNow;
        SelectedPrinterNameProc = FPreviousPrinterName;
        EtikettenPool().SetFolder(QString());
    }
    QTemporaryDir FDir;
    double (*FPreviousNow)() = nullptr;
    QString (*FPreviousPrinterName)() = nullptr;
    // The versions in force for the whole test. ReadInto opens a second, narrower scope on top of
    // this one for each read.
    ReadVersions FVersions{ProgMajorVersion, ProgMinorVersion};
};

// A format of two label kinds that no catalogue holds.
std::unique_ptr<TEtikettenBlatt> TwoKindFormat(float width = 633.5f)
{
    // The width is a parameter so that each test working with the catalogue can have a format
    // different from the others' (611, 512.5, 533, 540) and is not handed one that another test
    // added.
    auto f = std::make_unique<TEtikettenBlatt>();
    f->PapierArt = paFrei;
    f->BlattHoehe = 2000;
    f->BlattBreite = 1500;
    f->SetShapeType(efRechteck2);
    f->Etikett1->Breite = width;
    f->Etikett1->Hoehe = 381;
    // The first kind has 2 x 3 = 6 labels and the second 1 x 2 = 2; the counting test below relies
    // on both numbers.
    f->Etikett1->Spalten = 2;
    f->Etikett1->Reihen = 3;
    f->Etikett2->Breite = 700;
    f->Etikett2->Hoehe = 200;
    f->Etikett2->Spalten = 1;
    f->Etikett2->Reihen = 2;
    return f;
}

// A sheet on that format with every value set apart from its default.
std::unique_ptr<TLayoutBlatt> FullSheet(const TEtikettenBlatt& format)
{
    auto s = std::make_unique<TLayoutBlatt>();
    s->SetFormat(&format);
    s->Rotated = true;
    s->LastRowRule = false;
    s->LastRowPercent = 22.5f;
    for (int i = 0; i < 4; ++i) {
        // The four counters get starts 3, 13, 23, 33, steps -2, -1, 0, 1 and Keep on for 0 and 2,
        // so counters mixed up in the record would show. The value, 500 and up, is far from the
        // start, which lets a test tell a value that was read from one derived from the start.
        s->SetCounterStart(i, 10 * i + 3);
        s->SetCounterEnd(i, 1000 + i);
        s->SetCounterStep(i, i - 2);
        s->SetCounterValue(i, 500 + i);
        s->SetCounterKeep(i, i % 2 == 0);
    }
    s->Bleed = 15.5f;
    s->Copies = 3;
    s->DateMode = pdVersatz;
    s->OffsetDays = 1;
    s->OffsetWeeks = 2;
    s->OffsetMonths = -3;
    s->OffsetYears = 4;
    s->FixedDate = 44000.5;
    s->PrintKind = pkVideoEtiketten;
    // The umlaut makes the round trip cover text outside ASCII as well.
    s->PrinterName = QStringLiteral("Etikettendrucker Süd");
    s->CutMarks = true;
    s->CutLines = true;
    s->CutLineWidth = 2.25f;
    s->CutLineColor = 0xFF102030;
    // Must come before the area settings further down: GetFirstBereich gives null until the areas
    // exist, and a reset puts the margins back to their defaults, which would undo the 44. The
    // format has two kinds, so there is a second area to change too.
    s->UpdateBereiche(true);
    s->Width = 1500;
    s->Height = 2000;
    s->SheetMarginsOn = true;
    s->SheetMarginLeft = 12;
    s->SettingA = false;
    s->BasePrinterName = QStringLiteral("Basis");
    s->Colour = 0xFF445566;
    s->GetFirstBereich()->MarginLeft = 44;
    s->GetFirstBereich()->Fill().Active = true;
    s->GetSecondBereich()->UseSheetFont = false;
    return s;
}

// Reads a record as if it had been written by the given version. The versions hold only for this
// call, and the position is reported for a failed read as well as a good one, so callers can check
// that a record was used up completely.
bool ReadInto(TLayoutBlatt& sheet, const QByteArray& bytes, int major, int minor, qint64* position = nullptr)
{
    ReadVersions v(major, minor);
    TReader r(bytes);
    const bool ok = sheet.ReadFromReader(r);
    if (position)
        *position = r.Position();
    return ok;
}

// --- record ------------------------------------------------------------------------------------

TEST_F(LayoutBlatt, Defaults)
{
    TLayoutBlatt s;
    EXPECT_EQ(&s.Format(), &DefaultSheetFormat());
    EXPECT_FALSE(s.Rotated);
    EXPECT_TRUE(s.LastRowRule);
    EXPECT_EQ(s.LastRowPercent, 15);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.Counters[size_t(i)], TLayoutCounter{}) << i;
    // The largest 32-bit signed integer, so a new counter has practically no upper limit.
    EXPECT_EQ(s.Counters[0].End, 2147483647);
    EXPECT_EQ(s.Copies, 1);
    // A new sheet takes the clock with its time of day. A record without a date gives 45000.0
    // instead, as MajorVersionBranches checks.
    EXPECT_EQ(s.FixedDate, FixedNow);
    EXPECT_EQ(s.PrinterName, "Testdrucker");
    EXPECT_EQ(s.BasePrinterName, "Testdrucker");
    EXPECT_EQ(s.CutLineWidth, 0.5f);
    EXPECT_EQ(s.CutLineColor, 0xFF808080);
    ASSERT_EQ(s.PageCount(), 1);
    EXPECT_EQ(s.Page(0)->Name, "Etikettenblatt");
    EXPECT_EQ(s.GetFirstBereich(), nullptr) << "no areas before UpdateBereiche";
}

TEST_F(LayoutBlatt, RecordRoundTripsByteForByte)
{
    // The format goes into the catalogue before the read, so the reader can find an equal one
    // there. That is what makes the pointer comparison below meaningful: the sheet must end up on
    // this object and not on a second one of the same content.
    TEtikettenBlatt* format = EtikettenPool().AddSheet(TwoKindFormat(), OriginUser, false);
    auto sheet = FullSheet(*format);
    const QByteArray bytes = Record(*sheet);
    // Two descriptions of the layout are compared, the writer and the test helper's record for
    // 19.27. Without this, a mistake made alike in writer and reader would pass the round trip.
    EXPECT_EQ(SheetAs(*sheet, 19, 27), bytes) << "the writer writes the newest layout";
    TLayoutBlatt other;
    qint64 pos = 0;
    ASSERT_TRUE(ReadInto(other, bytes, 19, 27, &pos)) << other.LastReadError.toStdString();
    // The reader has to stop exactly at the end. A field skipped at the tail would leave the
    // values right but the position short.
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(Record(other), bytes);
    EXPECT_EQ(&other.Format(), format) << "the catalogue's own format";
    EXPECT_EQ(other.Counters, sheet->Counters);
    EXPECT_EQ(other.PrinterName, "Etikettendrucker Süd");
    EXPECT_EQ(other.GetFirstBereich()->MarginLeft, 44);
    ASSERT_NE(other.GetSecondBereich(), nullptr);
    EXPECT_EQ(other.GetSecondBereich()->Name, "Etikett 2");
    EXPECT_FALSE(other.GetSecondBereich()->UseSheetFont);
}

TEST_F(LayoutBlatt, MajorVersionBranches)
{
    TEtikettenBlatt* format = EtikettenPool().AddSheet(TwoKindFormat(611), OriginUser, false);
    auto full = FullSheet(*format);
    // FullSheet sets 22.5, which an integer field cannot hold. A whole number lets all versions be
    // checked against the same value.
    full->LastRowPercent = 20;
    struct Case {
        int major, minor;
    };
    // The pairs lie on both sides of each switch: 16 and 17 for the print settings, 17 and 19 for
    // the full set of counters, and the minors 19, 24 and 27 for the parts of the base record.
    for (const Case& c : {Case{15, 15}, Case{16, 16}, Case{17, 17}, Case{19, 19}, Case{19, 24}, Case{19, 27}}) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        const QByteArray bytes = SheetAs(*full, c.major, c.minor);
        TLayoutBlatt s;
        qint64 pos = 0;
        ASSERT_TRUE(ReadInto(s, bytes, c.major, c.minor, &pos)) << s.LastReadError.toStdString();
        // In a record without tags a field read for the wrong version shifts all that follow, so
        // the end position catches a wrong branch even where no value below does.
        EXPECT_EQ(pos, bytes.size()) << "every part read where the version has it";
        EXPECT_EQ(&s.Format(), format);
        EXPECT_TRUE(s.Rotated);
        EXPECT_EQ(s.LastRowPercent, 20) << "an integer up to major 16";
        // Counters: all four from major 18; A's start and step from 12 to 17.
        if (c.major > 17) {
            EXPECT_EQ(s.Counters, full->Counters);
        } else {
            // From FullSheet with i = 0: the start is 10 * 0 + 3 = 3 and the step 0 - 2 = -2. The
            // value of 500 is not in these records, so the reader takes the start for it.
            EXPECT_EQ(s.Counters[0].Start, 3);
            EXPECT_EQ(s.Counters[0].Step, -2);
            EXPECT_EQ(s.Counters[0].Value, 3) << "the value starts at the start";
            EXPECT_EQ(s.Counters[0].End, CounterNoEnd);
            EXPECT_TRUE(s.Counters[0].Keep);
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(s.Counters[size_t(i)], TLayoutCounter{}) << i;
        }
        // The print settings: defaults up to major 16.
        if (c.major <= 16) {
            EXPECT_EQ(s.Bleed, 0);
            EXPECT_EQ(s.Copies, 1);
            EXPECT_EQ(s.DateMode, pdJetzt);
            EXPECT_EQ(s.OffsetMonths, 0);
            // Only the day, without the 0.75 of FixedNow.
            EXPECT_EQ(s.FixedDate, 45000.0) << "today";
            EXPECT_EQ(s.PrintKind, pkGleicheInhalte);
            EXPECT_EQ(s.PrinterName, "Testdrucker");
            EXPECT_FALSE(s.CutMarks);
            EXPECT_FALSE(s.CutLines);
            EXPECT_EQ(s.CutLineWidth, 0.5f);
            EXPECT_EQ(s.CutLineColor, 0xFF808080);
        } else {
            EXPECT_EQ(s.Bleed, 15.5f);
            EXPECT_EQ(s.Copies, 3);
            EXPECT_EQ(s.OffsetMonths, -3);
            EXPECT_EQ(s.FixedDate, 44000.5);
            EXPECT_EQ(s.PrintKind, pkVideoEtiketten);
            EXPECT_EQ(s.PrinterName, "Etikettendrucker Süd");
            EXPECT_TRUE(s.CutMarks);
            EXPECT_EQ(s.CutLineColor, 0xFF102030);
        }
        // The sheet base record by the minor version.
        EXPECT_EQ(s.SheetMarginsOn, c.minor >= 20);
        // Of the cases only 19.24 gives false here. Below 24 and from 27 on the setting is true,
        // so the expectation is not a simple threshold like its neighbours.
        EXPECT_EQ(s.SettingC, c.minor >= 27 || c.minor < 24) << "24 to 26 read it as false";
        EXPECT_EQ(s.BasePrinterName, c.minor > 23 ? QStringLiteral("Basis") : QStringLiteral("Testdrucker"));
        EXPECT_EQ(s.Colour, c.minor > 23 ? 0xFF445566 : 0xFFC0C0C0);
        // The areas come after the base record; their values are right only if each version branch
        // before them took the right number of bytes.
        EXPECT_EQ(s.GetFirstBereich()->MarginLeft, 44) << "the area records follow";
        EXPECT_FALSE(s.GetSecondBereich()->UseSheetFont);
    }
}

TEST_F(LayoutBlatt, UnknownFormatJoinsTheUserCatalogue)
{
    auto format = TwoKindFormat(512.5f);
    TLayoutBlatt writer;
    writer.SetFormat(format.get());
    writer.UpdateBereiche(true);
    const QByteArray bytes = Record(writer);
    // Precondition of the test: if an equal format were already held, the read would have nothing
    // to add.
    ASSERT_EQ(EtikettenPool().Find(*format), nullptr);
    const QString userFile = FDir.filePath(QString::fromUtf8(UserSheetFile));
    // A file left from an earlier save would satisfy the check at the end, so it is removed first
    // and only the read can bring it back.
    QFile::remove(userFile);

    TLayoutBlatt s;
    ASSERT_TRUE(ReadInto(s, bytes, 19, 27));
    TEtikettenBlatt* held = EtikettenPool().Find(*format);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(&s.Format(), held);
    EXPECT_EQ(held->Herkunft, OriginUser);
    EXPECT_TRUE(QFile::exists(userFile)) << "the user catalogue was saved";
}

TEST_F(LayoutBlatt, DamagedRecordLeavesTheSheet)
{
    // This format is never added to the catalogue, so a read that registered it too early would
    // raise the count compared below.
    auto format = TwoKindFormat(533);
    TLayoutBlatt source;
    source.SetFormat(format.get());
    source.UpdateBereiche(true);
    source.Copies = 7;
    const QByteArray good = Record(source);

    TLayoutBlatt s;
    // The target starts with one area on the default format while the record describes two kinds.
    // A read that applied anything before it had succeeded would therefore show as a second area.
    s.UpdateBereiche(true);
    s.Copies = 2;
    // The pointer is kept because other code may hold on to an area; a failed read must not
    // replace it by an equal one.
    TLayoutBereich* area = s.GetFirstBereich();
    const QByteArray before = Record(s);
    const int count = EtikettenPool().Count();
    // The cuts run from an empty stream to a record lacking just its last byte. In the last case
    // nearly everything has been read when the error comes, so the sheet must hold all values back
    // until the end.
    for (int cut : {0, 5, 40, int(good.size()) / 2, int(good.size()) - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ReadInto(s, good.left(cut), 19, 27));
        EXPECT_EQ(s.LastReadError, "Stream-Lesefehler");
        EXPECT_EQ(Record(s), before);
        EXPECT_EQ(s.GetFirstBereich(), area) << "the areas keep their identity";
        EXPECT_EQ(s.GetSecondBereich(), nullptr) << "the format read would have made a second area";
        EXPECT_EQ(EtikettenPool().Count(), count) << "no format of a failed read joins the catalogue";
    }
    // A label grid beyond the format's limits is refused.
    auto absurd = TwoKindFormat(540);
    // The record itself is complete here; the reader must reject it for its content and still
    // leave the sheet as it was.
    absurd->Etikett1->Spalten = 100000;
    TLayoutBlatt bad;
    bad.SetFormat(absurd.get());
    bad.UpdateBereiche(true);
    EXPECT_FALSE(ReadInto(s, Record(bad), 19, 27));
    EXPECT_EQ(Record(s), before);
    // A data source record that no unit of the program takes.
    QByteArray withSource = good;
    // No data source is installed, and the part that stands for it is the last two bytes. They are
    // exchanged for an integer 1, which leaves a well-formed stream with a data source part that
    // cannot be taken.
    withSource.chop(2);
    withSource += Written([](TWriter& w) { w.WriteInteger(1); });
    EXPECT_FALSE(ReadInto(s, withSource, 19, 27));
    EXPECT_EQ(Record(s), before);
    // The undamaged record still reads into the same sheet, so the failures left no state behind
    // that blocks a later read. Copies goes from 2 to 7.
    EXPECT_TRUE(ReadInto(s, good, 19, 27));
    EXPECT_EQ(s.Copies, 7);
}

TEST_F(LayoutBlatt, CountsAreBoundedOnReading)
{
    TLayoutBlatt source;
    source.UpdateBereiche(true);
    struct Case {
        int copies, expected;
        int dateMode, expectedMode;
        int kind, expectedKind;
        double percent, expectedPercent;
    };
    // Copies and percent are moved to the nearest limit: 0 becomes 1, 5000 becomes 1000, -5
    // becomes 0 and 250 becomes 100. Modes and kinds have no nearest value, so an unknown one such
    // as 7, 3 or -1 becomes 0. NaN compares false with any limit and needs its own treatment; it
    // gives the default of 15.
    const Case cases[] = {
        {0, 1, -1, 0, 3, 0, -5, 0},
        {5000, 1000, 2, 2, 2, 2, 250, 100},
        {1000, 1000, 7, 0, -1, 0, std::numeric_limits<double>::quiet_NaN(), 15},
    };
    for (const Case& c : cases) {
        source.Copies = c.copies;
        source.DateMode = c.dateMode;
        source.PrintKind = c.kind;
        // The bad values go through the writer unchanged. The limits are applied on reading, where
        // a record from elsewhere would come in.
        source.LastRowPercent = float(c.percent);
        TLayoutBlatt s;
        ASSERT_TRUE(ReadInto(s, Record(source), 19, 27));
        EXPECT_EQ(s.Copies, c.expected);
        EXPECT_EQ(s.DateMode, c.expectedMode);
        EXPECT_EQ(s.PrintKind, c.expectedKind);
        EXPECT_EQ(s.LastRowPercent, float(c.expectedPercent));
    }
}

// A data source that writes a marker and stages what it reads.
class FakeDataSource : public TSheetDataSource {
public:
    void WriteToWriter(TWriter& w) const override
    {
        w.WriteInteger(2);
        w.WriteString(Current);
    }
    // Changes only Pending. The sheet's read can still fail after this, so Current has to wait for
    // CommitRead.
    void ReadFromReader(TReader& r) override
    {
        // The same marker that WriteToWriter puts first; anything else means the record belongs to
        // another kind of source, and throwing makes the whole sheet read fail.
        if (r.ReadInteger() != 2)
            throw EReadError(QStringLiteral("x"));
        Pending = r.ReadString();
    }
    void CommitRead() override
    {
        Current = Pending;
        ++Commits;
    }
    // Only counts. Pending may keep what was read, which does no harm as nothing but CommitRead
    // passes it on.
    void DiscardRead() override { ++Discards; }
    QString Current = QStringLiteral("daten.txt");
    QString Pending;
    int Commits = 0, Discards = 0;
};

TEST_F(LayoutBlatt, DataSourceRecordComesLast)
{
    FakeDataSource source;
    SheetDataSource = &source;
    TLayoutBlatt s;
    s.UpdateBereiche(true);
    const QByteArray bytes = Record(s);
    // Written by the source alone, to be compared with the end of the sheet's record.
    const QByteArray tail = Written([&](TWriter& w) { source.WriteToWriter(w); });
    EXPECT_TRUE(bytes.endsWith(tail));
    // Changed after writing, so the old name can only come back through the read.
    source.Current = QStringLiteral("anders.txt");
    ASSERT_TRUE(ReadInto(s, bytes, 19, 27));
    EXPECT_EQ(source.Current, "daten.txt");
    EXPECT_EQ(source.Commits, 1);
    // The cut falls inside the file name, the last thing in the record. The sheet's own part is
    // complete and the source has begun to read, which is the case where the sheet has to call
    // DiscardRead.
    EXPECT_FALSE(ReadInto(s, bytes.left(bytes.size() - 3), 19, 27));
    EXPECT_EQ(source.Commits, 1) << "a failed read changes nothing of the data source";
    EXPECT_EQ(source.Discards, 1);
    // The hook is global and the source a local variable, so the pointer must not outlast this
    // test.
    SheetDataSource = nullptr;
}

// --- areas, lists, orientation -------------------------------------------------------------------

TEST_F(LayoutBlatt, AreasFollowTheFormat)
{
    auto two = TwoKindFormat();
    TLayoutBlatt s;
    s.UpdateBereiche(true);
    ASSERT_NE(s.GetFirstBereich(), nullptr);
    EXPECT_EQ(s.GetFirstBereich()->Name, "Einzelnes Etikett");
    EXPECT_EQ(s.GetSecondBereich(), nullptr);
    EXPECT_EQ(s.GetFirstBereich()->MarginLeft, 30);
    EXPECT_EQ(s.GetFirstBereich()->GetWidth(), DefaultSheetFormat().Etikett1->Breite);

    s.SetFormat(two.get());
    s.Rotated = true;
    // The pointer and a margin other than the default show whether the next update keeps the area,
    // resets it or makes a new one.
    TLayoutBereich* first = s.GetFirstBereich();
    first->MarginLeft = 77;
    s.UpdateBereiche(false);
    EXPECT_EQ(s.GetFirstBereich(), first) << "an existing area is resized in place";
    EXPECT_EQ(first->Name, "Etikett 1");
    EXPECT_EQ(first->MarginLeft, 77) << "without reset the margins stay";
    // The format gives the first kind 633.5 x 381. Rotated, the sides change places, so the width
    // is 381; for the second kind, 700 x 200, it is 200.
    EXPECT_EQ(first->GetWidth(), 381) << "rotated: the label's height is the width";
    ASSERT_NE(s.GetSecondBereich(), nullptr);
    EXPECT_EQ(s.GetSecondBereich()->Name, "Etikett 2");
    EXPECT_EQ(s.GetSecondBereich()->GetWidth(), 200);
    // The update ran without reset, but a new area has no margins worth keeping and gets the
    // defaults anyway.
    EXPECT_EQ(s.GetSecondBereich()->MarginTop, 30) << "a new area is sized with the defaults";
    s.UpdateBereiche(true);
    EXPECT_EQ(first->MarginLeft, 30);

    EXPECT_EQ(s.GetAreaForKind(2), s.GetSecondBereich());
    EXPECT_EQ(s.GetAreaForKind(1), first);
    // Kind 0 is answered with the first area, so callers get an area for it and not null.
    EXPECT_EQ(s.GetAreaForKind(0), first);
    TStringList list;
    s.FillBereichList(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(0), "Etikett 1");
    EXPECT_EQ(list.Get(1), "Etikett 2");
    EXPECT_EQ(list.Get(2), "Komplettes Blatt");
    // The entry for the complete sheet has no area behind it, so code that takes the object from
    // the list has to expect null there.
    EXPECT_EQ(list.GetObject(2), nullptr);

    // Without a format of its own the sheet is back to a single kind of label, and the update
    // removes the second area.
    s.SetFormat(nullptr);
    s.UpdateBereiche(true);
    EXPECT_EQ(s.GetSecondBereich(), nullptr) << "the second area goes with the second kind";
    s.FillBereichList(list);
    // One area and the complete sheet. The list was already filled with three entries, so filling
    // it replaces the old ones.
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(LayoutBlatt, Orientation)
{
    struct Case {
        std::int8_t paper;
        std::uint8_t landscape;
        bool rotated;
        bool screen, printer;
    };
    // On screen the sheet is landscape when exactly one of the format's landscape flag and Rotated
    // is set. The printer agrees for paA4, but for paEndlos it follows Rotated alone: with the
    // flag set and Rotated on, the screen is upright and the printer landscape.
    const Case cases[] = {
        {paA4, 0, false, false, false}, {paA4, 0, true, true, true},      {paA4, 1, false, true, true},
        {paA4, 1, true, false, false},  {paEndlos, 1, true, false, true}, {paEndlos, 1, false, true, false},
    };
    for (const Case& c : cases) {
        TEtikettenBlatt f;
        f.PapierArt = c.paper;
        f.Querformat = c.landscape;
        TLayoutBlatt s;
        s.SetFormat(&f);
        s.Rotated = c.rotated;
        EXPECT_EQ(s.IsLandscape(), c.screen) << int(c.paper) << int(c.landscape) << c.rotated;
        EXPECT_EQ(s.PrintLandscape(), c.printer) << int(c.paper) << int(c.landscape) << c.rotated;
    }
}

// --- counters, dates, last-row rule --------------------------------------------------------------

TEST_F(LayoutBlatt, InitCountersRestartsPastTheEnd)
{
    struct Case {
        int start, end, step, value, printed;
    };
    // A value past the end in the direction of the step starts again: 12 with end 10 and step 1
    // gives 1, and 5 counting down from 20 to 10 gives 20. The end itself is still printed, so 10
    // stays. Step 0 has no direction, so 12 stays although it is above the end.
    const Case cases[] = {
        {1, 10, 1, 12, 1},   {1, 10, 1, 10, 10},   {1, 10, 0, 12, 12},
        {20, 10, -1, 5, 20}, {20, 10, -1, 15, 15}, {1, CounterNoEnd, 1, 99999, 99999},
    };
    TLayoutBlatt s;
    for (const Case& c : cases) {
        s.SetCounterStart(2, c.start);
        s.SetCounterEnd(2, c.end);
        s.SetCounterStep(2, c.step);
        s.SetCounterValue(2, c.value);
        s.SetCounterKeep(2, false);
        // Copies the sheet's counters to the global ones used for printing, where the restart
        // shows. The sheet is shared by the cases, so each sets every field of counter 2.
        s.InitCounters();
        const TAutoTextCounter& p = AutoTextCounters[2];
        EXPECT_EQ(p.Current, c.printed) << c.end << " " << c.step << " " << c.value;
        EXPECT_EQ(p.Start, c.start);
        EXPECT_EQ(p.End, c.end);
        EXPECT_EQ(p.Step, c.step);
        EXPECT_FALSE(p.Keep);
    }
    // The counters are global, so they are put back for the tests that follow.
    AutoTextCounters = {};
}

TEST_F(LayoutBlatt, PrintDate)
{
    TLayoutBlatt s;
    s.FixedDate = 40000.25;
    // The offsets are set from the beginning although only pdVersatz uses them; the fixed date and
    // the current time must come out untouched by them.
    s.OffsetDays = 3;
    s.OffsetWeeks = 1;
    s.OffsetMonths = 11;
    s.OffsetYears = -1;
    s.DateMode = pdFest;
    EXPECT_EQ(s.GetPrintDate(), 40000.25);
    s.DateMode = pdJetzt;
    EXPECT_EQ(s.GetPrintDate(), FixedNow);
    // A week counts as seven days, so 3 days and 1 week make the 10 days below. The time of day is
    // carried over unchanged.
    s.DateMode = pdVersatz;
    // 15.03.2023 + 10 days = 25.03.2023, + 11 months = 25.02.2024, - 1 year = 25.02.2023, 18:00.
    EXPECT_EQ(s.GetPrintDate(), DateToDateTimeValue(2023, 2, 25, 18 * 3600 * 1000));
    // The largest 32-bit integer, which no calendar year can take. The result is the plain current
    // time, without the other offsets.
    s.OffsetYears = 2147483647;
    EXPECT_EQ(s.GetPrintDate(), FixedNow) << "a date beyond the calendar gives now";
}

TEST_F(LayoutBlatt, LastRowRule)
{
    // The limit is the default of 15 percent, and reaching it is already too much: a label ending
    // at 2530 + 400 = 2930 lies 60 below 2870, which is 15 percent of 400 and out. One unit higher
    // it is 59, or 14.75 percent, and in.
    TLayoutBlatt s;
    // Paper 2970 high with 100 unprintable at the bottom: the printable area ends at 2870.
    struct Case {
        bool rule, printer, rotated;
        TGPRectF label;
        bool in;
    };
    const Case cases[] = {
        {true, true, false, {0, 2529, 100, 400}, true},  // 59 of 400 below: 14 %
        {true, true, false, {0, 2530, 100, 400}, false}, // 60 of 400: 15 %
        {true, true, false, {0, 2470, 100, 400}, true},  // ends exactly at the margin
        {true, true, false, {0, 2900, 100, 0}, true},    // no height: an arithmetic error counts as in
        {false, true, false, {0, 2800, 100, 400}, true}, // rule off
        {true, false, false, {0, 2800, 100, 400}, true}, // no printer
        // Turned, the label's right edge lies towards the page's bottom and its width counts.
        {true, true, true, {2529, 0, 400, 100}, true},  // 59 of the width 400 below: 14 %
        {true, true, true, {2530, 0, 400, 100}, false}, // 60 of 400
        {true, true, true, {40, 0, 400, 100}, true},    // by the sheet's left edge: the page's top
        {true, true, true, {0, 2800, 400, 100}, true},  // the unturned bottom is a side edge
    };
    for (const Case& c : cases) {
        // The printer exists for one round of the loop only, so a case without one really runs
        // without, whatever the case before it had.
        std::unique_ptr<FakePrinter> printer;
        if (c.printer)
            printer = std::make_unique<FakePrinter>(100);
        s.LastRowRule = c.rule;
        s.Rotated = c.rotated;
        EXPECT_EQ(s.LabelInPrintArea(c.label), c.in) << c.label.X << "," << c.label.Y;
    }
}

TEST_F(LayoutBlatt, CountLabels)
{
    // Two kinds: 2 x 3 labels 381 high from y 50, and 1 x 2 of the second kind 200 high.
    auto f = TwoKindFormat();
    f->Etikett1->RandOben = 1800; // rows at 1800, 2181, 2562 (ends 2943)
    f->Etikett2->RandOben = 2600; // rows at 2600 (ends 2800), 2800 (ends 3000)
    TLayoutBlatt s;
    s.SetFormat(f.get());
    s.CountLabels();
    EXPECT_EQ(s.UsableCount1(), 6) << "without a printer every label counts";
    EXPECT_EQ(s.UsableCount2(), 2);
    // The smaller of the two counts, since a full set needs a label of each kind: 6 and 2 give 2,
    // and later 4 and 1 give 1.
    EXPECT_EQ(s.GetUsableLabelCount(), 2);
    FakePrinter printer(100);
    s.CountLabels();
    // Row 3 reaches 73 into the margin (19 %); the second kind's last row 130 of 200 (65 %).
    EXPECT_EQ(s.UsableCount1(), 4);
    EXPECT_EQ(s.UsableCount2(), 1);
    EXPECT_EQ(s.GetUsableLabelCount(), 1);
    s.SetFormat(nullptr);
    s.CountLabels();
    EXPECT_EQ(s.UsableCount2(), 0);
    // With a single kind the second count of 0 must not be taken as the smaller one, or no label
    // would be usable.
    EXPECT_EQ(s.GetUsableLabelCount(), s.UsableCount1());
}

// --- layout preview ------------------------------------------------------------------------------

TEST_F(LayoutBlatt, LayoutPreview)
{
    auto f = TwoKindFormat();
    f->Etikett1->Breite = 701; // 350.5 rounds to the even 350
    f->Etikett1->Hoehe = 403;  // 201.5 rounds to 202
    TLayoutBlatt s;
    s.SetFormat(f.get());
    s.UpdateBereiche(true);
    bool drawing = false;
    const QByteArray bytes = Written([&](TWriter& w) {
        s.WriteLayoutPreview(w, [&](TMyGraphics& g) {
            // Only noted here and checked after the call, when the flag must be off again.
            drawing = PreviewDrawing;
            // Millimetres at half the screen's scale: one unit is half a pixel.
            TGPSolidBrush red(0xFFFF0000);
            // At half a pixel per unit the square of 20 covers 10 pixels, so the pixel at 5 is red
            // and the one at 12 is still background.
            g.FillRectangle(&red, TGPRectF{0, 0, 20, 20});
        });
    });
    EXPECT_TRUE(drawing) << "the painter runs while the preview flag is on";
    EXPECT_FALSE(PreviewDrawing);
    TReader r(bytes);
    EXPECT_TRUE(r.ReadBoolean());
    const auto file = ReadEncodedImageRecord(r);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->startsWith("\x89PNG"));
    // Nothing follows the picture, so whatever comes next in a larger record can be read from
    // here.
    EXPECT_EQ(r.Position(), bytes.size());
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(*file, "PNG"));
    EXPECT_EQ(picture.size(), QSize(350, 202));
    EXPECT_EQ(PixelAt(picture, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(picture, 12, 5), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(picture, 100, 100), 0xFFFFFFFFu) << "cleared to white";
}

// The preview is a thumbnail: a large label is drawn whole onto a picture of the bounded size, so
// that a save of many fields does not paint a picture of a million pixels.
TEST_F(LayoutBlatt, LayoutPreviewOfALargeLabelIsDrawnSmaller)
{
    auto f = TwoKindFormat();
    // At half scale this label would make a picture of 1000 x 750. The longest side is held to
    // PreviewLongestSide instead, and the other follows in the same ratio, 1500 / 2000 = 3 / 4.
    f->Etikett1->Breite = 2000;
    f->Etikett1->Hoehe = 1500;
    TLayoutBlatt s;
    s.SetFormat(f.get());
    s.UpdateBereiche(true);
    const QByteArray bytes = Written([&](TWriter& w) {
        s.WriteLayoutPreview(w, [&](TMyGraphics& g) {
            TGPSolidBrush red(0xFFFF0000);
            g.FillRectangle(&red, TGPRectF{1000, 750, 1000, 750}); // the lower right quarter
        });
    });
    TReader r(bytes);
    EXPECT_TRUE(r.ReadBoolean());
    const auto file = ReadEncodedImageRecord(r);
    ASSERT_TRUE(file.has_value());
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(*file, "PNG"));
    EXPECT_EQ(picture.size(), QSize(TLayoutBlatt::PreviewLongestSide, TLayoutBlatt::PreviewLongestSide * 3 / 4));
    const int w = picture.width(), h = picture.height();
    // Three pixels away from the centre on either side, so that smoothing or rounding at the edge
    // of the red area does not decide the result.
    EXPECT_EQ(PixelAt(picture, w / 2 - 3, h / 2 - 3), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(picture, w / 2 + 3, h / 2 + 3), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(picture, w - 1, h - 1), 0xFFFF0000u) << "the whole label is in the picture";
    // Top right, outside the red quarter; together with the corner above it shows that both
    // directions were scaled and not just cut off.
    EXPECT_EQ(PixelAt(picture, w - 1, 2), 0xFFFFFFFFu);
}

// The painter runs with Qt's thread pool held to one thread (many small fills cost less so);
// the pool, the preview flag and the stream are as before when it throws.
TEST_F(LayoutBlatt, LayoutPreviewRestoresThePoolAndTheFlag)
{
    auto f = TwoKindFormat();
    TLayoutBlatt s;
    s.SetFormat(f.get());
    s.UpdateBereiche(true);
    QThreadPool* pool = QThreadPool::globalInstance();
    const int before = pool->maxThreadCount();
    // A setting that differs both from the one before the test and from 1. The preview then has to
    // restore what it found and cannot pass by going back to a standard value.
    pool->setMaxThreadCount(before + 3);
    int during = 0;
    const QByteArray written =
        Written([&](TWriter& w) { s.WriteLayoutPreview(w, [&](TMyGraphics&) { during = pool->maxThreadCount(); }); });
    EXPECT_EQ(during, 1);
    EXPECT_EQ(pool->maxThreadCount(), before + 3);
    EXPECT_GT(written.size(), 50);

    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        TWriter w(b, 1024);
        EXPECT_THROW(s.WriteLayoutPreview(w, [](TMyGraphics&) { throw EWriteError(QStringLiteral("kaputt")); }),
                     EWriteError);
        // Sends anything still held in the writer's buffer to the byte array. Without it the array
        // could be empty just because the data had not got there yet.
        w.FlushBuffer();
    }
    EXPECT_TRUE(bytes.isEmpty()) << "nothing written";
    EXPECT_FALSE(PreviewDrawing);
    EXPECT_EQ(pool->maxThreadCount(), before + 3);
    // The pool is shared by the whole process, so the raised limit is taken back for the other
    // tests.
    pool->setMaxThreadCount(before);
}

} // namespace
