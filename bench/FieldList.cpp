// The document's field list at 1,000 fields: an undo snapshot taken before every edit (the sheet,
// the typed records of all fields and their side data, written into memory) and the field list
// read back from memory (clearing the old fields, making each field by its tag and reading its
// record), as undo, paste and opening a layout do. Area fields of varied size, anchors, rotation,
// outline and fill, a tenth of them grouped in pairs.
#include <benchmark/benchmark.h>

#include "BenchFields.h"
#include "BenchMain.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/FeldGruppe.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"

#include <memory>

namespace {

struct TDocument {
    TEtikettenBlatt Format;
    TLayoutDokument Doc;

    explicit TDocument(int count)
    {
        RegisterFieldKinds();
        Format.Etikett1->Breite = 2000;
        Format.Etikett1->Hoehe = 1500;
        Doc.Sheet().SetFormat(&Format);
        Doc.Sheet().UpdateBereiche(true);
        TLayoutBereich* area = Doc.Sheet().GetFirstBereich();
        TFelder& list = Doc.Felder();
        for (int i = 0; i < count; ++i) {
            auto f = std::make_unique<TFeldFlaeche>(
                area, TGPPointF{float(50 + (i * 37) % 1800), float(50 + (i * 53) % 1300)}, nullptr);
            VaryBenchField(*f, i);
            list.Add(std::move(f));
        }
        // A tenth of the fields in groups of two.
        for (int i = 0; i < count / 20; ++i) {
            auto group = TFeldGruppe::CreateFromFields({list.GetItem(i), list.GetItem(i + 1)}, list);
            list.Add(std::move(group));
        }
    }
    int FieldCount() const
    {
        int n = 0;
        for (int i = 0; i < Doc.Felder().GetCount(); ++i)
            n += Doc.Felder().GetItem(i)->GetFieldCount();
        return n;
    }
};

void UndoSnapshotOfThousandFields(benchmark::State& state)
{
    TDocument d(int(state.range(0)));
    for (auto _ : state)
        d.Doc.PushUndo(QStringLiteral("Änderung der Position"));
    state.counters["fields"] = d.FieldCount();
    state.counters["snapshot bytes"] = double(d.Doc.Undo().Newest().Snapshot.size());
}

void ReadThousandFieldsFromMemory(benchmark::State& state)
{
    TDocument d(int(state.range(0)));
    TWriter writer;
    d.Doc.Felder().WriteToWriter(writer);
    const QByteArray bytes = writer.TakeData();
    UseProgramReadVersions();
    TFelder list;
    for (auto _ : state) {
        TReader reader(bytes);
        list.ReadFromReader(reader);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["fields"] = d.FieldCount();
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

BENCHMARK(UndoSnapshotOfThousandFields)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadThousandFieldsFromMemory)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
