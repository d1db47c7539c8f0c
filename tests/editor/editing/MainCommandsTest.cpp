// The main window's commands without the window: the enabling matrix, one snapshot per group
// command, arranging marks modified without a snapshot, grouping round trip, the printer
// drop-down that restores the printer even when printing throws, the selection display, the
// data-root move, and the clone dialog's ranges and kept values.
#include "EditorFixture.h"

#include "base/DataFolders.h"
#include "base/ModalForm.h"
#include "base/Optionen.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "document/EtikettenInfos.h"
#include "editor/editing/KlonenDlg.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <stdexcept>

using namespace EditorTest;

namespace {

class Commands : public Editor {
protected:
    // Counts repaint requests, so a test can tell that a command asked for one without a window
    // being painted.
    Commands()
    {
        Cmd.OnRepaint = [this] { ++Repaints; };
    }
    // Puts the selection into a known state: the first field becomes the current one, an empty
    // list leaves no current field. The actions are updated by hand at the end, because the tests
    // read their enabled state right after.
    void SelectAll(std::initializer_list<TFeldBasis*> fields)
    {
        T.Doc.Selection().ClearSelection();
        for (TFeldBasis* f : fields)
            T.Doc.Selection().Select(f, false);
        T.Doc.Selection().SetCurrent(fields.size() ? *fields.begin() : nullptr);
        Cmd.UpdateEditActions();
    }
    // Works on the document, state, actions and window of the base fixture, which exist before
    // this member is built.
    TMainCommands Cmd{T.Doc, State, Actions, Window};
    int Repaints = 0;
};

} // namespace

