#include "text/TextStart.h"

#include "text/AutoTextDlg.h"
#include "text/MyRichEdit.h"

void EndTextUnits()
{
    TDlgAutoText::FreeInstance();
    FreeSharedRichEdit();
}
