#pragma once
// The logical font record of the desktop's text interface: how a font is asked for by height,
// weight, style bits, character set and face name.
#include <QString>

#include <cstdint>

struct TLogFont {
    std::int32_t Height = 0; // negative: the em height; positive: the cell height
    std::int32_t Width = 0;
    std::int32_t Escapement = 0;
    std::int32_t Orientation = 0;
    std::int32_t Weight = 0;
    std::uint8_t Italic = 0;
    std::uint8_t Underline = 0;
    std::uint8_t StrikeOut = 0;
    std::uint8_t CharSet = 0;
    std::uint8_t OutPrecision = 0;
    std::uint8_t ClipPrecision = 0;
    std::uint8_t Quality = 0;
    std::uint8_t PitchAndFamily = 0;
    QString FaceName;
    friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

namespace LogFontValues {
constexpr std::int32_t WeightNormal = 400;
constexpr std::int32_t WeightBold = 700;
constexpr std::uint8_t DefaultCharSet = 1;
constexpr std::uint8_t SymbolCharSet = 2;
constexpr std::uint8_t OutTrueTypePrecision = 4;
constexpr std::uint8_t ClipDefaultPrecision = 0;
constexpr std::uint8_t DefaultQuality = 0;
constexpr std::uint8_t VariablePitch = 2;
} // namespace LogFontValues