TEST_F(Commands, EnablingMatrix)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* b = T.Add(ftFlaeche, 400, 100, 100, 100);
    // Each row is a selection and the states expected for it. A group alone counts as one field:
    // it can be cut or arranged and shows the tick, but has no properties. The sheet view switches
    // all of it off although two fields are selected.
    const struct {
        const char* what;
        int selection; // 0 none, 1 one, 2 several, 3 a group alone
        bool sheetView;
        bool field, several, grouped, groupedTicked, properties;
    } cases[] = {
        {"none", 0, false, false, false, false, false, false},      {"one", 1, false, true, false, false, false, true},
        {"several", 2, false, true, true, true, false, true},       {"group", 3, false, true, false, true, true, false},
        {"sheet view", 2, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Grouping leaves the new group selected, so this row only refreshes the actions further
        // down. Calling SelectAll there would replace the group by the fields inside it.
        if (c.selection == 3) {
            SelectAll({a, b});
            Cmd.DoGroupToggle();
        }
        if (c.sheetView)
            State.SelectSheetTab();
        else
            State.SelectAreaTab(T.Area());
        if (c.selection == 0)
            SelectAll({});
        else if (c.selection == 1)
            SelectAll({a});
        else if (c.selection == 2)
            SelectAll({a, b});
        else
            Cmd.UpdateEditActions();
        // One command of each kind stands for the rest: the edit commands, cloning, and one entry
        // each of arranging and positioning. All of them need at least one field.
        for (QAction* x : {Cmd.Cut, Cmd.Copy, Cmd.Delete, Cmd.Duplicate, Cmd.Clone, Cmd.Arrange[0], Cmd.Position[7]})
            EXPECT_EQ(x->isEnabled(), c.field) << c.what << ": " << x->text().toStdString();
        for (QAction* x : Cmd.Group)
            EXPECT_EQ(x->isEnabled(), c.several) << c.what << ": " << x->text().toStdString();
        EXPECT_EQ(Cmd.Grouped->isEnabled(), c.grouped) << c.what;
        EXPECT_EQ(Cmd.Grouped->isChecked(), c.groupedTicked) << c.what;
        EXPECT_EQ(Actions.Properties->isEnabled(), c.properties) << c.what;
        // Ungroups again, since the last row selects a and b as separate fields. The undo steps of
        // the two toggles are dropped with it.
        if (c.selection == 3) { // back to two fields
            Cmd.DoGroupToggle();
            T.Doc.ClearUndo();
        }
    }
    EXPECT_EQ(Cmd.Delete->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_EQ(Cmd.Clone->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_FALSE(Cmd.Paste->isEnabled()) << "an empty edit buffer";
}

TEST_F(Commands, SameHeightMakesOneSnapshotAndArrangingOnlyMarksModified)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* b = T.Add(ftFlaeche, 400, 100, 100, 100);
    SelectAll({a, b});
    // The heights start at 150 and 100. The field list begins with a, so a is the current field
    // while the command runs.
    Cmd.Group[11]->trigger();
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    EXPECT_EQ(T.Doc.UndoActionName(), "Gleiche Höhe");
    EXPECT_FLOAT_EQ(b->GetHeight(), a->GetHeight());
    // Clears the step and the modified state of the first command; otherwise the checks on
    // arranging would see what it left behind.
    T.Doc.ClearUndo();
    T.Doc.MarkSaved();

    SelectAll({a});
    Cmd.Arrange[0]->trigger(); // a to the front
    // The end of the field list is the front, so the front place among two fields is index 1.
    EXPECT_EQ(T.Doc.Felder().IndexOf(a), 1);
    EXPECT_EQ(T.Doc.UndoCount(), 0) << "arranging pushes no snapshot";
    EXPECT_TRUE(T.Doc.Modified()) << "but a new z-order is a change";
    EXPECT_GT(Repaints, 0);
}

TEST_F(Commands, GroupAndUngroupRoundTrip)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* b = T.Add(ftFlaeche, 400, 100, 100, 100);
    const QByteArray before = T.Data();
    SelectAll({a, b});
    Cmd.Grouped->trigger();
    // The document's list now holds the group in place of its two members, so the count falls from
    // 2 to 1.
    ASSERT_EQ(T.Doc.Felder().GetCount(), 1);
    TFeldBasis* group = T.Doc.Selection().Current();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetType(), ftGruppe);
    EXPECT_TRUE(Cmd.Grouped->isChecked());
    EXPECT_EQ(T.Doc.UndoActionName(), "Neue Gruppierung");
    Cmd.Grouped->trigger();
    EXPECT_EQ(T.Doc.Felder().GetCount(), 2);
    EXPECT_EQ(T.Doc.Selection().Count(), 2);
    EXPECT_EQ(T.Doc.UndoActionName(), "Gruppierung aufheben");
    EXPECT_FALSE(Cmd.Grouped->isChecked());
    // Compares the serialized document, which covers order, positions and the fields' contents,
    // not only the number of fields.
    EXPECT_EQ(T.Data(), before) << "the same fields in the same order";
    Actions.Undo->trigger();
    EXPECT_EQ(T.Doc.Felder().GetCount(), 1) << "undo brings the group back";
}

TEST_F(Commands, PrinterDropDownRestoresThePrinterWhenPrintingThrows)
{
    // The variable stands in for the printer setting. All callbacks capture it by reference, so
    // changes made by the command are seen here at once.
    int printer = 1;
    Cmd.Printers = [] { return QStringList{"Laser", "PDF", "Etiketten"}; };
    Cmd.PrinterIndex = [&] { return printer; };
    Cmd.SetPrinterIndex = [&](int i) { printer = i; };
    QList<int> indexes;
    EXPECT_EQ(Cmd.PrinterEntries(&indexes), (QStringList{"Drucken auf Laser", "Drucken auf Etiketten"}));
    // Maps each menu entry to its place in the full printer list. Index 1, the current printer,
    // has no entry, so the second entry stands for printer 2 and its own position cannot be used
    // for printing.
    EXPECT_EQ(indexes, (QList<int>{0, 2}));
    int printedOn = -1;
    // Notes the printer in force at the moment of printing and then throws. The exception must
    // reach the caller, and the printer must be back at 1 by then.
    Cmd.PrintLayout = [&] {
        printedOn = printer;
        throw std::runtime_error("Druckvorgang läuft");
    };
    EXPECT_THROW(Cmd.PrintOn(2), std::runtime_error);
    EXPECT_EQ(printedOn, 2);
    EXPECT_EQ(printer, 1) << "the previous printer again";
}

