/*
 * Writes and reads values that start with a type byte, with their numbers in little-endian order,
 * either in memory or through a buffer in front of a QIODevice. The writer reserves room, fills it
 * and moves FCur on; when the room runs out, the buffer is flushed to the device or enlarged. The
 * reader moves FPos through the window from FBuf to FEnd and refills it from the device. Both keep
 * the device position of the start of their buffer, in FBase and FBufPos, which must change
 * together with the pointers. Text is limited to the characters of Windows-1252 in both
 * directions, and failures are reported by exceptions.
 */
#include "base/TypedStream.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <bit>
#include <exception>
#include <limits>

#include "platform/codepage/CodePage.h"

// ---------------------------------------------------------------------------------------------
// 80-bit extended floats

namespace Extended80 {

namespace {
constexpr std::uint64_t IntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t DoubleFraction = (std::uint64_t(1) << 52) - 1;
constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;
} // namespace

// Exact for finite values, since the extended format has more fraction bits and a wider exponent.
// Its leading 1 is stored explicitly as bit 63, so 1.0 becomes significand 2^63 with exponent
// 16383.
void FromDouble(double value, unsigned char out[Size])
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & DoubleFraction;

    std::uint64_t significand = 0;
    int biased = 0;
    if (exponent == 0x7FF) {
        biased = 0x7FFF;
        // Infinity, or a NaN that keeps its payload and becomes quiet.
        significand = fraction == 0 ? IntegerBit : (IntegerBit | (std::uint64_t(1) << 62) | (fraction << 11));
    } else if (exponent == 0) {
        if (fraction != 0) {
            // Subnormal double: normalise; the extended range holds it as a normal number.
            const int shift = std::countl_zero(fraction);
            significand = fraction << shift;
            // A subnormal is fraction * 2^-1074. The smallest, with fraction 1, is shifted by 63
            // and gets the exponent 16383 - 1011 - 63 = 15309, which stands for 2^-1074. Zero
            // skips this and keeps both parts 0.
            biased = ExtendedBias - 1011 - shift;
        }
    } else {
        significand = IntegerBit | (fraction << 11);
        biased = exponent - DoubleBias + ExtendedBias;
    }
    qToLittleEndian<std::uint64_t>(significand, out);
    qToLittleEndian<std::uint16_t>(std::uint16_t((negative ? 0x8000 : 0) | biased), out + 8);
}

// Rounds to the nearest double, ties to even. Too large values become infinity, too small ones a
// zero of the same sign, and encodings whose integer bit contradicts the exponent become a NaN.
double ToDouble(const unsigned char in[Size])
{
    std::uint64_t significand = qFromLittleEndian<std::uint64_t>(in);
    const unsigned signExponent = qFromLittleEndian<std::uint16_t>(in + 8);
    const std::uint64_t sign = std::uint64_t(signExponent >> 15) << 63;
    const int biased = int(signExponent & 0x7FFF);
    const std::uint64_t infinity = sign | (std::uint64_t(0x7FF) << 52);
    const std::uint64_t quietNaN = (std::uint64_t(0x7FF) << 52) | (std::uint64_t(1) << 51);

    if (biased == 0x7FFF) {
        if (!(significand & IntegerBit))
            return std::bit_cast<double>(sign | quietNaN); // pseudo-infinity or pseudo-NaN
        if ((significand << 1) == 0)
            return std::bit_cast<double>(infinity);
        return std::bit_cast<double>(sign | quietNaN | ((significand & ~IntegerBit) >> 11));
    }
    if (biased != 0 && !(significand & IntegerBit))
        return std::bit_cast<double>(sign | quietNaN); // unnormal
    if (significand == 0)
        return std::bit_cast<double>(sign);

    // value = significand * 2^(max(biased, 1) - bias - 63); normalise so that bit 63 is set and
    // the value is 1.f * 2^unbiased.
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    // Exponent 0 has the same scale as exponent 1, hence the max. The shift is taken off again so
    // that the value stays the same.
    int unbiased = std::max(biased, 1) - ExtendedBias - shift;
    if (unbiased > DoubleBias)
        return std::bit_cast<double>(infinity);

    if (unbiased >= 1 - DoubleBias) {
        // Normal double: keep 53 bits, round the 11 dropped bits half to even.
        std::uint64_t mantissa = significand >> 11;
        const std::uint64_t rest = significand & 0x7FF;
        if (rest > 0x400 || (rest == 0x400 && (mantissa & 1))) {
            ++mantissa;
            // Rounding up a mantissa of all ones carries into bit 53. Halving it and raising the
            // exponent restores the form, and may push the largest exponent over into infinity.
            if (mantissa >> 53) {
                mantissa >>= 1;
                if (++unbiased > DoubleBias)
                    return std::bit_cast<double>(infinity);
            }
        }
        return std::bit_cast<double>(sign | (std::uint64_t(unbiased + DoubleBias) << 52) | (mantissa & DoubleFraction));
    }

    // Subnormal double: the result is mantissa * 2^-1074 with mantissa = significand * 2^-drop.
    const int drop = -(unbiased + 1011); // more than 11
    if (drop > 64)
        return std::bit_cast<double>(sign); // below half the smallest subnormal
    std::uint64_t mantissa;
    std::uint64_t rest;
    std::uint64_t half;
    // Shifting a 64-bit number by 64 is undefined in C++, so this case is written out. The value
    // lies between half the smallest subnormal and the whole of it: exactly half goes to 0,
    // anything more to 1.
    if (drop == 64) {
        mantissa = 0;
        rest = significand;
        half = IntegerBit;
    } else {
        mantissa = significand >> drop;
        rest = significand & ((std::uint64_t(1) << drop) - 1);
        half = std::uint64_t(1) << (drop - 1);
    }
    if (rest > half || (rest == half && (mantissa & 1)))
        ++mantissa; // a carry into bit 52 gives the smallest normal number, as it should
    return std::bit_cast<double>(sign | mantissa);
}

} // namespace Extended80

