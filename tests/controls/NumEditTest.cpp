// Number edits: reading and writing numbers in the German form, the key filter, the text length
// limit, the range check on leaving, and every way of pasting.
#include "controls/NumEdit.h"

#include "InputTestSupport.h"
#include "ScreenChild.h"

#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

using namespace InputTest;

namespace {

// Drives integer and float edits through their public calls and through simulated keys, clicks and
// clipboard contents, then compares text, value, focus and sounds. Reading, display and paste
// rules stand in tables whose rows each get a fresh edit, so no row inherits text or bounds. Tests
// about focus first show an active window, because entering and leaving an edit is what sets off
// the checks there. The middle click runs in a second process: one test starts it and looks for
// its success in the output. The fixture holds the German formats for the length of one test, and
// the expected texts depend on them.
class NumEditTest : public ::testing::Test {
protected:
    GermanFormats German;
};

} // namespace

TEST_F(NumEditTest, IntegerTextsRead)
{
    // The bounds belong to each row because a text that gives no number falls back to min. Being
    // too large is such a case as well: 2147483648 with the bounds 1 to 100 reads as 1, not as
    // 100.
    struct Case {
        const char* text;
        int min, max;
        bool blankAllowed, blankIsMaxInt;
        int expected;
    };
    const Case cases[] = {
        {"1.234", 0, 100000, false, false, 1234}, // thousands separators are dropped
        {"12a", 0, 100, false, false, 12},        // the leading digits
        {"", 0, 100, false, false, 0},            // no number: MinValue
        {"", 5, 100, false, false, 5},
        {"--5", 5, 100, false, false, 5}, // a minus inside is no number
        {"-7", -10, 100, false, false, -7},
        {"abc", 3, 100, false, false, 3},
        {" 5", 3, 100, false, false, 3},         // a leading blank is no digit
        {"2147483648", 1, 100, false, false, 1}, // beyond 32 bits
        {"-2147483648", INT_MIN, 0, false, false, INT_MIN},
        {"", 0, 100, true, false, 0},         // blank: 0 lies within the bounds
        {"", 5, 100, true, false, 5},         // blank: MinValue when 0 lies outside
        {"", 5, 100, true, true, 2147483647}, // blank stands for the largest integer
    };
    for (const Case& c : cases) {
        TNumEdit edit;
        edit.SetMaxValue(c.max);
        edit.SetMinValue(c.min);
        edit.SetBlankAllowed(c.blankAllowed);
        edit.SetBlankIsMaxInt(c.blankIsMaxInt);
        // The text comes last, after all setters, because some of them write the text anew.
        // setText also goes round the key filter, which is how letters and double signs reach the
        // reader at all.
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.Value(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(NumEditTest, FloatTextsRead)
{
    struct Case {
        const char* text;
        double min;
        bool blankAllowed;
        double expected;
    };
    // Reading differs from the integer edit: outer blanks are ignored, an exponent counts, and a
    // malformed text such as 1,2,3 gives 0 instead of its leading part. The point is dropped as a
    // thousands separator, so 1.5 becomes 15. An allowed blank gives 0 if the lower bound permits
    // it, otherwise that bound: 5 for a minimum of 5, 0 for a minimum of -5.
    const Case cases[] = {
        {"1.234,5", 0, false, 1234.5}, {"-", 0, false, 0},     {"", 0, false, 0},          {"abc", 0, false, 0},
        {"1,5", 0, false, 1.5},        {"1.5", 0, false, 15},  {" 2,25 ", 0, false, 2.25}, {"-0,5", -1, false, -0.5},
        {"1e3", 0, false, 1000},       {"1,2,3", 0, false, 0}, {"", 5, true, 5},           {"", -5, true, 0},
    };
    for (const Case& c : cases) {
        TFloatEdit edit;
        edit.SetMinValue(c.min);
        edit.SetBlankAllowed(c.blankAllowed);
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit.Value(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(NumEditTest, IntegerDisplayForms)
{
    struct Case {
        int value, max;
        bool thousands, leadingZeros;
        const char* expected;
    };
    // Leading zeros pad to the number of digits in the upper bound, three for 999. The sign is not
    // counted, so -7 becomes -007 with four characters, and a longer value such as 1234 is never
    // cut.
    const Case cases[] = {
        {1234567, 10000000, false, false, "1234567"},
        {1234567, 10000000, true, false, "1.234.567"},
        {-1234, 10000000, true, false, "-1.234"},
        {7, 999, false, true, "007"},
        {-7, 999, false, true, "-007"},
        {1234, 999, false, true, "1234"},
    };
    for (const Case& c : cases) {
        TNumEdit edit;
        edit.SetMinValue(-10000000);
        edit.SetMaxValue(c.max);
        edit.SetThousands(c.thousands);
        edit.SetLeadingZeros(c.leadingZeros);
        EXPECT_EQ(edit.DisplayText(c.value), QString::fromUtf8(c.expected)) << c.value;
    }
    // Switching one display form on switches the other off.
    TNumEdit edit;
    edit.SetMaxValue(999);
    edit.SetThousands(true);
    edit.SetLeadingZeros(true);
    EXPECT_FALSE(edit.Thousands());
    edit.SetValue(5);
    EXPECT_EQ(edit.text(), "005");
    // The switch alone rewrites the text: 005 becomes 5 without another SetValue. Tests that need
    // an empty edit must therefore clear it after changing the display form.
    edit.SetThousands(true);
    EXPECT_FALSE(edit.LeadingZeros());
    EXPECT_EQ(edit.text(), "5");
}

TEST_F(NumEditTest, FloatDisplayForms)
{
    struct Case {
        double value;
        int precision;
        bool thousands;
        const char* expected;
    };
    // Rounding works on the exact binary value. 0.125 and 0.375 are true halves and go to the even
    // digit, 0,12 and 0,38. Rounding comes before grouping, so 999.999 carries over into 1.000,00,
    // and a negative value that rounds to zero loses its sign.
    const Case cases[] = {
        {0, 2, false, "0,00"},          {1234.5, 2, true, "1.234,50"},
        {1234.5, 2, false, "1234,50"},  {-1234567.891, 3, true, "-1.234.567,891"},
        {2.675, 2, false, "2,67"},                                 // 2.675 lies below the half
        {0.125, 2, false, "0,12"},      {0.375, 2, false, "0,38"}, // exact halves go to even
        {2.5, 0, false, "2"},           {3.5, 0, false, "4"},
        {-0.001, 2, false, "0,00"},     {0.1234567, 7, false, "0,1234567"},
        {999.999, 2, true, "1.000,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloatDisplay(c.value, c.precision, c.thousands), QString::fromUtf8(c.expected)) << c.value;
    // The picture is written with a point for decimals and a comma for grouping whatever the
    // locale, unlike the displayed text.
    EXPECT_EQ(FloatPicture(2, false), "#0.00");
    EXPECT_EQ(FloatPicture(2, true), ",#0.00");
    EXPECT_EQ(FloatPicture(0, false), "#0");
    // A value that is no number is shown as zero, so the edit never displays "nan".
    EXPECT_EQ(FormatFloatDisplay(std::nan(""), 2, false), "0,00");

    TFloatEdit edit;
    EXPECT_EQ(edit.text(), "0,00");
    edit.SetValue(3.14159);
    // Changing the precision reads the current text back. At two decimals 3.14159 stood there as
    // 3,14, so the third decimal comes out as 0 and the digits that were not shown are lost.
    edit.SetPrecision(3);
    EXPECT_EQ(edit.text(), "3,140"); // the value the text showed, with three decimals
    EXPECT_EQ(edit.DisplayFormat(), "#0.000");
}

TEST_F(NumEditTest, MaxLengthFollowsTheBounds)
{
    TNumEdit edit;
    EXPECT_EQ(edit.MaxLength(), 0); // MaxValue never assigned: no limit
    edit.SetMinValue(-5);
    EXPECT_EQ(edit.MaxLength(), 0);
    edit.SetMaxValue(100000);
    // The limit is the length of the longer bound written out. 100000 needs 6 characters and -5
    // only 2, so 6 wins. A lower bound alone does not start a limit, as the step before shows.
    EXPECT_EQ(edit.MaxLength(), 6);
    edit.SetMinValue(-100000); // the lower bound needs 7 characters and gets them
    EXPECT_EQ(edit.MaxLength(), 7);

    // The limit holds for typing, never for text the program sets.
    TNumEdit small;
    small.SetMaxValue(99);
    // A new edit already holds a number, which would use up part of the two characters that 99
    // allows.
    small.clear();
    Type(&small, "123");
    EXPECT_EQ(small.text(), "12");
    // The value lies beyond both the limit of two characters and the upper bound, yet it appears
    // whole: SetValue neither cuts nor clamps here.
    small.SetValue(123456);
    EXPECT_EQ(small.text(), "123456");
}

TEST_F(NumEditTest, MinusOnlyAtTheStart)
{
    struct Case {
        const char* text;
        int cursor; // -1: all selected
        const char* expected;
    };
    // The cursor position alone decides. With everything selected the typed minus replaces the
    // text and so stands at the start. In the last row the filter does not look at what follows,
    // and --5 results, which the readers treat as no number.
    const Case cases[] = {
        {"12", 0, "-12"}, {"12", 1, "12"},  {"12", 2, "12"},
        {"12", -1, "-"},  {"-5", 0, "--5"}, // a minus already there does not stop another at the start
    };
    for (const Case& c : cases) {
        // Both kinds of edit go through the same rows by way of their common base class, so the
        // rule for the minus has to hold for integers and floats alike.
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<TCustomNumEdit> edit;
            if (kind == 0)
                edit = std::make_unique<TNumEdit>();
            else
                edit = std::make_unique<TFloatEdit>();
            edit->setText(QString::fromUtf8(c.text));
            if (c.cursor < 0)
                edit->selectAll();
            else
                edit->setCursorPosition(c.cursor);
            QTest::keyClick(edit.get(), Qt::Key_Minus, Qt::NoModifier);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected)) << c.text << " at " << c.cursor << " kind " << kind;
        }
    }
}

TEST_F(NumEditTest, KeyFilter)
{
    TNumEdit num;
    num.clear();
    // No upper bound was assigned, so there is no length limit and only the filter decides what is
    // missing. The integer edit refuses both separators, even the one it would drop when reading.
    Type(&num, "1a2b.3,4 5");
    EXPECT_EQ(num.text(), "12345");
    TFloatEdit flt;
    flt.clear();
    Type(&flt, "1a2,5x.0");
    EXPECT_EQ(flt.text(), "12,5.0"); // both separators of the locale pass
    // Backspace has to get through although it is neither a digit nor a separator.
    QTest::keyClick(&flt, Qt::Key_Backspace);
    EXPECT_EQ(flt.text(), "12,5.");

    // A handler may swallow or change an accepted character.
    num.clear();
    // The handler gets the character by reference, and what it leaves there is inserted. A null
    // character inserts nothing. Typing 1234 therefore gives 1, 2, nothing for the 3, and 9 for
    // the 4.
    num.OnKeyPress = [](QObject*, QChar& key) {
        if (key == u'3')
            key = QChar();
        else if (key == u'4')
            key = u'9';
    };
    Type(&num, "1234");
    EXPECT_EQ(num.text(), "129");
}

TEST_F(NumEditTest, ChangeNoticeBeforeAndAfterEachKey)
{
    TNumEdit edit;
    edit.SetMaxValue(99);
    edit.clear();
    int changes = 0;
    // Connected only after the bound and the clearing, so that the counter holds nothing but
    // notices caused by keys.
    QObject::connect(&edit, &TCustomNumEdit::OnChange, [&] { ++changes; });
    QTest::keyClick(&edit, Qt::Key_5);
    EXPECT_EQ(changes, 2);
    QTest::keyClick(&edit, Qt::Key_X); // swallowed: no notice
    EXPECT_EQ(changes, 2);
    QTest::keyClick(&edit, Qt::Key_6);
    EXPECT_EQ(changes, 4);
    // The first notice comes before the character is inserted and the second only if the insertion
    // changed the text. With 99 as the bound the limit is two characters, so the 7 adds one notice
    // to the four.
    QTest::keyClick(&edit, Qt::Key_7); // accepted, but the text is full: the first notice only
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(edit.text(), "56");
}

TEST_F(NumEditTest, EnterSelectsAllAndRewritesLeadingZeros)
{
    TNumEdit edit;
    edit.SetMaxValue(999);
    edit.SetLeadingZeros(true);
    // setText leaves the text as given, without the zeros. That makes it visible that Enter does
    // the rewriting, from 7 to 007.
    edit.setText("7");
    edit.setCursorPosition(1);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "007");
    EXPECT_EQ(edit.selectedText(), "007");
}

TEST_F(NumEditTest, RangeCheckOnLeaving)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TNumEdit;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    // Focus moves only within an active window. Without one neither the check on leaving nor the
    // hasFocus expectations would mean anything, so the test stops here.
    ASSERT_TRUE(ShowActive(window));
    edit->SetCheckRange(true);
    edit->SetSoundOnError(sndWarning);

    // Without a handler: the text stays as typed, one sound, the focus goes.
    {
        SoundCounter sounds;
        edit->setFocus();
        edit->selectAll();
        Type(edit, "150");
        other->setFocus();
        EXPECT_EQ(edit->text(), "150");
        EXPECT_EQ(sounds.Count(), 1);
        EXPECT_EQ(sounds.Last(), sndWarning);
        EXPECT_TRUE(other->hasFocus());
    }
    // A handler that refuses keeps the focus; the value it leaves is set, clamped.
    {
        // A new counter starts at zero. The edit still holds 150 from the block before, and this
        // block relies on that: entering and leaving is enough to raise the range error again.
        SoundCounter sounds;
        int calls = 0;
        edit->OnRangeError = [&](QObject*, int& v, bool& accept) {
            ++calls;
            EXPECT_EQ(v, 150);
            // 500 is outside the range too, which shows that the handler's value is clamped to the
            // upper bound, 100, before it is written. A handler that answers also replaces the
            // sound.
            v = 500;
            accept = false;
        };
        edit->setFocus();
        other->setFocus();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(sounds.Count(), 0);
        // No events are processed in between, so the focus must be back by the time setFocus on
        // the other field returns.
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), "100");
        // Within the range, leaving asks nothing.
        other->setFocus();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(other->hasFocus());
    }
}

TEST_F(NumEditTest, ExitRewritesTheDisplayFormWithoutClamping)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TNumEdit;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    ASSERT_TRUE(ShowActive(window));
    edit->SetMaxValue(100000);
    edit->SetThousands(true);
    edit->setFocus();
    edit->selectAll();
    // The typed digits carry no separator. Only leaving the edit puts it in, although the range
    // check was never switched on.
    Type(edit, "12345");
    other->setFocus();
    EXPECT_EQ(edit->text(), "12.345");

    edit->SetBlankAllowed(true);
    edit->setFocus();
    edit->clear();
    other->setFocus();
    EXPECT_EQ(edit->text(), ""); // an allowed blank stays blank
}

