#pragma once
// The built-in image sets with the picture of every button kind, and the shared routines that
// lay out and draw a glyph and a caption inside a button face.
#include "base/ControlServices.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QStyleOptionButton;
class TCustomImageList;
class TImageList;
class TMyImageList;

// The four built-in sets: image i is the picture of button kind i + 1. The 18-pixel sets hold the
// first 44 pictures (bkOK to bkArrowEnd); the disabled one holds ready-made greyed pictures. The 22
// and 32-pixel sets hold all 77 and are greyed when drawn. They are drawn on the first call of any
// of the four after StartImageButtons (not at start, which they would slow down), and live until
// EndImageButtons; before the start and after the end each gives nullptr.
TImageList* BuiltInImages18();
TImageList* BuiltInImages18Disabled();
TMyImageList* BuiltInImages22();
TMyImageList* BuiltInImages32();

void StartImageButtons();
void EndImageButtons();

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The placement of a glyph of glyphSize and a text of textSize in a face of clientSize, both
// relative to the face's top left. Margin -1 centres; Spacing -1 spreads evenly and -2 centres
// the caption in the whole face while the glyph keeps its margin.
struct TGlyphPlacement {
    QPoint glyph;
    QPoint text;
};
TGlyphPlacement PlaceGlyphAndText(QSize clientSize, QSize glyphSize, QSize textSize, TButtonLayout layout, int margin,
                                  int spacing);

// Measures the caption in the painter's font and places glyph and caption in client, moved by
// offset. Without an image list an imageIndex of 5 or more reserves a blank square of that side.
void CalcGlyphLayout(QPainter& painter, const IImageList* images, int imageIndex, const QRect& client, QPoint offset,
                     const QString& caption, TButtonLayout layout, int margin, int spacing, bool wordWrap,
                     QPoint& glyphPos, QRect& textBounds);

// Draws image imageIndex; a full-alpha list greys it when enabledLook is off, any other list
// draws its embossed disabled look. Nothing without a list, for a negative index or an empty size.
void DrawGlyph(QPainter& painter, const IImageList* images, int imageIndex, bool enabledLook, QPoint glyphPos);

// Draws the caption centred in textBounds in the painter's pen colour, or for state 1 (disabled)
// in the disabled text colour.
void DrawButtonText(QPainter& painter, const QString& caption, bool wordWrap, int state, const QRect& textBounds);

// CalcGlyphLayout, DrawGlyph, DrawButtonText.
void DrawGlyphAndText(QPainter& painter, const IImageList* images, int imageIndex, QRect& textBounds, bool enabledLook,
                      int state, bool wordWrap, int spacing, int margin, TButtonLayout layout, const QString& caption,
                      QPoint offset, const QRect& client);
