#include "drawing/GPImages.h"

#include <algorithm>

using ImageCodecs::TImageFormat;

namespace {

TImageFormat CodecOf(int recordFormat)
{
    switch (recordFormat) {
    case irfBmp: return TImageFormat::Bmp;
    case irfJpeg: return TImageFormat::Jpeg;
    case irfGif: return TImageFormat::Gif;
    case irfTiff: return TImageFormat::Tiff;
    case irfPng: return TImageFormat::Png;
    default: return TImageFormat::Unknown;
    }
}

// A count read from a record. The elements follow, so the array grows with the data that is
// really there and a count beyond it ends in the read error, not in a huge allocation; the
// caller's array is replaced only when all elements were read.
qsizetype ReadCount(TReader& reader)
{
    const qint32 count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(SInvalidPropertyValue.toString());
    return count;
}

constexpr qsizetype MaxReserve = 4096;

} // namespace

void WriteEncodedImageRecord(TWriter& writer, QByteArrayView file) { writer.WriteBinary(file); }

void WriteImageRecord(TWriter& writer, const QImage& bitmap, int format, int quality)
{
    if (format == irfNone)
        return;
    QByteArray file;
    const TImageFormat codec = CodecOf(format);
    if (codec != TImageFormat::Unknown && ImageCodecs::Encode(bitmap, codec, file, quality) != TStatus::Ok)
        file.clear();
    WriteEncodedImageRecord(writer, file);
}

void WriteImageRecordPng(TWriter& writer, const QImage& image) { WriteImageRecord(writer, image, irfPng); }

std::optional<QByteArray> ReadEncodedImageRecord(TReader& reader) { return reader.ReadBinaryBlock(); }

std::optional<ImageCodecs::TDecodedImage> ReadImageRecordDecoded(TReader& reader)
{
    const std::optional<QByteArray> file = ReadEncodedImageRecord(reader);
    if (!file)
        return std::nullopt;
    return ImageCodecs::Decode(*file);
}

void WritePointFArray(TWriter& writer, const TPointFDynArray& points)
{
    writer.WriteInteger(qint64(points.size()));
    for (const TGPPointF& p : points) {
        writer.WriteFloat(p.X);
        writer.WriteFloat(p.Y);
    }
}

void ReadPointFArray(TReader& reader, TPointFDynArray& points)
{
    const qsizetype count = ReadCount(reader);
    TPointFDynArray read;
    read.reserve(std::size_t(std::min(count, MaxReserve)));
    for (qsizetype i = 0; i < count; ++i) {
        TGPPointF p;
        p.X = float(reader.ReadFloat());
        p.Y = float(reader.ReadFloat());
        read.push_back(p);
    }
    points = std::move(read);
}

void WriteColorArray(TWriter& writer, const TGPColors& colors)
{
    writer.WriteInteger(qint64(colors.size()));
    for (ARGB color : colors)
        writer.WriteInteger(qint64(color));
}

void ReadColorArray(TReader& reader, TGPColors& colors)
{
    const qsizetype count = ReadCount(reader);
    TGPColors read;
    read.reserve(std::size_t(std::min(count, MaxReserve)));
    for (qsizetype i = 0; i < count; ++i)
        read.push_back(ARGB(quint64(reader.ReadInt64()) & 0xFFFFFFFFu));
    colors = std::move(read);
}
