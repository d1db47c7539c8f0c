#include "fields/FieldKinds.h"

#include "document/FeldGruppe.h"
#include "document/FeldTypes.h"
#include "fields/FeldBild.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldLinie.h"
#include "fields/FeldObjekt.h"

void RegisterFieldKinds()
{
    RegisterFieldKind(ftGruppe, &TFeldGruppe::CreateEmpty);
    RegisterFieldKind(ftFlaeche, &TFeldFlaeche::CreateEmpty);
    RegisterFieldKind(ftBild, &TFeldBild::CreateEmpty);
    RegisterFieldKind(ftForm, &TFeldForm::CreateEmpty);
    RegisterFieldKind(ftLinie, &TFeldLinie::CreateEmpty);
    RegisterFieldKind(ftGrafik, &TFeldGrafik::CreateEmpty);
    RegisterFieldKind(ftObjekt, &TFeldObjekt::CreateEmpty);
}
