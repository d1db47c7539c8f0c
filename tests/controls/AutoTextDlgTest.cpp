// The AutoText dialog: composing each page, presetting from placeholders (which must compose to
// the same text again), the range message and the two buttons.
#include "base/ModalForm.h"
#include "controls/AutoTextDlg.h"
#include "controls/ControlsStart.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/NumEdit.h"
#include "controls/ZanPanel.h"
#include "text/AutoText.h"

#include "TestSupport.h"

#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Gives the tests known counters: index 0 is counter A, which stands at 17, and index 2 is counter
// C, which has no end. The counters are global and the dialog is a shared instance, so TearDown
// resets both to keep one test from colouring the next.
class AutoTextDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartControls();
        AutoTextCounters[0] = TAutoTextCounter{17, 1, 99, 1, false};
        AutoTextCounters[2] = TAutoTextCounter{5, 1, AutoTextNoEnd, 1, false};
    }
    void TearDown() override
    {
        // The hook goes first, since its lambda may hold references to locals of the test that has
        // just ended. The dialog is freed while the controls are still started.
        SetModalHook(nullptr);
        TDlgAutoText::FreeInstance();
        AutoTextCounters = {};
        EndControls();
    }
};

// Puts inspect in the place of the user for the modal dialogs that follow, until another hook is
// set or TearDown removes it. The lambda has to press one of the dialog's buttons itself. A dialog
// of another type fails the test and is not inspected.
void Answer(std::function<void(TDlgAutoText&)> inspect)
{
    SetModalHook([inspect](QDialog& dialog) {
        auto* form = dynamic_cast<TDlgAutoText*>(&dialog);
        ASSERT_NE(form, nullptr);
        inspect(*form);
    });
}

void Click(QWidget* w)
{
    // Aims at the box or circle at the left edge, because the centre of a wide control can lie
    // beyond its caption.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

// A value typed into an input and the input left.
void Type(TIntInput* input, int value)
{
    input->SetValue(value);
    // The signal is emitted explicitly, so the dialog's handler runs whether or not SetValue
    // raises it.
    emit input->OnChangeValue();
}

} // namespace

TEST_F(AutoTextDlgTest, EmptyTextOpensTheCounterPage)
{
    TDlgAutoText& dialog = TDlgAutoText::Instance();
    // The instance may have been used before, so the defaults are restored before the preset is
    // read.
    dialog.Reset();
    dialog.Preset(QString());
    EXPECT_EQ(dialog.CurrentPage(), TDlgAutoText::pgCounter);
    EXPECT_EQ(dialog.Format(), "{#A}");
    EXPECT_EQ(dialog.Preview(), "17");
    EXPECT_FALSE(dialog.DigitsInput()->isEnabled());
    EXPECT_FALSE(dialog.OffsetInput()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "AutoText einfügen ...");
    EXPECT_EQ(dialog.size(), QSize(388, 408));
}

