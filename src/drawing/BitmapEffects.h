#pragma once
// Pixel operations on pictures: the colour-matrix set through which pictures are drawn greyed,
// brighter, tinted or with another saturation; direct adjustments of the 32-bit ARGB pixels of
// bitmaps; the fourteen picture effects; and the alpha-marker helpers for 32-bit raster
// pictures that ordinary painting wrote into.
//
// Every bitmap operation locks the whole bitmap (or a tile of it) as 32-bit ARGB, works on the
// rows directly and unlocks it again; a bitmap that cannot be locked is left unchanged. In
// memory a pixel is blue, green, red, alpha.
#include "platform/gdiplus/Gdiplus.h"

#include <QImage>

#include <cstdint>
#include <memory>

// The set of colour matrices. Each is a 5 x 5 matrix for row vectors (R, G, B, A, 1) with
// channels as fractions 0..1. Result = Saturation x Brightness x base (the greyscale matrix when
// greyscale is on, else the offsets matrix): a colour goes through the saturation first, then
// the brightness, then the base; colour offsets do nothing while greyscale is on.
class TGPColorMatrix {
public:
    TGPColorMatrix();

    void SetGreyscale(bool On);
    // Adds Value to red, green and blue; on when Value is not 0.
    void SetBrightness(float Value);
    // Saturation S (1 unchanged, 0 grey); on when S is not 1.
    void SetSaturation(float S);
    // Adds R, G and B to the channels. Offsets of 0, 0, 0 clear earlier ones.
    void SetColorOffsets(float R, float G, float B);

    // Sets Result on the attributes for all kinds of drawing.
    void ApplyToAttributes(TGPImageAttributes& Attributes) const;
    // A new bitmap of the rectangle's size in the pixel format, the rectangle of Bitmap drawn
    // into it through Result.
    std::unique_ptr<TGPBitmap> ApplyToRect(TGPBitmap& Bitmap, const TGPRect& SourceRect,
                                           TPixelFormat PixelFormat) const;
    std::unique_ptr<TGPBitmap> ApplyToBitmap(TGPBitmap& Bitmap, TPixelFormat PixelFormat) const;

    TColorMatrix Result;
    TColorMatrix Greyscale;
    TColorMatrix Offsets;
    TColorMatrix Brightness;
    TColorMatrix Saturation;
    bool GreyscaleOn() const { return FGreyscaleOn; }
    bool OffsetsOn() const { return FOffsetsOn; }
    bool BrightnessOn() const { return FBrightnessOn; }
    bool SaturationOn() const { return FSaturationOn; }

private:
    void Rebuild();
    bool FGreyscaleOn = false;
    bool FOffsetsOn = false;
    bool FBrightnessOn = false;
    bool FSaturationOn = false;
};

// The product A x B of two colour matrices.
TColorMatrix MultiplyColorMatrices(const TColorMatrix& A, const TColorMatrix& B);

// --- pixel access ---------------------------------------------------------------------------------

std::uint8_t ClampByte(int Value);
// The first byte of a row of locked pixels: counted from the top for a positive stride, from
// the bottom for a negative one.
std::uint8_t* BitmapRowAddress(const TGPBitmapData& Data, int Row);

// --- adjustments, all in place ----------------------------------------------------------------

// Blue, green and red through the table T[i] = i -/+ (|128 - i| x Amount) div 256 (minus below
// 127, plus from 127), clamped: a positive Amount spreads values away from 128, a negative one
// pulls them towards it. Alpha is kept.
void AdjustBitmapContrast(TGPBitmap* Bitmap, int Amount);
// Red, green and blue each 0.3 R + 0.59 G + 0.11 B, rounded; alpha at most MaxAlpha.
void GreyscaleBitmap(TGPBitmap* Bitmap, std::uint8_t MaxAlpha);
void LimitBitmapAlpha(TGPBitmap* Bitmap, std::uint8_t MaxAlpha);
// Every pixel gets Color's red, green and blue and alpha 0.
void ClearBitmapTransparent(TGPBitmap* Bitmap, ARGB Color);
// Alpha 0 for every pixel whose red, green and blue each lie between Low's and High's, bounds
// included; false when the bitmap cannot be locked.
bool KeyOutColorRange(TGPBitmap* Bitmap, ARGB Low, ARGB High);
// Alpha of Target = min(its alpha, red of the Mask pixel at the same place), over the area the
// two bitmaps share; Mask is unchanged. Masks of more than 10,485,760 bytes are worked through
// in tiles.
void ApplyAlphaMask(TGPBitmap* Mask, TGPBitmap* Target);
// Red, green and blue of Source copied to every pixel of Target whose alpha is not 0, over the
// area the two share.
void CopyColorsWhereOpaque(TGPBitmap* Source, TGPBitmap* Target);

