#pragma once
// What the label sheet editor draws: the labels of a sheet format being edited, on its preview or
// on a test print page, and the dimension arrow of the input that has the focus. Everything is
// drawn on a painter whose unit is a tenth of a millimetre with the origin at the page's corner
// (the layout page: width and height exchanged for a sheet turned by -90 degrees).
//
// Contract:
//   - Labels are outlined in blue (kind 2 in green) without fill and numbered by kind from 1, in
//     walk order (rows outer, columns inner); stagger applies to shapes 4 to 6 only. A label's
//     rectangle is taken to whole units.
//   - On screen lines are one pixel wide; on a printed page they are 0.1 mm wide.
//   - Continuous paper shows, on screen only, the next page's row in silver below the first.
//   - A dimension arrow whose ends coincide draws nothing.
#include "document/EtikettenInfos.h"

#include <QSize>

class QPainter;

// The sheet as the editor's controls describe it; lengths of the label kinds in tenths of a
// millimetre, the page in millimetres as entered.
struct TEditorGeometry {
    int Shape = efRechteck;
    bool Continuous = false;
    bool Turned = false;
    double PageWidth = 210;
    double PageHeight = 297;
    TEtikettenInfo Kind1;
    bool ShowKind2 = false;
    TEtikettenInfo Kind2;

    // The page the labels lie on, in tenths of a millimetre.
    double LayoutWidth() const { return (Turned ? PageHeight : PageWidth) * 10; }
    double LayoutHeight() const { return (Turned ? PageWidth : PageHeight) * 10; }
    // The height a label of the kind takes: its width for round and CD labels.
    double EffectiveHeight(const TEtikettenInfo& kind) const { return ShapeIsCircle(Shape) ? kind.Breite : kind.Hoehe; }
};

// The preview's page in whole millimetres: the layout page, two pages high for continuous paper.
QSize EditorPreviewPage(const TEditorGeometry& geometry);

// The labels of both kinds with their captions ("E [#n]" on screen, "Etikett [#n]" printed).
void DrawEditorLabels(QPainter& painter, const TEditorGeometry& geometry, bool printing);

// The red dimension arrow of the input with the tag (1 to 19); nothing for other tags.
void DrawEditorDimension(QPainter& painter, const TEditorGeometry& geometry, int tag);

// A red arrow from a to b (on one horizontal or vertical line): with heads pointing outward
// when the ends are at least 12 mm apart, else 10 mm lines outside both ends with heads pointing
// inward; a gap arrow first draws 10 mm extension lines across both ends.
void DrawDimensionArrow(QPainter& painter, QPointF a, QPointF b, bool gap);
