#include "drawing/PatternCover.h"

#include "drawing/PatternShown.h"
#include "drawing/Patterns.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// A picture of the paths about the origin, step world units a pixel, each grown by margin: a pixel
// is set where its centre lies within.
class TShapeMask {
public:
    TShapeMask(const std::vector<QPainterPath>& paths, double radius, double step, double margin)
        : FStep(step), FSide(int(std::ceil(2 * radius / step)) + 3), FOrigin(radius + step)
    {
        FImage = QImage(FSide, FSide, QImage::Format_Grayscale8);
        if (FImage.isNull())
            return;
        FImage.fill(0);
        QPainter painter(&FImage);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.scale(1 / step, 1 / step);
        painter.translate(FOrigin, FOrigin);
        // Each on its own: their figures need not turn alike.
        for (const QPainterPath& path : paths)
            painter.fillPath(path, Qt::white);
        const QPen pen(Qt::white, 2 * margin, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        for (const QPainterPath& path : paths)
            painter.strokePath(path, pen);
    }
    bool Usable() const { return !FImage.isNull(); }
    bool Holds(double x, double y) const
    {
        const double u = std::floor((x + FOrigin) / FStep), v = std::floor((y + FOrigin) / FStep);
        if (!(u >= 0) || !(v >= 0) || u >= FSide || v >= FSide)
            return false;
        return FImage.constScanLine(int(v))[int(u)] != 0;
    }

private:
    double FStep;
    int FSide;
    double FOrigin;
    QImage FImage;
};

// For each tile of last (the last element covering each, -1 for none) the one element that alone
// shows there, -1 where it is not so settled: the last element whose other colours may reach
// a tile (those within other of it; none when other is negative) paints before one that covers
// it with the strokes' colour
// (within inner), which from then on keeps that colour. Such an element is chosen, where it may
// be, among one of each cell of a lattice whose cells its cover holds; else the last one.
// forTiles(c, radius, visit) visits the tiles within radius of c.
template <typename TForTiles>
std::vector<std::int64_t> SoleElements(const std::vector<TGPPointF>& centres, const std::vector<std::int64_t>& last,
                                       double inner, double other, TForTiles&& forTiles)
{
    std::vector<std::int64_t> painted(last.size(), -1), alone(last.size(), -1);
    for (std::size_t k = 0; k < centres.size() && other >= 0; ++k)
        if (std::isfinite(centres[k].X) && std::isfinite(centres[k].Y))
            forTiles(centres[k], other, [&](std::size_t t, double, double) {
                painted[t] = std::int64_t(k);
                return false;
            });
    // Where other colours are left, the last element in each cell (the likeliest to come after
    // them): a cell's every point lies within inner of it. Where none are, the element nearest
    // each cell's middle, the cells as wide as inner: the fewer the cells, the fewer drawn.
    const bool anyOrder = other < 0;
    const double cell = anyOrder ? inner : inner * M_SQRT1_2;
    std::unordered_map<std::int64_t, std::pair<std::size_t, double>> inCell;
    for (std::size_t k = 0; k < centres.size(); ++k) {
        const double u = std::floor(centres[k].X / cell), v = std::floor(centres[k].Y / cell);
        if (!(std::abs(u) < 1e9) || !(std::abs(v) < 1e9))
            continue;
        const double dx = centres[k].X - (u + 0.5) * cell, dy = centres[k].Y - (v + 0.5) * cell;
        const double apart = anyOrder ? dx * dx + dy * dy : 0;
        const auto [entry, added] =
            inCell.try_emplace(std::int64_t(u) * (std::int64_t(1) << 32) + std::int64_t(v), k, apart);
        if (!added && apart <= entry->second.second)
            entry->second = {k, apart};
    }
    std::vector<std::size_t> chosen;
    chosen.reserve(inCell.size());
    for (const auto& entry : inCell)
        chosen.push_back(entry.second.first);
    std::sort(chosen.begin(), chosen.end());
    for (const std::size_t k : chosen)
        forTiles(centres[k], inner, [&](std::size_t t, double, double) {
            if (alone[t] < 0 && painted[t] < std::int64_t(k))
                alone[t] = std::int64_t(k);
            return false;
        });
    for (std::size_t t = 0; t < last.size(); ++t)
        if (alone[t] < 0 && last[t] > painted[t])
            alone[t] = last[t];
    return alone;
}

} // namespace

