// The structure dialog and the record editor of the program's own data source: a new source from
// the default names, deletions with their data restored, duplicate names, reordering, Cancel;
// the record editor's new-record mode, fast entry, stepping, deleting and restoring, and the file
// it writes (also when it cannot).
#include "editor/data/TWK_DQBearbeitenDlg.h"
#include "editor/data/TWK_DQStrukturDlg.h"

#include "DialogScript.h"
#include "DocumentFakes.h"
#include "base/DataFolders.h"
#include "datasources/TWK_Seriendruck.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Searches all levels below the parent by object name. A miss is recorded as a failure and
// returned as null, so a caller that uses the result directly needs the name to exist.
template <class T>
T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Presses a button of any kind, push or tool button. A click on a disabled button would be
// swallowed without a trace, so the state is asserted first. A failed ASSERT leaves only this
// function; the calling script goes on.
void Click(QWidget& dialog, const char* name)
{
    auto* button = Child<QAbstractButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each test gets its own data source and its own data folder. The destructor body restores the
// folder setting and ends the source while Dir still exists, so the files are deleted last.
class SourceDialogs : public ::testing::Test {
protected:
    SourceDialogs()
    {
        // Start and end form a pair around every test; Source() and the helpers below dereference
        // SeriendruckInfo and may only be used between them.
        TWK_SeriendruckStart();
        FOldDataFolder = DataFolder;
        DataFolder = Dir.path() + u'/';
    }
    ~SourceDialogs() override
    {
        DataFolder = FOldDataFolder;
        TWK_SeriendruckEnd();
    }

    TSeriendruckInfo& Source() { return *SeriendruckInfo; }

    // An own text source written as these bytes and loaded from its file.
    void OwnSource(const QByteArray& bytes, const QString& name = QStringLiteral("adressen.txt"))
    {
        const QString file = Dir.path() + u'/' + name;
        QFile f(file);
        // An ASSERT in a helper returns from the helper alone: the test would go on with a source
        // that was not loaded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes go to disk unchanged. Field names are cut from them up to the first CR and
        // split at tabs, so the text has to use CR LF line ends: "Name\tOrt\r\n" gives the two
        // names Name and Ort.
        f.write(bytes);
        // Closed before LoadData opens the same file, so that buffered bytes are on disk by then.
        f.close();
        // The names are the layout's; the file's first line repeats them.
        Source().InitTextSource(QString::fromUtf8(bytes.left(bytes.indexOf('\r'))).split(u'\t'));
        Source().SetDefaultTextFormat();
        // Kind and file name have to be set before LoadData, which reads the records from that
        // file.
        Source().SourceKind = skOwnText;
        Source().SourceFile = file;
        ASSERT_TRUE(Source().LoadData());
        Source().BuildRecordList();
    }
    QByteArray FileBytes() const
    {
        QFile f(SeriendruckInfo->SourceFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Reads every record in stored order, not the filtered and sorted list, so a test sees the
    // data themselves whatever the query is.
    std::vector<QStringList> Records() const
    {
        std::vector<QStringList> records;
        for (int r = 0; r < SeriendruckInfo->GetRecordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < SeriendruckInfo->GetFieldCount(); ++f)
                cells << SeriendruckInfo->GetCell(r, f);
            records.push_back(cells);
        }
        return records;
    }

    QTemporaryDir Dir;
    DocFakes::TestDocument T;
    DialogScript Modal;

private:
    QString FOldDataFolder;
};

// Two records with four fields. Their order gives the grid rows of the structure dialog: 0 Anrede,
// 1 Name, 2 Ort, 3 PLZ.
const QByteArray FourFields = "Anrede\tName\tOrt\tPLZ\r\nHerr\tMeier\tBonn\t53111\r\nFrau\tKurz\tKiel\t24103\r\n";

// --- structure dialog ---------------------------------------------------------------------------------------

TEST_F(SourceDialogs, NewSourceTakesTheDefaultNamesAndItsFileOnlyWhenOneIsChosen)
{
    const QString file = Dir.path() + QStringLiteral("/neu.txt");
    // The empty name cancels the first save dialog; the second one gets the file.
    Modal.Files = {QString(), file};
    Modal.Script = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Datenquelle erstellen...");
        auto* grid = Child<QTableWidget>(dialog, "SGFelder");
        // Asserted, as item(7, 0) below would be null with fewer rows.
        ASSERT_EQ(grid->rowCount(), 8);
        EXPECT_EQ(grid->item(7, 0)->text(), "Grußformel");
        EXPECT_EQ(Child<QLabel>(dialog, "TxtInfo")->text(),
                  "Die folgende Liste enthält einige häufig vorkommende Feldnamen.\n"
                  "Diese können nach Belieben gelöscht, umbenannt oder umgestellt werden.");
        // A new source has no records yet, so its fields may still change places.
        EXPECT_TRUE(Child<QWidget>(dialog, "PnUmstellen")->isEnabled());
        Click(dialog, "BtnOK");
        EXPECT_TRUE(dialog.isVisible()) << "a cancelled save dialog keeps the structure dialog open";
        EXPECT_EQ(grid->rowCount(), 8);
        // The second press asks for the file again, since the cancelled dialog left nothing
        // chosen; this time the structure dialog closes.
        Click(dialog, "BtnOK");
    };
    ASSERT_TRUE(TDlgDQStruktur::Execute(nullptr, true, &T.Doc));
    EXPECT_EQ(Modal.FileDialogs, 2);
    EXPECT_EQ(Source().SourceKind, skOwnText);
    EXPECT_EQ(Source().SourceFile.toStdString(), file.toStdString());
    EXPECT_EQ(Source().GetFieldNames(),
              (QStringList{"Anrede", "Vorname", "Name", "Adresse", "Land", "Postleitzahl", "Ort", "Grußformel"}));
    EXPECT_EQ(Source().GetRecordCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(file)) << "the file is written once it holds records";
    EXPECT_TRUE(T.Doc.Modified());
}

TEST_F(SourceDialogs, DeletedFieldsRestoredWithTheirDataAndTheOthersRemovedAligned)
{
    OwnSource(FourFields);
    // One answer serves both deletions, because the script keeps the last answer of a title
    // instead of using it up.
    Modal.Answers["Löschen?"] = {mrYes};
    Modal.Script = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Datenquellen bearbeiten ...");
        EXPECT_TRUE(Child<QLabel>(dialog, "TxtInfo")->text().endsWith("gefunden werden werden können."));
        EXPECT_FALSE(Child<QWidget>(dialog, "PnUmstellen")->isEnabled()) << "records: no reordering";
        auto* grid = Child<QTableWidget>(dialog, "SGFelder");
        auto* name = Child<QLineEdit>(dialog, "EdtFeldname");
        grid->setCurrentCell(0, 0);
        Click(dialog, "BtnFeldDel"); // row 1: Anrede
        EXPECT_EQ(name->text(), "Anrede");
        // Rows have moved up after the first deletion: Name, Ort, PLZ. Row 1 is therefore Ort, not
        // Name.
        grid->setCurrentCell(1, 0);
        Click(dialog, "BtnFeldDel"); // row 3 of the start: Ort
        EXPECT_EQ(name->text(), "Ort");
        Click(dialog, "BtnFeldAdd"); // the last deletion comes back into its row
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->item(1, 0)->text(), "Ort");
        // A name added now is a new field at the end, with empty cells.
        QTest::keyClicks(name, "Land");
        // "Land" was typed without clearing the edit, which works because restoring Ort has
        // emptied it. As no deleted field of that name is waiting, a new one is added.
        Click(dialog, "BtnFeldAdd");
        EXPECT_FALSE(Child<QWidget>(dialog, "PnUmstellen")->isEnabled());
        Click(dialog, "BtnOK");
    };
    ASSERT_TRUE(TDlgDQStruktur::Execute(nullptr, false, &T.Doc));
    // Both deletions asked, also the one of Ort that was undone later.
    EXPECT_EQ(Modal.Messages.size(), 2);
    EXPECT_TRUE(Modal.Messages.value(0).contains("Mit dem Löschen des Feldnamens \"Anrede\""));
    EXPECT_EQ(Source().GetFieldNames(), (QStringList{"Name", "Ort", "PLZ", "Land"}));
    // Every cell stays under its own name: the values of Anrede are gone, those of Ort are back
    // between Name and PLZ, and the tab at the end of each record is the empty cell of Land.
    EXPECT_EQ(FileBytes(), "Name\tOrt\tPLZ\tLand\r\nMeier\tBonn\t53111\t\r\nKurz\tKiel\t24103\t\r\n");
    EXPECT_TRUE(T.Doc.Modified());
}

