// The finishing pass of the PDF printer: reading the writer's file, merging text runs, sharing
// equal objects and writing the file again.
#include "platform/printing/PdfCompact.h"

#include "platform/printing/PdfContents.h"
#include "platform/printing/PdfUnicodeMap.h"
#include "platform/printing/PdfFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace PdfCompact {

namespace {

using PdfFile::TFile;
using PdfFile::TObject;
using PdfFile::TZlib;
using PdfFile::WalkValue;
using PdfSyntax::TValue;

constexpr int MaxShareRounds = 64;
// A value of more bytes (which the platform's writer never writes: its largest are a page tree's
// list of pages and a font's width table, some kilobytes) is not compared for sharing: no key of
// it is written beside the file's bytes.
constexpr qsizetype MaxSharedValue = qsizetype(1) << 20;
// An object stream is packed once its objects take this many bytes, whatever their number: it
// holds no more than one large value beyond that.
constexpr qsizetype MaxObjectStreamBytes = qsizetype(4) << 20;

// ---------------------------------------------------------------------------------------
// Sharing equal objects and writing

void WriteMapped(QByteArrayView body, bool streamDict, const std::vector<int>& map, QByteArray& out)
{
    WalkValue(
        body, streamDict, [&](int n) { return n < int(map.size()) ? map[n] : 0; }, &out);
}

// Bytes on their way to the device, handed over in blocks of a megabyte.
class TSink {
public:
    // written: the bytes the device holds already (of the parts before).
    explicit TSink(QIODevice& device, qint64 written = 0) : FDevice(device), FWritten(written)
    {
        FBuffer.reserve(Block + Block / 4);
    }
    TSink& operator+=(QByteArrayView bytes)
    {
        FBuffer += bytes;
        Spill();
        return *this;
    }
    TSink& operator+=(const char* text) { return *this += QByteArrayView(text); }
    TSink& operator+=(const QByteArray& bytes) { return *this += QByteArrayView(bytes); }
    // For writing into directly; spilled at the next addition.
    QByteArray& Buffer() { return FBuffer; }
    qint64 Position() const { return FWritten + FBuffer.size(); }
    bool Finish()
    {
        Spill(true);
        return FOk;
    }

private:
    static constexpr qsizetype Block = 1 << 20;
    void Spill(bool all = false)
    {
        if (FBuffer.size() < Block && !all)
            return;
        FOk = FOk && FDevice.write(FBuffer) == FBuffer.size();
        FWritten += FBuffer.size();
        FBuffer.clear();
    }
    QIODevice& FDevice;
    QByteArray FBuffer;
    qint64 FWritten;
    bool FOk = true;
};

// One entry of the cross-reference: 0 free, 1 an object at a byte offset, 2 an object in an
// object stream (Field2 the stream's number, Field3 the object's index in it). Sixteen bytes: a
// file of millions of objects holds one for each.
struct TXrefEntry {
    quint64 Field2 = 0;
    quint32 Field3 = 0;
    int Type = 0;
};

TXrefEntry Entry(int type, quint64 field2, quint32 field3)
{
    TXrefEntry entry;
    entry.Type = type;
    entry.Field2 = field2;
    entry.Field3 = field3;
    return entry;
}

// The cross-reference as a compressed stream: rows of 1 + width + 2 bytes, big-endian, each
// row the difference to the one before (PNG "Up", predictor 12).
QByteArray XrefRows(const std::vector<TXrefEntry>& entries, int width)
{
    const int columns = 1 + width + 2;
    QByteArray rows;
    rows.reserve(qsizetype(entries.size()) * (columns + 1));
    std::vector<unsigned char> previous(columns, 0), row(columns);
    for (const TXrefEntry& e : entries) {
        row[0] = static_cast<unsigned char>(e.Type);
        for (int i = 0; i < width; ++i)
            row[1 + i] = static_cast<unsigned char>(e.Field2 >> (8 * (width - 1 - i)));
        row[1 + width] = static_cast<unsigned char>(e.Field3 >> 8);
        row[2 + width] = static_cast<unsigned char>(e.Field3);
        rows += char(2);
        for (int i = 0; i < columns; ++i)
            rows += char(static_cast<unsigned char>(row[i] - previous[i]));
        previous = row;
    }
    return rows;
}

// The objects a join wrote, found by a digest of their text (references with their new numbers, a
// stream's dictionary without its length) and of a stream's data: the first 16 bytes of SHA-256,
// which no two different objects share in practice. At most bound bytes of entries are kept (the
// objects of the first parts); an object beyond is written, just not found again.
class TWrittenObjects {
public:
    using TDigest = std::array<quint64, 2>;

    explicit TWrittenObjects(qint64 bound) : FBound(bound) {}

    static TDigest DigestOf(QByteArrayView text, bool stream, QByteArrayView data)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(text);
        if (stream) {
            hash.addData("\nstream\n");
            hash.addData(data);
        }
        const QByteArray bytes = hash.result();
        TDigest digest{};
        std::memcpy(digest.data(), bytes.constData(), sizeof digest);
        return digest;
    }

