// The data-bound table's layout and drawing against a fake cassette of five recordings: relative,
// automatic and data widths, automatic row heights with their cap, the outer lines as one
// rectangle or four lines, the row limit, symbols in narrow cells, ratings, a table without
// columns, the dynamic frame, fixed contents with the dialog's grid, and the column operations.
#include "TablesFixture.h"
#include "fields/tables/ContentsGrid.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "fields/tables/TableText.h"

#include "drawing/Fuellungen.h"
#include "platform/gdiplus/GpFont.h"
#include "text/FontInfo.h"

#include <map>

using namespace TablesTest;

namespace {

class FeldTabelleLayout : public CassetteFixture {
protected:
    // A table at (50, 50) with its one column bound to the item, lines and fills plain.
    std::unique_ptr<TTWK_FeldTabelle> Table(float width = 1000, float height = 800, int code = cdTitel)
    {
        auto t = std::make_unique<TTWK_FeldTabelle>(Area(), TGPPointF{0, 0}, nullptr);
        t->SetLeft(50);
        t->SetTop(50);
        t->SetWidth(width);
        t->SetHeight(height);
        t->Column(0).DataCode = code;
        return t;
    }
    // The layout in a rectangle of the width (outer lines off, no gaps), measured on a picture.
    static TTableLayout Layout(const TTWK_FeldTabelle& t, float width, float height = 1000)
    {
        TTableLayout layout;
        DocTest::Render(10, 10, [&](TMyGraphics& g) { layout = t.LayoutTable(g, TGPRectF{0, 0, width, height}); });
        return layout;
    }
    static void Bare(TTWK_FeldTabelle& t)
    {
        t.HOuterLines.On = t.VOuterLines.On = false;
        t.ColumnGap = t.RowGap = 0;
    }
};

TEST_F(FeldTabelleLayout, RelativeWidthsShareTheRest)
{
    struct Case {
        float a, b;  // the two relative shares
        float fixed; // a fixed column before them
        float expectA, expectB;
    } cases[] = {
        {30, 0, 0, 30, 70},                              // percent of the rest, then the rest for the 0
        {80, 60, 0, 100 * 80 / 140.f, 100 * 60 / 140.f}, // shares above 100 in all: parts of their sum
        {30, 0, 40, 30, 70},                             // the rest after a fixed column
        {20, 30, 0, 20, 30},                             // below 100 in all: percent, the rest stays empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << " after " << c.fixed);
        auto t = Table();
        Bare(*t);
        t->Column(0).WidthMode = cwFixed;
        t->Column(0).FixedWidth = c.fixed;
        t->AddColumn();
        t->AddColumn();
        t->Column(1).WidthMode = t->Column(2).WidthMode = cwRelative;
        t->Column(1).RelativeWidth = c.a;
        t->Column(2).RelativeWidth = c.b;
        const TTableLayout l = Layout(*t, 100 + c.fixed);
        ASSERT_EQ(l.ColumnWidths.size(), 3u);
        EXPECT_FLOAT_EQ(l.ColumnWidths[1], c.expectA);
        EXPECT_FLOAT_EQ(l.ColumnWidths[2], c.expectB);
    }
    // No room left: relative columns get nothing.
    auto t = Table();
    Bare(*t);
    t->Column(0).FixedWidth = 300;
    t->AddColumn();
    t->Column(1).WidthMode = cwRelative;
    EXPECT_EQ(Layout(*t, 200).ColumnWidths[1], 0);
}

TEST_F(FeldTabelleLayout, AutomaticWidthsAndHeights)
{
    auto t = Table(1000, 800, cdLand);
    t->HTextDistance = 3;
    t->VTextDistance = 1;
    t->Column(0).WidthMode = cwAutomatic;
    t->Column(0).Title = QStringLiteral("Produktionsland der Filme");
    t->AddColumn(); // without data item
    t->Column(1).WidthMode = cwAutomatic;
    t->AddColumn();
    t->Column(2).DataCode = cdInhalt;
    t->Column(2).WidthMode = cwAutomatic;
    t->Column(2).MaxWidth = 250;
    t->Column(2).WordWrap = true;
    t->ShowHeads = false;
    float title = 0, longest = 0, xy = 0;
    TTableLayout l;
    DocTest::Render(10, 10, [&](TMyGraphics& g) {
        const auto fonts = t->ColumnFonts(g);
        title = MeasureOneLine(g, t->Column(0).Title, *fonts[0].Head).Width;
        longest = MeasureOneLine(g, QStringLiteral("USA"), *fonts[0].Content).Width;
        xy = fonts[1].ContentLineHeight;
        l = t->LayoutTable(g, TGPRectF{0, 0, 1000, 4000});
        t->ShowHeads = true;
    });
    ASSERT_GT(xy, 0);
    EXPECT_FLOAT_EQ(l.ColumnWidths[0], longest + 6) << "the widest value, heads hidden";
    EXPECT_FLOAT_EQ(l.ColumnWidths[1], 1 + 6) << "a column without data item is 1 wide";
    EXPECT_FLOAT_EQ(l.ColumnWidths[2], 250 + 6) << "at most the maximum";
    // With heads the title is wider than every value.
    l = Layout(*t, 1000, 4000);
    EXPECT_FLOAT_EQ(l.ColumnWidths[0], title + 6);
    EXPECT_GT(l.HeadHeight, xy);
    // Rows: the wrapped text makes them high, but not beyond the maximum.
    ASSERT_EQ(l.Rows, 5);
    for (float h : l.RowHeights) {
        EXPECT_GT(h, 3 * xy);
        EXPECT_LE(h, 200);
    }
    // A narrower column wraps the text onto more lines than 200 hold: every row stops at 200.
    t->Column(2).MaxWidth = 80;
    for (float h : Layout(*t, 1000, 4000).RowHeights)
        EXPECT_FLOAT_EQ(h, 200);
    t->MaxRowHeight = 100;
    for (float h : Layout(*t, 1000, 4000).RowHeights)
        EXPECT_FLOAT_EQ(h, 100);
    // Without the wrapped column the rows keep the height of "Xy" of the column without data item.
    t->DeleteColumn(2);
    t->DeleteColumn(0);
    for (float h : Layout(*t, 1000, 4000).RowHeights)
        EXPECT_FLOAT_EQ(h, xy + 2);
}

TEST_F(FeldTabelleLayout, OneLineRowsInASmallFontKeepTheMinimum)
{
    auto t = Table();
    Area()->GetFont(); // the table uses the area's font
    t->UseAreaFont = false;
    t->OwnFont().Size = 6;
    t->Column(0).ContentFont().Size = 6;
    const TTableLayout l = Layout(*t, 1000);
    ASSERT_EQ(l.Rows, 5);
    for (float h : l.RowHeights)
        EXPECT_FLOAT_EQ(h, 32) << "minimum 30 and twice the distance of 1";
    t->RowHeightAuto = false;
    for (float h : Layout(*t, 1000).RowHeights)
        EXPECT_FLOAT_EQ(h, 30) << "the fixed height";
}

TEST_F(FeldTabelleLayout, RowLimitAndRecordings)
{
    struct Case {
        int count, limit, rows;
    } cases[] = {{5, 3, 3}, {5, 0, 5}, {5, 8, 5}, {0, 3, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " recordings, limit " << c.limit);
        MediumData.Count = c.count;
        auto t = Table();
        t->RowLimit = c.limit;
        t->HeadFill().SetSolidColor(0xFF00C000);
        const QImage img = PaintedAt(*t, 1100, 900);
        EXPECT_EQ(t->LastLayout().Rows, c.rows);
        EXPECT_EQ(int(t->LastLayout().RowHeights.size()), c.rows);
        // The head row stays.
        const TGPRectF head = Img(*t,
                                  TGPRectF{t->LastLayout().Table.X, t->LastLayout().Table.Y,
                                           t->LastLayout().ColumnWidths[0], t->HeadHeightInUse()});
        EXPECT_GT(FieldTest::CountPixels(img, DeflateRectF(head, 2, 2), Near(0xFF00C000)), 100);
        // One text per row.
        int lines = 0;
        bool inText = false;
        const float x = Img(*t, t->LastLayout().Table).X;
        for (int y = int(head.Y + head.Height); y < 850; ++y) {
            const bool ink = FieldTest::CountPixels(img, TGPRectF{x, float(y), 150, 1}, Dark) > 0;
            lines += ink && !inText;
            inText = ink;
        }
        EXPECT_EQ(lines, c.rows);
    }
}

TEST_F(FeldTabelleLayout, OuterLinesAsOneRectangleOrFourLines)
{
    auto t = Table(600, 400);
    t->HSeparatorLines.On = t->VSeparatorLines.On = false;
    t->HOuterLines = t->VOuterLines = TTableLine{true, 8, 0xFFFF0000, 0};
    TTableLayout l = Layout(*t, 600, 400);
    std::vector<TGridStroke> strokes = t->GridStrokes(l);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_TRUE(strokes[0].Rectangle);
    const TGPRectF& T = l.Table;
    EXPECT_FLOAT_EQ(strokes[0].Rect.X, T.X - 4) << "half the width outside the table";
    EXPECT_FLOAT_EQ(strokes[0].Rect.Width, T.Width + 8);

    t->VOuterLines.Color = 0xFF0000FF;
    t->VOuterLines.Width = 6;
    l = Layout(*t, 600, 400);
    strokes = t->GridStrokes(l);
    ASSERT_EQ(strokes.size(), 4u);
    std::map<const TTableLine*, int> byRecord;
    for (const TGridStroke& s : strokes) {
        EXPECT_FALSE(s.Rectangle);
        ++byRecord[s.Line];
    }
    EXPECT_EQ(byRecord[&t->HOuterLines], 2);
    EXPECT_EQ(byRecord[&t->VOuterLines], 2);
    // The horizontal lines reach over the vertical ones' width, the vertical over the horizontal.
    EXPECT_FLOAT_EQ(strokes[0].From.X, T.X - 6);
    EXPECT_FLOAT_EQ(strokes[0].To.X, T.X + T.Width + 6);
    EXPECT_FLOAT_EQ(strokes[0].From.Y, T.Y - 4);
    EXPECT_FLOAT_EQ(strokes[2].From.Y, T.Y - 8);
    EXPECT_FLOAT_EQ(strokes[2].To.Y, T.Y + T.Height + 8);
    EXPECT_FLOAT_EQ(strokes[2].From.X, T.X - 3);

    // Painted: the corners are closed.
    const QImage img = PaintedAt(*t, 700, 500);
    const TGPRectF table = Img(*t, t->LastLayout().Table);
    const TGPRectF corners[] = {{table.X - 6, table.Y - 8, 6, 8},
                                {table.X + table.Width, table.Y + table.Height, 6, 8}};
    for (const TGPRectF& corner : corners)
        EXPECT_EQ(FieldTest::CountPixels(img, DeflateRectF(corner, 1, 1), [](unsigned p) { return qGray(p) > 240; }), 0)
            << "nothing white in the corner";
}

TEST_F(FeldTabelleLayout, SeparatorLinesInTheGaps)
{
    auto t = Table();
    t->RowLimit = 3;
    t->AddColumn();
    t->AddColumn();
    const TTableLayout l = Layout(*t, 1000);
    const auto strokes = t->GridStrokes(l);
    int rows = 0, columns = 0;
    for (const TGridStroke& s : strokes) {
        rows += s.Line == &t->HSeparatorLines;
        columns += s.Line == &t->VSeparatorLines;
    }
    EXPECT_EQ(rows, 3) << "below the head and between three rows";
    EXPECT_EQ(columns, 2);
    t->GridIncludesHeads = false;
    t->RowLimit = 1;
    int left = 0;
    for (const TGridStroke& s : t->GridStrokes(Layout(*t, 1000)))
        left += s.Line == &t->HSeparatorLines;
    EXPECT_EQ(left, 0) << "one row and no head line";
}

TEST_F(FeldTabelleLayout, SymbolsInNarrowCellsAreSquares)
{
    UseBlueSymbol();
    auto t = Table(600, 600, cdLongPlay);
    Bare(*t);
    t->ShowHeads = false;
    t->Column(0).FixedWidth = 22; // narrower than a line of text
    t->Column(0).ContentHAlign = 2;
    t->Column(0).Fill().Active = false;
    t->GapFill().Active = false;
    const QImage img = PaintedAt(*t, 700, 700);
    const auto& l = t->LastLayout();
    ASSERT_EQ(l.Rows, 5);
    ASSERT_GT(l.RowHeights[0], 30) << "the row is higher than the cell is wide";
    const QRect blue = FieldTest::InkBounds(img, Near(0xFF0000FF));
    ASSERT_FALSE(blue.isEmpty());
    // Recordings 2 and 4 have the option; the symbol's blue is 12 of its 16 pixels each way.
    const float side = 22 - 2 * t->HTextDistance;
    EXPECT_NEAR(blue.width(), side * 12 / 16, 2);
    float y = Img(*t, l.Table).Y;
    for (int r = 0; r < 5; ++r) {
        const TGPRectF cell = Img(*t, TGPRectF{l.Table.X, 0, 22, l.RowHeights[size_t(r)]});
        const int pixels =
            FieldTest::CountPixels(img, TGPRectF{cell.X, y, cell.Width, l.RowHeights[size_t(r)]}, Near(0xFF0000FF));
        if (r % 2 == 1)
            EXPECT_NEAR(pixels, side * side * 144 / 256, side * 3) << "a square of the cell width: " << r;
        else
            EXPECT_EQ(pixels, 0) << r;
        y += l.RowHeights[size_t(r)];
    }
}

TEST_F(FeldTabelleLayout, RatingsOutsideOneToThreeShowNothing)
{
    MediumData.Aufn[4].Wertung = 7;
    auto t = Table(600, 800, cdWertung);
    Bare(*t);
    t->ShowHeads = false;
    t->Column(0).WidthMode = cwAutomatic;
    t->Column(0).Fill().Active = false;
    t->GapFill().Active = false;
    const QImage img = PaintedAt(*t, 700, 900);
    const auto& l = t->LastLayout();
    ASSERT_EQ(l.Rows, 5);
    float y = Img(*t, l.Table).Y;
    const float x = Img(*t, l.Table).X;
    for (int r = 0; r < 5; ++r) {
        const int ink = FieldTest::CountPixels(img, TGPRectF{x, y, l.ColumnWidths[0], l.RowHeights[size_t(r)]},
                                               [](unsigned p) { return qGray(p) < 160; });
        const int rating = MediumData.Aufn[size_t(r)].Wertung;
        EXPECT_EQ(ink > 10, rating >= 1 && rating <= 3) << "recording " << r << " rated " << rating;
        y += l.RowHeights[size_t(r)];
    }
}

TEST_F(FeldTabelleLayout, TableWithoutColumnsDrawsItsAreaAndOuterLines)
{
    auto t = Table(600, 400);
    t->DeleteColumn(0);
    ASSERT_EQ(t->GetColumnCount(), 0);
    t->HOuterLines = t->VOuterLines = TTableLine{true, 6, 0xFFFF0000, 0};
    t->Fill().SetSolidColor(0xFF00FF00);
    t->Fill().Active = true;
    const QImage img = PaintedAt(*t, 700, 500);
    const TTableLayout& l = t->LastLayout();
    EXPECT_GE(l.TableWidth, 0);
    EXPECT_EQ(l.Rows, 0);
    EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{300, 250, 20, 20}, Near(0xFF00FF00)), 300) << "the area";
    const TGPRectF T = Img(*t, l.Table);
    EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{T.X + 50, T.Y - 5, 100, 4}, Near(0xFFFF0000)), 200)
        << "the outer lines";
    // With dynamic sizes the area still follows the (empty) table.
    t->DynamicWidth = t->DynamicHeight = true;
    PaintedAt(*t, 700, 500);
}

