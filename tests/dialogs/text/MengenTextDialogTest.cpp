// The multi-line text dialog on a real rich text field opened by a double click: a burst of keys
// stores every time and repaints once, the size list, the tool bar following the selection, the
// editor's background for light text, the text width following the margin, and an untouched RTF
// that leaves the dialog byte for byte.
#include "DialogFixture.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/DataComboBox.h"
#include "controls/ZanScrollBox.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/text/FeldMengenTextDlg.h"
#include "fields/FeldMengenText.h"
#include "text/MyRichEdit.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace DialogTest;

namespace {

// Opens the rich text dialog by a double click on a real field and works in its editor while it is
// modal. Run stores the RTF, marks the document saved and keeps its data in Before; the steps then
// run inside the dialog. Edits reach the field's RTF at once, while the change report waits for
// the redraw timer. Runs leave by Verwerfen unless told otherwise, so comparing the document with
// Before shows that edits were taken back, and in the test that accepts an untouched text that
// nothing was rewritten.
const QString TwoSizes = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 zehn "
                                        "\\fs24 zw\\u246?lf\\par}");

class MengenTextDialog : public DialogEditor {
protected:
    void Run(const QString& rtf, const std::function<void(TDlgFeldMengenText&)>& steps,
             int exit = TFraDlgButtons::acVerwerfen)
    {
        Field = static_cast<TFeldMengenText*>(AddExisting(ftMengenText, 150, 120, 500, 300));
        if (!rtf.isEmpty())
            Field->SetRTF(rtf);
        T.Doc.MarkSaved();
        // Taken after the RTF is set, so that Before contains the text the dialog opens with.
        Before = T.Data();
        TModalAnswers answers([&](TFieldDialog& d) {
            steps(static_cast<TDlgFeldMengenText&>(d));
            if (d.isVisible())
                ClickBar(d, exit);
        });
        const TGPRectF& r = Field->FieldRect();
        // DoubleClick takes no position, so the mouse is first moved to the middle of the field.
        Mouse.MouseMove(0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        Mouse.DoubleClick();
        // If no dialog opened, the steps and all checks in them would be passed over in silence;
        // this count makes that a failure.
        EXPECT_EQ(answers.FieldDialogs, 1);
    }
    // The length counts from the start, so the start is set first. A length of 0 only places the
    // cursor.
    static void Select(TDlgFeldMengenText& d, int start, int length)
    {
        d.Editor()->SetSelStart(start);
        d.Editor()->SetSelLength(length);
    }
    static void SelectAll(TDlgFeldMengenText& d)
    {
        d.Editor()->setFocus();
        d.Editor()->selectAll();
    }

    TFeldMengenText* Field = nullptr;
    QByteArray Before;
};

} // namespace

TEST_F(MengenTextDialog, TenQuickKeysStoreTenTimesAndRepaintOnce)
{
    Run(QString(), [&](TDlgFeldMengenText& d) {
        EXPECT_EQ(d.windowTitle(), "Eigenschaften des Mengentextes:");
        EXPECT_EQ(d.PageCaptions(),
                  (QStringList{"Eigenschaften des Textfeldes", "Rahmen + Füllung", "Feldschatten",
                               "Lage + Größe des Feldes"}));
        EXPECT_EQ(HelpContextOf(d.Page(0)), 259);
        // The spy has to exist before the first key, or an early timeout would go uncounted.
        QSignalSpy fired(d.Timer(), &QTimer::timeout);
        QWidget* zuweisen = d.Buttons()->Button(TFraDlgButtons::acZuweisen);
        d.Editor()->setFocus();
        QStringList stored;
        for (const char c : QByteArray("Mengentext")) {
            QTest::keyClick(d.Editor(), c);
            stored << Field->RTF();
            EXPECT_EQ(Field->RTF(), d.Editor()->GetRTFText()) << "stored at once";
        }
        // A key that was not stored would repeat the text before it and be dropped here, leaving
        // fewer than ten.
        stored.removeDuplicates();
        EXPECT_EQ(stored.size(), 10) << "ten different texts stored";
        EXPECT_EQ(fired.count(), 0);
        EXPECT_FALSE(zuweisen->isEnabled()) << "no change reported during the burst";
        EXPECT_TRUE(fired.wait(1000));
        // wait returns at the first timeout; a further pause is needed to show that no second one
        // follows.
        QTest::qWait(TDlgFeldMengenText::RedrawPause + 100);
        EXPECT_EQ(fired.count(), 1);
        EXPECT_TRUE(zuweisen->isEnabled());
    });
    EXPECT_EQ(T.Data(), Before);
}