    void Add(const TDigest& digest, int number)
    {
        if (FBytes > FBound - EntryBytes)
            return;
        if (FNumbers.emplace(digest, number).second)
            FBytes += EntryBytes;
    }
    // The number of the object written with the digest; 0 for none.
    int Find(const TDigest& digest) const
    {
        const auto it = FNumbers.find(digest);
        return it == FNumbers.end() ? 0 : it->second;
    }

private:
    struct THash {
        std::size_t operator()(const TDigest& d) const { return std::size_t(d[0]); }
    };
    static constexpr qint64 EntryBytes = PdfMemory::HashNodeBytes(sizeof(TDigest) + sizeof(int));
    const qint64 FBound;
    qint64 FBytes = 0;
    std::unordered_map<TDigest, int, THash> FNumbers;
};

// What a join keeps from one part to the next: where the file stands on the device, its
// cross-reference (numbers 1 and 2 held for the catalogue and the page tree's root, written last),
// the roots of the parts' page trees, and from the first part its header, catalogue and document
// information.
struct TJoinState {
    TJoinState(QIODevice& device, qint64 shared) : Device(device), Written(shared)
    {
        Xref.assign(3, TXrefEntry{});
        Xref[0] = Entry(0, 0, 65535);
    }
    QIODevice& Device;
    qint64 Position = 0;
    std::vector<TXrefEntry> Xref;
    int Streams = 0;
    std::vector<int> Kids; // the parts' page tree roots, by their new numbers
    qint64 Pages = 0;
    QByteArray Catalog; // of the first part, its page tree the join's
    int Info = 0;       // the first part's document information, by its new number
    TWrittenObjects Written;
    qint64 SharedWithEarlier = 0;
    bool Ok = true;
};

constexpr int JoinCatalog = 1;
constexpr int JoinPages = 2;

class TWriter {
public:
    TWriter(TFile& file, TLayout layout) : FFile(file), FPacked(layout == TLayout::Packed) {}

    // Writes the finished file; false when the device refuses bytes.
    bool Write(QIODevice& device, TStatistics& statistics)
    {
        std::vector<char> reachable = PdfFile::Reachable(FFile);
        const std::vector<int> share = Share(reachable);
        const std::vector<int> map = Number(reachable, share, {}, 1);

        TSink out(device);
        WriteHeader(out);
        // The objects, an object stream for each hundred, the cross-reference stream.
        FXref.reserve(FOrder.size() + 1 + FOrder.size() / ObjectsPerStream + 2);
        FXref.assign(FOrder.size() + 1, TXrefEntry{});
        FXref[0] = Entry(0, 0, 65535);
        WriteObjects(out, map);

        // The trailer's entries (the catalogue, the information) with their new numbers.
        TValue trailer = FFile.Trailer();
        std::erase_if(trailer.Entries, [](const auto& entry) { return entry.Key == "/Size"; });
        QByteArray trailerText, entries;
        PdfSyntax::WriteValue(trailer, trailerText);
        WriteMapped(trailerText, false, map, entries);
        entries = entries.sliced(2, entries.size() - 4).trimmed(); // without "<<" and ">>"
        if (FPacked)
            WriteXrefStream(out, entries);
        else
            WriteXrefTable(out, entries);
        statistics.ObjectsRead = FFile.ObjectsRead();
        statistics.ObjectsWritten = int(FOrder.size());
        statistics.ObjectStreams = FStreams;
        statistics.KeyBytes = FKeyBytes;
        return out.Finish() && !FFile.SpillFailed();
    }

    // Writes the file's pages and what they use after the parts before (see TJoin); false when the
    // file's page tree is not one to join (nothing written) or the device refuses bytes (Refused).
    bool WritePart(TJoinState& join, TStatistics& statistics);
    bool Refused() const { return FRefused; }

    // Writes the join's last objects: the page tree's root over the parts' roots, the catalogue,
    // the cross-reference. The catalogue and the root have the numbers 1 and 2.
    bool EndJoin(TJoinState& join);

private:
    static constexpr std::size_t ObjectsPerStream = 100;

    // New numbers from first on: the objects that stay, in their old order (FOrder), none for an
    // object written by an earlier part (elsewhere: its number there). The map from old numbers
    // to new ones.
    std::vector<int> Number(const std::vector<char>& reachable, const std::vector<int>& share,
                            const std::vector<int>& elsewhere, int first)
    {
        const int count = FFile.Count();
        std::vector<int> numbers(count, 0);
        FOrder.clear();
        for (int n = 1; n < count; ++n)
            if (reachable[n] && share[n] == n && (elsewhere.empty() || elsewhere[n] == 0))
                numbers[n] = first + int(FOrder.size()), FOrder.push_back(n);
        std::vector<int> map(count, 0);
        for (int n = 1; n < count; ++n)
            if (reachable[n])
                map[n] = elsewhere.empty() || elsewhere[share[n]] == 0 ? numbers[share[n]] : elsewhere[share[n]];
        return map;
    }

