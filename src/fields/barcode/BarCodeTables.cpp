/*
 * Keeps the bar patterns as constant tables and hands them out through lookups that check the
 * index first. An EAN or UPC digit takes two steps: a parity row gives one set letter per digit,
 * and EanDigitRuns turns letter and digit into signed runs. The other codes answer strings, with
 * narrow and wide letters for 2 of 5 and Code 39 and width digits for Code 128. The strings are
 * literals, so callers may keep the pointers and must not free them.
 */
#include "fields/barcode/BarCodeTables.h"

namespace {

// Number set A (L) of ISO/IEC 15420 as space, bar, space, bar widths. Set C (R) has the same
// widths as bar, space, bar, space; set B (G) is set C read backwards.
constexpr std::array<std::array<std::int8_t, 4>, 10> EanWidths{{
    {3, 2, 1, 1}, // 0
    {2, 2, 2, 1}, // 1
    {2, 1, 2, 2}, // 2
    {1, 4, 1, 1}, // 3
    {1, 1, 3, 2}, // 4
    {1, 2, 3, 1}, // 5
    {1, 1, 1, 4}, // 6
    {1, 3, 1, 2}, // 7
    {1, 2, 1, 3}, // 8
    {3, 1, 1, 2}, // 9
}};

// The first digit has no bars of its own; the choice of sets carries it. Row 0 is all L, and the
// others hold three G and start with L.
constexpr const char* Ean13ParityRows[10] = {
    "LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL",
};

// Each row holds three G and starts with G; rows 1 to 9 are the EAN-13 rows with L and G
// exchanged.
constexpr const char* UpcEParityRows[10] = {
    "GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL", "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG",
};

// The row number in binary, with G as 1: an add-on of 57 has the value 1 mod 4 and takes "LG".
constexpr const char* AddOn2ParityRows[4] = {"LL", "LG", "GL", "GG"};

// Two G in each row; their places tell the check value, which is not drawn as a digit.
constexpr const char* AddOn5ParityRows[10] = {
    "GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL", "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG",
};

// Two of the five elements are wide in each row, so all digits have the same width.
constexpr const char* TwoOfFiveRows[10] = {
    "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN",
};

// Bar, space, bar, space, bar, space, bar, space, bar of each value, three of them wide.
constexpr const char* Code39Rows[44] = {
    "nnnwwnwnn", // 0
    "wnnwnnnnw", // 1
    "nnwwnnnnw", // 2
    "wnwwnnnnn", // 3
    "nnnwwnnnw", // 4
    "wnnwwnnnn", // 5
    "nnwwwnnnn", // 6
    "nnnwnnwnw", // 7
    "wnnwnnwnn", // 8
    "nnwwnnwnn", // 9
    "wnnnnwnnw", // A
    "nnwnnwnnw", // B
    "wnwnnwnnn", // C
    "nnnnwwnnw", // D
    "wnnnwwnnn", // E
    "nnwnwwnnn", // F
    "nnnnnwwnw", // G
    "wnnnnwwnn", // H
    "nnwnnwwnn", // I
    "nnnnwwwnn", // J
    "wnnnnnnww", // K
    "nnwnnnnww", // L
    "wnwnnnnwn", // M
    "nnnnwnnww", // N
    "wnnnwnnwn", // O
    "nnwnwnnwn", // P
    "nnnnnnwww", // Q
    "wnnnnnwwn", // R
    "nnwnnnwwn", // S
    "nnnnwnwwn", // T
    "wwnnnnnnw", // U
    "nwwnnnnnw", // V
    "wwwnnnnnn", // W
    "nwnnwnnnw", // X
    "wwnnwnnnn", // Y
    "nwwnwnnnn", // Z
    "nwnnnnwnw", // -
    "wwnnnnwnn", // .
    "nwwnnnwnn", // space
    "nwnwnwnnn", // $
    "nwnwnnnwn", // /
    "nwnnnwnwn", // +
    "nnnwnwnwn", // %
    "nwnnwnwnn", // *
};

// The widths of a row add up to 11 modules, those of the stop to 13, which gives a quick check
// after an edit.
constexpr const char* Code128Rows[Code128ValueCount] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213",  "122312", "132212", "221213", // 0
    "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221", "223211", "221132", // 10
    "221231", "213212", "223112", "312131", "311222", "321122", "321221",  "312212", "322112", "322211", // 20
    "212123", "212321", "232121", "111323", "131123", "131321", "112313",  "132113", "132311", "211313", // 30
    "231113", "231311", "112133", "112331", "132131", "113123", "113321",  "133121", "313121", "211331", // 40
    "231131", "213113", "213311", "213131", "311123", "311321", "331121",  "312113", "312311", "332111", // 50
    "314111", "221411", "431111", "111224", "111422", "121124", "121421",  "141122", "141221", "112214", // 60
    "112412", "122114", "122411", "142112", "142211", "241211", "221114",  "413111", "241112", "134111", // 70
    "111242", "121142", "121241", "114212", "124112", "124211", "411212",  "421112", "421211", "212141", // 80
    "214121", "412121", "111143", "111341", "131141", "114113", "114311",  "411113", "411311", "113141", // 90
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",                               // 100
};

bool InRange(int value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

// The signs alternate because bars and spaces do. Digit 6 has the widths 1, 1, 1, 4: L gives -1,
// 1, -1, 4, R gives 1, -1, 1, -4 and G gives -4, 1, -1, 1.
std::array<std::int8_t, 4> EanDigitRuns(char set, int digit)
{
    // Tested before the cast below, which would turn a negative digit into a huge index.
    if (!InRange(digit, 10))
        return {};
    const auto& w = EanWidths[std::size_t(digit)];
    switch (set) {
    case 'L': return {std::int8_t(-w[0]), w[1], std::int8_t(-w[2]), w[3]};
    case 'R': return {w[0], std::int8_t(-w[1]), w[2], std::int8_t(-w[3])};
    case 'G': return {std::int8_t(-w[3]), w[2], std::int8_t(-w[1]), w[0]};
    default: return {};
    }
}

const char* Ean13Parity(int firstDigit)
{
    return InRange(firstDigit, 10) ? Ean13ParityRows[firstDigit] : "";
}

const char* UpcEParity(int checkDigit)
{
    return InRange(checkDigit, 10) ? UpcEParityRows[checkDigit] : "";
}

const char* AddOn2Parity(int valueMod4)
{
    return InRange(valueMod4, 4) ? AddOn2ParityRows[valueMod4] : "";
}

const char* AddOn5Parity(int checkValue)
{
    return InRange(checkValue, 10) ? AddOn5ParityRows[checkValue] : "";
}

const char* TwoOfFivePattern(int digit)
{
    return InRange(digit, 10) ? TwoOfFiveRows[digit] : "";
}

// "*" is tested apart because Code39Chars does not contain it. The loop ends before the
// terminating zero of that string, so a null character gives -1, as does a lower-case letter.
int Code39Value(QChar c)
{
    if (c.unicode() == '*')
        return Code39StartStop;
    for (int i = 0; i < Code39StartStop; ++i)
        if (c.unicode() == char16_t(Code39Chars[i]))
            return i;
    return -1;
}

const char* Code39Pattern(int value)
{
    // 44 rows: the 43 characters and the start and stop sign after them.
    return InRange(value, 44) ? Code39Rows[value] : "";
}

const char* Code128Pattern(int value)
{
    // Callers should read to the end of the string, not a fixed six elements, or the stop loses
    // its last bar.
    return InRange(value, Code128ValueCount) ? Code128Rows[value] : "";
}
