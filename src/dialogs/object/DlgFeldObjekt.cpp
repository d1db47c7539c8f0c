#include "dialogs/object/DlgFeldObjekt.h"

#include "controls/CheckPageControl.h"
#include "controls/MyButtonControls.h"
#include "fields/FeldObjekt.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDlgFeldObjekt::TDlgFeldObjekt(QWidget* parent) : TAreaFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldObjekt"));
    setWindowTitle(QStringLiteral("Eigenschaften des Objekt-Feldes:"));
    HideShadowWithoutArea = true;

    TCheckTabSheet* page = AddPage("TSObjekt", QStringLiteral("Eigenschaften des Objektes"), 6);
    auto* layout = new QVBoxLayout(page);
    auto* show = new QGroupBox(QStringLiteral("Anzeige des Objektes:"), page);
    show->setObjectName(QStringLiteral("GBAnzeige"));
    TPageBuilder(Binder(), show)
        .Radios(
            QString(),
            {{"RBScale", QStringLiteral("Seitenverhältnis beibehalten"), 0},
             {"RBStretch", QStringLiteral("Komplett ausfüllend (sofern möglich)"), 1}},
            [this] { return Object().Stretch ? 1 : 0; }, [this](int value) { Object().Stretch = value == 1; });
    layout->addWidget(show);

    const auto button = [&](const char* name, const QString& caption) {
        auto* made = new QPushButton(caption, page);
        made->setObjectName(QLatin1String(name));
        made->setMinimumHeight(30);
        made->setEnabled(false);
        layout->addWidget(made);
        return made;
    };
    FBtnZwischenablage = button("BtnZwischenablage", QStringLiteral("Objekt aus Zwischenablage einfügen"));
    FBtnDatei = button("BtnDatei", QStringLiteral("Neues Objekt erzeugen und einfügen ..."));
    FBtnBearbeiten = button("BtnBearbeiten", QStringLiteral("Objekt bearbeiten ..."));
    FBtnLoeschen = button("BtnLoeschen", QStringLiteral("Objekt entfernen"));
    connect(FBtnLoeschen, &QPushButton::clicked, this, [this] { RemoveClick(); });

    auto* notice = new QLabel(QStringLiteral("Eingebettete Objekte anderer Programme (OLE) gibt es auf diesem "
                                             "System nicht: Objekte können hier weder eingefügt noch erzeugt oder "
                                             "bearbeitet werden. Ein vorhandenes Objekt bleibt unverändert im "
                                             "Layout erhalten, wird mit dem Bild gezeigt, das es mitbringt, und "
                                             "kann entfernt werden."),
                              page);
    notice->setObjectName(QStringLiteral("LblOleHinweis"));
    notice->setWordWrap(true);
    layout->addWidget(notice);
    layout->addStretch(1);

    AddFrameFillPage();
    AddShadowPage();
    AddPositionPage(false);
}

TFeldObjekt& TDlgFeldObjekt::Object() const
{
    return static_cast<TFeldObjekt&>(*Field());
}

void TDlgFeldObjekt::LoadControls()
{
    LoadAreaControls();
    TLoadingScope loading(Binder().LoadingFlag());
    Binder().Load();
    FBtnLoeschen->setEnabled(Object().HasOleObject());
    setWindowTitle(QStringLiteral("Informationen zum Objekt: ")
                   + (Object().HasOleObject() ? Object().ObjectClassName() : QString()));
}

void TDlgFeldObjekt::RemoveClick()
{
    if (!Object().HasOleObject())
        return;
    Object().LoadOleObject(QByteArray());
    Object().ClearRendering();
    FBtnLoeschen->setEnabled(false);
    ChangedLive();
}
