#include "fields/FeldLinie.h"

#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/BlendInfo.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpPath.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

TBlendRec MakeBlend(TColor color1, TColor color2)
{
    TBlendRec rec;
    rec.Color1 = color1;
    rec.Alpha1 = 255;
    rec.Color2 = color2;
    rec.Alpha2 = 255;
    rec.Kind = bfHorz;
    rec.Enabled = true;
    return rec;
}

constexpr TColor WinRed = 0x0000FF;
constexpr TColor WinYellow = 0x00FFFF;

void WriteBlend(TWriter& w, const TBlendRec& rec)
{
    w.WriteInteger(rec.Color1);
    w.WriteInteger(rec.Color2);
    w.WriteInteger(rec.Alpha1);
    w.WriteInteger(rec.Alpha2);
    w.WriteInteger(rec.Kind);
}

void ReadBlend(TReader& r, TBlendRec& rec)
{
    if (ReadMinorVersion >= 10)
        ReadBlendV3(r, rec);
    else if (ReadMinorVersion >= 3)
        ReadBlendV2(r, rec);
    else
        ReadBlendV1(r, rec);
    rec.Enabled = true;
}

bool HasArea(const TGPRectF& r)
{
    return r.Width > 0 && r.Height > 0;
}

// The number of steps that fit from the start while the test holds, at most the limit.
template <class Test>
int CountSteps(Test inside)
{
    int n = 0;
    while (n < MaxPatternElements && inside(n))
        ++n;
    return n;
}

// Elements closer than this many pixels of the device (the window's zoom or the printer's
// resolution included) are painted by what they cover.
constexpr double DenseElementPixels = 0.25;

// A run of elements far below a device pixel: the pattern band, the direction, the element type,
// length and step, the extent along the band from the start of the first element to the end of
// the last (before a slant), and the number of stripes across the band to paint.
struct TDenseRun {
    TGPRectF Band;
    bool Vertical = false;
    bool Reverse = false;
    int Type = 0;
    float Length = 0;
    float Step = 0;
    float From = 0;
    float To = 0;
    int Stripes = 1;
};

// How far a slanted element is shifted along the band at cross position v (0 at the top of a
// horizontal band, at the left of a vertical one, 1 at the other side), d its thickness.
double SlantShift(const TDenseRun& run, double v)
{
    const double d = run.Vertical ? run.Band.Width : run.Band.Height;
    if (run.Type != mtSchraeg1 && run.Type != mtSchraeg2)
        return 0;
    if (run.Vertical)
        return run.Type == mtSchraeg1 ? d * v : d * (1 - v);
    const bool topShifted = (run.Type == mtSchraeg1) != run.Reverse;
    return topShifted ? d * (1 - v) : d * v;
}

// The share of a line along the band at cross position v that the elements cover by the
// alternate rule (where an odd number of them lie).
double DenseCover(const TDenseRun& run, double v)
{
    const double e = run.Length, d = run.Vertical ? run.Band.Width : run.Band.Height;
    double w = e;
    switch (run.Type) {
    case mtOval: w = e * 2 * std::sqrt(std::max(0.0, v * (1 - v))); break;
    case mtRaute: w = e * (1 - std::abs(2 * v - 1)); break;
    case mtSechseck: w = e - std::min(e, d) * std::abs(1 - 2 * v); break;
    default: break;
    }
    const double q = std::max(0.0, w) / run.Step;
    const double whole = std::floor(q), part = q - whole;
    return std::fmod(whole, 2.0) == 0 ? part : 1 - part;
}

