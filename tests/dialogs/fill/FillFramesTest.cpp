// The compact fill frame on an area field's fill (the switch writes only the active flag, no fill
// shows the no-fill preview, the designer behind the button and a double click, handing a private
// copy to a label area) and the fill kind frame on four candidate fills (kinds kept while
// switching, "Bild:" on an empty picture, an unknown texture name).
#include "FillTestSupport.h"
#include "TestSupport.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/GPMusterBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/picture/DlgBilder.h"
#include "document/LayoutBasis.h"
#include "drawing/Patterns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

using namespace FillTest;

namespace {

// Each test binds the frame itself, since the constructor only hooks the callback and shows the
// frame. Changes counts the notifications, so a test can tell a silent write from a reported one.
class CompactFillFrame : public FillFixture {
protected:
    CompactFillFrame()
    {
        Frame.OnFillChange = [this](TFraFuellung3* sender) {
            EXPECT_EQ(sender, &Frame);
            ++Changes;
        };
        Frame.resize(320, 160);
        Frame.show();
    }
    // The explicit point hits the box's indicator. Without one, QTest clicks the widget's centre,
    // and a check box wider than its label ignores a click there.
    void ClickCheck() { QTest::mouseClick(Frame.CheckPanel()->CheckBox(), Qt::LeftButton, {}, QPoint(6, 6)); }
    // The fixed ARGB32 format lets the tests compare pixels with 0xAARRGGBB literals, whatever
    // format the grab returns.
    QImage PreviewPicture() const { return Frame.Preview()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    TFraFuellung3 Frame;
    int Changes = 0;
};

} // namespace

TEST_F(CompactFillFrame, BindingShowsTheActiveFlagAndWritesNothing)
{
    Fill().Active = true;
    // The snapshot holds Active as true. The flag is cleared below for the second binding, so it
    // has to be set again before the comparison, or the test's own write would count as a
    // difference.
    const QByteArray before = FillBytes();
    Frame.SetFill(&Fill());
    EXPECT_TRUE(Frame.CheckPanel()->Checked());
    EXPECT_TRUE(Frame.DesignerButton()->isEnabled());
    // The flag changes behind the frame's back. Binding the same pointer again must still refresh
    // the box and the button.
    Fill().Active = false;
    Frame.SetFill(&Fill());
    EXPECT_FALSE(Frame.CheckPanel()->Checked());
    EXPECT_FALSE(Frame.DesignerButton()->isEnabled());
    Fill().Active = true;
    EXPECT_EQ(FillBytes(), before);
    EXPECT_EQ(Changes, 0);
}

TEST_F(CompactFillFrame, UncheckingClearsOnlyTheActiveFlag)
{
    Fill().Active = true;
    // Hatch, second gradient and pattern give the fill content in each part, so a switch that
    // reset or rebuilt one of them would be noticed.
    Fill().SetHatch(TFillHatch());
    Fill().SetSecondBlending(TFillBlending(bfHorz, 0xFF112233, 0xFF445566));
    Fill().SetPattern(TPatternStar::CreateCopy(NoPattern()).get());
    // The addresses show that the parts are not replaced by equal copies; the byte comparison at
    // the end covers their contents.
    const TFillBasic* base = &Fill().BaseFill();
    const TFillBasic* second = &Fill().SecondFill();
    const TPatternBasic* pattern = &Fill().Pattern();
    Frame.SetFill(&Fill());
    const QByteArray checked = FillBytes();

    ClickCheck();
    EXPECT_FALSE(Fill().Active);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(&Fill().BaseFill(), base);
    EXPECT_EQ(&Fill().SecondFill(), second);
    EXPECT_EQ(&Fill().Pattern(), pattern);
    ClickCheck();
    EXPECT_TRUE(Fill().Active);
    EXPECT_EQ(Changes, 2);
    // Two clicks bring the flag back to true, so the whole fill must equal the snapshot taken
    // before the first one.
    EXPECT_EQ(FillBytes(), checked);
}

TEST_F(CompactFillFrame, WithoutFillUncheckedNoFillPreviewAndTheSwitchDoesNothing)
{
    // A null fill is a valid binding and means that nothing is bound.
    Frame.SetFill(nullptr);
    EXPECT_FALSE(Frame.CheckPanel()->Checked());
    // "Kein Füllung" on white: white corners, grey text in the middle row, nothing of a chequer.
    const QImage empty = PreviewPicture();
    EXPECT_EQ(TestSupport::PixelAt(empty, empty.width() / 2, 3) & 0xFFFFFF, 0xFFFFFFu);
    bool greyText = false;
    // Where the glyphs fall depends on the font, so the whole middle row is searched and a single
    // pixel of exactly 0x808080 is enough.
    for (int x = 0; x < empty.width(); ++x)
        greyText |= (TestSupport::PixelAt(empty, x, empty.height() / 2) & 0xFFFFFF) == 0x808080;
    EXPECT_TRUE(greyText);

    // A bound gradient paints the whole box instead.
    Fill().Active = true;
    // Opaque blue is read at the same place that was white before, this time with its alpha.
    Fill().SetSolidColor(0xFF0000FF);
    Frame.SetFill(&Fill());
    const QImage blue = PreviewPicture();
    EXPECT_EQ(TestSupport::PixelAt(blue, blue.width() / 2, 3), 0xFF0000FFu);

    // Checking the box without a fill changes nothing and puts the box back.
    Frame.SetFill(nullptr);
    ClickCheck();
    EXPECT_FALSE(Frame.CheckPanel()->Checked());
    EXPECT_EQ(Changes, 0);
}

TEST_F(CompactFillFrame, TheDesignerReportsOnlyWhenAccepted)
{
    Fill().Active = true;
    Frame.SetFill(&Fill());
    const QByteArray before = FillBytes();
    // The handler has to be installed before the click: the run is already counted when the click
    // returns.
    OnDesigner([](TDlgFuellung& designer) {
        designer.BackgroundFrame()->KindButton(fkHatch)->click();
        QTest::mouseClick(designer.DiscardButton(), Qt::LeftButton);
    });
    QTest::mouseClick(Frame.DesignerButton(), Qt::LeftButton);
    EXPECT_EQ(DesignerRuns, 1);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(FillBytes(), before);

    OnDesigner([](TDlgFuellung& designer) {
        designer.BackgroundFrame()->KindButton(fkHatch)->click();
        QTest::mouseClick(designer.ApplyButton(), Qt::LeftButton);
    });
    // The second way in is the preview. DesignerRuns counts on from the discarded run and reaches
    // 2, while Changes reaches only 1, for the accepted run.
    QTest::mouseDClick(Frame.Preview(), Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(DesignerRuns, 2);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Fill().BaseFill().Kind, fkHatch);
}

TEST_F(CompactFillFrame, APrivateCopyGoesToTheAreaOrIsFreed)
{
    TLayoutBereich* area = T.Area();
    // The area starts inactive, so the copy does too, and the click below turns on only the copy's
    // flag.
    area->Fill().Active = false;
    auto copy = TFillInfo::CreateCopy(area->Fill());
    // The raw address is kept because the unique pointer is empty after the move. It later shows
    // that the area received this very object.
    TFillInfo* bound = copy.get();
    Frame.SetOwnedFill(std::move(copy), 1, area);
    EXPECT_EQ(Frame.Area(), area);
    ClickCheck();
    EXPECT_FALSE(area->Fill().Active);
    // Storing hands the object over instead of copying its values: the area then holds the bound
    // address and the frame has no fill left.
    Frame.StoreFillInArea(*area);
    EXPECT_EQ(&area->Fill(), bound);
    EXPECT_TRUE(area->Fill().Active);
    EXPECT_EQ(Frame.Fill(), nullptr);

    // This copy starts active, the click clears its flag, and freeing it must leave the area
    // active with the same fill object as before.
    Frame.SetOwnedFill(TFillInfo::CreateCopy(area->Fill()), 1, area);
    ClickCheck();
    Frame.FreeFill();
    EXPECT_EQ(Frame.Fill(), nullptr);
    EXPECT_TRUE(area->Fill().Active);
    EXPECT_EQ(&area->Fill(), bound);
}

// --- the fill kind frame -------------------------------------------------------------------------

namespace {

// The four candidates belong to the fixture and the frame gets only their addresses. It edits them
// in place, so the tests read results straight from these members.
class FillKindFrame : public FillFixture {
protected:
    FillKindFrame()
    {
        Frame.OnFillChange = [this](TFraFuellung*) { ++Changes; };
        Frame.resize(520, 240);
        Frame.show();
    }
    void Bind(std::uint8_t kind, bool showPicture = true)
    {
        Frame.SetFill(kind, &Picture, &Gradient, &Texture, &Hatch, showPicture);
    }

