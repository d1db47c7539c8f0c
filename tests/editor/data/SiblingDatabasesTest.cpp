// The sibling databases in the program, on mini databases found through a temporary registry:
// which versions connect and in which order, the messages of a locked and of a damaged
// database, the one connection that serves the cassette source (navigation, prefixes, search),
// the remembered cassettes, the pictures of database fields, and video labels printed to PDF by
// the window's print command from database cassettes chosen in the print dialog.
#include "editor/data/SiblingDatabases.h"

#include "DocumentFakes.h"
#include "ParadoxFixture.h"
#include "SiblingFixture.h"
#include "ToolOutput.h"
#include "base/Basics.h"
#include "base/Optionen.h"
#include "base/Zentral.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/Database_ZFR4.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "drawing/BildInfo.h"
#include "drawing/GPTextures.h"
#include "drawing/TWK_Bilder.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/data/KassOpenDlg.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/print/ZanPrinters.h"
#include "document/EtikettenInfos.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/Preview.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "platform/paradox/MyTables.h"
#include "platform/printing/PrintBackend.h"
#include "platform/registry/MemIniFile.h"
#include "platform/registry/Registry.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace DocFakes;

namespace {

// The connection's status texts and messages, recorded; a locked database is answered by
// OnLocked (default: go on without it).
class TRecordingConnectUi : public TConnectUi {
public:
    // Entries stand in call order. The tests compare the whole list or count entries in it, so an
    // additional, missing or reordered message shows up.
    QStringList Log;
    // Result 1 makes the connection try again, 2 goes on without the product. Left unset,
    // AskLocked answers 2, so a test that expects a retry has to set it.
    std::function<int()> OnLocked;

    void ShowStatus(const QString& text) override { Log << text; }
    void DamagedIndex(const QString& productName) override { Log << "Datenbank-Fehler! " + productName; }
    // Logs before it asks, so each question leaves exactly one entry, even when OnLocked changes
    // the lock while answering.
    int AskLocked(const QString& productName) override
    {
        Log << "Datenbank gesperrt! " + productName;
        return OnLocked ? OnLocked() : 2;
    }
    void UnreadableTable(const std::exception& error) override { Log << "Fehler: " + ExceptionText(error); }
    void Terminate() override { Log << "Ende"; }
};

// Answers every question with Cancel at once, so that no data-source message can stop a test in a
// modal dialog.
class TQuietUi : public TDataSourceUi {
public:
    int Message(const QString&, TMsgDlgType, const QStringList&, TBtnSystemSet, const QVariantList&) override
    {
        return mrCancel;
    }
};

// Another program's exclusive lock on a table file; the descriptor (-1 when it failed).
int HoldTable(const QString& path)
{
    // Read access is enough for flock. The lock belongs to this open file description, so it also
    // conflicts with a lock taken through another open of the same file in this process. LOCK_NB
    // reports a conflict at once instead of blocking. Closing the descriptor releases the lock, so
    // the caller keeps it open for as long as the table is to count as held.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The full text logged at the start of a product's connection attempt; product carries its
// version, such as "Filmregal 5".
QString Status(const char* product)
{
    return QStringLiteral("Verbindung zur Datenbank von Zandt's %1 wird aufgebaut ...").arg(QLatin1String(product));
}

// Base of all tests here. Much of the state it handles is program-wide (flags, current cassettes,
// imported data, open tables), so SetUp and TearDown both put it to a known start. Tests that loop
// over cases call the two by hand between cases.
class SiblingDatabases : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh folder each time: the registry, the maker folder and the databases.
        FDir = std::make_unique<QTemporaryDir>();
        // Has to come before any Install, because the databases are registered in this file and
        // looked up there when connecting.
        RegistryStore::SetFileName(FDir->filePath(QStringLiteral("Registry.ini")));
        SavedUserDataDir = UserDataDir;
        // The slash belongs to the value; Maker() itself returns the folder without one.
        UserDataDir = Maker() + QLatin1Char('/');
        DataSourceFlags = TDataSourceFlags();
        // -1 stands for no remembered cassette. Connecting replaces it with a record number.
        CurKassNrZFR = CurKassNrZBA = -1;
    }
    void TearDown() override
    {
        // The readers go first, then the tables, then the data that was imported from them. The
        // folder still exists during all this: FDir is released only by the next SetUp or with the
        // fixture itself.
        DisconnectSiblingDatabases();
        CloseAllTables();
        ImportZFR().Clear();
        ImportZBA().Clear();
        ClearMediumData();
        DataSourceFlags = TDataSourceFlags();
        CurKassNrZFR = CurKassNrZBA = -1;
        RegistryStore::SetFileName(QString());
        UserDataDir = SavedUserDataDir;
    }
    QString Maker() const { return FDir->filePath(QStringLiteral("maker")); }
    // One folder for each code, so several versions can be installed side by side without sharing
    // table files.
    QString Base(int code) const { return FDir->filePath(QStringLiteral("db%1").arg(code)); }
    // As the cases below show, code 3 is Filmregal 4, code 4 Filmregal 5, code 5 Bandarchiv 1 and
    // code 6 Bandarchiv 2. ASSERT_TRUE returns from this helper alone, not from the calling test.
    void Install(std::initializer_list<int> codes)
    {
        for (int code : codes)
            ASSERT_TRUE(InstallSiblingDatabase(code, Base(code), Maker())) << code;
    }
    // Gives the media in the database's own order, so a comparison checks the sorting too. Prefix
    // A, number 7, sub-number 0 becomes "A 7.0".
    QStringList MediaTexts(const TCassetteDatabase& database)
    {
        QStringList texts;
        for (const TCassetteEntry& e : database.Media())
            texts << QStringLiteral("%1 %2.%3").arg(e.Prefix).arg(e.Number).arg(e.SubNumber);
        return texts;
    }

