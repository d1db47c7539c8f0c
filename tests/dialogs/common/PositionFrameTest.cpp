// The position and size frame in a host that wires it as the dialogs do (size → StoreField,
// position → StorePosition, angle → SetAngle), on a line field of an area with four different
// margins.
#include "DialogFixture.h"
#include "DocTestSupport.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "document/LayoutBasis.h"
#include "fields/FeldLinie.h"

#include <cmath>

using namespace DialogTest;

namespace {

class PositionFrame : public ::testing::Test {
protected:
    explicit PositionFrame(bool twoAreas = false) : T(1000, 600, twoAreas)
    {
        RegisterFieldKinds();
        for (int i = 0; i < 2; ++i)
            if (TLayoutBereich* area = T.Area(i)) {
                area->MarginLeft = 30;
                area->MarginRight = 75;
                area->MarginTop = 20;
                area->MarginBottom = 55;
            }
        Field = T.Add(ftLinie, 150, 120, 300, 100);
        Frame.OnSizeChange = [this] {
            ++Sizes;
            Frame.StoreField(*Field);
        };
        Frame.OnPositionChange = [this] {
            ++Positions;
            Frame.StorePosition(*Field);
        };
        Frame.OnAngleChange = [this](float degrees) { Field->SetAngle(degrees); };
        Frame.OnAreaChange = [this](TLayoutBereich* area) { ChangedArea = area; };
        Frame.resize(600, 400);
        Frame.show();
    }
    // Chooses an anchor as the user does.
    static void Choose(TDataComboBox* list, int value)
    {
        const int index = list->findData(QVariant::fromValue(qlonglong(value)));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    TGPRectF Usable() const { return T.Area()->GetPrintRect(); }

    DocFakes::TestDocument T;
    TFeldBasis* Field = nullptr;
    TFraLageGroesse Frame;
    int Sizes = 0;
    int Positions = 0;
    TLayoutBereich* ChangedArea = nullptr;
};

class PositionFrameTwoAreas : public PositionFrame {
protected:
    PositionFrameTwoAreas() : PositionFrame(true) {}
};

} // namespace

TEST_F(PositionFrame, AnAnchorChangeKeepsTheFieldWhereItIsAndFixesTheSize)
{
    for (const bool horizontal : {true, false})
        for (int from = 0; from < 4; ++from)
            for (int to = 0; to < 4; ++to) {
                SCOPED_TRACE((horizontal ? "x " : "y ") + std::to_string(from) + " -> " + std::to_string(to));
                Field->SetAutoFlags(false, false);
                if (horizontal)
                    Field->SetHAnchor(std::uint8_t(from)), Field->SetLeft(150);
                else
                    Field->SetVAnchor(std::uint8_t(from)), Field->SetTop(120);
                const float before = horizontal ? Field->GetLeft() : Field->GetTop();
                Frame.LoadField(*Field);
                Choose(horizontal ? Frame.HAnchorList() : Frame.VAnchorList(), to);
                EXPECT_EQ(horizontal ? Field->GetHAnchor() : Field->GetVAnchor(), to);
                EXPECT_NEAR(horizontal ? Field->GetLeft() : Field->GetTop(), before, 1e-3);
                EXPECT_TRUE((horizontal ? Frame.FixedWidthRadio() : Frame.FixedHeightRadio())->isChecked());
                // The range of the position follows the anchor: half of it for the middle.
                TFloatInput* input = horizontal ? Frame.XInput() : Frame.YInput();
                const double extent = (horizontal ? 1000.0 : 600.0) / (to == 2 ? 20 : 10);
                EXPECT_DOUBLE_EQ(input->Max(), extent);
                EXPECT_DOUBLE_EQ(input->Min(), -extent);
                EXPECT_NEAR(input->Value(), (horizontal ? Field->GetX() : Field->GetY()) / 10.0, 0.05 + 1e-9);
            }
}

TEST_F(PositionFrame, AutomaticWidthMovesToTheMiddleAndShowsTheUsableWidth)
{
    Frame.LoadField(*Field);
    Frame.AutoWidthRadio()->click();
    EXPECT_EQ(Field->GetHAnchor(), 2);
    EXPECT_EQ(Field->GetX(), 0);
    EXPECT_TRUE(Field->AutoWidth());
    EXPECT_FLOAT_EQ(Field->GetWidth(), Usable().Width);
    EXPECT_FLOAT_EQ(Field->GetLeft(), Usable().X);
    EXPECT_DOUBLE_EQ(Frame.WidthInput()->Value(), 89.5);
    EXPECT_FALSE(Frame.WidthPanel()->Enabled());

    // A position away from the middle cannot stay automatic.
    ASSERT_TRUE(TypeInto(Frame.XInput(), 5));
    EXPECT_TRUE(Frame.FixedWidthRadio()->isChecked());
    EXPECT_TRUE(Frame.WidthPanel()->Enabled());
    EXPECT_FALSE(Field->AutoWidth());
    EXPECT_FLOAT_EQ(Field->GetX(), 50);
}

TEST_F(PositionFrame, WhenTheHeightFollowsTheWidthBothAutomaticSizesAreTheSmallerOne)
{
    Frame.SetHeightEditable(false);
    Frame.LoadField(*Field);
    EXPECT_FALSE(Frame.HeightPanel()->Enabled());
    Frame.AutoWidthRadio()->click();
    EXPECT_TRUE(Frame.AutoHeightRadio()->isChecked()) << "the height follows the width's radio";
    const float smaller = std::min(Usable().Width, Usable().Height);
    EXPECT_FLOAT_EQ(Frame.AutoWidth(), smaller);
    EXPECT_FLOAT_EQ(Frame.AutoHeight(), smaller);
    EXPECT_NEAR(Frame.WidthInput()->Value(), smaller / 10, 0.05);
    EXPECT_NEAR(Frame.HeightInput()->Value(), smaller / 10, 0.05);
    Frame.FixedWidthRadio()->click();
    EXPECT_TRUE(Frame.FixedHeightRadio()->isChecked());
    EXPECT_FALSE(Frame.HeightPanel()->Enabled()) << "the height input stays off";
    Frame.SetHeightEditable(true);
    EXPECT_TRUE(Frame.HeightPanel()->Enabled());
}

TEST_F(PositionFrame, StoreFieldWritesAnchorsPositionSizesFlagsInThisOrder)
{
    struct TLoggingLine : TFeldLinie {
        using TFeldLinie::TFeldLinie;
        void SetX(float v) override
        {
            Log << QString("x %1%2").arg(GetHAnchor()).arg(GetVAnchor());
            TFeldLinie::SetX(v);
        }
        void SetY(float v) override
        {
            Log << "y";
            TFeldLinie::SetY(v);
        }
        void SetWidth(float v) override
        {
            Log << QString("w %1").arg(AutoWidth());
            TFeldLinie::SetWidth(v);
        }
        void SetHeight(float v) override
        {
            Log << QString("h %1").arg(AutoWidth());
            TFeldLinie::SetHeight(v);
        }
        QStringList Log;
    };
    Frame.OnSizeChange = nullptr;
    Frame.OnPositionChange = nullptr;
    Frame.LoadField(*Field);
    Choose(Frame.VAnchorList(), 3);
    Frame.AutoWidthRadio()->click();
    TLoggingLine target(T.Area(), TGPPointF{}, nullptr);
    Frame.StoreField(target);
    EXPECT_EQ(target.Log, (QStringList{"x 23", "y", "w 0", "h 0"}));
    EXPECT_TRUE(target.AutoWidth()) << "the flags come after the sizes";
    EXPECT_EQ(target.GetHAnchor(), 2);
    EXPECT_EQ(target.GetVAnchor(), 3);
}

TEST_F(PositionFrame, StoringUntouchedInputsKeepsTheRecordExactly)
{
    Field->SetHAnchor(2);
    Field->SetX(-177.35f);
    Field->SetY(12.34f);
    Field->SetWidth(301.77f);
    Field->SetAngle(12.345f);
    const QByteArray before = DocTest::Record(*Field);
    Frame.LoadField(*Field);
    EXPECT_DOUBLE_EQ(Frame.XInput()->Value(), -17.7) << "shown rounded";
    Frame.StoreField(*Field);
    EXPECT_EQ(DocTest::Record(*Field), before);
}

TEST_F(PositionFrame, TheRotationShowsWithinPlusMinus180AndNeedsARotatableSoleField)
{
    const struct {
        float set;
        double shown;
    } rows[] = {{190, -170}, {-190, 170}, {45, 45}, {180, 180}, {-90, -90}};
    for (const auto& r : rows) {
        Field->SetAngle(r.set);
        Frame.LoadField(*Field);
        EXPECT_DOUBLE_EQ(Frame.AngleInput()->Value(), r.shown) << r.set;
    }
    EXPECT_TRUE(Frame.RotationPanel()->Enabled());
    Frame.findChild<TCustomSpeedBtn*>("BtnGrad270")->Click();
    EXPECT_FLOAT_EQ(Field->GetDisplayAngle(), -90);
    EXPECT_DOUBLE_EQ(Frame.AngleInput()->Value(), -90);

    Frame.SoleRotatable = false; // more than one field selected
    Frame.LoadField(*Field);
    EXPECT_FALSE(Frame.RotationPanel()->Enabled());
    DocFakes::FakeField still(ftLinie);
    still.SetArea(T.Area());
    Frame.SoleRotatable = true;
    Frame.LoadField(still);
    EXPECT_FALSE(Frame.RotationPanel()->Enabled()) << "a kind that does not turn";
}

TEST_F(PositionFrame, AValueOutsideItsRangeIsRefusedWithThisFormsMessage)
{
    TModalAnswers answers;
    Frame.LoadField(*Field);
    const float x = Field->GetX();
    EXPECT_FALSE(TypeInto(Frame.XInput(), 150));
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.Messages.size(), 1);
    EXPECT_EQ(answers.Messages[0],
              "Fehlerhafter Wert!|Der eingegeben Wert muss\nzwischen " + TypedNumber(-100, 1) + " und "
                  + TypedNumber(100, 1) + " liegen!");
    EXPECT_EQ(Field->GetX(), x);
    EXPECT_EQ(Positions, 0);
}

