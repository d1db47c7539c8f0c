// The line field dialog's own rules: the thickness in tenths of a millimetre, the enabling of the
// pattern panels, the pattern list as samples of the field and its repaints, captions and help.
#include "DialogFixture.h"
#include "FieldFakes.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/line/DlgFeldLinie.h"
#include "editor/editing/MouseEditing.h"
#include "editor/window/FrmMain.h"
#include "fields/FeldLinie.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QPainter>

using namespace DialogTest;

namespace {

class LineDialog : public ::testing::Test {
protected:
    LineDialog()
    {
        RegisterFieldKinds();
        Line = static_cast<TFeldLinie*>(T.Add(ftLinie, 100, 100, 400, 60));
        Line->ClearNewField();
    }
    // Runs the dialog with the steps, then leaves it with Verwerfen (unless the steps left).
    void Run(const std::function<void(TDlgFeldLinie&)>& steps)
    {
        TModalAnswers answers([&](TFieldDialog& d) {
            steps(static_cast<TDlgFeldLinie&>(d));
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
        Entry.Execute(*Line, &T.View, 0);
    }
    template <class W>
    static W* Child(QWidget& d, const char* name)
    {
        W* w = d.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // An item of the pattern list as it draws.
    QImage Item(TDlgFeldLinie& d, int kind, bool selected)
    {
        QImage image(200, 22, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        d.DrawPatternItem(painter, kind, image.rect(), selected);
        return image;
    }

    DocFakes::TestDocument T;
    TFeldLinie* Line = nullptr;
    TFieldDialogEntry Entry{[] { return new TDlgFeldLinie; }};
};

} // namespace

TEST_F(LineDialog, TheThicknessIsStoredInTenthsOfAMillimetre)
{
    const struct {
        double typed;
        int stored;
    } rows[] = {{12.3, 123}, {7.5, 75}, {0, 0}, {50, 500}};
    Run([&](TDlgFeldLinie& d) {
        auto* input = Child<TFloatInput>(d, "FIDicke");
        for (const auto& r : rows) {
            ASSERT_TRUE(TypeInto(input, r.typed)) << r.typed;
            EXPECT_EQ(Line->Thickness, r.stored) << r.typed;
        }
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_EQ(Line->Thickness, 500);
}

TEST_F(LineDialog, OhneHintergrundShowsTheOppositeOfTheBackgroundFlag)
{
    Line->WithBackground = false;
    Run([&](TDlgFeldLinie& d) {
        auto* box = Child<TMyCheckBox>(d, "CBOhneHintergrund");
        EXPECT_TRUE(box->Checked());
        box->click();
        EXPECT_TRUE(Line->WithBackground);
        ClickBar(d, TFraDlgButtons::acUebernehmen);
    });
    EXPECT_TRUE(Line->WithBackground);
}

TEST_F(LineDialog, MusterOffDisablesThePanelAndKeinsDisablesLengthAndGap)
{
    Line->PatternOn = false;
    Line->PatternType = mtKeins;
    Run([&](TDlgFeldLinie& d) {
        auto* length = Child<TIntInput>(d, "IIMusterLaenge");
        auto* thickness = Child<TIntInput>(d, "IIMusterDicke");
        EXPECT_FALSE(d.PatternPanel()->Enabled());
        EXPECT_FALSE(d.PatternList()->isEnabled());
        EXPECT_FALSE(thickness->isEnabled());
        d.PatternBox()->click();
        EXPECT_TRUE(Line->PatternOn);
        EXPECT_TRUE(thickness->isEnabled());
        EXPECT_FALSE(d.PatternSizePanel()->Enabled()) << "kind mtKeins";
        EXPECT_FALSE(length->isEnabled());
        QTest::keyClick(d.PatternList(), Qt::Key_Down);
        EXPECT_EQ(Line->PatternType, mtRechteck);
        EXPECT_TRUE(length->isEnabled());
        QTest::keyClick(d.PatternList(), Qt::Key_Up);
        EXPECT_FALSE(length->isEnabled());
        // Off and on again: the size panel keeps following the kind.
        d.PatternBox()->click();
        EXPECT_FALSE(thickness->isEnabled());
        d.PatternBox()->click();
        EXPECT_TRUE(thickness->isEnabled());
        EXPECT_FALSE(length->isEnabled());
    });
}

TEST_F(LineDialog, LineColoursRepaintThePatternListOnlyWithThePatternOn)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "pattern on" : "pattern off");
        Line->PatternOn = on;
        const TBlendRec lineColours = Line->LineColors;
        Run([&](TDlgFeldLinie& d) {
            int before = d.PatternListRepaints();
            // The blend kind and a colour are both part of the line colours.
            QTest::keyClick(Child<TColorBlend>(d, "CBFarbe")->KindList(), Qt::Key_Down);
            Child<TColorBlend>(d, "CBFarbe")->ColorBox1()->SelectColor();
            EXPECT_NE(Line->LineColors, lineColours);
            EXPECT_EQ(d.PatternListRepaints() - before, on ? 2 : 0);
            // The background always repaints it, the pattern colours too (their picker can
            // only be reached with the pattern on).
            before = d.PatternListRepaints();
            Child<TMyCheckBox>(d, "CBOhneHintergrund")->click();
            QTest::keyClick(Child<TColorBlend>(d, "CBMusterFarbe")->KindList(), Qt::Key_Down);
            EXPECT_EQ(d.PatternListRepaints() - before, on ? 2 : 1);
        });
        EXPECT_EQ(Line->LineColors, lineColours) << "Verwerfen";
    }
}

TEST_F(LineDialog, ThePatternListDrawsSamplesOfTheFieldInItsColours)
{
    Line->PatternOn = true;
    Line->WithBackground = true;
    Line->LineColors = TBlendRec{0xFF0000, 255, 0xFF0000, 255, bfColor1, true};    // blue
    Line->PatternColors = TBlendRec{0x00FF00, 255, 0x00FF00, 255, bfColor1, true}; // green
    Line->PatternThickness = 60;
    Run([&](TDlgFeldLinie& d) {
        EXPECT_EQ(d.PatternList()->itemText(0), "mtKeins");
        EXPECT_EQ(d.PatternList()->itemText(6), "mtSchraeg2");
        const QImage plain = Item(d, mtKeins, false);
        const QImage boxes = Item(d, mtRechteck, true);
        EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::white)) << "white frame when not selected";
        EXPECT_EQ(boxes.pixelColor(0, 0), QColor(Qt::black)) << "black frame when selected";
        // Inside: the band in the line colour, the pattern across its middle.
        EXPECT_EQ(plain.pixelColor(100, 2), QColor(Qt::blue));
        EXPECT_EQ(plain.pixelColor(100, 11), QColor(Qt::green));
        int green = 0, blue = 0, dark = 0;
        for (int x = 1; x < 199; ++x) {
            const QColor c = boxes.pixelColor(x, 11);
            green += c == QColor(Qt::green);
            blue += c == QColor(Qt::blue);
            dark += c.red() < 40 && c.green() < 40 && c.blue() < 40;
        }
        EXPECT_GT(green, 20) << "pattern elements";
        EXPECT_GT(blue, 20) << "the line between them";
        EXPECT_EQ(dark, 0) << "no item text";
        // The samples follow a change of the pattern size at once.
        Line->PatternThickness = 20;
        EXPECT_EQ(Item(d, mtKeins, false).pixelColor(100, 7), QColor(Qt::blue));
    });
}

TEST_F(LineDialog, CaptionsPagesAndHelp)
{
    Run([&](TDlgFeldLinie& d) {
        EXPECT_EQ(d.windowTitle(), "Eigenschaften des Linie-Feldes:");
        EXPECT_EQ(d.PageCaptions(), (QStringList{"Eigenschaften der Linie", "Lage + Größe des Feldes"}));
        EXPECT_EQ(HelpContextOf(d.Page(0)), 25);
        EXPECT_EQ(HelpContextOf(d.Page(1)), 2);
        EXPECT_EQ(HelpContextOf(d.PatternBox()), 147);
        EXPECT_EQ(Child<TMyRadioButton>(d, "RBRahmen")->text(), "Rahmen");
        EXPECT_EQ(Child<TMyRadioButton>(d, "RBHLinie")->text(), "Horizontal");
        EXPECT_EQ(Child<TMyRadioButton>(d, "RBVLinie")->text(), "Vertikal");
        auto* length = Child<TIntInput>(d, "IIMusterLaenge");
        EXPECT_EQ(length->Min(), 10);
        EXPECT_EQ(length->Max(), 400);
        EXPECT_FALSE(d.PositionFrame()->MarginPanel()->isVisibleTo(&d)) << "lines have no text margin";
        EXPECT_TRUE(d.Page(0)->findChild<QWidget*>("CBFarbe")->parentWidget()->inherits("QGroupBox"));
    });
}

// The field popup of the main window lists the dialog's pages under "&Eigenschaften"; an entry
// opens the dialog on its page, the first one on the page used last.
TEST(LineDialogMenu, AnEntryOfThePageMenuOpensTheDialogOnItsPage)
{
    RegisterFieldKinds();
    RegisterFieldDialogs();
    std::vector<int> pages;
    {
        TFrmMain window{{}};
        window.NewLayout();
        auto made = CreateFieldOfType(ftLinie, &window.LayoutWindow());
        made->SetArea(window.State().CurrentArea());
        made->SetWidth(300);
        made->SetHeight(50);
        made->ClearNewField();
        TFeldBasis* field = window.Document().Felder().Add(std::move(made));
        window.Document().Felder().AddFieldTreeNode(field);
        window.show();
        window.MouseEditor().SelectFromTree(field, true, true);
        QMenu* properties = nullptr;
        for (QAction* action : window.FieldMenu()->actions())
            if (action->menu() && action->menu()->title() == "&Eigenschaften")
                properties = action->menu();
        ASSERT_NE(properties, nullptr);
        emit window.FieldMenu()->aboutToShow();
        emit properties->aboutToShow();
        const QList<QAction*> entries = properties->actions();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->data().toInt(), -1);
        EXPECT_EQ(properties->defaultAction(), entries[0]);
        TModalAnswers answers([&](TFieldDialog& d) {
            pages.push_back(d.ActivePageIndex());
            d.close();
        });
        entries[2]->trigger();
        entries[0]->trigger();
        entries[1]->trigger();
    }
    UnregisterFieldDialogs();
    EXPECT_EQ(pages, (std::vector<int>{1, 1, 0}));
}
