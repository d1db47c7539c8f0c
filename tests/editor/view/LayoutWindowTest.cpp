// The page view (layout, mapping, buffers, inverting outlines, pointer and drop), the scroll
// bar of the layout window and the layout window (arrangement, scroll ranges, zoom, rulers,
// markers).
#include "NoPrinterPage.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/Preview.h"
#include "editor/view/ScrollBar95.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <cmath>

#include "TestSupport.h"

using TestSupport::PixelAt;

namespace {

// No printer page in these tests: the user page alone decides.
// The page view with its drop handlers reachable (the window system's drag and drop cannot be
// driven offscreen).
class TTestPreview : public TPreview {
public:
    using TPreview::dragEnterEvent;
    using TPreview::dropEvent;
};

// A shown page view of the size with a user page, in tenths of a millimetre.
struct TView {
    TNoPrinterPage noPrinter;
    TTestPreview view;
    TView(int w, int h, int pageW, int pageH, int zoom = 100)
    {
        view.SetUnitsPerMM(10);
        view.resize(w, h);
        view.SetUserPage(pageH, pageW, 0, 0);
        view.SetZoom(zoom);
        view.show();
    }
};

QPoint MapToPixel(const TPreview& v, double sx, double sy)
{
    const QPointF p = v.SheetTransform().map(QPointF(sx, sy));
    return QPoint(GpRound(p.x()), GpRound(p.y()));
}

QMimeData* FileData(const QStringList& files)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    return data;
}

constexpr unsigned White = 0xFFFFFFFF;
constexpr unsigned ThemedBlue = 0xFFE1F2FF;

} // namespace

// --- page layout -----------------------------------------------------------------------------

TEST(Preview, ClampsZoomAndUserPage)
{
    TView v(300, 200, 210, 140);
    v.view.SetZoom(30);
    EXPECT_EQ(v.view.Zoom(), 50);
    v.view.SetZoom(50);
    EXPECT_EQ(v.view.Zoom(), 50);
    v.view.SetUserWidth(0);
    v.view.SetUserHeight(-7);
    EXPECT_EQ(v.view.UserWidth(), 1);
    EXPECT_EQ(v.view.UserHeight(), 1);
    v.view.SetUserPage(0, 0, 0, 0);
    EXPECT_EQ(v.view.UserWidth(), 1);
    EXPECT_EQ(v.view.UserHeight(), 1);
}

TEST(Preview, PageLayoutTable)
{
    const struct {
        int w, h, pageW, pageH, zoom;
        bool centered;
        QRect pageRect;
        double zoomedPerMM;
    } cases[] = {
        // 400 / 300 is narrower than 210 / 140: the width fits (400 x 266.67).
        {408, 308, 210, 140, 100, true, QRect(4, 21, 400, 267), 266.6667 / 140},
        {408, 308, 210, 140, 100, false, QRect(0, 0, 400, 267), 266.6667 / 140},
        // A tall page fits by its height: 300 high, 300 * 100 / 200 wide.
        {408, 308, 100, 200, 100, true, QRect(GpRound((408 - 150) / 2.0), 4, 150, 300), 300.0 / 200},
        // Larger than the control: the page rectangle is the control.
        {408, 308, 210, 140, 200, true, QRect(0, 0, 408, 308), 2 * 266.6667 / 140},
        {408, 308, 210, 140, 400, false, QRect(0, 0, 408, 308), 4 * 266.6667 / 140},
        // Half size, centred.
        {408, 308, 210, 140, 50, true, QRect(104, 87, 200, 133), 0.5 * 266.6667 / 140},
    };
    for (const auto& c : cases) {
        TView v(c.w, c.h, c.pageW, c.pageH, c.zoom);
        v.view.SetCentered(c.centered);
        EXPECT_EQ(v.view.PageRect(), c.pageRect) << c.pageW << "x" << c.pageH << " @" << c.zoom;
        EXPECT_NEAR(v.view.ZoomedPixelsPerMM(), c.zoomedPerMM, 1e-3);
        EXPECT_TRUE(v.view.rect().contains(v.view.PageRect()));
    }
}

TEST(Preview, TooSmallControlKeepsLastLayout)
{
    TView v(200, 150, 210, 140);
    const QRect before = v.view.PageRect();
    v.view.resize(200, 8);
    EXPECT_EQ(v.view.PageRect(), before);
    v.view.resize(5, 3);
    EXPECT_EQ(v.view.PageRect(), before);
    EXPECT_GT(v.view.PixelsPerMMX(), 0);
}

