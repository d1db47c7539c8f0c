// A picture multiplied by the coverage of an area: the mask through which a clip of many
// figures reaches a raster device.
#include "platform/gdiplus/GpCoverage.h"

#include "platform/gdiplus/GpPictureMemory.h"

#include <cstdint>
#include <new>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace GpInternal {

namespace {

// The cells of at most this many pixels are worked out at once: the picture goes in strips of
// rows.
constexpr std::int64_t StripPixels = 4'000'000;
// Halvings of a curve at most.
constexpr int MaxHalvings = 9;

// How far the control points of a curve may lie from its chord before it is halved, in the
// area's own units: a quarter of a pixel, measured by the transform's larger scale.
double CurveTolerance(const QTransform& t)
{
    double scale = 1;
    if (t.type() == QTransform::TxScale) {
        scale = std::max(std::abs(t.m11()), std::abs(t.m22()));
    } else if (t.type() > QTransform::TxScale) {
        const double byColumns = t.m11() * t.m11() + t.m21() * t.m21(),
                     otherColumn = t.m12() * t.m12() + t.m22() * t.m22();
        const double byRows = t.m11() * t.m11() + t.m12() * t.m12(), otherRow = t.m21() * t.m21() + t.m22() * t.m22();
        scale = std::abs(byColumns - otherColumn) > std::abs(byRows - otherRow)
            ? std::sqrt(std::max(byColumns, otherColumn))
            : std::sqrt(std::max(byRows, otherRow));
    }
    return scale > 0 && std::isfinite(scale) ? 0.25 / scale : 0.25;
}

// The points of the cubic after its start, flattened as Qt's rasteriser flattens a path before it
// fills it (so that the coverage comes out as the painter's): halved at its middle while the
// distances of its control points from the chord, summed, exceed the tolerance (a chord's
// length from the start for a chord within a unit), at most MaxHalvings times.
void FlattenCubic(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4, double tolerance,
                  int halvings, std::vector<QPointF>& out)
{
    const double dx = p4.x() - p1.x(), dy = p4.y() - p1.y();
    double across = std::abs(dx) + std::abs(dy);
    double off = 0;
    if (across > 1) {
        off = std::abs(dx * (p1.y() - p2.y()) - dy * (p1.x() - p2.x()))
            + std::abs(dx * (p1.y() - p3.y()) - dy * (p1.x() - p3.x()));
    } else {
        off = std::abs(p1.x() - p2.x()) + std::abs(p1.y() - p2.y()) + std::abs(p1.x() - p3.x())
            + std::abs(p1.y() - p3.y());
        across = 1;
    }
    if (off < tolerance * across || halvings == 0 || !std::isfinite(off)) {
        out.push_back(p4);
        return;
    }
    const QPointF a = (p1 + p2) * 0.5, b = (p2 + p3) * 0.5, c = (p3 + p4) * 0.5;
    const QPointF ab = (a + b) * 0.5, bc = (b + c) * 0.5, mid = (ab + bc) * 0.5;
    FlattenCubic(p1, a, ab, mid, tolerance, halvings - 1, out);
    FlattenCubic(mid, bc, c, p4, tolerance, halvings - 1, out);
}

// A point on the picture's pixels, in the 64ths of a pixel the rasteriser takes.
QPointF OnPixels(const QTransform& toPicture, const QPointF& p)
{
    const QPointF q = toPicture.map(p);
    return QPointF(std::round(q.x() * 64) / 64, std::round(q.y() * 64) / 64);
}

// The part of the line within rows top..bottom (picture pixels), moved up by top; false when
// none of it lies there.
bool WithinRows(QPointF& p, QPointF& q, double top, double bottom)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(q.x()) || !std::isfinite(q.y())
        || (p.y() <= top && q.y() <= top) || (p.y() >= bottom && q.y() >= bottom))
        return false;
    const auto cut = [&](QPointF& a, const QPointF& b, double y) {
        a = QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    if (p.y() < top)
        cut(p, q, top);
    else if (p.y() > bottom)
        cut(p, q, bottom);
    if (q.y() < top)
        cut(q, p, top);
    else if (q.y() > bottom)
        cut(q, p, bottom);
    p.ry() -= top;
    q.ry() -= top;
    return true;
}

