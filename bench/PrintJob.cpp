// A serial print of a saved layout to the built-in PDF printer, as a user runs it: an A4 sheet
// of 3 x 8 address labels of 70 x 37 mm, each with a rectangle (an area field with a fill and an
// outline) and a text field of three placeholder lines (»Name«, »Strasse«, »Ort«) in Liberation
// Sans 11 pt bold, one label per record of a tab-separated file of N records. The layout is
// built from real fields, saved with the layout file code and opened again (which loads the
// records), then printed through the code of "Seriendruck → Druckausgabe" (PrintSerialOutput).
// The second argument adds a form field with a text, a line, a hatched area and a shape field
// to every label (the file Qt writes for 14,000 labels counts 91 MB unpacked in the finishing
// pass, for 20,000 labels 130 MB, just beyond the fixed 128 MiB of the pass's bound).
//
// The ...FromMenu runs print the same saved layouts as the user does: the main window opens the
// layout and its menu entry "Seriendruck → Druckausgabe" runs the job (with the window's
// progress line, status and busy cursor), for a side-by-side look at what the window adds.
//
// The mixed sheet (MixedSheetToPdf): the same sheet with, on every label, a pattern frame of a
// colour sequence round the label, a Code 128 barcode of the record's number, a hazard block
// with three pictograms, the signal word and four statements, and a table of four columns and
// three rows of fixed contents; its second argument 0 leaves the frame out.
//
// The flower label (FlowerLabelsFromMenu), as a new user makes it: a text, an area whose fill is
// the pattern fill designer's "Blumen" with its default gradient element fill (the page chosen in
// the designer and applied: every centre and petal filled with the pattern's own gradient), an EAN-13 and a serial
// address text with the record's number; Qt's writer writes some 83 kB and 490 objects a label (a shading and a
// pattern object for every gradient element), so that the PDF printer finishes a job of more than some 1,600 labels
// in parts of 800,000 objects (see PrintBackend.h). The row reads the finished file with pdftotext afterwards (in the order of the pages' contents,
// -raw) and counts the record numbers it finds in their order (labels_read); any label missing or out of order fails
// the row.
//
// With TAFELWERK_BENCH_UNFINISHED=1 the PDF printer finds no room for its temporary file and keeps
// the file as Qt's writer writes it: the job without the finishing pass.
//
// Reported per run: the time of the whole job (layout, painting and PDF), the peak memory of
// the process (run one size per process for a clean figure, e.g.
// --benchmark_filter='SerialPrintToPdf/10000/0') and the bytes of PDF per label.
#include "base/Basics.h"
#include "base/ModalForm.h"
#include "datasources/TWK_Seriendruck.h"
#include "controls/CheckPageControl.h"
#include "controls/ImgButton.h"
#include "dialogs/fill/DlgFuellung.h"
#include "document/EtikettenPool.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"
#include "drawing/PatternFills.h"
#include "drawing/Patterns.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "editor/print/PrintEngine.h"
#include "editor/print/PrintJobWindow.h"
#include "editor/print/TWK_DruckStartDlg.h"
#include "editor/print/ZanPrinters.h"
#include "editor/view/Preview.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FeldLinie.h"
#include "fields/FeldShape.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "fields/barcode/BarCodeStuff.h"
#include "fields/barcode/TWK_FeldStrichcode.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "platform/printing/PrintBackend.h"
#include "text/FontInfo.h"
#include "text/TextInfo.h"

#include "BenchMain.h"
#include "BenchLayout.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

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
    QByteArray text = "Name\tStrasse\tOrt\tNummer\r\n";
    for (int r = 0; r < count; ++r)
        text += QString("%1\t%2 %3\t%4 %5\t%6\r\n")
                    .arg(QString::fromUtf8(Names[r % 10]))
                    .arg(QString::fromUtf8(Streets[r % 6]))
                    .arg(1 + r % 211)
                    .arg(10000 + (r * 37) % 89999)
                    .arg(QString::fromUtf8(Towns[r % 7]))
                    .arg(40000000 + r)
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

