// Painting line and pattern frame fields at the largest counts their records can ask for.
//   - DamagedRecord: the records of the FieldRecords fuzz corpus that once took seconds (a line
//     field of 100 m whose bands hold 20,000 slanted elements each under a square blend, a
//     pattern frame of 15 m whose colour row repeats 1,520 times a side), read and painted as the
//     fuzz target does: onto 48 x 32 pixels at 96 dpi, in the normal and the draft view;
//   - DamagedRecordTurned: the line field of 100 m turned 30 degrees more and painted whole onto
//     4,096 x 4,096 pixels: through a painter whose own transform shrinks the sheet's units to
//     them, as the layout window's and the printer's do (arg 0), or on a bitmap whose world
//     transform does (arg 1);
//   - HugeFieldTurned: the object field of the corpus whose area is metres wide, turned by 0, 15
//     and 30 degrees more, in the layout window at 768 dpi on 2,048 x 2,048 pixels at its centre;
//   - ShapeBlendZoomed: a line field of 120 x 40 mm, oval elements under an elliptic blend, in the
//     layout window at 100 % and 800 % (arg: the zoom in percent), a window of 1,600 x 1,000
//     pixels showing its top left part;
//   - LineBands: a line field of each kind (0 frame, 1 horizontal, 2 vertical) and each element
//     type (1 to 6), every band holding MaxPatternElements (20,000) elements under an elliptic
//     blend (a path gradient around which colour 1 is painted), painted whole at 96 dpi (elements
//     of 0.08 pixels) and as a close-up of 48 x 32 pixels;
//   - LineBlends: the frame kind of slanted elements under each kind of blend: 4 linear,
//     6 square, 17 ellipse, 20 conic, 27 path gradient to the outline;
//   - PatternRows: a pattern frame of one row at MaxPatternRepeats (2,048) repeats a side (2,040
//     on the left and right) and nearly MaxColourSteps (8,190) colour steps, for each pattern type (0 to 3, 4
//     straight), in one colour (arg 0) or its colour sequence (arg 1); painted whole onto 1,000 pixels (range 0), onto
//     a screen of 1,920 x 1,080 at 100 % showing a corner (range 1), and as the fuzz target's close-up (range 2). The
//     kept strips are dropped before each paint;
//   - DamagedAreaRecord: the records of the FeldFlaeche fuzz corpus that once took a second, and
//     one with round dash caps minutes (an area field 2.56 m high whose outline has a compound
//     stripe and dashes: the stripe's band is the stroke of the dashes less a narrower one, some
//     6,500 dashes), read and painted as the fuzz target does;
//   - StarGridSecondFill: an area field of 200 x 200 mm of the FeldFlaeche corpus filled with a star
//     grid of 0.4 mm stars 0.2 mm apart under a second fill (arg 0: the damaged record found by the
//     fuzzer, its colours transparent; 1: the same in opaque colours, a linear blend), painted
//     whole (arg 1) as the layout window does at 100 % on 1,920 x 1,080 pixels (0), as an A4 page
//     at 600 dpi is printed (1) and onto a PDF page of that size and resolution (2; its bytes in the
//     counter, the file kept beside the pictures);
//   - AreaOutline: an area field of 2 x 2 m whose outline of 0.2 mm (range 0: 2 units) or a
//     device pixel (range 0: 0) has a compound stripe and dashes (style 3), about 20,000 of them
//     (the most a stroke draws dashed), painted whole onto 1,530 pixels (range 1: 0), onto a
//     screen of 1,920 x 1,080 at 100 % showing a corner (1) and as the fuzz target's close-up (2);
//   - SmallSquaresInACorner: on a bitmap of 10,000 x 10,000 pixels, a clip of 2,000 squares of 4
//     pixels near its corner (the layer of a clip of many figures) under which an ellipse is filled
//     (arg 0), a picture drawn (arg 1) or a rectangle that holds the clip filled (arg 2, as a
//     pattern's second fill is): the layer takes the pixels the clip reaches;
//   - BandedOutlineClose: the area field 2.56 m high of the FeldFlaeche corpus whose outline has a
//     compound stripe across its centre, dashes and a shadow, in the layout window at 768 dpi on
//     2,048 x 2,048 pixels at its centre (as paint_seeds paints it);
//   - LargeConicField: a conic blend (opaque to translucent) in an ellipse of 250 x 150 mm on a
//     bitmap at 600 dpi (arg 0), and in a field of 1 x 0.6 m turned 45 degrees whose edges cross a
//     3,840 x 2,160 window (arg 1): its picture in bands, smooth edges.
#include "BenchMain.h"
#include "DevicePaint.h"
#include "../fuzz/FieldFuzzSheet.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/DocumentState.h"
#include "document/Felder.h"
#include "drawing/BlendInfo.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/LineInfo.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldLinie.h"
#include "fields/FieldKinds.h"
#include "fields/frame/FeldRahmen.h"
#include "fields/frame/FramePatterns.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

