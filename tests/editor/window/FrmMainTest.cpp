// The main window put together: tabs, zoom bar and zoom commands, the refused close while a text
// is edited, and the label it paints.
#include "editor/window/FrmMain.h"

#include "NoPrinterPage.h"
#include "TestSupport.h"
#include "controls/ZoomTrackBar.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/view/Preview.h"
#include "fields/FieldKinds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Builds a fresh window with a new layout for each test. Members are constructed in the order
// written and destroyed in reverse, so NoPrinter exists before Window is constructed and until
// after it is gone; keep it first.
struct MainWindow : ::testing::Test {
    MainWindow()
    {
        RegisterFieldKinds();
        Window.NewLayout();
        Window.show();
        // Delivers the events queued by show() before the test body looks at the window.
        QApplication::processEvents();
    }
    TNoPrinterPage NoPrinter;
    TFrmMain Window{{}};
};

} // namespace

TEST_F(MainWindow, NewLayoutShowsTheTabsOfTheDefaultSheetAndItsFirstArea)
{
    const QStringList& captions = Window.State().TabCaptions();
    // An assertion that ends the test, as is the count check after it: the loop indexes captions
    // by tab, and later tests count on a sheet tab behind the area tabs.
    ASSERT_GE(captions.size(), 2);
    ASSERT_EQ(Window.Tabs().count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(Window.Tabs().tabText(i), captions[i]);
    EXPECT_EQ(Window.Tabs().currentIndex(), 0);
    EXPECT_NE(Window.State().CurrentArea(), nullptr);
    EXPECT_FALSE(Window.State().SheetView());
    EXPECT_EQ(Window.LayoutWindow().Zoom(), 100);
    EXPECT_FALSE(Window.LayoutWindow().PrinterPage());
    EXPECT_EQ(Window.LayoutWindow().UserWidth(), 210);
    EXPECT_EQ(Window.LayoutWindow().UserHeight(), 140);
    EXPECT_TRUE(Window.windowTitle().contains(UnnamedCaption)) << Window.windowTitle().toStdString();
}

TEST_F(MainWindow, ZoomItemsMoveTheBarAndTabsKeepTheirZoom)
{
    Window.ViewActions().MIZoom[2]->trigger(); // "Zoom: &200%"
    EXPECT_EQ(Window.LayoutWindow().Zoom(), 200);
    EXPECT_EQ(Window.Zoom().Zoom(), 200);
    // The last tab is the whole sheet, tab 0 the first area. The sheet comes up at 100 although
    // the area was just set to 200, since the two views keep separate zooms.
    const int sheetTab = Window.Tabs().count() - 1;
    Window.Tabs().setCurrentIndex(sheetTab);
    EXPECT_TRUE(Window.State().SheetView());
    EXPECT_EQ(Window.LayoutWindow().Zoom(), 100);
    Window.Tabs().setCurrentIndex(0);
    EXPECT_FALSE(Window.State().SheetView());
    EXPECT_EQ(Window.LayoutWindow().Zoom(), 200) << "the area view keeps its own zoom";

    // "Zoom: Optimal" never goes beyond the bar's maximum.
    Window.ViewActions().AcAnzeigeZoomOpt->trigger();
    // The optimal value is not fixed here; the test holds it to the bar's range and checks that
    // bar and layout window agree on it.
    EXPECT_GE(Window.Zoom().Zoom(), MinViewZoom);
    EXPECT_LE(Window.Zoom().Zoom(), MaxViewZoom);
    EXPECT_EQ(Window.LayoutWindow().Zoom(), Window.Zoom().Zoom());
}

TEST_F(MainWindow, CloseIsRefusedWhileATextIsEdited)
{
    Window.State().LockForTextEditing(true);
    // A QCloseEvent starts out accepted, so finding it not accepted proves that the window's
    // handler turned it down. sendEvent delivers at once, so the result can be read on the next
    // line.
    QCloseEvent refused;
    QApplication::sendEvent(&Window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(Window.isVisible());
    Window.State().LockForTextEditing(false);
}

TEST_F(MainWindow, PaintsTheWhiteLabelOnTheGreyPage)
{
    TPreview* view = Window.LayoutWindow().PageView();
    view->PaintNow();
    const QImage screen = view->ScreenImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(screen.isNull());
    // SheetTransform yields logical pixels while the image is stored in device pixels, hence the
    // factor: at a ratio of 2, logical x 100 is column 200.
    const double dpr = screen.devicePixelRatio();
    // The middle of the default label is white; beyond the label, on the page, the area view's
    // background shows.
    const QTransform toPixels = view->SheetTransform();
    const TLayoutBereich* area = Window.State().CurrentArea();
    ASSERT_NE(area, nullptr);
    const QPointF inLabel = toPixels.map(QPointF(area->GetWidth() / 2, area->GetHeight() / 2));
    const QPointF beyond = toPixels.map(QPointF(area->GetWidth() + 50, 10));
    EXPECT_EQ(TestSupport::PixelAt(screen, int(inLabel.x() * dpr), int(inLabel.y() * dpr)), 0xFFFFFFFFu);
    EXPECT_NE(TestSupport::PixelAt(screen, int(beyond.x() * dpr), int(beyond.y() * dpr)), 0xFFFFFFFFu);
}
