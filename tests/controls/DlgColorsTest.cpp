// The colour dialog: loading and results, opacity, palette keys and clicks, picking in the colour
// space, the coupling of the numeric fields, and its pictures.
#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "controls/DlgColors.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/MyButtonControls.h"
#include "controls/NumEdit.h"
#include "controls/NumUpDown.h"
#include "controls/PaintBox.h"
#include "controls/ZoomTrackBar.h"

#include "TestSupport.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <set>

using TestSupport::PixelAt;

namespace {

class DlgColorsTest : public ::testing::Test {
protected:
    void SetUp() override { StartControls(); }
    void TearDown() override
    {
        SetModalHook(nullptr);
        EndControls();
    }
};

// Runs the dialog through the test hook: inspect looks at the open form and then closes it.
void Answer(std::function<void(TDlgColors&)> inspect)
{
    SetModalHook([inspect](QDialog& dialog) {
        auto* form = dynamic_cast<TDlgColors*>(&dialog);
        ASSERT_NE(form, nullptr);
        inspect(*form);
    });
}

void PressOK(TDlgColors& form)
{
    QTest::mouseClick(form.OKButton(), Qt::LeftButton);
}

bool ExtendedTabShown(TDlgColors& form)
{
    return form.PageControl()->isTabVisible(form.PageControl()->indexOf(form.ExtendedPage()));
}

// A cell of the grid by palette row and column.
QPoint GridPoint(int row, int column)
{
    return TDlgColors::GridCellRect(2 * column + 2, 2 * row + 2).center();
}

} // namespace

TEST_F(DlgColorsTest, PaletteHoldsEveryColourOnce)
{
    std::set<TColor> seen;
    for (int row = 0; row < PaletteRows; ++row)
        for (int column = 0; column < PaletteColumns; ++column)
            seen.insert(PaletteColor(row, column));
    EXPECT_EQ(seen.size(), 143u);
    EXPECT_EQ(PaletteColor(7, 2), TColor(0x8B0000)); // "7"/C: RGB 00008B
    EXPECT_EQ(PaletteColor(0, 0), TColor(0x000080)); // "0"/A: RGB 800000
    EXPECT_EQ(PaletteColor(10, 12), clWhite);
    EXPECT_EQ(PaletteColor(11, 0), clNone);
    EXPECT_EQ(PaletteColor(0, -1), clNone);
}

TEST_F(DlgColorsTest, OpacityConvertsHalvesToEven)
{
    struct Case {
        int alpha, percent;
    };
    // Alpha to percent.
    for (const Case c :
         {Case{0, 0}, Case{255, 100}, Case{128, 50}, Case{127, 50}, Case{1, 0}, Case{2, 1}, Case{64, 25}})
        EXPECT_EQ(AlphaToPercent(std::uint8_t(c.alpha)), c.percent) << c.alpha;
    // Percent to alpha: 10, 30, 50, 70 and 90 % lie exactly between two alphas.
    for (const Case c : {Case{0, 0}, Case{255, 100}, Case{128, 50}, Case{26, 10}, Case{76, 30}, Case{178, 70},
                         Case{230, 90}, Case{13, 5}, Case{255, 250}, Case{0, -4}})
        EXPECT_EQ(PercentToAlpha(c.percent), c.alpha) << c.percent;
}

TEST_F(DlgColorsTest, ColourSpacePictureFollowsHSV)
{
    const QImage& picture = ColorSpacePicture();
    ASSERT_EQ(picture.size(), QSize(256, 256));
    struct Probe {
        int x, y, h, s, v;
    };
    for (const Probe p :
         {Probe{0, 0, 0, 0, 255}, Probe{40, 64, 40, 128, 255}, Probe{200, 127, 200, 254, 255},
          Probe{100, 128, 100, 255, 255}, Probe{170, 200, 170, 255, 111}, Probe{255, 255, 255, 255, 1}}) {
        std::uint8_t r, g, b;
        HSVToRGB(std::int16_t(p.h), std::int16_t(p.s), std::int16_t(p.v), r, g, b);
        EXPECT_EQ(PixelAt(picture, p.x, p.y), qRgb(r, g, b)) << p.x << "," << p.y;
    }
    EXPECT_EQ(PixelAt(picture, 0, 127) & 0xFFFFFF, 0xFF0101u); // hue 0, nearly saturated red
}

