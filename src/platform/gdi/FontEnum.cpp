/*
 * Lists the outline font families that fontconfig knows and gives each a broad class such as
 * roman, swiss or symbol. EnumerateFontFamilies groups the listed faces by lower-cased family name
 * and keeps the face closest to an upright regular one. Once grouping is done, it opens that face
 * through ReadFaceTraits and passes the traits to FamilyClassOf. A single FreeType library object,
 * created on first use, serves every face that is read.
 */
#include "platform/gdi/FontEnum.h"

#include <QHash>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_IDS_H

#include <cstdlib>
#include <memory>

namespace FontEnum {

namespace {

struct FreeTypeLibrary {
    FT_Library Library = nullptr;
    FreeTypeLibrary() { FT_Init_FreeType(&Library); }
    ~FreeTypeLibrary() { FT_Done_FreeType(Library); }
};

// The class is the high byte and the subclass in the low byte is ignored: 0x0805 gives 8, hence
// fcSwiss. The mask also drops the sign bits that a negative value brings down in the shift.
int ClassFromOs2FamilyClass(int familyClass)
{
    switch ((familyClass >> 8) & 0xFF) {
    case 1: // oldstyle serifs
    case 2: // transitional serifs
    case 3: // modern serifs
    case 4: // clarendon serifs
    case 5: // slab serifs
    case 7: // freeform serifs
        return fcRoman;
    case 8: return fcSwiss;
    case 9: return fcDecorative; // ornamentals
    case 10: return fcScript;
    case 12: return fcDecorative; // symbolic
    default: return fcDontCare;
    }
}

int ClassFromPanose(const QByteArray& panose)
{
    // Traits from a face without a usable OS/2 table carry an empty array, which ends here.
    if (panose.size() < 10)
        return fcDontCare;
    switch (panose[0]) {
    case 2: { // Latin text: serif style decides
        const int serif = panose[1];
        if (serif >= 2 && serif <= 10)
            return fcRoman;
        if (serif >= 11 && serif <= 15) // normal, obtuse, perpendicular sans; flared; rounded
            return fcSwiss;
        // Serif styles 0 and 1 say nothing about the shape, so they give no class.
        return fcDontCare;
    }
    case 3: return fcScript;     // Latin hand written
    case 4: return fcDecorative; // Latin decorative
    case 5: return fcDecorative; // Latin symbol (pictorial)
    default: return fcDontCare;
    }
}

} // namespace

// The order of the tests is the precedence: a fixed-pitch symbol font is fcSymbol, and a
// monospaced face with serifs is fcModern. PANOSE is asked last, when the OS/2 class gave nothing.
int FamilyClassOf(const TFaceTraits& traits)
{
    if (traits.Symbol)
        return fcSymbol;
    const bool panoseMonospaced = traits.Panose.size() >= 4 && traits.Panose[0] == 2 && traits.Panose[3] == 9;
    if (traits.FixedPitch || panoseMonospaced)
        return fcModern;
    // Falling through to PANOSE relies on fcDontCare being zero.
    if (const int fromClass = ClassFromOs2FamilyClass(traits.FamilyClass))
        return fromClass;
    return ClassFromPanose(traits.Panose);
}

bool ReadFaceTraits(const QByteArray& file, int faceIndex, TFaceTraits& traits)
{
    // FreeType wants faces on one library object to be opened and released by one thread at a
    // time, so concurrent callers must lock around this function.
    static FreeTypeLibrary freeType;
    if (!freeType.Library)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(freeType.Library, file.constData(), faceIndex, &face) != 0)
        return false;
    const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> owner(face, &FT_Done_Face);

