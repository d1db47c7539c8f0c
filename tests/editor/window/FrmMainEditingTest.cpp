// Editing in the real main window: the menus and tools reach the commands, the layout window's
// mouse events (QTest, offscreen) reach the mouse editing, the context menus open on a right
// click, the selection display and the position labels follow, the inspector stays docked.
#include "editor/window/FrmMain.h"

#include "NoPrinterPage.h"
#include "TestSupport.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/FeldTypes.h"
#include "document/LayoutBasis.h"
#include "document/LayoutDokument.h"
#include "editor/window/FeldInspektorFrm.h"
#include "editor/editing/FieldDialogDispatch.h"
#include "editor/view/LayoutWindow.h"
#include "editor/editing/MainCommands.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/editing/MouseEditing.h"
#include "editor/view/Preview.h"
#include "fields/FeldBild.h"
#include "fields/FieldKinds.h"
#include "fields/graphictext/GraphicFontsPool.h"
#include "platform/shell/InstallPaths.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds this fixture anew for each test, so window, document, selection and undo stack
// start fresh every time. The helpers form a chain: Add puts a field on the sheet, Centre gives a
// sheet point, Pixel turns that into a pixel of the page view, and Click, Drag and RightClick send
// real mouse events there.
class WindowEditing : public ::testing::Test {
protected:
    WindowEditing()
    {
        RegisterFieldKinds();
        Window.NewLayout();
        Window.show();
        // Works off the events that showing the window has queued, so that the page view has its
        // final size before Pixel walks over its width and height.
        QApplication::processEvents();
    }

    // Asked from the window on every call rather than kept, as is the page view below.
    TLayoutDokument& Doc() { return Window.Document(); }
    TPreview* View() { return Window.LayoutWindow().PageView(); }

    // A field of the kind in the current area, at sheet units relative to the area.
    TFeldBasis* Add(int type, float left, float top, float width, float height)
    {
        // The field goes straight into the document's list and past the commands, so it leaves no
        // undo entry and no modified mark. The tests that count undo entries from 0 rely on this.
        auto field = CreateFieldOfType(type, &Window.LayoutWindow());
        field->SetArea(Window.State().CurrentArea());
        field->SetLeft(left);
        field->SetTop(top);
        field->SetWidth(width);
        field->SetHeight(height);
        // The list takes ownership here and the local pointer is empty afterwards. The tests
        // therefore work with the plain pointer that Add returns, which is valid as long as the
        // field stays in the document.
        TFeldBasis* added = Doc().Felder().Add(std::move(field));
        Doc().Felder().AddFieldTreeNode(added);
        return added;
    }
    // The middle of the field in sheet coordinates, with fractions cut off: X 150 and width 75
    // give 187.
    static QPoint Centre(const TFeldBasis* f)
    {
        const TGPRectF& r = f->FieldRect();
        return {int(r.X + r.Width / 2), int(r.Y + r.Height / 2)};
    }
    // The first pixel of the page view whose sheet position reaches the point.
    QPoint Pixel(const QPoint& sheet)
    {
        // Each axis is searched by itself, and -1 means not found yet, which also ends the loop at
        // the first hit. The result depends on the current zoom and scroll position, so a pixel
        // has to be computed after these are set.
        QPoint pixel(-1, -1);
        for (int x = 0; x < View()->width() && pixel.x() < 0; ++x)
            if (View()->PixelToSheetX(x) >= sheet.x())
                pixel.setX(x);
        for (int y = 0; y < View()->height() && pixel.y() < 0; ++y)
            if (View()->PixelToSheetY(y) >= sheet.y())
                pixel.setY(y);
        // A point right of or below the visible part leaves -1 and is reported here. A point left
        // of or above it is not noticed, as pixel 0 already reaches it. EXPECT is used because
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_GE(pixel.x(), 0);
        EXPECT_GE(pixel.y(), 0);
        return pixel;
    }
    void Click(const QPoint& pixel, Qt::KeyboardModifiers modifiers = {})
    {
        // The pointer is brought to the place first, so that the press does not come as a jump
        // from wherever the last event was.
        QTest::mouseMove(View(), pixel);
        QTest::mouseClick(View(), Qt::LeftButton, modifiers, pixel);
    }
    // Press at a, moves in steps to b with the button held, release at b.
    void Drag(const QPoint& a, const QPoint& b, Qt::KeyboardModifiers modifiers = {}, int steps = 5)
    {
        QTest::mouseMove(View(), a);
        QTest::mousePress(View(), Qt::LeftButton, modifiers, a);
        // Multiplying before dividing spreads the way evenly and makes the last move land exactly
        // on b: 40 by 20 pixels in 5 steps moves 8 by 4 each time. The moves are sent without
        // modifiers, so a key such as Ctrl is seen at the press and the release only.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(View(), a + (b - a) * i / steps);
        QTest::mouseRelease(View(), Qt::LeftButton, modifiers, b);
    }
    // An entry of a menu of the menu bar (searched through its submenus too).
    QAction* MenuEntry(const QString& menuTitle, const QString& caption)
    {
        // Titles and captions are compared as they are stored, with the ampersand of the mnemonic.
        // The result is nullptr if no menu has the title or the menu lacks the entry.
        for (QAction* top : Window.menuBar()->actions())
            if (top->menu() && top->menu()->title() == menuTitle)
                return Find(top->menu(), caption);
        return nullptr;
    }
    // Searches depth first in menu order: an action's own text is compared before its submenu is
    // entered, and the first match wins.
    static QAction* Find(QMenu* menu, const QString& caption)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == caption)
                return action;
            if (action->menu())
                if (QAction* found = Find(action->menu(), caption))
                    return found;
        }
        return nullptr;
    }
    // The context menu the page view opens on a right click at the pixel (nullptr for none).
    QMenu* RightClick(const QPoint& pixel)
    {
        QTest::mouseMove(View(), pixel);
        QTest::mousePress(View(), Qt::RightButton, {}, pixel);
        QTest::mouseRelease(View(), Qt::RightButton, {}, pixel);
        // If the press or release has already opened a menu, a second request is not sent. For the
        // same reason a test must close the menu it got before it calls RightClick again: a menu
        // still open would be taken for the new one.
        if (!QApplication::activePopupWidget()) {
            // The platform's context menu request that follows a right click.
            QContextMenuEvent request(QContextMenuEvent::Mouse, pixel, View()->mapToGlobal(pixel));
            QApplication::sendEvent(View(), &request);
        }
        // The cast gives nullptr both when no popup is open and when the open popup is not a menu.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // The name is the label's object name and must exist in the window, since the found pointer is
    // used without a check.
    QString LabelText(const char* name) { return Window.findChild<QLabel*>(QLatin1String(name))->text(); }

    // Declared before Window on purpose: members are built in this order and destroyed in reverse,
    // so this one is in place before the window is built and stays until the window is gone.
    TNoPrinterPage FNoPrinter;
    TFrmMain Window{{}};
};

} // namespace

