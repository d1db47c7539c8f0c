/*
 * Exercises picture objects that share image data through a pool, MemBilder(), and rendered
 * results through a cache, MemImages(), both of which count their users. Pictures are filled from
 * files, streams, bitmaps or source hooks, written to byte records and read back; a record carries
 * either the image bytes or just a reference to a pool entry. Global flags and version numbers
 * steer that choice, so the fixture sets them before a test and puts them back afterwards.
 * Pictures let go of their pool entry before the pool is cleared, hence the inner blocks around
 * some of them. Records of older versions are built by hand, field by field, to check which values
 * are read and which keep their defaults.
 */
#include "drawing/BildInfo.h"

#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "base/Optionen.h"
#include "base/Zentral.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

// A failed encode marks the test as failed but does not stop it, so the caller goes on with
// whatever bytes were produced. Some tests encode the same image twice and compare the results,
// which relies on the encoder giving equal bytes for equal images.
QByteArray Png(const QImage& image)
{
    QByteArray png;
    EXPECT_EQ(ImageCodecs::Encode(image, ImageCodecs::TImageFormat::Png, png), TStatus::Ok);
    return png;
}

// ASSERT_TRUE needs a void function and leaves only this helper; the calling test runs on. The
// QFile closes when it goes out of scope, so the bytes are on disk before a caller loads the path.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test starts with an empty pool and a data root of its own; versions and flags are put back.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemBilder().Clear();
        // The root is switched before GetPicturesDir() is called, so the folder created next lies
        // in this test's temporary directory and not in the user's data.
        FOldRoot = OptRootPath;
        OptRootPath = FRoot.path() + QStringLiteral("/Daten/");
        QDir().mkpath(GetPicturesDir());
        FOldMajor = ReadMajorVersion;
        FOldMinor = ReadMinorVersion;
        ReadMajorVersion = ProgMajorVersion;
        ReadMinorVersion = ProgMinorVersion;
    }
    void TearDown() override
    {
        OptRootPath = FOldRoot;
        ReadMajorVersion = FOldMajor;
        ReadMinorVersion = FOldMinor;
        // These are reset to fixed values, not to saved ones, so a test may end with a flag or
        // hook still set without affecting the next one.
        PreviewPictureMode = FullPictureWrite = FullPictureRead = false;
        CurrentMediumProc = nullptr;
        MediumPictureProc = nullptr;
        SerialPictureProc = nullptr;
        // The test body's local pictures are already destroyed when TearDown runs. An entry left
        // in the list or a cached image left over therefore means that a picture did not
        // unregister or did not release its render entry. The pool itself may still hold unused
        // data and is cleared afterwards.
        EXPECT_TRUE(PicturesList().empty());
        EXPECT_EQ(MemImages().GetCount(), 0);
        MemBilder().Clear();
    }
    // The name is appended directly, so GetPicturesDir() has to end with a separator.
    QString PictureFile(const QString& name, const QImage& image)
    {
        const QString path = GetPicturesDir() + name;
        WriteFile(path, Png(image));
        return path;
    }
    QTemporaryDir FRoot;
    QString FOldRoot;
    int FOldMajor = 0, FOldMinor = 0;
};

// The record of a picture (TBild prefix included) as bytes.
QByteArray Record(const TBild& picture, bool withVignette)
{
    // Whether the image bytes go into the record is not an argument here: it depends on the global
    // FullPictureWrite at the moment of the call.
    return Written([&](TWriter& w) { picture.WriteToWriter(w, withVignette); });
}

} // namespace

TEST_F(Pictures, CreatedAndResetDefaults)
{
    TBildBasis base;
    EXPECT_TRUE(base.StoreData);
    EXPECT_EQ(base.FitMode, 3);
    EXPECT_FALSE(base.Vignette);
    EXPECT_EQ(base.FadeColor, 0xFFFF0000u);
    EXPECT_EQ(base.VignetteReserve, 5);
    EXPECT_EQ(base.VignetteShape, 17);
    EXPECT_EQ(base.FadeWidthV, 0.25f);
    EXPECT_TRUE(base.SeparateWidths);
    EXPECT_EQ(base.Deckung(), 0);
    EXPECT_EQ(base.Transparenz(), 0);
    EXPECT_TRUE(base.IsEmpty());
    // Construction alone registers a picture; nothing has been loaded yet.
    // ReloadPicturesBySource() later reaches pictures that nobody passes to it.
    ASSERT_EQ(PicturesList().size(), 1u);
    EXPECT_EQ(PicturesList()[0], &base);

    TBildInfo info;
    EXPECT_EQ(PicturesList().size(), 2u);
    EXPECT_EQ(info.Deckung(), 100);
    EXPECT_EQ(info.Transparenz(), 100);
    // The two greys run in opposite directions: a Deckung of 100 gives black, a Transparenz of 100
    // gives white. The same byte is repeated in the three channels, so 153 = 0x99 becomes 0x999999
    // and 76.5, cut to 76 = 0x4C, becomes 0x4C4C4C.
    EXPECT_EQ(info.DeckungGrey(), 0);
    EXPECT_EQ(info.TransparenzGrey(), 0xFFFFFF);
    EXPECT_EQ(info.FrameWidth, 10);
    EXPECT_EQ(info.MissingColor, 0xFFFFFF);
    EXPECT_EQ(info.TransColor, 0xFFFFFFFFu);
    EXPECT_EQ(info.Saturation, 256);

    info.SetDeckung(40);
    info.SetTransparenz(30);
    EXPECT_EQ(info.DeckungGrey(), 0x999999);     // (100 - 40) * 255 div 100 = 153
    EXPECT_EQ(info.TransparenzGrey(), 0x4C4C4C); // 30 * 255 div 100 = 76
}

