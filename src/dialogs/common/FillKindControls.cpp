/*
 * Builds three rows of fill controls and wires them so that a user change ends as a write into the
 * owner's fill data. Build has to run first, because the other methods use the controls it makes.
 * Connect wraps each assignment in a closure and hands it to the owner's write function, which
 * decides whether it runs. The Show methods work in the other direction, from the value to the
 * control.
 */
#include "dialogs/common/FillKindControls.h"

#include "base/Basics.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/GPMusterBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/DialogTools.h"
#include "drawing/BlendInfo.h"
#include "drawing/GPHatchInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>

void TFillKindControls::Build(QWidget* parent, QGridLayout* grid, int row, int btnWidth)
{
    auto radio = [parent](const char* name) {
        auto* button = new TMyRadioButton(QString(), parent);
        button->setObjectName(QLatin1String(name));
        // No caption: the button is its indicator.
        button->setFixedWidth(button->sizeHint().width());
        return button;
    };
    RBFarbe = radio("RBFarbe");
    CBFarbe = new TColorBlend(parent);
    CBFarbe->setObjectName(QStringLiteral("CBFarbe"));
    CBFarbe->SetBtnWidths(btnWidth);
    CBFarbe->SetNewStyle(false);
    CBFarbe->setFixedHeight(34);
    CBFarbe->setMinimumWidth(3 * btnWidth);
    // The pickers of all three rows start disabled, matching radio buttons that are still
    // unchecked; Enable brings them in line later.
    CBFarbe->SetEnabled(false);
    ChooseBlendColors(CBFarbe);
    grid->addWidget(RBFarbe, row, 0);
    grid->addWidget(CBFarbe, row, 1);

    RBMuster = radio("RBMuster");
    MBMuster = new TGPMusterBox(parent);
    MBMuster->setObjectName(QStringLiteral("MBMuster"));
    MBMuster->SetBtnWidth(btnWidth);
    MBMuster->SetAutoLoad(true);
    MBMuster->setMinimumHeight(28);
    MBMuster->SetEnabled(false);
    grid->addWidget(RBMuster, row + 1, 0);
    grid->addWidget(MBMuster, row + 1, 1);

    RBSchraffur = radio("RBSchraffur");
    // Enable switches only this panel for the whole row, so the hatch controls have to remain its
    // children.
    PnSchraffur = new TZanPanel(parent);
    PnSchraffur->setObjectName(QStringLiteral("PnSchraffur"));
    PnSchraffur->SetBevelOuter(bvNone);
    auto* hatch = new QHBoxLayout(PnSchraffur);
    hatch->setContentsMargins(0, 0, 0, 0);
    auto colourBox = [this](const char* name) {
        auto* box = new TZanColorBox(PnSchraffur);
        box->setObjectName(QLatin1String(name));
        box->setFixedSize(60, 26);
        box->OnBtnClick = ColorChooser();
        return box;
    };
    CBVGFarbe = colourBox("CBVGFarbe");
    CBSchraffur = new TGPHatchStyleBox(PnSchraffur);
    CBSchraffur->setObjectName(QStringLiteral("CBSchraffur"));
    CBSchraffur->setMinimumWidth(100);
    CBHGFarbe = colourBox("CBHGFarbe");
    hatch->addWidget(CBVGFarbe);
    hatch->addWidget(CBSchraffur, 1);
    hatch->addWidget(CBHGFarbe);
    PnSchraffur->SetEnabled(false);
    grid->addWidget(RBSchraffur, row + 2, 0);
    grid->addWidget(PnSchraffur, row + 2, 1);
}

void TFillKindControls::Connect(QObject* context, TTargets targets, TWrite write)
{
    // The handlers capture this struct, which is no QObject, so it must live as long as the
    // connections; they end with context or with the sending control. The targets are asked again
    // at each change, so binding other fill data needs no new wiring.
    QObject::connect(CBFarbe, &TColorBlend::OnChange, context, [this, targets, write] {
        write([this, targets] {
            if (TBlendInfo* blend = targets.Blend())
                CBFarbe->GetBlendInfo(*blend);
        });
    });
    QObject::connect(MBMuster, &TGPMusterBox::OnChange, context, [this, targets, write] {
        write([this, targets] {
            // The target is a pointer to the fill's texture pointer: the row exchanges the
            // reference and does not alter the texture itself.
            if (TGPTexture** texture = targets.Texture())
                *texture = MBMuster->GetTexture();
        });
    });
    // activated is sent for a choice by the user and not when code changes the selection.
    QObject::connect(CBSchraffur, &QComboBox::activated, context, [this, targets, write] {
        write([this, targets] {
            if (TGPHatchInfo* hatch = targets.Hatch())
                hatch->Style = CBSchraffur->HatchStyle();
        });
    });
    QObject::connect(CBVGFarbe, &TZanColorBox::OnChanged, context, [this, targets, write] {
        write([this, targets] {
            // Keeps the colours in the style box in step with the colour box. It sits inside the
            // closure, so a write skipped by the owner leaves the style box alone too, while a
            // missing target skips only the assignment below.
            CBSchraffur->SetForeARGB(CBVGFarbe->GetARGB());
            if (TGPHatchInfo* hatch = targets.Hatch())
                hatch->Foreground = CBVGFarbe->GetARGB();
        });
    });
    QObject::connect(CBHGFarbe, &TZanColorBox::OnChanged, context, [this, targets, write] {
        write([this, targets] {
            CBSchraffur->SetBackARGB(CBHGFarbe->GetARGB());
            if (TGPHatchInfo* hatch = targets.Hatch())
                hatch->Background = CBHGFarbe->GetARGB();
        });
    });
}

void TFillKindControls::Enable(bool enabled)
{
    // At most the row with the checked button becomes active: with RBMuster checked, true enables
    // MBMuster alone and false disables all three.
    CBFarbe->SetEnabled(enabled && RBFarbe->isChecked());
    MBMuster->SetEnabled(enabled && RBMuster->isChecked());
    PnSchraffur->SetEnabled(enabled && RBSchraffur->isChecked());
}

void TFillKindControls::ShowBlend(const TBlendInfo& blend)
{
    CBFarbe->SetBlendInfo(blend);
}

void TFillKindControls::ShowTexture(const QString& name)
{
    // The order matters: the folder decides what FillList finds, and a name can be selected only
    // once the list is filled.
    MBMuster->FolderPath = FillPatternDir;
    MBMuster->FillList();
    MBMuster->SelectTexture(name);
}

void TFillKindControls::ShowHatch(const TGPHatchInfo& hatch)
{
    CBSchraffur->SetHatchInfo(hatch);
    CBVGFarbe->SetARGB(hatch.Foreground);
    CBHGFarbe->SetARGB(hatch.Background);
}
