// Paths: flattening, widening, outlines, bounds and hit tests.
#include "platform/gdiplus/GpPath.h"

#include "platform/gdiplus/GpInternal.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPen.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace PathPointType;
using GpInternal::TPolyline;

std::uint8_t Kind(std::uint8_t type)
{
    return type & TypeMask;
}

// No matrix means the identity.
QTransform TransformOf(const TGPMatrix* matrix)
{
    return matrix ? matrix->ToQTransform() : QTransform();
}

// NaN, infinity and anything up to 1e-4 become 1e-4, so the flattening code gets a finite
// tolerance above zero.
double SafeFlatness(float flatness)
{
    return std::isfinite(flatness) && flatness > 1e-4f ? flatness : 1e-4;
}

// Marker sections as [start, end] index pairs; a path without markers is one section.
std::vector<std::pair<int, int>> MarkerSections(const std::vector<std::uint8_t>& types)
{
    std::vector<std::pair<int, int>> sections;
    const int n = int(types.size());
    int start = 0;
    // The last point closes the last section, so the sections cover all points without gaps. Six
    // points with a marker on point 2 give [0,2] and [3,5]; a marker on the last point adds no
    // empty section, and no points give no sections.
    for (int i = 0; i < n; ++i)
        if ((types[size_t(i)] & Marker) || i == n - 1) {
            sections.emplace_back(start, i);
            start = i + 1;
        }
    return sections;
}

void AppendClosedFigures(const std::vector<TPolyline>& lines, std::vector<TGPPointF>& pts,
                         std::vector<std::uint8_t>& types)
{
    for (const TPolyline& l : lines) {
        // A single point encloses nothing and is dropped. The points kept therefore end in a Line,
        // which takes the close flag below.
        if (l.Points.size() < 2)
            continue;
        for (size_t i = 0; i < l.Points.size(); ++i) {
            pts.push_back(FromQPointF(l.Points[i]));
            types.push_back(i == 0 ? Start : Line);
        }
        types.back() |= CloseSubpath;
    }
}

} // namespace

// Builds new point and type arrays in target coordinates and swaps them in at the end, so the loop
// reads unchanged source points throughout.
TStatus TGPGraphicsPath::Flatten(const TGPMatrix* matrix, float flatness)
{
    const QTransform t = TransformOf(matrix);
    const double tol = SafeFlatness(flatness);
    std::vector<TGPPointF> pts;
    std::vector<std::uint8_t> types;
    const size_t n = FPoints.size();
    for (size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = Kind(FTypes[i]);
        const QPointF p = t.map(ToQPointF(FPoints[i]));
        // A curve needs the point before it and three Bezier points in a row. Bezier points that
        // do not meet this fall through and become plain line points.
        if (kind == Bezier && !pts.empty() && i + 2 < n && Kind(FTypes[i + 1]) == Bezier
            && Kind(FTypes[i + 2]) == Bezier) {
            std::vector<QPointF> out;
            // The curve starts at the last point written, which is already mapped and must not go
            // through the matrix again.
            GpInternal::FlattenBezier(ToQPointF(pts.back()), p, t.map(ToQPointF(FPoints[i + 1])),
                                      t.map(ToQPointF(FPoints[i + 2])), tol, out);
            for (const QPointF& q : out) {
                pts.push_back(FromQPointF(q));
                types.push_back(Line);
            }
            // The flags of the segment's end point move to its last line.
            types.back() |= FTypes[i + 2] & (CloseSubpath | Marker);
            // Together with the loop's own step this passes all three points of the segment.
            i += 2;
            continue;
        }
        pts.push_back(FromQPointF(p));
        // The first point written becomes a Start whatever its type was. The close and marker
        // flags stay; only the type bits are replaced.
        types.push_back(pts.size() == 1 || kind == Start ? std::uint8_t(Start | (FTypes[i] & ~TypeMask))
                                                         : std::uint8_t(Line | (FTypes[i] & ~TypeMask)));
    }
    FPoints = std::move(pts);
    FTypes = std::move(types);
    FDisjointFigures = false;
    // The lines follow the curves within the flatness: the glyphs keep their area.
    TransformGlyphs(t);
    UnalignGlyphs();
    return SetStatus(TStatus::Ok);
}

// Flattens and maps each marker section, hands it to work, and writes the result back as closed
// figures. Working section by section keeps the markers at the ends of their own results.
TStatus TGPGraphicsPath::ReplaceBySections(
    const QTransform& transform, double tolerance,
    const std::function<std::vector<GpInternal::TPolyline>(std::vector<GpInternal::TPolyline>&&)>& work)
{
    std::vector<TGPPointF> pts;
    std::vector<std::uint8_t> types;
    for (const auto& [s, e] : MarkerSections(FTypes)) {
        const size_t before = pts.size();
        AppendClosedFigures(work(GpInternal::FlattenFigures(FPoints, FTypes, s, e, transform, tolerance)), pts, types);
        // A section that produced no points has no place for its marker; without the size check
        // the flag would land on the previous section's last point, or on an empty list.
        if ((FTypes[size_t(e)] & Marker) && pts.size() > before)
            types.back() |= Marker;
    }
    FPoints = std::move(pts);
    FTypes = std::move(types);
    // The old fill mode is gone after this, so a caller that depends on it has to read it first,
    // as Outline does.
    FFillMode = TFillMode::Winding;
    FNewFigure = true;
    // Outline sets this again after the call, once it knows the result.
    FDisjointFigures = false;
    return SetStatus(TStatus::Ok);
}

