#pragma once
// TDlgFeldSInhalte ("Inhalte des Sammelfeldes:", help page "Sammelfeld-Inhalte"): the list of items a collection field
// (fields/tables/TWK_FeldSammel.h) prints for each recording, edited in a grid of six columns:
// data item, value style, caption, caption style, separator and maximum width. Made for each use
// by Execute and freed at its end; its window position is kept for the next use.
//
// Contract:
//   - Execute(field, preview) copies the field into a private backup, shows the field's items (or,
//     for a field without items, one disabled placeholder row "<Keine Angabe>") and returns true
//     when the dialog is left with "Übernehmen" (6); every other exit copies the backup back.
//   - The grid is taken over into the field after every change (rows without data item are not
//     stored), followed by a redraw of the preview while the live preview is on.
//   - Cells other than the caption are edited by a list laid over the cell: data items of the
//     recording level (sorted), the five styles, the 48 separators, and the width ("Automatisch"
//     = 0, else whole millimetres typed, stored × 10; text that is no whole number gives 0).
//   - Separators whose character is one of the symbol codes are drawn in the symbol face
//     "Wingdings" (through its stand-in), in the grid and in their list.
//   - The presets append their rows after the existing ones; the series preset is offered only
//     while a home video database is connected; extra picture and sound rows follow the entries
//     the catalogue holds for the connected database.
#include "base/ModalForm.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QPushButton;
class QTableWidget;
class TDataComboBox;
class TFeldSammel;
class TLayoutView;
class TMyComboBox;
struct TDataID;

class TDlgFeldSInhalte : public TModalForm {
    Q_OBJECT
public:
    // One row of the grid.
    struct TRow {
        const TDataID* Entry = nullptr; // none: "<Keine Angabe>", not stored
        int Code = 0;                   // the code stored (kept as it was for a code the catalogue lacks)
        int ValueStyle = 0;
        QString Caption;
        int CaptionStyle = 0;
        QString Separator = QStringLiteral(" ");
        int MaxWidth = 0; // tenths of a millimetre, 0 automatic
    };

    static bool Execute(TFeldSammel& field, TLayoutView* preview);

    // The style names of the lists, index = stored style.
    static const QStringList StyleNames;
    // The 48 separators in list order (Windows-1252 characters).
    static const QStringList Separators();
    // True when the separator is drawn in the symbol face; the character drawn for it.
    static bool IsSymbolSeparator(const QString& separator);
    static QString SeparatorGlyph(const QString& separator);

    TDlgFeldSInhalte(TFeldSammel& field, TLayoutView* preview, QWidget* parent = nullptr);
    ~TDlgFeldSInhalte() override;

    QTableWidget* Grid() const { return FSGInfos; }
    const std::vector<TRow>& Rows() const { return FRows; }
    bool GridEnabled() const { return FGridEnabled; }
    QMenu* RowMenu() const { return FPMDaten; }
    // The list open over the current cell, or none.
    TMyComboBox* OpenList() const { return FOpenList; }

    // The commands (buttons and menu).
    void AddInfo();
    void InsertInfo();
    void DeleteInfo();
    void ClearInfos();
    void AddPreset(bool series);
    void MoveRow(int from, int to);
    // The width list's answer: the text typed or "Automatisch" chosen.
    void WidthEntered(const QString& text);
    // Makes the cell current (opening its list), as a click does.
    void SelectCell(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildLists();
    void BuildMenu();
    void FillDataList();
    void ShowRow(int row);
    void ShowAll();
    void SetPlaceholder();
    void UpdateButtons();
    void StoreInfos();
    void Redraw();
    void CellChanged(int row, int column);
    void PlaceList();
    void HideLists();
    void ListChosen(TMyComboBox* list);
    void AppendPresetRows(bool series);

    TFeldSammel& FField;
    std::unique_ptr<TFeldSammel> FBackup;
    TLayoutView* FPreview;
    std::vector<TRow> FRows;
    bool FGridEnabled = false;
    bool FLoading = false;
    TMyComboBox* FOpenList = nullptr;

    QTableWidget* FSGInfos;
    TDataComboBox* FCBDatenQuelle;
    TDataComboBox* FCBAttr;
    TDataComboBox* FCBTrenner;
    TMyComboBox* FCBBreite;
    QPushButton* FBtnInfoNeu;
    QPushButton* FBtnInfosLoeschen;
    QPushButton* FBtnInfosLeeren;
    QPushButton* FBtnInfosFilm;
    QPushButton* FBtnInfosSerien;
    QPushButton* FBtnVorschau;
    QPushButton* FBtnUebernehmen;
    QPushButton* FBtnVerwerfen;
    QPushButton* FBtnHilfe;
    QMenu* FPMDaten;
};
