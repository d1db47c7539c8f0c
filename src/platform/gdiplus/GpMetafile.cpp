/*
 * Turns metafile bytes into an image object holding the same drawing twice, as a QPicture and as
 * pixels. FromData tells the format, plays the records, records the result scaled into FPicture
 * and then paints FImage from that, so both share one coordinate system. Failures come back as an
 * object with only a status, never as null.
 */
#include "platform/gdiplus/GpMetafile.h"

#include "platform/gdi/EmfPicture.h"
#include "platform/gdi/WmfPlayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

bool TGPMetafile::IsMetafileData(QByteArrayView data)
{
    return WmfPlayer::IsWmf(data) || EmfPicture::IsEmf(data);
}

std::unique_ptr<TGPMetafile> TGPMetafile::Failed(TStatus status)
{
    std::unique_ptr<TGPMetafile> metafile(new TGPMetafile);
    metafile->SetStatus(status);
    return metafile;
}

std::unique_ptr<TGPMetafile> TGPMetafile::FromData(QByteArrayView data)
{
    const bool emf = EmfPicture::IsEmf(data);
    if (!emf && !WmfPlayer::IsWmf(data))
        return Failed(TStatus::UnknownImageFormat);
    std::optional<WmfPlayer::TWmfPicture> played = emf ? EmfPicture::Read(data) : WmfPlayer::Play(data);
    // Written as a negated comparison so that a NaN size is refused too.
    if (!played || !(played->Size.width() > 0) || !(played->Size.height() > 0))
        return Failed(TStatus::GenericError);
    std::unique_ptr<TGPMetafile> metafile(new TGPMetafile);
    // The pixel picture: the frame at 96 per inch, reduced to fit the largest side.
    const double factor = std::min(1.0, MaxPixels / std::max(played->Size.width(), played->Size.height()));
    // A very thin frame can round to 0: 100000 by 5 gives factor 0.04096 and height 0.2, which the
    // clamp raises to 1.
    const int width = std::clamp(int(std::lround(played->Size.width() * factor)), 1, MaxPixels);
    const int height = std::clamp(int(std::lround(played->Size.height() * factor)), 1, MaxPixels);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Failed(TStatus::OutOfMemory);
    image.fill(Qt::transparent);
    {
        // The block ends this painter, which completes the recording before FPicture is played
        // below.
        QPainter painter(&metafile->FPicture);
        painter.scale(factor, factor);
        painter.drawPicture(0, 0, played->Picture);
    }
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPicture(0, 0, metafile->FPicture);
    }
    // Lowered with the pixels: 8192 by 2048 gives factor 0.5, so 4096 by 1024 at 48 per inch, the
    // same physical size.
    const double dotsPerMeter = 96 * factor / 0.0254;
    image.setDotsPerMeterX(int(std::lround(dotsPerMeter)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMeter)));
    metafile->FImage = image.convertToFormat(QImage::Format_ARGB32);
    metafile->FPixelFormat = TPixelFormat::Format32bppARGB;
    metafile->FRawFormat = emf ? ImageCodecs::TImageFormat::Emf : ImageCodecs::TImageFormat::Wmf;
    metafile->FDrawn = played->Drawn;
    metafile->SetStatus(TStatus::Ok);
    return metafile;
}

std::unique_ptr<TGPImage> TGPMetafile::Clone() const
{
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TGPImage>(new TGPMetafile(*this));
}
