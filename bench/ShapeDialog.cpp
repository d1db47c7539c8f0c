// The shape field dialog as the user meets it: the first opening in a run (the thumbnails of the
// 411 shapes rendered, the dialog built, loaded and shown on a shape field of the main window, as
// a double click opens it), and a repaint of the outline grid while it is open.
#include "BenchMain.h"
#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/shape/FeldShapeDlg.h"
#include "dialogs/shape/ZanGrids.h"
#include "document/LayoutDokument.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldShape.h"
#include "fields/FieldKinds.h"
#include "shapes/ShapeEngine.h"

#include <QApplication>

namespace {

// The main window with one shape field, selected.
struct TWindow {
    TWindow()
    {
        window.NewLayout();
        auto made = CreateFieldOfType(ftShape, &window.LayoutWindow());
        made->SetArea(window.State().CurrentArea());
        made->SetWidth(400);
        made->SetHeight(300);
        made->ClearNewField();
        TFeldBasis* field = window.Document().Felder().Add(std::move(made));
        window.Document().Felder().AddFieldTreeNode(field);
        window.show();
        window.MouseEditor().SelectFromTree(field, true, true);
    }
    TFrmMain window{{}};
};

void BM_ShapeDialogFirstOpening(benchmark::State& state)
{
    StartControls();
    RegisterFieldKinds();
    TWindow w;
    SetModalHook([](QDialog& shown) {
        if (auto* dialog = qobject_cast<TFieldDialog*>(&shown))
            dialog->done(mrVerwerfen);
        else
            shown.done(mrOk);
    });
    for (auto _ : state) {
        state.PauseTiming();
        UnregisterFieldDialogs();
        EndShapeEngine();
        StartShapeEngine();
        RegisterFieldDialogs();
        state.ResumeTiming();
        w.window.Dialogs().EditCurrentField(0);
    }
    SetModalHook(nullptr);
    UnregisterFieldDialogs();
    EndShapeEngine();
    EndControls();
}
BENCHMARK(BM_ShapeDialogFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShapeDialogGridRepaint(benchmark::State& state)
{
    StartControls();
    StartShapeEngine();
    RegisterFieldKinds();
    RegisterFieldDialogs();
    TWindow w;
    SetModalHook([&](QDialog& shown) {
        auto* dialog = qobject_cast<TDlgFeldShape*>(&shown);
        if (!dialog) {
            shown.done(mrOk);
            return;
        }
        QCoreApplication::processEvents();
        TBitmapGrid* grid = dialog->OuterFormGrid();
        grid->SetSelectedIndex(30);
        for (auto _ : state)
            grid->viewport()->repaint();
        dialog->done(mrVerwerfen);
    });
    w.window.Dialogs().EditCurrentField(0);
    SetModalHook(nullptr);
    UnregisterFieldDialogs();
    EndShapeEngine();
    EndControls();
}
BENCHMARK(BM_ShapeDialogGridRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
