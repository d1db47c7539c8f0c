// Backup and restore: bookkeeping, reminder, generations, the checks before a restore and whole
// backups and restores through the dialog, answered through the modal hook.
#include "base/Datensicherung.h"
#include "base/DlgDatensicherung.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "base/FrmBackupCopy.h"
#include "base/MyDate.h"
#include "base/MyIniFile.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "base/Win7Animate.h"
#include "base/ZipCompress.h"
#include "controls/ControlsStart.h"
#include "platform/shell/Drives.h"

#include "BaseTestSupport.h"
#include "TestSupport.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers the program's windows: message dialogs by their title, file dialogs with a file.
class TAnswers {
public:
    // Installs the hook for as long as the object lives. The hook refers to this object, so
    // windows may only be shown while it exists, and a second object replaces the hook of the
    // first.
    TAnswers()
    {
        SetModalHook([this](QDialog& window) {
            // File dialogs are told by their type and recorded apart, so titles and texts hold the
            // message windows alone.
            if (auto* files = qobject_cast<QFileDialog*>(&window)) {
                fileDialogs << files->windowTitle();
                // As a user does it: types the file's full name into the name field.
                files->findChild<QLineEdit*>("fileNameEdit")->setText(nextFile);
                // The call goes through QDialog because accept is protected in QFileDialog; being
                // virtual, it still runs the override.
                static_cast<QDialog*>(files)->accept(); // QFileDialog's own accept
                return;
            }
            titles << window.windowTitle();
            texts << window.accessibleDescription();
            // A title without an entry is cancelled. A test has to name each window it wants to
            // confirm, and an unexpected one is closed and still recorded.
            const auto found = byTitle.find(window.windowTitle());
            window.done(found == byTitle.end() ? mrCancel : found->second);
        });
    }
    // Takes the hook away before the object it refers to is gone.
    ~TAnswers() { SetModalHook(nullptr); }

    // The result code with which a window of this title is closed. It may be changed between two
    // steps of a test.
    std::map<QString, int> byTitle;
    // The full name typed into each file dialog until it is changed.
    QString nextFile;
    QStringList titles;
    QStringList texts;
    QStringList fileDialogs;
};

// Points the program's global settings to a temporary folder and gives each test the same start:
// product 18 in version 3.6, no backups yet, three generations. The helpers make files and
// archives there and read single members back.
class Datensicherung : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        StartControls();
        StartExtDlgUnit();
        // Copied whole before the first change, so that TearDown also gets rid of the callback set
        // below, which refers to this fixture.
        saved = ProductInfo;
        ProductInfo.ProductNumber = 18;
        ProductInfo.VersionMajor = 3;
        ProductInfo.VersionMinor = 6;
        ProductInfo.BackupFileExt = "TWP";
        ProductInfo.BackupFileFilter = "TWP-Backup-Datei|*.TWP";
        ProductInfo.OptionsFileName = Path("maker/TWK.opt");
        OptionsIni = std::make_unique<TMyMemIniFile>(ProductInfo.OptionsFileName);
        ManualBackups = {};
        AutoBackupDir = Path("backups/");
        AutoBackupGenerations = 3;
        AutoBackupWhen = 1;
        AutoBackupInterval = 1;
        // 0 stands for never backed up.
        AutoBackupDate = 0;
        RestoreDataDir = Path("root/");
        // One folder level is kept when restoring: src/Layouts/a.twl in an archive comes back as
        // root/Layouts/a.twl.
        RestoreDataLevels = 1;
        OptRootPath = Path("root/");
        savedTemp = TempDir;
        // Temporary files stay inside the test's folder as well. The folder has to be created, the
        // setting alone does not do that.
        TempDir = Path("tmp/");
        QDir().mkpath(TempDir);
        // The list is read when a backup runs, so a test may fill extraFiles after SetUp. These
        // files follow the description in the archive.
        ProductInfo.BackupFileListProc = [this](QStringList& files) { files << extraFiles; };
    }
    void TearDown() override
    {
        // The options are global and would otherwise outlive the temporary folder, which goes with
        // the fixture.
        OptionsIni.reset();
        ProductInfo = saved;
        TempDir = savedTemp;
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // Writes a file below the temporary folder and returns its full name, so that the call can
    // stand where a name is needed. An existing file is replaced.
    QString Make(const QString& name, const QByteArray& bytes)
    {
        EXPECT_TRUE(WriteFileBytes(Path(name), bytes));
        return Path(name);
    }
    // An archive as a backup of a program with the given description lines.
    QString MakeBackup(const QString& name, const QByteArray& description, const QStringList& files)
    {
        const QString text = Make("src/Backup.txt", description);
        TYsflCompress zip;
        zip.SetCompressedFile(Path(name));
        // The description has to come first, because a restore looks for it in member 0.
        zip.SetFilesToProcess(QStringList{text} + files);
        zip.Compress(false);
        return Path(name);
    }
    // Returns the content of one member: 0 is the description in a backup, 1 the first file after
    // it.
    QByteArray Member(const QString& archive, int index)
    {
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        // Each extraction gets a new folder, so a file left by an earlier one cannot be mistaken
        // for the result.
        const QString out = Path(QString("members-%1").arg(++extractions));
        zip.ExtractDirectory = out;
        zip.Extract(index, 1);
        return ReadFileBytes(out + "/" + ExtractFileName(zip.Headers().Item(index).StoredPath));
    }

    QTemporaryDir dir;
    TProductInfo saved;
    QString savedTemp;
    // What the next backup contains besides its description.
    QStringList extraFiles;
    int extractions = 0;
};

