// Opening a recordings table of 50,000 records as the sibling database readers do: read the
// data file, check the primary index, and order the records by the primary key and by the
// named index "IdxKassNr"; then one walk reading every field.
#include "platform/paradox/MyTables.h"

#include "BenchMain.h"
#include "ParadoxFixture.h"

#include <QTemporaryDir>

namespace {

constexpr int RecordCount = 50000;

QString Folder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        TFxTable t;
        t.Name = QStringLiteral("ZFR_Aufnahmen");
        t.Fields = FxFields({"LfdNr:I", "KassNr:I", "Position:I", "Titel:A60", "Klasse:A40", "Kategorie:S",
                             "TimeCode:I", "Laenge:I", "Optionen:I", "Jahr1:S", "Jahr2:S", "Land:A20"});
        t.Records.reserve(RecordCount);
        for (int r = 0; r < RecordCount; ++r)
            // Written in a shuffled order, so that both orders have work to do.
            t.Records.push_back({(r * 7919) % RecordCount + 1, (r * 31) % 4000 + 1, r % 14 + 1,
                                 QStringLiteral("Aufnahme Nummer %1 mit Umlauten äöü").arg(r),
                                 QStringLiteral("Serie %1").arg(r % 97), r % 12, r * 60, 5400, r & 0xFFFF, 1985, 1987,
                                 QStringLiteral("Deutschland")});
        return WriteParadoxTable(dir.path(), t);
    }();
    if (!written)
        std::abort();
    return dir.path();
}

void OpenAndIndex(benchmark::State& state, const QString& index)
{
    const QString folder = Folder();
    for (auto _ : state) {
        TMyTable* table = OpenTable(folder, QStringLiteral("ZFR_Aufnahmen"), index, false, false);
        if (table->RecordCount() != RecordCount)
            state.SkipWithError("records missing");
        FreeTable(table);
    }
}

void BM_OpenByPrimaryKey(benchmark::State& state)
{
    OpenAndIndex(state, QString());
}
BENCHMARK(BM_OpenByPrimaryKey)->Unit(benchmark::kMillisecond);

void BM_OpenByKassNrIndex(benchmark::State& state)
{
    OpenAndIndex(state, QStringLiteral("IdxKassNr"));
}
BENCHMARK(BM_OpenByKassNrIndex)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadEveryValue(benchmark::State& state)
{
    const QString folder = Folder();
    for (auto _ : state) {
        TMyTable* table = OpenTable(folder, QStringLiteral("ZFR_Aufnahmen"), QStringLiteral("IdxKassNr"), false, false);
        const int fields = table->FieldCount();
        qint64 sum = 0;
        for (table->First(); !table->Eof(); table->Next())
            for (int f = 0; f < fields; ++f)
                sum += table->FieldDef(f).IsText() ? table->AsString(f).size() : table->AsInteger(f);
        benchmark::DoNotOptimize(sum);
        FreeTable(table);
    }
}
BENCHMARK(BM_OpenAndReadEveryValue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
