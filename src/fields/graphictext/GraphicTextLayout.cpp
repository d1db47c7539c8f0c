#include "fields/graphictext/GraphicTextLayout.h"

#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpMatrix.h"
#include "platform/gdiplus/GpPath.h"
#include "text/GPTextStuff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The flatness of the path a text is laid out along, and the step a colliding glyph moves by.
constexpr float PathFlatness = 0.1f;
constexpr double PushStep = 0.1;
// The width of the barrier beside the rectangle.
constexpr double BarrierWidth = 5;
// The furthest a glyph is pushed to clear its neighbour (2 m), whatever its size.
constexpr double MaxPushDistance = 20000;
// Glyphs scaled beyond this (1 km) are not placed, and glyphs placed further away than this are
// not drawn: no label reaches there.
constexpr double MaxScaledSize = 1e7;
constexpr double MaxDrawnDistance = 1e9;

float Finite(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

// The lines of a text at CR, LF and CR LF; a break at the end starts no further line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++i;
            continue;
        }
        lines << text.mid(start, i - start);
        ++i;
        if (c == QLatin1Char('\r') && i < n && text[i] == QLatin1Char('\n'))
            ++i;
        start = i;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

// --- the flattened path walked by distance ---------------------------------------------------------------

class TPathWalk {
public:
    explicit TPathWalk(const TGPGraphicsPath& path)
    {
        TGPGraphicsPath flat(path);
        flat.Flatten(nullptr, PathFlatness);
        ForEachSegment(flat, [&](const TGPPointF& a, const TGPPointF& b) {
            const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
            const double length = std::hypot(dx, dy);
            if (!(length > 0) || !std::isfinite(length))
                return;
            FSegments.push_back({QPointF(a.X, a.Y), dx / length, dy / length, FLength, length});
            FLength += length;
        });
    }

    bool Empty() const { return FSegments.empty(); }
    double Length() const { return FLength; }
    int Last() const { return int(FSegments.size()) - 1; }
    // The segment that holds the distance (the last one for distances beyond the end).
    int SegmentAt(double t) const
    {
        const auto it = std::lower_bound(FSegments.begin(), FSegments.end(), t,
                                         [](const TSegment& s, double v) { return s.Start + s.Length < v; });
        return it == FSegments.end() ? Last() : int(it - FSegments.begin());
    }
    // The point at the distance and the segment's direction (degrees), walking from the segment
    // seg forwards or backwards only; a distance behind the walk's segment lies on that
    // segment's line.
    QPointF At(double t, int& seg, bool forward, double& direction) const
    {
        if (forward) {
            while (seg < Last() && t > FSegments[size_t(seg)].Start + FSegments[size_t(seg)].Length)
                ++seg;
        } else {
            while (seg > 0 && t < FSegments[size_t(seg)].Start)
                --seg;
        }
        const TSegment& s = FSegments[size_t(seg)];
        direction = std::atan2(s.Dy, s.Dx) * 180 / std::numbers::pi;
        const double along = t - s.Start;
        return QPointF(s.A.x() + s.Dx * along, s.A.y() + s.Dy * along);
    }

private:
    struct TSegment {
        QPointF A;
        double Dx, Dy; // unit direction
        double Start, Length;
    };
    std::vector<TSegment> FSegments;
    double FLength = 0;
};

// --- placing glyphs along the walk ------------------------------------------------------------------------

struct TPlacement {
    QPointF Point;
    double Angle = 0;
    TTurnedRect Region;
    int Segment = 0;
    double Distance = 0;
};

class TPathPlacer {
public:
    TPathPlacer(const TPathWalk& walk, const TGraphicTextList& line, bool rotate)
        : FWalk(walk), FLine(line), FRotate(rotate), FPlaced(line.size())
    {
    }

    double Width(int i) const { return FLine[size_t(i)]->GlyphRect.Width; }
    double Height(int i) const { return FLine[size_t(i)]->GlyphRect.Height; }
    double CentreX(int i) const { return FLine[size_t(i)]->CentreX; }

    // Glyph i at the distance t (seg the walk's segment), without moving.
    TPlacement At(int i, double t, int seg, bool forward) const
    {
        TPlacement p;
        double direction = 0;
        p.Point = FWalk.At(t, seg, forward, direction);
        p.Angle = FRotate ? -direction : 0;
        p.Region = TTurnedRect{p.Point, Width(i) / 2, Height(i) / 2, -p.Angle};
        p.Segment = seg;
        p.Distance = t;
        return p;
    }