// --- bookkeeping ------------------------------------------------------------------------------

TEST_F(Datensicherung, ManualListKeepsTheNewestFour)
{
    RememberManualBackup("/a.TWP", 1);
    RememberManualBackup("/b.TWP", 2);
    RememberManualBackup("/a.TWP", 3); // again: moves to the front, not twice
    RememberManualBackup("/c.TWP", 4);
    RememberManualBackup("/d.TWP", 5);
    RememberManualBackup("/e.TWP", 6);
    QStringList files;
    for (const TManualBackup& m : ManualBackups)
        files << m.File;
    // After the third call the list is a, b; with c, d and e in front it is e, d, c, a, b, and the
    // fifth place falls away.
    EXPECT_EQ(files, QStringList({"/e.TWP", "/d.TWP", "/c.TWP", "/a.TWP"}));
    // Remembering a file again renews its date as well, 3 instead of 1.
    EXPECT_EQ(ManualBackups[3].Date, 3);

    BackupCompression = 1;
    SaveBackupSettings();
    // The sections are numbered from 1, so Manuell2 is the second newest.
    EXPECT_EQ(OptionsIni->ReadString("Datensicherung\\Manuell2", "Datei", ""), "/d.TWP");
    EXPECT_EQ(OptionsIni->ReadInteger("Datensicherung", "Kompression", 0), 1);
    // Changes both values in memory, so that those checked below must come from the options.
    ManualBackups = {};
    BackupCompression = 2;
    LoadBackupSettings();
    EXPECT_EQ(ManualBackups[0].File, "/e.TWP");
    EXPECT_EQ(ManualBackups[3].File, "/a.TWP");
    EXPECT_EQ(ManualBackups[0].Date, 6);
    EXPECT_EQ(BackupCompression, 1);

    // Fewer entries than before: only the filled ones are written.
    ManualBackups = {};
    RememberManualBackup("/x.TWP", 7);
    SaveBackupSettings();
    EXPECT_TRUE(OptionsIni->SectionExists("Datensicherung\\Manuell1"));
    // The section of the former second entry has to be removed; if it stayed, the next load would
    // bring back "/d.TWP".
    EXPECT_FALSE(OptionsIni->SectionExists("Datensicherung\\Manuell2"));
    LoadBackupSettings();
    // An unused place reads as "-" and not as an empty name.
    EXPECT_EQ(ManualBackups[1].File, "-");
}

