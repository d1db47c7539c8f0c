#pragma once
// The outline of a pattern element: an on/off flag, an ARGB colour, a width in tenths of a
// millimetre and one of the program's 17 dash styles. The patterns own such styles and stroke
// their elements with pens made from them; the enabled flag is theirs to test.
#include "drawing/ColorStuff.h"

#include <cstdint>
#include <memory>

class TGPExtPen;
class TReader;
class TWriter;

class TLineStyle {
public:
    TLineStyle(ARGB colour, float width, std::uint8_t dashStyle, bool enabled);
    static std::unique_ptr<TLineStyle> CreateFromReader(TReader& reader);
    static std::unique_ptr<TLineStyle> CreateCopy(const TLineStyle& source);
    void Assign(const TLineStyle& source);

    // A new pen of the colour, width and dash style.
    std::unique_ptr<TGPExtPen> CreatePen() const;
    void ApplyToPen(TGPExtPen& pen) const;

    // Enabled, the colour as a 64-bit integer (ARGB zero-extended), the width, the dash style.
    // Reading keeps the width within 0 to 1000 and the dash style within 0 to 16 (a width
    // that is not a number becomes 1).
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;

    bool Enabled = false;
    ARGB Color = 0xFF000000;
    float Width = 1;
    std::uint8_t DashStyle = 0;

    friend bool operator==(const TLineStyle&, const TLineStyle&) = default;
};
