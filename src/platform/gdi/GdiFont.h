#pragma once
// Logical fonts of the desktop's text interface: a font made from its logical description
// gives its text metrics, its kerning pairs and the unhinted outlines of its glyphs, all in
// logical units of the font's height (an em of -Height units for a negative height).
//
// The installed faces are those of the drawing layer's text output, so a face name resolves
// the same way everywhere ("Arial" is drawn with its metric twin Liberation Sans). A name that
// no installed family has maps to the generic sans-serif family, as the desktop's font mapper
// gives a near font for any description. A character the font's face lacks is drawn as the
// drawing layer's text output draws it: from an installed face that has it, at the same em, with
// that face's outline and advance (GetGlyphOutline and GetGlyphOf agree on the face).
//
// Metrics, advances and kerning amounts are whole logical units, rounded half to even; the
// outlines keep their fractions. Kerning pairs come from the font's 'kern' table, as on the
// desktop; a font that kerns only through its OpenType positioning table gives those pairs.
#include "platform/gdi/LogFont.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Text metrics in logical units.
struct TTextMetric {
    std::int32_t Height = 0; // ascent + descent
    std::int32_t Ascent = 0;
    std::int32_t Descent = 0;
    std::int32_t InternalLeading = 0; // height - em
    std::int32_t ExternalLeading = 0; // extra space the font asks for between lines
    std::int32_t AveCharWidth = 0;
    std::int32_t MaxCharWidth = 0;
    std::int32_t Weight = LogFontValues::WeightNormal;
    std::int32_t Overhang = 0;
    std::uint16_t FirstChar = 0x20;
    std::uint16_t LastChar = 0xFF;
    std::uint16_t DefaultChar = 0x1F;
    std::uint16_t BreakChar = 0x20;
    std::uint8_t Italic = 0;
    std::uint8_t Underlined = 0;
    std::uint8_t StruckOut = 0;
    // Bit 0 variable pitch, bit 1 vector, bit 2 TrueType; bits 4-7 the family class.
    std::uint8_t PitchAndFamily = 0;
    std::uint8_t CharSet = 0; // 0 the single-byte set, 2 symbols
};

// A kerning pair: the amount is added to the advance of the first character when the second
// follows it.
struct TKerningPair {
    std::uint16_t First = 0;
    std::uint16_t Second = 0;
    std::int32_t KernAmount = 0;
};

struct TGlyphMetrics {
    std::uint32_t BlackBoxX = 0; // size of the smallest box around the outline
    std::uint32_t BlackBoxY = 0;
    TPoint GlyphOrigin;        // the box's corner nearest the origin above it
    std::int16_t CellIncX = 0; // advance
    std::int16_t CellIncY = 0;
};

// The native outline form: closed polygons, each a start point followed by curve records.
namespace TTPrim {
constexpr std::uint16_t Line = 1;    // straight lines to each point
constexpr std::uint16_t QSpline = 2; // quadratic B-spline: off-curve points, the last one on the curve
constexpr std::uint16_t CSpline = 3; // cubic Béziers, three points each
} // namespace TTPrim
constexpr std::uint32_t TTPolygonType = 24;

struct TTPolyCurve {
    std::uint16_t Type = TTPrim::Line;
    std::vector<TGPPointF> Points;
};

struct TTPolygon {
    std::uint32_t Type = TTPolygonType;
    TGPPointF Start;
    std::vector<TTPolyCurve> Curves;
};

struct TGPPathGlyph;

// A font made from a logical description (the font handle of the desktop's interface).
class TGdiFont {
public:
    // The font the installed faces give for the description; nullptr only when there is no
    // usable face at all.
    static std::unique_ptr<TGdiFont> CreateFontIndirect(const TLogFont& logFont);

    virtual ~TGdiFont() = default;
    TGdiFont(const TGdiFont&) = delete;
    TGdiFont& operator=(const TGdiFont&) = delete;

    const TLogFont& LogFont() const { return FLogFont; }
    // The installed family that draws the font.
    virtual QString FaceName() const = 0;
    virtual bool GetTextMetrics(TTextMetric& metrics) const = 0;
    // The pairs among the characters of the program's single-byte text (Windows-1252, as
    // Unicode values) whose amount is not 0, in no particular order.
    virtual std::vector<TKerningPair> GetKerningPairs() const = 0;
    // Metrics and outline of a character. With yDown the outline's y grows downwards (the
    // baseline at 0, ascenders negative), else upwards. False (and nothing filled) when the
    // font cannot give it; a character without outline gives metrics and no polygons.
    virtual bool GetGlyphOutline(char16_t ch, bool yDown, TGlyphMetrics& metrics,
                                 std::vector<TTPolygon>& polygons) const = 0;
    // The glyph of an installed face whose outline GetGlyphOutline gives for the character, and
    // how that outline is placed in logical units: what a path of the outline records as its
    // glyph (platform/gdiplus/GpPath.h). False for a font without an installed face behind it.
    virtual bool GetGlyphOf(char16_t /*ch*/, bool /*yDown*/, TGPPathGlyph& /*glyph*/) const { return false; }

    // Changes whenever the installed faces are looked up anew (another font configuration):
    // fonts made before stay usable, but one made now for the same description may differ.
    static unsigned FacesGeneration();

protected:
    explicit TGdiFont(const TLogFont& logFont) : FLogFont(logFont) {}

private:
    TLogFont FLogFont;
};
