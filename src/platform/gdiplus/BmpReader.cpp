/*
 * Turns BMP bytes into a QImage in two stages. ReadHeader first checks everything ahead of the
 * rows against the file's size and condenses it into a THeader, which all later steps work from.
 * FitsLimits must then pass before a picture is allocated. Decode hands run-length data to
 * DecodeRuns, which plays it through PlayRuns once or twice, and other data to DecodeRows, which
 * works out beforehand how many pixels the data covers. RowsWhole decides from the header and
 * sizes alone, without decoding. No state is kept between calls.
 */
#include "platform/gdiplus/BmpReader.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace BmpReader {

namespace {

constexpr qsizetype FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;

enum TCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// Width, Rows() and Bits are all above zero once ReadHeader has returned a header, so Stride() is
// at least 4 and can be divided by. Width and Height are 64-bit so that negating the lowest 32-bit
// height, or multiplying by the bit count, does not overflow.
struct THeader {
    std::uint32_t Size = 0; // of the info header
    qint64 Width = 0;
    qint64 Height = 0; // negative for rows from the top down
    int Bits = 0;
    std::uint32_t Compression = Rgb;
    // A mask of zero means the channel is absent.
    std::array<std::uint32_t, 4> Masks{}; // red, green, blue, alpha
    QList<QRgb> Colors;
    qsizetype TableEnd = 0;  // file header, info header, masks and colour table
    qsizetype PixelsAt = 0;  // where the rows begin
    bool OffsetFits = false; // the file header's offset of the rows is where they begin
    int DotsPerMeterX = 0;
    int DotsPerMeterY = 0;

