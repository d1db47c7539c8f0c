// The shape, form and multi-line text dialogs on a real X server: this test program runs itself as
// a child on a private Xvfb; the child opens the main window with one field of each kind, opens
// each field's dialog as a double click does and photographs every page.
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldForm.h"
#include "fields/FeldMengenText.h"
#include "fields/FeldShape.h"
#include "fields/FieldKinds.h"
#include "shapes/ShapeEngine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Renders the pages of three field dialogs on a private X server and compares them with stored
// reference images. EveryPage starts this same program again with only Child selected and passes
// it a temporary folder in an environment variable. Child builds the main window, puts one field
// of each kind into the layout, opens its dialog and saves one picture per page into that folder.
// EveryPage then reads the pictures by name. Both halves walk the same Dialogs table, so picture
// names and page counts agree.
const char* const ShotFolderVariable = "TAFELWERK_SHAPE_FORM_TEXT_SHOTS";

struct TDialogShots {
    const char* Name;
    int Type;
    int Pages;
};
// Name becomes part of the picture file and of the reference name. Pages must match the dialog's
// page count: a smaller number would leave the last pages unchecked.
const TDialogShots Dialogs[] = {{"shape", ftShape, 7}, {"form", ftForm, 7}, {"mengentext", ftMengenText, 4}};

QImage Grab(const QRect& rect)
{
    // Window 0 stands for the whole screen, so the rectangle is in screen coordinates and the
    // picture shows what the X server really displays there.
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

} // namespace

TEST(ShapeFormTextScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPage";
    // Fixed German formats keep numbers in the pictures independent of the machine's locale.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    StartShapeEngine();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        // The window lives in an inner block so that it is destroyed before the dialogs are
        // unregistered and the shape engine and controls are shut down.
        TFrmMain window{{}};
        window.NewLayout();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const TDialogShots& shots : Dialogs) {
            auto made = CreateFieldOfType(shots.Type, &window.LayoutWindow());
            made->SetArea(window.State().CurrentArea());
            made->SetLeft(100);
            made->SetTop(100);
            made->SetWidth(500);
            made->SetHeight(300);
            made->ClearNewField();
            if (shots.Type == ftShape) {
                static_cast<TFeldShape*>(made.get())->SetShapeKind(2);
                static_cast<TFeldShape*>(made.get())->SetText("Shape");
            } else if (shots.Type == ftForm) {
                static_cast<TFeldForm*>(made.get())->SetText("Form");
            } else {
                static_cast<TFeldMengenText*>(made.get())
                    ->SetRTF("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 Ein "
                             "{\\b fetter} Mengentext\\par}");
            }
            TFeldBasis* field = window.Document().Felder().Add(std::move(made));
            window.Document().Felder().AddFieldTreeNode(field);
            window.Document().Felder().RebuildTree();
            // EditCurrentField below works on the selected field, so the new field has to be
            // selected first.
            window.MouseEditor().SelectFromTree(field, true, true);
            QTest::qWait(200);
            // The hook has to be set before the dialog opens, because EditCurrentField does not
            // return until the dialog is closed. Any other modal window is answered with OK so
            // that the run does not hang.
            SetModalHook([&](QDialog& shown) {
                auto* dialog = qobject_cast<TFieldDialog*>(&shown);
                if (!dialog) {
                    shown.done(mrOk);
                    return;
                }
                dialog->move(60, 40);
                for (int page = 0; page < shots.Pages; ++page) {
                    dialog->Pages()->SetActivePage(dialog->Page(page));
                    QTest::qWait(400);
                    const QImage shot = Grab(dialog->frameGeometry());
                    // Pages count from 0 but file names from 1: page 0 of the shape dialog is
                    // saved as shape-page1.png.
                    ASSERT_TRUE(shot.save(folder + QString("/%1-page%2.png").arg(shots.Name).arg(page + 1), "PNG"));
                }
                QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
            });
            window.Dialogs().EditCurrentField(0);
            SetModalHook(nullptr);
            std::cout << "shot " << shots.Name << std::endl;
            QTest::qWait(200);
        }
    }
    UnregisterFieldDialogs();
    EndShapeEngine();
    EndControls();
}

TEST(ShapeFormTextScreen, EveryPage)
{
    // In the child the variable is set, so this test skips itself there and cannot start a further
    // child.
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    TestSupport::XvfbDisplay x(1280, 1024);
    ASSERT_FALSE(x.Display().isEmpty()) << "Xvfb did not start (package xvfb)";
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ShotFolderVariable, dir.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.Display());
    env.insert("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ShapeFormTextScreen.Child"});
    // The limit is 300000 ms, five minutes for all 18 pages with their waits.
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    for (const TDialogShots& shots : Dialogs) {
        // The child prints this line after each dialog, so a dialog that was passed over is
        // reported by name.
        EXPECT_TRUE(out.contains(QString("shot ") + shots.Name)) << shots.Name;
        for (int page = 1; page <= shots.Pages; ++page) {
            const QString name = QString("%1-page%2").arg(shots.Name).arg(page);
            QImage image(dir.path() + "/" + name + ".png");
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            // One fixed pixel format makes the comparison independent of how the PNG was read.
            image = image.convertToFormat(QImage::Format_ARGB32);
            if (qEnvironmentVariableIsSet("TAFELWERK_KEEP_SHOTS"))
                image.save(TestSupport::OutputPath(name + ".png"));
            EXPECT_TRUE(TestSupport::MatchesReference(image, "dialogs/" + name, 8, 0.02)) << name.toStdString();
        }
    }
}
