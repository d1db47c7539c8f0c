#include "dialogs/common/FraFuellung3.h"

#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/DlgFuellung.h"
#include "document/LayoutBasis.h"
#include "drawing/Fuellungen.h"

#include <QPainter>
#include <QVBoxLayout>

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
    FPBPreview = new TPaintBox(FCPFuellung);
    FPBPreview->setObjectName(QStringLiteral("PBPreview"));
    FPBPreview->setMinimumSize(120, 60);
    inner->addWidget(FPBPreview, 1);
    FBtnFuellung = new TImgSpeedBtn(FPBPreview);
    FBtnFuellung->setObjectName(QStringLiteral("BtnFuellung"));
    FBtnFuellung->SetDefaultImages(true);
    FBtnFuellung->SetEnabledIndex(15);
    FBtnFuellung->setToolTip(QStringLiteral("Füllung bearbeiten"));
    FBtnFuellung->setGeometry(0, 0, 25, 25);

    FPBPreview->OnPaint = [this](QPainter& canvas) { TFillInfo::PaintPreview(FFill, canvas, FPBPreview->size()); };
    FPBPreview->OnDblClick = [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
        BtnFuellungClick();
    };
    connect(FCPFuellung, &TZanCheckPanel::OnChecked, this, [this] { CPFuellungChecked(); });
    connect(FBtnFuellung, &TCustomSpeedBtn::OnClick, this, [this] { BtnFuellungClick(); });
}

TFraFuellung3::~TFraFuellung3() = default;

void TFraFuellung3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FBtnFuellung->move(0, 0);
}

void TFraFuellung3::SetFill(TFillInfo* fill, std::uint8_t flag, TLayoutBereich* area)
{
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
    FFill = nullptr;
    FPBPreview->update();
}

void TFraFuellung3::FreeFill()
{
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
