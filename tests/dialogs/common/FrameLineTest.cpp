// The frame line frame on an area field's outline, in a host: loading writes nothing, the gap
// page follows the dash style, the writes of every control, the gap page's own settings, and the
// rows of overlaid lines.
#include "DialogFixture.h"
#include "DocTestSupport.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraMultiLine.h"
#include "dialogs/common/FraRahmen3.h"
#include "drawing/LineInfo.h"
#include "fields/FeldFlaeche.h"

#include <QPointer>

using namespace DialogTest;

namespace {

// An area field in a test document supplies the line. Each test prepares that line first and then
// calls Load; afterwards the frame's edits can be read from the same line.
class FrameLine : public ::testing::Test {
protected:
    FrameLine()
    {
        // Must come before T.Add, which creates the field by its kind.
        RegisterFieldKinds();
        Area = static_cast<TFeldFlaeche*>(T.Add(ftFlaeche, 100, 100, 300, 200));
        Area->SetOutlineOn(true);
        Frame.OnChange = [this] { ++Changes; };
        // A fixed size and a shown window give the buttons real rectangles, which the simulated
        // mouse clicks need.
        Frame.resize(640, 420);
        Frame.show();
    }
    void Load() { Frame.LoadLine(Area->OutlineOn(), Area->Line()); }
    // The line in its stored form, so a single comparison covers every stored value, including
    // those without a control.
    QByteArray LineBytes() const { return DocTest::Record(Area->Line()); }
    void ChooseDash(int style)
    {
        TDataComboBox* list = Frame.DashStyleList();
        // The entries are found by their data, not their position, and that data is a qlonglong,
        // hence the conversion from int.
        const int index = list->findData(QVariant::fromValue(qlonglong(style)));
        list->setCurrentIndex(index);
        // Setting the index alone does not send activated, which Qt keeps for a choice by the
        // user; without it the frame would not write the style.
        emit list->activated(index);
    }
    TLineInfo& Line() const { return Area->Line(); }

    // Declared before Frame and so destroyed after it: the line the frame was given lives as long
    // as the frame. Area only points to the field and does not own it.
    DocFakes::TestDocument T;
    TFeldFlaeche* Area = nullptr;
    TFraRahmen3 Frame;
    int Changes = 0;
};

} // namespace

TEST_F(FrameLine, LoadingShowsTheLineAndWritesNothing)
{
    // Stored in tenths of the shown unit, so 25 must appear as 2.5.
    Line().Width = 25;
    Line().DashStyle = 4;
    Line().DashCap = 3;
    Line().Alignment = laOutside;
    Line().Compound = true;
    Line().GapFill().On = true;
    Line().GapFill().Kind = fkHatch;
    // Taken after the last preparation and before Load, so any difference can only come from
    // loading.
    const QByteArray before = LineBytes();
    Load();
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(LineBytes(), before);
    EXPECT_TRUE(Frame.OutlinePanel()->Checked());
    EXPECT_DOUBLE_EQ(Frame.WidthInput()->Value(), 2.5);
    EXPECT_EQ(Frame.DashStyleList()->GetValue(), 4);
    EXPECT_TRUE(Frame.DashCapButton(3)->Down());
    EXPECT_TRUE(Frame.LinePosButton(2)->Down());
    EXPECT_TRUE(Frame.GapFillPage().Page->Checked());
    EXPECT_TRUE(Frame.GapFillPage().RBSchraffur->isChecked());
    EXPECT_TRUE(Frame.GapFillPage().PnSchraffur->Enabled());
    EXPECT_FALSE(Frame.GapFillPage().Verlauf->Enabled());
    EXPECT_TRUE(Frame.StripePage()->Checked());
    ASSERT_EQ(Frame.Rows().size(), 1u);
    // The outline switch off disables everything but its own box.
    Area->SetOutlineOn(false);
    Load();
    EXPECT_FALSE(Frame.OutlinePanel()->Checked());
    EXPECT_FALSE(Frame.WidthInput()->isEnabled());
    // The one control that must stay usable, or the user could not switch the outline on again.
    EXPECT_TRUE(Frame.OutlinePanel()->CheckBox()->isEnabled());
    EXPECT_EQ(Changes, 0);
    // Switched on again by the user, the rules of the pages hold again.
    Frame.OutlinePanel()->CheckBox()->click();
    EXPECT_TRUE(Frame.Outline());
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Frame.WidthInput()->isEnabled());
    // Switching on must not simply enable every control below the panel; the choice of fill kind
    // still decides between hatch and blend.
    EXPECT_FALSE(Frame.GapFillPage().Verlauf->Enabled()) << "the gap fill is a hatch";
}

