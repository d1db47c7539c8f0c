#pragma once
// TFraShape: the frame with the adjustment values of a shape's outer outline (the shape dialog's
// group "Anpassungen:"). It edits the shape object in place: "Gleiche Werte:" with one value for
// all four, or "Unterschiedliche Werte:" with the values the shape's adjustment kind uses, each in
// percent (0 to 100, step 5, one decimal).
//
// Contract:
//   - SetValues(shape) binds the frame to the shape object (not owned) and shows the equal value
//     and values 1 to 4 with the loading flag set, then UpdateControls; nothing fires.
//   - UpdateControls shows the page of the shape's adjustment kind with its labels and moves the
//     inputs the kind uses onto it; the others stay where they were, unseen. Kinds: 2 value 4
//     "Links:", 2 "Rechts:"; 3 value 1 "Oben:", 3 "Unten:"; 4 value 1 "Oben/links:", 3
//     "Unten/rechts:"; 5 value 2 "Oben/rechts:", 4 "Unten/links:"; 6 the four sides "Oben:",
//     "Rechts:", "Unten:", "Links:"; 7 the four corners "Oben/links:", "Oben/rechts:",
//     "Unten/rechts:", "Unten/links:". Kind 0 changes nothing (the owner hides the frame).
//   - The radio buttons switch the shape's equal-values flag and enable either the equal value or
//     the group of the single values; each input change stores its value into the shape (which
//     rebuilds its outline when the value is in force). Every user change ends with OnChange.
//   - The inputs have no range message: a value outside 0 to 100 is refused quietly.
#include "dialogs/common/PageBuilder.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QStackedWidget;
class TFloatInput;
class TGPExtPolygons;
class TMyRadioButton;
class TZanGroupBox;

class TFraShape : public QWidget {
    Q_OBJECT
public:
    // The pages of PCVerschieden, by page index.
    enum TKindPage : int { kpOhne, kpLeftRight, kpTopBottom, kpTLBR, kpTRBL, kpCorners, kpSides };
    explicit TFraShape(QWidget* parent = nullptr);

    void SetValues(TGPExtPolygons* shape);
    void UpdateControls();
    TGPExtPolygons* Shape() const { return FShape; }
    bool Loading() const { return FBinder.Loading(); }

    std::function<void()> OnChange;

    TMyRadioButton* EqualRadio() const { return FRBGleicheWerte; }
    TMyRadioButton* DifferentRadio() const { return FRBVerschieden; }
    TFloatInput* EqualInput() const { return FFIGleich; }
    TFloatInput* ValueInput(int k) const { return FValues.at(std::size_t(k - 1)); }
    TZanGroupBox* DifferentGroup() const { return FGBVerschieden; }
    QStackedWidget* KindPages() const { return FPCVerschieden; }
    // The label shown before value k on the current page (none when the page does not use it).
    QLabel* ValueLabel(int k) const;

private:
    void BuildControls();
    void PlaceEqualInput();
    void PlaceValueInputs(int kind);
    void EqualClicked();
    void DifferentClicked();
    void DoChange();

    TControlBinder FBinder;
    TGPExtPolygons* FShape = nullptr;
    TMyRadioButton* FRBGleicheWerte = nullptr;
    TMyRadioButton* FRBVerschieden = nullptr;
    QStackedWidget* FPCGleich = nullptr;
    QWidget* FTSGleich = nullptr;
    TFloatInput* FFIGleich = nullptr;
    TZanGroupBox* FGBVerschieden = nullptr;
    QStackedWidget* FPCVerschieden = nullptr;
    std::array<TFloatInput*, 4> FValues{};
    // The labels of each page, by value number (none for a value the page does not use).
    std::array<std::array<QLabel*, 4>, 7> FLabels{};
};
