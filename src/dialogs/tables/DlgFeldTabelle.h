#pragma once
// TDlgFeldTabelle ("Eigenschaften des Tabellenfeldes:"): the property dialog of the table field
// (fields/tables/TWK_FeldTabelle.h). Eleven pages (help context): "Eigenschaften der Tabelle"
// (177), "Spalten" (181), "Spaltenköpfe" (187), "Inhalte" (173), "Zellen" (188),
// "Zwischenräume" (186), "Gitterlinien" (189), "Schrift" (8), "Rahmen + Füllung" (88),
// "Feldschatten" (none) and "Lage + Größe des Feldes" (2, without the text margin; hidden for a
// field without area).
//
// Contract (beyond the protocol of TFieldDialog):
//   - Lengths are typed in millimetres and stored in tenths (× 10); the cell shadow strength is
//     typed in percent and stored as a fraction (40 → 0.4).
//   - PnSpKHoeheFix is enabled exactly while PnSpKoepfe is enabled and "Feste Höhe: " chosen;
//     PnRahmenDicke for cell frame kinds 1 to 5, PnRahmenFarbe for kind 1 only.
//   - The columns page shows one column at a time (LoadColumn); adding, inserting, removing and
//     moving columns keep the contents aligned (the field moves a column's texts with it) and set
//     the columns-changed flag, which reloads the contents grid when "Inhalte" is shown next.
//   - Column fonts: each attribute box sets its 'is set' flag and enables its input; the style
//     entry for given bits is the bold bit's entry, then the bold-and-italic entry when it exists
//     and is not the first; a family without a matching entry shows none and keeps the bits.
//     Colour lists offer the 16 standard colours, an extra entry for any other colour, and
//     "Weitere Farben ..." (the colour dialog without transparency); a chosen colour is opaque.
//   - The contents grid is taken over 500 ms after the last keystroke (Timer1), when the grid
//     is left, after a row is dragged, and by every row command. With fewer than one content
//     row the grid is disabled.
//   - "Rahmen und Füllung mit dem Feld drehen" writes its flag into the field.
//   - The dialog never refuses to close because of the focused input (no close query).
#include "dialogs/area/AreaFieldDialog.h"

#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TDataComboBox;
class TFloatInput;
class TFraSchrift;
class TFontInfo;
class TMyCheckBox;
class TMyRadioButton;
class TTWK_FeldTabelle;
class TTWK_TabSpalte;
class TZanGroupBox;
class TZanPanel;
class TZanScrollBox;

class TDlgFeldTabelle : public TAreaFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldTabelle(QWidget* parent = nullptr);
    ~TDlgFeldTabelle() override;

    TTWK_FeldTabelle& TableField() const;

    // --- the columns page ------------------------------------------------------------------------
    // Shows the column (its index), with the loading flag set.
    void LoadColumn(int index);
    int ShownColumn() const { return FColumnIndex; }
    void AddColumnClick();
    void InsertColumnClick();
    void DeleteColumnClick();
    // A grid column dragged from one place to another.
    void ColumnMoved(int from, int to);
    bool ColumnsChanged() const { return FColumnsChanged; }
    QTableWidget* ColumnGrid() const { return FSGSpalten; }

    // --- the contents page -----------------------------------------------------------------------
    void LoadContents();
    void TakeContents();
    void AddRowClick();
    void InsertRowClick();
    void DeleteRowClick();
    // A row of the contents grid dragged from one place to another.
    void RowMoved(int from, int to);
    QTableWidget* ContentsGrid() const { return FSGInhalte; }
    QTimer* ContentsTimer() const { return FTimer1; }

    // One font block of the columns page (header or cells).
    struct TFontBlock {
        TMyCheckBox* NameSet = nullptr;
        TDataComboBox* Name = nullptr;
        TMyCheckBox* StyleSet = nullptr;
        TDataComboBox* Style = nullptr;
        TMyCheckBox* SizeSet = nullptr;
        TFloatInput* Size = nullptr;
        TMyCheckBox* ColorSet = nullptr;
        TDataComboBox* Color = nullptr;
        std::vector<TMyRadioButton*> HAlign; // left 0, centre 2, right 1
        std::vector<TMyRadioButton*> VAlign;
        bool Head = true;
    };

public Q_SLOTS:
    void done(int result) override;