// Paints the run as stripes along the band, each filled with the blend at the opacity of what
// the elements cover in it (stripes of the same opacity as one figure).
void PaintDenseElements(TGPGraphics& graphics, const TGPRectF& fieldRect, const TDenseRun& run,
                        const TBlendRec& colours)
{
    const auto opacity = [&](int stripe) {
        constexpr int Samples = 8;
        double sum = 0;
        for (int i = 0; i < Samples; ++i)
            sum += DenseCover(run, (stripe + (i + 0.5) / Samples) / run.Stripes);
        return sum / Samples;
    };
    const auto point = [&](double along, double v) {
        const double across =
            (run.Vertical ? run.Band.X : run.Band.Y) + v * (run.Vertical ? run.Band.Width : run.Band.Height);
        return run.Vertical ? TGPPointF{float(across), float(along)} : TGPPointF{float(along), float(across)};
    };
    for (int j = 0; j < run.Stripes;) {
        const double share = opacity(j);
        int next = j + 1;
        while (next < run.Stripes && std::abs(opacity(next) - share) < 0.5 / 255)
            ++next;
        TBlendRec faded = colours;
        faded.Alpha1 = std::uint8_t(std::lround(colours.Alpha1 * share));
        faded.Alpha2 = std::uint8_t(std::lround(colours.Alpha2 * share));
        if (faded.Alpha1 > 0 || faded.Alpha2 > 0) {
            const double v0 = double(j) / run.Stripes, v1 = double(next) / run.Stripes;
            const TGPPointF corners[4] = {
                point(run.From + SlantShift(run, v0), v0), point(run.To + SlantShift(run, v0), v0),
                point(run.To + SlantShift(run, v1), v1), point(run.From + SlantShift(run, v1), v1)};
            TGPGraphicsPath stripe;
            stripe.AddPolygon(corners, 4);
            PaintBlendRecPath(graphics, stripe, fieldRect, faded);
        }
        j = next;
    }
}

} // namespace

TElementRange PatternElementsMeeting(double first, double step, double reach, double from, double to, int count)
{
    const TElementRange all{0, std::max(count, 0)};
    if (step == 0)
        return all;
    // Element k lies at first + k x step .. + reach: it meets [from, to] when it starts at
    // from - reach to to.
    const double a = (from - reach - first) / step, b = (to - first) / step;
    const double lo = std::floor(std::min(a, b)) - 1, hi = std::ceil(std::max(a, b)) + 2;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return all;
    const auto within = [&](double k) { return int(std::clamp(k, 0.0, double(all.End))); };
    return TElementRange{within(lo), std::max(within(lo), within(hi))};
}

const QStringList& LineKindCaptions()
{
    static const QStringList captions = {QStringLiteral("Rahmen"), QStringLiteral("Horizontal"),
                                         QStringLiteral("Vertikal")};
    return captions;
}

TFeldLinie::TFeldLinie(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view)
    : TFeldBasis(area, sheetPoint, view), LineColors(MakeBlend(WinRed, WinYellow)),
      PatternColors(MakeBlend(WinYellow, WinRed))
{
    SetType(ftLinie);
    SetRotatable(true);
}

TFeldLinie::~TFeldLinie() = default;

std::unique_ptr<TFeldBasis> TFeldLinie::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldLinie>(nullptr, TGPPointF{}, view);
}

QString TFeldLinie::GetTypeName() const
{
    switch (Kind) {
    case laRahmen: return QStringLiteral("Linie: Rahmen");
    case laHorizontal: return QStringLiteral("horiz. Linie");
    case laVertikal: return QStringLiteral("vert. Linie");
    default: return TFeldBasis::GetTypeName();
    }
}

void TFeldLinie::Assign(const TFeldBasis& source)
{
    TFeldBasis::Assign(source);
    const auto* line = dynamic_cast<const TFeldLinie*>(&source);
    if (!line || line == this)
        return;
    Kind = line->Kind;
    Thickness = line->Thickness;
    WithBackground = line->WithBackground;
    LineColors = line->LineColors;
    PatternOn = line->PatternOn;
    PatternType = line->PatternType;
    PatternColors = line->PatternColors;
    PatternThickness = line->PatternThickness;
    PatternLength = line->PatternLength;
    PatternGap = line->PatternGap;
}

// --- record ---------------------------------------------------------------------------------------------

