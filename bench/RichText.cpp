// Figures of rich text: about 2 KB of RTF with tabs and two fonts read, laid out and drawn as a
// rich text field does on every paint, on a label of 100 x 60 mm at one pixel per tenth of a
// millimetre and at 100 % on a screen; the layout and the reading alone.
#include "BenchMain.h"
#include "drawing/GdiPStuff.h"
#include "text/RtfDraw.h"
#include "text/RtfReader.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A price list in Arial and Times New Roman: bullets, dotted leaders to a right stop, decimal
// stops, bold and italic words, about 2,000 characters.
QString PriceList()
{
    QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                       "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n{\\colortbl ;\\red192\\green0\\blue0;}\r\n"
                       "\\viewkind4\\uc1\\pard\\qc\\f1\\fs28\\b Preisliste Hofladen\\b0\\par\r\n");
    const char* items[] = {"\\'c4pfel Boskoop",
                           "Birnen Williams",
                           "Kartoffeln festkochend",
                           "M\\'f6hren",
                           "Zwiebeln rot",
                           "Honig aus eigener Imkerei",
                           "Eier von freilaufenden H\\'fchnern",
                           "Bauernbrot",
                           "Apfelsaft naturtr\\'fcb",
                           "K\\'e4se vom Hof"};
    int i = 0;
    while (rtf.size() < 1900) {
        rtf += QStringLiteral("\\pard\\fi-360\\li360\\tqr\\tldot\\tx3800\\tqdec\\tx5200\\f0\\fs18 ");
        rtf += QString::fromLatin1(items[i % std::size(items)]);
        rtf += QStringLiteral(" \\i (Sorte %1)\\i0\\tab\\f1 %2,%3 \\u8364?\\tab\\f0\\cf1 1.%4,50\\cf0\\par\r\n")
                   .arg(i + 1)
                   .arg(i % 9 + 1)
                   .arg(i * 7 % 100, 2, 10, QChar(u'0'))
                   .arg(i * 13 % 1000, 3, 10, QChar(u'0'));
        ++i;
    }
    rtf += QStringLiteral("\\pard\\qj\\f1\\fs16 Alle Preise inklusive Mehrwertsteuer, solange der Vorrat "
                          "reicht.\\par\r\n}");
    return rtf;
}

void BM_RichTextDraw2KB(benchmark::State& state)
{
    const QString rtf = PriceList();
    QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, true, false);
    graphics->TranslateTransform(500, 300);
    for (auto _ : state)
        DrawRTFText(*graphics, rtf, TGPRectF{-480, -280, 960, 560}, TRTFVAlign::Centre, 0);
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(BM_RichTextDraw2KB)->Unit(benchmark::kMillisecond);

// The same at 100 % on a screen of 96 dpi (a world unit, a tenth of a millimetre, is 0.378
// pixels).
void BM_RichTextDraw2KBScreen(benchmark::State& state)
{
    const QString rtf = PriceList();
    QImage image(400, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, true, false);
    graphics->TranslateTransform(200, 120);
    graphics->ScaleTransform(96 / 254.0f, 96 / 254.0f);
    for (auto _ : state)
        DrawRTFText(*graphics, rtf, TGPRectF{-480, -280, 960, 560}, TRTFVAlign::Centre, 0);
}
BENCHMARK(BM_RichTextDraw2KBScreen)->Unit(benchmark::kMillisecond);

// The same turned by 30 degrees, as on a turned field.
void BM_RichTextDraw2KBTurned(benchmark::State& state)
{
    const QString rtf = PriceList();
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, true, false);
    graphics->TranslateTransform(500, 500);
    for (auto _ : state)
        DrawRTFText(*graphics, rtf, TGPRectF{-480, -280, 960, 560}, TRTFVAlign::Top, 30);
}
BENCHMARK(BM_RichTextDraw2KBTurned)->Unit(benchmark::kMillisecond);

// Reading and laying out without drawing: the share of the measuring.
void BM_RichTextLayout2KB(benchmark::State& state)
{
    const QString rtf = PriceList();
    QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    auto graphics = TMyGraphics::CreateCanvas(&painter, true, false);
    for (auto _ : state) {
        const TRTFDocument document = ReadRTF(rtf);
        TRTFGraphicsMeasurer measurer(*graphics, document.Fonts);
        const TRTFLayout layout = LayoutRTFParagraphs(document, 960 * 1440.0f / 254, measurer);
        benchmark::DoNotOptimize(layout.Lines.size());
    }
}
BENCHMARK(BM_RichTextLayout2KB)->Unit(benchmark::kMillisecond);

void BM_RichTextRead2KB(benchmark::State& state)
{
    const QString rtf = PriceList();
    for (auto _ : state) {
        const TRTFDocument document = ReadRTF(rtf);
        benchmark::DoNotOptimize(document.Paragraphs.size());
    }
}
BENCHMARK(BM_RichTextRead2KB)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
