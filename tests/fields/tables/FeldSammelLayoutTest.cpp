// The collection field's layout and painting against a fake cassette of five recordings: the
// recording limit, items flowing on a line with their gaps and separators, "auto" and ":"
// captions, blocks of a few lines, items cut to the line, unknown codes, the draft view, the frame
// and fill modes, and a field without recordings.
#include "TablesFixture.h"
#include "fields/tables/TWK_FeldSammel.h"

#include "drawing/Fuellungen.h"
#include "fields/tables/TableText.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpStringFormat.h"

#include <cmath>

using namespace TablesTest;

namespace {

// The fixture builds a collection field, gives it items by data code and paints it into a picture,
// after which the tests read what that paint left in the field. Field, Add and Blocks are used in
// that order, because LastBlocks, LastLineHeight and LastSpaceWidth describe the latest paint and
// must be read after it. Positions are checked on the placed items, while ink, frames and fills
// are counted as pixels, with Img turning layout rectangles into picture rectangles. The
// recordings come from the shared MediumData, which some tests change before they paint.
class FeldSammelLayout : public CassetteFixture {
protected:
    std::unique_ptr<TFeldSammel> Field(float width = 1200, float height = 1400)
    {
        auto f = std::make_unique<TFeldSammel>(Area(), TGPPointF{0, 0}, nullptr);
        // With its corner at (50, 50) the default field ends at (1250, 1450), inside the 1400 by
        // 1600 picture that Blocks paints by default.
        f->SetLeft(50);
        f->SetTop(50);
        f->SetWidth(width);
        f->SetHeight(height);
        return f;
    }
    static void Add(TFeldSammel& f, int code, const QString& caption, const QString& separator, int maxWidth = 0)
    {
        // An ASSERT leaves only the function it stands in, so after a failure here the calling
        // test still runs on, one item short.
        ASSERT_NE(f.AddItem(FindDataIDByCode(code), isFontStyle, caption, isFontStyle, separator, maxWidth), nullptr);
    }
    // Paints the field and gives the blocks of that paint.
    static std::vector<TSammelBlock> Blocks(TFeldSammel& f, int width = 1400, int height = 1600)
    {
        PaintedAt(f, width, height);
        // The blocks are returned by value, so a test may paint the field again and still compare
        // with the earlier layout.
        return f.LastBlocks();
    }
};

// The separator of a code as the field stores it (a Windows-1252 character).
TEST_F(FeldSammelLayout, RecordingLimitGivesTheBlocks)
{
    struct Case {
        // A limit of 2 cuts the five recordings to two. Zero, a negative limit and one above the
        // count all show the five.
        int limit, blocks;
    } cases[] = {{2, 2}, {0, 5}, {9, 5}, {-3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        auto f = Field();
        Add(*f, cdTitel, QString(), QStringLiteral(" "));
        f->RecordingLimit = c.limit;
        const auto blocks = Blocks(*f);
        // This must be an ASSERT, since the loop below indexes up to the expected count.
        ASSERT_EQ(int(blocks.size()), c.blocks);
        for (int i = 0; i < c.blocks; ++i)
            EXPECT_EQ(blocks[size_t(i)].Recording, i);
        // Each block starts the gap and twice the margin below the one before.
        for (size_t i = 1; i < blocks.size(); ++i)
            EXPECT_NEAR(blocks[i].Rect.Y,
                        blocks[i - 1].Rect.Y + blocks[i - 1].Rect.Height + f->Gap + 2 * f->InnerMargin(), 0.01);
    }
}

TEST_F(FeldSammelLayout, ItemsFlowOnOneLineWithTheirGaps)
{
    // Land (blank), Jahr (";"), Film-Länge with the caption "Min: " (";"): "D 1970; Min: 90".
    auto f = Field();
    Add(*f, cdLand, QString(), QStringLiteral(" "));
    Add(*f, cdJahr, QString(), QStringLiteral(";"));
    // A separator is given with the item before the gap but placed with the item after it: the ";"
    // of Jahr is checked below as the GapText of the length. The ";" given here has no item after
    // it.
    Add(*f, cdFilmLaenge, QStringLiteral("Min: "), QStringLiteral(";"));
    const auto blocks = Blocks(*f);
    ASSERT_EQ(blocks.size(), 5u);
    const TSammelBlock& b = blocks[0];
    ASSERT_EQ(b.Items.size(), 3u);
    const float space = f->LastSpaceWidth();
    const float line = f->LastLineHeight();
    ASSERT_GT(space, 0);
    ASSERT_GT(line, 0);
    EXPECT_NEAR(b.Rect.Height, line, 0.01) << "one line";
    for (const TSammelPlaced& p : b.Items)
        EXPECT_EQ(p.ValueRect.Y, b.Rect.Y);
    const TSammelPlaced &land = b.Items[0], &year = b.Items[1], &length = b.Items[2];
    EXPECT_EQ(land.Value, "D");
    EXPECT_EQ(year.Value, "1970");
    EXPECT_EQ(length.Value, "90");
    EXPECT_TRUE(land.GapText.isEmpty());
    EXPECT_TRUE(year.GapText.isEmpty()) << "a blank separator draws nothing";
    // Jahr starts one blank after Land's rounded width.
    EXPECT_NEAR(year.ValueRect.X, land.ValueRect.X + std::nearbyint(land.Width) + space, 0.01);
    // Before the length: ";" right after the year, then a blank, then the caption and the value.
    EXPECT_EQ(length.GapText, ";");
    // The layout moves on by whole units: an item 23.4 wide advances by 23, and the next part
    // starts there. Leaving out the rounding would miss by more than the tolerance of 0.01.
    EXPECT_NEAR(length.GapPoint.X, year.ValueRect.X + std::nearbyint(year.Width), 0.01);
    EXPECT_EQ(length.Caption, "Min: ");
    EXPECT_GT(length.CaptionPoint.X, length.GapPoint.X + space);
    EXPECT_GT(length.ValueRect.X, length.CaptionPoint.X) << "the caption stands before the value";
    // The sum comes down to CaptionPoint.X + Width, because Width covers the caption and the value
    // together.
    EXPECT_LT(length.ValueRect.X + length.Width - (length.ValueRect.X - length.CaptionPoint.X), 1200)
        << "all on the line";
}

TEST_F(FeldSammelLayout, AutoAndColonCaptions)
{
    auto f = Field();
    // Only the word "auto" is replaced by the item's own name and the rest is kept, so "auto: "
    // becomes "Regie: ". The "AUTO" further down shows that case does not matter.
    Add(*f, cdRegie, QStringLiteral("auto: "), QStringLiteral(" "));
    Add(*f, cdFilmLaenge, QStringLiteral(":min"), QStringLiteral(" "));
    Add(*f, cdJahr, QStringLiteral("AUTO"), QStringLiteral(" "));
    const auto blocks = Blocks(*f);
    ASSERT_FALSE(blocks.empty());
    // Index 1 is the second recording, hence "Regisseur 2" and a length of 91 where the first
    // recording has 90.
    const auto& items = blocks[1].Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Caption, "Regie: ");
    EXPECT_EQ(items[0].Value, "Regisseur 2");
    EXPECT_LT(items[0].CaptionPoint.X, items[0].ValueRect.X);
    // ":min" stands after the value, its colon a blank.
    EXPECT_EQ(items[1].Caption, " min");
    EXPECT_EQ(items[1].Value, "91");
    EXPECT_GT(items[1].CaptionPoint.X, items[1].ValueRect.X);
    // "auto" alone gives the item's own caption.
    EXPECT_EQ(items[2].Caption, "Jahr");
}

TEST_F(FeldSammelLayout, BlockOfThreeLinesEndsWithAnEllipsis)
{
    auto f = Field(600, 1400);
    Add(*f, cdTitel, QString(), QStringLiteral(" "));
    // This separator code turns the item into a block of up to three lines that begins and ends on
    // line boundaries of its own.
    Add(*f, cdInhalt, QString(), Sep(0x83));
    Add(*f, cdLand, QString(), QStringLiteral(" "));
    const auto blocks = Blocks(*f, 800);
    ASSERT_FALSE(blocks.empty());
    const TSammelBlock& b = blocks[0];
    ASSERT_EQ(b.Items.size(), 3u);
    const float line = f->LastLineHeight();
    const TSammelPlaced &title = b.Items[0], &text = b.Items[1], &land = b.Items[2];
    EXPECT_TRUE(text.Block);
    EXPECT_NEAR(text.ValueRect.Y, title.ValueRect.Y + line, 0.01) << "on a line of its own";
    EXPECT_NEAR(text.ValueRect.X, b.Rect.X, 0.01);
    EXPECT_NEAR(text.ValueRect.Height, 3 * line, 0.05) << "three lines, not the whole text";
    EXPECT_NEAR(land.ValueRect.Y, text.ValueRect.Y + text.ValueRect.Height, 0.05) << "a new line follows";
    // One line for the title, three for the text and one for the land.
    EXPECT_NEAR(b.Rect.Height, 5 * line, 0.1);
    // What is drawn: three lines of text in the block's rectangle, the last ending in "…".
    TGPRectF box;
    int fitted = 0, lines = 0;
    // The small picture only supplies a graphics object to measure with. The text is measured in
    // the rectangle the layout chose, which tells how many characters and lines fit into it.
    DocTest::Render(10, 10, [&](TMyGraphics& g) {
        const auto font = CreateFieldFont(f->GetFont(), f->GetFont().GetGPStyle());
        const auto format = FieldTextFormat(0);
        format->SetTrimming(TStringTrimming::EllipsisCharacter);
        g.MeasureString(text.Value, font.get(), text.ValueRect, format.get(), box, &fitted, &lines);
    });
    EXPECT_EQ(lines, 3);
    EXPECT_LT(fitted, text.Value.size()) << "the text is cut";
    // The ink of the block's rows: the three lines and no fourth.
    const QImage painted = PaintedAt(*f, 800, 1600);
    // Counts dark pixels in one row. Only the upper 80 percent of the line height is taken, which
    // keeps the next row out, and the strip ends 560 after the block's left edge whatever its
    // start.
    const auto inkIn = [&](float top, float left = 0) {
        return FieldTest::CountPixels(painted, Img(*f, TGPRectF{b.Rect.X + left, top, 560 - left, line * 0.8f}), Dark);
    };
    for (int l = 0; l < 3; ++l)
        EXPECT_GT(inkIn(text.ValueRect.Y + l * line), 20) << "line " << l;
    EXPECT_GT(inkIn(land.ValueRect.Y), 0) << "the item after it";
    // Starting 100 further right passes over the short land value at the row's start, so any ink
    // found here would be a fourth line of the text.
    EXPECT_EQ(inkIn(land.ValueRect.Y + 2, 100), 0) << "no fourth line of the text";
}

TEST_F(FeldSammelLayout, ItemsWiderThanTheLineAreCut)
{
    MediumData.Aufn[0].Titel = QStringLiteral("Ein sehr langer Titel, der über die ganze Zeile und noch weiter "
                                              "reicht, so lang ist er geworden");
    // The long title is tried twice: first as the opening item of the line, then behind the land,
    // where it has to move to a new line before it is cut.
    for (const bool afterBreak : {false, true}) {
        SCOPED_TRACE(afterBreak);
        auto f = Field(500, 1400);
        if (afterBreak)
            Add(*f, cdLand, QString(), QStringLiteral(" "));
        Add(*f, cdTitel, QString(), QStringLiteral(" "));
        Add(*f, cdJahr, QString(), QStringLiteral(" "));
        const auto blocks = Blocks(*f, 700);
        ASSERT_FALSE(blocks.empty());
        const TSammelBlock& b = blocks[0];
        ASSERT_EQ(b.Items.size(), afterBreak ? 3u : 2u);
        const TSammelPlaced& title = b.Items[afterBreak ? 1 : 0];
        const float right = b.Rect.X + b.Rect.Width;
        EXPECT_NEAR(title.ValueRect.X, b.Rect.X, 0.01) << "at the line start";
        EXPECT_LE(title.Width, b.Rect.Width + 0.01) << "cut to the line";
        EXPECT_LE(title.ValueRect.X + title.ValueRect.Width, right + 0.01) << "drawn up to the line end";
        if (afterBreak) {
            EXPECT_NEAR(title.ValueRect.Y, b.Items[0].ValueRect.Y + f->LastLineHeight(), 0.01);
        }
        // The cut title uses up its whole line, so the year cannot follow beside it.
        EXPECT_GT(b.Items.back().ValueRect.Y, title.ValueRect.Y) << "the next item on the next line";
    }
}

TEST_F(FeldSammelLayout, UnknownCodesKeepTheirItem)
{
    auto f = Field();
    TSammelInfo* item = f->AddItem(FindDataIDByCode(cdLand), isFontStyle, QString(), isFontStyle, " ", 0);
    // AddItem wants a catalogue entry, so the item is made with a known code that is swapped
    // afterwards.
    item->Code = 0xF2FF; // not in the catalogue
    const auto blocks = Blocks(*f);
    // The placeholder text counts as content, so each of the five recordings still gets its block.
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].Items.at(0).Value, "<? Daten-Quelle ?>");
    EXPECT_EQ(f->Item(0).Code, 0xF2FF) << "the stored code stays";
}

