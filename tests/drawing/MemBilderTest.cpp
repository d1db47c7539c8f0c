/*
 * Exercises a pool that keeps the bytes of equal pictures once, and a cache of bitmaps rendered
 * from pooled pictures. Bytes, files or images go in, come back as use-counted entries, and travel
 * through streams either as full records or as short references. For the cache, a settings object
 * points at a pool entry, Get finds or makes the entry for equal settings, and Bitmap renders it.
 * Pool tests work on a pool of their own; the cache is global, so its tests release each use they
 * take and compare counts with the state they found.
 */
#include "drawing/MemBilder.h"

#include "TestSupport.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Bytes of the given length; the eight bytes at offset 128 come from the tag, the others from
// the fill value.
QByteArray Bytes(qsizetype length, char fill, quint64 tag = 0x0102030405060708ull)
{
    QByteArray bytes(length, fill);
    // The tag goes in low byte first, so the default puts 0x08 at offset 128 and 0x01 at 135. The
    // length check lets short arrays carry part of the tag or none of it.
    for (int i = 0; i < 8 && 128 + i < length; ++i)
        bytes[128 + i] = char(tag >> (8 * i));
    return bytes;
}

// Runs with its own pool and threshold; the global flag is left as found.
class MemBilderTest : public ::testing::Test {
protected:
    // The threshold is global: a test that lowers it would change where later tests keep their
    // pictures if it were not put back.
    void SetUp() override { FOldThreshold = MemPictureThreshold; }
    void TearDown() override
    {
        MemPictureThreshold = FOldThreshold;
        // Googletest calls TearDown before it destroys the fixture, so FPool is destroyed with the
        // flag already off.
        ClearingFields = false;
    }
    TMemBilder FPool;
    qint64 FOldThreshold = 0;
};

// Gives each call a fresh writer and returns its bytes, both for capturing what the pool writes
// and for building the expected record by hand.
QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TWriter writer;
    write(writer);
    return writer.TakeData();
}