// ---------------------------------------------------------------------------------------------
// Windows-1252 text

namespace {

// Calls put with each character of the text as Windows-1252 holds it: characters it lacks
// become '?', a surrogate pair a single '?'.
template <typename Put>
void ForEachAnsiChar(const char16_t* s, qsizetype n, Put&& put)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Put receives the Unicode character, not the Windows-1252 byte. These ranges are the same
        // in both; the rest, including 0x80 to 0x9F, is looked up.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            put(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            put(u'?');
            ++i;
        } else {
            put(CodePage::UnicodeToCp1252(c) < 0 ? u'?' : c);
        }
    }
}

QString AnsiText(const QString& text)
{
    // The text's own length is enough, as each character gives at most one and a surrogate pair
    // gives one for two. The surplus is cut off at the end.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    ForEachAnsiChar(QStringView(text).utf16(), text.size(), [&](char16_t c) { *out++ = QChar(c); });
    result.truncate(out - result.constData());
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TWriter


TWriter::TWriter()
{
    FBuffer.resize(1024);
    SetBuffer(0);
}

// Positions count from where the device stands now, or from 0 if it is sequential. The number of
// exceptions in flight is kept so that the destructor can tell whether a new one is unwinding the
// writer.
TWriter::TWriter(QIODevice& device, qsizetype bufferSize)
    : FDevice(&device), FBase(device.isSequential() ? 0 : device.pos()), FUnwinding(std::uncaught_exceptions())
{
    FBuffer.resize(std::max<qsizetype>(bufferSize, 64));
    SetBuffer(0);
}

// Sends what is still buffered and may throw if that fails. After an earlier failure nothing more
// is written, as the device may already hold part of the data.
TWriter::~TWriter() noexcept(false)
{
    if (!FDevice || FFailed)
        return;
    // An exception that escapes a destructor during unwinding ends the program, so a write error
    // is swallowed here.
    if (std::uncaught_exceptions() > FUnwinding) {
        // The write was abandoned by an exception, which is what the caller gets to see.
        try {
            FlushBuffer();
        } catch (const EWriteError&) {
        }
        return;
    }
    FlushBuffer();
}

// Must follow each resize or replacement of FBuffer, since the three pointers go straight into its
// memory.
void TWriter::SetBuffer(qsizetype used)
{
    FBegin = FBuffer.data();
    FCur = FBegin + used;
    FLimit = FBegin + FBuffer.size();
}

// Makes room for count more bytes. With a device the buffer is emptied and enlarged only if count
// exceeds it; in memory the bytes written so far are kept. Pointers into the old buffer may be
// invalid afterwards.
void TWriter::Grow(qsizetype count)
{
    const qsizetype used = FCur - FBegin;
    if (FDevice) {
        FlushBuffer();
        if (count > FBuffer.size()) {
            FBuffer.resize(count);
            SetBuffer(0);
        }
        return;
    }
    // Double, in the array's own block sizes, and use all that it allocated.
    FBuffer.resize(std::max(used + count, FBuffer.size() * 2));
    // Doubling keeps the number of reallocations small. With 1000 of 1024 bytes used and 2000
    // wanted, the size becomes at least 3000.
    FBuffer.resize(FBuffer.capacity());
    SetBuffer(used);
}

void TWriter::PutToDevice(const char* data, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const qint64 written = FDevice->write(data + done, count - done);
        // A device may take only part of the data, hence the loop. A result of 0 counts as failure
        // too, otherwise the loop might never end.
        if (written <= 0) {
            FFailed = true;
            throw EWriteError(SWriteError.toString());
        }
        done += written;
    }
}

