// The text import wizard on a delimited file of 5,000 lines: reading the file, guessing its
// format, showing its lines and building the preview of the separator page, as "&Weiter" shows
// it after the user chose the file as the serial-print source.
#include "BenchMain.h"
#include "base/FileStuff.h"
#include "datasources/TWK_Seriendruck.h"
#include "editor/data/TWK_TextImportDlg.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_ImportWizard5000Lines(benchmark::State& state)
{
    TWK_SeriendruckStart();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/adressen.csv");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("file not written");
            return;
        }
        f.write("Anrede;Vorname;Name;Strasse;PLZ;Ort;Telefon\r\n");
        for (int i = 0; i < 5000; ++i)
            f.write(QStringLiteral("Herr;Max %1;Mustermann-%1;Hauptstrasse %2;%3;Musterstadt;0221 %1\r\n")
                        .arg(i)
                        .arg(i % 300)
                        .arg(10000 + i)
                        .toLatin1());
    }
    for (auto _ : state) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        TFrmTextImport wizard(*SeriendruckInfo, file, DecodeDataSourceText(f.readAll()));
        wizard.show();
        wizard.Next();
        QApplication::processEvents();
        benchmark::DoNotOptimize(wizard.PreviewRowCount());
    }
    TWK_SeriendruckEnd();
}
BENCHMARK(BM_ImportWizard5000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