QImage PlainSample(QRgb colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(MemBilder, Threshold)
{
    // The expected values fit 1014 times the whole part of 1024 × n / 250, with n = 250 as the
    // lower bound: 500 gives 2048 × 1014, 251 gives 1028 × 1014, and 0 gives the same as 250.
    EXPECT_EQ(ComputeMemPictureThreshold(500), 2076672);
    EXPECT_EQ(ComputeMemPictureThreshold(2000), 8306688);
    EXPECT_EQ(ComputeMemPictureThreshold(0), 1038336);
    EXPECT_EQ(ComputeMemPictureThreshold(250), 1038336);
    EXPECT_EQ(ComputeMemPictureThreshold(251), 1028 * 1014);
}

TEST(MemBilder, IdentityValue)
{
    // The eight bytes from offset 128 are read low byte first. With 131 bytes only 0x11, 0x22 and
    // 0x33 exist, which makes 0x332211.
    EXPECT_EQ(ReadIdentityValue(Bytes(200, 'x', 0x8877665544332211ull)), std::int64_t(0x8877665544332211ull));
    // Short data: the bytes that exist, the others 0.
    EXPECT_EQ(ReadIdentityValue(Bytes(131, 'x', 0x8877665544332211ull)), 0x332211);
    // The data ends just before the first sampled byte, so nothing is read and the identity is 0.
    EXPECT_EQ(ReadIdentityValue(QByteArray(128, 'x')), 0);
    EXPECT_EQ(ReadIdentityValue(QByteArray()), 0);
}

TEST_F(MemBilderTest, EqualBytesShareOneEntry)
{
    TMemBild* a = FPool.AddStream(Bytes(300, 'a'));
    TMemBild* b = FPool.AddStream(Bytes(300, 'a'));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Every AddStream counts as a use, also when it finds an existing entry, so each call needs
    // its own Release.
    EXPECT_EQ(a->UseCount(), 2);
    EXPECT_EQ(FPool.GetCount(), 1);
    EXPECT_EQ(a->Size(), 300);
    EXPECT_EQ(a->Identity(), std::int64_t(0x0102030405060708ull));
    EXPECT_EQ(a->Data(), Bytes(300, 'a'));
}

// Different pictures of the same size and the same sampled bytes are kept apart: the second is
// pooled under the next free identity, so that references name one picture each.
TEST_F(MemBilderTest, SampledIdentityCollisionsStayApart)
{
    // All three have length 300 and the default tag, so they differ only outside the sampled
    // bytes. The sampled value alone cannot tell them apart; the pool has to compare the whole
    // data.
    const QByteArray first = Bytes(300, 'a');
    const QByteArray second = Bytes(300, 'b');
    const QByteArray third = Bytes(300, 'c');
    TMemBild* a = FPool.AddStream(first);
    TMemBild* b = FPool.AddStream(second);
    TMemBild* c = FPool.AddStream(third);
    ASSERT_NE(a, b);
    ASSERT_NE(b, c);
    EXPECT_EQ(FPool.GetCount(), 3);
    // The first picture keeps the sampled value, ending in 08; the next two move on to 09 and 0A.
    EXPECT_EQ(b->Identity(), a->Identity() + 1);
    EXPECT_EQ(c->Identity(), a->Identity() + 2);
    EXPECT_EQ(b->Data(), second);
    // The same bytes again find their own entry.
    EXPECT_EQ(FPool.AddStream(second), b);
    EXPECT_EQ(b->UseCount(), 2);
    EXPECT_EQ(FPool.AddStream(third), c);

    // References read back to the right picture each.
    TWriter writer;
    // Written in the opposite order to the adding, so a lookup that simply took the first entry of
    // that size would fail.
    b->WriteRef(writer);
    a->WriteRef(writer);
    TReader reader(writer.TakeData());
    EXPECT_EQ(FPool.FindRef(reader), b);
    EXPECT_EQ(FPool.FindRef(reader), a);
}

TEST_F(MemBilderTest, LargePicturesLiveInPrivateTemporaryFiles)
{
    // Lowered so that 1001 bytes are already over the limit and exactly 1000 are not.
    MemPictureThreshold = 1000;
    const QByteArray big = Bytes(1001, 'L');
    TMemBild* picture = FPool.AddStream(big);
    ASSERT_TRUE(picture->InTempFile());
    const QString name = picture->TempFileName();
    const QFileInfo info(name);
    EXPECT_TRUE(info.exists());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("~TWP-")));
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp")));
    // Both sides are resolved to canonical paths because the temporary folder may be reached
    // through a symbolic link.
    EXPECT_EQ(QFileInfo(info.absolutePath()).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
    // Readable and writable by the owner only.
    EXPECT_EQ(
        info.permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    EXPECT_EQ(info.size(), 1001);
    EXPECT_EQ(picture->Data(), big);

    // Two pictures never share a file; the files go with the pool.
    TMemBild* other = FPool.AddStream(Bytes(1001, 'M'));
    EXPECT_NE(other->TempFileName(), name);
    // Copied before Clear, so that nothing has to be read through the entries afterwards.
    const QString otherName = other->TempFileName();
    FPool.Clear();
    // Asks the file system again by name; the QFileInfo above may still hold cached answers.
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_FALSE(QFile::exists(otherName));

    // At the limit the data stays in memory.
    EXPECT_FALSE(FPool.AddStream(Bytes(1000, 'S'))->InTempFile());
}

TEST_F(MemBilderTest, ReleasedPicturesMoveOutAndComeBack)
{
    TMemBild* picture = FPool.AddStream(Bytes(500, 'p'));
    ASSERT_FALSE(picture->InTempFile());
    // Giving up the last use moves the data to a temporary file although 500 bytes went into
    // memory at first. The entry itself stays valid and stays in the pool.
    EXPECT_EQ(picture->Release(), 0);
    EXPECT_TRUE(picture->InTempFile());
    EXPECT_EQ(FPool.GetCount(), 1); // kept for undo
    // The first new use loads the data back into memory.
    EXPECT_EQ(picture->AddRef(), 1);
    EXPECT_FALSE(picture->InTempFile());
    EXPECT_EQ(picture->Data(), Bytes(500, 'p'));

    // While the fields are cleared, nothing is written.
    TMemBild* fresh = FPool.AddStream(Bytes(400, 'f'));
    // With this flag set, Release still counts down to 0 but leaves the data in memory.
    ClearingFields = true;
    EXPECT_EQ(picture->Release(), 0);
    EXPECT_FALSE(picture->InTempFile());
    EXPECT_EQ(fresh->Release(), 0);
    EXPECT_FALSE(fresh->InTempFile());
    EXPECT_TRUE(fresh->TempFileName().isEmpty());
}

TEST_F(MemBilderTest, DocumentListHoldsPicturesInUse)
{
    TMemBild* used = FPool.AddStream(Bytes(200, 'u'));
    TMemBild* unused = FPool.AddStream(Bytes(150, 'n'));
    // With its count at 0 this picture stays in the pool but must not appear in the list.
    unused->Release();
    const QByteArray list = Written([&](TWriter& w) { FPool.WriteToWriter(w); });
    // True, size, identity, length, raw bytes; then False.
    const QByteArray expected = Written([&](TWriter& w) {
        w.WriteBoolean(true);
        w.WriteInteger(200);
        w.WriteInteger(std::int64_t(0x0102030405060708ull));
        w.WriteInteger(200);
        w.Write(Bytes(200, 'u'));
        w.WriteBoolean(false);
    });
    EXPECT_EQ(list, expected);
    (void)used;

    TMemBilder other;
    // Reading a list replaces what the pool held; this picture must be gone afterwards.
    other.AddStream(Bytes(99, 'z'));
    TReader reader(list);
    other.ReadFromReader(reader);
    ASSERT_EQ(other.GetCount(), 1);
    // The list only brings the data. Uses are counted when the references are read, so an entry
    // starts at 0.
    EXPECT_EQ(other.Items(0)->UseCount(), 0);
    EXPECT_EQ(other.Items(0)->Data(), Bytes(200, 'u'));

    // References: present and known, present and unknown, absent.
    const QByteArray refs = Written([&](TWriter& w) {
        TMemBild::WriteRef(w, used);
        // A well-formed reference whose two numbers match no entry of the pool.
        w.WriteBoolean(true);
        w.WriteInteger(12345);
        w.WriteInteger(7);
        TMemBild::WriteRef(w, nullptr);
    });
    TReader refReader(refs);
    TMemBild* found = other.FindRef(refReader);
    ASSERT_EQ(found, other.Items(0));
    // FindRef takes a use for the caller, raising the count from 0 to 1.
    EXPECT_EQ(found->UseCount(), 1);
    // An unknown reference gives null, but its fields must still be consumed or the next read
    // would start in the middle of it.
    EXPECT_EQ(other.FindRef(refReader), nullptr);
    EXPECT_EQ(other.FindRef(refReader), nullptr);
    // Both kinds of null result have left the reader exactly at the end of the data.
    EXPECT_EQ(refReader.Position(), refs.size());
}

TEST_F(MemBilderTest, PastedPicturesJoinThePool)
{
    TMemBild* own = FPool.AddStream(Bytes(300, 'a'));
    TMemBilder source;
    TMemBild* same = source.AddStream(Bytes(300, 'a'));
    TMemBild* foreign = source.AddStream(Bytes(300, 'b')); // collides with nothing there
    ASSERT_EQ(foreign->Identity(), same->Identity() + 1);
    TMemBilder third;
    // Being the first in its own pool, it gets the unshifted identity, so size and identity equal
    // those of the picture in FPool although the bytes differ.
    TMemBild* colliding = third.AddStream(Bytes(300, 'c')); // same key as 'a' over there
    const QByteArray clip = Written([&](TWriter& w) {
        w.WriteBoolean(true);
        same->WriteToWriter(w);
        w.WriteBoolean(true);
        colliding->WriteToWriter(w);
        w.WriteBoolean(false);
    });
    // WriteToWriter writes its own leading True, so each record above reads as present twice.
    TReader reader(clip);
    // Takes the outer True; ReadShared then consumes the one that belongs to the record.
    reader.ReadBoolean();
    // Equal bytes lead to the entry that is already there, with one more use, and no second copy.
    EXPECT_EQ(FPool.ReadShared(reader), own);
    EXPECT_EQ(own->UseCount(), 2);
    reader.ReadBoolean();
    TMemBild* joined = FPool.ReadShared(reader);
    ASSERT_NE(joined, nullptr);
    // Matching size and identity are not enough: the bytes decide, so the pasted picture gets an
    // entry of its own.
    EXPECT_NE(joined, own);
    EXPECT_EQ(joined->Data(), Bytes(300, 'c'));
    EXPECT_EQ(joined->UseCount(), 1);
    // The closing False means no picture, which is null and not an error.
    EXPECT_EQ(FPool.ReadShared(reader), nullptr);
}

TEST_F(MemBilderTest, DamagedRecordsRaiseBeforeAllocating)
{
    struct Case {
        const char* what;
        qint64 size;
        qint64 length;
        int bytes;
    };
    // Each row breaks one rule: the length is not negative, does not exceed the bytes left in the
    // stream, and equals the size. In the second row 2^40 bytes are announced and ten are there;
    // in the third all nine announced bytes exist, so only the comparison with the size can reject
    // it.
    const Case cases[] = {
        {"negative length", -5, -5, 0},
        {"length beyond the data", qint64(1) << 40, qint64(1) << 40, 10},
        {"length other than the size", 10, 9, 9},
        {"cut short", 100, 100, 50},
    };
    for (const Case& c : cases) {
        const QByteArray record = Written([&](TWriter& w) {
            w.WriteBoolean(true);
            w.WriteInteger(c.size);
            w.WriteInteger(1);
            w.WriteInteger(c.length);
            w.Write(QByteArray(c.bytes, 'd'));
        });
        TReader reader(record);
        EXPECT_THROW(FPool.ReadShared(reader), EReadError) << c.what;
        // A second reader, because the first has already moved on through the record. Both ways of
        // reading must reject it and leave the pool empty.
        TReader listReader(record);
        EXPECT_THROW(FPool.ReadFromReader(listReader), EReadError) << c.what;
        EXPECT_EQ(FPool.GetCount(), 0) << c.what;
    }
}

TEST_F(MemBilderTest, FilesAndImages)
{
    const QString folder = TestSupport::OutputPath(QStringLiteral("membilder"));
    QDir().mkpath(folder);
    QByteArray bmp, jpeg;
    ASSERT_EQ(ImageCodecs::Encode(PlainSample(qRgb(200, 30, 30)), ImageCodecs::TImageFormat::Bmp, bmp), TStatus::Ok);
    ASSERT_EQ(ImageCodecs::Encode(PlainSample(qRgb(30, 30, 200)), ImageCodecs::TImageFormat::Jpeg, jpeg, 90),
              TStatus::Ok);
    const QString bmpPath = folder + QStringLiteral("/ROT.BMP");
    const QString jpegPath = folder + QStringLiteral("/blau.jpg");
    for (auto [path, data] : {std::pair{bmpPath, bmp}, std::pair{jpegPath, jpeg}}) {
        // The file is closed, and its buffer written out, at the end of each pass, before AddFile
        // reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    TMemBild* fromBmp = FPool.AddFile(bmpPath);
    ASSERT_NE(fromBmp, nullptr);
    // A BMP is pooled as PNG, while the JPEG further down keeps its bytes unchanged.
    EXPECT_EQ(ImageCodecs::DetectFormat(fromBmp->Data()), ImageCodecs::TImageFormat::Png);
    const auto decoded = fromBmp->Decode();
    ASSERT_EQ(decoded->GetWidth(), 40u);
    // BMP and PNG are lossless here, so the colour is compared exactly: 200, 30, 30 is C8 1E 1E.
    EXPECT_EQ(TestSupport::PixelAt(decoded->Image(), 5, 5), 0xFFC81E1Eu);

    // A BMP whose colour table is longer than its depth allows joins the pool as well.
    const QString oddPath = folder + QStringLiteral("/odd.bmp");
    {
        // The enclosing block closes the file before AddFile opens it.
        QFile file(oddPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TestSupport::ReadFixture(QStringLiteral("bmp/one_bit_six_colours.bmp")));
    }
    TMemBild* odd = FPool.AddFile(oddPath);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(ImageCodecs::DetectFormat(odd->Data()), ImageCodecs::TImageFormat::Png);

    TMemBild* fromJpeg = FPool.AddFile(jpegPath);
    ASSERT_NE(fromJpeg, nullptr);
    EXPECT_EQ(fromJpeg->Data(), jpeg);
    // A file that does not exist gives null and no entry.
    EXPECT_EQ(FPool.AddFile(folder + QStringLiteral("/fehlt.png")), nullptr);

    // Images are pooled PNG encoded; the same image twice is one entry.
    TMemBild* image = FPool.AddImage(PlainSample(qRgb(1, 2, 3)));
    // Sharing works because encoding the same pixels again yields the same PNG bytes.
    EXPECT_EQ(FPool.AddImage(PlainSample(qRgb(1, 2, 3))), image);
    EXPECT_EQ(image->UseCount(), 2);
    EXPECT_EQ(FPool.AddImage(QImage()), nullptr);

    // Data that does not decode gives a bitmap without pixels.
    EXPECT_EQ(FPool.AddStream(QByteArray("kein Bild"))->Decode()->GetWidth(), 0u);
}

// --- render cache ----------------------------------------------------------------------------

namespace {

// A pooled picture: left half red, right half blue, bottom-left pixel white.
TMemBild* TwoColourPicture(TMemBilder& pool)
{
    QImage image(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, x < 10 ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
    // The one pixel of another colour, at the place where the automatic transparent colour is
    // taken from.
    image.setPixel(0, 9, qRgb(255, 255, 255));
    // AddImage takes a use, so every caller owes the picture one Release.
    return pool.AddImage(image);
}

struct Settings : TImageInfo {};

} // namespace

TEST(ImageInfo, CompareIdentifiesSettings)
{
    TMemBilder pool;
    Settings a, b;
    a.MemBild = b.MemBild = TwoColourPicture(pool);
    EXPECT_EQ(CompareImageInfo(&a, &b), 0);
    // The crop counts only when cropped.
    a.CropRect = Rect(1, 1, 5, 5);
    EXPECT_EQ(CompareImageInfo(&a, &b), 0);
    a.WholePicture = b.WholePicture = false;
    EXPECT_NE(CompareImageInfo(&a, &b), 0);
    b.CropRect = a.CropRect;
    EXPECT_EQ(CompareImageInfo(&a, &b), 0);
    // The transparent colour counts only when both are transparent.
    a.TransColor = 0xFF123456;
    EXPECT_EQ(CompareImageInfo(&a, &b), 0);
    a.Transparent = b.Transparent = true;
    EXPECT_NE(CompareImageInfo(&a, &b), 0);
    b.TransColor = a.TransColor;
    // By now the saturation is the only difference left between the two.
    b.Saturation = 100;
    EXPECT_NE(CompareImageInfo(&a, &b), 0);
    // Swapping the arguments must flip the sign, otherwise the result could not serve as a sort
    // order.
    EXPECT_EQ(CompareImageInfo(&a, &b), -CompareImageInfo(&b, &a));

    Settings copy;
    TImageInfo::CopySettings(copy, b);
    // CopySettings leaves the picture out; the caller has to set it before the copy compares
    // equal.
    EXPECT_EQ(copy.MemBild, nullptr);
    copy.MemBild = b.MemBild;
    EXPECT_EQ(CompareImageInfo(&copy, &b), 0);
}

TEST(ImageInfo, RenderCacheSharesEqualSettings)
{
    // The cache tests use the global pool and the global cache, so entries left over from
    // elsewhere are possible.
    TMemBilder& pool = MemBilder();
    Settings a, b, brighter, cropA, cropB;
    a.MemBild = b.MemBild = brighter.MemBild = cropA.MemBild = cropB.MemBild = TwoColourPicture(pool);
    a.CropRect = Rect(0, 0, 3, 3); // ignored while the whole picture is used
    brighter.Brightness = 30;
    cropA.WholePicture = cropB.WholePicture = false;
    cropA.CropRect = Rect(0, 0, 10, 10);
    cropB.CropRect = Rect(10, 0, 20, 10);
    // Taken first so that only the entries added here are counted.
    const int before = MemImages().GetCount();
    TMemImage* ea = MemImages().Get(a);
    TMemImage* eb = MemImages().Get(b);
    TMemImage* ebright = MemImages().Get(brighter);
    TMemImage* ecropA = MemImages().Get(cropA);
    TMemImage* ecropB = MemImages().Get(cropB);
    EXPECT_EQ(ea, eb);
    EXPECT_EQ(ea->UseCount(), 2);
    EXPECT_NE(ebright, ea);
    EXPECT_NE(ecropA, ecropB);
    // Five calls to Get make four entries: a and b share one, the brighter one and the two crops
    // have their own.
    EXPECT_EQ(MemImages().GetCount() - before, 4);

    // Rendering on demand, once; the crops give their halves.
    const int renders = MemPictureCounters().Renders;
    ASSERT_EQ(ea->Bitmap()->GetWidth(), 20u);
    ea->Bitmap();
    EXPECT_EQ(MemPictureCounters().Renders - renders, 1);
    // The crop starting at x = 10 leaves ten of the twenty columns, all of them blue.
    ASSERT_EQ(ecropB->Bitmap()->GetWidth(), 10u);
    // (Through the colour matrix the default saturation of 256 / 255 raises colours a trace.)
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(ecropB->Bitmap()->Image(), 5, 5), qRgb(0, 0, 200), 2));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(ecropA->Bitmap()->Image(), 5, 5), qRgb(200, 0, 0), 2));
    EXPECT_GT(qRed(ebright->Bitmap()->Image().pixel(5, 5)), 200 + 20);

    // The last use frees the entry.
    for (TMemImage* entry : {ea, eb, ebright, ecropA, ecropB})
        entry->Release();
    EXPECT_EQ(MemImages().GetCount(), before);
    // Five settings share the pointer, but TwoColourPicture took only one use, so there is one
    // Release.
    a.MemBild->Release();
}

