#pragma once
// TDlgDatenEingabe, "Eingabe der Medium- und Aufnahme-Daten": the data of a video cassette typed
// by hand, the medium's inputs above and one tab per recording ("Aufnahme 1", "Aufnahme 2", …)
// below. "&Übernehmen" puts the input into the current medium data and writes the medium's
// cassette file; "&Verwerfen" and the close box change nothing.
//
// Contract:
//   - The prefix takes three characters in capitals, the separator one, the number four; every
//     value is trimmed when taken over (the content of a recording is kept as typed). The
//     separator is not part of the file name: "K_" + prefix + number + ".hwd".
//   - Tabs: new recordings are added up to 15 tabs (a medium read with 16 keeps its 16); removing
//     the shown recording moves the later ones forward; the reorder menu moves the shown
//     recording to another position. The shown recording is stored before each switch.
//   - "&Übernehmen" refuses a prefix or number that cannot be a file name (a German message, the
//     dialog stays); for an edited medium whose number changed it asks "Neue Kassetten-Nummer?"
//     (the old file stays), and when the target file exists it asks "Doppelte Kassetten-Nummer"
//     ("&Überschreiben" or "&Ändern"); "&Ändern" and Cancel return to the prefix.
//   - A failed write of the cassette file goes to the application's error handler; the input is
//     then already in the current medium data.
#include "base/ModalForm.h"
#include "datasources/TWK_Daten.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

// The modal results of the dialog's two buttons: "&Übernehmen" 6 (mrYes), "&Verwerfen" 7 (mrNo).

class TDlgDatenEingabe : public TModalForm {
    Q_OBJECT
public:
    TDlgDatenEingabe(bool newMedium, QWidget* parent = nullptr);

    // Runs the dialog for a new (empty) medium or the current one; true when the input was taken
    // over and the cassette file written.
    static bool Execute(QWidget* parent, bool newMedium);

    // The working copy of the recordings and the tabs.
    const std::array<TAufnInfo, MaxRecordings>& WorkRecordings() const { return FWork; }
    int TabCount() const;
    int ShownRecording() const { return FShown; }

    // The actions of the buttons and the reorder menu (target 0-based; -1 the last tab).
    void AddRecording();
    void RemoveRecording();
    void MoveShownTo(int target);
    // The reorder menu as it opens (items' visibility set).
    QMenu* OrderMenu();
    // "&Übernehmen": true when the dialog closes with its result (6).
    bool Accept();
    // The input into the current medium data.
    void TakeOver();

private:
    void ClearInputs();
    void LoadCurrentMedium();
    void ShowRecording();
    void StoreRecording();
    void SelectTab(int index);
    void UpdateButtons();
    void UpdateAcceptButton();
    void FocusPrefix();

    bool FNewMedium;
    std::array<TAufnInfo, MaxRecordings> FWork;
    int FShown = -1;
    bool FSwitching = false;

    // Medium.
    QLineEdit* EdtPraefix;
    QLineEdit* EdtTrenner;
    QLineEdit* EdtNummer;
    QPlainTextEdit* MemTitel;
    QComboBox* CBLaenge;
    QLineEdit* EdtVideonorm;
    QLineEdit* EdtStandort;
    // Recordings.
    QTabBar* TCAufnahmen;
    QPlainTextEdit* MemAufnTitel;
    QLineEdit* EdtKategorie;
    QLineEdit* EdtKlassifizierung;
    QLineEdit* EdtZusatz;
    QLineEdit* EdtLaenge;
    QLineEdit* EdtZeitIndex;
    QCheckBox* CBLongPlay;
    QCheckBox* CBWerbung;
    QCheckBox* CBSW;
    QCheckBox* CBTeilwSW;
    QCheckBox* CBBreitbild;
    QCheckBox* CBStereo;
    QCheckBox* CBSurround;
    QCheckBox* CBZweikanal;
    QLineEdit* EdtThema;
    QLineEdit* EdtLand;
    QLineEdit* EdtJahr;
    QComboBox* CBFassung;
    QLineEdit* EdtFilmLaenge;
    QComboBox* CBWertung;
    QLineEdit* EdtRegie;
    QLineEdit* EdtMusik;
    QLineEdit* EdtDarsteller;
    QLineEdit* EdtModeration;
    std::array<QLineEdit*, 2> EdtGruppeName{};
    std::array<QLineEdit*, 2> EdtGruppe{};
    QPlainTextEdit* MemInhalt;
    // Buttons.
    QPushButton* BtnUebernehmen;
    QPushButton* BtnNeu;
    QPushButton* BtnEntfernen;
    QPushButton* BtnReihenfolge;
    QMenu* FOrderMenu;
};
