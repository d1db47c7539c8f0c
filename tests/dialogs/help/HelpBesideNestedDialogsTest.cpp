// The help window active beside a dialog that runs modally, while that dialog starts another one
// through the program's own code: the user reads the help and clicks into the dialog, and with a
// window manager whose focus follows the pointer (or a help window that kept the focus) the help
// is still the active window at the click. The new window belongs to the running dialog, never to
// the help window; the help window goes on beside it, and once it is answered the help window
// stands beside the running dialog where the user put it and takes keys, and the running dialog
// kept its state. The cases: the picture dialog's file chooser, the data folder dialog's input of
// a new folder, the fill designer opened from a field's dialog with the error message of a
// structure file too large to take, and the editors the frame dialog opens.
//
// The fault these tests guard against made the program spin for ever (the help window became a
// child of its own child); a watchdog ends such a test with a failure that names the step.
#include "DialogFixture.h"
#include "HelpTestSupport.h"
#include "Watchdog.h"

#include "controls/CheckPageControl.h"
#include "controls/ControlsStart.h"
#include "controls/ImgButton.h"
#include "controls/ZanPanel.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/picture/DlgBilder.h"
#include "drawing/GPTextures.h"
#include "editor/start/DatenVerzeichnisDlg.h"
#include "fields/frame/FeldRahmen.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace DialogTest;
using namespace HelpTest;
using TestSupport::TWatchdog;

namespace {

// Time for one step under the sanitizers on a busy machine; a step that hangs takes it once.
const std::chrono::seconds StepLimit{90};

// A window that ran modally over the running dialog, as the test found it on the screen.
struct TNestedWindow {
    QString Class;
    QString Title;
    QString Text;             // a message's text
    QWidget* Owner = nullptr; // its parent (compared only: the window is gone by then)
    bool HelpBeside = false;  // the help window had passed to it
    bool Stuck = false;       // its answer did not end it (closed by the test after a while)
};

// Answers, one after the other, the windows that start to run modally over the running dialog,
// as a user does once a window is on the screen: a window is answered at the second look of the
// poll, when everything its start set going has happened. Each is recorded, then given its answer;
// one that its answer leaves running is marked and closed after two seconds.
class TNestedAnswers {
public:
    using TAnswer = std::function<void(QDialog&)>;
    TNestedAnswers(QWidget& running, THelpViewer& viewer, std::vector<TAnswer> answers)
        : FRunning(running), FViewer(viewer), FAnswers(std::move(answers))
    {
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Look(); });
        FPoll.start(20);
    }
    bool Done() const { return Windows.size() == FAnswers.size(); }

    std::vector<TNestedWindow> Windows;

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal == FAnswered && modal->isVisible()) {
            if (++FLooksSinceAnswer == 100) {
                Windows.back().Stuck = true;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(0);
            }
            return;
        }
        if (Done() || !modal || modal == &FRunning || modal == FAnswered || !modal->isVisible()) {
            FSeen = nullptr;
            return;
        }
        if (modal != FSeen) {
            FSeen = modal;
            return;
        }
        FSeen = nullptr;
        FAnswered = modal;
        FLooksSinceAnswer = 0;
        Windows.push_back({QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                           modal->accessibleDescription(), modal->parentWidget(), FViewer.parentWidget() == modal});
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            FAnswers[Windows.size() - 1](*dialog);
    }

    QWidget& FRunning;
    THelpViewer& FViewer;
    std::vector<TAnswer> FAnswers;
    QTimer FPoll;
    QPointer<QWidget> FSeen;
    QPointer<QWidget> FAnswered;
    int FLooksSinceAnswer = 0;
};