void TWriter::FlushBuffer()
{
    if (!FDevice)
        return;
    if (FCur != FBegin) {
        const qint64 used = FCur - FBegin;
        PutToDevice(FBegin, used);
        // Advanced only once the device has taken everything; PutToDevice leaves FBase to its
        // callers.
        FBase += used;
        FCur = FBegin;
    }
    // A file keeps a buffer of its own: a full disk shows only when that is written.
    if (auto* file = qobject_cast<QFileDevice*>(FDevice); file && file->isOpen() && !file->flush()) {
        FFailed = true;
        throw EWriteError(SWriteError.toString());
    }
}

// Cuts the array to the bytes written and moves it out without copying. The writer starts again at
// position 0 with an empty buffer, which Grow enlarges at the next write.
QByteArray TWriter::TakeData()
{
    FBuffer.truncate(FCur - FBegin);
    QByteArray result = std::move(FBuffer);
    FBuffer = QByteArray();
    FBase = 0;
    SetBuffer(0);
    return result;
}

void TWriter::WriteFloat(double value)
{
    char* p = Reserve(1 + Extended80::Size);
    p[0] = char(TValueType::vaExtended);
    Extended80::FromDouble(value, reinterpret_cast<unsigned char*>(p + 1));
    FCur = p + 1 + Extended80::Size;
}

// Writes the type and length and returns where the text goes. FCur already stands behind the text,
// so the caller must fill exactly length bytes before the next write. Up to 255 bytes the length
// takes one byte, otherwise four; UTF-8 uses four even when short.
char* TWriter::StringHead(qint64 length, bool utf8)
{
    if (length > std::numeric_limits<qint32>::max())
        throw EWriteError(SWriteError.toString());
    char* p = Reserve(5 + length);
    if (!utf8 && length <= 255) {
        p[0] = char(TValueType::vaString);
        p[1] = char(length);
        FCur = p + 2 + length;
        return p + 2;
    }
    p[0] = char(utf8 ? TValueType::vaUTF8String : TValueType::vaLString);
    qToLittleEndian<qint32>(qint32(length), p + 1);
    FCur = p + 5 + length;
    return p + 5;
}

// Picks the form by what remains after unsuitable characters are replaced: one byte per character
// if all are ASCII, otherwise UTF-8. The length precedes the text, so the text is passed over once
// to measure and once to write, with the same conversion both times.
void TWriter::WriteString(QStringView text)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype ascii = 0;
    while (ascii < n && s[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        char* p = StringHead(n, false);
        for (qsizetype i = 0; i < n; ++i)
            p[i] = char(s[i]);
        return;
    }

    // The UTF-8 form of the Windows-1252 text, when a character above 0x7F remains.
    qint64 utf8Length = 0;
    bool high = false;
    ForEachAnsiChar(s, n, [&](char16_t c) {
        // Four-byte forms do not occur, because a surrogate pair has become '?'.
        utf8Length += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
        high |= c >= 0x80;
    });
    if (!high) {
        // Only characters that Windows-1252 lacks were above 0x7F; they became '?'.
        char* p = StringHead(utf8Length, false);
        ForEachAnsiChar(s, n, [&](char16_t c) { *p++ = char(c); });
        return;
    }
    char* p = StringHead(utf8Length, true);
    ForEachAnsiChar(s, n, [&](char16_t c) {
        if (c < 0x80) {
            *p++ = char(c);
            return;
        }
        // U+00E9 becomes C3 A9 here, and U+20AC takes the other branch and becomes E2 82 AC.
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (c & 0x3F));
    });
}

