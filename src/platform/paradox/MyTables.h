#pragma once
// The readers' layer over Paradox tables: opening a table with the checks that come before the
// engine is asked, one error class whose kind tells the caller what went wrong, the list of
// tables that stay open, and field positions by name. Everything is read-only.
//
// Kinds of ETabError:
//   0  the table file (name + ".DB") is missing, or an engine error not listed below;
//   1  the table is locked (engine codes 10243, 10245, 11270 while opening);
//   2  the primary index is missing, or the index or the table cannot be opened (engine codes
//      9997, 10028, 10767, 12034, and any other exception while opening);
//   3  a required field is not in the table.
//
// Tables opened by OpenTable (unless test-only) belong to OpenTablesList until FreeTable or
// CloseAllTables frees them. All of it runs on the GUI thread.
#include "platform/paradox/ParadoxTable.h"

#include <QString>

#include <vector>

class ETabError : public Exception {
public:
    ETabError(const QString& message, int kind, const QString& tableName = QString(),
              const QString& fieldName = QString())
        : Exception(message), FKind(kind), FTableName(tableName), FFieldName(fieldName)
    {
    }
    int Kind() const { return FKind; }
    const QString& TableName() const { return FTableName; }
    const QString& FieldName() const { return FFieldName; }

private:
    int FKind;
    QString FTableName;
    QString FFieldName;
};

// The readers' table: a Paradox table that leaves the list of open tables when destroyed.
class TMyTable : public TParadoxTable {
public:
    TMyTable();
    ~TMyTable() override;

    // The position of a field; see ::FieldIndex.
    int FieldIndex(const QString& fieldName, bool mustExist);

protected:
    // "Tabelle \"<name>\": Operation bei geschlossener Datenmenge nicht ausführbar".
    void CheckActive() const override;
};

// The tables that stay open (owned).
extern std::vector<TMyTable*> OpenTablesList;
// The folder OpenDBTable opens tables in; the readers set it to their database folder.
extern QString CurrentDatabaseFolder;
// The sharing of OpenDefaultTable: false, so those tables are opened exclusively.
extern bool DefaultTableSharing;
// Stepped once per OpenTable (the program's progress line); errors of the hook are ignored.
extern void (*OpenTableProgressProc)();

// The index name that opens a table without setting an index and without the primary index
// check.
inline const QString NoIndexName = QStringLiteral("Ohne Index");

// Opens "<table>.DB" in the folder. An empty index name selects the primary index (whose ".PX"
// must exist); "Ohne Index" skips that check. With testOnly the table is closed and freed again
// (nullptr is returned): the call only proves that it can be opened with that sharing. Raises
// ETabError.
TMyTable* OpenTable(const QString& folder, const QString& tableName, const QString& indexName, bool sharing,
                    bool testOnly);
TMyTable* OpenDBTable(const QString& tableName, const QString& indexName, bool sharing, bool testOnly);
// OpenDBTable without an index name, with the default sharing, kept open.
TMyTable* OpenDefaultTable(const QString& tableName);

// The position of a field in the table's fields (names compared ignoring case). A missing field
// gives -1, or with mustExist raises ETabError kind 3: "Feld "<field>" in Tabelle "<table>.DB"
// nicht gefunden!", carrying both names.
int FieldIndex(TParadoxTable& table, const QString& fieldName, bool mustExist);

// Frees a table of OpenTablesList and sets the variable to nullptr; a table that is not in the
// list is left alone.
void FreeTable(TMyTable*& table);
// Frees every table of the list, last first.
void CloseAllTables();

// Whether an error is one of the table errors (for the program's error report).
bool IsTableError(const std::exception& error);
