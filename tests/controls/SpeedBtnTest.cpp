// Speed buttons: groups, clicks at the edges, auto-repeat, the image choice.
#include "controls/ControlsStart.h"
#include "controls/SpeedBtn.h"
#include "controls/MyImgList.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

class SpeedBtn : public ::testing::Test {
protected:
    void SetUp() override { StartControls(); }
};

void Press(TCustomSpeedBtn& b, QPoint at = QPoint(5, 5)) { QTest::mousePress(&b, Qt::LeftButton, {}, at); }
void Release(TCustomSpeedBtn& b, QPoint at = QPoint(5, 5)) { QTest::mouseRelease(&b, Qt::LeftButton, {}, at); }

} // namespace

TEST_F(SpeedBtn, GroupKeepsOneDown)
{
    QWidget parent;
    TImgSpeedBtn a(&parent), b(&parent), c(&parent);
    for (TImgSpeedBtn* x : {&a, &b, &c})
        x->SetGroupIndex(1);
    a.SetDown(true);
    QSignalSpy upA(&a, &TCustomSpeedBtn::OnBtnUp);
    QSignalSpy clickB(&b, &TCustomSpeedBtn::OnClick);
    Press(b);
    Release(b);
    EXPECT_FALSE(a.Down());
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(c.Down());
    ASSERT_EQ(upA.count(), 1);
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
    b.resize(25, 25);
    QSignalSpy clicks(&b, &TCustomSpeedBtn::OnClick);
    Press(b);
    Release(b, QPoint(5, 25)); // the bottom edge row still counts
    EXPECT_EQ(clicks.count(), 1);
    Press(b);
    Release(b, QPoint(25, 5)); // the right edge column does not
    EXPECT_EQ(clicks.count(), 1);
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
    EXPECT_GE(clicks.count(), 1);
    Release(b);
    EXPECT_EQ(TCustomSpeedBtn::RepeatInterval(), 0);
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
    EXPECT_EQ(c.images, static_cast<const IImageList*>(BuiltInImages32));
    EXPECT_EQ(c.index, int(bkZoomIn) - 1);
    EXPECT_TRUE(c.enabledLook);
    b.setEnabled(false);
    c = b.CurrentImage();
    EXPECT_EQ(c.index, int(bkZoomIn) - 1);
    EXPECT_FALSE(c.enabledLook); // the same picture, greyed

    TImgSpeedBtn d;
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
    EXPECT_NE(face.pixel(10, 10), face.pixel(11, 10));
}