// Pixel (0 to 255) times level, rounded.
inline std::uint32_t Scaled(std::uint32_t channel, std::uint32_t level)
{
    const std::uint32_t t = channel * level + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

void FoldSums(float* sums, int width, bool alternate)
{
    // Modulo two exactly, without branches: the size less twice its half cut to a whole number
    // (the sums of so many figures stay far below the bound, which also takes what is not a
    // number).
    constexpr float Bound = 1 << 20;
    int x = 0;
#ifdef __SSE2__
    const __m128 sign = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), half = _mm_set1_ps(0.5f),
                 bound = _mm_set1_ps(Bound);
    for (; x + 4 <= width; x += 4) {
        const __m128 size = _mm_andnot_ps(sign, _mm_loadu_ps(sums + x));
        __m128 c;
        if (!alternate) {
            c = _mm_min_ps(size, one);
        } else {
            const __m128 covered = _mm_min_ps(size, bound);
            const __m128 halves = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(covered, half)));
            const __m128 twice = _mm_sub_ps(covered, _mm_mul_ps(halves, two));
            c = _mm_min_ps(twice, _mm_sub_ps(two, twice));
        }
        _mm_storeu_ps(sums + x, c);
    }
#endif
    for (; x < width; ++x) {
        const float size = std::abs(sums[x]);
        if (!alternate) {
            sums[x] = std::min(1.0f, size);
            continue;
        }
        const float covered = size < Bound ? size : Bound;
        const float twice = covered - 2 * float(int(covered * 0.5f));
        sums[x] = std::min(twice, 2 - twice);
    }
}

void TCentreCrossings::Line(QPointF p, QPointF q)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(q.x()) || !std::isfinite(q.y()))
        return;
    // Far beyond the scan converter's range its arithmetic would overflow: such an edge
    // crosses the rows where it does.
    if (std::max({std::abs(p.x()), std::abs(p.y()), std::abs(q.x()), std::abs(q.y())}) >= 30000) {
        FarLine(p, q);
        return;
    }
    const auto grid = [](double v) { return std::int64_t(std::llround(v * 64)); };
    std::int64_t ax = grid(p.x()), ay = grid(p.y()), bx = grid(q.x()), by = grid(q.y());
    int winding = 1;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
    }
    // Rows whose centre lies in (a.y, b.y], counted from the device's first row.
    const std::int64_t top = std::max<std::int64_t>(0, (ay + 32) >> 6), bottom = (by - 32) >> 6;
    const std::int64_t first = std::max<std::int64_t>(top, FTop);
    const std::int64_t last = std::min<std::int64_t>(bottom, FTop + std::int64_t(FRows.size()) - 1);
    if (first > last)
        return;
    const std::int64_t start = 32768 + ax * 1024;
    std::int64_t step = 0, x = start;
    if (bx != ax) {
        step = std::int64_t(double(bx - ax) / double(by - ay) * 65536.0);
        x = start + ((step * ((top << 16) + 32768 - ay * 1024)) >> 16);
    }
    x += (first - top) * step;
    for (std::int64_t y = first; y <= last; ++y, x += step)
        FRows[std::size_t(y - FTop)].emplace_back((x >> 16) - FLeft, winding);
}

void TCentreCrossings::Row(int y, float* coverage, int width, bool alternate)
{
    std::fill(coverage, coverage + width, 0.0f);
    auto& crossings = FRows[std::size_t(y)];
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        winding += crossings[k].second;
        if (alternate ? (winding & 1) == 0 : winding == 0)
            continue;
        const std::int64_t from = std::max<std::int64_t>(0, crossings[k].first);
        const std::int64_t to = std::min<std::int64_t>(width, crossings[k + 1].first);
        for (std::int64_t x = from; x < to; ++x)
            coverage[x] = 1;
    }
}

void TCentreCrossings::FarLine(QPointF p, QPointF q)
{
    int winding = 1;
    if (p.y() > q.y()) {
        std::swap(p, q);
        winding = -1;
    }
    const double first = std::max({std::floor(p.y() + 0.5), double(FTop), -1e9});
    const double last = std::min(std::floor(q.y() - 0.5), double(FTop) + double(FRows.size()) - 1);
    for (double y = first; y <= last; ++y) {
        const double x = p.x() + (q.x() - p.x()) * (y + 0.5 - p.y()) / (q.y() - p.y());
        const double column = std::clamp(std::floor(x + 0.5) - FLeft, -1.0, 1e9);
        FRows[std::size_t(y - FTop)].emplace_back(std::int64_t(column), winding);
    }
}

