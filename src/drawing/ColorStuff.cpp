/*
 * Converts colours between the TColor form (red in the low byte), ARGB, Qt colours and HSV, and
 * offers a fixed bilingual colour table with name lookup, mixing, luminance and random picks.
 * ColorToRGB is the base for most of it: it turns system colour values into real ones, and
 * GetRGBValues, ColorToARGB, OpaqueQColor and ColorName go through it. MixColors and the MakeARGB
 * overload here work on the raw bytes instead, so callers resolve system colours first. The only
 * lasting state is the constant table and two name lists built from it on first use.
 */
#include "drawing/ColorStuff.h"

#include "platform/gdi/SysColors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Swaps red and blue at compile time, so the rows can be written in the usual web order: 0xFF8000
// is stored as 0x0080FF.
constexpr TNamedColor Named(const char* english, const char* german, std::uint32_t rrggbb)
{
    // The table is written as 0xRRGGBB; a TColor holds red in the low byte.
    return {english, german, TColor(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16))};
}

// Keeps the rows short and is undefined right after the table, so the one-letter macro cannot hit
// other code.
#define C(english, german, rgb) Named(english, german, rgb)
// The row order matters: the German list keeps it, and ColorName returns the first row that
// matches. More rows than NamedColorCount do not compile, but fewer do and leave default entries
// at the end, so change the count together with the rows. The German texts are decoded as UTF-8
// later, so they must be compiled as UTF-8.
constexpr std::array<TNamedColor, NamedColorCount> NamedColors = {{
    C("Black", "Schwarz", 0x000000),
    C("DarkSlateGray", "Dunkles Schiefergrau", 0x2F4F4F),
    C("DimGray", "Mattes Grau", 0x696969),
    C("Gray", "Grau", 0x808080),
    C("SlateGray", "Schiefergrau", 0x708090),
    C("LightSlateGray", "Helles Schiefergrau", 0x778899),
    C("DarkGray", "Dunkelgrau", 0x555555),
    C("Silver", "Silbern", 0xC0C0C0),
    C("Gainsboro", "Gainsboro", 0xDCDCDC),
    C("LightGrey", "Hellgrau", 0xD3D3D3),
    C("WhiteSmoke", "Weißer Rauch", 0xF5F5F5),
    C("White", "Weiß", 0xFFFFFF),
    C("FloralWhite", "Blütenweiß", 0xFFFAF0),
    C("Ivory", "Elfenbein", 0xFFFFF0),
    C("Snow", "Schneeweiß", 0xFFFAFA),
    C("GhostWhite", "Gespenter-Weiß", 0xF8F8FF),
    C("MediumGray", "Mittleres Grau", 0xA9A9A9),
    C("DirtyWhite", "Dreckiges Weiss", 0xEEEEEE),
    C("Maroon", "Kastanienbraun", 0x800000),
    C("DarkRed", "Dunkelrot", 0x8B0000),
    C("Red", "Rot", 0xFF0000),
    C("OrangeRed", "Orangerot", 0xFF4500),
    C("Firebrick", "Schamotte", 0xB22222),
    C("Crimson", "Karmesinrot", 0xDC143C),
    C("Tomato", "Tomatenrot", 0xFF6347),
    C("Coral", "Korallenrot", 0xFF7F50),
    C("IndianRed", "Indian-Red", 0xCD5C5C),
    C("Salmon", "Salmrot", 0xFA8072),
    C("DarkSalmon", "Dunkeles Salmrot", 0xE9967A),
    C("LightSalmon", "Helles Salmrot", 0xFFA07A),
    C("LightCoral", "Helles Korallenrot", 0xF08080),
    C("RosyBrown", "Rostbraun", 0xBC8F8F),
    C("MistyRose", "Leichtrosa", 0xFFE4E1),
    C("LavenderBlush", "Blassrosa", 0xFFF0F5),
    C("SaddleBrown", "Sattelbraun", 0x8B4513),
    C("Sienna", "Sienna", 0xA0522D),
    C("Brown", "Braun", 0xA52A2A),
    C("Chocolate", "Schokoladenbraun", 0xD2691E),
    C("DarkGoldenrod", "Dunkles Goldgelb", 0xB8860B),
    C("Peru", "Peru", 0xCD853F),
    C("Goldenrod", "Goldgelb", 0xDAA520),
    C("Tan", "Gelbbraun", 0xD2B48C),
    C("NavajoWhite", "Navajo-Weiß", 0xFFDEAD),
    C("Wheat", "Weizen-Gelb", 0xF5DEB3),
    C("Moccasin", "Mokasin-Braun", 0xFFE4B5),
    C("Bisque", "Bisque", 0xFFE4C4),
    C("BlancedAlmond", "Mandelfarben", 0xFFEBCD),
    C("AntiqueWhite", "Altweiß", 0xFAEBD7),
    C("Beige", "Beige", 0xF5F5DC),
    C("Linen", "Leinen", 0xFAF0E6),
    C("Orange", "Orange", 0xFF8000),
    C("DarkOrange", "Dunkelorange", 0xFF8C00),
    C("LightOrange", "Hellorange", 0xFFA500),
    C("SandyBrown", "Sandbraun", 0xF4A460),
    C("Gold", "Gold", 0xFFD700),
    C("Khaki", "Khaki", 0xF0E68C),
    C("Yellow", "Gelb", 0xFFFF00),
    C("PaleGoldenrod", "Blasses Goldgelb", 0xEEE8AA),
    C("LemonChiffon", "Zitronen-Chiffon", 0xFFFACD),
    C("LightGoldenrodYellow", "Helles Goldgelb", 0xFAFAD2),
    C("PapayaWhip", "Papaya", 0xFFEFD5),
    C("Peachpuff", "Zartpfirsich", 0xFFDAB9),
    C("Cornsilk", "Maisgelb", 0xFFF8DC),
    C("LightYellow", "Hellgelb", 0xFFFFE0),
    C("Seashell", "Altrosa", 0xFFF5EE),
    C("Oldlace", "Hellbeige", 0xFDF5E6),
    C("Burlywood", "Burlywood", 0xDED887),
    C("DarkKhaki", "Dunkelkhaki", 0xBDB76B),
    C("DarkYellow", "Dunkelgelb", 0xBFBF00),
    C("Olive", "Olive", 0x808000),
    C("DarkGreen", "Dunkelgrün", 0x006400),
    C("OliveDrab", "Olivgrün", 0x6B8E23),
    C("DarkOliveGreen", "Dunkles Olivgrün", 0x556B2F),
    C("Green", "Grün", 0x008000),
    C("ForestGreen", "Waldgrün", 0x228B22),
    C("SeaGreen", "Meeresgrün", 0x2E8B57),
    C("MediumSeaGreen", "Mittleres Meeresgrün", 0x3CB371),
    C("LimeGreen", "Dunkeles Lindgrün", 0x32CD32),
    C("YellowGreen", "Gelbgrün", 0x9ACD32),
    C("LightGreen", "Hellgrün", 0x90EE90),
    C("MediumSpringGreen", "Mittleres Frühlingsgrün", 0x00FA9A),
    C("PaleGreen", "Blassgrün", 0x98FB98),
    C("LawnGreen", "Rasengrün", 0x7CFC00),
    C("Lime", "Lindgrün", 0x00FF00),
    C("GreenYellow", "Grüngelb", 0xADFF2F),
    C("Chartreuse", "Chartreuse", 0x7FFF00),
    C("SpringGreen", "Frühlingsgrün", 0x00FF7F),
    C("LightLime", "Helles Lindgrün", 0x7FFF7F),
    C("DarkSeaGreen", "Dunkles Meeresgrün", 0x8FBC8B),
    C("Honeydew", "Honigtau", 0xF0FFF0),
    C("Lavender", "Blasslila", 0xE6E6FA),
    C("MintCream", "Helles Minzgrün", 0xF5FFFA),
    C("AliceBlue", "Blassblau", 0xF0F8FF),
    C("Teal", "Blaugrün", 0x008080),
    C("DarkCyan", "Dunkles Cyan", 0x008B8B),
    C("CadetBlue", "Kadetten Blau", 0x5F9EA0),
    C("LightSeaGreen", "Helles Meeresgrün", 0x20B2AA),
    C("MediumAquamarin", "Mittleres Aquamarin", 0x66CDAA),
    C("MediumTurquoise", "Mittleres Türkis", 0x48D1CC),
    C("Turquoise", "Türkis", 0x40E0D0),
    C("DarkTurquoise", "Dunkles Türkis", 0x00CED1),
    C("LightSkyBlue", "Helles Himmelblau", 0x87CEFA),
    C("SkyBlue", "Himmelblau", 0x87CEEB),
    C("Aquamarine", "Aquamarin", 0x7FFFD4),
    C("Cyan", "Cyan", 0x00FFFF),
    C("MediumCyan", "Mittleres Cyan", 0x00F0F0),
    C("PaleTurquoise", "Blasstürkis", 0xAFEEEE),
    C("LightCyan", "Helles Cyan", 0xE0FFFF),
    C("Azure", "Azurblau", 0xF0FFFF),
    C("MidnightBlue", "Mitternachtsblau", 0x191970),
    C("Navy", "Marineblau", 0x000080),
    C("DarkBlue", "Dunkelblau", 0x00008B),
    C("DarkSlateBlue", "Dunkles Schieferblau", 0x483D8B),
    C("MediumBlue", "Mittleres Blau", 0x0000CD),
    C("SlateBlue", "Schieferblau", 0x6A5ACD),
    C("SteelBlue", "Stahlblau", 0x4682B4),
    C("Blue", "Blau", 0x0000FF),
    C("RoyalBlue", "Königsblau", 0x4169E1),
    C("MediumSlateBlue", "Mittleres Schieferblau", 0x7B68EE),
    C("CornflowerBlue", "Kornblumenblau", 0x6495ED),
    C("LightBlue", "Hellblau", 0xADD8E6),
    C("DodgerBlue", "Dodger Blau", 0x1E90FF),
    C("DeepSkyBlue", "Dunkles Himmelblau", 0x00BFFF),
    C("LightSteelBlue", "Helles Stahlblau", 0xB0C4DE),
    C("PowderBlue", "Puderblau", 0xB0E0E6),
    C("MediumPurple", "Mittleres Purpurrot", 0x9370DB),
    C("BlueViolet", "Blauviolett", 0x8A2BE2),
    C("Inidigo", "Inidigo", 0x4B0082),
    C("Purple", "Purpurrot", 0x800080),
    C("DarkMagenta", "Dunkles Magenta", 0x8B008B),
    C("DarkOrchid", "Orchidee (dunkel)", 0x9932CC),
    C("DarkViolet", "Dunkles Violett", 0x9400D3),
    C("MediumOrchid", "Orchidee (mittel)", 0xBA55D3),
    C("Fuchsia", "Fuchsie", 0xFF00FF),
    C("Orchid", "Orchidee", 0xDA70D6),
    C("Violet", "Violett", 0xEE82EE),
    C("Plum", "Pflaume", 0xDDA0DD),
    C("Thistle", "Hellviolett", 0xD8BFD8),
    C("LightPink", "Hellrosa", 0xFFB6C1),
    C("Pink", "Rosa", 0xFFC0CB),
    C("HotPink", "Intensivrosa", 0xFF69B4),
    C("PaleVioletRed", "Blasses Violettrot", 0xDB7093),
    C("DeepPink", "Dunkelrosa", 0xFF1493),
    C("MediumVioletRed", "Mittleres Violettrot", 0xC71585),
}};
#undef C

