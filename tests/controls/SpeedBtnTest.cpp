// Speed buttons: groups, clicks at the edges, auto-repeat, the image choice.
#include "controls/ControlsStart.h"
#include "controls/ImgButton.h"
#include "controls/ImgButtonActionLink.h"
#include "controls/SpeedBtn.h"
#include "controls/MyImgList.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

// Drives speed buttons with simulated mouse and key input and with changes to a QAction, then
// compares their state, signal counts, chosen images and painted pixels. The fixture tests start
// the controls first and mostly click through two small helpers, while the action tests form a
// separate suite without that setup. Grouped buttons share a parent widget, and a click on one of
// them can change the others. The auto-repeat interval is read through a static call, so a press
// with repeat on needs its release before the test ends.
class SpeedBtn : public ::testing::Test {
protected:
    void SetUp() override { StartControls(); }
};

// Sends only the first half of a click, so a test can look at the held state or release the button
// somewhere else.
void Press(TCustomSpeedBtn& b, QPoint at = QPoint(5, 5))
{
    QTest::mousePress(&b, Qt::LeftButton, {}, at);
}
void Release(TCustomSpeedBtn& b, QPoint at = QPoint(5, 5))
{
    QTest::mouseRelease(&b, Qt::LeftButton, {}, at);
}

} // namespace

TEST_F(SpeedBtn, GroupKeepsOneDown)
{
    // The parent is declared before its buttons because locals die in reverse order. The buttons
    // leave the parent before it goes; the other way round it would delete stack objects.
    QWidget parent;
    TImgSpeedBtn a(&parent), b(&parent), c(&parent);
    for (TImgSpeedBtn* x : {&a, &b, &c})
        x->SetGroupIndex(1);
    // Done before the spies exist, so the counts below come from the clicks alone.
    a.SetDown(true);
    QSignalSpy upA(&a, &TCustomSpeedBtn::OnBtnUp);
    QSignalSpy clickB(&b, &TCustomSpeedBtn::OnClick);
    Press(b);
    Release(b);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(c.Down());
    ASSERT_EQ(upA.count(), 1);
    // The second signal argument is true both here, where another member's click raises the
    // button, and further down, where b's own click raises it.
    EXPECT_TRUE(upA.at(0).at(1).toBool());
    EXPECT_EQ(clickB.count(), 1);

    // Without AllowAllUp the down button stays down when clicked: only OnClick fires.
    QSignalSpy downB(&b, &TCustomSpeedBtn::OnBtnDown), upB(&b, &TCustomSpeedBtn::OnBtnUp);
    Press(b);
    Release(b);
    EXPECT_TRUE(b.Down());
    EXPECT_EQ(downB.count(), 0);
    EXPECT_EQ(upB.count(), 0);
    EXPECT_EQ(clickB.count(), 2);

    // AllowAllUp set on one member holds for the whole group.
    c.SetAllowAllUp(true);
    EXPECT_TRUE(a.AllowAllUp());
    EXPECT_TRUE(b.AllowAllUp());
    Press(b);
    Release(b);
    EXPECT_FALSE(b.Down());
    ASSERT_EQ(upB.count(), 1);
    EXPECT_TRUE(upB.at(0).at(1).toBool());
    EXPECT_EQ(clickB.count(), 3);
}

TEST_F(SpeedBtn, UngroupedButtonsAreNeverDown)
{
    TImgSpeedBtn b;
    b.SetDown(true);
    EXPECT_FALSE(b.Down());
}

TEST_F(SpeedBtn, ReleaseAtTheEdges)
{
    TImgSpeedBtn b;
    // Pixels run from 0 to 24, so both releases below land one pixel outside. The hit test accepts
    // y equal to the height but x only below the width.
    b.resize(25, 25);
    QSignalSpy clicks(&b, &TCustomSpeedBtn::OnClick);
    Press(b);
    Release(b, QPoint(5, 25)); // the bottom edge row still counts
    EXPECT_EQ(clicks.count(), 1);
    Press(b);
    Release(b, QPoint(25, 5)); // the right edge column does not
    EXPECT_EQ(clicks.count(), 1);
    // A release that misses must still end the pressed state, or the button would stay sunken
    // without a click.
    EXPECT_EQ(b.State(), TCustomSpeedBtn::bsUp);
}

