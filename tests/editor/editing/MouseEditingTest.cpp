// Mouse editing on the layout window: clicks leave the undo stack alone, drags push their
// snapshots once, small drags drop them, stacked fields cycle, Ctrl locks the axis, equal sides
// keep corners square, the band selects, placing makes a field, drops ask and cancel cleanly.
#include "EditorFixture.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace EditorTest;

namespace {

class MouseEdit : public Editor {
protected:
    TFeldBasis* Selected(TFeldBasis* f)
    {
        Click(Centre(f));
        return f;
    }
};

} // namespace

TEST_F(MouseEdit, ClicksWithoutMovingLeaveTheUndoStack)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 200, 150);
    Click(Centre(a));
    EXPECT_EQ(T.Doc.Selection().Current(), a) << "the click selects";
    EXPECT_EQ(State.HitCode(), hcBody);
    Click(Centre(a)); // on the body of the selected field
    Click(QPoint(int(a->FieldRect().X + a->FieldRect().Width), int(a->FieldRect().Y + a->FieldRect().Height)));
    Click(QPoint(700, 500)); // empty space
    EXPECT_EQ(T.Doc.UndoCount(), 0);
    EXPECT_EQ(T.Doc.Selection().Current(), nullptr) << "empty space clears the selection";
    EXPECT_FALSE(T.Doc.Modified());
}

TEST_F(MouseEdit, BodyDragPushesPositionSnapshotsAndMovesBy)
{
    TFeldBasis* a = Selected(T.Add(ftFlaeche, 100, 100, 200, 150));
    const float left = a->GetLeft(), top = a->GetTop();
    const QPoint c = Centre(a);
    Drag(c, c + QPoint(80, 40));
    ASSERT_EQ(T.Doc.UndoCount(), 2);
    EXPECT_EQ(T.Doc.Undo().Entry(0).Action, "Fläche - Position verändert");
    EXPECT_EQ(T.Doc.Undo().Entry(1).Action, "Änderung der Position");
    EXPECT_FLOAT_EQ(a->GetLeft(), left + 80);
    EXPECT_FLOAT_EQ(a->GetTop(), top + 40);
    EXPECT_TRUE(T.Doc.Modified());
    EXPECT_FALSE(Mouse.EditSequence()) << "the repaint after pointer-up ends the sequence";
}

TEST_F(MouseEdit, DragUnderHalfAMillimetreDropsItsSnapshot)
{
    TFeldBasis* a = Selected(T.Add(ftFlaeche, 100, 100, 200, 150));
    const float left = a->GetLeft();
    const QPoint c = Centre(a);
    Drag(c, c + QPoint(5, -5));
    EXPECT_EQ(T.Doc.UndoCount(), 0);
    EXPECT_FLOAT_EQ(a->GetLeft(), left);
    EXPECT_FALSE(T.Doc.Modified());
}

TEST_F(MouseEdit, StackedFieldsCycleFromTheTopDownAndWrap)
{
    TFeldBasis* bottom = T.Add(ftFlaeche, 100, 100, 300, 300);
    TFeldBasis* middle = T.Add(ftFlaeche, 120, 120, 300, 300);
    TFeldBasis* top = T.Add(ftFlaeche, 140, 140, 300, 300);
    const QPoint p = Centre(top);
    std::vector<TFeldBasis*> seen;
    for (int i = 0; i < 4; ++i) {
        Click(p);
        seen.push_back(T.Doc.Selection().Current());
    }
    EXPECT_EQ(seen, (std::vector<TFeldBasis*>{top, middle, bottom, top}));
    EXPECT_EQ(T.Doc.UndoCount(), 0);
}

TEST_F(MouseEdit, CtrlDragMovesOnlyTheCurrentFieldAlongTheFirstAxis)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* b = T.Add(ftFlaeche, 400, 300, 100, 100);
    Click(Centre(a));
    Click(Centre(b), ssShift);
    ASSERT_EQ(T.Doc.Selection().Count(), 2);
    ASSERT_EQ(T.Doc.Selection().Current(), a);
    const float ax = a->GetLeft(), ay = a->GetTop(), bx = b->GetLeft();
    const QPoint c = Centre(a);
    // 8 units down and 3 right per step: the vertical axis passes 1 mm first.
    Drag(c, c + QPoint(12, 32), ssCtrl, 4);
    EXPECT_TRUE(Mouse.VerticalLock());
    EXPECT_FLOAT_EQ(a->GetLeft(), ax) << "locked to the vertical axis";
    EXPECT_GT(a->GetTop(), ay);
    EXPECT_FLOAT_EQ(b->GetLeft(), bx) << "only the current field moves";
    EXPECT_TRUE(T.Doc.Modified());
}

