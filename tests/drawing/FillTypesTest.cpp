/*
 * Checks the fill classes for gradients, textures, hatches, pictures and lines from three sides:
 * their stored records, their copying rules and the pixels they paint. Fills are written to bytes
 * with Record or Written, read back through ReadFillObject or TFillLine::CreateFromReader, and
 * compared by writing them again. Painting goes to a white bitmap through Painted, and single
 * pixels are then sampled. The texture pool and the memory pictures are global, so the fixture
 * clears them before and after each test. One shared empty fill stands for no fill or an unknown
 * kind and must outlive the pointers that refer to it.
 */
#include "drawing/FillTypes.h"

#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "base/Zentral.h"
#include "drawing/TWK_Bilder.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

// A pooled texture "Karos" of red and white squares.
class Fills : public ::testing::Test {
protected:
    // Both pools are emptied first because they outlive a single test. The texture goes through a
    // real png file, since the pool is filled from paths, and the file is closed before AddFile so
    // that its bytes are on disk.
    void SetUp() override
    {
        TexturesStart();
        GPTextures().Clear();
        MemBilder().Clear();
        QImage checks(8, 8, QImage::Format_RGB32);
        // Squares of four pixels: (1,1) gives 0 + 0 and is red, (5,1) gives 1 + 0 and is white.
        // The painting test samples these same places.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checks.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
        QByteArray png;
        ASSERT_EQ(ImageCodecs::Encode(checks, ImageCodecs::TImageFormat::Png, png), TStatus::Ok);
        // The base name of the file becomes the name of the texture, which is why TextureNames can
        // look up "Karos".
        const QString path = FDir.filePath(QStringLiteral("Karos.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();
        FKaros = GPTextures().AddFile(path);
    }
    void TearDown() override
    {
        // The fills local to a test are already gone when this runs. Once the pool is cleared too,
        // a picture still in the list has outlived its owner, and the check reports it.
        GPTextures().Clear();
        EXPECT_TRUE(PicturesList().empty());
        MemBilder().Clear();
    }
    QTemporaryDir FDir;
    // Borrowed from the pool; the fixture does not delete it, and it must not be used after
    // GPTextures().Clear().
    TGPTexture* FKaros = nullptr;
    TProgramReadVersions FVersions;
};

// Paints the fill over a whole white bitmap and returns the result, so a pixel of 0xFFFFFFFF was
// left untouched or painted white.
QImage Painted(const TFillBasic& fill, int w = 40, int h = 30)
{
    TGPBitmap target(w, h, TPixelFormat::Format32bppARGB);
    {
        // The inner block ends the graphics object before the image is read, so that no drawing is
        // still pending.
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->Clear(0xFFFFFFFF);
        fill.Paint(*graphics, TGPRectF{0, 0, float(w), float(h)});
    }
    return target.Image();
}

} // namespace

// Each kind goes through a full round trip: write, let the factory choose the class from the
// leading kind, then write again and compare bytes. Comparing records covers the stored fields
// without needing an equality operator on the fills.
TEST_F(Fills, FactoryMakesEachKindFromItsRecord)
{
    TFillImage image;
    image.Picture().LoadFromBitmap(Solid(6, 4, qRgb(0, 200, 0)));
    const TFillBlending blending(bfHorz, 0xFF112233, 0xFF445566);
    TFillTexture texture;
    texture.Texture = FKaros;
    TFillHatch hatch;
    hatch.Hatch = TGPHatchInfo(12, 0xFF000000, 0xFFFFFFFF);
    const TFillBasic* fills[] = {&image, &blending, &texture, &hatch};
    for (const TFillBasic* fill : fills) {
        SCOPED_TRACE(int(fill->Kind));
        // The two extra bytes are the integer 42 in the stream's own encoding. If a fill read too
        // little or too much, the ReadInteger below would not land on it.
        const QByteArray record = Record(*fill) + QByteArray("\x02\x2A", 2); // and a value behind it
        TReader reader(record);
        TFillPtr read = ReadFillObject(reader);
        ASSERT_NE(read.get(), &EmptyFill());
        EXPECT_EQ(read->Kind, fill->Kind);
        EXPECT_EQ(typeid(*read), typeid(*fill));
        EXPECT_EQ(Record(*read), Record(*fill));
        EXPECT_EQ(reader.ReadInteger(), 42); // exactly its own record was read
    }
    // The picture fill's record: the kind, then the picture's record with the TBild prefix and
    // without the vignette part.
    const QByteArray pictureRecord = Written([&](TWriter& w) {
        w.WriteInteger(1);
        image.Picture().WriteToWriter(w, false);
    });
    EXPECT_EQ(Record(image), pictureRecord);
    EXPECT_NE(dynamic_cast<const TBild*>(&image.Picture()), nullptr);

    // Only the low byte of the kind counts; unknown kinds give the empty fill and read nothing.
    for (int kind : {0, 5, 99, -1, 256}) {
        // 256 has a low byte of 0 and -1 has 255, so neither names a kind. The 42 must still be
        // next, because a later record would be misread if an unknown kind consumed more than its
        // own number.
        const QByteArray record = Written([&](TWriter& w) {
            w.WriteInteger(kind);
            w.WriteInteger(42);
        });
        TReader reader(record);
        TFillPtr read = ReadFillObject(reader);
        EXPECT_EQ(read.get(), &EmptyFill()) << kind;
        EXPECT_EQ(reader.ReadInteger(), 42) << kind;
    }
    // 257 has a low byte of 1, so it is read as a picture fill.
    const QByteArray kind257 = Written([&](TWriter& w) {
        w.WriteInteger(257);
        image.Picture().WriteToWriter(w, false);
    });
    TReader reader(kind257);
    TFillPtr read = ReadFillObject(reader);
    EXPECT_EQ(read->Kind, fkImage);
    // Reading does not make a second memory picture: the same content leads to the same object,
    // which both fills then share.
    EXPECT_EQ(static_cast<TFillImage&>(*read).Picture().MemBild, image.Picture().MemBild);
}

TEST(FillKinds, OldKindCodes)
{
    // The old codes are numbered differently from the present kinds. Bit 7 has no effect: 131 is
    // 128 + 3 and gives 1 just as 3 does, and 129 gives 2 like 1. Codes without a match become 0.
    const std::pair<int, int> table[] = {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 4}, {5, 0}, {131, 1}, {129, 2}, {-1, 0}};
    for (auto [code, kind] : table)
        EXPECT_EQ(ConvertOldFillKind(code), kind) << code;
}

