/*
 * Shows one bound fill, lets the user switch it on or off and opens its designer. The binding
 * calls set FFill, FFlag and FArea and then go through ShowFill, which sets the check panel under
 * FLoading so that its handler stays quiet. User actions run the other way, into the fill and then
 * through Changed. Handlers read FFill; FOwned is filled only while the frame holds the fill
 * itself, and then both point to the same object.
 */
#include "dialogs/common/FraFuellung3.h"

#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/DlgFuellung.h"
#include "document/LayoutBasis.h"
#include "drawing/Fuellungen.h"

#include <QPainter>
#include <QVBoxLayout>

// The preview asks fill() again at every paint, so a rebinding needs no more than update(). edit
// is copied into the double click handler first and moved into the button's connection last; the
// other order would leave the double click with an emptied function.
TFillPreview AddFillPreview(QWidget* parent, QBoxLayout* layout, std::function<const TFillInfo*()> fill,
                            std::function<void()> edit)
{
    auto* preview = new TPaintBox(parent);
    preview->setObjectName(QStringLiteral("PBPreview"));
    preview->setMinimumSize(120, 60);
    layout->addWidget(preview, 1);
    auto* button = new TImgSpeedBtn(preview);
    button->setObjectName(QStringLiteral("BtnFuellung"));
    button->SetDefaultImages(true);
    button->SetEnabledIndex(15);
    button->setToolTip(QStringLiteral("Füllung bearbeiten"));
    button->setGeometry(0, 0, 25, 25);
    preview->OnPaint = [preview, fill = std::move(fill)](QPainter& canvas) {
        TFillInfo::PaintPreview(fill(), canvas, preview->size());
    };
    preview->OnDblClick = [edit](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) { edit(); };
    QObject::connect(button, &TCustomSpeedBtn::OnClick, button, std::move(edit));
    return {preview, button};
}

TFraFuellung3::TFraFuellung3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraFuellung3"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FCPFuellung = new TZanCheckPanel(this);
    FCPFuellung->setObjectName(QStringLiteral("CPFuellung"));
    FCPFuellung->SetCaption(QStringLiteral("Füllung:"));
    outer->addWidget(FCPFuellung);
    auto* inner = new QVBoxLayout(FCPFuellung);
    inner->setContentsMargins(6, 22, 6, 6);
    const TFillPreview preview = AddFillPreview(
        FCPFuellung, inner, [this] { return FFill; }, [this] { BtnFuellungClick(); });
    FPBPreview = preview.Preview;
    FBtnFuellung = preview.Button;
    connect(FCPFuellung, &TZanCheckPanel::OnChecked, this, [this] { CPFuellungChecked(); });
}

TFraFuellung3::~TFraFuellung3() = default;

void TFraFuellung3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FBtnFuellung->move(0, 0);
}

void TFraFuellung3::SetFill(TFillInfo* fill, std::uint8_t flag, TLayoutBereich* area)
{
    // Binding the copy the frame already owns must not free it. A different pointer, null
    // included, ends the ownership.
    if (fill != FOwned.get())
        FOwned.reset();
    FFill = fill;
    FFlag = flag;
    FArea = area;
    ShowFill();
}

void TFraFuellung3::SetOwnedFill(std::unique_ptr<TFillInfo> fill, std::uint8_t flag, TLayoutBereich* area)
{
    FOwned = std::move(fill);
    // Read from FOwned, since the parameter is empty after the move.
    FFill = FOwned.get();
    FFlag = flag;
    FArea = area;
    ShowFill();
}

void TFraFuellung3::ShowFill()
{
    FLoading = true;
    FCPFuellung->SetChecked(FFill && FFill->Active);
    FLoading = false;
    FPBPreview->update();
}

void TFraFuellung3::Changed()
{
    FPBPreview->update();
    if (OnFillChange)
        OnFillChange(this);
}

void TFraFuellung3::SetEnabled(bool value)
{
    setEnabled(value);
    FCPFuellung->SetEnabled(value);
}

void TFraFuellung3::StoreFillInArea(TLayoutBereich& area)
{
    if (!FFill)
        return;
    if (FOwned) {
        area.SetFill(std::move(FOwned));
    } else {
        area.Fill().Assign(FFill);
    }
    // A handed over fill now belongs to the area, so the pointer must not stay bound here. A
    // second call returns at the top.
    FFill = nullptr;
    FPBPreview->update();
}

void TFraFuellung3::FreeFill()
{
    // FFill points to a freed object until the next line; update() only schedules the repaint,
    // which then finds null.
    FOwned.reset();
    FFill = nullptr;
    FPBPreview->update();
}

void TFraFuellung3::CPFuellungChecked()
{
    if (FLoading)
        return;
    // Without a fill there is nothing to switch: the box goes back to unchecked.
    if (!FFill) {
        FLoading = true;
        FCPFuellung->SetChecked(false);
        FLoading = false;
        return;
    }
    FFill->Active = FCPFuellung->Checked();
    Changed();
}

void TFraFuellung3::BtnFuellungClick()
{
    if (FFill && TDlgFuellung::Execute(FFill, FArea))
        Changed();
}
