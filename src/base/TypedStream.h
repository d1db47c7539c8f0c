#pragma once
// The typed value stream that every file and in-memory record of the program is written in.
//
// A record is a sequence of values written one after the other; each value is one tag byte
// followed by its payload, all numbers little-endian. There are no names, record lengths or
// end markers: a reader reads exactly what the writer wrote, branching on the versions being
// read (base/Zentral.h). Raw byte blocks without a tag may follow a size value.
//
// TWriter appends to a growing memory buffer or to a QIODevice; TReader reads a memory block
// or a QIODevice. Both buffer; a writer on a device must be flushed (FlushBuffer) before the
// device is used directly, and a reader gives the device back positioned right after the last
// consumed byte (FlushBuffer or destruction), so that side data can follow the typed part.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/vcl/SysUtils.h"

class QIODevice;

// The tag byte of a value.
enum class TValueType : quint8 {
    vaNull = 0x00, // list end
    vaList = 0x01, // list begin
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05, // 80-bit extended float
    vaString = 0x06,   // 1-byte length, Windows-1252
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,  // 4-byte length, bytes
    vaLString = 0x0C, // 4-byte length, Windows-1252
    vaWString = 0x12, // 4-byte length in characters, UTF-16LE (read only)
    vaInt64 = 0x13,
    vaUTF8String = 0x14, // 4-byte length in bytes, UTF-8
};

// Messages of the read errors.
inline constexpr QStringView SInvalidPropertyValue = u"Ungültiger Eigenschaftswert";
inline constexpr QStringView SReadError = u"Stream-Lesefehler";
inline constexpr QStringView SWriteError = u"Stream-Schreibfehler";

// The 80-bit x87 double-extended format: 64-bit significand with explicit integer bit,
// 15-bit exponent with bias 16383, sign bit; stored little-endian in 10 bytes.
namespace Extended80 {
constexpr int Size = 10;
// Every double is exactly representable.
void FromDouble(double value, unsigned char out[Size]);
// Rounds to the nearest double (ties to even); overflow gives infinity, the encodings the x87
// refuses (unnormals, pseudo-infinities, pseudo-NaNs) give a NaN.
double ToDouble(const unsigned char in[Size]);
} // namespace Extended80

class TWriter {
public:
    static constexpr qsizetype DefaultBufferSize = 64 * 1024;

    // Writes into a memory buffer that grows as needed (TakeData, Data).
    TWriter();
    // Writes onto the device at its current position, through a buffer of the given size.
    explicit TWriter(QIODevice& device, qsizetype bufferSize = DefaultBufferSize);
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;
    // Flushes what is still buffered. A failure raises EWriteError here too, so that a writer
    // left to its end never loses data silently; only when a failure was raised already, or
    // while another exception is on its way (the write was abandoned), is it dropped. Call
    // FlushBuffer to have failures raised at a point of your choosing.
    ~TWriter() noexcept(false);

    // Narrowest of 8, 16 and 32 bits; the 64-bit form only outside the 32-bit range.
    inline void WriteInteger(qint64 value);
    void WriteFloat(double value);
    void WriteBoolean(bool value)
    {
        *Reserve(1) = char(value ? TValueType::vaTrue : TValueType::vaFalse);
        ++FCur;
    }
    // The text as Windows-1252 (characters it lacks become '?'): a UTF-8 string when it holds
    // a character above 0x7F, else a short string up to 255 bytes, else a long string.
    void WriteString(QStringView text);
    void WriteChar(QChar ch) { WriteString(QStringView(&ch, 1)); }
    void WriteListBegin() { WriteValue(TValueType::vaList); }
    void WriteListEnd() { WriteValue(TValueType::vaNull); }
    void WriteValue(TValueType type)
    {
        *Reserve(1) = char(type);
        ++FCur;
    }
    // A binary block value: tag, 32-bit length, bytes.
    void WriteBinary(QByteArrayView bytes);
    // A raw block after a size: the size as an integer value, then the bytes without a tag.
    void WriteRawBlock(QByteArrayView bytes);
    // Raw bytes without a tag.
    void Write(const void* data, qint64 count);
    void Write(QByteArrayView bytes) { Write(bytes.data(), bytes.size()); }

    // Bytes written so far (on a device: its position at the start plus what was written).
    qint64 Position() const { return FBase + (FCur - FBegin); }
    // Passes buffered bytes on to the device, and a file device's own buffer on to its file;
    // raises EWriteError when either refuses them.
    void FlushBuffer();

    // Memory writer: the bytes written so far.
    QByteArrayView Data() const { return QByteArrayView(FBegin, FCur - FBegin); }
    // Memory writer: hands the bytes over; the writer is empty afterwards.
    QByteArray TakeData();

private:
    char* Reserve(qsizetype count)
    {
        if (FLimit - FCur < count)
            Grow(count);
        return FCur;
    }
    void Grow(qsizetype count);
    void PutToDevice(const char* data, qint64 count);
    void SetBuffer(qsizetype used);
    // Writes the tag and length of a string of the given byte length (a short or long string,
    // or a UTF-8 string) and gives the room for its bytes.
    char* StringHead(qint64 length, bool utf8);

