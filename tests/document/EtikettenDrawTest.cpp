// Drawing of label sheet formats: label shapes with their clip, bleed, cut marks and lines,
// crossed-out labels, the sheet and the printer's margins. One drawing unit is one pixel here.
#include "document/EtikettenInfos.h"

#include <QPainter>

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImage.h"

#include "TestSupport.h"

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

constexpr unsigned Background = 0xFF202020;
constexpr unsigned White = 0xFFFFFFFF;
constexpr unsigned Silver = 0xFFC0C0C0;
constexpr unsigned Red = 0xFFFF0000;

// Draws on a fresh dark picture; with paintRed, everything is then filled red through the
// clip the drawing left, so that red shows where the clip lets paint through.
QImage Draw(const std::function<void(TGPGraphics&)>& draw, bool paintRed, int size = 400)
{
    TGPBitmap bitmap(size, size);
    {
        TGPGraphics g(&bitmap);
        g.SetPageUnit(TUnit::Pixel);
        g.Clear(Background);
        draw(g);
        if (paintRed) {
            TGPSolidBrush red(Red);
            g.FillRectangle(&red, TGPRectF{0, 0, float(size), float(size)});
        }
    }
    return bitmap.Image();
}

struct Probe {
    int x, y;
    unsigned colour;
};

void ExpectPixels(const QImage& image, std::initializer_list<Probe> probes, const char* what)
{
    for (const Probe& p : probes)
        EXPECT_TRUE(ColorNear(PixelAt(image, p.x, p.y), p.colour, 3))
            << what << " at (" << p.x << ", " << p.y << "): " << std::hex << PixelAt(image, p.x, p.y) << " instead of "
            << p.colour;
}

} // namespace

TEST(EtikettenDraw, FillAndClipByShape)
{
    TEtikettenInfo info;
    const TGPRectF r{50, 50, 300, 200};
    for (int shape : {efRechteck, efRechteck2}) {
        ExpectPixels(Draw([&](TGPGraphics& g) { info.FillAndClip(g, shape, true, r); }, false),
                     {{55, 55, White}, {345, 245, White}, {45, 45, Background}}, "rectangle");
        ExpectPixels(Draw([&](TGPGraphics& g) { info.FillAndClip(g, shape, true, r); }, true),
                     {{55, 55, Red}, {345, 245, Red}, {45, 45, Background}, {355, 150, Background}}, "rectangle clip");
    }
    for (int shape : {efAbgerundet, efAbgerundet2}) {
        ExpectPixels(Draw([&](TGPGraphics& g) { info.FillAndClip(g, shape, true, r); }, true),
                     {{52, 52, Background}, {348, 248, Background}, {80, 52, Red}, {200, 150, Red}}, "rounded");
    }
    // Round and oval: the waste silver, the ellipse white; the clip is the ellipse.
    ExpectPixels(Draw([&](TGPGraphics& g) { info.FillAndClip(g, efOval, true, r); }, false),
                 {{55, 55, Silver}, {200, 150, White}, {200, 55, White}}, "oval");
    ExpectPixels(Draw([&](TGPGraphics& g) { info.FillAndClip(g, efOval, true, r); }, true),
                 {{55, 55, Silver}, {200, 150, Red}}, "oval clip");
    ExpectPixels(Draw([&](TGPGraphics& g) { info.FillAndClip(g, efRund, false, r); }, false),
                 {{55, 55, Background}, {200, 150, White}}, "round without waste");

    // CD: only the ring is painted and let through; the inner circle keeps the waste.
    TEtikettenInfo cd;
    cd.InnenKreis = 100;
    const TGPRectF square{50, 50, 300, 300};
    ExpectPixels(Draw([&](TGPGraphics& g) { cd.FillAndClip(g, efCD, true, square); }, false),
                 {{200, 200, Silver}, {200, 80, White}, {55, 55, Silver}, {200, 270, White}, {200, 245, Silver}}, "CD");
    ExpectPixels(Draw([&](TGPGraphics& g) { cd.FillAndClip(g, efCD, true, square); }, true),
                 {{200, 200, Silver}, {200, 80, Red}, {55, 55, Silver}}, "CD clip");

    // Folder spine: the finger hole of 30 mm, centred, its bottom GriffLoch above the label's bottom.
    TEtikettenInfo spine;
    spine.Breite = 400;
    spine.Hoehe = 400;
    spine.GriffLoch = 40; // the hole spans (50, 60) to (350, 360)
    const TGPRectF tall{0, 0, 400, 400};
    ExpectPixels(Draw([&](TGPGraphics& g) { spine.FillAndClip(g, efOrdnerruecken, true, tall); }, true),
                 {{200, 210, Background}, {10, 10, Red}, {200, 55, Red}, {200, 365, Red}, {200, 355, Background}},
                 "spine");
}