TEST_F(SourceDialogs, NamesAreUniqueIgnoringCaseAndNeverEmpty)
{
    OwnSource("Name\tOrt\r\nMeier\tBonn\r\n");
    // The duplicate name is confirmed twice: mrOk goes back to the edit to correct the name,
    // mrCancel gives the change up.
    Modal.Answers["Hinweis!"] = {mrOk, mrCancel};
    Modal.Answers["Löschen?"] = {mrNo};
    Modal.Script = [&](QDialog& dialog) {
        auto* name = Child<QLineEdit>(dialog, "EdtFeldname");
        auto* add = Child<QPushButton>(dialog, "BtnFeldAdd");
        auto* grid = Child<QTableWidget>(dialog, "SGFelder");
        QTest::keyClicks(name, "ort");
        EXPECT_FALSE(add->isEnabled()) << "ort beside Ort";
        name->clear();
        // Blanks alone count as an empty name.
        QTest::keyClicks(name, "  ");
        EXPECT_FALSE(add->isEnabled());
        // Renaming in the grid: "ORT" for Name asks; OK returns to the edit, Cancel drops it.
        auto* dlg = static_cast<TDlgDQStruktur*>(&dialog);
        // Opens the edit over the grid's cell. "EdtInplace" is looked up only after this call.
        dlg->StartRename(0);
        auto* inplace = Child<QLineEdit>(dialog, "EdtInplace");
        inplace->setText("ORT");
        QTest::keyClick(inplace, Qt::Key_Return);
        EXPECT_TRUE(inplace->isVisible()) << "OK returns to the edit";
        // The text is still "ORT", so the question comes again. Its answer is now mrCancel: the
        // edit closes and the cell keeps "Name".
        QTest::keyClick(inplace, Qt::Key_Return);
        EXPECT_FALSE(inplace->isVisible());
        EXPECT_EQ(grid->item(0, 0)->text(), "Name");
        // An empty name keeps the edit; Escape puts the old name back.
        dlg->StartRename(1);
        inplace->setText(" ");
        // An empty name is refused without a message, which is why only three messages are counted
        // below: two for the duplicate and one for the deletion.
        EXPECT_FALSE(dlg->FinishRename());
        QTest::keyClick(inplace, Qt::Key_Escape);
        EXPECT_EQ(grid->item(1, 0)->text(), "Ort");
        // With records, deleting asks first; No keeps the row.
        grid->setCurrentCell(1, 0);
        // The answer is mrNo, so both rows remain and the next rename can still address row 1.
        Click(dialog, "BtnFeldDel");
        EXPECT_EQ(grid->rowCount(), 2);
        dlg->StartRename(1);
        inplace->setText(" Wohnort ");
        QTest::keyClick(inplace, Qt::Key_Return);
        Click(dialog, "BtnOK");
    };
    ASSERT_TRUE(TDlgDQStruktur::Execute(nullptr, false, &T.Doc));
    ASSERT_EQ(Modal.Messages.size(), 3);
    EXPECT_TRUE(Modal.Messages[0].startsWith("Hinweis!: Den Feldnamen \"ORT\" gibt es bereits!"));
    EXPECT_EQ(Source().GetFieldNames(), (QStringList{"Name", "Wohnort"}));
    // Only the heading changes, trimmed of its blanks; Bonn stays in the column that is now called
    // Wohnort.
    EXPECT_EQ(FileBytes(), "Name\tWohnort\r\nMeier\tBonn\r\n");
}