TEST_F(FrameLine, TheGapPageShowsOnlyForADashedLine)
{
    Line().DashStyle = 0;
    Load();
    TCheckTabSheet* gap = Frame.GapFillPage().Page;
    EXPECT_FALSE(gap->TabVisible()) << "solid: no gaps to fill";
    ChooseDash(3);
    EXPECT_EQ(Line().DashStyle, 3);
    EXPECT_TRUE(gap->TabVisible());
    // Brought to the front first, so that hiding it forces the frame to choose another page.
    Frame.FillPages()->SetActivePage(gap);
    ChooseDash(0);
    EXPECT_FALSE(gap->TabVisible());
    EXPECT_EQ(Frame.FillPages()->ActivePage(), Frame.LineFillPage().Page) << "the line fill page takes over";
    // One report for each of the two style choices; the forced page change adds none.
    EXPECT_EQ(Changes, 2);
}

TEST_F(FrameLine, ControlsWriteIntoTheLine)
{
    Line().DashStyle = 2;
    Load();
    ASSERT_TRUE(TypeInto(Frame.WidthInput(), 3.7));
    EXPECT_FLOAT_EQ(Line().Width, 37);
    // A value of -1 marks the group a button does not belong to. In both groups the button for 0
    // comes last, after others have been clicked, so its click has a different value to replace.
    const struct {
        const char* button;
        int cap, position;
    } buttons[] = {{"BtnDashCapTriangle", 3, -1}, {"BtnDashCapRound", 2, -1}, {"BtnDashCapNormal", 0, -1},
                   {"BtnLinePosInner", -1, 1},    {"BtnLinePosOuter", -1, 2}, {"BtnLinePosCenter", -1, 0}};
    for (const auto& b : buttons) {
        auto* button = Frame.findChild<TCustomSpeedBtn*>(b.button);
        ASSERT_NE(button, nullptr) << b.button;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        if (b.cap >= 0)
            EXPECT_EQ(Line().DashCap, b.cap) << b.button;
        else
            EXPECT_EQ(Line().Alignment, b.position) << b.button;
    }
    // The line fill: off, then a hatch in its own colours.
    const TFraRahmen3::TFillPage& page = Frame.LineFillPage();
    // The fill is on by default, so the first toggle switches it off and the second on again,
    // ready for the hatch.
    page.Page->ToggleByUser();
    EXPECT_FALSE(Line().LineFill().On);
    page.Page->ToggleByUser();
    page.RBSchraffur->click();
    EXPECT_EQ(Line().LineFill().Kind, fkHatch);
    EXPECT_TRUE(page.PnSchraffur->Enabled());
    EXPECT_FALSE(page.Verlauf->Enabled());
    // Answers the colour dialog that would otherwise wait for a user.
    TModalAnswers colours;
    page.VGFarbe->SelectColor();
    // Compared with what the box now shows, so the test does not depend on the colour the helper
    // picks.
    EXPECT_EQ(Line().LineFill().Hatch().Hatch.Foreground, page.VGFarbe->GetARGB());
    // The compound flag.
    Frame.StripePage()->ToggleByUser();
    // The starting state was not set here, so the flag is compared with the box and not with a
    // fixed value.
    EXPECT_EQ(Line().Compound, Frame.StripePage()->Checked());
    EXPECT_EQ(colours.ColourDialogs, 1);
}

