/*
 * Turns a bitmap's separate header and row blocks into a QImage. ReadHeader reduces both header
 * layouts to one THeader, which the public functions share, and RowsFit then compares the promised
 * rows with the bytes at hand before pixels are read. Decode charges the caller's pixel budget and
 * picks one of three routes: an embedded JPEG or PNG goes straight to ImageCodecs, premultiplied
 * 32-bit rows are converted here, and the rest is wrapped as a BMP file for ImageCodecs.
 * DecodeMonochrome reads its bits itself and takes no budget, relying on its side limit instead.
 */
#include "platform/gdi/GdiBitmap.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

namespace GdiBitmap {

namespace {

constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr int MonochromeSide = 1024;

enum TCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6,
};


// Sizes are 64-bit so that negating the lowest 32-bit height and multiplying width by depth cannot
// overflow.
struct THeader {
    std::uint32_t Size = 0;
    qint64 Width = 0;
    qint64 Height = 0; // negative for rows from the top down
    int Bits = 0;
    std::uint32_t Compression = Rgb;
    qsizetype TableEnd = 0; // header, masks and colour table

    qint64 Rows() const { return Height < 0 ? -Height : Height; }
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 words, so 32 bytes.
    qint64 Stride() const { return (Width * Bits + 31) / 32 * 4; }
};

// Succeeds only when header, masks and colour table lie wholly inside info; callers may then rely
// on a positive width and a nonzero height.
std::optional<THeader> ReadHeader(QByteArrayView info)
{
    if (info.size() < qsizetype(CoreHeaderSize))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(info.data());
    THeader h;
    h.Size = qFromLittleEndian<quint32>(p);
    qint64 colors = 0;
    int entry = 4;
    std::uint32_t masks = 0;
    if (h.Size == CoreHeaderSize) {
        h.Width = qFromLittleEndian<quint16>(p + 4);
        h.Height = qFromLittleEndian<quint16>(p + 6);
        h.Bits = qFromLittleEndian<quint16>(p + 10);
        // Core colour tables have three bytes per entry, info tables four, so a 1-bit core bitmap
        // ends its table at 12 + 2 * 3 = 18.
        entry = 3;
        colors = h.Bits <= 8 ? qint64(1) << h.Bits : 0;
    } else if (h.Size >= InfoHeaderSize && h.Size <= std::uint32_t(info.size())) {
        h.Width = std::int32_t(qFromLittleEndian<quint32>(p + 4));
        h.Height = std::int32_t(qFromLittleEndian<quint32>(p + 8));
        h.Bits = qFromLittleEndian<quint16>(p + 14);
        h.Compression = qFromLittleEndian<quint32>(p + 16);
        colors = qFromLittleEndian<quint32>(p + 32);
        // A count of zero stands for the full table of a palette depth; an 8-bit info bitmap then
        // ends its table at 40 + 256 * 4 = 1064.
        if (colors == 0 && h.Bits >= 1 && h.Bits <= 8)
            colors = qint64(1) << h.Bits;
        // Separate masks follow just the 40-byte header, as three or four 32-bit values; longer
        // headers hold them within their own size.
        if (h.Size == InfoHeaderSize && (h.Compression == BitFields || h.Compression == AlphaBitFields))
            masks = h.Compression == BitFields ? 12 : 16;
    } else {
        return std::nullopt;
    }
    if (colors > 256 || h.Width <= 0 || h.Height == 0 || h.Width > ImageCodecs::MaxImageSide
        || h.Rows() > ImageCodecs::MaxImageSide)
        return std::nullopt;
    // For an embedded JPEG or PNG the depth is not checked, since the picture data carries its
    // own.
    const bool packed = h.Compression == Jpeg || h.Compression == Png;
    if (!packed && h.Bits != 1 && h.Bits != 4 && h.Bits != 8 && h.Bits != 16 && h.Bits != 24 && h.Bits != 32)
        return std::nullopt;
    h.TableEnd = qsizetype(h.Size + masks + colors * entry);
    if (h.TableEnd > info.size())
        return std::nullopt;
    return h;
}

// The rows are all there (or, run-length coded, do not promise more than 256 pixels a byte).
bool RowsFit(const THeader& h, QByteArrayView bits)
{
    const qint64 pixels = h.Width * h.Rows();
    switch (h.Compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: return h.Stride() * h.Rows() <= bits.size();
    case Rle8:
    // The constant lets small data describe a modest picture: 100 bytes allow 25600 + 65536 =
    // 91136 pixels, so 300 x 300 passes and 400 x 300 does not.
    case Rle4: return pixels <= 256 * qint64(bits.size()) + 65536;
    case Jpeg:
    case Png: return !bits.isEmpty();
    default: return false;
    }
}

// 32-bit rows with premultiplied alpha: the bytes of a pixel (blue, green, red, alpha) are
// Qt's premultiplied pixel on a little-endian machine.
QImage PremultipliedRows(const THeader& h, QByteArrayView bits)
{
    QImage image(int(h.Width), int(h.Rows()), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const auto* p = reinterpret_cast<const uchar*>(bits.data());
    for (int y = 0; y < image.height(); ++y) {
        // A positive height stores the bottom row first: with three rows, y = 0 reads stored row
        // 2.
        const qint64 row = h.Height > 0 ? image.height() - 1 - y : y;
        const uchar* from = p + row * h.Stride();
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = from[4 * x + 3];
            // In a premultiplied pixel no colour may exceed its alpha, so a red of 200 under an
            // alpha of 128 becomes 128.
            to[x] = qRgba(std::min<int>(from[4 * x + 2], a), std::min<int>(from[4 * x + 1], a),
                          std::min<int>(from[4 * x], a), a);
        }
    }
    return image;
}

} // namespace

