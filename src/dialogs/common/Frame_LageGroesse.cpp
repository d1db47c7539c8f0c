/*
 * Shows a field's area, anchors, position, size, margin, rotation and lock in input controls and
 * turns user changes into callbacks for the dialog. LoadField copies a field into the inputs while
 * FLoading is set, and the Store methods copy the inputs back into a field. Geometry is held in
 * tenths of a millimetre and shown in millimetres. Show, Exact and TakeChange share FExact and
 * FSeen, so that display rounding does not reach the field and an unchanged input is not taken for
 * an edit. FHMode and FVMode hold the current anchor modes; a handler that changes one also
 * updates the ranges and the shown position under a loading scope.
 */
#include "dialogs/common/Frame_LageGroesse.h"

#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanPanel.h"
#include "document/FeldBasis.h"
#include "document/FieldResources.h"
#include "document/LayoutBasis.h"
#include "platform/vcl/Classes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// With usableStart 20, usableLength 900, length 300 and p 0, mode 1 gives 20, mode 2 gives 20 +
// (900 - 300) / 2 = 320 and mode 3 gives 20 + 900 - 300 = 620. In mode 3 a growing p moves the
// field back towards the start. Modes outside 1 to 3 count from areaStart.
double AnchorToAbsolute(int mode, double areaStart, double usableStart, double usableLength, double length, double p)
{
    switch (mode) {
    case 1: return p + usableStart;
    case 2: return p + usableStart + (usableLength - length) / 2;
    case 3: return usableStart + usableLength - length - p;
    default: return p + areaStart;
    }
}

// Inverse of AnchorToAbsolute for the same mode, rectangles and length. With usableStart 20,
// usableLength 900 and length 300, the absolute position 320 becomes 300 in mode 1, 0 in mode 2
// and 300 in mode 3. A change in one switch needs the matching change in the other, or converting
// between anchors moves the field.
double AbsoluteToAnchor(int mode, double areaStart, double usableStart, double usableLength, double length, double a)
{
    switch (mode) {
    case 1: return a - usableStart;
    case 2: return a - (usableStart + (usableLength - length) / 2);
    case 3: return usableStart + usableLength - (a + length);
    default: return a - areaStart;
    }
}

namespace {

// The limits given here are final for the margin and the rotation. LoadField later replaces both
// limits of the position inputs and the upper limit of width and height with values taken from the
// field's area.
TFloatInput* NewInput(QWidget* parent, const char* name, double min, double max)
{
    auto* input = new TFloatInput(parent);
    input->setObjectName(QLatin1String(name));
    input->SetPrecision(1);
    input->SetMin(min);
    input->SetMax(max);
    input->SetIncrement(1.0);
    input->setFixedSize(76, 22);
    InstallRangeMessage(input, RangeLineEingegeben);
    return input;
}

TZanPanel* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

TDataComboBox* NewList(QWidget* parent, const char* name)
{
    auto* list = new TDataComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->SetStyle(csDropDownList);
    return list;
}

// A row "caption (•) Automatisch (•) Fest: [input] mm" in its own panel, so that its two radio
// buttons form a group of their own.
struct TSizeRow {
    // The panel of the whole row; for the height it becomes FPnHoehe, whose enabled state also
    // says whether the height can be edited on its own.
    TZanPanel* Row;
    TMyRadioButton* Auto;
    TMyRadioButton* Fixed;
    // Holds the input and its unit, so that both are switched off together while the size is
    // automatic.
    TZanPanel* InputPanel;
    TFloatInput* Input;
};

// Builds one size row and hands back its controls. The caller copies them into the members, since
// the struct itself does not outlive BuildControls.
TSizeRow NewSizeRow(QWidget* parent, const char* rowName, const QString& caption, const char* autoName,
                    const char* fixedName, const char* panelName, const char* inputName)
{
    TSizeRow r;
    r.Row = NewPanel(parent, rowName);
    auto* layout = new QHBoxLayout(r.Row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, r.Row);
    // The common minimum width lines up the radio buttons of the width row and the height row
    // although their captions differ in length.
    label->setMinimumWidth(60);
    layout->addWidget(label);
    r.Auto = new TMyRadioButton(QStringLiteral("Automatisch"), r.Row);
    r.Auto->setObjectName(QLatin1String(autoName));
    r.Fixed = new TMyRadioButton(QStringLiteral("Fest:"), r.Row);
    r.Fixed->setObjectName(QLatin1String(fixedName));
    layout->addWidget(r.Auto);
    layout->addWidget(r.Fixed);
    r.InputPanel = NewPanel(r.Row, panelName);
    auto* inner = new QHBoxLayout(r.InputPanel);
    inner->setContentsMargins(0, 0, 0, 0);
    // The lower limit of 1 mm stays in force; the upper one is replaced by the area's size in
    // LoadField.
    r.Input = NewInput(r.InputPanel, inputName, 1.0, 100.0);
    inner->addWidget(r.Input);
    inner->addWidget(new QLabel(QStringLiteral("mm"), r.InputPanel));
    layout->addWidget(r.InputPanel);
    layout->addStretch(1);
    return r;
}

} // namespace

