// The table field's layout: column widths, row heights and the table's place in its rectangle,
// and the strokes of the grid lines.
#include "fields/tables/FeldTabelle.h"

#include "drawing/GdiPStuff.h"
#include "fields/tables/TableText.h"
#include "platform/gdiplus/GpFont.h"
#include "text/FontInfo.h"

#include <algorithm>
#include <numeric>

namespace {

// The share of a difference that an alignment (0 start, 1 middle, 2 end) moves by.
float AlignShare(std::uint8_t code)
{
    return code == 1 ? 0.5f : code == 2 ? 1.0f : 0.0f;
}

} // namespace

// --- layout --------------------------------------------------------------------------------------------------

std::vector<TColumnFonts> TFeldTabelle::ColumnFonts(TGPGraphics& graphics) const
{
    const TFontInfo& table = GetFont();
    std::vector<TColumnFonts> all(FColumns.size());
    for (size_t c = 0; c < FColumns.size(); ++c) {
        TColumnFonts& f = all[c];
        f.HeadInfo = TFontInfo::CreateMerged(FColumns[c]->HeadFont(), table);
        f.ContentInfo = TFontInfo::CreateMerged(FColumns[c]->ContentFont(), table);
        f.Head = CreateFieldFont(*f.HeadInfo, f.HeadInfo->GetGPStyle());
        f.Content = CreateFieldFont(*f.ContentInfo, f.ContentInfo->GetGPStyle());
        f.Symbol = CreateSymbolFont(*f.ContentInfo);
        f.ContentLineHeight = LineHeightOf(graphics, *f.Content);
    }
    return all;
}

TTableLayout TFeldTabelle::LayoutTable(TGPGraphics& graphics, const TGPRectF& rect) const
{
    return LayoutTable(graphics, rect, ColumnFonts(graphics));
}

TTableLayout TFeldTabelle::LayoutTable(TGPGraphics& graphics, const TGPRectF& rect,
                                       const std::vector<TColumnFonts>& fonts) const
{
    TTableLayout t;
    TGPRectF& area = t.Area;
    area = rect;
    if (HOuterLines.On) {
        area.Y += HOuterLines.Width;
        area.Height -= 2 * HOuterLines.Width;
    }
    if (VOuterLines.On) {
        area.X += VOuterLines.Width;
        area.Width -= 2 * VOuterLines.Width;
    }
    const int columns = GetColumnCount();
    if (columns == 0) {
        // Nothing but the area and the outer lines around it.
        t.Table = area;
        return t;
    }
    t.Rows = std::max(FixedContents ? FContentRowCount : GetDataRowCount(), 0);
    const float shadow = CellShadow ? ShadowOffset / 10 : 0;

    // Head height and column widths.
    t.HeadHeight = HeadHeightAuto ? 0 : HeadHeight;
    t.ColumnWidths.assign(size_t(columns), 0.0f);
    for (int c = 0; c < columns; ++c) {
        const TTabSpalte& column = *FColumns[size_t(c)];
        const TColumnFonts& f = fonts[size_t(c)];
        if (ShowHeads && HeadHeightAuto)
            t.HeadHeight = std::max(t.HeadHeight, LineHeightOf(graphics, *f.Head) + 2 * VTextDistance);
        float& width = t.ColumnWidths[size_t(c)];
        if (column.WidthMode == cwAutomatic) {
            const float title = ShowHeads ? MeasureOneLine(graphics, column.Title, *f.Head).Width : 0;
            const float content = FixedContents ? column.GetTextWidth(graphics, FContents[size_t(c)], f)
                                                : column.GetDataWidth(graphics, t.Rows, f);
            width = std::max(title, content) + 2 * HTextDistance;
        } else if (column.WidthMode != cwRelative) {
            width = column.FixedWidth;
        }
    }
    const float gaps = ColumnGap * float(columns - 1);
    t.TableWidth = std::accumulate(t.ColumnWidths.begin(), t.ColumnWidths.end(), 0.0f) + gaps + shadow;

    // Relative columns share the room the others leave.
    if (t.TableWidth < area.Width) {
        const float rest = area.Width - t.TableWidth;
        float shares = 0;
        int equal = 0;
        for (const auto& column : FColumns) {
            if (column->WidthMode != cwRelative)
                continue;
            if (column->RelativeWidth > 0)
                shares += column->RelativeWidth;
            else
                ++equal;
        }
        for (int c = 0; c < columns; ++c) {
            const TTabSpalte& column = *FColumns[size_t(c)];
            if (column.WidthMode == cwRelative && column.RelativeWidth > 0) {
                const float width = rest * column.RelativeWidth / (shares > 100 ? shares : 100);
                t.ColumnWidths[size_t(c)] = width;
                t.TableWidth += width;
            }
        }
        if (equal > 0 && t.TableWidth < area.Width) {
            const float width = (area.Width - t.TableWidth) / float(equal);
            for (int c = 0; c < columns; ++c)
                if (FColumns[size_t(c)]->WidthMode == cwRelative && FColumns[size_t(c)]->RelativeWidth <= 0) {
                    t.ColumnWidths[size_t(c)] = width;
                    t.TableWidth += width;
                }
        }
    }

    // Row heights.
    t.RowHeights.assign(size_t(t.Rows), RowHeightAuto ? MinRowHeight : FixedRowHeight);
    if (RowHeightAuto) {
        for (int c = 0; c < columns; ++c) {
            const TTabSpalte& column = *FColumns[size_t(c)];
            const float width = t.ColumnWidths[size_t(c)];
            if (FixedContents)
                column.GetTextRowHeights(graphics, t.RowHeights, width, FContents[size_t(c)], fonts[size_t(c)]);
            else
                column.GetDataRowHeights(graphics, t.RowHeights, width, t.Rows, fonts[size_t(c)]);
        }
        for (float& height : t.RowHeights)
            height = std::min(height + 2 * VTextDistance, MaxRowHeight);
    }
    t.TableHeight = (ShowHeads ? t.HeadHeight + RowGap : 0)
        + std::accumulate(t.RowHeights.begin(), t.RowHeights.end(), 0.0f) + RowGap * float(t.Rows - 1) + shadow;
    t.TableHeight = std::max(t.TableHeight, 0.0f);

    // Position in the area.
    t.Table = TGPRectF{area.X, area.Y, std::min(t.TableWidth, area.Width), std::min(t.TableHeight, area.Height)};
    if (t.TableWidth < area.Width)
        t.Table.X += (area.Width - t.TableWidth) * AlignShare(HTableAlign);
    if (t.TableHeight < area.Height)
        t.Table.Y += (area.Height - t.TableHeight) * AlignShare(VTableAlign);
    return t;
}

