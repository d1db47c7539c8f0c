#include "drawing/GPImages.h"

#include "MetafileBytes.h"
#include "TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

using ImageCodecs::TImageFormat;

namespace {

QImage Sample(int width = 21, int height = 13)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(250, 10 * y, 0) : qRgb(0, 80, 200));
    return image;
}

QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TWriter writer;
    write(writer);
    return writer.TakeData();
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

} // namespace

TEST(GPImages, PictureThatCannotBeEncodedRaisesInsteadOfWritingAnEmptyRecord)
{
    // A one-bit picture whose colour table is longer than one bit can index.
    QImage odd(2, 2, QImage::Format_Mono);
    odd.setColorTable(
        {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)});
    odd.fill(1);
    for (int format : {int(irfPng), int(irfBmp), int(irfGif), int(irfTiff), int(irfJpeg)}) {
        TWriter writer;
        try {
            WriteImageRecord(writer, odd, format);
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), SWriteError);
        }
        // Either a record that holds the picture, or an error and nothing written: never an empty record.
        const QByteArray record = writer.TakeData();
        if (!record.isEmpty()) {
            ASSERT_GT(record.size(), 5) << format;
            TReader reader(record);
            const auto image = ReadImageRecord(reader);
            ASSERT_TRUE(image) << format;
            EXPECT_EQ(image->GetWidth(), 2u) << format;
        }
    }
    TWriter png;
    EXPECT_THROW(WriteImageRecordPng(png, odd), EWriteError);
    EXPECT_TRUE(png.TakeData().isEmpty());

    // The same kind of picture read from a BMP file is written back and read again whole.
    TWriter bmpRecord;
    WriteEncodedImageRecord(bmpRecord, TestSupport::ReadFixture(QStringLiteral("bmp/one_bit_six_colours.bmp")));
    const QByteArray bmpBytes = bmpRecord.TakeData();
    TReader reader(bmpBytes);
    const auto read = ReadImageRecord(reader);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetLastStatus(), TStatus::Ok);
    const QByteArray saved = Written([&](TWriter& w) { WriteImageRecordPng(w, read.get()); });
    ASSERT_GT(saved.size(), 5);
    TReader again(saved);
    const auto back = ReadImageRecord(again);
    ASSERT_TRUE(back);
    EXPECT_EQ(TestSupport::PixelAt(back->Image(), 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TestSupport::PixelAt(back->Image(), 1, 1), 0xFF000000u);
}

TEST(GPImages, ImageRecordsGiveMetafilesForMetafiles)
{
    using namespace MetafileBytes;
    // A placeable metafile of 2 × 1 inches: a red rectangle.
    const QByteArray wmf = Wmf(WmfRecord(0x02FC, {0, ColorLow(255, 0), ColorHigh(0), 0}) + WmfRecord(0x012D, {0})
                                   + WmfRecord(0x041B, {1000, 2000, 0, 0}),
                               TPlaceable{0, 0, 2000, 1000, 1000});
    QByteArray png;
    ASSERT_EQ(ImageCodecs::Encode(Sample(), TImageFormat::Png, png), TStatus::Ok);
    const struct {
        const char* name;
        QByteArray file;
        bool metafile;
        unsigned width;
    } cases[] = {
        {"Windows metafile", wmf, true, 0},
        {"PNG", png, false, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray record = Written([&](TWriter& w) { WriteEncodedImageRecord(w, c.file); });
        TReader asImage(record);
        const auto image = ReadImageRecord(asImage);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetLastStatus(), TStatus::Ok);
        EXPECT_EQ(dynamic_cast<const TGPMetafile*>(image.get()) != nullptr, c.metafile);
        EXPECT_GT(image->GetWidth(), 0u);
        if (c.width) {
            EXPECT_EQ(image->GetWidth(), c.width);
        }
        // The bitmap reader gives a bitmap whatever the record holds.
        TReader asBitmap(record);
        const auto bitmap = ReadBitmapRecord(asBitmap);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(dynamic_cast<const TGPMetafile*>(static_cast<const TGPImage*>(bitmap.get())), nullptr);
    }
}

