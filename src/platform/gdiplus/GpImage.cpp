/*
 * Keeps a picture's pixels in a QImage beside the pixel format reported for them, which can differ
 * from the layout stored. The base image may put off painting: it then holds a size and resolution
 * until its pixels are made. Bitmaps are filled from raw rows, an existing QImage, a file or
 * encoded data, and the last three all pass through InitFromQImage. Results are reported through
 * SetStatus, so a constructor that fails still leaves an object whose status must be read.
 * LockBits hands out either the stored pixels or a converted copy, and UnlockBits must follow to
 * write that copy back and release it.
 */
#include "platform/gdiplus/GpImage.h"

#include "platform/gdiplus/GpPictureMemory.h"

#include <QColor>
#include <QFile>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// Dots per inch divided by this give dots per metre, the unit QImage stores; dots per metre times
// this give dots per inch.
constexpr double InchPerMeter = 0.0254;

bool IsIndexed(TPixelFormat f)
{
    return f == TPixelFormat::Format1bppIndexed || f == TPixelFormat::Format4bppIndexed
        || f == TPixelFormat::Format8bppIndexed;
}

// Entry i is the opaque grey of level i, so an index into this palette is the brightness itself.
QList<QRgb> GreyTable()
{
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(i, i, i));
    return table;
}

// The formats a bitmap can be locked in whatever its own format is; LockBits takes another one
// only when it is the bitmap's own.
bool Lockable(TPixelFormat f)
{
    return f == TPixelFormat::Format32bppARGB || f == TPixelFormat::Format32bppPARGB
        || f == TPixelFormat::Format32bppRGB || f == TPixelFormat::Format24bppRGB;
}

} // namespace

// The QImage layout for pixels of this format at the interface. Several formats share one layout,
// so the way back is not unique and the reported format has to be kept separately.
QImage::Format QtFormatOf(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::Format32bppARGB:
    case TPixelFormat::Format16bppARGB1555: return QImage::Format_ARGB32;
    case TPixelFormat::Format32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case TPixelFormat::Format32bppRGB: return QImage::Format_RGB32;
    case TPixelFormat::Format24bppRGB: return QImage::Format_BGR888;
    case TPixelFormat::Format16bppRGB565: return QImage::Format_RGB16;
    case TPixelFormat::Format16bppRGB555: return QImage::Format_RGB555;
    case TPixelFormat::Format16bppGrayScale: return QImage::Format_Grayscale16;
    case TPixelFormat::Format8bppIndexed:
    case TPixelFormat::Format4bppIndexed: return QImage::Format_Indexed8;
    case TPixelFormat::Format1bppIndexed: return QImage::Format_Mono;
    case TPixelFormat::Format48bppRGB: return QImage::Format_RGBX64;
    case TPixelFormat::Format64bppARGB: return QImage::Format_RGBA64;
    case TPixelFormat::Format64bppPARGB: return QImage::Format_RGBA64_Premultiplied;
    case TPixelFormat::Undefined: break;
    }
    return QImage::Format_Invalid;
}

int BitsPerPixel(TPixelFormat format)
{
    // Bits 8 to 15 of the format's value hold its depth: a value of 0x21808 gives 0x18, which is
    // 24.
    return int((std::uint32_t(format) >> 8) & 0xFF);
}

QImage::Format StorageFormatOf(TPixelFormat format)
{
    // Packed 24-bit rows are slow to convert, scale and draw; the pixels are kept in 32 bits
    // with the format still reported as 24-bit.
    if (format == TPixelFormat::Format24bppRGB)
        return QImage::Format_RGB32;
    // Format24bppRGB is therefore the one format whose storage differs from QtFormatOf; the
    // constructor from raw rows and LockBits compare the two to see whether rows need converting.
    return QtFormatOf(format);
}

// --- TGPImage -------------------------------------------------------------------------------

