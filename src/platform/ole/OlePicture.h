#pragma once
// The cached presentation of an embedded object (platform/ole/OleStorage.h) made drawable: a
// metafile picture or an enhanced metafile becomes a metafile that draws as vectors (our own
// players), a device-independent bitmap a bitmap. The extent is the presentation's width and
// height in 0.01 mm; a presentation without a usable extent takes the picture's own size at
// 96 pixels per inch.
//
// Contract: presentations whose data does not decode, or decode to nothing, give nullopt (a
// metafile none of whose records draws, whatever its header says, is nothing); the
// decoders check every size against the data (GdiBitmap.h, WmfPlayer.h, EmfPicture.h), and a
// bitmap draws on the players' pixel budget.
#include "platform/ole/OleStorage.h"

#include <QSizeF>

#include <memory>
#include <optional>

class TGPImage;

namespace OlePicture {

struct TObjectPicture {
    std::shared_ptr<const TGPImage> Image;
    QSizeF Extent; // 0.01 mm
};

std::optional<TObjectPicture> Make(const OleStorage::TPresentation& presentation);

// Reads the saved object and makes its picture in one step (nullopt as both steps say).
std::optional<TObjectPicture> FromSavedObject(QByteArrayView saved);

} // namespace OlePicture