TEST_F(MengenTextDialog, MixedSizesShowNoSizeAndTabbingThroughSetsEightPoints)
{
    Run(TwoSizes, [&](TDlgFeldMengenText& d) {
        SelectAll(d);
        QComboBox* sizes = d.SizeList();
        // In RTF \fs counts half points: \fs20 is 10 points and \fs24 is 12. The whole selection
        // has both, so no entry is selected.
        EXPECT_EQ(sizes->currentIndex(), -1);
        EXPECT_EQ(sizes->currentText(), "");
        // One size of the list shows; 13 points, not in the list, shows none.
        Select(d, 0, 4);
        EXPECT_EQ(sizes->currentText(), "10");
        // The first four characters are still selected, so they get the 13 points. The selection
        // then moves inside them to make the list read the size again.
        d.Editor()->GetSelAttributes().SetSize(13);
        Select(d, 0, 2);
        EXPECT_EQ(sizes->currentIndex(), -1);
        // Letters do nothing in the list.
        Select(d, 5, 3);
        // Position 5 lies behind "zehn " and so in the 12 point word.
        ASSERT_EQ(sizes->currentText(), "12");
        sizes->setFocus();
        QTest::keyClick(sizes, Qt::Key_A);
        EXPECT_EQ(sizes->currentText(), "12");
        // Tab through the empty list: the whole selection becomes 8 points.
        SelectAll(d);
        ASSERT_EQ(sizes->currentIndex(), -1);
        sizes->setFocus();
        QTest::keyClick(sizes, Qt::Key_Tab);
        EXPECT_TRUE(d.Editor()->hasFocus()) << "back in the editor";
        SelectAll(d);
        TTextAttributes2& attributes = d.Editor()->GetSelAttributes();
        // The bit says that the size is the same over the whole selection; only then does GetSize
        // speak for all of it.
        EXPECT_TRUE(attributes.GetConsistentAttributes() & (1u << caSize));
        EXPECT_EQ(attributes.GetSize(), 8);
        EXPECT_EQ(sizes->currentText(), "8");
        // 8 points are written as 16 half points.
        EXPECT_TRUE(Field->RTF().contains("\\fs16"));
        // Enter applies the size shown.
        sizes->setFocus();
        sizes->setCurrentIndex(TDlgFeldMengenText::FontSizes.indexOf("14"));
        // Selecting an entry from code is not enough for the test; the Return key is what has to
        // apply it.
        QTest::keyClick(sizes, Qt::Key_Return);
        SelectAll(d);
        EXPECT_EQ(d.Editor()->GetSelAttributes().GetSize(), 14);
    });
    EXPECT_EQ(T.Data(), Before);
}

