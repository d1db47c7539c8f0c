#pragma once
// Geometry workers shared by the classes of the drawing layer: flattening, stroking with dash
// patterns, caps, joins, inset alignment and compound bands, and the ordered contours of an area.
// Not for use outside src/platform/gdiplus.
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace GpInternal {

// v limited to lo..hi before it becomes an integer (NaN gives lo), so that no conversion of a
// huge or undefined value happens.
inline int ClampToInt(double v, int lo, int hi)
{
    if (!(v >= lo))
        return lo;
    if (v >= hi)
        return hi;
    return int(v);
}

struct TPolyline {
    std::vector<QPointF> Points;
    bool Closed = false;
};

// Appends the flattened points of the cubic Bézier (without p0) so that no point of the curve
// lies farther than tolerance from the lines.
void FlattenBezier(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double tolerance,
                   std::vector<QPointF>& out);

// The figures of points [begin, end] of a path after the transform, flattened.
std::vector<TPolyline> FlattenFigures(const std::vector<TGPPointF>& points, const std::vector<std::uint8_t>& types,
                                      int begin, int end, const QTransform& transform, double tolerance);

// The subpaths of a Qt path flattened; a subpath that ends at its start counts as closed.
std::vector<TPolyline> FlattenQPainterPath(const QPainterPath& path, double tolerance);

// A Qt path of polylines.
QPainterPath PolylinesToPath(const std::vector<TPolyline>& lines, Qt::FillRule rule);

// Twice the signed area; positive for figures that run clockwise on screen (y down).
double SignedArea2(const std::vector<QPointF>& points);

// How a pen covers its path, in the coordinates of the figures.
// A stroke with more dashes than this is drawn solid: its dashes are far below a pixel at any
// sensible scale, and filling tens of thousands of them takes seconds.
constexpr double MaxDashPieces = 20000;

struct TStrokeStyle {
    double Width = 1;
    std::vector<double> Dashes; // absolute dash and gap lengths, starting with a dash; empty = solid
    double DashOffset = 0;      // absolute
    TLineCap StartCap = TLineCap::Flat;
    TLineCap EndCap = TLineCap::Flat;
    TDashCap DashCap = TDashCap::Flat;
    TLineJoin Join = TLineJoin::Miter;
    double MiterLimit = 10;
    TPenAlignment Alignment = TPenAlignment::Center;
    std::vector<float> Compound; // pairs of fractions across the width, ascending
};

// The area the pen covers along the figures. The result is filled with the winding rule; its
// subpaths are oriented so that overlaps add up.
QPainterPath StrokeArea(const std::vector<TPolyline>& figures, const TStrokeStyle& style);
// The same area in paths of at most piecesPerPath pieces each. Pieces (one per dash and figure;
// one per figure with inset alignment or compound bands) do not overlap one another; each is
// oriented for the winding rule.
std::vector<QPainterPath> StrokePieces(const std::vector<TPolyline>& figures, const TStrokeStyle& style,
                                       size_t piecesPerPath);

// Takes the pieces of a stroke one by one (StrokePiecesTo).
class TStrokeSink {
public:
    virtual ~TStrokeSink() = default;
    // A straight piece with flat ends: the corners of its rectangle, in the order of its path
    // (AppendQuad gives that path).
    virtual void Quad(const QPointF (&corners)[4]) = 0;
    // Any other piece (it may be empty).
    virtual void Piece(const QPainterPath& piece) = 0;
};
// The pieces of StrokePieces(figures, style, 1), each mapped by the transform, in the same order
// and with the same points; straight pieces with flat ends (every dash of a straight line) come
// as their corners, without a path made for each. Given shown (what can show, in the figures'
// coordinates), a figure with compound bands or an inset pen is made of the dashes that reach it
// alone: its piece is the same there and may lack what lies wholly beyond it; of a dashed figure
// only the dashes that reach it come.
void StrokePiecesTo(const std::vector<TPolyline>& figures, const TStrokeStyle& style, const QTransform& map,
                    TStrokeSink& sink, const QRectF* shown = nullptr);
// A straight dash of a stroke: its ends, and whether both are flat (no cap).
struct TStraightDash {
    QPointF From, To;
    bool FlatEnds = false;
};
// The most segments a figure may have for AppendIsolatedBands to look at its dashes.
constexpr size_t MaxSegmentsForBandQuads = 64;
// Of the straight dashes with flat ends along a figure (its points without repeats, closed or
// open; a closed one with its inside on the right of its direction when insideRight), those that
// no other segment of the figure comes within clearance of: their bands appended to out as quads
// (clockwise). A band [a, b] of offsets across the dash (positive on its right) lies on the right
// side region of the figure for its positive offsets and on the left for its negative ones: an
// open figure's sides, a closed one's inside and outside as the winding beside the dash tells.
// Which dashes were made so; a figure of more than MaxSegmentsForBandQuads segments makes none. A
// dash so made gets from its bands the area that cutting its stroke with path operations gives,
// when clearance holds the farthest reach of any other dash's stroke and of the figure's side
// regions beyond the band.
std::vector<bool> AppendIsolatedBands(const std::vector<QPointF>& figure, bool closed, bool insideRight,
                                      const std::vector<TStraightDash>& dashes,
                                      const std::vector<std::pair<double, double>>& bands, double clearance,
                                      QPainterPath& out);
// Turns the quads of AppendIsolatedBands off (every band is cut with path operations) or on
// again, for all threads; for comparisons.
void SetBandQuadsEnabled(bool enabled);
// Whether some figures stroked in the style are made with compound bands or an inset pen
// (StrokePiecesTo then heeds what shows).
bool StrokeHasBands(const TStrokeStyle& style);
// The path elements that making compound bands and inset pens has handed to path operations
// since the program started (for tests of the work a paint takes).
std::int64_t BandedStrokeElements();
// Appends the closed figure of a straight piece exactly as its own path would add it.
void AppendQuad(QPainterPath& path, const QPointF (&corners)[4]);
// Forgets the finished pieces of the strokes the graphics keep for drawing the same stroke
// again (the calling thread's).
void DropKeptStrokes();

// The contours of an area: overlaps merged, each outer contour (clockwise) followed by its
// holes (anticlockwise); outer contours from top to bottom, then left to right.
std::vector<TPolyline> OutlineContours(const QPainterPath& area, double tolerance);

// A path whose non-overlapping contours are oriented by nesting depth, for the winding rule.
QPainterPath WindingConsistent(const QPainterPath& area, double tolerance);

// What a brush needs to paint: the painter in device coordinates (its clip already set), the
// transform from world to device coordinates and the graphics' settings.
struct TFillContext {
    QPainter* Painter = nullptr;
    QTransform WorldToDevice;
    // Device coordinates to the pixels of the painter's device (the painter's own transform, a
    // window's zoom or a printer page's resolution, included): where brushes that render images
    // render them, so that the painter does not enlarge them.
    QTransform DeviceToPixels;
    QPoint RenderingOrigin;
    bool Antialias = false;
    bool SmoothImages = true;
    // A printer or PDF page: rectangles go to it as rectangles, patterns as patterns.
    bool Vector = false;
    // Device area that can be painted at all (the clip bounds), for brushes that render images.
    QRectF PaintableArea;
    // The bounds of the area the brush fills when it is filled in parts (a layer in columns):
    // what a gradient decides its repetition by. Empty: each part's own.
    QRectF WholeBounds;
    // Pixels per inch of the painter's device.
    double PixelsPerInch = 96;
};

// How PaintInBands cuts and lays its images.
struct TBandOptions {
    // Bands of at most 64 rows, which follow a thin or turned path closely; otherwise bands of
    // at most four million pixels, few images for a vector page.
    bool ShortBands = false;
    // The images drawn whole within the path as the painter's clip (a vector page keeps the
    // path's edges sharp at every zoom), rather than multiplied by the path's coverage.
    bool ClipToPath = false;
    // The path's coordinates to the area's. The coverage of a path given in other coordinates
    // (device units a window's zoom maps onto its pixels) is found through this transform, as a
    // painter with it fills the path: its curves are cut into the same chords.
    QTransform PathToArea;
};

// Paints an area in device pixels through images: render gives the pixels of a rectangle
// (premultiplied, pixel (0, 0) at its corner), which are drawn masked by the path's coverage or
// clipped to the path. Only what the path covers is rendered: the area is cut into bands of
// rows, and each band into the rectangle that holds the pixels the path touches in it (none
// where it touches none). Works on any device, vector ones included. The pictures are the
// paint's memory (GpPictureMemory.h): a part whose picture render cannot give (a null picture,
// or std::bad_alloc) is rendered in halves, down to single rows; without memory for a row the
// paint ends for want of memory, the parts laid before as they are.
void PaintInBands(QPainter* target, const QRect& area, const QPainterPath& devicePath, bool antialias,
                  const TBandOptions& options, const std::function<QImage(const QRect& part)>& render);

// The area of a path as outer contours and holes that do not overlap (what
// QPainterPath::simplified gives), computed with Clipper: curves are flattened first, and the
// path's fill rule decides what is inside. Much faster than simplified for many pieces.
QPainterPath UnitedArea(const QPainterPath& path);
// The area both paths cover (each by its own fill rule), computed with Clipper in the same way.
QPainterPath IntersectedArea(const QPainterPath& a, const QPainterPath& b);

// --- shared by the source files of the graphics ---

// The rectangle as a path, normalised first.
inline QPainterPath RectPath(const QRectF& r)
{
    QPainterPath p;
    p.addRect(r.normalized());
    return p;
}

inline bool AllFinite(const TGPPointF* points, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].X) || !std::isfinite(points[i].Y))
            return false;
    return true;
}

