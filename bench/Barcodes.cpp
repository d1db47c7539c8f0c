// Barcode fields at work, 10,000 Code 128 fields with their human-readable lines, as users meet
// them: each layout is saved as a layout file (".twl") by the file command and opened again by
// it, then
//  - RepaintCode128Fields: the layout window repaints a label of 10,000 barcode fields (each
//    50 x 15 mm with its own text, "TW-000001" ... or digits, the automatic choice of set B or
//    C, in a grid over an A4-sized label, overlapping where 10,000 do not fit) at 100 % zoom:
//    the back buffer painted through the label painter as every repaint of the area view, the
//    front picture updated;
//  - SerialPrintCode128: the print command's job on the built-in PDF printer, a serial print of
//    10,000 labels of 70 x 37 mm (A4, 3 x 8) whose one barcode field encodes the placeholder
//    »Nummer« of the layout's serial-print file of 10,000 records (loaded by the open), with
//    the window's print host (status window, hourglass; the start dialog answered with the first
//    label).
#include <benchmark/benchmark.h>

#include "BenchLayout.h"
#include "BenchMain.h"
#include "base/Basics.h"
#include "base/DataFolders.h"
#include "base/Zentral.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/ZanPrinters.h"
#include "editor/view/LayoutWindow.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "platform/printing/PrintBackend.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A document on a sheet of one label kind whose fields are made by `fill`, saved by the file
// command as "<folder>/Strichcodes.twl" and opened again by it: what the benchmarks use is what
// the file held.
struct TSavedLayout {
    TEtikettenBlatt Format;
    TLayoutDokument Doc;
    TQuietLayoutUi Ui;
    TLayoutFile File{Doc, Ui};
    std::unique_ptr<TLabelPainter> Painter;
    bool Opened = false;

    TSavedLayout(const QString& folder, const std::function<void(TEtikettenBlatt&)>& shape,
                 const std::function<void(TLayoutBereich*, TFelder&)>& fill)
    {
        // Opening adds the document's sheet format to the user's catalogue: a private one here.
        EtikettenPool().SetFolder(folder);
        LayoutsFolder = folder + QStringLiteral("/");
        TexturesStart();
        RegisterFieldKinds();
        shape(Format);
        Doc.Sheet().SetFormat(&Format);
        Doc.Sheet().UpdateBereiche(true);
        fill(Doc.Sheet().GetFirstBereich(), Doc.Felder());
        Painter = std::make_unique<TLabelPainter>(
            Doc.Sheet(), [this](TGPGraphics& g, const TLayoutBereich* area) { Doc.Felder().Paint(g, area); });
        File.PreviewPainter = [this](TMyGraphics& g) { Painter->PaintPreviewLabel(g); };
        File.SetDocumentPath(folder + QStringLiteral("/Strichcodes"));
        Opened = File.SaveLayout(false) && File.OpenLayout(folder + QStringLiteral("/Strichcodes.twl"));
    }
    ~TSavedLayout() { Doc.Sheet().SetFormat(nullptr); }
};

// The window's print host; its start dialog answered as a user does for a full sheet: OK on the
// first label.
class TStartAtFirstLabel : public TWindowPrintJobHost {
public:
    bool AskStartPosition(const TEtikettenBlatt&, int& start) override
    {
        start = 0;
        return true;
    }
};

std::unique_ptr<TFeldStrichcode> Code128Field(TLayoutBereich* area, TGPPointF at, float w, float h, const QString& text)
{
    auto f = std::make_unique<TFeldStrichcode>(area, at, nullptr);
    f->SetWidth(w);
    f->SetHeight(h);
    f->BarcodeKind = bkCode128Auto;
    f->CodeText = text;
    return f;
}

