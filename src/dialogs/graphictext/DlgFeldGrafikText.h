#pragma once
// TDlgFeldGrafikText ("Eigenschaften des Grafiktextes:"): the property dialog of graphic text
// fields. Pages "Eigenschaften des Grafiktextes" (help 41: text, graphic font, character height,
// line spacing, new font and font editing), "Textformatierung" (62: direction, angle, alignment,
// curve), "Tanzende Zeichen" (49: the rotation and offset lists), "Rahmen + Füllung" (88),
// "Feldschatten" (255) and "Lage + Größe des Feldes" (2, without text margin: the record keeps none).
//
// Contract (beyond the protocol of TFieldDialog and TAreaFieldDialog):
//   - Every handler that changes the text, the font, the character height (mm × 10), the line
//     spacing, the layout or the frame switch resets the field's kept layout first.
//   - The text goes into the field at every keystroke; 500 ms after the last one (Timer1) the
//     layout is reset, the single-line rule applied and the preview redrawn.
//   - Single-line rule: "Senkrecht" and "Geschwungen" are enabled only while the text holds no
//     carriage return; a radio so disabled keeps its check and the layout its mode. The mouse over
//     a disabled direction shows "Option ist nur bei\reinzeiligem Text verfügbar!" on light red
//     (0xA6A6FF, BGR); over anything else the hint is hidden.
//   - Directions offered: modes 0 to 4 and 6. The angle shows a stored a above 180 as
//     max(-90, a - 360), else min(90, a); a negative input is stored + 360. The angle panel is
//     enabled only for "Gedreht"; the vertical alignment is disabled for modes 5 and 6; the curve
//     group shows only for mode 6.
//   - The horizontal alignment is written into both alignment codes of the layout (the field
//     draws by the basic one); the text box aligns its text as the field will.
//   - The curve list names the free curve with its current number of points ("%d").
//   - "Neue Grafik-Schrift ..." opens the font editor (EditFont) on a new font: only when the
//     editor saved it is it added to the pool, the list refilled and the font chosen for the
//     field; otherwise nothing changes. "Grafik-Schrift bearbeiten ..." opens the editor on the
//     field's font and is disabled while the field has none.
//   - "Tanzende Zeichen": see TDlgFeldGrafikText's jitter handlers below. Random values are
//     RandomJitter; "Werteanzahl = Zeichenanzahl" gives CountTextChars values, keeping the first
//     ones and drawing only the new ones; a list never falls below one value (delete is disabled
//     then, and while its panel is off); dragging a column onto another moves its value there.
#include "dialogs/area/AreaFieldDialog.h"
#include "platform/gdiplus/GpTypes.h"

#include <QRandomGenerator>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class TDataComboBox;
class TFeldGrafikText;
class TFloatInput;
class TGraphicFont;
class TImgButton;
class TJitterGrid;
class TMyCheckBox;
class TMyHintWindow;
class TMyRadioButton;
class TPromptMemo;
class TZanCheckPanel;
class TZanGroupBox;
class TZanPanel;

// A random value for the largest value m: r / 10 - m with r drawn evenly from 0 to
// round(20 m) - 1, a multiple of 0.1 from -m to m - 0.1; 0 when that range is empty (m = 0).
float RandomJitter(float largest, QRandomGenerator& random);
// The characters of the trimmed text whose code is above 32, at least 4.
int CountTextChars(const QString& text);
// The angle input's value for a stored angle (0 to 360), and the stored angle for an input.
double GraphicTextAngleShown(double stored);
float GraphicTextAngleStored(double shown);

class TDlgFeldGrafikText : public TAreaFieldDialog {
    Q_OBJECT
public:
    // The font editor: edits the font and answers true when it saved it. The program sets the
    // graphic font editor; tests set their own.
    using TEditFont = std::function<bool(TGraphicFont& font, QWidget* owner)>;
    static TEditFont EditFont;
    // The hint over disabled directions.
    static const QString SingleLineHint;
    // Offered directions, by radio: the layout modes.
    static constexpr int DirectionModes[6] = {0, 1, 2, 3, 4, 6};
    static constexpr int TextDelay = 500;