// Index 0 is red, 1 green and 2 blue. The cast to unsigned comes first so that a negative colour
// shifts without sign extension.
std::uint8_t ByteOf(TColor color, int index)
{
    return std::uint8_t(std::uint32_t(color) >> (8 * index));
}

// Nearest integer, halves to the even neighbour.
long long RoundEven(double value)
{
    // nearbyint follows the current floating-point rounding mode; the default mode gives the
    // half-to-even result, for example 2.5 to 2 and 3.5 to 4.
    return static_cast<long long>(std::nearbyint(value));
}

// Takes the wide type so that a value far out of range is limited before it is narrowed; narrowing
// first would wrap 256 to 0.
std::uint8_t ClampByte(long long value)
{
    return std::uint8_t(std::clamp<long long>(value, 0, 255));
}

// Both ends belong to the range.
struct LuminanceBounds {
    int Low;
    int High;
};

// The ranges overlap on purpose of use: class 1 lies inside class 2, and class 5 inside class 4.
// Class 0 and unknown classes take the full range, so they filter nothing.
LuminanceBounds BoundsOfClass(int brightnessClass)
{
    switch (brightnessClass) {
    case 1: return {192, 255};
    case 2: return {128, 255};
    case 3: return {64, 192};
    case 4: return {0, 128};
    case 5: return {0, 64};
    default: return {0, 255};
    }
}

} // namespace

