// Pixel operations and picture effects on tiny bitmaps with the expected bytes, and the
// colour-matrix set.
#include "drawing/BitmapEffects.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using TPixels = std::vector<ARGB>;

std::unique_ptr<TGPBitmap> MakeBitmap(int w, int h, const TPixels& pixels)
{
    auto bitmap = std::make_unique<TGPBitmap>(w, h, TPixelFormat::Format32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->SetPixel(x, y, pixels[size_t(y * w + x)]);
    return bitmap;
}

TPixels PixelsOf(TGPBitmap& bitmap)
{
    TPixels pixels;
    for (int y = 0; y < int(bitmap.GetHeight()); ++y)
        for (int x = 0; x < int(bitmap.GetWidth()); ++x) {
            ARGB c = 0;
            bitmap.GetPixel(x, y, c);
            pixels.push_back(c);
        }
    return pixels;
}

std::string Hex(const TPixels& pixels)
{
    std::string s;
    char buffer[12];
    for (ARGB c : pixels) {
        std::snprintf(buffer, sizeof buffer, "%08X ", unsigned(c));
        s += buffer;
    }
    return s;
}

// A 5 x 4 picture whose colour names its place (red x, green y) and whose alpha differs per pixel.
TPixels Grid(int w, int h)
{
    TPixels p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.push_back(MakeARGB(std::uint8_t(0xF0 + y * w + x), std::uint8_t(x * 16), std::uint8_t(y * 16), 0x55));
    return p;
}

// The grid with the colour of each pixel taken from the place given by Source (alpha kept).
TPixels GridFrom(int w, int h, const std::vector<std::pair<int, int>>& source)
{
    TPixels p = Grid(w, h);
    for (int i = 0; i < w * h; ++i) {
        const auto [sx, sy] = source[size_t(i)];
        p[size_t(i)] = (p[size_t(i)] & 0xFF000000u) | MakeARGB(0, std::uint8_t(sx * 16), std::uint8_t(sy * 16), 0x55);
    }
    return p;
}

struct TEffectCase {
    const char* Name;
    int Width, Height;
    TPixels Input;
    std::function<void(TGPBitmap*)> Effect;
    TPixels Expected;
};

TEST(BitmapEffects, TableOfTinyBitmaps)
{
    const std::vector<TEffectCase> cases = {
        {"contrast 0 changes nothing",
         2,
         1,
         {0xFF102030, 0x80FF7F00},
         [](TGPBitmap* b) { AdjustBitmapContrast(b, 0); },
         {0xFF102030, 0x80FF7F00}},
        // T[0] = 0, T[100] = 72, T[127] = 128, T[200] = 272 -> 255, T[255] = 255; alpha kept.
        {"contrast 256",
         2,
         1,
         {0xFF0064C8, 0x807FFF00},
         [](TGPBitmap* b) { AdjustBitmapContrast(b, 256); },
         {0xFF0048FF, 0x8080FF00}},
        // T[0] = 64, T[101] = 101 + 13 (13.5 truncated), T[200] = 164.
        {"contrast -128", 1, 1, {0xFF0065C8}, [](TGPBitmap* b) { AdjustBitmapContrast(b, -128); }, {0xFF4072A4}},
        {"tint without grey",
         2,
         1,
         {0xFFFF0000, 0xFF102030},
         [](TGPBitmap* b) { TintBitmap(b, 100, false); },
         {0xFFFF6400, 0xFFD88430}},
        // Green greys to 150, then red + 20 and green + 10.
        {"tint with grey", 1, 1, {0xFF00FF00}, [](TGPBitmap* b) { TintBitmap(b, 10, true); }, {0xFFAAA096}},
        {"greyscale",
         3,
         1,
         {0xFF00FF00, 0xFFFFFFFF, 0x40FF0000},
         [](TGPBitmap* b) { GreyscaleBitmap(b, 0x80); },
         {0x80969696, 0x80FFFFFF, 0x404C4C4C}},
        {"limit alpha",
         2,
         1,
         {0xFF123456, 0x10123456},
         [](TGPBitmap* b) { LimitBitmapAlpha(b, 0x80); },
         {0x80123456, 0x10123456}},
        {"clear transparent",
         2,
         1,
         {0xFF123456, 0x10000000},
         [](TGPBitmap* b) { ClearBitmapTransparent(b, 0xFFABCDEF); },
         {0x00ABCDEF, 0x00ABCDEF}},
        {"key out near white",
         3,
         1,
         {0xFFF0F0F0, 0xFFEFFFFF, 0xFFFFFFFF},
         [](TGPBitmap* b) { EXPECT_TRUE(KeyOutColorRange(b, 0xFFF0F0F0, 0xFFFFFFFF)); },
         {0x00F0F0F0, 0xFFEFFFFF, 0x00FFFFFF}},
        // Only the pixel with a neighbour three right and one down changes: (c + 255 - n) div 2.
        {"emboss",
         4,
         2,
         {0xFF64C810, 0xFF010203, 0xFF040506, 0xFF070809, 0xFF111111, 0xFF222222, 0xFF333333, 0x800A141E},
         [](TGPBitmap* b) { EmbossBitmap(b); },
         {0xFFACD978, 0xFF010203, 0xFF040506, 0xFF070809, 0xFF111111, 0xFF222222, 0xFF333333, 0x800A141E}},
        // Rows outside give the own row, the left column outside the own column; the second
        // pixel averages the first one's new value; the last column is kept.
        {"average blur a = 1",
         3,
         1,
         {0xFF000000, 0xFF646464, 0x00C8C8C8},
         [](TGPBitmap* b) { AverageBlurBitmap(b, 1); },
         {0xFF323232, 0x7F7D7D7D, 0x00C8C8C8}},
        {"average blur no wider than a", 3, 2, Grid(3, 2), [](TGPBitmap* b) { AverageBlurBitmap(b, 3); }, Grid(3, 2)},
        {"blur of a negative count", 4, 1, Grid(4, 1), [](TGPBitmap* b) { BlurBitmap(b, -1); }, Grid(4, 1)},
        // Blocks 2 x 2, 1 x 2, 2 x 1 and 1 x 1 take their top-left colour.
        {"mosaic 2 on 3 x 3", 3, 3, Grid(3, 3), [](TGPBitmap* b) { MosaicBitmap(b, 2); },
         GridFrom(3, 3, {{0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 2}, {0, 2}, {2, 2}})},
        {"mosaic 0", 3, 3, Grid(3, 3), [](TGPBitmap* b) { MosaicBitmap(b, 0); }, Grid(3, 3)},
        // Row 0: d = 5, e = 4: refreshed at x = 0, 1 and 5. Row 1: d = 1, every pixel kept.
        {"row repeat 5", 8, 2, Grid(8, 2), [](TGPBitmap* b) { RowRepeatBitmap(b, 5); },
         [] {
             TPixels p = Grid(8, 2);
             for (int x : {2, 3, 4})
                 p[size_t(x)] = p[1];
             for (int x : {6, 7})
                 p[size_t(x)] = p[5];
             return p;
         }()},
        // b = 2: offsets along a row 0 1 2 1 0; rows 1 then 0 copy their colours down.
        {"zigzag 2", 5, 4, Grid(5, 4), [](TGPBitmap* b) { ShiftBitmapZigzag(b, 2); },
         GridFrom(5, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1},
                         {0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 2}, {0, 3}, {1, 3}, {2, 1}, {3, 3}, {4, 3}})},
        // b = 2: offsets 0 1 2 0 1.
        {"sawtooth 2", 5, 4, Grid(5, 4), [](TGPBitmap* b) { ShiftBitmapSawtooth(b, 2); },
         GridFrom(5, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0},
                         {0, 2}, {1, 1}, {2, 0}, {3, 2}, {4, 1}, {0, 3}, {1, 3}, {2, 1}, {3, 3}, {4, 3}})},
        {"posterize 1",
         2,
         1,
         {0xFF0180FF, 0x00FE7F02},
         [](TGPBitmap* b) { PosterizeBitmap(b, 1); },
         {0xFF0180FF, 0x00FE7F02}},
        // 49 and 50 -> 0 (0.5 to even), 150 -> 200, 250 -> 200 (2.5 to even), 255 -> 300 -> 255.
        {"posterize 100",
         2,
         1,
         {0xFF313296, 0x80FAFFFF},
         [](TGPBitmap* b) { PosterizeBitmap(b, 100); },
         {0xFF0000C8, 0x80C8FFFF}},
        // A step of 256: 127 -> 0, 129 -> 256 -> 255; white stays white.
        {"posterize 256",
         2,
         1,
         {0xFF7F81FF, 0xFFFFFFFF},
         [](TGPBitmap* b) { PosterizeBitmap(b, 256); },
         {0xFF00FFFF, 0xFFFFFFFF}},
        {"solarize 255",
         2,
         1,
         {0xFFFFFFFF, 0xFF000000},
         [](TGPBitmap* b) { SolarizeBitmap(b, 255); },
         {0xFFFFFFFF, 0xFF000000}},
        // Mean (div 3) above 0 inverts; black and a mean of 0 stay.
        {"solarize 0",
         3,
         1,
         {0xFF000000, 0xFF020000, 0x80030000},
         [](TGPBitmap* b) { SolarizeBitmap(b, 0); },
         {0xFF000000, 0xFF020000, 0x80FCFFFF}},
        {"solarize 100",
         2,
         1,
         {0xFF646465, 0xFF646467},
         [](TGPBitmap* b) { SolarizeBitmap(b, 100); },
         {0xFF646465, 0xFF9B9B98}},
    };
    for (const TEffectCase& c : cases) {
        auto bitmap = MakeBitmap(c.Width, c.Height, c.Input);
        c.Effect(bitmap.get());
        EXPECT_EQ(Hex(PixelsOf(*bitmap)), Hex(c.Expected)) << c.Name;
    }
}

