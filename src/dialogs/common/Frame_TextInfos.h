#pragma once
// TFraTextInfos: the text formatting frame of the text, form and shape field dialogs (page
// "Textformatierung"). It edits one text layout (TTextInfo) in place: the direction (normal, turned
// by 90 degrees either way, rotated by an angle, vertical, circular, along a curve, filling the
// shape, fitted to the shape), the settings of circular and curved text, the replacement of line
// breaks, and the alignment in the new and the old scheme.
//
// Contract:
//   - Load(info, options) shows the record with the loading flag set: nothing is written and no
//     event fires. Options: 0x20 offers "Kreisförmig", 0x40 "Geschwungen", 0x80 "Text füllt die
//     Form aus"; 0x100 is the tall layout, the only one in which "Text wird der Form angepasst"
//     can be reached. The text dialog passes 0x60, the form dialog 0xE0, the shape dialog 0x1E0.
//   - Every user change writes straight into the record and fires OnChange; typing into the angle
//     fires OnEditing. The angle shows -90 .. 90 (a stored angle above 180 as angle - 360, at least
//     -90; else at most 90) and is stored 0 .. 360 (a negative input + 360).
//   - UpdateControls: the angle only for "Gedreht"; the vertical alignment except for circular,
//     curved and shape-filling text; the lower pages: circle, curve or line-break page for the
//     modes 5, 6, 7, else the empty page for "Senkrecht" or the old scheme, else the line-break
//     page with "Text wiederholen". "Text füllt die Form aus" forces the new scheme and hides the
//     page "Alte ...".
//   - SetText applies the single-line rule: "Senkrecht" and "Geschwungen" are enabled only while
//     the layout counts the text as one line. DisableDirections(bits) disables the circular (0x20),
//     curved (0x40) and shape-filling (0x80) buttons without hiding them.
//   - The mouse over a disabled direction shows "Option ist nur bei\reinzeiligem Text
//     verfügbar!" (OnGetDisabledHint may replace it) on light red (TColor 0xA6A6FF); disabled
//     buttons get no mouse events, so the direction group watches the mouse and looks the control
//     up itself.
//   - The line-break replacement shows every space as "Þ" and stores it as a space.
//   - One vertical alignment serves both schemes: changing it on one page shows it on the other.
#include "dialogs/common/DialogTools.h"
#include "dialogs/common/PageBuilder.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QStackedWidget;
class TCheckPageControl;
class TCheckTabSheet;
class TDataComboBox;
class TFloatInput;
class TIntInput;
class TMyCheckBox;
class TMyHintWindow;
class TMyRadioButton;
class TTextInfo;
class TZanCheckPanel;
class TZanGroupBox;
class TZanPanel;

// The component name, caption and hint of the direction button of a mode 0 .. 8.
struct TTextDirection {
    const char* Name;
    const char16_t* Caption;
    const char16_t* Hint;
};
const TTextDirection& TextDirection(int mode);

class TFraTextInfos : public QWidget {
    Q_OBJECT
public:
    enum : int { ShowCircle = 0x20, ShowCurve = 0x40, ShowFillShape = 0x80, TallLayout = 0x100 };
    // The pages of the lower page control.
    enum TLowerPage : int { lpEmpty = 0, lpCircle = 1, lpCurve = 2, lpLineBreak = 3 };
    // The hint over a disabled direction.
    static const QString DisabledHint;

    explicit TFraTextInfos(QWidget* parent = nullptr);
    ~TFraTextInfos() override;

    void Load(TTextInfo& info, int options);
    void SetText(const QString& text);
    void DisableDirections(int bits);
    void UpdateControls();
    TTextInfo* Info() const { return FInfo; }
    bool Loading() const { return FBinder.Loading(); }
    int Options() const { return FOptions; }

    std::function<void()> OnChange;
    std::function<void()> OnEditing;
    std::function<void(QWidget* control, QString& text)> OnGetDisabledHint;

