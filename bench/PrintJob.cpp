// A serial print to the built-in PDF printer: an A4 sheet of 3 x 8 labels of 70 x 37 mm, each
// label an area field with a solid fill and an outline and three text lines of placeholders
// (»Name«, »Strasse«, »Ort«), one label per record of a delimited file of N records.
//
// Reported per run: the time of the whole job (paint and PDF), the peak memory of the process
// (run one size per process for a clean figure: --benchmark_filter=SerialPrintToPdf/10000) and
// the bytes of PDF per label.
#include "base/Basics.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/printing/PrintBackend.h"

#include "BenchLayout.h"
#include "BenchMain.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

const char* const Names[] = {"Anna Bäcker",  "Bernd Schulze", "Cäcilie Wagner", "Dieter Hoffmann", "Elif Yılmaz",
                             "Frank Becker", "Gül Demir",     "Hans Müller",    "Ilse Koch",       "Jörg Richter"};
const char* const Streets[] = {"Hauptstraße", "Bahnhofstr.", "Gartenweg", "Lindenallee", "Am Markt", "Schulstraße"};
const char* const Towns[] = {"Köln", "Bonn", "Aachen", "Düsseldorf", "Essen", "Münster", "Siegen"};

QString WriteRecords(const QString& folder, int count)
{
    const QString file = folder + QStringLiteral("/Adressen.txt");
    QByteArray text = "Name\tStrasse\tOrt\r\n";
    for (int r = 0; r < count; ++r)
        text += QString("%1\t%2 %3\t%4 %5\r\n")
                    .arg(QString::fromUtf8(Names[r % 10]))
                    .arg(QString::fromUtf8(Streets[r % 6]))
                    .arg(1 + r % 211)
                    .arg(10000 + (r * 37) % 89999)
                    .arg(QString::fromUtf8(Towns[r % 7]))
                    .toLatin1();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        std::abort();
    return file;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void SerialPrintToPdf(benchmark::State& state)
{
    const int records = int(state.range(0));
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    TexturesStart();
    RegisterFieldKinds();
    QTemporaryDir dir;
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TWK_SeriendruckStart();
    TSeriendruckInfo& serial = *SeriendruckInfo;
    serial.InitTextSource({"Name", "Strasse", "Ort"});
    serial.SourceFile = WriteRecords(dir.path(), records);
    if (!serial.LoadData() || serial.GetFilteredCount() != records) {
        state.SkipWithError("records not loaded");
        return;
    }

    TEtikettenBlatt format;
    SetUpA4ThreeByEight(format);
    TLayoutDokument document;
    TLayoutBlatt& sheet = document.Sheet();
    sheet.SetFormat(&format);
    sheet.UpdateBereiche(true);
    TLayoutBereich* area = sheet.GetFirstBereich();
    auto field = std::make_unique<TFeldFlaeche>(area, TGPPointF{30, 30}, nullptr);
    field->SetBoundsLeft(30);
    field->SetBoundsTop(30);
    field->SetBoundsWidth(640);
    field->SetBoundsHeight(310);
    field->Fill().SetSolidColor(0xFFFFF4D0);
    const TLineInfo outline(bfColor1, 0xFF203060, 0xFF203060, 4);
    field->Line().Assign(outline);
    field->SetOutlineOn(true);
    document.Felder().Add(std::move(field));

    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    const QString lines[] = {QStringLiteral("»Name«"), QStringLiteral("»Strasse«"), QStringLiteral("»Ort«")};
    auto paintFields = [&](TGPGraphics& g, const TLayoutBereich* a) {
        document.Felder().Paint(g, a);
        auto& graphics = static_cast<TMyGraphics&>(g);
        for (int i = 0; i < 3; ++i) {
            TGPRectF measured;
            graphics.DrawTextInRect(serial.ExpandText(lines[i]), family, 0, 11, TGPRectF{60, 50.0f + i * 90, 600, 90},
                                    0, 0, 0xFF000000, measured);
        }
    };

    TPrinterPageSink sink(Printer());
    TPrintJobHost host;
    PrintSettings = TPrintSettings();
    PrintSettings.Mode = pkSeriendruck;
    PrintSettings.FirstRecord = 0;
    PrintSettings.LastRecord = records - 1;
    qint64 bytes = 0;
    for (auto _ : state) {
        TPrintEngine engine(sheet, paintFields, sink, host);
        if (!engine.RunPrintJob()) {
            state.SkipWithError("job not run");
            break;
        }
        bytes = QFileInfo(Printing::LastPdfFile()).size();
    }
    // A copy for a look at what the bytes are.
    if (const QByteArray keep = qgetenv("TAFELWERK_BENCH_PDF"); !keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(Printing::LastPdfFile(), QString::fromLocal8Bit(keep));
    }
    state.counters["pdf_bytes_per_label"] = double(bytes) / records;
    state.counters["pdf_kb"] = double(bytes) / 1024;
    state.counters["peak_mb"] = PeakMegabytes();
    state.counters["sheets"] = (records + 23) / 24;
    sheet.SetFormat(nullptr);
    FreePrinter();
    TWK_SeriendruckEnd();
}
BENCHMARK(SerialPrintToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
