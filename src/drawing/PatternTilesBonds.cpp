// The tile kinds of octagons, the elbow bond and the parquet bond.
#include "drawing/PatternTiles.h"

#include "drawing/PatternTileSupport.h"

using namespace PatternTileSupport;
// --- octagons -------------------------------------------------------------------------------------

TPatternTileAchteck::TPatternTileAchteck()
    : TPatternTileBasic(tkAchteck), OctagonFill(TPatternFill::Create()), SquareFill(TPatternFill::Create())
{
    GapWidth = 5;
}

TPatternTileAchteck::~TPatternTileAchteck() = default;

// A source of another kind makes the dynamic_cast give null, and the caller then gets a tile with
// the constructor's settings rather than a null pointer. The fills are rebuilt through CreateCopy
// instead of being shared, because drawing and StepColors move the colour cursors inside them.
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

// The fields come in the order in which WriteToWriter puts them after the base part. The base part
// is not read here, so the reader must already stand behind it. A change of order has to be made
// in both methods, and data stored before then no longer fits.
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
    // Widened before writing: a colour with a high alpha, such as 0xFF808000, would turn negative
    // as a signed 32-bit number.
    writer.WriteInteger(qint64(GapColor));
    writer.WriteFloat(Angle);
    OctagonFill->WriteToWriter(writer);
    SquareFill->WriteToWriter(writer);
}

namespace {
// Corners are relative to the cell's origin, which is the octagon's centre. n and sqInner outline
// the visible tiles, o and sqOuter the same shapes with half a joint around them; the steps are
// the distances from cell to cell.
struct TOctagonGeometry {
    TGPPointF n[8], o[8], sqInner[4], sqOuter[4];
    float ColStep = 0, RowStep = 0;
};

// Worked example with tileSize 100 and g 10: the outer corners lie 55.1 from the centre, so the
// octagon with its joint is 101.8 wide and its level edge 42.2 long. With upright squares the
// columns are then 144.0 apart and the rows 72.0, otherwise both steps are 101.8.
TOctagonGeometry OctagonGeometry(float tileSize, float g, bool upright)
{
    TOctagonGeometry r;
    const float rIn = tileSize / 2 + 0.1f, rOut = (tileSize + g) / 2 + 0.1f;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees gives the octagon level and plumb edges. Corners 1 and 2, at
        // 67.5 and 112.5 degrees, end one level edge, and corners 0 and 3 mark the full width; the
        // formulas below depend on this numbering.
        r.n[i] = RotatePoint(TGPPointF{0, 0}, TGPPointF{rIn, 0}, (22.5 + i * 45) * DegToRad);
        r.o[i] = RotatePoint(TGPPointF{0, 0}, TGPPointF{rOut, 0}, (22.5 + i * 45) * DegToRad);
    }
    // q is the side of the small square, the octagon's edge less a sixth of the joint, and d is
    // half its diagonal, the distance from its centre to a corner. For size 100 and gap 10 that is
    // 38.3 - 1.7 = 36.7, and d is 25.9.
    const float q = (r.n[1].X - r.n[2].X) - g / 6;
    const float d = q / std::sqrt(2.0f);
    // An upright square sits beside the octagon's left edge. Otherwise the square stands on its
    // tip at the corner of the octagon's bounding box, where four neighbouring octagons leave a
    // hole.
    const TGPPointF s = upright ? TGPPointF{r.o[3].X - (g / 2 + q) / 2, 0} : TGPPointF{r.o[0].X, r.o[1].Y};
    const double a0 = upright ? 45 : 0;
    for (int i = 0; i < 4; ++i) {
        r.sqInner[i] = RotatePoint(s, TGPPointF{s.X + d, s.Y}, (a0 + i * 90) * DegToRad);
        r.sqOuter[i] = RotatePoint(s, TGPPointF{s.X + d + g / 2, s.Y}, (a0 + i * 90) * DegToRad);
    }
    if (upright) {
        // Each column holds an octagon and a square, so an edge length is added to the width. Rows
        // overlap by the height of a slanted edge, which makes RowStep half of ColStep; Walk
        // relies on this when it shifts alternate rows by half a column.
        r.ColStep = (r.o[0].X - r.o[3].X) + (r.o[1].X - r.o[2].X);
        r.RowStep = std::fabs(r.o[1].Y - r.o[6].Y) - (r.o[7].Y - r.o[6].Y);
    } else {
        r.ColStep = r.o[0].X - r.o[3].X;
        r.RowStep = std::fabs(r.o[1].Y - r.o[6].Y);
    }
    return r;
}
} // namespace

// Each outer outline is followed by its inner one, so that an alternate fill of the path colours
// just the band between them. Also keeps the two inner shapes for FillCell.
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

