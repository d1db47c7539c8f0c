// The status window on an X server with a window manager (evilwm, a plain one, as the program
// meets on many desktops): opening a layout shows "Status ..." for the reading and hides it again.
// The window manager maps a shown window in its own time; a window hidden before it did so must
// not stay on the screen. A layout is opened 20 times in a row; after each opening, and a moment
// for the window manager, the X server itself (asked through a connection of its own) reports no
// viewable window of that title, neither the status window nor any other.
//
// The window runs in a child of this test program started on the private X server; the parent
// starts the server, the window manager and the child and reads the child's verdict.
#include "ScreenChild.h"
#include "TestSupport.h"
#include "XTestInput.h"
#include "base/FrmStatus.h"
#include "controls/ControlsStart.h"
#include "document/EtikettenPool.h"
#include "editor/file/LayoutFile.h"
#include "editor/window/FrmMain.h"
#include "fields/FieldKinds.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Last: the X headers' macros clash with names of the program.
#include <X11/Xlib.h>

namespace {

const int Openings = 20;
const char* const StatusTitle = "Status ...";

// The viewable windows titled "Status ..." below the root window, down to the window manager's
// frames, by their X window numbers.
QList<unsigned long> ViewableStatusWindows(Display* display, Window parent, int depth = 0)
{
    QList<unsigned long> found;
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (qstrcmp(name, StatusTitle) == 0)
                found += children[i];
            XFree(name);
        }
        if (depth < 2)
            found += ViewableStatusWindows(display, children[i], depth + 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

TEST(StatusWindowOnX, NoStatusWindowStaysOnTheScreenAfterOpeningLayouts)
{
    EXPECT_TRUE(TestSupport::RunChildUnderWindowManager(
        {"--gtest_also_run_disabled_tests", "--gtest_filter=StatusWindowOnX.DISABLED_OnTheXServer"}, 90000));
}

// Run by the test above in its child, on the X server.
TEST(StatusWindowOnX, DISABLED_OnTheXServer)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    struct TClose {
        Display* D;
        ~TClose() { XCloseDisplay(D); }
    } close{display};

    // The label sheet catalogue the new layout writes goes to a private folder.
    QTemporaryDir catalogue;
    const QString oldFolder = EtikettenPool().Folder();
    EtikettenPool().SetFolder(catalogue.path());
    StartControls();
    StartStatusWindowUnit();
    struct TEnd {
        QString Folder;
        ~TEnd()
        {
            EndStatusWindowUnit();
            EndControls();
            EtikettenPool().SetFolder(Folder);
        }
    } end{oldFolder};
    ASSERT_NE(FrmStatus, nullptr);

    RegisterFieldKinds();
    TFrmMain window({});
    window.NewLayout();
    window.move(0, 0);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir folder;
    const QString document = folder.path() + "/Etikett";
    WriteLayoutFile(document, window.Document(), window.File().PreviewPainter, false);

    QStringList stray;
    for (int opening = 1; opening <= Openings; ++opening) {
        ASSERT_TRUE(window.OpenLayout(document + ".twl")) << opening;
        // The window manager's turn: what it maps late is mapped by now.
        QTest::qWait(300);
        XSync(display, False);
        EXPECT_FALSE(FrmStatus->isVisible()) << opening;
        const QList<unsigned long> shown = ViewableStatusWindows(display, DefaultRootWindow(display));
        if (!shown.isEmpty())
            stray += QStringLiteral("opening %1: %2 viewable (the status window is %3)")
                         .arg(opening)
                         .arg(shown.size())
                         .arg(FrmStatus->winId());
    }
    EXPECT_TRUE(stray.isEmpty()) << stray.join('\n').toStdString();
}