    // Writes the objects of FOrder with the map's numbers; of the object parentOf (the root of a
    // part's page tree) with the parent given. Each shareable object written is told to written.
    void WriteObjects(
        TSink& out, const std::vector<int>& map, int parentOf = 0, QByteArrayView parent = {},
        const std::function<void(int number, QByteArrayView text, bool stream, QByteArrayView data)>& written = {})
    {
        const auto withParent = [&](int n, QByteArray& text, qsizetype from) {
            if (n == parentOf && text.endsWith(">>") && text.size() - from >= 4) {
                text.chop(2);
                text += parent;
                text += ">>";
            }
        };
        for (std::size_t i = 0; i < FOrder.size(); ++i) {
            FFile.Worked(PdfFile::TStep::WriteObjects, qint64(i), qint64(FOrder.size()));
            const int n = FOrder[i];
            const int number = map[n];
            const TObject& object = *FFile.ObjectOf(n);
            const bool tell = written && FShareable.size() > std::size_t(n) && FShareable[n];
            if (FPacked && !object.IsStream) {
                FBatchIndex += QByteArray::number(number) + ' ' + QByteArray::number(FBatchBody.size()) + ' ';
                const qsizetype from = FBatchBody.size();
                WriteMapped(FFile.BodyOf(object), false, map, FBatchBody);
                withParent(n, FBatchBody, from);
                if (tell)
                    written(number, QByteArrayView(FBatchBody).sliced(from), false, {});
                FBatchBody += '\n';
                FBatchNumbers.push_back(number);
                FBatchEnds.push_back(FBatchBody.size());
                if (FBatchNumbers.size() == ObjectsPerStream || FBatchBody.size() >= MaxObjectStreamBytes)
                    FlushBatch(out);
                continue;
            }
            FXref[number] = Entry(1, quint64(out.Position()), 0);
            out += QByteArray::number(number);
            out += " 0 obj\n";
            if (object.IsStream) {
                const QByteArrayView data = FFile.DataOf(object, FData);
                QByteArray dict;
                WriteMapped(FFile.BodyOf(object), true, map, dict);
                if (tell)
                    written(number, dict, true, data);
                dict.insert(2, "/Length " + QByteArray::number(data.size()));
                out += dict;
                out += "\nstream\n";
                out += data;
                out += "\nendstream";
            } else {
                const qsizetype from = out.Buffer().size();
                WriteMapped(FFile.BodyOf(object), false, map, out.Buffer());
                withParent(n, out.Buffer(), from);
                if (tell)
                    written(number, QByteArrayView(out.Buffer()).sliced(from), false, {});
            }
            out += "\nendobj\n";
        }
        FlushBatch(out);
    }

    void WriteHeader(TSink& out)
    {
        const QByteArrayView pdf = FFile.Pdf();
        const qsizetype lineEnd = pdf.indexOf('\n');
        QByteArray header = pdf.first(lineEnd > 0 && lineEnd < 32 ? lineEnd : 8).toByteArray();
        // Object and cross-reference streams came with version 1.5.
        if (FPacked && header.size() == 8 && header.startsWith("%PDF-1.") && header[7] >= '0' && header[7] < '5')
            header[7] = '5';
        out += header;
        out += "\n%\xE2\xE3\xCF\xD3\n";
    }