TEST_F(Commands, SelectionDisplay)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 205, 150);
    TFeldBasis* b = T.Add(ftFlaeche, 400, 100, 100, 100);
    SelectAll({a});
    TSelectionDisplay d = SelectionDisplayOf(T.Doc);
    EXPECT_EQ(d.Page, 1);
    EXPECT_TRUE(d.Enabled);
    EXPECT_EQ(d.TypeName, "Fläche");
    EXPECT_EQ(d.Position, MMText(a->Bounds().X, 1) + " / " + MMText(a->Bounds().Y, 1));
    // Lengths are in tenths of a millimetre: 205 and 150 are shown as 20,5 and 15,0, with a
    // decimal comma.
    EXPECT_EQ(d.Size, "20,5 × 15,0");
    SelectAll({a, b});
    d = SelectionDisplayOf(T.Doc);
    // Page 1 is the display of a single field, page 2 the summary of several.
    EXPECT_EQ(d.Page, 2);
    EXPECT_EQ(d.GroupCaption, "2 Felder ausgewählt:");
    SelectAll({});
    EXPECT_FALSE(SelectionDisplayOf(T.Doc).Enabled);
}

TEST(DataRoot, MovesTheFourFoldersAndRefusesTheSameFolder)
{
    QTemporaryDir dir;
    const QString oldRoot = dir.path() + "/alt", newRoot = dir.path() + "/neu";
    // Each folder gets a file, so the move is checked by content that arrives and not only by the
    // folder names.
    for (const char* sub : {"Layouts", "Daten", "Bilder", "Grafik"}) {
        QDir().mkpath(oldRoot + "/" + sub);
        QFile f(oldRoot + "/" + sub + "/datei.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sub);
    }
    EXPECT_FALSE(MoveDataRoot(oldRoot, oldRoot + "/", nullptr)) << "the same folder";
    // Both calls name the old root in another spelling, once with a slash at the end and once by
    // going into Layouts and back. They must be refused before anything moves, since the real move
    // below needs the four folders in place.
    EXPECT_FALSE(MoveDataRoot(oldRoot, oldRoot + "/Layouts/..", nullptr)) << "canonically the same";
    QStringList stages;
    EXPECT_TRUE(MoveDataRoot(oldRoot, newRoot, [&](const QString& s) { stages << s; }));
    // One call per folder, before or during its move, in this fixed order. The last text says
    // "Grafiken" although the folder is called "Grafik".
    EXPECT_EQ(stages,
              (QStringList{"Layouts werden verschoben ...", "Daten werden verschoben ...",
                           "Bilder werden verschoben ...", "Grafiken werden verschoben ..."}));
    for (const char* sub : {"Layouts", "Daten", "Bilder", "Grafik"})
        EXPECT_TRUE(QFile::exists(newRoot + "/" + sub + "/datei.txt")) << sub;
    EXPECT_FALSE(QFileInfo::exists(oldRoot)) << "the emptied old root is removed";
    // Another letter case is another folder on Linux.
    QDir().mkpath(dir.path() + "/NEU");
    // The target exists already, unlike in the first move, and an existing empty folder is no
    // obstacle.
    EXPECT_TRUE(MoveDataRoot(newRoot, dir.path() + "/NEU", nullptr));
}

// --- clone dialog ------------------------------------------------------------------------------------

TEST(CloneDialog, RangesAreReportedAndValuesKept)
{
    // The dialog is one shared instance that keeps its values, so an earlier use would spoil the
    // starting gap of 3.0 expected below.
    TDlgKlonen::FreeInstance();
    QStringList texts;
    // The hook is called for each modal dialog, including the messages that the clone dialog opens
    // while its OK is being handled. The cast tells the two apart: the clone dialog is operated, a
    // message is noted and closed.
    SetModalHook([&](QDialog& dialog) {
        if (auto* clone = dynamic_cast<TDlgKlonen*>(&dialog)) {
            EXPECT_EQ(clone->GapInput()->Value(), texts.isEmpty() ? 3.0 : 12.5);
            clone->CopiesInput()->Edit()->setText("10");
            QTest::mouseClick(clone->OkButton(), Qt::LeftButton);
            // Result 0 means that the dialog has not been finished, so the same run can go on with
            // the next value.
            EXPECT_EQ(dialog.result(), 0) << "10 copies are refused";
            clone->CopiesInput()->Edit()->setText("0");
            QTest::mouseClick(clone->OkButton(), Qt::LeftButton);
            // The copies are valid now, so the gap of 60 is what causes the third message.
            clone->CopiesInput()->Edit()->setText("4");
            clone->GapInput()->Edit()->setText("60");
            QTest::mouseClick(clone->OkButton(), Qt::LeftButton);
            // Typed with a decimal comma. The input holds 12.5 and Gap gives the value in tenths,
            // 125.
            clone->GapInput()->Edit()->setText("12,5");
            clone->VerticalRadio()->setChecked(true);
            QTest::mouseClick(clone->OkButton(), Qt::LeftButton);
            return;
        }
        texts << dialog.windowTitle() + ": " + dialog.accessibleDescription();
        // Ends the message so that the click on OK returns; without it the script would hang in
        // the nested dialog.
        dialog.done(mrOk);
    });
    ASSERT_TRUE(TDlgKlonen::Execute());
    // One message for each refused click: 10 copies, 0 copies, gap 60. The final click with 4 and
    // 12,5 adds none.
    ASSERT_EQ(texts.size(), 3);
    for (const QString& t : texts) {
        EXPECT_TRUE(t.startsWith("Fehlerhafter Wert!")) << t.toStdString();
        EXPECT_TRUE(t.contains("Der eingegebene Wert muss")) << t.toStdString();
    }
    EXPECT_TRUE(texts[0].contains("zwischen 1 und 9 liegen!")) << texts[0].toStdString();
    EXPECT_TRUE(texts[2].contains("50")) << texts[2].toStdString();
    EXPECT_EQ(TDlgKlonen::Instance().Count(), 4);
    EXPECT_FALSE(TDlgKlonen::Instance().Across());
    EXPECT_EQ(TDlgKlonen::Instance().Gap(), 125);
    // The next call shows the last values (checked in the hook) and Cancel keeps the results.
    SetModalHook([&](QDialog& dialog) {
        if (auto* clone = dynamic_cast<TDlgKlonen*>(&dialog)) {
            EXPECT_EQ(clone->CopiesInput()->Value(), 4);
            EXPECT_TRUE(clone->VerticalRadio()->isChecked());
            EXPECT_DOUBLE_EQ(clone->GapInput()->Value(), 12.5);
            QTest::mouseClick(clone->CancelButtonWidget(), Qt::LeftButton);
        }
    });
    EXPECT_FALSE(TDlgKlonen::Execute());
    EXPECT_EQ(TDlgKlonen::Instance().Count(), 4);
    // Removes the hook and the shared instance, both of which would otherwise reach into the
    // following tests.
    SetModalHook(nullptr);
    TDlgKlonen::FreeInstance();
}

TEST_F(Commands, CancelledSheetAndLabelDialogsDropTheirSnapshots)
{
    bool answer = false;
    QString newest;
    // Reads the newest undo name while the dialog is supposedly open, which shows that the
    // snapshot is pushed before the dialog and taken away again after a cancel.
    Cmd.SheetDialog = [&] {
        newest = T.Doc.UndoActionName();
        return answer;
    };
    // A copy of the same callback. Both capture by reference, so they share the answer and the
    // noted name.
    Cmd.LabelDialog = Cmd.SheetDialog;
    Cmd.Sheet->trigger();
    EXPECT_EQ(newest, "Änderungen Blatt");
    EXPECT_EQ(T.Doc.UndoCount(), 0);
    Actions.LabelCommand->trigger();
    EXPECT_EQ(newest, "Änderungen " + T.Area()->Name);
    EXPECT_EQ(T.Doc.UndoCount(), 0);
    EXPECT_FALSE(T.Doc.Modified());
    // The same command, now accepted, keeps its snapshot. Only the answer differs from the first
    // run.
    answer = true;
    Cmd.Sheet->trigger();
    EXPECT_EQ(T.Doc.UndoCount(), 1);
}

TEST_F(Commands, GraphicTextArmsOnlyWithGraphicFonts)
{
    // The tool of a kind is offered only while the kind can be made.
    DocFakes::KindRegistration kind(ftGrafikText, [](TLayoutView* view) -> std::unique_ptr<TFeldBasis> {
        return std::make_unique<DocFakes::FakeField>(ftGrafikText, view);
    });
    // The kind is registered after the fixture was set up, so the actions have to be refreshed
    // before the tool can be enabled.
    State.UpdateFileActions();
    ASSERT_TRUE(Actions.NewFieldAction(ftGrafikText)->isEnabled());
    bool fonts = false;
    int managed = 0;
    QStringList titles;
    Cmd.GraphicFontsExist = [&] { return fonts; };
    Cmd.ManageGraphicFonts = [&] { ++managed; };
    // The returned 1 is the index of the second button, "Neue Grafik-Schrift ...", and leads to
    // the font management. Even then the tool stays unarmed; it has to be chosen again once fonts
    // exist.
    Cmd.Ask = [&](const QString& title, const QStringList&, const QStringList& buttons) {
        titles << title;
        EXPECT_EQ(buttons, (QStringList{"Schließen", "Neue Grafik-Schrift ..."}));
        return 1;
    };
    Actions.NewFieldAction(ftGrafikText)->trigger();
    EXPECT_EQ(State.ArmedType(), 0);
    EXPECT_EQ(titles, QStringList{"Keine Grafik-Schriften gefunden!"});
    EXPECT_EQ(managed, 1);
    // The tool must not look chosen while no type is armed.
    EXPECT_FALSE(Actions.NewFieldAction(ftGrafikText)->isChecked());
    fonts = true;
    Actions.NewFieldAction(ftGrafikText)->trigger();
    EXPECT_EQ(State.ArmedType(), ftGrafikText);
    Actions.SelectMode->trigger();
    EXPECT_EQ(State.ArmedType(), 0);
}

TEST_F(Commands, ClipboardWatchFollowsPicturesAndFields)
{
    QTemporaryDir dir;
    // The clipboard takes ownership of the data, so the objects made with new are not deleted
    // here. Processing the events lets a queued change notice arrive before the actions are
    // checked.
    auto put = [](QMimeData* data) {
        QGuiApplication::clipboard()->setMimeData(data);
        QCoreApplication::processEvents();
    };
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    put(image);
    EXPECT_TRUE(Cmd.PastePicture->isEnabled());
    EXPECT_FALSE(Cmd.ClipPaste->isEnabled());
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(dir.path() + "/a.txt")});
    put(files);
    EXPECT_FALSE(Cmd.PastePicture->isEnabled()) << "no picture file";
    auto* pictures = new QMimeData;
    // One picture among the files is enough, and the ending counts in capitals too. Neither file
    // exists on disk, so the names alone decide.
    pictures->setUrls({QUrl::fromLocalFile(dir.path() + "/a.txt"), QUrl::fromLocalFile(dir.path() + "/b.PNG")});
    put(pictures);
    EXPECT_TRUE(Cmd.PastePicture->isEnabled());
    auto* fields = new QMimeData;
    // Fields on the clipboard switch the two paste actions the other way round from a picture.
    fields->setData(CommonFieldClipFormat, QByteArray("x"));
    put(fields);
    EXPECT_FALSE(Cmd.PastePicture->isEnabled());
    EXPECT_TRUE(Cmd.ClipPaste->isEnabled());
}