// EmptyFill is a single shared object. Clone hands out that same object instead of a copy, and
// releasing a TFillPtr must spare it; otherwise the first reset would destroy it for its other
// holders.
TEST_F(Fills, EmptyFillIsNeverFreedByItsHolders)
{
    TFillPtr a = EmptyFillPtr();
    TFillPtr b = EmptyFill().Clone();
    EXPECT_EQ(a.get(), &EmptyFill());
    EXPECT_EQ(b.get(), &EmptyFill());
    a.reset();
    b.reset();
    EXPECT_EQ(EmptyFill().Kind, fkNone); // still there
    EXPECT_EQ(Record(EmptyFill()), Written([](TWriter& w) { w.WriteInteger(0); }));
    EXPECT_FALSE(EmptyFill().IsSolid());
}

// Whether a gradient is solid depends on its blend kind and not on its colours: bfColor2 with the
// colours 1 and 2 counts as solid. A line fill is solid only while it selects its gradient and
// that gradient is solid.
TEST_F(Fills, SolidAndAssign)
{
    EXPECT_TRUE(TFillBlending::CreateSolid(0xFF123456)->IsSolid());
    EXPECT_TRUE(TFillBlending::CreateWith(bfColor2, 1, 2)->IsSolid());
    EXPECT_FALSE(TFillBlending::CreateWith(bfVert, 1, 2)->IsSolid());
    EXPECT_FALSE(TFillHatch().IsSolid());
    EXPECT_FALSE(TFillTexture().IsSolid());
    EXPECT_FALSE(TFillImage().IsSolid());
    auto line = TFillLine::CreateWith(bfColor1, 1, 1, true);
    EXPECT_TRUE(line->IsSolid());
    line->Kind = fkHatch;
    EXPECT_FALSE(line->IsSolid());
    line->Kind = fkBlending;
    line->Blending().Blend.Kind = bfRectM;
    EXPECT_FALSE(line->IsSolid());

    // A fill of another kind changes nothing.
    TFillBlending blending(bfHorz, 0xFF000001, 0xFF000002);
    TFillHatch hatch;
    hatch.Hatch.Style = 7;
    // Assign leaves the target as it was when the kinds differ, whereas CreateFrom further down
    // starts a new object and so ends up with the defaults.
    blending.Assign(hatch);
    EXPECT_EQ(blending.Blend, TBlendInfo(bfHorz, 0xFF000001, 0xFF000002));
    hatch.Assign(blending);
    EXPECT_EQ(hatch.Hatch.Style, 7);
    TFillHatch other;
    other.Assign(hatch);
    EXPECT_EQ(other.Hatch.Style, 7);
    TFillTexture texture;
    texture.Assign(hatch);
    EXPECT_EQ(texture.Texture, &NoTexture());

    // Copies by kind; a copy of another kind gives the defaults.
    EXPECT_EQ(TFillBlending::CreateFrom(hatch)->Blend, TBlendInfo());
    EXPECT_EQ(TFillHatch::CreateFrom(blending)->Hatch, TGPHatchInfo());
    TFillPtr clone = blending.Clone();
    EXPECT_EQ(Record(*clone), Record(blending));
    EXPECT_TRUE(TFillImage::CreateFrom(blending)->Picture().IsEmpty());
}

