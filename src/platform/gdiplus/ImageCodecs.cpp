/*
 * Recognises image files by their leading bytes, decodes them into QImage and writes QImage back
 * out as files. On the way in, the signature picks the route: BMP data whose rows are not whole
 * goes to BmpReader, and the other recognised formats go to Qt's reader, with the size checked
 * before and after the pixels are read. On the way out, GIF is built here with giflib from palette
 * indices, while the other encodable formats go through Qt's writer. A small table ties MIME types
 * to formats and gives each encoder its index.
 */
#include "platform/gdiplus/ImageCodecs.h"

#include "platform/gdiplus/BmpReader.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace ImageCodecs {

namespace {

struct Encoder {
    const char* MimeType;
    TImageFormat Format;
};
// The position in this table is the encoder index that GetEncoder returns and EncoderMimeType
// accepts, so reordering rows changes the meaning of indices held by callers.
constexpr std::array<Encoder, EncoderCount> Encoders = {{
    {"image/bmp", TImageFormat::Bmp},
    {"image/jpeg", TImageFormat::Jpeg},
    {"image/gif", TImageFormat::Gif},
    {"image/tiff", TImageFormat::Tiff},
    {"image/png", TImageFormat::Png},
}};

// The format name Qt's reader and writer expect. Formats without one give nullptr, which
// DeclaredSize takes as its sign to stop.
const char* QtFormatName(TImageFormat format)
{
    switch (format) {
    case TImageFormat::Bmp: return "bmp";
    case TImageFormat::Jpeg: return "jpeg";
    case TImageFormat::Gif: return "gif";
    case TImageFormat::Tiff: return "tiff";
    case TImageFormat::Png: return "png";
    case TImageFormat::Icon: return "ico";
    case TImageFormat::Wmf:
    case TImageFormat::Emf:
    case TImageFormat::Unknown: break;
    }
    return nullptr;
}

bool StartsWith(QByteArrayView data, std::initializer_list<unsigned char> magic)
{
    if (data.size() < qsizetype(magic.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char byte : magic) {
        // The cast matters where char is signed: a stored 0xFF would otherwise compare as -1 and
        // never match.
        if (static_cast<unsigned char>(data[i++]) != byte)
            return false;
    }
    return true;
}

// Qt's own guard for the handlers that allocate through it (process-wide, in MiB).
void LimitQtAllocations()
{
    // The initialiser of a function-local static runs once even when several threads arrive
    // together, so the process-wide limit is set a single time, here to 256 MiB.
    static const bool done = [] {
        QImageReader::setAllocationLimit(int(MaxDecodedImageBytes / (1024 * 1024)));
        return true;
    }();
    (void)done;
}

bool FitsLimits(QSize size)
{
    // The product is taken in 64 bits, since two sides of 65535 would overflow an int. 8192 x 8192
    // x 4 is exactly 256 MiB and passes; 65535 x 1025 passes the side test but exceeds the byte
    // limit. There is no lower bound, so callers test validity themselves.
    return size.width() <= MaxImageSide && size.height() <= MaxImageSide
        && qint64(size.width()) * qint64(size.height()) * 4 <= MaxDecodedImageBytes;
}

// --- GIF ---------------------------------------------------------------------------------------

struct GifSink {
    QIODevice* Device = nullptr;
    // Stays set after the first refused write, so that EncodeGif can tell a device error from an
    // error inside giflib.
    bool Failed = false;
};

// The output callback of giflib, which takes any return value other than length as a failure.
// After one failed write nothing more reaches the device.
int GifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    auto* sink = static_cast<GifSink*>(gif->UserData);
    if (sink->Failed || sink->Device->write(reinterpret_cast<const char*>(data), length) != length) {
        sink->Failed = true;
        return 0;
    }
    return length;
}

// Palette indices of every pixel, the palette, and the transparent index (-1 for none).
struct IndexedPixels {
    // Rows follow each other without padding, so pixel (x, y) is at y * width + x.
    std::vector<GifByteType> Indices;
    std::vector<GifColorType> Palette;
    int Transparent = -1;
};

// Expects Format_ARGB32, because it reads the scan lines as QRgb. It tries an exact palette first,
// falls back to giflib's quantiser when there are too many colours, and gives the transparent
// pixels their own index last. False means that the quantiser failed.
bool ToIndexed(const QImage& argb, IndexedPixels& out)
{
    const int width = argb.width();
    const int height = argb.height();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    bool hasTransparent = false;
    // Transparency has to be known before colours are counted, because it takes one of the 256
    // palette places. The first transparent pixel ends the search.
    for (int y = 0; y < height && !hasTransparent; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) < 128) {
                hasTransparent = true;
                break;
            }
        }
    }
    const int capacity = hasTransparent ? 255 : 256;
    out.Indices.assign(count, 0);

    // Exact palette when the opaque pixels use few enough colours.
    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; y < height && fits; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        GifByteType* row = out.Indices.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            // Transparent pixels take no palette entry; their index stays 0 until the last loop
            // overwrites it.
            if (qAlpha(line[x]) < 128)
                continue;
            // Dropping alpha lets pixels of one colour share an entry whatever their alpha from
            // 128 to 255; they come out opaque.
            const QRgb rgb = line[x] & 0xFFFFFFu;
            auto found = exact.constFind(rgb);
            if (found == exact.constEnd()) {
                // Tested only when a new colour turns up, so exactly capacity colours still fit.
                // Without transparency, colours 1 to 256 get indices 0 to 255 and the 257th
                // abandons the exact palette.
                if (exact.size() == capacity) {
                    fits = false;
                    break;
                }
                // The size before insertion is the new index, which matches the position of the
                // colour appended to Palette on the next line.
                found = exact.insert(rgb, int(exact.size()));
                out.Palette.push_back({GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
            }
            row[x] = GifByteType(*found);
        }
    }
    if (!fits) {
        // The quantiser wants each channel as a separate plane. It rewrites the indices and the
        // palette, so what the abandoned exact pass left in them does not matter.
        std::vector<GifByteType> red(count), green(count), blue(count);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            const std::size_t base = std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                red[base + x] = GifByteType(qRed(line[x]));
                green[base + x] = GifByteType(qGreen(line[x]));
                blue[base + x] = GifByteType(qBlue(line[x]));
            }
        }
        // Goes in as the most colours allowed and comes back as the number produced.
        int mapSize = capacity;
        out.Palette.assign(256, GifColorType{0, 0, 0});
        if (GifQuantizeBuffer(unsigned(width), unsigned(height), &mapSize, red.data(), green.data(), blue.data(),
                              out.Indices.data(), out.Palette.data())
            != GIF_OK)
            return false;
        // Keeping at most capacity entries leaves room for the transparent one, whose index must
        // still fit a byte.
        out.Palette.resize(std::size_t(std::clamp(mapSize, 1, capacity)));
    }
    if (hasTransparent) {
        // The transparent entry goes after the colours: with three colours it is index 3 and the
        // palette grows to four. A wholly transparent picture gets index 0 and a palette of one.
        out.Transparent = int(out.Palette.size());
        out.Palette.push_back({0xFF, 0xFF, 0xFF});
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            GifByteType* row = out.Indices.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                if (qAlpha(line[x]) < 128)
                    row[x] = GifByteType(out.Transparent);
            }
        }
    }
    return true;
}

