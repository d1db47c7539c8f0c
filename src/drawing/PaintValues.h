#pragma once
// Reading the values of paint-style records that come from documents and the clipboard: every
// number is kept within the range the designers offer, so that a damaged or hostile record can
// neither stall a drawing walk nor ask for a giant bitmap.
#include "drawing/ColorStuff.h"
#include "platform/gdiplus/GpTypes.h"

#include <QRandomGenerator>

#include <cstdint>
#include <numbers>

class TReader;

// A float value brought into min..max; one that is not a number becomes fallback.
float ReadSingle(TReader& reader, float min, float max, float fallback);
// An integer value brought into min..max.
std::int32_t ReadIntIn(TReader& reader, std::int32_t min, std::int32_t max);
// A colour: the low 32 bits of a 64-bit integer value.
ARGB ReadARGB(TReader& reader);
// A count of entries that follow: a negative one is refused with the stream's read error. The
// entries are read one by one, so a count beyond the data ends in the read error, not in a huge
// allocation.
std::int32_t ReadEntryCount(TReader& reader);

// The program's shared pseudo-random generator of the paint styles (random colour picks,
// generated threads): seeded from the clock at start; tests seed it to repeat a sequence.
QRandomGenerator& SharedRandom();
void SeedSharedRandom(std::uint32_t seed);

constexpr double DegToRad = std::numbers::pi / 180.0;

// An area the patterns can walk: finite, not empty, and within a kilometre of the origin (so
// that every step of a walk moves its single-precision position on).
bool UsableArea(const TGPRectF& rect);
