#pragma once
// Areas of the metafile players' clip regions: set operations on Qt paths computed with
// Clipper (curves flattened to 1/64 of a unit first), and regions built from rectangles. The
// operations are bounded: two areas whose points multiplied exceed the budget are not combined
// (the caller keeps what it had), so that hostile region records cannot take minutes.
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

namespace GdiRegion {

// How a new area combines with the current one (the region modes' numbers).
enum class TClipMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// Points of the two areas multiplied, beyond which they are not combined.
constexpr double CombineBudget = 4.0e6;

// The combined area (filled with the odd-even rule); nullopt beyond the budget. Each area is
// read with its own fill rule.
std::optional<QPainterPath> Combine(const QPainterPath& a, const QPainterPath& b, TClipMode mode);

// The area of rectangles, overlaps merged.
QPainterPath FromRects(const std::vector<QRectF>& rects);

// The rectangle the path is, when it is one rectangle parallel to the axes.
std::optional<QRectF> AsRect(const QPainterPath& path);

} // namespace GdiRegion
