// The update check against a server on 127.0.0.1: versions, due rules, release notes, the
// download and the dialogs.
#include "base/ProgUpdate.h"
#include "base/ProgUpdateDlg.h"

#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/MyDate.h"
#include "base/MyIniFile.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "base/ServerSettings.h"
#include "controls/ControlsStart.h"
#include "platform/http/HttpGet.h"

#include "BaseTestSupport.h"
#include "OnlineTestSupport.h"
#include "TestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The file field holds the raw bytes as the server would send them. The numbers and newerThan306
// count only in rows where valid is true, because the test returns before it splits an invalid
// text.
struct VersionCase {
    QByteArray file;
    bool valid;
    int major;
    int minor;
    bool newerThan306;
};

class VersionTexts : public ::testing::TestWithParam<VersionCase> {};

// Follows the same path as a real check: bytes to text, text to a yes or no, and only then to
// numbers. SplitVersionText is called for accepted texts only.
TEST_P(VersionTexts, ReadAndCompared)
{
    const VersionCase& c = GetParam();
    const QString text = VersionTextOf(c.file);
    EXPECT_EQ(IsValidVersionText(text), c.valid) << text.toStdString();
    if (!c.valid)
        return;
    // Starting from -1, which no row expects, shows that SplitVersionText writes both numbers.
    int major = -1;
    int minor = -1;
    SplitVersionText(text, major, minor);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    EXPECT_EQ(IsNewerVersion(major, minor, 3, 6), c.newerThan306);
}

// The accepted rows have one digit, a point and one or two digits, followed by CR LF, LF or
// nothing. The minor part is read as a number, so "3.07" and "3.7" both give 7. The major number
// decides first: 4.00 is newer than 3.06 although 0 is less than 6, and 2.99 is older although 99
// is more. A second digit before the point or a third one after it makes the text invalid.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionTexts,
    ::testing::Values(VersionCase{"3.07\r\n", true, 3, 7, true}, VersionCase{"3.06\r\n", true, 3, 6, false},
                      VersionCase{"4.00\r\n", true, 4, 0, true}, VersionCase{"3.7\r\n", true, 3, 7, true},
                      VersionCase{"2.99\r\n", true, 2, 99, false}, VersionCase{"3.07", true, 3, 7, true},
                      VersionCase{"3.07\n", true, 3, 7, true}, VersionCase{"3.\r\n", false, 0, 0, false},
                      VersionCase{"3.07/../../x\r\n", false, 0, 0, false}, VersionCase{"10.1\r\n", false, 0, 0, false},
                      VersionCase{"3.070\r\n", false, 0, 0, false}, VersionCase{"a.bc\r\n", false, 0, 0, false},
                      VersionCase{"", false, 0, 0, false}, VersionCase{"3,07\r\n", false, 0, 0, false},
                      VersionCase{"3.0 7\r\n", false, 0, 0, false}));

// Gives each test a product with known names at version 3.06, and points both the update address
// and the download folder at places that belong to the test.
class ProgUpdate : public TOnlineTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because the lines below already use its server and folder.
        TOnlineTest::SetUp();
        // ProductInfo is a global that these tests overwrite, so a full copy is kept for TearDown
        // to put back.
        saved = ProductInfo;
        ProductInfo.ShortName = "TWP";
        ProductInfo.Ident = "ZanTafelwerkPro";
        ProductInfo.VersionMajor = 3;
        ProductInfo.VersionMinor = 6;
        ProductInfo.TitleVersion = "Zandt`s Tafelwerk Pro 3.06";
        // The setting has no slash at its end. UpdateFolderAddress adds it, together with the
        // short name.
        SetServerSetting("Update", server.Base() + "updates");
        LoadUpdateSettings();
        // Set after LoadUpdateSettings, so that the test's own folder stands whatever the load put
        // there.
        UpdateDownloadPath = dir.filePath("Downloads/");
    }
    void TearDown() override
    {
        TOnlineTest::TearDown();
        ProductInfo = saved;
    }

    TProductInfo saved;
};

