/*
 * Converts between a QImage and the scrambled, compressed ZVQ stream. Loading reads the plain
 * prefix, unscrambles the header, then unscrambles, inflates and decodes the picture; saving goes
 * the opposite way. Both directions pass one TZvqGenerator first over the header and then over the
 * data, and this order must stay the same on both sides, because every byte moves the generator
 * on. The data and file functions are wrappers around the two stream methods.
 */
#include "drawing/ZvqStuff.h"

#include "base/TypedStream.h"
#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>


#include <algorithm>

const QString TZVQImage::DefaultNotice = QStringLiteral("Tafelwerk-Grafik");
const QString TZVQImage::Extension = QStringLiteral("ZVQ");
const QString TZVQImage::Description = QStringLiteral("Zandt's Grafik Format");

// --- scrambler -----------------------------------------------------------------------------

TZvqGenerator::TZvqGenerator(std::uint16_t seed, int version) : FXorShift(version >= 2)
{
    // A xorshift state of zero would stay zero for ever; the low bit set here rules that out.
    if (FXorShift)
        FState = ((std::uint32_t(seed) << 16) | (std::uint32_t(seed) ^ 0xA5C3u)) | 1u;
    else
        FState = (std::uint32_t(seed) * 65537u) ^ 0x2F6B19D3u;
}

std::uint8_t TZvqGenerator::Next()
{
    if (FXorShift) {
        FState ^= FState << 13;
        FState ^= FState >> 17;
        FState ^= FState << 5;
        return std::uint8_t((FState * 0x9E3779B1u) >> 24);
    }
    // The unsigned arithmetic wraps at 32 bits, which is part of the sequence. The low bits of
    // such a generator repeat after short periods, the top byte does not.
    FState = FState * 1664525u + 1013904223u;
    return std::uint8_t(FState >> 24);
}

// Moves the generator on by length steps, so a buffer is restored only by a generator standing
// where it stood when the buffer was scrambled.
void ScrambleBuffer(char* buffer, qsizetype length, TZvqGenerator& generator)
{
    for (qsizetype i = 0; i < length; ++i)
        buffer[i] = char(std::uint8_t(buffer[i]) ^ generator.Next());
}

// --- reading -------------------------------------------------------------------------------

namespace {

// The inflated BMP may not be larger than the largest picture the decoders accept, plus room
// for the BMP headers and a colour table.
constexpr qint64 MaxInflatedBytes = ImageCodecs::MaxDecodedImageBytes + 64 * 1024;
constexpr qsizetype ChunkSize = 64 * 1024;

[[noreturn]] void ReadFailure()
{
    throw EReadError(SReadError.toString());
}

// Exactly count bytes from the device; the array grows only as bytes arrive, so a length
// that claims more than the device holds allocates no more than what is there.
QByteArray ReadExactly(QIODevice& device, qint64 count)
{
    if (count < 0)
        ReadFailure();
    QByteArray result;
    // 150000 bytes arrive in requests of 65536, 65536 and 18928. A short read just leads to
    // another round; an empty one means the end of the data or a device error.
    while (result.size() < count) {
        const qint64 want = std::min<qint64>(ChunkSize, count - result.size());
        const QByteArray chunk = device.read(want);
        if (chunk.isEmpty())
            ReadFailure();
        result += chunk;
    }
    return result;
}

quint16 ReadWord(QIODevice& device)
{
    return qFromLittleEndian<quint16>(ReadExactly(device, 2).constData());
}

quint32 ReadLong(QIODevice& device)
{
    return qFromLittleEndian<quint32>(ReadExactly(device, 4).constData());
}

void WriteAll(QIODevice& device, const QByteArray& bytes)
{
    if (device.write(bytes) != bytes.size())
        throw EWriteError(SWriteError.toString());
}

} // namespace

TZVQImage::TZVQImage() : Notice(DefaultNotice)
{
}

