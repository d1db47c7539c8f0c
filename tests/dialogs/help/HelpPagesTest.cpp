// The program's help pages opened from its windows as the user opens them: F1 in the print
// dialogs, the help button of the label sheet dialog and of a field property dialog, each on the
// page of its window (the pages themselves are checked by the help check). With
// TAFELWERK_HELP_SHOTS set to a folder, one more test photographs the windows the help pages
// show (scripts/help_screenshots.sh runs it on a private X server).
#include "DialogFixture.h"

#include "BuildPaths.h"
#include "base/QlxCtrl.h"
#include "base/ExtDlg.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "document/FeldTypes.h"
#include "document/LayoutBlatt.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/sheets/TWK_LayoutBlattDlg.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace DialogTest;

namespace {

const QString HelpFolder = QStringLiteral(TAFELWERK_RESOURCE_DIR "/help");

// The page last shown, relative to the help folder.
QString Shown()
{
    return QDir(HelpFolder).relativeFilePath(LastHelpPage());
}

THelpViewer* Viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

class HelpPages : public DialogEditor {
protected:
    void SetUp() override
    {
        StartControls();
        StartExtDlgUnit();
        SetApplicationHelpFile(HelpFolder);
        SetApplicationHelpSearchIndex(QStringLiteral(TAFELWERK_DATA_DIR "/Hilfe-Suche.txt"));
        StartHelpUnit();
    }
    void TearDown() override
    {
        EndHelpUnit();
        SetApplicationHelpFile(QString());
        SetApplicationHelpSearchIndex(QString());
    }
    void PressF1(QWidget* focus)
    {
        QApplication::setActiveWindow(focus->window());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    }
};

} // namespace

TEST_F(HelpPages, F1InThePrintDialogsShowsTheirPages)
{
    TDlgDrucken print(T.Doc.Sheet(), false, false, false);
    print.show();
    PressF1(print.LabelsInput()->Edit());
    EXPECT_EQ(Shown(), QStringLiteral("html/Drucken.htm"));
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains(QStringLiteral("Anzahl der gewünschten Etiketten")));
    // The search of the viewer has the build's index.
    EXPECT_TRUE(viewer->findChild<QLineEdit*>("HelpSearch")->isEnabled());
    EXPECT_GT(viewer->Search(QStringLiteral("Startetikett")), 0);
    print.close();

    TDlgDruckStart start(T.Doc.Sheet().Format(), 1);
    start.show();
    PressF1(&start);
    EXPECT_EQ(Shown(), QStringLiteral("html/Druckstart.htm"));
}

TEST_F(HelpPages, SheetDialogHelpButtonShowsItsPage)
{
    QTemporaryDir folder;
    TEtikettenPool catalogue;
    TFavoritenPool favourites{catalogue};
    catalogue.SetFolder(folder.path());
    favourites.SetFolder(folder.path());
    TDlgLayoutBlatt dialog(T.Doc, true, catalogue, favourites, false);
    dialog.show();
    auto* help = dialog.findChild<QAbstractButton*>("BtnHilfe");
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringLiteral("html/Etikettenbogen.htm"));
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_TRUE(Viewer()->Browser()->toPlainText().contains(QStringLiteral("Favoriten")));
}

// The help button shows the page of the page in front; F1 does the same from any input.
TEST_F(HelpPages, PropertyDialogShowsThePageInFront)
{
    AddExisting(ftLinie);
    QStringList shown;
    TModalAnswers answers([&](TFieldDialog& dialog) {
        ClickBar(dialog, TFraDlgButtons::acHilfe);
        shown += Shown();
        dialog.Pages()->SetActivePage(dialog.Pages()->Page(dialog.Pages()->PageCount() - 1));
        PressF1(dialog.findChild<TFloatInput*>("FIPosX")->Edit());
        shown += Shown();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    Dispatch.EditCurrentField(0);
    EXPECT_EQ(shown, (QStringList{"html/Linienfeld.htm", "html/LageGroesse.htm"}));
}

// The pictures of the help pages, made again after a window changed: scripts/help_screenshots.sh
// runs this on a private X server with TAFELWERK_HELP_SHOTS naming the folder of the pictures.
TEST_F(HelpPages, Screenshots)
{
    const QString folder = qEnvironmentVariable("TAFELWERK_HELP_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "makes the help pictures when TAFELWERK_HELP_SHOTS names their folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto save = [&](QWidget& window, const char* name) {
        window.show();
        window.raise();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB888);
        ASSERT_TRUE(image.save(QDir(folder).filePath(QLatin1String(name)), "PNG", 9)) << name;
    };

    TDlgDrucken print(T.Doc.Sheet(), false, false, false);
    save(print, "drucken.png");
    print.close();

    QTemporaryDir sheets;
    TEtikettenPool catalogue;
    TFavoritenPool favourites{catalogue};
    catalogue.SetFolder(sheets.path());
    favourites.SetFolder(sheets.path());
    catalogue.LoadAll();
    TDlgLayoutBlatt sheetDialog(T.Doc, true, catalogue, favourites, false);
    save(sheetDialog, "etikettenblatt.png");
    sheetDialog.close();

    AddExisting(ftLinie);
    TModalAnswers answers([&](TFieldDialog& dialog) {
        save(dialog, "linienfeld.png");
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    Dispatch.EditCurrentField(0);

    ASSERT_TRUE(ApplicationHelpJump(QStringLiteral("Erste-Schritte")));
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    viewer->resize(760, 480);
    viewer->findChild<QLineEdit*>("HelpSearch")->setText(QStringLiteral("Seriendruck"));
    viewer->Search(QStringLiteral("Seriendruck"));
    save(*viewer, "hilfe-suche.png");
}
