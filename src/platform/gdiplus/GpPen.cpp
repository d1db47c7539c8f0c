/*
 * Keeps the settings of a pen and turns them into the stroke description that path widening and
 * outline hit tests use. The pen owns a clone of its brush, and FOwnBrush tells how brush and
 * colour relate: when false, the brush is solid and FColor is its colour; when true, FColor does
 * not describe the brush. A setter that rejects its input reports InvalidParameter and leaves the
 * pen's settings as they were. Dash lengths are stored in multiples of the pen width and become
 * real lengths only in StrokeStyle.
 */
#include "platform/gdiplus/GpPen.h"

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpInternal.h"

#include <cmath>

// A width that is not finite becomes 1 here, where SetWidth would reject it and keep the old one.
TGPPen::TGPPen(ARGB color, float width)
    : FColor(color), FWidth(std::isfinite(width) ? width : 1), FBrush(std::make_unique<TGPSolidBrush>(color))
{
}

// A null brush still gives a usable pen: opaque black, with the status InvalidParameter. FBrush is
// set on both branches, which the copy constructor and GetPenType need, as they use it without a
// check.
TGPPen::TGPPen(const TGPBrush* brush, float width) : FColor(0xFF000000), FWidth(std::isfinite(width) ? width : 1)
{
    if (brush) {
        FBrush = brush->Clone();
        FOwnBrush = brush->GetType() != TBrushType::SolidColor;
        if (!FOwnBrush)
            FColor = static_cast<const TGPSolidBrush*>(brush)->GetColor();
    } else {
        FBrush = std::make_unique<TGPSolidBrush>(FColor);
        SetStatus(TStatus::InvalidParameter);
    }
}

// The brush is cloned, so the two pens share nothing that a later change could reach. TGPObject is
// built afresh, so what the base holds is not taken over from the other pen.
TGPPen::TGPPen(const TGPPen& other)
    : TGPObject(), FColor(other.FColor), FWidth(other.FWidth), FBrush(other.FBrush->Clone()),
      FOwnBrush(other.FOwnBrush), FStartCap(other.FStartCap), FEndCap(other.FEndCap), FDashCap(other.FDashCap),
      FLineJoin(other.FLineJoin), FMiterLimit(other.FMiterLimit), FDashStyle(other.FDashStyle),
      FDashOffset(other.FDashOffset), FDashPattern(other.FDashPattern), FAlignment(other.FAlignment),
      FCompound(other.FCompound)
{
}

TGPPen& TGPPen::operator=(const TGPPen& other)
{
    if (this != &other) {
        // The copy is made first, so if cloning the brush throws, this pen is unchanged. A new
        // field has to be added both here and in the copy constructor.
        TGPPen copy(other);
        FColor = copy.FColor;
        FWidth = copy.FWidth;
        FBrush = std::move(copy.FBrush);
        FOwnBrush = copy.FOwnBrush;
        FStartCap = copy.FStartCap;
        FEndCap = copy.FEndCap;
        FDashCap = copy.FDashCap;
        FLineJoin = copy.FLineJoin;
        FMiterLimit = copy.FMiterLimit;
        FDashStyle = copy.FDashStyle;
        FDashOffset = copy.FDashOffset;
        FDashPattern = std::move(copy.FDashPattern);
        FAlignment = copy.FAlignment;
        FCompound = std::move(copy.FCompound);
    }
    return *this;
}

TGPPen::~TGPPen() = default;

std::unique_ptr<TGPPen> TGPPen::Clone() const
{
    return std::make_unique<TGPPen>(*this);
}

TStatus TGPPen::SetWidth(float width)
{
    // Zero is accepted and stored as it is; Widen and IsOutlineVisible then stroke with a width of
    // 1.
    if (!std::isfinite(width) || width < 0)
        return SetStatus(TStatus::InvalidParameter);
    FWidth = width;
    return SetStatus(TStatus::Ok);
}

// Replaces whatever brush was set with a solid one, so GetColor reports Ok again.
TStatus TGPPen::SetColor(ARGB color)
{
    FColor = color;
    FBrush = std::make_unique<TGPSolidBrush>(color);
    FOwnBrush = false;
    return SetStatus(TStatus::Ok);
}

// The colour is written even when the result is WrongState; it is then the last one stored before
// the other kind of brush came in.
TStatus TGPPen::GetColor(ARGB& color) const
{
    color = FColor;
    return SetStatus(FOwnBrush ? TStatus::WrongState : TStatus::Ok);
}

TStatus TGPPen::SetBrush(const TGPBrush* brush)
{
    if (!brush)
        return SetStatus(TStatus::InvalidParameter);
    FBrush = brush->Clone();
    FOwnBrush = brush->GetType() != TBrushType::SolidColor;
    // Only a solid brush updates FColor; the cast is valid because the type was checked just
    // before.
    if (!FOwnBrush)
        FColor = static_cast<const TGPSolidBrush*>(brush)->GetColor();
    return SetStatus(TStatus::Ok);
}

TPenType TGPPen::GetPenType() const
{
    // The cast needs TPenType and TBrushType to use the same number for the same kind.
    return TPenType(int(FBrush->GetType()));
}

