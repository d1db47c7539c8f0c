// The reader of home video version 4 on a mini database: the cassette list, the 14-recording
// cap, the length fallback, the items of every category, option bits, pictures and the open
// errors.
#include "ParadoxFixture.h"
#include "SiblingFixture.h"
#include "TestSupport.h"
#include "base/MyDate.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"
#include "datasources/siblings/Database_ZFR4.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/paradox/MyTables.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString Nb(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0xA0));
}

class DatabaseZfr4Test : public ::testing::Test {
protected:
    static QTemporaryDir* Dir;
    TDatabaseZFR4 Reader;

    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ASSERT_TRUE(WriteZfr4Database(Dir->path()));
    }
    static void TearDownTestSuite() { delete Dir; }

    void SetUp() override
    {
        ImportZFR().Clear();
        ImportZFR().DatabaseFolder = Dir->path();
        ImportZFR().Numbers = TKassNrSettings();
        ASSERT_EQ(Reader.Setup(), 0);
        ASSERT_TRUE(Reader.Open());
        Reader.Load();
        CurrentDatabaseFolder = Dir->path();
        OpenStwTables(false, QStringLiteral("ZFR_"));
        OpenPersTables(false, QStringLiteral("ZFR_"));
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
    void Load(int record) { Reader.LoadKassette(ImportZFR().FindKassInfo(record)); }
};

QTemporaryDir* DatabaseZfr4Test::Dir = nullptr;

