// The up-down control and the numeric up-down pair: steps and their events, refusals, Escape,
// Page Up and Down, the exit check and the thousands separators.
#include "controls/NumUpDown.h"

#include "InputTestSupport.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace InputTest;

namespace {

// Checks the plain up-down control on its own and the pair of edit and buttons inside a small
// window with a second field and a cancel button. Values are changed by calls, keys and button
// clicks, which all have to pass the same changing events. The tests then compare the value, the
// committed value, the text and the focus, since typed text becomes the value only on certain
// occasions. Most tests of the pair build a new form and rely on its initial range of 0 to 100
// unless they set bounds.
class NumUpDownTest : public ::testing::Test {
protected:
    GermanFormats German;
};

// The window is the parent of the three controls and deletes them, so the plain pointers need no
// cleanup. It has to be declared first, because the initialisers after it use it as the parent.
struct TPairForm {
    QWidget window;
    TNumUpDown* pair = new TNumUpDown(&window);
    QLineEdit* next = new QLineEdit(&window);
    QPushButton* cancel = new QPushButton(QStringLiteral("Abbrechen"), &window);
    TPairForm()
    {
        window.resize(200, 80);
        pair->move(10, 10);
        next->setGeometry(10, 40, 60, 22);
        cancel->setGeometry(100, 40, 80, 25);
        // Tells the pair which button may take the focus without a range check.
        pair->SetCancelButton(cancel);
    }
};

} // namespace

