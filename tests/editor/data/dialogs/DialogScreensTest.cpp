// The data-source and cassette dialogs on a real X server: this test program runs itself as a
// child on a private Xvfb, the child shows each dialog with typical contents and photographs it;
// the parent compares the pictures with the reference pictures a person has looked at.
#include "editor/data/DatenEingabe.h"
#include "editor/data/KassOpenDlg.h"
#include "editor/data/TWK_DQBearbeitenDlg.h"
#include "editor/data/TWK_DQOptionenDlg.h"
#include "editor/data/TWK_DQStrukturDlg.h"
#include "editor/data/TWK_TextImportDlg.h"

#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "base/DataFolders.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Seriendruck.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Serves two purposes: its value is the folder for the pictures, and its presence tells the child
// process from the parent.
const char* const ShotVariable = "TAFELWERK_DATA_DIALOG_SHOTS";
// These names must match the ones the child passes to Shoot. A name without a picture fails in the
// parent, and a picture missing from this list is not compared.
const QStringList Shots{"struktur",         "bearbeiten", "optionen", "import-format", "import-breaks",
                        "import-separator", "eingabe",    "kassopen", "kassetten"};

// Photographs the screen and cuts out the window with its frame, so the dialog must be exposed and
// uncovered. Exposure alone does not mean painting is finished, hence the extra 400 ms. Hiding it
// at the end keeps it out of the next picture.
void Shoot(QWidget& dialog, const QString& folder, const QString& name)
{
    dialog.move(0, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(400);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(dialog.frameGeometry());
    ASSERT_TRUE(shot.save(folder + u'/' + name + QStringLiteral(".png"), "PNG"));
    dialog.hide();
}

// The QFile closes at the end of the function, so the bytes are on disk before the caller has the
// file read.
void Write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(DataDialogScreens, Child)
{
    const QString folder = qEnvironmentVariable(ShotVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryDialogAsAPersonSeesIt";
    QTemporaryDir dir;
    // File names are appended directly below, so the trailing slash is needed.
    DataFolder = dir.path() + u'/';
    CassetteFolder = DataFolder;
    // Must come before SeriendruckInfo is dereferenced. The dialogs holding the source live in
    // inner blocks, so they are gone before TWK_SeriendruckEnd().
    TWK_SeriendruckStart();
    TSeriendruckInfo& source = *SeriendruckInfo;
    Write(DataFolder + "adressen.txt",
          "Anrede\tVorname\tName\tOrt\r\nHerr\tMax\tMeier\tBonn\r\nFrau\tEva\tKurz\tKiel\r\n");
    source.InitTextSource({"Anrede", "Vorname", "Name", "Ort"});
    source.SetDefaultTextFormat();
    source.SourceKind = skOwnText;
    source.SourceFile = DataFolder + "adressen.txt";
    ASSERT_TRUE(source.LoadData());
    // Conditions and sort key are set between loading and BuildRecordList(), so that the record
    // list is built with them.
    source.FilterConditions[0] = {3, cmpEqual, QStringLiteral("Bonn"), 0};
    source.FilterConditions[1] = {2, cmpNotEmpty, QString(), jnOder};
    source.SortKeys[0] = {2, 1};
    source.BuildRecordList();
    {
        TDlgDQStruktur dialog(source, true);
        Shoot(dialog, folder, "struktur");
    }
    {
        TDlgDQBearbeiten dialog(source);
        Shoot(dialog, folder, "bearbeiten");
    }
    {
        TDlgDQOptionen dialog(source);
        Shoot(dialog, folder, "optionen");
    }
    {
        // Fixed-width text: the columns start at characters 0, 6 and 12 in each line. This gives
        // the wizard's second page column breaks to show.
        const QStringList lines{"Name  Ort   PLZ", "Meier Bonn  53111", "Kurz  Kiel  24103", "Abel  Ulm   89073"};
        TFrmTextImport wizard(source, DataFolder + "fest.txt", lines.join(u'\n'));
        Shoot(wizard, folder, "import-format");
        wizard.Next();
        Shoot(wizard, folder, "import-breaks");
    }
    {
        const QStringList lines{"Name;Ort;PLZ", "Meier;Bonn;53111", "Kurz;Kiel;24103"};
        TFrmTextImport wizard(source, DataFolder + "liste.csv", lines.join(u'\n'));
        // With semicolons in the text the second page is the one for separators. The first page
        // was photographed above and is skipped here.
        wizard.Next();
        Shoot(wizard, folder, "import-separator");
    }
    {
        // The dialog takes no data as an argument, so the global is reset and filled before it is
        // constructed.
        MediumData = TMediumData();
        MediumData.Medium = {"VHS", "-", "0042", "Urlaub 2024", "240", "PAL", "Regal 3"};
        MediumData.Count = 3;
        MediumData.Aufn[0].Titel = QStringLiteral("Am Meer");
        MediumData.Aufn[0].Kategorie = QStringLiteral("Reise");
        MediumData.Aufn[0].Breitbild = true;
        MediumData.Aufn[0].Stereo = true;
        MediumData.Aufn[0].Wertung = 2;
        TDlgDatenEingabe dialog(false);
        Shoot(dialog, folder, "eingabe");
    }
    // Empty files suffice for both cassette dialogs. They go into DataFolder, which is also
    // CassetteFolder here; the second dialog names its selection without "K_" and ".hwd".
    for (const char* name : {"K_VHS0042.hwd", "K_VHS0007.hwd", "K_DVD12.hwd", "K_A3.hwd"})
        Write(DataFolder + QString::fromLatin1(name), QByteArray());
    {
        TDlgKassOpen dialog(DataFolder, QString(), false);
        Shoot(dialog, folder, "kassopen");
    }
    {
        TDlgKassetten dialog(0, nullptr, {"VHS0007", "DVD12"});
        Shoot(dialog, folder, "kassetten");
    }
    TWK_SeriendruckEnd();
}

TEST(DataDialogScreens, EveryDialogAsAPersonSeesIt)
{
    // Keeps a child from starting another child; the filter passed below also limits it to the one
    // test.
    if (!qEnvironmentVariable(ShotVariable).isEmpty())
        GTEST_SKIP();
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ShotVariable, dir.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    // The X keyboard library reads past its strings' ends where strict string checks look.
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DataDialogScreens.Child"});
    // False on a timeout after 120 seconds, and also when the program could not be started.
    ASSERT_TRUE(child.waitForFinished(120000));
    // A skipped child test also exits with 0, so this alone does not prove that pictures were
    // made; the null check in the loop does.
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                   << child.readAllStandardError().toStdString();
    for (const QString& name : Shots) {
        QImage image(dir.path() + u'/' + name + QStringLiteral(".png"));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // Brings each picture to one pixel format before comparing, whatever format the PNG was
        // loaded in.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Non-fatal, so one run reports every differing dialog; only a missing picture ends the
        // loop early.
        EXPECT_TRUE(TestSupport::MatchesReference(image, "editor/data-dialogs/" + name, 8, 0.02));
    }
}