TEST(BitmapEffects, BitmapsOfOtherFormatsAreConvertedAndNullOnesIgnored)
{
    // A 24-bit bitmap is worked on as 32-bit ARGB and written back.
    TGPBitmap rgb(2, 1, TPixelFormat::Format24bppRGB);
    rgb.SetPixel(0, 0, 0xFF00FF00);
    rgb.SetPixel(1, 0, 0xFFFFFFFF);
    GreyscaleBitmap(&rgb, 255);
    EXPECT_EQ(Hex(PixelsOf(rgb)), Hex({0xFF969696, 0xFFFFFFFF}));
    EXPECT_EQ(rgb.GetPixelFormat(), TPixelFormat::Format24bppRGB);
    // A bitmap that cannot be locked is left alone.
    TGPBitmap empty{QImage()};
    EXPECT_FALSE(KeyOutColorRange(&empty, 0, 0xFFFFFFFF));
    EXPECT_FALSE(KeyOutColorRange(nullptr, 0, 0xFFFFFFFF));
    PosterizeBitmap(nullptr, 3);
    BlurBitmap(&empty, 2);
}

TEST(BitmapEffects, NoiseStaysInItsRange)
{
    SetBitmapEffectSeed(1234);
    const int a = 41;
    TPixels flat(64 * 8, 0xC0808080);
    auto mono = MakeBitmap(64, 8, flat);
    MonoNoiseBitmap(mono.get(), a);
    auto colour = MakeBitmap(64, 8, flat);
    NoiseBitmap(colour.get(), a);
    bool monoVaries = false, channelsDiffer = false;
    for (ARGB c : PixelsOf(*mono)) {
        EXPECT_EQ(c >> 24, 0xC0u);
        EXPECT_EQ(RedOf(c), GreenOf(c));
        EXPECT_EQ(RedOf(c), BlueOf(c));
        EXPECT_GE(RedOf(c), 128 - a / 2);
        EXPECT_LE(RedOf(c), 128 + a - 1 - a / 2);
        monoVaries = monoVaries || RedOf(c) != 128;
    }
    for (ARGB c : PixelsOf(*colour)) {
        for (int v : {int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c))}) {
            EXPECT_GE(v, 128 - a / 2);
            EXPECT_LE(v, 128 + a - 1 - a / 2);
        }
        channelsDiffer = channelsDiffer || RedOf(c) != GreenOf(c) || GreenOf(c) != BlueOf(c);
    }
    EXPECT_TRUE(monoVaries);
    EXPECT_TRUE(channelsDiffer);
    // Near the ends of the range values are clamped, never wrapped.
    auto white = MakeBitmap(16, 16, TPixels(256, 0xFFFEFEFE));
    NoiseBitmap(white.get(), 511);
    for (ARGB c : PixelsOf(*white))
        EXPECT_EQ(c >> 24, 0xFFu);
    // The same seed gives the same picture.
    auto again = MakeBitmap(64, 8, flat);
    MonoNoiseBitmap(again.get(), a);
    EXPECT_EQ(PixelsOf(*again), PixelsOf(*mono));
    SetBitmapEffectSeed(0);
}