    qint64 Rows() const { return Height < 0 ? -Height : Height; }
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 words, so 32 bytes.
    qint64 Stride() const { return (Width * Bits + 31) / 32 * 4; }
    bool RunLength() const { return Compression == Rle8 || Compression == Rle4; }
    // The row of the picture (counted from the top) of the n-th row in the data.
    qint64 PictureRow(qint64 n) const { return Height > 0 ? Rows() - 1 - n : n; }
};

// Reads byte by byte order, not through a cast pointer, because the 14-byte file header leaves the
// info header's fields off 4-byte boundaries.
std::uint32_t DWord(const uchar* p)
{
    return qFromLittleEndian<quint32>(p);
}

int Word(const uchar* p)
{
    return qFromLittleEndian<quint16>(p);
}

// Also the guard for unknown compression values and for a bit count of zero, by which DecodeRows
// would otherwise divide.
bool BitsFitCompression(int bits, std::uint32_t compression)
{
    switch (compression) {
    case Rgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Rle8: return bits == 8;
    case Rle4: return bits == 4;
    case BitFields: return bits == 16 || bits == 32;
    default: return false;
    }
}

// Returns a header only when its fields, masks and colour table lie wholly inside the file, so
// PixelsAt is never past the end. The picture's size is not limited here; callers ask FitsLimits
// before allocating.
std::optional<THeader> ReadHeader(QByteArrayView file)
{
    // These 26 bytes cover the row offset at byte 10 and the whole 12-byte header, so both can be
    // read without further checks.
    if (file.size() < FileHeaderSize + qsizetype(CoreHeaderSize) || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(file.data());
    const uchar* info = p + FileHeaderSize;
    THeader h;
    h.Size = DWord(info);
    int planes = 1;
    int entry = 4;
    std::uint32_t colors = 0;
    qsizetype at = FileHeaderSize;
    if (h.Size == CoreHeaderSize) {
        // The 12-byte header holds unsigned 16-bit sides, so its rows always run from the bottom
        // up, and its colour entries have 3 bytes instead of 4.
        h.Width = Word(info + 4);
        h.Height = Word(info + 6);
        planes = Word(info + 8);
        h.Bits = Word(info + 10);
        entry = 3;
    } else if ((h.Size == InfoHeaderSize || h.Size == 52 || h.Size == 56 || h.Size == 64 || h.Size == 108
                || h.Size == 124)
               && h.Size <= std::uint64_t(file.size() - FileHeaderSize)) {
        h.Width = std::int32_t(DWord(info + 4));
        h.Height = std::int32_t(DWord(info + 8));
        planes = Word(info + 12);
        h.Bits = Word(info + 14);
        h.Compression = DWord(info + 16);
        h.DotsPerMeterX = std::int32_t(DWord(info + 24));
        h.DotsPerMeterY = std::int32_t(DWord(info + 28));
        colors = DWord(info + 32);
        if (h.Size == 64 && h.Compression != Rgb) // the other program's own compressions
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    at += h.Size;
    if (planes != 1 || !BitsFitCompression(h.Bits, h.Compression) || h.Width <= 0 || h.Height == 0)
        return std::nullopt;
    if (h.Compression == BitFields || h.Size >= 56) {
        // The masks follow a 40-byte header; larger headers hold them.
        const uchar* masks = h.Size == InfoHeaderSize ? p + at : info + InfoHeaderSize;
        // Masks behind a 40-byte header take up room of their own, so the colour table or rows
        // start 12 bytes later. In larger headers they are already counted in Size.
        if (h.Size == InfoHeaderSize) {
            if (file.size() - at < 12)
                return std::nullopt;
            at += 12;
        }
        for (int i = 0; i < 3; ++i)
            h.Masks[std::size_t(i)] = DWord(masks + 4 * i);
        // A 52-byte header ends before this field, so its alpha mask stays zero and its pixels
        // opaque.
        if (h.Size >= 56)
            h.Masks[3] = DWord(info + 52);
    }
    if (h.Bits <= 8) {
        // A count of zero stands for a full table. With a 40-byte header and 4 bits a pixel that
        // is 16 entries of 4 bytes, so the table ends at 14 + 40 + 64 = 118.
        const std::uint32_t count = colors ? colors : 1u << h.Bits;
        if (count > 256 || qint64(count) * entry > file.size() - at)
            return std::nullopt;
        h.Colors.reserve(qsizetype(count));
        // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
        for (std::uint32_t i = 0; i < count; ++i, at += entry)
            h.Colors.append(qRgb(p[at + 2], p[at + 1], p[at]));
    }
    h.TableEnd = at;
    const std::uint32_t offset = DWord(p + 10);
    // An offset that points into the header or table, or past the file, is ignored and the rows
    // are taken to follow the table directly.
    h.OffsetFits = offset >= std::uint64_t(h.TableEnd) && offset <= std::uint64_t(file.size());
    h.PixelsAt = h.OffsetFits ? qsizetype(offset) : h.TableEnd;
    return h;
}

// The sides are tested before the product, which could overflow 64 bits with unchecked sides. Four
// bytes a pixel are counted whatever the file's depth, since the result may be ARGB32.
bool FitsLimits(const THeader& h)
{
    return h.Width <= ImageCodecs::MaxImageSide && h.Rows() <= ImageCodecs::MaxImageSide
        && h.Width * h.Rows() * 4 <= ImageCodecs::MaxDecodedImageBytes;
}

// --- run-length rows ------------------------------------------------------------------------

// Plays the runs of the data: put(x, row, index) once for every pixel inside the picture that
// they set (rows counted in the data's order). Positions only move on, so no pixel is set
// twice; the count of pixels set is returned.
template <typename Put>
qint64 PlayRuns(const THeader& h, QByteArrayView data, Put put)
{
    const bool nibbles = h.Compression == Rle4;
    const auto* d = reinterpret_cast<const uchar*>(data.data());
    const qsizetype n = data.size();
    const qint64 rows = h.Rows();
    qint64 x = 0, row = 0, count = 0;
    qsizetype i = 0;
    // x moves on even past the right edge, so surplus values are consumed without being put or
    // wrapping into the next row.
    const auto set = [&](int index) {
        if (x < h.Width) {
            put(x, row, index);
            ++count;
        }
        ++x;
    };
    while (row < rows && i < n) {
        const int length = d[i++];
        if (length > 0) { // a run of one value (two alternating ones of 4 bits)
            if (i >= n)
                break;
            const int value = d[i++];
            // With 4 bits, the bytes 05 12 set the indices 1, 2, 1, 2, 1: the high half goes to
            // even steps.
            for (int k = 0; k < length && x < h.Width; ++k)
                set(nibbles ? (k % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (i >= n)
            break;
        const int escape = d[i++];
        if (escape == 0) { // end of the row
            x = 0;
            ++row;
        } else if (escape == 1) { // end of the picture
            break;
        } else if (escape == 2) { // a move right and up
            if (n - i < 2)
                break;
            // The pixels passed over are not counted, which is how DecodeRuns learns that some are
            // unset. A row moved past the last one ends the loop.
            x += d[i];
            row += d[i + 1];
            i += 2;
        } else { // that many values as they are, padded to a whole word
            // Five 4-bit values take (5 + 1) / 2 = 3 bytes, and i then advances by 4. If only the
            // padding is cut off, i passes n and the loop ends normally.
            const qsizetype bytes = nibbles ? (escape + 1) / 2 : escape;
            for (int k = 0; k < escape; ++k) {
                const qsizetype at = i + (nibbles ? k / 2 : k);
                if (at >= n)
                    return count;
                set(nibbles ? (k % 2 ? d[at] & 0x0F : d[at] >> 4) : d[at]);
            }
            i += (bytes + 1) & ~qsizetype(1);
        }
    }
    return count;
}

QRgb TableColor(const THeader& h, int index)
{
    return index < h.Colors.size() ? h.Colors[index] : 0;
}

// Needs a header that passed FitsLimits, as the sides are narrowed to int.
TStatus DecodeRuns(const THeader& h, QByteArrayView data, QImage& image)
{
    // First as indices; when the runs leave pixels unset, again as colours over transparency.
    QImage indexed(int(h.Width), int(h.Rows()), QImage::Format_Indexed8);
    if (indexed.isNull())
        return TStatus::OutOfMemory;
    indexed.fill(0);
    const qint64 count = PlayRuns(
        h, data, [&](qint64 x, qint64 row, int index) { indexed.scanLine(int(h.PictureRow(row)))[x] = uchar(index); });
    if (count == 0)
        return TStatus::GenericError;
    // Because no pixel is put twice, an equal count proves that every pixel was set, and the
    // indexed picture can be kept.
    if (count == h.Width * h.Rows()) {
        indexed.setColorTable(h.Colors);
        image = std::move(indexed);
        return TStatus::Ok;
    }
    // Releases the indexed picture before the larger one is allocated, so the two are not held
    // together.
    indexed = QImage();
    QImage argb(int(h.Width), int(h.Rows()), QImage::Format_ARGB32);
    if (argb.isNull())
        return TStatus::OutOfMemory;
    argb.fill(Qt::transparent);
    PlayRuns(h, data, [&](qint64 x, qint64 row, int index) {
        reinterpret_cast<QRgb*>(argb.scanLine(int(h.PictureRow(row))))[x] = TableColor(h, index);
    });
    image = std::move(argb);
    return TStatus::Ok;
}

// --- uncompressed rows ----------------------------------------------------------------------

// A channel by its mask, scaled to 0..255.
int Channel(std::uint32_t value, std::uint32_t mask)
{
    // Without this return the search for the lowest set bit would never end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    // The channel's largest value, which maps to 255. For mask 0x03E0 the shift is 5 and top is
    // 31, so a stored 16 gives 16 * 255 / 31 = 131.
    const std::uint64_t top = mask >> shift;
    return int(((value & mask) >> shift) * 255 / top);
}

QRgb MaskedColor(const THeader& h, std::uint32_t value)
{
    // Headers of 56 bytes or more fill the alpha mask whatever the compression, so it counts only
    // with BitFields; otherwise the pixel is opaque.
    const bool alpha = h.Compression == BitFields && h.Masks[3] != 0;
    return qRgba(Channel(value, h.Masks[0]), Channel(value, h.Masks[1]), Channel(value, h.Masks[2]),
                 alpha ? Channel(value, h.Masks[3]) : 255);
}

QRgb PixelOfRow(const THeader& h, const uchar* row, qint64 x)
{
    // Packed pixels start at the high end of a byte: x = 0 is bit 7 with 1 bit a pixel and the
    // upper half with 4. Colour bytes of 24 bits are stored blue first.
    switch (h.Bits) {
    case 1: return TableColor(h, row[x / 8] >> (7 - x % 8) & 1);
    case 4: return TableColor(h, x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    case 8: return TableColor(h, row[x]);
    case 16: return MaskedColor(h, std::uint32_t(Word(row + 2 * x)));
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return MaskedColor(h, DWord(row + 4 * x));
    }
}

TStatus DecodeRows(const THeader& h, QByteArrayView file, QImage& image)
{
    // A copy, so that the fixed 5-5-5 and 8-8-8 layouts of uncompressed files can replace whatever
    // masks the header held.
    THeader masked = h;
    if (h.Compression == Rgb && h.Bits == 16)
        masked.Masks = {0x7C00, 0x03E0, 0x001F, 0};
    else if (h.Compression == Rgb && h.Bits == 32)
        masked.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    // Full rows count Width pixels each, and a cut row those whose bits are complete, capped at
    // Width because padding may be present. With 10 pixels of 24 bits and 70 bytes, two rows of 32
    // bytes give 20, and the 6 bytes left give 2 more: 22 pixels.
    const qsizetype available = file.size() - h.PixelsAt;
    // Pixels whose bits are all in the data.
    const qint64 pixels = std::min(qint64(available) / h.Stride() * h.Width
                                       + std::min<qint64>(qint64(available) % h.Stride() * 8 / h.Bits, h.Width),
                                   h.Width * h.Rows());
    if (pixels <= 0)
        return TStatus::GenericError;
    QImage argb(int(h.Width), int(h.Rows()), QImage::Format_ARGB32);
    if (argb.isNull())
        return TStatus::OutOfMemory;
    argb.fill(Qt::transparent);
    const auto* p = reinterpret_cast<const uchar*>(file.data()) + h.PixelsAt;
    for (qint64 row = 0; row * h.Width < pixels; ++row) {
        auto* to = reinterpret_cast<QRgb*>(argb.scanLine(int(h.PictureRow(row))));
        // Full width except in the row where the data stops: with 22 pixels and a width of 10, the
        // third row gets 2.
        const qint64 width = std::min(h.Width, pixels - row * h.Width);
        for (qint64 x = 0; x < width; ++x)
            to[x] = PixelOfRow(masked, p + row * h.Stride(), x);
    }
    image = std::move(argb);
    return TStatus::Ok;
}

} // namespace

bool RowsWhole(QByteArrayView file)
{
    const std::optional<THeader> h = ReadHeader(file);
    // The headers every reader knows; the others are read here.
    const bool common =
        h && (h->Size == CoreHeaderSize || h->Size == InfoHeaderSize || h->Size == 108 || h->Size == 124);
    // FitsLimits comes before the product of stride and rows to keep it small. OffsetFits is
    // required because PixelsAt is otherwise this code's own fallback, not the position the file
    // names.
    return common && FitsLimits(*h) && !h->RunLength() && h->OffsetFits
        && h->Stride() * h->Rows() <= qint64(file.size()) - h->PixelsAt;
}

TStatus Decode(QByteArrayView file, QImage& image)
{
    image = QImage();
    const std::optional<THeader> h = ReadHeader(file);
    if (!h)
        return TStatus::GenericError;
    if (!FitsLimits(*h))
        return TStatus::OutOfMemory;
    const TStatus status =
        h->RunLength() ? DecodeRuns(*h, file.sliced(h->PixelsAt), image) : DecodeRows(*h, file, image);
    if (status != TStatus::Ok) {
        image = QImage();
        return status;
    }
    // Set only now, since the decoders replace the whole image. Zero, as with the 12-byte header,
    // or a negative value leaves QImage's default resolution.
    if (h->DotsPerMeterX > 0)
        image.setDotsPerMeterX(h->DotsPerMeterX);
    if (h->DotsPerMeterY > 0)
        image.setDotsPerMeterY(h->DotsPerMeterY);
    return TStatus::Ok;
}

} // namespace BmpReader
