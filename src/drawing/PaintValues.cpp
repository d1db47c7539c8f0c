/*
 * Clamps numbers read from a stream into the caller's range, holds the one random generator its
 * callers share, and tests rectangles by position and size.
 */
#include "drawing/PaintValues.h"

#include "base/TypedStream.h"
#include "platform/vcl/SysUtils.h"

#include <QDateTime>

#include <cmath>

float ReadSingle(TReader& reader, float min, float max, float fallback)
{
    const double value = reader.ReadFloat();
    // NaN compares false with both limits, so the clamp below would let it through.
    if (std::isnan(value))
        return fallback;
    // Compared as double, so a value too large for a float becomes a limit before the narrowing.
    return value < min ? min : (value > max ? max : float(value));
}

std::int32_t ReadIntIn(TReader& reader, std::int32_t min, std::int32_t max)
{
    const std::int32_t value = reader.ReadInteger();
    return value < min ? min : (value > max ? max : value);
}

ARGB ReadARGB(TReader& reader)
{
    // The mask drops the upper half: a sign-extended -1 gives 0xFFFFFFFF.
    return ARGB(std::uint64_t(reader.ReadInt64()) & 0xFFFFFFFFu);
}

std::int32_t ReadEntryCount(TReader& reader)
{
    const std::int32_t count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    return count;
}

namespace {
QRandomGenerator& RandomInstance()
{
    // Built at the first call; SeedSharedRandom reseeds this same object.
    static QRandomGenerator generator{static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())};
    return generator;
}
} // namespace

QRandomGenerator& SharedRandom()
{
    return RandomInstance();
}
void SeedSharedRandom(std::uint32_t seed)
{
    RandomInstance().seed(seed);
}

bool UsableArea(const TGPRectF& r)
{
    constexpr float limit = 1e7f;
    // NaN would pass the limit comparison, hence the separate finite test.
    for (float v : {r.X, r.Y, r.Width, r.Height})
        if (!std::isfinite(v) || std::fabs(v) > limit)
            return false;
    return r.Width > 0 && r.Height > 0;
}
