#pragma once
// Plain value types of the window system: integer points and rectangles in pixels, colour
// values, the keyboard and mouse-button state.
#include <QPoint>
#include <QRect>

#include <cstdint>

// Integer point.
struct TPoint {
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Integer rectangle; Right and Bottom lie just outside it (width = Right - Left).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;

    QRect ToQRect() const { return QRect(QPoint(Left, Top), QSize(Right - Left, Bottom - Top)); }
    static TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

inline TPoint Point(int x, int y) { return {x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

// Colour value in the Windows layout: red in bits 0-7, green in 8-15, blue in 16-23. Values with
// the top byte 0xFF name a system colour by its number in the low byte; 0x1FFFFFFF is the marker
// for none and 0x20000000 the automatic colour.
using TColor = std::int32_t;

// Keyboard and mouse-button state, one bit per element.
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;