// The fields are first moved off their defaults, so a value that survives Reset() can be told from
// one that was set again: FitMode goes from 0 back to 3, while EffectStrength stays at 70 and
// StoreData stays false.
TEST_F(Pictures, ResetKeepsEffectAndSource)
{
    TBildInfo picture;
    picture.Effect = 1;
    picture.EffectStrength = 70;
    picture.StoreData = false;
    picture.SourceKind = psDataField;
    picture.DataField = QStringLiteral("Foto");
    picture.DataFolder = QStringLiteral("/bilder/");
    picture.RecordingNo = 4;
    picture.Grey = true;
    picture.FitMode = 0;
    picture.Reset();
    EXPECT_EQ(picture.Effect, 1);
    EXPECT_EQ(picture.EffectStrength, 70);
    EXPECT_FALSE(picture.StoreData);
    EXPECT_FALSE(picture.Grey);
    EXPECT_EQ(picture.FitMode, 3);
    // TBild's reset: the source becomes a file, the data field and folder stay.
    EXPECT_EQ(picture.SourceKind, psFile);
    EXPECT_EQ(picture.RecordingNo, 0);
    EXPECT_EQ(picture.DataField, QStringLiteral("Foto"));
    EXPECT_EQ(picture.DataFolder, QStringLiteral("/bilder/"));
}

TEST_F(Pictures, SameFileTwiceIsOneEntryWithTwoUses)
{
    const QString path = PictureFile(QStringLiteral("rot.png"), Solid(30, 20, qRgb(255, 0, 0)));
    TBildInfo a, b;
    ASSERT_TRUE(a.LoadFile(path));
    ASSERT_TRUE(b.LoadFile(path));
    // Pointer equality is the point here: both pictures refer to the one pool object, and its use
    // count tells how many pictures hold it.
    EXPECT_EQ(a.MemBild, b.MemBild);
    EXPECT_EQ(a.MemBild->UseCount(), 2);
    EXPECT_EQ(MemBilder().GetCount(), 1);
    // Same settings: one render-cache entry.
    EXPECT_EQ(a.RenderEntry, b.RenderEntry);
    EXPECT_EQ(a.RenderEntry->UseCount(), 2);

    // A file that does not exist keeps the picture.
    TMemBild* before = a.MemBild;
    EXPECT_FALSE(a.LoadFile(GetPicturesDir() + QStringLiteral("fehlt.png")));
    EXPECT_EQ(a.MemBild, before);
}

TEST_F(Pictures, PicturesFolderIsStoredEmptyComparedExactly)
{
    const QImage image = Solid(12, 8, qRgb(0, 0, 255));
    const QString inPictures = PictureFile(QStringLiteral("blau.png"), image);
    TBildInfo picture;
    ASSERT_TRUE(picture.LoadFromFile(inPictures));
    // An empty folder stands for the pictures folder, so GetFullFileName() has to put that folder
    // back in front of the name to arrive at the path that was loaded.
    EXPECT_TRUE(picture.Folder.isEmpty());
    EXPECT_EQ(picture.FileName, QStringLiteral("blau.png"));
    EXPECT_EQ(picture.CropRect.Right, 12);
    EXPECT_EQ(picture.CropRect.Bottom, 8);
    EXPECT_EQ(picture.GetFullFileName(), inPictures);

    // A folder that differs only in letter case is another folder on Linux and is kept.
    const QString otherCase = FRoot.path() + QStringLiteral("/Daten/BILDER/blau.png");
    // The bytes are the same as before; only the path differs. On a file system that ignores case,
    // this write would land in the pictures folder itself and the check would lose its meaning.
    WriteFile(otherCase, Png(image));
    ASSERT_TRUE(picture.LoadFromFile(otherCase));
    EXPECT_EQ(picture.Folder, FRoot.path() + QStringLiteral("/Daten/BILDER/"));
    EXPECT_EQ(picture.GetFullFileName(), otherCase);

    // A file that cannot be decoded leaves everything as it was.
    const QString broken = GetPicturesDir() + QStringLiteral("kaputt.png");
    // The file exists and can be opened, so the failure can only come from decoding. Folder, name
    // and image must change together or not at all.
    WriteFile(broken, QByteArray("kein Bild"));
    TMemBild* before = picture.MemBild;
    EXPECT_FALSE(picture.LoadFromFile(broken));
    EXPECT_EQ(picture.MemBild, before);
    EXPECT_EQ(picture.FileName, QStringLiteral("blau.png"));
}

