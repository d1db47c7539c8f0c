#pragma once
// The file of the platform's PDF writer as the finishing pass reads it: where each object's
// value and data stand, values read again on demand; objects given a new value or new data are
// held beside the bytes read, new data beyond a bound in a file of their own (PdfSpill.h). With
// one zlib state for inflating and deflating streams, and a walk over the references of a value.
//
// Contract: Read() accepts only the complete file of the platform's writer (one cross-reference
// table, no encryption, no update section, generation 0, its catalogue present) and reads
// nothing beyond the bytes; every count from the file is checked against the bytes that are
// there before it is used, the highest object number too (tables are sized by it). Values are
// views into the bytes read (or into an object's new value), which outlive them. Nothing here
// throws.
#include "platform/printing/PdfMemory.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfSpill.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

namespace PdfFile {

using PdfSyntax::TLexer;
using PdfSyntax::TToken;
using PdfSyntax::TTokenKind;
using PdfSyntax::TValue;

constexpr int MaxObjects = 1 << 24;
constexpr int ContentLevel = 9;

class TZlib;

// The steps of the finishing pass in their order, for its account of its work (TFile::Worked).
enum class TStep {
    ReadObjects,
    ForeseeContents,
    ReadContents,
    WriteContents,
    UnicodeMaps,
    ShareObjects,
    WriteObjects,
    Count
};

// One object of the file: where its value (of a stream: the dictionary) and its data stand, and
// where a new value or new data stand among the file's new bytes. Values are read again when
// needed, so that a file of many objects costs little memory (48 bytes an object).
struct TObject {
    qsizetype BodyBegin = 0;
    qsizetype BodyEnd = 0;
    qsizetype DataBegin = 0;
    qsizetype DataLength = -1;
    int NewBody = -1; // -1: the value as read
    int NewData = -1; // -1: the data as read
    bool Present = false;
    bool IsStream = false;
    // A stream the pass reads through (a page content, a Unicode map) that unpacks beyond the read
    // bound: it is kept as it stands and not unpacked again.
    bool BeyondRead = false;
};

class TFile {
public:
    explicit TFile(QByteArrayView pdf) : FPdf(pdf) {}

    bool Read()
    {
        if (!FPdf.startsWith("%PDF-"))
            return false;
        if (!ReadCrossReference() || !ReadObjects() || !ReadStreamLengths())
            return false;
        // The catalogue is there, or there is no document.
        const TObject* root = ObjectOf(FTrailer.Find("/Root")->Number);
        return root && !root->IsStream;
    }

    TObject* ObjectOf(int number)
    {
        return number > 0 && number < int(FObjects.size()) && FObjects[number].Present ? &FObjects[number] : nullptr;
    }
    const TObject* ObjectOf(int number) const { return const_cast<TFile*>(this)->ObjectOf(number); }
    QByteArrayView BodyOf(const TObject& object) const
    {
        return object.NewBody >= 0 ? FNew.Value(object.NewBody)
                                   : FPdf.sliced(object.BodyBegin, object.BodyEnd - object.BodyBegin);
    }
    // Gives an object a new value (of a stream: a new dictionary, /Length left to the writer).
    void SetBody(int number, QByteArray body)
    {
        if (TObject* object = ObjectOf(number))
            FNew.SetValue(object->NewBody, std::move(body));
    }
    // Gives a stream new data (its dictionary's filter must fit it). They are kept until the
    // file is written: in memory within the bound of new bytes, else in the spill.
    void SetData(int number, QByteArray data)
    {
        if (TObject* object = ObjectOf(number); object && object->IsStream)
            FNew.SetData(object->NewData, std::move(data));
    }
    // The stream's data as read again.
    void ClearData(int number)
    {
        if (TObject* object = ObjectOf(number); object && object->NewData >= 0) {
            FNew.ClearData(object->NewData);
            object->NewData = -1;
        }
    }
    // The value of the object (of a stream: its dictionary); std::nullopt for none, and for one of
    // more than maxNodes values (of which no more is read: a value that may only be small, read
    // for each of many referrers, costs no more than that however large it is).
    std::optional<TValue> ValueOf(int number, qsizetype maxNodes = PdfSyntax::MaxNodes) const
    {
        const TObject* object = ObjectOf(number);
        if (!object)
            return std::nullopt;
        TLexer lexer(BodyOf(*object));
        auto value = PdfSyntax::ReadValue(lexer, 0, maxNodes);
        FValueBytesRead += lexer.Position();
        return value;
    }
    // The bytes of the values read into trees so far, each time one was (an account of the
    // pass's work on values: it grows with the file, not with the square of its objects).
    qint64 ValueBytesRead() const { return FValueBytesRead; }
    // The objects the value of the object refers to (of a stream: its dictionary, without its
    // /Length), in their order as WalkValue finds them, a run of references to one object told
    // once. They are listed for all objects by one walk over the file at the first call and kept
    // while they take at most MaxListedReferences entries (a file of more, and an object given a
    // new value, is walked again each time). A number beyond the file's may be among them.
    std::span<const int> ReferencesOf(int number, std::vector<int>& scratch) const;
    // Whether the references are listed (see ReferencesOf), for tests.
    bool ReferencesListed() const { return FListed == TListed::Yes; }
    static constexpr qint64 MaxListedReferences = qint64(1) << 23;

