#include "fields/frame/FrameSymbols.h"

#include "drawing/GdiPStuff.h"
#include "drawing/SymbolFonts.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/frame/FrameElements.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpMetafile.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpStringFormat.h"

#include <algorithm>
#include <memory>

namespace {

// The variation with its start size and direction on a horizontal or vertical side.
void SetSizing(TSidePlacement& side, int v, int n, bool vertical)
{
    if (v <= 0 || v > 6)
        return;
    side.Divisor = v > 2 ? double(n) : n / 2.0;
    if (!vertical) {
        side.StartsSmall = v == 2 || v == 4 || v == 6;
        side.Grow = side.StartsSmall ? 1 : -1;
    } else {
        side.StartsSmall = v == 2 || v == 4 || v == 5;
        side.Grow = side.StartsSmall ? 1 : -1;
    }
}

TGPRectF Moved(TGPRectF r, float dx, float dy)
{
    r.X += dx;
    r.Y += dy;
    return r;
}

struct TSymbolValues {
    TSymbolSettings Settings;
    float Minimum = 0.5f;
    bool Turn = true;
};

// The symbol settings of the frame within the dialog's ranges.
TSymbolValues BoundedSymbolValues(const TFeldRahmen& frame)
{
    TSymbolValues v;
    v.Settings.Distance = float(std::clamp(frame.SymbolDistance, 0, 100));
    v.Settings.Fixed = frame.FixedDistance;
    v.Settings.Variation = frame.SizeVariation <= rsvGroesser ? int(frame.SizeVariation) : int(rsvGleich);
    v.Minimum = float(std::clamp(frame.MinSizePercent, 20, 80)) / 100.0f;
    v.Turn = frame.TurnSymbols;
    return v;
}

// A stored cell size at most the dialog's 30 mm; a cell of no size (with no distance) leaves its
// sides empty.
float CellExtent(std::int32_t stored)
{
    return float(std::clamp(stored, 0, 300));
}

} // namespace

int SymbolCount(float side, float symbol, float distance)
{
    const qint64 unit = qint64(GpRound(symbol)) + qint64(GpRound(distance));
    if (unit <= 0)
        return 0;
    const qint64 n = qint64(GpRound(double(side) + double(distance))) / unit;
    return n > MaxSymbolsPerSide || n < 0 ? 0 : int(n);
}

TSidePlacement PlaceSymbolsH(const TGPRectF& q, bool bottom, int n, float w, float h, const TSymbolSettings& s)
{
    TSidePlacement side;
    if (n <= 0)
        return side;
    SetSizing(side, s.Variation, n, false);
    const float g = s.Fixed || n == 1 ? s.Distance : (q.Width - float(n) * w) / float(n - 1);
    const float top = bottom ? q.Y + q.Height - h : q.Y;
    TGPRectF left{q.X, top, w, h}, right{q.X + q.Width - w, top, w, h};
    const float step = w + g;
    if (s.Variation <= 2) {
        for (int i = 0; i < n / 2; ++i) {
            side.Slots.push_back({left, i});
            side.Slots.push_back({right, i});
            left.X += step;
            right.X -= step;
        }
        if (n % 2)
            side.Slots.push_back({left, n / 2});
    } else {
        // Clockwise: the top from the left end, the bottom from the right end.
        TGPRectF cell = bottom ? right : left;
        for (int i = 0; i < n; ++i) {
            side.Slots.push_back({cell, i});
            cell = Moved(cell, bottom ? -step : step, 0);
        }
    }
    return side;
}

