#include "platform/paradox/ParadoxTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Data files larger than this are refused (a real table of the products stays far below).
constexpr qint64 MaxDataFileSize = qint64(512) * 1024 * 1024;

QString Message(const QString& table, const QString& text)
{
    return QStringLiteral("Tabelle \"%1\": %2").arg(table, text);
}

// Reads the whole file behind a descriptor.
QByteArray ReadAll(int handle, qint64 size)
{
    QByteArray bytes(qsizetype(size), '\0');
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(handle, bytes.data() + done, size_t(size - done), off_t(done));
        if (got <= 0)
            break;
        done += got;
    }
    bytes.resize(qsizetype(done));
    return bytes;
}

} // namespace

namespace TableLocks {

// The locks this program holds, one per table file: the engine's locks belong to the session,
// so that one program may open a table several times (even exclusively), while other programs
// are kept out by an flock on one descriptor per file.
struct TLock {
    int Handle = -1;
    bool Exclusive = false;
    int Count = 0;
};

struct TRegistry {
    std::map<QString, TLock> Locks;
};

namespace {

// The registry, shared by every hold: it lives until the last table has closed, also when the
// tables of static objects close after this function's own static is gone.
const std::shared_ptr<TRegistry>& Registry()
{
    static const std::shared_ptr<TRegistry> registry = std::make_shared<TRegistry>();
    return registry;
}

} // namespace

THold::THold(std::shared_ptr<TRegistry> registry, QString key) : FRegistry(std::move(registry)), FKey(std::move(key))
{
}

THold::~THold()
{
    auto& locks = FRegistry->Locks;
    const auto it = locks.find(FKey);
    if (it == locks.end())
        return;
    if (--it->second.Count <= 0) {
        ::close(it->second.Handle);
        locks.erase(it);
    }
}

std::unique_ptr<THold> Acquire(const QString& path, int handle, bool exclusive)
{
    const QString key = QFileInfo(path).canonicalFilePath();
    const std::shared_ptr<TRegistry>& registry = Registry();
    auto& locks = registry->Locks;
    const auto it = locks.find(key);
    if (it != locks.end()) {
        TLock& lock = it->second;
        if (exclusive && !lock.Exclusive) {
            if (::flock(lock.Handle, LOCK_EX | LOCK_NB) != 0)
                return nullptr;
            lock.Exclusive = true;
        }
        ++lock.Count;
        return std::make_unique<THold>(registry, key);
    }
    const int own = ::dup(handle);
    if (own < 0 || ::flock(own, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        if (own >= 0)
            ::close(own);
        return nullptr;
    }
    locks.emplace(key, TLock{own, exclusive, 1});
    return std::make_unique<THold>(registry, key);
}

} // namespace TableLocks

const std::vector<TPxIndexDef>& PxNamedIndexes()
{
    static const std::vector<TPxIndexDef> indexes{
        {QStringLiteral("IdxKassNr"), {QStringLiteral("KassNr"), QStringLiteral("Position")}},
        {QStringLiteral("IdxAufnPos"), {QStringLiteral("AufnNr"), QStringLiteral("Pos")}},
        {QStringLiteral("IdxTitelPos"), {QStringLiteral("TitelNr"), QStringLiteral("Pos")}},
    };
    return indexes;
}

QString PxFindFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

TParadoxTable::TParadoxTable() = default;

TParadoxTable::~TParadoxTable()
{
    Close();
}

void TParadoxTable::SetActive(bool active)
{
    if (active && !Active())
        Load();
    else if (!active && Active()) {
        FData.reset();
        FBlobs.reset();
        FBlobHandle.reset();
        FOrder.clear();
        FKeyFields.clear();
        FRangeBegin = FRangeEnd = FPos = 0;
        FLock.reset();
    }
}

void TParadoxTable::Open()
{
    SetActive(true);
}

void TParadoxTable::Close()
{
    SetActive(false);
}

void TParadoxTable::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(
            Message(FTableName, QStringLiteral("Operation bei geschlossener Datenmenge nicht ausführbar")));
}

