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
            // A row reaching beyond what the view shows is drawn near it only (its miter joins
            // reach at most ten times its width; its curves stay within a repeat and the
            // heights of the rectangle).
            if (!view.Everything) {
                const float reach = 10 * t + float(2 / view.DevicePerUnit) + 1;
                const TGPRectF keep = InflatedRectF(view.Visible, reach, reach);
                const float out = O + I + t + float(L);
                const TGPRectF row = InflatedRectF(r, out, out);
                if (row.X < keep.X || row.Y < keep.Y || row.X + row.Width > keep.X + keep.Width
                    || row.Y + row.Height > keep.Y + keep.Height)
                    KeepPathNear(path, keep);
            }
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

// The size of a side's strip: its length along the side in units (the rectangle's rounded width
// or height), the pixels per unit along and across it (along fewer where the strip would be
// longer than the limit), and its pixels along and across.
struct TStripGeometry {
    bool Vertical = false;
    int Length = 0;
    float K = 1;
    float KAcross = 1;
    int Pixels = 0;
    int AcrossPixels = 0;
};

TStripGeometry StripGeometry(const TRMusterInfo& row, TFrameSide side, int w, int h, double scale)
{
    TStripGeometry g;
    g.Vertical = side == fsRight || side == fsLeft;
    g.Length = g.Vertical ? h : w;
    const int across = row.OuterHeight + row.InnerHeight + 2 * row.Thickness;
    if (g.Length <= 0 || across <= 0)
        return g;
    g.K = std::min(float(scale), g.Length > MaxStripPixels ? float(MaxStripPixels) / float(g.Length) : 1.0f);
    g.KAcross = std::min(1.0f, float(scale));
    g.Pixels = std::max(1, GpRound(float(g.Length) * g.K));
    g.AcrossPixels = std::max(1, GpRound(float(across) * g.KAcross));
    return g;
}

// The pixels of a strip are drawn in tiles of this many along it: the rasterizer's work on a line
// of pixels grows with the square of the edges it crosses, which a long strip of many repeats
// would otherwise put on every line.
constexpr int StripTile = 512;