namespace {

enum class TPastePath { Shortcut, ShiftInsert, ContextMenu };

void PasteBy(TCustomNumEdit& edit, TPastePath path)
{
    switch (path) {
    case TPastePath::Shortcut: QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); break;
    case TPastePath::ShiftInsert: QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier); break;
    case TPastePath::ContextMenu: {
        // The edit's own menu: choose "Einfügen" once it is open.
        bool chosen = false;
        // The timer must be set before the event is sent. The menu runs its own event loop inside
        // sendEvent, so code after that call would run only once the menu is closed. The timer
        // fires within that loop and finds the open menu as the active popup.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The entry is found by its exact German text, including the mnemonic sign. If the
            // wording changes, nothing is chosen and the expectation after the event fails.
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("&Einfügen")) {
                    chosen = true;
                    action->trigger();
                }
            // Triggering an action from code does not close the menu. Without this call sendEvent
            // would not return.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&edit, &event);
        EXPECT_TRUE(chosen);
        break;
    }
    }
}

} // namespace

TEST_F(NumEditTest, PasteIsReadAsANumberOnEveryPath)
{
    struct Case {
        const char* clip;
        int min, max;
        bool thousands;
        const char* expected;
    };
    // The clipboard text is cut first and read afterwards. With a limit of 6, "1.234.567" becomes
    // "1.234." and gives 1234. With separators switched on the limit is 6 + 5 / 3 = 7 in whole
    // numbers, "1.234.5" remains and gives 12345. The result is written without separators in both
    // cases.
    const Case cases[] = {
        {"1.234", 0, 100000, false, "1234"},
        {"--5", 0, 100, false, "0"}, // garbage gives the fallback value
        {"12abc", 0, 100, false, "12"},
        {"abc", 5, 100, false, "5"},
        {"7\n8", 0, 100, false, "7"},            // the first line
        {"1.234.567", 0, 999999, false, "1234"}, // cut at the limit of 6 characters
        {"1.234.567", 0, 999999, true, "12345"}, // the limit grows by the separators: 6 + 5 / 3
    };
    for (TPastePath path : {TPastePath::Shortcut, TPastePath::ShiftInsert, TPastePath::ContextMenu}) {
        for (const Case& c : cases) {
            QWidget window;
            auto* edit = new TNumEdit(&window);
            ASSERT_TRUE(ShowActive(window));
            edit->SetMaxValue(c.max);
            edit->SetMinValue(c.min);
            edit->clear();
            edit->setFocus();
            edit->SetThousands(c.thousands);
            // SetThousands may have put a number back into the edit. The paste has to start from
            // an empty text, or old and new digits would mix.
            edit->clear();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
            PasteBy(*edit, path);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected)) << c.clip << " path " << int(path);
            EXPECT_EQ(edit->selectedText(), edit->text()); // AutoSelect
        }
    }
}