// The legacy records hold TColor values with red in the low byte and a separate alpha, while the
// fills hold ARGB. 0x0000FF with alpha 0x80 becomes 0x80FF0000, so red and blue change places and
// alpha moves to the top byte.
TEST_F(Fills, LegacyRecords)
{
    TBlendRec blendRec;
    blendRec.Color1 = 0x0000FF; // red
    blendRec.Alpha1 = 0x80;
    blendRec.Color2 = 0xFF0000; // blue
    blendRec.Alpha2 = 0xFF;
    blendRec.Kind = bfHorz;
    EXPECT_EQ(TFillBlending::CreateFromColors(blendRec)->Blend, TBlendInfo(bfHorz, 0x80FF0000, 0xFF0000FF));
    THatchRec hatchRec;
    hatchRec.Style = 5;
    hatchRec.Color1 = 0x00FF00;
    hatchRec.Alpha1 = 0x40;
    hatchRec.Color2 = 0x000000;
    hatchRec.Alpha2 = 0xFF;
    EXPECT_EQ(TFillHatch::CreateFromRecord(hatchRec)->Hatch, TGPHatchInfo(5, 0x4000FF00, 0xFF000000));
}

TEST_F(Fills, TextureNames)
{
    TFillTexture fill;
    EXPECT_EQ(fill.GetName(), NoTexture().Name);
    fill.SetName(QStringLiteral("Karos"));
    EXPECT_EQ(fill.Texture, FKaros);
    EXPECT_EQ(TFillTexture::CreateByName(QStringLiteral("Karos"))->Texture, FKaros);
    EXPECT_EQ(TFillTexture::CreateByName(QStringLiteral("Fehlt"))->Texture, &NoTexture());
    // The current name is not looked up again; another spelling is.
    TGPTexture local;
    local.Name = QStringLiteral("Lokal");
    fill.Texture = &local;
    // This texture is not in the pool, so a lookup would lose it. Setting the name it already has
    // must therefore leave the pointer alone, while "lokal" differs in case, is looked up and
    // finds nothing.
    fill.SetName(QStringLiteral("Lokal"));
    EXPECT_EQ(fill.Texture, &local);
    fill.SetName(QStringLiteral("lokal"));
    EXPECT_EQ(fill.Texture, &NoTexture());
    // A reference the pool does not hold: no texture.
    const QByteArray unknown = Written([](TWriter& w) {
        // Kind 3 followed by the two numbers of a texture reference. The pool knows no such
        // texture, and the fill falls back to NoTexture instead of failing.
        w.WriteInteger(3);
        w.WriteInteger(12345);
        w.WriteInteger(99);
    });
    TReader reader(unknown);
    EXPECT_EQ(static_cast<TFillTexture&>(*ReadFillObject(reader)).Texture, &NoTexture());
}

