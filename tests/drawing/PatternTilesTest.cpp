/*
 * Checks the tile shapes of wall, floor and paving patterns in three ways: records written to
 * bytes and read back, the walk that hands out cells and colours, and pictures painted through the
 * drawing context. The record tests compare bytes, so a field that is written but lost on reading
 * shows up without being named. The walk tests put a recorder in place of the painter; it takes
 * colours from the tile's own fill and steps them after each row, so the cursors shared by tile
 * and fill decide the numbers expected. They therefore assign the fill first, then reset the
 * cursors, then walk. The picture tests probe single pixels, compare two ways of drawing the same
 * tiling, and match a stored reference.
 */
#include "drawing/PatternTiles.h"

#include "PatternTestSupport.h"
#include "TestSupport.h"
#include "drawing/PatternFills.h"
#include "platform/gdiplus/Gdiplus.h"

#include <gtest/gtest.h>

using PatternTest::RecordOf;
using PatternTest::Render;
using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

class PatternTiles : public ::testing::Test {
protected:
    // Runs before each test, so the shared start-up has to bear being called repeatedly in one
    // process.
    void SetUp() override { PatternTest::StartUnits(); }
};

// The result is typed as the base class; callers that need a shape's own fields cast it, which is
// right only when the kind read is the one they expect.
std::unique_ptr<TPatternTileBasic> ReadBack(const QByteArray& bytes)
{
    TReader reader(bytes);
    return ReadTileObject(reader);
}

// The three colours look alike but differ in the low byte, which is 0, 1 or 2 and so doubles as
// the colour's index when the recorder masks it out.
std::unique_ptr<TPatternFill> ThreeColours(bool fixed)
{
    auto f = TPatternFill::CreateColor(0xFF000000);
    f->AddColor(0xFF000001);
    f->AddColor(0xFF000002);
    f->FixedColor = fixed;
    return f;
}

// The colour index each cell takes from a fill, row by row, as the walk hands them out.
struct TRecorder : TPatternTileBasic::TWalker {
    // Both are references: tile and fill must outlive the recorder, and the fill should be one the
    // tile itself owns, or stepping the tile's colours would not move the cursor that is recorded.
    TPatternTileBasic& Tile;
    TPatternFill& Fill;
    // Starts with one empty row so that the first cell has a row to go into. Since each finished
    // row opens the next, a walk that ends with a finished row leaves an empty one at the end.
    std::vector<std::vector<int>> Rows{{}};
    std::vector<std::vector<TGPPointF>> Origins{{}};
    TRecorder(TPatternTileBasic& tile, TPatternFill& fill) : Tile(tile), Fill(fill) {}
    void Cell(const TGPPointF& p) override
    {
        Rows.back().push_back(int(Fill.NextColor() & 0xFF));
        Origins.back().push_back(p);
    }
    void RowDone() override
    {
        // The walker, not the walk, moves the colours on between rows; without this call the next
        // row would simply carry on from the last cell's colour.
        Tile.StepColors();
        Rows.emplace_back();
        Origins.emplace_back();
    }
};

// An empty row gives -1, which is no colour index, and a walk with too few rows gives a shorter
// list; either way the comparison with the expected list fails.
std::vector<int> FirstOfEachRow(const TRecorder& r, int rows)
{
    std::vector<int> out;
    for (int i = 0; i < rows && i < int(r.Rows.size()); ++i)
        out.push_back(r.Rows[std::size_t(i)].empty() ? -1 : r.Rows[std::size_t(i)].front());
    return out;
}

} // namespace

