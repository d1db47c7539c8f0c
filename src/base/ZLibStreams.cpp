/*
 * Wraps zlib's deflate and inflate, which take 32-bit counts, for inputs with 64-bit lengths. The
 * packer pushes: Write and Finish drive Run, which hands full output buffers to the sink. The
 * unpacker is pulled: the caller supplies input, then calls Inflate until Finished. DeflateBytes
 * and InflateBytes run these two classes over a whole block in memory.
 */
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
        // Checked before the append, so out stays within maxBytes. With a limit of 100000, the
        // first 65536 bytes fit and a second full chunk would make 131072, which raises.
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
    : FState(std::make_unique<TState>()),
      FBuffer(qsizetype(std::max<qint64>(outputBufferSize, 1024)), Qt::Uninitialized), FSink(std::move(sink))
{
    const int code = deflateInit(&FState->Stream, level);
    if (code != Z_OK)
        RaiseZCompressionError(code);
    FState->Open = true;
    FState->Stream.next_out = reinterpret_cast<Bytef*>(FBuffer.data());
    FState->Stream.avail_out = uInt(FBuffer.size());
}

TZDeflater::~TZDeflater()
{
    if (FState->Open)
        deflateEnd(&FState->Stream);
}

// Run uses up each piece before it returns, so data need not outlive the call.
void TZDeflater::Write(const char* data, qint64 count)
{
    while (count > 0) {
        const qint64 piece = std::min(count, MaxPiece);
        FState->Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        FState->Stream.avail_in = uInt(piece);
        Run(Z_NO_FLUSH);
        data += piece;
        count -= piece;
    }
}

void TZDeflater::Finish()
{
    FState->Stream.next_in = nullptr;
    FState->Stream.avail_in = 0;
    Run(Z_FINISH);
    const qint64 rest = FBuffer.size() - qint64(FState->Stream.avail_out);
    // Nothing remains when the stream filled the buffer exactly, as Run has already passed it on.
    // Otherwise a 65536-byte buffer with 65000 bytes free hands over 536.
    if (rest > 0)
        FSink(FBuffer.constData(), rest);
    FState->Stream.next_out = reinterpret_cast<Bytef*>(FBuffer.data());
    FState->Stream.avail_out = uInt(FBuffer.size());
}

void TZDeflater::Run(int flush)
{
    z_stream& s = FState->Stream;
    for (;;) {
        const int code = deflate(&s, flush);
        if (code == Z_STREAM_ERROR)
            RaiseZCompressionError(code);
        // A full buffer may mean that deflate holds back more output, so it is emptied and deflate
        // called again before the end is tested. The sink must use the bytes during the call,
        // since the buffer is refilled.
        if (s.avail_out == 0) {
            FSink(FBuffer.constData(), FBuffer.size());
            s.next_out = reinterpret_cast<Bytef*>(FBuffer.data());
            s.avail_out = uInt(FBuffer.size());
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

TZInflater::TZInflater() : FState(std::make_unique<TState>())
{
    const int code = inflateInit(&FState->Stream);
    if (code != Z_OK)
        RaiseZDecompressionError(code);
}

TZInflater::~TZInflater()
{
    inflateEnd(&FState->Stream);
}

// Replaces the pending input instead of adding to it, so call it only when InputPending is false.
// Of 3 GiB, zlib gets 1 GiB and the other 2 wait in Rest.
void TZInflater::SetInput(const char* data, qint64 count)
{
    const qint64 piece = std::min(count, MaxPiece);
    FState->Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    FState->Stream.avail_in = uInt(piece);
    FState->Rest = data + piece;
    FState->RestCount = count - piece;
}

// Bytes after the stream's end do not count as pending.
bool TZInflater::InputPending() const
{
    return !FFinished && (FState->Stream.avail_in > 0 || FState->RestCount > 0);
}

// One call works on at most one input piece, so it may return less than room while input is still
// pending. A return of 0 can mean the end or missing input; Finished and InputPending tell them
// apart.
qint64 TZInflater::Inflate(char* out, qint64 room)
{
    if (FFinished || room <= 0)
        return 0;
    z_stream& s = FState->Stream;
    if (s.avail_in == 0 && FState->RestCount > 0)
        SetInput(FState->Rest, FState->RestCount);
    s.next_out = reinterpret_cast<Bytef*>(out);
    s.avail_out = uInt(std::min(room, MaxPiece));
    const uInt before = s.avail_out;
    const int code = inflate(&s, Z_NO_FLUSH);
    // Z_BUF_ERROR only means no progress without more input or room; other codes, Z_NEED_DICT
    // included, raise.
    if (code == Z_STREAM_END)
        FFinished = true;
    else if (code != Z_OK && code != Z_BUF_ERROR)
        RaiseZDecompressionError(code);
    return qint64(before - s.avail_out);
}
