// Loading a delimited data source of 100,000 records of 10 fields, and filtering and sorting it
// as a layout's query does: a number and a text condition joined by "Und", an "Oder" condition
// on a third field, a numeric key and a text key.
#include "base/Basics.h"
#include "datasources/TWK_Seriendruck.h"

#include "BenchMain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int RecordCount = 100000;
constexpr int FieldCount = 10;

const char* const Names[] = {"Anna", "Bernd", "Cäcilie", "Dieter", "Elif", "Frank", "Gül", "Hans", "Ilse", "Jörg"};
const char* const Towns[] = {"Köln", "Bonn", "Aachen", "Düsseldorf", "Essen", "Münster", "Siegen"};

// The file once per run, in a temporary folder.
const QString& DataFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("Adressen.txt");
        QByteArray text = "Nr\tVorname\tName\tStrasse\tPLZ\tOrt\tBetrag\tDatum\tGruppe\tNotiz\r\n";
        text.reserve(RecordCount * 90);
        for (int r = 0; r < RecordCount; ++r) {
            const QString line =
                QString("%1\t%2\t%3-%4\tHauptstr. %5\t%6\t%7\t%8,%9\t%10.%11.2023\t%12\tFreitext %13\r\n")
                    .arg(r)
                    .arg(QString::fromUtf8(Names[r % 10]))
                    .arg(QString::fromUtf8(Names[(r / 10) % 10]))
                    .arg(r % 997)
                    .arg(r % 200)
                    .arg(10000 + (r * 37) % 89999)
                    .arg(QString::fromUtf8(Towns[r % 7]))
                    .arg((r * 7919) % 5000)
                    .arg(r % 100, 2, 10, QLatin1Char('0'))
                    .arg(1 + r % 28)
                    .arg(1 + r % 12)
                    .arg(r % 13)
                    .arg(r * 31 % 1000);
            text += line.toLatin1();
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            std::abort();
        return file;
    }();
    return path;
}

void Prepare(TSeriendruckInfo& s)
{
    s.InitTextSource({"Nr", "Vorname", "Name", "Strasse", "PLZ", "Ort", "Betrag", "Datum", "Gruppe", "Notiz"});
    s.SourceFile = DataFile();
}

void LoadDelimited(benchmark::State& state)
{
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    DataFile(); // written before the clock runs
    for (auto _ : state) {
        TSeriendruckInfo s;
        Prepare(s);
        if (!s.LoadData() || s.GetRecordCount() != RecordCount)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(s.GetFilteredCount());
    }
}
BENCHMARK(LoadDelimited)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void FilterAndSort(benchmark::State& state)
{
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    TSeriendruckInfo s;
    Prepare(s);
    if (!s.LoadData())
        state.SkipWithError("not loaded");
    s.FilterConditions[0] = {6, cmpGreater, "1000", jnUnd};
    s.FilterConditions[1] = {5, cmpNotEqual, "bonn", jnUnd};
    s.FilterConditions[2] = {8, cmpLessEqual, "3", jnOder};
    s.SortKeys[0] = {4, 0};
    s.SortKeys[1] = {2, 1};
    for (auto _ : state) {
        s.BuildRecordList();
        benchmark::DoNotOptimize(s.GetFilteredCount());
    }
    state.counters["passing"] = s.GetFilteredCount();
}
BENCHMARK(FilterAndSort)->Unit(benchmark::kMillisecond);

// Sorting by a text field alone.
void SortByText(benchmark::State& state)
{
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    TSeriendruckInfo s;
    Prepare(s);
    if (!s.LoadData())
        state.SkipWithError("not loaded");
    s.SortKeys[0] = {3, 0};
    for (auto _ : state) {
        s.BuildRecordList();
        benchmark::DoNotOptimize(s.GetFilteredCount());
    }
}
BENCHMARK(SortByText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
