/*
 * Lists the installed outline fonts once through fontconfig, groups them into families, and
 * answers look-ups with a family entry or an opened face. A look-up first makes sure the list in
 * the shared registry is built, then consults a cache, and only then asks fontconfig or opens a
 * file with FreeType. Failed look-ups are cached like successful ones, so a font installed later
 * is not seen until ResetFontFaces. An opened face reads its metrics at once, and its character
 * and glyph data on first use. Family pointers lead into the registry and end with a reset, while
 * faces are shared and outlive it as long as someone holds them.
 */
#include "platform/gdiplus/GpFontFace.h"

#include <QHash>
#include <QList>

#include <fontconfig/fontconfig.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace GpInternal {

namespace {

// The FreeType library of the text operations; it lives as long as the program.
FT_Library Library()
{
    // Initialised on the first call only. A failure is kept as nullptr and not tried again, so
    // LoadFace then returns no face for any file it has not cached.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return library;
}

bool IsBoldWeight(int weight)
{
    // Demibold and heavier count as bold, so a semibold face asked for bold is used as it is,
    // without emboldening on top.
    return weight >= FC_WEIGHT_DEMIBOLD;
}

// One face of a font file as fontconfig lists it. The defaults matter: a property that the pattern
// lacks leaves its field untouched, so such a face counts as regular, upright and of normal width.
struct TFaceFile {
    QByteArray File;
    int Index = 0;
    int Weight = FC_WEIGHT_REGULAR;
    int Slant = FC_SLANT_ROMAN;
    int Width = FC_WIDTH_NORMAL;
    bool OwnName = false; // the family is the face's own (last) family name
    bool Bold() const { return IsBoldWeight(Weight); }
    // Oblique faces count as italic too, so they are not slanted a second time.
    bool Italic() const { return Slant != FC_SLANT_ROMAN; }
};

struct TFamilyRecord {
    TFamilyEntry Entry;
    QList<TFaceFile> Faces;
};

using TFaceKey = std::tuple<QByteArray, int, bool, bool>;

// Everything looked up so far. Resolved points into the entries of Families, so Families must not
// change once Build is done, and the two must be cleared together.
struct TRegistry {
    FcConfig* Config = nullptr; // referenced; nullptr: fontconfig's current configuration
    bool Built = false;
    // An index and not a pointer, because Families may move its records while Build is still
    // appending to it.
    QHash<QString, qsizetype> ByName; // lower-case family name -> index
    QList<TFamilyRecord> Families;
    QHash<QString, const TFamilyEntry*> Resolved; // lower-case face name -> family or nullptr
    std::map<TFaceKey, TFontFacePtr> Faces;
    // Keyed by the character and the bold and italic bits; a null face records that nothing
    // suitable was found.
    std::map<std::pair<char32_t, int>, TFontFacePtr> Fallbacks;

