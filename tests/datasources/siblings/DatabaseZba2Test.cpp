// The reader of tape organiser version 2 on a mini database: media kinds 2 to 4 with norm and
// length only for cassettes, recordings keyed by "Index" - 1, the option bits and the info
// texts.
#include "ParadoxFixture.h"
#include "TestSupport.h"
#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/siblings/Database_ZBA2.h"
#include "platform/paradox/MyTables.h"

#include <QTemporaryDir>

namespace {

bool Table(const QString& folder, const QString& name, const QStringList& fields,
           std::vector<std::vector<QVariant>> records)
{
    TFxTable t;
    t.Name = name;
    t.Fields = FxFields(fields);
    t.Records = std::move(records);
    return WriteParadoxTable(folder, t);
}

std::vector<QVariant> Recording(int number, int medium, int index, int category, unsigned options)
{
    // LfdNr MediumNr Index TimeCode Laenge VonDatum BisDatum Titel Kategorie Klasse AufnGeraet
    // AufnOpts BildInfo TonInfo BildQualitaet TonQualitaet TonKanalA TonKanalB ExtraTextA..D
    // TechInfos Inhalt Kommentar
    return {number,
            medium,
            index,
            index * 600,
            300,
            (1999 << 16),
            (1999 << 16),
            QStringLiteral("Aufnahme %1").arg(number),
            category,
            1,
            0,
            int(options),
            1,
            1,
            2,
            1,
            0,
            0,
            "",
            "",
            "",
            "",
            "",
            "",
            ""};
}

bool WriteZba2Database(const QString& folder)
{
    bool ok = Table(folder, "ZBA2-Medien",
                    {"LfdNr:I", "MedienArt:S", "Praefix:A5", "Nummer:I", "Titel:A60", "Standort:I", "SymbolQu:I",
                     "SymbolNr:I", "KlassenTitel:L", "ErsterTitel:I", "Infos:A20"},
                    {{1, 2, "V", 1, "Kassette", 1, 0, 0, 0, 0, ""},
                     {2, 3, "D", 2, "DVD", 1, 0, 0, 0, 0, ""},
                     {3, 1, "X", 3, "Keines", 1, 0, 0, 0, 0, ""},
                     {4, 2, "V", 4, "Leere Kassette", 1, 0, 0, 0, 0, ""}});
    ok = ok
        && Table(folder, "ZBA2-Kassetten", {"MediumNr:I", "Laenge:I", "Videonorm:I"},
                 {{1, 0, 2}, {2, 180, 1}, {4, 240, 1}});
    ok = ok
        && Table(folder, "ZBA2-Aufnahmen",
                 {"LfdNr:I",        "MediumNr:I",     "Index:I",       "TimeCode:I",     "Laenge:I",
                  "VonDatum:I",     "BisDatum:I",     "Titel:A60",     "Kategorie:S",    "Klasse:I",
                  "AufnGeraet:I",   "AufnOpts:I",     "BildInfo:I",    "TonInfo:I",      "BildQualitaet:I",
                  "TonQualitaet:I", "TonKanalA:S",    "TonKanalB:S",   "ExtraTextA:A20", "ExtraTextB:A20",
                  "ExtraTextC:A20", "ExtraTextD:A20", "TechInfos:A20", "Inhalt:M20",     "Kommentar:M20"},
                 {Recording(12, 1, 2, 1, (1u << 18) | (1u << 4) | (1u << 5)), Recording(11, 1, 1, 1, 1u << 2),
                  Recording(13, 1, 3, 0, 0), Recording(14, 1, 4, 1, (1u << 10) | (1u << 12)),
                  Recording(21, 2, 1, 1, 0)});
    std::vector<std::vector<QVariant>> categories{
        {1, 1, 1, "Film", "F", "T", "K", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    ok = ok
        && Table(folder, "ZBA2-Kategorien",
                 {"LfdNr:I",    "Basis:I",    "Rang:I",     "Name:A30",   "Kurz:A10",   "LbTitel:A20", "LbKlasse:A20",
                  "PicNr:I",    "System:I",   "StwGrp1:I",  "StwGrp2:I",  "StwGrp3:I",  "StwGrp4:I",   "PersGrp1:I",
                  "PersFkt1:I", "PersGrp2:I", "PersFkt2:I", "PersGrp3:I", "PersFkt3:I", "PersGrp4:I",  "PersFkt4:I",
                  "PersGrp5:I", "PersFkt5:I", "PersGrp6:I", "PersFkt6:I"},
                 categories);
    ok = ok && Table(folder, "ZBA2-Standorte", {"LfdNr:I", "Name:A30"}, {{1, "Archiv"}});
    std::vector<std::vector<QVariant>> options;
    for (int r = 1; r <= 26; ++r)
        options.push_back({r, QStringLiteral("Option %1").arg(r), 2, QVariant()});
    ok = ok && Table(folder, "ZBA2-AufnOpts", {"LfdNr:I", "Text:A30", "System:I", "Symbol:G10"}, options);
    for (const char* name : {"ZBA2-Videonormen", "ZBA2-Klassen", "ZBA2-BildInfos", "ZBA2-TonInfos",
                             "ZBA2-QualitaetBild", "ZBA2-QualitaetTon", "ZBA2-Pers_Fkts"}) {
        std::vector<std::vector<QVariant>> rows;
        for (int i = 1; i <= 2; ++i)
            rows.push_back({i, i, QStringLiteral("%1 %2").arg(QString::fromLatin1(name).mid(5)).arg(i)});
        ok = ok && Table(folder, QString::fromLatin1(name), {"LfdNr:I", "Rang:I", "Name:A30"}, rows);
    }
    return ok;
}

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