TEST(BitmapEffects, ScatterCopiesColoursDownWithinItsReach)
{
    SetBitmapEffectSeed(99);
    const int w = 14, h = 12, a = 4;
    auto bitmap = MakeBitmap(w, h, Grid(w, h));
    ScatterBitmapRows(bitmap.get(), a);
    const TPixels out = PixelsOf(*bitmap);
    const TPixels in = Grid(w, h);
    bool moved = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const ARGB c = out[size_t(y * w + x)];
            EXPECT_EQ(c >> 24, in[size_t(y * w + x)] >> 24); // alpha stays
            EXPECT_EQ(RedOf(c), x * 16);                     // colours move down only
            const int from = GreenOf(c) / 16;
            EXPECT_LE(from, y);
            EXPECT_GE(from, y - (a - 1));
            moved = moved || from != y;
        }
    EXPECT_TRUE(moved);
    SetBitmapEffectSeed(0);
}

TEST(BitmapEffects, AlphaMaskInOneLockAndInTiles)
{
    // Small: one lock; a mask smaller than the target touches only its own area.
    auto mask = MakeBitmap(2, 1, {0xFF200000, 0xFFFF0000});
    auto target = MakeBitmap(3, 1, {0x80010203, 0x80010203, 0x80010203});
    ApplyAlphaMask(mask.get(), target.get());
    EXPECT_EQ(Hex(PixelsOf(*target)), Hex({0x20010203, 0x80010203, 0x80010203}));
    EXPECT_EQ(Hex(PixelsOf(*mask)), Hex({0xFF200000, 0xFFFF0000}));

    // Larger than 10,485,760 bytes: worked through in tiles, with the same result everywhere.
    const int w = 1700, h = 1600;
    TGPBitmap bigMask(w, h), bigTarget(w, h);
    for (TGPBitmap* b : {&bigMask, &bigTarget}) {
        TGPBitmapData d;
        ASSERT_EQ(b->LockBits(nullptr, ImageLockMode::Write, TPixelFormat::Format32bppARGB, d), TStatus::Ok);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<ARGB*>(BitmapRowAddress(d, y));
            for (int x = 0; x < w; ++x)
                row[x] = b == &bigMask ? MakeARGB(255, std::uint8_t(x + y), 0, 0) : 0xC8102030;
        }
        b->UnlockBits(d);
    }
    ApplyAlphaMask(&bigMask, &bigTarget);
    TGPBitmapData d;
    ASSERT_EQ(bigTarget.LockBits(nullptr, ImageLockMode::Read, TPixelFormat::Format32bppARGB, d), TStatus::Ok);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const ARGB*>(BitmapRowAddress(d, y));
        for (int x = 0; x < w; ++x)
            wrong += row[x] != (MakeARGB(std::uint8_t(std::min((x + y) & 0xFF, 0xC8)), 0x10, 0x20, 0x30));
    }
    bigTarget.UnlockBits(d);
    EXPECT_EQ(wrong, 0);
}

