/*
 * Keeps encoded pictures in a shared pool and caches the bitmaps rendered from them under given
 * display settings. The bytes sit in memory or in a temporary file, depending on size and use
 * count, and Data() hides which. New pictures pass through Share, which matches them by size,
 * identity and finally content. References written by WriteRef hold only size and identity, so the
 * pool has to be read before FindRef can resolve them. TMemImages looks up entries by picture and
 * settings, and an entry decodes and renders on the first call of Bitmap().
 */
#include "drawing/MemBilder.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/FrmStatus.h"
#include "base/ObjPool.h"
#include "base/ProgressLine.h"
#include "drawing/BitmapEffects.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

qint64 ComputeMemPictureThreshold(int freeMegabytes)
{
    // Widened to 64 bits before multiplying, so a large memory figure cannot overflow an int. Up
    // to 250 free megabytes the quotient is at most 1024 and the floor decides, which also keeps
    // the threshold positive for a reading of zero.
    return qint64(std::max(qint64(freeMegabytes) * 1024 / 250, qint64(1024))) * 1014;
}

bool ReadPictureFile(const QString& path, QByteArray& data)
{
    constexpr qint64 MaxFileBytes = ImageCodecs::MaxDecodedImageBytes;
    QFile file(path);
    // Directories are refused before opening, and oversized files before any of their bytes are
    // read. An empty file passes and yields empty data.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return false;
    // Room for what the file holds, not for the largest file allowed.
    data = file.read(std::min(file.size(), MaxFileBytes) + 1);
    // The read asks for one byte more than the size, so a file at the limit that has grown since
    // the first check shows up here as too long.
    return file.error() == QFileDevice::NoError && data.size() <= MaxFileBytes;
}


qint64 MemPictureThreshold = ComputeMemPictureThreshold(GetFreeMemoryMB());
// While this is set, the last release of a picture keeps its bytes in memory and skips the write
// to a temporary file.
bool ClearingFields = false;

