// A change on the designer's pages up to the repainted preview (400 × 400), as a user makes it:
// the designer open on an area field's fill read from its record, a value typed into an input of
// the page, then the preview's paint. The threads are the heaviest case (10,000 threads of up to
// 1000 pixels, 10 pixels thick, in a 1024-pixel picture); a burst of five changes before one paint
// shows that the threads, the Vichy pattern and the tartan are built once per paint, not per change.
#include "BenchMain.h"
#include "base/ModalForm.h"
#include "base/TypedStream.h"
#include "controls/CustomInput.h"
#include "dialogs/fill/DlgFuellung.h"
#include "drawing/FillTypes.h"
#include "drawing/Fuellungen.h"
#include "drawing/GPTextures.h"
#include "drawing/Patterns.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

TPatternPtr BenchPattern(int kind)
{
    switch (kind) {
    case pkThreads: {
        auto threads = TPatternThreads::CreateCopy(NoPattern());
        threads->ThreadCount = 10000;
        threads->PatternSize = 1024;
        threads->MaxLength = 1000;
        threads->Thickness = 10;
        return TPatternPtr(threads.release());
    }
    case pkVichy: return TPatternPtr(TPatternVichy::CreateCopy(NoPattern()).release());
    default: return TPatternPtr(TPatternTartan::CreateCopy(NoPattern()).release());
    }
}

// The fill as a saved layout gives it.
std::unique_ptr<TFillInfo> SavedFill(int kind)
{
    TFillInfo fill(true, 1);
    fill.SetBlending(TFillBlending(bfVert, 0xFFFFF0C0, 0xFF80A0FF));
    fill.SetPattern(BenchPattern(kind).get());
    TWriter writer;
    fill.WriteToWriter(writer);
    TReader reader(writer.TakeData());
    auto loaded = std::make_unique<TFillInfo>(false, 1);
    loaded->ReadFromReader(reader);
    return loaded;
}

// The input a change is typed into, and two values it takes in turn.
struct TChange {
    const char* Input;
    double A, B;
};
TChange ChangeOf(int kind)
{
    switch (kind) {
    case pkThreads: return {"IIThreadsDrehung", 10, 20};
    case pkVichy: return {"FIVichyDrehung", 3, 6};
    default: return {"FITartanAngle", 10, 20};
    }
}

// range(0): the kind; range(1): changes before each paint.
void BM_PageChangeToPreview(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const int burst = int(state.range(1));
    auto fill = SavedFill(kind);
    SetModalHook([&](QDialog& window) {
        auto* designer = qobject_cast<TDlgFuellung*>(&window);
        const TChange change = ChangeOf(kind);
        auto* input = designer ? designer->findChild<TCustomInput*>(QLatin1String(change.Input)) : nullptr;
        if (!designer || designer->PatternKind() != kind || !input) {
            state.SkipWithError("the designer did not open on the page");
            window.done(TDlgFuellung::ResultDiscard);
            return;
        }
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        bool flip = false;
        for (auto _ : state) {
            for (int i = 0; i < burst; ++i) {
                // As the input reports a value the user typed.
                flip = !flip;
                if (auto* f = qobject_cast<TFloatInput*>(input))
                    f->SetValue(flip ? change.A : change.B);
                else
                    static_cast<TIntInput*>(input)->SetValue(int(flip ? change.A : change.B));
                emit input->OnChangeValue();
            }
            QPainter painter(&image);
            designer->PaintPreview(painter, image.size());
            benchmark::DoNotOptimize(image.bits());
        }
        window.done(TDlgFuellung::ResultDiscard);
    });
    TDlgFuellung::Execute(fill.get());
    SetModalHook(nullptr);
}
BENCHMARK(BM_PageChangeToPreview)->ArgsProduct({{pkThreads, pkVichy, pkTartan}, {1, 5}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    TexturesStart();
    const int result = RunBenchmarks<QApplication>(argc, argv);
    TDlgFuellung::FreeInstance();
    TexturesEnd();
    return result;
}
