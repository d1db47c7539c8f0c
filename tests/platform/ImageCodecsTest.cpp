/*
 * Sends generated pictures through the encoders and back through the decoders, compares the
 * pixels, and checks that foreign, cut, damaged and oversized data is refused. Typically a
 * generator paints an image, Encoded() turns it into file bytes, Decode() returns a status with an
 * image, and Compare() boils two pictures down to a largest and a mean channel difference. Bad
 * files are cut from good ones or put together byte by byte, so that one chosen defect decides the
 * result. The tests share helpers but no state, so their order does not matter.
 */
#include "platform/gdiplus/ImageCodecs.h"

#include "PictureBytes.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace ImageCodecs;

namespace {

// A picture of few colours: quadrants, a diagonal line and a one-pixel frame.
QImage FewColours(int width = 37, int height = 23)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At 37 x 23 the integer halves are 18 and 11, so the left quadrants are 18 columns
            // wide and the right ones 19. With the diagonal and the frame that makes six colours,
            // few enough for a GIF palette to hold them exactly.
            QRgb c = x < width / 2 ? (y < height / 2 ? qRgb(200, 30, 40) : qRgb(10, 120, 250))
                                   : (y < height / 2 ? qRgb(255, 255, 0) : qRgb(0, 0, 0));
            if (x == y)
                c = qRgb(255, 255, 255);
            // Set after the diagonal so that the frame stays closed where the two meet: at 37 x 23
            // those are (0,0) and (22,22).
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                c = qRgb(1, 2, 3);
            image.setPixel(x, y, c);
        }
    return image;
}

// Every pixel a different colour.
QImage Gradient(int width = 64, int height = 64)
{
    // Red follows the column and green the row, which keeps colours distinct up to a side of 255.
    // At width 64 red rises by about 4 per column; at width 400 columns 0 and 1 both get red 0.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) * 127 / (width + height)));
    return image;
}

struct Difference {
    int Max = 0;
    double Mean = 0;
};

// Walks the size of a, so b must be at least as large. Differences are summed over four channels,
// alpha included: two pixels, one of them off by 8 in red alone, give Max 8 and Mean 8 / (4 * 2) =
// 1. An empty a leaves Max at 0 and makes Mean NaN, so check status or size before relying on Max.
Difference Compare(const QImage& a, const QImage& b)
{
    // A common format lets an indexed picture be compared by its colours instead of its table
    // indices, and gives opaque pictures an alpha of 255.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Difference d;
    long long total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int channels[4] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))};
            for (int c : channels) {
                d.Max = std::max(d.Max, c);
                total += c;
            }
        }
    d.Mean = double(total) / (4.0 * x.width() * x.height());
    return d;
}

// Reports an error for every transfer, which lets the encoder tests reach the write failure path
// without a real file. Reading is overridden too because QIODevice declares both functions pure
// virtual.
class RefusingDevice : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. After a
// failed encoding the caller therefore goes on with whatever bytes are there.
QByteArray Encoded(const QImage& image, TImageFormat format, int quality = -1)
{
    QByteArray out;
    EXPECT_EQ(Encode(image, format, out, quality), TStatus::Ok);
    return out;
}

} // namespace

TEST(ImageCodecs, RoundTripOfEveryFormat)
{
    struct Case {
        TImageFormat format;
        const char* name;
        bool lossless;
    };
    const Case cases[] = {
        {TImageFormat::Bmp, "BMP", true},    {TImageFormat::Png, "PNG", true},
        {TImageFormat::Tiff, "TIFF", true},  {TImageFormat::Gif, "GIF", true}, // few colours: kept exactly
        {TImageFormat::Jpeg, "JPEG", false},
    };
    const QImage source = FewColours();
    for (const Case& c : cases) {
        const QByteArray file = Encoded(source, c.format, 95);
        ASSERT_FALSE(file.isEmpty()) << c.name;
        EXPECT_EQ(DetectFormat(file), c.format) << c.name;
        const TDecodedImage decoded = Decode(file);
        ASSERT_EQ(decoded.Status, TStatus::Ok) << c.name;
        EXPECT_EQ(decoded.RawFormat, c.format) << c.name;
        // Must come before the comparison and the pixel probes, which take the coordinates of one
        // picture for both.
        ASSERT_EQ(decoded.Image.size(), source.size()) << c.name;
        if (c.lossless) {
            EXPECT_EQ(Compare(decoded.Image, source).Max, 0) << c.name;
        } else {
            // Lossy, and hard colour edges ring: probe the middle of each quadrant.
            for (QPoint p : {QPoint(9, 4), QPoint(27, 4), QPoint(9, 17), QPoint(27, 17)})
                EXPECT_TRUE(TestSupport::ColorNear(decoded.Image.pixel(p), source.pixel(p), 16))
                    << c.name << " " << p.x() << "," << p.y() << " " << std::hex << decoded.Image.pixel(p);
        }
    }
}