QImage Decode(QByteArrayView info, QByteArrayView bits, qint64& budget, TAlpha alpha)
{
    const std::optional<THeader> header = ReadHeader(info);
    if (!header || !RowsFit(*header, bits))
        return {};
    const qint64 pixels = header->Width * header->Rows();
    if (pixels > budget)
        return {};
    // Charged before decoding, so a picture that then fails still uses up its share.
    budget -= pixels;
    if (header->Compression == Jpeg || header->Compression == Png) {
        ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(bits);
        return decoded.Status == TStatus::Ok ? decoded.Image : QImage();
    }
    // Other depths and compressions ignore the requested alpha mode and take the common route
    // below.
    if (alpha == TAlpha::Premultiplied && header->Bits == 32 && header->Compression == Rgb)
        return PremultipliedRows(*header, bits);
    // Through the picture decoders: a file header in front of header, table and rows.
    const qint64 fileSize = 14 + qint64(info.size()) + bits.size();
    // The row offset counts the whole info block, not TableEnd, so spare bytes after the table do
    // not shift the rows; 48 bytes of info give 62.
    const qint64 offBits = 14 + qint64(info.size());
    const uchar fileHeader[14] = {
        'B', 'M', uchar(fileSize), uchar(fileSize >> 8), uchar(fileSize >> 16), uchar(fileSize >> 24), 0, 0,
        0,   0,   uchar(offBits),  uchar(offBits >> 8),  uchar(offBits >> 16),  uchar(offBits >> 24)};
    QByteArray file;
    file.reserve(qsizetype(fileSize));
    file.append(reinterpret_cast<const char*>(fileHeader), 14);
    file.append(info.data(), info.size());
    file.append(bits.data(), bits.size());
    ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(file);
    return decoded.Status == TStatus::Ok ? decoded.Image : QImage();
}

QImage DecodeMonochrome(QByteArrayView info, QByteArrayView bits, QColor zero, QColor one)
{
    const std::optional<THeader> h = ReadHeader(info);
    if (!h || h->Bits != 1 || h->Compression != Rgb || h->Width > MonochromeSide || h->Rows() > MonochromeSide
        || !RowsFit(*h, bits))
        return {};
    QImage image(int(h->Width), int(h->Rows()), QImage::Format_ARGB32);
    const auto* p = reinterpret_cast<const uchar*>(bits.data());
    for (int y = 0; y < image.height(); ++y) {
        const qint64 row = h->Height > 0 ? image.height() - 1 - y : y;
        const uchar* from = p + row * h->Stride();
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The highest bit is the leftmost pixel: x = 10 tests byte 1 with the mask 0x20.
        for (int x = 0; x < image.width(); ++x)
            to[x] = (from[x / 8] & (0x80 >> (x % 8))) ? one.rgba() : zero.rgba();
    }
    return image;
}

qsizetype PackedInfoSize(QByteArrayView dib)
{
    const std::optional<THeader> header = ReadHeader(dib);
    return header ? header->TableEnd : 0;
}

bool BottomUp(QByteArrayView info)
{
    // An unreadable header counts as bottom-up, and so does every readable core header, whose
    // height is unsigned.
    const std::optional<THeader> header = ReadHeader(info);
    return !header || header->Height > 0;
}

} // namespace GdiBitmap
