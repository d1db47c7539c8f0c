// The page view paints what is invalid and no more: each rectangle of the invalid region is
// rendered by itself on a device of its own size, the owner asked for its changes renders them,
// and scrolling moves what is rendered and renders the strips that come into view. After each
// step, what the screen shows is what a paint of everything gives, pixel for pixel.
#include "NoPrinterPage.h"
#include "TestSupport.h"
#include "editor/view/Preview.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page view at 300 % with an owner that paints a drawing fixed on the page (sheet units):
// smooth ellipses, a line, text, translucent rectangles; each paint's rectangle and device
// noted.
struct TPaintedView {
    TNoPrinterPage noPrinter;
    TPreview view;
    std::vector<QRect> rendered;
    std::vector<QSize> devices;
    int asked = 0;
    QRegion changes;
    QColor colour = Qt::darkBlue;

    explicit TPaintedView(int zoom = 300)
    {
        view.SetUnitsPerMM(10);
        view.resize(360, 260);
        view.SetUserPage(140, 210, 0, 0);
        view.SetZoom(zoom);
        view.show();
        view.OnPaint = [this](TPreview* sender) {
            rendered.push_back(sender->PaintRect());
            QPainter* p = sender->GetBufferCanvas();
            devices.push_back(QSize(p->device()->width(), p->device()->height()));
            p->setRenderHint(QPainter::Antialiasing, true);
            for (int i = 0; i < 40; ++i) {
                p->setBrush(QColor::fromHsv(i * 9 % 360, 200, 220, 160));
                p->setPen(QPen(colour, 3.3 + i % 4));
                p->drawEllipse(QRectF(37.3 * i, 11.7 * (i % 9) + 23.1 * (i % 5), 91.9, 57.3));
            }
            p->fillRect(QRectF(300.4, 500.7, 1400, 700), QColor(255, 0, 120, 90));
            // A line across the page as a filled outline. (Qt's own strokes are cut where the
            // device ends, and its gradients sampled from the device's corner: both then
            // differ by a level or a few at some pixels with the device. The program's drawing
            // fills the outlines of its strokes; its pictures are checked with its own fields.)
            p->setPen(Qt::NoPen);
            p->setBrush(Qt::black);
            p->drawPolygon(QPolygonF({QPointF(0, 0), QPointF(5, -3), QPointF(2105, 1397), QPointF(2100, 1400)}));
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(70);
            p->setFont(font);
            p->drawText(QPointF(120.7, 900.3), QStringLiteral("Schrift auf dem Blatt"));
        };
        view.OnCanMovePicture = [](TPreview*) { return true; };
        view.PaintNow();
        rendered.clear();
        devices.clear();
    }

    qint64 RenderedPixels() const
    {
        qint64 n = 0;
        for (const QRect& r : rendered)
            n += qint64(r.width()) * r.height();
        return n;
    }

    // What the screen shows against a paint of everything.
    int Differing()
    {
        const QImage whole = view.RenderedWhole();
        return TestSupport::CompareImages(view.ScreenImage(), whole, 0).differingPixels;
    }
};

} // namespace

TEST(PreviewRepaint, RendersTheInvalidRectanglesOnDevicesOfTheirOwn)
{
    TPaintedView v;
    const qint64 all = qint64(v.view.width()) * v.view.height();
    v.view.InvalidateRegion(QRegion(40, 30, 50, 20) + QRegion(250, 200, 30, 30));
    v.view.PaintNow();
    ASSERT_EQ(v.rendered.size(), 2u) << "two far rectangles are rendered by themselves";
    EXPECT_LE(v.RenderedPixels(), 50 * 20 + 30 * 30);
    for (size_t i = 0; i < v.rendered.size(); ++i)
        EXPECT_EQ(v.devices[i], v.rendered[i].size()) << "the drawing sees a device of the rectangle alone";
    EXPECT_EQ(v.Differing(), 0);

    // A change the owner does not announce shows only where something is invalidated.
    v.colour = Qt::red;
    v.rendered.clear();
    v.view.InvalidateSheetRect(TGPRectF{200, 100, 100, 60});
    v.view.PaintNow();
    EXPECT_LT(v.RenderedPixels(), all / 3);
    EXPECT_GT(v.Differing(), 0);
    v.view.InvalidateAll();
    v.view.PaintNow();
    EXPECT_EQ(v.Differing(), 0);

    // Many small rectangles are joined into a few.
    v.rendered.clear();
    QRegion many;
    for (int i = 0; i < 30; ++i)
        many += QRect(10 * i, 7 * i, 6, 6);
    v.view.InvalidateRegion(many);
    v.view.PaintNow();
    EXPECT_LE(v.rendered.size(), 16u);
    EXPECT_EQ(v.Differing(), 0);
}