TEST_F(ProgUpdate, Names)
{
    EXPECT_EQ(UpdateFolderAddress(), server.Base() + "updates/TWP/");
    EXPECT_EQ(VersionFileName(), "TWP.txt");
    // The minor number is padded to two digits in file names, so 3.7 asks for "3.07" while 4.12
    // stays as it is.
    EXPECT_EQ(ReleaseNotesFileName(3, 7), "TWP-Updates_3.07.txt");
    EXPECT_EQ(ReleaseNotesFileName(4, 12), "TWP-Updates_4.12.txt");
    EXPECT_EQ(SetupFileName("3.07"), "ZanTafelwerkPro_3.07_Setup.exe");
    SetServerSetting("Update", "");
    EXPECT_EQ(UpdateFolderAddress(), "");
    // Another scheme than HTTP gives the same empty address as a missing setting, so callers have
    // a single case to handle.
    SetServerSetting("Update", "ftp://example.org/");
    EXPECT_EQ(UpdateFolderAddress(), "");
}

TEST_F(ProgUpdate, CheckAgainstTheServer)
{
    server.Routes["/updates/TWP/TWP.txt"] = {200, "OK", "3.07\r\n"};
    QString version;
    // The value 0 means that no search has been made yet. The check below must be what changes it.
    ASSERT_EQ(UpdateLastSearch, 0);
    EXPECT_TRUE(CheckForUpdate(3, 6, version));
    EXPECT_EQ(version, "3.07");
    // The search is stored as a whole day without the time, both in the global and in the options
    // file.
    EXPECT_EQ(UpdateLastSearch, std::trunc(NowDateTimeValue()));
    EXPECT_EQ(OptionsIni->ReadDateTime("Update", "LastSearch", 0), UpdateLastSearch);
    EXPECT_FALSE(CheckForUpdate(3, 7, version)); // the same version: nothing newer
    EXPECT_FALSE(CheckForUpdate(4, 0, version));

    struct Case {
        const char* name;
        TTestHttpServer::TResponse response;
    };
    // The four rows fail at different points: two by their status, where the 500 even carries a
    // readable version, and two with status 200 whose text is not a valid version.
    const Case failures[] = {{"missing", {404, "Not Found", ""}},
                             {"server error", {500, "Internal Server Error", "3.07\r\n"}},
                             {"hostile", {200, "OK", "3.07/../../evil\r\n"}},
                             {"no version", {200, "OK", "<html>Wartung</html>"}}};
    for (const Case& c : failures) {
        // 5 is a marker. A failed check must leave the day of the last search alone, or a server
        // that is down for a moment would postpone the next attempt.
        UpdateLastSearch = 5;
        server.Routes["/updates/TWP/TWP.txt"] = c.response;
        EXPECT_FALSE(CheckForUpdate(3, 6, version)) << c.name;
        EXPECT_EQ(UpdateLastSearch, 5) << c.name;
    }
    SetServerSetting("Update", "");
    // The server keeps a list of its requests, so an unchanged length shows that the check gave up
    // before using the network.
    const qsizetype requests = server.Requests.size();
    EXPECT_FALSE(CheckForUpdate(3, 6, version));
    EXPECT_EQ(server.Requests.size(), requests); // without a server nobody is asked
}

