// The reader of home video version 5 on a mini database: media kinds and part numbers, the
// 16-title cap in "Index" order, recording data from its own table, the option bits above 15,
// base kinds with side tables of their own, and pictures from files inside the picture folder.
#include "SiblingFixture.h"
#include "TestSupport.h"
#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/Database_ZFR5.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/paradox/MyTables.h"

#include <QTemporaryDir>

namespace {

class DatabaseZfr5Test : public ::testing::Test {
protected:
    static QTemporaryDir* Dir;
    TDatabaseZFR5 Reader;

    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ASSERT_TRUE(WriteZfr5Database(Dir->path()));
    }
    static void TearDownTestSuite() { delete Dir; }

    void SetUp() override
    {
        TSiblingImport& data = ImportZFR();
        data.Clear();
        data.DatabaseFolder = Dir->filePath(QStringLiteral("DB"));
        data.PictureFolder = Dir->filePath(QStringLiteral("Bilder/"));
        data.Numbers = TKassNrSettings();
        data.Numbers.Unique = false;
        ASSERT_EQ(Reader.Setup(), 0);
        ASSERT_TRUE(Reader.Open());
        Reader.Load();
        OpenStwTables(false, QStringLiteral("ZFR5-"));
        OpenPersTables(false, QStringLiteral("ZFR5-"));
        SetFixedPersonsZFR();
    }
    void TearDown() override
    {
        Reader.Close();
        CloseStwTables();
        ClosePersTables();
        ImportZFR().Clear();
        CloseAllTables();
        ClearMediumData();
        UserOptionNames = TUserOptionNames();
    }
    const TKassInfo* Medium(int record) { return ImportZFR().FindKassInfo(record); }
};

QTemporaryDir* DatabaseZfr5Test::Dir = nullptr;

TEST_F(DatabaseZfr5Test, MediaOfKinds157WithPartNumbers)
{
    QStringList texts;
    for (const TKassInfo* info : ImportZFR().DisplayList())
        texts << ImportZFR().GetKassNrText(info);
    EXPECT_EQ(texts, QStringList({"A-007", "B-003.2", "C-001"}));
    EXPECT_EQ(Reader.GetTitelNr(Medium(1), 1), -1); // before the first load
    Reader.LoadMedium(Medium(2));
    EXPECT_EQ(MediumData.Medium.Nummer, QStringLiteral("003.2"));
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("45"));
    EXPECT_EQ(MediumData.Count, 0);
    EXPECT_EQ(MediumData.Medium.Standort, QStringLiteral("Keller"));
    EXPECT_EQ(UserOptionNames.Extra[3], QStringLiteral("Option 28"));
}

