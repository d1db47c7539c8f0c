// The page builder: rows made under their names with caption and unit, loads that write nothing,
// one write and one change report per user change, numeric inputs that leave an untouched value
// alone, and radio and choice rows for values no item stands for.
#include "DialogFixture.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "dialogs/common/PageBuilder.h"

#include <QGridLayout>
#include <QLabel>

using namespace DialogTest;

namespace {

struct TModel {
    double Millimetres = 1.234;
    int Percent = 40;
    bool Flag = true;
    int Kind = 1;
    int Choice = 20;
    ARGB Colour = 0xFF112233;
    TBlendRec Blend{0x0000FF, 255, 0x00FF00, 128, bfHorz, true};
};

class PageBuilder : public ::testing::Test {
protected:
    PageBuilder()
    {
        Binder.OnChange = [this] { ++Changes; };
        Binder.OnEditing = [this] { ++Edits; };
        TPageBuilder b(Binder, &Page);
        Float = b.Float(
            {"FIWert", "Wert:", "mm", 0, 10, 0.1, 1}, [this] { return M.Millimetres; },
            [this](double v) { ++Writes, M.Millimetres = v; });
        Int = b.Int(
            {"IIProzent", "Anteil:", "%", 10, 90, 5, 0}, [this] { return M.Percent; },
            [this](int v) { ++Writes, M.Percent = v; });
        Check = b.Check(
            "CBFlag", "Schalter", [this] { return M.Flag; }, [this](bool v) { ++Writes, M.Flag = v; });
        Radios = b.Radios(
            "Art:", {{"RBEins", "Eins", 1}, {"RBZwei", "Zwei", 2}, {"RBDrei", "Drei", 3}}, [this] { return M.Kind; },
            [this](int v) { ++Writes, M.Kind = v; });
        Choice = b.Choice(
            "CBWahl", "Wahl:", {{"zehn", 10}, {"zwanzig", 20}, {"dreißig", 30}}, [this] { return M.Choice; },
            [this](int v) { ++Writes, M.Choice = v; });
        Colour = b.Color(
            "CBFarbe", "Farbe:", [this] { return M.Colour; }, [this](ARGB v) { ++Writes, M.Colour = v; });
        Blend = b.Blend(
            "CBVerlauf", "Verlauf:", [this] { return M.Blend; }, [this](const TBlendRec& v) { ++Writes, M.Blend = v; });
        Page.show();
        QApplication::setActiveWindow(&Page);
    }

    TModel M;
    QWidget Page;
    TControlBinder Binder;
    TFloatInput* Float;
    TIntInput* Int;
    TMyCheckBox* Check;
    std::vector<TMyRadioButton*> Radios;
    TDataComboBox* Choice;
    TZanColorBox* Colour;
    TColorBlend* Blend;
    int Changes = 0;
    int Edits = 0;
    int Writes = 0;
};

} // namespace

TEST_F(PageBuilder, RowsHaveTheirNamesCaptionsAndUnits)
{
    EXPECT_EQ(Page.findChild<TFloatInput*>("FIWert"), Float);
    EXPECT_EQ(Page.findChild<TIntInput*>("IIProzent"), Int);
    EXPECT_EQ(Page.findChild<TMyRadioButton*>("RBZwei"), Radios[1]);
    auto* grid = qobject_cast<QGridLayout*>(Page.layout());
    ASSERT_NE(grid, nullptr);
    auto text = [&](int row, int column) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text() : QString();
    };
    EXPECT_EQ(text(0, 0), "Wert:");
    EXPECT_EQ(text(0, 2), "mm");
    EXPECT_EQ(text(1, 2), "%");
    EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->buddy(), Float->Edit());
    EXPECT_DOUBLE_EQ(Float->Max(), 10);
    EXPECT_EQ(Int->Min(), 10);
    EXPECT_EQ(Int->Increment(), 5);
}

TEST_F(PageBuilder, LoadingShowsTheModelAndWritesNothing)
{
    Binder.Load();
    EXPECT_EQ(Writes, 0);
    EXPECT_EQ(Changes, 0);
    EXPECT_DOUBLE_EQ(Float->Value(), 1.2);
    EXPECT_EQ(Int->Value(), 40);
    EXPECT_TRUE(Check->Checked());
    EXPECT_TRUE(Radios[0]->isChecked());
    EXPECT_EQ(Choice->currentText(), "zwanzig");
    EXPECT_EQ(Colour->GetARGB(), 0xFF112233u);
    EXPECT_EQ(Blend->Color2(), 0x00FF00u);
    EXPECT_EQ(Blend->Alpha2(), 128);

    // Values no item stands for: no radio button checked, no item selected.
    M.Kind = 7;
    M.Choice = 99;
    Binder.Load();
    for (TMyRadioButton* radio : Radios)
        EXPECT_FALSE(radio->isChecked());
    EXPECT_EQ(Choice->currentIndex(), -1);
    EXPECT_EQ(Writes, 0);
}

TEST_F(PageBuilder, EachUserChangeWritesOnceAndReportsOnce)
{
    Binder.Load();
    ASSERT_TRUE(TypeInto(Float, 3.5));
    EXPECT_DOUBLE_EQ(M.Millimetres, 3.5);
    EXPECT_GT(Edits, 0) << "typing is reported as editing";
    ASSERT_TRUE(TypeInto(Int, 65));
    Check->click();
    Radios[2]->click();
    QTest::keyClick(Choice, Qt::Key_Down);
    TModalAnswers colours;
    Colour->SelectColor();
    QTest::keyClick(Blend->KindList(), Qt::Key_Down);
    EXPECT_EQ(M.Percent, 65);
    EXPECT_FALSE(M.Flag);
    EXPECT_EQ(M.Kind, 3);
    EXPECT_EQ(M.Choice, 30);
    EXPECT_NE(M.Colour, 0xFF112233u);
    EXPECT_NE(M.Blend.Kind, bfHorz);
    EXPECT_EQ(Writes, 7);
    EXPECT_EQ(Changes, 7);
}

TEST_F(PageBuilder, AnUntouchedInputKeepsTheModelsValue)
{
    Binder.Load();
    // Leaving the input without a change reports the end of editing: nothing is rounded.
    Float->Edit()->setFocus();
    EXPECT_TRUE(NumInputCommit(Float->Edit()));
    Int->Edit()->setFocus();
    EXPECT_DOUBLE_EQ(M.Millimetres, 1.234);
    EXPECT_EQ(Writes, 0);
    ASSERT_TRUE(TypeInto(Float, 1.3));
    EXPECT_DOUBLE_EQ(M.Millimetres, 1.3);
    EXPECT_EQ(Writes, 1);
}

TEST_F(PageBuilder, ABlendPickerKeepsItsOwnEnabledState)
{
    Blend->SetEnabled(false);
    Binder.Load();
    EXPECT_FALSE(Blend->Enabled()) << "the record's flag does not enable the picker";
    Blend->SetEnabled(true);
    QTest::keyClick(Blend->KindList(), Qt::Key_Down);
    EXPECT_TRUE(M.Blend.Enabled) << "and the picker's state does not reach the record";
}