TEST_F(FrameLine, TheGapPagesSettingsReachTheGapFill)
{
    Line().DashStyle = 5;
    Line().GapFill().On = true;
    Line().GapFill().Kind = fkBlending;
    Load();
    const TFraRahmen3::TFillPage& page = Frame.GapFillPage();
    TModalAnswers colours;
    // The blend picker's colour.
    page.Verlauf->ColorBox1()->SelectColor();
    // The picker keeps alpha and colour apart, while the record holds them in one ARGB value.
    EXPECT_EQ(Line().GapFill().Blending().Blend.Color1, MakeARGB(page.Verlauf->Alpha1(), page.Verlauf->Color1()));
    // The hatch: kind, style and both colours.
    page.RBSchraffur->click();
    EXPECT_EQ(Line().GapFill().Kind, fkHatch);
    // Picks a style that differs from the present one, 8 if it is 7 and otherwise 7, so that the
    // check cannot pass on an unchanged value.
    const int style = page.Schraffur->HatchStyle() == 7 ? 8 : 7;
    page.Schraffur->SetHatchStyle(style);
    emit page.Schraffur->activated(page.Schraffur->currentIndex());
    EXPECT_EQ(Line().GapFill().Hatch().Hatch.Style, style);
    page.VGFarbe->SelectColor();
    page.HGFarbe->SelectColor();
    EXPECT_EQ(Line().GapFill().Hatch().Hatch.Foreground, page.VGFarbe->GetARGB());
    EXPECT_EQ(Line().GapFill().Hatch().Hatch.Background, page.HGFarbe->GetARGB());
    EXPECT_EQ(page.Schraffur->ForeARGB(), page.VGFarbe->GetARGB()) << "the samples follow";
    EXPECT_EQ(colours.ColourDialogs, 3);
    // None of it touched the line fill.
    EXPECT_EQ(Line().LineFill().Kind, fkBlending);
}

TEST_F(FrameLine, DeletingTheFirstOfThreeStripesRebindsTheRows)
{
    TMultiLineInfos& stripes = Line().Stripes();
    stripes.Clear();
    // Colour, start and width, the last two as fractions of the line's thickness; the rows show
    // them in per cent, so 0.4 appears as 40.
    stripes.Add(std::make_unique<TMultiLineInfo>(0xFF0000FF, 0.0f, 0.2f));
    stripes.Add(std::make_unique<TMultiLineInfo>(0xFF00FF00, 0.4f, 0.3f));
    stripes.Add(std::make_unique<TMultiLineInfo>(0xFFFF0000, 0.8f, 0.1f));
    Line().Compound = true;
    Load();
    ASSERT_EQ(Frame.Rows().size(), 3u);
    // The first row has nothing above it and the last nothing below, so one move button is
    // disabled in each.
    EXPECT_FALSE(Frame.Rows()[0]->MoveUpButton()->isEnabled());
    EXPECT_TRUE(Frame.Rows()[0]->MoveDownButton()->isEnabled());
    EXPECT_FALSE(Frame.Rows()[2]->MoveDownButton()->isEnabled());
    // A QPointer becomes null when its object is destroyed, which shows the moment a row is really
    // freed.
    QPointer<TFraMultiLine> last = Frame.Rows()[2];
    TCustomSpeedBtn* remove = Frame.Rows()[0]->DeleteButton();
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    ASSERT_EQ(stripes.Count(), 2);
    EXPECT_EQ(stripes.GetItem(0)->Color(), 0xFF00FF00u);
    EXPECT_EQ(stripes.GetItem(1)->Color(), 0xFFFF0000u);
    ASSERT_EQ(Frame.Rows().size(), 2u);
    // The rows must be bound anew, not just reduced: row 0 now shows the former second stripe, 40
    // and 30, and row 1 the former third.
    EXPECT_EQ(Frame.Rows()[0]->PosInput()->Value(), 40);
    EXPECT_EQ(Frame.Rows()[0]->WidthInput()->Value(), 30);
    EXPECT_EQ(Frame.Rows()[1]->PosInput()->Value(), 80);
    EXPECT_EQ(Frame.Rows()[1]->ColorBox()->GetARGB(), 0xFFFF0000u);
    EXPECT_TRUE(last) << "the freed row goes after the click";
    // Rows are freed by a deferred delete, because the clicked button belongs to a row and its
    // handler is still running. This call delivers those events at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(last);
    EXPECT_EQ(Changes, 1);

    // Down to one stripe, deleting stops; moving exchanges; adding copies the last.
    QTest::mouseClick(Frame.Rows()[0]->MoveDownButton(), Qt::LeftButton);
    // After the deletion the order was 0xFF00FF00, 0xFFFF0000; moving the first down exchanges the
    // two, and the row shows the start of 80 that came with it.
    EXPECT_EQ(stripes.GetItem(0)->Color(), 0xFFFF0000u);
    EXPECT_EQ(Frame.Rows()[0]->PosInput()->Value(), 80);
    QTest::mouseClick(Frame.Rows()[1]->DeleteButton(), Qt::LeftButton);
    ASSERT_EQ(stripes.Count(), 1);
    EXPECT_FALSE(Frame.Rows()[0]->DeleteButton()->isEnabled());
    Frame.AddStripeButton()->click();
    ASSERT_EQ(stripes.Count(), 2);
    EXPECT_EQ(stripes.GetItem(1)->Color(), stripes.GetItem(0)->Color());
    // Equal in colour but a separate object, so the edits of row 1 below leave the first stripe
    // alone.
    EXPECT_NE(stripes.GetItem(1), stripes.GetItem(0));
    ASSERT_EQ(Frame.Rows().size(), 2u);
    EXPECT_TRUE(Frame.Rows()[0]->DeleteButton()->isEnabled());
    // Row edits: start and width in per cent, bounded.
    ASSERT_TRUE(TypeInto(Frame.Rows()[1]->PosInput(), 55));
    EXPECT_FLOAT_EQ(stripes.GetItem(1)->Start(), 0.55f);
    TModalAnswers answers;
    EXPECT_FALSE(TypeInto(Frame.Rows()[1]->PosInput(), 120)) << "a start beyond the line";
    // The message about a refused value is counted only after the pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Messages.size(), 1);
    EXPECT_FLOAT_EQ(stripes.GetItem(1)->Start(), 0.55f);
}

