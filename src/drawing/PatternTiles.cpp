#include "drawing/PatternTiles.h"

#include "base/TypedStream.h"
#include "drawing/FillTypes.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PaintValues.h"
#include "drawing/PatternFills.h"
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>
#include <functional>

namespace {


// Whether a walk of the given steps over b stays within the cell limit.
bool WalkFits(const TGPRectF& b, double colStep, double rowStep)
{
    if (!(colStep > 0) || !(rowStep > 0) || !std::isfinite(colStep) || !std::isfinite(rowStep))
        return false;
    const double cells = (double(b.Width) / colStep + 4) * (double(b.Height) / rowStep + 4);
    return cells <= double(TPatternTileBasic::MaxCells);
}

std::unique_ptr<TPatternFill> ListFill(ARGB c1, ARGB c2, bool fixed)
{
    auto f = TPatternFill::Create();
    f->Kind = pfkColorList;
    while (f->ColorCount() > 0)
        f->DeleteColor(0);
    f->AddColor(c1);
    f->AddColor(c2);
    f->FixedColor = fixed;
    return f;
}

void AddRect(TGPGraphicsPath& path, const TGPRectF& r)
{
    path.AddRectangle(r);
}

TGPRectF Moved(const TGPRectF& r, const TGPPointF& p)
{
    return TGPRectF{r.X + p.X, r.Y + p.Y, r.Width, r.Height};
}

void FillRectAt(TGPGraphics& graphics, TPatternFill& fill, const TGPRectF& r, const TGPPointF& p)
{
    TGPGraphicsPath path;
    path.AddRectangle(Moved(r, p));
    fill.FillPathOnly(graphics, path, true, nullptr);
}

void StepFixed(TPatternFill& fill, int step)
{
    if (fill.FixedColor)
        fill.StepStart(1);
    else if (step == 0)
        fill.Restart();
    else
        fill.StepStart(step);
}

float ReadSize(TReader& reader, float fallback)
{
    return ReadSingle(reader, 50, 1000, fallback);
}

// The painter of the common frame: joints, then the tiles of each cell; the colour steps
// between rows.
struct TFillWalker : TPatternTileBasic::TWalker {
    TGPGraphics& Graphics;
    const TGPGraphicsPath* Joint;
    const TGPBrush* JointBrush;
    std::function<void(const TGPPointF&)> Tiles;
    std::function<void()> Step;
    TFillWalker(TGPGraphics& g, const TGPGraphicsPath* joint, const TGPBrush* brush)
        : Graphics(g), Joint(joint), JointBrush(brush)
    {
    }
    void Cell(const TGPPointF& p) override
    {
        if (Joint && JointBrush)
            FillPathAt(Graphics, *JointBrush, *Joint, p);
        if (Tiles)
            Tiles(p);
    }
    void RowDone() override
    {
        if (Step)
            Step();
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
    TFillWalker walker(graphics, jointBrush ? &joint : nullptr, jointBrush.get());
    walker.Tiles = [&](const TGPPointF& p) { FillCell(graphics, p); };
    walker.Step = [this] { StepColors(); };
    Walk(b, walker);
}

void TPatternTileBasic::DrawWithFill(TGPGraphics& graphics, const TGPRectF& rect, const TFillBasic& fill)
{
    if (!UsableArea(rect))
        return;
    const TGPPointF c = RectFCenter(rect);
    TGPGraphicsPath tiles(TFillMode::Winding);
    {
        // The joints are drawn turned; the tiles are collected and turned afterwards.
        TSavedState state(graphics);
        TGPRectF b = rect;
        if (Angle != 0) {
            b = RotatedRectFBounds(rect, Angle * DegToRad);
            RotateTransformAt(graphics, c, -Angle);
        }
        TGPGraphicsPath joint(TFillMode::Alternate);
        BuildFigures(joint);
        std::unique_ptr<TGPSolidBrush> jointBrush;
        if (HasJoints())
            jointBrush = std::make_unique<TGPSolidBrush>(GapColor);
        TFillWalker walker(graphics, jointBrush ? &joint : nullptr, jointBrush.get());
        walker.Tiles = [&](const TGPPointF& p) { AddCellTiles(tiles, p); };
        if (!Walk(b, walker))
            return;
    }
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

// --- octagons -------------------------------------------------------------------------------------

TPatternTileAchteck::TPatternTileAchteck()
    : TPatternTileBasic(tkAchteck), OctagonFill(TPatternFill::Create()), SquareFill(TPatternFill::Create())
{
    GapWidth = 5;
}

TPatternTileAchteck::~TPatternTileAchteck() = default;

std::unique_ptr<TPatternTileAchteck> TPatternTileAchteck::CreateCopy(const TPatternTileBasic& source)
{
    auto t = std::make_unique<TPatternTileAchteck>();
    if (auto* s = dynamic_cast<const TPatternTileAchteck*>(&source)) {
        t->TileSize = s->TileSize;
        t->OctagonFill = TPatternFill::CreateCopy(*s->OctagonFill);
        t->SquareFill = TPatternFill::CreateCopy(*s->SquareFill);
        t->UprightSquares = s->UprightSquares;
        t->GapWidth = s->GapWidth;
        t->GapColor = s->GapColor;
        t->Angle = s->Angle;
    }
    return t;
}

void TPatternTileAchteck::ReadFromReader(TReader& reader)
{
    TileSize = ReadSize(reader, 300);
    UprightSquares = reader.ReadBoolean();
    GapWidth = ReadSingle(reader, 0, 1000, 5);
    GapColor = ReadARGB(reader);
    Angle = ReadSingle(reader, -180, 180, 0);
    OctagonFill = TPatternFill::CreateFromReader(reader);
    SquareFill = TPatternFill::CreateFromReader(reader);
}

void TPatternTileAchteck::WriteToWriter(TWriter& writer) const
{
    TPatternTileBasic::WriteToWriter(writer);
    writer.WriteFloat(TileSize);
    writer.WriteBoolean(UprightSquares);
    writer.WriteFloat(GapWidth);
    writer.WriteInteger(qint64(GapColor));
    writer.WriteFloat(Angle);
    OctagonFill->WriteToWriter(writer);
    SquareFill->WriteToWriter(writer);
}

namespace {
struct TOctagonGeometry {
    TGPPointF n[8], o[8], sqInner[4], sqOuter[4];
    float ColStep = 0, RowStep = 0;
};

TOctagonGeometry OctagonGeometry(float tileSize, float g, bool upright)
{
    TOctagonGeometry r;
    const float rIn = tileSize / 2 + 0.1f, rOut = (tileSize + g) / 2 + 0.1f;
    for (int i = 0; i < 8; ++i) {
        r.n[i] = RotatePoint(TGPPointF{0, 0}, TGPPointF{rIn, 0}, (22.5 + i * 45) * DegToRad);
        r.o[i] = RotatePoint(TGPPointF{0, 0}, TGPPointF{rOut, 0}, (22.5 + i * 45) * DegToRad);
    }
    const float q = (r.n[1].X - r.n[2].X) - g / 6;
    const float d = q / std::sqrt(2.0f);
    const TGPPointF s = upright ? TGPPointF{r.o[3].X - (g / 2 + q) / 2, 0} : TGPPointF{r.o[0].X, r.o[1].Y};
    const double a0 = upright ? 45 : 0;
    for (int i = 0; i < 4; ++i) {
        r.sqInner[i] = RotatePoint(s, TGPPointF{s.X + d, s.Y}, (a0 + i * 90) * DegToRad);
        r.sqOuter[i] = RotatePoint(s, TGPPointF{s.X + d + g / 2, s.Y}, (a0 + i * 90) * DegToRad);
    }
    if (upright) {
        r.ColStep = (r.o[0].X - r.o[3].X) + (r.o[1].X - r.o[2].X);
        r.RowStep = std::fabs(r.o[1].Y - r.o[6].Y) - (r.o[7].Y - r.o[6].Y);
    } else {
        r.ColStep = r.o[0].X - r.o[3].X;
        r.RowStep = std::fabs(r.o[1].Y - r.o[6].Y);
    }
    return r;
}
} // namespace

void TPatternTileAchteck::BuildFigures(TGPGraphicsPath& joint)
{
    const TOctagonGeometry geo = OctagonGeometry(TileSize, GapWidth, UprightSquares);
    joint.AddPolygon(geo.o, 8);
    joint.AddPolygon(geo.n, 8);
    joint.AddPolygon(geo.sqOuter, 4);
    joint.AddPolygon(geo.sqInner, 4);
    FOctagon = std::make_unique<TGPGraphicsPath>();
    FOctagon->AddPolygon(geo.n, 8);
    FSquare = std::make_unique<TGPGraphicsPath>();
    FSquare->AddPolygon(geo.sqInner, 4);
}

void TPatternTileAchteck::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    OctagonFill->FillPathAt(graphics, *FOctagon, p, true, nullptr);
    SquareFill->FillPathAt(graphics, *FSquare, p, true, nullptr);
}

void TPatternTileAchteck::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    TOctagonGeometry geo = OctagonGeometry(TileSize, GapWidth, UprightSquares);
    for (auto& q : geo.n) {
        q.X += p.X;
        q.Y += p.Y;
    }
    for (auto& q : geo.sqInner) {
        q.X += p.X;
        q.Y += p.Y;
    }
    path.AddPolygon(geo.n, 8);
    path.AddPolygon(geo.sqInner, 4);
}

void TPatternTileAchteck::ResetCursors()
{
    OctagonFill->ResetCursors();
    SquareFill->ResetCursors();
}

void TPatternTileAchteck::StepColors()
{
    for (TPatternFill* f : {OctagonFill.get(), SquareFill.get()}) {
        if (f->FixedColor)
            f->StepStart(1);
        else
            f->ResetCursors();
    }
}

bool TPatternTileAchteck::Walk(const TGPRectF& b, TWalker& walker)
{
    const TOctagonGeometry geo = OctagonGeometry(TileSize, GapWidth, UprightSquares);
    if (!WalkFits(b, geo.ColStep, geo.RowStep))
        return false;
    bool shifted = false;
    for (float y = b.Y; y <= b.Y + b.Height + geo.RowStep; y += geo.RowStep) {
        const float start = (UprightSquares && shifted) ? b.X + geo.ColStep / 2 : b.X;
        for (float x = start; x <= b.X + b.Width + geo.ColStep; x += geo.ColStep)
            walker.Cell(TGPPointF{x, y});
        walker.RowDone();
        shifted = !shifted;
    }
    return true;
}

// --- elbow bond -----------------------------------------------------------------------------------

TPatternTileEllenbogen::TPatternTileEllenbogen()
    : TPatternTileBasic(tkEllenbogen), FillH(TPatternFill::CreateColor(0xFF808000)),
      FillV(TPatternFill::CreateColor(0xFFCD853F))
{
    GapWidth = 2;
}

TPatternTileEllenbogen::~TPatternTileEllenbogen() = default;

std::unique_ptr<TPatternTileEllenbogen> TPatternTileEllenbogen::CreateCopy(const TPatternTileBasic& source)
{
    auto t = std::make_unique<TPatternTileEllenbogen>();
    if (auto* s = dynamic_cast<const TPatternTileEllenbogen*>(&source)) {
        t->StoneLength = s->StoneLength;
        t->Mirrored = s->Mirrored;
        t->FillH = TPatternFill::CreateCopy(*s->FillH);
        t->FillV = TPatternFill::CreateCopy(*s->FillV);
        t->GapWidth = s->GapWidth;
        t->GapColor = s->GapColor;
        t->Angle = s->Angle;
    }
    return t;
}

void TPatternTileEllenbogen::ReadFromReader(TReader& reader)
{
    StoneLength = ReadSize(reader, 200);
    Mirrored = reader.ReadBoolean();
    // A joint as wide as the stone is long leaves the stones no width; anything narrower stands.
    GapWidth = ReadSingle(reader, 0, StoneLength, 2);
    GapColor = ReadARGB(reader);
    Angle = ReadSingle(reader, -180, 180, 0);
    FillH = TPatternFill::CreateFromReader(reader);
    FillV = TPatternFill::CreateFromReader(reader);
}

void TPatternTileEllenbogen::WriteToWriter(TWriter& writer) const
{
    TPatternTileBasic::WriteToWriter(writer);
    writer.WriteFloat(StoneLength);
    writer.WriteBoolean(Mirrored);
    writer.WriteFloat(GapWidth);
    writer.WriteInteger(qint64(GapColor));
    writer.WriteFloat(Angle);
    FillH->WriteToWriter(writer);
    FillV->WriteToWriter(writer);
}

void TPatternTileEllenbogen::BuildFigures(TGPGraphicsPath& joint)
{
    const float l = StoneLength, g = GapWidth, w = (l - g) / 2;
    if (!Mirrored) {
        FStoneH = TGPRectF{g / 2, g / 2, l, w};
        FStoneV = TGPRectF{l + 1.5f * g, -l / 2, w, l};
        joint.AddRectangle(TGPRectF{0, 0, l + g, w + g});
        joint.AddRectangle(FStoneH);
        joint.AddRectangle(TGPRectF{l + g, -g / 2 - l / 2, w + g, l + g});
        joint.AddRectangle(FStoneV);
    } else {
        FStoneH = TGPRectF{w + 1.5f * g, g / 2, l, w};
        FStoneV = TGPRectF{g / 2, -l / 2, w, l};
        joint.AddRectangle(TGPRectF{w + g, 0, l + g + 1, w + g});
        joint.AddRectangle(FStoneH);
        joint.AddRectangle(TGPRectF{0, -g / 2 - l / 2, w + g, l + g});
        joint.AddRectangle(FStoneV);
    }
}

void TPatternTileEllenbogen::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    FillRectAt(graphics, *FillH, FStoneH, p);
    FillRectAt(graphics, *FillV, FStoneV, p);
}

