// Paths: building, reading, transforms and reversing. Flattening, widening and outlines are in
// GpPathOps.cpp, the iterator in GpPathIterator.cpp.
#include "platform/gdiplus/GpPath.h"

#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpMatrix.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace {

using namespace PathPointType;
using GpInternal::FiniteRect;

// Strips the flag bits, such as the close and marker flags, so that the result can be compared
// with Start, Line or Bezier. A comparison of the raw byte would miss a Line that also closes its
// figure.
std::uint8_t Kind(std::uint8_t type)
{
    return type & TypeMask;
}

// Parametric angle of the ellipse point that lies in the direction of the given angle.
double ParamAngle(double theta, double rx, double ry)
{
    // For radii 2 and 1 and a direction of 45 degrees this is atan2(2, 1), about 63.4 degrees: the
    // point (2 cos t, sin t) is then (0.894, 0.894), which does lie at 45 degrees.
    const double t = std::atan2(rx * std::sin(theta), ry * std::cos(theta));
    // atan2 forgets whole turns, so only the difference, brought into half a turn either way, is
    // added to theta. An angle of 450 degrees on a circle stays 450 and does not fall back to 90;
    // arcs need that for their sweep.
    double d = std::remainder(t - theta, 2 * M_PI);
    return theta + d;
}

} // namespace

TGPGraphicsPath::TGPGraphicsPath(TFillMode fillMode) : FFillMode(fillMode)
{
}

// Copies the caller's arrays. A null array or a negative count leaves the path empty with
// InvalidParameter as its status.
TGPGraphicsPath::TGPGraphicsPath(const TGPPointF* points, const std::uint8_t* types, int count, TFillMode fillMode)
    : FFillMode(fillMode)
{
    if (!points || !types || count < 0) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    FPoints.assign(points, points + count);
    FTypes.assign(types, types + count);
    // The first point has to begin a figure whatever kind was passed; its flag bits are kept.
    if (!FTypes.empty())
        FTypes[0] = (FTypes[0] & ~TypeMask) | Start;
    // If the last point closes its figure, the next segment must begin a new one; otherwise it may
    // go on from that point.
    FNewFigure = FTypes.empty() || (FTypes.back() & CloseSubpath);
    // Nothing tells which glyphs raw points came from, so only an empty path still counts as made
    // of glyphs alone.
    FOnlyGlyphs = FPoints.empty();
}

// The status of the other path is not taken over: the base is built afresh. Assignment likewise
// leaves the status of its target as it was.
TGPGraphicsPath::TGPGraphicsPath(const TGPGraphicsPath& other)
    : TGPObject(), FPoints(other.FPoints), FTypes(other.FTypes), FFillMode(other.FFillMode),
      FNewFigure(other.FNewFigure), FDisjointFigures(other.FDisjointFigures), FGlyphs(other.FGlyphs),
      FOnlyGlyphs(other.FOnlyGlyphs)
{
}

TGPGraphicsPath& TGPGraphicsPath::operator=(const TGPGraphicsPath& other)
{
    FPoints = other.FPoints;
    FTypes = other.FTypes;
    FFillMode = other.FFillMode;
    FNewFigure = other.FNewFigure;
    FDisjointFigures = other.FDisjointFigures;
    FGlyphs = other.FGlyphs;
    FOnlyGlyphs = other.FOnlyGlyphs;
    return *this;
}

std::unique_ptr<TGPGraphicsPath> TGPGraphicsPath::Clone() const
{
    return std::make_unique<TGPGraphicsPath>(*this);
}