    explicit TDlgFeldGrafikText(QWidget* parent = nullptr);
    ~TDlgFeldGrafikText() override;

    TFeldGrafikText& GraphicText() const;
    // The random source of the jitter buttons (tests seed it).
    QRandomGenerator& Random() { return FRandom; }

    TPromptMemo* TextMemo() const { return FMmText; }
    TDataComboBox* FontList() const { return FCBSchrift; }
    QPushButton* NewFontButton() const { return FBtnSchriftNew; }
    QPushButton* EditFontButton() const { return FBtnSchriftEdit; }
    TMyRadioButton* Direction(int mode) const;
    TZanGroupBox* DirectionGroup() const { return FGBRichtung; }
    TMyHintWindow& HintWindow() const { return *FHint; }
    QTimer* TextTimer() const { return FTimer1; }
    QStackedWidget* CurvePages() const { return FPCTextRichtung; }
    TJitterGrid* RotationGrid() const { return FDGRotates; }
    TJitterGrid* OffsetGrid() const { return FDGOffsets; }

protected:
    void LoadControls() override;
    void Leaving(int result) override;

private:
    void BuildTextPage();
    void BuildFormatPage();
    void BuildJitterPage();
    void BuildRotationPanel(QWidget* page);
    void BuildOffsetPanel(QWidget* page);
    void FillFontList();
    void LoadJitterControls();
    // Writes, resets the field's layout and reports the change (nothing while loading).
    void Write(const std::function<void()>& write);

    void MmTextChange();
    void Timer1Timer();
    void UpdateDirectionControls();
    void UpdateSingleLineOptions();
    void UpdateMemoAlignment();
    void ChooseDirection(int mode);
    void BtnSchriftNewClick();
    void BtnSchriftEditClick();
    void UpdateEditFontButton();

    // The jitter lists.
    void UpdateRotateDelete();
    void UpdateOffsetDelete();
    void ShowCurrentRotation();
    void ShowCurrentOffset();
    void RotationListChanged(int current);
    void OffsetListChanged(int current);
    TGPPointF RandomOffset();
    void RotationOp(int op);
    void OffsetOp(int op);

    QRandomGenerator FRandom;
    std::unique_ptr<TMyHintWindow> FHint;
    QTimer* FTimer1 = nullptr;

    TPromptMemo* FMmText = nullptr;
    TDataComboBox* FCBSchrift = nullptr;
    QPushButton* FBtnSchriftNew = nullptr;
    QPushButton* FBtnSchriftEdit = nullptr;

    TZanGroupBox* FGBRichtung = nullptr;
    TMyRadioButton* FDirections[6] = {};
    TZanPanel* FPnGedreht = nullptr;
    TDataComboBox* FCBHorzAusrichtung = nullptr;
    TDataComboBox* FCBVertAusrichtung = nullptr;
    QLabel* FLbVertAusrichtung = nullptr;
    QStackedWidget* FPCTextRichtung = nullptr;
    TDataComboBox* FCBTextPfadTyp = nullptr;
    TMyCheckBox* FCBRotateChars = nullptr;

    TZanCheckPanel* FCPRotate = nullptr;
    TFloatInput* FFIAktRotate = nullptr;
    TJitterGrid* FDGRotates = nullptr;
    TImgButton* FBtnRotDelete = nullptr;
    TZanCheckPanel* FCPOffset = nullptr;
    TFloatInput* FFIAktOffsetX = nullptr;
    TFloatInput* FFIAktOffsetY = nullptr;
    TJitterGrid* FDGOffsets = nullptr;
    TImgButton* FBtnOffDelete = nullptr;
};
