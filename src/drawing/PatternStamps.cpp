#include "drawing/PatternStamps.h"

#include "drawing/PaintValues.h"
#include "drawing/PatternColourMark.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternStampsColour.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRgba64>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

std::atomic<std::int64_t> Made{0}, Laid{0};
std::atomic<bool> StampsOn{true};

// The clip's convex outline (flattened: its curves by chords, which lie inside them) as spans
// along the row boundaries from top to bottom; false for any other outline.
bool ConvexSpans(const QPainterPath& pixels, const QRectF& rows, int& first, std::vector<double>& leftOf,
                 std::vector<double>& rightOf)
{
    const QList<QPolygonF> polygons = pixels.toFillPolygons();
    if (polygons.size() != 1)
        return false;
    std::vector<QPointF> points;
    for (const QPointF& p : polygons.front()) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        if (points.empty() || std::hypot(p.x() - points.back().x(), p.y() - points.back().y()) > 1e-9)
            points.push_back(p);
    }
    while (points.size() > 1
           && std::hypot(points.front().x() - points.back().x(), points.front().y() - points.back().y()) <= 1e-9)
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 3)
        return false;
    // Every corner turns the same way.
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        const double scale = std::hypot(b.x() - a.x(), b.y() - a.y()) * std::hypot(c.x() - b.x(), c.y() - b.y());
        if (std::abs(cross) <= 1e-9 * scale)
            continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    if (sign == 0)
        return false;
    const double top =
        std::max(rows.top(),
                 std::min_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y() < b.y(); })->y());
    const double bottom =
        std::min(rows.bottom(),
                 std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y() < b.y(); })->y());
    if (!(bottom > top) || bottom - top > 1e6)
        return false;
    first = int(std::ceil(top));
    const int last = int(std::floor(bottom));
    const std::size_t count = last >= first ? std::size_t(last - first + 1) : 0;
    leftOf.assign(count, std::numeric_limits<double>::infinity());
    rightOf.assign(count, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = points[i], b = points[(i + 1) % n];
        const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        const int k0 = std::max(first, int(std::ceil(y0))), k1 = std::min(last, int(std::floor(y1)));
        for (int k = k0; k <= k1; ++k) {
            const double x =
                y1 > y0 ? a.x() + (b.x() - a.x()) * ((k - a.y()) / (b.y() - a.y())) : std::min(a.x(), b.x());
            const double x2 = y1 > y0 ? x : std::max(a.x(), b.x());
            const std::size_t row = std::size_t(k - first);
            leftOf[row] = std::min(leftOf[row], x);
            rightOf[row] = std::max(rightOf[row], x2);
        }
    }
    return true;
}

// The bucket of the fraction of a pixel position v among phases equal ones; base gets the whole
// pixel it counts from.
int PhaseOf(double v, int phases, double& base)
{
    base = std::floor(v);
    return std::clamp(int(std::floor((v - base) * phases)), 0, phases - 1);
}

// The largest difference of a channel (in levels of 255) between two pictures of 16 bits a
// channel.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const std::uint16_t*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const std::uint16_t*>(b.constScanLine(y));
        for (int x = 0; x < 4 * a.width(); ++x)
            largest = std::max(largest, std::abs(int(ra[x]) - int(rb[x])));
    }
    return (largest * 255 + 32767) / 65535;
}

// The part of the picture of 16 bits a channel into the picture of 8 from its corner on, each
// channel rounded.
void ToDevicePrecision(const QImage& from, const QRect& part, QImage& to)
{
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgba64*>(from.constScanLine(part.top() + y)) + part.left();
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            out[x] = in[x].toArgb32();
    }
}

// The binary order of magnitude of v with its sign: values of one order round alike.
std::int32_t Magnitude(float v)
{
    if (v == 0 || !std::isfinite(v))
        return 0;
    return (std::ilogb(v) + 200) * (v < 0 ? -1 : 1);
}

} // namespace

struct TElementStamps::TRowSpans {
    int First = 0;
    std::vector<double> Left, Right;
};

std::size_t TElementStamps::TKeyHash::operator()(const std::vector<std::int32_t>& key) const
{
    std::size_t h = 1469598103934665603ull;
    for (std::int32_t v : key)
        h = (h ^ std::size_t(std::uint32_t(v))) * 1099511628211ull;
    return h;
}

