#include "drawing/FontLists.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Builds the font lists from a private fontconfig configuration: the fixture fonts of
// tests/data/fonts and the Debian DejaVu and Liberation fonts that the set-up installs.
class FontListsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        ASSERT_TRUE(folder->isValid());
        FcConfig* fontConfig = TestSupport::LoadPrivateFontConfiguration({TestSupport::DataPath("fonts"),
                                                                          "/usr/share/fonts/truetype/dejavu",
                                                                          "/usr/share/fonts/truetype/liberation2"},
                                                                         folder->filePath("cache"));
        ASSERT_NE(fontConfig, nullptr);
        ResetFontLists(fontConfig);
        FcConfigDestroy(fontConfig); // the lists keep their own reference
    }
    static void TearDownTestSuite()
    {
        ResetFontLists(nullptr);
        delete folder;
        folder = nullptr;
    }
    static QTemporaryDir* folder;
};
QTemporaryDir* FontListsTest::folder = nullptr;

} // namespace

TEST_F(FontListsTest, ListsEveryOutlineFamilyOnceSorted)
{
    const QStringList expected = {
        "DejaVu Math TeX Gyre", "DejaVu Sans",      "DejaVu Sans Condensed",  "DejaVu Sans Light",
        "DejaVu Sans Mono",     "DejaVu Serif",     "DejaVu Serif Condensed", "Fixture Mono",
        "Fixture Ornament",     "Fixture Plain",    "Fixture Sans",           "Fixture Sans Narrow",
        "Fixture Script",       "Fixture Serif",    "Fixture Symbol",         "Liberation Mono",
        "Liberation Sans",      "Liberation Serif",
    };
    // Not listed: the bitmap-only face and the vertical writing face ("@Fixture Vertical").
    EXPECT_EQ(GetFontList(), expected);
    const TNamedValueList& classes = GetFontFamilyClassList();
    ASSERT_EQ(classes.size(), expected.size());
    for (qsizetype i = 0; i < classes.size(); ++i)
        EXPECT_EQ(classes[i].Name, expected[i]);
}

TEST_F(FontListsTest, FamilyClassesFromTheFontTables)
{
    struct Case {
        const char* name;
        int familyClass;
    };
    const Case cases[] = {
        {"Fixture Serif", 1}, // OS/2 family class "oldstyle serifs"
        {"Fixture Sans", 2},  // PANOSE "normal sans" only
        {"Fixture Sans Narrow", 2},
        {"Fixture Mono", 3}, // fixed pitch beats its sans-serif family class
        {"Fixture Script", 4},
        {"Fixture Ornament", 5},
        {"Fixture Symbol", 6}, // symbol character map, although its family bits say decorative
        {"Fixture Plain", 0},
        {"Liberation Serif", 1},
        {"Liberation Sans", 2},
        {"Liberation Mono", 3},
        {"DejaVu Serif", 1},
        {"DejaVu Sans", 2},
        {"DejaVu Sans Condensed", 2},
        {"DejaVu Sans Mono", 3},
        // Case is ignored in the lookup.
        {"fixture SYMBOL", 6},
        {"liberation serif", 1},
        // Not in the list: bitmap-only, vertical, unknown.
        {"Fixture Bitmap", 0},
        {"@Fixture Vertical", 0},
        {"No Such Family", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFontFamilyClass(c.name), c.familyClass) << c.name;
}

TEST_F(FontListsTest, FillByFamilyKeepsTheCurrentFont)
{
    TNamedValueList items{{"old entry", 9}};

    // No class chosen: only the current font, when its name matches with case.
    FillFontListByFamily(items, 0, "Fixture Script");
    EXPECT_EQ(items, (TNamedValueList{{"Fixture Script", 4}}));
    FillFontListByFamily(items, 0, "fixture script");
    EXPECT_TRUE(items.isEmpty());
    FillFontListByFamily(items, 0, "Fixture Bitmap");
    EXPECT_TRUE(items.isEmpty());

    // Serif and symbol faces, plus the current fixed-pitch font, in list order.
    FillFontListByFamily(items, FamilyClassBit(1) | FamilyClassBit(6), "Fixture Mono");
    const TNamedValueList expected = {
        {"DejaVu Serif", 1},  {"DejaVu Serif Condensed", 1}, {"Fixture Mono", 3},
        {"Fixture Serif", 1}, {"Fixture Symbol", 6},         {"Liberation Serif", 1},
    };
    EXPECT_EQ(items, expected);

    // Every class: the whole list.
    FillFontListByFamily(items, 0xFF, QString());
    EXPECT_EQ(items, GetFontFamilyClassList());
    // Classes beyond 7 are never in a set.
    EXPECT_EQ(FamilyClassBit(8), 0);
}
