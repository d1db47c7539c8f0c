// The scroll box: reports after scrolling, and panning with the right mouse button driven by real
// mouse events on the contents (which pass them on to the box).
#include "controls/ZanScrollBox.h"

#include "TestSupport.h"
#include "base/Cursors.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

constexpr unsigned Red = 0xFFFF0000;
constexpr unsigned White = 0xFFFFFFFF;

// A box of 200 x 150 pixels on red contents of the given size, shown.
struct TBox {
    explicit TBox(QSize contentsSize)
    {
        RegisterBaseCursors();
        auto* contents = new QWidget;
        contents->setAutoFillBackground(true);
        QPalette palette = contents->palette();
        palette.setColor(QPalette::Window, Qt::red);
        contents->setPalette(palette);
        contents->setFixedSize(contentsSize);
        Box.setWidget(contents);
        Box.resize(200, 150);
        Box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Box));
    }
    QWidget* Contents() const { return Box.widget(); }
    int Horz() const { return Box.horizontalScrollBar()->value(); }
    int Vert() const { return Box.verticalScrollBar()->value(); }
    // A right-button drag on the contents from one point of the client area to another.
    void Press(QPoint client) { QTest::mousePress(Contents(), Qt::RightButton, {}, ToContents(client)); }
    void Move(QPoint client) { QTest::mouseMove(Contents(), ToContents(client)); }
    void Release(QPoint client) { QTest::mouseRelease(Contents(), Qt::RightButton, {}, ToContents(client)); }
    QPoint ToContents(QPoint client) const { return Contents()->mapFrom(Box.viewport(), client); }

    TZanScrollBox Box;
};

} // namespace

TEST(ZanScrollBox, ContentsThatFitAreNotPanned)
{
    TBox box(QSize(100, 80));
    ASSERT_FALSE(box.Box.horizontalScrollBar()->isVisible());
    ASSERT_FALSE(box.Box.verticalScrollBar()->isVisible());
    box.Press({50, 50});
    EXPECT_FALSE(box.Box.Panning());
    box.Move({90, 70});
    EXPECT_NE(box.Box.viewport()->cursor().shape(), ScreenCursor(crHand).shape());
    box.Release({90, 70});
    EXPECT_EQ(box.Horz(), 0);
    EXPECT_EQ(box.Vert(), 0);
}

TEST(ZanScrollBox, DraggingMovesTheScrollPositionsBackByTheDistance)
{
    struct TCase {
        const char* Name;
        QPoint Start, From, To;
        QPoint Expected;
    };
    const TCase cases[] = {
        {"30 right", {100, 50}, {10, 10}, {40, 10}, {70, 50}},
        {"30 right, clamped at 0", {20, 50}, {10, 10}, {40, 10}, {0, 50}},
        {"down", {100, 50}, {10, 10}, {10, 30}, {100, 30}},
        {"left and up, clamped at the end", {250, 200}, {180, 140}, {0, 0}, {-1, -1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBox box(QSize(500, 400));
        box.Box.horizontalScrollBar()->setValue(c.Start.x());
        box.Box.verticalScrollBar()->setValue(c.Start.y());
        ASSERT_EQ(box.Horz(), c.Start.x());
        box.Press(c.From);
        EXPECT_TRUE(box.Box.Panning());
        box.Move((c.From + c.To) / 2);
        box.Move(c.To);
        // Only the picture follows the mouse so far.
        EXPECT_EQ(box.Horz(), c.Start.x());
        EXPECT_EQ(box.Vert(), c.Start.y());
        box.Release(c.To);
        EXPECT_FALSE(box.Box.Panning());
        const QPoint expected = c.Expected.x() < 0
            ? QPoint(box.Box.horizontalScrollBar()->maximum(), box.Box.verticalScrollBar()->maximum())
            : c.Expected;
        EXPECT_EQ(box.Horz(), expected.x());
        EXPECT_EQ(box.Vert(), expected.y());
        EXPECT_EQ(box.Contents()->pos(), -expected);
        EXPECT_EQ(box.Box.viewport()->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST(ZanScrollBox, ASecondPressTakesNoNewPicture)
{
    TBox box(QSize(500, 400));
    box.Box.horizontalScrollBar()->setValue(100);
    box.Press({60, 40});
    ASSERT_TRUE(box.Box.Panning());
    box.Press({10, 10});
    EXPECT_EQ(box.Box.PanStart(), QPoint(60, 40));
    box.Release({90, 40});
    EXPECT_EQ(box.Horz(), 70);
    EXPECT_FALSE(box.Box.Panning());
}

TEST(ZanScrollBox, DuringTheDragTheUncoveredBandIsWhiteUnderTheHand)
{
    TBox box(QSize(500, 400));
    box.Box.horizontalScrollBar()->setValue(100);
    box.Box.verticalScrollBar()->setValue(100);
    box.Press({50, 50});
    box.Move({80, 70}); // 30 right, 20 down
    const QImage picture = box.Box.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(PixelAt(picture, 10, 60), White);  // left of the shifted picture
    EXPECT_EQ(PixelAt(picture, 100, 10), White); // above it
    EXPECT_EQ(PixelAt(picture, 29, 60), White);
    EXPECT_EQ(PixelAt(picture, 31, 60), Red);
    EXPECT_EQ(PixelAt(picture, 100, 21), Red);
    EXPECT_EQ(box.Box.viewport()->cursor().shape(), ScreenCursor(crHand).shape());
    EXPECT_EQ(box.Box.viewport()->cursor().pixmap().toImage(), ScreenCursor(crHand).pixmap().toImage());
    box.Release({80, 70});
    const QImage after = box.Box.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(PixelAt(after, 10, 10), Red);
}

TEST(ZanScrollBox, AScrollIsReportedAfterTheContentsMoved)
{
    TBox box(QSize(500, 400));
    struct TReport {
        TScrollCode Code;
        int Position;
        QPoint ContentsAt;
    };
    std::vector<TReport> horz, vert;
    box.Box.OnScrollHorz = [&](QObject* sender, TScrollCode code, int& position) {
        EXPECT_EQ(sender, static_cast<QObject*>(&box.Box));
        horz.push_back({code, position, box.Contents()->pos()});
        position = 0; // not taken back
    };
    box.Box.OnScrollVert = [&](QObject*, TScrollCode code, int& position) {
        vert.push_back({code, position, box.Contents()->pos()});
    };
    QScrollBar* bar = box.Box.horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(horz.size(), 1u);
    EXPECT_EQ(horz[0].Code, scLineDown);
    EXPECT_EQ(horz[0].Position, bar->singleStep());
    EXPECT_EQ(horz[0].ContentsAt, QPoint(-bar->singleStep(), 0));
    EXPECT_EQ(bar->value(), bar->singleStep());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(horz.size(), 2u);
    EXPECT_EQ(horz[1].Code, scPageDown);
    EXPECT_TRUE(vert.empty());
    box.Box.verticalScrollBar()->setValue(33);
    ASSERT_EQ(vert.size(), 1u);
    EXPECT_EQ(vert[0].Code, scPosition);
    EXPECT_EQ(vert[0].Position, 33);
    EXPECT_EQ(vert[0].ContentsAt.y(), -33);
    // A click on the bar's arrow.
    QScrollBar* vbar = box.Box.verticalScrollBar();
    QTest::mouseClick(vbar, Qt::LeftButton, {}, QPoint(vbar->width() / 2, vbar->height() - 3));
    ASSERT_EQ(vert.size(), 2u);
    EXPECT_EQ(vert[1].Code, scLineDown);
    EXPECT_EQ(vert[1].Position, 33 + vbar->singleStep());
}