// --- picture effects (the picture code clamps the strengths to the ranges named) --------------

// With Grey the pixel first becomes grey; then red + 2a and green + a, at most 255 (a 0..127).
void TintBitmap(TGPBitmap* Bitmap, int A, bool Grey);
// Red, green and blue each (c + 255 - n) div 2 with n the same channel three pixels right and
// one row down; the last row and the last three columns are kept.
void EmbossBitmap(TGPBitmap* Bitmap);
// In place from the top left, every pixel but those of the last A columns of a row becomes the
// mean of the four pixels A rows above and below and A columns left and right of it (a row or
// column outside the bitmap: the pixel's own), all four channels (A 0..30).
void AverageBlurBitmap(TGPBitmap* Bitmap, int A);
// Count + 1 passes of the average blur with A = 3; none for a negative count (0..30).
void BlurBitmap(TGPBitmap* Bitmap, int Count);
// A random offset in 0..A - 1 less A div 2 added to one channel each (Noise) or to all three
// (MonoNoise), clamped (A 0..511).
void MonoNoiseBitmap(TGPBitmap* Bitmap, int A);
void NoiseBitmap(TGPBitmap* Bitmap, int A);
// Blocks of N x N from the top left take the colour of their top-left pixel; alpha stays.
void MosaicBitmap(TGPBitmap* Bitmap, int N);
// Each row repeats pixels at intervals that change from row to row (A 1..31).
void RowRepeatBitmap(TGPBitmap* Bitmap, int A);
// Each pixel's colour is copied down by an offset that runs along the row: 0, 1, .., b, .., 1,
// 0 (zigzag), 0, 1, .., b, 0 (sawtooth) or at random in 0..b - 1 (scatter), b = min(A, height
// div 2), rows from the bottom up (A 1..31; scatter 0..511).
void ShiftBitmapZigzag(TGPBitmap* Bitmap, int A);
void ShiftBitmapSawtooth(TGPBitmap* Bitmap, int A);
void ScatterBitmapRows(TGPBitmap* Bitmap, int A);
// Red, green and blue become S x (c / S rounded, halves to even), at most 255 (S 1..256).
void PosterizeBitmap(TGPBitmap* Bitmap, int S);
// Red, green and blue inverted where (R + G + B) div 3 exceeds T (0..255).
void SolarizeBitmap(TGPBitmap* Bitmap, int T);

// The random numbers of the noise and scatter effects come from a generator seeded from the
// clock at the start of each effect; a fixed seed set here is used instead (tests). 0 returns
// to the clock.
void SetBitmapEffectSeed(std::uint32_t Seed);

// --- 32-bit raster pictures painted on with alpha markers -------------------------------------
// Pictures of other formats are left alone.

// Alpha byte of every pixel 255: pixels that painting touches afterwards lose that mark.
void PresetBitmapAlpha(QImage& Bitmap);
// Alpha 0 in GPBitmap (of the same size) for every pixel whose alpha byte in Bitmap is still 255.
void TransparentFromAlphaMarker(const QImage& Bitmap, TGPBitmap* GPBitmap);
// Pixels whose alpha byte is 255 become pure green.
void MarkUntouchedPixels(QImage& Bitmap);
// The first byte of a row, counted from the top; nullptr outside the picture or for other formats.
std::uint8_t* VclBitmapRowAddress(QImage& Bitmap, int Row);