// Brings back the state of an empty path, which includes the fill mode: a path set to Winding is
// Alternate afterwards.
TStatus TGPGraphicsPath::Reset()
{
    FPoints.clear();
    FTypes.clear();
    FFillMode = TFillMode::Alternate;
    FNewFigure = true;
    FDisjointFigures = false;
    FGlyphs.clear();
    FOnlyGlyphs = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::SetFillMode(TFillMode fillMode)
{
    FFillMode = fillMode;
    return SetStatus(TStatus::Ok);
}

void TGPGraphicsPath::Reserve(int morePoints)
{
    // A negative count would turn into a huge size in the conversion below.
    if (morePoints <= 0)
        return;
    FPoints.reserve(FPoints.size() + std::size_t(morePoints));
    FTypes.reserve(FTypes.size() + std::size_t(morePoints));
}

// The point and type arrays grow together here, one type for each point. Any point added this way
// may overlap what is there and belongs to no known glyph, so the claims of disjoint figures and
// of glyph text are both given up.
void TGPGraphicsPath::AddPoint(const TGPPointF& p, std::uint8_t type)
{
    FPoints.push_back(p);
    FTypes.push_back(type);
    FDisjointFigures = false;
    EndGlyphs();
}

// --- glyphs ------------------------------------------------------------------------------------

void TGPGraphicsPath::EndGlyphs()
{
    // AddPoint calls this after its point is stored, so the path then stops counting as glyphs
    // alone. On an empty path the flag becomes true again.
    if (!FGlyphs.empty())
        FGlyphs.clear();
    FOnlyGlyphs = FPoints.empty();
}

// Marks the glyphs as no longer tied to a range of points, while their faces and places stay
// known. AppendGlyphsOf leaves such negative ranges unshifted.
void TGPGraphicsPath::UnalignGlyphs()
{
    for (TGPPathGlyph& g : FGlyphs)
        g.First = g.End = -1;
}

void TGPGraphicsPath::TransformGlyphs(const QTransform& transform)
{
    if (transform.isAffine()) {
        // QTransform products apply the left factor first: the glyph is placed, then moved with
        // the path.
        for (TGPPathGlyph& g : FGlyphs)
            g.Place = g.Place * transform;
    } else {
        // The glyph functions here take affine places only, so after a perspective transform the
        // path goes on as plain points.
        EndGlyphs();
    }
}

// Declares the points already in the path to be the outline of one glyph. It has to come after
// they are added, since AddPoint discards glyph records. An empty path succeeds without recording
// a glyph.
TStatus TGPGraphicsPath::SetGlyph(const TGPPathGlyph& glyph)
{
    FGlyphs.clear();
    FOnlyGlyphs = true;
    if (FPoints.empty())
        return SetStatus(TStatus::Ok);
    if (!glyph.Face || !glyph.Place.isAffine()) {
        // The points are there but their glyph is unusable, so the path must not pass for glyph
        // text.
        FOnlyGlyphs = false;
        return SetStatus(TStatus::InvalidParameter);
    }
    FGlyphs.push_back(glyph);
    FGlyphs.back().First = 0;
    // The range is half open: a glyph of 12 points gets First 0 and End 12.
    FGlyphs.back().End = int(FPoints.size());
    return SetStatus(TStatus::Ok);
}

// Records a glyph without an outline, such as a space, so that the list of glyphs stays complete
// though no points are added. A glyph that does have an outline is refused.
TStatus TGPGraphicsPath::AddBlankGlyph(const TGPPathGlyph& glyph)
{
    if (!glyph.Face || !glyph.Place.isAffine())
        return SetStatus(TStatus::InvalidParameter);
    if (!glyph.Face->Glyph(glyph.Index).Outline.isEmpty())
        return SetStatus(TStatus::InvalidParameter);
    // A path that already holds other drawing keeps no glyph list, so there is nothing to record;
    // that is not an error.
    if (!FOnlyGlyphs)
        return SetStatus(TStatus::Ok);
    FGlyphs.push_back(glyph);
    // An empty range at the current end shows where in the point order the blank stands.
    FGlyphs.back().First = FGlyphs.back().End = int(FPoints.size());
    return SetStatus(TStatus::Ok);
}

namespace {

// The corners of a glyph's box of control points, placed.
struct TGlyphBox {
    // In order round the box, so that neighbouring entries span a side; BoxesMeet takes its edges
    // from entries 0 to 1 and 1 to 2.
    QPointF Corner[4];
    // The upright rectangle round the corners, used for sweeping and for a quick rejection before
    // the turned boxes are compared.
    QRectF Bounds;
};

// The box of control points is cheap to get and encloses the curves, so it may be larger than the
// outline but does not miss a part of it. The glyph's face must not be null.
TGlyphBox BoxOf(const TGPPathGlyph& g)
{
    const QRectF r = g.Face->Glyph(g.Index).Outline.controlPointRect();
    TGlyphBox b;
    b.Corner[0] = g.Place.map(r.topLeft());
    b.Corner[1] = g.Place.map(r.topRight());
    b.Corner[2] = g.Place.map(r.bottomRight());
    b.Corner[3] = g.Place.map(r.bottomLeft());
    b.Bounds = QPolygonF({b.Corner[0], b.Corner[1], b.Corner[2], b.Corner[3]}).boundingRect();
    return b;
}

// Whether two placed boxes (parallelograms) overlap: no side of either separates them.
bool BoxesMeet(const TGlyphBox& a, const TGlyphBox& b)
{
    // Opposite sides of a parallelogram are parallel, so two sides of each box give all four axes
    // that could separate them.
    for (const TGlyphBox* box : {&a, &b})
        for (int i = 0; i < 2; ++i) {
            const QPointF edge = box->Corner[i + 1] - box->Corner[i];
            // Perpendicular to the side. Its length does not matter, as both boxes are projected
            // onto the same axis.
            const QPointF axis(-edge.y(), edge.x());
            double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
            for (const QPointF& p : a.Corner) {
                const double v = QPointF::dotProduct(p, axis);
                minA = std::min(minA, v);
                maxA = std::max(maxA, v);
            }
            for (const QPointF& p : b.Corner) {
                const double v = QPointF::dotProduct(p, axis);
                minB = std::min(minB, v);
                maxB = std::max(maxB, v);
            }
            // Touching counts as apart: ranges 0 to 10 and 10 to 20 share no area. A side of zero
            // length gives a zero axis on which both ranges are 0 to 0, so a flat box, which has
            // nothing to fill, meets none.
            if (maxA <= minB || maxB <= minA)
                return false;
        }
    return true;
}

// Calls meet(a, b) for the glyphs whose placed boxes meet, until it returns false; false then.
template <class F>
bool ForEachMeetingPair(const std::vector<TGPPathGlyph>& glyphs, F&& meet)
{
    std::vector<std::pair<TGlyphBox, const TGPPathGlyph*>> boxes;
    boxes.reserve(glyphs.size());
    for (const TGPPathGlyph& g : glyphs)
        if (!g.Face->Glyph(g.Index).Outline.isEmpty()) // a blank fills nothing
            boxes.emplace_back(BoxOf(g), &g);
    // Swept along the axis on which the boxes overlap less: lines of text stacked in a column
    // overlap along x and lie apart along y, one long line the other way round; swept the wrong
    // way, each glyph would be compared with every glyph of the other lines.
    const auto crowding = [&](bool alongY) {
        // The summed extents divided by the span they cover, that is, how many boxes lie over one
        // another on average. One line of ten glyphs, each 10 wide and 12 high, set edge to edge,
        // gives 100 / 100 = 1 along x and 120 / 12 = 10 along y, so it is swept along x.
        double extents = 0, low = 0, high = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QRectF& r = boxes[i].first.Bounds;
            const double a = alongY ? r.top() : r.left(), b = alongY ? r.bottom() : r.right();
            extents += b - a;
            low = i == 0 ? a : std::min(low, a);
            high = i == 0 ? b : std::max(high, b);
        }
        // Boxes without any extent on this axis, or no boxes at all, would otherwise divide by
        // zero.
        return high > low ? extents / (high - low) : extents;
    };
    const bool alongY = crowding(true) < crowding(false);
    const auto from = [&](const QRectF& r) { return alongY ? r.top() : r.left(); };
    const auto to = [&](const QRectF& r) { return alongY ? r.bottom() : r.right(); };
    // The inner loop below relies on this order: once a box starts at or past the end of box i,
    // the later ones do too, and the search for i can stop.
    std::sort(boxes.begin(), boxes.end(),
              [&](const auto& a, const auto& b) { return from(a.first.Bounds) < from(b.first.Bounds); });
    // The tests run from cheap to dear: sweep range, upright bounds, turned boxes, and only then
    // meet, which may compare whole outlines. A pair is offered at most once, as j starts after i.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && from(boxes[j].first.Bounds) < to(boxes[i].first.Bounds); ++j)
            if (boxes[j].first.Bounds.intersects(boxes[i].first.Bounds) && BoxesMeet(boxes[i].first, boxes[j].first)
                && !meet(*boxes[i].second, *boxes[j].second))
                return false;
    return true;
}

// Whether the filled outlines of two placed glyphs share area. The answer for a pair of glyphs
// at the same distance and turn is kept: a text laid out again (a serial print) asks it again.
bool OutlinesOverlap(const TGPPathGlyph& a, const TGPPathGlyph& b)
{
    bool invertible = false;
    const QTransform back = a.Place.inverted(&invertible);
    // A place squeezed to a line or a point has no way back to font units. The cautious answer is
    // that the outlines overlap.
    if (!invertible)
        return true;
    // Working relative to a makes the answer independent of where on the page the pair stands: at
    // scale 1, glyphs at x 100 and 110 and the same glyphs at 300 and 310 both give a dx of 10 and
    // share one entry.
    const QTransform relative = b.Place * back; // b in a's font units
    // The faces are held by the keys, so that no other face takes an address while it is known
    // (kept to the end of the run, as the printable fonts are).
    using TFacePtr = std::shared_ptr<GpInternal::TFontFace>;
    using TKey =
        std::tuple<TFacePtr, std::uint32_t, TFacePtr, std::uint32_t, double, double, double, double, double, double>;
    static auto* known = new std::map<TKey, bool>;
    // The order of the two glyphs is part of the key, and the doubles are compared exactly. A pair
    // asked the other way round, or off by a rounding, is simply worked out again.
    TKey key{a.Face,         a.Index,        b.Face,         b.Index,       relative.m11(),
             relative.m12(), relative.m21(), relative.m22(), relative.dx(), relative.dy()};
    if (const auto it = known->find(key); it != known->end())
        return it->second;
    // Bounds the memory. Dropping all the answers costs only working them out anew, and it also
    // lets go of the faces held by the keys.
    if (known->size() >= 8192)
        known->clear();
    const QPainterPath& first = a.Face->Glyph(a.Index).Outline;
    const bool overlap = first.intersects(relative.map(b.Face->Glyph(b.Index).Outline));
    known->emplace(std::move(key), overlap);
    return overlap;
}

} // namespace

