#pragma once
// Mini databases of the sibling products for the reader tests, written with pxlib: every table
// the readers open with its required fields, the lookups, the categories, the groups.
#include <QByteArray>
#include <QRgb>
#include <QString>

// A small bitmap (BMP) of one colour.
QByteArray FixtureBmp(QRgb colour, int size = 4);

// Home video collection version 4 in the folder:
// - cassettes (Art 1): 1 "A" 7, length 0, 22 recordings at positions 1..22 written shuffled,
//   positions 3 and 10 without category (0, -1), recording p at TimeCode p*600, length 300;
//   2 "B" 3, length 90 min, class title, location 9 (absent), one recording of category 1;
//   5 "A" 12, length 0, three recordings (categories 2, 3, 7), the last at 5400 + 1800;
//   record 3 has Art 2 (not a cassette);
// - recording numbers: cassette 1: 100 + position; cassette 2: 200; cassette 5: 501..503;
//   recording 601..611 on cassette 6 ("C" 1) with categories 1..11 for the category table;
// - pictures: recording 101 has two (the second behind an 8-byte graphic header).
bool WriteZfr4Database(const QString& folder);

// Home video collection version 5: the database in folder + "/DB", pictures in folder +
// "/Bilder/" (and a file "geheim.bmp" in folder, outside the picture folder):
// - media: 1 "A" 7 (Art 1, length 0) with 20 titles at Index 20..1 (title 100 + Index), titles
//   at Index 5 and 9 without category, two titles at Index 12 (1112 comes second and is
//   dropped); 2 "B" 3 (Art 7, SymbolQuelle 2, length 45); 3 (Art 2, not a medium); 4 "C" 1
//   (Art 5) with title 401 (no "ZFR5-Aufnahmen" record, options bit 21) and title 402 (category
//   base kind 12, options 0x0208);
// - pictures of title 101: "bild1.bmp", "Unter\\bild2.bmp", "..\\geheim.bmp";
// - for the benchmarks: extraMedia media 1000... ("DVD" 100, "VHS" 101, ... of Art 1), each with
//   titlesPerMedium titles 100000 + 100 m + t and their recording data.
bool WriteZfr5Database(const QString& folder, int extraMedia = 0, int titlesPerMedium = 0);

// Video tape organiser version 1: cassettes 1 "T" 5 (length 0) with recordings 11 (dates equal,
// sound quality absent), 12 (dates differ), 13 (category 0, skipped); 2 "T" 6 (length 240).
bool WriteZba1Database(const QString& folder);

// Video tape organiser version 2: media 1 "V" 1 (MedienArt 2, cassette length 0) with
// recordings 11 (Index 1, option bit 2), 12 (Index 2, bits 18, 4, 5), 13 (category 0) and 14
// (Index 4, bits 10, 12); 2 "D" 2 (MedienArt 3, a cassette record all the same) with recording
// 21; 3 (MedienArt 1, not a medium); 4 "V" 4 (MedienArt 2, length 240).
bool WriteZba2Database(const QString& folder);

// Writes the mini database of a product code (3 home video 4, 4 home video 5, 5 tape organiser 1,
// 6 tape organiser 2) below base (versions 5 and 2: the tables in base + "/DB") and registers it
// where the program finds it: the product keys in the registry stand-in (RegistryStore's file;
// versions 4 and 1 with "Datenbank" and the user's twin key), for versions 5 and 2 the info file
// in makerFolder (database name "Archiv", base folder base) and the settings file
// base + "/Archiv.zf5db" or ".zb2db". The last two go to WriteZfr5Database.
bool InstallSiblingDatabase(int code, const QString& base, const QString& makerFolder, int extraMedia = 0,
                            int titlesPerMedium = 0);
