#include "fields/frame/FramePatterns.h"

#include "drawing/BitmapEffects.h"
#include "drawing/BlendInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/frame/FrameElements.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Rows turn back on themselves (where a side's lead is shorter than the thickness, and at
// transitions of no length): sharp corners keep their points, but a turn that would need a
// miter longer than the limit is bevelled instead of sending a spike across the frame.
constexpr TLineJoin RowJoin = TLineJoin::MiterClipped;

// The sink of edge patterns on a canvas, from its pen position.
struct TCanvasSink {
    TGdiCanvas& Canvas;
    void Lines(const int* xs, const int* ys, int count)
    {
        TPoint points[4];
        for (int i = 0; i < count && i < 4; ++i)
            points[i] = TPoint{xs[i], ys[i]};
        Canvas.PolylineTo(points, std::min(count, 4));
    }
    void Bezier(const int* xs, const int* ys)
    {
        const TPoint points[3] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}};
        Canvas.PolyBezierTo(points, 3);
    }
};

// The length of a piece of a repeat: part x length in whole numbers, divided by 100 in floating
// point on paths and in whole numbers on the canvas.
float PieceLength(std::int32_t part, int length, float)
{
    return float(qint64(part) * length) / 100.0f;
}

int PieceLength(std::int32_t part, int length, int)
{
    return int(qint64(part) * length / 100);
}

// One side of the row's pattern in the rectangle (X, Y, W, H), starting at the sink's last
// point whose cross level is `level`.
template <class T, class TSink>
bool BuildEdge(TSink& sink, T level, T X, T Y, T W, T H, TFrameSide side, const TRMusterInfo& row, T O, T I, int L, T t)
{
    const bool vertical = side == fsRight || side == fsLeft;
    const bool backwards = side == fsBottom || side == fsLeft;
    if (vertical) {
        X += t;
        W -= 2 * t;
    } else {
        Y += t;
        H -= 2 * t;
    }
    T bandStart, bandLength, outer, base, inner;
    if (!vertical) {
        bandStart = X + O;
        bandLength = W - 2 * O;
        const T bandY = side == fsTop ? Y : Y + H - O - I;
        outer = side == fsTop ? bandY : bandY + O + I;
        base = side == fsTop ? outer + O : outer - O;
        inner = side == fsTop ? bandY + O + I : bandY;
    } else {
        bandStart = Y + O;
        bandLength = H - 2 * O;
        const T bandX = side == fsLeft ? X : X + W - O - I;
        outer = side == fsLeft ? bandX : bandX + O + I;
        base = side == fsLeft ? outer + O : outer - O;
        inner = side == fsLeft ? bandX + O + I : bandX;
    }
    const TEdgeRepeats repeats = EdgeRepeats(double(bandLength), L, row.Dynamic);
    if (repeats.Overflow)
        return false;
    TEdgePatternBuilder<T, TSink> b{
        sink, vertical, base, backwards ? -1 : 1, backwards ? bandStart + bandLength : bandStart, level};
    if (repeats.Count > 0) {
        T level1 = base, level2 = base;
        switch (row.PatternType) {
        case 0: level1 = outer, level2 = inner; break;
        case 1: level1 = inner, level2 = outer; break;
        case 2: level1 = level2 = outer; break;
        case 3: level1 = level2 = inner; break;
        default: break;
        }
        T piece[8];
        T sum = 0;
        for (int i = 0; i < 8; ++i)
            sum += piece[i] = PieceLength(row.PartPercent[size_t(i)], repeats.Length, T());
        const T rest = T(repeats.Length) - sum;
        const auto& s = row.Slopes;
        b.PatternStraight(T(repeats.Lead), base);
        for (int n = 0; n < repeats.Count; ++n) {
            b.PatternStraight(piece[0], base);
            b.PatternSlope(s[0], piece[1], level1);
            b.PatternStraight(piece[2], level1);
            b.PatternSlope(s[1], piece[3], base);
            b.PatternStraight(piece[4], base);
            b.PatternSlope(s[2], piece[5], level2);
            b.PatternStraight(piece[6], level2);
            b.PatternSlope(s[3], piece[7], base);
            b.PatternStraight(rest, base);
        }
    }
    const T end = backwards ? bandStart + t : bandStart + bandLength - t;
    const T xs[1] = {vertical ? base : end}, ys[1] = {vertical ? end : base};
    sink.Lines(xs, ys, 1);
    return true;
}

