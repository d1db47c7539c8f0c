// The text field dialog on real text fields through the editor's dispatch: the text source pages
// and the modes they set, the data-field list kept per page, the recording list's enabling and
// units, the font row, Verwerfen after typing, and the redraw pause after the dialog is gone.
#include "DialogFixture.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/PromptEdit.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanPanel.h"
#include "datasources/TWK_Zentral.h"
#include "dialogs/common/Frame_TextButtons.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/text/DlgFeldText.h"
#include "fields/FeldText.h"
#include "text/FontInfo.h"

#include <QTimer>

using namespace DialogTest;

namespace {

// Drives the text field dialog through the editor while it is modal. A test usually puts a field
// in the document with AddText and hands its steps to Run, which opens the dialog, performs the
// steps inside it and leaves by the button bar; the tests of new fields set up TModalAnswers
// themselves and call PlaceNew. The dialog writes to the field while it is open, so the steps
// check controls and field side by side, and the checks after the run show what the exit kept.
// Controls without an accessor are found by object name, and an unknown name is reported as a
// failure.
template <typename T>
T* Child(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class TextDialog : public DialogEditor {
protected:
    // The entries of the data-field list are read as TDataID pointers, so the catalogue has to
    // exist for as long as a dialog can be open.
    TextDialog() { BuildDataIDCatalogue(); }
    ~TextDialog() override { ClearDataIDCatalogue(); }

    // Sets the text directly on the field and then marks the document saved, so the field with its
    // text is the starting state and not a change made by the test.
    TFeldText* AddText(const QString& text)
    {
        auto* field = static_cast<TFeldText*>(AddExisting(ftText));
        field->SetText(text);
        T.Doc.MarkSaved();
        return field;
    }
    // Runs the dialog on the current field with the steps, then leaves it with the exit given
    // (the steps may also leave it themselves).
    TFieldDialogDispatch::TOutcome Run(const std::function<void(TDlgFeldText&)>& steps,
                                       int exit = TFraDlgButtons::acUebernehmen)
    {
        // The cast holds only while the current field is a text field. A failed ASSERT in the
        // steps returns from the steps alone; the dialog is then still visible and is closed by
        // the bar click, so the run does not hang. Steps that close the dialog themselves are
        // covered by the same check.
        TModalAnswers answers([&](TFieldDialog& d) {
            auto& dialog = static_cast<TDlgFeldText&>(d);
            steps(dialog);
            if (dialog.isVisible())
                ClickBar(dialog, exit);
        });
        // Returns only after the dialog is closed, so steps may capture the test's locals by
        // reference.
        const auto outcome = Dispatch.EditCurrentField(-1);
        // The messages are copied because answers ends with this function. Each run replaces those
        // of the run before.
        Messages = answers.Messages;
        return outcome;
    }
    // The page is an index into the source pages inside the first dialog page, not into the pages
    // of the dialog itself.
    static void ShowSource(TDlgFeldText& dialog, int page)
    {
        dialog.SourcePages()->SetTabIndex(page);
        QCoreApplication::processEvents();
    }

    QStringList Messages;
};

} // namespace

TEST_F(TextDialog, ANewFieldOpensOnTheFixedTextWithTheButtonsOn)
{
    T.Doc.ClearUndo();
    // The document has to be empty before the snapshot is taken, because the undo at the end is
    // compared with it.
    ClearFields();
    T.Doc.MarkSaved();
    const QByteArray empty = T.Data();
    TModalAnswers answers([&](TFieldDialog& d) {
        auto& dialog = static_cast<TDlgFeldText&>(d);
        EXPECT_EQ(dialog.SourcePages()->ActivePage()->objectName(), "TSFixText");
        EXPECT_TRUE(dialog.FixTextMemo()->toPlainText().isEmpty());
        EXPECT_EQ(dialog.FixTextMemo()->Prompt(), "Geben Sie hier den statischen Text ein.");
        EXPECT_TRUE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled()) << "a new field";
        EXPECT_EQ(dialog.FontRow()->parentWidget(), dialog.SourcePages()->ActivePage());
        dialog.FixTextMemo()->setFocus();
        QTest::keyClicks(dialog.FixTextMemo(), "Hallo");
        QTest::keyClick(dialog.FixTextMemo(), Qt::Key_Return);
        QTest::keyClicks(dialog.FixTextMemo(), "Welt");
        EXPECT_TRUE(dialog.Timer()->isActive());
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    });
    auto* field = static_cast<TFeldText*>(PlaceNew(ftText));
    ASSERT_NE(field, nullptr);
    // The Return key is stored as a carriage return and a line feed, so the two words give 5 + 2 +
    // 4 = 11 characters.
    EXPECT_EQ(field->Text(), "Hallo\r\nWelt");
    EXPECT_EQ(field->GetText(0), "Hallo\r\nWelt");
    EXPECT_EQ(field->Mode(), tmConstant);
    EXPECT_FALSE(field->IsNewField());
    // A new text field keeps only the placing's snapshot.
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Data(), empty);
}

