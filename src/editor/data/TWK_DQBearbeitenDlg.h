#pragma once
// TDlgDQBearbeiten, the record editor of the program's own data source ("Daten der Datenquelle
// bearbeiten ..."): one record at a time as a column of labelled edits, one per field, with
// stepping, new, delete, restore and the structure dialog. The main window opens it for an own
// text source with fields; the text and barcode field dialogs open it too (Execute).
//
// Contract:
//   - It starts on the record at the layout's current position; without records it starts in
//     new-record mode ("NEU"), so that typing creates the first record.
//   - Typing makes the editor dirty; the first change of a record backs its cells up. Before every
//     step, "&Neuer Datensatz", "&Datenquelle" and closing, a dirty editor stores the edits into
//     the record (appending it first in new-record mode, so that a record is made only when
//     something was typed) and marks the source modified.
//   - "&Löschen" deletes the current record at once (the file is written without it when the
//     editor closes); "&Wiederherstellen" right after it puts the record back at its old index,
//     otherwise it undoes the typing since the record's editing started.
//   - Enter in the last field edit of a dirty editor starts the next new record; Enter elsewhere,
//     and the arrow keys, move between the edits.
//   - However it closes, the edits are stored, the own file is written (a failed write is
//     reported; the data stay in memory) and the record list is rebuilt. The layout is modified
//     only when the structure dialog changed the field names (Execute's layoutChanged).
#include "base/ModalForm.h"

#include <QStringList>

#include <functional>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TLayoutDokument;
class TSeriendruckInfo;

class TDlgDQBearbeiten : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgDQBearbeiten(TSeriendruckInfo& source, QWidget* parent = nullptr);

    // Runs the editor on the program's data source; true when it closed with "&Schließen". When
    // the field names were changed, the document (when given) is modified and structureChanged
    // (when given) set.
    static bool Execute(QWidget* parent, TLayoutDokument* document = nullptr, bool* structureChanged = nullptr);

    // The field edits, in field order; the editor's state.
    const std::vector<QLineEdit*>& FieldEdits() const { return FEdits; }
    bool Dirty() const { return FDirty; }
    bool NewRecordMode() const { return FNewRecord; }
    int DeletedIndex() const { return FDeletedIndex; }
    bool StructureChanged() const { return FStructureChanged; }

    // The steps of the buttons: the store step, then the record that target gives for the
    // current record and the count (clamped), shown.
    void Step(const std::function<int(int current, int count)>& target);
    void GoTo(int record);
    void NewRecord();
    void DeleteRecord();
    void Restore();
    void EditStructure();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildRows();
    void EditChanged();
    void Store();
    void ShowRecord();
    void EnterNewRecordMode(bool clearBackup);
    void PutIntoEdits(const QStringList& cells);
    QStringList CurrentCells() const;
    void UpdateNavigation();
    void UpdateCount();
    void FocusFirstEdit();
    void RecordNumberLeft();

    TSeriendruckInfo& FSource;
    std::vector<QLabel*> FLabels;
    std::vector<QLineEdit*> FEdits;
    QStringList FBackup;
    bool FDirty = false;
    bool FNewRecord = false;
    int FDeletedIndex = -1;
    bool FStructureChanged = false;
    bool FRecNoTyped = false;
    bool FClosing = false;

    QScrollArea* ScrollBox1;
    QWidget* FRowsPanel;
    QToolButton* TBSDFirst;
    QToolButton* TBSDPrev;
    QLineEdit* NESDRecNo;
    QToolButton* TBSDNext;
    QToolButton* TBSDLast;
    QLabel* TxtAnzahl;
    QPushButton* BtnNeu;
    QPushButton* BtnLoeschen;
    QPushButton* BtnUndo;
    QPushButton* BtnStruktur;
};
