#pragma once
// Memory pictures and the render cache.
//
// Pictures are held twice over, both forms shared:
//   - the memory picture pool (TMemBilder) holds each distinct encoded picture (TMemBild) once,
//     with a use count; large pictures and pictures not in use live in private temporary files;
//   - the render cache (TMemImages) holds each distinct rendered bitmap (TMemImage) once: an
//     encoded picture decoded and processed with one set of display settings (TImageInfo).
// The layout document writes the pool's pictures in use as its memory picture list; picture
// records refer to them by data size and identity value.
//
// Two different pictures may have the same size and the same identity value (the identity is
// sampled from eight bytes of the data). Bytes are compared before a picture is shared; a
// picture whose key is taken by different bytes is pooled under the next identity value that is
// free for its size, so that every key names exactly one picture.
#include "base/TypedStream.h"
#include "drawing/BitmapEffects.h"
#include "platform/gdiplus/GpBase.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/vcl/Types.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QTemporaryFile;
template <class T>
class TObjPool;

// Data larger than this many bytes lives in a temporary file rather than in memory. Set when the
// pool is created from the available memory; tests may change it.
extern qint64 MemPictureThreshold;
// max(F × 1024 div 250, 1024) × 1014 bytes for F megabytes of available memory.
qint64 ComputeMemPictureThreshold(int freeMegabytes);

// Set by the field list while it frees all fields: memory pictures released meanwhile are not
// written to their temporary files.
extern bool ClearingFields;

// The bytes of a picture file; false for a file that cannot be read or is larger than any
// picture the program accepts (a document may name any file).
bool ReadPictureFile(const QString& path, QByteArray& data);

// The 8 bytes at offset 128 of encoded data as a little-endian value; missing bytes count as 0.
std::int64_t ReadIdentityValue(QByteArrayView data);

// How often encoded pictures were decoded and bitmaps rendered since the start (the cost of
// showing pictures; read by tests and benchmarks).
struct TMemPictureCounters {
    int Decodes = 0;
    int Renders = 0;
};
TMemPictureCounters& MemPictureCounters();

// The hourglass while pictures are loaded or rendered (with a GUI only), restored on every exit.
class TPictureWaitCursor {
public:
    TPictureWaitCursor();
    ~TPictureWaitCursor();
    TPictureWaitCursor(const TPictureWaitCursor&) = delete;
    TPictureWaitCursor& operator=(const TPictureWaitCursor&) = delete;

private:
    bool FSet;
};

class TMemBild {
public:
    // A copy of encoded bytes (size and identity from them); above the threshold they go straight
    // to the temporary file. Use count 1.
    static std::unique_ptr<TMemBild> CreateFromStream(QByteArrayView data);
    // The file's bytes; nullptr when the file cannot be read.
    static std::unique_ptr<TMemBild> CreateFromFile(const QString& path);
    // The image PNG encoded; nullptr when it cannot be encoded.
    static std::unique_ptr<TMemBild> CreateFromImage(const QImage& image);
    // A full record (ReadFromReader); use count 0.
    static std::unique_ptr<TMemBild> CreateFromReader(TReader& reader);
    // Deletes the temporary file.
    ~TMemBild();
    TMemBild(const TMemBild&) = delete;
    TMemBild& operator=(const TMemBild&) = delete;

    qint64 Size() const { return FSize; }
    std::int64_t Identity() const { return FIdentity; }
    int UseCount() const { return FUseCount; }
    // The data is in the temporary file (not in memory).
    bool InTempFile() const;
    QString TempFileName() const;

    // One more use; data swapped out while unused is read back into memory first.
    int AddRef();
    // One use less. At the last use (unless ClearingFields) data held in memory moves to the
    // temporary file. A failure writing the file answers -1 and leaves the count unchanged.
    int Release();

    // The encoded bytes, from memory or from the temporary file (empty when that cannot be read).
    QByteArray Data() const;
    // A new bitmap decoded from the data; a failed bitmap (status set) for data that does not
    // decode.
    std::unique_ptr<TGPBitmap> Decode() const;

    // The reference form: Boolean present, then Int64 size and Int64 identity.
    void WriteRef(TWriter& writer) const;
    static void WriteRef(TWriter& writer, const TMemBild* picture);
    // The full record when in use (nothing otherwise): True, size, identity, data length, raw
    // bytes. Steps the status window.
    void WriteToWriter(TWriter& writer);
    // The full record without its leading Boolean. A data length that is negative, beyond the
    // data or unequal to the size raises the stream's read error before allocating.
    void ReadFromReader(TReader& reader);

private:
    friend class TMemBilder;
    TMemBild() = default;
    void SetData(QByteArray data);
    bool WriteTempFile(const QByteArray& data);

    qint64 FSize = 0;
    std::int64_t FIdentity = 0;
    int FUseCount = 0;
    QByteArray FData;
    std::unique_ptr<QTemporaryFile> FTempFile;
    bool FDataInFile = false;
};

// The pool of memory pictures, sorted by size, then identity.
class TMemBilder {
public:
    TMemBilder();
    ~TMemBilder();
    TMemBilder(const TMemBilder&) = delete;
    TMemBilder& operator=(const TMemBilder&) = delete;

