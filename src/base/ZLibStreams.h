#pragma once
// zlib streams (RFC 1950: two-byte header, deflate data, Adler-32 check) as the program uses
// them: whole blocks packed and unpacked in memory, and a packer and an unpacker that work
// through fixed buffers for data of any length.
//
// Failures of zlib raise EZCompressionError "Fehler beim Packen [Error-Code: %d]" and
// EZDecompressionError "Fehler beim Entpacken [Error-Code: %d]" with zlib's return code. The
// unpacking functions take a limit on the unpacked size: data that would unpack to more raises
// the decompression error with Z_MEM_ERROR (-4) before anything beyond the limit is held, so
// that a small hostile input cannot claim unbounded memory or disk.
#include "platform/vcl/SysUtils.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

class EZCompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EZDecompressionError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

[[noreturn]] void RaiseZCompressionError(int code);
[[noreturn]] void RaiseZDecompressionError(int code);

// The whole zlib stream of the bytes at zlib level 0 to 9 (or -1, zlib's default).
QByteArray DeflateBytes(QByteArrayView data, int level);
// The bytes of one whole zlib stream; bytes after its end are ignored. A stream that is
// damaged, cut short or unpacks to more than maxBytes raises EZDecompressionError.
QByteArray InflateBytes(QByteArrayView compressed, qint64 maxBytes);

// Packs data handed over in pieces into one zlib stream. Packed bytes collect in an output
// buffer of a fixed size; each time it is full, and once more for the rest at Finish, it is
// handed to the sink.
class TZDeflater {
public:
    using TSink = std::function<void(const char* data, qint64 count)>;

    TZDeflater(int level, qint64 outputBufferSize, TSink sink);
    ~TZDeflater();
    TZDeflater(const TZDeflater&) = delete;
    TZDeflater& operator=(const TZDeflater&) = delete;

    void Write(const char* data, qint64 count);
    // Ends the stream; no Write may follow.
    void Finish();

private:
    void Run(int flush);
    struct TState;
    std::unique_ptr<TState> FState;
    QByteArray FBuffer;
    TSink FSink;
};

// Unpacks one zlib stream handed over in pieces. Each call unpacks as much as fits into the
// caller's output room; input the stream has not consumed yet stays pending for the next call.
class TZInflater {
public:
    TZInflater();
    ~TZInflater();
    TZInflater(const TZInflater&) = delete;
    TZInflater& operator=(const TZInflater&) = delete;

    // Hands over further input; the bytes must stay alive until the inflater has consumed them
    // (InputPending false).
    void SetInput(const char* data, qint64 count);
    bool InputPending() const;
    // Unpacks into out (at most room bytes) and returns how many bytes it wrote. Damaged data
    // raises EZDecompressionError.
    qint64 Inflate(char* out, qint64 room);
    // Whether the stream's end was reached.
    bool Finished() const { return FFinished; }

private:
    struct TState;
    std::unique_ptr<TState> FState;
    bool FFinished = false;
};
