#pragma once
// Values of the text records as they come from documents and the clipboard: numbers are kept
// within the range the editors offer, so that a damaged record cannot ask for absurd sizes.
#include "base/TypedStream.h"
#include "platform/gdiplus/GpBase.h"

#include <cmath>
#include <cstdint>

namespace TextRecord {

// A float value brought into min..max; one that is not a number becomes fallback.
inline float ReadSingle(TReader& reader, float min, float max, float fallback)
{
    const double value = reader.ReadFloat();
    if (std::isnan(value))
        return fallback;
    return value < min ? min : (value > max ? max : float(value));
}

// An integer value brought into min..max.
inline std::int32_t ReadIntIn(TReader& reader, std::int32_t min, std::int32_t max)
{
    const std::int32_t value = reader.ReadInteger();
    return value < min ? min : (value > max ? max : value);
}

// A colour: the low 32 bits of a 64-bit integer value.
inline ARGB ReadARGB(TReader& reader) { return ARGB(std::uint64_t(reader.ReadInt64()) & 0xFFFFFFFFu); }

} // namespace TextRecord