// The mixed label: a pattern frame round the label, a Code 128 barcode of the record's number, a
// hazard block and a table of fixed contents.
void AddMixedFields(TLayoutDokument& document, bool withFrame)
{
    TLayoutBereich* area = document.Sheet().GetFirstBereich();
    if (withFrame) {
        auto& frame = Place(document, std::make_unique<TFeldRahmen>(area, TGPPointF{0, 0}, nullptr), 0, 0, 700, 370);
        frame.Kind = raMuster;
        frame.PatternRows = {TRMusterInfo()};
        frame.PatternRows[0].Thickness = 4;
        frame.PatternRows[0].Gradient = true;
        frame.PatternRows[0].Colours = {0x0000C0, 0x00A0E0, 0x008000, 0xC00000};
    }

    auto& code = Place(document, std::make_unique<TFeldStrichcode>(area, TGPPointF{40, 40}, nullptr), 40, 40, 270, 120);
    code.BarcodeKind = bkCode128Auto;
    code.CodeText = QStringLiteral("»Nummer«");

    auto& block = Place(document, std::make_unique<TFeldCLP_GHS>(area, TGPPointF{320, 30}, nullptr), 320, 30, 350, 310);
    block.LayoutKind = 2;
    for (const int id : {2, 5, 7})
        block.AddSymbol(GHSCatalogue().FindById(id));
    block.SignalWord = 2;
    block.ProductName = QStringLiteral("Rohrfrei Extra");
    block.HStatements = QStringLiteral("[H225] [H314]");
    block.PStatements = QStringLiteral("[P102] [P280]");
    block.HStatementFont.Size = 5;
    block.PStatementFont.Size = 5;

    auto& table =
        Place(document, std::make_unique<TTWK_FeldTabelle>(area, TGPPointF{40, 180}, nullptr), 40, 180, 270, 160);
    table.FixedContents = true;
    for (int c = 1; c < 4; ++c)
        table.AddColumn();
    table.SetContentRowCount(3);
    const char* const heads[] = {"Art.", "Stk.", "Preis", "Lager"};
    for (int c = 0; c < 4; ++c) {
        table.Column(c).Title = QString::fromLatin1(heads[c]);
        table.Column(c).WidthMode = cwFixed;
        table.Column(c).FixedWidth = 60;
        for (int r = 0; r < 3; ++r)
            table.SetContent(c, r, QStringLiteral("%1-%2").arg(c + 1).arg(r + 1));
    }
}

// The flower label: a text, the area with the designer's "Blumen" fill, an EAN-13 and the address
// text with the record's number. False when the designer did not give the fill a user gets.
bool AddFlowerFields(TLayoutDokument& document)
{
    TLayoutBereich* area = document.Sheet().GetFirstBereich();
    auto& flowers = Place(document, std::make_unique<TFeldFlaeche>(area, TGPPointF{20, 20}, nullptr), 20, 20, 660, 330);
    bool chosen = false;
    SetModalHook([&](QDialog& window) {
        auto* designer = qobject_cast<TDlgFuellung*>(&window);
        if (!designer) {
            window.done(0);
            return;
        }
        designer->PatternPages()->SetActivePage(designer->PatternPage(pkFlower));
        chosen = designer->PatternKind() == pkFlower;
        designer->ApplyButton()->click();
    });
    const bool applied = TDlgFuellung::Execute(&flowers.Fill(), area);
    SetModalHook(nullptr);
    TDlgFuellung::FreeInstance();
    // The flowers' centres and petals each filled with the pattern's own gradient.
    const auto* pattern = dynamic_cast<const TPatternFlower*>(&flowers.Fill().Pattern());
    if (!applied || !chosen || !pattern || pattern->PetalFill->Kind != pfkGradient
        || pattern->CenterFill->Kind != pfkGradient)
        return false;

    auto& title = Place(document, std::make_unique<TFeldText>(area, TGPPointF{40, 30}, nullptr), 40, 30, 600, 60);
    title.SetText(QStringLiteral("Gärtnerei Blumenhof"));

    auto& code =
        Place(document, std::make_unique<TFeldStrichcode>(area, TGPPointF{330, 110}, nullptr), 330, 110, 350, 230);
    code.BarcodeKind = bkEAN13;
    code.CodeText = QStringLiteral("4006381333931");

    auto& address = Place(document, std::make_unique<TFeldText>(area, TGPPointF{40, 110}, nullptr), 40, 110, 280, 240);
    address.SetMode(tmSerialData);
    address.SetDataText(QStringLiteral("»Name«\r\n»Strasse«\r\n»Ort«\r\nNr. »Nummer«"));
    return true;
}

