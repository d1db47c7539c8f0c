#pragma once
// Painting a field as the program's own devices do, for the tests and the benchmarks: the layout
// window's drawing context on a painter whose own transform maps sheet units onto its pixels
// (the window's zoom), and a printer's page as the print engine sees it (tenths of a
// millimetre, mapped onto the page's dots by the page transform).
#include "document/DocumentState.h"
#include "document/FeldBasis.h"
#include "drawing/GdiPStuff.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QTransform>

namespace DevicePaint {

// Paints the field onto the picture as the layout window does: pixelsPerUnit pixels a sheet
// unit, the sheet point origin at the picture's corner.
inline void PaintInWindow(QImage& picture, TFeldBasis& field, double pixelsPerUnit, QPointF origin = {})
{
    QPainter painter(&picture);
    painter.setTransform(
        QTransform(pixelsPerUnit, 0, 0, pixelsPerUnit, -origin.x() * pixelsPerUnit, -origin.y() * pixelsPerUnit));
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    field.Paint(*graphics);
}

// A printer's page as the print engine sees it, on the painter of a picture or a PDF writer.
class TTenthMMPrinter : public TPrintTarget {
public:
    explicit TTenthMMPrinter(QPainter& painter) : FPainter(painter) {}
    QPainter* PagePainter() override { return &FPainter; }
    int ResolutionX() const override { return FPainter.device()->logicalDpiX(); }
    int ResolutionY() const override { return FPainter.device()->logicalDpiY(); }
    QTransform PageTransform() const override
    {
        return QTransform::fromScale(ResolutionX() / 254.0, ResolutionY() / 254.0);
    }

private:
    QPainter& FPainter;
};

// Paints the field onto the page of the painter (white first) as a print does, the sheet's
// origin at the page's corner.
inline void PaintAsPrinted(QPainter& page, TFeldBasis& field)
{
    TTenthMMPrinter printer(page);
    auto graphics = TMyGraphics::CreatePrinter(printer, true);
    PrintingActive = true;
    field.Paint(*graphics);
    PrintingActive = false;
}

} // namespace DevicePaint
