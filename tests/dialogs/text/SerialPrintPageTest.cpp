// The serial-print page of the text field dialog on a delimited data source of three records:
// placeholders are inserted underlined and protected and change only as a whole, the record
// navigation stays within the records, and without a data source the page shows its notice.
#include "DialogFixture.h"
#include "controls/CheckPageControl.h"
#include "datasources/TWK_Seriendruck.h"
#include "dialogs/text/DlgFeldText.h"
#include "fields/FeldText.h"
#include "text/MyRichEdit.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace DialogTest;

namespace {

// A placeholder is the field name between these two marks, as in »Name«. The marks count as
// characters, so »Name« is six long.
const QChar Open(0x00BB);
const QChar Close(0x00AB);

class SerialPage : public DialogEditor {
protected:
    SerialPage()
    {
        // Creates the global SeriendruckInfo, so it has to come before the reference below is
        // taken.
        TWK_SeriendruckStart();
        TSeriendruckInfo& source = *SeriendruckInfo;
        source.InitTextSource({"Name", "Ort"});
        source.SetDefaultTextFormat();
        source.SourceKind = skOwnText;
        // The first line holds the column names, tab-separated like the records. That leaves three
        // records, at positions 0 to 2.
        source.LoadRecords(QStringList{"Name\tOrt", "Anna\tBerlin", "Bert\tKöln", "Carl\tUlm"});
        source.BuildRecordList();
        source.SetCurrentPos(0);
    }
    // Ends the data source after each test, so that a moved position or a cleared source does not
    // carry over.
    ~SerialPage() override { TWK_SeriendruckEnd(); }

    TFeldText* AddSerialText(const QString& dataText)
    {
        auto* field = static_cast<TFeldText*>(AddExisting(ftText));
        field->SetMode(tmSerialData);
        field->SetDataText(dataText);
        // The document counts as saved from here on, so the preparation is not taken for a change
        // made by the dialog.
        T.Doc.MarkSaved();
        return field;
    }
    void Run(const std::function<void(TDlgFeldText&, TCustomRichEdit2&)>& steps,
             int exit = TFraDlgButtons::acUebernehmen)
    {
        // Must exist before EditCurrentField opens the dialog. That call returns after the dialog
        // has closed, so a test can check the stored field right after Run.
        TModalAnswers answers([&](TFieldDialog& d) {
            auto& dialog = static_cast<TDlgFeldText&>(d);
            EXPECT_EQ(dialog.SourcePages()->ActivePage()->objectName(), "TSSerText");
            dialog.SerialEdit()->setFocus();
            steps(dialog, *dialog.SerialEdit());
            if (dialog.isVisible())
                ClickBar(dialog, exit);
        });
        Dispatch.EditCurrentField(-1);
    }
    // Whether every character of [start, end) is protected and underlined (true), or none is
    // (false); mixed ranges fail.
    static bool Marked(TCustomRichEdit2& edit, int start, int end)
    {
        // Counts the characters that have both effects. For a six-character placeholder 6 gives
        // true and 0 false, while 1 to 5 fail the test. The check moves the selection, so callers
        // have to set it again before sending keys.
        int marked = 0;
        for (int i = start; i < end; ++i) {
            // One character at a time, because the format of a longer selection could not tell
            // which characters differ.
            edit.SetSel(i, i + 1);
            const TRichCharRecord format = edit.GetCharFormat(true);
            const bool on =
                (format.Effects & RichCharEffect::Protected) && (format.Effects & RichCharEffect::Underline);
            marked += on ? 1 : 0;
        }
        EXPECT_TRUE(marked == 0 || marked == end - start) << marked << " of " << end - start;
        return marked == end - start;
    }
};

} // namespace

