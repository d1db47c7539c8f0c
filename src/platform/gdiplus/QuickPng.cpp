// A PNG writer made for speed: pictures that are drawn and stored at every save (the
// document's preview) must not cost more than the document itself.
#include "platform/gdiplus/QuickPng.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ImageCodecs {

namespace {

constexpr std::array<unsigned char, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char FilterSub = 1;
constexpr unsigned char FilterUp = 2;

void AppendUInt32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// One chunk: length, type, data, and the CRC of type and data.
void AppendChunk(QByteArray& out, const char* type, const unsigned char* data, quint32 length)
{
    AppendUInt32(out, length);
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + typeAt), 4);
    if (length > 0) {
        out.append(reinterpret_cast<const char*>(data), qsizetype(length));
        crc = crc32(crc, data, length);
    }
    AppendUInt32(out, quint32(crc));
}

// Sub and Up filters of one row of bytes; the one whose bytes (taken as signed) sum to less
// is kept, the cheap form of the usual heuristic.
void FilterRow(const unsigned char* row, const unsigned char* previous, qsizetype bytes, int pixelBytes,
               unsigned char* sub, unsigned char* up, const unsigned char*& chosen)
{
    quint64 subSum = 0, upSum = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const unsigned char s = static_cast<unsigned char>(row[i] - (i >= pixelBytes ? row[i - pixelBytes] : 0));
        const unsigned char u = static_cast<unsigned char>(row[i] - (previous ? previous[i] : 0));
        sub[i + 1] = s;
        up[i + 1] = u;
        subSum += unsigned(std::abs(int(static_cast<signed char>(s))));
        upSum += unsigned(std::abs(int(static_cast<signed char>(u))));
    }
    sub[0] = FilterSub;
    up[0] = FilterUp;
    chosen = upSum < subSum ? up : sub;
}

} // namespace

TStatus EncodeQuickPng(const QImage& image, QByteArray& out, int level)
{
    if (image.isNull() || image.width() > MaxImageSide || image.height() > MaxImageSide)
        return TStatus::InvalidParameter;
    const bool alpha = image.hasAlphaChannel();
    // 32-bit opaque pixels (what the drawing layer paints on) are unpacked row by row; other
    // formats are converted once.
    const bool unpack = image.format() == QImage::Format_RGB32;
    QImage converted;
    if (!unpack) {
        converted = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        if (converted.isNull())
            return TStatus::OutOfMemory;
    }
    const QImage& pixels = unpack ? image : converted;
    const int pixelBytes = alpha ? 4 : 3;
    const int width = pixels.width(), height = pixels.height();
    const qsizetype rowBytes = qsizetype(width) * pixelBytes;
    // One IDAT chunk holds the whole stream: its length must fit the chunk's 31 bits.
    if ((rowBytes + 1) * height > qsizetype(1) << 30)
        return TStatus::InvalidParameter;

    std::vector<unsigned char> rows(unpack ? std::size_t(rowBytes) * 2 : 0);
    auto row = [&](int y) -> const unsigned char* {
        if (!unpack)
            return pixels.constScanLine(y);
        unsigned char* target = rows.data() + (y % 2) * rowBytes;
        const QRgb* source = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            target[3 * x] = static_cast<unsigned char>(qRed(source[x]));
            target[3 * x + 1] = static_cast<unsigned char>(qGreen(source[x]));
            target[3 * x + 2] = static_cast<unsigned char>(qBlue(source[x]));
        }
        return target;
    };

    QByteArray file;
    file.append(reinterpret_cast<const char*>(PngSignature.data()), qsizetype(PngSignature.size()));
    unsigned char header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = 8;                            // bits per sample
    header[9] = alpha ? 6 : 2;                // RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, no interlace
    AppendChunk(file, "IHDR", header, sizeof header);

    // The IDAT chunk: its length is filled in once the stream is complete.
    const qsizetype lengthAt = file.size();
    AppendUInt32(file, 0);
    file.append("IDAT", 4);
    z_stream z{};
    if (deflateInit(&z, std::clamp(level, 0, 9)) != Z_OK)
        return TStatus::OutOfMemory;
    constexpr qsizetype Piece = 64 * 1024;
    std::vector<unsigned char> sub(std::size_t(rowBytes) + 1), up(std::size_t(rowBytes) + 1);
    const unsigned char* previous = nullptr;
    int result = Z_OK;
    for (int y = 0; y < height && result == Z_OK; ++y) {
        const unsigned char* current = row(y);
        const unsigned char* chosen = nullptr;
        FilterRow(current, previous, rowBytes, pixelBytes, sub.data(), up.data(), chosen);
        previous = current;
        z.next_in = const_cast<Bytef*>(chosen);
        z.avail_in = uInt(rowBytes + 1);
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            const qsizetype used = file.size();
            file.resize(used + Piece);
            z.next_out = reinterpret_cast<Bytef*>(file.data() + used);
            z.avail_out = uInt(Piece);
            result = deflate(&z, flush);
            file.resize(used + Piece - qsizetype(z.avail_out));
        } while (result == Z_OK && (z.avail_in != 0 || (flush == Z_FINISH && z.avail_out == 0)));
    }
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        return TStatus::GenericError;
    const qsizetype dataBytes = file.size() - lengthAt - 8;
    qToBigEndian(quint32(dataBytes), file.data() + lengthAt);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + lengthAt + 4), uInt(dataBytes + 4));
    AppendUInt32(file, quint32(crc));
    AppendChunk(file, "IEND", nullptr, 0);
    out.append(file);
    return TStatus::Ok;
}

} // namespace ImageCodecs
