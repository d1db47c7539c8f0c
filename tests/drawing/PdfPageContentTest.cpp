// What a PDF page receives from the drawing context of a print job (A4 at 600 dpi, one device
// unit a tenth of a millimetre): a clip only where a drawing reaches outside the one it had,
// the clipped drawings still clipped (pdftoppm probes), hatches as patterns anchored at the
// rendering origin wherever they are on the page, linear gradients as shadings.
#include "drawing/GdiPStuff.h"

#include "PdfContent.h"
#include "TestSupport.h"
#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPen.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

constexpr int Dpi = 600;

// The printer seen in tenths of a millimetre, as the print engine sees it.
class TTenthMMPdf : public TPagedPrintTarget {
public:
    using TPagedPrintTarget::TPagedPrintTarget;
    QTransform PageTransform() const override { return QTransform::fromScale(Dpi / 254.0, Dpi / 254.0); }
};

// Draws one A4 page in tenths of a millimetre into the PDF file.
void WritePage(const QString& pdf, const std::function<void(TMyGraphics&)>& draw)
{
    QPdfWriter writer(pdf);
    writer.setResolution(Dpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TTenthMMPdf target(&writer);
    auto g = TMyGraphics::CreatePrinter(target, true);
    ASSERT_TRUE(g);
    draw(*g);
}

// A part of the page rasterised by pdftoppm at scale pixels per tenth of a millimetre, from
// (x, y) tenths of a millimetre.
QImage Rasterise(const QString& pdf, int scale, int x, int y, int width, int height)
{
    const QString base = pdf + QStringLiteral(".crop");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {"-r", QString::number(254 * scale), "-x", QString::number(x * scale), "-y", QString::number(y * scale),
             "-W", QString::number(width * scale), "-H", QString::number(height * scale), "-png", "-singlefile", pdf,
             base});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
}

int ClipOperators(const QByteArray& content)
{
    return PdfContent::CountOperator(content, "W") + PdfContent::CountOperator(content, "W*");
}

class PdfPageContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::ToolFound("pdftoppm"));
        ASSERT_TRUE(Dir.isValid());
    }
    QString Pdf(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir Dir;
};

// Labels whose drawings stay inside their label need no clip path on the page; one drawing
// that reaches out gets one.
TEST_F(PdfPageContent, DrawingsInsideTheirClipSendNoClipPath)
{
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    const TGPFont font(&family, 60, 0, TUnit::Pixel);
    auto label = [&](TMyGraphics& g, float x, float y) {
        g.ResetClip();
        TGPSolidBrush white(0xFFFFFFFF), fill(0xFFFFF4D0), black(0xFF000000);
        g.FillRectangle(&white, TGPRectF{x, y, 700, 370});
        g.SetClip(TGPRectF{x, y, 700, 370});
        const TGraphicsState state = g.Save();
        g.TranslateTransform(x, y);
        g.SetClip(TGPRectF{32, 32, 636, 306}, TCombineMode::Intersect);
        g.FillRectangle(&fill, TGPRectF{30, 30, 640, 310});
        g.Restore(state);
        g.TranslateTransform(x, y);
        TGPPen outline(0xFF203060, 4);
        g.DrawRectangle(&outline, TGPRectF{30, 30, 640, 310});
        g.DrawString(QStringLiteral("Anna Bäcker"), &font, TGPPointF{60, 60}, nullptr, &black);
        g.DrawString(QStringLiteral("Hauptstraße 7"), &font, TGPPointF{60, 150}, nullptr, &black);
        g.ResetTransform();
    };
    WritePage(Pdf("inside.pdf"), [&](TMyGraphics& g) {
        for (int i = 0; i < 24; ++i)
            label(g, float(i % 3 * 700), float(5 + i / 3 * 370));
    });
    WritePage(Pdf("outside.pdf"), [&](TMyGraphics& g) {
        label(g, 0, 5);
        // A stroke across the label's right edge.
        g.SetClip(TGPRectF{0, 5, 700, 370});
        TGPPen wide(0xFF000000, 20);
        g.DrawLine(&wide, 600, 100, 800, 100);
    });
    const auto inside = PdfContent::Pages(Pdf("inside.pdf"));
    ASSERT_EQ(inside.Contents.size(), 1);
    const QByteArray& content = inside.Contents[0];
    EXPECT_EQ(ClipOperators(content), 0) << content.left(3000).toStdString();
    // The white label, its fill and the page itself as rectangles; the text as text.
    EXPECT_EQ(PdfContent::CountOperator(content, "re"), 1 + 2 * 24);
    EXPECT_EQ(PdfContent::CountOperator(content, "BT"), 2 * 24);
    EXPECT_LT(inside.CompressedBytes / 24, 90) << "bytes of page content a label";

    const auto outside = PdfContent::Pages(Pdf("outside.pdf"));
    ASSERT_EQ(outside.Contents.size(), 1);
    EXPECT_EQ(ClipOperators(outside.Contents[0]), 1);
}