TPictureWaitCursor::TPictureWaitCursor() : FSet(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    // Override cursors form a stack in Qt, so each set needs exactly one restore. FSet remembers
    // whether this object pushed one; without a GUI application there is nothing to push.
    if (FSet)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TPictureWaitCursor::~TPictureWaitCursor()
{
    if (FSet)
        QGuiApplication::restoreOverrideCursor();
}

TMemPictureCounters& MemPictureCounters()
{
    static TMemPictureCounters counters;
    return counters;
}

// Builds the lookup key from the eight bytes at offset 128, lowest byte first. Missing bytes count
// as zero: data of 130 bytes ending in 01 02 gives 0x0201 = 513, and data of 128 bytes or fewer
// gives 0. Different pictures can therefore share a key.
std::int64_t ReadIdentityValue(QByteArrayView data)
{
    unsigned char bytes[8] = {};
    if (data.size() > 128)
        std::memcpy(bytes, data.data() + 128, size_t(std::min<qsizetype>(8, data.size() - 128)));
    return qFromLittleEndian<qint64>(bytes);
}

namespace {

[[noreturn]] void InvalidRecord()
{
    throw EReadError(SInvalidPropertyValue.toString());
}

// An empty array stands for failure, whether the image was null or the encoder refused it; the
// callers test for that.
QByteArray EncodePng(const QImage& image)
{
    QByteArray png;
    if (image.isNull() || ImageCodecs::Encode(image, ImageCodecs::TImageFormat::Png, png) != TStatus::Ok)
        return {};
    return png;
}

// Compares instead of subtracting, because the difference of two 64-bit values can overflow and
// its narrowing to int can lose the sign.
int Compare64(std::int64_t a, std::int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Orders the pool by size, then identity. A result of 0 means an equal key, not equal bytes, which
// is why Share still compares the content.
int CompareMemBild(const TMemBild* a, const TMemBild* b)
{
    const int bySize = Compare64(a->Size(), b->Size());
    return bySize != 0 ? bySize : Compare64(a->Identity(), b->Identity());
}

} // namespace

// --- TMemBild --------------------------------------------------------------------------------

TMemBild::~TMemBild() = default; // the temporary file goes with its object

// Size and identity are taken first, because the data may be moved away afterwards. Bytes above
// the threshold go to the temporary file; if that write fails they stay in memory, so the picture
// remains usable either way.
void TMemBild::SetData(QByteArray data)
{
    FSize = data.size();
    FIdentity = ReadIdentityValue(data);
    FData.clear();
    FDataInFile = false;
    if (FSize > MemPictureThreshold && WriteTempFile(data))
        return;
    FData = std::move(data);
}

// Creates the temporary file on first use and reuses it afterwards. FDataInFile is set only after
// a complete write, so a failure leaves the caller's in-memory copy as the valid one.
bool TMemBild::WriteTempFile(const QByteArray& data)
{
    // A private file (owner only) with a name nobody can predict, removed with the object.
    if (!FTempFile) {
        // A TempDir that is set is joined to the name without a separator, so it has to end in
        // one.
        const QString folder = TempDir.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : TempDir;
        FTempFile = std::make_unique<QTemporaryFile>(folder + QStringLiteral("~TWP-XXXXXX.tmp"));
        if (!FTempFile->open()) {
            FTempFile.reset();
            return false;
        }
    } else if (!FTempFile->open()) {
        return false;
    }
    // Emptying the file first removes the tail of longer earlier content. The flush belongs to the
    // test because buffered bytes may fail to reach the disk even though write accepted them.
    const bool written = FTempFile->resize(0) && FTempFile->write(data) == data.size() && FTempFile->flush();
    FTempFile->close();
    if (written)
        FDataInFile = true;
    return written;
}

std::unique_ptr<TMemBild> TMemBild::CreateFromStream(QByteArrayView data)
{
    std::unique_ptr<TMemBild> picture(new TMemBild);
    picture->SetData(data.toByteArray());
    // The creator already counts as the first user, so Share adds no further use for a new picture
    // made this way.
    picture->FUseCount = 1;
    return picture;
}

std::unique_ptr<TMemBild> TMemBild::CreateFromFile(const QString& path)
{
    QByteArray data;
    if (!ReadPictureFile(path, data))
        return nullptr;
    std::unique_ptr<TMemBild> picture(new TMemBild);
    picture->SetData(std::move(data));
    picture->FUseCount = 1;
    return picture;
}

std::unique_ptr<TMemBild> TMemBild::CreateFromImage(const QImage& image)
{
    QByteArray png = EncodePng(image);
    if (png.isEmpty())
        return nullptr;
    std::unique_ptr<TMemBild> picture(new TMemBild);
    picture->SetData(std::move(png));
    picture->FUseCount = 1;
    return picture;
}

std::unique_ptr<TMemBild> TMemBild::CreateFromReader(TReader& reader)
{
    std::unique_ptr<TMemBild> picture(new TMemBild);
    picture->ReadFromReader(reader);
    return picture;
}

bool TMemBild::InTempFile() const
{
    return FDataInFile;
}

QString TMemBild::TempFileName() const
{
    return FTempFile ? FTempFile->fileName() : QString();
}

// Reads a file-backed picture anew on each call and keeps no copy. A file that cannot be opened or
// whose length differs from FSize gives an empty array, never a partial picture.
QByteArray TMemBild::Data() const
{
    if (!FDataInFile)
        return FData;
    QFile file(FTempFile->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    return data.size() == FSize ? data : QByteArray();
}

// The first use of an idle picture brings its bytes back from the file if they are within the
// threshold. If the read fails, the picture stays file-backed and the use is counted all the same.
int TMemBild::AddRef()
{
    if (FUseCount == 0 && FDataInFile && FSize <= MemPictureThreshold) {
        QByteArray data = Data();
        if (data.size() == FSize) {
            FData = std::move(data);
            FDataInFile = false;
        }
    }
    return ++FUseCount;
}

// The last use moves the bytes to the temporary file, so an idle picture costs no picture memory
// but can be taken up again. If the write fails, -1 is returned and the count stays at 1 with the
// bytes still in memory.
int TMemBild::Release()
{
    if (FUseCount == 1 && !ClearingFields && !FDataInFile && FSize > 0) {
        if (!WriteTempFile(FData))
            return -1;
        FData.clear();
        // clear() may leave a reserved buffer allocated; squeeze gives it back.
        FData.squeeze();
    }
    return --FUseCount;
}

std::unique_ptr<TGPBitmap> TMemBild::Decode() const
{
    // Counts attempts, so failed decodes are included.
    ++MemPictureCounters().Decodes;
    ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(Data());
    if (decoded.Status != TStatus::Ok)
        return std::make_unique<TGPBitmap>(QImage()); // a bitmap without pixels and a failed status
    auto bitmap = std::make_unique<TGPBitmap>(decoded.Image);
    bitmap->SetRawFormat(decoded.RawFormat);
    return bitmap;
}

void TMemBild::WriteRef(TWriter& writer) const
{
    WriteRef(writer, this);
}

void TMemBild::WriteRef(TWriter& writer, const TMemBild* picture)
{
    // The flag lets a missing picture be stored as a single false, after which FindRef reads no
    // numbers.
    writer.WriteBoolean(picture != nullptr);
    if (!picture)
        return;
    writer.WriteInteger(picture->FSize);
    writer.WriteInteger(picture->FIdentity);
}

void TMemBild::WriteToWriter(TWriter& writer)
{
    // A picture without users writes nothing at all, not even the flag, and so drops out of the
    // saved pool.
    if (FUseCount <= 0)
        return;
    const QByteArray data = Data();
    // This flag is read by the pool's loop or by ReadShared, not by ReadFromReader of the picture,
    // which starts at the size.
    writer.WriteBoolean(true);
    writer.WriteInteger(FSize);
    writer.WriteInteger(FIdentity);
    writer.WriteInteger(data.size());
    writer.Write(data);
    if (FrmStatus)
        FrmStatus->StepProgress();
}

void TMemBild::ReadFromReader(TReader& reader)
{
    const qint64 size = reader.ReadInt64();
    const std::int64_t identity = reader.ReadInt64();
    const qint64 length = reader.ReadInt64();
    if (length != size)
        InvalidRecord();
    QByteArray data = reader.ReadBytes(length); // checked against what remains
    SetData(std::move(data));
    // Share may have moved the identity on from the value computed out of the bytes, and stored
    // references use the moved one. It must be set after SetData, which overwrites it.
    FIdentity = identity; // the stored key stays as it was written
}

// --- TMemBilder ------------------------------------------------------------------------------

TMemBilder::TMemBilder() : FPool(TObjPool<TMemBild>::CreateSorted(&CompareMemBild, true))
{
}

TMemBilder::~TMemBilder() = default;

TMemBild* TMemBilder::Find(qint64 size, std::int64_t identity) const
{
    // The search key is a member reused by each lookup, which spares building a picture but means
    // that lookups must not overlap.
    FKey.FSize = size;
    FKey.FIdentity = identity;
    return FPool->Find(&FKey);
}

// Returns the pooled picture with one use counted for the caller. On a match the candidate is
// destroyed on return, together with its temporary file. The identity is part of the sort key, so
// it has to be final before the candidate is added.
TMemBild* TMemBilder::Share(std::unique_ptr<TMemBild> candidate, const QByteArray& bytes)
{
    // Walk the identities from the candidate's: an entry with the same bytes is shared; a key
    // taken by other bytes moves the candidate on to the next identity.
    for (;;) {
        TMemBild* pooled = Find(candidate->FSize, candidate->FIdentity);
        if (!pooled)
            break;
        if (pooled->Data() == bytes) {
            pooled->AddRef();
            return pooled;
        }
        // Added as unsigned so that the largest identity wraps round instead of overflowing. If 7
        // is taken by other bytes of the same size, the candidate tries 8, then 9, until it finds
        // its match or a free key.
        candidate->FIdentity = std::int64_t(std::uint64_t(candidate->FIdentity) + 1);
    }
    // Pictures read from a record arrive without a use; those created from bytes already have one.
    if (candidate->FUseCount == 0)
        candidate->AddRef();
    TMemBild* added = candidate.release();
    FPool->Add(added);
    return added;
}

TMemBild* TMemBilder::AddStream(QByteArrayView data)
{
    const QByteArray bytes = data.toByteArray();
    return Share(TMemBild::CreateFromStream(bytes), bytes);
}

TMemBild* TMemBilder::AddFile(const QString& path)
{
    QByteArray data;
    if (!ReadPictureFile(path, data))
        return nullptr;
    // Bitmap files are stored as PNG, while other files keep their bytes unchanged. The choice
    // rests on the file's suffix, in upper or lower case, not on its content.
    if (QFileInfo(path).suffix().toLower() == QStringLiteral("bmp")) {
        const ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(data);
        if (decoded.Status != TStatus::Ok)
            return nullptr;
        data = EncodePng(decoded.Image);
        if (data.isEmpty())
            return nullptr;
    }
    return AddStream(data);
}

TMemBild* TMemBilder::AddImage(const QImage& image)
{
    const QByteArray png = EncodePng(image);
    return png.isEmpty() ? nullptr : AddStream(png);
}

// Both numbers are consumed even if no picture matches, so the reader stands behind the reference
// either way. A match counts a use, which the caller must release.
TMemBild* TMemBilder::FindRef(TReader& reader)
{
    if (!reader.ReadBoolean())
        return nullptr;
    const qint64 size = reader.ReadInt64();
    const std::int64_t identity = reader.ReadInt64();
    TMemBild* pooled = Find(size, identity);
    if (pooled)
        pooled->AddRef();
    return pooled;
}

TMemBild* TMemBilder::ReadShared(TReader& reader)
{
    if (!reader.ReadBoolean())
        return nullptr;
    std::unique_ptr<TMemBild> read = TMemBild::CreateFromReader(reader);
    // Taken before the move, because Share needs the bytes after the candidate has been handed
    // over.
    const QByteArray bytes = read->Data();
    return Share(std::move(read), bytes);
}

int TMemBilder::GetCount() const
{
    return FPool->Count();
}

TMemBild* TMemBilder::Items(int index) const
{
    return FPool->Items(index);
}

void TMemBilder::Clear()
{
    FPool->Clear();
}

void TMemBilder::WriteToWriter(TWriter& writer)
{
    for (int i = 0; i < FPool->Count(); ++i)
        FPool->Items(i)->WriteToWriter(writer);
    // The closing false ends the loop in ReadFromReader. No count is stored, since pictures
    // without users are skipped and the pool's count could be too high.
    writer.WriteBoolean(false);
}

// Replaces the pool's content. The pictures arrive without users and gain them as FindRef resolves
// references; those nobody claims are left out of the next save.
void TMemBilder::ReadFromReader(TReader& reader)
{
    Clear();
    while (reader.ReadBoolean()) {
        FPool->Add(TMemBild::CreateFromReader(reader).release());
        ProgressLine().SetPosition(int(std::min<qint64>(reader.Position(), INT32_MAX)));
    }
}

TMemBilder& MemBilder()
{
    static TMemBilder pool;
    return pool;
}

// --- display settings and the render cache ----------------------------------------------------

void TImageInfo::CopySettings(TImageInfo& target, const TImageInfo& source)
{
    // The picture itself is not copied here; Get sets it separately. A new display setting must be
    // added here and to CompareImageInfo, or entries with different looks would be taken for the
    // same.
    target.Transparent = source.Transparent;
    target.AutoTransColor = source.AutoTransColor;
    target.TransColor = source.TransColor;
    target.TransTolerance = source.TransTolerance;
    target.Grey = source.Grey;
    target.RedOffset = source.RedOffset;
    target.GreenOffset = source.GreenOffset;
    target.BlueOffset = source.BlueOffset;
    target.Contrast = source.Contrast;
    target.Brightness = source.Brightness;
    target.Saturation = source.Saturation;
    target.MaxAlpha = source.MaxAlpha;
    target.Effect = source.Effect;
    target.EffectStrength = source.EffectStrength;
    target.WholePicture = source.WholePicture;
    target.CropRect = source.CropRect;
}

// Gives the cache its order and decides which settings share a rendering. Settings without effect
// are passed over: the colour key while Transparent is off, and the crop while the whole picture
// is shown. Testing a alone is enough there, because b's flag has already compared equal.
int CompareImageInfo(const TImageInfo* a, const TImageInfo* b)
{
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // The address serves only to tell pictures apart, so the order between pictures differs from
    // run to run.
    int c = cmp(reinterpret_cast<std::uintptr_t>(a->MemBild), reinterpret_cast<std::uintptr_t>(b->MemBild));
    if (c == 0)
        c = cmp(int(a->WholePicture), int(b->WholePicture));
    if (c == 0)
        c = cmp(a->Effect, b->Effect);
    if (c == 0)
        c = cmp(int(a->Transparent), int(b->Transparent));
    if (c == 0 && a->Transparent) {
        c = cmp(int(a->AutoTransColor), int(b->AutoTransColor));
        if (c == 0)
            c = cmp(a->TransColor, b->TransColor);
        if (c == 0)
            c = cmp(a->TransTolerance, b->TransTolerance);
    }
    const int left[] = {a->Grey,       a->RedOffset,  a->GreenOffset, a->BlueOffset,    a->Contrast,
                        a->Brightness, a->Saturation, a->MaxAlpha,    a->EffectStrength};
    const int right[] = {b->Grey,       b->RedOffset,  b->GreenOffset, b->BlueOffset,    b->Contrast,
                         b->Brightness, b->Saturation, b->MaxAlpha,    b->EffectStrength};
    for (size_t i = 0; c == 0 && i < std::size(left); ++i)
        c = cmp(left[i], right[i]);
    if (c == 0 && !a->WholePicture) {
        const int l[] = {a->CropRect.Left, a->CropRect.Top, a->CropRect.Right, a->CropRect.Bottom};
        const int r[] = {b->CropRect.Left, b->CropRect.Top, b->CropRect.Right, b->CropRect.Bottom};
        for (size_t i = 0; c == 0 && i < std::size(l); ++i)
            c = cmp(l[i], r[i]);
    }
    return c;
}

namespace {

// The image at half its width and height (at least 1), each pixel the mean of the 2 x 2 pixels
// it stands for, averaged premultiplied so that transparent pixels lend no colour.
QImage HalveImage(const QImage& source)
{
    const QImage image = source.format() == QImage::Format_ARGB32_Premultiplied
        ? source
        : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Integer division drops an odd last row or column: a width of 5 gives 2, made from columns 0
    // to 3. At a width or height of 1 the clamped indexes use the same pixels twice.
    const int w = std::max(1, image.width() / 2), h = std::max(1, image.height() / 2);
    QImage half(w, h, QImage::Format_ARGB32_Premultiplied);
    const int lastX = image.width() - 1, lastY = image.height() - 1;
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(std::min(2 * y, lastY)));
        const auto* b = reinterpret_cast<const QRgb*>(image.constScanLine(std::min(2 * y + 1, lastY)));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, lastX), x1 = std::min(2 * x + 1, lastX);
            const QRgb p[4] = {a[x0], a[x1], b[x0], b[x1]};
            // Two channels at a time: 0x00AA00GG and 0x00RR00BB lanes of 16 bits each.
            std::uint32_t ag = 2 * 0x00010001u, rb = 2 * 0x00010001u; // rounding
            for (QRgb q : p) {
                // A lane holds at most 4 × 255 + 2 = 1022, so nothing carries into its neighbour.
                // Values 10, 11, 12 and 14 sum to 47, plus 2 is 49, and a quarter of that is 12.
                ag += (q >> 8) & 0x00FF00FFu;
                rb += q & 0x00FF00FFu;
            }
            // Shifting right by 2 divides by four. Alpha and green also have to go back up 8 bits,
            // which together makes a shift left by 6; the masks drop the fractions.
            out[x] = ((ag << 6) & 0xFF00FF00u) | ((rb >> 2) & 0x00FF00FFu);
        }
    }
    return half;
}

} // namespace

