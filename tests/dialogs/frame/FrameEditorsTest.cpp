// The three editors behind the frame dialog: the pattern row editor (the sum rule of the segments,
// the rest label), the colour sequence editor (2 to 8 colours, bands of an oscillating sequence)
// and the symbol character dialog (the grid of the face's codes); each leaves its record as it
// was unless it is left with "Übernehmen".
#include "DialogFixture.h"
#include "TestSupport.h"
#include "base/ModalForm.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ZanColorBox.h"
#include "controls/DlgColors.h"
#include "dialogs/frame/DlgFarbenMuster.h"
#include "dialogs/frame/DlgFeldRahmen.h"
#include "dialogs/frame/DlgRahmenMuster.h"
#include "dialogs/frame/DlgRahmenZeichen.h"
#include "dialogs/frame/FrameDialogTools.h"
#include "fields/frame/FeldRahmen.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace DialogTest;

namespace {

// Finds a child widget by object name and type, however deep it sits. ASSERT_NE cannot stand in a
// function that returns a value, so a missing child is reported with its name and the null pointer
// goes back to the caller.
template <class W>
W* Child(QWidget& d, const char* name)
{
    W* w = d.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// TColor keeps red in the lowest byte, the reverse of qRgb: 0xFFFF00 is blue 255, green 255, red
// 0.
constexpr TColor Cyan = 0xFFFF00;

// Answers the editor of the type with the steps (which leave it); colour dialogs opened meanwhile
// take cyan; any other window is confirmed.
template <class TDialog>
class TEditorAnswers {
public:
    explicit TEditorAnswers(std::function<void(TDialog&)> steps) : FSteps(std::move(steps))
    {
        // The hook holds this, so the object has to outlive the windows it answers and must not be
        // copied or moved. It is entered a second time when the steps themselves open a colour
        // dialog.
        SetModalHook([this](QDialog& window) {
            if (auto* colours = qobject_cast<TDlgColors*>(&window)) {
                ++ColourDialogs;
                colours->SetColor(Cyan);
                colours->done(mrOk);
            } else if (auto* dialog = qobject_cast<TDialog*>(&window)) {
                ++Editors;
                FSteps(*dialog);
            } else {
                window.done(mrOk);
            }
        });
    }
    // Takes the hook away before the steps it calls are destroyed.
    ~TEditorAnswers() { SetModalHook(nullptr); }
    int ColourDialogs = 0;
    // Checked after Execute: had the editor not been answered, the expectations inside the steps
    // would have been passed over silently.
    int Editors = 0;

private:
    std::function<void(TDialog&)> FSteps;
};

// Ends the editor by its button: "BtnVerwerfen" makes Execute return false, "BtnUebernehmen" true.
// It belongs at the end of the steps.
void Leave(QDialog& dialog, const char* button)
{
    Child<QPushButton>(dialog, button)->click();
}

} // namespace

// The inputs 0 to 6 stand for the segments A to G. The rule works on the signed sum of the
// segments, and the rest label shows what that sum leaves of 100. Refused values have to vanish
// from both the row and the input.
TEST(FrameEditors, SegmentsKeepTheirSumAboveFiveAndAtMostHundred)
{
    TRMusterInfo row = TDlgFeldRahmen::DefaultPatternRow();
    const TRMusterInfo original = row;
    TEditorAnswers<TDlgRahmenMuster> answers([](TDlgRahmenMuster& d) {
        QLabel* rest = d.RestLabel();
        // 12 + 3 * 25 = 87, which leaves 13.
        EXPECT_EQ(rest->text(), QStringLiteral("13")) << "A = 12, C, E, G = 25";
        // A to 26 would make 101: refused, silently.
        TypeInto(d.SegmentInput(0), 26);
        // The row and the input are checked apart, because a refused value could be kept out of
        // the one and still stand in the other.
        EXPECT_EQ(d.Row().PartPercent[0], 12);
        EXPECT_EQ(d.SegmentInput(0)->Value(), 12);
        EXPECT_EQ(rest->text(), QStringLiteral("13"));
        // B down to -50 leaves 37: accepted.
        EXPECT_TRUE(TypeInto(d.SegmentInput(1), -50));
        EXPECT_EQ(d.Row().PartPercent[1], -50);
        EXPECT_EQ(rest->text(), QStringLiteral("63"));
        // Back to 0, then C, E, G to 0 (sum 12), then A to 5: a sum of 5 is refused.
        EXPECT_TRUE(TypeInto(d.SegmentInput(1), 0));
        for (int s : {2, 4, 6})
            EXPECT_TRUE(TypeInto(d.SegmentInput(s), 0));
        EXPECT_EQ(rest->text(), QStringLiteral("88"));
        // With the others at 0, A alone is the sum, so 5 and 6 test the two sides of the lower
        // limit.
        TypeInto(d.SegmentInput(0), 5);
        EXPECT_EQ(d.Row().PartPercent[0], 12);
        EXPECT_TRUE(TypeInto(d.SegmentInput(0), 6));
        EXPECT_EQ(d.Row().PartPercent[0], 6);
        EXPECT_EQ(rest->text(), QStringLiteral("94"));
        // The spin step asks the same rule: one step down from 6 is refused.
        QLineEdit* edit = d.SegmentInput(0)->Edit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down);
        EXPECT_EQ(d.Row().PartPercent[0], 6);
        EXPECT_EQ(d.SegmentInput(0)->Value(), 6);
        QTest::keyClick(edit, Qt::Key_Up);
        EXPECT_EQ(d.SegmentInput(0)->Value(), 7) << "a step the rule allows";
        // Asks the rule without changing the row: the other segments are 0, so the sums tried are
        // 5 and 50.
        EXPECT_FALSE(d.SegmentAllowed(0, 5));
        EXPECT_TRUE(d.SegmentAllowed(0, 50));
        Leave(d, "BtnVerwerfen");
    });
    // The editor worked on its own copy: d.Row() changed during the steps, while row must still
    // equal the default.
    EXPECT_FALSE(TDlgRahmenMuster::Execute(row));
    EXPECT_EQ(answers.Editors, 1);
    EXPECT_EQ(row, original) << "Verwerfen leaves the row as it was";