const std::array<TNamedColor, NamedColorCount>& NamedColorTable()
{
    return NamedColors;
}

// A negative value, that is one with the top bit set, carries a system colour index in its low
// byte and is looked up on each call. Other values come back unchanged, including special ones
// such as clTransparent, whose top byte stays set.
TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return TColor(SysColors::GetSysColor(color & 0xFF));
    return color;
}

ARGB ColorToARGB(TColor color)
{
    // These two markers have to be tested on the whole value before the conversion. clTransparent
    // has white in its low three bytes and would otherwise come out as opaque white.
    if (color == clTransparent || color == clNone)
        return 0;
    return MakeARGB(255, ColorToRGB(color));
}

// Has no transparent case: only the three colour bytes are used, so clTransparent gives opaque
// white.
QColor OpaqueQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}

// Uses the low three bytes as they stand and drops the top byte. A system colour must go through
// ColorToRGB first, as ColorToARGB does; otherwise its index would be taken for red.
ARGB MakeARGB(std::uint8_t alpha, TColor color)
{
    return MakeARGB(alpha, ByteOf(color, 0), ByteOf(color, 1), ByteOf(color, 2));
}

// Alpha is lost here; SplitARGB keeps it beside the colour.
TColor ARGBToColor(ARGB value)
{
    return RGBToColor(RedOf(value), GreenOf(value), BlueOf(value));
}