// The titles are gathered in menu bar order from the visible menus, so the positions checked here
// are those a user sees.
TEST_F(WindowEditing, MenuBarHoldsTheEditingMenusInOrder)
{
    QStringList titles;
    for (QAction* top : Window.menuBar()->actions())
        if (top->menu() && top->isVisible())
            titles << top->menu()->title();
    const QStringList editing{"&Bearbeiten", "&Etiketten", "&Felder", "&Position", "&Gruppe"};
    const int edit = int(titles.indexOf("&Bearbeiten"));
    // value(0) gives an empty string for an empty list, so a window without menus fails here
    // instead of reading past the end.
    ASSERT_EQ(titles.value(0), "&Datei");
    EXPECT_EQ(titles.mid(1, 5), editing);
    // This also fails when the menu is missing, because indexOf then gives -1, which is not
    // greater than the place of the edit menu.
    EXPECT_GT(titles.indexOf("&Ansicht"), edit);
    EXPECT_EQ(titles.mid(titles.size() - 3), (QStringList{"Verwaltung", "&Extras", "&?"}));
    EXPECT_FALSE(titles.contains("&Hilfe"));
    EXPECT_FALSE(titles.contains("&Etikett")) << "the sheet command lives in \"&Etiketten\" now";
    // Short-cuts of the commands.
    EXPECT_EQ(MenuEntry("&Bearbeiten", "&Löschen")->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_EQ(MenuEntry("&Bearbeiten", "&Klonen")->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_EQ(MenuEntry("&Bearbeiten", "&Rückgängig")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(MenuEntry("&Felder", "Nach &vorne")->shortcut(), QKeySequence("Shift+PgUp"));
    ASSERT_NE(MenuEntry("&?", "Inf&o"), nullptr);
    ASSERT_NE(MenuEntry("&Extras", "&Standard-Verzeichnis verschieben ..."), nullptr);
}

// Each row names an action and the enabling expected after it. The rows build on one another:
// every step starts from the selection the row before has left, so they cannot be reordered or run
// alone.
TEST_F(WindowEditing, EnablingMatrixThroughTheWindowsMenus)
{
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* b = Add(ftForm, 400, 100, 200, 150);
    QAction* cut = MenuEntry("&Bearbeiten", "&Ausschneiden");
    QAction* sameHeight = MenuEntry("&Gruppe", "Gleiche H&öhe");
    QAction* properties = MenuEntry("&Felder", "&Eigenschaften");
    QAction* grouped = MenuEntry("&Gruppe", "&Gruppiert");
    QAction* left = MenuEntry("&Position", "&Linksbündig");
    ASSERT_TRUE(cut && sameHeight && properties && grouped && left);
    struct Row {
        const char* name;
        std::function<void()> setUp;
        bool cut, sameHeight, properties, grouped, groupedTicked;
    };
    // Same height needs more than one field, so it is off for "one" and on for "several". Once the
    // two are grouped it goes off again together with the properties, while the group entry stays
    // on and ticked. The last tab is the sheet view, where all five are off.
    const Row rows[] = {
        {"none", [] {}, false, false, false, false, false},
        {"one", [&] { Click(Pixel(Centre(a))); }, true, false, true, false, false},
        {"several", [&] { Click(Pixel(Centre(b)), Qt::ShiftModifier); }, true, true, true, true, false},
        {"group", [&] { grouped->trigger(); }, true, false, false, true, true},
        {"sheet view", [&] { Window.Tabs().setCurrentIndex(Window.Tabs().count() - 1); }, false, false, false, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.setUp();
        EXPECT_EQ(cut->isEnabled(), row.cut);
        EXPECT_EQ(left->isEnabled(), row.cut) << "position follows the edit commands";
        EXPECT_EQ(sameHeight->isEnabled(), row.sameHeight);
        EXPECT_EQ(properties->isEnabled(), row.properties);
        EXPECT_EQ(grouped->isEnabled(), row.grouped);
        EXPECT_EQ(grouped->isChecked(), row.groupedTicked);
    }
    // Of all the steps only the grouping is an undoable change. Selecting fields and switching
    // tabs must not add entries.
    ASSERT_EQ(Doc().UndoCount(), 1);
    EXPECT_EQ(Doc().UndoActionName(), "Neue Gruppierung");
}

// The test walks the program's own table of new fields, so an entry added there is covered without
// a change here. An entry must be enabled exactly when its kind has a factory.
TEST_F(WindowEditing, ToolsOfKindsThatCannotBeMadeAreOff)
{
    for (const TNewFieldEntry& entry : NewFieldEntries) {
        SCOPED_TRACE(entry.Type);
        QAction* tool = MenuEntry("&Felder", QString::fromUtf16(entry.Caption));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->isEnabled(), FieldKindFactory(entry.Type) != nullptr);
    }
    // One kind is named outright, since the loop above would also pass if no kind had a factory
    // and all the tools were off.
    EXPECT_TRUE(MenuEntry("&Felder", "Neues For&menfeld")->isEnabled());
}

TEST_F(WindowEditing, AClickWithoutMovingLeavesTheUndoStack)
{
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 300, 200);
    const QPoint centre = Pixel(Centre(a));
    Click(centre);
    EXPECT_EQ(Doc().Selection().Current(), a);
    Click(centre); // on the body of the now selected field
    // Once more as separate events: pointer to the same pixel, press, release. No distance is
    // covered, so the press on the body must not begin a move that records an undo entry.
    QTest::mouseMove(View(), centre);
    QTest::mousePress(View(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(Doc().UndoCount(), 0);
    EXPECT_FALSE(Doc().Modified());
    EXPECT_TRUE(Window.Commands().Delete->isEnabled()) << "the field stays selected";
}

// A plain drag leaves two undo entries. Entry 0 is the older one and carries the field's type
// name, entry 1 is the newest and is the one the undo command offers in its tool tip.
TEST_F(WindowEditing, ABodyDragMovesTheFieldWithItsUndoNames)
{
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 300, 200);
    const QPoint centre = Pixel(Centre(a));
    Click(centre);
    const float left = a->GetLeft(), top = a->GetTop();
    Drag(centre, centre + QPoint(40, 20));
    ASSERT_EQ(Doc().UndoCount(), 2);
    EXPECT_EQ(Doc().Undo().Entry(0).Action, a->GetTypeName() + " - Position verändert");
    EXPECT_EQ(Doc().Undo().Entry(1).Action, "Änderung der Position");
    // Loose lower limits instead of exact values, as the units per pixel depend on the view. 50
    // units for 40 pixels and 25 units for 20 pixels both ask for more than 1.25 units per pixel.
    EXPECT_GT(a->GetLeft(), left + 50);
    EXPECT_GT(a->GetTop(), top + 25);
    EXPECT_TRUE(Doc().Modified());
    QAction* undo = MenuEntry("&Bearbeiten", "&Rückgängig");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->toolTip(), "Rückgängig: Änderung der Position");
    // The selection display shows the new place.
    EXPECT_EQ(LabelText("TxtPosition"), MMText(a->Bounds().X, 1) + " / " + MMText(a->Bounds().Y, 1));
}

TEST_F(WindowEditing, CtrlDragMovesOnlyTheCurrentFieldAlongTheFirstAxis)
{
    // Both fields lie inside the label, so that the bounds check after the drag keeps them.
    const TLayoutBereich* area = Window.State().CurrentArea();
    // With the smallest size allowed here, 600 by 300, a reaches from 50 to 250 across and b from
    // 400 to 550 across and from 150 to 250 down. So the two never overlap, and each click hits
    // the field it is meant for.
    ASSERT_GE(area->GetWidth(), 600);
    ASSERT_GE(area->GetHeight(), 300);
    TFeldBasis* a = Add(ftFlaeche, 50, 50, 200, 100);
    TFeldBasis* b = Add(ftFlaeche, area->GetWidth() - 200, area->GetHeight() - 150, 150, 100);
    Click(Pixel(Centre(a)));
    Click(Pixel(Centre(b)), Qt::ShiftModifier);
    ASSERT_EQ(Doc().Selection().Count(), 2);
    // The shift click adds b to the selection but leaves a the current field. The rest of the test
    // depends on that, because the Ctrl drag is to move the current field and leave the other
    // selected one.
    ASSERT_EQ(Doc().Selection().Current(), a);
    const float aLeft = a->GetLeft(), aTop = a->GetTop(), bLeft = b->GetLeft(), bTop = b->GetTop();
    const QPoint centre = Pixel(Centre(a));
    // Mostly right, a little down: the horizontal axis is the first to exceed 1 mm.
    Drag(centre, centre + QPoint(40, 4), Qt::ControlModifier, 8);
    EXPECT_GT(a->GetLeft(), aLeft + 50);
    EXPECT_FLOAT_EQ(a->GetTop(), aTop) << "the vertical part of the drag is ignored";
    EXPECT_FLOAT_EQ(b->GetLeft(), bLeft) << "only the current field moves";
    EXPECT_FLOAT_EQ(b->GetTop(), bTop);
    // One entry here, where the plain body drag records two.
    ASSERT_EQ(Doc().UndoCount(), 1);
    EXPECT_EQ(Doc().UndoActionName(), a->GetTypeName() + " - Position verändert");
}

// Follows a tool through its whole life: triggering the entry arms the kind, the drag places and
// sizes one field, the tool falls back to selection mode, and a single undo removes the field
// again.
TEST_F(WindowEditing, AnArmedToolPlacesANewFieldAndSelectionModeReturns)
{
    QAction* form = MenuEntry("&Felder", "Neues For&menfeld");
    ASSERT_TRUE(form->isEnabled());
    form->trigger();
    EXPECT_EQ(Window.State().ArmedType(), ftForm);
    EXPECT_FALSE(MenuEntry("&Felder", "&Auswahlmodus")->isChecked());
    const int before = Doc().Felder().GetCount();
    // The layout is still empty, so the press lands on no existing field and the armed tool places
    // a new one.
    const QPoint start = Pixel(QPoint(200, 200));
    Drag(start, start + QPoint(60, 40));
    ASSERT_EQ(Doc().Felder().GetCount(), before + 1);
    TFeldBasis* placed = Doc().Selection().Current();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), ftForm);
    EXPECT_GT(placed->GetWidth(), 100) << "the drag sized the new field at its bottom right handle";
    ASSERT_EQ(Doc().UndoCount(), 1);
    EXPECT_EQ(MenuEntry("&Bearbeiten", "&Rückgängig")->toolTip(), "Rückgängig: Neue Form");
    // 0 stands for no armed kind, so a tool serves for one field and has to be chosen again for
    // the next.
    EXPECT_EQ(Window.State().ArmedType(), 0);
    EXPECT_TRUE(MenuEntry("&Felder", "&Auswahlmodus")->isChecked());
    EXPECT_TRUE(Doc().Modified());
    // The inspector lists the new field.
    EXPECT_GE(Window.Inspector().Tree()->topLevelItemCount(), 1);
    // Undo takes it away again.
    MenuEntry("&Bearbeiten", "&Rückgängig")->trigger();
    // Only the number of fields is compared, because the undo has taken away the field that the
    // pointer from before refers to.
    EXPECT_EQ(Doc().Felder().GetCount(), before);
}