    // Places glyph i at the distance t or, while it overlaps the neighbour, further on in the
    // walk's direction; false when it runs off the path (or would have to move too far).
    bool Place(int i, double t, int seg, bool forward, const TTurnedRect* neighbour)
    {
        const double extent =
            Width(i) + Height(i) + (neighbour ? 2 * (neighbour->HalfWidth + neighbour->HalfHeight) : 0);
        const double limit = std::min(10 * extent + 10, MaxPushDistance);
        double moved = 0;
        for (;;) {
            if (forward ? t > FWalk.Length() : t < 0)
                return false;
            TPlacement p = At(i, t, seg, forward);
            seg = p.Segment;
            if (!neighbour || !TurnedRectsOverlap(p.Region, *neighbour)) {
                FPlaced[size_t(i)] = p;
                FDone.push_back(i);
                return true;
            }
            t += forward ? PushStep : -PushStep;
            moved += PushStep;
            if (!(moved <= limit))
                return false;
        }
    }

    // Places the glyphs from first on forwards, the first at t; stops at the first that does
    // not fit.
    void Forward(int first, double t, int seg, const TTurnedRect* neighbour)
    {
        for (int i = first; i < int(FLine.size()); ++i) {
            if (i > first) {
                const TPlacement& previous = FPlaced[size_t(i - 1)];
                t = previous.Distance + CentreX(i) - CentreX(i - 1);
                seg = previous.Segment;
                neighbour = &previous.Region;
            }
            if (!Place(i, t, seg, true, neighbour))
                return;
        }
    }

    // Places the glyphs from first down backwards, the first at t; stops at the first that does
    // not fit. With halfWidthsFit, a glyph whose target lies less than half its width from the
    // path's start does not fit either.
    void Backward(int first, double t, int seg, const TTurnedRect* neighbour, bool halfWidthsFit)
    {
        for (int i = first; i >= 0; --i) {
            if (i < first) {
                const TPlacement& next = FPlaced[size_t(i + 1)];
                t = next.Distance - (CentreX(i + 1) - CentreX(i));
                seg = next.Segment;
                neighbour = &next.Region;
            }
            if (halfWidthsFit && t - Width(i) / 2 < 0)
                return;
            if (!Place(i, t, seg, false, neighbour))
                return;
        }
    }

    void SetPlacement(int i, const TPlacement& p) { FPlaced[size_t(i)] = p; }

    // The placed glyphs in text order, relative to the rectangle.
    TGraphicTextList Result(const TGPRectF& rect) const
    {
        std::vector<int> done = FDone;
        std::sort(done.begin(), done.end());
        TGraphicTextList list;
        for (int i : done) {
            const TPlacement& p = FPlaced[size_t(i)];
            const TGraphicTextChar& straight = *FLine[size_t(i)];
            auto c = std::make_unique<TGraphicTextChar>(*straight.Glyph, float(p.Point.x() - rect.X),
                                                        float(p.Point.y() - rect.Y));
            c->GlyphRect = straight.GlyphRect;
            c->Angle = float(p.Angle);
            list.push_back(std::move(c));
        }
        return list;
    }

private:
    const TPathWalk& FWalk;
    const TGraphicTextList& FLine;
    bool FRotate;
    std::vector<TPlacement> FPlaced;
    std::vector<int> FDone;
};

// The middle glyph of a centred text and its target (see LayoutOnPath).
void CentredStart(const TPathPlacer& placer, int n, double pathLength, int& k, double& target)
{
    const double left = placer.CentreX(0) - placer.Width(0) / 2;
    const double right = placer.CentreX(n - 1) + placer.Width(n - 1) / 2;
    const double d = right - left;
    k = 0;
    for (int i = 1; i < n; ++i) {
        const double previousRight = placer.CentreX(i - 1) + placer.Width(i - 1) / 2;
        if (placer.CentreX(i) - left > d / 2 || previousRight - left >= d / 2) {
            k = i;
            break;
        }
    }
    // l: from the right end of the line to the left edge of the middle glyph, found from the right.
    double l = right - (placer.CentreX(k) - placer.Width(k) / 2);
    for (int j = n - 1; j >= 0; --j) {
        if ((j > 0 && right - placer.CentreX(j - 1) > d / 2) || placer.Width(j) / 2 > d / 2) {
            l = right - (placer.CentreX(j) - placer.Width(j) / 2);
            break;
        }
    }
    target = pathLength / 2 + placer.Width(k) / 2 + d / 2 - l;
}

} // namespace

// --- overlap of turned rectangles ---------------------------------------------------------------------------