QPainterPath FlattenedAsRasteriser(const QPainterPath& path, const QTransform& toPixels)
{
    QPainterPath flat;
    flat.setFillRule(path.fillRule());
    const double tolerance = CurveTolerance(toPixels);
    const int n = path.elementCount();
    std::vector<QPointF> points;
    QPointF last;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            flat.moveTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < n) {
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            points.clear();
            FlattenCubic(last, QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y), tolerance, MaxHalvings,
                         points);
            for (const QPointF& p : points)
                flat.lineTo(p);
            last = QPointF(end.x, end.y);
            i += 2;
            continue;
        } else {
            flat.lineTo(e.x, e.y);
        }
        last = QPointF(e.x, e.y);
    }
    return flat;
}

TAreaEdges::TAreaEdges(const QPainterPath& area, const QTransform& toPicture, bool byRows)
    : FArea(area), FToPicture(toPicture), FTolerance(CurveTolerance(toPicture))
{
    const int n = area.elementCount();
    if (n == 0)
        return;
    if (!byRows) {
        FFigures.push_back(TFigureRows{0, n - 1, -1e300, 1e300});
        return;
    }
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = area.elementAt(i);
        const double y = toPicture.map(QPointF(e.x, e.y)).y();
        if (e.isMoveTo() || FFigures.empty())
            FFigures.push_back(TFigureRows{i, i, y, y});
        TFigureRows& f = FFigures.back();
        f.Last = i;
        f.Top = std::min(f.Top, y);
        f.Bottom = std::max(f.Bottom, y);
    }
}

// Calls edge(from, to) for the lines of the outline of the figures on the picture's pixels, curves
// flattened, every figure closed.
template <class Edge>
void TAreaEdges::Edges(const TFigureRows& figures, Edge edge) const
{
    const auto at = [&](int i) {
        const QPainterPath::Element e = FArea.elementAt(i);
        return QPointF(e.x, e.y);
    };
    QPointF start = OnPixels(FToPicture, at(figures.First));
    QPointF last = start, lastInArea = at(figures.First);
    for (int i = figures.First + 1; i <= figures.Last; ++i) {
        const QPainterPath::Element e = FArea.elementAt(i);
        if (e.isMoveTo()) {
            edge(last, start);
            lastInArea = at(i);
            start = last = OnPixels(FToPicture, lastInArea);
        } else if (e.isCurveTo() && i + 2 <= figures.Last) {
            FScratch.clear();
            FlattenCubic(lastInArea, at(i), at(i + 1), at(i + 2), FTolerance, MaxHalvings, FScratch);
            for (const QPointF& p : FScratch) {
                const QPointF q = OnPixels(FToPicture, p);
                edge(last, q);
                last = q;
            }
            lastInArea = at(i + 2);
            i += 2;
        } else {
            lastInArea = at(i);
            const QPointF p = OnPixels(FToPicture, lastInArea);
            edge(last, p);
            last = p;
        }
    }
    edge(last, start);
}

void TAreaEdges::AddTo(TCoverage& cells, int left, int top) const
{
    const double from = top, to = from + cells.Height();
    for (const TFigureRows& f : FFigures)
        if (f.Bottom > from && f.Top < to)
            Edges(f, [&](QPointF p, QPointF q) {
                if (WithinRows(p, q, from, to))
                    cells.Line(p - QPointF(left, 0), q - QPointF(left, 0));
            });
}

void TAreaEdges::AddTo(TCentreCrossings& crossings, int top, int rows) const
{
    // Edges whole, in the device's pixels: the scan converter steps along each from its first row.
    const double from = top, to = from + rows;
    for (const TFigureRows& f : FFigures)
        if (f.Bottom > from - 1 && f.Top < to + 1)
            Edges(f, [&](QPointF p, QPointF q) { crossings.Line(p, q); });
}

void TAreaEdges::ReserveScratch()
{
    // A curve is halved MaxHalvings times at most.
    FScratch.reserve(std::size_t(1) << MaxHalvings);
}

