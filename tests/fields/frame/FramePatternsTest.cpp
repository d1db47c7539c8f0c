// Pattern frames: repeats and leads of a band, the levels of the pattern types, straight short
// sides, rows that cannot be drawn left out, the colour sequence (oscillation, whole cycles, the
// steps per side, colours running on round the corners), views close up on long frames drawing
// only what they show, and the dialog's integer preview.
#include "FrameTestSupport.h"

#include "FieldFakes.h"
#include "FieldPaintSupport.h"
#include "drawing/Fuellungen.h"
#include "drawing/ZanCanvas.h"
#include "fields/frame/FramePatterns.h"
#include "fields/frame/FrameSketches.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdiplus/GpPath.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using FrameTest::Frame;
using FrameTest::PaintedFrame;
using TestSupport::PixelAt;

namespace {

TEST(FramePatterns, RepeatsOfABand)
{
    struct TCase {
        double band;
        int length;
        bool dynamic;
        int count, grown, lead;
        bool overflow;
    };
    const TCase cases[] = {
        {155, 50, true, 3, 51, 1, false},   // r = 5: L grows by 5 div 3, 2 remain, 1 leads
        {155, 50, false, 3, 50, 2, false},  // r = 5, half of it leads
        {152, 50, true, 3, 50, 1, false},   // r = 2 is not stretched
        {154.6, 50, true, 3, 51, 1, false}, // round(154.6) = 155; the rest from the unrounded band
        {49, 50, true, 0, 50, 0, false},    // shorter than one repeat: straight
        {-20, 50, false, 0, 50, 0, false},      {100, 0, false, 0, 0, 0, false},
        {20480, 10, false, 2048, 10, 0, false},                                   // the most a side takes
        {20490, 10, false, 0, 10, 0, true},     {1e6, 10, false, 0, 10, 0, true}, // beyond 16 bits as well
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " / " << c.length);
        const TEdgeRepeats r = EdgeRepeats(c.band, c.length, c.dynamic);
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.Length, c.grown);
        EXPECT_EQ(r.Lead, c.lead);
        EXPECT_EQ(r.Overflow, c.overflow);
    }
}

// The top side of a row in the rectangle, from the row's start point.
TGPGraphicsPath TopSide(const TRMusterInfo& row, const TGPRectF& r)
{
    TGPGraphicsPath path;
    const float O = float(row.OuterHeight), t = float(row.Thickness);
    const TGPPointF start{r.X + O + t, r.Y + O + t};
    path.AddLines(&start, 1);
    EXPECT_TRUE(AddEdgePatternH(path, r, false, row, O, float(row.InnerHeight), row.PatternLength, t));
    return path;
}

