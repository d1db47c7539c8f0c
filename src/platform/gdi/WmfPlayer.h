#pragma once
// Plays a Windows metafile (with or without the placeable header) into a recorded picture,
// through the device context that enhanced metafiles play into too (GdiPlayer.h).
// The picture's coordinates are pixels at 96 per inch over the metafile's frame: the placeable
// header's bounding box at its units per inch, else the first window the records set (one
// logical unit a pixel), else the extent of what was drawn. Nothing is drawn outside a frame.
// The records understood are those that draw: lines, rectangles, ellipses, arcs, polygons,
// regions, text (with its advances), device-independent bitmaps, with pens, brushes (solid,
// hatched, bitmap patterns), fonts, the window origin and extent, background mode and colours,
// saved states and clipping (rectangles, regions). Other records are passed over. Every count
// and size is checked against its record and the record against the file; a damaged file gives
// no picture, or the picture of the records before the damage.
#include <QByteArrayView>
#include <QPicture>
#include <QSizeF>

#include <optional>

namespace WmfPlayer {

struct TWmfPicture {
    QPicture Picture;
    QSizeF Size;        // pixels at 96 per inch
    bool Drawn = false; // some record drew (a line, shape, text, bitmap or pixel)
};

// True for the start of a Windows metafile: the placeable key, or a memory or disk metafile
// header of 9 words.
bool IsWmf(QByteArrayView data);

std::optional<TWmfPicture> Play(QByteArrayView data);

} // namespace WmfPlayer