// The pattern of the side stroked into the mask, whose pixel 0 along the strip is the strip's
// pixel `from`, tile by tile, each tile given only the part of the path near it.
void StrokeStripMask(QImage& mask, const TRMusterInfo& row, TFrameSide side, const TStripGeometry& g, int from)
{
    const float O = float(row.OuterHeight), I = float(row.InnerHeight), t = float(row.Thickness);
    const int across = row.OuterHeight + row.InnerHeight + 2 * row.Thickness;
    const TGPRectF strip{0, 0, float(g.Vertical ? across : g.Length), float(g.Vertical ? g.Length : across)};
    TGPGraphicsPath built;
    const TGPPointF start = StripStart(side, strip.Width, strip.Height, O, t);
    built.AddLines(&start, 1);
    AddEdgePattern(built, strip, side, row, O, I, row.PatternLength, t);
    const QPainterPath path = built.ToQPainterPath();
    // The mask is a bitmap of our own: its plain stroke (solid, flat ends, the row's joins) goes
    // straight to Qt's stroker, many times faster than the drawing layer's general pen, whose
    // other powers it does not need. Its miter joins reach at most the limit times the width.
    QPen pen(Qt::black, double(t), Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    const double reach = 10.0 * t + 1, far = 1e9;
    const int along = g.Vertical ? mask.height() : mask.width();
    for (int t0 = 0; t0 < along; t0 += StripTile) {
        const int t1 = std::min(along, t0 + StripTile);
        QImage tile = g.Vertical
            ? QImage(mask.bits() + qsizetype(t0) * mask.bytesPerLine(), mask.width(), t1 - t0, mask.bytesPerLine(),
                     mask.format())
            : QImage(mask.bits() + qsizetype(t0) * 4, t1 - t0, mask.height(), mask.bytesPerLine(), mask.format());
        // The tile's part of the side in strip units, a pixel more at either end.
        const double a = double(from + t0 - 1) / g.K - reach, b = double(from + t1 + 1) / g.K + reach;
        const QRectF keep = g.Vertical ? QRectF(-far, a, 2 * far, b - a) : QRectF(a, -far, b - a, 2 * far);
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(g.Vertical ? 0 : -(from + t0), g.Vertical ? -(from + t0) : 0);
        painter.scale(g.Vertical ? g.KAcross : g.K, g.Vertical ? g.K : g.KAcross);
        painter.strokePath(PathNear(path, keep), pen);
    }
}

// Pixels [from, to) along the strip of one side (the whole strip: 0 to g.Pixels), its colour
// steps starting at the cursor.
std::unique_ptr<TGPBitmap> BuildStrip(const TRMusterInfo& row, TFrameSide side, const TStripGeometry& g, int from,
                                      int to, const TColourSteps& steps, const TColors& sequence, int cursor)
{
    if (g.Pixels <= 0 || to <= from)
        return nullptr;
    const bool vertical = g.Vertical;
    const int bw = vertical ? g.AcrossPixels : to - from, bh = vertical ? to - from : g.AcrossPixels;
    auto mask = std::make_unique<TGPBitmap>(bw, bh, TPixelFormat::Format32bppPARGB);
    TGPBitmap colours(bw, bh, TPixelFormat::Format32bppARGB);
    StrokeStripMask(mask->ImageRef(), row, side, g, from);
    // The strip's band and ends in the bitmap's pixels.
    const float o = float(row.OuterHeight) * g.K, shift = float(from), n = float(g.Pixels);
    const float across = float(g.AcrossPixels);
    const auto span = [&](float start, float length) {
        return vertical ? TGPRectF{0, start - shift, across, length} : TGPRectF{start - shift, 0, length, across};
    };
    const TGPRectF band = span(o, n - 2 * o);
    const float segment = steps.Step * g.K;
    // The ends of the strip beyond the band take the colours the band begins and ends with, so
    // that the line keeps its colour where it reaches past the band.
    {
        const int count = steps.Sides[size_t(side)];
        const int entries = int(sequence.size());
        const ARGB first = ColorToARGB(sequence[size_t(cursor % entries)]);
        const ARGB last = ColorToARGB(sequence[size_t((cursor + std::max(count, 0)) % entries)]);
        const bool reversed = side == fsBottom || side == fsLeft;
        const TGPSolidBrush nearEnd(reversed ? last : first), farEnd(reversed ? first : last);
        TGPGraphics g(&colours);
        g.FillRectangle(&nearEnd, span(0, o));
        g.FillRectangle(&farEnd, span(n - o, o));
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

// Pixels [from, to) of the side's strip, counted as work done.
std::unique_ptr<TGPBitmap> DrawStripPart(const TRMusterInfo& row, TFrameSide side, const TStripGeometry& g, int from,
                                         int to, const TColourSteps& steps)
{
    const TColors sequence = ColourSequence(row);
    // The colour index runs on from side to side: a side starts where the sides before it left it.
    int cursor = 0;
    for (int before = fsTop; before < side; ++before)
        cursor = int((cursor + std::max(steps.Sides[size_t(before)], 0)) % int(sequence.size()));
    auto strip = BuildStrip(row, side, g, from, to, steps, sequence, cursor);
    if (strip) {
        ++StripWork.Strips;
        StripWork.Pixels += std::int64_t(strip->GetWidth()) * strip->GetHeight();
    }
    return strip;
}

// The whole strip of the side, drawn now if it is not yet.
const TGPBitmap* RowStrip(TRowStrips& strips, const TRMusterInfo& row, const TStripGeometry& g,
                          const TColourSteps& steps, TFrameSide side)
{
    if (!strips.Built[size_t(side)]) {
        auto strip = DrawStripPart(row, side, g, 0, g.Pixels, steps);
        if (strip)
            strips.Bytes += std::int64_t(strip->ImageRef().sizeInBytes());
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

// Pixels [From, To) along a strip.
struct TStripPart {
    int From = 0;
    int To = 0;
};

// The part of a side's strip (drawn at place) that is drawn for the view: the whole strip, unless
// the view shows less than half of it; then the pixels it shows, with a margin of two device
// pixels and a few strip pixels (the strip is drawn smoothly scaled). A strip drawn whole is
// kept for the next paint; a part is not.
TStripPart VisiblePart(const TFrameView& view, const TGPRectF& place, const TStripGeometry& g)
{
    const TStripPart whole{0, g.Pixels};
    if (view.Everything || g.Pixels <= 2 * StripTile)
        return whole;
    const double start = g.Vertical ? place.Y : place.X, length = double(g.Length);
    const double shownFrom = g.Vertical ? view.Visible.Y : view.Visible.X;
    const double shownTo = shownFrom + (g.Vertical ? view.Visible.Height : view.Visible.Width);
    const double perUnit = double(g.Pixels) / length;
    const double margin = 2 / view.DevicePerUnit * perUnit + 4;
    const double from = std::floor((shownFrom - start) * perUnit - margin);
    const double to = std::ceil((shownTo - start) * perUnit + margin);
    if (!std::isfinite(from) || !std::isfinite(to) || 2 * (to - from) >= double(g.Pixels))
        return whole;
    const int a = int(std::clamp(from, 0.0, double(g.Pixels))), b = int(std::clamp(to, 0.0, double(g.Pixels)));
    return b > a ? TStripPart{a, b} : whole;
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
    std::shared_ptr<TRowStrips> strips;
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
        const TStripGeometry g = StripGeometry(row, side, w, h, scale);
        const TStripPart part = VisiblePart(view, place, g);
        if (part.From == 0 && part.To == g.Pixels) {
            if (!strips)
                strips = RowStrips(row, r, scale);
            if (const TGPBitmap* strip = RowStrip(*strips, row, g, steps, side))
                graphics.DrawImage(strip, place);
        } else if (const auto strip = DrawStripPart(row, side, g, part.From, part.To, steps)) {
            // The pixels of the part where the whole strip would put them.
            const float unit = float(g.Length) / float(g.Pixels);
            TGPRectF at = place;
            (vertical ? at.Y : at.X) += float(part.From) * unit;
            (vertical ? at.Height : at.Width) = float(part.To - part.From) * unit;
            graphics.DrawImage(strip.get(), at);
        }
    }
    return true;
}
