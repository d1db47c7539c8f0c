#pragma once
// TDlgDQStruktur, the structure dialog of the program's own data source: it creates a new
// source from a list of field names ("Datenquelle erstellen...", eight common names offered), or
// edits the field names of the current one ("Datenquellen bearbeiten ...").
//
// Contract:
//   - Each row of the one-column grid "SGFelder" carries its name and its field column: the field
//     it stood for when the dialog opened, -1 for a name added here. The list is empty when it is
//     a single row without a name; "Feldnamen &löschen" and "OK" need a list that is not empty.
//   - Names are unique ignoring case and never empty (trimmed): adding refuses them, renaming in
//     the grid asks ("Hinweis!") and keeps or drops the edit.
//   - Deleting a row with a field column remembers that column; "Feldnamen &hinzufügen" pressed
//     right after a deletion (the name unchanged in the name edit) puts the last deleted field
//     back into its row, with its column and so with its data.
//   - Rows are reordered only while the source has no records.
//   - OK: a new source asks for its file ("Datenquelle speichern unter ..."; cancelled, the
//     dialog stays) and becomes an own text source without records; an existing source without
//     records takes the names in grid order; with records, added names become fields with empty
//     cells, renamed rows rename their column, and deleted columns go, highest first, so that the
//     records stay aligned with the names. The own file is then written (a failed write is
//     reported and the data stay) and the layout is modified (the names are part of its record).
//   - Cancel changes nothing.
#include "base/ModalForm.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TLayoutDokument;
class TSeriendruckInfo;

class TDlgDQStruktur : public TModalForm {
    Q_OBJECT
public:
    TDlgDQStruktur(TSeriendruckInfo& source, bool newSource, QWidget* parent = nullptr);

    // Runs the dialog on the program's data source; true when it closed with OK (the document,
    // when given, is then modified).
    static bool Execute(QWidget* parent, bool newSource, TLayoutDokument* document = nullptr);

    // The rows' names and field columns, in grid order.
    QStringList RowNames() const;
    std::vector<int> RowColumns() const;
    bool ListEmpty() const;

    // The actions of the buttons and the grid's cell editor.
    void AddName();
    void DeleteName();
    void MoveRow(int delta);
    void StartRename(int row);
    // Leaving the cell editor; false when the focus stays in it.
    bool FinishRename();
    // OK: true when the source took the names (the dialog then closes with mrOk).
    bool Accept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void SetRow(int row, const QString& name, int column);
    int RowOf(const QString& name, int except) const;
    void UpdateButtons();
    void NameEdited();

    TSeriendruckInfo& FSource;
    bool FNewSource;
    bool FHasRecords;
    std::vector<int> FDeletedColumns;
    int FRestoreRow = -1;
    int FRestoreColumn = -1; // the field column the restore row gave up, -1 none
    int FInplaceRow = -1;
    QString FInplaceBefore;
    bool FInplaceBusy = false;

    QLabel* TxtInfo;
    QLineEdit* EdtFeldname;
    QPushButton* BtnFeldAdd;
    QPushButton* BtnFeldDel;
    QTableWidget* SGFelder;
    QLineEdit* EdtInplace;
    QWidget* PnUmstellen;
    QPushButton* BtnUp;
    QPushButton* BtnDown;
    QPushButton* BtnOK;
};
