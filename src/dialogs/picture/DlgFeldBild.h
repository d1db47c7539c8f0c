#pragma once
// TDlgFeldBild ("Eigenschaften des Bildfeldes:"): the property dialog of picture fields. Pages
// "Eigenschaften des Bildes" (help 101: the picture frame TFraBild), "Ausrichtung" (213: where
// a picture that does not fill the field lies, and whether the main window's position and
// alignment commands act on the picture), "Bildschatten" (254: the shadow frame) and "Lage +
// Größe des Feldes" (2, without text margin); the last two are hidden for a field without area.
//
// Contract (beyond the protocol of TFieldDialog):
//   - A new field runs the picture dialog on its picture before the dialog shows; cancelling it
//     still opens the field dialog.
//   - "CBAlignPic" reaches the field only when the dialog is left with "Übernehmen"; ticking it
//     reports a change without redrawing.
//   - A rebuild of the picture frame still waiting for its timer runs when the dialog closes,
//     before the result is handled; none runs later.
#include "dialogs/common/FieldDialog.h"

class TFeldBild;
class TFraBild;
class TFraSchatten;
class TMyCheckBox;

class TDlgFeldBild : public TFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldBild(QWidget* parent = nullptr);

    TFeldBild& PictureField() const;
    TFraBild* PictureFrame() const { return FFraBild; }
    TMyCheckBox* AlignToPictureBox() const { return FCBAlignPic; }

protected:
    void LoadControls() override;
    void PreparePages() override;
    void BeforeShow() override;
    void Leaving(int result) override;

private:
    TFraBild* FFraBild = nullptr;
    TFraSchatten* FShadow = nullptr;
    TCheckTabSheet* FShadowPage = nullptr;
    TMyCheckBox* FCBAlignPic = nullptr;
};
