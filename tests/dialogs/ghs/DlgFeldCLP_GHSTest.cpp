// The GHS/CLP dialog's own rules on real fields opened by a double click: the kind-dependent
// pages and controls, the transport pictograms on leaving kind 0, the conversions, the pictogram
// view, the delayed redraw of the memos, and the statement references at the caret of each memo
// through the statement dialog.
#include "ChildWidget.h"
#include "DialogFixture.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/PictureView.h"
#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "dialogs/ghs/DlgFeldCLP_GHS.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

using namespace DialogTest;

namespace {

// The page numbers in tab order. They also serve as indices into the tab menu and the page
// captions, so a moved page has to move here too.
enum { pgBasics, pgPictograms, pgSize, pgTexts, pgStatements, pgShadow, pgPosition };

// Chooses by value and with real keys, so the dialog reacts as it does to a user. The entries
// passed on the way are chosen too and their effects run. At the last entry the loop stops, and a
// value that is missing fails the check instead of looping for ever.
void Choose(TDataComboBox* box, int value)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    while (box->GetValue() != value && box->currentIndex() < box->count() - 1)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->GetValue(), value);
}

// The first pictogram of the catalogue that is, or is not, a transport label; null when there is
// none, which the caller checks.
TGHSSymbol* FirstOfKind(bool transport)
{
    for (int i = 0; i < GHSCatalogue().Count(); ++i)
        if (GHSCatalogue().GetItem(i)->IsTransport == transport)
            return GHSCatalogue().GetItem(i);
    return nullptr;
}

// Gives a test one GHS/CLP block in a layout. Tests set the block's values before Open, which
// reads them into the dialog; inside the steps they check the block itself, as the dialog writes
// its changes there at once.
class GHSDialog : public DialogEditor {
protected:
    GHSDialog() { Block = static_cast<TFeldCLP_GHS*>(AddExisting(ftCLP_GHS, 150, 120, 700, 400)); }
    ~GHSDialog() override
    {
        // The hook goes first, then the shared instance of the statement dialog, so the next test
        // does not start with the one used here.
        SetModalHook(nullptr);
        TDlgCLP_GHS_Saetze::FreeInstance();
    }

