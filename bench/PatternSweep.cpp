// Every pattern the pattern pages accept, at its finest, painted by an area field on every device:
// the work of a paint follows what the device shows, and its memory stays bounded.
//
// A case is named Sweep/<pattern>/<field>/<shape>/<angle>/<second fill>/<device>:
//   pattern  star3, star6, star40, flower3, flower40, circles3, circles40 (element grids of the
//            smallest elements at the smallest spacing the pattern page gives without overlap: a
//            cell of 0.5 mm, some 160,000 elements on 200 mm, 243,000 on 2,560 mm, 4 x 10^10 on
//            100 m), star6neg (0.4 mm stars 0.1 mm apart by a spacing of -0.3 mm: the densest
//            grid), rays200 and rayLines200 (the most rays the page offers), tiles0 to tiles5 (each
//            tile kind, 5 mm tiles), stripes45 (1 mm stripes 1 mm apart at 45 degrees, the page's
//            own; no second fill, which stripes do not take);
//   field    200 (200 x 200 mm), label (190 x 277 mm, an A4 label: 210,000 elements of a 0.5 mm
//            cell), 2560 (22 x 2,560 mm), max (100 x 100 m, the largest a field may be);
//   shape    rect (the area field) or ellipse (the form field's ellipse);
//   angle    0 or 30 degrees;
//   second   off, solid, linear, elliptic, conic, shape (the rectangle blend), hatch,
//            translucent (a conic blend of half-transparent colours);
//   device   fuzz (the FeldFlaeche fuzz target's 48 x 32 pixels, normal and draft view), window
//            (the layout window at 100 % on 1,920 x 1,080 pixels, the field's corner 5 mm in),
//            a4-600 and a4-1200 (an A4 page printed at 600 and 1,200 dpi, the field's corner 5 mm
//            from the page's), pdf-600 (the same page written by the PDF writer at 600 dpi), bmp10k
//            (a bitmap of 10,000 x 10,000 pixels onto which the field is drawn whole; a case whose
//            bitmap cannot be had ends with an error saying so).
// The records of ../shared findings are rows of their own: Record/<file>/<device> (a file of the
// folder TAFELWERK_SWEEP_RECORDS, read as the FeldFlaeche fuzz target reads it).
// Counters: peak_MB, the most memory the process held during the paint beyond what it held
// before (the device's pixels are made before), address_MB, the most address space the process
// took (what an address-space limit must allow it, scripts/pattern_limits.sh), for pdf-600 the
// file's bytes (the file kept beside the pictures), and for element grids the elements painted
// (drawn, stamped, given to the second fill's area or painted as the average of elements finer
// than the device's pixels): a grid case of a rectangular field or a record that paints none is an
// error (but for a turned field on the fuzz target's pixels, which need not show it).
// Each case runs once (--benchmark_repetitions for more); --benchmark_filter picks cases. A case
// whose paint runs out of memory (under an address-space limit) ends with the program's error
// "Zu wenig Arbeitsspeicher".
#include "BenchMain.h"
#include "DevicePaint.h"
#include "../fuzz/FieldFuzzSheet.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/LineStyle.h"
#include "drawing/PatternFills.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldForm.h"
#include "fields/FieldKinds.h"
#include "platform/gdiplus/GpPictureMemory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// --- memory ---------------------------------------------------------------------------------------

// A line of /proc/self/status in kB ("VmHWM:", "VmRSS:").
double StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix(key);
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atof(line.c_str() + prefix.size());
    return 0;
}

// Sets the peak of the resident memory back to what the process holds now.
void ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// --- subjects -------------------------------------------------------------------------------------

struct TFieldSize {
    const char* Name;
    float Width, Height; // tenths of a millimetre
};

const TFieldSize FieldSizes[] = {
    {"200", 2000, 2000},
    {"label", 1900, 2770},
    {"2560", 220, 25600},
    {"max", 1000000, 1000000},
};

// The grid's cell: 0.5 mm, elements of 0.4 mm 0.1 mm apart.
constexpr float GridCell = 5;
// The densest grid: those elements 0.1 mm apart from centre to centre.
constexpr float DenseStep = 1;

