/*
 * Finds the compound file inside a saved object, opens it and takes the class name and the first
 * usable picture from its streams. Read drives the work: CompoundFileOf gives the span,
 * TCompoundStorage the streams, and ParseClassName and ParsePresentation decode them through a
 * TCursor. Each step that fails leaves the fields of the result filled so far, so a damaged class
 * name does not cost the picture.
 */
#include "platform/ole/OleStorage.h"

#include "platform/codepage/CodePage.h"
#include "platform/ole/CompoundStorage.h"
#include "platform/ole/OleStream.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace OleStorage {

namespace {

constexpr qsizetype ContainerHeaderBytes = 12;
// A registered clipboard format's name and a class name are short; longer ones are damage.
constexpr std::uint32_t MaxNameBytes = 4096;
const char* const PresentationPrefix = "\x02OlePres";

// Bounds-checked little-endian reading of one stream.
class TCursor {
public:
    explicit TCursor(QByteArrayView data) : FData(data) {}
    bool Ok() const { return FOk; }
    // A failed read is final: from then on nothing is left, U32 gives 0 and Bytes gives an empty
    // view. Callers can therefore read a run of fields and test Ok once at the end.
    qsizetype Left() const { return FOk ? FData.size() - FAt : 0; }
    std::uint32_t U32()
    {
        if (Left() < 4) {
            FOk = false;
            return 0;
        }
        const std::uint32_t value = qFromLittleEndian<quint32>(FData.data() + FAt);
        FAt += 4;
        return value;
    }
    QByteArrayView Bytes(std::uint32_t count)
    {
        // Compared in 64 bits before the cast, since a large count could turn negative in a 32-bit
        // qsizetype and pass the check.
        if (qint64(count) > qint64(Left())) {
            FOk = false;
            return {};
        }
        const QByteArrayView bytes = FData.sliced(FAt, qsizetype(count));
        FAt += qsizetype(count);
        return bytes;
    }

private:
    QByteArrayView FData;
    qsizetype FAt = 0;
    bool FOk = true;
};

// A clipboard format: a marker and a standard format's number, none, or the length and the
// name of a registered format (its number is 0 then).
std::uint32_t ReadClipboardFormat(TCursor& c)
{
    const std::uint32_t marker = c.U32();
    if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE)
        return c.U32();
    if (marker > MaxNameBytes) {
        c.Bytes(std::numeric_limits<std::uint32_t>::max()); // fails the cursor
        return 0;
    }
    // The name is skipped, not kept, but its bytes must be consumed so that the next field is read
    // from the right place.
    c.Bytes(marker);
    return 0;
}

// A length-prefixed single-byte string without its terminating zero.
QString ReadAnsiString(TCursor& c)
{
    const std::uint32_t length = c.U32();
    if (length > MaxNameBytes) {
        c.Bytes(std::numeric_limits<std::uint32_t>::max());
        return {};
    }
    QByteArrayView bytes = c.Bytes(length);
    // The length may count the terminating zero and bytes after it; the text ends at the first
    // zero.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes = bytes.first(zero);
    return CodePage::FromCp1252(bytes);
}

bool IsPicture(const TPresentation& p)
{
    return (p.Format == CfMetafilePict || p.Format == CfDib || p.Format == CfEnhMetafile) && !p.Data.isEmpty();
}

// The picture of a static object stored as a bitmap file: its file header dropped.
std::optional<TPresentation> BitmapFile(QByteArrayView stream)
{
    constexpr qsizetype FileHeaderBytes = 14;
    if (stream.size() <= FileHeaderBytes || !stream.startsWith("BM"))
        return std::nullopt;
    // Width and Height stay 0 because a bitmap file brings no extent here; OlePicture::Make then
    // derives it from the pixel size.
    TPresentation p;
    p.Format = CfDib;
    p.Aspect = AspectContent;
    p.Data = stream.sliced(FileHeaderBytes).toByteArray();
    return p;
}

} // namespace

