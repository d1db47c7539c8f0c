// Graphic fonts: the font file against hand-made byte fixtures (tests/data/graphictext, made by
// scripts/make_zfn_fixtures.py), the files the pool skips, saving, the lookup of glyphs, the
// metrics, the pool and the cache of decoded pictures, and the copy of the shipped fonts.
#include "GraphicTestFonts.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "base/TypedStream.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using GraphicTest::Font;
using GraphicTest::Glyph;
using GraphicTest::PoolGuard;

namespace {

// Adds the graphictext folder itself, unlike TestSupport::ReadFixture, whose callers here pass
// that folder in the name.
QString FixturePath(const QString& name)
{
    return TestSupport::DataPath(QStringLiteral("graphictext/") + name);
}

// Serialises into memory, so a test can compare the exact bytes without touching the font folder.
QByteArray Written(const TGraphicFont& font)
{
    TWriter writer;
    font.WriteToStream(writer);
    return writer.TakeData();
}

// Reads a font from bytes; false for a refused font, also when the reader raised.
bool ReadBytes(TGraphicFont& font, const QByteArray& bytes)
{
    // Merges the two ways a read can fail, a returned false and a raised EReadError. Any other
    // exception passes through and fails the test.
    try {
        TReader reader(bytes);
        return font.ReadFromStream(reader);
    } catch (const EReadError&) {
        return false;
    }
}

class GraphicFontFile : public ::testing::Test {
protected:
    // Spans each test that uses this fixture. The tests here fill the pool that GraphicFontsPool()
    // returns, which is the same object for the whole process.
    PoolGuard FGuard;
};

} // namespace

// --- the file ---------------------------------------------------------------------------------------------

TEST_F(GraphicFontFile, FixtureReadsAndWritesBackByteForByte)
{
    const QByteArray file = TestSupport::ReadFixture(QStringLiteral("graphictext/Probe.zfn"));
    // Without this check a fixture that could not be read would only show up later, as a puzzling
    // difference in the bytes.
    ASSERT_FALSE(file.isEmpty());
    TGraphicFont font;
    ASSERT_TRUE(font.LoadFromPath(FixturePath(QStringLiteral("Probe.zfn"))));
    // Exact comparison is fine for these floats: 12.5, 20, 100 and 10 have exact binary forms, so
    // reading them loses nothing.
    EXPECT_EQ(font.AverageWidth, 12.5f);
    EXPECT_EQ(font.MaxHeight, 20.0f);
    EXPECT_EQ(font.SpaceWidthPercent, 100.0f);
    EXPECT_EQ(font.CharSpacingPercent, 10.0f);
    EXPECT_EQ(font.GlyphCount(), 3);

    // The PNG glyph of "A" with its percentages.
    TGFCharInfo* png = font.Glyph(0);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->SourceFileName, QStringLiteral("A.png"));
    EXPECT_EQ(png->DescentPercent, 25.0f);
    EXPECT_EQ(png->LeftMarginPercent, 10.0f);
    EXPECT_EQ(png->RightMarginPercent, 12.5f);
    EXPECT_EQ(png->PixelWidth(), 4.0f);
    EXPECT_EQ(png->PixelHeight(), 6.0f);
    // A quarter of the height lies below the base line: 6 * (1 - 0.25) = 4.5.
    EXPECT_EQ(png->AboveBaseHeight(), 4.5f);
    // The metafile glyph of "0" decodes to its frame at 96 per inch.
    TGFCharInfo* emf = font.Glyph(30);
    ASSERT_NE(emf, nullptr);
    EXPECT_NE(emf->GetImage()->Vector(), nullptr) << "a metafile";
    // The tolerance of one pixel allows for rounding when the metafile's frame is converted to
    // pixels.
    EXPECT_NEAR(emf->PixelWidth(), 10, 1);
    EXPECT_NEAR(emf->PixelHeight(), 15, 1);
    // The glyph of "?" has no picture: the next slot's Boolean followed its count 0.
    TGFCharInfo* empty = font.Glyph(89);
    // A slot can hold a glyph object without a picture. A pointer that is not null is therefore no
    // proof that the glyph can be drawn; IsUsable() decides that.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->PictureData().isEmpty());
    EXPECT_FALSE(empty->IsUsable());

    // Comes after pictures have been decoded, so it also shows that decoding leaves the stored
    // picture bytes unchanged. The glyph without a picture has to survive the round trip too.
    EXPECT_EQ(Written(font), file) << "written back byte for byte";
}