TEST(ImageCodecs, FileSignatures)
{
    const QImage source = FewColours();
    EXPECT_TRUE(Encoded(source, TImageFormat::Bmp).startsWith("BM"));
    EXPECT_TRUE(Encoded(source, TImageFormat::Gif).startsWith("GIF89a"));
    EXPECT_TRUE(Encoded(source, TImageFormat::Png).startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(Encoded(source, TImageFormat::Jpeg).startsWith("\xFF\xD8\xFF"));
    const QByteArray tiff = Encoded(source, TImageFormat::Tiff);
    // TIFF allows either byte order, little-endian after II and big-endian after MM, and the test
    // leaves the choice to the encoder.
    EXPECT_TRUE(tiff.startsWith("II*") || tiff.startsWith("MM"));
    // Appending keeps what the array held.
    QByteArray out("prefix");
    ASSERT_EQ(Encode(source, TImageFormat::Png, out), TStatus::Ok);
    EXPECT_TRUE(out.startsWith("prefix\x89PNG"));
}

TEST(ImageCodecs, JpegQualityParameter)
{
    const QImage source = Gradient(160, 120);
    const QByteArray low = Encoded(source, TImageFormat::Jpeg, 10);
    const QByteArray high = Encoded(source, TImageFormat::Jpeg, 100);
    EXPECT_LT(low.size() * 2, high.size());
    const Difference lowDiff = Compare(Decode(low).Image, source);
    const Difference highDiff = Compare(Decode(high).Image, source);
    EXPECT_LT(highDiff.Mean, lowDiff.Mean);
    EXPECT_LT(highDiff.Mean, 2.0);
}

TEST(ImageCodecs, GifReducesManyColoursAndKeepsTransparency)
{
    // 4096 colours: reduced to a palette of at most 256 (median cut on 5 bits per channel),
    // close to the original.
    const QImage many = Gradient();
    const TDecodedImage reduced = Decode(Encoded(many, TImageFormat::Gif));
    ASSERT_EQ(reduced.Status, TStatus::Ok);
    EXPECT_LE(reduced.Image.colorCount(), 256);
    // Alpha is 255 on both sides and adds nothing, so a mean of 6 over four channels allows an
    // average of 8 over the three colour channels.
    const Difference d = Compare(reduced.Image, many);
    EXPECT_LT(d.Mean, 6.0);
    EXPECT_LE(d.Max, 56);

    // Pixels with alpha below 128 become the transparent colour; the others stay opaque.
    QImage alpha(20, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            alpha.setPixel(x, y, x < 10 ? qRgba(0, 0, 0, x < 5 ? 0 : 127) : qRgba(20 * y, 0, 255, x < 15 ? 128 : 255));
    const TDecodedImage decoded = Decode(Encoded(alpha, TImageFormat::Gif));
    ASSERT_EQ(decoded.Status, TStatus::Ok);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb p = decoded.Image.pixel(x, y);
            if (x < 10) {
                EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
            } else {
                EXPECT_EQ(p, qRgba(20 * y, 0, 255, 255)) << x << "," << y;
            }
        }

    // Transparency with many colours: the reduced palette leaves room for the transparent one.
    QImage manyAlpha = Gradient().convertToFormat(QImage::Format_ARGB32);
    manyAlpha.setPixel(5, 5, qRgba(0, 0, 0, 0));
    const TDecodedImage both = Decode(Encoded(manyAlpha, TImageFormat::Gif));
    ASSERT_EQ(both.Status, TStatus::Ok);
    EXPECT_EQ(qAlpha(both.Image.pixel(5, 5)), 0);
    // The neighbour has to stay opaque, which shows that the transparent palette entry is not
    // shared with a similar colour.
    EXPECT_EQ(qAlpha(both.Image.pixel(6, 5)), 255);
}

TEST(ImageCodecs, PngKeepsAlpha)
{
    QImage source(8, 8, QImage::Format_ARGB32);
    source.fill(qRgba(10, 20, 30, 77));
    source.setPixel(3, 3, qRgba(255, 0, 0, 255));
    const TDecodedImage decoded = Decode(Encoded(source, TImageFormat::Png));
    ASSERT_EQ(decoded.Status, TStatus::Ok);
    // Alpha counts in the comparison: losing it would show as a difference of 255 - 77 = 178.
    EXPECT_EQ(Compare(decoded.Image, source).Max, 0);
}

TEST(ImageCodecs, ScaledDecode)
{
    const QByteArray jpeg = Encoded(Gradient(400, 300), TImageFormat::Jpeg, 90);
    const TDecodedImage scaled = Decode(jpeg, QSize(100, 75));
    ASSERT_EQ(scaled.Status, TStatus::Ok);
    EXPECT_EQ(scaled.Image.size(), QSize(100, 75));
    EXPECT_EQ(Decode(jpeg).Image.size(), QSize(400, 300));
}

TEST(ImageCodecs, BadInputGivesFailedStatus)
{
    QByteArray random(2000, 0);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char& b : random)
        b = char(generator.bounded(256));
    // No signature tested here starts with this letter, so the random bytes cannot pass for a
    // known format by chance.
    random[0] = 'x';

    const QByteArray png = Encoded(FewColours(), TImageFormat::Png);
    const QByteArray jpeg = Encoded(FewColours(), TImageFormat::Jpeg);
    const QByteArray gif = Encoded(FewColours(), TImageFormat::Gif);
    QByteArray corruptPng = png;
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so the next chunk starts at 33.
    // Inverting from 40 on leaves the format and size readable and damages only what follows.
    // Writing detaches this copy; png itself stays intact for the truncated case.
    for (qsizetype i = 40; i < corruptPng.size(); i += 3)
        corruptPng[i] = char(~corruptPng[i]);

    struct Case {
        const char* what;
        QByteArray data;
        TStatus expected;
    };
    // Two kinds of failure are kept apart: UnknownImageFormat when no signature matches,
    // GenericError when one matches but the rest cannot be decoded. The TIFF bytes need their
    // explicit length, since the string would otherwise end at its first zero, after three bytes.
    const Case cases[] = {
        {"empty", QByteArray(), TStatus::UnknownImageFormat},
        {"random bytes", random, TStatus::UnknownImageFormat},
        {"foreign format", QByteArray("%PDF-1.4 not a picture"), TStatus::UnknownImageFormat},
        {"signature only", QByteArray("\x89PNG\r\n\x1a\n", 8), TStatus::GenericError},
        {"BMP header only", QByteArray("BM"), TStatus::GenericError},
        {"truncated PNG", png.left(png.size() / 2), TStatus::GenericError},
        {"damaged PNG", corruptPng, TStatus::GenericError},
        {"JPEG start only", jpeg.left(20), TStatus::GenericError},
        {"GIF header only", gif.left(13), TStatus::GenericError},
        {"TIFF header only", QByteArray("II*\0\x08\0\0\0", 8), TStatus::GenericError},
    };
    for (const Case& c : cases) {
        const TDecodedImage decoded = Decode(c.data);
        EXPECT_EQ(decoded.Status, c.expected) << c.what;
        EXPECT_TRUE(decoded.Image.isNull()) << c.what;
    }
}