    // The pooled picture with the same bytes, with one more use; else a new one (use count 1).
    TMemBild* AddStream(QByteArrayView data);
    // The file's bytes; files ending in ".bmp" (any letter case) are re-encoded as PNG. nullptr
    // when the file cannot be read (or a BMP not decoded).
    TMemBild* AddFile(const QString& path);
    // The image PNG encoded; nullptr when it cannot be encoded.
    TMemBild* AddImage(const QImage& image);
    // Reads a reference; the pooled picture with one more use, nullptr when absent or unknown.
    TMemBild* FindRef(TReader& reader);
    // Reads Boolean present and a full record: the pooled equal picture or the new one, with
    // one more use; nullptr when absent.
    TMemBild* ReadShared(TReader& reader);
    // The picture with that key, without a new use.
    TMemBild* Find(qint64 size, std::int64_t identity) const;

    int GetCount() const;
    TMemBild* Items(int index) const;
    // Frees every picture (and its temporary file).
    void Clear();

    // The document's memory picture list: every picture in use, in pool order, then False.
    void WriteToWriter(TWriter& writer);
    // Empties the pool, then reads pictures while True is read, each with use count 0.
    void ReadFromReader(TReader& reader);

private:
    // The pooled picture with these bytes, keyed from identity on; added when new.
    TMemBild* Share(std::unique_ptr<TMemBild> candidate, const QByteArray& bytes);
    std::unique_ptr<TObjPool<TMemBild>> FPool;
    mutable TMemBild FKey; // the search key
};

// The global pool (created on first use).
TMemBilder& MemBilder();

// ---------------------------------------------------------------------------------------------
// Display settings and the render cache

class TImageInfo {
public:
    TImageInfo() = default;
    virtual ~TImageInfo() = default;
    TImageInfo(const TImageInfo&) = delete;
    TImageInfo& operator=(const TImageInfo&) = delete;

    TMemBild* MemBild = nullptr;
    bool Transparent = false;
    bool AutoTransColor = true;
    ARGB TransColor = 0xFFFFFFFF;
    int TransTolerance = 4;
    bool Grey = false;
    int RedOffset = 0;
    int GreenOffset = 0;
    int BlueOffset = 0;
    int Contrast = 0;
    int Brightness = 0;
    int Saturation = 256;
    int MaxAlpha = 255;
    std::uint8_t Effect = 0;
    int EffectStrength = 50;
    bool WholePicture = true;
    TRect CropRect{0, 0, 0, 0};
    // The rendered bitmap (owned by the render cache entry).
    TGPBitmap* RenderedBitmap = nullptr;

    // Copies every setting except MemBild and RenderedBitmap.
    static void CopySettings(TImageInfo& target, const TImageInfo& source);
};

// Orders settings: memory picture, WholePicture, Effect, Transparent (with colour and tolerance
// when both are transparent), the colour settings, EffectStrength, and CropRect when cropped.
int CompareImageInfo(const TImageInfo* a, const TImageInfo* b);

class TMemImage : public TImageInfo {
public:
    int UseCount() const { return FUseCount; }
    int AddRef() { return ++FUseCount; }
    // One use less; at the last use the entry leaves the cache and is freed (answer 0).
    int Release();
    // Drops the rendered bitmap; the next use renders it again.
    void FreeBitmap();
    // Renders the bitmap from the memory picture and the settings (the hourglass meanwhile).
    void Render();
    // The bitmap, rendered first when there is none.
    TGPBitmap* Bitmap();
    // The bitmap halved level times in each direction (smoothly, at least 1 pixel), for drawing
    // it much smaller than it is; level 0 is the bitmap. Kept until the bitmap is dropped.
    const TGPBitmap* Reduced(int level);

private:
    friend class TMemImages;
    TMemImage() = default;
    std::unique_ptr<TGPBitmap> FBitmap;
    std::vector<std::unique_ptr<TGPBitmap>> FReduced; // levels 1, 2, ...
    TGPColorMatrix FColorMatrix;
    int FUseCount = 0;
};

class TMemImages {
public:
    TMemImages();
    ~TMemImages();
    // The entry with the same memory picture and equal settings, with one more use; else a
    // new one (use count 1, rendered on demand).
    TMemImage* Get(const TImageInfo& info);
    int GetCount() const;

private:
    friend class TMemImage;
    void Remove(TMemImage* entry);
    std::unique_ptr<TObjPool<TMemImage>> FPool;
    TMemImage FKey; // the search key
};

// The global render cache (created on first use, after the pool).
TMemImages& MemImages();

// The caption of a picture effect in the picture dialog's list, "Kein Effekt" for 0; empty
// beyond 14.
QString PictureEffectCaption(int effect);

// The picture effects 1 to 14 on a 32-bit ARGB bitmap; only the low seven bits of the effect
// count, 0 and numbers above 14 do nothing. Strength in percent.
void ApplyPictureEffect(int effect, TGPBitmap& bitmap, int strength);

// The range of colours around a colour that counts as transparent: each of red, green and blue
// lowered (dark) and raised (light) by the tolerance, both opaque; below 1, the colour itself.
void ShadeColors(ARGB color, int tolerance, ARGB& dark, ARGB& light);