TEST(ImageInfo, RenderSteps)
{
    TMemBilder& pool = MemBilder();
    // A case changes the default settings in set and examines the rendered picture in check.
    struct Case {
        const char* what;
        std::function<void(TImageInfo&)> set;
        std::function<void(const QImage&)> check;
    };
    // In the uncropped cases pixel (5, 5) lies in the red half (200, 0, 0) and pixel (15, 5) in
    // the blue half (0, 0, 200).
    const Case cases[] = {
        {"grey", [](TImageInfo& i) { i.Grey = true; },
         [](const QImage& m) {
             const QRgb p = m.pixel(5, 5);
             EXPECT_EQ(qRed(p), qGreen(p));
             EXPECT_EQ(qGreen(p), qBlue(p));
             EXPECT_NEAR(qRed(p), 60, 2); // 0.3 × 200
         }},
        {"red offset", [](TImageInfo& i) { i.RedOffset = 51; },
         [](const QImage& m) { EXPECT_NEAR(qRed(m.pixel(15, 5)), 51, 2); }},
        {"saturation 0", [](TImageInfo& i) { i.Saturation = 0; },
         [](const QImage& m) { EXPECT_EQ(qRed(m.pixel(15, 5)), qBlue(m.pixel(15, 5))); }},
        {"limited alpha", [](TImageInfo& i) { i.MaxAlpha = 128; },
         [](const QImage& m) {
             EXPECT_TRUE(m.hasAlphaChannel());
             // The source is opaque, so its alpha of 255 is cut down to the limit.
             EXPECT_EQ(qAlpha(m.pixel(5, 5)), 128);
         }},
        {"transparent from the bottom-left pixel", [](TImageInfo& i) { i.Transparent = true; },
         [](const QImage& m) {
             // The white corner supplies the colour and is the only white pixel, so it vanishes
             // while its red neighbour stays opaque.
             EXPECT_EQ(qAlpha(m.pixel(0, 9)), 0);
             EXPECT_EQ(qAlpha(m.pixel(1, 9)), 255);
         }},
        {"transparent colour with tolerance",
         [](TImageInfo& i) {
             i.Transparent = true;
             i.AutoTransColor = false;
             // 0xC7 is 199, one less than the blue that was drawn, so an exact comparison would
             // miss it. Red is far outside the tolerance and stays.
             i.TransColor = 0xFF0000C7; // within 4 of the rendered blue
         },
         [](const QImage& m) {
             EXPECT_EQ(qAlpha(m.pixel(15, 5)), 0);
             EXPECT_EQ(qAlpha(m.pixel(5, 5)), 255);
         }},
        {"contrast", [](TImageInfo& i) { i.Contrast = 256; },
         [](const QImage& m) { EXPECT_EQ(qRed(m.pixel(5, 5)), 255); }},
        {"effect solarize, high bits ignored",
         [](TImageInfo& i) {
             // 142 must act as 14. In the red half blue is 0 and inverts to 255.
             i.Effect = 14 + 128;
             i.EffectStrength = 100;
         },
         [](const QImage& m) { EXPECT_EQ(qBlue(m.pixel(5, 5)), 255); }}, // (200+0+0)/3 > 0: inverted
        {"effect 15 does nothing", [](TImageInfo& i) { i.Effect = 15; },
         [](const QImage& m) { EXPECT_EQ(m.pixel(5, 5), qRgb(200, 0, 0)); }},
        {"crop beyond the picture keeps what lies on it",
         [](TImageInfo& i) {
             i.WholePicture = false;
             // From x = 15 there are 20 - 15 = 5 columns left; the rows above and below the
             // picture are cut off, which leaves all ten.
             i.CropRect = Rect(15, -5, 500, 500);
         },
         [](const QImage& m) { EXPECT_EQ(m.size(), QSize(5, 10)); }},
        {"crop off the picture keeps the whole picture",
         [](TImageInfo& i) {
             i.WholePicture = false;
             // Nothing of the picture lies inside this crop, so it is dropped instead of giving an
             // empty bitmap.
             i.CropRect = Rect(100, 100, 50, 50);
         },
         [](const QImage& m) { EXPECT_EQ(m.size(), QSize(20, 10)); }},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages, also for those raised inside the check functions.
        SCOPED_TRACE(c.what);
        Settings settings;
        settings.MemBild = TwoColourPicture(pool);
        c.set(settings);
        TMemImage* entry = MemImages().Get(settings);
        ASSERT_NE(entry->Bitmap(), nullptr);
        // Brings every result to one format with alpha, so the checks read pixels the same way
        // whatever the renderer produced.
        c.check(entry->Bitmap()->Image().convertToFormat(QImage::Format_ARGB32));
        // Frees the cached entry, so the next case renders anew.
        entry->Release();
        settings.MemBild->Release();
    }
}

