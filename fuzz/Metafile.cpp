// Reads Windows and enhanced metafiles from arbitrary bytes and draws what reads, enlarged and
// turned, into a small bitmap. A metafile that does not read must have size 0 and a failed
// status; one that reads must have a size within the limit and its drawing.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpMetafile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    const auto metafile = TGPMetafile::FromData(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (metafile->GetLastStatus() != TStatus::Ok) {
        Check(metafile->GetWidth() == 0 && metafile->GetHeight() == 0, "a failed metafile has a size");
        Check(metafile->Vector() == nullptr, "a failed metafile draws");
        return 0;
    }
    Check(metafile->GetWidth() >= 1 && metafile->GetWidth() <= TGPMetafile::MaxPixels, "width out of range");
    Check(metafile->GetHeight() >= 1 && metafile->GetHeight() <= TGPMetafile::MaxPixels, "height out of range");
    Check(metafile->Vector() != nullptr, "a metafile without its drawing");
    TGPBitmap target(64, 48);
    TGPGraphics graphics(&target);
    graphics.RotateTransform(15);
    Check(graphics.DrawImage(metafile.get(), TGPRectF{-10, 0, 90, 60}) == TStatus::Ok, "drawing failed");
    return 0;
}
