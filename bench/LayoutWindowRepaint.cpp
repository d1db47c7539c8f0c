// What a user's action costs the layout window when a costly field lies beside the one the user
// works on: an area field read from a record (as the FeldFlaeche fuzz target reads it: fine
// grids of stars, flowers, circles) at the label's corner and a small text field beside it, on
// a label of 280 x 220 mm, saved as a layout file by the file command and opened again by it in
// the main window, 1,920 x 1,080 pixels, at 100 %.
//
// Rows Repaint/<record>/<action>/<way>, each action through the window's own events (mouse
// and key events on the page view, the wheel) and the paint the event loop would run:
//   select   a click on the text field, which selects it (the click beside it that deselects
//            it again is not timed);
//   select-from-area  the same click while the area field is selected: its marks go;
//   keymove  Ctrl+Right and its release: the text field moves by 1 mm;
//   scroll   at 150 % (zoomed in by the wheel), Ctrl+wheel scrolls down a step and back;
//   zoom     the wheel's step from 100 % to 150 % (every pixel changes).
// <way> is "parts" (what the window does: the page view paints what changed) or "whole" (the same
// action with a paint of everything after it, as every paint was before). Each row checks
// that it did what it names (the text field selected, moved, the page scrolled, zoomed); the
// counter area_paints says how often the area field was painted per action.
// The records: the files of the folder TAFELWERK_REPAINT_RECORDS (e.g. ../shared/findings),
// each with the four actions; without it the rows use a 200 mm grid of 6-corner stars of the
// fuzz corpus' seed star_grid_linear_blend_200_mm (under a second fill). With
// TAFELWERK_REPAINT_KEEP=<file.twl> the layout saved last is copied there (to open it in the
// program).
#include "BenchLayout.h"
#include "CountingArea.h"
#include "base/DataFolders.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/FeldBasis.h"
#include "document/Felder.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "document/LayoutDokument.h"
#include "drawing/GPTextures.h"
#include "editor/file/LayoutFile.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainView.h"
#include "editor/view/Preview.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldFlaeche.h"
#include "fields/FeldTextBasis.h"
#include "fields/FieldKinds.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {


QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record read as the FeldFlaeche fuzz target reads it: two version bytes, then the record.
std::unique_ptr<TFeldBasis> ReadRecord(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return nullptr;
    ReadMajorVersion = std::uint8_t(bytes[0]) % 20;
    ReadMinorVersion = std::uint8_t(bytes[1]) % 28;
    auto field = TFeldFlaeche::CreateEmpty(nullptr);
    try {
        TReader reader(bytes.mid(2));
        field->ReadFromReader(reader);
    } catch (const EReadError&) {
        field.reset();
    }
    UseProgramReadVersions();
    return field;
}

void ProcessEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The layout saved and opened in the main window, the area field counted.
class TScene {
public:
    explicit TScene(const QByteArray& record)
    {
        EtikettenPool().SetFolder(FFolder.path());
        LayoutsFolder = FFolder.path() + QStringLiteral("/");
        if (!Save(record))
            return;
        FWindow = std::make_unique<TFrmMain>(QStringList{});
        FWindow->resize(1920, 1080);
        FWindow->show();
        QApplication::setActiveWindow(FWindow.get());
        ProcessEventsFor(50);
        if (!FWindow->OpenLayout(FFolder.filePath(QStringLiteral("Nachbarn.twl"))))
            return;
        FWindow->Zoom().SetZoom(100);
        TFelder& fields = FWindow->Document().Felder();
        TFeldBasis* read = nullptr;
        for (int i = 0; i < fields.GetCount(); ++i) {
            TFeldBasis* f = fields.GetItem(i);
            if (f->GetType() == ftFlaeche)
                read = f;
            else if (f->GetType() == ftText)
                FText = f;
        }
        if (read) {
            // The field as read, copied into one that counts its paints, in its place.
            const std::unique_ptr<TFeldBasis> taken = fields.Remove(read);
            auto counting = std::make_unique<TCountingArea>(nullptr, TGPPointF{}, taken->GetView());
            counting->Assign(*taken);
            FArea = counting.get();
            fields.AddFieldTreeNode(fields.Add(std::move(counting)));
            fields.SendToBack(FArea);
        }
        View()->setFocus();
        Repaint();
    }
    ~TScene()
    {
        FWindow.reset();
        FFormat.reset();
    }