TGPImage::TGPImage() = default;
// Copies the pixels themselves, so drawing on one image never shows in the other. An image still
// deferred passes on its size and resolution instead, and the copy is deferred too.
TGPImage::TGPImage(const TGPImage& other)
    : TGPObject(), FImage(other.FImage.copy()), FPixelFormat(other.FPixelFormat), FRawFormat(other.FRawFormat),
      FPixelsDeferred(other.FPixelsDeferred), FDeferredSize(other.FDeferredSize), FDeferredDpm(other.FDeferredDpm)
{
}
TGPImage::~TGPImage() = default;

// Drops the present pixels and notes what can be asked about the picture without them.
// MakeDeferredPixels ends this state.
void TGPImage::DeferPixels(const QSize& size)
{
    FImage = QImage();
    FDeferredSize = size;
    // The resolution a freshly made picture gets, known before its pixels are painted.
    const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    FDeferredDpm = QSize(probe.dotsPerMeterX(), probe.dotsPerMeterY());
    FPixelsDeferred = true;
}

// Paints the pixels put off by DeferPixels. The state is left even when painting yields a null
// picture, so FImage may be null afterwards.
void TGPImage::MakeDeferredPixels() const
{
    QImage pixels = PaintPixels(); // while the size is still the deferred one
    // The resolution noted at deferral is put on the painted picture, so callers read the same
    // value before and after painting.
    if (!pixels.isNull()) {
        pixels.setDotsPerMeterX(FDeferredDpm.width());
        pixels.setDotsPerMeterY(FDeferredDpm.height());
    }
    FPixelsDeferred = false;
    FImage = std::move(pixels);
}

std::unique_ptr<TGPImage> TGPImage::Clone() const
{
    return std::unique_ptr<TGPImage>(new TGPImage(*this));
}

float TGPImage::GetHorizontalResolution() const
{
    const int dpm = FPixelsDeferred ? FDeferredDpm.width() : FImage.dotsPerMeterX();
    // The stored value is a whole number of dots per metre, so the result is close rather than
    // exact: 96 dpi is kept as 3780 and read back as about 96.012. Without a usable value, 96
    // stands in.
    return dpm > 0 ? float(dpm * InchPerMeter) : 96.0f;
}

float TGPImage::GetVerticalResolution() const
{
    const int dpm = FPixelsDeferred ? FDeferredDpm.height() : FImage.dotsPerMeterY();
    return dpm > 0 ? float(dpm * InchPerMeter) : 96.0f;
}

TStatus TGPImage::GetBounds(TGPRectF& rect, TUnit& unit) const
{
    rect = TGPRectF{0, 0, float(GetWidth()), float(GetHeight())};
    unit = TUnit::Pixel;
    return SetStatus(TStatus::Ok);
}

// --- TGPBitmap ------------------------------------------------------------------------------

TGPBitmap::TGPBitmap(int width, int height, TPixelFormat format)
{
    // Before the memory of a large picture is taken: the threads that fill it.
    GpPictureMemory::KeepFillThreads();
    const QImage::Format qf = StorageFormatOf(format);
    // Refused before any memory is asked for; a null picture after this point therefore means that
    // its memory could not be had.
    if (width <= 0 || height <= 0 || qf == QImage::Format_Invalid) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    FImage = QImage(width, height, qf);
    if (FImage.isNull()) {
        SetStatus(TStatus::OutOfMemory);
        return;
    }
    FPixelFormat = format;
    // A new indexed QImage has no palette, and its indices would have no colours. 4-bit pictures
    // are stored in this layout as well and get the same 256 greys.
    if (FImage.format() == QImage::Format_Indexed8)
        FImage.setColorTable(GreyTable());
    if (FImage.format() == QImage::Format_Mono)
        FImage.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Pictures with alpha start fully transparent, the others black; index 0 is black in both
    // palettes set above.
    if (FImage.hasAlphaChannel())
        FImage.fill(Qt::transparent);
    else
        FImage.fill(0);
    FImage.setDotsPerMeterX(int(std::lround(96 / InchPerMeter)));
    FImage.setDotsPerMeterY(int(std::lround(96 / InchPerMeter)));
}

