#pragma once
// The small sketches of frame rows that the frame dialog shows in its lists.
//
// DrawCornerSketch draws one entry of the corner-style list: the item rectangle filled with the
// background, and in a square of the item's height centred in it (1 pixel inside) the top-left
// corner of a frame of that style, sketched with a solid 1-pixel pen in the foreground colour
// without smoothing: the left side rises from the bottom middle of the square to the corner, the
// top side leaves it towards the right middle. The marks of styles 8 and 9 are filled in the
// foreground colour; style 12 shows its circle. A style outside 0..16 shows nothing.
//
// DrawMusterPreview draws a sample of a pattern row onto the active drawing of a banded canvas
// in tenths of a millimetre: the top side of the row's pattern in the rectangle shrunk by the
// row's thickness, in whole pixels of the canvas, stroked with a pen of the row's thickness and
// colour. A canvas without an active drawing, or a row that cannot be drawn, draws nothing.
#include "fields/frame/FeldRahmen.h"

#include <QColor>
#include <QRect>

class QPainter;
class TZanCanvas;

void DrawCornerSketch(QPainter& canvas, const QRect& rect, int style, const QColor& background,
                      const QColor& foreground);

void DrawMusterPreview(TZanCanvas& canvas, const TGPRectF& rect, const TRMusterInfo& row);