TEST_F(Pictures, ClipboardBitmap)
{
    TBildInfo picture;
    // Set beforehand so that the empty folder below shows that the load cleared it, and that it
    // was not just empty from the start.
    picture.Folder = QStringLiteral("/irgendwo/");
    ASSERT_TRUE(picture.LoadFromBitmap(Solid(7, 5, qRgb(1, 2, 3))));
    EXPECT_TRUE(picture.Folder.isEmpty());
    EXPECT_EQ(picture.FileName, QStringLiteral("(über Zwischenablage)"));
    EXPECT_EQ(picture.CropRect.Right, 7);
    // A null image is the way to empty a picture. The result is false although the call did its
    // work, and the render entry goes along with the pool entry.
    EXPECT_FALSE(picture.SetImage(nullptr));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.RenderEntry, nullptr);
}

// The two StoreData values are set to opposites, so a copied flag would show. The image is not
// duplicated: the target joins the source's pool entry and render entry, which makes two uses.
TEST_F(Pictures, AssignKeepsOwnStoreData)
{
    TBild database;
    database.LoadFromBitmap(Solid(4, 4, qRgb(9, 9, 9)));
    database.StoreData = false;
    database.SourceKind = psDatabase;
    database.RecordingNo = 3;
    database.PictureNo = 2;
    database.Vignette = true;
    database.SetDeckung(60);
    TBildInfo target;
    target.StoreData = true;
    target.Assign(database);
    EXPECT_TRUE(target.StoreData);
    EXPECT_EQ(target.MemBild, database.MemBild);
    EXPECT_EQ(target.MemBild->UseCount(), 2);
    EXPECT_EQ(target.RenderEntry, database.RenderEntry);
    EXPECT_EQ(target.SourceKind, psDatabase);
    EXPECT_EQ(target.RecordingNo, 3);
    EXPECT_EQ(target.Deckung(), 60);
    EXPECT_EQ(target.GetInfoText(), QStringLiteral("3 / 2"));
    // Other settings on the same picture: a render entry of its own.
    TBildInfo brighter;
    brighter.Assign(target);
    brighter.Brightness = 40;
    // Assigning a setting does not by itself choose another render entry; UpdateRenderEntry()
    // does. The first two pictures share one entry and this one now has its own, so the cache
    // holds two.
    EXPECT_TRUE(brighter.UpdateRenderEntry());
    EXPECT_NE(brighter.RenderEntry, target.RenderEntry);
    EXPECT_EQ(MemImages().GetCount(), 2);
}

// SourceKind alone picks the form of the text. The numbers, field and folder set on the way stay
// in the picture, yet the gallery kind at the end shows the file name again.
TEST_F(Pictures, InfoTexts)
{
    TBild picture;
    picture.FileName = QStringLiteral("a.png");
    EXPECT_EQ(picture.GetInfoText(), QStringLiteral("a.png"));
    picture.SourceKind = psDatabase;
    picture.RecordingNo = 3;
    picture.PictureNo = 2;
    EXPECT_EQ(picture.GetInfoText(), QStringLiteral("3 / 2"));
    picture.SourceKind = psDataField;
    picture.DataField = QStringLiteral("Bild");
    EXPECT_EQ(picture.GetInfoText(), QStringLiteral("Bild(") + GetPicturesDir() + QStringLiteral(")"));
    picture.DataFolder = QStringLiteral("/fotos/");
    EXPECT_EQ(picture.GetInfoText(), QStringLiteral("Bild(/fotos/)"));
    picture.SourceKind = psGallery;
    EXPECT_EQ(picture.GetInfoText(), QStringLiteral("a.png"));
}

// --- records ---------------------------------------------------------------------------------

