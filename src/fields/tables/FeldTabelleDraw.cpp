// The table field's drawing: the area, the dynamic frame, the cells, the head row, the gap fill,
// the grid lines and the shadows of a layout (fields/tables/FeldTabellePaint.cpp lays it out).
#include "fields/tables/FeldTabelle.h"

#include "document/DocumentState.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "fields/FieldHelpers.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"
#include "platform/gdiplus/GpStringFormat.h"
#include "text/FeldSchatten.h"
#include "text/FontInfo.h"

#include <algorithm>
#include <cmath>

namespace {

TStringAlignment CellAlignment(std::uint8_t code, bool horizontal)
{
    if (horizontal)
        return code == 1 ? TStringAlignment::Far : code == 2 ? TStringAlignment::Center : TStringAlignment::Near;
    return code == 1 ? TStringAlignment::Center : code == 2 ? TStringAlignment::Far : TStringAlignment::Near;
}

// A cell's string format: on one line trimmed with an ellipsis, or wrapped at word ends; clipped
// to the text rectangle.
std::unique_ptr<TGPStringFormat> CellFormat(bool wrap, std::uint8_t hAlign, std::uint8_t vAlign)
{
    auto format = TGPStringFormat::GenericTypographic();
    format->SetFormatFlags(StringFormatFlags::NoFitBlackBox | (wrap ? 0 : StringFormatFlags::NoWrap));
    format->SetTrimming(wrap ? TStringTrimming::Word : TStringTrimming::EllipsisCharacter);
    format->SetAlignment(CellAlignment(hAlign, true));
    format->SetLineAlignment(CellAlignment(vAlign, false));
    return format;
}

TDashStyle DashOf(std::uint8_t style)
{
    return TDashStyle(std::min<int>(style, int(TDashStyle::DashDotDot)));
}

// The width a pen of the grid draws with: a line narrower than a device pixel is drawn one
// device pixel wide (width 0), so that the thin lines the tables start with show on every
// device, and their dashes keep a length that can be seen.
float DeviceWidth(const TGPGraphics& graphics, float width)
{
    const double scale = std::sqrt(std::abs(graphics.WorldToDevice().determinant()));
    return width * scale < 1 ? 0.0f : width;
}

void AddRects(TGPGraphicsPath& path, const std::vector<TGPRectF>& rects, float dx = 0, float dy = 0)
{
    for (const TGPRectF& r : rects)
        path.AddRectangle(TGPRectF{r.X + dx, r.Y + dy, r.Width, r.Height});
}

} // namespace

// The drawing of one paint: the layout, the fonts, the pens of the cell effect and the cells
// collected so far.
class TFeldTabelle::TPainter {
public:
    TPainter(const TFeldTabelle& table, TGPGraphics& graphics, const TTableLayout& layout,
             const std::vector<TColumnFonts>& fonts)
        : T(table), G(graphics), L(layout), Fonts(fonts)
    {
        const float w = DeviceWidth(G, T.CellFrameWidth / 10);
        switch (T.CellEffect) {
        case ceColouredFrame:
            Light = std::make_unique<TGPPen>(T.CellFrameColor, w);
            Light->SetDashStyle(DashOf(T.CellFrameDashStyle));
            break;
        case ceRaisedFrame:
        case ceRaisedCell:
            Light = std::make_unique<TGPPen>(0x40FFFFFF, w);
            Dark = std::make_unique<TGPPen>(0x60000000, w);
            break;
        case ceSunkenFrame:
        case ceSunkenCell:
            Light = std::make_unique<TGPPen>(0x40000000, w);
            Dark = std::make_unique<TGPPen>(0x60FFFFFF, w);
            break;
        default: break;
        }
    }

    void Cells();
    void HeadRow();
    void GapFill();
    void GridLines();
    void Shadows();

private:
    void Effect(const TGPRectF& c) const;
    TGPRectF HeadCell(float x, int column) const
    {
        return TGPRectF{x, L.Table.Y, L.ColumnWidths[size_t(column)], L.HeadHeight};
    }
    TGPRectF TextRect(const TGPRectF& cell) const { return DeflateRectF(cell, T.HTextDistance, T.VTextDistance); }

    const TFeldTabelle& T;
    TGPGraphics& G;
    const TTableLayout& L;
    const std::vector<TColumnFonts>& Fonts;
    std::unique_ptr<TGPPen> Light;
    std::unique_ptr<TGPPen> Dark;
    std::vector<TGPRectF> FBody;  // the collected cells of the rows
    std::vector<TGPRectF> FHeads; // and of the head row
};