void TWriter::WriteBinary(QByteArrayView bytes)
{
    if (bytes.size() > std::numeric_limits<qint32>::max())
        throw EWriteError(SWriteError.toString());
    // Only the head is reserved. The bytes go through Write, which can pass a large block to the
    // device without enlarging the buffer.
    char* p = Reserve(5);
    p[0] = char(TValueType::vaBinary);
    qToLittleEndian<qint32>(qint32(bytes.size()), p + 1);
    FCur = p + 5;
    Write(bytes);
}

// The bytes carry no type of their own, only a count in front, so the reader must know to call
// ReadRawBlock here.
void TWriter::WriteRawBlock(QByteArrayView bytes)
{
    WriteInteger(bytes.size());
    Write(bytes);
}

void TWriter::Write(const void* data, qint64 count)
{
    if (count <= 0)
        return;
    if (count > FLimit - FCur) {
        if (FDevice) {
            // The buffered bytes come first in the stream, so they must leave before a large block
            // goes directly to the device. A smaller block then fits into the emptied buffer.
            FlushBuffer();
            if (count >= FBuffer.size()) {
                PutToDevice(static_cast<const char*>(data), count);
                FBase += count;
                return;
            }
        } else {
            Grow(count);
        }
    }
    std::memcpy(FCur, data, size_t(count));
    FCur += count;
}

// ---------------------------------------------------------------------------------------------
// TReader

TReader::TReader(QByteArray data) : FData(std::move(data))
{
    // FData holds the array, so the pointers stay valid as long as the reader does not change it.
    FBuf = FPos = FData.constData();
    FEnd = FBuf + FData.size();
}

// Keeps only pointers: the memory must outlive the reader.
TReader::TReader(const char* data, qsizetype size) : FBuf(data), FPos(data), FEnd(data + size)
{
}

TReader::TReader(QIODevice& device, qsizetype bufferSize)
    : FBufPos(device.isSequential() ? 0 : device.pos()), FDevice(&device), FSequential(device.isSequential())
{
    FData.resize(std::max<qsizetype>(bufferSize, 64));
    FBuf = FPos = FEnd = FData.data();
}

// Leaves the device at the first unread byte, so that others can go on reading after the last
// value taken.
TReader::~TReader()
{
    FlushBuffer();
}

void TReader::ReadError()
{
    throw EReadError(SReadError.toString());
}

// Always throws, like ReadError. Callers rely on that, for instance ReadString, whose default
// branch returns nothing.
void TReader::InvalidValue()
{
    throw EReadError(SInvalidPropertyValue.toString());
}

// Makes at least count bytes available at FPos or throws. Count may not exceed the buffer size,
// and data in memory has nothing to fetch.
void TReader::Fill(qsizetype count)
{
    if (!FDevice)
        ReadError();
    Q_ASSERT(count <= FData.size());
    char* buffer = FData.data();
    if (FSequential) {
        // The device still stands at the first buffered byte: pass over what was consumed and
        // look at what follows afresh.
        FlushBuffer();
        // Peeking leaves the bytes in the device, which cannot seek back; they are removed only
        // once consumed.
        const qint64 got = FDevice->peek(buffer, FData.size());
        FEnd = buffer + std::max<qint64>(got, 0);
    } else {
        const qsizetype rest = FEnd - FPos;
        // Unread bytes move to the front to make room behind them. The ranges can overlap, hence
        // memmove, and FBufPos advances by what was dropped.
        std::memmove(buffer, FPos, size_t(rest));
        FBufPos += FPos - FBuf;
        FBuf = FPos = buffer;
        FEnd = buffer + rest;
        while (FEnd - FPos < count) {
            const qint64 got = FDevice->read(buffer + (FEnd - buffer), FData.size() - (FEnd - buffer));
            if (got <= 0)
                break;
            FEnd += got;
        }
    }
    if (FEnd - FPos < count)
        ReadError();
}