TEST(FramePatterns, LevelsPiecesAndTheEndOfASide)
{
    // O 20, I 10, t 4 in (0, 0, 400, 300): the band runs from x 20 to 380; outer level y 4, base
    // line 24, inner level 34.
    TRMusterInfo row;
    row.OuterHeight = 20;
    row.InnerHeight = 10;
    row.Thickness = 4;
    row.PatternLength = 100;
    row.PartPercent = {10, 10, 20, 10, 10, 10, 20, 10};
    const TGPRectF r{0, 0, 400, 300};
    struct TCase {
        std::uint8_t type;
        float level1, level2;
    };
    for (const TCase& c :
         {TCase{0, 4, 34}, TCase{1, 34, 4}, TCase{2, 4, 4}, TCase{3, 34, 34}, TCase{4, 24, 24}, TCase{9, 24, 24}}) {
        SCOPED_TRACE(int(c.type));
        row.PatternType = c.type;
        const TGPGraphicsPath path = TopSide(row, r);
        const auto& p = path.Points();
        // 360 = 3 repeats of 100 and 60 left: 30 lead; each repeat of 11 points (straight pieces
        // and straight ramps).
        EXPECT_EQ(p[1], (TGPPointF{50, 24})) << "the lead of 30 on the base line";
        EXPECT_EQ(p[2], (TGPPointF{60, 24})) << "A";
        EXPECT_EQ(p[3], (TGPPointF{70, c.level1})) << "B";
        EXPECT_EQ(p[4], (TGPPointF{90, c.level1})) << "C";
        EXPECT_EQ(p[5], (TGPPointF{100, 24})) << "D";
        EXPECT_EQ(p[7], (TGPPointF{120, c.level2})) << "F";
        EXPECT_EQ(p[8], (TGPPointF{140, c.level2})) << "G";
        EXPECT_EQ(p.back(), (TGPPointF{376, 24})) << "ends t before the band's end";
        float low = 1e9f, high = -1e9f;
        for (const TGPPointF& q : p) {
            low = std::min(low, q.Y);
            high = std::max(high, q.Y);
        }
        EXPECT_EQ(low, std::min({c.level1, c.level2, 24.0f})) << "nothing beyond the levels";
        EXPECT_EQ(high, std::max({c.level1, c.level2, 24.0f}));
    }
    // A side shorter than one pattern length is a straight line on the base line.
    row.PatternType = 0;
    const TGPGraphicsPath shortSide = TopSide(row, TGPRectF{0, 0, 130, 300});
    EXPECT_EQ(shortSide.Points(), (std::vector<TGPPointF>{{24, 24}, {106, 24}}));
    // The remainder is kept in whole units: pieces of a repeat are part x L / 100.
    row.PatternLength = 30;
    row.PartPercent = {33, 0, 0, 0, 0, 0, 0, 0};
    const TGPGraphicsPath pieces = TopSide(row, TGPRectF{0, 0, 100, 300}); // band 60: two repeats, no lead
    ASSERT_GT(pieces.GetPointCount(), 2);
    EXPECT_EQ(pieces.Points()[1], (TGPPointF{20, 24})) << "a lead of 0 goes back to the band's start";
    EXPECT_FLOAT_EQ(pieces.Points()[2].X, 20 + 9.9f);
}

TEST(FramePatterns, TheOtherSidesRunRoundTheFrame)
{
    TRMusterInfo row;
    row.PatternType = 0;
    row.OuterHeight = 20;
    row.InnerHeight = 10;
    row.Thickness = 4;
    row.PatternLength = 50;
    const TGPRectF r{0, 0, 400, 300};
    TGPGraphicsPath path;
    const TGPPointF start{24, 24};
    path.AddLines(&start, 1);
    TGPPointF last;
    ASSERT_TRUE(AddEdgePatternH(path, r, false, row, 20, 10, 50, 4));
    path.GetLastPoint(last);
    EXPECT_EQ(last, (TGPPointF{376, 24}));
    ASSERT_TRUE(AddEdgePatternV(path, r, false, row, 20, 10, 50, 4));
    path.GetLastPoint(last);
    EXPECT_EQ(last, (TGPPointF{376, 276})) << "the right side's base line, down to its end";
    ASSERT_TRUE(AddEdgePatternH(path, r, true, row, 20, 10, 50, 4));
    path.GetLastPoint(last);
    EXPECT_EQ(last, (TGPPointF{24, 276}));
    ASSERT_TRUE(AddEdgePatternV(path, r, true, row, 20, 10, 50, 4));
    path.GetLastPoint(last);
    EXPECT_EQ(last, (TGPPointF{24, 24})) << "closed where it began";
    TGPRectF bounds;
    path.GetBounds(bounds);
    EXPECT_EQ(bounds, (TGPRectF{4, 4, 392, 292})) << "outward excursions reach t from the edge";
    // A side that needs too many repeats is not drawn.
    EXPECT_FALSE(AddEdgePatternH(path, TGPRectF{0, 0, 2000000, 300}, false, row, 20, 10, 10, 4));
}

