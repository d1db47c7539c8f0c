#include "drawing/ZvqStuff.h"

#include "TestSupport.h"

#include "platform/gdiplus/ImageCodecs.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

QImage ZvqSample()
{
    QImage image(23, 11, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(10 * x, 20 * y, x < 12 ? 200 : 30));
    return image;
}

void ExpectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(TestSupport::CompareImages(actual, expected, 0).differingPixels, 0);
}

void PutWord(QByteArray& bytes, quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    bytes.append(b, 2);
}

void PutLong(QByteArray& bytes, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    bytes.append(b, 4);
}

// A file written by hand, with the reserved field and both skip blocks given.
struct Layout {
    int Version = 2;
    quint16 Reserved = 0;
    QByteArray OuterSkip;
    QByteArray InnerSkip;
    QByteArray Notice = "Hand";
    QByteArray Compressed; // zlib stream of a BMP file
};

QByteArray Build(const Layout& layout)
{
    QByteArray header;
    PutWord(header, quint16(layout.Notice.size()));
    header += layout.Notice;
    PutWord(header, quint16(layout.InnerSkip.size()));
    header += layout.InnerSkip;
    PutLong(header, quint32(layout.Compressed.size()));
    const quint32 seed = quint32(header.size() + layout.Compressed.size());
    TZvqGenerator generator(quint16(seed), layout.Version);
    QByteArray data = layout.Compressed;
    ScrambleBuffer(header.data(), header.size(), generator);
    ScrambleBuffer(data.data(), data.size(), generator);

    QByteArray file;
    file.append(char(layout.Version));
    PutLong(file, seed);
    PutWord(file, layout.Reserved);
    PutWord(file, quint16(layout.OuterSkip.size()));
    file += layout.OuterSkip;
    PutWord(file, quint16(header.size()));
    return file + header + data;
}

QByteArray CompressedBmp(const QImage& image)
{
    QByteArray bmp;
    EXPECT_EQ(ImageCodecs::Encode(image, ImageCodecs::TImageFormat::Bmp, bmp), TStatus::Ok);
    uLongf length = compressBound(uLong(bmp.size()));
    QByteArray out(qsizetype(length), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bmp.constData()),
                        uLong(bmp.size()), 9),
              Z_OK);
    out.truncate(qsizetype(length));
    return out;
}

// A picture that a failed load must leave alone.
TZVQImage Untouched()
{
    TZVQImage zvq;
    zvq.Bitmap = QImage(3, 3, QImage::Format_RGB32);
    zvq.Bitmap.fill(Qt::green);
    zvq.Notice = QStringLiteral("alt");
    zvq.Version = 1;
    return zvq;
}

void ExpectUntouched(const TZVQImage& zvq)
{
    EXPECT_EQ(zvq.Bitmap.size(), QSize(3, 3));
    EXPECT_EQ(zvq.Bitmap.pixel(1, 1), QColor(Qt::green).rgb());
    EXPECT_EQ(zvq.Notice, QStringLiteral("alt"));
    EXPECT_EQ(zvq.Version, 1);
}

} // namespace

TEST(ZvqStuff, NewPictureDefaults)
{
    TZVQImage zvq;
    EXPECT_TRUE(zvq.Bitmap.isNull());
    EXPECT_EQ(zvq.Version, 2);
    EXPECT_EQ(zvq.Notice, TZVQImage::DefaultNotice);
    EXPECT_EQ(TZVQImage::Extension, QStringLiteral("ZVQ"));
    EXPECT_EQ(TZVQImage::Description, QStringLiteral("Zandt's Grafik Format"));
}