// Drops the buffer and brings the device to the reader's position: a sequential device skips what
// was consumed, a seekable one has read ahead and goes back.
void TReader::FlushBuffer()
{
    if (!FDevice)
        return;
    if (FSequential) {
        const qint64 consumed = FPos - FBuf;
        if (consumed > 0)
            FDevice->skip(consumed); // peeked before, so it is there
        FBufPos += consumed;
    } else {
        if (FEnd != FPos)
            FDevice->seek(Position());
        FBufPos = Position();
    }
    FBuf = FPos = FEnd = FData.data();
}

qint64 TReader::Remaining() const
{
    const qint64 buffered = FEnd - FPos;
    if (!FDevice)
        return buffered;
    if (FSequential)
        return -1;
    // The device stands at the end of the buffered bytes. With size 1000, FBufPos 200 and 40 of
    // 100 buffered bytes consumed, 60 + 700 = 760 remain. A sequential device gives -1 for
    // unknown.
    const qint64 deviceRest = FDevice->size() - (FBufPos + (FEnd - FBuf));
    return buffered + std::max<qint64>(deviceRest, 0);
}

// Catches a length larger than the data before memory is allocated for it; an unknown remainder
// passes.
void TReader::CheckRemaining(qint64 count) const
{
    const qint64 remaining = Remaining();
    if (remaining >= 0 && count > remaining)
        ReadError();
}

void TReader::CheckValue(TValueType type)
{
    if (ReadValue() != type)
        InvalidValue();
}

qint32 TReader::ReadLength()
{
    const auto length = TakeLE<qint32>();
    if (length < 0)
        InvalidValue();
    return length;
}

// NextValue leaves the type byte in place, so ReadInteger can still read the other integer types.
// For vaInt64 the byte is passed over by hand.
qint64 TReader::ReadInt64()
{
    if (NextValue() != TValueType::vaInt64)
        return ReadInteger();
    ++FPos;
    return TakeLE<qint64>();
}

double TReader::ReadFloat()
{
    // Integers are accepted as floats too; above 2^53 they may be rounded.
    if (NextValue() != TValueType::vaExtended)
        return double(ReadInt64());
    ++FPos;
    return Extended80::ToDouble(reinterpret_cast<const unsigned char*>(Take(Extended80::Size)));
}

QString TReader::ReadAnsi(qint64 length)
{
    // Converts straight from the buffer if the whole text is there, and otherwise collects it in
    // an array first.
    if (length <= FEnd - FPos) {
        QString text = CodePage::FromCp1252(QByteArrayView(FPos, length));
        FPos += length;
        return text;
    }
    return CodePage::FromCp1252(ReadBytes(length));
}

QString TReader::ReadString()
{
    switch (ReadValue()) {
    case TValueType::vaString: return ReadAnsi(quint8(*Take(1)));
    case TValueType::vaLString: return ReadAnsi(ReadLength());
    case TValueType::vaUTF8String: {
        const qint32 length = ReadLength();
        if (length <= FEnd - FPos) {
            const QString text = QString::fromUtf8(FPos, length);
            FPos += length;
            return AnsiText(text);
        }
        return AnsiText(QString::fromUtf8(ReadBytes(length)));
    }
    case TValueType::vaWString: {
        // The length counts 16-bit units. Held in 64 bits, its double cannot overflow.
        const qint64 length = ReadLength();
        const QByteArray bytes = ReadBytes(2 * length);
        QString text(length, Qt::Uninitialized);
        for (qint64 i = 0; i < length; ++i)
            text[i] = QChar(qFromLittleEndian<char16_t>(bytes.constData() + 2 * i));
        return AnsiText(text);
    }
    default: InvalidValue();
    }
}

QChar TReader::ReadChar()
{
    const QString text = ReadString();
    // Counted after the replacement, so a surrogate pair has become a single '?' and is accepted;
    // empty text is not.
    if (text.size() != 1)
        InvalidValue();
    return text[0];
}

