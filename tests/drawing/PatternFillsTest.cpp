/*
 * Tests a pattern fill from its defaults to the pixels it paints. Two helpers build a fill holding
 * just the given colours and step it through its colour walk, whose position lives in the fill
 * itself, so calls made earlier in a test decide what later ones return. The record tests build
 * the byte stream by hand in the order the reader takes it and compare it with what the fill
 * writes, or feed it broken values. The painting tests render onto a small image and probe single
 * pixels well inside the painted areas.
 */
#include "drawing/PatternFills.h"

#include "PatternTestSupport.h"
#include "TestSupport.h"
#include "drawing/PaintValues.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

class PatternFills : public ::testing::Test {
protected:
    void SetUp() override { PatternTest::StartUnits(); }
};

// A new fill already holds two colours, so the list is emptied before the given ones go in. With
// no arguments the result is a colour list of length zero, which the painting tests rely on.
std::unique_ptr<TPatternFill> ListOf(std::initializer_list<ARGB> colours)
{
    auto f = TPatternFill::Create();
    f->Kind = pfkColorList;
    while (f->ColorCount() > 0)
        f->DeleteColor(0);
    for (ARGB c : colours)
        f->AddColor(c);
    return f;
}

// Takes n colours and leaves the fill's cursor where the walk ended, so a second call goes on from
// there unless the cursor is set in between.
std::vector<ARGB> Walk(TPatternFill& fill, int n)
{
    std::vector<ARGB> out;
    for (int i = 0; i < n; ++i)
        out.push_back(fill.NextColor());
    return out;
}

} // namespace

TEST_F(PatternFills, Defaults)
{
    auto f = TPatternFill::Create();
    EXPECT_EQ(f->Kind, pfkGradient);
    EXPECT_EQ(f->Blend, TBlendInfo());
    // Compared by address: a fill without a texture points at the one shared NoTexture() object
    // and not at null.
    EXPECT_EQ(f->Texture, &NoTexture());
    EXPECT_EQ(f->Hatch, TGPHatchInfo());
    EXPECT_EQ(f->ColorList(), (TGPColors{0xFFBA55D3, 0xFFFFE4E1}));
    EXPECT_FALSE(f->RandomOrder || f->FixedColor || f->Turn90);

    auto c = TPatternFill::CreateColor(0xFF123456);
    EXPECT_EQ(c->Kind, pfkColorList);
    EXPECT_EQ(c->ColorList(), (TGPColors{0xFF123456}));
}

TEST_F(PatternFills, RecordKeepsEveryKindsData)
{
    // Data is set for several kinds at once, though only the hatch is active, because the record
    // must carry the inactive kinds' data too.
    auto f = ListOf({0xFF000001, 0x80000002, 0x00000003});
    f->Kind = pfkHatch;
    f->Blend = TBlendInfo(bfRectM, 0x11223344, 0x55667788);
    f->Hatch = TGPHatchInfo(12, 0xFF00FF00, 0x10203040);
    f->RandomOrder = true;
    f->Turn90 = true;

    TWriter expected;
    expected.WriteInteger(3);
    f->Blend.WriteToWriter(expected);
    expected.WriteInteger(0); // no texture: identity 0, size 0
    expected.WriteInteger(0);
    f->Hatch.WriteToWriter(expected);
    expected.WriteInteger(3);
    // The colours are unsigned, so the widening to 64 bits keeps them positive: 0xFF000001 is
    // written as 4278190081.
    for (ARGB c : f->ColorList())
        expected.WriteInteger(qint64(c));
    // The flags follow in the order random, fixed, turned. With the middle one false, swapping it
    // with either neighbour would change the bytes.
    expected.WriteBoolean(true);
    expected.WriteBoolean(false);
    expected.WriteBoolean(true);
    const QByteArray bytes = PatternTest::RecordOf(*f);
    EXPECT_EQ(bytes, expected.TakeData());

    TReader reader(bytes);
    auto back = TPatternFill::CreateFromReader(reader);
    // Writing the fill again and comparing bytes covers each recorded field without needing an
    // equality operator on the fill.
    EXPECT_EQ(PatternTest::RecordOf(*back), bytes);
    EXPECT_EQ(PatternTest::RecordOf(*TPatternFill::CreateCopy(*f)), bytes);
}