    // Starts from the same default row, as the first run left it alone. These steps now answer the
    // editor in place of the earlier ones.
    TEditorAnswers<TDlgRahmenMuster> taken([](TDlgRahmenMuster& d) {
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FILaenge"), 12));
        Child<TDataComboBox>(d, "CBSteigD")->setCurrentIndex(3);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is sent by hand to let the dialog see the choice.
        emit Child<TDataComboBox>(d, "CBSteigD")->activated(3);
        EXPECT_TRUE(TypeInto(d.SegmentInput(6), 20));
        Leave(d, "BtnUebernehmen");
    });
    EXPECT_TRUE(TDlgRahmenMuster::Execute(row));
    // The input shows a tenth of the stored unit: 12 typed is 120 in the record.
    EXPECT_EQ(row.PatternLength, 120);
    EXPECT_EQ(row.PartPercent[6], 20);
    // The segments now add up to 12 + 25 + 25 + 20 = 82, which would leave 18, yet the record
    // keeps the 13 it came with.
    EXPECT_EQ(row.RestPercent, 13) << "stored, not edited";
}

// Checks the direction table and then the drawn samples against it, so that the pictures in the
// lists cannot drift away from the directions.
TEST(FrameEditors, TypeAndFlankSamplesFollowTheBumpDirections)
{
    // -1 is a bump upwards and 1 one downwards, as y grows towards the bottom of the image.
    const struct {
        int Type;
        int First, Second;
    } cases[] = {{0, -1, 1}, {1, 1, -1}, {2, -1, -1}, {3, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(BumpDirection(c.Type, 0), c.First) << c.Type;
        EXPECT_EQ(BumpDirection(c.Type, 1), c.Second) << c.Type;
        // The zigzag: the first bump (x 12 to 32) above or below the middle.
        QImage image(120, 22, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&image);
            TDlgRahmenMuster::DrawTypeItem(p, image.rect(), c.Type, Qt::black);
        }
        const auto inkAt = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // The image is 22 high with its middle at 11, so y 3 lies in the upper half and y 18 in
        // the lower. For type 0 the ink is expected at (27, 3) and (67, 18).
        EXPECT_TRUE(inkAt(27, c.First < 0 ? 3 : 18)) << c.Type;
        EXPECT_TRUE(inkAt(67, c.Second < 0 ? 3 : 18)) << c.Type;
        EXPECT_TRUE(inkAt(110, 11)) << "the last piece reaches the right edge";
    }
    // A straight flank "A" of B under type 0 rises from the lower left to the upper right; under
    // type 1 it falls.
    for (int type : {0, 1}) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            TDlgRahmenMuster::DrawFlankItem(p, image.rect().adjusted(0, 0, -1, -1), type, 0, 0, Qt::black);
        }
        // Ink within a pixel of the point.
        const auto ink = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (qGray(image.pixel(x + dx, y + dy)) < 160)
                        return true;
            return false;
        };
        const bool rising = ink(3, 15) && ink(15, 3);
        const bool falling = ink(3, 3) && ink(15, 15);
        // Both diagonals are checked for either type: an empty image would fail on the one
        // expected, a cross on the one that must be missing.
        EXPECT_EQ(rising, type == 0);
        EXPECT_EQ(falling, type == 1);
    }
}

