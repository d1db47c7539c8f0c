#pragma once
// TAreaFieldDialog: the part that the dialogs of every field with an area of its own share (area,
// graphic and object fields, later the text-capable kinds): the page "Rahmen + Füllung" (help 88)
// with "Rahmen und Füllung mit dem Feld drehen", the compact fill frame and the frame line frame,
// and the page "Feldschatten" (help 255) with the shadow frame.
//
// Contract:
//   - AddFrameFillPage and AddShadowPage add their pages at the end of the page control; a
//     dialog calls them in the order of its pages.
//   - LoadAreaControls loads, in this order, the frame line frame from the field's outline flag
//     and line, the fill frame from the field's fill (flag 1, no area), the shadow frame from the
//     field's effect and the check box from the rotate-with-field flag.
//   - The frame line frame's change copies its outline switch into the field's outline flag; the
//     fill and shadow frames' changes only redraw; the check box writes the flag. Each ends with
//     ChangedLive().
//   - With HideShadowWithoutArea set, the shadow page is hidden for a field without area (as the
//     position page is).
#include "dialogs/common/FieldDialog.h"

class TFeldFlaeche;
class TFraFuellung3;
class TFraRahmen3;
class TFraSchatten;
class TMyCheckBox;

class TAreaFieldDialog : public TFieldDialog {
    Q_OBJECT
public:
    explicit TAreaFieldDialog(QWidget* parent = nullptr);

    TFeldFlaeche& AreaField() const;
    TFraRahmen3* FrameLineFrame() const { return FFraRahmen; }
    TFraFuellung3* FillFrame() const { return FFraFuellung; }
    TFraSchatten* ShadowFrame() const { return FFraSchatten; }
    TMyCheckBox* RotateBox() const { return FCBMitDrehen; }
    TCheckTabSheet* ShadowPage() const { return FShadowPage; }

protected:
    TCheckTabSheet* AddFrameFillPage();
    TCheckTabSheet* AddShadowPage();
    void LoadAreaControls();
    void PreparePages() override;

    bool HideShadowWithoutArea = false;

private:
    TFraRahmen3* FFraRahmen = nullptr;
    TFraFuellung3* FFraFuellung = nullptr;
    TFraSchatten* FFraSchatten = nullptr;
    TMyCheckBox* FCBMitDrehen = nullptr;
    TCheckTabSheet* FShadowPage = nullptr;
};
