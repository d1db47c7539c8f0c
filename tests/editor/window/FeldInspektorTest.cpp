// The field inspector: the field list builds its tree, clicks select through the main window's
// SelectFromTree (Shift toggles, group nodes select nothing), and closing docks it back.
#include "EditorFixture.h"

#include "editor/window/FeldInspektorFrm.h"

#include <QMainWindow>
#include <QTest>
#include <QTreeWidget>

using namespace EditorTest;

namespace {

class Inspector : public Editor {
protected:
    Inspector()
    {
        Main.addDockWidget(Qt::LeftDockWidgetArea, Form);
        Main.resize(500, 400);
        Main.show();
        Form->OnSelectField = [this](TFeldBasis* f, bool exclusive, bool marks) {
            Mouse.SelectFromTree(f, exclusive, marks);
        };
    }
    ~Inspector() override { T.Doc.SetTree(&T.Tree); }
    void ClickItem(QTreeWidgetItem* item, Qt::KeyboardModifiers mods = {})
    {
        QTreeWidget* tree = Form->Tree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, tree->visualItemRect(item).center());
    }
    QMainWindow Main;
    TFrmFeldInspektor* Form = new TFrmFeldInspektor(&T.Doc.Felder(), &Main);
};

} // namespace

TEST_F(Inspector, ClicksSelectAndShiftToggles)
{
    TFeldBasis* a = T.Add(ftFlaeche, 100, 100, 200, 150);
    TFeldBasis* b = T.Add(ftFlaeche, 400, 100, 100, 100);
    ASSERT_EQ(Form->Tree()->topLevelItemCount(), 1) << "one group for the areas";
    QTreeWidgetItem* group = Form->Tree()->topLevelItem(0);
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(TFrmFeldInspektor::FieldOf(group), nullptr);
    ClickItem(group);
    EXPECT_EQ(T.Doc.Selection().Count(), 0) << "a group node selects nothing";
    ClickItem(group->child(0));
    EXPECT_EQ(T.Doc.Selection().Current(), a);
    ClickItem(group->child(1), Qt::ShiftModifier);
    EXPECT_EQ(T.Doc.Selection().Count(), 2);
    ClickItem(group->child(1), Qt::ShiftModifier);
    EXPECT_EQ(T.Doc.Selection().Count(), 1) << "Shift toggles";
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(Inspector, ClosingWhileFloatingDocksAndDockedDoesNothing)
{
    Form->setFloating(true);
    EXPECT_TRUE(Form->isFloating());
    Form->close();
    EXPECT_FALSE(Form->isFloating());
    EXPECT_TRUE(Form->isVisible());
    Form->close();
    EXPECT_TRUE(Form->isVisible()) << "never closed";
}