TElementStamps::TElementStamps(TGPGraphics& graphics, TPatternRepeat& grid, const TGPRectF& reach,
                               const std::vector<TPatternRepeat::TColourTake>& takes)
    : FGraphics(graphics), FGrid(grid), FTakes(takes)
{
    const TSmoothingMode smoothing = graphics.GetSmoothingMode();
    if (!StampsOn || graphics.IsVectorDevice() || graphics.GetCompositingMode() != TCompositingMode::SourceOver
        || (smoothing != TSmoothingMode::AntiAlias && smoothing != TSmoothingMode::HighQuality)
        || !grid.MovesUnchanged())
        return;
    double states = 1;
    for (const TPatternRepeat::TColourTake& take : takes) {
        if (take.Shows)
            states *= take.Fill->WalkStates(take.Count);
        FRandom = FRandom || (take.Fill->RandomOrder && take.Fill->ColorCount() > 0);
    }
    if (!(states <= MaxColourStates))
        return;
    FColourStates = states;
    FWorldToDevice = graphics.WorldToDevice();
    FWorldToPixels = graphics.WorldToPixels();
    bool invertible = false;
    const QTransform back = FWorldToDevice.inverted(&invertible);
    if (!invertible || FWorldToPixels.type() == QTransform::TxProject)
        return;
    // The device's coordinates to its pixels: each stamp is drawn in the very device coordinates
    // the element has on the device, onto pixels moved by whole pixels.
    FDeviceToPixels = back * FWorldToPixels;
    FDevicePixels = FDeviceToPixels.mapRect(graphics.DeviceBounds());
    // A gradient over less than a pixel follows each element's own rounding: stamped only where
    // the buckets are coarse (Plan), which moves the element farther than that rounding does.
    const double perUnit = std::min(std::hypot(FWorldToPixels.m11(), FWorldToPixels.m12()),
                                    std::hypot(FWorldToPixels.m21(), FWorldToPixels.m22()));
    FFineGradient = !(double(grid.FinestGradient()) * perUnit >= MinGradientPixels);
    // A gradient repeats beyond the box it is laid over: a pixel whose centre an element's move
    // takes across that box's edge changes its colour wholly. Coarse buckets only where the
    // element has no gradient, or one box that the stamps' keys follow on a grid upright on the
    // device (turned, the gradient's own rounding moves that edge by more).
    const QTransform& m = FWorldToPixels;
    const double size = std::abs(m.m11()) + std::abs(m.m12()) + std::abs(m.m21()) + std::abs(m.m22());
    const double tiny = size * 1e-9;
    const bool upright = (std::abs(m.m12()) <= tiny && std::abs(m.m21()) <= tiny)
        || (std::abs(m.m11()) <= tiny && std::abs(m.m22()) <= tiny);
    TGPRectF box;
    FHasBox = grid.GradientBox(box);
    FCoarse = !std::isfinite(grid.FinestGradient()) || (FHasBox && upright && !FFineGradient);
    // Turned, an element of one linear gradient takes its colours by pixel: its stamps carry its
    // coverage alone, which coarse buckets move at the edges only.
    FByPixel = !FCoarse && FHasBox && !FFineGradient && ColoursByPixel(takes);
    FCoarse = FCoarse || FByPixel;
    // Half the element's extent in pixels: the reach's corners through the pixel map's turn and
    // scale.
    const QTransform linear(FWorldToPixels.m11(), FWorldToPixels.m12(), FWorldToPixels.m21(), FWorldToPixels.m22(), 0,
                            0);
    FReach = reach;
    const QRectF extent = linear.mapRect(QRectF(reach.X, reach.Y, reach.Width, reach.Height));
    const double half = std::max(
        {std::abs(extent.left()), std::abs(extent.right()), std::abs(extent.top()), std::abs(extent.bottom())});
    if (!std::isfinite(half) || 2 * half + 2 > MaxSide)
        return;
    if (FHasBox) {
        FBoxCorners[0] = linear.map(QPointF(box.X, box.Y));
        FBoxCorners[1] = linear.map(QPointF(box.X + box.Width, box.Y));
        FBoxCorners[2] = linear.map(QPointF(box.X + box.Width, box.Y + box.Height));
        FBoxCorners[3] = linear.map(QPointF(box.X, box.Y + box.Height));
    }
    FHalf = QPointF(std::max(std::abs(extent.left()), std::abs(extent.right())),
                    std::max(std::abs(extent.top()), std::abs(extent.bottom())));
    // Two pixels round the reach: smooth edges, and the phase that moves the centre.
    FAnchor = int(std::ceil(half)) + 2;
    FSide = 2 * FAnchor + 2;
    TGPRegion clip;
    if (graphics.GetClip(&clip) != TStatus::Ok)
        return;
    if (!clip.Infinite()) {
        TGPRectF shown;
        if (graphics.GetVisibleClipBounds(shown) != TStatus::Ok)
            return;
        const QRectF rows = FWorldToPixels.mapRect(QRectF(shown.X, shown.Y, shown.Width, shown.Height))
                                .adjusted(-FSide, -FSide, FSide, FSide);
        FSpans = std::make_unique<TRowSpans>();
        if (!ConvexSpans(FWorldToPixels.map(clip.Path()), rows, FSpans->First, FSpans->Left, FSpans->Right))
            return;
        FClipped = true;
    }
    // Sixteen bits a channel: an element of several overlapping drawings blends on transparent
    // pixels at the precision the device's own pixels round to once.
    FScratch = QImage(FSide, FSide, QImage::Format_RGBA64_Premultiplied);
    if (FScratch.isNull())
        return;
    FScratch.setDotsPerMeterX(int(std::lround(graphics.GetDpiX() / 0.0254)));
    FScratch.setDotsPerMeterY(int(std::lround(graphics.GetDpiY() / 0.0254)));
    FScratch.fill(0);
    // Laid at the device's eight bits a channel, rounded once.
    FLaid = QImage(FSide, FSide, QImage::Format_ARGB32_Premultiplied);
    if (FLaid.isNull())
        return;
    FLaid.setDotsPerMeterX(FScratch.dotsPerMeterX());
    FLaid.setDotsPerMeterY(FScratch.dotsPerMeterY());
    FPainter = std::make_unique<QPainter>(&FScratch);
    FSmoothing = smoothing;
    FInterpolation = graphics.GetInterpolationMode();
    FPixelOffset = graphics.GetPixelOffsetMode();
    FQuality = graphics.GetCompositingQuality();
    FPath = std::make_unique<TGPGraphicsPath>();
    FEnabled = true;
}