TEST_F(NumUpDownTest, SizesAndParts)
{
    TMyUpDown upDown;
    EXPECT_EQ(upDown.size(), QSize(17, 25));
    // Turning the control swaps width and height, and the button for the next value becomes the
    // right arrow.
    upDown.SetOrientation(udHorizontal);
    EXPECT_EQ(upDown.size(), QSize(25, 17));
    EXPECT_EQ(upDown.NextButton()->Kind(), TSpinBtn::skRight);
    TNumUpDown pair;
    EXPECT_EQ(pair.size(), QSize(62, 22));
    // The parts fill the pair without a gap: 49 pixels for the edit and 13 for the buttons make
    // 62.
    EXPECT_EQ(pair.Edit()->geometry(), QRect(0, 0, 49, 22));
    EXPECT_EQ(pair.UpDown()->geometry(), QRect(49, 0, 13, 22));
    EXPECT_TRUE(pair.Thousands());
    EXPECT_EQ(pair.Edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(NumUpDownTest, ZoomStepperSteps)
{
    QWidget parent;
    auto* upDown = new TMyUpDown(&parent);
    upDown->SetMin(1);
    upDown->SetMax(4);
    upDown->SetPosition(1);
    std::vector<std::string> log;
    QObject::connect(upDown, &TMyUpDown::OnChange, [&] { log.push_back("change"); });
    QObject::connect(upDown, &TMyUpDown::OnClick, [&](TUDBtnType t) { log.push_back(t == btNext ? "next" : "prev"); });
    std::vector<TUpDownDirection> directions;
    // This handler is asked before the step and is told its direction. The fourth click, at the
    // upper bound, still asks but reports updNone, and neither of the two signals follows.
    upDown->OnChangingEx = [&](QObject*, bool&, int, TUpDownDirection d) { directions.push_back(d); };
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(upDown->NextButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(upDown->Position(), 4);
    EXPECT_EQ(Join(log), "next change next change next change"); // the fourth click stays at Max
    EXPECT_EQ(directions, (std::vector<TUpDownDirection>{updUp, updUp, updUp, updNone}));
    // Wrapping past Max reports the step back that the position made.
    log.clear();
    upDown->SetWrap(true);
    // The position goes from 4 to 1. The direction comes from comparing the positions, not from
    // the button, so a click on the next button is logged as "prev".
    QTest::mouseClick(upDown->NextButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(upDown->Position(), 1);
    EXPECT_EQ(Join(log), "prev change");
}

TEST_F(NumUpDownTest, ChangingEventsAndRefusals)
{
    TPairForm f;
    int changing = 0, changingEx = 0;
    // The first handler refuses and the second leaves the flag alone. The value stays at 0, so an
    // earlier refusal survives the second question.
    f.pair->OnChanging = [&](QObject*, bool& allow) {
        ++changing;
        allow = false;
    };
    f.pair->OnChangingEx = [&](QObject*, bool&, int, TUpDownDirection) { ++changingEx; };
    f.pair->SetValue(40);
    EXPECT_EQ(f.pair->Value(), 0); // Value := is refused too
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changingEx, 1); // asked even after the refusal
    EXPECT_EQ(f.pair->CommittedValue(), 0);
    ASSERT_TRUE(ShowActive(f.window));
    f.pair->Edit()->setFocus();
    QTest::keyClick(f.pair->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(f.pair->Value(), 0);
    f.pair->OnChanging = nullptr;
    // The refusal is lifted for a moment to bring the value to 40. From there every one of the
    // following inputs would move it, which at a bound would not be so.
    f.pair->SetValue(40);
    f.pair->OnChanging = [](QObject*, bool& allow) { allow = false; };
    QTest::keyClick(f.pair->Edit(), Qt::Key_PageDown);
    QTest::keyClick(f.pair->Edit(), Qt::Key_Up);
    QTest::mouseClick(f.pair->UpDown()->NextButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(f.pair->Value(), 40);
    f.pair->OnChanging = nullptr;
    // The page keys jump straight to the bounds, from 40 to 100 and then to 0, whatever the
    // increment.
    QTest::keyClick(f.pair->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(f.pair->Value(), 100);
    QTest::keyClick(f.pair->Edit(), Qt::Key_PageDown);
    EXPECT_EQ(f.pair->Value(), 0);
}

TEST_F(NumUpDownTest, EscapeRestoresTheCommittedValue)
{
    TPairForm f;
    ASSERT_TRUE(ShowActive(f.window));
    f.pair->SetAutoRange(true);
    f.pair->SetValue(150);
    EXPECT_EQ(f.pair->CommittedValue(), 100); // after the clamping
    f.pair->Edit()->setFocus();
    f.pair->Edit()->selectAll();
    // Typing changes the text but not the committed value, so Escape can still go back to 100.
    Type(f.pair->Edit(), "42");
    QTest::keyClick(f.pair->Edit(), Qt::Key_Escape);
    EXPECT_EQ(f.pair->Edit()->text(), "100");
}

TEST_F(NumUpDownTest, EmptyTextTakesMin)
{
    TPairForm f;
    ASSERT_TRUE(ShowActive(f.window));
    f.pair->SetMin(1);
    f.pair->SetValue(5);
    // The focus is moved away first, so that entering the edit is a real change of focus. The
    // empty text is then tried once on entering and once on leaving. Both times it becomes the
    // minimum, 1, and not the previous value, 5.
    f.next->setFocus();
    f.pair->Edit()->clear();
    f.pair->Edit()->setFocus();
    EXPECT_EQ(f.pair->Edit()->text(), "1");
    f.pair->Edit()->clear();
    f.next->setFocus();
    EXPECT_EQ(f.pair->Value(), 1);
    EXPECT_EQ(f.pair->Edit()->text(), "1");
}

TEST_F(NumUpDownTest, SeparatorsGoBeforeEditingAfterAClick)
{
    TPairForm f;
    ASSERT_TRUE(ShowActive(f.window));
    f.pair->SetMax(100000);
    f.pair->SetValue(1233);
    f.next->setFocus();
    QTest::mouseClick(f.pair->UpDown()->NextButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(f.pair->Edit()->hasFocus());
    EXPECT_EQ(f.pair->Edit()->text(), "1.234");
    QString seen;
    // The handler records the text at the moment of the key, which proves that the separators go
    // before the handler runs and not just before the digit is inserted.
    f.pair->OnKeyDown = [&](QObject*, int&, TShiftState) { seen = f.pair->Edit()->text(); };
    // Position 5 is the end of "1.234". The stripped text has only 4 characters, and the cursor
    // must still be at its end for the 5 to give 12345.
    f.pair->Edit()->setCursorPosition(5);
    QTest::keyClick(f.pair->Edit(), Qt::Key_5);
    EXPECT_EQ(seen, "1234"); // before the digit is applied
    EXPECT_EQ(f.pair->Edit()->text(), "12345");
    // Only the first key after a click strips them.
    f.pair->SetValue(5000);
    QTest::keyClick(f.pair->Edit(), Qt::Key_Left);
    EXPECT_EQ(f.pair->Edit()->text(), "5.000");
}

TEST_F(NumUpDownTest, ArrowKeysAndWidePositions)
{
    TPairForm f;
    ASSERT_TRUE(ShowActive(f.window));
    f.pair->SetMax(100000);
    f.pair->SetIncrement(10);
    f.pair->SetValue(40000); // beyond 16 bits
    f.pair->Edit()->setFocus();
    int clicks = 0;
    // The arrow keys count as button clicks too: one press of Up gives one notice and one
    // increment, 40000 + 10.
    QObject::connect(f.pair, &TNumUpDown::OnBtnClick, [&] { ++clicks; });
    QTest::keyClick(f.pair->Edit(), Qt::Key_Up);
    EXPECT_EQ(f.pair->Value(), 40010);
    EXPECT_EQ(f.pair->Edit()->text(), "40.010");
    EXPECT_EQ(clicks, 1);
    f.pair->SetArrowKeys(false);
    QTest::keyClick(f.pair->Edit(), Qt::Key_Up);
    EXPECT_EQ(f.pair->Value(), 40010);
    // The position of a text that is no number is the stored one.
    f.pair->Edit()->setText("x");
    EXPECT_EQ(f.pair->UpDown()->Position(), 40010);
}

TEST_F(NumUpDownTest, ExitCheck)
{
    struct Case {
        const char* name;
        const char* typed;
        bool handler, autoRange, cancel;
        int sounds;
        bool focusStays;
        const char* text;
    };
    // Five ways out, with 500 lying above the maximum of 100. A refusing handler supplies the text
    // and keeps the focus silently. Without a handler there is a sound, and AutoRange decides
    // between keeping the focus with the text unchanged and letting it go with the clamped value.
    // Leaving by the cancel button skips the check, so 500 remains without a sound.
    const Case cases[] = {
        {"within", "50", false, false, false, 0, false, "50"},
        {"handler refuses", "500", true, false, false, 0, true, "77"},
        {"sound, kept", "500", false, false, false, 1, true, "500"},
        {"sound, clamped", "500", false, true, false, 1, false, "100"},
        {"cancel button", "500", false, false, true, 0, false, "500"},
    };
    for (const Case& c : cases) {
        SoundCounter sounds;
        TPairForm f;
        ASSERT_TRUE(ShowActive(f.window));
        f.pair->SetSoundOnError(sndWarning);
        f.pair->SetAutoRange(c.autoRange);
        int calls = 0;
        if (c.handler)
            f.pair->OnRangeError = [&](QObject*, int& v, bool& accept) {
                ++calls;
                EXPECT_EQ(v, 500);
                v = 77;
                accept = false;
            };
        f.pair->Edit()->setFocus();
        f.pair->Edit()->selectAll();
        Type(f.pair->Edit(), QString::fromUtf8(c.typed));
        if (c.cancel)
            QTest::mouseClick(f.cancel, Qt::LeftButton);
        else
            f.next->setFocus();
        // Exactly one call: giving the focus back to the edit must not raise the question again.
        EXPECT_EQ(calls, c.handler ? 1 : 0) << c.name;
        EXPECT_EQ(sounds.Count(), c.sounds) << c.name;
        EXPECT_EQ(f.pair->Edit()->hasFocus(), c.focusStays) << c.name;
        EXPECT_EQ(f.pair->Edit()->text(), QString::fromUtf8(c.text)) << c.name;
    }
}

TEST_F(NumUpDownTest, StatesAndBounds)
{
    TNumUpDown pair;
    pair.SetReadOnly(true);
    EXPECT_TRUE(pair.Edit()->isReadOnly());
    EXPECT_FALSE(pair.UpDown()->isEnabled());
    pair.SetReadOnly(false);
    EXPECT_TRUE(pair.UpDown()->isEnabled());
    EXPECT_FALSE(pair.Edit()->isReadOnly());
    pair.SetShowButtons(false);
    EXPECT_EQ(pair.Edit()->width(), 62);
    pair.SetShowButtons(true);
    pair.SetAutoRange(true);
    pair.SetValue(80);
    // Lowering the bound pulls the value along from 80 to 50, since AutoRange is on, and the new
    // bound is passed on to the inner edit.
    pair.SetMax(50);
    EXPECT_EQ(pair.Value(), 50);
    EXPECT_EQ(pair.Edit()->MaxValue(), 50);
    pair.SetMin(60); // no rule ties the bounds together
    EXPECT_EQ(pair.Min(), 60);
    EXPECT_EQ(pair.Max(), 50);
    pair.SetBorderStyle(bsNone);
    EXPECT_FALSE(pair.Edit()->hasFrame());
}
