#pragma once
// The layout sheet that the field fuzz targets read their fields onto: one plain rectangular
// label, its areas made once and kept for every input; and painting a field as the targets do.
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpImage.h"

inline TLayoutBlatt& FieldFuzzSheet()
{
    static TEtikettenBlatt format;
    format.SetShapeType(efRechteck2);
    static TLayoutBlatt sheet;
    sheet.SetFormat(&format);
    sheet.UpdateBereiche(true);
    return sheet;
}

// Paints the field onto a small bitmap in tenths of a millimetre, in the normal and the draft
// view.
inline void PaintFieldBothViews(TFeldBasis& field, int width, int height)
{
    TGPBitmap target(width, height, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&target);
    graphics->SetPageUnit(TUnit::Millimeter);
    graphics->SetPageScale(0.1f);
    field.Paint(*graphics);
    FieldDraftPaint = true;
    field.Paint(*graphics);
    FieldDraftPaint = false;
}