    // The bytes the new values and data hold in memory now, and at most so far.
    qint64 NewBytes() const { return FNew.Held(); }
    qint64 NewBytesPeak() const { return FNew.HeldPeak(); }
    // New data beyond the bytes go to the spill the opener makes (see PdfSpill.h).
    void SetNewBytesBound(qint64 bytes, PdfSpill::TOpen spill) { FNew.SetBound(bytes, std::move(spill)); }
    // The most bytes the spill held, and whether it failed (the file cannot then be written).
    qint64 SpilledPeak() const { return FNew.SpilledPeak(); }
    bool SpillFailed() const { return FNew.Failed(); }
    // The value itself, or for a reference the value of the (non-stream) object it names (of at
    // most maxNodes values).
    std::optional<TValue> Resolve(const TValue* value, qsizetype maxNodes = PdfSyntax::MaxNodes) const
    {
        if (!value)
            return std::nullopt;
        if (value->Kind != TValue::Ref)
            return *value;
        const TObject* object = ObjectOf(value->Number);
        if (!object || object->IsStream)
            return std::nullopt;
        return ValueOf(value->Number, maxNodes);
    }
    // The stream's data: where they stand in the file or in memory, or read back from the spill
    // into the buffer (an empty view when the spill fails: SpillFailed()).
    QByteArrayView DataOf(const TObject& object, QByteArray& buffer) const
    {
        return object.NewData >= 0 ? FNew.Data(object.NewData, buffer)
                                   : FPdf.sliced(object.DataBegin, object.DataLength);
    }
    qsizetype DataSizeOf(const TObject& object) const
    {
        return object.NewData >= 0 ? FNew.DataSize(object.NewData) : object.DataLength;
    }
    // qHash of the stream's data with seed 0 (of new data learnt when they were set).
    std::size_t DataHashOf(const TObject& object) const
    {
        return object.NewData >= 0 ? FNew.DataHash(object.NewData)
                                   : qHash(FPdf.sliced(object.DataBegin, object.DataLength), 0);
    }
    int Count() const { return int(FObjects.size()); }
    const TValue& Trailer() const { return FTrailer; }
    QByteArrayView Pdf() const { return FPdf; }
    int ObjectsRead() const { return FRead; }

