// The label sheet catalogue: files, codes and messages, the old list, filters and value lists.
#include "PixelHelpers.h"
#include "document/EtikettenPool.h"
#include "BuildPaths.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "document/StdEtikettenTable.h"
#include "base/TypedStream.h"

#include "TestSupport.h"

namespace {

// QFile::open creates a file but no folders, hence the mkpath first. ASSERT_TRUE leaves only this
// helper when it fails: the calling test is marked as failed but runs on. The QFile destructor
// closes the file, so the bytes are on disk when the helper returns.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Measures are in tenths of a millimetre: 700 × 370 is shown as "70,0 × 37,0 mm" in the sheet
// texts. Whatever is not set here keeps the value of a new TEtikettenBlatt, and the tests count on
// that being a rectangle on A4.
std::unique_ptr<TEtikettenBlatt> Rect(float width, float height, int columns, int rows, float left = 0, float top = 0)
{
    auto s = std::make_unique<TEtikettenBlatt>();
    s->Etikett1->Breite = width;
    s->Etikett1->Hoehe = height;
    s->Etikett1->Spalten = columns;
    s->Etikett1->Reihen = rows;
    s->Etikett1->RandLinks = left;
    s->Etikett1->RandOben = top;
    return s;
}

// A catalogue file of the given sheets.
QByteArray CatalogueBytes(const std::vector<const TEtikettenBlatt*>& sheets, int version = 4,
                          const char* signature = "@@ZBK@@")
{
    // The version argument changes only the number in the header; the records come from
    // WriteToWriter whatever it says. A file "of version 5" is therefore a current file with a 5
    // in front, enough to test the refusal. The tests also use these bytes as the expected content
    // of saved files, so sheets must be passed in the order in which the pool writes them, by
    // rising width.
    TWriter w;
    w.WriteString(QString::fromLatin1(signature));
    w.WriteInteger(version);
    for (const TEtikettenBlatt* s : sheets) {
        // There is no count in the header: a True announces one more record and the False after
        // the loop ends the file. A reader can thus tell a complete file from one that was cut
        // exactly behind a record.
        w.WriteBoolean(true);
        s->WriteToWriter(w);
    }
    w.WriteBoolean(false);
    return w.TakeData();
}

// Each test gets a fresh temporary folder with its own pool, so no test sees the files of another.
// The folder is declared before the pool and so is removed after the pool is gone.
class CatalogueTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TEtikettenPool pool;

    // Path("") is the temporary folder itself. The old folder and the shipped file are only named
    // here, not created; a test that needs one of them writes it with WriteAll, and for the others
    // the pool finds nothing there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pool.SetFolder(Path(""));
        pool.SetOldFolder(Path("alt"));
        pool.SetShippedStandardFile(Path("ausgeliefert/StdEtiketten.zbk"));
    }
    // Reading a file leaves its version in this global, as ReadCodesAndMessages shows by building
    // the message from it. Without the reset a test that read a file of version 5 or 1 would hand
    // that number on to the next test in the same process.
    void TearDown() override { SheetFormatVersion = CurrentSheetFormatVersion; }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString StdFile() const { return Path("StdEtiketten.zbk"); }
    QString UserFile() const { return Path("AnwEtiketten.zbk"); }
};

} // namespace

TEST_F(CatalogueTest, FreshStartCreatesHeaderOnlyUserFile)
{
    EXPECT_TRUE(pool.LoadAll());
    EXPECT_EQ(pool.Count(), 0);
    // Twelve bytes: nine for the signature (two in front of its seven characters), two for the
    // version and one for the closing False. The cut positions in ReadCodesAndMessages build on
    // these lengths.
    EXPECT_EQ(ReadAll(UserFile()).toHex(' '), QByteArray("06 07 40 40 5a 42 4b 40 40 02 04 08"))
        << "signature, version 4 and the closing False";
    // With no shipped catalogue to install, LoadAll still succeeds and does not make up a standard
    // file, whereas the user file is created at once.
    EXPECT_FALSE(QFile::exists(StdFile()));
}

TEST_F(CatalogueTest, ShippedStandardCatalogueIsInstalledAndLoaded)
{
    const auto a = Rect(700, 370, 3, 8), b = Rect(1050, 410, 2, 7);
    // LoadAll copies this file into the pool's folder and reads the copy, which is why the sheets
    // come out with the standard origin and the two files compare equal byte for byte.
    WriteAll(Path("ausgeliefert/StdEtiketten.zbk"), CatalogueBytes({a.get(), b.get()}));
    ASSERT_TRUE(pool.LoadAll());
    ASSERT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Items(0)->Herkunft, OriginStandard);
    EXPECT_EQ(pool.Items(0)->Etikett1->Breite, 700) << "sorted by width";
    EXPECT_EQ(ReadAll(StdFile()), ReadAll(Path("ausgeliefert/StdEtiketten.zbk")));

    // A user sheet is saved to the user file only; the standard file stays as it was.
    const QByteArray std = ReadAll(StdFile());
    // No Save call follows: AddSheet writes the file of the given origin itself. The pool takes
    // over the sheet through the unique_ptr and hands back a plain pointer to it, which the caller
    // must not delete.
    TEtikettenBlatt* added = pool.AddSheet(Rect(500, 300, 4, 9), OriginUser);
    EXPECT_EQ(added->Herkunft, OriginUser);
    EXPECT_EQ(ReadAll(StdFile()), std);
    // This second pool knows only the folder, so what it holds can come only from the files: two
    // sheets from the standard file and one from the user file, merged into one order by width
    // (500, 700, 1050).
    TEtikettenPool again;
    again.SetFolder(Path(""));
    ASSERT_TRUE(again.LoadAll());
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(again.Items(0)->Etikett1->Breite, 500);
    EXPECT_EQ(again.Items(0)->Herkunft, OriginUser);
    QList<TSheetEntry> entries;
    again.FillAllSheets(entries);
    ASSERT_EQ(entries.size(), 3);
    // The text is built from tenths of a millimetre, 500 giving "50,0", and the "(S)" at the end
    // marks a sheet of standard origin. Position in the list equals position in the pool, as the
    // last check shows by comparing pointers.
    EXPECT_EQ(entries[0].Text, "1:DIN A4: Rechteck: 50,0 × 30,0 mm");
    EXPECT_EQ(entries[1].Text, "1:DIN A4: Rechteck: 70,0 × 37,0 mm (S)");
    EXPECT_EQ(entries[2].Sheet, again.Items(2));
}

