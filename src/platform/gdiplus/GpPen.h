#pragma once
// Pens: a colour or a brush, a width in world units (0, and without anti-aliasing any width
// below one device pixel, draws one device pixel wide, dashes counted in pixels), dash
// styles and custom dash patterns in multiples of the width with an offset, caps at the line
// ends and at the dash ends (triangle included), joins with a miter limit, centre or inset
// alignment (inset keeps a closed figure's stroke inside it) and compound arrays (bands across
// the width, as ascending pairs of fractions from the left side of the direction of travel).
#include "platform/gdiplus/GpObject.h"

#include <memory>
#include <vector>

class TGPBrush;
namespace GpInternal {
struct TStrokeStyle;
}

class TGPPen : public TGPObject {
public:
    explicit TGPPen(ARGB color, float width = 1.0f);
    explicit TGPPen(const TGPBrush* brush, float width = 1.0f);
    TGPPen(const TGPPen& other);
    TGPPen& operator=(const TGPPen& other);
    ~TGPPen();
    std::unique_ptr<TGPPen> Clone() const;

    TStatus SetWidth(float width);
    float GetWidth() const { return FWidth; }
    TStatus SetColor(ARGB color);
    TStatus GetColor(ARGB& color) const;
    ARGB GetColor() const { return FColor; }
    // A copy of the brush fills the pen's area from now on.
    TStatus SetBrush(const TGPBrush* brush);
    // The brush the pen fills with: a solid brush of its colour unless a brush was set.
    const TGPBrush* GetBrush() const { return FBrush.get(); }
    TPenType GetPenType() const;

    TStatus SetLineCap(TLineCap startCap, TLineCap endCap, TDashCap dashCap);
    TStatus SetStartCap(TLineCap cap);
    TStatus SetEndCap(TLineCap cap);
    TStatus SetDashCap(TDashCap cap);
    TLineCap GetStartCap() const { return FStartCap; }
    TLineCap GetEndCap() const { return FEndCap; }
    TDashCap GetDashCap() const { return FDashCap; }
    TStatus SetLineJoin(TLineJoin lineJoin);
    TLineJoin GetLineJoin() const { return FLineJoin; }
    TStatus SetMiterLimit(float miterLimit);
    float GetMiterLimit() const { return FMiterLimit; }

    // Solid, or the patterns dash (3, 1), dot (1, 1), dash-dot (3, 1, 1, 1) and dash-dot-dot
    // (3, 1, 1, 1, 1, 1); custom uses the pattern of SetDashPattern.
    TStatus SetDashStyle(TDashStyle dashStyle);
    TDashStyle GetDashStyle() const { return FDashStyle; }
    TStatus SetDashOffset(float dashOffset);
    float GetDashOffset() const { return FDashOffset; }
    // Dash and gap lengths in multiples of the width, starting with a dash; all above 0. Sets
    // the custom style.
    TStatus SetDashPattern(const float* dashArray, int count);
    int GetDashPatternCount() const;
    TStatus GetDashPattern(float* dashArray, int count) const;

    TStatus SetAlignment(TPenAlignment alignment);
    TPenAlignment GetAlignment() const { return FAlignment; }
    // Ascending fractions in 0..1, an even count of at least two; an empty array switches off.
    TStatus SetCompoundArray(const float* compoundArray, int count);
    int GetCompoundArrayCount() const { return int(FCompound.size()); }
    TStatus GetCompoundArray(float* compoundArray, int count) const;

    // The stroke description for a pen of the given width in the stroking coordinates.
    GpInternal::TStrokeStyle StrokeStyle(double width) const;

private:
    std::vector<float> CurrentPattern() const;

    ARGB FColor;
    float FWidth;
    std::unique_ptr<TGPBrush> FBrush;
    bool FOwnBrush = false; // the brush was set, not made from the colour
    TLineCap FStartCap = TLineCap::Flat;
    TLineCap FEndCap = TLineCap::Flat;
    TDashCap FDashCap = TDashCap::Flat;
    TLineJoin FLineJoin = TLineJoin::Miter;
    float FMiterLimit = 10;
    TDashStyle FDashStyle = TDashStyle::Solid;
    float FDashOffset = 0;
    std::vector<float> FDashPattern;
    TPenAlignment FAlignment = TPenAlignment::Center;
    std::vector<float> FCompound;
};