TEST(FramePatterns, SequencesAndTheirSteps)
{
    TRMusterInfo row;
    row.Colours = {1, 2, 3, 4};
    EXPECT_EQ(ColourSequence(row), (TColors{1, 2, 3, 4, 3, 2}));
    row.Oscillating = false;
    EXPECT_EQ(ColourSequence(row), (TColors{1, 2, 3, 4}));
    row.Oscillating = true;
    row.Colours = {1, 2};
    EXPECT_EQ(ColourSequence(row), (TColors{1, 2}));

    struct TCase {
        TColors colours;
        bool oscillating;
        int distance;
        float w, h;
        bool drawn;
        int cycles;
        std::array<int, 4> sides;
    };
    const TCase cases[] = {
        // 2 (300 + 200) - 100 = 900: 2 cycles of 4 x 100, N 8, steps of 112.5: 3 + 1 + 3 + 1.
        {{1, 2, 3}, true, 100, 300, 200, true, 2, {3, 1, 3, 1}},
        // 3300 = 8 cycles of 400, N 32 of 103.125: 10 + 6 + 10 + 6.
        {{1, 2, 3}, true, 100, 1000, 700, true, 8, {10, 6, 10, 6}},
        // Two colours are not run back: 16 cycles of 200, N 32 as well.
        {{1, 2}, true, 100, 1000, 700, true, 16, {10, 6, 10, 6}},
        // What the rounding leaves over: +2 to the right and left sides, +1 to the right one,
        // -1 from the bottom, -2 from the top and the bottom.
        {{1, 2, 3}, true, 100, 200, 390, true, 2, {1, 3, 1, 3}},
        {{1, 2, 3}, false, 100, 210, 290, true, 3, {2, 3, 2, 2}},
        {{1, 2, 3}, false, 100, 200, 300, true, 3, {2, 3, 1, 3}},
        {{1, 2, 3}, true, 100, 350, 300, true, 3, {3, 3, 3, 3}},
        // 800 holds no cycle of 8 x 200; no colours, no cycle.
        {{1, 2, 3, 4, 5}, true, 200, 300, 200, false, 0, {}},
        {{}, true, 100, 300, 200, false, 0, {}},
        // 2 (20000 + 21000) - 10 = 81990 over 20: 4099 cycles of 2, more steps than are drawn;
        // 79990 gives 3999 cycles, 7998 steps.
        {{1, 2}, true, 10, 20000, 21000, false, 0, {}},
        {{1, 2}, true, 10, 20000, 20000, true, 3999, {2000, 1999, 2000, 1999}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " " << c.colours.size());
        row.Colours = c.colours;
        row.Oscillating = c.oscillating;
        row.ColourDistance = c.distance;
        TColourSteps steps;
        EXPECT_EQ(ColourStepsOf(row, c.w, c.h, steps), c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_EQ(steps.Cycles, c.cycles);
        EXPECT_EQ(steps.Count, c.cycles * steps.Entries);
        EXPECT_EQ(steps.Sides, c.sides);
        EXPECT_EQ(steps.Sides[0] + steps.Sides[1] + steps.Sides[2] + steps.Sides[3], steps.Count)
            << "every step lands on a side";
    }
}

// The frame's rows: a green one, and one in its colour sequence, on a 100 x 70 mm field.
std::unique_ptr<TFeldRahmen> PatternFrame()
{
    auto f = Frame(raMuster);
    TRMusterInfo& row = f->PatternRows[0];
    row.PatternType = 0;
    row.Thickness = 4;
    row.OuterHeight = row.InnerHeight = 20;
    row.PatternLength = 80;
    row.PartPercent = {10, 15, 20, 15, 10, 15, 0, 15};
    row.Slopes = {3, 3, 7, 7};
    row.Gap = 30;
    return f;
}

TEST(FramePatterns, RowsThatCannotBeDrawnAreLeftOut)
{
    FieldTest::InstalledSheet sheet;
    const TGPRectF box{20, 20, 500, 360};
    auto f = PatternFrame();
    const QImage one = PaintedFrame(*f, box, 540, 400);
    // A damaged row first: nothing of it shows, the good row takes the outermost place.
    for (const auto& spoil : std::vector<std::function<void(TRMusterInfo&)>>{
             [](TRMusterInfo& r) { r.PatternLength = 0; }, [](TRMusterInfo& r) { r.PatternLength = -40; },
             [](TRMusterInfo& r) { r.Gradient = true, r.ColourDistance = 0; },
             [](TRMusterInfo& r) { r.Gradient = true, r.Colours.clear(); },
             [](TRMusterInfo& r) { r.Gradient = true, r.ColourDistance = 500, r.Colours = TColors(40, 0x0000FF); }}) {
        auto g = PatternFrame();
        TRMusterInfo bad = g->PatternRows[0];
        bad.Colour = 0x0000FF;
        bad.Thickness = 4;
        spoil(bad);
        g->PatternRows.insert(g->PatternRows.begin(), bad);
        const QImage image = PaintedFrame(*g, box, 540, 400);
        EXPECT_EQ(TestSupport::CompareImages(image, one, 0).differingPixels, 0);
    }
    // Values beyond the dialog's ranges are brought within them: a pattern length of 1 draws
    // as one of 1 mm, not 500 repeats a side.
    auto tiny = PatternFrame();
    tiny->PatternRows[0].PatternLength = 1;
    auto ten = PatternFrame();
    ten->PatternRows[0].PatternLength = 10;
    EXPECT_EQ(TestSupport::CompareImages(PaintedFrame(*tiny, box, 540, 400), PaintedFrame(*ten, box, 540, 400), 0)
                  .differingPixels,
              0);
    // A field of 100 m asks for more repeats a side than any label has: its rows are left out
    // rather than painted for minutes.
    const QImage tall = PaintedFrame(*PatternFrame(), TGPRectF{20, 20, 500, 1e6f}, 540, 400);
    EXPECT_EQ(FrameTest::InkIn(tall, QRect(0, 0, 540, 400)), 0);
    // Without rows: no frame, the fill covers the rectangle.
    auto none = Frame(raMuster);
    none->PatternRows.clear();
    none->Fill().SetSolidColor(0xFF00A000);
    none->Fill().Active = true;
    const QImage bare = PaintedFrame(*none, box, 540, 400);
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(bare, 21, 21), 0xFF00A000, 4));
    EXPECT_EQ(none->InnerRect(), box);
}