TEST_F(FeldSammelLayout, DraftViewShowsShortNamesWithoutFillsAndFrames)
{
    auto f = Field(1200, 600);
    Add(*f, cdLand, QString(), QStringLiteral(" "));
    Add(*f, cdWertung, QString(), QStringLiteral(" "));
    Add(*f, cdLongPlay, QString(), QStringLiteral(" "));
    // Frame and fill are both switched on here, so that their absence below comes from the draft
    // view and not from the settings.
    f->FrameMode = smFieldRect;
    f->FillMode = smFieldRect;
    f->Fill().SetSolidColor(0xFF00FF00);
    f->Fill().Active = true;
    // This is a global switch rather than a setting of the field, so it has to be set before the
    // paint.
    FieldDraftPaint = true;
    const QImage img = PaintedAt(*f, 1300, 700);
    ASSERT_GT(FieldTest::CountPixels(img, TGPRectF{0, 0, 1300, 700}, Dark), 50) << "the short names are drawn";
    const auto& blocks = f->LastBlocks();
    ASSERT_FALSE(blocks.empty());
    ASSERT_EQ(blocks[0].Items.size(), 3u);
    EXPECT_EQ(blocks[0].Items[0].Value, "»Land«");
    EXPECT_EQ(blocks[0].Items[1].Value, "»Wertung«");
    // In the draft the rating is the plain text of its short name, so it must not be drawn in the
    // symbol face.
    EXPECT_FALSE(blocks[0].Items[1].ValueSymbolFace);
    EXPECT_FALSE(blocks[0].Items[2].Symbol) << "symbols show their short name too";
    EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{0, 0, 1300, 700}, Near(0xFF00FF00)), 0) << "no fill";
    EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{0, 0, 1300, 700}, Near(0xFFFF0000)), 0) << "no frame";
}

