#pragma once
// Device-independent bitmaps as metafile records carry them: a header (the 12-byte core
// header or an info header of 40 bytes or more) with its colour masks and colour table, and
// the pixel rows apart from it. Decoding treats the bytes as untrusted: the header, the table
// and the rows must lie within what the record holds, uncompressed rows must all be there,
// run-length rows may not claim more than 256 pixels a byte, and every picture a metafile
// decodes draws on one pixel budget, so that a small file cannot make the player decode
// giant pictures. What does not decode gives a null image; pixels that run-length rows do not
// reach (the data ends, or end-of-line, end-of-bitmap and move escapes skip them) are
// transparent, as on a device the copy leaves them untouched.
#include <QByteArrayView>
#include <QColor>
#include <QImage>

#include <cstdint>

namespace GdiBitmap {

// Pixels that one metafile may decode in all (as many as the largest single picture).
constexpr qint64 PixelBudget = qint64(64) * 1024 * 1024;

enum class TAlpha {
    Ignore,        // 32-bit pixels are opaque, as plain copies draw them
    Premultiplied, // 32-bit pixels carry premultiplied alpha, as alpha blending reads them
};

// The bitmap of header and rows; budget is lowered by the pixels decoded.
QImage Decode(QByteArrayView info, QByteArrayView bits, qint64& budget, TAlpha alpha = TAlpha::Ignore);

// A two-colour bitmap with its 0 bits in zero and its 1 bits in one, whatever its colour
// table says (patterns of monochrome brushes); at most 1024 pixels a side.
QImage DecodeMonochrome(QByteArrayView info, QByteArrayView bits, QColor zero, QColor one);

// The length of header, masks and colour table at the start of a packed bitmap (header and
// rows in one block); 0 when the header is none of the known ones or the block is too short.
qsizetype PackedInfoSize(QByteArrayView dib);

// True when the rows run from the bottom up (the source rectangles of the copies count
// their rows from the bottom then).
bool BottomUp(QByteArrayView info);

} // namespace GdiBitmap