TEST(Preview, PrinterPageComesFromThePrinterSource)
{
    TNoPrinterPage guard;
    static bool selected = false;
    PreviewPrinterPageProc = [](TPrinterPageInfo& info) {
        if (!selected)
            return false;
        info = {210.4, 297.2, 4.6, 5.2, 200, 285};
        return true;
    };
    TPreview view;
    EXPECT_FALSE(view.PrinterPage()); // none selected at creation
    view.SetPrinterPage(true);
    EXPECT_FALSE(view.PrinterPage()) << "refused without a selected printer";
    selected = true;
    view.SetPrinterPage(true);
    ASSERT_TRUE(view.PrinterPage());
    EXPECT_EQ(view.PageWidthMM(), 210);
    EXPECT_EQ(view.PageHeightMM(), 297);
    EXPECT_EQ(view.PrintOffsetXMM(), 5);
    EXPECT_EQ(view.PrintOffsetYMM(), 5);
    EXPECT_EQ(view.PrintWidthMM(), 200);
    EXPECT_EQ(view.PrintHeightMM(), 285);
    // The user page does not apply while the printer page is shown.
    view.SetUserPage(50, 50, 0, 0);
    EXPECT_EQ(view.PageWidthMM(), 210);
    selected = false;
}

// --- mapping ----------------------------------------------------------------------------------

TEST(Preview, MappingRoundTripsAtEveryZoomAndScroll)
{
    TView v(640, 480, 210, 297);
    for (int zoom : {50, 75, 100, 150, 200, 333, 400}) {
        v.view.SetZoom(zoom);
        for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 0), QPoint(0, 211), QPoint(515, 1203)}) {
            v.view.SetScrollX(scroll.x());
            v.view.SetScrollY(scroll.y());
            // Pixel -> sheet -> pixel lands on the same pixel or its neighbour.
            for (int px = 0; px < 640; px += 37)
                for (int py = 0; py < 480; py += 41) {
                    const int sx = v.view.PixelToSheetX(px), sy = v.view.PixelToSheetY(py);
                    const QPoint back = MapToPixel(v.view, sx, sy);
                    ASSERT_LE(std::abs(back.x() - px), 1) << zoom << " " << px << "," << py;
                    ASSERT_LE(std::abs(back.y() - py), 1) << zoom << " " << px << "," << py;
                }
            // Sheet -> pixel -> sheet is off by no more than a pixel's worth of units.
            const double unitsPerPixel = 10 / v.view.ZoomedPixelsPerMM();
            const double tolerance = std::max(1.0, std::ceil(unitsPerPixel));
            for (int sx = 0; sx <= 2100; sx += 173)
                for (int sy = 0; sy <= 2970; sy += 211) {
                    const QPoint p = MapToPixel(v.view, sx, sy);
                    ASSERT_LE(std::abs(v.view.PixelToSheetX(p.x()) - sx), tolerance) << zoom << " " << sx;
                    ASSERT_LE(std::abs(v.view.PixelToSheetY(p.y()) - sy), tolerance) << zoom << " " << sy;
                }
        }
    }
}

TEST(Preview, MappingOfTheVisiblePageAndPrintableArea)
{
    TNoPrinterPage guard;
    TPreview view;
    view.SetUnitsPerMM(10);
    view.resize(228, 168); // 220 x 160 fit: 210 x 140 mm at 220/210 px per mm is 146.67 high
    view.SetUserPage(140, 210, 10, 5);
    const TRect visible = view.GetVisiblePageRect();
    EXPECT_EQ(visible.Left, 0);
    EXPECT_EQ(visible.Top, 0);
    EXPECT_NEAR(visible.Right, 2100, 5);
    EXPECT_NEAR(visible.Bottom, 1400, 5);
    const TRect print = view.GetPrintRectSheet();
    EXPECT_NEAR(print.Left, 100, 5);
    EXPECT_NEAR(print.Top, 50, 5);
    EXPECT_NEAR(print.Right, 2000, 5);
    EXPECT_NEAR(print.Bottom, 1350, 5);
    // The printable area in sheet units does not move with the scroll position.
    view.SetZoom(300);
    const TRect before = view.GetPrintRectSheet();
    view.SetScrollX(120);
    view.SetScrollY(80);
    const TRect after = view.GetPrintRectSheet();
    EXPECT_EQ(before.Left, after.Left);
    EXPECT_EQ(before.Top, after.Top);
    // Offsets of the visible page: the scroll offsets as sheet distances.
    const TRect offsets = view.GetVisiblePageOffsets();
    EXPECT_NEAR(offsets.Left, -GpRound(120 * 10 / view.ZoomedPixelsPerMM()), 1);
    EXPECT_NEAR(offsets.Top, -GpRound(80 * 10 / view.ZoomedPixelsPerMM()), 1);
    // Sizes: 100 units (10 mm) are 10 zoomed millimetres of pixels.
    EXPECT_EQ(view.SheetToPixelSizeX(100), GpRound(10 * view.PixelsPerMMX() * 3));
    EXPECT_EQ(view.SheetToPixelSizeY(100), GpRound(10 * view.PixelsPerMMY() * 3));
}