TEST_F(CatalogueTest, NewerShippedCatalogueReplacesTheInstalledCopy)
{
    const QString shipped = Path("ausgeliefert/StdEtiketten.zbk");
    const auto first = Rect(700, 370, 3, 8), corrected = Rect(700, 370, 3, 8, 5, 5);
    // Append opens the file for writing without emptying it; WriteOnly alone would truncate the
    // catalogue that was just written. The time can be set only while the file is open.
    auto setTime = [](const QString& path, const QDateTime& time) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    // Ten days back leaves room for the latest time used below, five days later, to lie still in
    // the past, and keeps the test's times apart from the present time that a plain write would
    // leave.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-10);
    WriteAll(shipped, CatalogueBytes({first.get()}));
    setTime(shipped, t0);
    // The temporary sheet lives until the end of the full expression, long enough for
    // CatalogueBytes to copy its values into the byte array.
    const QByteArray user = CatalogueBytes({Rect(500, 300, 4, 9).get()});
    WriteAll(UserFile(), user);

    // First start: installed with the shipped file's time.
    EXPECT_TRUE(pool.InstallShippedStandardSheets());
    EXPECT_EQ(ReadAll(StdFile()), ReadAll(shipped));
    // The copy must carry the shipped file's time, not the time of copying. Later starts compare
    // the two times, and a copy stamped with the present would look newer than a catalogue made
    // between the two.
    EXPECT_EQ(QFileInfo(StdFile()).lastModified(), t0);

    // The shipped file replaces the copy only if its time is later: equal times change nothing,
    // two days later than the copy replaces it, and a copy three days younger than the shipped
    // file stays, since it may hold what the program saved.
    const struct {
        const char* name;
        QDateTime shippedTime;   // of the corrected catalogue
        QDateTime installedTime; // of the copy in the folder
        bool replaced;
    } cases[] = {
        {"the same shipped file again", t0, t0, false},
        {"a corrected catalogue of a later program", t0.addDays(2), t0, true},
        {"a copy the program saved after that catalogue was made", t0.addDays(2), t0.addDays(5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each case because the case before may have replaced the
        // copy. The times have to be set after the writing, which would otherwise reset them to
        // the present.
        WriteAll(StdFile(), CatalogueBytes({first.get()}));
        setTime(StdFile(), c.installedTime);
        WriteAll(shipped, CatalogueBytes({corrected.get()}));
        setTime(shipped, c.shippedTime);
        TEtikettenPool p;
        p.SetFolder(Path(""));
        p.SetShippedStandardFile(shipped);
        ASSERT_TRUE(p.LoadAll());
        EXPECT_EQ(ReadAll(StdFile()), CatalogueBytes({(c.replaced ? corrected : first).get()}));
        // The two sheets differ only in margins of 0 and 5, so Find must compare margins as well:
        // it may find the corrected sheet only where the new catalogue was taken.
        EXPECT_EQ(p.Find(*corrected) != nullptr, c.replaced);
        EXPECT_EQ(ReadAll(UserFile()), user) << "the user catalogue is never touched";
    }
}

TEST_F(CatalogueTest, ReadCodesAndMessages)
{
    const auto sheet = Rect(700, 370, 3, 8);
    // Two sheets are needed so that damage in the second record can be told from damage in the
    // header: the first leaves one sheet in the pool, the other none.
    const QByteArray good = CatalogueBytes({sheet.get(), Rect(800, 400, 2, 2).get()});
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
        QString message;
        int sheetsRead;
    };
    // The first number is the version found in the file, the second the highest one this program
    // reads. The \r is the line break inside the message and part of the compared text.
    const QString tooNew5 = QString::fromUtf8("Datei hat eine Versions-Nummer von 5,\rdieses Programm kann aber nur "
                                              "Datei bis zur Version 4 verarbeiten.");
    const QString readError = QString::fromUtf8("Lesefehler!\rEs könnte sein, dass die Datei beschädigt ist.");
    // The cuts follow from the layout: 5 bytes end inside the signature, 9 bytes end right behind
    // it with no version, and one byte less than the whole drops just the closing False. In that
    // last case both sheets are read, yet the result is still the read error.
    const Case cases[] = {
        {"good", good, 0, QString(), 2},
        {"other signature", CatalogueBytes({sheet.get()}, 4, "@@ZBX@@"), 2,
         QString::fromUtf8("Datei ist keine Etiketten-Layout-Datei"), 0},
        {"version 5", CatalogueBytes({sheet.get()}, 5), 3, tooNew5, 0},
        {"shorter than its header", good.left(5), 4, readError, 0},
        {"signature only", good.left(9), 4, readError, 0},
        {"empty", QByteArray(), 4, readError, 0},
        {"cut in the second record", good.left(good.size() - 20), 4, readError, 1},
        {"no closing False", good.left(good.size() - 1), 4, readError, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pool for each case keeps the sheet count to what this one file gave.
        TEtikettenPool p;
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // ReadFile has to run before the message is asked for: it leaves the version it found in
        // SheetFormatVersion, and the line below passes that global on as the 5 in the text.
        EXPECT_EQ(p.ReadFile(buffer, OriginUser), c.code);
        EXPECT_EQ(SheetFileErrorText(c.code, SheetFormatVersion, 4), c.message);
        EXPECT_EQ(p.Count(), c.sheetsRead) << "sheets read before a failure stay";
    }

    // Through LoadAll the message reaches LastError, and the run goes on without an exception.
    WriteAll(StdFile(), good.left(4));
    EXPECT_FALSE(pool.LoadAll());
    // Only the start is compared, since LoadAll may follow the message with a sentence of its own,
    // like the one with "nicht verändert" looked for in the next test.
    EXPECT_TRUE(pool.LastError.startsWith(readError)) << pool.LastError.toStdString();
}

TEST_F(CatalogueTest, FailedStandardFileKeepsTheUserFileUntouched)
{
    // A standard file that is too new ends LoadAll before it comes to the user file. Both origins
    // then count as read-only: the pool holds the content of neither, so saving would replace it
    // with an almost empty catalogue.
    WriteAll(StdFile(), CatalogueBytes({Rect(700, 370, 3, 8).get()}, 5));
    const QByteArray user = CatalogueBytes({Rect(500, 300, 4, 9).get()});
    WriteAll(UserFile(), user);
    EXPECT_FALSE(pool.LoadAll());
    EXPECT_TRUE(pool.ReadOnly(OriginStandard));
    EXPECT_TRUE(pool.ReadOnly(OriginUser)) << "the user file was not read, so it must not be written";
    EXPECT_TRUE(pool.LastError.contains("nicht verändert"));

    // Opening a document adds its sheet as a user sheet: the file must survive.
    pool.AddSheet(Rect(200, 100, 9, 20), OriginUser);
    EXPECT_EQ(ReadAll(UserFile()), user);
    EXPECT_EQ(pool.Count(), 1) << "the sheet is still in the catalogue for this run";
    // An explicit Save is held back in the same way, so the version 5 file keeps its bytes.
    pool.Save(OriginStandard);
    EXPECT_EQ(ReadAll(StdFile()), CatalogueBytes({Rect(700, 370, 3, 8).get()}, 5));
}

TEST_F(CatalogueTest, PartlyReadUserFileIsNotOverwritten)
{
    const QByteArray full = CatalogueBytes({Rect(500, 300, 4, 9).get(), Rect(600, 300, 3, 9).get()});
    // Ten bytes less takes away the closing False and the end of the second record, while the
    // first record stays whole. One sheet is therefore read before the failure.
    const QByteArray damaged = full.left(full.size() - 10);
    WriteAll(UserFile(), damaged);
    EXPECT_FALSE(pool.LoadAll());
    EXPECT_EQ(pool.Count(), 1);
    // The lock is kept for each origin by itself: no standard file was there to fail, so only the
    // user catalogue is protected.
    EXPECT_FALSE(pool.ReadOnly(OriginStandard));
    EXPECT_TRUE(pool.ReadOnly(OriginUser));
    pool.AddSheet(Rect(200, 100, 9, 20), OriginUser);
    EXPECT_EQ(ReadAll(UserFile()), damaged);
}

TEST_F(CatalogueTest, UserSheetEqualToAStandardSheetIsDropped)
{
    const auto standard = Rect(700, 370, 3, 8);
    WriteAll(StdFile(), CatalogueBytes({standard.get()}));
    // The first user sheet has the same format as the standard sheet but is another object, so it
    // can only be recognised by its values.
    WriteAll(UserFile(), CatalogueBytes({Rect(700, 370, 3, 8).get(), Rect(500, 300, 4, 9).get()}));
    ASSERT_TRUE(pool.LoadAll());
    ASSERT_EQ(pool.Count(), 2);
    // Three records give two sheets, and the one that stays is the standard one. Were the user
    // copy kept instead, the sheet would change its origin and be written to the user file.
    EXPECT_EQ(pool.Find(*standard)->Herkunft, OriginStandard);
    // Save writes only sheets of the given origin, so the dropped duplicate also vanishes from
    // disk and the user file shrinks from two records to one.
    pool.Save(OriginUser);
    EXPECT_EQ(ReadAll(UserFile()), CatalogueBytes({Rect(500, 300, 4, 9).get()}));
    // The two files are the standard and the user catalogue; a third would be something the saving
    // left lying there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left behind";
}

TEST_F(CatalogueTest, SaveFailureIsReported)
{
    pool.SetFolder(Path("Datei/Unterordner"));
    // A plain file now occupies the name that the pool's folder path needs as a folder, so the
    // subfolder cannot be created on any platform. This forces the failure without touching access
    // rights.
    WriteAll(Path("Datei"), "kein Ordner");
    EXPECT_THROW(pool.AddSheet(Rect(500, 300, 4, 9), OriginUser), EWriteError);
}

namespace {

// A sheet-format record of version 1 or 2: its own Integer, Integer, String, String, then the
// geometry in integers (version 2 with the stagger, inner circle and finger hole values).
void WriteOldSheetRecord(TWriter& w, const TEtikettenBlatt* s, int version)
{
    // The order of the calls is the file format. The reader finds values by position alone, so a
    // call moved or left out here would shift what follows it.
    w.WriteInteger(0);
    w.WriteInteger(0);
    w.WriteString(u"");
    w.WriteString(u"");
    w.WriteInteger(s->PapierArt);
    w.WriteInteger(s->BlattHoehe);
    w.WriteInteger(s->BlattBreite);
    w.WriteInteger(s->Querformat);
    w.WriteInteger(s->Form);
    const TEtikettenInfo& i = *s->Etikett1;
    // Height stands before width and top before left, the reverse of the parameters of Rect. The
    // old formats hold whole tenths of a millimetre: 49.3 would be stored as 49 and no longer
    // match its sheet, which is why the tests of old files use whole measures.
    for (float v : {i.Hoehe, i.Breite, i.RandOben, i.RandLinks})
        w.WriteInteger(std::lround(v));
    w.WriteInteger(i.Spalten);
    w.WriteInteger(std::lround(i.SpAbst));
    w.WriteInteger(i.Reihen);
    w.WriteInteger(std::lround(i.ReiAbst));
    w.WriteBoolean(i.Reserviert);
    // A version 1 record ends here. The reader has to supply the values below itself, which
    // OldRecordsTakeTheDefaultsNotThePreviousFilesValues checks.
    if (version >= 2) {
        for (float v : {i.InnenKreis, i.GriffLoch})
            w.WriteInteger(std::lround(v));
        w.WriteInteger(i.Versatz);
        w.WriteInteger(std::lround(i.VersRandL));
        w.WriteInteger(std::lround(i.VersRandO));
        w.WriteBoolean(i.VersWeniger);
    }
}

// Test-only writer of the old sheet list (its versions 1 and 2 are imported).
QByteArray LegacyList(int version, const std::vector<const TEtikettenBlatt*>& sheets)
{
    TWriter w;
    w.WriteString(u"@@ZBK@@");
    // The version goes into the header and also selects the record layout. Version 3 gets the
    // layout of version 2, which does not matter because the import turns such a list away by its
    // number.
    w.WriteInteger(version);
    w.WriteInteger(0);
    w.WriteInteger(2);
    w.WriteInteger(1);
    w.WriteString(u"Gruppe A");
    w.WriteInteger(2);
    w.WriteString(u"Gruppe B");
    w.WriteInteger(0);
    // Unlike a catalogue, the list states its number of sheets in advance and has no True or False
    // between records. A list that was cut still promises the full number.
    w.WriteInteger(int(sheets.size()));
    for (const TEtikettenBlatt* s : sheets) {
        w.WriteInteger(1);
        w.WriteInteger(5);
        w.WriteString(u"Name");
        WriteOldSheetRecord(w, s, version);
    }
    return w.TakeData();
}

} // namespace

TEST_F(CatalogueTest, OldListIsImportedOnce)
{
    const auto a = Rect(700, 370, 3, 8), b = Rect(500, 300, 4, 9);
    // Sheet a stands in the list twice, so that the import has a duplicate to drop: three records,
    // two sheets.
    WriteAll(Path("alt/Etiketten-Layout.zbx"), LegacyList(2, {a.get(), b.get(), a.get()}));
    ASSERT_TRUE(pool.LoadAll());
    EXPECT_TRUE(QFile::exists(Path("Etiketten-Layout.zbx"))) << "copied from the old folder";
    ASSERT_EQ(pool.Count(), 2);
    EXPECT_TRUE(pool.Find(*a));
    // LoadAll has also written the imported sheets to the user catalogue. They are there in the
    // pool's order, 500 before 700, not in the order of the list.
    EXPECT_EQ(ReadAll(UserFile()), CatalogueBytes({b.get(), a.get()}));

    // Version 1 lists too; version 3 and damaged lists are passed over quietly.
    auto imported = [](const QByteArray& bytes) {
        // Each call imports into an empty pool and gives back only the number of sheets, as the
        // import is expected to pass over unusable lists without a message.
        TEtikettenPool p;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        p.ImportLegacyList(buffer);
        return p.Count();
    };
    EXPECT_EQ(imported(LegacyList(1, {b.get()})), 1);
    EXPECT_EQ(imported(LegacyList(3, {b.get()})), 0);
    // Without its last five bytes the second record is incomplete, while the count in the list
    // still says 2. The sheet read before that is kept.
    const QByteArray two = LegacyList(2, {a.get(), b.get()});
    EXPECT_EQ(imported(two.left(two.size() - 5)), 1) << "what was read before the damage stays";
}

namespace {

// A catalogue file of version 1: each record without the stagger, inner circle and finger hole
// values.
QByteArray VersionOneCatalogue(const std::vector<const TEtikettenBlatt*>& sheets)
{
    // CatalogueBytes cannot serve here: it would put a 1 in the header but write records of the
    // current layout behind it.
    TWriter w;
    w.WriteString(u"@@ZBK@@");
    w.WriteInteger(1);
    for (const TEtikettenBlatt* s : sheets) {
        w.WriteBoolean(true);
        WriteOldSheetRecord(w, s, 1);
    }
    w.WriteBoolean(false);
    return w.TakeData();
}

} // namespace

TEST_F(CatalogueTest, OldRecordsTakeTheDefaultsNotThePreviousFilesValues)
{
    // A staggered CD sheet with every optional value away from its default, read first.
    auto cd = Rect(1170, 1170, 2, 2);
    cd->Form = efCD;
    TEtikettenInfo& k = *cd->Etikett1;
    k.InnenKreis = 150;
    k.GriffLoch = 222;
    k.Versatz = vaReihen;
    k.VersRandL = 345;
    k.VersRandO = 456;
    k.VersWeniger = false;
    const auto old = Rect(700, 370, 3, 8);
    // A newly made object supplies the expected values, so the test stays right if a default is
    // changed.
    const TEtikettenInfo defaults;

    // Version 1 records reach the pool in two ways, and both must fill in the absent values
    // themselves. The lambdas hold a reference to the old sheet, which lives to the end of the
    // test.
    const struct {
        const char* name;
        std::function<void(TEtikettenPool&)> readOld;
    } cases[] = {
        {"catalogue of version 1",
         [&](TEtikettenPool& p) {
             QBuffer b;
             b.setData(VersionOneCatalogue({old.get()}));
             b.open(QIODevice::ReadOnly);
             EXPECT_EQ(p.ReadFile(b, OriginUser), zbkOk);
         }},
        {"old sheet list of version 1",
         [&](TEtikettenPool& p) {
             QBuffer b;
             b.setData(LegacyList(1, {old.get()}));
             b.open(QIODevice::ReadOnly);
             p.ImportLegacyList(b);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEtikettenPool p;
        QBuffer first;
        first.setData(CatalogueBytes({cd.get()}));
        first.open(QIODevice::ReadOnly);
        // The same pool reads the CD sheet first. If the reader reused an object or kept values
        // between records, the old sheet would come out with an inner circle of 150 and a finger
        // hole of 222.
        ASSERT_EQ(p.ReadFile(first, OriginStandard), zbkOk);
        c.readOld(p);
        ASSERT_EQ(p.Count(), 2);
        // Find compares by format, so getting a sheet back already says that the stored part was
        // read correctly; the checks below look at the part the record does not contain.
        const TEtikettenBlatt* read = p.Find(*old);
        ASSERT_TRUE(read);
        const TEtikettenInfo& i = *read->Etikett1;
        EXPECT_EQ(i.InnenKreis, defaults.InnenKreis);
        EXPECT_EQ(i.GriffLoch, defaults.GriffLoch);
        EXPECT_EQ(i.Versatz, defaults.Versatz);
        EXPECT_EQ(i.VersRandL, defaults.VersRandL);
        EXPECT_EQ(i.VersRandO, defaults.VersRandO);
        EXPECT_EQ(i.VersWeniger, defaults.VersWeniger);
    }
}

TEST_F(CatalogueTest, SheetChangedInPlaceStaysFindable)
{
    for (int w : {300, 400, 500, 600, 700})
        pool.AddSheet(Rect(float(w), 200, 2, 2), OriginUser, false);
    // With widths from 300 to 700 in order, index 1 is the sheet of width 400. At 900 it becomes
    // the widest of the five and belongs at index 4.
    TEtikettenBlatt* changed = pool.Items(1);
    changed->Etikett1->Breite = 900;
    // The pool cannot notice a change made through the pointer. Whoever alters a sheet in place
    // must make this call before the next search, or the order by width no longer fits the values.
    // The object itself stays the same, so pointers to it remain usable.
    pool.SheetChanged();
    EXPECT_EQ(pool.Find(*Rect(900, 200, 2, 2)), changed);
    EXPECT_EQ(pool.Items(4), changed);
    // Finding each sheet at its own place shows that moving one of them did not hide any other.
    for (int i = 0; i < pool.Count(); ++i)
        EXPECT_EQ(pool.Find(*pool.Items(i)), pool.Items(i));
}

namespace {

// A filter that accepts anything of its paper, orientation and shape.
std::unique_ptr<TEtikettenBlatt> AnyFilter(int form)
{
    // Zero means "any" where a real sheet cannot have it, as with width or number of rows. Gaps,
    // margins and stagger offsets need special values, because 0 is a real measure there and
    // appears in the lists below. The paper stays that of a new sheet, A4, and the stagger mode
    // has no "any" at all.
    auto f = std::make_unique<TEtikettenBlatt>();
    f->SetShapeType(std::uint8_t(form));
    TEtikettenInfo& i = *f->Etikett1;
    i.Breite = i.Hoehe = 0;
    i.Spalten = i.Reihen = 0;
    i.SpAbst = i.ReiAbst = i.RandLinks = i.RandOben = FilterAnyGapOrMargin;
    i.VersRandL = i.VersRandO = FilterAnyStagger;
    i.InnenKreis = 0;
    i.GriffLoch = 0;
    return f;
}

} // namespace

TEST_F(CatalogueTest, FilterFindSingleAndValueLists)
{
    // The first two sheets differ only in the top margin, 4.93 and 4 mm, so only that value can
    // decide between them. The A5 sheet and the custom sizes are there to show that they stay out
    // of the lists for A4.
    pool.AddSheet(Rect(1050, 410, 2, 7, 0, 49.3f), OriginStandard, false);
    pool.AddSheet(Rect(1050, 410, 2, 7, 0, 40), OriginStandard, false);
    pool.AddSheet(Rect(700, 370, 3, 8), OriginStandard, false);
    pool.AddSheet(Rect(700, 423, 3, 7), OriginStandard, false);
    auto gap = Rect(638, 338, 3, 8, 72, 130);
    gap->Etikett1->SpAbst = 25;
    pool.AddSheet(std::move(gap), OriginStandard, false);
    auto a5 = Rect(700, 370, 2, 5);
    a5->PapierArt = paA5;
    pool.AddSheet(std::move(a5), OriginStandard, false);
    // Two custom papers, 100 × 200 and 150 × 200 mm, carry the same label, so only the paper size
    // tells them apart.
    for (int size : {1000, 1500}) {
        auto custom = Rect(500, 500, 1, 1);
        custom->PapierArt = paFrei;
        custom->BlattBreite = size;
        custom->BlattHoehe = 2000;
        pool.AddSheet(std::move(custom), OriginUser, false);
    }

    auto f = AnyFilter(efRechteck);
    EXPECT_EQ(pool.FindSingle(*f), nullptr) << "many A4 rectangles";
    f->Etikett1->Breite = 1050;
    EXPECT_EQ(pool.FindSingle(*f), nullptr) << "two differ only in the top margin, which is any";
    // FindSingle gives a sheet only when the filter leaves exactly one. Width 1050 alone leaves
    // two and so null; the margin of 40 settles it.
    f->Etikett1->RandOben = 40;
    ASSERT_NE(pool.FindSingle(*f), nullptr);
    EXPECT_EQ(pool.FindSingle(*f)->Etikett1->RandOben, 40);

    // Widths of every A4 rectangle; texts in millimetres with two decimals, keys in hundredths.
    f = AnyFilter(efRechteck);
    TSheetValueList list;
    pool.FillWidths(*f, list);
    // The leading entry with an empty text stands for "any". A key is the measure in tenths times
    // ten: 638 gives "63,80" and 6380. Width 700 belongs to two A4 sheets but is listed once, and
    // the values rise whatever the order of adding.
    const TSheetValueList widths = {{"", 0}, {"63,80", 6380}, {"70,00", 7000}, {"105,00", 10500}};
    EXPECT_EQ(list, widths);
    // The widths list does not filter by width, but by the other criteria.
    f->Etikett1->Breite = 700;
    // Eight rows leave the sheets of width 638 and 700 × 370; the 1050 sheets have seven rows and
    // drop out. The width of 700 set just before has no say in the widths list, but it does in the
    // heights list that follows.
    f->Etikett1->Reihen = 8;
    pool.FillWidths(*f, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"63,80", 6380}, {"70,00", 7000}}));
    pool.FillHeights(*f, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"37,00", 3700}}));
    pool.FillColsRows(*f, list);
    // The key is columns times 1000 plus rows, so 3 / 7 becomes 3007. The filter's eight rows are
    // ignored here, otherwise 3 / 7 could not be chosen any more.
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"3 / 7", 3007}, {"3 / 8", 3008}})) << "its own rows are not applied";
    f->Etikett1->Hoehe = 370;
    pool.FillColsRows(*f, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"3 / 8", 3008}}));

    f = AnyFilter(efRechteck);
    pool.FillGaps(*f, list);
    // The key joins both measures in hundredths, the first times 100000: 2,50 gives 250 and so
    // 25000000. "Any" needs a negative key because 0 is the real pair 0,00 / 0,00.
    EXPECT_EQ(list, (TSheetValueList{{"", -100001}, {"0,00 / 0,00", 0}, {"2,50 / 0,00", 25000000}}));
    // Margins use another factor, 10000: 7,20 and 13,00 make 720 × 10000 + 1300 = 7201300. A key
    // can therefore be taken apart only with the factor of its own list.
    pool.FillMargins(*f, list);
    EXPECT_EQ(
        list,
        (TSheetValueList{
            {"", -100001}, {"0,00 / 0,00", 0}, {"0,00 / 4,00", 400}, {"0,00 / 4,93", 493}, {"7,20 / 13,00", 7201300}}));

    // Only sheets of the filter's paper count; custom sizes compare their size too.
    f->PapierArt = paA5;
    pool.FillWidths(*f, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"70,00", 7000}}));
    f->PapierArt = paFrei;
    f->BlattBreite = 1500;
    f->BlattHoehe = 2000;
    pool.FillWidths(*f, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"50,00", 5000}}));
    // This list takes no filter and has no "any" entry. Its keys are in tenths, not hundredths:
    // 1000 × 10000 + 2000 = 10002000 for 100 × 200 mm.
    pool.FillCustomSizes(list);
    EXPECT_EQ(list, (TSheetValueList{{"100,0 × 200,0", 10002000}, {"150,0 × 200,0", 15002000}}));
}