TEST_F(DatabaseZfr5Test, SixteenTitlesInIndexOrder)
{
    Reader.LoadMedium(Medium(1));
    ASSERT_EQ(MediumData.Count, 16);
    QStringList titles;
    for (int i = 0; i < 16; ++i)
        titles << MediumData.Aufn[size_t(i)].Titel;
    QStringList expected;
    for (int index : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        expected << QStringLiteral("Titel %1").arg(100 + index);
    EXPECT_EQ(titles, expected); // 1112 shares Index 12 with 112 and is dropped
    EXPECT_EQ(Reader.GetTitelNr(Medium(1), 5), 106);
    EXPECT_EQ(Reader.GetTitelNr(Medium(1), 18), 120);
    EXPECT_EQ(Reader.GetTitelNr(Medium(1), 19), -1);
    // The length of the title read last: Index 18.
    EXPECT_EQ(MediumData.Medium.Laenge, QString::number((18 * 600 + 300) / 60));
    const TAufnInfo& first = MediumData.Aufn[0];
    EXPECT_EQ(first.Datum, PartialDateToStr(TPartialDate{1, 5, 2004}, true));
    EXPECT_EQ(first.Uhrzeit, QStringLiteral("06:00"));
    EXPECT_EQ(first.Sender, QStringLiteral("TVSender 3"));
    EXPECT_EQ(first.Land, QStringLiteral("Frankreich"));
    EXPECT_EQ(first.FSK, QStringLiteral("16"));
    EXPECT_EQ(first.Thema, QStringLiteral("GenresS 2"));
    EXPECT_EQ(first.PersonenGruppen[0].Name, QStringLiteral("Darsteller"));
}

TEST_F(DatabaseZfr5Test, TitlesWithoutRecordingDataAndHighOptionBits)
{
    Reader.LoadMedium(Medium(4));
    ASSERT_EQ(MediumData.Count, 2);
    const TAufnInfo& a = MediumData.Aufn[0];
    EXPECT_TRUE(a.Datum.isEmpty() && a.Uhrzeit.isEmpty() && a.Sender.isEmpty());
    // Bit 21: sound info 5 only.
    EXPECT_TRUE(a.TonOptionen[4]);
    EXPECT_FALSE(a.BildOptionen[5]);
    EXPECT_EQ(std::count(a.TonOptionen.begin(), a.TonOptionen.end(), true), 1);
    EXPECT_EQ(std::count(a.BildOptionen.begin(), a.BildOptionen.end(), true), 0);
    EXPECT_EQ(a.TonInfos, QStringLiteral("Option 22"));
    // Base kind 12: the film row with its own side table.
    const TAufnInfo& b = MediumData.Aufn[1];
    EXPECT_EQ(b.Kategorie, QStringLiteral("Kategorie 12"));
    EXPECT_EQ(b.Land, QStringLiteral("Italien"));
    EXPECT_EQ(b.Jahre, QStringLiteral("1966/1968"));
    EXPECT_EQ(b.FSK, QStringLiteral("18"));
    EXPECT_EQ(b.Thema, QStringLiteral("GenresS 2"));
    EXPECT_TRUE(b.SW && b.Stereo);
    EXPECT_EQ(b.Datum, QStringLiteral("2006"));
    // Length: no medium length; the title read last (Index 2).
    EXPECT_EQ(MediumData.Medium.Laenge, QString::number((2 * 600 + 300) / 60));
}

TEST_F(DatabaseZfr5Test, PicturesFromFilesInsideThePictureFolder)
{
    std::unique_ptr<TGPBitmap> picture;
    ASSERT_TRUE(Reader.LoadTitelBild(101, 1, picture));
    EXPECT_EQ(picture->Image().pixel(1, 1), qRgb(10, 200, 10));
    ASSERT_TRUE(Reader.LoadTitelBild(101, 2, picture)); // "Unter\bild2.bmp"
    EXPECT_EQ(picture->Image().pixel(1, 1), qRgb(10, 10, 200));
    TGPBitmap* kept = picture.get();
    EXPECT_FALSE(Reader.LoadTitelBild(101, 3, picture)); // "..\geheim.bmp" leaves the folder
    EXPECT_FALSE(Reader.LoadTitelBild(101, 4, picture)); // an absolute name
    EXPECT_FALSE(Reader.LoadTitelBild(101, 5, picture));
    EXPECT_FALSE(Reader.LoadTitelBild(102, 1, picture));
    EXPECT_EQ(picture.get(), kept);
}

TEST(SiblingPicturePath, NamesThatLeaveTheFolderAreRefused)
{
    const QString folder = QStringLiteral("/daten/Bilder/");
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "/daten/Bilder/a.bmp"},
        {"Unter\\a.bmp", "/daten/Bilder/Unter/a.bmp"},
        {"x\\..\\a.bmp", ""},
        {"..\\a.bmp", ""},
        {"C:\\a.bmp", ""},
        {"\\a.bmp", ""},
        {"", ""},
        {"a/../../b.bmp", ""},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(SiblingPicturePath(folder, QString::fromLatin1(name)), QString::fromLatin1(path)) << name;
}

} // namespace
