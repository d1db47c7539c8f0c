// BMP rows that a row-by-row reader leaves partly unwritten: run-length data that ends early,
// says end-of-bitmap, ends rows or moves on, and uncompressed rows cut short. Every pixel must
// come out defined (the data's colour, else transparent) through the picture decoders, the
// device-independent bitmaps of metafiles and the bitmaps of embedded objects: each decoding
// runs twice, over memory filled with two different bytes, and must give the same pixels.
#include "platform/gdiplus/BmpReader.h"

#include "FilledAllocations.h"
#include "MetafileBytes.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageCodecs.h"
#include "platform/ole/OlePicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using MetafileBytes::PutDWord;

namespace {

// Opaque colours in QRgb's layout, alpha in the top byte. Spelled compares them exactly, so a
// pixel off by one in any channel does not count as its colour; a transparent pixel is plain 0.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Magenta = 0xFFFF00FF;

// Indices 0 to 3 are white, red, green and blue; every other index is magenta, so that a
// pixel the data never set cannot pass for one of them.
std::vector<QRgb> Palette(int count)
{
    // Starting from all magenta lets the loop below overwrite just the leading entries; its second
    // condition keeps a table of fewer than four colours within bounds.
    std::vector<QRgb> palette(std::size_t(count), Magenta);
    const QRgb first[] = {White, Red, Green, Blue};
    for (int i = 0; i < 4 && i < count; ++i)
        palette[std::size_t(i)] = first[i];
    return palette;
}

// The compression codes used here are those of the BMP header: 0 for plain rows, 1 for run-length
// coding of 8-bit indices, 2 for that of 4-bit indices.
QByteArray Info(int width, int height, int bits, std::uint32_t compression, const std::vector<QRgb>& palette)
{
    return MetafileBytes::IndexedInfo(width, height, bits, compression, palette);
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// The file: its header, then header and table, then the rows.
QByteArray BmpFile(const QByteArray& info, const QByteArray& bits)
{
    QByteArray out("BM");
    // The file header is 14 bytes: the two letters, then the file's size, a zero double word and
    // the offset of the rows. The rows follow the colour table directly, so their offset is 14
    // plus the size of `info`.
    PutDWord(out, std::uint32_t(14 + info.size() + bits.size()));
    PutDWord(out, 0);
    PutDWord(out, std::uint32_t(14 + info.size()));
    return out + info + bits;
}

// The picture the rows spell from the top: W, R, G, B, K (black) and '.' for transparent.
QImage Picture(const std::vector<std::string>& rows)
{
    // The first string sets the width, so there must be at least one row and the others must be as
    // long as it.
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            image.setPixel(x, y,
                           c == 'W'       ? White
                               : c == 'R' ? Red
                               : c == 'G' ? Green
                               : c == 'B' ? Blue
                               : c == 'K' ? Black
                                          : 0u);
        }
    return image;
}

// The inverse of Picture, for readable failure messages. A colour outside the set, magenta and
// half-transparent pixels included, becomes '?', which matches no expected picture; the newline
// after each row makes a wrong width or height show up as well.
std::string Spelled(const QImage& image)
{
    std::string out;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            out += p == White ? 'W'
                : p == Red    ? 'R'
                : p == Green  ? 'G'
                : p == Blue   ? 'B'
                : p == Black  ? 'K'
                : p == 0      ? '.'
                              : '?';
        }
        out += '\n';
    }
    return out;
}

// The picture a decoder gives, decoded over memory of each fill; both must be the expected one.
void ExpectDefined(const char* path, const std::function<QImage()>& decode, const QImage& expected)
{
    // The decoder runs anew for each fill. A pixel it never writes keeps the fill byte of its run,
    // so the two pictures differ there even if one of them happens to look plausible.
    const QImage first = FilledAllocations::Run(FilledAllocations::FirstFill, decode);
    const QImage second = FilledAllocations::Run(FilledAllocations::SecondFill, decode);
    ASSERT_FALSE(first.isNull()) << path;
    ASSERT_FALSE(second.isNull()) << path;
    EXPECT_EQ(first.convertToFormat(QImage::Format_ARGB32), second.convertToFormat(QImage::Format_ARGB32))
        << path << ": pixels that depend on what was in memory\n"
        << Spelled(first) << "-- and --\n"
        << Spelled(second);
    // Comparing one picture is enough here, as the check above already holds the second equal to
    // the first. The spelling ignores the pixel format, which the caller checks separately.
    EXPECT_EQ(Spelled(first), Spelled(expected)) << path;
}

