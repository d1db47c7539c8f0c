// The data both readers of a sibling product share: number texts, display order, categories,
// times of day, the keyword-group check, the symbol table and the option texts.
#include "ParadoxFixture.h"
#include "TestSupport.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/Lookup.h"
#include "datasources/siblings/SiblingImport.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/paradox/MyTables.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class SiblingImportTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TSiblingImport Data;

    void SetUp() override { CurrentDatabaseFolder = Dir.path(); }
    void TearDown() override
    {
        CloseStwTables();
        ClosePersTables();
        CloseAllTables();
    }
    void Write(const QString& name, const QStringList& fields, std::vector<std::vector<QVariant>> records)
    {
        TFxTable t;
        t.Name = name;
        t.Fields = FxFields(fields);
        t.Records = std::move(records);
        ASSERT_TRUE(WriteParadoxTable(Dir.path(), t));
    }
    static std::unique_ptr<TKassInfo> Kass(int record, const QString& prefix, int number, int part = 0)
    {
        auto info = std::make_unique<TKassInfo>();
        info->RecordNumber = record;
        info->Prefix = prefix;
        info->Number = number;
        info->Part = part;
        return info;
    }
};

TEST_F(SiblingImportTest, NumberTexts)
{
    struct Case {
        bool prefix, zeros;
        int digits;
        QString separator, prefixText;
        int number, part;
        QString text;
    };
    const Case cases[] = {
        {true, true, 3, "-", "A", 7, 2, "A-007.2"},         {false, true, 3, "-", "A", 7, 2, "007.2"},
        {true, false, 3, "-", "A", 1234, 0, "A-1234"},      {false, false, 3, "-", "", 1234, 0, "1234"},
        {true, true, 5, "/", "", 42, 0, "00042"}, // no prefix: no separator
        {true, true, 2, " ", "VHS", 123, 11, "VHS 123.11"},
    };
    for (const Case& c : cases) {
        Data.Numbers.Prefix = c.prefix;
        Data.Numbers.LeadingZeros = c.zeros;
        Data.Numbers.Digits = c.digits;
        Data.Numbers.Separator = c.separator;
        EXPECT_EQ(Data.FormatKassNr(c.prefixText, c.number, c.part), c.text) << c.text.toStdString();
    }
    EXPECT_TRUE(Data.GetKassNrText(nullptr).isEmpty());
}

TEST_F(SiblingImportTest, TimesOfDay)
{
    const std::pair<int, const char*> cases[] = {
        {90000, "01:00"}, {-1, ""}, {59, "00:00"}, {0, "00:00"}, {86399, "23:59"}, {13 * 3600 + 59 * 60 + 30, "13:59"}};
    for (const auto& [seconds, text] : cases) {
        QString out = QStringLiteral("alt");
        FormatTimeOfDay(seconds, out);
        EXPECT_EQ(out, QString::fromLatin1(text)) << seconds;
    }
}

