/*
 * Paints a field's shadow, glow or fade around its outline and moves those settings through the
 * typed value stream. Draw picks one of two routes by Kind and leaves the painting itself to the
 * GDI+ helpers. ReadFromReader and WriteToWriter must keep the same field order, since values are
 * recognised only by their position.
 */
#include "text/FeldSchatten.h"

#include "base/TypedStream.h"
#include "drawing/GdiPEffects.h"
#include "drawing/GdiPStuff.h"
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>

const std::array<QString, 4> SchattenArtCaptions = {
    QStringLiteral("Kein Schatten oder sonstiger Effekt"),
    QStringLiteral("Schatten"),
    QStringLiteral("Glüh-Effekt"),
    QStringLiteral("Farbverlauf zu Transparent "),
};

const std::array<QString, 4> SchattenRichtungCaptions = {
    QStringLiteral("Schatten unten-rechts"),
    QStringLiteral("Schatten unten-links"),
    QStringLiteral("Schatten oben-links"),
    QStringLiteral("Schatten oben-rechts"),
};

const QString HarterSchattenCaption = QStringLiteral("Harter\r\nSchatten");

namespace {

// Widths beyond a metre are not a field's shadow.
constexpr float MaxWidth = 10000;

} // namespace

void TFeldSchatten::Assign(const TFeldSchatten& source)
{
    *this = source;
}

void TFeldSchatten::Draw(TGPGraphics& graphics, const TGPGraphicsPath& outline, float rotation) const
{
    // Kind is a public field and can be set without the range check done on reading, so an unknown
    // value draws nothing here.
    if (Kind == saKeiner || Kind > saVerlauf)
        return;
    TSavedState saved(graphics);
    if (Kind == saSchatten) {
        DrawDropShadow(graphics, outline, ShadowColor, !HardShadow, Direction, Width, rotation);
    } else {
        // The rotation comes before the clip because GDI+ places a clip path by the world
        // transform in force when it is set. The drop shadow gets the angle as an argument
        // instead.
        if (rotation != 0)
            graphics.RotateTransform(-rotation);
        graphics.SetClip(&outline, TCombineMode::Exclude);
        if (Kind == saGlueh)
            DrawGlowRings(graphics, outline, GlowColor, true, 0, Width);
        else
            DrawGlowRings(graphics, outline, FadeColor, true, 0.2f, Width);
    }
}

void TFeldSchatten::ReadFromReader(TReader& reader)
{
    const qint32 kind = reader.ReadInteger();
    const qint32 direction = reader.ReadInteger();
    const double width = reader.ReadFloat();
    const ARGB shadow = ARGB(reader.ReadInt64());
    const ARGB glow = ARGB(reader.ReadInt64());
    const ARGB fade = ARGB(reader.ReadInt64());
    const bool hard = reader.ReadBoolean();
    // The range check runs on the full integer: narrowed first, 257 would become 1 and pass as a
    // drop shadow.
    Kind = kind >= saKeiner && kind <= saVerlauf ? std::uint8_t(kind) : std::uint8_t(saKeiner);
    Direction = direction >= 0 && direction <= 3 ? std::uint8_t(direction) : 0;
    Width = std::isfinite(width) && width >= 0 && width <= MaxWidth ? float(width) : 20.0f;
    ShadowColor = shadow;
    GlowColor = glow;
    FadeColor = fade;
    HardShadow = hard;
}

void TFeldSchatten::WriteToWriter(TWriter& writer) const
{
    writer.WriteInteger(Kind);
    writer.WriteInteger(Direction);
    writer.WriteFloat(Width);
    // Widening the unsigned colour keeps it positive: 0xCC808080 is stored as 3430973568.
    writer.WriteInteger(qint64(ShadowColor));
    writer.WriteInteger(qint64(GlowColor));
    writer.WriteInteger(qint64(FadeColor));
    writer.WriteBoolean(HardShadow);
}
