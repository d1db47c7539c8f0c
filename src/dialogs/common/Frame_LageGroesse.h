#pragma once
// TFraLageGroesse: the frame on the page "Lage + Größe des Feldes" of every field dialog. It shows
// where a field sits in its label area (area, horizontal and vertical anchor with the
// anchor-relative position, width and height fixed or automatic, rotation, text margin, lock) and
// writes back only through its dialog's callbacks, except the lock and the area, which it sets in
// the field itself.
//
// Contract:
//   - LoadField shows a field that has an area, with the loading flag set: no callback fires.
//   - Positions and sizes are shown in millimetres with one decimal and stored in tenths. A value
//     the frame put into an input is kept exactly: reading an input that still shows it gives the
//     exact value, so that storing untouched inputs never rounds the field's geometry.
//   - x range: ± area width / 20 while the horizontal anchor is the middle (2), else ± area width
//     / 10 (in millimetres), set at loading and after every anchor change; y likewise with the
//     height.
//   - An anchor change keeps the field where it is (the anchor-relative x is converted) and makes
//     the width fixed; "Automatisch" moves the field to the middle anchor with x 0 and shows the
//     usable width. While PnHoehe is disabled (fields whose height follows their width) both
//     automatic sizes are the smaller of the usable width and height, and the height's radios
//     follow the width's.
//   - StoreField writes, in this order: horizontal anchor, vertical anchor, x, y, width, height,
//     the automatic width and height flags, the text margin, the angle (only when the rotation
//     input no longer shows the field's angle) and the lock.
//   - Range errors show "Fehlerhafter Wert!" with "Der eingegeben Wert muss" (this form's
//     spelling) / "zwischen %s und %s liegen!".
#include "dialogs/common/PageBuilder.h"
#include "platform/gdiplus/GpTypes.h"

#include <QWidget>

#include <array>
#include <functional>
#include <map>

class QGroupBox;
class TCustomSpeedBtn;
class TDataComboBox;
class TFeldBasis;
class TFloatInput;
class TLayoutBereich;
class TMyCheckBox;
class TMyRadioButton;
class TZanPanel;

// Anchor-relative and absolute positions (tenths of a millimetre) by anchor mode: 0 absolute in
// the area rectangle, 1 the near margin mark, 2 centred in the usable rectangle, 3 the far margin
// mark. length is the field's width (or height).
double AnchorToAbsolute(int mode, double areaStart, double usableStart, double usableLength, double length, double p);
double AbsoluteToAnchor(int mode, double areaStart, double usableStart, double usableLength, double length, double a);

class TFraLageGroesse : public QWidget {
    Q_OBJECT
public:
    explicit TFraLageGroesse(QWidget* parent = nullptr);

    // The callbacks of the dialog; each fires only when assigned and never while loading.
    std::function<void()> OnModified;
    std::function<void(TLayoutBereich* area)> OnAreaChange;
    std::function<void(float margin)> OnMarginChange;
    std::function<void(float degrees)> OnAngleChange;
    std::function<void()> OnSizeChange;
    std::function<void()> OnPositionChange;

    // Whether the rotation may be edited (the field turns and is the only selected field).
    bool SoleRotatable = true;

    void LoadField(TFeldBasis& field);
    void StoreField(TFeldBasis& field) const;
    void StorePosition(TFeldBasis& field) const;
    void StoreSize(TFeldBasis& field) const;
    bool Loading() const { return FLoading.IsSet(); }

    // Shows or hides the text margin (dialogs of fields without text hide it).
    void SetMarginVisible(bool visible);
    // PnHoehe's own enabled flag: off for fields whose height follows their width.
    void SetHeightEditable(bool editable);

    // The current anchor modes and automatic sizes (tenths of a millimetre).
    int HAnchor() const { return FHMode; }
    int VAnchor() const { return FVMode; }
    float AutoWidth() const { return FAutoWidth; }
    float AutoHeight() const { return FAutoHeight; }

