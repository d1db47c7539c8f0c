#pragma once
// Small Paradox tables for the tests, written by pxlib's own writer (an implementation
// independent of the program's reader): data file, primary index, blob file padded to whole
// 4 kB blocks as the database engine leaves it, code page and password.
//
// Values: an int for number fields (Short, Long, Logical), a QString for text fields and memos
// (stored in the table's code page), a QByteArray for raw bytes (Alpha bytes as they stand, blob
// contents); an invalid QVariant leaves the field empty.
//
// Encryption: Password lets pxlib write the data blocks scrambled (its writer garbles the slots
// of short blobs in such tables, so keep blobs out of them). ScrambleKey instead writes the
// table plain and then scrambles the data blocks and the blob blocks with that checksum, as an
// encrypted table of the database engine has them; pxlib's own blob reader reads such files.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

struct TFxField {
    QString Name;
    char Type = 'I'; // 'A' Alpha, 'S' Short, 'I' Long, 'L' Logical, 'N' Number, 'M' memo,
                     // 'B' blob, 'G' graphic
    int Size = 0;    // Alpha and blob kinds; others take their type's size
};

struct TFxTable {
    QString Name; // without ".DB"
    std::vector<TFxField> Fields;
    std::vector<std::vector<QVariant>> Records;
    int KeyFields = 1;      // 0: a table without primary key
    bool WriteIndex = true; // the ".PX" of a keyed table
    int CodePage = 1252;
    QString Password;
    std::uint32_t ScrambleKey = 0;
};

// Writes "<Name>.DB" (and ".PX", ".MB" when needed) into the folder; false when pxlib refuses.
bool WriteParadoxTable(const QString& folder, const TFxTable& table);

// Shorthands for field lists: "LfdNr:I", "Name:A30", "Memo:M20".
std::vector<TFxField> FxFields(const QStringList& specs);

// A lock on a table file held the way another program holds it (an flock on a descriptor of
// its own), for as long as the object lives.
class THeldLock {
public:
    THeldLock(const QString& path, bool exclusive);
    ~THeldLock();
    THeldLock(const THeldLock&) = delete;
    THeldLock& operator=(const THeldLock&) = delete;
    bool Held() const { return FHeld; }

private:
    int FHandle = -1;
    bool FHeld = false;
};