TEST(EtikettenDraw, BleedClip)
{
    // Bleed 2 mm, column gap 3 mm, no row gap: a middle label of the first row.
    TEtikettenInfo info;
    info.Breite = info.Hoehe = 100;
    info.Spalten = 3;
    info.Reihen = 3;
    info.SpAbst = 30;
    info.ReiAbst = 0;
    const TGPRectF sheet{0, 0, 400, 400};
    const TGPRectF label{130, 10, 100, 100};
    TGPRectF grown;
    const QImage image = Draw(
        [&](TGPGraphics& g) {
            g.SetClip(TGPRectF{0, 0, 1, 1}); // a clip left from before is replaced
            info.PrepareLabelClip(g, efRechteck, 2, 1, 20, false, true, sheet, label, grown);
        },
        true);
    EXPECT_EQ(grown, (TGPRectF{110, -10, 140, 140}));
    ExpectPixels(image,
                 {{116, 50, Red},
                  {113, 50, Background},
                  {243, 50, Red},
                  {246, 50, Background},
                  {180, 1, Red},
                  {180, 108, Red},
                  {180, 112, Background}},
                 "rectangle with bleed");

    // Round labels clip to the ellipse of the grown rectangle; the label itself is white.
    const QImage round = Draw(
        [&](TGPGraphics& g) {
            info.PrepareLabelClip(g, efRund, 2, 1, 20, false, true, sheet, TGPRectF{130, 100, 100, 100}, grown);
        },
        false);
    ExpectPixels(round, {{180, 150, White}, {132, 102, Silver}}, "round label");
    const QImage roundClip = Draw(
        [&](TGPGraphics& g) {
            info.PrepareLabelClip(g, efRund, 2, 1, 20, false, true, sheet, TGPRectF{130, 100, 100, 100}, grown);
        },
        true);
    ExpectPixels(roundClip, {{180, 85, Red}, {180, 75, Background}, {115, 100, Background}}, "round bleed");

    // Folder spine with bleed: the hole shrinks by the bleed.
    TEtikettenInfo spine;
    spine.Breite = spine.Hoehe = 400;
    spine.Spalten = spine.Reihen = 1;
    spine.GriffLoch = 40; // hole (50, 60, 300, 300); shrunk by 20: (70, 80, 260, 260)
    const QImage spineClip = Draw(
        [&](TGPGraphics& g) {
            spine.PrepareLabelClip(g, efOrdnerruecken, 1, 1, 20, false, true, TGPRectF{0, 0, 400, 400},
                                   TGPRectF{0, 0, 400, 400}, grown);
        },
        true);
    ExpectPixels(spineClip, {{200, 70, Red}, {200, 90, Background}, {200, 350, Red}, {10, 10, Red}}, "spine bleed");
}

