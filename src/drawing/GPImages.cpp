/*
 * Moves pictures between encoded bytes, image objects, typed records and drawing surfaces. Loading
 * collects the bytes of a stream, record or resource and hands them to a decoder; a stream or
 * resource that cannot be used gives an image object with a failed status instead of a null
 * pointer, while an absent record gives null. Saving goes the other way through one shared encoder
 * call, and the record writers wrap the resulting file in a byte block. The drawing half fits,
 * keys, greys or shrinks images, with thumbnails averaged down first when the source is larger in
 * both directions.
 */
#include "drawing/GPImages.h"

#include "drawing/BitmapEffects.h"
#include "drawing/GdiPStuff.h"
#include "drawing/SvgImage.h"
#include "platform/resources/Resources.h"

#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

using ImageCodecs::TImageFormat;

namespace {

// Numbers outside 1 to 5, negative ones included, give Unknown, which the record writer turns into
// an empty block instead of an error.
TImageFormat CodecOf(int recordFormat)
{
    switch (recordFormat) {
    case irfBmp: return TImageFormat::Bmp;
    case irfJpeg: return TImageFormat::Jpeg;
    case irfGif: return TImageFormat::Gif;
    case irfTiff: return TImageFormat::Tiff;
    case irfPng: return TImageFormat::Png;
    default: return TImageFormat::Unknown;
    }
}

// A count read from a record. The elements follow, so the array grows with the data that is
// really there and a count beyond it ends in the read error, not in a huge allocation; the
// caller's array is replaced only when all elements were read.
qsizetype ReadCount(TReader& reader)
{
    const qint32 count = reader.ReadInteger();
    // A negative count has to stop here: the callers convert it to an unsigned size for reserve,
    // where -1 would become an enormous number.
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    return count;
}

// Limits only the memory reserved up front, not the array. A record that claims 1,000,000 points
// reserves 4096 and grows further only while elements are really read.
constexpr qsizetype MaxReserve = 4096;

} // namespace

void WriteEncodedImageRecord(TWriter& writer, QByteArrayView file)
{
    writer.WriteBinary(file);
}

// Format irfNone leaves no trace in the stream, not even an empty block, so whoever reads the data
// must know that no record follows. A null picture or an unknown format skips the encoder and
// leaves the file empty, which still writes a block of length 0. Encoding is finished before the
// first byte is written, so a failure leaves no half record behind.
void WriteImageRecord(TWriter& writer, const QImage& bitmap, int format, int quality)
{
    if (format == irfNone)
        return;
    QByteArray file;
    const TImageFormat codec = CodecOf(format);
    // A picture that cannot be encoded would be lost with the record: the save fails instead.
    if (codec != TImageFormat::Unknown && !bitmap.isNull()
        && ImageCodecs::Encode(bitmap, codec, file, quality) != TStatus::Ok)
        throw EWriteError(SWriteError.toString());
    WriteEncodedImageRecord(writer, file);
}

void WriteImageRecordPng(TWriter& writer, const QImage& image)
{
    WriteImageRecord(writer, image, irfPng);
}

std::optional<QByteArray> ReadEncodedImageRecord(TReader& reader)
{
    return reader.ReadBinaryBlock();
}

// Keeps two cases apart: nullopt means there was no record, while a record whose file does not
// decode still gives a value that carries the failure.
std::optional<ImageCodecs::TDecodedImage> ReadImageRecordDecoded(TReader& reader)
{
    const std::optional<QByteArray> file = ReadEncodedImageRecord(reader);
    if (!file)
        return std::nullopt;
    return ImageCodecs::Decode(*file);
}

// The count comes first because the reader depends on it to know where the array ends; X before Y
// must match ReadPointFArray.
void WritePointFArray(TWriter& writer, const TPointFDynArray& points)
{
    writer.WriteInteger(qint64(points.size()));
    for (const TGPPointF& p : points) {
        writer.WriteFloat(p.X);
        writer.WriteFloat(p.Y);
    }
}

namespace {

// A stored float as a 32-bit float; values beyond its range become its largest value of that sign.
float StoredSingle(double value)
{
    // Converting a double beyond the float range is undefined in C++, so finite values are limited
    // first: 1e39 becomes FLT_MAX and -1e39 becomes -FLT_MAX. Infinities and NaN skip the limit,
    // as float can hold them.
    if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX))
        return value > 0 ? FLT_MAX : -FLT_MAX;
    return float(value);
}

} // namespace

