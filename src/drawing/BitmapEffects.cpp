/*
 * Changes the pixels of bitmaps in place: contrast, grey, alpha, masks, blur, noise and other
 * picture effects. The effects reach the pixels through WithPixels, which locks, hands over and
 * unlocks; ForEachPixel builds on it where a pixel needs no neighbours. TGPColorMatrix works
 * differently: its setters collect settings into one matrix, which is applied while drawing into a
 * new bitmap. The random effects share a seed that can be fixed for repeatable results. The
 * functions for QImage use the fourth byte of a pixel as a marker, which has to be preset before
 * drawing and read afterwards.
 */
#include "drawing/BitmapEffects.h"

#include "drawing/GdiPStuff.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Locks the bitmap (or a part) as 32-bit ARGB for reading and writing, lets Work change the
// pixels and unlocks it; false when it cannot be locked.
template <class TWork>
bool WithPixels(TGPBitmap* Bitmap, const TGPRect* Rect, TWork Work)
{
    if (!Bitmap)
        return false;
    TGPBitmapData data;
    if (Bitmap->LockBits(Rect, ImageLockMode::Read | ImageLockMode::Write, TPixelFormat::Format32bppARGB, data)
        != TStatus::Ok)
        return false;
    // The addresses in data are good only until UnlockBits, so Work must not keep them.
    Work(data);
    Bitmap->UnlockBits(data);
    return true;
}

// Runs Pixel on every pixel (four bytes: blue, green, red, alpha) of the bitmap.
template <class TPixel>
bool ForEachPixel(TGPBitmap* Bitmap, TPixel Pixel)
{
    return WithPixels(Bitmap, nullptr, [&](const TGPBitmapData& data) {
        for (int y = 0; y < int(data.Height); ++y) {
            std::uint8_t* p = BitmapRowAddress(data, y);
            for (std::uint32_t x = 0; x < data.Width; ++x, p += 4)
                Pixel(p);
        }
    });
}

std::uint8_t GreyOf(const std::uint8_t* p)
{
    // The weights add up to 1, so white stays 255; pure green gives 0.59 * 255 = 150.45, hence
    // 150.
    const double g = 0.3 * p[2] + 0.59 * p[1] + 0.11 * p[0];
    return ClampByte(int(std::nearbyint(g)));
}

std::uint32_t FixedSeed = 0;

// A small fast generator (xorshift64*), enough for picture noise.
class TEffectRandom {
public:
    // The lowest bit is forced on because the state must not be 0: shifts and XORs would leave it
    // at 0 for good.
    explicit TEffectRandom(std::uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull | 1) {}
    std::uint32_t operator()()
    {
        FState ^= FState >> 12;
        FState ^= FState << 25;
        FState ^= FState >> 27;
        return std::uint32_t((FState * 0x2545F4914F6CDD1Dull) >> 32);
    }

private:
    std::uint64_t FState;
};

