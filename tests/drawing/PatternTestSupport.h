#pragma once
// What the pattern tests share: the pools and hooks the patterns use, a white picture to draw
// on through the drawing context, and records written to bytes and read back.
#include "base/TypedStream.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace PatternTest {

inline void StartUnits()
{
    TexturesStart();
}

// A white width x height picture drawn on in pixels (one world unit per pixel).
inline QImage Render(int width, int height, const std::function<void(TGPGraphics&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        paint(*graphics);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

template <class T>
QByteArray RecordOf(const T& object)
{
    TWriter writer;
    object.WriteToWriter(writer);
    return writer.TakeData();
}

} // namespace PatternTest
