// Finding the sibling databases against a temporary registry, a fake Wine prefix and the info
// and settings files the products leave.
#include "ParadoxFixture.h"
#include "TestSupport.h"
#include "base/Basics.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/SiblingFind.h"
#include "platform/paradox/MyTables.h"
#include "platform/registry/Registry.h"
#include "platform/shell/WinePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class SiblingFindTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString SavedUserDataDir;
    QByteArray SavedPrefix;

    void SetUp() override
    {
        RegistryStore::SetFileName(Dir.filePath(QStringLiteral("Registry.ini")));
        SavedUserDataDir = UserDataDir;
        UserDataDir = Dir.filePath(QStringLiteral("maker")) + QLatin1Char('/');
        SavedPrefix = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", QFile::encodeName(Dir.filePath(QStringLiteral("wine"))));
        QDir().mkpath(Dir.filePath(QStringLiteral("wine/dosdevices")));
        QDir().mkpath(Dir.filePath(QStringLiteral("laufwerk-d")));
        ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("laufwerk-d")),
                                Dir.filePath(QStringLiteral("wine/dosdevices/d:"))));
    }
    void TearDown() override
    {
        RegistryStore::SetFileName(QString());
        UserDataDir = SavedUserDataDir;
        qputenv("WINEPREFIX", SavedPrefix);
        CloseAllTables();
    }
    // The local path of a path on drive D: (through the prefix's drive link).
    QString Drive(const QString& path) { return Dir.filePath(QStringLiteral("wine/dosdevices/d:/") + path); }
    void MakeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void SetKey(TRegRoot root, int code, const QString& sub = QString(),
                const std::vector<std::pair<QString, QVariant>>& values = {})
    {
        TRegistry registry(root);
        ASSERT_TRUE(registry.OpenKey(ProductRegKey(code) + sub, true));
        for (const auto& [name, value] : values) {
            if (value.typeId() == QMetaType::QString)
                registry.WriteString(name, value.toString());
            else
                registry.WriteInteger(name, value.toInt());
        }
    }
    // A version 5 or 2 set-up: the info file in the product folder, the settings file.
    void SetUpNewVersion(TSiblingVersion version, const QString& settings)
    {
        const int code = SiblingProductCode(version);
        SetKey(HKEY_LOCAL_MACHINE, code, QString(), {{"Path", QStringLiteral("D:\\Programme\\Produkt")}});
        WriteFile(Drive("Programme/Produkt/") + SiblingInfoFileName(version),
                  "[Allgemein]\r\nx=1\r\n[Datenbanken]\r\nMeine Filme=D:\\Filme\\\r\nZweite=D:\\Anderes\\\r\n");
        MakeFolder(Drive("Filme/db"));
        WriteFile(Drive(version == TSiblingVersion::ZFR5 ? "Filme/Meine Filme.zf5db" : "Filme/Meine Filme.zb2db"),
                  settings.toLatin1()); // ANSI text, as the products write it
    }
};

TEST_F(SiblingFindTest, WindowsPathsThroughTheWineDrives)
{
    MakeFolder(Drive("Daten/Filme"));
    EXPECT_EQ(WindowsPathToLocal(QStringLiteral("D:\\Daten\\Filme\\")), Drive("Daten/Filme/"));
    EXPECT_EQ(WindowsPathToLocal(QStringLiteral("d:\\DATEN\\filme")), Drive("Daten/Filme"));
    EXPECT_EQ(WindowsPathToLocal(QStringLiteral("D:\\Daten\\Neu")), Drive("Daten/Neu"));
    EXPECT_TRUE(WindowsPathToLocal(QStringLiteral("E:\\Daten")).isEmpty());
    EXPECT_TRUE(WindowsPathToLocal(QStringLiteral("\\\\server\\freigabe")).isEmpty());
    EXPECT_TRUE(WindowsPathToLocal(QString()).isEmpty());
    EXPECT_EQ(WindowsPathToLocal(QStringLiteral("/srv/filme")), QStringLiteral("/srv/filme"));
}

TEST_F(SiblingFindTest, Version4FromTheRegistry)
{
    MakeFolder(Drive("Filmregal/Daten"));
    SetKey(HKEY_LOCAL_MACHINE, 3, QString(), {{"Datenbank", QStringLiteral("D:\\Filmregal\\Daten")}});
    TSiblingLocation location;
    // Without the user's twin key the product counts as absent.
    EXPECT_FALSE(FindSiblingDatabase(TSiblingVersion::ZFR4, location));
    SetKey(HKEY_CURRENT_USER, 3, QStringLiteral("\\Anzeige"), {{"Aufnahme-TimeCode", 7}});
    SetKey(HKEY_CURRENT_USER, 3, QStringLiteral("\\Kassetten-Nummern"),
           {{"Ziffern", 5}, {"Präfix", 0}, {"Trenner", QStringLiteral("/")}});
    ASSERT_TRUE(FindSiblingDatabase(TSiblingVersion::ZFR4, location));
    EXPECT_EQ(location.DatabaseFolder, Drive("Filmregal/Daten"));
    EXPECT_EQ(location.TimeCodeFormat, 7);
    EXPECT_EQ(location.LengthFormat, 3);
    EXPECT_EQ(location.Numbers.Digits, 5);
    EXPECT_FALSE(location.Numbers.Prefix);
    EXPECT_TRUE(location.Numbers.LeadingZeros);
    EXPECT_EQ(location.Numbers.Separator, QStringLiteral("/"));
    EXPECT_TRUE(location.Numbers.Unique); // on by default for version 4
    // Tape version 1 on a drive without link: absent.
    SetKey(HKEY_LOCAL_MACHINE, 5, QString(), {{"Datenbank", QStringLiteral("E:\\Band")}});
    SetKey(HKEY_CURRENT_USER, 5);
    EXPECT_FALSE(FindSiblingDatabase(TSiblingVersion::ZBA1, location));
}