TEST_F(AutoTextDlgTest, ComposingThePages)
{
    TDlgAutoText& dialog = TDlgAutoText::Instance();
    dialog.show();
    dialog.Reset();
    dialog.Preset(QString());
    // Counter C, end value, at least 5 digits, offset -3.
    Click(dialog.CounterRadio(2));
    Click(dialog.EndValueRadio());
    Click(dialog.DigitsBox());
    EXPECT_TRUE(dialog.DigitsInput()->isEnabled());
    Type(dialog.DigitsInput(), 5);
    Click(dialog.OffsetBox());
    Type(dialog.OffsetInput(), -3);
    // Each control adds its part in a fixed order: C from the radio button, E for the end value, 5
    // from the digits and -3 from the offset.
    EXPECT_EQ(dialog.Format(), "{#CE5-3}");
    EXPECT_EQ(dialog.Preview(), ExpandAutoText("{#CE5-3}"));
    EXPECT_TRUE(dialog.Preview().contains(QChar(0x2014))); // a counter without end

    // The date with the short month name, separators "." and "[Lz]".
    dialog.Pages()->setCurrentIndex(TDlgAutoText::pgDate);
    // A page without a chosen format composes to its bare sign, and its format controls stay off
    // until the format radio button is clicked.
    EXPECT_EQ(dialog.Format(), "{&}");
    EXPECT_FALSE(dialog.DateFormatPanel()->Enabled());
    Click(dialog.DateFormatRadio());
    EXPECT_TRUE(dialog.DateFormatPanel()->Enabled());
    // The doubled backslashes are C++ escapes; the format holds a single one between the values.
    EXPECT_EQ(dialog.Format(), "{&T\\M\\JJ}");
    dialog.DateSeparator(0)->SetText(".");
    emit dialog.DateSeparator(0)->OnChange();
    dialog.DateSeparator(1)->SetText("[Lz]");
    emit dialog.DateSeparator(1)->OnChange();
    Click(dialog.DateBox(2));
    // Read in order: T, the separator ".", MMM from box 2, a space for "[Lz]", and JJ.
    EXPECT_EQ(dialog.Format(), "{&T.MMM JJ}");
    // The month boxes exclude each other; a value chosen twice carries its offset twice.
    Click(dialog.DateBox(3));
    EXPECT_FALSE(dialog.DateBox(2)->Checked());
    EXPECT_EQ(dialog.Format(), "{&T.MMMM JJ}");
    dialog.DateValue(2)->SetItemIndex(1);
    emit dialog.DateValue(2)->OnChange();
    Type(dialog.DateShift(0), 2);
    // The shift belongs to the kind of value, not to its place. With the day chosen in the first
    // and the third place, one shift of 2 shows up in both.
    EXPECT_EQ(dialog.Format(), "{&T+2.MMMM T+2}");
    // No signal is emitted here, so the change of source must reach the format through
    // SetItemIndex alone; it swaps the leading & for %.
    dialog.DateSource()->SetItemIndex(1);
    EXPECT_EQ(dialog.Format(), "{%T+2.MMMM T+2}");

    // The time: "[Std]" writes ";", with and without seconds.
    dialog.Pages()->setCurrentIndex(TDlgAutoText::pgTime);
    EXPECT_EQ(dialog.Format(), "{!}");
    EXPECT_FALSE(dialog.TimeShift(2)->isEnabled());
    Click(dialog.TimeFormatRadio());
    EXPECT_EQ(dialog.Format(), "{!hh;mm;ss}");
    EXPECT_TRUE(dialog.TimeShift(2)->isEnabled());
    // Taking the seconds out also drops the separator before them, and switches off box 3 and the
    // shift of the seconds.
    Click(dialog.TimeBox(2));
    EXPECT_EQ(dialog.Format(), "{!hh;mm}");
    EXPECT_FALSE(dialog.TimeBox(3)->isEnabled());
    EXPECT_FALSE(dialog.TimeShift(2)->isEnabled());
    Type(dialog.TimeShift(0), -5);
    dialog.TimeSeparator()->SetText(":");
    emit dialog.TimeSeparator()->OnChange();
    // The shift stands right behind its value, before the separator.
    EXPECT_EQ(dialog.Format(), "{!hh-5:mm}");

    // The week and the random number.
    dialog.Pages()->setCurrentIndex(TDlgAutoText::pgWeek);
    EXPECT_EQ(dialog.Format(), "{/}");
    Click(dialog.WeekFormatRadio());
    EXPECT_EQ(dialog.Format(), "{/W/JJ}");
    Click(dialog.WeekBox(0));
    Click(dialog.WeekBox(1));
    Type(dialog.WeekShift(1), 1);
    // Box 0 doubles the W, box 1 widens the year to four letters, and the shift with index 1 goes
    // to the year.
    EXPECT_EQ(dialog.Format(), "{/WW/JJJJ+1}");
    dialog.Pages()->setCurrentIndex(TDlgAutoText::pgRandom);
    EXPECT_EQ(dialog.Format(), "{?3}");
    Click(dialog.RandomZeros());
    Type(dialog.RandomDigits(), 5);
    // The leading 0 asks for zeros and the digit after it is the count, so "{?3}" becomes "{?05}".
    EXPECT_EQ(dialog.Format(), "{?05}");
    // The pictures are only written out for viewing; nothing compares them.
    dialog.grab().save(TestSupport::OutputPath("autotext/random.png"));
    dialog.Pages()->setCurrentIndex(TDlgAutoText::pgDate);
    dialog.grab().save(TestSupport::OutputPath("autotext/date.png"));
    dialog.Pages()->setCurrentIndex(TDlgAutoText::pgTime);
    dialog.grab().save(TestSupport::OutputPath("autotext/time.png"));
}