TEST_F(CatalogueTest, ShapeFiltersAndStaggerLists)
{
    // Folder spines with different finger holes; round labels with and without stagger; CDs.
    for (float hole : {500.0f, 600.0f}) {
        auto s = Rect(610, 1920, 4, 1);
        s->SetShapeType(efOrdnerruecken);
        s->Etikett1->GriffLoch = hole;
        pool.AddSheet(std::move(s), OriginStandard, false);
    }
    // The 2 is the mode vaReihen that the filter for round labels asks for below; 0 is the sheet
    // without stagger, whose offsets stay 0.
    for (int stagger : {0, 2}) {
        auto s = Rect(400, 400, 4, 6);
        s->SetShapeType(efRund);
        s->Etikett1->Versatz = std::uint8_t(stagger);
        s->Etikett1->VersRandL = stagger ? 250.0f : 0.0f;
        s->Etikett1->VersRandO = stagger ? 330.0f : 0.0f;
        pool.AddSheet(std::move(s), OriginStandard, false);
    }
    // The larger circle is added first, so the rising order in the list further down cannot come
    // from the order of adding.
    for (float inner : {410.0f, 150.0f}) {
        auto s = Rect(1170, 1170, 1, 2);
        s->SetShapeType(efCD);
        s->Etikett1->InnenKreis = inner;
        pool.AddSheet(std::move(s), OriginStandard, false);
    }

    auto spine = AnyFilter(efOrdnerruecken);
    TSheetValueList list;
    pool.FillHolePositions(*spine, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"50,00", 5000}, {"60,00", 6000}}));
    pool.FillWidths(*spine, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"61,00", 6100}})) << "both spines, the hole being any";
    EXPECT_EQ(pool.FindSingle(*spine), nullptr);
    // A hole of 0 let both spines through; a real value must now tell them apart, as they agree in
    // everything else.
    spine->Etikett1->GriffLoch = 600;
    ASSERT_NE(pool.FindSingle(*spine), nullptr);
    EXPECT_EQ(pool.FindSingle(*spine)->Etikett1->GriffLoch, 600);

    auto round = AnyFilter(efRund);
    round->Etikett1->Versatz = vaReihen;
    ASSERT_NE(pool.FindSingle(*round), nullptr) << "the stagger mode is always compared";
    // The mode has already ruled out the sheet without stagger, so its offsets of 0 do not show
    // up. "Any" has the key -100000 here, not the -100001 of gaps and margins.
    pool.FillStaggerX(*round, list);
    EXPECT_EQ(list, (TSheetValueList{{"", -100000}, {"25,00", 2500}}));
    pool.FillStaggerY(*round, list);
    EXPECT_EQ(list, (TSheetValueList{{"", -100000}, {"33,00", 3300}}));
    round->Etikett1->Hoehe = 123;
    EXPECT_NE(pool.FindSingle(*round), nullptr) << "the height is never compared for round labels";
    round->Etikett1->Versatz = vaKeinVersatz;
    // Changing only the mode switches to the other round sheet, even though the filter's height of
    // 123 still fits neither.
    EXPECT_EQ(pool.FindSingle(*round)->Etikett1->Versatz, vaKeinVersatz);

    auto cd = AnyFilter(efCD);
    pool.FillInnerCircles(*cd, list);
    EXPECT_EQ(list, (TSheetValueList{{"", 0}, {"15,00", 1500}, {"41,00", 4100}}));
    EXPECT_EQ(pool.FindSingle(*cd), nullptr);
    cd->Etikett1->InnenKreis = 150;
    ASSERT_NE(pool.FindSingle(*cd), nullptr);
}