bool TurnedRectsOverlap(const TTurnedRect& a, const TTurnedRect& b)
{
    const double ra = a.Angle * std::numbers::pi / 180, rb = b.Angle * std::numbers::pi / 180;
    const double ax[2][2] = {{std::cos(ra), std::sin(ra)}, {-std::sin(ra), std::cos(ra)}};
    const double bx[2][2] = {{std::cos(rb), std::sin(rb)}, {-std::sin(rb), std::cos(rb)}};
    const double dx = b.Centre.x() - a.Centre.x(), dy = b.Centre.y() - a.Centre.y();
    // The projection radius of a rectangle onto an axis.
    const auto radius = [](const double axes[2][2], double hw, double hh, const double* axis) {
        return hw * std::abs(axes[0][0] * axis[0] + axes[0][1] * axis[1])
            + hh * std::abs(axes[1][0] * axis[0] + axes[1][1] * axis[1]);
    };
    // A little slack, so that rectangles that touch (up to rounding) do not overlap.
    constexpr double slack = 1e-6;
    for (const double* axis : {ax[0], ax[1], bx[0], bx[1]}) {
        const double distance = std::abs(dx * axis[0] + dy * axis[1]);
        if (distance
            >= radius(ax, a.HalfWidth, a.HalfHeight, axis) + radius(bx, b.HalfWidth, b.HalfHeight, axis) - slack)
            return false;
    }
    return true;
}

// --- placed glyph ---------------------------------------------------------------------------------------------

TGraphicTextChar::TGraphicTextChar(TGFCharInfo& glyph, float centreX, float centreY)
    : Glyph(&glyph), CentreX(centreX), CentreY(centreY), GlyphRect{-glyph.ScaledWidth / 2, -glyph.ScaledHeight / 2,
                                                                   glyph.ScaledWidth, glyph.ScaledHeight}
{
}

void TGraphicTextChar::Draw(TGPGraphics& graphics, const TGPRectF& rect) const
{
    if (!(std::abs(CentreX) < MaxDrawnDistance && std::abs(CentreY) < MaxDrawnDistance))
        return;
    TSavedState state(graphics);
    graphics.TranslateTransform(rect.X + CentreX, rect.Y + CentreY);
    if (Angle != 0)
        graphics.RotateTransform(-Angle);
    graphics.DrawImage(Glyph->GetImage(), GlyphRect);
}

void TGraphicTextChar::AddToPath(TGPGraphicsPath& path, const TGPRectF& rect) const
{
    if (Angle == 0) {
        path.AddRectangle(TGPRectF{rect.X + CentreX - GlyphRect.Width / 2, rect.Y + CentreY - GlyphRect.Height / 2,
                                   GlyphRect.Width, GlyphRect.Height});
        return;
    }
    const float l = GlyphRect.X, t = GlyphRect.Y, r = l + GlyphRect.Width, b = t + GlyphRect.Height;
    TGPPointF corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    TGPMatrix place;
    place.Translate(rect.X + CentreX, rect.Y + CentreY);
    place.Rotate(-Angle);
    place.TransformPoints(corners, 4);
    path.AddPolygon(corners, 4);
}

void ApplyGlyphRotations(TGraphicTextList& list, const std::vector<float>& angles)
{
    if (angles.empty())
        return;
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Angle += angles[i % angles.size()];
}

void ApplyGlyphOffsets(TGraphicTextList& list, const std::vector<TGPPointF>& offsets)
{
    if (offsets.empty())
        return;
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->CentreX += offsets[i % offsets.size()].X;
        list[i]->CentreY += offsets[i % offsets.size()].Y;
    }
}

// --- layout of the font ---------------------------------------------------------------------------------------

void TGraphicFont::ScaleGlyph(TGFCharInfo& glyph, float size)
{
    glyph.LayoutSize = size;
    glyph.ScaledHeight = glyph.ScaledWidth = glyph.LeftOffset = glyph.RightEdge = glyph.Advance = 0;
    if (!glyph.IsUsable())
        return;
    const double pixelHeight = glyph.PixelHeight();
    const double height = double(size) / (100 - double(glyph.DescentPercent)) * 100;
    const double width = height * glyph.PixelWidth() / pixelHeight;
    if (!(height > 0 && width > 0 && height <= MaxScaledSize && width <= MaxScaledSize))
        return;
    glyph.ScaledHeight = float(height);
    glyph.ScaledWidth = float(width);
    glyph.LeftOffset = Finite(glyph.ScaledWidth * glyph.LeftMarginPercent / 100);
    glyph.RightEdge = Finite(glyph.ScaledWidth - glyph.ScaledWidth * glyph.RightMarginPercent / 100);
    glyph.Advance = Finite(glyph.RightEdge - glyph.LeftOffset);
    if (SpaceWidth == 0) {
        const float k = float(height / pixelHeight);
        SpaceWidth = Finite(AverageWidth * SpaceWidthPercent / 100 * k);
        CharSpacing = Finite(AverageWidth * CharSpacingPercent / 100 * k);
    }
}