    // The bytes all inflating of the file's streams may make together (a bound on the work of
    // a file whose streams unpack to far more than it holds): every stream inflated counts, each
    // time it is; once a stream would take the file beyond the bound, it and every later one
    // fail, and OverInflateBound() holds.
    void SetInflateBound(qint64 bound) { FInflateBound = bound; }
    // One whole zlib stream through the zlib state, to at most limit bytes and within the bound
    // (TZlib::Inflate otherwise).
    bool Inflate(TZlib& zlib, QByteArrayView data, qsizetype limit, QByteArray& out) const;
    // Whether inflating that many bytes more stays within the bound; when not, the bound counts
    // as passed (OverInflateBound) and nothing more is inflated.
    bool ForeseeInflating(qint64 bytes) const
    {
        if (bytes > FInflateBound - FInflated)
            FOverInflateBound = true;
        return !FOverInflateBound;
    }
    // Counts bytes made otherwise than by Inflate as inflated: what a stream unpacked to learn
    // its size made, or what a Unicode map's ranges stand for when they are set code by code.
    // False, and the bound counts as passed, when they take the file beyond it (they are then
    // not counted: the caller made no more than the bound's room and one byte, or nothing).
    bool CountInflated(qint64 bytes) const
    {
        if (FOverInflateBound || bytes > FInflateBound - FInflated) {
            FOverInflateBound = true;
            return false;
        }
        FInflated += bytes;
        return true;
    }
    // The bytes still to be inflated within the bound.
    qint64 InflateRoom() const { return FOverInflateBound ? 0 : std::max<qint64>(0, FInflateBound - FInflated); }
    bool OverInflateBound() const { return FOverInflateBound; }
    qint64 Inflated() const { return FInflated; }
    // The bytes a stream that the pass reads through (a page content, a Unicode map) may unpack
    // to; a larger one is kept as it stands, and no more than this much of it is unpacked.
    void SetReadBound(qint64 bound) { FReadBound = std::max<qint64>(bound, 0); }
    // The highest object number of a file that is read (a file numbering more is not read).
    void SetObjectBound(qint64 bound) { FObjectBound = std::clamp<qint64>(bound, 0, MaxObjects); }
    qint64 ReadBound() const { return FReadBound; }
    // Learns what reading a stream through will inflate (times over: a content is unpacked to be
    // read and again to be written) by unpacking it once without keeping it, no further than the
    // bound of such a stream and a byte, nor than the room that the file's bound leaves beside the
    // bytes foreseen so far (total): a stream beyond the bound is marked BeyondRead and what was
    // unpacked of it counts as inflated; any other adds its bytes times over to total. False when
    // the file passes its bound (OverInflateBound).
    bool ForeseeReading(TZlib& zlib, int number, QByteArrayView packed, qint64 bound, int times, qint64& total);

    // The bytes the pass's tables hold (PdfMemory.h), counted by readers that only look at the file.
    PdfMemory::THeld& Held() const { return FHeld; }

    // The pass's account of its work, for a display of its progress: a step tells, before each of
    // the things it goes over (page contents, pages, maps, objects), how many of them it has done
    // (done of total).
    using TWorkReport = std::function<void(TStep step, qint64 done, qint64 total)>;
    void SetWorkReport(TWorkReport report) { FWorkReport = std::move(report); }
    void Worked(TStep step, qint64 done, qint64 total) const
    {
        if (FWorkReport)
            FWorkReport(step, done, total);
    }

private:
    bool ReadCrossReference()
    {
        const qsizetype tail = std::max<qsizetype>(0, FPdf.size() - 1024);
        const qsizetype at = QByteArrayView(FPdf).sliced(tail).lastIndexOf("startxref");
        if (at < 0)
            return false;
        TLexer lexer(FPdf, tail + at + 9);
        const TToken offsetToken = lexer.Next();
        if (offsetToken.Kind != TTokenKind::Integer)
            return false;
        bool ok = false;
        const qsizetype offset = lexer.Text(offsetToken).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= FPdf.size())
            return false;
        lexer.Seek(offset);
        TToken token = lexer.Next();
        if (token.Kind != TTokenKind::Keyword || lexer.Text(token) != "xref")
            return false;
        for (;;) {
            token = lexer.Next();
            if (token.Kind == TTokenKind::Keyword && lexer.Text(token) == "trailer")
                break;
            const TToken countToken = lexer.Next();
            if (token.Kind != TTokenKind::Integer || countToken.Kind != TTokenKind::Integer)
                return false;
            const long long first = lexer.Text(token).toLongLong();
            const long long count = lexer.Text(countToken).toLongLong();
            // An entry takes 20 bytes: no more entries than bytes for them. The tables are sized
            // by the highest number, so it too must be one the bytes can hold: the platform's
            // writer numbers its objects from 1 without a gap, one table line each.
            if (first < 0 || count < 0 || first + count > MaxObjects || first + count - 1 > FObjectBound
                || count > (FPdf.size() - lexer.Position()) / 18 || first + count > FPdf.size() / 18 + 1)
                return false;
            if (qsizetype(first + count) > qsizetype(FOffsets.size()))
                FOffsets.resize(first + count, -1);
            for (long long i = 0; i < count; ++i) {
                const TToken where = lexer.Next(), generation = lexer.Next(), use = lexer.Next();
                if (where.Kind != TTokenKind::Integer || generation.Kind != TTokenKind::Integer
                    || use.Kind != TTokenKind::Keyword)
                    return false;
                if (lexer.Text(use) == "n") {
                    if (lexer.Text(generation).toLongLong() != 0)
                        return false;
                    FOffsets[first + i] = lexer.Text(where).toLongLong();
                } else if (lexer.Text(use) != "f") {
                    return false;
                }
            }
        }
        auto trailer = PdfSyntax::ReadValue(lexer);
        if (!trailer || trailer->Kind != TValue::Dict)
            return false;
        for (const char* refused : {"/Prev", "/Encrypt", "/XRefStm"})
            if (trailer->Find(refused))
                return false;
        const TValue* root = trailer->Find("/Root");
        if (!root || root->Kind != TValue::Ref)
            return false;
        FTrailer = std::move(*trailer);
        return true;
    }

