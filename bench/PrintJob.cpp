// A serial print of a saved layout to the built-in PDF printer, as a user runs it: an A4 sheet
// of 3 x 8 address labels of 70 x 37 mm, each with a rectangle (an area field with a fill and an
// outline) and a text field of three placeholder lines (»Name«, »Strasse«, »Ort«) in Liberation
// Sans 11 pt bold, one label per record of a tab-separated file of N records. The layout is
// built from real fields, saved with the layout file code and opened again (which loads the
// records), then printed through the code of "Seriendruck → Druckausgabe" (PrintSerialOutput).
// The second argument adds a form field with a text, a line, a hatched area and a shape field
// to every label.
//
// Reported per run: the time of the whole job (layout, painting and PDF), the peak memory of
// the process (run one size per process for a clean figure, e.g.
// --benchmark_filter='SerialPrintToPdf/10000/0') and the bytes of PDF per label.
#include "base/Basics.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/EtikettenPool.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FeldLinie.h"
#include "fields/FeldShape.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "platform/printing/PrintBackend.h"
#include "text/FontInfo.h"
#include "text/TextInfo.h"

#include "BenchMain.h"
#include "BenchLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

const char* const Names[] = {"Anna Bäcker",  "Bernd Schulze", "Cäcilie Wagner", "Dieter Hoffmann", "Elif Yılmaz",
                             "Frank Becker", "Gül Demir",     "Hans Müller",    "Ilse Koch",       "Jörg Richter"};
const char* const Streets[] = {"Hauptstraße", "Bahnhofstr.", "Gartenweg", "Lindenallee", "Am Markt", "Schulstraße"};
const char* const Towns[] = {"Köln", "Bonn", "Aachen", "Düsseldorf", "Essen", "Münster", "Siegen"};

// The records as the program's own data file: tab-separated, names in the first line,
// Windows-1252.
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

template <class T>
T& Place(TLayoutDokument& document, std::unique_ptr<T> field, float left, float top, float width, float height)
{
    field->SetBoundsLeft(left);
    field->SetBoundsTop(top);
    field->SetBoundsWidth(width);
    field->SetBoundsHeight(height);
    T& placed = *field;
    document.Felder().Add(std::move(field));
    return placed;
}

// The address label: the rectangle and the text field of three placeholder lines.
void AddAddressFields(TLayoutDokument& document)
{
    TLayoutBereich* area = document.Sheet().GetFirstBereich();
    auto& rect = Place(document, std::make_unique<TFeldFlaeche>(area, TGPPointF{30, 30}, nullptr), 30, 30, 640, 310);
    rect.Fill().SetSolidColor(0xFFFFF4D0);
    rect.Line().Assign(TLineInfo(bfColor1, 0xFF203060, 0xFF203060, 4));
    rect.SetOutlineOn(true);

    auto& text = Place(document, std::make_unique<TFeldText>(area, TGPPointF{60, 50}, nullptr), 60, 50, 580, 270);
    text.SetMode(tmSerialData);
    text.SetDataText(QStringLiteral("»Name«\r\n»Strasse«\r\n»Ort«"));
    text.SetUseAreaFont(false);
    TFontInfo& font = text.OwnFont();
    font.SetName(QStringLiteral("Liberation Sans"));
    font.Size = 11;
    font.SetBold(true);
    font.Color = 0xFF000000;
    text.Layout().NewHorzAlignment = 0;
    text.Layout().VertAlignment = 0;
}

// What the second run adds: a form field with a text, a line, a hatched area and a shape field.
void AddExtraFields(TLayoutDokument& document)
{
    TLayoutBereich* area = document.Sheet().GetFirstBereich();
    auto& form = Place(document, std::make_unique<TFeldForm>(area, TGPPointF{480, 40}, nullptr), 480, 40, 170, 110);
    form.SetText(QStringLiteral("Porto"));
    auto& line = Place(document, std::make_unique<TFeldLinie>(area, TGPPointF{60, 300}, nullptr), 60, 300, 580, 10);
    (void)line;
    auto& hatched =
        Place(document, std::make_unique<TFeldFlaeche>(area, TGPPointF{480, 170}, nullptr), 480, 170, 170, 100);
    TFillHatch hatch;
    hatch.Hatch = TGPHatchInfo(5, 0xFF406080, 0xFFFFFFFF);
    hatched.Fill().SetHatch(hatch);
    auto& shape = Place(document, std::make_unique<TFeldShape>(area, TGPPointF{400, 230}, nullptr), 400, 230, 70, 70);
    shape.SetShapeKind(5);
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
    const bool extras = state.range(1) != 0;
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    TexturesStart();
    RegisterFieldKinds();
    QTemporaryDir dir;
    EtikettenPool().SetFolder(dir.path());
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TWK_SeriendruckStart();
    TQuietLayoutUi ui;
    const QString layout = dir.path() + QStringLiteral("/Adressen");

    // The layout made and saved, as a user does once.
    {
        TEtikettenBlatt format;
        SetUpA4ThreeByEight(format);
        TLayoutDokument document;
        document.Sheet().SetFormat(&format);
        document.Sheet().UpdateBereiche(true);
        TSeriendruckInfo& serial = *SeriendruckInfo;
        serial.InitTextSource({"Name", "Strasse", "Ort"});
        serial.SourceFile = WriteRecords(dir.path(), records);
        AddAddressFields(document);
        if (extras)
            AddExtraFields(document);
        TLayoutFile file(document, ui);
        TLabelPainter painter(document.Sheet(),
                              [&](TGPGraphics& g, const TLayoutBereich* area) { document.Felder().Paint(g, area); });
        file.PreviewPainter = [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); };
        file.SetDocumentPath(layout);
        const bool saved = file.SaveLayout(false);
        document.Sheet().SetFormat(nullptr);
        if (!saved) {
            state.SkipWithError("layout not saved");
            return;
        }
        serial.Clear();
    }

    // Opened again: the sheet, the fields and the serial-print source with its records.
    TLayoutDokument document;
    TLayoutFile file(document, ui);
    if (!file.OpenLayout(layout + LayoutExtension) || SeriendruckInfo->GetFilteredCount() != records) {
        state.SkipWithError("layout or records not loaded");
        return;
    }
    TPrintJobHost host;
    const auto fields = [&](TGPGraphics& g, const TLayoutBereich* area) { document.Felder().Paint(g, area); };
    PrintSettings = TPrintSettings();
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!PrintSerialOutput(document.Sheet(), fields, host, false, false)) {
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
    state.counters["fields"] = document.Felder().GetCount();
    state.counters["pdf_bytes_per_label"] = double(bytes) / records;
    state.counters["pdf_kb"] = double(bytes) / 1024;
    state.counters["peak_mb"] = PeakMegabytes();
    state.counters["sheets"] = (records + 23) / 24;
    FreePrinter();
    TWK_SeriendruckEnd();
}
BENCHMARK(SerialPrintToPdf)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
