/*
 * Checks the two program-wide picture pools, GPTextures() for textures and Strukturen() for
 * structures, from picture file to painted pixel. The tests write small files into a temporary
 * folder, load them into a pool and find them again by identity, which is a 32-bit sum over the
 * bytes together with the byte count. References and document lists are then written to a stream
 * and read back, and what is found is painted and probed pixel by pixel. A lookup that fails gives
 * the shared entries NoTexture() or NoStructure() instead of null. As both pools outlive a test,
 * the fixture empties them before and after it.
 */
#include "drawing/GPTextures.h"
#include "BuildPaths.h"

#include "PaintTargets.h"
#include "TestSupport.h"
#include "base/FileStuff.h"
#include "base/TypedStream.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/vcl/Classes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

// A picture file's bytes: a PNG of the image.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension from which Qt could choose one.
    image.save(&buffer, "PNG");
    return bytes;
}

// Horizontal stripes: rows 0 and 1 of every 4 red, rows 2 and 3 white.
QImage Stripes()
{
    // A new QImage has undefined contents; the loops set all 16 pixels, so the encoded bytes
    // depend on nothing else.
    QImage image(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, y < 2 ? 0xFFFF0000 : 0xFFFFFFFF);
    return image;
}

// Four bytes whose sum is the value: the identity of a picture file holding them.
QByteArray BytesOfSum(std::uint32_t value)
{
    QByteArray b(4, '\0');
    // Lowest byte first: 0x80000000 becomes 00 00 00 80 and 77 becomes 4D 00 00 00. The sum
    // weights a byte by its place, so four such bytes give back the whole 32-bit value and a test
    // can choose the id it needs.
    for (int i = 0; i < 4; ++i)
        b[i] = char((value >> (8 * i)) & 0xFF);
    return b;
}

// Gives a test empty pools and a folder of its own. The folder is a member, so it is removed only
// after TearDown has emptied the pools.
class TexturePools : public ::testing::Test {
protected:
    void SetUp() override
    {
        TexturesStart();
        GPTextures().Clear();
        Strukturen().Clear();
        // A fatal failure here keeps the test body from running, so no test writes to a folder
        // that does not exist.
        ASSERT_TRUE(FDir.isValid());
    }
    void TearDown() override
    {
        GPTextures().Clear();
        Strukturen().Clear();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        // The file object closes when it goes out of scope, so the bytes are on disk before the
        // caller hands the returned path to a pool. The open is checked with EXPECT because ASSERT
        // needs a function returning void.
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(TexturePools, IdentityIsTheByteSumAndCount)
{
    const QByteArray png = Png(Stripes());
    TGPTexture* a = GPTextures().AddFile(Write("Streifen.png", png));
    TGPTexture* b = GPTextures().AddFile(Write("Kopie.PNG", png));
    EXPECT_EQ(a->Id, StreamSum32(png));
    EXPECT_EQ(a->ByteCount(), png.size());
    EXPECT_EQ(a->Name, "Streifen");
    EXPECT_EQ(a->FileName, "Streifen.png");
    EXPECT_EQ(b->Name, "Kopie");
    EXPECT_EQ(a->Id, b->Id);
    // The same bytes under two names: a reference finds one of them.
    TGPTexture* found = GPTextures().FindByIdSize(a->Id, png.size());
    EXPECT_TRUE(found == a || found == b);
    // Both halves of the identity must match: the right sum with a count one too high finds
    // nothing, and neither does the right count with a sum one too high.
    EXPECT_EQ(GPTextures().FindByIdSize(a->Id, png.size() + 1), &NoTexture());
    EXPECT_EQ(GPTextures().FindByIdSize(a->Id + 1, png.size()), &NoTexture());
    EXPECT_EQ(GPTextures().FindByName("kopie"), b); // names ignore letter case
    EXPECT_EQ(GPTextures().FindByName("Fehlt"), &NoTexture());
    EXPECT_EQ(NoTexture().Name, "(Keine Textur)");
}

TEST_F(TexturePools, IdsSortAsSignedIntegersAcrossTheWholeRange)
{
    // Added out of order, and with values on both sides of the sign bit: compared as unsigned
    // numbers, 0x80000000 and 0xFFFFFFFF would come last instead of first.
    const std::uint32_t ids[] = {1, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0};
    for (std::uint32_t id : ids) {
        GPTextures().AddFile(Write(QString::number(id) + ".png", BytesOfSum(id)));
        Strukturen().AddFile(Write(QString::number(id) + ".bmp", BytesOfSum(id)));
    }
    // Signed order: -2^31, -1, 0, 1, 2^31 - 1.
    const std::uint32_t order[] = {0x80000000, 0xFFFFFFFF, 0, 1, 0x7FFFFFFF};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GPTextures().Items(i)->Id, order[i]) << i;
        EXPECT_EQ(Strukturen().Items(i)->Id, order[i]) << i;
    }
    for (std::uint32_t id : ids) {
        EXPECT_EQ(GPTextures().FindByIdSize(id, 4)->Id, id);
        // The entry for none is written with id 0 and size 0, so for id 0 the comparison above
        // could not tell a miss from a hit.
        EXPECT_NE(GPTextures().FindByIdSize(id, 4), &NoTexture());
    }
    // Undecodable pictures stay pooled, without a brush.
    EXPECT_EQ(GPTextures().Items(0)->Brush(), nullptr);
}

