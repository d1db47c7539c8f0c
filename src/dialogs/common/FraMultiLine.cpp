/*
 * Edits one stripe through two per cent inputs, a colour box and three buttons. LoadRow binds the
 * stripe and fills the controls under FLoading; after that an edit runs from the control's signal
 * through Edited into the stripe and out by OnChange. The row keeps a bare pointer with an index
 * and a count, so its owner has to call LoadRow again whenever stripes are added, removed or
 * exchanged.
 */
#include "dialogs/common/FraMultiLine.h"

#include "controls/CustomInput.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "drawing/LineInfo.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

TIntInput* NewRowInput(QWidget* parent, const char* name, int min, int max)
{
    auto* input = new TIntInput(parent);
    input->setObjectName(QLatin1String(name));
    input->SetMin(min);
    input->SetMax(max);
    input->SetIncrement(5);
    input->setFixedSize(56, 22);
    InstallRangeMessage(input, RangeLineEingegeben);
    return input;
}

TImgSpeedBtn* NewRowButton(QWidget* parent, const char* name, TImgButtonKind kind, const QString& hint)
{
    auto* button = new TImgSpeedBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->SetKind(kind);
    button->SetDefaultImages(true);
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    return button;
}

} // namespace

TFraMultiLine::TFraMultiLine(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(RowHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FPnMultiLine = new TZanPanel(this);
    FPnMultiLine->setObjectName(QStringLiteral("PnMultiLine"));
    outer->addWidget(FPnMultiLine);
    auto* row = new QHBoxLayout(FPnMultiLine);
    row->setContentsMargins(4, 2, 4, 2);
    FIILinePos = NewRowInput(FPnMultiLine, "IILinePos", 0, 100);
    FIILineWidth = NewRowInput(FPnMultiLine, "IILineWidth", 10, 90);
    FCBLineColor = new TZanColorBox(FPnMultiLine);
    FCBLineColor->setObjectName(QStringLiteral("CBLineColor"));
    FCBLineColor->setFixedSize(60, 26);
    FCBLineColor->OnBtnClick = ColorChooser();
    FBtnMoveUp = NewRowButton(FPnMultiLine, "BtnMoveUp", bkArrowUp, QStringLiteral("Nach oben"));
    FBtnMoveDown = NewRowButton(FPnMultiLine, "BtnMoveDown", bkArrowDown, QStringLiteral("Nach unten"));
    FBtnDelete = NewRowButton(FPnMultiLine, "BtnDelete", bkDelete, QStringLiteral("Löschen"));
    row->addWidget(new QLabel(QStringLiteral("Pos.:"), FPnMultiLine));
    row->addWidget(FIILinePos);
    row->addWidget(new QLabel(QStringLiteral("Dicke:"), FPnMultiLine));
    row->addWidget(FIILineWidth);
    row->addWidget(FCBLineColor);
    row->addStretch(1);
    row->addWidget(FBtnMoveUp);
    row->addWidget(FBtnMoveDown);
    row->addWidget(FBtnDelete);

    // Compared with the stripe's start in whole per cent: a start of 0.333 is shown as 33, and a
    // signal that still carries 33 does not flatten it to 0.33.
    connect(FIILinePos, &TCustomInput::OnChangeValue, this, [this] {
        if (FStripe && std::lround(FStripe->Start() * 100) != FIILinePos->Value())
            Edited([this] { FStripe->SetStart(float(FIILinePos->Value()) / 100); });
    });
    connect(FIILineWidth, &TCustomInput::OnChangeValue, this, [this] {
        if (FStripe && std::lround(FStripe->Width() * 100) != FIILineWidth->Value())
            Edited([this] { FStripe->SetWidth(float(FIILineWidth->Value()) / 100); });
    });
    connect(FCBLineColor, &TZanColorBox::OnChanged, this,
            [this] { Edited([this] { FStripe->SetColor(FCBLineColor->GetARGB()); }); });
    connect(FPnMultiLine, &TCustomZanPanel::OnChange, this, [this] { UpdateButtons(); });
    // FIndex is read at the click, so a row that was loaded again reports its present index.
    connect(FBtnMoveUp, &TCustomSpeedBtn::OnClick, this, [this] {
        if (OnMoveUp)
            OnMoveUp(FIndex);
    });
    connect(FBtnMoveDown, &TCustomSpeedBtn::OnClick, this, [this] {
        if (OnMoveDown)
            OnMoveDown(FIndex);
    });
    connect(FBtnDelete, &TCustomSpeedBtn::OnClick, this, [this] {
        if (OnDelete)
            OnDelete(FIndex);
    });
}

// Common way of the three edits. The guard lets the write functions use FStripe unchecked, and
// writing before OnChange means that a listener finds the new value in the stripe.
void TFraMultiLine::Edited(const std::function<void()>& write)
{
    if (FLoading || !FStripe)
        return;
    write();
    if (OnChange)
        OnChange();
}

// The stripe must not be null and must live as long as the row is bound to it. Rounding keeps a
// width such as 0.35, which a float holds only approximately, at 35.
void TFraMultiLine::LoadRow(TMultiLineInfo* stripe, int index, int count)
{
    const TLoadingScope loading(FLoading);
    FStripe = stripe;
    FIndex = index;
    FCount = count;
    FCBLineColor->SetARGB(stripe->Color());
    FIILinePos->SetValue(int(std::lround(stripe->Start() * 100)));
    FIILineWidth->SetValue(int(std::lround(stripe->Width() * 100)));
    UpdateButtons();
}

void TFraMultiLine::UpdateButtons()
{
    // With three stripes, row 0 can go down, row 2 can go up and each can be deleted; with a
    // single stripe all three buttons are off.
    const bool enabled = FPnMultiLine->Enabled();
    FBtnMoveUp->setEnabled(enabled && FIndex > 0);
    FBtnMoveDown->setEnabled(enabled && FIndex < FCount - 1);
    FBtnDelete->setEnabled(enabled && FCount > 1);
}

void TFraMultiLine::SetEnabled(bool value)
{
    setEnabled(value);
    // The panel comes before UpdateButtons, which reads the panel's state.
    FPnMultiLine->SetEnabled(value);
    UpdateButtons();
}
