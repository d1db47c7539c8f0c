// Opens the Paradox tables of a mutated folder (data, primary index and blob files packed into
// one input, tests/common/PackedFolder.h) and reads every value of every record: by the primary
// key, without index and by a named index, with key search and ranges. Every failure must be a
// table error of its kind; nothing else may escape.
#include "../tests/common/PackedFolder.h"
#include "FuzzCheck.h"
#include "platform/paradox/MyTables.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void ReadAll(TMyTable& table)
{
    const int fields = table.FieldCount();
    for (table.First(); !table.Eof(); table.Next()) {
        for (int f = 0; f < fields; ++f) {
            try {
                (void)table.AsString(f);
                (void)table.AsInteger(f);
                (void)table.BlobBytes(f);
            } catch (const EDBEngineError& error) {
                Check(error.ErrorCode() == dbeTableDamaged, "blob error of another kind");
            }
        }
    }
    if (fields > 0) {
        (void)table.FindKey({1});
        table.SetRange({0}, {5});
        Check(table.RecordCount() >= 0, "negative range");
        table.CancelRange();
    }
}

void OpenAndRead(const QString& folder, const QString& name, const QString& index)
{
    try {
        TMyTable* table = OpenTable(folder, name, index, true, false);
        ReadAll(*table);
        FreeTable(table);
        Check(table == nullptr, "table not freed");
    } catch (const ETabError& error) {
        Check(error.Kind() >= 0 && error.Kind() <= 2, "open error of an unknown kind");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    QDir folder(dir.path());
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(file);
    UnpackFolder(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), dir.path());
    for (const QString& file : folder.entryList({QStringLiteral("*.DB"), QStringLiteral("*.db")}, QDir::Files)) {
        const QString name = file.left(file.size() - 3);
        for (const QString& index : {QString(), NoIndexName, QStringLiteral("IdxKassNr")})
            OpenAndRead(dir.path(), name, index);
    }
    Check(OpenTablesList.empty(), "a table stayed open");
    return 0;
}
