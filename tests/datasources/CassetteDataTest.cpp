#include "base/DataFolders.h"
#include "base/TypedStream.h"
#include "datasources/TWK_Daten.h"
#include "datasources/TWK_Zentral.h"

#include "DataSourceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts every test with an empty medium and a cassette folder of its own.
class CassetteData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        CassetteFolder = FDir.path() + "/Daten/";
        QDir().mkpath(CassetteFolder);
        MediumData = TMediumData();
    }
    void TearDown() override
    {
        MediumData = TMediumData();
        CassetteFolder.clear();
        UserOptionNames = TUserOptionNames();
        OptionSymbols = TOptionSymbols();
    }
    static TAufnInfo& Rec(int i) { return MediumData.Aufn[size_t(i)]; }

    // A recording with every field set to a text of its own.
    static TAufnInfo FullRecording(int n)
    {
        const QString p = QString("R%1-").arg(n);
        TAufnInfo a;
        a.Titel = p + "Titel|Zeile 2";
        a.Kategorie = p + "Kategorie";
        a.Klassifizierung = p + "Klass";
        a.ZusatzText = p + "Zusatz";
        a.Laenge = p + "Länge";
        a.ZeitIndex = p + "Zeit";
        a.LongPlay = true;
        a.Werbung = n % 2 == 0;
        a.BildInfos = p + "Bild";
        a.SW = true;
        a.TeilwSW = false;
        a.Breitbild = true;
        a.BildOptionen = {true, false, true, false, true, false, true};
        a.TonInfos = p + "Ton";
        a.Stereo = true;
        a.Surround = false;
        a.Zweikanal = true;
        a.TonOptionen = {true, true, true, true, true, true, true};
        a.ExtraOptionen = {true, true, false, false};
        a.Datum = p + "Datum";
        a.Uhrzeit = p + "Uhrzeit";
        a.Sender = p + "Sender";
        a.Thema = p + "Thema";
        a.Land = p + "Land";
        a.Jahre = p + "Jahre";
        a.Fassung = p + "Fassung";
        a.FilmLaenge = p + "FilmLänge";
        a.Wertung = 2;
        a.Regie = p + "Regie";
        a.Musik = p + "Musik";
        a.Darsteller = p + "Darsteller";
        a.DarstellerRollen = p + "DarstR";
        a.StammDarsteller = p + "Stamm";
        a.StammRollen = p + "StammR";
        a.GastDarsteller = p + "Gast";
        a.GastRollen = p + "GastR";
        a.Moderation = p + "Moderation";
        a.Komponist = p + "Komponist";
        a.Interpret = p + "Interpret";
        a.Autor = p + "Autor";
        for (int g = 0; g < 6; ++g)
            a.PersonenGruppen[size_t(g)] = {p + QString("PG%1").arg(g), p + QString("PT%1").arg(g)};
        for (int g = 0; g < 4; ++g)
            a.StichwortGruppen[size_t(g)] = {p + QString("SG%1").arg(g), p + QString("ST%1").arg(g)};
        a.Inhalt = p + "Inhalt";
        a.Kommentar = p + "Kommentar";
        a.FSK = p + "FSK";
        a.Staffel = p + "Staffel";
        a.FolgeNr = p + "Folge";
        return a;
    }

    static void FillMedium(int count)
    {
        MediumData.Medium = {"VHS", "-", "042", "Urlaub|Sommer", "240 min", "PAL", "Regal 3"};
        MediumData.Count = count;
        for (int i = 0; i < count; ++i)
            MediumData.Aufn[size_t(i)] = FullRecording(i);
        MediumData.SourceKind = msHomeVideo;
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(CassetteData, MediumTexts)
{
    struct Case {
        QString prefix;
        const char* complete;
    };
    for (const Case& c : {Case{"VHS", "VHS-042"}, Case{"", "042"}, Case{"   ", "042"}}) {
        MediumData.Medium = {c.prefix, "-", "042", "Teil 1|Teil 2", "", "NTSC", "Keller"};
        EXPECT_EQ(GetKassInfoStr(0xF101, false), c.complete);
    }
    EXPECT_EQ(JoinIfNotEmpty(" x ", "/", "7"), " x /7");
    EXPECT_EQ(GetKassInfoStr(0xF102, false), "042");
    EXPECT_EQ(GetKassInfoStr(0xF103, false), "   ");
    EXPECT_EQ(GetKassInfoStr(0xF104, true), "Teil 1\n\rTeil 2");
    EXPECT_EQ(GetKassInfoStr(0xF104, false), "Teil 1 Teil 2");
    EXPECT_EQ(GetKassInfoStr(0xF105, false), "");
    EXPECT_EQ(GetKassInfoStr(0xF105, false, "k. A."), "k. A.");
    EXPECT_EQ(GetKassInfoStr(0xF106, false), "NTSC");
    EXPECT_EQ(GetKassInfoStr(0xF107, false), "Keller");
    EXPECT_EQ(GetKassInfoStr(0xF110, false), "<? Daten-Quelle ?>");
    EXPECT_EQ(GetKassInfoStr(0xF340, false), "<? Daten-Quelle ?>");
    EXPECT_EQ(GetKassInfoStr(0xF201, false), "GetKassInfoStr: ??? ID = 61953 ???");
}

TEST_F(CassetteData, RecordingTexts)
{
    MediumData.Count = 2;
    TAufnInfo& a = Rec(0);
    a.Titel = "Teil 1|Teil 2";
    a.Regie = "Lang";
    a.Darsteller = "Brühl";
    a.Wertung = 3;
    a.LongPlay = true;
    a.TeilwSW = true;
    a.Zweikanal = true;
    a.Werbung = true;
    a.Thema = "Krimi";
    a.TonOptionen[4] = true;
    a.BildOptionen[1] = true;
    a.PersonenGruppen[0] = {"Kamera", "Ballhaus"};
    a.PersonenGruppen[4] = {"Schnitt", ""};
    a.PersonenGruppen[5] = {"Ton", "Hansen"};
    a.StichwortGruppen[2] = {"Ort", "Berlin"};
    UserOptionNames.Sound[4] = "DTS";
    UserOptionNames.Picture[1] = "Farbe";
    Rec(1).Wertung = 4;
    struct Case {
        int code;
        int index;
        bool multiLine;
        const char* defaultText;
        QString text;
    };
    const Case cases[] = {
        {0xF201, 0, true, "", "Teil 1\n\rTeil 2"},
        {0xF201, 0, false, "", "Teil 1 Teil 2"},
        {0xF204, 0, false, "", "1"},
        {0xF204, 1, false, "", "2"},
        {0xF201, 1, false, "", ""},
        {0xF201, 1, false, "leer", "leer"},
        {0xF201, 2, false, "", ""}, // at the count
        {0xF201, 16, false, "-", "-"},
        {0xF201, -1, false, "", ""},
        {0xF207, 0, false, "", "LongPlay"},
        {0xF207, 1, false, "", ""},
        {0xF213, 0, false, "", "Teilw. S/W"},
        {0xF214, 0, false, "", "Teilw. S/W"},
        {0xF211, 0, false, "", ""},
        {0xF225, 0, false, "", "Zweikanal"},
        {0xF230, 0, false, "", "Werbung"},
        {0xF231, 0, false, "", "Werbung"},
        {0xF232, 0, false, "", "J"},
        {0xF232, 1, false, "", ""},
        {0xF304, 0, false, "", "Krimi"},
        {0xF303, 0, false, "", "Krimi"},
        {0xF252, 0, false, "", "DTS"}, // sound option 5, text
        {0xF253, 0, false, "", "DTS"}, // and symbol code
        {0xF254, 0, false, "", ""},    // sound option 6
        {0xF219, 0, false, "", "Farbe"},
        {0xF217, 0, false, "", ""},
        {0xF310, 0, false, "", "Regie: Lang\n\rDarsteller: Brühl"},
        {0xF310, 1, false, "niemand", "niemand"},
        {0xF320, 0, false, "", "Kamera: Ballhaus\n\rTon: Hansen"},
        {0xF321, 0, false, "", "Ballhaus"},
        {0xF326, 0, false, "", "Hansen"},
        {0xF330, 0, false, "", "Ort: Berlin"},
        {0xF333, 0, false, "", "Berlin"},
        {0xF340, 0, false, "", "<? Daten-Quelle ?>"},
        {0xF208, 0, false, "", "GetAufnInfoStr: ??? ID = 61960 ???"},
        {0x1234, 0, false, "", "GetAufnInfoStr: ??? ID = 4660 ???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAufnInfoStr(c.code, c.index, c.multiLine, c.defaultText), c.text)
            << std::hex << c.code << std::dec << " index " << c.index;
}

TEST_F(CassetteData, PersonsListOrder)
{
    MediumData.Count = 1;
    TAufnInfo& a = Rec(0);
    a.Autor = "9";
    a.Interpret = "8";
    a.Komponist = "7";
    a.Moderation = "6";
    a.GastDarsteller = "5";
    a.StammDarsteller = "4";
    a.Darsteller = "3";
    a.Musik = "2";
    a.Regie = "1";
    EXPECT_EQ(GetAufnInfoStr(0xF310, 0, false),
              "Regie: 1\n\rMusik: 2\n\rDarsteller: 3\n\rStamm: 4\n\rGast: 5\n\rModeration: 6\n\rKomponist: 7\n\r"
              "Interpret: 8\n\rAutor: 9");
}

TEST_F(CassetteData, Captions)
{
    MediumData.Count = 1;
    Rec(0).PersonenGruppen[1].Name = "Kamera";
    Rec(0).StichwortGruppen[3].Name = "Orte";
    struct Case {
        int code;
        const char* caption;
    };
    const Case cases[] = {
        {0xF201, "Titel"},
        {0xF204, "Pos"},
        {0xF205, "Zeit-Index"},
        {0xF206, "Länge"},
        {0xF207, ""},
        {0xF20B, "Uhrzeit"},
        {0xF210, "Bild-Infos"},
        {0xF220, "Ton-Infos"},
        {0xF211, ""},
        {0xF229, ""},
        {0xF266, ""},
        {0xF230, ""},
        {0xF232, "Wertung"},
        {0xF234, "Kommentar"},
        {0xF302, "Orig.-Titel"},
        {0xF307, "FilmLaenge"},
        {0xF30B, "Folge-Nr."},
        {0xF310, ""},
        {0xF320, ""},
        {0xF330, ""},
        {0xF313, "Darsteller"},
        {0xF319, "Autor"},
        {0xF322, "Kamera"},
        {0xF334, "Orte"},
        {0xF335, "Darst. + Rolle"},
        {0xF337, "Gast + Rolle"},
        {0xF212, "GetAufnInfoLabel: ??? ID = 61970 ???"},
        {0xF22A, "GetAufnInfoLabel: ??? ID = 61994 ???"},
        {0xF231, "GetAufnInfoLabel: ??? ID = 62001 ???"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAufnInfoLabel(c.code, 0), c.caption) << std::hex << c.code;
    EXPECT_EQ(GetAufnInfoLabel(0xF201, 1), "");
}

TEST_F(CassetteData, Symbols)
{
    OptionSymbols.BuiltIn[osLongPlay] = QImage(4, 4, QImage::Format_ARGB32);
    OptionSymbols.BuiltIn[osLongPlay].fill(Qt::red);
    OptionSymbols.Sound[6] = QImage(3, 3, QImage::Format_ARGB32);
    MediumData.Count = 1;
    Rec(0).LongPlay = true;
    QImage bitmap;
    EXPECT_TRUE(GetAufnInfoBitmap(0xF208, 0, bitmap));
    EXPECT_EQ(bitmap, OptionSymbols.BuiltIn[osLongPlay]);
    bitmap = QImage();
    EXPECT_FALSE(GetAufnInfoBitmap(0xF257, 0, bitmap)); // sound option 7 not set
    EXPECT_EQ(bitmap.size(), QSize(3, 3));              // its symbol is handed out all the same
    Rec(0).TonOptionen[6] = true;
    EXPECT_TRUE(GetAufnInfoBitmap(0xF257, 0, bitmap));
    bitmap = QImage();
    EXPECT_FALSE(GetAufnInfoBitmap(0xF207, 0, bitmap)); // a text code
    EXPECT_FALSE(GetAufnInfoBitmap(0xF256, 0, bitmap));
    EXPECT_FALSE(GetAufnInfoBitmap(0xF208, 1, bitmap)); // past the count
    EXPECT_TRUE(bitmap.isNull());
}

TEST_F(CassetteData, FileRoundTripKeepsTheStoredValues)
{
    FillMedium(3);
    const TMediumData written = MediumData;
    WriteCassetteFile();
    const QString name = "K_VHS042.hwd";
    ASSERT_TRUE(QFile::exists(CassetteFolder + name));
    MediumData = TMediumData();
    ASSERT_TRUE(ReadCassetteFile(name));
    EXPECT_EQ(MediumData.Medium, written.Medium);
    EXPECT_EQ(MediumData.Count, 3);
    EXPECT_EQ(MediumData.SourceKind, msCassetteFile);
    for (int i = 0; i < 3; ++i) {
        // Only the 29 stored values come back.
        TAufnInfo expected;
        const TAufnInfo& w = written.Aufn[size_t(i)];
        expected.Titel = w.Titel;
        expected.Kategorie = w.Kategorie;
        expected.Klassifizierung = w.Klassifizierung;
        expected.ZusatzText = w.ZusatzText;
        expected.Laenge = w.Laenge;
        expected.ZeitIndex = w.ZeitIndex;
        expected.LongPlay = w.LongPlay;
        expected.Werbung = w.Werbung;
        expected.SW = w.SW;
        expected.TeilwSW = w.TeilwSW;
        expected.Breitbild = w.Breitbild;
        expected.Stereo = w.Stereo;
        expected.Surround = w.Surround;
        expected.Zweikanal = w.Zweikanal;
        expected.Thema = w.Thema;
        expected.Land = w.Land;
        expected.Jahre = w.Jahre;
        expected.Fassung = w.Fassung;
        expected.FilmLaenge = w.FilmLaenge;
        expected.Wertung = w.Wertung;
        expected.Regie = w.Regie;
        expected.Musik = w.Musik;
        expected.Darsteller = w.Darsteller;
        expected.Moderation = w.Moderation;
        expected.PersonenGruppen[0] = w.PersonenGruppen[0];
        expected.PersonenGruppen[1] = w.PersonenGruppen[1];
        expected.Inhalt = w.Inhalt;
        EXPECT_EQ(MediumData.Aufn[size_t(i)], expected) << i;
    }
    for (int i = 3; i < MaxRecordings; ++i)
        EXPECT_EQ(MediumData.Aufn[size_t(i)], TAufnInfo()) << i;
}

TEST_F(CassetteData, FileLayout)
{
    MediumData.Medium = {"", "", "7", "", "", "", ""};
    MediumData.Count = 1;
    Rec(0).Titel = "A";
    Rec(0).Wertung = 300;
    const QByteArray bytes = CassetteFileData(MediumData);
    // Signature, version 1, the seven medium texts, count 1.
    const QByteArray head = QByteArray("\x06\x0B@@ZHW-HWD@@\x02\x01", 15)
        + QByteArray("\x06\x00\x06\x00\x06\x01"
                     "7",
                     7)
        + QByteArray("\x06\x00\x06\x00\x06\x00\x06\x00", 8) + QByteArray("\x02\x01", 2);
    ASSERT_TRUE(bytes.startsWith(head));
    // Recording: six texts, eight Booleans, five texts, the rating, then nine texts.
    QByteArray rec = QByteArray("\x06\x01"
                                "A",
                                3);
    for (int i = 0; i < 5; ++i)
        rec += QByteArray("\x06\x00", 2);
    rec += QByteArray(8, '\x08');
    for (int i = 0; i < 5; ++i)
        rec += QByteArray("\x06\x00", 2);
    rec += QByteArray("\x03\x2C\x01", 3);
    for (int i = 0; i < 9; ++i)
        rec += QByteArray("\x06\x00", 2);
    EXPECT_EQ(bytes.mid(head.size()), rec);
}

TEST_F(CassetteData, RefusedFilesLeaveTheDataAlone)
{
    FillMedium(2);
    const QByteArray good = CassetteFileData(MediumData);
    const TMediumData before = MediumData;
    const auto withCount = [&](qint32 count) {
        TWriter w;
        w.WriteString(QStringLiteral("@@ZHW-HWD@@"));
        w.WriteInteger(1);
        for (int i = 0; i < 7; ++i)
            w.WriteString(QStringLiteral("neu"));
        w.WriteInteger(count);
        return w.TakeData();
    };
    QByteArray version2 = good;
    version2[14] = 2;
    QByteArray signature = good;
    signature[3] = 'X';
    const QByteArray cases[] = {version2,      signature,     good.left(good.size() - 5),
                                good.left(40), withCount(17), withCount(-1),
                                withCount(16), QByteArray()};
    int i = 0;
    for (const QByteArray& bytes : cases) {
        EXPECT_FALSE(ReadCassetteData(bytes)) << i;
        EXPECT_EQ(MediumData.Medium, before.Medium) << i;
        EXPECT_EQ(MediumData.Count, before.Count) << i;
        EXPECT_EQ(MediumData.Aufn, before.Aufn) << i;
        EXPECT_EQ(MediumData.SourceKind, msHomeVideo) << i;
        ++i;
    }
    // A count of 0 is a medium without recordings.
    ASSERT_TRUE(ReadCassetteData(withCount(0)));
    EXPECT_EQ(MediumData.Count, 0);
    EXPECT_EQ(MediumData.Medium.Titel, "neu");
    EXPECT_EQ(MediumData.Aufn[0], TAufnInfo());
}

TEST_F(CassetteData, NamesThatWouldLeaveTheFolderAreRefused)
{
    struct Case {
        QString prefix;
        QString number;
        QString name;
    };
    const Case cases[] = {
        {"VHS", "042", "K_VHS042.hwd"},
        {"", "1", "K_1.hwd"},
        {"../", "1", ""},
        {"a/b", "1", ""},
        {"a\\b", "1", ""},
        {"VHS", "..", ""},
        {"VHS", "1\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CassetteFileNameOf(c.prefix, c.number), c.name) << c.prefix.toStdString();
    EXPECT_EQ(CassetteFilePath("K_1.hwd"), QDir::cleanPath(CassetteFolder + "K_1.hwd"));
    for (const char* name : {"../K_1.hwd", "/etc/passwd", "sub/K_1.hwd", "..", ""})
        EXPECT_EQ(CassetteFilePath(name), "") << name;

    // Nothing is written outside, and the message says why.
    FillMedium(1);
    MediumData.Medium.Praefix = "../../";
    try {
        WriteCassetteFile();
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_TRUE(e.Message().startsWith("Die Kassetten-Nummer")) << e.Message().toStdString();
    }
    EXPECT_FALSE(DeleteCassetteFile());
    EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(CassetteFolder).entryList(QDir::Files).isEmpty());

    // A file outside the cassette folder is not read through a crafted name.
    MediumData.Medium.Praefix = "X";
    CassetteFolder = FDir.path() + "/";
    WriteCassetteFile();
    CassetteFolder = FDir.path() + "/Daten/";
    ASSERT_TRUE(QFile::exists(FDir.path() + "/K_X042.hwd"));
    MediumData.Medium.Titel = "unverändert";
    EXPECT_FALSE(ReadCassetteFile("../K_X042.hwd"));
    EXPECT_EQ(MediumData.Medium.Titel, "unverändert");
}

TEST_F(CassetteData, DeleteAndClear)
{
    FillMedium(2);
    WriteCassetteFile();
    ASSERT_TRUE(QFile::exists(CassetteFolder + "K_VHS042.hwd"));
    EXPECT_TRUE(DeleteCassetteFile());
    EXPECT_FALSE(QFile::exists(CassetteFolder + "K_VHS042.hwd"));
    EXPECT_FALSE(DeleteCassetteFile());
    EXPECT_FALSE(ReadCassetteFile("K_VHS042.hwd"));
    ClearMediumData();
    EXPECT_EQ(MediumData.Count, 0);
    EXPECT_EQ(MediumData.Aufn[1], TAufnInfo());
    EXPECT_EQ(MediumData.Medium.Nummer, "042");
}