TGridCover::TGridCover(const std::vector<TGPPointF>& centres, double reach, double cover, const TGPRectF& shown,
                       double pixel, const TElementShape* shape, double fillReach)
{
    FHidden.assign(centres.size(), false);
    if (centres.empty() || !std::isfinite(reach) || !(reach > 0) || !std::isfinite(cover) || !(pixel > 0)
        || !(shown.Width > 0) || !(shown.Height > 0) || !std::isfinite(shown.Width) || !std::isfinite(shown.Height))
        return;
    // Tiles small against the cover (a tile is covered only within the cover less its half
    // diagonal) and against what shows, but not below two pixels.
    const double span = std::max(double(shown.Width), double(shown.Height));
    double side = std::max(std::min(std::max(cover, 0.0) / 4, span / 8), 2 * pixel);
    if (shape)
        side = std::max(side, 2 * reach / MaxShapeSide);
    while (std::ceil(shown.Width / side) * std::ceil(shown.Height / side) > double(MaxTiles))
        side *= 2;
    const auto nx = std::int64_t(std::ceil(shown.Width / side)), ny = std::int64_t(std::ceil(shown.Height / side));
    const double halfDiagonal = side * M_SQRT1_2;
    const double inner = cover - halfDiagonal; // a tile centre this near is covered
    const double outer = reach + halfDiagonal; // a tile centre this near may be reached
    // The shape's reach, grown by a tile's half diagonal and a pixel of the picture's.
    std::unique_ptr<TShapeMask> reaches;
    if (shape) {
        // Of the shapes' own edges: a pixel of smooth edge and the flattening the shape was made with.
        const double step = side / 2, margin = halfDiagonal + step * M_SQRT2 + shape->Edge;
        reaches = std::make_unique<TShapeMask>(shape->Reach, outer + step, step, margin);
        if (!reaches->Usable())
            reaches.reset();
    }
    if (!(inner > 0))
        return;
    // The tile visits of both passes, bounded.
    const auto tilesWithin = [&](double radius) {
        return std::min(2 * radius / side + 2, double(nx)) * std::min(2 * radius / side + 2, double(ny));
    };
    const bool oneColour = fillReach >= 0 && std::isfinite(fillReach);
    // A tile centre this near may be left another colour (none is where the elements leave none).
    const double other = fillReach > 0 ? fillReach + halfDiagonal : -1;
    if ((tilesWithin(inner) + tilesWithin(outer) + (other >= 0 ? tilesWithin(other) : 0)) * double(centres.size())
        > MaxVisits)
        return;
    // For each tile the last element (in drawing order) that covers it, -1 for none.
    std::vector<std::int64_t> last(std::size_t(nx * ny), -1);
    const double x0 = shown.X, y0 = shown.Y;
    // Visits the tiles whose centres lie within radius of c with their offsets from c, until
    // visit says stop.
    const auto forTiles = [&](const TGPPointF& c, double radius, auto&& visit) {
        const double cx = c.X, cy = c.Y;
        const auto i0 = std::max<std::int64_t>(0, std::int64_t(std::floor((cx - radius - x0) / side)));
        const auto i1 = std::min<std::int64_t>(nx - 1, std::int64_t(std::floor((cx + radius - x0) / side)));
        const auto j0 = std::max<std::int64_t>(0, std::int64_t(std::floor((cy - radius - y0) / side)));
        const auto j1 = std::min<std::int64_t>(ny - 1, std::int64_t(std::floor((cy + radius - y0) / side)));
        for (std::int64_t j = j0; j <= j1; ++j)
            for (std::int64_t i = i0; i <= i1; ++i) {
                const double dx = x0 + (double(i) + 0.5) * side - cx, dy = y0 + (double(j) + 0.5) * side - cy;
                if (dx * dx + dy * dy <= radius * radius && visit(std::size_t(j * nx + i), dx, dy))
                    return;
            }
    };
    for (std::size_t k = 0; k < centres.size(); ++k) {
        if (!std::isfinite(centres[k].X) || !std::isfinite(centres[k].Y))
            continue;
        forTiles(centres[k], inner, [&](std::size_t t, double, double) {
            last[t] = std::int64_t(k);
            return false;
        });
    }
    // For each tile the one element that alone shows there, -1 where the later ones do.
    const std::vector<std::int64_t> alone =
        oneColour ? SoleElements(centres, last, inner, other, forTiles) : std::vector<std::int64_t>();
    for (std::size_t k = 0; k < centres.size(); ++k) {
        if (!std::isfinite(centres[k].X) || !std::isfinite(centres[k].Y))
            continue;
        // An element whose reach meets no tile lies beyond what shows (every point that shows
        // lies within half a diagonal of a tile's centre): it paints nothing there.
        bool shows = false;
        forTiles(centres[k], outer, [&](std::size_t t, double dx, double dy) {
            const bool after = alone.empty() || alone[t] < 0 ? last[t] <= std::int64_t(k) : alone[t] == std::int64_t(k);
            shows = after && (!reaches || reaches->Holds(dx, dy));
            return shows;
        });
        if (!shows) {
            FHidden[k] = true;
            ++FHiddenCount;
        }
    }
}