    // Opens the dialog by a double click on the block on a page and runs the steps; Verwerfen
    // unless the steps left. Statement dialogs are answered by the given steps.
    void Open(int page, const std::function<void(TDlgFeldCLP_GHS&)>& steps)
    {
        TFieldDialogEntry* entry = FieldDialogEntry(ftCLP_GHS);
        ASSERT_NE(entry, nullptr);
        // The dialog opens on the page remembered in its entry, so setting it here picks the first
        // page shown.
        entry->Memory.Page = page;
        TModalAnswers answers([&](TFieldDialog& d) {
            // The cast relies on the double click hitting the block, the field this fixture adds.
            steps(static_cast<TDlgFeldCLP_GHS&>(d));
            // Steps that have already closed the dialog leave nothing to click.
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
        const TGPRectF& r = Block->FieldRect();
        const int x = int(r.X + r.Width / 2), y = int(r.Y + r.Height / 2);
        // DoubleClick takes no position, so the move, press and release before it have to put the
        // mouse on the middle of the block.
        Mouse.MouseMove(0, x, y);
        Mouse.MouseDown(Qt::LeftButton, ssLeft, x, y);
        Mouse.MouseUp(Qt::LeftButton, 0, x, y);
        Mouse.DoubleClick();
        // Without this a dialog that never opened would skip the steps and the test would pass.
        EXPECT_EQ(answers.FieldDialogs, 1) << "the double click opened the dialog";
    }
    // While the field dialog runs: the statement dialog gets these steps and is left with its
    // "Übernehmen".
    void AnswerStatements(TDlgFeldCLP_GHS& d, const std::function<void(TDlgCLP_GHS_Saetze&)>& steps)
    {
        // Stands in for the hook that answered the field dialog, which is already running by now.
        // The steps are copied because the hook is still used after this function has returned.
        SetModalHook([&d, steps](QDialog& shown) {
            auto* statements = qobject_cast<TDlgCLP_GHS_Saetze*>(&shown);
            ASSERT_NE(statements, nullptr);
            steps(*statements);
            QTest::mouseClick(Child<QPushButton>(*statements, "BtnUebernehmen"), Qt::LeftButton);
            (void)d;
        });
    }

    // The field under test, set up before Open and read while the dialog runs.
    TFeldCLP_GHS* Block = nullptr;
};

// Kind 0 has no text or statement page. The tab and its menu item must go and come back together,
// and a page that disappears while it is shown or asked for gives way to page 0.
TEST_F(GHSDialog, KindZeroHidesTheTextPagesAndTheirMenuItems)
{
    Block->LayoutKind = 0;
    Open(pgTexts, [&](TDlgFeldCLP_GHS& d) {
        EXPECT_EQ(d.ActivePageIndex(), pgBasics) << "a hidden page opens page 0";
        const QList<QAction*> items = d.TabMenu()->actions();
        for (int page : {pgTexts, pgStatements}) {
            EXPECT_FALSE(d.Page(page)->TabVisible());
            EXPECT_FALSE(items.at(page)->isVisible());
        }
        // isHidden tells whether the panel itself was hidden; isVisible would also be false just
        // because its page is not in front.
        EXPECT_TRUE(Child<QWidget>(d, "PnSymbAreaSize")->isHidden());
        EXPECT_TRUE(Child<QWidget>(d, "RBSymbTransport")->isEnabled());
        Choose(Child<TDataComboBox>(d, "CBTyp"), 1);
        // The choice is in the field at once, without "Übernehmen".
        EXPECT_EQ(Block->LayoutKind, 1);
        for (int page : {pgTexts, pgStatements}) {
            EXPECT_TRUE(d.Page(page)->TabVisible());
            EXPECT_TRUE(d.TabMenu()->actions().at(page)->isVisible());
        }
        // Back to kind 0 while "Texte" shows: the first page.
        d.Pages()->SetActivePage(d.Page(pgTexts));
        Choose(Child<TDataComboBox>(d, "CBTyp"), 0);
        EXPECT_EQ(d.ActivePageIndex(), pgBasics);
    });
}

// Asks the dispatcher without opening the dialog. A page that is left out keeps an empty caption,
// so the list stays seven long and an index is still the page number.
TEST_F(GHSDialog, ThePageMenuLeavesOutTheTextPagesOfKindZero)
{
    for (int kind = 0; kind <= 4; ++kind) {
        Block->LayoutKind = std::uint8_t(kind);
        const QStringList menu = Dispatch.CurrentPageCaptions();
        ASSERT_EQ(menu.size(), 7);
        EXPECT_EQ(menu[pgTexts].isEmpty(), kind == 0);
        EXPECT_EQ(menu[pgStatements].isEmpty(), kind == 0);
        EXPECT_EQ(menu[pgSize], "Piktogrammgröße");
    }
}

TEST_F(GHSDialog, TheKindRulesOfTheControls)
{
    // What one kind allows. Label is null where the panel with the label is hidden, and its text
    // is then not compared.
    struct TCase {
        int Kind;
        bool Transport, InnerLines, Alignment, AreaShare, FreeText;
        const char* Label;
    };
    // Kinds 1 and 2 give the pictogram area a share of the width, 3 and 4 a share of the height.
    // Kind 3 alone has no alignment.
    const TCase cases[] = {
        {0, true, false, true, false, true, nullptr},
        {1, false, true, true, true, false, "Breite des Piktogrammbereiches\nin Relation zur Feldbreite:"},
        {2, false, true, true, true, false, "Breite des Piktogrammbereiches\nin Relation zur Feldbreite:"},
        {3, false, true, false, true, false, "Höhe des Piktogrammbereiches\nin Relation zur Feldhöhe:"},
        {4, false, true, true, true, false, "Höhe des Piktogrammbereiches\nin Relation zur Feldhöhe:"},
    };
    Open(pgBasics, [&](TDlgFeldCLP_GHS& d) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Kind);
            // The dialog stays open for the five kinds, so a control also has to be switched back
            // when a later kind differs.
            Choose(Child<TDataComboBox>(d, "CBTyp"), c.Kind);
            EXPECT_EQ(Child<QWidget>(d, "RBSymbTransport")->isEnabled(), c.Transport);
            EXPECT_EQ(Child<TZanCheckPanel>(d, "CPILinien")->Enabled(), c.InnerLines);
            EXPECT_EQ(Child<QWidget>(d, "CBSGHorzAusr")->isEnabled(), c.Alignment);
            EXPECT_EQ(Child<QWidget>(d, "LbSGHorzAusr")->isEnabled(), c.Alignment);
            EXPECT_EQ(!Child<QWidget>(d, "PnSymbAreaSize")->isHidden(), c.AreaShare);
            EXPECT_EQ(Child<TZanPanel>(d, "PnText")->Enabled(), c.FreeText);
            if (c.Label)
                EXPECT_EQ(Child<QLabel>(d, "FLSymbAreaSize")->text(), QString::fromUtf8(c.Label));
        }
    });
}

