// The tab ruler on a rich text editor at 96 pixels per inch: snapping, default tab stops, indent
// markers dragged with their limits, tab stops by mouse and pop-up, and a ruler without editor.
#include "controls/ClassicPaint.h"
#include "controls/RichParaFormat.h"
#include "text/MyRichEdit.h"

#include "TestSupport.h"

#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextBlock>

using TestSupport::PixelAt;

namespace {

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.resize(420, 160);
        edit.SetRTFText("Absatz eins\nAbsatz zwei");
        edit.SetSel(0, 0);
        ruler.resize(440, 30);
        ruler.SetAssociate(&edit);
        edit.show();
        ruler.show();
        ASSERT_EQ(ruler.Resolution(), 96) << "the expectations are for 96 pixels per inch";
        ruler.PaintRuler();
    }

    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        ruler.PaintRuler();
        QTest::mousePress(&ruler, button, {}, QPoint(x, y));
    }
    void Move(int x, int y) { QTest::mouseMove(&ruler, QPoint(x, y)); }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(&ruler, button, {}, QPoint(x, y));
        ruler.PaintRuler();
    }

    void SetTabs(std::initializer_list<std::uint32_t> tabs)
    {
        TRichParaRecord para;
        para.Mask = RichParaMask::TabStops;
        for (const std::uint32_t t : tabs)
            para.Tabs[size_t(para.TabCount++)] = t;
        edit.SetParaFormat(para);
        ruler.PaintRuler();
    }

    std::vector<std::uint32_t> Tabs()
    {
        const TRichParaRecord para = edit.GetParaFormat();
        return std::vector<std::uint32_t>(para.Tabs.begin(), para.Tabs.begin() + para.TabCount);
    }

    TMyRichEdit edit;
    TRichParaFormat ruler;
};

constexpr int L = 6;    // the scale's left edge
constexpr int Tab = 26; // a y inside the tab area

} // namespace

TEST_F(RulerTest, SnappingTakesTheNearestTickATieGoesRight)
{
    // Quarter centimetres at 96 ppi: 6, 15, 25, 34, 44, 53, 63, ...
    const std::vector<int>& snaps = ruler.SnapPositions();
    ASSERT_GE(snaps.size(), 6u);
    EXPECT_EQ(std::vector<int>(snaps.begin(), snaps.begin() + 6), (std::vector<int>{6, 15, 25, 34, 44, 53}));
    struct Case {
        int x, snapped;
    };
    for (const Case c : {Case{-1, L}, Case{0, 6}, Case{6, 6}, Case{10, 6}, Case{11, 15}, Case{19, 15}, Case{20, 25},
                         Case{29, 25}, Case{30, 34}, Case{39, 44}, Case{100000, snaps.back()}})
        EXPECT_EQ(ruler.SnapPosition(c.x), c.snapped) << c.x;
    // The scale ends before the band's right edge.
    EXPECT_LT(snaps.back(), ruler.ScaleBand().left() + ruler.ScaleBand().width());
    EXPECT_EQ(ruler.ScaleBand(), QRect(L, 7, edit.ClientWidth(), 16));
    EXPECT_EQ(ruler.TabArea(), QRect(L, 24, edit.ClientWidth(), 6));
}

TEST_F(RulerTest, FirstDefaultTab)
{
    struct Case {
        int last;
        bool any;
        int first;
    };
    for (const Case c : {Case{1000, true, 1440}, Case{1440, true, 2160}, Case{0, false, 720}, Case{0, true, 720},
                         Case{719, true, 720}, Case{720, true, 1440}})
        EXPECT_EQ(TRichParaFormat::FirstDefaultTab(c.last, c.any), c.first) << c.last;
    // On the ruler: default ticks every half inch (48 pixels) from there, up to the right marker.
    EXPECT_EQ(ruler.DefaultTicks().front(), L + 48);
    SetTabs({RichTabEntry(1000, 0, 0)});
    EXPECT_EQ(ruler.DefaultTicks().front(), L + 96);
    EXPECT_EQ(ruler.DefaultTicks()[1], L + 144);
    EXPECT_LT(ruler.DefaultTicks().back(), ruler.RightX());
    EXPECT_GE(ruler.DefaultTicks().back() + 48, ruler.RightX());
}

