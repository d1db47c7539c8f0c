#pragma once
// Steps the four sibling database readers share: field positions by name, opening the kept
// tables and test-opening the side tables, reading categories and locations, and number texts
// of database fields; and TSiblingReader, the base of the four readers, which runs the
// connection steps once for all of them and gives the main window one view of whichever reader
// is connected (its media, their data, their pictures).
#include "datasources/siblings/SiblingFind.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TGPBitmap;
class TMyTable;

// The positions of a table's required fields; a missing one raises ETabError kind 3.
class TFieldMap {
public:
    TFieldMap() = default;
    TFieldMap(TMyTable* table, const QStringList& required);
    int operator[](const QString& name) const { return FIndex.value(name, -1); }
    TMyTable* Table() const { return FTable; }

private:
    TMyTable* FTable = nullptr;
    QHash<QString, int> FIndex;
};

// The tables a reader keeps open: name and index name.
struct TKeptTable {
    QString Name;
    QString Index;
    TMyTable** Table;
};

// Opens the kept tables exclusively and test-opens the side tables, in CurrentDatabaseFolder.
// An ETabError frees the tables opened so far, is remembered as the import's last kind, and
// gives false.
bool OpenSiblingTables(const std::vector<TKeptTable>& kept, const QStringList& testOnly, TSiblingImport& data);
// Frees the kept tables.
void FreeSiblingTables(const std::vector<TKeptTable>& kept);

// Reads the categories of a table into the import's list; newNames: "StwGrp"/"PersGrp" fields
// and "Basis" (versions 5 and 2), else "StwArt"/"PersInfo". The functions come from the
// person-function lookup.
void LoadSiblingCategories(const QString& tableName, bool newNames, TLookupClass* functions, TSiblingImport& data);
// Reads the locations ("LfdNr", "Name").
void LoadSiblingLocations(const QString& tableName, TSiblingImport& data);

// The number of a field as text when above 0, else empty.
QString GetDBFieldText(TMyTable& table, int field);

// The lookup lists of a reader, created in slot order: table name, default data value and the
// range key of tables that hold several lists (-1: none given). An empty table name leaves
// the slot empty.
struct TLookupDef {
    QString Table;
    int DefaultData = 0;
    int RangeKey = -1;
};
void CreateLookups(const std::vector<TLookupDef>& lists, TSiblingImport& data);
// The name of a number in a lookup slot; empty when absent (or without the slot).
QString LookupName(const TSiblingImport& data, int slot, int number);

// The medium items of a cassette or medium: prefix, separator, number text (leading zeros to
// the digit count when on; "." and the part when above 0), title, the name of the video norm in
// that lookup slot, the location name; the source kind of the current cassette data.
void FillMediumItems(const TSiblingImport& data, const TKassInfo& info, int videoNormSlot, int sourceKind);

// A cassette or medium from the current record of its table: "LfdNr", "Nummer", "Praefix",
// "Titel", "Standort", and where the table has them "Laenge" (minutes, kept as seconds),
// "Videonorm" and "KlassenTitel"; part 0.
std::unique_ptr<TKassInfo> ReadKassInfo(TMyTable& table, const TFieldMap& fields);

// The base of the four readers. A reader finds its database (Find), passes the check of its
// keyword groups (Setup: 0 to go on), opens its tables (Open: false with the table error's kind
// in the product's data), loads its lists (Load: raises on a missing field) and, once
// connected, copies one cassette or medium into the current cassette data (LoadCassette).
// Close frees the tables; a derived reader calls it from its destructor.
class TSiblingReader {
public:
    explicit TSiblingReader(TSiblingVersion version) : FVersion(version) {}
    virtual ~TSiblingReader() = default;
    TSiblingReader(const TSiblingReader&) = delete;
    TSiblingReader& operator=(const TSiblingReader&) = delete;

    TSiblingVersion Version() const { return FVersion; }
    // The shared data of the reader's product (ImportZFR or ImportZBA).
    TSiblingImport& Data() const { return SiblingImportOf(FVersion); }

    bool Find();
    int Setup();
    bool Open();
    virtual void Load() = 0;
    void Close();

    // Fills the current cassette data from a cassette or medium of the list; nothing for none.
    virtual void LoadCassette(const TKassInfo* info) = 0;
    // The record number of the n-th recording or title (from 1) whose pictures LoadPicture
    // reads; -1 for none (and for readers without pictures).
    virtual int PictureRecording(const TKassInfo* /*info*/, int /*n*/) { return -1; }
    // The n-th picture (from 1) of a recording or title; false, the picture untouched, when there
    // is none.
    virtual bool LoadPicture(int /*recordNumber*/, int /*n*/, std::unique_ptr<TGPBitmap>& /*picture*/) { return false; }

protected:
    // The tables kept open for the run and the side tables only test-opened.
    virtual std::vector<TKeptTable> KeptTables() = 0;
    virtual QStringList SideTables() const = 0;
    // After Close: forget what was built from the tables.
    virtual void Closed() {}

    // Versions 5 and 2: the titles of the medium's list in key order into consecutive slots (a
    // title that loadOne refuses takes none), at most 16; the count; the medium's length from
    // the medium when above 0, empty without titles, else "TimeCode" + "Laenge" of the title
    // record (in table, by key) read last; the class title.
    void LoadTitleSlots(const TKassInfo& info, TMyTable& table, const TFieldMap& fields,
                        const std::function<bool(int slot, int recordNumber)>& loadOne);

private:
    TSiblingVersion FVersion;
};