// Needs BuildFigures to have run, since FOctagon and FSquare are dereferenced without a test.
void TPatternTileAchteck::FillCell(TGPGraphics& graphics, const TGPPointF& p)
{
    OctagonFill->FillPathAt(graphics, *FOctagon, p, true, nullptr);
    SquareFill->FillPathAt(graphics, *FSquare, p, true, nullptr);
}

// Works out the corners afresh and moves them to p, so unlike FillCell it does not depend on
// BuildFigures.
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

// A cell takes one octagon and one square, so both fills move on by the same number of cells.
void TPatternTileAchteck::SkipCells(std::int64_t count)
{
    SkipFill(*OctagonFill, count);
    SkipFill(*SquareFill, count);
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

// Returns false when the steps do not advance, as the loops would then not end, or when WalkLine
// stops the walk.
bool TPatternTileAchteck::Walk(const TGPRectF& b, TWalker& walker)
{
    const TOctagonGeometry geo = OctagonGeometry(TileSize, GapWidth, UprightSquares);
    if (!StepsAdvance(geo.ColStep, geo.RowStep))
        return false;
    bool shifted = false;
    // Cells are placed by the octagon's centre, so a row whose centre lies below the area can
    // still reach up into it. That is why the loop goes one step past the bottom, and the line one
    // step past the right edge.
    for (float y = b.Y; y <= b.Y + b.Height + geo.RowStep; y += geo.RowStep) {
        // The shifted rows may begin half a column inside the area because the square lies to the
        // left of its octagon. With size 100 and gap 10 the start is 72.0 in and the square's
        // centre 71.8 back from it, right at the area's left edge.
        const float start = (UprightSquares && shifted) ? b.X + geo.ColStep / 2 : b.X;
        if (!WalkLine(walker, true, y, start, b.X + b.Width + geo.ColStep, geo.ColStep))
            return false;
        walker.RowDone();
        shifted = !shifted;
    }
    return true;
}

TGPPointF TPatternTileAchteck::Steps() const
{
    const TOctagonGeometry geo = OctagonGeometry(TileSize, GapWidth, UprightSquares);
    return TGPPointF{geo.ColStep, geo.RowStep};
}

// The fill pointers are borrowed from this tile, so the result must not outlive it or a
// replacement of its fills. The outlines are shared objects of their own and lie around the cell's
// origin.
std::vector<TPatternTileBasic::TCellTile> TPatternTileAchteck::CellTiles()
{
    const TOctagonGeometry geo = OctagonGeometry(TileSize, GapWidth, UprightSquares);
    auto octagon = std::make_shared<TGPGraphicsPath>(), square = std::make_shared<TGPGraphicsPath>();
    octagon->AddPolygon(geo.n, 8);
    square->AddPolygon(geo.sqInner, 4);
    return {{OctagonFill.get(), octagon}, {SquareFill.get(), square}};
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

// StoneLength has to be read before GapWidth, because it is the upper limit for the joint.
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

// The stone width w is chosen so that two stones and the joint between them are as long as one
// stone. Length 200 and gap 2 give w = 99; the lying stone is then at (1, 1) with 200 by 99, the
// standing one at (203, -100) with 99 by 200. Mirrored puts the standing stone on the left
// instead.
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

// Moves the rectangles left by the last BuildFigures, so that must have run since the stone
// length, gap or mirroring changed.
void TPatternTileEllenbogen::AddCellTiles(TGPGraphicsPath& path, const TGPPointF& p)
{
    path.AddRectangle(Moved(FStoneH, p));
    path.AddRectangle(Moved(FStoneV, p));
}

void TPatternTileEllenbogen::SkipCells(std::int64_t count)
{
    SkipFill(*FillH, count);
    SkipFill(*FillV, count);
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
    const TGPPointF step = Steps();
    if (!StepsAdvance(step.X, step.Y))
        return false;
    // Four lines make one period, each moved by w + g, a quarter of the column step. For length
    // 200 and gap 2 the first row is 0, 101, -202, -101, which is 0, 101, 202, 303 within the step
    // of 404; the mirrored row is 0, -101, -202, -303.
    const float starts[2][4] = {{0, w + g, -l - g, -l / 2 - g / 2}, {0, -w - g, -w - l / 2 - 1.5f * g, -w - l - 2 * g}};
    int k = 0;
    // Standing stones rise half a length above their line, so one line below the area's bottom is
    // still walked.
    for (float y = b.Y; y <= b.Y + b.Height + w + g; y += step.Y) {
        if (!WalkLine(walker, true, y, b.X + starts[Mirrored ? 1 : 0][k], b.X + b.Width, step.X))
            return false;
        k = (k + 1) % 4;
        // Set before RowDone, so that a StepColors made from there sees the number of the coming
        // line, not of the finished one.
        FRow = k;
        walker.RowDone();
    }
    return true;
}

// A line's cell is two stone lengths and two joints wide, although its own two stones fill only
// three quarters of it; the standing stones of the neighbouring lines close the rest.
TGPPointF TPatternTileEllenbogen::Steps() const
{
    const float l = StoneLength, g = GapWidth, w = (l - g) / 2;
    return TGPPointF{2 * l + 2 * g, w + g};
}

// BuildFigures is called for the two stone rectangles it stores; the joint path is thrown away.
std::vector<TPatternTileBasic::TCellTile> TPatternTileEllenbogen::CellTiles()
{
    TGPGraphicsPath joint;
    BuildFigures(joint);
    auto h = std::make_shared<TGPGraphicsPath>(), v = std::make_shared<TGPGraphicsPath>();
    h->AddRectangle(FStoneH);
    v->AddRectangle(FStoneV);
    return {{FillH.get(), h}, {FillV.get(), v}};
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
        // Goes through SetLayout so that FHorizontal, which is derived from the layout, stays in
        // agreement with it.
        t->SetLayout(s->FLayout);
        t->Angle = s->Angle;
    }
    return t;
}

// Layouts 0 to 2 run in rows and 3 and 4 in columns. BuildFigures, Steps and Walk all branch on
// FHorizontal, so FLayout must not be set without it.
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

// Places two lying and two standing boards so that they tile one cell. For length 100 and gap 2
// the board width is 49: the lying boards are at (1, 1) and (1, 52), and in a row layout the
// standing ones at (103, 1) and (154, 1). Half a joint is left along the cell's border, and the
// neighbouring cell adds the other half.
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
    // The cell's full rectangle, 204 by 102 for the row layout above, with the boards laid into
    // it. Its sides have to equal what Steps returns, or joints would gape or overlap between
    // cells.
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

void TPatternTileParkett::SkipCells(std::int64_t count)
{
    for (TPatternFill* f : {FillH1.get(), FillH2.get(), FillV1.get(), FillV2.get()})
        SkipFill(*f, count);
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
    const TGPPointF step = Steps();
    const float o = step.X, m = step.Y;
    if (!StepsAdvance(o, m))
        return false;
    int k = 0;
    if (FHorizontal) {
        for (float y = b.Y; y <= b.Y + b.Height + m; y += m) {
            float start = b.X;
            // Layout 1 moves each line a quarter cell to the right and layout 2 to the left, with
            // starts kept at or before the area's edge. For a cell of 204 the offsets are 0, -153,
            // -102, -51 and 0, -51, -102, -153.
            if (k != 0 && FLayout == 1)
                start = b.X - (o / 4) * float(4 - k);
            else if (k != 0 && FLayout == 2)
                start = b.X - (o / 4) * float(k);
            if (!WalkLine(walker, true, y, start, b.X + b.Width, o))
                return false;
            k = (k + 1) % 4;
            FCount = k;
            walker.RowDone();
        }
    } else {
        for (float x = b.X; x <= b.X + b.Width; x += o) {
            float start = b.Y;
            // The same quarter shifts as in the rows, but downwards for layout 3 and upwards for
            // layout 4, with m as the cell's length along the column.
            if (k != 0 && FLayout == 3)
                start = b.Y - (m / 4) * float(4 - k);
            else if (k != 0 && FLayout == 4)
                start = b.Y - (m / 4) * float(k);
            if (!WalkLine(walker, false, x, start, b.Y + b.Height + m, m))
                return false;
            k = (k + 1) % 4;
            FCount = k;
            walker.RowDone();
        }
    }
    return true;
}

TGPPointF TPatternTileParkett::Steps() const
{
    const float l = StoneLength, g = GapWidth;
    return FHorizontal ? TGPPointF{2 * l + 2 * g, l + g} : TGPPointF{l + g, 2 * l + 2 * g};
}

// Refreshes the stored board rectangles through BuildFigures, then gives each board a path of its
// own, because each has its own fill.
std::vector<TPatternTileBasic::TCellTile> TPatternTileParkett::CellTiles()
{
    TGPGraphicsPath joint;
    BuildFigures(joint);
    std::vector<TCellTile> tiles;
    const std::pair<TPatternFill*, TGPRectF> boards[4] = {
        {FillH1.get(), FH1}, {FillH2.get(), FH2}, {FillV1.get(), FV1}, {FillV2.get(), FV2}};
    for (const auto& [fill, board] : boards) {
        auto outline = std::make_shared<TGPGraphicsPath>();
        outline->AddRectangle(board);
        tiles.push_back({fill, outline});
    }
    return tiles;
}