TEST_F(FeldSammelLayout, RatingsAndSymbols)
{
    UseBlueSymbol();
    auto f = Field(1200, 1400);
    Add(*f, cdWertung, QString(), QStringLiteral(" "));
    Add(*f, cdLongPlay, QString(), QStringLiteral(" "));
    Add(*f, cdLand, QString(), QStringLiteral(" "));
    const QImage img = PaintedAt(*f, 1400, 1600);
    // A reference to the field's own list, so it describes the paint just made and would follow
    // the next one.
    const auto& blocks = f->LastBlocks();
    ASSERT_EQ(blocks.size(), 5u);
    // Recording 1: rated 1 and long play; recording 2: rated 2, no long play; recording 0: neither.
    ASSERT_EQ(blocks[0].Items.size(), 1u);
    // Items without content are left out instead of placed empty, so indexes shift from block to
    // block: here they are rating, long play and land, while the next block holds rating and land.
    ASSERT_EQ(blocks[1].Items.size(), 3u);
    EXPECT_TRUE(blocks[1].Items[0].ValueSymbolFace);
    EXPECT_TRUE(blocks[1].Items[1].Symbol);
    EXPECT_NEAR(blocks[1].Items[1].SymbolRect.Height, f->LastLineHeight(), 0.01);
    EXPECT_EQ(blocks[2].Items.size(), 2u);
    const TGPRectF square = Img(*f, blocks[1].Items[1].SymbolRect);
    // A third of the square must be blue, which leaves room for a symbol that does not fill its
    // whole square.
    EXPECT_GT(FieldTest::CountPixels(img, square, Near(0xFF0000FF)), int(square.Width * square.Height / 3));
    // The strip runs from the top of the picture down to the second block and so covers the whole
    // first block.
    EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{0, 0, 1400, Img(*f, blocks[1].Rect).Y}, Near(0xFF0000FF)), 0)
        << "no symbol for the first recording";
    // The rating draws its face.
    const TGPRectF face = Img(*f, blocks[1].Items[0].ValueRect);
    EXPECT_GT(FieldTest::CountPixels(img, face, [](unsigned p) { return qGray(p) < 160; }), 10);
}