// An element grid's element of about 4/5 of the cell, the rest its spacing (with "neg", a
// spacing that takes the element back to DenseStep).
void SetGrid(TPatternRepeat& grid, float cell, float element, bool negative)
{
    grid.DeltaX = grid.DeltaY = negative ? DenseStep - element : cell - element;
    grid.UsesSecondFill = true;
}

TPatternPtr MakePattern(const std::string& name, float cell)
{
    const float element = cell * 0.8f;
    const bool negative = name.size() > 3 && name.compare(name.size() - 3, 3, "neg") == 0;
    if (name.rfind("star", 0) == 0) {
        auto star = std::make_unique<TPatternStar>();
        star->SetCorners(std::stoi(name.substr(4)));
        star->SetRadius(element / 2);
        SetGrid(*star, cell, star->GetElementSize().Width, negative);
        return TPatternPtr(star.release());
    }
    if (name.rfind("flower", 0) == 0) {
        auto flower = std::make_unique<TPatternFlower>();
        flower->PetalCount = std::stoi(name.substr(6));
        flower->Radius = element / 6;
        flower->Distance = 0;
        flower->PetalLength = element / 3;
        flower->PetalWidth = element / 6;
        flower->PetalLine->Enabled = true;
        flower->PetalLine->Width = element / 40;
        SetGrid(*flower, cell, flower->GetElementSize().Width, negative);
        return TPatternPtr(flower.release());
    }
    if (name.rfind("circles", 0) == 0) {
        auto circles = std::make_unique<TPatternCircles>();
        circles->OuterCount = std::stoi(name.substr(7));
        circles->InnerRadius = element / 6;
        circles->OuterDistance = 0;
        circles->OuterRadius = element / 6;
        SetGrid(*circles, cell, circles->GetElementSize().Width, negative);
        return TPatternPtr(circles.release());
    }
    if (name == "rays200" || name == "rayLines200") {
        auto rays = std::make_unique<TPatternRays>();
        rays->RayCount = 200;
        rays->AsLines = name == "rayLines200";
        rays->UsesSecondFill = true;
        return TPatternPtr(rays.release());
    }
    if (name == "stripes45")
        return TPatternPtr(std::make_unique<TPatternStripes>().release());
    // tiles<kind>: tiles of the kind at their smallest, 5 mm.
    std::unique_ptr<TPatternTileBasic> tile;
    switch (std::stoi(name.substr(5))) {
    case tkRaute: {
        auto t = std::make_unique<TPatternTileRaute>();
        t->TileWidth = t->TileHeight = 50;
        tile = std::move(t);
        break;
    }
    case tkSechseck: {
        auto t = std::make_unique<TPatternTileSechseck>();
        t->TileSize = 50;
        tile = std::move(t);
        break;
    }
    case tkAchteck: {
        auto t = std::make_unique<TPatternTileAchteck>();
        t->TileSize = 50;
        tile = std::move(t);
        break;
    }
    case tkEllenbogen: {
        auto t = std::make_unique<TPatternTileEllenbogen>();
        t->StoneLength = 50;
        tile = std::move(t);
        break;
    }
    case tkParkett: {
        auto t = std::make_unique<TPatternTileParkett>();
        t->StoneLength = 50;
        tile = std::move(t);
        break;
    }
    default: {
        auto t = std::make_unique<TPatternTileRechteck>();
        t->TileWidth = t->TileHeight = 50;
        tile = std::move(t);
        break;
    }
    }
    tile->UpdateCache();
    auto tiles = TPatternTiles::CreateWithTile(*tile);
    tiles->UsesSecondFill = true;
    return TPatternPtr(tiles.release());
}