TElementStamps::~TElementStamps()
{
    Flush();
    if (FPainter)
        FPainter->end();
}

std::int64_t TElementStamps::StampsMade()
{
    return Made;
}

std::int64_t TElementStamps::StampsLaid()
{
    return Laid;
}

void TElementStamps::NoteLaid(std::int64_t count)
{
    Laid += count;
}

void TElementStamps::NoteMade()
{
    ++Made;
}

void TElementStamps::SetStampsEnabled(bool enabled)
{
    StampsOn = enabled;
}

bool TElementStamps::InsideClip(const QRectF& box) const
{
    if (!FClipped)
        return true;
    // The spans of a convex outline widen and narrow once from top to bottom: the box lies inside
    // when it does along the row boundaries just above and below it.
    const TRowSpans& spans = *FSpans;
    const int k0 = int(std::floor(box.top())), k1 = int(std::ceil(box.bottom()));
    for (const int k : {k0, k1}) {
        const long row = long(k) - spans.First;
        if (row < 0 || row >= long(spans.Left.size()))
            return false;
        if (!(spans.Left[std::size_t(row)] <= box.left() && box.right() <= spans.Right[std::size_t(row)]))
            return false;
    }
    return true;
}

void TElementStamps::AddBoxCentres(const QPointF& p, const QPointF& base, std::vector<std::int32_t>& key) const
{
    QPointF q[4];
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (int i = 0; i < 4; ++i) {
        q[i] = p - base + FBoxCorners[i];
        top = std::min(top, q[i].y());
        bottom = std::max(bottom, q[i].y());
    }
    const int first = int(std::ceil(top - 0.5)), last = int(std::floor(bottom - 0.5));
    key.push_back(first);
    key.push_back(last);
    for (int row = first; row <= last && row - first <= FSide; ++row) {
        const double y = row + 0.5;
        double left = std::numeric_limits<double>::infinity(), right = -left;
        for (int i = 0; i < 4; ++i) {
            const QPointF a = q[i], b = q[(i + 1) % 4];
            if (!(std::min(a.y(), b.y()) <= y && y <= std::max(a.y(), b.y())))
                continue;
            if (a.y() == b.y()) {
                left = std::min({left, a.x(), b.x()});
                right = std::max({right, a.x(), b.x()});
                continue;
            }
            const double x = a.x() + (b.x() - a.x()) * ((y - a.y()) / (b.y() - a.y()));
            left = std::min(left, x);
            right = std::max(right, x);
        }
        key.push_back(int(std::ceil(left - 0.5)));
        key.push_back(int(std::floor(right - 0.5)));
    }
}