TEST(GPImages, ImageRecordBytes)
{
    const QImage image = Sample();
    // Format 0 writes nothing.
    EXPECT_TRUE(Written([&](TWriter& w) { WriteImageRecord(w, image, irfNone); }).isEmpty());

    // Format 5: tag 10, the PNG's length as 32-bit little-endian, the PNG file.
    QByteArray png;
    ASSERT_EQ(ImageCodecs::Encode(image, TImageFormat::Png, png), TStatus::Ok);
    const QByteArray record = Written([&](TWriter& w) { WriteImageRecord(w, image, irfPng); });
    ASSERT_EQ(record.size(), 5 + png.size());
    EXPECT_EQ(record[0], char(10));
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 1), png.size());
    EXPECT_EQ(record.mid(5), png);
    EXPECT_EQ(Written([&](TWriter& w) { WriteImageRecordPng(w, image); }), record);

    // Formats above 5 write a record of length 0, as does an image that cannot be encoded.
    for (int format : {6, 99})
        EXPECT_EQ(Written([&](TWriter& w) { WriteImageRecord(w, image, format); }), Bytes({10, 0, 0, 0, 0})) << format;
    EXPECT_EQ(Written([&](TWriter& w) { WriteImageRecord(w, QImage(), irfBmp); }), Bytes({10, 0, 0, 0, 0}));
}

TEST(GPImages, ImageRecordRoundTrips)
{
    struct Case {
        int format;
        TImageFormat codec;
        bool lossless;
    };
    const Case cases[] = {
        {irfBmp, TImageFormat::Bmp, true},   {irfJpeg, TImageFormat::Jpeg, false}, {irfGif, TImageFormat::Gif, true},
        {irfTiff, TImageFormat::Tiff, true}, {irfPng, TImageFormat::Png, true},
    };
    const QImage image = Sample();
    for (const Case& c : cases) {
        TWriter writer;
        WriteImageRecord(writer, image, c.format, 95);
        writer.WriteInteger(4711); // the next value of the document
        TReader reader(writer.TakeData());
        const auto decoded = ReadImageRecordDecoded(reader);
        ASSERT_TRUE(decoded.has_value()) << c.format;
        ASSERT_EQ(decoded->Status, TStatus::Ok) << c.format;
        EXPECT_EQ(decoded->RawFormat, c.codec) << c.format;
        ASSERT_EQ(decoded->Image.size(), image.size()) << c.format;
        if (c.lossless) {
            EXPECT_EQ(decoded->Image.convertToFormat(QImage::Format_RGB32), image) << c.format;
        } else {
            EXPECT_TRUE(TestSupport::ColorNear(decoded->Image.pixel(3, 3), image.pixel(3, 3), 12));
            EXPECT_TRUE(TestSupport::ColorNear(decoded->Image.pixel(17, 9), image.pixel(17, 9), 12));
        }
        EXPECT_EQ(reader.ReadInteger(), 4711) << c.format;
    }
    // The quality reaches the JPEG encoder.
    const QImage photo = Sample(200, 150);
    const qsizetype low = Written([&](TWriter& w) { WriteImageRecord(w, photo, irfJpeg, 5); }).size();
    const qsizetype high = Written([&](TWriter& w) { WriteImageRecord(w, photo, irfJpeg, 100); }).size();
    EXPECT_LT(low, high);
}