TEST_F(Datensicherung, DescriptionLinesAndChecks)
{
    EXPECT_EQ(BackupDescriptionLines(), QStringList({"Programm=18", "Major=3", "Minor=6"}));
    struct Case {
        QStringList lines;
        TBackupCheck check;
    };
    // The minor version counts only when the major is equal: 2.99 is older than 3.6, 3.7 is newer.
    // Without a readable program number nothing is checked, whatever the version says. The last
    // case shows that case and blanks around "=" do not matter.
    const Case cases[] = {
        {{"Programm=18", "Major=3", "Minor=6"}, TBackupCheck::Ok},
        {{"Programm=18", "Major=3", "Minor=5"}, TBackupCheck::Ok},
        {{"Programm=18", "Major=2", "Minor=99"}, TBackupCheck::Ok},
        {{"Programm=18", "Major=3", "Minor=7"}, TBackupCheck::NewerMinor},
        {{"Programm=18", "Major=4", "Minor=0"}, TBackupCheck::NewerMajor},
        {{"Programm=18"}, TBackupCheck::Ok},
        {{"Programm=18", "Minor=9"}, TBackupCheck::Ok}, // no major: no version check
        {{"Programm=11", "Major=3", "Minor=6"}, TBackupCheck::OtherProgram},
        {{"Programm=abc", "Major=9"}, TBackupCheck::NoCheck},
        {{"Major=9"}, TBackupCheck::NoCheck},
        {{}, TBackupCheck::NoCheck},
        {{"programm = 18", "MAJOR=4"}, TBackupCheck::NewerMajor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(CheckBackupDescription(c.lines).Check), int(c.check)) << c.lines.join(",").toStdString();
    // The minor version has two digits, so 7 becomes "3.07".
    EXPECT_EQ(BackupVersionText(4, 0), "4.00");
    EXPECT_EQ(BackupVersionText(3, 7), "3.07");
}

TEST_F(Datensicherung, ReminderCases)
{
    // Noon on a fixed day, handed to the function, so the texts do not depend on the clock.
    const double now = DateToDateTimeValue(2024, 5, 20, 12 * 3600000);
    const QString tail = "\r\rEs wird empfohlen, die Datensicherung\rjetzt durchzuführen.";
    const QString never = "Bisher ist noch keine automatische\rDatensicherung durchgeführt worden.";
    struct Case {
        int when;
        int interval;
        double age; // days before now; -1: never backed up
        int moment;
        QString expected;
    };
    // The age is rounded to whole days and must then exceed the interval: 10 is more than 7 and
    // reminds, 7.4 becomes 7 and does not. 0.6 days are 14 hours 24 minutes, which leads from noon
    // back to 21:36 on the day before.
    const Case cases[] = {
        {1, 1, -1, 1, never + tail},
        {1, 1, -1, 2, ""}, // another moment
        {0, 1, -1, 1, ""}, // switched off
        {2, 1, -1, 2, never + tail},
        {1, 7, 7.4, 1, ""}, // 7 days are not more than 7
        {1, 7, 10, 1,
         "Seit der letzten automatischen Datensicherung\ram 10.05.2024 um 12:00 Uhr sind 10 Tage vergangen." + tail},
        {1, 0, 0.4, 1, ""}, // rounds to 0 days
        {1, 0, 0.5, 1, ""}, // half a day rounds to the even 0
        {1, 0, 0.6, 1,
         "Seit der letzten automatischen Datensicherung\ram 19.05.2024 um 21:36 Uhr sind 1 Tage vergangen." + tail},
        {1, 30, 366, 1, never + tail}, // more than a year: as if never
    };
    for (const Case& c : cases) {
        // 0 switches the reminder off. Any other value must equal the moment at which the program
        // asks.
        AutoBackupWhen = std::uint8_t(c.when);
        AutoBackupInterval = c.interval;
        AutoBackupDate = c.age < 0 ? 0 : now - c.age;
        EXPECT_EQ(AutoBackupReminderText(c.moment, now), c.expected) << c.when << " " << c.interval << " " << c.age;
    }
}

TEST_F(Datensicherung, FolderFilesAndBackupEntries)
{
    Make("d/a.twl", "a");
    Make("d/.hidden.twl", "h");
    Make("d/b.TWL", "b");
    Make("d/c.txt", "c");
    Make("d/sub/d.twl", "d");
    QStringList files;
    AddFilesOfFolder(files, Path("d"), "*.twl");
    // Hidden files are included, the pattern ignores case, and subfolders are not searched.
    EXPECT_EQ(files, QStringList({Path("d/.hidden.twl"), Path("d/a.twl"), Path("d/b.TWL")}));

    // Empty folder and empty list: no entries.
    EXPECT_TRUE(CollectBackupEntries().empty());

    const QString inFolder = Make("backups/Backup_1.TWP", "x");
    const QString manual = Make("elsewhere/mine.TWP", "y");
    const QString manualInFolder = Make("backups/manual.TWP", "z");
    QFile f(inFolder);
    // Append opens the file without emptying it; setFileTime works on an open file only.
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime));
    f.close();
    RememberManualBackup(manualInFolder, DateToDateTimeValue(2023, 1, 1));   // listed once, from the folder
    RememberManualBackup(Path("gone.TWP"), DateToDateTimeValue(2023, 1, 1)); // missing: left out
    RememberManualBackup(manual, DateToDateTimeValue(2099, 6, 7, 8 * 3600000));
    const std::vector<TBackupEntry> entries = CollectBackupEntries();
    // Five candidates leave three: one file is found twice and one no longer exists.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Path, manual);
    // The key is year, month, day, hour and minute without separators. Its fixed width lets it
    // sort as text, and the newest comes first.
    EXPECT_EQ(entries[0].SortKey, "209906070800");
    // The entry from the folder wins with the file's own time, which is now. With the remembered
    // date of 2023 it would stand behind the backup of 2024.
    EXPECT_EQ(entries[1].Path, manualInFolder);
    EXPECT_EQ(entries[2].Path, inFolder);
    EXPECT_EQ(entries[2].SortKey, "202401020304");

    // The time as the system shows it, without a time zone.
    const double when = DateToDateTimeValue(2099, 6, 7, 8 * 3600000);
    {
        // The guard has its own block, so the German locale ends before the American one begins.
        TLocaleGuard german(TLocaleGuard::German());
        EXPECT_EQ(BackupDateTimeText(when), "07.06.2099 08:00:00");
        EXPECT_EQ(MakeBackupEntry("/x.TWP", when).DateText, "07.06.2099 08:00:00");
    }
    TLocaleGuard us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(BackupDateTimeText(when), QString("6/7/2099 8:00:00 AM"));
}

