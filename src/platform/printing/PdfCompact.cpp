// The finishing pass of the PDF printer: reading the writer's file, merging text runs, sharing
// equal objects and writing the file again.
#include "platform/printing/PdfCompact.h"

#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <zlib.h>

namespace PdfCompact {

namespace {

using PdfSyntax::TLexer;
using PdfSyntax::TToken;
using PdfSyntax::TTokenKind;
using PdfSyntax::TValue;

constexpr int MaxObjects = 1 << 24;
constexpr int MaxWidthSteps = 1 << 20; // entries a font's width table may set
constexpr int MaxShareRounds = 64;
constexpr int ContentLevel = 9;

// One object of the file: where its value (of a stream: the dictionary) and its data stand.
// Values are read again when needed, so that a file of many objects costs little memory.
struct TObject {
    bool Present = false;
    qsizetype BodyBegin = 0;
    qsizetype BodyEnd = 0;
    bool IsStream = false;
    qsizetype DataBegin = 0;
    qsizetype DataLength = -1;
    bool Rewritten = false;
    QByteArray NewData;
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
        return FPdf.sliced(object.BodyBegin, object.BodyEnd - object.BodyBegin);
    }
    // The value of the object (of a stream: its dictionary); std::nullopt for none.
    std::optional<TValue> ValueOf(int number) const
    {
        const TObject* object = ObjectOf(number);
        if (!object)
            return std::nullopt;
        TLexer lexer(BodyOf(*object));
        return PdfSyntax::ReadValue(lexer);
    }
    // The value itself, or for a reference the value of the (non-stream) object it names.
    std::optional<TValue> Resolve(const TValue* value) const
    {
        if (!value)
            return std::nullopt;
        if (value->Kind != TValue::Ref)
            return *value;
        const TObject* object = ObjectOf(value->Number);
        if (!object || object->IsStream)
            return std::nullopt;
        return ValueOf(value->Number);
    }
    QByteArrayView DataOf(const TObject& object) const
    {
        return object.Rewritten ? QByteArrayView(object.NewData) : FPdf.sliced(object.DataBegin, object.DataLength);
    }
    int Count() const { return int(FObjects.size()); }
    const TValue& Trailer() const { return FTrailer; }
    QByteArrayView Pdf() const { return FPdf; }
    int ObjectsRead() const { return FRead; }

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
            // An entry takes 20 bytes: no more entries than bytes for them.
            if (first < 0 || count < 0 || first + count > MaxObjects || count > (FPdf.size() - lexer.Position()) / 18)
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
        for (std::size_t n = 1; n < FOffsets.size(); ++n) {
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
            if (!PdfSyntax::SkipValue(lexer))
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
        }
        return true;
    }

    bool ReadStreamLengths()
    {
        for (std::size_t n = 1; n < FObjects.size(); ++n) {
            TObject& object = FObjects[n];
            if (!object.IsStream)
                continue;
            const auto dict = ValueOf(int(n));
            const auto length = dict ? Resolve(dict->Find("/Length")) : std::nullopt;
            const auto bytes = length ? length->AsInteger() : std::nullopt;
            if (!bytes || *bytes < 0 || *bytes > FPdf.size() - object.DataBegin)
                return false;
            object.DataLength = qsizetype(*bytes);
            TLexer lexer(FPdf, object.DataBegin + object.DataLength);
            const TToken end = lexer.Next(), endobj = lexer.Next();
            if (end.Kind != TTokenKind::Keyword || lexer.Text(end) != "endstream"
                || endobj.Kind != TTokenKind::Keyword || lexer.Text(endobj) != "endobj")
                return false;
        }
        return true;
    }

    QByteArrayView FPdf;
    std::vector<qsizetype> FOffsets;
    std::vector<TObject> FObjects;
    TValue FTrailer;
    int FRead = 0;
};

