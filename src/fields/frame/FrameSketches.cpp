#include "fields/frame/FrameSketches.h"

#include "drawing/ZanCanvas.h"
#include "fields/frame/FrameElements.h"
#include "fields/frame/FramePatterns.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdiplus/GpPath.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

void DrawCornerSketch(QPainter& canvas, const QRect& rect, int style, const QColor& background,
                      const QColor& foreground)
{
    canvas.fillRect(rect, background);
    if (style < 0 || style >= CornerStyleCount || rect.height() < 6)
        return;
    const int side = std::min(rect.height(), rect.width());
    const QRect square = QRect(rect.x() + (rect.width() - side) / 2, rect.y(), side, side).adjusted(1, 1, -1, -1);
    // The frame's top-left corner at the square's middle; its other corners lie beyond the square.
    const int s = std::max(2, (square.width() * 4 / 10) / 2 * 2);
    const float cx = float(square.x() + square.width() / 2), cy = float(square.y() + square.height() / 2);
    const TGPRectF frame{cx, cy, float(2 * square.width()), float(2 * square.height())};
    TGPGraphicsPath path;
    if (style == 12)
        AddStyle12Lines(path, frame, float(s));
    else
        BuildCornerPath(path, frame, style, float(s));
    canvas.save();
    canvas.setClipRect(square);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(foreground, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath outline = path.ToQPainterPath();
    outline.setFillRule(Qt::WindingFill);
    canvas.strokePath(outline, canvas.pen());
    if (style == 8 || style == 9) {
        TGPGraphicsPath marks;
        AddCornerMarks(marks, frame, style == 9, float(s));
        canvas.fillPath(marks.ToQPainterPath(), foreground);
    }
    canvas.restore();
}

void DrawMusterPreview(TZanCanvas& canvas, const TGPRectF& rect, const TRMusterInfo& stored)
{
    TGdiCanvas* dc = canvas.GetDC();
    if (!dc || !PatternRowDrawable(stored))
        return;
    const TRMusterInfo row = BoundedPatternRow(stored);
    const double t = row.Thickness, O = row.OuterHeight;
    const double left = rect.X + t, top = rect.Y + t, right = rect.X + rect.Width - t,
                 bottom = rect.Y + rect.Height - t;
    canvas.SetPen(t, row.Colour, GdiPenStyle::Solid);
    canvas.BeginPath();
    canvas.MoveTo(left + O, top + O + t);
    TRect band;
    canvas.RectToBand(left, top, right, bottom, band);
    DrawEdgePatternCanvas(*dc, band, false, row, canvas.UnitsToPixels(O), canvas.UnitsToPixels(row.InnerHeight),
                          canvas.UnitsToPixels(row.PatternLength), canvas.UnitsToPixels(t));
    canvas.EndPath();
    canvas.StrokePath();
}
