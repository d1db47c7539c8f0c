#pragma once
// The layout sheet that the field fuzz targets read their fields onto: one plain rectangular
// label, its areas made once and kept for every input.
#include "document/EtikettenInfos.h"
#include "document/LayoutBlatt.h"

inline TLayoutBlatt& FieldFuzzSheet()
{
    static TEtikettenBlatt format;
    format.SetShapeType(efRechteck2);
    static TLayoutBlatt sheet;
    sheet.SetFormat(&format);
    sheet.UpdateBereiche(true);
    return sheet;
}
