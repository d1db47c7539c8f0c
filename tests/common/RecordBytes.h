#pragma once
// Hand-built records of the typed value stream: each value written as its tag byte and payload,
// so that fixtures of old record versions do not depend on the program's writer.
#include "base/TypedStream.h"
#include "base/Zentral.h"

#include <QByteArray>
#include <QString>

class TRecordBytes {
public:
    TRecordBytes& Int(qint64 v)
    {
        if (v >= -128 && v <= 127)
            return Tag(0x02).Raw<qint8>(qint8(v));
        if (v >= -32768 && v <= 32767)
            return Tag(0x03).Raw<qint16>(qint16(v));
        if (v >= INT32_MIN && v <= INT32_MAX)
            return Tag(0x04).Raw<qint32>(qint32(v));
        return Tag(0x13).Raw<qint64>(v);
    }
    TRecordBytes& Int32(qint32 v) { return Tag(0x04).Raw<qint32>(v); }
    TRecordBytes& Int64(qint64 v) { return Tag(0x13).Raw<qint64>(v); }
    TRecordBytes& Float(double v)
    {
        unsigned char ext[Extended80::Size];
        Extended80::FromDouble(v, ext);
        Tag(0x05);
        FBytes.append(reinterpret_cast<const char*>(ext), Extended80::Size);
        return *this;
    }
    TRecordBytes& Bool(bool v) { return Tag(v ? 0x09 : 0x08); }
    // A short string of Latin-1 characters (the same bytes in Windows-1252 for these texts).
    TRecordBytes& Str(const QString& text)
    {
        const QByteArray latin = text.toLatin1();
        Tag(0x06).Raw<quint8>(quint8(latin.size()));
        FBytes.append(latin);
        return *this;
    }
    TRecordBytes& Points(std::initializer_list<std::pair<double, double>> points)
    {
        Int(qint64(points.size()));
        for (const auto& [x, y] : points)
            Float(x).Float(y);
        return *this;
    }
    TRecordBytes& Append(const QByteArray& bytes)
    {
        FBytes.append(bytes);
        return *this;
    }
    QByteArray Bytes() const { return FBytes; }

private:
    TRecordBytes& Tag(quint8 tag)
    {
        FBytes.append(char(tag));
        return *this;
    }
    template <typename T>
    TRecordBytes& Raw(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        FBytes.append(buf, sizeof(T));
        return *this;
    }
    QByteArray FBytes;
};

// Sets the minor version being read for the lifetime of the guard.
class TReadVersion {
public:
    explicit TReadVersion(int minor) : FSaved(ReadMinorVersion) { ReadMinorVersion = minor; }
    ~TReadVersion() { ReadMinorVersion = FSaved; }
    TReadVersion(const TReadVersion&) = delete;
    TReadVersion& operator=(const TReadVersion&) = delete;

private:
    int FSaved;
};
