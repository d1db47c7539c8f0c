// The reader of tape organiser version 1 on a mini database: the length always from the
// cassette, date ranges, the picture and sound info texts from the lookups, persons.
#include "SiblingFixture.h"
#include "TestSupport.h"
#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/Database_ZBA1.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/paradox/MyTables.h"

#include <QTemporaryDir>

namespace {

class DatabaseZba1Test : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TDatabaseZBA1 Reader;

    void SetUp() override
    {
        ASSERT_TRUE(WriteZba1Database(Dir.path()));
        TSiblingImport& data = ImportZBA();
        data.Clear();
        data.DatabaseFolder = Dir.path();
        data.Numbers = TKassNrSettings();
        ASSERT_EQ(Reader.Setup(), 0);
        ASSERT_TRUE(Reader.Open());
        Reader.Load();
        OpenStwTables(false, QStringLiteral("ZBA_"));
        OpenPersTables(false, QStringLiteral("ZBA_"));
    }
    void TearDown() override
    {
        Reader.Close();
        CloseStwTables();
        ClosePersTables();
        ImportZBA().Clear();
        CloseAllTables();
        ClearMediumData();
    }
};

TEST_F(DatabaseZba1Test, CassettesAndRecordings)
{
    ASSERT_EQ(ImportZBA().DisplayList().size(), 2u);
    Reader.LoadKassette(ImportZBA().FindKassInfo(1));
    EXPECT_EQ(MediumData.SourceKind, msTapeOrganiser);
    EXPECT_EQ(MediumData.Medium.Nummer, QStringLiteral("005"));
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("0")); // no fallback to the recordings
    EXPECT_EQ(MediumData.Medium.Standort, QStringLiteral("Schrank"));
    ASSERT_EQ(MediumData.Count, 2); // the recording without category is skipped
    const TAufnInfo& one = MediumData.Aufn[0];
    EXPECT_EQ(one.Titel, QStringLiteral("Eins"));
    EXPECT_EQ(one.Kategorie, QStringLiteral("Spielfilm"));
    EXPECT_EQ(one.Klassifizierung, QStringLiteral("Klassifizierung 2"));
    EXPECT_TRUE(one.LongPlay);
    EXPECT_EQ(one.Datum, PartialDateToStr(TPartialDate{24, 12, 1989}, true)); // one date
    EXPECT_EQ(one.BildInfos, QStringLiteral("QualitaetBild 1"));
    EXPECT_EQ(one.TonInfos, QStringLiteral("TonInfo 1 / ")); // sound quality 9 is absent
    EXPECT_EQ(one.Inhalt, QStringLiteral("Inhalt eins"));
    EXPECT_EQ(one.PersonenGruppen[0].Name, QStringLiteral("Darsteller"));
    EXPECT_TRUE(one.Thema.isEmpty()); // no genres in this version
    const TAufnInfo& two = MediumData.Aufn[1];
    EXPECT_EQ(two.Datum,
              PartialDateToStr(TPartialDate{1, 2, 1990}, true) + QLatin1Char('-')
                  + PartialDateToStr(TPartialDate{3, 4, 1991}, true));
    EXPECT_EQ(two.TonInfos, QStringLiteral("TonInfo 2 / QualitaetTon 1"));
    EXPECT_EQ(two.Laenge, QStringLiteral("30:00"));
    EXPECT_TRUE(MediumData.Aufn[2].Titel.isEmpty());

    Reader.LoadKassette(ImportZBA().FindKassInfo(2));
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("240"));
    EXPECT_TRUE(MediumData.Medium.Videonorm.isEmpty()); // norm 9 is not in the list
    EXPECT_EQ(MediumData.Count, 0);
}

} // namespace

#include "PackedFolder.h"

#include <QDir>
#include <QFile>

namespace {

// Writes the seeds of the sibling databases' fuzz target (fuzz/corpus/SiblingDatabases) when
// TAFELWERK_WRITE_SEEDS names a folder: the reader's number, then the database folder packed. Run by hand with
// --gtest_also_run_disabled_tests --gtest_filter=SiblingFuzzSeeds.*
TEST(SiblingFuzzSeeds, DISABLED_Write)
{
    const QString target = qEnvironmentVariable("TAFELWERK_WRITE_SEEDS");
    ASSERT_FALSE(target.isEmpty()) << "TAFELWERK_WRITE_SEEDS names no folder";
    const auto seed = [&](const QString& name, char reader, bool (*write)(const QString&), const QString& sub) {
        QTemporaryDir dir;
        ASSERT_TRUE(write(dir.path()));
        QFile file(QDir(target).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1, reader) + PackFolder(dir.filePath(sub)));
    };
    seed(QStringLiteral("zfr4"), 0, WriteZfr4Database, QStringLiteral("."));
    seed(
        QStringLiteral("zfr5"), 1, [](const QString& f) { return WriteZfr5Database(f); }, QStringLiteral("DB"));
    seed(QStringLiteral("zba1"), 2, WriteZba1Database, QStringLiteral("."));
    seed(QStringLiteral("zba2"), 3, WriteZba2Database, QStringLiteral("."));
}

} // namespace
