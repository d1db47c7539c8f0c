#pragma once
// Metafiles: Windows metafiles (with or without the placeable header) and enhanced metafiles,
// read from their file bytes. A metafile draws as vectors wherever it is drawn without colour
// adjustments; it also holds a picture in pixels at 96 per inch of its frame (at most 4096
// pixels a side, the resolution then lowered to keep the physical size), transparent where
// nothing is drawn, which thumbnails, encoders and adjusted drawing use. Bytes that are no
// metafile, or one that cannot be read, give a metafile of size 0 whose status is the failure.
#include "platform/gdiplus/GpImage.h"

#include <QByteArrayView>
#include <QPicture>

#include <memory>

class TGPMetafile : public TGPImage {
public:
    // Largest side of the picture in pixels.
    static constexpr int MaxPixels = 4096;

    static std::unique_ptr<TGPMetafile> FromData(QByteArrayView data);
    // A metafile of size 0 with the status.
    static std::unique_ptr<TGPMetafile> Failed(TStatus status);
    // True when the bytes start like a Windows or an enhanced metafile.
    static bool IsMetafileData(QByteArrayView data);

    std::unique_ptr<TGPImage> Clone() const override;
    const QPicture* Vector() const override { return FImage.isNull() ? nullptr : &FPicture; }
    // True when none of its records drew anything: the file is damaged past its header, or
    // holds only records that set state or that this player passes over (a failed metafile
    // too). Its picture is then all transparent.
    bool DrawsNothing() const { return !FDrawn; }

private:
    TGPMetafile() = default;
    TGPMetafile(const TGPMetafile& other) = default;
    QPicture FPicture; // in the coordinates of the pixel picture
    bool FDrawn = false;
};