int TMemImage::Release()
{
    if (--FUseCount > 0)
        return FUseCount;
    // No member may be touched after this call, hence the constant result.
    MemImages().Remove(this); // frees this entry
    return 0;
}

void TMemImage::Render()
{
    FreeBitmap();
    if (!MemBild)
        return;
    TPictureWaitCursor wait;
    ++MemPictureCounters().Renders;
    // With these neutral settings the colour matrix pass is skipped and the decoded bitmap is used
    // directly. Contrast and effect are absent from the test because they are applied separately
    // below.
    const bool plain = WholePicture && !Grey && !Transparent && RedOffset == 0 && GreenOffset == 0 && BlueOffset == 0
        && Brightness == 0 && Saturation == 256 && MaxAlpha >= 255;
    std::unique_ptr<TGPBitmap> bitmap = MemBild->Decode();
    const int w = int(bitmap->GetWidth()), h = int(bitmap->GetHeight());
    if (w == 0 || h == 0) {
        // Keeping the empty bitmap stops Bitmap() from decoding the same unreadable picture again
        // on each call.
        FBitmap = std::move(bitmap); // a picture without pixels: the placeholder is drawn
        RenderedBitmap = FBitmap.get();
        return;
    }
    if (!plain) {
        FColorMatrix.SetGreyscale(Grey);
        if (!Grey)
            FColorMatrix.SetColorOffsets(RedOffset / 255.0f, GreenOffset / 255.0f, BlueOffset / 255.0f);
        FColorMatrix.SetBrightness(Brightness / 255.0f);
        FColorMatrix.SetSaturation(Saturation / 255.0f);
        // Keying out a colour and limiting alpha both need an alpha channel, which the 24-bit
        // format lacks.
        const TPixelFormat format =
            Transparent || MaxAlpha < 255 ? TPixelFormat::Format32bppARGB : TPixelFormat::Format24bppRGB;
        // The crop as far as it lies on the picture; nothing of it there leaves the whole picture.
        QRect source(0, 0, w, h);
        if (!WholePicture) {
            const QRect crop =
                QRect(QPoint(CropRect.Left, CropRect.Top), QPoint(CropRect.Right - 1, CropRect.Bottom - 1))
                    .intersected(source);
            if (!crop.isEmpty())
                source = crop;
        }
        bitmap =
            FColorMatrix.ApplyToRect(*bitmap, TGPRect{source.x(), source.y(), source.width(), source.height()}, format);
    }
    if (Contrast != 0)
        AdjustBitmapContrast(bitmap.get(), Contrast);
    if (Effect != 0)
        ApplyPictureEffect(Effect, *bitmap, EffectStrength);
    if (MaxAlpha < 255)
        LimitBitmapAlpha(bitmap.get(), std::uint8_t(std::max(0, MaxAlpha)));
    if (Transparent && bitmap->GetWidth() > 0) {
        ARGB key = TransColor;
        // The automatic key is the bottom left pixel. It is read after the colour, contrast and
        // effect steps, so it matches the pixels as they now are.
        if (AutoTransColor)
            bitmap->GetPixel(0, int(bitmap->GetHeight()) - 1, key);
        ARGB dark, light;
        ShadeColors(key, TransTolerance, dark, light);
        KeyOutColorRange(bitmap.get(), dark, light);
    }
    FBitmap = std::move(bitmap);
    RenderedBitmap = FBitmap.get();
}

