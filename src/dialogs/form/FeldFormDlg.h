#pragma once
// TDlgFeldForm ("Eigenschaften des Formfeldes:"): the property dialog of form fields. Pages:
// "Eigenschaften der Form" (the kind's help context: the kind list, the kind's notebook page and
// the text entry), "Textformatierung" (62), "Schrifteffekte" (98, then the effects frame's inner
// page), "Schrift" (8), "Rahmen + Füllung" (88), "Formschatten" (255), "Lage + Größe des Feldes"
// (2, with the text margin; hidden for a field without area).
//
// Contract (beyond TFieldDialog and TTextFormDialog):
//   - Choosing a kind stores it, shows its notebook page with its labels, minima and help
//     context (ShowKindPage), resets the text cache and reports the change. The notebook's
//     controls then show the field's values again (FIRundungG and FIKrFest both show the uniform
//     rounding; IIKrRelativ, at most 45, and IIRelBasis, at most 100, both show the relative
//     value: a value shown clamped stays in the field until its input is edited).
//   - Kinds 14 and 15 show the stored rotation as a quarter turn (QuarterTurnIndex).
//   - "Alle Seiten sind gleich lang" stores the equal-sides flag; switching it on makes the height
//     the width (the position page shows it). The position page's height is editable for kinds 0
//     to 7 while the flag is off, and for kinds 8 to 18 always.
//   - Kind 18 disables the circular, curved and shape-filling text directions; the hint over them
//     reads "Option ist bei der Form" CR "\"Digonaler Streifen\" nicht verfügbar!".
//   - Every notebook control writes straight into the field; all but the board colour radios, the
//     two side colours, the line colour and the line style also reset the text cache. Numeric
//     inputs outside their range show "Fehlerhafter Wert!" / "Der eingegeben Wert muss" /
//     "zwischen %s und %s liegen!".
#include "dialogs/common/TextFormDialog.h"

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QStackedWidget;
class TDataComboBox;
class TFeldForm;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TZanCheckPanel;
class TZanColorBox;
class TZanGroupBox;
class TZanPanel;

// The quarter turn of a rotation in degrees: 0 none, 1 "90° " (over 45 up to 135), 2 "180°" (over
// 135 up to 225, or -180 up to under -135), 3 "-90°" (over 225 up to 315, or -135 up to under -45).
int QuarterTurnIndex(int degrees);

class TDlgFeldForm : public TTextFormDialog {
    Q_OBJECT
public:
    static constexpr int TextInfoOptions = 0xE0;
    static const QString DiagonalStripeHint;

    explicit TDlgFeldForm(QWidget* parent = nullptr);

    TFeldForm& FormField() const;
    // The kind's notebook page and help context.
    static int KindPage(int kind);
    static int KindHelpContext(int kind);

    TDataComboBox* KindList() const { return FCBFormType; }
    QStackedWidget* Notebook() const { return FNBArt; }
    void ShowKindPage();

protected:
    void LoadControls() override;
    void FillChanged() override;

private:
    void BuildSimplePage(QWidget* page);
    void BuildPolygonPage(QWidget* page);
    void BuildCrossPage(QWidget* page);
    void BuildBasePage(QWidget* page);
    void BuildBoardPage(QWidget* page);
    void BuildStripePage(QWidget* page);
    void KindChosen();
    void EqualSidesClicked();
    void UpdateHeightInput();
    void UpdateRoundingPanels();
    void UpdateCrossPanels();
    void UpdateBoardPanels();
    void ShowQuarterTurn();
    // Stores into the form and resets the text cache (the binder then reports the change).
    template <class F>
    auto Shaping(F f);

    TDataComboBox* FCBFormType = nullptr;
    QStackedWidget* FNBArt = nullptr;
    TCheckTabSheet* FTSFormInfos = nullptr;
    TCheckTabSheet* FTSEffekte = nullptr;
    // Page 0.
    TMyCheckBox* FCBGleichseitig = nullptr;
    TZanPanel* FPnRundung = nullptr;
    TZanPanel* FPnRundungG = nullptr;
    TZanPanel* FPnRundungU = nullptr;
    TMyRadioButton* FRBRundungG = nullptr;
    TMyRadioButton* FRBRundungU = nullptr;
    QLabel* FLbRundung = nullptr;
    TZanGroupBox* FGBEffektEcken = nullptr;
    // Page 1.
    QLabel* FLbEckenAnz = nullptr;
    TIntInput* FIIEcken = nullptr;
    TZanPanel* FPnSchaerfe = nullptr;
    // Page 2.
    TMyRadioButton* FRBKrRelativ = nullptr;
    TMyRadioButton* FRBKrFest = nullptr;
    TZanPanel* FPnKrRelativ = nullptr;
    TZanPanel* FPnKrFest = nullptr;
    // Page 3.
    QLabel* FLbBasisseite = nullptr;
    QLabel* FLbBasisLaenge = nullptr;
    std::array<TMyRadioButton*, 4> FRBDeg{};
    // Page 4.
    TMyRadioButton* FRBRaAuto = nullptr;
    TMyRadioButton* FRBRaAngabe = nullptr;
    TZanPanel* FPnRaAngabe = nullptr;
    TZanColorBox* FCBRahmenHell = nullptr;
    TZanColorBox* FCBRahmenDunkel = nullptr;
    TZanCheckPanel* FCPTafelLinien = nullptr;
    TFloatInput* FFITLDicke = nullptr;
    TZanColorBox* FCBTLFarbe = nullptr;
    TDataComboBox* FCBTLStil = nullptr;
};