TEST_F(FeldSammelLayout, FramesAndFillsByMode)
{
    // The frames (red) and fills (green) of each mode, found by their pixels.
    auto f = Field(1000, 1400);
    Add(*f, cdTitel, QString(), QStringLiteral(" "));
    f->RecordingLimit = 2;
    // With this gap and a margin of 20 on either side, the two block rectangles stand 60 + 2 * 20
    // = 100 apart.
    f->Gap = 60;
    f->SetInnerMargin(20);
    f->FrameWidth = 6;
    f->Fill().SetSolidColor(0xFF00FF00);
    f->Fill().Active = true;
    const auto red = Near(0xFFFF0000, 60);
    const auto green = Near(0xFF00FF00, 60);
    // The rectangle is given from the field's middle: for 1000 by 1400 it runs from -490 to 490
    // across and from 0 to 690 down, ten short of the edges.
    const TGPRectF below = Img(*f, TGPRectF{-490, 0, 980, 690}); // far below the two blocks
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        f->FrameMode = std::uint8_t(mode);
        // Frames and fills are painted in separate passes, so neither colour can cover the other
        // where pixels are counted.
        f->FillMode = smNone;
        QImage img = PaintedAt(*f, 1100, 1500);
        const auto& blocks = f->LastBlocks();
        ASSERT_EQ(blocks.size(), 2u);
        // The block's rectangle leaves out the inner margin, while frame and fill go around it, so
        // 20 is added on each side.
        const TGPRectF first = Img(*f, InflatedRectF(blocks[0].Rect, 20, 20));
        const float firstBottom = first.Y + first.Height;
        // Half of the gap of 60, counted from the lower edge of the margin, is the point furthest
        // from both blocks.
        const float gapMiddle = firstBottom + 30;
        // The strip is 8 high and lies across the lower edge. In mode 2 the frame goes around both
        // blocks together, so no line crosses here.
        const int blockBottom = FieldTest::CountPixels(img, TGPRectF{first.X + 50, firstBottom - 4, 400, 8}, red);
        EXPECT_EQ(blockBottom > 100, mode == 1) << "a frame at the first block's bottom";
        const int frameInGap = FieldTest::CountPixels(img, TGPRectF{first.X - 4, gapMiddle - 10, 8, 20}, red);
        EXPECT_EQ(frameInGap > 10, mode == 2 || mode == 3) << "a frame down the left through the gap";
        const int frameBelow = FieldTest::CountPixels(img, TGPRectF{below.X - 14, below.Y, 20, below.Height}, red);
        EXPECT_EQ(frameBelow > 10, mode == 3) << "a frame below the text";

        f->FrameMode = smNone;
        f->FillMode = std::uint8_t(mode);
        // With a solid colour the flag must not change which areas are filled, so the expectations
        // depend on the mode alone and the flag appears only in the messages.
        for (const bool each : {true, false}) {
            f->FillEachBlock = each;
            img = PaintedAt(*f, 1100, 1500);
            const int inGap = FieldTest::CountPixels(img, TGPRectF{first.X + 300, gapMiddle - 5, 10, 10}, green);
            // The probe sits 2 inside the corner and ends at 12, within the margin of 20, so no
            // text can cover the fill.
            const int inBlock = FieldTest::CountPixels(img, TGPRectF{first.X + 2, first.Y + 2, 10, 10}, green);
            EXPECT_EQ(inBlock > 50, mode != 0) << each;
            // The probe has 100 pixels, so more than half of them must be green.
            EXPECT_EQ(inGap > 50, mode >= 2) << each << ": the gap is filled only with the whole text";
            EXPECT_EQ(FieldTest::CountPixels(img, below, green) > 1000, mode == 3);
        }
    }
}