void Start()
{
    static const bool started = [] {
        TexturesStart();
        RegisterFieldKinds();
        SetLayoutBlatt(&FieldFuzzSheet());
        return true;
    }();
    (void)started;
}

// A field read from an input of the fuzz corpus's folder as its target reads it: the major and
// minor version, then (kindBytes of them) the kind, then the record; kind gives the empty field
// of the kind for the bytes after the versions.
std::unique_ptr<TFeldBasis> ReadCorpusField(const char* folder, const char* name, int kindBytes,
                                            const std::function<std::unique_ptr<TFeldBasis>(const QByteArray&)>& kind)
{
    QFile file(QStringLiteral(TAFELWERK_FUZZ_CORPUS "/") + QLatin1String(folder) + QLatin1Char('/')
               + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = file.readAll();
    if (bytes.size() < 2 + kindBytes)
        return nullptr;
    ReadMajorVersion = std::uint8_t(bytes[0]) % 20;
    ReadMinorVersion = std::uint8_t(bytes[1]) % 28;
    auto field = kind(bytes.mid(2));
    if (!field)
        return nullptr;
    QByteArray record = bytes.mid(2 + kindBytes);
    QBuffer stream(&record);
    stream.open(QIODevice::ReadOnly);
    TReader reader(stream);
    field->ReadFromReader(reader);
    UseProgramReadVersions();
    return field;
}

// A record of the FieldRecords corpus: after the versions the kind (0x40 + the field type, else
// by index: 2 the line field), then the record.
std::unique_ptr<TFeldBasis> ReadCorpusRecord(const char* name)
{
    return ReadCorpusField("FieldRecords", name, 1, [](const QByteArray& bytes) {
        static const int kinds[] = {ftBild, ftForm,       ftLinie, ftGrafik,    ftObjekt,
                                    ftText, ftMengenText, ftShape, ftStrichcode};
        const std::uint8_t kind = std::uint8_t(bytes[0]);
        return CreateFieldOfType(kind >= 0x40 && kind < 0x80 ? kind - 0x40 : kinds[kind % 9], nullptr);
    });
}

// A record of the FeldFlaeche corpus: an area field's right after the versions.
std::unique_ptr<TFeldBasis> ReadAreaRecord(const char* name)
{
    return ReadCorpusField("FeldFlaeche", name, 0,
                           [](const QByteArray&) { return TFeldFlaeche::CreateEmpty(nullptr); });
}

void PaintRecord(benchmark::State& state, const std::unique_ptr<TFeldBasis>& field)
{
    if (!field) {
        state.SkipWithError("the record did not read");
        return;
    }
    for (auto _ : state) {
        SetFrameStripCacheBudget(-1);
        PaintFieldBothViews(*field, 48, 32);
    }
}

void DamagedRecord(benchmark::State& state, const char* name)
{
    Start();
    PaintRecord(state, ReadCorpusRecord(name));
}

void DamagedAreaRecord(benchmark::State& state, const char* name)
{
    Start();
    PaintRecord(state, ReadAreaRecord(name));
}

// Keeps the picture as <name>.png when TAFELWERK_BENCH_PICTURES names a folder.
void KeepPicture(const QImage& image, const QString& name)
{
    if (const QByteArray folder = qgetenv("TAFELWERK_BENCH_PICTURES"); !folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The window's way of painting (DevicePaint::PaintInWindow) onto a picture of width x height
// pixels, pixelsPerUnit of them a sheet unit, the sheet point origin at its corner; the picture
// kept under the name (KeepPicture).
void PaintFieldInWindow(benchmark::State& state, TFeldBasis& field, int width, int height, double pixelsPerUnit,
                        QPointF origin, const QString& picture = QString())
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xFFFFFFFF);
        DevicePaint::PaintInWindow(image, field, pixelsPerUnit, origin);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!picture.isEmpty())
        KeepPicture(image, picture);
    state.counters["pixels"] = double(width) * height;
}

