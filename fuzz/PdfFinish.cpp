// Reads arbitrary bytes as a file of the platform's PDF writer and finishes it (also within a
// small bound of bytes inflated from the whole file, within a small bound of a stream read
// through, and within a small bound of the bytes its tables hold), and reads them as one page
// content whose text runs are merged. A file finished in the classic layout is one the pass reads
// again, no larger, and finishing it once more changes nothing; the packed layout is written
// whenever the classic one is, and is a complete file; merged content merges again without harm;
// shortened numbers are short. The widths the bytes read as a content show are fitted: whole
// numbers within their limit. Read as a Unicode map, the map written again reads the same; read as
// a TrueType program, one given a character map is a whole program of the same glyphs that takes
// no second map, and the same in pieces.
#include "FuzzCheck.h"
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfFontFit.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"
#include "platform/printing/PdfTrueType.h"
#include "platform/printing/PdfUnicodeMap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Gathers what merging tells of the fonts.
class TGather : public PdfTextRuns::TFontUse {
public:
    void Advance(QByteArrayView, const PdfTextRuns::TTextState& state, int code, double width) override
    {
        Seen.Advance(state, code, width, Table->Of(code));
    }
    void Shown(QByteArrayView, int code) override { Seen.Shown(code); }
    void Kept(QByteArrayView) override {}
    PdfFontFit::TSeen Seen;
    const PdfTextRuns::TGlyphWidths* Table = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    using PdfCompact::TLayout;
    PdfCompact::TStatistics all;
    const auto finished = PdfCompact::Compact(bytes, &all, TLayout::Classic);
    // The bound of the bytes inflated from a whole file, its fixed part made small enough for
    // small files to pass it (the part that follows the file's size as it is): never more
    // inflated; within it the same file, beyond it none.
    const PdfCompact::TBounds small{.File = qint64(1) << 20};
    const qint64 smallBound = PdfCompact::InflateBound(bytes.size(), small);
    PdfCompact::TStatistics bounded;
    const auto within = PdfCompact::Compact(bytes, &bounded, TLayout::Classic, small);
    Check(bounded.Inflated <= smallBound, "more inflated than the bound");
    if (within)
        Check(finished && *within == *finished, "a file finished within the bound differs");
    else if (finished)
        Check(all.Inflated > smallBound, "a file within the bound refused");
    // The bound of a stream read through (a page content, a Unicode map), made small as well: a
    // stream beyond it is kept as it stands, which neither refuses the file nor inflates more;
    // when nothing at all unpacks to more, the same file.
    constexpr qint64 SmallReadBound = qint64(1) << 16;
    PdfCompact::TStatistics readBounded;
    const auto kept = PdfCompact::Compact(bytes, &readBounded, TLayout::Classic, {.Read = SmallReadBound});
    if (finished) {
        Check(kept.has_value(), "a bound of a stream read through refused the file");
        Check(readBounded.Inflated <= all.Inflated, "more inflated within the bound of a stream read through");
        if (all.Inflated <= SmallReadBound)
            Check(*kept == *finished, "a file of nothing beyond the bound of a stream finished otherwise");
    }
    // A small bound of the bytes the pass's tables hold: never more held; a file finished without
    // it is finished within it (the tables only ever make it smaller).
    constexpr qint64 SmallHeld = 4096;
    PdfCompact::TStatistics held;
    const auto withinHeld = PdfCompact::Compact(bytes, &held, TLayout::Classic, {.Held = SmallHeld});
    Check(held.HeldPeak <= SmallHeld && all.HeldPeak <= PdfCompact::MaxHeld, "the tables held more than their bound");
    if (finished)
        Check(withinHeld.has_value(), "a bound of the tables refused the file");
    if (finished) {
        const auto again = PdfCompact::Compact(*finished, nullptr, TLayout::Classic);
        Check(again.has_value(), "a finished file that does not read again");
        Check(again->size() <= finished->size(), "finishing again made the file larger");
        const auto third = PdfCompact::Compact(*again, nullptr, TLayout::Classic);
        Check(third.has_value() && *third == *again, "finishing is not done after twice");
    }
    const auto packed = PdfCompact::Compact(bytes);
    Check(packed.has_value() == finished.has_value(), "packed and classic layouts disagree on reading");
    if (packed)
        Check(packed->startsWith("%PDF-") && packed->endsWith("%%EOF\n"), "a packed file that is not whole");
    PdfTextRuns::TGlyphWidths widths;
    widths.Widths = {{1, 722}, {2, 611}, {3, 556}};
    const PdfTextRuns::TWidthsOf widthsOf = [&](QByteArrayView name) {
        return name.startsWith("/F") ? &widths : nullptr;
    };
    const QByteArray shorter = PdfSyntax::ShortNumbers(bytes);
    if (!shorter.isNull())
        Check(PdfSyntax::ShortNumbers(shorter).isNull(), "numbers shortened twice");
    const QByteArray merged = PdfTextRuns::Merge(bytes, widthsOf);
    if (!merged.isNull())
        PdfTextRuns::Merge(merged, widthsOf);

    TGather gather;
    gather.Table = &widths;
    PdfTextRuns::Merge(bytes, widthsOf, &gather);
    const PdfTextRuns::TGlyphWidths fitted = gather.Seen.Fitted(widths);
    for (const auto& [code, width] : fitted.Widths)
        Check(std::isfinite(width) && width == std::round(width)
                  && std::fabs(width - widths.Of(code)) <= PdfFontFit::MaxShift + 0.5,
              "a fitted width beyond its limit or not whole");
    if (const auto map = PdfUnicodeMap::Read(bytes))
        Check(PdfUnicodeMap::Read(PdfUnicodeMap::Program(*map)) == map, "a Unicode map that does not read back");
    if (const auto mapped = PdfTrueType::WithByteCodes(bytes)) {
        Check(PdfTrueType::GlyphCount(*mapped) == PdfTrueType::GlyphCount(bytes), "a program of other glyphs");
        Check(!PdfTrueType::WithByteCodes(*mapped), "a program given a second character map");
        const auto pieces = PdfTrueType::WithByteCodesInPieces(bytes);
        Check(pieces && pieces->Size() == mapped->size(), "a program in pieces of another size");
    }
    return 0;
}
