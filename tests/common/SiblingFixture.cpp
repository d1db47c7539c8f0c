/*
 * Builds small Paradox databases of four related programs on disk and enters them in the registry,
 * so that a reader can find them the way it finds an installed one. InstallSiblingDatabase picks
 * the writer by product code, and the registry is touched only after that writer has succeeded.
 * The writers hand rows of plain values to one common table helper and carry a success flag from
 * table to table, so the first failure skips the tables after it and makes the result false.
 * Person and keyword data have the same contents in the four databases and differ only in the
 * prefix of their table names.
 */
#include "SiblingFixture.h"

#include "ParadoxFixture.h"
#include "datasources/TWK_Zentral.h"
#include "platform/registry/Registry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// Puts the rows into a fixture table and writes it to the folder. A field is given as "name:type",
// with a length where the type needs one, as in "Name:A40". Rows carry no names, so their values
// must stand in the order of the fields. The last argument is the number of key fields; links with
// compound keys pass 2 or 3.
bool Table(const QString& folder, const QString& name, const QStringList& fields,
           std::vector<std::vector<QVariant>> records, int keys = 1)
{
    TFxTable t;
    t.Name = name;
    t.Fields = FxFields(fields);
    t.Records = std::move(records);
    t.KeyFields = keys;
    return WriteParadoxTable(folder, t);
}

// Writes a numbered list whose names come from the table's own name behind its first underscore or
// hyphen: "ZFR_GenresB" yields "GenresB 1", "GenresB 2" and so on. A name with neither character
// would be used whole, since indexOf then gives -1 and mid starts at 0.
bool Lookup(const QString& folder, const QString& name, int count, bool withData = false)
{
    std::vector<std::vector<QVariant>> records;
    // Numbering starts at 1, so a reference of 0 finds no row, nor does one above the count.
    // Several fixture records refer to 9 in lists of three rows and thereby cover the unknown
    // entry.
    for (int i = 1; i <= count; ++i) {
        std::vector<QVariant> r{
            i, i,
            QStringLiteral("%1 %2").arg(name.mid(name.indexOf(QRegularExpression("[_-]")) + 1), QString::number(i))};
        if (withData)
            r.push_back(i * 10);
        records.push_back(r);
    }
    return Table(folder, name,
                 withData ? QStringList{"LfdNr:I", "Rang:I", "Name:A40", "Data:I"}
                          : QStringList{"LfdNr:I", "Rang:I", "Name:A40"},
                 records);
}

// The person functions: 1 Regie, 2 Musik, 3 Darsteller, 4 Gast, 5 Stamm, 7 Komponist, 8 Autor,
// 9 Moderation.
bool PersonFunctions(const QString& folder, const QString& name)
{
    // The place in this array decides the function's number, which is the index plus 1. The links
    // written by Groups use these numbers, so a name inserted in the middle would shift the
    // meaning of the links behind it.
    const char* names[] = {"Regie",  "Musik",     "Darsteller", "Gast",      "Stamm",
                           "Kamera", "Komponist", "Autor",      "Moderation"};
    std::vector<std::vector<QVariant>> records;
    for (int i = 1; i <= 9; ++i)
        records.push_back({i, i, names[i - 1], -1});
    return Table(folder, name, {"LfdNr:I", "Rang:I", "Name:A40", "Data:I"}, records);
}