    // The direction button of a mode 0 .. 8.
    TMyRadioButton* Direction(int mode) const { return FDirections.at(std::size_t(mode)); }
    TZanGroupBox* DirectionGroup() const { return FGBRichtung; }
    TFloatInput* AngleInput() const { return FFIGedreht; }
    TZanPanel* AnglePanel() const { return FPnGedreht; }
    QStackedWidget* LowerPages() const { return FPCTextRichtung; }
    TCheckPageControl* AlignmentPages() const { return FPCAusrichtung; }
    TCheckTabSheet* NewPage() const { return FTSNeue; }
    TCheckTabSheet* OldPage() const { return FTSAlte; }
    bool OldTabVisible() const;
    TDataComboBox* NewHorz() const { return FCBNHorzAusrichtung; }
    TDataComboBox* NewVert() const { return FCBNVertAusrichtung; }
    TDataComboBox* OldHorz() const { return FCBAHorzAusrichtung; }
    TDataComboBox* OldVert() const { return FCBAVertAusrichtung; }
    TMyCheckBox* RepeatBox() const { return FCBTextFill; }
    TMyRadioButton* CutRadio() const { return FRBAbschneiden; }
    TMyRadioButton* WrapRadio() const { return FRBUmbrechen; }
    TZanCheckPanel* LineBreakPanel() const { return FCPTextFuellung; }
    QLineEdit* LineBreakEdit() const { return FEdtLFChars; }
    TDataComboBox* PathTypeList() const { return FCBTextPfadTyp; }
    TZanPanel* FullCirclePanel() const { return FPnVollkreis; }
    TMyHintWindow& HintWindow() const { return *FHint; }

private:
    void BuildDirections();
    void BuildAlignment();
    void BuildLowerPages();
    void ApplyLayout();
    void ChooseDirection(int mode);
    void UpdateSingleLineOptions();
    void UpdateCircleEnabling();
    void SetVertical(int value);
    void InsertSpecialChar();

    TTextInfo* FInfo = nullptr;
    int FOptions = 0;
    int FDisabledBits = 0;
    QString FText;
    TControlBinder FBinder;
    std::unique_ptr<TMyHintWindow> FHint;

    TZanGroupBox* FGBRichtung = nullptr;
    std::array<TMyRadioButton*, 9> FDirections{};
    TZanPanel* FPnGedreht = nullptr;
    TFloatInput* FFIGedreht = nullptr;
    TCheckPageControl* FPCAusrichtung = nullptr;
    TCheckTabSheet* FTSNeue = nullptr;
    TCheckTabSheet* FTSAlte = nullptr;
    TDataComboBox* FCBNHorzAusrichtung = nullptr;
    TDataComboBox* FCBNVertAusrichtung = nullptr;
    TDataComboBox* FCBAHorzAusrichtung = nullptr;
    TDataComboBox* FCBAVertAusrichtung = nullptr;
    QLabel* FLbVertAusrichtung = nullptr;
    QLabel* FLbNVertAusrichtung = nullptr;
    TMyCheckBox* FCBVarCharWidth = nullptr;
    TMyCheckBox* FCBTextFill = nullptr;
    TMyCheckBox* FCBAddDescent = nullptr;
    TMyRadioButton* FRBAbschneiden = nullptr;
    TMyRadioButton* FRBUmbrechen = nullptr;
    QStackedWidget* FPCTextRichtung = nullptr;
    TZanGroupBox* FGBKreisfoermig = nullptr;
    TMyRadioButton* FRBHalbOben = nullptr;
    TMyRadioButton* FRBHalbUnten = nullptr;
    TMyRadioButton* FRBVollkreis = nullptr;
    TZanPanel* FPnVollkreis = nullptr;
    TMyRadioButton* FRBNormal = nullptr;
    TMyRadioButton* FRBUmgekehrt = nullptr;
    TDataComboBox* FCBTextPfadTyp = nullptr;
    TMyCheckBox* FCBRotateChars = nullptr;
    TZanCheckPanel* FCPTextFuellung = nullptr;
    QLineEdit* FEdtLFChars = nullptr;
};
