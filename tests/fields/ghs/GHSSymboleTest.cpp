// The pictogram catalogue: its entries, lookups and pictures, a contact sheet for a person to look
// at, and a pictogram printed to PDF staying vectors.
#include "DocTestSupport.h"
#include "FieldPaintSupport.h"
#include "TestSupport.h"
#include "ToolOutput.h"
#include "drawing/GdiPStuff.h"
#include "drawing/SvgImage.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/resources/Resources.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

bool IsRed(unsigned argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 180 && g < 80 && b < 80;
}

bool IsDark(unsigned argb)
{
    return ((argb >> 24) & 0xFF) > 200 && ((argb >> 16) & 0xFF) < 60 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60;
}

} // namespace

TEST(GHSSymbole, EntriesInIdOrderWithTheirCaptions)
{
    const TGHSSymbole& catalogue = GHSCatalogue();
    ASSERT_EQ(catalogue.Count(), 31);
    EXPECT_EQ(catalogue.GetItem(0)->Caption, QStringLiteral("GHS01: z.B. Explosive Stoffe"));
    EXPECT_EQ(catalogue.GetItem(4)->Caption, QString::fromUtf8("GHS05: z.B. Ätzwirkung"));
    EXPECT_EQ(catalogue.GetItem(8)->Caption, QString::fromUtf8("GHS09: Gefahr für die Umwelt"));
    EXPECT_EQ(catalogue.GetItem(8)->Id, 9);
    EXPECT_EQ(catalogue.GetItem(9)->Id, 1110);
    EXPECT_EQ(catalogue.GetItem(30)->Caption, QStringLiteral("Gefahrgutklasse 8"));
    int transport = 0;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TGHSSymbol* s = catalogue.GetItem(i);
        if (i > 0) {
            EXPECT_LT(catalogue.GetItem(i - 1)->Id, s->Id);
        }
        EXPECT_EQ(s->IsTransport, s->Id >= 1000);
        EXPECT_EQ(s->IsTransport, i >= 9);
        transport += s->IsTransport;
        EXPECT_EQ(catalogue.FindById(s->Id), s);
    }
    EXPECT_EQ(transport, 22);
}

TEST(GHSSymbole, LookupsByIdTable)
{
    struct Case {
        int Id;
        const char* Caption; // nullptr: none
    };
    const Case cases[] = {
        {0, nullptr},
        {10, nullptr},
        {1100, nullptr},
        {-1, nullptr},
        {1, "GHS01: z.B. Explosive Stoffe"},
        {7, "GHS07: Achtung"},
        {1210, "Gefahrgutklasse 2.1"},
        {1211, "Gefahrgutklasse 2.1"},
        {1301, "Gefahrgutklasse 3"},
        {1521, "Gefahrgutklasse 5.2"},
        {1800, "Gefahrgutklasse 8"},
        {1801, nullptr},
        {7777, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        const TGHSSymbol* s = GHSCatalogue().FindById(c.Id);
        if (!c.Caption) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Id, c.Id);
        EXPECT_EQ(s->Caption, QString::fromUtf8(c.Caption));
    }
    // The second 2.1 label is an entry of its own with the caption of the first.
    EXPECT_NE(GHSCatalogue().FindById(1211), GHSCatalogue().FindById(1210));
    EXPECT_NE(GHSCatalogue().FindById(1211)->Image(), GHSCatalogue().FindById(1210)->Image());
}