// How many records' numbers pdftotext reads from the file, each after the one before; -1 when
// pdftotext did not run. A large file is read in page ranges by as many pdftotext processes at
// once as the machine has cores (also when the job itself is held to one), their texts put
// together in the pages' order.
int LabelsRead(const QString& pdf, int records)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForStarted() || !info.waitForFinished(-1) || info.exitCode() != 0)
        return -1;
    int pages = 0;
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            pages = line.mid(6).trimmed().toInt();
    if (pages <= 0)
        return -1;
    const int parts = std::clamp(int(sysconf(_SC_NPROCESSORS_ONLN)), 1, std::max(1, pages / 20));
    std::vector<std::unique_ptr<QProcess>> readers;
    for (int part = 0; part < parts; ++part) {
        const int first = 1 + int(qint64(pages) * part / parts);
        const int last = int(qint64(pages) * (part + 1) / parts);
        auto& reader = readers.emplace_back(std::make_unique<QProcess>());
        reader->start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                       QString::number(first), QStringLiteral("-l"), QString::number(last), pdf,
                       pdf + QStringLiteral(".%1.txt").arg(part)});
    }
    QByteArray text;
    bool allRead = true;
    for (std::size_t part = 0; part < readers.size(); ++part) {
        QProcess& reader = *readers[part];
        allRead = reader.waitForStarted() && reader.waitForFinished(-1) && reader.exitCode() == 0 && allRead;
        QFile file(pdf + QStringLiteral(".%1.txt").arg(part));
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
        file.remove();
    }
    if (!allRead)
        return -1;
    qsizetype from = 0;
    int read = 0;
    for (int r = 0; r < records; ++r) {
        const qsizetype at = text.indexOf("Nr. " + QByteArray::number(40000000 + r), from);
        if (at < 0)
            break;
        from = at + 12;
        ++read;
    }
    return read;
}

double PeakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

enum TSheetKind { skAddress, skAddressExtras, skMixed, skMixedWithoutFrame, skFlowers };

// The units a print needs, started for one benchmark and ended after it.
struct TPrintUnits {
    explicit TPrintUnits(const QString& folder)
    {
        if (qgetenv("TAFELWERK_BENCH_UNFINISHED") == "1") {
            // A file where the temporary folder should be: the printer keeps the writer's file.
            const QString notAFolder = folder + QStringLiteral("/kein Ordner");
            QFile file(notAFolder);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            FTemporary = qgetenv("TMPDIR");
            qputenv("TMPDIR", notAFolder.toLocal8Bit());
            FUnfinished = true;
        }
        FormatSettings = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
        TexturesStart();
        RegisterFieldKinds();
        EtikettenPool().SetFolder(folder);
        Printing::SetPdfOutputFolder(folder);
        SetPrinterBackend(Printing::CreateSystemPrintBackend(false));
        TWK_SeriendruckStart();
        PrintSettings = TPrintSettings();
    }
    ~TPrintUnits()
    {
        FreePrinter();
        TWK_SeriendruckEnd();
        if (FUnfinished)
            qputenv("TMPDIR", FTemporary);
    }
    QByteArray FTemporary;
    bool FUnfinished = false;
};

// The layout of the kind with its records made and saved as a user does once; the file's name,
// or an empty string when it was not saved.
QString SaveSheet(const QString& folder, int records, TSheetKind kind)
{
    TQuietLayoutUi ui;
    const QString layout = folder + QStringLiteral("/Adressen");
    TEtikettenBlatt format;
    SetUpA4ThreeByEight(format);
    TLayoutDokument document;
    document.Sheet().SetFormat(&format);
    document.Sheet().UpdateBereiche(true);
    TSeriendruckInfo& serial = *SeriendruckInfo;
    serial.InitTextSource({"Name", "Strasse", "Ort", "Nummer"});
    serial.SourceFile = WriteRecords(folder, records);
    if (kind == skMixed || kind == skMixedWithoutFrame) {
        AddMixedFields(document, kind == skMixed);
    } else if (kind == skFlowers) {
        if (!AddFlowerFields(document)) {
            document.Sheet().SetFormat(nullptr);
            serial.Clear();
            return QString();
        }
    } else {
        AddAddressFields(document);
        if (kind == skAddressExtras)
            AddExtraFields(document);
    }
    TLayoutFile file(document, ui);
    TLabelPainter painter(document.Sheet(),
                          [&](TGPGraphics& g, const TLayoutBereich* area) { document.Felder().Paint(g, area); });
    file.PreviewPainter = [&](TMyGraphics& g) { painter.PaintPreviewLabel(g); };
    file.SetDocumentPath(layout);
    const bool saved = file.SaveLayout(false);
    document.Sheet().SetFormat(nullptr);
    serial.Clear();
    return saved ? layout + LayoutExtension : QString();
}

void ReportJob(benchmark::State& state, int records, int fields, qint64 bytes)
{
    // A copy for a look at what the bytes are.
    if (const QByteArray keep = qgetenv("TAFELWERK_BENCH_PDF"); !keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(Printing::LastPdfFile(), QString::fromLocal8Bit(keep));
    }
    state.counters["fields"] = fields;
    state.counters["pdf_bytes_per_label"] = double(bytes) / records;
    state.counters["pdf_bytes"] = double(bytes);
    state.counters["peak_mib"] = PeakMebibytes();
    state.counters["sheets"] = (records + 23) / 24;
}

