// Breaking 10,000 characters of running text into lines of a fixed width with BreakLine, which
// measures every character on the drawing context.
#include "BenchMain.h"
#include "drawing/GPFontInfo.h"

#include <benchmark/benchmark.h>

namespace {

QString RunningText(int length)
{
    static const QStringList words = {"Etiketten", "drucken",       "mit",      "Text,",  "Bildern", "und", "Rahmen",
                                      "für",       "Ordner-Rücken", "(Muster)", "Preis:", "12,50",   "€",   "Größe"};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words[(i * 7) % words.size()] + (i % 23 == 22 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    text.truncate(length);
    return text;
}

void BreakTenThousandCharacters(benchmark::State& state)
{
    const bool wrap = state.range(0) != 0;
    TGPBitmap bitmap(64, 64);
    auto graphics = TMyGraphics::CreateBitmap(&bitmap);
    const auto font = CreateGPFont(*graphics, "Arial", 0, 10);
    const QString text = RunningText(10000);
    size_t lineCount = 0;
    for (auto _ : state) {
        TTextLines lines;
        int pos = 1;
        while (pos <= text.size())
            BreakLine(*graphics, *font, nullptr, lines, wrap, 300, pos, text);
        lineCount = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = double(lineCount);
}
BENCHMARK(BreakTenThousandCharacters)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