TEST(GHSSymbole, EveryPictureIsAVectorDrawingThatPaints)
{
    for (int i = 0; i < GHSCatalogue().Count(); ++i) {
        const TGHSSymbol* s = GHSCatalogue().GetItem(i);
        SCOPED_TRACE(s->Id);
        ASSERT_NE(s->Image(), nullptr);
        EXPECT_NE(s->Image()->Vector(), nullptr);
        EXPECT_EQ(s->Image()->GetWidth(), 720u);
        EXPECT_EQ(s->Image()->GetHeight(), 720u);
        const QImage drawn = DocTest::Render(100, 100, [&](TMyGraphics& g) { s->Draw(g, TGPRectF{0, 0, 100, 100}); });
        // A square on its point: the corners stay white, the centre and the points are drawn.
        EXPECT_EQ(TestSupport::PixelAt(drawn, 3, 3), 0xFFFFFFFFu);
        EXPECT_EQ(TestSupport::PixelAt(drawn, 96, 96), 0xFFFFFFFFu);
        // At the top and right points the coloured ground (or border), or on white labels the
        // inner line a few pixels in.
        EXPECT_TRUE(TestSupport::PixelAt(drawn, 50, 3) != 0xFFFFFFFFu
                    || TestSupport::PixelAt(drawn, 50, 6) != 0xFFFFFFFFu);
        EXPECT_TRUE(TestSupport::PixelAt(drawn, 97, 50) != 0xFFFFFFFFu
                    || TestSupport::PixelAt(drawn, 93, 50) != 0xFFFFFFFFu);
        // The symbol: black, or white on the labels of the white-symbol drawings (ids ending in 1).
        const bool whiteSymbol = s->IsTransport && s->Id % 10 == 1;
        int ink = 0;
        for (int y = 10; y < 50; ++y)
            for (int x = 25; x < 75; ++x) {
                const unsigned p = TestSupport::PixelAt(drawn, x, y);
                ink += whiteSymbol ? p == 0xFFFFFFFFu : IsDark(p);
            }
        EXPECT_GT(ink, 60) << "a symbol or a division number in the upper half";
        if (!s->IsTransport) {
            // The red border of the GHS pictograms, the white ground inside it.
            EXPECT_TRUE(IsRed(TestSupport::PixelAt(drawn, 50, 4)));
            EXPECT_TRUE(IsRed(TestSupport::PixelAt(drawn, 4, 50)));
            EXPECT_EQ(TestSupport::PixelAt(drawn, 50, 16), 0xFFFFFFFFu);
        }
    }
}

TEST(GHSSymbole, SymbolsFillTheirDiamond)
{
    // The black ink of each GHS symbol at 100 pixels: large enough to fill the white diamond
    // (the exclamation mark is narrow by nature), and the gas cylinder lying on its side.
    struct Case {
        int Id;
        int MinInk;
    };
    const Case cases[] = {{1, 500}, {2, 500}, {3, 500}, {4, 550}, {5, 550}, {6, 550}, {7, 250}, {8, 700}, {9, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        const QImage drawn = DocTest::Render(100, 100, [&](TMyGraphics& g) {
            GHSCatalogue().FindById(c.Id)->Draw(g, TGPRectF{0, 0, 100, 100});
        });
        int ink = 0, left = 100, right = -1, top = 100, bottom = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (IsDark(TestSupport::PixelAt(drawn, x, y))) {
                    ++ink;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(ink, c.MinInk);
        if (c.Id == 4)
            EXPECT_GT(right - left, (bottom - top) * 13 / 10) << "the cylinder lies on its side";
    }
}

TEST(GHSSymbole, TransportLabelsKeepTheirClassColours)
{
    struct Case {
        int Id;
        unsigned Upper, Lower; // at (50, 25) and (50, 80) beside the symbol and number
    };
    // Probes beside the symbol: the ground of the upper and the lower half.
    const Case cases[] = {
        {1110, 0xFFF47B20, 0xFFF47B20}, {1220, 0xFF00A651, 0xFF00A651}, {1230, 0xFFFFFFFF, 0xFFFFFFFF},
        {1300, 0xFFE2231A, 0xFFE2231A}, {1420, 0xFFFFFFFF, 0xFFE2231A}, {1430, 0xFF0072BC, 0xFF0072BC},
        {1510, 0xFFFFDD00, 0xFFFFDD00}, {1520, 0xFFE2231A, 0xFFFFDD00}, {1800, 0xFFFFFFFF, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        const TGHSSymbol* s = GHSCatalogue().FindById(c.Id);
        ASSERT_NE(s, nullptr);
        const QImage drawn = DocTest::Render(200, 200, [&](TMyGraphics& g) { s->Draw(g, TGPRectF{0, 0, 200, 200}); });
        EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(drawn, 55, 95), c.Upper, 3));
        EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(drawn, 60, 115), c.Lower, 3));
    }
    // The white-symbol labels draw their symbol white where the other draws it black.
    const auto symbolPixel = [](int id) {
        const QImage drawn = DocTest::Render(200, 200, [&](TMyGraphics& g) {
            GHSCatalogue().FindById(id)->Draw(g, TGPRectF{0, 0, 200, 200});
        });
        return TestSupport::PixelAt(drawn, 100, 55); // inside the flame
    };
    EXPECT_TRUE(IsDark(symbolPixel(1300)));
    EXPECT_EQ(symbolPixel(1301), 0xFFFFFFFFu);
}