TEST(Preview, PaintsTheOwnersDrawingWhereThePointerFindsIt)
{
    TView v(420, 300, 210, 140, 150);
    v.view.SetScrollX(60);
    v.view.SetScrollY(25);
    v.view.OnPaint = [](TPreview* sender) {
        QPainter* p = sender->GetBufferCanvas();
        ASSERT_NE(p, nullptr);
        p->fillRect(QRectF(500, 300, 200, 100), Qt::black); // sheet units
    };
    v.view.PaintNow();
    const QImage& screen = v.view.ScreenImage();
    // The middle of the rectangle, found through the pointer mapping.
    const QPoint inside = MapToPixel(v.view, 600, 350);
    EXPECT_NEAR(v.view.PixelToSheetX(inside.x()), 600, 10 / v.view.ZoomedPixelsPerMM() + 1);
    EXPECT_EQ(PixelAt(screen, inside.x(), inside.y()), 0xFF000000u);
    const QPoint outside = MapToPixel(v.view, 450, 350);
    EXPECT_EQ(PixelAt(screen, outside.x(), outside.y()), White);
    EXPECT_EQ(v.view.GetBufferCanvas(), nullptr) << "only while painting";
}

TEST(Preview, PaintingFailureIsReportedAndTheViewStaysUsable)
{
    TView v(200, 150, 210, 140);
    int calls = 0;
    v.view.OnPaint = [&](TPreview*) {
        ++calls;
        throw std::runtime_error("kaputt");
    };
    v.view.PaintNow();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(v.view.Painting());
    v.view.OnPaint = nullptr;
    v.view.InvalidateAll();
    v.view.PaintNow();
    const QPoint mid = v.view.PageRect().center();
    EXPECT_EQ(PixelAt(v.view.ScreenImage(), mid.x(), mid.y()), White);
}

// --- surroundings ------------------------------------------------------------------------------

TEST(Preview, SurroundingsAndUnprintableMargin)
{
    TView v(300, 220, 210, 140);
    v.view.SetUserPage(140, 210, 20, 20);
    v.view.SetShowPrintRect(true);
    v.view.PaintNow();
    const QRect page = v.view.PageRect();
    const QRect print = v.view.PrintRect();
    ASSERT_LT(page.left() + 3, print.left());
    // Themed: the margin is light blue, never hatched.
    for (int y = page.top() + 1; y < print.top(); ++y)
        for (int x = page.left() + 1; x < page.right(); ++x)
            ASSERT_EQ(PixelAt(v.view.ScreenImage(), x, y), ThemedBlue) << x << "," << y;
    EXPECT_EQ(PixelAt(v.view.ScreenImage(), print.center().x(), print.center().y()), White);

    // Classic look: surroundings in the control's colour, the margin hatched red on white.
    v.view.SetThemed(false);
    v.view.SetColor(0x00808080);
    v.view.PaintNow();
    int red = 0, white = 0;
    for (int y = page.top(); y < print.top(); ++y)
        for (int x = page.left(); x <= page.right(); ++x) {
            const unsigned c = PixelAt(v.view.ScreenImage(), x, y);
            red += c == 0xFFFF0000u;
            white += c == White;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, red);
    EXPECT_EQ(PixelAt(v.view.ScreenImage(), 1, 1), 0xFF808080u);
}

// --- inverting outlines -----------------------------------------------------------------------