TEST_F(Pictures, ReferenceRecordRoundTrip)
{
    // With FullPictureWrite off, the record only refers to the image, so the read works because
    // the pool still holds it. Many fields are moved off their defaults; a field lost or read in
    // the wrong order then shows up when the second picture is written and its bytes are compared.
    TBildInfo picture;
    ASSERT_TRUE(picture.LoadFromStream(Png(Solid(16, 9, qRgb(10, 200, 30)))));
    picture.FileName = QStringLiteral("grün.png");
    picture.Folder = QStringLiteral("/mnt/fotos/");
    picture.FitMode = 1;
    picture.Strips = true;
    picture.StripNumber = 4;
    picture.Framed = true;
    picture.FrameWidth = 2.5f;
    picture.FrameColor = 0x123456;
    picture.FillMissing = true;
    picture.MissingColor = 0x00FF00;
    picture.WholePicture = false;
    picture.CropRect = Rect(1, 2, 15, 8);
    picture.Transparent = true;
    picture.AutoTransColor = false;
    picture.TransColor = 0xFF102030;
    picture.TransTolerance = 9;
    picture.RedOffset = -20;
    picture.Contrast = 30;
    picture.Saturation = 300;
    picture.MaxAlpha = 200;
    picture.Effect = 13;
    picture.EffectStrength = 77;
    picture.Vignette = true;
    picture.FadeTo = 2;
    picture.FadeColor = 0xFF00FF00;
    picture.VignetteShape = 16;
    picture.SetDeckung(80);
    picture.SetTransparenz(20);
    picture.FadeWidthH = 0.1f;
    picture.SeparateWidths = false;
    picture.RecordingNo = 5;
    picture.DataField = QStringLiteral("Feld");
    const QByteArray record = Record(picture, true);

    TBildInfo again;
    TReader reader(record);
    again.ReadFromReader(reader, ProgMinorVersion);
    // The read has to stop exactly at the end of the record, since in a document whatever follows
    // the picture would otherwise be read from the wrong position.
    EXPECT_EQ(reader.Position(), record.size());
    EXPECT_EQ(again.MemBild, picture.MemBild);
    EXPECT_EQ(Record(again, true), record);
    EXPECT_EQ(again.Deckung(), 80);
    EXPECT_EQ(again.CropRect.Right, 15);
    // Without the vignette part the record is shorter and reads back the same way.
    const QByteArray plain = Record(picture, false);
    EXPECT_LT(plain.size(), record.size());
    TBild fill;
    TReader plainReader(plain);
    // The last argument must match the one used for writing. Reading this shorter record with the
    // vignette part expected would run past its end.
    fill.ReadFromReader(plainReader, ProgMinorVersion, false);
    EXPECT_EQ(Record(fill, false), plain);
}

TEST_F(Pictures, FullRecordCarriesTheDataIntoAnotherPool)
{
    QByteArray record;
    const QByteArray png = Png(Solid(20, 10, qRgb(200, 100, 0)));
    {
        // The inner block destroys these pictures before the pool is cleared below, so no picture
        // is left holding an entry at that point.
        TBildInfo picture;
        picture.LoadFromStream(png);
        FullPictureWrite = true;
        record = Record(picture, true);
        FullPictureWrite = false;
        // An empty picture is written as not present.
        TBildInfo empty;
        FullPictureWrite = true;
        const QByteArray emptyRecord = Record(empty, true);
        FullPictureWrite = false;
        FullPictureRead = true;
        TBildInfo back;
        // Loaded first on purpose: reading the record of an empty picture must remove an image
        // that is already there, not merely leave an empty picture empty.
        back.LoadFromStream(png);
        TReader reader(emptyRecord);
        back.ReadFromReader(reader, ProgMinorVersion);
        FullPictureRead = false;
        EXPECT_TRUE(back.IsEmpty());
    }
    // With the pool empty, the image can only come from the record. Reading the record twice must
    // still end in one pool entry with two uses, because equal data is recognised.
    MemBilder().Clear();
    FullPictureRead = true;
    TBildInfo pasted, second;
    TReader reader(record);
    pasted.ReadFromReader(reader, ProgMinorVersion);
    TReader reader2(record);
    second.ReadFromReader(reader2, ProgMinorVersion);
    FullPictureRead = false;
    ASSERT_FALSE(pasted.IsEmpty());
    EXPECT_EQ(pasted.MemBild->Data(), png);
    EXPECT_EQ(pasted.MemBild, second.MemBild);
    EXPECT_EQ(MemBilder().GetCount(), 1);
    EXPECT_EQ(pasted.MemBild->UseCount(), 2);
    // Written with full data again, it is the record it came from.
    FullPictureWrite = true;
    EXPECT_EQ(Record(pasted, true), record);
}