void RepaintCode128Fields(benchmark::State& state)
{
    const int count = int(state.range(0));
    PreviewPrinterPageProc = nullptr;
    QTemporaryDir dir;
    auto shape = [](TEtikettenBlatt& format) {
        format.Etikett1->Breite = 2100;
        format.Etikett1->Hoehe = 2970;
    };
    TSavedLayout layout(dir.path(), shape, [&](TLayoutBereich* area, TFelder& list) {
        for (int i = 0; i < count; ++i) {
            const TGPPointF at{float((i % 40) * 40), float((i / 40) % 180 * 15)};
            const QString text =
                i % 3 == 0 ? QString::number(100000 + i) : QStringLiteral("TW-%1").arg(i, 6, 10, QChar('0'));
            list.Add(Code128Field(area, at, 500, 150, text));
        }
    });
    if (!layout.Opened || layout.Doc.Felder().GetCount() != count) {
        state.SkipWithError("layout not saved and opened");
        return;
    }
    // The area view of the main window: the label on a page with its margins, at 100 %.
    TLayoutWindow window;
    window.SetUnitsPerMM(10);
    window.resize(1000, 1300);
    window.SetUserPage(317, 230, 0, 0);
    window.SetZoom(100);
    window.show();
    TLayoutBereich* area = layout.Doc.Sheet().GetFirstBereich();
    window.OnPaint = [&](TLayoutWindow* w) {
        auto g = TMyGraphics::CreateCanvas(w->GetBufferCanvas(), false, true);
        layout.Painter->PaintPageContent(*g, area, false, {});
    };
    for (auto _ : state) {
        window.InvalidatePage();
        window.PageView()->PaintNow();
    }
    state.counters["fields"] = layout.Doc.Felder().GetCount();
    state.counters["buffer pixels"] =
        double(window.PageView()->BufferImage().width()) * window.PageView()->BufferImage().height();
}

void SerialPrintCode128(benchmark::State& state)
{
    const int records = int(state.range(0));
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TWK_SeriendruckStart();
    {
        // The serial-print file the layout names; the open loads it.
        TSeriendruckInfo& serial = *SeriendruckInfo;
        serial.InitTextSource({"Nummer"});
        QByteArray text = "Nummer\r\n";
        for (int r = 0; r < records; ++r)
            text += (r % 3 == 0 ? QByteArray::number(400000 + r) : "TW-" + QByteArray::number(100000 + r)) + "\r\n";
        serial.SourceFile = dir.path() + QStringLiteral("/Nummern.txt");
        QFile file(serial.SourceFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    {
        TSavedLayout layout(dir.path(), &SetUpA4ThreeByEight, [](TLayoutBereich* area, TFelder& list) {
            list.Add(Code128Field(area, {50, 50}, 600, 270, QStringLiteral("»Nummer«")));
        });
        if (!layout.Opened || SeriendruckInfo->GetFilteredCount() != records) {
            state.SkipWithError("layout or records not loaded");
            return;
        }
        // What the print dialog leaves for a serial print of every record.
        PrintSettings = TPrintSettings();
        PrintSettings.Mode = pkSeriendruck;
        PrintSettings.FirstRecord = 0;
        PrintSettings.LastRecord = records - 1;
        TStartAtFirstLabel host;
        host.OnDocumentName = [&] { return layout.File.DocumentName(); };
        host.OnFieldCount = [&] { return layout.Doc.Felder().GetCount(); };
        qint64 bytes = 0;
        for (auto _ : state) {
            TPrinterPageSink sink(Printer());
            TPrintEngine engine(
                layout.Doc.Sheet(),
                [&](TGPGraphics& g, const TLayoutBereich* area) { layout.Doc.Felder().Paint(g, area); }, sink, host);
            if (!engine.RunPrintJob()) {
                state.SkipWithError("job not run");
                break;
            }
            bytes = QFileInfo(Printing::LastPdfFile()).size();
        }
        if (const QByteArray keep = qgetenv("TAFELWERK_BENCH_PDF"); !keep.isEmpty()) {
            QFile::remove(QString::fromLocal8Bit(keep));
            QFile::copy(Printing::LastPdfFile(), QString::fromLocal8Bit(keep));
        }
        state.counters["labels"] = records;
        state.counters["pdf_bytes"] = double(bytes);
    }
    FreePrinter();
    TWK_SeriendruckEnd();
}

} // namespace

// The figures are the CPU time of the whole process: Qt's raster engine may hand large fills to
// helper threads.
BENCHMARK(RepaintCode128Fields)->Arg(10000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SerialPrintCode128)->Arg(10000)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
