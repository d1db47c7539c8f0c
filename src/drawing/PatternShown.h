#pragma once
// What the walks of the decorative patterns (element grids, rays, tiles, stripes) need to leave
// out what cannot show: the part of the world a graphics shows, and tests of an element's reach
// against it. A pattern on a large field may have a hundred thousand elements and more of which
// the device shows a few; those that cannot reach what it shows are left out of the drawing (their
// colour walk still moves on, see TPatternFill::SkipIndices).
//
// All areas are in the world coordinates of the graphics at the moment the shown area was taken.
// A graphics whose shown area cannot be told shows everything: every test then says "meets".
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

#include <QPointF>

struct TGridArea;

class TGPGraphics;
class TGPGraphicsPath;
class TGPPen;

class TShownWorld {
public:
    // What the graphics shows now (VisibleWorld: the bounds of its visible clip with a margin of
    // two device pixels).
    explicit TShownWorld(const TGPGraphics& graphics);
    // Whether the shown area is known (false: everything may show).
    bool Known() const { return FKnown; }
    const TGPRectF& Area() const { return FArea; }
    // Whether the rectangle can reach the shown area (edges that touch count).
    bool Meets(const TGPRectF& rect) const;
    // Whether the rectangle at the origin moved to centre can reach it.
    bool MeetsAt(const TGPRectF& rect, const TGPPointF& centre) const
    {
        return Meets(TGPRectF{rect.X + centre.X, rect.Y + centre.Y, rect.Width, rect.Height});
    }
    // Whether the rectangle turned by angle degrees about centre (as RotateTransformAt turns the
    // world) can reach it: the two rectangles overlap when seen along the edges of either.
    bool MeetsTurned(const TGPRectF& rect, const TGPPointF& centre, float angle) const;

private:
    bool FKnown = false;
    TGPRectF FArea;
};

// Where the centres of a grid's elements that reach no farther than reach (world units, every way)
// about them can meet what the graphics shows: the shown area grown by reach, and where the device
// is turned against the world, the device's shown pixels grown by two, turned back into the world
// and grown by reach. False (area left as it is) when what shows cannot be told.
bool ShownGridArea(const TGPGraphics& graphics, float reach, TGridArea& area);

// How far the stroke of a pen reaches beyond its path, in world units: half its width times the
// larger of its miter limit and 2 (square caps reach the square root of 2, miters at most the
// limit). 0 without a pen; a pen of width 0 draws one device pixel, which the shown area's margin
// holds. (A miter join's miter cut off at a corner that turns back reaches farther: see
// JoinReach; StrokeReach follows the corners a path has.)
float PenReach(const TGPPen* pen);

// How far a join reaches from its corner, in half pen widths, at a corner that turns the path by
// turn radians (0 straight on, pi back), as the stroker draws it (the limit taken as at least 1):
// a miter join's miter of 1 / cos(turn / 2) while that is at most twice the limit, beyond it cut
// off twice the limit along both edges (its corners reach the square root of 1 + 4 limit^2); a
// clipped miter's miter while it is at most the limit, beyond it a bevel (1). Round and bevel
// joins reach 1.
double JoinReach(TLineJoin join, double miterLimit, double turn);

// How far the stroke of path by pen reaches from the origin (world units), corner by corner: the
// figures as a raster device strokes them (flattened within flatness, see DeviceFlattening; every
// corner of that polyline joins), and with tangents also their own corners along the curves'
// tangents, as a device that keeps curves strokes them (their control points grown by half the
// width hold the curves). Half the width is all of it for an inset pen; a pen of width 0 (or below
// a pixel on a device without smooth edges) is pixel wide. Dashes leave corners and ends out
// (their round or pointed caps reach half the width about any point).
double StrokeReach(const TGPGraphicsPath& path, const TGPPen& pen, double flatness, bool tangents, double pixel);

// The farthest from the origin that the stroke of half width h reaches about a corner v of a
// polyline, entered along in and left along out: the ends of both edges on both sides and the
// join's own outline (see JoinReach).
double JoinFarthest(const QPointF& v, const QPointF& in, const QPointF& out, double h, TLineJoin join,
                    double miterLimit);
// The same about the end of an open polyline left along out, with its cap.
double CapFarthest(const QPointF& end, const QPointF& out, double h, TLineCap cap);

// The path as a raster device flattens it within flatness before it strokes it: each curve cut
// into even steps of its parameter, as many as the flatness asks, every figure a polyline. The
// rounding of a curve's points where it is drawn may ask one step more or less of a curve at the
// edge of two counts: shift -1 and 1 give the counts a twentieth below and above.
TGPGraphicsPath DeviceFlattening(const TGPGraphicsPath& path, double flatness, int shift);

// The bounds of the path's points (its curves lie within those of their control points); empty
// for no points.
TGPRectF PointBounds(const TGPGraphicsPath& path);
// The rectangle grown by d on every side.
TGPRectF GrownRect(const TGPRectF& rect, float d);