TEST_F(NumEditTest, FloatPasteKeepsATextThatReadsAsZero)
{
    TFloatEdit edit;
    edit.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    // A float edit leaves the pasted text standing even if it reads as zero, whereas the integer
    // edit replaces such a text with its fallback value.
    edit.PasteFrom(QClipboard::Clipboard);
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_EQ(edit.Value(), 0.0);
    edit.clear();
    QGuiApplication::clipboard()->setText(QString());
    edit.PasteFrom(QClipboard::Clipboard);
    EXPECT_EQ(edit.text(), "0,00"); // an empty text is written anew
    // A limit of 3 against a clipboard text of 7 characters: the paste comes through whole, and
    // afterwards the old limit is in force again.
    edit.SetMaxLength(3);
    edit.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("12345,5"));
    edit.PasteFrom(QClipboard::Clipboard);
    EXPECT_EQ(edit.text(), "12345,5"); // the limit is lifted while pasting
    EXPECT_EQ(edit.MaxLength(), 3);
}

TEST_F(NumEditTest, ReadOnlyEditTakesNoPaste)
{
    TNumEdit edit;
    edit.setText("42");
    edit.setReadOnly(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // The direct call is tried as well as the shortcut, so the refusal must not depend on the key
    // handling alone.
    edit.PasteFrom(QClipboard::Clipboard);
    EXPECT_EQ(edit.text(), "42");
}

// The offscreen platform has no selection: the middle click is tried in this program's child on a
// private X server, whose clipboard has one.
TEST_F(NumEditTest, MiddleClickPastesTheSelectionAsANumber)
{
    QString output;
    ASSERT_TRUE(TestSupport::RunScreenChild("TAFELWERK_SELECTION_CHILD", "1", "NumEditOnX.Child", output, 120000));
    // The count matters: a child whose filter matched no test would also end without a failure,
    // but would report 0 tests.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// A class of its own gives the child a separate suite name to be started by, while the German
// formats are inherited.
class NumEditOnX : public NumEditTest {};

TEST_F(NumEditOnX, Child)
{
    // Without the variable the test fails at once and names the test that starts it, since the
    // platform of an ordinary run may have no selection.
    ASSERT_EQ(qEnvironmentVariable("TAFELWERK_SELECTION_CHILD"), "1")
        << "runs as the child of NumEditTest.MiddleClickPastesTheSelectionAsANumber";
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    TNumEdit edit;
    edit.SetMaxValue(100000);
    edit.clear();
    // The text tells three behaviours apart: a plain insertion would give 9x9, filtering character
    // by character 99, and reading as a number gives 9.
    QGuiApplication::clipboard()->setText(QStringLiteral("9x9"), QClipboard::Selection);
    QTest::mouseClick(&edit, Qt::MiddleButton);
    EXPECT_EQ(edit.text(), "9");
}

TEST_F(NumEditTest, DropsAndInputMethodsAreShut)
{
    TNumEdit edit;
    // Both ways would bring in text without passing the key filter or the paste reading.
    EXPECT_FALSE(edit.acceptDrops());
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(NumEditTest, EnterGoesToTheDialogsDefaultButton)
{
    QDialog dialog;
    auto* edit = new TNumEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 30);
    // While a default button exists, Enter clicks it and the edit's OnKeyPress is not called. Once
    // the button is no longer the default, the same key reaches the handler and clicks nothing.
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    int presses = 0;
    edit->OnKeyPress = [&](QObject*, QChar&) { ++presses; };
    ASSERT_TRUE(ShowActive(dialog));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 0); // the dialog's key, not the edit's
    ok->setDefault(false);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(NumEditTest, WantTabsKeepsTheTabKey)
{
    QWidget window;
    auto* edit = new TNumEdit(&window);
    // Created after the edit, so it is next in the tab order and receives the focus once the edit
    // lets the Tab key go.
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    ASSERT_TRUE(ShowActive(window));
    int keys = 0;
    edit->OnKeyDown = [&](QObject*, int& key, TShiftState) { keys += key == Qt::Key_Tab; };
    edit->SetWantTabs(true);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "0"); // no tab character gets in
    edit->SetWantTabs(false);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(keys, 2); // OnKeyDown sees the key either way
}