TEST_F(SourceDialogs, WithoutRecordsRowsMoveAndTheOnlyNameLeavesAnEmptyList)
{
    // Only the line of names and no record: this is what allows the rows to be moved.
    OwnSource("A\tB\tC\r\n");
    Modal.Script = [&](QDialog& dialog) {
        auto* grid = Child<QTableWidget>(dialog, "SGFelder");
        EXPECT_TRUE(Child<QLabel>(dialog, "TxtInfo")->text().endsWith("umgestellt werden."));
        grid->setCurrentCell(0, 0);
        EXPECT_FALSE(Child<QPushButton>(dialog, "BtnUp")->isEnabled());
        // The selection travels with the row, so a second press moves the same name on: A B C,
        // then B A C, then B C A. At the bottom there is no further step down.
        Click(dialog, "BtnDown");
        Click(dialog, "BtnDown");
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_FALSE(Child<QPushButton>(dialog, "BtnDown")->isEnabled());
        EXPECT_EQ(static_cast<TDlgDQStruktur&>(dialog).RowNames(), (QStringList{"B", "C", "A"}));
        Click(dialog, "BtnOK");
    };
    ASSERT_TRUE(TDlgDQStruktur::Execute(nullptr, false, &T.Doc));
    EXPECT_EQ(Source().GetFieldNames(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(FileBytes(), "B\tC\tA\r\n") << "the names are the file's first line";

    // Deleting the only name leaves one empty row and no OK.
    Source().InitTextSource({"Einzig"});
    Modal.Script = [&](QDialog& dialog) {
        // No row is selected first; the dialog opens with its first row current. Without records
        // the deletion asks nothing.
        Click(dialog, "BtnFeldDel");
        auto* grid = Child<QTableWidget>(dialog, "SGFelder");
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), "");
        EXPECT_FALSE(Child<QPushButton>(dialog, "BtnOK")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(dialog, "BtnFeldDel")->isEnabled());
        Click(dialog, "BtnFeldAdd"); // the deleted name comes back into the empty row
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), "Einzig");
        Click(dialog, "BtnCancel");
    };
    // No document is given: the last argument may be null.
    EXPECT_FALSE(TDlgDQStruktur::Execute(nullptr, false, nullptr));
}