TFillPtr MakeSecondFill(const std::string& name)
{
    if (name == "hatch") {
        auto hatch = std::make_unique<TFillHatch>();
        return TFillPtr(hatch.release());
    }
    struct TBlend {
        const char* Name;
        TBlendFillType Kind;
        ARGB C1, C2;
    };
    static const TBlend blends[] = {
        {"solid", bfColor1, 0xFF2060C0, 0xFF2060C0},      {"linear", bfHorz, 0xFF2060C0, 0xFFE0A020},
        {"elliptic", bfElliptic, 0xFF2060C0, 0xFFE0A020}, {"conic", bfConic, 0xFF2060C0, 0xFFE0A020},
        {"shape", bfRectM, 0xFF2060C0, 0xFFE0A020},       {"translucent", bfConic, 0x802060C0, 0x80E0A020},
    };
    for (const TBlend& b : blends)
        if (name == b.Name)
            return TFillPtr(TFillBlending::CreateWith(b.Kind, b.C1, b.C2).release());
    return nullptr;
}

std::unique_ptr<TFeldFlaeche> MakeField(const std::string& pattern, const TFieldSize& size, bool ellipse, int angle,
                                        const std::string& second)
{
    std::unique_ptr<TFeldFlaeche> field;
    if (ellipse) {
        auto form = std::make_unique<TFeldForm>(FieldFuzzSheet().GetFirstBereich(), TGPPointF{}, nullptr);
        form->Shape.Kind = fkEllipse;
        field = std::move(form);
    } else {
        field = std::make_unique<TFeldFlaeche>(FieldFuzzSheet().GetFirstBereich(), TGPPointF{}, nullptr);
    }
    field->SetLeft(0);
    field->SetTop(0);
    field->SetWidth(size.Width);
    field->SetHeight(size.Height);
    TFillInfo& fill = field->Fill();
    fill.Active = true;
    fill.SetSolidColor(0xFFFFF8E0);
    const TPatternPtr p = MakePattern(pattern, GridCell);
    p->UsesSecondFill = second != "off";
    fill.SetPattern(p.get());
    if (second != "off")
        fill.SetSecondFill(MakeSecondFill(second));
    if (angle != 0)
        field->SetAngle(float(angle));
    return field;
}

// --- devices --------------------------------------------------------------------------------------

// A page as the print engine sees it, the field's top left corner 5 mm from the page's.
class TFieldPage : public TPrintTarget {
public:
    TFieldPage(QPainter& painter, int dpi, QPointF corner) : FPainter(painter), FDpi(dpi), FCorner(corner) {}
    QPainter* PagePainter() override { return &FPainter; }
    int ResolutionX() const override { return FDpi; }
    int ResolutionY() const override { return FDpi; }
    QTransform PageTransform() const override
    {
        return QTransform::fromTranslate(50 - FCorner.x(), 50 - FCorner.y())
            * QTransform::fromScale(FDpi / 254.0, FDpi / 254.0);
    }

private:
    QPainter& FPainter;
    int FDpi;
    QPointF FCorner;
};

void PaintOnPage(TFeldBasis& field, QPainter& painter, int dpi)
{
    TFieldPage page(painter, dpi, QPointF(field.GetBoundsLeft(), field.GetBoundsTop()));
    auto graphics = TMyGraphics::CreatePrinter(page, false);
    PrintingActive = true;
    field.Paint(*graphics);
    PrintingActive = false;
}

// Keeps the picture when TAFELWERK_BENCH_PICTURES names a folder.
// The file kept beside the pictures (TAFELWERK_BENCH_PICTURES) under the case's name.
void KeepPdf(const QByteArray& pdf, const std::string& name)
{
    const QByteArray folder = qgetenv("TAFELWERK_BENCH_PICTURES");
    if (folder.isEmpty())
        return;
    QString file = QString::fromStdString(name);
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile out(QString::fromLocal8Bit(folder) + QLatin1Char('/') + file + QStringLiteral(".pdf"));
    if (out.open(QIODevice::WriteOnly))
        out.write(pdf);
}

void Keep(const QImage& image, const std::string& name)
{
    const QByteArray folder = qgetenv("TAFELWERK_BENCH_PICTURES");
    if (folder.isEmpty())
        return;
    QString file = QString::fromStdString(name);
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + file + QStringLiteral(".png"));
}