TEST_F(TextDialog, TypingIntoAnEmptyFieldIsUndoneInOneStep)
{
    T.Doc.ClearUndo();
    auto* field = AddText("");
    // Text and display differ here: the stored text is empty, while GetText gives the placeholder.
    EXPECT_EQ(field->GetText(0), EmptyConstantText);
    const QByteArray before = T.Data();
    Run([&](TDlgFeldText& dialog) {
        EXPECT_FALSE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
        dialog.FixTextMemo()->setFocus();
        QTest::keyClicks(dialog.FixTextMemo(), "Hallo");
        EXPECT_TRUE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled())
            << "at once, not after the pause";
    });
    // The field is read through the document's list here and after PopUndo, so the checks do not
    // depend on the old pointer surviving the undo.
    EXPECT_EQ(static_cast<TFeldText*>(T.Doc.Felder().GetItem(0))->GetText(0), "Hallo");
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Data(), before);
    EXPECT_EQ(static_cast<TFeldText*>(T.Doc.Felder().GetItem(0))->GetText(0), EmptyConstantText);
}

TEST_F(TextDialog, EachSourcePageSetsItsModeAndTheDirectionsOfTheRecordingList)
{
    struct TCase {
        int Page;
        int Mode;
        int Help;
        bool DirectionsOffered;
    };
    // The order matters: the dialog opens on page 0 for a constant text, so page 0 stands last and
    // every step is a real change of page.
    const TCase cases[] = {{2, tmRecordings, 166, false},
                           {3, tmCassette, 168, true},
                           {1, tmSerialData, 146, true},
                           {0, tmConstant, 161, true}};
    auto* field = AddText("Probe");
    Run([&](TDlgFeldText& dialog) {
        auto* infos = Child<TFraTextInfos>(dialog, "FraTextInfos");
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Page);
            ShowSource(dialog, c.Page);
            EXPECT_EQ(field->Mode(), c.Mode);
            // The help context belongs to the whole first dialog page and has to follow the source
            // page shown in it.
            EXPECT_EQ(HelpContextOf(dialog.Page(0)), c.Help);
            for (int direction : {5, 6, 7})
                EXPECT_EQ(infos->Direction(direction)->isEnabled(), c.DirectionsOffered) << direction;
            // The handler gets the hint by reference, preset to the general text. It replaces it
            // only for the recording list: page 2 gives RecordingDirectionHint, page 3 keeps
            // DisabledHint.
            QString hint = TFraTextInfos::DisabledHint;
            infos->OnGetDisabledHint(infos->Direction(5), hint);
            EXPECT_EQ(hint,
                      c.Mode == tmRecordings ? TDlgFeldText::RecordingDirectionHint : TFraTextInfos::DisabledHint);
        }
        // The loop ends on the fixed text, so the recording page is shown again to have
        // tmRecordings accepted on leaving.
        ShowSource(dialog, 2);
    });
    EXPECT_EQ(field->Mode(), tmRecordings);
    EXPECT_EQ(field->DataEntry().Code, DataIDNoSource) << "the field had no entry";
}

TEST_F(TextDialog, TheDataFieldListKeepsItsChoicePerPageWithinARun)
{
    auto* field = AddText("Probe");
    int recordingCode = 0;
    Run([&](TDlgFeldText& dialog) {
        // There is one list for several pages. It is moved to the page shown, as its changing
        // parent proves, so this pointer stays good through all the page changes.
        TMyComboBox* list = dialog.DataFieldList();
        ShowSource(dialog, 2);
        ASSERT_GE(list->ItemCount(), 4);
        EXPECT_EQ(list->parentWidget()->objectName(), "TSAufnInfos");
        list->setFocus();
        // Home selects entry 0 and three times Down entry 3, which is why at least four entries
        // are required above. Real keys make the dialog react as it does to a user.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->ItemIndex(), 3);
        recordingCode = reinterpret_cast<const TDataID*>(list->ItemObject(3))->Code;
        EXPECT_EQ(field->DataCode(), recordingCode);
        ShowSource(dialog, 3);
        EXPECT_EQ(list->parentWidget()->objectName(), "TSKassInfos");
        EXPECT_EQ(field->Mode(), tmCassette);
        // A medium-level entry: the field's recording entry is not in this list.
        EXPECT_EQ(list->ItemIndex(), -1);
        // With nothing selected the field does not keep the recording code; it gets the code for
        // no source on the medium level.
        EXPECT_EQ(field->DataCode(), DataIDNoSourceMedium);
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->ItemIndex(), 1);
        ShowSource(dialog, 2);
        EXPECT_EQ(list->ItemIndex(), 3) << "the choice of this page comes back";
        EXPECT_EQ(field->DataCode(), recordingCode);
        ShowSource(dialog, 3);
        EXPECT_EQ(list->ItemIndex(), 1);
        ShowSource(dialog, 2);
    });
    EXPECT_EQ(field->Mode(), tmRecordings);
    EXPECT_EQ(field->DataCode(), recordingCode);
    // The next run starts from the field's entry again.
    Run(
        [&](TDlgFeldText& dialog) {
            // The mode stored in the field decides the opening page, and its code the selected
            // entry.
            EXPECT_EQ(dialog.SourcePages()->ActivePage()->objectName(), "TSAufnInfos");
            EXPECT_EQ(reinterpret_cast<const TDataID*>(
                          dialog.DataFieldList()->ItemObject(dialog.DataFieldList()->ItemIndex()))
                          ->Code,
                      recordingCode);
        },
        TFraDlgButtons::acVerwerfen);
}