TEST_F(AutoTextDlgTest, PresetThenComposeGivesThePlaceholderBack)
{
    struct Case {
        const char* placeholder;
        TDlgAutoText::TPage page;
    };
    // These placeholders are all in the form the dialog itself writes. Others are accepted too but
    // come back changed, as the cases in PresetControls show.
    const Case cases[] = {
        {"{#A}", TDlgAutoText::pgCounter},
        {"{#CE5-3}", TDlgAutoText::pgCounter},
        {"{#B}", TDlgAutoText::pgCounter},
        {"{#B-7}", TDlgAutoText::pgCounter},
        {"{#AS3+12}", TDlgAutoText::pgCounter},
        {"{#D9}", TDlgAutoText::pgCounter},
        {"{&}", TDlgAutoText::pgDate},
        {"{%}", TDlgAutoText::pgDate},
        {"{&T.MMM JJ}", TDlgAutoText::pgDate},
        {"{&TTMMJJJJ}", TDlgAutoText::pgDate},
        {"{%TT-MM-JJJJ}", TDlgAutoText::pgDate},
        {"{&T+14\\MM\\JJ}", TDlgAutoText::pgDate},
        {"{&JJJJ|MMMM-2}", TDlgAutoText::pgDate},
        {"{&MM/TT}", TDlgAutoText::pgDate},
        {"{!}", TDlgAutoText::pgTime},
        {"{!hh;mm;ss}", TDlgAutoText::pgTime},
        {"{!hh-5:mm}", TDlgAutoText::pgTime},
        {"{!h/m}", TDlgAutoText::pgTime},
        {"{!hh mm+30 ss-10}", TDlgAutoText::pgTime},
        {"{!hhmm}", TDlgAutoText::pgTime},
        {"{/}", TDlgAutoText::pgWeek},
        {"{\\}", TDlgAutoText::pgWeek},
        {"{/WW/JJJJ}", TDlgAutoText::pgWeek},
        {"{\\W-JJ+1}", TDlgAutoText::pgWeek},
        {"{/JJ WW-2}", TDlgAutoText::pgWeek},
        {"{?3}", TDlgAutoText::pgRandom},
        {"{?05}", TDlgAutoText::pgRandom},
        {"{?9}", TDlgAutoText::pgRandom},
    };
    TDlgAutoText& dialog = TDlgAutoText::Instance();
    for (const Case& c : cases) {
        // Without the reset a control could keep its state from the case before: the end value,
        // digits and offset of "{#CE5-3}" would spoil "{#B}", which follows it.
        dialog.Reset();
        dialog.Preset(QString::fromUtf8(c.placeholder));
        EXPECT_EQ(dialog.CurrentPage(), c.page) << c.placeholder;
        EXPECT_EQ(dialog.Format(), QString::fromUtf8(c.placeholder));
    }
}

TEST_F(AutoTextDlgTest, PresetControls)
{
    TDlgAutoText& dialog = TDlgAutoText::Instance();
    dialog.Reset();
    dialog.Preset("{!hh-5:mm}");
    EXPECT_EQ(dialog.TimeShift(0)->Value(), -5);
    EXPECT_EQ(dialog.TimeSeparator()->Text(), ":");
    EXPECT_TRUE(dialog.TimeFormatRadio()->isChecked());
    EXPECT_FALSE(dialog.TimeBox(2)->Checked());

    dialog.Reset();
    dialog.Preset("{&TTMMJJJJ}");
    EXPECT_EQ(dialog.DateValue(0)->Text(), "Tag");
    // Values that touch, as in TTMMJJJJ, are told apart by the change of letter, and the separator
    // between them reads "(ohne)".
    EXPECT_EQ(dialog.DateSeparator(0)->Text(), "(ohne)");
    EXPECT_EQ(dialog.DateValue(1)->Text(), "Monat");
    EXPECT_EQ(dialog.DateSeparator(1)->Text(), "(ohne)");
    EXPECT_EQ(dialog.DateValue(2)->Text(), "Jahr");
    // Boxes 0, 1 and 4 stand for the long forms TT, MM and JJJJ.
    EXPECT_TRUE(dialog.DateBox(0)->Checked());
    EXPECT_TRUE(dialog.DateBox(1)->Checked());
    EXPECT_TRUE(dialog.DateBox(4)->Checked());

    dialog.Reset();
    dialog.Preset("{#B}");
    EXPECT_TRUE(dialog.CounterRadio(1)->isChecked());
    // A placeholder without an offset leaves the box off; the next one, with -7, has to check it
    // and enable its input.
    EXPECT_FALSE(dialog.OffsetBox()->Checked());
    dialog.Reset();
    dialog.Preset("{#B-7}");
    EXPECT_TRUE(dialog.OffsetBox()->Checked());
    EXPECT_EQ(dialog.OffsetInput()->Value(), -7);
    EXPECT_TRUE(dialog.OffsetInput()->isEnabled());

    dialog.Reset();
    dialog.Preset("{?05}");
    EXPECT_TRUE(dialog.RandomZeros()->Checked());
    EXPECT_EQ(dialog.RandomDigits()->Value(), 5);

    // An unexpected character ends the reading; what was read stays and is composed.
    struct Case {
        const char* in;
        const char* composed;
    };
    // "{&T.Mx J}" stops at the x and keeps T.M, while "{#X3}" names no known counter and stays at
    // the default. In "{&T.M.J.T}" the fourth value has no place and is dropped, and the single J
    // is written as JJ.
    for (const Case c :
         {Case{"{&T.Mx J}", "{&T.M}"}, Case{"{/Wx}", "{/W}"}, Case{"{#X3}", "{#A}"}, Case{"{#Q}", "{#A}"},
          Case{"ohne Klammer", "{#A}"}, Case{"{?x}", "{?3}"}, Case{"{&T.M.J.T}", "{&T.M.JJ}"}}) {
        dialog.Reset();
        dialog.Preset(c.in);
        EXPECT_EQ(dialog.Format(), c.composed) << c.in;
    }
    // The same text again, now looking at the controls: the third value, never reached, is empty
    // and the separator before it is "(ohne)".
    dialog.Reset();
    dialog.Preset("{&T.Mx J}");
    EXPECT_EQ(dialog.CurrentPage(), TDlgAutoText::pgDate);
    EXPECT_EQ(dialog.DateValue(2)->Text(), QString());
    EXPECT_EQ(dialog.DateSeparator(1)->Text(), "(ohne)");
}

