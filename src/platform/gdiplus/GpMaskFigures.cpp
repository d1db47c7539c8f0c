// The masks of a path and of copies of a shape, band by band, and the cut of figures by a clip.
#include "platform/gdiplus/GpMaskFigures.h"

#include "platform/gdiplus/GpPictureMemory.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace GpInternal {

namespace {

// What Qt's general path operation takes for each element of the paths it combines, about.
constexpr std::int64_t CutBytesPerElement = 640;

// --- the lines of Qt's general path operation ---

// Two points the path operation takes as one.
bool SamePoint(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

// A curve whose control points lie on its ends, which the operation takes as a line.
bool CurveIsLine(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    const bool same12 = SamePoint(p1, p2), same23 = SamePoint(p2, p3), same34 = SamePoint(p3, p4);
    if (same12 && same23 && same34)
        return true;
    if (SamePoint(p1, p4))
        return same12 || same34;
    return (same12 && same34) || (same12 && same23) || (same23 && same34);
}

QPointF CurvePoint(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4, double t)
{
    const double m = 1 - t;
    QPointF a = p1 * m + p2 * t, b = p2 * m + p3 * t;
    const QPointF c = p3 * m + p4 * t;
    a = a * m + b * t;
    b = b * m + c * t;
    return a * m + b * t;
}

// How many points the operation puts on a curve, its ends included: about pi / 3 for each unit of
// its control points' extent, at least 3, at most 64.
int CurveSteps(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    const double w = std::max({p1.x(), p2.x(), p3.x(), p4.x()}) - std::min({p1.x(), p2.x(), p3.x(), p4.x()});
    const double h = std::max({p1.y(), p2.y(), p3.y(), p4.y()}) - std::min({p1.y(), p2.y(), p3.y(), p4.y()});
    const int steps = int(std::min<float>(64.0f, float(std::max(w, h) * (2 * 3.14 / 6))));
    return std::max(3, steps);
}

// The ring of lines the operation makes of a figure (elements first..last): each curve cut into
// equal steps of its parameter.
void OperationLines(const QPainterPath& path, int first, int last, std::vector<QPointF>& out)
{
    const auto at = [&](int i) {
        const QPainterPath::Element e = path.elementAt(i);
        return QPointF(e.x, e.y);
    };
    out.clear();
    out.push_back(at(first));
    for (int i = first + 1; i <= last; ++i) {
        if (path.elementAt(i).isCurveTo() && i + 2 <= last) {
            const QPointF p1 = out.back(), p2 = at(i), p3 = at(i + 1), p4 = at(i + 2);
            if (!CurveIsLine(p1, p2, p3, p4)) {
                const int steps = CurveSteps(p1, p2, p3, p4);
                for (int t = 1; t < steps - 1; ++t)
                    out.push_back(CurvePoint(p1, p2, p3, p4, t * (1.0 / (steps - 1))));
            }
            out.push_back(p4);
            i += 2;
        } else {
            out.push_back(at(i));
        }
    }
    while (out.size() > 1 && SamePoint(out.back(), out.front()))
        out.pop_back();
}

double TurnAt(const QPointF& a, const QPointF& b, const QPointF& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// A clip of one figure with curves whose operation lines make a convex polygon: that polygon.
bool CurvedConvexRing(const QPainterPath& clip, std::vector<QPointF>& ring)
{
    const int n = clip.elementCount();
    bool curved = false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = clip.elementAt(i);
        if ((i == 0) != e.isMoveTo() || !std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
        curved = curved || e.isCurveTo();
    }
    if (!curved)
        return false;
    OperationLines(clip, 0, n - 1, ring);
    return ConvexRing(ring);
}

// How far the curves of a one-figure clip reach beyond the chords between the points of its
// operation lines: the farthest control point of each stretch of curve from its chord (the curve
// lies within its control points).
double CurvesBulge(const QPainterPath& clip)
{
    const auto at = [&](int i) {
        const QPainterPath::Element e = clip.elementAt(i);
        return QPointF(e.x, e.y);
    };
    const auto slope = [](const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4, double t) {
        const double m = 1 - t;
        return 3 * ((p2 - p1) * (m * m) + (p3 - p2) * (2 * m * t) + (p4 - p3) * (t * t));
    };
    double bulge = 0, extent = 0;
    QPointF last = at(0);
    for (int i = 1, n = clip.elementCount(); i < n; ++i) {
        if (!(clip.elementAt(i).isCurveTo() && i + 2 < n)) {
            last = at(i);
            continue;
        }
        const QPointF p1 = last, p2 = at(i), p3 = at(i + 1), p4 = at(i + 2);
        extent = std::max({extent, std::abs(p4.x() - p1.x()), std::abs(p4.y() - p1.y())});
        const int steps = CurveIsLine(p1, p2, p3, p4) ? 2 : CurveSteps(p1, p2, p3, p4);
        for (int k = 0; k + 1 < steps; ++k) {
            const double t0 = double(k) / (steps - 1), t1 = double(k + 1) / (steps - 1), d = (t1 - t0) / 3;
            const QPointF q0 = CurvePoint(p1, p2, p3, p4, t0), q3 = CurvePoint(p1, p2, p3, p4, t1);
            const QPointF q1 = q0 + slope(p1, p2, p3, p4, t0) * d, q2 = q3 - slope(p1, p2, p3, p4, t1) * d;
            const double chord = std::hypot(q3.x() - q0.x(), q3.y() - q0.y());
            const double off = chord > 0
                ? std::max(std::abs(TurnAt(q0, q3, q1)), std::abs(TurnAt(q0, q3, q2))) / chord
                : std::max(std::hypot(q1.x() - q0.x(), q1.y() - q0.y()), std::hypot(q2.x() - q0.x(), q2.y() - q0.y()));
            bulge = std::max(bulge, off);
        }
        last = p4;
        i += 2;
    }
    return bulge + 1e-9 * extent;
}

} // namespace

QPainterPath CutByArea(const QPainterPath& figures, const QPainterPath& clip)
{
    if (figures.isEmpty() || clip.isEmpty())
        return QPainterPath();
    std::vector<QPointF> ring;
    if (!CurvedConvexRing(clip, ring)) {
        // Qt's path operation ends the program where its memory runs out: it is begun only with
        // room for what it takes (some 300 bytes an element of the paths, measured; twice that).
        if (!GpPictureMemory::Room((std::int64_t(figures.elementCount()) + clip.elementCount()) * CutBytesPerElement))
            GpPictureMemory::OutOfMemory();
        return IntersectedAreas(figures, clip);
    }
    QPainterPath result;
    result.setFillRule(figures.fillRule());
    std::vector<QPointF> lines;
    GpPictureMemory::TPathGrowth growth;
    for (const TFigureRange& f : FigureRanges(figures)) {
        OperationLines(figures, f.First, f.Last, lines);
        const std::vector<QPointF> cut = CutByConvexRing(ring, lines);
        if (cut.size() < 3)
            continue;
        growth.Adding(result.elementCount(), std::int64_t(cut.size()) + 1);
        QPolygonF polygon(cut.begin(), cut.end());
        polygon << cut.front();
        result.addPolygon(polygon);
    }
    return result;
}

int FigureCount(const QPainterPath& path)
{
    if (path.isEmpty())
        return 0;
    int figures = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        figures += i == 0 || path.elementAt(i).isMoveTo();
    return figures;
}

QPainterPath FiguresReaching(const QPainterPath& path, const QTransform& toPixels, const QRect& pixels)
{
    const QRectF reach = QRectF(pixels).adjusted(-1, -1, 1, 1);
    const std::vector<TFigureRange> figures = FigureRanges(path);
    QPainterPath kept;
    kept.setFillRule(path.fillRule());
    GpPictureMemory::TPathGrowth growth;
    for (const TFigureRange& f : figures)
        if (toPixels.mapRect(f.Bounds).intersects(reach)) {
            growth.Adding(kept.elementCount(), f.Last - f.First + 1);
            AppendFigure(kept, path, f, QPointF());
        }
    return kept;
}

// --- sides of a clip ---

double TClipSides::TChain::At(double y) const
{
    const auto after =
        std::lower_bound(Points.begin(), Points.end(), y, [](const QPointF& p, double v) { return p.y() < v; });
    if (after == Points.begin())
        return Points.front().x();
    if (after == Points.end())
        return Points.back().x();
    const QPointF& a = *(after - 1);
    const QPointF& b = *after;
    return b.y() > a.y() ? a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()) : b.x();
}

double TClipSides::TChain::Extreme(double y0, double y1, bool least) const
{
    double x0 = At(y0), x1 = At(y1);
    double extreme = least ? std::min(x0, x1) : std::max(x0, x1);
    const auto from =
        std::upper_bound(Points.begin(), Points.end(), y0, [](double v, const QPointF& p) { return v < p.y(); });
    for (auto it = from; it != Points.end() && it->y() < y1; ++it)
        extreme = least ? std::min(extreme, it->x()) : std::max(extreme, it->x());
    return extreme;
}

TClipSides::TClipSides(const QPainterPath& clip)
{
    if (clip.isEmpty())
        return;
    FSides.emplace(clip);
    std::vector<QPointF> ring;
    if (ConvexCorners(clip, ring) && ring.size() == 4) {
        // An upright rectangle: a box well within it (by a millionth of its size) lies inside.
        const QRectF bounds = clip.controlPointRect();
        const bool upright = std::all_of(ring.begin(), ring.end(), [&](const QPointF& c) {
            return (c.x() == bounds.left() || c.x() == bounds.right())
                && (c.y() == bounds.top() || c.y() == bounds.bottom());
        });
        const double margin = 1e-6 * std::max(bounds.width(), bounds.height());
        if (upright && bounds.width() > 4 * margin && bounds.height() > 4 * margin)
            FWithin = bounds.adjusted(margin, margin, -margin, -margin);
        return;
    }
    if (!CurvedConvexRing(clip, ring))
        return;
    // The ring's two sides from its top to its bottom.
    const size_t m = ring.size();
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < m; ++i) {
        if (ring[i].y() < ring[top].y())
            top = i;
        if (ring[i].y() > ring[bottom].y())
            bottom = i;
    }
    TChain forward, backward;
    for (size_t i = top;; i = (i + 1) % m) {
        forward.Points.push_back(ring[i]);
        if (i == bottom)
            break;
    }
    for (size_t i = top;; i = (i + m - 1) % m) {
        backward.Points.push_back(ring[i]);
        if (i == bottom)
            break;
    }
    FTop = ring[top].y();
    FBottom = ring[bottom].y();
    if (!(FBottom > FTop))
        return;
    const double middle = (FTop + FBottom) / 2;
    const bool forwardLeft = forward.At(middle) < backward.At(middle);
    FLeft = forwardLeft ? forward : backward;
    FRight = forwardLeft ? backward : forward;
    FBulge = CurvesBulge(clip);
    FQuick = std::isfinite(FBulge);
}

