// The same page drawn on a bitmap and on a PDF printer page, the PDF rasterised with pdftoppm:
// both must agree, brush by brush.
#include "drawing/GdiPStuff.h"

#include "TestSupport.h"
#include "ToolOutput.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace {

// The writer and pdftoppm both run at this resolution in the two tests that rasterise a page, so
// one device pixel of the PDF comes back as one pixel of the picture and can be probed by its
// drawing coordinates.
constexpr int Dpi = 150;
// Whole points that are whole pixels at the resolution: 475 x 350 pixels.
constexpr double PageWidthPt = 228, PageHeightPt = 168;

// World units are device pixels on both contexts.
void DrawPage(TGPGraphics& g)
{
    TGPSolidBrush red(0xFFE00000);
    g.FillRectangle(&red, TGPRectF{10, 10, 80, 60});
    // The hatch probes at x 102 and 106 lie four pixels apart in the same row, one on each colour
    // of the checks.
    TGPHatchBrush hatch(THatchStyle::LargeCheckerBoard, 0xFF000080, 0xFFFFFF80);
    g.FillRectangle(&hatch, TGPRectF{100, 10, 80, 60});
    TGPLinearGradientBrush linear(TGPRectF{190, 10, 120, 60}, 0xFF00A000, 0xFF0000FF, TLinearGradientMode::Horizontal);
    g.FillRectangle(&linear, TGPRectF{190, 10, 120, 60});
    TGPBitmap tex(4, 4);
    // Two by two texels of one colour form a block, so the tile is a checkerboard of four blocks.
    // Scaled by 4 below, a block is 8 pixels wide and the tile repeats every 16.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex.SetPixel(x, y, (x < 2) == (y < 2) ? 0xFFFF8000 : 0xFF804000);
    TGPTextureBrush texture(&tex);
    texture.ScaleTransform(4, 4);
    // PDF viewers do not smooth enlarged patterns; the bitmap is drawn the same way here.
    g.SetInterpolationMode(TInterpolationMode::NearestNeighbor);
    g.FillRectangle(&texture, TGPRectF{320, 10, 80, 60});
    g.SetInterpolationMode(TInterpolationMode::Bilinear);

    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(TGPRectF{10, 90, 160, 120});
    // The ellipse is centred on 90,150 with radii of 80 and 60. Focus scales of 0.3 hold the
    // centre colour out to 24 pixels left and right, so the probe at x 105 is still on the
    // plateau. The probe at x 40 is 50 pixels out, 0.625 of the radius, and so about halfway
    // between plateau and rim.
    TGPPathGradientBrush gradient(&ellipse);
    gradient.SetCenterColor(0xFFFFFF00);
    ARGB rim = 0xFF800080;
    int one = 1;
    gradient.SetSurroundColors(&rim, one);
    gradient.SetFocusScales(0.3f, 0.3f);
    g.FillPath(&gradient, &ellipse);

    for (int d = 0; d < 5; ++d) {
        TGPPen pen(0xFF000000, 4);
        // The styles 0 to 4 are drawn at y 96, 110, 124, 138 and 152. The probes use the dotted
        // line at 124: with a pen 4 wide its dots cover x 190 to 194 and 198 to 202, so 192 is
        // painted and 203 falls in a gap.
        pen.SetDashStyle(TDashStyle(d));
        g.DrawLine(&pen, 190, float(96 + d * 14), 400, float(96 + d * 14));
    }
    TGPPen inset(0xFF0060C0, 12);
    // The inset stroke stays within the rectangle and covers x 190 to 202 at its left edge. A
    // centred stroke would cover 184 to 196, so the unpainted probe at 186 tells the two
    // alignments apart.
    inset.SetAlignment(TPenAlignment::Inset);
    g.DrawRectangle(&inset, TGPRectF{190, 170, 90, 70});
    TGPPen compound(0xFF006000, 16);
    // The stroke runs from x 292 to 308 at the left edge, and the fractions split its 16 pixels
    // into bands: painted up to 296.8, empty up to 303.2, painted to the end. The probes at 294,
    // 300 and 306 hit one band each.
    const float bands[] = {0, 0.3f, 0.7f, 1};
    compound.SetCompoundArray(bands, 4);
    g.DrawRectangle(&compound, TGPRectF{300, 170, 100, 70});

    // Exclude clipping: a band with a round hole.
    const TGraphicsState state = g.Save();
    g.SetClip(TGPRectF{10, 260, 300, 80});
    TGPGraphicsPath hole;
    hole.AddEllipse(TGPRectF{120, 270, 60, 60});
    // Exclude takes the ellipse out of the clip already in force, so the rectangle has to be set
    // first. The fill below covers the whole page, which leaves the clip alone to shape what is
    // seen.
    g.SetClip(&hole, TCombineMode::Exclude);
    TGPSolidBrush blue(0xFF2040C0);
    g.FillRectangle(&blue, TGPRectF{0, 0, 475, 350});
    g.Restore(state);
}