TEST(StandardCatalogue, TableHoldsTheRealSheets)
{
    std::vector<std::unique_ptr<TEtikettenBlatt>> rows;
    QString error;
    // The table is read from the resource folder set at build time, so this test checks the real
    // data and not only the reader. A row that cannot be read stops the test with the reader's
    // message.
    ASSERT_TRUE(ReadStandardSheetTable(QStringLiteral(TAFELWERK_RESOURCE_DIR "/StdEtiketten.csv"), rows, error))
        << error.toStdString();
    TEtikettenPool pool;
    for (auto& sheet : rows)
        pool.AddSheet(std::move(sheet), OriginStandard, false);
    EXPECT_GE(pool.Count(), 300);

    // Form is used directly as the index, so the array needs a slot for each shape value that
    // occurs; a shape numbered 8 or above would need a larger array.
    int perShape[8] = {};
    int a5 = 0;
    for (int i = 0; i < pool.Count(); ++i) {
        ++perShape[pool.Items(i)->Form];
        a5 += pool.Items(i)->PapierArt == paA5;
        EXPECT_EQ(pool.Items(i)->Herkunft, OriginStandard);
    }
    // Lower limits, not exact numbers, let the table grow without changing the test, while the
    // loss of a whole shape is still noticed.
    EXPECT_GT(perShape[efRechteck], 100);
    EXPECT_GT(perShape[efAbgerundet], 50);
    EXPECT_GT(perShape[efRund], 10);
    EXPECT_GT(perShape[efOval], 2);
    EXPECT_GT(perShape[efCD], 20);
    EXPECT_GT(a5, 0);

    // A well-known sheet: 105 × 41 mm, 2 × 7, from 4.93 mm.
    const auto address = Rect(1050, 410, 2, 7, 0, 49.3f);
    EXPECT_NE(pool.Find(*address), nullptr);
    // Every label of every sheet lies on its sheet.
    for (int i = 0; i < pool.Count(); ++i) {
        const TEtikettenBlatt& s = *pool.Items(i);
        // The positions depend on the shape, hence the argument. X is the left edge and Y + Hoehe
        // the lower edge; both may go past the sheet by 5 tenths, half a millimetre.
        for (const TLabelPos& p : s.Etikett1->LabelPositions(s.Form)) {
            EXPECT_GE(p.X, -5.0f) << s.GetDescription().toStdString();
            EXPECT_LE(p.Y + s.Etikett1->Hoehe, float(s.BlattHoehe) + 5.0f) << s.GetDescription().toStdString();
        }
    }
}

