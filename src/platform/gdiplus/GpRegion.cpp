/*
 * Holds an area of the plane either as a flag for the infinite region or as a painter path, and
 * combines, moves and queries it. The set operations with rectangles, paths and other regions all
 * end in CombinePath, which works on exact geometry in the region's own coordinates. Pixels come
 * in only when a question needs them: emptiness, equality and the list of scans map the path to
 * device space and pass it to ScanConvert, which turns it into rectangles of whole pixels. While
 * the flag is set the stored path is kept empty, so code that reads the path has to look at the
 * flag first.
 */
#include "platform/gdiplus/GpRegion.h"

#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPath.h"

#include <algorithm>
#include <cmath>

namespace {

// The rectangle as a path; empty unless it has width and height.
QPainterPath PositiveRectPath(const QRectF& r)
{
    QPainterPath p;
    // A rectangle with height but no width would still leave elements in the path, and isEmpty()
    // would then be false for an area of nothing. A NaN size fails the comparison too and gives
    // the empty path.
    if (r.width() > 0 && r.height() > 0)
        p.addRect(r);
    return p;
}

QPainterPath InfinitePath()
{
    return PositiveRectPath(QRectF(InfiniteRegionOrigin, InfiniteRegionOrigin, InfiniteRegionSize, InfiniteRegionSize));
}

// Negative sizes are turned round rather than refused: X 10 with Width -4 becomes the span from 6
// to 10.
QRectF Normalised(const TGPRectF& r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height).normalized();
}

} // namespace

TGPRegion::TGPRegion() = default;
TGPRegion::TGPRegion(const TGPRectF& rect) : FInfinite(false), FPath(PositiveRectPath(Normalised(rect)))
{
}
// The coordinates go straight into QRectF, without the step through float that the TGPRect
// overloads of Intersect, Union and Exclude take.
TGPRegion::TGPRegion(const TGPRect& rect)
    : FInfinite(false), FPath(PositiveRectPath(QRectF(rect.X, rect.Y, rect.Width, rect.Height).normalized()))
{
}
TGPRegion::TGPRegion(const TGPGraphicsPath* path) : FInfinite(false)
{
    // A null path leaves a finite, empty region with the InvalidParameter status, not an infinite
    // one.
    if (path)
        FPath = path->ToQPainterPath();
    else
        SetStatus(TStatus::InvalidParameter);
}
// The base is built afresh, so the status of the other region is not copied; assignment leaves the
// status of this one as it was.
TGPRegion::TGPRegion(const TGPRegion& other) : TGPObject(), FInfinite(other.FInfinite), FPath(other.FPath)
{
}
TGPRegion& TGPRegion::operator=(const TGPRegion& other)
{
    FInfinite = other.FInfinite;
    FPath = other.FPath;
    return *this;
}

std::unique_ptr<TGPRegion> TGPRegion::Clone() const
{
    return std::make_unique<TGPRegion>(*this);
}

TStatus TGPRegion::MakeInfinite()
{
    FInfinite = true;
    // The old outline is dropped so that no stale path lies behind the flag.
    FPath = QPainterPath();
    return SetStatus(TStatus::Ok);
}

TStatus TGPRegion::MakeEmpty()
{
    FInfinite = false;
    FPath = QPainterPath();
    return SetStatus(TStatus::Ok);
}

QPainterPath TGPRegion::Path() const
{
    return FInfinite ? InfinitePath() : FPath;
}

