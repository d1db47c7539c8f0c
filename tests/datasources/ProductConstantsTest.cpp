/*
 * Checks the fixed product data and how the start of the product unit hands it to the base
 * services. The start fills ProductInfo and the version number and makes product codes selectable
 * as registry keys; after the end, selecting a code has no effect. ProgRegKey is global and is
 * cleared after use.
 */
#include "base/Basics.h"
#include "base/MyRegistry.h"
#include "base/ProductInfo.h"
#include "base/Zentral.h"
#include "datasources/TWK_Zentral.h"

#include <gtest/gtest.h>

TEST(ProductConstants, Values)
{
    EXPECT_EQ(ProductTitle, "Zandt`s Tafelwerk Pro");
    EXPECT_EQ(ProductIdent, "ZanTafelwerkPro");
    EXPECT_EQ(ProductShortName, "TWP");
    EXPECT_EQ(LayoutFileExt, ".twl");
    // The minor version is padded to two digits: 3 and 6 give "3.06".
    EXPECT_EQ(ProgVersionText(), "3.06");
    EXPECT_EQ(ProductTitleVersion(), "Zandt`s Tafelwerk Pro 3.06");
    EXPECT_EQ(BackupFileExt(), "TWP");
    EXPECT_EQ(BackupFileFilter(), "TWP-Backup-Datei|*.TWP");
    EXPECT_EQ(ProductOptionsFileName(), GetLocalDataDir() + "TWK.opt");
    EXPECT_TRUE(ProductOptionsFileName().endsWith("/K+M Zandt/TWK.opt"));
}

TEST(ProductConstants, StartHandsThemToTheBaseServices)
{
    // Set to 0 first, so that the 19 below can only come from the start.
    ProgMajorVersion = 0;
    TWK_ZentralStart();
    EXPECT_EQ(ProgMajorVersion, 19);
    EXPECT_EQ(ProductInfo.ShortName, "TWP");
    EXPECT_EQ(ProductInfo.ProductNumber, 18);
    EXPECT_EQ(ProductInfo.VersionMajor, 3);
    EXPECT_EQ(ProductInfo.VersionMinor, 6);
    EXPECT_EQ(ProductInfo.TitleVersion, "Zandt`s Tafelwerk Pro 3.06");
    EXPECT_EQ(ProductInfo.Ident, "ZanTafelwerkPro");
    EXPECT_EQ(ProductInfo.OptionsFileName, ProductOptionsFileName());
    EXPECT_EQ(ProductInfo.BackupFileFilter, "TWP-Backup-Datei|*.TWP");
    SelectProductRegKey(11);
    EXPECT_EQ(ProgRegKey, "\\Software\\Zandt Software\\Zandt's Grusswerk\\2.xx");
    TWK_ZentralEnd();
    // Code 27 has a key of its own, as the table below shows, so the unchanged key proves that the
    // selection no longer reaches the product unit.
    SelectProductRegKey(27); // no product unit: nothing happens
    EXPECT_EQ(ProgRegKey, "\\Software\\Zandt Software\\Zandt's Grusswerk\\2.xx");
    ProgRegKey.clear();
}

TEST(ProductConstants, RegistryKeysOfTheProductCodes)
{
    struct Case {
        int code;
        const char* part;
    };
    const Case cases[] = {
        {3, "Filmregal\\4.xx"},  {4, "Filmregal\\5.xx"},   {5, "Bandarchiv\\1.xx"},
        {6, "Bandarchiv\\2.xx"}, {8, "Huellenwerk\\2.xx"}, {9, "Huellenwerk\\3.xx"},
        {11, "Grusswerk\\2.xx"}, {18, "Tafelwerk\\2.xx"},  {27, "Tafelwerk\\3.xx"},
    };
    for (const Case& c : cases) {
        SetProductRegKey(c.code);
        EXPECT_EQ(ProgRegKey, "\\Software\\Zandt Software\\Zandt's " + QString::fromLatin1(c.part)) << c.code;
    }
    // Setting an unknown code falls back to the key of code 27, while asking for the key of code 0
    // gives an empty text.
    SetProductRegKey(12345);
    EXPECT_EQ(ProgRegKey, "\\Software\\Zandt Software\\Zandt's Tafelwerk\\3.xx");
    EXPECT_EQ(ProductRegKey(0), "");
    ProgRegKey.clear();
}
