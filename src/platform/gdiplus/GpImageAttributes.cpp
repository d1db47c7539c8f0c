/*
 * Colour adjustments are stored in one slot per adjust type and then run over single colours or
 * whole images. The setters pick a slot, check their input and record the outcome through
 * SetStatus. On the way out, one slot is chosen for bitmaps, and each differing colour goes
 * through the key test and then the matrix. Apply repeats that for the pixels of a converted copy,
 * so the caller's image is left as it was.
 */
#include "platform/gdiplus/GpImageAttributes.h"

#include <cmath>

TColorMatrix TColorMatrix::Identity()
{
    TColorMatrix m;
    for (int i = 0; i < 5; ++i)
        m.m[i][i] = 1;
    return m;
}

TGPImageAttributes::TGPImageAttributes() = default;

std::unique_ptr<TGPImageAttributes> TGPImageAttributes::Clone() const
{
    return std::make_unique<TGPImageAttributes>(*this);
}

// Null for a type outside the array, negative values included; the callers turn that into
// InvalidParameter.
TGPImageAttributes::TSettings* TGPImageAttributes::Slot(TColorAdjustType type)
{
    const int i = int(type);
    if (i < 0 || i >= int(FSettings.size()))
        return nullptr;
    return &FSettings[size_t(i)];
}

TStatus TGPImageAttributes::SetColorMatrix(const TColorMatrix* colorMatrix, TColorMatrixFlags flags,
                                           TColorAdjustType type)
{
    TSettings* s = Slot(type);
    if (!s || !colorMatrix)
        return SetStatus(TStatus::InvalidParameter);
    // Every entry is checked before the slot is touched, so a rejected matrix leaves the earlier
    // one in force.
    for (const auto& row : colorMatrix->m)
        for (float v : row)
            if (!std::isfinite(v))
                return SetStatus(TStatus::InvalidParameter);
    s->HasMatrix = true;
    s->Matrix = *colorMatrix;
    s->Flags = flags;
    return SetStatus(TStatus::Ok);
}

TStatus TGPImageAttributes::ClearColorMatrix(TColorAdjustType type)
{
    TSettings* s = Slot(type);
    if (!s)
        return SetStatus(TStatus::InvalidParameter);
    // The old entries stay in the slot but are not read while the flag is off.
    s->HasMatrix = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, TColorAdjustType type)
{
    TSettings* s = Slot(type);
    if (!s)
        return SetStatus(TStatus::InvalidParameter);
    s->HasKey = true;
    s->KeyLow = colorLow;
    s->KeyHigh = colorHigh;
    return SetStatus(TStatus::Ok);
}

TStatus TGPImageAttributes::ClearColorKey(TColorAdjustType type)
{
    TSettings* s = Slot(type);
    if (!s)
        return SetStatus(TStatus::InvalidParameter);
    s->HasKey = false;
    return SetStatus(TStatus::Ok);
}

TStatus TGPImageAttributes::SetWrapMode(TWrapMode wrap, ARGB, bool)
{
    FWrapMode = wrap;
    return SetStatus(TStatus::Ok);
}

// Clears the matrix and key of this one slot; the other slots and the wrap mode keep their values.
TStatus TGPImageAttributes::Reset(TColorAdjustType type)
{
    TSettings* s = Slot(type);
    if (!s)
        return SetStatus(TStatus::InvalidParameter);
    *s = TSettings();
    return SetStatus(TStatus::Ok);
}

const TGPImageAttributes::TSettings& TGPImageAttributes::BitmapSettings() const
{
    const TSettings& bitmap = FSettings[size_t(TColorAdjustType::Bitmap)];
    // The slots are not merged: a bitmap slot with just a key hides a matrix set in the default
    // slot.
    return bitmap.Any() ? bitmap : FSettings[size_t(TColorAdjustType::Default)];
}

bool TGPImageAttributes::HasBitmapAdjustments() const
{
    return BitmapSettings().Any();
}

namespace {

inline std::uint8_t ToByte(double v)
{
    // Written as a negation so that NaN also gives 0.
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return std::uint8_t(std::lround(v * 255.0));
}

} // namespace

ARGB TGPImageAttributes::ApplyToColor(ARGB c) const
{
    const TSettings& s = BitmapSettings();
    const int a = int(c >> 24), r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    if (s.HasKey) {
        // Both bounds are inclusive and all three channels must match; alpha plays no part.
        auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
        if (within(r, int((s.KeyLow >> 16) & 0xFF), int((s.KeyHigh >> 16) & 0xFF))
            && within(g, int((s.KeyLow >> 8) & 0xFF), int((s.KeyHigh >> 8) & 0xFF))
            && within(b, int(s.KeyLow & 0xFF), int(s.KeyHigh & 0xFF)))
            return 0;
    }
    if (!s.HasMatrix || (s.Flags == TColorMatrixFlags::SkipGrays && r == g && g == b))
        return c;
    const double v[5] = {r / 255.0, g / 255.0, b / 255.0, a / 255.0, 1.0};
    double out[4];
    for (int j = 0; j < 4; ++j) {
        double sum = 0;
        // Column j makes output channel j, and row 4 adds a constant: identity with m[4][0] = 0.2
        // turns red 51 into 0.2 + 0.2 = 0.4, which is 102.
        for (int i = 0; i < 5; ++i)
            sum += v[i] * double(s.Matrix.m[i][j]);
        out[j] = sum;
    }
    return (ARGB(ToByte(out[3])) << 24) | (ARGB(ToByte(out[0])) << 16) | (ARGB(ToByte(out[1])) << 8) | ToByte(out[2]);
}

QImage TGPImageAttributes::Apply(const QImage& image) const
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (!HasBitmapAdjustments() || out.isNull())
        return out;
    // The conversion may share pixels with the source when the format already matches.
    out.detach();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // A run of equal pixels is computed once; the starting pair must agree, since a first
        // pixel of 0 takes lastOut directly.
        ARGB lastIn = 0, lastOut = ApplyToColor(0);
        for (int x = 0; x < out.width(); ++x) {
            const ARGB c = line[x];
            if (c != lastIn) {
                lastIn = c;
                lastOut = ApplyToColor(c);
            }
            line[x] = lastOut;
        }
    }
    return out;
}