TEST(BitmapEffects, CopyColorsWhereOpaque)
{
    auto source = MakeBitmap(3, 1, {0x00112233, 0x00445566, 0xFF778899});
    auto target = MakeBitmap(3, 1, {0x80000000, 0x00000000, 0x01FFFFFF});
    CopyColorsWhereOpaque(source.get(), target.get());
    EXPECT_EQ(Hex(PixelsOf(*target)), Hex({0x80112233, 0x00000000, 0x01778899}));
}

TEST(BitmapEffects, RowAddressesFollowTheStride)
{
    std::uint8_t rows[3][8] = {};
    TGPBitmapData down{2, 3, 8, TPixelFormat::Format32bppARGB, rows, 0};
    EXPECT_EQ(BitmapRowAddress(down, 0), &rows[0][0]);
    EXPECT_EQ(BitmapRowAddress(down, 2), &rows[2][0]);
    // A negative stride: the rows lie bottom-up from Scan0.
    TGPBitmapData up{2, 3, -8, TPixelFormat::Format32bppARGB, rows, 0};
    EXPECT_EQ(BitmapRowAddress(up, 0), &rows[2][0]);
    EXPECT_EQ(BitmapRowAddress(up, 2), &rows[0][0]);
    EXPECT_EQ(ClampByte(-5), 0);
    EXPECT_EQ(ClampByte(300), 255);
    EXPECT_EQ(ClampByte(77), 77);
}

