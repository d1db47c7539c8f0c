// The start dialogs: the data folder dialog (folders it creates and removes again, the checks
// of its OK button), the welcome dialog (choices, the proposed file) and the about box.
#include "editor/start/DatenVerzeichnisDlg.h"
#include "base/FileStuff.h"
#include "editor/start/TWK_Infobox.h"
#include "editor/start/TWK_Willkommen.h"

#include "base/ControlServices.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Writes a one-byte file, so the folder it lands in is no longer empty. The parent folder must
// exist already, because opening the file does not create it. A failed ASSERT here leaves only
// this helper; the calling test records the failure but runs on.
void Touch(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Titles keeps the message titles in the order they were asked. Answer is read anew at each
// message, so a test can change it while the dialog is open.
struct MessageLog {
    QStringList Titles;
    int Answer = mrYes;
};

// Replaces the dialog's message box by a recorder, so no second modal window waits for a person.
// The handler holds a reference to the log, which must therefore live for as long as the dialog
// can still ask.
void Answering(TDlgDatenVerzeichnis& dlg, MessageLog& log)
{
    dlg.Message = [&log](const QString& title, int, const QStringList&, const QString&, bool) {
        log.Titles.append(title);
        return log.Answer;
    };
}

} // namespace

TEST(DataFolderDialog, ForceFoldersRecordsOnlyWhatItCreated)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QStringList created;
    ASSERT_TRUE(ForceFoldersRecorded(root + "/a/b/c", created));
    // Parents come before their children, and each entry ends in a slash although the path passed
    // in had none. The next call passes a trailing slash and its entry looks the same.
    EXPECT_EQ(created, QStringList({root + "/a/", root + "/a/b/", root + "/a/b/c/"}));
    created.clear();
    ASSERT_TRUE(ForceFoldersRecorded(root + "/a/b/d/", created));
    EXPECT_EQ(created, QStringList({root + "/a/b/d/"})) << "existing parents are not recorded";
    created.clear();
    // A folder that exists already counts as success with nothing to record.
    EXPECT_TRUE(ForceFoldersRecorded(root + "/a", created));
    EXPECT_TRUE(created.isEmpty());
    // A file in the way: nothing is made beyond it.
    Touch(root + "/file");
    EXPECT_FALSE(ForceFoldersRecorded(root + "/file/x", created));
    EXPECT_TRUE(created.isEmpty());
}

TEST(DataFolderDialog, CleanUpRemovesOnlyEmptyCreatedFoldersButTheChosenOne)
{
    QTemporaryDir tmp;
    const QString alt = tmp.path() + "/Alt";
    // Alt is made before the dialog opens, so it is not among the folders the dialog records and
    // may remove.
    ASSERT_TRUE(QDir().mkpath(alt));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/Anders"));

    // Opened on the missing Alt/Neu/Daten, closed with another folder chosen: both created
    // folders go again, Alt stays.
    {
        TDlgDatenVerzeichnis dlg;
        MessageLog log;
        Answering(dlg, log);
        QString folder = alt + "/Neu/Daten";
        // The timer is set before Execute but fires only once the dialog's own event loop runs.
        // The lambda therefore acts as the user of the open dialog, and its references stay valid
        // because Execute has not returned yet.
        QTimer::singleShot(0, &dlg, [&] {
            EXPECT_TRUE(QFileInfo(alt + "/Neu/Daten").isDir()) << "created for the time of the dialog";
            EXPECT_EQ(dlg.SelectedFolder(), alt + "/Neu/Daten");
            EXPECT_EQ(dlg.CreatedFolders(), QStringList({alt + "/Neu/", alt + "/Neu/Daten/"}));
            // For a person to look at.
            dlg.grab().save(TestSupport::OutputPath("editor/data-folder.png"));
            dlg.SelectFolder(tmp.path() + "/Anders");
            dlg.accept();
        });
        ASSERT_TRUE(dlg.Execute(folder, true));
        // The folder is both input and result: it goes in as the proposal and comes back as the
        // choice, with a slash added at the end.
        EXPECT_EQ(folder, tmp.path() + "/Anders/");
        EXPECT_TRUE(log.Titles.isEmpty());
    }
    // Checked after the dialog object is gone, so the test does not settle whether Execute or the
    // destructor does the removing. With Neu missing, Neu/Daten below it is gone as well.
    EXPECT_FALSE(QFileInfo::exists(alt + "/Neu"));
    EXPECT_TRUE(QFileInfo(alt).isDir());

    // Chosen as proposed: the chosen folder and its created parent stay.
    {
        TDlgDatenVerzeichnis dlg;
        QString folder = alt + "/Neu/Daten";
        QTimer::singleShot(0, &dlg, [&] { dlg.accept(); });
        ASSERT_TRUE(dlg.Execute(folder, false));
        EXPECT_EQ(folder, alt + "/Neu/Daten/");
    }
    EXPECT_TRUE(QFileInfo(alt + "/Neu/Daten").isDir());

    // A created folder that got a file meanwhile stays, and so do its parents.
    {
        TDlgDatenVerzeichnis dlg;
        QString folder = tmp.path() + "/X/Y";
        QTimer::singleShot(0, &dlg, [&] {
            // Neither X nor Y existed before, so both were created for this dialog. The file keeps
            // Y from being empty, and Y in turn keeps X from being empty.
            Touch(tmp.path() + "/X/Y/keep.txt");
            dlg.reject();
        });
        EXPECT_FALSE(dlg.Execute(folder, true));
        EXPECT_EQ(folder, tmp.path() + "/X/Y") << "unchanged on Cancel";
    }
    // This one check covers both folders, since the file can exist only while X and Y do.
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/X/Y/keep.txt"));
}