// Leaving kind 0 changes which pictograms are offered, not which ones the field holds: the view
// and the radio button switch over, and the list of symbols is kept.
TEST_F(GHSDialog, LeavingKindZeroSwitchesToHazardPictogramsAndKeepsTheTransportOnes)
{
    TGHSSymbol* hazard = FirstOfKind(false);
    TGHSSymbol* transport = FirstOfKind(true);
    ASSERT_TRUE(hazard && transport);
    Block->LayoutKind = 0;
    // Makes the dialog open with the transport pictograms, the state that the change of kind has
    // to end.
    Block->TransportKind = true;
    Block->AddSymbol(hazard);
    Block->AddSymbol(transport);
    Open(pgPictograms, [&](TDlgFeldCLP_GHS& d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "RBSymbTransport")->isChecked());
        TPictureView* view = d.PictogramView();
        ASSERT_GT(view->Count(), 0);
        EXPECT_TRUE(static_cast<TGHSSymbol*>(view->Item(0))->IsTransport);
        Choose(Child<TDataComboBox>(d, "CBTyp"), 2);
        EXPECT_TRUE(Child<QRadioButton>(d, "RBSymbGefahr")->isChecked());
        EXPECT_FALSE(Block->TransportKind);
        EXPECT_FALSE(static_cast<TGHSSymbol*>(view->Item(0))->IsTransport) << "the view shows the hazard pictograms";
        EXPECT_TRUE(Block->HasSymbol(transport->Id)) << "the transport label stays in the list";
        EXPECT_TRUE(Block->HasSymbol(hazard->Id));
        // Cell 0 must be selected exactly when it shows the hazard pictogram added above; this
        // holds whatever order the view uses.
        EXPECT_TRUE(view->IsSelected(0) == (view->Item(0) == hazard));
    });
}

TEST_F(GHSDialog, PictogramCellsSelectAndDrawTheirState)
{
    Block->LayoutKind = 1;
    Open(pgPictograms, [&](TDlgFeldCLP_GHS& d) {
        TPictureView* view = d.PictogramView();
        EXPECT_EQ(view->CellWidth(), 115);
        EXPECT_EQ(view->CellHeight(), 150);
        auto* first = static_cast<TGHSSymbol*>(view->Item(0));
        // Selecting in the view adds the symbol to the field and deselecting takes it out, with
        // nothing to confirm.
        view->SelectItem(0, true);
        EXPECT_TRUE(Block->HasSymbol(first->Id));
        view->SelectItem(0, false);
        EXPECT_FALSE(Block->HasSymbol(first->Id));
        // The cell: light steel blue when selected, white otherwise; the pictogram's square at the
        // top, its caption below.
        for (bool selected : {true, false}) {
            QImage cell(115, 150, QImage::Format_ARGB32);
            // Black, so that a background the cell fails to paint shows up at the corner pixel
            // tested below.
            cell.fill(Qt::black);
            {
                QPainter painter(&cell);
                d.PaintPictogramCell(painter, cell.rect(), first, selected);
            }
            EXPECT_EQ(cell.pixel(1, 148), selected ? 0xFFB0C4DEu : 0xFFFFFFFFu);
            // Counts dark pixels in the rows 116 to 149, below the 115 pixel square. Both
            // backgrounds are light (the steel blue has a grey value of 193), so what falls under
            // 100 is caption.
            int dark = 0;
            for (int x = 0; x < 115; ++x)
                for (int y = 116; y < 150; ++y)
                    dark += qGray(cell.pixel(x, y)) < 100;
            EXPECT_GT(dark, 20) << "the caption";
        }
    });
}