TEST_F(FrameLine, ThicknessOutsideItsRangeIsRefused)
{
    TModalAnswers answers;
    Load();
    // Kept as loaded, to show that both refused values leave it alone.
    const float width = Line().Width;
    EXPECT_FALSE(TypeInto(Frame.WidthInput(), 0.0));
    // The first message is dealt with before the next value is typed, so that each refusal gives
    // its own, two in all.
    QCoreApplication::processEvents();
    EXPECT_FALSE(TypeInto(Frame.WidthInput(), 20.1));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.Messages.size(), 2);
    EXPECT_EQ(Line().Width, width);
}

TEST_F(FrameLine, DashItemsDrawTheirStyleInBlackOrTheHighlight)
{
    Load();
    QImage item(120, 18, QImage::Format_ARGB32);
    for (const bool selected : {false, true}) {
        // Starting from transparent, a white or highlighted pixel can only come from the drawing
        // itself.
        item.fill(Qt::transparent);
        QPainter painter(&item);
        Frame.DrawDashItem(painter, 0, item.rect(), selected);
        painter.end();
        const QColor background = selected ? Frame.palette().highlight().color() : QColor(Qt::white);
        EXPECT_EQ(item.pixelColor(1, 1), background);
        // The line lies 2 units above the middle, 4 wide.
        const QColor line = item.pixelColor(60, 7);
        EXPECT_EQ(line, selected ? Frame.palette().highlightedText().color() : QColor(Qt::black));
        EXPECT_EQ(item.pixelColor(60, 15), background);
    }
    // A dotted style leaves gaps along the line.
    item.fill(Qt::white);
    QPainter painter(&item);
    Frame.DrawDashItem(painter, 2, item.rect(), false);
    // The painter must be finished before the pixels are read.
    painter.end();
    int white = 0;
    // Runs along the line's own row, 110 pixels that leave out both ends; a solid line would show
    // no white there, a dotted one must show more than 10.
    for (int x = 4; x < 114; ++x)
        white += item.pixelColor(x, 7) == QColor(Qt::white);
    EXPECT_GT(white, 10);
}
