#include "XTestKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

namespace {

Display* Dpy(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

XTestKeys::XTestKeys(const QString& display)
{
    Display* dpy = XOpenDisplay(display.toLocal8Bit().constData());
    if (!dpy)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
        XCloseDisplay(dpy);
        return;
    }
    FDisplay = dpy;
}

XTestKeys::~XTestKeys()
{
    if (FDisplay)
        XCloseDisplay(Dpy(FDisplay));
}

bool XTestKeys::SetAutoRepeat(int delayMs, int intervalMs)
{
    if (!FDisplay)
        return false;
    XAutoRepeatOn(Dpy(FDisplay));
    const bool set = XkbSetAutoRepeatRate(Dpy(FDisplay), XkbUseCoreKbd, unsigned(delayMs), unsigned(intervalMs));
    XSync(Dpy(FDisplay), False);
    return set;
}

bool XTestKeys::Key(const char* keysymName, bool press)
{
    if (!FDisplay)
        return false;
    const KeySym symbol = XStringToKeysym(keysymName);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(Dpy(FDisplay), symbol);
    if (code == 0)
        return false;
    const bool sent = XTestFakeKeyEvent(Dpy(FDisplay), code, press ? True : False, CurrentTime);
    XFlush(Dpy(FDisplay));
    return sent;
}

} // namespace TestSupport