TEST_F(DlgColorsTest, TransparentWithAndWithoutPermission)
{
    // Allowed: the box is ticked, "Erweitert" hidden, the name reads "Transparent".
    Answer([](TDlgColors& form) {
        EXPECT_TRUE(form.TransparentBox()->Checked());
        EXPECT_EQ(form.Notebook()->currentIndex(), 1);
        EXPECT_FALSE(ExtendedTabShown(form));
        EXPECT_EQ(form.ColorNameLabel()->Caption(), "Transparent");
        EXPECT_EQ(form.PageControl()->currentWidget(), form.StandardPage());
        PressOK(form);
    });
    TColor color = clTransparent;
    EXPECT_TRUE(TDlgColors::Execute(color, true));
    EXPECT_EQ(color, clTransparent);

    // Not allowed: white, cell "-"/M, and OK gives plain white.
    Answer([](TDlgColors& form) {
        EXPECT_FALSE(form.TransparentBox()->Checked());
        EXPECT_EQ(form.Notebook()->currentIndex(), 0);
        EXPECT_TRUE(ExtendedTabShown(form));
        EXPECT_EQ(form.PaletteRow(), 10);
        EXPECT_EQ(form.PaletteColumn(), 12);
        EXPECT_EQ(form.ColorNameLabel()->Caption(), ColorName(clWhite, false));
        PressOK(form);
    });
    color = clTransparent;
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_EQ(color, clWhite);

    // No colour starts with black, cell "-"/A.
    Answer([](TDlgColors& form) {
        EXPECT_EQ(form.PaletteRow(), 10);
        EXPECT_EQ(form.PaletteColumn(), 0);
        PressOK(form);
    });
    color = clNone;
    EXPECT_TRUE(TDlgColors::Execute(color, true));
    EXPECT_EQ(color, clBlack);

    // Choosing a palette colour unticks the box and brings "Erweitert" back.
    Answer([](TDlgColors& form) {
        QTest::mouseClick(form.ColorGrid(), Qt::LeftButton, {}, GridPoint(4, 3));
        EXPECT_FALSE(form.TransparentBox()->Checked());
        EXPECT_TRUE(ExtendedTabShown(form));
        EXPECT_EQ(form.CurrentColor(), PaletteColor(4, 3));
        PressOK(form);
    });
    color = clTransparent;
    EXPECT_TRUE(TDlgColors::Execute(color, true));
    EXPECT_EQ(color, PaletteColor(4, 3));
}

TEST_F(DlgColorsTest, OpacityInAndOut)
{
    Answer([](TDlgColors& form) {
        EXPECT_EQ(form.Notebook()->currentIndex(), 2);
        EXPECT_EQ(form.OpacityBar()->Position(), 50);
        PressOK(form);
    });
    TColor color = 0x123456;
    std::uint8_t alpha = 128;
    EXPECT_TRUE(TDlgColors::ExecuteAlpha(color, alpha));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(color, TColor(0x123456));

    for (const auto& [in, shown] : {std::pair{255, 100}, std::pair{0, 0}}) {
        Answer([shown = shown](TDlgColors& form) {
            EXPECT_EQ(form.OpacityBar()->Position(), shown);
            form.OpacityBar()->SetPosition(30);
            PressOK(form);
        });
        alpha = std::uint8_t(in);
        EXPECT_TRUE(TDlgColors::ExecuteAlpha(color, alpha));
        EXPECT_EQ(alpha, 76); // 76.5 to the even neighbour
    }
}

TEST_F(DlgColorsTest, CancelChangesNothing)
{
    Answer([](TDlgColors& form) {
        QTest::mouseClick(form.ColorGrid(), Qt::LeftButton, {}, GridPoint(2, 5));
        form.OpacityBar()->SetPosition(10);
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    });
    TColor color = 0x00FF00;
    std::uint8_t alpha = 200;
    EXPECT_FALSE(TDlgColors::ExecuteAlpha(color, alpha));
    EXPECT_EQ(color, TColor(0x00FF00));
    EXPECT_EQ(alpha, 200);

    Answer([](TDlgColors& form) {
        form.TransparentBox()->SetChecked(false);
        form.reject();
    });
    color = clTransparent;
    EXPECT_FALSE(TDlgColors::Execute(color, true));
    EXPECT_EQ(color, clTransparent);
}