    // Writes the objects gathered so far as one compressed object stream; should compressing
    // fail, as objects of their own.
    void FlushBatch(TSink& out)
    {
        if (FBatchNumbers.empty())
            return;
        const qsizetype first = FBatchIndex.size();
        QByteArray packed;
        if (FZlib.Deflate(std::vector<QByteArrayView>{FBatchIndex, FBatchBody}, packed)) {
            const int number = int(FXref.size());
            FXref.push_back(Entry(1, quint64(out.Position()), 0));
            for (std::size_t i = 0; i < FBatchNumbers.size(); ++i)
                FXref[FBatchNumbers[i]] = Entry(2, quint64(number), quint32(i));
            out += QByteArray::number(number) + " 0 obj\n<</Type /ObjStm /N "
                + QByteArray::number(qsizetype(FBatchNumbers.size())) + " /First " + QByteArray::number(first)
                + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) + ">>\nstream\n";
            out += packed;
            out += "\nendstream\nendobj\n";
            ++FStreams;
        } else {
            qsizetype begin = 0;
            for (std::size_t i = 0; i < FBatchNumbers.size(); ++i) {
                FXref[FBatchNumbers[i]] = Entry(1, quint64(out.Position()), 0);
                out += QByteArray::number(FBatchNumbers[i]) + " 0 obj\n";
                out += QByteArrayView(FBatchBody).sliced(begin, FBatchEnds[i] - 1 - begin);
                out += "\nendobj\n";
                begin = FBatchEnds[i];
            }
        }
        FBatchIndex.clear();
        FBatchBody.clear();
        FBatchNumbers.clear();
        FBatchEnds.clear();
    }

    void WriteXrefTable(TSink& out, const QByteArray& entries)
    {
        const qint64 xref = out.Position();
        out += "xref\n0 " + QByteArray::number(qsizetype(FXref.size())) + "\n0000000000 65535 f \n";
        char entry[32];
        for (std::size_t i = 1; i < FXref.size(); ++i) {
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(FXref[i].Field2));
            out += entry;
        }
        out += "trailer\n<</Size " + QByteArray::number(qsizetype(FXref.size())) + ' ' + entries + ">>";
        out += "\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    }

    void WriteXrefStream(TSink& out, const QByteArray& entries)
    {
        const qint64 xref = out.Position();
        const int number = int(FXref.size());
        FXref.push_back(Entry(1, quint64(xref), 0));
        int width = 1;
        while (width < 8 && (quint64(xref) >> (8 * width)) != 0)
            ++width;
        const QByteArray rows = XrefRows(FXref, width);
        QByteArray packed;
        const bool compressed = FZlib.Deflate(rows, packed);
        const QByteArray& data = compressed ? packed : rows;
        out += QByteArray::number(number) + " 0 obj\n<</Type /XRef /Size " + QByteArray::number(qsizetype(FXref.size()))
            + " /W [1 " + QByteArray::number(width) + " 2] " + entries + (compressed ? " /Filter /FlateDecode" : "")
            + " /DecodeParms <</Predictor 12 /Columns " + QByteArray::number(width + 3) + ">> /Length "
            + QByteArray::number(data.size()) + ">>\nstream\n";
        out += data;
        out += "\nendstream\nendobj\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    }

private:
    // Each round of sharing has fewer objects left to compare than the one before: for the
    // account of the pass's work the first counts as half of the rounds, each next one as half of
    // what is left (RoundsWhole the whole).
    static constexpr qint64 RoundsWhole = qint64(1) << 24;
    static qint64 RoundsDone(int round, int n, int count)
    {
        const int r = std::min(round, 23);
        return RoundsWhole - (RoundsWhole >> r) + (RoundsWhole >> (r + 1)) * n / std::max(count, 1);
    }

    // Of each object Share kept, the number of the equal object an earlier part of the join wrote
    // (0: none). An object is looked up once everything it refers to is known (found there, or
    // null); rounds until no more is found.
    std::vector<int> Elsewhere(const std::vector<char>& reachable, const std::vector<int>& share,
                               const TWrittenObjects& written) const
    {
        const int count = FFile.Count();
        std::vector<int> elsewhere(count, 0);
        std::vector<char> looked(count, 0);
        QByteArray text;
        for (int round = 0; round < MaxShareRounds; ++round) {
            bool found = false;
            for (int n = 1; n < count; ++n) {
                if (!FShareable[n] || share[n] != n || looked[n])
                    continue;
                const TObject& object = *FFile.ObjectOf(n);
                bool open = false;
                text.resize(0);
                WalkValue(
                    FFile.BodyOf(object), object.IsStream,
                    [&](int r) {
                        if (r >= count || !reachable[r])
                            return 0;
                        const int there = elsewhere[share[r]];
                        open = open || there == 0;
                        return there;
                    },
                    &text);
                if (open)
                    continue;
                looked[n] = 1;
                const QByteArrayView data = object.IsStream ? FFile.DataOf(object, FData) : QByteArrayView();
                if (const int there = written.Find(TWrittenObjects::DigestOf(text, object.IsStream, data))) {
                    elsewhere[n] = there;
                    found = true;
                }
            }
            if (!found)
                break;
        }
        return elsewhere;
    }

    bool Shareable(int n) const
    {
        const QByteArrayView body = FFile.BodyOf(*FFile.ObjectOf(n));
        // (A dictionary without the name /Type anywhere is not read as a value: functions of
        // gradients of thousands of numbers are written by the thousand.)
        if (body.startsWith("<<") && PdfSyntax::Holds(body, "/Type")) {
            const auto value = FFile.ValueOf(n);
            if (const TValue* type = value ? value->Find("/Type") : nullptr)
                for (const char* own : {"/Page", "/Pages", "/Catalog", "/Annot"})
                    if (type->IsName(own))
                        return false;
        }
        for (const char* key : {"/Root", "/Info"})
            if (const TValue* ref = FFile.Trailer().Find(key); ref && ref->Kind == TValue::Ref && ref->Number == n)
                return false;
        return true;
    }

    // Whether two streams hold the same data (read back from the spill where they stand there).
    bool SameData(const TObject& a, const TObject& b) const
    {
        return FFile.DataSizeOf(a) == FFile.DataSizeOf(b) && FFile.DataOf(a, FData) == FFile.DataOf(b, FOtherData);
    }

    // What makes two objects one: the value with its references shared, and of a stream the size
    // and a hash of its data (equal keys of streams are told apart by their data).
    void KeyOf(int n, const std::vector<int>& share, QByteArray& key)
    {
        const TObject& object = *FFile.ObjectOf(n);
        key.resize(0); // its room kept
        WriteMapped(FFile.BodyOf(object), object.IsStream, share, key);
        if (object.IsStream)
            key += "\nstream " + QByteArray::number(FFile.DataSizeOf(object)) + ' '
                + QByteArray::number(FFile.DataHashOf(object));
        FKeyBytes += key.size();
    }

    // The object each one is written as: equal objects (their references already shared) are
    // one, the first of them. The objects are keyed once each in an order where an object comes
    // after the objects it refers to (ShareInOrder), which finds every equal object of a file
    // whose references run in no cycle; where they do, rounds follow until nothing more is
    // shared: the objects that are left are sorted by a hash of their keys, and those of one hash
    // compared in their order. The keys are kept while they fit in the bound of bytes held (the
    // tables of the contents are gone by now); one beyond is written again when it is compared (a
    // file of millions of small objects would hold them all, with a list's entry each).
    std::vector<int> Share(const std::vector<char>& reachable)
    {
        const int count = FFile.Count();
        std::vector<int> share(count);
        for (int n = 0; n < count; ++n)
            share[n] = n;
        std::vector<char>& shareable = FShareable;
        shareable.assign(count, 0);
        qsizetype bodies = 0; // what the keys take, about
        for (int n = 1; n < count; ++n) {
            shareable[n] = reachable[n] && FFile.BodyOf(*FFile.ObjectOf(n)).size() <= MaxSharedValue && Shareable(n);
            if (shareable[n])
                bodies += FFile.BodyOf(*FFile.ObjectOf(n)).size() + 32;
        }
        QByteArray keys;
        keys.reserve(qsizetype(std::min<qint64>(bodies, FFile.Held().Bound())));
        if (ShareInOrder(reachable, share, keys))
            ShareInRounds(share, keys);
        return share;
    }

    // Sharing in one walk: each shareable object keyed once, with what it refers to shared before
    // it (a depth-first walk that takes an object after the objects it refers to), and made one
    // with the first equal object keyed before it. An object whose references lead back to it is
    // keyed with what is shared so far; true when there is such an object (ShareInRounds then
    // finds what is left). Each object shares with the object of the lowest number equal to it.
    bool ShareInOrder(const std::vector<char>& reachable, std::vector<int>& share, QByteArray& keys)
    {
        const int count = FFile.Count();
        // Of each object the first object equal to it that the walk keyed.
        std::vector<int> firstEqual(share);
        enum : char { Unseen, Open, Done };
        std::vector<char> state(std::size_t(count), Unseen);
        std::vector<std::pair<int, bool>> stack; // an object, and whether its references are on the stack
        std::vector<int> scratch;
        bool cycle = false;
        struct TKeyed {
            int Object;
            int KeyLength;
            qsizetype KeyAt; // in keys; -1: not kept
            int Next;        // the next keyed object of the same hash, -1 for none
        };
        std::vector<TKeyed> keyed;
        std::unordered_map<std::size_t, int> firstOfHash; // into keyed
        QByteArray key, other;
        qint64 reached = 0, done = 0;
        for (int n = 1; n < count; ++n)
            reached += reachable[n] != 0;
        const auto take = [&](int n) {
            FFile.Worked(PdfFile::TStep::ShareObjects, RoundsWhole / 2 * done++ / std::max<qint64>(reached, 1),
                         RoundsWhole);
            if (!FShareable[n])
                return;
            KeyOf(n, firstEqual, key);
            const TObject& object = *FFile.ObjectOf(n);
            int& first = firstOfHash.try_emplace(qHash(key, 0), -1).first->second;
            for (int e = first; e >= 0; e = keyed[std::size_t(e)].Next) {
                const TKeyed& candidate = keyed[std::size_t(e)];
                if (candidate.KeyLength != key.size())
                    continue;
                if (candidate.KeyAt < 0)
                    KeyOf(candidate.Object, firstEqual, other);
                const QByteArrayView candidateKey =
                    candidate.KeyAt >= 0 ? QByteArrayView(keys).sliced(candidate.KeyAt, candidate.KeyLength) : other;
                if (candidateKey == key && (!object.IsStream || SameData(*FFile.ObjectOf(candidate.Object), object))) {
                    firstEqual[n] = candidate.Object;
                    return;
                }
            }
            const bool keep = key.size() <= keys.capacity() - keys.size();
            keyed.push_back({n, int(key.size()), keep ? keys.size() : -1, first});
            first = int(keyed.size()) - 1;
            if (keep)
                keys += key;
        };
        for (int start = 1; start < count; ++start) {
            if (!reachable[start] || state[start] != Unseen)
                continue;
            stack.push_back({start, false});
            while (!stack.empty()) {
                const auto [n, expanded] = stack.back();
                stack.pop_back();
                if (expanded) {
                    state[n] = Done;
                    take(n);
                    continue;
                }
                if (state[n] != Unseen)
                    continue;
                state[n] = Open;
                stack.push_back({n, true});
                for (const int to : FFile.ReferencesOf(n, scratch)) {
                    if (to >= count || !reachable[to])
                        continue;
                    if (state[to] == Open)
                        cycle = true;
                    else if (state[to] == Unseen)
                        stack.push_back({to, false});
                }
            }
        }
        // The lowest number of each set of equal objects.
        std::vector<int>& lowest = scratch;
        lowest.assign(std::size_t(count), 0);
        for (int n = 1; n < count; ++n) {
            int& low = lowest[std::size_t(firstEqual[n])];
            if (low == 0)
                low = n;
            share[n] = low;
        }
        return cycle;
    }

    // Rounds of sharing from what is shared already, until nothing more is.
    void ShareInRounds(std::vector<int>& share, QByteArray& keys)
    {
        const int count = FFile.Count();
        const std::vector<char>& shareable = FShareable;
        struct TEntry {
            std::size_t Hash;
            int Object;
            int KeyLength;
            qsizetype KeyAt; // in keys; -1: not kept
        };
        QByteArray key, other;
        // The key of an entry: kept, or written again into the buffer.
        const auto keyOf = [&](const TEntry& entry, const std::vector<int>& shared, QByteArray& buffer) {
            if (entry.KeyAt >= 0)
                return QByteArrayView(keys).sliced(entry.KeyAt, entry.KeyLength);
            KeyOf(entry.Object, shared, buffer);
            return QByteArrayView(buffer);
        };
        std::vector<TEntry> byHash;
        std::vector<std::size_t> kept; // of one hash, the entries no earlier one was equal to
        for (int round = 1; round < MaxShareRounds; ++round) {
            byHash.clear();
            keys.resize(0); // its room kept
            for (int n = 1; n < count; ++n) {
                FFile.Worked(PdfFile::TStep::ShareObjects, RoundsDone(round, n, count), RoundsWhole);
                if (!shareable[n] || share[n] != n)
                    continue;
                KeyOf(n, share, key);
                const bool keep = key.size() <= keys.capacity() - keys.size();
                byHash.push_back({qHash(key, 0), n, int(key.size()), keep ? keys.size() : -1});
                if (keep)
                    keys += key;
            }
            std::sort(byHash.begin(), byHash.end(), [](const TEntry& a, const TEntry& b) {
                return a.Hash != b.Hash ? a.Hash < b.Hash : a.Object < b.Object;
            });
            std::vector<int> next = share;
            bool changed = false;
            for (std::size_t i = 0; i < byHash.size(); ++i) {
                if (i == 0 || byHash[i].Hash != byHash[i - 1].Hash) {
                    kept.assign(1, i);
                    continue;
                }
                const int n = byHash[i].Object;
                const QByteArrayView ownKey = keyOf(byHash[i], share, key); // (candidates use other)
                const TObject& object = *FFile.ObjectOf(n);
                const auto match = std::find_if(kept.begin(), kept.end(), [&](std::size_t candidate) {
                    const int c = byHash[candidate].Object;
                    return keyOf(byHash[candidate], share, other) == ownKey
                        && (!object.IsStream || SameData(*FFile.ObjectOf(c), object));
                });
                if (match != kept.end()) {
                    next[n] = byHash[*match].Object;
                    changed = true;
                } else {
                    kept.push_back(i);
                }
            }
            if (!changed)
                break;
            for (int n = 1; n < count; ++n)
                share[n] = next[next[n]];
        }
    }

    TFile& FFile;
    const bool FPacked;
    TZlib FZlib;
    std::vector<char> FShareable;  // by old number, as Share found them
    std::vector<int> FOrder;       // the objects written, by old number in their order
    bool FRefused = false;         // the device refused bytes
    std::vector<TXrefEntry> FXref; // by new number
    // The objects waiting for the next object stream.
    QByteArray FBatchIndex;
    QByteArray FBatchBody;
    std::vector<int> FBatchNumbers;
    std::vector<qsizetype> FBatchEnds; // where each object's text ends in the body (after its line break)
    int FStreams = 0;
    qint64 FKeyBytes = 0; // see TStatistics::KeyBytes
    // Streams' data read back from the spill.
    mutable QByteArray FData;
    mutable QByteArray FOtherData;
};