    bool ReadObjects()
    {
        FObjects.resize(FOffsets.size());
        // The references of the objects listed while they are read (see ReferencesOf).
        FListed = TListed::Yes;
        FReferencesBegin.assign(FOffsets.size() + 1, 0);
        std::vector<int> found;
        for (std::size_t n = 1; n < FOffsets.size(); ++n) {
            if (FListed == TListed::Yes)
                FReferencesBegin[n] = quint32(FReferences.size());
            Worked(TStep::ReadObjects, qint64(n), qint64(FOffsets.size()));
            const qsizetype offset = FOffsets[n];
            if (offset < 0)
                continue;
            if (offset >= FPdf.size())
                return false;
            TLexer lexer(FPdf, offset);
            const TToken number = lexer.Next(), generation = lexer.Next(), obj = lexer.Next();
            if (number.Kind != TTokenKind::Integer || lexer.Text(number).toLongLong() != qint64(n)
                || generation.Kind != TTokenKind::Integer || obj.Kind != TTokenKind::Keyword
                || lexer.Text(obj) != "obj")
                return false;
            TObject& object = FObjects[n];
            const TToken first = lexer.Next();
            lexer.Seek(first.Begin);
            object.BodyBegin = first.Begin;
            found.clear();
            if (!PdfSyntax::SkipValue(lexer, found))
                return false;
            object.BodyEnd = lexer.Position();
            object.Present = true;
            const TToken next = lexer.Next();
            if (next.Kind != TTokenKind::Keyword)
                return false;
            if (lexer.Text(next) == "stream") {
                if (first.Kind != TTokenKind::DictOpen)
                    return false;
                qsizetype begin = next.End;
                if (begin < FPdf.size() && FPdf[begin] == '\r')
                    ++begin;
                if (begin >= FPdf.size() || FPdf[begin] != '\n')
                    return false;
                object.IsStream = true;
                object.DataBegin = begin + 1;
            } else if (lexer.Text(next) != "endobj") {
                return false;
            }
            ++FRead;
            if (FListed == TListed::Yes)
                ListReferencesOf(object, found);
        }
        if (FListed == TListed::Yes)
            FReferencesBegin.back() = quint32(FReferences.size());
        FOffsets = std::vector<qsizetype>(); // known to the objects now
        return true;
    }

    // Lists the references of an object just read (found: those of its value as the check of
    // its syntax found them), as ReferencesOf tells them; a stream's dictionary is walked again
    // (its /Length is left out), and a number beyond MaxObjects is none.
    void ListReferencesOf(const TObject& object, const std::vector<int>& found);

    bool ReadStreamLengths()
    {
        for (std::size_t n = 1; n < FObjects.size(); ++n) {
            TObject& object = FObjects[n];
            if (!object.IsStream)
                continue;
            const auto dict = ValueOf(int(n));
            const auto length = dict ? Resolve(dict->Find("/Length"), 1) : std::nullopt;
            const auto bytes = length ? length->AsInteger() : std::nullopt;
            if (!bytes || *bytes < 0 || *bytes > FPdf.size() - object.DataBegin)
                return false;
            object.DataLength = qsizetype(*bytes);
            TLexer lexer(FPdf, object.DataBegin + object.DataLength);
            const TToken end = lexer.Next(), endobj = lexer.Next();
            if (end.Kind != TTokenKind::Keyword || lexer.Text(end) != "endstream" || endobj.Kind != TTokenKind::Keyword
                || lexer.Text(endobj) != "endobj")
                return false;
        }
        return true;
    }

    void ListReferences() const;

