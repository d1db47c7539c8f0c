// F1 in a pop-up on a real X server with a window manager whose focus follows the pointer
// (evilwm): the month pop-up of the label sheet dialog, run modally over the dialog that runs
// modally, and the element fill pop-up of the pattern fill designer. The help window stands where
// the user left it, away from the pointer, open beside the dialog or closed. The pop-up closes (a
// pop-up closes when another window takes the focus), the help window becomes the active window
// and takes the keys the user types through the X server: Page Down scrolls its page, Escape
// closes the help only, and the dialog beneath stays open with what was set in it.
//
// This test program runs itself as a child on a private Xvfb with evilwm; the parent starts the
// server, the window manager and the child and reads the child's verdict.
#include "DialogFixture.h"
#include "HelpTestSupport.h"
#include "ScreenChild.h"
#include "XTestInput.h"
#include "fill/FillPagesSupport.h"

#include "controls/ControlsStart.h"
#include "controls/ExpandBox.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/fill/FrmPatternFill.h"
#include "document/EtikettenPool.h"
#include "document/FavoritenPool.h"
#include "editor/sheets/TWK_LayoutBlattDlg.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

using namespace DialogTest;
using namespace HelpTest;
using TestSupport::XTestInput;

namespace {

// Where the help window stands: the lower right of the 1280 × 1024 screen, away from the dialogs.
const QRect HelpPlace(840, 690, 420, 320);

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Waits until the condition has held for 800 ms on end; false when it does not within the time.
bool Settled(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QElapsedTimer clock, held;
    clock.start();
    held.start();
    while (held.elapsed() < 800) {
        if (clock.elapsed() > milliseconds)
            return false;
        if (!condition())
            held.restart();
        QTest::qWait(50);
    }
    return true;
}

void Tap(XTestInput& input, const char* key)
{
    input.Key(key, true);
    input.Key(key, false);
}

// What became of one F1 in a pop-up.
struct TOutcome {
    bool PopUpClosed = false; // by the F1, before anything else closed it
    bool HelpActive = false;  // the program's active window is the help window
    bool PageDownScrolled = false;
    bool EscapeClosedHelp = false;
    bool DialogStayed = false; // the dialog beneath is open after the Escape
    bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TOutcome& o)
{
    return out << "pop-up closed " << o.PopUpClosed << ", help active " << o.HelpActive << ", Page Down scrolled "
               << o.PageDownScrolled << ", Escape closed the help " << o.EscapeClosedHelp << ", dialog stayed "
               << o.DialogStayed;
}

// The keys after F1: Page Down, then Escape, typed through the X server.
void TypeIntoHelp(XTestInput& input, QWidget& dialog, TOutcome& outcome)
{
    THelpViewer* viewer = Viewer();
    if (!viewer)
        return;
    QTest::qWait(400); // the window manager's turn
    outcome.HelpActive = WaitFor([viewer] { return QApplication::activeWindow() == viewer; }, 2000);
    QScrollBar* bar = viewer->Browser()->verticalScrollBar();
    bar->setValue(0);
    Tap(input, "Next");
    outcome.PageDownScrolled = WaitFor([bar] { return bar->value() > 0; }, 2000);
    Tap(input, "Escape");
    outcome.EscapeClosedHelp = WaitFor([viewer] { return !viewer->isVisible(); }, 2000);
    QTest::qWait(200);
    outcome.DialogStayed = dialog.isVisible();
}

class HelpFromPopUpOnXRun : public DialogEditor {
protected:
    void SetUp() override
    {
        StartControls();
        StartHelp();
    }
    void TearDown() override
    {
        TFrmPatternFill::FreeInstance();
        TDlgFuellung::FreeInstance();
        EndHelp();
    }
};

} // namespace

TEST(HelpFromPopUpOnX, TheHelpOpenedFromAPopUpTakesTheKeys)
{
    EXPECT_TRUE(TestSupport::RunChildUnderWindowManager({"--gtest_filter=HelpFromPopUpOnXRun.Child"}));
}