// Steps must follow the order of the GIF stream: version, screen descriptor, graphics control
// extension, image descriptor, rows, trailer.
TStatus EncodeGif(const QImage& image, QIODevice& device)
{
    // GIF stores its width and height in 16 bits.
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        return TStatus::InvalidParameter;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return TStatus::OutOfMemory;
    IndexedPixels pixels;
    if (!ToIndexed(argb, pixels))
        return TStatus::OutOfMemory;

    // giflib makes colour maps only with a power of two of entries, so the palette is padded with
    // black: 5 colours become 8, and a single one becomes 2.
    int mapSize = 2;
    while (mapSize < int(pixels.Palette.size()))
        mapSize *= 2;
    pixels.Palette.resize(std::size_t(mapSize), GifColorType{0, 0, 0});
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
        GifMakeMapObject(mapSize, pixels.Palette.data()), &GifFreeMapObject);
    if (!map)
        return TStatus::OutOfMemory;

    // Must outlive gif, since closing still writes through it.
    GifSink sink{&device};
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, &GifWrite, &error);
    if (!gif)
        return TStatus::OutOfMemory;
    // The graphics control extension belongs to GIF89a, and the version has to be chosen before
    // the screen descriptor writes the file's signature.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, argb.width(), argb.height(), 8, 0, map.get()) == GIF_OK;
    if (ok && pixels.Transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = pixels.Transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    // The null map makes the image use the screen's palette. Once ok is false, this and the row
    // loop are skipped.
    ok = ok && EGifPutImageDesc(gif, 0, 0, argb.width(), argb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < argb.height(); ++y)
        ok = EGifPutLine(gif, pixels.Indices.data() + std::size_t(y) * std::size_t(argb.width()), argb.width())
            == GIF_OK;
    // Called even after a failed step, because it also releases gif. Its own result counts too, as
    // it writes the end of the file.
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    // Checked first, so that a refused write is reported as a device error and not as the giflib
    // failure it causes.
    if (sink.Failed)
        return TStatus::Win32Error;
    return ok && closed ? TStatus::Ok : TStatus::GenericError;
}