// An oscillating sequence runs to its last colour and back without doubling either end, so n
// colours make 2n - 2 bands: 4 for three colours, 2 for two.
TEST(FrameEditors, OscillatingSequencesAndTheirBands)
{
    // Red, yellow and green, with red in the lowest byte.
    const TColors ryg{0x0000FF, 0x00FFFF, 0x008000};
    EXPECT_EQ(BandList(ryg, true), (TColors{0x0000FF, 0x00FFFF, 0x008000, 0x00FFFF}));
    EXPECT_EQ(BandList(ryg, false), ryg);
    EXPECT_EQ(BandList({0x0000FF, 0x008000}, true), (TColors{0x0000FF, 0x008000})) << "two colours: no change";
    // Four bands of 40 pixels, centred; each starts in its colour.
    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawColourBands(p, image.rect(), ryg, true, 1);
    }
    // 4 * 40 = 160 pixels, and (400 - 160) / 2 = 120 is the left edge.
    EXPECT_EQ(BandRect(image.rect(), 4, 1), QRect(120, 0, 160, 20));
    // The band colours again in the byte order of QRgb; yellow comes twice because the sequence
    // turns back at green.
    const QRgb starts[4] = {qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 128, 0), qRgb(255, 255, 0)};
    // Samples one pixel inside each band, at x 121, 161, 201 and 241. The alpha byte is set on
    // both sides so that just the colours are compared, within a tolerance of 12.
    for (int band = 0; band < 4; ++band)
        EXPECT_TRUE(
            TestSupport::ColorNear(image.pixel(120 + 40 * band + 1, 10) | 0xFF000000, starts[band] | 0xFF000000, 12))
            << band;
    EXPECT_EQ(image.pixel(100, 10), qRgb(255, 255, 255)) << "left of the bands";
    EXPECT_EQ(image.pixel(300, 10), qRgb(255, 255, 255)) << "right of them";
    // Narrow areas shrink the band width until the bands fit.
    EXPECT_EQ(BandRect(QRect(0, 0, 100, 10), 4, 2).width(), 96);
}

// Runs the sequence up to its limit of eight, down to two and then takes one more colour. The
// button states are part of the rule, since the loops below end by them.
TEST(FrameEditors, ColourSequencesHoldTwoToEightColours)
{
    TColors colours{0x0000FF, 0x00FFFF, 0x008000};
    std::int32_t distance = 100;
    bool oscillating = true;
    TEditorAnswers<TDlgFarbenMuster> answers([](TDlgFarbenMuster& d) {
        auto* add = Child<QPushButton>(d, "BtnHinzufuegen");
        auto* insert = Child<QPushButton>(d, "BtnEinfuegen");
        auto* remove = Child<QPushButton>(d, "BtnEntfernen");
        add->click();
        // Guards the index 3 on the next line.
        ASSERT_EQ(d.Colours().size(), 4u);
        EXPECT_EQ(d.Colours()[3], Cyan) << "black, then the colour dialog's choice";
        EXPECT_EQ(d.CurrentColumn(), 3);
        d.SelectColumn(1);
        // The new colour goes in front of the selected column and becomes the current one: red,
        // yellow, green, cyan with column 1 selected gives red, cyan, yellow, green, cyan.
        insert->click();
        EXPECT_EQ(d.Colours(), (TColors{0x0000FF, Cyan, 0x00FFFF, 0x008000, Cyan}));
        EXPECT_EQ(d.CurrentColumn(), 1);
        // Three more clicks lead from five colours to eight, where the button has to switch itself
        // off.
        while (add->isEnabled())
            add->click();
        EXPECT_EQ(d.Colours().size(), 8u);
        EXPECT_FALSE(insert->isEnabled());
        EXPECT_TRUE(remove->isEnabled());
        // Six clicks lead from eight colours to two.
        while (remove->isEnabled())
            remove->click();
        EXPECT_EQ(d.Colours().size(), 2u);
        EXPECT_TRUE(add->isEnabled());
        // Dragging a column moves its colour, the others keep their order.
        d.SelectColumn(0);
        add->click();
        const TColors three = d.Colours();
        // Taking column 0 to place 2 turns a, b, c into b, c, a, and the selection follows the
        // moved colour.
        d.MoveColour(0, 2);
        EXPECT_EQ(d.Colours(), (TColors{three[1], three[2], three[0]}));
        EXPECT_EQ(d.CurrentColumn(), 2);
        Leave(d, "BtnVerwerfen");
    });
    EXPECT_FALSE(TDlgFarbenMuster::Execute(colours, distance, oscillating));
    // One add, one insert, three adds up to eight and one after the removals: 1 + 1 + 3 + 1 = 6.
    EXPECT_EQ(answers.ColourDialogs, 6) << "one per colour added or inserted";
    EXPECT_EQ(colours, (TColors{0x0000FF, 0x00FFFF, 0x008000}));
    EXPECT_EQ(distance, 100);
    EXPECT_TRUE(oscillating);

    TEditorAnswers<TDlgFarbenMuster> taken([](TDlgFarbenMuster& d) {
        // Red goes, as the expected colours below show: the editor opens with the first column
        // current.
        Child<QPushButton>(d, "BtnEntfernen")->click();
        EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FIAbstand"), 7));
        Child<QCheckBox>(d, "CBOszilierend")->click();
        Leave(d, "BtnUebernehmen");
    });
    EXPECT_TRUE(TDlgFarbenMuster::Execute(colours, distance, oscillating));
    EXPECT_EQ(colours, (TColors{0x00FFFF, 0x008000}));
    // Stored in tenths of what the input shows: 7 becomes 70.
    EXPECT_EQ(distance, 70);
    EXPECT_FALSE(oscillating);
}