TEST(FramePatterns, RowsMoveInwardsAndFillInnerFillsTheLastOne)
{
    FieldTest::InstalledSheet sheet;
    auto f = PatternFrame();
    f->PatternRows[0].PatternType = 4; // straight lines on the base lines
    f->PatternRows.push_back(f->PatternRows[0]);
    f->PatternRows[1].Colour = 0x0000FF;
    f->Fill().SetSolidColor(0xFF00A000);
    f->Fill().Active = true;
    f->FillInner = true;
    const TGPRectF box{20, 20, 500, 360};
    const QImage image = PaintedFrame(*f, box, 540, 400);
    // Row 1: r shrunk by t = 4, line on its base line O + t in: x = 20 + 4 + 24 = 48 (width 4).
    // Row 2: r shrunk by gap + t = 34 and moved right and down by t: left base line at 48 + 38.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(image, 47, 200), 0xFF008000, 8));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 85, 200)));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 200, 85)));
    // Right and bottom: the second row is only gap + t in from the first.
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(image, 492, 200), 0xFF008000, 8));
    EXPECT_TRUE(FrameTest::IsReddish(PixelAt(image, 462, 200)));
    // The fill inside the last row's rectangle only.
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 30, 200)));
    EXPECT_TRUE(TestSupport::ColorNear(PixelAt(image, 120, 200), 0xFF00A000, 4));
}

