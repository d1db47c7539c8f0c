/*
 * Checks that a bitmap made from 24-bit data reports Format24bppRGB while its QImage holds
 * Format_RGB32. One table of factories builds bitmaps from a JPEG, a bare size, raw rows and two
 * Qt images, and a single loop puts each through the same format checks. Those that carry the
 * fixture's bytes are also read by pixel, then locked, edited and unlocked to show the change
 * coming back.
 */
#include "platform/gdiplus/GpImage.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Rows of packed 24-bit pixels (blue, green, red), 3 x 2 with a padded stride.
constexpr int PackedStride = 12;
// Three pixels take 9 bytes of each row; the 0xEE bytes pad it to 12 and must never show up as
// colour.
const std::uint8_t Packed[2 * PackedStride] = {
    0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0xEE, 0xEE, 0xEE,
    0x31, 0x32, 0x33, 0x41, 0x42, 0x43, 0x51, 0x52, 0x53, 0xEE, 0xEE, 0xEE,
};

QImage PackedAsQImage()
{
    // QImage only wraps the buffer it is given, so copy() yields an image that owns its pixels.
    return QImage(Packed, 3, 2, PackedStride, QImage::Format_BGR888).copy();
}

} // namespace

TEST(GpImage, TwentyFourBitBitmapsReportTheirFormatAndKeepThirtyTwoBitPixels)
{
    QByteArray jpeg;
    ASSERT_EQ(ImageCodecs::Encode(PackedAsQImage().scaled(30, 20), ImageCodecs::TImageFormat::Jpeg, jpeg, 100),
              TStatus::Ok);
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TGPBitmap>()> Make;
        bool PackedPixels; // holds the fixture's pixels
    };
    const std::vector<Case> cases = {
        {"decoded JPEG", [&] { return TGPBitmap::FromData(jpeg); }, false},
        {"empty 24-bit", [] { return std::make_unique<TGPBitmap>(3, 2, TPixelFormat::Format24bppRGB); }, false},
        {"packed rows",
         [] { return std::make_unique<TGPBitmap>(3, 2, PackedStride, TPixelFormat::Format24bppRGB, Packed); }, true},
        {"Qt 24-bit image", [] { return std::make_unique<TGPBitmap>(PackedAsQImage()); }, true},
        {"Qt RGB image",
         [] { return std::make_unique<TGPBitmap>(PackedAsQImage().convertToFormat(QImage::Format_RGB888)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TGPBitmap> bitmap = c.Make();
        ASSERT_EQ(bitmap->GetLastStatus(), TStatus::Ok);
        EXPECT_EQ(bitmap->GetPixelFormat(), TPixelFormat::Format24bppRGB);
        EXPECT_EQ(bitmap->Image().format(), QImage::Format_RGB32);
        EXPECT_EQ(bitmap->Clone()->GetPixelFormat(), TPixelFormat::Format24bppRGB);
        // JPEG is lossy and this one was scaled, and the empty bitmap was given no pixels, so
        // neither has known values to compare.
        if (!c.PackedPixels)
            continue;
        ARGB px = 0;
        bitmap->GetPixel(1, 1, px);
        // Row 1, pixel 1 is stored as 41 42 43, blue first, hence red 43, green 42, blue 41 with
        // opaque alpha.
        EXPECT_EQ(px, 0xFF434241u);
        // Locked in 24 bits the rows are packed again; written bytes go back into the pixels.
        TGPBitmapData data;
        ASSERT_EQ(
            bitmap->LockBits(nullptr, ImageLockMode::Read | ImageLockMode::Write, TPixelFormat::Format24bppRGB, data),
            TStatus::Ok);
        EXPECT_EQ(data.PixelFormat, TPixelFormat::Format24bppRGB);
        auto* rows = static_cast<std::uint8_t*>(data.Scan0);
        // Each side steps by its own stride, and stopping at 9 bytes leaves the padding out.
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(rows[y * data.Stride + i], Packed[y * PackedStride + i]) << y << ' ' << i;
        rows[data.Stride + 6] = 0x99; // blue of pixel (2, 1)
        ASSERT_EQ(bitmap->UnlockBits(data), TStatus::Ok);
        // Read only after unlocking: 51 52 53 has become 99 52 53, and green and red must survive.
        bitmap->GetPixel(2, 1, px);
        EXPECT_EQ(px, 0xFF535299u);
        EXPECT_EQ(bitmap->GetPixelFormat(), TPixelFormat::Format24bppRGB);
    }
    // A part converted to 24 bits reports that format too.
    TGPBitmap argb(4, 4);
    const std::unique_ptr<TGPBitmap> part = argb.Clone(TGPRect{1, 1, 2, 2}, TPixelFormat::Format24bppRGB);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetPixelFormat(), TPixelFormat::Format24bppRGB);
    EXPECT_EQ(part->GetWidth(), 2u);
}
