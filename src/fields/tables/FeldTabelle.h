#pragma once
// TFeldTabelle, the base of the table fields, and TTabSpalte, one of its columns. The table is an
// area field (fields/FeldFlaeche.h) whose outline and fill frame it, with a grid of columns drawn
// inside: column heads, cells with their fills and effects, gaps with their own fill, grid lines
// and cell shadows. Its rows come from a fixed content (a text per row and column, edited in the
// table dialog) or from a descendant's data (fields/tables/TWK_FeldTabelle.h, the only table
// kind that is made). Lengths are tenths of a millimetre; width and height are at least 100.
//
// Layout (LayoutTable). Inside the content area shrunk by the distances to the field border,
// less the outer lines: columns are fixed, relative (a share of the room the others leave: the
// shares are percent of it while they add up to at most 100, else parts of their sum; a share of
// 0 takes an equal part of what is left then) or automatic (as wide as the widest text or title
// plus the text distances, at most their maximum); heads as high as "Xy" in their fonts plus
// the text distances when automatic; rows from the minimum height raised to their texts plus
// the text distances, at most the maximum (or all of the fixed height). The table (with the
// shadow's offset) is aligned in the area: horizontally 0 left, 1 centred, 2 right (cell
// alignments code 0 left, 1 right, 2 centred), vertically 0 top, 1 middle, 2 bottom. With a
// dynamic width or height the field's shadow, fill and outline follow the table instead of the
// field. A table without columns draws its area and outer lines only.
//
// Drawing (PaintTable): cells column by column (filled cell by cell or as one shape per column),
// the head row (filled per head cell, by the column's fill when it includes the head, or as one
// shape over the row), then the gap fill everywhere in the table but the cells; then the grid
// lines (separators in the middle of the gaps, outer lines half their width outside the table:
// one rectangle when both outer records are on and equal, else four lines that close the
// corners) and the cell shadows. Texts are strings in the fonts of the columns (the table font
// with the column font's overrides), trimmed with an ellipsis or wrapped at word ends, and reach
// printers as text. Cell effects: 1 a coloured frame, 2 and 3 a raised and a sunken double
// frame, 4 and 5 a raised and a sunken cell. Grid and effect lines narrower than a device pixel
// (the grid's lines start at a tenth of a unit) are drawn one device pixel wide.
//
// Record (after the tag 0xFF0D and the area record): the own font, Boolean use area font, Float
// column and row gap, the four line records (horizontal outer, horizontal separator, vertical
// outer, vertical separator: Boolean on, Float width, 64-bit Integer colour, Integer dash
// style), Boolean grid includes heads, the gap fill, Boolean gaps include heads, Boolean show
// heads, the head fill, Boolean head fill whole row, Boolean automatic head height, Float head
// height, Boolean automatic row height, Float minimum, maximum and fixed row height, Float
// horizontal and vertical text distance, Boolean cell shadow, Float strength and offset, Integer
// cell effect, Float frame width, 64-bit Integer frame colour, Integer frame dash style, Boolean
// effect includes heads, Integer reserved, Boolean dynamic width and height, Float horizontal
// and vertical distance to the field border, Integer horizontal and vertical table alignment,
// Integer column count and the columns, Boolean fixed contents, Integer content row count and
// each column's texts. Minor versions 25 and below keep the font in the older record, the gaps
// and the column widths as Integers, the colours in the window-system form and the fills in the
// oldest fill record. Column and row counts are checked against the rest of the stream; a table
// without columns keeps no content rows.
#include "fields/FeldFlaeche.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TContentsGrid;
class TFillInfo;
class TFontInfo;
class TGPBrush;
class TGPFont;
class TGPStringFormat;

// A line record of the grid.
struct TTableLine {
    bool On = true;
    float Width = 0.1f;
    ARGB Color = 0xFF808080;
    std::uint8_t DashStyle = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    bool operator==(const TTableLine&) const = default;
};

// Width modes of columns.
enum : std::uint8_t { cwFixed = 0, cwRelative = 1, cwAutomatic = 2 };

// Cell effects.
enum : std::int32_t {
    ceNone = 0,
    ceColouredFrame = 1,
    ceRaisedFrame = 2,
    ceSunkenFrame = 3,
    ceRaisedCell = 4,
    ceSunkenCell = 5
};

// The fonts of one column for one paint: the effective descriptions (the table font with the
// column font's overrides) and their fonts, the symbol font (the content font in "Wingdings"),
// and the height of "Xy" in the content font.
struct TColumnFonts {
    std::unique_ptr<TFontInfo> HeadInfo;
    std::unique_ptr<TFontInfo> ContentInfo;
    std::unique_ptr<TGPFont> Head;
    std::unique_ptr<TGPFont> Content;
    std::unique_ptr<TGPFont> Symbol;
    float ContentLineHeight = 0;
    TColumnFonts();
    ~TColumnFonts();
    TColumnFonts(TColumnFonts&&) noexcept;
    TColumnFonts& operator=(TColumnFonts&&) noexcept;
};

