#pragma once
// The layout sheet that the field fuzz targets read their fields onto: one plain rectangular
// label, its areas made once and kept for every input; the cassette the table fields show; and
// painting a field as the targets do.
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutBlatt.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpImage.h"

#include <cstdint>
#include <iterator>

inline TLayoutBlatt& FieldFuzzSheet()
{
    static TEtikettenBlatt format;
    format.SetShapeType(efRechteck2);
    static TLayoutBlatt sheet;
    sheet.SetFormat(&format);
    sheet.UpdateBereiche(true);
    return sheet;
}

// The cassette of four recordings that the collection and table fields show, with the data-field
// catalogue built over it.
inline void FillFuzzCassette()
{
    ClearMediumData();
    MediumData.Count = 4;
    for (int i = 0; i < 4; ++i) {
        TAufnInfo& a = MediumData.Aufn[size_t(i)];
        a.Titel = QStringLiteral("Aufnahme %1 mit einem längeren Titel").arg(i + 1);
        a.Land = QStringLiteral("D");
        a.Jahre = QString::number(1980 + i);
        a.Wertung = i;
        a.LongPlay = i % 2 == 1;
        a.Inhalt = QStringLiteral("Ein Inhalt, der über mehrere Zeilen reicht und umbrochen werden muss.");
    }
    BuildDataIDCatalogue();
}

// The field type that the field records' target reads for the kind byte of its input: 0x80 plus
// a field type names that type when it is one of the kinds below, 0x40 + t the registered field
// type t, any other value picks by its index (modulo their number) among the picture, form, line,
// graphic, object, text, rich text, shape and barcode fields.
inline int FieldRecordKind(std::uint8_t b)
{
    static const int kinds[] = {ftBild, ftForm,       ftLinie, ftGrafik,    ftObjekt,
                                ftText, ftMengenText, ftShape, ftStrichcode};
    if (b >= 0x80)
        for (int kind : kinds)
            if (kind == b - 0x80)
                return kind;
    if (b >= 0x40 && b < 0x80)
        return b - 0x40;
    return kinds[b % std::size(kinds)];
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
