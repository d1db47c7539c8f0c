#pragma once
// The pictures of the five layout kinds of the GHS/CLP block in the kind list of its dialog:
// small sketches of about 184 x 131 pixels, drawn with QPainter (no resources). Each shows the
// parts of its kind where the block puts them: red-framed diamonds for the pictograms, a bold
// bar for the signal word, grey text lines for the product name and the statements.
//   0 simple: a row of pictograms, the signal word and one text below;
//   1 (A): pictogram column at the left with the signal word at its foot, the product name at
//      the top right and the statements below it;
//   2 (B): the product name across the top, below it the pictogram column with the signal word
//      at the left and the statements at the right;
//   3 (C): a top band with the product name and the signal word at the left and a pictogram row
//      at the right, the statements below;
//   4 (D): the product name across the top, then a band of the signal word and a pictogram row,
//      the statements below.
#include <QPixmap>

class QPainter;
class QRectF;

inline constexpr int GHSSketchWidth = 184;
inline constexpr int GHSSketchHeight = 131;

// Draws the sketch of a kind (0 to 4; any other kind draws kind 0) into the rectangle.
void DrawGHSLayoutSketch(QPainter& painter, int kind, const QRectF& rect);
// The sketch as a picture of 184 x 131 pixels.
QPixmap GHSLayoutSketch(int kind);
