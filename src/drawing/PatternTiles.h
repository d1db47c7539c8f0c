#pragma once
// Tile shapes of the tile pattern: rectangles in a brick bond, rhombi, hexagons, octagons with
// small squares, an elbow (herringbone) bond and a parquet bond, laid over an area with joints
// between them and turned as a whole. The element fills of the tiles hand out their colours
// tile by tile and step them from row to row.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFillBasic;
class TGPGraphics;
class TGPGraphicsPath;
class TGPTextureBrush;
class TPatternFill;
class TReader;
class TWriter;

enum TTileKind : std::uint8_t {
    tkRechteck = 0,
    tkRaute = 1,
    tkSechseck = 2,
    tkAchteck = 3,
    tkEllenbogen = 4,
    tkParkett = 5
};

class TPatternTileBasic {
public:
    virtual ~TPatternTileBasic();
    TPatternTileBasic(const TPatternTileBasic&) = delete;
    TPatternTileBasic& operator=(const TPatternTileBasic&) = delete;

    std::uint8_t Kind() const { return FKind; }
    // A new shape of this kind copied from this one.
    std::unique_ptr<TPatternTileBasic> Clone() const;

    // The data after the kind, kept within the designer's ranges.
    virtual void ReadFromReader(TReader& reader) = 0;
    // Lays the tiles over rect with their element fills and joints.
    void Draw(TGPGraphics& graphics, const TGPRectF& rect);
    // Lays the same tiles and joints, and paints the union of the tiles with fill.
    void DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill);
    // The kind, then the data.
    virtual void WriteToWriter(TWriter& writer) const;
    // Rebuilds what the shape keeps between drawings (the rhombus's texture).
    virtual void UpdateCache() {}

    float GapWidth = 4; // 0..1000
    ARGB GapColor = 0xFF808080;
    float Angle = 0; // -180..180

    // One laid tiling: the cell origins of each row in turn. The walk's colour steps are
    // applied by the shape between rows.
    struct TWalker {
        virtual ~TWalker() = default;
        // A cell at origin p.
        virtual void Cell(const TGPPointF& p) = 0;
        // The row (or column) just laid ended.
        virtual void RowDone() {}
        // Of the line of cells at fixed (a row at y = fixed when alongX, else a column at
        // x = fixed), those whose running coordinate lies within from..to are wanted; false when
        // none of the line is. Every cell by default.
        virtual bool LineReach(bool alongX, float fixed, float& from, float& to) const;
        // count cells of the line were passed over (not wanted), in the walk's order.
        virtual void Skipped(std::int64_t count) { (void)count; }
    };
    // Walks the cells of the (unturned) walk rectangle b, however many: every row (or column) in
    // turn, each handing the walker the cells it wants and counting the others; false, and nothing
    // walked, when the steps do not advance.
    virtual bool Walk(const TGPRectF& b, TWalker& walker) = 0;
    // The steps of the walk: between cells of a row (x) and between rows (y); one cell is laid in
    // every step by step of the area (columns for the parquet in columns alike).
    virtual TGPPointF Steps() const = 0;
    // The tiles of one cell at the origin, each with its element fill.
    struct TCellTile {
        TPatternFill* Fill = nullptr;
        std::shared_ptr<TGPGraphicsPath> Outline;
    };
    virtual std::vector<TCellTile> CellTiles() = 0;
    // Whether a cell is finer on the graphics than its pixels can tell apart (less than a pixel, or
    // less than half a pixel across): the tiling is then painted as what the eye sees of it, the
    // average of a cell.
    bool FinerThanPixels(const TGPGraphics& graphics) const;
    // The random numbers the colour walks of one drawing draw for cells passed over, at most: the
    // colours are drawn at random either way, and a walk over billions of cells would take minutes.
    static constexpr std::int64_t MaxRandomSkips = std::int64_t(1) << 24;
    // The colour steps of the element fills after the row just walked, and their reset before
    // a walk.
    virtual void StepColors() = 0;
    virtual void ResetCursors() = 0;

