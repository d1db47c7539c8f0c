#pragma once
// TDlgFeldLinie ("Eigenschaften des Linie-Feldes:"): the property dialog of line fields. Page
// "Eigenschaften der Linie" (help 25): the kind (frame, horizontal, vertical), the thickness
// (stored in tenths of a millimetre, rounded), "Ohne Hintergrund" (the opposite of the field's
// background flag), the line colours, and the pattern of shapes along the line ("Muster:", help
// 147) with its kind, colours and sizes; page "Lage + Größe des Feldes" (help 2) without text
// margin.
//
// Contract (beyond the protocol of TFieldDialog):
//   - "Muster:" off disables the whole pattern panel; the pattern kind "mtKeins" (item 0)
//     disables length and gap.
//   - The pattern list draws each kind as a sample of the field itself (its own pattern painter
//     in the current colours, background and sizes); its item texts are identifiers, never
//     shown. It is repainted after changes of the pattern colours, the background, the pattern
//     sizes and the pattern switch (when switched on), and after a change of the line colours
//     only while the pattern is on.
//   - Range errors say "Der eingegeben Wert muss" (this form's spelling).
#include "dialogs/common/FieldDialog.h"

class QGroupBox;
class TColorBlend;
class TDataComboBox;
class TFeldLinie;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TMyRadioButton;
class TZanPanel;

class TDlgFeldLinie : public TFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldLinie(QWidget* parent = nullptr);

    TFeldLinie& Line() const;
    // Draws an entry of the pattern list into rect (see the contract).
    void DrawPatternItem(QPainter& painter, int kind, const QRect& rect, bool selected) const;
    // Asks the pattern list (closed box and open list) to repaint; counted.
    void RepaintPatternList();
    int PatternListRepaints() const { return FPatternListRepaints; }

    TDataComboBox* PatternList() const { return FCBMusterType; }
    TZanPanel* PatternPanel() const { return FPnMuster; }
    TZanPanel* PatternSizePanel() const { return FPnMuster2; }
    TMyCheckBox* PatternBox() const { return FCBMuster; }

protected:
    void LoadControls() override;

private:
    void BuildPage();
    void ApplyPatternEnabling();

    TMyCheckBox* FCBMuster = nullptr;
    TZanPanel* FPnMuster = nullptr;
    TZanPanel* FPnMuster2 = nullptr;
    TDataComboBox* FCBMusterType = nullptr;
    int FPatternListRepaints = 0;
};
