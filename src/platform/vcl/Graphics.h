#pragma once
// The window system's device-independent bitmap: pixels in one of the classic pixel formats,
// drawn on through a painter, with an optional transparent colour.
#include "platform/vcl/Types.h"

#include <QImage>

#include <functional>

class QPainter;

enum TVclPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

class TBitmap {
public:
    TBitmap() = default;

    // Empty (0 x 0), device format, not transparent, automatic transparent colour.
    void Reset();

    TVclPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels to the format (the palette formats with a fixed palette: black and
    // white for 1 bit, the 16 standard colours for 4 bits, an optimised one for 8 bits).
    void SetPixelFormat(TVclPixelFormat format);
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    // Keeps the pixels that still fit; new pixels are black.
    void SetSize(int width, int height);

    bool Transparent = false;
    // The colour drawn transparent: the one set, or with the automatic colour (0x20000000,
    // the default) the colour of the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color) { FTransparentColor = color; }

    // The pixels in the Qt form of the pixel format.
    const QImage& Image() const { return FImage; }
    // Draws on the pixels: the painter works on a 32-bit copy, stored back in the pixel format.
    void Paint(const std::function<void(QPainter&)>& paint);

private:
    QImage::Format StorageFormat() const;
    QImage Converted(const QImage& image) const;

    QImage FImage;
    TVclPixelFormat FPixelFormat = pfDevice;
    TColor FTransparentColor = 0x20000000;
};
