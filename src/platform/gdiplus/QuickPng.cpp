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

// What one encoding needs besides the picture, kept for the next: a save encodes a picture of
// the same size again, and fresh megabytes of memory (faulted in page by page) cost more than
// the encoding itself. Scratch beyond MaxKeptBytes is given back after each use.
class TScratch {
public:
    ~TScratch() { Release(); }

    libdeflate_compressor* Compressor(int level)
    {
        if (FCompressor && FLevel != level) {
            libdeflate_free_compressor(FCompressor);
            FCompressor = nullptr;
        }
        if (!FCompressor) {
            FCompressor = libdeflate_alloc_compressor(level);
            FLevel = level;
        }
        return FCompressor;
    }
    // At least the bytes asked for, or nullptr when they cannot be had; the content is undefined.
    static unsigned char* Bytes(std::vector<unsigned char>& buffer, std::size_t bytes)
    {
        try {
            if (buffer.size() < bytes)
                buffer.resize(bytes);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return buffer.data();
    }
    void Trim()
    {
        if (Filtered.size() + Compressed.size() > MaxKeptBytes)
            Release();
    }

    std::vector<unsigned char> Filtered, Compressed;

private:
    static constexpr std::size_t MaxKeptBytes = std::size_t(32) << 20;

    void Release()
    {
        std::vector<unsigned char>().swap(Filtered);
        std::vector<unsigned char>().swap(Compressed);
        if (FCompressor)
            libdeflate_free_compressor(FCompressor);
        FCompressor = nullptr;
    }

    libdeflate_compressor* FCompressor = nullptr;
    int FLevel = -1;
};

thread_local TScratch Scratch;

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
    unsigned char* filtered = TScratch::Bytes(Scratch.Filtered, filteredBytes);
    libdeflate_compressor* compressor = Scratch.Compressor(std::clamp(level, 0, 12));
    const std::size_t bound = compressor ? libdeflate_zlib_compress_bound(compressor, filteredBytes) : 0;
    unsigned char* compressed = compressor ? TScratch::Bytes(Scratch.Compressed, bound) : nullptr;
    if (!filtered || !compressed) {
        Scratch.Trim();
        return TStatus::OutOfMemory;
    }
    std::vector<unsigned char> zeros(std::size_t(rowBytes), 0);
    std::vector<unsigned char> spare(std::size_t(rowBytes), 0);
    const unsigned char* previous = zeros.data();
    for (int y = 0; y < height; ++y) {
        const unsigned char* current = row(y);
        FilterRow(current, previous, rowBytes, pixelBytes, filtered + std::size_t(y) * std::size_t(rowBytes + 1),
                  spare.data());
        previous = current;
    }
    const std::size_t streamBytes = libdeflate_zlib_compress(compressor, filtered, filteredBytes, compressed, bound);
    if (streamBytes == 0) {
        Scratch.Trim();
        return TStatus::GenericError;
    }

    QByteArray file;
    file.reserve(qsizetype(streamBytes) + 64);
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
    file.append(reinterpret_cast<const char*>(compressed), qsizetype(streamBytes));
    Scratch.Trim();
    qToBigEndian(quint32(streamBytes), file.data() + lengthAt);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + lengthAt + 4), uInt(streamBytes + 4));
    AppendUInt32(file, quint32(crc));
    AppendChunk(file, "IEND", nullptr, 0);
    out.append(file);
    return TStatus::Ok;
}

} // namespace ImageCodecs