// The matrix is applied to the path before stroking, so it does not scale the pen: a pen of width
// 2 still strokes 2 units wide under a matrix that scales by 3.
TStatus TGPGraphicsPath::Widen(const TGPPen* pen, const TGPMatrix* matrix, float flatness)
{
    if (!pen)
        return SetStatus(TStatus::InvalidParameter);
    const double tol = SafeFlatness(flatness);
    // A width of zero or less is stroked as 1. StrokeStyle gets the same value, so the dash
    // lengths follow it.
    const double width = pen->GetWidth() > 0 ? pen->GetWidth() : 1.0;
    const GpInternal::TStrokeStyle style = pen->StrokeStyle(width);
    // The source curves are flattened at half the tolerance because the stroked area is flattened
    // once more: a flatness of 0.25 gives 0.125 here and 0.25 for the result.
    const TStatus status = ReplaceBySections(TransformOf(matrix), tol / 2, [&](std::vector<TPolyline>&& figures) {
        return GpInternal::FlattenQPainterPath(GpInternal::StrokeArea(figures, style), tol);
    });
    EndGlyphs();
    return status;
}

TStatus TGPGraphicsPath::Outline(const TGPMatrix* matrix, float flatness)
{
    const double tol = SafeFlatness(flatness);
    // Taken before ReplaceBySections, which sets the fill mode to Winding. The glyph question
    // below must also be asked while the old figures are still there.
    const Qt::FillRule rule = FFillMode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
    // The contours enclose the area the fill mode gives: still the glyphs' when it was theirs.
    const bool glyphs = FillsLikeGlyphs();
    const TStatus status = ReplaceBySections(TransformOf(matrix), tol, [&](std::vector<TPolyline>&& figures) {
        for (TPolyline& f : figures)
            f.Closed = true; // a filled area closes every figure
        return GpInternal::OutlineContours(GpInternal::PolylinesToPath(figures, rule), tol);
    });
    if (glyphs) {
        TransformGlyphs(TransformOf(matrix));
        UnalignGlyphs();
    } else {
        EndGlyphs();
    }
    // Marker sections are outlined one by one and may overlap each other.
    FDisjointFigures = status == TStatus::Ok && MarkerSections(FTypes).size() <= 1;
    return status;
}

// The box encloses all stored points, Bezier control points included, so it can be larger than the
// curve itself. An empty path gives an empty rectangle and Ok.
TStatus TGPGraphicsPath::GetBounds(TGPRectF& bounds, const TGPMatrix* matrix, const TGPPen* pen) const
{
    bounds = TGPRectF{};
    if (FPoints.empty())
        return SetStatus(TStatus::Ok);
    if (pen) {
        // Widen replaces the points, so it works on a copy. It also applies the matrix, which is
        // why the inner GetBounds call gets neither matrix nor pen.
        TGPGraphicsPath widened(*this);
        widened.Widen(pen, matrix);
        return SetStatus(widened.GetBounds(bounds));
    }
    const QTransform t = TransformOf(matrix);
    if (t.isIdentity()) {
        // The common case (every glyph of a text asks it) without a mapping per point.
        float fx0 = FPoints[0].X, fx1 = fx0, fy0 = FPoints[0].Y, fy1 = fy0;
        for (const TGPPointF& q : FPoints) {
            fx0 = std::min(fx0, q.X);
            fx1 = std::max(fx1, q.X);
            fy0 = std::min(fy0, q.Y);
            fy1 = std::max(fy1, q.Y);
        }
        bounds = TGPRectF{fx0, fy0, float(double(fx1) - fx0), float(double(fy1) - fy0)};
        return SetStatus(TStatus::Ok);
    }
    // Each point is mapped before it is compared. Mapping only the corners of the unmapped box
    // could give too large a box under a rotation.
    QPointF p0 = t.map(ToQPointF(FPoints[0]));
    double x0 = p0.x(), x1 = x0, y0 = p0.y(), y1 = y0;
    for (const TGPPointF& q : FPoints) {
        const QPointF p = t.map(ToQPointF(q));
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    bounds = TGPRectF{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
    return SetStatus(TStatus::Ok);
}

// Tests the point against the stroked area in the path's own coordinates, with no matrix. The
// empty check comes first because the last index would otherwise be -1.
bool TGPGraphicsPath::IsOutlineVisible(const TGPPointF& point, const TGPPen& pen) const
{
    if (FPoints.empty())
        return false;
    const double width = pen.GetWidth() > 0 ? pen.GetWidth() : 1.0;
    // The tolerance grows with the pen: width 10 gives 0.5, width 1 gives 0.05, and widths below
    // 0.2 stay at 0.01.
    const auto figures = GpInternal::FlattenFigures(FPoints, FTypes, 0, int(FPoints.size()) - 1, QTransform(),
                                                    std::max(0.01, width / 20));
    return GpInternal::StrokeArea(figures, pen.StrokeStyle(width)).contains(ToQPointF(point));
}
