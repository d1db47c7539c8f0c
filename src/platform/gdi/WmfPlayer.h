#pragma once
// Plays a Windows metafile (with or without the placeable header) into a recorded picture.
// The picture's coordinates are pixels at 96 per inch over the metafile's frame: the placeable
// header's bounding box at its units per inch, else the first window the records set (one
// logical unit a pixel), else the extent of what was drawn. The records understood are those
// that draw: lines, rectangles, ellipses, arcs, polygons, text, device-independent bitmaps,
// with pens, brushes, fonts, the window origin and extent, saved states and clip rectangles.
// Other records are passed over. Every count and size is checked against its record and the
// record against the file; a damaged file gives no picture.
#include <QByteArrayView>
#include <QPicture>
#include <QSizeF>

#include <optional>

namespace WmfPlayer {

struct TWmfPicture {
    QPicture Picture;
    QSizeF Size; // pixels at 96 per inch
};

// True for the start of a Windows metafile: the placeable key, or a memory or disk metafile
// header of 9 words.
bool IsWmf(QByteArrayView data);

std::optional<TWmfPicture> Play(QByteArrayView data);

} // namespace WmfPlayer
