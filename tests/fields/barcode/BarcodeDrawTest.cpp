// The drawing of the barcode engine: every error message as the error box shows it (the picture
// must be the error box of exactly that text), and pixel probes of the geometry: quiet zones,
// module width, guards 5 modules longer than digits, the digit line and marks, the add-on's
// error pattern, the quiet zones of Code 128 outside its output rectangle, ITF-14's bearers.
#include "PixelHelpers.h"
#include "BarcodeDrawing.h"
#include "BarcodeReferences.h"
#include "FieldPaintSupport.h"
#include "PixelDifference.h"
#include "TestSupport.h"
#include "fields/barcode/BarCodeDraw.h"
#include "fields/barcode/BarCodeStuff.h"
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>

using BarcodeTest::Draw;
using BarcodeTest::TCall;
using TestSupport::PixelAt;

namespace {

TCall Call(int kind, const QString& data, float width, const QString& addOn = QString())
{
    TCall call;
    call.Kind = kind;
    call.Data = data;
    call.Width = width;
    call.AddOn = addOn;
    return call;
}

int CountIn(const QImage& picture, const QRect& r, bool (*test)(unsigned))
{
    return FieldTest::CountPixels(picture, TGPRectF{float(r.x()), float(r.y()), float(r.width()), float(r.height())},
                                  test);
}

// The error box of the message over the call's bar rectangle, on the same picture.
QImage ErrorBox(const TCall& call, const QString& message)
{
    const BarcodeTest::TDrawn drawn = Draw(call);
    const TFontInfo font;
    return DocTest::Render(drawn.Picture.width(), drawn.Picture.height(),
                           [&](TMyGraphics& g) { DrawBarcodeError(g, &font, drawn.BarRect, message); });
}

} // namespace