TEST(ZvqStuff, RoundTripBothVersions)
{
    // Version 0 files read with the first generator variant and are written back as they were.
    for (int version : {0, 1, 2}) {
        TZVQImage zvq;
        zvq.Bitmap = ZvqSample();
        zvq.Notice = QStringLiteral("© Müller");
        zvq.Version = version;
        const QByteArray file = zvq.SaveToData();
        ASSERT_EQ(file[0], char(version));
        // Nothing of the BMP shows through the scrambler.
        EXPECT_FALSE(file.contains("BM"));

        TZVQImage again;
        again.LoadFromData(file);
        EXPECT_EQ(again.Version, version);
        EXPECT_EQ(again.Notice, QStringLiteral("© Müller"));
        ExpectSamePixels(again.Bitmap, ZvqSample());
        // A version 1 picture is written again as version 1 and reads back.
        TZVQImage third;
        third.LoadFromData(again.SaveToData());
        EXPECT_EQ(third.Version, version);
        ExpectSamePixels(third.Bitmap, ZvqSample());
    }
}

TEST(ZvqStuff, WrittenLayout)
{
    TZVQImage zvq;
    zvq.Bitmap = ZvqSample();
    zvq.Notice = QStringLiteral("N");
    const QByteArray file = zvq.SaveToData();
    const quint32 seed = qFromLittleEndian<quint32>(file.constData() + 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 5), 0); // reserved
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 7), 0); // skip length
    const quint16 headerLength = qFromLittleEndian<quint16>(file.constData() + 9);
    EXPECT_EQ(headerLength, 2 + 1 + 2 + 4);
    QByteArray rest = file.mid(11);
    TZvqGenerator generator(quint16(seed), 2);
    ScrambleBuffer(rest.data(), rest.size(), generator);
    // The header unscrambled: notice, empty skip block, compressed length; the seed is the
    // header length plus that length, and the data is a zlib stream.
    EXPECT_EQ(qFromLittleEndian<quint16>(rest.constData()), 1);
    EXPECT_EQ(rest[2], 'N');
    EXPECT_EQ(qFromLittleEndian<quint16>(rest.constData() + 3), 0);
    const quint32 dataLength = qFromLittleEndian<quint32>(rest.constData() + 5);
    EXPECT_EQ(seed, headerLength + dataLength);
    EXPECT_EQ(rest.size(), headerLength + qsizetype(dataLength));
    EXPECT_EQ(quint8(rest[9]), 0x78); // zlib header
}

// The generator is part of the file format: this file was written once and must stay readable.
TEST(ZvqStuff, StoredFileReads)
{
    const QByteArray file = TestSupport::ReadFixture(QStringLiteral("zvq/sample_v2.zvq"));
    ASSERT_FALSE(file.isEmpty());
    TZVQImage zvq;
    zvq.LoadFromData(file);
    EXPECT_EQ(zvq.Notice, QStringLiteral("© Müller"));
    EXPECT_EQ(zvq.Version, 2);
    ExpectSamePixels(zvq.Bitmap, ZvqSample());
    // Version 1, made from the generator's description by a separate script.
    TZVQImage v1;
    v1.LoadFromData(TestSupport::ReadFixture(QStringLiteral("zvq/sample_v1.zvq")));
    EXPECT_EQ(v1.Notice, QStringLiteral("V1"));
    EXPECT_EQ(v1.Version, 1);
    ExpectSamePixels(v1.Bitmap, ZvqSample());
}

TEST(ZvqStuff, ReservedAndSkipBlocksAreIgnored)
{
    Layout layout;
    layout.Compressed = CompressedBmp(ZvqSample());
    for (int version : {1, 2}) {
        layout.Version = version;
        layout.Reserved = 0xBEEF;
        layout.OuterSkip = QByteArray(17, 'x');
        layout.InnerSkip = QByteArray(5, 'y');
        TZVQImage zvq;
        zvq.LoadFromData(Build(layout));
        EXPECT_EQ(zvq.Notice, QStringLiteral("Hand"));
        EXPECT_EQ(zvq.Version, version);
        ExpectSamePixels(zvq.Bitmap, ZvqSample());
    }
}