// The comparison has three stages: named probes that tell which paint went wrong, then the even
// areas with a strict limit, then the whole page with a loose one that allows for edges.
TEST(PrintPage, PdfPageMatchesTheBitmap)
{
    ASSERT_TRUE(TestSupport::ToolFound("pdftoppm"));
    const QString pdf = TestSupport::OutputPath("drawing/printpage.pdf");
    // A PDF left from an earlier run must not stand in for one that could not be written.
    QFile::remove(pdf);
    int width = 0, height = 0;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(QSizeF(PageWidthPt, PageHeightPt), QPageSize::Point));
        // Without margins the writer's width and height are those of the whole page, as the size
        // checks below expect.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        width = writer.width();
        height = writer.height();
        // The objects go in reverse order at the end of the block: graphics, target, writer. Only
        // then is the PDF complete, so pdftoppm runs after the block.
        TPagedPrintTarget target(&writer);
        auto g = TMyGraphics::CreatePrinter(target, true);
        EXPECT_NEAR(g->MMPerPixel, 25.4f / Dpi, 1e-6);
        DrawPage(*g);
    }
    ASSERT_EQ(width, 475);
    ASSERT_EQ(height, 350);

    TGPBitmap bitmap(width, height, TPixelFormat::Format32bppARGB);
    {
        auto g = TMyGraphics::CreateBitmap(&bitmap);
        // The PDF is rasterised onto white paper, so the bitmap needs a white ground too.
        // Smoothing is switched on because pdftoppm smooths edges by default.
        g->Clear(0xFFFFFFFF);
        g->SetSmoothingMode(TSmoothingMode::AntiAlias);
        DrawPage(*g);
    }
    const QImage expected = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    expected.save(TestSupport::OutputPath("drawing/printpage_bitmap.png"));

    const QString base = TestSupport::OutputPath("drawing/printpage_pdf");
    QProcess p;
    // With -singlefile the picture gets no page number in its name, and pdftoppm adds the .png
    // itself, so the base is passed without an extension.
    p.start(QStringLiteral("pdftoppm"), {"-r", QString::number(Dpi), "-png", "-singlefile", pdf, base});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage actual = QImage(base + ".png").convertToFormat(QImage::Format_ARGB32);
    // This also stops the test when the picture could not be loaded, since a null image has size 0
    // x 0.
    ASSERT_EQ(actual.size(), expected.size());

    // Probes of every kind of paint, within a small tolerance.
    struct TProbe {
        const char* What;
        int X, Y;
    };
    // The points lie inside their areas, away from the edges, so that smoothing does not decide
    // the result.
    const TProbe probes[] = {
        {"solid", 50, 40},
        {"hatch light", 102, 12},
        {"hatch dark", 106, 12},
        {"linear start", 192, 40},
        {"linear middle", 250, 40},
        {"linear end", 307, 40},
        {"texture", 322, 12},
        {"texture", 326, 12},
        {"path gradient centre", 90, 150},
        {"focus plateau", 105, 150},
        {"gradient edge", 14, 150},
        {"gradient half", 40, 150},
        {"outside gradient", 12, 95},
        {"dash", 192, 124},
        {"gap", 203, 124},
        {"inset inside", 195, 200},
        {"inset outside", 186, 200},
        {"compound outer", 294, 200},
        {"compound gap", 300, 200},
        {"compound inner", 306, 200},
        {"clip band", 20, 300},
        {"clip hole", 150, 300},
        {"outside clip", 330, 300},
    };
    for (const TProbe& pr : probes) {
        const unsigned a = TestSupport::PixelAt(actual, pr.X, pr.Y);
        const unsigned e = TestSupport::PixelAt(expected, pr.X, pr.Y);
        EXPECT_TRUE(TestSupport::ColorNear(a, e, 16))
            << pr.What << " at " << pr.X << "," << pr.Y << std::hex << ": pdf 0x" << a << ", bitmap 0x" << e;
    }
    // The whole page. Away from edges (where the bitmap is uniform over 3 x 3 pixels) the
    // colours must agree closely; along edges the two rasterisers may place anti-aliased
    // coverage a fraction of a pixel apart. A map of the interior differences is kept.
    QImage map(expected.size(), QImage::Format_RGB32);
    map.fill(0xFFFFFF);
    int interior = 0, interiorBad = 0;
    // The outermost pixels are left out because the 3 x 3 neighbourhood must lie within the image.
    for (int y = 1; y + 1 < expected.height(); ++y)
        for (int x = 1; x + 1 < expected.width(); ++x) {
            const unsigned e = TestSupport::PixelAt(expected, x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy)
                for (int dx = -1; dx <= 1 && uniform; ++dx)
                    uniform = TestSupport::ColorNear(TestSupport::PixelAt(expected, x + dx, y + dy), e, 8);
            if (!uniform)
                continue;
            ++interior;
            if (!TestSupport::ColorNear(TestSupport::PixelAt(actual, x, y), e, 24)) {
                ++interiorBad;
                map.setPixel(x, y, 0xFF0000);
            }
        }
    map.save(TestSupport::OutputPath("drawing/printpage_diff.png"));
    // More than 83125 of the 166250 pixels must count as interior; otherwise the share tested next
    // would say little about the page.
    EXPECT_GT(interior, width * height / 2);
    // Fewer than one interior pixel in a thousand may differ: with 83126 of them, 83 pass and 84
    // fail.
    EXPECT_LT(double(interiorBad) / interior, 0.001) << interiorBad << " of " << interior << " interior pixels differ";
    // Edges are included here, hence the wider colour tolerance of 40 and a limit of 5 percent,
    // which is 8312 pixels.
    const TestSupport::ImageDiff diff = TestSupport::CompareImages(actual, expected, 40);
    EXPECT_LT(double(diff.differingPixels) / (width * height), 0.05) << diff.differingPixels << " pixels differ";
}