QImage A4Picture(int dpi)
{
    QImage page(int(210 / 25.4 * dpi + 0.5), int(297 / 25.4 * dpi + 0.5), QImage::Format_ARGB32_Premultiplied);
    page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return page;
}

// Paints the field on the device once an iteration; the paint's time, its peak memory. A field
// of an element grid that must show some of it (countElements) fails without an element painted.
void PaintOnDevice(benchmark::State& state, TFeldBasis& field, const std::string& device, const std::string& name,
                   bool countElements)
{
    const std::int64_t paintedBefore = TPatternRepeat::ElementsPainted();
    double peak = 0;
    const auto measured = [&](const std::function<void()>& paint) {
        const double before = StatusKb("VmRSS:");
        ResetPeak();
        paint();
        peak = std::max(peak, StatusKb("VmHWM:") - before);
    };
    if (device == "fuzz") {
        for (auto _ : state)
            measured([&] { PaintFieldBothViews(field, 48, 32); });
    } else if (device == "window") {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        const double perUnit = 96 / 254.0;
        const QPointF origin(field.GetBoundsLeft() - 50, field.GetBoundsTop() - 50);
        for (auto _ : state) {
            image.fill(0xFFFFFFFF);
            measured([&] { DevicePaint::PaintInWindow(image, field, perUnit, origin); });
        }
        Keep(image, name);
    } else if (device == "a4-600" || device == "a4-1200") {
        const int dpi = device == "a4-600" ? 600 : 1200;
        QImage page = A4Picture(dpi);
        for (auto _ : state) {
            page.fill(0xFFFFFFFF);
            measured([&] {
                QPainter painter(&page);
                PaintOnPage(field, painter, dpi);
            });
        }
        if (dpi == 600)
            Keep(page, name);
    } else if (device == "pdf-600") {
        QByteArray pdf;
        for (auto _ : state)
            measured([&] {
                QBuffer file;
                file.open(QIODevice::WriteOnly);
                {
                    QPdfWriter writer(&file);
                    writer.setResolution(600);
                    writer.setPageSize(QPageSize(QPageSize::A4));
                    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
                    QPainter painter(&writer);
                    PaintOnPage(field, painter, 600);
                }
                pdf = file.data();
            });
        state.counters["bytes"] = double(pdf.size());
        KeepPdf(pdf, name);
    } else if (device == "bmp10k") {
        constexpr int Size = 10000;
        TGPBitmap bitmap(Size, Size, TPixelFormat::Format32bppPARGB);
        if (bitmap.GetLastStatus() != TStatus::Ok) {
            // (Under an address-space limit below the bitmap's own bytes.)
            state.SkipWithError("the device's pixels could not be had");
            return;
        }
        const float across =
            std::max(field.GetBoundsRight() - field.GetBoundsLeft(), field.GetBoundsBottom() - field.GetBoundsTop());
        const float scale = Size / across;
        for (auto _ : state) {
            auto graphics = TMyGraphics::CreateBitmap(&bitmap);
            graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
            graphics->Clear(0xFFFFFFFF);
            graphics->ScaleTransform(scale, scale);
            graphics->TranslateTransform(-field.GetBoundsLeft(), -field.GetBoundsTop());
            measured([&] { field.Paint(*graphics); });
        }
        // Every fourth pixel across and down.
        Keep(bitmap.Image().scaled(Size / 4, Size / 4, Qt::IgnoreAspectRatio, Qt::FastTransformation), name);
    }
    state.counters["peak_MB"] = peak / 1024;
    state.counters["address_MB"] = StatusKb("VmPeak:") / 1024;
    if (countElements) {
        const std::int64_t painted = TPatternRepeat::ElementsPainted() - paintedBefore;
        state.counters["elements"] = double(painted);
        if (painted == 0)
            state.SkipWithError("the grid painted no element");
    }
}

