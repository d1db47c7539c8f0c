/*
 * Checks how the program's options are loaded, saved, taken over from the registry and imported
 * from an exported registry file. The options are global variables: Put sets them, Take collects
 * them for one comparison, and the tests go through OpenOptions, SaveOptions, StartOptions and
 * OptionenEnd in between. OptionsIni is the open options file held in memory; tests that replace
 * the file on disk drop this object before opening again. The fixture turns the registry and the
 * options file to a temporary folder before the options unit starts, and clears the global state
 * afterwards.
 */
#include "base/Basics.h"
#include "base/MyRegistry.h"
#include "base/Optionen.h"
#include "base/DataFolders.h"
#include "base/ProductInfo.h"
#include "datasources/TWK_Zentral.h"
#include "platform/printing/PrintBackend.h"
#include "platform/registry/WriteProblem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "BaseTestSupport.h"

namespace {

// Every program-wide value of the options.
struct TValues {
    // The order of the members matters: Take, Defaults and Changed fill them by position, so a new
    // member has to go to the same place in all three, and into Put and PrintTo as well.
    QString root;
    QStringList history;
    bool warn, backupFile, internet, galerie, entwurf, markInnere, lineal;
    int programmStart;
    QString gsPath;
    bool dlgAutoUpdate;
    int datenArt, datenQuelle;
    QString datKassNr;
    int zfr, zba;
    bool altDataPath, markDruBereich, markSchnittM, markSchnittL, sdVariabel, dqVariabel;
    int when;
    QString backupDir;
    int generations, interval;
    // Days with the time as fraction. Equality is exact, which works for 45436.5 because a half
    // has an exact binary form.
    double date;
    bool operator==(const TValues&) const = default;
};

// GoogleTest calls this to print a value when a comparison fails; without it the message would
// show raw bytes.
void PrintTo(const TValues& v, std::ostream* os)
{
    *os << qPrintable(QStringLiteral("root=%1 history=%2 flags=%3%4%5%6%7%8%9")
                          .arg(v.root, v.history.join('|'))
                          .arg(v.warn)
                          .arg(v.backupFile)
                          .arg(v.internet)
                          .arg(v.galerie)
                          .arg(v.entwurf)
                          .arg(v.markInnere)
                          .arg(v.lineal))
        << qPrintable(QStringLiteral(" start=%1 gs=%2 auto=%3 art=%4 quelle=%5 kass=%6 zfr=%7 zba=%8")
                          .arg(v.programmStart)
                          .arg(v.gsPath)
                          .arg(v.dlgAutoUpdate)
                          .arg(v.datenArt)
                          .arg(v.datenQuelle)
                          .arg(v.datKassNr)
                          .arg(v.zfr)
                          .arg(v.zba))
        << qPrintable(QStringLiteral(" flags2=%1%2%3%4%5%6 backup=%7,%8,%9")
                          .arg(v.altDataPath)
                          .arg(v.markDruBereich)
                          .arg(v.markSchnittM)
                          .arg(v.markSchnittL)
                          .arg(v.sdVariabel)
                          .arg(v.dqVariabel)
                          .arg(v.when)
                          .arg(v.backupDir)
                          .arg(v.generations))
        << " interval=" << v.interval << " date=" << v.date;
}

// The globals stand in the order of the members. Two of the same type that changed places would
// still compile.
TValues Take()
{
    return {OptRootPath,        HistoryList,           OptWarnKeinDrucker, OptBackupFile,
            OptInternetConfirm, OptGalerieConfirm,     OptEntwurf,         OptMarkInnere,
            OptLineal,          OptProgrammStart,      OptGSPath,          OptDlgAutoUpdate,
            OptDatenArt,        CurDatenQuelle,        OptDatKassNr,       CurKassNrZFR,
            CurKassNrZBA,       OptAltDataPath,        OptMarkDruBereich,  OptMarkSchnittM,
            OptMarkSchnittL,    OptSDVariabel,         OptDQVariabel,      AutoBackupWhen,
            AutoBackupDir,      AutoBackupGenerations, AutoBackupInterval, AutoBackupDate};
}

// Sets the variables alone and touches neither file nor registry. Tests use it to bring in values
// that a later load has to replace.
void Put(const TValues& v)
{
    OptRootPath = v.root;
    HistoryList = v.history;
    OptWarnKeinDrucker = v.warn;
    OptBackupFile = v.backupFile;
    OptInternetConfirm = v.internet;
    OptGalerieConfirm = v.galerie;
    OptEntwurf = v.entwurf;
    OptMarkInnere = v.markInnere;
    OptLineal = v.lineal;
    OptProgrammStart = v.programmStart;
    OptGSPath = v.gsPath;
    OptDlgAutoUpdate = v.dlgAutoUpdate;
    OptDatenArt = v.datenArt;
    CurDatenQuelle = v.datenQuelle;
    OptDatKassNr = v.datKassNr;
    CurKassNrZFR = v.zfr;
    CurKassNrZBA = v.zba;
    OptAltDataPath = v.altDataPath;
    OptMarkDruBereich = v.markDruBereich;
    OptMarkSchnittM = v.markSchnittM;
    OptMarkSchnittL = v.markSchnittL;
    OptSDVariabel = v.sdVariabel;
    OptDQVariabel = v.dqVariabel;
    // The variable is narrower than the int member, hence the cast.
    AutoBackupWhen = std::uint8_t(v.when);
    AutoBackupDir = v.backupDir;
    AutoBackupGenerations = v.generations;
    AutoBackupInterval = v.interval;
    AutoBackupDate = v.date;
}

// The two folders come from the basics unit, so this gives the right values only after
// BasicsStart.
TValues Defaults()
{
    return {PersonalDir + "TWP-Daten/",
            {},
            true,
            true,
            true,
            true,
            false,
            true,
            true,
            0,
            "",
            true,
            0,
            0,
            "",
            -1,
            -1,
            false,
            true,
            false,
            false,
            false,
            false,
            0,
            LocalAppDataDir + "Sicherungen/",
            3,
            1,
            0};
}

// Without the sibling databases the current cassettes are not loaded: they keep their values.
TValues DefaultsKeepingCassettes()
{
    // The cassettes are read from the globals at the time of the call, so this belongs after the
    // load being checked.
    TValues v = Defaults();
    v.zfr = CurKassNrZFR;
    v.zba = CurKassNrZBA;
    return v;
}

// The same after a first run without registry settings: the registry holds no "GSPath" and no
// "Dat-Kass-Nr" to take over, so these keep their values too.
TValues MigratedDefaults()
{
    TValues v = DefaultsKeepingCassettes();
    v.gsPath = OptGSPath;
    v.datKassNr = OptDatKassNr;
    return v;
}

// Different from every default.
TValues Changed()
{
    // Each switch is the reverse of its default. The folders end in a slash because loading adds
    // one, so that a round trip gives the same text. The cassettes 17 and 23 are the ones the
    // round trip test makes known.
    return {"/home/anna/Etiketten/",
            {"/home/anna/Etiketten/Layouts/Regal", "Kisten"},
            false,
            false,
            false,
            false,
            true,
            false,
            false,
            2,
            "/home/anna/Bilder/",
            false,
            1,
            2,
            "VHS0042",
            17,
            23,
            true,
            false,
            true,
            true,
            true,
            true,
            2,
            "/media/sicherung/",
            9,
            14,
            45436.5};
}

// Gives the text as UTF-16 with the low byte first, behind the byte order mark FF FE. The letter
// Ж, U+0416, becomes the bytes 16 04.
QByteArray Utf16File(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

// Writes registry values below a root.
void RegWrite(TRegRoot root, const QString& key, const QString& name, const QVariant& value)
{
    // The key is created if it is missing. A failed ASSERT leaves this helper but lets the calling
    // test go on.
    TRegistry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    // The type of the variant picks the kind of registry value; a text literal arrives as a string
    // and takes the default branch.
    switch (value.typeId()) {
    case QMetaType::Int: reg.WriteInteger(name, value.toInt()); break;
    case QMetaType::Double: reg.WriteFloat(name, value.toDouble()); break;
    default: reg.WriteString(name, value.toString());
    }
}

class OptionenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The basics unit is ended and started again around the emptied command line, so
        // parameters of an earlier test do not stay in effect.
        BasicsEnd();
        SetCommandLineParams({});
        BasicsStart();
        // From here on the registry is a file in the temporary folder. This has to come before the
        // units that read it are started.
        RegistryStore::SetFileName(dir.filePath("Registry.ini"));
        MyRegistryStart();
        TWK_ZentralStart();
        // Nothing here creates the subfolder, so the first run of a test starts without an options
        // file.
        ProductInfo.OptionsFileName = dir.filePath("K+M Zandt/TWK.opt");
        OptionenStart();
        ownKey = ProductRegKey(ProgProductCode);
    }
    void TearDown() override
    {
        OptionsIni.reset();
        // The hooks are global and hold functions of the finished test, so they are emptied.
        KassDatabaseZFR = {};
        KassDatabaseZBA = {};
        TWK_ZentralEnd();
        ProgRegKey.clear();
        ProgRegistry.SetRootKey(HKEY_LOCAL_MACHINE);
        RegistryStore::SetFileName(QString());
        SetCommandLineParams({});
        // A handler may refer to a list local to the finished test and must not be called any
        // more.
        WriteProblem::SetHandler({});
        WriteProblem::ResetReported();
    }
    QString OptionsFile() const { return ProductInfo.OptionsFileName; }