void TFeldLinie::WriteToWriter(TWriter& w) const
{
    if (GetType() == ftLinie)
        w.WriteInteger(FieldTagOfType(ftLinie));
    TFeldBasis::WriteToWriter(w);
    w.WriteInteger(Kind);
    w.WriteInteger(Thickness);
    w.WriteBoolean(WithBackground);
    WriteBlend(w, LineColors);
    w.WriteBoolean(PatternOn);
    w.WriteInteger(PatternType);
    WriteBlend(w, PatternColors);
    w.WriteInteger(PatternThickness);
    w.WriteInteger(PatternLength);
    w.WriteInteger(PatternGap);
}

void TFeldLinie::ReadFromReader(TReader& r)
{
    TFeldBasis::ReadFromReader(r);
    Kind = RecordByte(r.ReadInteger());
    Thickness = r.ReadInteger();
    WithBackground = r.ReadBoolean();
    ReadBlend(r, LineColors);
    PatternOn = r.ReadBoolean();
    PatternType = RecordByte(r.ReadInteger());
    ReadBlend(r, PatternColors);
    PatternThickness = r.ReadInteger();
    PatternLength = r.ReadInteger();
    PatternGap = r.ReadInteger();
}

// --- painting ----------------------------------------------------------------------------------------------

namespace {
std::int64_t ElementsBuilt = 0;
} // namespace

std::int64_t PatternElementsBuilt()
{
    return ElementsBuilt;
}

void TFeldLinie::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    const float angle = GetDisplayAngle();
    if (angle != 0)
        graphics.RotateTransform(-angle);
    DrawBands(graphics, PaintRect());
}

void TFeldLinie::DrawBands(TGPGraphics& graphics, const TGPRectF& r) const
{
    const float t = float(Thickness);
    const float x = r.X, y = r.Y, w = r.Width, h = r.Height;
    switch (Kind) {
    case laHorizontal: DrawBand(graphics, r, TGPRectF{x, y + (h - t) / 2, w, t}, false, false); break;
    case laVertikal: DrawBand(graphics, r, TGPRectF{x + (w - t) / 2, y, t, h}, true, false); break;
    case laRahmen: {
        // The bands meet along lines across the frame's corners, each band cut there with smooth
        // edges; where the field is turned the pixels those lines cross take part of their colour
        // from each band, and the band painted second over the first left them lighter. Opaque
        // line colours therefore lie beneath both sides of a joint a pixel and a half deep (half
        // a pixel in from the frame's edges, whose smooth pixels would take them twice) before
        // the band that the joint ends is painted over them.
        const float d = JointOverlap(graphics, t, h - 2 * t), in = d / 3;
        const auto joint = [&](float left, float at) { return TGPRectF{left + in, at - d, t - 2 * in, 2 * d}; };
        DrawBand(graphics, r, TGPRectF{x, y, w, t}, false, false, {joint(x + w - t, y + t), joint(x, y + t)});
        DrawBand(graphics, r, TGPRectF{x + w - t, y + t, t, h - 2 * t}, true, false, {joint(x + w - t, y + h - t)});
        DrawBand(graphics, r, TGPRectF{x, y + h - t, w, t}, false, true, {joint(x, y + h - t)});
        DrawBand(graphics, r, TGPRectF{x, y + t, t, h - 2 * t}, true, true);
        break;
    }
    default: break;
    }
}

bool TFeldLinie::PatternGeometry(const TGPRectF& band, bool vertical, TGPRectF& patternBand, float& length,
                                 float& step) const
{
    const float across = vertical ? band.Width : band.Height;
    const float d = float(PatternThickness) * across / 100;
    patternBand = vertical ? TGPRectF{band.X + (band.Width - d) / 2, band.Y, d, band.Height}
                           : TGPRectF{band.X, band.Y + (band.Height - d) / 2, band.Width, d};
    length = d * float(PatternLength) / 100;
    step = length + d * float(PatternGap) / 100;
    return d > 0 && length > 0 && step > 0 && std::isfinite(step);
}

