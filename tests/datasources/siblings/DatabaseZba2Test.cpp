// The reader of tape organiser version 2 on a mini database: media kinds 2 to 4 with norm and
// length only for cassettes, recordings keyed by "Index" - 1, the option bits and the info
// texts.
#include "SiblingFixture.h"
#include "TestSupport.h"
#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/Database_ZBA2.h"
#include "platform/paradox/MyTables.h"

#include <QTemporaryDir>

namespace {

class DatabaseZba2Test : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TDatabaseZBA2 Reader;

    void SetUp() override
    {
        ASSERT_TRUE(WriteZba2Database(Dir.path()));
        TSiblingImport& data = ImportZBA();
        data.Clear();
        data.DatabaseFolder = Dir.path();
        data.Numbers = TKassNrSettings();
        data.Numbers.Digits = 2;
        ASSERT_TRUE(Reader.Open());
        Reader.Load();
    }
    void TearDown() override
    {
        Reader.Close();
        ImportZBA().Clear();
        CloseAllTables();
        ClearMediumData();
    }
    const TKassInfo* Medium(int record) { return ImportZBA().FindKassInfo(record); }
};

TEST_F(DatabaseZba2Test, MediaAndTheirCassetteData)
{
    QStringList numbers;
    for (const TKassInfo* info : ImportZBA().DisplayList())
        numbers << ImportZBA().GetKassNrText(info);
    EXPECT_EQ(numbers, QStringList({"V-01", "D-02", "V-04"})); // "MedienArt" 1 is not a medium
    // "MedienArt" 3: neither norm nor length, even with a cassette record.
    EXPECT_EQ(Medium(2)->VideoNorm, 0);
    EXPECT_EQ(Medium(2)->Length, 0);
    EXPECT_EQ(Medium(4)->Length, 240 * 60);
    Reader.LoadMedium(Medium(2));
    EXPECT_TRUE(MediumData.Medium.Videonorm.isEmpty());
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("15")); // its one recording: 600 + 300 s
    Reader.LoadMedium(Medium(4));
    EXPECT_EQ(MediumData.Count, 0);
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("240"));
    EXPECT_EQ(MediumData.Medium.Videonorm, QStringLiteral("Videonormen 1"));
}

TEST_F(DatabaseZba2Test, RecordingsByIndexWithOptionTexts)
{
    Reader.LoadMedium(Medium(1));
    ASSERT_EQ(MediumData.Count, 3);                                     // 13 has no category
    EXPECT_EQ(MediumData.Aufn[0].Titel, QStringLiteral("Aufnahme 11")); // Index 1 first
    EXPECT_EQ(MediumData.Aufn[1].Titel, QStringLiteral("Aufnahme 12"));
    EXPECT_EQ(MediumData.Aufn[2].Titel, QStringLiteral("Aufnahme 14"));
    EXPECT_EQ(MediumData.Medium.Videonorm, QStringLiteral("Videonormen 2"));
    // Cassette length 0: the recording read last, 4 * 600 + 300 seconds.
    EXPECT_EQ(MediumData.Medium.Laenge, QString::number((4 * 600 + 300) / 60));
    const TAufnInfo& sw = MediumData.Aufn[0];
    EXPECT_TRUE(sw.SW);
    EXPECT_EQ(sw.BildInfos, QStringLiteral("S/W")); // S/W replaces the lookup names
    EXPECT_TRUE(sw.TonInfos.isEmpty());
    EXPECT_EQ(sw.Datum, PartialDateToStr(TPartialDate{0, 0, 1999}, true));
    const TAufnInfo& wide = MediumData.Aufn[1];
    EXPECT_TRUE(wide.Breitbild);
    EXPECT_TRUE(wide.BildOptionen[0]);
    EXPECT_TRUE(wide.ExtraOptionen[0]); // bit 18: extra info 1, in neither text
    EXPECT_EQ(wide.BildInfos, QStringLiteral("BildInfos 1 / QualitaetBild 2 Breitbild Option 6"));
    const TAufnInfo& stereo = MediumData.Aufn[2];
    EXPECT_TRUE(stereo.Stereo && stereo.TonOptionen[0]);
    EXPECT_FALSE(stereo.Surround || stereo.Werbung);
    EXPECT_EQ(stereo.TonInfos, QStringLiteral("Stereo Option 13"));
    EXPECT_EQ(stereo.BildInfos, QStringLiteral("BildInfos 1 / QualitaetBild 2"));
}

} // namespace