// Person groups 1 and 2 and keyword group 1 with their pools and links; recordings 601..611 and
// 101 have persons of every function in group 1, the composer in group 2, keywords.
bool Groups(const QString& folder, const QString& prefix)
{
    // The number of a group here returns as four digits in the names of its tables: group 1 has
    // its pool in Pers_P0001 and its links in Pers_L0001, group 2 in those ending in 0002. Keyword
    // groups follow the same pattern.
    bool ok = Table(folder, prefix + "Pers_Infos", {"LfdNr:I", "Bez:A40", "System:L"},
                    {{1, "Mitwirkende", 1}, {2, "Musiker", 1}});
    ok = ok
        && Table(folder, prefix + "Pers_P0001", {"Nr:I", "Name:A30", "Vorname:A30"},
                 {{1, "Lang", "Fritz"}, {2, "Dietrich", "Marlene"}, {3, "Albers", ""}});
    ok = ok && Table(folder, prefix + "Pers_P0002", {"Nr:I", "Name:A30", "Vorname:A30"}, {{1, "Weill", "Kurt"}});
    // The recording numbers are the same for each product. The two tape databases number their
    // recordings from 11 to 21, so none of these links meets a recording there, and in the ZFR5
    // tables title 101 is the one they meet.
    std::vector<std::vector<QVariant>> links, links2;
    for (int record : {101, 200, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611}) {
        // Functions 3 and 5 point to person 2, Marlene Dietrich, the others to person 1, Fritz
        // Lang, and a role is given for function 3 alone. Person 3 of the pool, who has no first
        // name, stays without a link.
        for (int function = 1; function <= 9; ++function)
            links.push_back({record, function, 1, function == 3 || function == 5 ? 2 : 1,
                             function == 3 ? QStringLiteral("Lola Lola") : QString()});
        // Group 2 repeats functions 2 and 7 with its own person 1, Kurt Weill. A reader that
        // ignored the group would therefore confuse him with person 1 of the first pool.
        links2.push_back({record, 2, 1, 1, ""});
        links2.push_back({record, 7, 1, 1, ""});
    }
    // The key spans recording, function and running number. Since a function occurs once per
    // recording here, the running number can be 1 throughout and the keys still stay unique.
    ok =
        ok && Table(folder, prefix + "Pers_L0001", {"AufnNr:I", "Fkt:I", "LfdNr:I", "PersNr:I", "Rolle:A30"}, links, 3);
    ok = ok
        && Table(folder, prefix + "Pers_L0002", {"AufnNr:I", "Fkt:I", "LfdNr:I", "PersNr:I", "Rolle:A30"}, links2, 3);
    ok = ok && Table(folder, prefix + "Stw_Infos", {"LfdNr:I", "Bez:A40", "System:L"}, {{1, "Schlagworte", 0}});
    ok = ok && Table(folder, prefix + "Stw_P0001", {"Nr:I", "Wort:A30"}, {{1, "Berlin"}, {2, "Kabarett"}});
    std::vector<std::vector<QVariant>> stw;
    // Keywords have no function, so two fields make the key: the recording and the running number.
    // The third value is the number in the keyword pool, and the order gives "Berlin" before
    // "Kabarett".
    for (int record : {101, 601, 611}) {
        stw.push_back({record, 1, 1});
        stw.push_back({record, 2, 2});
    }
    return ok && Table(folder, prefix + "Stw_L0001", {"AufnNr:I", "LfdNr:I", "StwNr:I"}, stw, 2);
}

// Makes one row for ZFR_Aufnahmen; the values must keep the order of that table's field list. What
// the caller does not pass is fixed, and the texts contain the number, so that a test can tell
// which recording it got. The date packs the year above bit 16, the month above bit 8 and the day
// below, here 14 March 1985; the time counts seconds from midnight, 72900 for 20:15.
std::vector<QVariant> Recording(int number, int cassette, int position, int category, int timeCode, int length)
{
    // LfdNr KassNr Position TimeCode Laenge Sender Datum Uhrzeit AufnOpts Titel Kategorie Klasse
    // Genre AWertung SymbolNr ZusText ZusInfo Inhalt Kommentar
    return {number,
            cassette,
            position,
            timeCode,
            length,
            2,
            (1985 << 16) | (3 << 8) | 14,
            20 * 3600 + 15 * 60,
            0x0208,
            QStringLiteral("Titel %1").arg(number),
            category,
            1,
            2,
            3,
            0,
            QStringLiteral("Zusatz %1").arg(number),
            1999,
            QStringLiteral("Inhalt %1").arg(number),
            QVariant()};
}

// Makes one row for ZBA2-Aufnahmen. The time code follows from the index, 600 per step, so index 3
// starts at 1800. Both dates hold a year with month and day zero, which covers dates known only by
// their year.
std::vector<QVariant> TapeRecording(int number, int medium, int index, int category, unsigned options)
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

} // namespace

