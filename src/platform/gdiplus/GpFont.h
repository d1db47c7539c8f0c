#pragma once
// Font families and fonts. A family is known by name and resolved to an installed family when
// it is made: an installed family of that name, or one that the font configuration names as a
// metric twin of it ("Arial" is drawn with Liberation Sans, "Times New Roman" with Liberation
// Serif, "Courier New" with Liberation Mono). A name that resolves to nothing gives a family and
// fonts whose status is FontFamilyNotFound; text drawn with them draws nothing.
//
// A font is a family, an em size in a unit and a style. Styles the family has no face of are
// simulated from the nearest face (bold by emboldening the outlines, italic by slanting them).
#include "platform/gdiplus/GpFontFace.h"
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <QString>

#include <memory>
#include <optional>

class TGPGraphics;

// Style bits of fonts.
namespace FontStyle {
constexpr int Regular = 0;
constexpr int Bold = 1;
constexpr int Italic = 2;
constexpr int BoldItalic = 3;
constexpr int Underline = 4;
constexpr int Strikeout = 8;
} // namespace FontStyle

class TGPFontFamily : public TGPObject {
public:
    explicit TGPFontFamily(const QString& name);
    TGPFontFamily(const TGPFontFamily&) = default;
    TGPFontFamily& operator=(const TGPFontFamily&) = default;
    std::unique_ptr<TGPFontFamily> Clone() const { return std::make_unique<TGPFontFamily>(*this); }

    // The installed families behind the generic names.
    static std::unique_ptr<TGPFontFamily> GenericSansSerif();
    static std::unique_ptr<TGPFontFamily> GenericSerif();
    static std::unique_ptr<TGPFontFamily> GenericMonospace();

    // The name the family was made with.
    const QString& GetFamilyName() const { return FName; }
    // The installed family that draws it; empty when there is none.
    QString GetInstalledName() const { return FEntry ? FEntry->Name : QString(); }
    bool IsAvailable() const { return FEntry.has_value(); }
    // Whether a face of the family has the style (bold and italic bits); false for every style
    // when the family is not installed.
    bool IsStyleAvailable(int style) const;

    // Design metrics of the face that draws the style, in font units; 0 when not installed.
    std::uint16_t GetEmHeight(int style) const;
    std::uint16_t GetCellAscent(int style) const;
    std::uint16_t GetCellDescent(int style) const;
    std::uint16_t GetLineSpacing(int style) const;

    const std::optional<GpInternal::TFamilyEntry>& Entry() const { return FEntry; }

private:
    TGPFontFamily(const QString& name, const GpInternal::TFamilyEntry* entry);
    QString FName;
    std::optional<GpInternal::TFamilyEntry> FEntry;
};

class TGPFont : public TGPObject {
public:
    // Units World, Pixel, Point, Inch, Document and Millimeter are allowed; Display is not.
    TGPFont(const TGPFontFamily* family, float emSize, int style = FontStyle::Regular, TUnit unit = TUnit::Point);
    TGPFont(const QString& familyName, float emSize, int style = FontStyle::Regular, TUnit unit = TUnit::Point);
    std::unique_ptr<TGPFont> Clone() const { return std::unique_ptr<TGPFont>(new TGPFont(*this)); }

    bool IsAvailable() const { return FFace != nullptr; }
    TStatus GetFamily(TGPFontFamily* family) const;
    const QString& GetFamilyName() const { return FFamily.GetFamilyName(); }
    int GetStyle() const { return FStyle; }
    float GetSize() const { return FSize; }
    TUnit GetUnit() const { return FUnit; }
    // Line spacing in the world units of the graphics (page unit and scale, not the world
    // transform), or in pixels of the given resolution.
    float GetHeight(const TGPGraphics* graphics) const;
    float GetHeight(float dpi) const;

    // The font file and the index of the face in it that draw the font; false when it failed.
    bool GetFaceFile(QByteArray& File, int& Index) const;
    // The face that draws the font (for the text operations); nullptr when the font failed.
    GpInternal::TFontFace* Face() const { return FFace.get(); }
    // Em size in device pixels at a resolution (Pixel: as given; World: nullopt, the size is in
    // world units).
    std::optional<double> EmPixels(float dpi) const;

private:
    TGPFont(const TGPFont&) = default;
    void Init();
    TGPFontFamily FFamily;
    float FSize;
    int FStyle;
    TUnit FUnit;
    GpInternal::TFontFacePtr FFace;
};

// Forgets the resolved families and faces; later fonts resolve through the given font
// configuration (nullptr: the current one). For tests with a private configuration.
void ResetFontConfiguration(FcConfig* config = nullptr);
