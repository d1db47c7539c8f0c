#include "drawing/BitmapEffects.h"

#include "platform/gdiplus/GpImage.h"

bool KeyOutColorRange(TGPBitmap* bitmap, ARGB low, ARGB high)
{
    if (!bitmap)
        return false;
    TGPBitmapData data;
    if (bitmap->LockBits(nullptr, ImageLockMode::Read | ImageLockMode::Write, TPixelFormat::Format32bppARGB, data) !=
        TStatus::Ok)
        return false;
    const auto inside = [](std::uint8_t value, std::uint8_t from, std::uint8_t to) { return value >= from && value <= to; };
    for (std::uint32_t y = 0; y < data.Height; ++y) {
        auto* pixel = static_cast<std::uint8_t*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride;
        for (std::uint32_t x = 0; x < data.Width; ++x, pixel += 4) {
            // Blue, green, red, alpha in memory.
            if (inside(pixel[0], BlueOf(low), BlueOf(high)) && inside(pixel[1], GreenOf(low), GreenOf(high)) &&
                inside(pixel[2], RedOf(low), RedOf(high)))
                pixel[3] = 0;
        }
    }
    bitmap->UnlockBits(data);
    return true;
}