TEST(ColorMatrixSet, StartsAsIdentityWithGreyscaleReady)
{
    TGPColorMatrix m;
    const TColorMatrix identity = TColorMatrix::Identity();
    for (const TColorMatrix* x : {&m.Result, &m.Offsets, &m.Brightness, &m.Saturation})
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(x->m[i][j], identity.m[i][j]);
    EXPECT_FLOAT_EQ(m.Greyscale.m[0][1], 0.3f);
    EXPECT_FLOAT_EQ(m.Greyscale.m[1][2], 0.59f);
    EXPECT_FLOAT_EQ(m.Greyscale.m[2][0], 0.11f);
    EXPECT_FLOAT_EQ(m.Greyscale.m[3][3], 1);
    EXPECT_FALSE(m.GreyscaleOn() || m.OffsetsOn() || m.BrightnessOn() || m.SaturationOn());
}

// Colours drawn through the set's result.
TPixels Through(const TGPColorMatrix& m, const TPixels& in)
{
    auto bitmap = MakeBitmap(int(in.size()), 1, in);
    auto out = m.ApplyToBitmap(*bitmap, TPixelFormat::Format32bppARGB);
    EXPECT_EQ(out->GetLastStatus(), TStatus::Ok);
    return PixelsOf(*out);
}

TEST(ColorMatrixSet, FlagsOrderAndResults)
{
    TGPColorMatrix m;
    // Saturation 0 greys with 0.3086, 0.6094 and 0.082.
    m.SetSaturation(0);
    EXPECT_TRUE(m.SaturationOn());
    EXPECT_EQ(Hex(Through(m, {0xFFFF0000, 0xFF00FF00})), Hex({0xFF4F4F4F, 0xFF9B9B9B}));
    // Saturation first, then brightness: red -> 0.3086 -> + 0.1 = 104.
    m.SetBrightness(0.1f);
    EXPECT_EQ(Hex(Through(m, {0xFFFF0000})), Hex({0xFF686868}));
    // Saturation 1 switches it off; the result is the brightness over the base.
    m.SetSaturation(1);
    EXPECT_FALSE(m.SaturationOn());
    m.SetBrightness(0);
    EXPECT_FALSE(m.BrightnessOn());
    EXPECT_EQ(Hex(Through(m, {0xFF123456})), Hex({0xFF123456}));

    // Offsets add to the channels, and do nothing while greyscale is on.
    m.SetColorOffsets(0.2f, 0, -0.2f);
    EXPECT_TRUE(m.OffsetsOn());
    EXPECT_EQ(Hex(Through(m, {0xFF808080})), Hex({0xFFB3804D}));
    m.SetGreyscale(true);
    EXPECT_EQ(Hex(Through(m, {0xFF00FF00})), Hex({0xFF969696}));
    m.SetGreyscale(false);
    // Offsets of 0, 0, 0 after earlier ones reset them to none.
    m.SetColorOffsets(0, 0, 0);
    EXPECT_EQ(Hex(Through(m, {0xFF808080})), Hex({0xFF808080}));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(m.Offsets.m[i][j], TColorMatrix::Identity().m[i][j]);

    // A part of the bitmap in another pixel format.
    auto bitmap = MakeBitmap(3, 1, {0xFF000000, 0xFF00FF00, 0xFFFFFFFF});
    m.SetGreyscale(true);
    auto part = m.ApplyToRect(*bitmap, TGPRect{1, 0, 2, 1}, TPixelFormat::Format24bppRGB);
    EXPECT_EQ(part->GetPixelFormat(), TPixelFormat::Format24bppRGB);
    EXPECT_EQ(Hex(PixelsOf(*part)), Hex({0xFF969696, 0xFFFFFFFF}));
}

TEST(AlphaMarkers, UntouchedPixelsKeepTheirMark)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.fill(0xFF112233);
    std::uint8_t* row = VclBitmapRowAddress(picture, 0);
    ASSERT_NE(row, nullptr);
    std::memset(row, 0x10, 12);
    PresetBitmapAlpha(picture);
    row[4 + 3] = 0; // painting touched the middle pixel
    TGPBitmap target(3, 1);
    for (int x = 0; x < 3; ++x)
        target.SetPixel(x, 0, 0xFFAABBCC);
    TransparentFromAlphaMarker(picture, &target);
    EXPECT_EQ(Hex(PixelsOf(target)), Hex({0x00AABBCC, 0xFFAABBCC, 0x00AABBCC}));
    MarkUntouchedPixels(picture);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 255);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[4], 0x10);
    EXPECT_EQ(VclBitmapRowAddress(picture, 1), nullptr);
    // Other formats are left alone.
    QImage rgb(1, 1, QImage::Format_RGB888);
    rgb.fill(Qt::black);
    MarkUntouchedPixels(rgb);
    EXPECT_EQ(rgb.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(VclBitmapRowAddress(rgb, 0), nullptr);
}

} // namespace
