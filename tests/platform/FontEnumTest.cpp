/*
 * Checks how font traits turn into a family class, first on hand-made values and then on real
 * files. The table test passes TFaceTraits straight to FamilyClassOf, so it touches no disk. The
 * file test has ReadFaceTraits fill one traits object from several fonts in turn, and for one of
 * them passes the result on to FamilyClassOf, joining both steps.
 */
#include "platform/gdi/FontEnum.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FontEnum;

namespace {
// Zero bytes are appended like any others, so a list of ten numbers gives an array of exactly ten
// bytes.
QByteArray Panose(std::initializer_list<int> bytes)
{
    QByteArray p;
    for (int b : bytes)
        p.append(char(b));
    return p;
}
} // namespace

TEST(FontEnum, FamilyClassRules)
{
    struct Case {
        const char* what;
        TFaceTraits traits;
        int expected;
    };
    const QByteArray none(10, 0);
    // The rows fix the precedence: symbol, then fixed pitch, then the high byte of the OS/2 class,
    // then PANOSE. So 0x0A00 gives 4 although its PANOSE bytes {2, 11} alone would mean 2, while
    // 0x0600 decides nothing and {2, 2} gives 1.
    const Case cases[] = {
        {"nothing known", {0, none, false, false}, 0},
        {"no OS/2 table", {0, QByteArray(), false, false}, 0},
        {"oldstyle serif", {0x0105, none, false, false}, 1},
        {"slab serif", {0x0500, none, false, false}, 1},
        {"freeform serif", {0x0702, none, false, false}, 1},
        {"sans serif", {0x0801, none, false, false}, 2},
        {"ornamental", {0x0900, none, false, false}, 5},
        {"script", {0x0A05, none, false, false}, 4},
        {"symbolic", {0x0C00, none, false, false}, 5},
        {"reserved class falls back to PANOSE", {0x0600, Panose({2, 2, 0, 0, 0, 0, 0, 0, 0, 0}), false, false}, 1},
        {"OS/2 class before PANOSE", {0x0A00, Panose({2, 11, 6, 4, 0, 0, 0, 0, 0, 0}), false, false}, 4},
        {"PANOSE serif cove", {0, Panose({2, 2, 6, 3, 0, 0, 0, 0, 0, 0}), false, false}, 1},
        {"PANOSE perpendicular sans", {0, Panose({2, 13, 6, 3, 0, 0, 0, 0, 0, 0}), false, false}, 2},
        {"PANOSE rounded", {0, Panose({2, 15, 6, 3, 0, 0, 0, 0, 0, 0}), false, false}, 2},
        {"PANOSE any serif", {0, Panose({2, 0, 6, 3, 0, 0, 0, 0, 0, 0}), false, false}, 0},
        {"PANOSE hand written", {0, Panose({3, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false, false}, 4},
        {"PANOSE decorative", {0, Panose({4, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false, false}, 5},
        {"PANOSE pictorial", {0, Panose({5, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false, false}, 5},
        {"PANOSE monospaced text", {0x0800, Panose({2, 11, 6, 9, 0, 0, 0, 0, 0, 0}), false, false}, 3},
        {"fixed pitch flag", {0x0105, none, true, false}, 3},
        {"symbol beats everything", {0x0800, Panose({2, 11, 6, 9, 0, 0, 0, 0, 0, 0}), true, true}, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyClassOf(c.traits), c.expected) << c.what;
}

TEST(FontEnum, ReadsTraitsFromFontFiles)
{
    const QByteArray folder = QFile::encodeName(TestSupport::DataPath("fonts")) + "/";
    // Reused by each read below, so a read must overwrite what the last font left: FamilyClass is
    // 0x0900 after the symbol font and must be 0 after the sans one.
    TFaceTraits traits;

    ASSERT_TRUE(ReadFaceTraits(folder + "FixtureSymbol.ttf", 0, traits));
    EXPECT_TRUE(traits.Symbol);
    EXPECT_EQ(traits.FamilyClass, 0x0900);
    EXPECT_EQ(traits.Panose[0], 5);

    ASSERT_TRUE(ReadFaceTraits(folder + "FixtureMono.ttf", 0, traits));
    EXPECT_FALSE(traits.Symbol);
    EXPECT_TRUE(traits.FixedPitch);

    ASSERT_TRUE(ReadFaceTraits(folder + "FixtureSans.ttf", 0, traits));
    EXPECT_FALSE(traits.FixedPitch);
    EXPECT_EQ(traits.FamilyClass, 0);
    EXPECT_EQ(traits.Panose, Panose({2, 11, 6, 4, 2, 2, 2, 2, 2, 4}));

    // A real symbol-free Unicode font.
    ASSERT_TRUE(ReadFaceTraits("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 0, traits));
    EXPECT_FALSE(traits.Symbol);
    EXPECT_EQ(FamilyClassOf(traits), 1);

    // Missing and damaged files are refused.
    EXPECT_FALSE(ReadFaceTraits(folder + "NoSuchFont.ttf", 0, traits));
    QTemporaryDir temp;
    QFile junk(temp.filePath("junk.ttf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    static const char Junk[] = "\0\1\0\0garbage that is not a font";
    // The data starts with a zero byte, so its length has to come from sizeof; strlen would give
    // 0.
    junk.write(Junk, sizeof Junk);
    // Closing flushes the buffered bytes to disk before the file is opened again by name.
    junk.close();
    EXPECT_FALSE(ReadFaceTraits(QFile::encodeName(junk.fileName()), 0, traits));
}
