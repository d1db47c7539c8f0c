// The bounds of the drawing layer's own pictures and the allocation that honours them.
#include "platform/gdiplus/GpPictureMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace GpPictureMemory {

namespace {

std::atomic<std::int64_t> BandPixelsNow{TLimits().BandPixels};
std::atomic<std::int64_t> MostBytesNow{TLimits().MostBytes};

} // namespace

TLimits Limits()
{
    return TLimits{BandPixelsNow.load(), MostBytesNow.load()};
}

void SetLimits(const TLimits& limits)
{
    BandPixelsNow = std::max<std::int64_t>(1, limits.BandPixels);
    MostBytesNow = std::max<std::int64_t>(0, limits.MostBytes);
}

QImage NewPicture(int width, int height)
{
    if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20))
        return QImage();
    const std::int64_t bytes = std::int64_t(width) * std::int64_t(height) * 4;
    if (bytes > MostBytesNow.load())
        return QImage();
    void* memory = std::calloc(std::size_t(bytes), 1);
    if (!memory)
        return QImage();
    QImage picture(
        static_cast<uchar*>(memory), width, height, qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied,
        [](void* data) { std::free(data); }, memory);
    if (picture.isNull())
        std::free(memory);
    return picture;
}

int BandRows(int width)
{
    const std::int64_t rows = BandPixelsNow.load() / std::max(1, width);
    return int(std::clamp<std::int64_t>(rows, 1, 1 << 20));
}

} // namespace GpPictureMemory