void TElementStamps::PositionKey(const TGPPointF& centre, QPointF& p, std::int64_t& across, std::int64_t& down) const
{
    p = FWorldToPixels.map(QPointF(centre.X, centre.Y));
    double base = 0;
    const std::int64_t ix = PhaseOf(p.x(), FPhases, base), iy = PhaseOf(p.y(), FPhases, base);
    const auto orders = [&](float from, float to) {
        if (FPhases < Phases)
            return std::int64_t(0);
        return (std::int64_t(Magnitude(from)) + 1024) << 16 | (std::int64_t(Magnitude(to)) + 1024);
    };
    across = ix << 32 | orders(centre.X + FReach.X, centre.X + FReach.X + FReach.Width);
    down = iy << 32 | orders(centre.Y + FReach.Y, centre.Y + FReach.Y + FReach.Height);
}

void TElementStamps::Plan(const TGridWalk& walk, const TGridArea& area,
                          const std::function<bool(const TGPPointF&)>& shows)
{
    if (!FEnabled)
        return;
    std::unordered_set<std::int64_t> across, down;
    double laid = 0;
    bool chosen = false;
    // With coarse buckets there are at most so many keys each way: enough elements to share them
    // settle it.
    double enough = std::numeric_limits<double>::infinity();
    walk.Walk(
        area, [](std::int64_t) {},
        [&](float x, float y) {
            if (laid >= enough)
                return;
            const TGPPointF c{x, y};
            if (!shows(c))
                return;
            if (!chosen) {
                FPhases = FCoarse ? ChoosePhases(c) : Phases;
                chosen = true;
                if (FPhases < Phases)
                    enough = double(FPhases) * FPhases * FColourStates * MinShare;
                else if (FFineGradient)
                    enough = -1;
            }
            QPointF p;
            std::int64_t a = 0, d = 0;
            PositionKey(c, p, a, d);
            across.insert(a);
            down.insert(d);
            ++laid;
        });
    if (((FFineGradient || FByPixel) && FPhases == Phases)
        || double(across.size()) * double(down.size()) * FColourStates * MinShare > laid)
        FEnabled = false;
}

