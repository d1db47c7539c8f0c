// The AVI reader of the animation control: any bytes are read without harm, and what it
// accepts has frames of the size its header gives.
#include "FuzzApp.h"
#include "base/AviFrames.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    try {
        const TAnimationFrames frames = ReadAviFrames(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (frames.Frames.empty() || frames.FrameCount < 1)
            std::abort();
        for (const QImage& frame : frames.Frames)
            if (frame.width() != frames.Width || frame.height() != frames.Height)
                std::abort();
    } catch (const Exception&) {
    }
    return 0;
}
