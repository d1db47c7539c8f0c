// The special character dialog: the character grid's paint (every open, every key and click
// repaints it), and opening the font list when the desktop has 500 font families (the dialog's
// list filled from the family classes, the drop-down shown and its visible items drawn in their
// own faces). The 500 families are copies of one installed face under their own names, made in a
// temporary folder and given to fontconfig and Qt as the desktop's fonts.
#include "BenchMain.h"
#include "base/ModalForm.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "dialogs/text/CharListBoxes.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "drawing/FontLists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

namespace {

void BM_CharGridPaint(benchmark::State& state)
{
    TCharListBox grid;
    grid.SetFontName(state.range(0) ? QStringLiteral("Wingdings") : QStringLiteral("Liberation Sans"));
    grid.SetSelectedChar(0xE4);
    grid.PaintBuffer();
    for (auto _ : state) {
        grid.PaintBuffer();
        benchmark::DoNotOptimize(grid.Buffer().constBits());
    }
    state.SetLabel(grid.FontName().toStdString());
}
BENCHMARK(BM_CharGridPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Copies of a face with "Liberation" replaced by "BenchF<4 digits>" in every name (the same
// length, in both encodings of the name table).
QStringList MakeFamilies(const QString& folder, int count)
{
    QFile source(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray face = source.readAll();
    const QByteArray latin("Liberation");
    QByteArray utf16;
    for (const char c : latin)
        utf16.append('\0').append(c);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QStringLiteral("BenchF%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
        QByteArray wide;
        for (const char c : name)
            wide.append('\0').append(c);
        QByteArray copy = face;
        copy.replace(latin, name).replace(utf16, wide);
        const QString file = folder + QStringLiteral("/f%1.ttf").arg(i);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(copy) != copy.size())
            return {};
        files << file;
    }
    return files;
}

void BM_FontListOpen500(benchmark::State& state)
{
    QTemporaryDir folder;
    const QStringList files = MakeFamilies(folder.path(), 500);
    if (files.size() != 500) {
        state.SkipWithError("cannot write the font copies");
        return;
    }
    FcConfig* config = FcConfigCreate();
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.path().toUtf8().constData()));
    FcConfigBuildFonts(config);
    ResetFontLists(config);
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(file);
    const int families = GetFontList().size();

    TDlgSonderzeichen dialog;
    dialog.resize(dialog.size());
    TDataComboBox* list = dialog.FontList();
    for (auto _ : state) {
        // "Alle Schriftklassen anzeigen" fills the list; the drop-down opens and draws.
        dialog.AllFamiliesButton()->click();
        list->showPopup();
        QWidget* popup = list->view()->window();
        benchmark::DoNotOptimize(popup->grab());
        list->hidePopup();
    }
    state.counters["families"] = families;
    state.counters["items"] = list->count();
    ResetFontLists(nullptr);
    FcConfigDestroy(config);
    QFontDatabase::removeAllApplicationFonts();
}
BENCHMARK(BM_FontListOpen500)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
