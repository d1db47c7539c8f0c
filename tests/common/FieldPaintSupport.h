#pragma once
// Painting a field for pixel probes: onto a white picture in which one sheet unit is one pixel,
// and counting the pixels of a rectangle that pass a test.
#include "DevicePaint.h"
#include "DocTestSupport.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "document/DocumentState.h"
#include "document/FeldBasis.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace FieldTest {

inline QImage Painted(TFeldBasis& field, int width = 400, int height = 300)
{
    return DocTest::Render(width, height, [&](TMyGraphics& g) { field.Paint(g); });
}

// The same on a millimetre context as the printer's, whose world unit is also one pixel here: a
// field must look the same on it as in the layout window.
inline QImage PaintedOnPaper(TFeldBasis& field, int width = 400, int height = 300)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    {
        QPainter painter(&image);
        auto graphics = TMyGraphics::CreateCanvas(&painter, false, false);
        field.Paint(*graphics);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Paints into a PDF file of one page of the size in millimetres, through the printer's context
// at the resolution (dots per inch), as a print does.
inline void PaintToPdf(const QString& file, QSizeF pageMm, int dpi, const std::function<void(TMyGraphics&)>& paint)
{
    DocTest::PrintPdf(file, dpi, pageMm, [&](TMyGraphics& g) {
        PrintingActive = true;
        paint(g);
        PrintingActive = false;
    });
}

// Paints the field as the layout window does (DevicePaint::PaintInWindow) onto a white picture.
inline QImage PaintedInWindow(TFeldBasis& field, int width, int height, double pixelsPerUnit, QPointF origin = {})
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    DevicePaint::PaintInWindow(image, field, pixelsPerUnit, origin);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Paints the field on a printer's page of dpi dots per inch as the print engine does, the
// sheet's origin at the page's corner: onto a picture of width x height dots, or into a PDF file
// of one page of the size in millimetres.
inline QImage PaintedOnPrinterPage(TFeldBasis& field, int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    {
        QPainter painter(&image);
        DevicePaint::PaintAsPrinted(painter, field);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

inline void PrintedToPdf(TFeldBasis& field, const QString& file, QSizeF pageMm, int dpi)
{
    QPdfWriter writer(file);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(pageMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    DevicePaint::PaintAsPrinted(painter, field);
}

// The number of pictures pdfimages lists in the PDF file; -1 when it gives no list.
inline int PdfImageCount(const QString& file)
{
    const QString list = TestSupport::ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    if (list.isEmpty())
        return -1;
    return int(list.trimmed().split(QLatin1Char('\n')).size()) - 2; // a heading and its rule
}

inline int CountPixels(const QImage& img, const TGPRectF& r, const std::function<bool(unsigned)>& test)
{
    int n = 0;
    for (int y = int(r.Y); y < int(r.Y + r.Height); ++y)
        for (int x = int(r.X); x < int(r.X + r.Width); ++x)
            n += test(TestSupport::PixelAt(img, x, y));
    return n;
}

// The smallest rectangle holding every pixel that passes the test; empty when none does.
inline QRect InkBounds(const QImage& img, const std::function<bool(unsigned)>& test)
{
    QRect bounds;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (test(TestSupport::PixelAt(img, x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The field turns of the quarter-turn probes (degrees, counter-clockwise as the user sees them).
inline constexpr float QuarterTurns[] = {0, 90, 180, 270};

// The part of the ink of `upright` (a field drawn unturned) that reappears in `turned` (the same
// field turned by `degrees` about `centre`): each ink pixel is turned as the field turns its
// corners and looked up within one pixel. 1 when every pixel is found, 0 without ink.
inline double TurnedInkOverlap(const QImage& upright, const QImage& turned, float degrees, QPointF centre,
                               const std::function<bool(unsigned)>& ink)
{
    const double a = -double(degrees) * 3.14159265358979323846 / 180;
    const double c = std::cos(a), s = std::sin(a);
    const auto inkNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < turned.width() && y + dy < turned.height()
                    && ink(TestSupport::PixelAt(turned, x + dx, y + dy)))
                    return true;
        return false;
    };
    int total = 0, found = 0;
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            if (!ink(TestSupport::PixelAt(upright, x, y)))
                continue;
            ++total;
            const double dx = x + 0.5 - centre.x(), dy = y + 0.5 - centre.y();
            found +=
                inkNear(int(std::floor(centre.x() + c * dx - s * dy)), int(std::floor(centre.y() + s * dx + c * dy)));
        }
    return total ? double(found) / total : 0;
}

// For a field at (100, 100) of 200 x 100 in a 400 x 300 picture, whose text has the ink colour:
// painted upright and turned by each quarter turn, the text shows, lies inside the turned field,
// runs across it, keeps most of its ink, and lands where the upright ink turned with the field
// lies. The field is left turned by the last quarter turn.
inline void ExpectTextTurnsWithField(TFeldBasis& field, const std::function<bool(unsigned)>& ink)
{
    const TGPRectF all{0, 0, 400, 300};
    field.SetAngle(0);
    const QImage upright = Painted(field);
    const QRect uprightInk = InkBounds(upright, ink);
    ASSERT_FALSE(uprightInk.isEmpty());
    ASSERT_GT(uprightInk.width(), uprightInk.height()) << "a line of text";
    const int uprightCount = CountPixels(upright, all, ink);
    for (const float angle : QuarterTurns) {
        SCOPED_TRACE(angle);
        field.SetAngle(angle);
        const QImage img = Painted(field);
        const QRect turnedInk = InkBounds(img, ink);
        ASSERT_FALSE(turnedInk.isEmpty()) << "the text shows";
        const bool quarter = angle == 90 || angle == 270;
        const QRect turnedField = quarter ? QRect(150, 50, 100, 200) : QRect(100, 100, 200, 100);
        EXPECT_TRUE(turnedField.contains(turnedInk)) << "inside the turned field";
        EXPECT_EQ(turnedInk.height() > turnedInk.width(), quarter) << "the line runs across the turned field";
        EXPECT_GT(CountPixels(img, all, ink), uprightCount * 8 / 10);
        EXPECT_GT(TurnedInkOverlap(upright, img, angle, {200, 150}, ink), 0.9) << "turned with the field";
    }
}

} // namespace FieldTest
