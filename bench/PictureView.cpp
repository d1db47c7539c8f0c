// Repainting a picture view of 1,000 thumbnails, as the picture gallery shows them: one frame is
// the whole visible grid drawn anew, scrolled a little further each time.
#include "controls/PictureView.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// Fills an unshown view with selectable items and renders it into an image once per iteration,
// moving the scroll bar before each frame. The paint handler draws one shared thumbnail for every
// cell and counts the calls, from which the cells per frame are reported.
void BM_PictureViewFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    QImage thumbnail(126, 126, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(QColor(200, 170, 90));
    {
        QPainter p(&thumbnail);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(40, 90, 160));
        p.drawEllipse(QRect(20, 20, 86, 86));
    }
    // The values only lend the items distinct addresses; the vector keeps its size, so the
    // pointers stay valid.
    std::vector<int> values(static_cast<size_t>(count));
    std::vector<void*> items;
    for (int& v : values)
        items.push_back(&v);
    TPictureView view;
    view.resize(800, 600);
    view.SetItems(items);
    view.SetMultiSelect(true);
    // Selects items 0, 7, 14 and so on: 143 of 1,000.
    for (int i = 0; i < count; i += 7)
        view.SelectItem(i, true);
    int painted = 0;
    view.OnPaintItem = [&](TPictureView*, QPainter& painter, const QRect& cell, void*, bool selected) {
        painter.drawImage(cell, thumbnail);
        // Moving the top down by height minus 4 leaves a strip four pixels high at the cell's
        // bottom.
        if (selected)
            painter.fillRect(cell.adjusted(0, cell.height() - 4, 0, 0), Qt::blue);
        ++painted;
    };
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    const int maximum = view.ScrollBar()->maximum();
    int offset = 0;
    for (auto _ : state) {
        view.ScrollBar()->setValue(offset);
        // Wraps within 0 to maximum inclusive: with a maximum of 100, 74 is followed by 111 % 101
        // = 10. The + 1 also avoids dividing by zero when nothing scrolls.
        offset = (offset + 37) % (maximum + 1);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["cells per frame"] = double(painted) / double(state.iterations());
}
BENCHMARK(BM_PictureViewFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform when constructed; the 0 keeps a
    // value already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
