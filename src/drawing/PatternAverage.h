#pragma once
// What the eye sees of a pattern whose stripes or tiles are far finer than a pixel of the device:
// the average colour of one period of it. A walk that would lay more of them on a device pixel than
// it can tell apart paints that average instead: the whole area in one colour (the element fills'
// own colours mixed by the shares of the period they cover), or a second fill and the joints in
// their shares of every device pixel.
//
// Colours here are premultiplied and kept as doubles, so that shares mix without rounding; a share
// is a part of the period's area (0 to 1).
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"

#include <vector>

class TGPGraphics;
class TGPGraphicsPath;
class TPatternFill;

struct TMeanColour {
    double A = 0, R = 0, G = 0, B = 0; // premultiplied, 0..255

    static TMeanColour Of(ARGB colour);
    // This colour times the share added to the sum.
    void Add(const TMeanColour& colour, double share);
    // colour laid over this one (source over).
    TMeanColour Under(const TMeanColour& colour) const;
    // The colour as ARGB (not premultiplied), to the nearest level.
    ARGB ToArgb() const;
};

// The colour a pattern's element fill gives on average over the figure (world units, at the
// origin) in the long run of its colour walk: the mean of its colours for a colour list, else the
// mean of its painting into the figure (a gradient laid over the figure's bounds, a texture or a
// hatch at the scale of the world). The fill itself is not used (its colour walk stays where it
// is); transparent where the fill paints nothing.
TMeanColour MeanColourOf(const TPatternFill& fill, const TGPGraphicsPath& figure);
// The same over a rectangle (a stripe: gradients are laid over the rectangle itself).
TMeanColour MeanColourOfRect(const TPatternFill& fill, const TGPRectF& rect);
// The area of the path's figures (flattened), each by the size of its outline.
double FigureArea(const TGPGraphicsPath& figure);

// How many device pixels of the graphics a world unit spans at least and at most (the transform's
// smallest and largest stretch); 0 when it cannot be told.
void PixelsPerUnit(const TGPGraphics& graphics, double& least, double& most);

// A share of every device pixel: each row of device pixels that the graphics shows holds a strip
// from the part from to the part to of the row's height (0 <= from < to <= 1), across what it
// shows. Filled or used as a mask, it lays a fill over the part to - from of each pixel. Without
// anti-aliasing whole rows take the share instead (spread evenly over the rows). Within the device
// bounds of within (world coordinates) when given. World coordinates of the graphics; nothing when
// the graphics cannot tell what it shows.
void AddShareStrips(const TGPGraphics& graphics, double from, double to, TGPGraphicsPath& path,
                    const TGPRectF* within = nullptr);