TEST_F(PatternTiles, EveryShapeRoundTrips)
{
    std::vector<std::unique_ptr<TPatternTileBasic>> shapes;
    {
        auto t = std::make_unique<TPatternTileRechteck>();
        t->RowOffset = 2;
        t->Continuous = false;
        t->TileHeight = 70;
        shapes.push_back(std::move(t));
    }
    {
        auto t = std::make_unique<TPatternTileRaute>();
        t->TileWidth = 120;
        t->GapColor = 0x80FF0000;
        shapes.push_back(std::move(t));
    }
    {
        auto t = std::make_unique<TPatternTileSechseck>();
        t->OnPoint = true;
        t->Angle = -45;
        shapes.push_back(std::move(t));
    }
    {
        auto t = std::make_unique<TPatternTileAchteck>();
        t->UprightSquares = true;
        t->SquareFill = TPatternFill::CreateColor(0xFF00FF00);
        shapes.push_back(std::move(t));
    }
    {
        auto t = std::make_unique<TPatternTileEllenbogen>();
        t->Mirrored = true;
        t->StoneLength = 300;
        shapes.push_back(std::move(t));
    }
    {
        auto t = std::make_unique<TPatternTileParkett>();
        t->VerticalFirst = 0;
        t->SetLayout(4);
        shapes.push_back(std::move(t));
    }
    for (const auto& shape : shapes) {
        // The bytes of the original are the yardstick for both the record read back and the clone,
        // so the two copies are held to the same fields.
        const QByteArray bytes = RecordOf(*shape);
        auto back = ReadBack(bytes);
        EXPECT_EQ(back->Kind(), shape->Kind());
        EXPECT_EQ(RecordOf(*back), bytes) << int(shape->Kind());
        EXPECT_EQ(RecordOf(*shape->Clone()), bytes) << int(shape->Kind());
    }
    // Index 5 is the parquet, the last shape pushed; the cast depends on that order.
    auto parkett = ReadBack(RecordOf(*shapes[5]));
    EXPECT_FALSE(static_cast<TPatternTileParkett*>(parkett.get())->Horizontal());

    // Kind 0 and kinds outside 1..5 read a rectangle record.
    for (int kind : {0, 9, 127}) {
        QByteArray bytes = RecordOf(TPatternTileRechteck());
        // The second byte of the record holds the kind, so overwriting it leaves a rectangle's
        // data under a foreign kind.
        bytes[1] = char(kind);
        auto tile = ReadBack(bytes);
        EXPECT_EQ(tile->Kind(), tkRechteck) << kind;
        // The first two bytes are left out because the kind is written anew as the rectangle's;
        // the rest must come through unchanged.
        EXPECT_EQ(RecordOf(*tile).mid(2), bytes.mid(2));
    }
}

TEST_F(PatternTiles, HostileSizesAreBroughtIntoRange)
{
    TPatternTileRechteck t;
    t.TileWidth = 0;
    t.TileHeight = -10;
    t.RowOffset = 9;
    // Only the copy read back is corrected: 0 and -10 both become 50, and the row offset 9 is cut
    // to 3. The tile t keeps its raw values for the drawing below.
    auto back = ReadBack(RecordOf(t));
    auto* r = static_cast<TPatternTileRechteck*>(back.get());
    EXPECT_EQ(r->TileWidth, 50);
    EXPECT_EQ(r->TileHeight, 50);
    EXPECT_EQ(r->RowOffset, 3);
    // A shape set up with sizes that do not advance draws nothing and ends.
    t.GapWidth = 0;
    const QImage img = Render(40, 40, [&](TGPGraphics& g) { t.Draw(g, TGPRectF{0, 0, 40, 40}); });
    EXPECT_EQ(PixelAt(img, 20, 20), 0xFFFFFFFFu);
}

