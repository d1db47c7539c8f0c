#include "fields/FieldKinds.h"

#include "document/FeldGruppe.h"
#include "document/FeldTypes.h"
#include "document/FieldSideData.h"
#include "fields/FeldBild.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldLinie.h"
#include "fields/FeldMengenText.h"
#include "fields/FeldObjekt.h"
#include "fields/FeldShape.h"
#include "fields/FeldText.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

void RegisterFieldKinds()
{
    RegisterFieldKind(ftGruppe, &TFeldGruppe::CreateEmpty);
    RegisterFieldKind(ftText, &TFeldText::CreateEmpty);
    RegisterFieldKind(ftFlaeche, &TFeldFlaeche::CreateEmpty);
    RegisterFieldKind(ftBild, &TFeldBild::CreateEmpty);
    RegisterFieldKind(ftForm, &TFeldForm::CreateEmpty);
    RegisterFieldKind(ftLinie, &TFeldLinie::CreateEmpty);
    RegisterFieldKind(ftGrafik, &TFeldGrafik::CreateEmpty);
    RegisterFieldKind(ftObjekt, &TFeldObjekt::CreateEmpty);
    RegisterFieldKind(ftMengenText, &TFeldMengenText::CreateEmpty);
    RegisterFieldKind(ftShape, &TFeldShape::CreateEmpty);
    RegisterFieldKind(ftStrichcode, &TFeldStrichcode::CreateEmpty);
    RegisterFieldKind(ftRahmen, &TFeldRahmen::CreateEmpty);
    RegisterFieldKind(ftSammel, &TFeldSammel::CreateEmpty);
    RegisterFieldKind(ftTabelle, &TTWK_FeldTabelle::CreateEmpty);
    RegisterFieldKind(ftGrafikText, &TFeldGrafikText::CreateEmpty);
    RegisterFieldKind(ftCLP_GHS, &TFeldCLP_GHS::CreateEmpty);
    ReplaceOldTextFieldProc = &TFeldMengenText::ReplaceOldTextField;
}
