#pragma once
// Plain value types of the window system: makers of integer points and rectangles in pixels,
// colour values, the keyboard and mouse-button state.
#include "platform/gdiplus/GpTypes.h"

#include <QRect>

#include <cstdint>

// TRect (by its edges) and TPoint are the platform's geometry records.
inline TPoint Point(int x, int y)
{
    return {x, y};
}
inline TRect Rect(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}
inline TRect FromQRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Colour value in the Windows layout: red in bits 0-7, green in 8-15, blue in 16-23. Values with
// the top byte 0xFF name a system colour by its number in the low byte; 0x1FFFFFFF is the marker
// for none and 0x20000000 the automatic colour. (The drawing layer's colour unit declares the
// same type.)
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