// How many rows of the frame still have room in the rectangle, and the rectangle all rows leave
// (every row drawable, as the painter moves on).
int RowsWithRoom(const TFeldRahmen& f, const TGPRectF& rect, TGPRectF& last)
{
    TGPRectF r = DeflatedRectFInt(rect, f.PatternRows.front().Thickness, f.PatternRows.front().Thickness);
    int n = 0;
    for (const TRMusterInfo& row : f.PatternRows) {
        n += r.Width > 0 && r.Height > 0;
        r = DeflatedRectFInt(r, row.Gap + row.Thickness, row.Gap + row.Thickness);
        r.X += float(row.Thickness);
        r.Y += float(row.Thickness);
    }
    last = r;
    return n;
}

TEST(FramePatterns, RowsBeyondTheMiddleAreNotDrawnAndTheFillStaysWhereItWas)
{
    FieldTest::InstalledSheet sheet;
    auto f = PatternFrame();
    f->PatternRows[0].PatternType = 4;
    f->PatternRows.resize(20000, f->PatternRows[0]);
    f->Fill().SetSolidColor(0xFF00A000);
    f->Fill().Active = true;
    const TGPRectF box{20, 20, 500, 360};
    TGPRectF last;
    const int room = RowsWithRoom(*f, box, last);
    ASSERT_EQ(room, 6) << "68 less high per row, from 352";
    const QImage all = PaintedFrame(*f, box, 540, 400);
    EXPECT_EQ(f->PaintedRows(), room);
    auto some = PatternFrame();
    some->PatternRows.assign(f->PatternRows.begin(), f->PatternRows.begin() + room);
    some->Fill().SetSolidColor(0xFF00A000);
    some->Fill().Active = true;
    EXPECT_TRUE(PaintedFrame(*some, box, 540, 400) == all);
    // With the fill inside, it goes into the rectangle all rows leave: nothing of it shows.
    f->FillInner = true;
    ASSERT_LT(last.Width, 0);
    const QImage inner = PaintedFrame(*f, box, 540, 400);
    int green = 0;
    for (int y = 0; y < inner.height(); y += 3)
        for (int x = 0; x < inner.width(); x += 3)
            green += TestSupport::ColorNear(PixelAt(inner, x, y), 0xFF00A000, 4);
    EXPECT_EQ(green, 0);
}

// A frame of a metre by 0.7 m with 500 rows in colour sequences.
std::unique_ptr<TFeldRahmen> LargeSequenceFrame()
{
    auto f = Frame(raMuster);
    TRMusterInfo row;
    row.Gradient = true;
    row.Thickness = 4;
    row.Gap = 6;
    row.OuterHeight = row.InnerHeight = 10;
    row.PatternLength = 60;
    row.ColourDistance = 200;
    f->PatternRows.assign(500, row);
    return f;
}

