#pragma once
// The shape engine in one include: outline parts (GdiPExtParts.h), outlines (GdiPExtPolygon.h),
// the shape object with its record, text rectangle and envelope (GdiPExtPolygons.h,
// GdiPExtEnvelope.h), the catalogue lookup (ShapeCatalogue.h) and the shape grid's thumbnails
// (PolygonBitmaps.h, ShapeEngine.h).
//
// What a shape field uses:
//   TGPExtPolygons shape(22);                           // build by number, default values
//   shape.Clear(); shape.SetShapeType(n);               // change the number ...
//   if (shape.UsesStandardTextRect()) shape.SetStandardTextRect();
//   shape.SetEqualValues(false); shape.SetValue1(40);   // adjustment values in percent
//   shape.BuildPath(outlinePath, strokeRect);           // the outline in a rectangle
//   shape.WidenPathFirst(outlinePath, fillPath, lineWidth, strokeRect);        // fill clip
//   shape.WidenPathSecond(outlinePath, textPath, lineWidth + margin, strokeRect); // text clip
//   shape.GetTextRect(rect);                            // where the text is laid out
//   if (mode 8 && shape.HasTextEnvelope() && shape.WarpTextPath(rect, text, warped)) ...
//   shape.Assign(other); shape.WriteToWriter(w); shape.ReadFromReader(r);
// A path at a scale (thumbnails): TGPExtPolygon::AddScaledToPath / GetPartsPath.
// The shape grid: ShapeThumbnails()->FillGrid(handler, grid), ->DrawShape(canvas, cellRect, n)
// between StartShapeEngine and EndShapeEngine (ShapeEngine.h, PolygonBitmaps.h).
#include "shapes/GdiPExtEnvelope.h"
#include "shapes/GdiPExtParts.h"
#include "shapes/GdiPExtPolygon.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/ShapeCatalogue.h"
#include "shapes/ShapeEngine.h"