TEST(ImageCodecs, HugePictureRefusedBeforeDecoding)
{
    // A PNG whose header claims 40000 x 40000 pixels (6.4 GB as 32-bit pixels).
    QByteArray ihdr("IHDR");
    // Width, height, depth and colour type are filled in; the last three bytes, compression,
    // filter and interlace, stay at zero, their ordinary values.
    char fields[13] = {};
    qToBigEndian<quint32>(40000, fields);
    qToBigEndian<quint32>(40000, fields + 4);
    fields[8] = 8; // bit depth
    fields[9] = 6; // RGBA
    ihdr.append(fields, 13);
    char length[4], crc[4];
    qToBigEndian<quint32>(13, length);
    // A PNG checksum covers the chunk type and data but not the length, hence the type already
    // sits at the front of ihdr. Correct checksums make sure that the size is the reason for the
    // refusal, not a damaged chunk.
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))), crc);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(length, 4).append(ihdr).append(crc, 4);
    // The reader looks at the chunks up to the first image data: give it one (and the end).
    for (const char* type : {"IDAT", "IEND"}) {
        qToBigEndian<quint32>(0, length);
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(type), 4)), crc);
        png.append(length, 4).append(type, 4).append(crc, 4);
    }
    const TDecodedImage decoded = Decode(png);
    EXPECT_EQ(decoded.Status, TStatus::OutOfMemory);
    EXPECT_TRUE(decoded.Image.isNull());

    // A BMP header claiming 100000 x 100000 pixels.
    QByteArray bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(100000, bmp.data() + 18);
    qToLittleEndian<qint32>(100000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    const TDecodedImage big = Decode(bmp);
    EXPECT_NE(big.Status, TStatus::Ok);
    EXPECT_TRUE(big.Image.isNull());

    // Few pixels, but a side longer than any encoder can write back: 6 x 100000.
    qToLittleEndian<qint32>(6, bmp.data() + 18);
    // A row of six 24-bit pixels takes 18 bytes, padded to 20; 24 per row is more than enough, so
    // missing data cannot cause the refusal. The 600,000 pixels are also far below the area limit,
    // which leaves the side as the only reason.
    bmp.append(QByteArray(24 * 100000, '\0'));
    const TDecodedImage tall = Decode(bmp);
    EXPECT_EQ(tall.Status, TStatus::OutOfMemory);
    EXPECT_TRUE(tall.Image.isNull());
    // The same bytes with a height exactly at the limit must decode; the surplus data behind the
    // last row does no harm.
    qToLittleEndian<qint32>(MaxImageSide, bmp.data() + 22);
    const TDecodedImage longest = Decode(bmp);
    EXPECT_EQ(longest.Status, TStatus::Ok);
    EXPECT_EQ(longest.Image.size(), QSize(6, MaxImageSide));
}

