/*
 * Paints a rectangle with tiles and the joints between them, and copies, reads and writes the
 * tiles' settings. The common part decides how to draw: one average colour where cells are finer
 * than pixels, a kept texture where a kind has one, else a walk that paints cell by cell. Each
 * kind supplies the geometry (Steps, Walk, figures) and the colour order (FillCell, SkipCells,
 * StepColors). A walk lays a row, notes the row's state in a member and then calls RowDone, from
 * which StepColors picks the next row's first colour. BuildFigures must run before FillCell,
 * because rhombi and hexagons paint the outline it leaves in FTile.
 */
#include "drawing/PatternTiles.h"

#include "drawing/PatternAverage.h"
#include "drawing/PatternShown.h"
#include "drawing/PatternTileSupport.h"

#include <limits>

using namespace PatternTileSupport;

namespace {

// The cells whose reach (about their origin) can reach the area shown (in the walk's coordinates),
// every cell when it is not known: a line of cells is wanted from the first to the last that can.
struct TReachWalker : TPatternTileBasic::TWalker {
    bool Known = false;
    TGPRectF Shown, Reach;
    // Edges that only touch count as meeting, so a cell bordering on the shown area is painted
    // rather than passed over.
    bool Meets(const TGPPointF& p) const
    {
        return !Known
            || (p.X + Reach.X <= Shown.X + Shown.Width && p.X + Reach.X + Reach.Width >= Shown.X
                && p.Y + Reach.Y <= Shown.Y + Shown.Height && p.Y + Reach.Y + Reach.Height >= Shown.Y);
    }
    // Tests the line across its direction first; false tells WalkLine to count the whole line as
    // skipped without making a cell. Otherwise from and to bound the cell origins along the line,
    // not the cells' edges.
    bool LineReach(bool alongX, float fixed, float& from, float& to) const override
    {
        if (!Known)
            return TWalker::LineReach(alongX, fixed, from, to);
        const float across = alongX ? Reach.Y : Reach.X, acrossSize = alongX ? Reach.Height : Reach.Width;
        const float shownAcross = alongX ? Shown.Y : Shown.X, shownAcrossSize = alongX ? Shown.Height : Shown.Width;
        if (!(fixed + across <= shownAcross + shownAcrossSize && fixed + across + acrossSize >= shownAcross))
            return false;
        const float along = alongX ? Reach.X : Reach.Y, alongSize = alongX ? Reach.Width : Reach.Height;
        const float shownAlong = alongX ? Shown.X : Shown.Y, shownAlongSize = alongX ? Shown.Width : Shown.Height;
        // The origin may lie before the shown area by as much as the cell reaches forward. With a
        // reach of 0 to 105 and a shown area of 0 to 500, origins from -105 to 500 are wanted.
        from = shownAlong - (along + alongSize);
        to = shownAlong + shownAlongSize - along;
        return true;
    }
};

// Paints the cells that can reach what the device shows; the colours of the others are taken as
// painting them would take them, before the colour steps of their row.
struct TShownCellWalker : TReachWalker {
    // Does the actual painting; this walker only decides which cells get to it.
    TFillWalker Painter;
    std::function<void(std::int64_t)> Skip;
    // Cells passed over whose colours are not yet taken from the fill. They are gathered so that a
    // long stretch costs one call of Skip.
    std::int64_t Passed = 0;
    TShownCellWalker(TGPGraphics& g, const TGPGraphicsPath* joint, const TGPBrush* brush) : Painter(g, joint, brush) {}
    // The cells of a wanted stretch are tested once more, and one that fails is counted like those
    // WalkLine skips, so that it still uses up its colour.
    void Cell(const TGPPointF& p) override
    {
        if (!Meets(p)) {
            ++Passed;
            return;
        }
        // The colours of the cells before this one must be taken first, or this tile would get the
        // colour of an earlier cell and the pattern would change with the part shown.
        TakePassed();
        Painter.Cell(p);
    }
    void Skipped(std::int64_t count) override { Passed += count; }
    void RowDone() override
    {
        // Cells left over at the row's end belong to this row's colours, so they are taken before
        // the painter steps the start for the next one.
        TakePassed();
        Painter.RowDone();
    }
    // Skip must be set before a walk begins, since calling an empty std::function throws. Clearing
    // the count afterwards keeps cells from being taken twice.
    void TakePassed()
    {
        if (Passed > 0)
            Skip(Passed);
        Passed = 0;
    }
};

} // namespace

// Without knowledge of a shown area the line has no bounds: no position lies before minus
// infinity, so WalkLine skips nothing and hands over the line's cells from its start.
bool TPatternTileBasic::TWalker::LineReach(bool, float, float& from, float& to) const
{
    from = -std::numeric_limits<float>::infinity();
    to = std::numeric_limits<float>::infinity();
    return true;
}

// --- common ---------------------------------------------------------------------------------------

TPatternTileBasic::~TPatternTileBasic() = default;

// The kind goes first, because ReadTileObject needs it to choose the class before the remaining
// fields can be read. The kinds' own writers therefore call this before writing anything.
void TPatternTileBasic::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(FKind);
}