TEST(DataFolderDialog, NonEmptyFolderWithoutLayoutsIsRefused)
{
    QTemporaryDir tmp;
    const QString full = tmp.path() + "/Voll";
    const QString data = tmp.path() + "/Daten";
    const QString onlyFolders = tmp.path() + "/NurOrdner";
    ASSERT_TRUE(QDir().mkpath(full));
    Touch(full + "/brief.txt");
    ASSERT_TRUE(QDir().mkpath(data + "/Layouts"));
    // This folder holds a file just as Voll does, yet it is accepted, so a file alone is not what
    // rules a folder out.
    Touch(data + "/TWK.dat");
    ASSERT_TRUE(QDir().mkpath(onlyFolders + "/Sub"));
    EXPECT_FALSE(IsUsableDataFolder(full));
    EXPECT_TRUE(IsUsableDataFolder(data));
    EXPECT_TRUE(IsUsableDataFolder(onlyFolders)) << "sub-folders do not count";
    Touch(onlyFolders + "/.hidden");
    EXPECT_FALSE(IsUsableDataFolder(onlyFolders)) << "hidden files count";

    TDlgDatenVerzeichnis dlg;
    MessageLog log;
    Answering(dlg, log);
    QString folder = full;
    bool stayed = false;
    QTimer::singleShot(0, &dlg, [&] {
        // The log answers Yes by default and the dialog still stays open: this message is a
        // refusal, not a question. The second accept, on a usable folder, is what ends Execute.
        dlg.accept();
        stayed = dlg.isVisible();
        dlg.SelectFolder(data);
        dlg.accept();
    });
    ASSERT_TRUE(dlg.Execute(folder, false));
    EXPECT_TRUE(stayed);
    // Exactly one title: the first accept raised it, the second went through silently.
    EXPECT_EQ(log.Titles, QStringList({"Verzeichnis nicht leer!"}));
    EXPECT_EQ(folder, data + "/");
}