// The saved layout opened again (the sheet, the fields and the serial-print source with its
// records) and printed through the code of the print command.
void PrintSheet(benchmark::State& state, int records, TSheetKind kind)
{
    QTemporaryDir dir;
    TPrintUnits units(dir.path());
    const QString layout = SaveSheet(dir.path(), records, kind);
    TQuietLayoutUi ui;
    TLayoutDokument document;
    TLayoutFile file(document, ui);
    if (layout.isEmpty() || !file.OpenLayout(layout) || SeriendruckInfo->GetFilteredCount() != records) {
        state.SkipWithError("layout or records not loaded");
        return;
    }
    TPrintJobHost host;
    const auto fields = [&](TGPGraphics& g, const TLayoutBereich* area) { document.Felder().Paint(g, area); };
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!PrintSerialOutput(document.Sheet(), fields, host, false, false)) {
            state.SkipWithError("job not run");
            break;
        }
        bytes = QFileInfo(Printing::LastPdfFile()).size();
    }
    ReportJob(state, records, document.Felder().GetCount(), bytes);
}

// The same, run as the user runs it: the main window opens the saved layout and its menu entry
// "Seriendruck → Druckausgabe" prints (the start label dialog answered at once). Any other
// dialog that comes up ends the run with its title.
void PrintSheetFromMenu(benchmark::State& state, int records, TSheetKind kind)
{
    QTemporaryDir dir;
    TPrintUnits units(dir.path());
    const QString layout = SaveSheet(dir.path(), records, kind);
    const auto previewPage = PreviewPrinterPageProc;
    PreviewPrinterPageProc = nullptr;
    QString unexpected;
    {
        TFrmMain window({});
        window.show();
        QApplication::processEvents();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !qobject_cast<TDlgDruckStart*>(modal)) {
                unexpected = modal->windowTitle();
                modal->close();
            }
        });
        watch.start(50);
        TDlgDruckStart::OnShow = [](TDlgDruckStart& dialog) { QTimer::singleShot(0, &dialog, &QDialog::accept); };
        QAction* print = nullptr;
        for (QAction* menu : window.menuBar()->actions())
            if (menu->text() == QStringLiteral("&Seriendruck") && menu->menu())
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == QStringLiteral("&Druckausgabe"))
                        print = entry;
        if (layout.isEmpty() || !window.OpenLayout(layout) || SeriendruckInfo->GetFilteredCount() != records || !print
            || !print->isEnabled()) {
            state.SkipWithError("layout, records or menu entry not there");
        } else {
            qint64 bytes = 0;
            for (auto _ : state) {
                QFile::remove(Printing::LastPdfFile());
                print->trigger();
                bytes = QFileInfo(Printing::LastPdfFile()).size();
                if (bytes == 0 || !unexpected.isEmpty()) {
                    const std::string why = ("job not run " + unexpected).toStdString();
                    state.SkipWithError(why.c_str());
                    break;
                }
            }
            ReportJob(state, records, window.Document().Felder().GetCount(), bytes);
            if (kind == skFlowers && bytes > 0) {
                const int read = LabelsRead(Printing::LastPdfFile(), records);
                state.counters["labels_read"] = read;
                if (read != records)
                    state.SkipWithError("pdftotext does not read every label's number in its order");
            }
        }
        TDlgDruckStart::OnShow = nullptr;
    }
    PreviewPrinterPageProc = previewPage;
}

void SerialPrintToPdf(benchmark::State& state)
{
    PrintSheet(state, int(state.range(0)), state.range(1) != 0 ? skAddressExtras : skAddress);
}

void MixedSheetToPdf(benchmark::State& state)
{
    PrintSheet(state, int(state.range(0)), state.range(1) != 0 ? skMixed : skMixedWithoutFrame);
}

void SerialPrintFromMenu(benchmark::State& state)
{
    PrintSheetFromMenu(state, int(state.range(0)), skAddress);
}

void MixedSheetFromMenu(benchmark::State& state)
{
    PrintSheetFromMenu(state, int(state.range(0)), skMixed);
}

void FlowerLabelsFromMenu(benchmark::State& state)
{
    PrintSheetFromMenu(state, int(state.range(0)), skFlowers);
}

BENCHMARK(SerialPrintFromMenu)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MixedSheetFromMenu)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FlowerLabelsFromMenu)->Arg(14)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MixedSheetToPdf)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SerialPrintToPdf)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({14000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