TEffectRandom EffectRandom()
{
    // Each effect call starts a new generator, so with a fixed seed the same call on the same
    // picture gives the same result.
    if (FixedSeed != 0)
        return TEffectRandom(FixedSeed);
    return TEffectRandom(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

TColorMatrix Identity()
{
    return TColorMatrix::Identity();
}

// Copies the colour (not alpha) of each pixel down by an offset that Offset gives for each
// column, rows from height - b - 1 up to 0.
template <class TOffset>
void ShiftRows(TGPBitmap* Bitmap, int A, TOffset Offset)
{
    WithPixels(Bitmap, nullptr, [&](const TGPBitmapData& data) {
        const int height = int(data.Height);
        // Offset has to stay within 0 to b. As the loop starts at row height - b - 1, the target
        // row y + o then never passes the last row.
        const int b = std::max(0, std::min(A, height / 2));
        // Going upwards matters: pixels are written only to rows below y, which have already been
        // read, so each row is still unchanged when its turn comes.
        for (int y = height - b - 1; y >= 0; --y) {
            const std::uint8_t* row = BitmapRowAddress(data, y);
            for (int x = 0; x < int(data.Width); ++x) {
                const int o = x == 0 ? 0 : Offset(x, b);
                if (o == 0)
                    continue;
                std::uint8_t* target = BitmapRowAddress(data, y + o) + 4 * x;
                std::memcpy(target, row + 4 * x, 3);
            }
        }
    });
}

} // namespace

// --- TGPColorMatrix -----------------------------------------------------------------------------

TColorMatrix MultiplyColorMatrices(const TColorMatrix& A, const TColorMatrix& B)
{
    // Colours are row vectors multiplied from the left, so the product applies A first and then B.
    TColorMatrix r;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            float sum = 0;
            for (int k = 0; k < 5; ++k)
                sum += A.m[i][k] * B.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

TGPColorMatrix::TGPColorMatrix()
    : Result(Identity()), Greyscale(Identity()), Offsets(Identity()), Brightness(Identity()), Saturation(Identity())
{
    for (int j = 0; j < 3; ++j) {
        Greyscale.m[0][j] = 0.3f;
        Greyscale.m[1][j] = 0.59f;
        Greyscale.m[2][j] = 0.11f;
    }
}

void TGPColorMatrix::Rebuild()
{
    // Greyscale replaces the colour offsets instead of joining them. Each later factor goes in
    // front, so a colour passes through saturation, then brightness, then greyscale or offsets.
    // Brightness 0.1 still lifts grey by 0.1, as the grey weights add up to 1.
    Result = FGreyscaleOn ? Greyscale : Offsets;
    if (FBrightnessOn)
        Result = MultiplyColorMatrices(Brightness, Result);
    if (FSaturationOn)
        Result = MultiplyColorMatrices(Saturation, Result);
}

void TGPColorMatrix::SetGreyscale(bool On)
{
    FGreyscaleOn = On;
    Rebuild();
}

void TGPColorMatrix::SetBrightness(float Value)
{
    for (int j = 0; j < 3; ++j)
        Brightness.m[4][j] = Value;
    FBrightnessOn = Value != 0;
    Rebuild();
}

void TGPColorMatrix::SetSaturation(float S)
{
    // The weights add up to 1 - S, which keeps greys unchanged. At S = 0.5 red keeps 0.1543 + 0.5
    // = 0.6543 of itself and gives 0.1543 to green and blue; S = 0 leaves pure grey, and S = 1 is
    // the identity and is skipped.
    const float t = 1 - S;
    const float weights[3] = {0.3086f * t, 0.6094f * t, 0.082f * t};
    Saturation = Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Saturation.m[i][j] = weights[i] + (i == j ? S : 0.0f);
    FSaturationOn = S != 1;
    Rebuild();
}

void TGPColorMatrix::SetColorOffsets(float R, float G, float B)
{
    // Earlier offsets are cleared first, so three zeros bring back the identity.
    if (FOffsetsOn)
        Offsets = Identity();
    if (R != 0 || G != 0 || B != 0) {
        FOffsetsOn = true;
        Offsets.m[4][0] = R;
        Offsets.m[4][1] = G;
        Offsets.m[4][2] = B;
    }
    Rebuild();
}

void TGPColorMatrix::ApplyToAttributes(TGPImageAttributes& Attributes) const
{
    Attributes.SetColorMatrix(&Result, TColorMatrixFlags::Default, TColorAdjustType::Default);
}

std::unique_ptr<TGPBitmap> TGPColorMatrix::ApplyToRect(TGPBitmap& Bitmap, const TGPRect& SourceRect,
                                                       TPixelFormat PixelFormat) const
{
    auto result = std::make_unique<TGPBitmap>(SourceRect.Width, SourceRect.Height, PixelFormat);
    // A bitmap that could not be created is returned as it is; callers have to check its status,
    // not for nullptr.
    if (result->GetLastStatus() != TStatus::Ok)
        return result;
    TGPImageAttributes attributes;
    ApplyToAttributes(attributes);
    const auto graphics = TMyGraphics::CreateBitmap(result.get());
    graphics->DrawImage(&Bitmap, TGPRectF{0, 0, float(SourceRect.Width), float(SourceRect.Height)}, float(SourceRect.X),
                        float(SourceRect.Y), float(SourceRect.Width), float(SourceRect.Height), TUnit::Pixel,
                        &attributes);
    return result;
}

std::unique_ptr<TGPBitmap> TGPColorMatrix::ApplyToBitmap(TGPBitmap& Bitmap, TPixelFormat PixelFormat) const
{
    return ApplyToRect(Bitmap, TGPRect{0, 0, int(Bitmap.GetWidth()), int(Bitmap.GetHeight())}, PixelFormat);
}

// --- pixel access -------------------------------------------------------------------------------

std::uint8_t ClampByte(int Value)
{
    return std::uint8_t(std::clamp(Value, 0, 255));
}

std::uint8_t* BitmapRowAddress(const TGPBitmapData& Data, int Row)
{
    auto* scan0 = static_cast<std::uint8_t*>(Data.Scan0);
    // The row is widened before multiplying: row 30000 at a stride of 80000 bytes lies 2.4 billion
    // bytes in, too far for a 32-bit int. Row itself is not checked.
    if (Data.Stride >= 0)
        return scan0 + std::ptrdiff_t(Row) * Data.Stride;
    return scan0 + std::ptrdiff_t(int(Data.Height) - 1 - Row) * -std::ptrdiff_t(Data.Stride);
}

// --- adjustments --------------------------------------------------------------------------------

void AdjustBitmapContrast(TGPBitmap* Bitmap, int Amount)
{
    std::uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        // Values move away from the middle in proportion to their distance from 128. Amount 128
        // takes 64 to 64 - 32 = 32 and 192 to 224; a negative Amount pulls them together, and -256
        // brings both to 128.
        const int spread = int(std::int64_t(std::abs(128 - i)) * Amount / 256);
        table[i] = ClampByte(i < 127 ? i - spread : i + spread);
    }
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        p[0] = table[p[0]];
        p[1] = table[p[1]];
        p[2] = table[p[2]];
    });
}