TEST_F(DlgColorsTest, ColourOutsideThePaletteOpensTheExtendedPage)
{
    Answer([](TDlgColors& form) {
        EXPECT_EQ(form.PageControl()->currentWidget(), form.ExtendedPage());
        EXPECT_EQ(form.PaletteColumn(), -1);
        EXPECT_EQ(form.PaletteRow(), -1);
        EXPECT_EQ(form.ColorNameLabel()->Caption(), "<Ohne Namen>");
        EXPECT_EQ(form.FieldR()->Value(), 0x12);
        EXPECT_EQ(form.FieldG()->Value(), 0x34);
        EXPECT_EQ(form.FieldB()->Value(), 0x56);
        // "Standard" then marks no cell: no black frame anywhere in the grid.
        form.PageControl()->setCurrentWidget(form.StandardPage());
        EXPECT_EQ(form.PaletteColumn(), -1);
        const QImage grid = form.ColorGrid()->grab().toImage();
        for (int row = 0; row < PaletteRows; ++row)
            for (int column = 0; column < PaletteColumns; ++column) {
                const QPoint corner = TDlgColors::GridCellRect(2 * column + 2, 2 * row + 2).topLeft();
                EXPECT_EQ(PixelAt(grid, corner.x(), corner.y()) & 0xFFFFFF,
                          ColorToARGB(PaletteColor(row, column)) & 0xFFFFFF);
            }
        PressOK(form);
    });
    TColor color = 0x563412; // RGB 123456
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_EQ(color, TColor(0x563412));
}

TEST_F(DlgColorsTest, PaletteKeys)
{
    TDlgColors form;
    form.LoadColor(0x563412); // not in the palette
    form.PageControl()->setCurrentWidget(form.StandardPage());
    form.show();
    QTest::keyClick(form.ColorGrid(), Qt::Key_C, Qt::NoModifier);
    EXPECT_EQ(form.PaletteColumn(), 2);
    EXPECT_EQ(form.PaletteRow(), 0); // a letter without a row takes row "0"
    QTest::keyClick(form.ColorGrid(), Qt::Key_7);
    EXPECT_EQ(form.PaletteRow(), 7);
    EXPECT_EQ(form.CurrentColor(), TColor(0x8B0000)); // RGB 00008B
    EXPECT_EQ(form.EditedColor(), TColor(0x8B0000));

    // The table of further keys: key, text, expected row and column after it.
    struct Case {
        int key;
        const char* text;
        int row, column;
    };
    const Case cases[] = {
        {Qt::Key_Minus, "-", 10, 2}, {Qt::Key_Down, "", 10, 2},   // Down from row "-": nothing
        {Qt::Key_M, "m", 10, 12},    {Qt::Key_Right, "", 10, 12}, // Right from column M: nothing
        {Qt::Key_Left, "", 10, 11},  {Qt::Key_Up, "", 9, 11},
        {Qt::Key_A, "A", 9, 0},      {Qt::Key_Left, "", 9, 0}, // Left from A: nothing
        {Qt::Key_0, "0", 0, 0},      {Qt::Key_Up, "", 0, 0},   // Up from "0": nothing
    };
    for (const Case& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        EXPECT_TRUE(form.PaletteKey(c.key, press.text())) << c.text << " " << c.key; // consumed
        EXPECT_EQ(form.PaletteRow(), c.row) << c.text << " " << c.key;
        EXPECT_EQ(form.PaletteColumn(), c.column) << c.text << " " << c.key;
        EXPECT_EQ(form.CurrentColor(), PaletteColor(c.row, c.column));
    }
    // A digit without a column takes column A; Right without a row starts at row "0".
    form.LoadColor(0x563412);
    form.PageControl()->setCurrentWidget(form.StandardPage());
    EXPECT_TRUE(form.PaletteKey(Qt::Key_5, "5"));
    EXPECT_EQ(form.PaletteColumn(), 0);
    form.LoadColor(0x563412);
    form.PageControl()->setCurrentWidget(form.StandardPage());
    EXPECT_TRUE(form.PaletteKey(Qt::Key_Right, ""));
    EXPECT_EQ(form.PaletteRow(), 0);
    EXPECT_EQ(form.PaletteColumn(), 0);

    // Other keys pass, and on "Erweitert" no key is taken.
    EXPECT_FALSE(form.PaletteKey(Qt::Key_N, "n"));
    EXPECT_FALSE(form.PaletteKey(Qt::Key_Return, "\r"));
    form.PageControl()->setCurrentWidget(form.ExtendedPage());
    EXPECT_FALSE(form.PaletteKey(Qt::Key_C, "c"));
    EXPECT_FALSE(form.PaletteKey(Qt::Key_Down, ""));
}