TStatus TGPPen::SetLineCap(TLineCap startCap, TLineCap endCap, TDashCap dashCap)
{
    FStartCap = startCap;
    FEndCap = endCap;
    FDashCap = dashCap;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetStartCap(TLineCap cap)
{
    FStartCap = cap;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetEndCap(TLineCap cap)
{
    FEndCap = cap;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetDashCap(TDashCap cap)
{
    // Any other value counts as flat.
    FDashCap = (cap == TDashCap::Round || cap == TDashCap::Triangle) ? cap : TDashCap::Flat;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetLineJoin(TLineJoin lineJoin)
{
    FLineJoin = lineJoin;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetMiterLimit(float miterLimit)
{
    if (!std::isfinite(miterLimit))
        return SetStatus(TStatus::InvalidParameter);
    // Finite limits below 1, negative ones included, are raised to 1: 0.5 is stored as 1 and the
    // call reports Ok.
    FMiterLimit = std::max(1.0f, miterLimit);
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetDashStyle(TDashStyle dashStyle)
{
    // The range check needs Custom to stay the highest value of the enum.
    if (int(dashStyle) < 0 || int(dashStyle) > int(TDashStyle::Custom))
        return SetStatus(TStatus::InvalidParameter);
    // The stored custom pattern is left alone, so going to Dash and back to Custom brings it back.
    FDashStyle = dashStyle;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetDashOffset(float dashOffset)
{
    if (!std::isfinite(dashOffset))
        return SetStatus(TStatus::InvalidParameter);
    FDashOffset = dashOffset;
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::SetDashPattern(const float* dashArray, int count)
{
    if (!dashArray || count <= 0)
        return SetStatus(TStatus::InvalidParameter);
    // All entries are checked before anything is stored. Zero is refused as well as negative and
    // non-finite lengths.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(dashArray[i]) || !(dashArray[i] > 0))
            return SetStatus(TStatus::InvalidParameter);
    FDashPattern.assign(dashArray, dashArray + count);
    FDashStyle = TDashStyle::Custom;
    return SetStatus(TStatus::Ok);
}

// The entries are dash and gap in turn, in pen widths. Solid gives an empty list, and so does
// Custom while no pattern is stored.
std::vector<float> TGPPen::CurrentPattern() const
{
    switch (FDashStyle) {
    case TDashStyle::Dash: return {3, 1};
    case TDashStyle::Dot: return {1, 1};
    case TDashStyle::DashDot: return {3, 1, 1, 1};
    case TDashStyle::DashDotDot: return {3, 1, 1, 1, 1, 1};
    case TDashStyle::Custom: return FDashPattern;
    case TDashStyle::Solid: break;
    }
    return {};
}

int TGPPen::GetDashPatternCount() const
{
    return int(CurrentPattern().size());
}

TStatus TGPPen::GetDashPattern(float* dashArray, int count) const
{
    const std::vector<float> pattern = CurrentPattern();
    // A larger array is fine; only the pattern's own entries are written.
    if (!dashArray || count < int(pattern.size()))
        return SetStatus(TStatus::InvalidParameter);
    std::copy(pattern.begin(), pattern.end(), dashArray);
    return SetStatus(TStatus::Ok);
}

// Values other than Inset are stored as Center and the call still reports Ok.
TStatus TGPPen::SetAlignment(TPenAlignment alignment)
{
    FAlignment = alignment == TPenAlignment::Inset ? TPenAlignment::Inset : TPenAlignment::Center;
    return SetStatus(TStatus::Ok);
}

// The values are fractions of the pen width in pairs, from 0 to 1 and never falling: {0, 0.3, 0.7,
// 1} is accepted, {0.5, 0.2} is not. A count of 0 removes the array without reading the pointer.
TStatus TGPPen::SetCompoundArray(const float* compoundArray, int count)
{
    if (count == 0) {
        FCompound.clear();
        return SetStatus(TStatus::Ok);
    }
    if (!compoundArray || count < 2 || count % 2 != 0)
        return SetStatus(TStatus::InvalidParameter);
    for (int i = 0; i < count; ++i) {
        const float v = compoundArray[i];
        if (!std::isfinite(v) || v < 0 || v > 1 || (i > 0 && v < compoundArray[i - 1]))
            return SetStatus(TStatus::InvalidParameter);
    }
    FCompound.assign(compoundArray, compoundArray + count);
    return SetStatus(TStatus::Ok);
}

TStatus TGPPen::GetCompoundArray(float* compoundArray, int count) const
{
    if (!compoundArray || count < int(FCompound.size()))
        return SetStatus(TStatus::InvalidParameter);
    std::copy(FCompound.begin(), FCompound.end(), compoundArray);
    return SetStatus(TStatus::Ok);
}

// Uses the width passed in and not FWidth, because the callers replace a width of zero or less by
// 1 and the dashes must match that.
GpInternal::TStrokeStyle TGPPen::StrokeStyle(double width) const
{
    GpInternal::TStrokeStyle s;
    s.Width = width;
    std::vector<float> pattern = CurrentPattern();
    if (pattern.size() % 2 != 0) // an odd pattern swaps dashes and gaps on every repeat
        pattern.insert(pattern.end(), pattern.begin(), pattern.end());
    // With width 2 the pattern {3, 1} becomes lengths 6 and 2, and an offset of 0.5 becomes 1.
    for (float d : pattern)
        s.Dashes.push_back(double(d) * width);
    s.DashOffset = double(FDashOffset) * width;
    s.StartCap = FStartCap;
    s.EndCap = FEndCap;
    s.DashCap = FDashCap;
    s.Join = FLineJoin;
    s.MiterLimit = FMiterLimit;
    s.Alignment = FAlignment;
    s.Compound = FCompound;
    return s;
}