// With the help window beside the running dialog (placed by the user, PlaceHelp) made the active
// window (the pointer rests on it), start makes the running dialog open its windows; each is answered in
// turn. Every one of them belonged to the running dialog, the help window went on beside the
// first, and afterwards stands beside the running dialog where it stood and takes keys, the
// running dialog still running. The windows found go to nested.
void StartBesideActiveHelp(TWatchdog& dog, const std::string& step, QDialog& running,
                           const std::function<void()>& start, std::vector<TNestedAnswers::TAnswer> answers,
                           std::vector<TNestedWindow>& nested)
{
    dog.Step(step);
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << step;
    ASSERT_EQ(viewer->parentWidget(), &running) << step;
    const QRect place = viewer->geometry();
    QApplication::setActiveWindow(viewer);
    ASSERT_EQ(QApplication::activeWindow(), viewer) << step;

    TNestedAnswers answering(running, *viewer, std::move(answers));
    start();
    nested = answering.Windows;
    EXPECT_TRUE(answering.Done()) << step << ": " << nested.size() << " window(s) opened";
    for (const TNestedWindow& window : nested) {
        EXPECT_EQ(window.Owner, &running)
            << step << ": " << window.Class.toStdString() << " \"" << window.Title.toStdString() << "\"";
        EXPECT_NE(window.Owner, viewer) << step;
        EXPECT_FALSE(window.Stuck) << step << ": " << window.Class.toStdString() << " was not ended by its answer";
    }
    if (!nested.empty())
        EXPECT_TRUE(nested.front().HelpBeside) << step << ": the help window went on beside the new window";
    EXPECT_EQ(QApplication::activeModalWidget(), &running) << step;
    EXPECT_TRUE(running.isVisible()) << step;
    ASSERT_EQ(Viewer(), viewer) << step;
    EXPECT_EQ(viewer->parentWidget(), &running) << step;
    EXPECT_EQ(viewer->geometry(), place) << step;
    EXPECT_TRUE(TakesKeys(*viewer)) << step;
}

// The help window shown, moved and sized by the user away from where it opened; half past the
// screen's right edge where he pushed it there.
void PlaceHelp(bool halfOffTheScreen = false)
{
    THelpViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    if (halfOffTheScreen)
        viewer->setGeometry(viewer->screen()->geometry().right() - 240, 40, 480, 320);
    else
        viewer->setGeometry(viewer->x() + 37, viewer->y() + 23, 480, 320);
    QApplication::processEvents();
}

// Brings the page that holds the widget to the front, as a click on its tab does.
void ShowPageOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sheet = qobject_cast<TCheckTabSheet*>(w)) {
            ShowPageOf(sheet->PageControl());
            sheet->PageControl()->SetActivePage(sheet);
        }
    QApplication::processEvents();
}

void Escape(QDialog& window)
{
    KeyOnScreen(&window, Qt::Key_Escape);
}

class HelpBesideDialogs : public DialogEditor {
protected:
    void SetUp() override
    {
        StartControls();
        StartHelp();
    }
    void TearDown() override { EndHelp(); }

    // Runs the current field's dialog, modally as the program does, with the steps; the steps
    // leave the dialog open, it is discarded after them.
    void RunFieldDialog(const std::function<void(TFieldDialog&)>& steps)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFieldDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const auto end = qScopeGuard([&] { ClickBar(*dialog, TFraDlgButtons::acVerwerfen); });
            steps(*dialog);
            ran = true;
        });
        Dispatch.EditCurrentField(0);
        EXPECT_TRUE(ran);
    }
};

} // namespace

// The picture dialog ("Informationen zum Bild") opened from a picture field's dialog, help asked
// for with its button, the file page shown; its "..." opens the file chooser.
TEST_F(HelpBesideDialogs, ThePictureDialogsFileChooserBelongsToIt)
{
    TWatchdog dog("HelpBesideDialogs.ThePictureDialogsFileChooserBelongsToIt", StepLimit);
    AddExisting(ftBild);
    std::vector<TNestedWindow> nested;
    bool ran = false;
    RunFieldDialog([&](TFieldDialog& field) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TDlgBilder*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const auto end = qScopeGuard([&] { dialog->findChild<QPushButton*>("BtnVerwerfen")->click(); });
            auto* sources = dialog->findChild<QTabWidget*>("PCBildQuelle");
            QWidget* filePage = dialog->findChild<QWidget*>("TSDatei");
            ASSERT_TRUE(sources && filePage);
            sources->setCurrentWidget(filePage);
            const QString shownFile = dialog->findChild<QLineEdit*>("TxtBQDatei")->text();
            dog.Step("help in the picture dialog");
            ClickOnScreen(dialog->findChild<QPushButton*>("BtnHilfe"));
            EXPECT_EQ(Shown(), QStringLiteral("html/Bilder.htm"));
            PlaceHelp();
            StartBesideActiveHelp(
                dog, "the picture dialog's file chooser", *dialog,
                [&] { ClickOnScreen(dialog->findChild<QToolButton*>("BtnBQDatei")); }, {Escape}, nested);
            EXPECT_EQ(sources->currentWidget(), filePage);
            EXPECT_EQ(dialog->findChild<QLineEdit*>("TxtBQDatei")->text(), shownFile);
            ran = true;
        });
        dog.Step("the picture dialog");
        ClickOnScreen(field.findChild<QPushButton*>("BtnBild"));
    });
    TDlgBilder::FreeInstance();
    EXPECT_TRUE(ran);
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].Class, QStringLiteral("QFileDialog"));
    EXPECT_EQ(nested[0].Title, QStringLiteral("Bild-Datei auswählen:"));
}

