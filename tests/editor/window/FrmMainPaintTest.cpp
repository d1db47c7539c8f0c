// The main window's painting of its layout window: the printer's unprintable margin over the
// sheet view, the text editors over the greyed page and the life of that picture, and the zoom
// that keeps the current field in view.
#include "editor/window/FrmMain.h"

#include "DocumentFakes.h"
#include "EditorFixture.h"
#include "TestSupport.h"
#include "document/EtikettenInfos.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/view/Preview.h"
#include "editor/view/ScrollBar95.h"
#include "fields/FieldKinds.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A printer with the given unprintable margins on a page of the sheet's size (tenths of a mm).
class FakeSheetPrinter : public TSheetPrinter {
public:
    void SetUserPaperSize(int width, int length) override
    {
        PageWidth = width;
        PageHeight = length;
    }
    void GetPageMargins(int& left, int& top, int& right, int& bottom, int& pageWidth, int& pageHeight) override
    {
        left = Left;
        top = Top;
        right = Right;
        bottom = Bottom;
        pageWidth = PageWidth;
        pageHeight = PageHeight;
    }
    int Left = 0, Top = 0, Right = 0, Bottom = 0, PageWidth = 0, PageHeight = 0;
};

FakeSheetPrinter* TheFakePrinter = nullptr;

struct PrinterRegistration {
    explicit PrinterRegistration(FakeSheetPrinter* printer) : FOld(SheetPrinterProc)
    {
        TheFakePrinter = printer;
        SheetPrinterProc = []() -> TSheetPrinter* { return TheFakePrinter; };
    }
    ~PrinterRegistration()
    {
        SheetPrinterProc = FOld;
        TheFakePrinter = nullptr;
    }
    TSheetPrinter* (*FOld)();
};

bool IsYellow(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80;
}
bool IsMaroon(QRgb c)
{
    return qRed(c) > 90 && qGreen(c) < 70 && qBlue(c) < 70;
}
// A grey that is not white: a colour of the page greyed.
bool IsGreyed(QRgb c)
{
    return std::abs(qRed(c) - qGreen(c)) < 14 && std::abs(qGreen(c) - qBlue(c)) < 14 && qRed(c) < 235;
}

struct PaintWindow : ::testing::Test {
    PaintWindow() : FOldFolder(EtikettenPool().Folder())
    {
        // The label sheet catalogue the new layouts write goes to a private folder.
        EtikettenPool().SetFolder(FCatalogue.path());
        RegisterFieldKinds();
        Window.NewLayout();
        Window.resize(1200, 1000);
        Window.show();
        QApplication::processEvents();
    }

    TFeldBasis* AddField(int type, float left, float top, float width, float height)
    {
        TLayoutDokument& doc = Window.Document();
        auto field = CreateFieldOfType(type, doc.View());
        TFeldBasis* f = DocFakes::Place(field.get(), doc.Sheet().GetBereich(0), left, top, width, height);
        doc.Felder().Add(std::move(field));
        return f;
    }

    ~PaintWindow() override { EtikettenPool().SetFolder(FOldFolder); }

    QImage Paint()
    {
        TPreview* view = Window.LayoutWindow().PageView();
        Window.LayoutWindow().InvalidatePage();
        view->PaintNow();
        QImage screen = view->ScreenImage().convertToFormat(QImage::Format_ARGB32);
        screen.setDevicePixelRatio(1);
        return screen;
    }

    // The pixel of a point in sheet units.
    QRgb At(const QImage& screen, double x, double y)
    {
        const QPointF p = Window.LayoutWindow().PageView()->SheetTransform().map(QPointF(x, y));
        return TestSupport::PixelAt(screen, int(p.x()), int(p.y()));
    }