TEST_F(FeldSammelLayout, WithoutRecordingsOnlyTheFieldModesDraw)
{
    MediumData.Count = 0;
    auto f = Field(1000, 600);
    Add(*f, cdTitel, QString(), QStringLiteral(" "));
    f->Fill().SetSolidColor(0xFF00FF00);
    f->Fill().Active = true;
    f->FrameWidth = 8;
    for (int mode = 0; mode <= 3; ++mode) {
        // Both modes change together. Modes 1 and 2 are tied to blocks, of which there are none,
        // so only mode 3 may leave colour in the picture.
        f->FrameMode = f->FillMode = std::uint8_t(mode);
        const QImage img = PaintedAt(*f, 1100, 700);
        EXPECT_TRUE(f->LastBlocks().empty());
        EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{500, 300, 20, 20}, Near(0xFF00FF00)) > 300, mode == 3) << mode;
        // The strip runs from 46 to 54 and so lies across the field's upper edge at 50.
        EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{60, 46, 900, 8}, Near(0xFFFF0000, 60)) > 100, mode == 3) << mode;
        EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{0, 0, 1100, 700}, Dark), 0) << "no text";
    }
}

TEST_F(FeldSammelLayout, SeparatorLinesBetweenBlocks)
{
    auto f = Field(1000, 1400);
    Add(*f, cdTitel, QString(), QStringLiteral(" "));
    f->RecordingLimit = 3;
    f->SeparatorLine = true;
    f->LineWidth = 4;
    f->LineColor = 0xFF0000FF;
    // A fraction of the content width. With the default margin of 10 the content is 980 wide, so
    // the line takes 490 and, aligned right, starts at 60 + 490 = 550.
    f->LineLength = 0.5f;
    f->LineAlignment = 2; // right
    const QImage img = PaintedAt(*f, 1100, 1500);
    const auto& blocks = f->LastBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    const float content = 1000 - 2 * f->InnerMargin();
    const float left0 = 50 + f->InnerMargin();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const TGPRectF b = Img(*f, blocks[i].Rect);
        // The line lies in the middle of the gap. With the default margin of 10 and gap of 100
        // that is 60 below the block's rectangle.
        const float y = b.Y + b.Height + f->InnerMargin() + f->Gap / 2;
        const int right = FieldTest::CountPixels(
            img, TGPRectF{left0 + content * 0.5f + 5, y - 3, content * 0.5f - 10, 6}, Near(0xFF0000FF));
        const int left =
            FieldTest::CountPixels(img, TGPRectF{left0 + 5, y - 3, content * 0.5f - 10, 6}, Near(0xFF0000FF));
        EXPECT_EQ(right > 500, i + 1 < blocks.size()) << "between blocks, not after the last: " << i;
        EXPECT_EQ(left, 0) << "the right half only";
    }
}