TEST_F(SourceDialogs, CancelLeavesSettingsAndFileAsTheyWere)
{
    OwnSource(FourFields);
    T.Doc.MarkSaved();
    const QByteArray before = FileBytes();
    const QStringList names = Source().GetFieldNames();
    Modal.Answers["Löschen?"] = {mrYes};
    Modal.Script = [&](QDialog& dialog) {
        // A deletion and an addition are both pending when the dialog is cancelled. They may exist
        // only in the dialog until OK, so names, records, file and both modified flags have to be
        // as before.
        Click(dialog, "BtnFeldDel");
        QTest::keyClicks(Child<QLineEdit>(dialog, "EdtFeldname"), "Neu");
        Click(dialog, "BtnFeldAdd");
        Click(dialog, "BtnCancel");
    };
    EXPECT_FALSE(TDlgDQStruktur::Execute(nullptr, false, &T.Doc));
    EXPECT_EQ(Source().GetFieldNames(), names);
    EXPECT_EQ(Source().GetRecordCount(), 2);
    EXPECT_FALSE(Source().SourceModified);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(T.Doc.Modified());
}

// --- record editor ----------------------------------------------------------------------------------------

TEST_F(SourceDialogs, EmptySourceStartsANewRecordAndEnterInTheLastEditStoresIt)
{
    OwnSource("Name\tOrt\r\n");
    Modal.Script = [&](QDialog& dialog) {
        auto& editor = static_cast<TDlgDQBearbeiten&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Daten der Datenquelle bearbeiten ...");
        auto* number = Child<QLineEdit>(dialog, "NESDRecNo");
        // With no record to show, the editor starts in the mode for a new one. The number is
        // replaced by "NEU" and locked, and nothing can be stepped to or deleted.
        EXPECT_EQ(number->text(), "NEU");
        EXPECT_FALSE(number->isEnabled());
        for (const char* name : {"TBSDFirst", "TBSDPrev", "TBSDNext", "TBSDLast", "BtnLoeschen"})
            EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
        // The reference stays good for the whole script, since the edits are emptied and used
        // again for the next record; only a change of the structure builds new ones.
        const auto& edits = editor.FieldEdits();
        ASSERT_EQ(edits.size(), 2u);
        QTest::keyClick(edits[1], Qt::Key_Return);
        EXPECT_EQ(Source().GetRecordCount(), 0) << "Enter in a clean editor stores nothing";
        QTest::keyClicks(edits[0], "Meier ");
        QTest::keyClicks(edits[1], "Bonn");
        // Return in the last edit stores the record and starts the next new one at once, so a list
        // can be typed without the mouse.
        QTest::keyClick(edits[1], Qt::Key_Return);
        EXPECT_EQ(Source().GetRecordCount(), 1);
        EXPECT_TRUE(editor.NewRecordMode());
        EXPECT_EQ(number->text(), "NEU");
        EXPECT_EQ(edits[0]->text(), "");
        EXPECT_EQ(Child<QLabel>(dialog, "TxtAnzahl")->text(), "1");
        // Deleting is possible again even though a new record is shown, because the source now
        // holds one.
        EXPECT_TRUE(Child<QWidget>(dialog, "BtnLoeschen")->isEnabled());
        QTest::keyClicks(edits[0], "Kurz");
        // Closing stores the record that was begun. Its second field was never filled and becomes
        // an empty cell, and the blank typed after "Meier" is not stored.
        Click(dialog, "BtnSchliessen");
    };
    ASSERT_TRUE(TDlgDQBearbeiten::Execute(nullptr, &T.Doc));
    EXPECT_EQ(Records(), (std::vector<QStringList>{{"Meier", "Bonn"}, {"Kurz", ""}}));
    EXPECT_EQ(FileBytes(), "Name\tOrt\r\nMeier\tBonn\r\nKurz\t\r\n");
    EXPECT_FALSE(T.Doc.Modified()) << "the records live in their own file";
    // The count comes from the record list, not from the data, so 2 shows that the list was built
    // anew after editing.
    EXPECT_EQ(Source().GetFilteredCount(), 2) << "the record list is rebuilt";
}