    QByteArrayView FPdf;
    std::vector<qsizetype> FOffsets;
    enum class TListed { NotYet, Yes, No };
    mutable TListed FListed = TListed::NotYet;
    mutable std::vector<quint32> FReferencesBegin; // of each object in FReferences, and the end
    mutable std::vector<int> FReferences;
    std::vector<TObject> FObjects;
    PdfSpill::TNewBytes FNew; // new values and data of objects
    mutable qint64 FValueBytesRead = 0;
    TValue FTrailer;
    int FRead = 0;
    // The account of inflating, kept by readers that only look at the file.
    qint64 FInflateBound = std::numeric_limits<qint64>::max();
    mutable qint64 FInflated = 0;
    mutable bool FOverInflateBound = false;
    qint64 FReadBound = std::numeric_limits<qint64>::max();
    qint64 FObjectBound = MaxObjects;
    TWorkReport FWorkReport;
    mutable PdfMemory::THeld FHeld;
};

// Unpacking and packing of page contents with one zlib state each for the whole file (a state
// made and freed per page costs more than packing a page of labels).
class TZlib {
public:
    TZlib()
    {
        FInflateReady = inflateInit(&FInflate) == Z_OK;
        FDeflateReady = deflateInit(&FDeflate, ContentLevel) == Z_OK;
    }
    ~TZlib()
    {
        if (FInflateReady)
            inflateEnd(&FInflate);
        if (FDeflateReady)
            deflateEnd(&FDeflate);
    }
    TZlib(const TZlib&) = delete;
    TZlib& operator=(const TZlib&) = delete;

    // The bytes of one whole zlib stream; false when it is damaged, cut short or unpacks to more
    // than the limit (then OverLimit()). Made() tells the bytes it unpacked, kept or not.
    bool Inflate(QByteArrayView data, qsizetype limit, QByteArray& out)
    {
        FMade = 0;
        FOverLimit = false;
        if (!FInflateReady || inflateReset(&FInflate) != Z_OK || data.size() > std::numeric_limits<uInt>::max())
            return false;
        out.resize(std::min<qsizetype>(limit, std::max<qsizetype>(4096, data.size() * 8)));
        FInflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        FInflate.avail_in = uInt(data.size());
        qsizetype& made = FMade;
        for (;;) {
            if (made == out.size()) {
                if (out.size() >= limit) {
                    FOverLimit = true;
                    return false;
                }
                out.resize(std::min<qsizetype>(limit, out.size() * 2));
            }
            const qsizetype room = std::min<qsizetype>(out.size() - made, std::numeric_limits<uInt>::max());
            FInflate.next_out = reinterpret_cast<Bytef*>(out.data() + made);
            FInflate.avail_out = uInt(room);
            const int status = inflate(&FInflate, Z_NO_FLUSH);
            made += room - FInflate.avail_out;
            if (status == Z_STREAM_END) {
                out.truncate(made);
                return true;
            }
            if (status != Z_OK && !(status == Z_BUF_ERROR && FInflate.avail_out == 0))
                return false;
        }
    }
    bool OverLimit() const { return FOverLimit; }
    qsizetype Made() const { return FMade; }

    // How many bytes one zlib stream unpacks to, at most the limit, learnt without keeping them;
    // of a damaged stream the bytes before the damage.
    qint64 InflatedSize(QByteArrayView data, qint64 limit)
    {
        if (!FInflateReady || inflateReset(&FInflate) != Z_OK || data.size() > std::numeric_limits<uInt>::max())
            return 0;
        FInflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        FInflate.avail_in = uInt(data.size());
        std::vector<Bytef>& scratch = FScratch;
        scratch.resize(std::size_t(1) << 16);
        qint64 made = 0;
        while (made < limit) {
            FInflate.next_out = scratch.data();
            FInflate.avail_out = uInt(scratch.size());
            const int status = inflate(&FInflate, Z_NO_FLUSH);
            made += qint64(scratch.size() - FInflate.avail_out);
            if (status != Z_OK)
                break;
        }
        return std::min(made, limit);
    }

