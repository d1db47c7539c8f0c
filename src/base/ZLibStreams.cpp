#include "base/ZLibStreams.h"

#include <zlib.h>

#include <algorithm>

namespace {

// zlib counts in 32-bit units; longer blocks are handed over in pieces of this size.
constexpr qint64 MaxPiece = qint64(1) << 30;
constexpr qsizetype InflateChunk = 64 * 1024;

} // namespace

void RaiseZCompressionError(int code)
{
    throw EZCompressionError(QStringLiteral("Fehler beim Packen [Error-Code: %1]").arg(code));
}

void RaiseZDecompressionError(int code)
{
    throw EZDecompressionError(QStringLiteral("Fehler beim Entpacken [Error-Code: %1]").arg(code));
}

QByteArray DeflateBytes(QByteArrayView data, int level)
{
    QByteArray out;
    TZDeflater deflater(level, 64 * 1024, [&out](const char* bytes, qint64 count) { out.append(bytes, count); });
    deflater.Write(data.data(), data.size());
    deflater.Finish();
    return out;
}

QByteArray InflateBytes(QByteArrayView compressed, qint64 maxBytes)
{
    TZInflater inflater;
    inflater.SetInput(compressed.data(), compressed.size());
    QByteArray out;
    char chunk[InflateChunk];
    while (!inflater.Finished()) {
        const qint64 produced = inflater.Inflate(chunk, sizeof chunk);
        if (out.size() + produced > maxBytes)
            RaiseZDecompressionError(Z_MEM_ERROR);
        out.append(chunk, produced);
        if (produced == 0 && !inflater.Finished() && !inflater.InputPending())
            RaiseZDecompressionError(Z_DATA_ERROR); // the stream ends before its end marker
    }
    return out;
}

// --- packing ----------------------------------------------------------------------------------

struct TZDeflater::TState {
    z_stream Stream{};
    bool Open = false;
};

TZDeflater::TZDeflater(int level, qint64 outputBufferSize, TSink sink)
    : fState(std::make_unique<TState>()), fBuffer(qsizetype(std::max<qint64>(outputBufferSize, 1024)), Qt::Uninitialized),
      fSink(std::move(sink))
{
    const int code = deflateInit(&fState->Stream, level);
    if (code != Z_OK)
        RaiseZCompressionError(code);
    fState->Open = true;
    fState->Stream.next_out = reinterpret_cast<Bytef*>(fBuffer.data());
    fState->Stream.avail_out = uInt(fBuffer.size());
}

TZDeflater::~TZDeflater()
{
    if (fState->Open)
        deflateEnd(&fState->Stream);
}

void TZDeflater::Write(const char* data, qint64 count)
{
    while (count > 0) {
        const qint64 piece = std::min(count, MaxPiece);
        fState->Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        fState->Stream.avail_in = uInt(piece);
        Run(Z_NO_FLUSH);
        data += piece;
        count -= piece;
    }
}

void TZDeflater::Finish()
{
    fState->Stream.next_in = nullptr;
    fState->Stream.avail_in = 0;
    Run(Z_FINISH);
    const qint64 rest = fBuffer.size() - qint64(fState->Stream.avail_out);
    if (rest > 0)
        fSink(fBuffer.constData(), rest);
    fState->Stream.next_out = reinterpret_cast<Bytef*>(fBuffer.data());
    fState->Stream.avail_out = uInt(fBuffer.size());
}

void TZDeflater::Run(int flush)
{
    z_stream& s = fState->Stream;
    for (;;) {
        const int code = deflate(&s, flush);
        if (code == Z_STREAM_ERROR)
            RaiseZCompressionError(code);
        if (s.avail_out == 0) {
            fSink(fBuffer.constData(), fBuffer.size());
            s.next_out = reinterpret_cast<Bytef*>(fBuffer.data());
            s.avail_out = uInt(fBuffer.size());
            continue;
        }
        if (flush == Z_FINISH ? code == Z_STREAM_END : s.avail_in == 0)
            return;
        if (code == Z_BUF_ERROR) // no progress possible: nothing left to do
            return;
    }
}

// --- unpacking --------------------------------------------------------------------------------

struct TZInflater::TState {
    z_stream Stream{};
    const char* Rest = nullptr; // input beyond what zlib's 32-bit counter holds
    qint64 RestCount = 0;
};

TZInflater::TZInflater() : fState(std::make_unique<TState>())
{
    const int code = inflateInit(&fState->Stream);
    if (code != Z_OK)
        RaiseZDecompressionError(code);
}

TZInflater::~TZInflater()
{
    inflateEnd(&fState->Stream);
}

void TZInflater::SetInput(const char* data, qint64 count)
{
    const qint64 piece = std::min(count, MaxPiece);
    fState->Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    fState->Stream.avail_in = uInt(piece);
    fState->Rest = data + piece;
    fState->RestCount = count - piece;
}

bool TZInflater::InputPending() const
{
    return !fFinished && (fState->Stream.avail_in > 0 || fState->RestCount > 0);
}

qint64 TZInflater::Inflate(char* out, qint64 room)
{
    if (fFinished || room <= 0)
        return 0;
    z_stream& s = fState->Stream;
    if (s.avail_in == 0 && fState->RestCount > 0)
        SetInput(fState->Rest, fState->RestCount);
    s.next_out = reinterpret_cast<Bytef*>(out);
    s.avail_out = uInt(std::min(room, MaxPiece));
    const uInt before = s.avail_out;
    const int code = inflate(&s, Z_NO_FLUSH);
    if (code == Z_STREAM_END)
        fFinished = true;
    else if (code != Z_OK && code != Z_BUF_ERROR)
        RaiseZDecompressionError(code);
    return qint64(before - s.avail_out);
}