TAreaSides::TSide TClipSides::Side(const QRectF& box) const
{
    if (!FSides)
        return TAreaSides::Inside;
    if (FWithin && box.left() >= FWithin->left() && box.right() <= FWithin->right() && box.top() >= FWithin->top()
        && box.bottom() <= FWithin->bottom())
        return TAreaSides::Inside;
    if (FQuick) {
        const double y0 = box.top(), y1 = box.bottom();
        if (y0 >= FTop && y1 <= FBottom && box.left() >= std::max(FLeft.At(y0), FLeft.At(y1))
            && box.right() <= std::min(FRight.At(y0), FRight.At(y1)))
            return TAreaSides::Inside;
        const double grownTop = std::max(y0 - FBulge, FTop), grownBottom = std::min(y1 + FBulge, FBottom);
        if (grownTop > grownBottom || box.right() + FBulge < FLeft.Extreme(grownTop, grownBottom, true)
            || box.left() - FBulge > FRight.Extreme(grownTop, grownBottom, false))
            return TAreaSides::Outside;
    }
    return FSides->Side(box);
}

// --- the area of a path ---

TPathMask::TPathMask(const QPainterPath& area, const QTransform& toPixels, const QRect& shown,
                     const QPainterPath& holder)
    : FEdges(area, toPixels, true), FHolder(holder)
{
    FFigures = FigureCount(area);
    if (FFigures == 0)
        return;
    FBounds = toPixels.mapRect(area.controlPointRect());
    const QRectF near = FBounds.intersected(QRectF(shown).adjusted(-1, -1, 1, 1));
    if (near.isValid())
        FReach = near.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(shown);
}

