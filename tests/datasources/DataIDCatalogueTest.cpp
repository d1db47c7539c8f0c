/*
 * Checks the catalogue of data fields and, further down, the flags for the sources in use, layout
 * file names, the backup list and the start and end of the product unit. A catalogue test sets
 * global connection flags and option names, builds the catalogue from them and then reads it as a
 * filled list or by code. Option names therefore have to stand before Build. The state is global,
 * so the fixture and the plain tests put back what they change, or later tests would see it.
 */
#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/ProductInfo.h"
#include "base/Zentral.h"
#include "datasources/TWK_Zentral.h"
#include "platform/vcl/Classes.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the catalogue for a set of connected databases and option names; clears it again.
class Catalogue : public ::testing::Test {
protected:
    // Starts from fresh flags, so a second Build in the same test does not inherit the connections
    // of the first. Only the Connected flags are set here; the Use flags keep their defaults.
    void Build(bool zfr4, bool zfr5, bool zba1, bool zba2)
    {
        DataSourceFlags = TDataSourceFlags();
        DataSourceFlags.ZFR4Connected = zfr4;
        DataSourceFlags.ZFR5Connected = zfr5;
        DataSourceFlags.ZBA1Connected = zba1;
        DataSourceFlags.ZBA2Connected = zba2;
        BuildDataIDCatalogue();
    }
    // Runs after a failed assertion too. LookupByCode relies on it: its first lookup expects the
    // default entry, which a catalogue left over from another test could spoil.
    void TearDown() override
    {
        ClearDataIDCatalogue();
        DataSourceFlags = TDataSourceFlags();
        UserOptionNames = TUserOptionNames();
    }
    // Copies the lines into a Qt list, which can be compared as a whole and searched with indexOf.
    static QStringList Names(TStrings& list)
    {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names.append(list.Get(i));
        return names;
    }
};

} // namespace

TEST_F(Catalogue, RecordingListWithoutDatabases)
{
    Build(false, false, false, false);
    TStringList list;
    // The first flag is false here and multi-line rows such as "Inhalt" are expected;
    // SingleLineListLeavesOutMultiLineItems passes true and expects them gone.
    FillDataFieldList(list, dlRecording, false, true, false, false);
    // The comparison is exact, so this list fixes the order as well as the content. A row that is
    // added, renamed or moved for the case without databases has to be changed here too.
    const QStringList expected = {
        "Aufnahme-Titel",
        "Kategorie",
        "Klassifizierung",
        "Aufnahme-Position",
        "Aufnahme-Zeitindex",
        "Aufnahme-Länge",
        "LongPlay (Text)",
        "LongPlay (Symbol)",
        "Bild-Infos",
        "Bild-Info: SW (Text)",
        "Bild-Info: SW (Symbol)",
        "Bild-Info: Teilw. SW (Text)",
        "Bild-Info: Teilw. SW (Symbol)",
        "Bild-Info: Breitbild (Text)",
        "Bild-Info: Breitbild (Symbol)",
        "Ton-Infos",
        "Ton-Info: Stereo (Text)",
        "Ton-Info: Stereo (Symbol)",
        "Ton-Info: Surround (Text)",
        "Ton-Info: Surround (Symbol)",
        "Ton-Info: Zweikanal (Text)",
        "Ton-Info: Zweikanal (Symbol)",
        "Werbung (Text)",
        "Werbung (Symbol)",
        "Allgemeine Wertung",
        "Inhalt",
        "Personen (Standard)",
        "Regie",
        "Musik",
        "Darsteller",
        "Personen (definiert)",
        "Personen1 (def.)",
        "Personen2 (def.)",
        "Zusatz-Text",
        "Original-Titel",
        "Thema / Art / Infos",
        "Genre",
        "Land",
        "Jahr(e)",
        "Film-Länge",
        "Fassung",
    };
    EXPECT_EQ(Names(list), expected);
    // Every line carries its entry.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(static_cast<TDataID*>(list.GetObject(i))->LongName, list.Get(i));

    // The list is filled again without being cleared. The exact comparison holds only if filling
    // replaces the earlier lines.
    FillDataFieldList(list, dlMedium, false, true, false, false);
    EXPECT_EQ(
        Names(list),
        QStringList({"Kassetten-Nummer (komplett)", "Kassetten-Nummer (nur Ziffern)", "Kassetten-Nummer (nur Präfix)",
                     "Kassetten-Titel", "Länge der Kassette", "Videonorm", "Standort"}));
    // The constant level has its one row even with all four flags false.
    FillDataFieldList(list, dlConstant, false, false, false, false);
    EXPECT_EQ(Names(list), QStringList({"Konstanter Text"}));
}