TSidePlacement PlaceSymbolsV(const TGPRectF& q, bool right, int n, float c, float a, const TSymbolSettings& s)
{
    TSidePlacement side;
    if (n <= 0)
        return side;
    SetSizing(side, s.Variation, n, true);
    const float g = s.Fixed || n == 1 ? s.Distance : (q.Height - float(n) * a) / float(n - 1);
    const float x = right ? q.X + q.Width - c : q.X;
    TGPRectF upper{x, q.Y, c, a}, lower{x, q.Y + q.Height - a, c, a};
    const float step = a + g;
    // The corner positions belong to the top and bottom rows.
    if (s.Variation <= 2) {
        for (int round = 0; round < n / 2; ++round) {
            if (round > 0) {
                side.Slots.push_back({upper, round});
                side.Slots.push_back({lower, round});
            }
            upper.Y += step;
            lower.Y -= step;
        }
        if (n % 2)
            side.Slots.push_back({upper, n / 2});
    } else {
        // Clockwise: the right side downwards, the left side upwards; both ends stay empty.
        TGPRectF cell = right ? upper : lower;
        for (int round = 0; round < n - 1; ++round) {
            if (round > 0)
                side.Slots.push_back({cell, round});
            cell = Moved(cell, 0, right ? step : -step);
        }
    }
    return side;
}

float SymbolScale(const TSidePlacement& side, const TSymbolSlot& slot, float minimum)
{
    if (side.Grow == 0)
        return 1;
    const double t = (1.0 - minimum) / side.Divisor;
    return float((side.StartsSmall ? minimum : 1.0) + side.Grow * slot.Steps * t);
}

TGPRectF SymbolCell(const TSidePlacement& side, const TSymbolSlot& slot, float minimum)
{
    if (side.Grow == 0)
        return slot.Cell;
    const TGPRectF& c = slot.Cell;
    const int dx = GpRound((c.Width - minimum * c.Width) / side.Divisor / 2);
    const int dy = GpRound((c.Height - minimum * c.Height) / side.Divisor / 2);
    const int startX = side.StartsSmall ? GpRound(side.Divisor * dx) : 0;
    const int startY = side.StartsSmall ? GpRound(side.Divisor * dy) : 0;
    const float ix = float(startX - side.Grow * slot.Steps * dx);
    const float iy = float(startY - side.Grow * slot.Steps * dy);
    return DeflateRectF(c, ix, iy);
}

TGPRectF FixedDistanceRect(const TGPRectF& r, int nh, float w, int nv, float a, float distance)
{
    TGPRectF fixed = r;
    if (nh > 0) {
        fixed.Width = float(nh) * w + float(nh - 1) * distance;
        fixed.X = r.X + (r.Width - fixed.Width) / 2;
    }
    if (nv > 0) {
        fixed.Height = float(nv) * a + float(nv - 1) * distance;
        fixed.Y = r.Y + (r.Height - fixed.Height) / 2;
    }
    return fixed;
}

// --- the painters --------------------------------------------------------------------------------------------

void TFeldRahmen::PaintSymbols(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!FillInner)
        PaintInner(graphics, rect);
    if (SymbolKind == 1 && SymbolGraphicH)
        PaintGraphicSymbols(graphics, rect);
    else
        PaintCharSymbols(graphics, rect);
    if (FillInner)
        PaintInner(graphics, FInnerRect);
}