TEST_F(ProgUpdate, DueRules)
{
    // The third argument is in milliseconds, so this is 9 o'clock. The time of day matters for
    // interval 2, which compares days and not spans of 24 hours.
    const double today = DateToDateTimeValue(2024, 3, 20, 9 * 3600000); // a Wednesday, ISO week 12
    struct Case {
        int interval;
        double lastSearch;
        bool due;
    };
    // Intervals 0 and 1 are due even when the last search was just now. Interval 2 is due once the
    // stored day lies before today, and interval 3 once the week has changed: the 17th is in week
    // 11, the 18th already in week 12. Interval 4 and the unknown value 9 are not due even if no
    // search was ever made.
    const Case cases[] = {
        {0, today, true},
        {1, today, true},
        {2, std::trunc(today), false},
        {2, std::trunc(today) - 1, true},
        {2, 0, true},
        {3, DateToDateTimeValue(2024, 3, 18), false}, // Monday of the same week
        {3, DateToDateTimeValue(2024, 3, 17), true},  // Sunday of the week before
        {3, DateToDateTimeValue(2023, 3, 22), false}, // week 12 of the year before
        {4, 0, false},
        {9, 0, false},
    };
    for (const Case& c : cases) {
        UpdateInterval = c.interval;
        UpdateLastSearch = c.lastSearch;
        EXPECT_EQ(IsUpdateCheckDue(today), c.due) << c.interval << " " << c.lastSearch;
    }
}

TEST_F(ProgUpdate, ReleaseNotesNewestFirstUntilOneIsMissing)
{
    QList<QPair<int, int>> asked;
    auto fetch = [&asked](int major, int minor, qint64) {
        asked.append({major, minor});
        if (major == 4 && minor == 1)
            throw Http::EHttpError(404, "HTTP/1.1 404 Not Found");
        return QStringLiteral("[%1.%2]").arg(major).arg(minor);
    };
    // The walk goes down from the new version and stops above the installed one: 3.9, 3.8 and 3.7
    // are fetched, 3.6 is not.
    const QString same = BuildReleaseNotes(3, 9, 3, 6, fetch);
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{3, 9}, {3, 8}, {3, 7}}));
    EXPECT_EQ(same,
              "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\"></HEAD>"
              "<BODY><SPAN LANG=DE>[3.9][3.8][3.7]</SPAN></BODY></HTML>");
    asked.clear();
    // After 5.0 the walk goes on in the major version below, at 4.2. The 404 for 4.1 ends the list
    // without an error reaching the caller, so what was collected up to 4.2 is still shown and 4.0
    // is not asked for.
    const QString newer = BuildReleaseNotes(5, 2, 3, 6, fetch);
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{5, 2}, {5, 1}, {5, 0}, {4, 2}, {4, 1}}));
    EXPECT_TRUE(newer.contains("[5.2][5.1][5.0][4.2]</SPAN>"));

    // From the server: a missing note stops the list.
    server.Routes["/updates/TWP/TWP-Updates_3.08.txt"] = {200, "OK",
                                                          "<P>Neu in 3.08: Gr\xf6\xdf"
                                                          "en</P>"};
    // The bytes f6 and df are read as Latin-1, which gives ö and ß. The literal above is split
    // after \xdf because a hex escape takes in all hex digits that follow, and the e of "en" is
    // one.
    EXPECT_EQ(FetchReleaseNotes(3, 8), "<P>Neu in 3.08: Größen</P>");
    // A single fetch passes the error on. Ending the list quietly is the work of
    // BuildReleaseNotes.
    EXPECT_THROW(FetchReleaseNotes(3, 7), Http::EHttpError);
}

// The notes of many versions together stay within MaxReleaseNotes: each is asked for at most what
// is left, and the list ends where the next would not fit.
TEST_F(ProgUpdate, ReleaseNotesAreCappedInTotal)
{
    QList<qint64> allowed;
    // Returns a note as long as it is allowed to be, up to MaxReleaseNote, to use up the total as
    // fast as possible.
    auto fetch = [&allowed](int, int, qint64 maxBytes) {
        allowed.append(maxBytes);
        return QString(int(std::min<qint64>(maxBytes, MaxReleaseNote)), u'x');
    };
    const QString notes = BuildReleaseNotes(9, 9, 3, 0, fetch);
    // From 3.0 down to 3.0 there is no version to describe, so this is the length of the HTML
    // frame alone. Taking it off leaves the length of the notes.
    const qint64 frame = BuildReleaseNotes(3, 0, 3, 0, fetch).size();
    EXPECT_EQ(notes.size() - frame, MaxReleaseNotes);
    ASSERT_EQ(allowed.size(), 2) << "two full notes, then nothing was left";
    EXPECT_EQ(allowed[0], MaxReleaseNote);
    EXPECT_EQ(allowed[1], MaxReleaseNote);
    // The server's note is cut to what it was asked for.
    server.Routes["/updates/TWP/TWP-Updates_3.08.txt"] = {200, "OK", QByteArray(100, 'y')};
    // A body of 100 bytes against a limit of 50 ends in an error and not in a shortened note. A
    // body of exactly the limit is accepted.
    EXPECT_THROW(FetchReleaseNotes(3, 8, 50), Http::EHttpError);
    EXPECT_EQ(FetchReleaseNotes(3, 8, 100).size(), 100);
}