// Does the work of every set operation. The flag of the other operand comes separately because its
// path is empty when it is infinite. Replace, Intersect and Union treat infinity as a flag and
// keep it exact; Xor, Exclude and Complement compute with the large rectangle instead and always
// leave a finite region. An unknown mode changes nothing but the status.
TStatus TGPRegion::CombinePath(const QPainterPath& other, bool otherInfinite, TCombineMode mode)
{
    const QPainterPath mine = Path();
    const QPainterPath theirs = otherInfinite ? InfinitePath() : other;
    switch (mode) {
    case TCombineMode::Replace:
        FInfinite = otherInfinite;
        FPath = otherInfinite ? QPainterPath() : other;
        break;
    case TCombineMode::Intersect:
        // Everything intersected with the other operand is that operand, so it is taken over
        // unclipped. In the opposite case, finite with infinite, there is nothing to do.
        if (FInfinite) {
            FInfinite = otherInfinite;
            FPath = otherInfinite ? QPainterPath() : other;
        } else if (!otherInfinite)
            FPath = mine.intersected(theirs);
        break;
    case TCombineMode::Union:
        if (FInfinite || otherInfinite) {
            FInfinite = true;
            FPath = QPainterPath();
        } else
            FPath = mine.united(theirs);
        break;
    case TCombineMode::Xor:
        // What lies in either but not in both. Two infinite operands have the same rectangle and
        // cancel to an empty path.
        FPath = mine.united(theirs).subtracted(mine.intersected(theirs));
        FInfinite = false;
        break;
    case TCombineMode::Exclude:
        // Cutting from the infinite region gives the large rectangle with a hole, and IsInfinite
        // is false from then on, even if the operand was empty.
        FPath = mine.subtracted(theirs);
        FInfinite = false;
        break;
    case TCombineMode::Complement:
        // The reverse of Exclude: what remains is the part of the operand outside this region.
        FPath = theirs.subtracted(mine);
        FInfinite = false;
        break;
    default: return SetStatus(TStatus::InvalidParameter);
    }
    return SetStatus(TStatus::Ok);
}

TStatus TGPRegion::Combine(const TGPRegion& other, TCombineMode mode)
{
    return CombinePath(other.FPath, other.FInfinite, mode);
}