TFlatFigures TAreaEdges::Flattened() const
{
    TFlatFigures flat;
    std::vector<QPointF>& points = flat.Points;
    const auto at = [&](int i) {
        const QPainterPath::Element e = FArea.elementAt(i);
        return QPointF(e.x, e.y);
    };
    for (const TFigureRows& figures : FFigures) {
        QPointF lastInArea = at(figures.First);
        points.push_back(FToPicture.map(lastInArea));
        for (int i = figures.First + 1; i <= figures.Last; ++i) {
            const QPainterPath::Element e = FArea.elementAt(i);
            if (e.isMoveTo()) {
                flat.Ends.push_back(points.size());
                lastInArea = at(i);
                points.push_back(FToPicture.map(lastInArea));
            } else if (e.isCurveTo() && i + 2 <= figures.Last) {
                FScratch.clear();
                FlattenCubic(lastInArea, at(i), at(i + 1), at(i + 2), FTolerance, MaxHalvings, FScratch);
                for (const QPointF& p : FScratch)
                    points.push_back(FToPicture.map(p));
                lastInArea = at(i + 2);
                i += 2;
            } else {
                lastInArea = at(i);
                points.push_back(FToPicture.map(lastInArea));
            }
        }
        flat.Ends.push_back(points.size());
    }
    if (!points.empty()) {
        double x0 = points.front().x(), x1 = x0, y0 = points.front().y(), y1 = y0;
        for (const QPointF& p : points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        flat.Bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    }
    flat.Scaled.reserve(2 * points.size());
    for (const QPointF& p : points) {
        flat.Scaled.push_back(p.x() * 64);
        flat.Scaled.push_back(p.y() * 64);
    }
    return flat;
}

namespace {

// The rasteriser's point: on the 64ths of a pixel, halves away from zero (std::round without its
// call).
inline double OnSixtyFourths(double v)
{
    const double t = v * 64;
    return std::copysign(double(std::int64_t(std::abs(t) + 0.5)), t) / 64;
}

// Calls edge(from, to) for the edges of a closed ring of points moved by offset, on the 64ths of
// a pixel.
template <class Edge>
void MovedRingEdges(const QPointF* points, std::size_t count, QPointF offset, Edge edge)
{
    if (count == 0)
        return;
    const auto snapped = [&](const QPointF& p) {
        return QPointF(OnSixtyFourths(p.x() + offset.x()), OnSixtyFourths(p.y() + offset.y()));
    };
    const QPointF start = snapped(points[0]);
    QPointF last = start;
    for (std::size_t k = 1; k < count; ++k) {
        const QPointF q = snapped(points[k]);
        edge(last, q);
        last = q;
    }
    edge(last, start);
}

// The same for each figure.
template <class Edge>
void MovedFigureEdges(const TFlatFigures& figures, QPointF offset, Edge edge)
{
    std::size_t first = 0;
    for (const std::size_t end : figures.Ends) {
        if (end > first)
            MovedRingEdges(figures.Points.data() + first, end - first, offset, edge);
        first = end;
    }
}

} // namespace

void AddFigures(const TFlatFigures& figures, QPointF offset, TCoverage& cells, int left, int top)
{
    const QRectF moved = figures.Bounds.translated(offset - QPointF(left, top));
    // Points up to a 64th further once on the 64ths; points far from the cells' corner would not
    // fit the sums of their 64ths in 32 bits (they take the general way below).
    constexpr double Far = 1 << 22;
    if (moved.left() >= 0.5 && moved.right() <= cells.Width() - 0.5 && moved.right() < Far && moved.top() > -Far
        && moved.bottom() < Far && figures.Scaled.size() == 2 * figures.Points.size()) {
        // Wholly within the columns: the edges go as they are, rows beyond the cells left out,
        // in 64ths of a pixel from the cells' corner.
        thread_local std::vector<std::int32_t> xy;
        if (xy.size() < figures.Scaled.size())
            xy.resize(figures.Scaled.size());
        // (The offset's whole pixels moved off first: a point's 64ths are the same. Times 64 the
        // points are what they were: the sums are those of the points times 64 plus the offset.)
        // Halves go away from zero: t + 0.5 cut off where t is positive, t - 0.5 (the same as
        // -(|t| + 0.5)) where it is negative.
        const double dx = (offset.x() - left) * 64, dy = (offset.y() - top) * 64;
        const double* scaled = figures.Scaled.data();
        std::int32_t* out = xy.data();
        const std::size_t n = figures.Scaled.size();
#ifdef __SSE2__
        const __m128d shift = _mm_set_pd(dy, dx), sign = _mm_set1_pd(-0.0), half = _mm_set1_pd(0.5);
        for (std::size_t k = 0; k < n; k += 2) {
            const __m128d t = _mm_add_pd(_mm_loadu_pd(scaled + k), shift);
            const __m128i whole = _mm_cvttpd_epi32(_mm_add_pd(t, _mm_or_pd(_mm_and_pd(t, sign), half)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), whole);
        }
#else
        for (std::size_t k = 0; k < n; k += 2) {
            const double tx = scaled[k] + dx, ty = scaled[k + 1] + dy;
            out[k] = std::int32_t(tx + std::copysign(0.5, tx));
            out[k + 1] = std::int32_t(ty + std::copysign(0.5, ty));
        }
#endif
        cells.FiguresWithinColumns(out, figures.Ends);
        return;
    }
    const double from = top, to = from + cells.Height();
    MovedFigureEdges(figures, offset, [&](QPointF p, QPointF q) {
        if (WithinRows(p, q, from, to))
            cells.Line(p - QPointF(left, 0), q - QPointF(left, 0));
    });
}

void AddFigures(const TFlatFigures& figures, QPointF offset, TCentreCrossings& crossings)
{
    MovedFigureEdges(figures, offset, [&](QPointF p, QPointF q) { crossings.Line(p, q); });
}

void AddRing(const QPointF* points, std::size_t count, QPointF offset, TCoverage& cells, int left, int top)
{
    if (count < 3)
        return;
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (std::size_t k = 1; k < count; ++k) {
        x0 = std::min(x0, points[k].x());
        x1 = std::max(x1, points[k].x());
        y0 = std::min(y0, points[k].y());
        y1 = std::max(y1, points[k].y());
    }
    const double dx = offset.x() - left, dy = offset.y() - top;
    // As AddFigures: within the columns in 64ths from the cells' corner, else edge by edge.
    constexpr double Far = 1 << 22;
    if (x0 + dx >= 0.5 && x1 + dx <= cells.Width() - 0.5 && x1 + dx < Far && y0 + dy > -Far && y1 + dy < Far) {
        thread_local std::vector<std::int32_t> xy;
        thread_local std::vector<std::size_t> ends(1);
        xy.resize(2 * count);
        for (std::size_t k = 0; k < count; ++k) {
            const double tx = points[k].x() * 64 + dx * 64, ty = points[k].y() * 64 + dy * 64;
            xy[2 * k] = std::int32_t(tx + std::copysign(0.5, tx));
            xy[2 * k + 1] = std::int32_t(ty + std::copysign(0.5, ty));
        }
        ends[0] = count;
        cells.FiguresWithinColumns(xy.data(), ends);
        return;
    }
    const double from = top, to = from + cells.Height();
    MovedRingEdges(points, count, offset, [&](QPointF p, QPointF q) {
        if (WithinRows(p, q, from, to))
            cells.Line(p - QPointF(left, 0), q - QPointF(left, 0));
    });
}

namespace {

// The rasteriser's level of a coverage: the covered share in 256ths, cut off (a hair more for the
// rounding of the sums), at most 255.
inline std::uint32_t Level(float coverage)
{
    // (What is no number gives none.)
    const float covered = coverage > 0 ? std::min(coverage, 1.0f) : 0.0f;
    return std::min(255u, std::uint32_t(covered * 256 + 1e-3f));
}

} // namespace

void MultiplyByLevels(QRgb* row, const float* coverage, int width)
{
    // (Every channel times the level, rounded: level 255 keeps a pixel, level 0 makes it none.)
    int x = 0;
#ifdef __SSE2__
    // Four pixels at a time, their channels in 16 bits (a channel times a level stays below
    // 65,536, and so does the rounding).
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), scale = _mm_set1_ps(256.0f),
                 hair = _mm_set1_ps(1e-3f);
    const __m128i most = _mm_set1_epi16(255), half = _mm_set1_epi16(128), none = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128 c = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(coverage + x), zero), one);
        const __m128i levels = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, scale), hair));
        // Each level (at most 255) in the four 16-bit lanes of its pixel: the levels l0 l1 l2 l3
        // twice, each twice in turn, then those of the first two pixels and of the last two.
        const __m128i packed = _mm_min_epi16(_mm_packs_epi32(levels, levels), most);
        const __m128i low = _mm_unpacklo_epi16(packed, packed);
        const __m128i first = _mm_unpacklo_epi32(low, low), second = _mm_unpackhi_epi32(low, low);
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const auto times = [&](__m128i channels, __m128i level) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, level), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i a = times(_mm_unpacklo_epi8(pixels, none), first);
        const __m128i b = times(_mm_unpackhi_epi8(pixels, none), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(a, b));
    }
