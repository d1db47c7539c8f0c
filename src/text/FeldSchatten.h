#pragma once
// The effect drawn behind a field's outline: a drop shadow (blurred or hard), an outside glow,
// or a colour fading out to transparent. The field passes the outline of what it draws and its
// rotation.
#include "platform/gdiplus/GpBase.h"

#include <QString>

#include <array>
#include <cstdint>

class TGPGraphics;
class TGPGraphicsPath;
class TReader;
class TWriter;

// 0 none, 1 drop shadow, 2 glow, 3 fade to transparent.
enum TSchattenArt : std::uint8_t { saKeiner = 0, saSchatten = 1, saGlueh = 2, saVerlauf = 3 };

// Captions of the kinds and of the directions (0 bottom-right, 1 bottom-left, 2 top-left,
// 3 top-right) and of the hard-shadow switch.
extern const std::array<QString, 4> SchattenArtCaptions;
extern const std::array<QString, 4> SchattenRichtungCaptions;
extern const QString HarterSchattenCaption;

class TFeldSchatten {
public:
    TFeldSchatten() = default;

    std::uint8_t Kind = saKeiner;
    std::uint8_t Direction = 0;
    float Width = 20; // tenths of a millimetre: the shadow's offset, the glow's or fade's width
    ARGB ShadowColor = 0xCC808080;
    ARGB GlowColor = 0xCCC0C0C0;
    ARGB FadeColor = 0xFF0000FF;
    bool HardShadow = false;

    void Assign(const TFeldSchatten& source);
    // Draws the effect of the kind behind the outline; the graphics' state is restored.
    void Draw(TGPGraphics& graphics, const TGPGraphicsPath& outline, float rotation) const;

    // Kind, direction, width, the three colours, hard shadow. Kinds and directions outside
    // their ranges read as 0, a width that is not a number or outside 0..10000 as 20.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;
};
