#include "fields/FieldKinds.h"

#include "document/FeldGruppe.h"
#include "document/FeldTypes.h"
#include "fields/FeldFlaeche.h"

void RegisterFieldKinds()
{
    RegisterFieldKind(ftGruppe, &TFeldGruppe::CreateEmpty);
    RegisterFieldKind(ftFlaeche, &TFeldFlaeche::CreateEmpty);
}