// Covers both menus in one go: the first right click hits the text field, the last one a spot
// beside both fields. The second field shows that the right click picks the field under the
// pointer and not simply the one added last.
TEST_F(WindowEditing, RightClickOpensTheFieldMenuOnAFieldAndTheSheetMenuBeside)
{
    TFeldBasis* text = Add(ftText, 100, 100, 400, 150);
    Add(ftFlaeche, 100, 400, 300, 150);
    QMenu* menu = RightClick(Pixel(Centre(text)));
    ASSERT_EQ(menu, Window.FieldMenu());
    EXPECT_EQ(Doc().Selection().Current(), text) << "the right click selects the field";
    QStringList visible;
    // Hidden entries are left out of this list, as the field menu keeps entries that do not suit
    // the field and hides them. The list of the sheet menu further down takes in hidden entries
    // too.
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            visible << action->text();
    EXPECT_EQ(visible,
              (QStringList{"Text linksbündig", "Text zentriert", "Text rechtbündig", "&Linksbündig",
                           "&Horizontal zentriert", "&Rechtsbündig", "&Anordnen", "zum Etikett &1 verschieben",
                           "zum Etikett &2 verschieben", "&Eigenschaften"}));
    // The text alignment entries are ticked by the field's alignment and change it undoably.
    const int alignment = TMainCommands::TextAlignmentOf(text);
    // The alignment doubles as an index into the menu, whose first three actions are left, centred
    // and right, so it must not be negative before it is used with at().
    ASSERT_GE(alignment, 0);
    EXPECT_TRUE(menu->actions().at(alignment)->isChecked());
    menu->close();
    // Picks an alignment that differs from the present one, so that triggering it is a real
    // change: 0 and 1 lead to 2, and 2 leads to 0.
    const int other = alignment == 2 ? 0 : 2;
    Window.FieldMenu()->actions().at(other)->trigger();
    EXPECT_EQ(TMainCommands::TextAlignmentOf(text), other);
    EXPECT_EQ(Doc().UndoActionName(), text->GetTypeName() + " - Text-Ausrichtung");
    EXPECT_TRUE(Doc().Modified());

    // Beside the fields: the sheet menu.
    menu = RightClick(Pixel(QPoint(700, 700)));
    ASSERT_EQ(menu, Window.SheetMenu());
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text();
    EXPECT_EQ(entries, (QStringList{"&Etikettenblatt", "&Aktuelles Etikett", "Bild aus Zwischenablage einfügen"}));
    menu->close();
}