bool TElementStamps::Lay(const TGPPointF& centre)
{
    if (!FEnabled)
        return false;
    const QPointF p = FWorldToPixels.map(QPointF(centre.X, centre.Y));
    if (!(std::abs(p.x()) < 1e8) || !(std::abs(p.y()) < 1e8))
        return false;
    // The element's pixels with the smooth edges of the clip beside them, on the device: an
    // element across the device's edge or the clip's is drawn.
    const QPointF margin = FHalf + QPointF(2, 2);
    const QRectF box(p - margin, p + margin);
    if (!FDevicePixels.contains(box) || !InsideClip(box))
        return false;
    // The phase of the element's position: those of one bucket share a stamp, drawn with the
    // element moved to the bucket's middle.
    double bx = 0, by = 0;
    const int ix = PhaseOf(p.x(), FPhases, bx), iy = PhaseOf(p.y(), FPhases, by);
    FKey.clear();
    FKey.push_back(ix);
    FKey.push_back(iy);
    // The element's points are worked out in floats from its centre: they round alike for
    // elements whose extent lies in the same binary orders of magnitude, and differently
    // elsewhere (by as much as a gradient over a pixel or its repetition turns on). Coarse
    // buckets move an element farther than that rounding does.
    if (FPhases == Phases)
        for (const float v : {centre.X + FReach.X, centre.X + FReach.X + FReach.Width, centre.Y + FReach.Y,
                              centre.Y + FReach.Y + FReach.Height})
            FKey.push_back(Magnitude(v));
    // Elements of one bucket whose gradient boxes hold other pixel centres show other colours
    // there (the gradient's repetition): they share no stamp.
    const std::size_t boxAt = FKey.size();
    const bool boxed = FHasBox && !FByPixel && FPhases < Phases;
    if (boxed)
        AddBoxCentres(p, QPointF(bx, by), FKey);
    if (FRandom) {
        QRandomGenerator random = SharedRandom();
        for (const TPatternRepeat::TColourTake& take : FTakes)
            take.Fill->PeekIndices(take.Count, random, take.Shows, FKey);
    } else {
        for (const TPatternRepeat::TColourTake& take : FTakes)
            if (take.Shows)
                take.Fill->PeekIndices(take.Count, SharedRandom(), true, FKey);
    }
    const auto found = FCache.find(FKey);
    const TStamp* stamp;
    if (found != FCache.end()) {
        stamp = &found->second;
        TakeColours();
    } else {
        // Drawn at the bucket's middle, or where that holds other pixel centres in the gradient's
        // box, at the element's own place.
        const QPointF middle(bx + (ix + 0.5) / FPhases, by + (iy + 0.5) / FPhases);
        QPointF shift = middle - p;
        if (boxed) {
            std::vector<std::int32_t> there;
            AddBoxCentres(middle, QPointF(bx, by), there);
            if (boxAt + there.size() > FKey.size()
                || !std::equal(there.begin(), there.end(), FKey.begin() + std::ptrdiff_t(boxAt)))
                shift = QPointF(0, 0);
        }
        const QPoint corner(int(bx) - FAnchor, int(by) - FAnchor);
        stamp =
            FByPixel ? MakeCover(centre, corner, std::move(FKey), shift) : Make(centre, corner, std::move(FKey), shift);
        FKey = std::vector<std::int32_t>();
        ++FMadeHere;
    }
    if (FByPixel && (!stamp || !LayByPixel(centre, *stamp, QPoint(int(bx) - FAnchor, int(by) - FAnchor))))
        return false;
    ++Laid;
    // Positions that do not repeat (a grid turned on the device, a scale of no simple ratio) give
    // each element a phase of its own: stamps then cost more than they save.
    if (++FLaidHere >= MinLaidToJudge && FMadeHere * 2 > FLaidHere)
        FEnabled = false;
    if (stamp && !FByPixel && !stamp->Picture.isNull()) {
        FWaiting.push_back(stamp->Picture);
        FWaitingAt.push_back(QPoint(int(bx) - FAnchor, int(by) - FAnchor) + stamp->Offset);
        if (FWaiting.size() >= 4096)
            Flush();
    }
    return true;
}

void TElementStamps::TakeColours()
{
    for (const TPatternRepeat::TColourTake& take : FTakes)
        take.Fill->SkipIndices(take.Count);
}

void TElementStamps::DrawOnScratch(const TGPPointF& centre, const QPoint& corner, const QPointF& shift, TScratch what)
{
    // The element drawn by its own drawing in the device's coordinates, onto the scratch picture
    // as the device's pixels from corner on: the same pixels, moved by whole pixels and shift.
    FPainter->save();
    FPainter->resetTransform();
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->fillRect(FScratch.rect(), Qt::transparent);
    FPainter->restore();
    TGPGraphics stamp(FPainter.get(),
                      FDeviceToPixels * QTransform::fromTranslate(shift.x() - corner.x(), shift.y() - corner.y()));
    stamp.SetPageUnit(TUnit::Pixel);
    stamp.SetPageScale(1);
    const TGPMatrix world(FWorldToDevice);
    stamp.SetTransform(&world);
    stamp.SetSmoothingMode(FSmoothing);
    stamp.SetInterpolationMode(FInterpolation);
    stamp.SetPixelOffsetMode(FPixelOffset);
    stamp.SetCompositingQuality(FQuality);
    switch (what) {
    case TScratch::Whole: FGrid.DrawElement(stamp, *FPath, centre); break;
    case TScratch::Area:
    case TScratch::Cover: {
        FPath->Reset();
        FGrid.AddElementPath(centre, *FPath);
        const TGPSolidBrush white(0xFFFFFFFF);
        stamp.FillPath(&white, FPath.get());
        if (what == TScratch::Cover)
            FGrid.DrawElementStrokes(stamp, *FPath, centre);
        break;
    }
    case TScratch::Strokes: FGrid.DrawElementStrokes(stamp, *FPath, centre); break;
    }
}