protected:
    void LoadControls() override;
    void Leaving(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTablePage();
    void BuildColumnsPage();
    void BuildColumnEditor(QWidget* box);
    void BuildFontBlock(TFontBlock& block, QWidget* parent, bool head);
    void BuildHeadsPage();
    void BuildContentsPage();
    void BuildCellsPage();
    void BuildGapsPage();
    void BuildGridLinesPage();
    void BuildFontPage();
    void WireFrames();

    void UpdateRowHeightPanels();
    void UpdateHeadPanels();
    void UpdateCellFramePanels();
    void UpdateColumnButtons();
    void UpdateWidthPanels();
    void FillColumnGrid();
    void FillSourceList();

    TTWK_TabSpalte* Column() const;
    TFontInfo& BlockFont(const TFontBlock& block) const;
    void LoadFontBlock(TFontBlock& block);
    void FontNameChosen(TFontBlock& block);
    void FontStyleChosen(TFontBlock& block);
    void FontColorChosen(TFontBlock& block);
    void ShowFontColor(TFontBlock& block, ARGB color);
    void SetBlockFlag(TFontBlock& block, int which, bool on);
    void ColumnChanged();

    void UpdateContentsGrid();
    void UpdateRowButtons();
    void ContentsEdited();
    // The end of adding or inserting a row: the row current, the grid taken over.
    void RowAdded(int row);
    void PageShown();

    // The pages' panels whose enabling follows rules.
    TZanPanel* FPnInhHoeheAuto = nullptr;
    TZanPanel* FPnInhHoeheFest = nullptr;
    TZanPanel* FPnSpKoepfe = nullptr;
    TZanPanel* FPnSpKHoeheFix = nullptr;
    TZanPanel* FPnSpKFuelleung = nullptr;
    TZanPanel* FPnInhSchatten = nullptr;
    TZanPanel* FPnRahmenDicke = nullptr;
    TZanPanel* FPnRahmenFarbe = nullptr;
    TZanPanel* FPnDatenquelle = nullptr;
    TZanPanel* FPnFesterInhalt = nullptr;
    TMyRadioButton* FRBSpKHoeheFix = nullptr;
    TMyRadioButton* FRBFesterInhalt = nullptr;
    TFraFuellung3* FFraSpKFuellung = nullptr;
    TFraFuellung3* FFraZwrFuellung = nullptr;
    TFraSchrift* FFraSchrift = nullptr;

    // The columns page.
    QTableWidget* FSGSpalten = nullptr;
    QPushButton* FBtnSpHinzufuegen = nullptr;
    QPushButton* FBtnSpEinfuegen = nullptr;
    QPushButton* FBtnSpEntfernen = nullptr;
    TZanGroupBox* FGBSpalte = nullptr;
    TZanScrollBox* FSBSpalte = nullptr;
    QLineEdit* FEdtTitel = nullptr;
    TDataComboBox* FCBQuelle = nullptr;
    TFontBlock FHead;
    TFontBlock FCells;
    std::vector<TMyRadioButton*> FWidthRadios;
    TZanPanel* FPnBreite[3] = {};
    TFloatInput* FFIBreiteFest = nullptr;
    TFloatInput* FFIBreiteRelativ = nullptr;
    TFloatInput* FFIBreiteMax = nullptr;
    TMyCheckBox* FCBSpWordBreak = nullptr;
    std::vector<TMyRadioButton*> FFillRadios;
    TMyCheckBox* FCBFueAuchSpK = nullptr;
    TFraFuellung3* FFraSpaFuellung = nullptr;
    TLoadingFlag FColumnLoading;
    // The bindings of the shown column's controls (loaded by LoadColumn).
    TControlBinder FColumnBinder;
    int FColumnIndex = 0;
    bool FColumnsChanged = false;

    // The contents page.
    QTableWidget* FSGInhalte = nullptr;
    QPushButton* FBtnZeHinzufuegen = nullptr;
    QPushButton* FBtnZeEinfuegen = nullptr;
    QPushButton* FBtnZeEntfernen = nullptr;
    QTimer* FTimer1 = nullptr;
    bool FGridLoading = false;
};

// The question before a column or row is removed: "Soll die %s %d %s " / "wirklich gelöscht
// werden?" with the kind ("Spalte", "Zeile"), the number and the title in brackets or nothing.
// True on Yes.
bool AskTableDelete(QWidget* owner, const QString& title, const QString& kind, int number, const QString& detail);
