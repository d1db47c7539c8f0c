// Colour box, blend picker and line style box.
#include "controls/ControlsStart.h"
#include "controls/LineStyleBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"

#include "TestSupport.h"

#include <QComboBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using TestSupport::ColorNear;
using TestSupport::PixelAt;

namespace {

// Has StartControls run ahead of each test body, so the bodies can build controls and use their
// drawing straight away.
class ColorControls : public ::testing::Test {
protected:
    void SetUp() override { StartControls(); }
};

QImage Shot(QWidget& w)
{
    // grab renders the widget without it having been shown. The conversion gives plain, not
    // premultiplied, ARGB, so a pixel can be compared directly with a constant such as 0xFFFFFFFF.
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(ColorControls, ColourBoxARGB)
{
    TZanColorBox box;
    box.resize(100, 30);
    // The value 0 means "no colour": it is kept as clNone with alpha 255, and GetARGB turns that
    // pair back into 0.
    box.SetARGB(0);
    EXPECT_EQ(box.GetARGB(), 0u);
    EXPECT_EQ(box.InnerColor(), clNone);
    EXPECT_EQ(box.InnerAlpha(), 255);
    // The crossed no-colour field: the diagonal in the button face colour over white.
    QImage img = Shot(box);
    const QRect area = box.ColorArea();
    EXPECT_TRUE(ColorNear(PixelAt(img, area.center().x(), area.center().y()), ColorToARGB(clBtnFace), 40));
    // Off the diagonals the field is white: above, below, left and right of the centre.
    for (const QPoint& p : {QPoint(area.center().x(), area.top() + 7), QPoint(area.center().x(), area.bottom() - 7),
                            QPoint(area.left() + 7, area.center().y()), QPoint(area.right() - 7, area.center().y())}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(PixelAt(img, p.x(), p.y()), 0xFFFFFFFFu);
    }

    // The bytes change order between the two forms. 0x80FF0000 has alpha 0x80 = 128 and red 0xFF,
    // and TColor keeps red in its lowest byte, hence 0x0000FF.
    box.SetARGB(0x80FF0000);
    EXPECT_EQ(box.InnerAlpha(), 128);
    EXPECT_EQ(box.InnerColor(), TColor(0x0000FF));
    EXPECT_EQ(box.GetARGB(), 0x80FF0000u);
    img = Shot(box);
    // The field is painted in opaque red although the alpha is 128; the percentage text tells the
    // transparency. The sample lies near the corner, away from the text.
    EXPECT_TRUE(ColorNear(PixelAt(img, area.left() + 5, area.top() + 5), 0xFFFF0000, 4)); // 50 % shown on red
    int whiteText = 0;
    // Pure red has a qGray of 87, so a value above 200 can come only from the light text, and
    // counting such pixels proves that it was drawn.
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            whiteText += qGray(img.pixel(x, y)) > 200;
    EXPECT_GT(whiteText, 5); // the percentage, white on dark red

    // clTransparent is a colour like others here: with alpha 255 it goes through MakeARGB, while
    // the result 0 stays reserved for clNone.
    box.SetInnerColor(clTransparent);
    box.SetInnerAlpha(255);
    EXPECT_EQ(box.GetARGB(), MakeARGB(255, clTransparent)); // not 0
}

TEST_F(ColorControls, ColourBoxButton)
{
    TZanColorBox box;
    QSignalSpy changed(&box, &TZanColorBox::OnChanged);
    box.SelectColor(); // no handler: nothing
    int calls = 0;
    // The handler gets colour, alpha and a "changed" flag by reference. Its first call touches
    // none of them, so the box must keep its white and stay silent; the second sets all three.
    box.OnBtnClick = [&](QObject*, TColor& c, std::uint8_t& a, bool& ch) {
        ++calls;
        if (calls == 2) {
            c = 0x00FF00;
            a = 200;
            ch = true;
        }
    };
    box.SelectColor(); // the handler leaves changed false
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(box.InnerColor(), clWhite);
    // A click on the button takes the same way as SelectColor, which makes this the handler's
    // second call.
    QTest::mouseClick(box.Button(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(changed.count(), 1);
    // Alpha 200 is 0xC8, and pure green reads the same in both byte orders, which gives
    // 0xC800FF00.
    EXPECT_EQ(box.GetARGB(), 0xC800FF00u);

    // The old style fixes the height at 25 and puts a square button of that size at the right
    // edge.
    box.SetNewStyle(false);
    EXPECT_EQ(box.height(), 25);
    EXPECT_EQ(box.Button()->geometry(), QRect(box.width() - 25, 0, 25, 25));
}

TEST_F(ColorControls, BlendPicker)
{
    TColorBlend picker;
    QSignalSpy changes(&picker, &TColorBlend::OnChange);
    picker.SetBlendInfo(TBlendInfo(bfRectM, 0x80112233, 0x40445566));
    EXPECT_EQ(changes.count(), 1); // five values, one notice
    TBlendInfo info;
    picker.GetBlendInfo(info);
    EXPECT_EQ(info, TBlendInfo(bfRectM, 0x80112233, 0x40445566));
    EXPECT_EQ(picker.ColorBox1()->GetARGB(), 0x80112233u);

    // Choosing the kind already chosen changes nothing.
    const int current = picker.KindList()->findData(int(bfRectM));
    // QComboBox emits activated for a user's choice, not for an index set from code, so the test
    // emits it itself to play the user.
    emit picker.KindList()->activated(current);
    EXPECT_EQ(changes.count(), 1);
    emit picker.KindList()->activated(picker.KindList()->findData(int(bfHorz)));
    EXPECT_EQ(picker.BlendFill(), bfHorz);
    EXPECT_EQ(changes.count(), 2);

    TBlendRec rec;
    picker.GetBlendRec(rec);
    // The record holds colour and alpha apart: 0x80112233 becomes the TColor 0x332211 with its
    // bytes swapped, and 0x40 of the second colour goes into Alpha2.
    EXPECT_EQ(rec.Color1, TColor(0x332211));
    EXPECT_EQ(rec.Alpha2, 0x40);
    EXPECT_TRUE(rec.Enabled);

    // A colour box's button asks the picker's handler; the picker takes the colour.
    picker.OnColorBox2Click = [](QObject*, TColor& c, std::uint8_t& a, bool& ch) {
        c = 0x0000FF;
        a = 255;
        ch = true;
    };
    // The inner box has no handler set by the test; its request is passed on to OnColorBox2Click.
    // Colour and alpha change together, yet the count rises by one, from 2 to 3.
    picker.ColorBox2()->SelectColor();
    EXPECT_EQ(picker.Color2(), TColor(0x0000FF));
    EXPECT_EQ(picker.ColorBox2()->InnerColor(), TColor(0x0000FF));
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ColorControls, BlendItemsShowTheCheckerboardOnlyForTransparency)
{
    TColorBlend picker;
    picker.SetBlendInfo(TBlendInfo(bfColor1, 0x00FFFFFF, 0xFFFFFFFF)); // colour 1 fully transparent
    auto item = [&]() {
        QImage img(60, 24, QImage::Format_ARGB32_Premultiplied);
        // The green ground belongs to neither the checkerboard nor the colours, so a pixel that
        // DrawItem left out would show up as green.
        img.fill(0xFF00FF00);
        QPainter p(&img);
        picker.DrawItem(p, QRect(0, 0, 60, 24), bfColor1, false);
        p.end();
        return img.convertToFormat(QImage::Format_ARGB32);
    };
    QImage img = item();
    EXPECT_NE(PixelAt(img, 2, 2), 0xFF00FF00u); // the checkerboard shows through
    EXPECT_NE(PixelAt(img, 2, 2) & 0xFFFFFF, 0xFFFFFFu);
    picker.SetAlpha1(255);
    img = item();
    EXPECT_TRUE(ColorNear(PixelAt(img, 2, 2), 0xFFFFFFFF)); // opaque white, no checkerboard
    // An alpha below 255 in colour 2 must not bring the checkerboard into an item that paints
    // colour 1 alone.
    picker.SetAlpha2(254);
    img = item();
    EXPECT_TRUE(ColorNear(PixelAt(img, 2, 2), 0xFFFFFFFF)); // kind 0 shows colour 1 only
    EXPECT_NE(PixelAt(item(), 2, 2), 0xFF00FF00u);
}

TEST_F(ColorControls, LineStyleBoxWidthTextHasADecimalComma)
{
    const struct {
        // Widths are in tenths of a millimetre: 15 is 1.5 mm. 0.4 is 0.04 mm and rounds to "0,0",
        // and 12345 gets no thousands separator.
        float width;
        const char* text;
    } cases[] = {{15, "1,5 mm"}, {10, "1,0 mm"}, {0.4f, "0,0 mm"}, {125, "12,5 mm"}, {12345, "1234,5 mm"}};
    for (const auto& c : cases)
        EXPECT_EQ(TLineStyleBox::WidthText(c.width), QString::fromUtf8(c.text)) << c.width;
}

TEST_F(ColorControls, LineStyleBox)
{
    TLineStyleBox box;
    box.resize(140, 25);
    QSignalSpy changed(&box, &TLineStyleBox::OnChanged);
    // Setting a disabled style from code fires nothing and selects the first list entry, but
    // width, colour and dash style are kept and come back from GetLineStyle.
    box.SetLineStyle(TLineStyle(0xFF00008B, 15, 4, false));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(box.List()->currentIndex(), 0); // "(Keine)"
    EXPECT_FALSE(box.Arrows()->isEnabled());
    EXPECT_FALSE(box.ColorButton()->isEnabled());
    TLineStyle out(0, 0, 0, true);
    box.GetLineStyle(out);
    EXPECT_EQ(out, TLineStyle(0xFF00008B, 15, 4, false));
    EXPECT_DOUBLE_EQ(box.Arrows()->Position(), 1.5);

    // Entry 0 stands for "no line", so the dash style is the list index less one: 6 gives 5.
    emit box.List()->activated(6); // dash style 5
    EXPECT_EQ(changed.count(), 1);
    box.GetLineStyle(out);
    EXPECT_TRUE(out.Enabled);
    EXPECT_EQ(out.DashStyle, 5);
    emit box.List()->activated(0); // "(Keine)" keeps the last dash style
    box.GetLineStyle(out);
    EXPECT_FALSE(out.Enabled);
    EXPECT_EQ(out.DashStyle, 5);
    // Choosing a line again enables the arrows and the colour button, which the clicks below need.
    emit box.List()->activated(2);

    QTest::mouseClick(box.Arrows(), Qt::LeftButton, {}, QPoint(5, 3)); // up: 1.6 mm
    box.GetLineStyle(out);
    EXPECT_FLOAT_EQ(out.Width, 16);
    // The position is in millimetres and is held at an upper limit of 5.
    box.Arrows()->SetPosition(9);
    EXPECT_DOUBLE_EQ(box.Arrows()->Position(), 5.0);

    // A handler that changes nothing fires nothing.
    const int before = changed.count();
    box.OnBtnClick = [](QObject*, TColor&, std::uint8_t&, bool&) {};
    QTest::mouseClick(box.ColorButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(changed.count(), before);

    // The closed box: light yellow on black, dark blue on white.
    auto closed = [&](ARGB colour) {
        box.SetLineStyle(TLineStyle(colour, 10, 0, true));
        QImage img(100, 20, QImage::Format_ARGB32_Premultiplied);
        // The grey ground differs from both black and white, so the pixel at (1, 1) shows which
        // background the item chose for the line colour.
        img.fill(0xFF808080);
        QPainter p(&img);
        box.DrawItem(p, QRect(0, 0, 100, 20), 1, false, true);
        p.end();
        return img.convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(PixelAt(closed(0xFFFFFFE0), 1, 1), 0xFF000000u);
    EXPECT_EQ(PixelAt(closed(0xFF00008B), 1, 1), 0xFFFFFFFFu);
    // Half way down the 20 pixel high item lies the sample line itself; the tolerance leaves room
    // for smoothed edges.
    EXPECT_TRUE(ColorNear(PixelAt(closed(0xFF00008B), 10, 10), 0xFF00008B, 30));
}