void TPatternTileEllenbogen::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    path.AddRectangle(Moved(FStoneH, p));
    path.AddRectangle(Moved(FStoneV, p));
}

void TPatternTileEllenbogen::ResetCursors()
{
    FillH->ResetCursors();
    FillV->ResetCursors();
}

void TPatternTileEllenbogen::StepColors()
{
    for (TPatternFill* f : {FillH.get(), FillV.get()}) {
        if (!Mirrored)
            StepFixed(*f, FRow == 2 ? -1 : 0);
        else if (f->FixedColor || FRow == 0)
            f->StepStart(1);
        else
            f->Restart();
    }
}

bool TPatternTileEllenbogen::Walk(const TGPRectF& b, TWalker& walker)
{
    const float l = StoneLength, g = GapWidth, w = (l - g) / 2;
    const float colStep = 2 * l + 2 * g, rowStep = w + g;
    if (!WalkFits(b, colStep, rowStep))
        return false;
    const float starts[2][4] = {{0, w + g, -l - g, -l / 2 - g / 2}, {0, -w - g, -w - l / 2 - 1.5f * g, -w - l - 2 * g}};
    int k = 0;
    for (float y = b.Y; y <= b.Y + b.Height + w + g; y += rowStep) {
        for (float x = b.X + starts[Mirrored ? 1 : 0][k]; x <= b.X + b.Width; x += colStep)
            walker.Cell(TGPPointF{x, y});
        k = (k + 1) % 4;
        FRow = k;
        walker.RowDone();
    }
    return true;
}

