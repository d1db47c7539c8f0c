#pragma once
// Enhanced metafiles (EMF, with or without EMF+ records) turned into a recorded picture. The
// records are checked first (header, signature, every record's size within the file); the
// drawing itself goes through an EMF to SVG conversion. The picture's coordinates are pixels at
// 96 per inch over the metafile's frame.
#include "platform/gdi/WmfPlayer.h"

#include <QByteArrayView>

#include <optional>

namespace EmfPicture {

// True for the start of an enhanced metafile: a header record with its signature.
bool IsEmf(QByteArrayView data);

std::optional<WmfPlayer::TWmfPicture> Read(QByteArrayView data);

} // namespace EmfPicture