TEST_F(FeldSammelLayout, SymbolSeparatorsDrawInWingdings)
{
    auto f = Field();
    // The letter "l" as a separator is marked as a symbol, while the "x" of the next item stays
    // ordinary text.
    Add(*f, cdLand, QString(), QStringLiteral("l"));
    Add(*f, cdJahr, QString(), QStringLiteral("x"));
    Add(*f, cdFilmLaenge, QString(), Sep(0xB6));
    Add(*f, cdRegie, QString(), QStringLiteral(" "));
    const auto blocks = Blocks(*f);
    ASSERT_FALSE(blocks.empty());
    const auto& items = blocks[0].Items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].GapText, "l");
    EXPECT_TRUE(items[1].GapSymbol);
    EXPECT_EQ(items[2].GapText, "x");
    EXPECT_FALSE(items[2].GapSymbol);
    // A blank, the separator, a blank: the separator starts one blank after the item before.
    EXPECT_NEAR(items[1].GapPoint.X, items[0].ValueRect.X + std::nearbyint(items[0].Width) + f->LastSpaceWidth(), 0.01);
    // 0xB6: a new line after the length, which had something before it on the line.
    EXPECT_GT(items[3].ValueRect.Y, items[2].ValueRect.Y);
    EXPECT_NEAR(items[3].ValueRect.X, blocks[0].Rect.X, 0.01);
}

