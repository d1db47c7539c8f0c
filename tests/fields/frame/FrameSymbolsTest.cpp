// Symbol frames: counts and distances, the seven size variations on horizontal and vertical sides
// (corners left to the top and bottom rows), fixed distances, the glyph's em size, graphic cells
// shrinking about their centre, graphics mirrored on the bottom and right sides, and the safe
// handling of blank glyphs and missing graphics.
#include "FrameTestSupport.h"

#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "drawing/Fuellungen.h"
#include "drawing/SymbolFonts.h"
#include "fields/frame/FrameSymbols.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpStringFormat.h"

#include <gtest/gtest.h>

#include <map>

using FrameTest::Frame;
using FrameTest::PaintedFrame;
using TestSupport::PixelAt;

namespace {

// The scale of every symbol of a side by the cell's position along it (x or y).
std::map<float, float> Scales(const TSidePlacement& side, bool vertical, float minimum)
{
    std::map<float, float> scales;
    for (const TSymbolSlot& slot : side.Slots)
        scales[vertical ? slot.Cell.Y : slot.Cell.X] = SymbolScale(side, slot, minimum);
    return scales;
}

std::vector<float> Values(const std::map<float, float>& scales)
{
    std::vector<float> v;
    for (const auto& [position, scale] : scales)
        v.push_back(scale);
    return v;
}

void ExpectScales(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
}

TEST(FrameSymbols, CountsAndDistances)
{
    EXPECT_EQ(SymbolCount(200, 20, 5), 8);    // round(205) div 25
    EXPECT_EQ(SymbolCount(199.4f, 20, 5), 8); // round(204.4) = 204
    EXPECT_EQ(SymbolCount(10, 20, 5), 0);     // shorter than one symbol
    EXPECT_EQ(SymbolCount(200, 0, 0), 0) << "a blank glyph without distance";
    EXPECT_EQ(SymbolCount(200, 0.4f, 0), 0);
    EXPECT_EQ(SymbolCount(200, 0, 5), 41);
    EXPECT_EQ(SymbolCount(2048, 1, 0), 2048);
    EXPECT_EQ(SymbolCount(2049, 1, 0), 0) << "too many for one side";

    const TGPRectF q{0, 0, 200, 100};
    TSymbolSettings s;
    s.Distance = 5;
    // Widened so that the row spans the side: 5 of 20 in 200 are 25 apart.
    TSidePlacement top = PlaceSymbolsH(q, false, 5, 20, 10, s);
    ASSERT_EQ(top.Slots.size(), 5u);
    std::vector<float> xs;
    for (const TSymbolSlot& slot : top.Slots)
        xs.push_back(slot.Cell.X);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 45, 90, 135, 180}));
    EXPECT_EQ(top.Slots[0].Cell, (TGPRectF{0, 0, 20, 10}));
    const TSidePlacement bottom = PlaceSymbolsH(q, true, 5, 20, 10, s);
    EXPECT_EQ(bottom.Slots[0].Cell.Y, 90);
    // Kept at the distance: from both ends, 25 apart.
    s.Fixed = true;
    top = PlaceSymbolsH(q, false, 5, 20, 10, s);
    xs.clear();
    for (const TSymbolSlot& slot : top.Slots)
        xs.push_back(slot.Cell.X);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 25, 50, 155, 180}));
    // One symbol sits in the first cell.
    s.Fixed = false;
    top = PlaceSymbolsH(q, false, 1, 20, 10, s);
    ASSERT_EQ(top.Slots.size(), 1u);
    EXPECT_EQ(top.Slots[0].Cell.X, 0);

    // The frame shrinks, centred, to whole symbols.
    EXPECT_EQ(FixedDistanceRect(TGPRectF{10, 20, 300, 200}, 5, 40, 3, 50, 10), (TGPRectF{40, 35, 240, 170}));
    EXPECT_EQ(FixedDistanceRect(TGPRectF{10, 20, 300, 200}, 0, 40, 3, 60, 10), (TGPRectF{10, 20, 300, 200}));
}