TEST_F(SpeedBtn, AutoRepeat)
{
    TImgSpeedBtn b;
    b.SetAutoRepeat(true);
    QSignalSpy clicks(&b, &TCustomSpeedBtn::OnClick);
    Press(b);
    EXPECT_EQ(TCustomSpeedBtn::RepeatInterval(), 400);
    QTest::qWait(650); // the first repeat after 400 ms, then every 100 ms
    EXPECT_EQ(TCustomSpeedBtn::RepeatInterval(), 100);
    // Repeats are due at about 400, 500 and 600 ms, but timers may run late, so only one is
    // demanded.
    EXPECT_GE(clicks.count(), 1);
    Release(b);
    EXPECT_EQ(TCustomSpeedBtn::RepeatInterval(), 0);
    // Counted after the release, because the release may add a click of its own. The following
    // wait spans two repeat periods, so a timer still running would show.
    const int afterRelease = clicks.count();
    QTest::qWait(250);
    EXPECT_EQ(clicks.count(), afterRelease);
}

TEST_F(SpeedBtn, ImageChoiceAndIndexLink)
{
    TImgSpeedBtn b;
    b.SetKind(bkZoomIn);
    b.SetDefaultSize(dsImages32);
    auto c = b.CurrentImage();
    EXPECT_EQ(c.images, static_cast<const IImageList*>(BuiltInImages32()));
    // The built-in list is addressed by the kind's value minus one, so the order of the kinds and
    // the order of the pictures must stay in step.
    EXPECT_EQ(c.index, int(bkZoomIn) - 1);
    EXPECT_TRUE(c.enabledLook);
    b.setEnabled(false);
    c = b.CurrentImage();
    EXPECT_EQ(c.index, int(bkZoomIn) - 1);
    EXPECT_FALSE(c.enabledLook); // the same picture, greyed

    TImgSpeedBtn d;
    // The disabled index follows the enabled one, 3 and then 5, until it is set itself. After the
    // explicit 7, an enabled index of 9 no longer moves it.
    d.SetEnabledIndex(3);
    EXPECT_EQ(d.DisabledIndex(), 3);
    d.SetEnabledIndex(5);
    EXPECT_EQ(d.DisabledIndex(), 5);
    d.SetDisabledIndex(7);
    d.SetEnabledIndex(9);
    EXPECT_EQ(d.DisabledIndex(), 7);
}

TEST_F(SpeedBtn, FlatFaceAndDownPattern)
{
    QWidget parent;
    parent.resize(60, 40);
    TImgSpeedBtn b(&parent);
    b.SetFlat(true);
    EXPECT_FALSE(b.Opaque());
    b.SetAllwaysOpaque(true);
    EXPECT_TRUE(b.Opaque());
    b.SetGroupIndex(2);
    b.SetDown(true);
    EXPECT_EQ(b.State(), TCustomSpeedBtn::bsExclusive);
    const QImage face = b.grab().toImage();
    // A held-down button shows the checked down pattern inside its sunken edge.
    const QImage& pattern = TCustomSpeedBtn::DownPattern();
    EXPECT_NE(pattern.pixel(0, 0), pattern.pixel(1, 0));
    EXPECT_EQ(pattern.pixel(0, 0), pattern.pixel(1, 1));
    // No caption or picture was set, so two neighbouring pixels in the middle of the face can
    // differ only through the pattern.
    EXPECT_NE(face.pixel(10, 10), face.pixel(11, 10));
}

