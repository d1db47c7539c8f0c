#pragma once
// Small painting helpers of the controls drawn in the classic look: the system colours of the
// program's colour table as Qt colours, one-pixel frame lines and lines that leave out their end
// point, the frame of a combo box whose field the control draws itself, the push-button frame,
// the small glyphs of drawn buttons (arrows and the cross), check boxes in their three states,
// the embossed text of disabled controls, and texts shortened with "...".
//
// The colours come from the program's colour table, so a control looks the same on every
// desktop. Check boxes are drawn by the widget's style, the one part that follows the desktop.
#include "drawing/ColorStuff.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <initializer_list>

class QComboBox;
class QFontMetrics;
class QPainter;
class QString;
class QWidget;

// The state of a check box: off, on, or the third (grey) state.
enum TCheckBoxState : int { cbUnchecked, cbChecked, cbGrayed };

constexpr TColor clWindowFrame = SysColor(6);
constexpr TColor clHighlight = SysColor(13);
constexpr TColor clHighlightText = SysColor(14);
constexpr TColor clGrayText = SysColor(17);
constexpr TColor clBtnText = SysColor(18);
constexpr TColor cl3DDkShadow = SysColor(21);
constexpr TColor cl3DLight = SysColor(22);
constexpr TColor clInfoText = SysColor(23);

// The colour, system colours resolved; the markers for none give transparent.

// One line of each colour round the rectangle (top and left, bottom and right), which shrinks
// by one.
void FrameLine(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// Draws the box's frame and arrow in its style without the text of the current item, and
// answers the rectangle of the field.
QRect DrawComboBoxFrame(QComboBox& box, QPainter& painter);

// A line in the painter's pen from (x1, y1) to (x2, y2) that leaves out its end point, as the
// window system draws lines; nothing when both points are the same. Only horizontal, vertical
// and 45-degree lines are exact.
void LineToExcl(QPainter& painter, int x1, int y1, int x2, int y2);
// The same in a one-pixel pen of the colour, without antialiasing.
void LineExcl(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color);
// Lines through the points, each leaving out its end point (so only the last point is missing).
void PolyLineExcl(QPainter& painter, std::initializer_list<QPoint> points, const QColor& color);

// The frame of a push button on rect, which shrinks to the face inside it: raised, or sunken
// while pushed. The face itself is not filled.
void DrawPushButtonFrame(QPainter& painter, QRect& rect, bool pushed);

enum class TButtonGlyph { ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Cross };
// A small glyph centred in rect, as drawn buttons show them.
void DrawButtonGlyph(QPainter& painter, const QRect& rect, TButtonGlyph glyph, const QColor& color);

// The size of a check box glyph in the widget's style.
QSize CheckBoxGlyphSize(const QWidget* widget);
// A check box glyph with its top left at rect's: unchecked, checked or grey; disabled, or hot
// while the mouse is over it.
void DrawCheckBoxGlyph(QPainter& painter, const QWidget* widget, const QRect& rect, TCheckBoxState state, bool enabled,
                       bool hot);

// Text of a disabled control: once in clBtnHighlight moved by (1, 1), then in clBtnShadow.
void DrawEmbossedText(QPainter& painter, const QRect& rect, int flags, const QString& text);

// The text shortened with "..." at its end so that it fits into width pixels of the font.
QString EndEllipsis(const QFontMetrics& metrics, const QString& text, int width);
// A path shortened in the middle: as much as fits of its start, "...", and its last part from
// the last separator ("\" or "/") on; a last part that is too long itself is cut at its end.
QString PathEllipsis(const QFontMetrics& metrics, const QString& text, int width);

// Text as the screen shows it: every carriage return, with or without a line feed, breaks the
// line (the window system's rule), turned into the line feed that Qt breaks at.
QString ScreenLines(QString text);
