// The shape field dialog: the outline grid (data, drawing, keys and clicks), the adjustment frame
// per kind of shape, values kept across shapes, and a load that changes and reports nothing. The
// dialog runs on a real shape field of a document, opened by a double click on the field.
#include "DialogFixture.h"
#include "TestSupport.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/shape/FeldShapeDlg.h"
#include "dialogs/shape/Frame_Shape.h"
#include "dialogs/shape/ZanGrids.h"
#include "fields/FeldShape.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/ShapeEngine.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>

using namespace DialogTest;
using TestSupport::PixelAt;

namespace {

// A grid of 5 columns (200 pixels of client width) and 3 visible rows over the values 101...
struct TGrid {
    explicit TGrid(int count)
    {
        // The scroll bar is always there and its width is added below, so exactly 200 pixels
        // remain for cells however many rows there are. Cells are 40 pixels wide and high: 200 /
        // 40 gives 5 columns, 120 / 40 gives 3 visible rows.
        Grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Grid.setFrameShape(QFrame::NoFrame);
        Grid.resize(200 + Grid.verticalScrollBar()->sizeHint().width(), 120);
        Grid.SetColCount(Grid.ClientWidth() / 40);
        std::vector<int> data;
        for (int i = 0; i < count; ++i)
            data.push_back(101 + i);
        Grid.SetData(data);
        // Connected after the data was set, so Selected holds just what the steps of a test cause,
        // in their order.
        Grid.OnSelectCell = [this](TBitmapGrid*, int, int, int value) { Selected.push_back(value); };
        Grid.show();
    }
    void Click(int col, int visibleRow)
    {
        // Clicks the middle of a 40-pixel cell. The row counts from the top of the viewport, so in
        // a scrolled grid it is not the row of the list.
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, QPoint(col * 40 + 20, visibleRow * 40 + 20));
    }
    TBitmapGrid Grid;
    std::vector<int> Selected;
};

} // namespace

TEST(BitmapGrid, DataRowsAndCells)
{
    TGrid g(12);
    EXPECT_EQ(g.Grid.ColCount(), 5);
    EXPECT_EQ(g.Grid.RowCount(), 3) << "10 full cells and a remainder of 2";
    // Ten values fill two rows of five exactly; no empty third row may be added.
    g.Grid.SetData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(g.Grid.RowCount(), 2);
    g.Grid.SetData({});
    EXPECT_EQ(g.Grid.RowCount(), 0);
    g.Grid.SetData({7, 8, 9, 10, 11, 12});
    // With six values the second row holds only the 12. Column 5 of row 0 must not run on into the
    // next row: 0 * 5 + 5 would be index 5 and wrongly give 12. Cells outside the grid or past the
    // list give -1.
    struct {
        int Col, Row, Value;
    } cells[] = {{0, 0, 7}, {4, 0, 11}, {0, 1, 12}, {1, 1, -1}, {5, 0, -1}, {-1, 0, -1}, {0, 2, -1}, {0, -1, -1}};
    for (const auto& c : cells)
        EXPECT_EQ(g.Grid.GetCellData(c.Col, c.Row), c.Value) << c.Col << "," << c.Row;
}

TEST(BitmapGrid, SelectingFromCodeFiresNothing)
{
    TGrid g(12);
    g.Grid.SetSelectedIndex(7);
    EXPECT_EQ(g.Grid.SelectedIndex(), 7);
    g.Grid.SelectData(103);
    EXPECT_EQ(g.Grid.SelectedIndex(), 2);
    g.Grid.SelectData(999); // no cell carries it: the selection stays
    EXPECT_EQ(g.Grid.SelectedIndex(), 2);
    // This value is not looked up like 999 but clears the selection.
    g.Grid.SelectData(g.Grid.NoSelectionValue);
    EXPECT_EQ(g.Grid.SelectedIndex(), -1);
    EXPECT_TRUE(g.Selected.empty());
}

