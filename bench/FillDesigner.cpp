// The pattern fill designer's preview at 400 × 400 for each pattern kind: what every change of a
// control costs while the designer is open on an area field's fill. The fill comes from its record
// (as a saved layout gives it): a gradient background, the pattern kind with its defaults and,
// where the kind uses it, a gradient element fill.
#include "BenchMain.h"
#include "base/ModalForm.h"
#include "base/TypedStream.h"
#include "dialogs/fill/DlgFuellung.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/PatternTiles.h"
#include "drawing/Patterns.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

std::unique_ptr<TFillInfo> SavedFill(int kind)
{
    TFillInfo fill(true, 1);
    fill.SetBlending(TFillBlending(bfVert, 0xFFFFF0C0, 0xFF80A0FF));
    fill.SetSecondBlending(TFillBlending(bfHorz, 0xFFFF0000, 0xFF0000FF));
    TPatternPtr pattern;
    switch (kind) {
    case pkFlower: pattern.reset(TPatternFlower::CreateCopy(NoPattern()).release()); break;
    case pkStar: pattern.reset(TPatternStar::CreateCopy(NoPattern()).release()); break;
    case pkCircles: pattern.reset(TPatternCircles::CreateCopy(NoPattern()).release()); break;
    case pkRays: pattern.reset(TPatternRays::CreateCopy(NoPattern()).release()); break;
    case pkStripes: pattern.reset(TPatternStripes::CreateCopy(NoPattern()).release()); break;
    case pkThreads: pattern.reset(TPatternThreads::CreateCopy(NoPattern()).release()); break;
    case pkTiles: pattern.reset(TPatternTiles::CreateWithTile(TPatternTileRechteck()).release()); break;
    case pkVichy: pattern.reset(TPatternVichy::CreateCopy(NoPattern()).release()); break;
    case pkTartan: pattern.reset(TPatternTartan::CreateCopy(NoPattern()).release()); break;
    default: break;
    }
    fill.SetPattern(pattern.get());
    TWriter writer;
    fill.WriteToWriter(writer);
    TReader reader(writer.TakeData());
    auto loaded = std::make_unique<TFillInfo>(false, 1);
    loaded->ReadFromReader(reader);
    return loaded;
}

void BM_DesignerPreview(benchmark::State& state)
{
    const int kind = int(state.range(0));
    auto fill = SavedFill(kind);
    SetModalHook([&](QDialog& window) {
        auto* designer = qobject_cast<TDlgFuellung*>(&window);
        if (!designer || designer->PatternKind() != kind) {
            state.SkipWithError("the designer did not open on the pattern kind");
            window.done(TDlgFuellung::ResultDiscard);
            return;
        }
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            QPainter painter(&image);
            designer->PaintPreview(painter, image.size());
            benchmark::DoNotOptimize(image.bits());
        }
        window.done(TDlgFuellung::ResultDiscard);
    });
    TDlgFuellung::Execute(fill.get());
    SetModalHook(nullptr);
}
BENCHMARK(BM_DesignerPreview)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TexturesStart();
    const int result = RunBenchmarks<QApplication>(argc, argv);
    TDlgFuellung::FreeInstance();
    TexturesEnd();
    return result;
}