void GreyscaleBitmap(TGPBitmap* Bitmap, std::uint8_t MaxAlpha)
{
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        // The grey is computed before the channels it is made from are overwritten. Alpha is only
        // ever lowered.
        const std::uint8_t g = GreyOf(p);
        p[0] = p[1] = p[2] = g;
        p[3] = std::min(p[3], MaxAlpha);
    });
}

void LimitBitmapAlpha(TGPBitmap* Bitmap, std::uint8_t MaxAlpha)
{
    ForEachPixel(Bitmap, [&](std::uint8_t* p) { p[3] = std::min(p[3], MaxAlpha); });
}

void ClearBitmapTransparent(TGPBitmap* Bitmap, ARGB Color)
{
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        p[0] = BlueOf(Color);
        p[1] = GreenOf(Color);
        p[2] = RedOf(Color);
        p[3] = 0;
    });
}

// Both bounds are inclusive and tested per channel; the alpha of Low and High plays no part.
// Matching pixels keep their colour and lose only their alpha, and false means that the bitmap
// could not be locked.
bool KeyOutColorRange(TGPBitmap* Bitmap, ARGB Low, ARGB High)
{
    return ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        if (p[2] >= RedOf(Low) && p[2] <= RedOf(High) && p[1] >= GreenOf(Low) && p[1] <= GreenOf(High)
            && p[0] >= BlueOf(Low) && p[0] <= BlueOf(High))
            p[3] = 0;
    });
}

void ApplyAlphaMask(TGPBitmap* Mask, TGPBitmap* Target)
{
    if (!Mask || !Target)
        return;
    const int width = int(std::min(Mask->GetWidth(), Target->GetWidth()));
    const int height = int(std::min(Mask->GetHeight(), Target->GetHeight()));
    if (width <= 0 || height <= 0)
        return;
    // Large masks are locked in tiles to limit the memory per lock. Both sides shrink by f: for
    // two 4000 x 4000 bitmaps f is 10485760 / 64000000 = 0.164, giving tiles of 656 x 656, with
    // the last column cut to 64.
    constexpr double LockBytes = 10485760;
    const double bytes = double(Mask->GetWidth()) * Mask->GetHeight() * 4;
    int tileWidth = width, tileHeight = height;
    if (bytes > LockBytes) {
        const double f = LockBytes / bytes;
        tileWidth = std::max(1, int(std::ceil(width * f)));
        tileHeight = std::max(1, int(std::ceil(height * f)));
    }
    for (int top = 0; top < height; top += tileHeight)
        for (int left = 0; left < width; left += tileWidth) {
            const TGPRect tile{left, top, std::min(tileWidth, width - left), std::min(tileHeight, height - top)};
            WithPixels(Mask, &tile, [&](const TGPBitmapData& mask) {
                WithPixels(Target, &tile, [&](const TGPBitmapData& target) {
                    for (int y = 0; y < tile.Height; ++y) {
                        const std::uint8_t* m = BitmapRowAddress(mask, y);
                        std::uint8_t* t = BitmapRowAddress(target, y);
                        // The mask's red byte serves as opacity. Taking the smaller value means
                        // that a mask can never make a pixel more opaque than it was.
                        for (int x = 0; x < tile.Width; ++x)
                            t[4 * x + 3] = std::min(t[4 * x + 3], m[4 * x + 2]);
                    }
                });
            });
        }
}