TEST_F(TextDialog, TheRecordingListEnablesGapAndSeparatorAndStoresItsUnits)
{
    auto* field = AddText("Probe");
    // Set before the run, so that the dialog opens on the page with the recording inputs and they
    // can be typed into.
    field->SetMode(tmRecordings);
    Run([&](TDlgFeldText& dialog) {
        auto* count = Child<TIntInput>(dialog, "IIAufnAnz");
        auto* gap = Child<TFloatInput>(dialog, "FIAufnAbst");
        auto* gapPanel = Child<TZanPanel>(dialog, "PnAbstand");
        auto* separator = Child<TZanPanel>(dialog, "PnTrenner");
        auto* separatorInfos = Child<TZanPanel>(dialog, "PnTrennerInfos");
        EXPECT_TRUE(field->SeparatorLines);
        EXPECT_TRUE(gapPanel->Enabled() && separator->Enabled() && separatorInfos->Enabled());
        // A single recording has nothing to be kept apart from, so gap and separator are disabled
        // and the field's flag is cleared. With 3 recordings both return, flag included.
        ASSERT_TRUE(TypeInto(count, 1));
        EXPECT_EQ(field->RecordingsListed, 1);
        EXPECT_FALSE(gapPanel->Enabled());
        EXPECT_FALSE(separator->Enabled());
        EXPECT_FALSE(field->SeparatorLines);
        ASSERT_TRUE(TypeInto(count, 3));
        EXPECT_TRUE(gapPanel->Enabled());
        EXPECT_TRUE(field->SeparatorLines);
        // The input is in millimetres, the field stores tenths: 0.3 becomes 3. The separator needs
        // more than that, and 0.4, stored as 4, is enough to bring it back.
        ASSERT_TRUE(TypeInto(gap, 0.3));
        EXPECT_EQ(field->Gap, 3);
        EXPECT_FALSE(separator->Enabled());
        EXPECT_FALSE(field->SeparatorLines) << "a gap of 0.3 mm clears the separator";
        ASSERT_TRUE(TypeInto(gap, 0.4));
        EXPECT_TRUE(separator->Enabled());
        EXPECT_TRUE(field->SeparatorLines);
        ASSERT_TRUE(TypeInto(Child<TFloatInput>(dialog, "FITrennerLaenge"), 80));
        // The length is typed as a percentage and stored as a factor, 80 / 100 = 0.8.
        EXPECT_FLOAT_EQ(field->LineLengthFactor, 0.8f);
        ASSERT_TRUE(TypeInto(Child<TFloatInput>(dialog, "FITrennerDicke"), 0.2));
        EXPECT_EQ(field->LineWidth, 2);
        // The separator switch: off disables its settings and clears the flag.
        QTest::mouseClick(Child<TMyCheckBox>(dialog, "CBTrenner"), Qt::LeftButton, {}, QPoint(6, 8));
        EXPECT_FALSE(separatorInfos->Enabled());
        EXPECT_FALSE(field->SeparatorLines);
        // Out of range: the message, the value stays.
        EXPECT_FALSE(TypeInto(count, 17));
        // 17 is above the limit of 16, so the 3 typed earlier has to remain.
        EXPECT_EQ(field->RecordingsListed, 3);
    });
    ASSERT_FALSE(Messages.isEmpty());
    // The text comes from Run, which copied the messages; the limit of 16 has to be named in it.
    EXPECT_TRUE(Messages.first().contains("Der eingegeben Wert muss")) << Messages.first().toStdString();
    EXPECT_TRUE(Messages.first().contains("16")) << Messages.first().toStdString();
}