TEST_F(Commands, CtrlTabCyclesAndDelDeletes)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 100, 100);
    TFeldBasis* b = T.Add(ftFlaeche, 300, 100, 100, 100);
    SelectAll({a});
    // The mouse editor only reports the key; the connection to the delete command is made here.
    Mouse.OnDeleteKey = [this] { Cmd.Delete->trigger(); };
    Mouse.KeyUp(Qt::Key_Tab, ssCtrl);
    EXPECT_EQ(T.Doc.Selection().Current(), b);
    Mouse.KeyUp(Qt::Key_Tab, ssCtrl);
    EXPECT_EQ(T.Doc.Selection().Current(), a) << "cyclic";
    // Shift reverses the direction. With two fields a step back from a wraps round to b, the same
    // field a step forward would reach.
    Mouse.KeyUp(Qt::Key_Backtab, ssCtrl | ssShift);
    EXPECT_EQ(T.Doc.Selection().Current(), b);
    EXPECT_EQ(T.Doc.Selection().Count(), 1);
    // Deletes b, which the cycling left as the only selected field, so a remains.
    Mouse.KeyUp(Qt::Key_Delete, 0);
    EXPECT_EQ(T.Doc.Felder().GetCount(), 1);
    EXPECT_EQ(T.Doc.UndoActionName(), "Fläche löschen");
}

