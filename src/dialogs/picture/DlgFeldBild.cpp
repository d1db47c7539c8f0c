/*
 * Builds the property dialog of a picture field from pages for the picture itself, its alignment
 * and its shadow, plus the position page of the base class. Values travel in two ways: the
 * alignment radios read and write the field through the binder, while the picture frame, the
 * shadow frame and the check box are filled by hand in LoadControls. The check box is written back
 * only in Leaving. For a new field, BeforeShow opens the picture dialog first.
 */
#include "dialogs/picture/DlgFeldBild.h"

#include "controls/CheckPageControl.h"
#include "controls/MyButtonControls.h"
#include "dialogs/common/FraSchatten.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/picture/FraBild.h"
#include "drawing/BildInfo.h"
#include "fields/FeldBild.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TDlgFeldBild::TDlgFeldBild(QWidget* parent) : TFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldBild"));
    setWindowTitle(QStringLiteral("Eigenschaften des Bildfeldes:"));

    TCheckTabSheet* infos = AddPage("TSBildInfos", QStringLiteral("Eigenschaften des Bildes"), 101);
    auto* infosLayout = new QVBoxLayout(infos);
    FFraBild = new TFraBild(infos);
    infosLayout->addWidget(FFraBild);
    // A change in the frame goes through ChangedLive, whereas OnModified does no more than set the
    // modified mark.
    FFraBild->OnChange = [this] { ChangedLive(); };
    FFraBild->OnModified = [this] { SetModified(true); };

    TCheckTabSheet* lage = AddPage("TSBildLage", QStringLiteral("Ausrichtung"), 213);
    auto* lageLayout = new QVBoxLayout(lage);
    lageLayout->addWidget(new QLabel(QStringLiteral("Falls das ausgegebene Bild die Feldfläche nicht komplett "
                                                    "ausfüllt,\r\ndann wird das Bild im Bezug auf das Feld wie "
                                                    "folgt ausgerichtet:"),
                                     lage));
    auto* horz = new QGroupBox(QStringLiteral("Horizontale Ausrichtung:"), lage);
    horz->setObjectName(QStringLiteral("GBHAlign"));
    // The lambdas fetch the field on each call, so they follow whatever Field() currently returns.
    // The numbers 0 to 2 are stored in the field as they are.
    TPageBuilder(Binder(), horz)
        .Radios(
            QString(),
            {{"RBHAlignNear", QStringLiteral("am linken Rand"), 0},
             {"RBHAlignCenter", QStringLiteral("zentriert"), 1},
             {"RBHAlignFar", QStringLiteral("am rechten Rand"), 2}},
            [this] { return int(PictureField().HorzAlign); },
            [this](int align) { PictureField().HorzAlign = std::uint8_t(align); });
    lageLayout->addWidget(horz);
    auto* vert = new QGroupBox(QStringLiteral("Vertikale Ausrichtung:"), lage);
    vert->setObjectName(QStringLiteral("GBVAlign"));
    TPageBuilder(Binder(), vert)
        .Radios(
            QString(),
            {{"RBVAlignNear", QStringLiteral("am oberen Rand"), 0},
             {"RBVAlignCenter", QStringLiteral("zentriert"), 1},
             {"RBVAlignFar", QStringLiteral("am unteren Rand"), 2}},
            [this] { return int(PictureField().VertAlign); },
            [this](int align) { PictureField().VertAlign = std::uint8_t(align); });
    lageLayout->addWidget(vert);
    FCBAlignPic =
        new TMultilineCheckBox(QStringLiteral("Alle Aktionen im Hauptfenster bei \"Position\" und \"Ausrichten / "
                                              "Größe\" beziehen sich auf das dargestellte Bild und nicht auf das "
                                              "umgebende Feld."),
                               lage);
    FCBAlignPic->setObjectName(QStringLiteral("CBAlignPic"));
    lageLayout->addWidget(FCBAlignPic);
    lageLayout->addStretch(1);
    // The click only reports a change; the field itself gets the value in Leaving. The loading
    // check keeps LoadControls from counting as user input.
    connect(FCBAlignPic, &TMyCheckBox::OnClick, this, [this] {
        if (!Binder().Loading())
            Changed(false);
    });

    FShadowPage = AddPage("TSSchatten", QStringLiteral("Bildschatten"), 254);
    auto* shadowLayout = new QVBoxLayout(FShadowPage);
    FShadow = new TFraSchatten(FShadowPage);
    shadowLayout->addWidget(FShadow);
    FShadow->OnChange = [this] { ChangedLive(); };

    AddPositionPage(false);
}

TFeldBild& TDlgFeldBild::PictureField() const
{
    // The cast is unchecked, so this dialog may only be given fields of type TFeldBild.
    return static_cast<TFeldBild&>(*Field());
}

void TDlgFeldBild::PreparePages()
{
    TFieldDialog::PreparePages();
    // The shadow page is offered only for fields that have an area.
    FShadowPage->SetTabVisible(Field()->GetArea() != nullptr);
}

void TDlgFeldBild::LoadControls()
{
    // The flag covers the whole method, so that filling the controls is not mistaken for user
    // changes.
    TLoadingScope loading(Binder().LoadingFlag());
    Binder().Load();
    FFraBild->LoadPicture(PictureField().Picture());
    FCBAlignPic->SetChecked(PictureField().AlignToPicture);
    FShadow->LoadShadow(PictureField().Shadow());
    // The button is looked up by its object name; renaming it in the frame would silently lose the
    // initial focus.
    if (QWidget* button = FFraBild->findChild<QWidget*>(QStringLiteral("BtnBild")))
        button->setFocus();
}

void TDlgFeldBild::BeforeShow()
{
    if (!Field()->IsNewField())
        return;
    // The order matters: the dialog changes the picture, the effects are applied to the result,
    // and only then does the frame reload it and the change get reported.
    FFraBild->RunPictureDialog(PictureField().Picture());
    PictureField().Picture().ApplyEffects();
    FFraBild->LoadPicture(PictureField().Picture());
    ChangedLive();
}

void TDlgFeldBild::Leaving(int result)
{
    // Pending work of the frame is completed whatever the result, before the dialog closes.
    FFraBild->FlushPendingRebuild();
    // With any other result the field keeps its old alignment flag.
    if (result == mrUebernehmen)
        PictureField().AlignToPicture = FCBAlignPic->Checked();
}