// CreateCopy casts the source to its own class, so FKind has to agree with the object's real
// class; otherwise the result is a tile with default settings.
std::unique_ptr<TPatternTileBasic> TPatternTileBasic::Clone() const
{
    switch (FKind) {
    case tkRaute: return TPatternTileRaute::CreateCopy(*this);
    case tkSechseck: return TPatternTileSechseck::CreateCopy(*this);
    case tkAchteck: return TPatternTileAchteck::CreateCopy(*this);
    case tkEllenbogen: return TPatternTileEllenbogen::CreateCopy(*this);
    case tkParkett: return TPatternTileParkett::CreateCopy(*this);
    default: return TPatternTileRechteck::CreateCopy(*this);
    }
}

std::unique_ptr<TPatternTileBasic> ReadTileObject(TReader& reader)
{
    // Only the low seven bits choose the kind. A number that matches no case is read on as a
    // rectangle tile, with the rectangle's field order.
    const int kind = reader.ReadInteger() & 0x7F;
    std::unique_ptr<TPatternTileBasic> tile;
    switch (kind) {
    case tkRaute: tile = std::make_unique<TPatternTileRaute>(); break;
    case tkSechseck: tile = std::make_unique<TPatternTileSechseck>(); break;
    case tkAchteck: tile = std::make_unique<TPatternTileAchteck>(); break;
    case tkEllenbogen: tile = std::make_unique<TPatternTileEllenbogen>(); break;
    case tkParkett: tile = std::make_unique<TPatternTileParkett>(); break;
    default: tile = std::make_unique<TPatternTileRechteck>(); break;
    }
    tile->ReadFromReader(reader);
    // Must follow the reading, since a cache is drawn from the fields just read.
    tile->UpdateCache();
    return tile;
}

// Moves the fill on as if count tiles had been painted. Fills at random share one allowance per
// drawing, which bounds the work for huge fields: with 10 left and 15 asked, 10 are skipped, and
// later calls skip none. Other fills take the full count, so their colour order stays exact.
void TPatternTileBasic::SkipFill(TPatternFill& fill, std::int64_t count)
{
    if (fill.IsRandom()) {
        count = std::min(count, FRandomSkips);
        FRandomSkips -= count;
    }
    fill.SkipFills(count);
}

// Uses the smaller scale of the device. At 0.2 pixels per unit a cell of 4 by 4 covers 0.64 of a
// pixel and counts as finer; one of 100 by 2 covers 8 pixels but is only 0.4 of a pixel across,
// and counts as well.
bool TPatternTileBasic::FinerThanPixels(const TGPGraphics& graphics) const
{
    const TGPPointF step = Steps();
    double least = 0, most = 0;
    PixelsPerUnit(graphics, least, most);
    // Steps that do not advance are no case for the average, which divides by the cell's area;
    // they are left to the walk, which refuses them.
    if (!StepsAdvance(step.X, step.Y) || !(least > 0))
        return false;
    const double across = std::min(step.X, step.Y) * least;
    return double(step.X) * step.Y * least * least < 1 || across < 0.5;
}

struct TPatternTileBasic::TCellShares {
    // The tiles' colours by their shares, and the share of the cell they cover.
    TMeanColour Tiles;
    double TileShare = 0;
    // What the tiles leave of the cell; zero without joints, so that the background shows through
    // there.
    double JointShare = 0;
};

// Measures one cell, since the others repeat it. A rectangle of 100 by 50 with a gap of 4 covers
// 5000 of 5616 square units, so the tiles' share is 0.89 and the joints' 0.11. The steps must be
// positive, which FinerThanPixels has established before the average is drawn.
TPatternTileBasic::TCellShares TPatternTileBasic::Shares()
{
    TCellShares shares;
    const TGPPointF step = Steps();
    const double cell = double(step.X) * step.Y;
    for (const TCellTile& tile : CellTiles()) {
        const double share = std::clamp(FigureArea(*tile.Outline) / cell, 0.0, 1.0);
        shares.Tiles.Add(MeanColourOf(*tile.Fill, *tile.Outline), share);
        shares.TileShare += share;
    }
    // Several tiles' shares can add up to a little over 1 by rounding, which would make the
    // joints' share negative.
    shares.TileShare = std::min(shares.TileShare, 1.0);
    if (HasJoints())
        shares.JointShare = 1 - shares.TileShare;
    return shares;
}

void TPatternTileBasic::DrawAverage(TGPGraphics& graphics, const TGPRectF& rect)
{
    const TCellShares shares = Shares();
    TMeanColour mean = shares.Tiles;
    mean.Add(TMeanColour::Of(GapColor), shares.JointShare);
    const ARGB colour = mean.ToArgb();
    // An average whose alpha comes out as zero would leave no mark, so no brush is made for it.
    if (colour >> 24) {
        TGPSolidBrush brush(colour);
        graphics.FillRectangle(&brush, rect);
    }
}