// --- the area of copies ---

namespace {

using TPhase = TCopyPhase;

// The nearest whole number to a fraction of a pixel times its steps (not negative), halves
// rounded up, as llround rounds them, without its cost.
std::int64_t NearestStep(double v)
{
    if (!(v >= 0 && v < 1e15))
        return std::llround(v);
    const auto whole = std::int64_t(v);
    return whole + (v - double(whole) >= 0.5 ? 1 : 0);
}

// The whole number at or below v, as std::floor gives it, for the positions of copies on the
// device (within the range of int).
int Floor(double v)
{
    if (!(v > -2e9 && v < 2e9))
        return int(std::floor(v));
    const int whole = int(v);
    return whole - (double(whole) > v ? 1 : 0);
}

TPhase PhaseOf(const QPointF& p, int perPixel)
{
    TPhase c{Floor(p.x()), Floor(p.y()), 0, 0};
    c.FX = NearestStep((p.x() - c.X) * perPixel);
    c.FY = NearestStep((p.y() - c.Y) * perPixel);
    if (c.FX == perPixel) {
        c.FX = 0;
        ++c.X;
    }
    if (c.FY == perPixel) {
        c.FY = 0;
        ++c.Y;
    }
    return c;
}

// A fraction of up to 65,536 steps a side as a key of 32 bits.
std::uint32_t FractionKey(const TPhase& c)
{
    return std::uint32_t(c.FX) << 16 | std::uint32_t(c.FY);
}

// Sorts keys by their 32 bits from bit shift on: in two passes of 16 bits, keys of the same bits in
// the order they had.
template <class Key>
void SortByFraction(std::vector<Key>& keys, int shift)
{
    std::vector<Key> sorted(keys.size());
    for (const int part : {shift, shift + 16}) {
        std::vector<std::size_t> starts(std::size_t(1) << 16, 0);
        for (const Key k : keys)
            ++starts[std::size_t(k >> part) & 0xffff];
        std::size_t at = 0;
        for (std::size_t& n : starts)
            at += std::exchange(n, at);
        for (const Key k : keys)
            sorted[starts[std::size_t(k >> part) & 0xffff]++] = k;
        keys.swap(sorted);
    }
}

} // namespace

TCopyPhase CopyPhaseOf(const QPointF& p, int perPixel)
{
    return PhaseOf(p, perPixel);
}