TEST_F(FeldTabelleLayout, DynamicWidthDrawsTheAreaAroundTheTable)
{
    auto t = Table(1000, 600);
    t->Column(0).WidthMode = cwFixed;
    t->Column(0).FixedWidth = 300;
    t->HTableAlign = 0;
    t->Fill().SetSolidColor(0xFF00FF00);
    t->Fill().Active = true;
    const auto green = Near(0xFF00FF00);
    const TGPRectF farRight{50 + 800, 300, 150, 50};
    QImage img = PaintedAt(*t, 1100, 700);
    EXPECT_GT(FieldTest::CountPixels(img, farRight, green), 5000) << "the whole field";
    t->DynamicWidth = true;
    img = PaintedAt(*t, 1100, 700);
    EXPECT_EQ(FieldTest::CountPixels(img, farRight, green), 0) << "only around the table";
    const TGPRectF T = Img(*t, t->LastLayout().Table);
    EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{T.X + T.Width + 1, 300, 4, 50}, green), 100)
        << "the distance to the border stays filled";
    EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{T.X + 50, 50 + 590, 100, 5}, green), 300) << "the full height";
}

TEST_F(FeldTabelleLayout, DraftViewShowsTheTypeName)
{
    auto t = Table(600, 400);
    t->HeadFill().SetSolidColor(0xFF00C000);
    FieldDraftPaint = true;
    const QImage img = PaintedAt(*t, 700, 500);
    EXPECT_EQ(FieldTest::CountPixels(img, TGPRectF{0, 0, 700, 500}, Near(0xFF00C000)), 0) << "no cells";
    EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{50, 50, 600, 400}, Near(0xFF0000FF, 80)), 50) << "the caption";
}