// Tells whether filling the path as a whole gives the same as filling its glyphs one by one. Where
// glyphs overlap, the alternate rule would leave holes that separate fills do not.
bool TGPGraphicsPath::FillsLikeGlyphs() const
{
    if (!IsGlyphText())
        return false;
    // Under the winding rule, with figures known to be disjoint, or with a single glyph, no
    // comparison of boxes is needed.
    if (FFillMode == TFillMode::Winding || FDisjointFigures || FGlyphs.size() == 1)
        return true;
    // Under the alternate rule only glyphs that do not overlap fill alike: their boxes, turned
    // as the glyphs are, must not meet.
    return ForEachMeetingPair(FGlyphs, [](const TGPPathGlyph&, const TGPPathGlyph&) { return false; });
}

// A finer test than FillsLikeGlyphs, which is tried first because it needs no outlines. In a
// closely set "AV" the slanted sides let the boxes meet while the letters stay apart: the box test
// alone says no, the outlines say yes.
bool TGPGraphicsPath::GlyphAreasApart() const
{
    if (FillsLikeGlyphs())
        return true;
    if (!IsGlyphText())
        return false;
    return ForEachMeetingPair(FGlyphs, [](const TGPPathGlyph& a, const TGPPathGlyph& b) {
        return a.Face && b.Face && !OutlinesOverlap(a, b);
    });
}

// The way a segment gets its first point. In an open figure a line leads there from the last
// point, unless the two are equal, in which case that point is shared; otherwise a new figure
// begins.
void TGPGraphicsPath::JoinOrStart(const TGPPointF& p)
{
    if (FigureOpen()) {
        if (!(FPoints.back() == p))
            AddPoint(p, Line);
        return;
    }
    AddPoint(p, Start);
    FNewFigure = false;
}