TEST_F(PositionFrame, TheAnchorListsOfferTheMarksFirstAndTheAbsolutePositionLast)
{
    for (TDataComboBox* list : {Frame.HAnchorList(), Frame.VAnchorList()}) {
        std::vector<int> values;
        for (int i = 0; i < list->count(); ++i)
            values.push_back(int(list->ItemObject(i)));
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 0}));
        EXPECT_EQ(list->itemText(3), "Absolute Position im Bereich");
    }
    EXPECT_EQ(Frame.HAnchorList()->itemText(0), "von der linken Rand-Markierung");
    EXPECT_EQ(Frame.VAnchorList()->itemText(2), "von der unteren Rand-Markierung");
}

TEST_F(PositionFrame, TheAreaListNeedsTwoAreas)
{
    Frame.LoadField(*Field);
    EXPECT_FALSE(Frame.AreaList()->isEnabled());
    EXPECT_EQ(Frame.AreaList()->count(), 1);
}

TEST_F(PositionFrameTwoAreas, TheAreaListMovesTheFieldToAnotherArea)
{
    Frame.LoadField(*Field);
    ASSERT_TRUE(Frame.AreaList()->isEnabled());
    ASSERT_EQ(Frame.AreaList()->count(), 2);
    const int other = 1 - Frame.AreaList()->currentIndex();
    Frame.AreaList()->setCurrentIndex(other);
    emit Frame.AreaList()->activated(other);
    EXPECT_EQ(Field->GetArea(), T.Area(1));
    EXPECT_EQ(ChangedArea, T.Area(1));
}