TEST(FrameSymbols, SizeVariationsAlongTheSides)
{
    const float m = 0.5f;
    const TGPRectF q{0, 0, 500, 500};
    TSymbolSettings s;
    s.Distance = 5;
    const float tSym = (1 - m) / 2.5f, tDir = (1 - m) / 5;
    struct TCase {
        int variation;
        bool vertical, farSide;    // bottom or right
        std::vector<float> scales; // by position, left to right or top to bottom
    };
    const TCase cases[] = {
        {rsvGleich, false, false, {1, 1, 1, 1, 1}},
        {rsvIKleiner, false, false, {1, 1 - tSym, 1 - 2 * tSym, 1 - tSym, 1}},
        {rsvIGroesser, false, true, {m, m + tSym, m + 2 * tSym, m + tSym, m}},
        {rsvWKleiner, false, false, {1, 1 - tDir, 1 - 2 * tDir, 1 - 3 * tDir, 1 - 4 * tDir}},
        {rsvWKleiner, false, true, {1 - 4 * tDir, 1 - 3 * tDir, 1 - 2 * tDir, 1 - tDir, 1}}, // from the right
        {rsvWGroesser, false, false, {m, m + tDir, m + 2 * tDir, m + 3 * tDir, m + 4 * tDir}},
        {rsvKleiner, false, false, {1, 1 - tDir, 1 - 2 * tDir, 1 - 3 * tDir, 1 - 4 * tDir}},
        {rsvGroesser, false, true, {m + 4 * tDir, m + 3 * tDir, m + 2 * tDir, m + tDir, m}},
        // Vertical sides leave both ends to the top and bottom rows.
        {rsvGleich, true, false, {1, 1, 1}},
        {rsvIKleiner, true, false, {1 - tSym, 1 - 2 * tSym, 1 - tSym}},
        {rsvIGroesser, true, true, {m + tSym, m + 2 * tSym, m + tSym}},
        {rsvWKleiner, true, true, {1 - tDir, 1 - 2 * tDir, 1 - 3 * tDir}},  // right: downwards
        {rsvWKleiner, true, false, {1 - 3 * tDir, 1 - 2 * tDir, 1 - tDir}}, // left: upwards
        {rsvWGroesser, true, true, {m + tDir, m + 2 * tDir, m + 3 * tDir}},
        // rsvKleiner and rsvGroesser run the other way than on the horizontal sides.
        {rsvKleiner, true, true, {m + tDir, m + 2 * tDir, m + 3 * tDir}},
        {rsvGroesser, true, true, {1 - tDir, 1 - 2 * tDir, 1 - 3 * tDir}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "variation " << c.variation << (c.vertical ? " vertical" : " horizontal")
                                        << (c.farSide ? " far" : " near"));
        s.Variation = c.variation;
        const TSidePlacement side =
            c.vertical ? PlaceSymbolsV(q, c.farSide, 5, 20, 40, s) : PlaceSymbolsH(q, c.farSide, 5, 40, 20, s);
        ExpectScales(Values(Scales(side, c.vertical, m)), c.scales);
    }
    // Vertical sides of two symbols show none of their own; of one, a symmetric variation puts
    // it in the first (top) cell and a one-directional one leaves the side empty.
    s.Variation = rsvGleich;
    EXPECT_TRUE(PlaceSymbolsV(q, false, 2, 20, 40, s).Slots.empty());
    const TSidePlacement single = PlaceSymbolsV(q, true, 1, 20, 40, s);
    ASSERT_EQ(single.Slots.size(), 1u);
    EXPECT_EQ(single.Slots[0].Cell, (TGPRectF{480, 0, 20, 40}));
    s.Variation = rsvWKleiner;
    EXPECT_TRUE(PlaceSymbolsV(q, true, 1, 20, 40, s).Slots.empty());
}

TEST(FrameSymbols, GraphicCellsShrinkAboutTheirCentre)
{
    TSymbolSettings s;
    s.Variation = rsvIKleiner;
    const TGPRectF q{0, 0, 400, 60};
    // n 4, so 2 steps from full to minimum: per step round(50 / 2 / 2) = 12 (halves to even)
    // across and round(30 / 2 / 2) = 8 along.
    const TSidePlacement shrinking = PlaceSymbolsH(q, false, 4, 100, 60, s);
    std::vector<TGPRectF> cells;
    for (const TSymbolSlot& slot : shrinking.Slots)
        cells.push_back(SymbolCell(shrinking, slot, 0.5f));
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (TGPRectF{0, 0, 100, 60}));
    EXPECT_EQ(cells[1], (TGPRectF{300, 0, 100, 60}));
    EXPECT_EQ(cells[2], (TGPRectF{112, 8, 76, 44})) << "the second from the left, shrunk by one step";
    // Starting small: shrunk by round(2 x step) first, growing towards the middle.
    s.Variation = rsvIGroesser;
    const TSidePlacement growing = PlaceSymbolsH(q, false, 4, 100, 60, s);
    EXPECT_EQ(SymbolCell(growing, growing.Slots[0], 0.5f), (TGPRectF{24, 16, 52, 28}));
    EXPECT_EQ(SymbolCell(growing, growing.Slots[2], 0.5f), (TGPRectF{112, 8, 76, 44}));
    // Without a variation the cell stays.
    s.Variation = rsvGleich;
    const TSidePlacement same = PlaceSymbolsH(q, false, 4, 100, 60, s);
    EXPECT_EQ(SymbolCell(same, same.Slots[2], 0.5f), same.Slots[2].Cell);
}

