#pragma once
// The text envelope: bending a laid-out text path so that its top follows the top border of a
// shape and its bottom the bottom border (mode 1), its sides the left and right borders (mode 2),
// or both (mode 3, sides first). The pieces are here for TGPExtPolygon::WarpPath and its tests.
//
// Contract:
// - The source is first densified: straight runs get a point every drawing unit along x (along y
//   for vertical segments), so that straight letter strokes can bend; Béziers stay and are
//   flattened at EnvelopeFlatness by the warp. A segment steeper than one unit across keeps its
//   two ends only. Figures keep their starts and closing, and marker sections (one per glyph)
//   survive into the result.
// - Top and bottom warp in the rectangle (X, Y, W, H) with the lines T and B running left to
//   right: a point has u = (x - X) / W and v = (y - Y) / H; its new x runs between the straight
//   sides from the ends of T to the ends of B, its new y between the heights of T and B at the
//   fraction u of their widths. Left and right warp is the same with the axes exchanged.
// - A line of fewer than two points, or one whose ends have no extent along its direction,
//   cannot carry a warp: WarpTopBottom and WarpLeftRight then answer false and leave the
//   destination alone.
// - Densifying never makes more than MaxDensifySteps points of one segment: longer segments
//   get a coarser step.
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpTypes.h"

#include <vector>

constexpr int MaxDensifySteps = 100000;

// The height of the line at the horizontal fraction u of its width w, measured from its first
// point: the first segment whose end lies at or beyond u is used (segments without horizontal
// extent are passed over); before the first point the first segment is extended, beyond the
// last point the last one.
double PolylineYAt(const std::vector<TGPPointF>& line, double u, double w);
// The same with x and y exchanged.
double PolylineXAt(const std::vector<TGPPointF>& line, double v, double h);

// Points of the segment one unit apart along x (along y when x1 = x2), from the start on, the
// end only when it falls on the step; appended to points.
void AddDensifiedLine(std::vector<TGPPointF>& points, double x1, double y1, double x2, double y2);
// The densified copy of a path (see the contract).
TGPGraphicsPath DensifiedPath(const TGPGraphicsPath& source);

// The warps; false (destination untouched) for lines that cannot carry one.
bool WarpTopBottom(const TGPGraphicsPath& source, TGPGraphicsPath& destination, const TGPRectF& rect,
                   const std::vector<TGPPointF>& top, const std::vector<TGPPointF>& bottom);
bool WarpLeftRight(const TGPGraphicsPath& source, TGPGraphicsPath& destination, const TGPRectF& rect,
                   const std::vector<TGPPointF>& left, const std::vector<TGPPointF>& right);