void TZVQImage::LoadFromStream(QIODevice& stream)
{
    // The unsigned cast makes the byte 0xFF version 255, which is refused, and not -1, which would
    // pass the test.
    const int version = std::uint8_t(ReadExactly(stream, 1)[0]);
    if (version > 2)
        throw EStreamError(QStringLiteral("Eine ZVQ-Datei der Version %1 kann nicht gelesen werden!").arg(version));
    const quint32 seed = ReadLong(stream);
    ReadWord(stream); // reserved
    // The inner call reads the length first, then the outer one consumes that many bytes.
    ReadExactly(stream, ReadWord(stream));
    QByteArray header = ReadExactly(stream, ReadWord(stream));

    TZvqGenerator generator(std::uint16_t(seed & 0xFFFF), version);
    ScrambleBuffer(header.data(), header.size(), generator);

    // The header's fields, each checked against what the header holds.
    qsizetype at = 0;
    // Hands out the next count bytes of the header. Comparing with the rest that is left, instead
    // of adding to at, cannot overflow.
    auto take = [&](qsizetype count) -> const char* {
        if (count < 0 || header.size() - at < count)
            ReadFailure();
        const char* p = header.constData() + at;
        at += count;
        return p;
    };
    const quint16 noticeLength = qFromLittleEndian<quint16>(take(2));
    const QString notice = CodePage::FromCp1252(QByteArrayView(take(noticeLength), noticeLength));
    take(qFromLittleEndian<quint16>(take(2)));
    const quint32 dataLength = qFromLittleEndian<quint32>(take(4));

    QByteArray data = ReadExactly(stream, dataLength);
    // Continues with the generator as the header left it; a fresh one would give the wrong bytes.
    ScrambleBuffer(data.data(), data.size(), generator);
    const QByteArray bmp = InflateBytes(data, MaxInflatedBytes);
    data.clear();

    ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(bmp);
    // A picture in another format is refused even if the decoder can read it.
    if (decoded.Status != TStatus::Ok || decoded.RawFormat != ImageCodecs::TImageFormat::Bmp)
        ReadFailure();
    // The members change only here, after the last check that can fail.
    Bitmap = std::move(decoded.Image);
    Notice = notice;
    Version = version;
}

void TZVQImage::LoadFromData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

void TZVQImage::SaveToStream(QIODevice& stream) const
{
    QByteArray bmp;
    if (ImageCodecs::Encode(Bitmap, ImageCodecs::TImageFormat::Bmp, bmp) != TStatus::Ok)
        throw EStreamError(QStringLiteral("Das Bild kann nicht gespeichert werden."));
    QByteArray data = DeflateBytes(bmp, 9);
    bmp.clear();

    QByteArray notice = CodePage::ToCp1252(Notice);
    // The other header fields take 2 + 2 + 4 = 8 bytes, so the longest text of 65527 bytes gives
    // exactly 65535. Windows-1252 has one byte per character, so the cut splits none.
    notice.truncate(0xFFFF - 8); // the header length is a 16-bit value
    QByteArray header;
    char word[4];
    qToLittleEndian<quint16>(quint16(notice.size()), word);
    header.append(word, 2);
    header.append(notice);
    qToLittleEndian<quint16>(0, word);
    header.append(word, 2);
    qToLittleEndian<quint32>(quint32(data.size()), word);
    header.append(word, 4);

    // The 16 characters of the default notice make a header of 24 bytes; with 1000 bytes of data
    // the seed is 1024. Scrambling changes no length, so the sum still fits the written stream.
    const quint32 seed = quint32(header.size()) + quint32(data.size());
    // A picture keeps the version it was read in (0 and 1 share the first generator variant).
    const int version = Version >= 0 && Version <= 2 ? Version : 2;
    TZvqGenerator generator(std::uint16_t(seed & 0xFFFF), version);
    ScrambleBuffer(header.data(), header.size(), generator);
    ScrambleBuffer(data.data(), data.size(), generator);

    // These 11 bytes stay unscrambled, since the reader needs the version and the seed to set up
    // its generator.
    QByteArray head;
    head.append(char(version));
    qToLittleEndian<quint32>(seed, word);
    head.append(word, 4);
    head.append(4, '\0'); // reserved, skip length 0
    qToLittleEndian<quint16>(quint16(header.size()), word);
    head.append(word, 2);
    WriteAll(stream, head);
    WriteAll(stream, header);
    WriteAll(stream, data);
}

QByteArray TZVQImage::SaveToData() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return buffer.data();
}

bool LoadZvqFile(const QString& fileName, QImage& image)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        TZVQImage zvq;
        zvq.LoadFromStream(file);
        image = zvq.Bitmap;
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}