// --- painting ---------------------------------------------------------------------------------------------------

class FrameSymbolPaint : public ::testing::Test {
protected:
    FieldTest::InstalledSheet FSheet;
};

// The glyph of the frame's font as the frame builds it, for its bounds.
TGPRectF GlyphBounds(const TFeldRahmen& f)
{
    const TGPFontFamily family(StandInFace(f.SymbolFont.FaceName));
    TGPGraphicsPath path;
    const auto format = TGPStringFormat::GenericTypographic();
    path.AddString(StandInText(f.SymbolFont.FaceName, QString(QChar(f.SymbolFont.Char))), &family, 0,
                   float(f.SymbolFont.Size) * 254 / 72, TGPPointF{0, 0}, format.get());
    TGPRectF b{0, 0, 0, 0};
    path.GetBounds(b);
    return b;
}

TEST_F(FrameSymbolPaint, CharacterSymbolsLineTheSides)
{
    auto f = Frame(raSymbole); // Wingdings "!" 20 pt, turned, 0.5 mm apart
    const TGPRectF glyph = GlyphBounds(*f);
    ASSERT_GT(glyph.Width, 20) << "the glyph is drawn by the symbol face";
    ASSERT_GT(glyph.Height, 20);
    // Em size points x 254 / 72: a font of twice the size gives a glyph of twice the size.
    auto big = Frame(raSymbole);
    big->SymbolFont.Size = 40;
    EXPECT_NEAR(GlyphBounds(*big).Height, 2 * glyph.Height, 0.5);

    const TGPRectF box{20, 20, 600, 400};
    const QImage image = PaintedFrame(*f, box, 640, 440);
    const float D = 5, h = glyph.Height;
    // Turned symbols: the inner area is h + D in from every side.
    const TGPRectF inner = f->InnerRect();
    EXPECT_NEAR(inner.X, box.X + D + h, 0.01);
    EXPECT_NEAR(inner.Y, box.Y + D + h, 0.01);
    EXPECT_NEAR(inner.Width, box.Width - 2 * (D + h), 0.01);
    // Ink along all four sides, inside the field, none in the middle.
    const QRect ink = FieldTest::InkBounds(image, FrameTest::IsInk);
    EXPECT_TRUE(QRect(20, 20, 600, 400).adjusted(-1, -1, 1, 1).contains(ink));
    EXPECT_GT(FrameTest::InkIn(image, QRect(60, 20, 520, int(h))), 200) << "top";
    EXPECT_GT(FrameTest::InkIn(image, QRect(60, 420 - int(h), 520, int(h))), 200) << "bottom";
    EXPECT_GT(FrameTest::InkIn(image, QRect(20, 100, int(h), 240)), 150) << "left";
    EXPECT_GT(FrameTest::InkIn(image, QRect(620 - int(h), 100, int(h), 240)), 150) << "right";
    EXPECT_EQ(FrameTest::InkIn(image, QRect(150, 150, 340, 140)), 0);

    // A field only high enough for two symbols a column has none on its vertical sides.
    const float twoHigh = 2 * glyph.Width + D + 10;
    const QImage low = PaintedFrame(*f, TGPRectF{20, 20, 600, twoHigh}, 640, 440);
    EXPECT_EQ(FrameTest::InkIn(low, QRect(20, int(20 + glyph.Width - 3), int(h), 13)), 0);
}

TEST_F(FrameSymbolPaint, FixedDistanceShrinksTheFrameToTheRows)
{
    auto f = Frame(raSymbole);
    f->TurnSymbols = false;
    f->FixedDistance = true;
    f->SymbolDistance = 20;
    const TGPRectF glyph = GlyphBounds(*f);
    const TGPRectF box{20, 20, 600, 400};
    const QImage image = PaintedFrame(*f, box, 640, 440);
    const int nh = SymbolCount(600, glyph.Width, 20), nv = SymbolCount(400, glyph.Height, 20);
    const float width = nh * glyph.Width + (nh - 1) * 20, height = nv * glyph.Height + (nv - 1) * 20;
    const TGPRectF expected{20 + (600 - width) / 2, 20 + (400 - height) / 2, width, height};
    const TGPRectF inner = f->InnerRect();
    EXPECT_NEAR(inner.X, expected.X + 20 + glyph.Width, 0.01);
    EXPECT_NEAR(inner.Y, expected.Y + 20 + glyph.Height, 0.01);
    EXPECT_NEAR(inner.Width, width - 2 * (20 + glyph.Width), 0.01);
    // The rows end at their outermost symbols, centred in the field.
    const QRect ink = FieldTest::InkBounds(image, FrameTest::IsInk);
    EXPECT_NEAR(ink.left() - 20, 620 - ink.right() - 1, 3) << "centred";
    EXPECT_NEAR(ink.width(), width, 4);
    EXPECT_NEAR(ink.height(), height, 4);
}

