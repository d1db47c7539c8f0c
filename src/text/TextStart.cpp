#include "text/TextStart.h"

#include "text/MyRichEdit.h"

void EndTextUnits()
{
    FreeSharedRichEdit();
}