    QTemporaryDir dir;
    QString ownKey;
};

} // namespace

TEST_F(OptionenTest, TheOptionsUnitSelectsTheProgramsKey)
{
    // The double backslashes are C++ escapes; the key begins with a single one.
    EXPECT_EQ(ProgRegKey, "\\Software\\Zandt Software\\Zandt's Tafelwerk\\3.xx");
    EXPECT_EQ(ProductOptionsFileName(), GetLocalDataDir() + "TWK.opt");
}

TEST_F(OptionenTest, FileWithoutStatusGivesEveryDefault)
{
    // The file exists, so opening succeeds, but it has no section with the options themselves.
    ASSERT_TRUE(WriteFileBytes(OptionsFile(), "[Main]\r\nNewFunc=1\r\n"));
    // With values that all differ from the defaults, an option the load forgets to set shows up in
    // the comparison.
    Put(Changed());
    EXPECT_TRUE(OpenOptions(OptionsFile()));
    EXPECT_EQ(Take(), DefaultsKeepingCassettes());
    // No cassette database is installed, so the 17 set by Put stays.
    EXPECT_EQ(CurKassNrZFR, 17);
    EXPECT_EQ(ReadNewFunc(), 1);
}

TEST_F(OptionenTest, FullRoundTrip)
{
    // The hooks are: installed or not, whether a number exists, and the first number. The first is
    // 1 here, so a stored 17 that was not recognised would show as 1.
    KassDatabaseZFR = {true, [](int n) { return n == 17; }, [] { return 1; }};
    KassDatabaseZBA = {true, [](int n) { return n == 23; }, [] { return 1; }};
    // There is no file yet, so the result is false; the options object exists all the same and can
    // take the values.
    ASSERT_FALSE(OpenOptions(OptionsFile()));
    Put(Changed());
    SaveOptions();
    // The data root is not part of SaveOptions. It goes to "Main", which is why that section comes
    // last below.
    SaveRootPath();
    WriteNewFunc(2);
    OptionenEnd(); // writes the file

    EXPECT_EQ(OptionsIni, nullptr);
    TMyMemIniFile written(OptionsFile());
    // The sections and keys keep the order in which they were written, so the lists also fix the
    // order of saving.
    EXPECT_EQ(written.ReadSections(), QStringList({"Status", "Datensicherung\\Automatisch", "Main"}));
    EXPECT_EQ(written.ReadSection("Status"),
              QStringList({"History",       "WarnKeinDrucker", "BackupFile",      "InternetConfirm", "GalerieConfirm",
                           "Entwurf",       "Mark-Innere",     "Lineal",          "Programm-Start",  "GSPath",
                           "DlgAutoUpdate", "Daten-Art",       "Daten-Quelle",    "Dat-Kass-Nr",     "ZFR-Kass-Nr",
                           "ZBA-Kass-Nr",   "AltDataPath",     "Mark-DruBereich", "Mark-SchnittM",   "Mark-SchnittL",
                           "SDVariabel",    "DQVariabel"}));
    EXPECT_EQ(written.ReadSection("Datensicherung\\Automatisch"),
              QStringList({"Aktiviert", "Pfad", "Generationen", "Intervall", "Datum"}));
    const QByteArray bytes = ReadFileBytes(OptionsFile());
    // The raw bytes are compared to fix the line ends, the "|" between history entries and the 0
    // for a switch that is off.
    EXPECT_TRUE(bytes.startsWith("[Status]\r\nHistory=/home/anna/Etiketten/Layouts/Regal|Kisten\r\n"
                                 "WarnKeinDrucker=0\r\n"));
    // 45436 days after 30.12.1899 is 24.05.2024, and the half day is noon.
    EXPECT_TRUE(bytes.contains("\r\nDatum=24.05.2024 12:00:00\r\n"));
    EXPECT_TRUE(bytes.endsWith("[Main]\r\nRootPath=/home/anna/Etiketten/\r\nNewFunc=2\r\n\r\n"));

    // Back to the defaults first, so that the changed values can come only from the file.
    Put(Defaults());
    // OptionenEnd has closed the unit, so it has to be started again before the file is opened.
    OptionenStart();
    EXPECT_TRUE(OpenOptions(OptionsFile()));
    EXPECT_EQ(Take(), Changed());
    EXPECT_EQ(OptDatenQuelleStart, 2);
    EXPECT_EQ(ReadNewFunc(), 2);
}

