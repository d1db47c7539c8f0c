// Graphic text: the start's load of 20 graphic fonts of 90 glyphs (copies of the shipped wood
// letters in the fonts folder), which must decode no picture; and a layout read back from its
// saved data holding a graphic-text field of 60 characters on a tight zig-zag curve, laid out
// again and painted as the window does after an edit (ResetTextCache, then the field's paint),
// with the layout alone beside it.
#include "BenchMain.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "fields/graphictext/GraphicTextLayout.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/shell/InstallPaths.h"
#include "text/TextInfo.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString ShippedWood()
{
    return ResourceFolder() + QStringLiteral("/Grafik-Schriften/Holzbuchstaben.zfn");
}

void LoadTwentyFonts(benchmark::State& state)
{
    QTemporaryDir folder;
    for (int i = 0; i < 20; ++i)
        if (!QFile::copy(ShippedWood(), folder.filePath(QStringLiteral("Holz %1.zfn").arg(i))))
            std::abort();
    const long long decodesBefore = GlyphImageCache().DecodeCount();
    int glyphs = 0;
    for (auto _ : state) {
        GraphicFontsPool().Clear();
        GraphicFontsPool().LoadAll(folder.path() + QLatin1Char('/'));
        state.PauseTiming();
        glyphs = 0;
        for (int i = 0; i < GraphicFontsPool().Count(); ++i)
            glyphs += GraphicFontsPool().Font(i)->GlyphCount();
        state.ResumeTiming();
    }
    state.counters["fonts"] = GraphicFontsPool().Count();
    state.counters["glyphs"] = glyphs;
    state.counters["decoded"] = double(GlyphImageCache().DecodeCount() - decodesBefore);
    GraphicFontsPool().Clear();
}
BENCHMARK(LoadTwentyFonts)->Unit(benchmark::kMillisecond);

const QString Text60 = QStringLiteral("Herzlichen Glückwunsch zum Geburtstag, alles Gute und viel Glück!").left(60);

// A label of 100 x 60 mm with one graphic-text field of 90 x 50 mm: 60 characters of 6 mm on a
// free curve that zig-zags four times, saved and read back as a layout is opened.
struct TCurveDocument {
    TEtikettenBlatt Format;
    TLayoutDokument Saved;
    TLayoutDokument Opened;
    TFeldGrafikText* Field = nullptr;

    TCurveDocument()
    {
        RegisterFieldKinds();
        // Saved data is read in the program's own versions, as undo and opening a new layout do.
        ReadMajorVersion = ProgMajorVersion;
        ReadMinorVersion = ProgMinorVersion;
        Format.Etikett1->Breite = 1000;
        Format.Etikett1->Hoehe = 600;
        for (TLayoutDokument* doc : {&Saved, &Opened}) {
            doc->Sheet().SetFormat(&Format);
            doc->Sheet().UpdateBereiche(true);
        }
        auto field = std::make_unique<TFeldGrafikText>(Saved.Sheet().GetFirstBereich(), TGPPointF{50, 50}, nullptr);
        field->SetWidth(900);
        field->SetHeight(500);
        field->SetGraphicText(Text60);
        field->SetCharHeight(60);
        TTextInfo& layout = field->TextLayout();
        layout.Mode = tmCurved;
        layout.PathType = tpFreeCurve;
        layout.FreeCurvePoints = {{0, 0.9f},      {0.125f, 0.1f}, {0.25f, 0.9f},  {0.375f, 0.1f}, {0.5f, 0.9f},
                                  {0.625f, 0.1f}, {0.75f, 0.9f},  {0.875f, 0.1f}, {1, 0.9f}};
        layout.OldHorzAlignment = 0;
        Saved.Felder().Add(std::move(field));
        QByteArray data = Saved.DocumentSnapshot();
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        Opened.ReadDocumentData(buffer);
        Field = dynamic_cast<TFeldGrafikText*>(Opened.Felder().GetItem(0));
        if (!Field || !Field->GraphicFont())
            std::abort();
    }
};

void LoadShippedFonts()
{
    GraphicFontsPool().Clear();
    GraphicFontsPool().LoadAll(ResourceFolder() + QStringLiteral("/Grafik-Schriften/"));
}

void CurveRelayoutAndPaint(benchmark::State& state)
{
    LoadShippedFonts();
    TCurveDocument d;
    TGPBitmap bitmap(1000, 600, TPixelFormat::Format32bppPARGB);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    for (auto _ : state) {
        d.Field->ResetTextCache();
        d.Field->Paint(*graphics);
    }
    state.counters["placed"] = double(d.Field->LayoutCache()->size());
    GraphicFontsPool().Clear();
}
BENCHMARK(CurveRelayoutAndPaint)->Unit(benchmark::kMillisecond);

void CurveLayoutOnly(benchmark::State& state)
{
    LoadShippedFonts();
    TCurveDocument d;
    const TGPRectF content{-450, -250, 900, 500};
    const std::unique_ptr<TGPGraphicsPath> curve = d.Field->TextLayout().CreatePath(content, 30);
    size_t placed = 0;
    for (auto _ : state) {
        const TGraphicTextList list = d.Field->GraphicFont()->LayoutOnPath(*curve, 0, true, 60, Text60, content);
        placed = list.size();
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = double(placed);
    GraphicFontsPool().Clear();
}
BENCHMARK(CurveLayoutOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