// Paints the field onto a bitmap of width x height pixels at dpi, the field's top left corner at
// (left, top) pixels. The first paint is kept as a picture when TAFELWERK_BENCH_PICTURES names a
// folder.
void PaintField(benchmark::State& state, const QString& picture, TFeldBasis& field, int width, int height, float dpi,
                float left, float top)
{
    TGPBitmap bitmap(width, height, TPixelFormat::Format32bppPARGB);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    graphics->TranslateTransform(left, top);
    graphics->ScaleTransform(dpi / 254, dpi / 254);
    graphics->TranslateTransform(-field.GetBoundsLeft(), -field.GetBoundsTop());
    bool saved = false;
    for (auto _ : state) {
        SetFrameStripCacheBudget(-1);
        graphics->Clear(0xFFFFFFFF);
        field.Paint(*graphics);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
        if (!saved) {
            KeepPicture(bitmap.Image(), picture);
            saved = true;
        }
    }
    state.counters["pixels"] = double(width) * height;
}

// The name of a benchmark's picture: its name and arguments.
QString Picture(const char* name, const benchmark::State& state, int arguments)
{
    QString picture = QLatin1String(name);
    for (int i = 0; i < arguments; ++i)
        picture += QLatin1Char('_') + QString::number(state.range(i));
    return picture;
}

void DamagedRecordTurned(benchmark::State& state)
{
    Start();
    const auto field = ReadCorpusRecord("line_hundred_metres_slanted_elements");
    if (!field) {
        state.SkipWithError("the record did not read");
        return;
    }
    field->SetAngle(field->GetAngle() + 30);
    constexpr int Size = 4096;
    const QPointF corner(field->GetBoundsLeft(), field->GetBoundsTop());
    const double across = std::max(field->GetBoundsRight() - corner.x(), field->GetBoundsBottom() - corner.y());
    const double perUnit = Size / across;
    if (state.range(0) == 0) {
        PaintFieldInWindow(state, *field, Size, Size, perUnit, corner);
        return;
    }
    PaintField(state, QStringLiteral("DamagedRecordTurned"), *field, Size, Size, float(perUnit * 254), 0, 0);
}

// The object field of the FieldRecords corpus whose area is metres wide, turned by the degrees
// on top of its own and seen in the layout window at 768 dpi, a window of 2,048 x 2,048 pixels
// on its centre: the turned area's fill and clip take what the window shows of them.
void HugeFieldTurned(benchmark::State& state)
{
    Start();
    const auto field = ReadCorpusRecord("object_minor2_wide_line");
    if (!field) {
        state.SkipWithError("the record did not read");
        return;
    }
    field->SetAngleRadians(field->GetAngle() + double(state.range(0)) * 3.14159265358979323846 / 180);
    constexpr int Size = 2048;
    const double perUnit = 768 / 254.0;
    const TGPRectF rect = field->FieldRect();
    const QPointF centre(rect.X + rect.Width / 2.0, rect.Y + rect.Height / 2.0);
    PaintFieldInWindow(state, *field, Size, Size, perUnit, centre - QPointF(Size / 2 / perUnit, Size / 2 / perUnit));
}