TFraLageGroesse::TFraLageGroesse(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraLageGroesse"));
    BuildControls();
}

// Creates the controls first and connects the handlers last, so that filling the anchor lists does
// not run handlers on a half-built frame.
void TFraLageGroesse::BuildControls()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);

    // " Lage des Feldes: ": the area and the two anchors with their positions.
    FGBLage = new QGroupBox(QStringLiteral(" Lage des Feldes: "), this);
    auto* place = new QGridLayout(FGBLage);
    FCBBereich = NewList(FGBLage, "CBBereich");
    place->addWidget(new QLabel(QStringLiteral("Übergeordneter Bereich:"), FGBLage), 0, 0);
    place->addWidget(FCBBereich, 0, 1, 1, 3);
    FCBRelHPos = NewList(FGBLage, "CBRelHPos");
    // The anchor mode is stored as the item's value, so GetValue and SelectByValue work with the
    // mode number and not with the position in the list.
    for (const TAnchorCaption& c : HorzAnchorCaptions())
        FCBRelHPos->AddItem(c.Caption, c.Anchor);
    FCBRelVPos = NewList(FGBLage, "CBRelVPos");
    for (const TAnchorCaption& c : VertAnchorCaptions())
        FCBRelVPos->AddItem(c.Caption, c.Anchor);
    // Provisional limits; UpdateRanges sets limits symmetric about zero as soon as a field is
    // loaded.
    FFIPosX = NewInput(FGBLage, "FIPosX", 0, 300);
    FFIPosY = NewInput(FGBLage, "FIPosY", 0, 200);
    place->addWidget(new QLabel(QStringLiteral("Horiz. Position: "), FGBLage), 1, 0);
    place->addWidget(FCBRelHPos, 1, 1);
    place->addWidget(FFIPosX, 1, 2);
    place->addWidget(new QLabel(QStringLiteral("mm"), FGBLage), 1, 3);
    place->addWidget(new QLabel(QStringLiteral("Vert. Position: "), FGBLage), 2, 0);
    place->addWidget(FCBRelVPos, 2, 1);
    place->addWidget(FFIPosY, 2, 2);
    place->addWidget(new QLabel(QStringLiteral("mm"), FGBLage), 2, 3);
    place->setColumnStretch(1, 1);
    column->addWidget(FGBLage);

    // " Größe des Feldes: ": width, height, text margin, rotation.
    FGBGroesse = new QGroupBox(QStringLiteral(" Größe des Feldes: "), this);
    auto* size = new QVBoxLayout(FGBGroesse);
    const TSizeRow width = NewSizeRow(FGBGroesse, "PnBreite", QStringLiteral("Breite: "), "RBAutoBreite",
                                      "RBFesteBreite", "PnWidth", "FIWidth");
    FPnBreite = width.Row;
    FRBAutoBreite = width.Auto;
    FRBFesteBreite = width.Fixed;
    FPnWidth = width.InputPanel;
    FFIWidth = width.Input;
    const TSizeRow height = NewSizeRow(FGBGroesse, "PnHoehe", QStringLiteral("Höhe:"), "RBAutoHoehe", "RBFesteHoehe",
                                       "PnHeight", "FIHeight");
    FPnHoehe = height.Row;
    FRBAutoHoehe = height.Auto;
    FRBFesteHoehe = height.Fixed;
    FPnHeight = height.InputPanel;
    FFIHeight = height.Input;
    size->addWidget(FPnBreite);
    size->addWidget(FPnHoehe);

    FPnAbstand = NewPanel(FGBGroesse, "PnAbstand");
    auto* margin = new QHBoxLayout(FPnAbstand);
    margin->setContentsMargins(0, 0, 0, 0);
    FFIAbstand = NewInput(FPnAbstand, "FIAbstand", 0, 20.0);
    margin->addWidget(new QLabel(QStringLiteral("Abstand des Textes zum Rand: "), FPnAbstand));
    margin->addWidget(FFIAbstand);
    margin->addWidget(new QLabel(QStringLiteral("mm"), FPnAbstand));
    margin->addStretch(1);
    size->addWidget(FPnAbstand);

    FPnDrehung = NewPanel(FGBGroesse, "PnDrehung");
    auto* turn = new QHBoxLayout(FPnDrehung);
    turn->setContentsMargins(0, 0, 0, 0);
    FFIDrehung = NewInput(FPnDrehung, "FIDrehung", -180.0, 180.0);
    turn->addWidget(new QLabel(QStringLiteral("Drehung: "), FPnDrehung));
    turn->addWidget(FFIDrehung);
    turn->addWidget(new QLabel(QStringLiteral("°"), FPnDrehung));
    // The angles keep within the input's range of -180 to 180, which is why the buttons named 270
    // and 315 carry -90 and -45.
    const struct {
        const char* Name;
        const char* Caption;
        float Degrees;
    } presets[6] = {{"BtnGrad000", "0°", 0},     {"BtnGrad045", "45°", 45},   {"BtnGrad090", "90°", 90},
                    {"BtnGrad180", "180°", 180}, {"BtnGrad270", "-90°", -90}, {"BtnGrad315", "-45°", -45}};
    for (std::size_t i = 0; i < 6; ++i) {
        auto* button = new TImgSpeedBtn(FPnDrehung);
        button->setObjectName(QLatin1String(presets[i].Name));
        button->SetCaption(QString::fromUtf8(presets[i].Caption));
        button->setFixedSize(36, 22);
        // Copied per button, because the lambda outlives the local table.
        const float degrees = presets[i].Degrees;
        // Show records the new angle as seen, so a later report from the untouched input finds no
        // change. The angle is therefore handed to SetAngle directly.
        connect(button, &TCustomSpeedBtn::OnClick, this, [this, degrees] {
            Show(FFIDrehung, degrees);
            SetAngle(degrees);
        });
        FAngleButtons[i] = button;
        turn->addWidget(button);
    }
    turn->addStretch(1);
    size->addWidget(FPnDrehung);
    column->addWidget(FGBGroesse);

    FCBFixiert =
        new TMyCheckBox(QStringLiteral("Feld fixieren (kann nicht mehr mit der Maus verschoben werden)"), this);
    FCBFixiert->setObjectName(QStringLiteral("CBFixiert"));
    column->addWidget(FCBFixiert);
    column->addStretch(1);

    // Handlers.
    connect(FCBBereich, &TMyComboBox::OnChange, this, [this] { AreaChanged(); });
    connect(FCBRelHPos, &TMyComboBox::OnChange, this, [this] { AnchorChanged(true); });
    connect(FCBRelVPos, &TMyComboBox::OnChange, this, [this] { AnchorChanged(false); });
    connect(FFIPosX, &TCustomInput::OnChangeValue, this, [this] { PositionValueChanged(true); });
    connect(FFIPosY, &TCustomInput::OnChangeValue, this, [this] { PositionValueChanged(false); });
    connect(FRBAutoBreite, &TMyRadioButton::OnClick, this, [this] { AutoClicked(true); });
    connect(FRBAutoHoehe, &TMyRadioButton::OnClick, this, [this] { AutoClicked(false); });
    connect(FRBFesteBreite, &TMyRadioButton::OnClick, this, [this] { FixedClicked(true); });
    connect(FRBFesteHoehe, &TMyRadioButton::OnClick, this, [this] { FixedClicked(false); });
    // Runs when the state of PnHoehe changes, for example through SetHeightEditable.
    connect(FPnHoehe, &TCustomZanPanel::OnChange, this, [this] { HeightGroupChanged(); });
    for (TFloatInput* input : {FFIWidth, FFIHeight})
        connect(input, &TCustomInput::OnChangeValue, this, [this, input] {
            // The loading test comes first, so TakeChange is not used up by values the frame
            // itself puts in. The callback carries no value; the dialog reads the new sizes
            // through StoreSize, FieldWidth or FieldHeight.
            if (!FLoading && TakeChange(input))
                Fire(OnSizeChange);
        });
    connect(FFIAbstand, &TCustomInput::OnChangeValue, this, [this] {
        // Converts millimetres back to tenths: an input of 2.5 is reported as 25. The change
        // counts as taken even when no callback is assigned.
        if (!FLoading && TakeChange(FFIAbstand) && OnMarginChange)
            OnMarginChange(float(Exact(FFIAbstand) * 10));
    });
    connect(FFIDrehung, &TCustomInput::OnChangeValue, this, [this] {
        // Needs no loading test of its own, because SetAngle returns while the flag is set.
        if (TakeChange(FFIDrehung))
            SetAngle(float(Exact(FFIDrehung)));
    });
    connect(FCBFixiert, &TMyCheckBox::OnClick, this, [this] {
        if (FLoading || !FField)
            return;
        // The lock goes straight into the loaded field and does not wait for StoreField.
        FField->SetLocked(FCBFixiert->Checked());
        Fire(OnModified);
    });
    for (TFloatInput* input : {FFIPosX, FFIPosY, FFIWidth, FFIHeight, FFIAbstand, FFIDrehung})
        connect(input, &TCustomInput::OnChangeText, this, [this] {
            // Typing alone reports OnModified, before the text has become a value; the value
            // itself is reported by the OnChangeValue handlers above.
            if (!FLoading)
                Fire(OnModified);
        });
}