TEST_F(TexturePools, NoStructureForIdOrSizeZero)
{
    // An empty file has id 0 and size 0; a reference to it is still the entry for none.
    TStruktur* empty = Strukturen().AddFile(Write("Leer.png", QByteArray()));
    // The sum over no bytes is 0. The file still gets an entry of its own, yet the lookup below
    // must not return it, because 0 and 0 is how a reference says "none".
    EXPECT_EQ(empty->Id, 0u);
    EXPECT_EQ(Strukturen().FindByIdSize(0, 0), &NoStructure());
    TStruktur* real = Strukturen().AddFile(Write("Leinen.png", Png(Stripes())));
    EXPECT_EQ(Strukturen().FindByIdSize(real->Id, 0), &NoStructure());
    EXPECT_EQ(Strukturen().FindByIdSize(0, real->ByteCount()), &NoStructure());
    EXPECT_EQ(Strukturen().FindLike(*real), real);
}

TEST_F(TexturePools, ReferencesRoundTrip)
{
    TGPTexture* texture = GPTextures().AddFile(Write("t.png", BytesOfSum(0xFFFFFFFF)));
    TStruktur* structure = Strukturen().AddFile(Write("s.png", Png(Stripes())));
    TWriter writer;
    texture->WriteRef(writer);
    structure->WriteRef(writer);
    NoStructure().WriteRef(writer);
    NoTexture().WriteRef(writer);
    // A reference is the id followed by the byte count. The texture takes 13 and eight bytes for
    // its id, lowest first, then 02 04 for its four bytes; small numbers need just 02 and one
    // byte.
    const QByteArray bytes = writer.TakeData();
    // The id zero-extended: beyond the signed 32-bit range it takes the 64-bit form.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("13ffffffff00000000"
                                                     "0204")));
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("02000200"
                                                   "02000200")));
    // The two entries for none are written as the same four bytes, 02 00 02 00, so the stream does
    // not tell a texture from a structure. The reader has to ask the pools in the order of
    // writing.
    TReader reader(bytes);
    EXPECT_EQ(GPTextures().ReadRef(reader), texture);
    EXPECT_EQ(Strukturen().ReadRef(reader), structure);
    EXPECT_EQ(Strukturen().ReadRef(reader), &NoStructure());
    EXPECT_EQ(GPTextures().ReadRef(reader), &NoTexture());
    EXPECT_EQ(reader.Position(), bytes.size());

    // After the pool lost the pictures the same references resolve to the entries for none.
    GPTextures().Clear();
    Strukturen().Clear();
    TReader again(bytes);
    EXPECT_EQ(GPTextures().ReadRef(again), &NoTexture());
    EXPECT_EQ(Strukturen().ReadRef(again), &NoStructure());
}

TEST_F(TexturePools, DocumentTextureList)
{
    TWriter empty;
    GPTextures().WriteTextures(empty);
    EXPECT_EQ(empty.TakeData().toHex(), "08"); // textures travel by reference: always empty

    // A list as older files hold it: one entry the pool has, one it has not.
    const QByteArray known = Png(Stripes());
    GPTextures().AddFile(Write("Streifen.png", known));
    const QByteArray other = BytesOfSum(77);
    TWriter w;
    for (const QByteArray& bytes : {known, other}) {
        // A true announces an entry and a false ends the list, so no count stands in front.
        w.WriteBoolean(true);
        // In this list the id is a signed 32-bit number: 0xFFFFFFFF would go out as -1, whereas
        // WriteRef extends it with zeros.
        w.WriteInteger(std::int32_t(StreamSum32(bytes)));
        w.WriteString(u"Gast");
        w.WriteString(u"Gast.png");
        w.WriteInteger(bytes.size());
        w.Write(bytes);
    }
    w.WriteBoolean(false);
    TReader r(w.TakeData());
    GPTextures().ReadTextures(r);
    // The entry whose identity the pool already has is not added again and does not rename the
    // existing one: "Streifen" stays and only the second entry arrives as "Gast".
    EXPECT_EQ(GPTextures().Count(), 2);
    TGPTexture* guest = GPTextures().FindByIdSize(77, 4);
    ASSERT_NE(guest, &NoTexture());
    EXPECT_EQ(guest->Name, "Gast");
    EXPECT_EQ(guest->FileName, "Gast.png");
    EXPECT_EQ(GPTextures().FindByName("Streifen")->Bytes, known);
}