    ~TRegistry() { Clear(); }
    // Gives back the reference to the configuration and drops the caches. Faces are only released
    // here: one that a font still holds stays open until that font lets go.
    void Clear()
    {
        if (Config)
            FcConfigDestroy(Config);
        Config = nullptr;
        Built = false;
        ByName.clear();
        Families.clear();
        Resolved.clear();
        Faces.clear();
        Fallbacks.clear();
    }
    // The current configuration comes without a reference of its own, so only Config is ever given
    // back in Clear.
    FcConfig* CurrentConfig() const { return Config ? Config : FcConfigGetCurrent(); }
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

QString FcString(const FcChar8* s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

void Build(TRegistry& r)
{
    if (r.Built)
        return;
    // Set before the listing, so a system without usable fonts is not listed again on every
    // look-up.
    r.Built = true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Listed patterns carry only the properties named here; one read below but missing from this
    // set would silently keep its default.
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTFORMAT, nullptr);
    FcFontSet* fonts = FcFontList(r.CurrentConfig(), pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // Keeps TrueType and CFF faces and passes over other formats; a face that reports no
        // format is kept.
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
            const QByteArray f(reinterpret_cast<const char*>(format));
            if (f != "TrueType" && f != "CFF")
                continue;
        }
        TFaceFile face;
        face.File = QByteArray(reinterpret_cast<const char*>(file));
        FcPatternGetInteger(font, FC_INDEX, 0, &face.Index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &face.Weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &face.Slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &face.Width);
        QStringList names;
        FcChar8* value = nullptr;
        // A face may repeat a family name, for instance for several languages. Without the check
        // it would be added to the same family twice.
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &value) == FcResultMatch; ++k)
            if (!names.contains(FcString(value), Qt::CaseInsensitive))
                names.append(FcString(value));
        // The face joins every family it names, but is marked as own only under the last. With the
        // names "Foo" and "Foo Condensed" it is listed under both and is own in "Foo Condensed";
        // with a single name it is own there.
        for (qsizetype n = 0; n < names.size(); ++n) {
            const QString key = names[n].toLower();
            auto found = r.ByName.constFind(key);
            if (found == r.ByName.constEnd()) {
                // The size before the append is the index that the new record is about to get.
                found = r.ByName.insert(key, r.Families.size());
                TFamilyRecord record;
                record.Entry.Name = names[n];
                r.Families.append(record);
            }
            TFaceFile entry = face;
            entry.OwnName = n == names.size() - 1;
            r.Families[*found].Faces.append(entry);
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    // A family's styles are those of its own faces (a face that lists the family only as its
    // typographic family, such as a condensed member, counts when the family has no own face).
    for (TFamilyRecord& record : r.Families) {
        bool anyOwn = false;
        for (const TFaceFile& f : record.Faces)
            anyOwn = anyOwn || f.OwnName;
        if (anyOwn) {
            QList<TFaceFile> own;
            for (const TFaceFile& f : record.Faces)
                if (f.OwnName)
                    own.append(f);
            record.Faces = own;
        }
        // Bold gives 1 and italic 2, so a bold italic face sets Styles[3]. This runs after the
        // filtering above, so faces dropped there do not make a style available.
        for (const TFaceFile& f : record.Faces)
            record.Entry.Styles[(f.Bold() ? 1 : 0) | (f.Italic() ? 2 : 0)] = true;
    }
}

// Goes by name and not by address, because callers may keep a copy of an entry. After a reset such
// a copy finds the family of the same name in the new list, or nullptr.
const TFamilyRecord* RecordOf(const TRegistry& r, const TFamilyEntry& entry)
{
    const auto found = r.ByName.constFind(entry.Name.toLower());
    return found == r.ByName.constEnd() ? nullptr : &r.Families[*found];
}

const TFamilyEntry* Installed(TRegistry& r, const QString& name)
{
    const auto found = r.ByName.constFind(name.toLower());
    return found == r.ByName.constEnd() ? nullptr : &r.Families[*found].Entry;
}

// Opens a face once for each file, index and pair of simulation flags. The flags belong to the key
// because they change the cached outlines: a regular file drawn plain and emboldened gives two
// separate faces.
TFontFacePtr LoadFace(TRegistry& r, const QByteArray& file, int index, bool simBold, bool simItalic)
{
    const TFaceKey key(file, index, simBold, simItalic);
    if (const auto found = r.Faces.find(key); found != r.Faces.end())
        return found->second;
    TFontFacePtr result;
    FT_Face face = nullptr;
    if (Library() && FT_New_Face(Library(), file.constData(), index, &face) == 0) {
        // The new TFontFace takes over the FreeType face and closes it in its destructor; a face
        // that is not scalable has no owner and is closed here.
        if (FT_IS_SCALABLE(face))
            result = std::make_shared<TFontFace>(face, file, index, simBold, simItalic);
        else
            FT_Done_Face(face);
    }
    r.Faces.emplace(key, result);
    return result;
}

// Appends an outline in font units to the path, y turned downwards.
struct TOutlineSink {
    QPainterPath* Path;
    static QPointF P(const FT_Vector* v) { return QPointF(double(v->x), -double(v->y)); }
    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto* s = static_cast<TOutlineSink*>(user);
        // FreeType reports where a contour starts but not where it ends, so each start closes the
        // contour before it. The last one is closed in Glyph.
        s->Path->closeSubpath();
        s->Path->moveTo(P(to));
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        static_cast<TOutlineSink*>(user)->Path->lineTo(P(to));
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        static_cast<TOutlineSink*>(user)->Path->quadTo(P(control), P(to));
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        static_cast<TOutlineSink*>(user)->Path->cubicTo(P(c1), P(c2), P(to));
        return 0;
    }
};

} // namespace

// --- TFontFace --------------------------------------------------------------------------------