// Calling an empty std::function would throw, so unassigned callbacks are skipped. The loading
// flag is not tested here; callers have to do that.
void TFraLageGroesse::Fire(const std::function<void()>& callback) const
{
    if (callback)
        callback();
}

// Value() is read back after SetValue because the input may hold a rounded number. If 12.34 is
// shown as 12.3, FExact keeps the pair 12.3 and 12.34. Both maps are updated, so the value set
// here does not count as a user change afterwards. Limits have to be current before the call.
void TFraLageGroesse::Show(TFloatInput* input, double value)
{
    input->SetValue(value);
    FExact[input] = {input->Value(), value};
    FSeen[input] = input->Value();
}

// Has a side effect: after it returns true, a second call for the same value returns false. Call
// it once per event. An input that was never shown starts with the seen value 0.
bool TFraLageGroesse::TakeChange(const TFloatInput* input)
{
    double& seen = FSeen[input];
    if (input->Value() == seen)
        return false;
    seen = input->Value();
    return true;
}

double TFraLageGroesse::Exact(const TFloatInput* input) const
{
    const auto it = FExact.find(input);
    const double shown = input->Value();
    return it != FExact.end() && it->second.first == shown ? it->second.second : shown;
}

// Hiding the panel does not take the margin out of StoreField: the hidden input still holds the
// loaded value, and that is written back.
void TFraLageGroesse::SetMarginVisible(bool visible)
{
    FPnAbstand->setVisible(visible);
}