// Compares a face with many codes to one with two, and shows that the chosen code is kept apart
// from the grid cell: a face without that code has no current cell but does not lose the choice.
TEST(FrameEditors, TheCharacterGridHoldsTheCodesTheFaceDraws)
{
    // addApplicationFont returns -1 on failure; without the font "Fixture Symbol" would not be
    // there to select.
    ASSERT_GE(QFontDatabase::addApplicationFont(TestSupport::DataPath("fonts/FixtureSymbol.ttf")), 0);
    TRahmenZeichen record;
    record.Char = 0xB6; // a Wingdings code with a symbol
    const TRahmenZeichen original = record;
    TEditorAnswers<TDlgRahmenZeichen> answers([](TDlgRahmenZeichen& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Rahmen-Zeichen festlegen ..."));
        const std::vector<std::uint8_t> wingdings = d.GridCodes();
        // Ten codes to a row, rounded up: 2 codes give (2 + 9) / 10 = 1 row, 191 give 20.
        EXPECT_EQ(d.GridRows(), int((wingdings.size() + 9) / 10));
        EXPECT_GE(d.GridRows(), 20);
        EXPECT_EQ(std::count(wingdings.begin(), wingdings.end(), 0xFF), 0) << "the maker's logo has no symbol";
        // The cell is -1 when the grid lacks the code, so this has to hold before it is used as an
        // index.
        ASSERT_GE(d.CurrentCell(), 0);
        EXPECT_EQ(wingdings[std::size_t(d.CurrentCell())], 0xB6);
        EXPECT_EQ(d.Preview()->text(), SymbolCharText("Wingdings", 0xB6).repeated(8));
        // A face with two glyphs: one row, the chosen code is not current but stays chosen.
        d.SelectFace(QStringLiteral("Fixture Symbol"));
        EXPECT_LT(d.GridRows(), 23);
        EXPECT_EQ(d.GridCodes(), (std::vector<std::uint8_t>{0x41, 0x42}));
        EXPECT_EQ(d.CurrentCell(), -1);
        EXPECT_EQ(d.Current().Char, 0xB6);
        // 0x42 is the second of the two codes, hence cell 1.
        d.ClickCode(0x42);
        EXPECT_EQ(d.Current().Char, 0x42);
        EXPECT_EQ(d.CurrentCell(), 1);
        EXPECT_TRUE(TypeInto(Child<TIntInput>(d, "IIFontSize"), 36));
        Leave(d, "BtnVerwerfen");
    });
    EXPECT_FALSE(TDlgRahmenZeichen::Execute(record));
    EXPECT_EQ(record, original) << "cancelled: unchanged";

    TEditorAnswers<TDlgRahmenZeichen> taken([](TDlgRahmenZeichen& d) {
        d.SelectFace(QStringLiteral("Fixture Symbol"));
        d.ClickCode(0x41);
        EXPECT_TRUE(TypeInto(Child<TIntInput>(d, "IIFontSize"), 36));
        // Opens the colour dialog, which the same hook answers with cyan.
        Child<TZanColorBox>(d, "CBFontColor")->SelectColor();
        Leave(d, "BtnUebernehmen");
    });
    EXPECT_TRUE(TDlgRahmenZeichen::Execute(record));
    EXPECT_EQ(record.FaceName, QStringLiteral("Fixture Symbol"));
    EXPECT_EQ(record.Char, 0x41);
    EXPECT_EQ(record.Size, 36);
    EXPECT_EQ(record.Colour, Cyan);
}