// The three alignment entries keep their fixed places 0 to 2 at the top of the menu and are hidden
// there, not removed. The index access in the test above counts on these places.
TEST_F(WindowEditing, TheFieldMenuHidesTheTextEntriesForOtherKinds)
{
    TFeldBasis* area = Add(ftFlaeche, 100, 100, 300, 200);
    QMenu* menu = RightClick(Pixel(Centre(area)));
    ASSERT_EQ(menu, Window.FieldMenu());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(menu->actions().at(i)->isVisible());
    menu->close();
}

// The panel has two pages. Page 0 serves both for no field, with empty labels, and for a single
// one. Page 1 takes over as soon as several fields are selected.
TEST_F(WindowEditing, TheSelectionDisplayShowsOneFieldOrTheCountOfSeveral)
{
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 300, 200);
    TFeldBasis* b = Add(ftFlaeche, 500, 100, 200, 200);
    QStackedWidget* panel = Window.SelectionPanel();
    EXPECT_EQ(panel->currentIndex(), 0);
    EXPECT_EQ(LabelText("TxtArt"), "");
    Click(Pixel(Centre(a)));
    EXPECT_EQ(panel->currentIndex(), 0);
    EXPECT_EQ(LabelText("TxtArt"), a->GetTypeName());
    EXPECT_EQ(LabelText("TxtBereich"), Window.State().CurrentArea()->Name);
    EXPECT_EQ(LabelText("TxtGroesse"), MMText(a->Bounds().Width, 1) + " × " + MMText(a->Bounds().Height, 1));
    // The check above formats both sides with MMText and would hold with any decimal sign, so the
    // comma is checked by itself.
    EXPECT_TRUE(LabelText("TxtGroesse").contains(',')) << "the German decimal comma";
    Click(Pixel(Centre(b)), Qt::ShiftModifier);
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_EQ(Window.findChild<QGroupBox*>("GBAuswahl")->title(), "2 Felder ausgewählt:");
}

// The expected positions are converted back from the pixel and not taken as 250 and 120, since
// Pixel gives the first pixel that reaches the point and this may lie slightly beyond it.
TEST_F(WindowEditing, ThePointerPositionShowsInTheStatusLineAndTheWheelZooms)
{
    const QPoint pixel = Pixel(QPoint(250, 120));
    QTest::mouseMove(View(), pixel);
    EXPECT_EQ(LabelText("TxtPosX"), MMText(View()->PixelToSheetX(pixel.x()), 1));
    EXPECT_EQ(LabelText("TxtPosY"), MMText(View()->PixelToSheetY(pixel.y()), 1));
    ASSERT_EQ(Window.Zoom().Zoom(), 100);
    // Sends one wheel event straight to the page view. The 120 is an angle delta, which Qt counts
    // in eighths of a degree, so it stands for one notch of 15 degrees. sendEvent returns after
    // the event is handled, so the zoom can be read at once.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(pixel), View()->mapToGlobal(QPointF(pixel)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &event);
    };
    wheel(120, {});
    EXPECT_EQ(Window.Zoom().Zoom(), 150) << "wheel up: the zoom bar's page up";
    // The zoom bar and the layout window each hold a zoom value, and the wheel must change both.
    EXPECT_EQ(Window.LayoutWindow().Zoom(), 150);
    wheel(-120, {});
    EXPECT_EQ(Window.Zoom().Zoom(), 100);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(Window.Zoom().Zoom(), 100) << "Ctrl scrolls instead";
}

