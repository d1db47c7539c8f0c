// The drawn tab control: geometry, scrolling by whole tabs, selection events, painting.
#include "PixelHelpers.h"
#include "controls/MyImgList.h"
#include "controls/MyTabCtrls.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

// Opens the protected parts the tests drive directly.
class TTestTabs : public TZanCustomTabControl {
public:
    using TZanCustomTabControl::ImageExtraWidth;
    using TZanCustomTabControl::RepeatTick;
    using TZanCustomTabControl::RepeatTimer;
    using TZanCustomTabControl::TextWidth;
};

void AddTabs(TZanCustomTabControl& tabs, int count, const QString& stem = QStringLiteral("Registerkarte "))
{
    tabs.Tabs().BeginUpdate();
    for (int i = 0; i < count; ++i)
        tabs.Tabs().Add(stem + QString::number(i + 1));
    tabs.Tabs().EndUpdate();
}

} // namespace

TEST(TabControl, TabHeightFollowsTheImages)
{
    struct Case {
        int imageSize; // 0: no images
        int tabHeight;
        int extraWidth;
    };
    const Case cases[] = {{0, 22, 0}, {16, 22, 20}, {20, 28, 24}, {24, 32, 28}};
    for (const Case& c : cases) {
        TTestTabs tabs;
        TMyImageList images(c.imageSize, c.imageSize);
        if (c.imageSize)
            tabs.SetImages(&images);
        AddTabs(tabs, 2);
        EXPECT_EQ(tabs.TabHeight(), c.tabHeight) << c.imageSize;
        EXPECT_EQ(tabs.ImageExtraWidth(), c.extraWidth) << c.imageSize;
        // Each tab: caption width + 4, image extra, 6 more.
        const int textWidth = QFontMetrics(tabs.font()).horizontalAdvance(QStringLiteral("Registerkarte 1")) + 4;
        EXPECT_EQ(tabs.TextWidth(0), textWidth);
        EXPECT_EQ(tabs.TabRect(0), QRect(2, 1, textWidth + c.extraWidth + 6, c.tabHeight)) << c.imageSize;
        EXPECT_EQ(tabs.TabRect(1).left(), RightOf(tabs.TabRect(0)));
        // The page area lies inside the frame, below the strip.
        EXPECT_EQ(tabs.contentsRect(), QRect(2, 2 + c.tabHeight, 289 - 4, 193 - 4 - c.tabHeight));
    }
}

TEST(TabControl, FirstTabAndPageAreaWithTabsBottom)
{
    TTestTabs tabs;
    tabs.resize(300, 200);
    tabs.SetTabsBottom(true);
    AddTabs(tabs, 1);
    EXPECT_EQ(tabs.TabRect(0).topLeft(), QPoint(2, 200 - 22 - 2));
    EXPECT_EQ(tabs.StripRect(), QRect(0, 178, 300, 22));
    EXPECT_EQ(tabs.contentsRect(), QRect(2, 2, 296, 200 - 4 - 22));
    EXPECT_FALSE(tabs.HotTracking()); // no hot tracking with the tabs at the bottom
    tabs.SetTabsBottom(false);
    EXPECT_TRUE(tabs.HotTracking());
    // Without tabs there is no strip.
    TTestTabs empty;
    EXPECT_EQ(empty.contentsRect(), QRect(2, 2, 289 - 4, 193 - 4));
}

TEST(TabControl, AWideCaptionIsLimitedToTheControl)
{
    TTestTabs tabs;
    tabs.resize(150, 100);
    tabs.Tabs().Add(QString(20, QLatin1Char('W')));
    EXPECT_EQ(tabs.TabRect(0).width(), 150 - 30);
    EXPECT_FALSE(tabs.Scrolling());
    const int natural = QFontMetrics(tabs.font()).horizontalAdvance(QString(20, QLatin1Char('W'))) + 4 + 6;
    ASSERT_GT(natural, 150 - 30);
    tabs.show();
    tabs.resize(natural + 40, 100); // wide enough: the tab takes its natural width again
    EXPECT_EQ(tabs.TabRect(0).width(), natural);
}

