#pragma once
// The layout sheet dialog "Infos zum kompletten Etikettenblatt": the upper half chooses the
// label sheet format of the document's sheet - from the favourites, by a step-by-step selection
// over the catalogue's value lists, or (in maintenance mode) from the list of all sheets - makes
// new formats and changes formats with the sheet editor, and previews the chosen one; the lower
// half holds the print settings, the print date, the general font and the counters.
//
// Contract:
//   - Run shows the dialog and, when it closed with "&Übernehmen", applies the choice and the
//     settings to the sheet, marks the document modified and answers true; formatChanged tells
//     whether the label sheet format or the rotation changed. Cancelled, nothing of the sheet
//     changes.
//   - "&Übernehmen" needs a chosen sheet. For an existing layout that loses its second label
//     kind while fields lie on it, the user is asked first; moving or deleting those fields
//     happens at once (FieldsChanged), "&Abbrechen" keeps the dialog open. Then the counters are
//     checked; a rejected counter keeps the dialog open on its page.
//   - Catalogue and favourites files are written when the user adds, changes, renames or removes
//     entries; a failure to write is reported and the dialog goes on.
//   - Maintenance mode is the installation's setting (the options' "Wartungsmodus=1").
//   - The controls carry their component names as object names, so that the dialog can be
//     driven by name.
#include "base/ModalForm.h"
#include "editor/sheets/SheetDlgServices.h"
#include "document/EtikettenPool.h"

#include <QDate>

#include <array>
#include <memory>

class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTabWidget;
class TDataComboBox;
class TEtikettenBlatt;
class TFavoritenBlatt;
class TFavoritenPool;
class TFloatInput;
class TFontInfo;
class TImgButton;
class TImgSpeedBtn;
class TInfoLabel;
class TIntInput;
class TLayoutBlatt;
class TLayoutDokument;
class TMyCheckBox;
class TMyComboBox;
class TMyRadioButton;
class TSheetPreview;
class TZanColorBox;
class TZanGroupBox;
class TZanPanel;

class TDlgLayoutBlatt : public TModalForm {
    Q_OBJECT
public:
    TDlgLayoutBlatt(TLayoutDokument& document, bool isNew, TEtikettenPool& catalogue, TFavoritenPool& favourites,
                    bool maintenance, QWidget* parent = nullptr);
    ~TDlgLayoutBlatt() override;

    // Shows the dialog and applies it on "&Übernehmen" (see the contract).
    bool Run(bool& formatChanged);

    // The state of the choice.
    const TEtikettenBlatt& Filter() const { return *FFilter; }
    TEtikettenBlatt* ChosenSheet() const { return FChosenSheet; }
    TFavoritenBlatt* ChosenFavourite() const { return FChosenFavourite; }
    const TFontInfo& SheetFont() const { return *FSheetFont; }
    // The question about the second label kind moved or deleted fields.
    bool FieldsChanged() const { return FFieldsChanged; }
    TSheetPreview* Preview() const { return FPreview; }

    // --- the choice (upper half) ---------------------------------------------------------------
    void RefreshLists();
    // "Auswahl löschen": every attribute of the filter becomes "any".
    void ClearSelection();
    // A favourite of the list chosen by a click (row), or by a right click anywhere (-1: an
    // empty spot).
    void FavouriteClicked(int row);
    void FavouriteRightClicked(int row);
    void RenameFavourite();
    void RemoveFavourite();
    // A sheet of the maintenance list chosen.
    void ListSheetClicked(int row);
    // "&Neues Layout" and "Layout &ändern".
    void NewLayout();
    void ChangeLayout();
    // "&Übernehmen": the checks before the dialog closes; true when it may close.
    bool CheckBeforeClose();

    // --- print settings (lower half) ----------------------------------------------------------
    // The counter check of counter i (0 to 3); false when the user rejected it.
    bool CheckCounter(int i);
    // The print date as the controls give it now.
    QDate PrintDate() const;
    // The month pop-up of the date picker; true when a day was chosen.
    bool ShowMonthPopup();
    // The family and style choice of the general font.
    void FamilyChanged();
    void StyleChanged();
    // Selects the style's entry (see the source); true when it fell back to another entry.
    bool SelectStyle(int style);
    int GetSelectedStyle() const;

private:
    // Building.
    void BuildForm();
    QWidget* BuildChoiceGroup();
    QWidget* BuildFavouritesPage();
    QWidget* BuildSelectionPage();
    QWidget* BuildInfoGroup();
    QWidget* BuildPrintGroup();
    QWidget* BuildOptionPages();
    QWidget* BuildOptionsPage();
    QWidget* BuildDatePage();
    QWidget* BuildFontPage();
    QWidget* BuildCounterPages();
    TDataComboBox* NewList(const char* name, const QString& hint);

    // The choice.
    void Prepare();
    void ShowFilterValues();
    void FillValueList(TDataComboBox* box, int attribute);
    void RefreshOthers(int attribute);
    void ListChosen(int attribute);
    void PaperChosen(int paperKind);
    void ShapeChosen();
    void FindSelectedSheet();
    // The sheet (with its favourite, or the first one naming it) becomes the choice and the filter.
    void ChooseSheet(TEtikettenBlatt* sheet, TFavoritenBlatt* favourite);
    void SelectFavouriteRow();
    void ShowSheetInfo();
    void UpdateShapePage();
    void UpdateStaggerControls();
    void FillFavourites();
    void FillAllSheets();
    void MoveInfoGroup();
    void Accept();
    void Apply(bool& formatChanged);
    void OfferFavourite();
    bool NameTaken(const QString& name);
    void ReportError(const std::exception& error);

