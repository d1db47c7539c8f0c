// Dashed lines on a vector page: a plain dashed pen reaches the PDF as one stroke with a dash
// pattern (not as the outline of every dash), and the page shows the dashes where our own
// widening puts them (the same pen widened through a one-band compound line), for each dash
// style, an offset, an odd custom pattern, round dash caps, curves and a closed figure.
#include "platform/gdiplus/Gdiplus.h"

#include "PdfContent.h"
#include "TestSupport.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

struct TDashCase {
    const char* Name;
    std::function<void(TGPPen&)> Set;
};

const TDashCase DashCases[] = {
    {"dash", [](TGPPen& p) { p.SetDashStyle(TDashStyle::Dash); }},
    {"dot", [](TGPPen& p) { p.SetDashStyle(TDashStyle::Dot); }},
    {"dash dot dot, offset",
     [](TGPPen& p) {
         p.SetDashStyle(TDashStyle::DashDotDot);
         p.SetDashOffset(1.5f);
     }},
    {"odd custom pattern",
     [](TGPPen& p) {
         const float pattern[] = {4, 1, 2};
         p.SetDashPattern(pattern, 3);
     }},
    {"round dashes",
     [](TGPPen& p) {
         p.SetLineCap(TLineCap::Round, TLineCap::Round, TDashCap::Round);
         p.SetDashStyle(TDashStyle::DashDot);
     }},
};

// A rectangle, an open polyline with a sharp corner and an ellipse, stroked with the pen.
void DrawFigures(TGPGraphics& g, const TGPPen& pen)
{
    g.DrawRectangle(&pen, TGPRectF{20, 20, 150, 90});
    const TGPPointF zigzag[] = {{200, 30}, {260, 100}, {300, 25}, {380, 110}};
    g.DrawLines(&pen, zigzag, 4);
    g.DrawEllipse(&pen, TGPRectF{60, 130, 260, 60});
}

QByteArray WritePage(const QString& file, const TGPPen& pen)
{
    {
        QPdfWriter writer(file);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(400, 220), QPageSize::Point));
        QPainter painter(&writer);
        TGPGraphics g(&painter);
        g.SetPageUnit(TUnit::Pixel);
        g.SetSmoothingMode(TSmoothingMode::AntiAlias);
        DrawFigures(g, pen);
    }
    return PdfContent::Pages(file).Contents.value(0);
}

QImage Raster(const QString& pdf)
{
    TestSupport::ToolOutput(QStringLiteral("pdftoppm"), {"-r", "144", "-png", "-singlefile", pdf, pdf});
    return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool DarkNear(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && qGray(image.pixel(px, py)) < 128)
                return true;
        }
    return false;
}

TEST(GpDashedStroke, DashedPenReachesThePdfAsOneDashedStroke)
{
    ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftoppm")));
    QTemporaryDir dir;
    for (const TDashCase& c : DashCases) {
        SCOPED_TRACE(c.Name);
        TGPPen pen(0xFF000000, 4);
        c.Set(pen);
        const QString vector = dir.filePath(QStringLiteral("vector.pdf"));
        const QByteArray content = WritePage(vector, pen);
        static const QRegularExpression dashed(QStringLiteral("\\[[0-9.]+ [0-9. ]+\\]\\S*\\s+d\\n"));
        EXPECT_EQ(QString::fromLatin1(content).count(dashed), 1) << content.toStdString();
        EXPECT_LT(PdfContent::CountOperator(content, "l"), 20) << "no outline of each dash";

        // The same dashes widened here: a compound line of one band over the whole width.
        TGPPen widened(0xFF000000, 4);
        c.Set(widened);
        const float band[] = {0, 1};
        widened.SetCompoundArray(band, 2);
        const QString outlines = dir.filePath(QStringLiteral("outlines.pdf"));
        const QByteArray widenedContent = WritePage(outlines, widened);
        EXPECT_GT(PdfContent::CountOperator(widenedContent, "l"), 100);

        const QImage a = Raster(vector), b = Raster(outlines);
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        int ink = 0, apart = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const bool da = qGray(a.pixel(x, y)) < 128, db = qGray(b.pixel(x, y)) < 128;
                ink += da || db;
                apart += (da && !DarkNear(b, x, y)) + (db && !DarkNear(a, x, y));
            }
        EXPECT_GT(ink, 2000);
        EXPECT_LT(apart, ink / 100) << apart << " of " << ink;
    }
}

} // namespace