    bool Deflate(QByteArrayView data, QByteArray& out) { return Deflate(std::vector<QByteArrayView>{data}, out); }
    // The pieces one after the other packed as one stream, without joining them first.
    bool Deflate(const std::vector<QByteArrayView>& pieces, QByteArray& out)
    {
        qsizetype size = 0;
        for (const QByteArrayView& piece : pieces)
            size += piece.size();
        if (!FDeflateReady || deflateReset(&FDeflate) != Z_OK || size > std::numeric_limits<uInt>::max())
            return false;
        // Packed into the room zlib may need, then handed over in an array of its own size: a
        // page content's new data is kept until the file is written, and the room of its
        // unpacked size would be kept with it. The room is kept for the next stream while it is
        // small.
        QByteArray& room = FRoom;
        room.resize(qsizetype(deflateBound(&FDeflate, uLong(size))));
        FDeflate.next_out = reinterpret_cast<Bytef*>(room.data());
        FDeflate.avail_out = uInt(room.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            FDeflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pieces[i].data()));
            FDeflate.avail_in = uInt(pieces[i].size());
            if (i + 1 < pieces.size() && !pieces[i].isEmpty()
                && (deflate(&FDeflate, Z_NO_FLUSH) != Z_OK || FDeflate.avail_in != 0))
                return false;
        }
        if (deflate(&FDeflate, Z_FINISH) != Z_STREAM_END)
            return false;
        out = QByteArray(room.constData(), room.size() - qsizetype(FDeflate.avail_out));
        if (room.capacity() > KeptRoom)
            room = QByteArray();
        return true;
    }

private:
    static constexpr qsizetype KeptRoom = qsizetype(1) << 20;

    z_stream FInflate{};
    z_stream FDeflate{};
    bool FInflateReady = false;
    bool FDeflateReady = false;
    qsizetype FMade = 0;
    bool FOverLimit = false;
    std::vector<Bytef> FScratch;
    QByteArray FRoom; // what Deflate packs into
};

inline bool TFile::ForeseeReading(TZlib& zlib, int number, QByteArrayView packed, qint64 bound, int times,
                                  qint64& total)
{
    TObject* object = ObjectOf(number);
    if (!object || object->BeyondRead)
        return ForeseeInflating(total);
    // No more than the room left and a byte: a stream that needs more passes the bound.
    const qint64 room = std::max<qint64>(0, InflateRoom() - total);
    const qint64 size = zlib.InflatedSize(packed, std::min(bound, room) + 1);
    if (size > bound) {
        object->BeyondRead = true;
        if (!CountInflated(size))
            return false;
    } else {
        total += times * size;
    }
    return ForeseeInflating(total);
}

inline bool TFile::Inflate(TZlib& zlib, QByteArrayView data, qsizetype limit, QByteArray& out) const
{
    if (FOverInflateBound)
        return false;
    const qint64 room = std::max<qint64>(0, FInflateBound - FInflated);
    const bool boundFirst = room < limit;
    const bool inflated = zlib.Inflate(data, qsizetype(std::min<qint64>(limit, room)), out);
    FInflated += zlib.Made();
    if (!inflated && boundFirst && zlib.OverLimit())
        FOverInflateBound = true;
    return inflated;
}

// Walks the value of an object (of a stream: its dictionary) token by token: every reference
// "n 0 R" is handed to refer, which answers the number to write (0: the object is gone, null);
// the /Length of a stream dictionary is left out (it is written from the data). With out, the
// value is written there with single spaces between tokens and none inside brackets.
template <typename TRefer>
void WalkValue(QByteArrayView body, bool streamDict, TRefer&& refer, QByteArray* out)
{
    TLexer lexer(body);
    int depth = 0;
    bool space = false;
    // The text gathered in a buffer of the thread's and added to out at the end (an addition to an
    // array for every token costs more than reading it).
    thread_local std::string text;
    if (out)
        text.clear();
    auto write = [&](QByteArrayView token, bool separate) {
        if (!out)
            return;
        if (space && separate)
            text += ' ';
        text.append(token.data(), std::size_t(token.size()));
    };
    struct TAdd {
        QByteArray* Out;
        ~TAdd()
        {
            if (!Out)
                return;
            Out->append(text.data(), qsizetype(text.size()));
            if (text.capacity() > (std::size_t(1) << 20))
                text = std::string();
        }
    } add{out};
    for (TToken token = lexer.Next(); token.Kind != TTokenKind::End; token = lexer.Next()) {
        switch (token.Kind) {
        case TTokenKind::ArrayOpen:
        case TTokenKind::DictOpen:
            write(lexer.Text(token), true);
            ++depth;
            space = false;
            continue;
        case TTokenKind::ArrayClose:
        case TTokenKind::DictClose:
            write(lexer.Text(token), false);
            --depth;
            space = true;
            continue;
        case TTokenKind::Name:
            if (streamDict && depth == 1 && lexer.Text(token) == "/Length") {
                PdfSyntax::SkipValue(lexer);
                continue;
            }
            break;
        case TTokenKind::Integer: {
            const qsizetype back = lexer.Position();
            if (!PdfSyntax::MayBeReference(lexer.Bytes(), back))
                break;
            const TToken generation = lexer.Next(), r = lexer.Next();
            if (generation.Kind == TTokenKind::Integer && r.Kind == TTokenKind::Keyword && lexer.Text(r) == "R") {
                const QByteArrayView digits = lexer.Text(token);
                long long number = 0;
                const char* from = digits.data() + (digits.startsWith('+') ? 1 : 0);
                const auto [end, error] = std::from_chars(from, digits.data() + digits.size(), number);
                const bool ok = error == std::errc() && end == digits.data() + digits.size();
                const int to = ok && number > 0 && number < MaxObjects ? refer(int(number)) : 0;
                if (out) {
                    char text[24];
                    const qsizetype length = to > 0 ? std::to_chars(text, text + 12, to).ptr - text : 0;
                    if (to > 0)
                        std::memcpy(text + length, " 0 R", 4);
                    write(to > 0 ? QByteArrayView(text, length + 4) : QByteArrayView("null"), true);
                }
                space = true;
                continue;
            }
            lexer.Seek(back);
            break;
        }
        default: break;
        }
        write(lexer.Text(token), true);
        space = true;
    }
}

