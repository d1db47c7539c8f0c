// The recorder of a paint: a paint engine that keeps each drawing and each change of the
// painter's state as a step to be played onto another painter.
#include "platform/gdiplus/GpPaintRecorder.h"

#include "platform/gdiplus/GpPictureMemory.h"

#include <QPaintEngine>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <new>

namespace GpInternal {

namespace {

// Lies in the range Qt leaves to custom engines; PaintsPixels recognises a recorder by it.
constexpr QPaintEngine::Type RecorderType = QPaintEngine::Type(QPaintEngine::User + 7);

// The painter a recording plays onto, with what the steps need to know of the play.
struct TPlay {
    QPainter& Painter;
    // Applied after each recorded transform, taking the recording's coordinates to the target's.
    QTransform Shift;
    // Clips the recording may never escape, each path with the transform it is set under. Held by
    // reference, so the list must outlive the play.
    const std::vector<std::pair<QPainterPath, QTransform>>& Outer;
    // The latest recorded transform without Shift, kept so that OuterClip can put it back.
    QTransform Recorded;

    // Every recorded transform must come through here, or Shift is lost. With a recorded scale of
    // 2 and a Shift of 100 to the right, (5,0) goes to (10,0) and then (110,0).
    void SetTransform(const QTransform& t)
    {
        Recorded = t;
        Painter.setTransform(t * Shift);
    }

    // The outer clips alone, the recorded transform put back after.
    void OuterClip()
    {
        if (Outer.empty()) {
            Painter.setClipping(false);
            return;
        }
        bool first = true;
        for (const auto& [path, transform] : Outer) {
            // The outer transforms already lead to the target, so Shift is not applied to them.
            Painter.setTransform(transform);
            // The first path replaces whatever clip the recording had set; the rest narrow it.
            Painter.setClipPath(path, first ? Qt::ReplaceClip : Qt::IntersectClip);
            first = false;
        }
        // Without this, the following clips and drawings would run under the last outer transform.
        Painter.setTransform(Recorded * Shift);
    }

