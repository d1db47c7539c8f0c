#pragma once
// The geometric pieces frame fields are built of, in field units (tenths of a millimetre; x to the
// right, y down, angles in degrees clockwise from the positive x axis):
//
// Corner styles 0..16 of a line row. A row outline is the row rectangle with the same corner
// shape in all four corners; the corner squares (side s, the corner size) lie between the
// rectangle and the rectangle shrunk by s. Corners are numbered 1 top left, 2 top right,
// 3 bottom right, 4 bottom left; a clockwise outline enters a corner at its in point and leaves
// it at its out point (1: (L, B) → (R, T); 2: (L, T) → (R, B); 3: (R, T) → (L, B);
// 4: (R, B) → (L, T)), a counter-clockwise one the other way. Styles: 0 plain, 1 bevel, 2 rounded,
// 3 square notch, 4 concave quarter circle, 5 two quarter circles bulging out, 6 staircase, 7 two
// quarter circles bulging in, 8 notch with square marks, 9 concave with quarter-disc marks,
// 10 three-quarter loop, 11 crossing lines (an open polyline of 13 points), 12 quarter circles on
// sides inset by s/2 (drawn as four lines and four circles; this outline is for clipping), 13
// knobs on the inner corners, 14 loops met by the sides at their middles, 15 and 16 S curves. Any
// other style is no outline at all. A corner size of 0 leaves a plain rectangle.
//
// Pattern segments: the straight and sloped pieces of the edge patterns of pattern rows
// (FramePatterns.h). The slope shapes 1..10 ("B".."K"; 0 "A" is a straight ramp) leave the base
// line ("out") or return to it ("back"); shapes 7..10 are the same both ways, shapes 1..6 are
// mirrored so that an excursion with the same shape on both sides is symmetric.
//
// Symbol cells: a glyph outline centred in a cell, scaled and turned by quarter turns; a metafile
// stretched into a cell, mirrored on demand.
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpTypes.h"

#include <functional>

class TGPBrush;
class TGPGraphics;
class TGPImage;

constexpr int CornerStyleCount = 17;

// A corner square by its edges.
struct TCornerSquare {
    float L, T, R, B;
};

// Adds the corner's segment to the path (joined to the last point by a straight line).
using TCornerGenerator = std::function<void(TGPGraphicsPath& path, int corner, const TCornerSquare& square)>;

// The three drivers; each closes the figure. Clockwise and counter-clockwise: the sides on the
// edges of outer between the corners of inner, the squares spanned by their corners. Inset: the
// squares s x s in the corners of outer, the sides on the edges of sides (a rectangle inside
// outer), running between the squares.
void AddCornersClockwise(TGPGraphicsPath& path, const TGPRectF& outer, const TGPRectF& inner,
                         const TCornerGenerator& generator);
void AddCornersCounterClockwise(TGPGraphicsPath& path, const TGPRectF& outer, const TGPRectF& inner,
                                const TCornerGenerator& generator);
void AddCornersInset(TGPGraphicsPath& path, const TGPRectF& outer, const TGPRectF& sides,
                     const TCornerGenerator& generator, bool clockwise, float s);

// Resets the path and adds the outline of the rectangle with the corner style and size.
void BuildCornerPath(TGPGraphicsPath& path, const TGPRectF& rect, int style, float s);
// Resets the path and adds what the inner fill of a row of the style, size and thickness is
// clipped to (rect is the row rectangle shrunk by half the thickness).
void BuildCornerClipPath(TGPGraphicsPath& path, const TGPRectF& rect, int style, float s, float thickness);
// The marks of styles 8 (squares, discs false) and 9 (quarter discs) at the rectangle's corners,
// of side or radius 0.66 s, inside the rectangle.
void FillCornerMarks(TGPGraphics& graphics, const TGPRectF& rect, const TGPBrush& brush, bool discs, float s);
// The same marks as closed figures added to the path.
void AddCornerMarks(TGPGraphicsPath& path, const TGPRectF& rect, bool discs, float s);
// Style 12 as it is drawn: four lines s/2 inside the edges between the corner squares, and the
// circles inscribed in the four s x s corner squares; as separate figures (lines open, circles
// closed).
void AddStyle12Lines(TGPGraphicsPath& path, const TGPRectF& rect, float s);

// What of a frame's rows the graphics shows: the bounds of its visible clip in world units, or
// everything when they cannot be had. A row is skipped only when it is certain not to show.
struct TFrameView {
    explicit TFrameView(const TGPGraphics& graphics);
    // Whether a band around the rectangle, reaching `outside` beyond it and `inside` into it, can
    // show: it meets the visible bounds and does not lie wholly outside them around their hole.
    bool BandVisible(const TGPRectF& rect, float outside, float inside) const;
    // Whether the rectangle meets the visible bounds.
    bool RectVisible(const TGPRectF& rect) const;
    TGPRectF Visible;
    bool Everything = true;
    // Device pixels per world unit, the smaller of the two axes (1 when unknown).
    double DevicePerUnit = 1;
};