TEST_F(Pictures, UnknownReferenceLeavesThePictureEmptyWithPlaceholder)
{
    TBildInfo source;
    source.LoadFromStream(Png(Solid(5, 5, qRgb(0, 0, 0))));
    const QByteArray record = Record(source, true);
    // The picture gives up its entry before the pool is cleared. After that, the reference in the
    // record points to nothing, and reading it must leave an empty picture without raising an
    // error.
    source.SetImage(nullptr);
    MemBilder().Clear();
    TBildInfo picture;
    TReader reader(record);
    picture.ReadFromReader(reader, ProgMinorVersion);
    EXPECT_TRUE(picture.IsEmpty());

    // Drawn, it shows the placeholder (its data should travel with the document).
    TGPBitmap target(200, 120, TPixelFormat::Format32bppARGB);
    {
        // The block ends the graphics object before the pixels are read from the bitmap.
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->SetPageUnit(TUnit::Pixel);
        picture.DrawEx(*graphics, TGPRectF{0, 0, 200, 120}, 1, 1, 0, false);
    }
    int red = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            red += PixelAt(target.Image(), x, y) == 0xFFFF0000u;
    // Only pixels of exactly opaque red are counted, and the bound is loose, so the check does not
    // depend on the precise shape of the placeholder or on smoothed edges.
    EXPECT_GT(red, 20);
}

namespace {

// The picture base record of an older version, written as that version wrote it.
struct OldRecord {
    // Decides which parts WriteOld() writes and in which form; several of the other fields matter
    // only for some versions.
    int Version;
    bool StoreData = true;
    QByteArray RawData;  // below 20: the data itself
    bool Present = true; // from 20: a reference
    // Must be taken from an entry that is in the pool, otherwise the reader cannot find the image.
    qint64 Size = 0, Identity = 0;
    QString FileName;
    // Used by version 9 alone, which held these two values as grey colours and not as percentages.
    int Grey9Deckung = 0, Grey9Transparenz = 0;
};

// The order of the writes is the format. Each condition marks a version at which a field was added
// or changed its form, so a write that is moved or left out shifts everything after it.
QByteArray WriteOld(const OldRecord& r, bool withVignette)
{
    return Written([&](TWriter& w) {
        // The TBild prefix (documents of major version 12 and later carry the two strings).
        w.WriteInteger(0);
        // The second and third integers are RecordingNo and PictureNo, as the test for major
        // version 11 shows with its 4 and 5.
        w.WriteInteger(0);
        w.WriteInteger(0);
        w.WriteString(QStringLiteral("Feld"));
        w.WriteString(QString());
        const int v = r.Version;
        // Below 8 there is neither a StoreData flag nor any image data, so the reader has to go to
        // the file named further down.
        if (v >= 8) {
            if (v > 25)
                w.WriteInteger(0);
            w.WriteBoolean(r.StoreData);
            if (r.StoreData) {
                if (v < 20) {
                    // Below 20 the length comes first and then the bytes themselves; from 20 on, a
                    // presence flag is followed by the size and identity of a pool entry.
                    w.WriteInteger(r.RawData.size());
                    w.Write(r.RawData);
                } else {
                    w.WriteBoolean(r.Present);
                    if (r.Present) {
                        w.WriteInteger(r.Size);
                        w.WriteInteger(r.Identity);
                    }
                }
            }
        }
        w.WriteString(QString());
        w.WriteString(r.FileName);
        w.WriteInteger(2);     // FitMode
        w.WriteBoolean(false); // Strips
        w.WriteInteger(0);     // StripNumber
        w.WriteBoolean(true);  // Framed
        if (v < 13) {
            // A whole number before version 13 and a float from then on: the tests expect 7 from
            // the old form and 7.5 from the new one.
            w.WriteInteger(7);        // FrameWidth
            w.WriteInteger(0x0000FF); // FrameColor
            w.WriteBoolean(true);
            w.WriteInteger(0x00FF00);
        } else {
            w.WriteFloat(7.5);
            w.WriteInteger(0x0000FF);
            w.WriteBoolean(true);
            w.WriteInteger(0x00FF00);
        }
        if (v >= 3) {
            w.WriteBoolean(false); // WholePicture
            for (int edge : {1, 2, 3, 4})
                w.WriteInteger(edge);
            w.WriteBoolean(true);  // Transparent
            w.WriteBoolean(false); // AutoTransColor
            if (v <= 16) {
                // A Windows colour has red in its lowest byte and no alpha, so 0x0000FF must come
                // back as 0xFFFF0000.
                w.WriteInteger(0x0000FF); // red as a Windows colour
            } else {
                // An ARGB value from here on. Widening the unsigned constant keeps it positive; as
                // a signed 32-bit number, the opaque alpha would make it negative. The tolerance
                // that follows exists only in this form, and older records keep the default of 4.
                w.WriteInteger(qint64(0xFF00FF00u));
                w.WriteInteger(11);
            }
        }
        if (v >= 13) {
            w.WriteBoolean(true); // Grey
            // The last of the six, 200, is the saturation that the test checks; records without
            // this part keep 256.
            for (int value : {1, 2, 3, 4, 5, 200})
                w.WriteInteger(value);
        }
        if (v > 16)
            w.WriteInteger(128); // MaxAlpha
        if (v >= 8) {
            w.WriteInteger(6);  // Effect
            w.WriteInteger(33); // EffectStrength
        }
        if (withVignette && v > 2) {
            w.WriteBoolean(true);
            w.WriteInteger(1);
            if (v < 13)
                w.WriteInteger(0x00FFFF); // yellow as a Windows colour
            else
                w.WriteInteger(qint64(0xFF0000FFu));
            w.WriteInteger(8);
            if (v > 8) {
                w.WriteInteger(12); // VignetteShape
                if (v == 9) {
                    w.WriteInteger(r.Grey9Deckung);
                    w.WriteInteger(r.Grey9Transparenz);
                } else {
                    w.WriteInteger(70);
                    w.WriteInteger(40);
                }
            }
        }
        if (withVignette && v >= 19) {
            // These fractions are exact in binary, so the test can compare the floats for
            // equality. The second one is FadeWidthH.
            w.WriteFloat(0.5);
            w.WriteFloat(0.125);
            w.WriteFloat(0.375);
            w.WriteBoolean(false);
        }
    });
}

} // namespace