// The colour is returned even when alpha is 0, so passing both parts to MakeARGB restores the
// value.
void SplitARGB(ARGB value, std::uint8_t& alpha, TColor& color)
{
    alpha = AlphaOf(value);
    color = ARGBToColor(value);
}

// Resolves system colours first, so the functions built on it, such as ColorLuminance and
// ColorMaxChannel, accept them too.
void GetRGBValues(TColor color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    const TColor rgb = ColorToRGB(color);
    r = ByteOf(rgb, 0);
    g = ByteOf(rgb, 1);
    b = ByteOf(rgb, 2);
}

// The top byte is 0, so the result is never negative and is never taken for a system colour.
TColor RGBToColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

int ColorMaxChannel(TColor color)
{
    std::uint8_t r, g, b;
    GetRGBValues(color, r, g, b);
    return std::max({r, g, b});
}

namespace {
// The weights add up to 256, so the shift by 8 divides by their sum and white gives exactly 255.
// The result is rounded down: pure green gives 151 * 255 / 256, stored as 150.
std::uint8_t Luminance(int r, int g, int b)
{
    return std::uint8_t((77 * r + 151 * g + 28 * b) >> 8);
}
} // namespace

std::uint8_t ColorLuminance(TColor color)
{
    std::uint8_t r, g, b;
    GetRGBValues(color, r, g, b);
    return Luminance(r, g, b);
}

// Alpha does not count: a fully transparent value has the luminance of its colour bytes.
std::uint8_t ARGBLuminance(ARGB value)
{
    return Luminance(RedOf(value), GreenOf(value), BlueOf(value));
}

