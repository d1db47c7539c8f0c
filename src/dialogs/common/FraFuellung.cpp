/*
 * Lets the user pick one fill kind and edits the fill objects of the owner in place. SetFill binds
 * those objects, some of which may be null, and loads the controls while FUpdating is set.
 * Afterwards radio clicks change FKind and value changes in the shared rows go through Write; both
 * do nothing during loading and otherwise end in OnFillChange. The bound objects have to stay
 * alive until SetFill binds others, because the controls write straight into them.
 */
#include "dialogs/common/FraFuellung.h"

#include "base/Basics.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/GPMusterBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/picture/DlgBilder.h"
#include "drawing/FillTypes.h"
#include "drawing/GPTextures.h"
#include "drawing/TWK_Bilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TFraFuellung::TFraFuellung(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraFuellung"));
    BuildControls();
}

TFraFuellung::~TFraFuellung() = default;

void TFraFuellung::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FGBFuellung = new TZanGroupBox(QStringLiteral(" Füllung: "), this);
    FGBFuellung->setObjectName(QStringLiteral("GBFuellung"));
    outer->addWidget(FGBFuellung);
    auto* grid = new QGridLayout(FGBFuellung);
    grid->setColumnStretch(1, 1);

    auto radio = [this](const char* name, const QString& caption) {
        auto* button = new TMyRadioButton(caption, FGBFuellung);
        button->setObjectName(QLatin1String(name));
        return button;
    };

    FRBKeine = radio("RBKeine", QStringLiteral("Keine"));
    FRBKeine->setChecked(true);
    grid->addWidget(FRBKeine, 0, 0, 1, 2, Qt::AlignLeft);

    FRBBild = radio("RBBild", QStringLiteral("Bild:"));
    FBtnBild = new TImgButton(FGBFuellung);
    FBtnBild->setObjectName(QStringLiteral("BtnBild"));
    FBtnBild->setText(QStringLiteral("Bild-Infos"));
    FBtnBild->setEnabled(false);
    grid->addWidget(FRBBild, 1, 0);
    grid->addWidget(FBtnBild, 1, 1, Qt::AlignLeft);

    // The shared rows take grid rows 2, 3 and 4, below "Keine" in 0 and "Bild" in 1, so the
    // stretch that pushes everything up goes to row 5.
    FRows.Build(FGBFuellung, grid, 2, 85);
    grid->setRowStretch(5, 1);

    connect(FRBKeine, &TMyRadioButton::OnClick, this, [this] { RBKeineClick(); });
    connect(FRBBild, &TMyRadioButton::OnClick, this, [this] { RBBildClick(); });
    connect(FRows.RBFarbe, &TMyRadioButton::OnClick, this, [this] { RBFuellungClick(); });
    connect(FRows.RBMuster, &TMyRadioButton::OnClick, this, [this] { RBMusterClick(); });
    connect(FRows.RBSchraffur, &TMyRadioButton::OnClick, this, [this] { RBSchraffurClick(); });
    connect(FBtnBild, &QPushButton::clicked, this, [this] { BtnBildClick(); });
    // The getters stand in the member order of TTargets: Blend, Texture, Hatch. They read the
    // bound pointers at each call and so follow every SetFill.
    FRows.Connect(this,
                  {[this] { return FGradientFill ? &FGradientFill->Blend : nullptr; },
                   [this] { return FTextureFill ? &FTextureFill->Texture : nullptr; },
                   [this] { return FHatchFill ? &FHatchFill->Hatch : nullptr; }},
                  [this](const std::function<void()>& write) { Write(write); });
    // Repeats the two dependent steps of UpdateControls instead of calling it, because that would
    // set the group box again from within its own change handler.
    connect(FGBFuellung, &TZanGroupBox::OnChange, this, [this] {
        const bool enabled = FGBFuellung->Enabled();
        FBtnBild->setEnabled(enabled && FRBBild->isChecked());
        FRows.Enable(enabled);
    });
}

// Answers nullptr for an unknown kind. SetFill dereferences the answer, so it first turns any
// value above fkHatch into fkNone.
TMyRadioButton* TFraFuellung::KindButton(int kind) const
{
    switch (kind) {
    case fkNone: return FRBKeine;
    case fkImage: return FRBBild;
    case fkBlending: return FRows.RBFarbe;
    case fkTexture: return FRows.RBMuster;
    case fkHatch: return FRows.RBSchraffur;
    default: return nullptr;
    }
}