// Whether every side of a row in the rectangle (and in its strips) can be drawn.
bool PatternFits(const TRMusterInfo& row, const TGPRectF& r)
{
    const double o2 = 2.0 * row.OuterHeight;
    for (double side : {double(r.Width), double(r.Height), double(GpRound(r.Width)), double(GpRound(r.Height))})
        if (EdgeRepeats(side - o2, row.PatternLength, row.Dynamic).Overflow)
            return false;
    return true;
}

// Where a side's pattern starts in its strip of w x h.
TGPPointF StripStart(TFrameSide side, float w, float h, float O, float t)
{
    switch (side) {
    case fsTop: return {O + t, O + t};
    case fsRight: return {w - O - t, O + t};
    case fsBottom: return {w - O - t, h - O - t};
    default: return {O + t, h - O - t};
    }
}

} // namespace

TEdgeRepeats EdgeRepeats(double bandLength, int length, bool dynamic)
{
    TEdgeRepeats e;
    e.Length = length;
    const qint64 band = GpRound(bandLength);
    if (length <= 0 || band < length)
        return e;
    const qint64 n = band / length;
    qint64 r = band % length;
    if (n > MaxPatternRepeats) {
        e.Overflow = true;
        return e;
    }
    if (dynamic && r > 2) {
        e.Length = int(length + r / n);
        r = GpRound(bandLength - double(e.Length) * double(n));
    }
    e.Count = int(n);
    e.Lead = int(r / 2);
    return e;
}

bool PatternRowDrawable(const TRMusterInfo& row)
{
    if (row.PatternLength <= 0)
        return false;
    return !row.Gradient || (row.ColourDistance > 0 && !row.Colours.empty());
}

bool AddEdgePattern(TGPGraphicsPath& path, const TGPRectF& rect, TFrameSide side, const TRMusterInfo& row, float O,
                    float I, int L, float t)
{
    TGPPointF last;
    if (path.GetLastPoint(last) != TStatus::Ok)
        return false;
    const bool vertical = side == fsRight || side == fsLeft;
    TPathSink sink{path};
    return BuildEdge<float>(sink, vertical ? last.X : last.Y, rect.X, rect.Y, rect.Width, rect.Height, side, row, O, I,
                            L, t);
}

void DrawEdgePatternCanvas(TGdiCanvas& canvas, const TRect& rect, bool backwards, const TRMusterInfo& row, int O, int I,
                           int L, int t)
{
    TCanvasSink sink{canvas};
    BuildEdge<int>(sink, canvas.PenPos().Y, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                   backwards ? fsBottom : fsTop, row, O, I, L, t);
}

TColors ColourSequence(const TRMusterInfo& row)
{
    TColors sequence = row.Colours;
    const size_t k = row.Colours.size();
    if (row.Oscillating && k > 2)
        for (size_t i = k - 2; i >= 1; --i)
            sequence.push_back(row.Colours[i]);
    return sequence;
}

bool ColourStepsOf(const TRMusterInfo& row, float width, float height, TColourSteps& steps)
{
    steps = TColourSteps();
    const qint64 entries = qint64(ColourSequence(row).size());
    const qint64 A = row.ColourDistance;
    if (entries == 0 || A <= 0)
        return false;
    const qint64 B = GpRound(2.0 * (double(width) + double(height)) - double(A));
    const qint64 cycles = B / (entries * A);
    if (cycles <= 0 || cycles * entries > MaxColourSteps)
        return false;
    steps.Entries = int(entries);
    steps.Cycles = int(cycles);
    steps.Count = int(cycles * entries);
    steps.Step = float(double(B) / double(steps.Count));
    int top = GpRound(width / steps.Step);
    int right = int(std::trunc(height / steps.Step));
    int bottom = top, left = right;
    switch (steps.Count - 2 * top - 2 * right) {
    case -2: --top, --bottom; break;
    case -1: --bottom; break;
    case 1: ++right; break;
    case 2: ++right, ++left; break;
    default: break;
    }
    steps.Sides = {top, right, bottom, left};
    return true;
}

