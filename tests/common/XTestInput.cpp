/*
 * Drives an X server through Xlib: it sends fake key, motion and button events, asks for window
 * positions and stacking, and runs a window manager as a child process. One connection, opened in
 * the constructor and closed in the destructor, serves the methods of XTestInput, which return
 * false without it. The sending calls flush their request, the asking calls sync first.
 * WindowManagerRuns opens a connection of its own, so TWindowManager can poll it until the manager
 * has announced itself.
 */
#include "XTestInput.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

namespace {

Display* Dpy(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

XTestInput::XTestInput(const QString& display)
{
    Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
    if (!dpy)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // A server without XTEST is disconnected here, so FDisplay stays null and the destructor has
    // nothing to close.
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
        XCloseDisplay(dpy);
        return;
    }
    FDisplay = dpy;
}

XTestInput::~XTestInput()
{
    if (FDisplay)
        XCloseDisplay(Dpy(FDisplay));
}

bool XTestInput::SetAutoRepeat(int delayMs, int intervalMs)
{
    if (!FDisplay)
        return false;
    XAutoRepeatOn(Dpy(FDisplay));
    const bool set = XkbSetAutoRepeatRate(Dpy(FDisplay), XkbUseCoreKbd, unsigned(delayMs), unsigned(intervalMs));
    // The round trip makes the server handle both requests before the call returns, so a key
    // pressed next already repeats at the new rate.
    XSync(Dpy(FDisplay), False);
    return set;
}

bool XTestInput::Key(const char* keysymName, bool press)
{
    if (!FDisplay)
        return false;
    const KeySym symbol = XStringToKeysym(keysymName);
    // An unknown name and a symbol that no key carries both end as code 0, which is no valid key
    // code. Only the key itself is sent: a symbol that needs Shift needs a separate press of
    // Shift.
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(Dpy(FDisplay), symbol);
    if (code == 0)
        return false;
    const bool sent = XTestFakeKeyEvent(Dpy(FDisplay), code, press ? True : False, CurrentTime);
    // The fake event is only queued in Xlib's buffer until it is flushed; a test waiting for its
    // effect could otherwise wait in vain.
    XFlush(Dpy(FDisplay));
    return sent;
}

bool XTestInput::MoveTo(const QPoint& at)
{
    if (!FDisplay)
        return false;
    // Screen -1 stands for the screen the pointer is on.
    const bool sent = XTestFakeMotionEvent(Dpy(FDisplay), -1, at.x(), at.y(), CurrentTime);
    XFlush(Dpy(FDisplay));
    return sent;
}

bool XTestInput::Button(int button, bool press)
{
    if (!FDisplay || button < 1)
        return false;
    const bool sent = XTestFakeButtonEvent(Dpy(FDisplay), unsigned(button), press ? True : False, CurrentTime);
    XFlush(Dpy(FDisplay));
    return sent;
}

bool XTestInput::WindowPlace(unsigned long window, QPoint& place)
{
    if (!FDisplay || !window)
        return false;
    Display* dpy = Dpy(FDisplay);
    XSync(dpy, False);
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's own origin (0, 0) gives its inside, not the corner of a frame
    // around it.
    if (!XTranslateCoordinates(dpy, Window(window), DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
        return false;
    place = QPoint(x, y);
    return true;
}

namespace {

// The window's ancestor right below the root window (the window itself for an unframed one); 0
// when the window is unknown.
Window TopLevelOf(Display* dpy, Window window)
{
    const Window root = DefaultRootWindow(dpy);
    // Climbs one parent per turn. For a client in a frame, the first query gives the frame, the
    // second gives the root, and the frame is returned. The root itself has no parent, so the loop
    // ends with 0.
    while (window) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, window, &rootReturn, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

} // namespace

bool XTestInput::StandsAbove(unsigned long upper, unsigned long lower)
{
    if (!FDisplay)
        return false;
    Display* dpy = Dpy(FDisplay);
    XSync(dpy, False);
    // Stacking order compares only siblings, so both windows are first replaced by their ancestors
    // among the root's children. Two windows in one frame have no order here and give false.
    const Window top = TopLevelOf(dpy, Window(upper)), bottom = TopLevelOf(dpy, Window(lower));
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!top || !bottom || top == bottom
        || !XQueryTree(dpy, DefaultRootWindow(dpy), &rootReturn, &parent, &children, &count))
        return false;
    // Bottom to top.
    int topIndex = -1, bottomIndex = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == top)
            topIndex = int(i);
        if (children[i] == bottom)
            bottomIndex = int(i);
    }
    if (children)
        XFree(children);
    return topIndex >= 0 && bottomIndex >= 0 && topIndex > bottomIndex;
}

bool WindowManagerRuns(const QString& name)
{
    Display* display = XOpenDisplay(name.toLocal8Bit().constData());
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, with no items, so the item count decides.
    const bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &items, &after, &data)
            == Success
        && items == 1;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return runs;
}

TWindowManager::TWindowManager(const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    FProcess.setProcessEnvironment(env);
    FProcess.start("evilwm", {"-fn", "fixed"});
    if (!FProcess.waitForStarted(10000)) {
        FError = "evilwm did not start: install the Debian package evilwm";
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // A started process has not yet taken over the root window, hence the polling every 50 ms for
    // up to 10 s.
    while (!WindowManagerRuns(display) && clock.elapsed() < 10000)
        QThread::msleep(50);
    if (!WindowManagerRuns(display))
        FError = "evilwm does not manage the display " + display;
}

TWindowManager::~TWindowManager()
{
    FProcess.terminate();
    if (!FProcess.waitForFinished(5000))
        FProcess.kill();
    FProcess.waitForFinished(2000);
}

} // namespace TestSupport