// The references of a value as WalkValue reports them, a run of references to one object once.
template <typename TTell>
void WalkReferences(QByteArrayView body, bool streamDict, TTell&& tell)
{
    int last = 0;
    WalkValue(
        body, streamDict,
        [&](int to) {
            if (to != last)
                tell(to);
            last = to;
            return to;
        },
        nullptr);
}

inline void TFile::ListReferencesOf(const TObject& object, const std::vector<int>& found)
{
    int last = 0;
    const auto list = [&](int to) {
        if (FListed != TListed::Yes || to == last || to >= MaxObjects)
            return;
        last = to;
        if (qint64(FReferences.size()) >= MaxListedReferences) {
            FListed = TListed::No;
            FReferences = std::vector<int>();
            FReferencesBegin = std::vector<quint32>();
            return;
        }
        FReferences.push_back(to);
    };
    if (object.IsStream)
        WalkReferences(BodyOf(object), true, list);
    else
        for (const int to : found)
            if (FListed == TListed::Yes)
                list(to);
}

inline void TFile::ListReferences() const
{
    FListed = TListed::No;
    std::vector<quint32> begin(FObjects.size() + 1, 0);
    std::vector<int> references;
    bool over = false;
    for (std::size_t n = 1; n < FObjects.size() && !over; ++n) {
        begin[n] = quint32(references.size());
        const TObject& object = FObjects[n];
        if (!object.Present)
            continue;
        WalkReferences(BodyOf(object), object.IsStream, [&](int to) {
            if (qint64(references.size()) >= MaxListedReferences)
                over = true;
            else
                references.push_back(to);
        });
    }
    if (over)
        return;
    begin[FObjects.size()] = quint32(references.size());
    references.shrink_to_fit();
    FReferencesBegin = std::move(begin);
    FReferences = std::move(references);
    FListed = TListed::Yes;
}

inline std::span<const int> TFile::ReferencesOf(int number, std::vector<int>& scratch) const
{
    const TObject* object = ObjectOf(number);
    if (!object)
        return {};
    if (FListed == TListed::NotYet)
        ListReferences();
    if (FListed == TListed::Yes && object->NewBody < 0) {
        const std::size_t first = FReferencesBegin[std::size_t(number)];
        return std::span<const int>(FReferences).subspan(first, FReferencesBegin[std::size_t(number) + 1] - first);
    }
    scratch.clear();
    WalkReferences(BodyOf(*object), object->IsStream, [&](int to) { scratch.push_back(to); });
    return scratch;
}

// The data of a stream object with its filter undone: as it stands without a filter, inflated
// for /FlateDecode without parameters (within the file's bound), in either case of at most limit
// bytes; std::nullopt for a larger one, for any other filter, for damage and for an object that is
// no stream.
inline std::optional<QByteArray> StreamData(const TFile& file, int number, TZlib& zlib, qsizetype limit)
{
    const TObject* object = file.ObjectOf(number);
    const auto dict = object && object->IsStream ? file.ValueOf(number) : std::nullopt;
    if (!dict || dict->Kind != TValue::Dict || dict->Find("/DecodeParms"))
        return std::nullopt;
    const TValue* filter = dict->Find("/Filter");
    if (!filter && file.DataSizeOf(*object) > limit)
        return std::nullopt;
    QByteArray buffer;
    const QByteArrayView packed = file.DataOf(*object, buffer);
    if (file.SpillFailed())
        return std::nullopt;
    if (!filter)
        return packed.size() <= limit ? std::optional(packed.toByteArray()) : std::nullopt;
    QByteArray data;
    if (!filter->IsName("/FlateDecode") || !file.Inflate(zlib, packed, limit, data))
        return std::nullopt;
    return data;
}