TEST_F(FrameSymbolPaint, BlankGlyphsAndOddSettingsDrawSafely)
{
    auto f = Frame(raSymbole);
    f->SymbolFont.Char = ' ';
    f->SymbolDistance = 0;
    f->Fill().SetSolidColor(0xFF00A000);
    f->Fill().Active = true;
    f->FillInner = true;
    const QImage blank = PaintedFrame(*f, TGPRectF{20, 20, 300, 200});
    EXPECT_EQ(f->InnerRect(), (TGPRectF{20, 20, 300, 200})) << "a glyph of no size, no distance";
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(blank, 25, 25), 0xFF00A000, 4));
    // A size of 0 points, a face that is not installed, a variation beyond the list: nothing
    // drawn, nothing broken.
    for (const auto& spoil : std::vector<std::function<void(TFeldRahmen&)>>{
             [](TFeldRahmen& r) { r.SymbolFont.Size = 0; },
             [](TFeldRahmen& r) { r.SymbolFont.FaceName = QStringLiteral("Gibt es nicht"); },
             [](TFeldRahmen& r) { r.SizeVariation = 200, r.SymbolFont.Char = '!', r.SymbolDistance = -50; }}) {
        auto g = Frame(raSymbole);
        spoil(*g);
        g->FillInner = false;
        PaintedFrame(*g, TGPRectF{20, 20, 300, 200});
        EXPECT_LE(g->InnerRect().Width, 300);
    }
}

TEST_F(FrameSymbolPaint, GraphicsAreMirroredOnTheBottomAndRightSides)
{
    auto f = Frame(raSymbole);
    f->SymbolKind = 1;
    f->SetSymbolGrafikH(FrameTest::TwoToneWmf(false), 60, 60);
    f->SetSymbolGrafikV(FrameTest::TwoToneWmf(true), 60, 60);
    f->SymbolDistance = 0;
    const TGPRectF box{20, 20, 300, 300}; // 5 x 5 cells of 60
    const QImage image = PaintedFrame(*f, box, 400, 400);
    EXPECT_EQ(f->InnerRect(), (TGPRectF{80, 80, 180, 180}));
    // Top cells red over blue, bottom cells mirrored top to bottom.
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 170, 30)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 170, 70)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 170, 270)));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 170, 310)));
    // The vertical graphic on the sides: red left, blue right; mirrored on the right side.
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 30, 170)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 70, 170)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(image, 270, 170)));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 310, 170)));
    // Not mirrored when asked so; without a vertical graphic the horizontal one serves all sides.
    f->TurnSymbols = false;
    f->ClearSymbolGrafikV();
    const QImage plain = PaintedFrame(*f, box, 400, 400);
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(plain, 170, 270)));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(plain, 30, 150)));
    EXPECT_TRUE(FrameTest::IsBluish(PixelAt(plain, 30, 190)));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(plain, 310, 150)));
}

TEST_F(FrameSymbolPaint, GraphicCellsVaryAndAMissingGraphicFallsBackToTheCharacter)
{
    auto f = Frame(raSymbole);
    f->SymbolKind = 1;
    f->SetSymbolGrafikH(FrameTest::GreenEmf(), 60, 60);
    f->SymbolDistance = 0;
    f->SizeVariation = rsvWKleiner;
    f->MinSizePercent = 20;
    const TGPRectF box{20, 20, 300, 300};
    const QImage image = PaintedFrame(*f, box, 400, 400);
    // Along the top from the left: each cell smaller than the one before.
    int previous = 60 * 60 + 1;
    for (int i = 0; i < 5; ++i) {
        const int ink = FrameTest::InkIn(image, QRect(20 + 60 * i, 20, 60, 60));
        EXPECT_LT(ink, previous) << i;
        previous = ink;
    }
    EXPECT_GT(previous, 0);
    // Graphic cells of no size with no distance between them leave their sides empty.
    f->SetSymbolGrafikH(FrameTest::GreenEmf(), 0, 0);
    f->SetSymbolGrafikV(FrameTest::GreenEmf(), 60, 60);
    f->SizeVariation = rsvGleich;
    const QImage empty = PaintedFrame(*f, box, 400, 400);
    EXPECT_EQ(FrameTest::InkIn(empty, QRect(80, 0, 200, 80)), 0) << "top";
    EXPECT_GT(FrameTest::InkIn(empty, QRect(20, 80, 60, 200)), 1000) << "the sides have their own graphic";
    // A graphic frame without its graphic draws the character instead.
    auto g = Frame(raSymbole);
    g->SymbolKind = 1;
    EXPECT_GT(FrameTest::InkIn(PaintedFrame(*g, box), QRect(0, 0, 400, 300)), 500);
}

} // namespace