    // Plays a recorded clip, path or region, through the matching QPainter setter. When there are
    // outer clips, the operation is rewritten so that the recorded clip can only narrow them.
    template <class Clip>
    void SetClip(const Clip& clip, Qt::ClipOperation op, void (QPainter::*set)(const Clip&, Qt::ClipOperation))
    {
        if (Outer.empty()) {
            (Painter.*set)(clip, op);
            return;
        }
        // A replacing clip would throw the outer ones away, so they are set afresh and then
        // intersected. This comes first because OuterClip also restores the transform the new clip
        // is measured in.
        if (op == Qt::NoClip || op == Qt::ReplaceClip)
            OuterClip();
        if (op != Qt::NoClip)
            (Painter.*set)(clip, Qt::IntersectClip);
    }
};

using TStep = std::function<void(TPlay&)>;

} // namespace

// Stores each call from QPainter as a closure in one list, state changes and drawings together,
// since a state holds for the drawings after it. Closures capture by value: the state object and
// the arrays passed in belong to the caller and need not last beyond the call.
class TRecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any itself, so calls arrive as they were
    // made.
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Steps are not cleared here, so a second painter on the same recorder adds to the recording.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return RecorderType; }

    void updateState(const QPaintEngineState& s) override
    {
        Guarded([&] {
            // Only what changed becomes a step. The transform goes first, since a clip in the same
            // update is set under it when played.
            const DirtyFlags dirty = s.state();
            if (dirty & DirtyTransform)
                Add([t = s.transform()](TPlay& play) { play.SetTransform(t); });
            if (dirty & DirtyPen)
                Add([pen = s.pen()](TPlay& play) { play.Painter.setPen(pen); });
            if (dirty & DirtyBrush)
                Add([brush = s.brush()](TPlay& play) { play.Painter.setBrush(brush); });
            if (dirty & DirtyBrushOrigin)
                Add([origin = s.brushOrigin()](TPlay& play) { play.Painter.setBrushOrigin(origin); });
            if (dirty & DirtyBackground)
                Add([brush = s.backgroundBrush()](TPlay& play) { play.Painter.setBackground(brush); });
            if (dirty & DirtyBackgroundMode)
                Add([mode = s.backgroundMode()](TPlay& play) { play.Painter.setBackgroundMode(mode); });
            if (dirty & DirtyHints)
                Add([hints = s.renderHints()](TPlay& play) {
                    // Setting hints only adds to those already on; without clearing first, a hint
                    // the recording had turned off would stay on.
                    play.Painter.setRenderHints(~QPainter::RenderHints(), false);
                    play.Painter.setRenderHints(hints, true);
                });
            if (dirty & DirtyCompositionMode)
                Add([mode = s.compositionMode()](TPlay& play) { play.Painter.setCompositionMode(mode); });
            if (dirty & DirtyOpacity)
                Add([opacity = s.opacity()](TPlay& play) { play.Painter.setOpacity(opacity); });
            if (dirty & DirtyClipPath)
                Add([path = s.clipPath(), op = s.clipOperation()](TPlay& play) {
                    play.SetClip<QPainterPath>(path, op, &QPainter::setClipPath);
                });
            if (dirty & DirtyClipRegion)
                Add([region = s.clipRegion(), op = s.clipOperation()](TPlay& play) {
                    play.SetClip<QRegion>(region, op, &QPainter::setClipRegion);
                });
            // A new path or region already settles whether clipping is on, so the flag needs a
            // step only when it changes alone.
            if ((dirty & DirtyClipEnabled) && !(dirty & (DirtyClipPath | DirtyClipRegion)))
                Add([enabled = s.isClipEnabled()](TPlay& play) {
                    // Turning clipping off inside outer clips falls back to those clips instead of
                    // removing every limit.
                    if (enabled || play.Outer.empty())
                        play.Painter.setClipping(enabled);
                    else
                        play.OuterClip();
                });
        });
    }

    void drawPath(const QPainterPath& path) override
    {
        Guarded([&] { Draw([path](QPainter& p) { p.drawPath(path); }); });
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // The integer and floating-point overloads stay apart so that the play calls the overload
        // of the same kind.
        RecordPolygon<QPolygonF>(points, count, mode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        RecordPolygon<QPolygon>(points, count, mode);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        Guarded([&] {
            // The list takes a copy of the array, which the caller may reuse as soon as this
            // returns.
            Draw([r = QList<QRectF>(rects, rects + count)](QPainter& p) { p.drawRects(r.data(), int(r.size())); });
        });
    }
    void drawRects(const QRect* rects, int count) override
    {
        Guarded([&] {
            Draw([r = QList<QRect>(rects, rects + count)](QPainter& p) { p.drawRects(r.data(), int(r.size())); });
        });
    }
    void drawLines(const QLineF* lines, int count) override
    {
        Guarded([&] {
            Draw([l = QList<QLineF>(lines, lines + count)](QPainter& p) { p.drawLines(l.data(), int(l.size())); });
        });
    }
    void drawLines(const QLine* lines, int count) override
    {
        Guarded([&] {
            Draw([l = QList<QLine>(lines, lines + count)](QPainter& p) { p.drawLines(l.data(), int(l.size())); });
        });
    }
    void drawPoints(const QPointF* points, int count) override
    {
        Guarded([&] {
            Draw([v = QList<QPointF>(points, points + count)](QPainter& p) { p.drawPoints(v.data(), int(v.size())); });
        });
    }
    void drawPoints(const QPoint* points, int count) override
    {
        Guarded([&] {
            Draw([v = QList<QPoint>(points, points + count)](QPainter& p) { p.drawPoints(v.data(), int(v.size())); });
        });
    }
    void drawEllipse(const QRectF& r) override
    {
        Guarded([&] { Draw([r](QPainter& p) { p.drawEllipse(r); }); });
    }
    void drawEllipse(const QRect& r) override
    {
        Guarded([&] { Draw([r](QPainter& p) { p.drawEllipse(r); }); });
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        // QPixmap is implicitly shared: the capture takes no copy of the pixels, and later
        // painting on the original detaches it.
        Guarded([&] { Draw([r, pm, sr](QPainter& p) { p.drawPixmap(r, pm, sr); }); });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override
    {
        Guarded([&] { Draw([r, pm, s](QPainter& p) { p.drawTiledPixmap(r, pm, s); }); });
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override
    {
        Guarded([&] { Draw([r, image, sr, flags](QPainter& p) { p.drawImage(r, image, sr, flags); }); });
    }

    // Set by drawings only, so a recording of mere state changes still counts as empty.
    bool Drawn = false;
    // A drawing or a change of state could not be kept for want of memory.
    bool Lost = false;
    std::vector<TStep> Steps;

private:
    // The painter calling the engine takes no exception: a step that cannot be kept is lost, and
    // the recording says so. It keeps nothing after it (a drawing after a lost change of the
    // painter's state would not be the one drawn): what it holds is the drawing up to there.
    template <class F>
    void Guarded(F keep) noexcept
    {
        if (Lost)
            return;
        // Only bad_alloc becomes Lost; the function is noexcept, so any other exception from keep
        // would end the program.
        try {
            keep();
        } catch (const std::bad_alloc&) {
            Lost = true;
        }
    }
    // Each step kept is working memory of the paint.
    void Add(TStep step)
    {
        GpPictureMemory::Claim(std::int64_t(sizeof(TStep)), false);
        // If the vector cannot grow, it stays as it was, so the earlier steps remain playable.
        Steps.push_back(std::move(step));
    }
    template <class F>
    void Draw(F draw)
    {
        // Set before the step is stored: a drawing that fails from here on leaves the recording
        // not empty, but not whole either.
        Drawn = true;
        GpPictureMemory::Claim(std::int64_t(sizeof(TStep)), false);
        // A drawing gets just the painter, because shift and clips have been dealt with by the
        // state steps before it.
        Steps.push_back([draw = std::move(draw)](TPlay& play) { draw(play.Painter); });
    }
    template <class TPolygon, class TPoint>
    void RecordPolygon(const TPoint* points, int count, PolygonDrawMode mode)
    {
        Guarded([&] {
            Draw([polygon = TPolygon(QList<TPoint>(points, points + count)), mode](QPainter& p) {
                // A polyline is open and has no fill, so it cannot go through drawPolygon. Of the
                // closed modes, only the winding one asks for WindingFill; what remains is filled
                // odd-even.
                if (mode == PolylineMode)
                    p.drawPolyline(polygon);
                else if (mode == ConvexMode)
                    p.drawConvexPolygon(polygon);
                else
                    p.drawPolygon(polygon, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            });
        });
    }
};

// A resolution that is zero, negative or NaN becomes 96, which keeps the divisions in metric
// valid.
TPaintRecorder::TPaintRecorder(QSize size, double dpiX, double dpiY)
    : FSize(size), FDpiX(dpiX > 0 ? dpiX : 96), FDpiY(dpiY > 0 ? dpiY : 96),
      FEngine(std::make_unique<TRecordingEngine>())
{
}

// Defined here because the engine's class is complete only in this source, and deleting it needs
// the full type.
TPaintRecorder::~TPaintRecorder() = default;

QPaintEngine* TPaintRecorder::paintEngine() const
{
    // The same engine is given each time, so whatever is painted on this device ends up in one
    // list.
    return FEngine.get();
}

bool TPaintRecorder::IsEmpty() const
{
    return !FEngine->Drawn;
}

bool TPaintRecorder::Whole() const
{
    return !FEngine->Lost;
}

// Replays the steps in order between save and restore, so the target gets its own state back. The
// recording is not altered and can be played repeatedly. Pen, brush and the like are not reset
// beforehand: they stay the target's until a step sets them.
void TPaintRecorder::Play(QPainter& painter, const QTransform& shift,
                          const std::vector<std::pair<QPainterPath, QTransform>>& outer) const
{
    painter.save();
    TPlay play{painter, shift, outer, QTransform()};
    // Starts from the identity, so drawings made before any recorded transform still receive
    // Shift.
    play.SetTransform(QTransform());
    play.OuterClip();
    for (const TStep& step : FEngine->Steps)
        step(play);
    painter.restore();
}

int TPaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return FSize.width();
    case PdmHeight: return FSize.height();
    // Pixels over dots per inch times 25.4: 960 pixels at 96 are 254 mm.
    case PdmWidthMM: return int(std::lround(FSize.width() * 25.4 / FDpiX));
    case PdmHeightMM: return int(std::lround(FSize.height() * 25.4 / FDpiY));
    case PdmNumColors: return 0;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX: return int(std::lround(FDpiX));
    case PdmDpiY:
    case PdmPhysicalDpiY: return int(std::lround(FDpiY));
    case PdmDevicePixelRatio: return 1;
    // The ratio of 1 again, in the fixed-point form in which Qt asks for fractional ratios.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

// Counts a recorder as a pixel target along with Qt's raster engine. A painter that is not active
// has no engine and gives false.
bool PaintsPixels(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && (engine->type() == QPaintEngine::Raster || engine->type() == RecorderType);
}

} // namespace GpInternal