TEST_F(TexturePools, AbsurdCountsInDocumentsAreRefused)
{
    // A byte count far beyond the data raises the read error before anything is allocated.
    TWriter w;
    w.WriteBoolean(true);
    w.WriteInteger(1);
    w.WriteString(u"x");
    w.WriteString(u"x.png");
    // Announces 2^31 - 1 bytes where four follow.
    w.WriteInteger(0x7FFFFFFF);
    w.Write(QByteArray("abcd"));
    TReader r(w.TakeData());
    EXPECT_THROW(GPTextures().ReadTextures(r), EReadError);

    // A structure entry has no names, just id, count and bytes. The counts are a negative one, one
    // beyond 32 bits and one merely larger than the four bytes present. Cut to 32 bits, 2^40 would
    // be 0 and pass for an empty picture.
    for (qint64 count : {qint64(-1), qint64(1) << 40, qint64(100)}) {
        TWriter s;
        s.WriteBoolean(true);
        s.WriteInteger(5);
        s.WriteInteger(count);
        s.Write(QByteArray("abcd"));
        TReader rs(s.TakeData());
        EXPECT_THROW(Strukturen().ReadStructures(rs), EReadError) << count;
    }
    // A refused entry must not stay behind half read.
    EXPECT_EQ(GPTextures().Count(), 0);
    EXPECT_EQ(Strukturen().Count(), 0);
}

TEST_F(TexturePools, DocumentStructureListCarriesTheUsedOnes)
{
    TStruktur* used = Strukturen().AddFile(Write("Leinen.png", Png(Stripes())));
    TStruktur* unused = Strukturen().AddFile(Write("Papier.png", BytesOfSum(9)));
    // The flags decide what is written, so they are cleared first and then set for the one
    // structure that the list shall carry.
    Strukturen().ClearUsedFlags();
    used->Used = true;
    TWriter w;
    Strukturen().WriteStructures(w);
    const QByteArray list = w.TakeData();
    // The expected list is put together by hand to pin the layout: true, the id extended with
    // zeros, the byte count, the bytes, and false at the end.
    TWriter expected;
    expected.WriteBoolean(true);
    expected.WriteInteger(qint64(used->Id));
    expected.WriteInteger(used->ByteCount());
    expected.Write(used->Bytes);
    expected.WriteBoolean(false);
    EXPECT_EQ(list, expected.TakeData());

    // Read on another machine: the structure comes without a name and is found by identity.
    const std::uint32_t id = used->Id;
    const std::int64_t size = used->ByteCount();
    Strukturen().Clear();
    TReader r(list);
    Strukturen().ReadStructures(r);
    ASSERT_EQ(Strukturen().Count(), 1);
    TStruktur* read = Strukturen().FindByIdSize(id, size);
    ASSERT_NE(read, &NoStructure());
    EXPECT_TRUE(read->Name.isEmpty());
    // The brush can only come from the picture bytes carried in the list, as the pool was empty
    // before reading.
    EXPECT_NE(read->Brush(), nullptr);
    // Reading it again adds nothing.
    TReader again(list);
    Strukturen().ReadStructures(again);
    EXPECT_EQ(Strukturen().Count(), 1);
    (void)unused;
}

