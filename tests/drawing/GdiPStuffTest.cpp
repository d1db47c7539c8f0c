// The drawing context on a widget, a bitmap and a printer page, the shared objects and the path,
// region and transform helpers (paths kept near a rectangle among them).
#include "drawing/GdiPStuff.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QWidget>

#include <cmath>
#include <functional>

namespace {

using TestSupport::ColorNear;

constexpr ARGB White = 0xFFFFFFFF;
constexpr ARGB Black = 0xFF000000;

ARGB Pixel(const QImage& image, int x, int y)
{
    return TestSupport::PixelAt(image, x, y);
}

// A widget that paints through a drawing context.
class TPaintWidget : public QWidget {
public:
    std::function<void(TMyGraphics&)> Paint;
    bool Clear = true;
    bool PixelUnit = false;
    float MMPerPixel = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        auto g = TMyGraphics::CreateCanvas(&painter, Clear, PixelUnit);
        MMPerPixel = g->MMPerPixel;
        if (Paint)
            Paint(*g);
    }
};

QImage Grab(TPaintWidget& w)
{
    w.resize(200, 120);
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(DrawingContext, CanvasInMillimetresHasOneWorldUnitPerPixel)
{
    ASSERT_EQ(ScreenPixelsPerInch(), 96);
    TPaintWidget w;
    w.Paint = [](TMyGraphics& g) {
        EXPECT_EQ(g.GetPageUnit(), TUnit::Millimeter);
        EXPECT_EQ(g.GetSmoothingMode(), TSmoothingMode::AntiAlias);
        EXPECT_EQ(g.GetTextRenderingHint(), TTextRenderingHint::AntiAlias);
        TGPPen pen(Black, 1);
        g.DrawLine(&pen, 10, 50.5f, 106, 50.5f); // 96 world units
    };
    const QImage img = Grab(w);
    EXPECT_NEAR(w.MMPerPixel, 0.2645833f, 1e-6);
    // A cleared canvas is opaque white; the line covers pixels 10 to 105.
    EXPECT_EQ(Pixel(img, 5, 5), White);
    EXPECT_EQ(Pixel(img, 10, 50), Black);
    EXPECT_EQ(Pixel(img, 105, 50), Black);
    EXPECT_EQ(Pixel(img, 106, 50), White);
    EXPECT_EQ(Pixel(img, 9, 50), White);
}

TEST(DrawingContext, CanvasInPixelsAndWithoutClearing)
{
    TPaintWidget w;
    w.PixelUnit = true;
    w.Clear = false;
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    w.setPalette(pal);
    w.Paint = [](TMyGraphics& g) {
        EXPECT_EQ(g.GetPageUnit(), TUnit::Pixel);
        SharedBrush->SetColor(0xFFFF0000);
        g.FillRectangle(SharedBrush, TGPRectF{20, 20, 10, 10});
    };
    const QImage img = Grab(w);
    EXPECT_EQ(Pixel(img, 5, 5), 0xFF0000FFu); // the widget's own background stays
    EXPECT_EQ(Pixel(img, 25, 25), 0xFFFF0000u);
}

TEST(DrawingContext, BitmapContextUsesPixelsAndDefaults)
{
    TGPBitmap bitmap(50, 50);
    auto g = TMyGraphics::CreateBitmap(&bitmap);
    EXPECT_EQ(g->GetPageUnit(), TUnit::Pixel);
    EXPECT_EQ(g->GetSmoothingMode(), TSmoothingMode::None);
    EXPECT_NEAR(g->MMPerPixel, 25.4f / 96, 1e-6);
    g->FillRectangle(SharedBlackBrush, TGPRectF{0, 0, 10, 10});
    g.reset();
    ARGB px;
    bitmap.GetPixel(9, 9, px);
    EXPECT_EQ(px, Black);
    bitmap.GetPixel(10, 10, px);
    EXPECT_EQ(px, 0u); // not cleared: still transparent
}

TEST(DrawingContext, PrinterContextTakesThePrinterResolution)
{
    const QString file = TestSupport::OutputPath("drawing/printer600.pdf");
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QSizeF(50, 30), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TPagedPrintTarget target(&writer);
    ASSERT_NE(target.PagePainter(), nullptr);
    auto g = TMyGraphics::CreatePrinter(target, true);
    EXPECT_NEAR(g->MMPerPixel, 25.4f / 600, 1e-7);
    EXPECT_EQ(g->GetPageUnit(), TUnit::Millimeter);
    // One world unit is one printer pixel: 600 units are an inch.
    TGPPointF p{600, 0};
    g->TransformPoints(TCoordinateSpace::Device, TCoordinateSpace::World, &p, 1);
    EXPECT_NEAR(p.X, 600, 1e-3);
}

TEST(DrawingContext, RotateTransformAt)
{
    TGPBitmap bitmap(100, 100);
    auto g = TMyGraphics::CreateBitmap(&bitmap);
    g->TranslateTransform(5, 0);
    EXPECT_EQ(RotateTransformAt(*g, TGPPointF{50, 50}, 0), TStatus::Ok);
    TGPMatrix m;
    g->GetTransform(&m);
    float e[6];
    m.GetElements(e);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[4], 5); // the pending transform untouched
    g->ResetTransform();
    RotateTransformAt(*g, TGPPointF{50, 50}, 90);
    g->FillRectangle(SharedBlackBrush, TGPRectF{70, 45, 20, 10}); // right of the centre
    g.reset();
    ARGB px;
    bitmap.GetPixel(50, 80, px); // turned clockwise: below the centre
    EXPECT_EQ(px, Black);
    bitmap.GetPixel(80, 50, px);
    EXPECT_EQ(px, 0u);
}