inline bool FiniteRect(const TGPRectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// Whether the path is one axis-parallel rectangle (four corners, closed); rect gets it.
bool IsAxisRect(const QPainterPath& path, QRectF& rect);
// Whether the area of the path is one convex polygon: a single figure of straight sides at
// finite points, closed or left open (a fill closes it), going once around with every corner
// turning the same way. corners gets its corners in their order, without a corner repeated
// (the closing one included) or lying on the straight line through its neighbours (within a
// billionth of the polygon's size), so that the result of an earlier cut, which may carry such
// corners, is known again. False for curves, several figures, an area of no size, or more than
// 64 elements.
bool ConvexCorners(const QPainterPath& path, std::vector<QPointF>& corners);
// Whether a ring of points is a convex polygon as ConvexCorners sees one (going once around, every
// corner turning the same way); ring is cleaned of the corners that add no area.
bool ConvexRing(std::vector<QPointF>& ring);
// Whether the area of the path is a parallelogram of finite, non-zero area (a rectangle turned
// or sheared), as ConvexCorners sees its corners; toSquare gets the affine map that takes it onto
// the unit square (0, 0, 1, 1).
bool IsParallelogram(const QPainterPath& path, QTransform& toSquare);
// The area both paths cover, when one of them is a parallelogram: the other is mapped with it
// onto the unit square, cut there by the square's edges (a cost that grows with the other path
// alone, where the general intersection grows much faster) and mapped back. False otherwise.
bool IntersectedWithParallelogram(const QPainterPath& a, const QPainterPath& b, QPainterPath& result);
// The area both paths cover, for combining clips. When one of them is a convex polygon (a turned
// field, a cell, the rest of one cut by another) the other is cut along its edges, figure by
// figure (curves stay curves): two convex polygons give their overlap as one closed polygon of
// clean corners; an axis-parallel rectangle and a parallelogram cut in one pass, other convex
// polygons one edge after the other. Only two paths of which neither is one take the general
// intersection, which can lose area where their edges run along each other.
QPainterPath IntersectedAreas(const QPainterPath& a, const QPainterPath& b);

// A convex polygon (as ConvexCorners sees it) that reaches far beyond keep (more than 16 times
// keep's size), cut to keep: what a device shows of a turned field thousands of times its size,
// filled or clipped to at the cost of what shows. keep holds what shows with a margin, so that no
// pixel that shows changes by more than the painter's rounding. False (cut untouched) for other
// paths and for polygons nearer to keep.
bool ConvexCutTo(const QPainterPath& path, const QRectF& keep, QPainterPath& cut);
// Whether the path is one convex polygon (as ConvexCorners sees it) holding every point of the
// area's elements (curve control points included, so the area lies wholly inside it).
// Points up to slack outside an edge of the polygon count as inside.
bool ConvexPolygonHolds(const QPainterPath& polygon, const QPainterPath& area, double slack = 0);

// A figure of a path: its elements and the bounds of their points.
struct TFigureRange {
    int First = 0, Last = 0;
    QRectF Bounds;
};
// The figures of a path; none when a point is not finite.
std::vector<TFigureRange> FigureRanges(const QPainterPath& path);
// Appends the figure of from (its points moved by offset) to to.
void AppendFigure(QPainterPath& to, const QPainterPath& from, const TFigureRange& figure,
                  const QPointF& offset = QPointF());

// The part of a polygon (a ring of points, of any shape) on the inner side of every edge of a
// convex ring of corners, cut edge by edge, then cleaned of corners that add no area (repeats,
// corners on a line with their neighbours, spikes out and back along a line); empty when nothing
// of it is left.
std::vector<QPointF> CutByConvexRing(const std::vector<QPointF>& convex, std::vector<QPointF> polygon);

// Where boxes lie against an area: wholly inside it, wholly outside, or across its edge (also
// when that cannot be told cheaply). A convex polygon (as ConvexCorners sees it) tells by its
// edges, a point within a billionth of its size of an edge counting as inside (figures cut along
// the edge before stay whole, whatever the rounding of their cut); other areas by their own
// containment and intersection tests.
class TAreaSides {
public:
    enum TSide { Inside, Outside, Across };

    explicit TAreaSides(const QPainterPath& area);
    TSide Side(const QRectF& box) const;

private:
    QPainterPath FArea;
    QRectF FBounds;
    std::vector<QPointF> FCorners;
    std::vector<double> FSlack;
    double FSide = 1;
};

// How far a stroke of the path reaches beyond it, in half pen widths: 1 for round and bevel joins
// and flat or round caps, the square root of 2 at the ends of open figures with square caps, and
// at each corner of a miter join the length of its miter (1 / cos of half the turn), at most
// limitCap. Corners within curves count as the turns of their control legs, so the figure holds
// whatever the stroker makes of them.
double StrokeReachFactor(const QPainterPath& path, bool miterJoins, bool squareCaps, double limitCap);

} // namespace GpInternal