// Real mouse clicks with and without modifier keys; after each step the view's selection and the
// field's symbols are read separately and must agree.
TEST_F(GHSDialog, ClicksOnPictogramsAsTheHelpDescribesThem)
{
    Block->LayoutKind = 1;
    Open(pgPictograms, [&](TDlgFeldCLP_GHS& d) {
        TPictureView* view = d.PictogramView();
        // The steps below use the cells 0 to 3.
        ASSERT_GE(view->Count(), 4);
        const auto click = [view](int index, Qt::KeyboardModifiers keys) {
            QTest::mouseClick(view, Qt::LeftButton, keys, view->CellRect(index).center());
        };
        const auto inField = [&] {
            std::vector<int> on;
            for (int i = 0; i < view->Count(); ++i)
                if (Block->HasSymbol(static_cast<TGHSSymbol*>(view->Item(i))->Id))
                    on.push_back(i);
            return on;
        };
        const auto selected = [view] {
            std::vector<int> on;
            for (int i = 0; i < view->Count(); ++i)
                if (view->IsSelected(i))
                    on.push_back(i);
            return on;
        };
        // Each step builds on the one before, so their order matters: from {1}, a click on 3 with
        // Shift gives {1, 2, 3}.
        const struct {
            int cell;
            Qt::KeyboardModifiers keys;
            std::vector<int> after;
        } steps[] = {
            {0, Qt::NoModifier, {0}},          {2, Qt::ControlModifier, {0, 2}}, {3, Qt::ControlModifier, {0, 2, 3}},
            {2, Qt::ControlModifier, {0, 3}},  // Strg takes one out again
            {1, Qt::NoModifier, {1}},          // a plain click replaces the selection
            {3, Qt::ShiftModifier, {1, 2, 3}}, // Umschalt: the range from the last click
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.cell);
            click(step.cell, step.keys);
            EXPECT_EQ(selected(), step.after);
            EXPECT_EQ(inField(), step.after) << "the field holds what the view shows";
        }
    });
}

// The field stores shares as fractions and lengths in tenths of a millimetre, while the inputs
// show percent and millimetres. Both directions are checked.
TEST_F(GHSDialog, ValuesAreShownInPercentAndMillimetres)
{
    Block->LayoutKind = 1;
    Block->RelativeSize = 0.067f;
    Block->AreaShare = 0.4f;
    Block->FrameWidth = 2;
    Block->SizeMode = 2;
    Open(pgSize, [&](TDlgFeldCLP_GHS& d) {
        // 0.067 * 100 = 6.7 and 0.4 * 100 = 40, while the frame width 2 becomes 0.2 mm.
        EXPECT_NEAR(Child<TFloatInput>(d, "FIRelativeGroesse")->Value(), 6.7, 1e-6);
        EXPECT_NEAR(Child<TFloatInput>(d, "FISymbAreaSize")->Value(), 40.0, 1e-6);
        EXPECT_NEAR(Child<TFloatInput>(d, "FIRaDicke")->Value(), 0.2, 1e-6);
        // Fixed size is mode 2 though its button stands second.
        EXPECT_TRUE(Child<QRadioButton>(d, "RBFesteGr")->isChecked());
        EXPECT_TRUE(Child<TZanPanel>(d, "PnFesteGroesse")->Enabled());
        EXPECT_FALSE(Child<TZanPanel>(d, "PnRelativeGroesse")->Enabled());
        // The radio button sets the mode in the field and moves the enabled state from one panel
        // to the other.
        Child<QRadioButton>(d, "RBRelativeGr")->click();
        EXPECT_EQ(Block->SizeMode, 1);
        EXPECT_TRUE(Child<TZanPanel>(d, "PnRelativeGroesse")->Enabled());
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FIRelativeGroesse"), 12.5));
        // The way back: 12.5 percent is stored as 0.125, and 1.5 mm below as 15.
        EXPECT_NEAR(Block->RelativeSize, 0.125, 1e-6);
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FISymbAbstand"), 1.5));
        EXPECT_EQ(Block->EdgeDistance, 15.0f);
    });
}