// --- the row painter ------------------------------------------------------------------------------------------

void TFeldRahmen::PaintPatterns(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (PatternRows.empty()) {
        // A stored frame without rows: no frame, the fill and picture cover the rectangle.
        FInnerRect = rect;
        PaintInner(graphics, rect);
        return;
    }
    if (!FillInner)
        PaintInner(graphics, rect);
    TGPRectF r = DeflatedRectFInt(rect, BoundedPatternRow(PatternRows.front()).Thickness,
                                  BoundedPatternRow(PatternRows.front()).Thickness);
    // Rows in a frame already shrunk to nothing and rows the graphics cannot show are passed
    // over; the rectangle moves on as if they had been drawn.
    const TFrameView view(graphics);
    FPaintedRows = 0;
    TGPGraphicsPath path;
    for (const TRMusterInfo& stored : PatternRows) {
        if (!PatternRowDrawable(stored))
            continue;
        const TRMusterInfo row = BoundedPatternRow(stored);
        if (!PatternFits(row, r))
            continue;
        const float O = float(row.OuterHeight), I = float(row.InnerHeight), t = float(row.Thickness);
        const int L = row.PatternLength;
        const float across = O + I + 2 * t;
        const bool shows = r.Width > 0 && r.Height > 0 && view.BandVisible(r, t, across + t);
        if (row.Gradient) {
            TColourSteps steps;
            if (!ColourStepsOf(row, r.Width, r.Height, steps))
                continue; // no whole cycle: the next row takes its place
            if (shows) {
                PaintPatternRowColours(graphics, row, r, view);
                ++FPaintedRows;
            }
        } else if (shows) {
            path.Reset();
            const TGPPointF start{r.X + O + t, r.Y + O + t};
            path.AddLines(&start, 1);
            AddEdgePatternH(path, r, false, row, O, I, L, t);
            AddEdgePatternV(path, r, false, row, O, I, L, t);
            AddEdgePatternH(path, r, true, row, O, I, L, t);
            AddEdgePatternV(path, r, true, row, O, I, L, t);
            path.CloseFigure();
            TGPPen pen(MakeARGB(255, ColorToRGB(row.Colour)), t);
            pen.SetLineJoin(RowJoin);
            graphics.DrawPath(&pen, &path);
            ++FPaintedRows;
        }
        const int step = row.Gap + row.Thickness;
        r = DeflatedRectFInt(r, step, step);
        r.X += t;
        r.Y += t;
    }
    // Rows that leave no room inside leave nothing to fill (a rectangle turned inside out would
    // otherwise be filled as its mirror, over the rows).
    if (FillInner && r.Width > 0 && r.Height > 0)
        PaintInner(graphics, r);
}

