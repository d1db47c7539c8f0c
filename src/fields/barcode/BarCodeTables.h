#pragma once
// The code tables of the barcode engine, as the published standards give them, with widths in
// modules:
//   EAN/UPC (ISO/IEC 15420): the number sets A, B and C (here L, G and R), the parity rows of
//     the EAN-13 first digit and of UPC-E number system 0, and the parities of both add-ons;
//   2 of 5 (Industrial, and Interleaved as ISO/IEC 16390): the five-element digit patterns;
//   Code 39 (ISO/IEC 16388): the nine-element patterns of its 43 characters and of "*";
//   Code 128 (ISO/IEC 15417): the six-element patterns of the values 0 to 106.
//
// A run is a signed module count: positive for a bar, negative for a space. Every accessor
// checks its index and answers an empty pattern (or -1) outside its table.
#include <QChar>

#include <array>
#include <cstdint>

// The four runs of a digit of an EAN/UPC number set, 7 modules; L and G begin with a space,
// R with a bar. Set is 'L', 'G' or 'R'. Digits outside 0 to 9 or another set give all zeros.
std::array<std::int8_t, 4> EanDigitRuns(char set, int digit);

// The number sets of the six left-hand digits of EAN-13 for its first digit ("LGLLGG" ...).
const char* Ean13Parity(int firstDigit);
// The number sets of the six UPC-E digits of number system 0 for the check digit.
const char* UpcEParity(int checkDigit);
// The number sets of the two-digit add-on for its value mod 4: "LL", "LG", "GL", "GG".
const char* AddOn2Parity(int valueMod4);
// The number sets of the five-digit add-on for its check value.
const char* AddOn5Parity(int checkValue);

// The five elements of a 2 of 5 digit, 'N' narrow and 'W' wide ("NNWWN" for 0).
const char* TwoOfFivePattern(int digit);

// Code 39: the character set in the order of its values; "*" (start and stop) has value 43.
inline constexpr char Code39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
inline constexpr int Code39StartStop = 43;
// The value of a character of Code 39 (case as given), or -1 when it has none.
int Code39Value(QChar c);
// The nine elements of a value 0 to 43, bar first, 'n' narrow and 'w' wide.
const char* Code39Pattern(int value);

// Code 128.
inline constexpr int Code128StartA = 103;
inline constexpr int Code128StartB = 104;
inline constexpr int Code128StartC = 105;
inline constexpr int Code128CodeC = 99;
inline constexpr int Code128CodeB = 100;
inline constexpr int Code128FNC1 = 102;
inline constexpr int Code128Stop = 106;
inline constexpr int Code128ValueCount = 107;
// The six element widths of a value 0 to 106, bar first ("212222" for 0); the stop (106) has
// a seventh element, a bar of 2.
const char* Code128Pattern(int value);