void ShapeBlendZoomed(benchmark::State& state)
{
    Start();
    TFeldLinie line(FieldFuzzSheet().GetFirstBereich(), TGPPointF{}, nullptr);
    line.SetLeft(0);
    line.SetTop(0);
    line.SetWidth(1200);
    line.SetHeight(400);
    line.Kind = laHorizontal;
    line.Thickness = 400;
    line.PatternOn = true;
    line.PatternType = mtOval;
    line.PatternColors.Kind = bfElliptic;
    line.PatternLength = 50;
    line.PatternGap = 50;
    const double perUnit = 96 / 254.0 * double(state.range(0)) / 100;
    PaintFieldInWindow(state, line, 1600, 1000, perUnit, QPointF(0, 0));
}

// A line field of 400 x 40 mm (kind 1), 40 x 400 mm (kind 2) or 400 x 400 mm (kind 0), 2 mm
// thick, whose elements are 0.02 mm long without gaps: 20,000 on every band.
std::unique_ptr<TFeldLinie> LineOfMostElements(int kind, int type, TBlendFillType blend)
{
    auto line = std::make_unique<TFeldLinie>(FieldFuzzSheet().GetFirstBereich(), TGPPointF{}, nullptr);
    line->Kind = std::uint8_t(kind);
    line->SetLeft(0);
    line->SetTop(0);
    line->SetWidth(kind == laVertikal ? 400 : 4000 + 40);
    line->SetHeight(kind == laHorizontal ? 400 : 4000 + 40);
    line->Thickness = 20;
    line->PatternOn = true;
    line->PatternType = std::uint8_t(type);
    line->PatternColors.Kind = blend;
    line->PatternThickness = 100;
    line->PatternLength = 1;
    line->PatternGap = 0;
    return line;
}

void LineBands(benchmark::State& state)
{
    Start();
    const auto line = LineOfMostElements(int(state.range(0)), int(state.range(1)), bfElliptic);
    if (state.range(2) == 0)
        PaintField(state, Picture("LineBands", state, 3), *line, 1530, 1530, 96, 2, 2);
    else
        PaintField(state, Picture("LineBands", state, 3), *line, 48, 32, 96, -700, -2); // a part of the top band
}

void LineBlends(benchmark::State& state)
{
    Start();
    const auto line = LineOfMostElements(laRahmen, mtSchraeg1, TBlendFillType(state.range(0)));
    PaintField(state, Picture("LineBlends", state, 1), *line, 1530, 1530, 96, 2, 2);
}

// A pattern frame of one row: repeats of 1 mm, 2,048 on the top and bottom side and 2,040 on the
// left and right, and in its colour sequence of two colours 1 mm apart 8,190 colour steps round
// the frame.
std::unique_ptr<TFeldRahmen> FrameOfMostRepeats(int type, bool colours)
{
    auto frame = std::make_unique<TFeldRahmen>(FieldFuzzSheet().GetFirstBereich(), TGPPointF{}, nullptr);
    frame->Kind = raMuster;
    TRMusterInfo row;
    row.PatternType = std::uint8_t(type);
    row.Thickness = 4;
    row.OuterHeight = row.InnerHeight = 20;
    row.PatternLength = 10;
    row.PartPercent = {10, 20, 10, 20, 10, 20, 5, 5};
    row.Slopes = {3, 4, 9, 10};
    row.Gradient = colours;
    row.Oscillating = false;
    row.Colours = {0x0000FF, 0x00C000};
    row.ColourDistance = 10;
    frame->PatternRows = {row};
    frame->SetLeft(0);
    frame->SetTop(0);
    // The band of a side: the side less twice the row's thickness and twice the outer height.
    frame->SetWidth(20530);
    frame->SetHeight(20450);
    return frame;
}

void PatternRows(benchmark::State& state)
{
    Start();
    const auto frame = FrameOfMostRepeats(int(state.range(0)), state.range(1) != 0);
    switch (state.range(2)) {
    case 0: PaintField(state, Picture("PatternRows", state, 3), *frame, 1000, 1000, 1000.0f * 254 / 20600, 0, 0); break;
    case 1: PaintField(state, Picture("PatternRows", state, 3), *frame, 1920, 1080, 96, -10, -10); break;
    default: PaintField(state, Picture("PatternRows", state, 3), *frame, 48, 32, 96, -200, 0); break;
    }
}

// A page as the print engine sees it, with the field's top left corner 5 mm from the page's.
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

