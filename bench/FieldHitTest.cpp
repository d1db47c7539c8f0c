// Hit testing a point against 1,000 area fields of a label, as a click on the layout window does
// when it looks for the field under the pointer from the top of the z-order down: every field
// is asked whether it contains the point, and the one found gives its hit code. A third of the
// fields are turned (tested against their turned outline), a few carry selection handles.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "document/EtikettenInfos.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "fields/FeldFlaeche.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

struct TLabel {
    TEtikettenBlatt Format;
    TLayoutBlatt Sheet;
    std::vector<std::unique_ptr<TFeldFlaeche>> Fields;

    explicit TLabel(int count)
    {
        Format.Etikett1->Breite = 2000;
        Format.Etikett1->Hoehe = 1500;
        Sheet.SetFormat(&Format);
        Sheet.UpdateBereiche(true);
        TLayoutBereich* area = Sheet.GetFirstBereich();
        QImage buffer(800, 600, QImage::Format_RGB32);
        QPainter canvas(&buffer);
        canvas.scale(0.4, 0.4);
        for (int i = 0; i < count; ++i) {
            const float x = float(50 + (i * 37) % 1800);
            const float y = float(50 + (i * 53) % 1300);
            auto f = std::make_unique<TFeldFlaeche>(area, TGPPointF{x, y}, nullptr);
            f->SetWidth(float(40 + i % 90));
            f->SetHeight(float(30 + i % 70));
            f->SetHAnchor(std::uint8_t(i % 4));
            if (i % 3 == 0)
                f->SetAngle(float(i % 360));
            if (i % 50 == 0)
                f->DrawSelectionMarks(canvas);
            Fields.push_back(std::move(f));
        }
    }

    // The field under the point from the top down, and its hit code.
    int FieldAt(int x, int y) const
    {
        for (auto it = Fields.rbegin(); it != Fields.rend(); ++it)
            if ((*it)->ContainsPoint(x, y, Sheet.GetFirstBereich()))
                return (*it)->HitTest(x, y);
        return hcNone;
    }
};

void HitTestThousandFields(benchmark::State& state)
{
    TexturesStart();
    const TLabel label(int(state.range(0)));
    // A point beside every field (the whole list is searched) and points on fields.
    const TPoint points[] = {{1990, 1490}, {300, 300}, {1000, 700}, {77, 1333}};
    int found = 0;
    for (auto _ : state) {
        for (const TPoint& p : points)
            found += label.FieldAt(p.X, p.Y) != hcNone;
        benchmark::DoNotOptimize(found);
    }
    state.counters["fields"] = double(label.Fields.size());
    state.counters["per point"] =
        benchmark::Counter(double(state.iterations()) * 4, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(HitTestThousandFields)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