// Level 0 is the full bitmap and level n sits at index n - 1, each halved from the one before: 800
// x 600 at level 2 gives 200 x 150. Missing levels are built on demand and kept until FreeBitmap.
// Halving stops at a single pixel, so a higher level returns the smallest bitmap there is.
const TGPBitmap* TMemImage::Reduced(int level)
{
    const TGPBitmap* bitmap = Bitmap();
    for (int i = 1; bitmap && i <= level; ++i) {
        if (size_t(i) > FReduced.size()) {
            const QImage& image = bitmap->Image();
            if (image.width() <= 1 && image.height() <= 1)
                break;
            FReduced.push_back(std::make_unique<TGPBitmap>(HalveImage(image)));
        }
        bitmap = FReduced[size_t(i) - 1].get();
    }
    return bitmap;
}

void TMemImage::FreeBitmap()
{
    FReduced.clear();
    FBitmap.reset();
    // This pointer only refers to what FBitmap owned and would dangle after the reset.
    RenderedBitmap = nullptr;
}

TGPBitmap* TMemImage::Bitmap()
{
    if (!FBitmap)
        Render();
    return FBitmap.get();
}

TMemImages::TMemImages()
{
    // Static locals are destroyed in the reverse order of their completed construction, so the
    // pool has to be finished before the cache is.
    MemBilder(); // the pool outlives the cache
    FPool = TObjPool<TMemImage>::CreateSorted(
        [](const TMemImage* a, const TMemImage* b) { return CompareImageInfo(a, b); }, true);
}