    std::unique_ptr<QTemporaryDir> FDir;
    QString SavedUserDataDir;
    TRecordingConnectUi Ui;
};

// --- which versions connect -------------------------------------------------------------------------------

TEST_F(SiblingDatabases, OlderVersionsOnlyWhenTheNewerIsNotInUse)
{
    // Filmregal's status comes before Bandarchiv's in each log. With all four codes installed, the
    // older versions must not even produce a status text.
    const struct {
        std::initializer_list<int> installed;
        QStringList log;
        int filmregal, bandarchiv; // the version each product uses, 0 none
    } cases[] = {
        {{3, 4, 5, 6}, {Status("Filmregal 5"), Status("Bandarchiv 2")}, 5, 2},
        {{3, 5}, {Status("Filmregal 4"), Status("Bandarchiv 1")}, 4, 1},
        {{4}, {Status("Filmregal 5")}, 5, 0},
        {{}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case needs its own registry and folders, otherwise the databases of the case before
        // would still be found. The last case is taken down by the test framework.
        TearDown();
        SetUp();
        for (int code : c.installed)
            ASSERT_TRUE(InstallSiblingDatabase(code, Base(code), Maker())) << code;
        // Ui is a fixture member that SetUp does not reset, so its log would carry over from the
        // previous case.
        Ui.Log.clear();
        ConnectSiblingDatabases(Ui);
        EXPECT_EQ(Ui.Log, c.log);
        // Reader and cassette database are two ways to the same connection and must agree: both
        // present for the version in use, both null when the table says 0.
        for (const auto& [product, version] : {std::pair{cdFilmregal, c.filmregal}, {cdBandarchiv, c.bandarchiv}}) {
            const TSiblingReader* reader = SiblingConnections().Reader(product);
            const std::unique_ptr<TCassetteDatabase> database = CassetteDatabaseOf(product, version);
            EXPECT_EQ(reader != nullptr, version != 0) << product;
            EXPECT_EQ(database != nullptr, version != 0) << product;
            if (database) {
                EXPECT_EQ(database->Version(), version);
            }
        }
        // The flags of one product exclude each other. For {3, 5}, ZFR4Connected and ZBA1Connected
        // are set and the other two stay false.
        EXPECT_EQ(DataSourceFlags.ZFR5Connected, c.filmregal == 5);
        EXPECT_EQ(DataSourceFlags.ZFR4Connected, c.filmregal == 4);
        EXPECT_EQ(DataSourceFlags.ZBA2Connected, c.bandarchiv == 2);
        EXPECT_EQ(DataSourceFlags.ZBA1Connected, c.bandarchiv == 1);
        // A second start step connects nothing again.
        Ui.Log.clear();
        ConnectSiblingDatabases(Ui);
        EXPECT_TRUE(Ui.Log.isEmpty());
    }
}

TEST_F(SiblingDatabases, LockedDatabaseAsksAndConnectsOnRetry)
{
    Install({3});
    // Another program holds a table of the database.
    int held = HoldTable(Base(3) + QStringLiteral("/ZFR_Kassetten.DB"));
    // Without the lock the question would never come and the test would prove nothing, so it ends
    // here.
    ASSERT_GE(held, 0);
    int asked = 0;
    Ui.OnLocked = [&] {
        // The first question leaves the lock in place, so the retry meets it again and asks a
        // second time. Only then is it released, and the third attempt connects. That gives asked
        // == 2 and two messages in the log.
        if (++asked == 2) {
            ::close(held); // the other program ends; the user tries again
            held = -1;
        }
        return 1;
    };
    ConnectSiblingDatabases(Ui);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Ui.Log.count(QStringLiteral("Datenbank gesperrt! Zandt's Filmregal 4")), 2);
    ASSERT_NE(SiblingConnections().Reader(cdFilmregal), nullptr);
    // The retry must end in the same state as an undisturbed connection: reader, flag and current
    // cassette are all set.
    EXPECT_TRUE(DataSourceFlags.ZFR4Connected);
    EXPECT_EQ(CurKassNrZFR, 6) << "the first cassette in display order (C-001)";
}