TEST(DataFolderDialog, ProgramFoldersNeedAConfirmation)
{
    EXPECT_TRUE(IsInProgramFolders("/usr/share/Daten"));
    EXPECT_TRUE(IsInProgramFolders("/opt/tafelwerk/Daten/"));
    // The program folder itself counts, not just what lies below it.
    EXPECT_TRUE(IsInProgramFolders("/usr"));
    EXPECT_FALSE(IsInProgramFolders("/home/anna/Daten"));
    // The comparison goes by whole path parts; a plain text prefix test would wrongly match "/usr"
    // here.
    EXPECT_FALSE(IsInProgramFolders("/usrdata/Daten"));

    // "/usr" holds only folders: after Yes it is taken; No keeps the dialog open.
    ASSERT_TRUE(IsUsableDataFolder("/usr"));
    QTemporaryDir tmp;
    TDlgDatenVerzeichnis dlg;
    MessageLog log;
    log.Answer = mrNo;
    Answering(dlg, log);
    QString folder = tmp.path() + "/Neu";
    bool stayed = false;
    QTimer::singleShot(0, &dlg, [&] {
        dlg.SelectFolder("/usr");
        dlg.accept();
        stayed = dlg.isVisible();
        // The handler sees this change through its reference, so the same folder is refused by the
        // first accept and taken by the second.
        log.Answer = mrYes;
        dlg.accept();
    });
    ASSERT_TRUE(dlg.Execute(folder, false));
    EXPECT_TRUE(stayed);
    // Two warnings for two accepts: the question is asked again each time, and the earlier No is
    // not remembered.
    EXPECT_EQ(log.Titles, QStringList({"Warnung!", "Warnung!"}));
    EXPECT_EQ(folder, "/usr/");
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/Neu")) << "the proposed folder was not needed";
}

TEST(DataFolderDialog, NewFolderIsCreatedRecordedAndSelected)
{
    QTemporaryDir tmp;
    TDlgDatenVerzeichnis dlg;
    QString folder = tmp.path();
    QTimer::singleShot(0, &dlg, [&] {
        // Stands in for the input prompt. The value arrives holding the selected folder and leaves
        // holding the wanted one; returning true confirms it.
        dlg.AskNewFolder = [&](QString& value) {
            EXPECT_EQ(value, tmp.path());
            value = tmp.path() + "/Eigene/Etiketten";
            return true;
        };
        dlg.NewFolder();
        EXPECT_EQ(dlg.SelectedFolder(), tmp.path() + "/Eigene/Etiketten");
        dlg.SelectFolder(tmp.path());
        dlg.accept();
    });
    ASSERT_TRUE(dlg.Execute(folder, false));
    // Eigene and Etiketten were both missing, so NewFolder made two levels, and both must go for
    // this check to hold.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/Eigene")) << "made in the dialog, not chosen, empty";
}

// At the first start the dialog opens over the main window that is not shown yet. Whatever size
// its content asks for, the dialog, its OK button included, lies on the screen's available area.
TEST(DataFolderDialog, StaysWithinTheAvailableScreen)
{
    QTemporaryDir tmp;
    QWidget mainWindow;
    mainWindow.resize(1400, 900);
    // The main form is global while mainWindow is local to this test. The old value is put back at
    // the end so that no later test meets a pointer to a destroyed window.
    QWidget* const before = MainForm();
    SetMainForm(&mainWindow);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The invalid QSize leaves the dialog at its own size. The other is larger than the screen in
    // both directions: an available area of 1000 x 800 gives 1500 x 1200.
    for (const QSize start : {QSize(), QSize(available.width() + 500, available.height() + 400)}) {
        SCOPED_TRACE(testing::Message() << "start size " << start.width() << " x " << start.height());
        TDlgDatenVerzeichnis dlg(&mainWindow);
        if (start.isValid())
            dlg.resize(start);
        QString folder = tmp.path();
        QRect frame, ok;
        // Looked at once the dialog has settled on the screen.
        QTimer::singleShot(0, &dlg, [&] {
            // The second timer is started from within the first, so it fires in a later round of
            // the event loop, after the opening's pending events had their turn.
            QTimer::singleShot(0, &dlg, [&] {
                frame = dlg.frameGeometry();
                auto* button = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                // Converted to global coordinates, because the available area it is compared with
                // is given in them.
                ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                dlg.reject();
            });
        });
        EXPECT_FALSE(dlg.Execute(folder, true));
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
        // QRect::contains is false for a null rectangle, so this also fails if the timers never
        // filled in the values.
        EXPECT_TRUE(available.contains(ok));
    }
    SetMainForm(before);
}