// Paints the field on the device once an iteration (PaintOnDevice). A paint that runs out of
// memory ends as the program's own does (the error "Zu wenig Arbeitsspeicher").
void PaintOn(benchmark::State& state, TFeldBasis& field, const std::string& device, const std::string& name,
             bool countElements)
{
    try {
        PaintOnDevice(state, field, device, name, countElements);
    } catch (const std::bad_alloc&) {
        GpPictureMemory::NoteShortage();
    }
    if (GpPictureMemory::TakeShortage())
        state.SkipWithError("Zu wenig Arbeitsspeicher");
}

// Whether the field's fill is an element grid.
bool PaintsAGrid(TFeldBasis& field)
{
    auto* area = dynamic_cast<TFeldFlaeche*>(&field);
    return area && dynamic_cast<const TPatternRepeat*>(&area->Fill().Pattern());
}

const char* const Devices[] = {"fuzz", "window", "a4-600", "pdf-600", "a4-1200", "bmp10k"};

void RegisterSweep()
{
    const char* const patterns[] = {"star3",     "star6",    "star40",  "flower3",     "flower40", "circles3",
                                    "circles40", "star6neg", "rays200", "rayLines200", "tiles0",   "tiles1",
                                    "tiles2",    "tiles3",   "tiles4",  "tiles5",      "stripes45"};
    const char* const seconds[] = {"off", "solid", "linear", "elliptic", "conic", "shape", "hatch", "translucent"};
    for (const char* pattern : patterns)
        for (const TFieldSize& size : FieldSizes)
            for (const bool ellipse : {false, true})
                for (const int angle : {0, 30})
                    for (const char* second : seconds)
                        for (const char* device : Devices) {
                            if (std::string(pattern) == "stripes45" && std::string(second) != "off")
                                continue;
                            const std::string name = std::string("Sweep/") + pattern + "/" + size.Name + "/"
                                + (ellipse ? "ellipse" : "rect") + "/" + std::to_string(angle) + "/" + second + "/"
                                + device;
                            benchmark::RegisterBenchmark(
                                name.c_str(),
                                [=](benchmark::State& state) {
                                    const auto field = MakeField(pattern, size, ellipse, angle, second);
                                    // As with the records: the fuzz target's pixels need not reach a
                                    // turned field.
                                    const bool shows = std::string(device) != "fuzz" || angle == 0;
                                    PaintOn(state, *field, device, name, shows && !ellipse && PaintsAGrid(*field));
                                })
                                ->Iterations(1)
                                ->UseRealTime()
                                ->Unit(benchmark::kMillisecond);
                        }
}

// The records of the folder TAFELWERK_SWEEP_RECORDS, read as the FeldFlaeche fuzz target reads them.
std::unique_ptr<TFeldBasis> ReadRecordFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 2)
        return nullptr;
    ReadMajorVersion = std::uint8_t(bytes[0]) % 20;
    ReadMinorVersion = std::uint8_t(bytes[1]) % 28;
    auto field = TFeldFlaeche::CreateEmpty(nullptr);
    const QByteArray record = bytes.mid(2);
    try {
        TReader reader(record);
        field->ReadFromReader(reader);
    } catch (const EReadError&) {
        field.reset();
    }
    UseProgramReadVersions();
    return field;
}

void RegisterRecords()
{
    const QByteArray folder = qgetenv("TAFELWERK_SWEEP_RECORDS");
    if (folder.isEmpty())
        return;
    const QDir dir(QString::fromLocal8Bit(folder));
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(entry);
        for (const char* device : Devices) {
            const std::string name = "Record/" + entry.toStdString() + "/" + device;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& state) {
                                             const auto field = ReadRecordFile(path);
                                             if (!field) {
                                                 state.SkipWithError("the record did not read");
                                                 return;
                                             }
                                             // The fuzz target's 48 x 32 pixels show the page's first
                                             // 12.7 x 8.5 mm, which a turned field need not reach.
                                             const bool shows = std::string(device) != "fuzz" || field->GetAngle() == 0;
                                             PaintOn(state, *field, device, name, shows && PaintsAGrid(*field));
                                         })
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    TexturesStart();
    RegisterFieldKinds();
    SetLayoutBlatt(&FieldFuzzSheet());
    RegisterSweep();
    RegisterRecords();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
