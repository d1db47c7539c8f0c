// The help window on a real X server with a window manager (evilwm, whose focus follows the
// pointer): the user moves the help window with the window manager, and the place he moved it to
// holds while the help passes to a dialog started beside it and back again. The data folder
// dialog of the first start runs; F1 in it opens the help; the help window is dragged away with
// Alt and the left button, as evilwm moves windows; then "Neues Verzeichnis anlegen ..." starts
// its input query, the help window goes on beside it, and the query is answered. The server
// itself is asked where the help window stands: after the drag, while the query runs, and after
// it; and whether the query, which the user just started, is in front of the help window.
//
// This test program runs itself as a child on a private Xvfb with evilwm; the parent starts the
// server, the window manager and the child and reads the child's verdict.
#include "HelpTestSupport.h"
#include "ScreenChild.h"
#include "XTestInput.h"

#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "editor/start/DatenVerzeichnisDlg.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>

using namespace HelpTest;
using TestSupport::XTestInput;

namespace {

// How far the user drags the help window.
const QPoint Drag(-170, -130);

// Waits until the condition holds, events running; false after the time.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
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

// Where the server has the help window now, after a moment for the window manager.
QPoint ServerPlace(XTestInput& input, QWidget& window)
{
    QTest::qWait(600);
    QPoint place(-1, -1);
    EXPECT_TRUE(input.WindowPlace(window.winId(), place));
    return place;
}

std::ostream& operator<<(std::ostream& out, const QPoint& p)
{
    return out << "(" << p.x() << ", " << p.y() << ")";
}

} // namespace

TEST(HelpOnX, TheHelpWindowKeepsThePlaceTheUserMovedItTo)
{
    EXPECT_TRUE(TestSupport::RunChildUnderWindowManager({"--gtest_filter=HelpOnX.Child"}));
}

// Run by the test above in its child, on the X server.
TEST(HelpOnX, Child)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "runs as the child of HelpOnX.TheHelpWindowKeepsThePlaceTheUserMovedItTo";
    XTestInput input(qEnvironmentVariable("DISPLAY"));
    ASSERT_TRUE(input.Ok()) << "no XTEST on the display";
    StartControls();
    StartHelp();
    const auto end = qScopeGuard([] {
        EndHelp();
        EndControls();
    });

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString folder = root.path() + "/Daten/";
    TDlgDatenVerzeichnis dialog;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        const auto close = qScopeGuard([&] { dialog.reject(); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* newFolder = dialog.findChild<QPushButton*>("BtnNeu");
        ASSERT_NE(newFolder, nullptr);
        const QPoint onButton = newFolder->mapToGlobal(newFolder->rect().center());
        // The pointer rests on the dialog's button; F1 opens the help elsewhere.
        input.MoveTo(onButton);
        QTest::qWait(300);
        input.Key("F1", true);
        input.Key("F1", false);
        ASSERT_TRUE(WaitFor([] { return Viewer() && Viewer()->isVisible(); })) << "no help window";
        QPointer<THelpViewer> viewer = Viewer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        ASSERT_EQ(viewer->parentWidget(), &dialog);
        const QPoint opened = ServerPlace(input, *viewer);

        // The user drags it away by its page with Alt and the left button.
        const QPoint grab = viewer->Browser()->mapToGlobal(viewer->Browser()->rect().center());
        input.MoveTo(grab);
        QTest::qWait(200);
        input.Key("Alt_L", true);
        input.Button(1, true);
        for (int step = 1; step <= 10; ++step) {
            input.MoveTo(grab + Drag * step / 10);
            QTest::qWait(30);
        }
        // The window manager follows the last move before the button is let go.
        QTest::qWait(300);
        input.Button(1, false);
        input.Key("Alt_L", false);
        const QPoint moved = ServerPlace(input, *viewer);
        std::cout << "help window opened at " << opened << ", moved to " << moved << "; the program has it at "
                  << viewer->geometry().topLeft() << " " << viewer->windowHandle()->position() << std::endl;
        // The window manager follows the pointer from its first move after the press on: the
        // window goes most of the way.
        ASSERT_GT((moved - opened).manhattanLength(), Drag.manhattanLength() / 2)
            << "the window manager did not move the help window";

        // Back on the dialog's button, a click starts the input query; the help window goes on
        // beside it, where it was moved to.
        QPoint besideQuery(-1, -1);
        bool queryRan = false, queryInFront = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* query = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!query || query == &dialog || !viewer || viewer->parentWidget() != query || !viewer->isVisible())
                return;
            answer.stop();
            EXPECT_EQ(query->parentWidget(), &dialog);
            besideQuery = ServerPlace(input, *viewer);
            queryInFront = input.StandsAbove(query->winId(), viewer->winId());
            queryRan = true;
            query->done(mrCancel);
        });
        answer.start(50);
        input.MoveTo(onButton);
        QTest::qWait(300);
        input.Button(1, true);
        input.Button(1, false);
        ASSERT_TRUE(WaitFor([&] { return queryRan && QApplication::activeModalWidget() == &dialog; }))
            << "the input query did not run";
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->parentWidget(), &dialog);
        const QPoint after = ServerPlace(input, *viewer);
        std::cout << "beside the query at " << besideQuery << ", afterwards at " << after << std::endl;
        EXPECT_EQ(besideQuery, moved) << "the help window jumped when it passed to the query";
        EXPECT_EQ(after, moved) << "the help window jumped when it came back to the dialog";
        EXPECT_EQ(viewer->geometry().topLeft(), moved) << "the program's idea of the place";
        EXPECT_TRUE(queryInFront) << "the help window covered the input query the user started";
        ran = true;
    });
    dialog.Execute(folder, false);
    EXPECT_TRUE(ran);
}