bool PaintsOpaque(const TGPPen& pen)
{
    const double width = pen.GetWidth();
    const TGPBrush* brush = pen.GetBrush();
    return width > 0 && std::isfinite(width) && brush && brush->GetType() == TBrushType::SolidColor
        && (static_cast<const TGPSolidBrush*>(brush)->GetColor() >> 24) == 0xFF;
}

namespace {

// Whether each part's own stroke paints its fill over, smooth edges and all (each part is filled
// and then stroked before the next): the element then leaves only its strokes' colour.
bool FillsUnderOwnStrokes(const std::vector<std::pair<const TGPGraphicsPath*, const TGPPen*>>& parts, double flatness,
                          double pixel)
{
    for (const auto& [path, pen] : parts) {
        if (!path)
            continue;
        if (!pen)
            return false;
        // The control points of its curves hold the fill.
        double farthest = 0;
        for (const TGPPointF& p : path->Points())
            farthest = std::max(farthest, std::hypot(double(p.X), double(p.Y)));
        if (!(StrokeCover(*path, *pen, flatness) - 1.5 * pixel >= farthest + 1.5 * pixel))
            return false;
    }
    return true;
}

} // namespace

bool OneOpaqueColour(const std::vector<const TGPPen*>& pens, std::uint32_t& colour)
{
    bool any = false;
    for (const TGPPen* pen : pens) {
        if (!pen)
            continue;
        if (!PaintsOpaque(*pen))
            return false;
        const ARGB own = static_cast<const TGPSolidBrush*>(pen->GetBrush())->GetColor();
        if (any && own != colour)
            return false;
        colour = own;
        any = true;
    }
    return any;
}

double StrokeCover(const TGPGraphicsPath& path, const TGPPen& pen, double flatness)
{
    const double width = pen.GetWidth();
    if (!PaintsOpaque(pen) || pen.GetDashStyle() != TDashStyle::Solid || pen.GetAlignment() != TPenAlignment::Center
        || pen.GetCompoundArrayCount() != 0)
        return 0;
    TGPGraphicsPath flat(path);
    if (flat.Flatten(nullptr, float(flatness)) != TStatus::Ok)
        return 0;
    // Every figure closed; each corner of a bevel join covers only cos(turn / 2) of the half width
    // about its point.
    using namespace PathPointType;
    const std::vector<TGPPointF>& points = flat.Points();
    const std::vector<std::uint8_t>& types = flat.Types();
    if (points.size() < 2)
        return 0;
    double farthest = 0, join = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        farthest = std::max(farthest, std::hypot(double(points[i].X), double(points[i].Y)));
        const bool last = i + 1 == points.size() || (types[i + 1] & TypeMask) == Start;
        if (!last)
            continue;
        if (!(types[i] & CloseSubpath))
            return 0;
        if (pen.GetLineJoin() == TLineJoin::Bevel) {
            const std::size_t n = i + 1 - start;
            for (std::size_t k = 0; k < n; ++k) {
                const TGPPointF& a = points[start + (k + n - 1) % n];
                const TGPPointF& b = points[start + k];
                const TGPPointF& c = points[start + (k + 1) % n];
                const double ux = b.X - a.X, uy = b.Y - a.Y, vx = c.X - b.X, vy = c.Y - b.Y;
                const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
                if (lu > 0 && lv > 0)
                    join = std::min(join, std::sqrt(std::max(0.0, (1 + (ux * vx + uy * vy) / (lu * lv)) / 2)));
            }
        }
        start = i + 1;
    }
    return std::max(0.0, width / 2 * join - farthest - std::max(flatness, 0.0));
}

