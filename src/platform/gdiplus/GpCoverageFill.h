#pragma once
// Rectangles that do not overlap filled as one area: where two meet inside a pixel, the pixel
// gets the coverage of both (no lighter seam between them). Anti-aliased drawing on a raster
// device with a solid brush under source-over works out the exact area each pixel has of the
// rectangles and paints it at once, through the clip; other devices and settings fill the
// rectangles one by one (TGPGraphics::FillRectangles), so that printers and PDF pages keep each
// as a rectangle. Rectangles that overlap are not refused, their shared pixels just count once
// for each.
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

class TGPBrush;
class TGPGraphics;

TStatus FillAdjoiningRectangles(TGPGraphics& graphics, const TGPBrush& brush, const TGPRectF* rects, int count);
