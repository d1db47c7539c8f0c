// Reads arbitrary bytes as a file of the platform's PDF writer and finishes it, and reads them
// as one page content whose text runs are merged. A file finished in the classic layout is one
// the pass reads again, no larger, and finishing it once more changes nothing; the packed
// layout is written whenever the classic one is, and is a complete file; merged content merges
// again without harm; shortened numbers are short. The bytes read as a content merged with a
// one-byte font and the widths it shows fitted, and read as a Unicode map made one-byte.
#include "FuzzCheck.h"
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfFontFit.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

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
    const auto finished = PdfCompact::Compact(bytes, nullptr, TLayout::Classic);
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
    PdfTextRuns::TGlyphWidths oneByte = widths;
    oneByte.OneByte = true;
    PdfTextRuns::Merge(bytes, [&](QByteArrayView name) { return name.startsWith("/F") ? &oneByte : nullptr; }, &gather);
    const PdfTextRuns::TGlyphWidths fitted = gather.Seen.Fitted(widths);
    for (const auto& [code, width] : fitted.Widths)
        Check(std::isfinite(width) && std::fabs(width - widths.Of(code)) <= PdfFontFit::MaxShift + 0.001,
              "a fitted width beyond its limit");
    if (const auto map = PdfFontFit::OneByteToUnicode(bytes))
        Check(map->contains("<00> <FF>"), "a one-byte Unicode map without its code space");
    return 0;
}
