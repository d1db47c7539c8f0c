#pragma once
// Glyphs filled on raster devices through cached coverage masks. Each glyph's anti-aliased
// coverage is rasterised once per face, glyph, linear map to device pixels, origin rounded to a
// sixteenth of a pixel and fill rule into a small 8-bit image, kept in a bounded cache of the
// calling thread (GlyphMaskBytes, least recently used out first); a fill then draws the colour through that
// image, one image per glyph, instead of filling the outline. The rounded origin moves an edge by
// at most a 32nd of a pixel along each axis. Glyphs too large to keep are filled by their outlines.
// Vector devices keep their text as text and never come here. Not for use outside
// src/platform/gdiplus.
#include <QColor>
#include <QTransform>

#include <cstddef>
#include <vector>

class QPainter;
class TGPBrush;
class TGPGraphics;
struct TGPPathGlyph;

namespace GpInternal {

// The bytes of the masks a thread keeps (with their coloured copies).
constexpr std::size_t GlyphMaskBytes = std::size_t(8) << 20;

// Fills the glyphs, placed in world units, in one colour (not premultiplied) on a painter set up
// for device coordinates (transform, clip, anti-aliasing); its transform is left reset. False,
// with nothing drawn, when the painter is not a raster one, does not anti-alias, composes
// otherwise than source-over, draws half-transparent or has a window, viewport or pixel ratio
// besides its world transform, or when a glyph has no face or a map that is not finite and
// affine.
bool FillGlyphMasks(QPainter& painter, const QTransform& worldToDevice, const std::vector<TGPPathGlyph>& glyphs,
                    QRgb colour, Qt::FillRule rule);
// The same on a graphics that is no vector device, for a solid brush under source-over
// composition, with the graphics' clip and settings; false, with nothing drawn, otherwise.
bool FillGlyphMasks(TGPGraphics& graphics, const TGPBrush& brush, const std::vector<TGPPathGlyph>& glyphs,
                    Qt::FillRule rule);

// Turns the masks off (glyphs are filled by their outlines) or on again, for all threads; for
// comparisons.
void SetGlyphMasksEnabled(bool enabled);
// Forgets the calling thread's masks.
void DropGlyphMasks();
struct TGlyphMaskStats {
    std::size_t Hits = 0, Misses = 0; // since the thread started
    std::size_t Entries = 0, Bytes = 0;
};
// The calling thread's cache.
TGlyphMaskStats GlyphMaskStats();

} // namespace GpInternal
