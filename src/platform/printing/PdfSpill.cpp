// The finishing pass's file of new data beyond its bound in memory.
#include "platform/printing/PdfSpill.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QHashFunctions>
#include <QTemporaryFile>

#include <algorithm>

namespace PdfSpill {

std::unique_ptr<QIODevice> SpillBeside(const QIODevice& out)
{
    const auto* file = qobject_cast<const QFileDevice*>(&out);
    const QString name = file ? file->fileName() : QString();
    const QString folder = name.isEmpty() ? QDir::tempPath() : QFileInfo(name).absolutePath();
    // (Its name is not asked for: on Linux the file then has none, and nothing is left of it
    // whatever becomes of the process.)
    auto spill = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".Tafelwerk-PDF-XXXXXX")));
    if (!spill->open())
        return nullptr;
    return spill;
}

TSpill::TSpill(TOpen open) : FOpen(std::move(open))
{
}

TSpill::~TSpill() = default;

qint64 TSpill::Put(QByteArrayView bytes)
{
    if (FFailed)
        return -1;
    if (!FDevice) {
        FDevice = FOpen ? FOpen() : nullptr;
        if (!FDevice || !FDevice->isOpen() || !FDevice->isWritable() || !FDevice->isReadable())
            return Fail(), -1;
    }
    const qint64 at = FEnd;
    if (!FDevice->seek(at) || FDevice->write(bytes.data(), bytes.size()) != bytes.size())
        return Fail(), -1;
    // A file's buffer is written now: a full disk is told here, not at the next read.
    if (auto* file = qobject_cast<QFileDevice*>(FDevice.get()); file && !file->flush())
        return Fail(), -1;
    FEnd += bytes.size();
    FPeak = std::max(FPeak, FEnd);
    return at;
}

bool TSpill::Get(qint64 at, qsizetype size, QByteArray& buffer)
{
    if (FFailed || !FDevice || at < 0 || size < 0 || at > FEnd - size)
        return Fail();
    buffer.resize(size);
    if (!FDevice->seek(at))
        return Fail();
    qsizetype done = 0;
    while (done < size) {
        const qint64 read = FDevice->read(buffer.data() + done, size - done);
        if (read <= 0)
            return Fail();
        done += qsizetype(read);
    }
    return true;
}

TNewBytes::TNewBytes() = default;
TNewBytes::~TNewBytes() = default;

void TNewBytes::SetBound(qint64 bound, TOpen open)
{
    FBound = std::max<qint64>(0, bound);
    FSpill = std::make_unique<TSpill>(std::move(open));
}

void TNewBytes::SetValue(int& place, QByteArray bytes)
{
    if (bytes.capacity() > bytes.size())
        bytes.squeeze();
    if (place >= 0)
        FHeld -= FValues[std::size_t(place)].capacity();
    MakeRoom(bytes.capacity());
    FHeld += bytes.capacity();
    if (place < 0) {
        place = int(FValues.size());
        FValues.push_back(std::move(bytes));
    } else {
        FValues[std::size_t(place)] = std::move(bytes);
    }
    FHeldPeak = std::max(FHeldPeak, FHeld);
}

void TNewBytes::SetData(int& place, QByteArray bytes)
{
    if (place < 0) {
        place = int(FData.size());
        FData.emplace_back();
    } else {
        Drop(FData[std::size_t(place)]);
    }
    TData& data = FData[std::size_t(place)];
    // (An array made for more, as a page content packed into the room of its unpacked size, is
    // given back what it does not use.)
    if (bytes.capacity() > bytes.size())
        bytes.squeeze();
    data.Size = bytes.size();
    data.Hash = qHash(QByteArrayView(bytes), 0);
    data.Bytes = std::move(bytes);
    FHeld += data.Bytes.capacity();
    FEarliestHeld = std::min(FEarliestHeld, std::size_t(place));
    // Beyond the bound, the data just made go first: what is held stays as it was.
    if (FSpill && FHeld > FBound)
        Spill(data);
    FHeldPeak = std::max(FHeldPeak, FHeld);
}

void TNewBytes::ClearData(int place)
{
    Drop(FData[std::size_t(place)]);
}

QByteArrayView TNewBytes::Data(int place, QByteArray& buffer) const
{
    const TData& data = FData[std::size_t(place)];
    if (data.SpillAt < 0)
        return data.Bytes;
    if (!FSpill->Get(data.SpillAt, data.Size, buffer))
        return {};
    return buffer;
}

void TNewBytes::MakeRoom(qint64 bytes)
{
    for (; FSpill && FHeld > FBound - bytes && FEarliestHeld < FData.size(); ++FEarliestHeld) {
        TData& data = FData[FEarliestHeld];
        if (!data.Bytes.isNull() && !Spill(data))
            return;
    }
}

bool TNewBytes::Spill(TData& data)
{
    const qint64 at = FSpill->Put(data.Bytes);
    FHeld -= data.Bytes.capacity();
    data.Bytes = QByteArray();
    if (at < 0)
        return false;
    data.SpillAt = at;
    ++FSpilled;
    return true;
}

void TNewBytes::Drop(TData& data)
{
    FHeld -= data.Bytes.capacity();
    data.Bytes = QByteArray();
    if (data.SpillAt >= 0 && --FSpilled == 0)
        FSpill->Clear();
    data.SpillAt = -1;
    data.Size = 0;
    data.Hash = 0;
}

} // namespace PdfSpill
