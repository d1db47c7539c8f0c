#pragma once
// Colour values: the Windows colour (TColor) of sheets, colour controls and old records, the
// ARGB colour of everything drawn, the conversions between them, the 144 named colours, the
// brightness classes used to pick random colours, and RGB <-> HSV.
#include "base/NamedValueList.h"
#include "platform/gdiplus/GpBase.h"

#include <QColor>
#include <QRandomGenerator>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Windows colour: red in bits 0-7, green 8-15, blue 16-23; a negative value is a system
// colour whose low byte is the system colour index.
using TColor = std::int32_t;

// Marker values that are not colours.
constexpr TColor clTransparent = 0x10FFFFFF; // transparent (written by old records)
constexpr TColor clNone = 0x1FFFFFFF;        // no colour, shown as "(keine)"
constexpr TColor clAutomatic = 0x20000000;   // automatic colour, shown as "Automatisch"

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// System colours: the index of the system colour in the low byte, top bit set.
constexpr TColor SysColor(int index)
{
    return TColor(0xFF000000u | std::uint32_t(index & 0xFF));
}
constexpr TColor clBtnFace = SysColor(15);
constexpr TColor clBtnShadow = SysColor(16);
constexpr TColor clBtnHighlight = SysColor(20);
constexpr TColor clWindow = SysColor(5);
constexpr TColor clWindowText = SysColor(8);
constexpr TColor clInfoBk = SysColor(24);

// A list of ARGB colours.
using TGPColors = std::vector<ARGB>;

// One entry of the named colour table.
struct TNamedColor {
    const char* English;
    const char* German; // UTF-8
    TColor Color;
};
constexpr int NamedColorCount = 144;
const std::array<TNamedColor, NamedColorCount>& NamedColorTable();

// --- conversions ---------------------------------------------------------------------------

// A system colour resolved to its RGB value; every other value unchanged.
TColor ColorToRGB(TColor color);

// Transparent and no-colour markers give 0; everything else is resolved and made opaque.
ARGB ColorToARGB(TColor color);

// The colour for Qt painting: transparent for the transparent and no-colour markers, else the
// resolved colour, opaque.
inline QColor QColorOf(TColor color)
{
    return QColor::fromRgba(ColorToARGB(color));
}
// The resolved colour, always opaque (the markers give the colour of their bytes).
QColor OpaqueQColor(TColor color);

// Alpha in the top byte and bytes 0, 1, 2 of the colour as red, green, blue; byte 3 and
// system colours are not looked at.
ARGB MakeARGB(std::uint8_t alpha, TColor color);

// Red, green and blue of the value in the Windows layout; alpha is dropped.
TColor ARGBToColor(ARGB value);
void SplitARGB(ARGB value, std::uint8_t& alpha, TColor& color);

// --- channels --------------------------------------------------------------------------------

void GetRGBValues(TColor color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
TColor RGBToColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Largest channel (the V of HSV), 0..255.
int ColorMaxChannel(TColor color);
// (77 R + 151 G + 28 B) >> 8, system colours resolved.
std::uint8_t ColorLuminance(TColor color);
std::uint8_t ARGBLuminance(ARGB value);
// Per channel Color1 + Percent * ((Color2 - Color1) / 100), the quotient held as a 32-bit
// float, rounded to the nearest integer. Percent 0 gives Color1, 100 gives Color2.
TColor MixColors(TColor color1, TColor color2, int percent);

// --- HSV ----------------------------------------------------------------------------------------

// H, S and V all scaled to 0..255.
void RGBToHSV(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int16_t& h, std::int16_t& s, std::int16_t& v);
// A hue above 255 (or below 0) gives black.
void HSVToRGB(std::int16_t h, std::int16_t s, std::int16_t v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
TColor HSVToColor(int h, int s, int v);

// --- names and classes -----------------------------------------------------------------------

// German name of a colour; "(keine)", "Automatisch", "<Ohne Namen>" or with withHex the
// value as "#RRGGBB" (each channel two characters, blank-padded).
QString ColorName(TColor color, bool withHex);

// The named colours with their English names, sorted by name (built on first call).
const TNamedValueList& BuildEnglishColorNames();
// The named colours with their German names in table order (built on first call).
const TNamedValueList& BuildGermanColorNames();

// A random colour whose luminance lies in the bounds of the brightness class (the argument
// masked with 0x7F; 0 and values above 5 accept every luminance). Unless anyColour is set,
// the three channels differ pairwise by more than 32.
TColor RandomColor(std::uint8_t brightnessClass, bool anyColour,
                   QRandomGenerator& random = *QRandomGenerator::global());

// Replaces the items by the six brightness class captions, each carrying its class number.
void FillBrightnessClasses(TNamedValueList& items);