TCopiesMask::TCopiesMask(const QPainterPath& shape, std::vector<QPointF> origins, const QPainterPath& clip,
                         const QTransform& toPixels, const QRect& shown, bool antialias, const QPainterPath& holder,
                         const TExactCopy& exact, double precision)
    : FShape(shape), FHolder(holder), FLinear(toPixels.m11(), toPixels.m12(), toPixels.m21(), toPixels.m22(), 0, 0)
{
    const std::vector<TFigureRange> figures = FigureRanges(shape);
    if (figures.empty() || shown.isEmpty())
        return;
    QRectF shapeBounds;
    for (const TFigureRange& f : figures)
        shapeBounds |= f.Bounds.isEmpty() ? QRectF(f.Bounds.topLeft(), QSizeF(1e-9, 1e-9)) : f.Bounds;
    FShapePixels = FLinear.mapRect(shapeBounds);
    FFlat = TAreaEdges(FShape, FLinear, false).Flattened();
    const QRectF reach = QRectF(shown).adjusted(-1, -1, 1, 1);
    const TClipSides sides(clip);
    QPainterPath across;
    across.setFillRule(shape.fillRule());
    FEdgePath.setFillRule(shape.fillRule());
    // (The paths of the copies across the clip's edge grow only with room for them.)
    GpPictureMemory::TPathGrowth growth;
    // The copies taken as the caller builds them have at most so many path elements in all (some
    // 50 MB); beyond, a copy goes as the shape moved.
    std::int64_t exactElements = exact ? ExactElements : 0;
    // A copy across the clip's edge (or one taken as built) figure by figure: the copy as the
    // caller builds it where there is one.
    const auto addFigures = [&](std::size_t i, const QPointF& origin) {
        if (exact)
            exactElements -= shape.elementCount();
        growth.Adding(std::int64_t(FEdgePath.elementCount()) + across.elementCount(), 2 * shape.elementCount());
        const QPainterPath built = exact ? exact(i) : QPainterPath();
        const QPainterPath& copy = exact ? built : shape;
        const QPointF offset = exact ? QPointF() : origin;
        for (const TFigureRange& f : exact ? FigureRanges(copy) : figures) {
            const TAreaSides::TSide part = sides.Side(f.Bounds.translated(offset));
            if (part != TAreaSides::Outside)
                AppendFigure(part == TAreaSides::Inside ? FEdgePath : across, copy, f, offset);
        }
    };
    // The copies wholly inside the clip: their pixel positions, in place of the origins (each
    // written where an origin was read before), and their indices where copies may be taken as
    // built; those across the clip's edge: their indices and origins.
    std::vector<QPointF>& inside = origins;
    std::vector<std::uint32_t> insideIndex;
    const bool indexed = exact && origins.size() <= std::numeric_limits<std::uint32_t>::max();
    if (indexed) // (Room for every copy: what is not taken is never touched.)
        insideIndex.reserve(origins.size());
    std::vector<std::pair<std::size_t, QPointF>> acrossCopies;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const QPointF o = origins[i];
        const QPointF p = toPixels.map(o);
        const QRectF pixels = FShapePixels.translated(p);
        // (As QRectF::intersects, for the rectangles of a copy and what shows, both not empty.)
        if (!(FShapePixels.width() > 0 && FShapePixels.height() > 0 && pixels.left() < reach.right()
              && reach.left() < pixels.right() && pixels.top() < reach.bottom() && reach.top() < pixels.bottom()))
            continue;
        const TAreaSides::TSide side = sides.Side(shapeBounds.translated(o));
        if (side == TAreaSides::Outside)
            continue;
        ++FCopies;
        FBounds |= pixels;
        if (side == TAreaSides::Inside) {
            inside[taken++] = p;
            if (indexed)
                insideIndex.push_back(std::uint32_t(i));
        } else {
            acrossCopies.emplace_back(i, o);
        }
    }
    inside.resize(taken);
    Phases(inside, antialias);
    // (The flattened outline has the shape's figures, one for one.)
    if (FFlat.Ends.size() != figures.size() && FPhasesPerPixel > 0)
        FPhasesPerPixel = 1 << 16;
    const bool nearest = FPhasesPerPixel > 0 && FPhasesPerPixel <= MostNearestPhases;
    if (nearest) {
        // Copies stamped at the nearest fraction of a pixel move by up to a 64th of a pixel
        // anyway: of those across the clip's edge, the figures wholly inside go from the outline
        // as flattened once (no path of them), and only those across it are cut (as the clip of
        // the graphics cuts them: curves stay curves, flattened after).
        std::size_t first = 0;
        for (std::size_t f = 0; f < figures.size(); ++f) {
            FFigureRanges.push_back(TFlatRange{first, FFlat.Ends[f]});
            first = FFlat.Ends[f];
        }
        for (const auto& [i, origin] : acrossCopies)
            for (std::uint32_t f = 0; f < figures.size(); ++f) {
                const TAreaSides::TSide part = sides.Side(figures[f].Bounds.translated(origin));
                if (part == TAreaSides::Inside)
                    FInsideFigures.push_back(TPlacedFigure{toPixels.map(origin), f});
                else if (part == TAreaSides::Across) {
                    growth.Adding(std::int64_t(FEdgePath.elementCount()) + across.elementCount(),
                                  2 * std::int64_t(figures[f].Last - figures[f].First + 1));
                    AppendFigure(across, shape, figures[f], origin);
                }
            }
    } else {
        for (const auto& [i, origin] : acrossCopies)
            addFigures(i, origin);
    }
    // A point lies so near the middle between two 64ths of a pixel that the copy's rounding (and
    // the stamps' fraction of a pixel) may put it on the other: such a copy is taken as built.
    // Copies stamped at the nearest fraction move more than that anyway.
    if (indexed && !nearest) {
        const std::vector<std::size_t> sensitive = SensitivePoints();
        const double doubt = 64 * (precision + 1.0 / (1 << 17));
        const auto near = [&](double v) {
            const double t = v * 64;
            return std::abs(t - std::floor(t) - 0.5) < doubt;
        };
        std::size_t kept = 0;
        for (std::size_t k = 0; k < inside.size(); ++k) {
            const QPointF& p = inside[k];
            if (exactElements > 0 && std::any_of(sensitive.begin(), sensitive.end(), [&](std::size_t s) {
                    return near(FFlat.Points[s].x() + p.x()) || near(FFlat.Points[s].y() + p.y());
                })) {
                addFigures(insideIndex[k], QPointF());
                continue;
            }
            inside[kept++] = p;
        }
        inside.resize(kept);
    }
    std::vector<std::uint32_t>().swap(insideIndex);
    if (!across.isEmpty()) {
        const QPainterPath cut = CutByArea(across, clip);
        growth.Adding(FEdgePath.elementCount(), cut.elementCount());
        FEdgePath.addPath(cut);
    }
    FEdgePath.setFillRule(shape.fillRule());
    FEdges.emplace(FEdgePath, toPixels, true);
    if (!FEdgePath.isEmpty())
        FBounds |= toPixels.mapRect(FEdgePath.controlPointRect());
    const QRectF near = FBounds.intersected(reach);
    if (near.isValid())
        FReach = near.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(shown);
    Sort(inside);
}