TEST_F(WindowEditing, TheInspectorDocksBackWhenClosedWhileFloatingAndSelectsFromItsTree)
{
    TFrmFeldInspektor& inspector = Window.Inspector();
    EXPECT_FALSE(inspector.isFloating());
    inspector.setFloating(true);
    ASSERT_TRUE(inspector.isFloating());
    // close() returns false when the window refuses the close event, so the inspector turns the
    // request into docking and is never hidden by it.
    EXPECT_FALSE(inspector.close());
    EXPECT_FALSE(inspector.isFloating()) << "closing docks it again";
    EXPECT_TRUE(inspector.isVisible());
    EXPECT_FALSE(inspector.close());
    EXPECT_TRUE(inspector.isVisible()) << "docked, closing does nothing";

    // A field node selects its field through the window.
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 300, 200);
    Doc().Felder().RebuildTree();
    QTreeWidget* tree = inspector.Tree();
    // Fields are searched one level below the top of the tree, and FieldOf links a node to its
    // field. The search runs after the rebuild, so that the node belongs to the present tree.
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !node; ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount() && !node; ++j)
            if (TFrmFeldInspektor::FieldOf(tree->topLevelItem(i)->child(j)) == a)
                node = tree->topLevelItem(i)->child(j);
    ASSERT_NE(node, nullptr);
    // The signal is raised by hand, which runs the connected slots as a click would but does not
    // depend on where the node is drawn.
    emit tree->itemClicked(node, 0);
    EXPECT_EQ(Doc().Selection().Current(), a);
    EXPECT_TRUE(Window.Commands().Cut->isEnabled());
    EXPECT_EQ(LabelText("TxtArt"), a->GetTypeName());
}

TEST_F(WindowEditing, TheMoreFieldsButtonTakesTheLastChosenKind)
{
    QToolButton* more = Window.MoreFieldsButton();
    ASSERT_NE(more, nullptr);
    QAction* line = MenuEntry("&Felder", "Neues &Linienfeld");
    ASSERT_NE(line, nullptr);
    // The line kind must not be the default yet, or the check after the trigger would prove
    // nothing.
    EXPECT_NE(more->defaultAction(), line);
    line->trigger();
    EXPECT_EQ(more->defaultAction(), line);
    EXPECT_EQ(Window.State().ArmedType(), ftLinie);
    // Its drop-down hides the kind the button shows.
    QMenu* menu = more->menu();
    ASSERT_NE(menu, nullptr);
    // Raises the signal without opening the menu, so that the entries are brought up to date as
    // they are before each showing.
    emit menu->aboutToShow();
    QStringList shown;
    for (QAction* entry : menu->actions())
        if (entry->isVisible())
            shown << entry->text();
    EXPECT_EQ(shown, (QStringList{"Neues &Flächenfeld", "Neuer Grafiktext", "Neues &Sammelfeld", "Neues &Objektfeld"}));
    // The kind is hidden in the drop-down while this action stays visible, so the drop-down has to
    // use entries of its own and not share the menu bar's actions.
    EXPECT_TRUE(line->isVisible()) << "the menu bar's entry stays";
    // An entry of the drop-down arms its kind.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(Window.State().ArmedType(), ftFlaeche);
    EXPECT_EQ(more->defaultAction(), MenuEntry("&Felder", "Neues &Flächenfeld"));
    MenuEntry("&Felder", "&Auswahlmodus")->trigger();
    EXPECT_EQ(Window.State().ArmedType(), 0);
}

// The picture is placed at the default size for new fields whatever its own size in pixels, and at
// the margin of the current area, because the command comes from the menu bar without a position.
TEST_F(WindowEditing, ThePasteCommandPlacesTheClipboardsPictureAtTheLabelsMargin)
{
    QImage bitmap(40, 30, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QApplication::clipboard()->setImage(bitmap);
    QAction* paste = MenuEntry("&Bearbeiten", "Bild aus Zwischenablage einfügen");
    ASSERT_NE(paste, nullptr);
    // The entry is enabled by the clipboard's content, so the image has to be set before the entry
    // is checked.
    ASSERT_TRUE(paste->isEnabled()) << "the clipboard watch saw the picture";
    paste->trigger();
    TFeldBasis* placed = Doc().Selection().Current();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), ftBild);
    EXPECT_EQ(Doc().UndoActionName(), "Neues Bildfeld (aus Zwischenablage)");
    EXPECT_FLOAT_EQ(placed->GetWidth(), NewFieldSize);
    const TLayoutBereich* area = Window.State().CurrentArea();
    EXPECT_FLOAT_EQ(placed->FieldRect().X, area->WorkRect().X + area->MarginLeft);
    EXPECT_FLOAT_EQ(placed->FieldRect().Y, area->WorkRect().Y + area->MarginTop);
    EXPECT_TRUE(Doc().Modified());
    // Shows that the entry goes off with an empty clipboard. It also tidies up, since the
    // clipboard belongs to the whole application and its picture would last into the following
    // tests.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(paste->isEnabled());
}

// The drop is handed to the mouse editor directly, with a file path and a sheet position. The
// temporary folder and the picture in it last until the test ends, so the file exists while it is
// loaded.
TEST_F(WindowEditing, ADroppedPictureFileBecomesAPictureFieldWithThePicture)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Bild.png";
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    Window.MouseEditor().DropFiles({file}, QPoint(300, 300));
    // The cast checks two things at once: it gives nullptr if nothing is selected and also if the
    // new field is not a picture field.
    auto* placed = dynamic_cast<TFeldBild*>(Doc().Selection().Current());
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->HasPicture()) << "the window loads the dropped file into the field";
    EXPECT_EQ(Doc().UndoActionName(), "Neues Bildfeld");
}