namespace {
// A text kind whose path can be edited.
class PathText : public DocFakes::FakeField {
public:
    explicit PathText(TLayoutView* view) : FakeField(ftGrafikText, view) {}
    // The answer that the text path command depends on: the area in the test does not allow it and
    // this field does.
    bool CanEditTextPath() const override { return true; }
};
} // namespace

TEST_F(Commands, TextPathModeFollowsItsTickAndLocksTheWindow)
{
    TFeldBasis* area = T.Add(ftFlaeche, 100, 100, 100, 100);
    // Built and placed before it is handed over. Add takes the ownership and returns the plain
    // pointer that the test goes on using.
    auto made = std::make_unique<PathText>(&Window);
    DocFakes::Place(made.get(), T.Area(), 300, 100, 200, 100);
    TFeldBasis* text = T.Doc.Felder().Add(std::move(made));
    SelectAll({area});
    EXPECT_FALSE(Actions.TextPath->isEnabled()) << "an area has no text path";
    SelectAll({text});
    ASSERT_TRUE(Actions.TextPath->isEnabled());
    EXPECT_FALSE(Actions.TextRect->isEnabled());
    // Notes each call as path and show. The expected list is one opening and one closing, both for
    // the path editor, with no extra calls.
    std::vector<std::pair<bool, bool>> editors;
    Cmd.OnTextEditor = [&](bool path, bool show) { editors.emplace_back(path, show); };
    Actions.TextPath->trigger();
    EXPECT_TRUE(State.TextPathEditing());
    EXPECT_TRUE(State.LockedForTextEditing());
    // The same action ends the mode, and the lock on the window goes with it.
    Actions.TextPath->trigger();
    EXPECT_FALSE(State.TextPathEditing());
    EXPECT_FALSE(State.LockedForTextEditing());
    EXPECT_EQ(editors, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
}

TEST_F(Commands, MovingTheDataRootTellsAndTakesTheLayoutAlong)
{
    QTemporaryDir dir;
    const QString previousRoot = DataRootFolder;
    // The canonical form is used because the temporary directory may be reached through a symbolic
    // link, and the paths are compared as text below.
    const QString oldRoot = QFileInfo(dir.path()).canonicalFilePath() + "/alt";
    QDir().mkpath(oldRoot + "/Layouts");
    QFile layout(oldRoot + "/Layouts/preise.twl");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.close();
    // A global that the test changes. From here to the restoring at the end only EXPECT is used,
    // so a failed check cannot leave the test early with the wrong root set.
    SetDataRootFolder(oldRoot);
    QString path = oldRoot + "/Layouts/preise.twl";
    // Stands in for the open layout: the command reads its path and writes the new one back
    // through the second callback.
    Cmd.LayoutPath = [&] { return path; };
    Cmd.SetLayoutPath = [&](const QString& p) { path = p; };
    QStringList titles;
    Cmd.OnNotice = [&](const QString& title, const QStringList&) { titles << title; };
    Cmd.DoMoveDataRoot(oldRoot);
    EXPECT_EQ(titles, QStringList{"Hinweis!"}) << "the same folder";
    Cmd.DoMoveDataRoot(dir.path() + "/neu");
    EXPECT_EQ(titles.last(), "Standard-Verzeichnis verschieben ...");
    // The new root is stored canonically and with a slash at the end, though it was passed with
    // neither guaranteed. The layout path is the new root plus its old place below the root.
    EXPECT_EQ(DataRootFolder, QFileInfo(dir.path()).canonicalFilePath() + "/neu/");
    EXPECT_EQ(path, DataRootFolder + "Layouts/preise.twl");
    EXPECT_TRUE(QFile::exists(path));
    // Both globals are set back so that later tests do not work in the deleted temporary
    // directory.
    SetDataRootFolder(previousRoot);
    OptRootPath = previousRoot;
}