TGPBitmap::TGPBitmap(int width, int height, int stride, TPixelFormat format, const std::uint8_t* scan0)
    : TGPBitmap(width, height, format)
{
    if (GetLastStatus() != TStatus::Ok)
        return;
    // Bytes that hold one row, rounded up: 10 pixels of 1 bit take (10 + 7) / 8 = 2. The product
    // is formed in 64 bits so that a wide row cannot overflow it.
    const int rowBytes = int((std::int64_t(width) * BitsPerPixel(format) + 7) / 8);
    // The stride may be negative, for rows that run backwards in memory from scan0; only its
    // magnitude has to cover a row.
    if (!scan0 || std::abs(stride) < rowBytes) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    if (FImage.format() != QtFormatOf(format)) {
        // Rows in the interface's form, stored converted.
        for (int y = 0; y < height; ++y) {
            // Wraps the caller's row without copying it. Passing rowBytes as the line length tells
            // QImage that the row has no padding: 5 pixels of 24 bits are 15 bytes, not 16.
            const QImage row(scan0 + std::ptrdiff_t(y) * stride, width, 1, rowBytes, QtFormatOf(format));
            const QImage stored = row.convertToFormat(FImage.format());
            // Both rows have the same width and format, hence the same line length.
            std::memcpy(FImage.scanLine(y), stored.constScanLine(0), size_t(FImage.bytesPerLine()));
        }
        return;
    }
    // Row by row, since the caller's stride and the padding of QImage's lines need not agree.
    for (int y = 0; y < height; ++y)
        std::memcpy(FImage.scanLine(y), scan0 + std::ptrdiff_t(y) * stride, size_t(rowBytes));
}

TGPBitmap::TGPBitmap(QImage image)
{
    InitFromQImage(std::move(image));
}

// Only the base is copied: a copy of a locked bitmap does not take over the lock or its buffer.
TGPBitmap::TGPBitmap(const TGPBitmap& other) : TGPImage(other)
{
}

// Takes over a picture and picks the reported format from its layout. Layouts without a case of
// their own are converted to 32 bits; a null picture gives InvalidParameter.
void TGPBitmap::InitFromQImage(QImage image)
{
    if (image.isNull()) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    switch (image.format()) {
    case QImage::Format_ARGB32:
        FImage = std::move(image);
        FPixelFormat = TPixelFormat::Format32bppARGB;
        break;
    case QImage::Format_ARGB32_Premultiplied:
        FImage = std::move(image);
        FPixelFormat = TPixelFormat::Format32bppPARGB;
        break;
    case QImage::Format_RGB32:
        FImage = std::move(image);
        FPixelFormat = TPixelFormat::Format32bppRGB;
        break;
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        FImage = image.convertToFormat(StorageFormatOf(TPixelFormat::Format24bppRGB));
        FPixelFormat = TPixelFormat::Format24bppRGB;
        break;
    case QImage::Format_Indexed8:
        FImage = std::move(image);
        FPixelFormat = TPixelFormat::Format8bppIndexed;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        FImage = image.convertToFormat(QImage::Format_Mono);
        FPixelFormat = TPixelFormat::Format1bppIndexed;
        break;
    case QImage::Format_Grayscale8:
        // Every grey level has its exact entry in the table, so no level is changed by the
        // conversion.
        FImage = image.convertToFormat(QImage::Format_Indexed8, GreyTable());
        FPixelFormat = TPixelFormat::Format8bppIndexed;
        break;
    case QImage::Format_RGB16:
        FImage = std::move(image);
        FPixelFormat = TPixelFormat::Format16bppRGB565;
        break;
    case QImage::Format_RGB555:
        FImage = std::move(image);
        FPixelFormat = TPixelFormat::Format16bppRGB555;
        break;
    default:
        // The format has to be chosen first, as the conversion on the next line reads it.
        FPixelFormat = image.hasAlphaChannel() ? TPixelFormat::Format32bppARGB : TPixelFormat::Format24bppRGB;
        FImage = image.convertToFormat(StorageFormatOf(FPixelFormat));
        break;
    }
    // Keep this bitmap's pixels to itself.
    FImage.detach();
    SetStatus(FImage.isNull() ? TStatus::OutOfMemory : TStatus::Ok);
}