TEST_F(Pictures, OldVersionsRead)
{
    const QImage image = Solid(6, 4, qRgb(0, 128, 255));
    const QByteArray png = Png(image);
    PictureFile(QStringLiteral("alt.png"), image);
    // The versions sit at the points where the format changes: 2 is the last without the crop and
    // transparency part, 7 the last without data, 9 has the grey values, 12 ends the whole-number
    // frame width, 16 ends the Windows colour for TransColor, 19 adds the fade widths and is the
    // last with raw data, and 26 is the first with the extra integer.
    for (int v : {2, 7, 9, 12, 16, 19, 25, 26}) {
        SCOPED_TRACE(v);
        OldRecord r{v, true, {}, true, 0, 0, {}, 0, 0};
        r.RawData = png;
        r.FileName = QStringLiteral("alt.png");
        r.Grey9Deckung = 0x7F7F7F;
        r.Grey9Transparenz = 0x7F7F7F;
        if (v >= 20) {
            // From 20 on the record holds no bytes, so the image is put into the pool first and
            // the record gets the size and identity of that entry.
            TMemBild* pooled = MemBilder().AddStream(png);
            r.Size = pooled->Size();
            r.Identity = pooled->Identity();
        }
        const QByteArray bytes = WriteOld(r, true);
        {
            TBildInfo picture;
            // A value other than the one in the record, so that the check below proves it was
            // overwritten.
            picture.DataField = QStringLiteral("alt");
            TReader reader(bytes);
            picture.ReadFromReader(reader, v);
            EXPECT_EQ(reader.Position(), bytes.size());
            EXPECT_EQ(picture.DataField, QStringLiteral("Feld"));
            EXPECT_EQ(picture.StoreData, v >= 8);
            ASSERT_FALSE(picture.IsEmpty()); // stored data, a reference, or the file itself below 8
            EXPECT_EQ(picture.MemBild->Data(), png);
            EXPECT_EQ(picture.FitMode, 2);
            EXPECT_TRUE(picture.Framed);
            EXPECT_EQ(picture.FrameWidth, v < 13 ? 7.0f : 7.5f);
            EXPECT_EQ(picture.FrameColor, 0x0000FF);
            EXPECT_EQ(picture.MissingColor, 0x00FF00);
            EXPECT_EQ(picture.WholePicture, v < 3);
            EXPECT_EQ(picture.Transparent, v >= 3);
            EXPECT_EQ(picture.AutoTransColor, v < 3);
            EXPECT_EQ(picture.TransColor, v < 3 ? 0xFF000000u : v <= 16 ? 0xFFFF0000u : 0xFF00FF00u);
            EXPECT_EQ(picture.TransTolerance, v <= 16 ? 4 : 11);
            EXPECT_EQ(picture.Grey, v >= 13);
            EXPECT_EQ(picture.Saturation, v >= 13 ? 200 : 256);
            EXPECT_EQ(picture.MaxAlpha, v > 16 ? 128 : 255);
            EXPECT_EQ(picture.Effect, v >= 8 ? 6 : 0);
            EXPECT_EQ(picture.EffectStrength, v >= 8 ? 33 : 50);
            EXPECT_EQ(picture.Vignette, v > 2);
            if (v > 2) {
                EXPECT_EQ(picture.FadeColor, v < 13 ? 0xFFFFFF00u : 0xFF0000FFu);
            }
            if (v == 9) {
                // Transparenz is 127 * 100 div 255 = 49, and Deckung is the rest to 100, which is
                // 51. Inverting the grey first would give 128 * 100 div 255 = 50, so the order of
                // inverting and dividing matters.
                EXPECT_EQ(picture.Transparenz(), 49); // 127 * 100 div 255
                EXPECT_EQ(picture.Deckung(), 51);
            } else if (v > 9) {
                EXPECT_EQ(picture.Deckung(), 70);
                EXPECT_EQ(picture.Transparenz(), 40);
            }
            EXPECT_EQ(picture.VignetteShape, v > 8 ? 12 : 17);
            EXPECT_EQ(picture.FadeWidthH, v >= 19 ? 0.125f : 0.25f);
            EXPECT_EQ(picture.SeparateWidths, v < 19);
        }
        // The block above has released its picture by now. Clearing the pool makes the next
        // version bring its own data and not find what this one left behind.
        MemBilder().Clear();
    }
}

