// The shadow frame on an area field's effect, in a host.
#include "DialogFixture.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraSchatten.h"
#include "text/FeldSchatten.h"

#include <QLabel>

using namespace DialogTest;

namespace {

class ShadowFrame : public ::testing::Test {
protected:
    ShadowFrame()
    {
        Frame.OnChange = [this] { ++Changes; };
        Frame.show();
    }
    void ChooseKind(int kind)
    {
        TDataComboBox* list = Frame.KindList();
        list->setCurrentIndex(kind);
        emit list->activated(kind);
    }
    TFeldSchatten Shadow;
    TFraSchatten Frame;
    int Changes = 0;
};

} // namespace

TEST_F(ShadowFrame, TheKindEnablesItsGroup)
{
    const struct {
        int kind;
        bool effect, shadow, glow, fade;
    } rows[] = {
        {0, false, false, false, false},
        {1, true, true, false, false},
        {2, true, false, true, false},
        {3, true, false, false, true},
    };
    for (const auto& loaded : rows) {
        // By loading and by the user's choice alike.
        for (const bool byUser : {false, true}) {
            SCOPED_TRACE(std::to_string(loaded.kind) + (byUser ? " chosen" : " loaded"));
            Shadow.Kind = std::uint8_t(byUser ? (loaded.kind + 1) % 4 : loaded.kind);
            Frame.LoadShadow(Shadow);
            if (byUser)
                ChooseKind(loaded.kind);
            EXPECT_EQ(Shadow.Kind, loaded.kind);
            EXPECT_EQ(Frame.EffectGroup()->Enabled(), loaded.effect);
            EXPECT_EQ(Frame.WidthInput()->isEnabled(), loaded.effect);
            EXPECT_EQ(Frame.ShadowGroup()->Enabled(), loaded.shadow);
            EXPECT_EQ(Frame.DirectionButton(2)->isEnabled(), loaded.shadow);
            EXPECT_EQ(Frame.HardBox()->isEnabled(), loaded.shadow);
            EXPECT_EQ(Frame.GlowGroup()->Enabled(), loaded.glow);
            EXPECT_EQ(Frame.GlowColor()->Enabled(), loaded.glow);
            EXPECT_EQ(Frame.FadeGroup()->Enabled(), loaded.fade);
            EXPECT_TRUE(Frame.KindList()->isEnabled());
            EXPECT_TRUE(Frame.KindLabel()->isEnabled());
        }
    }
    EXPECT_EQ(Changes, 4) << "one per choice, none per load";
    EXPECT_EQ(Frame.KindList()->itemText(3), "Farbverlauf zu Transparent ");
    EXPECT_EQ(Frame.HardBox()->text(), "Harter\r\nSchatten");
}

TEST_F(ShadowFrame, LoadingFiresNothingAndEditsWriteTheEffect)
{
    Shadow.Kind = saSchatten;
    Shadow.Direction = 2;
    Shadow.Width = 35;
    Frame.LoadShadow(Shadow);
    EXPECT_EQ(Changes, 0);
    EXPECT_DOUBLE_EQ(Frame.WidthInput()->Value(), 3.5);
    EXPECT_TRUE(Frame.DirectionButton(2)->Down());
    ASSERT_TRUE(TypeInto(Frame.WidthInput(), 12.5));
    EXPECT_FLOAT_EQ(Shadow.Width, 125);
    for (int d : {0, 3, 1}) {
        QTest::mouseClick(Frame.DirectionButton(d), Qt::LeftButton, {}, Frame.DirectionButton(d)->rect().center());
        EXPECT_EQ(Shadow.Direction, d);
    }
    Frame.HardBox()->click();
    EXPECT_TRUE(Shadow.HardShadow);
    TModalAnswers colours;
    Frame.ShadowColor()->SelectColor();
    EXPECT_EQ(Shadow.ShadowColor, Frame.ShadowColor()->GetARGB());
    ChooseKind(2);
    Frame.GlowColor()->SelectColor();
    EXPECT_EQ(Shadow.GlowColor, Frame.GlowColor()->GetARGB());
    ChooseKind(3);
    Frame.FadeColor()->SelectColor();
    EXPECT_EQ(Shadow.FadeColor, Frame.FadeColor()->GetARGB());
    EXPECT_EQ(Changes, 10);
}

TEST_F(ShadowFrame, WidthsOutside02To50MillimetresAreRefused)
{
    Shadow.Kind = saGlueh;
    Frame.LoadShadow(Shadow);
    TModalAnswers answers;
    EXPECT_FALSE(TypeInto(Frame.WidthInput(), 0.1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(TypeInto(Frame.WidthInput(), 50.1));
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.Messages.size(), 2);
    EXPECT_TRUE(answers.Messages[0].contains(TypedNumber(0.2, 1))) << answers.Messages[0].toStdString();
    EXPECT_FLOAT_EQ(Shadow.Width, 20);
    EXPECT_TRUE(TypeInto(Frame.WidthInput(), 0.2));
    EXPECT_FLOAT_EQ(Shadow.Width, 2);
}