// The points of a slope of the shape 1..10 from S = (p, y0) to E = (p + e, y1), as positions
// along the side and levels across it, after S: Count points of a polyline, or the two control
// points and E of a cubic Bézier. With integers (the preview's pixels) the halves are whole
// divisions.
template <class T>
struct TSlopeShape {
    bool Curve = false;
    int Count = 0;
    T Pos[4]{};
    T Lvl[4]{};
    void Add(T position, T level)
    {
        Pos[Count] = position;
        Lvl[Count] = level;
        ++Count;
    }
};

template <class T>
TSlopeShape<T> SlopeShape(int shape, bool out, T p, T e, T y0, T y1)
{
    const T h = e / 2, m = (y0 + y1) / 2;
    TSlopeShape<T> s;
    s.Curve = shape >= 3;
    switch (shape) {
    case 1:
        if (out) {
            s.Add(p, m);
            s.Add(p + h, y1);
        } else {
            s.Add(p + h, y0);
            s.Add(p + e, m);
        }
        break;
    case 2:
        if (out) {
            s.Add(p, m);
            s.Add(p + h, m);
            s.Add(p + h, y1);
        } else {
            s.Add(p + h, y0);
            s.Add(p + h, m);
            s.Add(p + e, m);
        }
        break;
    case 3: out ? (s.Add(p, m), s.Add(p + h, y1)) : (s.Add(p + h, y0), s.Add(p + e, m)); break;
    case 4: out ? (s.Add(p + h, y0), s.Add(p + e, m)) : (s.Add(p, m), s.Add(p + h, y1)); break;
    case 5: out ? (s.Add(p, y1), s.Add(p, y1)) : (s.Add(p + e, y0), s.Add(p + e, y0)); break;
    case 6: out ? (s.Add(p + e, y0), s.Add(p + e, y0)) : (s.Add(p, y1), s.Add(p, y1)); break;
    case 7: s.Add(p, y1), s.Add(p + e, y0); break;
    case 8: s.Add(p + e, y0), s.Add(p, y1); break;
    case 9: s.Add(p, 2 * y1 - y0), s.Add(p + e, 2 * y0 - y1); break;
    default: s.Add(p + 2 * e, y0), s.Add(p - e, y1); break;
    }
    s.Add(p + e, y1);
    return s;
}

// The state of one side of an edge pattern: where its lines go (a sink with LineTo(x, y),
// Lines(xs, ys, n) and Bezier(xs, ys) of three points), the position along the side, the current
// level across it, the base line and the running direction (+1, or -1 on the bottom and left
// sides). On vertical sides the position is y and the levels are x. T is float on paths and int
// on the preview's canvas.
template <class T, class TSink>
struct TEdgePatternBuilder {
    TSink& Sink;
    bool Vertical;
    T BaseLine;
    int Direction;
    T Position;
    T Level;

    // Position += direction x length; a line to the new position at the level.
    void PatternStraight(T length, T level)
    {
        Position += T(Direction) * length;
        const T p[1] = {Position}, l[1] = {level};
        Emit(p, l, 1, false);
        Level = level;
    }
    // A transition of the shape 0..10 to the level: leaving the base line when the level is not
    // the base line, else returning to it; shape 0 (and any unknown shape) or length 0 is a
    // straight ramp.
    void PatternSlope(int shape, T length, T level)
    {
        if (shape <= 0 || shape > 10 || length == 0) {
            PatternStraight(length, level);
            return;
        }
        const TSlopeShape<T> s = SlopeShape<T>(shape, level != BaseLine, Position, T(Direction) * length, Level, level);
        // Polylines and curves start from S = (position, level): joined to the last point.
        const T p[1] = {Position}, l[1] = {Level};
        Emit(p, l, 1, false);
        Emit(s.Pos, s.Lvl, s.Count, s.Curve);
        Position += T(Direction) * length;
        Level = level;
    }

private:
    void Emit(const T* positions, const T* levels, int count, bool curve)
    {
        T xs[4], ys[4];
        for (int i = 0; i < count; ++i) {
            xs[i] = Vertical ? levels[i] : positions[i];
            ys[i] = Vertical ? positions[i] : levels[i];
        }
        if (curve)
            Sink.Bezier(xs, ys);
        else
            Sink.Lines(xs, ys, count);
    }
};

// The sink of edge patterns on a path: lines join the path's last point.
struct TPathSink {
    TGPGraphicsPath& Path;
    void Lines(const float* xs, const float* ys, int count);
    void Bezier(const float* xs, const float* ys);
};
using TEdgePatternState = TEdgePatternBuilder<float, TPathSink>;

// Fills the glyph path scaled by scale, turned by turn quarter turns clockwise and centred in the
// cell with the brush; the path itself stays unchanged.
void DrawSymbolPath(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPBrush& brush, int turn,
                    const TGPRectF& cell, float scale);
// The metafile stretched into the cell, mirrored left to right (flipH) and top to bottom (flipV).
void DrawSymbolMetafile(TGPGraphics& graphics, const TGPImage& metafile, const TGPRectF& cell, bool flipH, bool flipV);
