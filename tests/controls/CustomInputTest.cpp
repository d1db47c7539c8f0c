// Numeric inputs: the events at the end of editing, Escape, the cancel button, the commit and
// revert routines, Page Up and Down, the value bar, blank values, range errors and the layout.
#include "controls/CustomInput.h"

#include "controls/ClassicPaint.h"
#include "controls/NumUpDown.h"

#include "InputTestSupport.h"
#include "TestSupport.h"

#include <QPushButton>

#include <climits>

using namespace InputTest;
using TestSupport::PixelAt;

namespace {

// A dialog-like window: the input, a plain edit to move the focus to, and a cancel button.
template <class Input>
struct TForm {
    // Must stay the first member: the initialisers below pass its address as the parent, and as
    // parent it deletes the three child widgets that still exist when it goes.
    QWidget window;
    Input* input = new Input(&window);
    QLineEdit* next = new QLineEdit(&window);
    QPushButton* cancel = new QPushButton(QStringLiteral("Abbrechen"), &window);
    TLog log;

    TForm()
    {
        window.resize(200, 100);
        input->move(10, 10);
        next->setGeometry(10, 40, 60, 22);
        cancel->setGeometry(100, 40, 80, 25);
        // A click on this button leaves the input without the end-of-editing checks, as the
        // "cancel button" row of the first table shows.
        input->SetCancelButton(cancel);
        QObject::connect(input, &TCustomInput::OnChangeValue, [this] { log.push_back("value"); });
        QObject::connect(input, &TCustomInput::OnAfterChanging, [this] { log.push_back("after"); });
        // The range error is a single replaceable handler, not a signal, so a test can take it
        // away by assigning nullptr. The entry reads "range:min/max/value", with the texts as the
        // input formats them.
        input->OnRangeError = [this](QObject*, const QString& min, const QString& max, const QString& v) {
            log.push_back(("range:" + min + "/" + max + "/" + v).toStdString());
        };
    }
    TCustomNumEdit* Edit() const { return input->Edit(); }
    // Focus into the edit with all its text selected, without any event in the log.
    void Enter()
    {
        // Focus comes first, because entering the edit may itself report something, and the log is
        // cleared last. The selection makes the first typed key replace the old value instead of
        // adding to it.
        Edit()->setFocus();
        Edit()->selectAll();
        log.clear();
    }
};

class CustomInputTest : public ::testing::Test {
protected:
    // Lives as long as the test and gives it German number formats, so typed and shown fractions
    // use a comma, as in "2,50".
    GermanFormats German;
};

} // namespace