TEST_F(Fills, Painting)
{
    // Gradient, solid.
    EXPECT_EQ(PixelAt(Painted(*TFillBlending::CreateSolid(0xFF00FF00)), 20, 15), 0xFF00FF00u);
    // Texture: the red and white squares tile from the corner.
    TFillTexture texture;
    texture.Texture = FKaros;
    const QImage tiled = Painted(texture);
    EXPECT_EQ(PixelAt(tiled, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(tiled, 5, 1), 0xFFFFFFFFu);
    // The tile is 8 pixels wide, so x = 9 falls on column 1 of the next tile and is red again.
    EXPECT_EQ(PixelAt(tiled, 9, 1), 0xFFFF0000u);
    // No texture paints grey.
    const QRgb none = PixelAt(Painted(TFillTexture()), 20, 15);
    // Only equal red and green and a difference from the white background are required, so the
    // exact shade may change without breaking the test.
    EXPECT_EQ(qRed(none), qGreen(none));
    EXPECT_NE(none, 0xFFFFFFFFu);
    // Hatch 53: solid foreground.
    TFillHatch hatch;
    hatch.Hatch = TGPHatchInfo(53, 0xFF0000FF, 0xFFFFFFFF);
    EXPECT_EQ(PixelAt(Painted(hatch), 20, 15), 0xFF0000FFu);
    // Picture: drawn centred in the rectangle.
    TFillImage image;
    image.Picture().LoadFromBitmap(Solid(4, 3, qRgb(200, 0, 200)));
    EXPECT_EQ(PixelAt(Painted(image), 20, 15), qRgb(200, 0, 200));
    image.Picture().Folder = QStringLiteral("/daten/");
    // Clears the folder but not the picture itself.
    image.ClearFilePaths();
    EXPECT_TRUE(image.Picture().Folder.isEmpty());
    // The empty fill paints nothing.
    EXPECT_EQ(PixelAt(Painted(EmptyFill()), 20, 15), 0xFFFFFFFFu);

    // Clipped to a path: the left half only.
    TGPBitmap target(40, 30, TPixelFormat::Format32bppARGB);
    {
        auto graphics = TMyGraphics::CreateBitmap(&target);
        graphics->Clear(0xFFFFFFFF);
        TGPGraphicsPath half;
        half.AddRectangle(TGPRectF{0, 0, 20, 30});
        // The rectangle covers all 40 columns but the path only the first 20, so x = 10 turns
        // black and x = 30 stays white.
        TFillBlending::CreateSolid(0xFF000000)->FillPath(*graphics, TGPRectF{0, 0, 40, 30}, half);
        // Drawn outside the path on purpose: these two columns can only show up if FillPath has
        // restored the clip it set.
        graphics->FillRectangle(SharedBlackBrush, TGPRectF{38, 0, 2, 2}); // the clip came back
    }
    EXPECT_EQ(PixelAt(target.Image(), 10, 15), 0xFF000000u);
    EXPECT_EQ(PixelAt(target.Image(), 30, 15), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(target.Image(), 39, 0), 0xFF000000u);
}

// A line fill owns a gradient, a texture and a hatch at once, and Kind only selects which of them
// paints. Switching Kind therefore loses no settings. There is no slot for a picture, so fkImage
// paints nothing.
TEST_F(Fills, LineFill)
{
    auto line = TFillLine::CreateWith(bfColor1, 0xFFFF0000, 0xFFFF0000, true);
    EXPECT_EQ(line->Kind, fkBlending);
    EXPECT_EQ(line->Texture().Texture, &NoTexture());
    EXPECT_EQ(line->Hatch().Hatch, TGPHatchInfo());
    EXPECT_EQ(PixelAt(Painted(*line), 20, 15), 0xFFFF0000u);
    // Off: nothing, whatever it selects.
    line->On = false;
    EXPECT_EQ(PixelAt(Painted(*line), 20, 15), 0xFFFFFFFFu);
    line->On = true;
    line->Kind = fkImage;
    EXPECT_EQ(PixelAt(Painted(*line), 20, 15), 0xFFFFFFFFu);
    line->Kind = fkHatch;
    line->Hatch().Hatch = TGPHatchInfo(53, 0xFF00FF00, 0xFFFFFFFF);
    EXPECT_EQ(PixelAt(Painted(*line), 20, 15), 0xFF00FF00u);

    // Record: kind, on, then a gradient, a texture and a hatch record; it reads back whole.
    line->Texture().Texture = FKaros;
    const QByteArray record = Record(*line);
    const QByteArray expected = Written([&](TWriter& w) {
        // The first number is the selected kind, here 4 for the hatch, and not a kind of its own
        // for lines. ReadFillObject would take such a record for a plain hatch, which is why line
        // records are read with TFillLine::CreateFromReader.
        w.WriteInteger(4);
        w.WriteBoolean(true);
        line->Blending().WriteToWriter(w);
        line->Texture().WriteToWriter(w);
        line->Hatch().WriteToWriter(w);
    });
    EXPECT_EQ(record, expected);
    TReader reader(record);
    auto again = TFillLine::CreateFromReader(reader);
    EXPECT_EQ(Record(*again), record);
    TFillLine assigned;
    // Assign copies the three sub-fills along with the selection and the switch, as the equal
    // records show.
    assigned.Assign(*again);
    EXPECT_EQ(Record(assigned), record);
    assigned.Assign(TFillHatch()); // not a line fill: nothing
    EXPECT_EQ(Record(assigned), record);
}

// Sub-fill records of other kinds than their slot's are let go; the slot keeps its own fill, and
// the shared empty fill is never taken into a slot.
TEST_F(Fills, LineFillWithForeignSubFills)
{
    TFillHatch hatch;
    hatch.Hatch.Style = 9;
    // The misplaced hatch has to be read to its end before it is dropped, while 0 and 77 take up
    // only their own number. The 42 behind them proves that the reader stayed in step.
    const QByteArray record = Written([&](TWriter& w) {
        w.WriteInteger(2);
        w.WriteBoolean(true);
        hatch.WriteToWriter(w); // a hatch where the gradient belongs
        w.WriteInteger(0);      // the empty fill where the texture belongs
        w.WriteInteger(77);     // an unknown kind where the hatch belongs
        w.WriteInteger(42);
    });
    TReader reader(record);
    auto line = TFillLine::CreateFromReader(reader);
    EXPECT_EQ(reader.ReadInteger(), 42);
    EXPECT_EQ(line->Blending().Blend, TBlendInfo());
    EXPECT_EQ(line->Texture().Texture, &NoTexture());
    EXPECT_EQ(line->Hatch().Hatch, TGPHatchInfo());
    EXPECT_EQ(line->Blending().Kind, fkBlending);
    // If the empty fill had been taken into the texture slot, this would delete the shared object,
    // and the check below would read freed memory.
    line.reset(); // frees its own three sub-fills only
    EXPECT_EQ(EmptyFill().Kind, fkNone);
}

// Cuts the records at every length short of the full one, so the data ends inside a value as well
// as between two values. Both cases must raise EReadError instead of returning a half-filled
// object.
TEST_F(Fills, DamagedRecordsRaiseTheReadError)
{
    TFillHatch hatch;
    TFillBlending blending;
    auto line = TFillLine::CreateWith(bfVert, 1, 2, true);
    for (const QByteArray& record : {Record(hatch), Record(blending)}) {
        for (qsizetype cut = 1; cut < record.size(); ++cut) {
            TReader reader(record.left(cut));
            EXPECT_THROW(ReadFillObject(reader), EReadError) << cut;
        }
    }
    const QByteArray lineRecord = Record(*line);
    // Starts at 0, so an entirely empty stream is covered for line fills too.
    for (qsizetype cut = 0; cut < lineRecord.size(); ++cut) {
        TReader reader(lineRecord.left(cut));
        EXPECT_THROW(TFillLine::CreateFromReader(reader), EReadError) << cut;
    }
}

// The stored bytes of each kind, as documents hold them: tag bytes of the typed value stream,
// colours as 64-bit values (ARGB zero-extended, little-endian).
TEST_F(Fills, RecordBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<TFillPtr()> make;
    };
    // The size of a stored number follows its value. 12 is 02 0c, 255 needs two bytes and is 03 ff
    // 00, and an opaque colour such as 0xFF112233 is 13 with eight bytes, 33 22 11 ff first. The
    // bytes are written out by hand so that a change to writer and reader together cannot go
    // unnoticed.
    const Case cases[] = {
        {"none", QByteArray::fromHex("0200"), [] { return EmptyFillPtr(); }},
        {"gradient",
         QByteArray::fromHex("0202"
                             "13332211ff00000000"
                             "13665544ff00000000"
                             "0204"),
         [] { return TFillPtr(TFillBlending::CreateWith(bfHorz, 0xFF112233, 0xFF445566).release()); }},
        {"no texture",
         QByteArray::fromHex("0203"
                             "0200"
                             "0200"),
         [] { return TFillPtr(new TFillTexture); }},
        {"hatch",
         QByteArray::fromHex("0204"
                             "020c"
                             "03ff00"
                             "13ffffffff00000000"),
         [] {
             auto hatch = std::make_unique<TFillHatch>();
             hatch->Hatch = TGPHatchInfo(12, 0x000000FF, 0xFFFFFFFF);
             return TFillPtr(hatch.release());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFillPtr fill = c.make();
        EXPECT_EQ(Record(*fill).toHex(), c.bytes.toHex());
        TReader reader(c.bytes);
        TFillPtr read = ReadFillObject(reader);
        // The reader must stop exactly at the end of the record, neither short of it nor beyond.
        EXPECT_EQ(reader.Position(), c.bytes.size());
        EXPECT_EQ(read->Kind, fill->Kind);
        EXPECT_EQ(Record(*read), c.bytes);
    }
    // Colours stored in a narrower integer form read the same: their low 32 bits count.
    TReader narrow(QByteArray::fromHex("0204"
                                       "020c"
                                       "03ff00"
                                       "04ffffffff"));
    // 04 ffffffff is a signed 32-bit -1. Keeping only its low 32 bits gives 0xFFFFFFFF, the same
    // opaque white that the wide form holds.
    TFillPtr hatch = ReadFillObject(narrow);
    EXPECT_EQ(static_cast<TFillHatch&>(*hatch).Hatch, TGPHatchInfo(12, 0x000000FF, 0xFFFFFFFF));

    // A line fill selecting its hatch, off: kind, flag, then gradient, texture and hatch records.
    auto line = TFillLine::CreateWith(bfColor2, 0xFF0000FF, 0xFF00FF00, false);
    line->Kind = fkHatch;
    // The unselected parts are stored as well. The missing texture takes two zeros, and the hatch
    // shows its defaults: style 3 with 0xFFBFBF00 and 0xFFF0E68C. Changing those defaults changes
    // these bytes.
    const QByteArray lineBytes = QByteArray::fromHex("0204"
                                                     "08"
                                                     "0202"
                                                     "13ff0000ff00000000"
                                                     "1300ff00ff00000000"
                                                     "0201"
                                                     "0203"
                                                     "0200"
                                                     "0200"
                                                     "0204"
                                                     "0203"
                                                     "1300bfbfff00000000"
                                                     "138ce6f0ff00000000");
    EXPECT_EQ(Record(*line).toHex(), lineBytes.toHex());
    TReader lineReader(lineBytes);
    auto read = TFillLine::CreateFromReader(lineReader);
    EXPECT_EQ(read->Kind, fkHatch);
    EXPECT_FALSE(read->On);
    EXPECT_EQ(read->Blending().Blend, TBlendInfo(bfColor2, 0xFF0000FF, 0xFF00FF00));
}

// The legacy blend of older line records: version 2 below minor version 10 (colours, kind; the
// colour 0x10FFFFFF is transparent white), version 3 from 10 on (colours, alphas, kind).
TEST_F(Fills, OldBlendsByMinorVersion)
{
    struct Case {
        int minor;
        QByteArray bytes;
        TBlendInfo expected;
    };
    // In the first case 0x10FFFFFF becomes 0x00FFFFFF, while 0x0000FF is red and, having no alpha
    // of its own, becomes opaque 0xFFFF0000. In the last case the alphas 255 and 128 follow both
    // colours, which gives 0xFFFF0000 and 0x8000FF00.
    const Case cases[] = {
        {9,
         QByteArray::fromHex("04ffffff10"
                             "03ff00"
                             "0203"),
         TBlendInfo(bfVertM, 0x00FFFFFF, 0xFFFF0000)},
        {9,
         QByteArray::fromHex("0200"
                             "04ffffff00"
                             "0204"),
         TBlendInfo(bfHorz, 0xFF000000, 0xFFFFFFFF)},
        {10,
         QByteArray::fromHex("03ff00"
                             "0400ff0000"
                             "03ff00"
                             "038000"
                             "0204"),
         TBlendInfo(bfHorz, 0xFFFF0000, 0x8000FF00)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minor " << c.minor << " " << c.bytes.toHex().constData());
        // The blend record carries no version, so this global has to be set before ReadOldBlend.
        // With the wrong value the alphas would be taken for the kind, or the kind for an alpha.
        ReadMinorVersion = c.minor;
        TFillBlending fill;
        TReader reader(c.bytes);
        fill.ReadOldBlend(reader);
        EXPECT_EQ(reader.Position(), c.bytes.size());
        EXPECT_EQ(fill.Blend, c.expected);
    }
}

// Covers the ways to get a picture fill: from a file, by Clone, by Assign and from an existing
// picture. The results are compared by record, by the shared memory picture or by a painted pixel.
TEST_F(Fills, PictureFillsFromFiles)
{
    const QString path = FDir.filePath(QStringLiteral("Gruen.png"));
    QByteArray png;
    ASSERT_EQ(ImageCodecs::Encode(Solid(5, 4, qRgb(0, 160, 0)), ImageCodecs::TImageFormat::Png, png), TStatus::Ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    auto fill = TFillImage::CreateFromFile(path);
    ASSERT_FALSE(fill->Picture().IsEmpty());
    EXPECT_EQ(PixelAt(Painted(*fill), 20, 15), qRgb(0, 160, 0));

    // A missing file keeps the picture there is.
    TMemBild* before = fill->Picture().MemBild;
    // A failed load reports false and keeps the old picture, so a caller can go on using the fill.
    // CreateFromFile has no old picture to keep and returns a fill with an empty one, not a null
    // pointer.
    EXPECT_FALSE(fill->LoadFromFile(FDir.filePath(QStringLiteral("Fehlt.png"))));
    EXPECT_EQ(fill->Picture().MemBild, before);
    EXPECT_TRUE(TFillImage::CreateFromFile(FDir.filePath(QStringLiteral("Fehlt.png")))->Picture().IsEmpty());

    // Copies share the memory picture and are written alike; the copy lives on its own.
    TFillPtr clone = fill->Clone();
    ASSERT_EQ(clone->Kind, fkImage);
    EXPECT_EQ(static_cast<TFillImage&>(*clone).Picture().MemBild, before);
    EXPECT_EQ(Record(*clone), Record(*fill));
    // The original goes first, and the clone must still paint. Sharing the memory picture is
    // therefore no borrowing: the clone keeps it alive by itself.
    fill.reset();
    EXPECT_EQ(PixelAt(Painted(*clone), 20, 15), qRgb(0, 160, 0));
    TFillImage assigned;
    assigned.Assign(*clone);
    EXPECT_EQ(Record(assigned), Record(*clone));
    auto fromPicture = TFillImage::CreateFromPicture(static_cast<TFillImage&>(*clone).Picture());
    EXPECT_EQ(Record(*fromPicture), Record(*clone));
}

// Each kind clones into a fill of its own class with the same record, not the same object.
TEST_F(Fills, ClonesByKind)
{
    TFillTexture texture;
    texture.Texture = FKaros;
    TFillHatch hatch;
    hatch.Hatch = TGPHatchInfo(20, 0xFF101010, 0xFF202020);
    const TFillBlending blending(bfRectM, 0xFF000001, 0xFF000002);
    for (const TFillBasic* fill : std::initializer_list<const TFillBasic*>{&texture, &hatch, &blending}) {
        // The kind is put into the failure message, since the loop runs the same checks for three
        // classes.
        SCOPED_TRACE(int(fill->Kind));
        TFillPtr clone = fill->Clone();
        EXPECT_NE(clone.get(), fill);
        EXPECT_NE(clone.get(), &EmptyFill());
        EXPECT_EQ(typeid(*clone), typeid(*fill));
        EXPECT_EQ(Record(*clone), Record(*fill));
    }
    // The clone is a new fill but points to the same pooled texture; the texture itself is not
    // copied.
    EXPECT_EQ(static_cast<TFillTexture&>(*texture.Clone()).Texture, FKaros);
    EXPECT_EQ(TFillTexture::CreateFrom(hatch)->Texture, &NoTexture());
}

// An empty target rectangle paints nothing, whatever the fill.
TEST_F(Fills, ZeroSizeRectanglesPaintNothing)
{
    TFillImage image;
    image.Picture().LoadFromBitmap(Solid(4, 3, qRgb(200, 0, 200)));
    TFillTexture texture;
    texture.Texture = FKaros;
    TFillHatch hatch;
    // Both hatch colours are blue, so a stray pixel would stand out from the white background
    // whichever part of the pattern it came from.
    hatch.Hatch = TGPHatchInfo(53, 0xFF0000FF, 0xFF0000FF);
    const TFillBlending blending(bfRectM, 0xFF000000, 0xFF00FF00);
    const TFillBasic* fills[] = {&image, &texture, &hatch, &blending};
    for (const TFillBasic* fill : fills) {
        // Width and height are set to zero separately, as each can upset scaling or gradient
        // geometry on its own.
        for (const TGPRectF& rect : {TGPRectF{10, 10, 0, 10}, TGPRectF{10, 10, 10, 0}}) {
            // A new bitmap for each combination, so that a mark left by one fill is not blamed on
            // the next.
            TGPBitmap target(30, 30, TPixelFormat::Format32bppARGB);
            {
                auto graphics = TMyGraphics::CreateBitmap(&target);
                graphics->Clear(0xFFFFFFFF);
                fill->Paint(*graphics, rect);
            }
            const QImage drawn = target.Image();
            // The whole bitmap is searched, not just the place of the rectangle, so paint that
            // lands elsewhere is counted too.
            int touched = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    touched += PixelAt(drawn, x, y) != 0xFFFFFFFFu;
            EXPECT_EQ(touched, 0) << int(fill->Kind) << " " << rect.Width << "x" << rect.Height;
        }
    }
}