// The record is put together from two parts: the three integers of the prefix without the two
// strings, and the part a TBildBasis writes, which has no prefix. The reader cannot see the
// difference in the bytes; the global ReadMajorVersion tells it. Fields that the record lacks keep
// the values they had.
TEST_F(Pictures, DocumentsOfMajorVersion11HaveNoDataField)
{
    const QByteArray record = Written([](TWriter& w) {
                                  w.WriteInteger(3);
                                  w.WriteInteger(4);
                                  w.WriteInteger(5);
                              })
        + Written([](TWriter& w) {
                                  TBildBasis empty;
                                  empty.StoreData = true;
                                  empty.WriteToWriter(w, false);
                              });
    ReadMajorVersion = 11;
    TBild picture;
    picture.DataField = QStringLiteral("bleibt");
    picture.DataFolder = QStringLiteral("/auch/");
    TReader reader(record);
    picture.ReadFromReader(reader, ProgMinorVersion, false);
    EXPECT_EQ(reader.Position(), record.size());
    EXPECT_EQ(picture.DataField, QStringLiteral("bleibt"));
    EXPECT_EQ(picture.DataFolder, QStringLiteral("/auch/"));
    EXPECT_EQ(picture.RecordingNo, 4);
    EXPECT_EQ(picture.PictureNo, 5);
}

TEST_F(Pictures, DamagedRecordsRaiseTheReadError)
{
    // One length is negative, the other far larger than the ten bytes that follow. Both must end
    // in EReadError and leave the picture empty; neither may be taken as a size to read.
    for (qint64 length : {qint64(-1), qint64(1) << 30}) {
        OldRecord r{12, true, {}, true, 0, 0, {}, 0, 0};
        const QByteArray bytes = Written([&](TWriter& w) {
            for (int i = 0; i < 3; ++i)
                w.WriteInteger(0);
            w.WriteString(QString());
            w.WriteString(QString());
            w.WriteBoolean(true);
            w.WriteInteger(length);
            w.Write(QByteArray(10, 'x'));
        });
        TBildInfo picture;
        TReader reader(bytes);
        EXPECT_THROW(picture.ReadFromReader(reader, 12), EReadError) << length;
        EXPECT_TRUE(picture.IsEmpty());
    }
    // Cut anywhere inside a current record.
    TBildInfo source;
    source.LoadFromStream(Png(Solid(3, 3, qRgb(1, 1, 1))));
    const QByteArray record = Record(source, true);
    // Tries every third length from 0 to just below the full size. Since a complete read uses the
    // record to its last byte, each shortened one must run out of data and raise the error.
    for (qsizetype cut = 0; cut < record.size(); cut += 3) {
        TBildInfo picture;
        TReader reader(record.left(cut));
        EXPECT_THROW(picture.ReadFromReader(reader, ProgMinorVersion), EReadError) << cut;
    }
}

// --- sources ---------------------------------------------------------------------------------

namespace {
bool gMedium = false;
int gAsked = 0;
std::unique_ptr<TGPBitmap> MediumPicture(int recording, int picture)
{
    // Counted before the lookup, so requests that find nothing are counted too.
    ++gAsked;
    if (recording == 3 && picture == 2)
        return std::make_unique<TGPBitmap>(Solid(8, 8, qRgb(0, 255, 0)));
    return nullptr;
}
QString gSerialFolder;
bool SerialPicture(const QString& field, const QString& folder, std::unique_ptr<TGPBitmap>& bitmap)
{
    // Noted before the field is checked, so the test can see the folder even when the picture is
    // refused.
    gSerialFolder = folder;
    if (field != QStringLiteral("Foto"))
        return false;
    bitmap = std::make_unique<TGPBitmap>(Solid(5, 5, qRgb(0, 0, 255)));
    return true;
}
} // namespace

