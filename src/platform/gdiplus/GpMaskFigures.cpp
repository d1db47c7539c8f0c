// The masks of a path and of copies of a shape, band by band, and the cut of figures by a clip.
#include "platform/gdiplus/GpMaskFigures.h"

#include "platform/gdiplus/GpPictureMemory.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <new>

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

TCopiesMask::TCopiesMask(const QPainterPath& shape, const std::vector<QPointF>& origins, const QPainterPath& clip,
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
    std::vector<QPointF> inside;
    // (The paths of the copies across the clip's edge grow only with room for them.)
    GpPictureMemory::TPathGrowth growth;
    // A point lies so near the middle between two 64ths of a pixel that the copy's rounding (and
    // the stamps' fraction of a pixel) may put it on the other.
    const std::vector<std::size_t> sensitive = exact ? SensitivePoints() : std::vector<std::size_t>();
    const double doubt = 64 * (precision + 1.0 / (1 << 17));
    // The copies taken as the caller builds them have at most so many path elements in all (some
    // 50 MB); beyond, a copy in doubt goes as the shape moved.
    std::int64_t exactElements = exact ? ExactElements : 0;
    const auto inDoubt = [&](const QPointF& p) {
        const auto near = [&](double v) {
            const double t = v * 64;
            return std::abs(t - std::floor(t) - 0.5) < doubt;
        };
        return std::any_of(sensitive.begin(), sensitive.end(), [&](std::size_t k) {
            return near(FFlat.Points[k].x() + p.x()) || near(FFlat.Points[k].y() + p.y());
        });
    };
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const QPointF& o = origins[i];
        const QPointF p = toPixels.map(o);
        const QRectF pixels = FShapePixels.translated(p);
        if (!pixels.intersects(reach))
            continue;
        const TAreaSides::TSide side = sides.Side(shapeBounds.translated(o));
        if (side == TAreaSides::Outside)
            continue;
        ++FCopies;
        FBounds |= pixels;
        if (side == TAreaSides::Inside && (exactElements <= 0 || !inDoubt(p))) {
            inside.push_back(p);
            continue;
        }
        if (exact)
            exactElements -= shape.elementCount();
        // Figure by figure: the copy as the caller builds it where there is one.
        growth.Adding(std::int64_t(FEdgePath.elementCount()) + across.elementCount(), 2 * shape.elementCount());
        const QPainterPath built = exact ? exact(i) : QPainterPath();
        const QPainterPath& copy = exact ? built : shape;
        const QPointF offset = exact ? QPointF() : o;
        for (const TFigureRange& f : exact ? FigureRanges(copy) : figures) {
            const TAreaSides::TSide part = sides.Side(f.Bounds.translated(offset));
            if (part != TAreaSides::Outside)
                AppendFigure(part == TAreaSides::Inside ? FEdgePath : across, copy, f, offset);
        }
    }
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
    Sort(inside, antialias);
}

void TCopiesMask::Sort(std::vector<QPointF>& inside, bool antialias)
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
    double rows = 0;
    std::size_t first = 0;
    for (const std::size_t end : FFlat.Ends) {
        for (std::size_t k = first; k < end; ++k)
            rows += std::abs(FFlat.Points[k].y() - FFlat.Points[k + 1 < end ? k + 1 : first].y()) + 1;
        first = end;
    }
    const double cells = double(FStampWidth + 2) * double(FStampHeight);
    const bool stamps = antialias && FStampWidth > 0 && cells / 8 < rows && cells * sizeof(float) <= StampCacheBytes;
    if (!stamps) {
        FWhole = std::move(inside);
    } else {
        // The position's fraction of a pixel to a 65,536th (copies laid out by a rational step
        // repeat their fractions, but for rounding): less than the rounding of the points of
        // each copy's own outline in single precision, in which the elements are laid out.
        constexpr double Fine = 1 << 16;
        struct TPlaced {
            int X, Y;
            std::int64_t FX, FY;
            QPointF At;
        };
        std::vector<TPlaced> placed;
        placed.reserve(inside.size());
        for (const QPointF& p : inside) {
            TPlaced c{int(std::floor(p.x())), int(std::floor(p.y())), 0, 0, p};
            c.FX = std::llround((p.x() - c.X) * Fine);
            c.FY = std::llround((p.y() - c.Y) * Fine);
            if (c.FX == std::int64_t(Fine)) {
                c.FX = 0;
                ++c.X;
            }
            if (c.FY == std::int64_t(Fine)) {
                c.FY = 0;
                ++c.Y;
            }
            placed.push_back(c);
        }
        std::sort(placed.begin(), placed.end(),
                  [](const TPlaced& a, const TPlaced& b) { return a.FX < b.FX || (a.FX == b.FX && a.FY < b.FY); });
        for (std::size_t i = 0; i < placed.size();) {
            std::size_t j = i + 1;
            while (j < placed.size() && placed[j].FX == placed[i].FX && placed[j].FY == placed[i].FY)
                ++j;
            const QPointF phase(placed[i].FX / Fine, placed[i].FY / Fine);
            if (j - i < 2) {
                FWhole.push_back(placed[i].At);
            } else {
                FPhases.push_back(phase);
                for (std::size_t k = i; k < j; ++k)
                    FStamped.push_back(TStamped{placed[k].X, placed[k].Y, std::uint32_t(FPhases.size() - 1)});
            }
            i = j;
        }
    }
    FStamps.resize(FPhases.size());
    // Rows in order and, within a row, columns: the band's cells are gone through once.
    std::sort(FStamped.begin(), FStamped.end(),
              [](const TStamped& a, const TStamped& b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); });
    std::sort(FWhole.begin(), FWhole.end(),
              [](const QPointF& a, const QPointF& b) { return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()); });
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

const TCoverage* TCopiesMask::Stamp(std::uint32_t phase)
{
    if (FStamps[phase])
        return FStamps[phase].get();
    const QTransform place =
        FLinear * QTransform::fromTranslate(FPhases[phase].x() - FStampLeft, FPhases[phase].y() - FStampTop);
    const std::size_t bytes = std::size_t(FStampWidth + 2) * std::size_t(FStampHeight) * sizeof(float);
    if (FStampBytes + bytes > StampCacheBytes)
        return nullptr;
    try {
        FStamps[phase] = std::make_unique<TCoverage>(FStampWidth, FStampHeight);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    FStampBytes += bytes;
    TAreaEdges(FShape, place, false).AddTo(*FStamps[phase], 0, 0);
    return FStamps[phase].get();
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
    const auto [from, to] = RowRange(
        FWhole, [](const QPointF& p) { return p.y(); }, top - FShapePixels.bottom() - 1,
        bottom - FShapePixels.top() + 1);
    for (std::size_t i = from; i < to; ++i)
        AddFigures(FFlat, FWhole[i], cells, band.left(), band.top());
    if (FEdges)
        FEdges->AddTo(cells, band.left(), band.top());
}

void TCopiesMask::AddCrossings(const QRect& band, TCentreCrossings& crossings)
{
    // Without anti-aliasing no copy is stamped.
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