TEST(TabControl, HoldingTheRightButtonScrollsUntilTheLastTabIsInside)
{
    TTestTabs tabs;
    tabs.resize(240, 120);
    AddTabs(tabs, 8);
    ASSERT_TRUE(tabs.Scrolling());
    const int last = 7;
    tabs.show();
    const QPoint right = tabs.RightButtonRect().center();
    QTest::mousePress(&tabs, Qt::LeftButton, {}, right);
    EXPECT_EQ(tabs.LeftTab(), 1); // one tab at once
    EXPECT_EQ(tabs.ScrollButtonState(), TZanCustomTabControl::sbsRightPressed);
    EXPECT_TRUE(tabs.RepeatTimer()->isActive());
    EXPECT_EQ(tabs.RepeatTimer()->interval(), 600);
    tabs.RepeatTick();
    EXPECT_EQ(tabs.RepeatTimer()->interval(), 100); // then every 100 ms
    EXPECT_EQ(tabs.LeftTab(), 2);
    for (int i = 0; i < 20; ++i)
        tabs.RepeatTick();
    // Scrolling stopped at the first position with the last tab 36 pixels inside.
    EXPECT_LE(RightOf(tabs.TabRect(last)), 240 - 36);
    EXPECT_GT(RightOf(tabs.TabRectFrom(tabs.LeftTab() - 1, last)), 240 - 36);
    // The first visible tab starts at x = 2.
    EXPECT_EQ(tabs.TabRect(tabs.LeftTab()).left(), 2);
    QTest::mouseRelease(&tabs, Qt::LeftButton, {}, right);
    EXPECT_FALSE(tabs.RepeatTimer()->isActive());
    EXPECT_EQ(tabs.ScrollButtonState(), TZanCustomTabControl::sbsNone);

    // The left button goes back one tab per press, never below 0.
    const int before = tabs.LeftTab();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.LeftButtonRect().center());
    EXPECT_EQ(tabs.LeftTab(), before - 1);
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.LeftButtonRect().center());
    EXPECT_EQ(tabs.LeftTab(), 0);
}

TEST(TabControl, MakeTabVisibleAndLeftTabLimits)
{
    TTestTabs tabs;
    tabs.resize(240, 120);
    AddTabs(tabs, 8);
    ASSERT_TRUE(tabs.Scrolling());
    tabs.MakeTabVisible(6);
    const QRect r = tabs.TabRect(6);
    EXPECT_GT(r.left(), 0);
    EXPECT_LT(RightOf(r), 240);
    // The smallest first tab that shows it.
    EXPECT_GE(RightOf(tabs.TabRectFrom(tabs.LeftTab() - 1, 6)), 240);
    tabs.MakeTabVisible(1); // left of the first visible tab: it becomes the first
    EXPECT_EQ(tabs.LeftTab(), 1);
    tabs.SetLeftTab(-5);
    EXPECT_EQ(tabs.LeftTab(), 0);
    // A large value: at most the last tab but one, lowered to the first that ends 28 inside.
    tabs.SetLeftTab(100);
    EXPECT_LE(RightOf(tabs.TabRect(7)), 240 - 28);
    EXPECT_GT(RightOf(tabs.TabRectFrom(tabs.LeftTab() - 1, 7)), 240 - 28);
    // Without scrolling LeftTab stays 0.
    TTestTabs few;
    AddTabs(few, 2);
    few.SetLeftTab(1);
    EXPECT_EQ(few.LeftTab(), 0);
}

