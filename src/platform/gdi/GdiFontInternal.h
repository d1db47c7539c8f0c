#pragma once
// The kerning readers behind the logical fonts, in font units. Not for use outside
// src/platform.
#include <cstdint>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace GdiFontInternal {

struct TFontUnitPair {
    char16_t First = 0;
    char16_t Second = 0;
    std::int32_t Amount = 0; // font units
};

// The characters of single-byte text (Windows-1252) that kerning pairs are read for.
const std::vector<char16_t>& SingleByteCharacters();

// The pairs of the font's 'kern' table among the characters; empty without the table.
std::vector<TFontUnitPair> KernTablePairs(FT_Face face, const std::vector<char16_t>& chars);

// The pair adjustments that the font's OpenType positioning table applies between two of the
// characters (the change of the distance from the first character's origin to the second's).
std::vector<TFontUnitPair> PositioningPairs(FT_Face face, const std::vector<char16_t>& chars);

} // namespace GdiFontInternal