TEST(EtikettenDraw, BleedClipOfRoundedAndCDLabels)
{
    TEtikettenInfo info;
    info.Breite = info.Hoehe = 300;
    info.Spalten = info.Reihen = 1;
    info.InnenKreis = 100;
    const TGPRectF sheet{0, 0, 400, 400};
    const TGPRectF label{50, 50, 300, 300};
    TGPRectF grown;

    // Rounded corners: the label is white with its corners cut, but the fields may paint
    // the whole rectangle grown by the bleed, corners included.
    const QImage rounded = Draw(
        [&](TGPGraphics& g) { info.PrepareLabelClip(g, efAbgerundet, 1, 1, 20, false, true, sheet, label, grown); },
        false);
    ExpectPixels(rounded, {{52, 52, Background}, {200, 200, White}, {200, 52, White}}, "rounded paper");
    const QImage roundedClip = Draw(
        [&](TGPGraphics& g) { info.PrepareLabelClip(g, efAbgerundet2, 1, 1, 20, false, true, sheet, label, grown); },
        true);
    ExpectPixels(roundedClip, {{52, 52, Red}, {35, 35, Red}, {25, 200, Background}, {365, 365, Red}},
                 "rounded bleed clip");

    // CD: the ring grows outwards by the bleed and is painted white there too; the inner
    // circle keeps its size.
    const QImage cd = Draw(
        [&](TGPGraphics& g) { info.PrepareLabelClip(g, efCD, 1, 1, 20, false, true, sheet, label, grown); }, false);
    ExpectPixels(cd,
                 {{200, 40, White},
                  {200, 25, Background},
                  {200, 200, Silver},
                  {200, 145, White},
                  {200, 155, Silver},
                  {55, 55, Silver}},
                 "CD with bleed");
    const QImage cdClip =
        Draw([&](TGPGraphics& g) { info.PrepareLabelClip(g, efCD, 1, 1, 20, false, true, sheet, label, grown); }, true);
    ExpectPixels(cdClip, {{200, 40, Red}, {200, 25, Background}, {200, 200, Silver}, {200, 145, Red}}, "CD bleed clip");

    // A crossed-out oval label: the cross stays inside the ellipse, no waste is shown.
    const QImage crossed = Draw([&](TGPGraphics& g) { info.DrawCrossedLabel(g, efOval, label); }, false);
    ExpectPixels(crossed, {{200, 200, Red}, {62, 62, Background}, {110, 110, Red}, {200, 60, White}}, "crossed oval");

    // Without bleed the clip of every shape is the one FillAndClip sets.
    for (int shape = 0; shape <= efLast; ++shape) {
        if (ShapeIsRounded(shape))
            continue; // the fields of rounded labels are clipped to the rectangle
        const QImage viaBleed = Draw(
            [&](TGPGraphics& g) { info.PrepareLabelClip(g, shape, 1, 1, 0, false, true, sheet, label, grown); }, true);
        const QImage plain = Draw([&](TGPGraphics& g) { info.FillAndClip(g, shape, true, label); }, true);
        EXPECT_EQ(viaBleed, plain) << "shape " << shape;
    }
}

TEST(EtikettenDraw, CutMarksOutlinesAndCrossedLabels)
{
    TEtikettenInfo info;
    const TGPRectF r{50, 50, 300, 200};
    constexpr unsigned Blue = 0xFF0000FF;
    const QImage marks = Draw([&](TGPGraphics& g) { info.DrawCutMarks(g, efRechteck, Blue, 3, r); }, false);
    // Arms of min(width / 4, 50) = 50 and min(height / 4, 50) = 50 at every corner.
    ExpectPixels(marks,
                 {{70, 50, Blue},
                  {50, 70, Blue},
                  {120, 50, Background},
                  {50, 120, Background},
                  {330, 50, Blue},
                  {350, 230, Blue},
                  {330, 250, Blue},
                  {50, 230, Blue},
                  {200, 50, Background}},
                 "cut marks");
    const QImage small = Draw(
        [&](TGPGraphics& g) {
            info.DrawCutMarks(g, efRechteck, Blue, 1, TGPRectF{10, 10, 80, 40});
        },
        false);
    ExpectPixels(small, {{25, 10, Blue}, {35, 10, Background}, {10, 18, Blue}, {10, 23, Background}}, "short arms");
    const QImage none = Draw([&](TGPGraphics& g) { info.DrawCutMarks(g, efCD, Blue, 3, r); }, false);
    EXPECT_TRUE(ColorNear(PixelAt(none, 50, 50), Background));

    TEtikettenInfo cd;
    cd.InnenKreis = 100;
    const QImage outline = Draw(
        [&](TGPGraphics& g) {
            cd.DrawOutline(g, efCD, Blue, 3, TGPRectF{50, 50, 300, 300});
        },
        false);
    ExpectPixels(outline,
                 {{200, 50, Blue}, {200, 150, Blue}, {200, 250, Blue}, {200, 200, Background}, {52, 52, Background}},
                 "CD outline");

    const QImage crossed = Draw([&](TGPGraphics& g) { info.DrawCrossedLabel(g, efRechteck, r); }, false);
    ExpectPixels(crossed, {{200, 150, Red}, {62, 62, Red}, {55, 55, White}, {200, 60, White}, {45, 45, Background}},
                 "crossed label");
}

