// The picture assignment of the graphic font editor on a folder of 2,000 pictures, as the user
// opens it ("Grafiken zuordnen ..."): from the call until the first cells show their thumbnails
// (the folder scanned, a cell per picture, the visible thumbnails made; the rest would follow in
// the background).
#include "BenchMain.h"
#include "base/ModalForm.h"
#include "base/Optionen.h"
#include "controls/ControlsStart.h"
#include "dialogs/graphictext/GraphicFontCharsDlg.h"
#include "fields/graphictext/GraphicFont.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int PictureCount = 2000;

// A folder of PNG pictures of 64 x 64 pixels, each its own colour.
QString PictureFolder(QTemporaryDir& dir)
{
    for (int i = 0; i < PictureCount; ++i) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(qRgb(i % 256, (i * 7) % 256, (i * 13) % 256));
        image.save(dir.filePath(QString("bild%1.png").arg(i, 4, 10, QChar('0'))), "PNG");
    }
    return dir.path() + "/";
}

void BM_AssignmentOpensOn2000Pictures(benchmark::State& state)
{
    StartControls();
    QTemporaryDir dir;
    OptGSPath = PictureFolder(dir);
    TGraphicFont font;
    std::chrono::steady_clock::time_point start;
    int shown = 0;
    SetModalHook([&](QDialog& window) {
        auto& dialog = static_cast<TDlgGraphicsFontChars&>(window);
        while (dialog.CurrentFolder().isEmpty() || dialog.FileCells().empty())
            QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        if (!dialog.FileCells().front()->HasThumbnail())
            state.SkipWithError("the first cell has no thumbnail");
        shown = int(dialog.FileCells().size());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        dialog.done(TDlgGraphicsFontChars::ResultDiscarded);
    });
    for (auto _ : state) {
        TDlgGraphicsFontChars::Instance(); // the form is kept after its first use
        start = std::chrono::steady_clock::now();
        TDlgGraphicsFontChars::Execute(font);
    }
    if (shown != PictureCount)
        state.SkipWithError("not every picture got a cell");
    SetModalHook(nullptr);
    TDlgGraphicsFontChars::FreeInstance();
    EndControls();
}
BENCHMARK(BM_AssignmentOpensOn2000Pictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
