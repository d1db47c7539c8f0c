/*
 * Turns a cached presentation into an image with a physical size. Make picks the decoder by
 * clipboard format, rejects a result that is missing or has no area, and then settles the extent.
 * FromSavedObject reads the saved object first and passes its picture on to Make.
 */
#include "platform/ole/OlePicture.h"

#include "platform/gdi/GdiBitmap.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpMetafile.h"

namespace OlePicture {

namespace {

constexpr double HimetricPerPixel = 2540.0 / 96.0;

std::shared_ptr<const TGPImage> Bitmap(QByteArrayView dib)
{
    // The packed bitmap is one block; info is the offset at which it is cut into the header part
    // and the pixels, and zero or less means that it cannot be cut.
    const qsizetype info = GdiBitmap::PackedInfoSize(dib);
    if (info <= 0)
        return nullptr;
    qint64 budget = GdiBitmap::PixelBudget;
    QImage image = GdiBitmap::Decode(dib.first(info), dib.sliced(info), budget);
    if (image.isNull())
        return nullptr;
    return std::make_shared<TGPBitmap>(std::move(image));
}

} // namespace

std::optional<TObjectPicture> Make(const OleStorage::TPresentation& presentation)
{
    std::shared_ptr<const TGPImage> image;
    switch (presentation.Format) {
    case OleStorage::CfMetafilePict:
    case OleStorage::CfEnhMetafile:
        if (TGPMetafile::IsMetafileData(presentation.Data)) {
            std::unique_ptr<TGPMetafile> metafile = TGPMetafile::FromData(presentation.Data);
            // A header whose records draw nothing (damaged after it, or none that play) is no
            // picture: the object shows that it has none.
            if (!metafile->DrawsNothing())
                image = std::move(metafile);
        }
        break;
    case OleStorage::CfDib: image = Bitmap(presentation.Data); break;
    default: break;
    }
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0)
        return std::nullopt;
    TObjectPicture picture;
    picture.Image = std::move(image);
    // Unless both values are positive, both are replaced: 96 by 48 pixels give 2540 by 1270. The
    // size is read through picture.Image because image is empty after the move.
    if (presentation.Width > 0 && presentation.Height > 0)
        picture.Extent = QSizeF(presentation.Width, presentation.Height);
    else
        picture.Extent =
            QSizeF(picture.Image->GetWidth() * HimetricPerPixel, picture.Image->GetHeight() * HimetricPerPixel);
    return picture;
}

std::optional<TObjectPicture> FromSavedObject(QByteArrayView saved)
{
    const OleStorage::TStoredObject object = OleStorage::Read(saved);
    if (!object.Picture)
        return std::nullopt;
    return Make(*object.Picture);
}

} // namespace OlePicture