TStatus TGPRegion::Intersect(const TGPRectF& rect)
{
    return CombinePath(PositiveRectPath(Normalised(rect)), false, TCombineMode::Intersect);
}
TStatus TGPRegion::Intersect(const TGPRect& rect)
{
    return Intersect(TGPRectF{float(rect.X), float(rect.Y), float(rect.Width), float(rect.Height)});
}
TStatus TGPRegion::Intersect(const TGPGraphicsPath* path)
{
    // A null operand is reported and leaves the region as it was; the other pointer overloads
    // below do the same.
    return path ? CombinePath(path->ToQPainterPath(), false, TCombineMode::Intersect)
                : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Intersect(const TGPRegion* region)
{
    return region ? Combine(*region, TCombineMode::Intersect) : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Union(const TGPRectF& rect)
{
    return CombinePath(PositiveRectPath(Normalised(rect)), false, TCombineMode::Union);
}
TStatus TGPRegion::Union(const TGPRect& rect)
{
    return Union(TGPRectF{float(rect.X), float(rect.Y), float(rect.Width), float(rect.Height)});
}
TStatus TGPRegion::Union(const TGPGraphicsPath* path)
{
    return path ? CombinePath(path->ToQPainterPath(), false, TCombineMode::Union)
                : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Union(const TGPRegion* region)
{
    return region ? Combine(*region, TCombineMode::Union) : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Xor(const TGPRectF& rect)
{
    return CombinePath(PositiveRectPath(Normalised(rect)), false, TCombineMode::Xor);
}
TStatus TGPRegion::Xor(const TGPGraphicsPath* path)
{
    return path ? CombinePath(path->ToQPainterPath(), false, TCombineMode::Xor) : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Xor(const TGPRegion* region)
{
    return region ? Combine(*region, TCombineMode::Xor) : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Exclude(const TGPRectF& rect)
{
    return CombinePath(PositiveRectPath(Normalised(rect)), false, TCombineMode::Exclude);
}
TStatus TGPRegion::Exclude(const TGPRect& rect)
{
    return Exclude(TGPRectF{float(rect.X), float(rect.Y), float(rect.Width), float(rect.Height)});
}
TStatus TGPRegion::Exclude(const TGPGraphicsPath* path)
{
    return path ? CombinePath(path->ToQPainterPath(), false, TCombineMode::Exclude)
                : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Exclude(const TGPRegion* region)
{
    return region ? Combine(*region, TCombineMode::Exclude) : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Complement(const TGPRectF& rect)
{
    return CombinePath(PositiveRectPath(Normalised(rect)), false, TCombineMode::Complement);
}
TStatus TGPRegion::Complement(const TGPGraphicsPath* path)
{
    return path ? CombinePath(path->ToQPainterPath(), false, TCombineMode::Complement)
                : SetStatus(TStatus::InvalidParameter);
}
TStatus TGPRegion::Complement(const TGPRegion* region)
{
    return region ? Combine(*region, TCombineMode::Complement) : SetStatus(TStatus::InvalidParameter);
}

TStatus TGPRegion::Translate(float dx, float dy)
{
    // Moving or mapping the infinite region leaves it infinite, so only a finite path is touched.
    if (!FInfinite)
        FPath.translate(dx, dy);
    return SetStatus(TStatus::Ok);
}

TStatus TGPRegion::Transform(const TGPMatrix* matrix)
{
    if (!matrix)
        return SetStatus(TStatus::InvalidParameter);
    if (!FInfinite)
        FPath = matrix->ToQTransform().map(FPath);
    return SetStatus(TStatus::Ok);
}

TStatus TGPRegion::GetBounds(TGPRectF& rect, const TGPGraphics*) const
{
    // These are the bounds of the outline in the region's own units, not of its pixels; the
    // graphics is not used. An infinite region gives its large rectangle.
    rect = FromQRectF(Path().boundingRect());
    return SetStatus(TStatus::Ok);
}

namespace {

QTransform DeviceTransform(const TGPGraphics* graphics)
{
    return graphics ? graphics->WorldToDevice() : QTransform();
}

} // namespace

bool TGPRegion::IsEmpty(const TGPGraphics* graphics) const
{
    if (FInfinite)
        return false;
    if (FPath.isEmpty())
        return true;
    // A path with an outline still counts as empty when it covers no pixel centre: a span from 0.6
    // to 1.4 lies between the centres 0.5 and 1.5. Without a graphics, one unit is taken as one
    // pixel.
    return GpInternal::ScanConvert(DeviceTransform(graphics).map(FPath)).empty();
}

bool TGPRegion::IsInfinite(const TGPGraphics*) const
{
    return FInfinite;
}

bool TGPRegion::IsVisible(const TGPPointF& point, const TGPGraphics* graphics) const
{
    if (FInfinite)
        return true;
    if (!graphics)
        return FPath.contains(ToQPointF(point));
    // The device pixel under the point belongs to the region when its centre does.
    const QPointF d = graphics->WorldToDevice().map(ToQPointF(point));
    // A device point of (3.7, 2.1) is tested at (3.5, 2.5), so all points over one pixel get the
    // same answer.
    const QPointF centre(std::floor(d.x()) + 0.5, std::floor(d.y()) + 0.5);
    return graphics->WorldToDevice().map(FPath).contains(centre);
}

bool TGPRegion::IsVisible(const TGPRectF& rect, const TGPGraphics* graphics) const
{
    if (FInfinite)
        return true;
    // The intersection is made on a copy, so this region and its status stay untouched.
    TGPRegion probe(*this);
    probe.Intersect(rect);
    return !probe.IsEmpty(graphics);
}

bool TGPRegion::Equals(const TGPRegion* region, const TGPGraphics* graphics) const
{
    if (!region)
        return false;
    // An infinite region equals only another infinite one, never a finite one, however large.
    if (FInfinite || region->FInfinite)
        return FInfinite == region->FInfinite;
    const QTransform t = DeviceTransform(graphics);
    // Equality is that of covered pixels, not of outlines. The comparison of lists works because
    // ScanConvert gives the same rectangles in the same order for the same set of pixels.
    return GpInternal::ScanConvert(t.map(FPath)) == GpInternal::ScanConvert(t.map(region->FPath));
}

int TGPRegion::GetRegionScansCount(const TGPMatrix* matrix) const
{
    std::vector<TGPRectF> rects;
    // Runs the whole conversion just to count, so a caller that wants the rectangles as well does
    // better to call GetRegionScans once.
    GetRegionScans(matrix, rects);
    return int(rects.size());
}

TStatus TGPRegion::GetRegionScans(const TGPMatrix* matrix, std::vector<TGPRectF>& rects) const
{
    rects.clear();
    if (FInfinite) {
        // The infinite region is one rectangle, given without applying the matrix.
        rects.push_back(TGPRectF{InfiniteRegionOrigin, InfiniteRegionOrigin, InfiniteRegionSize, InfiniteRegionSize});
        return SetStatus(TStatus::Ok);
    }
    const QTransform t = matrix ? matrix->ToQTransform() : QTransform();
    for (const QRect& r : GpInternal::ScanConvert(t.map(FPath)))
        rects.push_back(TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())});
    return SetStatus(TStatus::Ok);
}

namespace GpInternal {

// Converts row by row: finds where the edges cross the line through the pixel centres, pairs the
// crossings into spans by the fill rule, and joins consecutive rows with equal spans into one set
// of rectangles. The result is disjoint, ordered from top to bottom and then left to right.
std::vector<QRect> ScanConvert(const QPainterPath& area, double tolerance)
{
    std::vector<QRect> out;
    if (area.isEmpty())
        return out;
    std::vector<TPolyline> polys = FlattenQPainterPath(area, tolerance);
    struct TEdge {
        double X0, Y0, X1, Y1;
        int Dir;
    };
    std::vector<TEdge> edges;
    double minY = 1e300, maxY = -1e300;
    for (const TPolyline& p : polys) {
        const size_t n = p.Points.size();
        if (n < 2)
            continue;
        for (size_t i = 0; i < n; ++i) {
            // The modulo closes each figure from its last point to its first. Horizontal edges are
            // left out since they cross no row line and would divide by zero below; values that
            // are not finite would spoil the bounds and the sorting.
            const QPointF a = p.Points[i], b = p.Points[(i + 1) % n];
            if (a.y() == b.y() || !std::isfinite(a.y()) || !std::isfinite(b.y()) || !std::isfinite(a.x())
                || !std::isfinite(b.x()))
                continue;
            // Every edge is stored running downwards, with Dir keeping its original direction for
            // the winding rule.
            edges.push_back(a.y() < b.y() ? TEdge{a.x(), a.y(), b.x(), b.y(), 1}
                                          : TEdge{b.x(), b.y(), a.x(), a.y(), -1});
            minY = std::min({minY, a.y(), b.y()});
            maxY = std::max({maxY, a.y(), b.y()});
        }
    }
    if (edges.empty())
        return out;
    // Rows whose pixel centres lie within the edges' span, limited to the infinite region.
    const double limit = -double(InfiniteRegionOrigin);
    // A row belongs when its centre is at or below the top and above the bottom: a span from 0.4
    // to 2.6 gives y0 = 0 and y1 = 3, rows 0 to 2. Clamping comes before the cast, as converting a
    // double outside int's range is undefined.
    const int y0 = int(std::clamp(std::ceil(minY - 0.5), -limit, limit));
    const int y1 = int(std::clamp(std::ceil(maxY - 0.5), -limit, limit)); // exclusive
    const bool winding = area.fillRule() == Qt::WindingFill;
    // The order by upper end lets the row loop stop at the first edge that starts below the row's
    // centre.
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });
    std::vector<std::pair<double, int>> crossings;
    std::vector<std::pair<int, int>> spans, prevSpans;
    int runStart = y0;
    auto flush = [&](int yEnd) {
        for (const auto& [xa, xb] : prevSpans)
            out.push_back(QRect(xa, runStart, xb - xa, yEnd - runStart));
    };
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < edges.size(); ++i) {
            const TEdge& e = edges[i];
            if (e.Y0 > yc)
                break;
            // The lower end is exclusive, so a vertex exactly on a centre line shared by two edges
            // going down counts once.
            if (yc >= e.Y1)
                continue;
            const double x = e.X0 + (e.X1 - e.X0) * (yc - e.Y0) / (e.Y1 - e.Y0);
            crossings.emplace_back(x, e.Dir);
        }
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int wind = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // The winding rule sums directions, while the odd-even rule flips between 0 and 1; the
            // stretch up to the next crossing is inside while the value is not zero.
            wind = winding ? wind + crossings[i].second : wind ^ 1;
            if (wind == 0)
                continue;
            // The same centre rule as for rows: crossings at 1.2 and 3.5 give xa = 1 and xb = 3,
            // so pixels 1 and 2.
            const int xa = int(std::ceil(std::clamp(crossings[i].first, -limit, limit) - 0.5));
            const int xb = int(std::ceil(std::clamp(crossings[i + 1].first, -limit, limit) - 0.5));
            if (xb <= xa)
                continue;
            // Touching spans are merged. With winding, crossings at 0, 2, 5 and 8 with directions
            // 1, 1, -1, -1 give three stretches that become the single span 0 to 8; Equals relies
            // on this.
            if (!spans.empty() && spans.back().second >= xa)
                spans.back().second = std::max(spans.back().second, xb);
            else
                spans.emplace_back(xa, xb);
        }
        // A change of spans ends the run above and starts a new one here. On the first change
        // prevSpans is still empty, so nothing is put out.
        if (spans != prevSpans) {
            flush(y);
            prevSpans = spans;
            runStart = y;
        }
    }
    // The last run has no following change to end it.
    flush(y1);
    return out;
}

} // namespace GpInternal
