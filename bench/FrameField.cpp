// Painting frame fields as the layout window and the printer do: a layout with one frame field of
// 100 x 70 mm is saved and opened again as a user's file is, then the field list of its label is
// painted, on the screen at 100 % zoom (96 dpi) and on a printer page at 600 dpi.
//   - PatternFrameTwoColourRows: a pattern frame of two rows in their colour sequences (waves of
//     curved transitions, each row rasterised in its four strips at 10 pixels a millimetre);
//   - LineFrameFiveRows: a line frame of five rows with shaped corners over an inner fill.
#include "BenchLayout.h"
#include "BenchMain.h"
#include "base/DataFolders.h"
#include "base/Optionen.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "editor/file/LayoutFile.h"
#include "editor/print/LabelPainting.h"
#include "fields/FieldKinds.h"
#include "fields/frame/FeldRahmen.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void MakePatternFrame(TFeldRahmen& f)
{
    f.Kind = raMuster;
    TRMusterInfo wave;
    wave.PatternType = 0;
    wave.Thickness = 6;
    wave.OuterHeight = wave.InnerHeight = 14;
    wave.PatternLength = 60;
    wave.Dynamic = true;
    wave.PartPercent = {5, 20, 5, 20, 5, 20, 5, 20};
    wave.Slopes = {3, 4, 3, 4};
    wave.Gap = 30;
    wave.Gradient = true;
    wave.Colours = {0x0000FF, 0x00C0FF, 0x00C000, 0xFF8000};
    wave.ColourDistance = 120;
    TRMusterInfo second = wave;
    second.PatternType = 2;
    second.Thickness = 3;
    second.OuterHeight = 10;
    second.InnerHeight = 0;
    second.PatternLength = 40;
    second.Slopes = {7, 7, 9, 9};
    second.Colours = {0x800080, 0x00FFFF};
    second.ColourDistance = 80;
    f.PatternRows = {wave, second};
}

void MakeLineFrame(TFeldRahmen& f)
{
    f.Kind = raLinien;
    f.LineRows = {{0x800000, 255, 6, 4, 5, 60},
                  {0x0000C0, 255, 2, 6, 1, 40},
                  {0x008000, 200, 4, 4, 12, 30},
                  {0x808000, 255, 2, 4, 15, 30},
                  {0x000000, 255, 1, 0, 9, 25}};
    f.Fill().SetSolidColor(0xFFFFF4D0);
    f.Fill().Active = true;
}

struct TDocument {
    QTemporaryDir Folder;
    TEtikettenBlatt Format;
    TLayoutDokument Doc;

    explicit TDocument(bool pattern)
    {
        EtikettenPool().SetFolder(Folder.path());
        LayoutsFolder = Folder.path() + QStringLiteral("/");
        TexturesStart();
        RegisterFieldKinds();
        Format.Etikett1->Breite = 1100;
        Format.Etikett1->Hoehe = 800;
        Doc.Sheet().SetFormat(&Format);
        Doc.Sheet().UpdateBereiche(true);
        auto frame = std::make_unique<TFeldRahmen>(Doc.Sheet().GetFirstBereich(), TGPPointF{50, 50}, nullptr);
        frame->SetWidth(1000);
        frame->SetHeight(700);
        pattern ? MakePatternFrame(*frame) : MakeLineFrame(*frame);
        Doc.Felder().Add(std::move(frame));
    }
    ~TDocument() { Doc.Sheet().SetFormat(nullptr); }

    // Saved as the user saves it and opened again: the fields painted are the loaded ones.
    bool SaveAndOpen()
    {
        TQuietLayoutUi ui;
        TLayoutFile file(Doc, ui);
        file.SetDocumentPath(Folder.path() + QStringLiteral("/Rahmen"));
        return file.SaveLayout(false) && file.OpenLayout(Folder.path() + QStringLiteral("/Rahmen.twl"))
            && Doc.Felder().GetCount() == 1 && Doc.Felder().GetItem(0)->GetType() == ftRahmen;
    }
};

// The label's field list painted at dpi onto a bitmap of the label's size.
void PaintFrameField(benchmark::State& state, bool pattern)
{
    TDocument d(pattern);
    if (!d.SaveAndOpen()) {
        state.SkipWithError("the layout did not save and open");
        return;
    }
    const int dpi = int(state.range(0));
    const float scale = float(dpi) / 254.0f;
    TGPBitmap bitmap(int(1100 * scale) + 1, int(800 * scale) + 1, TPixelFormat::Format32bppPARGB);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    graphics->ScaleTransform(scale, scale);
    const TLayoutBereich* area = d.Doc.Sheet().GetFirstBereich();
    graphics->Clear(0xFFFFFFFF);
    for (auto _ : state) {
        d.Doc.Felder().Paint(*graphics, area);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    state.counters["pixels"] = double(bitmap.GetWidth()) * bitmap.GetHeight();
}

void PatternFrameTwoColourRows(benchmark::State& state)
{
    PaintFrameField(state, true);
}

void LineFrameFiveRows(benchmark::State& state)
{
    PaintFrameField(state, false);
}

} // namespace

BENCHMARK(PatternFrameTwoColourRows)->Arg(96)->Arg(600)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LineFrameFiveRows)->Arg(96)->Arg(600)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