TEST_F(PatternFills, HostileRecords)
{
    // The count written and the number of colours that follow are separate arguments, so a record
    // can claim more colours than it holds.
    auto record = [](qint64 kind, qint64 count, int coloursPresent) {
        TWriter w;
        w.WriteInteger(kind);
        TBlendInfo().WriteToWriter(w);
        w.WriteInteger(0);
        w.WriteInteger(0);
        TGPHatchInfo().WriteToWriter(w);
        w.WriteInteger(count);
        for (int i = 0; i < coloursPresent; ++i)
            w.WriteInteger(qint64(0xFF000000u + ARGB(i)));
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        w.WriteBoolean(false);
        return w.TakeData();
    };
    {
        TReader r(record(77, 0, 0)); // unknown kind: none
        auto f = TPatternFill::CreateFromReader(r);
        EXPECT_EQ(f->Kind, pfkNone);
        EXPECT_EQ(f->ColorCount(), 0);
        EXPECT_EQ(f->NextBrush(), nullptr);
        // Transparent white is the answer when there is no colour to give, the same value GetColor
        // returns for an index out of range.
        EXPECT_EQ(f->NextColor(), 0x00FFFFFFu);
    }
    {
        TReader r(record(4, -1, 0));
        EXPECT_THROW(TPatternFill::CreateFromReader(r), EReadError);
    }
    {
        TReader r(record(4, 2000000000, 3)); // a count beyond the data ends in the read error
        EXPECT_THROW(TPatternFill::CreateFromReader(r), EReadError);
    }
    {
        TReader r(record(4, 1500, 1500)); // more colours than a list holds: the first ones stay
        auto f = TPatternFill::CreateFromReader(r);
        EXPECT_EQ(f->ColorCount(), TPatternFill::MaxColors);
        // Colour i was written as 0xFF000000 + i, so index 999 holding 999 shows that the front of
        // the list was kept in order.
        EXPECT_EQ(f->GetColor(999), 0xFF000000u + 999);
    }
}

TEST_F(PatternFills, TextureMissingFromThePoolReadsAsNone)
{
    TWriter w;
    w.WriteInteger(pfkTexture);
    TBlendInfo().WriteToWriter(w);
    w.WriteInteger(987654); // a texture identity and size the pool does not hold
    w.WriteInteger(4321);
    TGPHatchInfo().WriteToWriter(w);
    w.WriteInteger(0);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    w.WriteBoolean(false);
    TReader r(w.TakeData());
    auto f = TPatternFill::CreateFromReader(r);
    // The kind survives although the texture is gone; only the pointer falls back to the shared
    // object.
    EXPECT_EQ(f->Kind, pfkTexture);
    EXPECT_EQ(f->Texture, &NoTexture());
    const QImage img = PatternTest::Render(20, 20, [&](TGPGraphics& g) {
        f->FillRect(g, TGPRectF{0, 0, 20, 20}, false, nullptr);
    });
    const QRgb grey = PixelAt(img, 10, 10);
    EXPECT_EQ(qAlpha(grey), 255);
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey) && qRed(grey) < 250) << std::hex << grey;
}

