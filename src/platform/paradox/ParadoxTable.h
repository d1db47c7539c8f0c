#pragma once
// A Paradox table as the database readers use it, in place of the database engine's table
// component: a table name in a folder (the "database"), opened shared or exclusive, read-only,
// with a cursor over the records in the order of an index, key search, ranges and field values
// by position.
//
// Opening reads the whole data file into memory (ParadoxFile.h), checks the primary index file
// of a keyed table when it exists (a damaged one fails with dbeIndexDamaged), and builds the
// order of its
// primary key (the first key fields of the header; ties and tables without a key keep the order
// of the file). The engine's secondary index files are not read: the named indexes the readers
// ask for are built in memory from their fields (TPxIndexDef), ties in primary key order. The
// blob file is opened on the first blob read and read block by block. File names are found in
// the folder ignoring case ("zfr_kassetten.db" serves "ZFR_Kassetten").
//
// Sharing: as the database engine's locks belong to its session, they belong to this program:
// it may open a table several times, also exclusively (seven lookup lists share one table),
// while other programs are kept out. An exclusive open takes an exclusive lock (flock) on the
// data file, a shared open a shared one (raised to exclusive when the program opens it
// exclusively as well); a lock that is not granted at once fails with error code dbeLocked.
//
// Failures raise EDBEngineError with one of the codes below and a German message; a closed table
// raises through CheckActive. Values of an absent record (an empty table, the cursor at the
// end) are empty.
#include "platform/paradox/ParadoxFile.h"
#include "platform/vcl/SysUtils.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The engine's error codes this layer raises.
inline constexpr int dbeLocked = 10243;       // another user or program holds the table
inline constexpr int dbeIndexDamaged = 10028; // the primary index does not fit its table
inline constexpr int dbeIndexUnknown = 10767; // an index name the table does not have
inline constexpr int dbeTableDamaged = 12034; // the data or blob file breaks the format
inline constexpr int dbeFileNotFound = 11010; // the data file does not exist
inline constexpr int dbeCannotRead = 11013;   // the data file cannot be read

// Errors of the database engine's components.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// An error of the engine itself, with its error code.
class EDBEngineError : public EDatabaseError {
public:
    EDBEngineError(int code, const QString& message) : EDatabaseError(message), FCode(code) {}
    int ErrorCode() const { return FCode; }

private:
    int FCode;
};

// A named index built in memory: its fields, most significant first.
struct TPxIndexDef {
    QString Name;
    QStringList Fields;
};
// The named indexes of the sibling databases: "IdxKassNr" (KassNr, Position), "IdxAufnPos"
// (AufnNr, Pos), "IdxTitelPos" (TitelNr, Pos). Compared ignoring case.
const std::vector<TPxIndexDef>& PxNamedIndexes();

// The path of a file in a folder, found ignoring the case of the name; empty when there is none.
// An exact match wins over others.
QString PxFindFile(const QString& folder, const QString& fileName);

// The program's locks on table files (see above): Acquire answers a hold on the file's lock,
// null when another program holds a lock that excludes this one; the hold gives its share back
// when destroyed. Each hold keeps the registry of the locks alive, so a table that lives in a
// static object (the imported lookups) may close at any point of the program's end.
namespace TableLocks {
struct TRegistry;
class THold {
public:
    THold(std::shared_ptr<TRegistry> registry, QString key);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

private:
    std::shared_ptr<TRegistry> FRegistry;
    QString FKey;
};
std::unique_ptr<THold> Acquire(const QString& path, int handle, bool exclusive);
} // namespace TableLocks

class TParadoxTable {
public:
    TParadoxTable();
    virtual ~TParadoxTable();
    TParadoxTable(const TParadoxTable&) = delete;
    TParadoxTable& operator=(const TParadoxTable&) = delete;

    // The table's file name (with ".DB"), its folder and the sharing; set before opening.
    void SetTableName(const QString& name) { FTableName = name; }
    const QString& TableName() const { return FTableName; }
    void SetDatabaseName(const QString& folder) { FDatabaseName = folder; }
    const QString& DatabaseName() const { return FDatabaseName; }
    void SetExclusive(bool exclusive) { FExclusive = exclusive; }
    bool Exclusive() const { return FExclusive; }
    // The index of the cursor's order: empty for the primary key, else one of PxNamedIndexes.
    // While open, a change reorders the records (and cancels a range).
    void SetIndexName(const QString& name);
    const QString& IndexName() const { return FIndexName; }

    void Open();
    void Close();
    bool Active() const { return FData != nullptr; }
    virtual void SetActive(bool active);

    // The cursor, in index order within the range.
    void First();
    void Next();
    bool Eof() const;
    // Moves by n records (negative: back), stopping at the ends; answers the records moved.
    int MoveBy(int n);
    // The records in the range (all without a range).
    int RecordCount() const;
    // Makes the first record (within the range) whose leading index fields equal the values
    // current; false (the cursor unchanged) when there is none. Integers for number fields,
    // texts for text fields.
    bool FindKey(const QVariantList& values);
    // Restricts the cursor to the records whose leading index fields lie between start and end
    // (both included; as many fields as values given) and goes to the first of them.
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();

    // The fields, in record order.
    int FieldCount() const;
    const TPxField& FieldDef(int index) const;
    // The position of a field (names compared ignoring case); -1 when the table has none.
    int FindField(const QString& name) const;

    // Values of the current record's fields by position.
    bool IsNull(int field) const;
    std::int32_t AsInteger(int field) const;
    QString AsString(int field) const;
    bool AsBoolean(int field) const;
    // The bytes of a blob field (a read-only blob stream); empty when the field is empty.
    QByteArray BlobBytes(int field) const;

    // The header's code page (0 when the table has none).
    int CodePage() const;

    // After a post the buffers would be flushed; nothing is ever written here.
    virtual void DoAfterPost() {}

protected:
    // Raises when the table is not open.
    virtual void CheckActive() const;

private:
    void Load();
    void CheckPrimaryIndex() const;
    void BuildOrder();
    int CompareKey(int recordA, int recordB, const std::vector<int>& fields) const;
    int CompareToValues(int record, const QVariantList& values) const;
    const char* CurrentRecord(int field) const;
    const TPxBlobFile& BlobFile() const;
    void ReleaseAfterFailure();

    QString FTableName;
    QString FDatabaseName;
    QString FIndexName;
    bool FExclusive = false;

    std::unique_ptr<TPxDataFile> FData;
    std::unique_ptr<TableLocks::THold> FLock; // the lock held while open
    std::vector<int> FKeyFields;              // of the current index
    std::vector<int> FOrder;                  // record numbers in index order
    int FRangeBegin = 0;
    int FRangeEnd = 0;
    int FPos = 0; // within FOrder
    mutable std::unique_ptr<QFile> FBlobHandle;
    mutable std::unique_ptr<TPxBlobFile> FBlobs;
};
