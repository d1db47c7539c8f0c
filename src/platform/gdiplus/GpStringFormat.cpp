/*
 * Stores the settings that text layout reads later; nothing is laid out or measured here. Setters
 * that check their argument do so before storing, so a refused call changes only the status and
 * leaves the old setting in force. Copying, assignment and comparison each list the fields by
 * hand, so a new field has to be added to all three.
 */
#include "platform/gdiplus/GpStringFormat.h"

#include <cmath>

TGPStringFormat::TGPStringFormat(int formatFlags, std::uint16_t language) : FFlags(formatFlags), FLanguage(language)
{
}

// The base is default-constructed, so the other object's status does not come along; Clone goes
// through here too.
TGPStringFormat::TGPStringFormat(const TGPStringFormat& other)
    : TGPObject(), FFlags(other.FFlags), FLanguage(other.FLanguage), FAlignment(other.FAlignment),
      FLineAlignment(other.FLineAlignment), FTrimming(other.FTrimming), FHotkeyPrefix(other.FHotkeyPrefix),
      FFirstTabOffset(other.FFirstTabOffset), FTabStops(other.FTabStops), FRanges(other.FRanges)
{
}

TGPStringFormat& TGPStringFormat::operator=(const TGPStringFormat& other)
{
    FFlags = other.FFlags;
    FLanguage = other.FLanguage;
    FAlignment = other.FAlignment;
    FLineAlignment = other.FLineAlignment;
    FTrimming = other.FTrimming;
    FHotkeyPrefix = other.FHotkeyPrefix;
    FFirstTabOffset = other.FFirstTabOffset;
    FTabStops = other.FTabStops;
    FRanges = other.FRanges;
    return *this;
}

std::unique_ptr<TGPStringFormat> TGPStringFormat::Clone() const
{
    return std::make_unique<TGPStringFormat>(*this);
}

std::unique_ptr<TGPStringFormat> TGPStringFormat::GenericDefault()
{
    return std::make_unique<TGPStringFormat>();
}

std::unique_ptr<TGPStringFormat> TGPStringFormat::GenericTypographic()
{
    // NoFitBlackBox drops the layout's side padding of a sixth of an em. LineLimit keeps only
    // whole lines: a height of 25 with lines of 10 gives 2 lines, not 3.
    auto f = std::make_unique<TGPStringFormat>(StringFormatFlags::LineLimit | StringFormatFlags::NoClip
                                               | StringFormatFlags::NoFitBlackBox);
    f->SetTrimming(TStringTrimming::None);
    return f;
}

TStatus TGPStringFormat::SetFormatFlags(int flags)
{
    FFlags = flags;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetAlignment(TStringAlignment align)
{
    // The layout switches over these three values without a default case, so another value would
    // leave a line's X unset by alignment.
    if (int(align) < 0 || int(align) > 2)
        return SetStatus(TStatus::InvalidParameter);
    FAlignment = align;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetLineAlignment(TStringAlignment align)
{
    if (int(align) < 0 || int(align) > 2)
        return SetStatus(TStatus::InvalidParameter);
    FLineAlignment = align;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetTrimming(TStringTrimming trimming)
{
    if (int(trimming) < 0 || int(trimming) > 5)
        return SetStatus(TStatus::InvalidParameter);
    FTrimming = trimming;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetHotkeyPrefix(THotkeyPrefix hotkeyPrefix)
{
    FHotkeyPrefix = hotkeyPrefix;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetTabStops(float firstTabOffset, const float* tabStops, int count)
{
    if (count < 0 || (count > 0 && !tabStops) || !std::isfinite(firstTabOffset))
        return SetStatus(TStatus::InvalidParameter);
    // Stops are distances, which the layout adds up: an offset of 10 with stops 20 and 30 puts
    // tabs at 30 and 60. A count of zero clears the list, even with a null pointer.
    FFirstTabOffset = firstTabOffset;
    FTabStops.assign(tabStops, tabStops + count);
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::GetTabStops(float& firstTabOffset, std::vector<float>& tabStops) const
{
    firstTabOffset = FFirstTabOffset;
    tabStops = FTabStops;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetDigitSubstitution(std::uint16_t language)
{
    // Overwrites the language given to the constructor; both share one field.
    FLanguage = language;
    return SetStatus(TStatus::Ok);
}

TStatus TGPStringFormat::SetMeasurableCharacterRanges(const TCharacterRange* ranges, int count)
{
    // At most 32 ranges can be measured at once.
    if (count < 0 || count > 32 || (count > 0 && !ranges))
        return SetStatus(TStatus::ValueOverflow);
    // Positions are checked against the text only in MeasureCharacterRanges, which also wants
    // exactly one region per range.
    FRanges.assign(ranges, ranges + count);
    return SetStatus(TStatus::Ok);
}

bool operator==(const TGPStringFormat& a, const TGPStringFormat& b)
{
    // Floats compare exactly and lists in order; the status takes no part.
    return a.FFlags == b.FFlags && a.FLanguage == b.FLanguage && a.FAlignment == b.FAlignment
        && a.FLineAlignment == b.FLineAlignment && a.FTrimming == b.FTrimming && a.FHotkeyPrefix == b.FHotkeyPrefix
        && a.FFirstTabOffset == b.FFirstTabOffset && a.FTabStops == b.FTabStops && a.FRanges == b.FRanges;
}