TEST_F(DlgColorsTest, PickingInTheColourSpaceAndOnTheSlider)
{
    TDlgColors form;
    form.LoadColor(0x563412);
    form.show();
    struct Case {
        int x, y, h, s, v;
    };
    for (const Case c :
         {Case{10, 200, 10, 255, 111}, Case{120, 40, 120, 80, 255}, Case{-5, 0, 0, 0, 255},
          Case{300, 127, 255, 254, 255}, Case{0, 128, 0, 255, 255}, Case{7, 400, 7, 255, 0}, Case{7, -10, 7, 0, 255}}) {
        form.PickColor(c.x, c.y);
        EXPECT_EQ(form.H(), c.h) << c.x << "," << c.y;
        EXPECT_EQ(form.S(), c.s) << c.x << "," << c.y;
        EXPECT_EQ(form.V(), c.v) << c.x << "," << c.y;
        std::uint8_t r, g, b;
        HSVToRGB(std::int16_t(c.h), std::int16_t(c.s), std::int16_t(c.v), r, g, b);
        EXPECT_EQ(form.CurrentColor(), RGBToColor(r, g, b));
        EXPECT_EQ(form.FieldS()->Value(), c.s);
        EXPECT_EQ(form.FieldV()->Value(), c.v);
        EXPECT_EQ(form.FieldR()->Value(), r);
        EXPECT_EQ(form.NewSwatch()->Color(), RGBToColor(r, g, b));
    }

    // By mouse: pressing sets the dragging flag (the cross turns silver), releasing clears it.
    form.PageControl()->setCurrentWidget(form.ExtendedPage());
    QTest::mousePress(form.ColorSpace(), Qt::LeftButton, {}, QPoint(60, 200));
    EXPECT_TRUE(form.Dragging());
    EXPECT_EQ(form.H(), 60);
    EXPECT_EQ(form.V(), 111);
    QImage space = form.ColorSpace()->grab().toImage();
    const QPoint cross = ColorSpaceCross(60, 255, 111);
    EXPECT_EQ(PixelAt(space, cross.x(), cross.y() - 5) & 0xFFFFFF, 0xC0C0C0u);
    QTest::mouseRelease(form.ColorSpace(), Qt::LeftButton, {}, QPoint(60, 200));
    EXPECT_FALSE(form.Dragging());
    space = form.ColorSpace()->grab().toImage();
    EXPECT_EQ(PixelAt(space, cross.x(), cross.y() - 5) & 0xFFFFFF, 0xFFFFFFu); // V below 255: white
    EXPECT_EQ(PixelAt(space, cross.x(), cross.y()), PixelAt(ColorSpacePicture(), cross.x(), cross.y()));

    // The slider keeps the hue and picks S and V from the mouse's y.
    QTest::mouseClick(form.Slider(), Qt::LeftButton, {}, QPoint(10, 40));
    EXPECT_EQ(form.H(), 60);
    EXPECT_EQ(form.S(), 80);
    EXPECT_EQ(form.V(), 255);
    const QImage slider = form.Slider()->grab().toImage();
    EXPECT_EQ(PixelAt(slider, 10, 2 + 100) & 0xFFFFFF, ColorToARGB(HSVToColor(60, 200, 255)) & 0xFFFFFF);
    EXPECT_EQ(PixelAt(slider, 1, SliderMarkY(80, 255) - 1) & 0xFFFFFF, ColorToARGB(clBtnHighlight) & 0xFFFFFF);
}