// Keeps the given fill's own course over the area instead of averaging it: the joints and the fill
// are laid through strips that cover the proper share of each pixel.
void TPatternTileBasic::DrawAverageWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    const TCellShares shares = Shares();
    // Each pixel takes the joints, then the fill over them, each by its share of the pixel's area:
    // the fill laid over the part t of every pixel leaves 1 - t of what lies beneath, so that the
    // joints' part j of the pixel is laid as j / (1 - t) of it first.
    const double t = shares.TileShare, j = shares.JointShare;
    if (j > 0) {
        TGPGraphicsPath joints(TFillMode::Winding);
        // Shares gives the joints either nothing or all that the tiles leave, so the quotient
        // comes to 1. With t = 0.75 and j = 0.25 the joints cover the pixel whole, and the tiles
        // laid over them leave 0.25 showing.
        AddShareStrips(graphics, 0, t < 1 ? std::min(1.0, j / (1 - t)) : 1.0, joints, &rect);
        TGPSolidBrush brush(GapColor);
        graphics.FillPath(&brush, &joints);
    }
    TGPGraphicsPath tiles(TFillMode::Winding);
    AddShareStrips(graphics, 0, t, tiles, &rect);
    if (tiles.GetPointCount() == 0)
        return;
    // When the graphics cannot paint through the strips it says so by false, and the fill takes
    // them as an ordinary path.
    if (!graphics.PaintThroughPath(tiles, rect, [&](TGPGraphics& band) { fill.Paint(band, rect); }))
        fill.FillPath(graphics, rect, tiles);
}

// Tries the cheapest way first. The tiles are painted in their own fills; DrawWithFill is the
// counterpart that lays one fill across all of them.
void TPatternTileBasic::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!UsableArea(rect))
        return;
    // Undoes the turn made below on whichever return is taken.
    TSavedState state(graphics);
    // Cells finer than the device's pixels: what the eye sees of them.
    if (FinerThanPixels(graphics)) {
        ResetCursors();
        DrawAverage(graphics, rect);
        return;
    }
    // A kept texture holds the tiles unturned, so a turned field always goes through the walk.
    if (Angle == 0 && DrawCached(graphics, rect))
        return;
    ResetCursors();
    // The allowance for skipping random colours is renewed for each drawing, because SkipFill uses
    // it up.
    FRandomSkips = MaxRandomSkips;
    TGPRectF b = rect;
    if (Angle != 0) {
        const TGPPointF c = RectFCenter(rect);
        // The walk stays upright in a turned world, so it must cover the bounds of the rectangle
        // turned the other way, or the corners would stay bare. A square of 100 turned by 45
        // degrees needs a walk over about 141 by 141.
        b = RotatedRectFBounds(rect, Angle * DegToRad);
        RotateTransformAt(graphics, c, -Angle);
    }
    // The outer and the inner figure lie in one path, and the alternate mode leaves the inner one
    // open: the joint colour does not get under the tiles, where a translucent fill would show it.
    TGPGraphicsPath joint(TFillMode::Alternate);
    // Needed even without joints: the figure's bounds give the reach of a cell, and some kinds
    // make the tile outline for FillCell here.
    BuildFigures(joint);
    std::unique_ptr<TGPSolidBrush> jointBrush;
    if (HasJoints())
        jointBrush = std::make_unique<TGPSolidBrush>(GapColor);
    // A large field holds millions of cells of which the device may show a few: the walk paints
    // those that reach what it shows (the joint figure holds the cell's tiles).
    const TShownWorld shown(graphics);
    TShownCellWalker walker(graphics, jointBrush ? &joint : nullptr, jointBrush.get());
    walker.Known = shown.Known();
    walker.Shown = shown.Area();
    walker.Reach = PointBounds(joint);
    walker.Skip = [this](std::int64_t count) { SkipCells(count); };
    walker.Painter.Tiles = [&](const TGPPointF& p) { FillCell(graphics, p); };
    walker.Painter.Step = [this] { StepColors(); };
    // The result is not needed: a walk that cannot advance just ends, and the cells already
    // painted stay.
    Walk(b, walker);
}