TEST_F(RulerTest, IndentsChangeOnMouseUp)
{
    EXPECT_EQ(ruler.FirstLineX(), L);
    EXPECT_EQ(ruler.HangingX(), L);
    EXPECT_EQ(ruler.RightX(), L + edit.ClientWidth());

    // The first-line marker: the paragraph changes only on release.
    Press(L, 5);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmFirstLine);
    ASSERT_NE(ruler.GuideLine(), nullptr);
    Move(42, 5);
    EXPECT_EQ(ruler.FirstLineX(), 44);
    EXPECT_EQ(ruler.GuideLine()->x(), 44 - L);
    EXPECT_EQ(edit.GetParaFormat().StartIndent, 0);
    Release(42, 5);
    EXPECT_EQ(ruler.GuideLine(), nullptr);
    TRichParaRecord para = edit.GetParaFormat();
    EXPECT_EQ(para.StartIndent, 570); // 38 pixels
    EXPECT_EQ(para.Offset, -570);     // the other lines stay where they were
    EXPECT_EQ(ruler.FirstLineX(), 44);
    EXPECT_EQ(ruler.HangingX(), L);

    // The hanging marker moves the other lines only.
    Press(L, 20);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmHanging);
    Move(25, 20);
    Release(25, 20);
    para = edit.GetParaFormat();
    EXPECT_EQ(para.StartIndent, 570);
    EXPECT_EQ(para.Offset, -285); // 25 - 44 = -19 pixels

    // The box below it moves both left markers.
    Press(25, 26);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmHangingBox);
    Move(53, 26);
    EXPECT_EQ(ruler.FirstLineX(), 72);
    Release(53, 26);
    para = edit.GetParaFormat();
    EXPECT_EQ(para.StartIndent, 990); // 66 pixels
    EXPECT_EQ(para.Offset, -285);

    // The right marker: the right indent in twips from the band's end.
    const int right = ruler.RightX();
    Press(right, 20);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmRight);
    Move(right - 60, 20);
    const int moved = ruler.SnapPosition(right - 60);
    EXPECT_EQ(ruler.RightX(), moved);
    Release(right - 60, 20);
    EXPECT_EQ(edit.GetParaFormat().RightIndent, ruler.Tw(right - moved));
    // Only the paragraph at the caret changed.
    edit.SetSel(14, 14);
    EXPECT_EQ(edit.GetParaFormat().StartIndent, 0);
}

TEST_F(RulerTest, DragLimits)
{
    const int right = ruler.RightX();
    // Left markers stop half an inch (48 pixels) short of the right marker.
    Press(L, 5);
    Move(right - 40, 5);
    EXPECT_EQ(ruler.FirstLineX(), L);
    const int near = ruler.SnapPosition(right - 60);
    Move(right - 60, 5);
    ASSERT_LT(near + 48, right);
    EXPECT_EQ(ruler.FirstLineX(), near);
    Move(L, 5);
    Release(L, 5);
    EXPECT_EQ(edit.GetParaFormat().StartIndent, 0);

    // The right marker never passes the band's end and stops half an inch right of the larger
    // left marker.
    ruler.PaintRuler();
    const int left = std::max(ruler.FirstLineX(), ruler.HangingX());
    Press(right, 20);
    Move(right + 50, 20);
    EXPECT_EQ(ruler.RightX(), right);
    Move(left + 40, 20);
    EXPECT_EQ(ruler.RightX(), right);
    Move(left + 60, 20);
    EXPECT_EQ(ruler.RightX(), ruler.SnapPosition(left + 60));
    Move(right + 200, 20);
    EXPECT_EQ(ruler.RightX(), L + edit.ClientWidth());
    Release(right + 200, 20);
    EXPECT_EQ(edit.GetParaFormat().RightIndent, 0);
}