TEST_F(TextDialog, LoadingClearsTheSeparatorOfANarrowGap)
{
    auto* field = AddText("Probe");
    field->SetMode(tmRecordings);
    // A gap of 3 tenths together with the flag is a state the dialog's own inputs do not leave
    // behind, so it is set on the field directly.
    field->Gap = 3;
    field->SeparatorLines = true;
    Run([&](TDlgFeldText& dialog) {
        EXPECT_FALSE(Child<TZanPanel>(dialog, "PnTrenner")->Enabled());
        // The flag is cleared in the field itself, before any input is made.
        EXPECT_FALSE(field->SeparatorLines);
    });
}

TEST_F(TextDialog, BoldOnTheAreaFontSwitchesToTheFieldsOwnFont)
{
    auto* field = AddText("Probe");
    ASSERT_TRUE(field->UseAreaFont());
    Run([&](TDlgFeldText& dialog) {
        auto* bold = dialog.FontRow()->Button(TFraTextButtons::btFett);
        ASSERT_TRUE(bold->isEnabled());
        QTest::mouseClick(bold, Qt::LeftButton);
        // One click does two things: it turns off the use of the area font and sets bold in the
        // field's own font. GetFont after the run has to give that own font.
        EXPECT_FALSE(field->UseAreaFont());
        EXPECT_TRUE(field->OwnFont().GetBold());
        EXPECT_TRUE(bold->Down());
    });
    EXPECT_FALSE(field->UseAreaFont());
    EXPECT_TRUE(field->GetFont().GetBold());
}

TEST_F(TextDialog, VerwerfenAfterTypingRestoresTextAndMode)
{
    auto* field = AddText("Alt");
    const QByteArray before = T.Data();
    const auto outcome = Run(
        [&](TDlgFeldText& dialog) {
            EXPECT_FALSE(dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
            dialog.FixTextMemo()->setFocus();
            // Ctrl+End puts the cursor behind "Alt", so the typed "er Text" completes it to "Alter
            // Text".
            QTest::keyClick(dialog.FixTextMemo(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(dialog.FixTextMemo(), "er Text");
            // The field already holds the new text although nothing is accepted yet, so Verwerfen
            // has to put the old state back.
            EXPECT_EQ(field->Text(), "Alter Text");
            ShowSource(dialog, 1);
            EXPECT_EQ(field->Mode(), tmSerialData);
        },
        TFraDlgButtons::acVerwerfen);
    EXPECT_EQ(outcome, TFieldDialogDispatch::Cancelled);
    EXPECT_EQ(field->Text(), "Alt");
    EXPECT_EQ(field->Mode(), tmConstant);
    EXPECT_EQ(T.Data(), before);
}

TEST_F(TextDialog, ANewFieldDiscardedDuringTheRedrawPauseLeavesNoTimer)
{
    // A QPointer becomes null when its object is destroyed, so the timer can be examined after the
    // run without a dangling pointer.
    QPointer<QTimer> timer;
    TModalAnswers answers([&](TFieldDialog& d) {
        auto& dialog = static_cast<TDlgFeldText&>(d);
        timer = dialog.Timer();
        dialog.FixTextMemo()->setFocus();
        QTest::keyClick(dialog.FixTextMemo(), Qt::Key_A);
        // The test has a point only if the pause is still running when the dialog is left.
        ASSERT_TRUE(timer->isActive());
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    PlaceNew(ftText);
    EXPECT_EQ(T.Doc.Felder().GetCount(), 0) << "the new field is gone";
    // The timer outlives the run, so it has to have been stopped; its destruction cannot be relied
    // on for that.
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->isActive());
    // Past the pause: nothing may touch the field that was deleted (ASan watches).
    QTest::qWait(TDlgFeldText::RedrawPause + 100);
    EXPECT_EQ(T.Doc.Felder().GetCount(), 0);
}

TEST_F(TextDialog, ConditionalHyphenAndVisibleCharacterCount)
{
    auto* field = AddText("a b");
    Run([&](TDlgFeldText& dialog) {
        // The text has only three characters, so the lower bound of 4 decides.
        EXPECT_EQ(dialog.CountVisibleChars(), 4) << "at least 4";
        dialog.FixTextMemo()->setFocus();
        QTest::keyClick(dialog.FixTextMemo(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(dialog.FixTextMemo(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClicks(dialog.FixTextMemo(), "cdef");
        // The text now has eight characters with the inserted hyphen, and one of them does not
        // count: 8 - 1 = 7, which is above the lower bound.
        EXPECT_EQ(dialog.CountVisibleChars(), 7);
    });
    // Ctrl+Minus stores the conditional hyphen as the character 0xA6 in the text.
    EXPECT_EQ(field->Text(), QString("a b") + QChar(0xA6) + "cdef");
}