// Paints the joints during the walk and only gathers the tiles' origins, then shows the fill, laid
// once over the whole rectangle, through all tiles together. The tiles' own fills and their colour
// cursors are not used.
void TPatternTileBasic::DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    if (!UsableArea(rect))
        return;
    if (FinerThanPixels(graphics)) {
        DrawAverageWithFill(graphics, rect, fill);
        return;
    }
    const TGPPointF c = RectFCenter(rect);
    // The cells that reach what the device shows: their joints are drawn turned, their origins
    // kept for the tiles.
    std::vector<TGPPointF> origins;
    TGPGraphicsPath cell(TFillMode::Winding);
    {
        // The turn holds for the joints only. It is undone at the end of this block so that the
        // fill is painted unturned, with just the tile outlines turned.
        TSavedState state(graphics);
        TGPRectF b = rect;
        if (Angle != 0) {
            b = RotatedRectFBounds(rect, Angle * DegToRad);
            RotateTransformAt(graphics, c, -Angle);
        }
        TGPGraphicsPath joint(TFillMode::Alternate);
        BuildFigures(joint);
        AddCellTiles(cell, TGPPointF{0, 0});
        TGPRectF jointBounds, cellBounds, shown;
        FlattenedPathBounds(joint, jointBounds);
        FlattenedPathBounds(cell, cellBounds);
        // A cell is wanted when either its joint or its tiles reach the shown area, so the reach
        // takes in both.
        const QRectF reach = ToQRectF(jointBounds).united(ToQRectF(cellBounds));
        std::unique_ptr<TGPSolidBrush> jointBrush;
        if (HasJoints())
            jointBrush = std::make_unique<TGPSolidBrush>(GapColor);
        // Skipped cells need no bookkeeping here, as no colour order has to be kept in step.
        struct TShownCells : TReachWalker {
            std::function<void(const TGPPointF&)> Take;
            void Cell(const TGPPointF& p) override
            {
                if (Meets(p))
                    Take(p);
            }
        } walker;
        walker.Known = VisibleWorld(graphics, shown);
        walker.Shown = shown;
        walker.Reach = FromQRectF(reach);
        walker.Take = [&](const TGPPointF& p) {
            if (jointBrush)
                FillPathAt(graphics, *jointBrush, joint, p);
            origins.push_back(p);
        };
        // A walk broken off leaves the joints it has drawn and lays no fill.
        if (!Walk(b, walker))
            return;
    }
    if (origins.empty())
        return;
    // The tiles are turned with their cells.
    std::vector<TGPPointF> turned = origins;
    TGPGraphicsPath turnedCell(cell);
    if (Angle != 0) {
        // Turning a cell about the centre c equals turning its origin about c and spinning its
        // figure about its own origin. Hence the origins take one matrix and the single cell
        // figure the other, and one turned figure serves for all positions.
        TGPMatrix turn, spin;
        turn.RotateAt(-Angle, c);
        spin.Rotate(-Angle);
        turn.TransformPoints(turned.data(), int(turned.size()));
        turnedCell.Transform(&spin);
    }
    // Makes the cell at index i from its unturned origin and then turns it as a whole. Starting
    // from the turned origins would apply the turn twice.
    const auto built = [&](std::size_t i, TGPGraphicsPath& copy) {
        AddCellTiles(copy, origins[i]);
        if (Angle != 0) {
            TGPMatrix turn;
            turn.RotateAt(-Angle, c);
            copy.Transform(&turn);
        }
    };
    if (graphics.PaintThroughCopies(
            turnedCell, turned, rect, [&](TGPGraphics& band) { fill.Paint(band, rect); }, built))
        return;
    // Where the device takes the area better as a clip (a vector page, with few tiles).
    TGPGraphicsPath tiles(TFillMode::Winding);
    for (const TGPPointF& p : origins)
        AddCellTiles(tiles, p);
    if (Angle != 0) {
        TGPMatrix turn;
        turn.RotateAt(-Angle, c);
        tiles.Transform(&turn);
    }
    fill.FillPath(graphics, rect, tiles);
}

// --- rectangles -----------------------------------------------------------------------------------

TPatternTileRechteck::TPatternTileRechteck()
    : TPatternTileBasic(tkRechteck), TileFill(ListFill(0xFFB22222, 0xFFCD853F, false))
{
    GapWidth = 4;
}

TPatternTileRechteck::~TPatternTileRechteck() = default;

// A source of another kind yields a tile with the default settings. The fill is copied too, so
// that the copy steps its colours independently of the source.
std::unique_ptr<TPatternTileRechteck> TPatternTileRechteck::CreateCopy(const TPatternTileBasic& source)
{
    auto t = std::make_unique<TPatternTileRechteck>();
    if (auto* s = dynamic_cast<const TPatternTileRechteck*>(&source)) {
        t->TileWidth = s->TileWidth;
        t->TileHeight = s->TileHeight;
        t->GapWidth = s->GapWidth;
        t->RowOffset = s->RowOffset;
        t->Continuous = s->Continuous;
        t->TileFill = TPatternFill::CreateCopy(*s->TileFill);
        t->GapColor = s->GapColor;
        t->Angle = s->Angle;
    }
    return t;
}

// The order of the fields must match WriteToWriter; the kind before them has already been read.
void TPatternTileRechteck::ReadFromReader(TReader& reader)
{
    TileWidth = ReadSize(reader, 100);
    TileHeight = ReadSize(reader, 50);
    GapWidth = ReadSingle(reader, 0, 1000, 4);
    RowOffset = std::uint8_t(ReadIntIn(reader, 0, 3));
    Continuous = reader.ReadBoolean();
    GapColor = ReadARGB(reader);
    Angle = ReadSingle(reader, -180, 180, 0);
    TileFill = TPatternFill::CreateFromReader(reader);
}