void ReadPointFArray(TReader& reader, TPointFDynArray& points)
{
    const qsizetype count = ReadCount(reader);
    // Elements go into a local array that is moved over at the end, so a read error halfway leaves
    // the caller's points as they were.
    TPointFDynArray read;
    read.reserve(std::size_t(std::min(count, MaxReserve)));
    for (qsizetype i = 0; i < count; ++i) {
        TGPPointF p;
        p.X = StoredSingle(reader.ReadFloat());
        p.Y = StoredSingle(reader.ReadFloat());
        read.push_back(p);
    }
    points = std::move(read);
}

void WriteColorArray(TWriter& writer, const TGPColors& colors)
{
    writer.WriteInteger(qint64(colors.size()));
    for (ARGB color : colors)
        writer.WriteInteger(qint64(color));
}

// Follows the pattern of ReadPointFArray. The mask keeps the low 32 bits, so a colour stored as -1
// reads as 0xFFFFFFFF.
void ReadColorArray(TReader& reader, TGPColors& colors)
{
    const qsizetype count = ReadCount(reader);
    TGPColors read;
    read.reserve(std::size_t(std::min(count, MaxReserve)));
    for (qsizetype i = 0; i < count; ++i)
        read.push_back(ARGB(quint64(reader.ReadInt64()) & 0xFFFFFFFFu));
    colors = std::move(read);
}

// --- encoders and saving ------------------------------------------------------------------------

namespace {

// The common end of the save functions. A quality of -1 stands for none given and is passed on to
// the encoder as it is.
TStatus SaveAs(const TGPImage* image, QIODevice& stream, TImageFormat format, int quality = -1)
{
    if (!image)
        return TStatus::InvalidParameter;
    return ImageCodecs::Encode(image->Image(), format, stream, quality);
}

// An image of size 0 that carries a failure.
class TFailedBitmap : public TGPBitmap {
public:
    explicit TFailedBitmap(TStatus status) : TGPBitmap(QImage()) { SetStatus(status); }
};

// The bytes from the stream's position to its end; false when there are more than an
// encoded picture may have.
bool ReadRest(QIODevice& stream, QByteArray& bytes)
{
    bytes.clear();
    // An unreadable stream counts as an empty one: the result is true with no bytes, and the
    // decoder then has to deal with empty data.
    if (!stream.isReadable())
        return true;
    if (!stream.isSequential()) {
        // With random access the remaining size is known, so an oversized file is refused before
        // any of it is read. A position beyond the end gives a negative rest, which is raised to
        // 0.
        const qint64 rest = stream.size() - stream.pos();
        if (rest > MaxEncodedImageBytes)
            return false;
        bytes = stream.read(std::max<qint64>(rest, 0));
        return true;
    }
    // A sequential stream has no known size, so it is read in pieces of 1 MiB and the limit is
    // tested before each piece is added. The wait of 0 ms picks up data that has already arrived
    // without blocking, and an empty piece ends the loop, which could otherwise spin forever.
    constexpr qint64 chunk = 1 << 20;
    while (!stream.atEnd() || stream.waitForReadyRead(0)) {
        const QByteArray part = stream.read(chunk);
        if (part.isEmpty())
            break;
        if (bytes.size() + part.size() > MaxEncodedImageBytes)
            return false;
        bytes.append(part);
    }
    return true;
}

} // namespace

int GetEncoderClsid(const QString& mimeType, TImageFormat& clsid)
{
    return ImageCodecs::GetEncoder(mimeType, clsid);
}

TStatus SaveBitmapAsBmp(const TGPBitmap* bitmap, QIODevice& stream)
{
    return SaveAs(bitmap, stream, TImageFormat::Bmp);
}
TStatus SaveBitmapAsGif(const TGPBitmap* bitmap, QIODevice& stream)
{
    return SaveAs(bitmap, stream, TImageFormat::Gif);
}
TStatus SaveBitmapAsTiff(const TGPBitmap* bitmap, QIODevice& stream)
{
    return SaveAs(bitmap, stream, TImageFormat::Tiff);
}
TStatus SaveImageAsPng(const TGPImage* image, QIODevice& stream)
{
    return SaveAs(image, stream, TImageFormat::Png);
}

