#pragma once
// A picture drawn from SVG: it draws as vectors wherever the drawing layer draws it without
// colour adjustments (on screen, on printer pages and into PDF files, as the metafiles do), and
// has a picture in pixels (premultiplied 32-bit ARGB), its larger side RasterSide, for
// thumbnails, encoders and adjusted drawing. Made once from the SVG bytes: QSvgRenderer plays
// them into a recorded picture; the pixels are painted from that when they are first asked for
// (drawing as vectors never asks). Bytes that are no SVG give an image of size 0 whose status
// is the failure.
#include "platform/gdiplus/GpImage.h"

#include <QByteArrayView>
#include <QPicture>

#include <memory>

class TGPSvgImage : public TGPImage {
public:
    static constexpr int DefaultRasterSide = 720;

    static std::unique_ptr<TGPSvgImage> FromData(QByteArrayView data, int rasterSide = DefaultRasterSide);

    std::unique_ptr<TGPImage> Clone() const override;
    const QPicture* Vector() const override { return GetWidth() == 0 ? nullptr : &FPicture; }

protected:
    QImage PaintPixels() const override;

private:
    TGPSvgImage() = default;
    TGPSvgImage(const TGPSvgImage& other) = default;
    QPicture FPicture; // in the coordinates of the pixel picture
};