// The state set here is more than display: RefreshAutoSizes, AutoClicked and FixedClicked test it
// to decide whether the height is tied to the width.
void TFraLageGroesse::SetHeightEditable(bool editable)
{
    FPnHoehe->SetEnabled(editable);
}

// A field without an area gives two empty rectangles, which makes the position ranges collapse to
// zero.
void TFraLageGroesse::TakeRects(const TFeldBasis& field)
{
    const TLayoutBereich* area = field.GetArea();
    FAreaRect = area ? area->WorkRect() : TGPRectF{};
    FUsable = area ? area->GetPrintRect() : TGPRectF{};
}

// Needs FAreaRect and both modes to be current, and has to run before a position is shown. An area
// 1000 tenths wide allows ±50 mm in mode 2, where x counts from the centre, and ±100 mm in the
// other modes.
void TFraLageGroesse::UpdateRanges()
{
    const double x = FAreaRect.Width / (FHMode == 2 ? 20.0 : 10.0);
    const double y = FAreaRect.Height / (FVMode == 2 ? 20.0 : 10.0);
    FFIPosX->SetMin(-x);
    FFIPosX->SetMax(x);
    FFIPosY->SetMin(-y);
    FFIPosY->SetMax(y);
}

void TFraLageGroesse::LoadField(TFeldBasis& field)
{
    // Keeps the handlers quiet until the method returns, including on the way through Show and
    // SetChecked.
    const TLoadingScope loading(FLoading);
    // Kept without ownership for the lock and area handlers, so the field has to live as long as
    // the frame may report user input.
    FField = &field;
    TakeRects(field);
    FFIWidth->SetMax(FAreaRect.Width / 10.0);
    FFIHeight->SetMax(FAreaRect.Height / 10.0);
    FHMode = field.GetHAnchor();
    FVMode = field.GetVAnchor();
    UpdateRanges();
    FRBAutoBreite->SetChecked(field.AutoWidth());
    FRBFesteBreite->SetChecked(!field.AutoWidth());
    FPnWidth->SetEnabled(!field.AutoWidth());
    FRBAutoHoehe->SetChecked(field.AutoHeight());
    FRBFesteHoehe->SetChecked(!field.AutoHeight());
    // The height input is open only when the height is fixed and its whole group is enabled.
    FPnHeight->SetEnabled(!field.AutoHeight() && FPnHoehe->Enabled());

    FCBBereich->ClearItems();
    if (TLayoutBereich* area = field.GetArea(); area && area->Sheet()) {
        TStringList areas;
        area->Sheet()->ListBereiche(areas);
        std::vector<std::pair<QString, TLayoutBereich*>> sorted;
        // The objects listed with the names are the areas themselves; each pointer travels with
        // its name through the sort and into the item data.
        for (int i = 0; i < areas.Count(); ++i)
            sorted.emplace_back(areas.Get(i), static_cast<TLayoutBereich*>(areas.GetObject(i)));
        // The list is sorted by name, and areas with the same name keep the order in which the
        // sheet listed them.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return QString::compare(a.first, b.first) < 0; });
        for (const auto& [name, item] : sorted)
            FCBBereich->AddItem(name, qintptr(item));
        // With a single area there is nothing to choose.
        FCBBereich->setEnabled(areas.Count() >= 2);
        // The current area is looked up by its pointer, so duplicate names still select the right
        // entry.
        FCBBereich->setCurrentIndex(FCBBereich->findData(QVariant::fromValue(qlonglong(qintptr(area)))));
    } else {
        FCBBereich->setEnabled(false);
    }

    Show(FFIPosX, field.GetX() / 10.0);
    Show(FFIPosY, field.GetY() / 10.0);
    Show(FFIWidth, field.GetWidth() / 10.0);
    Show(FFIHeight, field.GetHeight() / 10.0);
    FCBRelHPos->SelectByValue(FHMode);
    FCBRelVPos->SelectByValue(FVMode);
    Show(FFIAbstand, field.Margin() / 10.0);
    // Remembered so that StoreField can tell whether the rotation was edited.
    FLoadedAngle = field.GetDisplayAngle();
    Show(FFIDrehung, FLoadedAngle);
    FPnDrehung->SetEnabled(field.IsRotatable() && SoleRotatable);
    FCBFixiert->SetChecked(field.IsLocked());
}