void CopyColorsWhereOpaque(TGPBitmap* Source, TGPBitmap* Target)
{
    if (!Source || !Target)
        return;
    const TGPRect area{0, 0, int(std::min(Source->GetWidth(), Target->GetWidth())),
                       int(std::min(Source->GetHeight(), Target->GetHeight()))};
    if (area.Width <= 0 || area.Height <= 0)
        return;
    // The test is on the target's alpha: even alpha 1 takes the source's colour, while 0 keeps its
    // own. The target's alpha is not changed.
    WithPixels(Source, &area, [&](const TGPBitmapData& source) {
        WithPixels(Target, &area, [&](const TGPBitmapData& target) {
            for (int y = 0; y < area.Height; ++y) {
                const std::uint8_t* s = BitmapRowAddress(source, y);
                std::uint8_t* t = BitmapRowAddress(target, y);
                for (int x = 0; x < area.Width; ++x)
                    if (t[4 * x + 3] != 0)
                        std::memcpy(t + 4 * x, s + 4 * x, 3);
            }
        });
    });
}

// --- picture effects ----------------------------------------------------------------------------

void TintBitmap(TGPBitmap* Bitmap, int A, bool Grey)
{
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        if (Grey)
            p[0] = p[1] = p[2] = GreyOf(p);
        // Red gains twice as much as green and blue nothing: at A = 20 a grey of 100 becomes red
        // 140, green 120, blue 100. Only the top is clipped, so A should not be negative.
        p[2] = std::uint8_t(std::min(p[2] + 2 * A, 255));
        p[1] = std::uint8_t(std::min(p[1] + A, 255));
    });
}

void EmbossBitmap(TGPBitmap* Bitmap)
{
    // Each channel is averaged with the inverse of the pixel one row down and three columns right,
    // so even areas turn to 127 and edges stand out. Those pixels have not been changed yet when
    // read; the last row and the last three columns stay as they are.
    WithPixels(Bitmap, nullptr, [&](const TGPBitmapData& data) {
        for (int y = 0; y + 1 < int(data.Height); ++y) {
            std::uint8_t* row = BitmapRowAddress(data, y);
            const std::uint8_t* below = BitmapRowAddress(data, y + 1);
            for (int x = 0; x + 3 < int(data.Width); ++x)
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = std::uint8_t((row[4 * x + c] + (255 - below[4 * (x + 3) + c])) / 2);
        }
    });
}

void AverageBlurBitmap(TGPBitmap* Bitmap, int A)
{
    if (A <= 0)
        return;
    WithPixels(Bitmap, nullptr, [&](const TGPBitmapData& data) {
        const int width = int(data.Width), height = int(data.Height);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(BitmapRowAddress(data, y));
            // The four samples lie diagonally at distance A; where one would leave the bitmap at
            // the top, bottom or left, the pixel's own row or column is used. The last A columns
            // are not blurred. Rows above are already blurred when read, so the effect carries
            // downwards.
            const auto* above = reinterpret_cast<const std::uint32_t*>(BitmapRowAddress(data, y - A >= 0 ? y - A : y));
            const auto* below =
                reinterpret_cast<const std::uint32_t*>(BitmapRowAddress(data, y + A < height ? y + A : y));
            for (int x = 0; x < width - A; ++x) {
                const int left = x - A >= 0 ? x - A : x;
                const int right = x + A;
                // The four channels in two sets of 16-bit lanes, summed without carries.
                const std::uint32_t s[4] = {above[left], below[left], above[right], below[right]};
                // even holds blue and red, odd green and alpha. Four bytes add up to at most 1020,
                // which fits a 16-bit lane; the mask after the shift removes the bits that slid in
                // from the upper lane.
                std::uint32_t even = 0, odd = 0;
                for (std::uint32_t v : s) {
                    even += v & 0x00FF00FFu;
                    odd += (v >> 8) & 0x00FF00FFu;
                }
                row[x] = ((even >> 2) & 0x00FF00FFu) | (((odd >> 2) & 0x00FF00FFu) << 8);
            }
        }
    });
}