TEST_F(OptionenTest, SaveParameterWinsAndIsSaved)
{
    ASSERT_TRUE(
        WriteFileBytes(OptionsFile(), "[Datensicherung\\Automatisch]\r\nPfad=/alt/Sicherung/\r\nGenerationen=4\r\n"));
    // The case of the switch does not matter, the spaces around the folder are cut off and the
    // first of two switches wins.
    SetCommandLineParams({"Etikett.twl", "/save=  /neu/Sicherung  ", "/SAVE=/zweite"});
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    EXPECT_EQ(AutoBackupDir, "/neu/Sicherung/");
    // The switch replaces the folder alone; the other backup values still come from the file.
    EXPECT_EQ(AutoBackupGenerations, 4);
    SaveOptions();
    // Saving puts the folder from the command line in place of the stored one.
    EXPECT_EQ(OptionsIni->ReadString("Datensicherung\\Automatisch", "Pfad", ""), "/neu/Sicherung/");

    // An empty folder after the switch gives none: the stored folder stays in use.
    OptionsIni.reset();
    SetCommandLineParams({"/SAVE=  "});
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    EXPECT_EQ(AutoBackupDir, "/alt/Sicherung/");
}

TEST_F(OptionenTest, BackupFolderAlwaysEndsInASeparator)
{
    const struct {
        // Backslashes turn into slashes, and a separator is added only where none stands at the
        // end.
        const char* stored;
        const char* folder;
    } cases[] = {
        {"/daten/Sicherung", "/daten/Sicherung/"},
        {"/daten/Sicherung/", "/daten/Sicherung/"},
        {"D:\\Sicherung\\Etiketten", "D:/Sicherung/Etiketten/"},
        {"D:\\Sicherung\\", "D:/Sicherung/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The object of the previous case has to go, so that OpenOptions reads the file written
        // next.
        OptionsIni.reset();
        ASSERT_TRUE(
            WriteFileBytes(OptionsFile(), QByteArray("[Datensicherung\\Automatisch]\r\nPfad=") + c.stored + "\r\n"));
        ASSERT_TRUE(OpenOptions(OptionsFile()));
        EXPECT_EQ(AutoBackupDir, QString::fromUtf8(c.folder));
        // The backup names land inside the folder.
        EXPECT_EQ(QFileInfo(AutoBackupDir + "Backup_1.zip").path() + "/", AutoBackupDir);
    }
}

TEST_F(OptionenTest, HistoryLoadsAsLinesAndSavesBackTheSame)
{
    ASSERT_TRUE(WriteFileBytes(OptionsFile(), "[Status]\r\nHistory=/daten/Layouts/Regal 1|Kisten\r\n"));
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    EXPECT_EQ(HistoryList, QStringList({"/daten/Layouts/Regal 1", "Kisten"}));
    SaveOptions();
    EXPECT_EQ(OptionsIni->ReadString("Status", "History", ""), "/daten/Layouts/Regal 1|Kisten");

    OptionsIni.reset();
    // Backslashes turn into slashes here too, and the "|" at the end gives no empty entry.
    ASSERT_TRUE(WriteFileBytes(OptionsFile(), "[Status]\r\nHistory=C:\\TWP-Daten\\Layouts\\Alt|\r\n"));
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    EXPECT_EQ(HistoryList, QStringList({"C:/TWP-Daten/Layouts/Alt"}));
}

TEST_F(OptionenTest, DamagedValuesAreLimited)
{
    // The unreadable line between the sections is passed over and does not keep the "[Status]"
    // section behind it from being read.
    ASSERT_TRUE(WriteFileBytes(OptionsFile(),
                               "[Datensicherung\\Automatisch]\r\nAktiviert=9\r\nGenerationen=1000\r\n"
                               "Intervall=-4\r\nDatum=kaputt\r\n\x01\x02\xFF garbage\r\n[Status]\r\nLineal=ja\r\n"));
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    // The value 9 is out of range and falls back to 0, whereas the 1000 generations are cut to the
    // upper limit 9 and the interval -4 is raised to 0.
    EXPECT_EQ(AutoBackupWhen, 0);
    EXPECT_EQ(AutoBackupGenerations, 9);
    EXPECT_EQ(AutoBackupInterval, 0);
    EXPECT_EQ(AutoBackupDate, 0);
    // "ja" is not a number, so the default stays in force.
    EXPECT_TRUE(OptLineal);
}

TEST_F(OptionenTest, FirstRunTakesTheSettingsOverFromTheRegistry)
{
    const QString status = ownKey + "\\Status";
    const QString backup = ownKey + "\\Datensicherung\\Automatisch";
    // In the registry the history is separated by line breaks; the options file uses "|".
    RegWrite(HKEY_CURRENT_USER, status, "History", "/a/Eins\r\n/b/Zwei");
    RegWrite(HKEY_CURRENT_USER, status, "WarnKeinDrucker", 0);
    // Written to show that this value is not taken over: the global keeps the "vorher" set below.
    RegWrite(HKEY_CURRENT_USER, status, "GSPath", "/nicht/uebernommen/");
    RegWrite(HKEY_CURRENT_USER, status, "Programm-Start", 2);
    RegWrite(HKEY_CURRENT_USER, status, "Daten-Quelle", 1);
    RegWrite(HKEY_CURRENT_USER, status, "Mark-SchnittL", 1);
    // Stored without a slash at the end; the loaded root gets one.
    RegWrite(HKEY_CURRENT_USER, ownKey, "RootPath", "/home/anna/Daten");
    RegWrite(HKEY_CURRENT_USER, ownKey, "NewFunc", 2);
    RegWrite(HKEY_CURRENT_USER, backup, "Aktiviert", 2);
    RegWrite(HKEY_CURRENT_USER, backup, "Pfad", "/reg/Sicherung/");
    RegWrite(HKEY_CURRENT_USER, backup, "Generationen", 5);
    RegWrite(HKEY_CURRENT_USER, backup, "Intervall", 7);
    RegWrite(HKEY_CURRENT_USER, backup, "Datum", 45436.5);
    OptGSPath = "vorher";

    // False means that no options file was there, not that the start failed.
    EXPECT_FALSE(StartOptions(nullptr));
    EXPECT_EQ(ProgRegistry.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(HistoryList, QStringList({"/a/Eins", "/b/Zwei"}));
    EXPECT_FALSE(OptWarnKeinDrucker);
    // The registry has no value for this one, so it gets its default.
    EXPECT_TRUE(OptBackupFile);
    EXPECT_EQ(OptGSPath, "vorher");
    EXPECT_EQ(OptProgrammStart, 2);
    EXPECT_EQ(CurDatenQuelle, 1);
    EXPECT_TRUE(OptMarkSchnittL);
    EXPECT_EQ(OptRootPath, "/home/anna/Daten/");
    EXPECT_EQ(AutoBackupWhen, 2);
    EXPECT_EQ(AutoBackupDir, "/reg/Sicherung/");
    EXPECT_EQ(AutoBackupGenerations, 5);
    EXPECT_EQ(AutoBackupInterval, 7);
    EXPECT_EQ(AutoBackupDate, 45436.5);
    EXPECT_EQ(ReadNewFunc(), 2);

    // Writes the file, so that the second start below no longer depends on the registry.
    OptionenEnd();
    TMyMemIniFile written(OptionsFile());
    EXPECT_EQ(written.ReadString("Status", "History", ""), "/a/Eins|/b/Zwei");
    EXPECT_EQ(written.ReadString("Main", "RootPath", ""), "/home/anna/Daten/");
    EXPECT_EQ(written.ReadString("Datensicherung\\Automatisch", "Datum", ""), "24.05.2024 12:00:00");

    // The next start finds the file and takes everything from it.
    Put(Defaults());
    // The registry still holds its values here; true from StartOptions shows that the file was
    // found.
    OptionenStart();
    EXPECT_TRUE(StartOptions(nullptr));
    EXPECT_EQ(OptRootPath, "/home/anna/Daten/");
    EXPECT_EQ(AutoBackupGenerations, 5);
}

TEST_F(OptionenTest, FirstRunWithoutRegistryGivesDefaultsAndTheMachinesRoot)
{
    // Also here the values differ from the defaults beforehand, so that each one the start sets is
    // seen to change.
    Put(Changed());
    EXPECT_FALSE(StartOptions(nullptr));
    EXPECT_EQ(Take(), MigratedDefaults());

    // The user has no root of his own, so the one below the machine is used.
    RegWrite(HKEY_LOCAL_MACHINE, ownKey, "RootPath", "/srv/etiketten");
    // Without OptionenEnd no file was written, so the next start is a first run again.
    OptionsIni.reset();
    EXPECT_FALSE(StartOptions(nullptr));
    EXPECT_EQ(OptRootPath, "/srv/etiketten/");
    // Reading the machine's root must not leave the registry object there; later accesses go to
    // the user's keys.
    EXPECT_EQ(ProgRegistry.RootKey(), HKEY_CURRENT_USER);
}

// The notices for users of older versions: a first installation (no settings of an earlier
// version) never sees them; an earlier version's users keep what they ticked there.
TEST_F(OptionenTest, FirstStartShowsTheOldVersionNoticesOnlyAfterAnEarlierVersion)
{
    // A 2 stands for notices that are not to be shown, a 0 for ones still to come. Without any
    // earlier value the start sets 2; an earlier key without "NewFunc" gives 0, and a stored
    // number is kept.
    const struct {
        const char* earlier; // a value of the earlier version, or none
        int newFunc;         // "NewFunc" of the earlier version, or -1 for none
        int expected;
    } cases[] = {
        {nullptr, -1, 2},
        {"Status", -1, 0}, // an earlier version that never showed them
        {"Status", 1, 1},
        {nullptr, 0, 0}, // only the value itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.earlier ? c.earlier : "-") << " " << c.newFunc);
        // The registry file is removed and its name set again, so that no case sees the values of
        // the one before. The options file goes too, since each case has to be a first run.
        QFile::remove(dir.filePath("Registry.ini"));
        RegistryStore::SetFileName(dir.filePath("Registry.ini"));
        QFile::remove(OptionsFile());
        OptionsIni.reset();
        // Which value is written does not matter; it is there to make the key exist.
        if (c.earlier)
            RegWrite(HKEY_CURRENT_USER, ownKey + "\\" + c.earlier, "Lineal", 1);
        if (c.newFunc >= 0)
            RegWrite(HKEY_CURRENT_USER, ownKey, "NewFunc", c.newFunc);
        EXPECT_FALSE(StartOptions(nullptr));
        EXPECT_EQ(ReadNewFunc(), c.expected);
        OptionenEnd();
        TMyMemIniFile written(OptionsFile());
        // The -1 as default would show a value missing from the file.
        EXPECT_EQ(written.ReadInteger("Main", "NewFunc", -1), c.expected);
        // The next start takes the value from the options file.
        OptionenStart();
        // Now the options file exists, so the same call returns true.
        EXPECT_TRUE(StartOptions(nullptr));
        EXPECT_EQ(ReadNewFunc(), c.expected);
    }
}

TEST_F(OptionenTest, UnreadableOrUnwritableFileGivesDefaultsAndOneMessage)
{
    QDir().mkpath(OptionsFile()); // a folder where the file should be
    // Collects the messages instead of showing them; the handler is taken away again in TearDown.
    QStringList messages;
    WriteProblem::SetHandler([&](const QString& m) { messages << m; });
    Put(Changed());
    EXPECT_FALSE(StartOptions(nullptr));
    // The options can be used with their defaults even though no file can be read.
    EXPECT_EQ(Take(), MigratedDefaults());
    OptionenEnd();
    // Reading and writing both meet the folder, yet the user gets a single message, which names
    // the file.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("TWK.opt"));
    // The folder in the way is not removed or replaced.
    EXPECT_TRUE(QFileInfo(OptionsFile()).isDir());
}

TEST_F(OptionenTest, StoredCassetteThatIsGoneMakesTheFirstCurrent)
{
    ASSERT_TRUE(WriteFileBytes(OptionsFile(), "[Status]\r\nZFR-Kass-Nr=42\r\nZBA-Kass-Nr=7\r\n"));
    // Cassettes 3 and 7 exist, so the stored 42 is unknown, while the stored 7 is found in every
    // case.
    const auto known = [](int n) { return n == 3 || n == 7; };
    struct Case {
        TKassDatabaseHooks zfr;
        int expectedZfr;
    };
    // An unknown 42 gives way to the first cassette, 3, and a known 42 stays. With no first
    // cassette the result is -1. A database that is not installed leaves the variable alone.
    const Case cases[] = {
        {{true, known, [] { return 3; }}, 3},
        {{true, [](int n) { return n == 42; }, [] { return 3; }}, 42},
        {{true, known, [] { return -1; }}, -1},
        {{false, known, [] { return 3; }}, 55}, // not installed: not loaded
    };
    for (const Case& c : cases) {
        OptionsIni.reset();
        KassDatabaseZFR = c.zfr;
        KassDatabaseZBA = {true, known, [] { return 3; }};
        // A number found in neither the file nor the hooks, so an untouched variable can be told
        // from a loaded one.
        CurKassNrZFR = 55;
        ASSERT_TRUE(OpenOptions(OptionsFile()));
        EXPECT_EQ(CurKassNrZFR, c.expectedZfr);
        EXPECT_EQ(CurKassNrZBA, 7);
    }
}

TEST_F(OptionenTest, RegistryExportImport)
{
    // These values are there before the import: the root has to survive it, the two switches have
    // to be replaced.
    ASSERT_TRUE(WriteFileBytes(OptionsFile(),
                               "[Main]\r\nRootPath=/meine/Daten/\r\n[Status]\r\nLineal=1\r\nWarnKeinDrucker=1\r\n"));
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    ASSERT_TRUE(OptLineal);
    // The export comes from the key of version 2. Values directly below that key go to "Main"; a
    // subkey becomes the section of the same name, with its deeper levels kept in the name. Some
    // entries are wrong on purpose: a number "zz", a name with a backslash in it, a binary date
    // and a key without values.
    const QString reg = QString::fromUtf8(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Zandt Software\\Zandt's Tafelwerk\\2.xx]\r\n"
        "\"RootPath\"=\"D:\\\\Etiketten\\\\\"\r\n"
        "\"NewFunc\"=dword:00000002\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Zandt Software\\Zandt's Tafelwerk\\2.xx\\Status]\r\n"
        "\"WarnKeinDrucker\"=dword:00000000\r\n"
        "\"GSPath\"=\"C:\\\\Bilder\\\\Schriften\\\\\"\r\n"
        "\"Lineal\"=dword:zz\r\n"
        "\"Status\\\\Frei\"=\"ja\"\r\n"
        "\"Dat-Kass-Nr\"=\"Küche Ж\"\r\n"
        "\"Datum\"=hex:00,00,00,00,00,00,e0,3f,\\\r\n"
        "  00,00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Zandt Software\\Zandt's Tafelwerk\\2.xx\\Status\\FrmMain]\r\n"
        "\"WinLeft\"=dword:00000010\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Zandt Software\\Zandt's Tafelwerk\\2.xx\\Datensicherung\\Automatisch]\r\n"
        "\"Generationen\"=dword:00000005\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Zandt Software\\Zandt's Tafelwerk\\2.xx\\Leer]\r\n");
    ASSERT_TRUE(WriteFileBytes(dir.filePath("Optionen.reg"), Utf16File(reg)));

    EXPECT_TRUE(ImportRegFile(dir.filePath("Optionen.reg")));
    TMyMemIniFile written(OptionsFile());
    // The root from the export is not taken over, since the file already has one.
    EXPECT_EQ(written.ReadString("Main", "RootPath", ""), "/meine/Daten/");
    EXPECT_EQ(written.ReadString("Main", "NewFunc", ""), "2");
    EXPECT_EQ(written.ReadString("Status", "WarnKeinDrucker", ""), "0");
    // The doubled backslashes of the export become single ones; the change to slashes comes with
    // loading, as checked further down.
    EXPECT_EQ(written.ReadString("Status", "GSPath", ""), "C:\\Bilder\\Schriften\\");
    // "zz" is no hexadecimal number and counts as 0.
    EXPECT_EQ(written.ReadString("Status", "Lineal", ""), "0");
    // Of the name "Status\Frei" the part behind the backslash is the key.
    EXPECT_EQ(written.ReadString("Status", "Frei", ""), "ja");
    // The ü survives, while the Cyrillic letter turns into a question mark.
    EXPECT_EQ(written.ReadString("Status", "Dat-Kass-Nr", ""), QString::fromUtf8("Küche ?"));
    // The export writes numbers in hexadecimal: 00000010 is 16.
    EXPECT_EQ(written.ReadString("Status\\FrmMain", "WinLeft", ""), "16");
    EXPECT_EQ(written.ReadString("Datensicherung\\Automatisch", "Generationen", ""), "5");
    // A key without values makes no section, neither under its own name nor below "Main".
    EXPECT_FALSE(written.SectionExists("Leer"));
    EXPECT_FALSE(written.SectionExists("Main\\Leer"));
    // The options are loaded again from what was imported.
    EXPECT_FALSE(OptWarnKeinDrucker);
    EXPECT_FALSE(OptLineal);
    EXPECT_EQ(OptGSPath, "C:/Bilder/Schriften/");
    EXPECT_EQ(OptRootPath, "/meine/Daten/");
    EXPECT_EQ(AutoBackupGenerations, 5);
    EXPECT_EQ(AutoBackupDate, 0); // a binary value is no date
}

TEST_F(OptionenTest, ImportOfAMissingOrBrokenFileChangesNothing)
{
    ASSERT_TRUE(WriteFileBytes(OptionsFile(), "[Status]\r\nLineal=0\r\n"));
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    // A missing export still returns true, so the result does not tell whether anything was
    // imported.
    EXPECT_TRUE(ImportRegFile(dir.filePath("fehlt.reg")));
    // One byte is not even a whole byte order mark.
    ASSERT_TRUE(WriteFileBytes(dir.filePath("kaputt.reg"), QByteArray("\xFF")));
    EXPECT_TRUE(ImportRegFile(dir.filePath("kaputt.reg")));
    EXPECT_FALSE(OptLineal);
    // The file on disk is read afresh to show that no section was added there.
    EXPECT_EQ(TMyMemIniFile(OptionsFile()).ReadSections(), QStringList({"Status"}));
}

TEST_F(OptionenTest, GreetingDesignerDataFolder)
{
    const QString greetingKey = ProductRegKey(GreetingDesignerProductCode);
    // Without a key of the other program there is no folder, and the program's own key is selected
    // again afterwards.
    EXPECT_EQ(GetGreetingDesignerDataDir(), "");
    EXPECT_EQ(ProgRegKey, ownKey);

    // A root from the registry gets "Daten/" added.
    RegWrite(HKEY_LOCAL_MACHINE, greetingKey, "RootPath", "/maschine/Gruss/");
    EXPECT_EQ(GetGreetingDesignerDataDir(), "/maschine/Gruss/Daten/");
    // The key path is restored, but the registry object stays at the root where the other program
    // was found.
    EXPECT_EQ(ProgRegistry.RootKey(), HKEY_LOCAL_MACHINE);

    // A key of the user wins, even with an empty data root.
    RegWrite(HKEY_CURRENT_USER, greetingKey + "\\Status", "x", 1);
    EXPECT_EQ(GetGreetingDesignerDataDir(), "");
    RegWrite(HKEY_CURRENT_USER, greetingKey, "RootPath", "C:\\Gruss");
    EXPECT_EQ(GetGreetingDesignerDataDir(), "C:/Gruss/Daten/");
    EXPECT_EQ(ProgRegistry.RootKey(), HKEY_CURRENT_USER);

    // Its own options file comes first, and its data root is used as it stands.
    ASSERT_TRUE(WriteFileBytes(GetLocalDataDir() + "ZGW.opt", "[Main]\r\nRootPath=/home/anna/Gruss/\r\n"));
    EXPECT_EQ(GetGreetingDesignerDataDir(), "/home/anna/Gruss/");
    // An empty root in the options file does not count; the search goes on in the registry.
    ASSERT_TRUE(WriteFileBytes(GetLocalDataDir() + "ZGW.opt", "[Main]\r\nRootPath=\r\n"));
    EXPECT_EQ(GetGreetingDesignerDataDir(), "C:/Gruss/Daten/");
    // This file lies in the local data folder and not in the test's temporary one, so it has to be
    // removed by hand.
    QFile::remove(GetLocalDataDir() + "ZGW.opt");
    EXPECT_EQ(ProgRegKey, ownKey);
}

TEST_F(OptionenTest, CoverDesignerDataFolder)
{
    EXPECT_EQ(GetCoverDesignerDataDir(), "");
    // The tests add the entries from the weakest to the strongest, so each new one has to replace
    // the result before it: version 2 of the machine, version 3 of the machine, version 3 of the
    // user.
    RegWrite(HKEY_CURRENT_USER, ProductRegKey(CoverDesigner2ProductCode), "RootPath", "/benutzer/Huelle2/");
    EXPECT_EQ(GetCoverDesignerDataDir(), ""); // version 2 only below the machine
    RegWrite(HKEY_LOCAL_MACHINE, ProductRegKey(CoverDesigner2ProductCode), "RootPath", "/huelle2/");
    EXPECT_EQ(GetCoverDesignerDataDir(), "/huelle2/Daten/");
    RegWrite(HKEY_LOCAL_MACHINE, ProductRegKey(CoverDesigner3ProductCode), "RootPath", "/huelle3");
    EXPECT_EQ(GetCoverDesignerDataDir(), "/huelle3/Daten/");
    RegWrite(HKEY_CURRENT_USER, ProductRegKey(CoverDesigner3ProductCode), "RootPath", "/meine/Huelle3/");
    EXPECT_EQ(GetCoverDesignerDataDir(), "/meine/Huelle3/Daten/");
    EXPECT_EQ(ProgRegKey, ownKey);
}

TEST_F(OptionenTest, PdfPrinterFolder)
{
    ASSERT_TRUE(WriteFileBytes(OptionsFile(), "[Status]\r\nPDF-Ordner=\\daten\\PDF\r\n"));
    ASSERT_TRUE(OpenOptions(OptionsFile()));
    // Slashes replace the backslashes, but no separator is added, unlike for the backup folder.
    EXPECT_EQ(Printing::PdfOutputFolder(), "/daten/PDF");
    Printing::SetPdfOutputFolder("/home/anna/Ausdrucke");
    SaveOptions();
    EXPECT_EQ(OptionsIni->ReadString("Status", "PDF-Ordner", ""), "/home/anna/Ausdrucke");
    // The default folder is not stored.
    Printing::SetPdfOutputFolder(QString());
    SaveOptions();
    // Saving also removes the entry stored before, so the old folder does not come back at the
    // next start.
    EXPECT_FALSE(OptionsIni->ValueExists("Status", "PDF-Ordner"));
    EXPECT_FALSE(Printing::PdfOutputFolder().isEmpty());
}

TEST_F(OptionenTest, DataFoldersAtStartAskForAMissingRootAndCreateTheFolders)
{
    // Without a file OpenOptions returns false but leaves an options object, and that is what the
    // test needs to read back the root.
    ASSERT_TRUE(OpenOptions(OptionsFile()) || OptionsIni);
    const QString chosen = dir.filePath("Daten-Wurzel");
    // The cases depend on their order: the second finds the folders that the first has created.
    const struct {
        const char* what;
        QString root;
        bool asked;
        QString result;
    } cases[] = {
        {"no root yet", QString(), true, chosen + "/"},
        {"the root exists with its folders", chosen + "/", false, chosen + "/"},
    };
    for (const auto& c : cases) {
        OptRootPath = c.root;
        OptAltDataPath = false;
        bool asked = false;
        // Plays the dialog: it chooses a folder without a slash at the end and accepts. The
        // expected results have the slash, so the check adds it.
        EXPECT_TRUE(CheckDataFolders([&](QString& root) {
            asked = true;
            root = chosen;
            return true;
        })) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(DataRootFolder, c.result) << c.what;
        EXPECT_EQ(OptRootPath, c.result) << c.what;
        // The root is also stored in the options, not merely set in the variables.
        EXPECT_EQ(OptionsIni->ReadString("Main", "RootPath", ""), c.result) << c.what;
        for (const char* sub : {"Daten", "Bilder", "Grafik", "Layouts"})
            EXPECT_TRUE(QFileInfo(c.result + sub).isDir()) << c.what << " " << sub;
        EXPECT_EQ(CassetteFolder, DataFolder) << "no cover designer known: " << c.what;
    }
    // A root the dialog leaves missing and that cannot be made is reported.
    ASSERT_TRUE(WriteFileBytes(dir.filePath("Datei"), "x"));
    OptRootPath = dir.filePath("Datei");
    // The dialog accepts without changing the root, so the check meets the same file again and
    // returns false.
    EXPECT_FALSE(CheckDataFolders([](QString&) { return true; }));
    // These folders are global and TearDown does not reset them, so the test does it itself.
    SetDataRootFolder(QString());
    CassetteFolder.clear();
}
