/*
 * Opens Paradox tables after checking that their files exist, turns failures into ETabError and
 * keeps the open tables in one owning list. OpenDefaultTable and OpenDBTable fill in the shared
 * defaults and end in OpenTable, which adds the table to the list. FreeTable and CloseAllTables
 * take a table off the list before they delete it, and the destructor removes it as well if it is
 * still there.
 */
#include "platform/paradox/MyTables.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

std::vector<TMyTable*> OpenTablesList;
QString CurrentDatabaseFolder;
bool DefaultTableSharing = false;
void (*OpenTableProgressProc)() = nullptr;

namespace {

QString TableFileName(const QString& tableName)
{
    return tableName + QStringLiteral(".DB");
}

int KindOfEngineError(int code)
{
    switch (code) {
    case 10243:
    case 10245:
    case 11270: return 1;
    case 9997:
    case 10028:
    case 10767:
    case 12034: return 2;
    default: return 0;
    }
}

void RemoveFromList(const TMyTable* table)
{
    // A missing entry is normal: test-only tables never enter the list, and the freeing functions
    // have already removed theirs.
    const auto it = std::find(OpenTablesList.begin(), OpenTablesList.end(), table);
    if (it != OpenTablesList.end())
        OpenTablesList.erase(it);
}

} // namespace

TMyTable::TMyTable() = default;

TMyTable::~TMyTable()
{
    if (Active()) {
        CancelRange();
        Close();
    }
    RemoveFromList(this);
}

void TMyTable::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(
            QStringLiteral("Tabelle \"%1\": %2")
                .arg(TableName(), QStringLiteral("Operation bei geschlossener Datenmenge nicht ausführbar")));
}

int TMyTable::FieldIndex(const QString& fieldName, bool mustExist)
{
    // The leading :: is needed, since the plain name would find this member and not the free
    // function.
    return ::FieldIndex(*this, fieldName, mustExist);
}

TMyTable* OpenTable(const QString& folder, const QString& tableName, const QString& indexName, bool sharing,
                    bool testOnly)
{
    // Stepped before any check, so attempts that fail count too.
    if (OpenTableProgressProc) {
        try {
            OpenTableProgressProc();
        } catch (...) {
        }
    }
    // The unique pointer owns the table until the end, so every throw below closes and frees it.
    auto table = std::make_unique<TMyTable>();
    table->SetTableName(TableFileName(tableName));
    table->SetDatabaseName(folder);
    table->SetExclusive(!sharing);

    if (PxFindFile(folder, TableFileName(tableName)).isEmpty())
        throw ETabError(QStringLiteral("Tabelle \"%1\" nicht gefunden!").arg(TableFileName(tableName)), 0, tableName);
    // Only an empty index name needs the .PX file; a named index and NoIndexName both pass without
    // this check.
    if (indexName.isEmpty() && PxFindFile(folder, tableName + QStringLiteral(".PX")).isEmpty())
        throw ETabError(QStringLiteral("Primary-Index nicht gefunden!"), 2, tableName);

    try {
        if (indexName != NoIndexName)
            table->SetIndexName(indexName);
        table->Open();
    } catch (const EDBEngineError& error) {
        throw ETabError(error.Message(), KindOfEngineError(error.ErrorCode()), tableName);
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const Exception*>(&error);
        throw ETabError(own ? own->Message() : QString::fromLocal8Bit(error.what()), 2, tableName);
    }

    if (testOnly)
        return nullptr; // closed and freed with the unique pointer
    // Entered in the list before release: if push_back throws, the unique pointer still frees the
    // table.
    OpenTablesList.push_back(table.get());
    return table.release();
}

TMyTable* OpenDBTable(const QString& tableName, const QString& indexName, bool sharing, bool testOnly)
{
    return OpenTable(CurrentDatabaseFolder, tableName, indexName, sharing, testOnly);
}

TMyTable* OpenDefaultTable(const QString& tableName)
{
    return OpenDBTable(tableName, QString(), DefaultTableSharing, false);
}

int FieldIndex(TParadoxTable& table, const QString& fieldName, bool mustExist)
{
    const int index = table.FindField(fieldName);
    if (index < 0 && mustExist) {
        // The error carries the name without its extension, KUNDEN for KUNDEN.DB, as the errors of
        // OpenTable do.
        const QString name = table.TableName();
        throw ETabError(QStringLiteral("Feld \"%1\" in Tabelle \"%2\" nicht gefunden!").arg(fieldName, name), 3,
                        QFileInfo(name).completeBaseName(), fieldName);
    }
    return index;
}

void FreeTable(TMyTable*& table)
{
    // Only the pointer's value is compared, so nullptr or a table not in the list returns here
    // without being touched.
    const auto it = std::find(OpenTablesList.begin(), OpenTablesList.end(), table);
    if (it == OpenTablesList.end())
        return;
    OpenTablesList.erase(it);
    delete table;
    table = nullptr;
}

void CloseAllTables()
{
    // Tests the list anew on each pass instead of iterating, because the destructor searches the
    // same list. Variables that still hold these pointers are not reset, unlike in FreeTable.
    while (!OpenTablesList.empty()) {
        TMyTable* table = OpenTablesList.back();
        OpenTablesList.pop_back();
        delete table;
    }
}

bool IsTableError(const std::exception& error)
{
    return dynamic_cast<const ETabError*>(&error) || dynamic_cast<const EDatabaseError*>(&error);
}
