// The help pages as the user opens them on a real X server: this test program runs itself as a
// child on a private Xvfb; the child shows the main window, presses F1 in the print dialog and
// clicks the help buttons of the label sheet dialog and of a line field's property dialog, and
// photographs each window beside the help viewer with its page.
#include "BuildPaths.h"
#include "DialogShots.h"
#include "HelpTestSupport.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "controls/CustomInput.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "document/FeldTypes.h"
#include "editor/print/TWK_DruckenDlg.h"
#include "editor/sheets/TWK_LayoutBlattDlg.h"
#include "platform/help/HelpViewer.h"

#include <QAbstractButton>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <iostream>

using namespace DialogShots;
using namespace HelpTest;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_HELP_SCREEN_SHOTS";
const QStringList Shots{"help-f1-print", "help-sheet-dialog", "help-line-dialog"};

// The window and the help viewer, each photographed on the screen, side by side in one picture;
// the page shown and the first line of its text go to the output.
void ShootWithViewer(QWidget& window, const QString& folder, const QString& name)
{
    QTest::qWait(300);
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << name.toStdString();
    std::cout << name.toStdString() << " shows " << Shown().toStdString() << " | "
              << viewer->Browser()->toPlainText().section('\n', 0, 0).toStdString() << std::endl;
    viewer->hide();
    QTest::qWait(400);
    const QImage shown = Grab(window.frameGeometry());
    viewer->move(700, 20);
    viewer->resize(560, 560);
    viewer->show();
    viewer->raise();
    QTest::qWait(600);
    const QImage help = Grab(viewer->frameGeometry());
    viewer->hide();
    QImage both(shown.width() + 10 + help.width(), std::max(shown.height(), help.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, shown);
        painter.drawImage(shown.width() + 10, 0, help);
    }
    ASSERT_TRUE(both.save(folder + "/" + name + ".png", "PNG"));
}

} // namespace

TEST(HelpScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of F1AndHelpButtonsShowTheirPages";
    TShotStart start;
    StartHelp();
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));

        // F1 in the print dialog.
        {
            TDlgDrucken print(window.Document().Sheet(), false, false, false);
            print.move(20, 20);
            print.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&print));
            PressF1(print.LabelsInput()->Edit());
            ShootWithViewer(print, folder, Shots[0]);
            print.close();
        }

        // The help button of the label sheet dialog.
        {
            QTemporaryDir sheets;
            TEtikettenPool catalogue;
            TFavoritenPool favourites{catalogue};
            catalogue.SetFolder(sheets.path());
            favourites.SetFolder(sheets.path());
            TDlgLayoutBlatt dialog(window.Document(), true, catalogue, favourites, false);
            dialog.move(20, 20);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto* help = dialog.findChild<QAbstractButton*>("BtnHilfe");
            ASSERT_NE(help, nullptr);
            QTest::mouseClick(help, Qt::LeftButton);
            ShootWithViewer(dialog, folder, Shots[1]);
            dialog.close();
        }

        // The help button of a line field's property dialog.
        PlaceField(window, MakeField(window, ftLinie, QRectF(100, 150, 600, 80)));
        TPageShots shots{folder, {}, 0, QPoint(20, 20)};
        shots.Opened = [&](TFieldDialog& dialog) {
            QTest::qWait(300);
            QTest::mouseClick(dialog.Buttons()->Button(TFraDlgButtons::acHilfe), Qt::LeftButton);
            ShootWithViewer(dialog, folder, Shots[2]);
        };
        ShootFieldDialog(window, shots);
        QTest::qWait(200);
    }
    EndHelp();
}

TEST(HelpScreen, F1AndHelpButtonsShowTheirPages)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "HelpScreen.Child", out, 180000));
    EXPECT_TRUE(out.contains("help-f1-print shows html/Drucken.htm")) << out.toStdString();
    EXPECT_TRUE(out.contains("help-sheet-dialog shows html/Etikettenbogen.htm")) << out.toStdString();
    EXPECT_TRUE(out.contains("help-line-dialog shows html/Linienfeld.htm")) << out.toStdString();
    TestSupport::ExpectScreensMatch(dir.path(), Shots);
}
