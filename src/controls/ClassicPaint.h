#pragma once
// Small painting helpers of the controls drawn in the classic look: the system colours of the
// program's colour table as Qt colours, one-pixel frame lines, and the frame of a combo box whose
// field the control draws itself.
#include "drawing/ColorStuff.h"

#include <QColor>
#include <QRect>

class QComboBox;
class QPainter;

constexpr TColor clHighlight = SysColor(13);
constexpr TColor clHighlightText = SysColor(14);
constexpr TColor clGrayText = SysColor(17);
constexpr TColor clBtnText = SysColor(18);
constexpr TColor cl3DDkShadow = SysColor(21);
constexpr TColor cl3DLight = SysColor(22);

// The colour, system colours resolved; the markers for none give transparent.
inline QColor QtColor(TColor colour) { return QColor::fromRgba(ColorToARGB(colour)); }

// One line of each colour round the rectangle (top and left, bottom and right), which shrinks
// by one.
void FrameLine(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// Draws the box's frame and arrow in its style without the text of the current item, and
// answers the rectangle of the field.
QRect DrawComboBoxFrame(QComboBox& box, QPainter& painter);