TMemImages::~TMemImages() = default;

// Returns an entry with one use counted for the caller, to be given back through Release. A new
// entry holds only the settings; its bitmap is not rendered yet.
TMemImage* TMemImages::Get(const TImageInfo& info)
{
    TImageInfo::CopySettings(FKey, info);
    FKey.MemBild = info.MemBild;
    if (TMemImage* entry = FPool->Find(&FKey)) {
        entry->AddRef();
        return entry;
    }
    auto* entry = new TMemImage;
    TImageInfo::CopySettings(*entry, info);
    entry->MemBild = info.MemBild;
    entry->FUseCount = 1;
    FPool->Add(entry);
    return entry;
}

int TMemImages::GetCount() const
{
    return FPool->Count();
}

void TMemImages::Remove(TMemImage* entry)
{
    FPool->Remove(entry);
}

TMemImages& MemImages()
{
    static TMemImages cache;
    return cache;
}

// Widens a colour into a range per channel, stopped at 0 and 255: red 250 with tolerance 10 runs
// from 240 to 255. Below 1 both ends are the colour itself.
void ShadeColors(ARGB color, int tolerance, ARGB& dark, ARGB& light)
{
    if (tolerance < 1) {
        dark = light = color;
        return;
    }
    auto down = [&](std::uint8_t c) { return std::uint8_t(std::max(0, int(c) - tolerance)); };
    auto up = [&](std::uint8_t c) { return std::uint8_t(std::min(255, int(c) + tolerance)); };
    dark = MakeARGB(255, down(RedOf(color)), down(GreenOf(color)), down(BlueOf(color)));
    light = MakeARGB(255, up(RedOf(color)), up(GreenOf(color)), up(BlueOf(color)));
}

