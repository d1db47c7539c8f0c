#pragma once
// The kinds of fields: their type numbers, file tags and names, the registry through which each
// kind makes its fields, and the small operations several kinds share.
//
// Every kind has a type number 1 to 21 and the file tag 0xFF00 + type - 1 that precedes its
// record in a stream. Types 11, 12, 13, 16 and 17 are reserved: they have names, but no field of
// them is ever made, read or written. Type 0 is named "???". A kind registers a factory for its
// type when its unit starts (RegisterFieldKind); the field list reads fields through it, so that
// a new kind needs no change of the field base or of the list.
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <cstdint>
#include <memory>

class TFeldBasis;
class TGPGraphics;
class TGPGraphicsPath;
class TLayoutView;

enum TFeldTyp : std::uint8_t {
    ftKeiner = 0,
    ftGruppe = 1,          // "Gruppe"
    ftText = 2,            // "Textfeld"
    ftSammel = 3,          // "Sammelfeld"
    ftBild = 4,            // "Bild"
    ftFlaeche = 5,         // "Fläche"
    ftForm = 6,            // "Form"
    ftLinie = 7,           // "Linie"
    ftGrafik = 8,          // "Grafik"
    ftObjekt = 9,          // "Objekt"
    ftRahmen = 10,         // "Rahmen"
    ftKalender = 11,       // reserved: "Kalenderfeld"
    ftKalenderBilder = 12, // reserved: "Kalenderbilder"
    ftTuerchen = 13,       // reserved: "Türchenfeld"
    ftTabelle = 14,        // "Tabelle"
    ftStrichcode = 15,     // "Strichcode"
    ftWoche = 16,          // reserved: "Wochenfeld"
    ftNotizen = 17,        // reserved: "Notizen"
    ftMengenText = 18,     // "Mengentextfeld"
    ftShape = 19,          // "Shape"
    ftGrafikText = 20,     // "Grafiktext"
    ftCLP_GHS = 21,        // "CLP-GHS-Feld"
};
constexpr int FieldTypeCount = 22;
constexpr int FieldTagBase = 0xFF00;

// The name of a type ("???" for 0 and for numbers outside the table).
QString FieldTypeName(int type);
// 11, 12, 13, 16 and 17.
bool IsReservedFieldType(int type);
// A type of the table that fields are made of (1 to 21 but the reserved ones).
bool IsFieldType(int type);
// 0xFF00 + type - 1 for a field type, else 0.
int FieldTagOfType(int type);
// The field type of a file tag, or 0 for a tag of no field type.
int FieldTypeOfTag(int tag);

// A kind's maker of an empty field: no area, at (0, 0), on the view.
using TFieldFactory = std::unique_ptr<TFeldBasis> (*)(TLayoutView* view);
// Registers (or replaces) the maker of a field type; nothing for a type that is no field type.
void RegisterFieldKind(int type, TFieldFactory factory);
TFieldFactory FieldKindFactory(int type);
// A new empty field of the type, or none when no kind of that type is registered.
std::unique_ptr<TFeldBasis> CreateFieldOfType(int type, TLayoutView* view);

// The kinds that take a picture dropped on them as their fill: types 2, 3, 5, 6, 8, 9, 10, 14,
// 15, 18 and the reserved 11, 12, 16, 17.
bool CanTakeFillPicture(int type);
bool CanTakeFillPicture(const TFeldBasis& field);
// 1 for 45 < a <= 135; 2 for 135 < a < 226 or -180 <= a < -135; 3 for 225 < a < 316 or
// -135 <= a < -45; 0 otherwise (the bands of 2 and 3 overlap at 225 to 226, where 2 wins).
int AngleQuadrant(double degrees);

// Fills the path with a solid brush of the colour.
void FillPathSolid(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB colour);
// A point in hundredths of a millimetre in screen pixels (the screen's pixels per inch).
TGPPoint HundredthsToScreenPixels(const TGPPoint& point);

// The outline of one element of a segmented line in the rectangle, as a closed figure added to
// the path: 1 the rectangle, 2 its ellipse, 3 a diamond, 4 a hexagon with pointed ends, 5 and 6
// parallelograms. On horizontal lines kind 5 has its top edge shifted right by the height and
// kind 6 its bottom edge; topShiftedIs6 exchanges the two (the line's direction decides). On
// vertical lines kind 5 has its right edge shifted down by the width, kind 6 its left edge. Any
// other kind adds nothing.
void AddElementOutline(TGPGraphicsPath& path, int kind, const TGPRectF& rect, bool vertical,
                       bool topShiftedIs6 = false);
