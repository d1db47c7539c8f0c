// The frame dialog on a real X server: this test program runs itself as a child on a private
// Xvfb; the child opens the main window with a frame field and photographs the four kind tabs,
// the page of the inner area and the three editors behind the tabs. Beside it, the 17 corner
// samples of the corner list against their reference picture.
#include "TestSupport.h"
#include "ScreenChild.h"
#include "XvfbDisplay.h"
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/DlgColors.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/FieldDialog.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/frame/DlgFarbenMuster.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/frame/DlgRahmenMuster.h"
#include "dialogs/frame/DlgRahmenZeichen.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FieldKinds.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/frame/FrameSketches.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Names the environment variable that hands the target folder to the child. Whether it is set also
// decides which of the two tests does its work and which one skips.
const char* const ShotFolderVariable = "TAFELWERK_FRAME_DIALOG_SHOTS";
// File names shared by both processes. The first four are indexed by kind page in the child, so
// their order must follow the pages; the others are repeated there as literals and must match.
const char* const Shots[] = {"lines", "picture",     "symbols",     "patterns",
                             "inner", "symbol-char", "pattern-row", "colour-sequence"};

// Copies the area from the screen instead of rendering the widget, so the window must really be
// shown and not be covered by another.
QImage Grab(const QWidget& window)
{
    const QRect rect = window.frameGeometry();
    return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

void Save(const QWidget& window, const QString& folder, const char* name)
{
    // Gives the window time to be drawn on the display before the screen is copied.
    QTest::qWait(500);
    ASSERT_TRUE(Grab(window).save(folder + "/" + name + ".png", "PNG")) << name;
}

} // namespace

TEST(FrameDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of KindTabsAndEditors";
    // Fixes the number format, so the decimal commas in the pictures do not depend on the
    // machine's locale.
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    StartControls();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    {
        // The block destroys the main window before the dialogs are unregistered and the controls
        // are ended below.
        TFrmMain window{{}};
        window.NewLayout();
        auto made = CreateFieldOfType(ftRahmen, &window.LayoutWindow());
        auto* frame = static_cast<TFeldRahmen*>(made.get());
        frame->SetArea(window.State().CurrentArea());
        frame->SetLeft(100);
        frame->SetTop(100);
        frame->SetWidth(500);
        frame->SetHeight(300);
        // The rows are varied so that one picture shows the opacity text, another corner style and
        // a white line on its grey cell.
        frame->LineRows[1].Alpha = 128;
        frame->LineRows[1].CornerStyle = 8;
        frame->LineRows[2].Colour = 0xFFFFFF;
        frame->PatternRows.push_back(TDlgFeldRahmen::DefaultPatternRow());
        frame->PatternRows[0].Gradient = true;
        frame->ClearNewField();
        // The document takes over the field here; the raw pointers stay usable because the object
        // itself does not move.
        TFeldBasis* field = window.Document().Felder().Add(std::move(made));
        window.Document().Felder().AddFieldTreeNode(field);
        window.Document().Felder().RebuildTree();
        window.move(0, 0);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // EditCurrentField works on the current field, so it has to be selected first.
        window.MouseEditor().SelectFromTree(field, true, true);
        QTest::qWait(300);

        // Tells the hook under which name to save the next editor. It is set before each click and
        // is null while no editor is expected.
        const char* editor = nullptr;
        // The hook is entered again from within itself: the clicks below open modal editors, which
        // arrive here as other dialogs, are saved and closed, and only then does click() return.
        SetModalHook([&](QDialog& shown) {
            auto* dialog = qobject_cast<TDlgFeldRahmen*>(&shown);
            if (!dialog) {
                // An editor: photographed and cancelled.
                if (editor && !qobject_cast<TDlgColors*>(&shown)) {
                    shown.move(160, 80);
                    shown.show();
                    Save(shown, folder, editor);
                }
                // Every other dialog must be ended here, or the click that opened it would not
                // return and the child would hang.
                shown.done(7);
                return;
            }
            dialog->move(120, 40);
            dialog->Pages()->SetActivePage(dialog->Page(0));
            for (int kind = 0; kind < 4; ++kind) {
                dialog->KindPages()->SetActivePage(dialog->KindPages()->Page(kind));
                Save(*dialog, folder, Shots[kind]);
            }
            dialog->Pages()->SetActivePage(dialog->Page(1));
            Save(*dialog, folder, "inner");
            dialog->Pages()->SetActivePage(dialog->Page(0));
            dialog->KindPages()->SetActivePage(dialog->KindPages()->Page(raSymbole));
            editor = "symbol-char";
            dialog->findChild<QPushButton*>("BtnRSZeichen")->click();
            dialog->KindPages()->SetActivePage(dialog->KindPages()->Page(raMuster));
            editor = "pattern-row";
            dialog->findChild<QPushButton*>("BtnMRMuster")->click();
            editor = "colour-sequence";
            dialog->findChild<QPushButton*>("BtnMRFarbe")->click();
            editor = nullptr;
            QTest::mouseClick(dialog->Buttons()->Button(TFraDlgButtons::acVerwerfen), Qt::LeftButton);
        });
        window.Dialogs().EditCurrentField(0);
        // The hook refers to locals of this block and must be gone before they are.
        SetModalHook(nullptr);
        QTest::qWait(300);
    }
    UnregisterFieldDialogs();
    EndControls();
}

TEST(FrameDialogScreen, KindTabsAndEditors)
{
    // Inside the child this test must not start yet another child.
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    // The child is chosen by its test name as text, so renaming that test means changing this
    // string too.
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "FrameDialogScreen.Child", out, 180000));
    for (const char* name : Shots) {
        QImage image(dir.path() + "/" + name + ".png");
        ASSERT_FALSE(image.isNull()) << name;
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Pictures from the screen are allowed small deviations; the corner samples below are
        // painted straight into an image and get none.
        EXPECT_TRUE(TestSupport::MatchesReference(image, QString("dialogs/frame-dialog-") + name, 8, 0.02)) << name;
    }
}

// The samples of the corner list, in its order, black on white, at 48 pixels high so that their
// shapes can be told apart in the reference picture.
TEST(FrameDialogScreen, TheSeventeenCornerSamples)
{
    // One slot of 50 pixels per sample: 17 samples make 850 pixels, and sample 4 fills the columns
    // from 200 to 249.
    QImage image(CornerStyleCount * 50, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        for (int i = 0; i < CornerStyleCount; ++i)
            DrawCornerSketch(painter, QRect(i * 50, 0, 50, 48), TDlgFeldRahmen::CornerOrder[i], Qt::white, Qt::black);
    }
    EXPECT_TRUE(TestSupport::MatchesReference(image, "dialogs/frame-corner-samples", 0, 0));
}