    bool Ready() const { return FWindow && FArea && FText; }
    TPreview* View() const { return FWindow->LayoutWindow().PageView(); }
    TFrmMain& Window() const { return *FWindow; }
    TCountingArea& Area() const { return *FArea; }
    TFeldBasis& Text() const { return *FText; }

    void Repaint()
    {
        FWindow->LayoutWindow().InvalidatePage();
        View()->PaintNow();
    }
    // What the event loop does after an action: the page view's paint; whole, as every paint
    // was before the page view painted what changed: everything, once.
    void Paint(bool whole)
    {
        if (whole)
            View()->InvalidateAll();
        QApplication::processEvents();
        View()->PaintNow();
    }
    QPoint Pixel(double x, double y) const
    {
        const QPointF p = View()->SheetTransform().map(QPointF(x, y));
        return p.toPoint();
    }
    QPoint Centre(const TFeldBasis& f) const
    {
        const TGPRectF& r = f.FieldRect();
        return Pixel(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    void Click(const QPoint& p)
    {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(View(), &event);
    }
    void Wheel(bool down, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(View()->width() / 2.0, View()->height() / 2.0);
        QWheelEvent event(at, View()->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &event);
    }

private:
    bool Save(const QByteArray& record)
    {
        std::unique_ptr<TFeldBasis> area = ReadRecord(record);
        if (!area)
            return false;
        FFormat = std::make_unique<TEtikettenBlatt>();
        FFormat->PapierArt = paA4;
        FFormat->BlattBreite = 2970;
        FFormat->BlattHoehe = 2100;
        FFormat->Etikett1->Breite = 2800;
        FFormat->Etikett1->Hoehe = 2200;
        FFormat->Etikett1->Spalten = 1;
        FFormat->Etikett1->Reihen = 1;
        TLayoutDokument doc;
        TQuietLayoutUi ui;
        TLayoutFile file(doc, ui);
        doc.Sheet().SetFormat(FFormat.get());
        doc.Sheet().UpdateBereiche(true);
        TLayoutBereich* label = doc.Sheet().GetFirstBereich();
        area->SetArea(label);
        area->SetLeft(50);
        area->SetTop(50);
        doc.Felder().Add(std::move(area));
        auto text = CreateFieldOfType(ftText, nullptr);
        text->SetArea(label);
        text->SetLeft(2120);
        text->SetTop(200);
        text->SetWidth(600);
        text->SetHeight(150);
        static_cast<TFeldTextBasis*>(text.get())->SetText(QStringLiteral("Artikel 4711"));
        doc.Felder().Add(std::move(text));
        file.SetDocumentPath(FFolder.filePath(QStringLiteral("Nachbarn")));
        const bool saved = file.SaveLayout(false);
        doc.Sheet().SetFormat(nullptr);
        // The layout kept for a look in the program, when asked for.
        const QString keep = qEnvironmentVariable("TAFELWERK_REPAINT_KEEP");
        if (saved && !keep.isEmpty())
            QFile::copy(FFolder.filePath(QStringLiteral("Nachbarn.twl")), keep);
        return saved;
    }
    void Mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(p), View()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
    }

    QTemporaryDir FFolder;
    std::unique_ptr<TEtikettenBlatt> FFormat;
    std::unique_ptr<TFrmMain> FWindow;
    TCountingArea* FArea = nullptr;
    TFeldBasis* FText = nullptr;
};

void RunAction(benchmark::State& state, const QByteArray& record, const std::string& action, bool whole)
{
    TScene scene(record);
    if (!scene.Ready()) {
        state.SkipWithError("the layout did not open with its two fields");
        return;
    }
    int paints = 0, actions = 0;
    for (auto _ : state) {
        if (action == "select") {
            state.PauseTiming();
            scene.Click(scene.Pixel(2750, 2150)); // beside every field: nothing selected
            scene.Paint(false);
            if (scene.Text().IsSelected())
                state.SkipWithError("the click beside did not deselect");
            scene.Area().Paints = 0;
            state.ResumeTiming();
            scene.Click(scene.Centre(scene.Text()));
            scene.Paint(whole);
            if (!scene.Text().IsSelected())
                state.SkipWithError("the click did not select the text field");
        } else if (action == "select-from-area") {
            state.PauseTiming();
            scene.Click(scene.Centre(scene.Area()));
            scene.Paint(false);
            if (!scene.Area().IsSelected())
                state.SkipWithError("the click did not select the area field");
            scene.Area().Paints = 0;
            state.ResumeTiming();
            scene.Click(scene.Centre(scene.Text()));
            scene.Paint(whole);
            if (!scene.Text().IsSelected() || scene.Area().IsSelected())
                state.SkipWithError("the click did not move the selection to the text field");
        } else if (action == "keymove") {
            state.PauseTiming();
            if (!scene.Text().IsSelected()) {
                scene.Click(scene.Centre(scene.Text()));
                scene.Paint(false);
            }
            const float left = scene.Text().GetLeft();
            scene.Area().Paints = 0;
            state.ResumeTiming();
            scene.Key(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
            scene.Paint(whole);
            scene.Key(QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier);
            scene.Paint(whole);
            state.PauseTiming();
            ProcessEventsFor(100); // the release the key nudge holds back for a repeat
            if (scene.Text().GetLeft() != left + 10)
                state.SkipWithError("the key did not move the text field by 1 mm");
            // Back again, not timed, so that the field stays beside the area.
            scene.Key(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
            scene.Key(QEvent::KeyRelease, Qt::Key_Left, Qt::ControlModifier);
            ProcessEventsFor(100);
            scene.Paint(false);
            state.ResumeTiming();
        } else if (action == "scroll") {
            state.PauseTiming();
            if (scene.Window().LayoutWindow().Zoom() != 150) {
                scene.Wheel(false, Qt::NoModifier);
                scene.Paint(false);
            }
            const int y = scene.View()->ScrollY();
            scene.Area().Paints = 0;
            state.ResumeTiming();
            scene.Wheel(true, Qt::ControlModifier);
            scene.Paint(whole);
            state.PauseTiming();
            if (scene.View()->ScrollY() <= y)
                state.SkipWithError("the wheel did not scroll");
            state.ResumeTiming();
            scene.Wheel(false, Qt::ControlModifier);
            scene.Paint(whole);
            state.PauseTiming();
            if (scene.View()->ScrollY() != y)
                state.SkipWithError("the wheel did not scroll back");
            state.ResumeTiming();
        } else if (action == "zoom") {
            state.PauseTiming();
            scene.Window().Zoom().SetZoom(100);
            scene.Paint(false);
            scene.Area().Paints = 0;
            state.ResumeTiming();
            scene.Wheel(false, Qt::NoModifier);
            scene.Paint(whole);
            state.PauseTiming();
            if (scene.Window().LayoutWindow().Zoom() != 150)
                state.SkipWithError("the wheel did not zoom in");
            state.ResumeTiming();
        }
        paints += scene.Area().Paints;
        ++actions;
    }
    state.counters["area_paints"] = actions ? double(paints) / actions : 0;
}

void Register(const std::string& name, const QByteArray& record)
{
    for (const char* action : {"select", "select-from-area", "keymove", "scroll", "zoom"})
        for (const bool whole : {false, true}) {
            const std::string row = "Repaint/" + name + "/" + action + "/" + (whole ? "whole" : "parts");
            benchmark::RegisterBenchmark(row.c_str(),
                                         [=](benchmark::State& state) { RunAction(state, record, action, whole); })
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // No question of the file commands waits for an answer.
    setenv("TAFELWERK_QUIT_WHEN_SHOWN", "1", 1);
    QApplication app(argc, argv);
    TexturesStart();
    RegisterFieldKinds();
    const QByteArray folder = qgetenv("TAFELWERK_REPAINT_RECORDS");
    if (!folder.isEmpty()) {
        const QDir dir(QString::fromLocal8Bit(folder));
        for (const QString& entry : dir.entryList(QDir::Files, QDir::Name))
            Register(entry.toStdString(), ReadBytes(dir.filePath(entry)));
    } else {
        Register("star_grid_linear_blend_200_mm",
                 ReadBytes(QStringLiteral(TAFELWERK_FUZZ_CORPUS "/FeldFlaeche/star_grid_linear_blend_200_mm")));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