TEST_F(WindowEditing, DelAndCtrlTabReachTheEditorWhileTheWindowIsActive)
{
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 300, 200);
    TFeldBasis* b = Add(ftFlaeche, 500, 100, 200, 150);
    Click(Pixel(Centre(a)));
    // The keys are meant to work while the window is active, so the test activates it and gives
    // the page view the focus before it sends any.
    QApplication::setActiveWindow(&Window);
    View()->setFocus();
    ASSERT_TRUE(Window.isActiveWindow());
    QTest::keyClick(View(), Qt::Key_Tab, Qt::ControlModifier);
    // The successor is asked from the field list, so the test does not fix the order in which the
    // fields follow one another.
    EXPECT_EQ(Doc().Selection().Current(), Doc().Felder().GetNext(a));
    TFeldBasis* current = Doc().Selection().Current();
    ASSERT_TRUE(current == a || current == b);
    const int count = Doc().Felder().GetCount();
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_EQ(Doc().Felder().GetCount(), count - 1);
    // After the delete the pointer serves only as a search key and must not be used to reach into
    // the field.
    EXPECT_EQ(Doc().Felder().IndexOf(current), -1);
}

TEST_F(WindowEditing, ADoubleClickOpensThePropertyDialogOfTheField)
{
    // Takes the place of the real property dialog: it notes the field and the page it was called
    // with and returns true, as if the user had confirmed. That is why the undo entry for the
    // change is expected below.
    struct CountingDialog : TFieldPropertyDialog {
        bool Execute(TFeldBasis& field, TLayoutView*, int page) override
        {
            Fields << &field;
            Page = page;
            return true;
        }
        QList<TFeldBasis*> Fields;
        int Page = 0;
    } dialog;
    RegisterFieldPropertyDialog(ftFlaeche, &dialog);
    TFeldBasis* a = Add(ftFlaeche, 100, 100, 300, 200);
    const QPoint centre = Pixel(Centre(a));
    Click(centre);
    QTest::mouseDClick(View(), Qt::LeftButton, {}, centre);
    // Taken out before the first ASSERT, which would leave the test at once. The registration
    // refers to a local object and must not outlast it.
    RegisterFieldPropertyDialog(ftFlaeche, nullptr);
    ASSERT_EQ(dialog.Fields.size(), 1);
    EXPECT_EQ(dialog.Fields.first(), a);
    EXPECT_EQ(dialog.Page, -1) << "the page used last";
    EXPECT_EQ(Doc().UndoActionName(), "Änderung Fläche");
}

// A double click opens the field under the pointer: when its first click picked a field away from
// the one current before, that field; when it cycled down a stack, the field current before.
TEST_F(WindowEditing, ADoubleClickOpensTheFieldItWasMeantFor)
{
    struct CountingDialog : TFieldPropertyDialog {
        bool Execute(TFeldBasis& field, TLayoutView*, int) override
        {
            Fields << &field;
            return true;
        }
        QList<TFeldBasis*> Fields;
    } dialog;
    RegisterFieldPropertyDialog(ftFlaeche, &dialog);
    // Two fields side by side and two that overlap. The centre of over is at 300, 700 within the
    // area, and under reaches from 100 to 400 across and from 500 to 800 down, so that point lies
    // on both.
    TFeldBasis* left = Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* right = Add(ftFlaeche, 600, 100, 200, 150);
    TFeldBasis* under = Add(ftFlaeche, 100, 500, 300, 300);
    TFeldBasis* over = Add(ftFlaeche, 150, 550, 300, 300);
    ASSERT_TRUE(under->ContainsPoint(Centre(over).x(), Centre(over).y())) << "a stack of two";
    // In the last row over is already current, so the first click of the double click moves the
    // selection on to under, yet the dialog must open for over.
    const struct {
        const char* Case;
        TFeldBasis* Before; // made current by a click first
        TFeldBasis* Target; // double-clicked at its centre
        TFeldBasis* Opened;
    } rows[] = {
        {"another field current", right, left, left},
        {"the current field itself", left, left, left},
        {"the top of a stack", over, over, over},
    };
    for (const auto& row : rows) {
        // The dialog object is shared by the rows, so its list is emptied to let each row count
        // its own calls.
        dialog.Fields.clear();
        Click(Pixel(Centre(row.Before)));
        ASSERT_EQ(Doc().Selection().Current(), row.Before) << row.Case;
        // As the window system delivers a double click: press and release, then the second
        // press as a double click, then its release.
        const QPoint target = Pixel(Centre(row.Target));
        QTest::mouseMove(View(), target);
        QTest::mousePress(View(), Qt::LeftButton, {}, target);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, target);
        // Sent by hand as the second press of the pair. For this event the left button is both the
        // one that caused it and the one held down.
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(target), QPointF(View()->mapToGlobal(target)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &second);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, target);
        ASSERT_EQ(dialog.Fields.size(), 1) << row.Case;
        EXPECT_EQ(dialog.Fields.first(), row.Opened) << row.Case;
    }
    RegisterFieldPropertyDialog(ftFlaeche, nullptr);
}

// An action without the property gives an invalid value that reads as false, so the menu's other
// entries drop out. With no other printer both lists are empty and the test still passes.
TEST_F(WindowEditing, ThePrintButtonOffersTheOtherPrinters)
{
    QMenu* menu = Window.PrintMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* action : menu->actions())
        if (action->property("printerEntry").toBool())
            entries << action->text();
    EXPECT_EQ(entries, Window.Commands().PrinterEntries());
    for (const QString& entry : entries)
        EXPECT_TRUE(entry.startsWith("Drucken auf "));
}

// The same command has two starting points: asked for through the sheet menu it uses the place of
// the right click, from the menu bar the margin of the label.
TEST_F(WindowEditing, PastingFromTheSheetMenuStartsWhereTheMenuWasAskedFor)
{
    QImage bitmap(30, 30, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    QApplication::clipboard()->setImage(bitmap);
    const QPoint pixel = Pixel(QPoint(400, 300));
    QMenu* menu = RightClick(pixel);
    ASSERT_EQ(menu, Window.SheetMenu());
    QAction* paste = Find(menu, "Bild aus Zwischenablage einfügen");
    ASSERT_NE(paste, nullptr);
    // The menu is closed before its entry is triggered, so the remembered place has to outlive the
    // closing of the menu.
    menu->close();
    paste->trigger();
    TFeldBasis* placed = Doc().Selection().Current();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), ftBild);
    EXPECT_FLOAT_EQ(placed->FieldRect().X, float(View()->PixelToSheetX(pixel.x())));
    EXPECT_FLOAT_EQ(placed->FieldRect().Y, float(View()->PixelToSheetY(pixel.y())));
    // Later, from the menu bar, the paste starts at the label's margin again.
    QApplication::processEvents();
    MenuEntry("&Bearbeiten", "Bild aus Zwischenablage einfügen")->trigger();
    const TLayoutBereich* area = Window.State().CurrentArea();
    EXPECT_FLOAT_EQ(Doc().Selection().Current()->FieldRect().X, area->WorkRect().X + area->MarginLeft);
    QApplication::clipboard()->clear();
}

