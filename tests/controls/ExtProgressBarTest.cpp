// The progress bar: range errors, position, marquee timer and text.
#include "controls/ExtProgressBar.h"

#include "TestSupport.h"

#include <QTest>

// Checks a progress bar through its setters and through the pixels it paints. Range and position
// cases read back the clamped or refused values. Marquee cases step the block by hand with
// MarqueeTick, or let the real timer run while the event loop spins. The drawing case grabs the
// widget and samples single pixels, so its widths and positions are chosen together.
TEST(ExtProgressBar, HighEndBelowLowEndIsRefusedAndChangesNothing)
{
    TExtProgressBar bar;
    bar.SetRange(10, 50);
    bar.SetPosition(30);
    try {
        bar.SetMax(5);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Eigenschaft TExtProgressBar außerhalb des gültigen Bereichs"));
    }
    // The low end may not pass the high end either: 51 is above 50. The three values checked next
    // show that neither refused call left a partial change.
    EXPECT_THROW(bar.SetMin(51), EInvalidOperation);
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Max(), 50);
    EXPECT_EQ(bar.Position(), 30);
}

TEST(ExtProgressBar, LoweringTheLowEndMovesThePositionToIt)
{
    TExtProgressBar bar;
    bar.SetPosition(40);
    // 40 still lies within -20 to 100, yet the position drops to the new low end.
    bar.SetMin(-20);
    EXPECT_EQ(bar.Position(), -20);
    bar.SetPosition(40);
    bar.SetMin(0); // raising keeps the position
    EXPECT_EQ(bar.Position(), 40);
}

TEST(ExtProgressBar, PositionStaysInRangeAndSurvivesOrientation)
{
    TExtProgressBar bar;
    // The default range is 0 to 100, so 250 is cut to 100 and -3 to 0.
    bar.SetPosition(250);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
    bar.SetPosition(42);
    bar.SetOrientation(pbVertical);
    bar.SetSmooth(true);
    EXPECT_EQ(bar.Position(), 42);
}

TEST(ExtProgressBar, MarqueeRunsOneTimerWhileOn)
{
    TExtProgressBar bar;
    bar.resize(102, 17); // inner width 100
    EXPECT_FALSE(bar.MarqueeRunning());
    bar.SetMarquee(true);
    EXPECT_TRUE(bar.MarqueeRunning());
    bar.SetAnimateMarquee(true);
    EXPECT_TRUE(bar.MarqueeRunning());
    bar.SetMarquee(false);
    EXPECT_FALSE(bar.MarqueeRunning());

    // The block starts just left of the visible area, moves one pixel a tick and wraps.
    bar.SetMarquee(true);
    EXPECT_EQ(bar.MarqueeBlockPos(), 100);
    bar.MarqueeTick();
    // From 100, the inner width, the next tick wraps to minus a quarter of it: -25. Thirty more
    // ticks give 5.
    EXPECT_EQ(bar.MarqueeBlockPos(), -25);
    for (int i = 0; i < 30; ++i)
        bar.MarqueeTick();
    EXPECT_EQ(bar.MarqueeBlockPos(), 5);
    bar.SetMarquee(false);
}

TEST(ExtProgressBar, MarqueeMovesOnTheGuiThreadTimer)
{
    TExtProgressBar bar;
    bar.resize(102, 17);
    bar.SetMarqueeInterval(5);
    bar.SetMarquee(true);
    const int start = bar.MarqueeBlockPos();
    // qWait keeps the event loop running, which the timer needs to fire. At 5 ms that is about 20
    // steps, too few to come round to the start again.
    QTest::qWait(100);
    EXPECT_NE(bar.MarqueeBlockPos(), start);
    bar.SetMarquee(false);
    const int stopped = bar.MarqueeBlockPos();
    QTest::qWait(30);
    EXPECT_EQ(bar.MarqueeBlockPos(), stopped);
}

TEST(ExtProgressBar, DrawsProgressBlockAndText)
{
    TExtProgressBar bar;
    bar.resize(202, 20);
    bar.SetSmooth(true);
    bar.SetPosition(50);
    const QImage half = bar.grab().toImage();
    // Filled up to the middle of the inner area.
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(half, 50, 10), 0xFF06B025, 8));
    // At 50 of 100 the fill covers about 100 of the 200 inner pixels, so x 50 is filled and x 150
    // is not.
    EXPECT_FALSE(TestSupport::ColorNear(TestSupport::PixelAt(half, 150, 10), 0xFF06B025, 40));

    // An empty text draws nothing; a text changes pixels in the middle.
    bar.SetText(QString());
    EXPECT_EQ(TestSupport::CompareImages(bar.grab().toImage(), half, 0).differingPixels, 0);
    bar.SetText(QStringLiteral("50 %"));
    EXPECT_GT(TestSupport::CompareImages(bar.grab().toImage(), half, 0).differingPixels, 10);

    bar.SetText(QString());
    bar.SetState(pbsError);
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(bar.grab().toImage(), 50, 10), 0xFFDA2626, 8));

    bar.SetState(pbsNormal);
    bar.SetMarquee(true);
    bar.MarqueeTick(); // block at -inner/4: nothing visible
    for (int i = 0; i < 80; ++i)
        bar.MarqueeTick(); // block now 30 to 79 of the inner area
    const QImage marquee = bar.grab().toImage();
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(marquee, 1 + 40, 10), 0xFF008000, 4));
    EXPECT_FALSE(TestSupport::ColorNear(TestSupport::PixelAt(marquee, 1 + 120, 10), 0xFF008000, 40));
    bar.SetMarquee(false);
}
