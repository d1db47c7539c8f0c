#pragma once
// A PNG writer made for speed, for pictures drawn and stored at every save (a document's
// preview): 8-bit RGB (RGBA when the image has alpha, not premultiplied), each row filtered
// Sub or Up (whichever bytes sum to less), deflated in one piece by libdeflate (several times
// faster than zlib at a smaller size) into one IDAT chunk. The files read back with the exact
// pixels in every PNG reader.
#include "platform/gdiplus/GpBase.h"

#include <QByteArray>
#include <QImage>

namespace ImageCodecs {

// Appends the PNG file of the image to out at the compression level (0 stores, 1 is the
// fastest, 12 the smallest; clamped). Gives InvalidParameter for a null image, one with a
// side beyond 65535 pixels or one whose stream would pass 1 GiB, OutOfMemory when the pixels
// cannot be converted or the buffers not allocated, GenericError when compressing fails; out
// is then unchanged.
TStatus EncodeQuickPng(const QImage& image, QByteArray& out, int level = 1);

} // namespace ImageCodecs