TEST_F(Catalogue, UserOptionsOfVersion5)
{
    // Indexes count from 0. Sound[0] and Picture[1] stay empty on purpose: the end of the test
    // needs options without a name.
    UserOptionNames.Sound[1] = "Dolby";
    UserOptionNames.Picture[0] = "Farbe";
    UserOptionNames.Picture[4] = "HD";
    UserOptionNames.Extra[3] = "Untertitel";
    Build(false, true, false, false);
    struct Case {
        int code;
        const char* longName;
        const char* shortName;
        int order;
        bool symbol;
    };
    // An option takes two neighbouring codes, first text, then symbol: Sound[1] has 0xF227 + 2*1 =
    // 0xF229 and 0xF22A, the symbol of Extra[3] has 0xF260 + 2*3 + 1 = 0xF267. Picture codes do
    // not run on like this: Picture[4] is at 0xF242, not at 0xF217 + 2*4 = 0xF21F. Its order
    // number does run on: 37 + 2*4 = 45.
    const Case cases[] = {
        {0xF229, "Ton-Info: Dolby (Text)", "TI: Dolby (T)", 69, false},
        {0xF22A, "Ton-Info: Dolby (Symbol)", "TI: Dolby (S)", 70, true},
        {0xF217, "Bild-Info: Farbe (Text)", "BI: Farbe (T)", 37, false},
        {0xF218, "Bild-Info: Farbe (Symol)", "BI: Farbe (S)", 38, true},
        {0xF242, "Bild-Info: HD (Text)", "BI: HD (T)", 45, false},
        {0xF267, "Extra-Info: Untertitel (Symbol)", "EI: Untertitel (S)", 88, true},
    };
    for (const Case& c : cases) {
        const TDataID* id = FindDataIDByCode(c.code);
        // A code that is not found yields the default entry and not null, so a missing row shows
        // up as a wrong code here and the reads below stay valid.
        EXPECT_EQ(id->Code, c.code);
        EXPECT_EQ(id->LongName, c.longName);
        EXPECT_EQ(id->ShortName, c.shortName);
        EXPECT_EQ(id->Order, c.order);
        EXPECT_EQ(id->Symbol, c.symbol);
        EXPECT_TRUE(id->HomeVideo && id->SingleLine && !id->Always && !id->TapeOrganiser);
    }
    // Sound option 1 and picture option 2 have no name: their codes are not in the catalogue.
    for (int code : {0xF227, 0xF228, 0xF219, 0xF21A})
        EXPECT_EQ(FindDataIDByCode(code)->Code, DataIDNoSource) << code;
}

