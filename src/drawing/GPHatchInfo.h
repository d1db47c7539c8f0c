#pragma once
// Hatches: a hatch style (0..52 the line patterns of the drawing layer, HatchStyleSolid for one
// solid colour) with a foreground (line) and a background colour; its record in the typed value
// stream, the hatch record of older documents, and the painters that fill rectangles and paths
// with a hatch.
//
// A hatch brush is laid out in device pixels and ignores the world transform. The texture form
// (an 8 x 8 tile made from the hatch) is laid out in world units instead: it scales with the
// page unit and turns with the world transform, and can be turned by 90 degrees on its own.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"

#include <cstdint>
#include <memory>

class QPainter;
class TGPBrush;
class TGPGraphics;
class TGPGraphicsPath;
class TReader;
class TWriter;

// The program's own style after the 53 line patterns: a solid fill with one colour.
constexpr int HatchStyleSolid = 53;

class TGPHatchInfo {
public:
    // Backward diagonal, yellow-olive lines on khaki.
    TGPHatchInfo() = default;
    TGPHatchInfo(std::int32_t style, ARGB foreground, ARGB background)
        : Style(style), Foreground(foreground), Background(background)
    {
    }
    static TGPHatchInfo CreateStyle(std::int32_t style, ARGB foreground, ARGB background)
    {
        return TGPHatchInfo(style, foreground, background);
    }
    void Assign(const TGPHatchInfo& source) { *this = source; }

    // Both colours have alpha 255.
    bool IsOpaque() const;

    // The record: the style's low byte as a signed integer, then both colours as integers of up
    // to 64 bits (the ARGB values zero-extended). Reading takes the low 32 bits of each colour.
    void ReadFromReader(TReader& reader);
    void WriteToWriter(TWriter& writer) const;
    // The five integers of an old hatch record straight into this hatch.
    void ReadOldRecord(TReader& reader);

    std::int32_t Style = 3;
    ARGB Foreground = 0xFFBFBF00;
    ARGB Background = 0xFFF0E68C;

    friend bool operator==(const TGPHatchInfo&, const TGPHatchInfo&) = default;
};

// The hatch record of older documents: five integers, alphas their low bytes.
struct THatchRec {
    std::int32_t Style = 0;
    TColor Color1 = 0;
    std::uint8_t Alpha1 = 255;
    TColor Color2 = 0;
    std::uint8_t Alpha2 = 255;
    friend bool operator==(const THatchRec&, const THatchRec&) = default;
};
void ReadHatchRecord(TReader& reader, THatchRec& hatchRec);

// --- painters ---------------------------------------------------------------------------------
// Style HatchStyleSolid fills solid: the path painter always with the foreground; the rectangle
// painter with the foreground too, except when that is exactly transparent white (0x00FFFFFF):
// then with the background. Other styles fill with a hatch brush, or with asTexture with the
// texture form (turned by 90 degrees with rotate90). A style outside 0..53 paints nothing.

void FillRectHatch(TGPGraphics& graphics, const TGPRectF& rect, const TGPHatchInfo& hatchInfo, bool asTexture,
                   bool rotate90);
void FillPathHatch(TGPGraphics& graphics, const TGPGraphicsPath& path, const TGPHatchInfo& hatchInfo, bool asTexture,
                   bool rotate90);
void FillRectHatchStyle(TGPGraphics& graphics, const TGPRectF& rect, std::int32_t style, ARGB foreground,
                        ARGB background, bool asTexture, bool rotate90);
void FillPathHatchStyle(TGPGraphics& graphics, const TGPGraphicsPath& path, std::int32_t style, ARGB foreground,
                        ARGB background, bool asTexture, bool rotate90);
// An integer rectangle of a painter in its own pixels, as hatch brush (the hatch style box).
void FillCanvasRectHatch(QPainter& canvas, const TRect& rect, std::int32_t style, ARGB foreground, ARGB background);

// The texture form: an 8 x 8 tile filled with the hatch, tiled in world units. nullptr for a
// style outside 0..52.
std::unique_ptr<TGPBrush> CreateHatchTextureBrush(std::int32_t style, ARGB foreground, ARGB background, bool rotate90);