float TFeldLinie::JointOverlap(const TGPGraphics& graphics, float across, float along) const
{
    const bool background = !PatternOn || WithBackground;
    if (!background || LineColors.Alpha1 != 255 || LineColors.Alpha2 != 255)
        return 0; // translucent colours would show twice where they overlap
    const QTransform m = graphics.WorldToPixels();
    const double perUnit = std::min(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
    const double d = 1.5 / perUnit;
    return std::isfinite(d) && d > 0 && 2 * d < across && 2 * d < along ? float(d) : 0.0f;
}

void TFeldLinie::DrawBand(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& band, bool vertical,
                          bool reverse, std::initializer_list<TGPRectF> under) const
{
    if (!HasArea(band))
        return;
    TSavedState state(graphics);
    graphics.IntersectClip(fieldRect);
    if (!PatternOn || WithBackground) {
        // Across a joint first, in the blend of the band reaching on over the joint: the band
        // covers it on its side, the band painted later on the other, and of it shows only what
        // their smooth edges along the joint leave uncovered.
        for (const TGPRectF& joint : under) {
            if (!HasArea(joint))
                continue;
            const float left = std::min(band.X, joint.X), top = std::min(band.Y, joint.Y);
            const TGPRectF reach{left, top, std::max(band.X + band.Width, joint.X + joint.Width) - left,
                                 std::max(band.Y + band.Height, joint.Y + joint.Height) - top};
            PaintBlendRecClipped(graphics, joint, reach, LineColors);
        }
        PaintBlendRecClipped(graphics, band, band, LineColors);
    }
    if (!PatternOn)
        return;
    TGPRectF p;
    float e = 0, s = 0;
    const bool elements = PatternGeometry(band, vertical, p, e, s);
    if (PatternType == mtKeins) {
        if (HasArea(p))
            PaintBlendRecClipped(graphics, p, p, PatternColors);
        return;
    }
    if (!elements)
        return;
    // Only the elements that can show are built: a band may hold thousands, of which a view
    // close up shows a few. An element reaches its length and, slanted, its thickness along the
    // band.
    TGPRectF visible;
    const bool culled = VisibleWorld(graphics, visible);
    if (culled
        && (vertical ? p.X > visible.X + visible.Width || p.X + p.Width < visible.X
                     : p.Y > visible.Y + visible.Height || p.Y + p.Height < visible.Y))
        return;
    // The run: element k starts at first + k x step along the band.
    float first = 0, step = reverse ? -s : s;
    int n = 0;
    if (!vertical) {
        // From the near end onwards; the last element may reach beyond the band.
        const float right = band.X + band.Width;
        n = reverse ? CountSteps([&](int k) { return right - e - float(k) * s >= band.X; })
                    : CountSteps([&](int k) { return band.X + float(k) * s < right; });
        first = reverse ? right - e : band.X;
    } else {
        // A whole number of elements, their run centred in the band.
        const double whole = std::nearbyint(double(band.Height) / s);
        n = int(std::clamp(whole, 0.0, double(MaxPatternElements)));
        const float gap = s - e;
        const float run = float(n) * s;
        const float runTop = band.Y + (band.Height - run) / 2;
        first = reverse ? runTop + run - gap / 2 - e : runTop + gap / 2;
    }
    const auto start = [&](int k) { return first + float(k) * step; };
    const double reach = double(e) + (vertical ? p.Width : p.Height);
    TElementRange range{0, n};
    if (culled)
        range = vertical ? PatternElementsMeeting(first, step, reach, visible.Y, visible.Y + visible.Height, n)
                         : PatternElementsMeeting(first, step, reach, visible.X, visible.X + visible.Width, n);
    if (range.End <= range.Begin)
        return;
    // Sizes in the pixels the device shows, its painter's transform included.
    const QTransform device = graphics.WorldToPixels();
    const double alongScale =
        vertical ? std::hypot(device.m21(), device.m22()) : std::hypot(device.m11(), device.m12());
    const double acrossScale =
        vertical ? std::hypot(device.m11(), device.m12()) : std::hypot(device.m21(), device.m22());
    if (range.End - range.Begin >= 16 && double(s) * alongScale < DenseElementPixels) {
        // Elements far below a device pixel: what shows of them is how much of each line along
        // the band they cover.
        const float lo = std::min(start(range.Begin), start(range.End - 1));
        const float hi = std::max(start(range.Begin), start(range.End - 1)) + e;
        const int stripes = int(std::clamp(std::ceil(double(vertical ? p.Width : p.Height) * acrossScale), 1.0, 32.0));
        PaintDenseElements(graphics, fieldRect, TDenseRun{p, vertical, reverse, PatternType, e, s, lo, hi, stripes},
                           PatternColors);
        return;
    }
    // The elements go into the path from the device's right to its left: the rasterizer keeps
    // what it has found on a line of pixels in order from left to right, and finds the place of
    // each new piece from the left, so that a long row of elements added from the left costs
    // the square of their number.
    const bool backwards = (step > 0) == ((vertical ? device.m21() : device.m11()) > 0);
    TGPGraphicsPath path;
    for (int i = 0; i < range.End - range.Begin; ++i) {
        const int k = backwards ? range.End - 1 - i : range.Begin + i;
        if (vertical)
            AddElementOutline(path, PatternType, TGPRectF{p.X, start(k), p.Width, e}, true);
        else
            AddElementOutline(path, PatternType, TGPRectF{start(k), p.Y, e, p.Height}, false, reverse);
    }
    ElementsBuilt += range.End - range.Begin;
    PaintBlendRecPath(graphics, path, fieldRect, PatternColors);
}

void TFeldLinie::DrawPatternSample(QPainter& canvas, const TRect& rect, bool reverse, int patternType,
                                   const TRect& bandRect) const
{
    constexpr int Bands = 64;
    if (bandRect.Right <= bandRect.Left || bandRect.Bottom <= bandRect.Top)
        return;
    if (!PatternOn || WithBackground)
        GdiFillBlendRect(&canvas, bandRect, bandRect, LineColors.Color1, LineColors.Color2, LineColors.Kind, Bands, 1);
    const int height = bandRect.Bottom - bandRect.Top;
    const int d = int(qint64(PatternThickness) * height / 100);
    const int top = bandRect.Top + (height - d) / 2;
    const TRect pattern{bandRect.Left, top, bandRect.Right, top + d};
    if (patternType == mtKeins) {
        GdiFillBlendRect(&canvas, pattern, pattern, PatternColors.Color1, PatternColors.Color2, PatternColors.Kind,
                         Bands, 1);
        return;
    }
    const int e = int(qint64(d) * PatternLength / 100);
    const int s = e + int(qint64(d) * PatternGap / 100);
    if (d <= 0 || e <= 0 || s <= 0)
        return;
    TGPGraphicsPath path;
    const int n = reverse ? CountSteps([&](int k) { return bandRect.Right - e - k * s >= bandRect.Left; })
                          : CountSteps([&](int k) { return bandRect.Left + k * s < bandRect.Right; });
    for (int k = 0; k < n; ++k) {
        const int x = reverse ? bandRect.Right - e - k * s : bandRect.Left + k * s;
        AddElementOutline(path, patternType, TGPRectF{float(x), float(top), float(e), float(d)}, false, reverse);
    }
    QRegion region;
    const QTransform device = canvas.deviceTransform();
    for (const QPolygonF& polygon : path.ToQPainterPath(device).toFillPolygons())
        region |= QRegion(polygon.toPolygon());
    region &= QRegion(
        device.mapRect(QRect(QPoint(bandRect.Left, bandRect.Top), QPoint(bandRect.Right - 1, bandRect.Bottom - 1))));
    GdiFillBlendRgn(&canvas, region, rect, PatternColors.Color1, PatternColors.Color2, PatternColors.Kind, Bands, 1);
}