TEST(TabControl, SelectionEvents)
{
    TTestTabs tabs;
    AddTabs(tabs, 3, QStringLiteral("T"));
    int changing = 0;
    bool allow = true;
    tabs.OnChanging = [&](QObject*, bool& allowChange) {
        ++changing;
        allowChange = allow;
    };
    QSignalSpy changed(&tabs, &TZanCustomTabControl::OnChange);
    EXPECT_EQ(tabs.TabIndex(), 0); // the first tab line selected the first tab, without events
    EXPECT_EQ(changing, 0);

    struct Step {
        int value;
        bool allow;
        int index, changing, changed;
    };
    const Step steps[] = {
        {2, true, 2, 1, 1},  // a change asks first and tells afterwards
        {2, true, 2, 1, 1},  // the same value: nothing
        {0, false, 2, 2, 1}, // refused: the index stays
        {5, true, 2, 2, 1},  // beyond the tabs: ignored
        {-2, true, 2, 2, 1}, // below -1: ignored
        {-1, true, -1, 3, 2},
    };
    for (const Step& s : steps) {
        allow = s.allow;
        tabs.SetTabIndex(s.value);
        EXPECT_EQ(tabs.TabIndex(), s.index) << s.value;
        EXPECT_EQ(changing, s.changing) << s.value;
        EXPECT_EQ(changed.count(), s.changed) << s.value;
    }
}

TEST(TabControl, ChangingTheLinesFiresNoEvents)
{
    TTestTabs tabs;
    AddTabs(tabs, 3, QStringLiteral("T"));
    tabs.SetTabIndex(2);
    int changing = 0;
    tabs.OnChanging = [&](QObject*, bool&) { ++changing; };
    QSignalSpy changed(&tabs, &TZanCustomTabControl::OnChange);
    tabs.Tabs().Delete(2); // the selected last tab: the index moves to the new last
    EXPECT_EQ(tabs.TabIndex(), 1);
    tabs.Tabs().Delete(1);
    tabs.Tabs().Delete(0); // the last tab: -1
    EXPECT_EQ(tabs.TabIndex(), -1);
    EXPECT_EQ(changing, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(tabs.contentsRect().top(), 2); // no strip without tabs
    tabs.Tabs().Add(QStringLiteral("Neu"));
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_THROW(tabs.Tabs().Delete(3), EListError);
}

TEST(TabControl, AClickSelectsTheTabUnderTheMouse)
{
    TTestTabs tabs;
    AddTabs(tabs, 3, QStringLiteral("Karte"));
    tabs.show();
    QSignalSpy changed(&tabs, &TZanCustomTabControl::OnChange);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(2).center());
    EXPECT_EQ(tabs.TabIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(280, 10));  // the strip right of the tabs
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(100, 100)); // the page area
    EXPECT_EQ(tabs.TabIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tabs.TabAt(tabs.TabRect(1).left(), 5), 1);
    EXPECT_EQ(tabs.TabAt(RightOf(tabs.TabRect(2)), 5), -1);
}

TEST(TabControl, StripAndFrameColours)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x80, 0x40));
    parent.setPalette(palette);
    auto* tabs = new TTestTabs;
    tabs->setParent(&parent);
    tabs->resize(200, 100);
    AddTabs(*tabs, 1, QStringLiteral("A"));
    tabs->SetTabsBkgrColor(RGBToColor(0, 0, 255));
    QImage image = Grab(*tabs);
    EXPECT_EQ(PixelAt(image, 190, 5), 0xFF0000FFu);
    tabs->SetTabsBkgrColor(clNone); // the parent's colour
    image = Grab(*tabs);
    EXPECT_EQ(PixelAt(image, 190, 5), 0xFF208040u);
    // The raised frame round the page area: white and light grey at the left, dark at the right.
    EXPECT_EQ(PixelAt(image, 0, 60), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 1, 60), 0xFFE3E3E3u);
    EXPECT_EQ(PixelAt(image, 199, 60), 0xFF696969u);
    EXPECT_EQ(PixelAt(image, 198, 60), 0xFFA0A0A0u);
}

TEST(TabControl, AnAcceleratorSelectsItsTabAndTellsTwice)
{
    QWidget window;
    auto* tabs = new TTestTabs;
    tabs->setParent(&window);
    tabs->Tabs().Add(QStringLiteral("&Linien"));
    tabs->Tabs().Add(QStringLiteral("&Füllung"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int changing = 0;
    tabs->OnChanging = [&](QObject*, bool&) { ++changing; };
    QSignalSpy changed(tabs, &TZanCustomTabControl::OnChange);
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed.count(), 2);
}
