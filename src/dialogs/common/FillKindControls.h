#pragma once
// The rows that the fill kind frame and the element fill frame share: a radio button with a blend
// picker (gradient), one with a texture chooser (texture) and one with the hatch panel (hatch
// foreground colour, hatch style, hatch background colour). The rows write into the gradient,
// texture reference and hatch their owner names through Targets, always through the owner's
// write function (which skips the write while the owner loads and reports the change after it).
#include <QString>

#include <functional>

class QGridLayout;
class QObject;
class QWidget;
class TBlendInfo;
class TColorBlend;
class TGPHatchInfo;
class TGPHatchStyleBox;
class TGPMusterBox;
class TGPTexture;
class TMyRadioButton;
class TZanColorBox;
class TZanPanel;

struct TFillKindControls {
    // Where the rows write; each answers nullptr while nothing is bound.
    struct TTargets {
        std::function<TBlendInfo*()> Blend;
        std::function<TGPTexture**()> Texture;
        std::function<TGPHatchInfo*()> Hatch;
    };
    using TWrite = std::function<void(const std::function<void()>& write)>;

    // Makes the three rows at the grid's rows row, row + 1 and row + 2 of parent; the blend
    // picker and the texture chooser get buttons of btnWidth.
    void Build(QWidget* parent, QGridLayout* grid, int row, int btnWidth);
    // Wires the controls: a user change writes into the target and is reported by write.
    void Connect(QObject* context, TTargets targets, TWrite write);
    // Each row's control enabled when enabled holds and its radio button is checked.
    void Enable(bool enabled);
    // Shows the values (the owner's loading flag set, so that nothing is written).
    void ShowBlend(const TBlendInfo& blend);
    // Fills the texture list and selects name; the first entry when the pool does not hold it.
    void ShowTexture(const QString& name);
    void ShowHatch(const TGPHatchInfo& hatch);

    TMyRadioButton* RBFarbe = nullptr;
    TColorBlend* CBFarbe = nullptr;
    TMyRadioButton* RBMuster = nullptr;
    TGPMusterBox* MBMuster = nullptr;
    TMyRadioButton* RBSchraffur = nullptr;
    TZanPanel* PnSchraffur = nullptr;
    TZanColorBox* CBVGFarbe = nullptr;
    TGPHatchStyleBox* CBSchraffur = nullptr;
    TZanColorBox* CBHGFarbe = nullptr;
};
