// The picture view (grid, hit test, selection, painting, dragging) and the zoom track bar.
#include "controls/PictureView.h"
#include "controls/ZoomTrackBar.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

class TTestView : public TPictureView {
public:
    using TPictureView::AutoScrollTick;
    using TPictureView::DragEnded;
    using TPictureView::dragMoveEvent;
};

// A view of count items (pointers into values) with four columns of 126-pixel cells.
struct TGrid {
    std::vector<int> values;
    TTestView view;
    std::vector<int> painted; // indexes in the order OnPaintItem drew them
    std::vector<std::pair<int, bool>> notices;

    explicit TGrid(int count, int columns = 4, int height = 420)
    {
        values.resize(size_t(count));
        std::vector<void*> items;
        for (int& v : values)
            items.push_back(&v);
        const int scrollBar = view.ScrollBar()->sizeHint().width();
        view.resize(columns * 134 + 20 + scrollBar, height);
        view.show();
        view.SetItems(items);
        view.OnPaintItem = [this](TPictureView*, QPainter&, const QRect&, void* item, bool) {
            painted.push_back(int(static_cast<int*>(item) - values.data()));
        };
        QObject::connect(&view, &TPictureView::OnSelectItem, [this](int index, void* item) {
            notices.emplace_back(index, view.IsSelected(index));
            EXPECT_EQ(item, view.Item(index));
        });
    }

    QPoint CellCentre(int index) const { return view.CellRect(index).center() + view.ClientRect().topLeft(); }
    void Click(int index, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&view, Qt::LeftButton, modifiers, CellCentre(index));
    }
    std::vector<int> Selected() const
    {
        std::vector<int> result;
        for (int i = 0; i < view.Count(); ++i)
            if (view.IsSelected(i))
                result.push_back(i);
        return result;
    }
};

std::vector<int> Range(int from, int to)
{
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

} // namespace