// The first frame through Qt's reader of the format, refused before decoding when its header
// names a size beyond the limits.
TStatus DecodeWithQt(QByteArrayView data, TImageFormat format, QSize scaledSize, QImage& image)
{
    LimitQtAllocations();
    // Wraps the caller's bytes without copying them; they need to stay valid only until this
    // function returns.
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtFormatName(format));
    reader.setAutoTransform(false);
    // The limit applies to the stored size, even when a small scaledSize is asked for. A reader
    // that cannot tell its size passes here and is caught by the check after reading.
    if (const QSize size = reader.size(); size.isValid() && !FitsLimits(size))
        return TStatus::OutOfMemory;
    // Set before reading, so that a handler able to decode at a reduced size can do so.
    if (scaledSize.isValid() && !scaledSize.isEmpty())
        reader.setScaledSize(scaledSize);
    image = reader.read();
    if (image.isNull())
        return TStatus::GenericError;
    if (!FitsLimits(image.size())) {
        image = QImage();
        return TStatus::OutOfMemory;
    }
    return TStatus::Ok;
}

} // namespace

TImageFormat DetectFormat(QByteArrayView data)
{
    if (StartsWith(data, {'B', 'M'}))
        return TImageFormat::Bmp;
    if (StartsWith(data, {0xFF, 0xD8, 0xFF}))
        return TImageFormat::Jpeg;
    if (StartsWith(data, {'G', 'I', 'F', '8', '7', 'a'}) || StartsWith(data, {'G', 'I', 'F', '8', '9', 'a'}))
        return TImageFormat::Gif;
    if (StartsWith(data, {'I', 'I', 0x2A, 0x00}) || StartsWith(data, {'M', 'M', 0x00, 0x2A}))
        return TImageFormat::Tiff;
    if (StartsWith(data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return TImageFormat::Png;
    // An icon header is a zero word, the type 1 and the number of pictures. Four such plain bytes
    // are a weak signature, so a picture count other than zero is required as well.
    if (StartsWith(data, {0x00, 0x00, 0x01, 0x00}) && data.size() >= 6 && (data[4] != 0 || data[5] != 0))
        return TImageFormat::Icon;
    return TImageFormat::Unknown;
}

QSize DeclaredSize(QByteArrayView data)
{
    const char* format = QtFormatName(DetectFormat(data));
    if (!format)
        return {};
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    return reader.size();
}

bool WithinLimits(QSize size)
{
    return FitsLimits(size);
}

TDecodedImage Decode(QByteArrayView data, QSize scaledSize)
{
    TDecodedImage result;
    const TImageFormat format = DetectFormat(data);
    if (format == TImageFormat::Unknown) {
        result.Status = TStatus::UnknownImageFormat;
        return result;
    }
    // Kept apart from the result until everything has succeeded, so a failed status goes with a
    // null Image.
    QImage image;
    if (format == TImageFormat::Bmp && !BmpReader::RowsWhole(data)) {
        // Qt's reader would leave the pixels that run-length or short rows do not reach
        // unwritten; ours makes them transparent.
        result.Status = BmpReader::Decode(data, image);
        if (result.Status != TStatus::Ok)
            return result;
        // BmpReader takes no target size, so its picture is scaled afterwards, to exactly the size
        // asked for.
        if (scaledSize.isValid() && !scaledSize.isEmpty())
            image = image.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        result.Status = DecodeWithQt(data, format, scaledSize, image);
        if (result.Status != TStatus::Ok)
            return result;
    }
    // A colour table longer than the depth allows (a 1-bit BMP that claims six colours) keeps
    // the colours its pixels can reach, so that every encoder takes the picture.
    if (const int depth = image.depth(); depth <= 8 && image.colorCount() > (1 << depth)) {
        QList<QRgb> table = image.colorTable();
        table.resize(1 << depth);
        image.setColorTable(table);
    }
    result.Image = std::move(image);
    result.RawFormat = format;
    result.Status = TStatus::Ok;
    return result;
}

QImage DecodeAny(QByteArrayView data)
{
    // A recognised format that fails to decode gives a null image and is not tried again through
    // Qt's detection.
    if (DetectFormat(data) != TImageFormat::Unknown)
        return Decode(data).Image;
    LimitQtAllocations();
    return QImage::fromData(data);
}

TStatus Encode(const QImage& image, TImageFormat format, QIODevice& device, int quality)
{
    if (image.isNull())
        return TStatus::InvalidParameter;
    switch (format) {
    case TImageFormat::Gif: return EncodeGif(image, device);
    case TImageFormat::Bmp:
    case TImageFormat::Jpeg:
    case TImageFormat::Tiff:
    case TImageFormat::Png: {
        QImageWriter writer(&device, QtFormatName(format));
        // A negative quality leaves the writer's default in place; values above 100 count as 100.
        if (format == TImageFormat::Jpeg && quality >= 0)
            writer.setQuality(std::min(quality, 100));
        if (format == TImageFormat::Tiff)
            writer.setCompression(1); // LZW
        if (writer.write(image))
            return TStatus::Ok;
        return writer.error() == QImageWriter::DeviceError ? TStatus::Win32Error : TStatus::GenericError;
    }
    case TImageFormat::Icon:
    case TImageFormat::Wmf:
    case TImageFormat::Emf:
    case TImageFormat::Unknown: break;
    }
    return TStatus::InvalidParameter;
}

TStatus Encode(const QImage& image, TImageFormat format, QByteArray& out, int quality)
{
    QBuffer buffer(&out);
    // Append keeps what the array already holds and puts the new file after it.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    return Encode(image, format, buffer, quality);
}

int GetEncoder(const QString& mimeType, TImageFormat& format)
{
    for (int i = 0; i < EncoderCount; ++i) {
        if (QString::compare(mimeType, QLatin1String(Encoders[std::size_t(i)].MimeType), Qt::CaseInsensitive) == 0) {
            format = Encoders[std::size_t(i)].Format;
            return i;
        }
    }
    return -1;
}

QString EncoderMimeType(int index)
{
    if (index < 0 || index >= EncoderCount)
        return QString();
    return QLatin1String(Encoders[std::size_t(index)].MimeType);
}

} // namespace ImageCodecs