void BlurBitmap(TGPBitmap* Bitmap, int Count)
{
    // The passes run from 0 up to and including Count, so Count 2 blurs three times and 0 once.
    for (int i = 0; i <= Count; ++i)
        AverageBlurBitmap(Bitmap, 3);
}

void MonoNoiseBitmap(TGPBitmap* Bitmap, int A)
{
    if (A <= 0)
        return;
    TEffectRandom random = EffectRandom();
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        // A = 20 gives -10 to 9. One value for all three channels changes the brightness without
        // adding coloured specks.
        const int r = int(random() % std::uint32_t(A)) - A / 2;
        for (int c = 0; c < 3; ++c)
            p[c] = ClampByte(p[c] + r);
    });
}

void NoiseBitmap(TGPBitmap* Bitmap, int A)
{
    if (A <= 0)
        return;
    TEffectRandom random = EffectRandom();
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        // Each channel draws its own number, which makes the noise coloured; the order red, green,
        // blue fixes the result for a given seed.
        for (int c = 2; c >= 0; --c)
            p[c] = ClampByte(p[c] + int(random() % std::uint32_t(A)) - A / 2);
    });
}

void MosaicBitmap(TGPBitmap* Bitmap, int N)
{
    if (N <= 0)
        return;
    WithPixels(Bitmap, nullptr, [&](const TGPBitmapData& data) {
        for (int y = 0; y < int(data.Height); ++y) {
            // Every pixel takes the colour of its block's top left pixel: with N = 8, column 21 of
            // row 10 reads column 16 of row 8. That pixel is only copied onto itself, so working
            // in place is sound, and memmove allows the overlap.
            const std::uint8_t* first = BitmapRowAddress(data, y - y % N);
            std::uint8_t* row = BitmapRowAddress(data, y);
            for (int x = 0; x < int(data.Width); ++x)
                std::memmove(row + 4 * x, first + 4 * (x - x % N), 3);
        }
    });
}

void RowRepeatBitmap(TGPBitmap* Bitmap, int A)
{
    const int period = 2 * (std::max(A, 5) / 2) + 1;
    const int half = period / 2;
    WithPixels(Bitmap, nullptr, [&](const TGPBitmapData& data) {
        for (int y = 0; y < int(data.Height); ++y) {
            // d swings between 0 and half, and 0 is replaced by period so that x % d never divides
            // by 0. With A = 8, period is 9 and half 4; row 2 has d = 2 and e = 6, so a new pixel
            // is picked up at every even x and at 1, 7, 13, and repeated in between.
            int d = y % (2 * half);
            if (d > half)
                d = 2 * half - d;
            if (d == 0)
                d = period;
            const int e = half + std::abs(half - y % period);
            auto* row = reinterpret_cast<std::uint32_t*>(BitmapRowAddress(data, y));
            std::uint32_t held = row[0];
            for (int x = 0; x < int(data.Width); ++x) {
                if (x % d == 0 || x % e == 1)
                    held = row[x];
                row[x] = held;
            }
        }
    });
}

void ShiftBitmapZigzag(TGPBitmap* Bitmap, int A)
{
    ShiftRows(Bitmap, A, [](int x, int b) {
        if (b == 0)
            return 0;
        // With b = 3 the columns from 0 on are shifted by 0, 1, 2, 3, 2, 1, 0.
        const int phase = x % (2 * b);
        return phase <= b ? phase : 2 * b - phase;
    });
}

void ShiftBitmapSawtooth(TGPBitmap* Bitmap, int A)
{
    // With b = 3 the shifts run 0, 1, 2, 3 and start again at 0.
    ShiftRows(Bitmap, A, [](int x, int b) { return x % (b + 1); });
}