TFontFace::TFontFace(FT_Face face, const QByteArray& file, int index, bool simulateBold, bool simulateItalic)
    : SimulateBold(simulateBold), SimulateItalic(simulateItalic), FFace(face), FFile(file), FIndex(index)
{
    // Later divisions and proportions need a positive em, so a face that gives none is taken as
    // 2048 units.
    UnitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    float ascent = float(face->ascender);
    float descent = float(-face->descender);
    const float hheaSpacing = float(face->height);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. When the table is there and its
    // Windows ascent and descent are not both zero, they replace the values of the horizontal
    // header.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = float(os2->usWinAscent);
        descent = float(os2->usWinDescent);
    }
    if (ascent + descent <= 0) {
        ascent = UnitsPerEm * 0.8f;
        descent = UnitsPerEm * 0.2f;
    }
    Ascent = ascent;
    Descent = descent;
    // The header's height may include a line gap. With ascent 1854, descent 434 and height 2355
    // the spacing is 2355; with a height of 2000 it stays at 2288, so lines never come closer than
    // ascent plus descent.
    LineSpacing = std::max(ascent + descent, hheaSpacing);
    // FreeType gives positions below the baseline as negative: -217 becomes 217 here.
    UnderlinePosition = float(-face->underline_position);
    UnderlineThickness = face->underline_thickness > 0 ? float(face->underline_thickness) : UnitsPerEm / 20.0f;
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        StrikeoutPosition = float(os2->yStrikeoutPosition);
        StrikeoutThickness = float(os2->yStrikeoutSize);
    } else {
        StrikeoutPosition = UnitsPerEm * 0.26f;
        StrikeoutThickness = UnderlineThickness;
    }
    // The symbol map is tried only when there is no Unicode map; GlyphIndex uses the flag to
    // decide whether to try the shifted codes.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        FSymbolMap = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
}

TFontFace::~TFontFace()
{
    FT_Done_Face(FFace);
}

unsigned TFontFace::GlyphIndex(char32_t c)
{
    if (const auto found = FCharCache.find(c); found != FCharCache.end())
        return found->second;
    unsigned index = FT_Get_Char_Index(FFace, FT_ULong(c));
    // Symbol fonts place their characters at 0xF000 and up; single-byte text reaches them there.
    if (index == 0 && FSymbolMap && c < 0x100)
        index = FT_Get_Char_Index(FFace, FT_ULong(0xF000 + c));
    FCharCache.emplace(c, index);
    return index;
}

// The returned reference stays valid as long as the face, since inserting into the map does not
// move its elements and none are removed. A glyph that fails to load is cached with an empty
// outline and advance 0.
const TGlyph& TFontFace::Glyph(unsigned index)
{
    if (const auto found = FGlyphCache.find(index); found != FGlyphCache.end())
        return found->second;
    TGlyph glyph;
    // Without scaling, coordinates and advance come in font units, so one cached glyph serves
    // every size.
    if (FT_Load_Glyph(FFace, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = FFace->glyph;
        float advance = float(slot->metrics.horiAdvance);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline* outline = &slot->outline;
            if (SimulateBold) {
                // At 2048 units per em the strength is 85, and the advance grows by the same 85 so
                // that the thicker glyphs do not crowd. Emboldening comes before the slant, so the
                // added weight is slanted with the rest.
                const FT_Pos strength = UnitsPerEm / 24;
                FT_Outline_EmboldenXY(outline, strength, strength);
                advance += float(strength);
            }
            if (SimulateItalic) {
                // A 16.16 matrix: 0x366A / 65536 is about 0.2126, a slant of 12 degrees. A point
                // 1000 units above the baseline moves right by about 213. The advance is
                // unchanged.
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(outline, &shear);
            }
            TOutlineSink sink{&glyph.Outline};
            FT_Outline_Funcs funcs{
                &TOutlineSink::MoveTo, &TOutlineSink::LineTo, &TOutlineSink::ConicTo, &TOutlineSink::CubicTo, 0, 0};
            FT_Outline_Decompose(outline, &funcs, &sink);
            glyph.Outline.closeSubpath();
            glyph.Outline.setFillRule((outline->flags & FT_OUTLINE_EVEN_ODD_FILL) ? Qt::OddEvenFill : Qt::WindingFill);
        } else if (SimulateBold) {
            advance += float(UnitsPerEm / 24);
        }
        glyph.Advance = advance;
    }
    return FGlyphCache.emplace(index, std::move(glyph)).first->second;
}

// --- look-ups ----------------------------------------------------------------------------------

const TFamilyEntry* ResolveFamily(const QString& name)
{
    TRegistry& r = Registry();
    Build(r);
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return nullptr;
    if (const auto found = r.Resolved.constFind(key); found != r.Resolved.constEnd())
        return *found;
    const TFamilyEntry* result = Installed(r, key);
    if (!result) {
        // The strong bindings the configuration adds for the name are its metric aliases.
        FcPattern* pattern = FcPatternCreate();
        const QByteArray utf8 = name.trimmed().toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
        FcConfigSubstitute(r.CurrentConfig(), pattern, FcMatchPattern);
        FcValue value;
        FcValueBinding binding;
        for (int i = 1; !result && FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
             ++i) {
            // Weak bindings are general substitutes, such as a default sans-serif. Accepting them
            // would let an unknown name resolve to some unrelated family.
            if (binding == FcValueBindingWeak || value.type != FcTypeString)
                continue;
            result = Installed(r, FcString(value.u.s));
        }
        FcPatternDestroy(pattern);
    }
    r.Resolved.insert(key, result);
    return result;
}

