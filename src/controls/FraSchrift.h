#pragma once
// TFraSchrift: the font frame of the property dialogs. It chooses between the font of the label
// area ("wie Bereich") and a font of the field's own ("wie angegeben:"), edits the own font in
// place (name, style, size, colour, underline, strike-out) and can open the font dialog.
//
// Contract:
//   - The frame edits the own font description it was given (it owns neither font); UseAreaFont
//     tells which of the two the field uses.
//   - With the area font the font controls show the area font and are disabled; switching back
//     shows the own font unchanged.
//   - Choosing a name keeps the chosen style when the family offers it; otherwise the entry the
//     style list falls back to (its first) is taken. Bold and italic follow the style list;
//     underline and strike-out stay as they are.
//   - The name box shows the font's face also when the desktop has it only through a stand-in
//     (the face then joins the list).
//   - OnFontChange follows every change the frame makes; OnSizeTextChange every edit of the size
//     field's text. Nothing fires while Init loads the frame.
#include "drawing/ColorStuff.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class TDataComboBox;
class TFloatInput;
class TGPFontInfo;
class TImgButton;
class TImgSpeedBtn;
class TMyCheckBox;
class TMyRadioButton;
class TPaintBox;
class TZanColorBox;
class TZanPanel;

// Selects in a style list (items carrying the style bits 0 to 3) the entry for the bits: the
// entry of bits and 1 (regular or bold), then, when an entry of bits and 3 stands after the first
// entry, that one. Without any, the first entry is selected and the answer is true (replaced).
bool SelectFontStyleEntry(TDataComboBox& list, int bits);

class TFraSchrift : public QWidget {
    Q_OBJECT
public:
    explicit TFraSchrift(QWidget* parent = nullptr);
    ~TFraSchrift() override;

    void Init(TGPFontInfo* OwnFont, TGPFontInfo* AreaFont, const QString& DialogCaption, const QString& PreviewText,
              bool UseAreaFont);
    // Stores the area font; shows it when the frame uses it.
    void SetAreaFont(TGPFontInfo* AreaFont);
    bool UseAreaFont() const { return FUseAreaFont; }

    // The copy the preview draws (at 20 points).
    const TGPFontInfo& PreviewFont() const { return *FPreviewCopy; }
    const QString& DialogCaption() const { return FDialogCaption; }

    QGroupBox* GroupBox() const { return FGBSchrift; }
    TMyRadioButton* AreaRadio() const { return FRBFontParent; }
    TMyRadioButton* OwnRadio() const { return FRBFontDefined; }
    TImgButton* TakeAreaButton() const { return FBtnBereich; }
    TZanPanel* FontPanel() const { return FPnFontInfos; }
    TDataComboBox* NameList() const { return FCBFontName; }
    TImgSpeedBtn* FontDialogButton() const { return FBtnSchrift; }
    TDataComboBox* StyleList() const { return FCBFontStyle; }
    TFloatInput* SizeInput() const { return FFIFontSize; }
    TZanColorBox* ColorBox() const { return FCBFontColor; }
    TMyCheckBox* UnderlineBox() const { return FCBUnderline; }
    TMyCheckBox* StrikeOutBox() const { return FCBStrikeOut; }
    TPaintBox* Preview() const { return FPBVorschau; }

Q_SIGNALS:
    void OnFontChange();
    void OnSizeTextChange();

private:
    void BuildControls();
    void ShowFont(const TGPFontInfo& font);
    void FillStyles(const QString& name);
    void Changed();
    void AreaSelected();
    void OwnSelected();
    void NameChanged();
    void StyleChanged();
    void ColorChanged();
    void BitClicked(std::uint8_t bit, bool on);
    void TakeAreaFont();
    void OpenFontDialog();
    void SizeChanged();
    void PaintPreview(QPainter& canvas);

    TGPFontInfo* FOwnFont = nullptr;
    TGPFontInfo* FAreaFont = nullptr;
    bool FUseAreaFont = false;
    std::unique_ptr<TGPFontInfo> FPreviewCopy;
    QString FDialogCaption;
    QString FPreviewText;
    bool FLoading = false;

    QGroupBox* FGBSchrift;
    TMyRadioButton* FRBFontParent;
    TMyRadioButton* FRBFontDefined;
    TImgButton* FBtnBereich;
    TZanPanel* FPnFontInfos;
    TDataComboBox* FCBFontName;
    TImgSpeedBtn* FBtnSchrift;
    TDataComboBox* FCBFontStyle;
    TFloatInput* FFIFontSize;
    TZanColorBox* FCBFontColor;
    TMyCheckBox* FCBUnderline;
    TMyCheckBox* FCBStrikeOut;
    TPaintBox* FPBVorschau;
};