void PaintFieldOnPage(TFeldBasis& field, QPainter& painter, int dpi)
{
    TFieldPage page(painter, dpi, QPointF(field.GetBoundsLeft(), field.GetBoundsTop()));
    auto graphics = TMyGraphics::CreatePrinter(page, false);
    PrintingActive = true;
    field.Paint(*graphics);
    PrintingActive = false;
}

void StarGridSecondFill(benchmark::State& state)
{
    Start();
    static const char* const records[] = {"star_grid_second_fill_200_mm_square", "star_grid_linear_blend_200_mm"};
    const auto field = ReadAreaRecord(records[state.range(0)]);
    if (!field) {
        state.SkipWithError("the record did not read");
        return;
    }
    const QString picture = Picture("StarGridSecondFill", state, 2);
    constexpr int Dpi = 600;
    const QSize a4(4961, 7016);
    switch (state.range(1)) {
    case 0:
        PaintFieldInWindow(state, *field, 1920, 1080, 96 / 254.0,
                           QPointF(field->GetBoundsLeft() - 50, field->GetBoundsTop() - 50), picture);
        break;
    case 1: {
        QImage page(a4, QImage::Format_ARGB32_Premultiplied);
        page.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
        page.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
        for (auto _ : state) {
            page.fill(0xFFFFFFFF);
            QPainter painter(&page);
            PaintFieldOnPage(*field, painter, Dpi);
            benchmark::DoNotOptimize(page.constBits());
        }
        KeepPicture(page, picture);
        break;
    }
    default: {
        QByteArray pdf;
        for (auto _ : state) {
            QBuffer file;
            file.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&file);
                writer.setResolution(Dpi);
                writer.setPageSize(QPageSize(QPageSize::A4));
                writer.setPageMargins(QMarginsF(0, 0, 0, 0));
                QPainter painter(&writer);
                PaintFieldOnPage(*field, painter, Dpi);
            }
            pdf = file.data();
        }
        state.counters["bytes"] = double(pdf.size());
        if (const QByteArray folder = qgetenv("TAFELWERK_BENCH_PICTURES"); !folder.isEmpty()) {
            QFile out(QString::fromLocal8Bit(folder) + QLatin1Char('/') + picture + QStringLiteral(".pdf"));
            if (out.open(QIODevice::WriteOnly))
                out.write(pdf);
        }
        break;
    }
    }
}

void AreaOutline(benchmark::State& state)
{
    Start();
    auto area = std::make_unique<TFeldFlaeche>(FieldFuzzSheet().GetFirstBereich(), TGPPointF{}, nullptr);
    area->SetLeft(0);
    area->SetTop(0);
    area->SetWidth(20000);
    area->SetHeight(20000);
    area->Fill().Active = false;
    area->SetOutlineOn(true);
    area->Line().Width = float(state.range(0));
    area->Line().DashStyle = 3;
    area->Line().Compound = true;
    const QString picture = Picture("AreaOutline", state, 2);
    switch (state.range(1)) {
    case 0: PaintField(state, picture, *area, 1530, 1530, 1500.0f * 254 / 20000, 2, 2); break;
    case 1: PaintField(state, picture, *area, 1920, 1080, 96, -10, -10); break;
    default: PaintField(state, picture, *area, 48, 32, 96, -200, 0); break;
    }
}

void SmallSquaresInACorner(benchmark::State& state)
{
    Start();
    TGPBitmap bitmap(10000, 10000, TPixelFormat::Format32bppPARGB);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    TGPGraphicsPath squares;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 50; ++column)
            squares.AddRectangle(TGPRectF{9500.0f + 8 * float(column) - 0.3f, 9600.0f + 8 * float(row) + 0.4f, 4, 4});
    QImage photo(640, 480, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgba(x % 256, y % 256, 128, 255));
    const TGPBitmap picture(photo);
    const TGPSolidBrush brush(0xFF2050A0);
    for (auto _ : state) {
        graphics->Clear(0xFFFFFFFF);
        graphics->SetClip(&squares);
        if (state.range(0) == 0)
            graphics->FillEllipse(&brush, TGPRectF{9400, 9500, 600, 500});
        else if (state.range(0) == 1)
            graphics->DrawImage(&picture, TGPRectF{9450, 9550, 550, 450});
        else
            graphics->FillRectangle(&brush, TGPRectF{9400, 9500, 600, 500});
        graphics->ResetClip();
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    KeepPicture(bitmap.Image().copy(9400, 9500, 600, 500), Picture("SmallSquaresInACorner", state, 1));
}

