#include "fields/FieldKinds.h"

#include "document/FeldTypes.h"
#include "fields/FeldFlaeche.h"

void RegisterFieldKinds()
{
    RegisterFieldKind(ftFlaeche, &TFeldFlaeche::CreateEmpty);
}