    // Reset only after the face has opened, so a failed call leaves the caller's traits as they
    // were.
    traits = {};
    traits.FixedPitch = FT_IS_FIXED_WIDTH(face);
    bool symbolMap = false;
    bool unicodeMap = false;
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == TT_PLATFORM_MICROSOFT && map->encoding_id == TT_MS_ID_SYMBOL_CS)
            symbolMap = true;
        if (map->platform_id == TT_PLATFORM_APPLE_UNICODE
            || (map->platform_id == TT_PLATFORM_MICROSOFT
                && (map->encoding_id == TT_MS_ID_UNICODE_CS || map->encoding_id == TT_MS_ID_UCS_4)))
            unicodeMap = true;
    }
    bool symbolCodePageOnly = false;
    // FreeType marks an absent OS/2 table with version 0xFFFF. The table belongs to the face, so
    // the PANOSE bytes are copied out before the face is released.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        traits.FamilyClass = os2->sFamilyClass;
        traits.Panose = QByteArray(reinterpret_cast<const char*>(os2->panose), 10);
        // The code page fields exist from table version 1 on; bit 31 standing alone means the
        // symbol code page and no other.
        symbolCodePageOnly = os2->version >= 1 && os2->ulCodePageRange1 == 0x80000000u && os2->ulCodePageRange2 == 0;
    }
    traits.Symbol = (symbolMap && !unicodeMap) || symbolCodePageOnly;
    return true;
}

QList<TFontFamily> EnumerateFontFamilies(FcConfig* config)
{
    struct Face {
        QByteArray File;
        int Index = 0;
        int Weight = FC_WEIGHT_REGULAR;
        int Slant = FC_SLANT_ROMAN;
    };
    struct Family {
        QString Name;
        Face Best;
        int BestDistance = 0;
    };
    // Closer to an upright regular face is better; on a tie a face whose own (last) family
    // name this is wins over one that belongs to the family only by its typographic name.
    const auto distance = [](const Face& f, bool ownName) {
        // Doubling the weight difference leaves the final 1 to break ties only. Upright bold (200
        // against 80) scores 240 and regular italic 2000, so an upright face of any named weight
        // beats a slanted one.
        return 2 * std::abs(f.Weight - FC_WEIGHT_REGULAR) + (f.Slant != FC_SLANT_ROMAN ? 2000 : 0) + (ownName ? 0 : 1);
    };

    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_OUTLINE,
                                            FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    QList<Family> families;
    // Holds indexes because appending may move the families in memory.
    QHash<QString, qsizetype> byName; // lower-case name -> index in families
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool outline = FcFalse;
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
            continue;
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        const QByteArray fontFormat(reinterpret_cast<const char*>(format));
        if (fontFormat != "TrueType" && fontFormat != "CFF")
            continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        Face face;
        face.File = QByteArray(reinterpret_cast<const char*>(file));
        // A property that is missing or not a plain number leaves the default from Face in place.
        FcPatternGetInteger(font, FC_INDEX, 0, &face.Index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &face.Weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &face.Slant);

        // The English names of the face; a font without one is known by its first name.
        QStringList names;
        FcChar8* value = nullptr;
        // Names and their languages are parallel lists, so the same k reads both.
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &value) == FcResultMatch; ++k) {
            FcChar8* lang = nullptr;
            const bool english = FcPatternGetString(font, FC_FAMILYLANG, k, &lang) == FcResultMatch
                && QByteArray(reinterpret_cast<const char*>(lang)).startsWith("en");
            if (english)
                names.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
        }
        if (names.isEmpty() && FcPatternGetString(font, FC_FAMILY, 0, &value) == FcResultMatch)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));

        for (qsizetype n = 0; n < names.size(); ++n) {
            // With two English names, the first gets the extra 1 and the last does not.
            const int d = distance(face, n == names.size() - 1);
            const QString key = names[n].toLower();
            const auto found = byName.constFind(key);
            if (found == byName.constEnd()) {
                byName.insert(key, families.size());
                families.append({names[n], face, d});
            } else if (d < families[*found].BestDistance) {
                // An equal distance keeps the earlier face, and the family's name keeps the
                // spelling first met.
                families[*found].Best = face;
                families[*found].BestDistance = d;
            }
        }
    }
    // The strings read above point into this set; they have all been copied by now.
    if (fonts)
        FcFontSetDestroy(fonts);

    QList<TFontFamily> result;
    result.reserve(families.size());
    for (const Family& family : families) {
        TFaceTraits traits;
        // A face that cannot be read still leaves its family in the list, with fcDontCare.
        const int familyClass =
            ReadFaceTraits(family.Best.File, family.Best.Index, traits) ? FamilyClassOf(traits) : fcDontCare;
        result.append({family.Name, familyClass});
    }
    return result;
}

} // namespace FontEnum