TEST_F(RulerTest, TabsByMouse)
{
    // A click on an empty spot adds a left tab there when released in the tab area.
    Press(98, Tab);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmTab);
    Release(98, Tab);
    EXPECT_EQ(Tabs(), (std::vector<std::uint32_t>{RichTabEntry(1410, 0, 0)})); // x 100: 94 pixels
    Press(150, Tab);
    Release(150, Tab);
    ASSERT_EQ(Tabs().size(), 2u);

    // The middle button turns the kind on: left, centre, right, decimal, left.
    Press(100, Tab, Qt::MiddleButton);
    Release(100, Tab, Qt::MiddleButton);
    EXPECT_EQ(RichTabKind(Tabs()[0]), 1);

    // Dropped on another tab's place: deleted.
    Press(ruler.TabMarkers()[1].X, Tab);
    Move(100, Tab);
    Release(100, Tab);
    EXPECT_EQ(Tabs().size(), 1u);
    // Dragged out of the tab area: it vanishes and is deleted at release.
    Press(100, Tab);
    Move(100, 2);
    EXPECT_EQ(ruler.TabMarkers()[0].X, -1);
    Release(100, 2);
    EXPECT_TRUE(Tabs().empty());

    // A right click adds a tab at once, of the kind chosen in the pop-up.
    ruler.ShowPopup = [](QMenu& menu, const QPoint&) {
        EXPECT_EQ(menu.objectName(), "RichParaFormatTabPopup");
        QStringList captions;
        for (QAction* a : menu.actions())
            captions << (a->isSeparator() ? QString("-") : a->text());
        EXPECT_EQ(captions,
                  (QStringList{"Tabstop &links", "Tabstop &zentriert", "Tabstop &rechts", "Tabstop &dezimal", "-",
                               "Füllzeichen: &Keine", "Füllzeichen: &Punkte", "Füllzeichen: &Striche",
                               "Füllzeichen: L&inie", "Füllzeichen: Di&cke Linie", "Füllzeichen: D&oppelte Linie"}));
        EXPECT_TRUE(menu.actions()[0]->isChecked()); // the new-tab kind so far
        menu.actions()[2]->trigger();
    };
    Press(200, Tab, Qt::RightButton);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmNone);
    ASSERT_EQ(Tabs().size(), 1u);
    EXPECT_EQ(RichTabKind(Tabs()[0]), 2);
    EXPECT_EQ(ruler.NewTabKind(), 2);
    QTest::mouseRelease(&ruler, Qt::RightButton, {}, QPoint(200, Tab));
}

TEST_F(RulerTest, BarTabsAndThePopupIndex)
{
    SetTabs({RichTabEntry(720, 4, 0), RichTabEntry(1440, 0, 0)});
    ASSERT_EQ(ruler.TabMarkers().size(), 1u); // the bar tab has no marker
    EXPECT_EQ(ruler.TabMarkers()[0].X, L + 96);

    // The pop-up on the marker changes the paragraph's entry at that position, not the first.
    ruler.ShowPopup = [](QMenu& menu, const QPoint&) { menu.actions()[1]->trigger(); };
    Press(L + 96, Tab, Qt::RightButton);
    EXPECT_EQ(Tabs(), (std::vector<std::uint32_t>{RichTabEntry(720, 4, 0), RichTabEntry(1440, 1, 0)}));
    ruler.ShowPopup = [](QMenu& menu, const QPoint&) { menu.actions()[6]->trigger(); };
    Press(L + 96, Tab, Qt::RightButton);
    EXPECT_EQ(Tabs(), (std::vector<std::uint32_t>{RichTabEntry(720, 4, 0), RichTabEntry(1440, 1, 1)}));

    // Any tab edit through the mouse writes the markers: the bar tab is gone.
    Press(200, Tab);
    Release(200, Tab);
    const std::vector<std::uint32_t> tabs = Tabs();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0], RichTabEntry(1440, 1, 1));
    EXPECT_EQ(RichTabKind(tabs[1]), 0);
}