TEST(Drives, RemovableByKernelAttributeOrMountFolder)
{
    // Static, so that the reader below can use it without a capture.
    static std::map<QString, QString> files;
    files = {{"/sys/class/block/sdb1/../removable", "1"},
             {"/sys/class/block/sdc/removable", "1"},
             {"/sys/class/block/vda1/removable", "0"},
             {"/sys/class/block/vda1/../removable", "0"}};
    // A path that is not listed gives an empty text, as if the attribute did not exist.
    auto reader = [](const QString& path) { return files.count(path) ? files[path] : QString(); };
    // The partition sdb1 has no attribute of its own here; that of the disk one level above
    // decides.
    EXPECT_TRUE(IsRemovableDevice("/dev/sdb1", "/mnt/stick", reader));
    EXPECT_TRUE(IsRemovableDevice("/dev/sdc", "/mnt/card", reader));
    EXPECT_FALSE(IsRemovableDevice("/dev/vda1", "/", reader));
    // The mount folder counts even against the kernel's 0, and for sdd1, which has no attribute at
    // all, it is the only sign.
    EXPECT_TRUE(IsRemovableDevice("/dev/vda1", "/media/user/STICK", reader));
    EXPECT_TRUE(IsRemovableDevice("/dev/sdd1", "/run/media/user/KARTE", reader));
    EXPECT_FALSE(IsRemovableDevice("tmpfs", "/tmp", reader));
    // Neither an attribute nor a media folder: such a device is taken as fixed.
    EXPECT_FALSE(IsRemovableDevice("/dev/mapper/x", "/home", reader));
    EXPECT_FALSE(IsRemovableDrive(QDir::tempPath())); // the test machine's disk
}

// --- generations ------------------------------------------------------------------------------

