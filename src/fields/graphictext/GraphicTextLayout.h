#pragma once
// Placed glyphs of a graphic font (the layout operations are TGraphicFont's, GraphicFont.h):
// where each glyph's picture lies, how it is turned, the two variations that make characters
// dance, and how a placed glyph is drawn and outlined.
//
// Glyph layout values for a size s (TGraphicFont::ScaleGlyph), with D, Lm and Rm the glyph's
// descent, left and right margin percentages and pw x ph its picture size: the scaled height
// H = s / (100 - D) * 100 (the part above the base line is s), the scaled width W = H * pw / ph,
// the left offset W * Lm / 100, the right edge W - W * Rm / 100 and the advance right edge minus
// left offset. The first glyph of a line sets the font's space width and character spacing from
// the font's average width and percentages, scaled as that glyph is.
//
// Lines. The line width counts the first glyph's right edge, the spacing, the advance and
// spacing of each middle glyph and the last glyph's width minus its left offset (a space counts
// its width); the line starts at the alignment's offset plus the first glyph's left offset, so
// that a line wider than the rectangle starts left of it when centred or right-aligned. Every
// picture's top lies at the line's top.
//
// Paths. The text is laid out as one straight line first; its centres give the distances of the
// glyphs along the path (flattened with flatness 0.1). Each glyph's centre goes to the point at
// its distance, turned with the path's direction when asked. While its rectangle overlaps the
// glyph placed before (or the barrier, a strip 5 wide beside the rectangle at the side the
// placing starts from) it moves on by 0.1 along the path. Overlaps are tested exactly on the two
// turned rectangles (separating axes), rectangles that only touch do not overlap. Alignment 0
// places from the start and drops the glyphs that do not reach the path's end; 2 places
// backwards from the end and drops the head; 1 places the middle glyph at the path's middle,
// then the rest forwards and backwards, dropping both ends. A glyph that would need to move
// further than ten times its own size (or 2 m) to clear its neighbour is dropped with the rest in
// its direction, so that no path can keep the layout pushing for ever. A glyph that would be
// scaled beyond 1 km is left out like a missing one.
#include "fields/graphictext/GraphicFont.h"
#include "platform/gdiplus/GpTypes.h"

#include <QPointF>

#include <vector>

class TGPGraphics;
class TGPGraphicsPath;

class TGraphicTextChar {
public:
    TGraphicTextChar(TGFCharInfo& glyph, float centreX, float centreY);

    // Draws the glyph's whole picture, margins included, stretched into GlyphRect about the
    // centre (relative to the rectangle's top-left corner), turned by -Angle.
    void Draw(TGPGraphics& graphics, const TGPRectF& rect) const;
    // Adds the picture's rectangle (turned by -Angle) as a closed figure.
    void AddToPath(TGPGraphicsPath& path, const TGPRectF& rect) const;

    TGFCharInfo* Glyph; // not owned
    float CentreX;
    float CentreY;
    float Angle = 0;    // degrees
    TGPRectF GlyphRect; // (-W/2, -H/2, W, H)
};

// The i-th glyph gets angles[i mod n] added to its angle; an empty list changes nothing.
void ApplyGlyphRotations(TGraphicTextList& list, const std::vector<float>& angles);
// The i-th glyph gets offsets[i mod n] added to its centre; an empty list changes nothing.
void ApplyGlyphOffsets(TGraphicTextList& list, const std::vector<TGPPointF>& offsets);

// A rectangle of half sizes about a centre, turned by an angle (degrees, clockwise on screen
// with y growing downwards).
struct TTurnedRect {
    QPointF Centre;
    double HalfWidth = 0;
    double HalfHeight = 0;
    double Angle = 0;
};
// Whether the two rectangles share an area of more than touching edges.
bool TurnedRectsOverlap(const TTurnedRect& a, const TTurnedRect& b);
