// The text path and text rectangle tool windows on the main window: the actions open them with
// one undo step, the Shift and Ctrl modes and the cursors over the path, adding and deleting
// points, end points that move only vertically, the rectangle's edges and buttons, "Verwerfen"
// byte for byte, "Übernehmen" with its undo step, and the field keys that are blocked meanwhile.
#include "DialogFixture.h"
#include "base/Cursors.h"
#include "controls/ImgButton.h"
#include "dialogs/FieldDialogs.h"
#include "dialogs/shape/FeldShapeDlg.h"
#include "dialogs/text/EditTextPathFrm.h"
#include "dialogs/text/EditTextRectFrm.h"
#include "document/FeldTypes.h"
#include "document/LayoutDokument.h"
#include "editor/editing/MainCommands.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/MainState.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldShape.h"
#include "fields/FeldText.h"
#include "fields/FieldKinds.h"
#include "shapes/GdiPExtPolygons.h"
#include "text/TextInfo.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Every test gets a new main window with an empty layout, puts one field into it and opens a tool
// window through the window's own action. Mouse input goes straight to the window's mouse editor
// instead of through pointer events, and places on the field are found by asking which cursor the
// window shows there. Results are read from the field's layout or shape, the undo count and
// document snapshots. The tool windows are shared instances that outlive a single test, so each
// test closes the one it opened before the fixture destroys the main window.
class TextToolWindows : public ::testing::Test {
protected:
    TextToolWindows()
    {
        RegisterFieldKinds();
        RegisterFieldDialogs();
        Window = std::make_unique<TFrmMain>(QStringList{});
        Window->NewLayout();
        Window->resize(1000, 700);
        Window->show();
    }
    // The modal hook and ShapeAuthoringMode are global and would leak into the next test. The
    // document is marked saved so that the window goes away without pending changes, and the
    // window is destroyed explicitly because as a member it would outlive UnregisterFieldDialogs.
    ~TextToolWindows() override
    {
        SetModalHook(nullptr);
        TDlgFeldShape::ShapeAuthoringMode = false;
        Window->Document().MarkSaved();
        Window.reset();
        UnregisterFieldDialogs();
    }

