#pragma once
// Small helpers the drawing and widget tests share: a widget's picture, the colour classes pixel
// probes ask for (with the channels of GpBase.h), hex bytes and a file's bytes.
#include "platform/gdiplus/GpBase.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// The widget as it paints itself, in 32-bit ARGB.
inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every channel below 100.
inline bool Dark(unsigned argb)
{
    return RedOf(argb) < 100 && GreenOf(argb) < 100 && BlueOf(argb) < 100;
}
// Grey value below 100.
inline bool DarkGrey(unsigned argb)
{
    return qGray(argb) < 100;
}
inline bool Reddish(unsigned argb)
{
    return RedOf(argb) > 180 && GreenOf(argb) < 110 && BlueOf(argb) < 110;
}
inline bool StrongRed(unsigned argb)
{
    return RedOf(argb) > 200 && GreenOf(argb) < 80 && BlueOf(argb) < 80;
}

inline int RightOf(const QRect& r)
{
    return r.x() + r.width();
}

inline QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
