#pragma once
// Areas far larger than what the device shows, cut to what it shows. A rasteriser's work grows with
// the length of an area's edges in pixels (Qt's walks every long edge row by row, and again for
// every band of rows it renders), so that a figure running metres beyond the device costs seconds
// for a few of its pixels. The cut keeps the winding of every point within the kept rectangle: each
// figure is cut by the rectangle's four sides, its curves flattened where they reach into it, kept
// as they are where they lie wholly inside, and replaced by their chords where they lie wholly
// beyond it (the area between a curve and its chord lies within the curve's control points). The
// edges the cut lays along the rectangle's sides, and everything beyond, lie out of sight: the
// rectangle holds what shows with a margin. Figures that lie wholly inside keep their points.
// Not for use outside src/platform/gdiplus.
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <vector>

class TGPBrush;

namespace GpInternal {

struct TFillContext;

// Whether the path's control points reach beyond keep by more than reach times keep's larger side.
bool ReachesBeyond(const QPainterPath& path, const QRectF& keep, double reach);

// The path cut to keep (see above); curves that reach into it flattened to within tolerance (in
// the path's units). The path's fill rule stays.
QPainterPath CutToRect(const QPainterPath& path, const QRectF& keep, double tolerance);

// A tall area on a raster device in strips of rows, each the area cut to its rows (on whole rows of
// the device's pixels, which toPixels maps the area's coordinates onto; tolerance in pixels): the
// rasteriser then walks each edge only through the rows of its strip. Empty where the area is not
// worth it (not tall, or of many elements, which cost more to cut than they save) or the transform
// turns or shears. Curves are flattened as the rasteriser flattens them. The strips meet on whole
// rows, where no pixel is shared: every pixel gets the coverage the area gives it, to the rounding
// of the points the cut makes.
std::vector<QPainterPath> RowStrips(const QPainterPath& path, const QTransform& toPixels, double tolerance);
constexpr int StripRows = 128;
// Areas up to this many rows are filled whole: the rasteriser walks their edges in a few bands of
// rows at the most, and a glyph too large for a mask fills alike by its outline and by the mask
// code's own fill. (A figure of at most four corners goes in strips beyond two strips.)
constexpr int TallRows = 8 * StripRows;

// The size of a device pixel in device units, where toPixels maps device coordinates onto pixels.
double DevicePixel(const QTransform& toPixels);
// What the device shows of paths (device coordinates) that reach far beyond near (the device's
// surface with a margin): each such path cut to near, those that show nothing left out. pixel is the
// size of a device pixel in device units. False, with parts untouched, when none reaches beyond.
bool ShownParts(const QPainterPath* devicePaths, size_t count, const QRectF& near, double pixel,
                std::vector<QPainterPath>& parts);
// The clip area (device coordinates) as a painter needs it: cut to near when it reaches beyond it
// as ShownParts cuts (a painter lays a clip out over every row its edges span), else the area itself.
// The last one cut is kept per thread. Empty when the clip shows nothing of the device.
QPainterPath ShownClip(const QPainterPath& area, const QRectF& near, double pixel);
// Whether the clip area shows nothing within near (it reaches beyond near, and its cut is empty).
bool ClipShowsNothing(const QPainterPath& area, const QRectF& near, double pixel);
// A tall path filled on a raster device in strips of rows (RowStrips) with the brush; false, with
// nothing filled, where that is not worth it or the brush does not fill each pixel by its place
// alone (solid colours and linear gradients do).
bool FillInStrips(const TGPBrush& brush, const TFillContext& context, const QPainterPath& devicePath);

} // namespace GpInternal