TEST(Preview, InvertingOutlineDrawnTwiceIsGone)
{
    TView v(320, 240, 210, 140, 150);
    v.view.SetScrollX(40);
    v.view.PaintNow();
    const QImage before = v.view.ScreenImage().copy();
    const TGPRectF rect{300, 200, 611, 377};
    for (auto draw : {&TPreview::DrawXorRect, &TPreview::DrawXorRectBlack}) {
        (v.view.*draw)(rect);
        const QImage once = v.view.ScreenImage().copy();
        EXPECT_GT(TestSupport::CompareImages(once, before, 0).differingPixels, 40);
        (v.view.*draw)(rect);
        EXPECT_EQ(TestSupport::CompareImages(v.view.ScreenImage(), before, 0).differingPixels, 0);
    }
    // The blue outline on the white page is blue; the back buffer never sees it.
    v.view.DrawXorRect(rect);
    const QPoint corner = MapToPixel(v.view, 300, 200);
    bool blue = false;
    for (int dx = 0; dx < 4; ++dx)
        blue |= PixelAt(v.view.ScreenImage(), corner.x() + dx, corner.y()) == 0xFF0000FFu;
    EXPECT_TRUE(blue);
    EXPECT_EQ(TestSupport::CompareImages(v.view.BufferImage(), before, 0).differingPixels, 0);
    // A repaint of its region wipes it.
    v.view.InvalidateSheetRect(rect);
    v.view.PaintNow();
    EXPECT_EQ(TestSupport::CompareImages(v.view.ScreenImage(), before, 0).differingPixels, 0);
}

TEST(Preview, PageMappingOutsidePaintDrawsOnTheScreen)
{
    TView v(320, 240, 210, 140);
    v.view.PaintNow();
    {
        TPageMapping mapping(&v.view);
        ASSERT_NE(mapping.Painter(), nullptr);
        mapping.Painter()->fillRect(QRectF(1000, 700, 50, 50), Qt::black);
        // No second painter while one is out.
        EXPECT_EQ(v.view.BeginPageMapping(), nullptr);
    }
    const QPoint p = MapToPixel(v.view, 1025, 725);
    EXPECT_EQ(PixelAt(v.view.ScreenImage(), p.x(), p.y()), 0xFF000000u);
    EXPECT_EQ(PixelAt(v.view.BufferImage(), p.x(), p.y()), White);
    // While the owner paints, the view answers none.
    bool answered = true;
    v.view.OnPaint = [&](TPreview* s) { answered = s->BeginPageMapping() != nullptr; };
    v.view.InvalidateAll();
    v.view.PaintNow();
    EXPECT_FALSE(answered);
}

// --- pointer and drop ---------------------------------------------------------------------------

TEST(Preview, PointerEventsInSheetUnitsOrPixels)
{
    TView v(420, 300, 210, 140, 200);
    v.view.SetScrollX(123);
    v.view.SetScrollY(45);
    QPoint down, up, moved;
    TShiftState downShift = 0;
    int clicks = 0, doubles = 0;
    v.view.OnMouseDown = [&](TPreview*, Qt::MouseButton, TShiftState s, int x, int y) {
        down = {x, y};
        downShift = s;
    };
    v.view.OnMouseUp = [&](TPreview*, Qt::MouseButton, TShiftState, int x, int y) { up = {x, y}; };
    v.view.OnMouseMove = [&](TPreview*, TShiftState, int x, int y) { moved = {x, y}; };
    v.view.OnClick = [&](TPreview*) { ++clicks; };
    v.view.OnDblClick = [&](TPreview*) { ++doubles; };
    const QPoint pixel(150, 90);
    QTest::mousePress(&v.view, Qt::LeftButton, Qt::ShiftModifier, pixel);
    EXPECT_EQ(down, QPoint(v.view.PixelToSheetX(150), v.view.PixelToSheetY(90)));
    EXPECT_TRUE(downShift & ssShift);
    EXPECT_TRUE(downShift & ssLeft);
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, pixel);
    EXPECT_EQ(up, down);
    EXPECT_EQ(clicks, 1);
    QTest::mouseMove(&v.view, QPoint(30, 40));
    EXPECT_EQ(moved, QPoint(v.view.PixelToSheetX(30), v.view.PixelToSheetY(40)));
    QTest::mouseDClick(&v.view, Qt::LeftButton, {}, pixel);
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(downShift & ssDouble);

    v.view.SetRawMousePos(true);
    QTest::mousePress(&v.view, Qt::RightButton, {}, pixel);
    EXPECT_EQ(down, pixel);
    QTest::mouseRelease(&v.view, Qt::RightButton, {}, pixel);
}