TEST(BarcodeDraw, MessagesAsTheErrorBoxShowsThem)
{
    const QString br = QStringLiteral("\n\r");
    const QString ean = QStringLiteral("590123412345?");
    const QString upc = QStringLiteral("04210000526?");
    struct Case {
        TCall Call;
        QString Message;
    };
    const Case cases[] = {
        // Widths: the limit with one decimal in the German number format, a minimum rounded up and a
        // maximum down to the tenth, so that the width named draws the code.
        {Call(bkEAN13, ean, 298), "Feld zu klein" + br + "Mind. Breite: 29,9 mm"},
        {Call(bkEAN13, ean, 298, "12"), "Feld zu klein" + br + "Mind. Breite: 36,5 mm"},
        {Call(bkEAN13, ean, 298, "52495"), "Feld zu klein" + br + "Mind. Breite: 43,6 mm"},
        {Call(bkEAN13, ean, 746), "Feld zu groß" + br + "Max. Breite: 74,5 mm"},
        {Call(bkUPCA, "03600029145?", 298), "Feld zu klein" + br + "Mind. Breite: 29,9 mm"},
        {Call(bkUPCA, "03600029145?", 298, "12"), "Feld zu klein" + br + "Mind. Breite: 36,5 mm"},
        {Call(bkUPCA, "03600029145?", 1090, "12345"), "Feld zu groß" + br + "Max. Breite: 108,9 mm"},
        {Call(bkUPCE, upc, 176), "Feld zu klein" + br + "Mind. Breite: 17,7 mm"},
        {Call(bkUPCE, upc, 242, "12"), "Feld zu klein" + br + "Mind. Breite: 24,3 mm"},
        {Call(bkUPCE, upc, 314, "52495"), "Feld zu klein" + br + "Mind. Breite: 31,5 mm"},
        {Call(bkUPCE, upc, 443), "Feld zu groß" + br + "Max. Breite: 44,2 mm"},
        {Call(bkEAN8, "1234567?", 213), "Feld zu klein" + br + "Mind. Breite: 21,4 mm"},
        {Call(bkEAN8, "1234567?", 535), "Feld zu groß" + br + "Max. Breite: 53,4 mm"},
        // A too small rectangle is told before a wrong number.
        {Call(bkEAN13, "12", 200), "Feld zu klein" + br + "Mind. Breite: 29,9 mm"},
        {Call(bkEAN13, "5901234123458", 400), "Falscher Code:" + br + "\"5901234123458\""},
        {Call(bkUPCE, "14210000526?", 300), "Falscher Code:" + br + "\"14210000526?\""},
        {Call(bkUPCE, "01234560000?", 300), "Entspricht nicht der UPC-E-Spezifikation:" + br + "\"01234560000?\""},
        {Call(bkITF14, "123", 600), "Falscher Code:" + br + "\"123\""},
        // A space in 2 of 5 and Code 128 C is a wrong character, not the GS1-128 message.
        {Call(bk2of5Interleaved, "12 34", 600), "Falsches Zeichen ( ) in:" + br + "\"12 34\""},
        {Call(bkCode128C, "12 34", 600), "Falsches Zeichen ( ) in:" + br + "\"12 34\""},
        {Call(bkGS1128, "(01) 12", 600), "Leerzeichen sind bei" + br + "GS1-128 nicht erlaubt!" + br + "\"(01) 12\""},
        {Call(bkGS1128, QString(47, QChar('1')), 600), "Zu viele Zeichen!" + br + "Max. 46 Zeichen"},
        // Code 39 shows its data as it upper-cased it.
        {Call(bkCode39, "a_b", 600), "Falsches Zeichen (_) in:" + br + "\"A_B\""},
        {Call(bkCode39Extended, "Maß", 600), "Falsches Zeichen (ß) in:" + br + "\"Maß\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BarcodeKindName(c.Call.Kind).toStdString() + " " + c.Call.Data.toStdString());
        const BarcodeTest::TDrawn drawn = Draw(c.Call);
        EXPECT_GT(CountIn(drawn.Picture, drawn.Picture.rect(), &StrongRed), 1000) << "the red box";
        const TestSupport::ImageDiff diff = TestSupport::CompareImages(drawn.Picture, ErrorBox(c.Call, c.Message), 0);
        EXPECT_EQ(diff.differingPixels, 0) << c.Message.toStdString();
    }
    // The comparison tells messages apart.
    const TCall small = Call(bkEAN13, ean, 298);
    EXPECT_GT(TestSupport::CompareImages(Draw(small).Picture,
                                         ErrorBox(small, "Feld zu klein" + br + "Mind. Breite: 29,8 mm"), 0)
                  .differingPixels,
              10);
    // The line break is a line feed followed by a carriage return.
    TBarcodeFault fault;
    fault.Kind = TBarcodeError::TooSmall;
    fault.Limit = 298.3;
    EXPECT_EQ(BarcodeFaultMessage(fault, QString()), QStringLiteral("Feld zu klein\n\rMind. Breite: 29,9 mm"));
}

TEST(BarcodeDraw, Ean13Geometry)
{
    // 745.8 wide: scale 2, left quiet zone 72.6, right 46.2, 95 modules of 6.6 over 627; the
    // rectangle (80, 80, 745.8, 300) is lower than 259.1 x 2, so the symbol takes its height.
    TCall call = Call(bkEAN13, "4006381333931", 745.8f);
    const BarcodeTest::TDrawn drawn = Draw(call);
    const QImage& p = drawn.Picture;
    const double left = 80 + 72.6, m = 6.6, bottom = 380;
    EXPECT_EQ(drawn.Out, drawn.BarRect);
    // The bars from the end of the left quiet zone over 95 modules.
    const std::vector<int> runs = BarcodeRefs::RowRuns(p, 200);
    int first = 0;
    while (first < p.width() && !Dark(PixelAt(p, first, 200)))
        ++first;
    EXPECT_NEAR(first, left, 1);
    int width = 0;
    for (int r : runs)
        width += r;
    EXPECT_NEAR(width, 95 * m, 1.5);
    EXPECT_EQ(runs.size(), 59u);
    // Guards end 5 modules above the bottom, digit bars 10: the left guard's first bar and the
    // bar of the second digit (0 in set L: modules 6 and 7).
    const int guardX = int(left + 0.5 * m), digitX = int(left + 7 * m);
    EXPECT_TRUE(Dark(PixelAt(p, guardX, int(bottom - 5 * m) - 2)));
    EXPECT_FALSE(Dark(PixelAt(p, guardX, int(bottom - 5 * m) + 2)));
    EXPECT_TRUE(Dark(PixelAt(p, digitX, int(bottom - 10 * m) - 2)));
    EXPECT_FALSE(Dark(PixelAt(p, digitX, int(bottom - 10 * m) + 2)));
    // The first digit left-aligned at the left edge, the others in their cells below the bars.
    const int lineTop = int(bottom - 10 * m);
    EXPECT_GT(CountIn(p, QRect(80, lineTop, 25, 50), &Dark), 20) << "the first digit";
    EXPECT_EQ(CountIn(p, QRect(0, 0, 79, p.height()), &Dark), 0) << "nothing left of the rectangle";
    EXPECT_GT(CountIn(p, QRect(int(left + 3 * m), lineTop + 3, int(7 * m), 45), &Dark), 20) << "the second digit";
    // ">" ends 5 modules right of the right guard.
    const int markEnd = int(left + 100 * m);
    EXPECT_GT(CountIn(p, QRect(markEnd - 20, lineTop, 20, 50), &Dark), 10);
    EXPECT_EQ(CountIn(p, QRect(markEnd + 2, 0, p.width() - markEnd - 2, p.height()), &Dark), 0);
    // Without the marks nothing stands right of the guard.
    call.QuietZoneMarks = false;
    const int guardEnd = int(left + 95 * m) + 2;
    EXPECT_EQ(CountIn(Draw(call).Picture, QRect(guardEnd, 0, p.width() - guardEnd, p.height()), &Dark), 0);
}

TEST(BarcodeDraw, Ean8MarksOnBothSides)
{
    // 534.6 wide: scale 2, quiet zones of 46.2, 67 modules of 6.6.
    const BarcodeTest::TDrawn drawn = Draw(Call(bkEAN8, "1234567?", 534.6f));
    const QImage& p = drawn.Picture;
    const double left = 80 + 46.2, m = 6.6, lineTop = 380 - 10 * m;
    EXPECT_GT(CountIn(p, QRect(80, int(lineTop), 20, 50), &Dark), 10) << "<";
    EXPECT_GT(CountIn(p, QRect(int(left + 72 * m) - 20, int(lineTop), 20, 50), &Dark), 10) << ">";
    EXPECT_EQ(BarcodeRefs::RowRuns(p, 200).size(), 3u + 16 + 5 + 16 + 3);
}

TEST(BarcodeDraw, AddOnTextAboveAndBelowAndItsErrorPattern)
{
    // Text above: the add-on's digits over its bars, which start one text height lower.
    TCall call = Call(bkEAN13, "4006381333931", 910.8f, "12");
    const BarcodeTest::TDrawn above = Draw(call);
    const double s = 910.8 / 372.9, right = 23.1 * s, m = (910.8 - 36.3 * s - 2 * right) / 115;
    const int addOnX = int(80 + 36.3 * s + 95 * m + right);
    const QRect addOn(addOnX, 80, int(20 * m), 300);
    const QRect top(addOnX, 80, int(20 * m), 20);
    EXPECT_GT(CountIn(above.Picture, top, &Dark), 10) << "digits at the top";
    EXPECT_FALSE(Dark(PixelAt(above.Picture, addOnX + 1, 85))) << "the start bar begins lower";
    EXPECT_TRUE(Dark(PixelAt(above.Picture, addOnX + 1, 200)));
    // Text below: bars as long as the main digits, the digits 8 modules above the bottom.
    call.AddOnAbove = false;
    const BarcodeTest::TDrawn below = Draw(call);
    EXPECT_TRUE(Dark(PixelAt(below.Picture, addOnX + 1, 85)));
    EXPECT_GT(CountIn(below.Picture, QRect(addOnX, int(380 - 8 * m), int(20 * m), 50), &Dark), 10);
    // Not all digits: four red centre guards and the text in red on white, the main symbol black.
    call.AddOn = QStringLiteral("1A");
    const BarcodeTest::TDrawn bad = Draw(call);
    EXPECT_GT(CountIn(bad.Picture, addOn, &StrongRed), 1000);
    EXPECT_EQ(CountIn(bad.Picture, addOn, &Dark), 0);
    EXPECT_EQ(CountIn(bad.Picture, QRect(80, 80, addOnX - 90, 300), &StrongRed), 0);
    EXPECT_GT(CountIn(bad.Picture, QRect(80, 80, addOnX - 90, 300), &Dark), 10000);
    const std::vector<int> runs = BarcodeRefs::RowRuns(bad.Picture, 100);
    EXPECT_EQ(runs.size(), 59u + 1 + 8 * 2 - 1) << "main symbol, gap, 4 guards of 2 bars";
}

TEST(BarcodeDraw, Code128QuietZonesOutsideTheOutputRectangle)
{
    // "Hallo": start, 5, check: 11 x 7 + 33 = 110 modules of 5 pixels.
    const BarcodeTest::TDrawn drawn = Draw(Call(bkCode128B, "Hallo", 550));
    EXPECT_FLOAT_EQ(drawn.Out.X, 130);
    EXPECT_FLOAT_EQ(drawn.Out.Width, 450);
    EXPECT_FLOAT_EQ(drawn.Out.Y, drawn.BarRect.Y);
    EXPECT_FLOAT_EQ(drawn.Out.Height, drawn.BarRect.Height);
    const QImage& p = drawn.Picture;
    EXPECT_EQ(CountIn(p, QRect(80, 80, 49, 300), &Dark), 0);
    EXPECT_EQ(CountIn(p, QRect(581, 80, 49, 300), &Dark), 0);
    EXPECT_TRUE(Dark(PixelAt(p, 131, 81))) << "the start bar, full height";
    EXPECT_TRUE(Dark(PixelAt(p, 578, 378))) << "the stop's last bar";
}

TEST(BarcodeDraw, ITF14Bearers)
{
    const QString data = QStringLiteral("1234567890123?");
    TCall call = Call(bkITF14, data, 860);
    const float c = 2 * 860.f / 223;
    // Without bearers the bars reach the top; quiet zones of 10 / 215 of the width.
    const BarcodeTest::TDrawn none = Draw(call);
    EXPECT_EQ(none.Data, QStringLiteral("12345678901231")) << "the check digit in place of \"?\"";
    const std::vector<int> plain = BarcodeRefs::RowRuns(none.Picture, 200);
    int first = 0;
    while (!Dark(PixelAt(none.Picture, first, 200)))
        ++first;
    EXPECT_NEAR(first, 80 + 10 * 860 / 215.0, 1);
    // Top and bottom: bars of 2c at the edges over the whole width, nothing at the sides.
    call.Kind = bkITF14Bearers;
    const QImage bearers = Draw(call).Picture;
    EXPECT_TRUE(Dark(PixelAt(bearers, 82, 81)));
    EXPECT_TRUE(Dark(PixelAt(bearers, 937, int(80 + 2 * c) - 1)));
    EXPECT_TRUE(Dark(PixelAt(bearers, 82, int(380 - 2 * c) + 1)));
    EXPECT_FALSE(Dark(PixelAt(bearers, 82, 200)));
    // All sides: the frame's side bars are 2c wide, and the quiet zones beside them 10 / 215 of
    // the width between them (860 - 4c), which is 10 x 135 / 195 = 6.92 modules.
    call.Kind = bkITF14Frame;
    const QImage frame = Draw(call).Picture;
    const std::vector<int> runs = BarcodeRefs::RowRuns(frame, 200);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_NEAR(runs[0], 2 * c, 1.5);
    double bars = 0;
    for (std::size_t i = 2; i + 2 < runs.size(); ++i)
        bars += runs[i];
    EXPECT_NEAR(runs[1], 10 * (860 - 4 * c) / 215, 1.5) << "the quiet zone";
    EXPECT_NEAR(runs[runs.size() - 2], 10 * (860 - 4 * c) / 215, 1.5) << "the right quiet zone";
    EXPECT_NEAR(runs[1] / (bars / 135), 10 * 135 / 195.0, 0.3) << "the quiet zone in modules of the 135 between";
    EXPECT_NEAR(runs.back(), 2 * c, 1.5);
}

TEST(BarcodeDraw, NothingWithoutAFiniteRectangleAndNoDigitsWithoutAFont)
{
    const float nan = std::nanf("");
    const QImage blank = DocTest::Render(200, 100, [](TMyGraphics&) {});
    const QImage drawn = DocTest::Render(200, 100, [&](TMyGraphics& g) {
        TGPSolidBrush bars(0xFF000000);
        TGPRectF out;
        QString data = QStringLiteral("ABC");
        DrawCode39(g, bars, out, false, false, data, TGPRectF{10, 10, nan, 50}, nullptr);
        DrawEAN13(g, bars, out, true, true, QString(), QStringLiteral("1"), TGPRectF{10, nan, 400, 50}, nullptr);
        DrawBarcodeError(g, nullptr, TGPRectF{nan, 0, 1, 1}, QStringLiteral("x"));
    });
    EXPECT_EQ(TestSupport::CompareImages(drawn, blank, 0).differingPixels, 0);
    // Without a font the EAN-13 symbol has its bars and no digits or marks.
    const QImage bare = DocTest::Render(900, 460, [&](TMyGraphics& g) {
        TGPSolidBrush bars(0xFF000000);
        TGPRectF out;
        DrawEAN13(g, bars, out, true, true, QString(), QStringLiteral("4006381333931"), TGPRectF{80, 80, 745.8f, 300},
                  nullptr);
    });
    EXPECT_EQ(BarcodeRefs::RowRuns(bare, 200).size(), 59u);
    EXPECT_EQ(BarcodeRefs::RowRuns(bare, 330).size(), 11u) << "only the guards' six bars on the digit line";
    EXPECT_EQ(CountIn(bare, QRect(0, 350, 900, 110), &Dark), 0);
}

// The bars of a call are filled as one area. Bars that meet inside a pixel leave no lighter
// seam there (filled one by one, the second bar would only cover part of what the first left);
// at modules of a fraction of a pixel, upright or turned, the ink is the bars' area; bars that
// share no pixel look as rectangles filled one by one; a clip holds; without smoothing the bars
// are the rectangles filled one by one.
TEST(BarcodeDraw, BarsFilledAsOneFigure)
{
    auto render = [](int w, int h, double angle, const std::function<void(TMyGraphics&)>& paint) {
        return DocTest::Render(w, h, [&](TMyGraphics& g) {
            g.SetSmoothingMode(TSmoothingMode::AntiAlias);
            if (angle != 0) {
                g.TranslateTransform(float(w / 2), float(h / 2));
                g.RotateTransform(float(angle));
                g.TranslateTransform(float(-w / 2), float(-h / 2));
            }
            paint(g);
        });
    };
    auto ink = [](const QImage& p) {
        double sum = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                sum += (255 - qGray(p.pixel(x, y))) / 255.0;
        return sum;
    };
    const TGPSolidBrush black(0xFF000000);

    // Two bars meeting at 14.75: pixel column 14 is 3/4 the first bar, 1/4 the second.
    const std::int8_t touching[] = {3, 2};
    const QImage seam = render(30, 30, 0, [&](TMyGraphics& g) {
        BarcodeDraw::TBars bars;
        EXPECT_DOUBLE_EQ(bars.Add(touching, 2, 10.25, 1.5, 5, 25), 17.75);
        bars.Fill(g, black);
    });
    EXPECT_LE(qGray(seam.pixel(14, 15)), 2) << "no seam between the bars";
    EXPECT_NEAR(qGray(seam.pixel(10, 15)), 64, 3) << "the first bar covers three quarters of its first pixel";
    EXPECT_NEAR(qGray(seam.pixel(17, 15)), 64, 3) << "and the second three quarters of its last";
    EXPECT_EQ(qGray(seam.pixel(14, 3)), 255);

    // 38 modules of bars and spaces (EAN-like widths 1 to 4) at 0.35 to 0.9 pixels a module.
    const std::int8_t runs[] = {1, -1, 1, -3, 2, -1, 1, -2, 2, -2, 1, -1, 4, -1, 1, -1, 1, -3, 1, -1, 2, -1, 1, -1, 1};
    const double area = [&] {
        int dark = 0;
        for (std::int8_t r : runs)
            dark += r > 0 ? r : 0;
        return dark * 20.0;
    }();
    for (const double angle : {0.0, 30.0})
        for (const double module : {0.35, 0.6, 0.9}) {
            SCOPED_TRACE(testing::Message() << "module " << module << ", turned " << angle);
            const QImage p = render(60, 60, angle, [&](TMyGraphics& g) {
                BarcodeDraw::TBars bars;
                bars.Add(runs, std::size(runs), 12.3, module, 20.4, 40.4);
                bars.Fill(g, black);
            });
            EXPECT_NEAR(ink(p), area * module, area * module * 0.01);
        }

    // Bars 3 pixels apart: as rectangles filled one by one.
    const std::int8_t apart[] = {2, -3, 1, -3, 3};
    std::vector<TGPRectF> rects;
    double x = 10.5;
    for (const std::int8_t r : apart) {
        if (r > 0)
            rects.push_back(TGPRectF{float(x), 4.25f, float(r * 1.75), 20.5f});
        x += std::abs(r) * 1.75;
    }
    for (const double angle : {0.0, 30.0}) {
        const QImage one = render(40, 40, angle, [&](TMyGraphics& g) {
            BarcodeDraw::TBars bars;
            bars.Add(apart, std::size(apart), 10.5, 1.75, 4.25, 24.75);
            bars.Fill(g, black);
        });
        const QImage each = render(40, 40, angle, [&](TMyGraphics& g) {
            for (const TGPRectF& r : rects)
                g.FillRectangle(&black, r);
        });
        const PixelTest::TPixelDifference d = PixelTest::Difference(each, one);
        EXPECT_GT(d.InkOfA, 100 * 255);
        // The rasteriser of single rectangles places edges to a fraction of a pixel: a few
        // levels on edge pixels; a bar a tenth of a pixel off differs by 25.
        EXPECT_LE(d.Worst, 4) << "turned " << angle;
    }

    // Under a clip only its inside is painted; without smoothing the bars are the rectangles
    // filled one by one, to the pixel.
    const QImage clipped = render(40, 40, 0, [&](TMyGraphics& g) {
        g.SetClip(TGPRectF{0, 0, 40, 14});
        BarcodeDraw::TBars bars;
        bars.Add(apart, std::size(apart), 10.5, 1.75, 4.25, 24.75);
        bars.Fill(g, black);
    });
    EXPECT_LE(qGray(clipped.pixel(12, 10)), 2);
    EXPECT_EQ(CountIn(clipped, QRect(0, 14, 40, 26), [](unsigned argb) { return qGray(argb) < 255; }), 0);
    auto aliased = [&](bool asBars) {
        return DocTest::Render(40, 40, [&](TMyGraphics& g) {
            g.SetSmoothingMode(TSmoothingMode::None);
            BarcodeDraw::TBars bars;
            bars.Add(apart, std::size(apart), 10.5, 1.75, 4.25, 24.75);
            if (asBars)
                bars.Fill(g, black);
            else
                g.FillRectangles(&black, rects.data(), int(rects.size()));
        });
    };
    EXPECT_EQ(TestSupport::CompareImages(aliased(true), aliased(false), 0).differingPixels, 0);
}

TEST(BarcodeDraw, KindListInDisplayOrderWithNumbers)
{
    TStringList list;
    list.Add(QStringLiteral("schon da"));
    FillBarcodeKinds(list);
    ASSERT_EQ(list.Count(), 16) << "nothing cleared";
    const int order[] = {0, 1, 9, 10, 11, 12, 13, 14, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(list.GetObject(i + 1)), order[i]);
        EXPECT_EQ(list.Get(i + 1), BarcodeKindName(order[i]));
    }
    EXPECT_EQ(list.Get(1), QStringLiteral("EAN-Code 13"));
    EXPECT_EQ(list.Get(8), QStringLiteral("ITF-14 (Trägerbalken an allen Seiten)"));
    EXPECT_EQ(list.Get(15), QStringLiteral("Code 128 Charset B, bei nur Ziffern autom. Charset C"));
    EXPECT_EQ(BarcodeKindName(15), QString());
    EXPECT_EQ(BarcodeKindName(-1), QString());
    EXPECT_EQ(ListBarcodeKinds().size(), 15u);
}