void TFraFuellung::SetFill(std::uint8_t kind, TFillImage* pictureFill, TFillBlending* gradientFill,
                           TFillTexture* textureFill, TFillHatch* hatchFill, bool showPicture)
{
    TLoadingScope updating(FUpdating);
    FKind = kind <= fkHatch ? kind : std::uint8_t(fkNone);
    FPictureFill = pictureFill;
    FGradientFill = gradientFill;
    FTextureFill = textureFill;
    FHatchFill = hatchFill;
    FRBBild->setVisible(showPicture);
    FBtnBild->setVisible(showPicture);
    // Has to come before the button is checked, otherwise the hidden picture button would hold the
    // selection.
    if (FKind == fkImage && !showPicture)
        FKind = fkNone;
    KindButton(FKind)->setChecked(true);
    // Follows setChecked because the enabling reads the radio buttons, not FKind.
    UpdateControls(FGBFuellung->Enabled());
    if (FGradientFill)
        FRows.ShowBlend(FGradientFill->Blend);
    FRows.ShowTexture(FTextureFill ? FTextureFill->GetName() : QString());
    // When the pool does not hold the wanted name, the chooser falls back to its first entry, and
    // this call copies that choice into the fill so that both agree. It is needed because Write is
    // blocked while FUpdating is set.
    StoreTexture();
    if (FHatchFill)
        FRows.ShowHatch(FHatchFill->Hatch);
}

void TFraFuellung::UpdateControls(bool enabled)
{
    FGBFuellung->SetEnabled(enabled);
    FBtnBild->setEnabled(enabled && FRBBild->isChecked());
    FRows.Enable(enabled);
}

void TFraFuellung::DoFillChange()
{
    if (OnFillChange)
        OnFillChange(this);
}

void TFraFuellung::StoreTexture()
{
    if (FTextureFill)
        FTextureFill->Texture = FRows.MBMuster->GetTexture();
}

void TFraFuellung::Write(const std::function<void()>& write)
{
    if (FUpdating)
        return;
    // The value is stored before the report, so a listener already reads the new one.
    write();
    DoFillChange();
}

void TFraFuellung::SetKind(std::uint8_t kind)
{
    if (FUpdating)
        return;
    FKind = kind;
    UpdateControls(FGBFuellung->Enabled());
    DoFillChange();
}

void TFraFuellung::RBKeineClick()
{
    SetKind(fkNone);
}

void TFraFuellung::RBFuellungClick()
{
    SetKind(fkBlending);
}

void TFraFuellung::RBMusterClick()
{
    SetKind(fkTexture);
}

void TFraFuellung::RBSchraffurClick()
{
    SetKind(fkHatch);
}

void TFraFuellung::RBBildClick()
{
    if (FUpdating)
        return;
    // Does not use SetKind, which would report at once: with an empty picture the button's click
    // opens the picture dialog and reports when that is finished, so the owner hears of the choice
    // once. UpdateControls has to run before it, since click() does nothing on a disabled button.
    FKind = fkImage;
    UpdateControls(FGBFuellung->Enabled());
    if (FRBBild->isChecked() && FPictureFill && FPictureFill->Picture().IsEmpty())
        FBtnBild->click(); // ends with the change report
    else
        DoFillChange();
}

void TFraFuellung::BtnBildClick()
{
    if (!FPictureFill)
        return;
    // Only a picture that really is a TBild can be edited in the dialog; for another type the step
    // is skipped and the rest still runs.
    if (auto* picture = dynamic_cast<TBild*>(&FPictureFill->Picture()))
        TDlgBilder::Execute(*picture, false);
    // A picture fill without a picture falls back to no fill. If the user picks "Bild" with an
    // empty picture and leaves the dialog without choosing one, FKind goes from fkImage to fkNone
    // before the single report. FUpdating keeps the button change from reporting as well.
    if (FPictureFill->Picture().IsEmpty()) {
        TLoadingScope updating(FUpdating);
        FKind = fkNone;
        FRBKeine->setChecked(true);
        UpdateControls(FGBFuellung->Enabled());
    }
    DoFillChange();
}