TEST_F(SiblingImportTest, DisplayOrderPrefixListAndLookups)
{
    const auto load = [&] {
        Data.BeginLoad();
        Data.AddCassette(Kass(5, "b", 1));
        Data.AddCassette(Kass(3, "A", 2, 2));
        Data.AddCassette(Kass(9, "a", 2, 1));
        Data.AddCassette(Kass(1, "A", 2, 1));
        Data.EndLoad();
    };
    const auto order = [&] {
        std::vector<int> records;
        for (const TKassInfo* info : Data.DisplayList())
            records.push_back(info->RecordNumber);
        return records;
    };
    Data.Numbers.Prefix = true;
    Data.Numbers.Unique = false;
    load();
    // "A" before "b" when prefixes count; equal prefixes by number, then part.
    const std::vector<int> byPrefix = order();
    EXPECT_EQ(byPrefix.back(), 5);
    EXPECT_LT(std::find(byPrefix.begin(), byPrefix.end(), 1), std::find(byPrefix.begin(), byPrefix.end(), 3));
    Data.Numbers.Unique = true; // numbers are unique: prefixes do not count
    load();
    EXPECT_EQ(order(), (std::vector<int>{5, 1, 9, 3}));
    Data.Numbers.Unique = false;
    Data.Numbers.Prefix = false;
    load();
    EXPECT_EQ(order().front(), 5);

    EXPECT_EQ(Data.Prefixes().size(), 2);
    EXPECT_EQ(Data.Prefixes().at(1), QStringLiteral("b"));
    ASSERT_NE(Data.FindKassInfo(9), nullptr);
    EXPECT_EQ(Data.FindKassInfo(9)->Prefix, QStringLiteral("a"));
    EXPECT_EQ(Data.FindKassInfo(4), nullptr);
    std::vector<int> records;
    for (const auto& info : Data.Cassettes())
        records.push_back(info->RecordNumber);
    EXPECT_EQ(records, (std::vector<int>{1, 3, 5, 9}));

    TKategorie category;
    category.Number = 4;
    category.Name = QStringLiteral("Spielfilm");
    category.SetSystem(0b11010); // bits 4, 3 and 1
    Data.AddKategorie(category);
    Data.AddStandort(2, QStringLiteral("Regal"));
    EXPECT_EQ(Data.GetKategorie(4).Flags, (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(Data.GetKategorie(4).Name, QStringLiteral("Spielfilm"));
    EXPECT_TRUE(Data.GetKategorie(5).Name.isEmpty());
    EXPECT_EQ(Data.GetKategorie(5).PersonFunctions[0].Number, -1);
    QString location;
    Data.GetStandort(2, location);
    EXPECT_EQ(location, QStringLiteral("Regal"));
    Data.GetStandort(3, location);
    EXPECT_TRUE(location.isEmpty());
}

// The import data lives in a static made before the first table opens; lookups still loaded at
// the program's end close their tables after the program's other statics are gone. Run in a
// fresh program (its own statics), which ends normally.
TEST_F(SiblingImportTest, LookupsStillOpenAtTheProgramsEndCloseSafely)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Write(QStringLiteral("ZFR_Genres"), {"LfdNr:I", "Rang:I", "Name:A20"},
          {{1, 1, QStringLiteral("Krimi")}, {2, 2, QStringLiteral("Western")}});
    EXPECT_EXIT(
        {
            TSiblingImport& data = ImportZFR();
            data.Lookups.push_back(std::make_unique<TLookupClass>(QStringLiteral("ZFR_Genres"), 0, QString()));
            data.Lookups.push_back(std::make_unique<TLookupClass>(QStringLiteral("ZFR_Genres"), 1, QString()));
            // The second list is read (and its table closed); the first keeps its table open.
            std::exit(data.Lookups.back()->Entries().size() == 2 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SiblingImportTest, TitlesKeepTheFirstOfEqualPositions)
{
    TKassInfo info;
    info.AddTitle(12, 100);
    info.AddTitle(3, 101);
    info.AddTitle(12, 102);
    ASSERT_EQ(info.Titles.size(), 2u);
    EXPECT_EQ(info.Titles.begin()->first, QStringLiteral("000003"));
    EXPECT_EQ(info.Titles.at(QStringLiteral("000012")), 100);
}

TEST_F(SiblingImportTest, KeywordGroupCounter)
{
    Write(QStringLiteral("ZFR5-Kategorien"), {"LfdNr:I", "StwGrp1:I", "StwGrp4:I"}, {{1, 0, 5}, {2, 9, 9}});
    Write(QStringLiteral("ZFR_Kategorien"), {"LfdNr:I", "StwArt1:I"}, {{1, 1}});
    Write(QStringLiteral("ZBA2-Kategorien"), {"LfdNr:I", "StwGrp1:I", "StwGrp4:I"}, {{1, 2, 7}});
    struct Case {
        const char* table;
        int limit, result, counter;
    };
    const Case cases[] = {
        {"ZFR5-Kategorien", 3, 2, 5}, // StwGrp1 is 0: StwGrp4 counts
        {"ZFR5-Kategorien", 5, 0, 5}, {"ZFR_Kategorien", 1, 0, 1},  {"ZFR_Kategorien", 0, 2, 1},
        {"ZBA2-Kategorien", 2, 0, 2}, {"zba2-kategorien", 1, 2, 2},
    };
    for (const Case& c : cases) {
        int counter = -1;
        EXPECT_EQ(CheckDBKeywordGroups(Dir.path(), QString::fromLatin1(c.table), c.limit, counter), c.result)
            << c.table;
        EXPECT_EQ(counter, c.counter) << c.table;
    }
    int counter = -1;
    EXPECT_EQ(CheckDBKeywordGroups(Dir.filePath("fehlt"), QStringLiteral("ZFR_Kategorien"), 1, counter), 1);
    EXPECT_EQ(CheckDBKeywordGroups(Dir.path(), QStringLiteral("ZBA_Kategorien"), 1, counter), 1);
    EXPECT_TRUE(OpenTablesList.empty());

    // A damaged table raises; the current folder is never changed.
    const QString before = QDir::currentPath();
    QFile bad(Dir.filePath(QStringLiteral("ZBA_Kategorien.DB")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4000, '\x01'));
    bad.close();
    EXPECT_THROW(CheckDBKeywordGroups(Dir.path(), QStringLiteral("ZBA_Kategorien"), 1, counter), ETabError);
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_TRUE(OpenTablesList.empty());
}

QByteArray Bmp(QRgb colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST_F(SiblingImportTest, SymbolTableOfVersion5)
{
    std::vector<std::vector<QVariant>> records;
    for (int r = 1; r <= 28; ++r)
        records.push_back({r, QStringLiteral("Option %1").arg(r), r == 18 ? 0 : 2, Bmp(qRgb(r, 0, 0))});
    // Record 26's picture carries an 8-byte graphic header before the bitmap.
    records[25][3] = QByteArray(8, '\x07') + Bmp(qRgb(26, 0, 0));
    Write(QStringLiteral("ZFR5-Optionen"), {"LfdNr:I", "Text:A30", "System:I", "Symbol:G10"}, records);
    TOptionTexts texts;
    texts.Picture[4] = QStringLiteral("alt");
    LoadSymbols(QStringLiteral("ZFR5-Optionen"), TSymbolOrder::HomeVideo5, texts);
    EXPECT_EQ(texts.BuiltIn[osLongPlay], QStringLiteral("Option 1"));
    EXPECT_EQ(texts.BuiltIn[osWerbung], QStringLiteral("Option 3"));
    EXPECT_EQ(texts.BuiltIn[osSurround], QStringLiteral("Option 12"));
    EXPECT_EQ(texts.BuiltIn[osGekuerzt], QStringLiteral("Option 16"));
    EXPECT_EQ(texts.Picture[0], QStringLiteral("Option 7"));
    EXPECT_EQ(texts.Picture[3], QStringLiteral("Option 17"));
    EXPECT_TRUE(texts.Picture[4].isEmpty()); // record 18 has no System bit 1
    EXPECT_EQ(texts.Sound[6], QStringLiteral("Option 24"));
    EXPECT_EQ(texts.Extra[1], QStringLiteral("Option 26"));
    EXPECT_EQ(texts.Extra[3], QStringLiteral("Option 28"));
    const QImage& extra = texts.ExtraSymbols[1];
    ASSERT_FALSE(extra.isNull());
    EXPECT_EQ(qAlpha(extra.pixel(0, 0)), 0); // fuchsia is transparent
    EXPECT_EQ(extra.pixel(1, 1), qRgb(26, 0, 0));
    EXPECT_EQ(texts.SoundSymbols[0].pixel(2, 2), qRgb(13, 0, 0));
    EXPECT_TRUE(OpenTablesList.empty());

    PublishHomeVideoOptions(texts);
    EXPECT_EQ(UserOptionNames.Picture[3], QStringLiteral("Option 17"));
    EXPECT_EQ(UserOptionNames.Extra[3], QStringLiteral("Option 28"));
    EXPECT_EQ(OptionSymbols.Sound[0].pixel(2, 2), qRgb(13, 0, 0));
    UserOptionNames = TUserOptionNames();
    OptionSymbols.Picture = {};
    OptionSymbols.Sound = {};
    OptionSymbols.Extra = {};
}

TEST_F(SiblingImportTest, AShortSymbolTableStopsAtItsEnd)
{
    Write(QStringLiteral("ZBA2-Optionen"), {"LfdNr:I", "Text:A30", "System:I", "Symbol:G10"},
          {{1, "LP", 2, Bmp(qRgb(1, 1, 1))},
           {2, "-", 2, QVariant()},
           {3, "SW", 2, QVariant()},
           {4, "TSW", 0, QVariant()},
           {5, "Breit", 2, QVariant()},
           {6, "Bild 1", 2, QVariant()}});
    TOptionTexts texts;
    texts.Sound[0] = QStringLiteral("bleibt");
    LoadSymbols(QStringLiteral("ZBA2-Optionen"), TSymbolOrder::Tape2, texts);
    EXPECT_EQ(texts.BuiltIn[osSW], QStringLiteral("SW"));
    EXPECT_TRUE(texts.BuiltIn[osTeilwSW].isEmpty());
    EXPECT_EQ(texts.BuiltIn[osBreitbild], QStringLiteral("Breit"));
    EXPECT_EQ(texts.Picture[0], QStringLiteral("Bild 1"));
    EXPECT_EQ(texts.Sound[0], QStringLiteral("bleibt"));
    EXPECT_TRUE(texts.PictureSymbols[0].isNull()); // an empty blob gives no picture
}

TEST_F(SiblingImportTest, OptionTextsFromFlags)
{
    TOptionTexts texts;
    texts.Picture[1] = QStringLiteral("Letterbox");
    texts.Sound[0] = QStringLiteral("Dolby");
    struct Case {
        bool sw, teilw, breit, picture1, picture2, stereo, surround, zwei, sound1;
        const char* bild;
        const char* ton;
    };
    const Case cases[] = {
        {true, false, true, false, false, true, false, false, false, "S/W Breitbild", "Stereo"},
        {false, true, false, false, true, false, true, true, true, "Teilw. S/W Letterbox", "Surround Zweikanal Dolby"},
        {false, false, false, true, false, false, false, false, false, "", ""}, // option 1 has no name
    };
    for (const Case& c : cases) {
        TAufnInfo info;
        info.SW = c.sw, info.TeilwSW = c.teilw, info.Breitbild = c.breit;
        info.BildOptionen[0] = c.picture1, info.BildOptionen[1] = c.picture2;
        info.Stereo = c.stereo, info.Surround = c.surround, info.Zweikanal = c.zwei;
        info.TonOptionen[0] = c.sound1;
        BuildOptionTexts(info, texts);
        EXPECT_EQ(info.BildInfos, QString::fromLatin1(c.bild));
        EXPECT_EQ(info.TonInfos, QString::fromLatin1(c.ton));
    }
}

TEST_F(SiblingImportTest, PersonAndKeywordItems)
{
    Write(QStringLiteral("X_Pers_Infos"), {"LfdNr:I", "Bez:A40", "System:L"}, {{1, "Darsteller", 1}});
    Write(QStringLiteral("X_Pers_P0001"), {"Nr:I", "Name:A30", "Vorname:A30"}, {{1, "Wolf", "Eva"}});
    TFxTable links;
    links.Name = QStringLiteral("X_Pers_L0001");
    links.Fields = FxFields({"AufnNr:I", "Fkt:I", "LfdNr:I", "PersNr:I", "Rolle:A20"});
    links.Records = {{7, 2, 1, 1, "Kommissarin"}};
    links.KeyFields = 3;
    ASSERT_TRUE(WriteParadoxTable(Dir.path(), links));
    Write(QStringLiteral("X_Stw_Infos"), {"LfdNr:I", "Bez:A40", "System:L"}, {{1, "Orte", 0}});
    Write(QStringLiteral("X_Stw_P0001"), {"Nr:I", "Wort:A30"}, {{1, "Hamburg"}});
    TFxTable stwLinks;
    stwLinks.Name = QStringLiteral("X_Stw_L0001");
    stwLinks.Fields = FxFields({"AufnNr:I", "LfdNr:I", "StwNr:I"});
    stwLinks.Records = {{7, 1, 1}};
    stwLinks.KeyFields = 2;
    ASSERT_TRUE(WriteParadoxTable(Dir.path(), stwLinks));
    OpenPersTables(false, QStringLiteral("X_"));
    OpenStwTables(false, QStringLiteral("X_"));

    TLookupInfo function;
    function.Number = 2;
    function.Name = QStringLiteral("Darsteller");
    QString caption, names, withRoles;
    GetPersonenItemWithRoles(7, 1, function, caption, names, withRoles);
    EXPECT_EQ(caption, QStringLiteral("Darsteller"));
    EXPECT_EQ(names, QStringLiteral("Eva\u00A0Wolf"));
    EXPECT_EQ(withRoles, QStringLiteral("Eva\u00A0Wolf (Kommissarin)"));
    GetPersonenItem(7, 3, function, names, caption); // no group 3
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(caption.isEmpty());
    QString text;
    GetStichworteItem(7, 1, caption, text);
    EXPECT_EQ(caption, QStringLiteral("Orte"));
    EXPECT_EQ(text, QStringLiteral("Hamburg"));
    // The default category's groups and functions give no items.
    const TKategorie none;
    GetStichworteItem(7, none.KeywordGroups[0], caption, text);
    EXPECT_TRUE(caption.isEmpty() && text.isEmpty());
    GetPersonenItem(7, none.PersonGroups[0], none.PersonFunctions[0], names, caption);
    EXPECT_TRUE(caption.isEmpty() && names.isEmpty());
}

} // namespace