    TFeldBasis* AddField(int type)
    {
        auto made = CreateFieldOfType(type, &Window->LayoutWindow());
        made->SetArea(Window->State().CurrentArea());
        made->SetLeft(150);
        made->SetTop(120);
        made->SetWidth(400);
        made->SetHeight(200);
        made->ClearNewField();
        // Ownership passes to the document here and made is empty afterwards, so only the returned
        // pointer may be used, and it must not be deleted.
        TFeldBasis* field = Window->Document().Felder().Add(std::move(made));
        Window->Document().Felder().AddFieldTreeNode(field);
        Window->MouseEditor().SelectFromTree(field, true, true);
        // The tool actions are enabled according to the selected field, so they are refreshed once
        // it is selected.
        Window->Commands().UpdateEditActions();
        return field;
    }
    // A text field on a free curve of three points.
    TFeldText* AddCurvedText()
    {
        // The points at X 0 and 1 are the ends of the curve, and the one at 0.5 is the inner point
        // that tests can drag. Because the layout is changed directly, the text cache has to be
        // reset and the actions updated again: AddField refreshed them before the field was
        // curved. Marking the document saved last makes a later Modified() the result of the tool
        // alone.
        auto* field = static_cast<TFeldText*>(AddField(ftText));
        field->SetText(QStringLiteral("Geschwungen"));
        field->Layout().Mode = tmCurved;
        field->Layout().PathType = tpFreeCurve;
        field->Layout().FreeCurvePoints = {{0, 0.8f}, {0.5f, 0.2f}, {1, 0.8f}};
        field->ResetTextCache();
        Window->Commands().UpdateEditActions();
        Window->Document().MarkSaved();
        return field;
    }
    // Takes the first action whose text matches exactly. A miss is recorded as a failure and gives
    // null, without ending the calling test.
    QAction* Action(const QString& text) const
    {
        for (QAction* a : Window->findChildren<QAction*>())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    void Move(const QPoint& p) { Window->MouseEditor().MouseMove(0, p.x(), p.y()); }
    void Press(const QPoint& p)
    {
        // A move without buttons comes first, so the editor knows what lies under the pointer
        // before the button goes down.
        Window->MouseEditor().MouseMove(0, p.x(), p.y());
        Window->MouseEditor().MouseDown(Qt::LeftButton, ssLeft, p.x(), p.y());
    }
    void Release(const QPoint& p) { Window->MouseEditor().MouseUp(Qt::LeftButton, 0, p.x(), p.y()); }
    void Click(const QPoint& p)
    {
        Press(p);
        Release(p);
    }
    void Drag(const QPoint& from, const QPoint& to)
    {
        Press(from);
        // Four moves with the button held, the last one exactly at the target: a drag by (0, 60)
        // passes 15, 30, 45 and 60.
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = from + (to - from) * i / 4;
            Window->MouseEditor().MouseMove(ssLeft, p.x(), p.y());
        }
        Release(to);
    }
    // The first point of the field's rectangle (and a margin around it) where the layout window
    // shows that cursor.
    std::optional<QPoint> FindCursor(const TFeldBasis& field, int cursor, const QPoint& avoid = QPoint(-1000, -1000))
    {
        // The field learns where its text lies on the layout window when it paints there.
        Window->LayoutWindow().PageView()->grab();
        const TGPRectF r = field.FieldRect();
        // Scans row by row from the top in steps of two pixels, so the result is the leftmost hit
        // in the topmost row that has one. A rectangle at (150, 120) of 400 by 200 is searched
        // from x 140 to 560 and y 110 to 330.
        for (int y = int(r.Y) - 10; y <= int(r.Y + r.Height) + 10; y += 2)
            for (int x = int(r.X) - 10; x <= int(r.X + r.Width) + 10; x += 2) {
                // The distance is the sum of both offsets: a point 30 across and 40 down from
                // avoid (70) is skipped, one 50 across and 40 down (90) is tried. The default lies
                // so far away that it excludes nothing.
                if ((QPoint(x, y) - avoid).manhattanLength() < 80)
                    continue;
                // The cursor is only worked out on a mouse move. After a hit the pointer therefore
                // rests on the point that is returned.
                Move({x, y});
                if (Window->TextEditCursor() == cursor)
                    return QPoint(x, y);
            }
        // Callers assert on the result before using it, since dereferencing an empty optional is
        // undefined.
        return std::nullopt;
    }
    void KeyOnLayout(Qt::Key key, bool press)
    {
        QWidget* target = &Window->LayoutWindow();
        // Press and release are sent separately, so a key can stay down across several mouse
        // actions.
        press ? QTest::keyPress(target, key) : QTest::keyRelease(target, key);
    }

    std::unique_ptr<TFrmMain> Window;
};

} // namespace