float TGraphicFont::PlaceGlyph(TGraphicTextList& list, TGFCharInfo& glyph, float top, float left)
{
    list.push_back(
        std::make_unique<TGraphicTextChar>(glyph, left + glyph.ScaledWidth / 2, top + glyph.ScaledHeight / 2));
    return glyph.Advance;
}

void TGraphicFont::LayoutLine(TGraphicTextList& list, const TGPRectF& rect, int horzAlignment, float size,
                              const QString& line, float top)
{
    const int n = int(line.size());
    if (n == 0)
        return;
    std::vector<TGFCharInfo*> glyphs(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const int slot = FindGlyph(line[i]);
        if (slot >= 0)
            glyphs[size_t(i)] = FGlyphs[size_t(slot)].get();
    }
    SpaceWidth = CharSpacing = 0;
    for (TGFCharInfo*& glyph : glyphs) {
        if (!glyph)
            continue;
        ScaleGlyph(*glyph, size);
        // A glyph that cannot be scaled to the size (none, or beyond any label) is a space.
        if (glyph->ScaledWidth <= 0)
            glyph = nullptr;
    }

    const auto middle = [&](const TGFCharInfo* g) { return g ? g->Advance : SpaceWidth; };
    double width = glyphs[0] ? glyphs[0]->RightEdge : SpaceWidth;
    if (n > 1) {
        width += CharSpacing;
        for (int i = 1; i < n - 1; ++i)
            width += middle(glyphs[size_t(i)]) + CharSpacing;
        const TGFCharInfo* last = glyphs[size_t(n - 1)];
        width += last ? last->ScaledWidth - last->LeftOffset : SpaceWidth;
    }
    double x = glyphs[0] ? glyphs[0]->LeftOffset : 0;
    if (horzAlignment == 1)
        x += (rect.Width - width) / 2;
    else if (horzAlignment == 2)
        x += rect.Width - width;
    for (TGFCharInfo* glyph : glyphs) {
        if (glyph)
            x += PlaceGlyph(list, *glyph, top, float(x)) + CharSpacing;
        else
            x += SpaceWidth + CharSpacing;
    }
}

TGraphicTextList TGraphicFont::LayoutBlock(const TGPRectF& rect, const QString& text, float lineSpacing,
                                           int vertAlignment, int horzAlignment, float size)
{
    TGraphicTextList list;
    const QStringList lines = SplitLines(text);
    const int n = int(lines.size());
    if (n == 0)
        return list;
    const double gap = double(size) * lineSpacing / 100;
    const double pitch = size + gap;
    const double total = double(size) * n + gap * (n - 1);
    double top = 0;
    if (vertAlignment == 1)
        top = (rect.Height - total) / 2;
    else if (vertAlignment == 2)
        top = rect.Height - total;
    for (const QString& line : lines) {
        LayoutLine(list, rect, horzAlignment, size, line, float(top));
        top += pitch;
    }
    return list;
}

TGraphicTextList TGraphicFont::LayoutOnPath(const TGPGraphicsPath& path, int alignment, bool rotateChars, float size,
                                            const QString& text, const TGPRectF& rect)
{
    TGraphicTextList line;
    LayoutLine(line, rect, 0, size, text, 0);
    const TPathWalk walk(path);
    const int n = int(line.size());
    if (n == 0 || walk.Empty())
        return {};
    TPathPlacer placer(walk, line, rotateChars);
    const double midY = rect.Y + double(rect.Height) / 2;
    if (alignment == 2) {
        const TTurnedRect barrier{QPointF(rect.X + rect.Width + BarrierWidth / 2, midY), BarrierWidth / 2,
                                  double(rect.Height) / 2, 0};
        placer.Backward(n - 1, walk.Length() - placer.Width(n - 1) / 2, walk.Last(), &barrier, true);
    } else if (alignment == 1) {
        int k = 0;
        double target = 0;
        CentredStart(placer, n, walk.Length(), k, target);
        const int seg = walk.SegmentAt(walk.Length() / 2);
        // The middle glyph has no neighbour; the glyphs before it walk back from where it lies,
        // even when it does not fit itself.
        const TPlacement middle = placer.At(k, target, seg, true);
        placer.SetPlacement(k, middle);
        placer.Forward(k, target, seg, nullptr);
        if (k > 0)
            placer.Backward(k - 1, target - (placer.CentreX(k) - placer.CentreX(k - 1)), middle.Segment, &middle.Region,
                            false);
    } else {
        const TTurnedRect barrier{QPointF(rect.X - BarrierWidth / 2, midY), BarrierWidth / 2, double(rect.Height) / 2,
                                  0};
        placer.Forward(0, placer.CentreX(0), 0, &barrier);
    }
    return placer.Result(rect);
}