    // How many pixels of the rectangle (sheet units) pass the test.
    int Count(const QImage& screen, const QRectF& sheetRect, bool (*test)(QRgb))
    {
        const QRect r =
            Window.LayoutWindow().PageView()->SheetTransform().mapRect(sheetRect).toRect().intersected(screen.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(screen.pixel(x, y)) ? 1 : 0;
        return n;
    }

    QTemporaryDir FCatalogue;
    QString FOldFolder;
    EditorTest::NoPrinterPage NoPrinter;
    TFrmMain Window{{}};
};

} // namespace

TEST_F(PaintWindow, SheetViewHatchesTheUnprintableStripsOfThePrinter)
{
    FakeSheetPrinter printer;
    printer.Left = 150;
    printer.Top = 100;
    printer.Right = 0;
    printer.Bottom = 200;
    const TEtikettenBlatt& format = Window.Document().Sheet().Format();
    printer.PageWidth = format.BlattBreite;
    printer.PageHeight = format.BlattHoehe;
    const PrinterRegistration registration(&printer);
    Window.Tabs().setCurrentIndex(Window.Tabs().count() - 1);
    ASSERT_TRUE(Window.State().SheetView());
    // The window shows the whole sheet, so that every strip is on the screen.
    Window.Zoom().SetZoom(100);
    Window.LayoutWindow().PageView()->SetScrollY(0);

    const double w = format.BlattBreite;
    const double h = format.BlattHoehe;
    const QRectF left(10, 300, 120, 400);
    const QRectF top(600, 10, 400, 70);
    const QRectF right(w - 100, 300, 90, 400);
    const QRectF bottom(600, h - 180, 400, 160);
    const QRectF middle(w / 2 - 200, h / 2 - 200, 400, 400);

    Window.ViewActions().AcAnzeigeMarkB->setChecked(false);
    QImage screen = Paint();
    for (const QRectF& strip : {left, top, right, bottom, middle})
        EXPECT_EQ(Count(screen, strip, IsYellow), 0) << "without the option nothing is hatched";

    Window.ViewActions().AcAnzeigeMarkB->setChecked(true);
    screen = Paint();
    EXPECT_GT(Count(screen, left, IsYellow), 40);
    EXPECT_GT(Count(screen, top, IsYellow), 40);
    EXPECT_GT(Count(screen, bottom, IsYellow), 40);
    EXPECT_EQ(Count(screen, right, IsYellow), 0) << "no right margin";
    EXPECT_EQ(Count(screen, middle, IsYellow), 0);

    // An area view never shows the printer's margin.
    Window.Tabs().setCurrentIndex(0);
    screen = Paint();
    EXPECT_EQ(Count(screen, QRectF(10, 10, 120, 300), IsYellow), 0);
}

TEST_F(PaintWindow, SheetViewWithoutPrinterShowsNoMargin)
{
    const PrinterRegistration none(nullptr);
    Window.Tabs().setCurrentIndex(Window.Tabs().count() - 1);
    Window.ViewActions().AcAnzeigeMarkB->setChecked(true);
    const QImage screen = Paint();
    EXPECT_EQ(Count(screen, QRectF(0, 0, 200, 600), IsYellow), 0);
}