// The text reaches the field with the keystroke, whereas the redraw and the "Übernehmen" button
// wait for the timer.
TEST_F(GHSDialog, MemosStoreAtOnceAndRedrawHalfASecondLater)
{
    Block->LayoutKind = 1;
    Open(pgTexts, [&](TDlgFeldCLP_GHS& d) {
        auto* memo = Child<TPromptMemo>(d, "MmProduktname");
        memo->setFocus();
        // Clears the modified state first, so that the button's later change can be put down to
        // the typing.
        d.SetModified(false);
        QTest::keyClicks(memo, "Ab");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "c");
        // The Return key is stored as CR LF.
        EXPECT_EQ(Block->ProductName, "Ab\r\nc");
        EXPECT_EQ(d.TimerRedraws(), 0);
        EXPECT_FALSE(d.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
        // A little more than the half second of the timer; the four keystrokes together end in a
        // single redraw.
        QTest::qWait(650);
        EXPECT_EQ(d.TimerRedraws(), 1);
        EXPECT_TRUE(d.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled());
    });
}

// Both memos hold the same text, so a difference between the two buttons can only come from the
// letters each memo accepts.
TEST_F(GHSDialog, TheReferenceAtTheCaretCountsOnlyInItsMemo)
{
    Block->LayoutKind = 1;
    Block->HStatements = "[H350] und [P413|1|2]";
    Block->PStatements = "[H350] und [P413|1|2]";
    Open(pgStatements, [&](TDlgFeldCLP_GHS& d) {
        auto* hMemo = Child<TPromptMemo>(d, "PMHSaetze");
        auto* pMemo = Child<TPromptMemo>(d, "PMPSaetze");
        auto* hButton = Child<QPushButton>(d, "BtnHSatz");
        auto* pButton = Child<QPushButton>(d, "BtnPSatz");
        auto caret = [](TPromptMemo* memo, int at) {
            QTextCursor c = memo->textCursor();
            c.setPosition(at);
            memo->setTextCursor(c);
        };
        // "[H350]" takes up the positions 0 to 5, so 3 is inside it; "[P413|1|2]" begins at 11, so
        // 14 is inside that one.
        caret(hMemo, 3);
        caret(pMemo, 3);
        EXPECT_EQ(hButton->text(), "H-/EUH-Satz ändern ...");
        EXPECT_EQ(pButton->text(), "P-Satz einfügen ...") << "\"H\" is not a letter of the P memo";
        EXPECT_EQ(hButton->property("imageIndex").toInt(), 15);
        caret(hMemo, 14);
        caret(pMemo, 14);
        EXPECT_EQ(hButton->text(), "H-/EUH-Satz einfügen ...");
        EXPECT_EQ(pButton->text(), "P-Satz ändern ...");
        EXPECT_EQ(pButton->property("imageIndex").toInt(), 15);
    });
}

