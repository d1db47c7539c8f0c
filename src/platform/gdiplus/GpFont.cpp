/*
 * Resolves font family names to entries, gives design metrics per style, and turns a font's size
 * and unit into pixel sizes and line heights. A family holds its entry, or none, and looks up a
 * face from it whenever a metric is asked for; a font copies its family and keeps the one face
 * found by Init. Failures show as a status beside a zero, false or empty result, so callers tell a
 * real zero from a failure by the status.
 */
#include "platform/gdiplus/GpFont.h"

#include "platform/gdiplus/GpGraphics.h"

#include <cmath>

// --- TGPFontFamily ----------------------------------------------------------------------------

TGPFontFamily::TGPFontFamily(const QString& name) : TGPFontFamily(name, GpInternal::ResolveFamily(name))
{
}

// The name asked for is kept even when no entry was found; the entry itself is copied from behind
// the pointer.
TGPFontFamily::TGPFontFamily(const QString& name, const GpInternal::TFamilyEntry* entry) : FName(name)
{
    if (entry)
        FEntry = *entry;
    SetStatus(entry ? TStatus::Ok : TStatus::FontFamilyNotFound);
}

std::unique_ptr<TGPFontFamily> TGPFontFamily::GenericSansSerif()
{
    const auto* entry = GpInternal::GenericFamily("sans-serif");
    // The family takes the found entry's own name, not the generic one. Without an entry the
    // caller still gets an object, with an empty name and FontFamilyNotFound.
    return std::unique_ptr<TGPFontFamily>(new TGPFontFamily(entry ? entry->Name : QString(), entry));
}

std::unique_ptr<TGPFontFamily> TGPFontFamily::GenericSerif()
{
    const auto* entry = GpInternal::GenericFamily("serif");
    return std::unique_ptr<TGPFontFamily>(new TGPFontFamily(entry ? entry->Name : QString(), entry));
}

std::unique_ptr<TGPFontFamily> TGPFontFamily::GenericMonospace()
{
    const auto* entry = GpInternal::GenericFamily("monospace");
    return std::unique_ptr<TGPFontFamily>(new TGPFontFamily(entry ? entry->Name : QString(), entry));
}

bool TGPFontFamily::IsStyleAvailable(int style) const
{
    if (!FEntry) {
        SetStatus(TStatus::FontFamilyNotFound);
        return false;
    }
    SetStatus(TStatus::Ok);
    // Only the two lowest bits choose among the styles, so style 5 is looked up as 1.
    return FEntry->Styles[size_t(style & 3)];
}

namespace {

std::uint16_t Metric(float value)
{
    // Rounded before it is clamped: 65535.6 becomes 65536, then 65535, instead of wrapping to 0;
    // negative values give 0.
    return std::uint16_t(std::clamp(std::lround(value), 0L, 65535L));
}

} // namespace

std::uint16_t TGPFontFamily::GetEmHeight(int style) const
{
    const auto face = FEntry ? GpInternal::FaceOf(*FEntry, style) : nullptr;
    SetStatus(face ? TStatus::Ok : TStatus::FontFamilyNotFound);
    return face ? Metric(float(face->UnitsPerEm)) : 0;
}

std::uint16_t TGPFontFamily::GetCellAscent(int style) const
{
    const auto face = FEntry ? GpInternal::FaceOf(*FEntry, style) : nullptr;
    SetStatus(face ? TStatus::Ok : TStatus::FontFamilyNotFound);
    return face ? Metric(face->Ascent) : 0;
}

std::uint16_t TGPFontFamily::GetCellDescent(int style) const
{
    const auto face = FEntry ? GpInternal::FaceOf(*FEntry, style) : nullptr;
    SetStatus(face ? TStatus::Ok : TStatus::FontFamilyNotFound);
    return face ? Metric(face->Descent) : 0;
}

std::uint16_t TGPFontFamily::GetLineSpacing(int style) const
{
    const auto face = FEntry ? GpInternal::FaceOf(*FEntry, style) : nullptr;
    SetStatus(face ? TStatus::Ok : TStatus::FontFamilyNotFound);
    return face ? Metric(face->LineSpacing) : 0;
}

// --- TGPFont ----------------------------------------------------------------------------------

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int style, TUnit unit)
    : FFamily(family ? *family : TGPFontFamily(QString())), FSize(emSize), FStyle(style), FUnit(unit)
{
    Init();
}

TGPFont::TGPFont(const QString& familyName, float emSize, int style, TUnit unit)
    : FFamily(familyName), FSize(emSize), FStyle(style), FUnit(unit)
{
    Init();
}

void TGPFont::Init()
{
    // Size and unit are checked before the family, so a font wrong in both reports
    // InvalidParameter. The integer comparisons catch values cast to TUnit from outside its range.
    if (!std::isfinite(FSize) || !(FSize > 0) || FSize > 1e7f || FUnit == TUnit::Display || int(FUnit) < 0
        || int(FUnit) > int(TUnit::Millimeter)) {
        SetStatus(TStatus::InvalidParameter);
        return;
    }
    if (!FFamily.Entry()) {
        SetStatus(TStatus::FontFamilyNotFound);
        return;
    }
    FFace = GpInternal::FaceOf(*FFamily.Entry(), FStyle);
    SetStatus(FFace ? TStatus::Ok : TStatus::FontFamilyNotFound);
}

TStatus TGPFont::GetFamily(TGPFontFamily* family) const
{
    if (!family)
        return SetStatus(TStatus::InvalidParameter);
    *family = FFamily;
    // The copy is made even when the family has no entry; the status then says so.
    return SetStatus(FFamily.IsAvailable() ? TStatus::Ok : TStatus::FontFamilyNotFound);
}

std::optional<double> TGPFont::EmPixels(float dpi) const
{
    switch (FUnit) {
    case TUnit::World:
    case TUnit::Display: return std::nullopt;
    case TUnit::Pixel: return double(FSize);
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels.
    case TUnit::Point: return double(FSize) * dpi / 72.0;
    case TUnit::Inch: return double(FSize) * dpi;
    case TUnit::Document: return double(FSize) * dpi / 300.0;
    case TUnit::Millimeter: return double(FSize) * dpi / 25.4;
    }
    return std::nullopt;
}

bool TGPFont::GetFaceFile(QByteArray& File, int& Index) const
{
    if (!FFace)
        return false;
    File = FFace->File();
    Index = FFace->FaceIndex();
    return true;
}

float TGPFont::GetHeight(const TGPGraphics* graphics) const
{
    if (!FFace || !graphics) {
        // Without a face the status already set is written back, so the reason Init gave remains.
        SetStatus(FFace ? TStatus::InvalidParameter : GetLastStatus());
        return 0;
    }
    SetStatus(TStatus::Ok);
    return float(graphics->FontEmToWorld(*this) * FFace->LineSpacing / FFace->UnitsPerEm);
}

float TGPFont::GetHeight(float dpi) const
{
    if (!FFace)
        return 0;
    // A size in world units has no pixel value, so its number serves as the em unchanged. With an
    // em of 16, spacing 2400 and 2000 units per em, the height is 19.2.
    const double em = EmPixels(dpi).value_or(FSize);
    SetStatus(TStatus::Ok);
    return float(em * FFace->LineSpacing / FFace->UnitsPerEm);
}

void ResetFontConfiguration(FcConfig* config)
{
    GpInternal::ResetFontFaces(config);
}