// --- parquet bond ---------------------------------------------------------------------------------

TPatternTileParkett::TPatternTileParkett()
    : TPatternTileBasic(tkParkett), FillH1(TPatternFill::CreateColor(0xFF808000)),
      FillH2(TPatternFill::CreateColor(0xFF808000)), FillV1(TPatternFill::CreateColor(0xFFCD853F)),
      FillV2(TPatternFill::CreateColor(0xFFCD853F))
{
    GapWidth = 2;
}

TPatternTileParkett::~TPatternTileParkett() = default;

std::unique_ptr<TPatternTileParkett> TPatternTileParkett::CreateCopy(const TPatternTileBasic& source)
{
    auto t = std::make_unique<TPatternTileParkett>();
    if (auto* s = dynamic_cast<const TPatternTileParkett*>(&source)) {
        t->StoneLength = s->StoneLength;
        t->FillH1 = TPatternFill::CreateCopy(*s->FillH1);
        t->FillH2 = TPatternFill::CreateCopy(*s->FillH2);
        t->FillV1 = TPatternFill::CreateCopy(*s->FillV1);
        t->FillV2 = TPatternFill::CreateCopy(*s->FillV2);
        t->GapWidth = s->GapWidth;
        t->GapColor = s->GapColor;
        t->VerticalFirst = s->VerticalFirst;
        t->SetLayout(s->FLayout);
        t->Angle = s->Angle;
    }
    return t;
}