namespace {
std::atomic<bool> LeaveOutHidden{true};
}

void TPatternRepeat::SetHiddenLeftOut(bool enabled)
{
    LeaveOutHidden = enabled;
}

bool TPatternRepeat::HiddenLeftOut()
{
    return LeaveOutHidden;
}

std::unique_ptr<TGridCover> TPatternRepeat::HiddenElements(const TGPGraphics& graphics, const TGridWalk& walk,
                                                           const TGridArea& area, float reach)
{
    const TShownWorld shown(graphics);
    const QTransform w2d = graphics.WorldToDevice();
    const double scale = std::sqrt(std::abs(w2d.determinant()));
    if (!LeaveOutHidden || !shown.Known() || !(scale > 0) || !std::isfinite(scale) || area.Empty())
        return nullptr;
    const double pixel = 1 / scale;
    const double flatness = TGPGraphics::StrokeFlatnessPixels / scale;
    // The widest disc one stroke of the element paints opaque, less a pixel of smooth edge.
    std::vector<TStrokedPart> parts;
    ElementStrokes(parts);
    double cover = 0;
    for (const TStrokedPart& part : parts)
        if (part.Path && part.Pen)
            cover = std::max(cover, StrokeCover(*part.Path, *part.Pen, flatness));
    cover -= 1.5 * pixel;
    const std::int64_t count = walk.CountIn(area);
    if (count <= 0 || count > MaxCoverElements)
        return nullptr;
    // An element not made of turned copies: its own shape, which may reach far less than the
    // disc (the miters of a star's corners) and cover far more.
    TElementShape shape;
    shape.Edge = 1.5 * pixel + flatness;
    bool shaped = true;
    for (const TStrokedPart& part : parts)
        shaped = shaped && !part.Turned;
    if (shaped) {
        TGPGraphicsPath outline(TFillMode::Alternate);
        AddElementPath(TGPPointF{0, 0}, outline);
        shape.Reach.push_back(outline.ToQPainterPath());
        // The strokes as the device flattens the parts (a step more or less along a curve as the
        // rounding of an element's place may give): any of them may paint.
        for (const TStrokedPart& part : parts) {
            if (!part.Path || !part.Pen)
                continue;
            for (const int shift : {-1, 0, 1}) {
                TGPGraphicsPath stroke = DeviceFlattening(*part.Path, flatness, shift);
                if (stroke.Widen(part.Pen, nullptr, float(flatness)) != TStatus::Ok) {
                    shaped = false;
                    break;
                }
                QPainterPath strokeArea = stroke.ToQPainterPath();
                strokeArea.setFillRule(Qt::WindingFill);
                shape.Reach.push_back(strokeArea);
            }
        }
    }
    // Only where one element covers more than what its own cell holds can later ones hide it.
    const double step = std::max(walk.StepX(), walk.StepY());
    if (!(cover > step))
        return nullptr;
    std::vector<TGPPointF> centres;
    centres.reserve(std::size_t(count));
    walk.Walk(
        area, [](std::int64_t) {},
        [&](float x, float y) {
            centres.push_back(TGPPointF{x, y});
        });
    // Strokes of one opaque colour: the elements' other colours lie within their outlines (and
    // their smooth edges).
    std::vector<const TGPPen*> pens;
    std::vector<std::pair<const TGPGraphicsPath*, const TGPPen*>> painted;
    for (const TStrokedPart& part : parts) {
        pens.push_back(part.Pen);
        painted.emplace_back(part.Path.get(), part.Pen);
    }
    std::uint32_t colour = 0;
    const double fillReach = !OneOpaqueColour(pens, colour) ? -1
        : FillsUnderOwnStrokes(painted, flatness, pixel)    ? 0
                                                            : OutlineReach().Width / 2 + shape.Edge + pixel;
    auto hidden =
        std::make_unique<TGridCover>(centres, reach, cover, shown.Area(), pixel, shaped ? &shape : nullptr, fillReach);
    if (hidden->HiddenCount() == 0)
        return nullptr;
    return hidden;
}