TEST(SpeedBtnAction, ButtonsFollowTheirAction)
{
    QWidget form;
    auto* speed = new TImgSpeedBtn(&form);
    // An ungrouped button ignores SetDown, so it needs a group to mirror the checked state of the
    // action.
    speed->SetGroupIndex(1);
    speed->SetAllowAllUp(true);
    speed->SetCaption("Eigen");
    auto* push = new TImgButton(&form);
    // Declared after the form, the action is destroyed first, while both buttons are still linked
    // to it.
    QAction action("&Drucken");
    action.setCheckable(true);
    action.setChecked(true);
    action.setToolTip("Druckt das Layout");
    action.setProperty(TImgButtonActionLink::ImageIndexProperty, 5);
    // Linked only after the action is fully set up, so the next checks prove the takeover itself
    // and not a later change notice.
    new TImgButtonActionLink(speed, &action);
    new TImgButtonActionLink(push, &action);

    // Taken over when linked.
    EXPECT_TRUE(speed->Down());
    EXPECT_EQ(speed->EnabledIndex(), 5);
    EXPECT_EQ(speed->DisabledIndex(), 5);
    EXPECT_EQ(speed->toolTip(), "Druckt das Layout");
    EXPECT_EQ(speed->Caption(), "Eigen") << "a speed button keeps its caption";
    EXPECT_EQ(push->text(), "&Drucken");
    EXPECT_EQ(push->EnabledIndex(), 5);

    // Every later change follows.
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<void()> check;
    } steps[] = {
        {"disabled", [&] { action.setEnabled(false); },
         [&] {
             EXPECT_FALSE(speed->isEnabled());
             EXPECT_FALSE(push->isEnabled());
         }},
        {"enabled", [&] { action.setEnabled(true); },
         [&] {
             EXPECT_TRUE(speed->isEnabled());
             EXPECT_TRUE(push->isEnabled());
         }},
        {"unchecked", [&] { action.setChecked(false); }, [&] { EXPECT_FALSE(speed->Down()); }},
        {"caption", [&] { action.setText("&Vorschau"); },
         [&] {
             EXPECT_EQ(push->text(), "&Vorschau");
             EXPECT_EQ(speed->Caption(), "Eigen");
         }},
        {"picture",
         [&] {
             action.setProperty(TImgButtonActionLink::ImageIndexProperty, 9);
             // Setting a dynamic property does not emit QAction::changed, but a new tool tip does,
             // so the links get a notice after the index is in place.
             action.setToolTip("x");
         },
         [&] {
             EXPECT_EQ(speed->EnabledIndex(), 9);
             EXPECT_EQ(push->DisabledIndex(), 9);
         }},
        {"hidden", [&] { action.setVisible(false); },
         [&] {
             // The form is never shown, so isVisible would be false throughout; isHidden tells the
             // explicit hiding apart.
             EXPECT_TRUE(speed->isHidden());
             EXPECT_TRUE(push->isHidden());
         }},
        {"shown", [&] { action.setVisible(true); },
         [&] {
             EXPECT_FALSE(speed->isHidden());
             EXPECT_FALSE(push->isHidden());
         }},
    };
    // The steps share one action and build on each other, for example disabled before enabled, so
    // their order matters.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        s.check();
    }

    // A click on either button triggers the action, not while it is disabled.
    QSignalSpy triggered(&action, &QAction::triggered);
    speed->Click();
    push->click();
    EXPECT_EQ(triggered.count(), 2);
    action.setEnabled(false);
    // Called directly, since Qt would not deliver a mouse click to a disabled widget and the check
    // would prove nothing about Click.
    speed->Click();
    EXPECT_EQ(triggered.count(), 2);
}

TEST(SpeedBtnAction, AutoSizeAndAccelerator)
{
    QWidget form;
    form.resize(300, 100);
    auto* button = new TImgSpeedBtn(&form);
    button->SetAutoSize(true);
    button->SetCaption("&Neu");
    EXPECT_EQ(button->size(), button->ContentSize());
    const int narrow = button->width();
    button->SetCaption("&Neues Etikett anlegen");
    EXPECT_GT(button->width(), narrow);
    EXPECT_EQ(button->size(), button->ContentSize());
    button->SetAutoSize(false);
    button->SetCaption("&N");
    EXPECT_GT(button->width(), button->ContentSize().width()) << "without AutoSize the size stays";

    // Alt and the underlined letter click the enabled button.
    QSignalSpy clicks(button, &TCustomSpeedBtn::OnClick);
    form.show();
    // Qt matches shortcuts against the active window, so the key press has to wait until the form
    // is active.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    button->setEnabled(false);
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    button->setEnabled(true);
    // The button is enabled again first, so only the wrong letter can explain the missing click.
    QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}