void TParadoxTable::Load()
{
    const QString path = PxFindFile(FDatabaseName, FTableName);
    if (path.isEmpty())
        throw EDBEngineError(dbeFileNotFound, Message(FTableName, QStringLiteral("Die Tabellendatei fehlt.")));
    struct THandle {
        int Fd;
        ~THandle()
        {
            if (Fd >= 0)
                ::close(Fd);
        }
    } file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    const int handle = file.Fd;
    if (handle < 0)
        throw EDBEngineError(dbeCannotRead, Message(FTableName, QStringLiteral("Die Tabellendatei ist nicht lesbar.")));
    try {
        FLock = TableLocks::Acquire(path, handle, FExclusive);
        if (!FLock)
            throw EDBEngineError(
                dbeLocked,
                Message(FTableName, QStringLiteral("Die Tabelle wird von einem anderen Programm verwendet.")));
        struct stat info {};
        if (::fstat(handle, &info) != 0 || info.st_size > MaxDataFileSize)
            throw EDBEngineError(dbeTableDamaged,
                                 Message(FTableName, QStringLiteral("Die Tabellendatei ist zu groß.")));
        const QByteArray bytes = ReadAll(handle, info.st_size);
        FData = std::make_unique<TPxDataFile>(bytes);
        CheckPrimaryIndex();
    } catch (const EParadoxFormat& error) {
        ReleaseAfterFailure();
        throw EDBEngineError(dbeTableDamaged, Message(FTableName, error.Message()));
    } catch (...) {
        ReleaseAfterFailure();
        throw;
    }
    try {
        BuildOrder();
    } catch (...) {
        Close();
        throw;
    }
}

void TParadoxTable::ReleaseAfterFailure()
{
    FData.reset();
    FLock.reset();
}

