#pragma once
// A PNG writer made for speed, for pictures drawn and stored at every save (a document's
// preview): 8-bit RGB (RGBA when the image has alpha, not premultiplied), each row filtered
// Sub or Up (whichever bytes sum to less), deflated at a zlib level in one IDAT chunk. The
// files read back with the exact pixels in every PNG reader.
#include "platform/gdiplus/GpBase.h"

#include <QByteArray>
#include <QImage>

namespace ImageCodecs {

// Appends the PNG file of the image to out at the zlib level (0..9, clamped). Gives
// InvalidParameter for a null image, one with a side beyond 65535 pixels or one whose stream
// would pass 1 GiB, OutOfMemory when the pixels cannot be converted, GenericError when zlib
// fails; out is then unchanged.
TStatus EncodeQuickPng(const QImage& image, QByteArray& out, int level = 1);

} // namespace ImageCodecs
