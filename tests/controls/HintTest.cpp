// Hint texts, hint routing and the hint window's states.
#include "controls/MyHint.h"
#include "controls/ClassicPaint.h"

#include "TestSupport.h"

#include <QBitmap>
#include <QHelpEvent>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

// The program's hint texts for the time of a test.
struct TPoolFixture : ::testing::Test {
    void SetUp() override { StartHintTexts(); }
    void TearDown() override { EndHintTexts(); }
};

// A hint window whose surroundings the test decides: the program in the foreground, a window
// under the cursor, the cursor at a fixed point; short pauses.
struct THintFixture : ::testing::Test {
    TMyHintWindow hint;
    bool foreground = true;
    bool overProgram = true;
    QPoint cursor{200, 150};
    QWidget first, second, third;

    void SetUp() override
    {
        hint.ProgramInForeground = [this] { return foreground; };
        hint.ProgramWindowAt = [this](const QPoint&) { return overProgram; };
        hint.CursorPos = [this] { return cursor; };
        hint.SetHintPause(40);
        hint.SetShortPause(0);
        hint.SetHideTime(250);
        hint.SetWatchInterval(20);
    }
};

using TextPoolTest = TPoolFixture;
using HintWindowTest = THintFixture;

} // namespace

TEST_F(TextPoolTest, ExpandHint)
{
    ASSERT_NE(TextPool(), nullptr);
    EXPECT_EQ(TextPool()->Count(), 15);
    const struct {
        const char* hint;
        const char* expanded;
    } cases[] = {
        {"", ""},
        {"#Ende", "Programm beenden!"},
        {"#ENDE", "Programm beenden!"}, // keys in any case
        {"#zurück", "Aktuelles Fenster verlassen\rZurück zum vorherigen Fenster"},
        {"#KassLoechen", "Löscht die Datei der aktuellen Medium-Informationen"},
        {"#NavKasPraeLast", "Zeigt das Medium mit der höchsten Nummer\rinnerhalb des angezeigten Präfix an."},
        {"#Unbekannt", "<\?\?\?>"},
        {"#", "<\?\?\?>"},
        {"#Ende ", "<\?\?\?>"},                 // the whole hint is the key
        {"Mit #Ende", "Mit #Ende"},             // only a hint that starts with "#" is looked up
        {"eins~zwei~drei", "eins\rzwei\rdrei"}, // three lines, carriage returns alone
        {"~", "\r"},
    };
    for (const auto& c : cases) {
        QString hint = QString::fromUtf8(c.hint);
        TextPool()->ExpandHint(hint);
        EXPECT_EQ(hint, QString::fromUtf8(c.expanded)) << c.hint;
    }
    EXPECT_EQ(TextPool()->GetText(QStringLiteral("#hilfe")), QStringLiteral("Zeigt Hilfe an"));
    TextPool()->AddText(QStringLiteral("#HILFE"), QStringLiteral("anders")); // a key present already
    EXPECT_EQ(TextPool()->GetText(QStringLiteral("#Hilfe")), QStringLiteral("Zeigt Hilfe an"));
}

TEST_F(TextPoolTest, StartUpSetsTheApplicationsHintSettings)
{
    const THintSettings& settings = ApplicationHintSettings();
    EXPECT_EQ(settings.HintColor, RGBToColor(255, 255, 224));
    EXPECT_EQ(settings.HintHidePause, 12500);
    EXPECT_EQ(settings.HintPause, 500);
    EXPECT_EQ(settings.HintShortPause, 0);
    TMyHintWindow hint;
    EXPECT_EQ(hint.DefaultColor(), RGBToColor(255, 255, 224));
    EXPECT_EQ(hint.HintPause(), 500);
    EXPECT_EQ(hint.ShortPause(), 0);
    EXPECT_EQ(hint.HideTime(), 62500);
    EXPECT_EQ(hint.WatchInterval(), 100);
    StartHintTexts(); // a second start changes nothing
    EXPECT_EQ(settings.HintHidePause, 12500);
}

TEST_F(TextPoolTest, HintsPassTheControlAndTheApplication)
{
    QWidget widget;
    widget.resize(50, 20);
    widget.setToolTip(QStringLiteral("#Ende"));
    ApplicationHintSettings().OnShowHint = [](QString& hint) { TextPool()->ExpandHint(hint); };
    EXPECT_EQ(ControlHintText(&widget), QStringLiteral("Programm beenden!"));
    // The routed tooltip shows the looked-up text.
    InstallHintRouting();
    widget.show();
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &event);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Programm beenden!"));
    QToolTip::hideText();
    ApplicationHintSettings().OnShowHint = nullptr;
}