TEST_F(ProgUpdate, DownloadSavesTheSetupWithoutRunningIt)
{
    // The setup is 70002 bytes long and is compared byte by byte after saving.
    const QByteArray setup = QByteArray("MZ") + QByteArray(70000, 'x');
    server.Routes["/updates/TWP/ZanTafelwerkPro_3.07_Setup.exe"] = {200, "OK", setup};
    QString fileName;
    QList<qint64> steps;
    // The callback's first number is the count of bytes received so far, so the last report must
    // equal the size of the setup.
    ASSERT_TRUE(DownloadSetup("3.07", fileName, [&](qint64 r, qint64) { steps << r; }));
    EXPECT_EQ(fileName, "ZanTafelwerkPro_3.07_Setup.exe");
    const QString saved = dir.filePath("Downloads/ZanTafelwerkPro_3.07_Setup.exe");
    EXPECT_EQ(ReadFileBytes(saved), setup);
    // No execute bit may be set for owner, group or others: the download only stores the file.
    EXPECT_FALSE(QFileInfo(saved).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), setup.size());
    // The status window must not stay on the screen once the download is over.
    EXPECT_FALSE(FrmStatus->isVisible());

    // A hostile version never reaches the file system or the server.
    const qsizetype requests = server.Requests.size();
    // The version becomes part of a file name and of an address, so it is checked before either is
    // built. The unchanged request count below shows it.
    EXPECT_THROW(DownloadSetup("3.07/../../../evil", fileName), Exception);
    EXPECT_EQ(server.Requests.size(), requests);
    // A missing setup leaves no file behind.
    EXPECT_THROW(DownloadSetup("3.08", fileName), Http::EHttpError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Downloads/ZanTafelwerkPro_3.08_Setup.exe")));
    // Listing the whole folder would also reveal a partial file left under some other name.
    EXPECT_EQ(QDir(dir.filePath("Downloads")).entryList(QDir::Files), QStringList({"ZanTafelwerkPro_3.07_Setup.exe"}));
}