// An empty bitmap that carries the status, so that loading returns an object even on failure. The
// InvalidParameter set for the null picture is replaced by the given status.
std::unique_ptr<TGPBitmap> TGPBitmap::Failed(TStatus status)
{
    auto empty = std::make_unique<TGPBitmap>(QImage());
    empty->SetStatus(status);
    return empty;
}

std::unique_ptr<TGPBitmap> TGPBitmap::FromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return Failed(TStatus::FileNotFound);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(TStatus::AccessDenied);
    // Checked before reading, so that a huge file is never brought into memory.
    if (file.size() > ImageCodecs::MaxDecodedImageBytes)
        return Failed(TStatus::OutOfMemory);
    return FromData(file.readAll());
}

std::unique_ptr<TGPBitmap> TGPBitmap::FromData(QByteArrayView data)
{
    ImageCodecs::TDecodedImage decoded = ImageCodecs::Decode(data);
    // A decoder that reports Ok but gives no picture becomes GenericError; a failed bitmap thus
    // does not claim success.
    if (decoded.Status != TStatus::Ok || decoded.Image.isNull())
        return Failed(decoded.Status == TStatus::Ok ? TStatus::GenericError : decoded.Status);
    auto bitmap = std::make_unique<TGPBitmap>(std::move(decoded.Image));
    // Opaque true-colour pictures count as 24-bit RGB, as their files hold them.
    if (bitmap->FImage.format() == StorageFormatOf(TPixelFormat::Format24bppRGB))
        bitmap->FPixelFormat = TPixelFormat::Format24bppRGB;
    bitmap->SetRawFormat(decoded.RawFormat);
    return bitmap;
}

std::unique_ptr<TGPImage> TGPBitmap::Clone() const
{
    return std::make_unique<TGPBitmap>(*this);
}

std::unique_ptr<TGPBitmap> TGPBitmap::Clone(const TGPRect& rect, TPixelFormat format) const
{
    const QImage::Format qf = QtFormatOf(format);
    // The bounds are compared by subtraction because X + Width could overflow: in a picture 100
    // wide, a part 30 wide may start at 70 at most.
    if (qf == QImage::Format_Invalid || rect.Width <= 0 || rect.Height <= 0 || rect.X < 0 || rect.Y < 0
        || rect.X > FImage.width() - rect.Width || rect.Y > FImage.height() - rect.Height) {
        SetStatus(TStatus::InvalidParameter);
        return nullptr;
    }
    QImage part = FImage.copy(rect.X, rect.Y, rect.Width, rect.Height).convertToFormat(StorageFormatOf(format));
    auto bitmap = std::make_unique<TGPBitmap>(part);
    // The constructor judged the format by layout alone; a 24-bit part, stored as RGB32, would
    // otherwise be reported as Format32bppRGB.
    bitmap->FPixelFormat = format;
    bitmap->SetRawFormat(ImageCodecs::TImageFormat::Unknown);
    SetStatus(TStatus::Ok);
    return bitmap;
}

TStatus TGPBitmap::GetPixel(int x, int y, ARGB& color) const
{
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height())
        return SetStatus(TStatus::InvalidParameter);
    // The 32-bit layouts are read directly. The top byte of RGB32 carries no alpha, so it is
    // forced to opaque; pixelColor resolves palettes and premultiplied colours for the rest.
    switch (FImage.format()) {
    case QImage::Format_ARGB32: color = reinterpret_cast<const QRgb*>(FImage.constScanLine(y))[x]; break;
    case QImage::Format_RGB32: color = reinterpret_cast<const QRgb*>(FImage.constScanLine(y))[x] | 0xFF000000u; break;
    default: color = FImage.pixelColor(x, y).rgba(); break;
    }
    return SetStatus(TStatus::Ok);
}