// ---------------------------------------------------------------------------------------
// Text runs of the page contents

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
    // than the limit.
    bool Inflate(QByteArrayView data, qsizetype limit, QByteArray& out)
    {
        if (!FInflateReady || inflateReset(&FInflate) != Z_OK || data.size() > std::numeric_limits<uInt>::max())
            return false;
        out.resize(std::min<qsizetype>(limit, std::max<qsizetype>(4096, data.size() * 8)));
        FInflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        FInflate.avail_in = uInt(data.size());
        qsizetype made = 0;
        for (;;) {
            if (made == out.size()) {
                if (out.size() >= limit)
                    return false;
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

    bool Deflate(QByteArrayView data, QByteArray& out)
    {
        if (!FDeflateReady || deflateReset(&FDeflate) != Z_OK)
            return false;
        out.resize(qsizetype(deflateBound(&FDeflate, uLong(data.size()))));
        FDeflate.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        FDeflate.avail_in = uInt(data.size());
        FDeflate.next_out = reinterpret_cast<Bytef*>(out.data());
        FDeflate.avail_out = uInt(out.size());
        if (deflate(&FDeflate, Z_FINISH) != Z_STREAM_END)
            return false;
        out.truncate(out.size() - qsizetype(FDeflate.avail_out));
        return true;
    }

private:
    z_stream FInflate{};
    z_stream FDeflate{};
    bool FInflateReady = false;
    bool FDeflateReady = false;
};

// The widths of a two-byte font of the file.
std::optional<PdfTextRuns::TGlyphWidths> WidthsOfFont(const TFile& file, const TValue& font)
{
    if (font.Kind != TValue::Dict || !font.Find("/Subtype") || !font.Find("/Subtype")->IsName("/Type0")
        || !font.Find("/Encoding") || !font.Find("/Encoding")->IsName("/Identity-H"))
        return std::nullopt;
    const auto descendants = file.Resolve(font.Find("/DescendantFonts"));
    if (!descendants || descendants->Kind != TValue::Array || descendants->Items.size() != 1)
        return std::nullopt;
    const auto cidFont = file.Resolve(&descendants->Items[0]);
    if (!cidFont || cidFont->Kind != TValue::Dict)
        return std::nullopt;
    PdfTextRuns::TGlyphWidths widths;
    if (const auto dw = file.Resolve(cidFont->Find("/DW"))) {
        const auto v = dw->AsNumber();
        if (!v)
            return std::nullopt;
        widths.Default = *v;
    }
    const auto w = file.Resolve(cidFont->Find("/W"));
    if (!w)
        return widths;
    if (w->Kind != TValue::Array)
        return std::nullopt;
    int steps = 0;
    const auto& items = w->Items;
    for (std::size_t i = 0; i < items.size();) {
        const auto first = items[i].AsInteger();
        if (!first || *first < 0 || *first > 0xFFFF || i + 1 >= items.size())
            return std::nullopt;
        if (items[i + 1].Kind == TValue::Array) {
            long long code = *first;
            for (const TValue& item : items[i + 1].Items) {
                const auto v = item.AsNumber();
                if (!v || code > 0xFFFF || ++steps > MaxWidthSteps)
                    return std::nullopt;
                widths.Widths[int(code++)] = *v;
            }
            i += 2;
            continue;
        }
        if (i + 2 >= items.size())
            return std::nullopt;
        const auto last = items[i + 1].AsInteger();
        const auto v = items[i + 2].AsNumber();
        if (!last || !v || *last < *first || *last > 0xFFFF)
            return std::nullopt;
        for (long long code = *first; code <= *last; ++code) {
            if (++steps > MaxWidthSteps)
                return std::nullopt;
            widths.Widths[int(code)] = *v;
        }
        i += 3;
    }
    return widths;
}

class TContentRewriter {
public:
    explicit TContentRewriter(TFile& file) : FFile(file) {}

    int Run()
    {
        std::vector<TValue> pages;
        CollectPages(pages);
        std::unordered_map<int, int> uses;
        for (const TValue& page : pages)
            for (int content : ContentsOf(page))
                ++uses[content];
        int rewritten = 0;
        for (const TValue& page : pages) {
            const auto resources = FFile.Resolve(page.Find("/Resources"));
            const auto fonts = resources ? FFile.Resolve(resources->Find("/Font")) : std::nullopt;
            const PdfTextRuns::TWidthsOf widthsOf = [&](QByteArrayView name) -> const PdfTextRuns::TGlyphWidths* {
                const TValue* ref = fonts && fonts->Kind == TValue::Dict ? fonts->Find(name) : nullptr;
                return ref && ref->Kind == TValue::Ref ? WidthsOf(ref->Number) : nullptr;
            };
            for (int content : ContentsOf(page))
                if (uses[content] == 1)
                    rewritten += Rewrite(content, widthsOf);
        }
        return rewritten;
    }

private:
    void CollectPages(std::vector<TValue>& pages)
    {
        const auto catalog = FFile.Resolve(FFile.Trailer().Find("/Root"));
        const TValue* top = catalog ? catalog->Find("/Pages") : nullptr;
        if (!top || top->Kind != TValue::Ref)
            return;
        std::unordered_set<int> seen;
        std::vector<int> stack{top->Number};
        while (!stack.empty()) {
            const int number = stack.back();
            stack.pop_back();
            const TObject* object = FFile.ObjectOf(number);
            if (!object || object->IsStream || !seen.insert(number).second)
                continue;
            auto node = FFile.ValueOf(number);
            if (!node || node->Kind != TValue::Dict)
                continue;
            const TValue* type = node->Find("/Type");
            if (type && type->IsName("/Page")) {
                pages.push_back(std::move(*node));
                continue;
            }
            const auto kids = FFile.Resolve(node->Find("/Kids"));
            if (kids && kids->Kind == TValue::Array)
                for (auto it = kids->Items.rbegin(); it != kids->Items.rend(); ++it)
                    if (it->Kind == TValue::Ref)
                        stack.push_back(it->Number);
        }
    }

    std::vector<int> ContentsOf(const TValue& page) const
    {
        std::vector<int> numbers;
        const TValue* contents = page.Find("/Contents");
        if (contents && contents->Kind == TValue::Ref)
            numbers.push_back(contents->Number);
        else if (contents && contents->Kind == TValue::Array)
            for (const TValue& item : contents->Items)
                if (item.Kind == TValue::Ref)
                    numbers.push_back(item.Number);
        return numbers;
    }

    const PdfTextRuns::TGlyphWidths* WidthsOf(int font)
    {
        auto it = FWidths.find(font);
        if (it == FWidths.end()) {
            const TObject* object = FFile.ObjectOf(font);
            const auto value = object && !object->IsStream ? FFile.ValueOf(font) : std::nullopt;
            it = FWidths.emplace(font, value ? WidthsOfFont(FFile, *value) : std::nullopt).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    int Rewrite(int number, const PdfTextRuns::TWidthsOf& widthsOf)
    {
        TObject* object = FFile.ObjectOf(number);
        if (!object || !object->IsStream || object->Rewritten)
            return 0;
        const auto dict = FFile.ValueOf(number);
        const TValue* filter = dict ? dict->Find("/Filter") : nullptr;
        if (!filter || !filter->IsName("/FlateDecode") || dict->Find("/DecodeParms"))
            return 0;
        if (FFile.DataOf(*object).size() > MaxInflated || !FZlib.Inflate(FFile.DataOf(*object), MaxInflated, FContent))
            return 0;
        QByteArray merged = PdfTextRuns::Merge(FContent, widthsOf);
        if (QByteArray shorter = PdfSyntax::ShortNumbers(merged.isNull() ? FContent : merged); !shorter.isNull())
            merged = std::move(shorter);
        QByteArray packed;
        if (merged.isNull() || !FZlib.Deflate(merged, packed))
            return 0;
        object->NewData = std::move(packed);
        object->Rewritten = true;
        return 1;
    }

    TFile& FFile;
    std::unordered_map<int, std::optional<PdfTextRuns::TGlyphWidths>> FWidths;
    TZlib FZlib;
    QByteArray FContent;
};

// ---------------------------------------------------------------------------------------
// Sharing equal objects and writing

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
    auto write = [&](QByteArrayView text, bool separate) {
        if (!out)
            return;
        if (space && separate)
            *out += ' ';
        *out += text;
    };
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
            const TToken generation = lexer.Next(), r = lexer.Next();
            if (generation.Kind == TTokenKind::Integer && r.Kind == TTokenKind::Keyword && lexer.Text(r) == "R") {
                bool ok = false;
                const long long number = lexer.Text(token).toLongLong(&ok);
                const int to = ok && number > 0 && number < MaxObjects ? refer(int(number)) : 0;
                write(to > 0 ? QByteArray::number(to) + " 0 R" : QByteArray("null"), true);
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

void WriteMapped(QByteArrayView body, bool streamDict, const std::vector<int>& map, QByteArray& out)
{
    WalkValue(
        body, streamDict, [&](int n) { return n < int(map.size()) ? map[n] : 0; }, &out);
}

// Bytes on their way to the device, handed over in blocks of a megabyte.
class TSink {
public:
    explicit TSink(QIODevice& device) : FDevice(device) { FBuffer.reserve(Block + Block / 4); }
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
    qint64 FWritten = 0;
    bool FOk = true;
};

// One entry of the cross-reference: 0 free, 1 an object at a byte offset, 2 an object in an
// object stream (Field2 the stream's number, Field3 the object's index in it).
struct TXrefEntry {
    int Type = 0;
    quint64 Field2 = 0;
    quint32 Field3 = 0;
};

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

class TWriter {
public:
    TWriter(TFile& file, TLayout layout) : FFile(file), FPacked(layout == TLayout::Packed) {}

    // Writes the finished file; false when the device refuses bytes.
    bool Write(QIODevice& device, TStatistics& statistics)
    {
        const int count = FFile.Count();
        std::vector<char> reachable = Reachable();
        std::vector<int> share = Share(reachable);
        // New numbers: the objects that stay, in their old order.
        std::vector<int> numbers(count, 0);
        std::vector<int> order;
        for (int n = 1; n < count; ++n)
            if (reachable[n] && share[n] == n)
                numbers[n] = int(order.size()) + 1, order.push_back(n);
        std::vector<int> map(count, 0);
        for (int n = 1; n < count; ++n)
            if (reachable[n])
                map[n] = numbers[share[n]];

        TSink out(device);
        WriteHeader(out);
        FXref.assign(order.size() + 1, TXrefEntry{});
        FXref[0] = TXrefEntry{0, 0, 65535};
        for (int n : order) {
            const TObject& object = *FFile.ObjectOf(n);
            if (FPacked && !object.IsStream) {
                FBatchIndex += QByteArray::number(numbers[n]) + ' ' + QByteArray::number(FBatchBody.size()) + ' ';
                WriteMapped(FFile.BodyOf(object), false, map, FBatchBody);
                FBatchBody += '\n';
                FBatchNumbers.push_back(numbers[n]);
                FBatchEnds.push_back(FBatchBody.size());
                if (FBatchNumbers.size() == ObjectsPerStream)
                    FlushBatch(out);
                continue;
            }
            FXref[numbers[n]] = TXrefEntry{1, quint64(out.Position()), 0};
            out += QByteArray::number(numbers[n]);
            out += " 0 obj\n";
            if (object.IsStream) {
                const QByteArrayView data = FFile.DataOf(object);
                QByteArray dict;
                WriteMapped(FFile.BodyOf(object), true, map, dict);
                dict.insert(2, "/Length " + QByteArray::number(data.size()));
                out += dict;
                out += "\nstream\n";
                out += data;
                out += "\nendstream";
            } else {
                WriteMapped(FFile.BodyOf(object), false, map, out.Buffer());
            }
            out += "\nendobj\n";
        }
        FlushBatch(out);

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
        statistics.ObjectsWritten = int(order.size());
        statistics.ObjectStreams = FStreams;
        return out.Finish();
    }

private:
    static constexpr std::size_t ObjectsPerStream = 100;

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
        QByteArray data = FBatchIndex + FBatchBody;
        QByteArray packed;
        if (FZlib.Deflate(data, packed)) {
            const int number = int(FXref.size());
            FXref.push_back(TXrefEntry{1, quint64(out.Position()), 0});
            for (std::size_t i = 0; i < FBatchNumbers.size(); ++i)
                FXref[FBatchNumbers[i]] = TXrefEntry{2, quint64(number), quint32(i)};
            out += QByteArray::number(number) + " 0 obj\n<</Type /ObjStm /N " + QByteArray::number(qsizetype(FBatchNumbers.size()))
                + " /First " + QByteArray::number(first) + " /Filter /FlateDecode /Length "
                + QByteArray::number(packed.size()) + ">>\nstream\n";
            out += packed;
            out += "\nendstream\nendobj\n";
            ++FStreams;
        } else {
            qsizetype begin = 0;
            for (std::size_t i = 0; i < FBatchNumbers.size(); ++i) {
                FXref[FBatchNumbers[i]] = TXrefEntry{1, quint64(out.Position()), 0};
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
        FXref.push_back(TXrefEntry{1, quint64(xref), 0});
        int width = 1;
        while (width < 8 && (quint64(xref) >> (8 * width)) != 0)
            ++width;
        const QByteArray rows = XrefRows(FXref, width);
        QByteArray packed;
        const bool compressed = FZlib.Deflate(rows, packed);
        const QByteArray& data = compressed ? packed : rows;
        out += QByteArray::number(number) + " 0 obj\n<</Type /XRef /Size " + QByteArray::number(qsizetype(FXref.size()))
            + " /W [1 " + QByteArray::number(width) + " 2] " + entries
            + (compressed ? " /Filter /FlateDecode" : "") + " /DecodeParms <</Predictor 12 /Columns "
            + QByteArray::number(width + 3) + ">> /Length " + QByteArray::number(data.size()) + ">>\nstream\n";
        out += data;
        out += "\nendstream\nendobj\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    }

private:
    std::vector<char> Reachable()
    {
        std::vector<char> reachable(FFile.Count(), 0);
        std::vector<int> stack;
        const auto push = [&](int n) {
            stack.push_back(n);
            return n;
        };
        QByteArray trailerText;
        PdfSyntax::WriteValue(FFile.Trailer(), trailerText);
        WalkValue(trailerText, false, push, nullptr);
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            const TObject* object = FFile.ObjectOf(n);
            if (!object || reachable[n])
                continue;
            reachable[n] = 1;
            WalkValue(FFile.BodyOf(*object), object->IsStream, push, nullptr);
        }
        return reachable;
    }

    bool Shareable(int n) const
    {
        const QByteArrayView body = FFile.BodyOf(*FFile.ObjectOf(n));
        if (body.startsWith("<<")) {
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

    // The object each one is written as: equal objects (their references already shared) are
    // one, the first of them; rounds until nothing more is shared.
    std::vector<int> Share(const std::vector<char>& reachable)
    {
        const int count = FFile.Count();
        std::vector<int> share(count);
        for (int n = 0; n < count; ++n)
            share[n] = n;
        std::vector<char> shareable(count, 0);
        for (int n = 1; n < count; ++n)
            shareable[n] = reachable[n] && Shareable(n);
        for (int round = 0; round < MaxShareRounds; ++round) {
            std::unordered_map<QByteArray, std::vector<int>> seen;
            std::vector<int> next = share;
            bool changed = false;
            for (int n = 1; n < count; ++n) {
                if (!shareable[n] || share[n] != n)
                    continue;
                const TObject& object = *FFile.ObjectOf(n);
                QByteArray key;
                WriteMapped(FFile.BodyOf(object), object.IsStream, share, key);
                if (object.IsStream) {
                    const QByteArrayView data = FFile.DataOf(object);
                    key += "\nstream " + QByteArray::number(data.size()) + ' '
                        + QByteArray::number(qHash(data, 0));
                }
                auto& candidates = seen[key];
                int match = 0;
                for (int candidate : candidates)
                    if (!object.IsStream || FFile.DataOf(*FFile.ObjectOf(candidate)) == FFile.DataOf(object)) {
                        match = candidate;
                        break;
                    }
                if (match) {
                    next[n] = match;
                    changed = true;
                } else {
                    candidates.push_back(n);
                }
            }
            if (!changed)
                break;
            for (int n = 1; n < count; ++n)
                share[n] = next[next[n]];
        }
        return share;
    }

    TFile& FFile;
    const bool FPacked;
    TZlib FZlib;
    std::vector<TXrefEntry> FXref; // by new number
    // The objects waiting for the next object stream.
    QByteArray FBatchIndex;
    QByteArray FBatchBody;
    std::vector<int> FBatchNumbers;
    std::vector<qsizetype> FBatchEnds; // where each object's text ends in the body (after its line break)
    int FStreams = 0;
};

} // namespace

TResult Compact(QByteArrayView pdf, QIODevice& out, TStatistics* statistics, TLayout layout)
{
    TFile file(pdf);
    if (!file.Read())
        return TResult::NotRead;
    TStatistics figures;
    figures.ContentsRewritten = TContentRewriter(file).Run();
    const bool written = TWriter(file, layout).Write(out, figures);
    if (statistics)
        *statistics = figures;
    return written ? TResult::Written : TResult::WriteFailed;
}

std::optional<QByteArray> Compact(QByteArrayView pdf, TStatistics* statistics, TLayout layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (Compact(pdf, buffer, statistics, layout) != TResult::Written)
        return std::nullopt;
    buffer.close();
    return bytes;
}

} // namespace PdfCompact
