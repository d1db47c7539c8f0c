// The table field dialog's own edge cases: its pages and enabling rules, the columns page (add,
// insert, remove with its question, moving by drag, fonts with their 'set' flags, the style entry
// rule, colour lists) and the contents page (rows, the 500 ms take-over, leaving the grid, the
// recording limit, reloading after column changes), and Zurücksetzen.
#include "TablesDialogSupport.h"

#include "ToolOutput.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/tables/DlgFeldTabelle.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "drawing/GdiPStuff.h"
#include "editor/print/LabelPainting.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "text/FontInfo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace DialogTest;
using namespace TablesDialogTest;

namespace {

// Looks through the whole tree below the parent, not just its direct children, and matches class
// as well as object name. The result is null when either differs, and most callers use it at once,
// so renaming a control or changing its class in the dialog means changing the tests too.
template <class T>
T* Child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// Each test sets up a table, then hands Run() a lambda that works on the open dialog. The lambda
// and the test body look at the same table object, so edits can be checked while the dialog is
// still open as well as after it has ended.
class TableDialog : public CassetteEditor {
protected:
    // A table of the given columns ("A", "B" …) with fixed contents "A1", "B1" … in the rows.
    TTWK_FeldTabelle* AddTable(int columns, int rows, bool fixed = true)
    {
        // The cast is unchecked and relies on ftTabelle standing for a TTWK_FeldTabelle.
        auto* table = static_cast<TTWK_FeldTabelle*>(AddExisting(ftTabelle, 150, 120, 500, 300));
        // Columns are only added, so a new table that already has one is filled up to the wanted
        // number rather than getting one too many.
        while (table->GetColumnCount() < columns)
            table->AddColumn();
        // The rows have to exist before SetContent() fills them below.
        table->SetContentRowCount(rows);
        for (int c = 0; c < columns; ++c) {
            // Column 0 becomes "A", column 1 "B"; with r + 1 appended, the cell at column 1, row 0
            // holds "B1". A text therefore tells where its cell was at the start, which the tests
            // on inserting and moving depend on.
            const QString name(QChar('A' + c));
            table->GetColumn(c).Title = name;
            for (int r = 0; r < rows; ++r)
                table->SetContent(c, r, name + QString::number(r + 1));
        }
        table->FixedContents = fixed;
        // The prepared table counts as the saved state, so setting it up is no pending change.
        // Tests that alter the table further before opening the dialog call this again.
        T.Doc.MarkSaved();
        return table;
    }
    // Reads the titles from the table itself, so a test can tell a change in the document from one
    // that only reached the grid.
    static QStringList Titles(const TFeldTabelle& table)
    {
        QStringList titles;
        for (int c = 0; c < table.GetColumnCount(); ++c)
            titles << table.GetColumn(c).Title;
        return titles;
    }
    // Row -1 stands for the column heads. A cell without an item counts as an empty text, but the
    // heads have no such guard: each column needs a header item.
    static QStringList GridRow(QTableWidget* grid, int row)
    {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << (row < 0                  ? grid->horizontalHeaderItem(c)->text()
                          : grid->item(row, c) ? grid->item(row, c)->text()
                                               : QString());
        return texts;
    }
    // Brings the control's page to the front first, as a hidden widget would not get the click.
    // The click lands 6 pixels from the left edge, on the mark of a check box or radio button; the
    // middle of a wide one may lie beyond its caption, where Qt ignores the press.
    static void Click(TFieldDialog& dialog, const char* name)
    {
        auto* widget = Child<QAbstractButton>(&dialog, name);
        // ASSERT leaves only this helper. The calling step carries on with the test already marked
        // as failed.
        ASSERT_NE(widget, nullptr) << name;
        dialog.Pages()->ShowControl(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }
    // Types into a cell as a user does: the first key opens the cell's editor, the rest go to it.
    static void TypeInCell(QTableWidget* grid, int row, int column, const QString& text)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        // Lets the focus change and the new current cell take effect before the first key is sent.
        QCoreApplication::processEvents();
        for (const QChar ch : text) {
            // The focus is looked up anew for every key because the first one moves it: of "xy",
            // the x goes to the grid and opens the editor, the y goes to that editor. If the focus
            // is nowhere or outside the grid, the key goes to the grid.
            QWidget* target = QApplication::focusWidget();
            if (!target || (target != grid && !grid->isAncestorOf(target)))
                target = grid;
            // keyClick() takes a plain char here, so the text must stay within Latin-1.
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // emitted by hand. This also works when the index is already the current one.
    static void Choose(TMyComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
    // Runs the dialog on the current field; the steps get the dialog as the table dialog.
    void Run(std::function<void(TDlgFeldTabelle&)> steps, int page = 0)
    {
        // The steps are copied into the handler, which gets the open dialog. The downcast is
        // unchecked, so the current field must be the table, as it is after AddTable().
        Windows.Field = [steps](TFieldDialog& dialog) { steps(static_cast<TDlgFeldTabelle&>(dialog)); };
        Dispatch.EditCurrentField(page);
        // Shows that the dialog really ran; otherwise the steps and all their checks would be
        // skipped unnoticed. The count goes on across calls, so a test that runs the dialog twice
        // sets it back to 0 in between.
        ASSERT_EQ(Windows.FieldRuns, 1);
    }
    // Holds the replies for questions and the colour dialog and records the messages. Answer and
    // ColourResult must be set before the click that needs them; Messages keeps growing, so the
    // second question of a test is Messages[1].
    TWindows Windows;
};

} // namespace

// The order of the captions fixes the page numbers used throughout these tests: Page(1) is
// "Spalten" and Page(3) is "Inhalte". A page put in between shifts them all.
TEST_F(TableDialog, PagesAndTheirHelp)
{
    AddTable(2, 1);
    Run([&](TDlgFeldTabelle& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Eigenschaften des Tabellenfeldes:");
        EXPECT_EQ(
            dialog.PageCaptions(),
            QStringList({"Eigenschaften der Tabelle", "Spalten", "Spaltenköpfe", "Inhalte", "Zellen", "Zwischenräume",
                         "Gitterlinien", "Schrift", "Rahmen + Füllung", "Feldschatten", "Lage + Größe des Feldes"}));
        // Parallel to the captions above: index 3, "Inhalte", has help context 173.
        const int help[11] = {177, 181, 187, 173, 188, 186, 189, 8, 88, 0, 2};
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(HelpContextOf(dialog.Page(i)), help[i]) << i;
        // The text may be on any label of the first page; all captions are collected so that a
        // failure can print them.
        QStringList captions;
        for (const QLabel* label : dialog.Page(0)->findChildren<QLabel*>())
            captions << label->text();
        EXPECT_TRUE(captions.contains("Vertiakle Ausrichtung der Tabelle in der Feld-Fläche:"))
            << captions.join('|').toStdString();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, HeadAndCellFramePanelsFollowTheirRules)
{
    TTWK_FeldTabelle* table = AddTable(1, 1);
    // With a fixed height but no heads, the fixed height panel has only one of its two conditions
    // met. That proves it needs both.
    table->ShowHeads = false;
    table->HeadHeightAuto = false;
    T.Doc.MarkSaved();
    Run([&](TDlgFeldTabelle& dialog) {
        auto* heads = Child<TZanPanel>(&dialog, "PnSpKoepfe");
        auto* fix = Child<TZanPanel>(&dialog, "PnSpKHoeheFix");
        EXPECT_FALSE(heads->Enabled());
        EXPECT_FALSE(fix->Enabled()) << "fixed chosen, but the heads are off";
        // The height mode is still fixed, so switching on the heads enables both panels with one
        // click.
        Click(dialog, "CBSpKAnzeigen");
        EXPECT_TRUE(table->ShowHeads);
        EXPECT_TRUE(heads->Enabled());
        EXPECT_TRUE(fix->Enabled());
        Click(dialog, "RBSpKHoeheAuto");
        EXPECT_FALSE(fix->Enabled());
        EXPECT_TRUE(table->HeadHeightAuto);

        auto* width = Child<TZanPanel>(&dialog, "PnRahmenDicke");
        auto* colour = Child<TZanPanel>(&dialog, "PnRahmenFarbe");
        // The width counts for every kind except 0, colour and line style for kind 1 only. The
        // order makes the width panel change both ways: on for kind 4, off for 0, on again for 3.
        const struct {
            const char* Radio;
            int Kind;
            bool Width, Colour;
        } kinds[] = {{"RBRahmenFarbig", 1, true, true},   {"RBZelleErhaben", 4, true, false},
                     {"RBRahmenOhne", 0, false, false},   {"RBRahmenVertieft", 3, true, false},
                     {"RBZelleVertieft", 5, true, false}, {"RBRahmenErhaben", 2, true, false}};
        for (const auto& k : kinds) {
            Click(dialog, k.Radio);
            EXPECT_EQ(table->CellEffect, k.Kind) << k.Radio;
            EXPECT_EQ(width->Enabled(), k.Width) << k.Radio;
            EXPECT_EQ(colour->Enabled(), k.Colour) << k.Radio;
            EXPECT_EQ(Child<QWidget>(&dialog, "CBRahmenStil")->isEnabled(), k.Colour) << k.Radio;
        }
        // 40 % ↔ 0.4.
        Click(dialog, "CBInhSchatten");
        auto* strength = Child<TFloatInput>(&dialog, "FIInhStaerke");
        ASSERT_TRUE(TypeInto(strength, 40));
        // The input shows percent, the table stores a fraction.
        EXPECT_FLOAT_EQ(table->ShadowStrength, 0.4f);
        // "Rahmen und Füllung mit dem Feld drehen" writes its flag.
        const bool rotate = table->RotateWithField();
        Click(dialog, "CBMitDrehen");
        EXPECT_NE(table->RotateWithField(), rotate);
        // Applies the changes, so that the second run reads the strength back from the table.
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    });
    // Run() expects exactly one run, so the count starts afresh.
    Windows.FieldRuns = 0;
    Run([&](TDlgFeldTabelle& dialog) {
        // Compared as a double: 0.4f is slightly more than 0.4, and multiplied by 100 in double
        // precision it would give about 40.0000006 and fail. The way back to percent has to come
        // out at 40.
        EXPECT_DOUBLE_EQ(Child<TFloatInput>(&dialog, "FIInhStaerke")->Value(), 40.0);
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, InsertingAtTheThirdOfFourColumnsKeepsTheContentsAligned)
{
    TTWK_FeldTabelle* table = AddTable(4, 2);
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(1));
        // The current column of the grid is the one the buttons and the column settings work on.
        dialog.ColumnGrid()->setCurrentCell(0, 2);
        EXPECT_EQ(dialog.ShownColumn(), 2);
        Click(dialog, "BtnSpEinfuegen");
        // The new column goes before the current one: it takes index 2 and C moves on to 3, taking
        // its contents along. The new one gets an empty cell for each of the two rows.
        EXPECT_EQ(Titles(*table), QStringList({"A", "B", "", "C", "D"}));
        EXPECT_EQ(table->Contents(2), QStringList({"", ""}));
        EXPECT_EQ(table->Contents(3), QStringList({"C1", "C2"}));
        // The index stays the same but now means the new column, ready to be edited. The group box
        // counts from 1, hence "Spalte 3".
        EXPECT_EQ(dialog.ShownColumn(), 2);
        EXPECT_EQ(Child<QGroupBox>(&dialog, "GBSpalte")->title(), "Spalte 3");
        EXPECT_EQ(dialog.ColumnGrid()->columnCount(), 5);
        // In this grid the heads carry only the running number; the titles are in the cells of row
        // 0.
        EXPECT_EQ(dialog.ColumnGrid()->horizontalHeaderItem(4)->text(), "Sp. 5");
        EXPECT_EQ(dialog.ColumnGrid()->item(0, 3)->text(), "C");
        // The title typed shows in the grid.
        auto* title = Child<QLineEdit>(&dialog, "EdtTitel");
        title->setFocus();
        QTest::keyClicks(title, "Neu");
        // No waiting here: each key in the title field reaches the table and the grid at once,
        // unlike text typed into the contents grid.
        EXPECT_EQ(table->GetColumn(2).Title, "Neu");
        EXPECT_EQ(dialog.ColumnGrid()->item(0, 2)->text(), "Neu");
        // Adding appends and shows the new column.
        Click(dialog, "BtnSpHinzufuegen");
        EXPECT_EQ(table->GetColumnCount(), 6);
        EXPECT_EQ(dialog.ShownColumn(), 5);
        EXPECT_EQ(table->Contents(5), QStringList({"", ""}));
        // The contents page shows the new layout.
        dialog.Pages()->SetActivePage(dialog.Page(3));
        // Here the heads are the titles themselves. The last one is empty because the column just
        // added has no title yet.
        EXPECT_EQ(GridRow(dialog.ContentsGrid(), -1), QStringList({"A", "B", "Neu", "C", "D", ""}));
        EXPECT_EQ(GridRow(dialog.ContentsGrid(), 1), QStringList({"A2", "B2", "", "C2", "D2", ""}));
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, RemovingAColumnAsksAndOneColumnCannotBeRemoved)
{
    TTWK_FeldTabelle* table = AddTable(2, 1);
    table->GetColumn(0).Title = QString();
    T.Doc.MarkSaved();
    // Taken after the last preparation, as the data is compared byte for byte below.
    const QByteArray before = T.Data();
    Run([&](TDlgFeldTabelle& dialog) {
        auto* remove = Child<QPushButton>(&dialog, "BtnSpEntfernen");
        EXPECT_TRUE(remove->isEnabled());
        dialog.ColumnGrid()->setCurrentCell(0, 1);
        Windows.Answer = mrNo;
        Click(dialog, "BtnSpEntfernen");
        ASSERT_EQ(Windows.Messages.size(), 1);
        // The record has the window title, a bar and the text. Index 1 is shown to the user as
        // column 2, with its title in brackets.
        EXPECT_TRUE(Windows.Messages[0].startsWith("Spalte löschen?|Soll die Spalte 2 (B) "))
            << Windows.Messages[0].toStdString();
        EXPECT_EQ(table->GetColumnCount(), 2) << "No changes nothing";
        EXPECT_EQ(T.Data(), before);
        // Without a title the third placeholder is empty.
        dialog.ColumnGrid()->setCurrentCell(0, 0);
        Windows.Answer = mrYes;
        Click(dialog, "BtnSpEntfernen");
        // The two spaces are intended: the ones around the title stay when the title is empty, so
        // "2 (B) " turns into "1  ".
        EXPECT_TRUE(Windows.Messages[1].startsWith("Spalte löschen?|Soll die Spalte 1  "))
            << Windows.Messages[1].toStdString();
        // The contents go with their column: the remaining column 0 has B1, not A1.
        EXPECT_EQ(Titles(*table), QStringList({"B"}));
        EXPECT_EQ(table->Contents(0), QStringList({"B1"}));
        EXPECT_FALSE(remove->isEnabled()) << "one column left";
        Click(dialog, "BtnSpHinzufuegen");
        EXPECT_TRUE(remove->isEnabled());
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    // Discarding brings back the removed column and drops the added one, down to the last byte.
    EXPECT_EQ(T.Data(), before);
}

TEST_F(TableDialog, DraggingAColumnMovesItWithItsContents)
{
    TTWK_FeldTabelle* table = AddTable(3, 2);
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(1));
        // The user drags the head of column 1 behind column 3.
        dialog.ColumnGrid()->horizontalHeader()->moveSection(0, 2);
        EXPECT_EQ(Titles(*table), QStringList({"B", "C", "A"}));
        EXPECT_EQ(table->Contents(2), QStringList({"A1", "A2"}));
        // The moved column stays the one shown, so its index goes from 0 to 2.
        EXPECT_EQ(dialog.ShownColumn(), 2);
        EXPECT_EQ(dialog.ColumnGrid()->item(0, 2)->text(), "A");
        // The table's columns have been reordered, so the header must go back to its natural
        // order. If its own shift stayed, the move would show twice, and section numbers would no
        // longer match column numbers.
        EXPECT_EQ(dialog.ColumnGrid()->horizontalHeader()->visualIndex(0), 0) << "the grid shows the table's order";
        // The flag marks the contents grid as out of date. Opening the contents page reloads the
        // grid and clears it.
        EXPECT_TRUE(dialog.ColumnsChanged());
        dialog.Pages()->SetActivePage(dialog.Page(3));
        EXPECT_FALSE(dialog.ColumnsChanged());
        EXPECT_EQ(GridRow(dialog.ContentsGrid(), -1), QStringList({"B", "C", "A"}));
        EXPECT_EQ(GridRow(dialog.ContentsGrid(), 0), QStringList({"B1", "C1", "A1"}));
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_EQ(Titles(*table), QStringList({"B", "C", "A"}));
}

TEST_F(TableDialog, ColumnFontsFollowTheirSetFlagsStyleRuleAndColourList)
{
    TTWK_FeldTabelle* table = AddTable(1, 1);
    // A reference into the column, so the checks below see what the dialog writes without fetching
    // the font again.
    TFontInfo& head = table->GetColumn(0).HeadFont();
    head.SetName("DejaVu Sans");
    head.Style = 3;
    head.NameSet = true;
    head.StyleSet = true;
    head.ColorSet = true;
    // The size has a value but no flag, which separates the two: the input must show 17 and still
    // be disabled.
    head.SizeSet = false;
    head.Size = 17;
    head.Color = 0xFF123456; // not a standard colour
    T.Doc.MarkSaved();
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(1));
        auto* names = Child<TDataComboBox>(&dialog, "CoBSpKArt");
        auto* styles = Child<TDataComboBox>(&dialog, "CoBSpKStyle");
        auto* colours = Child<TDataComboBox>(&dialog, "CoBSpKFarbe");
        auto* size = Child<TFloatInput>(&dialog, "FISpKGroesse");
        EXPECT_EQ(names->Text(), "DejaVu Sans");
        // An index of -1 means no entry is selected and would be no use for ItemObject() in the
        // next line. The object of a style entry is its style bits, 3 for bold italic.
        ASSERT_GE(styles->ItemIndex(), 0);
        EXPECT_EQ(styles->ItemObject(styles->ItemIndex()), 3) << "bold italic offered by the family";
        EXPECT_FALSE(size->isEnabled()) << "the size is not set by the column";
        EXPECT_DOUBLE_EQ(size->Value(), 17.0);
        // The odd colour: an extra entry before "Weitere Farben ...", selected.
        ASSERT_EQ(colours->ItemCount(), 18);
        EXPECT_EQ(colours->ItemIndex(), 16);
        EXPECT_EQ(colours->ItemString(17), "Weitere Farben ...");
        EXPECT_EQ(colours->ItemObject(16), qintptr(ARGBToColor(0xFF123456)));

        // A family with the regular style only: no entry, the bits kept.
        const int symbola = names->findText("Symbola");
        ASSERT_GE(symbola, 0) << "fonts-symbola offers the regular style only";
        Choose(names, symbola);
        EXPECT_EQ(head.Name, "Symbola");
        EXPECT_EQ(styles->ItemIndex(), -1);
        // Only the two lowest bits, bold and italic, are compared; other style bits are left out.
        EXPECT_EQ(head.Style & 3, 3);
        // The next family takes the bits of the selection, none: its regular entry.
        Choose(names, names->findText("DejaVu Sans"));
        ASSERT_GE(styles->ItemIndex(), 0);
        EXPECT_EQ(styles->ItemObject(styles->ItemIndex()), 0);
        EXPECT_EQ(head.Style & 3, 0);
        // "Rot" for the cell font: opaque red.
        auto* cellColours = Child<TDataComboBox>(&dialog, "CoBInhFarbe");
        // Ticking the box sets ColorSet and enables the list, so it comes before the choice.
        Click(dialog, "CBInhFarbe");
        EXPECT_TRUE(table->GetColumn(0).ContentFont().ColorSet);
        EXPECT_TRUE(cellColours->isEnabled());
        Choose(cellColours, cellColours->findText("Rot"));
        EXPECT_EQ(table->GetColumn(0).ContentFont().Color, 0xFFFF0000u);
        // "Weitere Farben ...": the colour dialog's colour, opaque; cancelled nothing changes.
        Windows.ColourResult = mrCancel;
        Choose(cellColours, cellColours->ItemCount() - 1);
        EXPECT_EQ(table->GetColumn(0).ContentFont().Color, 0xFFFF0000u);
        // After cancelling, the list goes back to the colour in force and does not stay on
        // "Weitere Farben ...".
        EXPECT_EQ(cellColours->Text(), "Rot");
        Windows.ColourResult = mrOk;
        Choose(cellColours, cellColours->ItemCount() - 1);
        EXPECT_EQ(table->GetColumn(0).ContentFont().Color, ColorToARGB(PaletteColor(2, 3)));
        // Unticking the size keeps its value.
        Click(dialog, "CBSpKGroesse");
        // The size was off at the start, so the first click switches it on for typing and the
        // second switches it off again.
        ASSERT_TRUE(TypeInto(size, 20));
        EXPECT_FLOAT_EQ(head.Size, 20.0f);
        Click(dialog, "CBSpKGroesse");
        EXPECT_FALSE(head.SizeSet);
        EXPECT_FLOAT_EQ(head.Size, 20.0f);
        // Alignments: left 0, centre 2, right 1.
        Click(dialog, "RBSpKZentriert");
        EXPECT_EQ(table->GetColumn(0).HeadHAlign, 2);
        Click(dialog, "RBSpKRechts");
        EXPECT_EQ(table->GetColumn(0).HeadHAlign, 1);
        Click(dialog, "RBInhUnten");
        EXPECT_EQ(table->GetColumn(0).ContentVAlign, 2);
        // Width modes enable their panels.
        Click(dialog, "RBBreiteRelativ");
        EXPECT_EQ(table->GetColumn(0).WidthMode, cwRelative);
        EXPECT_TRUE(Child<TZanPanel>(&dialog, "PnBreiteRelativ")->Enabled());
        EXPECT_FALSE(Child<TZanPanel>(&dialog, "PnBreiteFest")->Enabled());
        // The relative width is typed only after its mode has been chosen, since that enables its
        // panel.
        ASSERT_TRUE(TypeInto(Child<TFloatInput>(&dialog, "FIBreiteRelativ"), 0));
        EXPECT_FLOAT_EQ(table->GetColumn(0).RelativeWidth, 0.0f) << "0 is accepted: the rest";
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, ContentRowsInsertRemoveAndTakeOver)
{
    TTWK_FeldTabelle* table = AddTable(2, 3);
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(3));
        QTableWidget* grid = dialog.ContentsGrid();
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->verticalHeader()->width(), 30);
        EXPECT_EQ(grid->horizontalHeader()->height(), 22);
        EXPECT_EQ(grid->rowHeight(0), 18);
        grid->setCurrentCell(1, 0);
        Click(dialog, "BtnZeEinfuegen");
        EXPECT_EQ(table->ContentRowCount(), 4);
        // A row is inserted before the current one and through all columns, so A2 and B2 both move
        // from index 1 to 2 and stay side by side.
        EXPECT_EQ(table->Contents(0), QStringList({"A1", "", "A2", "A3"}));
        EXPECT_EQ(table->Contents(1), QStringList({"B1", "", "B2", "B3"}));

        // Typed text: taken over half a second later.
        TypeInCell(grid, 1, 1, "xy");
        QCoreApplication::processEvents();
        // The keys have only started the timer so far; the table still has the empty cell.
        EXPECT_EQ(table->Contents(1).value(1), "") << "not yet";
        EXPECT_TRUE(dialog.ContentsTimer()->isActive());
        // The 500 ms of the timer plus a margin of 150 ms.
        QTest::qWait(650);
        EXPECT_EQ(table->Contents(1).value(1), "xy");
        // Typed and at once leaving the grid.
        TypeInCell(grid, 1, 0, "q");
        // Moving the focus out of the grid stores the text without waiting for the timer, so no
        // pending input is lost when the user goes straight to a button.
        Child<QPushButton>(&dialog, "BtnZeHinzufuegen")->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(table->Contents(0).value(1), "q");

        // Dragging row 3 above row 1 stores the new order at once.
        grid->verticalHeader()->moveSection(2, 0);
        // Column A held A1, q, A2, A3 before; the row at index 2 is now in front and the others
        // keep their order.
        EXPECT_EQ(table->Contents(0), QStringList({"A2", "A1", "q", "A3"}));

        // Removing: No keeps the row; Yes removes it.
        grid->setCurrentCell(0, 0);
        Windows.Answer = mrNo;
        Click(dialog, "BtnZeEntfernen");
        EXPECT_EQ(table->ContentRowCount(), 4);
        // This is the first message of the test: inserting, typing and dragging ask nothing.
        ASSERT_FALSE(Windows.Messages.isEmpty());
        EXPECT_TRUE(Windows.Messages[0].startsWith("Zeile löschen?|Soll die Zeile 1  "))
            << Windows.Messages[0].toStdString();
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, RemovingTheOnlyRowDisablesTheGridAndAddingEnablesIt)
{
    TTWK_FeldTabelle* table = AddTable(2, 1);
    // Set before the dialog runs, as removing the row below asks first.
    Windows.Answer = mrYes;
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(3));
        QTableWidget* grid = dialog.ContentsGrid();
        grid->setCurrentCell(0, 0);
        Click(dialog, "BtnZeEntfernen");
        // Unlike columns, of which one must stay, rows can go down to none. Grid and remove button
        // are then disabled until a row is added.
        EXPECT_EQ(table->ContentRowCount(), 0);
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_FALSE(grid->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(&dialog, "BtnZeEntfernen")->isEnabled());
        // The fixed cells are embossed while the grid is disabled (pixel probe: light and dark
        // text pixels in the title row).
        dialog.resize(900, 700);
        dialog.show();
        QCoreApplication::processEvents();
        // Pixels lighter than the fixed cells' face inside the title cell: the light part of the
        // embossed text, none while the grid is enabled.
        auto lightText = [&] {
            // Renders just the header into an image, so the probe does not depend on what covers
            // the window.
            const QImage head = grid->horizontalHeader()->grab().toImage();
            // The limit is relative to the button colour of the current palette, not a fixed grey.
            const int face = grid->palette().color(QPalette::Button).lightness();
            int count = 0;
            for (int y = 2; y < head.height() - 2; ++y)
                for (int x = 3; x < std::min(head.width() - 2, 40); ++x)
                    count += QColor(head.pixel(x, y)).lightness() > face + 8 ? 1 : 0;
            return count;
        };
        EXPECT_GT(lightText(), 2);
        Click(dialog, "BtnZeHinzufuegen");
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_EQ(table->ContentRowCount(), 1);
        // The enabled state has to be painted before the pixels are counted again.
        QCoreApplication::processEvents();
        EXPECT_EQ(lightText(), 0);
        EXPECT_TRUE(Child<QPushButton>(&dialog, "BtnZeEntfernen")->isEnabled());
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, TheRecordingLimitAndTheSource)
{
    // With fixed off, the rows come from the data source, and the panel for fixed contents is
    // disabled.
    TTWK_FeldTabelle* table = AddTable(1, 1, false);
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(3));
        EXPECT_TRUE(Child<TZanPanel>(&dialog, "PnDatenquelle")->Enabled());
        EXPECT_FALSE(Child<TZanPanel>(&dialog, "PnFesterInhalt")->Enabled());
        // The source gives five rows while no limit applies. The limit of 2 cuts them to two, and
        // 0 lifts it again, giving five.
        EXPECT_EQ(table->GetDataRowCount(), 5);
        ASSERT_TRUE(TypeInto(Child<TIntInput>(&dialog, "IIAufnAnz"), 2));
        EXPECT_EQ(table->RowLimit, 2);
        EXPECT_EQ(table->GetDataRowCount(), 2);
        {
            QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            // The table is drawn because LastLayout() describes the last painting; the row count
            // alone would not show that the limit reaches the drawing. The block ends the painter
            // before its image goes away.
            auto g = TMyGraphics::CreateCanvas(&painter, false, true);
            table->Paint(*g);
        }
        EXPECT_EQ(table->LastLayout().Rows, 2) << "the table draws two rows";
        ASSERT_TRUE(TypeInto(Child<TIntInput>(&dialog, "IIAufnAnz"), 0));
        EXPECT_EQ(table->GetDataRowCount(), 5);
        Click(dialog, "RBFesterInhalt");
        EXPECT_TRUE(table->FixedContents);
        EXPECT_FALSE(Child<TZanPanel>(&dialog, "PnDatenquelle")->Enabled());
        EXPECT_TRUE(Child<TZanPanel>(&dialog, "PnFesterInhalt")->Enabled());
        EXPECT_TRUE(dialog.ContentsGrid()->isEnabled());
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, ZuruecksetzenBringsBackEveryPage)
{
    TTWK_FeldTabelle* table = AddTable(3, 2);
    const QByteArray before = T.Data();
    Run([&](TDlgFeldTabelle& dialog) {
        // One change on each of three pages follows, so that the reset has to reach beyond the
        // page in front.
        ASSERT_TRUE(TypeInto(Child<TFloatInput>(&dialog, "FIHorzFeldAbst"), 12));
        dialog.Pages()->SetActivePage(dialog.Page(1));
        dialog.ColumnGrid()->setCurrentCell(0, 2);
        Click(dialog, "BtnSpEinfuegen");
        // Inserting gave A, B, an empty title, C; this puts A at the end. Titles, order and number
        // of columns now all differ from the start.
        dialog.ColumnGrid()->horizontalHeader()->moveSection(0, 3);
        dialog.Pages()->SetActivePage(dialog.Page(3));
        dialog.ContentsGrid()->setCurrentCell(0, 0);
        Click(dialog, "BtnZeEinfuegen");
        // Makes sure the edits reached the document; otherwise the comparison after the reset
        // would pass without proving anything.
        ASSERT_NE(T.Data(), before);
        ClickBar(dialog, TFraDlgButtons::acReset);
        EXPECT_EQ(T.Data(), before);
        // Besides the data, the controls must be filled anew: the input goes from 12 back to the
        // table's 0.5.
        EXPECT_DOUBLE_EQ(Child<TFloatInput>(&dialog, "FIHorzFeldAbst")->Value(), 0.5);
        EXPECT_EQ(dialog.ShownColumn(), 0) << "column 1 shown again";
        EXPECT_EQ(dialog.ColumnGrid()->columnCount(), 3);
        // Both grids are checked although only the contents page is in front.
        EXPECT_EQ(dialog.ContentsGrid()->rowCount(), 2);
        EXPECT_EQ(GridRow(dialog.ContentsGrid(), -1), QStringList({"A", "B", "C"}));
        EXPECT_EQ(GridRow(dialog.ContentsGrid(), 0), QStringList({"A1", "B1", "C1"}));
        EXPECT_EQ(Titles(*table), QStringList({"A", "B", "C"}));
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
}

TEST_F(TableDialog, APdfOfTheLabelShowsTheNewColumnOrder)
{
    // The test reads the finished PDF with this external program and fails here if it is not
    // installed.
    ASSERT_TRUE(TestSupport::ToolFound("pdftotext"));
    TTWK_FeldTabelle* table = AddTable(3, 2);
    // Three fixed columns of 150 take 450 of the 700 wide field, so they fit side by side and
    // their texts stand well apart on one line.
    table->SetWidth(700);
    table->SetHeight(300);
    for (int c = 0; c < 3; ++c) {
        table->GetColumn(c).WidthMode = cwFixed;
        table->GetColumn(c).FixedWidth = 150;
    }
    T.Doc.MarkSaved();
    Run([&](TDlgFeldTabelle& dialog) {
        dialog.Pages()->SetActivePage(dialog.Page(1));
        dialog.ColumnGrid()->horizontalHeader()->moveSection(0, 2);
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    });
    QTemporaryDir dir;
    const QString pdf = dir.filePath("label.pdf");
    {
        // The block matters: painter and writer are destroyed at its end, which completes the file
        // before pdftotext reads it.
        QPdfWriter writer(pdf);
        writer.setResolution(254); // one device pixel a tenth of a millimetre
        QPainter painter(&writer);
        auto g = TMyGraphics::CreateCanvas(&painter, false, true);
        // The label painter leaves the drawing of the fields to this callback, which passes it to
        // the document's field list; without it the table would not appear.
        TLabelPainter labels(T.Doc.Sheet(),
                             [&](TGPGraphics& gr, const TLayoutBereich* a) { T.Doc.Felder().Paint(gr, a); });
        labels.PaintPageContent(*g, T.Doc.Sheet().GetFirstBereich(), false, {});
    }
    // With -layout, pdftotext keeps the arrangement on the page, so the position in a line
    // reflects the column order. The "-" sends the text to standard output.
    const QString text = TestSupport::ToolOutput("pdftotext", {"-layout", pdf, "-"});
    QString firstRow;
    for (const QString& line : text.split('\n'))
        if (line.contains("A1"))
            firstRow = line;
    ASSERT_FALSE(firstRow.isEmpty()) << text.toStdString();
    const int b = firstRow.indexOf("B1"), c = firstRow.indexOf("C1"), a = firstRow.indexOf("A1");
    // indexOf() gives -1 for a missing text. Checking b is enough, as c and a must each be greater
    // than the one before.
    EXPECT_TRUE(b >= 0 && b < c && c < a) << firstRow.toStdString();
}