bool TWriter::WritePart(TJoinState& join, TStatistics& statistics)
{
    const int count = FFile.Count();
    const int root = FFile.Trailer().Find("/Root")->Number;
    const auto catalog = FFile.ValueOf(root);
    const TValue* pages = catalog && catalog->Kind == TValue::Dict ? catalog->Find("/Pages") : nullptr;
    const int top = pages && pages->Kind == TValue::Ref ? pages->Number : 0;
    const TObject* topObject = FFile.ObjectOf(top);
    const auto node = topObject && !topObject->IsStream && top != root ? FFile.ValueOf(top) : std::nullopt;
    const TValue* type = node && node->Kind == TValue::Dict ? node->Find("/Type") : nullptr;
    const auto pageCount =
        node && node->Kind == TValue::Dict && node->Find("/Count") ? node->Find("/Count")->AsInteger() : std::nullopt;
    // The part's page tree goes under the join's root: its own root must be one.
    if (!type || !type->IsName("/Pages") || node->Find("/Parent") || !pageCount || *pageCount < 0)
        return false;
    std::vector<char> reachable = PdfFile::Reachable(FFile);
    reachable[root] = 0;
    const bool first = join.Kids.empty();
    const TValue* info = FFile.Trailer().Find("/Info");
    const int infoNumber = info && info->Kind == TValue::Ref && info->Number < count ? info->Number : 0;
    if (!first && infoNumber != top)
        reachable[infoNumber] = 0;
    const std::vector<int> share = Share(reachable);
    const std::vector<int> elsewhere = Elsewhere(reachable, share, join.Written);

    std::swap(FXref, join.Xref);
    FStreams = join.Streams;
    const std::vector<int> map = Number(reachable, share, elsewhere, int(FXref.size()));
    FXref.resize(FXref.size() + FOrder.size());
    TSink out(join.Device, join.Position);
    if (first)
        WriteHeader(out);
    const QByteArray parent = " /Parent " + QByteArray::number(JoinPages) + " 0 R";
    WriteObjects(out, map, top, parent, [&](int number, QByteArrayView text, bool stream, QByteArrayView data) {
        join.Written.Add(TWrittenObjects::DigestOf(text, stream, data), number);
    });
    join.Position = out.Position();
    const bool ok = out.Finish() && !FFile.SpillFailed();
    std::swap(FXref, join.Xref);
    join.Streams = FStreams;

    if (first) {
        WalkValue(
            FFile.BodyOf(*FFile.ObjectOf(root)), false,
            [&](int r) { return r == top ? JoinPages
                             : r < count ? map[r]
                                         : 0; }, &join.Catalog);
        join.Info = infoNumber ? map[infoNumber] : 0;
    }
    join.Kids.push_back(map[top]);
    join.Pages += *pageCount;
    for (int n = 1; n < count; ++n)
        join.SharedWithEarlier += reachable[n] && share[n] == n && elsewhere[n] != 0;
    statistics.ObjectsRead = FFile.ObjectsRead();
    statistics.ObjectsWritten = int(FOrder.size());
    statistics.ObjectStreams = FStreams;
    statistics.KeyBytes = FKeyBytes;
    FRefused = !ok;
    return ok;
}