TStatus TGPBitmap::SetPixel(int x, int y, ARGB color)
{
    // Indexed bitmaps are refused, since an arbitrary colour need not have a palette entry.
    if (x < 0 || y < 0 || x >= FImage.width() || y >= FImage.height() || IsIndexed(FPixelFormat))
        return SetStatus(TStatus::InvalidParameter);
    // A lock may hold a copy that UnlockBits writes back, which would overwrite a pixel set in the
    // meantime.
    if (FLocked)
        return SetStatus(TStatus::WrongState);
    switch (FImage.format()) {
    case QImage::Format_ARGB32: reinterpret_cast<QRgb*>(FImage.scanLine(y))[x] = color; break;
    case QImage::Format_RGB32: reinterpret_cast<QRgb*>(FImage.scanLine(y))[x] = color | 0xFF000000u; break;
    default: FImage.setPixelColor(x, y, QColor::fromRgba(color)); break;
    }
    return SetStatus(TStatus::Ok);
}

TStatus TGPBitmap::SetResolution(float xdpi, float ydpi)
{
    // Written as !(x > 0) so that NaN fails along with zero and negatives. The upper limit keeps
    // the dots per metre within an int: 1e6 dpi gives about 39.4 million.
    if (!(xdpi > 0) || !(ydpi > 0) || !std::isfinite(xdpi) || !std::isfinite(ydpi) || xdpi > 1e6f || ydpi > 1e6f)
        return SetStatus(TStatus::InvalidParameter);
    FImage.setDotsPerMeterX(int(std::lround(xdpi / InchPerMeter)));
    FImage.setDotsPerMeterY(int(std::lround(ydpi / InchPerMeter)));
    return SetStatus(TStatus::Ok);
}

// Gives access to a rectangle of pixels in one of three ways: in place, through a copy owned by
// the bitmap, or through the caller's buffer. FLocked is set last, so a refused call leaves the
// bitmap unlocked.
TStatus TGPBitmap::LockBits(const TGPRect* rect, unsigned flags, TPixelFormat format, TGPBitmapData& lockedData)
{
    if (FLocked)
        return SetStatus(TStatus::WrongState);
    if (FImage.isNull())
        return SetStatus(TStatus::InvalidParameter);
    const TGPRect r = rect ? *rect : TGPRect{0, 0, FImage.width(), FImage.height()};
    if (r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 || r.X > FImage.width() - r.Width
        || r.Y > FImage.height() - r.Height)
        return SetStatus(TStatus::InvalidParameter);
    if (!Lockable(format) && format != FPixelFormat)
        return SetStatus(TStatus::InvalidParameter);
    const QImage::Format qf = QtFormatOf(format);
    if (qf == QImage::Format_Invalid)
        return SetStatus(TStatus::InvalidParameter);
    const int bytesPerPixel = BitsPerPixel(format) / 8;
    const bool user = (flags & ImageLockMode::UserInputBuffer) != 0;
    // In place only when the stored bytes already have the requested form and pixels start on
    // whole bytes. A 24-bit bitmap, kept in 32 bits, always goes through a copy.
    const bool direct =
        !user && format == FPixelFormat && QtFormatOf(FPixelFormat) == FImage.format() && BitsPerPixel(format) % 8 == 0;
    lockedData.Width = std::uint32_t(r.Width);
    lockedData.Height = std::uint32_t(r.Height);
    lockedData.PixelFormat = format;
    if (direct) {
        // bits() detaches the picture first, so writes through Scan0 reach this bitmap alone. The
        // stride stays that of the whole picture, even for a small rectangle.
        uchar* bits = FImage.bits();
        lockedData.Stride = int(FImage.bytesPerLine());
        lockedData.Scan0 = bits + std::ptrdiff_t(r.Y) * FImage.bytesPerLine() + std::ptrdiff_t(r.X) * bytesPerPixel;
        // A null copy is how UnlockBits knows that the pixels were written in place.
        FLockCopy = QImage();
        FLockUserBuffer = nullptr;
    } else {
        FLockCopy = FImage.copy(r.X, r.Y, r.Width, r.Height).convertToFormat(qf);
        if (FLockCopy.isNull())
            return SetStatus(TStatus::OutOfMemory);
        if (user) {
            const int rowBytes = r.Width * bytesPerPixel;
            // With a buffer of their own, callers supply Scan0 and a positive stride that covers a
            // row.
            if (!lockedData.Scan0 || lockedData.Stride < rowBytes)
                return SetStatus(TStatus::InvalidParameter);
            auto* dst = static_cast<std::uint8_t*>(lockedData.Scan0);
            if (flags & ImageLockMode::Read)
                for (int y = 0; y < r.Height; ++y)
                    std::memcpy(dst + std::ptrdiff_t(y) * lockedData.Stride, FLockCopy.constScanLine(y),
                                size_t(rowBytes));
            // The pointer is kept, not the contents: the buffer must live until UnlockBits reads
            // it.
            FLockUserBuffer = lockedData.Scan0;
        } else {
            lockedData.Stride = int(FLockCopy.bytesPerLine());
            // This memory belongs to FLockCopy, so Scan0 is valid only until UnlockBits.
            lockedData.Scan0 = FLockCopy.bits();
            FLockUserBuffer = nullptr;
        }
    }
    FLockRect = r;
    FLockFlags = flags;
    FLockFormat = format;
    FLocked = true;
    return SetStatus(TStatus::Ok);
}