TEST_F(TexturePools, LoadFolderSkipsWhatCannotBeRead)
{
    // The mixed case of "a.PNG" and "e.Bmp" shows that extensions match regardless of case;
    // "c.txt" and "d.tif" are not among the wanted ones.
    Write("a.PNG", Png(Stripes()));
    Write("b.gif", BytesOfSum(3));
    Write("c.txt", BytesOfSum(4));
    Write("d.tif", BytesOfSum(5));
    Write("e.Bmp", BytesOfSum(6));
    // A folder whose name ends like a picture must not be taken for one.
    QDir(FDir.path()).mkdir("ordner.png");
    // A link to nowhere cannot be opened; the files around it still load.
    ASSERT_TRUE(QFile::link(FDir.filePath("fehlt.png"), FDir.filePath("0kaputt.png")));
    const QStringList extensions{"bmp", "jpg", "png", "gif"};
    // The file also lies in the folder, so the load brings it back. Had the old entry stayed, "x"
    // could appear twice, because AddFile accepts the same bytes again.
    GPTextures().AddFile(Write("x.png", BytesOfSum(99))); // emptied by the load
    GPTextures().LoadFolder(FDir.path(), extensions);
    QStringList names;
    TStringList strings;
    GPTextures().FillStrings(strings);
    for (int i = 0; i < strings.Count(); ++i)
        names << strings.Get(i);
    EXPECT_EQ(names, QStringList({"a", "b", "e", "x"}));
    EXPECT_NE(GPTextures().FindByName("a")->Brush(), nullptr);
    EXPECT_EQ(GPTextures().FindByName("b")->Brush(), nullptr); // not a picture: kept, paints nothing
    // The object beside a string is the pool's own entry, which leads from a line of the list back
    // to its texture.
    EXPECT_EQ(strings.GetObject(0), GPTextures().FindByName("a"));

    // The trailing slash is deliberate: the folder is accepted with and without it.
    Strukturen().LoadFolder(FDir.path() + "/", extensions);
    EXPECT_EQ(Strukturen().Count(), 4);
    EXPECT_NE(Strukturen().FindByIdSize(6, 4), &NoStructure());
    EXPECT_EQ(Strukturen().FindByIdSize(5, 4), &NoStructure()); // tif is not loaded
}

TEST_F(TexturePools, ShippedPicturesLoad)
{
    const QString shared = QStringLiteral(TAFELWERK_RESOURCE_DIR) + "/Gemeinsame Dateien/";
    const QStringList extensions{"bmp", "jpg", "png", "gif"};
    GPTextures().LoadFolder(shared + QString::fromUtf8("Füllmuster"), extensions);
    Strukturen().LoadFolder(shared + "Strukturen", extensions);
    // Lower bounds, so that adding pictures to the folders does not break the test.
    EXPECT_GE(GPTextures().Count(), 8);
    EXPECT_GE(Strukturen().Count(), 5);
    for (int i = 0; i < GPTextures().Count(); ++i) {
        // Undecodable files are pooled too, so the counts above would not reveal a damaged
        // picture; a missing brush does.
        EXPECT_NE(GPTextures().Items(i)->Brush(), nullptr) << GPTextures().Items(i)->FileName.toStdString();
        EXPECT_NE(GPTextures().Items(i)->GetImage(), nullptr);
    }
    for (int i = 0; i < Strukturen().Count(); ++i)
        EXPECT_NE(Strukturen().Items(i)->Brush(), nullptr) << Strukturen().Items(i)->Name.toStdString();
    // Fatal, because the next line dereferences the result. Unlike FindByName, this lookup answers
    // an unknown name with null.
    ASSERT_NE(TextureImageByName("Holz"), nullptr);
    EXPECT_EQ(TextureImageByName("Holz")->GetWidth(), 128u);
    EXPECT_EQ(TextureImageByName("Kein Holz"), nullptr);
}

TEST_F(TexturePools, MissingPicturesPaintTheEntriesForNone)
{
    // A document's references to pictures this machine does not have: the texture paints the
    // grey of "(Keine Textur)", the structure nothing; on images and on PDF.
    TWriter w;
    w.WriteInteger(qint64(0x12345678));
    w.WriteInteger(100);
    w.WriteInteger(qint64(0x12345678));
    w.WriteInteger(100);
    const QByteArray refs = w.TakeData();
    for (bool pdf : {false, true}) {
        const QImage image = PaintTargets::RenderGraphics(
            60, 30,
            [&](TGPGraphics& g) {
                // The drawing runs once per target, so it starts a fresh reader each time and
                // takes the texture's reference before the structure's.
                TReader r(refs);
                TGPTexture* texture = GPTextures().ReadRef(r);
                TStruktur* structure = Strukturen().ReadRef(r);
                texture->FillRect(g, TGPRectF{0, 0, 30, 30}, false);
                structure->FillRect(g, TGPRectF{30, 0, 30, 30}, false);
            },
            pdf);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(PixelAt(image, 15, 15), 0xFF808080u) << pdf;
        EXPECT_EQ(PixelAt(image, 45, 15), 0xFFFFFFFFu) << pdf;
    }
}