TEST_F(CustomInputTest, EventsAtTheEndOfEditing)
{
    enum class TLeave { Tab, Cancel, Escape };
    struct Case {
        const char* name;
        const char* typed;
        bool handler, autoRange;
        TLeave leave;
        const char* events;
        int sounds;
        bool focusStays;
        const char* text;
    };
    // Leaving with a valid but unchanged value gives one "value"; a changed one gives "value value
    // after". With the range 0 to 100, 500 is refused and holds the focus, unless AutoRange clamps
    // it to 100, which still sounds once. The cancel button lets even 500 stand and reports
    // nothing.
    const Case cases[] = {
        {"new value", "7", true, false, TLeave::Tab, "value value after", 0, false, "7"},
        {"nothing typed", "", true, false, TLeave::Tab, "value", 0, false, "5"},
        {"same value typed", "5", true, false, TLeave::Tab, "value", 0, false, "5"},
        {"out of range, handler", "500", true, false, TLeave::Tab, "range:0/100/500", 0, true, "500"},
        {"out of range, sound", "500", false, false, TLeave::Tab, "", 1, true, "500"},
        {"out of range, clamped", "500", false, true, TLeave::Tab, "value value after", 1, false, "100"},
        {"no number typed", "", true, false, TLeave::Tab, "value", 0, false, "5"},
        {"cancel button", "500", true, false, TLeave::Cancel, "", 0, false, "500"},
        {"escape", "9", true, false, TLeave::Escape, "value", 0, false, "5"},
    };
    for (const Case& c : cases) {
        // Counter and form are made anew for each row, so neither sounds nor the focus state carry
        // over to the next one.
        SoundCounter sounds;
        TForm<TIntInput> f;
        // Focus moves reach the widgets only in an active window, so the rest of the case would
        // mean nothing without this.
        ASSERT_TRUE(ShowActive(f.window));
        f.input->SetValue(5);
        f.input->SetAutoRange(c.autoRange);
        f.input->SetSoundOnError(sndError);
        // With the handler gone, a refused value is answered by the sound set above instead of a
        // logged range error.
        if (!c.handler)
            f.input->OnRangeError = nullptr;
        // Counts both questions put to the program before a change. It is compared only for the
        // cancel button, where neither may be asked.
        int asked = 0;
        f.input->OnChanging = [&](QObject*, bool&) { ++asked; };
        f.input->OnBeforeChanging = [&](QObject*, bool&, int) { ++asked; };
        f.Enter();
        if (std::string(c.name) == "no number typed")
            Type(f.Edit(), "x"); // swallowed by the filter
        Type(f.Edit(), QString::fromUtf8(c.typed));
        switch (c.leave) {
        case TLeave::Tab: f.next->setFocus(Qt::TabFocusReason); break;
        case TLeave::Cancel: QTest::mouseClick(f.cancel, Qt::LeftButton); break;
        case TLeave::Escape:
            // Escape puts the 5 back first, so the exit that follows finds an unchanged value and
            // gives a single "value".
            QTest::keyClick(f.Edit(), Qt::Key_Escape);
            f.next->setFocus(Qt::TabFocusReason);
            break;
        }
        EXPECT_EQ(Join(f.log), c.events) << c.name;
        EXPECT_EQ(sounds.Count(), c.sounds) << c.name;
        EXPECT_EQ(f.Edit()->hasFocus(), c.focusStays) << c.name;
        EXPECT_EQ(f.Edit()->text(), QString::fromUtf8(c.text)) << c.name;
        // A refused text is left fully selected, so the next key typed replaces it.
        if (c.focusStays)
            EXPECT_EQ(f.Edit()->selectedText(), f.Edit()->text()) << c.name;
        if (c.leave == TLeave::Cancel)
            EXPECT_EQ(asked, 0) << c.name;
    }
}

TEST_F(CustomInputTest, TypingReportsEveryTextChange)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    int texts = 0;
    QObject::connect(f.input, &TCustomInput::OnChangeText, [&] { ++texts; });
    f.input->SetValue(12); // the program's writing is no typing
    EXPECT_EQ(texts, 0);
    f.Enter();
    // The 3 replaces the selected 12 and the 4 is added: two keys with two notices each make 4.
    // Leaving afterwards adds none.
    Type(f.Edit(), "34");
    EXPECT_EQ(texts, 4); // before and after each key
    f.next->setFocus();
    EXPECT_EQ(texts, 4);
}

TEST_F(CustomInputTest, EnterCommitsAndEscapeRestoresTheCommittedValue)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.input->SetValue(5);
    f.Enter();
    Type(f.Edit(), "8");
    // Enter commits without ending the edit: there is no "after", the focus stays, and the
    // selected text lets the 3 below start a new number.
    QTest::keyClick(f.Edit(), Qt::Key_Return);
    EXPECT_EQ(Join(f.log), "value");
    EXPECT_EQ(f.input->CommittedValue(), 8);
    EXPECT_EQ(f.Edit()->selectedText(), "8");
    Type(f.Edit(), "3");
    // Escape goes back to the last committed value, 8, and not to the 5 that was there when the
    // edit was entered.
    QTest::keyClick(f.Edit(), Qt::Key_Escape);
    EXPECT_EQ(f.Edit()->text(), "8");
    // A refused value stays after Enter and commits nothing.
    f.Enter();
    Type(f.Edit(), "400");
    QTest::keyClick(f.Edit(), Qt::Key_Return);
    EXPECT_EQ(Join(f.log), "range:0/100/400");
    EXPECT_EQ(f.Edit()->text(), "400");
    EXPECT_EQ(f.input->CommittedValue(), 8);
    // With AcceptReturn, releasing Enter ends editing as leaving does.
    f.input->SetAcceptReturn(true);
    f.Enter();
    Type(f.Edit(), "9");
    // keyClick sends a press and a release. The press commits 9 with the first "value"; the
    // release then ends editing with a value that is already committed, which adds the second one
    // and no "after".
    QTest::keyClick(f.Edit(), Qt::Key_Enter);
    EXPECT_EQ(Join(f.log), "value value");
}

