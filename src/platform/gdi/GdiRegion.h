#pragma once
// Areas of the metafile players' clip regions: set operations on Qt paths computed with
// Clipper (curves flattened to 1/64 of a unit first), and regions built from rectangles. The
// operations are bounded: two areas whose points multiplied exceed the budget are not combined,
// nor are areas whose edges could cross each other too often (edges that could cross are those
// whose extents overlap along both axes; their count is bounded by the pairs that overlap along
// the axis with fewer), since Clipper's time grows with the crossings. The crossings are bounded
// for each operation and for all operations of one picture together (the caller keeps the
// remaining budget), and so are the crossings multiplied by the areas' rings (Clipper joins the
// common edges of its rings one by one against all rings). Areas whose edges all lie parallel
// to the axes (regions, clip rectangles) are combined without Clipper, band by band, and come
// out as rectangles that do not overlap; the budgets bound the edges across their bands. Beyond
// a budget the operation fails and the caller keeps what it had, so that hostile region and
// path records cannot take minutes.
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

namespace GdiRegion {

// How a new area combines with the current one (the region modes' numbers).
enum class TClipMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// Points of the two areas multiplied, beyond which they are not combined.
constexpr double CombineBudget = 4.0e6;
// Pairs of edges that could cross, beyond which areas are not combined: in one operation, and in
// all operations of one picture.
constexpr double CrossingBudget = 1.0e5;
constexpr double PictureCrossingBudget = 1.0e6;
// Pairs of edges that could cross multiplied by the rings of both areas, beyond which they are
// not combined.
constexpr double JoinBudget = 2.0e6;

// The combined area (filled with the odd-even rule); nullopt beyond the budgets. Each area is
// read with its own fill rule. crossings is the picture's remaining budget, lowered by the
// operation's.
std::optional<QPainterPath> Combine(const QPainterPath& a, const QPainterPath& b, TClipMode mode, double& crossings);

// The area of rectangles, overlaps merged, as pieces that do not overlap; nullopt beyond the
// budgets.
std::optional<QPainterPath> FromRects(const std::vector<QRectF>& rects, double& crossings);

// The rectangle the path is, when it is one rectangle parallel to the axes.
std::optional<QRectF> AsRect(const QPainterPath& path);

} // namespace GdiRegion