TEST_F(SiblingDatabases, LockedDatabaseLeftWithoutConnection)
{
    Install({3});
    // Holds a different table from the test before: a lock on the recordings has to stop the
    // connection just as one on the cassettes does.
    const int held = HoldTable(Base(3) + QStringLiteral("/ZFR_Aufnahmen.DB"));
    ASSERT_GE(held, 0);
    ConnectSiblingDatabases(Ui); // answered "&Weiter (ohne Verbindung)"
    // OnLocked is unset, so the answer is 2. One status and one question, with nothing after them,
    // show that no retry took place.
    EXPECT_EQ(Ui.Log, QStringList({Status("Filmregal 4"), "Datenbank gesperrt! Zandt's Filmregal 4"}));
    EXPECT_EQ(SiblingConnections().Reader(cdFilmregal), nullptr);
    EXPECT_FALSE(DataSourceFlags.ZFR4Connected);
    // Asking for version 4 directly must not open the database behind the back of the refused
    // connection.
    EXPECT_EQ(CassetteDatabaseOf(cdFilmregal, 4), nullptr);
    ::close(held);
}

TEST_F(SiblingDatabases, DamagedIndexGivesDatabaseErrorAndNoConnection)
{
    Install({3, 5});
    // Removes the primary index of the cassettes and leaves the table itself in place, so the
    // failure concerns the index alone.
    ASSERT_TRUE(QFile::remove(Base(3) + QStringLiteral("/ZFR_Kassetten.PX")));
    ConnectSiblingDatabases(Ui);
    // Bandarchiv's status follows the error: a failure in one product must not keep the other from
    // connecting.
    EXPECT_EQ(Ui.Log,
              QStringList({Status("Filmregal 4"), "Datenbank-Fehler! Zandt's Filmregal 4", Status("Bandarchiv 1")}));
    EXPECT_EQ(SiblingConnections().Reader(cdFilmregal), nullptr);
    EXPECT_FALSE(DataSourceFlags.ZFR4Connected);
    EXPECT_TRUE(DataSourceFlags.ZBA1Connected);
    // Nothing may be left in the import data from a connection that failed.
    EXPECT_TRUE(ImportZFR().Cassettes().empty());
}