// Run by the test above in its child, on the X server.
TEST_F(HelpFromPopUpOnXRun, Child)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "runs as the child of HelpFromPopUpOnX.TheHelpOpenedFromAPopUpTakesTheKeys";
    XTestInput input(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(input.Ok()) << "no XTEST on the display";
    Window.move(0, 560);
    QTemporaryDir folder;
    TEtikettenPool catalogue;
    TFavoritenPool favourites{catalogue};
    catalogue.SetFolder(folder.path());
    favourites.SetFolder(folder.path());

    // The help window where the user left it, away from the pointer; open when the dialog starts
    // (it goes on beside it), or closed again.
    const auto placeHelp = [&](bool open) {
        ASSERT_TRUE(ApplicationHelpJump(QStringLiteral("Einstellungen")));
        QPointer<THelpViewer> viewer = Viewer();
        ASSERT_TRUE(viewer);
        viewer->setGeometry(HelpPlace);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        QTest::qWait(300);
        if (!open) {
            viewer->close();
            ASSERT_TRUE(WaitFor([&] { return !viewer->isVisible(); }));
        }
    };

    // The month pop-up of the label sheet dialog, which runs modally, on the page of the print
    // date with a fixed date chosen.
    const auto monthPopUp = [&](bool helpOpen) {
        TOutcome month;
        placeHelp(helpOpen);
        TDlgLayoutBlatt dialog(T.Doc, true, catalogue, favourites, false);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.move(20, 20);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* options = dialog.findChild<QTabWidget*>("PCOptionen");
        auto* fixedDate = dialog.findChild<QRadioButton*>("RBDatumFest");
        auto* date = dialog.findChild<QDateEdit*>("DEDatum");
        if (!options || !fixedDate || !date) {
            ADD_FAILURE() << "no print date page";
            return month;
        }
        // The help window open before goes on beside the dialog.
        if (helpOpen
            && !WaitFor([&] { return Viewer() && Viewer()->parentWidget() == &dialog && Viewer()->isVisible(); }))
            ADD_FAILURE() << "the help window did not go on beside the dialog";
        QTest::qWait(500);
        // The user clicks the tab of the print date, away from the help window, and chooses a
        // fixed date; the pointer rests there.
        input.MoveTo(options->tabBar()->mapToGlobal(options->tabBar()->tabRect(1).center()));
        QTest::qWait(200);
        input.Button(1, true);
        input.Button(1, false);
        if (!WaitFor([&] { return options->currentIndex() == 1; })) {
            ADD_FAILURE() << "the click did not reach the dialog's tab";
            return month;
        }
        fixedDate->click();
        const QDate chosen = date->date();
        // The dialog keeps the focus for a while: the window manager is through with the windows
        // it mapped (the help window passing to the dialog is shown anew).
        if (!Settled([&] { return QApplication::activeWindow() == &dialog; })) {
            ADD_FAILURE() << "the dialog did not keep the focus";
            return month;
        }
        bool pressed = false, leftOpen = false;
        // (The timers go with the dialog: this run may be over before they are due.)
        QTimer::singleShot(300, &dialog, [&] {
            if (!QApplication::activePopupWidget())
                return;
            Tap(input, "F1");
            pressed = true;
        });
        // Should the pop-up stay open, it is closed after a while, and that is noted.
        QTimer::singleShot(3000, &dialog, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                leftOpen = true;
                popup->hide();
            }
        });
        dialog.ShowMonthPopup();
        month.PopUpClosed = pressed && !leftOpen;
        if (!WaitFor([] { return Viewer() && Viewer()->isVisible(); })) {
            ADD_FAILURE() << "no help window";
            return month;
        }
        EXPECT_EQ(Shown(), QStringLiteral("html/Etikettenbogen.htm"));
        TypeIntoHelp(input, dialog, month);
        EXPECT_EQ(date->date(), chosen) << "the pop-up chose nothing";
        EXPECT_TRUE(fixedDate->isChecked()) << "the dialog kept its settings";
        return month;
    };
    const TOutcome taken{true, true, true, true, true};
    const TOutcome fresh = monthPopUp(false);
    std::cout << "month pop-up, the help opened anew: " << fresh << std::endl;
    EXPECT_EQ(fresh, taken) << "month pop-up, the help opened anew";
    const TOutcome beside = monthPopUp(true);
    std::cout << "month pop-up, the help open beside: " << beside << std::endl;
    EXPECT_EQ(beside, taken) << "month pop-up, the help open beside";

    // The element fill pop-up under a box of the star pattern's page of the fill designer, the
    // help open beside.
    TOutcome pattern;
    placeHelp(true);
    TFillInfo fill(true, 1);
    fill.SetPattern(FillTest::DefaultPattern(pkStar).get());
    QTimer::singleShot(300, [&] {
        auto* designer = qobject_cast<TDlgFuellung*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        const auto close = qScopeGuard([&] { designer->DiscardButton()->click(); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(designer));
        // The help window open before goes on beside the designer, and the window manager is
        // through with it.
        ASSERT_TRUE(WaitFor([&] { return Viewer() && Viewer()->parentWidget() == designer && Viewer()->isVisible(); }));
        QTest::qWait(800);
        auto* box = designer->findChild<TExpandBox*>("EBStarFill");
        ASSERT_NE(box, nullptr);
        // Where the server has the designer (the program may hear of the window manager's
        // placing later).
        QPoint place;
        ASSERT_TRUE(input.WindowPlace(designer->winId(), place));
        input.MoveTo(place + box->mapTo(designer, box->rect().center()));
        QTest::qWait(300);
        input.Button(1, true);
        input.Button(1, false);
        ASSERT_TRUE(WaitFor([] { return TFrmPatternFill::Exists() && TFrmPatternFill::Instance()->isVisible(); }))
            << "the element fill pop-up did not open";
        QTest::qWait(300);
        Tap(input, "F1");
        // The help window is open already: F1 shows the page of the pattern's page.
        ASSERT_TRUE(WaitFor([] { return Shown() == QStringLiteral("html/Fuellung-Sterne.htm"); }))
            << Shown().toStdString();
        ASSERT_TRUE(Viewer() && Viewer()->isVisible()) << "no help window";
        pattern.PopUpClosed = WaitFor([] { return !TFrmPatternFill::Instance()->isVisible(); }, 2000);
        TypeIntoHelp(input, *designer, pattern);
    });
    TDlgFuellung::Execute(&fill);
    std::cout << "element fill pop-up, the help open beside: " << pattern << std::endl;
    EXPECT_EQ(pattern, taken) << "element fill pop-up";
}