void TFeldRahmen::PaintCharSymbols(TGPGraphics& graphics, const TGPRectF& rect)
{
    const TSymbolValues v = BoundedSymbolValues(*this);
    const float D = v.Settings.Distance;
    // The glyph at the origin, em = points x 254 / 72 tenths of a millimetre.
    const QString face = SymbolFont.FaceName;
    const QChar code =
        IsMappedSymbolFace(face) ? QChar(SymbolFont.Char) : QChar(CodePage::Cp1252ToUnicode(SymbolFont.Char));
    const TGPFontFamily family(StandInFace(face));
    const std::unique_ptr<TGPStringFormat> format = TGPStringFormat::GenericTypographic();
    TGPGraphicsPath glyph;
    const float em = float(std::clamp(SymbolFont.Size, 0, 100)) * 254.0f / 72.0f;
    if (em > 0)
        glyph.AddString(StandInText(face, QString(code)), &family, 0, em, TGPPointF{0, 0}, format.get());
    TGPRectF bounds{0, 0, 0, 0};
    if (glyph.GetPointCount() > 0)
        glyph.GetBounds(bounds);
    const float w = bounds.Width, h = bounds.Height, d = w - h;
    const float a = v.Turn ? w : h, c = v.Turn ? h : w;
    const int nh = SymbolCount(rect.Width, w, D);
    const int nv = SymbolCount(rect.Height, a, D);
    TGPRectF r = rect;
    if (v.Settings.Fixed) {
        if (v.Turn)
            r = InflatedRectF(r, 0, d);
        r = FixedDistanceRect(r, nh, w, nv, a, D);
        if (v.Turn)
            r = DeflateRectF(r, 0, d);
    }
    // The side columns of turned symbols reach d further up and down.
    const TGPRectF sides = v.Turn ? InflatedRectF(r, 0, d) : r;
    const TGPSolidBrush brush(MakeARGB(255, ColorToRGB(SymbolFont.Colour)));
    const int bottomTurn = v.Turn ? 2 : 0, leftTurn = v.Turn ? 3 : 0, rightTurn = v.Turn ? 1 : 0;
    const auto draw = [&](const TSidePlacement& side, int turn) {
        for (const TSymbolSlot& slot : side.Slots)
            DrawSymbolPath(graphics, glyph, brush, turn, slot.Cell, SymbolScale(side, slot, v.Minimum));
    };
    draw(PlaceSymbolsH(r, false, nh, w, h, v.Settings), 0);
    draw(PlaceSymbolsH(r, true, nh, w, h, v.Settings), bottomTurn);
    draw(PlaceSymbolsV(sides, false, nv, c, a, v.Settings), leftTurn);
    draw(PlaceSymbolsV(sides, true, nv, c, a, v.Settings), rightTurn);
    FInnerRect = DeflateRectF(r, D + (v.Turn ? h : w), D + h);
}

void TFeldRahmen::PaintGraphicSymbols(TGPGraphics& graphics, const TGPRectF& rect)
{
    const TSymbolValues v = BoundedSymbolValues(*this);
    const float D = v.Settings.Distance;
    const TRSMetaInfo& horizontal = *SymbolGraphicH;
    const TRSMetaInfo& vertical = SymbolGraphicV ? *SymbolGraphicV : horizontal;
    const float wH = CellExtent(horizontal.Width), hH = CellExtent(horizontal.Height);
    const float wV = CellExtent(vertical.Width), hV = CellExtent(vertical.Height);
    const std::unique_ptr<TGPMetafile> metaH = TGPMetafile::FromData(horizontal.Metafile);
    const std::unique_ptr<TGPMetafile> metaV = SymbolGraphicV ? TGPMetafile::FromData(vertical.Metafile) : nullptr;
    const TGPMetafile& sideMeta = metaV ? *metaV : *metaH;
    const int nh = SymbolCount(rect.Width, wH, D);
    const int nv = SymbolCount(rect.Height, hV, D);
    TGPRectF r = rect;
    if (v.Settings.Fixed)
        r = FixedDistanceRect(r, nh, wH, nv, hV, D);
    const auto draw = [&](const TSidePlacement& side, const TGPMetafile& metafile, bool flipH, bool flipV) {
        for (const TSymbolSlot& slot : side.Slots)
            DrawSymbolMetafile(graphics, metafile, SymbolCell(side, slot, v.Minimum), flipH, flipV);
    };
    draw(PlaceSymbolsH(r, false, nh, wH, hH, v.Settings), *metaH, false, false);
    draw(PlaceSymbolsH(r, true, nh, wH, hH, v.Settings), *metaH, false, v.Turn);
    draw(PlaceSymbolsV(r, false, nv, wV, hV, v.Settings), sideMeta, false, false);
    draw(PlaceSymbolsV(r, true, nv, wV, hV, v.Settings), sideMeta, v.Turn, false);
    FInnerRect = DeflateRectF(r, wV, D + hH);
}
