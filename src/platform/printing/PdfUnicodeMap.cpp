// The Unicode maps of the PDF printer's fonts written again as single codes.
#include "platform/printing/PdfUnicodeMap.h"

#include "platform/printing/PdfCompact.h"

#include <algorithm>
#include <set>

namespace PdfUnicodeMap {

namespace {

using PdfSyntax::TLexer;
using PdfSyntax::TToken;
using PdfSyntax::TTokenKind;
using PdfSyntax::TValue;

// The bytes of a hex string (with its brackets); std::nullopt for an odd number of digits.
std::optional<QByteArray> HexBytes(QByteArrayView text)
{
    QByteArray bytes;
    int high = -1;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const int v = PdfSyntax::HexDigit(text[i]);
        if (v < 0)
            continue; // white space: the lexer lets nothing else through
        if (high < 0) {
            high = v;
        } else {
            bytes += char(high * 16 + v);
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

// A two-byte source code; -1 for anything else.
int SourceCode(QByteArrayView text)
{
    const auto bytes = HexBytes(text);
    return bytes && bytes->size() == 2 ? (uchar((*bytes)[0]) << 8) | uchar((*bytes)[1]) : -1;
}

// A target: whole UTF-16 units, at least one.
std::optional<QByteArray> Target(QByteArrayView text)
{
    auto bytes = HexBytes(text);
    if (!bytes || bytes->isEmpty() || bytes->size() % 2 != 0)
        return std::nullopt;
    return bytes;
}

class TReader {
public:
    TReader(QByteArrayView program, const PdfFile::TFile* file) : FLexer(program), FFile(file) {}

    std::optional<TMap> Read()
    {
        for (TToken token = FLexer.Next(); token.Kind != TTokenKind::End; token = FLexer.Next()) {
            if (token.Kind == TTokenKind::Error)
                return std::nullopt;
            if (token.Kind != TTokenKind::Keyword)
                continue;
            const QByteArrayView word = FLexer.Text(token);
            const bool ok = word == "begincodespacerange" ? CodeSpace()
                : word == "beginbfchar"                   ? Chars()
                : word == "beginbfrange"                  ? Ranges()
                : word == "begincidrange" || word == "begincidchar" || word == "beginnotdefrange"
                    || word == "beginnotdefchar" || word == "usecmap"
                ? false
                : true;
            if (!ok)
                return std::nullopt;
        }
        return std::move(FMap);
    }

private:
    bool IsEnd(const TToken& token, const char* end) const
    {
        return token.Kind == TTokenKind::Keyword && FLexer.Text(token) == end;
    }

    int Code(const TToken& token) const
    {
        return token.Kind == TTokenKind::HexString ? SourceCode(FLexer.Text(token)) : -1;
    }

    bool CodeSpace()
    {
        for (;;) {
            const TToken low = FLexer.Next();
            if (IsEnd(low, "endcodespacerange"))
                return true;
            if (Code(low) < 0 || Code(FLexer.Next()) < 0)
                return false;
        }
    }

    bool Chars()
    {
        for (;;) {
            const TToken source = FLexer.Next();
            if (IsEnd(source, "endbfchar"))
                return true;
            const int code = Code(source);
            const TToken target = FLexer.Next();
            const auto bytes = target.Kind == TTokenKind::HexString ? Target(FLexer.Text(target)) : std::nullopt;
            if (code < 0 || !bytes)
                return false;
            FMap[code] = *bytes;
        }
    }

    bool Ranges()
    {
        for (;;) {
            const TToken low = FLexer.Next();
            if (IsEnd(low, "endbfrange"))
                return true;
            const int first = Code(low), last = Code(FLexer.Next());
            if (first < 0 || last < first)
                return false;
            const TToken target = FLexer.Next();
            if (target.Kind == TTokenKind::HexString) {
                // One target for the range: its last byte counts up from the first code.
                const auto start = Target(FLexer.Text(target));
                if (!start || uchar(start->back()) + (last - first) > 0xFF)
                    return false;
                // A few bytes of the program stand for up to 256 codes: they count against the
                // file's bound as the lines of single codes they are written as, before they are
                // set.
                const qint64 line = 10 + 2 * qint64(start->size()); // "<0001> <004B>\n"
                if (FFile && !FFile->CountInflated(line * (last - first + 1)))
                    return false;
                SetCounting(first, last, *start);
                continue;
            }
            if (target.Kind != TTokenKind::ArrayOpen)
                return false;
            int code = first;
            for (TToken item = FLexer.Next(); item.Kind != TTokenKind::ArrayClose; item = FLexer.Next()) {
                const auto bytes = item.Kind == TTokenKind::HexString ? Target(FLexer.Text(item)) : std::nullopt;
                if (!bytes || code > last)
                    return false;
                FMap[code++] = *bytes;
            }
        }
    }

    // The codes from first to last, the last byte of each target counting up from the start's.
    // A code set before keeps its bytes' buffer, and the walk goes along the map: a map of ranges
    // set again and again costs no allocation and no search per code.
    void SetCounting(int first, int last, const QByteArray& start)
    {
        auto it = FMap.lower_bound(first);
        for (int code = first; code <= last; ++code, ++it) {
            it = FMap.try_emplace(it, code);
            QByteArray& bytes = it->second;
            bytes.resize(start.size());
            std::copy(start.begin(), start.end(), bytes.begin());
            bytes.back() = char(uchar(start.back()) + (code - first));
        }
    }

    TLexer FLexer;
    const PdfFile::TFile* FFile;
    TMap FMap;
};

QByteArray Hex(int code, int bytes)
{
    return '<' + QByteArray::number(code, 16).toUpper().rightJustified(2 * bytes, '0') + '>';
}

} // namespace

std::optional<TMap> Read(QByteArrayView program, const PdfFile::TFile* file)
{
    return TReader(program, file).Read();
}

QByteArray Program(const TMap& map, int codeBytes)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
    out += codeBytes == 1 ? "<00> <FF>" : "<0000> <FFFF>";
    out += "\nendcodespacerange\n";
    auto it = map.begin();
    const auto end = codeBytes == 1 ? map.upper_bound(0xFF) : map.end();
    while (it != end) {
        const int block = int(std::min<std::ptrdiff_t>(100, std::distance(it, end)));
        out += QByteArray::number(block) + " beginbfchar\n";
        for (int i = 0; i < block; ++i, ++it)
            out += Hex(it->first, codeBytes) + " <" + it->second.toHex().toUpper() + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

void BlankForTab(TMap& map)
{
    for (auto& [code, target] : map)
        if (target == QByteArrayView("\0\t", 2))
            target = QByteArray("\0 ", 2);
}

namespace {

// The bytes a map may unpack to for the pass to read it: the read bound, within what a stream may
// unpack to.
qint64 MapBound(const PdfFile::TFile& file)
{
    return std::min<qint64>(file.ReadBound(), PdfCompact::MaxInflated - 1);
}

} // namespace

std::set<int> MapsOfFonts(const PdfFile::TFile& file)
{
    std::set<int> maps;
    for (int n = 1; n < file.Count(); ++n) {
        const PdfFile::TObject* object = file.ObjectOf(n);
        if (!object || object->IsStream || !PdfSyntax::Holds(file.BodyOf(*object), "/ToUnicode"))
            continue;
        const auto font = file.ValueOf(n);
        const TValue* subtype = font && font->Kind == TValue::Dict ? font->Find("/Subtype") : nullptr;
        const TValue* map = subtype && subtype->IsName("/Type0") ? font->Find("/ToUnicode") : nullptr;
        if (map && map->Kind == TValue::Ref)
            maps.insert(map->Number);
    }
    return maps;
}

std::optional<TMap> MapOf(const PdfFile::TFile& file, int number, PdfFile::TZlib& zlib)
{
    // One byte more than the bound is unpacked: a stream of exactly the limit may fill it before
    // its end is read.
    const qint64 bound = MapBound(file);
    const PdfFile::TObject* object = file.ObjectOf(number);
    if (!object || object->BeyondRead)
        return std::nullopt;
    const auto program = PdfFile::StreamData(file, number, zlib, qsizetype(bound + 1));
    if (!program || program->size() > bound)
        return std::nullopt;
    return Read(*program, &file);
}

bool Foresee(PdfFile::TFile& file, PdfFile::TZlib& zlib, const std::set<int>& maps, qint64& total, qint64 looked,
             qint64 all)
{
    for (int n : maps) {
        file.Worked(PdfFile::TStep::ForeseeContents, looked++, all);
        const PdfFile::TObject* object = file.ObjectOf(n);
        const auto dict = object && object->IsStream ? file.ValueOf(n) : std::nullopt;
        const TValue* filter = dict ? dict->Find("/Filter") : nullptr;
        if (!filter || !filter->IsName("/FlateDecode") || dict->Find("/DecodeParms"))
            continue;
        QByteArray buffer;
        if (!file.ForeseeReading(zlib, n, file.DataOf(*object, buffer), MapBound(file), 1, total))
            return false;
    }
    return true;
}

int Rewrite(PdfFile::TFile& file)
{
    const std::set<int> maps = MapsOfFonts(file);
    PdfFile::TZlib zlib;
    int written = 0;
    qint64 looked = 0;
    for (int n : maps) {
        file.Worked(PdfFile::TStep::UnicodeMaps, looked++, qint64(maps.size()));
        auto map = MapOf(file, n, zlib);
        const auto dict = map ? file.ValueOf(n) : std::nullopt;
        if (!dict)
            continue;
        const bool filtered = dict->Find("/Filter") != nullptr;
        BlankForTab(*map);
        QByteArray packed;
        if (!zlib.Deflate(Program(*map), packed))
            continue;
        if (!filtered) {
            QByteArray body;
            PdfSyntax::WriteValue(*dict, body);
            body.chop(2);
            body += " /Filter /FlateDecode>>";
            file.SetBody(n, body);
        }
        file.SetData(n, std::move(packed));
        ++written;
    }
    return written;
}

} // namespace PdfUnicodeMap
