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
