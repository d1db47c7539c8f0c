#pragma once
// Real key presses on an X server through its XTEST extension, as a keyboard makes them: the
// server itself repeats a held key at the rate set here. The X headers stay inside the .cpp
// (their macros clash with the program's names).
#include <QString>

namespace TestSupport {

class XTestKeys {
public:
    // Connects to the display; Ok() is false when it cannot or the server lacks XTEST.
    explicit XTestKeys(const QString& display);
    ~XTestKeys();
    XTestKeys(const XTestKeys&) = delete;
    XTestKeys& operator=(const XTestKeys&) = delete;

    bool Ok() const { return FDisplay != nullptr; }
    // The server's auto-repeat: on, with its delay and interval in milliseconds.
    bool SetAutoRepeat(int delayMs, int intervalMs);
    // Presses or releases the key of an X key symbol name ("Control_L", "Right", "Down" ...).
    bool Key(const char* keysymName, bool press);

private:
    void* FDisplay = nullptr;
};

} // namespace TestSupport