    TFraFuellung Frame;
    TFillImage Picture;
    TFillBlending Gradient{bfHorz, 0xFF102030, 0xFF405060};
    TFillTexture Texture;
    TFillHatch Hatch;
    int Changes = 0;
};

} // namespace

TEST_F(FillKindFrame, KindsSwitchWithoutLosingTheCandidates)
{
    // Style 7 differs from the 12 chosen later, so the change is visible.
    Hatch.Hatch.Style = 7;
    Bind(fkBlending);
    EXPECT_TRUE(Frame.KindButton(fkBlending)->isChecked());
    EXPECT_TRUE(Frame.Gradient()->Enabled());
    EXPECT_FALSE(Frame.HatchPanel()->Enabled());
    EXPECT_EQ(Frame.Gradient()->Color1(), ARGBToColor(0xFF102030));
    EXPECT_EQ(Changes, 0);

    QTest::mouseClick(Frame.KindButton(fkHatch), Qt::LeftButton);
    EXPECT_EQ(Frame.Kind(), fkHatch);
    EXPECT_TRUE(Frame.HatchPanel()->Enabled());
    EXPECT_FALSE(Frame.Gradient()->Enabled());
    // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice, so
    // the test emits it by hand.
    Frame.HatchStyle()->setCurrentIndex(12);
    emit Frame.HatchStyle()->activated(12);
    EXPECT_EQ(Hatch.Hatch.Style, 12);
    const ARGB oldForeground = Hatch.Hatch.Foreground;
    ARGB chosen = 0;
    {
        // The prepared answers live only in this block, around the one click that opens the colour
        // dialog; the chosen colour is therefore declared outside.
        DialogTest::TModalAnswers answers; // the colour dialog takes another colour
        QTest::mouseClick(Frame.HatchForeground()->Button(), Qt::LeftButton);
        EXPECT_EQ(answers.ColourDialogs, 1);
        chosen = Frame.HatchForeground()->GetARGB();
    }
    EXPECT_NE(chosen, oldForeground);
    EXPECT_EQ(Hatch.Hatch.Foreground, chosen);
    EXPECT_EQ(Frame.HatchStyle()->ForeARGB(), chosen);

    QTest::mouseClick(Frame.KindButton(fkBlending), Qt::LeftButton);
    EXPECT_EQ(Frame.Kind(), fkBlending);
    EXPECT_EQ(Gradient.Blend.Color1, 0xFF102030u);
    EXPECT_EQ(Gradient.Blend.Kind, bfHorz);
    EXPECT_EQ(Hatch.Hatch.Style, 12);
    // The four reports are the switch to hatch, the style, the foreground colour and the switch
    // back to the gradient.
    EXPECT_EQ(Changes, 4);

    // Rebinding shows the hatch as it was left.
    Bind(fkHatch);
    EXPECT_EQ(Frame.HatchStyle()->HatchStyle(), 12);
    EXPECT_EQ(Frame.HatchForeground()->GetARGB(), chosen);
}

TEST_F(FillKindFrame, PictureChoiceOnAnEmptyPictureFallsBackWhenTheDialogEndsEmpty)
{
    // Starting from a gradient shows that the fallback goes to fkNone and not back to the previous
    // kind.
    Bind(fkBlending);
    OnDesigner([](TDlgFuellung&) {});
    QTest::mouseClick(Frame.KindButton(fkImage), Qt::LeftButton);
    // The picture dialog opened at once and was left without a picture.
    EXPECT_EQ(OtherWindows, 1);
    EXPECT_EQ(Frame.Kind(), fkNone);
    EXPECT_TRUE(Frame.KindButton(fkNone)->isChecked());
    EXPECT_FALSE(Frame.PictureButton()->isEnabled());
    // The attempted picture and the fallback together make one report, not two.
    EXPECT_EQ(Changes, 1);

    // Without the picture choice a picture kind shows "Keine".
    Bind(fkImage, false);
    EXPECT_EQ(Frame.Kind(), fkNone);
    EXPECT_TRUE(Frame.KindButton(fkNone)->isChecked());
    EXPECT_TRUE(Frame.KindButton(fkImage)->isHidden());
}

TEST_F(FillKindFrame, ATextureNameThePoolDoesNotHoldStoresTheFirstEntry)
{
    AddTextures();
    // This texture's name is not in the pool, so binding alone already writes "Blau" into the
    // candidate.
    Texture.Texture = &NoTexture();
    Bind(fkTexture);
    EXPECT_EQ(Texture.GetName(), "Blau");
    EXPECT_EQ(Frame.Textures()->GetTextureName(), "Blau");

    // A name the pool does hold must survive the binding unchanged.
    Texture.SetName("Rot");
    Bind(fkTexture);
    EXPECT_EQ(Texture.GetName(), "Rot");
    Frame.Textures()->List()->setCurrentIndex(0);
    emit Frame.Textures()->List()->activated(0);
    EXPECT_EQ(Texture.GetName(), "Blau");
    // Only the choice from the list is reported; the replacement made while binding is not.
    EXPECT_EQ(Changes, 1);
}