TEST_F(MengenTextDialog, TheToolBarFollowsTheSelectionAndWritesIt)
{
    Run(TwoSizes, [&](TDlgFeldMengenText& d) {
        Select(d, 0, 4);
        EXPECT_FALSE(d.ToolButton("TBFett")->isChecked());
        d.ToolButton("TBFett")->click();
        EXPECT_TRUE(d.Editor()->GetSelAttributes().GetStyle() & RichStyleBit(rsBold));
        EXPECT_TRUE(Field->RTF().contains("\\b"));
        SelectAll(d);
        EXPECT_FALSE(d.ToolButton("TBFett")->isChecked()) << "bold only over a part";
        const struct {
            const char* Button;
            // The values are not in the order of the buttons. Left stands last because the text
            // starts out left-aligned, so each click makes a change.
            int Alignment;
        } alignments[] = {{"TBZentriert", 2}, {"TBRechts", 1}, {"TBBlock", 3}, {"TBLinks", 0}};
        for (const auto& a : alignments) {
            d.ToolButton(a.Button)->click();
            EXPECT_EQ(int(d.Editor()->GetParagraph().GetAlignment()), a.Alignment) << a.Button;
            EXPECT_TRUE(d.ToolButton(a.Button)->isChecked());
        }
        d.ToolButton("TBNummern")->click();
        EXPECT_EQ(d.Editor()->GetParagraph().GetNumbering(), 2);
        // Numbers and bullets exclude each other: the click replaces 2 by 1 and releases the other
        // button. A second click on the active button goes back to 0, no list.
        d.ToolButton("TBBullet")->click();
        EXPECT_EQ(d.Editor()->GetParagraph().GetNumbering(), 1);
        EXPECT_FALSE(d.ToolButton("TBNummern")->isChecked());
        d.ToolButton("TBBullet")->click();
        EXPECT_EQ(d.Editor()->GetParagraph().GetNumbering(), 0);
        EXPECT_EQ(d.ToolButton("TBSonderzeichen")->toolTip(), "Sonderzeichen einfügen ...");
        EXPECT_EQ(d.SizeList()->toolTip(), "Schriftgrad");
    });
    EXPECT_EQ(T.Data(), Before);
}

TEST_F(MengenTextDialog, LightTextGetsADarkEditor)
{
    Run(TwoSizes, [&](TDlgFeldMengenText& d) {
        EXPECT_EQ(d.Editor()->palette().color(QPalette::Base), QColor(Qt::white));
        SelectAll(d);
        d.Editor()->GetSelAttributes().SetColor(0xE0E0E0); // every channel above 200
        // The background follows the text at the cursor, so an empty selection inside the coloured
        // text is enough.
        Select(d, 2, 0);
        EXPECT_EQ(d.Editor()->palette().color(QPalette::Base), QColor(0x55, 0x55, 0x55));
        SelectAll(d);
        // TColor keeps red in the lowest byte, so 0x0000C8 is red 200 with green and blue at 0.
        d.Editor()->GetSelAttributes().SetColor(0x0000C8); // red 200: still white
        Select(d, 2, 0);
        EXPECT_EQ(d.Editor()->palette().color(QPalette::Base), QColor(Qt::white));
    });
}

TEST_F(MengenTextDialog, AMarginChangeRewrapsTheEditor)
{
    Run(TwoSizes, [&](TDlgFeldMengenText& d) {
        const int before = d.Editor()->ClientWidth();
        const int dpi = d.Editor()->logicalDpiX();
        // The text width and a pixel either side.
        EXPECT_NEAR(before, std::ceil(std::round(Field->GetContentWidth() / 10.0) * dpi / 25.4) + 2, 1);
        ASSERT_TRUE(TypeInto(d.PositionFrame()->MarginInput(), 5));
        EXPECT_EQ(Field->Margin(), 50.0f);
        // The 10 mm are about 38 pixels at 96 dpi. Taking off the full 5 mm per side counts on the
        // field having had no margin before.
        EXPECT_NEAR(d.Editor()->ClientWidth(), before - 10 * dpi / 25.4, 2) << "5 mm less on each side";
        EXPECT_GE(d.Editor()->height(), TDlgFeldMengenText::MinEditorHeight);
    });
}

TEST_F(MengenTextDialog, AnUntouchedTextLeavesByteForByte)
{
    // Not as the editor would write it: spacing, an unknown control word, a group of its own.
    const QString odd = QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 "
                                       "Unber\\'fchrt{\\*\\unbekannt x}\\par\n}");
    Run(
        odd,
        [&](TDlgFeldMengenText& d) {
            // Focus and cursor movement are not edits. If either stored the text, the editor's own
            // wording of the RTF would replace this one.
            d.Editor()->setFocus();
            d.Editor()->moveCursor(QTextCursor::End);
            EXPECT_EQ(Field->RTF(), odd);
        },
        TFraDlgButtons::acUebernehmen);
    // The dialog was left by Uebernehmen, so the equality comes from not rewriting the text, not
    // from an undo.
    EXPECT_EQ(Field->RTF(), odd);
    EXPECT_EQ(T.Data(), Before);
}