    // The x, y, width, height and margin the inputs hold, in tenths of a millimetre; the angle in
    // degrees as shown.
    double PosX() const { return Exact(FFIPosX) * 10; }
    double PosY() const { return Exact(FFIPosY) * 10; }
    double FieldWidth() const { return Exact(FFIWidth) * 10; }
    double FieldHeight() const { return Exact(FFIHeight) * 10; }

    TDataComboBox* AreaList() const { return FCBBereich; }
    TDataComboBox* HAnchorList() const { return FCBRelHPos; }
    TDataComboBox* VAnchorList() const { return FCBRelVPos; }
    TFloatInput* XInput() const { return FFIPosX; }
    TFloatInput* YInput() const { return FFIPosY; }
    TFloatInput* WidthInput() const { return FFIWidth; }
    TFloatInput* HeightInput() const { return FFIHeight; }
    TFloatInput* MarginInput() const { return FFIAbstand; }
    TFloatInput* AngleInput() const { return FFIDrehung; }
    TMyRadioButton* AutoWidthRadio() const { return FRBAutoBreite; }
    TMyRadioButton* FixedWidthRadio() const { return FRBFesteBreite; }
    TMyRadioButton* AutoHeightRadio() const { return FRBAutoHoehe; }
    TMyRadioButton* FixedHeightRadio() const { return FRBFesteHoehe; }
    TZanPanel* WidthPanel() const { return FPnWidth; }
    TZanPanel* HeightPanel() const { return FPnHeight; }
    TZanPanel* HeightGroup() const { return FPnHoehe; }
    TZanPanel* MarginPanel() const { return FPnAbstand; }
    TZanPanel* RotationPanel() const { return FPnDrehung; }
    TMyCheckBox* LockBox() const { return FCBFixiert; }

private:
    void BuildControls();
    // Puts a value into an input and remembers it exactly.
    void Show(TFloatInput* input, double value);
    // The exact value while the input still shows what Show put in, else the input's value.
    double Exact(const TFloatInput* input) const;
    // Whether the input's value differs from the one last shown or taken (an input reports the end
    // of every editing phase, also without a change); takes it.
    bool TakeChange(const TFloatInput* input);
    void UpdateRanges();
    void TakeRects(const TFeldBasis& field);
    void RefreshAutoSizes();
    void AnchorChanged(bool horizontal);
    // Selects "Fest:" and runs its click.
    void SwitchToFixed(bool horizontal);
    void AutoClicked(bool horizontal);
    void FixedClicked(bool horizontal);
    void PositionValueChanged(bool horizontal);
    void HeightGroupChanged();
    void AreaChanged();
    void SetAngle(float degrees);
    void Fire(const std::function<void()>& callback) const;

    TFeldBasis* FField = nullptr;
    TGPRectF FAreaRect;
    TGPRectF FUsable;
    float FAutoWidth = 0;
    float FAutoHeight = 0;
    int FHMode = 0;
    int FVMode = 0;
    float FLoadedAngle = 0;
    TLoadingFlag FLoading;
    std::map<const TFloatInput*, std::pair<double, double>> FExact; // shown, exact
    std::map<const TFloatInput*, double> FSeen;

    QGroupBox* FGBLage;
    QGroupBox* FGBGroesse;
    TDataComboBox* FCBBereich;
    TDataComboBox* FCBRelHPos;
    TDataComboBox* FCBRelVPos;
    TFloatInput* FFIPosX;
    TFloatInput* FFIPosY;
    TZanPanel* FPnBreite;
    TMyRadioButton* FRBAutoBreite;
    TMyRadioButton* FRBFesteBreite;
    TZanPanel* FPnWidth;
    TFloatInput* FFIWidth;
    TZanPanel* FPnHoehe;
    TMyRadioButton* FRBAutoHoehe;
    TMyRadioButton* FRBFesteHoehe;
    TZanPanel* FPnHeight;
    TFloatInput* FFIHeight;
    TZanPanel* FPnAbstand;
    TFloatInput* FFIAbstand;
    TZanPanel* FPnDrehung;
    TFloatInput* FFIDrehung;
    std::array<TCustomSpeedBtn*, 6> FAngleButtons{};
    TMyCheckBox* FCBFixiert;
};