// The data folder dialog of the first start ("Verzeichnis auswählen"), F1 pressed in its folder
// tree; "Neues Verzeichnis anlegen ..." asks for the new folder's name, which is made and chosen.
TEST_F(HelpBesideDialogs, TheFolderDialogsInputQueryBelongsToIt)
{
    TWatchdog dog("HelpBesideDialogs.TheFolderDialogsInputQueryBelongsToIt", StepLimit);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath("Daten")));
    QString folder = root.filePath("Daten") + "/";
    TDlgDatenVerzeichnis dialog;
    std::vector<TNestedWindow> nested;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        const auto end =
            qScopeGuard([&] { ClickOnScreen(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)); });
        ASSERT_EQ(dialog.SelectedFolder(), root.filePath("Daten"));
        dog.Step("F1 in the folder dialog");
        PressF1(dialog.findChild<QWidget*>("DirTreeView1"));
        EXPECT_EQ(Shown(), QStringLiteral("index.htm"));
        PlaceHelp();
        StartBesideActiveHelp(
            dog, "the folder dialog's input query", dialog,
            [&] { ClickOnScreen(dialog.findChild<QPushButton*>("BtnNeu")); }, {[](QDialog& query) {
                auto* edit = query.findChild<QLineEdit*>("Edit");
                ASSERT_NE(edit, nullptr);
                edit->selectAll();
                TypeOnScreen(&query, "Neu");
                ClickOnScreen(query.findChild<QPushButton*>("OK"));
            }},
            nested);
        EXPECT_EQ(dialog.SelectedFolder(), root.filePath("Daten/Neu"));
        ran = true;
    });
    EXPECT_TRUE(dialog.Execute(folder, false));
    EXPECT_TRUE(ran);
    EXPECT_EQ(folder, root.filePath("Daten/Neu") + "/");
    EXPECT_TRUE(QFileInfo(root.filePath("Daten/Neu")).isDir());
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].Title, QStringLiteral("Neues Dateiverzeichnis"));
}

