#pragma once
// Picture files for the tests of what refuses pictures by their size: a JPEG file whose frame
// header declares a size far beyond its data, so that a reader of the header learns that size
// while no such picture is ever held.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace PictureBytes {

// A baseline JPEG of a small picture whose frame header (SOF0) declares width x height pixels;
// a null array when the encoder wrote no frame header.
inline QByteArray JpegDeclaring(int width, int height)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG"))
        return {};
    // FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    if (frame < 0 || frame + 9 > bytes.size())
        return {};
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

} // namespace PictureBytes