bool TWriter::EndJoin(TJoinState& join)
{
    std::swap(FXref, join.Xref);
    FStreams = join.Streams;
    TSink out(join.Device, join.Position);
    FXref[JoinPages] = Entry(1, quint64(out.Position()), 0);
    out += QByteArray::number(JoinPages) + " 0 obj\n<</Type /Pages /Kids [";
    for (std::size_t i = 0; i < join.Kids.size(); ++i)
        out += (i ? " " : "") + QByteArray::number(join.Kids[i]) + " 0 R";
    out += "] /Count " + QByteArray::number(join.Pages) + ">>\nendobj\n";
    FXref[JoinCatalog] = Entry(1, quint64(out.Position()), 0);
    out += QByteArray::number(JoinCatalog) + " 0 obj\n" + join.Catalog + "\nendobj\n";
    QByteArray entries = "/Root " + QByteArray::number(JoinCatalog) + " 0 R";
    if (join.Info)
        entries += " /Info " + QByteArray::number(join.Info) + " 0 R";
    WriteXrefStream(out, entries);
    join.Position = out.Position();
    const bool ok = out.Finish();
    std::swap(FXref, join.Xref);
    FRefused = !ok;
    return ok;
}

// The shares of the pass's steps (in the order of PdfFile::TStep) in its time, in per cent, as the
// print benchmark's jobs spend it (Release, one core): writing the page contents again takes half
// to two thirds of it, reading them a sixth to two fifths, sharing objects up to a seventh in a
// job of many objects, reading the objects up to a twentieth.
constexpr int StepShares[] = {4, 2, 22, 57, 2, 10, 3};
static_assert(std::size(StepShares) == std::size_t(PdfFile::TStep::Count));

