// The quick PNG writer: files that any PNG reader takes, with the pixels exactly as given.
#include "platform/gdiplus/QuickPng.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

using namespace ImageCodecs;

namespace {

QImage Filled(int width, int height, QImage::Format format, const std::function<QRgb(int, int)>& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image.convertToFormat(format);
}

// Colours that change along rows, along columns and both, so that both row filters are chosen.
QRgb Mixed(int x, int y)
{
    return qRgb((x * 7) & 255, (y * 13) & 255, x < 20 ? 40 : (x * y) & 255);
}
QRgb Translucent(int x, int y)
{
    return qRgba((x * 31) & 255, 90, (y * 17) & 255, (x + y * 9) & 255);
}

// The chunk types of a PNG file in order; fails the test on a bad length or CRC.
QList<QByteArray> Chunks(const QByteArray& file)
{
    QList<QByteArray> types;
    EXPECT_TRUE(file.startsWith("\x89PNG\r\n\x1A\n"));
    qsizetype at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        EXPECT_LE(at + 12 + qsizetype(length), file.size());
        const auto* typeAndData = reinterpret_cast<const Bytef*>(file.constData() + at + 4);
        const quint32 crc = qFromBigEndian<quint32>(file.constData() + at + 8 + length);
        EXPECT_EQ(quint32(crc32(0, typeAndData, 4 + length)), crc) << "chunk " << types.size();
        types.append(file.mid(at + 4, 4));
        at += 12 + length;
    }
    EXPECT_EQ(at, file.size()) << "nothing after the last chunk";
    return types;
}

struct TCase {
    const char* Name;
    int Width, Height;
    QImage::Format Format;
    QRgb (*Colour)(int, int);
    bool Alpha; // the file keeps alpha
};

} // namespace

TEST(QuickPng, EveryFormatReadsBackExactly)
{
    const TCase cases[] = {
        {"opaque 32-bit", 61, 37, QImage::Format_RGB32, Mixed, false},
        {"one pixel", 1, 1, QImage::Format_RGB32, Mixed, false},
        {"one column", 1, 300, QImage::Format_RGB32, Mixed, false},
        {"one row", 3000, 1, QImage::Format_RGB32, Mixed, false},
        {"24-bit", 40, 25, QImage::Format_RGB888, Mixed, false},
        {"grey", 33, 17, QImage::Format_Grayscale8, Mixed, false},
        {"alpha", 45, 30, QImage::Format_ARGB32, Translucent, true},
        {"premultiplied alpha", 45, 30, QImage::Format_ARGB32_Premultiplied, Translucent, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage source = Filled(c.Width, c.Height, c.Format, c.Colour);
        QByteArray file;
        ASSERT_EQ(EncodeQuickPng(source, file), TStatus::Ok);
        EXPECT_EQ(Chunks(file), (QList<QByteArray>{"IHDR", "IDAT", "IEND"}));
        const TDecodedImage decoded = Decode(file);
        ASSERT_EQ(decoded.Status, TStatus::Ok);
        EXPECT_EQ(decoded.RawFormat, TImageFormat::Png);
        EXPECT_EQ(decoded.Image.hasAlphaChannel(), c.Alpha);
        const QImage expected = source.convertToFormat(QImage::Format_ARGB32);
        const QImage got = decoded.Image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(got.size(), expected.size());
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), expected.pixel(x, y)) << "pixel " << x << ", " << y;
    }
}

TEST(QuickPng, LevelsTradeSizeForSpeed)
{
    const QImage mixed = Filled(200, 150, QImage::Format_RGB32, Mixed);
    QByteArray stored, fast, best;
    ASSERT_EQ(EncodeQuickPng(mixed, stored, 0), TStatus::Ok);
    ASSERT_EQ(EncodeQuickPng(mixed, fast, 1), TStatus::Ok);
    ASSERT_EQ(EncodeQuickPng(mixed, best, 42), TStatus::Ok) << "levels above 12 are taken as 12";
    EXPECT_GT(stored.size(), 200 * 150 * 3) << "level 0 stores the rows as they are";
    EXPECT_LT(fast.size(), stored.size() / 2);
    EXPECT_LE(best.size(), fast.size());
    EXPECT_EQ(Decode(stored).Image.convertToFormat(QImage::Format_RGB32), mixed);
    EXPECT_EQ(Decode(best).Image.convertToFormat(QImage::Format_RGB32), mixed);

    // A white label picture of a save (1000 x 750) is a few kilobytes.
    QImage white(1000, 750, QImage::Format_RGB32);
    white.fill(Qt::white);
    QByteArray small;
    ASSERT_EQ(EncodeQuickPng(white, small), TStatus::Ok);
    EXPECT_LT(small.size(), 16 * 1024);
    EXPECT_EQ(Decode(small).Image.convertToFormat(QImage::Format_RGB32), white);
}

TEST(QuickPng, AppendsOrLeavesTheArrayAlone)
{
    QByteArray out("before");
    EXPECT_EQ(EncodeQuickPng(QImage(), out), TStatus::InvalidParameter);
    EXPECT_EQ(out, QByteArray("before"));
    ASSERT_EQ(EncodeQuickPng(Filled(3, 2, QImage::Format_RGB32, Mixed), out), TStatus::Ok);
    EXPECT_TRUE(out.startsWith("before\x89PNG"));
    EXPECT_EQ(Decode(out.mid(6)).Status, TStatus::Ok);
}