TEST_F(Datensicherung, FourBackupsWithThreeGenerationsKeepTheNewestThree)
{
    TAnswers answers;
    answers.byTitle["Information"] = mrOk;
    extraFiles = {Path("root/Daten/stand.txt")};
    TDlgDatensicherung dialog;
    for (int n = 1; n <= 4; ++n) {
        // Each round has its own content, which later tells the age of an archive.
        Make("root/Daten/stand.txt", "Stand " + QByteArray::number(n));
        const double before = NowDateTimeValue();
        ASSERT_TRUE(dialog.RunAutoBackup()) << n;
        // A successful run sets the date from which the reminder counts.
        EXPECT_GE(AutoBackupDate, before);
    }
    // Number 1 is the newest. Each run moves the older archives up by one, so after four runs
    // "Stand 4", 3 and 2 are left and "Stand 1" is gone. No other file may remain in the folder.
    EXPECT_EQ(QDir(Path("backups")).entryList(QDir::Files),
              QStringList({"Backup_1.TWP", "Backup_2.TWP", "Backup_3.TWP"}));
    EXPECT_EQ(Member(Path("backups/Backup_1.TWP"), 1), "Stand 4");
    EXPECT_EQ(Member(Path("backups/Backup_2.TWP"), 1), "Stand 3");
    EXPECT_EQ(Member(Path("backups/Backup_3.TWP"), 1), "Stand 2");
    // One message for each run and no further question.
    EXPECT_EQ(answers.titles, QStringList(4, "Information"));
    EXPECT_TRUE(answers.texts.first().startsWith("Die Automatische Sicherung der Datenbank"));
    // The description comes first.
    EXPECT_EQ(Member(Path("backups/Backup_1.TWP"), 0), "Programm=18\r\nMajor=3\r\nMinor=6\r\n");
    // The progress window showed the archive as the target.
    EXPECT_EQ(dialog.ProgressWindow()->windowTitle(), "Sichern der Daten ...");
    EXPECT_EQ(dialog.ProgressWindow()->TargetText()->text(), Path("backups/Backup_1.TWP"));
    EXPECT_FALSE(dialog.ProgressWindow()->isVisible());
    // The new backups are listed.
    EXPECT_EQ(dialog.BackupEntries().size(), 3u);
}

TEST_F(Datensicherung, FailedBackupKeepsTheOldArchive)
{
    TAnswers answers;
    answers.byTitle["Information"] = mrOk;
    const QString target = Make("manual/old.TWP", "the old backup");
    // Listed but never created, so the backup fails while it packs.
    extraFiles = {Path("root/Daten/fehlt.txt")};
    TDlgDatensicherung dialog;
    // The exception reaches the caller of DoBackup.
    EXPECT_THROW(dialog.DoBackup(target, target, 2), EYCCouldNotOpenFile);
    EXPECT_EQ(ReadFileBytes(target), "the old backup");
    // The unfinished archive must not stay beside the old one either.
    EXPECT_FALSE(QFileInfo::exists(Path("manual/old.~zf")));
    // No success is reported for a failed backup.
    EXPECT_TRUE(answers.titles.isEmpty());
}

// --- manual backup through the page -----------------------------------------------------------

