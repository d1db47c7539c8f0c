#pragma once
// Records of the central unit in the typed value stream: the font of older field and data
// source records, and arrays of 32-bit floats.
#include "base/TypedStream.h"
#include "platform/vcl/Types.h"

#include <QString>

#include <vector>

// Font style bits.
enum : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the records hold it.
struct TFontDesc {
    QString Name;
    int Size = 8;     // points
    TColor Color = 0; // Windows colour, black
    int Style = 0;    // fsBold | fsItalic | fsUnderline | fsStrikeOut
    bool operator==(const TFontDesc&) const = default;
};

// Name (string), size in points (integer), colour (integer), then the style as two Booleans,
// bold and italic. Underline and strike-out are not stored; reading clears them.
void WriteFont(TWriter& writer, const TFontDesc& font);
void ReadFont(TReader& reader, TFontDesc& font);
// The two style Booleans alone.
void WriteFontStyle(TWriter& writer, int style);
void ReadFontStyle(TReader& reader, int& style);

using TSingleArray = std::vector<float>;

// The number of elements (integer), then each element as a float.
void WriteSingleArray(TWriter& writer, const TSingleArray& values);
// A negative count is an invalid value; the array grows only with elements actually read, so a
// count that the data does not hold raises the read error without a large allocation. Finite
// values beyond the range of a 32-bit float become its largest value of that sign.
void ReadSingleArray(TReader& reader, TSingleArray& values);
