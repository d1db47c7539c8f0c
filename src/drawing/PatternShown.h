#pragma once
// What the walks of the decorative patterns (element grids, rays, tiles, stripes) need to leave
// out what cannot show: the part of the world a graphics shows, and tests of an element's reach
// against it. A pattern on a large field may have a hundred thousand elements and more of which
// the device shows a few; those that cannot reach what it shows are left out of the drawing (their
// colour walk still moves on, see TPatternFill::SkipIndices).
//
// All areas are in the world coordinates of the graphics at the moment the shown area was taken.
// A graphics whose shown area cannot be told shows everything: every test then says "meets".
#include "platform/gdiplus/GpTypes.h"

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
// holds.
float PenReach(const TGPPen* pen);

// The bounds of the path's points (its curves lie within those of their control points); empty
// for no points.
TGPRectF PointBounds(const TGPGraphicsPath& path);
// The rectangle grown by d on every side.
TGPRectF GrownRect(const TGPRectF& rect, float d);