TEST_F(TextToolWindows, ShiftAddsAPointOnTheCurveAndCtrlDeletesOneDownToThree)
{
    TFeldText* field = AddCurvedText();
    const int undo = Window->Document().UndoCount();
    QAction* action = Action("Textpfad bearbeiten");
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    TFrmEditTextPath& tool = TFrmEditTextPath::Instance();
    ASSERT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.windowTitle(), "Verlauf des geschwungenen Textes bearbeiten:");
    EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(tool.windowFlags() & Qt::Tool);
    EXPECT_EQ(tool.pos(), Window->centralWidget()->mapToGlobal(QPoint(412, 0)));
    // Opening the tool already records the undo step, before anything is changed.
    EXPECT_EQ(Window->Document().UndoCount(), undo + 1);
    EXPECT_EQ(Window->Document().UndoActionName(), "Textpfad bearbeiten");
    EXPECT_TRUE(tool.PointPanel()->isEnabled());
    EXPECT_EQ(tool.PathTypeBox()->currentText(), "Eine Kurve mit 3 Verlaufspunkten");

    // Shift over the curve: the add cursor; a click adds a point and ends the mode.
    KeyOnLayout(Qt::Key_Shift, true);
    EXPECT_TRUE(tool.AddButton()->isChecked());
    const std::optional<QPoint> onCurve = FindCursor(*field, crAddCtrlPtr);
    ASSERT_TRUE(onCurve) << "no point of the curve shows the add cursor";
    Click(*onCurve);
    EXPECT_EQ(field->Layout().FreeCurvePoints.size(), 4u);
    // Shift is still held down here, so it is the click and not the release of the key that ended
    // the mode.
    EXPECT_FALSE(tool.AddButton()->isChecked()) << "one click, one point";
    EXPECT_EQ(Window->TextEditCursor(), crMoveCtrlPtr) << "the new point is under the pointer";
    EXPECT_EQ(tool.PathTypeBox()->currentText(), "Eine Kurve mit 4 Verlaufspunkten");
    KeyOnLayout(Qt::Key_Shift, false);

    // Ctrl: over an inner point the delete cursor while more than three are left.
    KeyOnLayout(Qt::Key_Control, true);
    EXPECT_TRUE(tool.DeleteButton()->isChecked());
    EXPECT_FALSE(tool.AddButton()->isChecked());
    // The point added above lies exactly here, so the same position serves to delete it again:
    // three points became four and go back to three.
    Move(*onCurve);
    EXPECT_EQ(Window->TextEditCursor(), crDelCtrlPtr);
    Click(*onCurve);
    EXPECT_EQ(field->Layout().FreeCurvePoints.size(), 3u);
    EXPECT_FALSE(tool.DeleteButton()->isChecked());
    KeyOnLayout(Qt::Key_Control, false);

    // With three points Ctrl-click removes none: the move cursor, and the mode ends.
    const std::optional<QPoint> inner = FindCursor(*field, crMoveCtrlPtr);
    ASSERT_TRUE(inner);
    // Switches the mode on directly instead of through the key, after the inner point was found
    // with the mode off.
    tool.SetDeleteMode(true);
    Move(*inner);
    EXPECT_EQ(Window->TextEditCursor(), crMoveCtrlPtr);
    Click(*inner);
    EXPECT_EQ(field->Layout().FreeCurvePoints.size(), 3u);
    EXPECT_FALSE(tool.DeleteButton()->isChecked());
    EXPECT_EQ(tool.PathTypeBox()->currentText(), "Eine Kurve mit 3 Verlaufspunkten");
    // Closes the shared tool window while the main window and the field it edits still exist.
    tool.DiscardButton()->click();
}

TEST_F(TextToolWindows, EndPointsMoveOnlyVerticallyAndVerwerfenRestoresByteForByte)
{
    TFeldText* field = AddCurvedText();
    const QByteArray before = Window->Document().DocumentSnapshot();
    const int undo = Window->Document().UndoCount();
    Action("Textpfad bearbeiten")->trigger();
    TFrmEditTextPath& tool = TFrmEditTextPath::Instance();
    // Both ends start at Y 0.8 and show the same cursor, so the scan may find either one. The
    // checks below cover both for that reason.
    const std::optional<QPoint> end = FindCursor(*field, crVertCtrlPtr);
    ASSERT_TRUE(end);
    const TGPPointF first = field->Layout().FreeCurvePoints.front();
    const TGPPointF last = field->Layout().FreeCurvePoints.back();
    // The drag goes 60 pixels sideways as well as 50 up. Without the sideways part, the unchanged
    // X values would prove nothing.
    Drag(*end, *end + QPoint(60, -50));
    const TGPPointF firstNow = field->Layout().FreeCurvePoints.front();
    const TGPPointF lastNow = field->Layout().FreeCurvePoints.back();
    EXPECT_FLOAT_EQ(firstNow.X, first.X);
    EXPECT_FLOAT_EQ(lastNow.X, last.X);
    EXPECT_TRUE(firstNow.Y != first.Y || lastNow.Y != last.Y) << "one end point moved up";
    EXPECT_GE(std::min(firstNow.Y, lastNow.Y), 0.0f);
    // Another type and no rotation, then Verwerfen.
    tool.PathTypeBox()->setCurrentIndex(tool.PathTypeBox()->findData(int(tpBezier2)));
    // Qt emits activated only when the user chooses an entry, not on setCurrentIndex, so the
    // signal is sent by hand.
    emit tool.PathTypeBox()->activated(tool.PathTypeBox()->currentIndex());
    EXPECT_EQ(field->Layout().PathType, tpBezier2);
    EXPECT_FALSE(tool.PointPanel()->isEnabled()) << "points are added to the free curve only";
    // The click toggles the box, so the check that follows relies on RotateChars having been on.
    tool.RotateBox()->click();
    EXPECT_FALSE(field->Layout().RotateChars);
    tool.DiscardButton()->click();
    EXPECT_FALSE(tool.isVisible());
    EXPECT_FALSE(Window->State().TextPathEditing());
    EXPECT_FALSE(Action("Textpfad bearbeiten")->isChecked());
    EXPECT_EQ(Window->Document().UndoCount(), undo) << "the step is dropped";
    // Covers the drag, the path type and the rotation together: discarding has to revert all
    // three, not just the last change.
    EXPECT_EQ(Window->Document().DocumentSnapshot(), before);
}