TEST_F(Datensicherung, ManualBackupAsksBeforeReplacing)
{
    const QString target = Make("manual/mine.TWP", "old");
    extraFiles = {Make("root/Layouts/a.twl", "layout")};
    TAnswers answers;
    answers.nextFile = target;
    // First the user declines to replace the file, later he agrees.
    answers.byTitle["Warnung!"] = mrNo;
    answers.byTitle["Information"] = mrOk;
    TDlgDatensicherung dialog;
    dialog.ChooseTarget();
    EXPECT_EQ(answers.fileDialogs, QStringList({"Zieldatei der Datensicherung festlegen"}));
    EXPECT_EQ(dialog.BackupTarget(), target);
    // A chosen target is pending until its backup has been made. The test below depends on the
    // same state when the page is left.
    EXPECT_TRUE(dialog.BackupPending());
    dialog.StartBackup();
    EXPECT_EQ(answers.titles, QStringList({"Warnung!"}));
    EXPECT_TRUE(answers.texts.first().contains("\"" + target + "\""));
    EXPECT_EQ(ReadFileBytes(target), "old"); // nothing written
    // After "no" the choice still stands, so the user can start again without the file dialog.
    EXPECT_TRUE(dialog.BackupPending());

    answers.byTitle["Warnung!"] = mrYes;
    dialog.SetCompressionLevel(0);
    dialog.StartBackup();
    // The list goes on from the first attempt: one warning from there, then the warning and the
    // success of the second.
    EXPECT_EQ(answers.titles, QStringList({"Warnung!", "Warnung!", "Information"}));
    EXPECT_EQ(Member(target, 1), "layout");
    EXPECT_FALSE(dialog.BackupPending());
    // A finished manual backup enters the list of the newest four, the target is no longer
    // pending, and the dialog closes with mrOk.
    EXPECT_EQ(ManualBackups[0].File, target);
    EXPECT_EQ(dialog.result(), mrOk);
}

TEST_F(Datensicherung, LeavingWithAChosenTargetAsks)
{
    extraFiles = {Make("root/Layouts/a.twl", "layout")};
    TAnswers answers;
    answers.nextFile = Path("manual/neu.TWP");
    // The folder exists, so that the missing archive at the end is due to the answer alone.
    QDir().mkpath(Path("manual"));
    answers.byTitle["Bestätigung"] = mrNo;
    TDlgDatensicherung dialog;
    dialog.ChooseTarget();
    // Changing the page is what brings up the question. "No" leaves without a backup.
    dialog.Pages()->setCurrentIndex(TDlgDatensicherung::pgRestore);
    EXPECT_EQ(answers.titles, QStringList({"Bestätigung"}));
    EXPECT_TRUE(answers.texts.first().startsWith("Sie haben eine Zieldatei für die Datensicherung ausgewählt"));
    EXPECT_FALSE(QFileInfo::exists(Path("manual/neu.TWP")));
}

TEST_F(Datensicherung, EmptyListDisablesRestore)
{
    TDlgDatensicherung dialog;
    dialog.FillBackupList();
    EXPECT_TRUE(dialog.BackupEntries().empty());
    const auto buttons = dialog.findChildren<QPushButton*>();
    // The button is found by its caption. The "&" marks the shortcut letter and is part of the
    // text.
    const auto restore = std::find_if(buttons.begin(), buttons.end(),
                                      [](QPushButton* b) { return b->text() == "&Einlesen der gesicherten Daten"; });
    ASSERT_NE(restore, buttons.end());
    EXPECT_FALSE((*restore)->isEnabled());
    // The file is no real archive; for the list its name and place are enough.
    Make("backups/Backup_1.TWP", "x");
    dialog.FillBackupList();
    EXPECT_TRUE((*restore)->isEnabled());
}

// --- restore ----------------------------------------------------------------------------------

TEST_F(Datensicherung, RestoreRefusesAForeignProductAndANewerMajor)
{
    const QString layout = Make("src/Layouts/a.twl", "aus der Sicherung");
    const QString options = Make("src/TWK.opt", "[Status]\r\nLineal=0\r\n");
    struct Case {
        QByteArray description;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"Programm=11\r\nMajor=3\r\nMinor=6\r\n", "Problem beim Wiederherstellen!",
         "Die ausgewählte Sicherungs-Datei wurde von einem anderen"},
        {"Programm=18\r\nMajor=4\r\nMinor=0\r\n", "Problem beim Wiederherstellen!",
         "Die ausgewählte Sicherungs-Datei wurde von einer\nhöheren Programm-Version (4.00) erstellt."},
    };
    for (const Case& c : cases) {
        // Written anew for each case. Options and data are both inside, so the checks below show
        // that neither part was restored.
        const QString archive = MakeBackup("refused.TWP", c.description, {options, layout});
        TAnswers answers;
        // No answer is set for the message, which is therefore cancelled.
        TDlgDatensicherung dialog;
        dialog.DoRestore(archive);
        EXPECT_TRUE(dialog.ErrorFlag());
        // One message only: the refusal ends the restore without a further question.
        EXPECT_EQ(answers.titles, QStringList({c.title}));
        EXPECT_TRUE(answers.texts.first().startsWith(QString::fromUtf8(c.text))) << answers.texts.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("root/Layouts/a.twl")));
        EXPECT_FALSE(QFileInfo::exists(Path("maker/TWK.opt")));
    }
}