std::vector<TGridStroke> TFeldTabelle::GridStrokes(const TTableLayout& t) const
{
    std::vector<TGridStroke> strokes;
    const TGPRectF& T = t.Table;
    const float right = T.X + T.Width;
    const float bottom = T.Y + T.Height;
    const auto line = [&](const TTableLine& record, float x1, float y1, float x2, float y2) {
        TGridStroke s;
        s.Line = &record;
        s.From = TGPPointF{x1, y1};
        s.To = TGPPointF{x2, y2};
        strokes.push_back(s);
    };
    const int columns = int(t.ColumnWidths.size());
    if (HSeparatorLines.On && columns > 0) {
        float y = T.Y;
        if (ShowHeads) {
            y += t.HeadHeight + RowGap;
            if (GridIncludesHeads && t.Rows > 0)
                line(HSeparatorLines, T.X, y - RowGap / 2, right, y - RowGap / 2);
        }
        for (int r = 0; r + 1 < t.Rows; ++r) {
            y += t.RowHeights[size_t(r)] + RowGap;
            line(HSeparatorLines, T.X, y - RowGap / 2, right, y - RowGap / 2);
        }
    }
    if (VSeparatorLines.On && columns >= 2) {
        float x = T.X;
        for (int c = 0; c + 1 < columns; ++c) {
            x += t.ColumnWidths[size_t(c)] + ColumnGap;
            line(VSeparatorLines, x - ColumnGap / 2, T.Y, x - ColumnGap / 2, bottom);
        }
    }
    const float hw = HOuterLines.On ? HOuterLines.Width : 0;
    const float vw = VOuterLines.On ? VOuterLines.Width : 0;
    if (HOuterLines.On && VOuterLines.On && HOuterLines == VOuterLines) {
        TGridStroke s;
        s.Line = &HOuterLines;
        s.Rectangle = true;
        s.Rect = InflatedRectF(T, hw / 2, hw / 2);
        strokes.push_back(s);
        return strokes;
    }
    // Each pair reaches over the other's width, so that the corners close.
    if (HOuterLines.On) {
        line(HOuterLines, T.X - vw, T.Y - hw / 2, right + vw, T.Y - hw / 2);
        line(HOuterLines, T.X - vw, bottom + hw / 2, right + vw, bottom + hw / 2);
    }
    if (VOuterLines.On) {
        line(VOuterLines, T.X - vw / 2, T.Y - hw, T.X - vw / 2, bottom + hw);
        line(VOuterLines, right + vw / 2, T.Y - hw, right + vw / 2, bottom + hw);
    }
    return strokes;
}
