#pragma once
// Small helpers of the picture, fill and line tests.
#include "base/TypedStream.h"
#include "base/Zentral.h"

#include <QByteArray>
#include <QImage>

#include <functional>

inline QImage Solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The bytes a writer function writes.
inline QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TWriter writer;
    write(writer);
    return writer.TakeData();
}

// The record of anything with WriteToWriter(writer).
template <class T>
QByteArray Record(const T& object)
{
    return Written([&](TWriter& w) { object.WriteToWriter(w); });
}

// The versions being read set to the program's own for a test, and put back afterwards.
class TProgramReadVersions {
public:
    TProgramReadVersions() : FMajor(ReadMajorVersion), FMinor(ReadMinorVersion)
    {
        ReadMajorVersion = ProgMajorVersion;
        ReadMinorVersion = ProgMinorVersion;
    }
    ~TProgramReadVersions()
    {
        ReadMajorVersion = FMajor;
        ReadMinorVersion = FMinor;
    }

private:
    int FMajor, FMinor;
};
