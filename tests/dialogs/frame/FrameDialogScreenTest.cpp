// The frame dialog on a real X server: this test program runs itself as a child on a private
// Xvfb; the child opens the main window with a frame field and photographs the four kind tabs,
// the page of the inner area and the three editors behind the tabs. Beside it, the 17 corner
// samples of the corner list against their reference picture.
#include "DialogShots.h"
#include "ScreenChild.h"
#include "TestSupport.h"
#include "controls/DlgColors.h"
#include "dialogs/frame/DlgFarbenMuster.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/frame/DlgRahmenMuster.h"
#include "dialogs/frame/DlgRahmenZeichen.h"
#include "document/FeldTypes.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/frame/FrameSketches.h"

#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace DialogShots;

namespace {

const char* const ShotFolderVariable = "TAFELWERK_FRAME_DIALOG_SHOTS";
const char* const Shots[] = {"lines", "picture",     "symbols",     "patterns",
                             "inner", "symbol-char", "pattern-row", "colour-sequence"};

} // namespace

TEST(FrameDialogScreen, Child)
{
    const QString folder = qEnvironmentVariable(ShotFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of KindTabsAndEditors";
    TShotStart start;
    {
        TFrmMain window{{}};
        ASSERT_TRUE(ShowMainWindow(window));
        auto made = MakeField(window, ftRahmen, QRectF(100, 100, 500, 300));
        auto* frame = static_cast<TFeldRahmen*>(made.get());
        frame->LineRows[1].Alpha = 128;
        frame->LineRows[1].CornerStyle = 8;
        frame->LineRows[2].Colour = 0xFFFFFF;
        frame->PatternRows.push_back(TDlgFeldRahmen::DefaultPatternRow());
        frame->PatternRows[0].Gradient = true;
        PlaceField(window, std::move(made));

        // The four kind tabs and the inner area, then the editors behind the buttons: each
        // photographed and cancelled.
        const char* editor = nullptr;
        TPageShots shots{folder, {}, 0, QPoint(120, 40)};
        shots.Other = [&](QDialog& shown) {
            if (editor && !qobject_cast<TDlgColors*>(&shown)) {
                shown.move(160, 80);
                shown.show();
                EXPECT_TRUE(Save(shown, folder, editor));
            }
            shown.done(7);
        };
        shots.Opened = [&](TFieldDialog& shown) {
            auto& dialog = static_cast<TDlgFeldRahmen&>(shown);
            dialog.Pages()->SetActivePage(dialog.Page(0));
            for (int kind = 0; kind < 4; ++kind) {
                dialog.KindPages()->SetActivePage(dialog.KindPages()->Page(kind));
                EXPECT_TRUE(Save(dialog, folder, Shots[kind]));
            }
            dialog.Pages()->SetActivePage(dialog.Page(1));
            EXPECT_TRUE(Save(dialog, folder, "inner"));
            dialog.Pages()->SetActivePage(dialog.Page(0));
            dialog.KindPages()->SetActivePage(dialog.KindPages()->Page(raSymbole));
            editor = "symbol-char";
            dialog.findChild<QPushButton*>("BtnRSZeichen")->click();
            dialog.KindPages()->SetActivePage(dialog.KindPages()->Page(raMuster));
            editor = "pattern-row";
            dialog.findChild<QPushButton*>("BtnMRMuster")->click();
            editor = "colour-sequence";
            dialog.findChild<QPushButton*>("BtnMRFarbe")->click();
            editor = nullptr;
        };
        ShootFieldDialog(window, shots);
        QTest::qWait(300);
    }
}

TEST(FrameDialogScreen, KindTabsAndEditors)
{
    if (!qEnvironmentVariable(ShotFolderVariable).isEmpty())
        GTEST_SKIP();
    QTemporaryDir dir;
    QString out;
    ASSERT_TRUE(TestSupport::RunScreenChild(ShotFolderVariable, dir.path(), "FrameDialogScreen.Child", out, 180000));
    QStringList names;
    for (const char* name : Shots)
        names << name;
    TestSupport::ExpectScreensMatch(dir.path(), names, "dialogs/frame-dialog-");
}

// The samples of the corner list, in its order, black on white, at 48 pixels high so that their
// shapes can be told apart in the reference picture.
TEST(FrameDialogScreen, TheSeventeenCornerSamples)
{
    QImage image(CornerStyleCount * 50, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        for (int i = 0; i < CornerStyleCount; ++i)
            DrawCornerSketch(painter, QRect(i * 50, 0, 50, 48), TDlgFeldRahmen::CornerOrder[i], Qt::white, Qt::black);
    }
    EXPECT_TRUE(TestSupport::MatchesReference(image, "dialogs/frame-corner-samples", 0, 0));
}
