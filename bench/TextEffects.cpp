// Figures of the text effects of fields: a text of 100 characters with an outline, a gradient
// fill and a shadow, built into its glyph path and drawn, as a text field does for one paint.
#include "BenchMain.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "text/FontInfo.h"
#include "text/GPTextStuff.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <benchmark/benchmark.h>

namespace {

// 100 characters of ordinary German text.
QString Text100()
{
    const QString sentence = QStringLiteral("Über den Wolken muss die Freiheit wohl grenzenlos sein, "
                                            "alle Ängste, alle Sorgen bleiben darunter verborgen. ");
    return (sentence + sentence).left(100);
}

// A field of 80 x 40 mm at one pixel per tenth of a millimetre on a premultiplied bitmap (as
// windows and printers paint), 14 points, text wrapped onto several lines, with an outline, the
// own gradient fill and a shadow.
void Run(benchmark::State& state, std::uint8_t fillRotation, std::uint8_t mode)
{
    TexturesStart();
    TGPBitmap bitmap(800, 400, TPixelFormat::Format32bppPARGB);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    graphics->SetSmoothingMode(TSmoothingMode::AntiAlias);
    graphics->TranslateTransform(400, 200);
    TFontInfo font;
    font.SetName(QStringLiteral("Arial"));
    font.Size = 14;
    TTextInfo layout;
    layout.Mode = TTextMode(mode);
    TSchriftInfo effects;
    effects.Outline = toLine;
    effects.FillKind = tfOwnFill;
    effects.FillRotation = fillRotation;
    effects.Effect = teShadow;
    const TGPRectF rect{-390, -190, 780, 380};
    const QString text = Text100();
    int chars = 0;
    for (auto _ : state) {
        graphics->Clear(0xFFFFFFFF);
        TGPGraphicsPath path;
        TGPRectF bounds;
        auto list = effects.BuildTextPaths(*graphics, text, bounds, {0, 0}, {0, 0}, path, 0, layout, font, rect);
        effects.DrawTextPaths(*graphics, list.get(), {0, 0}, 0, 0, layout, font, rect, rect, bounds, path);
        chars = list->Count();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = chars;
}

void BM_Text100OutlineGradientShadow(benchmark::State& state)
{
    Run(state, frText, tmNormal);
}
// The fill per character, turned with each one.
void BM_Text100PerCharFill(benchmark::State& state)
{
    Run(state, frPerChar, tmNormal);
}
// Turned by 45 degrees.
void BM_Text100Rotated(benchmark::State& state)
{
    Run(state, frText, tmRotated);
}

BENCHMARK(BM_Text100OutlineGradientShadow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text100PerCharFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text100Rotated)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