TEST(FramePatterns, ColourRowsDrawNoMoreThanTheDeviceShows)
{
    FieldTest::InstalledSheet sheet;
    auto f = LargeSequenceFrame();
    const TGPRectF box{0, 0, 10000, 7000};
    TGPRectF last;
    const int room = RowsWithRoom(*f, box, last);
    ASSERT_GT(room, 300);
    // The whole frame in 400 x 280 pixels: 0.04 pixels per unit.
    const TFrameStripWork before = FrameStripWork();
    const QImage whole = DocTest::Render(400, 280, [&](TMyGraphics& g) {
        g.ScaleTransform(0.04f, 0.04f);
        f->PaintFrame(g, box);
    });
    const TFrameStripWork after = FrameStripWork();
    EXPECT_EQ(f->PaintedRows(), room);
    EXPECT_EQ(after.Strips - before.Strips, 4 * room);
    // At one pixel per unit the strips would take their perimeter times 28 pixels.
    std::int64_t stored = 0;
    TGPRectF r = DeflatedRectFInt(box, 4, 4);
    for (int i = 0; i < room; ++i) {
        stored += 2 * (GpRound(r.Width) + GpRound(r.Height)) * 28;
        r = DeflatedRectFInt(r, 10, 10);
        r.X += 4;
        r.Y += 4;
    }
    EXPECT_LT(after.Pixels - before.Pixels, stored / 8) << "a few strip pixels per device pixel";
    // The rows still show all round.
    for (const QPoint p : {QPoint(200, 0), QPoint(0, 140), QPoint(200, 279), QPoint(399, 140)})
        EXPECT_TRUE(FrameTest::IsInk(PixelAt(whole, p.x(), p.y()))) << p.x() << ", " << p.y();

    // Zoomed in on the top edge at one pixel per unit: only the rows and sides in sight.
    const TFrameStripWork edge = FrameStripWork();
    const QImage top = DocTest::Render(400, 300, [&](TMyGraphics& g) {
        g.TranslateTransform(-4800, 0);
        f->PaintFrame(g, box);
    });
    EXPECT_GE(f->PaintedRows(), 20);
    EXPECT_LE(f->PaintedRows(), 24);
    EXPECT_LE(FrameStripWork().Strips - edge.Strips, f->PaintedRows()) << "the top strips alone";
    EXPECT_GT(FrameTest::InkIn(top, QRect(0, 4, 400, 28)), 400);

    // Zoomed in on the middle of a frame of 100 rows: nothing of it shows, nothing is drawn.
    f->PatternRows.resize(100);
    const TFrameStripWork middle = FrameStripWork();
    const QImage inside = DocTest::Render(400, 300, [&](TMyGraphics& g) {
        g.TranslateTransform(-4800, -3350);
        f->PaintFrame(g, box);
    });
    EXPECT_EQ(f->PaintedRows(), 0);
    EXPECT_EQ(FrameStripWork().Strips, middle.Strips);
    EXPECT_EQ(FrameTest::InkIn(inside, inside.rect()), 0);
}

// A frame of two rows of curved waves, the outer one in its colour sequence, the inner one in
// one colour.
std::unique_ptr<TFeldRahmen> WaveFrame()
{
    auto f = Frame(raMuster);
    TRMusterInfo row;
    row.Gradient = true;
    row.Thickness = 4;
    row.Gap = 6;
    row.OuterHeight = 12;
    row.InnerHeight = 8;
    row.PatternLength = 37;
    row.PartPercent = {10, 20, 10, 20, 10, 20, 5, 5};
    row.Slopes = {3, 4, 9, 10};
    row.Colours = {0x0000FF, 0x00C000, 0xFF00FF};
    row.ColourDistance = 90;
    TRMusterInfo plain = row;
    plain.Gradient = false;
    plain.Colour = 0x800000;
    plain.PatternType = 2;
    plain.PatternLength = 23;
    f->PatternRows = {row, plain};
    return f;
}