// Percent is the share of color2: 0 gives color1 and 100 gives color2. A channel going from 200 to
// 100 at 25 percent has a step of -1 and ends at 175. System colours are not resolved here, and
// the top bytes are dropped.
TColor MixColors(TColor color1, TColor color2, int percent)
{
    std::uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
        const int c1 = ByteOf(color1, i);
        const int c2 = ByteOf(color2, i);
        // The step per percent is narrowed to float before it is multiplied, and results near a
        // half depend on it. From 0 to 255 at 50 percent the step is just under 2.55, the product
        // just under 127.5, and the channel becomes 127.
        const float quotient = float(double(c2 - c1) / 100.0);
        // A percentage outside 0..100 would leave the byte range; keep the channel in it.
        channel[i] = ClampByte(RoundEven(c1 + percent * double(quotient)));
    }
    return RGBToColor(channel[0], channel[1], channel[2]);
}

// All three results use the range 0..255, the hue too: pure red gives 0, green (120 degrees) 85
// and blue (240 degrees) 170.
void RGBToHSV(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::int16_t& h, std::int16_t& s, std::int16_t& v)
{
    const double rf = r / 255.0, gf = g / 255.0, bf = b / 255.0;
    const double mx = std::max({rf, gf, bf});
    const double mn = std::min({rf, gf, bf});
    v = std::int16_t(RoundEven(mx * 255.0));
    // Black has no largest channel to divide by, so its saturation is set to 0.
    s = mx != 0.0 ? std::int16_t(RoundEven((mx - mn) / mx * 255.0)) : std::int16_t(0);
    // Grey has no hue and gets 0. Leaving here also keeps d above zero for the divisions below;
    // byte channels that differ at all give a saturation of at least 1.
    if (s == 0) {
        h = 0;
        return;
    }
    const double d = mx - mn;
    double sector;
    // The exact comparisons hold because mx is a copy of one of the three values. On a tie red is
    // taken before green, and green before blue.
    if (mx == rf)
        sector = (gf - bf) / d;
    else if (mx == gf)
        sector = (bf - rf) / d + 2.0;
    else
        sector = (rf - gf) / d + 4.0;
    double degrees = sector * 60.0;
    // Only the red sector can be negative: magenta gives -1, so -60 degrees, which becomes 300.
    if (degrees < 0.0)
        degrees += 360.0;
    h = std::int16_t(RoundEven(degrees / 360.0 * 255.0));
}

// Takes the 0..255 scales of RGBToHSV. Saturation and value must lie in that range, because the
// channels are narrowed to bytes without clamping. Example: h 85, s 255, v 255 gives 120 degrees,
// sector 2 with fraction 0, p and t 0, and so pure green.
void HSVToRGB(std::int16_t h, std::int16_t s, std::int16_t v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    // A hue outside 0..255 has no sector; the result is then black rather than undefined.
    r = g = b = 0;
    double angle = h / 255.0 * 360.0;
    // Hue 255 is the full circle and means the same red as hue 0; without this it would land in
    // sector 6, which has no case.
    if (angle == 360.0)
        angle = 0.0;
    const std::uint8_t value = std::uint8_t(v);
    // Without saturation the hue plays no part, so even a hue out of range gives the grey of v.
    if (s == 0) {
        r = g = b = value;
        return;
    }
    const double sixth = angle / 60.0;
    // Floor, not truncation: a hue of -1 must give sector -1 and reach the default case, while
    // truncation would put it into sector 0.
    const double i = std::floor(sixth);
    const double f = sixth - i;
    const double vf = v / 255.0;
    const double sf = s / 255.0;
    const auto toByte = [](double x) { return std::uint8_t(RoundEven(x)); };
    // p is the lowest channel, q the one falling through the sector and t the one rising through
    // it; the switch deals them out with value as the highest.
    const std::uint8_t p = toByte(vf * (1.0 - sf) * 255.0);
    const std::uint8_t q = toByte(vf * (1.0 - sf * f) * 255.0);
    const std::uint8_t t = toByte(vf * (1.0 - sf * (1.0 - f)) * 255.0);
    switch (int(i)) {
    case 0:
        r = value;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = value;
        b = p;
        break;
    case 2:
        r = p;
        g = value;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = value;
        break;
    case 4:
        r = t;
        g = p;
        b = value;
        break;
    case 5:
        r = value;
        g = p;
        b = q;
        break;
    default: break;
    }
}