// Ends the lock and, if it was taken for writing through a copy, converts the pixels back into the
// picture. Without the Write flag, changes to a copy are dropped.
TStatus TGPBitmap::UnlockBits(TGPBitmapData& lockedData)
{
    if (!FLocked)
        return SetStatus(TStatus::WrongState);
    FLocked = false;
    const bool copied = !FLockCopy.isNull();
    if (copied && (FLockFlags & ImageLockMode::Write)) {
        QImage source = FLockCopy;
        if (FLockUserBuffer) {
            const int rowBytes = FLockRect.Width * (BitsPerPixel(FLockFormat) / 8);
            const auto* src = static_cast<const std::uint8_t*>(FLockUserBuffer);
            // The stride is read from the caller's structure again, so it must still be the one
            // used at LockBits.
            for (int y = 0; y < FLockRect.Height; ++y)
                std::memcpy(source.scanLine(y), src + std::ptrdiff_t(y) * lockedData.Stride, size_t(rowBytes));
        }
        // This has to come before the copying below, which counts in whole bytes per pixel: at a
        // depth of 1 bit, depth / 8 would be 0.
        if (FImage.depth() < 8 || FImage.format() == QImage::Format_Indexed8) {
            // Written pixels cannot go back into a palette: the bitmap becomes 32-bit ARGB.
            FImage = FImage.convertToFormat(QImage::Format_ARGB32);
            FPixelFormat = TPixelFormat::Format32bppARGB;
        }
        const QImage back = source.convertToFormat(FImage.format());
        const int rowBytes = FLockRect.Width * (FImage.depth() / 8);
        // Only the locked rectangle is overwritten; each row lands FLockRect.X pixels into its
        // line.
        for (int y = 0; y < FLockRect.Height; ++y)
            std::memcpy(FImage.scanLine(FLockRect.Y + y) + std::ptrdiff_t(FLockRect.X) * (FImage.depth() / 8),
                        back.constScanLine(y), size_t(rowBytes));
    }
    FLockCopy = QImage();
    FLockUserBuffer = nullptr;
    return SetStatus(TStatus::Ok);
}