QString PictureEffectCaption(int effect)
{
    static const char* const captions[] = {
        "Kein Effekt",
        "Monochrome Alterung (Sepia)",
        "Farbige Alterung (Sepia)",
        "Relief",
        "Verwackelt",
        "Gausssche Unschärfe",
        "Graues Rauschen",
        "Farbiges Rauschen",
        "Mosaik",
        "Verschmiert",
        "Dreiecks-Kräuselung",
        "Sägezahn-Kräuselung",
        "Zufällige Kräuselung",
        "Farbverfälschung",
        "Solarisation",
    };
    // The captions are indexed by the effect numbers of ApplyPictureEffect, so both lists and this
    // bound have to change together.
    return effect >= 0 && effect <= 14 ? QString::fromUtf8(captions[effect]) : QString();
}

void ApplyPictureEffect(int effect, TGPBitmap& bitmap, int strength)
{
    // The parameter of an effect of range r: r × strength div 100, kept within 0..r.
    auto p = [strength](int r) { return int(std::clamp<qint64>(qint64(r) * strength / 100, 0, r)); };
    // Only the low seven bits select the effect, so 129 acts like 1; 0 and unknown numbers leave
    // the bitmap unchanged.
    switch (effect & 0x7F) {
    case 1: TintBitmap(&bitmap, p(127), true); break;
    case 2: TintBitmap(&bitmap, p(127), false); break;
    case 3: EmbossBitmap(&bitmap); break;
    case 4: AverageBlurBitmap(&bitmap, p(30)); break;
    case 5: BlurBitmap(&bitmap, p(30)); break;
    case 6: MonoNoiseBitmap(&bitmap, p(511)); break;
    case 7: NoiseBitmap(&bitmap, p(511)); break;
    case 8: MosaicBitmap(&bitmap, p(30)); break;
    // The added 1 keeps the parameter at 1 or more even at strength 0.
    case 9: RowRepeatBitmap(&bitmap, p(30) + 1); break;
    case 10: ShiftBitmapZigzag(&bitmap, p(30) + 1); break;
    case 11: ShiftBitmapSawtooth(&bitmap, p(30) + 1); break;
    case 12: ScatterBitmapRows(&bitmap, p(511)); break;
    case 13: PosterizeBitmap(&bitmap, p(255) + 1); break;
    // Runs the other way: strength 0 passes 255 and strength 100 passes 0.
    case 14: SolarizeBitmap(&bitmap, 255 - p(255)); break;
    default: break;
    }
}