void TPatternTileRechteck::WriteToWriter(TWriter& writer) const
{
    TPatternTileBasic::WriteToWriter(writer);
    writer.WriteFloat(TileWidth);
    writer.WriteFloat(TileHeight);
    writer.WriteFloat(GapWidth);
    writer.WriteInteger(RowOffset);
    writer.WriteBoolean(Continuous);
    writer.WriteInteger(qint64(GapColor));
    writer.WriteFloat(Angle);
    TileFill->WriteToWriter(writer);
}

// The outer rectangle is one unit larger than the step, so that neighbouring joints overlap and no
// seam opens. For 100 by 50 with a gap of 4 it measures 105 by 55 at steps of 104 and 54, and the
// tile sits at (2, 2), half a gap on each side.
void TPatternTileRechteck::BuildFigures(TGPGraphicsPath& joint)
{
    const float g = GapWidth;
    joint.AddRectangle(TGPRectF{0, 0, TileWidth + g + 1, TileHeight + g + 1});
    joint.AddRectangle(TGPRectF{g / 2, g / 2, TileWidth, TileHeight});
}

void TPatternTileRechteck::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    const float g = GapWidth;
    TileFill->FillRect(graphics, TGPRectF{p.X + g / 2, p.Y + g / 2, TileWidth, TileHeight}, true, nullptr);
}

void TPatternTileRechteck::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    const float g = GapWidth;
    AddRect(path, TGPRectF{p.X + g / 2, p.Y + g / 2, TileWidth, TileHeight});
}

// A cell holds one tile, so cells and fills count alike.
void TPatternTileRechteck::SkipCells(std::int64_t count)
{
    SkipFill(*TileFill, count);
}

void TPatternTileRechteck::ResetCursors()
{
    TileFill->ResetCursors();
}

// Chooses the first colour of the next row from FRow, the place in the shift cycle of the row just
// laid. A shifted row starts with a tile partly left of the area, and the start colour is moved
// where that tile enters or drops out at the left.
void TPatternTileRechteck::StepColors()
{
    TPatternFill& f = *TileFill;
    const int k = FRow;
    if (f.FixedColor)
        f.StepStart(1);
    else if (Continuous) {
        // The tiles creep along row by row. At a quarter's shift the extra left tile enters after
        // row 0, so the start goes back by one; at three quarters it drops out after row 3, so the
        // start goes forward by one. In between, the same tile stays first.
        if (k == 0 && RowOffset != 3)
            f.StepStart(-1);
        else if (k == 3 && RowOffset == 3)
            f.StepStart(1);
        else
            f.Restart();
    } else if (RowOffset == 3) {
        // Rows alternate between unshifted and shifted here. After an even row the same colour
        // begins again, and after an odd one the start moves on.
        if (k == 0 || k == 2)
            f.Restart();
        else
            f.StepStart(1);
    } else if (k == 0 || (k == 2 && RowOffset == 1))
        f.StepStart(-1);
    else
        f.Restart();
}

namespace {
// The shift of the next row and the row counter after a row of the rectangle tiling.
struct TRowShift {
    // The shift of the current row, kept from 0 to below the tile's width; 0 means the row starts
    // at the left edge.
    float S = 0;
    int K = 0;
    // The counter runs through 4 rows for shifts of a quarter or three quarters, through 2 for a
    // half, and stays 0 without a shift. Continuous shifts add up and wrap at the width: three
    // quarters of 100 give 0, 75, 50, 25, 0. Otherwise rows alternate, giving 0, 75, 0, 75.
    void Next(std::uint8_t rowOffset, bool continuous, float width)
    {
        const float f = rowOffset == 1 ? 0.25f : rowOffset == 2 ? 0.5f : rowOffset == 3 ? 0.75f : 0.0f;
        ++K;
        if (rowOffset == 0 || ((rowOffset == 1 || rowOffset == 3) && K >= 4) || (rowOffset == 2 && K >= 2))
            K = 0;
        if (rowOffset == 0)
            S = 0;
        else if (continuous) {
            S += f * width;
            if (S >= width)
                S -= width;
        } else
            S = S > 0 ? 0 : f * width;
    }
    // A shifted row begins before the left edge so that no gap stays there: with a width of 100
    // and a shift of 75 it starts 25 units to the left.
    float Start(float left, float width) const { return S > 0 ? left - (width - S) : left; }
};
} // namespace

// Gives the starts of the first count rows from the same shift sequence as Walk, so that the two
// agree; any change to the order of steps there must be made here too.
std::vector<float> TPatternTileRechteck::RowStarts(const TGPRectF& b, int count) const
{
    std::vector<float> starts;
    TRowShift shift;
    for (int i = 0; i < count; ++i) {
        starts.push_back(shift.Start(b.X, TileWidth));
        shift.Next(RowOffset, Continuous, TileWidth);
    }
    return starts;
}

bool TPatternTileRechteck::Walk(const TGPRectF& b, TWalker& walker)
{
    const TGPPointF step = Steps();
    if (!StepsAdvance(step.X, step.Y))
        return false;
    TRowShift shift;
    for (float y = b.Y; y <= b.Y + b.Height; y += step.Y) {
        if (!WalkLine(walker, true, y, shift.Start(b.X, TileWidth), b.X + b.Width, step.X))
            return false;
        // StepColors reads this during RowDone, so it must be set first; the shift moves on only
        // afterwards, when the finished row's colours are settled.
        FRow = shift.K;
        walker.RowDone();
        shift.Next(RowOffset, Continuous, TileWidth);
    }
    return true;
}

