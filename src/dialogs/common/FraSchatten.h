#pragma once
// TFraSchatten: the shadow frame of the field dialogs (page "Feldschatten"). It edits the effect a
// field casts (TFeldSchatten): none, a drop shadow, a glow or a fade to transparent, with its
// width, colours, direction and hardness.
//
// Contract:
//   - LoadShadow shows an effect with the loading flag set: OnChange does not fire.
//   - Enabling by kind: everything but the kind list is disabled for kind 0; the group
//     "Schatten:" (direction, colour, hardness) is enabled for kind 1, "Glüh-Effekt" for kind 2,
//     "Farbverlauf zu Transparent:" for kind 3; the width for every kind but 0.
//   - Every user change is written straight into the effect (width = mm × 10, direction 0
//     bottom-right, 1 bottom-left, 2 top-left, 3 top-right, colours as ARGB) and followed by
//     OnChange. Widths outside 0.2 .. 50.0 mm are refused by the input ("Fehlerhafter Wert!").
#include "dialogs/common/DialogTools.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class TDataComboBox;
class TFeldSchatten;
class TFloatInput;
class TMultilineCheckBox;
class TZanColorBox;
class TZanGroupBox;

class TFraSchatten : public QWidget {
    Q_OBJECT
public:
    explicit TFraSchatten(QWidget* parent = nullptr);

    void LoadShadow(TFeldSchatten& shadow);
    TFeldSchatten* Shadow() const { return FShadow; }
    bool Loading() const { return FLoading.IsSet(); }

    std::function<void()> OnChange;

    TDataComboBox* KindList() const { return FCBSchattenArt; }
    QLabel* KindLabel() const { return FLabelArt; }
    TZanGroupBox* EffectGroup() const { return FGBSchattenArt; }
    TZanGroupBox* ShadowGroup() const { return FGBSchatten; }
    TZanGroupBox* GlowGroup() const { return FGBGluehen; }
    TZanGroupBox* FadeGroup() const { return FGBVerlauf; }
    TFloatInput* WidthInput() const { return FFIBreite; }
    TCustomSpeedBtn* DirectionButton(int direction) const { return FDirections.at(std::size_t(direction)); }
    TZanColorBox* ShadowColor() const { return FCBSchattenFarbe; }
    TZanColorBox* GlowColor() const { return FCBGluehFarbe; }
    TZanColorBox* FadeColor() const { return FCBVerlaufFarbe; }
    TMultilineCheckBox* HardBox() const { return FCBHarterSchatten; }

private:
    void BuildControls();
    void EnableByKind();
    void InnerEnabling();
    void Write(const std::function<void()>& write);

    TFeldSchatten* FShadow = nullptr;
    TLoadingFlag FLoading;
    double FShownWidth = 0;
    QLabel* FLabelArt;
    TDataComboBox* FCBSchattenArt;
    TZanGroupBox* FGBSchattenArt;
    TFloatInput* FFIBreite;
    TZanGroupBox* FGBSchatten;
    std::array<TCustomSpeedBtn*, 4> FDirections{};
    TZanColorBox* FCBSchattenFarbe;
    TMultilineCheckBox* FCBHarterSchatten;
    TZanGroupBox* FGBGluehen;
    TZanColorBox* FCBGluehFarbe;
    TZanGroupBox* FGBVerlauf;
    TZanColorBox* FCBVerlaufFarbe;
};
