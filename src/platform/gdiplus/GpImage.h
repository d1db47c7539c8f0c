#pragma once
// Images and bitmaps. A bitmap holds its pixels in the form of its pixel format (32-bit ARGB
// is kept non-premultiplied, with the colour of fully transparent pixels intact; in memory each
// pixel is blue, green, red, alpha; 24-bit RGB is kept as 32-bit RGB and reported as 24-bit),
// its resolution and the name of the file format it was read from. Lock bits gives direct access to the rows, or to a
// converted copy that is written back on unlock when the lock asked for writing.
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"
#include "platform/gdiplus/ImageCodecs.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPicture;

#include <memory>

struct TGPBitmapData {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::int32_t Stride = 0;
    TPixelFormat PixelFormat = TPixelFormat::Undefined;
    void* Scan0 = nullptr;
    std::uintptr_t Reserved = 0;
};

class TGPImage : public TGPObject {
public:
    virtual ~TGPImage();
    virtual std::unique_ptr<TGPImage> Clone() const;

    std::uint32_t GetWidth() const { return std::uint32_t(FPixelsDeferred ? FDeferredSize.width() : FImage.width()); }
    std::uint32_t GetHeight() const
    {
        return std::uint32_t(FPixelsDeferred ? FDeferredSize.height() : FImage.height());
    }
    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    float GetHorizontalResolution() const;
    float GetVerticalResolution() const;
    TStatus GetBounds(TGPRectF& rect, TUnit& unit) const;
    // The file format it was decoded from; Unknown for a bitmap made in memory.
    ImageCodecs::TImageFormat GetRawFormat() const { return FRawFormat; }
    void SetRawFormat(ImageCodecs::TImageFormat format) { FRawFormat = format; }

    // The pixels (in the stored form) for drawing; the reference stays valid while the image lives.
    // A picture whose pixels are deferred paints them here, on first use.
    const QImage& Image() const
    {
        if (FPixelsDeferred)
            MakeDeferredPixels();
        return FImage;
    }
    QImage& ImageRef()
    {
        if (FPixelsDeferred)
            MakeDeferredPixels();
        return FImage;
    }
    bool IsLocked() const { return FLocked; }
    // True while the pixels of a picture that paints them on first use are not painted yet.
    bool PixelsDeferred() const { return FPixelsDeferred; }
    // Metafiles: their drawing as vectors in the coordinates of the pixels; nil for bitmaps.
    virtual const QPicture* Vector() const { return nullptr; }

protected:
    TGPImage();
    TGPImage(const TGPImage& other);
    // For pictures that can paint their pixels from something else (a vector drawing): the
    // pixels are left unpainted, the size is known at once, and PaintPixels paints them when
    // they are first asked for (Image, ImageRef), once; the size and the resolution are known
    // without them. Drawing as vectors never asks for them.
    void DeferPixels(const QSize& size);
    virtual QImage PaintPixels() const { return {}; }
    mutable QImage FImage;
    TPixelFormat FPixelFormat = TPixelFormat::Undefined;
    ImageCodecs::TImageFormat FRawFormat = ImageCodecs::TImageFormat::Unknown;
    bool FLocked = false;

private:
    void MakeDeferredPixels() const;
    mutable bool FPixelsDeferred = false;
    QSize FDeferredSize;
    QSize FDeferredDpm; // dots per metre, x and y
};

class TGPBitmap : public TGPImage {
public:
    // A cleared bitmap (transparent black; opaque black for formats without alpha).
    TGPBitmap(int width, int height, TPixelFormat format = TPixelFormat::Format32bppARGB);
    // A copy of pixels in memory, rows stride bytes apart.
    TGPBitmap(int width, int height, int stride, TPixelFormat format, const std::uint8_t* scan0);
    // Takes a Qt image; its format decides the pixel format.
    explicit TGPBitmap(QImage image);
    TGPBitmap(const TGPBitmap& other);

    // Decoding (BMP, JPEG, GIF, TIFF, PNG, icons); a failed decode gives a bitmap of size 0
    // whose status is the failure.
    static std::unique_ptr<TGPBitmap> FromFile(const QString& fileName);
    static std::unique_ptr<TGPBitmap> FromData(QByteArrayView data);

    std::unique_ptr<TGPImage> Clone() const override;
    // A part of the bitmap converted to the format.
    std::unique_ptr<TGPBitmap> Clone(const TGPRect& rect, TPixelFormat format) const;

    TStatus GetPixel(int x, int y, ARGB& color) const;
    TStatus SetPixel(int x, int y, ARGB color);
    TStatus SetResolution(float xdpi, float ydpi);

    // Formats: 32-bit ARGB, premultiplied ARGB, RGB and 24-bit RGB. With the flag
    // UserInputBuffer the caller's Scan0 and Stride are used.
    TStatus LockBits(const TGPRect* rect, unsigned flags, TPixelFormat format, TGPBitmapData& lockedData);
    TStatus UnlockBits(TGPBitmapData& lockedData);

private:
    void InitFromQImage(QImage image);
    static std::unique_ptr<TGPBitmap> Failed(TStatus status);
    QImage FLockCopy;
    TGPRect FLockRect;
    unsigned FLockFlags = 0;
    TPixelFormat FLockFormat = TPixelFormat::Undefined;
    void* FLockUserBuffer = nullptr;
};

// Qt form of a pixel format (as pixels are locked); Format_Invalid for those that have none.
QImage::Format QtFormatOf(TPixelFormat format);
// The form a bitmap of the pixel format keeps its pixels in: the Qt form, except that 24-bit
// RGB is held as 32-bit RGB.
QImage::Format StorageFormatOf(TPixelFormat format);
int BitsPerPixel(TPixelFormat format);