void TPatternTileParkett::SetLayout(std::uint8_t layout)
{
    FLayout = layout;
    FHorizontal = layout < 3;
}

void TPatternTileParkett::ReadFromReader(TReader& reader)
{
    StoneLength = ReadSize(reader, 100);
    GapWidth = ReadSingle(reader, 0, StoneLength, 2);
    GapColor = ReadARGB(reader);
    VerticalFirst = std::uint8_t(ReadIntIn(reader, 0, 1));
    SetLayout(std::uint8_t(ReadIntIn(reader, 0, 4)));
    Angle = ReadSingle(reader, -180, 180, 0);
    FillH1 = TPatternFill::CreateFromReader(reader);
    FillH2 = TPatternFill::CreateFromReader(reader);
    FillV1 = TPatternFill::CreateFromReader(reader);
    FillV2 = TPatternFill::CreateFromReader(reader);
}

void TPatternTileParkett::WriteToWriter(TWriter& writer) const
{
    TPatternTileBasic::WriteToWriter(writer);
    writer.WriteFloat(StoneLength);
    writer.WriteFloat(GapWidth);
    writer.WriteInteger(qint64(GapColor));
    writer.WriteInteger(VerticalFirst);
    writer.WriteInteger(FLayout);
    writer.WriteFloat(Angle);
    FillH1->WriteToWriter(writer);
    FillH2->WriteToWriter(writer);
    FillV1->WriteToWriter(writer);
    FillV2->WriteToWriter(writer);
}