void BandedOutlineClose(benchmark::State& state)
{
    Start();
    const auto field = ReadAreaRecord("banded_dashes_round_a_field_2560_mm_high_stripe_across_centre");
    if (!field) {
        state.SkipWithError("the record did not read");
        return;
    }
    constexpr double PerUnit = 768 / 254.0;
    const QPointF centre((field->GetBoundsLeft() + field->GetBoundsRight()) / 2,
                         (field->GetBoundsTop() + field->GetBoundsBottom()) / 2);
    PaintFieldInWindow(state, *field, 2048, 2048, PerUnit, centre - QPointF(1024 / PerUnit, 1024 / PerUnit),
                       QStringLiteral("BandedOutlineClose"));
}

void LargeConicField(benchmark::State& state)
{
    Start();
    const bool window = state.range(0) == 1;
    const int width = window ? 3840 : 5906, height = window ? 2160 : 3543;
    TGPBitmap bitmap(width, height, TPixelFormat::Format32bppPARGB);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    TGPRectF rect{0, 0, 2500, 1500}; // tenths of a millimetre
    TGPGraphicsPath area;
    if (window) {
        // A field of 1 x 0.6 m turned 45 degrees at 96 dpi, its edges across the window.
        rect = TGPRectF{0, 0, 10000, 6000};
        graphics->TranslateTransform(width / 2.0f, height / 2.0f);
        graphics->RotateTransform(45);
        graphics->ScaleTransform(96 / 254.0f, 96 / 254.0f);
        graphics->TranslateTransform(-5000, -3000);
        area.AddRectangle(rect);
    } else {
        graphics->ScaleTransform(600 / 254.0f, 600 / 254.0f);
        area.AddEllipse(rect);
    }
    for (auto _ : state) {
        graphics->Clear(0xFFFFFFFF);
        PaintBlendInfoPath(*graphics, area, rect, TBlendInfo(bfConic, 0xFF800000, 0xC00000C0));
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    KeepPicture(bitmap.Image(), Picture("LargeConicField", state, 1));
}

} // namespace

BENCHMARK(SmallSquaresInACorner)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BandedOutlineClose)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LargeConicField)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedAreaRecord, StripeOffCentre, "banded_dashes_round_a_field_2560_mm_high_stripe_off_centre")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedAreaRecord, StripeOffCentre4, "banded_dashes_round_a_field_2560_4_mm_high_stripe_off_centre")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedAreaRecord, StripeAcrossCentre,
                  "banded_dashes_round_a_field_2560_mm_high_stripe_across_centre")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedAreaRecord, RoundDashCaps, "banded_round_capped_dashes_round_a_field_2560_mm_high")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedAreaRecord, StarGrid200mm, "star_grid_second_fill_200_mm_square")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedAreaRecord, StarGrid2560mm, "star_grid_second_fill_2560_mm_written")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StarGridSecondFill)->ArgsProduct({{0, 1}, {0, 1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AreaOutline)->ArgsProduct({{0, 2}, {0, 1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedRecord, LineHundredMetres, "line_hundred_metres_slanted_elements")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DamagedRecord, FrameFifteenMetres, "frame_fifteen_metres_colour_row")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DamagedRecordTurned)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HugeFieldTurned)->Arg(0)->Arg(15)->Arg(30)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShapeBlendZoomed)->Arg(100)->Arg(800)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LineBands)
    ->ArgsProduct({{laRahmen, laHorizontal, laVertikal}, {1, 2, 3, 4, 5, 6}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LineBlends)
    ->Arg(bfHorz)
    ->Arg(bfSquareM)
    ->Arg(bfElliptic)
    ->Arg(bfConic)
    ->Arg(bfToOuter)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PatternRows)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0, 1, 2}})->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