// For each object, the reached objects that refer to it, each once, in the order of their
// numbers: one list of all references with where each object's part begins (4 bytes an object
// and 4 a reference), not a list an object, and an object's referrers found without a search.
class TReferrers {
public:
    // The most references listed: a file of more (some 10 bytes of the file each, so a file of
    // more than some 160 MB of nothing but references) lists none.
    static constexpr qint64 MaxReferences = qint64(1) << 24;

    // The objects that refer to the object; none for a number beyond the file's.
    std::span<const int> Of(int number) const
    {
        if (number <= 0 || std::size_t(number) + 1 >= FBegin.size())
            return {};
        const std::size_t first = std::size_t(FBegin[std::size_t(number)]);
        return std::span<const int>(FFrom).subspan(first, std::size_t(FBegin[std::size_t(number) + 1]) - first);
    }
    // Whether from, and from alone, refers to the object.
    bool Only(int number, int from) const
    {
        const std::span<const int> referrers = Of(number);
        return referrers.size() == 1 && referrers[0] == from;
    }
    // Whether the references were listed (not: the file holds more than MaxReferences).
    bool Listed() const { return !FBegin.empty(); }

    // Lists the references among the reached objects (walked twice: counted, then listed).
    void List(const TFile& file, const std::vector<char>& reached)
    {
        FBegin.clear();
        FFrom.clear();
        const int count = file.Count();
        std::vector<int> last(std::size_t(count), 0); // the last object that referred to each
        std::vector<int> begin(std::size_t(count) + 1, 0);
        qint64 references = 0;
        std::vector<int> scratch;
        for (int from = 1; from < count; ++from)
            if (reached[std::size_t(from)])
                for (const int to : file.ReferencesOf(from, scratch))
                    if (to < count && last[std::size_t(to)] != from) {
                        last[std::size_t(to)] = from;
                        ++begin[std::size_t(to) + 1];
                        ++references;
                    }
        if (references > MaxReferences)
            return;
        for (int n = 0; n < count; ++n)
            begin[std::size_t(n) + 1] += begin[std::size_t(n)];
        FFrom.resize(std::size_t(references));
        std::fill(last.begin(), last.end(), 0);
        std::vector<int>& next = last; // where each object's next referrer goes, once counted
        for (int from = 1; from < count; ++from)
            if (reached[std::size_t(from)])
                for (const int to : file.ReferencesOf(from, scratch))
                    if (to < count) {
                        // (an object's references to another come one after the other)
                        int& at = next[std::size_t(to)];
                        const std::size_t first = std::size_t(begin[std::size_t(to)]);
                        if (at == 0 || FFrom[first + std::size_t(at) - 1] != from)
                            FFrom[first + std::size_t(at++)] = from;
                    }
        FBegin = std::move(begin);
    }

private:
    std::vector<int> FBegin; // where the referrers of each object begin in FFrom, and the end
    std::vector<int> FFrom;
};

// Which objects the trailer reaches through references; with referrers, for each object the
// reached objects that refer to it (each once). Each object is walked once, and no more objects
// wait to be walked than the file has.
inline std::vector<char> Reachable(const TFile& file, TReferrers* referrers = nullptr)
{
    const int count = file.Count();
    std::vector<char> reached(std::size_t(count), 0);
    std::vector<int> stack;
    const auto push = [&](int to) {
        if (to < count && !reached[std::size_t(to)] && file.ObjectOf(to)) {
            reached[std::size_t(to)] = 1;
            stack.push_back(to);
        }
        return to;
    };
    QByteArray trailer;
    PdfSyntax::WriteValue(file.Trailer(), trailer);
    WalkValue(trailer, false, push, nullptr);
    std::vector<int> scratch;
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        for (const int to : file.ReferencesOf(n, scratch))
            push(to);
    }
    if (referrers)
        referrers->List(file, reached);
    return reached;
}

} // namespace PdfFile