// The size a picture declares is read from its header, whatever its data: a JPEG whose frame
// header declares 8,500 x 8,500 pixels (beyond the decoder's limit) holds the data of 16 x 16.
TEST(ImageCodecs, DeclaredSizeIsReadFromTheHeaderAlone)
{
    QByteArray png;
    ASSERT_EQ(Encode(QImage(3, 2, QImage::Format_ARGB32), TImageFormat::Png, png), TStatus::Ok);
    const struct {
        const char* Name;
        QByteArray Bytes;
        QSize Declared;
        bool Within;
    } cases[] = {
        {"a JPEG beyond the limit", PictureBytes::JpegDeclaring(8500, 8500), QSize(8500, 8500), false},
        {"a JPEG within it", PictureBytes::JpegDeclaring(4000, 3000), QSize(4000, 3000), true},
        {"a PNG as it is", png, QSize(3, 2), true},
        {"text", QByteArray("kein Bild, nur Text"), QSize(), false},
        {"nothing", QByteArray(""), QSize(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // An empty array made from "" is not null, so the last case passes here.
        ASSERT_FALSE(c.Bytes.isNull());
        const QSize size = DeclaredSize(c.Bytes);
        EXPECT_EQ(size, c.Declared);
        // Data without a readable header gives an invalid QSize, and the Within entry of those
        // cases is not looked at.
        if (size.isValid())
            EXPECT_EQ(WithinLimits(size), c.Within);
    }
    EXPECT_EQ(Decode(PictureBytes::JpegDeclaring(8500, 8500)).Status, TStatus::OutOfMemory);

    // The limits: 64 mebipixels, no side beyond 65,535.
    EXPECT_TRUE(WithinLimits(QSize(8192, 8192)));
    // 8192 x 8192 is 67,108,864 pixels, exactly the limit and still allowed; one more row adds
    // 8192 and exceeds it.
    EXPECT_FALSE(WithinLimits(QSize(8192, 8193)));
    EXPECT_TRUE(WithinLimits(QSize(MaxImageSide, 1)));
    EXPECT_FALSE(WithinLimits(QSize(MaxImageSide + 1, 1)));
}

TEST(ImageCodecs, EncoderErrors)
{
    QByteArray out;
    EXPECT_EQ(Encode(QImage(), TImageFormat::Png, out), TStatus::InvalidParameter);
    EXPECT_EQ(Encode(FewColours(), TImageFormat::Icon, out), TStatus::InvalidParameter);
    EXPECT_EQ(Encode(FewColours(), TImageFormat::Unknown, out), TStatus::InvalidParameter);
    // All three refused calls used this array, so none of them may have left a partial file in it.
    EXPECT_TRUE(out.isEmpty());
    // A device that refuses every byte.
    for (TImageFormat format :
         {TImageFormat::Gif, TImageFormat::Png, TImageFormat::Bmp, TImageFormat::Jpeg, TImageFormat::Tiff}) {
        RefusingDevice device;
        device.open(QIODevice::WriteOnly);
        EXPECT_NE(Encode(FewColours(), format, device), TStatus::Ok) << int(format);
    }
}

TEST(ImageCodecs, EncoderLookupByMimeType)
{
    // The index is the encoder's place in a fixed order, BMP, JPEG, GIF, TIFF, PNG from 0 to 4,
    // and EncoderMimeType() maps it back. Case does not matter in the lookup. An unknown type
    // gives -1 and leaves format alone, which shows because it still holds Tiff from the call
    // before.
    TImageFormat format = TImageFormat::Unknown;
    EXPECT_EQ(GetEncoder("IMAGE/PNG", format), 4);
    EXPECT_EQ(format, TImageFormat::Png);
    EXPECT_EQ(GetEncoder("image/jpeg", format), 1);
    EXPECT_EQ(format, TImageFormat::Jpeg);
    EXPECT_EQ(GetEncoder("image/bmp", format), 0);
    EXPECT_EQ(GetEncoder("image/gif", format), 2);
    EXPECT_EQ(GetEncoder("image/tiff", format), 3);
    EXPECT_EQ(format, TImageFormat::Tiff);
    EXPECT_EQ(GetEncoder("image/x-icon", format), -1);
    EXPECT_EQ(format, TImageFormat::Tiff); // unchanged
    EXPECT_EQ(EncoderMimeType(4), "image/png");
    EXPECT_TRUE(EncoderMimeType(5).isEmpty());
}

TEST(ImageCodecs, ColourTableLongerThanTheDepthIsCutOnDecoding)
{
    // A 2 × 2 one-bit BMP whose header claims six colours: black and white, then four that no
    // pixel can reach.
    const QByteArray bmp = TestSupport::ReadFixture(QStringLiteral("bmp/one_bit_six_colours.bmp"));
    const TDecodedImage decoded = Decode(bmp);
    ASSERT_EQ(decoded.Status, TStatus::Ok);
    // A one-bit pixel can only select entry 0 or 1, so dropping the others changes no pixel, and
    // the table fits the depth when the picture is encoded again.
    EXPECT_LE(decoded.Image.colorCount(), 2);
    const QRgb expected[2][2] = {{qRgb(0, 0, 0), qRgb(255, 255, 255)}, {qRgb(255, 255, 255), qRgb(0, 0, 0)}};
    // Every encoder takes the picture, and it comes back the same.
    for (TImageFormat format :
         {TImageFormat::Png, TImageFormat::Bmp, TImageFormat::Gif, TImageFormat::Tiff, TImageFormat::Jpeg}) {
        SCOPED_TRACE(int(format));
        QByteArray file;
        ASSERT_EQ(Encode(decoded.Image, format, file), TStatus::Ok);
        const TDecodedImage back = Decode(file);
        ASSERT_EQ(back.Status, TStatus::Ok);
        if (format == TImageFormat::Jpeg)
            continue; // lossy: two pixels of black and white blur
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(back.Image, x, y), expected[y][x], 8))
                    << x << "," << y;
    }
}

TEST(ImageCodecs, DecodeAnyReadsTheOtherFormatsQtKnowsToo)
{
    const QImage ppm = DecodeAny(QByteArray("P3\n2 1\n255\n255 0 0 0 0 255\n"));
    ASSERT_EQ(ppm.size(), QSize(2, 1));
    EXPECT_EQ(ppm.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(ppm.pixel(1, 0), 0xFF0000FFu);
    const QImage source = FewColours();
    const QImage png = DecodeAny(Encoded(source, TImageFormat::Png));
    // QImage equality also compares the pixel format, so the decoded picture is first brought to
    // the RGB32 of the source.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), source);
    EXPECT_TRUE(DecodeAny(QByteArray("no picture at all")).isNull());
    // Forty bytes hold the signature and the whole IHDR chunk but no pixel data: a readable size
    // alone is not enough, and failure shows only as a null image.
    EXPECT_TRUE(DecodeAny(Encoded(source, TImageFormat::Png).left(40)).isNull());
}
