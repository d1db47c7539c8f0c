#pragma once
// TDlgSchriften: the modal font dialog. It lists the installed outline families filtered by
// family class, shows every style the chosen family offers as a sample, previews a text in the
// chosen style and size, and refuses a style the family lacks. The form is made on first use
// and kept until the controls end, so its family filter survives between calls.
//
// Contract:
//   - Execute returns true when the user pressed "Übernehmen" (result 6); only then is the font
//     description changed: style (regular, italic, bold or bold italic, plus the underline and
//     strike-out bits carried through the dialog unseen), ARGB colour, size and name.
//   - A selected style that the family lacks disables "Übernehmen" and shows, in red Arial, the
//     message "Der Schriftschnitt "<style>" ist bei dieser Schrift nicht verfügbar!" with the
//     line "Wählen Sie einen anderen Schriftschnitt aus.".
//   - The family filter starts, on the first run, as the class of the edited font's family; the
//     edited font stays in the name list whatever its class.
#include "base/ModalForm.h"
#include "drawing/FontLists.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QGroupBox;
class QPainter;
class QScrollArea;
class TDataComboBox;
class TFloatInput;
class TGPFontFamily;
class TGPFontInfo;
class TImgButton;
class TMyCheckBox;
class TMyRadioButton;
class TPaintBox;
class TPromptEdit;
class TZanColorBox;

// The seven lines of the style samples.
QString FontSampleText();
// The style-missing message for the style bits 0 to 3.
QString StyleMissingText(int style);
// "Normal", "Fett", "Kursiv" or "Fett kursiv" for the style bits 0 to 3.
QString StyleCaption(int style);
// The resource picture of a family class 0 to 6 (any other class: that of class 0).
QString FamilyClassPictureName(int familyClass);
// An item of a font name list in the pen's colour: the class picture, the name in its own face
// (a symbol face's name in the default face), and for script and decorative faces or names that
// reach above the item the name again in brackets in the default face.
void DrawFontNameItem(QPainter& canvas, const QString& name, int familyClass, const QRect& rect);

class TDlgSchriften : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgSchriften(QWidget* parent = nullptr);
    ~TDlgSchriften() override;

    // The kept form, made on first use.
    static TDlgSchriften& Instance();
    // Frees the kept form (the controls' end).
    static void FreeInstance();
    static bool Execute(const QString& Caption, TGPFontInfo& Font, const QString& PreviewText);
    // The run on this form.
    bool Run(const QString& Caption, TGPFontInfo& Font, const QString& PreviewText);

    // Selecting a name (also on every change of the name list): family, styles, samples, preview.
    void SelectFontName(const QString& name);
    // Refills the name list from the filter and the current name.
    void FillNameList();
    // After a style, the size, the preview text or the hidden boxes changed.
    void UpdatePreviewState();
    void LayOutPreview();

    TFamilyClassSet FamilyFilter() const { return FFamilyFilter; }
    void SetFamilyFilter(TFamilyClassSet value) { FFamilyFilter = value; }
    const QString& FontName() const { return FFontName; }
    // Availability of the styles regular, italic, bold, bold italic.
    bool StyleAvailable(int style) const;
    bool StyleMissing() const { return FStyleMissing; }
    const QString& PreviewText() const { return FPreviewText; }
    float PreviewSize() const { return FPreviewSize; }
    int PreviewStyle() const { return FPreviewStyle; }
    // The style bits (0 to 3) of the selected radio button.
    int SelectedStyle() const;

    // The class boxes in class order 0 ("Ohne Angabe") to 6 (symbol).
    TMyCheckBox* ClassBox(int familyClass) const { return FClassBoxes[size_t(familyClass)]; }
    QAbstractButton* AllFamiliesButton() const;
    TDataComboBox* NameList() const { return FCBFontname; }
    TFloatInput* SizeInput() const { return FFIFontSize; }
    TZanColorBox* ColorBox() const { return FCBFontColor; }
    // The radio buttons and sample boxes by style bits 0 to 3.
    TMyRadioButton* StyleRadio(int style) const { return FRadios[size_t(style)]; }
    TPaintBox* SampleBox(int style) const { return FSamples[size_t(style)]; }
    QScrollArea* SampleScroller(int style) const { return FSampleScrollers[size_t(style)]; }
    TPromptEdit* PreviewEdit() const { return FPEVorschau; }
    TPaintBox* PreviewBox() const { return FPBVorschau; }
    TMyCheckBox* UnderlineBox() const { return FCBUnderline; }
    TMyCheckBox* StrikeOutBox() const { return FCBStrikeOut; }
    TImgButton* OKButton() const { return FBtnOK; }
    TImgButton* CancelButton() const { return FBtnCancel; }

    // Draws an item of the name list (class picture, the name in its own face, the name plain).
    void DrawNameItem(QPainter& canvas, int index, const QRect& rect);

private:
    void BuildControls();
    void ClassBoxClicked(int familyClass);
    void AllFamiliesClicked();
    void PaintSample(QPainter& canvas, int style);
    void PaintPreview(QPainter& canvas);

    QString FFontName;
    std::unique_ptr<TGPFontFamily> FFamily;
    std::array<bool, 4> FAvailable{}; // by style bits
    bool FStyleMissing = false;
    QString FPreviewText;
    float FPreviewSize = 10;
    int FPreviewStyle = 0;
    TFamilyClassSet FFamilyFilter = 0;
    bool FLoading = false;

    QGroupBox* FGBFontFamilies = nullptr;
    std::array<TMyCheckBox*, 7> FClassBoxes{};
    TImgButton* FBtnAllFamilies = nullptr;
    TDataComboBox* FCBFontname = nullptr;
    TFloatInput* FFIFontSize = nullptr;
    TZanColorBox* FCBFontColor = nullptr;
    std::array<TMyRadioButton*, 4> FRadios{};
    std::array<TPaintBox*, 4> FSamples{};
    std::array<QScrollArea*, 4> FSampleScrollers{};
    TPromptEdit* FPEVorschau = nullptr;
    QScrollArea* FPreviewScroller = nullptr;
    TPaintBox* FPBVorschau = nullptr;
    TMyCheckBox* FCBUnderline = nullptr;
    TMyCheckBox* FCBStrikeOut = nullptr;
    TImgButton* FBtnOK = nullptr;
    TImgButton* FBtnCancel = nullptr;
    TImgButton* FBtnHelp = nullptr;
};
