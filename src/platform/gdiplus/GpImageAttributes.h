#pragma once
// Adjustments applied to the pixels of images as they are drawn: a 5 x 5 colour matrix for row
// vectors (R, G, B, A, 1) with channels as fractions 0..1, and a colour key whose range of red,
// green and blue becomes transparent (the key is applied to the original colours, before the
// matrix). Settings are kept per adjust type; images use the bitmap settings when any were
// made, else the default ones.
#include "platform/gdiplus/GpObject.h"

#include <QImage>

#include <array>
#include <memory>

struct TColorMatrix {
    float m[5][5] = {};
    static TColorMatrix Identity();
};

class TGPImageAttributes : public TGPObject {
public:
    TGPImageAttributes();
    std::unique_ptr<TGPImageAttributes> Clone() const;

    TStatus SetColorMatrix(const TColorMatrix* colorMatrix, TColorMatrixFlags flags = TColorMatrixFlags::Default,
                           TColorAdjustType type = TColorAdjustType::Default);
    TStatus ClearColorMatrix(TColorAdjustType type = TColorAdjustType::Default);
    TStatus SetColorKey(ARGB colorLow, ARGB colorHigh, TColorAdjustType type = TColorAdjustType::Default);
    TStatus ClearColorKey(TColorAdjustType type = TColorAdjustType::Default);
    // How the image continues beyond its edges when drawn; kept for callers that ask.
    TStatus SetWrapMode(TWrapMode wrap, ARGB color = 0, bool clamp = false);
    TWrapMode GetWrapMode() const { return FWrapMode; }
    TStatus Reset(TColorAdjustType type = TColorAdjustType::Default);

    // The image with the bitmap adjustments applied, as non-premultiplied 32-bit ARGB.
    QImage Apply(const QImage& image) const;
    // One colour through the bitmap adjustments.
    ARGB ApplyToColor(ARGB color) const;
    bool HasBitmapAdjustments() const;

private:
    struct TSettings {
        bool HasMatrix = false;
        TColorMatrix Matrix;
        TColorMatrixFlags Flags = TColorMatrixFlags::Default;
        bool HasKey = false;
        ARGB KeyLow = 0, KeyHigh = 0;
        bool Any() const { return HasMatrix || HasKey; }
    };
    const TSettings& BitmapSettings() const;
    TSettings* Slot(TColorAdjustType type);
    std::array<TSettings, 5> FSettings;
    TWrapMode FWrapMode = TWrapMode::Clamp;
};
