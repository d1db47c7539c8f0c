#include "ParadoxFixture.h"

#include "platform/codepage/CodePage.h"
#include "platform/paradox/ParadoxCipher.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstring>
// pxlib's header has no C++ linkage block of its own.
extern "C" {
#include <paradox.h>
}

namespace {

void NoErrors(pxdoc_t*, int, const char*, void*)
{
}

int TypeOf(char type)
{
    switch (type) {
    case 'A': return pxfAlpha;
    case 'S': return pxfShort;
    case 'L': return pxfLogical;
    case 'N': return pxfNumber;
    case 'M': return pxfMemoBLOb;
    case 'B': return pxfBLOb;
    case 'G': return pxfGraphic;
    default: return pxfLong;
    }
}

int SizeOf(const TFxField& f)
{
    switch (f.Type) {
    case 'S': return 2;
    case 'L': return 1;
    case 'N': return 8;
    case 'I': return 4;
    default: return f.Size;
    }
}

QByteArray Encoded(const QVariant& value, int codePage)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QString text = value.toString();
    return codePage == 850 ? CodePage::ToCp850(text) : CodePage::ToCp1252(text);
}

struct TPxDoc {
    pxdoc_t* Doc = PX_new2(NoErrors, nullptr, nullptr, nullptr);
    ~TPxDoc()
    {
        if (Doc) {
            PX_close(Doc);
            PX_delete(Doc);
        }
    }
};

std::vector<pxfield_t> PxFields(const std::vector<TFxField>& fields, std::vector<QByteArray>& names)
{
    std::vector<pxfield_t> out(fields.size());
    names.clear();
    for (const TFxField& f : fields)
        names.push_back(f.Name.toLatin1());
    for (size_t i = 0; i < fields.size(); ++i) {
        // pxlib takes the names over and frees them with the document.
        out[i].px_fname = strdup(names[i].constData());
        out[i].px_ftype = char(TypeOf(fields[i].Type));
        out[i].px_flen = SizeOf(fields[i]);
        out[i].px_fdc = 0;
    }
    return out;
}

void PutValue(pxdoc_t* doc, char* data, const TFxField& f, const QVariant& value, int codePage)
{
    if (!value.isValid())
        return;
    const int size = SizeOf(f);
    switch (f.Type) {
    case 'S': PX_put_data_short(doc, data, size, short(value.toInt())); break;
    case 'I': PX_put_data_long(doc, data, size, value.toInt()); break;
    case 'L': PX_put_data_byte(doc, data, size, char(value.toInt() != 0 ? 1 : 0)); break;
    case 'N': PX_put_data_double(doc, data, size, value.toDouble()); break;
    case 'A': {
        const QByteArray bytes = Encoded(value, codePage).left(size);
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        break;
    }
    default: {
        QByteArray bytes = Encoded(value, codePage);
        PX_put_data_blob(doc, data, size, bytes.data(), int(bytes.size()));
        break;
    }
    }
}

bool PadBlobFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 rest = file.size() % 4096;
    if (rest != 0) {
        file.seek(file.size());
        file.write(QByteArray(int(4096 - rest), '\0'));
    }
    return true;
}

// Scrambles a plain table as the database engine stores an encrypted one.
bool Scramble(const QString& dbPath, const QString& mbPath, std::uint32_t key)
{
    QFile db(dbPath);
    if (!db.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = db.readAll();
    const int headerSize = qFromLittleEndian<quint16>(bytes.constData() + 2);
    const int blockSize = static_cast<unsigned char>(bytes[5]) * 1024;
    qToLittleEndian<quint32>(key, bytes.data() + 0x5C);
    for (int block = 1; headerSize + qint64(block) * blockSize <= bytes.size(); ++block) {
        const qsizetype at = headerSize + qsizetype(block - 1) * blockSize;
        QByteArray data = bytes.mid(at, blockSize);
        ParadoxCipher::EncryptDataBlock(data, key, block);
        bytes.replace(at, blockSize, data);
    }
    db.seek(0);
    db.write(bytes);
    db.close();
    QFile mb(mbPath);
    if (!mb.exists())
        return true;
    if (!mb.open(QIODevice::ReadWrite))
        return false;
    QByteArray blobs = mb.readAll();
    for (qsizetype at = 4096; at + 4096 <= blobs.size(); at += 4096) {
        QByteArray block = blobs.mid(at, 4096);
        ParadoxCipher::EncryptBlobBlock(block, key);
        blobs.replace(at, 4096, block);
    }
    mb.seek(0);
    mb.write(blobs);
    return true;
}

bool WriteIndex(const QString& path, pxdoc_t* data, const TFxTable& table)
{
    TPxDoc index;
    const std::vector<TFxField> keys(table.Fields.begin(), table.Fields.begin() + table.KeyFields);
    std::vector<QByteArray> names;
    std::vector<pxfield_t> fields = PxFields(keys, names);
    // pxlib owns the field array from here on.
    auto* owned = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * fields.size()));
    std::memcpy(owned, fields.data(), sizeof(pxfield_t) * fields.size());
    if (PX_create_file(index.Doc, owned, int(fields.size()), QFile::encodeName(path).constData(), pxfFileTypPrimIndex)
        < 0)
        return false;
    return PX_write_primary_index(data, index.Doc) >= 0;
}

} // namespace

