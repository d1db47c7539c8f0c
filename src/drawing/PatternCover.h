#pragma once
// Elements of a grid that later ones hide. An element with a wide outline reaches far beyond its
// own size, and through a small window many elements' strokes lie over one another; where the
// strokes of later elements cover a part of what shows wholly (opaque, beyond their smooth edges),
// nothing drawn before them shows there. An element whose whole reach within what shows is so
// covered is left out: the pixels are the ones drawing it would leave.
//
// What shows is cut into square tiles (world units). A tile is covered by an element when the
// element's cover (a disc about its centre that its strokes paint opaque) holds the whole tile; an
// element shows when its reach (a disc that holds all it paints) meets a tile that no later
// element covers. The work is bounded: beyond MaxTiles tiles or MaxVisits tile visits nothing is
// left out.
//
// Where every stroke of the elements paints one opaque colour and anything else (their fills)
// lies within a small disc about their centres (fillReach), a tile that an element covers after
// the last one whose other colours may reach the tile keeps that colour from then on: strokes
// drawn over it later leave it as it is (up to the rounding of their smooth edges), those drawn
// before are painted over. That one element alone shows there, and one element of each cell of a
// lattice about as wide as the cover is chosen for it where it may be: a few elements then stand
// for a solid mass of strokes.
#include "platform/gdiplus/GpTypes.h"

#include <QPainterPath>

#include <cstddef>
#include <cstdint>
#include <vector>

// Where about its centre an element may paint, as filled paths (world units about the centre),
// and how far their true edges may lie beyond them.
struct TElementShape {
    std::vector<QPainterPath> Reach;
    double Edge = 0;
};

class TGridCover {
public:
    // The centres of the elements in drawing order, each reaching no farther than reach and
    // covering the disc of radius cover about it (and, given a shape, reaching no farther than
    // its Reach as well); shown the part of the world that shows (with its
    // smooth edges' margin), pixel a device pixel in world units. fillReach: how far from their
    // centres the elements may leave anything but the one opaque colour of their strokes (0 where
    // they leave nothing else, their strokes painting over their fills; negative when their
    // strokes are not of one opaque colour).
    TGridCover(const std::vector<TGPPointF>& centres, double reach, double cover, const TGPRectF& shown, double pixel,
               const TElementShape* shape = nullptr, double fillReach = -1);
    // Whether the element of the index (in drawing order) is hidden by later ones.
    bool Hidden(std::size_t index) const { return index < FHidden.size() && FHidden[index]; }
    // How many elements are hidden.
    std::size_t HiddenCount() const { return FHiddenCount; }

    static constexpr std::size_t MaxTiles = std::size_t(1) << 20;
    static constexpr double MaxVisits = 64e6;
    static constexpr int MaxShapeSide = 1024;

private:
    std::vector<bool> FHidden;
    std::size_t FHiddenCount = 0;
};

// The radius of the disc about the origin that the stroke of path by pen paints opaque wherever it
// is drawn (0 when it cannot be told or there is none): a closed figure stroked with a solid
// opaque pen without dashes, centred on it, covers all within half the width of the figure (less
// at bevel joins) as flattened within flatness; the disc is that less the figure's farthest point.
class TGPGraphicsPath;
class TGPPen;
double StrokeCover(const TGPGraphicsPath& path, const TGPPen& pen, double flatness);
// Whether the pen paints its stroke opaque (a solid colour without transparency, a width above 0).
bool PaintsOpaque(const TGPPen& pen);
// The one opaque colour all the pens paint (false when they paint others, or there is none).
bool OneOpaqueColour(const std::vector<const TGPPen*>& pens, std::uint32_t& colour);