class TTabSpalte {
public:
    // A column whose head and content fonts are copies of the font (with its flags).
    explicit TTabSpalte(const TFontInfo& tableFont);
    virtual ~TTabSpalte();
    TTabSpalte& operator=(const TTabSpalte&) = delete;

    // --- virtual operations -----------------------------------------------------------------------
    // The column record (minor versions 25 and below in the older form).
    virtual void ReadFromReader(TReader& reader);
    virtual void WriteToWriter(TWriter& writer) const;
    // A new column of the same class with every value copied.
    virtual std::unique_ptr<TTabSpalte> Clone() const;
    // The data of the row into the text rectangle; nothing here.
    virtual void DrawDataCell(TGPGraphics& graphics, const TGPStringFormat& format, int row, const TGPRectF& rect,
                              const TGPBrush& brush, const TColumnFonts& fonts) const;
    // A fixed-content text into the text rectangle; nothing here.
    virtual void DrawTextCell(TGPGraphics& graphics, const TGPStringFormat& format, const QString& text,
                              const TGPRectF& rect, const TGPBrush& brush, const TColumnFonts& fonts) const;
    // The width of the widest data cell of the rows; 0 here.
    virtual float GetDataWidth(TGPGraphics& graphics, int rowCount, const TColumnFonts& fonts) const;
    // The width of the widest text on one line in the content font, at most the maximum width.
    virtual float GetTextWidth(TGPGraphics& graphics, const QStringList& texts, const TColumnFonts& fonts) const;
    // Raises each row's height to its data cell's; nothing here.
    virtual void GetDataRowHeights(TGPGraphics& graphics, std::vector<float>& heights, float width, int rowCount,
                                   const TColumnFonts& fonts) const;
    // Raises each row's height to its text's in the content font at the width (wrapped with word
    // wrap, else one line).
    virtual void GetTextRowHeights(TGPGraphics& graphics, std::vector<float>& heights, float width,
                                   const QStringList& texts, const TColumnFonts& fonts) const;

    TFontInfo& HeadFont() const { return *FHeadFont; }
    TFontInfo& ContentFont() const { return *FContentFont; }
    TFillInfo& Fill() const { return *FFill; }

    QString Title;
    std::uint8_t HeadHAlign = 0; // 0 left, 1 right, 2 centred
    std::uint8_t HeadVAlign = 1; // 0 top, 1 middle, 2 bottom
    std::uint8_t ContentHAlign = 0;
    std::uint8_t ContentVAlign = 1;
    bool WordWrap = false;
    std::uint8_t WidthMode = cwFixed;
    float FixedWidth = 200;
    float RelativeWidth = 50; // percent; 0 an equal part of the rest
    float MaxWidth = 1000;    // of automatic widths
    bool FillWholeColumn = false;
    bool FillIncludesHead = false;
    std::int32_t DialogWidth = 64; // the column's width in the table dialog's grid, in pixels

protected:
    TTabSpalte(const TTabSpalte& source);

private:
    std::unique_ptr<TFontInfo> FHeadFont;
    std::unique_ptr<TFontInfo> FContentFont;
    std::unique_ptr<TFillInfo> FFill;
};

// What the layout of one paint found; the rectangles in field coordinates, upright.
struct TTableLayout {
    TGPRectF Area;  // the rectangle given, less the outer lines
    TGPRectF Table; // the table in it, at most as large
    float TableWidth = 0;
    float TableHeight = 0;
    float HeadHeight = 0; // in use
    int Rows = 0;
    std::vector<float> ColumnWidths;
    std::vector<float> RowHeights;
};

// One stroke of the grid lines: a rectangle or a line with the pen of a line record.
struct TGridStroke {
    const TTableLine* Line = nullptr;
    bool Rectangle = false;
    TGPRectF Rect;
    TGPPointF From, To;
};

class TFeldTabelle : public TFeldFlaeche {
public:
    ~TFeldTabelle() override;

    // --- overrides ---------------------------------------------------------------------------------
    QString GetTypeName() const override;
    // At least 100 (10 mm).
    void SetHeight(float v) override;
    void SetWidth(float v) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    // The area's fill and outline over the field (without a dynamic frame), then the table in
    // the content area less the distances to the field border; in the draft view the type name.
    void Paint(TGPGraphics& graphics) override;
    // Rows sized by their contents run on below the field.
    TGPRectF PaintReach() override { return UnboundedReach(); }
    // None with a dynamic frame: the table draws the shadow around itself then.
    void PaintShadow(TGPGraphics& graphics) override;
    void PrepareSave() override;
    // The settings, fills, font and fixed contents; the columns are the descendant's to copy.
    void Assign(const TFeldBasis& source) override;

    // --- new virtual operations ------------------------------------------------------------------
    // Lays out and draws the table into the rectangle (field coordinates, upright).
    virtual void PaintTable(TGPGraphics& graphics, const TGPRectF& rect);
    // The rows of data; none here.
    virtual int GetDataRowCount() const { return 0; }
    // A content list of content-row-count empty texts, appended or inserted at the index; the
    // descendant adds its column object at the same place.
    virtual void AddColumn();
    virtual void InsertColumn(int index);