TEST(ImageInfo, EffectsAndShades)
{
    EXPECT_EQ(PictureEffectCaption(0), QStringLiteral("Kein Effekt"));
    EXPECT_EQ(PictureEffectCaption(5), QStringLiteral("Gausssche Unschärfe"));
    EXPECT_EQ(PictureEffectCaption(10), QStringLiteral("Dreiecks-Kräuselung"));
    EXPECT_EQ(PictureEffectCaption(14), QStringLiteral("Solarisation"));
    EXPECT_TRUE(PictureEffectCaption(15).isEmpty());

    // Strengths beyond 100 % act as 100 %; sepia tint of pure red at full strength.
    for (int strength : {100, 1000, INT32_MAX}) {
        TGPBitmap bitmap(QImage(2, 2, QImage::Format_ARGB32));
        // A QImage made from a size and a format has undefined pixels until it is filled.
        bitmap.ImageRef().fill(qRgb(100, 0, 0));
        // INT32_MAX has to be limited before it is used as a factor, since 32-bit arithmetic would
        // overflow.
        ApplyPictureEffect(2, bitmap, strength);
        EXPECT_EQ(TestSupport::PixelAt(bitmap.Image(), 0, 0), qRgb(255, 127, 0)) << strength;
    }
    TGPBitmap untouched(QImage(2, 2, QImage::Format_ARGB32));
    untouched.ImageRef().fill(qRgb(100, 0, 0));
    // A negative strength acts as 0 and leaves the pixels alone.
    ApplyPictureEffect(2, untouched, -50);
    EXPECT_EQ(TestSupport::PixelAt(untouched.Image(), 0, 0), qRgb(100, 0, 0));

    ARGB dark, light;
    // Each channel moves by 4, so 10 becomes 0C and 14, and the alpha of 80 becomes FF in both
    // results.
    ShadeColors(0x80102030, 4, dark, light);
    EXPECT_EQ(dark, 0xFF0C1C2Cu);
    EXPECT_EQ(light, 0xFF142434u);
    // Channels stop at 00 and FF instead of wrapping: 02 - 9 gives 00, and FD + 9 gives FF.
    ShadeColors(0xFF02FDFF, 9, dark, light);
    EXPECT_EQ(dark, 0xFF00F4F6u);
    EXPECT_EQ(light, 0xFF0BFFFFu);
    // With a distance of 0 the colour comes back untouched, its alpha included.
    ShadeColors(0x11223344, 0, dark, light);
    EXPECT_EQ(dark, 0x11223344u);
    EXPECT_EQ(light, 0x11223344u);
}