// The pass's progress as TProgress tells it, from its steps' accounts of their work.
class TProgressReport {
public:
    TProgressReport(const TProgress& progress, qsizetype fileBytes)
        : FProgress(progress), FTotal(std::max<qint64>(fileBytes, 1))
    {
        Tell(0);
    }
    void Worked(PdfFile::TStep step, qint64 done, qint64 total)
    {
        const int index = int(step);
        int before = 0;
        for (int s = 0; s < index; ++s)
            before += StepShares[s];
        const double part = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
        Tell(qint64((before + StepShares[index] * part) / 100 * double(FTotal)));
    }
    void End() { Tell(FTotal); }

private:
    void Tell(qint64 done)
    {
        if (!FProgress)
            return;
        FDone = std::clamp(done, FDone, FTotal);
        FProgress(FDone, FTotal);
    }

    const TProgress& FProgress;
    const qint64 FTotal;
    qint64 FDone = 0;
};

} // namespace

qint64 InflateBound(qsizetype fileBytes, const TBounds& bounds)
{
    const qint64 perFileByte = std::max<qint64>(0, bounds.PerFileByte);
    const qint64 scaled = fileBytes > 0 && perFileByte > std::numeric_limits<qint64>::max() / fileBytes
        ? std::numeric_limits<qint64>::max()
        : perFileByte * qint64(fileBytes);
    return std::max(bounds.File, scaled);
}