// Runs the update dialog; the hook presses its buttons and answers the messages.
TEST_F(ProgUpdate, DialogShowsNotesAndDownloads)
{
    // The image points at the test server itself, so an attempt to load it would show up in
    // server.Requests.
    server.Routes["/updates/TWP/TWP-Updates_3.08.txt"] = {
        200, "OK", "<P>Drei-Null-Acht</P><IMG SRC=\"" + server.Base().toLatin1() + "bild.png\">"};
    server.Routes["/updates/TWP/TWP-Updates_3.07.txt"] = {200, "OK", "<P>Drei-Null-Sieben</P>"};
    server.Routes["/updates/TWP/ZanTafelwerkPro_3.08_Setup.exe"] = {200, "OK", "MZ-setup-bytes"};
    QStringList messages;
    QString notes;
    QString headline;
    QString caption;
    bool startEnabled = true;
    int refused = 0;
    // The hook is called for each modal window. LoadUpdate, called from inside it, brings up the
    // closing message, so the hook runs a second time, nested in the first, and that inner call
    // takes the path below the if.
    SetModalHook([&](QDialog& window) {
        if (auto* update = qobject_cast<TDlgProgUpdate*>(&window)) {
            caption = update->windowTitle();
            headline = update->Headline()->text();
            notes = update->Notes()->toPlainText();
            refused = update->Notes()->RefusedResources();
            startEnabled = update->StartAfterDownload()->isEnabled();
            update->grab().toImage().save(TestSupport::OutputPath("update/dialog.png"));
            // The values are read before this call, because a successful download also ends the
            // dialog. The hook does not close it itself.
            update->LoadUpdate();
            return;
        }
        messages << window.windowTitle() + ": " + window.accessibleDescription();
        window.done(mrOk);
    });
    // The result is false although the download succeeds. The box for starting the setup
    // afterwards is disabled, as startEnabled shows.
    EXPECT_FALSE(TDlgProgUpdate::Execute(nullptr, "3.08"));
    EXPECT_EQ(caption, "Zandt`s Tafelwerk Pro 3.06");
    EXPECT_EQ(headline, "Es ist eine neue Version (3.08) dieses Programms verfügbar!");
    EXPECT_TRUE(notes.contains("Drei-Null-Acht"));
    EXPECT_TRUE(notes.contains("Drei-Null-Sieben"));
    // The newest version stands first, as BuildReleaseNotes delivers it.
    EXPECT_LT(notes.indexOf("Acht"), notes.indexOf("Sieben"));
    EXPECT_FALSE(startEnabled);
    // The refused image is counted by the notes view. Together with the request list below, this
    // shows that it was seen and turned down, not just overlooked.
    EXPECT_GE(refused, 1);
    for (const QByteArray& target : server.Requests)
        EXPECT_NE(target, "/bild.png"); // the notes load nothing
    // One message means that only the end of the download was reported.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
        "Download beendet ...: Der Download der Datei \"ZanTafelwerkPro_3.08_Setup.exe\"\nin das "
        "Verzeichnis \""
        + dir.filePath("Downloads") + "\""))
        << messages[0].toStdString();
    EXPECT_EQ(ReadFileBytes(dir.filePath("Downloads/ZanTafelwerkPro_3.08_Setup.exe")), "MZ-setup-bytes");

    // A version that is no version shows nothing.
    EXPECT_FALSE(TDlgProgUpdate::Execute(nullptr, "x.08"));
    EXPECT_FALSE(TDlgProgUpdate::Execute(nullptr, "3.08/.."));
    // Had the dialog opened, the hook would have called LoadUpdate and added a message.
    EXPECT_EQ(messages.size(), 1);
}

// The server has no files for 3.09. The missing notes do not keep the dialog from opening; only
// the missing setup leads to a message.
TEST_F(ProgUpdate, DownloadErrorKeepsTheDialogOpen)
{
    QStringList messages;
    bool stillOpen = false;
    SetModalHook([&](QDialog& window) {
        if (auto* update = qobject_cast<TDlgProgUpdate*>(&window)) {
            update->LoadUpdate();
            // Read straight after LoadUpdate, while the hook still holds the dialog. After an
            // error the user can try again or cancel, so the hook has to close it here.
            stillOpen = update->isVisible();
            update->done(mrNo); // "Abbrechen"
            return;
        }
        messages << window.windowTitle() + ": " + window.accessibleDescription();
        window.done(mrOk);
    });
    EXPECT_FALSE(TDlgProgUpdate::Execute(nullptr, "3.09"));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.size(), 1);
    // The text of the HTTP error, here its status line, is passed on to the user after the fixed
    // sentence.
    EXPECT_EQ(messages[0],
              "Fehler beim Download!: Der Download wurde vorzeitig mit folgender Meldung beendet:\n\nHTTP/1.1 404 "
              "Not Found");
}