// Text drawn in a moved world leaves the page's painter in its own transform; a clip set right
// after it must still lie where its area is.
TEST(PrintPage, ClipAfterTextLiesInPlace)
{
    ASSERT_TRUE(TestSupport::ToolFound("pdftoppm"));
    const QString pdf = TestSupport::OutputPath("drawing/printpage_clip_after_text.pdf");
    QFile::remove(pdf);
    {
        QPdfWriter writer(pdf);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(QSizeF(PageWidthPt, PageHeightPt), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TPagedPrintTarget target(&writer);
        auto g = TMyGraphics::CreatePrinter(target, true);
        const TGraphicsState state = g->Save();
        g->TranslateTransform(40, 30);
        const TGPFontFamily family(QStringLiteral("Liberation Sans"));
        const TGPFont font(&family, 20, 0, TUnit::Pixel);
        TGPSolidBrush black(0xFF000000);
        g->DrawString(QStringLiteral("Text"), &font, TGPPointF{0, 0}, nullptr, &black);
        g->Restore(state);
        // The clip spans x 100 to 300 and y 100 to 200. Had the earlier shift by 40,30 remained,
        // it would span 140 to 340 and 130 to 230: the probe at 104,154 would lose its red and the
        // one at 320,180 would gain it.
        g->SetClip(TGPRectF{100, 100, 200, 100});
        // A band across the clip's lower half, so that the clip itself is needed.
        TGPSolidBrush red(0xFFE00000);
        g->FillRectangle(&red, TGPRectF{0, 150, 475, 100});
    }
    const QString base = TestSupport::OutputPath("drawing/printpage_clip_after_text");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", QString::number(Dpi), "-png", "-singlefile", pdf, base});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage page = QImage(base + ".png").convertToFormat(QImage::Format_ARGB32);
    // A failed conversion shows up here as a picture that cannot be loaded.
    ASSERT_FALSE(page.isNull());
    const auto red = [&](int x, int y) {
        return TestSupport::ColorNear(TestSupport::PixelAt(page, x, y), 0xFFE00000, 16);
    };
    EXPECT_TRUE(red(104, 154)) << "inside the clip, near its left";
    EXPECT_TRUE(red(295, 195)) << "inside the clip, near its bottom right";
    EXPECT_FALSE(red(320, 180)) << "right of the clip";
    EXPECT_FALSE(red(96, 180)) << "left of the clip";
    // This point is within the clip but above the band, so it shows that the clip area itself is
    // not painted.
    EXPECT_FALSE(red(150, 120)) << "above the band";
}

// Text in one colour reaches a PDF page as text with its font, a few bytes a line, not as the
// outlines of its glyphs.
TEST(PrintPage, TextStaysTextInThePdf)
{
    const QString pdf = TestSupport::OutputPath("drawing/printpage_text.pdf");
    QFile::remove(pdf);
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TPagedPrintTarget target(&writer);
        auto g = TMyGraphics::CreatePrinter(target, true);
        const TGPFontFamily family(QStringLiteral("Liberation Sans"));
        const TGPFont font(&family, 200, 0, TUnit::Pixel);
        TGPSolidBrush black(0xFF000000);
        // The last line starts at y 6540, still on an A4 page, which is about 7015 pixels high at
        // 600 dpi.
        for (int line = 0; line < 40; ++line)
            g->DrawString(QStringLiteral("Schraffur über der Seite"), &font, TGPPointF{300, 300.0f + line * 160},
                          nullptr, &black);
    }
    const qint64 size = QFileInfo(pdf).size();
    // A missing file has size 0 too, so this catches a PDF that was never written.
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 30000) << "forty lines of glyph outlines would be far more";
    // The small size alone would not prove that the characters survived; pdftotext has to read
    // them back, umlaut included. The dash sends its result to standard output.
    EXPECT_TRUE(TestSupport::ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Schraffur über der Seite")));
}

} // namespace