TEST_F(TextToolWindows, WhileOpenDeleteAndUndoDoNothingAndUebernehmenKeepsOneUndoStep)
{
    TFeldText* field = AddCurvedText();
    const QByteArray before = Window->Document().DocumentSnapshot();
    const int undo = Window->Document().UndoCount();
    Action("Textpfad bearbeiten")->trigger();
    TFrmEditTextPath& tool = TFrmEditTextPath::Instance();
    const std::optional<QPoint> inner = FindCursor(*field, crMoveCtrlPtr);
    ASSERT_TRUE(inner);
    Drag(*inner, *inner + QPoint(0, 60));
    // A copy, not a reference, so it still holds the dragged points when the commands have run.
    const TPointFDynArray moved = field->Layout().FreeCurvePoints;
    // The field keys and commands: nothing happens to the field under edit.
    Window->MouseEditor().KeyDown(Qt::Key_Delete, 0);
    Window->MouseEditor().KeyUp(Qt::Key_Delete, 0);
    // The commands that take or replace fields, from their menus or their keys.
    TMainCommands& commands = Window->Commands();
    // Copy goes first, so that Paste is not idle merely because no copy was asked for.
    commands.Copy->trigger();
    int dialogs = 0;
    // Counts dialogs and closes them at once; an unexpected one then fails the check below instead
    // of blocking the test.
    SetModalHook([&](QDialog& d) {
        ++dialogs;
        d.done(0);
    });
    for (QAction* command : {commands.Delete, commands.Cut, commands.Paste, commands.Duplicate, commands.Clone}) {
        // Triggering a disabled QAction does nothing. Forcing it on makes sure the command's own
        // handler refuses, not just the greyed-out menu entry.
        command->setEnabled(true);
        command->trigger();
    }
    SetModalHook(nullptr);
    EXPECT_EQ(dialogs, 0) << "no clone dialog";
    commands.DoUndo();
    EXPECT_EQ(Window->Document().Felder().GetCount(), 1);
    // Still the one step from opening the tool: the drag added none, and DoUndo did not take it
    // back.
    EXPECT_EQ(Window->Document().UndoCount(), undo + 1);
    EXPECT_EQ(Window->Document().Selection().Current(), field);
    EXPECT_EQ(field->Layout().FreeCurvePoints, moved);
    EXPECT_TRUE(tool.isVisible());

    tool.ApplyButton()->click();
    EXPECT_FALSE(tool.isVisible());
    EXPECT_FALSE(Window->State().LockedForTextEditing());
    EXPECT_TRUE(Window->Document().Modified());
    ASSERT_EQ(Window->Document().UndoCount(), undo + 1);
    EXPECT_NE(Window->Document().DocumentSnapshot(), before);
    // A single undo reverts the whole session in the tool, because its step was recorded on
    // opening. The same call did nothing while the tool was open.
    Window->Commands().DoUndo();
    EXPECT_EQ(Window->Document().DocumentSnapshot(), before);
}

