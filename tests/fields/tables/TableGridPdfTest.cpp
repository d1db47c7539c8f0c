// The thin dashed grid lines of a table on a PDF page: each line record reaches the page as one
// stroke with a dash pattern, not as hundreds of little filled rectangles, and the page rasterised
// at the device resolution shows the dashes where the screen drawing at that resolution has them
// (the same share of each line inked, which a solid line would exceed by a third or more).
#include "PdfContent.h"
#include "TablesFixture.h"
#include "ToolOutput.h"
#include "fields/tables/TWK_FeldTabelle.h"

#include "drawing/GdiPStuff.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace TablesTest;

namespace {

// Page and picture: 40 × 24 mm.
constexpr int PageUnitsX = 400, PageUnitsY = 240;

// The grid colour, told apart from texts and fills by its hue.
bool GridPixel(QRgb p)
{
    return qGreen(p) < qRed(p) - 60 && qBlue(p) < qRed(p) - 60;
}

// The share of the horizontal grid lines' length that is inked: rows with many grid pixels
// lie on a line, neighbouring rows (a line between two pixel rows) count as one line, and a
// column counts where any row of the line has a grid pixel. About 3/4 for dashes, 1/2 for
// dots, 1 for a solid line.
double InkedShare(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += GridPixel(image.pixel(x, y));
        if (count > image.width() / 4)
            rows.push_back(y);
    }
    int inked = 0, length = 0;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        int first = image.width(), last = -1;
        for (int x = 0; x < image.width(); ++x) {
            bool any = false;
            for (size_t r = i; r < end && !any; ++r)
                any = GridPixel(image.pixel(x, rows[r]));
            if (any) {
                ++inked;
                first = std::min(first, x);
                last = x;
            }
        }
        length += std::max(last - first + 1, 0);
        i = end;
    }
    return length > 0 ? double(inked) / length : 0;
}

class TableGridPdf : public CassetteFixture {
protected:
    // Four fixed columns of three rows, as a label's small price table; its separators red in
    // the dash style, the pen's width below a device pixel (drawn one device pixel wide).
    std::unique_ptr<TTWK_FeldTabelle> Table(std::uint8_t dashStyle) const
    {
        auto t = std::make_unique<TTWK_FeldTabelle>(Area(), TGPPointF{0, 0}, nullptr);
        t->SetLeft(40);
        t->SetTop(40);
        t->SetWidth(270);
        t->SetHeight(160);
        t->FixedContents = true;
        for (int c = 1; c < 4; ++c)
            t->AddColumn();
        t->SetContentRowCount(3);
        for (int c = 0; c < 4; ++c) {
            t->Column(c).Title = QStringLiteral("K%1").arg(c + 1);
            t->Column(c).WidthMode = cwFixed;
            t->Column(c).FixedWidth = 60;
            for (int r = 0; r < 3; ++r)
                t->SetContent(c, r, QStringLiteral("%1-%2").arg(c + 1).arg(r + 1));
        }
        t->HSeparatorLines.Color = 0xFFFF0000;
        t->VSeparatorLines.Color = 0xFFFF0000;
        t->HSeparatorLines.DashStyle = dashStyle;
        t->VSeparatorLines.DashStyle = dashStyle;
        return t;
    }

    static QImage Screen(TFeldBasis& field, int dpi)
    {
        const double pixelsPerUnit = dpi / 254.0;
        QImage image(int(PageUnitsX * pixelsPerUnit), int(PageUnitsY * pixelsPerUnit),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFFFFFFF);
        {
            QPainter painter(&image);
            painter.scale(pixelsPerUnit, pixelsPerUnit);
            const auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
            field.Paint(*graphics);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    static QByteArray Print(TFeldBasis& field, int dpi, const QString& pdf)
    {
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            writer.setPageSize(QPageSize(QSizeF(PageUnitsX / 10.0, PageUnitsY / 10.0), QPageSize::Millimeter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            TenthMillimetrePdf target(writer);
            const auto g = TMyGraphics::CreatePrinter(target, true);
            field.Paint(*g);
        }
        return PdfContent::Pages(pdf).Contents.value(0);
    }
};

TEST_F(TableGridPdf, DashedGridLinesReachThePageAsDashedStrokes)
{
    ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftoppm")));
    const struct {
        std::uint8_t Dash;
        int Dpi;
    } cases[] = {{1, 254}, {2, 254}, {3, 600}, {4, 254}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dash style " << int(c.Dash) << " at " << c.Dpi << " dpi");
        const auto table = Table(c.Dash);
        const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
        const QByteArray content = Print(*table, c.Dpi, pdf);
        ASSERT_FALSE(content.isEmpty());
        // The separators of both directions: one dash pattern each (the same pattern may stay set).
        static const QRegularExpression dashed(QStringLiteral("\\[[0-9.]+ [0-9. ]+\\]\\s*\\S+\\s+d\\n"));
        EXPECT_GE(QString::fromLatin1(content).count(dashed), 1) << content.toStdString();
        EXPECT_LT(PdfContent::CountOperator(content, "re"), 40) << "no rectangle for each dash";
        // Texts and fills take under 200 line segments; the outlines of the dashes would take four
        // for each of several hundred dashes.
        EXPECT_LT(PdfContent::CountOperator(content, "l"), 300) << "no outline for each dash";

        const QImage screen = Screen(*table, c.Dpi);
        TestSupport::ToolOutput(QStringLiteral("pdftoppm"),
                                {"-r", QString::number(c.Dpi), "-png", "-singlefile", pdf, pdf});
        const QImage page = QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        const double onScreen = InkedShare(screen), onPage = InkedShare(page);
        EXPECT_GT(onScreen, 0.3);
        EXPECT_LT(onScreen, 0.9) << "dashed on the screen";
        EXPECT_NEAR(onPage, onScreen, 0.08);
        // Each grid pixel of the page lies on a grid pixel of the screen or next to one.
        int apart = 0, onPageAll = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                if (!GridPixel(page.pixel(x, y)))
                    continue;
                ++onPageAll;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = screen.valid(x + dx, y + dy) && GridPixel(screen.pixel(x + dx, y + dy));
                apart += !near;
            }
        EXPECT_GT(onPageAll, 200);
        EXPECT_LT(apart, onPageAll / 50) << apart << " of " << onPageAll;
    }
}

} // namespace