TEST_F(ProgUpdate, FirstRunQuestionAndSettings)
{
    // An ASSERT inside the hook leaves only the lambda, not the test, so the checks after Execute
    // still run.
    SetModalHook([](QDialog& window) {
        auto* start = qobject_cast<TDlgProgUpdateStart*>(&window);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->Choice()->checkedId(), 1); // the recommended one
        // Button ids count from 0 and intervals from 1: button 2 is stored as interval 3.
        start->Choice()->button(2)->click();
        window.done(mrOk);
    });
    TDlgProgUpdateStart::Execute(nullptr);
    EXPECT_EQ(UpdateInterval, 3);
    EXPECT_EQ(OptionsIni->ReadInteger("Update", "Intervall", 0), 3);

    const double now = NowDateTimeValue();
    EXPECT_EQ(LastSearchText(0, now), "Noch nie");
    // These two times are 25 hours apart, but it is the calendar day that counts: one day back is
    // "Gestern", the same day "Heute".
    EXPECT_EQ(LastSearchText(DateToDateTimeValue(2024, 3, 19, 3600000), DateToDateTimeValue(2024, 3, 20, 7200000)),
              "Gestern");
    EXPECT_EQ(LastSearchText(DateToDateTimeValue(2024, 3, 20), DateToDateTimeValue(2024, 3, 20, 7200000)), "Heute");
    {
        // Older days are written as a date in the current locale, so the German one is set for
        // this block only.
        TLocaleGuard german(TLocaleGuard::German());
        EXPECT_EQ(LastSearchText(DateToDateTimeValue(2024, 3, 1), DateToDateTimeValue(2024, 3, 20)), "01.03.2024");
    }

    // The folder must exist beforehand, since a file dialog that picks directories accepts only
    // existing ones.
    QDir().mkpath(dir.filePath("Anderswo"));
    // Serves two windows: the settings dialog comes first, and its ChangeFolder opens the file
    // dialog, which calls the hook again from within.
    SetModalHook([&](QDialog& window) {
        if (auto* files = qobject_cast<QFileDialog*>(&window)) {
            EXPECT_EQ(files->windowTitle(), "Download-Verzeichnis für Updates ändern:");
            // "fileNameEdit" is the object name of the line edit inside Qt's own file dialog. A
            // native dialog would have no such child.
            files->findChild<QLineEdit*>("fileNameEdit")->setText(dir.filePath("Anderswo"));
            // QFileDialog declares accept as protected, but it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();
            return;
        }
        auto* settings = qobject_cast<TDlgProgUpdateEinst*>(&window);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Choice()->checkedId(), 2); // interval 3
        settings->Choice()->button(3)->click();
        settings->ChangeFolder();
        // The folder is shown without a slash at the end but stored with one, because file names
        // are appended to it directly.
        EXPECT_EQ(settings->FolderText()->text(), dir.filePath("Anderswo"));
        window.done(mrYes); // "Übernehmen"
    });
    TDlgProgUpdateEinst::Execute(nullptr);
    EXPECT_EQ(UpdateInterval, 4);
    EXPECT_EQ(UpdateDownloadPath, dir.filePath("Anderswo") + "/");
    EXPECT_EQ(OptionsIni->ReadString("Update", "DownloadPath", ""), dir.filePath("Anderswo") + "/");

    // "Verwerfen" changes nothing.
    SetModalHook([](QDialog& window) {
        // Another choice is clicked first, so that there is something to discard: button 0 would
        // be interval 1.
        qobject_cast<TDlgProgUpdateEinst*>(&window)->Choice()->button(0)->click();
        window.done(mrNo);
    });
    TDlgProgUpdateEinst::Execute(nullptr);
    EXPECT_EQ(UpdateInterval, 4);
}

TEST_F(ProgUpdate, WithoutServerTheMenuSaysSo)
{
    SetServerSetting("Update", "");
    QStringList messages;
    SetModalHook([&](QDialog& window) {
        messages << window.accessibleDescription();
        window.done(mrOk);
    });
    // The same missing server gets two answers: a search the user asked for explains itself, while
    // the one at program start stays silent.
    SearchForUpdates(nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Diese Funktion ist nicht verfügbar:"));
    EXPECT_FALSE(UpdateOnStart(nullptr)); // at start: quietly nothing
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace
