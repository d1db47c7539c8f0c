// The progress line and the status window.
#include "base/ControlServices.h"
#include "base/FrmStatus.h"
#include "base/ProgressLine.h"
#include "controls/ControlsStart.h"
#include "controls/ExtProgressBar.h"
#include "platform/vcl/InputGuard.h"

#include "TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A shown, active form with a focused edit.
class ActiveForm {
public:
    // The order matters: TProgressLine looks for its target through the active window and its
    // focused control, so the form must be shown and active before a test starts a line.
    ActiveForm()
    {
        // The width of 400 is the base of the line lengths expected below.
        form.resize(400, 200);
        auto* layout = new QVBoxLayout(&form);
        edit = new QLineEdit(&form);
        layout->addWidget(edit);
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        (void)QTest::qWaitForWindowActive(&form, 1000);
    }
    QWidget form;
    // Owned by the form as its child.
    QLineEdit* edit = nullptr;
};

class ProgressLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartControls();
        StartProgressLineUnit();
        // This global decides whether progress goes to a bar or to a drawn line. A bar left over
        // from another test would take the progress away from the line, so it is cleared before
        // and after.
        StatusProgressBar = nullptr;
    }
    void TearDown() override { StatusProgressBar = nullptr; }
};

} // namespace

TEST_F(ProgressLineTest, MaximumZeroCountsAsOne)
{
    TProgressLine line;
    // Zero and negative maxima both become 1, so there is always a divisor for the percentage.
    line.Start(0, true, false);
    EXPECT_EQ(line.Maximum(), 1);
    line.Start(-5, true, false);
    EXPECT_EQ(line.Maximum(), 1);
}

TEST_F(ProgressLineTest, PercentageRoundsHalvesToEven)
{
    TProgressLine line;
    line.Start(200, true, false);
    // With a maximum of 200 each position is half a percent, so odd positions fall on a half: 1 is
    // 0.5 and gives 0, 3 is 1.5 and gives 2, 5 is 2.5 and also gives 2. Positions below 0 or above
    // the maximum count as 0 and 100 percent.
    const std::pair<int, int> table[] = {{-3, 0}, {0, 0},     {1, 0},     {3, 2},    {5, 2},
                                         {7, 4},  {199, 100}, {200, 100}, {250, 100}};
    for (const auto& [position, percent] : table) {
        line.SetPosition(position);
        EXPECT_EQ(line.Percentage(), percent) << position;
    }
}

TEST_F(ProgressLineTest, ThreeHundredStepsRedrawAtMostAHundredTimes)
{
    ActiveForm active;
    TProgressLine line;
    // Each step is a third of a percent, and most steps leave the rounded percentage as it was.
    // The line is redrawn for a changed percentage only, which bounds the drawing however many
    // steps there are.
    line.Start(300, true, false);
    ASSERT_EQ(line.Target(), &active.form);
    for (int i = 0; i < 300; ++i)
        line.Step();
    EXPECT_EQ(line.Position(), 300);
    EXPECT_LE(line.RedrawCount(), 100);
    EXPECT_GE(line.RedrawCount(), 99);
    // At the maximum the line spans the whole width of the form.
    EXPECT_EQ(line.DrawnLength(), active.form.width());
    const int redraws = line.RedrawCount();
    line.Step(); // a 301st step changes nothing
    EXPECT_EQ(line.Position(), 300);
    EXPECT_EQ(line.RedrawCount(), redraws);
}

TEST_F(ProgressLineTest, LineIsDrawnRedAlongTheTopAndShortensWhenGoingBack)
{
    ActiveForm active;
    TProgressLine line;
    line.Start(10, true, true);
    line.SetPosition(5);
    // 5 of 10 on a form 400 pixels wide gives 200.
    EXPECT_EQ(line.DrawnLength(), 200);
    QImage shot = active.form.grab().toImage();
    // Rows 0 and 1 are red and row 2 is not, so the line is two pixels high. Column 300 lies
    // beyond its end at 200.
    EXPECT_EQ(TestSupport::PixelAt(shot, 10, 0), 0xFFFF0000u);
    EXPECT_EQ(TestSupport::PixelAt(shot, 10, 1), 0xFFFF0000u);
    EXPECT_NE(TestSupport::PixelAt(shot, 300, 0), 0xFFFF0000u);
    EXPECT_NE(TestSupport::PixelAt(shot, 10, 2), 0xFFFF0000u);

    line.SetPosition(2);
    // 2 of 10 gives 80, so columns 80 to 199 have to be erased. Column 60 is still inside the
    // line, and column 150 was red before.
    EXPECT_EQ(line.DrawnLength(), 80);
    shot = active.form.grab().toImage();
    EXPECT_EQ(TestSupport::PixelAt(shot, 60, 0), 0xFFFF0000u);
    // The erased part shows the form's own colour again.
    EXPECT_EQ(TestSupport::PixelAt(shot, 150, 0), line.BackgroundColor().rgba());
}

TEST_F(ProgressLineTest, OnTheFocusedControlWithoutTheFormFlag)
{
    ActiveForm active;
    TProgressLine line;
    // With the second argument false the line goes to the control that has the focus, here the
    // edit, instead of the form.
    line.Start(4, false, false);
    EXPECT_EQ(line.Target(), QApplication::activeWindow()->focusWidget());
    EXPECT_NE(line.Target(), &active.form);
}

TEST_F(ProgressLineTest, NothingWithoutActiveFormOrStatusWindow)
{
    QApplication::setActiveWindow(nullptr);
    if (QApplication::activeWindow())
        GTEST_SKIP() << "a window stays active";
    TProgressLine line;
    line.Start(10, true, true);
    EXPECT_EQ(line.Target(), nullptr);
    line.Step();
    EXPECT_EQ(line.Position(), 0); // no target, no bar: the step is not taken
    // Setting a position directly must draw nothing either when there is no target.
    line.SetPosition(5);
    EXPECT_EQ(line.RedrawCount(), 0);
    EXPECT_EQ(line.DrawnLength(), 0);
}

TEST_F(ProgressLineTest, StatusWindowBarTakesTheProgress)
{
    // A form is active here as well, so the line would have a target. The registered bar takes
    // precedence over it.
    ActiveForm active;
    TFrmStatus status;
    status.ShowProgress(QStringLiteral("Lade Layout ..."), 50);
    ASSERT_EQ(StatusProgressBar, status.MyProgressBar());
    EXPECT_EQ(status.TxtMsg()->text(), QStringLiteral("Lade Layout ..."));
    auto* bar = dynamic_cast<TExtProgressBar*>(status.MyProgressBar());
    ASSERT_NE(bar, nullptr);

    TProgressLine line;
    line.Start(8, true, false);
    EXPECT_EQ(line.Target(), nullptr); // no line while the bar is registered
    // The bar works in percent, whatever maximum the window or the line was given.
    EXPECT_EQ(bar->Max(), 100);
    for (int i = 0; i < 3; ++i)
        line.Step();
    // 3 of 8 is the line's own share. The 50 passed to ShowProgress plays no part in it.
    EXPECT_EQ(bar->Position(), 38); // 37.5 rounds to even
    EXPECT_EQ(line.RedrawCount(), 0);
    EXPECT_EQ(line.DrawnLength(), 0);

    // Hiding the window also takes the bar out of the global, so that later progress lines can
    // draw on a form again.
    status.HideStatus(true);
    EXPECT_EQ(StatusProgressBar, nullptr);
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(ProgressLineTest, StatusWindowSteps)
{
    TFrmStatus status;
    EXPECT_EQ(status.size(), QSize(441, 92));
    status.ShowProgress(QStringLiteral("Kopiere ..."), 8);
    auto* bar = dynamic_cast<TExtProgressBar*>(status.MyProgressBar());
    ASSERT_NE(bar, nullptr);
    status.StepProgress();
    EXPECT_EQ(bar->Position(), 12); // 12.5 to even
    status.StepProgress();
    EXPECT_EQ(bar->Position(), 25);
    // Values below zero are shown as 0 percent.
    status.SetProgress(-5);
    EXPECT_EQ(status.ShownPercent(), 0);
    EXPECT_EQ(bar->Position(), 0);
    status.SetProgress(8);
    EXPECT_EQ(bar->Position(), 100);

    // The marquee runs until the window hides.
    status.ShowStatus(QStringLiteral("Suche ..."), true);
    EXPECT_TRUE(bar->Marquee());
    EXPECT_TRUE(bar->MarqueeRunning());
    EXPECT_EQ(StatusProgressBar, bar);
    status.HideStatus(false);
    EXPECT_FALSE(status.isVisible());
    EXPECT_FALSE(bar->Marquee());
    EXPECT_FALSE(bar->MarqueeRunning());
    EXPECT_EQ(StatusProgressBar, nullptr);

    // While hidden the bar is not updated.
    status.SetProgress(4);
    EXPECT_EQ(bar->Position(), 0);
}

// While the status window shows a long operation, what the user types reaches no window, also
// not after the window hides; then the input flows again.
TEST_F(ProgressLineTest, NoInputReachesTheProgramWhileTheStatusWindowShows)
{
    ActiveForm active;
    TFrmStatus status;
    // Showing the window switches the input guard on, and HideStatus switches it off again.
    status.ShowProgress(QStringLiteral("Lade Layout ..."), 4);
    EXPECT_TRUE(TInputGuard::Active());
    // A posted event waits in the queue until events are processed. The progress step below does
    // that, and must throw the key away instead of delivering it.
    QCoreApplication::postEvent(active.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    TProgressLine line;
    line.Start(4, true, false);
    line.Step();
    EXPECT_EQ(active.edit->text(), QString()) << "the progress report dropped the key";
    // Posted after the last step, so this key is still waiting when the window hides. HideStatus
    // has to discard it before the guard goes off, or processEvents below would deliver it to the
    // edit.
    QCoreApplication::postEvent(active.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y"));
    status.HideStatus(true);
    EXPECT_FALSE(TInputGuard::Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(active.edit->text(), QString()) << "nothing delivered afterwards";
    // A key sent now arrives, which shows that the guard is no longer in force.
    QTest::keyClick(active.edit, Qt::Key_Z);
    EXPECT_EQ(active.edit->text(), QStringLiteral("z"));
}
