/*
 * Turns the bytes of an AVI file into a list of decoded pictures with their timing, size and
 * background colour. Parse splits the RIFF tree with Chunks, takes the main header and the format
 * of the first video stream, and collects that stream's frame chunks. ReadAviFrames then checks
 * the limits and decodes the chunks in order, since an RLE8 or empty chunk builds on the picture
 * before it. The chunks point into the caller's bytes and own nothing, so those bytes must stay
 * alive and unchanged until decoding ends. Damage found on the way ends in Fail, with one and the
 * same message.
 */
#include "base/AviFrames.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
constexpr int MaxHeaderFrames = 100000;

[[noreturn]] void Fail()
{
    throw Exception(AviOpenErrorText());
}

// Reads without a bounds check, as do I32 and U16: the caller must have made sure that the bytes
// are there. The address need not be aligned.
quint32 U32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 I32(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

quint16 U16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

// Compares exactly four bytes, so short tags carry their trailing space, as in "AVI ".
bool IsTag(const char* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// One chunk or list of the RIFF tree: its tag (the list type for a list) and its data.
struct TChunk {
    // Four characters without a terminating zero.
    const char* Tag;
    bool List;
    const char* Data;
    // For a list, the four bytes of the list type are already taken off.
    qint64 Size;
};

// The chunks between begin and end; a length beyond the end is damage.
std::vector<TChunk> Chunks(const char* begin, const char* end)
{
    std::vector<TChunk> chunks;
    const char* p = begin;
    // A rest of fewer than 8 bytes cannot hold a chunk header and is ignored.
    while (end - p >= 8) {
        const qint64 size = U32(p + 4);
        if (size > end - p - 8)
            Fail();
        const bool list = IsTag(p, "LIST") || IsTag(p, "RIFF");
        if (list) {
            if (size < 4)
                Fail();
            chunks.push_back({p + 8, true, p + 12, size - 4});
        } else {
            chunks.push_back({p, false, p + 8, size});
        }
        // Chunks start at even offsets and the pad byte is not part of the size: size 5 advances
        // by 8 + 5 + 1 = 14. A last odd chunk that lacks its pad byte still counts, as the loop
        // then simply ends.
        p += 8 + size + (size & 1);
    }
    return chunks;
}

// Height is positive once ReadFormat returns; the sign it had in the file lives on in BottomUp.
// Palette is filled for 8 bits only and then has 256 entries.
struct TVideoFormat {
    int Width = 0;
    int Height = 0;
    bool BottomUp = true;
    int BitCount = 0;
    quint32 Compression = 0;
    std::vector<QRgb> Palette;
};

struct TAviParts {
    const char* MainHeader = nullptr;
    qint64 MainHeaderSize = 0;
    std::optional<TVideoFormat> Video;
    // Counts all streams, not just video, because the frame tags carry this number.
    int VideoStream = -1;
    std::vector<TChunk> Frames;
};

TVideoFormat ReadFormat(const TChunk& strf)
{
    if (strf.Size < 40)
        Fail();
    const char* b = strf.Data;
    const qint64 headerSize = U32(b);
    if (headerSize < 40 || headerSize > strf.Size)
        Fail();
    TVideoFormat f;
    f.Width = I32(b + 4);
    const qint32 height = I32(b + 8);
    f.BottomUp = height > 0;
    // INT32_MIN has no positive counterpart; 0 makes the range check below refuse it.
    f.Height = height == INT32_MIN ? 0 : std::abs(height);
    f.BitCount = U16(b + 14);
    f.Compression = U32(b + 16);
    if (f.Width < 1 || f.Width > AviMaxSide || f.Height < 1 || f.Height > AviMaxSide)
        Fail();
    const bool rgb =
        f.Compression == 0 && (f.BitCount == 8 || f.BitCount == 16 || f.BitCount == 24 || f.BitCount == 32);
    const bool rle8 = f.Compression == 1 && f.BitCount == 8;
    if (!rgb && !rle8)
        Fail();
    if (f.BitCount == 8) {
        qint64 colours = U32(b + 32);
        // Zero stands for the full palette. The count is then cut to the entries that the chunk
        // really holds.
        if (colours == 0 || colours > 256)
            colours = 256;
        const qint64 available = (strf.Size - headerSize) / 4;
        colours = std::min(colours, available);
        for (qint64 i = 0; i < colours; ++i) {
            const char* q = b + headerSize + 4 * i;
            // The entries are stored as blue, green, red and an unused byte.
            f.Palette.push_back(qRgb(quint8(q[2]), quint8(q[1]), quint8(q[0])));
        }
        // Missing entries become black, so the decoders can use any byte as an index without a
        // check.
        f.Palette.resize(256, qRgb(0, 0, 0));
    }
    return f;
}

// Keeps the chunks tagged with the stream number and "db" or "dc", for stream 1 "01db" and "01dc",
// and passes over others such as sound. The "rec " lists are entered in file order; the depth
// limit bounds the recursion, and lists nested deeper are left out.
void CollectFrames(const std::vector<TChunk>& chunks, TAviParts& parts, int depth)
{
    char db[4];
    char dc[4];
    // Writes two digits and a terminator, which the letters below replace.
    std::snprintf(db, 4, "%02d", parts.VideoStream % 100);
    std::memcpy(dc, db, 2);
    db[2] = 'd';
    db[3] = 'b';
    dc[2] = 'd';
    dc[3] = 'c';
    for (const TChunk& c : chunks) {
        if (c.List && IsTag(c.Tag, "rec ") && depth < 4)
            CollectFrames(Chunks(c.Data, c.Data + c.Size), parts, depth + 1);
        else if (!c.List && (std::memcmp(c.Tag, db, 4) == 0 || std::memcmp(c.Tag, dc, 4) == 0))
            parts.Frames.push_back(c);
    }
}

TAviParts Parse(const QByteArray& data)
{
    const char* begin = data.constData();
    if (data.size() < 12 || !IsTag(begin, "RIFF") || !IsTag(begin + 8, "AVI "))
        Fail();
    // A file cut short is read as far as it goes, but a chunk inside that reaches past this end
    // still fails.
    const qint64 riffSize = std::min<qint64>(U32(begin + 4), data.size() - 8);
    TAviParts parts;
    for (const TChunk& top : Chunks(begin + 12, begin + 8 + riffSize)) {
        if (top.List && IsTag(top.Tag, "hdrl")) {
            int stream = 0;
            for (const TChunk& c : Chunks(top.Data, top.Data + top.Size)) {
                if (!c.List && IsTag(c.Tag, "avih")) {
                    parts.MainHeader = c.Data;
                    parts.MainHeaderSize = c.Size;
                } else if (c.List && IsTag(c.Tag, "strl")) {
                    const std::vector<TChunk> strl = Chunks(c.Data, c.Data + c.Size);
                    const auto strh = std::find_if(strl.begin(), strl.end(),
                                                   [](const TChunk& x) { return !x.List && IsTag(x.Tag, "strh"); });
                    const auto strf = std::find_if(strl.begin(), strl.end(),
                                                   [](const TChunk& x) { return !x.List && IsTag(x.Tag, "strf"); });
                    // Only the first video stream counts. If its format is not supported the whole
                    // file is refused, and no later stream is tried.
                    if (!parts.Video && strh != strl.end() && strf != strl.end() && strh->Size >= 4
                        && IsTag(strh->Data, "vids")) {
                        parts.Video = ReadFormat(*strf);
                        parts.VideoStream = stream;
                    }
                    ++stream;
                }
            }
        } else if (top.List && IsTag(top.Tag, "movi") && parts.Video) {
            CollectFrames(Chunks(top.Data, top.Data + top.Size), parts, 0);
        }
    }
    // ReadAviFrames reads header fields up to offset 36 plus 4 bytes, hence the 40.
    if (!parts.MainHeader || parts.MainHeaderSize < 40 || !parts.Video)
        Fail();
    return parts;
}

QImage DecodeRgb(const TChunk& chunk, const TVideoFormat& f)
{
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits gives (120 + 31) / 32 = 4,
    // times 4 = 16 bytes.
    const qint64 stride = ((qint64(f.Width) * f.BitCount + 31) / 32) * 4;
    // This one check covers all the row reads below; surplus bytes are ignored.
    if (chunk.Size < stride * f.Height)
        Fail();
    QImage image(f.Width, f.Height, QImage::Format_RGB32);
    for (int y = 0; y < f.Height; ++y) {
        const char* row = chunk.Data + stride * (f.BottomUp ? f.Height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < f.Width; ++x) {
            switch (f.BitCount) {
            case 8: out[x] = f.Palette[quint8(row[x])]; break;
            case 16: {
                // Five bits per colour, red on top, stretched from 0..31 to 0..255: 16 becomes 16
                // * 255 / 31 = 131.
                const quint16 v = U16(row + 2 * x);
                out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: out[x] = qRgb(quint8(row[3 * x + 2]), quint8(row[3 * x + 1]), quint8(row[3 * x])); break;
            // Here 32 bits, as ReadFormat lets no other depth through; the fourth byte is ignored.
            default: out[x] = qRgb(quint8(row[4 * x + 2]), quint8(row[4 * x + 1]), quint8(row[4 * x])); break;
            }
        }
    }
    return image;
}

// RLE8 draws over the previous frame; rows count from the bottom.
QImage DecodeRle8(const TChunk& chunk, const TVideoFormat& f, const QImage& previous)
{
    QImage image = previous.isNull() ? QImage(f.Width, f.Height, QImage::Format_RGB32) : previous.copy();
    // The first picture has nothing beneath it, so pixels that its chunk leaves out show palette
    // entry 0.
    if (previous.isNull())
        image.fill(f.Palette[0]);
    auto put = [&](int x, int y, quint8 index) {
        // Pixels outside the picture are dropped while x runs on, so an overlong run does not wrap
        // into the next row.
        if (x >= 0 && x < f.Width && y >= 0 && y < f.Height)
            reinterpret_cast<QRgb*>(image.scanLine(f.BottomUp ? f.Height - 1 - y : y))[x] = f.Palette[index];
    };
    const auto* p = reinterpret_cast<const quint8*>(chunk.Data);
    const auto* end = p + chunk.Size;
    int x = 0;
    int y = 0;
    while (end - p >= 2 && y < f.Height) {
        const int count = p[0];
        const int code = p[1];
        p += 2;
        // A run: the bytes 5, 7 draw five pixels in colour 7.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(x++, y, quint8(code));
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            // Moves right and down without drawing; the pixels passed over keep the previous
            // frame's colours.
            if (end - p < 2)
                break;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Codes from 3 up announce that many single pixels. If they are cut off, the picture
            // stays as drawn so far.
            if (end - p < code)
                break;
            for (int i = 0; i < code; ++i)
                put(x++, y, p[i]);
            // Single pixels are padded to an even count: 3 pixels take 4 bytes.
            p += code + (code & 1);
        }
    }
    return image;
}

} // namespace

QString AviOpenErrorText()
{
    return QStringLiteral("AVI kann nicht geöffnet werden");
}

TAnimationFrames ReadAviFrames(const QByteArray& data)
{
    const TAviParts parts = Parse(data);
    const TVideoFormat& f = *parts.Video;
    TAnimationFrames frames;
    const char* h = parts.MainHeader;
    // Keeps the frame time between 10 ms and 2 s; a header value of 0 gives 10 ms.
    frames.MicroSecPerFrame = std::clamp<qint64>(U32(h), 10000, 2000000);
    // Capping before the cast keeps a huge count from turning negative; the capped value is one
    // above the limit and is refused below.
    frames.FrameCount = int(std::min<quint32>(U32(h + 16), MaxHeaderFrames + 1));
    frames.Width = I32(h + 32);
    frames.Height = I32(h + 36);
    if (frames.FrameCount < 1 || frames.FrameCount > MaxHeaderFrames || frames.Width != f.Width
        || frames.Height != f.Height || parts.Frames.empty())
        Fail();
    const qint64 framePixels = qint64(f.Width) * f.Height;
    // The smaller of the chunks found and the count declared: 100 chunks with a header count of 60
    // give 60 pictures. FrameCount keeps the header's value, so Frames can hold fewer.
    const qint64 used = std::min<qint64>(qint64(parts.Frames.size()), frames.FrameCount);
    // The total is checked before the first picture is decoded, as small chunks can expand to
    // large pictures.
    if (used * framePixels > AviMaxPixels)
        Fail();
    QImage previous;
    for (qint64 i = 0; i < used; ++i) {
        const TChunk& chunk = parts.Frames[size_t(i)];
        // An empty chunk repeats the frame before it.
        QImage image = chunk.Size == 0 && !previous.isNull() ? previous
            : f.Compression == 1                             ? DecodeRle8(chunk, f, previous)
                                                             : DecodeRgb(chunk, f);
        frames.Frames.push_back(image);
        previous = image;
    }
    // The top left pixel of the first picture. There is at least one, because an empty chunk list
    // and a count below 1 were refused above.
    frames.Background = frames.Frames.front().pixel(0, 0);
    return frames;
}

TAnimationFrames ReadAviFile(const QString& fileName)
{
    QFile file(fileName);
    // The size is checked before the file is read into memory as a whole.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        Fail();
    return ReadAviFrames(file.readAll());
}
