// The graphic text dialog, the font list, the font editor and the picture assignment on a real X
// server: this program runs itself as a child on a private Xvfb; the child opens the main window
// with a graphic text field and photographs every page of the dialog and each font window.
#include "../../fields/graphictext/GraphicTestFonts.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "base/Optionen.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/graphictext/GraphicFontCharsDlg.h"
#include "dialogs/graphictext/GraphicsFontsDlg.h"
#include "dialogs/graphictext/GraphicsFontsVerwDlg.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FieldKinds.h"
#include "fields/graphictext/FeldGrafikText.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Two tests share this program. EveryPageAndWindow runs where the environment variable is empty;
// it starts the program again for Child alone and names a temporary folder in that variable. Child
// builds the main window around one field, then installs a modal hook before each call that shows
// a dialog. The hook places the dialog, saves its picture in the folder and closes it, so that the
// call returns. Back in the parent, the printed picture count is checked and the files named in
// Shots are compared.
const char* const ShotFolderVariable = "TAFELWERK_GRAPHIC_TEXT_SHOTS";
// Names without ".png". They must agree with the file names that Child puts together, such as
// "/graphictext-page%1.png" with page + 1, or "graphicfonts-assign-" with "files" and "chars".
const QStringList Shots = {"graphictext-page1",        "graphictext-page2",   "graphictext-page3",
                           "graphictext-page4",        "graphictext-page5",   "graphictext-page6",
                           "graphicfonts-list",        "graphicfonts-editor", "graphicfonts-assign-files",
                           "graphicfonts-assign-chars"};

// Reads the pixels from the screen itself (window 0) and not from a widget, so the window frame is
// in the picture, and so is whatever covers the area. The rectangle must be in screen coordinates.
QImage Grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// The wait keeps the event loop running, so the window can finish painting before it is grabbed. A
// failed save ends just this helper; the caller goes on with its next picture.
void Shoot(QWidget& window, const QString& file)
{
    QTest::qWait(500);
    ASSERT_TRUE(Grab(window.frameGeometry()).save(file, "PNG"));
}

} // namespace