TEST(GPImages, ReadsStoredBmpRecord)
{
    // A record as older documents hold it: a 2 x 2 24-bit BMP, rows bottom-up, padded to 4 bytes.
    QByteArray bmp =
        Bytes({'B', 'M', 70, 0, 0, 0, 0, 0,  0, 0, 54, 0,    0,    0, 40, 0,    0,    0, 2, 0, 0, 0, 2, 0, 0, 0, 1,
               0,   24,  0,  0, 0, 0, 0, 16, 0, 0, 0,  0x13, 0x0B, 0, 0,  0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    bmp += Bytes({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0}); // bottom row: red, green (B, G, R order)
    bmp += Bytes({0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}); // top row: blue, white
    QByteArray record = Bytes({10, 70, 0, 0, 0}) + bmp;
    TReader reader(record);
    const auto decoded = ReadImageRecordDecoded(reader);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->Status, TStatus::Ok);
    EXPECT_EQ(decoded->RawFormat, TImageFormat::Bmp);
    ASSERT_EQ(decoded->Image.size(), QSize(2, 2));
    EXPECT_EQ(TestSupport::PixelAt(decoded->Image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(TestSupport::PixelAt(decoded->Image, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TestSupport::PixelAt(decoded->Image, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(TestSupport::PixelAt(decoded->Image, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(reader.Position(), record.size());
}

TEST(GPImages, ImageRecordAbsentOrBad)
{
    // A first byte other than 10: no record, and only that byte is consumed.
    {
        TReader reader(Bytes({2, 2, 8}));
        EXPECT_FALSE(ReadImageRecordDecoded(reader).has_value());
        EXPECT_EQ(reader.Position(), 1);
        EXPECT_EQ(reader.ReadInteger(), 8);
    }
    // Garbage inside a well-formed record: a failed image, and the stream goes on after it.
    {
        TReader reader(Bytes({10, 6, 0, 0, 0, 'B', 'M', 1, 2, 3, 4, 2, 9}));
        const auto decoded = ReadImageRecordDecoded(reader);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_NE(decoded->Status, TStatus::Ok);
        EXPECT_TRUE(decoded->Image.isNull());
        EXPECT_EQ(reader.ReadInteger(), 9);
    }
    // Length 0.
    {
        TReader reader(Bytes({10, 0, 0, 0, 0}));
        const auto decoded = ReadImageRecordDecoded(reader);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->Status, TStatus::UnknownImageFormat);
    }
    // Negative, past-the-end and absurd lengths raise the stream's read error.
    for (const QByteArray& bad : {Bytes({10, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}), Bytes({10, 4, 0, 0, 0, 'B', 'M', 0}),
                                  Bytes({10, 0xFF, 0xFF, 0xFF, 0x7F, 1}), Bytes({10, 1, 0})}) {
        TReader reader(bad);
        EXPECT_THROW(ReadImageRecordDecoded(reader), EReadError) << bad.toHex().constData();
    }
}

TEST(GPImages, ColorArrayRecords)
{
    // An empty array is the count alone.
    EXPECT_EQ(Written([](TWriter& w) { WriteColorArray(w, {}); }), Bytes({2, 0}));
    // Opaque black needs the 64-bit form; colours with alpha below 128 the shorter ones.
    EXPECT_EQ(Written([](TWriter& w) { WriteColorArray(w, {0xFF000000u}); }),
              Bytes({2, 1, 0x13, 0, 0, 0, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(Written([](TWriter& w) {
                  WriteColorArray(w, {0x7F00FF00u, 0x10u});
              }),
              Bytes({2, 2, 4, 0, 0xFF, 0, 0x7F, 2, 0x10}));

    const TGPColors colors = {0xFF000000u, 0x00000000u, 0x80FF8040u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x12u};
    TReader reader(Written([&](TWriter& w) { WriteColorArray(w, colors); }));
    TGPColors read;
    ReadColorArray(reader, read);
    EXPECT_EQ(read, colors);

    // A 64-bit value is cut to its low 32 bits.
    TReader wide(Written([](TWriter& w) {
        w.WriteInteger(1);
        w.WriteInteger(qint64(0x123456789LL));
    }));
    ReadColorArray(wide, read);
    EXPECT_EQ(read, (TGPColors{0x23456789u}));
}

TEST(GPImages, PointArrayRecords)
{
    EXPECT_EQ(Written([](TWriter& w) { WritePointFArray(w, {}); }), Bytes({2, 0}));
    const QByteArray one = Written([](TWriter& w) { WritePointFArray(w, {{1.0f, 2.0f}}); });
    ASSERT_EQ(one.size(), 2 + 2 * 11);
    EXPECT_EQ(one.left(3), Bytes({2, 1, 5}));
    EXPECT_EQ(one[13], char(5));

    const TPointFDynArray points = {{0, 0}, {1.5f, -2.25f}, {1e-3f, 12345.678f}, {-0.0f, 3.4e38f}};
    TReader reader(Written([&](TWriter& w) { WritePointFArray(w, points); }));
    TPointFDynArray read;
    ReadPointFArray(reader, read);
    EXPECT_EQ(read, points);

    // Integer encodings are accepted as floats.
    TReader ints(Bytes({2, 1, 2, 7, 3, 0x10, 0x27}));
    ReadPointFArray(ints, read);
    EXPECT_EQ(read, (TPointFDynArray{{7.0f, 10000.0f}}));
}

TEST(GPImages, ArrayCountsAreChecked)
{
    // Negative counts, and counts beyond the data, raise the read error and leave the array.
    const QByteArray cases[] = {
        Bytes({4, 0xFF, 0xFF, 0xFF, 0xFF}),       // -1
        Bytes({4, 0xFF, 0xFF, 0xFF, 0x7F, 2, 1}), // 2^31 - 1 colours, one present
        Bytes({2, 3, 2, 1, 2, 2}),                // 3 colours, 2 present
    };
    for (const QByteArray& bytes : cases) {
        TGPColors colors = {1, 2};
        TReader reader(bytes);
        EXPECT_THROW(ReadColorArray(reader, colors), EReadError) << bytes.toHex().constData();
        EXPECT_EQ(colors, (TGPColors{1, 2}));
        TPointFDynArray points = {{5, 5}};
        TReader pointReader(bytes);
        EXPECT_THROW(ReadPointFArray(pointReader, points), EReadError) << bytes.toHex().constData();
        EXPECT_EQ(points, (TPointFDynArray{{5, 5}}));
    }
}
