// The page contents of the PDF printer's finishing pass, and the fonts fitted to them.
#include "platform/printing/PdfContents.h"

#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfFontFit.h"
#include "platform/printing/PdfSimpleFont.h"
#include "platform/printing/PdfTextRuns.h"
#include "platform/printing/PdfUnicodeMap.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace PdfContents {

namespace {

using PdfCompact::MaxInflated;
using PdfFile::TFile;
using PdfFile::TObject;
using PdfFile::TZlib;
using PdfSyntax::TValue;
using PdfTextRuns::TGlyphWidths;
using PdfTextRuns::TWidthRun;

constexpr int MaxWidthSteps = 1 << 20;       // entries a font's width table may set
constexpr std::size_t MaxFittedTable = 4096; // a font with a larger width table keeps it

// The runs of a width table: each code the width the table sets last for it.
class TRuns {
public:
    void Set(int first, int last, double width)
    {
        if (FOrdered && (FRuns.empty() || first > FRuns.back().Last)) {
            if (!FRuns.empty() && FRuns.back().Last + 1 == first && FRuns.back().Width == width)
                FRuns.back().Last = last;
            else
                FRuns.push_back({first, last, width});
            return;
        }
        if (FOrdered) { // a code set again, or out of order
            for (const TWidthRun& run : FRuns)
                FByFirst.emplace_hint(FByFirst.end(), run.First, run);
            FRuns = std::vector<TWidthRun>();
            FOrdered = false;
        }
        auto it = FByFirst.lower_bound(first);
        if (it != FByFirst.begin()) {
            TWidthRun& before = std::prev(it)->second;
            if (before.Last >= first) { // the run before reaches into the new one: cut at its start
                const TWidthRun rest{last + 1, before.Last, before.Width};
                before.Last = first - 1;
                if (rest.First <= rest.Last)
                    FByFirst.emplace(rest.First, rest);
            }
        }
        while (it != FByFirst.end() && it->first <= last) {
            const TWidthRun run = it->second;
            it = FByFirst.erase(it);
            if (run.Last > last) { // its end stays
                FByFirst.emplace(last + 1, TWidthRun{last + 1, run.Last, run.Width});
                break;
            }
        }
        FByFirst.emplace(first, TWidthRun{first, last, width});
    }

