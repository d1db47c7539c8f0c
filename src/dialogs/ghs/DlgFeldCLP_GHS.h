#pragma once
// TDlgFeldCLP_GHS ("Eigenschaften des GHS-CLP-Feldes:"): the property dialog of GHS/CLP hazard
// blocks. Pages: "Grundeinstellungen" (150: layout kind, fill, outer frame, inner lines, signal
// word, the free text), "Piktogramme" (the view carries 151), "Piktogrammgröße" (153), "Texte"
// (157: the five label texts), "H- + P-Sätze" (158: the statement memos), "Feldschatten" (255)
// and "Lage + Größe des Feldes" (2).
//
// Contract (beyond the protocol of TFieldDialog):
//   - The kind list draws the five layout sketches (GHSLayoutSketches.h) in items 135 high.
//     Only kind 0 has the free text and the transport pictograms, only kinds 1 to 4 the inner
//     lines, the area share (of the width for 1 and 2, of the height for 3 and 4) and the pages
//     "Texte" and "H- + P-Sätze" with their tab-menu items; kind 3 has no signal-word alignment.
//     Leaving kind 0 while transport pictograms show switches to the hazard pictograms (the
//     transport flag 0); the block keeps the pictograms of the other kind in its list.
//   - Conversions: frame and line widths and the sizes in mm (stored × 10), the relative size
//     and the area share in percent (stored ÷ 100). The size modes are 0 optimal, 1 relative,
//     2 fixed, whatever the order of their buttons.
//   - The eight memos store their text at once and restart a 500 ms timer; the preview and the
//     buttons follow when it fires.
//   - In a statement memo the reference at the caret (letters "HE" in the hazard memo, "P" in
//     the precautionary one) turns the memo's button into "… ändern ..."; the button hands it to
//     the statement dialog and puts the answer in its place, selected (an empty answer deletes
//     it). Ctrl with the minus key and the two "Trennstelle" buttons insert "¦".
#include "dialogs/common/FieldDialog.h"

#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TDataComboBox;
class TFeldCLP_GHS;
class TFontInfo;
class TFraSchatten;
class TMyRadioButton;
class TPictureView;
class TPromptMemo;
class TZanCheckPanel;
class TZanPanel;

class TDlgFeldCLP_GHS : public TFieldDialog {
    Q_OBJECT
public:
    static constexpr int RedrawPause = 500; // ms
    explicit TDlgFeldCLP_GHS(QWidget* parent = nullptr);

    TFeldCLP_GHS& Block() const;
    // The page menu leaves out "Texte" and "H- + P-Sätze" for a block of kind 0.
    QStringList PageCaptionsFor(const TFeldBasis& field) const override;
    // The kind-dependent controls (after loading and after each change of the kind).
    void UpdateKindControls();
    // The reference state of a statement memo (hazard: the H/EUH memo), after a selection change.
    void UpdateStatementRef(bool hazard);
    // The statement button of a memo: the statement dialog on the reference at the caret.
    void EditStatement(bool hazard);
    bool HasStatementRef(bool hazard) const { return FRef[hazard ? 0 : 1].Found; }
    int TimerRedraws() const { return FTimerRedraws; }
    QTimer* TextTimer() const { return FTimer; }
    TPictureView* PictogramView() const { return FPVSymbole; }
    // Draws a cell of the pictogram view (the caption font is Arial, 12 pixels).
    void PaintPictogramCell(QPainter& painter, const QRect& cell, void* item, bool selected) const;

protected:
    void LoadControls() override;
    void PreparePages() override;
    void Leaving(int result) override;

private:
    // The reference at the caret of a statement memo: 1-based start of its "[", its length.
    struct TRefState {
        bool Found = false;
        int Start = 0;
        int Length = 0;
    };

    void BuildBasicsPage();
    void BuildFramePanels(QWidget* page, TPageBuilder& b);
    void BuildSignalWord(QWidget* page, TPageBuilder& b);
    void BuildPictogramPage();
    void BuildSizePage();
    void BuildTextsPage();
    void BuildStatementsPage();
    QWidget* BuildStatementGroup(QWidget* page, bool hazard);
    void BuildShadowPage();
    TPromptMemo* NewMemo(QWidget* parent, const char* name, QString TFeldCLP_GHS::*text);
    QPushButton* NewFontButton(QWidget* parent, const char* name, const QString& part, TFontInfo TFeldCLP_GHS::*font,
                               QPlainTextEdit* memo);
    QPushButton* NewSpecialCharButton(QWidget* parent, const char* name, TFontInfo TFeldCLP_GHS::*font,
                                      QPlainTextEdit* memo);
    void EditFont(const QString& part, TFontInfo TFeldCLP_GHS::*font, const QString& sample);
    void InsertIntoMemo(QPlainTextEdit* memo, const QString& text);
    void ApplySizeMode();
    void TransportChosen(bool transport);
    void PictogramSelected(int index, void* item);
    TPromptMemo* StatementMemo(bool hazard) const { return hazard ? FPMHSaetze : FPMPSaetze; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDataComboBox* FCBTyp = nullptr;
    TZanCheckPanel* FCPRahmen = nullptr;
    TZanCheckPanel* FCPILinien = nullptr;
    QLabel* FLbSGHorzAusr = nullptr;
    TDataComboBox* FCBSGHorzAusr = nullptr;
    TZanPanel* FPnText = nullptr;
    TMyRadioButton* FRBSymbGefahr = nullptr;
    TMyRadioButton* FRBSymbTransport = nullptr;
    TPictureView* FPVSymbole = nullptr;
    TMyRadioButton* FRBSize[3] = {};
    TZanPanel* FPnFesteGroesse = nullptr;
    TZanPanel* FPnRelativeGroesse = nullptr;
    TZanPanel* FPnSymbAreaSize = nullptr;
    QLabel* FFLSymbAreaSize = nullptr;
    TCheckTabSheet* FTextsPage = nullptr;
    TCheckTabSheet* FStatementsPage = nullptr;
    TPromptMemo* FPMHSaetze = nullptr;
    TPromptMemo* FPMPSaetze = nullptr;
    QPushButton* FBtnSatz[2] = {};
    TRefState FRef[2];
    TFraSchatten* FFraSchatten = nullptr;
    QTimer* FTimer = nullptr;
    int FTimerRedraws = 0;
    std::vector<std::pair<QPlainTextEdit*, QString TFeldCLP_GHS::*>> FMemos;
};