    // --- columns and contents ------------------------------------------------------------------------
    int GetColumnCount() const { return int(FColumns.size()); }
    TTabSpalte& GetColumn(int index) const { return *FColumns.at(size_t(index)); }
    // Frees the column and its content list; nothing for an index outside the columns.
    void DeleteColumn(int index);
    // Moves the column and its content list; nothing for an index outside the columns.
    void MoveColumn(int from, int to);
    int ContentRowCount() const { return FContentRowCount; }
    // Sets the number of content rows; each column's texts are cut or filled up with empty ones.
    void SetContentRowCount(int count);
    const QStringList& Contents(int column) const { return FContents.at(size_t(column)); }
    void SetContent(int column, int row, const QString& text);
    // The table dialog's contents grid: columns + 1 by content rows + 1; each table column's grid
    // column gets its dialog width, its title in row 0 and its texts below. (The dialog loads
    // the contents to the grid with it.)
    void FillGrid(TContentsGrid& grid) const;
    // Takes the contents back from the grid: content rows := grid rows - 1, each column's texts
    // from its grid column (empty where the grid has none), its dialog width from the grid
    // column's width; the titles stay. (The dialog sets the contents from the grid with it.)
    void TakeFromGrid(const TContentsGrid& grid);

    // --- layout ------------------------------------------------------------------------------------
    // The effective font of the table: the area's while UseAreaFont is on, else the own font.
    const TFontInfo& GetFont() const;
    TFontInfo& OwnFont() const { return *FFont; }
    TFillInfo& GapFill() const { return *FGapFill; }
    TFillInfo& HeadFill() const { return *FHeadFill; }
    // The fonts of every column for a paint on the graphics.
    std::vector<TColumnFonts> ColumnFonts(TGPGraphics& graphics) const;
    // The layout of the table in the rectangle.
    TTableLayout LayoutTable(TGPGraphics& graphics, const TGPRectF& rect) const;
    TTableLayout LayoutTable(TGPGraphics& graphics, const TGPRectF& rect, const std::vector<TColumnFonts>& fonts) const;
    // The strokes of the grid lines of a layout, in drawing order.
    std::vector<TGridStroke> GridStrokes(const TTableLayout& layout) const;
    // The layout of the last paint (its head height is the head height in use).
    const TTableLayout& LastLayout() const { return FLastLayout; }
    float HeadHeightInUse() const { return FLastLayout.HeadHeight; }

    // --- settings ------------------------------------------------------------------------------------
    bool UseAreaFont = true;
    float ColumnGap = 10;
    float RowGap = 10;
    TTableLine HOuterLines{true, 0.1f, 0xFF808080, 0};
    TTableLine HSeparatorLines{true, 0.1f, 0xFFC0C0C0, 1};
    TTableLine VOuterLines{true, 0.1f, 0xFF808080, 0};
    TTableLine VSeparatorLines{true, 0.1f, 0xFFC0C0C0, 1};
    bool GridIncludesHeads = true;
    bool GapsIncludeHeads = true;
    bool ShowHeads = true;
    bool HeadFillWholeRow = false;
    bool HeadHeightAuto = true;
    float HeadHeight = 50;
    bool RowHeightAuto = true;
    float MinRowHeight = 30;
    float MaxRowHeight = 200;
    float FixedRowHeight = 30;
    float HTextDistance = 1;
    float VTextDistance = 1;
    bool CellShadow = false;
    float ShadowStrength = 0.5f; // 0 to 1
    float ShadowOffset = 30;     // right and down, divided by 10
    std::int32_t CellEffect = ceNone;
    float CellFrameWidth = 10; // divided by 10 for the effect's pens
    ARGB CellFrameColor = 0xFFFFFF00;
    std::uint8_t CellFrameDashStyle = 0;
    bool EffectIncludesHeads = true;
    std::int32_t Reserved = 0;
    bool DynamicWidth = false;
    bool DynamicHeight = false;
    float HBorderDistance = 5;
    float VBorderDistance = 5;
    std::uint8_t HTableAlign = 1; // 0 left, 1 centred, 2 right
    std::uint8_t VTableAlign = 0; // 0 top, 1 middle, 2 bottom
    bool FixedContents = false;

protected:
    // A new table (its outline and fill off, one column to be added by the descendant); the
    // descendant sets its type.
    TFeldTabelle(TLayoutBereich* area, const TGPPointF& sheetPoint, TLayoutView* view);

    std::vector<std::unique_ptr<TTabSpalte>> FColumns;

private:
    class TPainter;
    void ReadColumns(TReader& reader);
    void ReadContents(TReader& reader);

    std::unique_ptr<TFontInfo> FFont;
    std::unique_ptr<TFillInfo> FGapFill;
    std::unique_ptr<TFillInfo> FHeadFill;
    std::vector<QStringList> FContents;
    std::int32_t FContentRowCount = 0;
    TTableLayout FLastLayout;
};
