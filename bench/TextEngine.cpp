// Figures of the text engine: a block of 500 characters laid out into one glyph path, and 40
// characters placed along a curve.
#include "BenchMain.h"
#include "drawing/GdiPStuff.h"
#include "text/GPEnvelopeText.h"
#include "text/GPTextStuff.h"

#include <benchmark/benchmark.h>

namespace {

// 500 characters of ordinary German text.
QString BlockText()
{
    const QString sentence = QStringLiteral("Über den Wolken muss die Freiheit wohl grenzenlos sein, "
                                            "alle Ängste, alle Sorgen bleiben darunter verborgen. ");
    QString text;
    while (text.size() < 500)
        text += sentence;
    return text.left(500);
}

TLogFont Arial10()
{
    TLogFont lf;
    lf.Height = -35; // 10 points in tenths of a millimetre
    lf.Weight = LogFontValues::WeightNormal;
    lf.FaceName = QStringLiteral("Arial");
    return lf;
}

// A layouter made, its font selected and the text laid out, as a field does it for one paint.
void BM_BlockText500(benchmark::State& state)
{
    const QString text = BlockText();
    for (auto _ : state) {
        TGPBlockText block;
        block.SetFont(Arial10());
        TGPGraphicsPath path;
        block.LayoutTextSimple(path, text, 1, 3, TGPRectF{-400, -300, 800, 600});
        benchmark::DoNotOptimize(path.GetPointCount());
    }
}

// The same with the font already selected: only the lines and the path.
void BM_BlockText500SameFont(benchmark::State& state)
{
    const QString text = BlockText();
    TGPBlockText block;
    block.SetFont(Arial10());
    for (auto _ : state) {
        TGPGraphicsPath path;
        block.LayoutTextSimple(path, text, 1, 3, TGPRectF{-400, -300, 800, 600});
        benchmark::DoNotOptimize(path.GetPointCount());
    }
}

// 40 characters of 10 points placed along an arc on a screen bitmap of one pixel per tenth of
// a millimetre; reports the characters with an outline that found room (the five blanks have
// none).
void CurveText40(benchmark::State& state, const TGPRectF& circle, float sweep, int alignment, bool rotate)
{
    TGPBitmap bitmap(1200, 800);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    const TGPFontFamily family(QStringLiteral("Arial"));
    TGPGraphicsPath arc;
    arc.AddArc(circle.X, circle.Y, circle.Width, circle.Height, 180, sweep);
    const QString text = QStringLiteral("Tafelwerk setzt Schrift auf jede Kurve!!");
    int placed = 0;
    for (auto _ : state) {
        auto chars = TGPTextCharPaths::CreateOnPath(*graphics, alignment, rotate, 0, 35, family, text, arc);
        placed = chars->Count();
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = placed;
}

// Turned along the upper half of a circle of 5 cm radius, centred.
void BM_CurveText40(benchmark::State& state)
{
    CurveText40(state, TGPRectF{100, 100, 1000, 1000}, 180, 2, true);
}

// Inside a circle of 3 cm radius from the start: the letters' tops close in and collide.
void BM_CurveText40Inside(benchmark::State& state)
{
    CurveText40(state, TGPRectF{300, 300, 600, 600}, -180, 0, true);
}

// Upright (not turned along the curve) from the start of the half circle: on its steep ends
// the letters stand on each other and step apart by 0.1 unit at a time.
void BM_CurveText40Upright(benchmark::State& state)
{
    CurveText40(state, TGPRectF{100, 100, 1000, 1000}, 180, 0, false);
}

BENCHMARK(BM_BlockText500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockText500SameFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveText40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveText40Inside)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveText40Upright)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
