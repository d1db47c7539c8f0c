#pragma once
// TFraBild: the picture frame of the picture field dialog. "Bild-Infos" opens the picture dialog
// on the picture; the vignette part edits the picture's vignette directly: on/off,
// "Transparenz:" and "Deckung:" (per cent), the shape (29 blend kinds, each drawn as a sample),
// what the edge fades to, and the fade widths ("Verlaufsbreite:", only for the shapes 6 to 19).
//
// Contract:
//   - LoadPicture shows the picture's settings with the loading flag set: nothing is written and
//     no change reported.
//   - Changed(rebuild): with rebuild the picture's rendering is renewed (ApplyEffects, counted in
//     Rebuilds); then OnChange.
//   - While the user types or spins in one of the five inputs, the value is written at once and
//     the rebuild waits: it runs once, 500 ms after the last change. Taking a value over
//     (Enter, leaving the input) writes it and rebuilds at once. FlushPendingRebuild stops the
//     timer and runs a pending rebuild now; the dialog calls it before its result is handled,
//     so that no rebuild reaches a picture after the dialog has let go of it.
//   - The shape samples are painted once per blend kind for the program run (white to
//     0xFF808080, both shape parameters 0.75).
//   - Range errors say "Der eingegebene Wert muss".
#include "dialogs/common/PageBuilder.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QGroupBox;
class QRadioButton;
class QTimer;
class TBild;
class TDataComboBox;
class TIntInput;
class TMyCheckBox;
class TZanColorBox;

class TFraBild : public QWidget {
    Q_OBJECT
public:
    explicit TFraBild(QWidget* parent = nullptr);

    void LoadPicture(TBild& picture);
    TBild* Picture() const { return FPicture; }

    // After a change of the picture's settings.
    std::function<void()> OnChange;
    // The text of one of the five inputs changed.
    std::function<void()> OnModified;
    // Opens the picture dialog (frame options on); the picture dialog itself unless replaced.
    std::function<bool(TBild&)> RunPictureDialog;

    void Changed(bool rebuild);
    void FlushPendingRebuild();
    bool RebuildPending() const;
    int Rebuilds() const { return FRebuilds; }

    TDataComboBox* ShapeList() const { return FCBVerlauf; }
    QGroupBox* WidthGroup() const { return FGBVerlauf; }
    // The sample of a blend kind as the shape list draws it (made on first use).
    static const QImage& ShapeSample(int kind, const QSize& size);
    // The shapes of the list in order.
    static const std::vector<int>& ShapeOrder();

private:
    void ApplyEnabling();
    void Typed(const std::function<void(int)>& write, TIntInput* input);

    TBild* FPicture = nullptr;
    TControlBinder FBinder;
    QTimer* FTimer;
    int FRebuilds = 0;
    TMyCheckBox* FCBVignette = nullptr;
    QWidget* FPnVignette = nullptr;
    TDataComboBox* FCBVerlauf = nullptr;
    QRadioButton* FFade[4] = {};
    TZanColorBox* FCBFarbe = nullptr;
    QGroupBox* FGBVerlauf = nullptr;
    QRadioButton* FRBVerlGleich = nullptr;
    QRadioButton* FRBVerlAnders = nullptr;
    QWidget* FPnVerlGleich = nullptr;
    QWidget* FPnVerlAnders = nullptr;
};
