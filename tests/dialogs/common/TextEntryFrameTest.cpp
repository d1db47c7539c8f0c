// The text entry frame with its font and formatting neighbours on real form and shape fields: the
// typing pause, the conditional hyphen, the style buttons, the area font and the symbol dialog.
#include "DialogFixture.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/PromptEdit.h"
#include "controls/SpeedBtn.h"
#include "dialogs/common/Frame_Text.h"
#include "dialogs/common/Frame_TextButtons.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/text/CharListBoxes.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "fields/FeldTextBasis.h"
#include "text/FontInfo.h"
#include "text/TextInfo.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>

using namespace DialogTest;

namespace {

// Runs the text entry frame beside its font and formatting frames, once on a form field and once
// on a shape field. Entry is initialised with the field and both neighbours, so one input can
// reach the field, the font frame and the formatting frame. Typed text goes into the field at
// once, while OnChange, counted in Changes, waits for a 500 ms pause or for the host to be hidden;
// the style buttons report without that wait. The modal hook must be set before a press that opens
// a dialog, because the press returns after the dialog has closed.
class TextEntryFrame : public DialogEditor, public ::testing::WithParamInterface<int> {
protected:
    // Order matters: the field gets its text, alignment and font first, then the font and
    // formatting frames load from it, and Entry comes last because Init takes both of them. Host
    // is shown at the end, since hiding a widget that was never shown would send no hide event.
    TextEntryFrame()
    {
        auto* column = new QVBoxLayout(&Host);
        column->addWidget(Font = new TFraSchrift);
        column->addWidget(Infos = new TFraTextInfos);
        column->addWidget(Entry = new TFraText);
        Entry->OnChange = [this] { ++Changes; };
        // The cast is unchecked, so the suite's parameters must be field types derived from
        // TFeldTextBasis.
        Field = static_cast<TFeldTextBasis*>(AddExisting(GetParam()));
        Field->SetText("Hallo");
        Field->Layout().NewHorzAlignment = 2;
        Field->SetUseAreaFont(false);
        Field->OwnFont().SetName("Liberation Sans");
        Font->Init(&Field->OwnFont(), nullptr, "Schrift", Field->Text(), false);
        // The shape's options differ from the form's by bit 0x100, which offers tmFitShape.
        Infos->Load(Field->Layout(), GetParam() == ftShape ? 0x1E0 : 0xE0);
        Entry->Init(Field, Font, Infos);
        Infos->SetText(Field->Text());
        Host.show();
    }
    // Frees the shared symbol dialog, so that no instance is carried from one test into the next.
    ~TextEntryFrame() override { TDlgSonderzeichen::FreeInstance(); }
    TCustomSpeedBtn* Button(TFraTextButtons::TButton b) { return Entry->Buttons()->Button(b); }
    void Press(TFraTextButtons::TButton b) { QTest::mouseClick(Button(b), Qt::LeftButton); }

    QWidget Host;
    // The three frames belong to Host: the layout made on it reparents them, and they are deleted
    // with it.
    TFraSchrift* Font;
    TFraTextInfos* Infos;
    TFraText* Entry;
    TFeldTextBasis* Field;
    int Changes = 0;
};

} // namespace

TEST_P(TextEntryFrame, InitShowsTheFieldText)
{
    EXPECT_EQ(Entry->Memo()->toPlainText(), "Hallo");
    // The fixture's NewHorzAlignment of 2 arrives in the memo as right-justified.
    EXPECT_EQ(Entry->Memo()->Alignment(), taRightJustify);
    EXPECT_EQ(Entry->Memo()->Prompt(), "Geben Sie hier den Text ein,\r\nder innerhalb der Form erscheinen soll.");
    // The memo does not take over Liberation Sans from the field; the symbol test below sees it
    // change to Wingdings.
    EXPECT_EQ(Entry->Memo()->font().family(), "Arial");
    EXPECT_EQ(Button(TFraTextButtons::btBereichSchrift)->toolTip(), "Auf Bereichsschrift zurücksetzten");
    EXPECT_TRUE(Button(TFraTextButtons::btUnterstrichen)->isHidden());
    // Filling the memo in Init must not count as an edit by the user.
    EXPECT_EQ(Changes, 0);
}

