// Changing the tab of the layout window: each kind of view keeps its page and zoom, which the
// zoom bar follows.
#include "NoPrinterPage.h"
#include "editor/view/MainView.h"

#include "DocumentFakes.h"
#include "controls/ZoomTrackBar.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/Preview.h"
#include "fields/FieldKinds.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// No printer page: the user page alone decides.
} // namespace

TEST(MainTab, SwitchingKeepsEachViewsZoomAndPage)
{
    RegisterFieldKinds();
    TNoPrinterPage noPrinter;
    TestDocument doc(500, 300);
    TLayoutWindow window;
    window.SetUnitsPerMM(10);
    window.resize(600, 400);
    window.show();
    doc.Doc.SetView(&window);
    TMainActions actions;
    TMainState state(doc.Doc, window, actions);
    state.PrintersExist = [] { return true; };
    state.UpdateFileActions();
    state.SelectAreaTab(doc.Area());
    state.ResetViewStates(true);

    TZoomTrackBar bar;
    QLabel label;
    TMainZoom zoom(bar, label);
    zoom.ApplyZoom = [&](int z) { window.SetZoom(z); };
    int editUpdates = 0;
    const auto updateEdit = [&] { ++editUpdates; };

    zoom.SetZoom(250);
    ASSERT_EQ(window.Zoom(), 250);
    const int sheetTab = int(state.TabCaptions().size()) - 1;
    ChangeMainTab(state, sheetTab, &zoom, updateEdit);
    EXPECT_TRUE(state.SheetView());
    EXPECT_EQ(window.Zoom(), 100) << "the sheet view has its own zoom";
    EXPECT_EQ(zoom.Zoom(), 100);
    EXPECT_EQ(label.text(), "100%");
    EXPECT_EQ(window.UserWidth(), 210);
    EXPECT_EQ(window.UserHeight(), 297);

    ChangeMainTab(state, 0, &zoom, updateEdit);
    EXPECT_FALSE(state.SheetView());
    EXPECT_EQ(state.CurrentArea(), doc.Area());
    EXPECT_EQ(window.Zoom(), 250);
    EXPECT_EQ(zoom.Zoom(), 250);
    EXPECT_EQ(label.text(), "250%");
    EXPECT_EQ(window.UserWidth(), 210);
    EXPECT_EQ(window.UserHeight(), 140);
    EXPECT_EQ(editUpdates, 2);

    // A tab that does not exist changes nothing.
    ChangeMainTab(state, 7, &zoom, updateEdit);
    EXPECT_EQ(editUpdates, 2);
    EXPECT_EQ(window.Zoom(), 250);
    doc.Doc.SetView(nullptr);
}