namespace {

// The 31 pictures in rows of six, cell pixels each, with their ids (and captions) below.
QImage ContactSheet(int cell, int label, bool captions)
{
    const int cols = 6;
    const int rows = (GHSCatalogue().Count() + cols - 1) / cols;
    QImage sheet(cols * cell, rows * (cell + label), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0xFFE0E0E0);
    QPainter painter(&sheet);
    auto g = TMyGraphics::CreateCanvas(&painter, false, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    for (int i = 0; i < GHSCatalogue().Count(); ++i) {
        const TGHSSymbol* s = GHSCatalogue().GetItem(i);
        const int x = (i % cols) * cell, y = (i / cols) * (cell + label);
        s->Draw(*g, TGPRectF{float(x), float(y), float(cell), float(cell)});
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString text = captions ? QStringLiteral("%1\n%2").arg(s->Id).arg(s->Caption) : QString::number(s->Id);
        painter.drawText(QRect(x, y + cell, cell, label), Qt::AlignCenter, text);
    }
    return sheet;
}

} // namespace

TEST(GHSSymbole, ContactSheetForALook)
{
    // 31 pictures at 300 pixels with their ids and captions, written for a person to look at.
    const QString path = TestSupport::OutputPath("fields/ghs/pictograms.png");
    ASSERT_TRUE(ContactSheet(300, 40, true).save(path));
    EXPECT_TRUE(QFile::exists(path));
    // The same drawings smaller, as a person looked at them against the regulation's and the
    // dangerous-goods models: a changed drawing shows here.
    EXPECT_TRUE(
        TestSupport::MatchesReference(ContactSheet(120, 18, false), QStringLiteral("ghs_catalogue"), 24, 0.002));
}

TEST(GHSSymbole, APictogramPrintedToPdfStaysVectors)
{
    const QString file = TestSupport::OutputPath("fields/ghs/pictogram.pdf");
    FieldTest::PaintToPdf(file, {60, 60}, 600, [](TMyGraphics& g) {
        GHSCatalogue().FindById(6)->Draw(g, TGPRectF{100, 100, 1000, 1000});
        GHSCatalogue().FindById(1520)->Draw(g, TGPRectF{100, 100, 600, 600});
    });
    EXPECT_EQ(FieldTest::PdfImageCount(file), 0) << "no picture in the file";
}

namespace {

// The smallest rectangle of the pixels that pass the test.
QRect Bounds(const QImage& image, bool (*test)(unsigned))
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (test(row[x]))
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

bool IsInk(unsigned argb)
{
    return (argb & 0xFFFFFF) != 0xFFFFFF
        && (((argb >> 16) & 0xFF) < 235 || ((argb >> 8) & 0xFF) < 235 || (argb & 0xFF) < 235);
}

// The rectangle in a picture of side `side` scaled onto a square of side `target` at `at`.
QRectF Scaled(const QRect& r, double side, const QPointF& at, double target)
{
    const double k = target / side;
    return QRectF(at.x() + r.x() * k, at.y() + r.y() * k, r.width() * k, r.height() * k);
}

} // namespace

TEST(GHSSymbole, PrintedPictogramsFillTheirSquaresAtEveryResolution)
{
    // A GHS pictogram in a 30 mm square and a transport label in a 12 mm square, printed to PDF
    // at three resolutions and rasterised at the same: each lies where it lies on the screen,
    // filling its square, and no ink lands outside the squares.
    ASSERT_TRUE(TestSupport::ToolFound(QStringLiteral("pdftoppm")));
    struct Placed {
        int Id;
        double X, Y, Side; // millimetres
        bool (*Test)(unsigned);
    };
    const Placed placed[] = {{6, 10, 10, 30, &IsRed}, {1210, 44, 20, 12, &IsRed}, {1800, 44, 40, 12, &IsDark}};
    // Where the probed colour lies on the screen, in a picture of 600 pixels.
    std::vector<QRect> onScreen;
    for (const Placed& p : placed) {
        const QImage screen = DocTest::Render(600, 600, [&](TMyGraphics& g) {
            GHSCatalogue().FindById(p.Id)->Draw(g, TGPRectF{0, 0, 600, 600});
        });
        onScreen.push_back(Bounds(screen, p.Test));
        ASSERT_GT(onScreen.back().width(), 400) << p.Id;
    }
    QTemporaryDir dir;
    for (const int dpi : {254, 300, 600}) {
        SCOPED_TRACE(dpi);
        const auto px = [dpi](double mm) { return mm * dpi / 25.4; };
        const QString file = dir.filePath(QStringLiteral("pictograms%1.pdf").arg(dpi));
        DocTest::PrintPdf(file, dpi, QSizeF(60, 60), [&](TMyGraphics& g) {
            for (const Placed& p : placed)
                GHSCatalogue().FindById(p.Id)->Draw(
                    g, TGPRectF{float(px(p.X)), float(px(p.Y)), float(px(p.Side)), float(px(p.Side))});
        });
        const QImage page = TestSupport::RasterisedPdfPage(file, dpi, dir.path());
        ASSERT_FALSE(page.isNull());
        QImage outside = page;
        for (size_t i = 0; i < std::size(placed); ++i) {
            const Placed& p = placed[i];
            SCOPED_TRACE(p.Id);
            const QRectF square(px(p.X), px(p.Y), px(p.Side), px(p.Side));
            QImage inside = page.copy(square.toAlignedRect().adjusted(-3, -3, 3, 3));
            const QRect found = Bounds(inside, p.Test).translated(square.toAlignedRect().topLeft() - QPoint(3, 3));
            ASSERT_FALSE(found.isEmpty()) << "the pictogram reached the page";
            const QRectF expected = Scaled(onScreen[i], 600, square.topLeft(), square.width());
            EXPECT_NEAR(found.left(), expected.left(), 2);
            EXPECT_NEAR(found.top(), expected.top(), 2);
            EXPECT_NEAR(found.right() + 1, expected.right(), 2);
            EXPECT_NEAR(found.bottom() + 1, expected.bottom(), 2);
            EXPECT_GT(found.width(), 0.85 * square.width()) << "it fills its square";
            QPainter blank(&outside);
            blank.fillRect(square.toAlignedRect().adjusted(-1, -1, 1, 1), Qt::white);
        }
        EXPECT_TRUE(Bounds(outside, &IsInk).isEmpty())
            << "ink outside the squares at " << Bounds(outside, &IsInk).x() << ", " << Bounds(outside, &IsInk).y();
    }
}

TEST(GHSSymbole, SvgImagesRefuseWhatIsNoSvg)
{
    const auto bad = TGPSvgImage::FromData(QByteArrayView("not a picture"));
    EXPECT_EQ(bad->GetWidth(), 0u);
    EXPECT_NE(bad->GetLastStatus(), TStatus::Ok);
    EXPECT_EQ(bad->Vector(), nullptr);
    GHSCatalogue(); // registers the pictures
    const QByteArray svg = ResourceSvgData(QStringLiteral("ghs07"));
    ASSERT_FALSE(svg.isEmpty()) << "resource names match without regard to case";
    const auto small = TGPSvgImage::FromData(svg, 64);
    EXPECT_EQ(small->GetWidth(), 64u);
    // The pixels for thumbnails, in the original and in a copy.
    const auto copy = small->Clone();
    EXPECT_EQ(copy->GetHeight(), 64u);
    for (const TGPImage* image :
         {static_cast<const TGPImage*>(small.get()), static_cast<const TGPImage*>(copy.get())}) {
        const QImage& pixels = image->Image();
        ASSERT_EQ(pixels.size(), QSize(64, 64));
        EXPECT_EQ(qAlpha(pixels.pixel(2, 2)), 0) << "outside the diamond stays transparent";
        EXPECT_TRUE(IsRed(pixels.pixel(32, 3))) << "the red border at the top point";
        EXPECT_TRUE(IsDark(pixels.pixel(32, 24))) << "the exclamation mark";
    }
    EXPECT_TRUE(ResourceSvgData(QStringLiteral("GHS10")).isEmpty());
}

TEST(GHSSymbole, PicturePixelsArePaintedOnlyWhenAskedFor)
{
    // Drawing all 31 pictures as vectors paints none of their pixels, and draws exactly what it
    // draws once the pixels exist.
    const auto sheetOf = [](const TGHSSymbole& catalogue) {
        return DocTest::Render(600, 600, [&](TMyGraphics& g) {
            for (int i = 0; i < catalogue.Count(); ++i)
                catalogue.GetItem(i)->Draw(g, TGPRectF{float(i % 6 * 100), float(i / 6 * 100), 100, 100});
        });
    };
    TGHSSymbole catalogue;
    const QImage sheet = sheetOf(catalogue);
    TGHSSymbole painted;
    for (int i = 0; i < painted.Count(); ++i)
        ASSERT_FALSE(painted.GetItem(i)->Image()->Image().isNull());
    EXPECT_EQ(sheet, sheetOf(painted));
    for (int i = 0; i < catalogue.Count(); ++i) {
        SCOPED_TRACE(catalogue.GetItem(i)->Id);
        const TGPImage& image = *catalogue.GetItem(i)->Image();
        EXPECT_TRUE(image.PixelsDeferred());
        EXPECT_EQ(image.GetWidth(), 720u) << "the size is known without the pixels";
        EXPECT_EQ(image.GetHorizontalResolution(), painted.GetItem(i)->Image()->GetHorizontalResolution());
        int ink = 0;
        for (int y = 0; y < 100; y += 2)
            for (int x = 0; x < 100; x += 2)
                ink += TestSupport::PixelAt(sheet, i % 6 * 100 + x, i / 6 * 100 + y) != 0xFFFFFFFFu;
        EXPECT_GT(ink, 300) << "the picture is drawn";
    }
    // Asked for, they are painted once from the recorded drawing, as a thumbnail needs them; a
    // copy made before paints its own, the same.
    const TGPImage& image = *catalogue.GetItem(1)->Image();
    const auto copy = image.Clone();
    QImage expected(720, 720, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPicture(0, 0, *image.Vector());
    }
    EXPECT_EQ(image.Image(), expected);
    EXPECT_FALSE(image.PixelsDeferred());
    EXPECT_EQ(image.Image().constBits(), image.Image().constBits()) << "painted once";
    EXPECT_TRUE(copy->PixelsDeferred());
    EXPECT_EQ(copy->Image(), expected);
    EXPECT_EQ(copy->GetHorizontalResolution(), image.GetHorizontalResolution());
}