TEST_F(Pictures, DatabasePictures)
{
    CurrentMediumProc = [] { return gMedium; };
    MediumPictureProc = &MediumPicture;
    TBildInfo picture;
    picture.LoadFromBitmap(Solid(2, 2, qRgb(1, 1, 1)));
    TMemBild* before = picture.MemBild;
    picture.SourceKind = psDatabase;
    picture.StoreData = false;
    picture.RecordingNo = 3;
    picture.PictureNo = 2;
    // Without a current medium nothing changes.
    gMedium = false;
    gAsked = 0;
    // Two failures with different outcomes: without a medium the picture hook is not even asked
    // and the old image stays, whereas with a medium that lacks the picture, the image is dropped.
    EXPECT_FALSE(picture.Load(true));
    EXPECT_EQ(picture.MemBild, before);
    EXPECT_EQ(gAsked, 0);
    gMedium = true;
    EXPECT_TRUE(picture.Load(true));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_NE(picture.MemBild, before);
    // A recording the database does not hold empties the picture.
    picture.PictureNo = 9;
    EXPECT_FALSE(picture.Load(true));
    EXPECT_TRUE(picture.IsEmpty());

    // The editor moves to another medium: only pictures of the database reload.
    TBildInfo file;
    file.SourceKind = psFile;
    picture.PictureNo = 2;
    gAsked = 0;
    // Both pictures are registered, but only the one with the matching source may ask the hook, so
    // the counter stops at 1. The second call matches neither picture and leaves it there.
    ReloadPicturesBySource(psDatabase);
    EXPECT_EQ(gAsked, 1);
    EXPECT_FALSE(picture.IsEmpty());
    ReloadPicturesBySource(psDataField);
    EXPECT_EQ(gAsked, 1);
}

TEST_F(Pictures, SerialPrintPictures)
{
    SerialPictureProc = &SerialPicture;
    TBildInfo picture;
    picture.SourceKind = psDataField;
    picture.StoreData = false;
    picture.DataField = QStringLiteral("Foto");
    EXPECT_TRUE(picture.Load(true));
    EXPECT_FALSE(picture.IsEmpty());
    // An empty data folder is the pictures folder.
    EXPECT_EQ(gSerialFolder, GetPicturesDir());
    picture.DataFolder = QStringLiteral("/serien/");
    picture.DataField = QStringLiteral("Anderes");
    EXPECT_FALSE(picture.Load(true));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(gSerialFolder, QStringLiteral("/serien/"));
    // Without the hook (no serial-print data), also empty.
    SerialPictureProc = nullptr;
    // Gives the picture an image again, so that the missing hook has something to empty.
    picture.LoadFromBitmap(Solid(2, 2, qRgb(1, 1, 1)));
    picture.SourceKind = psDataField;
    EXPECT_FALSE(picture.Load(false));
    EXPECT_TRUE(picture.IsEmpty());
}

TEST_F(Pictures, Version7RecordLoadsFromItsFile)
{
    const QImage image = Solid(6, 4, qRgb(250, 250, 0));
    PictureFile(QStringLiteral("datei.png"), image);
    OldRecord r{7, true, {}, true, 0, 0, {}, 0, 0};
    // The record has an empty folder, so the name is looked up in the pictures folder, where the
    // file has just been written.
    r.FileName = QStringLiteral("datei.png");
    const QByteArray bytes = WriteOld(r, false);
    TBild picture;
    TReader reader(bytes);
    picture.ReadFromReader(reader, 7, false);
    EXPECT_FALSE(picture.StoreData);
    ASSERT_FALSE(picture.IsEmpty());
    // The pool keeps the bytes of the file as they were, not a new encoding of the decoded image.
    EXPECT_EQ(picture.MemBild->Data(), Png(image));
    // Missing file and data not stored: nothing is drawn but the missing fill.
    TBild missing;
    r.FileName = QStringLiteral("weg.png");
    const QByteArray gone = WriteOld(r, false);
    TReader goneReader(gone);
    missing.ReadFromReader(goneReader, 7, false);
    EXPECT_TRUE(missing.IsEmpty());
    missing.FillMissing = true;
    missing.MissingColor = 0x0000FF; // red
    // The record switches the frame on and gives it the same red as the fill, so a frame could
    // pass for the fill at the pixel near the corner.
    missing.Framed = false;
    TGPBitmap target(40, 30, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&target);
        missing.Draw(*graphics, TGPRectF{0, 0, 40, 30}, false);
    }
    // Red in the middle and near the corner shows that the fill covers the area. StoreData is
    // false here, so no placeholder is drawn over it, unlike for the unknown reference.
    EXPECT_EQ(PixelAt(target.Image(), 20, 15), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(target.Image(), 5, 5), 0xFFFF0000u);
}