TEST(WelcomeDialog, ProposedFileOfARecentEntry)
{
    struct Case {
        const char* entry;
        const char* file;
    };
    // A bare name gets the layouts folder, while a name with a path keeps its own. An ending is
    // replaced by .twl or added, backslashes become slashes, and an empty entry stays empty
    // instead of turning into ".twl".
    const Case cases[] = {
        {"Adressen", "/daten/Layouts/Adressen.twl"},
        {"/home/anna/Etiketten/Gläser", "/home/anna/Etiketten/Gläser.twl"},
        {"/home/anna/Etiketten/Gläser.alt", "/home/anna/Etiketten/Gläser.twl"},
        {"C:\\Layouts\\Alt", "C:/Layouts/Alt.twl"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentLayoutFile(QString::fromUtf8(c.entry), "/daten/Layouts/"), QString::fromUtf8(c.file))
            << c.entry;
}

TEST(WelcomeDialog, ChoicesAndTheProposedFile)
{
    QTemporaryDir tmp;
    // Two folder names of 60 characters make the path too long for the button's text, which forces
    // the shortening checked below.
    const QString longName = tmp.path() + "/" + QString(60, 'x') + "/" + QString(60, 'y') + "/Etikett.twl";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(longName).path()));
    Touch(longName);
    {
        TFrmWillkommen form(longName, 0);
        EXPECT_TRUE(form.RBLastLayout->isEnabled());
        EXPECT_TRUE(form.RBLastLayout->isChecked());
        const QString text = form.RBLastLayout->text();
        EXPECT_TRUE(text.startsWith("... mit der zuletzt gespeicherten Layout-Datei\n\"")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Etikett.twl\" starten?")) << "the middle is left out, not the end";
        // This is the single ellipsis character, so the three plain dots that open the text cannot
        // satisfy the check.
        EXPECT_TRUE(text.contains(QChar(0x2026)));
        EXPECT_FALSE(text.contains(QString(60, 'y')));
        // For a person to look at.
        form.grab().save(TestSupport::OutputPath("editor/welcome.png"));
    }
    // A missing file: the first choice disabled but still checked; "&Starten" takes it.
    {
        TFrmWillkommen form(tmp.path() + "/fehlt.twl", 0);
        EXPECT_FALSE(form.RBLastLayout->isEnabled());
        EXPECT_TRUE(form.RBLastLayout->isChecked());
        EXPECT_EQ(form.Choice(), 0);
    }
    // No proposed file: the new layout preselected by the caller's choice 2.
    {
        TFrmWillkommen form(QString(), 2);
        EXPECT_FALSE(form.RBLastLayout->isEnabled());
        EXPECT_TRUE(form.RBNewLayout->isChecked());
    }
}

TEST(WelcomeDialog, OneClickOnAChoiceStarts)
{
    struct Case {
        const char* button; // object name clicked; empty: "&Beenden"
        bool started;
        int choice;
    };
    const Case cases[] = {{"RBOldLayout", true, 1}, {"RBNewLayout", true, 2}, {"", false, 0}};
    for (const Case& c : cases) {
        int choice = 0;
        // The form is created inside ShowWillkommen, so the timer has no form to be tied to and
        // looks it up as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TFrmWillkommen*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            QAbstractButton* b = *c.button ? form->findChild<QAbstractButton*>(c.button) : form->BtnBeenden;
            // The click lands near the left edge at half height, on the button's indicator or text
            // and not on empty space to the right of a short label.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
        });
        // The choice starts at 0, so the expected 1 and 2 can only come from the click. Ending the
        // program returns false and leaves 0.
        EXPECT_EQ(ShowWillkommen(QString(), choice), c.started) << c.button;
        EXPECT_EQ(choice, c.choice) << c.button;
    }
}

TEST(AboutBox, ShowsProgramVersionAndPicture)
{
    TFrmInfobox box;
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Zandt`s Tafelwerk Pro"));
    auto* version = box.findChild<QLabel*>("LblVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "Version 3.06");
    const QImage picture = ProgramPicture(64);
    // The logo is drawn: its blue sheet covers the middle of the left edge region.
    const unsigned pixel = TestSupport::PixelAt(picture, 8, 32);
    // Pixels are read as alpha, red, green and blue from the highest byte down: the shift by 24
    // gives alpha, the shift by 16 red and the lowest byte blue. 255 means fully opaque.
    EXPECT_EQ(pixel >> 24, 255u);
    EXPECT_GT(pixel & 0xFF, (pixel >> 16) & 0xFF) << "blue over red";
    EXPECT_EQ(TestSupport::PixelAt(picture, 1, 1) >> 24, 0u) << "transparent outside the sheet";
}