void TFeldTabelle::TPainter::Effect(const TGPRectF& c) const
{
    const float w = T.CellFrameWidth / 10;
    switch (T.CellEffect) {
    case ceColouredFrame: G.DrawRectangle(Light.get(), c); break;
    case ceRaisedFrame:
    case ceSunkenFrame: {
        const TGPRectF inner{c.X + w, c.Y + w, c.Width - w, c.Height - w};
        G.DrawRectangle(Dark.get(), inner);
        G.DrawRectangle(Light.get(), TGPRectF{c.X, c.Y, inner.Width, inner.Height});
        break;
    }
    case ceRaisedCell:
    case ceSunkenCell: {
        const float r = c.X + c.Width, b = c.Y + c.Height;
        const TGPPointF light[] = {{c.X, b}, {c.X, c.Y}, {r, c.Y}};
        const TGPPointF dark[] = {{r, c.Y}, {r, b}, {c.X, b}};
        G.DrawLines(Light.get(), light, 3);
        G.DrawLines(Dark.get(), dark, 3);
        break;
    }
    default: break;
    }
}

void TFeldTabelle::TPainter::Cells()
{
    float x = L.Table.X;
    const float top = L.Table.Y + (T.ShowHeads ? L.HeadHeight + T.RowGap : 0);
    for (int c = 0; c < T.GetColumnCount(); ++c) {
        const TTabSpalte& column = T.GetColumn(c);
        const TColumnFonts& fonts = Fonts[size_t(c)];
        const float width = L.ColumnWidths[size_t(c)];
        const auto format = CellFormat(column.WordWrap, column.ContentHAlign, column.ContentVAlign);
        const TGPSolidBrush brush(fonts.ContentInfo->Color);
        if (column.FillWholeColumn) {
            TGPGraphicsPath path(TFillMode::Winding);
            float y = top;
            for (float height : L.RowHeights) {
                path.AddRectangle(TGPRectF{x, y, width, height});
                y += height + T.RowGap;
            }
            if (T.ShowHeads && column.FillIncludesHead)
                path.AddRectangle(HeadCell(x, c));
            TGPRectF bounds;
            path.GetBounds(bounds);
            if (path.GetPointCount() > 0)
                column.Fill().FillPath(G, bounds, path);
        }
        float y = top;
        for (int r = 0; r < L.Rows; ++r) {
            const TGPRectF cell{x, y, width, L.RowHeights[size_t(r)]};
            if (!column.FillWholeColumn)
                column.Fill().FillRect(G, cell);
            if (T.FixedContents)
                column.DrawTextCell(G, *format, T.FContents[size_t(c)].value(r), TextRect(cell), brush, fonts);
            else
                column.DrawDataCell(G, *format, r, TextRect(cell), brush, fonts);
            Effect(cell);
            FBody.push_back(cell);
            y += cell.Height + T.RowGap;
        }
        x += width + T.ColumnGap;
    }
}

void TFeldTabelle::TPainter::HeadRow()
{
    if (!T.ShowHeads)
        return;
    const int columns = T.GetColumnCount();
    if (T.HeadFillWholeRow) {
        float x = L.Table.X;
        for (int c = 0; c < columns; ++c) {
            if (!T.GetColumn(c).FillIncludesHead)
                FHeads.push_back(HeadCell(x, c));
            x += L.ColumnWidths[size_t(c)] + T.ColumnGap;
        }
        const TGPRectF row{L.Table.X, L.Table.Y, x - T.ColumnGap - L.Table.X, L.HeadHeight};
        TGPGraphicsPath region(TFillMode::Winding);
        AddRects(region, FBody);
        AddRects(region, FHeads);
        if (region.GetPointCount() > 0)
            T.HeadFill().FillPath(G, row, region);
    }
    float x = L.Table.X;
    for (int c = 0; c < columns; ++c) {
        const TTabSpalte& column = T.GetColumn(c);
        const TGPRectF cell = HeadCell(x, c);
        if (!T.HeadFillWholeRow || (column.FillIncludesHead && !column.FillWholeColumn)) {
            FHeads.push_back(cell);
            if (!column.FillIncludesHead)
                T.HeadFill().FillRect(G, cell);
            else if (!column.FillWholeColumn)
                column.Fill().FillRect(G, cell);
        } else if (column.FillIncludesHead) {
            // Filled with its column as one shape: still a cell, which the gap fill leaves alone.
            FHeads.push_back(cell);
        }
        const TColumnFonts& fonts = Fonts[size_t(c)];
        const auto format = CellFormat(false, column.HeadHAlign, column.HeadVAlign);
        const TGPSolidBrush brush(fonts.HeadInfo->Color);
        G.DrawString(column.Title, fonts.Head.get(), TextRect(cell), format.get(), &brush);
        if (T.EffectIncludesHeads)
            Effect(cell);
        x += cell.Width + T.ColumnGap;
    }
}