TEST_F(MouseEdit, EqualSidesKeepCornerChangesEqual)
{
    TFeldBasis* a = Selected(T.Add(ftFlaeche, 100, 100, 200, 200));
    a->SetEqualSides(true);
    const float w = a->GetWidth(), h = a->GetHeight();
    const TRect handle = a->HandleRect(5); // bottom right, recorded when the marks were shown
    ASSERT_GE(handle.Right, 0) << "the click showed the marks";
    const QPoint corner((handle.Left + handle.Right) / 2, (handle.Top + handle.Bottom) / 2);
    Drag(corner, corner + QPoint(60, 20));
    EXPECT_EQ(State.HitCode(), hcBottomRight);
    EXPECT_FLOAT_EQ(a->GetWidth() - w, a->GetHeight() - h);
    EXPECT_FLOAT_EQ(a->GetWidth(), w + 60);
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    EXPECT_EQ(T.Doc.UndoActionName(), "Änderung der Größe");
}

TEST_F(MouseEdit, BandSelectsTheFieldsInsideAndShiftClickRemoves)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 100, 100);
    TFeldBasis* b = T.Add(ftFlaeche, 250, 100, 100, 100);
    T.Add(ftFlaeche, 500, 400, 100, 100);
    Drag(QPoint(50, 50), QPoint(420, 260));
    ASSERT_EQ(T.Doc.Selection().Count(), 2);
    EXPECT_EQ(T.Doc.Selection().Current(), a);
    EXPECT_TRUE(b->IsSelected());
    Click(Centre(b), ssShift);
    EXPECT_EQ(T.Doc.Selection().Count(), 1);
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(T.Doc.UndoCount(), 0);
}

// A band released over a field selects what lies inside it and ends: the field under the
// pointer is not clicked, and no band follows the pointer afterwards (the screen is as before
// the band, but for the marks of the fields it selected). A band erases only what it drew.
TEST_F(MouseEdit, ABandEndingOverAFieldSelectsWhatLiesInside)
{
    TFeldBasis* inside = T.Add(ftFlaeche, 100, 100, 100, 100);
    TFeldBasis* under = T.Add(ftFlaeche, 300, 200, 200, 200);
    Window.PageView()->PaintNow();
    Drag(QPoint(50, 50), QPoint(350, 260));
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(under->IsSelected()) << "the field under the end of the band is not clicked";
    EXPECT_EQ(T.Doc.Selection().Count(), 1);
    // The marks of the selection went to the screen; with them hidden again and the pointer
    // moved without a button, the screen is the picture without any band.
    T.Doc.Selection().ToggleSelectionMarks();
    Mouse.MouseMove(0, 600, 500);
    const QImage screen = Window.PageView()->ScreenImage().copy();
    T.Doc.Selection().ClearSelection();
    Window.PageView()->InvalidateAll();
    Window.PageView()->PaintNow();
    EXPECT_EQ(TestSupport::CompareImages(screen, Window.PageView()->ScreenImage(), 0).differingPixels, 0);
    // A click beside the fields (a band that never moved) leaves nothing on the screen either.
    const QImage before = Window.PageView()->ScreenImage().copy();
    Click(QPoint(700, 500));
    EXPECT_EQ(TestSupport::CompareImages(before, Window.PageView()->ScreenImage(), 0).differingPixels, 0);
}

TEST_F(MouseEdit, PlacingAFormGivesItsUndoHint)
{
    TMainCommands commands(T.Doc, State, Actions, Window);
    State.ArmFieldType(ftForm);
    Drag({150, 150}, {350, 300});
    TFeldBasis* form = T.Doc.Selection().Current();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetType(), ftForm);
    EXPECT_EQ(T.Doc.Felder().GetCount(), 1);
    EXPECT_EQ(State.ArmedType(), 0) << "selection mode after placing";
    EXPECT_NEAR(form->GetWidth(), 200, 1);
    commands.UpdateEditActions();
    EXPECT_EQ(commands.UndoHint(), "Rückgängig: Neue Form");
    EXPECT_TRUE(T.Doc.Modified());
}