// Both sizes are computed as soon as one of them is automatic, but only an automatic one is shown.
// A usable rectangle of 900 by 500 gives 90.0 and 50.0 mm; with PnHoehe disabled both become 500,
// shown as 50.0 mm.
void TFraLageGroesse::RefreshAutoSizes()
{
    if (FRBAutoBreite->Checked() || FRBAutoHoehe->Checked()) {
        FAutoWidth = FUsable.Width;
        FAutoHeight = FUsable.Height;
        if (!FPnHoehe->Enabled())
            FAutoWidth = FAutoHeight = std::min(FUsable.Width, FUsable.Height);
    }
    if (FRBAutoBreite->Checked())
        Show(FFIWidth, FAutoWidth / 10.0);
    if (FRBAutoHoehe->Checked())
        Show(FFIHeight, FAutoHeight / 10.0);
}

void TFraLageGroesse::AnchorChanged(bool horizontal)
{
    if (FLoading)
        return;
    const bool automatic = horizontal ? FRBAutoBreite->Checked() : FRBAutoHoehe->Checked();
    const double length =
        automatic ? (horizontal ? FAutoWidth : FAutoHeight) : Exact(horizontal ? FFIWidth : FFIHeight) * 10;
    TFloatInput* input = horizontal ? FFIPosX : FFIPosY;
    // A reference, so the assignment below changes FHMode or FVMode itself.
    int& mode = horizontal ? FHMode : FVMode;
    const double areaStart = horizontal ? FAreaRect.X : FAreaRect.Y;
    const double usableStart = horizontal ? FUsable.X : FUsable.Y;
    const double usableLength = horizontal ? FUsable.Width : FUsable.Height;
    // Has to be worked out before mode is overwritten. With usableStart 20, usableLength 900 and
    // length 300, 10.0 mm in mode 1 is 100 + 20 = 120 absolute; going to mode 3 then shows (20 +
    // 900 - 420) / 10 = 50.0 mm.
    const double absolute = AnchorToAbsolute(mode, areaStart, usableStart, usableLength, length, Exact(input) * 10);
    mode = (horizontal ? FCBRelHPos : FCBRelVPos)->GetValue();
    {
        const TLoadingScope quiet(FLoading);
        // The new mode may halve or double the range, so the limits are changed before the
        // converted position is shown.
        UpdateRanges();
        Show(input, AbsoluteToAnchor(mode, areaStart, usableStart, usableLength, length, absolute) / 10.0);
    }
    // The size becomes fixed, as after a click of "Fest:".
    SwitchToFixed(horizontal);
    // Comes after the OnSizeChange that FixedClicked has fired; by then the new mode and position
    // are in place.
    Fire(OnPositionChange);
}

