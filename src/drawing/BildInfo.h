#pragma once
// The picture of the picture field: a TBild with the vignette part in its record, drawn with
// the field's alignment and rotation.
#include "drawing/TWK_Bilder.h"

class TBildInfo : public TBild {
public:
    // The picture base's construction, then TBild::Reset.
    TBildInfo();

    void ReadFromReader(TReader& reader, int version) { TBild::ReadFromReader(reader, version, true); }
    void WriteToWriter(TWriter& writer) const { TBild::WriteToWriter(writer, true); }
    using TBild::ReadFromReader;
    using TBild::WriteToWriter;

    using TBildBasis::Draw;
    // Draws with the field's alignment and angle, not in preview.
    void Draw(TGPGraphics& graphics, const TGPRectF& rect, int hAlign, int vAlign, float angle)
    {
        DrawEx(graphics, rect, hAlign, vAlign, angle, false);
    }
};