void TReader::SkipValue()
{
    // A list ends with vaNull, which at depth 0 is a value by itself. For a list holding 1 and a
    // list holding 2, depth goes 1, 2, 1, 0 and the loop stops after the outer end.
    qint64 depth = 0; // open lists; iterative, so deep nesting cannot exhaust the stack
    do {
        switch (ReadValue()) {
        case TValueType::vaNull:
            if (depth > 0)
                --depth;
            break;
        case TValueType::vaList: ++depth; break;
        case TValueType::vaFalse:
        case TValueType::vaTrue: break;
        case TValueType::vaInt8: SkipBytes(1); break;
        case TValueType::vaInt16: SkipBytes(2); break;
        case TValueType::vaInt32: SkipBytes(4); break;
        case TValueType::vaInt64: SkipBytes(8); break;
        case TValueType::vaExtended: SkipBytes(Extended80::Size); break;
        case TValueType::vaString: SkipBytes(quint8(*Take(1))); break;
        case TValueType::vaBinary:
        case TValueType::vaLString:
        case TValueType::vaUTF8String: SkipBytes(ReadLength()); break;
        case TValueType::vaWString: SkipBytes(2 * qint64(ReadLength())); break;
        // The size of an unknown type is not known, so there is no way to step over it.
        default: InvalidValue();
        }
    } while (depth > 0);
}

void TReader::Read(void* data, qint64 count)
{
    if (count <= 0) {
        if (count < 0)
            InvalidValue();
        return;
    }
    const qint64 buffered = FEnd - FPos;
    if (count <= buffered) {
        std::memcpy(data, FPos, size_t(count));
        FPos += count;
        return;
    }
    // Checked before anything is copied, so data known to be too short leaves the position
    // unchanged.
    CheckRemaining(count);
    if (!FDevice)
        ReadError();
    char* out = static_cast<char*>(data);
    std::memcpy(out, FPos, size_t(buffered));
    FPos += buffered;
    out += buffered;
    qint64 left = count - buffered;
    // A small rest goes through a refilled buffer, which also serves the next reads. With a
    // 64-byte buffer, 32 bytes go this way and 33 are read directly.
    if (left <= FData.size() / 2) {
        std::memcpy(out, Take(left), size_t(left));
        return;
    }
    // Large: straight from the device.
    FlushBuffer();
    while (left > 0) {
        const qint64 got = FDevice->read(out, left);
        if (got <= 0)
            ReadError();
        out += got;
        left -= got;
        // The buffer is empty, so its position has to follow the device with each piece read.
        FBufPos += got;
    }
}

QByteArray TReader::ReadBytes(qint64 count)
{
    if (count < 0)
        InvalidValue();
    // With a known remainder the length is checked first and the array allocated once. Otherwise
    // it grows by at most 1 MiB at a time, so a wrong length fails at the first missing piece.
    if (Remaining() >= 0) {
        CheckRemaining(count);
        QByteArray bytes(count, Qt::Uninitialized);
        Read(bytes.data(), count);
        return bytes;
    }
    // Length of the data unknown: grow only with the data that actually comes.
    constexpr qint64 chunk = 1 << 20;
    QByteArray bytes;
    for (qint64 done = 0; done < count;) {
        const qint64 step = std::min(chunk, count - done);
        bytes.resize(done + step);
        Read(bytes.data() + done, step);
        done += step;
    }
    return bytes;
}

void TReader::SkipBytes(qint64 count)
{
    if (count < 0)
        InvalidValue();
    const qint64 buffered = FEnd - FPos;
    if (count <= buffered) {
        FPos += count;
        return;
    }
    CheckRemaining(count);
    if (!FDevice)
        ReadError();
    // Counts the buffered bytes as consumed, so that FlushBuffer leaves the device right behind
    // them and only the rest is to be skipped.
    FPos = FEnd;
    FlushBuffer();
    const qint64 left = count - buffered;
    if (FSequential) {
        const qint64 skipped = std::max<qint64>(FDevice->skip(left), 0);
        FBufPos += skipped;
        if (skipped < left)
            ReadError();
    } else {
        if (!FDevice->seek(FBufPos + left))
            ReadError();
        FBufPos += left;
    }
}

// The counterpart of WriteRawBlock; ReadBytes rejects a negative count.
QByteArray TReader::ReadRawBlock()
{
    return ReadBytes(ReadInt64());
}

std::optional<QByteArray> TReader::ReadBinaryBlock()
{
    // The type byte is consumed even if it does not match, so after nullopt the reader stands
    // behind it.
    if (ReadValue() != TValueType::vaBinary)
        return std::nullopt;
    return ReadBytes(ReadLength());
}
