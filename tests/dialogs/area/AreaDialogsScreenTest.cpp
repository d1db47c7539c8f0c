// The area, graphic and object field dialogs and the label area dialog on a real X server: this
// test program runs itself as a child on a private Xvfb; the child opens the main window with one
// field of each kind, photographs every page of each field dialog and the label area dialog
// opened by the main window's command.
#include "MetafileBytes.h"
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/area/DlgBereichLayout.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "drawing/LineInfo.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MainCommands.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldObjekt.h"
#include "fields/FieldKinds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Decides which of the two tests does any work. Empty, the parent test runs and the child test
// skips; set, it is the other way round. The value is the folder the child saves its pictures to,
// handed over through RunScreenChild.
const char* const ShotFolderVariable = "TAFELWERK_AREA_DIALOG_SHOTS";

// One row drives both processes: the child opens the dialog for Type and writes Prefix-pageN
// files, the parent looks for the same names. Pages therefore has to fit the real dialog, or a
// page is left out of the comparison.
struct TShotDialog {
    int Type;
    const char* Prefix;
    int Pages;
};

// Three, four and four pages give eleven pictures; the label area dialog adds the twelfth outside
// this table.
const TShotDialog Dialogs[] = {
    {ftFlaeche, "area-dialog", 3},
    {ftGrafik, "graphic-dialog", 4},
    {ftObjekt, "object-dialog", 4},
};

// Window id 0 stands for the whole screen, so the rectangle is in screen coordinates and whatever
// lies on top is in the picture too. The pixels must already be painted when this is called.
QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// Puts a filled field into the window's document and returns a pointer that does not own it: the
// document's field list takes over the object and keeps it alive.
TFeldBasis* AddField(TFrmMain& window, int type, float left, float top)
{
    auto made = CreateFieldOfType(type, &window.LayoutWindow());
    // Taken before the std::move below empties the smart pointer; the later calls need the
    // address.
    TFeldBasis* field = made.get();
    field->SetArea(window.State().CurrentArea());
    field->SetLeft(left);
    field->SetTop(top);
    field->SetWidth(400);
    field->SetHeight(200);
    field->ClearNewField();
    // The picture is assembled in memory, so the test depends on no graphic file on disk.
    if (type == ftGrafik) {
        using namespace MetafileBytes;
        static_cast<TFeldGrafik*>(field)->SetData(Wmf(WmfRecord(0x02FC, {0, ColorLow(200, 0), ColorHigh(0), 0})
                                                          + WmfRecord(0x012D, {0})
                                                          + WmfRecord(0x0418, {100, 200, 0, 0}),
                                                      TPlaceable{0, 0, 200, 100, 1000}));
        static_cast<TFeldGrafik*>(field)->Name = "ellipse.wmf";
    }
    if (type == ftObjekt)
        static_cast<TFeldObjekt*>(field)->LoadOleObject(QByteArray::fromHex("D0CF11E0A1B11AE1") + "object");
    // The cast asks for the class and not for the type number, so a field kind derived from
    // TFeldFlaeche would get the outline as well.
    if (auto* area = dynamic_cast<TFeldFlaeche*>(field)) {
        area->SetOutlineOn(true);
        area->Line().Width = 10;
    }
    // Ownership passes to the list here, ahead of the tree node, which is made from the plain
    // pointer.
    window.Document().Felder().Add(std::move(made));
    window.Document().Felder().AddFieldTreeNode(field);
    window.Document().Felder().RebuildTree();
    return field;
}

} // namespace