// The text path editor of a text field and the text rectangle editor of a shape field: the page
// is greyed, and the editor's dark red editing rectangle lies on top of it around the field.
TEST_F(PaintWindow, TextEditorsDrawOverTheGreyedPage)
{
    struct Case {
        int Type;
        bool PathMode;
    };
    for (const Case c : {Case{ftText, true}, Case{ftShape, false}}) {
        SCOPED_TRACE(c.Type);
        Window.NewLayout();
        TFeldBasis* area = AddField(ftFlaeche, 100, 100, 300, 200);
        TFeldBasis* edited = AddField(c.Type, 500, 100, 300, 200);
        TLayoutDokument& doc = Window.Document();
        doc.Selection().Select(edited, true);
        doc.Selection().SetCurrent(edited);
        ASSERT_EQ(doc.Selection().Current(), edited);

        // Before: the area's fill is blue.
        QImage screen = Paint();
        const QRgb before = At(screen, area->GetLeft() + 150, area->GetTop() + 100);
        EXPECT_GT(qBlue(before), qRed(before) + 100) << std::hex << before;
        const QRectF around(edited->GetLeft() - 30, edited->GetTop() - 30, edited->GetWidth() + 60,
                            edited->GetHeight() + 60);

        Window.State().StartTextEditing(c.PathMode);
        screen = Paint();
        const QRgb greyed = At(screen, area->GetLeft() + 150, area->GetTop() + 100);
        EXPECT_TRUE(IsGreyed(greyed)) << std::hex << greyed;
        // Everything below is grey: dark red is the editor's editing rectangle.
        EXPECT_GT(Count(screen, around, IsMaroon), 20) << "the editing rectangle";
        EXPECT_EQ(Count(screen, QRectF(area->GetLeft(), area->GetTop(), 300, 200), IsMaroon), 0);

        // A zoom drops the greyed picture: it is made again for the new zoom, so that the area
        // shows greyed at its new place (the old picture has the white label there).
        Window.Zoom().SetZoom(200);
        ASSERT_EQ(Window.LayoutWindow().Zoom(), 200);
        Window.LayoutWindow().PageView()->SetScrollX(0);
        Window.LayoutWindow().PageView()->SetScrollY(0);
        screen = Paint();
        const QRgb zoomed = At(screen, area->GetLeft() + 150, area->GetTop() + 100);
        EXPECT_TRUE(IsGreyed(zoomed)) << std::hex << zoomed;
        const QRgb zoomedCorner = At(screen, area->GetLeft() + 280, area->GetTop() + 180);
        EXPECT_TRUE(IsGreyed(zoomedCorner)) << std::hex << zoomedCorner;

        Window.State().EndTextEditing();
        screen = Paint();
        const QRgb after = At(screen, area->GetLeft() + 150, area->GetTop() + 100);
        EXPECT_GT(qBlue(after), qRed(after) + 100) << "the page is in colour again " << std::hex << after;
        Window.Zoom().SetZoom(100);
    }
}

TEST_F(PaintWindow, APaintEndsTheEditSequence)
{
    Window.Document().SetDragOutline(true);
    Paint();
    EXPECT_FALSE(Window.Document().DragOutline());
}

// Zooming in keeps a current field on the page in view: the bars scroll to centre it; at 100 %,
// or for a field beyond the page, nothing scrolls.
TEST_F(PaintWindow, ZoomFollowsTheCurrentFieldAbove100)
{
    struct Case {
        int Zoom;
        float Left;
        bool Follows;
    };
    for (const Case c : {Case{400, 1500, true}, Case{100, 1500, false}, Case{400, 3000, false}}) {
        SCOPED_TRACE(testing::Message() << c.Zoom << " " << c.Left);
        Window.NewLayout();
        TFeldBasis* field = AddField(ftFlaeche, c.Left, 900, 200, 100);
        Window.Document().Selection().Select(field, true);
        Window.Document().Selection().SetCurrent(field);
        Window.Zoom().SetZoom(150);
        Window.LayoutWindow().HorzScrollBar()->Scroll(scEndScroll, 0);
        Window.LayoutWindow().VertScrollBar()->Scroll(scEndScroll, 0);
        Window.Zoom().SetZoom(c.Zoom);
        ASSERT_EQ(Window.LayoutWindow().Zoom(), c.Zoom);
        const TPreview* view = Window.LayoutWindow().PageView();
        EXPECT_EQ(view->ScrollX() > 0, c.Follows) << view->ScrollX();
        EXPECT_EQ(view->ScrollY() > 0, c.Follows) << view->ScrollY();
        if (c.Follows) {
            // The field's centre lies in the middle of the visible part of the page.
            const QPointF centre = view->SheetTransform().map(QPointF(c.Left + 100, 950));
            EXPECT_NEAR(centre.x(), view->width() / 2.0, view->width() / 8.0);
            EXPECT_NEAR(centre.y(), view->height() / 2.0, view->height() / 8.0);
        }
    }
}