// Brings the quality into 0 to 100 first, so a caller's -1 becomes 0 here and is not taken for the
// "none given" value of SaveAs.
TStatus SaveBitmapAsJpeg(const TGPBitmap* bitmap, QIODevice& stream, int quality)
{
    return SaveAs(bitmap, stream, TImageFormat::Jpeg, std::clamp(quality, 0, 100));
}

// Encodes the pixels again in the format the image came from; the bytes it was loaded from are not
// copied. The null test is needed here because the raw format is asked for before SaveAs can make
// its own.
TStatus SaveImageNative(const TGPImage* image, QIODevice& stream)
{
    if (!image)
        return TStatus::InvalidParameter;
    switch (image->GetRawFormat()) {
    case TImageFormat::Png: return SaveAs(image, stream, TImageFormat::Png);
    case TImageFormat::Jpeg: return SaveAs(image, stream, TImageFormat::Jpeg, 100);
    case TImageFormat::Tiff: return SaveAs(image, stream, TImageFormat::Tiff);
    case TImageFormat::Gif: return SaveAs(image, stream, TImageFormat::Gif);
    default: return SaveAs(image, stream, TImageFormat::Bmp);
    }
}

// --- loading --------------------------------------------------------------------------------------

std::unique_ptr<TGPBitmap> BitmapFromStream(QIODevice& stream)
{
    QByteArray bytes;
    if (!ReadRest(stream, bytes))
        return std::make_unique<TFailedBitmap>(TStatus::OutOfMemory);
    return TGPBitmap::FromData(bytes);
}

std::unique_ptr<TGPBitmap> BitmapFromStream(std::unique_ptr<QIODevice> stream)
{
    if (!stream)
        return std::make_unique<TFailedBitmap>(TStatus::InvalidParameter);
    return BitmapFromStream(*stream);
}

// Reads the bytes once and then looks at them to choose the decoder, so it also works for streams
// that cannot be rewound.
std::unique_ptr<TGPImage> ImageFromStream(QIODevice& stream)
{
    QByteArray bytes;
    if (!ReadRest(stream, bytes))
        return std::make_unique<TFailedBitmap>(TStatus::OutOfMemory);
    if (TGPMetafile::IsMetafileData(bytes))
        return TGPMetafile::FromData(bytes);
    return TGPBitmap::FromData(bytes);
}

std::unique_ptr<TGPImage> ImageFromStream(std::unique_ptr<QIODevice> stream)
{
    if (!stream)
        return std::make_unique<TFailedBitmap>(TStatus::InvalidParameter);
    return ImageFromStream(*stream);
}

std::unique_ptr<TGPMetafile> MetafileFromStream(QIODevice& stream)
{
    // Only a random-access stream can go back to its start; a sequential one is read from where it
    // stands.
    if (!stream.isSequential())
        stream.seek(0);
    QByteArray bytes;
    if (!ReadRest(stream, bytes))
        return TGPMetafile::Failed(TStatus::OutOfMemory);
    return TGPMetafile::FromData(bytes);
}

std::unique_ptr<TGPMetafile> MetafileFromStream(std::unique_ptr<QIODevice> stream)
{
    if (!stream)
        return TGPMetafile::Failed(TStatus::InvalidParameter);
    return MetafileFromStream(*stream);
}

std::unique_ptr<TGPBitmap> BitmapFromResource(const QString& name, const QString& resourceType)
{
    Q_UNUSED(resourceType);
    const QImage image = ResourceImage(name);
    if (image.isNull())
        return std::make_unique<TFailedBitmap>(TStatus::FileNotFound);
    return std::make_unique<TGPBitmap>(image);
}

std::unique_ptr<TGPImage> ImageFromResource(const QString& name, const QString& resourceType)
{
    // A picture compiled in as SVG stays vectors.
    if (const QByteArray svg = ResourceSvgData(name); !svg.isEmpty())
        return TGPSvgImage::FromData(svg);
    return BitmapFromResource(name, resourceType);
}

// --- records of images ----------------------------------------------------------------------------

void WriteImageRecord(TWriter& writer, const TGPBitmap* bitmap, int format, int quality)
{
    WriteImageRecord(writer, bitmap ? bitmap->Image() : QImage(), format, quality);
}