// The radio is checked with the flag set so that its click handler stays quiet. The scope has to
// end before FixedClicked is called, because that returns at once while loading.
void TFraLageGroesse::SwitchToFixed(bool horizontal)
{
    {
        const TLoadingScope quiet(FLoading);
        (horizontal ? FRBFesteBreite : FRBFesteHoehe)->SetChecked(true);
    }
    FixedClicked(horizontal);
}

// An automatic size goes with the middle anchor and offset 0, so the anchor, its list entry, the
// range and the position are changed together.
void TFraLageGroesse::AutoClicked(bool horizontal)
{
    if (FLoading)
        return;
    if (horizontal) {
        if (FRBAutoBreite->Checked()) {
            const TLoadingScope quiet(FLoading);
            FHMode = 2;
            FCBRelHPos->SelectByValue(2);
            UpdateRanges();
            Show(FFIPosX, 0);
        }
        FPnWidth->SetEnabled(false);
        // While the height is tied to the width, the height radio follows and the vertical
        // position moves to the middle as well.
        if (!FPnHoehe->Enabled() && !FRBAutoHoehe->Checked()) {
            const TLoadingScope quiet(FLoading);
            FRBAutoHoehe->SetChecked(true);
            FVMode = 2;
            FCBRelVPos->SelectByValue(2);
            UpdateRanges();
            Show(FFIPosY, 0);
        }
    } else {
        if (FRBAutoHoehe->Checked()) {
            const TLoadingScope quiet(FLoading);
            FVMode = 2;
            FCBRelVPos->SelectByValue(2);
            UpdateRanges();
            Show(FFIPosY, 0);
        }
        FPnHeight->SetEnabled(false);
    }
    {
        const TLoadingScope quiet(FLoading);
        // Runs after both radios have their final state, since it reads them to decide which sizes
        // to show.
        RefreshAutoSizes();
    }
    // One callback reports the whole click, including an anchor and position that moved with the
    // size.
    Fire(OnSizeChange);
}

