// Fuzz target: the label sheet catalogue file and the old sheet list, then every query on the
// sheets read.
#include "FuzzApp.h"
#include <QBuffer>

#include <cstddef>
#include <cstdint>

#include "document/EtikettenPool.h"

namespace {

// Results are thrown away: the queries run only so that a crash or a sanitizer report on odd sheet
// data can surface.
void Exercise(const TEtikettenPool& pool)
{
    TSheetValueList values;
    pool.FillCustomSizes(values);
    QList<TSheetEntry> entries;
    pool.FillAllSheets(entries);
    // Caps the work per input: of 20 sheets read, only 0 to 7 are queried; an empty pool skips the
    // loop.
    for (int i = 0; i < pool.Count() && i < 8; ++i) {
        const TEtikettenBlatt& s = *pool.Items(i);
        (void)s.GetDescription();
        (void)s.Etikett1->LabelPositions(s.Form);
        if (s.Etikett2)
            (void)s.Etikett2->LabelPositions(efRechteck);
        TGPRectF r1, r2, grown, ext;
        s.GetKindRects(false, r1, r2);
        s.GetKindRects(true, r1, r2);
        // Takes r1 from the GetKindRects calls, so those must come first.
        ComputeBleedRects(*s.Etikett1, 1, 1, 20, false, r1, s.Etikett1->LabelRectAt(0, 0), grown, ext);
        (void)pool.FindSingle(s);
        pool.FillWidths(s, values);
        pool.FillGaps(s, values);
        pool.FillStaggerX(s, values);
        pool.FillInnerCircles(s, values);
        pool.FillHolePositions(s, values);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    // Wraps the input without copying it, so nothing built on these bytes may outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        TEtikettenPool pool;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        pool.ReadFile(buffer, OriginStandard);
        Exercise(pool);
    }
    {
        // A fresh pool and buffer let the second reader start at byte 0 without the first one's
        // sheets.
        TEtikettenPool pool;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        pool.ImportLegacyList(buffer);
        Exercise(pool);
    }
    // This global outlives the call; resetting it keeps one input from influencing the next.
    SheetFormatVersion = CurrentSheetFormatVersion;
    return 0;
}
