// The text envelope and the text rectangle of shapes: densifying, the two warps, the outline's
// and the shape's entry points, and the text rectangle's editing operations and mouse tests.
#include "shapes/GdiPExtEnvelope.h"

#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/ShapeCatalogue.h"

#include <cmath>

namespace {

using namespace PathPointType;

// Strips the marker and close flags, so that the result can be compared with Start, Line or
// Bezier.
std::uint8_t KindOf(std::uint8_t type)
{
    return type & TypeMask;
}

bool Finite(const TGPPointF& p)
{
    // An infinite or NaN coordinate in a border line would spread to the warped points, so
    // UsableLine turns such lines down with this test.
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// The value of the line at the fraction f along its extent e from its first point, with the
// coordinate along the line taken by Along and the one across by Across.
template <class TAlong, class TAcross>
double PolylineAt(const std::vector<TGPPointF>& line, double f, double e, TAlong along, TAcross across)
{
    const size_t n = line.size();
    if (n == 0)
        return 0;
    if (n == 1)
        return across(line[0]);
    // Two points need no search: f is already the fraction of the only segment, and e is not used.
    if (n == 2)
        return across(line[0]) + (across(line[1]) - across(line[0])) * f;
    const double start = along(line[0]);
    // Converts f, a fraction of the whole extent, into the fraction t of the segment from j to i.
    // With points at 0, 10 and 40 along, e = 40 and f = 0.5, the second segment covers 0.25 to 1,
    // so t = 0.25 / 0.75 = 1/3; values 6 and 0 across then give 4.
    auto at = [&](size_t j, size_t i) {
        const double t = (f - (along(line[j]) - start) / e) / ((along(line[i]) - along(line[j])) / e);
        return across(line[j]) + (across(line[i]) - across(line[j])) * t;
    };
    size_t last = 0;
    for (size_t i = 1; i < n; ++i) {
        // A segment without extent along the line would make at divide by zero. It is passed over,
        // and last stays 0 if there is no other kind.
        if (along(line[i]) == along(line[i - 1]))
            continue;
        last = i;
        // Dividing by the signed e makes the fractions rise for a line that runs backwards too. A
        // negative f stops at the first usable segment, where t becomes negative and extends it.
        if ((along(line[i]) - start) / e >= f)
            return at(i - 1, i);
    }
    // Beyond the last point: the last segment goes on.
    return last ? at(last - 1, last) : across(line[0]);
}

double X(const TGPPointF& p)
{
    return p.X;
}
double Y(const TGPPointF& p)
{
    return p.Y;
}

// Appends a line to p unless p repeats the point before it.
void Emit(std::vector<TGPPointF>& points, std::vector<std::uint8_t>& types, const TGPPointF& p)
{
    if (!points.empty() && points.back() == p)
        return;
    points.push_back(p);
    types.push_back(Line);
}

// One figure [s, e] of the source, densified, appended.
void DensifyFigure(const std::vector<TGPPointF>& pts, const std::vector<std::uint8_t>& types, size_t s, size_t e,
                   std::vector<TGPPointF>& outPoints, std::vector<std::uint8_t>& outTypes)
{
    // Index of this figure's start in the output, which already holds the earlier figures; it
    // keeps the start from being removed below.
    const size_t first = outPoints.size();
    std::vector<TGPPointF> line;
    auto lineTo = [&](const TGPPointF& a, const TGPPointF& b) {
        line.clear();
        AddDensifiedLine(line, a.X, a.Y, b.X, b.Y);
        for (const TGPPointF& p : line)
            Emit(outPoints, outTypes, p);
    };
    // The start is added without Emit, because it must stay even when the previous figure ended at
    // the same point. After it, Emit compares only with points of this figure.
    outPoints.push_back(pts[s]);
    outTypes.push_back(Start);
    // Inserted points shift the positions, so a marker found on any point of the figure is
    // remembered and set on the figure's last output point.
    bool marker = (types[s] & Marker) != 0;
    for (size_t i = s + 1; i <= e; ++i) {
        marker = marker || (types[i] & Marker);
        // A Bézier segment is three points, two controls and the end, and is copied whole. A group
        // cut short by the end of the figure fails the second test and is handled as lines.
        if (KindOf(types[i]) == Bezier && i + 2 <= e) {
            outPoints.insert(outPoints.end(), {pts[i], pts[i + 1], pts[i + 2]});
            outTypes.insert(outTypes.end(), {Bezier, Bezier, Bezier});
            marker = marker || (types[i + 1] & Marker) || (types[i + 2] & Marker);
            i += 2;
            continue;
        }
        // The densified run leaves out the end unless it falls on a step, so the end is emitted
        // separately: a run from 0 to 2.5 gives 0, 1, 2 and then 2.5. Emit drops it when it is
        // already there.
        lineTo(pts[i - 1], pts[i]);
        Emit(outPoints, outTypes, pts[i]);
    }
    const bool closed = (types[e] & CloseSubpath) != 0;
    // The closing edge exists only as a flag on the last point. It gets points of its own here, as
    // otherwise this edge would stay straight while the others bend.
    if (closed && !(pts[e] == pts[s])) {
        lineTo(pts[e], pts[s]);
        // The closing segment ends at the start, which the closing itself reaches.
        if (outPoints.size() > first + 1 && outPoints.back() == pts[s] && KindOf(outTypes.back()) == Line) {
            outPoints.pop_back();
            outTypes.pop_back();
        }
    }
    // The flags go on last, when the final point of the figure is settled; set earlier, they could
    // sit on a point that is popped or followed by more lines.
    if (closed)
        outTypes.back() |= CloseSubpath;
    if (marker)
        outTypes.back() |= Marker;
}

// Maps every point of the source, flattened section by section, into the destination.
template <class TMap>
void WarpSections(const TGPGraphicsPath& source, TGPGraphicsPath& destination, TMap map)
{
    // The destination is emptied before the source is read, so the two must be different objects.
    destination.Reset();
    TGPGraphicsPathIterator it(&source);
    int s = 0, e = 0;
    std::vector<TGPPointF> run;
    // s and e are the first and last index of a section, both included, hence the count e - s + 1
    // below.
    while (it.NextMarker(s, e) > 0) {
        TGPGraphicsPath section(source.Points().data() + s, source.Types().data() + s, e - s + 1);
        section.Flatten(nullptr, EnvelopeFlatness);
        const auto& pts = section.Points();
        const auto& types = section.Types();
        // Remembered so that a section that adds no points does not set a marker either.
        const int before = destination.GetPointCount();
        for (size_t i = 0; i < pts.size();) {
            size_t j = i + 1;
            // j stops one past the last point of the figure that begins at i.
            while (j < pts.size() && KindOf(types[j]) != Start)
                ++j;
            run.clear();
            for (size_t k = i; k < j; ++k)
                run.push_back(map(pts[k]));
            // Without a new figure AddLines would join this run to the end of the previous one by
            // a line.
            destination.StartFigure();
            destination.AddLines(run.data(), int(run.size()));
            if (types[j - 1] & CloseSubpath)
                destination.CloseFigure();
            i = j;
        }
        // Closes the section again, so that the result can still be walked glyph by glyph.
        if (destination.GetPointCount() > before)
            destination.SetMarker();
    }
}

bool UsableLine(const std::vector<TGPPointF>& line, double extent)
{
    // The warps divide by the extent, so zero, infinite and NaN are refused. A negative extent
    // passes: the line then runs the other way.
    if (line.size() < 2 || !(extent != 0) || !std::isfinite(extent))
        return false;
    for (const TGPPointF& p : line)
        if (!Finite(p))
            return false;
    return true;
}

// The fractions of a point in the rectangle; 0 along an axis without extent.
void Fractions(const TGPRectF& rect, const TGPPointF& p, double& u, double& v)
{
    // The fractions are not clamped: a point outside the rectangle gives a value below 0 or above
    // 1, and the warps carry on beyond the borders.
    u = rect.Width != 0 ? (p.X - rect.X) / double(rect.Width) : 0;
    v = rect.Height != 0 ? (p.Y - rect.Y) / double(rect.Height) : 0;
}

} // namespace

// Here x runs along the line and y is the value looked up; w is the signed distance from the first
// to the last x.
double PolylineYAt(const std::vector<TGPPointF>& line, double u, double w)
{
    return PolylineAt(line, u, w, X, Y);
}

double PolylineXAt(const std::vector<TGPPointF>& line, double v, double h)
{
    return PolylineAt(line, v, h, Y, X);
}

void AddDensifiedLine(std::vector<TGPPointF>& points, double x1, double y1, double x2, double y2)
{
    // The steps go along x, and along y only when x does not change at all, since the slope would
    // then divide by zero.
    const bool vertical = x2 == x1;
    const double span = vertical ? y2 - y1 : x2 - x1;
    // Whole units only: a span of 2.5 gives two steps and the points 0, 1 and 2; a span of 0.4
    // gives the start alone.
    double steps = std::floor(std::abs(span));
    // Coordinates that are not finite reduce the segment to its first point; the conversion of
    // steps to int below relies on a finite number.
    if (!std::isfinite(steps) || !std::isfinite(y1) || !std::isfinite(y2) || !std::isfinite(x1))
        steps = 0;
    double step = span < 0 ? -1 : 1;
    // A very long segment is divided evenly instead: a span of 250000 gets 100000 steps of 2.5.
    if (steps > MaxDensifySteps) {
        step = span / MaxDensifySteps;
        steps = MaxDensifySteps;
    }
    // d carries the sign of the span, so the slope fits both directions: from (3, 0) to (1, 4) it
    // is -2, and d = -1 gives y = 2.
    const double slope = vertical ? 0 : (y2 - y1) / (x2 - x1);
    for (int i = 0; i <= int(steps); ++i) {
        const double d = i * step;
        if (vertical)
            points.push_back(TGPPointF{float(x1), float(y1 + d)});
        else
            points.push_back(TGPPointF{float(x1 + d), float(y1 + d * slope)});
    }
}

// Splits the path at its start points and densifies each figure by itself, so that no points are
// laid across the gap between two figures. The fill mode is carried over.
TGPGraphicsPath DensifiedPath(const TGPGraphicsPath& source)
{
    const auto& pts = source.Points();
    const auto& types = source.Types();
    std::vector<TGPPointF> outPoints;
    std::vector<std::uint8_t> outTypes;
    for (size_t s = 0; s < pts.size();) {
        size_t e = s + 1;
        while (e < pts.size() && KindOf(types[e]) != Start)
            ++e;
        DensifyFigure(pts, types, s, e - 1, outPoints, outTypes);
        s = e;
    }
    return TGPGraphicsPath(outPoints.data(), outTypes.data(), int(outPoints.size()), source.GetFillMode());
}

bool WarpTopBottom(const TGPGraphicsPath& source, TGPGraphicsPath& destination, const TGPRectF& rect,
                   const std::vector<TGPPointF>& top, const std::vector<TGPPointF>& bottom)
{
    // The ends are read next, which an empty line does not have.
    if (top.empty() || bottom.empty())
        return false;
    const TGPPointF T0 = top.front(), Tn = top.back(), B0 = bottom.front(), Bn = bottom.back();
    const double topWidth = double(Tn.X) - T0.X, bottomWidth = double(Bn.X) - B0.X;
    // Checked before WarpSections, because that resets the destination, which has to stay as it is
    // when the answer is false.
    if (!UsableLine(top, topWidth) || !UsableLine(bottom, bottomWidth))
        return false;
    WarpSections(source, destination, [&](const TGPPointF& p) {
        double u, v;
        Fractions(rect, p, u, v);
        // The left and right sides are straight between the ends of the two lines. Where both ends
        // have the same height, the side has no height to run along and x stays at the end of the
        // top line.
        const double xl = B0.Y == T0.Y ? T0.X : T0.X + (double(B0.X) - T0.X) * v;
        const double xr = Bn.Y == Tn.Y ? Tn.X : Tn.X + (double(Bn.X) - Tn.X) * v;
        const double yt = PolylineYAt(top, u, topWidth), yb = PolylineYAt(bottom, u, bottomWidth);
        // With a rectangle of 100 by 50 at the origin, a top from (0, 10) to (100, 10) and a
        // bottom from (20, 50) to (80, 50), the point (25, 25) has u = 0.25 and v = 0.5. The sides
        // are at 10 and 90, so x = 30, and y = 10 + 40 * 0.5 = 30.
        return TGPPointF{float(xl + (xr - xl) * u), float(yt + (yb - yt) * v)};
    });
    return true;
}

bool WarpLeftRight(const TGPGraphicsPath& source, TGPGraphicsPath& destination, const TGPRectF& rect,
                   const std::vector<TGPPointF>& left, const std::vector<TGPPointF>& right)
{
    if (left.empty() || right.empty())
        return false;
    const TGPPointF L0 = left.front(), Ln = left.back(), R0 = right.front(), Rn = right.back();
    const double leftHeight = double(Ln.Y) - L0.Y, rightHeight = double(Rn.Y) - R0.Y;
    if (!UsableLine(left, leftHeight) || !UsableLine(right, rightHeight))
        return false;
    WarpSections(source, destination, [&](const TGPPointF& p) {
        double u, v;
        Fractions(rect, p, u, v);
        // The upper and lower limits are straight lines from the left border's ends to the right
        // border's ends, taken at u; the borders themselves are followed in x, at v.
        const double yt = L0.Y + (double(R0.Y) - L0.Y) * u, yb = Ln.Y + (double(Rn.Y) - Ln.Y) * u;
        const double xl = PolylineXAt(left, v, leftHeight), xr = PolylineXAt(right, v, rightHeight);
        return TGPPointF{float(xl + (xr - xl) * u), float(yt + (yb - yt) * v)};
    });
    return true;
}

// --- outline and shape entry points ----------------------------------------------------------

bool TGPExtPolygon::WarpPath(const TGPRectF& rect, const TGPGraphicsPath& source, TGPGraphicsPath& destination) const
{
    const std::uint8_t mode = EnvelopeMode;
    bool done = false;
    if (mode >= 1 && mode <= 3) {
        // Densified once for all modes; in mode 3 the second warp works on the flattened result of
        // the first.
        const TGPGraphicsPath dense = DensifiedPath(source);
        auto topBottom = [&](const TGPGraphicsPath& from, TGPGraphicsPath& to) {
            return WarpTopBottom(from, to, rect, EnvelopeLine(sbTop, rect), EnvelopeLine(sbBottom, rect));
        };
        auto leftRight = [&](const TGPGraphicsPath& from, TGPGraphicsPath& to) {
            return WarpLeftRight(from, to, rect, EnvelopeLine(sbLeft, rect), EnvelopeLine(sbRight, rect));
        };
        if (mode == 1)
            done = topBottom(dense, destination);
        else if (mode == 2)
            done = leftRight(dense, destination);
        else {
            // The first warp needs a path of its own, as a warp cannot write into its source. The
            // second runs only if the first succeeded.
            TGPGraphicsPath sides;
            done = leftRight(dense, sides) && topBottom(sides, destination);
        }
    }
    // With no envelope mode, or with borders that cannot carry a warp, the caller still gets the
    // text, unbent. This also replaces whatever a half-done mode 3 left behind.
    if (!done)
        destination = source;
    return done;
}

bool TGPExtPolygons::WarpTextPath(const TGPRectF& rect, const TGPGraphicsPath& source,
                                  TGPGraphicsPath& destination) const
{
    // A composite shape leaves the destination untouched, unlike the other cases that answer
    // false, which copy the source into it.
    if (IsCompositeShape(FShapeNumber))
        return false;
    if (FOutlines.empty()) {
        destination = source;
        return false;
    }
    return FOutlines.front()->WarpPath(rect, source, destination);
}

// --- text rectangle --------------------------------------------------------------------------

TGPRectF TGPExtPolygons::GetTextRect(const TGPRectF& field) const
{
    // The text rectangle is kept in fractions of the field, so it follows a change of size. {0.25,
    // 0.1, 0.5, 0.8} in a field {10, 20, 200, 100} gives {60, 30, 100, 80}.
    const TGPRectF& t = FTextRect;
    return TGPRectF{t.X * field.Width + field.X, t.Y * field.Height + field.Y, t.Width * field.Width,
                    t.Height * field.Height};
}

TGPRectF TGPExtPolygons::GetStandardTextRect() const
{
    // The first outline alone decides; a shape without outlines gives an empty rectangle.
    return FOutlines.empty() ? TGPRectF{} : FOutlines.front()->InnerRect();
}

void TGPExtPolygons::SetStandardTextRect()
{
    FTextRect = GetStandardTextRect();
    // Marks the rectangle as the shape's own. The editing operations below clear the flag, as the
    // rectangle then no longer follows from the shape.
    FStandardTextRect = true;
}

void TGPExtPolygons::SetTextRectToField()
{
    FTextRect = TGPRectF{0, 0, 1, 1};
    FStandardTextRect = false;
}

void TGPExtPolygons::CenterTextRect()
{
    HCenterTextRect();
    VCenterTextRect();
}

void TGPExtPolygons::HCenterTextRect()
{
    const TGPRectF s = GetStandardTextRect();
    // Only the position changes, the width stays: a standard rectangle from 0.2 with width 0.6 and
    // a text width of 0.4 give X = 0.2 + 0.3 - 0.2 = 0.3.
    FTextRect.X = s.X + s.Width / 2 - FTextRect.Width / 2;
    FStandardTextRect = false;
}

void TGPExtPolygons::VCenterTextRect()
{
    const TGPRectF s = GetStandardTextRect();
    FTextRect.Y = s.Y + s.Height / 2 - FTextRect.Height / 2;
    FStandardTextRect = false;
}

void TGPExtPolygons::SnapTextRectLeft()
{
    SetRectFLeft(FTextRect, GetStandardTextRect().X);
    FStandardTextRect = false;
}

void TGPExtPolygons::SnapTextRectTop()
{
    SetRectFTop(FTextRect, GetStandardTextRect().Y);
    FStandardTextRect = false;
}

void TGPExtPolygons::SnapTextRectRight()
{
    const TGPRectF s = GetStandardTextRect();
    // The helper takes the position of the edge, not a width, hence the sum.
    SetRectFRight(FTextRect, s.X + s.Width);
    FStandardTextRect = false;
}

void TGPExtPolygons::SnapTextRectBottom()
{
    const TGPRectF s = GetStandardTextRect();
    SetRectFBottom(FTextRect, s.Y + s.Height);
    FStandardTextRect = false;
}

void TGPExtPolygons::DrawTextRect(TGPGraphics& graphics, const TGPRectF& rect)
{
    // The mouse tests below work on this stored rectangle, so it has to be drawn once before they
    // can find an edge, and again after the field moves.
    FScreenTextRect = GetTextRect(rect);
    SetSharedPen(255, TDashStyle::Solid, 1); // red
    graphics.DrawRectangle(SharedPen, FScreenTextRect);
}

bool TGPExtPolygons::TextRectEdgeAt(float x, float y)
{
    const TGPRectF& r = FScreenTextRect;
    constexpr float tol = TextRectEdgeTolerance;
    // The result is kept for DragTextRectEdge; a miss clears it, so that a later drag does
    // nothing.
    FGrabbedEdge = edNone;
    if (r.Y <= y && y <= r.Y + r.Height) {
        if (std::abs(x - r.X) <= tol)
            FGrabbedEdge = edLeft;
        else if (std::abs(x - (r.X + r.Width)) <= tol)
            FGrabbedEdge = edRight;
    }
    // Runs after the test for left and right and overrides it: near a corner the top or bottom
    // edge is the one grabbed.
    if (r.X <= x && x <= r.X + r.Width) {
        if (std::abs(y - r.Y) <= tol)
            FGrabbedEdge = edTop;
        else if (std::abs(y - (r.Y + r.Height)) <= tol)
            FGrabbedEdge = edBottom;
    }
    return FGrabbedEdge != edNone;
}

Qt::CursorShape TGPExtPolygons::TextRectCursor(float x, float y) const
{
    // Only looks and leaves the grabbed edge alone, so it can be called on every mouse move.
    const TGPRectF& r = FScreenTextRect;
    constexpr float tol = TextRectEdgeTolerance;
    if (r.Y <= y && y <= r.Y + r.Height && (std::abs(x - r.X) <= tol || std::abs(x - (r.X + r.Width)) <= tol))
        return Qt::SplitHCursor;
    if (r.X <= x && x <= r.X + r.Width && (std::abs(y - r.Y) <= tol || std::abs(y - (r.Y + r.Height)) <= tol))
        return Qt::SplitVCursor;
    return Qt::ArrowCursor;
}

namespace {

// The near edge (left or top) moves to f, the far one stays.
void DragNearEdge(float f, float& pos, float& size)
{
    if (f < 0)
        f = 0;
    // The second limit keeps the minimum size and has the last word if both apply.
    if (f > pos + size - MinTextRectFraction)
        f = pos + size - MinTextRectFraction;
    // The size has to change first, while pos still holds the old edge. From 0.2 with size 0.6, a
    // drag to 0.3 gives size 0.5, and the far edge stays at 0.8.
    size -= f - pos;
    pos = f;
}

// The far edge (right or bottom) moves to f.
void DragFarEdge(float f, float pos, float& size)
{
    // Past the field the edge stops at 1; too close to the near edge, or beyond it, the size stops
    // at the minimum.
    if (f > 1)
        size = 1 - pos;
    else if (f < pos + MinTextRectFraction)
        size = MinTextRectFraction;
    else
        size = f - pos;
}

} // namespace

void TGPExtPolygons::DragTextRectEdge(const TGPRectF& rect, float x, float y)
{
    // The mouse position is divided by the extents below. The negated comparisons also catch NaN.
    if (FGrabbedEdge == edNone || !(rect.Width > 0) || !(rect.Height > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    // Turns the mouse position into fractions of the field, the unit of the text rectangle.
    const float u = (x - rect.X) / rect.Width, v = (y - rect.Y) / rect.Height;
    switch (FGrabbedEdge) {
    case edLeft: DragNearEdge(u, FTextRect.X, FTextRect.Width); break;
    case edTop: DragNearEdge(v, FTextRect.Y, FTextRect.Height); break;
    case edRight: DragFarEdge(u, FTextRect.X, FTextRect.Width); break;
    case edBottom: DragFarEdge(v, FTextRect.Y, FTextRect.Height); break;
    default: break;
    }
    FStandardTextRect = false;
}