// A string grid of cells in memory.
class FakeGrid : public TContentsGrid {
public:
    int ColCount() const override { return FCols; }
    int RowCount() const override { return FRows; }
    void SetSize(int cols, int rows) override
    {
        FCols = cols;
        FRows = rows;
    }
    QString Cell(int col, int row) const override { return FCells.value({col, row}); }
    void SetCell(int col, int row, const QString& text) override { FCells[{col, row}] = text; }
    int ColWidth(int col) const override { return FWidths.value(col); }
    void SetColWidth(int col, int width) override { FWidths[col] = width; }

private:
    int FCols = 0, FRows = 0;
    QMap<QPair<int, int>, QString> FCells;
    QMap<int, int> FWidths;
};

TEST_F(FeldTabelleLayout, FixedContentsThroughTheDialogsGrid)
{
    auto t = Table(800, 600);
    t->AddColumn();
    t->Column(0).Title = QStringLiteral("Name");
    t->Column(1).Title = QStringLiteral("Wert");
    t->Column(1).DialogWidth = 90;
    t->SetContentRowCount(2);
    t->SetContent(0, 0, QStringLiteral("eins"));
    t->SetContent(1, 1, QStringLiteral("zwei"));
    FakeGrid grid;
    t->FillGrid(grid);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(1, 0), "Name");
    EXPECT_EQ(grid.Cell(2, 0), "Wert");
    EXPECT_EQ(grid.Cell(1, 1), "eins");
    EXPECT_EQ(grid.Cell(2, 2), "zwei");
    EXPECT_EQ(grid.ColWidth(2), 90);
    // Edited in the grid: a row more, a width and a text changed.
    grid.SetSize(3, 4);
    grid.SetCell(1, 3, QStringLiteral("drei"));
    grid.SetCell(2, 0, QStringLiteral("Titel im Gitter"));
    grid.SetColWidth(1, 120);
    t->TakeFromGrid(grid);
    EXPECT_EQ(t->ContentRowCount(), 3);
    EXPECT_EQ(t->Contents(0), (QStringList{"eins", "", "drei"}));
    EXPECT_EQ(t->Contents(1), (QStringList{"", "zwei", ""}));
    EXPECT_EQ(t->Column(0).DialogWidth, 120);
    EXPECT_EQ(t->Column(1).Title, "Wert") << "titles are not taken from the grid";
    // The fixed contents fill the rows.
    t->FixedContents = true;
    const QImage img = PaintedAt(*t, 900, 700);
    EXPECT_EQ(t->LastLayout().Rows, 3);
    EXPECT_GT(FieldTest::CountPixels(img, TGPRectF{50, 50, 800, 600}, Dark), 100);
}