    QIODevice* FDevice = nullptr;
    QByteArray FBuffer;
    char* FBegin = nullptr;
    char* FCur = nullptr;
    char* FLimit = nullptr;
    qint64 FBase = 0;     // stream position of FBegin
    int FUnwinding = 0;   // exceptions on their way when the writer was made
    bool FFailed = false; // a failed write was raised already
};

inline void TWriter::WriteInteger(qint64 value)
{
    char* p = Reserve(9);
    if (value >= -128 && value <= 127) {
        p[0] = char(TValueType::vaInt8);
        p[1] = char(value);
        FCur = p + 2;
    } else if (value >= -32768 && value <= 32767) {
        p[0] = char(TValueType::vaInt16);
        qToLittleEndian<qint16>(qint16(value), p + 1);
        FCur = p + 3;
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        p[0] = char(TValueType::vaInt32);
        qToLittleEndian<qint32>(qint32(value), p + 1);
        FCur = p + 5;
    } else {
        p[0] = char(TValueType::vaInt64);
        qToLittleEndian<qint64>(value, p + 1);
        FCur = p + 9;
    }
}

class TReader {
public:
    static constexpr qsizetype DefaultBufferSize = 64 * 1024;

    // Reads a memory block; the array is shared, not copied.
    explicit TReader(QByteArray data);
    // Reads a memory block that the caller keeps alive while the reader lives.
    TReader(const char* data, qsizetype size);
    // Reads the device from its current position, ahead in blocks of the buffer size.
    explicit TReader(QIODevice& device, qsizetype bufferSize = DefaultBufferSize);
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
    // Leaves the device positioned right after the last consumed byte.
    ~TReader();

    // Every read raises EReadError: SReadError when the data ends early, SInvalidPropertyValue
    // when the value has another kind than the one asked for (or a negative length).

    // The tag of the next value, not consumed.
    TValueType NextValue() { return TValueType(quint8(*Need(1))); }
    // Consumes the tag of the next value.
    TValueType ReadValue() { return TValueType(quint8(*Take(1))); }
    bool EndOfList() { return NextValue() == TValueType::vaNull; }
    void ReadListBegin() { CheckValue(TValueType::vaList); }
    void ReadListEnd() { CheckValue(TValueType::vaNull); }

    // 8, 16 and 32-bit integers, sign-extended.
    inline qint32 ReadInteger();
    // The 64-bit integer or any narrower one.
    qint64 ReadInt64();
    // An extended float, or any integer converted to a float.
    double ReadFloat();
    // True for the True tag; any other tag is False, and only the tag is consumed.
    bool ReadBoolean() { return ReadValue() == TValueType::vaTrue; }
    // Short, long, UTF-8 and UTF-16 strings, as Windows-1252 text (characters it lacks become
    // '?').
    QString ReadString();
    // A string of exactly one character.
    QChar ReadChar();

    // Passes over one complete value of any tag, lists with their contents.
    void SkipValue();

    // Raw bytes without a tag.
    void Read(void* data, qint64 count);
    QByteArray ReadBytes(qint64 count);
    void SkipBytes(qint64 count);
    // A raw block after a size (see TWriter::WriteRawBlock).
    QByteArray ReadRawBlock();
    // A binary block read as raw bytes: one byte that must be the binary tag (else the block is
    // absent and that byte stays consumed), a 32-bit length and the bytes.
    std::optional<QByteArray> ReadBinaryBlock();

    // The position in the stream after the last consumed byte.
    qint64 Position() const { return FBufPos + (FPos - FBuf); }
    // The bytes that remain to be read; -1 when the device cannot tell (a sequential device).
    // Readers of untrusted counts check them against it before they allocate or loop.
    qint64 BytesLeft() const { return Remaining(); }
    // Device reader: drops the read-ahead and puts the device right after the last consumed
    // byte (also done on destruction). Reading may go on afterwards.
    void FlushBuffer();

private:
    // A pointer to at least count unconsumed bytes (not consumed).
    const char* Need(qsizetype count)
    {
        if (FEnd - FPos < count)
            Fill(count);
        return FPos;
    }
    // Consumes count bytes and gives a pointer to them.
    const char* Take(qsizetype count)
    {
        const char* p = Need(count);
        FPos += count;
        return p;
    }
    template <typename T>
    T TakeLE()
    {
        return qFromLittleEndian<T>(Take(sizeof(T)));
    }
    void Fill(qsizetype count);
    void CheckValue(TValueType type);
    qint32 ReadLength();
    qint64 Remaining() const;
    void CheckRemaining(qint64 count) const;
    QString ReadAnsi(qint64 length);

    [[noreturn]] static void ReadError();
    [[noreturn]] static void InvalidValue();

    const char* FBuf = nullptr; // first buffered byte
    const char* FPos = nullptr; // next unconsumed byte
    const char* FEnd = nullptr; // after the last buffered byte
    qint64 FBufPos = 0;         // stream position of FBuf
    QByteArray FData;           // memory block, or the read-ahead buffer of a device
    QIODevice* FDevice = nullptr;
    bool FSequential = false; // sequential device: the buffer holds peeked, unskipped bytes
};

inline qint32 TReader::ReadInteger()
{
    switch (ReadValue()) {
    case TValueType::vaInt8: return qint8(*Take(1));
    case TValueType::vaInt16: return TakeLE<qint16>();
    case TValueType::vaInt32: return TakeLE<qint32>();
    default: InvalidValue();
    }
}
