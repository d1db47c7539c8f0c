/*
 * Chooses a substitute face and rewrites text for fonts that are not installed. Callers need two
 * answers for the same requested family: StandInFace gives the face to draw with, and StandInText
 * gives the characters to draw. Both must get the original family name, because a name already
 * replaced, such as "Symbola", no longer counts as Wingdings and its text would stay unmapped.
 * Nothing is cached here, so each call asks the font layer again whether a family is available.
 */
#include "drawing/SymbolFonts.h"

#include "platform/gdiplus/GpFont.h"

#include <array>

namespace {

// Wingdings 0x20..0xFF as Unicode (0: no character).
constexpr std::array<char32_t, 0xE0> WingdingsMap = {
    // 0x20
    0x0020,
    0x270F,
    0x2702,
    0x2701,
    0x1F453,
    0x1F56D,
    0x1F56E,
    0x1F56F,
    0x1F57F,
    0x2706,
    0x1F582,
    0x1F583,
    0x1F4EA,
    0x1F4EB,
    0x1F4EC,
    0x1F4ED,
    // 0x30
    0x1F4C1,
    0x1F4C2,
    0x1F4C4,
    0x1F5CF,
    0x1F5D0,
    0x1F5C4,
    0x231B,
    0x1F5AE,
    0x1F5B0,
    0x1F5B2,
    0x1F5B3,
    0x1F5B4,
    0x1F5AB,
    0x1F5AC,
    0x2707,
    0x270D,
    // 0x40
    0x1F58E,
    0x270C,
    0x1F44C,
    0x1F44D,
    0x1F44E,
    0x261C,
    0x261E,
    0x261D,
    0x261F,
    0x1F590,
    0x263A,
    0x1F610,
    0x2639,
    0x1F4A3,
    0x2620,
    0x1F3F3,
    // 0x50
    0x1F3F1,
    0x2708,
    0x263C,
    0x1F4A7,
    0x2744,
    0x1F546,
    0x271E,
    0x1F548,
    0x2720,
    0x2721,
    0x262A,
    0x262F,
    0x0950,
    0x2638,
    0x2648,
    0x2649,
    // 0x60
    0x264A,
    0x264B,
    0x264C,
    0x264D,
    0x264E,
    0x264F,
    0x2650,
    0x2651,
    0x2652,
    0x2653,
    0x1F670,
    0x1F675,
    0x25CF,
    0x1F53E,
    0x25A0,
    0x25A1,
    // 0x70
    0x1F790,
    0x2751,
    0x2752,
    0x2B27,
    0x29EB,
    0x25C6,
    0x2756,
    0x2B25,
    0x2327,
    0x2BB9,
    0x2318,
    0x1F3F5,
    0x1F3F6,
    0x1F676,
    0x1F677,
    0,
    // 0x80
    0x24EA,
    0x2460,
    0x2461,
    0x2462,
    0x2463,
    0x2464,
    0x2465,
    0x2466,
    0x2467,
    0x2468,
    0x2469,
    0x24FF,
    0x2776,
    0x2777,
    0x2778,
    0x2779,
    // 0x90
    0x277A,
    0x277B,
    0x277C,
    0x277D,
    0x277E,
    0x277F,
    0x1F662,
    0x1F660,
    0x1F661,
    0x1F663,
    0x1F65E,
    0x1F65C,
    0x1F65D,
    0x1F65F,
    0x00B7,
    0x2022,
    // 0xA0
    0x25AA,
    0x26AA,
    0x1F786,
    0x1F788,
    0x25C9,
    0x25CE,
    0x1F53F,
    0x25AA,
    0x25FB,
    0x1F7C2,
    0x2726,
    0x2605,
    0x2736,
    0x2734,
    0x2739,
    0x2735,
    // 0xB0
    0x2BD0,
    0x2316,
    0x27E1,
    0x2311,
    0x2BD1,
    0x272A,
    0x2730,
    0x1F550,
    0x1F551,
    0x1F552,
    0x1F553,
    0x1F554,
    0x1F555,
    0x1F556,
    0x1F557,
    0x1F558,
    // 0xC0
    0x1F559,
    0x1F55A,
    0x1F55B,
    0x2BB0,
    0x2BB1,
    0x2BB2,
    0x2BB3,
    0x2BB4,
    0x2BB5,
    0x2BB6,
    0x2BB7,
    0x1F66A,
    0x1F66B,
    0x1F655,
    0x1F654,
    0x1F657,
    // 0xD0
    0x1F656,
    0x1F650,
    0x1F651,
    0x1F652,
    0x1F653,
    0x232B,
    0x2326,
    0x2B98,
    0x2B9A,
    0x2B99,
    0x2B9B,
    0x2B88,
    0x2B8A,
    0x2B89,
    0x2B8B,
    0x1F868,
    // 0xE0
    0x1F86A,
    0x1F869,
    0x1F86B,
    0x1F86C,
    0x1F86D,
    0x1F86F,
    0x1F86E,
    0x1F878,
    0x1F87A,
    0x1F879,
    0x1F87B,
    0x1F87C,
    0x1F87D,
    0x1F87F,
    0x1F87E,
    0x21E6,
    // 0xF0
    0x21E8,
    0x21E7,
    0x21E9,
    0x2B04,
    0x21F3,
    0x2B01,
    0x2B00,
    0x2B03,
    0x2B02,
    0x1F8AC,
    0x1F8AD,
    0x1F5F6,
    0x2714,
    0x1F5F7,
    0x1F5F9,
    0,
};

bool Installed(const QString& family)
{
    return TGPFontFamily(family).IsAvailable();
}

// Order is preference: the first available name wins. A null string means that none is installed,
// which StandInFace detects with isEmpty.
QString FirstInstalled(std::initializer_list<const char*> families)
{
    for (const char* f : families)
        if (Installed(QString::fromLatin1(f)))
            return QString::fromLatin1(f);
    return QString();
}

bool IsWingdings(const QString& family)
{
    return family.trimmed().compare(u"Wingdings", Qt::CaseInsensitive) == 0;
}

bool IsNarrow(const QString& family)
{
    const QString f = family.trimmed();
    return f.compare(u"Arial Narrow", Qt::CaseInsensitive) == 0;
}

} // namespace

