#pragma once
// What the frame tests share: frames painted straight into a rectangle of a white picture (one
// unit a pixel), colour tests, and small metafiles to use as symbol graphics.
#include "DocTestSupport.h"
#include "MetafileBytes.h"
#include "TestSupport.h"
#include "fields/frame/FeldRahmen.h"

#include <QImage>
#include <QRect>

#include <cstdlib>
#include <functional>

namespace FrameTest {

// A frame without an area, of the kind, every other setting at its default.
inline std::unique_ptr<TFeldRahmen> Frame(std::uint8_t kind)
{
    auto f = std::make_unique<TFeldRahmen>(nullptr, TGPPointF{}, nullptr);
    f->Kind = kind;
    return f;
}

// The frame painted by PaintFrame into the rectangle of a white picture.
inline QImage PaintedFrame(TFeldRahmen& frame, const TGPRectF& rect, int width = 400, int height = 300)
{
    return DocTest::Render(width, height, [&](TMyGraphics& g) {
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        frame.PaintFrame(g, rect);
    });
}

inline int Channel(unsigned argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}
inline int Red(unsigned argb)
{
    return Channel(argb, 16);
}
inline int Green(unsigned argb)
{
    return Channel(argb, 8);
}
inline int Blue(unsigned argb)
{
    return Channel(argb, 0);
}

// Near white: nothing drawn.
inline bool IsWhite(unsigned argb)
{
    return Red(argb) > 245 && Green(argb) > 245 && Blue(argb) > 245;
}
inline bool IsInk(unsigned argb)
{
    return !IsWhite(argb);
}
// Mostly one channel.
inline bool IsReddish(unsigned argb)
{
    return Red(argb) > 150 && Green(argb) < 100 && Blue(argb) < 100;
}
inline bool IsBluish(unsigned argb)
{
    return Blue(argb) > 150 && Red(argb) < 100 && Green(argb) < 100;
}

// The ink pixels of a rectangle of the picture.
inline int InkIn(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += IsInk(TestSupport::PixelAt(image, x, y));
    return n;
}

// A placeable Windows metafile of one inch square (1000 units), red in its upper half and blue in
// its lower half, or red in its left half and blue in its right half.
inline QByteArray TwoToneWmf(bool leftRight)
{
    using namespace MetafileBytes;
    auto fill = [](int r, int g, int b, int left, int top, int right, int bottom) {
        return WmfRecord(0x02FC, {0, ColorLow(r, g), ColorHigh(b), 0}) + WmfRecord(0x012D, {0})
            + WmfRecord(0x02FA, {5, 0, 0, 0, 0}) + WmfRecord(0x012D, {1})
            + WmfRecord(0x041B, {bottom, right, top, left}) + WmfRecord(0x01F0, {0}) + WmfRecord(0x01F0, {1});
    };
    const QByteArray records = leftRight ? fill(255, 0, 0, 0, 0, 500, 1000) + fill(0, 0, 255, 500, 0, 1000, 1000)
                                         : fill(255, 0, 0, 0, 0, 1000, 500) + fill(0, 0, 255, 0, 500, 1000, 1000);
    return Wmf(records, TPlaceable{0, 0, 1000, 1000, 1000});
}

inline QByteArray RedOverBlueWmf()
{
    return TwoToneWmf(false);
}

// A small enhanced metafile (a green square).
inline QByteArray GreenEmf()
{
    using namespace MetafileBytes;
    const QByteArray records = EmfRecord(39, {1, 0, Rgb(0, 160, 0), 0}) // create brush 1
        + EmfRecord(37, {1})                                            // select it
        + EmfRecord(37, {0x80000008})                                   // the null pen
        + EmfRecord(43, {0, 0, 100, 100});                              // rectangle
    return Emf96(records, 100, 100);
}

} // namespace FrameTest