// The pattern fill designer opened with "Füllung ..." of an area field's dialog belongs to that
// dialog; in the designer, with the help beside it, a structure file too large to take is chosen
// and the error message about it belongs to the designer.
TEST_F(HelpBesideDialogs, TheFillDesignerAndItsErrorMessageBelongToTheirDialogs)
{
    TWatchdog dog("HelpBesideDialogs.TheFillDesignerAndItsErrorMessageBelongToTheirDialogs", StepLimit);
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString savedStructures = StructureDir;
    StructureDir = files.filePath("Strukturen") + "/";
    const auto restore = qScopeGuard([&] {
        TDlgFuellung::FreeInstance();
        Strukturen().Clear();
        StructureDir = savedStructures;
    });
    // A picture file too large to take, in the structures folder (taken from where it lies),
    // without writing its bytes.
    ASSERT_TRUE(QDir().mkpath(StructureDir));
    const QString tooLarge = StructureDir + "Riesig.png";
    {
        QFile file(tooLarge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64(64) << 20) + 1));
    }
    AddExisting(ftFlaeche);
    std::vector<TNestedWindow> designer, inDesigner;
    RunFieldDialog([&](TFieldDialog& field) {
        auto* fillButton = field.findChild<QWidget*>("BtnFuellung");
        ASSERT_NE(fillButton, nullptr);
        ShowPageOf(fillButton);
        dog.Step("F1 in the area field's dialog");
        PressF1(fillButton);
        PlaceHelp();
        const auto inTheDesigner = [&](QDialog& window) {
            auto* d = qobject_cast<TDlgFuellung*>(&window);
            ASSERT_NE(d, nullptr);
            const auto end = qScopeGuard([&] { ClickOnScreen(d->DiscardButton()); });
            const int page = d->FillPages()->ActivePage() ? d->FillPages()->ActivePage()->TabIndex() : -1;
            d->StructurePanel()->SetChecked(true);
            ASSERT_TRUE(d->StructureAddButton()->isEnabled());
            StartBesideActiveHelp(
                dog, "the fill designer's structure file and its error message", *d,
                [&] { ClickOnScreen(d->StructureAddButton()); },
                {[&](QDialog& chooser) {
                     // The user types the file's name and confirms; the pointer rests on the help
                     // window, so focus following the pointer gives the help the focus again.
                     auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
                     ASSERT_NE(name, nullptr);
                     name->setText(tooLarge);
                     chooser.accept();
                     if (THelpViewer* viewer = Viewer())
                         QApplication::setActiveWindow(viewer);
                 },
                 [](QDialog& message) { KeyOnScreen(&message, Qt::Key_Return); }},
                inDesigner);
            EXPECT_TRUE(d->StructurePanel()->Checked());
            EXPECT_EQ(d->FillPages()->ActivePage() ? d->FillPages()->ActivePage()->TabIndex() : -1, page);
        };
        StartBesideActiveHelp(
            dog, "the fill designer", field, [&] { ClickOnScreen(fillButton); }, {inTheDesigner}, designer);
    });
    ASSERT_EQ(designer.size(), 1u);
    EXPECT_EQ(designer[0].Class, QStringLiteral("TDlgFuellung"));
    ASSERT_EQ(inDesigner.size(), 2u);
    EXPECT_EQ(inDesigner[0].Class, QStringLiteral("QFileDialog"));
    EXPECT_TRUE(inDesigner[1].Text.contains(QStringLiteral("Riesig.png")) && inDesigner[1].Text.contains("zu groß"))
        << inDesigner[1].Title.toStdString() << "|" << inDesigner[1].Text.toStdString();
    EXPECT_EQ(Strukturen().Count(), 0);
}

// The frame dialog's editors: the pattern and the colour sequence of a pattern row, and the
// symbol character, each opened with its button while the help stands beside the dialog, pushed
// half off the screen by the user.
TEST_F(HelpBesideDialogs, TheFrameDialogsEditorsBelongToIt)
{
    TWatchdog dog("HelpBesideDialogs.TheFrameDialogsEditorsBelongToIt", StepLimit);
    const struct {
        int Kind;
        const char* Button;
        const char* Editor;
    } rows[] = {
        {raMuster, "BtnMRMuster", "TDlgRahmenMuster"},
        {raMuster, "BtnMRFarbe", "TDlgFarbenMuster"},
        {raSymbole, "BtnRSZeichen", "TDlgRahmenZeichen"},
    };
    AddExisting(ftRahmen);
    int ran = 0;
    RunFieldDialog([&](TFieldDialog& field) {
        auto& d = static_cast<TDlgFeldRahmen&>(field);
        dog.Step("help in the frame dialog");
        ClickBar(d, TFraDlgButtons::acHilfe);
        PlaceHelp(true);
        for (const auto& row : rows) {
            const std::string step = std::string("the frame dialog's ") + row.Button;
            d.KindPages()->SetActivePage(d.KindPages()->Page(row.Kind));
            auto* button = d.findChild<QPushButton*>(QLatin1String(row.Button));
            ASSERT_NE(button, nullptr) << step;
            ASSERT_TRUE(button->isEnabled()) << step;
            std::vector<TNestedWindow> nested;
            StartBesideActiveHelp(
                dog, step, d, [&] { ClickOnScreen(button); },
                {[](QDialog& editor) { ClickOnScreen(editor.findChild<QPushButton*>("BtnVerwerfen")); }}, nested);
            ASSERT_EQ(nested.size(), 1u) << step;
            EXPECT_EQ(nested[0].Class, QLatin1String(row.Editor)) << step;
            EXPECT_EQ(d.KindPages()->ActivePage(), d.KindPages()->Page(row.Kind)) << step;
            ++ran;
        }
    });
    EXPECT_EQ(ran, 3);
}