    std::vector<TWidthRun> Take()
    {
        if (FOrdered)
            return std::move(FRuns);
        std::vector<TWidthRun> runs;
        runs.reserve(FByFirst.size());
        for (const auto& entry : FByFirst)
            runs.push_back(entry.second);
        return runs;
    }

private:
    bool FOrdered = true;
    std::vector<TWidthRun> FRuns;
    std::map<int, TWidthRun> FByFirst;
};

// The runs of a width table that stands in an object of its own, by its number: descendants that
// share the object share its runs, read once (nullptr: not a width table).
using TRunsOfTables = std::unordered_map<int, std::shared_ptr<const std::vector<TWidthRun>>>;

// A width table as runs; nullptr for anything else.
std::shared_ptr<const std::vector<TWidthRun>> RunsOf(const TValue& w)
{
    if (w.Kind != TValue::Array)
        return nullptr;
    int steps = 0;
    TRuns runs;
    const auto& items = w.Items;
    for (std::size_t i = 0; i < items.size();) {
        const auto first = items[i].AsInteger();
        if (!first || *first < 0 || *first > 0xFFFF || i + 1 >= items.size())
            return nullptr;
        if (items[i + 1].Kind == TValue::Array) {
            long long code = *first;
            for (const TValue& item : items[i + 1].Items) {
                const auto v = item.AsNumber();
                if (!v || code > 0xFFFF || ++steps > MaxWidthSteps)
                    return nullptr;
                runs.Set(int(code), int(code), *v);
                ++code;
            }
            i += 2;
            continue;
        }
        if (i + 2 >= items.size())
            return nullptr;
        const auto last = items[i + 1].AsInteger();
        const auto v = items[i + 2].AsNumber();
        if (!last || !v || *last < *first || *last > 0xFFFF || *last - *first + 1 > MaxWidthSteps - steps)
            return nullptr;
        steps += int(*last - *first + 1);
        runs.Set(int(*first), int(*last), *v);
        i += 3;
    }
    return std::make_shared<const std::vector<TWidthRun>>(runs.Take());
}

// The widths of a descendant font of the file: its default and its width table as runs.
std::optional<TGlyphWidths> WidthsOfDescendant(const TFile& file, const TValue& cidFont, TRunsOfTables& runsOfTables)
{
    if (cidFont.Kind != TValue::Dict)
        return std::nullopt;
    TGlyphWidths widths;
    if (const auto dw = file.Resolve(cidFont.Find("/DW"), 1)) { // a number, no more
        const auto v = dw->AsNumber();
        if (!v)
            return std::nullopt;
        widths.Default = *v;
    }
    const TValue* w = cidFont.Find("/W");
    if (w && w->Kind == TValue::Ref) {
        auto it = runsOfTables.find(w->Number);
        if (it == runsOfTables.end()) {
            const auto referred = file.Resolve(w);
            it = runsOfTables.emplace(w->Number, referred ? RunsOf(*referred) : nullptr).first;
        }
        if (!it->second)
            return std::nullopt;
        widths.Runs = it->second;
        return widths;
    }
    if (!w)
        return widths;
    widths.Runs = RunsOf(*w);
    if (!widths.Runs)
        return std::nullopt;
    return widths;
}

// The descendant of a two-byte font of the file as its list names it: a reference, or the
// descendant itself; std::nullopt for any other font. (A list of more than one is read no
// further, as many fonts may share it.)
std::optional<TValue> DescendantItemOf(const TFile& file, const TValue& font)
{
    if (font.Kind != TValue::Dict || !font.Find("/Subtype") || !font.Find("/Subtype")->IsName("/Type0")
        || !font.Find("/Encoding") || !font.Find("/Encoding")->IsName("/Identity-H"))
        return std::nullopt;
    const auto descendants = file.Resolve(font.Find("/DescendantFonts"), 2);
    if (!descendants || descendants->Kind != TValue::Array || descendants->Items.size() != 1)
        return std::nullopt;
    return descendants->Items[0];
}

// The bytes a width table holds: its record in the pass's list and its runs.
qint64 TableBytes(const TGlyphWidths& table)
{
    return qint64(sizeof(TGlyphWidths)) + 64
        + (table.Runs ? qint64(table.Runs->capacity() * sizeof(TWidthRun)) + 64 : 0);
}

// The fonts of a page by resource name, in the order of their names (of a name given twice, the
// first), shared by the pages of one resource dictionary: a file of many pages of one dictionary
// of many fonts holds the list once, and finds a name without a walk along it.
struct TFonts {
    std::vector<std::pair<QByteArray, int>> ByName;

    int Of(QByteArrayView name) const
    {
        const auto it = std::lower_bound(ByName.begin(), ByName.end(), name,
                                         [](const auto& entry, QByteArrayView key) { return entry.first < key; });
        return it != ByName.end() && it->first == name ? it->second : 0;
    }
};

// One page: its contents and its fonts.
struct TPage {
    std::vector<int> Contents;
    std::shared_ptr<const TFonts> Fonts;

    int FontOf(QByteArrayView name) const { return Fonts ? Fonts->Of(name) : 0; }
};

// The fonts whose text is kept as it stands: one by one, or all of a page's list at once (each
// list taken once, however many pages share it), or all fonts (text in fonts not known).
struct TKept {
    std::unordered_set<int> Fonts;
    std::unordered_set<const TFonts*> Lists;
    bool All = false;

    bool Has(int font) const { return All || Fonts.count(font) != 0; }

    void KeepAll(const TFonts* list)
    {
        if (list && Lists.insert(list).second)
            for (const auto& entry : list->ByName)
                Fonts.insert(entry.second);
    }
};

// What merging the contents of one page learns of its fonts. Reading: the widths and codes
// shown and the fonts with text kept as it stands. Checking (no seen map): whether text of a
// fitted font is kept.
class TPageUse : public PdfTextRuns::TFontUse {
public:
    using TTableOf = std::function<const TGlyphWidths*(int font)>;
    // What the text shows of a font is learnt into (nullptr: not learnt).
    using TSeenOf = std::function<PdfFontFit::TSeen*(int font)>;
    TPageUse(const TPage& page, const TSeenOf* seenOf, TKept& kept, const TTableOf& tableOf)
        : FPage(page), FSeenOf(seenOf), FKept(kept), FTableOf(tableOf)
    {
    }