    // Print settings.
    void SetNewLayoutSettings();
    void LoadSettings();
    void ShowFontControls();
    void StoreSettings();
    void CutToggled(TImgSpeedBtn* button);
    void DateModeChosen();
    void ShowPrintDate();
    void ColourChanged();
    void UpdatePreviewFont();
    void ChooseFont();
    void ChooseColour(QObject* box, TColor& colour, std::uint8_t& alpha, bool& changed);

    TLayoutDokument& FDocument;
    TLayoutBlatt& FSheet;
    bool FIsNew;
    TEtikettenPool& FCatalogue;
    TFavoritenPool& FFavourites;
    bool FMaintenance;
    std::unique_ptr<TEtikettenBlatt> FFilter;
    TEtikettenBlatt* FChosenSheet = nullptr;
    TFavoritenBlatt* FChosenFavourite = nullptr;
    std::unique_ptr<TFontInfo> FSheetFont;
    bool FLoading = false;
    bool FFieldsChanged = false;

    // Upper half.
    QTabWidget* FPCAuswahl = nullptr;
    QWidget* FPageFavoriten = nullptr;
    QWidget* FPageAuswahl = nullptr;
    QWidget* FPageListe = nullptr;
    QListWidget* FLBFavoriten = nullptr;
    QMenu* FPMFavoriten = nullptr;
    TZanGroupBox* FGBInfos = nullptr;
    std::array<TInfoLabel*, 7> FInfoLabels{};
    TMyRadioButton* FRBA4 = nullptr;
    TMyRadioButton* FRBA5 = nullptr;
    TMyRadioButton* FRBFrei = nullptr;
    TMyRadioButton* FRBEndlos = nullptr;
    TDataComboBox* FCBFormatFrei = nullptr;
    TMyComboBox* FCBAusrichtung = nullptr;
    TMyComboBox* FCBEtikettenTyp = nullptr;
    QLabel* FLBreite = nullptr;
    QLabel* FLHoehe = nullptr;
    std::array<TDataComboBox*, 9> FLists{}; // by attribute, see the source
    QStackedWidget* FPCShape = nullptr;
    TMyComboBox* FCBVersatz = nullptr;
    QLabel* FLVersRandL = nullptr;
    QLabel* FLVersRandO = nullptr;
    QLabel* FLInnenKreis = nullptr;
    QListWidget* FLBAlle = nullptr;
    TImgButton* FBtnNeu = nullptr;
    TImgButton* FBtnAendern = nullptr;
    TImgButton* FBtnUebernehmen = nullptr;
    TSheetPreview* FPreview = nullptr;

    // Lower half.
    TImgSpeedBtn* FSBSchnittmarken = nullptr;
    TImgSpeedBtn* FSBSchnittlinien = nullptr;
    TZanGroupBox* FGBLinien = nullptr;
    TFloatInput* FILinienDicke = nullptr;
    TZanColorBox* FCBLinienFarbe = nullptr;
    TMyComboBox* FCBDrucker = nullptr;
    TMyComboBox* FCBInhalte = nullptr;
    QTabWidget* FPCOptionen = nullptr;
    TFloatInput* FIAnschnitt = nullptr;
    TMyCheckBox* FCBKippen = nullptr;
    TMyCheckBox* FCBLetzteReihe = nullptr;
    TZanPanel* FPnLetzteReihe = nullptr;
    TIntInput* FIIProzent = nullptr;
    TInfoLabel* FLAktDatum = nullptr;
    TMyRadioButton* FRBDatumHeute = nullptr;
    TMyRadioButton* FRBDatumVersatz = nullptr;
    TMyRadioButton* FRBDatumFest = nullptr;
    TZanPanel* FPnDatumVersatz = nullptr;
    TZanPanel* FPnDatumFest = nullptr;
    std::array<TIntInput*, 4> FOffsets{}; // days, weeks, months, years
    QDateEdit* FDEDatum = nullptr;
    TDataComboBox* FCBSchriftart = nullptr;
    TDataComboBox* FCBSchnitt = nullptr;
    TFloatInput* FISchriftGroesse = nullptr;
    TZanColorBox* FCBSchriftFarbe = nullptr;
    QLabel* FPnVorschau = nullptr;
    TIntInput* FIIAnzahl = nullptr;
    QTabWidget* FPCZaehler = nullptr;
    struct TCounterControls {
        TIntInput* Start = nullptr;
        TIntInput* Step = nullptr;
        TIntInput* End = nullptr;
        TIntInput* Value = nullptr;
        TMyCheckBox* Keep = nullptr;
    };
    std::array<TCounterControls, 4> FCounters{};
};

// The dialog on the document's sheet with the program's catalogue and favourites (see the
// contract of TDlgLayoutBlatt): for a new layout ("&Neu ...") or the current one.
bool ExecuteLayoutSheetDialog(TLayoutDokument& document, bool isNew, bool& formatChanged, QWidget* parent = nullptr);

// The sheet command of the current layout: the undo snapshot "Änderungen Blatt" is taken before
// the dialog opens and stays when the dialog applied. When the dialog is cancelled, the snapshot
// is dropped; but when the dialog had already moved or deleted fields of the second label kind,
// the snapshot is restored, so that nothing of the cancelled dialog remains.
bool ExecuteSheetCommand(TLayoutDokument& document, bool& formatChanged, QWidget* parent = nullptr);
// The same with the given catalogue, favourites and mode.
bool ExecuteSheetCommand(TLayoutDokument& document, bool& formatChanged, TEtikettenPool& catalogue,
                         TFavoritenPool& favourites, bool maintenance, QWidget* parent = nullptr);