void WriteImageRecordPng(TWriter& writer, const TGPImage* image)
{
    WriteImageRecordPng(writer, image ? image->Image() : QImage());
}

std::unique_ptr<TGPImage> ReadImageRecord(TReader& reader)
{
    const std::optional<QByteArray> file = ReadEncodedImageRecord(reader);
    if (!file)
        return nullptr;
    // A metafile record gives the metafile, anything else a bitmap.
    if (TGPMetafile::IsMetafileData(*file))
        return TGPMetafile::FromData(*file);
    return TGPBitmap::FromData(*file);
}

// Unlike ReadImageRecord, does not look for metafile data, so the caller can rely on the bitmap
// type.
std::unique_ptr<TGPBitmap> ReadBitmapRecord(TReader& reader)
{
    const std::optional<QByteArray> file = ReadEncodedImageRecord(reader);
    if (!file)
        return nullptr;
    return TGPBitmap::FromData(*file);
}

// --- picture holder -------------------------------------------------------------------------------

void TMyPicture::SetImage(const TGPImage* image)
{
    // Without this test, setting the held image again would free it in Clear and then read from
    // it. It also makes assigning a holder to itself harmless.
    if (image == FImage.get())
        return;
    Clear();
    if (!image)
        return;
    // Keeps the pixels only: a metafile or vector picture is held as a bitmap from here on, and
    // the caller keeps its own image.
    FImage = std::make_unique<TGPBitmap>(image->Image());
    FWidth = std::int32_t(image->GetWidth());
    FHeight = std::int32_t(image->GetHeight());
}

void TMyPicture::Clear()
{
    FImage.reset();
    FWidth = 0;
    FHeight = 0;
}

void TMyPicture::Assign(const TMyPicture* source)
{
    if (!source)
        Clear();
    else
        SetImage(source->Image());
}

// Data that does not decode still leaves an image object of size 0 here, so IsEmpty is false
// afterwards; the status tells whether the load worked.
void TMyPicture::ReadData(QIODevice& stream)
{
    FImage = BitmapFromStream(stream);
    FWidth = std::int32_t(FImage->GetWidth());
    FHeight = std::int32_t(FImage->GetHeight());
}

TStatus TMyPicture::WriteData(QIODevice& stream) const
{
    return SaveImageNative(FImage.get(), stream);
}

// --- drawing images -------------------------------------------------------------------------------

TStatus TMyGraphics::DrawBitmap(TGPBitmap* Bitmap, const TGPRectF& Rect, bool KeyWhite, bool Grey, bool Fast)
{
    if (!Bitmap || Bitmap->GetWidth() == 0 || Bitmap->GetHeight() == 0)
        return TStatus::InvalidParameter;
    const float width = float(Bitmap->GetWidth());
    const float height = float(Bitmap->GetHeight());
    if (Fast) {
        // The fast way hands the caller's own bitmap to the keying function and then draws it,
        // while the slow way below keys through draw attributes that last for this call only.
        if (KeyWhite)
            KeyOutColorRange(Bitmap, 0x00F0F0F0, 0x00FFFFFF);
        return DrawImage(Bitmap, Rect, 0, 0, width, height, TUnit::Pixel, Grey ? SharedGreyAttributes : nullptr);
    }
    TGPImageAttributes attributes;
    const TColorMatrix grey = GreyColorMatrix();
    if (Grey)
        attributes.SetColorMatrix(&grey);
    if (KeyWhite) {
        // The two colours are the low and high ends of a range tested channel by channel: 0xF5F5F5
        // is dropped, while 0xFFFFEF stays because its blue is below 0xF0.
        attributes.SetColorKey(0xFFF0F0F0, 0xFFFFFFFF, TColorAdjustType::Bitmap);
        // Settings of the bitmap type replace the default ones for bitmaps: the greyscale
        // matrix must be among them, or a keyed picture would not be greyed.
        if (Grey)
            attributes.SetColorMatrix(&grey, TColorMatrixFlags::Default, TColorAdjustType::Bitmap);
    }
    return DrawImage(Bitmap, Rect, 0, 0, width, height, TUnit::Pixel, KeyWhite || Grey ? &attributes : nullptr);
}

