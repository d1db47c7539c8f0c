/*
 * Translates between field types, their file tags and their names, and makes fields through a
 * table of factories indexed by type. IsFieldType is the gate for tags and factories alike: a
 * reserved or unknown type gets tag 0, cannot be registered and yields no factory. A tag read from
 * a stream therefore goes through FieldTypeOfTag to a type and from there through
 * CreateFieldOfType to a field, which is empty until a factory has been registered. The drawing
 * helpers at the end keep no state.
 */
#include "document/FeldTypes.h"

#include "document/FeldBasis.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpPath.h"

#include <algorithm>
#include <array>

namespace {

// Indexed directly by type number, so the order must match TFeldTyp. Entry 0 also serves every
// number outside the table.
const std::array<const char16_t*, FieldTypeCount> TypeNames = {
    u"???",          u"Gruppe",     u"Textfeld",   u"Sammelfeld", u"Bild",           u"Fläche",         u"Form",
    u"Linie",        u"Grafik",     u"Objekt",     u"Rahmen",     u"Kalenderfeld",   u"Kalenderbilder", u"Türchenfeld",
    u"Tabelle",      u"Strichcode", u"Wochenfeld", u"Notizen",    u"Mengentextfeld", u"Shape",          u"Grafiktext",
    u"CLP-GHS-Feld",
};

// The table lives inside a function so that it exists at the first call, even when another unit
// registers during static initialisation. Its entries start as null.
std::array<TFieldFactory, FieldTypeCount>& Factories()
{
    static std::array<TFieldFactory, FieldTypeCount> factories{};
    return factories;
}

} // namespace

QString FieldTypeName(int type)
{
    return QString::fromUtf16(type >= 0 && type < FieldTypeCount ? TypeNames[size_t(type)] : TypeNames[0]);
}

bool IsReservedFieldType(int type)
{
    return type == ftKalender || type == ftKalenderBilder || type == ftTuerchen || type == ftWoche || type == ftNotizen;
}

bool IsFieldType(int type)
{
    return type >= ftGruppe && type <= ftCLP_GHS && !IsReservedFieldType(type);
}

int FieldTagOfType(int type)
{
    return IsFieldType(type) ? FieldTagBase + type - 1 : 0;
}

int FieldTypeOfTag(int tag)
{
    // Tags come from files: far-off values must not overflow the subtraction.
    if (tag < FieldTagBase || tag >= FieldTagBase + FieldTypeCount)
        return 0;
    // The range above still lets through FieldTagBase + 21, which gives type 22, and reserved
    // types such as 11; IsFieldType turns both into 0.
    const int type = tag - FieldTagBase + 1;
    return IsFieldType(type) ? type : 0;
}

void RegisterFieldKind(int type, TFieldFactory factory)
{
    if (IsFieldType(type))
        Factories()[size_t(type)] = factory;
}

TFieldFactory FieldKindFactory(int type)
{
    return IsFieldType(type) ? Factories()[size_t(type)] : nullptr;
}

std::unique_ptr<TFeldBasis> CreateFieldOfType(int type, TLayoutView* view)
{
    const TFieldFactory factory = FieldKindFactory(type);
    return factory ? factory(view) : nullptr;
}

bool CanTakeFillPicture(int type)
{
    switch (type) {
    case ftText:
    case ftSammel:
    case ftFlaeche:
    case ftForm:
    case ftGrafik:
    case ftObjekt:
    case ftRahmen:
    case ftKalender:
    case ftKalenderBilder:
    case ftTabelle:
    case ftStrichcode:
    case ftWoche:
    case ftNotizen:
    case ftMengenText: return true;
    default: return false;
    }
}

bool CanTakeFillPicture(const TFeldBasis& field)
{
    return CanTakeFillPicture(field.GetType());
}

int AngleQuadrant(double a)
{
    if (a > 45 && a <= 135)
        return 1;
    if ((a > 135 && a < 226) || (a >= -180 && a < -135))
        return 2;
    if ((a > 225 && a < 316) || (a >= -135 && a < -45))
        return 3;
    return 0;
}

void FillPathSolid(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB colour)
{
    const TGPSolidBrush brush(colour);
    graphics.FillPath(&brush, &path);
}

// An inch is 2540 hundredths of a millimetre, so at 96 pixels per inch 1270 becomes 48.
TGPPoint HundredthsToScreenPixels(const TGPPoint& p)
{
    const qint64 ppi = ScreenPixelsPerInch();
    return TGPPoint{GpRound(double(p.X) * ppi / 2540), GpRound(double(p.Y) * ppi / 2540)};
}

void AddElementOutline(TGPGraphicsPath& path, int kind, const TGPRectF& r, bool vertical, bool topShiftedIs6)
{
    const float x = r.X, y = r.Y, w = r.Width, h = r.Height;
    auto polygon = [&](std::initializer_list<TGPPointF> points) {
        path.AddPolygon(points.begin(), int(points.size()));
    };
    switch (kind) {
    case 1: path.AddRectangle(r); break;
    case 2: path.AddEllipse(r); break;
    case 3: polygon({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}}); break;
    case 4:
        if (!vertical) {
            // The points reach in by half the height but no further than the centre. With width 10
            // and height 30, k is 15 and e is x + 5, so both upper corners meet in the middle and
            // the hexagon becomes a diamond.
            const float e = x + w / 2, k = h / 2;
            polygon({{x, y + h / 2},
                     {std::min(e, x + k), y},
                     {std::max(e, x + w - k), y},
                     {x + w, y + h / 2},
                     {std::max(e, x + w - k), y + h},
                     {std::min(e, x + k), y + h}});
        } else {
            const float e = y + h / 2, k = w / 2;
            polygon({{x + w / 2, y},
                     {x + w, std::min(e, y + k)},
                     {x + w, std::max(e, y + h - k)},
                     {x + w / 2, y + h},
                     {x, std::max(e, y + h - k)},
                     {x, std::min(e, y + k)}});
        }
        break;
    case 5:
    case 6:
        // The parallelograms reach beyond the rectangle, by its height to the right or, when
        // vertical, by its width downwards.
        if (!vertical) {
            // True for kind 5 without the flag and for kind 6 with it. The vertical shapes ignore
            // the flag.
            if ((kind == 5) != topShiftedIs6)
                polygon({{x + h, y}, {x + w + h, y}, {x + w, y + h}, {x, y + h}});
            else
                polygon({{x, y}, {x + w, y}, {x + w + h, y + h}, {x + h, y + h}});
        } else if (kind == 5) {
            polygon({{x, y}, {x + w, y + w}, {x + w, y + w + h}, {x, y + h}});
        } else {
            polygon({{x, y + w}, {x + w, y}, {x + w, y + h}, {x, y + w + h}});
        }
        break;
    default: break;
    }
}