TEST(StandardCatalogue, MalformedTableRowsAreReported)
{
    QTemporaryDir dir;
    const QString header = "Papier;Quer;Form;Breite;Hoehe;RandLinks;RandOben;Spalten;SpAbst;Reihen;ReiAbst;"
                           "InnenKreis;GriffLoch;Versatz;VersRandL;VersRandO;VersWeniger;Breite2;Hoehe2;"
                           "RandLinks2;RandOben2;Spalten2;SpAbst2;Reihen2;ReiAbst2;Quelle\n";
    // The first entry has two lines, since no comma parts its literals: a good row A, then B with
    // "x" as its width, so one good row does not save the file. The others have an unknown shape
    // 9, only 25 of the 26 fields, a Form 1 with its second label kind left blank, and 2000
    // columns.
    const char* rows[] = {
        "1;0;0;1050.0;410.0;0.0;49.3;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;A\n"
        "1;0;0;x;410.0;0.0;49.3;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;B\n",
        "1;0;9;1050.0;410.0;0.0;49.3;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;C\n",
        "1;0;0;1050.0;410.0;0.0;49.3;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;\n",
        "1;0;1;1050.0;410.0;0.0;49.3;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;D\n",
        "1;0;0;1050.0;410.0;0.0;49.3;2000;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;E\n",
    };
    for (const char* row : rows) {
        const QString path = dir.filePath("t.csv");
        WriteAll(path, (header + QString::fromUtf8(row)).toUtf8());
        std::vector<std::unique_ptr<TEtikettenBlatt>> sheets;
        QString error;
        EXPECT_FALSE(ReadStandardSheetTable(path, sheets, error)) << row;
        // The message names the file and goes on with the number of the line, which the next test
        // checks exactly.
        EXPECT_TRUE(error.contains("t.csv:")) << error.toStdString();
    }
}

