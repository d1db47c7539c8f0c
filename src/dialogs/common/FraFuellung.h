#pragma once
// TFraFuellung: the fill kind frame of the pattern fill designer (once for the background fill,
// once for the element fill). It chooses one of the base fill kinds 0 none, 1 picture,
// 2 gradient, 3 texture, 4 hatch and edits the chosen kind's settings.
//
// Contract:
//   - The caller owns four candidate fills (picture, gradient, texture, hatch) for its whole run
//     and binds them with SetFill; the frame writes every change straight into the candidate of
//     its kind and keeps the other three as they are, so that switching the kind back and forth
//     loses nothing. The caller writes only the candidate of Kind() back.
//   - SetFill shows the values with the updating flag set: nothing is written and OnFillChange
//     does not fire, except that the texture candidate takes the chooser's selected entry (the
//     texture of that name, or the first entry when the pool does not hold the name).
//   - Kind 1 without ShowPicture shows "Keine" (kind 0): the picture choice is hidden.
//   - Choosing "Bild:" while the picture is empty opens the picture dialog at once; a picture
//     still empty after the dialog returns the frame to "Keine", so the frame never leaves an
//     empty picture fill chosen.
//   - Every user change ends with OnFillChange (the colour buttons only through their boxes'
//     change).
#include "dialogs/common/DialogTools.h"
#include "dialogs/common/FillKindControls.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class TColorBlend;
class TFillBlending;
class TFillHatch;
class TFillImage;
class TFillTexture;
class TGPHatchStyleBox;
class TGPMusterBox;
class TImgButton;
class TMyRadioButton;
class TZanColorBox;
class TZanGroupBox;
class TZanPanel;

class TFraFuellung : public QWidget {
    Q_OBJECT
public:
    explicit TFraFuellung(QWidget* parent = nullptr);
    ~TFraFuellung() override;

    void SetFill(std::uint8_t kind, TFillImage* pictureFill, TFillBlending* gradientFill, TFillTexture* textureFill,
                 TFillHatch* hatchFill, bool showPicture);
    // Enables the group box, and inside it the controls of the checked kind.
    void UpdateControls(bool enabled);
    void DoFillChange();
    // The texture candidate takes the chooser's selected texture (the no-texture entry when none).
    void StoreTexture();

    std::uint8_t Kind() const { return FKind; }
    bool Updating() const { return FUpdating.IsSet(); }
    // Called after every change the user made (sender: the frame).
    std::function<void(TFraFuellung* sender)> OnFillChange;

    // The handlers a user reaches (also called by tests).
    void RBKeineClick();
    void RBBildClick();
    void RBFuellungClick();
    void RBMusterClick();
    void RBSchraffurClick();
    void BtnBildClick();

    TZanGroupBox* GroupBox() const { return FGBFuellung; }
    TMyRadioButton* KindButton(int kind) const;
    TImgButton* PictureButton() const { return FBtnBild; }
    TColorBlend* Gradient() const { return FRows.CBFarbe; }
    TGPMusterBox* Textures() const { return FRows.MBMuster; }
    TZanPanel* HatchPanel() const { return FRows.PnSchraffur; }
    TGPHatchStyleBox* HatchStyle() const { return FRows.CBSchraffur; }
    TZanColorBox* HatchForeground() const { return FRows.CBVGFarbe; }
    TZanColorBox* HatchBackground() const { return FRows.CBHGFarbe; }

private:
    void BuildControls();
    void SetKind(std::uint8_t kind);
    // Runs write and then DoFillChange, unless the updating flag is set.
    void Write(const std::function<void()>& write);

    std::uint8_t FKind = 0;
    TFillImage* FPictureFill = nullptr;
    TFillBlending* FGradientFill = nullptr;
    TFillTexture* FTextureFill = nullptr;
    TFillHatch* FHatchFill = nullptr;
    TLoadingFlag FUpdating;

    TZanGroupBox* FGBFuellung;
    TMyRadioButton* FRBKeine;
    TMyRadioButton* FRBBild;
    TImgButton* FBtnBild;
    TFillKindControls FRows;
};
