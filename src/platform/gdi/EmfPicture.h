#pragma once
// Enhanced metafiles (EMF) played into a recorded picture by our own player (the device
// context of GdiPlayer.h, shared with the Windows metafiles). The picture's coordinates are
// pixels at 96 per inch over the metafile's frame (the header's frame in hundredths of a
// millimetre, else its bounds in pixels of the recording device), and nothing is drawn
// outside that frame. The records played are those that programs write: mapping (map modes,
// window and viewport, world transforms), pens (extended ones too), brushes (solid, hatched,
// bitmap patterns), fonts and text, lines, shapes, poly-records in both point sizes, paths,
// clipping (rectangles, regions, paths, the meta region), saved states and bitmaps (stretched,
// copied, alpha-blended, with a transparent colour). EMF+ records travel in comments and are
// passed over: their files carry the same drawing as plain records. Other records are passed
// over too. The header must be whole with its signature; the records are read up to the end
// record or up to the first one whose size does not fit in the file, and every count, offset
// and length inside a record is checked against the record.
#include "platform/gdi/WmfPlayer.h"

#include <QByteArrayView>

#include <optional>

namespace EmfPicture {

// True for the start of an enhanced metafile: a header record with its signature.
bool IsEmf(QByteArrayView data);

// The played picture; nullopt for bytes that are no enhanced metafile or have neither frame
// nor bounds.
std::optional<WmfPlayer::TWmfPicture> Read(QByteArrayView data);

} // namespace EmfPicture