TEST_F(SiblingFindTest, Version5MovesItsInfoFileOnce)
{
    SetUpNewVersion(TSiblingVersion::ZFR5,
                    "[Medien-Nummern]\r\nZiffern=4\r\nVornullen=0\r\n[Anzeige]\r\nAufnahme-Länge=9\r\n");
    const QString source = Drive("Programme/Produkt/ZFR5_Main.inf");
    const QString moved = UserDataDir + QStringLiteral("ZFR5_Main.inf");
    TSiblingLocation location;
    ASSERT_TRUE(FindSiblingDatabase(TSiblingVersion::ZFR5, location));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_EQ(location.DatabaseName, QStringLiteral("Meine Filme"));
    EXPECT_EQ(location.BaseFolder, Drive("Filme/"));
    EXPECT_EQ(location.DatabaseFolder, Drive("Filme/db")); // "DB" found ignoring case
    EXPECT_EQ(location.PictureFolder, Drive("Filme/Bilder/"));
    EXPECT_EQ(location.Numbers.Digits, 4);
    EXPECT_FALSE(location.Numbers.LeadingZeros);
    EXPECT_FALSE(location.Numbers.Unique); // off by default for version 5
    EXPECT_EQ(location.LengthFormat, 9);   // version 5 keeps frame formats
    EXPECT_EQ(location.TimeCodeFormat, 4);
    // The second start finds it in the maker folder, even with the product's path gone.
    SetKey(HKEY_LOCAL_MACHINE, 4, QString(), {{"Path", QString()}});
    ASSERT_TRUE(FindSiblingDatabase(TSiblingVersion::ZFR5, location));
    EXPECT_EQ(location.DatabaseName, QStringLiteral("Meine Filme"));
    // The readers hand what they found to the product's shared data.
    ImportZFR().Clear();
    ASSERT_TRUE(FindSiblingInto(TSiblingVersion::ZFR5));
    EXPECT_EQ(ImportZFR().PictureFolder, Drive("Filme/Bilder/"));
    EXPECT_EQ(ImportZFR().Numbers.Digits, 4);
    EXPECT_FALSE(FindSiblingInto(TSiblingVersion::ZBA2));
    ImportZFR().Clear();
}

TEST_F(SiblingFindTest, Version5AbsentCases)
{
    TSiblingLocation location;
    EXPECT_FALSE(FindSiblingDatabase(TSiblingVersion::ZFR5, location)); // no key
    SetUpNewVersion(TSiblingVersion::ZFR5, "[Medien-Nummern]\r\n");
    QFile::remove(Drive("Filme/Meine Filme.zf5db"));
    EXPECT_FALSE(FindSiblingDatabase(TSiblingVersion::ZFR5, location)); // no settings file
    WriteFile(UserDataDir + QStringLiteral("ZFR5_Main.inf"), "[Datenbanken]\r\n[Andere]\r\na=b\r\n");
    WriteFile(Drive("Filme/Meine Filme.zf5db"), "");
    EXPECT_FALSE(FindSiblingDatabase(TSiblingVersion::ZFR5, location)); // "Datenbanken" empty
}

TEST_F(SiblingFindTest, TapeVersion2MapsFrameFormatsAndReadsUtf16)
{
    SetUpNewVersion(TSiblingVersion::ZBA2,
                    "[Anzeige]\r\nAufnahme-TimeCode=9\r\nAufnahme-Länge=11\r\n[Medien-Nummern]\r\nEindeutig=1\r\n");
    // The info file as UTF-16 with byte-order mark.
    const QString text = QStringLiteral("[Datenbanken]\r\nMeine Filme=D:\\Filme\\\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteFile(Drive("Programme/Produkt/ZBA2_Main.inf"), utf16);
    TSiblingLocation location;
    ASSERT_TRUE(FindSiblingDatabase(TSiblingVersion::ZBA2, location));
    EXPECT_EQ(location.TimeCodeFormat, 3);
    EXPECT_EQ(location.LengthFormat, 5);
    EXPECT_TRUE(location.Numbers.Unique);
    EXPECT_TRUE(location.PictureFolder.isEmpty());
    EXPECT_EQ(location.DatabaseFolder, Drive("Filme/db"));
}

TEST_F(SiblingFindTest, SetupChecksTheKeywordGroupLimit)
{
    MakeFolder(Drive("db"));
    const auto categories = [&](const QString& name, int groups) {
        TFxTable t;
        t.Name = name;
        t.Fields = FxFields({"LfdNr:I", "StwGrp1:I", "StwGrp4:I"});
        t.Records = {{1, groups, 0}};
        ASSERT_TRUE(WriteParadoxTable(Drive("db"), t));
    };
    categories(QStringLiteral("ZFR5-Kategorien"), 3);
    categories(QStringLiteral("ZBA2-Kategorien"), 3);
    EXPECT_EQ(SetupSiblingEngine(TSiblingVersion::ZFR5, Drive("db")), 0);
    EXPECT_EQ(SetupSiblingEngine(TSiblingVersion::ZBA2, Drive("db")), 2);
    EXPECT_EQ(SetupSiblingEngine(TSiblingVersion::ZFR4, Drive("db")), 1); // no table
    WriteFile(Drive("db/ZFR5-Kategorien.DB"), QByteArray(100, 'x'));
    EXPECT_EQ(SetupSiblingEngine(TSiblingVersion::ZFR5, Drive("db")), 1); // damaged: no connection
}

} // namespace
