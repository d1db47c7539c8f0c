#pragma once
// String formats: plain values describing how text is laid out in a rectangle (alignment across
// and along the lines, flags, trimming, hot-key prefixes, tab stops, language and the ranges
// whose extents a measurement reports). The text operations read them.
#include "platform/gdiplus/GpObject.h"
#include "platform/gdiplus/GpTypes.h"

#include <memory>
#include <vector>

class TGPStringFormat : public TGPObject {
public:
    explicit TGPStringFormat(int formatFlags = 0, std::uint16_t language = LangNeutral);
    TGPStringFormat(const TGPStringFormat& other);
    TGPStringFormat& operator=(const TGPStringFormat& other);
    std::unique_ptr<TGPStringFormat> Clone() const;

    // Fresh copies of the two generic formats. The default one: no flags, trimming by
    // character. The typographic one: flags line limit, no clip and no fit of the black box,
    // no trimming.
    static std::unique_ptr<TGPStringFormat> GenericDefault();
    static std::unique_ptr<TGPStringFormat> GenericTypographic();

    TStatus SetFormatFlags(int flags);
    int GetFormatFlags() const { return FFlags; }
    TStatus SetAlignment(TStringAlignment align);
    TStringAlignment GetAlignment() const { return FAlignment; }
    TStatus SetLineAlignment(TStringAlignment align);
    TStringAlignment GetLineAlignment() const { return FLineAlignment; }
    TStatus SetTrimming(TStringTrimming trimming);
    TStringTrimming GetTrimming() const { return FTrimming; }
    TStatus SetHotkeyPrefix(THotkeyPrefix hotkeyPrefix);
    THotkeyPrefix GetHotkeyPrefix() const { return FHotkeyPrefix; }
    TStatus SetTabStops(float firstTabOffset, const float* tabStops, int count);
    TStatus GetTabStops(float& firstTabOffset, std::vector<float>& tabStops) const;
    TStatus SetDigitSubstitution(std::uint16_t language);
    std::uint16_t GetLanguage() const { return FLanguage; }
    TStatus SetMeasurableCharacterRanges(const TCharacterRange* ranges, int count);
    int GetMeasurableCharacterRangeCount() const { return int(FRanges.size()); }
    const std::vector<TCharacterRange>& MeasurableCharacterRanges() const { return FRanges; }

    friend bool operator==(const TGPStringFormat& a, const TGPStringFormat& b);

private:
    int FFlags;
    std::uint16_t FLanguage;
    TStringAlignment FAlignment = TStringAlignment::Near;
    TStringAlignment FLineAlignment = TStringAlignment::Near;
    TStringTrimming FTrimming = TStringTrimming::Character;
    THotkeyPrefix FHotkeyPrefix = THotkeyPrefix::None;
    float FFirstTabOffset = 0;
    std::vector<float> FTabStops;
    std::vector<TCharacterRange> FRanges;
};
