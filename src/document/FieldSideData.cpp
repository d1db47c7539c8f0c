// Side data of fields: finding the kinds' interfaces, metafile lengths from their headers and
// checked reads from a device.
#include "document/FieldSideData.h"

#include "base/TypedStream.h"
#include "document/FeldBasis.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

std::unique_ptr<TFeldBasis> (*ReplaceOldTextFieldProc)(TFeldBasis& field) = nullptr;

TOleObjectData* OleObjectDataOf(TFeldBasis& field)
{
    // The cast follows only for the matching type number. The result is also null when a field of
    // that type does not implement the interface, so callers must test it.
    return field.GetType() == ftObjekt ? dynamic_cast<TOleObjectData*>(&field) : nullptr;
}

const TOleObjectData* OleObjectDataOf(const TFeldBasis& field)
{
    return field.GetType() == ftObjekt ? dynamic_cast<const TOleObjectData*>(&field) : nullptr;
}

TOldMetafileData* OldMetafileDataOf(TFeldBasis& field)
{
    return field.GetType() == ftGrafik ? dynamic_cast<TOldMetafileData*>(&field) : nullptr;
}

namespace {

constexpr quint32 EmfHeaderType = 1;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr qint64 EmfHeaderSize = MetafileHeaderBytes;
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qint64 PlaceableSize = 22;
constexpr qint64 WmfHeaderSize = 18;

quint16 U16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}
quint32 U32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}

// The length of a plain Windows metafile from its header at the offset (size in 16-bit words).
qint64 WmfLength(QByteArrayView b, qsizetype at)
{
    // Covers the reads below: the last one takes the four bytes at offsets 6 to 9 of an 18-byte
    // header.
    if (b.size() < at + WmfHeaderSize)
        return -1;
    const quint16 type = U16(b, at), headerWords = U16(b, at + 2);
    if ((type != 1 && type != 2) || headerWords != 9)
        return -1;
    // Doubled in 64 bits so that a large word count cannot wrap. A count of 9 words gives 18
    // bytes, just the header, and is accepted; 8 words give 16 and are refused.
    const qint64 length = 2 * qint64(U32(b, at + 6));
    return length >= WmfHeaderSize ? length : -1;
}

} // namespace

qint64 MetafileLengthFromHeader(QByteArrayView b)
{
    // The size test comes first because offsets 40 and 48 are read without a check of their own.
    if (b.size() >= EmfHeaderSize && U32(b, 0) == EmfHeaderType && U32(b, 40) == EmfSignature) {
        const qint64 length = U32(b, 48);
        return length >= EmfHeaderSize ? length : -1;
    }
    if (b.size() >= 4 && U32(b, 0) == PlaceableKey) {
        // The plain metafile header starts after the 22 placeable bytes, which count towards the
        // total: a header saying 100 words gives 200 + 22 = 222 bytes.
        const qint64 length = WmfLength(b, PlaceableSize);
        return length < 0 ? -1 : PlaceableSize + length;
    }
    return WmfLength(b, 0);
}

QByteArray ReadDeviceBytes(QIODevice& device, qint64 count)
{
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    // A sequential device cannot tell how much is left, so there a shortage shows only when a read
    // in the loop brings nothing.
    if (!device.isSequential() && count > device.size() - device.pos())
        throw EReadError(SReadError.toString());
    // Grows only with the data that comes, in steps of at most a megabyte.
    constexpr qint64 chunk = 1 << 20;
    QByteArray bytes;
    // A short read advances done by what came, and the next resize starts from there, so no gap
    // stays in the array. For 2500000 bytes delivered in full the steps are 1048576, 1048576 and
    // 402848.
    for (qint64 done = 0; done < count;) {
        const qint64 step = std::min(chunk, count - done);
        bytes.resize(done + step);
        const qint64 got = device.read(bytes.data() + done, step);
        if (got <= 0)
            throw EReadError(SReadError.toString());
        done += got;
    }
    return bytes;
}