TEST(BitmapGrid, LeftAndRightWrapAroundTheList)
{
    TGrid g(12);
    g.Grid.setFocus();
    QTest::keyClick(&g.Grid, Qt::Key_Left); // none selected: the last
    EXPECT_EQ(g.Grid.SelectedIndex(), 11);
    QTest::keyClick(&g.Grid, Qt::Key_Right); // past the last: the first
    EXPECT_EQ(g.Grid.SelectedIndex(), 0);
    QTest::keyClick(&g.Grid, Qt::Key_Left); // before the first: the last
    EXPECT_EQ(g.Grid.SelectedIndex(), 11);
    QTest::keyClick(&g.Grid, Qt::Key_Left);
    EXPECT_EQ(g.Grid.SelectedIndex(), 10);
    // The keys led to the indexes 11, 0, 11 and 10, and each value is its index plus 101. Unlike
    // selecting from code, every key that moved the selection reported once.
    EXPECT_EQ(g.Selected, (std::vector<int>{112, 101, 112, 111}));
    // Down from the last row but one is refused past the end of the list.
    g.Grid.SetSelectedIndex(8);
    QTest::keyClick(&g.Grid, Qt::Key_Down);
    EXPECT_EQ(g.Grid.SelectedIndex(), 8);
    EXPECT_EQ(g.Selected.size(), 4u);
}