TEST(EtikettenDraw, SheetAndPrinterMargins)
{
    TEtikettenBlatt sheet;
    sheet.BlattBreite = 300;
    sheet.BlattHoehe = 100;
    const QImage upright = Draw([&](TGPGraphics& g) { sheet.FillSheet(g, false); }, false);
    ExpectPixels(upright, {{250, 50, 0xFFB0E0E6}, {50, 150, Background}}, "sheet");
    const QImage turned = Draw([&](TGPGraphics& g) { sheet.FillSheet(g, true); }, false);
    ExpectPixels(turned, {{250, 50, Background}, {50, 250, 0xFFB0E0E6}}, "turned sheet");

    struct FakePrinter : TSheetPrinter {
        int width = 0, length = 0;
        void SetUserPaperSize(int w, int l) override
        {
            width = w;
            length = l;
        }
        void GetPageMargins(int& l, int& t, int& r, int& b, int& pw, int& ph) override
        {
            l = 20;
            t = 30;
            r = 40;
            b = 0;
            pw = 300;
            ph = 350;
        }
    } printer;
    TEtikettenBlatt a4;
    a4.BlattBreite = 300;
    a4.BlattHoehe = 350;
    a4.SetPrinterPaper(printer);
    EXPECT_EQ(printer.width, 300);
    EXPECT_EQ(printer.length, 350);

    QImage page(400, 400, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        a4.DrawPrinterMargins(p, false, printer);
        EXPECT_EQ(p.brush().style(), Qt::NoBrush) << "the brush is set back";
    }
    auto yellowIn = [&](QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += ColorNear(PixelAt(page, x, y), 0xFFFFFF00, 40);
        return n;
    };
    EXPECT_GT(yellowIn(QRect(0, 40, 20, 300)), 100) << "left strip hatched";
    EXPECT_GT(yellowIn(QRect(30, 0, 230, 30)), 100) << "top strip hatched";
    EXPECT_GT(yellowIn(QRect(260, 40, 40, 300)), 100) << "right strip hatched";
    EXPECT_LT(yellowIn(QRect(20, 30, 240, 320)), yellowIn(QRect(0, 40, 20, 300))) << "no bottom margin, interior clear";
    EXPECT_EQ(yellowIn(QRect(25, 35, 230, 300)), 0);
    EXPECT_EQ(yellowIn(QRect(0, 351, 400, 49)), 0);
    int white = 0;
    for (int x = 0; x < 20; ++x)
        white += ColorNear(PixelAt(page, x, 200), White);
    EXPECT_GT(white, 0) << "a hatch, not a solid fill";
}

TEST(EtikettenDraw, AllShapesReferencePicture)
{
    // Every shape painted as the sheet view does: the shape, its cut line and its cut marks,
    // at 2 pixels per millimetre.
    TEtikettenBlatt sheet;
    sheet.BlattBreite = 4400;
    sheet.BlattHoehe = 2300;
    const QImage picture = Draw(
        [&](TGPGraphics& g) {
            g.SetPageScale(0.2f);
            sheet.FillSheet(g, false);
            for (int shape = 0; shape <= efLast; ++shape) {
                TEtikettenBlatt s;
                s.SetShapeType(std::uint8_t(shape));
                TEtikettenInfo& k = *s.Etikett1;
                k.Breite = shape == efOrdnerruecken ? 610 : 1000;
                k.Hoehe = ShapeIsCircle(shape) ? 1000 : 900;
                k.InnenKreis = 300;
                k.GriffLoch = 200;
                const TGPRectF r{float(100 + (shape % 4) * 1075), float(100 + (shape / 4) * 1100), k.Breite, k.Hoehe};
                g.ResetClip();
                s.FillAndClipLabel1(g, r);
                g.ResetClip();
                k.DrawOutline(g, shape, 0xFF0000C0, 10, r);
                k.DrawCutMarks(g, shape, 0xFFC00000, 15, r);
            }
        },
        false, 880);
    EXPECT_TRUE(TestSupport::MatchesReference(picture.copy(0, 0, 880, 460), "etiketten-formen"));
}