TEST_P(TextEntryFrame, ThreeFastKeysMakeOneChangeAfterThePause)
{
    Entry->Memo()->setFocus();
    // The caret goes to the end so that the keys append to "Hallo", wherever Init left it.
    QTextCursor end = Entry->Memo()->textCursor();
    end.movePosition(QTextCursor::End);
    Entry->Memo()->setTextCursor(end);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(Entry->Memo(), "abc");
    EXPECT_EQ(Field->Text(), "Halloabc") << "the text is set at once";
    EXPECT_EQ(Changes, 0);
    EXPECT_TRUE(Entry->Timer()->isActive());
    EXPECT_EQ(Entry->Timer()->interval(), 500);
    QTest::qWaitFor([this] { return Changes > 0; }, 2000);
    // The clock started before the first key, so a report sooner than 500 ms would mean that a key
    // had skipped the pause.
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_EQ(Changes, 1);
    // A short further wait shows that the three keys do not lead to a second, late report.
    QTest::qWait(100);
    EXPECT_EQ(Changes, 1);
    // A line break reaches the formatting frame after the pause: "Senkrecht" goes.
    EXPECT_TRUE(Infos->Direction(tmVertical)->isEnabled());
    // The memo's new paragraph is stored as CR LF, and this is what makes the text multi-line for
    // the formatting frame.
    QTest::keyClick(Entry->Memo(), Qt::Key_Return);
    EXPECT_EQ(Field->Text(), "Halloabc\r\n");
    QTest::qWaitFor([this] { return Changes > 1; }, 2000);
    EXPECT_FALSE(Infos->Direction(tmVertical)->isEnabled());
}

TEST_P(TextEntryFrame, ClosingAppliesThePendingTextAndStopsTheTimer)
{
    QTest::keyClicks(Entry->Memo(), "x");
    ASSERT_TRUE(Entry->Timer()->isActive());
    // Hiding has to deliver the pending report itself, because the timer is stopped before it can
    // fire.
    Host.hide();
    EXPECT_FALSE(Entry->Timer()->isActive());
    EXPECT_EQ(Changes, 1);
    // The field may go now: nothing refers to it any more.
    ClearFields();
    // 650 ms is longer than the 500 ms interval, so a timer left running would fire here, after
    // the field has gone.
    QTest::qWait(650);
    EXPECT_EQ(Changes, 1);
}

