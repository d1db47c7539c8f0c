// Reads arbitrary bytes as a file of the platform's PDF writer and finishes it, and reads them
// as one page content whose text runs are merged. A file finished in the classic layout is one
// the pass reads again, no larger, and finishing it once more changes nothing; the packed
// layout is written whenever the classic one is, and is a complete file; merged content merges
// again without harm; shortened numbers are short.
#include "FuzzCheck.h"
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfObjects.h"
#include "platform/printing/PdfTextRuns.h"

#include <cstdint>
#include <cstdlib>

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
    return 0;
}