TEST_F(TexturePools, TilesAndTurns)
{
    TGPTexture* texture = GPTextures().AddFile(Write("Streifen.png", Png(Stripes())));
    TStruktur* structure = Strukturen().AddFile(Write("Streifen.png", Png(Stripes())));
    const QImage image = PaintTargets::RenderGraphics(
        64, 32,
        [&](TGPGraphics& g) {
            // Without smoothing between pixels the stripes keep their exact colours, which the
            // comparisons below rely on.
            g.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
            texture->FillRect(g, TGPRectF{0, 0, 16, 16}, false);
            texture->FillRect(g, TGPRectF{16, 0, 16, 16}, true);
            texture->FillRect(g, TGPRectF{32, 0, 16, 16}, false); // the turn does not stay
            TGPGraphicsPath ellipse;
            ellipse.AddEllipse(TGPRectF{0, 16, 16, 16});
            texture->FillPath(g, ellipse, false);
            structure->FillRect(g, TGPRectF{48, 0, 16, 16}, true);
        },
        false);
    // Unturned: rows 0, 1 red and 2, 3 white, across.
    EXPECT_EQ(PixelAt(image, 5, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 5, 2), 0xFFFFFFFFu);
    // Row 5 is row 1 of the second tile, so red here shows that the picture repeats.
    EXPECT_EQ(PixelAt(image, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 37, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 37, 2), 0xFFFFFFFFu);
    // Turned by 90 degrees: the stripes run down, two columns of each.
    int redColumns = 0;
    for (int x = 16; x < 32; ++x) {
        bool column = true;
        // A column counts only if it is red over its full height. With two red columns in every
        // four, 16 columns give 8; counting them leaves open at which column the pattern starts.
        for (int y = 0; y < 16; ++y)
            column = column && PixelAt(image, x, y) == 0xFFFF0000u;
        redColumns += column;
    }
    EXPECT_EQ(redColumns, 8);
    // 25 = 6 x 4 + 1, a red row. The ellipse begins at 16, a multiple of 4, so counting from its
    // top gives the same row.
    EXPECT_EQ(PixelAt(image, 8, 25), 0xFFFF0000u); // the path form
    EXPECT_EQ(PixelAt(image, 0, 31), 0xFFFFFFFFu); // outside the ellipse
    int structureRedColumns = 0;
    // Top and bottom are enough: unturned, row 0 would be red but row 15, the last of its tile,
    // white, and no column would count.
    for (int x = 48; x < 64; ++x)
        structureRedColumns += PixelAt(image, x, 0) == 0xFFFF0000u && PixelAt(image, x, 15) == 0xFFFF0000u;
    EXPECT_EQ(structureRedColumns, 8);
}

TEST_F(TexturePools, PreviewAndGrid)
{
    TGPTexture* texture = GPTextures().AddFile(Write("Streifen.png", Png(Stripes())));
    const QImage image = PaintTargets::RenderGraphics(
        40, 40,
        [&](TGPGraphics& g) {
            g.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
            texture->DrawPicture(g, TGPRectF{0, 0, 40, 40}); // stretched, not tiled
            // Drawn over the stripes, the entry for none must leave them as they are.
            NoStructure().DrawPicture(g, TGPRectF{0, 0, 40, 40});
        },
        false);
    // Stretched tenfold, a picture row is 10 pixels high, so red reaches down to y = 19. Tiled, y
    // = 15 would be white and y = 25 red.
    EXPECT_EQ(PixelAt(image, 20, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 20, 15), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 20, 25), 0xFFFFFFFFu);

    QTableWidget grid;
    // Shown first, so that the hidden state below is the work of FillGrid with an empty pool.
    grid.show();
    Strukturen().FillGrid(grid);
    EXPECT_TRUE(grid.isHidden());
    TStruktur* b = Strukturen().AddFile(Write("b.png", BytesOfSum(2)));
    TStruktur* a = Strukturen().AddFile(Write("A.png", BytesOfSum(1)));
    Strukturen().FillGrid(grid);
    EXPECT_FALSE(grid.isHidden());
    // One column per structure, and "A.png" takes the first although it was added second.
    ASSERT_EQ(grid.columnCount(), 2);
    // The cell holds the address of the pool's entry, not a copy, so it means something only as
    // long as the pool keeps that entry.
    EXPECT_EQ(grid.item(0, 0)->data(Qt::UserRole).value<quintptr>(), reinterpret_cast<quintptr>(a));
    EXPECT_EQ(grid.item(0, 1)->data(Qt::UserRole).value<quintptr>(), reinterpret_cast<quintptr>(b));
}
