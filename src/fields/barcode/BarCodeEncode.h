#pragma once
// The encoding half of the barcode engine: validates a data text, computes its check characters
// and turns it into module runs, without drawing. The draw operations (BarCodeStuff.h) draw
// exactly what these give; the tests compare them with independent encoders.
//
// Runs are signed module counts, positive for a bar and negative for a space, from the first
// bar of a symbol to its last; quiet zones are not part of them. Nothing here raises: a text
// that cannot be encoded gives a fault, which the draw operations show as the error box.
//
// Check digits (mod 10 of GS1 and EAN/UPC): the digits before the check position weighted
// 3, 1, 3, ... from the right, the check digit (10 - sum mod 10) mod 10.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

using TBarRuns = std::vector<std::int8_t>;

// The reasons a symbol cannot be drawn (the messages: BarcodeFaultMessage in BarCodeStuff.h).
enum class TBarcodeError : std::uint8_t {
    None,
    TooSmall,      // the bar rectangle is narrower than the symbology's minimum (Limit)
    TooLarge,      // wider than its maximum (Limit)
    WrongCode,     // EAN, UPC, ITF-14: wrong length, non-digit, wrong check digit, UPC-E system
    NotUpcE,       // a UPC-A number that does not zero-suppress
    WrongChar,     // a character the symbology cannot encode (Char)
    SpaceInGS1128, // a space in GS1-128 data
    TooManyChars,  // GS1-128 data beyond 46 characters
};

struct TBarcodeFault {
    TBarcodeError Kind = TBarcodeError::None;
    QChar Char;       // WrongChar
    double Limit = 0; // TooSmall, TooLarge: the width limit in tenths of a millimetre
    explicit operator bool() const { return Kind != TBarcodeError::None; }
};

// --- check characters ---------------------------------------------------------------------

// The check digit of an array of 8, 12, 13 or 14 digits (the last being the check position);
// -1 for any other length.
int CheckDigitMod10(const std::vector<int>& digits);
using TCheckFunction = int (*)(const std::vector<int>&);
// True when the text is exactly digits.size() characters, all but the last 0 to 9, filling the
// array. Without a check function the last is a digit too; with one, a last "?" becomes the
// computed check digit, and any other last character (its code minus 48) must equal it.
bool ParseDigits(const QString& text, std::vector<int>& digits, TCheckFunction check);

// --- EAN/UPC --------------------------------------------------------------------------------------

// How far the bars of an element reach down: guards end 5 modules above the symbol's bottom,
// digits 10 above it; add-on bars take the add-on's height.
enum class TEanHeight : std::uint8_t { Guard, Digit, AddOn };

// One element of an EAN/UPC symbol: its runs, their height and the digit printed under it
// (-1: none).
struct TEanElement {
    std::array<std::int8_t, 6> Runs{};
    std::uint8_t Count = 0;
    TEanHeight Height = TEanHeight::Digit;
    std::int8_t Digit = -1;
    int Modules() const;
};
using TEanElements = std::vector<TEanElement>;

struct TEanSymbol {
    TBarcodeFault Fault;
    std::vector<int> Digits;   // the number with its check digit (UPC-E: the UPC-A number)
    std::array<int, 6> UpcE{}; // UPC-E: the six suppressed digits
    TEanElements Elements;     // left guard to right guard
};

// Guards and digits of the main symbols; faults WrongCode (and NotUpcE).
TEanSymbol EncodeEAN13(const QString& data);
TEanSymbol EncodeEAN8(const QString& data);
// The first digit's bars without text, digits 2 to 11 with text, the check digit without.
TEanSymbol EncodeUPCA(const QString& data);
// From a 12-place UPC-A number of number system 0.
TEanSymbol EncodeUPCE(const QString& data);
// The six UPC-E digits of a UPC-A number's digits d1 to d10 after the number-system digit (the
// digits array holds all twelve), by the first of the four zero-suppression rules that applies;
// false when none does.
bool SuppressZeros(const std::vector<int>& upcA, std::array<int, 6>& upcE);

// The add-on of two or five digits: start 1011, the digits with separators 01 between them.
// Empty when the text is not two or five digits.
TEanElements EncodeAddOn(const QString& text);
// The variant an add-on text chooses: 2, 5, or 0 (none) for any other length.
int AddOnVariant(const QString& text);

TBarRuns ElementRuns(const TEanElements& elements);

// --- linear symbologies ---------------------------------------------------------------------------

struct TLinearSymbol {
    TBarcodeFault Fault;
    std::vector<int> Values; // Code 39: characters (start and stop included); Code 128: symbols
    TBarRuns Runs;
    int QuietModules = 0; // on each side, part of the module count (Code 128 and GS1-128: 10)
    QString Text;         // the data text as the draw operation leaves it
    int ModuleCount() const;
};

// Digits only; Interleaved adds a leading "0" to an odd count. Industrial: M = 14n + 19;
// Interleaved: M = 9n + 9.
TLinearSymbol Encode2of5(const QString& text, bool interleaved);
// Code 39: a final "?" is dropped and forces the check character; lower case is upper-cased.
// Extended: characters 32 to 126 in the full-ASCII pairs. M = 16N - 1 for N symbols. A computed
// check character is appended to Text.
TLinearSymbol EncodeCode39(const QString& text, bool checkChar, bool extended);
// Set B: characters 32 to 126. Set C: digit pairs, a leading "0" to an odd count. M = 11N + 33.
TLinearSymbol EncodeCode128(const QString& text, bool setC);
// GS1-128 of the text taken literally (parentheses are data): at most 46 characters, FNC1
// after the start, runs of 4 or more digits in code C, code B after every code C run.
TLinearSymbol EncodeGS1128(const QString& text);
// ITF-14: 13 digits and a check digit or "?", drawn as 2 of 5 Interleaved; Text gets the
// computed check digit in place of "?".
TLinearSymbol EncodeITF14(const QString& text);