TEST_F(SourceDialogs, ANewRecordLeftForAnOldOneIsStoredOnceAndTheOldOneEdited)
{
    OwnSource("Name\r\nA\r\nB\r\n");
    Modal.Script = [&](QDialog& dialog) {
        auto& editor = static_cast<TDlgDQBearbeiten&>(dialog);
        EXPECT_EQ(Child<QLineEdit>(dialog, "NESDRecNo")->text(), "1");
        EXPECT_FALSE(Child<QWidget>(dialog, "TBSDPrev")->isEnabled());
        Click(dialog, "TBSDLast");
        Click(dialog, "BtnNeu");
        QTest::keyClicks(editor.FieldEdits()[0], "C");
        // Stepping away stores the new record: two records become three, and closing later must
        // not add C again.
        Click(dialog, "TBSDFirst");
        EXPECT_EQ(Source().GetRecordCount(), 3);
        EXPECT_EQ(Child<QLineEdit>(dialog, "NESDRecNo")->text(), "1");
        editor.FieldEdits()[0]->setText("A2");
        // The record number edit goes to the typed record when it is left.
        auto* number = Child<QLineEdit>(dialog, "NESDRecNo");
        // Selected first so that "3" replaces the "1" shown instead of being added to it.
        number->selectAll();
        QTest::keyClicks(number, "3");
        // Leaving record 1 for record 3 also stores the "A2" typed before, which shows in the
        // final records.
        QTest::keyClick(number, Qt::Key_Return);
        EXPECT_EQ(editor.FieldEdits()[0]->text(), "C");
        // Record 3 is the last one, so there is no next.
        EXPECT_FALSE(Child<QWidget>(dialog, "TBSDNext")->isEnabled());
        Click(dialog, "BtnSchliessen");
    };
    ASSERT_TRUE(TDlgDQBearbeiten::Execute(nullptr));
    EXPECT_EQ(Records(), (std::vector<QStringList>{{"A2"}, {"B"}, {"C"}}));
}

