#pragma once
// TDlgFeldSammel ("Eigenschaften des Sammelfeldes:"): the property dialog of the collection
// field (fields/tables/TWK_FeldSammel.h). Pages: "Eigenschaften des Sammelfeldes" (help 160:
// recording limit, gap, separator line), "Schrift" (8, the font frame), "Rahmen + Füllung" (167:
// frame and fill extents with their width, colour and fill), "Feldschatten" (the shadow frame,
// no help of its own) and "Lage + Größe des Feldes" (2, with the text margin).
//
// Contract (beyond the protocol of TFieldDialog):
//   - Gap, separator width and frame width are typed in millimetres and stored as whole tenths
//     (0,3 mm → 3); the separator length is typed in percent of the field width and stored as a
//     fraction (80 → 0.8).
//   - "Ausrichtung:" (PnTrennerAusr) is enabled exactly while the separator line is on and its
//     length is below 1; PnTrennerInfos exactly while the line is on.
//   - PnRahmen is enabled for every frame extent but 0, PnFuellung for every fill extent but 0,
//     PnFuellungAufn ("Jede einzeln" / "Durchgehend") only for extent 1.
//   - The separator colour box turns "no colour" into opaque black before the colour dialog.
//   - A field without items gets the contents dialog (TDlgFeldSInhalte) before this dialog
//     shows; "&Inhalte festlegen / bearbeiten" hides this dialog around the contents dialog.
//     A True answer of the contents dialog enables the buttons; this dialog's Verwerfen restores
//     the items with the rest of the field.
//   - The dialog never refuses to close because of the focused input (no close query).
#include "dialogs/common/FieldDialog.h"

class QPushButton;
class TFeldSammel;
class TFraSchatten;
class TFraSchrift;
class TImgSpeedBtn;
class TMyRadioButton;
class TPaintBox;
class TZanPanel;

class TDlgFeldSammel : public TFieldDialog {
    Q_OBJECT
public:
    explicit TDlgFeldSammel(QWidget* parent = nullptr);
    ~TDlgFeldSammel() override;

    TFeldSammel& CollectionField() const;
    // "&Inhalte festlegen / bearbeiten".
    void BtnInhalteClick();

public Q_SLOTS:
    void done(int result) override;

protected:
    void LoadControls() override;
    void BeforeShow() override;

private:
    void BuildInfoPage();
    void BuildFontPage();
    void BuildFrameFillPage();
    void BuildShadowPage();
    void UpdateSeparatorPanels();
    void UpdateFramePanels();
    void EditFill();
    bool RunContents();

    TZanPanel* FPnTrennerInfos = nullptr;
    TZanPanel* FPnTrennerAusr = nullptr;
    TZanPanel* FPnRahmen = nullptr;
    TZanPanel* FPnFuellung = nullptr;
    TZanPanel* FPnFuellungAufn = nullptr;
    std::vector<TMyRadioButton*> FFrameRadios;
    std::vector<TMyRadioButton*> FFillRadios;
    TPaintBox* FPBPreview = nullptr;
    TImgSpeedBtn* FBtnFuellung = nullptr;
    QPushButton* FBtnInhalte = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TFraSchatten* FFraSchatten = nullptr;
};