namespace {

// The coloured strips of a row in a rectangle of a given size at a resolution (top, right,
// bottom, left), each drawn when first needed; none where the side has no length.
struct TRowStrips {
    std::array<std::unique_ptr<TGPBitmap>, 4> Sides;
    std::array<bool, 4> Built{};
    std::int64_t Bytes = 0;
};

// The strip of one side at `scale` pixels per unit (fewer along a strip longer than the limit),
// its colour steps starting at the cursor.
std::unique_ptr<TGPBitmap> BuildStrip(const TRMusterInfo& row, TFrameSide side, int w, int h, double scale,
                                      const TColourSteps& steps, const TColors& sequence, int cursor)
{
    const float O = float(row.OuterHeight), I = float(row.InnerHeight), t = float(row.Thickness);
    const int across = row.OuterHeight + row.InnerHeight + 2 * row.Thickness;
    const bool vertical = side == fsRight || side == fsLeft;
    const int length = vertical ? h : w;
    if (length <= 0 || across <= 0)
        return nullptr;
    const float k = std::min(float(scale), length > MaxStripPixels ? float(MaxStripPixels) / float(length) : 1.0f);
    const float ka = std::min(1.0f, float(scale));
    const int pixels = std::max(1, GpRound(float(length) * k));
    const int acrossPixels = std::max(1, GpRound(float(across) * ka));
    const int bw = vertical ? acrossPixels : pixels, bh = vertical ? pixels : acrossPixels;
    auto mask = std::make_unique<TGPBitmap>(bw, bh, TPixelFormat::Format32bppPARGB);
    TGPBitmap colours(bw, bh, TPixelFormat::Format32bppARGB);
    {
        const TGPRectF strip{0, 0, float(vertical ? across : w), float(vertical ? h : across)};
        TGPGraphicsPath path;
        const TGPPointF start = StripStart(side, strip.Width, strip.Height, O, t);
        path.AddLines(&start, 1);
        AddEdgePattern(path, strip, side, row, O, I, row.PatternLength, t);
        // The mask is a bitmap of our own: its plain stroke (solid, flat ends, the row's joins)
        // goes straight to Qt's stroker, many times faster than the drawing layer's general pen,
        // whose other powers it does not need.
        QPainter painter(&mask->ImageRef());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(vertical ? ka : k, vertical ? k : ka);
        QPen pen(Qt::black, double(t), Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(path.ToQPainterPath(), pen);
    }
    const float o = O * k;
    const TGPRectF band =
        vertical ? TGPRectF{0, o, float(bw), float(bh) - 2 * o} : TGPRectF{o, 0, float(bw) - 2 * o, float(bh)};
    const float segment = steps.Step * k;
    // The ends of the strip beyond the band take the colours the band begins and ends with, so
    // that the line keeps its colour where it reaches past the band.
    {
        const int count = steps.Sides[size_t(side)];
        const int n = int(sequence.size());
        const ARGB first = ColorToARGB(sequence[size_t(cursor % n)]);
        const ARGB last = ColorToARGB(sequence[size_t((cursor + std::max(count, 0)) % n)]);
        const bool reversed = side == fsBottom || side == fsLeft;
        const TGPSolidBrush nearEnd(reversed ? last : first), farEnd(reversed ? first : last);
        TGPGraphics g(&colours);
        g.FillRectangle(&nearEnd, vertical ? TGPRectF{0, 0, float(bw), o} : TGPRectF{0, 0, o, float(bh)});
        g.FillRectangle(&farEnd,
                        vertical ? TGPRectF{0, float(bh) - o, float(bw), o} : TGPRectF{float(bw) - o, 0, o, float(bh)});
    }
    switch (side) {
    case fsTop: PaintColorListBitmapH(colours, band, sequence, segment, steps.Sides[0], cursor); break;
    case fsRight: PaintColorListBitmapV(colours, band, sequence, segment, steps.Sides[1], cursor); break;
    case fsBottom: PaintColorListBitmapHRev(colours, band, sequence, segment, steps.Sides[2], cursor); break;
    case fsLeft: PaintColorListBitmapVRev(colours, band, sequence, segment, steps.Sides[3], cursor); break;
    }
    CopyColorsWhereOpaque(&colours, mask.get());
    return mask;
}

// The strips of the last rows painted, by row, rectangle size and resolution, newest first. A
// label sheet paints the same frame on every label: its strips are drawn once, and the very same
// pictures go to the page each time, so that a PDF holds each of them once per document.
struct TStripCacheEntry {
    TRMusterInfo Row;
    float Width = 0;
    float Height = 0;
    double Scale = 1;
    std::shared_ptr<TRowStrips> Strips;
};

std::vector<TStripCacheEntry>& StripCache()
{
    static std::vector<TStripCacheEntry> cache;
    return cache;
}

constexpr std::int64_t DefaultStripCacheBudget = std::int64_t(64) << 20;
std::int64_t StripCacheBudget = DefaultStripCacheBudget;
TFrameStripWork StripWork;

// Keeps the newest entries within the budget.
void TrimStripCache()
{
    auto& cache = StripCache();
    std::int64_t total = 0;
    for (size_t i = 0; i < cache.size(); ++i) {
        total += cache[i].Strips->Bytes;
        if (total > StripCacheBudget) {
            cache.resize(i);
            break;
        }
    }
}

std::shared_ptr<TRowStrips> RowStrips(const TRMusterInfo& row, const TGPRectF& r, double scale)
{
    auto& cache = StripCache();
    for (size_t i = 0; i < cache.size(); ++i) {
        // Exact sizes: the steps depend on them, not only on their rounded pixels.
        const TStripCacheEntry& e = cache[i];
        if (e.Width == r.Width && e.Height == r.Height && e.Scale == scale && e.Row == row) {
            std::rotate(cache.begin(), cache.begin() + std::ptrdiff_t(i), cache.begin() + std::ptrdiff_t(i) + 1);
            return cache.front().Strips;
        }
    }
    auto strips = std::make_shared<TRowStrips>();
    cache.insert(cache.begin(), TStripCacheEntry{row, r.Width, r.Height, scale, strips});
    return strips;
}

// The strip of the side, drawn now if it is not yet.
const TGPBitmap* RowStrip(TRowStrips& strips, const TRMusterInfo& row, const TGPRectF& r, double scale,
                          const TColourSteps& steps, TFrameSide side)
{
    if (!strips.Built[size_t(side)]) {
        const TColors sequence = ColourSequence(row);
        // The colour index runs on from side to side: a side starts where the sides before it
        // left it.
        int cursor = 0;
        for (int before = fsTop; before < side; ++before)
            cursor = int((cursor + std::max(steps.Sides[size_t(before)], 0)) % int(sequence.size()));
        auto strip = BuildStrip(row, side, GpRound(r.Width), GpRound(r.Height), scale, steps, sequence, cursor);
        if (strip) {
            ++StripWork.Strips;
            StripWork.Pixels += std::int64_t(strip->GetWidth()) * strip->GetHeight();
            strips.Bytes += std::int64_t(strip->ImageRef().sizeInBytes());
        }
        strips.Sides[size_t(side)] = std::move(strip);
        strips.Built[size_t(side)] = true;
        TrimStripCache();
    }
    return strips.Sides[size_t(side)].get();
}

// Pixels per unit of the strips for a device: one per unit (as stored) unless the device shows
// much less; then a power of two at four to eight strip pixels per device pixel, so that zooming
// out does not draw far more than can be seen.
double StripScale(const TFrameView& view)
{
    double scale = 1;
    while (scale > 1.0 / 256 && scale / 2 >= 4 * view.DevicePerUnit)
        scale /= 2;
    return scale;
}

} // namespace

TFrameStripWork FrameStripWork()
{
    return StripWork;
}

void SetFrameStripCacheBudget(std::int64_t bytes)
{
    StripCacheBudget = bytes < 0 ? DefaultStripCacheBudget : bytes;
    StripCache().clear();
}

bool TFeldRahmen::PaintPatternRowColours(TGPGraphics& graphics, const TRMusterInfo& row, const TGPRectF& r,
                                         const TFrameView& view) const
{
    TColourSteps steps;
    if (!ColourStepsOf(row, r.Width, r.Height, steps))
        return false;
    const double scale = StripScale(view);
    // Held for the paint: the cache may let it go meanwhile.
    const std::shared_ptr<TRowStrips> strips = RowStrips(row, r, scale);
    const int across = row.OuterHeight + row.InnerHeight + 2 * row.Thickness;
    const int w = GpRound(r.Width), h = GpRound(r.Height);
    for (const TFrameSide side : {fsTop, fsRight, fsBottom, fsLeft}) {
        const bool vertical = side == fsRight || side == fsLeft;
        TGPRectF place{r.X, r.Y, float(vertical ? across : w), float(vertical ? h : across)};
        if (side == fsRight)
            place.X = r.X + r.Width - float(across);
        else if (side == fsBottom)
            place.Y = r.Y + r.Height - float(across);
        if (!view.RectVisible(place))
            continue;
        if (const TGPBitmap* strip = RowStrip(*strips, row, r, scale, steps, side))
            graphics.DrawImage(strip, place);
    }
    return true;
}
