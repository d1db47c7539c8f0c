#pragma once
// Effects drawn from a path (glyph outlines or a field outline): shadows of offset copies,
// extrusions, glows of widening strokes, double and glowing outlines, an enlarged silhouette,
// blurred soft shadows, the shaped areas behind text lines, and the petal outline of the flower
// pattern. All widths and offsets are in the units of the graphics. Every routine leaves the
// graphics' state (transform, clip, settings) as it found it.
//
// Directions: 0 bottom-right, 1 bottom-left, 2 top-left, 3 top-right (y grows downwards).
// Widths, depths and offsets too small for the effect (0, negative, or not a number) draw
// nothing.
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

#include <QString>

#include <cstdint>
#include <memory>

// A closed petal in the rectangle from its top centre to its bottom centre, bulging left on
// the way down and right on the way back; turned about the centre by the angle (radians) when
// that is not 0.
void AddPetalPath(const TGPRectF& rect, const TGPPointF& centre, TGPGraphicsPath& path, double angle);

// Two bands along the inside of the outline (the caller clips to the path): the outer colour
// outerWidth wide at the edge, the inner colour innerWidth wide inside it.
void DrawDoubleOutline(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB outerColor, bool rounded,
                       float innerWidth, float outerWidth, ARGB innerColor);

// Copies of the path stacked one unit apart from the depth back to the path, the farthest
// first; soft copies grow in alpha towards the path.
void DrawExtrusion(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, int direction, bool soft,
                   float depth);

// Strokes of widths 1 to Ceil(width), each with the low byte of 597 div their count as alpha.
void DrawPathGlow(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, float width);

// The text as a string path (em of size units) with a glow of haloWidth behind it, filled with
// the text colour.
void DrawHaloString(TGPGraphics& graphics, const QString& text, const TGPFontFamily& family, float size, int style,
                    const TGPStringFormat* format, const TGPRectF& layoutRect, int haloWidth, ARGB haloColor,
                    ARGB textColor);

// Translucent rings of growing width with an optional solid core of coreFraction × width.
void DrawGlowRings(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, bool keepRoundJoins,
                   float coreFraction, float width);

// A line of lineWidth with a glow around it.
void DrawGlowLine(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB lineColor, bool rounded, float glowWidth,
                  float lineWidth, ARGB glowColor);

// The path (or its outer figures only) stroked with width and filled.
void DrawOversized(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, bool outerFiguresOnly, bool rounded,
                   float width);

// A copy of the path moved by the offset in the direction and turned by -rotation degrees,
// never covering the inside of the path; soft blurs it.
void DrawDropShadow(TGPGraphics& graphics, const TGPGraphicsPath& path, ARGB color, bool soft, int direction,
                    float offset, float rotation);

// A shadow of alpha 96: one copy moved by (dx, dy), or soft, copies stepping towards the path
// with growing alpha.
void DrawOffsetShadow(TGPGraphics& graphics, const TGPGraphicsPath& path, bool soft, ARGB color, float dx, float dy);

// The area behind one text line, in form 0 rectangle, 1 rounded rectangle, 2 chamfered,
// 3 hexagon, 4 stadium, 5 bulged sides; faded out at its rim when fadeWidth is above 0.
void DrawLineArea(TGPGraphics& graphics, const TGPRectF& fieldRect, const TGPRectF& lineRect, ARGB color,
                  float horzOverhang, float vertOverhang, float fadeWidth, int form, float formSize);

// The area filled from the colour (at 0.9 of its alpha) in the middle fading out to
// transparent over fadeWidth at the rim.
void FillFadingArea(TGPGraphics& graphics, const TGPGraphicsPath& path, float fadeWidth, ARGB color);

// The figures of each marker group that do not lie inside the figure before them (the
// counter of an "o" is dropped); each group ends with a marker.
void OuterFiguresOnly(const TGPGraphics& graphics, const TGPGraphicsPath& path, TGPGraphicsPath& outPath);

// An off-screen bitmap over a rectangle of world units at one pixel per unit (fewer for very
// large areas), cleared to a colour, with a drawing context that maps the rectangle onto it.
struct TOffscreenArea {
    std::unique_ptr<TGPBitmap> Bitmap;
    std::unique_ptr<TMyGraphics> Graphics;
    // False (nothing made) for an empty or unbounded rectangle.
    bool Make(const TGPRectF& rect, ARGB clearColor);
};