    void Advance(QByteArrayView font, const PdfTextRuns::TTextState& state, int code, double width) override
    {
        const int number = FSeenOf ? FPage.FontOf(font) : 0;
        const TGlyphWidths* table = number ? FTableOf(number) : nullptr;
        if (PdfFontFit::TSeen* seen = table ? (*FSeenOf)(number) : nullptr)
            seen->Advance(state, code, width, table->Of(code));
    }
    void Shown(QByteArrayView font, int code) override
    {
        const int number = FSeenOf ? FPage.FontOf(font) : 0;
        if (PdfFontFit::TSeen* seen = number ? (*FSeenOf)(number) : nullptr)
            seen->Shown(code);
    }
    void Kept(QByteArrayView font) override
    {
        if (font.isEmpty())
            FKept.KeepAll(FPage.Fonts.get());
        else if (const int number = FPage.FontOf(font))
            FKept.Fonts.insert(number);
    }

private:
    const TPage& FPage;
    const TSeenOf* FSeenOf;
    TKept& FKept;
    const TTableOf& FTableOf;
};

// A dictionary written again with some entries replaced or added (values as written text).
QByteArray DictWith(const TValue& dict, const std::vector<std::pair<QByteArrayView, QByteArray>>& entries)
{
    QByteArray out = "<<";
    std::vector<bool> written(entries.size(), false);
    for (const PdfSyntax::TEntry& entry : dict.Entries) {
        if (out.size() > 2)
            out += ' ';
        out += entry.Key;
        out += ' ';
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == entry.Key; });
        if (it == entries.end()) {
            PdfSyntax::WriteValue(entry.Value, out);
        } else {
            out += it->second;
            written[std::size_t(it - entries.begin())] = true;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!written[i])
            out += ' ' + entries[i].first.toByteArray() + ' ' + entries[i].second;
    out += ">>";
    return out;
}

class TContentRewriter {
public:
    explicit TContentRewriter(TFile& file) : FFile(file), FContentBound(std::min<qint64>(file.ReadBound(), MaxInflated))
    {
    }
    ~TContentRewriter()
    {
        FSeen.clear();
        FFile.Held().Give(FHeldBytes);
    }

    int SimpleFontsWritten() const { return FSimpleWritten; }
    int BeyondBound() const { return FBeyond; }

    int Run()
    {
        CollectPages();
        for (const TPage& page : FPages)
            for (int content : page.Contents)
                ++FUses[content];
        Foresee();
        if (FFile.OverInflateBound())
            return 0;
        Read();
        Fit();
        if (!FFitted.empty()) {
            bool whole = true;
            const int rewritten = WriteContents(whole);
            if (whole) {
                WriteFonts();
                FSimpleWritten = int(FSimple.size());
                return rewritten;
            }
            // Text of a fitted font would stay as it stands after all: the fonts as they were.
            for (int number : FRewritten)
                FFile.ClearData(number);
            FRewritten.clear();
            FFitted.clear();
            FCidFonts.clear();
            FSimple.clear();
        }
        bool unused = true;
        return WriteContents(unused);
    }

private:
    void CollectPages()
    {
        const auto catalog = FFile.Resolve(FFile.Trailer().Find("/Root"));
        const TValue* top = catalog ? catalog->Find("/Pages") : nullptr;
        if (!top || top->Kind != TValue::Ref)
            return;
        // Each node and each list of kids that stands in an object of its own is read once: nodes
        // that share a list add nothing to it (its kids are on their way already), and a kid
        // already gone through is not taken up again.
        std::vector<char> seen(std::size_t(FFile.Count()), 0), listed(std::size_t(FFile.Count()), 0);
        const auto unseen = [&](int number) { return FFile.ObjectOf(number) && !seen[std::size_t(number)]; };
        std::vector<int> stack{top->Number};
        while (!stack.empty()) {
            const int number = stack.back();
            stack.pop_back();
            const TObject* object = FFile.ObjectOf(number);
            if (!object || object->IsStream || !unseen(number))
                continue;
            seen[std::size_t(number)] = 1;
            auto node = FFile.ValueOf(number);
            if (!node || node->Kind != TValue::Dict)
                continue;
            const TValue* type = node->Find("/Type");
            if (type && type->IsName("/Page")) {
                FPages.push_back(PageOf(*node));
                continue;
            }
            const TValue* kidsValue = node->Find("/Kids");
            if (kidsValue && kidsValue->Kind == TValue::Ref) {
                if (!FFile.ObjectOf(kidsValue->Number) || listed[std::size_t(kidsValue->Number)])
                    continue;
                listed[std::size_t(kidsValue->Number)] = 1;
            }
            const auto kids = FFile.Resolve(kidsValue);
            if (kids && kids->Kind == TValue::Array)
                for (auto it = kids->Items.rbegin(); it != kids->Items.rend(); ++it)
                    if (it->Kind == TValue::Ref && unseen(it->Number))
                        stack.push_back(it->Number);
        }
    }