TEST_F(CustomInputTest, CommitRoutines)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.input->SetValue(5);
    f.Enter();
    Type(f.Edit(), "7");
    // Valid: the end of editing runs before the routine returns; the focus stays.
    EXPECT_TRUE(NumInputCommit(f.Edit()));
    // The same three events as leaving with a new value, though the edit keeps the focus.
    EXPECT_EQ(Join(f.log), "value value after");
    EXPECT_TRUE(f.Edit()->hasFocus());
    // Since the commit has ended the editing while the focus stayed, this starts it again, with 7
    // as the new enter value. The result is looked at once the posted events have run.
    NumInputBeginEdit(f.Edit());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(f.input->Spin()->Editing());
    EXPECT_EQ(f.input->EnterValue(), 7);

    // Invalid: false at once, the range error after the caller has returned.
    f.Enter();
    Type(f.Edit(), "200");
    EXPECT_FALSE(NumInputCommit(f.Edit()));
    // Still empty: a caller that gets false can finish its own work before the range error handler
    // runs.
    EXPECT_EQ(Join(f.log), "");
    // Stands in for the return to the event loop, which is where the posted range error is
    // delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Join(f.log), "range:0/100/200");

    // Revert: the committed value back, then the end of editing.
    f.Enter();
    Type(f.Edit(), "9");
    // The text goes back to the 5 from SetValue although NumInputCommit accepted 7 earlier. That
    // routine moved the enter value, not the value a revert restores; the Enter key does move it.
    NumInputRevert(f.Edit());
    EXPECT_EQ(f.Edit()->text(), "5");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Join(f.log), "value");

    // Other controls and none are left alone.
    f.log.clear();
    // The result true means that nothing stands in the way, so a caller may pass whatever has the
    // focus, or null, without testing its type.
    EXPECT_TRUE(NumInputCommit(f.next));
    EXPECT_TRUE(NumInputCommit(nullptr));
    NumInputRevert(f.next);
    NumInputBeginEdit(nullptr);
    // A numeric edit without an input around it counts as no obstacle either.
    TNumEdit loose(&f.window);
    EXPECT_TRUE(NumInputCommit(&loose));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Join(f.log), "");
}

TEST_F(CustomInputTest, BlankValues)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.input->SetBlankAllowed(true);
    f.input->SetBlankIsMaxInt(true);
    // With BlankIsMaxInt the largest int stands for "no value" in both directions: setting it
    // empties the text, and the empty text reads back as it. It is not clamped to the Max of 100.
    f.input->SetValue(2147483647);
    EXPECT_EQ(f.Edit()->text(), "");
    EXPECT_EQ(f.input->Value(), 2147483647);
    f.Enter();
    f.next->setFocus();
    EXPECT_EQ(Join(f.log), ""); // leaving a blank field fires nothing at all
    EXPECT_EQ(f.Edit()->text(), "");
    // Escape brings the blank back.
    f.Enter();
    Type(f.Edit(), "42");
    // The blank was the committed value, so Escape empties the field instead of putting a number
    // there.
    QTest::keyClick(f.Edit(), Qt::Key_Escape);
    EXPECT_EQ(f.Edit()->text(), "");

    // An empty text is valid for the commit only when 0 lies within the range.
    f.Enter();
    EXPECT_TRUE(NumInputCommit(f.Edit()));
    // An empty text counts as 0 in the check. The range 0 to 100 held it; with Min at 5 it falls
    // outside, and the commit is refused.
    f.input->SetMin(5);
    f.Enter();
    EXPECT_FALSE(NumInputCommit(f.Edit()));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Join(f.log), ""); // and the posted end does nothing

    // Without BlankAllowed, entering an empty field puts 0 in (clamped), a float input Min.
    TForm<TIntInput> g;
    ASSERT_TRUE(ShowActive(g.window));
    g.input->SetMin(3);
    g.input->SetValue(5);
    // The focus has to be elsewhere while the text is cleared, because it is the entering that
    // fills the empty field. Here 0 is raised to the Min of 3.
    g.next->setFocus();
    g.Edit()->clear();
    g.Edit()->setFocus();
    EXPECT_EQ(g.Edit()->text(), "3");
    TForm<TFloatInput> h;
    ASSERT_TRUE(ShowActive(h.window));
    // The float input takes Min itself, 2.5, and shows it with its two decimals as "2,50".
    h.input->SetMin(2.5);
    h.input->SetValue(5);
    h.next->setFocus();
    h.Edit()->clear();
    h.Edit()->setFocus();
    EXPECT_EQ(h.Edit()->text(), "2,50");
}

