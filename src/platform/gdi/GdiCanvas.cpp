/*
 * Keeps a pen position and a path bracket on top of a QPainter. The line and curve calls build a
 * segment from FPos, move FPos to its end and pass it to Add, which strokes it at once or, inside
 * a bracket, joins it to FPath. A path needs BeginPath, the drawing calls, EndPath and StrokePath
 * in that order, and takes the pen selected at the time of stroking.
 */
#include "platform/gdi/GdiCanvas.h"

QPen GdiPen(int Style, int Width, const QColor& Color)
{
    QPen pen(Color);
    // Negative widths become 0, which Qt draws one pixel wide under any transform.
    pen.setWidth(std::max(Width, 0));
    switch (Style & GdiPenStyle::StyleMask) {
    case GdiPenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case GdiPenStyle::Dot:
    case GdiPenStyle::Alternate: pen.setStyle(Qt::DotLine); break;
    case GdiPenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case GdiPenStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case GdiPenStyle::Null: pen.setStyle(Qt::NoPen); break;
    default: // solid, inside frame, and a user style without its pattern
        pen.setStyle(Qt::SolidLine);
        break;
    }
    switch (Style & GdiPenStyle::EndCapMask) {
    case GdiPenStyle::EndCapSquare: pen.setCapStyle(Qt::SquareCap); break;
    case GdiPenStyle::EndCapFlat: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (Style & GdiPenStyle::JoinMask) {
    case GdiPenStyle::JoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
    case GdiPenStyle::JoinMiter: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

TGdiCanvas::TGdiCanvas(QPainter* Painter) : FPainter(Painter), FPen(Qt::black)
{
}

void TGdiCanvas::MoveTo(int X, int Y)
{
    FPos = TPoint{X, Y};
    if (FInPath)
        FPath.moveTo(X, Y);
}

void TGdiCanvas::Add(const QPainterPath& Segment)
{
    if (FInPath) {
        // FPath already ends at FPos, where the segment starts, so this continues the subpath.
        FPath.connectPath(Segment);
        return;
    }
    if (!FPainter || !FPainter->isActive())
        return;
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->strokePath(Segment, FPen);
}

void TGdiCanvas::LineTo(int X, int Y)
{
    const TPoint to{X, Y};
    PolylineTo(&to, 1);
}

void TGdiCanvas::PolylineTo(const TPoint* Points, int Count)
{
    if (!Points || Count <= 0)
        return;
    QPainterPath segment(QPointF(FPos.X, FPos.Y));
    for (int i = 0; i < Count; ++i)
        segment.lineTo(Points[i].X, Points[i].Y);
    FPos = Points[Count - 1];
    Add(segment);
}

void TGdiCanvas::PolyBezierTo(const TPoint* Points, int Count)
{
    if (!Points || Count < 3)
        return;
    QPainterPath segment(QPointF(FPos.X, FPos.Y));
    // Points beyond the last full triple are ignored: of 7 points 6 are used, and the pen ends at
    // Points[5].
    const int whole = Count - Count % 3;
    for (int i = 0; i < whole; i += 3)
        segment.cubicTo(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y, Points[i + 2].X, Points[i + 2].Y);
    FPos = Points[whole - 1];
    Add(segment);
}

void TGdiCanvas::BeginPath()
{
    FInPath = true;
    // An earlier path not yet stroked is lost here, and StrokePath fails until EndPath.
    FHasPath = false;
    FPath = QPainterPath(QPointF(FPos.X, FPos.Y));
}

void TGdiCanvas::EndPath()
{
    if (!FInPath)
        return;
    FInPath = false;
    FHasPath = true;
}

bool TGdiCanvas::StrokePath()
{
    if (!FHasPath)
        return false;
    // The path is used up even when there is no active painter to draw it.
    FHasPath = false;
    if (FPainter && FPainter->isActive()) {
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->strokePath(FPath, FPen);
    }
    FPath = QPainterPath();
    return true;
}