void TCopiesMask::Phases(const std::vector<QPointF>& inside, bool antialias)
{
    // A stamp holds the copy at a position's fraction of a pixel, with a pixel to spare on every
    // side.
    FStampLeft = int(std::floor(FShapePixels.left())) - 1;
    FStampTop = int(std::floor(FShapePixels.top())) - 1;
    FStampWidth = int(std::ceil(FShapePixels.right())) + 3 - FStampLeft;
    FStampHeight = int(std::ceil(FShapePixels.bottom())) + 3 - FStampTop;
    // Copies whose positions have the same fraction of a pixel cover the same cells, whole
    // pixels apart (their points go onto the same 64ths). A stamp pays where adding its cells
    // costs less than drawing the copy's edges again (small copies of many edges), and there are
    // several copies to take it.
    const double rows = EdgeRows();
    const double cells = double(FStampWidth + 2) * double(FStampHeight), bytes = cells * sizeof(float);
    FPhasesPerPixel = 0;
    if (!antialias || FStampWidth <= 0 || cells / 8 >= rows || bytes > StampCacheBytes)
        return;
    // Copies share a stamp where their positions share their fraction of a pixel to a 65,536th
    // (copies laid out by a rational step repeat their fractions, but for rounding): less than
    // the rounding of the points of each copy's own outline in single precision, in which the
    // elements are laid out.
    FPhasesPerPixel = 1 << 16;
    // Small copies may be stamped at the fraction nearest to where they lie, of 32, 64, 128 or 256
    // a pixel: each of their points then lands a 64th of a pixel off its own 64th at most (it
    // moves by a 64th at most, and is put on the 64ths after), which changes no pixel their edges
    // do not cross. Where the edges are dense (the figures of many small copies overlapping under
    // the alternate rule), the pixels they cross add up the changes of many points, more the
    // fewer the fractions: the fewest fractions whose stamps fit the stamps' memory, take less
    // than half the work and change no pixel of a patch of the copies by more than
    // MostPatchLevels. The work of a copy drawn edge by edge is its edges' rows, of a stamped one
    // an eighth of its stamp's cells, and each stamp is drawn once.
    const auto work = [&](int perPixel) {
        // How many copies lie at each fraction (counted in a table for the nearest; for the
        // finest, the fractions as keys of 32 bits sorted by their two halves in turn).
        std::vector<std::uint32_t> copies;
        if (perPixel <= MostNearestPhases) {
            std::vector<std::uint32_t> table(std::size_t(perPixel) * std::size_t(perPixel), 0);
            for (const QPointF& p : inside) {
                const TPhase c = PhaseOf(p, perPixel);
                ++table[std::size_t(c.FX * perPixel + c.FY)];
            }
            for (const std::uint32_t n : table)
                if (n > 0)
                    copies.push_back(n);
        } else {
            std::vector<std::uint32_t> keys;
            keys.reserve(inside.size());
            for (const QPointF& p : inside)
                keys.push_back(FractionKey(PhaseOf(p, perPixel)));
            SortByFraction(keys, 0);
            for (std::size_t i = 0; i < keys.size();) {
                std::size_t j = i + 1;
                while (j < keys.size() && keys[j] == keys[i])
                    ++j;
                copies.push_back(std::uint32_t(j - i));
                i = j;
            }
        }
        double total = 0;
        for (const std::uint32_t n : copies)
            total += rows + (n < 2 ? 0 : double(n) * cells / 8);
        return total;
    };
    // The finest fractions' work, once and only where a count of nearest fractions passes the
    // patch.
    const int finest = FPhasesPerPixel;
    std::optional<double> exact;
    const TPatch patch = PatchOf(inside);
    for (int perPixel = FewestNearestPhases; perPixel <= MostNearestPhases; perPixel *= 2) {
        if (double(perPixel) * perPixel * bytes > StampCacheBytes)
            break;
        if (PatchLevels(patch, perPixel) > MostPatchLevels)
            continue;
        // (The finest fractions take at least the rows of a copy alone or the cells of a copy
        // stamped for every copy: where half the work is less, it need not be counted.)
        const double nearestWork = RunsAlways() ? 0 : 2 * work(perPixel);
        if (!exact && nearestWork >= double(inside.size()) * std::min(rows, cells / 8))
            exact = work(finest);
        if (!exact || nearestWork < *exact) {
            FPhasesPerPixel = perPixel;
            break;
        }
    }
}