TEST(ZvqStuff, UnreadableFilesLeaveThePicture)
{
    Layout good;
    good.Compressed = CompressedBmp(ZvqSample());
    const QByteArray file = Build(good);

    // Version 3: the exact message.
    {
        QByteArray v3 = file;
        v3[0] = 3;
        TZVQImage zvq = Untouched();
        try {
            zvq.LoadFromData(v3);
            FAIL() << "version 3 read";
        } catch (const EStreamError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Eine ZVQ-Datei der Version 3 kann nicht gelesen werden!"));
        }
        ExpectUntouched(zvq);
    }
    // Damaged compressed data: zlib's inflate error.
    {
        Layout bad = good;
        bad.Compressed[4] = char(bad.Compressed[4] ^ 0x5A);
        bad.Compressed[5] = char(bad.Compressed[5] ^ 0xA5);
        bad.Compressed[2] = char(0xFF); // an invalid block type
        TZVQImage zvq = Untouched();
        EXPECT_THROW(zvq.LoadFromData(Build(bad)), EZDecompressionError);
        ExpectUntouched(zvq);
    }
    // Cut short anywhere, or with lengths beyond the data: the read error.
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray hugeData = file;
    {
        // The compressed length in the header claims 4 GB; nothing that large is allocated.
        Layout claim = good;
        QByteArray header;
        PutWord(header, 4);
        header += "Hand";
        PutWord(header, 0);
        PutLong(header, 0xFFFFFFF0u);
        const quint32 seed = quint32(header.size()) + 0xFFFFFFF0u;
        TZvqGenerator generator(quint16(seed), 2);
        ScrambleBuffer(header.data(), header.size(), generator);
        hugeData = QByteArray(1, 2);
        PutLong(hugeData, seed);
        PutWord(hugeData, 0);
        PutWord(hugeData, 0);
        PutWord(hugeData, quint16(header.size()));
        hugeData += header + QByteArray(100, 'z');
    }
    QByteArray noticeBeyondHeader = Build(good);
    {
        // A notice length larger than the header holds.
        Layout l = good;
        l.Notice = QByteArray(3, 'n');
        QByteArray built = Build(l);
        const quint32 seed = qFromLittleEndian<quint32>(built.constData() + 1);
        QByteArray header = built.mid(11, 2 + 3 + 2 + 4);
        TZvqGenerator generator(quint16(seed), 2);
        ScrambleBuffer(header.data(), header.size(), generator);
        qToLittleEndian<quint16>(500, header.data());
        TZvqGenerator again(quint16(seed), 2);
        ScrambleBuffer(header.data(), header.size(), again);
        noticeBeyondHeader = built.left(11) + header + built.mid(11 + header.size());
    }
    const Case cases[] = {
        {"empty", QByteArray()},
        {"version only", file.left(1)},
        {"inside the seed", file.left(3)},
        {"inside the header", file.left(14)},
        {"half the picture", file.left(file.size() / 2)},
        {"last byte missing", file.left(file.size() - 1)},
        {"huge data length", hugeData},
        {"notice beyond header", noticeBeyondHeader},
    };
    for (const Case& c : cases) {
        TZVQImage zvq = Untouched();
        EXPECT_THROW(zvq.LoadFromData(c.bytes), EStreamError) << c.what;
        ExpectUntouched(zvq);
    }
}

TEST(ZvqStuff, FileHelper)
{
    const QString path = TestSupport::OutputPath(QStringLiteral("zvq/helper.zvq"));
    TZVQImage zvq;
    zvq.Bitmap = ZvqSample();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    zvq.SaveToStream(file);
    file.close();
    QImage image;
    ASSERT_TRUE(LoadZvqFile(path, image));
    ExpectSamePixels(image, ZvqSample());
    QImage untouched(2, 2, QImage::Format_RGB32);
    EXPECT_FALSE(LoadZvqFile(path + QStringLiteral(".missing"), untouched));
    EXPECT_EQ(untouched.size(), QSize(2, 2));
}