// The mode is a toggle: the first trigger locks the other commands and the inspector, the second
// one ends it.
TEST_F(WindowEditing, TheTextRectangleModeLocksTheCommandsButItsOwnTool)
{
    TFeldBasis* shape = Add(ftShape, 100, 100, 400, 300);
    Click(Pixel(Centre(shape)));
    QAction* textRect = nullptr;
    // The tool is searched among all the window's actions by its text, and the last match is
    // taken.
    for (QAction* action : Window.findChildren<QAction*>())
        if (action->text() == "Text-Rechteck bearbeiten")
            textRect = action;
    ASSERT_NE(textRect, nullptr);
    ASSERT_TRUE(textRect->isEnabled()) << "a shape field edits its text rectangle";
    QAction* cut = MenuEntry("&Bearbeiten", "&Ausschneiden");
    ASSERT_TRUE(cut->isEnabled());
    textRect->trigger();
    EXPECT_TRUE(Window.State().TextRectEditing());
    EXPECT_FALSE(cut->isEnabled()) << "locked while the text is edited";
    EXPECT_TRUE(textRect->isEnabled()) << "the tool that ends the mode stays";
    EXPECT_FALSE(Window.Inspector().isEnabled());
    textRect->trigger();
    EXPECT_FALSE(Window.State().TextRectEditing());
    EXPECT_TRUE(cut->isEnabled()) << "the commands get their own enabling back";
    // Leaving the mode must restore each command's own state. Simply switching everything on would
    // wrongly enable this entry.
    EXPECT_FALSE(MenuEntry("&Bearbeiten", "&Einfügen")->isEnabled()) << "and not more than that";
    EXPECT_TRUE(Window.Inspector().isEnabled());
}

// The sheet command gives the layout a second label kind, its tab "Etikett 2" is shown, and the
// undo takes the second kind away again: the window takes its tabs and its current area anew
// from the document, so that placing a field and repainting afterwards touch only areas that
// exist (a freed area would stop this test under the address sanitizer).
TEST_F(WindowEditing, UndoThatTakesTheShownLabelKindAwayLeavesNoFreedArea)
{
    TEtikettenBlatt two;
    two.Form = efRechteck2;
    two.Etikett2 = std::make_unique<TEtikettenInfo>();
    two.Etikett2->Breite = 600;
    two.Etikett2->Hoehe = 300;
    two.Etikett2->RandOben = 1500;
    // The hook is a global that the sheet command calls in place of a dialog. The old one is kept
    // and put back right after the command, before the ASSERT that could end the test early.
    const TSheetDialogHook oldHook = SheetDialogHook;
    // The undo state is pushed before the format changes, so that it holds the sheet without the
    // second kind. The areas are then built anew from the new format, and formatChanged tells the
    // window to follow.
    SheetDialogHook = [&two](TLayoutDokument& document, bool, bool& formatChanged, QWidget*) {
        document.PushUndo(QStringLiteral("Änderungen Blatt"));
        document.Sheet().SetFormat(&two);
        document.Sheet().UpdateBereiche(true);
        formatChanged = true;
        return true;
    };
    const bool applied = Window.CommandSheet();
    SheetDialogHook = oldHook;
    ASSERT_TRUE(applied);

    // The tab is found by its text, as its index depends on which tabs the format brings. -1 means
    // that it is not there.
    int second = -1;
    for (int i = 0; i < Window.Tabs().count(); ++i)
        if (Window.Tabs().tabText(i) == "Etikett 2")
            second = i;
    ASSERT_GE(second, 0) << "the second label kind has its tab";
    Window.Tabs().setCurrentIndex(second);
    ASSERT_EQ(Window.State().CurrentArea(), Doc().Sheet().GetSecondBereich());

    MenuEntry("&Bearbeiten", "&Rückgängig")->trigger();
    ASSERT_EQ(Doc().Sheet().GetSecondBereich(), nullptr) << "the undo took the second label kind away";
    QStringList tabs;
    for (int i = 0; i < Window.Tabs().count(); ++i)
        tabs << Window.Tabs().tabText(i);
    // The shown tab, the window's current area and the document's shown area are three separate
    // records, and after the undo all of them must point to the first label kind.
    EXPECT_EQ(tabs, (QStringList{"Einzelnes Etikett", "Komplettes Blatt"}));
    EXPECT_EQ(Window.Tabs().currentIndex(), 0);
    EXPECT_EQ(Window.State().CurrentArea(), Doc().Sheet().GetFirstBereich());
    EXPECT_EQ(Doc().ShownArea(), Doc().Sheet().GetFirstBereich());

    // Placing a field and painting the page use the current area.
    MenuEntry("&Felder", "Neues For&menfeld")->trigger();
    const QPoint start = Pixel(QPoint(200, 200));
    Drag(start, start + QPoint(60, 40));
    TFeldBasis* placed = Doc().Selection().Current();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetArea(), Doc().Sheet().GetFirstBereich());
    // Paints at once instead of waiting for the event loop, so that an access to an area that is
    // gone would happen inside this test.
    View()->PaintNow();
    // The sheet holds the catalogue's format again, not the one of this test.
    EXPECT_NE(&Doc().Sheet().Format(), &two);
}