std::vector<TFxField> FxFields(const QStringList& specs)
{
    std::vector<TFxField> fields;
    for (const QString& spec : specs) {
        const int colon = int(spec.indexOf(QLatin1Char(':')));
        TFxField f;
        f.Name = spec.left(colon);
        f.Type = spec.at(colon + 1).toLatin1();
        f.Size = spec.mid(colon + 2).toInt();
        fields.push_back(f);
    }
    return fields;
}

bool WriteParadoxTable(const QString& folder, const TFxTable& table)
{
    static const bool booted = (PX_boot(), true);
    (void)booted;
    const QDir dir(folder);
    const QString dbPath = dir.filePath(table.Name + QStringLiteral(".DB"));
    const QString mbPath = dir.filePath(table.Name + QStringLiteral(".MB"));
    const QString pxPath = dir.filePath(table.Name + QStringLiteral(".PX"));
    for (const QString& path : {dbPath, mbPath, pxPath})
        QFile::remove(path);

    bool hasBlobs = false;
    int recordSize = 0;
    for (const TFxField& f : table.Fields) {
        hasBlobs = hasBlobs || f.Type == 'M' || f.Type == 'B' || f.Type == 'G';
        recordSize += SizeOf(f);
    }
    {
        TPxDoc doc;
        std::vector<QByteArray> names;
        std::vector<pxfield_t> fields = PxFields(table.Fields, names);
        auto* owned = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * fields.size()));
        std::memcpy(owned, fields.data(), sizeof(pxfield_t) * fields.size());
        if (PX_create_file(doc.Doc, owned, int(fields.size()), QFile::encodeName(dbPath).constData(),
                           table.KeyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB)
            < 0)
            return false;
        PX_set_value(doc.Doc, "numprimkeys", float(table.KeyFields));
        PX_set_value(doc.Doc, "codepage", float(table.CodePage));
        if (!table.Password.isEmpty())
            PX_set_parameter(doc.Doc, "password", table.Password.toLatin1().constData());
        if (hasBlobs && PX_set_blob_file(doc.Doc, QFile::encodeName(mbPath).constData()) < 0)
            return false;
        QByteArray record(recordSize, '\0');
        for (const std::vector<QVariant>& values : table.Records) {
            record.fill('\0');
            int offset = 0;
            for (size_t i = 0; i < table.Fields.size(); ++i) {
                PutValue(doc.Doc, record.data() + offset, table.Fields[i], i < values.size() ? values[i] : QVariant(),
                         table.CodePage);
                offset += SizeOf(table.Fields[i]);
            }
            if (PX_put_record(doc.Doc, record.data()) < 0)
                return false;
        }
        if (table.KeyFields > 0 && table.WriteIndex && !WriteIndex(pxPath, doc.Doc, table))
            return false;
    }
    if (!PadBlobFile(mbPath))
        return false;
    return table.ScrambleKey == 0 || Scramble(dbPath, mbPath, table.ScrambleKey);
}

THeldLock::THeldLock(const QString& path, bool exclusive)
{
    FHandle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    FHeld = FHandle >= 0 && ::flock(FHandle, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

THeldLock::~THeldLock()
{
    if (FHandle >= 0)
        ::close(FHandle);
}
