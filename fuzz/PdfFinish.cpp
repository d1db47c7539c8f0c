// Reads arbitrary bytes as a file of the platform's PDF writer and finishes it, and reads them
// as one page content whose text runs are merged. A finished file is one the pass reads again,
// no larger, and finishing it once more changes nothing; merged content merges again without
// harm.
#include "FuzzCheck.h"
#include "platform/printing/PdfCompact.h"
#include "platform/printing/PdfTextRuns.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto finished = PdfCompact::Compact(bytes)) {
        const auto again = PdfCompact::Compact(*finished);
        Check(again.has_value(), "a finished file that does not read again");
        Check(again->size() <= finished->size(), "finishing again made the file larger");
        const auto third = PdfCompact::Compact(*again);
        Check(third.has_value() && *third == *again, "finishing is not done after twice");
    }
    PdfTextRuns::TGlyphWidths widths;
    widths.Widths = {{1, 722}, {2, 611}, {3, 556}};
    const PdfTextRuns::TWidthsOf widthsOf = [&](QByteArrayView name) {
        return name.startsWith("/F") ? &widths : nullptr;
    };
    const QByteArray merged = PdfTextRuns::Merge(bytes, widthsOf);
    if (!merged.isNull())
        PdfTextRuns::Merge(merged, widthsOf);
    return 0;
}
