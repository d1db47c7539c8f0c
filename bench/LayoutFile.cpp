// The layout document file and the layout window at work: opening plus saving a layout of 1,000
// fields of the five kinds users place most (texts, areas, lines, shapes, barcodes), or of 1,000
// area fields (the preview picture of the first label, the pools, the sheet, the fields and
// their side data, the temporary file synced and renamed over the document, the backup copy),
// and a full repaint of a label of 50 fields at 100 % zoom in the layout window (the back
// buffer painted, the front picture updated).
#include <benchmark/benchmark.h>

#include "BenchFields.h"
#include "BenchMain.h"
#include "BenchLayout.h"
#include "MixedLayout.h"
#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GdiPStuff.h"
#include "editor/print/LabelPainting.h"
#include "editor/file/LayoutFile.h"
#include "editor/view/LayoutWindow.h"
#include "fields/FeldFlaeche.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeEncode.h"
#include "fields/barcode/BarCodeStuff.h"
#include "platform/gdiplus/QuickPng.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {


struct TDocument {
    // Opening adds the document's sheet format to the user's catalogue: a private one here.
    QTemporaryDir Catalogue;
    TEtikettenBlatt Format;
    TLayoutDokument Doc;

    // Fields of the five kinds with mixed set, else area fields.
    TDocument(int count, float width, float height, bool mixed = false)
    {
        EtikettenPool().SetFolder(Catalogue.path());
        RegisterFieldKinds();
        Format.Etikett1->Breite = width;
        Format.Etikett1->Hoehe = height;
        Doc.Sheet().SetFormat(&Format);
        Doc.Sheet().UpdateBereiche(true);
        TLayoutBereich* area = Doc.Sheet().GetFirstBereich();
        if (mixed) {
            MixedLayout::AddFields(Doc, area, count);
            return;
        }
        for (int i = 0; i < count; ++i) {
            auto f = std::make_unique<TFeldFlaeche>(
                area, TGPPointF{float(20 + (i * 37) % int(width - 200)), float(20 + (i * 53) % int(height - 150))},
                nullptr);
            VaryBenchField(*f, i);
            Doc.Felder().Add(std::move(f));
        }
    }
    ~TDocument() { Doc.Sheet().SetFormat(nullptr); }
};

// True when every barcode of the document encodes (a faulty one would draw its error box, which
// no layout users keep measures).
bool BarcodesEncode(const TLayoutDokument& doc)
{
    for (int i = 0; i < doc.Felder().GetCount(); ++i)
        if (const auto* code = dynamic_cast<const TFeldStrichcode*>(doc.Felder().GetItem(i)))
            if (code->BarcodeKind != bkEAN13 || EncodeEAN13(code->EncodedText(code->DisplayText())).Fault)
                return false;
    return true;
}

void OpenAndSaveThousandFields(benchmark::State& state)
{
    QTemporaryDir dir;
    LayoutsFolder = dir.path() + QStringLiteral("/");
    OptBackupFile = true;
    // The label's width and height (tenths of a millimetre) decide the preview picture's size;
    // the fourth argument 1 fills it with fields of the five kinds.
    TDocument d(int(state.range(0)), float(state.range(1)), float(state.range(2)), state.range(3) != 0);
    if (!BarcodesEncode(d.Doc))
        state.SkipWithError("a barcode of the layout does not encode");
    TQuietLayoutUi ui;
    TLayoutFile file(d.Doc, ui);
    TLabelPainter painter(d.Doc.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { d.Doc.Felder().Paint(g, area); });
    file.PreviewPainter = [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); };
    file.SetDocumentPath(dir.path() + QStringLiteral("/Gross"));
    if (!file.SaveLayout(false))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!file.OpenLayout(dir.path() + QStringLiteral("/Gross.twl")) || !file.SaveLayout(false))
            state.SkipWithError("open or save failed");
    }
    state.counters["fields"] = d.Doc.Felder().GetCount();
    state.counters["file bytes"] = double(QFile(dir.path() + QStringLiteral("/Gross.twl")).size());
}

void RepaintFiftyFieldLabel(benchmark::State& state)
{
    PreviewPrinterPageProc = nullptr;
    TDocument d(int(state.range(0)), 1000, 600);
    TLayoutWindow window;
    window.SetUnitsPerMM(10);
    window.resize(1000, 700);
    // The area view: a page of 210 x 140 mm, as the main window shows a 100 x 60 mm label.
    window.SetUserPage(140, 210, 0, 0);
    window.SetZoom(100);
    window.show();
    TLabelPainter painter(d.Doc.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { d.Doc.Felder().Paint(g, area); });
    TLayoutBereich* area = d.Doc.Sheet().GetFirstBereich();
    window.OnPaint = [&](TLayoutWindow* w) {
        auto g = TMyGraphics::CreateCanvas(w->GetBufferCanvas(), false, true);
        painter.PaintPageContent(*g, area, false, {});
    };
    for (auto _ : state) {
        window.InvalidatePage();
        window.PageView()->PaintNow();
    }
    state.counters["fields"] = d.Doc.Felder().GetCount();
    state.counters["buffer pixels"] =
        double(window.PageView()->BufferImage().width()) * window.PageView()->BufferImage().height();
}

void PartsOfASave(benchmark::State& state)
{
    TDocument d(1000, 2000, 1500);
    TLabelPainter painter(d.Doc.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { d.Doc.Felder().Paint(g, area); });
    TLayoutBlatt::TLabelPainter preview = [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); };
    const int part = int(state.range(0));
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        WriteLayoutDocument(b, d.Doc, preview);
    }
    for (auto _ : state) {
        if (part == 0) {
            QByteArray out;
            QBuffer b(&out);
            b.open(QIODevice::WriteOnly);
            WriteLayoutDocument(b, d.Doc, preview);
        } else if (part == 1) {
            QByteArray out;
            QBuffer b(&out);
            b.open(QIODevice::WriteOnly);
            WriteLayoutDocument(b, d.Doc, {});
        } else {
            QBuffer b(&bytes);
            b.open(QIODevice::ReadOnly);
            ReadLayoutDocument(b, d.Doc);
        }
    }
}

// The preview picture of the 1,000-field label (1000 x 750 pixels) encoded as PNG at a zlib
// level: the writer of every save (level 1) against smaller files.
void PreviewPng(benchmark::State& state)
{
    TDocument d(1000, 2000, 1500);
    TLabelPainter painter(d.Doc.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { d.Doc.Felder().Paint(g, area); });
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        WriteLayoutDocument(b, d.Doc, [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); });
    }
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    const QImage preview = ReadLayoutPreview(b);
    QByteArray png;
    for (auto _ : state) {
        png.clear();
        ImageCodecs::EncodeQuickPng(preview, png, int(state.range(0)));
    }
    state.counters["png bytes"] = double(png.size());
}

} // namespace

BENCHMARK(PreviewPng)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(PartsOfASave)->Arg(0)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// The figure is the CPU time of the whole process ("process_time"): Qt's raster engine hands
// large fills to helper threads, whose time the main thread's figure leaves out.
BENCHMARK(OpenAndSaveThousandFields)
    ->Args({1000, 2000, 1500, 0})
    ->Args({1000, 1000, 600, 0})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSaveThousandFields)->Args({1000, 2000, 1500, 0})->Unit(benchmark::kMillisecond);
// The figure of a layout as users make them: 1,000 fields of five kinds.
BENCHMARK(OpenAndSaveThousandFields)
    ->Args({1000, 2000, 1500, 1})
    ->Args({1000, 1000, 600, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RepaintFiftyFieldLabel)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
