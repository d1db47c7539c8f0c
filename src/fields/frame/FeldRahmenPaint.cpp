// Painting the frame field: fitting to the picture, the line frame, the picture band and the
// ornament, with the inner fill and picture. Symbol and pattern frames have files of their own.
#include "fields/frame/FeldRahmen.h"

#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/TWK_Bilder.h"
#include "fields/FieldHelpers.h"
#include "fields/frame/FrameElements.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"

#include <algorithm>

namespace {

constexpr ARGB White = 0xFFFFFFFF;
constexpr ARGB Black = 0xFF000000;

ARGB WithAlpha(ARGB colour, std::uint8_t alpha)
{
    return (colour & 0x00FFFFFF) | (ARGB(alpha) << 24);
}

// Moves the edges of the rectangle so that it spans the picture on one axis by the alignment:
// 0 keeps the near edge, 1 centres it on the picture, 2 keeps the far edge.
void FitAxis(float& pos, float& size, float picturePos, float pictureSize, float w0, std::uint8_t align)
{
    const float fitted = pictureSize + 2 * w0;
    switch (align) {
    case 0: break;
    case 1: pos = picturePos - w0; break;
    case 2: pos = pos + size - fitted; break;
    default: return;
    }
    size = fitted;
}

} // namespace

void TFeldRahmen::PaintFrame(TGPGraphics& graphics, const TGPRectF& rect)
{
    const TGPRectF r = FittedRect(rect);
    switch (Kind) {
    case raLinien: PaintLines(graphics, r); break;
    case raBilder: PaintPictureBand(graphics, r); break;
    case raSymbole: PaintSymbols(graphics, r); break;
    case raMuster: PaintPatterns(graphics, r); break;
    case raSchmuck: PaintOrnament(r); break;
    default: break; // an unknown kind paints nothing
    }
}

TGPRectF TFeldRahmen::FittedRect(const TGPRectF& rect) const
{
    if (!ShowPicture || !FitToPicture || Kind == raSymbole)
        return rect;
    float w0 = 0;
    if (FillInner) {
        switch (Kind) {
        case raLinien:
            for (const TRLinienInfo& stored : LineRows) {
                const TRLinienInfo row = BoundedLineRow(stored);
                w0 += float(row.Thickness + row.Gap);
            }
            break;
        case raBilder: w0 = float(std::clamp(BandWidth, 0, 990)); break;
        case raMuster:
            if (!PatternRows.empty())
                w0 = float(BoundedPatternRow(PatternRows.front()).Thickness);
            for (const TRMusterInfo& stored : PatternRows) {
                const TRMusterInfo row = BoundedPatternRow(stored);
                w0 += float(row.Gap + row.Thickness);
            }
            break;
        default: break;
        }
    }
    const TGPRectF picture = FPicture->CalcDrawRect(DeflateRectF(rect, w0, w0));
    if (picture.Width == 0)
        return rect;
    TGPRectF r = rect;
    if (r.Width > picture.Width)
        FitAxis(r.X, r.Width, picture.X, picture.Width, w0, PictureHAlign);
    if (r.Height > picture.Height)
        FitAxis(r.Y, r.Height, picture.Y, picture.Height, w0, PictureVAlign);
    return r;
}

void TFeldRahmen::PaintInner(TGPGraphics& graphics, const TGPRectF& rect) const
{
    FFill->FillRect(graphics, rect);
    if (ShowPicture)
        FPicture->Draw(graphics, rect, false);
}

// --- line frame -------------------------------------------------------------------------------------------