#endif
    for (; x < width; ++x) {
        const std::uint32_t level = Level(coverage[x]);
        const QRgb p = row[x];
        row[x] = qRgba(int(Scaled(qRed(p), level)), int(Scaled(qGreen(p), level)), int(Scaled(qBlue(p), level)),
                       int(Scaled(qAlpha(p), level)));
    }
}

void AlphaByLevels(QRgb* row, const float* coverage, int width)
{
    for (int x = 0; x < width; ++x) {
        const QRgb p = row[x];
        const std::uint32_t alpha = qAlpha(p);
        if (alpha == 0)
            continue;
        const QRgb colour = alpha == 255 ? p : qUnpremultiply(p);
        row[x] = (colour & 0x00FFFFFFu) | (Scaled(alpha, Level(coverage[x])) << 24);
    }
}

void MultiplyByCoverage(QImage& picture, const QRect& part, const QPainterPath& area, const QTransform& toPicture,
                        bool antialias)
{
    const QRect block = part.intersected(picture.rect());
    if (block.isEmpty() || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    // One strip takes every figure: their rows are not looked at.
    const bool inStrips = std::clamp<std::int64_t>(StripPixels / block.width(), 1, block.height()) < block.height();
    MultiplyByCoverage(picture, block, TAreaEdges(area, toPicture, inStrips), antialias);
}

void MultiplyByCoverage(QImage& picture, const QRect& part, const TAreaEdges& edges, bool antialias,
                        TCoverageRow* spare)
{
    const QRect block = part.intersected(picture.rect());
    if (block.isEmpty() || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int width = block.width(), height = block.height();
    const auto rowOf = [&](int y) { return reinterpret_cast<QRgb*>(picture.scanLine(block.top() + y)) + block.left(); };
    if (edges.Empty()) {
        for (int y = 0; y < height; ++y)
            std::fill(rowOf(y), rowOf(y) + width, 0u);
        return;
    }
    const bool alternate = edges.Alternate();
    const bool spareFits = spare && spare->Cells.Width() >= width;
    std::vector<float> own;
    if (!spareFits)
        own.resize(std::size_t(width) + 2);
    float* coverage = spareFits ? spare->Coverage.data() : own.data();
    int stripRows = int(std::clamp<std::int64_t>(StripPixels / width, 1, height));
    for (int top = 0; top < height;) {
        const int rows = std::min(stripRows, height - top);
        // The strip in the picture's rows; points on the 64ths of a pixel move by whole pixels
        // onto the strip's own. Its memory first: a failure leaves its rows as they are.
        try {
            if (antialias) {
                std::optional<TCoverage> strip;
                TCoverage* cells = nullptr;
                if (rows == 1 && spareFits) {
                    spare->Cells.Clear();
                    cells = &spare->Cells;
                } else {
                    GpPictureMemory::Claim(std::int64_t(width + 2) * rows * std::int64_t(sizeof(float)), false);
                    cells = &strip.emplace(width, rows);
                }
                edges.AddTo(*cells, block.left(), block.top() + top);
                for (int y = 0; y < rows; ++y) {
                    cells->Row(y, coverage, alternate);
                    MultiplyByLevels(rowOf(top + y), coverage, width);
                }
            } else {
                TCentreCrossings crossings(block.top() + top, rows, block.left());
                edges.AddTo(crossings, block.top() + top, rows);
                for (int y = 0; y < rows; ++y) {
                    crossings.Row(y, coverage, width, alternate);
                    MultiplyByLevels(rowOf(top + y), coverage, width);
                }
            }
        } catch (const std::bad_alloc&) {
            if (rows == 1)
                throw;
            stripRows = std::max(1, rows / 2);
            continue;
        }
        top += rows;
    }
}

} // namespace GpInternal