TEST_F(SourceDialogs, DeletedRecordIsRestoredAtItsIndexOrLeavesTheFile)
{
    const QByteArray three = "Name\tOrt\r\nA\ta\r\nB\tb\r\nC\tc\r\n";
    OwnSource(three);
    Modal.Script = [&](QDialog& dialog) {
        auto& editor = static_cast<TDlgDQBearbeiten&>(dialog);
        Click(dialog, "TBSDNext");
        // B leaves index 1 and C moves up into its place, so the editor shows C while the deleted
        // record is remembered with its index.
        Click(dialog, "BtnLoeschen");
        EXPECT_EQ(Source().GetRecordCount(), 2);
        EXPECT_EQ(editor.FieldEdits()[0]->text(), "C");
        EXPECT_EQ(editor.DeletedIndex(), 1);
        // B goes back to index 1, between A and C, not to the end. The number shown counts from 1
        // and is therefore 2.
        Click(dialog, "BtnUndo");
        EXPECT_EQ(Source().GetRecordCount(), 3);
        EXPECT_EQ(editor.FieldEdits()[0]->text(), "B");
        EXPECT_EQ(Child<QLineEdit>(dialog, "NESDRecNo")->text(), "2");
        // Without a deletion, restoring undoes the typing since the record's editing began.
        editor.FieldEdits()[1]->setText("x");
        editor.FieldEdits()[0]->setText("y");
        // The same button now acts on the typing, because the deletion was used up by the first
        // restore. Both fields go back, not only the one changed last.
        Click(dialog, "BtnUndo");
        EXPECT_EQ(editor.FieldEdits()[0]->text(), "B");
        EXPECT_EQ(editor.FieldEdits()[1]->text(), "b");
        Click(dialog, "BtnSchliessen");
    };
    ASSERT_TRUE(TDlgDQBearbeiten::Execute(nullptr));
    // A deletion that is restored and typing that is undone leave the file byte for byte as it
    // was.
    EXPECT_EQ(FileBytes(), three);

    Modal.Script = [&](QDialog& dialog) {
        Click(dialog, "TBSDLast");
        Click(dialog, "BtnLoeschen");
        dialog.close(); // the close box closes as well
    };
    // The result tells how the editor was closed, not whether data changed: false here, yet the
    // deletion of C is written to the file.
    EXPECT_FALSE(TDlgDQBearbeiten::Execute(nullptr));
    EXPECT_EQ(FileBytes(), "Name\tOrt\r\nA\ta\r\nB\tb\r\n");

    // The last record deleted: the editor is empty and new.
    OwnSource("Name\r\nZ\r\n", QStringLiteral("eins.txt"));
    Modal.Script = [&](QDialog& dialog) {
        auto& editor = static_cast<TDlgDQBearbeiten&>(dialog);
        // The source is now empty, so the editor turns to a new record. The deleted one can still
        // be brought back from there, and it is shown again as a stored record.
        Click(dialog, "BtnLoeschen");
        EXPECT_TRUE(editor.NewRecordMode());
        EXPECT_FALSE(Child<QWidget>(dialog, "BtnLoeschen")->isEnabled());
        Click(dialog, "BtnUndo");
        EXPECT_EQ(Source().GetRecordCount(), 1);
        EXPECT_EQ(editor.FieldEdits()[0]->text(), "Z");
        Click(dialog, "BtnSchliessen");
    };
    ASSERT_TRUE(TDlgDQBearbeiten::Execute(nullptr));
    EXPECT_EQ(FileBytes(), "Name\r\nZ\r\n");
}