TEST(Preview, DropReportsThePointerDownPosition)
{
    TView v(420, 300, 210, 140, 250);
    v.view.SetScrollX(77);
    v.view.SetScrollY(131);
    v.view.SetAcceptFiles(true);
    QPoint down, dropped(-1, -1);
    QStringList files;
    bool refuse = false;
    v.view.OnMouseDown = [&](TPreview*, Qt::MouseButton, TShiftState, int x, int y) { down = {x, y}; };
    v.view.OnAcceptFiles = [&](TPreview*, const QStringList& f, bool& accept) {
        EXPECT_TRUE(accept);
        accept = !refuse;
    };
    v.view.OnDropFiles = [&](TPreview*, const QStringList& f, const QPoint& p) {
        files = f;
        dropped = p;
    };
    const QPoint pixel(211, 97);
    QTest::mousePress(&v.view, Qt::LeftButton, {}, pixel);
    QTest::mouseRelease(&v.view, Qt::LeftButton, {}, pixel);
    std::unique_ptr<QMimeData> data(FileData({"/tmp/a.png", "/tmp/b.wmf"}));
    QDragEnterEvent enter(pixel, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    v.view.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(pixel), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    drop.ignore();
    v.view.dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(dropped, down);
    EXPECT_EQ(files, QStringList({"/tmp/a.png", "/tmp/b.wmf"}));

    // Refused by the owner: the drop is finished but not reported.
    refuse = true;
    dropped = {-1, -1};
    QDropEvent again(QPointF(pixel), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    again.ignore();
    v.view.dropEvent(&again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_EQ(dropped, QPoint(-1, -1));

    // Raw positions report the pixel.
    refuse = false;
    v.view.SetRawMousePos(true);
    QDropEvent raw(QPointF(pixel), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    v.view.dropEvent(&raw);
    EXPECT_EQ(dropped, pixel);

    // Without AcceptFiles nothing is offered.
    v.view.SetAcceptFiles(false);
    QDragEnterEvent refused(pixel, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    v.view.dragEnterEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
}

// --- high-density screens -------------------------------------------------------------------------

// Runs in a child process of this program with a scale factor of 2 (see the next test).
TEST(PreviewHiDpi, Child)
{
    ASSERT_EQ(qEnvironmentVariable("TAFELWERK_HIDPI_CHILD"), "1") << "runs as the child of BufferAtTheDevicePixelRatio";
    TView v(200, 150, 210, 140);
    ASSERT_EQ(v.view.devicePixelRatioF(), 2.0);
    v.view.OnPaint = [](TPreview* s) {
        // A line half a pixel wide at this zoom: only the doubled buffer can show it.
        s->GetBufferCanvas()->fillRect(QRectF(1000, 100, 5, 800), Qt::black);
    };
    v.view.PaintNow();
    const QImage& buffer = v.view.BufferImage();
    EXPECT_EQ(buffer.size(), QSize(400, 300));
    EXPECT_EQ(buffer.devicePixelRatio(), 2.0);
    // Mapping stays in control pixels; the buffer has two device pixels for each.
    const QPointF p = v.view.SheetTransform().map(QPointF(1002.5, 500));
    const int dx = int(std::floor(p.x() * 2)), dy = int(std::floor(p.y() * 2));
    EXPECT_EQ(PixelAt(buffer, dx, dy), 0xFF000000u);
    EXPECT_EQ(PixelAt(buffer, dx + 3, dy), White);
    EXPECT_EQ(PixelAt(buffer, dx - 3, dy), White);
}

TEST(PreviewHiDpi, BufferAtTheDevicePixelRatio)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAFELWERK_HIDPI_CHILD", "1");
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PreviewHiDpi.Child"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

// --- scroll bar ------------------------------------------------------------------------------------

TEST(ScrollBar95, LimitsAndCodes)
{
    TScrollBar95 bar(Qt::Horizontal);
    std::vector<std::pair<TScrollCode, int>> seen;
    bar.OnScroll = [&](QObject*, TScrollCode code, int& pos) { seen.emplace_back(code, pos); };
    bar.SetPageSize(30);
    bar.SetMax(100);
    const struct {
        int wanted, expected;
    } positions[] = {{0, 0}, {50, 50}, {71, 71}, {72, 71}, {500, 71}, {-20, 0}};
    for (const auto& c : positions) {
        bar.SetPosition(c.wanted);
        EXPECT_EQ(bar.Position(), c.expected) << c.wanted;
        EXPECT_EQ(seen.back(), std::make_pair(scPosition, c.expected));
    }
    // A smaller maximum first moves the position back.
    bar.SetPosition(71);
    bar.SetMax(60);
    EXPECT_EQ(bar.Position(), 31);
    EXPECT_EQ(bar.Max(), 60);
    // A larger page moves it back too.
    bar.SetPageSize(50);
    EXPECT_EQ(bar.Position(), 11);
    // A maximum below the page puts the position at 0.
    bar.SetMax(40);
    bar.SetPosition(25);
    EXPECT_EQ(bar.Position(), 0);
    // The handler may change the position.
    bar.SetMax(1000);
    bar.OnScroll = [](QObject*, TScrollCode, int& pos) { pos = pos / 100 * 100; };
    bar.SetPosition(456);
    EXPECT_EQ(bar.Position(), 400);
}

TEST(ScrollBar95, UserActionsEndTheScroll)
{
    TScrollBar95 bar(Qt::Horizontal);
    bar.resize(200, 15);
    bar.SetPageSize(20);
    bar.SetMax(200);
    bar.SetSmallChange(3);
    bar.SetLargeChange(17);
    std::vector<std::pair<TScrollCode, int>> seen;
    bar.OnScroll = [&](QObject*, TScrollCode code, int& pos) { seen.emplace_back(code, pos); };
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    const std::vector<std::pair<TScrollCode, int>> expected = {
        {scLineDown, 3}, {scEndScroll, 3}, {scPageDown, 20}, {scEndScroll, 20},
        {scPageUp, 3},   {scEndScroll, 3}, {scBottom, 181},  {scEndScroll, 181},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(bar.value(), 181);
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    bar.SetFocus(true);
    EXPECT_NE(bar.focusPolicy(), Qt::NoFocus);
}

// --- layout window ---------------------------------------------------------------------------------

namespace {

struct TWindow {
    TNoPrinterPage noPrinter;
    TLayoutWindow window;
    TWindow(int w, int h, int pageW, int pageH)
    {
        window.SetUnitsPerMM(10);
        window.resize(w, h);
        window.SetUserPage(pageH, pageW, 0, 0);
        window.show();
    }
    TPreview& View() { return *window.PageView(); }
};

} // namespace

TEST(LayoutWindow, Arrangement)
{
    TWindow w(500, 400, 210, 140);
    // Raised outer bevel of 1, rulers of 24, no inner bevel.
    EXPECT_EQ(w.window.ClientRect(), QRect(1, 1, 498, 398));
    EXPECT_EQ(w.window.HorzScrollBar()->geometry(), QRect(25, 384, 498 + 1 - 25 - 2, 13));
    EXPECT_EQ(w.window.VertScrollBar()->geometry(), QRect(499 - 15, 25, 13, 399 - 25 - 15));
    EXPECT_EQ(w.View().geometry(), QRect(26, 26, 499 - 17 - 25 - 2, 399 - 17 - 25 - 2));
    EXPECT_EQ(w.window.HorzRulerStrip().left(), w.View().x());
    EXPECT_EQ(w.window.HorzRulerStrip().right(), w.View().geometry().right());
    EXPECT_EQ(w.window.HorzRulerStrip().top(), 2);
    // Without rulers the page view takes their room.
    w.window.SetShowRuler(false);
    EXPECT_EQ(w.View().geometry().topLeft(), QPoint(2, 2));
    // An inner bevel takes its width on every side.
    w.window.SetBevelInner(bvLowered);
    EXPECT_EQ(w.View().geometry().topLeft(), QPoint(3, 3));
}

TEST(LayoutWindow, ZoomScrollRangesAndLimits)
{
    TWindow w(500, 400, 210, 140);
    w.window.SetZoom(30);
    EXPECT_EQ(w.window.Zoom(), 50);
    EXPECT_EQ(w.View().Zoom(), 50);
    // At a zoom where the page fits, the bars are off and at 0.
    for (int zoom : {50, 100}) {
        w.window.SetZoom(zoom);
        EXPECT_FALSE(w.window.HorzScrollBar()->isEnabled()) << zoom;
        EXPECT_FALSE(w.window.VertScrollBar()->isEnabled()) << zoom;
        EXPECT_EQ(w.window.HorzScrollBar()->Position(), 0);
        EXPECT_EQ(w.View().ScrollX(), 0);
    }
    // At 400 % both bars work and never pass Max - page + 1.
    w.window.SetZoom(400);
    TScrollBar95* h = w.window.HorzScrollBar();
    TScrollBar95* v = w.window.VertScrollBar();
    ASSERT_TRUE(h->isEnabled());
    ASSERT_TRUE(v->isEnabled());
    EXPECT_EQ(h->Max(), w.View().PrintRect().width());
    EXPECT_EQ(h->PageSize(), w.View().width());
    EXPECT_EQ(h->SmallChange(), w.View().width() / 10);
    EXPECT_EQ(h->LargeChange(), w.View().width() / 2);
    for (int i = 0; i < 40; ++i) {
        h->triggerAction(QAbstractSlider::SliderPageStepAdd);
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        ASSERT_LE(h->Position(), h->Max() - h->PageSize() + 1);
        ASSERT_LE(v->Position(), v->Max() - v->PageSize() + 1);
    }
    EXPECT_EQ(h->Position(), h->Max() - h->PageSize() + 1);
    EXPECT_EQ(w.View().ScrollX(), h->Position());
    EXPECT_EQ(w.View().ScrollY(), v->Position());
    // Back to 100 %: positions fall back to 0.
    w.window.SetZoom(100);
    EXPECT_EQ(h->Position(), 0);
    EXPECT_EQ(w.View().ScrollX(), 0);
}

TEST(LayoutWindow, PageMovesAtTheEndOfAScrollUnlessRulersFollow)
{
    TWindow w(500, 400, 210, 140);
    w.window.SetZoom(300);
    std::vector<TScrollCode> codes;
    w.window.OnHorzScroll = [&](TScrollBar95*, TScrollCode code, int) { codes.push_back(code); };
    TScrollBar95* h = w.window.HorzScrollBar();
    h->Scroll(scTrack, 80);
    EXPECT_EQ(w.View().ScrollX(), 0) << "a drag does not move the page";
    h->Scroll(scEndScroll, 80);
    EXPECT_EQ(w.View().ScrollX(), 80);
    w.window.SetUpdateRuler(true);
    h->Scroll(scTrack, 120);
    EXPECT_EQ(w.View().ScrollX(), 120);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{scTrack, scEndScroll, scTrack}));
    // A small step: Shift for the horizontal bar.
    w.window.ScrollBySmallStep(ssShift, true);
    EXPECT_EQ(h->Position(), 120 + h->SmallChange());
    const int vBefore = w.window.VertScrollBar()->Position();
    w.window.ScrollBySmallStep(0, true);
    EXPECT_EQ(w.window.VertScrollBar()->Position(), vBefore + w.window.VertScrollBar()->SmallChange());
    EXPECT_EQ(w.View().ScrollY(), w.window.VertScrollBar()->Position());
}

TEST(LayoutWindow, OptimalZoom)
{
    TWindow w(500, 400, 210, 140);
    EXPECT_EQ(w.window.OptimalZoom(50, 30), 420);
    EXPECT_EQ(w.window.OptimalZoom(210, 140), 100);
    EXPECT_EQ(w.window.OptimalZoom(250, 100), 84);
}

TEST(LayoutWindow, RulerGrading)
{
    TWindow w(600, 450, 210, 297);
    const TLayoutWindow::TRulerScale fine = w.window.HorzRulerScale();
    EXPECT_EQ(fine.Step, 1);
    EXPECT_EQ(fine.Minor, 5);
    EXPECT_EQ(fine.Long, 10);
    EXPECT_EQ(w.window.VertRulerScale().Step, 1);
    // 600 mm wide, shrunk so that 20 mm are narrower than "00000": 10 mm steps.
    w.window.SetUserPage(300, 600, 0, 0);
    const double twentyMM = 20 * w.View().PixelsPerMMX();
    ASSERT_LT(twentyMM, QFontMetrics(w.window.font()).horizontalAdvance("00000"));
    const TLayoutWindow::TRulerScale coarse = w.window.HorzRulerScale();
    EXPECT_EQ(coarse.Step, 10);
    EXPECT_EQ(coarse.Minor, 50);
    // 50 mm on screen are wide enough for "00000": numbers and long ticks every 50 mm.
    ASSERT_GE(50 * w.View().PixelsPerMMX(), QFontMetrics(w.window.font()).horizontalAdvance("00000"));
    EXPECT_EQ(coarse.Number, 50);
    EXPECT_EQ(coarse.Long, 50);
    // Zoomed in far enough, the wide page is fine again.
    w.window.SetZoom(400);
    EXPECT_EQ(w.window.HorzRulerScale().Step, 1);
}

TEST(LayoutWindow, RulerTicksSitOnThePage)
{
    TWindow w(600, 450, 210, 297);
    w.window.SetZoom(200);
    w.window.HorzScrollBar()->Scroll(scEndScroll, 64);
    // The tick of a millimetre lies on the page view's pixel of that millimetre.
    for (int mm : {0, 10, 55, 120}) {
        const QPoint inView = MapToPixel(w.View(), mm * 10, 0);
        EXPECT_NEAR(w.window.RulerPixelX(mm), w.View().x() + inView.x(), 1) << mm;
    }
    // Painted: a long tick at 50 mm (a dark pixel just above the tick's bottom row).
    const QImage shot = w.window.grab().toImage();
    shot.save(TestSupport::OutputPath("editor/layout_window_200.png"));
    const int x = w.window.RulerPixelX(50);
    bool dark = false;
    for (int y = w.window.HorzRulerStrip().top(); y <= w.window.HorzRulerStrip().bottom(); ++y)
        dark |= qGray(shot.pixel(x, y)) < 60;
    EXPECT_TRUE(dark);
}

TEST(LayoutWindow, MarkersFollowThePointerInThePrintableArea)
{
    TWindow w(500, 400, 210, 140);
    std::vector<QPoint> moves;
    int leaving = 0;
    w.window.OnLayoutMouseMove = [&](TLayoutWindow*, TShiftState, int x, int y) { moves.emplace_back(x, y); };
    w.window.OnLayoutMouseLeaving = [&](TLayoutWindow*) { ++leaving; };
    const QPoint inside = w.View().PageRect().center();
    QTest::mouseMove(&w.View(), inside);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], QPoint(w.View().PixelToSheetX(inside.x()), w.View().PixelToSheetY(inside.y())));
    EXPECT_NEAR(w.window.HorzMarker(), w.View().x() + inside.x(), 1);
    EXPECT_NEAR(w.window.VertMarker(), w.View().y() + inside.y(), 1);
    EXPECT_TRUE(w.View().MouseCaptured());
    // The marker inverts the ruler under it.
    const QImage before = w.window.grab().toImage();
    QTest::mouseMove(&w.View(), inside + QPoint(0, 1)); // same column, the vertical marker moves
    const QImage after = w.window.grab().toImage();
    const QRect strip = w.window.VertRulerStrip();
    EXPECT_NE(before.copy(strip), after.copy(strip));
    // Outside the printable area (the surroundings above the page): no markers.
    const QPoint above(inside.x(), w.View().PageRect().top() - 3);
    ASSERT_GE(above.y(), 0);
    QTest::mouseMove(&w.View(), above);
    EXPECT_EQ(w.window.HorzMarker(), -1);
    EXPECT_EQ(w.window.VertMarker(), -1);
    EXPECT_EQ(moves.size(), 3u);
    // Leaving the page view while captured: both markers off and the owner told once.
    QTest::mouseMove(&w.View(), inside);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w.View(), &leave);
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(w.window.HorzMarker(), -1);
    EXPECT_FALSE(w.View().MouseCaptured());
    QCoreApplication::sendEvent(&w.View(), &leave);
    EXPECT_EQ(leaving, 1) << "not captured any more";
}

TEST(LayoutWindow, ForwardsTheViewAndTheEvents)
{
    TWindow w(400, 300, 210, 140);
    TLayoutView& asView = w.window;
    EXPECT_EQ(asView.UnitsPerMM(), 10);
    EXPECT_DOUBLE_EQ(asView.ZoomedPixelsPerMM(), w.View().ZoomedPixelsPerMM());
    int painted = 0, downs = 0;
    w.window.OnPaint = [&](TLayoutWindow* sender) {
        ++painted;
        EXPECT_NE(sender->GetBufferCanvas(), nullptr);
    };
    w.window.OnLayoutMouseDown = [&](TLayoutWindow*, Qt::MouseButton, TShiftState, int x, int y) {
        ++downs;
        EXPECT_EQ(x, w.View().PixelToSheetX(40));
    };
    w.window.InvalidatePage();
    w.View().PaintNow();
    EXPECT_EQ(painted, 1);
    QTest::mousePress(&w.View(), Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseRelease(&w.View(), Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_EQ(downs, 1);
    // The rubber band is the black inverting rectangle.
    const QImage before = w.View().ScreenImage().copy();
    w.window.DrawRubberBand(TGPRectF{200, 200, 400, 300});
    EXPECT_GT(TestSupport::CompareImages(w.View().ScreenImage(), before, 0).differingPixels, 0);
    w.window.DrawRubberBand(TGPRectF{200, 200, 400, 300});
    EXPECT_EQ(TestSupport::CompareImages(w.View().ScreenImage(), before, 0).differingPixels, 0);
}
