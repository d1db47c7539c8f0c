// Reads the picture records from arbitrary typed value streams: the memory picture list of a
// document, pasted memory pictures and picture records of every version, with and without the
// vignette part and in both data forms.
//
// The first input byte chooses the reader (bits 0-1: 0 the memory picture list followed by a
// picture record, 1 a picture record, 2 a pasted record, 3 a picture field's record), the
// version read (bits 2-6: minor versions 0 to 31) and the full-data form (bit 7). A record that
// reads must write again and read back to the same bytes; a damaged one may only raise the
// stream's read error and must leave nothing behind.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "base/Zentral.h"
#include "drawing/BildInfo.h"
#include "drawing/GdiPStuff.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray Written(const TBild& picture, bool withVignette)
{
    TWriter writer;
    picture.WriteToWriter(writer, withVignette);
    return writer.TakeData();
}

// A current record read back and written again gives the same bytes.
void CheckRoundTrip(const TBild& picture, bool withVignette)
{
    const QByteArray first = Written(picture, withVignette);
    TBild again;
    TReader reader(first);
    again.ReadFromReader(reader, ProgMinorVersion, withVignette);
    Check(reader.Position() == first.size(), "a written record reads back shorter or longer");
    Check(Written(again, withVignette) == first, "a written record reads back differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    const int kind = mode & 3;
    const int version = (mode >> 2) & 31;
    const bool full = (mode & 0x80) != 0;
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = version;
    FullPictureRead = full;
    TReader reader(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        if (kind == 0)
            MemBilder().ReadFromReader(reader);
        if (kind == 2) {
            if (TMemBild* picture = MemBilder().ReadShared(reader))
                picture->Release();
        } else {
            const bool withVignette = kind == 3;
            TBild picture;
            picture.ReadFromReader(reader, version, withVignette);
            FullPictureRead = false;
            CheckRoundTrip(picture, withVignette);
            FullPictureWrite = true;
            CheckRoundTrip(picture, withVignette);
            FullPictureWrite = false;
            TGPBitmap target(40, 30, TPixelFormat::Format32bppARGB);
            {
                auto graphics = TMyGraphics::CreateBitmap(&target);
                picture.DrawEx(*graphics, TGPRectF{1, 1, 38, 28}, 1, 1, 15, false);
            }
        }
    } catch (const EReadError&) {
        // The stream's read error: the only failure damaged data may give.
    }
    FullPictureRead = FullPictureWrite = false;
    Check(PicturesList().empty(), "a picture was left behind");
    MemBilder().Clear();
    Check(MemImages().GetCount() == 0, "a render entry was left behind");
    return 0;
}