TEST_F(DatabaseZfr4Test, CassetteListAndMediumItems)
{
    const TSiblingImport& data = ImportZFR();
    std::vector<int> records;
    for (const TKassInfo* info : data.DisplayList())
        records.push_back(info->RecordNumber);
    EXPECT_EQ(records, (std::vector<int>{6, 2, 1, 5})); // unique numbers: by number; Art 2 left out
    EXPECT_EQ(data.FindKassInfo(2)->Length, 90 * 60);
    EXPECT_EQ(data.Prefixes(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(UserOptionNames.Picture[0], QStringLiteral("Option 7"));
    EXPECT_TRUE(UserOptionNames.Picture[1].isEmpty()); // record 8 without System bit 1

    Load(2);
    EXPECT_EQ(MediumData.SourceKind, msHomeVideo);
    EXPECT_EQ(MediumData.Medium.Praefix, QStringLiteral("B"));
    EXPECT_EQ(MediumData.Medium.Trenner, QStringLiteral("-"));
    EXPECT_EQ(MediumData.Medium.Nummer, QStringLiteral("003"));
    EXPECT_EQ(MediumData.Medium.Videonorm, QStringLiteral("Videonorm 2"));
    EXPECT_TRUE(MediumData.Medium.Standort.isEmpty()); // location 9 is not in the list
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("90"));
    ASSERT_EQ(MediumData.Count, 1);
    // The class title: the first recording's classification.
    EXPECT_EQ(MediumData.Medium.Titel, QStringLiteral("Klassen 1"));
    Load(1);
    EXPECT_EQ(MediumData.Medium.Titel, QStringLiteral("Filme 1"));
    EXPECT_EQ(MediumData.Medium.Standort, QStringLiteral("Regal A"));
    // Nothing happens for no cassette.
    Reader.LoadKassette(nullptr);
    EXPECT_EQ(MediumData.Medium.Titel, QStringLiteral("Filme 1"));
}

TEST_F(DatabaseZfr4Test, FourteenRecordingsInIndexOrderAndTheLengthFallback)
{
    Load(1);
    ASSERT_EQ(MediumData.Count, 14);
    QStringList titles;
    for (int i = 0; i < 14; ++i)
        titles << MediumData.Aufn[size_t(i)].Titel;
    // Positions 1 to 16 without 3 and 10 (no category).
    QStringList expected;
    for (int p : {1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16})
        expected << QStringLiteral("Titel %1").arg(100 + p);
    EXPECT_EQ(titles, expected);
    for (int i = 14; i < MaxRecordings; ++i)
        EXPECT_TRUE(MediumData.Aufn[size_t(i)].Titel.isEmpty());
    // Length 0: the record after the 14th loaded (position 17) gives 17 * 600 + 300 seconds.
    EXPECT_EQ(MediumData.Medium.Laenge, QString::number((17 * 600 + 300) / 60));
    // Three recordings: the walk reached the end; the last gives 5400 + 1800.
    Load(5);
    EXPECT_EQ(MediumData.Count, 3);
    EXPECT_EQ(MediumData.Medium.Laenge, QStringLiteral("120"));
    EXPECT_EQ(Reader.GetAufnahmeNr(ImportZFR().FindKassInfo(5), 5), 503);
    EXPECT_EQ(Reader.GetAufnahmeNr(ImportZFR().FindKassInfo(5), 2), 502);
    EXPECT_EQ(Reader.GetAufnahmeNr(ImportZFR().FindKassInfo(1), 3), 104);
    EXPECT_EQ(Reader.GetAufnahmeNr(nullptr, 1), -1);
}

TEST_F(DatabaseZfr4Test, RecordingItemsAndOptionBits)
{
    Load(5);
    const TAufnInfo& r = MediumData.Aufn[0];
    EXPECT_EQ(r.Titel, QStringLiteral("Titel 501"));
    EXPECT_EQ(r.Kategorie, QStringLiteral("Kategorie 2"));
    EXPECT_EQ(r.Klassifizierung, QStringLiteral("Klassen 1"));
    EXPECT_EQ(r.ZusatzText, QStringLiteral("Zusatz 501"));
    EXPECT_EQ(r.Laenge, QStringLiteral("30:00"));      // format 3, [M]MM:SS
    EXPECT_EQ(r.ZeitIndex, QStringLiteral("0:00:00")); // format 4, H:MM:SS
    EXPECT_EQ(r.Datum, PartialDateToStr(TPartialDate{14, 3, 1985}, true));
    EXPECT_EQ(r.Uhrzeit, QStringLiteral("20:15"));
    EXPECT_EQ(r.Sender, QStringLiteral("TVSender 2"));
    EXPECT_EQ(r.Inhalt, QStringLiteral("Inhalt 501"));
    EXPECT_EQ(r.Wertung, 3);
    // 0x0208: S/W and Stereo.
    EXPECT_TRUE(r.SW);
    EXPECT_TRUE(r.Stereo);
    EXPECT_FALSE(r.LongPlay || r.Werbung || r.TeilwSW || r.Breitbild || r.Surround || r.Zweikanal);
    EXPECT_EQ(r.BildInfos, QStringLiteral("S/W"));
    EXPECT_EQ(r.TonInfos, QStringLiteral("Stereo"));
}

TEST_F(DatabaseZfr4Test, ItemsOfEveryCategory)
{
    Load(6);
    ASSERT_EQ(MediumData.Count, 11);
    const QString lang = Nb("Fritz_Lang"), dietrich = Nb("Marlene_Dietrich"), weill = Nb("Kurt_Weill");
    struct Row {
        int category;
        QString thema, land, jahre, fassung, fsk;
        QString regie, darsteller, darstellerRollen, musik, komponist;
        QString extra; // category 2: Staffel/FolgeNr/Film-Länge; others: Film-Länge
    };
    const Row rows[] = {
        {1, "GenresS 2", "Deutschland", "1985/1987", "Fassung 2", "12", lang, dietrich, dietrich + Nb(" (Lola_Lola)"),
         weill, "", "90"},
        {2, "GenresS 2", "USA", "1990", "", "16", lang, "", "", "", "", "2/14/45"},
        {3, "ArtReport 2", "", "1999", "", "", "", "", "", "", "", ""},
        {4, "ArtSport 2", "", "", "", "", "", "", "", "", "", ""},
        {5, "ArtUnterhaltung 2", "", "", "", "", "", "", "", "", "", ""},
        {6, "ArtKinder 2", "", "", "", "1999", "", "", "", "", "", ""},
        {7, "ArtSonst 2", "", "", "", "", "", "", "", "", "", ""},
        {8, "ArtDoku 2", "", "1999", "", "", "", "", "", "", "", ""},
        {9, "MusikStil 2", "Wien", "1991", "", "", "", "", "", "", "", ""},
        {10, "MusikStil 2", "", "", "", "", "", "", "", "", "", ""},
        {11, "GenresB 2", "Bayreuth", "2001", "ArtBuehne 2", "", lang, dietrich, dietrich + Nb(" (Lola_Lola)"), "",
         weill, ""},
    };
    for (const Row& row : rows) {
        const TAufnInfo& r = MediumData.Aufn[size_t(row.category - 1)];
        SCOPED_TRACE(row.category);
        EXPECT_EQ(r.Thema, row.thema);
        EXPECT_EQ(r.Land, row.land);
        EXPECT_EQ(r.Jahre, row.jahre);
        EXPECT_EQ(r.Fassung, row.fassung);
        EXPECT_EQ(r.FSK, row.fsk);
        EXPECT_EQ(r.Regie, row.regie);
        EXPECT_EQ(r.Darsteller, row.darsteller);
        EXPECT_EQ(r.DarstellerRollen, row.darstellerRollen);
        EXPECT_EQ(r.Musik, row.musik);
        EXPECT_EQ(r.Komponist, row.komponist);
        EXPECT_EQ(row.category == 2 ? r.Staffel + "/" + r.FolgeNr + "/" + r.FilmLaenge : r.FilmLaenge, row.extra);
        // Moderation and author use groups 3 and 4, which this database does not have.
        EXPECT_TRUE(r.Moderation.isEmpty());
        EXPECT_TRUE(r.Autor.isEmpty());
    }
    // Category 2: the regular and guest casts with and without roles.
    EXPECT_EQ(MediumData.Aufn[1].StammDarsteller, dietrich);
    EXPECT_EQ(MediumData.Aufn[1].StammRollen, dietrich);
    EXPECT_EQ(MediumData.Aufn[1].GastDarsteller, lang);
    // The category's own person and keyword groups.
    const TAufnInfo& first = MediumData.Aufn[0];
    EXPECT_EQ(first.PersonenGruppen[0], (TNamedGroup{"Darsteller", dietrich}));
    EXPECT_EQ(first.PersonenGruppen[1], (TNamedGroup{"Regie", ""})); // group 2 has no director
    EXPECT_EQ(first.PersonenGruppen[2], TNamedGroup());
    EXPECT_EQ(first.StichwortGruppen[0], (TNamedGroup{"Schlagworte", "Berlin, Kabarett"}));
    EXPECT_EQ(MediumData.Aufn[2].StichwortGruppen[0], TNamedGroup());
    // Category 7 has no record: no name, no person or keyword items.
    const TAufnInfo& seven = MediumData.Aufn[6];
    EXPECT_TRUE(seven.Kategorie.isEmpty());
    for (const TNamedGroup& g : seven.PersonenGruppen)
        EXPECT_EQ(g, TNamedGroup());
}

TEST_F(DatabaseZfr4Test, PicturesOfARecording)
{
    std::unique_ptr<TGPBitmap> picture;
    ASSERT_TRUE(Reader.LoadAufnahmeBild(101, 1, picture));
    EXPECT_EQ(picture->Image().pixel(1, 1), qRgb(200, 0, 0));
    ASSERT_TRUE(Reader.LoadAufnahmeBild(101, 2, picture)); // behind the graphic header
    EXPECT_EQ(picture->Image().pixel(1, 1), qRgb(0, 0, 200));
    TGPBitmap* kept = picture.get();
    EXPECT_FALSE(Reader.LoadAufnahmeBild(101, 3, picture));
    EXPECT_FALSE(Reader.LoadAufnahmeBild(102, 1, picture)); // not a picture
    EXPECT_FALSE(Reader.LoadAufnahmeBild(999, 1, picture));
    EXPECT_EQ(picture.get(), kept);
}

TEST(DatabaseZfr4Open, OpenErrorsAreRemembered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteZfr4Database(dir.path()));
    ImportZFR().Clear();
    ImportZFR().DatabaseFolder = dir.path();
    {
        // The home video program has the database open.
        THeldLock other(dir.filePath(QStringLiteral("ZFR_Klassen.DB")), false);
        TDatabaseZFR4 reader;
        EXPECT_FALSE(reader.Open());
        EXPECT_EQ(ImportZFR().LastTabErrorKind, 1);
        EXPECT_TRUE(OpenTablesList.empty());
    }
    QFile::remove(dir.filePath(QStringLiteral("ZFR_Videonorm.DB")));
    TDatabaseZFR4 reader;
    EXPECT_FALSE(reader.Open());
    EXPECT_EQ(ImportZFR().LastTabErrorKind, 0);
    EXPECT_TRUE(OpenTablesList.empty()); // the kept tables were freed again
    QFile::remove(dir.filePath(QStringLiteral("ZFR_Kassetten.PX")));
    EXPECT_FALSE(reader.Open());
    EXPECT_EQ(ImportZFR().LastTabErrorKind, 2);
    ImportZFR().Clear();
}

} // namespace
