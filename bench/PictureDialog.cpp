// The picture dialog's working bitmap of a 4000 × 3000 photo with colour corrections (red,
// brightness, contrast, saturation): what every change of a bar or page costs while the dialog
// is open on a picture field's picture.
#include "BenchMain.h"
#include "base/ModalForm.h"
#include "base/Optionen.h"
#include "dialogs/picture/DlgBilder.h"
#include "drawing/BildInfo.h"

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Builds a gradient photo with an ellipse, saves it as JPEG in a temporary pictures folder and
// loads it back as the picture the dialog edits. The timed loop runs inside the modal hook, on the
// open dialog, so making the photo, loading it and opening the dialog stay out of the figure.
void BM_PictureDialogWorkBitmap(benchmark::State& state)
{
    QTemporaryDir root;
    OptRootPath = root.path() + QStringLiteral("/Daten/");
    // QImage::save creates no missing folders, so the path must exist first.
    QDir().mkpath(GetPicturesDir());
    QImage photo(4000, 3000, QImage::Format_RGB32);
    {
        // The block ends the painter before the image is saved.
        QPainter p(&photo);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(60, 120, 200));
        g.setColorAt(1, QColor(220, 180, 90));
        p.fillRect(photo.rect(), g);
        p.setBrush(QColor(40, 140, 60));
        p.drawEllipse(QRect(500, 1200, 2600, 1600));
    }
    const QString file = GetPicturesDir() + QStringLiteral("foto.jpg");
    photo.save(file, "JPEG", 90);
    TBildInfo picture;
    if (!picture.LoadFromFile(file)) {
        state.SkipWithError("photo not loaded");
        return;
    }
    picture.RedOffset = 37;
    picture.Brightness = 20;
    picture.Contrast = 30;
    picture.Saturation = 300;
    SetModalHook([&](QDialog& window) {
        auto* dialog = qobject_cast<TDlgBilder*>(&window);
        // Page index 3 is the fourth tab, chosen before the loop so that the switch is not timed.
        dialog->findChild<QTabWidget*>(QStringLiteral("PCBild"))->setCurrentIndex(3);
        for (auto _ : state) {
            dialog->RebuildWorkBitmap();
            benchmark::DoNotOptimize(dialog->WorkBitmap());
        }
        window.done(7);
    });
    TDlgBilder::Execute(picture, true);
    // The hook's lambda refers to this function's locals and must not outlive them.
    SetModalHook(nullptr);
    TDlgBilder::FreeInstance();
}
BENCHMARK(BM_PictureDialogWorkBitmap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