TEST(BmpReader, FilledAllocationsReachNewBlocks)
{
    // The probe of the tests below: a block from malloc comes with the byte asked for.
    for (const unsigned char fill : {FilledAllocations::FirstFill, FilledAllocations::SecondFill}) {
        const bool filled = FilledAllocations::Run(fill, [fill] {
            // Reading through a volatile pointer makes the compiler load the bytes really in
            // memory, rather than reason about a block nobody has written to. The first, a middle
            // and the last byte are probed.
            auto* block = static_cast<volatile unsigned char*>(std::malloc(300));
            const bool ok = block[0] == fill && block[150] == fill && block[299] == fill;
            std::free(const_cast<unsigned char*>(block));
            return ok;
        });
        EXPECT_TRUE(filled) << int(fill);
    }
}

TEST(BmpReader, PixelsTheDataDoesNotReachAreTransparent)
{
    struct Case {
        const char* name;
        QByteArray info, bits;
        std::vector<std::string> expected; // from the top
        // False for the uncompressed cases: there the metafile decoder must refuse cut rows
        // instead of filling them up.
        bool dib;                          // a metafile's and an object's bitmap decode it too
        // A picture with unset pixels must become ARGB32, since it needs transparency; one whose
        // pixels are all set may keep its indices.
        QImage::Format format;             // of the decoded picture
    };
    // BMP rows run from the bottom up, so the first data row is the last expected string. In the
    // third case 2, 1 sets two reds; 0, 2, 2, 1 moves two right and one up, to column 4; 2, 2 sets
    // two greens there; 0, 0 ends the row; 0, 3 takes three literal indices 3, 1, 3 and a padding
    // byte, giving "BRB...".
    const QByteArray rle8 = Info(6, 4, 8, 1, Palette(256));
    // Two pixels share a byte, the high half first: 6, 0x12 alternates 1 and 2 to "RGRGRG".
    // Literal values are padded to an even number of bytes, so five pixels take 0x31, 0x23, 0x10
    // and a padding byte. Six literal pixels need three bytes; with just 0x12 and 0x03 present,
    // the four pixels "RGWB" are set.
    const QByteArray rle4 = Info(6, 4, 4, 2, Palette(16));
    // Three pixels of three bytes are padded to 12 bytes a row. Keeping 12 + 6 bytes leaves the
    // bottom blue row and two green pixels of the middle one.
    const MetafileBytes::TDib rows24 = MetafileBytes::Dib(3, 3, {Red, Red, Red, Green, Green, Green, Blue, Blue, Blue});
    // Eight pixels fill one byte, padded to 4 bytes a row, so the first 4 bytes are the bottom row
    // alone; a set bit is white.
    const MetafileBytes::TDib rows1 = MetafileBytes::MonoDib({"11110000", "00001111", "10101010"});
    const std::vector<Case> cases = {
        {"RLE8, the data ends after two rows",
         rle8,
         Bytes({6, 1, 0, 0, 6, 2, 0, 0}),
         {"......", "......", "GGGGGG", "RRRRRR"},
         true,
         QImage::Format_ARGB32},
        {"RLE8, end of bitmap in the second row",
         rle8,
         Bytes({6, 1, 0, 0, 2, 3, 0, 1, 6, 2}),
         {"......", "......", "BB....", "RRRRRR"},
         true,
         QImage::Format_ARGB32},
        {"RLE8, a move and an end of row skip pixels",
         rle8,
         Bytes({2, 1, 0, 2, 2, 1, 2, 2, 0, 0, 0, 3, 3, 1, 3, 0, 0, 0, 6, 3, 0, 1}),
         {"BBBBBB", "BRB...", "....GG", "RR...."},
         true,
         QImage::Format_ARGB32},
        {"RLE8, a move past the last row",
         rle8,
         Bytes({6, 1, 0, 2, 0, 9, 6, 2, 0, 0, 6, 3}),
         {"......", "......", "......", "RRRRRR"},
         true,
         QImage::Format_ARGB32},
        {"RLE8, every pixel set (runs past the row's end cut there): the colour table stays",
         rle8,
         Bytes({8, 1, 3, 2, 0, 0, 6, 3, 0, 0, 6, 3, 0, 0, 6, 3, 0, 1}),
         {"BBBBBB", "BBBBBB", "BBBBBB", "RRRRRR"},
         true,
         QImage::Format_Indexed8},
        {"RLE4, the data ends in the second row",
         rle4,
         Bytes({6, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0x00}),
         {"......", "......", "BRGBR.", "RGRGRG"},
         true,
         QImage::Format_ARGB32},
        {"RLE4, a move skips rows",
         rle4,
         Bytes({3, 0x30, 0, 2, 1, 2, 2, 0x11, 0, 1}),
         {"......", "....RR", "......", "BWB..."},
         true,
         QImage::Format_ARGB32},
        {"RLE4, absolute values cut by the data's end",
         rle4,
         Bytes({0, 6, 0x12, 0x03}),
         {"......", "......", "......", "RGWB.."},
         true,
         QImage::Format_ARGB32},
        {"24-bit rows cut inside the second row",
         rows24.Info,
         rows24.Bits.left(12 + 6),
         {"...", "GG.", "BBB"},
         false,
         QImage::Format_ARGB32},
        {"1-bit rows cut after the first row",
         rows1.Info,
         rows1.Bits.left(4),
         {"........", "........", "WKWKWKWK"},
         false,
         QImage::Format_ARGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = Picture(c.expected);
        const QByteArray file = BmpFile(c.info, c.bits);
        // This holds for the run-length case that sets every pixel too: run-length files do not
        // count as whole rows here, however complete their data.
        EXPECT_FALSE(BmpReader::RowsWhole(file));
        ExpectDefined(
            "picture decoder", [&] { return ImageCodecs::Decode(file).Image; }, expected);
        ExpectDefined(
            "decoder of any format", [&] { return ImageCodecs::DecodeAny(file); }, expected);
        EXPECT_EQ(ImageCodecs::Decode(file).Image.format(), c.format);
        // The size asked for is met exactly, whatever the proportions: the pictures of 3 x 3 and 8
        // x 3 pixels come out as 3 x 2 too.
        EXPECT_EQ(ImageCodecs::Decode(file, QSize(3, 2)).Image.size(), QSize(3, 2)) << "scaled";
        if (c.dib) {
            ExpectDefined(
                "metafile bitmap",
                [&] {
                    // Declared inside the lambda, so that each of the two runs starts with the
                    // full budget.
                    qint64 budget = GdiBitmap::PixelBudget;
                    return GdiBitmap::Decode(c.info, c.bits, budget);
                },
                expected);
            ExpectDefined(
                "object's bitmap",
                [&] {
                    // The object's data is header, colour table and rows in one block, without the
                    // 14-byte file header. A failed Make gives a null image, which ExpectDefined
                    // reports.
                    const auto picture = OlePicture::Make({8, 1, 0, 0, c.info + c.bits});
                    return picture ? picture->Image->Image() : QImage();
                },
                expected);
        } else {
            qint64 budget = GdiBitmap::PixelBudget;
            EXPECT_TRUE(GdiBitmap::Decode(c.info, c.bits, budget).isNull()) << "a metafile's rows must all be there";
        }
    }
}

TEST(BmpReader, DataThatSetsNoPixelIsNoPicture)
{
    const QByteArray rle8 = Info(6, 4, 8, 1, Palette(4));
    const QByteArray rows = Info(6, 4, 8, 0, Palette(4));
    struct Case {
        const char* name;
        QByteArray file;
        TStatus status;
    };
    // The run 6, 1 after the end code or the move would set pixels if it were still obeyed inside
    // the picture. The move goes up 4 rows from row 0, and a picture of 4 rows ends at row 3.
    // Dropping 5 bytes from a file without rows cuts into its colour table.
    const Case cases[] = {
        {"end of bitmap at once", BmpFile(rle8, Bytes({0, 1, 6, 1})), TStatus::GenericError},
        {"a move out of the picture first", BmpFile(rle8, Bytes({0, 2, 0, 4, 6, 1})), TStatus::GenericError},
        {"no run-length data", BmpFile(rle8, QByteArray()), TStatus::GenericError},
        {"no rows", BmpFile(rows, QByteArray()), TStatus::GenericError},
        {"a colour table cut short", BmpFile(rle8, QByteArray()).chopped(5), TStatus::GenericError},
        {"run-length coding of another bit count", BmpFile(Info(6, 4, 4, 1, Palette(4)), Bytes({6, 1})),
         TStatus::GenericError},
        {"run-length picture beyond the size limits", BmpFile(Info(70000, 4, 8, 1, Palette(4)), Bytes({6, 1})),
         TStatus::OutOfMemory},
    };
    for (const Case& c : cases) {
        const ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(c.file);
        // The reason matters as well as the failure: a picture too large reports OutOfMemory,
        // damaged or empty data GenericError.
        EXPECT_EQ(decoded.Status, c.status) << c.name;
        EXPECT_TRUE(decoded.Image.isNull()) << c.name;
    }
}

TEST(BmpReader, WholeRowsReadAsTheGeneralDecoderReadsThem)
{
    // Files whose rows are all there go to the general decoder; ours reads them to the same
    // pixels (it reads them when they are cut short).
    QImage source(11, 5, QImage::Format_RGB32);
    // The factors keep red and green within a byte: at most 10 * 23 = 230 and 4 * 50 = 200. The
    // odd width of 11 makes rows need padding at every depth tested, such as 33 bytes filled up to
    // 36 at 24 bits.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 23, y * 50, (x * y * 7) % 256));
    // QImage has no 4-bit format, so the 4-bit case is an Indexed8 picture with a table of 16
    // colours.
    QImage sixteen(11, 5, QImage::Format_Indexed8);
    sixteen.setColorCount(16);
    for (int i = 0; i < 16; ++i)
        sixteen.setColor(i, qRgb(i * 16, 255 - i * 16, i * 5));
    for (int y = 0; y < sixteen.height(); ++y)
        for (int x = 0; x < sixteen.width(); ++x)
            sixteen.setPixel(x, y, uint((x + y) % 16));
    const struct {
        const char* name;
        QImage image;
    } cases[] = {
        {"1 bit", source.convertToFormat(QImage::Format_Mono)},
        {"4 bits", sixteen},
        {"8 bits", source.convertToFormat(QImage::Format_Indexed8)},
        {"24 bits", source},
    };
    for (const auto& c : cases) {
        QByteArray file;
        ASSERT_EQ(ImageCodecs::Encode(c.image, ImageCodecs::TImageFormat::Bmp, file), TStatus::Ok) << c.name;
        EXPECT_TRUE(BmpReader::RowsWhole(file)) << c.name;
        // The byte taken away is padding of the last row, not a pixel; even so the rows no longer
        // count as whole.
        EXPECT_FALSE(BmpReader::RowsWhole(file.chopped(1))) << c.name;
        QImage ours;
        ASSERT_EQ(BmpReader::Decode(file, ours), TStatus::Ok) << c.name;
        const QImage general = ImageCodecs::Decode(file).Image;
        // Both are converted first, so that the colours are compared and not the formats or colour
        // tables the two decoders choose.
        EXPECT_EQ(ours.convertToFormat(QImage::Format_ARGB32), general.convertToFormat(QImage::Format_ARGB32))
            << c.name;
    }
}

} // namespace
