/*
 * Builds the outlines, clip areas and corner marks of frame rectangles and places single symbols
 * in their cells. A corner generator draws one corner inside its square, and a driver goes round
 * the rectangle adding a side and then a corner, so that the result is one closed figure. Corners
 * are numbered 1 to 4 clockwise from the top left, with y pointing down. BuildCornerPath picks
 * generator and driver by style; BuildCornerClipPath reuses it with adjusted sizes for the area to
 * be filled. The line painter asks TFrameView which rows can be seen before it builds their
 * outlines.
 */
#include "fields/frame/FrameElements.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// --- corner squares and their points ------------------------------------------------------------------

TCornerSquare Spanned(float x1, float y1, float x2, float y2)
{
    // The drivers pass an outer and an inner point, whose order differs from corner to corner. At
    // the bottom right, outer 100 and inner 80 must still give L = 80 and R = 100, because the
    // point helpers and the arc boxes rely on L <= R and T <= B.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

TGPPointF Mid(const TCornerSquare& q)
{
    return {(q.L + q.R) / 2, (q.T + q.B) / 2};
}

// Where a clockwise outline enters (leaves) the corner.
TGPPointF InPoint(int corner, const TCornerSquare& q)
{
    switch (corner) {
    case 1: return {q.L, q.B};
    case 2: return {q.L, q.T};
    case 3: return {q.R, q.T};
    default: return {q.R, q.B};
    }
}

TGPPointF OutPoint(int corner, const TCornerSquare& q)
{
    switch (corner) {
    case 1: return {q.R, q.T};
    case 2: return {q.R, q.B};
    case 3: return {q.L, q.B};
    default: return {q.L, q.T};
    }
}

// The corner of the square that points into the frame; for corner 1 (top left) that is the
// square's bottom right.
TGPPointF InnerCorner(int corner, const TCornerSquare& q)
{
    switch (corner) {
    case 1: return {q.R, q.B};
    case 2: return {q.L, q.B};
    case 3: return {q.L, q.T};
    default: return {q.R, q.T};
    }
}

TGPPointF OuterCorner(int corner, const TCornerSquare& q)
{
    switch (corner) {
    case 1: return {q.L, q.T};
    case 2: return {q.R, q.T};
    case 3: return {q.R, q.B};
    default: return {q.L, q.B};
    }
}

TGPPointF Halfway(const TGPPointF& a, const TGPPointF& b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// The start angle of a corner from a table of four (corners 1..4).
float StartOf(const std::array<float, 4>& angles, int corner)
{
    // The clamp keeps the index inside the table: a corner below 1 reads the first angle, one
    // above 4 the last.
    return angles[size_t(std::clamp(corner, 1, 4) - 1)];
}

// The unit vector of a multiple of 90 degrees.
TGPPointF Direction(float degrees)
{
    // Whole-number cases give exact unit vectors, without the rounding of sine and cosine. The
    // double modulo brings negative angles into range: -90 becomes 270.
    switch ((int(degrees) % 360 + 360) % 360) {
    case 0: return {1, 0};
    case 90: return {0, 1};
    case 180: return {-1, 0};
    default: return {0, -1};
    }
}

// An arc of the circle of radius r that starts at p at the angle (a multiple of 90 degrees).
void ArcFrom(TGPGraphicsPath& path, const TGPPointF& p, float r, float start, float sweep)
{
    // p lies on the circle at the start angle, so the centre is p moved back by r along that
    // direction. From p = (0, 20) with r = 10 and start 180 the centre is (10, 20).
    const TGPPointF d = Direction(start);
    const TGPPointF centre{p.X - r * d.X, p.Y - r * d.Y};
    path.AddArc(TGPRectF{centre.X - r, centre.Y - r, 2 * r, 2 * r}, start, sweep);
}

// An arc of the circle inscribed in the square.
void InscribedArc(TGPGraphicsPath& path, const TCornerSquare& q, float start, float sweep)
{
    path.AddArc(TGPRectF{q.L, q.T, q.R - q.L, q.B - q.T}, start, sweep);
}

void Polyline(TGPGraphicsPath& path, std::initializer_list<TGPPointF> points)
{
    path.AddLines(points.begin(), int(points.size()));
}

// --- the generators of the corner styles ---------------------------------------------------------------

void Bevel(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    Polyline(path, {InPoint(corner, q), OutPoint(corner, q)});
}

// Cuts a right-angled bite out of the corner by way of the square's inner corner.
void Notch(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    Polyline(path, {InPoint(corner, q), InnerCorner(corner, q), OutPoint(corner, q)});
}

// Counter-clockwise: the arc of the ellipse about the outer corner through the in and out points.
void Concave(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    const TGPPointF c = OuterCorner(corner, q);
    const float rx = q.R - q.L, ry = q.B - q.T;
    path.AddArc(TGPRectF{c.X - rx, c.Y - ry, 2 * rx, 2 * ry}, StartOf({0, 90, 180, 270}, corner), 90);
}

// Two quarter arcs that meet in the middle of the square. For corner 1 in a square from 0 to 20,
// the first runs from (0, 20) to (10, 10), the second on to (20, 0). The radius comes from the
// width alone, so the square must have equal sides or the arcs miss the middle and the out point.
void BulgingOut(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    const float r = (q.R - q.L) / 2, a = StartOf({180, 270, 0, 90}, corner);
    ArcFrom(path, InPoint(corner, q), r, a, 90);
    ArcFrom(path, Mid(q), r, a, 90);
}

// Two steps: for corner 1 in a square from 0 to 20 the points are (0, 20), (10, 20), (10, 10),
// (20, 10), (20, 0).
void Staircase(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    const TGPPointF in = InPoint(corner, q), out = OutPoint(corner, q), inner = InnerCorner(corner, q);
    Polyline(path, {in, Halfway(in, inner), Mid(q), Halfway(out, inner), out});
}

// Counter-clockwise: entered at the clockwise out point.
void BulgingIn(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    const float r = (q.R - q.L) / 2, a = StartOf({0, 90, 180, 270}, corner);
    ArcFrom(path, OutPoint(corner, q), r, a, 90);
    ArcFrom(path, Mid(q), r, a, 90);
}

// Counter-clockwise outline, clockwise arc: for corner 1 it starts at the top of the circle,
// passes the right and bottom and ends at the left. The path joins the side's end to the arc with
// a straight piece, so the outline crosses itself in a loop.
void ThreeQuarterLoop(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    InscribedArc(path, q, StartOf({270, 0, 90, 180}, corner), 270);
}

// The quarter nearest the middle of the frame: for corner 1 from the circle's right point to its
// bottom point.
void QuarterCircle(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    InscribedArc(path, q, StartOf({0, 90, 180, 270}, corner), 90);
}

// The three quarters facing away from the frame: for corner 1 from the circle's bottom point over
// left and top to its right point.
void Knob(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    InscribedArc(path, q, StartOf({90, 180, 270, 0}, corner), 270);
}

// Two Béziers through the middle; the second control point of each from the table of the style.
void SCurve(TGPGraphicsPath& path, int corner, const TCornerSquare& q, bool vertical)
{
    const TGPPointF in = InPoint(corner, q), out = OutPoint(corner, q), m = Mid(q);
    const TGPPointF c1 = vertical ? TGPPointF{m.X, in.Y} : TGPPointF{in.X, m.Y};
    const TGPPointF c2 = vertical ? TGPPointF{m.X, out.Y} : TGPPointF{out.X, m.Y};
    path.AddBezier(in, in, c1, m);
    path.AddBezier(m, m, c2, out);
}

// Passes the middle of the square horizontally, since both control points next to it lie at its
// height; SCurveV passes it vertically.
void SCurveH(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    SCurve(path, corner, q, false);
}

void SCurveV(TGPGraphicsPath& path, int corner, const TCornerSquare& q)
{
    SCurve(path, corner, q, true);
}

struct TRectEdges {
    float L, T, R, B;
    explicit TRectEdges(const TGPRectF& r) : L(r.X), T(r.Y), R(r.X + r.Width), B(r.Y + r.Height) {}
};

// Starts and ends in the middle of the bottom side, so the closing point falls on a straight
// stretch and not on an arc.
void RoundedRectangle(TGPGraphicsPath& path, const TGPRectF& rect, float s)
{
    const TRectEdges e(rect);
    const float d = 2 * s;
    path.StartFigure();
    path.AddLine(e.L + rect.Width / 2, e.B, e.L + s, e.B);
    path.AddArc(TGPRectF{e.L, e.B - d, d, d}, 90, 90);
    path.AddLine(e.L, e.B - s, e.L, e.T + s);
    path.AddArc(TGPRectF{e.L, e.T, d, d}, 180, 90);
    path.AddLine(e.L + s, e.T, e.R - s, e.T);
    path.AddArc(TGPRectF{e.R - d, e.T, d, d}, 270, 90);
    path.AddLine(e.R, e.T + s, e.R, e.B - s);
    path.AddArc(TGPRectF{e.R - d, e.B - d, d, d}, 0, 90);
    path.AddLine(e.R - s, e.B, e.L + rect.Width / 2, e.B);
    path.CloseFigure();
}

// One stroke draws four full-length lines at distance s from the edges. They cross near the
// corners, and the short pieces along the edges link their ends, which leaves a small square in
// each corner. The last point repeats the first to bring the stroke back to its start.
void CrossingLines(TGPGraphicsPath& path, const TGPRectF& rect, float s)
{
    const TRectEdges e(rect);
    const TGPPointF points[13] = {{e.L, e.T},     {e.L, e.T + s}, {e.R, e.T + s}, {e.R, e.T},     {e.R - s, e.T},
                                  {e.R - s, e.B}, {e.R, e.B},     {e.R, e.B - s}, {e.L, e.B - s}, {e.L, e.B},
                                  {e.L + s, e.B}, {e.L + s, e.T}, {e.L, e.T}};
    path.StartFigure();
    path.AddLines(points, 13);
}

} // namespace

// --- drivers ------------------------------------------------------------------------------------------------

void AddCornersClockwise(TGPGraphicsPath& path, const TGPRectF& outer, const TGPRectF& inner,
                         const TCornerGenerator& generator)
{
    // The sides lie on the outer edges and end where the inner rectangle begins. With a rectangle
    // of 200 by 100 and corners of 20, the top side runs from (20, 0) to (180, 0) and corner 2
    // leads on to (200, 20), where the right side starts. A generator must therefore run from in
    // point to out point; any gap is bridged by a straight line.
    const TRectEdges o(outer), i(inner);
    path.StartFigure();
    path.AddLine(i.L, o.T, i.R, o.T);
    generator(path, 2, Spanned(o.R, o.T, i.R, i.T));
    path.AddLine(o.R, i.T, o.R, i.B);
    generator(path, 3, Spanned(o.R, o.B, i.R, i.B));
    path.AddLine(i.R, o.B, i.L, o.B);
    generator(path, 4, Spanned(o.L, o.B, i.L, i.B));
    path.AddLine(o.L, i.B, o.L, i.T);
    generator(path, 1, Spanned(o.L, o.T, i.L, i.T));
    path.CloseFigure();
}

// The same sides and squares in the other direction, so generators run from the out point to the
// in point. Arcs with a positive sweep that curve round the outer corner need this direction to
// follow on from the sides.
void AddCornersCounterClockwise(TGPGraphicsPath& path, const TGPRectF& outer, const TGPRectF& inner,
                                const TCornerGenerator& generator)
{
    const TRectEdges o(outer), i(inner);
    path.StartFigure();
    path.AddLine(o.L, i.T, o.L, i.B);
    generator(path, 4, Spanned(o.L, o.B, i.L, i.B));
    path.AddLine(i.L, o.B, i.R, o.B);
    generator(path, 3, Spanned(o.R, o.B, i.R, i.B));
    path.AddLine(o.R, i.B, o.R, i.T);
    generator(path, 2, Spanned(o.R, o.T, i.R, i.T));
    path.AddLine(i.R, o.T, i.L, o.T);
    generator(path, 1, Spanned(o.L, o.T, i.L, i.T));
    path.CloseFigure();
}

// Here the corner squares sit at the outer edges while the sides run further in, on the edges of
// the second rectangle. With s = 20 and sides moved in by 10, the top side ends at (20, 10), which
// is the right point of the circle in corner 1, so circle arcs join without a step.
void AddCornersInset(TGPGraphicsPath& path, const TGPRectF& outer, const TGPRectF& sides,
                     const TCornerGenerator& generator, bool clockwise, float s)
{
    const TRectEdges o(outer), e(sides);
    const TCornerSquare c1 = Spanned(o.L, o.T, o.L + s, o.T + s), c2 = Spanned(o.R - s, o.T, o.R, o.T + s),
                        c3 = Spanned(o.R - s, o.B - s, o.R, o.B), c4 = Spanned(o.L, o.B - s, o.L + s, o.B);
    path.StartFigure();
    if (clockwise) {
        path.AddLine(o.L + s, e.T, o.R - s, e.T);
        generator(path, 2, c2);
        path.AddLine(e.R, o.T + s, e.R, o.B - s);
        generator(path, 3, c3);
        path.AddLine(o.R - s, e.B, o.L + s, e.B);
        generator(path, 4, c4);
        path.AddLine(e.L, o.B - s, e.L, o.T + s);
        generator(path, 1, c1);
    } else {
        path.AddLine(e.L, o.T + s, e.L, o.B - s);
        generator(path, 4, c4);
        path.AddLine(o.L + s, e.B, o.R - s, e.B);
        generator(path, 3, c3);
        path.AddLine(e.R, o.B - s, e.R, o.T + s);
        generator(path, 2, c2);
        path.AddLine(o.R - s, e.T, o.L + s, e.T);
        generator(path, 1, c1);
    }
    path.CloseFigure();
}

// --- outlines --------------------------------------------------------------------------------------------------

void BuildCornerPath(TGPGraphicsPath& path, const TGPRectF& rect, int style, float s)
{
    // The path is emptied first, so a caller can reuse one path for several rows; an unknown style
    // leaves it empty.
    path.Reset();
    const TGPRectF inner = DeflateRectF(rect, s, s);
    const TGPRectF half = DeflateRectF(rect, s / 2, s / 2);
    switch (style) {
    case 0: path.AddRectangle(rect); break;
    case 1: AddCornersClockwise(path, rect, inner, Bevel); break;
    case 2: RoundedRectangle(path, rect, s); break;
    case 3:
    // Styles 8 and 9 share the outlines of 3 and 4; their filled marks are added separately by
    // FillCornerMarks.
    case 8: AddCornersClockwise(path, rect, inner, Notch); break;
    case 4:
    case 9: AddCornersCounterClockwise(path, rect, inner, Concave); break;
    case 5: AddCornersClockwise(path, rect, inner, BulgingOut); break;
    case 6: AddCornersClockwise(path, rect, inner, Staircase); break;
    case 7: AddCornersCounterClockwise(path, rect, inner, BulgingIn); break;
    case 10: AddCornersCounterClockwise(path, rect, inner, ThreeQuarterLoop); break;
    case 11: CrossingLines(path, rect, s); break;
    // The line painter strokes style 12 with AddStyle12Lines, so this closed outline serves for
    // clipping.
    case 12: AddCornersInset(path, rect, half, QuarterCircle, false, s); break;
    case 13: AddCornersInset(path, rect, inner, Knob, false, s); break;
    case 14: AddCornersInset(path, rect, half, Knob, true, s); break;
    case 15: AddCornersClockwise(path, rect, inner, SCurveH); break;
    case 16: AddCornersClockwise(path, rect, inner, SCurveV); break;
    default: break;
    }
}

TFrameView::TFrameView(const TGPGraphics& graphics)
{
    TGPRectF r;
    // Everything is cleared only when the clip bounds are finite, so the comparisons below never
    // work with NaN or infinite edges.
    if (graphics.GetVisibleClipBounds(r) == TStatus::Ok && std::isfinite(r.X) && std::isfinite(r.Y)
        && std::isfinite(r.Width) && std::isfinite(r.Height)) {
        Visible = r;
        Everything = false;
    }
    const QTransform m = graphics.WorldToDevice();
    // The lengths of the transformed unit vectors, which stay right under rotation: a quarter turn
    // at scale 2 has m11 = 0 and m12 = 2, giving 2. The smaller axis scale is kept, and a zero or
    // non-finite one is ignored.
    const double sx = std::hypot(m.m11(), m.m12()), sy = std::hypot(m.m21(), m.m22());
    const double k = std::min(sx, sy);
    if (std::isfinite(k) && k > 0)
        DevicePerUnit = k;
}

bool TFrameView::RectVisible(const TGPRectF& rect) const
{
    if (Everything)
        return true;
    // Rectangles that merely touch count as visible.
    return rect.X <= Visible.X + Visible.Width && Visible.X <= rect.X + rect.Width
        && rect.Y <= Visible.Y + Visible.Height && Visible.Y <= rect.Y + rect.Height;
}

bool TFrameView::BandVisible(const TGPRectF& rect, float outside, float inside) const
{
    if (Everything)
        return true;
    if (!RectVisible(InflatedRectF(rect, outside, outside)))
        return false;
    // Nothing of the band shows when the view lies strictly within the hole it leaves. For a row
    // at 0 to 1000 with thickness 4 and corner size 50, the line painter passes 54 and 58, so the
    // hole is 58 to 942 and a view from 100 to 900 skips the row. A hole without room hides
    // nothing.
    const TGPRectF hole = DeflateRectF(rect, inside, inside);
    const bool inHole = hole.Width > 0 && hole.Height > 0 && Visible.X > hole.X && Visible.Y > hole.Y
        && Visible.X + Visible.Width < hole.X + hole.Width && Visible.Y + Visible.Height < hole.Y + hole.Height;
    return !inHole;
}

void BuildCornerClipPath(TGPGraphicsPath& path, const TGPRectF& rect, int style, float s, float thickness)
{
    const float t = thickness;
    switch (style) {
    case 2:
    // For the outermost row the line painter passes the rectangle moved in by half the thickness;
    // adding t / 2 again gives the very outline that is stroked.
    case 12: BuildCornerPath(path, InflatedRectF(rect, t / 2, t / 2), style, s); break;
    case 10:
        path.Reset();
        // The inner quarter of the circle bounds the fill, so the discs of the loops stay out of
        // it.
        AddCornersCounterClockwise(path, rect, DeflateRectF(rect, s, s), QuarterCircle);
        break;
    case 11:
        path.Reset();
        // Meets the crossing lines: with s = 50 and t = 4 the outermost rectangle already lies 2
        // inside, and another 48 puts the clip edge at 50.
        path.AddRectangle(DeflateRectF(rect, s - t / 2, s - t / 2));
        break;
    case 13:
        path.Reset();
        // The sides of style 13 run s inside the edge; the plain rectangle leaves out the loops at
        // the corners.
        path.AddRectangle(DeflateRectF(rect, s, s));
        break;
    case 14: BuildCornerPath(path, DeflateRectF(rect, t / 4, t / 4), 14, s - t); break;
    default: BuildCornerPath(path, rect, style, s - t / 4); break;
    }
}

void AddCornerMarks(TGPGraphicsPath& path, const TGPRectF& rect, bool discs, float s)
{
    // Marks smaller than the corner keep about a third of s clear of the outline: s = 50 gives 33.
    const float m = 0.66f * s;
    const TRectEdges e(rect);
    if (!discs) {
        const TGPRectF squares[4] = {
            {e.L, e.T, m, m}, {e.R - m, e.T, m, m}, {e.R - m, e.B - m, m, m}, {e.L, e.B - m, m, m}};
        path.AddRectangles(squares, 4);
        return;
    }
    // Quarter discs about the corners, the quarter inside the rectangle.
    const TGPPointF centres[4] = {{e.L, e.T}, {e.R, e.T}, {e.R, e.B}, {e.L, e.B}};
    // The start angle depends on the order of the centres, clockwise from the top left: index 1,
    // the top right, covers 90 to 180 degrees, which is down and to the left.
    for (int i = 0; i < 4; ++i)
        path.AddPie(TGPRectF{centres[i].X - m, centres[i].Y - m, 2 * m, 2 * m}, 90.0f * float(i), 90);
}

void FillCornerMarks(TGPGraphics& graphics, const TGPRectF& rect, const TGPBrush& brush, bool discs, float s)
{
    TGPGraphicsPath marks;
    AddCornerMarks(marks, rect, discs, s);
    graphics.FillPath(&brush, &marks);
}

// Adds to the path without emptying it, so the caller resets it first. Each side is a figure of
// its own, because otherwise the path would link the sides by straight lines across the circles.
// The sides end on the circles: the top one starts at (L + s, T + s / 2), the right point of the
// top left circle.
void AddStyle12Lines(TGPGraphicsPath& path, const TGPRectF& q, float s)
{
    const TRectEdges e(q);
    const float h = s / 2;
    path.StartFigure();
    path.AddLine(e.L + s, e.T + h, e.R - s, e.T + h);
    path.StartFigure();
    path.AddLine(e.R - h, e.T + s, e.R - h, e.B - s);
    path.StartFigure();
    path.AddLine(e.R - s, e.B - h, e.L + s, e.B - h);
    path.StartFigure();
    path.AddLine(e.L + h, e.B - s, e.L + h, e.T + s);
    path.AddEllipse(TGPRectF{e.L, e.T, s, s});
    path.AddEllipse(TGPRectF{e.R - s, e.T, s, s});
    path.AddEllipse(TGPRectF{e.R - s, e.B - s, s, s});
    path.AddEllipse(TGPRectF{e.L, e.B - s, s, s});
}

// --- pattern segments -----------------------------------------------------------------------------------------

void TPathSink::Lines(const float* xs, const float* ys, int count)
{
    // Joined to the open figure's last point (a single point is a line from it).
    TGPPointF points[4];
    // The buffer holds four points; any beyond the fourth are dropped.
    for (int i = 0; i < count && i < 4; ++i)
        points[i] = TGPPointF{xs[i], ys[i]};
    Path.AddLines(points, std::min(count, 4));
}

void TPathSink::Bezier(const float* xs, const float* ys)
{
    // The curve starts at the path's last point, so a point must have been added before; the
    // arrays hold the two control points and then the end.
    TGPPointF last;
    Path.GetLastPoint(last);
    Path.AddBezier(last, TGPPointF{xs[0], ys[0]}, TGPPointF{xs[1], ys[1]}, TGPPointF{xs[2], ys[2]});
}

// --- symbol cells ------------------------------------------------------------------------------------------------

void DrawSymbolPath(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPBrush& brush, int turn,
                    const TGPRectF& cell, float scale)
{
    // The transforms work on a copy, so the caller can use the same path again for the next
    // symbol.
    TGPGraphicsPath copy(path);
    if (scale != 1) {
        TGPMatrix scaling;
        scaling.Scale(scale, scale);
        copy.Transform(&scaling);
    }
    // The bounds are taken after scaling, as the offsets below must be in the final size. The cell
    // does not limit the symbol: it is centred, and a larger one sticks out.
    TGPRectF b;
    copy.GetBounds(b);
    turn = ((turn % 4) + 4) % 4;
    // Cancels the offset of the bounds from the origin, which the rotation turns as well. An
    // offset of (3, 5) becomes (-5, 3) after one quarter turn, so case 1 adds 5 to x and takes 3
    // from y.
    TGPPointF d;
    switch (turn) {
    case 0: d = {cell.X - b.X, cell.Y - b.Y}; break;
    case 1: d = {cell.X + b.Y, cell.Y - b.X}; break;
    case 2: d = {cell.X + b.X, cell.Y + b.Y}; break;
    default: d = {cell.X - b.Y, cell.Y + b.X}; break;
    }
    TGPMatrix place;
    place.Translate((cell.Width - b.Width) / 2 + d.X, (cell.Height - b.Height) / 2 + d.Y);
    // Matrix calls are prepended by default, so the points are turned first and moved afterwards;
    // swapping the two calls would swing the translation round too.
    place.RotateAt(90.0f * float(turn), TGPPointF{b.Width / 2, b.Height / 2});
    copy.Transform(&place);
    graphics.FillPath(&brush, &copy);
}

void DrawSymbolMetafile(TGPGraphics& graphics, const TGPImage& metafile, const TGPRectF& cell, bool flipH, bool flipV)
{
    const float left = flipH ? cell.X + cell.Width : cell.X;
    const float top = flipV ? cell.Y + cell.Height : cell.Y;
    const float w = flipH ? -cell.Width : cell.Width;
    const float h = flipV ? -cell.Height : cell.Height;
    // The image's top left, top right and bottom left go to these points, so a negative extent
    // mirrors it. A cell at x = 100 of width 40 with flipH has its left at 140 and its right at
    // 100.
    const TGPPointF corners[3] = {{left, top}, {left + w, top}, {left, top + h}};
    graphics.DrawImage(&metafile, corners, 3);
}