TEST_F(CustomInputTest, ValueAssignment)
{
    TIntInput input;
    int events = 0;
    QObject::connect(&input, &TCustomInput::OnChangeValue, [&] { ++events; });
    QObject::connect(&input, &TCustomInput::OnChangeText, [&] { ++events; });
    // Value gives the number held within the range, while CommittedValue keeps what was assigned:
    // 100 against 500. AutoRange does not alter that, as the -5 below shows.
    input.SetValue(500); // outside the range, AutoRange off
    EXPECT_EQ(input.Value(), 100);
    EXPECT_EQ(input.CommittedValue(), 500);
    input.SetAutoRange(true);
    input.SetValue(-5);
    EXPECT_EQ(input.Value(), 0);
    EXPECT_EQ(input.CommittedValue(), -5);
    EXPECT_EQ(events, 0);
    // Min or Max moving the value under AutoRange is a change.
    input.SetValue(50);
    // Lowering Max to 30 pushes the value down from 50, and that counts as a change; the
    // assignments through SetValue do not.
    input.SetMax(30);
    EXPECT_EQ(input.Value(), 30);
    EXPECT_EQ(events, 1);
    input.SetMin(40); // above Max: Min becomes Max - 1, and the value stays
    EXPECT_EQ(input.Min(), 29);
    EXPECT_EQ(input.Value(), 30);
    EXPECT_EQ(events, 1);
    // Min goes down to 10 first so that 15 is a valid value; raising it to 20 then moves the value
    // and gives the second event.
    input.SetMin(10);
    input.SetValue(15);
    input.SetMin(20);
    EXPECT_EQ(input.Value(), 20);
    EXPECT_EQ(events, 2);
}