// The input keeps the size it was showing, so a former automatic size becomes the starting value
// of the fixed one. SwitchToFixed also calls this directly.
void TFraLageGroesse::FixedClicked(bool horizontal)
{
    if (FLoading)
        return;
    if (horizontal) {
        FPnWidth->SetEnabled(true);
        // A tied height becomes fixed together with the width; its input panel stays off, because
        // the group is disabled.
        if (!FPnHoehe->Enabled() && !FRBFesteHoehe->Checked()) {
            const TLoadingScope quiet(FLoading);
            FRBFesteHoehe->SetChecked(true);
        }
    } else {
        FPnHeight->SetEnabled(FPnHoehe->Enabled());
    }
    Fire(OnSizeChange);
}

// When the group is enabled again, an automatic height must still keep its input panel off, so the
// panel's state is set anew from both conditions.
void TFraLageGroesse::HeightGroupChanged()
{
    FPnHeight->SetEnabled(FPnHoehe->Enabled() && FRBFesteHoehe->Checked());
}

void TFraLageGroesse::PositionValueChanged(bool horizontal)
{
    TFloatInput* input = horizontal ? FFIPosX : FFIPosY;
    if (FLoading || !TakeChange(input))
        return;
    const bool automatic = horizontal ? FRBAutoBreite->Checked() : FRBAutoHoehe->Checked();
    // A position away from the middle cannot keep the automatic size: the size becomes fixed and
    // is written with it.
    if (automatic && Exact(input) != 0)
        SwitchToFixed(horizontal);
    // When the size had to become fixed, OnSizeChange has fired before this.
    Fire(OnPositionChange);
}

void TFraLageGroesse::AreaChanged()
{
    if (FLoading || !FField || FCBBereich->currentIndex() < 0)
        return;
    // The item data holds the pointer stored by LoadField, so the listed areas have to exist as
    // long as the list is in use.
    auto* area = reinterpret_cast<TLayoutBereich*>(FCBBereich->ItemObject(FCBBereich->currentIndex()));
    FField->SetArea(area);
    TakeRects(*FField);
    {
        const TLoadingScope quiet(FLoading);
        // The anchor modes and shown offsets are kept; just the limits and automatic sizes are
        // taken from the new area.
        UpdateRanges();
        RefreshAutoSizes();
    }
    if (OnAreaChange)
        OnAreaChange(FField->GetArea());
}

// Reports the angle and leaves the field alone; the field's own angle is written by StoreField or
// by whatever the callback does.
void TFraLageGroesse::SetAngle(float degrees)
{
    if (FLoading)
        return;
    if (OnAngleChange)
        OnAngleChange(degrees);
}

// Writes into the field passed in, which need not be the one that was loaded.
void TFraLageGroesse::StorePosition(TFeldBasis& field) const
{
    field.SetHAnchor(std::uint8_t(FHMode));
    field.SetVAnchor(std::uint8_t(FVMode));
    field.SetX(float(PosX()));
    field.SetY(float(PosY()));
}

void TFraLageGroesse::StoreSize(TFeldBasis& field) const
{
    field.SetWidth(float(FieldWidth()));
    field.SetHeight(float(FieldHeight()));
    field.SetAutoFlags(FRBAutoBreite->Checked(), FRBAutoHoehe->Checked());
}

void TFraLageGroesse::StoreField(TFeldBasis& field) const
{
    StorePosition(field);
    StoreSize(field);
    field.SetMargin(float(Exact(FFIAbstand) * 10));
    const double angle = Exact(FFIDrehung);
    // An angle loaded as 33.33 and shown as 33.3 still compares equal, because Exact returns the
    // loaded number. Rounding for display therefore does not write a new angle.
    if (angle != FLoadedAngle)
        field.SetAngle(float(angle));
    field.SetLocked(FCBFixiert->Checked());
}