// Encodes a square of one colour as a complete BMP file in memory. The callers choose different
// colours for their pictures, so one pixel is enough to tell which of them was loaded.
QByteArray FixtureBmp(QRgb colour, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Writes the tables of product code 3 straight into the folder. The cassettes leave out number 4,
// and cassette 3 differs from the others in its Art. Cassette 2 names location 9, although the
// location table further down has just number 1.
bool WriteZfr4Database(const QString& folder)
{
    bool ok = Table(folder, "ZFR_Kassetten",
                    {"LfdNr:I", "Art:S", "Praefix:A5", "Nummer:I", "Titel:A60", "Laenge:I", "Videonorm:I", "Standort:I",
                     "SymbolQuelle:I", "SymbolNr:I", "KlassenTitel:L"},
                    {{1, 1, "A", 7, "Filme 1", 0, 1, 1, 0, 0, 0},
                     {2, 1, "B", 3, "Serien", 90, 2, 9, 0, 0, 1},
                     {3, 2, "X", 1, "Kein Medium", 0, 0, 0, 0, 0, 0},
                     {5, 1, "A", 12, "Drei", 0, 1, 1, 0, 0, 0},
                     {6, 1, "C", 1, "Kategorien", 0, 1, 1, 0, 0, 0}});
    std::vector<std::vector<QVariant>> recordings;
    // As 7 and 22 have no common factor, the formula reaches each position from 1 to 22 exactly
    // once, starting 1, 8, 15, 22, 7. A reader that relied on the order of the rows instead of the
    // position would show a wrong sequence.
    for (int i = 0; i < 22; ++i) {
        const int position = (i * 7) % 22 + 1; // shuffled
        // Positions 3 and 10 get the categories 0 and -1, which have no record. The others run
        // through 1 to 11: position 11 gives 1, while positions 6 and 17 give 7, the category that
        // is missing from the table below.
        const int category = position == 3 ? 0 : position == 10 ? -1 : 1 + position % 11;
        recordings.push_back(Recording(100 + position, 1, position, category, position * 600, 300));
    }
    recordings.push_back(Recording(200, 2, 1, 1, 0, 600));
    // Cassette 5 gets its rows out of order, too. Sorted by position they join without a gap: 0 +
    // 1800 = 1800, then 1800 + 3600 = 5400, where the third begins.
    recordings.push_back(Recording(503, 5, 3, 7, 5400, 1800));
    recordings.push_back(Recording(501, 5, 1, 2, 0, 1800));
    recordings.push_back(Recording(502, 5, 2, 3, 1800, 3600));
    // One recording per category, numbered 600 plus the category. The additional tables below rely
    // on this: 601 has its row in Zusatz1, 602 in Zusatz2, 609 in Zusatz9 and 611 in ZusatzB,
    // where B is 11 in hexadecimal.
    for (int c = 1; c <= 11; ++c)
        recordings.push_back(Recording(600 + c, 6, c, c, c * 60, 60));
    ok = ok
        && Table(folder, "ZFR_Aufnahmen",
                 {"LfdNr:I", "KassNr:I", "Position:I", "TimeCode:I", "Laenge:I", "Sender:I", "Datum:I", "Uhrzeit:I",
                  "AufnOpts:I", "Titel:A60", "Kategorie:S", "Klasse:I", "Genre:I", "AWertung:S", "SymbolNr:I",
                  "ZusText:A60", "ZusInfo:I", "Inhalt:M20", "Kommentar:M20"},
                 recordings);
    // Three kinds of picture content: a plain BMP, a BMP behind eight other bytes, so that its
    // start must be searched for, and text that is no picture. The first two belong to one
    // recording and differ in colour, red and blue.
    ok = ok
        && Table(folder, "ZFR_AufnBilder", {"LfdNr:I", "AufnNr:I", "Pos:I", "Name:A30", "Bitmap:G10"},
                 {{1, 101, 1, "Titelbild", FixtureBmp(qRgb(200, 0, 0))},
                  {2, 101, 2, "Szene", QByteArray(8, '\x01') + FixtureBmp(qRgb(0, 0, 200))},
                  {3, 102, 1, "Kaputt", QByteArray("kein Bild")}});
    // Recording 200 is the sparse case: its second year is 0, and its Fassung 9 has no row in a
    // list of three.
    ok = ok
        && Table(folder, "ZFR_AufnZusatz1",
                 {"AufnNr:I", "Land:A30", "Jahr1:S", "Jahr2:S", "Laenge:I", "Fassung:I", "FSK:S"},
                 {{601, "Deutschland", 1985, 1987, 5400, 2, 12}, {200, "Österreich", 1985, 0, 3600, 9, 0}});
    ok = ok
        && Table(folder, "ZFR_AufnZusatz2",
                 {"AufnNr:I", "Land:A30", "Jahr:S", "Laenge:I", "Fassung:I", "Staffel:S", "FolgeNr:S", "AbJahre:S"},
                 {{602, "USA", 1990, 2700, 9, 2, 14, 16}});
    ok = ok && Table(folder, "ZFR_AufnZusatz9", {"AufnNr:I", "Ort:A30", "Datum:I"}, {{609, "Wien", (1991 << 16)}});
    ok = ok
        && Table(folder, "ZFR_AufnZusatzB", {"AufnNr:I", "Art:I", "Ort:A30", "Datum:I"},
                 {{611, 2, "Bayreuth", (2001 << 16)}});
    std::vector<std::vector<QVariant>> categories;
    // Only category 1 has a keyword group and a second person group; the rest have zeros there.
    // Person group 1 with function 3 is set for all of them. The 24 values must match the field
    // list below one by one.
    for (int c : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) // 7 has no record
        categories.push_back({c,
                              c,
                              QStringLiteral("Kategorie %1").arg(c),
                              QStringLiteral("K%1").arg(c),
                              "Titel",
                              "Klasse",
                              0,
                              0,
                              c == 1 ? 1 : 0,
                              0,
                              0,
                              0,
                              1,
                              3,
                              c == 1 ? 2 : 0,
                              1,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0});
    ok = ok
        && Table(folder, "ZFR_Kategorien",
                 {"LfdNr:I",     "Rang:I",     "Name:A30",    "Kurz:A10",   "LbTitel:A20", "LbKlasse:A20",
                  "PicNr:I",     "System:I",   "StwArt1:I",   "StwArt2:I",  "StwArt3:I",   "StwArt4:I",
                  "PersInfo1:I", "PersFkt1:I", "PersInfo2:I", "PersFkt2:I", "PersInfo3:I", "PersFkt3:I",
                  "PersInfo4:I", "PersFkt4:I", "PersInfo5:I", "PersFkt5:I", "PersInfo6:I", "PersFkt6:I"},
                 categories);
    ok = ok && Table(folder, "ZFR_Standorte", {"LfdNr:I", "Name:A30"}, {{1, "Regal A"}});
    std::vector<std::vector<QVariant>> options;
    // The grey level of a symbol equals its option's number, so a loaded symbol reveals its row.
    // Option 8 alone has 0 in System.
    for (int r = 1; r <= 16; ++r)
        options.push_back({r, QStringLiteral("Option %1").arg(r), r == 8 ? 0 : 2, FixtureBmp(qRgb(r, r, r))});
    ok = ok && Table(folder, "ZFR_AufnOpts", {"LfdNr:I", "Text:A30", "System:I", "Symbol:G10"}, options);
    for (const char* name : {"ZFR_GenresB", "ZFR_GenresS", "ZFR_ArtDoku", "ZFR_ArtKinder", "ZFR_ArtReport",
                             "ZFR_ArtSport", "ZFR_ArtSonst", "ZFR_ArtUnterhaltung", "ZFR_ArtBuehne", "ZFR_Fassung",
                             "ZFR_Klassen", "ZFR_MusikStil", "ZFR_TVSender", "ZFR_Videonorm"})
        ok = ok && Lookup(folder, QString::fromLatin1(name), 3);
    ok = ok && PersonFunctions(folder, "ZFR_Pers_Fkts");
    return ok && Groups(folder, "ZFR_");
}

namespace {

// Makes one row for ZFR5-Titel, in the order of titleFields. Unlike in the older tables, channel,
// date and time are not part of it: they stand in ZFR5-Aufnahmen under the title's number, and a
// title may have no row there.
std::vector<QVariant> Title(int number, int medium, int index, int category, unsigned options)
{
    // LfdNr MediumNr Index TimeCode Laenge AufnOpts Titel Kategorie Klasse Genre AWertung SymbolNr
    // ZusText ZusInfo Wertung1 Wertung2 TonKanalA TonKanalB ZPKNummer EWertung Inhalt Kommentar
    // ExtraText1..4
    return {number,
            medium,
            index,
            index * 600,
            300,
            int(options),
            QStringLiteral("Titel %1").arg(number),
            category,
            1,
            2,
            1,
            0,
            "",
            2005,
            0,
            0,
            0,
            0,
            0,
            0,
            QStringLiteral("Inhalt %1").arg(number),
            QVariant(),
            "",
            "",
            "",
            ""};
}

// Creates the missing folders first, because opening a file for writing does not do so. An empty
// picture counts as a failure, since at least one byte must have been written.
bool SaveBmp(const QString& path, QRgb colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(FixtureBmp(colour)) > 0;
}

// The categories (with base kinds and group fields), one location and the symbol table of
// optionCount named options of versions 5 and 2.
bool NewVersionLists(const QString& folder, const QString& prefix, const std::vector<std::vector<QVariant>>& categories,
                     const QString& location, int optionCount)
{
    // These categories have 25 fields, one more than those of the older products: Basis stands
    // second, so rows of the older layout would be shifted from there on.
    bool ok =
        Table(folder, prefix + "Kategorien",
              {"LfdNr:I",    "Basis:I",    "Rang:I",     "Name:A30",   "Kurz:A10",   "LbTitel:A20", "LbKlasse:A20",
               "PicNr:I",    "System:I",   "StwGrp1:I",  "StwGrp2:I",  "StwGrp3:I",  "StwGrp4:I",   "PersGrp1:I",
               "PersFkt1:I", "PersGrp2:I", "PersFkt2:I", "PersGrp3:I", "PersFkt3:I", "PersGrp4:I",  "PersFkt4:I",
               "PersGrp5:I", "PersFkt5:I", "PersGrp6:I", "PersFkt6:I"},
              categories);
    ok = ok && Table(folder, prefix + "Standorte", {"LfdNr:I", "Name:A30"}, {{1, location}});
    std::vector<std::vector<QVariant>> options;
    // The symbols are null here, so that readers also meet options without a picture.
    for (int r = 1; r <= optionCount; ++r)
        options.push_back({r, QStringLiteral("Option %1").arg(r), 2, QVariant()});
    return ok && Table(folder, prefix + "AufnOpts", {"LfdNr:I", "Text:A30", "System:I", "Symbol:G10"}, options);
}

} // namespace

// Tables go to the subfolder DB and pictures to Bilder beside it. The basic contents stay the same
// whatever the arguments; extraMedia and titlesPerMedium only add bulk, with numbers far above the
// basic ones.
bool WriteZfr5Database(const QString& folder, int extraMedia, int titlesPerMedium)
{
    const QString db = folder + "/DB";
    QDir().mkpath(db);
    // Media 2 and 3 get no titles at all. The four Art values differ, and medium 3 again stands
    // for one that is called no medium.
    std::vector<std::vector<QVariant>> media{{1, 1, "A", 7, "Sammlung", 0, 1, 1, 0, 0, 0, 0, "", QVariant()},
                                             {2, 7, "B", 3, "Teil zwei", 45, 2, 1, 2, 0, 0, 0, "", QVariant()},
                                             {3, 2, "X", 9, "Kein Medium", 0, 0, 0, 0, 0, 0, 0, "", QVariant()},
                                             {4, 5, "C", 1, "Disc", 0, 1, 1, 0, 0, 0, 0, "", QVariant()}};
    for (int m = 0; m < extraMedia; ++m)
        media.push_back({1000 + m, 1, m % 2 ? "VHS" : "DVD", 100 + m, QStringLiteral("Sammlung %1").arg(m), 0, 1, 1, 0,
                         0, 0, 0, "", QVariant()});
    bool ok = Table(db, "ZFR5-Medien",
                    {"LfdNr:I", "Art:S", "Praefix:A5", "Nummer:I", "Titel:A60", "Laenge:I", "Videonorm:I", "Standort:I",
                     "SymbolQuelle:I", "SymbolNr:I", "KlassenTitel:L", "ErsterTitel:I", "Bild:A30", "Infos:M10"},
                    media);
    std::vector<std::vector<QVariant>> titles;
    // Titles are written from the last index to the first, so their order must come from the
    // index. Those at 5 and 9 have no category.
    for (int index = 20; index >= 1; --index)
        titles.push_back(Title(100 + index, 1, index, index == 5 || index == 9 ? 0 : 1, 0));
    // Shares index 12 of medium 1 with title 112, so a reader must cope with two titles at one
    // place.
    titles.push_back(Title(1112, 1, 12, 1, 0));
    titles.push_back(Title(401, 4, 1, 1, 1u << 21));
    titles.push_back(Title(402, 4, 2, 12, 0x0208));
    // The number is built from medium and index: the third title of the second extra medium is
    // 100000 + 100 + 3 = 100103. More than 100 titles per medium would run into the numbers of the
    // next one.
    for (int m = 0; m < extraMedia; ++m)
        for (int t = titlesPerMedium; t >= 1; --t)
            titles.push_back(Title(100000 + m * 100 + t, 1000 + m, t, 1, 0x0208));
    QStringList titleFields{"LfdNr:I",       "MediumNr:I",    "Index:I",        "TimeCode:I",     "Laenge:I",
                            "AufnOpts:I",    "Titel:A60",     "Kategorie:S",    "Klasse:I",       "Genre:I",
                            "AWertung:S",    "SymbolNr:I",    "ZusText:A60",    "ZusInfo:I",      "Wertung1:S",
                            "Wertung2:S",    "TonKanalA:S",   "TonKanalB:S",    "ZPKNummer:I",    "EWertung:S",
                            "Inhalt:M20",    "Kommentar:M20", "ExtraText1:A20", "ExtraText2:A20", "ExtraText3:A20",
                            "ExtraText4:A20"};
    ok = ok && Table(db, "ZFR5-Titel", titleFields, titles);
    std::vector<std::vector<QVariant>> recordings;
    // Titles 101 to 120 are dated 1 May 2004 at 6:00. Titles 401 and 1112 get no row, which leaves
    // them without recording data.
    for (int index = 1; index <= 20; ++index)
        recordings.push_back({100 + index, 3, (2004 << 16) | (5 << 8) | 1, 6 * 3600, 0, 0, 0});
    recordings.push_back({402, 1, (2006 << 16), 3600, 0, 0, 0});
    // Must use the same formula as the extra titles above, or these rows would belong to no title.
    for (int m = 0; m < extraMedia; ++m)
        for (int t = 1; t <= titlesPerMedium; ++t)
            recordings.push_back({100000 + m * 100 + t, 2, (2010 << 16) | (3 << 8) | 4, 20 * 3600, 0, 0, 0});
    ok = ok
        && Table(db, "ZFR5-Aufnahmen",
                 {"TitelNr:I", "Sender:I", "Datum:I", "Uhrzeit:I", "AufnGeraet:I", "BildQualitaet:I", "TonQualitaet:I"},
                 recordings);
    // The names are relative to the picture folder and may use a backslash between folders. The
    // third leads out of that folder and the fourth is absolute; neither names a file inside it.
    ok = ok
        && Table(db, "ZFR5-TitelBilder", {"LfdNr:I", "TitelNr:I", "Pos:I", "Name:A30", "Datei:A80"},
                 {{1, 101, 1, "Eins", "bild1.bmp"},
                  {2, 101, 2, "Zwei", "Unter\\bild2.bmp"},
                  {3, 101, 3, "Drei", "..\\geheim.bmp"},
                  {4, 101, 4, "Vier", "/etc/passwd"}});
    // The third file lies outside Bilder but does exist. If a reader leaves it out, that is thus
    // its decision about the path and not a missing file, and its own colour would give it away if
    // it were loaded.
    ok = ok && SaveBmp(folder + "/Bilder/bild1.bmp", qRgb(10, 200, 10))
        && SaveBmp(folder + "/Bilder/Unter/bild2.bmp", qRgb(10, 10, 200))
        && SaveBmp(folder + "/geheim.bmp", qRgb(1, 2, 3));
    const QStringList films{"TitelNr:I",     "Land:A30",       "Jahr1:S", "Jahr2:S",    "Laenge:I", "Fassung:I",
                            "NeueFassung:L", "DirectorsCut:L", "Humor:S", "Anspruch:S", "Action:S", "Spannung:S",
                            "Erotik:S",      "Musik:S",        "FSK:S",   "Oscars:S"};
    const QStringList series{"TitelNr:I", "Land:A30",   "Jahr:S",   "Laenge:I", "Fassung:I", "Humor:S",   "Anspruch:S",
                             "Action:S",  "Spannung:S", "Erotik:S", "Musik:S",  "Staffel:S", "FolgeNr:S", "AbJahre:S"};
    // Tables 12 and 13 have the columns of films and series with Art in second place, so the
    // copies are taken before the insertion and the originals stay usable for 01 and 02.
    QStringList films12 = films, series13 = series;
    films12.insert(1, "Art:I");
    series13.insert(1, "Art:I");
    ok = ok
        && Table(db, "ZFR5-TitelZus01", films, {{101, "Frankreich", 1960, 0, 6000, 1, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0}});
    ok = ok && Table(db, "ZFR5-TitelZus02", series, {});
    ok = ok && Table(db, "ZFR5-TitelZus09", {"TitelNr:I", "Ort:A30", "Datum:I"}, {});
    ok = ok && Table(db, "ZFR5-TitelZus11", {"TitelNr:I", "Art:I", "Ort:A30", "Datum:I"}, {});
    ok = ok
        && Table(db, "ZFR5-TitelZus12", films12,
                 {{402, 1, "Italien", 1966, 1968, 9000, 2, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0}});
    ok = ok && Table(db, "ZFR5-TitelZus13", series13, {});
    std::vector<std::vector<QVariant>> categories;
    // Number and base kind are equal in both categories. Title 101 has category 1 and its
    // additional data in TitelZus01, title 402 has category 12 and its data in TitelZus12.
    for (const auto& [number, base] : std::vector<std::pair<int, int>>{{1, 1}, {12, 12}})
        categories.push_back({number, base, number, QStringLiteral("Kategorie %1").arg(number),
                              "K",    "T",  "K",    0,
                              0,      1,    0,      0,
                              0,      1,    3,      0,
                              0,      0,    0,      0,
                              0,      0,    0,      0,
                              0});
    ok = ok && NewVersionLists(db, "ZFR5-", categories, "Keller", 28);
    std::vector<std::vector<QVariant>> kinds;
    // The running number restarts for each ID, so the key needs both fields. ID 7 is left out.
    for (int id : {1, 2, 3, 4, 5, 6, 8})
        for (int i = 1; i <= 2; ++i)
            kinds.push_back({id, i, i, QStringLiteral("Art %1.%2").arg(id).arg(i)});
    ok = ok && Table(db, "ZFR5-Arten", {"ID:I", "LfdNr:I", "Rang:I", "Name:A40"}, kinds, 2);
    for (const char* name : {"ZFR5-GenresB", "ZFR5-GenresS", "ZFR5-Fassungen", "ZFR5-Klassen", "ZFR5-MusikStil",
                             "ZFR5-TVSender", "ZFR5-Videonormen"})
        ok = ok && Lookup(db, QString::fromLatin1(name), 3);
    ok = ok && PersonFunctions(db, "ZFR5-Pers_Fkts");
    return ok && Groups(db, "ZFR5-");
}

bool WriteZba1Database(const QString& folder)
{
    // Cassette 1 holds the three recordings below, cassette 2 holds none and refers to a video
    // standard that its list lacks. The recordings are written with position 2 first; by position
    // they follow each other directly, 0 + 3600 = 3600 and 3600 + 1800 = 5400. The last one has
    // neither category nor dates.
    bool ok = Table(folder, "ZBA_Kassetten",
                    {"LfdNr:I", "Praefix:A5", "Nummer:I", "Titel:A60", "Laenge:I", "Videonorm:I", "Standort:I"},
                    {{1, "T", 5, "Band fünf", 0, 1, 1}, {2, "T", 6, "Band sechs", 240, 9, 0}});
    // The same packing as in the other tables: 24 December 1989 becomes 24 + 12 * 256 + 1989 *
    // 65536 = 130354200. Without a date the rows hold 0.
    const auto date = [](int day, int month, int year) {
        return int(std::uint32_t(day) | (month << 8) | (year << 16));
    };
    // LfdNr KassNr Position Loeschen TimeCode VonDatum BisDatum Laenge LongPlay TonInfo AufnGeraet
    // Titel Kategorie Klasse BildQualitaet TonQualitaet Generation Inhalt Kommentar
    ok = ok
        && Table(folder, "ZBA_Aufnahme",
                 {"LfdNr:I", "KassNr:I", "Position:I", "Loeschen:L", "TimeCode:I", "VonDatum:I", "BisDatum:I",
                  "Laenge:I", "LongPlay:L", "TonInfo:I", "AufnGeraet:I", "Titel:A60", "Kategorie:S", "Klasse:I",
                  "BildQualitaet:I", "TonQualitaet:I", "Generation:S", "Inhalt:M20", "Kommentar:M20"},
                 {{12, 1, 2, 0, 3600, date(1, 2, 1990), date(3, 4, 1991), 1800, 0, 2, 0, "Zwei", 1, 1, 2, 1, 1, "", ""},
                  {11, 1, 1, 0, 0, date(24, 12, 1989), date(24, 12, 1989), 3600, 1, 1, 0, "Eins", 1, 2, 1, 9, 1,
                   "Inhalt eins", ""},
                  {13, 1, 3, 0, 5400, 0, 0, 60, 0, 0, 0, "Ohne Kategorie", 0, 0, 0, 0, 0, "", ""}});
    std::vector<std::vector<QVariant>> categories{
        {1, 1, "Spielfilm", "SF", "Titel", "Klasse", 0, 0, 1, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    ok = ok
        && Table(folder, "ZBA_Kategorien",
                 {"LfdNr:I",     "Rang:I",     "Name:A30",    "Kurz:A10",   "LbTitel:A20", "LbKlasse:A20",
                  "PicNr:I",     "System:I",   "StwArt1:I",   "StwArt2:I",  "StwArt3:I",   "StwArt4:I",
                  "PersInfo1:I", "PersFkt1:I", "PersInfo2:I", "PersFkt2:I", "PersInfo3:I", "PersFkt3:I",
                  "PersInfo4:I", "PersFkt4:I", "PersInfo5:I", "PersFkt5:I", "PersInfo6:I", "PersFkt6:I"},
                 categories);
    ok = ok && Table(folder, "ZBA_Standorte", {"LfdNr:I", "Name:A30"}, {{1, "Schrank"}});
    for (const char* name :
         {"ZBA_Videonorm", "ZBA_Klassifizierung", "ZBA_TonInfo", "ZBA_QualitaetBild", "ZBA_QualitaetTon"})
        ok = ok && Lookup(folder, QString::fromLatin1(name), 3);
    ok = ok && PersonFunctions(folder, "ZBA_Pers_Fkts");
    return ok && Groups(folder, "ZBA_");
}

// Writes straight into the given folder, which InstallSiblingDatabase creates as DB under the base
// beforehand.
bool WriteZba2Database(const QString& folder)
{
    // Medium 4 is a cassette without recordings. What applies to cassettes alone stands in the
    // next table under the medium's number, and medium 3 has no row there.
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
                 {TapeRecording(12, 1, 2, 1, (1u << 18) | (1u << 4) | (1u << 5)), TapeRecording(11, 1, 1, 1, 1u << 2),
                  TapeRecording(13, 1, 3, 0, 0), TapeRecording(14, 1, 4, 1, (1u << 10) | (1u << 12)),
                  TapeRecording(21, 2, 1, 1, 0)});
    std::vector<std::vector<QVariant>> categories{
        {1, 1, 1, "Film", "F", "T", "K", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    ok = ok && NewVersionLists(folder, "ZBA2-", categories, "Archiv", 26);
    // These lists have two rows and a shorter name field than the ones Lookup writes. The prefix
    // "ZBA2-" is five characters long, so mid(5) makes "Klassen 1" of ZBA2-Klassen. The person
    // functions are treated as such a list too, so functions above 2 have no name here.
    for (const char* name : {"ZBA2-Videonormen", "ZBA2-Klassen", "ZBA2-BildInfos", "ZBA2-TonInfos",
                             "ZBA2-QualitaetBild", "ZBA2-QualitaetTon", "ZBA2-Pers_Fkts"}) {
        std::vector<std::vector<QVariant>> rows;
        for (int i = 1; i <= 2; ++i)
            rows.push_back({i, i, QStringLiteral("%1 %2").arg(QString::fromLatin1(name).mid(5)).arg(i)});
        ok = ok && Table(folder, QString::fromLatin1(name), {"LfdNr:I", "Rang:I", "Name:A30"}, rows);
    }
    return ok && Groups(folder, "ZBA2-");
}

// Returns true only when the database and its registration are complete. An unknown code gives
// false, but both folders have been created by then.
bool InstallSiblingDatabase(int code, const QString& base, const QString& makerFolder, int extraMedia,
                            int titlesPerMedium)
{
    const bool newVersion = code == 4 || code == 6;
    bool ok = QDir().mkpath(base) && QDir().mkpath(makerFolder);
    switch (code) {
    case 3: ok = ok && WriteZfr4Database(base); break;
    case 4: ok = ok && WriteZfr5Database(base, extraMedia, titlesPerMedium); break;
    case 5: ok = ok && WriteZba1Database(base); break;
    case 6: ok = ok && QDir().mkpath(base + "/DB") && WriteZba2Database(base + "/DB"); break;
    default: return false;
    }
    TRegistry machine(HKEY_LOCAL_MACHINE);
    ok = ok && machine.OpenKey(ProductRegKey(code), true);
    if (!ok)
        return false;
    // The older products are found through the folder in the machine's key. The user's key for the
    // display settings is opened as well, and its success is the result.
    if (!newVersion) {
        machine.WriteString(QStringLiteral("Datenbank"), base);
        TRegistry user(HKEY_CURRENT_USER);
        return user.OpenKey(ProductRegKey(code) + QStringLiteral("\\Anzeige"), true);
    }
    machine.WriteString(QStringLiteral("Path"), QString());
    // The newer products are found through an information file in the maker's folder, which maps
    // the name Archiv to the base folder. The settings file in that folder bears the same name, so
    // the two must be changed together.
    const QString info = makerFolder + (code == 4 ? "/ZFR5_Main.inf" : "/ZBA2_Main.inf");
    const QString settings = base + (code == 4 ? "/Archiv.zf5db" : "/Archiv.zb2db");
    // A partly written file counts as a failure, as the number of bytes must match.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    return write(info, "[Datenbanken]\r\nArchiv=" + QFile::encodeName(base) + "/\r\n")
        && write(settings, "[Medien-Nummern]\r\nZiffern=3\r\n[Anzeige]\r\nAufnahme-TimeCode=4\r\n");
}