TEST_F(PatternFills, ColourWalk)
{
    auto f = ListOf({1, 2, 3});
    EXPECT_EQ(Walk(*f, 5), (std::vector<ARGB>{1, 2, 3, 1, 2}));

    f->FixedColor = true;
    f->SetColorIndex(2);
    EXPECT_EQ(Walk(*f, 3), (std::vector<ARGB>{3, 3, 3}));
    // An index outside the list is clamped to its ends: -4 becomes 0, and 9 becomes 2 in a list of
    // three.
    f->SetColorIndex(-4);
    EXPECT_EQ(f->ColorCursor(), 0);
    f->SetColorIndex(9);
    EXPECT_EQ(f->ColorCursor(), 2);
    // The walk must advance again, or NextColor in the loop below would not move the cursor off
    // the start.
    f->FixedColor = false;

    // StepStart wraps: +1 at the last index goes to 0, -1 at 0 to the last, 0 stays.
    struct Step {
        int step;
        int start;
    } steps[] = {{1, 1}, {1, 2}, {1, 0}, {-1, 2}, {-1, 1}, {0, 1}, {-1, 0}, {-1, 2}};
    f->ResetCursors();
    for (const Step& s : steps) {
        // Moves the cursor away first, so that finding it at the start index afterwards shows
        // StepStart put it back there.
        f->NextColor();
        f->StepStart(s.step);
        EXPECT_EQ(f->StartIndex(), s.start) << s.step;
        EXPECT_EQ(f->ColorCursor(), s.start);
    }
    // The steps end with start and cursor at 2. NextColor wraps the cursor to 0, and Restart
    // returns it to the start index 2, not to the first colour.
    f->NextColor();
    f->Restart();
    EXPECT_EQ(f->ColorCursor(), 2);

    f->NextColor();
    // Start index 2 would lie past the end of the two colours left, so deleting sets it back to 0.
    f->DeleteColor(0);
    EXPECT_EQ(f->StartIndex(), 0);
    EXPECT_EQ(f->ColorCursor(), 0);
    EXPECT_EQ(f->ColorList(), (TGPColors{2, 3}));
}

TEST_F(PatternFills, RandomWalkStaysInTheList)
{
    auto f = ListOf({1, 2, 3});
    f->RandomOrder = true;
    SeedSharedRandom(7);
    const auto first = Walk(*f, 50);
    for (ARGB c : first)
        EXPECT_TRUE(c >= 1 && c <= 3);
    // Random picks leave the cursor alone, so the sequence depends on the shared generator, and
    // seeding it again is enough to repeat the walk.
    EXPECT_EQ(f->ColorCursor(), 0);
    SeedSharedRandom(7);
    EXPECT_EQ(Walk(*f, 50), first);
}

TEST_F(PatternFills, ListOperationsMoveBrushesWithColours)
{
    auto f = ListOf({0xFF0000A0, 0xFF0000B0, 0xFF0000C0, 0xFF0000D0});
    // The second index is the place in the finished list: B leaves index 1, the others close up,
    // and it lands at index 3, giving A C D B.
    f->MoveColor(1, 3);
    EXPECT_EQ(f->ColorList(), (TGPColors{0xFF0000A0, 0xFF0000C0, 0xFF0000D0, 0xFF0000B0}));
    f->MoveColor(3, 0);
    EXPECT_EQ(f->ColorList(), (TGPColors{0xFF0000B0, 0xFF0000A0, 0xFF0000C0, 0xFF0000D0}));
    // An index equal to the count appends, so 4 is valid here while 9 is ignored further down.
    f->InsertColor(4, 0xFF0000E0);
    f->InsertColor(0, 0xFF0000F0);
    f->InsertColor(9, 0xFF000000); // out of range: nothing
    f->SetColor(1, 0xFF00FF00);
    f->SetColor(7, 0xFF00FF00);
    EXPECT_EQ(f->ColorList(), (TGPColors{0xFF0000F0, 0xFF00FF00, 0xFF0000A0, 0xFF0000C0, 0xFF0000D0, 0xFF0000E0}));
    EXPECT_EQ(f->GetColor(-1), 0x00FFFFFFu);
    EXPECT_EQ(f->GetColor(6), 0x00FFFFFFu);
    // Each brush carries its colour: the walk's brushes paint the list in order.
    for (ARGB c : f->ColorList())
        EXPECT_EQ(static_cast<const TGPSolidBrush*>(f->NextBrush())->GetColor(), c);
}

TEST_F(PatternFills, OpacityAndVariants)
{
    auto f = TPatternFill::Create();
    EXPECT_TRUE(f->IsOpaque());
    // An alpha one step below full, 0xFE, is enough to make the gradient count as see-through.
    f->Blend.Color2 = 0xFE00FFFF;
    EXPECT_FALSE(f->IsOpaque());
    f->Kind = pfkNone;
    EXPECT_FALSE(f->IsOpaque());
    f->Kind = pfkTexture;
    // Color2 is still translucent, but only the active kind's data decides. In the same way the
    // hatch background set below no longer matters once the kind is the colour list.
    EXPECT_TRUE(f->IsOpaque());
    EXPECT_TRUE(f->UsesRotation());
    f->Kind = pfkHatch;
    f->Hatch.Background = 0x80FFFFFF;
    EXPECT_FALSE(f->IsOpaque());
    EXPECT_EQ(f->VariantCount(), 1);
    f->Kind = pfkColorList;
    EXPECT_TRUE(f->IsOpaque());
    EXPECT_FALSE(f->UsesRotation());
    // One variant for each of the two colours a new fill starts with; the hatch above has a single
    // one.
    EXPECT_EQ(f->VariantCount(), 2);
    EXPECT_FALSE(f->IsRandom());
    f->RandomOrder = true;
    EXPECT_TRUE(f->IsRandom());
}