TEST_F(MouseEdit, ThreeDroppedPicturesAskOnceAndCancelChangesNothing)
{
    QStringList titles;
    Mouse.Ask = [&](const QString& title, const QStringList& lines, const QStringList& buttons, int) {
        titles << title;
        EXPECT_EQ(lines.value(0), "Sollen 3 Bildfelder erzeugt werden?");
        EXPECT_EQ(buttons, (QStringList{"Bildfelder erzeugen", "Abbrechen"}));
        return 1;
    };
    Mouse.DropFiles({"/x/a.png", "/x/b.JPG", "/x/c.tif"}, QPoint(100, 100));
    EXPECT_EQ(titles, QStringList{"Bilder einfügen ..."});
    EXPECT_EQ(T.Doc.Felder().GetCount(), 0);
    EXPECT_EQ(T.Doc.UndoCount(), 0);
    EXPECT_FALSE(T.Doc.Modified());

    // Other files: nothing at all; and no drops while a text editing mode is on.
    titles.clear();
    Mouse.DropFiles({"/x/a.txt"}, QPoint(100, 100));
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(MouseEdit, DroppedFilesArePlacedInARowWithTheStatusWindow)
{
    QStringList status;
    int steps = 0, ends = 0;
    Mouse.OnStatus = [&](const QString& text, int count) { status << text + QString::number(count); };
    Mouse.OnStatusStep = [&] { ++steps; };
    Mouse.OnStatusEnd = [&] { ++ends; };
    Mouse.Ask = [](const QString&, const QStringList&, const QStringList&, int) { return 0; };
    Mouse.DropFiles({"/x/a.png", "/x/b.png"}, QPoint(100, 100));
    ASSERT_EQ(T.Doc.Felder().GetCount(), 2);
    EXPECT_EQ(status, QStringList{"2 Bildfelder erzeugen ...2"});
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(T.Doc.UndoCount(), 2) << "one snapshot per field";
    const TFeldBasis* first = T.Doc.Felder().GetItem(0);
    const TFeldBasis* second = T.Doc.Felder().GetItem(1);
    EXPECT_FLOAT_EQ(first->GetWidth(), NewFieldSize);
    // 10 units right of the first would cross the right margin of the 80 mm label: a new row 30
    // units lower at the left margin, which crosses the bottom margin: back to the top margin.
    const TGPRectF work = T.Area()->WorkRect();
    EXPECT_FLOAT_EQ(second->FieldRect().X, work.X + T.Area()->MarginLeft);
    EXPECT_FLOAT_EQ(second->FieldRect().Y, work.Y + T.Area()->MarginTop);
    // Metafiles: the status window for any number, the files from the last to the first.
    QStringList loaded;
    Mouse.LoadFile = [&](TFeldBasis&, const QString& file) { loaded << file; };
    Mouse.DropFiles({"/x/c.wmf", "/x/d.emf"}, QPoint(700, 100));
    EXPECT_EQ(status.value(1), "2 Grafikfelder einfügen ...2");
    EXPECT_EQ(loaded, (QStringList{"/x/d.emf", "/x/c.wmf"}));
    // A single picture file: no question and no status window.
    Mouse.DropFiles({"/x/e.png"}, QPoint(100, 400));
    EXPECT_EQ(status.size(), 2);
}

TEST_F(MouseEdit, PictureDroppedOnAFilledAreaAsksBeforeReplacingTheFill)
{
    TFeldBasis* area = T.Add(ftFlaeche, 100, 100, 300, 300);
    int asked = 0;
    Mouse.Ask = [&](const QString& title, const QStringList&, const QStringList&, int) {
        ++asked;
        EXPECT_EQ(title, "Füllung ersetzten?");
        return 1; // No
    };
    const bool filled = area->HasFill();
    Mouse.DropFiles({"/x/a.png"}, Centre(area));
    EXPECT_EQ(asked, filled ? 1 : 0);
    EXPECT_EQ(T.Doc.UndoCount(), filled ? 0 : 1);
    // Only metafiles on a field that is no graphic field: nothing.
    Mouse.DropFiles({"/x/a.wmf"}, Centre(area));
    EXPECT_EQ(T.Doc.UndoCount(), filled ? 0 : 1);
}

TEST_F(MouseEdit, QTestEventsOnThePageViewReachTheEditor)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 300, 200);
    TPreview* view = Window.PageView();
    // The pixel whose sheet position is the field's centre.
    const QPoint c = Centre(a);
    QPoint pixel(-1, -1);
    for (int x = 0; x < view->width() && pixel.x() < 0; ++x)
        if (view->PixelToSheetX(x) >= c.x())
            pixel.setX(x);
    for (int y = 0; y < view->height() && pixel.y() < 0; ++y)
        if (view->PixelToSheetY(y) >= c.y())
            pixel.setY(y);
    ASSERT_GE(pixel.x(), 0);
    ASSERT_GE(pixel.y(), 0);
    QTest::mouseMove(view, pixel);
    QTest::mouseClick(view, Qt::LeftButton, {}, pixel);
    EXPECT_EQ(T.Doc.Selection().Current(), a);
    EXPECT_EQ(T.Doc.UndoCount(), 0);
}

TEST_F(MouseEdit, DoubleClickOpensTheDialogOfTheCurrentField)
{
    FakeDialog dialog;
    dialog.Answer = true;
    DialogRegistration reg(ftFlaeche, &dialog);
    TFeldBasis* a = Selected(T.Add(ftFlaeche, 100, 100, 200, 150));
    Mouse.MouseMove(0, Centre(a).x(), Centre(a).y());
    Mouse.DoubleClick();
    EXPECT_EQ(dialog.Calls, 1);
    EXPECT_EQ(dialog.LastField, a);
    State.StartTextEditing(true);
    Mouse.DoubleClick();
    EXPECT_EQ(dialog.Calls, 1) << "text editing: double clicks do nothing";
    bool accept = true;
    Mouse.AcceptFiles({"/x/a.png"}, accept);
    EXPECT_FALSE(accept) << "and drops are refused";
    State.EndTextEditing();
}
