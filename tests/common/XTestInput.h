#pragma once
// Real input on an X server through its XTEST extension, as a keyboard and a mouse make it: the
// server itself repeats a held key at the rate set here, and a window manager on the server sees
// the pointer and the buttons as a user's (a drag with Alt held moves a window). Also what such
// tests ask the server directly: where a window stands on the screen, which of two is in front,
// and whether a window manager runs. The X headers stay inside the .cpp (their macros clash with the program's names).
#include "ScreenChild.h"
#include "XvfbDisplay.h"

#include <QPoint>
#include <QProcess>
#include <QString>

namespace TestSupport {

class XTestInput {
public:
    // Connects to the display; Ok() is false when it cannot or the server lacks XTEST.
    explicit XTestInput(const QString& display);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool Ok() const { return FDisplay != nullptr; }
    // The server's auto-repeat: on, with its delay and interval in milliseconds.
    bool SetAutoRepeat(int delayMs, int intervalMs);
    // Presses or releases the key of an X key symbol name ("Control_L", "Right", "Down" ...).
    bool Key(const char* keysymName, bool press);
    // Moves the pointer to the point of the screen.
    bool MoveTo(const QPoint& at);
    // Presses or releases a pointer button (1 is the left one) where the pointer is.
    bool Button(int button, bool press);
    // Where the inside of the window (its top-left pixel) stands on the screen, as the server
    // has it; false when the window is unknown.
    bool WindowPlace(unsigned long window, QPoint& place);
    // Whether the first window stands above the second on the screen: their windows below the
    // root (the window manager's frames) in the server's stacking order. False when one is unknown.
    bool StandsAbove(unsigned long upper, unsigned long lower);

private:
    void* FDisplay = nullptr;
};

// Whether a window manager runs on the display: it names its check window on the root window.
bool WindowManagerRuns(const QString& display);

// A plain window manager (evilwm, as the program meets on many desktops) on the display, for as
// long as the object lives. Ok() once it manages the display; Error() says why it does not.
class TWindowManager {
public:
    explicit TWindowManager(const QString& display);
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    bool Ok() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }

private:
    QProcess FProcess;
    QString FError;
};

// Runs this test program again as a child (RunChildOnDisplay) on a private Xvfb of 1280 x 1024
// pixels managed by the window manager above; fails when either does not start.
inline ::testing::AssertionResult RunChildUnderWindowManager(const QStringList& arguments, int milliseconds = 120000)
{
    XvfbDisplay x(1280, 1024);
    if (x.Display().isEmpty())
        return ::testing::AssertionFailure() << "Xvfb did not start (package xvfb)";
    const TWindowManager manager(x.Display());
    if (!manager.Ok())
        return ::testing::AssertionFailure() << manager.Error().toStdString();
    return RunChildOnDisplay(x.Display(), arguments, milliseconds);
}

} // namespace TestSupport
