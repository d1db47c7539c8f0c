#pragma once
// ZVQ, the program's own raster picture format: a BMP picture compressed with zlib and
// obscured by an exclusive-or scrambler of our own, behind a small header.
//
// Layout (little-endian):
//   version (1 byte: 1 or 2), seed (4: header length + compressed length, as written; the
//   scrambler uses its low 16 bits), reserved (2, written 0, ignored), skip length k (2,
//   written 0), k skipped bytes, header length L (2), L scrambled header bytes, then the
//   scrambled zlib stream (level 9) of the BMP file.
//   Header once unscrambled: notice text length T (2), T bytes of Windows-1252 text, skip
//   length m (2, written 0), m skipped bytes, compressed length D (4).
//
// The scrambler's generator is set once from the seed and runs on from the header into the
// picture data, one byte per data byte; the version selects one of two variants (see
// TZvqGenerator). Files made with a different generator cannot be read.
#include "base/ZLibStreams.h"
#include "platform/vcl/SysUtils.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>

class QIODevice;

// The pseudo-random byte sequence of the scrambler.
//   Variant 1: a 32-bit linear congruential generator, state' = state * 1664525 + 1013904223,
//              started at seed * 65537 xor 0x2F6B19D3; each step gives the state's top byte.
//   Variant 2: a 32-bit xorshift generator (shifts 13, 17, 5), started at
//              (seed << 16 | seed xor 0xA5C3) or 1; each step gives the top byte of the state
//              times 0x9E3779B1.
class TZvqGenerator {
public:
    TZvqGenerator(std::uint16_t seed, int version);
    std::uint8_t Next();

private:
    std::uint32_t FState;
    bool FXorShift;
};

// The exclusive-or of the buffer with the next bytes of the generator; the same call
// scrambles and unscrambles.
void ScrambleBuffer(char* buffer, qsizetype length, TZvqGenerator& generator);

class TZVQImage {
public:
    // An empty picture, the default notice text and version 2.
    TZVQImage();

    static const QString DefaultNotice;
    // Extension and description under which the format is offered with the picture formats.
    static const QString Extension;   // "ZVQ"
    static const QString Description; // "Zandt's Grafik Format"

    QImage Bitmap;
    QString Notice;
    int Version = 2;

    // Reads the layout from the device's current position. A version above 2 raises
    // EStreamError "Eine ZVQ-Datei der Version %d kann nicht gelesen werden!", data ending
    // early or lengths that do not fit EReadError "Stream-Lesefehler", damaged compressed
    // data EZDecompressionError; the picture then stays as it was.
    void LoadFromStream(QIODevice& stream);
    void LoadFromData(const QByteArray& data);
    // Writes the layout; raises EWriteError when the device refuses the bytes, EStreamError
    // when the bitmap cannot be encoded.
    void SaveToStream(QIODevice& stream) const;
    QByteArray SaveToData() const;
};

// Reads a ZVQ file into an image; false (image untouched) when it cannot be read.
bool LoadZvqFile(const QString& fileName, QImage& image);