double TCopiesMask::EdgeRows() const
{
    double rows = 0;
    std::size_t first = 0;
    for (const std::size_t end : FFlat.Ends) {
        for (std::size_t k = first; k < end; ++k)
            rows += std::abs(FFlat.Points[k].y() - FFlat.Points[k + 1 < end ? k + 1 : first].y()) + 1;
        first = end;
    }
    return rows;
}

TCopiesMask::TPatch TCopiesMask::PatchOf(const std::vector<QPointF>& inside) const
{
    TPatch patch;
    if (inside.empty())
        return patch;
    // The patch about the copy nearest the middle of them all.
    double x0 = inside.front().x(), x1 = x0, y0 = inside.front().y(), y1 = y0;
    for (const QPointF& p : inside) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    const QPointF middle((x0 + x1) / 2, (y0 + y1) / 2);
    const auto away = [&](const QPointF& a) {
        const double dx = a.x() - middle.x(), dy = a.y() - middle.y();
        return dx * dx + dy * dy;
    };
    const QPointF centre = *std::min_element(inside.begin(), inside.end(),
                                             [&](const QPointF& a, const QPointF& b) { return away(a) < away(b); });
    patch.Left = int(std::floor(centre.x())) - PatchPixels / 2;
    patch.Top = int(std::floor(centre.y())) - PatchPixels / 2;
    const QRectF area(patch.Left, patch.Top, PatchPixels, PatchPixels);
    for (const QPointF& p : inside)
        if (FShapePixels.translated(p).intersects(area))
            patch.Copies.push_back(p);
    return patch;
}

int TCopiesMask::PatchLevels(const TPatch& patch, int perPixel) const
{
    if (patch.Copies.empty())
        return 0;
    TCoverage placed(PatchPixels, PatchPixels), stamped(PatchPixels, PatchPixels);
    for (const QPointF& p : patch.Copies) {
        AddFigures(FFlat, p, placed, patch.Left, patch.Top);
        const TPhase c = PhaseOf(p, perPixel);
        AddFigures(FFlat, QPointF(c.X + double(c.FX) / perPixel, c.Y + double(c.FY) / perPixel), stamped, patch.Left,
                   patch.Top);
    }
    return CoverageLevelsApart(placed, stamped, Alternate());
}