protected:
    explicit TPatternTileBasic(std::uint8_t kind) : FKind(kind) {}
    // Joint figure and tile outlines relative to a cell origin.
    virtual void BuildFigures(TGPGraphicsPath& joint) = 0;
    // Fills the tiles of one cell; the colour steps after a row.
    virtual void FillCell(TGPGraphics& graphics, const TGPPointF& p) = 0;
    virtual void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) = 0;
    // The colour walk of count cells left out: FillCell takes one brush of each element fill.
    virtual void SkipCells(std::int64_t count) = 0;
    // The shape's own fast drawing (the rhombus's cached texture); false when it has none.
    virtual bool DrawCached(TGPGraphics&, const TGPRectF&) { return false; }
    bool HasJoints() const { return GapWidth > 0 && (GapColor >> 24) != 0; }
    // The colour walk of a fill moved on by count cells passed over (within MaxRandomSkips for one
    // at random).
    void SkipFill(TPatternFill& fill, std::int64_t count);

private:
    // The average of a cell: its tiles' fills and the joints by their shares of its area.
    struct TCellShares;
    TCellShares Shares();
    void DrawAverage(TGPGraphics& graphics, const TGPRectF& rect);
    void DrawAverageWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill);
    std::uint8_t FKind;
    std::int64_t FRandomSkips = MaxRandomSkips;
};

// Reads an Integer, takes its low seven bits as the kind; kinds 1 to 5 build that shape from
// the reader, every other value a rectangle tile.
std::unique_ptr<TPatternTileBasic> ReadTileObject(TReader& reader);

class TPatternTileRechteck : public TPatternTileBasic {
public:
    TPatternTileRechteck();
    ~TPatternTileRechteck() override;
    static std::unique_ptr<TPatternTileRechteck> CreateCopy(const TPatternTileBasic& source);
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;

    // The start of each row from the walk rectangle's left edge, for the first count rows.
    std::vector<float> RowStarts(const TGPRectF& b, int count) const;

    float TileWidth = 100;      // 50..1000
    float TileHeight = 50;      // 50..1000
    std::uint8_t RowOffset = 1; // 0..3
    bool Continuous = true;
    std::unique_ptr<TPatternFill> TileFill;

    bool Walk(const TGPRectF& b, TWalker& walker) override;
    void StepColors() override;
    void ResetCursors() override;
    TGPPointF Steps() const override;
    std::vector<TCellTile> CellTiles() override;

protected:
    void BuildFigures(TGPGraphicsPath& joint) override;
    void FillCell(TGPGraphics& graphics, const TGPPointF& p) override;
    void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) override;
    void SkipCells(std::int64_t count) override;

private:
    int FRow = 0; // the row counter k of the colour steps
};

class TPatternTileRaute : public TPatternTileBasic {
public:
    TPatternTileRaute();
    ~TPatternTileRaute() override;
    static std::unique_ptr<TPatternTileRaute> CreateCopy(const TPatternTileBasic& source);
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    void UpdateCache() override;
    bool HasCache() const { return FCache != nullptr; }

    float TileWidth = 90;   // 50..1000
    float TileHeight = 150; // 50..1000
    std::unique_ptr<TPatternFill> TileFill;

    // The most pixels of the cached texture; a larger tiling is walked at every drawing.
    static constexpr std::int64_t MaxCachePixels = 16 * 1024 * 1024;

    bool Walk(const TGPRectF& b, TWalker& walker) override;
    void StepColors() override;
    void ResetCursors() override;
    TGPPointF Steps() const override;
    std::vector<TCellTile> CellTiles() override;

protected:
    void BuildFigures(TGPGraphicsPath& joint) override;
    void FillCell(TGPGraphics& graphics, const TGPPointF& p) override;
    void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) override;
    void SkipCells(std::int64_t count) override;
    bool DrawCached(TGPGraphics& graphics, const TGPRectF& rect) override;

private:
    void Outline(TGPGraphicsPath& path, const TGPPointF& p) const;
    bool FShiftedRow = false;
    std::unique_ptr<TGPGraphicsPath> FTile;
    std::unique_ptr<TGPTextureBrush> FCache;
};

class TPatternTileSechseck : public TPatternTileBasic {
public:
    TPatternTileSechseck();
    ~TPatternTileSechseck() override;
    static std::unique_ptr<TPatternTileSechseck> CreateCopy(const TPatternTileBasic& source);
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;