TEST_F(PatternTiles, StoneJointsKeepEveryWidthThatLeavesTheStonesRoom)
{
    // Stone length, joint width as stored, joint width read back.
    const struct {
        float length, joint, back;
    } cases[] = {
        {200, 2, 2},     {200, 150, 150},  {50, 40, 40}, {100, 99.5f, 99.5f}, // the stones keep a width: as written
        {100, 100, 100},                                                      // stones of no width: the limit
        {50, 300, 50},   {100, 1000, 100}, {100, -5, 0},                      // degenerate: clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.joint);
        TPatternTileEllenbogen elbow;
        elbow.StoneLength = c.length;
        elbow.GapWidth = c.joint;
        TPatternTileParkett parquet;
        parquet.StoneLength = c.length;
        parquet.GapWidth = c.joint;
        // The list type is spelled out because pointers to two different shapes give the compiler
        // no common type to deduce.
        for (TPatternTileBasic* tile : std::initializer_list<TPatternTileBasic*>{&elbow, &parquet}) {
            const QByteArray bytes = RecordOf(*tile);
            auto back = ReadBack(bytes);
            EXPECT_FLOAT_EQ(back->GapWidth, c.back) << int(tile->Kind());
            // A clamped joint is written back with its new width, so equal bytes can be asked for
            // only where the width was kept.
            if (c.back == c.joint) {
                EXPECT_EQ(RecordOf(*back), bytes) << int(tile->Kind());
            }
        }
    }
}

TEST_F(PatternTiles, RectangleRowStarts)
{
    TPatternTileRechteck t; // quarter offset, continuous
    const TGPRectF b{10, 0, 500, 500};
    const float w = t.TileWidth;
    // Each row moves right by a quarter of the tile width and is then pulled back by a whole tile,
    // so that it starts at or left of the field's edge: row 1 is 10 + 0.25 w - w = 10 - 0.75 w.
    // Row 4 has moved a full tile and is back at 10.
    EXPECT_EQ(t.RowStarts(b, 5), (std::vector<float>{10, 10 - 0.75f * w, 10 - 0.5f * w, 10 - 0.25f * w, 10}));
    t.Continuous = false;
    t.RowOffset = 2;
    // Not continuous, the shift alternates between none and half a tile instead of adding up.
    EXPECT_EQ(t.RowStarts(b, 3), (std::vector<float>{10, 10 - 0.5f * w, 10}));
    t.RowOffset = 0;
    EXPECT_EQ(t.RowStarts(b, 2), (std::vector<float>{10, 10}));
}

