// Barcode fields at work, 10,000 Code 128 fields with their human-readable lines:
//  - PaintCode128Fields: a saved layout of 10,000 fields (each 50 x 15 mm with its own text,
//    "TW-000001" ... or digits, the automatic choice of set B or C), read back from the layout
//    file's bytes and painted by the field list as the layout window paints an area, at 100 %
//    zoom (96 pixels an inch) and at the 300 dpi of a label printer;
//  - SerialPrintCode128: a serial print to the built-in PDF printer of 10,000 labels of 70 x 37 mm
//    (A4, 3 x 8) from a saved layout whose one field encodes the placeholder »Nummer« of a data
//    file of 10,000 records.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "base/Basics.h"
#include "base/Zentral.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/ZanPrinters.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "platform/printing/PrintBackend.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// A document on a sheet of one label kind whose fields are made by `make`, saved into the
// layout file's bytes and opened again from them.
struct TSavedLayout {
    QTemporaryDir Catalogue;
    TEtikettenBlatt Format;
    TLayoutDokument Doc;

    template <class TShape, class TMake>
    TSavedLayout(TShape shape, TMake make)
    {
        shape(Format);
        EtikettenPool().SetFolder(Catalogue.path());
        TexturesStart();
        RegisterFieldKinds();
        Doc.Sheet().SetFormat(&Format);
        Doc.Sheet().UpdateBereiche(true);
        make(Doc.Sheet().GetFirstBereich(), Doc.Felder());
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        WriteLayoutDocument(out, Doc, {});
        out.close();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        if (ReadLayoutDocument(in, Doc) != TLayoutReadResult::Read)
            std::abort();
    }
    ~TSavedLayout() { Doc.Sheet().SetFormat(nullptr); }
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

void PaintCode128Fields(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto shape = [](TEtikettenBlatt& format) {
        format.Etikett1->Breite = 2100;
        format.Etikett1->Hoehe = 2970;
    };
    // In a grid over the label, overlapping where 10,000 do not fit.
    TSavedLayout layout(shape, [&](TLayoutBereich* area, TFelder& list) {
        for (int i = 0; i < count; ++i) {
            const TGPPointF at{float((i % 40) * 40), float((i / 40) % 180 * 15)};
            const QString text =
                i % 3 == 0 ? QString::number(100000 + i) : QStringLiteral("TW-%1").arg(i, 6, 10, QChar('0'));
            list.Add(Code128Field(area, at, 500, 150, text));
        }
    });
    // 100 % zoom: 96 / 254 pixels a tenth of a millimetre; 300 dpi: 300 / 254.
    const double scale = double(state.range(1)) / 254;
    QImage picture(int(2100 * scale), int(2970 * scale), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picture.fill(0xFFFFFFFF);
        QPainter painter(&picture);
        painter.scale(scale, scale);
        const std::unique_ptr<TMyGraphics> g = TMyGraphics::CreateCanvas(&painter, false, true);
        layout.Doc.Felder().Paint(*g, layout.Doc.Sheet().GetFirstBereich());
    }
    state.counters["fields"] = layout.Doc.Felder().GetCount();
    state.counters["pixels"] = double(picture.width()) * picture.height();
}

void SerialPrintCode128(benchmark::State& state)
{
    const int records = int(state.range(0));
    FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    Printing::SetPdfOutputFolder(dir.path());
    SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
    TWK_SeriendruckStart();
    TSeriendruckInfo& serial = *SeriendruckInfo;
    serial.InitTextSource({"Nummer"});
    QByteArray text = "Nummer\r\n";
    for (int r = 0; r < records; ++r)
        text += (r % 3 == 0 ? QByteArray::number(400000 + r) : "TW-" + QByteArray::number(100000 + r)) + "\r\n";
    serial.SourceFile = dir.path() + QStringLiteral("/Nummern.txt");
    QFile file(serial.SourceFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
    file.close();
    if (!serial.LoadData() || serial.GetFilteredCount() != records) {
        state.SkipWithError("records not loaded");
        return;
    }
    auto shape = [](TEtikettenBlatt& format) {
        format.PapierArt = paA4;
        format.BlattBreite = 2100;
        format.BlattHoehe = 2970;
        TEtikettenInfo& e = *format.Etikett1;
        e.Breite = 700;
        e.Hoehe = 370;
        e.Spalten = 3;
        e.Reihen = 8;
        e.RandOben = 5;
    };
    {
        TSavedLayout layout(shape, [](TLayoutBereich* area, TFelder& list) {
            list.Add(Code128Field(area, {50, 50}, 600, 270, QStringLiteral("»Nummer«")));
        });
        TPrinterPageSink sink(Printer());
        TPrintJobHost host;
        PrintSettings = TPrintSettings();
        PrintSettings.Mode = pkSeriendruck;
        PrintSettings.FirstRecord = 0;
        PrintSettings.LastRecord = records - 1;
        auto paint = [&](TGPGraphics& g, const TLayoutBereich* area) { layout.Doc.Felder().Paint(g, area); };
        qint64 bytes = 0;
        for (auto _ : state) {
            TPrintEngine engine(layout.Doc.Sheet(), paint, sink, host);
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
        state.counters["pdf_kb"] = double(bytes) / 1024;
    }
    FreePrinter();
    TWK_SeriendruckEnd();
}

} // namespace

// The figures are the CPU time of the whole process: Qt's raster engine may hand large fills to
// helper threads.
BENCHMARK(PaintCode128Fields)
    ->Args({10000, 96})
    ->Args({10000, 300})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SerialPrintCode128)->Arg(10000)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