void TFeldRahmen::PaintLines(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (LineRows.empty()) {
        // A stored frame without rows: no frame, the fill and picture cover the rectangle.
        FInnerRect = rect;
        PaintInner(graphics, rect);
        return;
    }
    TRLinienInfos rows;
    for (const TRLinienInfo& row : LineRows)
        rows.push_back(BoundedLineRow(row));
    const bool inner = ShowPicture || FFill->Active;
    TGPGraphicsPath path;
    if (!FillInner && inner) {
        // Under the whole frame, but not outside the outermost row's corners.
        const TRLinienInfo& first = rows.front();
        const float half = float(first.Thickness) / 2;
        BuildCornerClipPath(path, DeflateRectF(rect, half, half), first.CornerStyle, float(first.CornerSize),
                            float(first.Thickness));
        TSavedState state(graphics);
        IntersectClipPath(graphics, path);
        PaintInner(graphics, rect);
    }
    TGPRectF inside = rect;
    for (const TRLinienInfo& row : rows)
        inside = DeflateRectF(inside, float(row.Thickness + row.Gap), float(row.Thickness + row.Gap));
    const TRLinienInfo& last = rows.back();
    const float half = float(last.Thickness) / 2;
    const TGPRectF filled = InflatedRectF(inside, half, half);
    // Rows that leave no room inside leave nothing to fill (a rectangle turned inside out would
    // otherwise be filled as its mirror, over the rows).
    if (FillInner && inner && filled.Width > 0 && filled.Height > 0) {
        BuildCornerClipPath(path, filled, last.CornerStyle, float(last.CornerSize), float(last.Thickness));
        TSavedState state(graphics);
        IntersectClipPath(graphics, path);
        PaintInner(graphics, filled);
    }
    TGPPen pen(Black, 1);
    pen.SetAlignment(TPenAlignment::Inset);
    // Every row moves in by at least one unit: the rows that still have room are at most half
    // the shorter side, however many the record holds. Those and the rows the graphics cannot
    // show are passed over; InnerRect is where all of them leave it.
    const TFrameView view(graphics);
    FPaintedRows = 0;
    TGPRectF q = rect;
    for (const TRLinienInfo& row : rows) {
        if (!(q.Width > 0 && q.Height > 0))
            break; // and so it stays: rows only move inwards
        const float reach = float(row.Thickness + row.CornerSize);
        if (!view.BandVisible(q, reach, reach + float(row.Thickness))) {
            q = DeflateRectF(q, float(row.Thickness + row.Gap), float(row.Thickness + row.Gap));
            continue;
        }
        ++FPaintedRows;
        const ARGB colour = MakeARGB(row.Alpha, ColorToRGB(row.Colour));
        const float s = float(row.CornerSize);
        pen.SetColor(colour);
        pen.SetWidth(float(row.Thickness));
        if (row.CornerStyle == 12) {
            path.Reset();
            AddStyle12Lines(path, q, s);
        } else {
            BuildCornerPath(path, q, row.CornerStyle, s);
        }
        graphics.DrawPath(&pen, &path);
        if (row.CornerStyle == 8 || row.CornerStyle == 9)
            FillCornerMarks(graphics, q, TGPSolidBrush(colour), row.CornerStyle == 9, s);
        q = DeflateRectF(q, float(row.Thickness + row.Gap), float(row.Thickness + row.Gap));
    }
    FInnerRect = inside;
}

// --- picture band ------------------------------------------------------------------------------------------

void TFeldRahmen::PaintPictureBand(TGPGraphics& graphics, const TGPRectF& rect)
{
    const float b = float(std::clamp(BandWidth, 0, 990));
    const float X = rect.X, Y = rect.Y, W = rect.Width, H = rect.Height;
    FInnerRect = DeflateRectF(rect, b, b);
    // Left, top, right, bottom, meeting at mitred corners.
    const std::array<std::array<TGPPointF, 4>, 4> pieces{{
        {{{X, Y}, {X + b, Y + b}, {X + b, Y + H - b}, {X, Y + H}}},
        {{{X, Y}, {X + W, Y}, {X + W - b, Y + b}, {X + b, Y + b}}},
        {{{X + W - b, Y + b}, {X + W, Y}, {X + W, Y + H}, {X + W - b, Y + H - b}}},
        {{{X + b, Y + H - b}, {X + W - b, Y + H - b}, {X + W, Y + H}, {X, Y + H}}},
    }};
    if (b > 0) {
        FillBand(graphics, pieces);
        if (BevelStyle == 1 || BevelStyle == 2) {
            // Raised: light on the left and top, dark on the right and bottom; sunk the other way.
            const ARGB light = BevelStyle == 1 ? White : Black, dark = BevelStyle == 1 ? Black : White;
            const ARGB shades[4] = {WithAlpha(light, 48), WithAlpha(light, 64), WithAlpha(dark, 48),
                                    WithAlpha(dark, 64)};
            for (int i = 0; i < 4; ++i) {
                const TGPSolidBrush shade(shades[i]);
                graphics.FillPolygon(&shade, pieces[size_t(i)].data(), 4);
            }
        }
    }
    PaintInner(graphics, FInnerRect);
}

void TFeldRahmen::FillBand(TGPGraphics& graphics, const std::array<std::array<TGPPointF, 4>, 4>& pieces) const
{
    if (BandFill == 1) {
        // One fill for the four pieces, so that no seams show along the mitres.
        const TGPSolidBrush brush(MakeARGB(255, ColorToRGB(BandColour)));
        TGPGraphicsPath band(TFillMode::Winding);
        for (const auto& piece : pieces)
            band.AddPolygon(piece.data(), 4);
        graphics.FillPath(&brush, &band);
    } else if (BandFill == 2 && FTextureImage) {
        // Top and bottom with the texture as it is; left and right turned by a quarter.
        TGPTextureBrush brush(FTextureImage, TWrapMode::Tile);
        graphics.FillPolygon(&brush, pieces[1].data(), 4);
        graphics.FillPolygon(&brush, pieces[3].data(), 4);
        brush.RotateTransform(90);
        graphics.FillPolygon(&brush, pieces[0].data(), 4);
        graphics.FillPolygon(&brush, pieces[2].data(), 4);
    }
}

// --- ornament -----------------------------------------------------------------------------------------------

void TFeldRahmen::PaintOrnament(const TGPRectF& rect)
{
    FInnerRect = rect;
}