// "Hallo " takes positions 0 to 5, so the placeholder »Name« fills 6 to 11 and the caret belongs
// at 12.
TEST_F(SerialPage, InsertingAFieldPutsAProtectedPlaceholderAndTypingAfterItIsPlain)
{
    auto* field = AddSerialText("Hallo ");
    Run([&](TDlgFeldText& dialog, TCustomRichEdit2& edit) {
        auto* insert = dialog.findChild<QToolButton*>("TBSerInsert");
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->text(), "Seriendruckfeld einfügen     ");
        EXPECT_TRUE(insert->isEnabled());
        ASSERT_EQ(dialog.FieldMenu()->actions().size(), 2);
        // The menu text may carry an "&" for its shortcut key, which is not part of the field
        // name.
        EXPECT_EQ(dialog.FieldMenu()->actions().at(0)->text().remove('&'), "Name");
        edit.SetSelStart(6);
        dialog.FieldMenu()->actions().at(0)->trigger();
        EXPECT_EQ(edit.toPlainText(), QString("Hallo ") + Open + "Name" + Close);
        EXPECT_EQ(edit.GetSelStart(), 12);
        // Typed directly behind the closing mark, where new text could easily take over the
        // protected, underlined format of its neighbour.
        QTest::keyClicks(&edit, "!");
        EXPECT_EQ(edit.toPlainText(), QString("Hallo ") + Open + "Name" + Close + "!");
        EXPECT_TRUE(Marked(edit, 6, 12));
        EXPECT_FALSE(Marked(edit, 12, 13)) << "typed after the placeholder: plain";
        EXPECT_FALSE(Marked(edit, 0, 6));
    });
    EXPECT_EQ(field->DataText(), QString("Hallo ") + Open + "Name" + Close + "!");
}

TEST_F(SerialPage, OnlyWholePlaceholdersChange)
{
    // Positions: "A " is 0 and 1, »Name« 2 to 7, " B " 8 to 10, »Ort« 11 to 15, and the end is 16.
    // The carets and selections in the table count from these.
    const QString text = QString("A ") + Open + "Name" + Close + " B " + Open + "Ort" + Close;
    // Key, caret or selection, and the text after the key.
    struct TCase {
        const char* What;
        Qt::Key Key;
        int SelStart;
        int SelEnd;
        QString After;
    };
    // Backspace and Delete without a selection remove the whole placeholder they touch, even from
    // inside. A selection that cuts through one, such as 1 to 5, changes nothing, while 2 to 16
    // starts and ends at placeholder borders and may go.
    const TCase cases[] = {
        {"Backspace behind the closing mark", Qt::Key_Backspace, 8, 8, QString("A  B ") + Open + "Ort" + Close},
        {"Delete before the opening mark", Qt::Key_Delete, 2, 2, QString("A  B ") + Open + "Ort" + Close},
        {"Backspace inside", Qt::Key_Backspace, 5, 5, QString("A  B ") + Open + "Ort" + Close},
        {"Delete before the last", Qt::Key_Delete, 11, 11, QString("A ") + Open + "Name" + Close + " B "},
        {"Backspace at the end", Qt::Key_Backspace, 16, 16, QString("A ") + Open + "Name" + Close + " B "},
        {"Plain text stays plain", Qt::Key_Backspace, 1, 1,
         QString(" ") + Open + "Name" + Close + " B " + Open + "Ort" + Close},
        {"A partial selection is refused", Qt::Key_Delete, 1, 5, text},
        {"A selection into a placeholder is refused", Qt::Key_X, 4, 10, text},
        {"Typing inside is refused", Qt::Key_X, 5, 5, text},
        {"A selection of whole placeholders goes", Qt::Key_Delete, 2, 16, QString("A ")},
    };
    AddSerialText(text);
    Run(
        [&](TDlgFeldText&, TCustomRichEdit2& edit) {
            for (const TCase& c : cases) {
                SCOPED_TRACE(c.What);
                // Equal start and end place a bare caret instead of a selection.
                edit.SetSel(c.SelStart, c.SelEnd);
                QTest::keyClick(&edit, c.Key);
                EXPECT_EQ(edit.toPlainText(), c.After);
                // What is left of the placeholders is still marked.
                const std::vector<TPlaceholderRun> runs = FindPlaceholderRuns(edit.toPlainText());
                for (const TPlaceholderRun& run : runs)
                    EXPECT_TRUE(Marked(edit, run.Start, run.Start + run.Length));
                // Back to the start for the next case.
                while (edit.toPlainText() != text && edit.document()->isUndoAvailable())
                    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
                // The loop above undoes until the text is back or nothing is left to undo. Each
                // case relies on this start, so a mismatch ends the steps.
                ASSERT_EQ(edit.toPlainText(), text);
                for (const TPlaceholderRun& run : FindPlaceholderRuns(text))
                    EXPECT_TRUE(Marked(edit, run.Start, run.Start + run.Length)) << "undo marks them again";
            }
        },
        TFraDlgButtons::acVerwerfen);
}

