#pragma once
// Enumeration of the installed outline font families and their family class, read from the
// fonts' own tables. Stands in for the desktop's font family enumeration, which reports each
// family with its character set and the family bits of its pitch-and-family byte.
#include <QByteArray>
#include <QList>
#include <QString>

#include <fontconfig/fontconfig.h>

namespace FontEnum {

// Family classes (the family bits of the pitch-and-family byte, plus the symbol set).
enum TFamilyClass : int {
    fcDontCare = 0,
    fcRoman = 1,  // serif
    fcSwiss = 2,  // sans-serif
    fcModern = 3, // fixed pitch
    fcScript = 4,
    fcDecorative = 5,
    fcSymbol = 6, // symbol character set, whatever the family bits say
};

// What decides the family class of a face.
struct TFaceTraits {
    int FamilyClass = 0; // OS/2 sFamilyClass (class in the high byte, subclass in the low)
    QByteArray Panose;   // the 10 PANOSE bytes, empty when the font has no OS/2 table
    bool FixedPitch = false;
    bool Symbol = false; // symbol character map and no Unicode map, or only the symbol code page
};

// The family class of a face from its traits: symbol 6; fixed pitch 3; else the OS/2 family
// class (serif kinds 1, sans-serif 2, ornamental and symbolic 5, script 4); else the PANOSE
// classification; else 0.
int FamilyClassOf(const TFaceTraits& traits);

// Reads the traits of one face of a font file; false when FreeType cannot open it.
bool ReadFaceTraits(const QByteArray& file, int faceIndex, TFaceTraits& traits);

struct TFontFamily {
    QString Name;
    int FamilyClass = 0; // 0..6, of the family's most regular face
};

// The families of every outline font (TrueType or OpenType) that the fontconfig
// configuration knows (nullptr: the current one). Each family is reported once, under every
// English name its faces carry (a face of a family's narrow or light member also belongs to
// that member's own family); bitmap and Type 1 fonts are left out. Unsorted.
QList<TFontFamily> EnumerateFontFamilies(FcConfig* config = nullptr);

} // namespace FontEnum