// A view close up on a long frame draws only the part of a strip it shows, and of a row in one
// colour the part near it, and looks exactly as the view of the whole frame does there: seams
// of the strips' parts and tiles do not show.
TEST(FramePatterns, AViewCloseUpDrawsWhatItShowsAsTheWholeViewDoes)
{
    FieldTest::InstalledSheet sheet;
    auto f = WaveFrame();
    const TGPRectF box{0, 0, 3000, 900};
    SetFrameStripCacheBudget(0);
    const TFrameStripWork before = FrameStripWork();
    const QImage whole = PaintedFrame(*f, box, 3000, 900);
    const std::int64_t wholePixels = FrameStripWork().Pixels - before.Pixels;
    ASSERT_GT(wholePixels, 2 * (3000 + 900) * 27) << "whole strips, 3,000 pixels long and 28 across";
    struct TCase {
        const char* Name;
        QRect View;
    };
    const TCase cases[] = {
        {"the middle of the top side", QRect(1301, 0, 250, 120)},
        {"the middle of the bottom side", QRect(777, 800, 250, 100)},
        {"the middle of the right side", QRect(2880, 333, 120, 250)},
        {"the bottom left corner", QRect(0, 650, 300, 250)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFrameStripWork start = FrameStripWork();
        const QImage part = DocTest::Render(c.View.width(), c.View.height(), [&](TMyGraphics& g) {
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            g.TranslateTransform(float(-c.View.x()), float(-c.View.y()));
            f->PaintFrame(g, box);
        });
        EXPECT_LT(FrameStripWork().Pixels - start.Pixels, wholePixels / 5) << "parts of the strips alone";
        const auto diff = TestSupport::CompareImages(part, whole.copy(c.View), 2);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
        EXPECT_GT(FrameTest::InkIn(part, part.rect()), 1000);
    }
    SetFrameStripCacheBudget(-1);
}

// The frame of 15 m that once took seconds to paint: the fuzz target's view of 48 x 32 pixels at
// 96 dpi draws a few thousand pixels of its strips, not the 16,384 x 54 of each whole strip.
TEST(FramePatterns, AFrameOfFifteenMetresSeenCloseUpDrawsLittle)
{
    FieldTest::InstalledSheet sheet;
    auto f = WaveFrame();
    f->PatternRows[0].PatternLength = 101;
    f->PatternRows[0].Dynamic = true;
    const TGPRectF box{-76800, -100, 153600, 200};
    SetFrameStripCacheBudget(0);
    const TFrameStripWork before = FrameStripWork();
    const QImage view = DocTest::Render(48, 32, [&](TMyGraphics& g) {
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        g.ScaleTransform(96 / 254.0f, 96 / 254.0f);
        f->PaintFrame(g, box);
    });
    SetFrameStripCacheBudget(-1);
    EXPECT_GT(FrameStripWork().Strips, before.Strips);
    EXPECT_LT(FrameStripWork().Pixels - before.Pixels, 4 * 600 * 60);
    EXPECT_GT(FrameTest::InkIn(view, view.rect()), 20);
}

// The colours along a row of pixels, for the sequence's continuity.
TEST(FramePatterns, TheColourSequenceRunsOnRoundTheCorners)
{
    FieldTest::InstalledSheet sheet;
    auto f = PatternFrame();
    TRMusterInfo& row = f->PatternRows[0];
    row.PatternType = 4; // a plain line on the base line, so that every step is visible
    row.Thickness = 8;
    row.Gradient = true;
    row.Colours = {0x0000FF, 0x00FFFF, 0xFF0000};
    row.ColourDistance = 150;
    const TGPRectF box{20, 20, 500, 360};
    const QImage image = PaintedFrame(*f, box, 540, 400);
    // The line's middle: r = box shrunk by 8; base line O + t = 28 in from r.
    const int left = 20 + 8 + 28, top = left, right = 20 + 500 - 8 - 28, bottom = 20 + 360 - 8 - 28;
    std::vector<QPoint> walk;
    for (int x = left + 6; x <= right - 6; ++x)
        walk.emplace_back(x, top);
    for (int y = top + 6; y <= bottom - 6; ++y)
        walk.emplace_back(right, y);
    for (int x = right - 6; x >= left + 6; --x)
        walk.emplace_back(x, bottom);
    for (int y = bottom - 6; y >= top + 6; --y)
        walk.emplace_back(left, y);
    int largest = 0, coloured = 0;
    for (size_t i = 0; i < walk.size(); ++i) {
        const unsigned a = PixelAt(image, walk[i].x(), walk[i].y());
        coloured += !FrameTest::IsWhite(a);
        if (i == 0)
            continue;
        const unsigned b = PixelAt(image, walk[i - 1].x(), walk[i - 1].y());
        // The corners are skipped by 12 pixels of walk: allow for that gap's share of a step.
        const int gap = std::abs(walk[i].x() - walk[i - 1].x()) + std::abs(walk[i].y() - walk[i - 1].y());
        const int d = std::max({std::abs(FrameTest::Red(a) - FrameTest::Red(b)),
                                std::abs(FrameTest::Green(a) - FrameTest::Green(b)),
                                std::abs(FrameTest::Blue(a) - FrameTest::Blue(b))});
        largest = std::max(largest, gap > 1 ? d / 8 : d);
    }
    EXPECT_EQ(coloured, int(walk.size())) << "the line is drawn all round";
    EXPECT_LE(largest, 12) << "no jump of colour anywhere, corners included";
    // Every colour of the sequence appears.
    bool red = false, yellow = false, blue = false;
    for (const QPoint& p : walk) {
        const unsigned c = PixelAt(image, p.x(), p.y());
        red = red || (FrameTest::Red(c) > 240 && FrameTest::Green(c) < 20);
        yellow = yellow || (FrameTest::Red(c) > 240 && FrameTest::Green(c) > 240 && FrameTest::Blue(c) < 20);
        blue = blue || (FrameTest::Blue(c) > 240 && FrameTest::Red(c) < 20);
    }
    EXPECT_TRUE(red && yellow && blue);
    // The pattern painter leaves the inner rectangle of the last paint alone.
    auto lines = Frame(raLinien);
    PaintedFrame(*lines, TGPRectF{0, 0, 200, 100});
    const TGPRectF inner = lines->InnerRect();
    lines->Kind = raMuster;
    PaintedFrame(*lines, TGPRectF{0, 0, 400, 300});
    EXPECT_EQ(lines->InnerRect(), inner);
}

TEST(FramePatterns, ThePreviewDrawsTheTopSideInWholePixels)
{
    TRMusterInfo row;
    row.PatternType = 2; // both excursions outward
    row.Colour = 0x0000FF;
    row.Thickness = 4;
    row.OuterHeight = 30;
    row.InnerHeight = 10;
    row.PatternLength = 200;
    row.PartPercent = {20, 5, 20, 5, 20, 5, 20, 5};
    // The integer builder on a canvas: a repeat's straight pieces as lines.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        TGdiCanvas canvas(&painter);
        canvas.SelectPen(GdiPen(GdiPenStyle::Solid, 1, Qt::black));
        canvas.MoveTo(30 + 4, 30 + 4);
        DrawEdgePatternCanvas(canvas, TRect{0, 0, 400, 100}, false, row, 30, 10, 200, 4);
        EXPECT_EQ(canvas.PenPos(), (TPoint{366, 34})) << "the band's end less t on the base line";
    }
    // The band runs from 30 to 370 on the base line 34: 1 repeat of 200 after a lead of 70; its
    // first excursion reaches the outer level 4 from 150 to 190.
    EXPECT_TRUE(FrameTest::IsInk(PixelAt(image, 110, 34)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 110, 4)));
    EXPECT_TRUE(FrameTest::IsInk(PixelAt(image, 170, 4)));
    EXPECT_TRUE(FrameTest::IsWhite(PixelAt(image, 170, 34)));

    // The sample of the dialog's grid on a banded canvas in tenths of a millimetre.
    TZanCanvas zan(1);
    zan.BeginDraw(600, 120, 254, clWhite);
    DrawMusterPreview(zan, TGPRectF{-30, 0, 630, 120}, row);
    QImage cell(600, 120, QImage::Format_RGB32);
    cell.fill(0xFF808080);
    {
        QPainter painter(&cell);
        zan.DrawTo(painter, TRect{0, 0, 600, 120});
    }
    int red = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 600; ++x)
            red += FrameTest::IsReddish(PixelAt(cell, x, y));
    EXPECT_GT(red, 600 * 2) << "a line 4 units thick across the sample";
    // Nothing outside the row's band: O + t = 34 above the base line at most.
    for (int x = 0; x < 600; x += 7)
        EXPECT_FALSE(FrameTest::IsReddish(PixelAt(cell, x, 110))) << x;
    // A row that cannot be drawn leaves the canvas as it is.
    TZanCanvas idle(1);
    row.PatternLength = 0;
    DrawMusterPreview(idle, TGPRectF{0, 0, 600, 120}, row);
}

} // namespace