void TCopiesMask::Sort(std::vector<QPointF>& inside)
{
    if (FPhasesPerPixel == 0) {
        FWhole = std::move(inside);
    } else if (FPhasesPerPixel <= MostNearestPhases) {
        FormBlocks(inside);
        // A table of the fractions: the copies each has, then the stamp it is (none for one copy).
        const int perPixel = FPhasesPerPixel;
        // (The fractions are worked out twice rather than kept: a copy's would take 24 bytes.)
        std::vector<std::int32_t> stamp(std::size_t(perPixel) * std::size_t(perPixel), 0);
        for (const QPointF& p : inside) {
            const TPhase c = PhaseOf(p, perPixel);
            ++stamp[std::size_t(c.FX * perPixel + c.FY)];
        }
        for (std::size_t key = 0; key < stamp.size(); ++key) {
            if (stamp[key] < 2) {
                stamp[key] = -1;
                continue;
            }
            const auto fx = std::int32_t(key / std::size_t(perPixel)), fy = std::int32_t(key % std::size_t(perPixel));
            FPhases.push_back(QPointF(double(fx) / perPixel, double(fy) / perPixel));
            FPhaseSteps.emplace_back(fx, fy);
            stamp[key] = std::int32_t(FPhases.size() - 1);
        }
        FStamped.reserve(inside.size());
        for (std::size_t i = 0; i < inside.size(); ++i) {
            const TPhase c = PhaseOf(inside[i], perPixel);
            const std::int32_t s = stamp[std::size_t(c.FX * perPixel + c.FY)];
            if (s < 0)
                FWhole.push_back(inside[i]);
            else
                FStamped.push_back(TStamped{c.X, c.Y, std::uint32_t(s)});
        }
        // The outline's points on the 64ths for each part of a 64th the phases add.
        const int parts = std::max(1, perPixel / 64);
        FSnapped.assign(std::size_t(parts), std::vector<std::int32_t>(2 * FFlat.Points.size()));
        for (int v = 0; v < parts; ++v)
            for (std::size_t k = 0; k < FFlat.Points.size(); ++k) {
                FSnapped[std::size_t(v)][2 * k] =
                    std::int32_t(std::floor(FFlat.Points[k].x() * 64 + 0.5 + double(v) / parts));
                FSnapped[std::size_t(v)][2 * k + 1] =
                    std::int32_t(std::floor(FFlat.Points[k].y() * 64 + 0.5 + double(v) / parts));
            }
    } else {
        const double fine = FPhasesPerPixel;
        // The copies by their fractions: each copy's key (above) and index (below), 8 bytes a
        // copy; a copy's fraction and pixel are worked out again where they are needed.
        std::vector<std::uint64_t> placed;
        placed.reserve(inside.size());
        for (std::size_t i = 0; i < inside.size(); ++i)
            placed.push_back(std::uint64_t(FractionKey(PhaseOf(inside[i], FPhasesPerPixel))) << 32 | i);
        SortByFraction(placed, 32);
        const auto copy = [&](std::size_t k) { return inside[std::size_t(placed[k] & 0xffffffffu)]; };
        for (std::size_t i = 0; i < placed.size();) {
            std::size_t j = i + 1;
            while (j < placed.size() && placed[j] >> 32 == placed[i] >> 32)
                ++j;
            if (j - i < 2) {
                FWhole.push_back(copy(i));
            } else {
                const TPhase at = PhaseOf(copy(i), FPhasesPerPixel);
                FPhases.push_back(QPointF(at.FX / fine, at.FY / fine));
                for (std::size_t k = i; k < j; ++k) {
                    const TPhase c = PhaseOf(copy(k), FPhasesPerPixel);
                    FStamped.push_back(TStamped{c.X, c.Y, std::uint32_t(FPhases.size() - 1)});
                }
            }
            i = j;
        }
    }
    FStamps.resize(FPhases.size());
    // Rows in order and, within a row, columns: the band's cells are gone through once.
    // (Copies of a grid upright come so already.)
    const auto stampedByRows = [](const TStamped& a, const TStamped& b) {
        return a.Y < b.Y || (a.Y == b.Y && a.X < b.X);
    };
    if (!std::is_sorted(FStamped.begin(), FStamped.end(), stampedByRows))
        std::sort(FStamped.begin(), FStamped.end(), stampedByRows);
    if (!std::is_sorted(FBlocks.begin(), FBlocks.end(), stampedByRows))
        std::sort(FBlocks.begin(), FBlocks.end(), stampedByRows);
    const auto byRows = [](const QPointF& a, const QPointF& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    };
    if (!std::is_sorted(FWhole.begin(), FWhole.end(), byRows))
        std::sort(FWhole.begin(), FWhole.end(), byRows);
    std::sort(FInsideFigures.begin(), FInsideFigures.end(),
              [&](const TPlacedFigure& a, const TPlacedFigure& b) { return byRows(a.At, b.At); });
}

TCopiesMask::~TCopiesMask() = default;


std::vector<std::size_t> TCopiesMask::SensitivePoints() const
{
    // A point moved by a 64th of a pixel moves the area beside its edges by half its edges' length
    // in 64ths of a pixel: two levels of the rasteriser at most for edges of a pixel together; a
    // point of shorter edges changes no pixel by more than its rounding.
    constexpr double Long = 1;
    std::vector<std::size_t> points;
    std::size_t first = 0;
    for (const std::size_t end : FFlat.Ends) {
        for (std::size_t k = first; k < end; ++k) {
            const QPointF& p = FFlat.Points[k];
            const QPointF& before = FFlat.Points[k > first ? k - 1 : end - 1];
            const QPointF& after = FFlat.Points[k + 1 < end ? k + 1 : first];
            if (std::hypot(p.x() - before.x(), p.y() - before.y()) + std::hypot(p.x() - after.x(), p.y() - after.y())
                >= Long)
                points.push_back(k);
        }
        first = end;
    }
    return points;
}

template <class Copy, class Row>
std::pair<std::size_t, std::size_t> TCopiesMask::RowRange(const std::vector<Copy>& copies, Row row, double top,
                                                          double bottom)
{
    const auto first = std::partition_point(copies.begin(), copies.end(), [&](const Copy& c) { return row(c) <= top; });
    const auto end = std::partition_point(first, copies.end(), [&](const Copy& c) { return row(c) < bottom; });
    return {std::size_t(first - copies.begin()), std::size_t(end - copies.begin())};
}

