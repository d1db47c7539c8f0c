#include "fields/FieldHelpers.h"

#include "base/TypedStream.h"
#include "document/FieldResources.h"
#include "document/LayoutView.h"
#include "drawing/GPImages.h"
#include "drawing/GdiPStuff.h"
#include "platform/vcl/Graphics.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpRegion.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "text/TextInfo.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

void IntersectClipPath(TGPGraphics& graphics, const TGPGraphicsPath& path)
{
    const TGPRegion region(&path);
    graphics.IntersectClip(&region);
}

void DrawDraftCaption(TGPGraphics& graphics, const QString& text, const TGPRectF& rect)
{
    const TFieldResources& res = FieldResources();
    graphics.DrawString(text, res.CaptionFont.get(), rect, res.CaptionFormat.get(), res.CaptionBrush.get());
}

void XorOutlineOnView(TLayoutView* view, const TGPGraphicsPath& path, bool dashed)
{
    TPageMapping mapping(view);
    QPainter* canvas = mapping.Painter();
    if (!canvas || path.GetPointCount() == 0)
        return;
    QPainterPath gdi;
    PathToGdiPath(gdi, path);
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing, false);
    canvas->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(QColor(0, 128, 0), 0, dashed ? Qt::DashLine : Qt::DotLine);
    pen.setCosmetic(true);
    canvas->setPen(pen);
    canvas->setBrush(Qt::NoBrush);
    canvas->drawPath(gdi);
    canvas->restore();
}

void DrawOptionSymbol(TGPGraphics& graphics, const QImage& symbol, const TGPRectF& square)
{
    if (symbol.isNull())
        return;
    TBitmap bitmap;
    bitmap.SetSize(symbol.width(), symbol.height());
    bitmap.Paint([&](QPainter& painter) { painter.drawImage(0, 0, symbol); });
    bitmap.Transparent = true;
    DrawVclBitmap(graphics, bitmap, square);
}

qint32 ReadRecordCount(TReader& reader, qint64 minBytesEach)
{
    const qint32 count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    const qint64 left = reader.BytesLeft();
    if (left >= 0 && minBytesEach > 0 && count > left / minBytesEach)
        throw EReadError(SReadError.toString());
    return count;
}

double FieldViewZoom(const TLayoutView* view)
{
    const double zoom = view ? view->ZoomedPixelsPerMM() : 1.0;
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
}

int TextPathCursor(const TTextInfo& layout, const TGPPointF& local, const TGPRectF& rect, int handle, bool add,
                   bool remove)
{
    const bool innerPoint = handle > 0;
    const bool endPoint = handle == 0 || handle == -1;
    if (layout.PathType == tpFreeCurve) {
        if (innerPoint)
            return remove && layout.FreeCurvePoints.size() > 3 ? crTextPathDelete : crTextPathMove;
        if (endPoint)
            return crTextPathEnd;
        return add && layout.PathHitTest(local, rect) ? crTextPathAdd : 0;
    }
    if (innerPoint)
        return crTextPathMove;
    return endPoint ? crTextPathEnd : 0;
}

bool TextPathPress(TTextInfo& layout, const TGPPointF& local, const TGPRectF& rect, int handle, bool add, bool remove,
                   bool& changed)
{
    changed = false;
    if (add && handle == -2) {
        changed = layout.InsertPathPoint(local, rect) >= 0;
        return true;
    }
    if (remove && handle > 0) {
        const size_t before = layout.FreeCurvePoints.size();
        layout.DeletePathPoint(handle);
        changed = layout.FreeCurvePoints.size() != before;
        return true;
    }
    return false;
}