TEST_F(TextToolWindows, TheRectangleEdgesStopAtTheMinimumAndStandardRestores)
{
    auto* field = static_cast<TFeldShape*>(AddField(ftShape));
    Window->Document().MarkSaved();
    const QByteArray before = Window->Document().DocumentSnapshot();
    TGPExtPolygons& shape = field->Shape();
    // The shape has to start on its standard rectangle; otherwise the flag being off after the
    // drag would say nothing about the drag.
    ASSERT_TRUE(shape.UsesStandardTextRect());
    // Copied before the drag, whereas shape is a reference that follows every change the tool
    // makes.
    const TGPRectF standard = shape.TextRect();
    QAction* action = Action("Text-Rechteck bearbeiten");
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    TFrmEditTextRect& tool = TFrmEditTextRect::Instance();
    ASSERT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.windowTitle(), "Ausgaberechteck für die Textausgabe bearbeiten:");
    EXPECT_EQ(Window->Document().UndoActionName(), "Text-Rechteck bearbeiten");
    EXPECT_FALSE(tool.Button("BtnCopy")->isVisibleTo(&tool)) << "authoring aids off";
    EXPECT_FALSE(tool.ShapeNameLabel()->isVisibleTo(&tool));

    const std::optional<QPoint> edge = FindCursor(*field, Qt::SplitHCursor);
    ASSERT_TRUE(edge) << "no edge shows the split cursor";
    // The scan runs from left to right, so the edge it meets first is the left one. Pulling that
    // far to the right squeezes the rectangle until the minimum width stops it.
    Drag(*edge, *edge + QPoint(2000, 0));
    const TGPRectF dragged = shape.TextRect();
    // The rectangle is measured in fractions of the field, with 1 as its full width, so the
    // minimum is a tenth of the field.
    EXPECT_NEAR(dragged.Width, 0.1f, 1e-4) << "the minimum size";
    EXPECT_FALSE(shape.UsesStandardTextRect());

    tool.Button("BtnFeldRand")->click();
    EXPECT_FLOAT_EQ(shape.TextRect().X, 0);
    EXPECT_FLOAT_EQ(shape.TextRect().Width, 1);
    tool.Button("BtnStandard")->click();
    EXPECT_TRUE(shape.UsesStandardTextRect());
    EXPECT_FLOAT_EQ(shape.TextRect().X, standard.X);
    EXPECT_FLOAT_EQ(shape.TextRect().Y, standard.Y);
    EXPECT_FLOAT_EQ(shape.TextRect().Width, standard.Width);
    EXPECT_FLOAT_EQ(shape.TextRect().Height, standard.Height);

    // Moves the rectangle off the standard again, so that "Verwerfen" has a change to take back.
    tool.Button("BtnFeldRand")->click();
    tool.Button("BtnVerwerfen")->click();
    EXPECT_FALSE(tool.isVisible());
    EXPECT_FALSE(Window->State().TextRectEditing());
    EXPECT_EQ(Window->Document().DocumentSnapshot(), before);
}

TEST_F(TextToolWindows, TheShapeAuthoringSwitchShowsTheCopyButtonAndItsLine)
{
    struct TCase {
        QStringList Params;
        bool On;
    };
    // The switch counts in either case and at any position. The cases that expect true come first,
    // so the fourth also shows that a call without the switch turns the mode off again.
    const TCase cases[] = {{{"-Shp"}, true},        {{"-shp"}, true}, {{"layout.twl", "-Shp"}, true},
                           {{"layout.twl"}, false}, {{}, false},      {{"-Ln"}, false}};
    for (const TCase& c : cases) {
        ApplyShapeAuthoringSwitch(c.Params);
        EXPECT_EQ(TDlgFeldShape::ShapeAuthoringMode, c.On) << c.Params.join(' ').toStdString();
    }
    // The order is X, Y, width, height, each with three decimals, so 0.25 becomes 0.250.
    EXPECT_EQ(TextRectCopyLine({0.1f, 0.25f, 0.8f, 0.5f}), "0.100, 0.250, 0.800, 0.500");
    EXPECT_EQ(TextRectCopyLine({0, 0, 1, 1}), "0.000, 0.000, 1.000, 1.000");

    // The last case above left the mode off, and it has to be on before the tool window opens.
    ApplyShapeAuthoringSwitch({"-Shp"});
    auto* field = static_cast<TFeldShape*>(AddField(ftShape));
    // These fractions are exact in binary and have at most three decimals, so the copied text
    // involves no rounding.
    field->Shape().SetTextRect({0.125f, 0.25f, 0.5f, 0.375f});
    // Setting a rectangle and dropping the standard one are separate steps, and the test needs
    // both for its own values to count.
    field->Shape().SetUsesStandardTextRect(false);
    Action("Text-Rechteck bearbeiten")->trigger();
    TFrmEditTextRect& tool = TFrmEditTextRect::Instance();
    ASSERT_TRUE(tool.Button("BtnCopy")->isVisibleTo(&tool));
    EXPECT_TRUE(tool.ShapeNameLabel()->isVisibleTo(&tool));
    tool.Button("BtnCopy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.125, 0.250, 0.500, 0.375");
    tool.Button("BtnUebernehmen")->click();
    EXPECT_FALSE(tool.isVisible());
}