float* TCopiesMask::StampCells(int width, int height)
{
    const std::size_t count = TCoverage::CellCount(width, height), bytes = count * sizeof(float);
    if (FStampBytes + bytes > StampCacheBytes)
        return nullptr;
    if (FChunkLeft < count) {
        // (Cells come zeroed.)
        const std::size_t chunk = std::max(count, StampChunkBytes / sizeof(float));
        try {
            GpPictureMemory::Claim(std::int64_t(chunk * sizeof(float)), false);
            FStampChunks.push_back(std::make_unique<float[]>(chunk));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        FChunkNext = FStampChunks.back().get();
        FChunkLeft = chunk;
    }
    float* cells = FChunkNext;
    FChunkNext += count;
    FChunkLeft -= count;
    FStampBytes += bytes;
    return cells;
}

const TCoverage* TCopiesMask::Stamp(std::uint32_t phase)
{
    if (FStamps[phase])
        return FStamps[phase].get();
    float* cells = StampCells(FStampWidth, FStampHeight);
    if (!cells)
        return nullptr;
    try {
        FStamps[phase] = std::make_unique<TCoverage>(FStampWidth, FStampHeight, cells);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    TCoverage& stamp = *FStamps[phase];
    if (FSnapped.empty()) {
        // The copy's outline flattened once, put at the phase.
        AddFigures(FFlat, FPhases[phase], stamp, FStampLeft, FStampTop);
        return &stamp;
    }
    // At the nearest fraction: the outline's points on the 64ths for the part of a 64th the
    // phase adds, moved by its whole 64ths.
    const int parts = int(FSnapped.size());
    const auto split = [&](std::int32_t steps, std::size_t& part, std::int32_t& whole) {
        part = std::size_t(parts > 1 ? steps % parts : 0);
        whole = parts > 1 ? steps / parts : steps * (64 / FPhasesPerPixel);
    };
    std::size_t partX = 0, partY = 0;
    std::int32_t wholeX = 0, wholeY = 0;
    split(FPhaseSteps[phase].first, partX, wholeX);
    split(FPhaseSteps[phase].second, partY, wholeY);
    wholeX -= 64 * FStampLeft;
    wholeY -= 64 * FStampTop;
    thread_local std::vector<std::int32_t> xy;
    const std::vector<std::int32_t>& xs = FSnapped[partX];
    const std::vector<std::int32_t>& ys = FSnapped[partY];
    xy.resize(xs.size());
    for (std::size_t k = 0; k < xs.size(); k += 2) {
        xy[k] = xs[k] + wholeX;
        xy[k + 1] = ys[k + 1] + wholeY;
    }
    stamp.FiguresWithinColumns(xy.data(), FFlat.Ends);
    return &stamp;
}

void TCopiesMask::AddCells(const QRect& band, TCoverage& cells)
{
    const double top = band.top(), bottom = top + band.height();
    const auto [first, end] = RowRange(
        FStamped, [](const TStamped& s) { return double(s.Y); }, top - FStampTop - FStampHeight, bottom - FStampTop);
    for (std::size_t i = first; i < end; ++i) {
        const TStamped& s = FStamped[i];
        if (const TCoverage* stamp = Stamp(s.Phase))
            cells.AddCells(*stamp, s.X + FStampLeft - band.left(), s.Y + FStampTop - band.top());
        else // Beyond the stamps' memory: the copy goes edge by edge.
            AddFigures(FFlat, QPointF(s.X, s.Y) + FPhases[s.Phase], cells, band.left(), band.top());
    }
    const auto [blocksFrom, blocksTo] = RowRange(
        FBlocks, [](const TStamped& s) { return double(s.Y); }, top - FBlockTop - FBlockHeight, bottom - FBlockTop);
    for (std::size_t i = blocksFrom; i < blocksTo; ++i) {
        const TStamped& s = FBlocks[i];
        if (const TCoverage* stamp = BlockStamp(s.Phase)) {
            cells.AddCells(*stamp, s.X + FBlockLeft - band.left(), s.Y + FBlockTop - band.top());
        } else { // Beyond the stamps' memory: the run goes edge by edge.
            const auto phases = std::uint32_t(FBlockPhases);
            const QPointF at(s.X + double(s.Phase / phases) / FBlockPhases,
                             s.Y + double(s.Phase % phases) / FBlockPhases);
            AddFigures(FBlockFlat, at, cells, band.left(), band.top());
        }
    }
    const auto [from, to] = RowRange(
        FWhole, [](const QPointF& p) { return p.y(); }, top - FShapePixels.bottom() - 1,
        bottom - FShapePixels.top() + 1);
    for (std::size_t i = from; i < to; ++i)
        AddFigures(FFlat, FWhole[i], cells, band.left(), band.top());
    const auto [figuresFrom, figuresTo] = RowRange(
        FInsideFigures, [](const TPlacedFigure& f) { return f.At.y(); }, top - FShapePixels.bottom() - 1,
        bottom - FShapePixels.top() + 1);
    for (std::size_t i = figuresFrom; i < figuresTo; ++i) {
        const TFlatRange& r = FFigureRanges[FInsideFigures[i].Figure];
        AddRing(FFlat.Points.data() + r.First, r.End - r.First, FInsideFigures[i].At, cells, band.left(), band.top());
    }
    if (FEdges)
        FEdges->AddTo(cells, band.left(), band.top());
}

void TCopiesMask::AddCrossings(const QRect& band, TCentreCrossings& crossings)
{
    // Without anti-aliasing no copy is stamped (nor cut as it is drawn).
    const double top = band.top(), bottom = top + band.height();
    const auto [from, to] = RowRange(
        FWhole, [](const QPointF& p) { return p.y(); }, top - FShapePixels.bottom() - 2,
        bottom - FShapePixels.top() + 2);
    for (std::size_t i = from; i < to; ++i)
        AddFigures(FFlat, FWhole[i], crossings);
    if (FEdges)
        FEdges->AddTo(crossings, band.top(), band.height());
}

} // namespace GpInternal
