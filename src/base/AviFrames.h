#pragma once
// The frames of a silent animation, and the reader of AVI files that the animation control
// plays: RIFF "AVI " files with one video stream of uncompressed (8-bit with palette, 16, 24 or
// 32-bit) or RLE8 frames, as the system's animation control plays them.
//
// The reader takes the frame count, width and height from the AVI main header (the 32-bit
// values at bytes 48, 64 and 68 of the file) and decodes every frame at the start. The file is
// untrusted: every chunk length is checked against what remains, frames larger than the
// stream format or pictures beyond the size limits are refused, and anything the reader cannot
// take raises "AVI kann nicht geöffnet werden".
#include "platform/vcl/SysUtils.h"

#include <QByteArray>
#include <QImage>

#include <vector>

struct TAnimationFrames {
    int FrameCount = 0; // as the animation's header gives it
    int Width = 0;
    int Height = 0;
    int MicroSecPerFrame = 66666;
    std::vector<QImage> Frames; // may hold fewer than FrameCount; missing ones repeat the last
    // Frames without alpha: the colour drawn transparently (the first pixel of the first frame);
    // frames with alpha are drawn over it when they are not drawn transparently.
    QRgb Background = 0xFFFFFFFF;
};

// Limits of the reader.
inline constexpr int AviMaxSide = 2048;
inline constexpr qint64 AviMaxPixels = 16 * 1024 * 1024; // all frames together

// Reads an AVI file's bytes; raises Exception "AVI kann nicht geöffnet werden" on anything it
// cannot take.
TAnimationFrames ReadAviFrames(const QByteArray& data);
// The same for a file (files larger than 64 MB are refused).
TAnimationFrames ReadAviFile(const QString& fileName);

// The message of an animation that cannot be opened.
QString AviOpenErrorText();