TEST(AreaDialogsScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageOfTheFourDialogs";
    // Fixes German number formats before a window exists, so numbers in the pictures do not depend
    // on the machine's locale.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        // The inner block makes the window go away before the field dialogs are unregistered and
        // the controls are ended.
        TFrmMain window{{}};
        window.NewLayout();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        // The screen grabs need real pixels, so nothing goes on until the X server has shown the
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const TShotDialog& shot : Dialogs) {
            TFeldBasis* field = AddField(window, shot.Type, 100, 100);
            // Each new field is placed at the same spot as the one before, so it is selected by
            // its pointer and not by a click that could hit a neighbour.
            window.MouseEditor().SelectFromTree(field, true, true);
            QTest::qWait(300);
            // Set before the dialog is opened, because EditCurrentField returns only after the
            // dialog has closed. What happens inside the dialog has to happen in this hook.
            SetModalHook([&](QDialog& shown) {
                auto* dialog = qobject_cast<TFieldDialog*>(&shown);
                // A window of another class, such as a message, is closed with OK so that the
                // child does not wait for a user.
                if (!dialog) {
                    shown.done(mrOk);
                    return;
                }
                dialog->move(120, 60);
                std::cout << shot.Prefix << " title " << dialog->windowTitle().toStdString() << std::endl;
                // Pages count from 0 here but from 1 in the file names: page 0 of the first row
                // becomes area-dialog-page1.png, the name the parent builds with its own loop.
                for (int page = 0; page < shot.Pages; ++page) {
                    dialog->Pages()->SetActivePage(dialog->Page(page));
                    // Gives the new page half a second to be laid out and painted before it is
                    // photographed.
                    QTest::qWait(500);
                    ASSERT_TRUE(Grab(dialog->frameGeometry())
                                    .save(folder + QString("/%1-page%2.png").arg(shot.Prefix).arg(page + 1), "PNG"));
                }
                // Verwerfen ends the modal loop, which lets EditCurrentField return and the next
                // field have its turn.
                QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
            });
            window.Dialogs().EditCurrentField(0);
            // The hook refers to variables of this loop pass, so it is removed before they go out
            // of scope.
            SetModalHook(nullptr);
            QTest::qWait(200);
        }

        // The label area dialog behind the main window's command.
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgBereichLayout*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            dialog->move(120, 60);
            QTest::qWait(500);
            std::cout << "label-area title " << dialog->windowTitle().toStdString() << std::endl;
            ASSERT_TRUE(Grab(dialog->frameGeometry()).save(folder + "/label-area-dialog-page1.png", "PNG"));
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        });
        window.Commands().DoLabel();
        SetModalHook(nullptr);
        QTest::qWait(200);
    }
    // The window is gone by now; the dialogs are taken back first and the controls, which were
    // started first, come last.
    UnregisterFieldDialogs();
    EndControls();
}

TEST(AreaDialogsScreen, EveryPageOfTheFourDialogs)
{
    // In the child process the variable is set. Without this skip a child that ran this test would
    // start a further child.
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    // An ASSERT, since without a successful child there are neither titles nor pictures to look
    // at.
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "AreaDialogsScreen.Child", out, 240000));
    // The child only prints the titles and the parent judges them here. The prefix in front ties
    // each title to its own dialog, and contains() leaves open what follows the text.
    EXPECT_TRUE(out.contains("area-dialog title Eigenschaften des Flächenfeldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("graphic-dialog title Eigenschaften des Grafik-Feldes:")) << out.toStdString();
    EXPECT_TRUE(out.contains("object-dialog title Informationen zum Objekt: ")) << out.toStdString();
    EXPECT_TRUE(out.contains("label-area title Layout: ")) << out.toStdString();

    QStringList names{"label-area-dialog-page1"};
    for (const TShotDialog& shot : Dialogs)
        for (int page = 1; page <= shot.Pages; ++page)
            names << QString("%1-page%2").arg(shot.Prefix).arg(page);
    for (const QString& name : names) {
        QImage image(dir.path() + "/" + name + ".png");
        // A null image means the file is missing or unreadable, and there would be nothing to
        // compare.
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        // Brings the loaded PNG to one fixed pixel format, whatever format the loader chose.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // EXPECT and not ASSERT, so one differing page does not hide the results of the pages
        // after it.
        EXPECT_TRUE(TestSupport::MatchesReference(image, "dialogs/" + name, 8, 0.02)) << name.toStdString();
    }
}