void TParadoxTable::CheckPrimaryIndex() const
{
    // A keyed table's primary index, when there is one, must fit the table.
    if (FData->Header().KeyFieldCount == 0)
        return;
    const QString path = PxFindFile(FDatabaseName, QFileInfo(FTableName).completeBaseName() + QStringLiteral(".PX"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxDataFileSize)
        throw EDBEngineError(dbeIndexDamaged, Message(FTableName, QStringLiteral("Der Primärindex ist nicht lesbar.")));
    try {
        PxCheckPrimaryIndex(file.readAll(), FData->Header());
    } catch (const EParadoxFormat& error) {
        throw EDBEngineError(dbeIndexDamaged, Message(FTableName, error.Message()));
    }
}

// --- order, ranges and key search ---------------------------------------------------------------

namespace {

int CompareInts(std::int32_t a, std::int32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

int TParadoxTable::CompareKey(int recordA, int recordB, const std::vector<int>& fields) const
{
    for (int index : fields) {
        const TPxField& f = FData->Fields()[size_t(index)];
        const char* a = FData->Record(recordA) + f.Offset;
        const char* b = FData->Record(recordB) + f.Offset;
        int c;
        if (f.IsText()) {
            const int codePage = FData->Header().CodePage;
            c = PxDecodeText(a, int(qstrnlen(a, uint(f.Size))), codePage)
                    .compare(PxDecodeText(b, int(qstrnlen(b, uint(f.Size))), codePage));
        } else {
            bool nullA, nullB;
            const std::int32_t va = PxDecodeInteger(f, a, nullA);
            const std::int32_t vb = PxDecodeInteger(f, b, nullB);
            c = nullA != nullB ? (nullA ? -1 : 1) : CompareInts(va, vb);
        }
        if (c != 0)
            return c;
    }
    return 0;
}

int TParadoxTable::CompareToValues(int record, const QVariantList& values) const
{
    const int n = std::min<int>(int(values.size()), int(FKeyFields.size()));
    for (int i = 0; i < n; ++i) {
        const TPxField& f = FData->Fields()[size_t(FKeyFields[size_t(i)])];
        const char* bytes = FData->Record(record) + f.Offset;
        int c;
        if (f.IsText()) {
            const QString text = PxDecodeText(bytes, int(qstrnlen(bytes, uint(f.Size))), FData->Header().CodePage);
            c = text.compare(values[i].toString());
            c = c < 0 ? -1 : c > 0 ? 1 : 0;
        } else {
            bool isNull;
            const std::int32_t v = PxDecodeInteger(f, bytes, isNull);
            c = isNull ? -1 : CompareInts(v, values[i].toInt());
        }
        if (c != 0)
            return c;
    }
    return 0;
}

void TParadoxTable::BuildOrder()
{
    FKeyFields.clear();
    std::vector<int> primary;
    for (int i = 0; i < FData->Header().KeyFieldCount; ++i)
        primary.push_back(i);
    if (!FIndexName.isEmpty()) {
        const auto& indexes = PxNamedIndexes();
        const auto def = std::find_if(indexes.begin(), indexes.end(), [&](const TPxIndexDef& d) {
            return d.Name.compare(FIndexName, Qt::CaseInsensitive) == 0;
        });
        if (def == indexes.end())
            throw EDBEngineError(dbeIndexUnknown,
                                 Message(FTableName, QStringLiteral("Index \"%1\" nicht vorhanden.").arg(FIndexName)));
        for (const QString& name : def->Fields) {
            const int field = FindField(name);
            if (field < 0)
                throw EDBEngineError(
                    dbeIndexUnknown,
                    Message(FTableName, QStringLiteral("Index \"%1\" nicht vorhanden.").arg(FIndexName)));
            FKeyFields.push_back(field);
        }
    } else {
        FKeyFields = primary;
    }
    FOrder.resize(size_t(FData->RecordCount()));
    for (int i = 0; i < FData->RecordCount(); ++i)
        FOrder[size_t(i)] = i;
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](int a, int b) {
        int c = CompareKey(a, b, FKeyFields);
        if (c == 0 && FKeyFields != primary)
            c = CompareKey(a, b, primary);
        return c < 0;
    });
    FRangeBegin = 0;
    FRangeEnd = int(FOrder.size());
    FPos = 0;
}

void TParadoxTable::SetIndexName(const QString& name)
{
    if (name == FIndexName)
        return;
    FIndexName = name;
    if (Active())
        BuildOrder();
}

void TParadoxTable::First()
{
    CheckActive();
    FPos = FRangeBegin;
}

void TParadoxTable::Next()
{
    CheckActive();
    if (FPos < FRangeEnd)
        ++FPos;
}

bool TParadoxTable::Eof() const
{
    CheckActive();
    return FPos >= FRangeEnd;
}

int TParadoxTable::MoveBy(int n)
{
    CheckActive();
    const int last = std::max(FRangeBegin, FRangeEnd - 1);
    const int target = int(std::clamp<qint64>(qint64(FPos) + n, FRangeBegin, n > 0 ? FRangeEnd : last));
    const int moved = target - FPos;
    FPos = target;
    return moved;
}

int TParadoxTable::RecordCount() const
{
    CheckActive();
    return FRangeEnd - FRangeBegin;
}

bool TParadoxTable::FindKey(const QVariantList& values)
{
    CheckActive();
    const auto begin = FOrder.begin() + FRangeBegin;
    const auto end = FOrder.begin() + FRangeEnd;
    const auto it = std::lower_bound(begin, end, values,
                                     [&](int record, const QVariantList& v) { return CompareToValues(record, v) < 0; });
    if (it == end || CompareToValues(*it, values) != 0)
        return false;
    FPos = int(it - FOrder.begin());
    return true;
}

void TParadoxTable::SetRange(const QVariantList& start, const QVariantList& end)
{
    CheckActive();
    const auto first = std::lower_bound(FOrder.begin(), FOrder.end(), start, [&](int record, const QVariantList& v) {
        return CompareToValues(record, v) < 0;
    });
    const auto last = std::upper_bound(FOrder.begin(), FOrder.end(), end, [&](const QVariantList& v, int record) {
        return CompareToValues(record, v) > 0;
    });
    FRangeBegin = int(first - FOrder.begin());
    FRangeEnd = std::max(FRangeBegin, int(last - FOrder.begin()));
    FPos = FRangeBegin;
}

void TParadoxTable::CancelRange()
{
    CheckActive();
    FRangeBegin = 0;
    FRangeEnd = int(FOrder.size());
}

// --- fields -------------------------------------------------------------------------------------

int TParadoxTable::FieldCount() const
{
    CheckActive();
    return int(FData->Fields().size());
}

const TPxField& TParadoxTable::FieldDef(int index) const
{
    CheckActive();
    return FData->Fields().at(size_t(index));
}

int TParadoxTable::FindField(const QString& name) const
{
    CheckActive();
    const auto& fields = FData->Fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TParadoxTable::CodePage() const
{
    CheckActive();
    return FData->Header().CodePage;
}

const char* TParadoxTable::CurrentRecord(int field) const
{
    CheckActive();
    if (field < 0 || field >= int(FData->Fields().size()))
        throw EDatabaseError(Message(FTableName, QStringLiteral("Feldindex außerhalb des gültigen Bereichs")));
    if (FPos < FRangeBegin || FPos >= FRangeEnd)
        return nullptr;
    return FData->Record(FOrder[size_t(FPos)]) + FData->Fields()[size_t(field)].Offset;
}

bool TParadoxTable::IsNull(int field) const
{
    const char* bytes = CurrentRecord(field);
    if (!bytes)
        return true;
    const TPxField& f = FData->Fields()[size_t(field)];
    return std::all_of(bytes, bytes + f.Size, [](char c) { return c == 0; });
}

std::int32_t TParadoxTable::AsInteger(int field) const
{
    const char* bytes = CurrentRecord(field);
    if (!bytes)
        return 0;
    const TPxField& f = FData->Fields()[size_t(field)];
    if (f.IsText())
        return AsString(field).trimmed().toInt();
    bool isNull;
    return PxDecodeInteger(f, bytes, isNull);
}

QString TParadoxTable::AsString(int field) const
{
    const char* bytes = CurrentRecord(field);
    if (!bytes)
        return {};
    const TPxField& f = FData->Fields()[size_t(field)];
    const int codePage = FData->Header().CodePage;
    if (f.IsText())
        return PxDecodeText(bytes, int(qstrnlen(bytes, uint(f.Size))), codePage);
    if (f.IsBlob()) {
        const QByteArray blob = BlobBytes(field);
        return PxDecodeText(blob.constData(), int(qstrnlen(blob.constData(), uint(blob.size()))), codePage);
    }
    bool isNull;
    const std::int32_t value = PxDecodeInteger(f, bytes, isNull);
    return isNull ? QString() : QString::number(value);
}

bool TParadoxTable::AsBoolean(int field) const
{
    return AsInteger(field) != 0;
}

const TPxBlobFile& TParadoxTable::BlobFile() const
{
    if (!FBlobs) {
        const QString path =
            PxFindFile(FDatabaseName, QFileInfo(FTableName).completeBaseName() + QStringLiteral(".MB"));
        auto file = std::make_unique<QFile>(path);
        if (path.isEmpty() || !file->open(QIODevice::ReadOnly))
            throw EDBEngineError(dbeTableDamaged, Message(FTableName, QStringLiteral("Die Blob-Datei fehlt.")));
        QFile* raw = file.get();
        FBlobs = std::make_unique<TPxBlobFile>(
            raw->size(),
            [raw](qint64 offset, qint64 length) { return raw->seek(offset) ? raw->read(length) : QByteArray(); },
            FData->Header().Encryption);
        FBlobHandle = std::move(file);
    }
    return *FBlobs;
}

QByteArray TParadoxTable::BlobBytes(int field) const
{
    const char* bytes = CurrentRecord(field);
    if (!bytes)
        return {};
    const TPxField& f = FData->Fields()[size_t(field)];
    if (!f.IsBlob())
        return QByteArray(bytes, f.Size);
    bool answered = false;
    QByteArray inRecord = PxBlobInRecord(bytes, f.Size, answered);
    if (answered)
        return inRecord;
    try {
        return BlobFile().Read(bytes, f.Size);
    } catch (const EParadoxFormat& error) {
        throw EDBEngineError(dbeTableDamaged, Message(FTableName, error.Message()));
    }
}