    TPage PageOf(const TValue& node)
    {
        TPage page;
        const TValue* contents = node.Find("/Contents");
        if (contents && contents->Kind == TValue::Ref)
            page.Contents.push_back(contents->Number);
        else if (contents && contents->Kind == TValue::Array)
            for (const TValue& item : contents->Items)
                if (item.Kind == TValue::Ref)
                    page.Contents.push_back(item.Number);
        page.Fonts = FontsOf(node.Find("/Resources"), 2);
        return page;
    }

    // The fonts of a resource dictionary (depth 2), or of its font dictionary (1); read once for
    // each object they stand in. A list that would take the pass beyond its bound of bytes held
    // is not kept: the text of the pages that use it is kept as it stands.
    std::shared_ptr<const TFonts> FontsOf(const TValue* value, int depth)
    {
        if (!value)
            return nullptr;
        auto& known = FFontsOf[depth - 1];
        if (value->Kind == TValue::Ref)
            if (const auto it = known.find(value->Number); it != known.end())
                return it->second;
        const auto dict = FFile.Resolve(value);
        std::shared_ptr<const TFonts> fonts;
        if (dict && dict->Kind == TValue::Dict && depth == 2) {
            fonts = FontsOf(dict->Find("/Font"), 1);
        } else if (dict && dict->Kind == TValue::Dict) {
            auto list = std::make_shared<TFonts>();
            list->ByName.reserve(dict->Entries.size());
            for (const PdfSyntax::TEntry& entry : dict->Entries)
                if (entry.Value.Kind == TValue::Ref)
                    list->ByName.emplace_back(entry.Key.toByteArray(), entry.Value.Number);
            std::stable_sort(list->ByName.begin(), list->ByName.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // Each entry and its name's bytes on the heap.
            const qint64 bytes = qint64(sizeof(TFonts)) + 64 + qint64(list->ByName.capacity()) * (32 + 32);
            if (Hold(bytes))
                fonts = std::move(list);
            else
                FKept.All = true; // the pages' text may be in any of the fonts
        }
        if (value->Kind == TValue::Ref)
            known.emplace(value->Number, fonts);
        return fonts;
    }

    // Counts bytes the rewriter holds until it ends; false when they would pass the bound.
    bool Hold(qint64 bytes)
    {
        if (!FFile.Held().Take(bytes))
            return false;
        FHeldBytes += bytes;
        return true;
    }
    void Release(qint64 bytes)
    {
        FFile.Held().Give(bytes);
        FHeldBytes -= bytes;
    }

    // The width table of a two-byte font; nullptr for any other font, and for one whose table
    // would take the pass beyond its bound of bytes held (its text is kept as it stands). Fonts
    // of one descendant share its table.
    const TGlyphWidths* TableOf(int font)
    {
        auto it = FTableOf.find(font);
        if (it == FTableOf.end())
            it = FTableOf.emplace(font, ReadTable(font)).first;
        return it->second >= 0 ? &FTables[std::size_t(it->second)] : nullptr;
    }

    // The index of the font's table in FTables, read when it is not there yet; -1 for none.
    int ReadTable(int font)
    {
        const TObject* object = FFile.ObjectOf(font);
        const auto value = object && !object->IsStream ? FFile.ValueOf(font) : std::nullopt;
        const auto item = value ? DescendantItemOf(FFile, *value) : std::nullopt;
        // The descendant of an object of its own (cidFont) is read once, however many fonts
        // share it: the others find its table by its number.
        const int cidFont = item && item->Kind == TValue::Ref ? item->Number : 0;
        const auto shared = cidFont ? FTableOfDescendant.find(cidFont) : FTableOfDescendant.end();
        std::optional<TValue> cidValue;
        if (item && shared == FTableOfDescendant.end())
            if (cidValue = FFile.Resolve(&*item); cidValue && cidValue->Kind != TValue::Dict)
                cidValue.reset();
        if ((shared == FTableOfDescendant.end() && !cidValue) || !Hold(PdfMemory::HashNodeBytes(8)))
            return -1;
        if (shared != FTableOfDescendant.end())
            return shared->second;
        auto table = WidthsOfDescendant(FFile, *cidValue, FRunsOfTables);
        const int index = table && Hold(TableBytes(*table) + PdfMemory::HashNodeBytes(8)) ? int(FTables.size()) : -1;
        if (index >= 0)
            FTables.push_back(std::move(*table));
        if (cidFont)
            FTableOfDescendant.emplace(cidFont, index);
        return index;
    }

    // The record of what the text shows of a font; nullptr when it would take the pass beyond its
    // bound of bytes held (the font is then not fitted).
    PdfFontFit::TSeen* SeenOf(int font)
    {
        if (const auto it = FSeen.find(font); it != FSeen.end())
            return &it->second;
        if (!Hold(PdfFontFit::TSeen::RecordBytes))
            return nullptr;
        return &FSeen.try_emplace(font, &FFile.Held()).first->second;
    }

    // The packed bytes of a page content the pass writes again; false for any other.
    bool Packed(int number, QByteArrayView& data) const
    {
        const TObject* object = FFile.ObjectOf(number);
        if (!object || !object->IsStream)
            return false;
        const auto dict = FFile.ValueOf(number);
        const TValue* filter = dict ? dict->Find("/Filter") : nullptr;
        if (!filter || !filter->IsName("/FlateDecode") || dict->Find("/DecodeParms"))
            return false;
        if (FFile.DataSizeOf(*object) > MaxInflated)
            return false;
        data = FFile.DataOf(*object, FPacked);
        return !FFile.SpillFailed();
    }

    // The page content unpacked into FContent; false when it is not one the pass writes again.
    // (A content of exactly the bound fills the limit before its end is read: one byte more.)
    bool Unpacked(int number)
    {
        QByteArrayView data;
        return Packed(number, data) && !FFile.ObjectOf(number)->BeyondRead
            && FFile.Inflate(FZlib, data, qsizetype(FContentBound + 1), FContent);
    }

    // What reading and writing the contents will inflate (each content twice) and reading the
    // Unicode maps (each once), learnt by unpacking each once without keeping it, no further
    // than the file's read bound: a stream beyond it is kept as it stands and unpacked no more,
    // and what was unpacked to learn so counts as inflated (else a file of many such streams
    // would cost that much each, without bound); a file whose contents and maps take the pass
    // beyond the file's bound is turned away before the work that grows with them.
    void Foresee()
    {
        qint64 total = 0;
        qint64 looked = 0;
        const std::set<int> maps = PdfUnicodeMap::MapsOfFonts(FFile);
        const qint64 all = qint64(FUses.size() + maps.size());
        for (const auto& [content, uses] : FUses) {
            FFile.Worked(PdfFile::TStep::ForeseeContents, looked++, all);
            QByteArrayView data;
            if (uses != 1 || !Packed(content, data))
                continue;
            const bool known = FFile.ObjectOf(content)->BeyondRead;
            if (!FFile.ForeseeReading(FZlib, content, data, FContentBound, 2, total))
                return;
            FBeyond += !known && FFile.ObjectOf(content)->BeyondRead;
        }
        PdfUnicodeMap::Foresee(FFile, FZlib, maps, total, looked, all);
    }

    // Every page content merged once without keeping the result: what the fonts show.
    void Read()
    {
        const TPageUse::TTableOf tableOf = [this](int font) { return TableOf(font); };
        const TPageUse::TSeenOf seenOf = [this](int font) { return SeenOf(font); };
        for (const TPage& page : FPages) {
            FFile.Worked(PdfFile::TStep::ReadContents, &page - FPages.data(), qint64(FPages.size()));
            TPageUse use(page, &seenOf, FKept, tableOf);
            const PdfTextRuns::TWidthsOf widthsOf = [&](QByteArrayView name) -> const TGlyphWidths* {
                const int font = page.FontOf(name);
                return font ? TableOf(font) : nullptr;
            };
            for (int content : page.Contents) {
                if (FUses[content] != 1 || !Unpacked(content))
                    use.Kept({});
                else
                    PdfTextRuns::Merge(FContent, widthsOf, &use);
            }
        }
    }

    // A page, or an object (no stream) that only pages reach within depth steps (at most
    // MaxReachDepth). What is learnt of an object is kept: each is read once, and looked at
    // once for each depth, however many fonts its referrers lead to.
    static constexpr int MaxReachDepth = 2;
    bool OnlyPagesReach(int number, const PdfFile::TReferrers& referrers, int depth)
    {
        const TObject* object = FFile.ObjectOf(number);
        if (!object || object->IsStream)
            return false;
        if (FReach.empty())
            FReach.assign(std::size_t(FFile.Count()), 0);
        // Bits of what is known: 1 read, 2 a page, then for each depth 4 known and 8 the answer.
        unsigned char& known = FReach[std::size_t(number)];
        if (!(known & 1)) {
            const auto value = FFile.ValueOf(number);
            const TValue* type = value && value->Kind == TValue::Dict ? value->Find("/Type") : nullptr;
            known |= 1 | (type && type->IsName("/Page") ? 2 : 0);
        }
        if (known & 2)
            return true;
        const unsigned char at = 4 << (2 * depth), yes = 8 << (2 * depth);
        if (!(known & at)) {
            const std::span<const int> from = referrers.Of(number);
            const bool only = depth > 0 && !from.empty() && std::all_of(from.begin(), from.end(), [&](int n) {
                                  return OnlyPagesReach(n, referrers, depth - 1);
                              });
            FReach[std::size_t(number)] |= at | (only ? yes : 0);
        }
        return FReach[std::size_t(number)] & yes;
    }

    // The fonts fitted to their text. What the text shows of each font is forgotten as soon as its
    // fit is known (its tables give way to the fitted table), before any font's program is read.
    void Fit()
    {
        PdfFile::TReferrers referrers;
        bool listed = false;
        struct TCandidate {
            int Font, CidFont, LargestCode;
            const TGlyphWidths* Table;
            TGlyphWidths Fitted;
            qint64 Bytes;
        };
        std::vector<TCandidate> candidates;
        for (auto& [font, seen] : FSeen) {
            const TGlyphWidths* table = TableOf(font);
            int cidFont = 0;
            if (!FKept.Has(font) && seen.Used() && table && table->Count() <= qint64(MaxFittedTable)) {
                if (!listed)
                    PdfFile::Reachable(FFile, &referrers); // which reached objects refer to each
                listed = true;
                cidFont = referrers.Listed() ? Fittable(font, referrers) : 0;
            }
            TGlyphWidths fitted = cidFont ? seen.Fitted(*table) : TGlyphWidths();
            seen.Forget();
            const qint64 bytes = qint64(sizeof(TCandidate)) + PdfMemory::HashNodeBytes(8)
                + qint64(fitted.Widths.size()) * PdfMemory::HashNodeBytes(16);
            if (cidFont && Hold(bytes))
                candidates.push_back({font, cidFont, seen.LargestCode(), table, std::move(fitted), bytes});
        }
        for (TCandidate& c : candidates) {
            auto simple = PdfSimpleFont::Plan(FFile, c.Font, c.CidFont, referrers, c.LargestCode, FZlib);
            c.Fitted.OneByte = simple.has_value();
            if (!c.Fitted.OneByte && c.Fitted.SameWidths(*c.Table)) {
                Release(c.Bytes);
                continue;
            }
            FFitted.emplace(c.Font, std::move(c.Fitted));
            FCidFonts.emplace(c.Font, c.CidFont);
            if (simple)
                FSimple.emplace(c.Font, std::move(*simple));
        }
    }

    // The descendant font whose widths may be written anew, or 0: the font and its descendant
    // are reached from page resources alone.
    int Fittable(int font, const PdfFile::TReferrers& referrers)
    {
        const std::span<const int> from = referrers.Of(font);
        if (from.empty())
            return 0;
        for (int n : from)
            if (!OnlyPagesReach(n, referrers, MaxReachDepth))
                return 0;
        const auto value = FFile.ValueOf(font);
        const TValue* descendants = value ? value->Find("/DescendantFonts") : nullptr;
        if (!descendants || descendants->Kind != TValue::Array || descendants->Items.size() != 1
            || descendants->Items[0].Kind != TValue::Ref)
            return 0;
        const int cidFont = descendants->Items[0].Number;
        const TObject* object = FFile.ObjectOf(cidFont);
        if (!object || object->IsStream || !referrers.Only(cidFont, font))
            return 0;
        return cidFont;
    }

    // The contents merged and written with the fitted fonts; whole stays true unless text of a
    // fitted font is kept as it stands.
    int WriteContents(bool& whole)
    {
        int rewritten = 0;
        TKept kept;
        const TPageUse::TTableOf tableOf = [this](int font) { return TableOf(font); };
        for (const TPage& page : FPages) {
            FFile.Worked(PdfFile::TStep::WriteContents, &page - FPages.data(), qint64(FPages.size()));
            const PdfTextRuns::TWidthsOf widthsOf = [&](QByteArrayView name) -> const TGlyphWidths* {
                const int font = page.FontOf(name);
                const auto fitted = FFitted.find(font);
                return fitted != FFitted.end() ? &fitted->second : font ? TableOf(font) : nullptr;
            };
            TPageUse use(page, nullptr, kept, tableOf);
            for (int content : page.Contents) {
                if (FUses[content] != 1)
                    continue;
                if (Rewrite(content, widthsOf, use)) {
                    ++rewritten;
                    FRewritten.push_back(content);
                }
            }
        }
        for (int font : kept.Fonts)
            if (FFitted.count(font))
                whole = false;
        return rewritten;
    }

    bool Rewrite(int number, const PdfTextRuns::TWidthsOf& widthsOf, TPageUse& use)
    {
        if (!Unpacked(number)) {
            use.Kept({});
            return false;
        }
        QByteArray merged = PdfTextRuns::Merge(FContent, widthsOf, &use);
        if (QByteArray shorter = PdfSyntax::ShortNumbers(merged.isNull() ? FContent : merged); !shorter.isNull())
            merged = std::move(shorter);
        QByteArray packed;
        if (merged.isNull())
            return false;
        if (!FZlib.Deflate(merged, packed)) {
            use.Kept({});
            return false;
        }
        FFile.SetData(number, std::move(packed));
        return true;
    }

    // The fitted fonts' new width tables, or the fonts written as simple fonts.
    void WriteFonts()
    {
        for (const auto& [font, cidFont] : FCidFonts) {
            if (const auto simple = FSimple.find(font); simple != FSimple.end())
                PdfSimpleFont::Write(FFile, font, simple->second, FFitted.at(font));
            else if (const auto cidValue = FFile.ValueOf(cidFont))
                FFile.SetBody(cidFont, DictWith(*cidValue, {{"/W", PdfFontFit::WidthArray(FFitted.at(font))}}));
        }
    }

    TFile& FFile;
    const qint64 FContentBound;
    int FBeyond = 0; // contents that unpack beyond the bound
    std::vector<TPage> FPages;
    // The fonts of font dictionaries and of resource dictionaries by their numbers.
    std::unordered_map<int, std::shared_ptr<const TFonts>> FFontsOf[2];
    std::unordered_map<int, int> FUses;
    std::deque<TGlyphWidths> FTables;                // (a deque: tables stay where they are)
    std::unordered_map<int, int> FTableOf;           // font → its table in FTables, -1 for none
    std::unordered_map<int, int> FTableOfDescendant; // the same by descendant font
    TRunsOfTables FRunsOfTables;
    std::unordered_map<int, PdfFontFit::TSeen> FSeen;
    qint64 FHeldBytes = 0; // counted as held by the rewriter itself
    TKept FKept;
    std::unordered_map<int, TGlyphWidths> FFitted;
    std::map<int, int> FCidFonts;                // of the fitted fonts
    std::map<int, PdfSimpleFont::TPlan> FSimple; // the fitted fonts written as simple fonts
    int FSimpleWritten = 0;
    std::vector<int> FRewritten;
    std::vector<unsigned char> FReach; // what OnlyPagesReach learnt of each object
    TZlib FZlib;
    QByteArray FContent;
    mutable QByteArray FPacked; // a content's data read back from the spill
};

} // namespace

TRewritten Rewrite(TFile& file)
{
    TContentRewriter rewriter(file);
    TRewritten done;
    done.Contents = rewriter.Run();
    done.SimpleFonts = rewriter.SimpleFontsWritten();
    done.BeyondBound = rewriter.BeyondBound();
    return done;
}

} // namespace PdfContents