TGPPointF TPatternTileRechteck::Steps() const
{
    return TGPPointF{TileWidth + GapWidth, TileHeight + GapWidth};
}

// The outline lies at the cell's origin and is owned by the entry; the fill is only borrowed and
// must outlive it.
std::vector<TPatternTileBasic::TCellTile> TPatternTileRechteck::CellTiles()
{
    auto tile = std::make_shared<TGPGraphicsPath>();
    AddCellTiles(*tile, TGPPointF{0, 0});
    return {{TileFill.get(), tile}};
}

// --- rhombi ---------------------------------------------------------------------------------------

TPatternTileRaute::TPatternTileRaute() : TPatternTileBasic(tkRaute), TileFill(ListFill(0xFF008000, 0xFFFFA500, true))
{
    GapWidth = 4;
    // The texture is not tied to the fields, so it has to be made anew whenever one of them or the
    // fill changes.
    UpdateCache();
}

TPatternTileRaute::~TPatternTileRaute() = default;

std::unique_ptr<TPatternTileRaute> TPatternTileRaute::CreateCopy(const TPatternTileBasic& source)
{
    auto t = std::make_unique<TPatternTileRaute>();
    if (auto* s = dynamic_cast<const TPatternTileRaute*>(&source)) {
        t->TileWidth = s->TileWidth;
        t->TileHeight = s->TileHeight;
        t->TileFill = TPatternFill::CreateCopy(*s->TileFill);
        t->GapWidth = s->GapWidth;
        t->GapColor = s->GapColor;
        t->Angle = s->Angle;
        // Replaces the texture that the constructor made from the default settings.
        t->UpdateCache();
    }
    return t;
}

// Leaves the old texture in place; ReadTileObject renews it after this returns.
void TPatternTileRaute::ReadFromReader(TReader& reader)
{
    TileWidth = ReadSize(reader, 90);
    TileHeight = ReadSize(reader, 150);
    GapWidth = ReadSingle(reader, 0, 1000, 4);
    GapColor = ReadARGB(reader);
    Angle = ReadSingle(reader, -180, 180, 0);
    TileFill = TPatternFill::CreateFromReader(reader);
}

void TPatternTileRaute::WriteToWriter(TWriter& writer) const
{
    TPatternTileBasic::WriteToWriter(writer);
    writer.WriteFloat(TileWidth);
    writer.WriteFloat(TileHeight);
    writer.WriteFloat(GapWidth);
    writer.WriteInteger(qint64(GapColor));
    writer.WriteFloat(Angle);
    TileFill->WriteToWriter(writer);
}

// The gap is split into s and c in the ratio of width to height, so that the joint's edges run
// parallel to the tile's. For 90 by 150 with a gap of 4, d is about 174.9, s about 2.06 and c
// about 3.43. A tile of no size gets no offsets instead of a division by zero.
void TPatternTileRaute::Outline(TGPGraphicsPath& path, const TGPPointF& p) const
{
    const float w = TileWidth, h = TileHeight, g = GapWidth;
    const float d = std::sqrt(w * w + h * h);
    const float s = d > 0 ? g * w / d : 0, c = d > 0 ? g * h / d : 0;
    const TGPPointF pts[4] = {{p.X + w / 2 + s, p.Y + c},
                              {p.X + w + s, p.Y + h / 2 + c},
                              {p.X + w / 2 + s, p.Y + h + c},
                              {p.X + s, p.Y + h / 2 + c}};
    path.AddPolygon(pts, 4);
}

void TPatternTileRaute::BuildFigures(TGPGraphicsPath& joint)
{
    const float w = TileWidth, h = TileHeight, g = GapWidth;
    const float d = std::sqrt(w * w + h * h);
    const float s = d > 0 ? g * w / d : 0, c = d > 0 ? g * h / d : 0;
    // The outer rhombus spans w + 2s by h + 2c, exactly the column step and two row steps, so that
    // neighbouring joints meet edge to edge.
    const TGPPointF outer[4] = {{w / 2 + s, 0}, {w + 2 * s, h / 2 + c}, {w / 2 + s, h + 2 * c}, {0, h / 2 + c}};
    joint.AddPolygon(outer, 4);
    Outline(joint, TGPPointF{0, 0});
    // Kept for FillCell, which moves this one outline to each cell.
    FTile = std::make_unique<TGPGraphicsPath>();
    Outline(*FTile, TGPPointF{0, 0});
}

void TPatternTileRaute::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    TileFill->FillPathAt(graphics, *FTile, p, true, nullptr);
}

void TPatternTileRaute::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    Outline(path, p);
}

void TPatternTileRaute::SkipCells(std::int64_t count)
{
    SkipFill(*TileFill, count);
}

