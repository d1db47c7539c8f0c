// The GHS/CLP hazard blocks: building the three statement tables and the pictogram catalogue
// (both made once, on first use), painting a block, and the first open and drawing of a layout
// with hazard blocks in a program that has just started.
#include "BenchLayout.h"
#include "BenchMain.h"
#include "base/DataFolders.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/view/LayoutWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <ctime>
#include <iostream>

#include <benchmark/benchmark.h>

namespace {

void BM_StatementTablesBuild(benchmark::State& state)
{
    for (auto _ : state) {
        THSaetze h;
        TEUHSaetze euh;
        TPSaetze p;
        benchmark::DoNotOptimize(h.Count() + euh.Count() + p.Count());
    }
}
BENCHMARK(BM_StatementTablesBuild)->Unit(benchmark::kMicrosecond);

// The catalogue made and its 31 pictures drawn once, as the pictogram chooser draws them: each
// SVG drawing played into vectors, then drawn into a cell of 100 pixels.
void BM_PictogramCatalogueBuild(benchmark::State& state)
{
    QImage cells(600, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TGHSSymbole catalogue;
        cells.fill(0xFFFFFFFF);
        QPainter painter(&cells);
        const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        for (int i = 0; i < catalogue.Count(); ++i)
            catalogue.GetItem(i)->Draw(*graphics, TGPRectF{float(i % 6 * 100), float(i / 6 * 100), 100, 100});
        benchmark::DoNotOptimize(cells.constBits());
    }
}
BENCHMARK(BM_PictogramCatalogueBuild)->Unit(benchmark::kMillisecond);

// A block of 100 x 70 mm as users place it (layout kind 1, nine GHS pictograms tiled, the
// header, a footer and 20 statements with headings), stored and read back through the field
// list's record reader as a saved layout is, then painted at one pixel per tenth of a millimetre
// as the view and the printer paint it: the statements are expanded and laid out every paint.
void BM_BlockPaint9Pictograms20Statements(benchmark::State& state)
{
    TexturesStart();
    RegisterFieldKinds();
    TEtikettenBlatt format;
    format.Etikett1->Breite = 1100;
    format.Etikett1->Hoehe = 800;
    TLayoutBlatt sheet;
    sheet.SetFormat(&format);
    sheet.UpdateBereiche(true);
    SetLayoutBlatt(&sheet);
    TFeldCLP_GHS block(sheet.GetFirstBereich(), TGPPointF{50, 50}, nullptr);
    block.SetWidth(1000);
    block.SetHeight(700);
    block.LayoutKind = 1;
    block.Arrangement = 1;
    block.SignalWord = 2;
    for (int id = 1; id <= 9; ++id)
        block.AddSymbol(GHSCatalogue().FindById(id));
    block.ProductName = QStringLiteral("Rohrfrei Extra");
    block.Subtitle = QStringLiteral("Konzentrat");
    block.Quantity = QStringLiteral("1 l");
    block.Company = QStringLiteral("Muster GmbH, 12345 Musterstadt");
    block.ShowHHeading = block.ShowPHeading = block.ShowSeparator = true;
    block.HStatements = QStringLiteral("[H225] [H290] [H301+H311] [H314] [H317] [H335] [H350] [H372|Leber] [H410] "
                                       "[EUH208|Nickel]");
    block.PStatements = QStringLiteral("[P101] [P102] [P210] [P260] [P280] [P301+P330+P331] [P305+P351+P338] "
                                       "[P378|Sand] [P413|100|25] [P501|einer Sammelstelle]");
    ReadMajorVersion = ProgMajorVersion;
    ReadMinorVersion = ProgMinorVersion;
    TWriter writer;
    block.WriteToWriter(writer);
    QByteArray record = writer.TakeData();
    QBuffer buffer(&record);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(buffer);
    const std::unique_ptr<TFeldBasis> field = ReadFieldRecord(reader, nullptr);
    QImage page(1100, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.fill(0xFFFFFFFF);
        QPainter painter(&page);
        const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        field->Paint(*graphics);
    }
    SetLayoutBlatt(nullptr);
}
BENCHMARK(BM_BlockPaint9Pictograms20Statements)->Unit(benchmark::kMillisecond);

// --- the first open and drawing of a layout with hazard blocks --------------------------------

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A label of 200 x 150 mm with two hazard blocks as users place them: the nine GHS pictograms
// tiled, and all 22 transport labels as a square of diamonds; pictograms only (no texts), so
// that the drawing is the pictures'. Saved as a layout file by the save command.
void WriteHazardLayout(const QString& documentPath)
{
    TEtikettenBlatt format;
    SetUpA4ThreeByEight(format);
    format.Etikett1->Breite = 2000;
    format.Etikett1->Hoehe = 1500;
    format.Etikett1->Spalten = 1;
    format.Etikett1->Reihen = 1;
    TLayoutDokument doc;
    doc.Sheet().SetFormat(&format);
    doc.Sheet().UpdateBereiche(true);
    TLayoutBereich* area = doc.Sheet().GetFirstBereich();
    const auto block = [&](float left, bool transport) {
        auto b = std::make_unique<TFeldCLP_GHS>(area, TGPPointF{left, 50}, nullptr);
        b->SetLeft(left);
        b->SetTop(50);
        b->SetWidth(900);
        b->SetHeight(1400);
        b->LayoutKind = 0;
        b->TransportKind = transport;
        b->Arrangement = transport ? 2 : 1;
        for (int i = 0; i < GHSCatalogue().Count(); ++i)
            if (GHSCatalogue().GetItem(i)->IsTransport == transport)
                b->AddSymbol(GHSCatalogue().GetItem(i));
        return b;
    };
    doc.Felder().Add(block(50, false));
    doc.Felder().Add(block(1050, true));
    TQuietLayoutUi ui;
    TLayoutFile file(doc, ui);
    file.SetDocumentPath(documentPath);
    if (!file.SaveLayout(false))
        throw std::runtime_error("the hazard layout was not saved");
    doc.Sheet().SetFormat(nullptr);
}

// The open command, then the repaint of the window (kept out of line: instruction counters
// of a profiler can be limited to it).
[[gnu::noinline]] bool OpenAndDraw(TLayoutFile& file, const QString& fileName, TLayoutWindow& window)
{
    if (!file.OpenLayout(fileName))
        return false;
    window.InvalidatePage();
    window.PageView()->PaintNow();
    return true;
}

// The measured part of a fresh process (bench_GHS --first-open <file> <catalogue folder>): the
// program's units that the layout window needs are started and its window is shown and painted
// once, empty, as after the program's start; then the open command reads the layout and the
// window paints its label at 100 %, the processor time of which is written as "cpu_ms <ms>".
int FirstOpenAndDraw(const QString& fileName, const QString& catalogueFolder)
{
    EtikettenPool().SetFolder(catalogueFolder);
    TexturesStart();
    RegisterFieldKinds();
    PreviewPrinterPageProc = nullptr;
    TLayoutDokument doc;
    TQuietLayoutUi ui;
    TLayoutFile file(doc, ui);
    TLabelPainter painter(doc.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { doc.Felder().Paint(g, area); });
    TLayoutWindow window;
    window.SetUnitsPerMM(10);
    window.resize(1000, 800);
    window.SetUserPage(150, 200, 0, 0);
    window.SetZoom(100);
    window.show();
    window.OnPaint = [&](TLayoutWindow* w) {
        if (TLayoutBereich* area = doc.Sheet().GetFirstBereich()) {
            auto g = TMyGraphics::CreateCanvas(w->GetBufferCanvas(), false, true);
            painter.PaintPageContent(*g, area, false, {});
        }
    };
    window.InvalidatePage();
    window.PageView()->PaintNow();
    const double before = ProcessCpuMs();
    const bool opened = OpenAndDraw(file, fileName, window);
    const double cpu = ProcessCpuMs() - before;
    if (!opened || doc.Felder().GetCount() != 2)
        return 1;
    std::cout << "cpu_ms " << cpu << std::endl;
    doc.Sheet().SetFormat(nullptr);
    return 0;
}

// Each iteration starts the benchmark program anew for one first open and drawing; the time
// is the processor time of that part (open and drawing, in the child).
void BM_FirstOpenAndDrawOfHazardLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    QTemporaryDir catalogue;
    LayoutsFolder = dir.path() + QStringLiteral("/");
    EtikettenPool().SetFolder(catalogue.path());
    RegisterFieldKinds();
    WriteHazardLayout(dir.path() + QStringLiteral("/Gefahr"));
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-open"), dir.path() + QStringLiteral("/Gefahr.twl"), catalogue.path()});
        QByteArray out;
        while (child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        child.waitForFinished(60000);
        out += child.readAllStandardOutput();
        const qsizetype at = out.indexOf("cpu_ms ");
        if (at < 0 || child.exitCode() != 0) {
            state.SkipWithError("the child did not open and draw the layout");
            return;
        }
        const double ms = out.mid(at + 7).trimmed().split('\n').first().toDouble();
        state.SetIterationTime(ms / 1e3);
    }
}
BENCHMARK(BM_FirstOpenAndDrawOfHazardLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--first-open") == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        QApplication app(argc, argv);
        return FirstOpenAndDraw(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    return RunBenchmarks<QApplication>(argc, argv);
}