TEST_F(SourceDialogs, AFailedWriteIsReportedAndTheDataStay)
{
    OwnSource("Name\r\nA\r\n");
    // A folder that cannot be made: its parent is a file.
    const QString blocker = Dir.path() + QStringLiteral("/datei");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The path leads through "datei", which is a plain file. Neither the folder nor the file can
    // be made there, whatever rights the test runs with, which a write-protected folder would not
    // guarantee.
    Source().SourceFile = blocker + QStringLiteral("/adressen.txt");
    Modal.Script = [&](QDialog& dialog) {
        Click(dialog, "BtnNeu");
        QTest::keyClicks(static_cast<TDlgDQBearbeiten&>(dialog).FieldEdits()[0], "B");
        Click(dialog, "BtnSchliessen");
    };
    // The editor closes normally although the write fails; the failure shows only in the message
    // and in the flag checked below.
    ASSERT_TRUE(TDlgDQBearbeiten::Execute(nullptr));
    ASSERT_EQ(Modal.Messages.size(), 1);
    EXPECT_TRUE(Modal.Messages[0].startsWith("Fehler!: Die Seriendruck-Datei")) << Modal.Messages[0].toStdString();
    // Both records are still in memory, the loaded one and the new one, so nothing typed is lost
    // with the failed write.
    EXPECT_EQ(Records(), (std::vector<QStringList>{{"A"}, {"B"}}));
    EXPECT_TRUE(Source().SourceModified) << "written again with the next save";
}

TEST_F(SourceDialogs, TheStructureButtonRebuildsTheRows)
{
    OwnSource("Name\r\nA\r\n");
    Modal.Script = [&](QDialog& dialog) {
        auto& editor = static_cast<TDlgDQBearbeiten&>(dialog);
        // The structure dialog opens inside the click below, so its script has to be stored
        // before. Setting it while the outer script runs is fine: DialogScript has already moved
        // that one out and emptied the member.
        Modal.Script = [&](QDialog& structure) {
            QTest::keyClicks(Child<QLineEdit>(structure, "EdtFeldname"), "Ort");
            Click(structure, "BtnFeldAdd");
            Click(structure, "BtnOK");
        };
        Click(dialog, "BtnStruktur");
        // The editor had one row for Name and now has a second for Ort. The edits are fetched anew
        // after the structure changed, since earlier pointers may belong to rows that were
        // rebuilt.
        ASSERT_EQ(editor.FieldEdits().size(), 2u);
        EXPECT_EQ(editor.FieldEdits()[0]->text(), "A");
        editor.FieldEdits()[1]->setText("Bonn");
        Click(dialog, "BtnSchliessen");
    };
    bool changed = false;
    // The third argument reports whether the structure was changed from within the editor.
    ASSERT_TRUE(TDlgDQBearbeiten::Execute(nullptr, &T.Doc, &changed));
    EXPECT_TRUE(changed);
    // The field list makes the document modified, unlike typed records, which leave it untouched.
    EXPECT_TRUE(T.Doc.Modified());
    // The record loaded before the change keeps A and gets its value for the new field, and the
    // new name is in the first line.
    EXPECT_EQ(FileBytes(), "Name\tOrt\r\nA\tBonn\r\n");
}

} // namespace