void TPatternTileRaute::ResetCursors()
{
    TileFill->ResetCursors();
}

// FShiftedRow describes the row just laid. After an unshifted row the next one begins half a cell
// further left, so its start goes back by one; after a shifted row the colours begin again. A
// fixed-colour fill goes back by one after each row.
void TPatternTileRaute::StepColors()
{
    if (TileFill->FixedColor || !FShiftedRow)
        TileFill->StepStart(-1);
    else
        TileFill->Restart();
}

bool TPatternTileRaute::Walk(const TGPRectF& b, TWalker& walker)
{
    const float w = TileWidth, h = TileHeight, g = GapWidth;
    const float d = std::sqrt(w * w + h * h);
    const float s = d > 0 ? g * w / d : 0, c = d > 0 ? g * h / d : 0;
    const TGPPointF step = Steps();
    if (!StepsAdvance(step.X, step.Y))
        return false;
    bool shifted = true;
    // Starts one row step above the area with a shifted row, whose lower halves fill the notches
    // between the tips of the first full row. At 90 by 150 with a gap of 4 that is about 78.4
    // units up and 47.1 to the left.
    for (float y = b.Y - h / 2 - c; y <= b.Y + b.Height; y += step.Y) {
        const float start = shifted ? b.X - w / 2 - s : b.X;
        if (!WalkLine(walker, true, y, start, b.X + b.Width, step.X))
            return false;
        FShiftedRow = shifted;
        walker.RowDone();
        shifted = !shifted;
    }
    return true;
}

// Rows interlock, so the row step is only half the figure's height. A step cell of about 94.1 by
// 78.4 thus holds the area of just one rhombus, which is what Shares relies on.
TGPPointF TPatternTileRaute::Steps() const
{
    const float w = TileWidth, h = TileHeight, g = GapWidth;
    const float d = std::sqrt(w * w + h * h);
    const float s = d > 0 ? g * w / d : 0, c = d > 0 ? g * h / d : 0;
    return TGPPointF{w + 2 * s, h / 2 + c};
}

std::vector<TPatternTileBasic::TCellTile> TPatternTileRaute::CellTiles()
{
    auto tile = std::make_shared<TGPGraphicsPath>();
    Outline(*tile, TGPPointF{0, 0});
    return {{TileFill.get(), tile}};
}

// Draws a repeating piece of the pattern once, at one pixel per unit, for DrawCached to lay as a
// texture. Random fills have no repeating piece, and turned fields do not use the cache, so both
// go without.
void TPatternTileRaute::UpdateCache()
{
    // Dropped first, so that an early return leaves no outdated texture and the call of Draw below
    // takes the walk instead of the old picture.
    FCache.reset();
    if (TileFill->IsRandom() || Angle != 0)
        return;
    const float w = TileWidth, h = TileHeight, g = GapWidth;
    const float d = std::sqrt(w * w + h * h);
    const float s = d > 0 ? g * w / d : 0, c = d > 0 ? g * h / d : 0;
    const int n = TileFill->VariantCount();
    // The piece holds as many cells each way as the fill has variants, so that the colours join up
    // at its edges. With 2 variants, tiles of 90 by 150 and a gap of 4 it is about 188 by 314
    // pixels.
    const std::int64_t width = GpRound((w + 2 * s) * float(n));
    const std::int64_t height = GpRound((h + 2 * c) * float(n));
    // The product is taken in 64 bits, so large tiles cannot overflow it. A piece above the limit
    // is not kept, and the field is walked at each drawing.
    if (n < 1 || width < 1 || height < 1 || width * height > MaxCachePixels)
        return;
    TGPBitmap bitmap(int(width), int(height), TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&bitmap);
        graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
        Draw(*graphics, TGPRectF{0, 0, float(width), float(height)});
    }
    FCache = std::make_unique<TGPTextureBrush>(&bitmap, TWrapMode::Tile);
}

bool TPatternTileRaute::DrawCached(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!FCache)
        return false;
    // The brush lives on between drawings, so earlier shifts would add up without the reset. The
    // shift puts the piece's corner at the rectangle's, where the walk would begin.
    FCache->ResetTransform();
    FCache->TranslateTransform(rect.X, rect.Y, TMatrixOrder::Prepend);
    graphics.FillRectangle(FCache.get(), rect);
    return true;
}

// --- hexagons -------------------------------------------------------------------------------------

TPatternTileSechseck::TPatternTileSechseck() : TPatternTileBasic(tkSechseck), TileFill(TPatternFill::Create())
{
    GapWidth = 5;
}

TPatternTileSechseck::~TPatternTileSechseck() = default;

std::unique_ptr<TPatternTileSechseck> TPatternTileSechseck::CreateCopy(const TPatternTileBasic& source)
{
    auto t = std::make_unique<TPatternTileSechseck>();
    if (auto* s = dynamic_cast<const TPatternTileSechseck*>(&source)) {
        t->TileSize = s->TileSize;
        t->TileFill = TPatternFill::CreateCopy(*s->TileFill);
        t->OnPoint = s->OnPoint;
        t->GapWidth = s->GapWidth;
        t->GapColor = s->GapColor;
        t->Angle = s->Angle;
    }
    return t;
}