TEST(PreviewRepaint, ScrollingMovesThePictureAndRendersTheStrips)
{
    TPaintedView v;
    ASSERT_GT(v.view.PageRect().width(), 300);
    const qint64 all = qint64(v.view.width()) * v.view.height();
    struct TStep {
        int x, y;
    };
    const TStep steps[] = {{37, 0}, {37, 21}, {0, 21}, {12, 0}, {5, 3}, {200, 0}, {200, 150}, {1, 1}, {0, 0}};
    int sx = 0, sy = 0;
    for (const TStep& s : steps) {
        v.rendered.clear();
        const int dx = s.x - sx, dy = s.y - sy;
        sx = s.x;
        sy = s.y;
        v.view.SetScrollX(s.x);
        v.view.SetScrollY(s.y);
        v.view.PaintNow();
        const qint64 strips = qint64(std::abs(dx)) * v.view.height() + qint64(std::abs(dy)) * v.view.width();
        EXPECT_LE(v.RenderedPixels(), strips) << "scrolled to " << s.x << ", " << s.y;
        EXPECT_EQ(v.Differing(), 0) << "scrolled to " << s.x << ", " << s.y;
    }
    // An owner whose picture does not move with the page has everything rendered.
    v.view.OnCanMovePicture = nullptr;
    v.rendered.clear();
    v.view.SetScrollX(50);
    v.view.PaintNow();
    EXPECT_EQ(v.RenderedPixels(), all);
    EXPECT_EQ(v.Differing(), 0);
    // A step larger than the view renders everything.
    v.view.OnCanMovePicture = [](TPreview*) { return true; };
    v.rendered.clear();
    v.view.SetScrollY(v.view.ScrollY() + v.view.height() + 5);
    v.view.PaintNow();
    EXPECT_EQ(v.RenderedPixels(), all);
    EXPECT_EQ(v.Differing(), 0);
}

// Invalid regions and what was rendered move with the picture: a region invalidated before the
// scroll is rendered where its part of the page went.
TEST(PreviewRepaint, InvalidRegionsMoveWithThePicture)
{
    TPaintedView v;
    v.colour = Qt::red;
    v.view.InvalidateRegion(QRegion(100, 100, 40, 30));
    v.view.SetScrollX(20);
    v.view.SetScrollY(10);
    v.rendered.clear();
    v.view.PaintNow();
    bool moved = false;
    for (const QRect& r : v.rendered)
        moved |= r.contains(QRect(80, 90, 40, 30));
    EXPECT_TRUE(moved);
    // Where the region went, the screen shows the new colour, as a paint of everything.
    const QImage whole = v.view.RenderedWhole();
    const QImage screen = v.view.ScreenImage();
    for (int y = 90; y < 120; ++y)
        for (int x = 80; x < 120; ++x)
            ASSERT_EQ(screen.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
}

TEST(PreviewRepaint, ChangesOfTheOwnerAndWhatWasRenderedSince)
{
    TPaintedView v;
    v.view.OnChanges = [&v](TPreview*) {
        ++v.asked;
        return v.changes;
    };
    // Every paint of everything asks, so that the owner notes what its picture shows.
    v.view.InvalidateAll();
    v.view.PaintNow();
    EXPECT_EQ(v.asked, 1);
    v.view.InvalidateRegion(QRegion(10, 10, 20, 20));
    v.view.PaintNow();
    EXPECT_EQ(v.asked, 1) << "a paint of a region does not";

    // Outlines drawn on the screen, a rendering in between, then the changes: the owner's
    // region and what was rendered since are rendered, and the screen shows the buffer whole.
    v.view.DrawXorRect(TGPRectF{1200, 800, 300, 200});
    v.rendered.clear();
    v.colour = Qt::red;
    v.view.InvalidateRegion(QRegion(300, 20, 20, 20));
    v.view.PaintNow();
    v.changes = QRegion(150, 150, 30, 30);
    v.rendered.clear();
    v.view.InvalidateChanges();
    v.view.PaintNow();
    EXPECT_EQ(v.asked, 2);
    QRegion covered;
    for (const QRect& r : v.rendered)
        covered += r;
    EXPECT_TRUE(covered.contains(QRect(150, 150, 30, 30)));
    EXPECT_TRUE(covered.contains(QRect(300, 20, 20, 20)));
    EXPECT_TRUE(covered.contains(QRect(10, 10, 20, 20)));
    EXPECT_LE(v.RenderedPixels(), 3 * 900 + 8192);
    EXPECT_EQ(TestSupport::CompareImages(v.view.ScreenImage(), v.view.BufferImage(), 0).differingPixels, 0)
        << "the outline is gone";

    // Without an owner that tells, the changes are everything.
    v.view.OnChanges = nullptr;
    v.rendered.clear();
    v.view.InvalidateChanges();
    v.view.PaintNow();
    EXPECT_EQ(v.RenderedPixels(), qint64(v.view.width()) * v.view.height());
    EXPECT_EQ(v.Differing(), 0);
}

// A paint that fails renders again at the next paint of the changes: what it left shows an
// older state.
TEST(PreviewRepaint, AFailedPartIsRenderedWithTheNextChanges)
{
    TPaintedView v;
    v.view.OnChanges = [](TPreview*) { return QRegion(); };
    v.view.InvalidateAll();
    v.view.PaintNow();
    const TPreviewNotifyEvent painter = v.view.OnPaint;
    v.view.OnPaint = [](TPreview*) { throw std::runtime_error("kaputt"); };
    v.colour = Qt::red;
    v.view.InvalidateRegion(QRegion(60, 60, 40, 40));
    v.view.PaintNow();
    v.view.OnPaint = painter;
    v.rendered.clear();
    v.view.InvalidateChanges();
    v.view.PaintNow();
    ASSERT_FALSE(v.rendered.empty());
    EXPECT_TRUE(v.rendered.front().contains(QRect(60, 60, 40, 40)));
    // There the screen shows the new colour, as a paint of everything.
    const QImage whole = v.view.RenderedWhole();
    const QImage screen = v.view.ScreenImage();
    for (int y = 60; y < 100; ++y)
        for (int x = 60; x < 100; ++x)
            ASSERT_EQ(screen.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
}