TEST_F(HintWindowTest, TheFirstHintWaitsForThePause)
{
    hint.ShowHintFor(&first, QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"), clNone);
    EXPECT_EQ(hint.CurrentControl(), &first);
    EXPECT_TRUE(hint.TimerActive());
    EXPECT_EQ(hint.TimerMode(), TMyHintWindow::tmShow);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.HintColor(), hint.DefaultColor());
    QTRY_VERIFY_WITH_TIMEOUT(hint.isVisible(), 2000);
    EXPECT_TRUE(hint.Shown());
    EXPECT_EQ(hint.TimerMode(), TMyHintWindow::tmHide);
    // Below the cursor by the cursor's height, two lines high.
    EXPECT_EQ(hint.pos(), cursor + QPoint(0, TMyHintWindow::CursorOffset(first.cursor())));
    EXPECT_GE(hint.height(), 2 * hint.fontMetrics().height());

    // The same control again: nothing, not even the text.
    hint.ShowHintFor(&first, QStringLiteral("Anders"), RGBToColor(255, 0, 0));
    EXPECT_EQ(hint.CurrentText(), QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!"));
    // Another control while a hint shows and the short pause is 0: at once, in its colour.
    const TColor pink = RGBToColor(0xFF, 0xA6, 0xA6);
    hint.ShowHintFor(&second, QStringLiteral("Zweiter"), pink);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.CurrentControl(), &second);
    EXPECT_EQ(hint.CurrentText(), QStringLiteral("Zweiter"));
    EXPECT_EQ(PixelAt(hint.grab().toImage(), 3, hint.height() - 2), 0xFFFFA6A6u);
    EXPECT_EQ(PixelAt(hint.grab().toImage(), 0, 0), unsigned(QColorOf(clWindowFrame).rgb())); // the frame

    // The hide timer hides the window but keeps the control: the same control shows nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!hint.isVisible(), 2000);
    EXPECT_EQ(hint.CurrentControl(), &second);
    EXPECT_FALSE(hint.TimerActive());
    hint.ShowHintFor(&second, QStringLiteral("Zweiter"), pink);
    EXPECT_FALSE(hint.isVisible());
    // Hiding does not clear the shown flag: the next control's hint comes at once.
    hint.ShowHintFor(&third, QStringLiteral("Dritter"), clNone);
    EXPECT_TRUE(hint.isVisible());
    hint.HideHint();
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.CurrentControl(), nullptr);
    EXPECT_FALSE(hint.TimerActive());
}

TEST_F(HintWindowTest, NothingShowsWhileTheProgramIsInTheBackground)
{
    foreground = false;
    hint.ShowHintFor(&first, QStringLiteral("Text"), clNone);
    QTRY_VERIFY_WITH_TIMEOUT(!hint.TimerActive(), 2000);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_FALSE(hint.Shown()); // the attempt cleared the flag
    // So the next hint waits for the full pause again.
    foreground = true;
    hint.ShowHintFor(&second, QStringLiteral("Text"), clNone);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_TRUE(hint.TimerActive());
}

TEST_F(HintWindowTest, LeavingTheProgramsWindowsHidesTheHintWithinOnePeriod)
{
    hint.ShowHintFor(&first, QStringLiteral("Text"), clNone);
    QTRY_VERIFY_WITH_TIMEOUT(hint.isVisible(), 2000);
    hint.SetWatchInterval(50);
    overProgram = false;
    QElapsedTimer clock;
    clock.start();
    while (hint.isVisible() && clock.elapsed() < 2000)
        QTest::qWait(2);
    EXPECT_FALSE(hint.isVisible());
    // One period, with room for a busy machine.
    EXPECT_LT(clock.elapsed(), hint.WatchInterval() + 150);
    EXPECT_EQ(hint.CurrentControl(), nullptr);
    EXPECT_FALSE(hint.TimerActive());
    // A pending hint is dropped the same way, with its timer.
    overProgram = true;
    hint.SetHintPause(5000);
    hint.ShowHintFor(&second, QStringLiteral("Text"), clNone);
    ASSERT_TRUE(hint.TimerActive());
    overProgram = false;
    QTRY_VERIFY_WITH_TIMEOUT(!hint.TimerActive(), 2000);
    EXPECT_EQ(hint.CurrentControl(), nullptr);
}

TEST_F(HintWindowTest, ADestroyedControlTakesItsHintAlong)
{
    auto* control = new QWidget;
    hint.ShowHintFor(control, QStringLiteral("Text"), clNone);
    QTRY_VERIFY_WITH_TIMEOUT(hint.isVisible(), 2000);
    delete control;
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(hint.CurrentControl(), nullptr);
}

TEST(HintWindow, CursorOffsetIsTheDistanceToTheCursorsBottom)
{
    // A picture cursor: opaque rows 0..19 of 32, hot spot at y = 3.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 12, 20, Qt::black);
    }
    EXPECT_EQ(TMyHintWindow::CursorOffset(QCursor(picture, 0, 3)), 19 - 3);
    // A two-colour cursor: the mask decides what is visible.
    QBitmap bits(32, 32), mask(32, 32);
    bits.fill(Qt::color0);
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.fillRect(4, 0, 8, 25, Qt::color1);
    }
    EXPECT_EQ(TMyHintWindow::CursorOffset(QCursor(bits, mask, 0, 0)), 24);
    // A standard shape has no picture to look at: the system's cursor height.
    EXPECT_EQ(TMyHintWindow::CursorOffset(QCursor(Qt::ArrowCursor)), 32);
}
