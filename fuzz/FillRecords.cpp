// Reads fill and stroke records from arbitrary typed value streams: base fills through the
// factory, line fills, and line records in their three generations.
//
// The first input byte chooses the reader (bits 0-2: 0 and 5-7 the fill factory, 1 a line fill,
// 2 a current line record, 3 an older line record, 4 the oldest line fill) and the minor version
// (bits 3-7: 0 to 31). A current record that reads must write again and read back to the same
// bytes, and draw; a damaged one may only raise the stream's read error.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/Zentral.h"
#include "drawing/BilderBasis.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "platform/gdiplus/GpPath.h"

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

void Draw(const std::function<void(TGPGraphics&)>& paint)
{
    TGPBitmap target(48, 32, TPixelFormat::Format32bppARGB);
    auto graphics = TMyGraphics::CreateBitmap(&target);
    paint(*graphics);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    TexturesStart(); // runs once
    if (size < 1)
        return 0;
    const int kind = data[0] & 7;
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = data[0] >> 3;
    TReader reader(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const TGPRectF rect{2, 2, 44, 28};
    TGPGraphicsPath path;
    path.AddRectangle(rect);
    try {
        switch (kind) {
        case 1: {
            auto fill = TFillLine::CreateFromReader(reader);
            const QByteArray first = Written(*fill);
            TReader again(first);
            Check(Written(*TFillLine::CreateFromReader(again)) == first, "a line fill reads back differently");
            Draw([&](TGPGraphics& g) { fill->FillPath(g, rect, path); });
            break;
        }
        case 2:
        case 3:
        case 4: {
            TLineInfo line(bfVert, 0xFF000000, 0xFFFFFFFF, 3);
            if (kind == 2)
                line.ReadFromReader(reader);
            else if (kind == 3)
                line.ReadOldFormat(reader);
            else
                line.ReadOldFill(reader);
            ReadMinorVersion = ProgMinorVersion;
            const QByteArray first = Written(line);
            TLineInfo again(bfColor1, 0, 0, 1);
            TReader againReader(first);
            again.ReadFromReader(againReader);
            Check(Written(again) == first, "a line record reads back differently");
            Draw([&](TGPGraphics& g) { line.DrawPath(g, path); });
            break;
        }
        default: {
            TFillPtr fill = ReadFillObject(reader);
            ReadMinorVersion = ProgMinorVersion;
            const QByteArray first = Written(*fill);
            TReader again(first);
            Check(Written(*ReadFillObject(again)) == first, "a fill reads back differently");
            Draw([&](TGPGraphics& g) { fill->Paint(g, rect); });
            break;
        }
        }
    } catch (const EReadError&) {
        // The stream's read error: the only failure damaged data may give.
    }
    Check(EmptyFill().Kind == fkNone, "the empty fill changed");
    Check(PicturesList().empty(), "a picture was left behind");
    MemBilder().Clear();
    return 0;
}
