#pragma once
// Our own reading of the BMP files whose pixels a row-by-row reader would leave partly
// unwritten: run-length rows (8 and 4 bits a pixel) and uncompressed rows that the data does
// not hold in full. Run-length data may end before the last row, say end-of-bitmap early,
// end a row early, or skip pixels with a move; uncompressed data may stop inside the rows or
// name an offset beyond itself. Whatever the data, every pixel of the result is defined: a
// pixel the data sets has its colour, any other is transparent (the picture is then 32-bit
// ARGB). Run-length rows that set every pixel keep their colour table (8-bit indexed), as a
// complete uncompressed file does.
//
// Contract: the data is untrusted. The header must be one of the known sizes (12, 40, 52, 56,
// 64, 108, 124 bytes) with a bit count and compression that belong together; the colour table
// must be whole; no picture beyond the decoders' limits (ImageCodecs.h) is allocated. Data
// that sets no pixel at all is no picture. Runs that go past the end of a row are cut there,
// moves past the picture leave the rest unset, and an index beyond the colour table is
// transparent (as an 8-bit indexed picture draws it).
#include "platform/gdiplus/GpBase.h"

#include <QByteArrayView>
#include <QImage>

namespace BmpReader {

// True when the file's rows are uncompressed and all of them lie inside the data after the
// header and colour table: a reader that fills the picture row by row then writes every pixel.
// False for run-length rows, rows cut short, offsets that do not fit, and foreign headers.
bool RowsWhole(QByteArrayView file);

// Decodes a whole BMP file (the 14-byte file header first). Ok with the picture; GenericError
// for a damaged header or colour table or data that sets no pixel; OutOfMemory for a picture
// beyond the size limits. The image is null unless the status is Ok.
TStatus Decode(QByteArrayView file, QImage& image);

} // namespace BmpReader