TEST(DrawingContext, SharedObjectsAsMadeAtStart)
{
    ASSERT_NE(SharedPen, nullptr);
    EXPECT_EQ(SharedPen->GetColor(), Black);
    EXPECT_EQ(SharedPen->GetWidth(), 1);
    EXPECT_EQ(SharedBlackBrush->GetColor(), Black);
    EXPECT_EQ(SharedWhiteBrush->GetColor(), White);
    EXPECT_EQ(SharedGreyBrush->GetColor(), 0xFF808080u);
    EXPECT_EQ(SharedCheckerBrush->GetHatchStyle(), THatchStyle::LargeCheckerBoard);
    ARGB fore, back;
    SharedCheckerBrush->GetForegroundColor(fore);
    SharedCheckerBrush->GetBackgroundColor(back);
    EXPECT_EQ(fore, 0xFFA9A9A9u);
    EXPECT_EQ(back, 0xFFC0C0C0u);
    EXPECT_EQ(SharedTrimFormat->GetTrimming(), TStringTrimming::Word);
    EXPECT_EQ(SharedTrimFormat->GetFormatFlags(), 0);
    EXPECT_EQ(SharedCenterFormat->GetAlignment(), TStringAlignment::Center);
    EXPECT_EQ(SharedCenterFormat->GetLineAlignment(), TStringAlignment::Center);
    EXPECT_EQ(*SharedTypographicFormat, *TGPStringFormat::GenericTypographic());
    EXPECT_EQ(ArialFamily->GetFamilyName(), "Arial");
    // The greyscale matrix on pure red gives 0.3 x 255 = 76.5, rounded to 77, on all three.
    EXPECT_EQ(SharedGreyAttributes->ApplyToColor(0xFFFF0000), 0xFF4D4D4Du);
    EXPECT_EQ(SharedGreyAttributes->ApplyToColor(0x80FFFFFF), 0x80FFFFFFu);

    SetSharedPenARGB(0xFF00FF00, TDashStyle::Dot, 3);
    EXPECT_EQ(SharedPen->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(SharedPen->GetDashStyle(), TDashStyle::Dot);
    EXPECT_EQ(SharedPen->GetDashCap(), TDashCap::Flat);
    SetSharedPen(0x0000FF, TDashStyle::Solid, 1); // red in Windows colour order
    EXPECT_EQ(SharedPen->GetColor(), 0xFFFF0000u);
    SetSharedPen(clNone, TDashStyle::Solid, 1);
    EXPECT_EQ(SharedPen->GetColor(), 0u);
    SetSharedPenARGB(Black, TDashStyle::Solid, 1);
}

TEST(DrawingContext, PathToGdiPathRoundsAndClosesAndStopsAtACutBezier)
{
    TGPGraphicsPath path;
    path.AddBezier(TGPPointF{0.4f, 0.6f}, TGPPointF{10.5f, 0}, TGPPointF{20, 9.5f}, TGPPointF{30.2f, 30.7f});
    path.CloseFigure();
    QPainterPath gdi;
    PathToGdiPath(gdi, path);
    ASSERT_EQ(gdi.elementCount(), 5); // move, three curve points, line back to the start
    EXPECT_EQ(gdi.elementAt(0).x, 0);
    EXPECT_EQ(gdi.elementAt(0).y, 1);
    EXPECT_EQ(gdi.elementAt(1).x, 10); // 10.5 to the even neighbour
    EXPECT_EQ(gdi.elementAt(2).y, 10);
    EXPECT_EQ(gdi.elementAt(3).x, 30);
    EXPECT_EQ(gdi.elementAt(3).y, 31);
    EXPECT_EQ(gdi.elementAt(4).x, 0); // closed

    using namespace PathPointType;
    const TGPPointF pts[] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
    const std::uint8_t types[] = {Start, Line, Bezier, Bezier};
    TGPGraphicsPath cut(pts, types, 4);
    PathToGdiPath(gdi, cut);
    EXPECT_EQ(gdi.elementCount(), 2); // the incomplete Bézier is left out
}

TEST(DrawingContext, PathOutlineGivesOuterOrInnerContour)
{
    TGPGraphicsPath rect;
    rect.AddRectangle(TGPRectF{0, 0, 100, 60});
    TGPGraphicsPath outer, inner, innerAgain;
    ASSERT_EQ(PathOutline(rect, outer, true, 10), TStatus::Ok);
    PathOutline(rect, inner, false, 10);
    PathOutlineInner(rect, innerAgain, true, 10);
    TGPRectF bo, bi, bi2;
    outer.GetBounds(bo);
    inner.GetBounds(bi);
    innerAgain.GetBounds(bi2);
    EXPECT_NEAR(bo.X, -5, 0.01);
    EXPECT_NEAR(bo.Width, 110, 0.01);
    EXPECT_NEAR(bi.X, 5, 0.01);
    EXPECT_NEAR(bi.Width, 90, 0.01);
    EXPECT_EQ(bi2, bi);
    EXPECT_EQ(SharedPen->GetWidth(), 10);
    // A dash style left on the shared pen does not cut the outline.
    SharedPen->SetDashStyle(TDashStyle::Dash);
    TGPGraphicsPath again;
    PathOutline(rect, again, true, 10);
    TGPGraphicsPathIterator it(&again);
    EXPECT_EQ(it.GetSubpathCount(), 1);
    SetSharedPenARGB(Black, TDashStyle::Solid, 1);
    // An open line has one contour, whatever First says.
    TGPGraphicsPath line, a, b;
    line.AddLine(0, 0, 50, 0);
    PathOutline(line, a, true, 4);
    PathOutline(line, b, false, 4);
    EXPECT_EQ(a.Points(), b.Points());
    EXPECT_GT(a.GetPointCount(), 3);
}

TEST(DrawingContext, InflatePathAndBounds)
{
    TGPGraphicsPath rect;
    rect.AddRectangle(TGPRectF{10, 20, 40, 20});
    InflatePath(rect, 5);
    TGPRectF b;
    rect.GetBounds(b);
    EXPECT_NEAR(b.X, 5, 1e-4);
    EXPECT_NEAR(b.Y, 15, 1e-4);
    EXPECT_NEAR(b.Width, 50, 1e-4);
    EXPECT_NEAR(b.Height, 30, 1e-4);
    // A straight line has no height: that axis stays as it is, and nothing becomes NaN.
    TGPGraphicsPath line;
    line.AddLine(0, 10, 100, 10);
    EXPECT_EQ(InflatePath(line, 2), TStatus::Ok);
    line.GetBounds(b);
    EXPECT_NEAR(b.X, -2, 1e-4);
    EXPECT_NEAR(b.Width, 104, 1e-4);
    EXPECT_EQ(b.Y, 10);
    EXPECT_EQ(b.Height, 0);
    // Tight bounds of curves.
    TGPGraphicsPath curve;
    curve.AddBezier(TGPPointF{0, 0}, TGPPointF{0, 40}, TGPPointF{40, 40}, TGPPointF{40, 0});
    FlattenedPathBounds(curve, b);
    EXPECT_NEAR(b.Height, 30, 0.3);
}

// A path kept near a rectangle fills and strokes there as the whole path does, with far fewer
// elements when most of it lies beyond: a long wave leaving the rectangle on every side and
// coming back, curves, a closed figure that starts outside, figures wholly outside.
TEST(DrawingContext, PathNearARectangleDrawsThereAsTheWholePath)
{
    QPainterPath wave;
    wave.moveTo(-900, 40);
    for (int k = 0; k < 600; ++k) {
        const double x = -900 + 4 * k;
        if (k % 3 == 0)
            wave.cubicTo(x + 1, 0, x + 3, 90, x + 4, 45);
        else
            wave.lineTo(x + 4, k % 2 ? 10 : 70);
    }
    wave.lineTo(1500, 300); // down below the rectangle and back up, outside on its right
    wave.lineTo(1400, -200);
    wave.lineTo(60, -200); // along above the rectangle, into it from the top
    wave.lineTo(70, 30);
    wave.closeSubpath();                       // the closing line from (70, 30) to (-900, 40) crosses the rectangle
    wave.addEllipse(QRectF(300, 300, 40, 40)); // wholly outside
    wave.addRect(QRectF(20, 20, 30, 40));      // wholly inside
    const QRectF view(0, 0, 120, 80);
    struct TCase {
        const char* Name;
        Qt::FillRule Rule;
        double PenWidth; // 0: filled
    };
    const TCase cases[] = {
        {"filled by the alternate rule", Qt::OddEvenFill, 0},
        {"filled by the winding rule", Qt::WindingFill, 0},
        {"stroked with miter joins", Qt::OddEvenFill, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        wave.setFillRule(c.Rule);
        // A stroke reaches at most the miter limit (2) times the width beyond its path.
        const double reach = 2 * c.PenWidth + 1;
        const QPainterPath near = PathNear(wave, view.adjusted(-reach, -reach, reach, reach));
        EXPECT_LT(near.elementCount(), wave.elementCount() / 10);
        EXPECT_EQ(near.fillRule(), c.Rule);
        const auto draw = [&](const QPainterPath& path) {
            QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
            image.fill(White);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            if (c.PenWidth > 0) {
                QPen pen(Qt::black, c.PenWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                pen.setMiterLimit(2);
                painter.strokePath(path, pen);
            } else {
                painter.fillPath(path, Qt::black);
            }
            painter.end();
            return image;
        };
        const QImage whole = draw(wave), kept = draw(near);
        const auto diff = TestSupport::CompareImages(kept, whole, 1);
        EXPECT_EQ(diff.differingPixels, 0) << "largest difference " << diff.maxChannelDelta;
        int ink = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                ink += Pixel(whole, x, y) != White;
        EXPECT_GT(ink, 1000);
    }
    // On a path of the drawing layer: the same, and its fill mode stays.
    TGPGraphicsPath layer(TFillMode::Winding);
    layer.AddQPainterPath(wave);
    KeepPathNear(layer, TGPRectF{0, 0, 120, 80});
    EXPECT_EQ(layer.GetFillMode(), TFillMode::Winding);
    EXPECT_LT(layer.GetPointCount(), wave.elementCount() / 10);
}

TEST(DrawingContext, FillPathAtAndRegionTests)
{
    TGPBitmap bitmap(40, 40);
    auto g = TMyGraphics::CreateBitmap(&bitmap);
    TGPGraphicsPath square;
    square.AddRectangle(TGPRectF{0, 0, 5, 5});
    EXPECT_EQ(FillPathAt(*g, *SharedBlackBrush, square, TGPPointF{20, 30}), TStatus::Ok);
    EXPECT_EQ(square.Points()[0], (TGPPointF{0, 0})); // the path itself stays
    g->ResetTransform();

    TGPRegion a(TGPRectF{0, 0, 10, 10}), touching(TGPRectF{10, 0, 10, 10}), overlapping(TGPRectF{9, 9, 5, 5});
    EXPECT_FALSE(RegionsOverlap(a, touching));
    EXPECT_TRUE(RegionsOverlap(a, overlapping));
    EXPECT_FALSE(RegionsIntersectOn(*g, a, touching));
    EXPECT_TRUE(RegionsIntersectOn(*g, a, overlapping));
    std::vector<TGPRectF> scans;
    a.GetRegionScans(nullptr, scans);
    EXPECT_EQ(scans.size(), 1u); // A is left as it was
    g.reset();
    ARGB px;
    bitmap.GetPixel(22, 32, px);
    EXPECT_EQ(px, Black);
    bitmap.GetPixel(2, 2, px);
    EXPECT_EQ(px, 0u);
}

TEST(DrawingContext, PixelScansOverlapAndContainment)
{
    using TScans = std::vector<TGPRectF>;
    const TScans square{{0, 0, 10, 10}};
    const struct {
        const char* Name;
        TScans A, B;
        bool Overlap, AInsideB;
    } cases[] = {
        {"touching edge", {{10, 0, 5, 5}}, square, false, false},
        {"one shared pixel", {{9, 9, 5, 5}}, square, true, false},
        {"inside", {{2, 2, 3, 3}}, square, true, true},
        {"inside two spans side by side", {{2, 2, 6, 3}}, {{0, 0, 5, 10}, {5, 0, 5, 10}}, true, true},
        {"across a one-pixel gap", {{2, 2, 6, 3}}, {{0, 0, 4, 10}, {5, 0, 5, 10}}, true, false},
        {"one row below", {{2, 2, 3, 9}}, square, true, false},
        {"nothing", {}, square, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScansOverlap(c.A, c.B), c.Overlap) << c.Name;
        EXPECT_EQ(ScansOverlap(c.B, c.A), c.Overlap) << c.Name;
        EXPECT_EQ(ScansInside(c.A, c.B), c.AInsideB) << c.Name;
    }
}

} // namespace