TEST_F(GraphicFontFile, RefusedFilesAreSkippedAndTheLoadGoesOn)
{
    // Each fixture is used twice: loaded directly, where the result is compared with reads, and
    // copied into a folder that the pool then loads as a whole.
    const struct {
        const char* file;
        bool reads;
    } cases[] = {
        {"Probe.zfn", true},  {"Version2.zfn", false},     {"Signature.zfn", false},
        {"NoEnd.zfn", false}, {"NegativeSize.zfn", false}, {"PastEnd.zfn", false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        TGraphicFont font;
        // A refused file gives false and no exception. The font is new for each file, so nothing
        // read from one can influence the next.
        EXPECT_EQ(font.LoadFromPath(FixturePath(QLatin1String(c.file))), c.reads) << c.file;
        QFile::copy(FixturePath(QLatin1String(c.file)), dir.filePath(QLatin1String(c.file)));
    }
    // A file of another kind is not looked at.
    QFile other(dir.filePath(QStringLiteral("Liesmich.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The text starts like a font file, yet the name's ending already rules it out. The close that
    // follows gets the bytes to disk before the pool looks.
    other.write("@@ZFN@@");
    other.close();

    GraphicFontsPool().LoadAll(dir.path() + QLatin1Char('/'));
    // One font out of seven files: a refused file does not end the loop over the folder. The
    // font's name is the file name without its ending.
    EXPECT_EQ(GraphicFontsPool().FontNames(), QStringList{QStringLiteral("Probe")});
}

TEST_F(GraphicFontFile, VersionTwoIsNotReadPastItsVersion)
{
    QByteArray bytes = TestSupport::ReadFixture(QStringLiteral("graphictext/Version2.zfn"));
    // Whatever follows the version is never looked at: garbage there changes nothing.
    const QByteArray head = TRecordBytes().Str(QStringLiteral("@@ZFN@@")).Int(2).Bytes();
    // Makes sure that the head built here is the one in the fixture, so that replacing the rest
    // changes only what follows the version.
    ASSERT_TRUE(bytes.startsWith(head));
    bytes = head + QByteArray(40, '\xFF');
    TGraphicFont font;
    EXPECT_FALSE(ReadBytes(font, bytes));
    // The font keeps its initial values after the refusal: no glyph was created, and the garbage
    // did not reach the metrics.
    EXPECT_EQ(font.GlyphCount(), 0);
    EXPECT_EQ(font.AverageWidth, 0.0f);
}

// The bytes are valid up to the first glyph: signature, version, four floats, then the slot's
// Boolean, file name, three percentages and the size. Only the size is wrong, 2^40 bytes with 3
// left, so the refusal cannot come from anything earlier.
TEST_F(GraphicFontFile, AHugePictureSizeIsRefusedBeforeAnythingIsAllocated)
{
    // 1 TB announced, a few bytes there: the read is refused without trying to allocate.
    const QByteArray bytes = TRecordBytes()
                                 .Str(QStringLiteral("@@ZFN@@"))
                                 .Int(1)
                                 .Float(1)
                                 .Float(1)
                                 .Float(100)
                                 .Float(10)
                                 .Bool(true)
                                 .Str(QStringLiteral("x.png"))
                                 .Float(0)
                                 .Float(0)
                                 .Float(0)
                                 .Int64(qint64(1) << 40)
                                 .Append("abc")
                                 .Bytes();
    TGraphicFont font;
    // A failed attempt to allocate would not arrive as EReadError, so ReadBytes would let it
    // through and the test would fail.
    EXPECT_FALSE(ReadBytes(font, bytes));
}

TEST_F(GraphicFontFile, SaveWritesTheFontUnderItsNameWithItsMetrics)
{
    QTemporaryDir dir;
    // SaveToFile and LoadFromFile both build their path from this global folder, the font's name
    // and the ending .zfn. The folder is given with its trailing slash.
    GraphicFontsFolder = dir.path() + QLatin1Char('/');
    auto font = Font(QStringLiteral("Würfel"), QStringLiteral("AB"), 20, 40);
    // Lowers only "B": 30 of its 40 lie above the base line, while "A" keeps all 40. MaxHeight
    // below is therefore 40, the larger of the two.
    font->Glyph(1)->DescentPercent = 25;
    // A deliberately stale value. Saving has to compute the metrics first, (20 + 20) / 2 = 20, or
    // the file would hold this 0.
    font->AverageWidth = 0;
    // Set by the user of the font and not derived from the glyphs, so computing the metrics must
    // leave it alone.
    font->SpaceWidthPercent = 60;
    font->SaveToFile();

    TGraphicFont back;
    ASSERT_TRUE(back.LoadFromFile(QStringLiteral("Würfel")));
    EXPECT_EQ(back.Name, QStringLiteral("Würfel"));
    EXPECT_EQ(back.AverageWidth, 20.0f) << "computed before writing";
    EXPECT_EQ(back.MaxHeight, 40.0f);
    EXPECT_EQ(back.SpaceWidthPercent, 60.0f);
    ASSERT_EQ(back.GlyphCount(), 2);
    EXPECT_EQ(back.Glyph(1)->PictureData(), font->Glyph(1)->PictureData());
    EXPECT_EQ(back.Glyph(1)->DescentPercent, 25.0f);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Würfel.zfn")})
        << "no temporary file is left";
}

TEST_F(GraphicFontFile, SaveRefusesNamesThatAreNoPlainFileNames)
{
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the check at the end also notices a folder made before
    // the name was refused. "../Weg" would land in the temporary folder itself, which is the one
    // examined.
    GraphicFontsFolder = dir.path() + QStringLiteral("/fonts/");
    for (const char* name : {"", "../Weg", "a/b", "a\\b", ".versteckt", "Zeile\nzwei"}) {
        auto font = Font(QString::fromUtf8(name), QStringLiteral("A"), 4, 4);
        // The exception and IsValidGraphicFontName have to agree for each name, so that a caller
        // can test a name first and know what saving will do.
        EXPECT_THROW(font->SaveToFile(), EInOutError) << name;
        EXPECT_FALSE(IsValidGraphicFontName(QString::fromUtf8(name))) << name;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "nothing written";
    // Spaces, digits and brackets are allowed; the rule is not limited to letters.
    EXPECT_TRUE(IsValidGraphicFontName(QStringLiteral("Holz 2 (fett)")));
}

TEST_F(GraphicFontFile, SaveIntoAFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    // An ordinary file takes the place of the folder. That blocks its creation whatever rights the
    // test runs with, which a write-protected folder would not.
    QFile blocker(dir.filePath(QStringLiteral("Datei")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GraphicFontsFolder = dir.filePath(QStringLiteral("Datei")) + QLatin1Char('/');
    auto font = Font(QStringLiteral("Holz"), QStringLiteral("A"), 4, 4);
    // Written out instead of EXPECT_THROW because the message is examined as well. Without
    // ADD_FAILURE a save that raised nothing would pass.
    try {
        font->SaveToFile();
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        // Only the start and the end are compared, since the path between them contains the random
        // name of the temporary folder.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die Datei \""))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Holz.zfn\" kann nicht erstellt werden.")));
    }
}

// --- glyphs and lookup ------------------------------------------------------------------------------------------

TEST(GraphicCharset, SlotsAndPartners)
{
    const QString& set = GraphicCharset();
    // Has to hold before the tables below index the string. Slots are positions in this string,
    // and since fonts store their glyphs by slot, moving a character would give existing fonts the
    // wrong letters.
    ASSERT_EQ(set.size(), GraphicGlyphCount);
    const struct {
        int slot;
        char16_t ch;
    } table[] = {{0, u'A'},  {25, u'Z'}, {26, u'Ä'}, {28, u'Ü'}, {29, u'@'}, {30, u'0'}, {39, u'9'},
                 {40, u'('}, {41, u')'}, {42, u'a'}, {67, u'z'}, {68, u'ä'}, {70, u'ü'}, {71, u'ß'},
                 {72, u'!'}, {73, u'"'}, {77, u'&'}, {78, u'*'}, {83, u'/'}, {84, u':'}, {89, u'?'}};
    for (const auto& s : table)
        EXPECT_EQ(set[s.slot], QChar(s.ch)) << s.slot;
    // Slots 0 to 28 are the capitals with the umlauts, and each has its small letter 42 slots
    // further on: "A" 0 and "a" 42, "Ü" 28 and "ü" 70. "ß" in slot 71 follows them without a
    // partner.
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(set[i + GraphicPartnerDistance], set[i].toLower()) << i;
    EXPECT_EQ(GraphicCharSlot(QChar(u'é')), -1);
}

TEST_F(GraphicFontFile, LookupTable)
{
    TGraphicFont font;
    font.SetGlyph(42, Glyph(4, 4, 0xFF0000FF)); // "a" only
    font.SetGlyph(1, Glyph(4, 4, 0xFF00FF00));  // "B" only
    font.SetGlyph(68, Glyph(4, 4, 0xFF00FF00)); // "ä" only
    font.SetGlyph(89, Glyph(4, 4, 0xFFFF0000)); // "?"
    // "Ö" with a picture that does not decode, "Ü" with a descent of 100 %: both missing.
    font.SetGlyph(27, std::make_unique<TGFCharInfo>(QByteArray("kein Bild")));
    font.SetGlyph(28, Glyph(4, 4, 0xFF000000, 100));
    // The order is the character's own slot, its partner, the "?" and last -1. For "Ö", slot 27
    // does not decode and its partner 69 is empty, so 89 results. "é" has no slot and gives -1
    // even though the font has a "?".
    const struct {
        char16_t ch;
        int slot;
    } cases[] = {
        {u'a', 42}, {u'A', 42},                           // "A" drawn with "a"
        {u'B', 1},  {u'b', 1},                            // and the reverse
        {u'Ä', 68}, {u'ä', 68},                           // the umlauts are partners too
        {u'ß', 89}, {u'@', 89},  {u'x', 89}, {u'?', 89},  // no partner: the "?"
        {u'Ö', 89}, {u'ö', 89},  {u'Ü', 89},              // unusable glyphs count as missing
        {u'é', -1}, {u'\t', -1}, {u' ', -1}, {u'\r', -1}, // outside the set: a space, "?" or not
    };
    for (const auto& c : cases)
        EXPECT_EQ(font.FindGlyph(QChar(c.ch)), c.slot) << QString(QChar(c.ch)).toStdString();
    // Without the "?" the fallback is a space; it follows the glyphs the font has now.
    font.SetGlyph(89, nullptr);
    EXPECT_EQ(font.FindGlyph(QChar(u'ß')), -1);
    // The partner is tried before the "?", so removing the "?" changes nothing for "A".
    EXPECT_EQ(font.FindGlyph(QChar(u'A')), 42);
    // "ß" was looked up just before, with -1 as the result. Setting its glyph now shows that no
    // earlier answer is kept beyond a SetGlyph.
    font.SetGlyph(71, Glyph(4, 4, 0xFF000000));
    EXPECT_EQ(font.FindGlyph(QChar(u'ß')), 71);
}

TEST_F(GraphicFontFile, MetricsOverTheGlyphsPresent)
{
    TGraphicFont font;
    EXPECT_EQ(font.FirstGlyph(), nullptr);
    // An average over no glyphs would divide by zero; the metrics have to be 0 instead.
    font.ComputeMetrics();
    EXPECT_EQ(font.AverageWidth, 0.0f) << "no glyphs: metrics 0";
    EXPECT_EQ(font.MaxHeight, 0.0f);
    font.SetGlyph(5, Glyph(10, 40, 0xFF000000, 25)); // 30 above the base line
    font.SetGlyph(9, Glyph(30, 20, 0xFF000000));     // 20 above
    font.ComputeMetrics();
    // Only filled slots count: (10 + 30) / 2 = 20. Dividing by all slots would give less than 1.
    EXPECT_EQ(font.AverageWidth, 20.0f);
    // Heights are compared above the base line: 40 less 25 % is 30, against 20 for the other
    // glyph. The full height of 40 does not count.
    EXPECT_EQ(font.MaxHeight, 30.0f);
    EXPECT_EQ(font.FirstGlyph(), font.Glyph(5));
}

TEST_F(GraphicFontFile, GlyphCopiesAndFileNames)
{
    // The last three arguments are descent, left margin and right margin. They differ from each
    // other, so a copy that swapped two of them would fail.
    auto source = Glyph(6, 8, 0xFF112233, 12, 3, 4);
    source->SourceFileName = QStringLiteral("quelle.png");
    const TGFCharInfo copy(*source);
    EXPECT_EQ(copy.PictureData(), source->PictureData());
    EXPECT_EQ(copy.SourceFileName, QStringLiteral("quelle.png"));
    EXPECT_EQ(copy.DescentPercent, 12.0f);
    EXPECT_EQ(copy.LeftMarginPercent, 3.0f);
    EXPECT_EQ(copy.RightMarginPercent, 4.0f);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GraphicTest::SolidPng(3, 5, 0xFF000000));
    file.close();
    TGFCharInfo empty;
    // Without a picture of its own the glyph loads the file, hence the width 3 from the 3 x 5
    // picture.
    empty.SetFileName(path);
    EXPECT_EQ(empty.PixelWidth(), 3.0f) << "an empty glyph takes the file's bytes";
    TGFCharInfo loaded(GraphicTest::SolidPng(7, 7, 0xFF000000));
    // Here the name is recorded but the bytes stay: the width remains 7 although the file's
    // picture is 3 wide.
    loaded.SetFileName(path);
    EXPECT_EQ(loaded.SourceFileName, path);
    EXPECT_EQ(loaded.PixelWidth(), 7.0f) << "a glyph with a picture keeps it";
}

// --- pool ------------------------------------------------------------------------------------------------------

TEST_F(GraphicFontFile, PoolSortsAndFindsWithoutCase)
{
    TGraphicsFontsPool& pool = GraphicFontsPool();
    EXPECT_EQ(pool.FirstFont(), nullptr);
    ASSERT_TRUE(pool.AddFont(Font(QStringLiteral("kreide"), QStringLiteral("A"), 4, 4)));
    ASSERT_TRUE(pool.AddFont(Font(QStringLiteral("Holz"), QStringLiteral("A"), 4, 4)));
    ASSERT_TRUE(pool.AddFont(Font(QStringLiteral("Ahorn"), QStringLiteral("A"), 4, 4)));
    // Only the case differs from "Holz", which is enough to refuse the font. The result tells the
    // caller so, and the font already there stays.
    EXPECT_FALSE(pool.AddFont(Font(QStringLiteral("HOLZ"), QStringLiteral("A"), 4, 4))) << "the name is taken";
    EXPECT_EQ(pool.FontNames(), (QStringList{"Ahorn", "Holz", "kreide"}));
    EXPECT_EQ(pool.FirstFont()->Name, QStringLiteral("Ahorn"));
    ASSERT_NE(pool.FindFont(QStringLiteral("KREIDE")), nullptr);
    EXPECT_EQ(pool.FindFont(QStringLiteral("KREIDE"))->Name, QStringLiteral("kreide"));
    // The whole name has to match; the beginning of one finds nothing.
    EXPECT_EQ(pool.FindFont(QStringLiteral("Kreid")), nullptr);
    TStringList names;
    // An entry from before, which must be gone afterwards: GetFontNames replaces the contents of
    // the list and does not append to it.
    names.Add(QStringLiteral("alt"));
    pool.GetFontNames(names);
    ASSERT_EQ(names.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(names.Get(i), pool.Font(i)->Name);
        // Compares pointers, so the list refers to the pool's own fonts and not to copies. The
        // entries are valid only as long as those fonts are.
        EXPECT_EQ(names.GetObject(i), pool.Font(i));
    }
}

// --- cache -----------------------------------------------------------------------------------------------------

TEST_F(GraphicFontFile, CacheKeepsTheHundredDecodedLast)
{
    // 150 distinct glyphs in two fonts, drawn in a row.
    TGraphicFont first, second;
    std::vector<TGFCharInfo*> glyphs;
    for (int i = 0; i < 150; ++i) {
        // A font has 90 slots, so glyphs 0 to 89 go into the first font and 90 to 149 into slots 0
        // to 59 of the second. The cache limit is thereby tested across fonts.
        TGraphicFont& font = i < GraphicGlyphCount ? first : second;
        const int slot = i % GraphicGlyphCount;
        // Width and colour vary with i, so no two pictures have the same bytes and none could be
        // shared. The widths run from 3 to 9.
        font.SetGlyph(slot, Glyph(3 + i % 7, 5, qRgb(i, 0, 0)));
        glyphs.push_back(font.Glyph(slot));
    }
    TGFCharPool& cache = GlyphImageCache();
    // The counter belongs to a cache shared by the whole process and may already have counted, so
    // only differences from this value are compared.
    const long long decodes = cache.DecodeCount();
    for (TGFCharInfo* glyph : glyphs)
        ASSERT_NE(glyph->GetImage(), nullptr);
    EXPECT_EQ(cache.Count(), 100);
    EXPECT_EQ(cache.DecodeCount() - decodes, 150);
    for (int i = 0; i < 150; ++i) {
        // GlyphImage() gives the picture currently held or null and does not decode, unlike
        // GetImage(). That makes it the right call for looking at the cache without changing it.
        // Of 150 pictures the last 100 are left, from i = 50.
        EXPECT_EQ(glyphs[size_t(i)]->GlyphImage() != nullptr, i >= 50) << i;
        EXPECT_EQ(glyphs[size_t(i)]->PixelWidth(), float(3 + i % 7)) << "the size survives eviction";
    }
    EXPECT_EQ(cache.DecodeCount() - decodes, 150) << "sizes do not decode again";

    // The first 50 are decoded again when drawn next; the next 50 make room for them.
    for (int i = 0; i < 50; ++i)
        glyphs[size_t(i)]->GetImage();
    // Held before were 50 to 149. Decoding 0 to 49 again costs 50 more decodes and pushes out 50
    // to 99, the oldest.
    EXPECT_EQ(cache.DecodeCount() - decodes, 200);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(glyphs[size_t(i)]->GlyphImage() != nullptr, i < 50 || i >= 100) << i;
    // A picture held is used without decoding.
    glyphs[120]->GetImage();
    EXPECT_EQ(cache.DecodeCount() - decodes, 200);

    // Freeing a font gives its pictures back.
    second.SetGlyph(59, nullptr);
    EXPECT_EQ(cache.Count(), 99);
}

TEST_F(GraphicFontFile, CacheOrderIsTheOrderOfDecoding)
{
    TGraphicFont font;
    for (int slot = 0; slot < GraphicGlyphCount; ++slot)
        font.SetGlyph(slot, Glyph(2, 2, 0xFF000000));
    TGraphicFont more;
    for (int slot = 0; slot < 11; ++slot)
        more.SetGlyph(slot, Glyph(2, 2, 0xFF000000));
    // The order of these two loops sets the age of the pictures: font's slot 0 is the oldest.
    // Together they decode 90 + 9 = 99, one below the limit, so nothing has been pushed out yet.
    for (int slot = 0; slot < GraphicGlyphCount; ++slot)
        font.Glyph(slot)->GetImage();
    for (int slot = 0; slot < 9; ++slot)
        more.Glyph(slot)->GetImage();
    // 99 held. Asking the cache again for the oldest moves it to the front.
    ASSERT_EQ(GlyphImageCache().Count(), 99);
    // Glyph 0 becomes the newest and glyph 1 the oldest. The next decode fills the cache to 100,
    // and only the one after it has to push a picture out, which is then glyph 1.
    GlyphImageCache().AcquireImage(*font.Glyph(0));
    more.Glyph(9)->GetImage();
    more.Glyph(10)->GetImage();
    EXPECT_TRUE(GlyphImageCache().Holds(*font.Glyph(0)));
    EXPECT_FALSE(GlyphImageCache().Holds(*font.Glyph(1))) << "the oldest after it went";
    EXPECT_EQ(GlyphImageCache().Count(), 100);
}

// --- start ------------------------------------------------------------------------------------------------------

TEST_F(GraphicFontFile, ShippedFontsAreCopiedOnTheFirstStartOnly)
{
    QTemporaryDir source, home;
    for (const char* name : {"Eins.zfn", "Zwei.zfn", "Liesmich.txt"}) {
        QFile file(source.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The contents are just the name and no valid font. Copying therefore goes by the ending
        // alone and does not read the files as fonts.
        file.write(name);
    }
    // The folder does not exist yet, which is the state of a first start; the copy has to create
    // it.
    const QString target = home.filePath(QStringLiteral("Grafik-Schriften/"));
    EXPECT_TRUE(CopyShippedGraphicFonts(source.path() + QLatin1Char('/'), target));
    EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"Eins.zfn", "Zwei.zfn"}));
    // The user deletes one; the next start leaves the folder as it is.
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("Eins.zfn")));
    // False means that nothing was copied. The folder is there now, and a font missing from it
    // counts as the user's decision, so "Eins.zfn" does not come back.
    EXPECT_FALSE(CopyShippedGraphicFonts(source.path() + QLatin1Char('/'), target));
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("Zwei.zfn")});
}