const TFamilyEntry* GenericFamily(const char* generic)
{
    TRegistry& r = Registry();
    Build(r);
    // The prefix keeps generic names apart from face names in the shared cache: "serif" asked for
    // as a face may resolve to nothing while the generic one finds a family.
    const QString key = QStringLiteral("\x01") + QString::fromLatin1(generic);
    if (const auto found = r.Resolved.constFind(key); found != r.Resolved.constEnd())
        return *found;
    const TFamilyEntry* result = nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(r.CurrentConfig(), pattern, FcMatchPattern);
    // Matching needs the configuration's rules and then the defaults applied to the pattern, in
    // this order. Unlike ResolveFamily, this takes the best match, whatever its binding.
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(r.CurrentConfig(), pattern, &res)) {
        FcChar8* family = nullptr;
        for (int k = 0; !result && FcPatternGetString(match, FC_FAMILY, k, &family) == FcResultMatch; ++k)
            result = Installed(r, FcString(family));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // The match may be a font that Build passed over; the first listed family then stands in, and
    // nullptr remains only when no family is listed.
    if (!result && !r.Families.isEmpty())
        result = &r.Families.first().Entry;
    r.Resolved.insert(key, result);
    return result;
}

TFontFacePtr FaceOf(const TFamilyEntry& family, int style)
{
    TRegistry& r = Registry();
    Build(r);
    const TFamilyRecord* record = RecordOf(r, family);
    if (!record || record->Faces.isEmpty())
        return nullptr;
    const bool bold = style & 1;
    const bool italic = style & 2;
    const TFaceFile* best = nullptr;
    int bestScore = 0;
    // The lowest score wins, and a tie keeps the earlier face. A wrong slant costs more than a
    // wrong width, and that more than any usual weight difference. Asked for bold italic, a
    // regular face scores 120 + 1000, a bold one 1000 and an italic one 120, so the italic is
    // chosen and emboldened.
    for (const TFaceFile& f : record->Faces) {
        int score = std::abs(f.Weight - (bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR));
        if (f.Italic() != italic)
            score += 1000;
        if (f.Width != FC_WIDTH_NORMAL)
            score += 300;
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    // Simulation only adds: when upright is asked for and just an italic face exists, it is drawn
    // slanted as it is. Underline and strikeout bits play no part.
    return LoadFace(r, best->File, best->Index, bold && !best->Bold(), italic && !best->Italic());
}

TFontFacePtr FallbackFace(char32_t c, int style)
{
    TRegistry& r = Registry();
    Build(r);
    const auto key = std::make_pair(c, style & 3);
    if (const auto found = r.Fallbacks.find(key); found != r.Fallbacks.end())
        return found->second;
    TFontFacePtr result;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, FcChar32(c));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & 2) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(r.CurrentConfig(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(r.CurrentConfig(), pattern, &res)) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // A match is only the closest font and may still lack the character, so its character set
        // is checked before the file is opened. The file name belongs to the match and is copied
        // before that is destroyed.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, FcChar32(c))
            && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            result = LoadFace(r, QByteArray(reinterpret_cast<const char*>(file)), index,
                              (style & 1) && !IsBoldWeight(weight), (style & 2) && slant == FC_SLANT_ROMAN);
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    // FreeType must find the character as well, or the caller would draw the missing-glyph shape.
    // Only this result is dropped; the opened face stays in Faces for other look-ups.
    if (result && result->GlyphIndex(c) == 0)
        result.reset();
    r.Fallbacks.emplace(key, result);
    return result;
}

namespace {
// Lets holders of earlier results notice a reset by comparing counts. Clear leaves it alone, so it
// must be raised wherever the registry is emptied for reuse.
unsigned FacesGeneration = 0;
}

unsigned FontFacesGeneration()
{
    return FacesGeneration;
}

// Nothing is listed here; the next look-up rebuilds from the new configuration. Family pointers
// obtained earlier are invalid from here on.
void ResetFontFaces(FcConfig* config)
{
    TRegistry& r = Registry();
    r.Clear();
    ++FacesGeneration;
    if (config) {
        // The registry holds its own reference, so the caller may release the configuration
        // afterwards; Clear gives this one back.
        FcConfigReference(config);
        r.Config = config;
    }
}

} // namespace GpInternal