void ScatterBitmapRows(TGPBitmap* Bitmap, int A)
{
    TEffectRandom random = EffectRandom();
    // A new number from 0 to b - 1 is drawn for every pixel, not once per column. Where two pixels
    // land on the same spot, the one from the higher row stays, being written later.
    ShiftRows(Bitmap, A, [&](int, int b) { return b > 0 ? int(random() % std::uint32_t(b)) : 0; });
}

void PosterizeBitmap(TGPBitmap* Bitmap, int S)
{
    if (S <= 0)
        return;
    std::uint8_t table[256];
    // S is the distance between levels, not their number: at S = 100, 130 becomes 100, and 255
    // rounds to 300, which is clamped to 255.
    for (int i = 0; i < 256; ++i) // values above 255 are clamped, so white stays white
        table[i] = ClampByte(S * int(std::nearbyint(double(i) / S)));
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        p[0] = table[p[0]];
        p[1] = table[p[1]];
        p[2] = table[p[2]];
    });
}

void SolarizeBitmap(TGPBitmap* Bitmap, int T)
{
    ForEachPixel(Bitmap, [&](std::uint8_t* p) {
        // At T = 128 the channels 200, 180, 160 have the mean 180 and become 55, 75, 95. With T at
        // 255 nothing changes.
        if ((p[0] + p[1] + p[2]) / 3 > T) {
            p[0] = std::uint8_t(255 - p[0]);
            p[1] = std::uint8_t(255 - p[1]);
            p[2] = std::uint8_t(255 - p[2]);
        }
    });
}

void SetBitmapEffectSeed(std::uint32_t Seed)
{
    // The seed holds for all later random effects until it is set again; 0 returns to seeding from
    // the clock.
    FixedSeed = Seed;
}

// --- 32-bit raster pictures -----------------------------------------------------------------------

namespace {

bool Is32Bit(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        || image.format() == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

std::uint8_t* VclBitmapRowAddress(QImage& Bitmap, int Row)
{
    if (!Is32Bit(Bitmap) || Row < 0 || Row >= Bitmap.height())
        return nullptr;
    // The non-const scanLine first gives the image its own copy of shared pixels, so writing
    // through the address leaves other copies of the QImage alone.
    return Bitmap.scanLine(Row);
}

void PresetBitmapAlpha(QImage& Bitmap)
{
    if (!Is32Bit(Bitmap))
        return;
    // Sets the marker: after drawing, a fourth byte still at 255 counts as untouched, so this has
    // to run before anything is drawn.
    for (int y = 0; y < Bitmap.height(); ++y) {
        std::uint8_t* p = VclBitmapRowAddress(Bitmap, y);
        for (int x = 0; x < Bitmap.width(); ++x)
            p[4 * x + 3] = 255;
    }
}

void TransparentFromAlphaMarker(const QImage& Bitmap, TGPBitmap* GPBitmap)
{
    // Sizes must match, since both pictures are walked row by row together. Pixels whose marker is
    // still 255 become fully transparent; the others keep their alpha.
    if (!Is32Bit(Bitmap) || !GPBitmap || int(GPBitmap->GetWidth()) != Bitmap.width()
        || int(GPBitmap->GetHeight()) != Bitmap.height())
        return;
    WithPixels(GPBitmap, nullptr, [&](const TGPBitmapData& data) {
        for (int y = 0; y < Bitmap.height(); ++y) {
            const std::uint8_t* marker = Bitmap.constScanLine(y);
            std::uint8_t* p = BitmapRowAddress(data, y);
            for (int x = 0; x < Bitmap.width(); ++x)
                if (marker[4 * x + 3] == 255)
                    p[4 * x + 3] = 0;
        }
    });
}

void MarkUntouchedPixels(QImage& Bitmap)
{
    // Untouched pixels become pure green, while their marker byte stays 255 and can still be read
    // afterwards.
    if (!Is32Bit(Bitmap))
        return;
    for (int y = 0; y < Bitmap.height(); ++y) {
        std::uint8_t* p = VclBitmapRowAddress(Bitmap, y);
        for (int x = 0; x < Bitmap.width(); ++x, p += 4)
            if (p[3] == 255) {
                p[0] = 0;
                p[1] = 255;
                p[2] = 0;
            }
    }
}