TEST_F(FeldSammelLayout, FixedWidthItemsStandSideBySide)
{
    // Fixed widths make columns: each item exactly its maximum width plus its caption wide, no
    // gap before it and none after it.
    auto f = Field();
    // This separator together with a maximum width makes the width fixed: the short "D" still
    // takes the full 150, and the next column starts right at its end.
    Add(*f, cdLand, QString(), Sep(0xDC), 150);
    Add(*f, cdJahr, QStringLiteral("J: "), Sep(0xDC), 120);
    Add(*f, cdFilmLaenge, QString(), QStringLiteral(" "));
    const auto blocks = Blocks(*f);
    ASSERT_FALSE(blocks.empty());
    const auto& items = blocks[0].Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(items[0].Width, 150, 0.01);
    EXPECT_NEAR(items[0].ValueRect.Width, 150, 0.01) << "the value cut to the fixed width";
    EXPECT_NEAR(items[1].CaptionPoint.X, items[0].ValueRect.X + 150, 0.01);
    EXPECT_TRUE(items[1].GapText.isEmpty());
    // The second column is wider than its 120 by the caption "J: ", so the third starts after the
    // item's Width, counted from the caption and not from the value.
    EXPECT_NEAR(items[2].ValueRect.X, items[1].CaptionPoint.X + std::nearbyint(items[1].Width), 0.01);
    EXPECT_TRUE(items[2].GapText.isEmpty());
    EXPECT_EQ(items[2].ValueRect.Y, items[0].ValueRect.Y);
}

TEST_F(FeldSammelLayout, LineBreakAfterAnEmptyItemStillBreaks)
{
    // The director is empty for the first recording; its line break still ends the line that
    // holds the land, so that the year does not overwrite it. For the second it breaks after
    // the director as usual.
    MediumData.Aufn[0].Regie.clear();
    auto f = Field();
    Add(*f, cdLand, QString(), QStringLiteral(" "));
    // The line break hangs on the director, which the first recording lacks. If it were dropped
    // with the empty item, the year would stay on the land's line.
    Add(*f, cdRegie, QString(), Sep(0xEA));
    Add(*f, cdJahr, QString(), QStringLiteral(" "));
    const auto blocks = Blocks(*f);
    ASSERT_GE(blocks.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        const auto& items = blocks[b].Items;
        // The empty director is not placed, which leaves land and year in the first block and all
        // three items in the second.
        ASSERT_EQ(items.size(), b == 0 ? 2u : 3u);
        // Comparing the last item with the first serves both blocks: the year stands one line
        // below the land whether or not a director is between them.
        EXPECT_NEAR(items.back().ValueRect.Y, items.front().ValueRect.Y + f->LastLineHeight(), 0.01);
        EXPECT_NEAR(items.back().ValueRect.X, blocks[b].Rect.X, 0.01);
    }
}

} // namespace