// Every kind of field placed by mouse lies under the drag: its rectangle reaches from where the
// button went down to where it came up (within a pixel), at 100 % and at 200 % with the page
// scrolled. A line dragged flat runs along the drag, not across the middle of the 50 mm that a
// new field of no height gets (which the label's height cuts and pushes up).
TEST_F(WindowEditing, AFieldPlacedByMouseLiesUnderTheDrag)
{
    // The middle row of the line's band (red into yellow) in the column.
    auto bandMiddle = [this](int column) {
        // The page is marked as out of date and painted at once, so that the image shows the line
        // just placed and not an earlier state.
        Window.LayoutWindow().InvalidatePage();
        View()->PaintNow();
        const QImage screen = View()->ScreenImage().convertToFormat(QImage::Format_ARGB32);
        int top = -1, bottom = -1;
        for (int y = 0; y < screen.height(); ++y) {
            const QRgb c = screen.pixel(column, y);
            // Takes strong red with little blue: pure red (255, 0, 0) and orange (255, 128, 0)
            // pass, while white fails for its blue. Pure yellow (255, 255, 0) fails too, because
            // red and green must differ by more than 20.
            if (qRed(c) > 200 && qBlue(c) < 100 && std::abs(qRed(c) - qGreen(c)) > 20) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        EXPECT_GE(top, 0) << "the band is drawn";
        // The middle between the first and the last matching row, as a fraction if need be: rows
        // 40 to 47 give 43.5.
        return (top + bottom) / 2.0;
    };
    // The graphic-text tool wants a graphic font: the ones the program ships.
    struct TShippedFonts {
        TShippedFonts() { GraphicFontsPool().LoadAll(ResourceFolder() + QStringLiteral("/Grafik-Schriften/")); }
        // The fonts are removed in the destructor, so the pool is emptied even when an ASSERT
        // leaves the test early.
        ~TShippedFonts() { GraphicFontsPool().Clear(); }
    } fonts;
    ASSERT_TRUE(GraphicFontsExist());
    struct TViewCase {
        int Zoom;
        int Scroll;
    };
    // Zoom and scroll are set first in each pass, because every pixel and sheet position below is
    // computed from them.
    for (const TViewCase v : {TViewCase{100, 0}, TViewCase{200, 60}}) {
        Window.Zoom().SetZoom(v.Zoom);
        ASSERT_EQ(Window.LayoutWindow().Zoom(), v.Zoom);
        View()->SetScrollX(v.Scroll);
        View()->SetScrollY(v.Scroll);
        ASSERT_EQ(View()->ScrollY(), v.Scroll) << "the page scrolls";
        const TGPRectF area = Window.State().CurrentArea()->WorkRect();
        const QPoint a = Pixel(QPoint(int(area.X) + 120, int(area.Y) + 90));
        // The drag grows with the zoom, 100 by 50 pixels at 100 % and 200 by 100 at 200 %, so it
        // covers about the same piece of the sheet in both passes.
        const QPoint b = a + QPoint(v.Zoom, v.Zoom / 2);
        // One pixel in tenths of a millimetre, and the drag's ends on the sheet.
        const float pixel = float(View()->PixelToSheetX(100) - View()->PixelToSheetX(0)) / 100 + 0.5f;
        // The ends are converted back from the pixels really used, since a is only the first pixel
        // to reach the wanted sheet point.
        const QPointF from(View()->PixelToSheetX(a.x()), View()->PixelToSheetY(a.y()));
        const QPointF to(View()->PixelToSheetX(b.x()), View()->PixelToSheetY(b.y()));
        for (const TNewFieldEntry& entry : NewFieldEntries) {
            const QString caption = QString::fromUtf16(entry.Caption);
            SCOPED_TRACE(testing::Message() << caption.toStdString() << " at " << v.Zoom << " %");
            QAction* action = MenuEntry("&Felder", caption);
            ASSERT_NE(action, nullptr);
            // Kinds still missing from this build are offered disabled.
            ASSERT_EQ(action->isEnabled(), FieldKindFactory(entry.Type) != nullptr);
            if (!action->isEnabled())
                continue;
            action->trigger();
            ASSERT_EQ(Window.State().ArmedType(), entry.Type);
            Drag(a, b);
            TFeldBasis* placed = Doc().Selection().Current();
            ASSERT_NE(placed, nullptr);
            ASSERT_EQ(placed->GetType(), entry.Type);
            const TGPRectF& r = placed->FieldRect();
            EXPECT_NEAR(r.X, from.x(), pixel);
            EXPECT_NEAR(r.Y, from.y(), pixel);
            EXPECT_NEAR(r.X + r.Width, to.x(), pixel);
            EXPECT_NEAR(r.Y + r.Height, to.y(), pixel);
            // Halfway along the drag a straight line is also halfway down. For 100 by 50 pixels
            // that is column 50 and row 25 from the start, and the drawn band may be off by two
            // rows.
            if (entry.Type == ftLinie)
                EXPECT_NEAR(bandMiddle((a.x() + b.x()) / 2), (a.y() + b.y()) / 2.0, 2.0);
            MenuEntry("&Bearbeiten", "&Rückgängig")->trigger();
            // Each kind is taken back before the next, so that the following press, at the same
            // pixel, meets an empty label and not the field just placed.
            ASSERT_EQ(Doc().Felder().GetCount(), 0);
        }

        // A line dragged flat, 30 mm below the label's top.
        SCOPED_TRACE(testing::Message() << "flat line at " << v.Zoom << " %");
        const QPoint flat = Pixel(QPoint(int(area.X) + 120, int(area.Y) + 300));
        MenuEntry("&Felder", "Neues &Linienfeld")->trigger();
        // One pixel down over the whole width, so the dragged rectangle has almost no height and
        // the field's height is not set by the drag. The line still has to stay at the height of
        // the pointer, both in the field's rectangle and on the screen.
        Drag(flat, flat + QPoint(v.Zoom, 1));
        TFeldBasis* line = Doc().Selection().Current();
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->FieldRect().Y + line->FieldRect().Height / 2, View()->PixelToSheetY(flat.y()), 2 * pixel);
        EXPECT_NEAR(bandMiddle(flat.x() + v.Zoom / 2), flat.y(), 2.0);
        // Leaves the layout empty for the pass with the other zoom.
        MenuEntry("&Bearbeiten", "&Rückgängig")->trigger();
    }
}