TEST_F(Datensicherung, RestoreOfANewerMinorAsksFirst)
{
    const QString layout = Make("src/Layouts/a.twl", "aus der Sicherung");
    const QString options = Make("src/TWK.opt", "[Status]\r\nLineal=0\r\n");
    const QString archive = MakeBackup("minor.TWP", "Programm=18\r\nMajor=3\r\nMinor=7\r\n", {options, layout});
    {
        // The block ends the first dialog and its answers before the second ones take over the
        // hook.
        TAnswers answers;
        answers.byTitle["Problem beim Wiederherstellen!"] = mrNo;
        TDlgDatensicherung dialog;
        dialog.DoRestore(archive);
        // Declining counts as an error just as a refusal does, and nothing is written.
        EXPECT_TRUE(dialog.ErrorFlag());
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_TRUE(answers.texts[0].contains("(3.07)"));
        EXPECT_TRUE(answers.texts[0].contains("Die ausgewählte Sicherungs-Datei trotzdem verwenden?"));
        EXPECT_FALSE(QFileInfo::exists(Path("root/Layouts/a.twl")));
    }
    TAnswers answers;
    answers.byTitle["Problem beim Wiederherstellen!"] = mrYes;
    TDlgDatensicherung dialog;
    dialog.SetRestoreParts(1); // only the data
    dialog.DoRestore(archive);
    EXPECT_FALSE(dialog.ErrorFlag());
    EXPECT_EQ(ReadFileBytes(Path("root/Layouts/a.twl")), "aus der Sicherung");
    // The archive does contain the options, but only the data was asked for.
    EXPECT_FALSE(QFileInfo::exists(Path("maker/TWK.opt")));
}

TEST_F(Datensicherung, ArchiveWithoutDescriptionIsRestoredWithoutChecks)
{
    const QString options = Make("src/TWK.opt", "[Status]\r\nLineal=0\r\n");
    const QString layout = Make("src/Layouts/b.twl", "ohne Beschreibung");
    TYsflCompress zip;
    zip.SetCompressedFile(Path("plain.TWP"));
    // Options first and no description, so member 0 is an ordinary file. It must be restored like
    // the others and not be skipped as a description.
    zip.SetFilesToProcess({options, layout});
    zip.Compress(false);
    TAnswers answers;
    TDlgDatensicherung dialog;
    dialog.DoRestore(Path("plain.TWP"));
    EXPECT_FALSE(dialog.ErrorFlag());
    // DoRestore by itself neither asks nor reports success; StartRestore does that, as the next
    // test shows.
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_EQ(ReadFileBytes(Path("root/Layouts/b.twl")), "ohne Beschreibung");
    EXPECT_FALSE(OptLineal); // member 0 was the options file
}