    float TileSize = 150; // 50..1000
    std::unique_ptr<TPatternFill> TileFill;
    bool OnPoint = false;

    bool Walk(const TGPRectF& b, TWalker& walker) override;
    void StepColors() override;
    void ResetCursors() override;
    TGPPointF Steps() const override;
    std::vector<TCellTile> CellTiles() override;

protected:
    void BuildFigures(TGPGraphicsPath& joint) override;
    void FillCell(TGPGraphics& graphics, const TGPPointF& p) override;
    void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) override;
    void SkipCells(std::int64_t count) override;

private:
    void Corners(float radius, TGPPointF out[6]) const;
    bool FNextShifted = false;
    std::unique_ptr<TGPGraphicsPath> FTile;
};

class TPatternTileAchteck : public TPatternTileBasic {
public:
    TPatternTileAchteck();
    ~TPatternTileAchteck() override;
    static std::unique_ptr<TPatternTileAchteck> CreateCopy(const TPatternTileBasic& source);
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;

    float TileSize = 300; // 50..1000
    std::unique_ptr<TPatternFill> OctagonFill;
    std::unique_ptr<TPatternFill> SquareFill;
    bool UprightSquares = false;

    bool Walk(const TGPRectF& b, TWalker& walker) override;
    void StepColors() override;
    void ResetCursors() override;
    TGPPointF Steps() const override;
    std::vector<TCellTile> CellTiles() override;

protected:
    void BuildFigures(TGPGraphicsPath& joint) override;
    void FillCell(TGPGraphics& graphics, const TGPPointF& p) override;
    void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) override;
    void SkipCells(std::int64_t count) override;

private:
    std::unique_ptr<TGPGraphicsPath> FOctagon, FSquare;
};

class TPatternTileEllenbogen : public TPatternTileBasic {
public:
    TPatternTileEllenbogen();
    ~TPatternTileEllenbogen() override;
    static std::unique_ptr<TPatternTileEllenbogen> CreateCopy(const TPatternTileBasic& source);
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;

    float StoneLength = 200; // 50..1000
    bool Mirrored = false;
    std::unique_ptr<TPatternFill> FillH;
    std::unique_ptr<TPatternFill> FillV;

    bool Walk(const TGPRectF& b, TWalker& walker) override;
    void StepColors() override;
    void ResetCursors() override;
    TGPPointF Steps() const override;
    std::vector<TCellTile> CellTiles() override;

protected:
    void BuildFigures(TGPGraphicsPath& joint) override;
    void FillCell(TGPGraphics& graphics, const TGPPointF& p) override;
    void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) override;
    void SkipCells(std::int64_t count) override;

private:
    TGPRectF FStoneH, FStoneV;
    int FRow = 0;
};

class TPatternTileParkett : public TPatternTileBasic {
public:
    TPatternTileParkett();
    ~TPatternTileParkett() override;
    static std::unique_ptr<TPatternTileParkett> CreateCopy(const TPatternTileBasic& source);
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    // Stores the layout; the cells run in rows for layouts 0 to 2, else in columns.
    void SetLayout(std::uint8_t layout);
    std::uint8_t Layout() const { return FLayout; }
    bool Horizontal() const { return FHorizontal; }

    float StoneLength = 100; // 50..1000
    std::unique_ptr<TPatternFill> FillH1, FillH2, FillV1, FillV2;
    std::uint8_t VerticalFirst = 1; // 0..1

    bool Walk(const TGPRectF& b, TWalker& walker) override;
    void StepColors() override;
    void ResetCursors() override;
    TGPPointF Steps() const override;
    std::vector<TCellTile> CellTiles() override;

protected:
    void BuildFigures(TGPGraphicsPath& joint) override;
    void FillCell(TGPGraphics& graphics, const TGPPointF& p) override;
    void AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p) override;
    void SkipCells(std::int64_t count) override;

private:
    std::uint8_t FLayout = 0; // 0..4
    bool FHorizontal = true;
    TGPRectF FH1, FH2, FV1, FV2;
    int FCount = 0;
};
