#pragma once
// The image decoders and encoders of the drawing layer: BMP, JPEG (with a quality), GIF, TIFF
// and PNG files to and from QImage, plus reading icons. Decoding treats its input as
// untrusted: damaged or foreign bytes give a failed status and a null image, and no image
// is decoded beyond MaxDecodedImageBytes or MaxImageSide.
#include "platform/gdiplus/GpBase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace ImageCodecs {

// The file format an image was decoded from (its raw format), or an encoder's format.
enum class TImageFormat {
    Unknown = 0,
    Bmp,
    Jpeg,
    Gif,
    Tiff,
    Png,
    Icon,
    Wmf, // metafiles: read only, as metafiles
    Emf,
};

// Largest decoded image: 256 MiB of 32-bit pixels (64 megapixels), and no side longer than
// 65535 pixels (the longest every encoder can write back).
constexpr qint64 MaxDecodedImageBytes = qint64(256) * 1024 * 1024;
constexpr int MaxImageSide = 65535;

struct TDecodedImage {
    QImage Image; // null unless Status is Ok
    TImageFormat RawFormat = TImageFormat::Unknown;
    TStatus Status = TStatus::GenericError;
};

// Decodes the first frame of a BMP, JPEG, GIF, TIFF, PNG or icon file. With a valid
// scaledSize the image is decoded at (about) that size, which JPEG does much faster than a
// full decode. Unknown formats give UnknownImageFormat, damaged data GenericError, a picture
// beyond the size limit OutOfMemory. Every pixel of a decoded picture is defined: BMP rows that
// end early (run-length data that stops, ends rows or moves on; uncompressed rows cut short)
// are read by our own reader (BmpReader.h), and what they do not reach is transparent.
TDecodedImage Decode(QByteArrayView data, QSize scaledSize = QSize());

// A picture in any format Qt's readers know, for bytes whose format nobody chose (image lists,
// the symbols of databases, gallery pictures): the formats of Decode through Decode, the others
// through Qt's own detection. Null when nothing reads it.
QImage DecodeAny(QByteArrayView data);

// The format of a file by its first bytes; Unknown when it is none of the decodable ones.
TImageFormat DetectFormat(QByteArrayView data);

// The size in pixels a file of the formats of Decode declares in its header, read without
// decoding the picture; invalid when the bytes are none of those formats or their header does not
// tell.
QSize DeclaredSize(QByteArrayView data);
// Whether Decode decodes a picture of that size (see MaxDecodedImageBytes and MaxImageSide).
bool WithinLimits(QSize size);

// Encodes the image as a complete file of the given format onto the device, or appended to
// the array. Quality (0..100) is used by JPEG only; -1 takes the encoder's default. GIF keeps
// up to 256 colours exactly and reduces others to 256; pixels with alpha below 128 become
// its transparent colour. Gives InvalidParameter for a null image or a format without
// encoder, Win32Error when the device refuses the bytes.
TStatus Encode(const QImage& image, TImageFormat format, QIODevice& device, int quality = -1);
TStatus Encode(const QImage& image, TImageFormat format, QByteArray& out, int quality = -1);

// The encoders, in order: "image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png".
constexpr int EncoderCount = 5;
// The index of the encoder of a MIME type, compared ignoring case, and its format; -1 (and
// format left unchanged) when there is none.
int GetEncoder(const QString& mimeType, TImageFormat& format);
QString EncoderMimeType(int index);

} // namespace ImageCodecs