TEST_F(Datensicherung, BackupAndRestoreKeepTheBookkeeping)
{
    // The state at backup time.
    OptLineal = true;
    // The file says false while the variable says true, so a false after the restore can only come
    // from the file.
    OptionsIni->WriteBool("Status", "Lineal", false);
    // The backup packs the file on the disk, so the value has to be written out first.
    ASSERT_TRUE(OptionsIni->UpdateFile());
    const QString layout = Make("root/Layouts/plan.twl", "Plan 1");
    const QString picture = Make("root/Bilder/foto.png", "PNG 1");
    extraFiles = {ProductInfo.OptionsFileName, layout, picture};
    TAnswers answers;
    answers.byTitle["Information"] = mrOk;
    answers.byTitle["Wiederherstellen"] = mrYes;
    TDlgDatensicherung dialog;
    ASSERT_TRUE(dialog.DoBackup(Path("manual/voll.TWP"), Path("manual/voll.TWP"), 3));

    // Later: the files change, and the backup bookkeeping moves on.
    Make("root/Layouts/plan.twl", "Plan 2");
    // One file is changed and one is deleted: the restore has to replace the first and create the
    // second again.
    QFile::remove(picture);
    OptionsIni->WriteBool("Status", "Lineal", true);
    // From here on the bookkeeping differs from what the archive holds. If the restore took over
    // the old options as they are, the program would forget this very backup.
    RememberManualBackup(Path("manual/voll.TWP"), 12345);
    AutoBackupDate = 23456;
    // Set in the variables only. That OptionsIni has the new folder at the end shows that the
    // restore writes the current bookkeeping into the options it brought back.
    AutoBackupDir = Path("neue-sicherungen/");

    answers.byTitle.clear();
    answers.byTitle["Wiederherstellen"] = mrYes;
    answers.byTitle["Information"] = mrOk;
    dialog.FillBackupList();
    // The archive is known from the manual list alone, as the new backup folder holds nothing.
    ASSERT_EQ(dialog.BackupEntries().size(), 1u);
    dialog.StartRestore();
    EXPECT_FALSE(dialog.ErrorFlag());
    // The first two titles of the test: the direct call of DoBackup above showed no window.
    EXPECT_EQ(answers.titles, QStringList({"Wiederherstellen", "Information"}));
    EXPECT_TRUE(answers.texts[0].contains("Daten, Einstellungen"));
    EXPECT_TRUE(answers.texts[1].startsWith("Die Wiederherstellung der Datenbank"));
    EXPECT_EQ(ReadFileBytes(Path("root/Layouts/plan.twl")), "Plan 1");
    EXPECT_EQ(ReadFileBytes(Path("root/Bilder/foto.png")), "PNG 1");
    EXPECT_FALSE(OptLineal); // the options came back
    // The default is true, so a missing entry would fail here as well.
    EXPECT_FALSE(OptionsIni->ReadBool("Status", "Lineal", true));
    // The bookkeeping stayed.
    EXPECT_EQ(ManualBackups[0].File, Path("manual/voll.TWP"));
    EXPECT_EQ(AutoBackupDate, 23456);
    EXPECT_EQ(AutoBackupDir, Path("neue-sicherungen/"));
    EXPECT_EQ(OptionsIni->ReadString("Datensicherung\\Automatisch", "Pfad", ""), Path("neue-sicherungen/"));
    EXPECT_EQ(OptionsIni->ReadString("Datensicherung\\Manuell1", "Datei", ""), Path("manual/voll.TWP"));
    EXPECT_EQ(dialog.result(), mrOk);
}

} // namespace

namespace {

// The pages and the progress window, written for a person to look at.
TEST_F(Datensicherung, PicturesOfTheWindows)
{
    Make("backups/Backup_1.TWP", "x");
    TDlgDatensicherung dialog;
    dialog.resize(520, 560);
    dialog.FillBackupList();
    // Each page is drawn by the dialog itself and saved under its page number.
    for (int page : {TDlgDatensicherung::pgAuto, TDlgDatensicherung::pgBackup, TDlgDatensicherung::pgRestore}) {
        dialog.Pages()->setCurrentIndex(page);
        const QImage shot = dialog.grab().toImage();
        // Holds for a scale factor of 1, where a grabbed image has as many pixels as the widget
        // has units.
        EXPECT_EQ(shot.size(), dialog.size());
        shot.save(TestSupport::OutputPath(QString("backup/page%1.png").arg(page)));
    }
    // Sets the window to a state halfway through by hand; no backup is running.
    dialog.ProgressWindow()->ShowBackup(Path("backups/Backup_0.TWP"));
    dialog.ProgressWindow()->SetMember(Path("root/Layouts/plan.twl"));
    dialog.ProgressWindow()->SetPercent(40);
    // The animation belongs to the visible window: it runs once the window is shown and has to
    // stop when it is hidden.
    EXPECT_TRUE(dialog.ProgressWindow()->Animation()->Active());
    dialog.ProgressWindow()->grab().toImage().save(TestSupport::OutputPath("backup/progress.png"));
    dialog.ProgressWindow()->hide();
    EXPECT_FALSE(dialog.ProgressWindow()->Animation()->Active());
}

} // namespace
