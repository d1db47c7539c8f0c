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