TEST_F(PatternFills, PaintsByKind)
{
    auto f = ListOf({0xFFFF0000, 0xFF0000FF});
    const QImage img = PatternTest::Render(40, 20, [&](TGPGraphics& g) {
        // Each call takes the next colour of the walk, so the left square is red and the right one
        // blue.
        f->FillRect(g, TGPRectF{0, 0, 20, 20}, false, nullptr);
        f->FillRect(g, TGPRectF{20, 0, 20, 20}, false, nullptr);
    });
    EXPECT_TRUE(ColorNear(PixelAt(img, 10, 10), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(img, 30, 10), 0xFF0000FF));

    // An empty list and kind none paint nothing.
    auto empty = ListOf({});
    auto none = TPatternFill::Create();
    none->Kind = pfkNone;
    const QImage blank = PatternTest::Render(20, 20, [&](TGPGraphics& g) {
        TGPGraphicsPath path;
        path.AddEllipse(TGPRectF{0, 0, 20, 20});
        empty->FillRect(g, TGPRectF{0, 0, 20, 20}, false, nullptr);
        empty->FillPathOnly(g, path, true, nullptr);
        none->FillPath(g, TGPRectF{0, 0, 20, 20}, path, false, nullptr);
    });
    EXPECT_EQ(PixelAt(blank, 10, 10), 0xFFFFFFFFu);

    // A gradient is laid over its rectangle: blue at the top, cyan at the bottom.
    auto grad = TPatternFill::Create();
    const QImage g2 = PatternTest::Render(20, 100, [&](TGPGraphics& g) {
        TGPGraphicsPath path;
        path.AddRectangle(TGPRectF{0, 0, 20, 100});
        grad->FillPathAt(g, path, TGPPointF{0, 0}, false, nullptr);
    });
    // The probe is about 1.5 rows from the edge of 100, where a linear blend is some 4 of 255 off
    // the end colour, within the tolerance of 12.
    EXPECT_TRUE(ColorNear(PixelAt(g2, 10, 1), 0xFF0000FF, 12));
    EXPECT_TRUE(ColorNear(PixelAt(g2, 10, 98), 0xFF00FFFF, 12));
}

TEST_F(PatternFills, ColourListPreviewShowsTheFirstColoursThatFit)
{
    auto f = ListOf({});
    // The shift binds tighter than the or, and red reaches at most 39 * 6 = 234, so it stays
    // within its byte.
    for (int i = 0; i < 40; ++i)
        f->AddColor(0xFF000000u | ARGB(i * 6) << 16 | 0x40);
    QImage img(200, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(0xFFFFFFFF);
    {
        // The painter lives in its own block so that it has finished before the image is read.
        QPainter p(&img);
        f->PaintPreview(&p, TRect{0, 0, 200, 30});
    }
    // 20 strips of 10 pixels: strip i shows colour i.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(ColorNear(PixelAt(img, i * 10 + 5, 15), f->GetColor(i))) << i;

    auto none = TPatternFill::Create();
    none->Kind = pfkNone;
    QImage blank(120, 40, QImage::Format_ARGB32_Premultiplied);
    // Green beforehand, so a white corner shows that the preview paints its own background. Green
    // has a qGray of 127 and would not be counted as dark text either.
    blank.fill(0xFF00FF00);
    {
        QPainter p(&blank);
        none->PaintPreview(&p, TRect{0, 0, 120, 40});
    }
    EXPECT_EQ(PixelAt(blank, 2, 2), 0xFFFFFFFFu);
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            dark += qGray(blank.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20); // the words "Keine Füllung"
}