TEST_F(RulerTest, AtMostThirtyTwoTabs)
{
    TRichParaRecord para;
    para.Mask = RichParaMask::TabStops;
    para.TabCount = 32;
    for (int i = 0; i < 32; ++i)
        para.Tabs[size_t(i)] = RichTabEntry(100 + 50 * i, 0, 0);
    edit.SetParaFormat(para);
    ruler.PaintRuler();
    Press(300, Tab);
    EXPECT_EQ(ruler.DragMode(), TRichParaFormat::dmNone);
    Release(300, Tab);
    ruler.ShowPopup = [](QMenu&, const QPoint&) {};
    Press(320, Tab, Qt::RightButton);
    EXPECT_EQ(Tabs().size(), 32u);
}

TEST_F(RulerTest, GreyMarkersAndAGreyScale)
{
    edit.SetSel(0, 0);
    edit.GetParagraph().SetFirstIndent(20);
    edit.SetSel(0, edit.TextLength());
    ruler.PaintRuler();
    EXPECT_TRUE(ruler.MarkerGreyed(0));
    EXPECT_FALSE(ruler.MarkerGreyed(1));
    EXPECT_FALSE(ruler.MarkerGreyed(2));
    const QImage picture = ruler.Picture();
    EXPECT_EQ(PixelAt(picture, ruler.FirstLineX(), 3) & 0xFFFFFF, ColorToARGB(clGrayText) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(picture, 40, 10) & 0xFFFFFF, 0xFFFFFFu); // the white scale
    picture.save(TestSupport::OutputPath("ruler/ruler.png"));
    QImage both(ruler.width(), ruler.height() + edit.height(), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter p(&both);
        p.drawImage(0, 0, ruler.grab().toImage());
        p.drawImage(0, ruler.height(), edit.grab().toImage());
    }
    both.save(TestSupport::OutputPath("ruler/ruler_and_editor.png"));

    // Disabled, or without an editor: a grey scale and no markers.
    ruler.SetEnabled(false);
    ruler.PaintRuler();
    EXPECT_EQ(PixelAt(ruler.Picture(), 40, 10) & 0xFFFFFF, ColorToARGB(clGrayText) & 0xFFFFFF);
    EXPECT_TRUE(ruler.TabArea().isEmpty());
    ruler.SetEnabled(true);
    TRichParaFormat alone;
    alone.resize(200, 30);
    alone.PaintRuler();
    EXPECT_EQ(PixelAt(alone.Picture(), 40, 10) & 0xFFFFFF, ColorToARGB(clGrayText) & 0xFFFFFF);
    EXPECT_EQ(alone.ScaleBand().width(), 200 - 12);
    QTest::mousePress(&alone, Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(alone.DragMode(), TRichParaFormat::dmNone);
}

TEST_F(RulerTest, WidthScrollAndUnlinking)
{
    EXPECT_EQ(ruler.TextWidth(), edit.ClientWidth() + 12);
    edit.SetTextWidth(150);
    EXPECT_EQ(ruler.TextWidth(), edit.ClientWidth() + 12);
    ruler.resize(300, 30);
    ruler.SetScrollOffset(50);
    EXPECT_EQ(ruler.ScrollOffset(), 50);
    ruler.SetScrollOffset(100000);
    EXPECT_EQ(ruler.ScrollOffset(), ruler.TextWidth() - 300);
    // Mouse positions count from the picture's start: the scrolled marker is hit where it shows.
    ruler.SetScrollOffset(0);
    ruler.SetAssociate(nullptr);
    EXPECT_EQ(edit.Ruler(), nullptr);
    ruler.SetAssociate(&edit);
    EXPECT_EQ(edit.Ruler(), &ruler);
    {
        auto* other = new TMyRichEdit;
        ruler.SetAssociate(other);
        EXPECT_EQ(edit.Ruler(), nullptr);
        delete other; // the editor unlinks the ruler
    }
    EXPECT_EQ(ruler.Associate(), nullptr);
    ruler.PaintRuler();
    EXPECT_TRUE(ruler.TabArea().isEmpty());
}
