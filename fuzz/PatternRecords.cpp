// Reads the records of fills from arbitrary typed value streams: the field fill with its base and
// second fill, pattern and structure, and on their own decorative patterns, tile shapes and
// element fills. The first input byte chooses the record. A record
// that reads is drawn once (which must end) and written again; the written record must read
// back to the same bytes.
#include "FuzzApp.h"
#include "base/TypedStream.h"
#include "drawing/GPTextures.h"
#include "drawing/Fuellungen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"
#include "platform/vcl/SysUtils.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

constexpr size_t MaxInput = 1024;

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartFuzzApplication();
    TexturesStart();
}

void DrawOnce(const std::function<void(TGPGraphics&, const TGPRectF&)>& paint)
{
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    paint(*graphics, TGPRectF{0, 0, 48, 32});
}

template <class T>
QByteArray Bytes(const T& object)
{
    TWriter writer;
    object.WriteToWriter(writer);
    return writer.TakeData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer inputs add only longer lists of stripes, bands, colours and rays, which slow every
    // run down and keep the search from exploring the records' other branches.
    if (size == 0 || size > MaxInput)
        return 0;
    Start();
    TReader reader(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        switch (data[0] % 4) {
        case 3: {
            TFillInfo fill(false, std::uint8_t(data[0] / 4 % 3));
            fill.ReadFromReader(reader);
            fill.Active = true;
            DrawOnce([&](TGPGraphics& g, const TGPRectF& r) { fill.FillRect(g, r); });
            const QByteArray bytes = Bytes(fill);
            TFillInfo again(true, fill.ActiveFlagPos);
            TReader back(bytes);
            again.ReadFromReader(back);
            if (Bytes(again) != bytes)
                std::abort();
            break;
        }
        case 0: {
            TPatternPtr pattern = ReadPatternObject(reader);
            DrawOnce([&](TGPGraphics& g, const TGPRectF& r) { pattern->Draw(g, r); });
            const QByteArray bytes = Bytes(*pattern);
            TReader back(bytes);
            if (Bytes(*ReadPatternObject(back)) != bytes)
                std::abort();
            break;
        }
        case 1: {
            auto tile = ReadTileObject(reader);
            DrawOnce([&](TGPGraphics& g, const TGPRectF& r) { tile->Draw(g, r); });
            const QByteArray bytes = Bytes(*tile);
            TReader back(bytes);
            if (Bytes(*ReadTileObject(back)) != bytes)
                std::abort();
            break;
        }
        default: {
            auto fill = TPatternFill::CreateFromReader(reader);
            DrawOnce([&](TGPGraphics& g, const TGPRectF& r) { fill->FillRect(g, r, true, nullptr); });
            const QByteArray bytes = Bytes(*fill);
            TReader back(bytes);
            if (Bytes(*TPatternFill::CreateFromReader(back)) != bytes)
                std::abort();
            break;
        }
        }
    } catch (const EReadError&) {
    }
    return 0;
}
