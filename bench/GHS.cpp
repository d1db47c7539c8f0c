// The GHS/CLP hazard blocks: building the three statement tables and the pictogram catalogue
// (both made once, on first use), and painting a block.
#include "BenchMain.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/Felder.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "drawing/GdiPStuff.h"
#include "fields/FieldKinds.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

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

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
