#pragma once
// Pictures of the drawing layer: loading images from streams and resources, saving them
// through the encoders, the image record of the typed value stream (a byte block holding a
// complete BMP, JPEG, GIF, TIFF or PNG file) with the point and colour array records, a
// persistent picture holder, and drawing images fitted, keyed, greyed or into window-system
// bitmaps.
#include "base/TypedStream.h"
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/vcl/Graphics.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;

using TPointFDynArray = std::vector<TGPPointF>;

// The formats of WriteImageRecord.
enum TImageRecordFormat : int {
    irfNone = 0, // writes nothing
    irfBmp = 1,
    irfJpeg = 2, // at the quality given
    irfGif = 3,
    irfTiff = 4,
    irfPng = 5, // any format above 5 writes a record of length 0
};

// Encodes the bitmap in the format and writes it as an image record: the byte-block tag 10,
// the length as a signed 32-bit little-endian integer, the file. A null bitmap, or a format
// above 5, writes a record of length 0, which reads back as a failed image; a picture that
// cannot be encoded raises EWriteError (the stream's write error) and writes nothing.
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

// --- encoders and saving ----------------------------------------------------------------------
// Every save writes a complete file at the stream's position and returns the status.

// The index of the encoder of the MIME type (compared ignoring case) and its identity in
// Clsid; -1, Clsid unchanged, when there is none.
int GetEncoderClsid(const QString& mimeType, ImageCodecs::TImageFormat& clsid);
TStatus SaveBitmapAsBmp(const TGPBitmap* bitmap, QIODevice& stream);
TStatus SaveBitmapAsGif(const TGPBitmap* bitmap, QIODevice& stream);
TStatus SaveBitmapAsTiff(const TGPBitmap* bitmap, QIODevice& stream);
TStatus SaveImageAsPng(const TGPImage* image, QIODevice& stream);
TStatus SaveBitmapAsJpeg(const TGPBitmap* bitmap, QIODevice& stream, int quality);
// In the image's own file format: PNG, JPEG (at quality 100), TIFF and GIF as they are,
// everything else (bitmaps made in memory included) as BMP.
TStatus SaveImageNative(const TGPImage* image, QIODevice& stream);

// --- loading -------------------------------------------------------------------------------------
// Each returns a new image that the caller owns; data that does not decode gives an image of
// size 0 whose status is the failure. A stream is read from its position to its end; an owned
// stream is freed once decoded.

// Encoded files above this size are not read.
constexpr qint64 MaxEncodedImageBytes = ImageCodecs::MaxDecodedImageBytes;

std::unique_ptr<TGPBitmap> BitmapFromStream(QIODevice& stream);
std::unique_ptr<TGPBitmap> BitmapFromStream(std::unique_ptr<QIODevice> stream);
// A metafile for metafile bytes, else a bitmap.
std::unique_ptr<TGPImage> ImageFromStream(QIODevice& stream);
std::unique_ptr<TGPImage> ImageFromStream(std::unique_ptr<QIODevice> stream);
// A Windows or enhanced metafile from the whole stream (rewound first).
std::unique_ptr<TGPMetafile> MetafileFromStream(QIODevice& stream);
std::unique_ptr<TGPMetafile> MetafileFromStream(std::unique_ptr<QIODevice> stream);
// A picture resource of the program by name (the resource type does not matter here); a
// missing resource gives an image of size 0 with status FileNotFound. ImageFromResource gives
// a picture compiled in as SVG as vectors (drawing/SvgImage.h).
std::unique_ptr<TGPBitmap> BitmapFromResource(const QString& name, const QString& resourceType);
std::unique_ptr<TGPImage> ImageFromResource(const QString& name, const QString& resourceType);

// --- records of images --------------------------------------------------------------------------

void WriteImageRecord(TWriter& writer, const TGPBitmap* bitmap, int format, int quality);
void WriteImageRecordPng(TWriter& writer, const TGPImage* image);
// nullptr when the record is absent (first byte not the byte-block tag, which stays consumed);
// otherwise the decoded image (a metafile for a Windows or enhanced metafile, else a bitmap),
// of size 0 with a failed status when the file does not decode. ReadBitmapRecord always gives
// a bitmap.
std::unique_ptr<TGPImage> ReadImageRecord(TReader& reader);
std::unique_ptr<TGPBitmap> ReadBitmapRecord(TReader& reader);

// --- picture holder -----------------------------------------------------------------------------

// A persistent holder of one image for forms and components. Its data property ("Data") is
// the image in its own file format.
class TMyPicture {
public:
    TGPImage* Image() const { return FImage.get(); }
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }

    // Nothing when Image is the current image; otherwise clears and, for an image, keeps a
    // new bitmap copy of it with its size.
    void SetImage(const TGPImage* image);
    void Clear();
    bool IsEmpty() const { return !FImage; }
    // nullptr clears; another picture gives SetImage of its image.
    void Assign(const TMyPicture* source);
    // Whether the data property is stored: only with an image.
    bool HasData() const { return !IsEmpty(); }
    // Replaces the image by the one decoded from the stream's bytes (of size 0 when they do
    // not decode) and takes its size.
    void ReadData(QIODevice& stream);
    TStatus WriteData(QIODevice& stream) const;

private:
    std::unique_ptr<TGPImage> FImage;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
};

// --- drawing images -----------------------------------------------------------------------------

// A new 32-bit ARGB bitmap of that size, cleared to transparent white, with the image drawn
// fitted and centred into it, anti-aliased.
std::unique_ptr<TGPBitmap> ImageThumbnail(const TGPImage* image, int width, int height);
// Draws the path with the pen on the bitmap, in pixels, anti-aliased.
TStatus DrawPathOnBitmap(TGPBitmap* bitmap, const TGPPen* pen, const TGPGraphicsPath* path);
// Draws a window-system bitmap into Rect; a bitmap marked transparent has its transparent
// colour keyed out.
TStatus DrawVclBitmap(TGPGraphics& graphics, const TBitmap& vclBitmap, const TGPRectF& rect);
// Resets the bitmap, gives it the pixel format (pfCustom: the one matching the image's) and
// the image's size and draws the image into it, anti-aliased.
void DrawImageToVclBitmap(TBitmap& vclBitmap, const TGPImage* image, TVclPixelFormat pixelFormat);
// The window-system pixel format of an image pixel format; pfCustom for those without one.
TVclPixelFormat GPPixelFormatToVcl(TPixelFormat format);