TEST_F(FeldTabelleLayout, ColumnOperationsKeepTheContentsInStep)
{
    auto t = Table();
    t->SetContentRowCount(1);
    t->SetContent(0, 0, QStringLiteral("A"));
    t->Column(0).Title = QStringLiteral("a");
    t->AddColumn();
    t->Column(1).Title = QStringLiteral("c");
    t->SetContent(1, 0, QStringLiteral("C"));
    t->InsertColumn(1);
    t->Column(1).Title = QStringLiteral("b");
    t->SetContent(1, 0, QStringLiteral("B"));
    ASSERT_EQ(t->GetColumnCount(), 3);
    const auto expect = [&](const QStringList& titles) {
        for (int c = 0; c < t->GetColumnCount(); ++c) {
            EXPECT_EQ(t->Column(c).Title, titles[c]);
            EXPECT_EQ(t->Contents(c), QStringList{titles[c].toUpper()});
        }
    };
    expect({"a", "b", "c"});
    t->MoveColumn(0, 2);
    expect({"b", "c", "a"});
    t->DeleteColumn(1);
    expect({"b", "a"});
    t->DeleteColumn(5); // outside: nothing
    t->MoveColumn(0, 9);
    expect({"b", "a"});
    EXPECT_EQ(t->Column(1).HeadFont().Name, t->OwnFont().Name) << "new columns copy the table's font";
}