void TPatternTileParkett::BuildFigures(TGPGraphicsPath& joint)
{
    const float l = StoneLength, g = GapWidth, w = (l - g) / 2;
    auto h = [&](float x, float y) { return TGPRectF{x, y, l, w}; };
    auto v = [&](float x, float y) { return TGPRectF{x, y, w, l}; };
    if (VerticalFirst && FHorizontal) {
        FV1 = v(g / 2, g / 2), FV2 = v(w + 1.5f * g, g / 2), FH1 = h(l + 1.5f * g, g / 2),
        FH2 = h(l + 1.5f * g, w + 1.5f * g);
    } else if (VerticalFirst) {
        FV1 = v(g / 2, g / 2), FV2 = v(w + 1.5f * g, g / 2), FH1 = h(g / 2, l + 1.5f * g),
        FH2 = h(g / 2, l + w + 2.5f * g);
    } else if (FHorizontal) {
        FH1 = h(g / 2, g / 2), FH2 = h(g / 2, w + 1.5f * g), FV1 = v(l + 1.5f * g, g / 2),
        FV2 = v(l + w + 2.5f * g, g / 2);
    } else {
        FH1 = h(g / 2, g / 2), FH2 = h(g / 2, w + 1.5f * g), FV1 = v(g / 2, l + 1.5f * g),
        FV2 = v(w + 1.5f * g, l + 1.5f * g);
    }
    const float o = FHorizontal ? 2 * l + 2 * g : l + g, m = FHorizontal ? l + g : 2 * l + 2 * g;
    joint.AddRectangle(TGPRectF{0, 0, o, m});
    for (const TGPRectF& r : {FH1, FH2, FV1, FV2})
        joint.AddRectangle(r);
}

void TPatternTileParkett::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    FillRectAt(graphics, *FillH1, FH1, p);
    FillRectAt(graphics, *FillH2, FH2, p);
    FillRectAt(graphics, *FillV1, FV1, p);
    FillRectAt(graphics, *FillV2, FV2, p);
}

void TPatternTileParkett::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    for (const TGPRectF& r : {FH1, FH2, FV1, FV2})
        path.AddRectangle(Moved(r, p));
}

void TPatternTileParkett::ResetCursors()
{
    for (TPatternFill* f : {FillH1.get(), FillH2.get(), FillV1.get(), FillV2.get()})
        f->ResetCursors();
}

void TPatternTileParkett::StepColors()
{
    for (TPatternFill* f : {FillH1.get(), FillH2.get(), FillV1.get(), FillV2.get()}) {
        if (f->FixedColor)
            f->StepStart(1);
        else if (FLayout == 1 || FLayout == 3) {
            if (FCount == 1)
                f->StepStart(-1);
            else
                f->Restart();
        } else if (FCount == 0 || FLayout == 0)
            f->StepStart(1);
        else
            f->Restart();
    }
}

bool TPatternTileParkett::Walk(const TGPRectF& b, TWalker& walker)
{
    const float l = StoneLength, g = GapWidth;
    const float o = FHorizontal ? 2 * l + 2 * g : l + g, m = FHorizontal ? l + g : 2 * l + 2 * g;
    if (!WalkFits(b, o, m))
        return false;
    int k = 0;
    if (FHorizontal) {
        for (float y = b.Y; y <= b.Y + b.Height + m; y += m) {
            float start = b.X;
            if (k != 0 && FLayout == 1)
                start = b.X - (o / 4) * float(4 - k);
            else if (k != 0 && FLayout == 2)
                start = b.X - (o / 4) * float(k);
            for (float x = start; x <= b.X + b.Width; x += o)
                walker.Cell(TGPPointF{x, y});
            k = (k + 1) % 4;
            FCount = k;
            walker.RowDone();
        }
    } else {
        for (float x = b.X; x <= b.X + b.Width; x += o) {
            float start = b.Y;
            if (k != 0 && FLayout == 3)
                start = b.Y - (m / 4) * float(4 - k);
            else if (k != 0 && FLayout == 4)
                start = b.Y - (m / 4) * float(k);
            for (float y = start; y <= b.Y + b.Height + m; y += m)
                walker.Cell(TGPPointF{x, y});
            k = (k + 1) % 4;
            FCount = k;
            walker.RowDone();
        }
    }
    return true;
}
