#include "drawing/PatternTiles.h"

#include "drawing/PatternShown.h"
#include "drawing/PatternTileSupport.h"

using namespace PatternTileSupport;

namespace {

// Paints the cells that can reach what the device shows; the colours of the others are taken as
// painting them would take them, before the colour steps of their row.
struct TShownCellWalker : TFillWalker {
    const TShownWorld& Shown;
    TGPRectF Reach;
    std::function<void(std::int64_t)> Skip;
    std::int64_t Skipped = 0;
    TShownCellWalker(TGPGraphics& g, const TGPGraphicsPath* joint, const TGPBrush* brush, const TShownWorld& shown)
        : TFillWalker(g, joint, brush), Shown(shown)
    {
    }
    void Cell(const TGPPointF& p) override
    {
        if (!Shown.MeetsAt(Reach, p)) {
            ++Skipped;
            return;
        }
        TakeSkipped();
        TFillWalker::Cell(p);
    }
    void RowDone() override
    {
        TakeSkipped();
        TFillWalker::RowDone();
    }
    void TakeSkipped()
    {
        if (Skipped > 0)
            Skip(Skipped);
        Skipped = 0;
    }
};

} // namespace

// --- common ---------------------------------------------------------------------------------------

TPatternTileBasic::~TPatternTileBasic() = default;

void TPatternTileBasic::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(FKind);
}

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
    tile->UpdateCache();
    return tile;
}

void TPatternTileBasic::Draw(TGPGraphics& graphics, const TGPRectF& rect)
{
    if (!UsableArea(rect))
        return;
    TSavedState state(graphics);
    if (Angle == 0 && DrawCached(graphics, rect))
        return;
    TGPRectF b = rect;
    if (Angle != 0) {
        const TGPPointF c = RectFCenter(rect);
        b = RotatedRectFBounds(rect, Angle * DegToRad);
        RotateTransformAt(graphics, c, -Angle);
    }
    TGPGraphicsPath joint(TFillMode::Alternate);
    BuildFigures(joint);
    std::unique_ptr<TGPSolidBrush> jointBrush;
    if (HasJoints())
        jointBrush = std::make_unique<TGPSolidBrush>(GapColor);
    ResetCursors();
    // A large field holds hundreds of thousands of cells of which the device may show a few:
    // the walk paints those that reach what it shows (the joint figure holds the cell's tiles).
    const TShownWorld shown(graphics);
    TShownCellWalker walker(graphics, jointBrush ? &joint : nullptr, jointBrush.get(), shown);
    walker.Reach = PointBounds(joint);
    walker.Skip = [this](std::int64_t count) { SkipCells(count); };
    walker.Tiles = [&](const TGPPointF& p) { FillCell(graphics, p); };
    walker.Step = [this] { StepColors(); };
    Walk(b, walker);
}

void TPatternTileBasic::DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    if (!UsableArea(rect))
        return;
    const TGPPointF c = RectFCenter(rect);
    // The cells that reach what the device shows: their joints are drawn turned, their origins
    // kept for the tiles.
    std::vector<TGPPointF> origins;
    TGPGraphicsPath cell(TFillMode::Winding);
    {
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
        const QRectF reach = ToQRectF(jointBounds).united(ToQRectF(cellBounds));
        const bool culled = VisibleWorld(graphics, shown);
        std::unique_ptr<TGPSolidBrush> jointBrush;
        if (HasJoints())
            jointBrush = std::make_unique<TGPSolidBrush>(GapColor);
        struct TShownCells : TWalker {
            std::function<void(const TGPPointF&)> Take;
            void Cell(const TGPPointF& p) override { Take(p); }
        } walker;
        walker.Take = [&](const TGPPointF& p) {
            if (culled && !reach.translated(p.X, p.Y).intersects(ToQRectF(shown)))
                return;
            if (jointBrush)
                FillPathAt(graphics, *jointBrush, joint, p);
            origins.push_back(p);
        };
        if (!Walk(b, walker))
            return;
    }
    if (origins.empty())
        return;
    // The tiles are turned with their cells.
    std::vector<TGPPointF> turned = origins;
    TGPGraphicsPath turnedCell(cell);
    if (Angle != 0) {
        TGPMatrix turn, spin;
        turn.RotateAt(-Angle, c);
        spin.Rotate(-Angle);
        turn.TransformPoints(turned.data(), int(turned.size()));
        turnedCell.Transform(&spin);
    }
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