TEST(PictureView, LayoutAndItemAtPos)
{
    TGrid g(10, 4, 300);
    ASSERT_EQ(g.view.Columns(), 4);
    EXPECT_EQ(g.view.Rows(), 3);
    EXPECT_EQ(g.view.HorzStep(), 134);
    EXPECT_EQ(g.view.CellRect(5), QRect(8 + 134, 8 + 134, 126, 126));
    const int clientHeight = g.view.ClientRect().height();
    EXPECT_EQ(g.view.ScrollBar()->maximum(), 134 * 3 + 8 - clientHeight);
    EXPECT_EQ(g.view.ScrollBar()->pageStep(), clientHeight);
    EXPECT_EQ(g.view.ScrollBar()->singleStep(), 134);
    const struct {
        int x, y, index;
    } cases[] = {
        {8, 8, 0},     {7, 8, -1},     {133, 133, 0},  {134, 20, -1}, // the gap before column 1
        {141, 20, -1}, {142, 20, 1},   {20, 7, -1},    {20, 134, -1}, // the gap above row 1
        {20, 142, 4},  {536, 20, -1},  {537, 20, -1},                 // right of the last column
        {154, 288, 9}, {288, 288, -1}, {422, 288, -1},                // the empty end of the last row
        {20, 420, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.view.ItemAtPos(c.x, c.y), c.index) << c.x << "," << c.y;
    // Scrolled by 50: the same screen point lies 50 lower in the grid.
    g.view.ScrollBar()->setValue(50);
    EXPECT_EQ(g.view.ScrollOffset(), 50);
    EXPECT_EQ(g.view.ItemAtPos(20, 142 - 50), 4);
    EXPECT_EQ(g.view.CellRect(4).top(), 142 - 50);
    // Rectangular cells: steps 158 and 108.
    g.view.SetPicFormat(TPictureView::pfRectangle);
    EXPECT_EQ(g.view.HorzStep(), 158);
    EXPECT_EQ(g.view.VertStep(), 108);
    EXPECT_EQ(g.view.Columns(), (4 * 134 + 20) / 158);
}

TEST(PictureView, NoColumnsWhenNarrowerThanAStep)
{
    TGrid g(10);
    g.view.resize(120, 300);
    EXPECT_EQ(g.view.Columns(), 0);
    for (int x = 0; x < 120; x += 7)
        for (int y = 0; y < 300; y += 7)
            ASSERT_EQ(g.view.ItemAtPos(x, y), -1) << x << "," << y;
    EXPECT_TRUE(g.view.CellRect(3).isEmpty());
    g.view.SelectItem(3, true); // no cell to repaint: no crash
    EXPECT_TRUE(g.view.IsSelected(3));
    // Painting puts one item per row.
    g.painted.clear();
    g.view.grab();
    EXPECT_EQ(g.painted, (std::vector<int>{0, 1, 2}));
}

TEST(PictureView, ExtendedSelection)
{
    TGrid g(10);
    g.view.SetMultiSelect(true);
    g.Click(2);
    EXPECT_EQ(g.Selected(), (std::vector<int>{2}));
    EXPECT_EQ(g.view.AnchorIndex(), 2);
    EXPECT_EQ(g.view.CurrentItem(), g.view.Item(2));
    ASSERT_EQ(g.notices.size(), 1u);
    g.notices.clear();

    g.Click(5, Qt::ShiftModifier); // the range from the anchor, told once for 5
    EXPECT_EQ(g.Selected(), Range(2, 5));
    EXPECT_EQ(g.notices, (std::vector<std::pair<int, bool>>{{5, true}}));
    g.Click(7, Qt::ShiftModifier | Qt::ControlModifier); // the range widens
    EXPECT_EQ(g.Selected(), Range(2, 7));
    g.Click(0, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(g.Selected(), Range(0, 7));
    g.Click(4, Qt::ShiftModifier); // Shift alone: from the anchor again
    EXPECT_EQ(g.Selected(), Range(2, 4));

    g.notices.clear();
    g.Click(3, Qt::ControlModifier); // Ctrl takes one item out ...
    EXPECT_EQ(g.Selected(), (std::vector<int>{2, 4}));
    EXPECT_EQ(g.notices, (std::vector<std::pair<int, bool>>{{3, false}}));
    g.Click(8, Qt::ControlModifier); // ... or adds one
    EXPECT_EQ(g.Selected(), (std::vector<int>{2, 4, 8}));

    g.Click(6); // a plain click starts over
    EXPECT_EQ(g.Selected(), (std::vector<int>{6}));
    g.Click(6, Qt::ControlModifier); // Ctrl on the only selected item keeps it
    EXPECT_EQ(g.Selected(), (std::vector<int>{6}));
    // A click into a gap changes nothing.
    QTest::mouseClick(&g.view, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(g.Selected(), (std::vector<int>{6}));
}

TEST(PictureView, AShiftClickBeforeAnyAnchorSelectsFromThePressedItem)
{
    TGrid g(10);
    g.view.SetMultiSelect(true);
    g.Click(4, Qt::ShiftModifier);
    EXPECT_EQ(g.Selected(), (std::vector<int>{4}));
    g.Click(6, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(g.Selected(), Range(4, 6));
}

TEST(PictureView, SingleAndToggleSelection)
{
    TGrid g(10);
    QSignalSpy clicks(&g.view, &TPictureView::OnClick);
    g.Click(1);
    g.Click(3);
    EXPECT_EQ(g.Selected(), (std::vector<int>{3}));
    EXPECT_EQ(g.view.CurrentItem(), g.view.Item(3));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.last().at(0).toInt(), 3);
    g.Click(3, Qt::ShiftModifier); // without MultiSelect the modifiers do not matter
    EXPECT_EQ(g.Selected(), (std::vector<int>{3}));
    // MultiSelect without ExtendedSelect: clicks toggle.
    g.view.SetMultiSelect(true);
    g.view.SetExtendedSelect(false);
    g.Click(1);
    g.Click(5);
    g.Click(1);
    EXPECT_EQ(g.Selected(), (std::vector<int>{3, 5})); // 3 from before stays
    // Turning MultiSelect off clears the selection.
    g.view.SetMultiSelect(false);
    EXPECT_TRUE(g.Selected().empty());
    // SetCurrentItem selects with a notice and makes the item the anchor.
    g.notices.clear();
    g.view.SetCurrentItem(g.view.Item(7));
    EXPECT_EQ(g.Selected(), (std::vector<int>{7}));
    EXPECT_EQ(g.view.AnchorIndex(), 7);
    EXPECT_EQ(g.notices.size(), 1u);
    // A double click tells the pressed item.
    QSignalSpy doubles(&g.view, &TPictureView::OnDblClick);
    g.Click(2); // the first click of the double click
    QTest::mouseDClick(&g.view, Qt::LeftButton, {}, g.CellCentre(2));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.first().at(0).toInt(), 2);
}

TEST(PictureView, OnlyVisibleCellsArePainted)
{
    TGrid g(1000, 2, 300);
    ASSERT_EQ(g.view.Columns(), 2);
    g.painted.clear();
    g.view.grab();
    EXPECT_EQ(g.painted, Range(0, 5)); // three rows of two
    g.view.ScrollBar()->setValue(134 * 100);
    g.painted.clear();
    g.view.grab();
    EXPECT_EQ(g.painted, Range(200, 205));
    // A changed selection repaints its cell only.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.view));
    QApplication::processEvents();
    g.painted.clear();
    g.view.SelectItem(203, true);
    QTRY_VERIFY(!g.painted.empty());
    EXPECT_EQ(g.painted, (std::vector<int>{203}));
    // While updating, nothing is repainted until the end.
    g.view.BeginUpdate();
    g.view.AddItem(&g.values[0]);
    QApplication::processEvents();
    g.painted.clear();
    g.view.EndUpdate();
    QTRY_VERIFY(!g.painted.empty());
}

TEST(PictureView, EmptyTextIsCentred)
{
    TPictureView view;
    view.resize(300, 200);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    view.setFont(font);
    view.SetEmptyText(QStringLiteral("Keine Bilder"));
    const QImage image = view.grab().toImage();
    QRect dark;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < view.ClientRect().width(); ++x)
            if (qGray(PixelAt(image, x, y)) < 0x80)
                dark |= QRect(x, y, 1, 1);
    ASSERT_FALSE(dark.isEmpty());
    const QPoint centre = view.ClientRect().center();
    EXPECT_LE(std::abs(dark.center().x() - centre.x()), 3);
    EXPECT_LE(std::abs(dark.center().y() - centre.y()), 3);
}

TEST(PictureView, DragOverMarksTheDropPlaceAndScrollsNearTheEdges)
{
    TGrid g(10, 4, 300);
    bool accept = true;
    g.view.OnDragOver = [&](TPictureView*, QObject*, const QPoint&, bool& a) { a = accept; };
    QMimeData data;
    data.setText(QStringLiteral("x"));
    auto move = [&](QPoint client) {
        QDragMoveEvent event(client + g.view.ClientRect().topLeft(), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
        event.setAccepted(false);
        g.view.dragMoveEvent(&event);
        return event.isAccepted();
    };
    EXPECT_TRUE(move(QPoint(150, 150)));
    EXPECT_EQ(g.view.DropMark(), QPoint(1, 1));
    EXPECT_EQ(g.view.DropMarkRect(), QRect(134 + 2, 134 + 8, 4, 126));
    EXPECT_EQ(g.view.AutoScrollDirection(), 0);
    EXPECT_FALSE(g.view.AutoScrolling());
    // The mark inverts the pixels under it through the dither.
    g.view.OnPaintItem = nullptr;
    QImage image = g.view.grab().toImage();
    int inverted = 0;
    const QRect mark = g.view.DropMarkRect();
    for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x)
            inverted += PixelAt(image, x, y) == 0xFF000000u;
    EXPECT_GE(inverted, mark.width() * mark.height() / 2 - 4);
    EXPECT_LT(inverted, mark.width() * mark.height());
    // Past the last item: the place after it.
    move(QPoint(420, 295));
    EXPECT_EQ(g.view.DropMark(), QPoint(10 % 4, 10 / 4));
    // Near the bottom edge: scrolls down one row per tick (as far as the grid goes).
    EXPECT_EQ(g.view.AutoScrollDirection(), 1);
    EXPECT_TRUE(g.view.AutoScrolling());
    g.view.AutoScrollTick();
    EXPECT_EQ(g.view.ScrollOffset(), g.view.ScrollBar()->maximum());
    EXPECT_EQ(g.view.DropMark(), QPoint(-1, -1));
    move(QPoint(150, 3));
    EXPECT_EQ(g.view.AutoScrollDirection(), -1);
    g.view.AutoScrollTick();
    EXPECT_EQ(g.view.ScrollOffset(), 0);
    TGrid tall(40, 4, 300);
    tall.view.OnDragOver = [](TPictureView*, QObject*, const QPoint&, bool& a) { a = true; };
    QDragMoveEvent near(QPoint(150, 296), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    tall.view.dragMoveEvent(&near);
    for (int tick = 1; tick <= 3; ++tick) {
        tall.view.AutoScrollTick();
        EXPECT_EQ(tall.view.ScrollOffset(), 134 * tick);
    }
    // Refused: no mark, no scrolling.
    accept = false;
    EXPECT_FALSE(move(QPoint(150, 3)));
    EXPECT_EQ(g.view.DropMark(), QPoint(-1, -1));
    EXPECT_FALSE(g.view.AutoScrolling());
    // A disabled view takes no drag.
    accept = true;
    g.view.SetEnabled(false);
    EXPECT_FALSE(move(QPoint(150, 150)));
    EXPECT_TRUE(g.view.ScrollBar()->isEnabled());
}

TEST(PictureView, TheEndOfADragThatNeverPassedOverSelectsTheAnchor)
{
    TGrid g(10);
    g.view.SetMultiSelect(true);
    g.Click(2);
    g.Click(4, Qt::ShiftModifier);
    ASSERT_EQ(g.Selected(), Range(2, 4));
    QSignalSpy ended(&g.view, &TPictureView::OnEndDrag);
    g.view.DragEnded();
    EXPECT_EQ(g.Selected(), (std::vector<int>{2}));
    EXPECT_EQ(g.view.CurrentItem(), g.view.Item(2));
    EXPECT_EQ(ended.count(), 1);
}

// --- zoom track bar ------------------------------------------------------------------------------------

TEST(ZoomTrackBar, SettingThePositionAsksTheScrollEvent)
{
    TZoomTrackBar bar;
    bar.SetMin(100);
    bar.SetMax(400);
    std::vector<std::pair<TScrollCode, int>> calls;
    int replace = -1;
    bar.OnScroll = [&](QObject*, TScrollCode code, int& pos) {
        calls.emplace_back(code, pos);
        if (replace >= 0)
            pos = replace;
    };
    bar.SetPosition(150);
    EXPECT_EQ(calls, (std::vector<std::pair<TScrollCode, int>>{{scEndScroll, 150}}));
    EXPECT_EQ(bar.Position(), 150);
    replace = 200;
    bar.SetPosition(175);
    EXPECT_EQ(bar.Position(), 200); // the handler's position
    calls.clear();
    bar.SetPosition(200); // the same position: nothing
    EXPECT_TRUE(calls.empty());
    replace = -1;
    bar.SetPosition(900); // clamped by the bar first
    EXPECT_EQ(calls.back(), std::make_pair(scEndScroll, 400));
    // The user's keys: the step with its code, then the end; a changed position stays unused.
    bar.show();
    calls.clear();
    replace = 100;
    bar.SetLineSize(10);
    QTest::keyClick(bar.TrackBar(), Qt::Key_Left);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(scLineUp, 390));
    EXPECT_EQ(calls[1], std::make_pair(scEndScroll, 390));
    EXPECT_EQ(bar.Position(), 390);
}

TEST(ZoomTrackBar, LabelsStandUnderTheirTicks)
{
    TZoomTrackBar bar;
    bar.resize(300, 50);
    bar.show();
    // Without labels: the numbers from Min in steps of Frequency.
    std::vector<std::pair<int, QString>> expected;
    for (int v = 0; v <= 100; v += 20)
        expected.emplace_back(v, QString::number(v));
    EXPECT_EQ(bar.LabelValues(), expected);
    bar.SetLabels({QStringLiteral("100"), QString(), QStringLiteral("200"), QString(), QString(), QString(), QString(),
                   QStringLiteral("zu viel")});
    const auto labels = bar.LabelValues();
    ASSERT_EQ(labels.size(), 6u); // the 7th and 8th text have no tick
    EXPECT_EQ(labels[2], std::make_pair(40, QStringLiteral("200")));
    for (const auto& [value, text] : labels) {
        if (text.isEmpty())
            continue;
        const QRect r = bar.LabelRect(value, text);
        EXPECT_LE(std::abs(r.center().x() - (bar.TrackBar()->x() + bar.TrackBar()->TickPos(value))), 1) << value;
        EXPECT_EQ(r.top(), bar.TrackBar()->geometry().bottom() + 1);
    }
    // Bar heights by tick marks: thumb length + 7, + 10 (at the bottom), + 15.
    EXPECT_EQ(bar.TrackBar()->height(), 27);
    bar.SetTickMarks(tmTopLeft);
    EXPECT_EQ(bar.TrackBar()->height(), 30);
    EXPECT_EQ(bar.TrackBar()->geometry().bottom(), bar.GetInnerRect().bottom());
    bar.SetTickMarks(tmBoth);
    EXPECT_EQ(bar.TrackBar()->height(), 35);
    bar.SetTickMarks(tmBottomRight);
    // The middle tick gets no visible label.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    bar.setFont(font);
    const QImage image = bar.grab().toImage();
    auto darkUnder = [&](int value) {
        const int x = bar.TrackBar()->x() + bar.TrackBar()->TickPos(value);
        int n = 0;
        for (int y = bar.TrackBar()->geometry().bottom() + 1; y < bar.height() - 1; ++y)
            for (int dx = -4; dx <= 4; ++dx)
                n += qGray(PixelAt(image, x + dx, y)) < 0x80;
        return n;
    };
    EXPECT_GT(darkUnder(0), 5);
    EXPECT_EQ(darkUnder(20), 0);
    EXPECT_GT(darkUnder(40), 5);
}

TEST(ZoomTrackBar, TheMainWindowsZoomBar)
{
    TZoomTrackBar bar;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    bar.setFont(font);
    bar.resize(260, 48);
    bar.SetMin(100);
    bar.SetMax(400);
    bar.SetPageSize(50);
    bar.SetFrequency(50);
    bar.SetLabels({QStringLiteral("100"), QString(), QStringLiteral("200"), QString(), QStringLiteral("300"), QString(),
                   QStringLiteral("400")});
    bar.SetPosition(100);
    EXPECT_EQ(bar.TrackBar()->TickValues(), (std::vector<int>{100, 150, 200, 250, 300, 350, 400}));
    EXPECT_TRUE(TestSupport::MatchesReference(bar.grab().toImage(), QStringLiteral("controls/zoombar"), 16, 0.01));
}
