#pragma once
// Pictures in the typed value stream: the image record (a byte block holding a complete BMP,
// JPEG, GIF, TIFF or PNG file) and the point and colour array records.
#include "document/TypedStream.h"
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QByteArray>
#include <QImage>

#include <optional>
#include <vector>

using TPointFDynArray = std::vector<TGPPointF>;

// The formats of WriteImageRecord.
enum TImageRecordFormat : int {
    irfNone = 0, // writes nothing
    irfBmp = 1,
    irfJpeg = 2, // at the quality given
    irfGif = 3,
    irfTiff = 4,
    irfPng = 5,  // any format above 5 writes a record of length 0
};

// Encodes the bitmap in the format and writes it as an image record: the byte-block tag 10,
// the length as a signed 32-bit little-endian integer, the file. A failed encoding writes a
// record of length 0, which reads back as a failed image.
void WriteImageRecord(TWriter& writer, const QImage& bitmap, int format, int quality = 100);
void WriteImageRecordPng(TWriter& writer, const QImage& image);
// Writes an already encoded file as an image record.
void WriteEncodedImageRecord(TWriter& writer, QByteArrayView file);

// Reads one byte; when it is not the byte-block tag the record is absent (nullopt) and
// nothing more is read. Otherwise reads the length and the file and decodes it; a file that
// does not decode gives a failed image (status set, null image). A negative length or one
// beyond the end of the data raises the stream's read error before anything is allocated.
std::optional<QByteArray> ReadEncodedImageRecord(TReader& reader);
std::optional<ImageCodecs::TDecodedImage> ReadImageRecordDecoded(TReader& reader);

// Point array: Integer count, then X and Y of each point as Float values. The readers replace
// the array only when the whole record was read.
void WritePointFArray(TWriter& writer, const TPointFDynArray& points);
void ReadPointFArray(TReader& reader, TPointFDynArray& points);

// Colour array: Integer count, then each colour as an integer value of the unsigned 32-bit
// colour (64-bit form for alpha of 128 or more); read back cut to its low 32 bits.
void WriteColorArray(TWriter& writer, const TGPColors& colors);
void ReadColorArray(TReader& reader, TGPColors& colors);