TEST(StandardCatalogue, SheetsWithOverlappingOrStrayLabelsAreRefused)
{
    QTemporaryDir dir;
    const QString header = "Papier;Quer;Form;Breite;Hoehe;RandLinks;RandOben;Spalten;SpAbst;Reihen;ReiAbst;"
                           "InnenKreis;GriffLoch;Versatz;VersRandL;VersRandO;VersWeniger;Breite2;Hoehe2;"
                           "RandLinks2;RandOben2;Spalten2;SpAbst2;Reihen2;ReiAbst2;Quelle\n";
    // Edges show the split. In A the second kind ends at 105 + 450 = 555, left of the first at
    // 1540. In B the first ends at 50 + 2 × 500 = 1050, above the second at 1500; in E the second
    // already starts at 800. In F two labels of 1060 need 2120 tenths, but A4 is 2100 wide.
    const struct {
        const char* row;
        const char* fault; // empty: the row is taken
    } cases[] = {
        // Two kinds side by side and one above the other: the sheet splits between them.
        {"1;0;1;450.0;1160.0;1540.0;240.0;1;0.0;1;0.0;410.0;600.0;0;0.0;0.0;1;450.0;1160.0;105.0;1550.0;1;0.0;1;0.0;A",
         ""},
        {"1;0;1;1000.0;500.0;50.0;50.0;2;0.0;2;0.0;410.0;600.0;0;0.0;0.0;1;1000.0;500.0;50.0;1500.0;2;0.0;2;0.0;B", ""},
        // The second kind repeats the first: every label twice.
        {"1;0;1;1700.0;540.0;200.0;140.0;1;0.0;5;0.0;410.0;600.0;0;0.0;0.0;1;1700.0;540.0;200.0;140.0;1;0.0;5;0.0;C",
         "do not lie apart"},
        // The second kind lies diagonally below and right of the first: it gets no part.
        {"1;0;3;450.0;1160.0;110.0;250.0;1;0.0;1;0.0;410.0;600.0;0;0.0;0.0;1;450.0;1160.0;1540.0;1560.0;1;0.0;1;0.0;D",
         "do not lie apart"},
        // The kinds overlap in part.
        {"1;0;1;1000.0;500.0;50.0;50.0;2;0.0;2;0.0;410.0;600.0;0;0.0;0.0;1;1000.0;500.0;50.0;800.0;2;0.0;2;0.0;E",
         "do not lie apart"},
        // Labels off the sheet: past the right edge, above the top.
        {"1;0;0;1060.0;410.0;0.0;49.3;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;F", "off the sheet"},
        {"1;0;0;1050.0;410.0;0.0;-1.0;2;0.0;7;0.0;410.0;600.0;0;0.0;0.0;1;;;;;;;;;G", "off the sheet"},
        // Staggered circles whose offset column cuts into the first; the same apart.
        {"1;0;4;400.0;400.0;100.0;100.0;4;300.0;6;0.0;410.0;600.0;1;300.0;300.0;1;;;;;;;;;H", "overlap"},
        {"1;0;4;400.0;400.0;100.0;100.0;4;300.0;6;0.0;410.0;600.0;1;450.0;300.0;1;;;;;;;;;I", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QString path = dir.filePath("t.csv");
        WriteAll(path, (header + QString::fromUtf8(c.row) + "\n").toUtf8());
        std::vector<std::unique_ptr<TEtikettenBlatt>> sheets;
        QString error;
        const bool read = ReadStandardSheetTable(path, sheets, error);
        if (*c.fault == 0) {
            EXPECT_TRUE(read) << error.toStdString();
            ASSERT_EQ(sheets.size(), 1u);
            // The reader took the row, and the check called directly must agree. A null and an
            // empty QString compare equal, so either passes.
            EXPECT_EQ(StandardSheetFault(*sheets[0]), QString());
        } else {
            EXPECT_FALSE(read);
            EXPECT_TRUE(error.contains("t.csv:2: ")) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(c.fault))) << error.toStdString();
        }
    }
}