TEST_F(Catalogue, OptionsFollowTheConnectedVersion)
{
    // All seven picture options get a name, so a row that is missing below is missing because of
    // the connected version and not because of an empty name.
    UserOptionNames.Picture = {"P1", "P2", "P3", "P4", "P5", "P6", "P7"};
    UserOptionNames.Extra[0] = "E1";
    Build(true, false, false, false); // home video version 4 only
    // Third picture option: 0xF217 + 2*2 = 0xF21B.
    EXPECT_EQ(FindDataIDByCode(0xF21B)->LongName, "Bild-Info: P3 (Text)");
    EXPECT_EQ(FindDataIDByCode(0xF240)->Code, DataIDNoSource);
    EXPECT_EQ(FindDataIDByCode(0xF260)->Code, DataIDNoSource);
    EXPECT_EQ(FindDataIDByCode(0xF335)->Code, DataIDNoSource);
    EXPECT_EQ(FindDataIDByCode(0xF20A)->LongName, "Aufnahme-Sender");
    // The second Build has to replace the first catalogue: 0xF20A was found a moment ago and must
    // now be gone.
    Build(false, false, false, true); // tape organiser only: no home video rows
    EXPECT_EQ(FindDataIDByCode(0xF217)->Code, DataIDNoSource);
    EXPECT_EQ(FindDataIDByCode(0xF20A)->Code, DataIDNoSource);
    EXPECT_EQ(FindDataIDByCode(0xF209)->LongName, "Aufnahme-Datum");
    EXPECT_EQ(FindDataIDByCode(0xF334)->LongName, "Stichworte4");
}

TEST_F(Catalogue, SingleLineListLeavesOutMultiLineItems)
{
    UserOptionNames.Sound[0] = "Dolby";
    Build(true, true, true, true);
    TStringList list;
    // All databases are connected and all flags set, so a multi-line item can be missing only
    // because of the single-line choice.
    FillDataFieldList(list, dlRecording, true, true, true, true);
    const QStringList names = Names(list);
    for (const char* multiLine : {"Inhalt", "Kommentar", "Personen (Standard)", "Personen (definiert)", "Stichworte"})
        EXPECT_FALSE(names.contains(multiLine)) << multiLine;
    EXPECT_TRUE(names.contains("Stichworte1"));
    // Symbol rows count as single-line.
    EXPECT_TRUE(names.contains("Ton-Info: Dolby (Symbol)"));
    // The default entry can be looked up by its code but is not offered for choice.
    EXPECT_FALSE(names.contains("Keine Daten-Quelle!"));
    // Equal order numbers: the row added last comes first.
    EXPECT_LT(names.indexOf("Gast-Darsteller"), names.indexOf("Stamm-Darsteller"));
    // Direct neighbours, with nothing sorted between them. This also catches a missing
    // "Gast-Darsteller": indexOf would give -1, which alone would satisfy the line above.
    EXPECT_EQ(names.indexOf("Gast-Darsteller") + 1, names.indexOf("Stamm-Darsteller"));
    EXPECT_LT(names.indexOf("Darsteller (+Rolle)"), names.indexOf("Gast-Darsteller"));
}

TEST_F(Catalogue, LookupByCode)
{
    EXPECT_EQ(FindDataIDByCode(0xF201)->Code, DataIDNoSource); // not built yet: the default entry
    EXPECT_EQ(FindDataIDByCode(0xF201)->LongName, "Keine Daten-Quelle!");
    Build(false, false, false, false);
    // The constant row does not depend on a connected database.
    const TDataID* constant = FindDataIDByCode(0xFF00);
    EXPECT_EQ(constant->LongName, "Konstanter Text");
    EXPECT_EQ(constant->Level, dlConstant);
    const TDataID* unknown = FindDataIDByCode(0x1234);
    EXPECT_EQ(unknown->Code, DataIDNoSource);
    EXPECT_EQ(unknown->Level, dlRecording);
    // Compares pointers: unknown codes share the one default entry instead of getting a new one.
    EXPECT_EQ(unknown, FindDataIDByCode(DataIDNoSource));
    // The medium level has a no-source entry of its own; the default entry for unknown codes
    // belongs to the recording level.
    EXPECT_EQ(FindDataIDByCode(DataIDNoSourceMedium)->Level, dlMedium);
    EXPECT_EQ(FindDataIDByCode(0xF208)->ShortName, "LP (S)");
    EXPECT_TRUE(FindDataIDByCode(0xF208)->Symbol);
    // Display order: ascending order numbers.
    const QList<const TDataID*> order = DataIDsInDisplayOrder();
    // Less or equal, because rows may share an order number, as the two cast rows of the
    // single-line test do.
    for (int i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1]->Order, order[i]->Order);
}