// Looks the code up by its offset from 0x20: 0x4A reads entry 0x2A and gives U+263A.
char32_t WingdingsToUnicode(unsigned code)
{
    // Must come before the subtraction below, which would wrap for a smaller unsigned code and
    // index outside the table.
    if (code < 0x20 || code > 0xFF)
        return 0;
    // The space entry holds 0x20 itself and is reported as 0, so StandInText takes its unmapped
    // branch and keeps the character.
    return WingdingsMap[code - 0x20] == 0x20 ? 0 : WingdingsMap[code - 0x20];
}

bool IsMappedSymbolFace(const QString& family)
{
    return IsWingdings(family) && !Installed(family);
}

QString StandInFace(const QString& family)
{
    // Tested first so that an installed Wingdings or Arial Narrow is never replaced.
    if (Installed(family))
        return family;
    QString standIn;
    if (IsWingdings(family))
        standIn = FirstInstalled({"Symbola", "DejaVu Sans"});
    else if (IsNarrow(family))
        standIn = FirstInstalled({"Liberation Sans Narrow", "DejaVu Sans Condensed", "Liberation Sans"});
    // Still empty for a family of neither kind, or when no candidate is installed.
    return standIn.isEmpty() ? family : standIn;
}

// Mapping depends only on Wingdings being absent, not on a substitute having been found.
QString StandInText(const QString& family, const QString& text)
{
    if (!IsMappedSymbolFace(family))
        return text;
    QString out;
    // Only a starting capacity: a mapped character above U+FFFF takes two UTF-16 units, so the
    // result can be longer than the input and positions in the two strings may differ.
    out.reserve(text.size());
    // Works on whole code points, so a surrogate pair is neither split nor mapped by halves.
    for (const char32_t c : text.toUcs4()) {
        // Symbol faces also come with their codes in the symbol range U+F020..U+F0FF.
        const unsigned code = c >= 0xF020 && c <= 0xF0FF ? unsigned(c - 0xF000) : unsigned(c);
        // U+F04A becomes 0x4A above, so it gives the same U+263A as a plain "J".
        const char32_t mapped = WingdingsToUnicode(code);
        if (mapped)
            out += QString::fromUcs4(&mapped, 1);
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}
