// Loading a standard catalogue of 2,000 sheets and listing it filtered, as the sheet choice
// does when it opens: every value list of the filter and the single-sheet test.
#include <QBuffer>

#include <benchmark/benchmark.h>

#include "document/EtikettenPool.h"
#include "base/TypedStream.h"

namespace {

QByteArray MakeCatalogue(int count)
{
    TWriter w;
    w.WriteString(u"@@ZBK@@");
    w.WriteInteger(4);
    for (int i = 0; i < count; ++i) {
        TEtikettenBlatt s;
        s.PapierArt = std::int8_t(1 + i % 2);
        s.SetShapeType(std::uint8_t(i % 8));
        TEtikettenInfo& k = *s.Etikett1;
        k.Breite = float(200 + (i * 7) % 1800);
        k.Hoehe = float(100 + (i * 13) % 900);
        k.Spalten = 1 + i % 5;
        k.Reihen = 1 + i % 17;
        k.SpAbst = float(i % 4) * 2.5f;
        k.ReiAbst = float(i % 3);
        k.RandLinks = float(i % 50);
        k.RandOben = float(i % 70);
        w.WriteBoolean(true);
        s.WriteToWriter(w);
    }
    w.WriteBoolean(false);
    return w.TakeData();
}

void LoadAndListFiltered(benchmark::State& state)
{
    const QByteArray file = MakeCatalogue(int(state.range(0)));
    TEtikettenBlatt filter;
    TEtikettenInfo& f = *filter.Etikett1;
    f.Breite = 0;
    f.Hoehe = 0;
    f.Spalten = 2;
    f.Reihen = 0;
    f.SpAbst = f.ReiAbst = f.RandLinks = f.RandOben = -1;
    int sheets = 0;
    for (auto _ : state) {
        TEtikettenPool pool;
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        if (pool.ReadFile(buffer, OriginStandard) != zbkOk)
            state.SkipWithError("catalogue not read");
        TSheetValueList list;
        pool.FillCustomSizes(list);
        pool.FillWidths(filter, list);
        pool.FillHeights(filter, list);
        pool.FillColsRows(filter, list);
        pool.FillGaps(filter, list);
        pool.FillMargins(filter, list);
        benchmark::DoNotOptimize(pool.FindSingle(filter));
        sheets = pool.Count();
    }
    state.counters["sheets"] = sheets;
}

} // namespace

BENCHMARK(LoadAndListFiltered)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
