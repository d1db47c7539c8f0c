#include "fields/FieldHelpers.h"

#include "document/FieldResources.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpStringFormat.h"

void DrawDraftCaption(TGPGraphics& graphics, const QString& text, const TGPRectF& rect)
{
    const TFieldResources& res = FieldResources();
    graphics.DrawString(text, res.CaptionFont.get(), rect, res.CaptionFormat.get(), res.CaptionBrush.get());
}