// Only notes that the next segment begins a figure. The current one keeps its points and stays
// open, without a line back to its start.
TStatus TGPGraphicsPath::StartFigure()
{
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::CloseFigure()
{
    // Without an open figure there is nothing to close, so a second call in a row, or one right
    // after StartFigure, leaves the points alone.
    if (!FTypes.empty() && !FNewFigure)
        FTypes.back() |= CloseSubpath;
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::CloseAllFigures()
{
    for (size_t i = 0; i < FTypes.size(); ++i) {
        // A figure ends where the next point is a Start or the points run out. With Start, Line,
        // Line, Start, Line, the points at 2 and 4 get the flag. Figures left open by StartFigure
        // are closed too.
        const bool last = i + 1 == FTypes.size() || Kind(FTypes[i + 1]) == Start;
        if (last)
            FTypes[i] |= CloseSubpath;
    }
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

// A marker sits on the last point there is and so ends a section of the path. An empty path has no
// point to carry one, and the call still succeeds.
TStatus TGPGraphicsPath::SetMarker()
{
    if (!FTypes.empty())
        FTypes.back() |= Marker;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::ClearMarkers()
{
    for (auto& t : FTypes)
        t &= ~Marker;
    return SetStatus(TStatus::Ok);
}

// Lines that share end points chain into one figure: (0,0)-(10,0) followed by (10,0)-(10,10) gives
// three points, not four. The second point is added even if it equals the first.
TStatus TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2)
{
    JoinOrStart(pt1);
    AddPoint(pt2, Line);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    return AddLine(TGPPointF{x1, y1}, TGPPointF{x2, y2});
}

TStatus TGPGraphicsPath::AddLines(const TGPPointF* points, int count)
{
    // A single point is accepted: it begins a figure, or is joined to the open one by a line.
    if (!points || count < 1)
        return SetStatus(TStatus::InvalidParameter);
    JoinOrStart(points[0]);
    for (int i = 1; i < count; ++i)
        AddPoint(points[i], Line);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                   const TGPPointF& pt4)
{
    JoinOrStart(pt1);
    AddPoint(pt2, Bezier);
    AddPoint(pt3, Bezier);
    AddPoint(pt4, Bezier);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddBeziers(const TGPPointF* points, int count)
{
    // One starting point and three more for each curve: 4, 7 or 10 points fit, 5 do not. The check
    // comes before any point is added, so a refused call leaves the path as it was.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return SetStatus(TStatus::InvalidParameter);
    JoinOrStart(points[0]);
    for (int i = 1; i < count; ++i)
        AddPoint(points[i], Bezier);
    return SetStatus(TStatus::Ok);
}

// Adds an arc as cubic Béziers of about a quarter turn at most. Angles come in degrees, measured
// as directions from the centre, and are turned into ellipse parameters first. With joinFirst the
// arc goes on from the open figure; without it a new figure begins. The callers check the
// rectangle and the angles.
void TGPGraphicsPath::AppendArcBeziers(const TGPRectF& rect, double startAngle, double sweepAngle, bool joinFirst)
{
    const double rx = rect.Width / 2.0, ry = rect.Height / 2.0;
    const double cx = rect.X + rx, cy = rect.Y + ry;
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
    const double a0 = startAngle * M_PI / 180.0, a1 = (startAngle + sweepAngle) * M_PI / 180.0;
    const double t0 = ParamAngle(a0, rx, ry);
    double t1 = ParamAngle(a1, rx, ry);
    // For a full turn the end is set from the start itself, so that the sweep is a whole 2 pi and
    // not one altered by the rounding of two separate angles.
    if (std::abs(sweepAngle) >= 360.0)
        t1 = t0 + (sweepAngle > 0 ? 2 * M_PI : -2 * M_PI);
    auto at = [&](double t) { return TGPPointF{float(cx + rx * std::cos(t)), float(cy + ry * std::sin(t))}; };
    const TGPPointF first = at(t0);
    if (joinFirst)
        JoinOrStart(first);
    else {
        AddPoint(first, Start);
        FNewFigure = false;
    }
    const double total = t1 - t0;
    // The small subtraction keeps a sweep of exactly 90 degrees, rounded slightly up, from being
    // split in two. On a circle 270 degrees gives 3 pieces and 100 degrees gives 2 of 50. The
    // lower bound of 1 keeps the division below valid.
    const int n = GpInternal::ClampToInt(std::ceil(std::abs(total) / (M_PI / 2) - 1e-9), 1, 8);
    // The first point is already in the path by now, so an arc without sweep leaves just that
    // point.
    if (!(total != 0) || !std::isfinite(total))
        return;
    const double step = total / n;
    // The length of the control arms, as a part of the radius, for a piece of this angle: about
    // 0.5523 for a quarter turn. It is negative for a negative sweep, which turns the arms round
    // without a separate case.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        // The last piece ends at t1 itself, so the rounding of the steps does not shift the end of
        // the arc.
        const double s = t0 + i * step, e = (i + 1 == n) ? t1 : s + step;
        const double sx = cx + rx * std::cos(s), sy = cy + ry * std::sin(s);
        const double ex = cx + rx * std::cos(e), ey = cy + ry * std::sin(e);
        // The control points lie on the tangents at both ends of the piece, forward from its start
        // and back from its end, so neighbouring pieces join smoothly. A full ellipse comes to 1 +
        // 4 * 3 = 13 points.
        AddPoint(TGPPointF{float(sx - k * rx * std::sin(s)), float(sy + k * ry * std::cos(s))}, Bezier);
        AddPoint(TGPPointF{float(ex + k * rx * std::sin(e)), float(ey - k * ry * std::cos(e))}, Bezier);
        AddPoint(TGPPointF{float(ex), float(ey)}, Bezier);
    }
}

TStatus TGPGraphicsPath::AddArc(const TGPRectF& rect, float startAngle, float sweepAngle)
{
    // Written as "not greater than zero" so that a NaN size is refused as well.
    if (!(rect.Width > 0) || !(rect.Height > 0) || !FiniteRect(rect) || !std::isfinite(startAngle)
        || !std::isfinite(sweepAngle))
        return SetStatus(TStatus::InvalidParameter);
    AppendArcBeziers(rect, startAngle, sweepAngle, true);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    return AddArc(TGPRectF{x, y, width, height}, startAngle, sweepAngle);
}

// Draws a smooth curve through all the points, with one Bézier between neighbours. The tangent at
// a point follows the line between the points on either side of it. At least one point is needed,
// which the callers see to.
void TGPGraphicsPath::AppendCardinal(const std::vector<TGPPointF>& pts, float tension, bool closed)
{
    const int n = int(pts.size());
    // With a tension of 0.5 and neighbours 12 apart, the control point lies 12 * 0.5 / 3 = 2 from
    // its point. A tension of 0 puts the control points on the ends and gives straight segments.
    const double a = tension / 3.0;
    auto P = [&](int i) -> const TGPPointF& {
        // The second addition is for the index -1, whose remainder in C++ is negative: with 4
        // points it becomes (-1 + 4) % 4 = 3, the last point.
        if (closed)
            return pts[size_t(((i % n) + n) % n)];
        // An open curve has no neighbour beyond its ends, so the end point stands in for it.
        return pts[size_t(std::clamp(i, 0, n - 1))];
    };
    if (closed) {
        AddPoint(pts[0], Start);
        FNewFigure = false;
    } else
        JoinOrStart(pts[0]);
    // A closed curve has one segment more, from the last point back to the first: 3 points give 10
    // path points when closed and 7 when open.
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const TGPPointF& p0 = P(i - 1);
        const TGPPointF& p1 = P(i);
        const TGPPointF& p2 = P(i + 1);
        const TGPPointF& p3 = P(i + 2);
        AddPoint(TGPPointF{float(p1.X + a * (p2.X - p0.X)), float(p1.Y + a * (p2.Y - p0.Y))}, Bezier);
        AddPoint(TGPPointF{float(p2.X - a * (p3.X - p1.X)), float(p2.Y - a * (p3.Y - p1.Y))}, Bezier);
        AddPoint(p2, Bezier);
    }
}

TStatus TGPGraphicsPath::AddCurve(const TGPPointF* points, int count, float tension)
{
    if (!points || count < 2 || !std::isfinite(tension))
        return SetStatus(TStatus::InvalidParameter);
    AppendCardinal(std::vector<TGPPointF>(points, points + count), tension, false);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddClosedCurve(const TGPPointF* points, int count, float tension)
{
    if (!points || count < 3 || !std::isfinite(tension))
        return SetStatus(TStatus::InvalidParameter);
    AppendCardinal(std::vector<TGPPointF>(points, points + count), tension, true);
    // The last segment already ends on the first point; the flag makes the ends a join instead of
    // two loose ends.
    FTypes.back() |= CloseSubpath;
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddRectangle(const TGPRectF& rect)
{
    if (!FiniteRect(rect))
        return SetStatus(TStatus::InvalidParameter);
    // An empty rectangle adds nothing and is not an error. Negative sizes pass, and the corners
    // then run the other way round.
    if (rect.Width == 0 || rect.Height == 0)
        return SetStatus(TStatus::Ok);
    AddPoint(TGPPointF{rect.X, rect.Y}, Start);
    AddPoint(TGPPointF{rect.X + rect.Width, rect.Y}, Line);
    AddPoint(TGPPointF{rect.X + rect.Width, rect.Y + rect.Height}, Line);
    AddPoint(TGPPointF{rect.X, rect.Y + rect.Height}, Line | CloseSubpath);
    // The rectangle is a closed figure of its own. A figure that was open before it is neither
    // joined nor closed.
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddRectangles(const TGPRectF* rects, int count)
{
    if (!rects || count < 0)
        return SetStatus(TStatus::InvalidParameter);
    // Stops at the first rectangle that is refused and passes on its status; those before it stay
    // in the path.
    for (int i = 0; i < count; ++i)
        if (AddRectangle(rects[i]) != TStatus::Ok)
            return GetLastStatus();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddEllipse(const TGPRectF& rect)
{
    // A finite rectangle with a zero side is an empty ellipse and succeeds without points.
    // Negative sizes without a zero side, and values that are not finite, are errors.
    if (!(rect.Width > 0) || !(rect.Height > 0) || !FiniteRect(rect))
        return SetStatus((rect.Width == 0 || rect.Height == 0) && FiniteRect(rect) ? TStatus::Ok
                                                                                   : TStatus::InvalidParameter);
    AppendArcBeziers(rect, 0, 360, false);
    FTypes.back() |= CloseSubpath;
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    return AddEllipse(TGPRectF{x, y, width, height});
}

TStatus TGPGraphicsPath::AddPie(const TGPRectF& rect, float startAngle, float sweepAngle)
{
    if (!(rect.Width > 0) || !(rect.Height > 0) || !FiniteRect(rect) || !std::isfinite(startAngle)
        || !std::isfinite(sweepAngle))
        return SetStatus(TStatus::InvalidParameter);
    // The centre opens the figure, so the arc's joining line becomes the first radius and closing
    // the figure draws the second. A quarter of a circle comes to 5 points: the centre, the arc's
    // start and 3 for the curve.
    AddPoint(TGPPointF{rect.X + rect.Width / 2, rect.Y + rect.Height / 2}, Start);
    FNewFigure = false;
    AppendArcBeziers(rect, startAngle, sweepAngle, true);
    FTypes.back() |= CloseSubpath;
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

// Begins a figure of its own even while another is open. The closing side comes from the flag, so
// the first point need not be repeated; if it is, it is kept as one more point.
TStatus TGPGraphicsPath::AddPolygon(const TGPPointF* points, int count)
{
    if (!points || count < 2)
        return SetStatus(TStatus::InvalidParameter);
    AddPoint(points[0], Start);
    for (int i = 1; i < count; ++i)
        AddPoint(points[i], Line);
    FTypes.back() |= CloseSubpath;
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddRoundRect(const TGPRectF& rect, float radiusX, float radiusY)
{
    if (!FiniteRect(rect) || !std::isfinite(radiusX) || !std::isfinite(radiusY))
        return SetStatus(TStatus::InvalidParameter);
    // Half a side at most, so that corners do not run into each other: radii of 30 on a 100 by 40
    // rectangle become 30 and 20.
    const float rx = std::min(radiusX, rect.Width / 2), ry = std::min(radiusY, rect.Height / 2);
    // Without a real radius the corners are square. Negative sizes end up here as well, since they
    // make the capped radius negative.
    if (!(rx > 0) || !(ry > 0))
        return AddRectangle(rect);
    const float dx = 2 * rx, dy = 2 * ry;
    const float r = rect.X + rect.Width, b = rect.Y + rect.Height;
    // Keeps the first arc from being joined to a figure that is still open. The arcs after it are
    // joined on purpose: their joining lines are the straight sides.
    FNewFigure = true;
    AppendArcBeziers(TGPRectF{rect.X, rect.Y, dx, dy}, 180, 90, true);
    AppendArcBeziers(TGPRectF{r - dx, rect.Y, dx, dy}, 270, 90, true);
    AppendArcBeziers(TGPRectF{r - dx, b - dy, dx, dy}, 0, 90, true);
    AppendArcBeziers(TGPRectF{rect.X, b - dy, dx, dy}, 90, 90, true);
    FTypes.back() |= CloseSubpath;
    FNewFigure = true;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::AddPath(const TGPGraphicsPath& path, bool connect)
{
    if (path.FPoints.empty())
        return SetStatus(TStatus::Ok);
    // Inserting a vector's own elements into itself is not allowed, as growing it invalidates the
    // iterators being read; hence the copy.
    if (&path == this) {
        const TGPGraphicsPath copy(path);
        return AddPath(copy, connect);
    }
    const size_t first = FTypes.size();
    // A first point that closes its figure is a whole figure by itself and cannot serve as the end
    // of a joining line.
    const bool join = connect && FigureOpen() && !(path.FTypes[0] & CloseSubpath);
    // Has to come before the points are inserted, since the glyph ranges are shifted by the number
    // of points held until now.
    AppendGlyphsOf(path, join, nullptr);
    FPoints.insert(FPoints.end(), path.FPoints.begin(), path.FPoints.end());
    FTypes.insert(FTypes.end(), path.FTypes.begin(), path.FTypes.end());
    // Turning the Start into a Line makes the joint. The flags on that point are kept, and the
    // point stays even if it equals the last one.
    if (join)
        FTypes[first] = std::uint8_t((FTypes[first] & ~TypeMask) | Line);
    FDisjointFigures = false;
    // The next segment begins a figure if the added points end closed or if the other path had
    // already ended its figure.
    FNewFigure = (FTypes.back() & CloseSubpath) != 0 || path.FNewFigure;
    return SetStatus(TStatus::Ok);
}

// Gives the same as adding a moved copy without connecting, but writes the moved points straight
// in and saves the copy.
TStatus TGPGraphicsPath::AddPathOffset(const TGPGraphicsPath& path, double dx, double dy)
{
    // Adding the path to itself would read the points while they grow, so that case goes through a
    // real copy, as do offsets that are not finite.
    if (&path == this || !std::isfinite(dx) || !std::isfinite(dy)) {
        TGPGraphicsPath moved(path);
        TGPMatrix move;
        move.Translate(float(dx), float(dy));
        moved.Transform(&move);
        return AddPath(moved, false);
    }
    if (path.FPoints.empty())
        return SetStatus(TStatus::Ok);
    const QTransform move = QTransform::fromTranslate(dx, dy);
    AppendGlyphsOf(path, false, &move);
    for (const TGPPointF& p : path.FPoints)
        FPoints.push_back(TGPPointF{float(p.X + dx), float(p.Y + dy)});
    FTypes.insert(FTypes.end(), path.FTypes.begin(), path.FTypes.end());
    FDisjointFigures = false;
    FNewFigure = (FTypes.back() & CloseSubpath) != 0 || path.FNewFigure;
    return SetStatus(TStatus::Ok);
}

// Carries the glyph list over when both paths consist of glyphs alone; any mixture, or a joining
// line, ends it. The move, if given, is applied to the glyph places as the caller applies it to
// the points.
void TGPGraphicsPath::AppendGlyphsOf(const TGPGraphicsPath& path, bool join, const QTransform* move)
{
    if (join || !FOnlyGlyphs || !path.FOnlyGlyphs) {
        // Called before the points are added: the path then holds points beyond any glyph.
        FGlyphs.clear();
        FOnlyGlyphs = false;
        return;
    }
    const int shift = int(FPoints.size());
    for (TGPPathGlyph g : path.FGlyphs) {
        // With 20 points already here, a glyph at 0 to 12 moves to 20 to 32. A range of -1 means
        // no known points and must stay so.
        if (g.First >= 0) {
            g.First += shift;
            g.End += shift;
        }
        if (move)
            g.Place = g.Place * *move;
        FGlyphs.push_back(std::move(g));
    }
}

// Takes over Qt's elements one by one. Qt has no close flag: a closed subpath ends on a point
// equal to its first, so closing is recognised from the points.
TStatus TGPGraphicsPath::AddQPainterPath(const QPainterPath& path, bool connect)
{
    const int n = path.elementCount();
    int subStart = -1; // index into FPoints of the current subpath's first point
    bool first = true;
    auto finishSubpath = [&](bool lastWasLine) {
        // Fewer than three points, counted with the repeated one, are left open.
        if (subStart < 0 || int(FPoints.size()) - subStart < 3)
            return;
        if (FPoints.back() == FPoints[size_t(subStart)]) {
            // A line back to the start is what the close flag draws anyway, so its end point goes:
            // a square of 5 Qt elements becomes 4 points, the last one flagged. After a curve the
            // end point belongs to the Bézier and must stay.
            if (lastWasLine) {
                FPoints.pop_back();
                FTypes.pop_back();
            }
            FTypes.back() |= CloseSubpath;
            FNewFigure = true;
        }
    };
    bool lastWasLine = false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const TGPPointF p{float(e.x), float(e.y)};
        if (e.isMoveTo()) {
            finishSubpath(lastWasLine);
            if (first && connect && FigureOpen())
                JoinOrStart(p);
            else {
                AddPoint(p, Start);
                FNewFigure = false;
            }
            // Taken after the point is added. If the joint fell on the last point and added none,
            // this is the index of that shared point.
            subStart = int(FPoints.size()) - 1;
            lastWasLine = false;
        } else if (e.isLineTo()) {
            AddPoint(p, Line);
            lastWasLine = true;
        } else if (e.isCurveTo() && i + 2 < n) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), c3 = path.elementAt(i + 2);
            AddPoint(p, Bezier);
            AddPoint(TGPPointF{float(c2.x), float(c2.y)}, Bezier);
            AddPoint(TGPPointF{float(c3.x), float(c3.y)}, Bezier);
            // Qt stores a curve as three elements in a row; the other two have just been used.
            i += 2;
            lastWasLine = false;
        }
        first = false;
    }
    finishSubpath(lastWasLine);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::GetPathPoints(TGPPointF* points, int count) const
{
    // Nothing is written unless all the points fit. A larger buffer is fine, and its rest is left
    // untouched.
    if (!points || count < int(FPoints.size()))
        return SetStatus(TStatus::InsufficientBuffer);
    std::copy(FPoints.begin(), FPoints.end(), points);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::GetPathTypes(std::uint8_t* types, int count) const
{
    if (!types || count < int(FTypes.size()))
        return SetStatus(TStatus::InsufficientBuffer);
    std::copy(FTypes.begin(), FTypes.end(), types);
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::GetPathData(TGPPathData& data) const
{
    data.Points = FPoints;
    data.Types = FTypes;
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::GetLastPoint(TGPPointF& lastPoint) const
{
    if (FPoints.empty())
        return SetStatus(TStatus::InvalidParameter);
    lastPoint = FPoints.back();
    return SetStatus(TStatus::Ok);
}

TStatus TGPGraphicsPath::Transform(const TGPMatrix* matrix)
{
    // No matrix means no change, and that counts as success.
    if (!matrix)
        return SetStatus(TStatus::Ok);
    const QTransform& t = matrix->ToQTransform();
    switch (t.type()) {
    case QTransform::TxNone: return SetStatus(TStatus::Ok);
    case QTransform::TxTranslate: {
        // What QTransform::map computes for a move, without its dispatch per point (text
        // layout moves every glyph).
        const double dx = t.dx(), dy = t.dy();
        for (auto& p : FPoints)
            p = TGPPointF{float(p.X + dx), float(p.Y + dy)};
        break;
    }
    default:
        for (auto& p : FPoints)
            p = FromQPointF(t.map(ToQPointF(p)));
        break;
    }
    // The glyph places must follow the points, or later questions about overlaps would be answered
    // for the old positions.
    TransformGlyphs(t);
    return SetStatus(TStatus::Ok);
}

// Reverses the order of the figures and of the points within each, so that the whole point array
// runs backwards. Closed figures stay closed, and markers are moved to the matching boundaries.
TStatus TGPGraphicsPath::Reverse()
{
    const size_t n = FPoints.size();
    if (n == 0)
        return SetStatus(TStatus::Ok);
    std::vector<bool> markerAfter(n, false);
    // Noted beforehand, because the new types are built from the bare kinds, without flags.
    for (size_t i = 0; i < n; ++i)
        markerAfter[i] = (FTypes[i] & Marker) != 0;
    // Figures as [start, end] of the old order.
    std::vector<std::pair<size_t, size_t>> figures;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || Kind(FTypes[i]) == Start)
            figures.emplace_back(i, i);
        figures.back().second = i;
    }
    std::vector<TGPPointF> pts;
    std::vector<std::uint8_t> types;
    pts.reserve(n);
    types.reserve(n);
    for (auto f = figures.rbegin(); f != figures.rend(); ++f) {
        const size_t s = f->first, e = f->second;
        const bool closed = (FTypes[e] & CloseSubpath) != 0;
        for (size_t j = 0; j <= e - s; ++j) {
            const size_t old = e - j;
            pts.push_back(FPoints[old]);
            // A type describes the segment that arrives at its point, so going backwards it comes
            // from the old point after this one. Start A, Line B, Bezier C, D, E turns into Start
            // E, Bezier D, C, B, Line A.
            types.push_back(j == 0 ? Start : Kind(FTypes[old + 1]));
        }
        if (closed)
            types.back() |= CloseSubpath;
    }
    // A section boundary after old point i lies after new point n - 2 - i; a marker on the
    // very last point stays at the end.
    for (size_t i = 0; i < n; ++i) {
        if (!markerAfter[i])
            continue;
        // Of 5 points, a marker after old point 1 parts points 0-1 from 2-4. Reversed, the three
        // come first, so it belongs on new point 5 - 2 - 1 = 2.
        const size_t j = i + 1 < n ? n - 2 - i : n - 1;
        types[j] |= Marker;
    }
    FPoints = std::move(pts);
    FTypes = std::move(types);
    // The ranges of points no longer match the glyphs, but the places still hold, so the glyphs
    // are kept without their ranges.
    UnalignGlyphs();
    return SetStatus(TStatus::Ok);
}

QPainterPath TGPGraphicsPath::ToQPainterPath() const
{
    return ToQPainterPath(QTransform());
}

QPainterPath TGPGraphicsPath::ToQPainterPath(const QTransform& transform) const
{
    // A path of many points (a fine pattern's hundred thousand elements) is mapped as it is
    // built rather than copied once more to be mapped; others as Qt maps a path, to its last bit.
    constexpr size_t ManyPoints = 4096;
    // Perspective goes through Qt whatever the size: mapping the control points one by one does
    // not give the mapped curve.
    if (!transform.isIdentity() && (FPoints.size() < ManyPoints || transform.type() == QTransform::TxProject))
        return transform.map(ToQPainterPath());
    QPainterPath qp;
    // Figures known not to overlap fill alike by either rule; the alternate rule lets the clip
    // take them out of a rectangle without working out their overlaps.
    qp.setFillRule(FFillMode == TFillMode::Winding && !FDisjointFigures ? Qt::WindingFill : Qt::OddEvenFill);
    const size_t n = FPoints.size();
    // (Closing a figure may add a point of its own.)
    qp.reserve(int(std::min<size_t>(n + n / 4 + 1, size_t(std::numeric_limits<int>::max() / 2))));
    const bool identity = transform.isIdentity();
    const auto at = [&](size_t i) {
        const QPointF p = ToQPointF(FPoints[i]);
        return identity ? p : transform.map(p);
    };
    for (size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = Kind(FTypes[i]);
        const QPointF p = at(i);
        size_t last = i;
        if (i == 0 || kind == Start)
            qp.moveTo(p);
        else if (kind == Bezier && i + 2 < n && Kind(FTypes[i + 1]) == Bezier && Kind(FTypes[i + 2]) == Bezier) {
            qp.cubicTo(p, at(i + 1), at(i + 2));
            last = i + 2;
        } else
            qp.lineTo(p); // lines, and the points of a cut-off Bézier
        i = last;
        // The flag is read from the last point of the segment, which for a curve is its third.
        if (FTypes[last] & CloseSubpath)
            qp.closeSubpath();
    }
    return qp;
}

// Builds each figure, mapped, into one of several paths. The callback gets the bounds of the
// figure's mapped points, control points included, and returns the index of the path; a negative
// index or one past the end drops the figure. Figures are appended to what the paths already hold.
void TGPGraphicsPath::ToQPainterPaths(const QTransform& transform, const std::function<int(const QRectF&)>& sort,
                                      const std::vector<QPainterPath*>& paths) const
{
    const Qt::FillRule rule = FFillMode == TFillMode::Winding && !FDisjointFigures ? Qt::WindingFill : Qt::OddEvenFill;
    // The rule is set on all the paths, even those that receive no figure.
    for (QPainterPath* p : paths)
        p->setFillRule(rule);
    const size_t n = FPoints.size();
    QPolygonF mapped;
    for (size_t first = 0; first < n;) {
        size_t end = first + 1;
        // A figure runs up to the next Start; what lies before the first one belongs to the first
        // figure.
        while (end < n && Kind(FTypes[end]) != Start)
            ++end;
        mapped.clear();
        for (size_t i = first; i < end; ++i)
            mapped.push_back(transform.map(ToQPointF(FPoints[i])));
        const int which = sort(mapped.boundingRect());
        if (which >= 0 && size_t(which) < paths.size()) {
            QPainterPath& qp = *paths[size_t(which)];
            for (size_t i = first; i < end; ++i) {
                // The mapped points are counted from the start of the figure, the types from the
                // start of the path.
                const size_t k = i - first;
                size_t last = i;
                if (i == first)
                    qp.moveTo(mapped[k]);
                else if (Kind(FTypes[i]) == Bezier && i + 2 < end && Kind(FTypes[i + 1]) == Bezier
                         && Kind(FTypes[i + 2]) == Bezier) {
                    qp.cubicTo(mapped[k], mapped[k + 1], mapped[k + 2]);
                    last = i + 2;
                } else
                    qp.lineTo(mapped[k]);
                i = last;
                if (FTypes[last] & CloseSubpath)
                    qp.closeSubpath();
            }
        }
        first = end;
    }
}

// Follows the fill mode, with the point in the path's own coordinates. The Qt path is built anew
// at each call, so to test many points it is cheaper to convert once and ask that path.
bool TGPGraphicsPath::IsVisible(const TGPPointF& point) const
{
    return ToQPainterPath().contains(ToQPointF(point));
}