TStatus TMyGraphics::DrawImageFitted(TGPImage* Image, const TGPRectF& Rect)
{
    TGPRectF used;
    return DrawImageFittedRect(Image, Rect, used);
}

// Used receives the rectangle the image really covers within Rect; it is left unchanged when the
// image is null or empty.
TStatus TMyGraphics::DrawImageFittedRect(TGPImage* Image, const TGPRectF& Rect, TGPRectF& Used)
{
    if (!Image || Image->GetWidth() == 0 || Image->GetHeight() == 0)
        return TStatus::InvalidParameter;
    Used = FitRectF(MakeRectF(0, 0, float(Image->GetWidth()), float(Image->GetHeight())), Rect);
    return DrawImage(Image, Used);
}

namespace {

// Averages blocks of factor x factor pixels of a 32-bit picture (opaque or premultiplied) into
// one, channel by channel, in a single pass over the rows.
QImage BoxReduced32(const QImage& source, int factor)
{
    // Whole blocks only: 1000 pixels at factor 3 give 333 columns, and the last source column is
    // not read.
    const int width = source.width() / factor;
    const int height = source.height() / factor;
    QImage result(width, height, source.format());
    if (result.isNull())
        return result;
    const std::uint32_t count = std::uint32_t(factor) * std::uint32_t(factor);
    // Four running sums per result column, cleared for each result row. With a factor of at most
    // 256 a sum reaches 65536 * 255 = 16,711,680, well inside 32 bits; a larger limit in Reduced
    // must be checked against this.
    std::vector<std::uint32_t> sums(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y * factor + dy));
            std::uint32_t* sum = sums.data();
            for (int x = 0; x < width; ++x, sum += 4) {
                // Start of the block in this row: at factor 2, result pixel (3, 1) takes columns 6
                // and 7 of rows 2 and 3.
                const QRgb* p = line + std::size_t(x) * std::size_t(factor);
                std::uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
                for (int dx = 0; dx < factor; ++dx) {
                    c0 += p[dx] & 0xFF;
                    c1 += (p[dx] >> 8) & 0xFF;
                    c2 += (p[dx] >> 16) & 0xFF;
                    c3 += p[dx] >> 24;
                }
                sum[0] += c0;
                sum[1] += c1;
                sum[2] += c2;
                sum[3] += c3;
            }
        }
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        const std::uint32_t* sum = sums.data();
        // Division rounds down, so channel values 10, 20, 30 and 41 give 101 / 4 = 25. As all four
        // channels round the same way, a premultiplied colour never ends up above its alpha.
        for (int x = 0; x < width; ++x, sum += 4)
            out[x] = (sum[0] / count) | (sum[1] / count) << 8 | (sum[2] / count) << 16 | (sum[3] / count) << 24;
    }
    return result;
}