namespace {

// The file set up with the bounds and its account of its work told to the report; its new data
// beyond the bound go to a spill beside the device written to.
void SetUp(TFile& file, const TBounds& bounds, TProgressReport* report, QIODevice& out)
{
    if (report)
        file.SetWorkReport(
            [report](PdfFile::TStep step, qint64 done, qint64 total) { report->Worked(step, done, total); });
    file.SetInflateBound(InflateBound(file.Pdf().size(), bounds));
    file.SetReadBound(bounds.Read);
    file.Held().SetBound(bounds.Held);
    file.SetObjectBound(bounds.Objects);
    file.SetNewBytesBound(bounds.NewHeld,
                          bounds.Spill ? bounds.Spill : PdfSpill::TOpen([&out] { return PdfSpill::SpillBeside(out); }));
}

// Reads the file and writes its page contents and Unicode maps again; false when it is not read.
bool ReadAndRewrite(TFile& file, TStatistics& figures)
{
    if (!file.Read())
        return false;
    const PdfContents::TRewritten contents = PdfContents::Rewrite(file);
    figures.ContentsRewritten = contents.Contents;
    figures.SimpleFonts = contents.SimpleFonts;
    figures.ContentsBeyondBound = contents.BeyondBound;
    if (!file.OverInflateBound())
        figures.UnicodeMapsRewritten = PdfUnicodeMap::Rewrite(file);
    figures.Inflated = file.Inflated();
    figures.HeldPeak = file.Held().Peak();
    figures.NewBytesPeak = file.NewBytesPeak();
    figures.SpilledPeak = file.SpilledPeak();
    figures.ValueBytesRead = file.ValueBytesRead();
    return true;
}

} // namespace

TResult Compact(QByteArrayView pdf, QIODevice& out, TStatistics* statistics, TLayout layout, const TBounds& bounds,
                const TProgress& progress)
{
    TProgressReport report(progress, pdf.size());
    TFile file(pdf);
    SetUp(file, bounds, progress ? &report : nullptr, out);
    TStatistics figures;
    if (!ReadAndRewrite(file, figures)) {
        report.End();
        return TResult::NotRead;
    }
    if (statistics)
        *statistics = figures;
    if (file.SpillFailed()) {
        report.End();
        return TResult::WriteFailed;
    }
    if (file.OverInflateBound()) {
        report.End();
        return TResult::NotRead;
    }
    const bool written = TWriter(file, layout).Write(out, figures);
    figures.ValueBytesRead = file.ValueBytesRead();
    figures.SpilledPeak = file.SpilledPeak();
    if (statistics)
        *statistics = figures;
    report.End();
    return written ? TResult::Written : TResult::WriteFailed;
}

struct TJoin::TState {
    TState(QIODevice& out, const TBounds& bounds) : Join(out, MaxJoinShared), Bounds(bounds) {}
    TJoinState Join;
    TBounds Bounds;
};

TJoin::TJoin(QIODevice& out, const TBounds& bounds) : F(std::make_unique<TState>(out, bounds))
{
}

TJoin::~TJoin() = default;

TResult TJoin::Add(QByteArrayView part, TStatistics* statistics, const TProgress& progress)
{
    if (!F->Join.Ok)
        return TResult::NotRead;
    TProgressReport report(progress, part.size());
    const auto refused = [&](TResult result) {
        F->Join.Ok = false;
        report.End();
        return result;
    };
    TFile file(part);
    SetUp(file, F->Bounds, progress ? &report : nullptr, F->Join.Device);
    TStatistics figures;
    if (!ReadAndRewrite(file, figures))
        return refused(TResult::NotRead);
    if (file.SpillFailed()) {
        if (statistics)
            *statistics = figures;
        return refused(TResult::WriteFailed);
    }
    // Contents beyond the bound: the part as the writer wrote it, its objects shared.
    std::optional<TFile> plain;
    if (file.OverInflateBound()) {
        plain.emplace(part);
        SetUp(*plain, F->Bounds, nullptr, F->Join.Device);
        if (!plain->Read())
            return refused(TResult::NotRead);
    }
    TWriter writer(plain ? *plain : file, TLayout::Packed);
    const bool written = writer.WritePart(F->Join, figures);
    if (statistics)
        *statistics = figures;
    if (!written)
        return refused(writer.Refused() ? TResult::WriteFailed : TResult::NotRead);
    report.End();
    return TResult::Written;
}

bool TJoin::End()
{
    if (!F->Join.Ok || F->Join.Kids.empty())
        return false;
    TFile none(QByteArrayView{});
    TWriter writer(none, TLayout::Packed);
    F->Join.Ok = writer.EndJoin(F->Join);
    return F->Join.Ok;
}

int TJoin::Parts() const
{
    return int(F->Join.Kids.size());
}

qint64 TJoin::Pages() const
{
    return F->Join.Pages;
}

qint64 TJoin::SharedWithEarlierParts() const
{
    return F->Join.SharedWithEarlier;
}

std::optional<QByteArray> Compact(QByteArrayView pdf, TStatistics* statistics, TLayout layout, const TBounds& bounds)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (Compact(pdf, buffer, statistics, layout, bounds) != TResult::Written)
        return std::nullopt;
    buffer.close();
    return bytes;
}

} // namespace PdfCompact
