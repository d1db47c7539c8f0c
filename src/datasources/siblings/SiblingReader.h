#pragma once
// Steps the four sibling database readers share: field positions by name, opening the kept
// tables and test-opening the side tables, reading categories and locations, and number texts
// of database fields.
#include "datasources/siblings/SiblingImport.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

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