void TFeldTabelle::TPainter::GapFill()
{
    if (!T.GapFill().Active)
        return;
    TGPRectF area = L.Table;
    if (T.ShowHeads && !T.GapsIncludeHeads)
        CutRectFTop(area, L.HeadHeight + T.RowGap);
    if (area.Width <= 0 || area.Height <= 0)
        return;
    // The table's rectangle with the cells as holes.
    TGPGraphicsPath gaps(TFillMode::Alternate);
    gaps.AddRectangle(area);
    AddRects(gaps, FBody);
    if (T.GapsIncludeHeads)
        AddRects(gaps, FHeads);
    TSavedState state(G);
    G.IntersectClip(area);
    T.GapFill().FillPath(G, area, gaps);
}

void TFeldTabelle::TPainter::GridLines()
{
    // The strokes of one line record go as one path: one stroke of the pen for all of them.
    const std::vector<TGridStroke> strokes = T.GridStrokes(L);
    for (size_t i = 0; i < strokes.size();) {
        const TTableLine* line = strokes[i].Line;
        TGPGraphicsPath path(TFillMode::Winding);
        for (; i < strokes.size() && strokes[i].Line == line; ++i) {
            const TGridStroke& s = strokes[i];
            if (s.Rectangle) {
                path.AddRectangle(s.Rect);
            } else {
                path.StartFigure();
                path.AddLine(s.From, s.To);
            }
        }
        SetSharedPenARGB(line->Color, DashOf(line->DashStyle), DeviceWidth(G, line->Width));
        G.DrawPath(SharedPen, &path);
    }
}

void TFeldTabelle::TPainter::Shadows()
{
    if (!T.CellShadow || (FBody.empty() && FHeads.empty()))
        return;
    const float offset = T.ShadowOffset / 10;
    TGPGraphicsPath shadow(TFillMode::Winding);
    AddRects(shadow, FBody, offset, offset);
    if (T.EffectIncludesHeads)
        AddRects(shadow, FHeads, offset, offset);
    // Everywhere in the area but on the cells themselves.
    TGPGraphicsPath outside(TFillMode::Alternate);
    outside.AddRectangle(InflatedRectF(L.Area, offset, offset));
    AddRects(outside, FBody);
    AddRects(outside, FHeads);
    TSavedState state(G);
    G.IntersectClip(L.Area);
    IntersectClipPath(G, outside);
    const auto alpha = std::uint32_t(std::lround(std::clamp(T.ShadowStrength, 0.0f, 1.0f) * 255));
    const TGPSolidBrush brush(alpha << 24);
    G.FillPath(&brush, &shadow);
}

// --- painting ------------------------------------------------------------------------------------------------

void TFeldTabelle::PaintShadow(TGPGraphics& graphics)
{
    if (!DynamicWidth && !DynamicHeight)
        TFeldFlaeche::PaintShadow(graphics);
}

void TFeldTabelle::Paint(TGPGraphics& graphics)
{
    const TStateGuard guard(graphics, BeginPaint(graphics));
    TFeldBasis::Paint(graphics);
    if (FieldDraftPaint) {
        DrawDraftCaption(graphics, GetTypeName(), PaintRect());
        return;
    }
    if (!DynamicWidth && !DynamicHeight && PaintsArea())
        PaintArea(graphics, PaintRect(), GetDisplayAngle());
    TGPRectF rect = PaintRect();
    GetContentRect(rect);
    PaintTable(graphics, DeflateRectF(rect, HBorderDistance, VBorderDistance));
}

void TFeldTabelle::PaintTable(TGPGraphics& graphics, const TGPRectF& rect)
{
    const std::vector<TColumnFonts> fonts = ColumnFonts(graphics);
    FLastLayout = LayoutTable(graphics, rect, fonts);
    const TTableLayout& layout = FLastLayout;
    const float angle = GetDisplayAngle();
    if (DynamicWidth || DynamicHeight) {
        // The field's area follows the table.
        TGPRectF frame = layout.Area;
        if (DynamicWidth) {
            frame.X = layout.Table.X;
            frame.Width = layout.Table.Width;
        }
        if (DynamicHeight) {
            frame.Y = layout.Table.Y;
            frame.Height = layout.Table.Height;
        }
        const float outline = OutlineOn() ? Line().Width : 0;
        const float dx = (VOuterLines.On ? VOuterLines.Width : 0) + HBorderDistance + outline;
        const float dy = (HOuterLines.On ? HOuterLines.Width : 0) + VBorderDistance + outline;
        InflateRectF(frame, dx, dy);
        if (Shadow().Kind != saKeiner) {
            TGPGraphicsPath path;
            path.AddRectangle(frame);
            Shadow().Draw(graphics, path, angle);
        }
        if (PaintsArea())
            PaintArea(graphics, frame, angle);
    }
    TSavedState state(graphics);
    if (angle != 0)
        graphics.RotateTransform(-angle);
    TPainter painter(*this, graphics, layout, fonts);
    if (GetColumnCount() > 0) {
        TSavedState clip(graphics);
        graphics.IntersectClip(layout.Area);
        painter.Cells();
        painter.HeadRow();
        painter.GapFill();
    }
    painter.GridLines();
    painter.Shadows();
}