TEST(BitmapGrid, AClickPastTheLastCellIsRefusedAndADragNeitherSelectsNorScrolls)
{
    TGrid g(12);
    // Column 1 of row 1 is index 1 * 5 + 1 = 6, which carries the value 107.
    g.Click(1, 1);
    EXPECT_EQ(g.Grid.SelectedIndex(), 6);
    g.Click(3, 2); // index 13: beyond the list
    EXPECT_EQ(g.Grid.SelectedIndex(), 6);
    EXPECT_EQ(g.Selected, (std::vector<int>{107}));
    // Sixty values make 12 rows with only 3 visible, so there is room to scroll. The drag ends at
    // y 200, well below the 120-pixel viewport, and still only the cell of the press, 101, is
    // reported.
    TGrid many(60);
    QTest::mousePress(many.Grid.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    for (int y = 40; y <= 200; y += 40)
        QTest::mouseMove(many.Grid.viewport(), QPoint(20, y));
    QTest::mouseRelease(many.Grid.viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(many.Grid.TopRow(), 0);
    EXPECT_EQ(many.Selected, (std::vector<int>{101}));
}

TEST(BitmapGrid, CellsShrinkAndTheSelectedOneHasARedFrame)
{
    TGrid g(12);
    std::vector<QRect> rects;
    // The hook gets the rectangle left for the picture, not the whole cell: 4 pixels less on each
    // side turn 40 x 40 into 32 x 32.
    g.Grid.OnDrawCell = [&](TBitmapGrid*, int, int, int, const QRect& rect, QPainter& canvas) {
        rects.push_back(rect);
        canvas.fillRect(rect, Qt::blue);
    };
    // Grabbing paints the viewport at once, so rects is filled when the call returns.
    QImage none = g.Grid.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.front(), QRect(4, 4, 32, 32));
    EXPECT_EQ(PixelAt(none, 4, 4), 0xFF0000FFu);
    g.Grid.SetSelectedIndex(1);
    QImage selected = g.Grid.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Cell 1 spans x 40 to 79, y 0 to 39.
    EXPECT_EQ(PixelAt(selected, 42, 2), 0xFFFF0000u) << "the red frame 2 pixels in";
    EXPECT_EQ(PixelAt(selected, 77, 20), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(selected, 60, 37), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(selected, 43, 3), 0xFFFFFFFFu) << "white between frame and picture";
    EXPECT_EQ(PixelAt(selected, 44, 4), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(selected, 41, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(selected, 2, 2), 0xFFFFFFFFu) << "unselected cells are white, no frame";
    EXPECT_EQ(PixelAt(selected, 4, 4), 0xFF0000FFu);
}

// The first rows of the real outline grid as the dialog shows them, against the reference.
TEST(BitmapGrid, TheOutlineGridsFirstRows)
{
    // The engine has to run before ShapeThumbnails is used and is ended only after the last
    // drawing.
    StartShapeEngine();
    TGrid g(0);
    // Replaces the size from the constructor: 400 pixels for 10 columns and 80 for two rows, just
    // the part that is compared.
    g.Grid.resize(400 + g.Grid.verticalScrollBar()->sizeHint().width(), 80);
    g.Grid.SetColCount(10);
    ShapeThumbnails()->FillGrid(
        [&](QObject*, const std::vector<std::int32_t>& numbers) {
            g.Grid.SetData(std::vector<int>(numbers.begin(), numbers.end()));
        },
        nullptr);
    // Checked directly after FillGrid, so the numbers have to arrive during the call and not
    // later.
    EXPECT_EQ(g.Grid.Data().size(), 411u);
    g.Grid.OnDrawCell = [](TBitmapGrid*, int, int, int value, const QRect& r, QPainter& canvas) {
        // QRect::right and bottom name the last pixel inside, while the bounds passed here end one
        // past it: a cell picture from 4 with 32 pixels has right 35 and is passed on as 36.
        ShapeThumbnails()->DrawShape(canvas, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, value);
    };
    // One cell is selected so that the red frame is part of the reference too.
    g.Grid.SetSelectedIndex(3);
    const QImage picture = g.Grid.viewport()->grab(QRect(0, 0, 400, 80)).toImage();
    EXPECT_TRUE(TestSupport::MatchesReference(picture, "shape_outline_grid_rows"));
    EndShapeEngine();
}

namespace {

class ShapeDialog : public DialogEditor {
protected:
    // GoogleTest builds a fresh fixture for each test, so every test starts the engine and the
    // destructor ends it, even when an ASSERT leaves the test early.
    ShapeDialog() { StartShapeEngine(); }
    ~ShapeDialog() override { EndShapeEngine(); }

    // Opens the dialog on a shape field with a double click, runs the steps and leaves with
    // Verwerfen unless the steps left.
    void Run(int shape, const std::function<void(TDlgFeldShape&)>& steps)
    {
        Field = static_cast<TFeldShape*>(AddExisting(ftShape));
        Field->SetShapeKind(shape);
        T.Doc.MarkSaved();
        Before = T.Data();
        TModalAnswers answers([&](TFieldDialog& d) {
            steps(static_cast<TDlgFeldShape&>(d));
            // Steps that left the dialog themselves have hidden it; a second button click is only
            // needed while it is still open.
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
        const TGPRectF& r = Field->FieldRect();
        // DoubleClick takes no position, so the mouse is moved to the middle of the field first.
        Mouse.MouseMove(0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        Mouse.DoubleClick();
        // Without this a double click that opened nothing would let the test pass, since the steps
        // and their checks would never have run.
        EXPECT_EQ(answers.FieldDialogs, 1);
    }
    // Clicks the cell of a shape number in the grid.
    static void Choose(TDlgFeldShape& d, int shape)
    {
        TBitmapGrid* grid = d.OuterFormGrid();
        const auto& data = grid->Data();
        const int index = int(std::find(data.begin(), data.end(), shape) - data.begin());
        // A number the grid does not have makes find return the end, so index equals the size and
        // the check stops here.
        ASSERT_LT(index, int(data.size()));
        grid->SetSelectedIndex(index); // scrolls it into view
        // The selection is taken away again but the grid stays scrolled, so the click that follows
        // is a real change even for the cell that was selected before. Neither call from code
        // reports anything; only the click does.
        grid->SetSelectedIndex(-1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(index).center());
        ASSERT_EQ(grid->SelectedIndex(), index);
    }
    // The shown value inputs with their labels, in value order.
    static QStringList ShownLabels(TDlgFeldShape& d)
    {
        QStringList shown;
        for (int k = 1; k <= 4; ++k) {
            TFloatInput* input = d.ShapeFrame()->ValueInput(k);
            QLabel* label = d.ShapeFrame()->ValueLabel(k);
            // Asks for visibility relative to the frame, so the answer depends on the input itself
            // and not on whether the frame or the dialog is shown.
            if (input->isVisibleTo(d.ShapeFrame()) && label)
                shown << QString::number(k) + " " + label->text();
        }
        return shown;
    }

    // Set anew by Run and still usable after it. Before holds the document as it was just before
    // the dialog opened, for comparing during and after the steps.
    TFeldShape* Field = nullptr;
    QByteArray Before;
};

} // namespace

TEST_F(ShapeDialog, TheAdjustmentFrameFollowsTheKindOfTheShape)
{
    struct TCase {
        int Shape;
        QStringList Shown; // empty: "Anpassungen:" disabled, frame hidden
    };
    // The number before a label is the value it belongs to. Shape 6 uses only the values 2 and 4,
    // and the same input changes its label with the shape: value 1 is "Oben/links:" for shape 2
    // and "Oben:" for shape 7.
    const TCase cases[] = {
        {1, {}},
        {2, {"1 Oben/links:", "2 Oben/rechts:", "3 Unten/rechts:", "4 Unten/links:"}},
        {3, {"1 Oben/links:", "3 Unten/rechts:"}},
        {4, {"2 Oben/rechts:", "4 Unten/links:"}},
        {6, {"2 Rechts:", "4 Links:"}},
        {7, {"1 Oben:", "3 Unten:"}},
        {8, {"1 Oben:", "2 Rechts:", "3 Unten:", "4 Links:"}},
        {12, {}},
    };
    // Shape 22 is not among the cases, so even the first choice changes the shape.
    Run(22, [&](TDlgFeldShape& d) {
        d.ShapeFrame()->DifferentRadio()->click();
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Shape);
            Choose(d, c.Shape);
            // The field takes the new shape on the click, while the dialog is still open.
            EXPECT_EQ(Field->GetShapeKind(), c.Shape);
            const bool adjustable = !c.Shown.isEmpty();
            EXPECT_EQ(d.AdjustmentGroup()->Enabled(), adjustable);
            EXPECT_EQ(d.ShapeFrame()->isVisibleTo(&d), adjustable);
            if (adjustable) {
                EXPECT_EQ(ShownLabels(d), c.Shown);
            }
        }
    });
}

TEST_F(ShapeDialog, ValuesAreKeptThroughAShapeThatUsesTwoOfThem)
{
    Run(2, [&](TDlgFeldShape& d) {
        EXPECT_FALSE(d.ShapeFrame()->DifferentGroup()->Enabled()) << "equal values: the group is off";
        d.ShapeFrame()->DifferentRadio()->click();
        // Separate values have to be switched on first, because the inputs for them are off while
        // all values are equal.
        EXPECT_FALSE(Field->Shape().EqualValues());
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE(TypeInto(d.ShapeFrame()->ValueInput(k), 10 * k + 5));
        EXPECT_EQ(Field->Shape().Value(4), 45.0f);
        Choose(d, 6); // left and right: values 4 and 2
        ASSERT_TRUE(TypeInto(d.ShapeFrame()->ValueInput(2), 60));
        Choose(d, 8); // the four sides
        // Typed were 15, 25, 35 and 45; under shape 6 only value 2 was changed to 60. The values 1
        // and 3, which shape 6 does not show, must come back unchanged, both in the field and in
        // the inputs.
        const float expected[] = {15, 60, 35, 45};
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(Field->Shape().Value(k), expected[k - 1]) << k;
            EXPECT_EQ(d.ShapeFrame()->ValueInput(k)->Value(), expected[k - 1]) << k;
        }
        // Back to equal values: the value inputs' group is disabled, the equal input enabled.
        d.ShapeFrame()->EqualRadio()->click();
        EXPECT_TRUE(Field->Shape().EqualValues());
        EXPECT_FALSE(d.ShapeFrame()->ValueInput(1)->isEnabled());
        EXPECT_TRUE(d.ShapeFrame()->EqualInput()->isEnabled());
    });
}

TEST_F(ShapeDialog, LoadingSelectsTheShapeAndReportsNothing)
{
    Run(7, [&](TDlgFeldShape& d) {
        EXPECT_EQ(d.windowTitle(), "Eigenschaften des Shapefeldes:");
        EXPECT_EQ(d.PageCaptions(),
                  (QStringList{"Äußere Form", "Text + Schrift", "Textformatierung", "Schrifteffekte",
                               "Rahmen + Füllung", "Formschatten", "Lage + Größe des Feldes"}));
        const int contexts[] = {42, 44, 62, 0, 88, 255, 2};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(HelpContextOf(d.Page(i)), contexts[i]) << i;
        TBitmapGrid* grid = d.OuterFormGrid();
        EXPECT_EQ(grid->NoSelectionValue, 0);
        EXPECT_EQ(grid->ColCount(), grid->ClientWidth() / 40);
        EXPECT_EQ(grid->Data().size(), 411u);
        // The index is cast to an unsigned type in the next line, where -1 would become a huge
        // number, so the test stops here if nothing is selected.
        ASSERT_GE(grid->SelectedIndex(), 0);
        EXPECT_EQ(grid->Data()[std::size_t(grid->SelectedIndex())], 7);
        // Filling the inputs must not count as an edit: Zuweisen stays disabled and the document
        // data are the same as before opening.
        EXPECT_FALSE(d.Buttons()->Button(TFraDlgButtons::acZuweisen)->isEnabled());
        EXPECT_EQ(T.Data(), Before);
        EXPECT_EQ(ShownLabels(d), (QStringList{"1 Oben:", "3 Unten:"}));
        // The same cell again changes nothing; a click past the last cell neither.
        Choose(d, 7);
        const int rows = grid->RowCount();
        // Scrolls to the end so that the last row is visible; its top is then computed relative to
        // the first visible row.
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        const int lastRowTop = (rows - 1 - grid->TopRow()) * 40;
        // The number of filled cells in the last row is also the column of the first empty one.
        // With 10 columns, for instance, 411 % 10 = 1, so column 1 would be clicked at x 60. If
        // the rows came out even there would be no empty cell to click.
        const int used = int(grid->Data().size()) % grid->ColCount();
        ASSERT_GT(used, 0) << "the last row has empty cells";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(used * 40 + 20, lastRowTop + 20));
        EXPECT_EQ(grid->Data()[std::size_t(grid->SelectedIndex())], 7);
        EXPECT_EQ(T.Data(), Before);
        // Keys wrap around the whole list.
        grid->setFocus();
        // Selecting from code reports nothing, so the field takes a new shape only with the keys:
        // Left from the first cell reaches the last shape, Right from there the first.
        grid->SetSelectedIndex(0);
        QTest::keyClick(grid, Qt::Key_Left);
        EXPECT_EQ(Field->GetShapeKind(), grid->Data().back());
        QTest::keyClick(grid, Qt::Key_Right);
        EXPECT_EQ(Field->GetShapeKind(), grid->Data().front());
    });
    // The keys did change the shape of the field, so equal data here show that Verwerfen took that
    // back.
    EXPECT_EQ(T.Data(), Before) << "Verwerfen";
}

TEST_F(ShapeDialog, CountedCharactersAreThoseAboveBlankAtLeastFour)
{
    Run(22, [&](TDlgFeldShape& d) {
        // "Hallo Welt" has ten characters, one of them a blank, which leaves 9. "a b" has only 2
        // and is raised to 4, as is the empty text. Tab, blank, carriage return and line feed do
        // not count, so the last text gives 5.
        const struct {
            const char* Text;
            int Count;
        } cases[] = {{"", 4}, {"a b", 4}, {"Hallo Welt", 9}, {"\t \r\nabcde", 5}};
        for (const auto& c : cases) {
            // The text goes straight into the field, past the inputs, so the count has to be taken
            // from the field at each call.
            Field->SetText(QString::fromUtf8(c.Text));
            EXPECT_EQ(d.CountVisibleChars(), c.Count) << c.Text;
        }
    });
}