void TPatternTileRechteck::SkipCells(std::int64_t count)
{
    TileFill->SkipFills(count);
}

void TPatternTileRechteck::ResetCursors()
{
    TileFill->ResetCursors();
}

void TPatternTileRechteck::StepColors()
{
    TPatternFill& f = *TileFill;
    const int k = FRow;
    if (f.FixedColor)
        f.StepStart(1);
    else if (Continuous) {
        if (k == 0 && RowOffset != 3)
            f.StepStart(-1);
        else if (k == 3 && RowOffset == 3)
            f.StepStart(1);
        else
            f.Restart();
    } else if (RowOffset == 3) {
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
    float S = 0;
    int K = 0;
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
    float Start(float left, float width) const { return S > 0 ? left - (width - S) : left; }
};
} // namespace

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
    const float stepX = TileWidth + GapWidth, stepY = TileHeight + GapWidth;
    if (!WalkFits(b, stepX, stepY))
        return false;
    TRowShift shift;
    for (float y = b.Y; y <= b.Y + b.Height; y += stepY) {
        for (float x = shift.Start(b.X, TileWidth); x <= b.X + b.Width; x += stepX)
            walker.Cell(TGPPointF{x, y});
        FRow = shift.K;
        walker.RowDone();
        shift.Next(RowOffset, Continuous, TileWidth);
    }
    return true;
}

// --- rhombi ---------------------------------------------------------------------------------------

TPatternTileRaute::TPatternTileRaute() : TPatternTileBasic(tkRaute), TileFill(ListFill(0xFF008000, 0xFFFFA500, true))
{
    GapWidth = 4;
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
        t->UpdateCache();
    }
    return t;
}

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
    const TGPPointF outer[4] = {{w / 2 + s, 0}, {w + 2 * s, h / 2 + c}, {w / 2 + s, h + 2 * c}, {0, h / 2 + c}};
    joint.AddPolygon(outer, 4);
    Outline(joint, TGPPointF{0, 0});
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
    TileFill->SkipFills(count);
}

void TPatternTileRaute::ResetCursors()
{
    TileFill->ResetCursors();
}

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
    const float stepX = w + 2 * s, stepY = h / 2 + c;
    if (!WalkFits(b, stepX, stepY))
        return false;
    bool shifted = true;
    for (float y = b.Y - h / 2 - c; y <= b.Y + b.Height; y += stepY) {
        const float start = shifted ? b.X - w / 2 - s : b.X;
        for (float x = start; x <= b.X + b.Width; x += stepX)
            walker.Cell(TGPPointF{x, y});
        FShiftedRow = shifted;
        walker.RowDone();
        shifted = !shifted;
    }
    return true;
}

void TPatternTileRaute::UpdateCache()
{
    FCache.reset();
    if (TileFill->IsRandom() || Angle != 0)
        return;
    const float w = TileWidth, h = TileHeight, g = GapWidth;
    const float d = std::sqrt(w * w + h * h);
    const float s = d > 0 ? g * w / d : 0, c = d > 0 ? g * h / d : 0;
    const int n = TileFill->VariantCount();
    const std::int64_t width = GpRound((w + 2 * s) * float(n));
    const std::int64_t height = GpRound((h + 2 * c) * float(n));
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
    TileFill->SkipFills(count);
}

void TPatternTileSechseck::ResetCursors()
{
    TileFill->ResetCursors();
}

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
    TGPPointF o[6];
    Corners((TileSize + GapWidth) / 2, o);
    float colStep, rowStep;
    if (OnPoint) {
        colStep = o[5].X - o[1].X;
        rowStep = std::fabs(o[3].Y - o[1].Y);
    } else {
        colStep = o[1].X - o[2].X + TileSize + GapWidth;
        rowStep = o[1].Y - o[0].Y;
    }
    if (!WalkFits(b, colStep, rowStep))
        return false;
    bool shifted = false;
    for (float y = b.Y; y <= b.Y + b.Height + rowStep; y += rowStep) {
        const float start = shifted ? b.X + colStep / 2 : b.X;
        for (float x = start; x <= b.X + b.Width + colStep; x += colStep)
            walker.Cell(TGPPointF{x, y});
        shifted = !shifted;
        FNextShifted = shifted;
        walker.RowDone();
    }
    return true;
}