TEST_F(AutoTextDlgTest, TakingDiscardingAndResetting)
{
    Answer([](TDlgAutoText& dialog) {
        EXPECT_EQ(dialog.CurrentPage(), TDlgAutoText::pgRandom);
        Click(dialog.RandomZeros());
        // The preset "{?04}" had the zeros on, so the click takes them off. Discarding must then
        // leave the caller's text as it was, although the dialog held "{?4}".
        EXPECT_EQ(dialog.Format(), "{?4}");
        QTest::mouseClick(dialog.DiscardButton(), Qt::LeftButton);
    });
    QString text = "{?04}";
    EXPECT_FALSE(TDlgAutoText::Execute(text));
    EXPECT_EQ(text, "{?04}");

    Answer([](TDlgAutoText& dialog) {
        // Each call starts from the defaults.
        EXPECT_EQ(dialog.CurrentPage(), TDlgAutoText::pgCounter);
        // The discarded call left 4 digits in the shared instance; finding 3 here proves that
        // Execute resets it.
        EXPECT_FALSE(dialog.RandomZeros()->Checked());
        EXPECT_EQ(dialog.RandomDigits()->Value(), 3);
        Click(dialog.StartValueRadio());
        QTest::mouseClick(dialog.TakeButton(), Qt::LeftButton);
    });
    text.clear();
    EXPECT_TRUE(TDlgAutoText::Execute(text));
    // Start value on the default counter A: the S follows the counter's letter.
    EXPECT_EQ(text, "{#AS}");
}

TEST_F(AutoTextDlgTest, ValueOutsideTheRangeIsReported)
{
    QStringList titles, texts;
    // The message box passes through the same modal hook. Its title and text are collected, and
    // done() closes it so that validation can go on.
    SetModalHook([&](QDialog& dialog) {
        titles << dialog.windowTitle();
        texts << dialog.accessibleDescription();
        dialog.done(mrOk);
    });
    TDlgAutoText& dialog = TDlgAutoText::Instance();
    dialog.show();
    dialog.Reset();
    dialog.Preset("{?3}");
    // Writing into the inner edit leaves the range check to ValidateValue, which finds 12 outside
    // 1 to 9.
    dialog.RandomDigits()->Edit()->setText("12");
    EXPECT_FALSE(dialog.RandomDigits()->ValidateValue());
    // An ASSERT, because titles[0] and texts[0] below need an entry.
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], "Fehlerhafter Wert!");
    EXPECT_TRUE(texts[0].contains("Der eingegeben Wert muss")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("zwischen 1 und 9 liegen!")) << texts[0].toStdString();
    dialog.OffsetInput()->Edit()->setText("-2000");
    EXPECT_FALSE(dialog.OffsetInput()->ValidateValue());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].contains("zwischen -1000 und 1000 liegen!")) << texts[1].toStdString();
}