// The option symbols of version 4 in a blob file: sizes of whole sixteenths connect like any
// other; a slot entry that breaks the format names the table and leaves the product unconnected.
TEST_F(SiblingDatabases, OptionSymbolsOfEverySizeAndADamagedOne)
{
    // The sizes lie around multiples of 16: 112 is 7 x 16, 111 ends one byte short of it and 113
    // has one byte in an eighth sixteenth. 256 and 2000 are 16 x 16 and 125 x 16. The last case
    // takes the good size 112 again, so its failure comes from the damage and not from the size.
    const struct {
        int size;
        bool damaged;
    } cases[] = {{111, false}, {112, false}, {113, false}, {256, false}, {2000, false}, {112, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TearDown();
        SetUp();
        Install({3});
        const QString folder = Base(3);
        // The table, its index and its blob file belong together, so all three go before the
        // replacement is written.
        for (const char* ext : {".DB", ".PX", ".MB"})
            QFile::remove(folder + QStringLiteral("/ZFR_AufnOpts") + QLatin1String(ext));
        TFxTable options;
        options.Name = QStringLiteral("ZFR_AufnOpts");
        options.Fields = FxFields({"LfdNr:I", "Text:A30", "System:I", "Symbol:G10"});
        // Sixteen records with differently coloured bitmaps give the blob file many values of
        // equal size.
        for (int r = 1; r <= 16; ++r) {
            QByteArray symbol = FixtureBmp(qRgb(r, r, r));
            // A bitmap already longer than the wanted size could not be padded to it, and the case
            // would silently test another size.
            ASSERT_LE(symbol.size(), c.size);
            // Zero bytes behind the bitmap bring the blob to exactly c.size bytes while the
            // picture data in front stays as it was.
            symbol.append(QByteArray(c.size - symbol.size(), '\0'));
            options.Records.push_back({r, QStringLiteral("Option %1").arg(r), 2, symbol});
        }
        ASSERT_TRUE(WriteParadoxTable(folder, options));
        if (c.damaged) {
            // The first used slot entry claims more bytes in its last sixteenth than there are.
            QFile mb(folder + QStringLiteral("/ZFR_AufnOpts.MB"));
            // The damage is done in the finished file, since the fixture writer produces only
            // well-formed tables here.
            ASSERT_TRUE(mb.open(QIODevice::ReadWrite));
            QByteArray bytes = mb.readAll();
            qsizetype entry = -1;
            // Walks the 4096-byte blocks after the first and looks in blocks whose first byte is
            // 3. Their 64 slot entries start at byte 12 and take 5 bytes each; one with a non-zero
            // second byte is in use. For slot 0 of the block at 4096 the entry is at 4108, the
            // byte tested at 4109 and the one damaged below at 4112. Both loops stop as soon as
            // entry is set.
            for (qsizetype block = 4096; entry < 0 && block + 4096 <= bytes.size(); block += 4096)
                for (int slot = 0; entry < 0 && bytes[block] == 3 && slot < 64; ++slot)
                    if (bytes[block + 12 + slot * 5 + 1] != 0)
                        entry = block + 12 + slot * 5;
            ASSERT_GE(entry, 0) << "a value in a slot";
            // The last byte of the entry counts the bytes used in the final sixteenth, so 17 is
            // one more than the 16 that fit.
            bytes[entry + 4] = 17;
            // readAll left the position at the end. Without going back, the changed bytes would be
            // appended and the damaged entry would remain intact.
            mb.seek(0);
            mb.write(bytes);
        }
        Ui.Log.clear();
        ConnectSiblingDatabases(Ui);
        if (!c.damaged) {
            EXPECT_EQ(Ui.Log, QStringList{Status("Filmregal 4")});
            EXPECT_TRUE(DataSourceFlags.ZFR4Connected);
            EXPECT_NE(SiblingConnections().Reader(cdFilmregal), nullptr);
            continue;
        }
        ASSERT_EQ(Ui.Log.size(), 2) << Ui.Log.join(" | ").toStdString();
        // The damage sits in the .MB file, but the message names the .DB table it belongs to. Only
        // the beginning is compared, so the reason behind it may change its wording.
        EXPECT_TRUE(Ui.Log[1].startsWith("Fehler: Tabelle \"ZFR_AufnOpts.DB\": ")) << Ui.Log[1].toStdString();
        EXPECT_FALSE(DataSourceFlags.ZFR4Connected);
        EXPECT_EQ(SiblingConnections().Reader(cdFilmregal), nullptr);
        EXPECT_TRUE(OpenTablesList.empty()) << "the tables are closed again";
    }
}

// --- what the connected reader serves ------------------------------------------------------------------

TEST_F(SiblingDatabases, RememberedCassettesFromTheOptions)
{
    Install({3, 6});
    const QString file = FDir->filePath(QStringLiteral("optionen.ini"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // These are record numbers, not the numbers printed on cassettes. 5 exists in the Filmregal
    // database and is kept; 77 does not exist in the Bandarchiv one and is replaced.
    ini.write("[Status]\r\nZFR-Kass-Nr=5\r\nZBA-Kass-Nr=77\r\n");
    // Closing writes the buffered text out, so the options object below reads the complete file.
    ini.close();
    // The options are needed only while connecting, where the remembered numbers are read. The
    // global is released right afterwards, so it does not reach later tests.
    OptionsIni = std::make_unique<TMyMemIniFile>(file);
    ConnectSiblingDatabases(Ui);
    OptionsIni.reset();
    EXPECT_EQ(CurKassNrZFR, 5) << "a cassette the database holds";
    EXPECT_EQ(CurKassNrZBA, 2) << "an unknown one: the first in display order (D-002)";
    ASSERT_TRUE(KassDatabaseZFR.Installed);
    EXPECT_TRUE(KassDatabaseZFR.Find(2));
    EXPECT_FALSE(KassDatabaseZFR.Find(3)) << "record 3 is no cassette";
}

// Adds a document, a window and the data-source commands to the databases, so tests can work the
// cassette source as the data panel does. The base class still owns registry, folders and
// connections.
class SiblingSource : public SiblingDatabases {
protected:
    void SetUp() override
    {
        // The base comes first because it resets the shared state the rest builds on; TearDown
        // goes the opposite way and ends with the base.
        SiblingDatabases::SetUp();
        RegisterFieldKinds();
        TWK_SeriendruckStart();
        Window.SetUnitsPerMM(10);
        T.Doc.SetView(&Window);
        CurDatenQuelle = 0;
        OptDatenQuelleStart = 0;
        // Lets Commands.ConnectDatabases take its databases from the sibling connections. Tests
        // therefore call ConnectSiblingDatabases first and ConnectDatabases second.
        ConnectCassetteDatabase = CassetteDatabaseOf;
    }
    void TearDown() override
    {
        // The hooks are global and would outlive the fixture's objects, so they are cleared while
        // those objects still exist.
        ConnectCassetteDatabase = nullptr;
        // Window is declared after T and so is destroyed before it. The document must drop its
        // pointer to the view first.
        T.Doc.SetView(nullptr);
        TWK_SeriendruckEnd();
        CurrentMediumProc = nullptr;
        MediumPictureProc = nullptr;
        CurDatenQuelle = 0;
        SiblingDatabases::TearDown();
    }
    TDataPanel& Panel() { return *Commands.Panel(); }

    // The order of these members matters: State takes references to T, Window and Actions, and
    // Commands to State and DataUi as well, so each has to be declared after what it refers to.
    TestDocument T{500, 300};
    TLayoutWindow Window;
    TMainActions Actions;
    TMainState State{T.Doc, Window, Actions};
    TQuietUi DataUi;
    TDataSourceCommands Commands{T.Doc, State, Actions, DataUi};
};

TEST_F(SiblingSource, TheConnectedReaderServesTheCassetteSource)
{
    Install({3, 6});
    ConnectSiblingDatabases(Ui);
    // Counted after the readers have connected. An unchanged count below shows that the cassette
    // source shares their tables and opens none of its own.
    const size_t openTables = OpenTablesList.size();
    Commands.ConnectDatabases();
    EXPECT_EQ(OpenTablesList.size(), openTables) << "no second connection";
    EXPECT_TRUE(Panel().RBDQ_ZFR->isEnabled());
    EXPECT_TRUE(Panel().RBDQ_ZBA->isEnabled());
    ASSERT_NE(Commands.Database(cdFilmregal), nullptr);
    EXPECT_EQ(Commands.Database(cdFilmregal)->Version(), 4);
    EXPECT_EQ(Commands.Database(cdBandarchiv)->Version(), 2);
    // Version 4 numbers are unique: the list is in number order whatever the prefix.
    EXPECT_EQ(MediaTexts(*Commands.Database(cdFilmregal)), QStringList({"C 1.0", "B 3.0", "A 7.0", "A 12.0"}));

    Commands.UseDatabase(cdFilmregal);
    QStringList prefixes;
    for (int i = 0; i < Panel().CBKassPraefix->count(); ++i)
        prefixes << Panel().CBKassPraefix->itemText(i);
    // The prefix box is sorted by letter, although the media list above begins with C.
    EXPECT_EQ(prefixes, QStringList({"A", "B", "C"}));
    EXPECT_EQ(Panel().LbKassTrenner->text(), "-");
    // CurrentMedium is a position in the media list, here 0 for "C 1.0", whereas CurKassNrZFR
    // holds a record number.
    EXPECT_EQ(Commands.CurrentMedium(), 0) << "the first cassette, remembered at the connection";
    EXPECT_EQ(MediumData.Medium.Titel, "Kategorien");
    EXPECT_EQ(MediumData.Count, 11);

    // The search takes "12" and finds the cassette whose number is shown as "012", so leading
    // zeros need not be typed.
    Commands.SearchMedium(QStringLiteral("A"), QStringLiteral("12"));
    EXPECT_EQ(MediumData.Medium.Nummer, "012");
    EXPECT_EQ(MediumData.Medium.Titel, "Drei");
    EXPECT_EQ(MediumData.Medium.Laenge, "120") << "TimeCode + Laenge of the last recording";
    // Steps through the list order C 1, B 3, A 7, A 12: from 12 back to 7. First and last below
    // are the ends of the same list.
    Commands.PriorMedium();
    EXPECT_EQ(MediumData.Medium.Nummer, "007");
    EXPECT_EQ(MediumData.Count, 14);
    Commands.FirstMedium();
    EXPECT_EQ(MediumData.Medium.Praefix, "C");
    Commands.LastMedium();
    EXPECT_EQ(MediumData.Medium.Titel, "Drei");

    // The tape organiser: media of kinds 2 and 3, recordings in "Index" order.
    Commands.UseDatabase(cdBandarchiv);
    // Here the prefix counts before the number, so D 2 stands ahead of V 1, unlike in version 4 of
    // the home video.
    EXPECT_EQ(MediaTexts(*Commands.Database(cdBandarchiv)), QStringList({"D 2.0", "V 1.0", "V 4.0"}));
    Commands.SearchMedium(QStringLiteral("V"), QStringLiteral("1"));
    EXPECT_EQ(MediumData.Medium.Titel, "Kassette");
    // Must hold before Aufn[0] is read below.
    ASSERT_EQ(MediumData.Count, 3);
    EXPECT_EQ(MediumData.Aufn[0].Titel, "Aufnahme 11");
    // Back to the home video: the medium shown there last is remembered by its record number.
    Commands.UseDatabase(cdFilmregal);
    // Leaving Bandarchiv stores the record number of V 1. Filmregal comes back with "Drei", the
    // medium LastMedium had reached before the switch.
    EXPECT_EQ(CurKassNrZBA, 1);
    EXPECT_EQ(MediumData.Medium.Titel, "Drei");
}

// The picture of a database field: recording 1, picture n of the current medium.
QRgb DatabasePicturePixel(int recording, int picture)
{
    // The field carries no cassette, only a recording and a picture number, so the result depends
    // on the medium that is current at the time of the call. It returns 0 when nothing loads. qRgb
    // yields opaque colours with alpha 255, so 0 can't be mistaken for one of the expected pixels.
    TBildInfo field;
    field.SourceKind = psDatabase;
    field.StoreData = false;
    field.RecordingNo = recording;
    field.PictureNo = picture;
    if (!field.Load(true) || field.IsEmpty())
        return 0;
    return QImage::fromData(field.MemBild->Data()).pixel(1, 1);
}

TEST_F(SiblingSource, DatabasePictureFieldsShowVersion4Blobs)
{
    Install({3});
    ConnectSiblingDatabases(Ui);
    Commands.ConnectDatabases();
    Commands.UseDatabase(cdFilmregal);
    // Chooses the medium the picture fields refer to; this has to happen before the first pixel is
    // asked for.
    Commands.SearchMedium(QStringLiteral("A"), QStringLiteral("7"));
    EXPECT_EQ(DatabasePicturePixel(1, 1), qRgb(200, 0, 0));
    EXPECT_EQ(DatabasePicturePixel(1, 2), qRgb(0, 0, 200)) << "behind an 8-byte graphic header";
    EXPECT_EQ(DatabasePicturePixel(2, 1), 0u) << "recording 2 has no picture that decodes";
}

TEST_F(SiblingSource, DatabasePictureFieldsShowVersion5Files)
{
    Install({4});
    ConnectSiblingDatabases(Ui);
    Commands.ConnectDatabases();
    Commands.UseDatabase(cdFilmregal);
    // Code 4 must really have connected as version 5, because this version takes its pictures from
    // files and not from blobs.
    ASSERT_EQ(Commands.Database(cdFilmregal)->Version(), 5);
    Commands.SearchMedium(QStringLiteral("A"), QStringLiteral("7"));
    EXPECT_EQ(DatabasePicturePixel(1, 1), qRgb(10, 200, 10)) << "a file in the picture folder";
    EXPECT_EQ(DatabasePicturePixel(1, 2), qRgb(10, 10, 200)) << "\"Unter\\bild2.bmp\"";
    EXPECT_EQ(DatabasePicturePixel(1, 3), 0u) << "\"..\\geheim.bmp\" leaves the picture folder";
}

// --- video labels of chosen database cassettes -------------------------------------------------------------

// The print command of the window with the database source in use: the cassette chooser of the
// print dialog gives the media by their records, and the job loads each through the data-source
// commands, as the window's print path does.
TEST_F(SiblingDatabases, ThreeChosenCassettesPrintThreeVideoLabelsToPdfThroughThePrintCommand)
{
    // The printed result is checked through this tool, so without it the test ends before any
    // global setting is changed.
    ASSERT_TRUE(TestSupport::ToolFound("pdftotext"));
    Install({3});
    TexturesStart();
    RegisterFieldKinds();
    const QString oldPdfFolder = Printing::PdfOutputFolderSetting();
    Printing::SetPdfOutputFolder(FDir->path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    auto* const oldPrinterPage = PreviewPrinterPageProc;
    PreviewPrinterPageProc = nullptr;
    const int oldStart = OptDatenQuelleStart, oldSource = CurDatenQuelle, oldPage = OptDatenArt;
    // Has to be set before the window exists, because the window's data sources start with this
    // product; the checks after SetUpDataSources rely on it.
    OptDatenQuelleStart = cdFilmregal;
    InstallSiblingDatabases(); // as the program's start does
    // Declared ahead of the window and the guard, because the sheet keeps a pointer to it. Locals
    // are destroyed in reverse order, so format outlives both.
    TEtikettenBlatt format;
    std::unique_ptr<TFrmMain> window;
    // Runs on every way out, including a failed ASSERT, and may run before the window was created,
    // hence the null check. The sheet lets go of the format, then the window is destroyed, and
    // only then are the database hooks and printer settings it works with taken back.
    const auto restore = qScopeGuard([&] {
        if (window)
            window->Document().Sheet().SetFormat(nullptr);
        window.reset();
        UninstallSiblingDatabases();
        TDlgDrucken::OnShow = nullptr;
        TDlgDruckStart::OnShow = nullptr;
        PrintSettings = TPrintSettings();
        FreePrinter();
        PreviewPrinterPageProc = oldPrinterPage;
        Printing::SetPdfOutputFolder(oldPdfFolder);
        OptDatenQuelleStart = oldStart;
        CurDatenQuelle = oldSource;
        OptDatenArt = oldPage;
    });
    window = std::make_unique<TFrmMain>(QStringList{});
    window->NewLayout();
    window->SetUpDataSources();
    TDataSourceCommands& commands = window->DataCommands();
    ASSERT_TRUE(window->HasCassetteSource());
    ASSERT_EQ(commands.SourceKind(), cdFilmregal);
    ASSERT_NE(commands.Database(cdFilmregal), nullptr);

    // A4, 2 x 2 labels of 100 x 100 mm; the medium's title in each.
    format.PapierArt = paA4;
    // Measures are tenths of a millimetre: 1000 is 100 mm and 50 is 5 mm. Two labels plus the
    // margin need 205 mm each way, which fits on A4 with its 210 x 297 mm.
    TEtikettenInfo& e = *format.Etikett1;
    e.Breite = 1000;
    e.Hoehe = 1000;
    e.Spalten = 2;
    e.Reihen = 2;
    e.RandLinks = 50;
    e.RandOben = 50;
    TLayoutDokument& document = window->Document();
    TLayoutBlatt& sheet = document.Sheet();
    sheet.SetFormat(&format);
    // Builds the label areas from the new format. It must run before GetFirstBereich below, which
    // the text field is attached to.
    sheet.UpdateBereiche(true);
    auto text = std::make_unique<TFeldText>(sheet.GetFirstBereich(), TGPPointF{60, 100}, document.View());
    // The field spans 60 to 860 across and 100 to 250 down, well inside the 1000 x 1000 label, so
    // neighbouring titles stay apart in the extracted text.
    text->SetBoundsLeft(60);
    text->SetBoundsTop(100);
    text->SetBoundsWidth(800);
    text->SetBoundsHeight(150);
    text->SetMode(tmCassette);
    text->SetDataCode(0xF104); // the medium's title
    text->SetUseAreaFont(false);
    text->OwnFont().SetName(QStringLiteral("Liberation Sans"));
    text->OwnFont().Size = 14;
    document.Felder().Add(std::move(text));
    window->State().UpdateFileActions();

    // B-3 is deliberately not among the cassettes picked for printing. Its title on a label would
    // mean the job printed the shown medium, and its return afterwards shows that the job restored
    // it.
    commands.SearchMedium(QStringLiteral("B"), QStringLiteral("3")); // the cassette shown
    ASSERT_EQ(MediumData.Medium.Nummer, "003");
    const QString shownTitle = MediumData.Medium.Titel;
    const int shown = commands.CurrentMedium();

    // The print dialog: video labels, the cassettes chosen with its button, OK; the chooser keeps
    // its list order (C-1, A-7, A-12), whatever order they were picked in.
    QStringList offered;
    const QSet<QString> picked{"A-12", "C-1", "A-7"};
    // Printing opens the dialog modally and blocks the test in trigger(). The zero timer defers
    // the answers until the dialog's own event loop runs.
    TDlgDrucken::OnShow = [&](TDlgDrucken& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &offered, &picked] {
            dialog.SetMode(pkVideoEtiketten);
            // The chooser runs modally from the button; it is answered once it is up.
            auto* poll = new QTimer(&dialog);
            // The click on the chooser button does not return while the chooser is open, so the
            // chooser can only be answered from a timer that is already running. Until it appears
            // the active modal widget is something else, the cast gives null and the next tick
            // tries again.
            QObject::connect(poll, &QTimer::timeout, [poll, &offered, &picked] {
                auto* chooser = qobject_cast<TDlgKassetten*>(QApplication::activeModalWidget());
                if (!chooser)
                    return;
                // Stopped before the items are read, so that offered is filled only once.
                poll->stop();
                for (int i = 0; i < chooser->List()->count(); ++i) {
                    QListWidgetItem* item = chooser->List()->item(i);
                    offered << item->text();
                    // Sets each item either way, so a selection the chooser may have started with
                    // does not survive.
                    item->setSelected(picked.contains(item->text()));
                }
                // Without the button the chooser is closed all the same; otherwise its modal loop
                // would never end and the test would hang.
                if (auto* take = chooser->findChild<QPushButton*>(QStringLiteral("BtnUebernehmen")))
                    take->click();
                else
                    chooser->close();
            });
            poll->start(5);
            // The button is found by the start of its caption. click() returns once the chooser
            // has closed, so the counts and accept() below already work with the chosen cassettes.
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text().startsWith(QStringLiteral("Kassetten auswählen")))
                    button->click();
            dialog.UpdateCounts();
            dialog.accept();
            // A dialog still visible has refused OK. The failure is recorded with the offered
            // list, and reject() lets trigger() return instead of hanging.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the print dialog did not take OK; chosen: " << offered.join(' ').toStdString();
                dialog.reject();
            }
        });
    };
    TDlgDruckStart::OnShow = [](TDlgDruckStart& dialog) { QTimer::singleShot(0, &dialog, &QDialog::accept); };
    // Looks the command up in the menus by its caption, so the test runs through the same action a
    // user would choose.
    QAction* print = nullptr;
    for (QAction* menu : window->menuBar()->actions())
        if (menu->menu())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == QStringLiteral("&Drucken"))
                    print = item;
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    // Returns after both dialogs are answered and the job has run, which is why the settings and
    // the PDF can be checked directly below.
    print->trigger();

    EXPECT_EQ(offered, QStringList({"C-1", "B-3", "A-7", "A-12"}));
    // Guards the access to the first entry. That entry is record 6, the cassette C-1, which leads
    // the list although the set names no order.
    ASSERT_EQ(PrintSettings.Cassettes.size(), 3);
    EXPECT_EQ(CassetteIdentifierRecord(PrintSettings.Cassettes[0]), 6) << "the chooser gives the records";
    const QString pdf = Printing::LastPdfFile();
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    // "-layout" keeps text that stands side by side on one line, and the final "-" sends the
    // result to standard output.
    const QString output =
        TestSupport::ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QFile::remove(pdf);
    // In label order: the first row holds the first two cassettes, the second row the third.
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    // simplified() reduces the gap between two labels to one space, so the first row with C-1 and
    // A-7 reads "Kategorien Filme 1". A-12 follows alone with "Drei", and the fourth label stays
    // empty.
    EXPECT_EQ(lines, QStringList({"Kategorien Filme 1", "Drei"})) << output.toStdString();
    // The job loads each chosen cassette into the shared medium data, so position, number and
    // title are all compared with the state before printing.
    EXPECT_EQ(commands.CurrentMedium(), shown) << "the cassette shown before comes back";
    EXPECT_EQ(MediumData.Medium.Nummer, "003");
    EXPECT_EQ(MediumData.Medium.Titel, shownTitle);
}

} // namespace
