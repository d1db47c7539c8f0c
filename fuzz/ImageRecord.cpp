// Reads image, point array and colour array records from arbitrary typed value streams.
//
// The first input byte chooses the kind of each record read in turn (two bits per record:
// 0 and 3 an image, 1 a point array, 2 a colour array; bit 6 reads images as bitmaps, else bit
// 7 decodes them at a reduced size); the rest is the stream. Reading stops at the first stream error. Every record read
// is written again and must read back the same: decoded images as PNG of the same size.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "drawing/GPImages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckImage(const ImageCodecs::TDecodedImage& decoded)
{
    if (decoded.Status != TStatus::Ok) {
        Check(decoded.Image.isNull(), "failed image with pixels");
        return;
    }
    Check(!decoded.Image.isNull() && decoded.Image.width() > 0 && decoded.Image.height() > 0, "empty image");
    Check(qint64(decoded.Image.width()) * decoded.Image.height() * 4 <= ImageCodecs::MaxDecodedImageBytes,
          "image beyond the size limit");
    TWriter writer;
    WriteImageRecordPng(writer, decoded.Image);
    TReader reader(writer.TakeData());
    const auto again = ReadImageRecordDecoded(reader);
    Check(again && again->Status == TStatus::Ok, "PNG record of a decoded image does not read back");
    Check(again->Image.size() == decoded.Image.size(), "PNG record changed the size");
}

void CheckBitmap(const TGPBitmap& bitmap)
{
    if (bitmap.GetLastStatus() != TStatus::Ok) {
        Check(bitmap.GetWidth() == 0 && bitmap.GetHeight() == 0, "failed bitmap with pixels");
        return;
    }
    TWriter writer;
    WriteImageRecordPng(writer, &bitmap);
    TReader reader(writer.TakeData());
    const std::unique_ptr<TGPImage> again = ReadImageRecord(reader);
    Check(again && again->GetLastStatus() == TStatus::Ok, "PNG record of a bitmap does not read back");
    Check(again->GetWidth() == bitmap.GetWidth() && again->GetHeight() == bitmap.GetHeight(),
          "PNG record changed the bitmap's size");
}

// The array written and read back.
template <typename Array>
Array RoundTrip(const Array& array, void (*write)(TWriter&, const Array&), void (*read)(TReader&, Array&))
{
    TWriter writer;
    write(writer, array);
    TReader reader(writer.TakeData());
    Array again;
    read(reader, again);
    return again;
}

void CheckPoints(const TPointFDynArray& points)
{
    const TPointFDynArray again = RoundTrip(points, &WritePointFArray, &ReadPointFArray);
    Check(again.size() == points.size(), "point count changed");
    for (std::size_t i = 0; i < points.size(); ++i)
        Check(SameBits(again[i].X, points[i].X) && SameBits(again[i].Y, points[i].Y), "point changed");
}

void CheckColors(const TGPColors& colors)
{
    Check(RoundTrip(colors, &WriteColorArray, &ReadColorArray) == colors, "colours changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    TReader reader(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        for (int record = 0; record < 16 && reader.Position() < qint64(size - 1); ++record) {
            switch ((mode >> (2 * (record % 4))) & 3) {
            case 1: {
                TPointFDynArray points;
                ReadPointFArray(reader, points);
                CheckPoints(points);
                break;
            }
            case 2: {
                TGPColors colors;
                ReadColorArray(reader, colors);
                CheckColors(colors);
                break;
            }
            default: {
                const qint64 before = reader.Position();
                if (mode & 0x40) {
                    const std::unique_ptr<TGPBitmap> bitmap = ReadBitmapRecord(reader);
                    if (bitmap)
                        CheckBitmap(*bitmap);
                    else
                        Check(reader.Position() == before + 1, "absent record consumed more than its tag");
                } else if (mode & 0x80) {
                    const std::optional<QByteArray> file = ReadEncodedImageRecord(reader);
                    if (file)
                        CheckImage(ImageCodecs::Decode(*file, QSize(32, 32)));
                    else
                        Check(reader.Position() == before + 1, "absent record consumed more than its tag");
                } else {
                    const auto decoded = ReadImageRecordDecoded(reader);
                    if (decoded)
                        CheckImage(*decoded);
                    else
                        Check(reader.Position() == before + 1, "absent record consumed more than its tag");
                }
                break;
            }
            }
        }
    } catch (const EReadError&) {
        // The stream's read error: the only failure a damaged record may give.
    }
    return 0;
}
