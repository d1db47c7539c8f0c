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

} // namespace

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
    case laRahmen:
        DrawBand(graphics, r, TGPRectF{x, y, w, t}, false, false);
        DrawBand(graphics, r, TGPRectF{x + w - t, y + t, t, h - 2 * t}, true, false);
        DrawBand(graphics, r, TGPRectF{x, y + h - t, w, t}, false, true);
        DrawBand(graphics, r, TGPRectF{x, y + t, t, h - 2 * t}, true, true);
        break;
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

void TFeldLinie::DrawBand(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& band, bool vertical,
                          bool reverse) const
{
    if (!HasArea(band))
        return;
    TSavedState state(graphics);
    graphics.IntersectClip(fieldRect);
    if (!PatternOn || WithBackground)
        PaintBlendRecClipped(graphics, band, band, LineColors);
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
    TGPGraphicsPath path;
    if (!vertical) {
        // From the near end onwards; the last element may reach beyond the band.
        const float right = band.X + band.Width;
        const int n = reverse ? CountSteps([&](int k) { return right - e - float(k) * s >= band.X; })
                              : CountSteps([&](int k) { return band.X + float(k) * s < right; });
        for (int k = 0; k < n; ++k) {
            const float x = reverse ? right - e - float(k) * s : band.X + float(k) * s;
            AddElementOutline(path, PatternType, TGPRectF{x, p.Y, e, p.Height}, false, reverse);
        }
    } else {
        // A whole number of elements, their run centred in the band.
        const double whole = std::nearbyint(double(band.Height) / s);
        const int n = int(std::clamp(whole, 0.0, double(MaxPatternElements)));
        const float gap = s - e;
        const float run = float(n) * s;
        const float runTop = band.Y + (band.Height - run) / 2;
        for (int k = 0; k < n; ++k) {
            const float top = reverse ? runTop + run - gap / 2 - e - float(k) * s : runTop + gap / 2 + float(k) * s;
            AddElementOutline(path, PatternType, TGPRectF{p.X, top, p.Width, e}, true);
        }
    }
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