void TPatternTileSechseck::ReadFromReader(TReader& reader)
{
    TileSize = ReadSize(reader, 150);
    OnPoint = reader.ReadBoolean();
    GapWidth = ReadSingle(reader, 0, 1000, 5);
    GapColor = ReadARGB(reader);
    Angle = ReadSingle(reader, -180, 180, 0);
    TileFill = TPatternFill::CreateFromReader(reader);
}

void TPatternTileSechseck::WriteToWriter(TWriter& writer) const
{
    TPatternTileBasic::WriteToWriter(writer);
    writer.WriteFloat(TileSize);
    writer.WriteBoolean(OnPoint);
    writer.WriteFloat(GapWidth);
    writer.WriteInteger(qint64(GapColor));
    writer.WriteFloat(Angle);
    TileFill->WriteToWriter(writer);
}

// Corners lie 60 degrees apart about (0, 0), so a hexagon cell's origin is its centre, not its top
// left corner. Starting at 90 degrees puts a corner straight above and below the centre; starting
// at 0 puts the corners left and right.
void TPatternTileSechseck::Corners(float radius, TGPPointF out[6]) const
{
    const double a0 = OnPoint ? 90 : 0;
    for (int i = 0; i < 6; ++i)
        out[i] = RotatePoint(TGPPointF{0, 0}, TGPPointF{radius, 0}, (a0 + i * 60) * DegToRad);
}

void TPatternTileSechseck::BuildFigures(TGPGraphicsPath& joint)
{
    TGPPointF inner[6], outer[6];
    Corners(TileSize / 2, inner);
    // The gap widens the distance between opposite corners, so the joint between two facing sides
    // is narrower than GapWidth: a gap of 5 gives about 4.33.
    Corners((TileSize + GapWidth) / 2, outer);
    joint.AddPolygon(outer, 6);
    joint.AddPolygon(inner, 6);
    FTile = std::make_unique<TGPGraphicsPath>();
    FTile->AddPolygon(inner, 6);
}

void TPatternTileSechseck::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    TileFill->FillPathAt(graphics, *FTile, p, true, nullptr);
}

// Works out the corners itself instead of using FTile, because the average is drawn before
// BuildFigures has run.
void TPatternTileSechseck::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    TGPPointF inner[6];
    Corners(TileSize / 2, inner);
    for (auto& q : inner) {
        q.X += p.X;
        q.Y += p.Y;
    }
    path.AddPolygon(inner, 6);
}

void TPatternTileSechseck::SkipCells(std::int64_t count)
{
    SkipFill(*TileFill, count);
}

void TPatternTileSechseck::ResetCursors()
{
    TileFill->ResetCursors();
}

// FNextShifted describes the row to come, not the one just laid. A shifted row begins half a step
// to the right and takes the colours from the same start; the return to the left edge moves the
// start back by one.
void TPatternTileSechseck::StepColors()
{
    if (TileFill->FixedColor)
        TileFill->StepStart(1);
    else if (FNextShifted)
        TileFill->Restart();
    else
        TileFill->StepStart(-1);
}

bool TPatternTileSechseck::Walk(const TGPRectF& b, TWalker& walker)
{
    const TGPPointF step = Steps();
    const float colStep = step.X, rowStep = step.Y;
    if (!StepsAdvance(colStep, rowStep))
        return false;
    bool shifted = false;
    // Cells are placed by their centres, and one centred beyond the right or bottom edge still
    // reaches back into the area, so rows and columns run one step further.
    for (float y = b.Y; y <= b.Y + b.Height + rowStep; y += rowStep) {
        const float start = shifted ? b.X + colStep / 2 : b.X;
        if (!WalkLine(walker, true, y, start, b.X + b.Width + colStep, colStep))
            return false;
        shifted = !shifted;
        // Set after the flip and before RowDone, so that StepColors learns how the next row will
        // lie.
        FNextShifted = shifted;
        walker.RowDone();
    }
    return true;
}

// The steps come from the outer hexagon, so that the joint figures meet without gaps. For a size
// of 150 and a gap of 5 its radius is 77.5: on point the steps are about 134.2 by 116.25,
// otherwise 232.5 by 67.1. In both cases a step cell has the area of one outer hexagon.
TGPPointF TPatternTileSechseck::Steps() const
{
    TGPPointF o[6];
    Corners((TileSize + GapWidth) / 2, o);
    if (OnPoint)
        return TGPPointF{o[5].X - o[1].X, std::fabs(o[3].Y - o[1].Y)};
    return TGPPointF{o[1].X - o[2].X + TileSize + GapWidth, o[1].Y - o[0].Y};
}

std::vector<TPatternTileBasic::TCellTile> TPatternTileSechseck::CellTiles()
{
    auto tile = std::make_shared<TGPGraphicsPath>();
    AddCellTiles(*tile, TGPPointF{0, 0});
    return {{TileFill.get(), tile}};
}
