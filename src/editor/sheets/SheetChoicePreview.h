#pragma once
// The preview of the layout sheet dialog: the chosen label sheet format as grey outlines on a
// painter in tenths of a millimetre, or, without a chosen format, a red crossed-out frame with a
// large question mark.
//
// Contract:
//   - The page is 297 x 297 mm without a format, 297 mm high and as wide as the sheet for
//     continuous paper, 297 x 210 mm for a landscape format and 210 x 297 mm otherwise.
//   - Continuous paper shows label rows from the top margin down while they start above 290 mm,
//     and sprocket holes when the left margin is wider than 8 mm; sheets show their labels by the
//     position rules of the format, the second kind as a plain grid.
#include <QSize>

class QPainter;
class TEtikettenBlatt;

// The preview's page in whole millimetres.
QSize SheetPreviewPage(const TEtikettenBlatt* sheet);
void DrawSheetPreview(QPainter& painter, const TEtikettenBlatt* sheet);