// A source is used only if it is connected and holds cassettes. Within a pair the newer version
// wins: with 4 and 5 both connected and filled, only 5 is used. In the third case version 5 has
// cassettes but no connection, so 4 is taken; in the last one neither condition pair is complete
// and nothing is used.
TEST(DataSourceFlags, InUseFollowsConnectionAndCassettes)
{
    struct Case {
        // Mind the column order when adding a case: the connections stand as 4, 5, 1, 2, the two
        // groups below as 5, 4, 2, 1.
        bool zfr4, zfr5, zba1, zba2; // connected
        bool m5, m4, m2, m1;         // holding cassettes
        bool use5, use4, use2, use1;
    };
    const Case cases[] = {
        {true, true, false, false, true, true, false, false, true, false, false, false},
        {true, true, false, false, false, true, false, false, false, true, false, false},
        {true, false, false, false, true, true, false, false, false, true, false, false},
        {false, false, true, true, false, false, true, true, false, false, true, false},
        {false, false, true, true, false, false, false, true, false, false, false, true},
        {false, false, false, true, false, false, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Without the reset, flags set by the previous case could hide one that is not set in this
        // case.
        DataSourceFlags = TDataSourceFlags();
        DataSourceFlags.ZFR4Connected = c.zfr4;
        DataSourceFlags.ZFR5Connected = c.zfr5;
        DataSourceFlags.ZBA1Connected = c.zba1;
        DataSourceFlags.ZBA2Connected = c.zba2;
        SetDataSourcesInUse(c.m5, c.m4, c.m2, c.m1);
        EXPECT_EQ(DataSourceFlags.UseZFR5, c.use5);
        EXPECT_EQ(DataSourceFlags.UseZFR4, c.use4);
        // The flag of the pair is on as soon as one of its two versions is in use.
        EXPECT_EQ(DataSourceFlags.UseZFR, c.use5 || c.use4);
        EXPECT_EQ(DataSourceFlags.UseZBA2, c.use2);
        EXPECT_EQ(DataSourceFlags.UseZBA1, c.use1);
        EXPECT_EQ(DataSourceFlags.UseZBA, c.use2 || c.use1);
    }
    DataSourceFlags = TDataSourceFlags();
}

TEST(ProductFiles, LayoutFileName)
{
    // The root matters only for names without a folder; names with one stay in their folder and
    // change just the extension.
    SetDataRootFolder("/home/anna/TWP-Daten");
    EXPECT_EQ(GetLayoutFileName("/home/anna/Entwürfe/Etikett.txt"), "/home/anna/Entwürfe/Etikett.twl");
    // A path with backslashes counts as having a folder on any platform and keeps its separators.
    EXPECT_EQ(GetLayoutFileName("C:\\Daten\\Alt.txt"), "C:\\Daten\\Alt.twl");
    EXPECT_EQ(GetLayoutFileName("Test"), "/home/anna/TWP-Daten/Layouts/Test.twl");
    // ".v2" belongs to the name: the layout extension is appended here, whereas ".txt" above is
    // replaced.
    EXPECT_EQ(GetLayoutFileName("Test.v2"), "/home/anna/TWP-Daten/Layouts/Test.v2.twl");
    SetDataRootFolder(QString());
}

TEST(ProductFiles, BackupFileList)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    SetDataRootFolder(root.path());
    const QString savedShared = SharedFilesDir;
    SharedFilesDir = root.filePath("Gemeinsam") + "/";
    // Besides plain matches the set has a hidden file, upper-case extensions and two files that
    // must stay out: x.csv and c.gif.
    const QStringList files = {
        "Daten/K_VHS1.hwd",          "Daten/.versteckt.txt", "Daten/Liste.DOC", "Daten/x.csv",  "Layouts/a.twl",
        "Bilder/BILD.JPG",           "Bilder/b.png",         "Bilder/c.gif",    "Grafik/d.emf", "Grafik/e.wmf",
        "Gemeinsam/AnwEtiketten.zbk"};
    for (const QString& f : files) {
        // Opening a file for writing does not create its folder, so the folder has to come first.
        QDir().mkpath(QFileInfo(root.filePath(f)).path());
        QFile file(root.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList list;
    AddBackupFiles(list);
    // The order counts too: e.wmf is expected before d.emf, so the list is not simply sorted by
    // name.
    QStringList expected;
    for (const char* f :
         {"Daten/K_VHS1.hwd", "Daten/.versteckt.txt", "Daten/Liste.DOC", "Layouts/a.twl", "Bilder/BILD.JPG",
          "Bilder/b.png", "Grafik/e.wmf", "Grafik/d.emf", "Gemeinsam/AnwEtiketten.zbk"})
        expected.append(QDir::cleanPath(root.filePath(f)));
    EXPECT_EQ(list, expected);
    // Without a data root nothing is taken from the working folder.
    SetDataRootFolder(QString());
    SharedFilesDir.clear();
    const QString workingFolder = QDir::currentPath();
    // Moves into a folder with files that would match. If an empty root were read as a relative
    // path, K_VHS1.hwd would turn up in the list.
    ASSERT_TRUE(QDir::setCurrent(root.filePath("Daten")));
    list.clear();
    AddBackupFiles(list);
    for (const QString& file : list)
        EXPECT_TRUE(file.endsWith(".opt")) << file.toStdString();
    // Leaves the temporary folder before it is deleted at the end of the test; some platforms
    // refuse to remove the current folder.
    QDir::setCurrent(workingFolder);
    SharedFilesDir = savedShared;
}

TEST(ProductStart, SymbolsClipboardFormatAndAuthoringCode)
{
    // Has to come before the start, which reads the parameters. The switch is matched ignoring
    // case and the first match wins: "/ea4711-Etiketten" gives "4711-Etiketten", and the later
    // "/EA0" is not used.
    SetCommandLineParams({"/irgendwas", "/ea4711-Etiketten", "/EA0"});
    TWK_ZentralStart();
    EXPECT_EQ(LabelSheetAuthorSwitch(), "/EA");
    EXPECT_EQ(LabelSheetAuthorCode, "4711-Etiketten");
    EXPECT_EQ(ProductFieldClipFormatName, "KMZ: TWK-Field");
    EXPECT_FALSE(ProductFieldClipFormat.isEmpty());
    EXPECT_NE(ProductFieldClipFormat, CommonFieldClipFormat);
    ASSERT_TRUE(ProductInfo.BackupFileListProc);
    for (int i = 0; i < OptSymbolCount; ++i) {
        const QImage& symbol = OptionSymbols.BuiltIn[size_t(i)];
        // Stops at a null image, since the pixel checks below need real pixels.
        ASSERT_FALSE(symbol.isNull()) << OptSymbolNames[size_t(i)];
        EXPECT_EQ(symbol.size(), QSize(32, 16));
        // The plate's frame is drawn in its ink, its inside in another colour.
        EXPECT_NE(TestSupport::PixelAt(symbol, 0, 0), TestSupport::PixelAt(symbol, 1, 8));
    }
    EXPECT_NE(OptionSymbols.BuiltIn[osStereo], OptionSymbols.BuiltIn[osSurround]);
    EXPECT_TRUE(OptionSymbols.Picture[0].isNull());
    TWK_ZentralEnd();
    EXPECT_TRUE(LabelSheetAuthorCode.isEmpty());
    // The second start shows that the code comes from the current parameters only; it also leaves
    // no switches behind for later tests.
    SetCommandLineParams({});
    TWK_ZentralStart();
    EXPECT_TRUE(LabelSheetAuthorCode.isEmpty());
    TWK_ZentralEnd();
}