TEST_F(SerialPage, NavigationStaysWithinTheRecords)
{
    AddSerialText(QString(Open) + "Name" + Close);
    Run([&](TDlgFeldText& dialog, TCustomRichEdit2&) {
        auto button = [&](const char* name) { return dialog.findChild<QToolButton*>(name); };
        auto* number = dialog.findChild<QLineEdit*>("NESDRecNo");
        TSeriendruckInfo& source = *SeriendruckInfo;
        // The input counts from 1, the data source from 0. The tests below compare both, so
        // position 2 has to show as "3".
        EXPECT_EQ(number->text(), "1");
        EXPECT_FALSE(button("TBSDFirst")->isEnabled());
        EXPECT_FALSE(button("TBSDPrev")->isEnabled());
        EXPECT_TRUE(button("TBSDNext")->isEnabled());
        EXPECT_TRUE(button("TBSDEdit")->isEnabled()) << "the program's own file";
        QTest::mouseClick(button("TBSDLast"), Qt::LeftButton);
        EXPECT_EQ(source.GetCurrentPos(), 2);
        EXPECT_EQ(number->text(), "3");
        EXPECT_FALSE(button("TBSDNext")->isEnabled());
        EXPECT_FALSE(button("TBSDLast")->isEnabled());
        EXPECT_TRUE(button("TBSDPrev")->isEnabled());
        QTest::mouseClick(button("TBSDPrev"), Qt::LeftButton);
        EXPECT_EQ(source.GetCurrentPos(), 1);
        // Typed numbers are limited to the records: "0" goes to the first, "4" and "99999" to the
        // last of three, and "2" to position 1. The input must then show the record reached, not
        // the number typed.
        for (const auto& [typed, position] : {std::pair{"0", 0}, {"4", 2}, {"2", 1}, {"99999", 2}}) {
            SCOPED_TRACE(typed);
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, typed);
            // Enter makes the typed number take effect. The digits alone are not checked.
            QTest::keyClick(number, Qt::Key_Return);
            EXPECT_EQ(source.GetCurrentPos(), position);
            EXPECT_EQ(number->text(), QString::number(position + 1));
        }
        EXPECT_TRUE(dialog.SerialEdit()->hasFocus()) << "Enter goes on to the text";
        // The preview switch is the data source's field-display flag.
        auto* preview = button("TBSDEditMode");
        EXPECT_FALSE(preview->isChecked());
        QTest::mouseClick(preview, Qt::LeftButton);
        // The switch works the other way round from the flag: turning the preview on turns the
        // field names off.
        EXPECT_FALSE(source.ShowFieldNames);
    });
    // The last number typed was "99999", which went to position 2. It still holds after the dialog
    // has closed.
    EXPECT_EQ(SeriendruckInfo->GetCurrentPos(), 2) << "the position belongs to the data source";
}

TEST_F(SerialPage, WithoutDataFieldsAnotherModeShowsTheNotice)
{
    // Takes away the data source that the fixture has prepared, while the field keeps a mode other
    // than serial data.
    SeriendruckInfo->Clear();
    auto* field = static_cast<TFeldText*>(AddExisting(ftText));
    field->SetText("Fest");
    T.Doc.MarkSaved();
    // Run cannot be used here: it expects the serial page to be the active one.
    TModalAnswers answers([&](TFieldDialog& d) {
        auto& dialog = static_cast<TDlgFeldText&>(d);
        TCustomRichEdit2* edit = dialog.SerialEdit();
        EXPECT_FALSE(edit->isEnabled());
        // The notice has "\r" as its line break, while the editor's plain text returns "\n".
        EXPECT_EQ(edit->toPlainText(), QString(TDlgFeldText::NoSerialSourceNotice).replace('\r', '\n'));
        edit->SetSel(5, 6);
        const TRichCharRecord format = edit->GetCharFormat(true);
        EXPECT_TRUE(format.Effects & RichCharEffect::Bold);
        EXPECT_TRUE(format.Effects & RichCharEffect::Italic);
        EXPECT_FALSE(dialog.findChild<QToolBar*>("TBSerDruck1")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QToolBar*>("TBSerDruck2")->isEnabled());
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    });
    Dispatch.EditCurrentField(-1);
    // The dialog was applied with the notice in the editor, so this shows that the notice was not
    // taken over as data text.
    EXPECT_EQ(field->DataText(), "") << "the notice is never the field's text";
}
