#pragma once
// What the layout of a hazard block draws on: text blocks, statement texts, the inner lines and
// the pictograms. The block paints through TGHSGraphicsTarget on a drawing context; tests record
// what the layout asks for.
#include "platform/gdiplus/GpTypes.h"

#include <QString>

class TFontInfo;
class TGHSSymbol;

class IGHSBlockTarget {
public:
    virtual ~IGHSBlockTarget() = default;
    // The text wrapped into the rectangle deflated by the text margin m, aligned (0 near,
    // 1 centre, 2 far); the measured width and the measured height + 2m.
    virtual TGPSizeF DrawTextBlock(const TGPRectF& rect, const QString& text, const TFontInfo& font, int hAlign,
                                   int vAlign) = 0;
    // The statement memo expanded and laid out as glyph paths into the rectangle deflated by m,
    // top left; the laid-out height + 2m.
    virtual float DrawStatementText(const TGPRectF& rect, const QString& text, const TFontInfo& font) = 0;
    // A line with the inner-line pen.
    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void DrawPictogram(const TGHSSymbol& symbol, const TGPRectF& square) = 0;
};
