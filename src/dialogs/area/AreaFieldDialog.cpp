/*
 * Builds two shared pages of a field dialog and moves values between their controls and the field.
 * Loading runs from field to controls under the binder's loading flag; user changes run back
 * through the callbacks set while the pages are built, and each callback ends in a live update.
 * The control pointers stay null until their page is added, so a derived dialog may leave a page
 * out, but must add the ones it wants before loading.
 */
#include "dialogs/area/AreaFieldDialog.h"

#include "controls/CheckPageControl.h"
#include "controls/MyButtonControls.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/FraRahmen3.h"
#include "dialogs/common/FraSchatten.h"
#include "fields/FeldFlaeche.h"

#include <QVBoxLayout>

TAreaFieldDialog::TAreaFieldDialog(QWidget* parent) : TFieldDialog(parent)
{
}

TFeldFlaeche& TAreaFieldDialog::AreaField() const
{
    // Unchecked cast: a derived dialog must be given only fields of this class, and one must be
    // set before the call.
    return static_cast<TFeldFlaeche&>(*Field());
}

TCheckTabSheet* TAreaFieldDialog::AddFrameFillPage()
{
    TCheckTabSheet* page = AddPage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 88);
    auto* layout = new QVBoxLayout(page);
    FCBMitDrehen = new TMyCheckBox(QStringLiteral("Rahmen und Füllung mit dem Feld drehen"), page);
    FCBMitDrehen->setObjectName(QStringLiteral("CBMitDrehen"));
    layout->addWidget(FCBMitDrehen);
    connect(FCBMitDrehen, &TMyCheckBox::OnClick, this, [this] {
        // Setting the box while loading must not write the value back or count as a change by the
        // user.
        if (Binder().Loading())
            return;
        AreaField().SetRotateWithField(FCBMitDrehen->Checked());
        ChangedLive();
    });

    FFraFuellung = new TFraFuellung3(page);
    FFraFuellung->setObjectName(QStringLiteral("FraFuellung"));
    FFraFuellung->setFixedHeight(120);
    layout->addWidget(FFraFuellung);
    FFraFuellung->OnFillChange = [this](TFraFuellung3*) { ChangedLive(); };

    FFraRahmen = new TFraRahmen3(page);
    FFraRahmen->setObjectName(QStringLiteral("FraRahmen"));
    layout->addWidget(FFraRahmen, 1);
    FFraRahmen->OnChange = [this] {
        AreaField().SetOutlineOn(FFraRahmen->Outline());
        ChangedLive();
    };
    return page;
}

TCheckTabSheet* TAreaFieldDialog::AddShadowPage()
{
    FShadowPage = AddPage("TSSchatten", QStringLiteral("Feldschatten"), 255);
    auto* layout = new QVBoxLayout(FShadowPage);
    FFraSchatten = new TFraSchatten(FShadowPage);
    FFraSchatten->setObjectName(QStringLiteral("FraSchatten"));
    layout->addWidget(FFraSchatten);
    FFraSchatten->OnChange = [this] { ChangedLive(); };
    return FShadowPage;
}

void TAreaFieldDialog::LoadAreaControls()
{
    // Holds the loading flag until the function returns, so the check box handler ignores the
    // SetChecked below.
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldFlaeche& field = AreaField();
    if (FFraRahmen)
        FFraRahmen->LoadLine(field.OutlineOn(), field.Line());
    if (FFraFuellung)
        FFraFuellung->SetFill(&field.Fill(), 1, nullptr);
    if (FFraSchatten)
        FFraSchatten->LoadShadow(field.Shadow());
    if (FCBMitDrehen)
        FCBMitDrehen->SetChecked(field.RotateWithField());
}

void TAreaFieldDialog::PreparePages()
{
    TFieldDialog::PreparePages();
    // Decided after the base class has prepared the pages, so this choice comes last.
    if (FShadowPage && HideShadowWithoutArea)
        FShadowPage->SetTabVisible(Field()->GetArea() != nullptr);
}
