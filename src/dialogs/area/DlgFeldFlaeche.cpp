/*
 * Builds the area field's property dialog from inherited pages; the order of the calls is the tab
 * order.
 */
#include "dialogs/area/DlgFeldFlaeche.h"

TDlgFeldFlaeche::TDlgFeldFlaeche(QWidget* parent) : TAreaFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldFlaeche"));
    setWindowTitle(QStringLiteral("Eigenschaften des Flächenfeldes:"));
    AddFrameFillPage();
    AddShadowPage();
    AddPositionPage(false);
}

void TDlgFeldFlaeche::LoadControls()
{
    LoadAreaControls();
}
