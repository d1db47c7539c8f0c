// Reads shape records (as stored in shape fields, undo snapshots and the field clipboard) from
// arbitrary typed value streams. The first input byte chooses the record: bit 0 clear a whole
// shape, set a single outline. A record that reads writes again, that writing reads back to the
// same bytes, and the shape draws: outline, widened contours, text rectangle and the text
// envelope of a small text; a damaged record may only raise the stream's read error.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "drawing/GdiPStuff.h"
#include "shapes/GdiPExtDraw.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

template <class T>
QByteArray Written(const T& object)
{
    TWriter writer;
    object.WriteToWriter(writer);
    return writer.TakeData();
}

void Draw(const TGPExtPolygons& shape)
{
    const TGPRectF rect{2, 2, 60, 40};
    TGPGraphicsPath outline, fill, text, glyphs, warped;
    shape.BuildPath(outline, rect);
    shape.WidenPathFirst(outline, fill, 3, rect);
    shape.WidenPathSecond(outline, text, 5, rect);
    const TGPRectF textRect = shape.GetTextRect(rect);
    glyphs.AddRectangle(TGPRectF{10, 10, 20, 8});
    glyphs.SetMarker();
    glyphs.AddEllipse(TGPRectF{35, 12, 15, 15});
    glyphs.SetMarker();
    shape.WarpTextPath(rect, glyphs, warped);

    TGPBitmap target(64, 44, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&target);
    TGPSolidBrush brush(0xFF336699);
    graphics->FillPath(&brush, &fill);
    graphics->SetClip(&text);
    graphics->FillPath(&brush, &warped);
    graphics->ResetClip();
    TGPPen pen(0xFF000000, 1);
    graphics->DrawPath(&pen, &outline);
    graphics->DrawRectangle(&pen, textRect);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 1)
        return 0;
    TReader reader(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        if (data[0] & 1) {
            TGPExtPolygons shape;
            auto outline = TGPExtPolygon::CreateFromReader(&shape, reader);
            const QByteArray first = Written(*outline);
            TReader again(first);
            Check(Written(*TGPExtPolygon::CreateFromReader(nullptr, again)) == first,
                  "an outline reads back differently");
            for (TShapeBorder border : {sbTop, sbRight, sbBottom, sbLeft})
                outline->EnvelopeLine(border, TGPRectF{0, 0, 50, 30});
            outline->TextRectFromBorders();
            shape.AddOutline(std::move(outline));
            Draw(shape);
        } else {
            TGPExtPolygons shape;
            shape.ReadFromReader(reader);
            const QByteArray first = Written(shape);
            TGPExtPolygons back(1);
            TReader again(first);
            back.ReadFromReader(again);
            Check(Written(back) == first, "a shape reads back differently");
            TGPExtPolygons copy;
            copy.Assign(shape);
            copy.SetUsesStandardTextRect(shape.UsesStandardTextRect()); // a copy keeps its own
            Check(Written(copy) == first, "a copy of a shape writes differently");
            Draw(shape);
            // The values reshape through the catalogue (nothing for shapes without appliers).
            shape.SetEqualValues(!shape.EqualValues());
            shape.SetValue1(shape.Value(1) + 10);
            shape.SetEqualValue(shape.EqualValue() + 10);
        }
    } catch (const EReadError&) {
        // The stream's read error: the only failure damaged data may give.
    }
    return 0;
}