// Follows a reference through the statement dialog and back. As the changed text stays selected,
// the next click finds the reference again without the caret being moved.
TEST_F(GHSDialog, AChangedReferenceIsSelectedAndEditedByTheNextClick)
{
    Block->LayoutKind = 2;
    Block->PStatements = "Vorher [P413|1000|25] nachher";
    Open(pgStatements, [&](TDlgFeldCLP_GHS& d) {
        auto* memo = Child<TPromptMemo>(d, "PMPSaetze");
        QTextCursor c = memo->textCursor();
        // "Vorher " has 7 characters, so position 10 lies inside the reference.
        c.setPosition(10);
        memo->setTextCursor(c);
        // The argument false stands for the P memo.
        ASSERT_TRUE(d.HasStatementRef(false));
        QString seen;
        // The hook keeps a reference to seen, which is why it is cleared before these steps end.
        AnswerStatements(d, [&](TDlgCLP_GHS_Saetze& s) {
            seen = s.Reference();
            auto* edit = Child<QLineEdit>(s, "EdtZusatz1");
            edit->setFocus();
            edit->selectAll();
            // Typed over the selected 1000, so just the first addition changes.
            QTest::keyClicks(edit, "500");
        });
        Child<QPushButton>(d, "BtnPSatz")->click();
        EXPECT_EQ(seen, "[P413|1000|25]");
        EXPECT_EQ(Block->PStatements, "Vorher [P413|500|25] nachher");
        EXPECT_EQ(memo->textCursor().selectedText(), "[P413|500|25]") << "the new reference is selected";
        EXPECT_TRUE(d.HasStatementRef(false));
        // The next click edits it again.
        Child<QPushButton>(d, "BtnPSatz")->click();
        // The same steps ran once more and typed 500 over 500, so the text stays the same.
        EXPECT_EQ(seen, "[P413|500|25]");
        EXPECT_EQ(Block->PStatements, "Vorher [P413|500|25] nachher");
        SetModalHook(nullptr);
    });
}

TEST_F(GHSDialog, AnEmptyAnswerDeletesTheReferenceAndAnInsertGoesAtTheCaret)
{
    Block->LayoutKind = 3;
    Block->PStatements = "A [P999] B";
    Open(pgStatements, [&](TDlgFeldCLP_GHS& d) {
        auto* memo = Child<TPromptMemo>(d, "PMPSaetze");
        QTextCursor c = memo->textCursor();
        // "[P999]" begins at position 2, so 4 is inside it.
        c.setPosition(4);
        memo->setTextCursor(c);
        ASSERT_TRUE(d.HasStatementRef(false));
        // No statement is found for P999, and taking the dialog in that state removes the
        // reference. The blanks on its two sides stay, hence "A  B".
        AnswerStatements(d, [](TDlgCLP_GHS_Saetze& s) { EXPECT_EQ(s.Current(), nullptr); });
        Child<QPushButton>(d, "BtnPSatz")->click();
        EXPECT_EQ(Block->PStatements, "A  B") << "no statement: the reference goes";
        // In the hazard memo: a new reference at the caret, chosen in the list.
        auto* hMemo = Child<TPromptMemo>(d, "PMHSaetze");
        hMemo->setFocus();
        ASSERT_EQ(Child<QPushButton>(d, "BtnHSatz")->text(), "H-/EUH-Satz einfügen ...");
        // Home picks the first entry. The test does not name the statement, just the form "[H" to
        // "]", so the order of the list may change.
        AnswerStatements(d, [](TDlgCLP_GHS_Saetze& s) {
            auto* list = Child<QComboBox>(s, "CBSaetze");
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Home);
        });
        Child<QPushButton>(d, "BtnHSatz")->click();
        EXPECT_TRUE(Block->HStatements.startsWith("[H")) << Block->HStatements.toStdString();
        EXPECT_TRUE(Block->HStatements.endsWith("]"));
        SetModalHook(nullptr);
    });
}

// Two ways to the same mark: the key in the memo that has the focus, and the button beside the P
// memo, which writes there although the focus was in the other one.
TEST_F(GHSDialog, CtrlMinusAndTheHyphenButtonsInsertTheConditionalHyphen)
{
    Block->LayoutKind = 4;
    Block->HStatements = "Krebs";
    Open(pgStatements, [&](TDlgFeldCLP_GHS& d) {
        auto* memo = Child<TPromptMemo>(d, "PMHSaetze");
        memo->setFocus();
        QTextCursor c = memo->textCursor();
        // Between "Kr" and "ebs", where the mark is expected afterwards.
        c.setPosition(2);
        memo->setTextCursor(c);
        QTest::keyClick(memo, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(Block->HStatements, QString::fromUtf8("Kr¦ebs"));
        Child<QPushButton>(d, "BtnBTrennstelle")->click();
        // The P memo had no text, so the mark is its whole content.
        EXPECT_EQ(Block->PStatements, QString::fromUtf8("¦"));
    });
}

} // namespace