TEST(GraphicTextScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of EveryPageAndWindow";
    using namespace GraphicTest;
    // Set before a window exists, so that numbers in the pictures are written the German way on a
    // computer with another locale too.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    QTemporaryDir pictures;
    // Eight files, "Bild A.png" to "Bild H.png", each in the colour of its letter. The parent
    // expects this count as "pictures 8".
    for (const QChar ch : QStringLiteral("ABCDEFGH")) {
        QFile file(pictures.filePath(QString("Bild %1.png").arg(ch)));
        file.open(QIODevice::WriteOnly);
        file.write(SolidPng(30, 40, ColourOf(ch)));
    }
    // The picture assignment dialog opens in this folder, so the path has to be set before that
    // dialog runs.
    OptGSPath = pictures.path() + "/";
    {
        PoolGuard guard;
        GraphicFontsPool().AddFont(Font("Bunt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 30, 40));
        GraphicFontsPool().AddFont(Font("Klein", "abc", 20, 20));
        TFrmMain window{{}};
        window.NewLayout();
        auto made = CreateFieldOfType(ftGrafikText, &window.LayoutWindow());
        // The pointer is taken while made still holds the field. Further down made is moved into
        // the document's list, and from there on the field is reached through the pointer that Add
        // returns.
        auto* text = static_cast<TFeldGrafikText*>(made.get());
        text->SetArea(window.State().CurrentArea());
        text->SetLeft(100);
        text->SetTop(150);
        text->SetWidth(600);
        text->SetHeight(250);
        text->SetGraphicText("ABC");
        text->SetRotateChars(true);
        text->ClearNewField();
        TFeldBasis* field = window.Document().Felder().Add(std::move(made));
        window.Document().Felder().AddFieldTreeNode(field);
        window.Document().Felder().RebuildTree();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.MouseEditor().SelectFromTree(field, true, true);
        QTest::qWait(300);

        // The hook has to stand before EditCurrentField, because that call shows the dialog and
        // comes back when it is closed. A window that is not a field dialog, such as a message, is
        // answered with mrOk.
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TFieldDialog*>(&shown);
            if (!dialog) {
                shown.done(mrOk);
                return;
            }
            dialog->move(60, 30);
            // Pages count from 0 in the dialog and from 1 in the file names: page 0 becomes
            // "graphictext-page1.png", page 5 "graphictext-page6.png".
            for (int page = 0; page < 6; ++page) {
                dialog->Pages()->SetActivePage(dialog->Page(page));
                Shoot(*dialog, folder + QString("/graphictext-page%1.png").arg(page + 1));
            }
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
        });
        window.Dialogs().EditCurrentField(0);

        TGraphicFont* bunt = GraphicFontsPool().FindFont("Bunt");
        SetModalHook([&](QDialog& shown) {
            auto* list = qobject_cast<TDlgGraphicsFontVerw*>(&shown);
            ASSERT_NE(list, nullptr);
            list->move(60, 30);
            // A fixed row gives the list the same selection in each run.
            list->FontList()->setCurrentRow(0);
            Shoot(*list, folder + "/graphicfonts-list.png");
            list->done(mrOk);
        });
        TDlgGraphicsFontVerw::Execute(&window);

        SetModalHook([&](QDialog& shown) {
            auto* editor = qobject_cast<TDlgGraphicFonts*>(&shown);
            ASSERT_NE(editor, nullptr);
            editor->move(20, 10);
            editor->resize(1000, 760);
            Shoot(*editor, folder + "/graphicfonts-editor.png");
            editor->done(TDlgGraphicFonts::ResultDiscard);
        });
        TDlgGraphicFonts::Execute(*bunt, &window);

        SetModalHook([&](QDialog& shown) {
            auto* assign = qobject_cast<TDlgGraphicsFontChars*>(&shown);
            ASSERT_NE(assign, nullptr);
            assign->move(10, 10);
            assign->resize(1200, 900);
            QTest::qWait(800); // the scan and the thumbnails
            // Selected before the second wait, so that the selection is already drawn when the
            // boxes are grabbed.
            if (!assign->FileCells().empty())
                assign->SelectFile(assign->FileCells().front());
            // The folder tree shows the computer's folders: only the two boxes are compared.
            QTest::qWait(300);
            for (auto [box, name] : {std::pair<QWidget*, const char*>{assign->FileBox(), "files"},
                                     std::pair<QWidget*, const char*>{assign->CharBox(), "chars"}}) {
                // The boxes are children of the dialog and their own positions are relative to the
                // parent; the grab needs the position on the screen.
                const QRect r(box->mapToGlobal(QPoint(0, 0)), box->size());
                ASSERT_TRUE(Grab(r).save(folder + "/graphicfonts-assign-" + name + ".png", "PNG"));
            }
            // Standard output is the way back to the parent, which looks for this text with the
            // number 8.
            std::cout << "pictures " << assign->FileCells().size() << std::endl;
            assign->done(TDlgGraphicsFontChars::ResultDiscarded);
        });
        TDlgGraphicsFontChars::Execute(*bunt, &window);
        // The hook refers to locals of this block, so it is taken out before they go.
        SetModalHook(nullptr);
        QTest::qWait(200);
    }
    // The block above has ended: the main window and the pool guard are gone before the dialogs
    // are unregistered and the controls shut down.
    UnregisterFieldDialogs();
    EndControls();
}

TEST(GraphicTextScreen, EveryPageAndWindow)
{
    // Keeps the child from starting a child of its own when the variable is already set.
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    // Without a successful child there are no pictures to compare, so a failure stops the test
    // here.
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "GraphicTextScreen.Child", out, 240000));
    EXPECT_TRUE(out.contains("pictures 8")) << out.toStdString();
    TestSupport::ExpectScreensMatch(dir.path(), Shots);
}
