// Reads arbitrary bytes as a saved OLE object (container header and compound file, or the
// compound file alone), and also as one presentation stream and one class stream on their own,
// and draws the picture that reads into a small bitmap. A picture's data never exceeds the
// input, an object without compound file is not readable, and a picture that is made has a
// positive extent and a size.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/ole/OlePicture.h"
#include "platform/ole/OleStorage.h"

#include <cstdint>
#include <cstdlib>

namespace {

void DrawPicture(const OleStorage::TPresentation& presentation)
{
    const auto picture = OlePicture::Make(presentation);
    if (!picture)
        return;
    Check(picture->Extent.width() > 0 && picture->Extent.height() > 0, "a picture without extent");
    Check(picture->Image->GetWidth() > 0 && picture->Image->GetHeight() > 0, "a picture without size");
    TGPBitmap target(48, 32);
    TGPGraphics graphics(&target);
    graphics.RotateTransform(30);
    Check(graphics.DrawImage(picture->Image.get(), TGPRectF{-5, 2, 60, 30}) == TStatus::Ok, "drawing failed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const OleStorage::TStoredObject object = OleStorage::Read(bytes);
    Check(object.Readable || !object.Picture, "a picture from an unreadable object");
    Check(object.Readable || object.ClassName.isEmpty(), "a class name from an unreadable object");
    Check(object.Readable == (object.Readable && OleStorage::CompoundFileOf(bytes).has_value()),
          "readable without compound file");
    if (object.Picture) {
        Check(object.Picture->Data.size() <= bytes.size(), "picture data larger than the object");
        DrawPicture(*object.Picture);
    }
    if (const auto presentation = OleStorage::ParsePresentation(bytes)) {
        Check(presentation->Data.size() <= bytes.size(), "presentation data larger than the stream");
        DrawPicture(*presentation);
    }
    Check(OleStorage::ParseClassName(bytes).size() <= bytes.size(), "class name longer than the stream");
    return 0;
}