TEST_F(DlgColorsTest, FieldsCoupleHSVAndRGB)
{
    TDlgColors form;
    form.LoadColor(0x563412);
    form.show();
    form.PickColor(30, 200); // S 255, V 111
    // Entering S 100 forces V to 255, and the V field shows it.
    form.FieldS()->SetValue(100);
    emit form.FieldS()->OnExit();
    EXPECT_EQ(form.S(), 100);
    EXPECT_EQ(form.V(), 255);
    EXPECT_EQ(form.FieldV()->Value(), 255);
    // Entering V 40 forces S to 255.
    form.FieldV()->SetValue(40);
    emit form.FieldV()->OnBtnClick(btPrev);
    EXPECT_EQ(form.V(), 40);
    EXPECT_EQ(form.S(), 255);
    EXPECT_EQ(form.FieldS()->Value(), 255);
    std::uint8_t r, g, b;
    HSVToRGB(30, 255, 40, r, g, b);
    EXPECT_EQ(form.FieldR()->Value(), r);
    EXPECT_EQ(form.FieldG()->Value(), g);
    // H alone keeps S and V.
    form.FieldH()->SetValue(200);
    emit form.FieldH()->OnExit();
    HSVToRGB(200, 255, 40, r, g, b);
    EXPECT_EQ(form.CurrentColor(), RGBToColor(r, g, b));
    // R, G, B reach colours off the surface and bring H, S and V along.
    form.FieldR()->SetValue(200);
    form.FieldG()->SetValue(150);
    form.FieldB()->SetValue(100);
    emit form.FieldG()->OnExit();
    EXPECT_EQ(form.CurrentColor(), RGBToColor(200, 150, 100));
    std::int16_t h, s, v;
    RGBToHSV(200, 150, 100, h, s, v);
    EXPECT_EQ(form.H(), h);
    EXPECT_EQ(form.S(), s);
    EXPECT_EQ(form.V(), v);
    EXPECT_EQ(form.FieldS()->Value(), s);
    EXPECT_LT(s, 255);
    EXPECT_LT(v, 255);
}

TEST_F(DlgColorsTest, GridClicksMarkAndDoubleClickTakes)
{
    Answer([](TDlgColors& form) {
        // A press on a header or a gap does nothing.
        QTest::mouseClick(form.ColorGrid(), Qt::LeftButton, {}, TDlgColors::GridCellRect(4, 0).center());
        QTest::mouseClick(form.ColorGrid(), Qt::LeftButton, {}, TDlgColors::GridCellRect(5, 6).center());
        EXPECT_EQ(form.PaletteRow(), 10);
        EXPECT_EQ(form.PaletteColumn(), 0);
        QTest::mouseClick(form.ColorGrid(), Qt::LeftButton, {}, GridPoint(6, 8));
        EXPECT_EQ(form.PaletteRow(), 6);
        EXPECT_EQ(form.PaletteColumn(), 8);
        // The marked cell: black outer frame, white inner one.
        const QImage grid = form.ColorGrid()->grab().toImage();
        const QRect cell = TDlgColors::GridCellRect(18, 14);
        EXPECT_EQ(PixelAt(grid, cell.left(), cell.top()) & 0xFFFFFF, 0u);
        EXPECT_EQ(PixelAt(grid, cell.left() + 1, cell.top() + 1) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(PixelAt(grid, cell.center().x(), cell.center().y()) & 0xFFFFFF,
                  ColorToARGB(PaletteColor(6, 8)) & 0xFFFFFF);
        QTest::mouseDClick(form.ColorGrid(), Qt::LeftButton, {}, GridPoint(6, 8));
    });
    TColor color = clBlack;
    EXPECT_TRUE(TDlgColors::Execute(color, false));
    EXPECT_EQ(color, PaletteColor(6, 8));
}

TEST_F(DlgColorsTest, PicturesOfBothPages)
{
    TDlgColors form;
    form.Notebook()->setCurrentIndex(2);
    form.OpacityBar()->SetPosition(75);
    form.LoadColor(PaletteColor(7, 2));
    form.show();
    QImage shot = form.grab().toImage();
    shot.save(TestSupport::OutputPath("colors/standard.png"));
    // The header letters and row keys are drawn: some dark pixels in the first row of cells.
    const QImage grid = form.ColorGrid()->grab().toImage();
    int dark = 0;
    for (int x = 20; x < grid.width(); ++x)
        for (int y = 0; y < 15; ++y)
            dark += qGray(grid.pixel(x, y)) < 100;
    EXPECT_GT(dark, 13 * 8);
    EXPECT_TRUE(
        TestSupport::MatchesReference(grid.convertToFormat(QImage::Format_RGB32), "controls/color_grid", 40, 0.02));

    form.PickColor(90, 170);
    form.PageControl()->setCurrentWidget(form.ExtendedPage());
    shot = form.grab().toImage();
    shot.save(TestSupport::OutputPath("colors/extended.png"));
}