std::optional<TSpan> CompoundFileOf(QByteArrayView saved)
{
    const QByteArrayView signature = OleStream::CompoundFileSignature;
    if (saved.startsWith(signature))
        return TSpan{0, saved.size()};
    if (saved.size() < ContainerHeaderBytes + signature.size()
        || saved.sliced(ContainerHeaderBytes, signature.size()) != signature)
        return std::nullopt;
    // The third header word counts the bytes after the header. With 4096 there, the saved data
    // must have at least 4108 bytes and the span is offset 12, length 4096; bytes behind it are
    // left out.
    const std::uint32_t size = qFromLittleEndian<quint32>(saved.data() + 8);
    const qsizetype left = saved.size() - ContainerHeaderBytes;
    if (size < quint32(signature.size()) || qint64(size) > qint64(left))
        return std::nullopt;
    return TSpan{ContainerHeaderBytes, qsizetype(size)};
}

std::optional<TPresentation> ParsePresentation(QByteArrayView stream)
{
    TCursor c(stream);
    TPresentation p;
    p.Format = ReadClipboardFormat(c);
    const std::uint32_t deviceSize = c.U32();
    // The device size includes its own four bytes: 4 means that no device follows, and 52 that 48
    // more bytes are skipped. Values below 4 would wrap around in the subtraction.
    if (c.Ok() && deviceSize < 4)
        return std::nullopt;
    c.Bytes(deviceSize - 4); // the target device
    p.Aspect = c.U32();
    c.U32(); // index
    c.U32(); // advise flags
    c.U32(); // reserved
    p.Width = std::int32_t(c.U32());
    p.Height = std::int32_t(c.U32());
    const std::uint32_t size = c.U32();
    const QByteArrayView data = c.Bytes(size);
    // This one test covers all the reads above, including a data size larger than the rest of the
    // stream.
    if (!c.Ok())
        return std::nullopt;
    p.Data = data.toByteArray();
    return p;
}

QString ParseClassName(QByteArrayView compObj)
{
    constexpr std::uint32_t HeaderBytes = 28;
    TCursor c(compObj);
    c.Bytes(HeaderBytes);
    const QString userType = ReadAnsiString(c);
    ReadClipboardFormat(c);
    const QString progId = c.Left() > 0 ? ReadAnsiString(c) : QString();
    // A failure after the user type still leaves that name usable; if the user type itself could
    // not be read, it is empty.
    if (!c.Ok())
        return userType.trimmed();
    return (progId.trimmed().isEmpty() ? userType : progId).trimmed();
}

TStoredObject Read(QByteArrayView saved)
{
    TStoredObject object;
    if (saved.size() > MaxObjectBytes)
        return object;
    const std::optional<TSpan> span = CompoundFileOf(saved);
    if (!span)
        return object;
    const auto storage = TCompoundStorage::Open(saved.sliced(span->Offset, span->Length));
    if (!storage)
        return object;
    object.Readable = true;
    // The literal is split because C is a hexadecimal digit and would otherwise become part of the
    // \x01 escape.
    if (const auto compObj = storage->Stream("\x01"
                                             "CompObj",
                                             MaxNameBytes * 4))
        object.ClassName = ParseClassName(*compObj);
    std::vector<std::string> names;
    for (const std::string& name : storage->ChildNames())
        if (name.rfind(PresentationPrefix, 0) == 0)
            names.push_back(name);
    // The file may list the streams in another order; sorting puts OlePres000 before OlePres001,
    // so the lowest number wins.
    std::sort(names.begin(), names.end());
    if (names.size() > size_t(MaxPresentations))
        names.resize(size_t(MaxPresentations));
    // Added after the cut to MaxPresentations, so it is tried even when that many presentations
    // exist, and last, so that a presentation goes before it.
    names.push_back("CONTENTS");
    for (const std::string& name : names) {
        const auto stream = storage->Stream(name.c_str(), span->Length);
        if (!stream)
            continue;
        std::optional<TPresentation> p = ParsePresentation(*stream);
        const bool contents = name == "CONTENTS";
        // CONTENTS is tried as a presentation first; only if that gives no picture is it taken for
        // a bitmap file.
        if ((!p || !IsPicture(*p)) && contents)
            p = BitmapFile(*stream);
        // A static object has no other picture than its contents, whatever aspect they name.
        if (p && (p->Aspect == AspectContent || contents) && IsPicture(*p)) {
            object.Picture = std::move(p);
            break;
        }
    }
    return object;
}

} // namespace OleStorage