TEST_F(CustomInputTest, TextAssignment)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // Blanks around the number are dropped, and what follows the leading digits is cut off. "-3"
    // is a proper number and is raised to Min, while "-5x" gives 5 without its sign. A text with
    // no leading number, or one too big for an int, empties the field.
    const Case cases[] = {{"42", "42"}, {" 17 ", "17"}, {"100.000", "100"}, {"-5x", "5"},
                          {"x5", ""},   {"", ""},       {"-3", "0"},        {"99999999999", ""}};
    for (const Case& c : cases) {
        TIntInput input;
        // Starting from 50 shows that a text which cannot be read clears the field and does not
        // just leave the old value.
        input.SetValue(50);
        input.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(input.Text(), QString::fromUtf8(c.shown)) << c.text;
    }
    // The assigned text takes a point as its decimal sign whatever the display uses: "2.5" is
    // shown as "2,50", but "2,5" is no number. Unlike the integer input, trailing characters spoil
    // the whole text.
    const Case floats[] = {{"2.5", "2,50"}, {"2,5", ""}, {"1e1", "10,00"}, {"nan", ""}, {"3.5x", ""}};
    for (const Case& c : floats) {
        TFloatInput input;
        input.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(input.Text(), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(CustomInputTest, PageUpAndDown)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.input->SetValue(5);
    int keys = 0;
    f.input->OnKeyDown = [&](QObject*, int&, TShiftState) { ++keys; };
    f.Enter();
    // Page Up goes to Max in one step, from 5 to 100, and reports it at once with "value after".
    QTest::keyClick(f.Edit(), Qt::Key_PageUp);
    EXPECT_EQ(Join(f.log), "value after");
    EXPECT_EQ(f.input->Value(), 100);
    QTest::keyClick(f.Edit(), Qt::Key_PageUp); // already at Max: OnKeyDown only
    EXPECT_EQ(Join(f.log), "value after");
    EXPECT_EQ(keys, 2);
    // A refusal must hold the value and log nothing. The comparison further down confirms it, as
    // it finds the events of two steps for three page keys that could have moved the value.
    f.input->OnBeforeChanging = [](QObject*, bool& allow, int) { allow = false; };
    QTest::keyClick(f.Edit(), Qt::Key_PageDown);
    EXPECT_EQ(f.input->Value(), 100);
    f.input->OnBeforeChanging = nullptr;
    QTest::keyClick(f.Edit(), Qt::Key_PageDown);
    EXPECT_EQ(f.input->Value(), 0);
    EXPECT_EQ(Join(f.log), "value after value after");
    // Escape is swallowed: no OnKeyDown.
    keys = 0;
    QTest::keyClick(f.Edit(), Qt::Key_Escape);
    EXPECT_EQ(keys, 0);
    // The page keys changed the value but not the committed one, so Escape still leads back to 5.
    EXPECT_EQ(f.input->Value(), 5);
}

TEST_F(CustomInputTest, HoldingUpThroughTheInput)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    int clicks = 0;
    QObject::connect(f.input, &TCustomInput::OnBtnClick, [&](TUDBtnType t) { clicks += t == btNext; });
    f.Enter();
    QTest::keyPress(f.Edit(), Qt::Key_Up);
    // Plays a held key: an auto-repeat release and press come in between the real press and the
    // real release. Both presses step the value, but "after" waits for the real release, so it
    // comes once.
    SendRepeat(f.Edit(), QEvent::KeyRelease, Qt::Key_Up);
    SendRepeat(f.Edit(), QEvent::KeyPress, Qt::Key_Up);
    QTest::keyRelease(f.Edit(), Qt::Key_Up);
    EXPECT_EQ(Join(f.log), "value value after");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.input->Value(), 2);
    // Leaving after steps without typing: the exit's step only.
    f.log.clear();
    f.next->setFocus();
    EXPECT_EQ(Join(f.log), "value");
}