// The arguments are cut to 16 bits before the conversion; the ranges of HSVToRGB apply.
TColor HSVToColor(int h, int s, int v)
{
    std::uint8_t r, g, b;
    HSVToRGB(std::int16_t(h), std::int16_t(s), std::int16_t(v), r, g, b);
    return RGBToColor(r, g, b);
}

// The two special values are matched before system colours are resolved. A system colour is then
// named after its current colour, and the name is always the German one.
QString ColorName(TColor color, bool withHex)
{
    if (color == clNone)
        return QStringLiteral("(keine)");
    if (color == clAutomatic)
        return QStringLiteral("Automatisch");
    const TColor rgb = ColorToRGB(color);
    for (const TNamedValue& item : BuildGermanColorNames()) {
        if (item.Value == rgb)
            return item.Name;
    }
    if (!withHex)
        return QStringLiteral("<Ohne Namen>");
    const auto hex = [](std::uint8_t channel) {
        return QString::number(channel, 16).toUpper().rightJustified(2, u' ');
    };
    // The channels are written red first, so the text runs opposite to the integer: the TColor
    // 0x302010 reads #102030.
    return u'#' + hex(ByteOf(rgb, 0)) + hex(ByteOf(rgb, 1)) + hex(ByteOf(rgb, 2));
}

namespace {
// Keeps the table order; the callback picks the language and decodes the text.
TNamedValueList ColorNames(QString (*name)(const TNamedColor&))
{
    TNamedValueList names;
    names.reserve(NamedColorCount);
    for (const TNamedColor& c : NamedColors)
        names.append({name(c), c.Color});
    return names;
}
} // namespace

// Built once on the first call and then shared; the returned reference stays valid while the
// program runs. Sorted by name without regard to case, unlike the German list.
const TNamedValueList& BuildEnglishColorNames()
{
    static const TNamedValueList list = [] {
        TNamedValueList names = ColorNames([](const TNamedColor& c) { return QString::fromLatin1(c.English); });
        std::stable_sort(names.begin(), names.end(), [](const TNamedValue& a, const TNamedValue& b) {
            return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
        });
        return names;
    }();
    return list;
}

const TNamedValueList& BuildGermanColorNames()
{
    // The names contain umlauts and sharp s in UTF-8, which fromLatin1 would turn into wrong
    // characters.
    static const TNamedValueList list = ColorNames([](const TNamedColor& c) { return QString::fromUtf8(c.German); });
    return list;
}

// Draws until a colour passes both tests, so the number of values taken from the generator varies.
// Unless anyColour is set, each pair of channels must differ by more than 32, which keeps greys
// and near-greys out.
TColor RandomColor(std::uint8_t brightnessClass, bool anyColour, QRandomGenerator& random)
{
    // The top bit of the class is ignored, so 0x81 picks the same range as 1.
    const LuminanceBounds bounds = BoundsOfClass(brightnessClass & 0x7F);
    for (;;) {
        // The separate statements fix the drawing order as blue, green, red; a seeded generator
        // gives other colours if it changes. The bound is exclusive, so a channel reaches at most
        // 254.
        const int b = int(random.bounded(255));
        const int g = int(random.bounded(255));
        const int r = int(random.bounded(255));
        if (!anyColour && (std::abs(r - g) <= 32 || std::abs(g - b) <= 32 || std::abs(r - b) <= 32))
            continue;
        const TColor color = RGBToColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
        const int luminance = ColorLuminance(color);
        if (luminance >= bounds.Low && luminance <= bounds.High)
            return color;
    }
}

// Replaces whatever the list held. The values are the class numbers that BoundsOfClass switches
// on, with 0 falling to its unrestricted default, so both must change together.
void FillBrightnessClasses(TNamedValueList& items)
{
    items = {
        {QStringLiteral("Alle möglichen Farben"), 0}, {QStringLiteral("nur sehr helle Farben"), 1},
        {QStringLiteral("nur helle Farben"), 2},      {QStringLiteral("nur Farben mit mittlerer Helligkeit"), 3},
        {QStringLiteral("nur dunkle Farben"), 4},     {QStringLiteral("nur sehr dunkle Farben"), 5},
    };
}