// The drawings that need their clip keep it, also when the page has another clip from an
// earlier drawing: probes of the rasterised page.
TEST_F(PdfPageContent, ClippedDrawingsStayClipped)
{
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    const TGPFont font(&family, 120, FontStyle::Bold, TUnit::Pixel);
    WritePage(Pdf("clip.pdf"), [&](TMyGraphics& g) {
        TGPSolidBrush red(0xFFFF0000), blue(0xFF0000FF), green(0xFF00A000), black(0xFF000000);
        // A red band across the clip A: the page gets A.
        g.SetClip(TGPRectF{100, 100, 200, 100});
        g.FillRectangle(&red, TGPRectF{50, 150, 300, 100});
        // Blue inside B, apart from A: the page's clip A must not cut it away.
        g.SetClip(TGPRectF{400, 100, 200, 100});
        g.FillRectangle(&blue, TGPRectF{450, 120, 100, 60});
        // Green with no clip at all, outside A and B.
        g.ResetClip();
        g.FillRectangle(&green, TGPRectF{50, 300, 40, 100});
        // A wide stroke across A's right edge.
        g.SetClip(TGPRectF{100, 100, 200, 100});
        TGPPen wide(0xFF000000, 20);
        g.DrawLine(&wide, 250, 130, 350, 130);
        // Text inside the clip D while the page still has A.
        g.SetClip(TGPRectF{100, 450, 600, 200});
        g.DrawString(QStringLiteral("HHHH"), &font, TGPPointF{120, 480}, nullptr, &black);
    });
    const QImage page = Rasterise(Pdf("clip.pdf"), 1, 0, 0, 800, 700);
    ASSERT_FALSE(page.isNull());
    struct TProbe {
        const char* What;
        int X, Y;
        unsigned Color;
    };
    const TProbe probes[] = {
        {"red inside A", 200, 170, 0xFFFF0000},    {"red left of A", 70, 170, 0xFFFFFFFF},
        {"red below A", 200, 230, 0xFFFFFFFF},     {"blue inside B", 500, 150, 0xFF0000FF},
        {"green unclipped", 70, 350, 0xFF00A000},  {"stroke inside A", 280, 130, 0xFF000000},
        {"stroke beyond A", 320, 130, 0xFFFFFFFF},
    };
    for (const TProbe& probe : probes)
        EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(page, probe.X, probe.Y), probe.Color, 24))
            << probe.What << std::hex << ": 0x" << TestSupport::PixelAt(page, probe.X, probe.Y);
    int dark = 0;
    for (int y = 450; y < 650; ++y)
        for (int x = 100; x < 700; ++x)
            dark += qGray(page.pixel(x, y)) < 64;
    EXPECT_GT(dark, 2000) << "the text inside D";
}

