#pragma once
// Faces the program names that a Linux desktop lacks, and what draws in their place, so that
// nothing silently draws nothing:
// - "Wingdings", the symbol face of rating faces, symbol frames and separators: its character
//   codes (0x20 to 0xFF, or the same codes in the symbol range U+F020 to U+F0FF) become the
//   Unicode characters of those symbols, drawn with an installed face that has them
//   ("Symbola" from fonts-symbola, else "DejaVu Sans");
// - narrow faces ("Arial Narrow"): the metric stand-in "Liberation Sans Narrow" (fonts-liberation)
//   where it is installed, else a condensed face, else the regular one.
// A face that is installed is always used as it is.
#include <QString>

// The Unicode character of a Wingdings code; 0 where it has none (the codes below 0x21, 0x7F
// and the maker's logo 0xFF).
char32_t WingdingsToUnicode(unsigned code);

// True for the faces whose codes are mapped ("Wingdings", any letter case) while the face
// itself is not installed.
bool IsMappedSymbolFace(const QString& family);

// The face that draws in place of the family: the family itself when installed, else its
// stand-in (see above), else the family unchanged.
QString StandInFace(const QString& family);

// The text to draw with StandInFace(family): for a mapped symbol face every code becomes its
// Unicode character (codes without one stay as they are), other faces keep the text.
QString StandInText(const QString& family, const QString& text);