TEST_P(TextEntryFrame, CtrlMinusInsertsTheConditionalHyphenOnly)
{
    QTextCursor cursor = Entry->Memo()->textCursor();
    // Positions 2 to 4 select "ll" in "Hallo". The hyphen U+00A6 replaces the selection, giving
    // "Ha¦o", and no plain minus is added.
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    Entry->Memo()->setTextCursor(cursor);
    QTest::keyClick(Entry->Memo(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Field->Text(), QString("Ha") + QChar(0xA6) + "o");
    // The button inserts at the caret, now behind the first hyphen, so a second one follows it.
    Press(TFraTextButtons::btTrennstelle);
    EXPECT_EQ(Field->Text(), QString("Ha") + QChar(0xA6) + QChar(0xA6) + "o");
}

TEST_P(TextEntryFrame, StyleButtonsFollowTheFacesOfTheFamily)
{
    EXPECT_TRUE(Button(TFraTextButtons::btFett)->isEnabled());
    Press(TFraTextButtons::btFett);
    EXPECT_TRUE(Field->OwnFont().GetBold());
    EXPECT_TRUE(Button(TFraTextButtons::btFett)->Down());
    Press(TFraTextButtons::btKursiv);
    EXPECT_TRUE(Field->OwnFont().GetItalic());
    // Two presses make two reports straight away, with no pause to merge them.
    EXPECT_EQ(Changes, 2);
    // A family with the regular face only: no bold, no italic; "Normal" keeps the bold bit.
    Field->OwnFont().SetName("DejaVu Math TeX Gyre");
    // Bit 1 is bold and bit 2 italic. They are set past the frame, so Init must run again before
    // the buttons can follow the new family.
    Field->OwnFont().Style = 1 | 2;
    Entry->Init(Field, Font, Infos);
    EXPECT_FALSE(Button(TFraTextButtons::btFett)->isEnabled());
    EXPECT_FALSE(Button(TFraTextButtons::btKursiv)->isEnabled());
    // Style goes from 3 to 1: the italic bit is cleared, while bold stays in a family that has no
    // bold face.
    Press(TFraTextButtons::btNormal);
    EXPECT_TRUE(Field->OwnFont().Style & 1) << "bold stays";
    EXPECT_FALSE(Field->OwnFont().Style & 2);
}

TEST_P(TextEntryFrame, TheAreaFontKeepsTheOwnFont)
{
    Field->OwnFont().SetItalic(true);
    Press(TFraTextButtons::btBereichSchrift);
    EXPECT_TRUE(Field->UseAreaFont());
    EXPECT_TRUE(Font->UseAreaFont());
    EXPECT_EQ(Field->OwnFont().GetName(), "Liberation Sans");
    EXPECT_TRUE(Field->OwnFont().GetItalic());
    // A style button leaves the area font and works on the kept own font, so the earlier italic is
    // still there beside the new bold.
    Press(TFraTextButtons::btFett);
    EXPECT_FALSE(Field->UseAreaFont());
    EXPECT_FALSE(Font->UseAreaFont());
    EXPECT_TRUE(Field->OwnFont().GetBold());
    EXPECT_TRUE(Field->OwnFont().GetItalic());
}

TEST_P(TextEntryFrame, WingdingsChosenInSymbolModeBecomesTheFieldsFont)
{
    QTextCursor end = Entry->Memo()->textCursor();
    end.movePosition(QTextCursor::End);
    Entry->Memo()->setTextCursor(end);
    int questions = 0;
    // The hook sees every modal window: the symbol dialog is served by type, and any other window
    // counts as a question and is answered with Yes.
    SetModalHook([&questions](QDialog& window) {
        if (auto* dialog = qobject_cast<TDlgSonderzeichen*>(&window)) {
            EXPECT_EQ(dialog->FontName(), "Wingdings");
            // Cell 0x4A is the character "J", which is appended at the caret and gives "HalloJ".
            QTest::mouseClick(dialog->Grid(), Qt::LeftButton, {}, TCharListBox::CellRect(0x4A).center());
            dialog->done(mrOk);
            return;
        }
        ++questions;
        window.done(mrYes);
    });
    Press(TFraTextButtons::btSymbole);
    SetModalHook(nullptr);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(Field->OwnFont().GetName(), "Wingdings");
    EXPECT_FALSE(Field->UseAreaFont());
    EXPECT_EQ(Field->Text(), "HalloJ");
    EXPECT_EQ(Entry->Memo()->font().family(), "Wingdings");
    // The count is a lower bound, as the typing pause of the inserted character may still be
    // running.
    EXPECT_GE(Changes, 1);
    // Cancelled: nothing. The inserted character's typing pause ends first, so that its own change
    // (late on a busy machine) is not taken for one of the cancelled dialog.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Entry->Timer()->isActive(); }, 5000));
    const int before = Changes;
    SetModalHook([](QDialog& window) { window.done(mrCancel); });
    Press(TFraTextButtons::btSonderzeichen);
    SetModalHook(nullptr);
    EXPECT_EQ(Field->Text(), "HalloJ");
    EXPECT_EQ(Changes, before);
}

TEST_P(TextEntryFrame, ActionButtonsComeUpAfterTheirClick)
{
    // The dialogs some of them open are cancelled.
    SetModalHook([](QDialog& window) { window.done(mrCancel); });
    // Bold is pressed first so that one style button is down for a reason; the loop then leaves
    // out bold and italic, which show the font's state.
    Press(TFraTextButtons::btFett);
    ASSERT_TRUE(Button(TFraTextButtons::btFett)->Down());
    for (const TFraTextButtons::TButton b :
         {TFraTextButtons::btSchrift, TFraTextButtons::btNormal, TFraTextButtons::btSonderzeichen,
          TFraTextButtons::btSymbole, TFraTextButtons::btBereichSchrift, TFraTextButtons::btTrennstelle,
          TFraTextButtons::btNormal}) {
        Press(b);
        for (int other = 0; other < TFraTextButtons::ButtonCount; ++other) {
            const auto o = TFraTextButtons::TButton(other);
            if (o != TFraTextButtons::btFett && o != TFraTextButtons::btKursiv)
                EXPECT_FALSE(Button(o)->Down()) << "after " << b << ": " << other;
        }
    }
    SetModalHook(nullptr);
    // The style buttons still follow the font.
    EXPECT_EQ(Button(TFraTextButtons::btFett)->Down(), Field->OwnFont().GetBold());
}

INSTANTIATE_TEST_SUITE_P(FormAndShape, TextEntryFrame, ::testing::Values(int(ftForm), int(ftShape)));