TEST_F(PatternTiles, RectangleColourSteps)
{
    // The colour indices wrap at three, so one step back from 0 gives 2 and the next gives 1.
    struct Case {
        std::uint8_t rowOffset;
        bool continuous;
        bool fixed;
        std::vector<int> firsts;
    } cases[] = {
        // After row 0 the start steps back (to colour 2); later rows restart there.
        {1, true, false, {0, 2, 2, 2, 2, 1}},
        // Half offset, alternating: back one step after every second row.
        {2, false, false, {0, 2, 2, 1, 1, 0}},
        // Three-quarter offset, continuous: one step forward after every fourth row.
        {3, true, false, {0, 0, 0, 0, 1, 1}},
        {3, false, false, {0, 0, 1, 1, 2, 2}},
        // One colour per row, the next one for the next row.
        {1, true, true, {0, 1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        TPatternTileRechteck t;
        t.RowOffset = c.rowOffset;
        t.Continuous = c.continuous;
        t.TileFill = ThreeColours(c.fixed);
        t.ResetCursors();
        TRecorder rec(t, *t.TileFill);
        ASSERT_TRUE(t.Walk(TGPRectF{0, 0, 300, 330}, rec));
        EXPECT_EQ(FirstOfEachRow(rec, 6), c.firsts) << int(c.rowOffset) << c.continuous << c.fixed;
        if (c.fixed) {
            // A trailing empty row does no harm here, as the inner loop never reaches front() for
            // it.
            for (const auto& row : rec.Rows)
                for (int colour : row)
                    EXPECT_EQ(colour, row.front());
        }
    }
}

TEST_F(PatternTiles, OtherShapesColourSteps)
{
    // Rhombi: a shifted row restarts, an unshifted one steps back.
    {
        TPatternTileRaute t;
        t.TileFill = ThreeColours(false);
        t.ResetCursors();
        TRecorder rec(t, *t.TileFill);
        ASSERT_TRUE(t.Walk(TGPRectF{0, 0, 300, 400}, rec));
        // Row 1 is shifted and restarts at 0, row 2 steps back to 2, row 3 restarts there, and row
        // 4 steps back to 1.
        EXPECT_EQ(FirstOfEachRow(rec, 5), (std::vector<int>{0, 0, 2, 2, 1}));
    }
    // Octagons start every row at the first colour.
    {
        TPatternTileAchteck t;
        t.OctagonFill = ThreeColours(false);
        t.ResetCursors();
        TRecorder rec(t, *t.OctagonFill);
        ASSERT_TRUE(t.Walk(TGPRectF{0, 0, 900, 900}, rec));
        EXPECT_EQ(FirstOfEachRow(rec, 3), (std::vector<int>{0, 0, 0}));
        // Five octagons fit across, so the three colours wrap within the row.
        EXPECT_EQ(rec.Rows[0], (std::vector<int>{0, 1, 2, 0, 1}));
    }
    // Elbow bond, not mirrored: back one step when the row counter comes to 2.
    {
        TPatternTileEllenbogen t;
        t.FillH = ThreeColours(false);
        t.ResetCursors();
        TRecorder rec(t, *t.FillH);
        ASSERT_TRUE(t.Walk(TGPRectF{0, 0, 1000, 500}, rec));
        EXPECT_EQ(FirstOfEachRow(rec, 6), (std::vector<int>{0, 0, 2, 2, 2, 2}));
    }
}

// In this layout a row of the walk is a column of the field: cells follow one another downwards,
// and a finished row moves the walk to the right.
TEST_F(PatternTiles, ParquetInColumns)
{
    TPatternTileParkett t;
    t.SetLayout(3);
    EXPECT_FALSE(t.Horizontal());
    t.FillH1 = ThreeColours(false);
    t.ResetCursors();
    TRecorder rec(t, *t.FillH1);
    ASSERT_TRUE(t.Walk(TGPRectF{0, 0, 500, 1000}, rec));
    const float m = 2 * t.StoneLength + 2 * t.GapWidth;
    const float o = t.StoneLength + t.GapWidth;
    ASSERT_GE(rec.Origins.size(), 4u);
    EXPECT_EQ(rec.Origins[0][0].Y, 0);
    EXPECT_EQ(rec.Origins[0][1].Y, m); // cells 2 L + 2 g high
    // Columns lie one stone and one joint apart, half the height of a cell.
    EXPECT_EQ(rec.Origins[1][0].X, o);
    // Each column starts a quarter of a cell further down (modulo a cell).
    EXPECT_FLOAT_EQ(rec.Origins[1][0].Y, -0.75f * m);
    EXPECT_FLOAT_EQ(rec.Origins[2][0].Y, -0.5f * m);
    EXPECT_FLOAT_EQ(rec.Origins[3][0].Y, -0.25f * m);
}

TEST_F(PatternTiles, JointsAndCache)
{
    TPatternTileRechteck t;
    t.TileFill = TPatternFill::CreateColor(0xFF0000FF);
    QImage img = Render(150, 150, [&](TGPGraphics& g) { t.Draw(g, TGPRectF{0, 0, 150, 150}); });
    EXPECT_TRUE(ColorNear(PixelAt(img, 1, 10), 0xFF808080, 8)); // joint left of the first tile
    t.GapColor = 0x00808080;
    img = Render(150, 150, [&](TGPGraphics& g) { t.Draw(g, TGPRectF{0, 0, 150, 150}); });
    EXPECT_EQ(PixelAt(img, 1, 20), 0xFFFFFFFFu); // no joints: the gap stays empty
    t.GapWidth = 0;
    t.GapColor = 0xFF808080;
    img = Render(150, 150, [&](TGPGraphics& g) { t.Draw(g, TGPRectF{0, 0, 150, 150}); });
    EXPECT_TRUE(ColorNear(PixelAt(img, 1, 20), 0xFF0000FF, 8)); // tiles touch

    TPatternTileRaute r;
    EXPECT_TRUE(r.HasCache());
    // Setting a field does not touch the cache; HasCache answers for the state at the last
    // UpdateCache. Here a turned tiling and a random colour order each do without one.
    r.Angle = 30;
    r.UpdateCache();
    EXPECT_FALSE(r.HasCache());
    r.Angle = 0;
    r.UpdateCache();
    EXPECT_TRUE(r.HasCache());
    r.TileFill->RandomOrder = true;
    r.UpdateCache();
    EXPECT_FALSE(r.HasCache());
    r.TileFill->RandomOrder = false;
    r.UpdateCache();
    // The cached tiling draws what the walk draws.
    const QImage cached = Render(200, 200, [&](TGPGraphics& g) { r.Draw(g, TGPRectF{0, 0, 200, 200}); });
    r.Angle = 1e-30f; // not 0: walked, but turned by nothing visible
    r.UpdateCache();
    const QImage walked = Render(200, 200, [&](TGPGraphics& g) { r.Draw(g, TGPRectF{0, 0, 200, 200}); });
    // Allows fewer than 800 of the 40,000 pixels to differ, as the two ways of drawing need not
    // agree at each pixel.
    EXPECT_TRUE(TestSupport::CompareImages(cached, walked, 40).differingPixels < 200 * 200 / 50);
}

TEST_F(PatternTiles, AllShapes)
{
    std::vector<std::unique_ptr<TPatternTileBasic>> shapes;
    shapes.push_back(std::make_unique<TPatternTileRechteck>());
    auto raute = std::make_unique<TPatternTileRaute>();
    raute->TileWidth = 50;
    raute->TileHeight = 80;
    // The rhombus already has a cache when constructed, so it must be made again after the sizes
    // change.
    raute->UpdateCache();
    shapes.push_back(std::move(raute));
    auto sechseck = std::make_unique<TPatternTileSechseck>();
    sechseck->TileSize = 60;
    sechseck->TileFill = TPatternFill::CreateColor(0xFF4682B4);
    shapes.push_back(std::move(sechseck));
    auto achteck = std::make_unique<TPatternTileAchteck>();
    achteck->TileSize = 80;
    achteck->SquareFill = TPatternFill::CreateColor(0xFFFF8C00);
    shapes.push_back(std::move(achteck));
    auto ellenbogen = std::make_unique<TPatternTileEllenbogen>();
    ellenbogen->StoneLength = 60;
    shapes.push_back(std::move(ellenbogen));
    auto parkett = std::make_unique<TPatternTileParkett>();
    parkett->StoneLength = 50;
    parkett->Angle = 30;
    shapes.push_back(std::move(parkett));
    const QImage img = Render(600, 400, [&](TGPGraphics& g) {
        for (int i = 0; i < 6; ++i) {
            // The fill clips to the area; the walk itself lays whole tiles across its edges.
            const TGPRectF r{float(i % 3) * 200 + 2, float(i / 3) * 200 + 2, 196, 196};
            // Clips only ever shrink by intersection; without restoring, the second panel would be
            // cut down to its overlap with the first, which is empty.
            const TGraphicsState state = g.Save();
            g.IntersectClip(r);
            shapes[std::size_t(i)]->Draw(g, r);
            g.Restore(state);
        }
    });
    for (int i = 0; i < 6; ++i) // every panel holds tiles and nothing leaks into the frame
        EXPECT_NE(PixelAt(img, (i % 3) * 200 + 100, (i / 3) * 200 + 100), 0xFFFFFFFFu) << i;
    // The first panel ends at x = 198 and the second begins at 202, so x = 200 lies in the white
    // strip between them.
    EXPECT_EQ(PixelAt(img, 200, 100), 0xFFFFFFFFu);
    EXPECT_TRUE(TestSupport::MatchesReference(img, QStringLiteral("patterns/tile_shapes")));
}