TEST_F(CustomInputTest, SpinClickFocusesTheEdit)
{
    TForm<TIntInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.next->setFocus();
    f.log.clear();
    // The click brings the focus into the edit and steps from 0 to 1. The focus move adds no event
    // of its own to the log.
    QTest::mouseClick(f.input->Spin()->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(f.Edit()->hasFocus());
    EXPECT_EQ(f.input->Value(), 1);
    EXPECT_EQ(Join(f.log), "value after");
}

TEST_F(CustomInputTest, Percentages)
{
    struct Case {
        int min, max;
        const char* text;
        int expected;
    };
    // Out-of-range texts count as the nearer end, so 200 in 0 to 10 gives 100. An empty range
    // gives 0 instead of dividing by zero. From INT_MIN to INT_MAX the width does not fit an int,
    // yet 0 has to come out as 50.
    const Case cases[] = {
        {0, 10, "5", 50},
        {0, 10, "0", 0},
        {0, 10, "200", 100},
        {0, 10, "-3", 0},
        {5, 5, "5", 0}, // Min equal to Max
        {INT_MIN, INT_MAX, "0", 50},
        {INT_MIN, INT_MAX, "2147483647", 100}, // no overflow in wide ranges
        {-100, 100, "-50", 25},
    };
    for (const Case& c : cases) {
        TIntInput input;
        // Min goes first, while Max is still at its default of 100 and above the Min of each row;
        // a Min above Max would be turned into Max - 1.
        input.SetMin(c.min);
        input.SetMax(c.max);
        // The text is written straight into the edit, past SetValue, so that a number outside the
        // range reaches GetPercent.
        input.Edit()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(input.GetPercent(), c.expected) << c.min << ".." << c.max << " " << c.text;
    }
    struct FloatCase {
        double min, max, value;
        int expected;
    };
    // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
    // 38.
    const FloatCase floats[] = {{0, 3, 1, 33}, {0, 3, 2, 67}, {0, 8, 1, 12}, {0, 8, 3, 38}, {1, 1, 1, 0}};
    for (const FloatCase& c : floats) {
        TFloatInput input;
        input.SetMin(c.min);
        input.SetMax(c.max);
        input.SetValue(c.value);
        EXPECT_EQ(input.GetPercent(), c.expected) << c.value << " of " << c.max;
    }
}

TEST_F(CustomInputTest, DraggingTheValueBar)
{
    TForm<TIntInput> f;
    f.input->resize(117, 22); // a bar 100 pixels wide
    ASSERT_TRUE(ShowActive(f.window));
    // With 0 to 10 on 100 pixels, 10 pixels make one unit, so pixel 75 means 7.5.
    f.input->SetMax(10);
    const QRect bar = f.input->ValueBarRect();
    ASSERT_EQ(bar.width(), 100);
    f.next->setFocus();
    f.log.clear();
    // Pressing sets the value straight away but sends no "after", because the drag is not over
    // yet.
    QTest::mousePress(f.input, Qt::LeftButton, {}, QPoint(bar.left() + 75, bar.top() + 1));
    EXPECT_EQ(f.input->Value(), 8); // 7.5 goes to the even neighbour
    EXPECT_EQ(Join(f.log), "value");
    QTest::mouseMove(f.input, QPoint(bar.left() + 20, bar.top() + 1));
    // Qt's test move carries no button: drive the drag with a move event of our own.
    QMouseEvent move(QEvent::MouseMove, QPointF(bar.left() + 20, bar.top() + 1),
                     f.input->mapToGlobal(QPointF(bar.left() + 20, bar.top() + 1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // Pixel 20 gives 2. The held left button in the event is what marks the move as part of the
    // drag.
    QApplication::sendEvent(f.input, &move);
    EXPECT_EQ(f.input->Value(), 2);
    QTest::mouseRelease(f.input, Qt::LeftButton, {}, QPoint(bar.left() + 20, bar.top() + 1));
    // One "value" for the press, one for the move, and "after" once at the release, which also
    // puts the focus into the edit.
    EXPECT_EQ(Join(f.log), "value value after");
    EXPECT_TRUE(f.Edit()->hasFocus());

    TForm<TFloatInput> g;
    g.input->resize(117, 22);
    ASSERT_TRUE(ShowActive(g.window));
    g.input->SetMax(10);
    // The bar of the first form serves here too, as both inputs have the same size. A float input
    // keeps the 7.5 that an integer input rounds.
    QTest::mousePress(g.input, Qt::LeftButton, {}, QPoint(bar.left() + 75, bar.top() + 1));
    EXPECT_DOUBLE_EQ(g.input->Value(), 7.5);
    // A refusing OnBeforeChanging holds the value.
    g.input->OnBeforeChanging = [](QObject*, bool& allow, double) { allow = false; };
    QTest::mousePress(g.input, Qt::LeftButton, {}, QPoint(bar.left() + 10, bar.top() + 1));
    EXPECT_DOUBLE_EQ(g.input->Value(), 7.5);
}

TEST_F(CustomInputTest, FloatRangeErrorTextsInTheDisplayForm)
{
    TForm<TFloatInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.input->SetPrecision(1);
    f.Enter();
    Type(f.Edit(), "150,25");
    f.next->setFocus();
    EXPECT_EQ(Join(f.log), "range:0,0/100,0/150,2"); // the half goes to the even neighbour
    EXPECT_TRUE(f.Edit()->hasFocus());
    // Asking for the check directly reports the same refused text again, without a focus change,
    // so the log then holds two entries.
    f.input->CheckRangeError(true);
    EXPECT_EQ(f.log.size(), 2u);
}

TEST_F(CustomInputTest, LayoutAndStates)
{
    TIntInput input;
    EXPECT_EQ(input.size(), QSize(62, 22));
    // The width of 62 is split into a 2 pixel border, the edit with 43, a gap of 2, the spin
    // buttons with 13 from 47 on, and 2 at the right. The value bar starts at 16, right below the
    // edit.
    EXPECT_EQ(input.Edit()->geometry(), QRect(2, 2, 43, 14));
    EXPECT_EQ(input.Spin()->geometry(), QRect(47, 0, 13, 22));
    EXPECT_EQ(input.ValueBarRect(), QRect(2, 16, 45, 4));
    // Without the bar its 4 pixels go to the edit, which grows from 14 to 18.
    input.SetShowScrollbar(false);
    EXPECT_EQ(input.Edit()->geometry(), QRect(2, 2, 43, 18));
    EXPECT_TRUE(input.ValueBarRect().isEmpty());
    // Without the buttons the edit takes the whole width less 2 pixels on either side: 62 - 4 =
    // 58.
    input.SetShowButtons(false);
    EXPECT_EQ(input.Edit()->width(), 58);
    EXPECT_TRUE(input.Spin()->isHidden());
    input.resize(62, 60);
    input.SetShowButtons(true);
    // In a tall input the buttons are not stretched to the full height as they are at 22; they
    // stay 33 high and are centred, which puts them at 13.
    EXPECT_EQ(input.Spin()->geometry(), QRect(47, (0 + 60 - 33) / 2, 13, 33));

    input.SetReadOnly(true);
    EXPECT_TRUE(input.Edit()->isReadOnly());
    EXPECT_FALSE(input.Spin()->isEnabled());
    input.SetReadOnly(false);
    EXPECT_TRUE(input.Spin()->isEnabled());
    // NoEditing also makes the edit read-only, and gives the input the button face colour as a
    // sign of it.
    input.SetNoEditing(true);
    EXPECT_TRUE(input.Edit()->isReadOnly());
    EXPECT_EQ(input.Color(), clBtnFace);
}

TEST_F(CustomInputTest, ValueBarPixels)
{
    QWidget window;
    auto* input = new TIntInput(&window);
    input->SetValue(50);
    window.resize(100, 40);
    window.show();
    QImage image = input->grab().toImage();
    const QRect bar = input->ValueBarRect();
    // The filled part is painted in a mix of two colours whose share follows the percentage. 50 in
    // 0 to 100 is 50 percent, so the mix is half and half.
    const unsigned mixed = 0xFF000000u | ColorToARGB(MixColors(0x808000, 0x0000FF, 50));
    EXPECT_EQ(PixelAt(image, bar.left() + 2, bar.top() + 1), mixed);
    // At 50 percent the fill ends in the middle, so the right end still shows the button face
    // colour.
    EXPECT_EQ(PixelAt(image, bar.right() - 2, bar.top() + 1), ColorToARGB(clBtnFace));
    input->setEnabled(false);
    image = input->grab().toImage();
    EXPECT_EQ(PixelAt(image, bar.left() + 2, bar.top() + 1), ColorToARGB(clGrayText));
    // A blank value leaves the whole bar empty.
    input->setEnabled(true);
    input->SetBlankAllowed(true);
    // The text is cleared after a value of 50 was shown, so a bar still drawn from the old value
    // would be noticed.
    input->Edit()->clear();
    image = input->grab().toImage();
    EXPECT_EQ(PixelAt(image, bar.left() + 2, bar.top() + 1), ColorToARGB(clBtnFace));
}

TEST_F(CustomInputTest, Looks)
{
    // An integer input at half its range, a float input, a read-only one, a disabled one and a
    // numeric up-down pair, on a dialog's background.
    QWidget sheet;
    sheet.setFixedSize(2 * 90 + 10, 3 * 30 + 10);
    // A fixed font and size, since the picture is compared with a stored one and another font
    // would change the digits.
    sheet.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // Lets the sheet be shown and laid out like a normal window without one appearing on the
    // screen.
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, QColorOf(clBtnFace));
    sheet.setPalette(palette);
    sheet.setAutoFillBackground(true);
    auto* whole = new TIntInput(&sheet);
    whole->setGeometry(5, 5, 80, 22);
    // The parent's colour has to be switched off for an input that is to have a colour of its own,
    // here the window colour against the dialog's button face.
    whole->SetParentColor(false);
    whole->SetColor(clWindow);
    whole->SetValue(50);
    auto* fraction = new TFloatInput(&sheet);
    fraction->setGeometry(95, 5, 80, 22);
    fraction->SetParentColor(false);
    fraction->SetColor(clWindow);
    fraction->SetValue(12.5);
    auto* fixed = new TIntInput(&sheet);
    fixed->setGeometry(5, 35, 80, 22);
    fixed->SetValue(75);
    fixed->SetNoEditing(true);
    auto* off = new TFloatInput(&sheet);
    off->setGeometry(95, 35, 80, 22);
    off->SetValue(30);
    off->setEnabled(false);
    auto* pair = new TNumUpDown(&sheet);
    pair->move(5, 65);
    // The maximum is raised first so that 12345 lies within the range when it is set.
    pair->SetMax(100000);
    pair->SetValue(12345);
    sheet.show();
    const QImage picture = sheet.grab().toImage();
    EXPECT_TRUE(TestSupport::MatchesReference(picture, QStringLiteral("controls/numeric_inputs"), 24, 0.02));
}

TEST_F(CustomInputTest, FloatEventsAtTheEndOfEditing)
{
    struct Case {
        const char* typed;
        const char* events;
        const char* text;
    };
    // The numbers are compared, not the texts: "2" typed over "2,00" is no change and gives one
    // "value", yet the text is put back into the form with two decimals.
    const Case cases[] = {
        {"7,5", "value value after", "7,50"},
        {"", "value", "2,00"},
        {"2", "value", "2,00"},
        {"-", "value value after", "0,00"}, // a lone minus reads as 0
    };
    for (const Case& c : cases) {
        TForm<TFloatInput> f;
        ASSERT_TRUE(ShowActive(f.window));
        f.input->SetValue(2);
        f.Enter();
        Type(f.Edit(), QString::fromUtf8(c.typed));
        f.next->setFocus();
        EXPECT_EQ(Join(f.log), c.events) << c.typed;
        EXPECT_EQ(f.Edit()->text(), QString::fromUtf8(c.text)) << c.typed;
    }
    TForm<TFloatInput> f;
    ASSERT_TRUE(ShowActive(f.window));
    f.Enter();
    Type(f.Edit(), "100,5");
    // The refusal leaves an end of editing waiting in the event queue. Escape and the second
    // commit come before it, so when it runs it finds "0,00" and reports a value instead of a
    // range error.
    EXPECT_FALSE(NumInputCommit(f.Edit()));
    QTest::keyClick(f.Edit(), Qt::Key_Escape);
    EXPECT_EQ(f.Edit()->text(), "0,00");
    EXPECT_TRUE(NumInputCommit(f.Edit()));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Join(f.log), "value value"); // the commit, then the exit posted earlier: both valid now
}

TEST_F(CustomInputTest, AnInputDestroyedWhileItsEditHasTheFocusReportsNothing)
{
    // The window's destruction takes the focus from the edit after the input is gone: no handler
    // of the input may run then (the sanitizers see any that does).
    const auto check = [](auto& form) {
        // A failed ASSERT leaves just this lambda, which therefore must not return a value.
        ASSERT_TRUE(ShowActive(form.window));
        form.Enter();
        // An unfinished entry in the edit gives the input something it could report when the focus
        // is lost.
        QTest::keyClicks(form.Edit(), "7");
        int reports = 0;
        QObject::connect(form.input, &TCustomInput::OnExit, [&reports] { ++reports; });
        form.log.clear();
        // Deleting the input takes its edit along and removes it from the window's children, so
        // the window will not delete it a second time.
        delete form.input;
        EXPECT_EQ(reports, 0);
        EXPECT_TRUE(form.log.empty());
    };
    // The form lives on after the check, and its window is destroyed at the end of the test. Both
    // number types are run, as each has its own input class.
    TForm<TIntInput> ints;
    check(ints);
    TForm<TFloatInput> floats;
    check(floats);
}