// The picture reduced to the size by averaging.
QImage Reduced(const QImage& source, QSize size)
{
    // The largest whole factor that keeps both sides at least as large as the target, up to 256.
    // For 4000 x 3000 to 120 x 90 it is 33, giving 121 x 90, and the smooth scaling does the small
    // rest. The size must not contain 0, as it is a divisor here.
    const int factor = std::min({source.width() / size.width(), source.height() / size.height(), 256});
    // Premultiplied colours weigh each pixel by its alpha, so the hidden colour of transparent
    // pixels does not bleed into the average.
    const QImage step = source.hasAlphaChannel() ? source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                                 : source.convertToFormat(QImage::Format_RGB32);
    return (factor >= 2 ? BoxReduced32(step, factor) : step)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

std::unique_ptr<TGPBitmap> ImageThumbnail(const TGPImage* image, int width, int height)
{
    auto thumbnail = std::make_unique<TGPBitmap>(width, height, TPixelFormat::Format32bppARGB);
    if (thumbnail->GetLastStatus() != TStatus::Ok || thumbnail->GetWidth() == 0)
        return thumbnail;
    // Cleared to transparent white. The pixels are set directly: clearing through a painter
    // would keep transparent pixels only as transparent black.
    thumbnail->ImageRef().fill(0x00FFFFFFu);
    const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateBitmap(thumbnail.get());
    graphics->SetPageUnit(TUnit::Pixel);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    // Without a usable image the caller still gets the cleared, fully transparent bitmap.
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return thumbnail;
    const TGPRectF used = FitRectF(MakeRectF(0, 0, float(image->GetWidth()), float(image->GetHeight())),
                                   MakeRectF(0, 0, float(width), float(height)));
    // A very flat picture can round to 0: 1000 x 2 fitted into 100 x 100 is 0.2 high. Raising it
    // to 1 avoids a division by zero in Reduced.
    const QSize size(std::max(1, int(std::lround(used.Width))), std::max(1, int(std::lround(used.Height))));
    // Both sides must shrink, which also guarantees a factor of at least 1. Other pictures are
    // drawn straight from the original.
    if (int(image->GetWidth()) > size.width() && int(image->GetHeight()) > size.height()) {
        // A large picture is first reduced to the thumbnail's size by averaging its pixels: as
        // good as drawing it scaled, and many times faster for photos.
        const TGPBitmap reduced(Reduced(image->Image(), size));
        graphics->DrawImage(&reduced, used);
    } else {
        graphics->DrawImageFitted(const_cast<TGPImage*>(image), MakeRectF(0, 0, float(width), float(height)));
    }
    return thumbnail;
}

TStatus DrawPathOnBitmap(TGPBitmap* bitmap, const TGPPen* pen, const TGPGraphicsPath* path)
{
    if (!bitmap || !pen || !path)
        return TStatus::InvalidParameter;
    const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateBitmap(bitmap);
    graphics->SetPageUnit(TUnit::Pixel);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    return graphics->DrawPath(pen, path);
}

TStatus DrawVclBitmap(TGPGraphics& graphics, const TBitmap& vclBitmap, const TGPRectF& rect)
{
    if (vclBitmap.Image().isNull())
        return TStatus::InvalidParameter;
    // The conversion takes the colours only, as the window system's bitmaps carry no alpha.
    TGPBitmap bitmap(vclBitmap.Image().convertToFormat(QImage::Format_RGB32));
    const float width = float(bitmap.GetWidth());
    const float height = float(bitmap.GetHeight());
    if (!vclBitmap.Transparent)
        return graphics.DrawImage(&bitmap, rect, 0, 0, width, height, TUnit::Pixel);
    TGPImageAttributes attributes;
    const ARGB key = ColorToARGB(vclBitmap.TransparentColor());
    // Both ends of the range are the same, so only exactly this colour is left out.
    attributes.SetColorKey(key, key);
    return graphics.DrawImage(&bitmap, rect, 0, 0, width, height, TUnit::Pixel, &attributes);
}

void DrawImageToVclBitmap(TBitmap& vclBitmap, const TGPImage* image, TVclPixelFormat pixelFormat)
{
    // The reset comes before the null test, so a null image leaves the target bitmap reset and not
    // with its old picture.
    vclBitmap.Reset();
    if (!image)
        return;
    // The image's own format is looked up only for pfCustom. If it has no counterpart the lookup
    // gives pfCustom again, and that is what gets set.
    vclBitmap.SetPixelFormat(pixelFormat == pfCustom ? GPPixelFormatToVcl(image->GetPixelFormat()) : pixelFormat);
    const int width = int(image->GetWidth());
    const int height = int(image->GetHeight());
    vclBitmap.SetSize(width, height);
    vclBitmap.Paint([&](QPainter& painter) {
        TGPGraphics graphics(&painter, true);
        graphics.SetPageUnit(TUnit::Pixel);
        graphics.SetSmoothingMode(TSmoothingMode::AntiAlias);
        graphics.DrawImage(image, 0.0f, 0.0f, float(width), float(height));
    });
}

// Matches by storage depth, so 16-bit greyscale shares pf16bit with the two colour layouts. Of the
// 32-bit formats only plain ARGB maps to pf32bit; others end in pfCustom.
TVclPixelFormat GPPixelFormatToVcl(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::Format16bppRGB555:
    case TPixelFormat::Format16bppRGB565:
    case TPixelFormat::Format16bppGrayScale: return pf16bit;
    case TPixelFormat::Format24bppRGB: return pf24bit;
    case TPixelFormat::Format1bppIndexed: return pf1bit;
    case TPixelFormat::Format4bppIndexed: return pf4bit;
    case TPixelFormat::Format8bppIndexed: return pf8bit;
    case TPixelFormat::Format32bppARGB: return pf32bit;
    default: return pfCustom;
    }
}