int TElementStamps::ChoosePhases(const TGPPointF& centre)
{
    // The element drawn at a few phases on the pixel, and moved by half a bucket from each; the
    // colours the drawings take are given back.
    const TColourMark mark(FGrid);
    const QPointF at = FWorldToPixels.map(QPointF(centre.X, centre.Y));
    const auto drawn = [&](const QPointF& phase) {
        DrawOnScratch(centre, QPoint(0, 0), phase + QPointF(FAnchor, FAnchor) - at,
                      FByPixel ? TScratch::Cover : TScratch::Whole);
        mark.Restore();
        return FScratch.copy();
    };
    static constexpr double Bases[][2] = {{0.5, 0.5}, {0.13, 0.71}, {0.77, 0.29}};
    const auto within = [&](const QPointF& phase, double half) {
        const QImage middle = drawn(phase);
        for (const QPointF move :
             {QPointF(half, half), QPointF(half, -half), QPointF(-half, half), QPointF(-half, -half)}) {
            // Places whose gradient boxes hold other pixel centres share no stamp.
            if (FHasBox && !FByPixel) {
                std::vector<std::int32_t> here, there;
                AddBoxCentres(phase, QPointF(0, 0), here);
                AddBoxCentres(phase + move, QPointF(0, 0), there);
                if (here != there)
                    continue;
            }
            if (LargestDifference(middle, drawn(phase + move)) > MaxLevels)
                return false;
        }
        return true;
    };
    for (const int phases : CoarsePhases) {
        const double half = 0.5 / phases;
        bool all = true;
        for (const auto& base : Bases)
            if (!(all = within(QPointF(base[0], base[1]), half)))
                break;
        if (all)
            return phases;
    }
    return Phases;
}


const TElementStamps::TStamp* TElementStamps::Make(const TGPPointF& centre, const QPoint& corner,
                                                   std::vector<std::int32_t>&& key, const QPointF& shift)
{
    DrawOnScratch(centre, corner, shift);
    ++Made;
    // Kept as the pixels it touched.
    int left = FSide, right = -1, top = FSide, bottom = -1;
    for (int y = 0; y < FSide; ++y) {
        const auto* row = reinterpret_cast<const std::uint64_t*>(FScratch.constScanLine(y));
        for (int x = 0; x < FSide; ++x)
            if (row[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
    }
    TStamp stamp;
    if (right >= left) {
        stamp.Picture = GpPictureMemory::NewPicture(right - left + 1, bottom - top + 1, FLaid.format());
        if (stamp.Picture.isNull()) {
            // No memory for the stamp: the element goes on the device from the scratch picture
            // (after the stamps that wait), and the next one of its phase is stamped anew.
            Flush();
            ToDevicePrecision(FScratch, FScratch.rect(), FLaid);
            const QImage* scratch = &FLaid;
            Put(&scratch, &corner, 1);
            return nullptr;
        }
        stamp.Picture.setDotsPerMeterX(FScratch.dotsPerMeterX());
        stamp.Picture.setDotsPerMeterY(FScratch.dotsPerMeterY());
        ToDevicePrecision(FScratch, QRect(left, top, right - left + 1, bottom - top + 1), stamp.Picture);
        stamp.Offset = QPoint(left, top);
    }
    return Keep(std::move(key), std::move(stamp));
}

const TElementStamps::TStamp* TElementStamps::Keep(std::vector<std::int32_t>&& key, TStamp&& stamp)
{
    const std::size_t bytes =
        std::size_t(stamp.Picture.sizeInBytes()) + std::size_t(stamp.Coverage.sizeInBytes()) + key.size() * 4 + 64;
    if (FBytes + bytes > CacheBytes) {
        // The stamps waiting are laid before those they point to are dropped.
        Flush();
        FCache.clear();
        FBytes = 0;
    }
    FBytes += bytes;
    return &FCache.emplace(std::move(key), std::move(stamp)).first->second;
}

void TElementStamps::Flush()
{
    if (FWaiting.empty())
        return;
    std::vector<const QImage*> pictures;
    pictures.reserve(FWaiting.size());
    for (const QImage& picture : FWaiting)
        pictures.push_back(&picture);
    Put(pictures.data(), FWaitingAt.data(), pictures.size());
    FWaiting.clear();
    FWaitingAt.clear();
}

void TElementStamps::SetTarget(QImage* picture, const QPoint& origin)
{
    Flush();
    FTarget = picture;
    FTargetOrigin = origin;
}

void TElementStamps::Put(const QImage* const* pictures, const QPoint* at, std::size_t count)
{
    if (!FTarget) {
        FGraphics.DrawPixelImages(pictures, at, count);
        return;
    }
    QPainter painter(FTarget);
    for (std::size_t i = 0; i < count; ++i)
        painter.drawImage(at[i] - FTargetOrigin, *pictures[i]);
}
