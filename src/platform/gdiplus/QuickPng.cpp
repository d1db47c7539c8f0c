// A PNG writer made for speed: pictures that are drawn and stored at every save (the
// document's preview) must not cost more than the document itself.
#include "platform/gdiplus/QuickPng.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QtEndian>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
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

// Filters one row of bytes into target (filter byte first): Sub or Up, whichever bytes (taken
// as signed) sum to less, the cheap form of the usual heuristic. previous is a row of zeros
// for the first row.
void FilterRow(const unsigned char* row, const unsigned char* previous, qsizetype bytes, int pixelBytes,
               unsigned char* target, unsigned char* spare)
{
    unsigned subSum = 0, upSum = 0;
    unsigned char* sub = target + 1;
    unsigned char* up = spare;
    for (qsizetype i = 0; i < pixelBytes; ++i) {
        sub[i] = row[i];
        up[i] = static_cast<unsigned char>(row[i] - previous[i]);
        subSum += unsigned(std::abs(int(static_cast<signed char>(sub[i]))));
        upSum += unsigned(std::abs(int(static_cast<signed char>(up[i]))));
    }
    for (qsizetype i = pixelBytes; i < bytes; ++i) {
        sub[i] = static_cast<unsigned char>(row[i] - row[i - pixelBytes]);
        up[i] = static_cast<unsigned char>(row[i] - previous[i]);
        subSum += unsigned(std::abs(int(static_cast<signed char>(sub[i]))));
        upSum += unsigned(std::abs(int(static_cast<signed char>(up[i]))));
    }
    target[0] = FilterSub;
    if (upSum < subSum) {
        target[0] = FilterUp;
        std::memcpy(sub, up, std::size_t(bytes));
    }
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

    // The filtered rows, each after its filter byte, are deflated in one piece.
    const std::size_t filteredBytes = std::size_t(rowBytes + 1) * std::size_t(height);
    std::unique_ptr<unsigned char[]> filtered(new (std::nothrow) unsigned char[filteredBytes]);
    std::vector<unsigned char> zeros(std::size_t(rowBytes), 0);
    std::vector<unsigned char> spare(std::size_t(rowBytes), 0);
    if (!filtered)
        return TStatus::OutOfMemory;
    const unsigned char* previous = zeros.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* current = row(y);
        FilterRow(current, previous, rowBytes, pixelBytes, filtered.get() + std::size_t(y) * std::size_t(rowBytes + 1),
                  spare.data());
        previous = current;
    }

    libdeflate_compressor* compressor = libdeflate_alloc_compressor(std::clamp(level, 0, 12));
    if (!compressor)
        return TStatus::OutOfMemory;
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
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredBytes);
    file.resize(file.size() + qsizetype(bound));
    const std::size_t streamBytes = libdeflate_zlib_compress(compressor, filtered.get(), filteredBytes,
                                                             file.data() + lengthAt + 8, bound);
    libdeflate_free_compressor(compressor);
    if (streamBytes == 0)
        return TStatus::GenericError;
    file.resize(lengthAt + 8 + qsizetype(streamBytes));
    qToBigEndian(quint32(streamBytes), file.data() + lengthAt);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + lengthAt + 4), uInt(streamBytes + 4));
    AppendUInt32(file, quint32(crc));
    AppendChunk(file, "IEND", nullptr, 0);
    out.append(file);
    return TStatus::Ok;
}

} // namespace ImageCodecs