TEST_F(FeldTabelleLayout, HeadAndGapFills)
{
    // The head row filled as one shape over the heads of the columns whose fill leaves the head
    // out; a column filled as one shape with its head keeps its head in that fill; the gap fill
    // fills what lies between the cells and nothing else.
    auto t = Table(800, 600);
    t->AddColumn();
    t->Column(1).DataCode = cdLand;
    t->ColumnGap = t->RowGap = 20;
    t->HOuterLines.On = t->VOuterLines.On = t->HSeparatorLines.On = t->VSeparatorLines.On = false;
    t->HeadFillWholeRow = true;
    t->HeadFill().SetSolidColor(0xFF00C000);
    t->GapFill().SetSolidColor(0xFFFF00FF);
    t->Column(0).Fill().SetSolidColor(0xFF0000FF);
    t->Column(1).Fill().SetSolidColor(0xFFFFC000);
    t->Column(1).FillWholeColumn = true;
    t->Column(1).FillIncludesHead = true;
    t->Column(0).Title = t->Column(1).Title = QString();
    const QImage img = PaintedAt(*t, 900, 700);
    const TTableLayout& l = t->LastLayout();
    const TGPRectF T = Img(*t, l.Table);
    const float w0 = l.ColumnWidths[0];
    const auto at = [&](float x, float y) { return TestSupport::PixelAt(img, int(x), int(y)) | 0xFF000000u; };
    const float headY = T.Y + l.HeadHeight / 2;
    EXPECT_TRUE(TestSupport::ColorNear(at(T.X + w0 / 2, headY), 0xFF00C000, 8)) << "the head fill";
    EXPECT_TRUE(TestSupport::ColorNear(at(T.X + w0 + 20 + 10, headY), 0xFFFFC000, 8))
        << "the whole column's fill takes its head along";
    EXPECT_TRUE(TestSupport::ColorNear(at(T.X + w0 + 10, headY), 0xFFFF00FF, 8)) << "the gap between the heads";
    const float rowY = T.Y + l.HeadHeight + 20 + l.RowHeights[0] / 2;
    EXPECT_TRUE(TestSupport::ColorNear(at(T.X + w0 - 5, rowY), 0xFF0000FF, 8)) << "a cell";
    EXPECT_TRUE(TestSupport::ColorNear(at(T.X + 5, T.Y + l.HeadHeight + 10), 0xFFFF00FF, 8))
        << "the gap below the head";
    EXPECT_TRUE(TestSupport::ColorNear(at(T.X + w0 + 20 + 10, T.Y + l.HeadHeight + 10), 0xFFFF00FF, 8))
        << "the gap in the whole column's fill";
    t->GapsIncludeHeads = false;
    const QImage without = PaintedAt(*t, 900, 700);
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(without, int(T.X + w0 + 10), int(headY)) | 0xFF000000u,
                                       0xFFFFFFFF, 8))
        << "no gap fill beside the heads";
}

} // namespace