// A hatch reaches the page as a pattern whose pixel (0, 0) lies on the rendering origin, the
// same at both ends of the page; a page full of it stays a few kilobytes.
TEST_F(PdfPageContent, HatchIsAPatternAnchoredAtTheRenderingOrigin)
{
    const TGPRectF near{101, 103, 40, 40}, far{1503, 2207, 40, 40};
    WritePage(Pdf("hatch.pdf"), [&](TMyGraphics& g) {
        g.SetRenderingOrigin(3, 5);
        TGPHatchBrush hatch(THatchStyle::Cross, 0xFF000080, 0xFFFFFF80);
        g.FillRectangle(&hatch, near);
        // A brush of its own at the far end, as each label paints with a new one.
        TGPHatchBrush again(THatchStyle::Cross, 0xFF000080, 0xFFFFFF80);
        g.FillRectangle(&again, far);
    });
    const std::uint8_t* rows = HatchPattern(THatchStyle::Cross);
    constexpr int Scale = 5; // pixels a hatch pixel
    for (const TGPRectF& r : {near, far}) {
        const int x0 = int(r.X), y0 = int(r.Y);
        const QImage part = Rasterise(Pdf("hatch.pdf"), Scale, x0, y0, int(r.Width), int(r.Height));
        ASSERT_FALSE(part.isNull());
        int wrong = 0;
        for (int y = 0; y < int(r.Height); ++y)
            for (int x = 0; x < int(r.Width); ++x) {
                const int px = (x0 + x - 3) & 7, py = (y0 + y - 5) & 7;
                const bool fore = rows[py] & (0x80 >> px);
                const unsigned pixel = TestSupport::PixelAt(part, x * Scale + Scale / 2, y * Scale + Scale / 2);
                wrong += !TestSupport::ColorNear(pixel, fore ? 0xFF000080 : 0xFFFFFF80, 40);
            }
        EXPECT_EQ(wrong, 0) << "hatch pixels off their place at " << x0 << "," << y0;
    }
    const auto pages = PdfContent::Pages(Pdf("hatch.pdf"));
    ASSERT_EQ(pages.Contents.size(), 1);
    EXPECT_EQ(PdfContent::CountOperator(pages.Contents[0], "Do"), 0) << "no picture on the page itself";
    QFile file(Pdf("hatch.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_EQ(pdf.count("/PatternType 1"), 2);
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1) << "one tile picture for both brushes";
    EXPECT_FALSE(pdf.contains("/DCTDecode")) << "the tile without JPEG loss";

    WritePage(Pdf("fullhatch.pdf"), [](TMyGraphics& g) {
        TGPHatchBrush hatch(THatchStyle::DiagonalCross, 0xFF404040, 0xFFFFFFFF);
        g.FillRectangle(&hatch, TGPRectF{0, 0, 2100, 2970});
    });
    EXPECT_LT(QFileInfo(Pdf("fullhatch.pdf")).size(), 8000) << "a page-sized picture would be hundreds of kilobytes";
}

TEST_F(PdfPageContent, LinearGradientIsAShading)
{
    WritePage(Pdf("gradient.pdf"), [](TMyGraphics& g) {
        TGPLinearGradientBrush linear(TGPRectF{100, 100, 1000, 400}, 0xFF00A000, 0xFF0000FF,
                                      TLinearGradientMode::Horizontal);
        g.FillRectangle(&linear, TGPRectF{100, 100, 1000, 400});
    });
    QFile file(Pdf("gradient.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.contains("/ShadingType 2"));
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    const QImage part = Rasterise(Pdf("gradient.pdf"), 1, 100, 100, 1000, 400);
    ASSERT_FALSE(part.isNull());
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(part, 5, 200), 0xFF00A000, 16));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(part, 995, 200), 0xFF0000FF, 16));
    EXPECT_TRUE(TestSupport::ColorNear(TestSupport::PixelAt(part, 500, 200), 0xFF005080, 16));
}

} // namespace
