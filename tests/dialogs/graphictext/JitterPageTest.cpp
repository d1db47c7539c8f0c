// The page "Tanzende Zeichen": random values, the character count and the list operations.
#include "GraphicTextFixture.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/ImgButton.h"
#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "dialogs/graphictext/DlgFeldGrafikText.h"
#include "dialogs/graphictext/JitterGrid.h"
#include "fields/graphictext/FeldGrafikText.h"

#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <cmath>
#include <set>

using namespace DialogTest;
using namespace GraphicTextTest;

// RandomJitter and CountTextChars are called directly; the other tests go through the fixture
// JitterPage. Its Run adds a field, lets the test prepare it, opens the dialog through the modal
// hook, runs the test's steps on the open page and then discards. The steps can read the results
// from Field while the dialog is still open, because the page writes its edits straight into the
// field. After the discard, Run checks that the document's data are the same as before.
TEST(RandomJitter, CoversTheRangeInTenthsAndGivesZeroWithoutRange)
{
    // A fixed seed draws the same sequence in each run, so the test cannot fail by chance.
    QRandomGenerator random(42);
    std::set<int> tenths;
    // With 400 possible values, 20000 draws give about 50 for each, enough to expect that each one
    // turns up.
    for (int i = 0; i < 20000; ++i) {
        const float v = RandomJitter(20, random);
        ASSERT_GE(v, -20.0f);
        // The upper end is excluded, so the largest value is one tenth below 20. The small
        // allowance is for 19.9, which a float cannot hold exactly.
        ASSERT_LE(v, 19.9f + 1e-4f);
        const double scaled = v * 10.0;
        ASSERT_NEAR(scaled, std::round(scaled), 1e-3) << v;
        // Collected as whole tenths, because equal floats would be an unreliable key: -20.0 is
        // stored as -200 and 19.9 as 199.
        tenths.insert(int(std::lround(scaled)));
    }
    EXPECT_EQ(*tenths.begin(), -200);
    EXPECT_EQ(*tenths.rbegin(), 199);
    EXPECT_EQ(tenths.size(), 400u) << "every tenth from -20.0 to 19.9";
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RandomJitter(0, random), 0.0f);
    // Bounds that round to an empty range give 0 as well; the smallest real range one value.
    EXPECT_EQ(RandomJitter(0.02f, random), 0.0f);
    // From -0.05 to 0.05 is one tenth, so there is a single step, and it lies on the lower bound.
    // The result is therefore not a whole tenth.
    EXPECT_FLOAT_EQ(RandomJitter(0.05f, random), -0.05f);
}

// Blanks, tabs and line ends do not count, and a result below 4 is raised to 4. "ab c" has three
// visible characters and gives 4 through that minimum; "abcde fghi" is ten long and gives 9, which
// shows that the blank is left out.
TEST(CountTextChars, CountsVisibleCharactersAtLeastFour)
{
    struct Row {
        const char* text;
        int count;
    };
    const Row rows[] = {{"ab c", 4}, {"abcde fghi", 9}, {"  \r\n \r\n ", 4},
                        {"", 4},     {" abcdef ", 6},   {"ab\tcd\r\nef", 6}};
    for (const Row& r : rows)
        EXPECT_EQ(CountTextChars(QString::fromLatin1(r.text)), r.count) << r.text;
}

namespace {

class JitterPage : public DialogEditor {
protected:
    // The members are built before this body runs, so Guard already exists when the font goes into
    // the pool.
    JitterPage() { GraphicFontsPool().AddFont(Font("Alpha", "ABC", 20, 30)); }
    // Opens the field's dialog, runs the steps on the jitter page and discards. Since the discard
    // is checked for each test, steps may change the field as they like, but they must not save
    // the dialog: the result has to be Cancelled.
    void Run(const std::function<void(TFeldGrafikText&)>& prepare,
             const std::function<void(TDlgFeldGrafikText&)>& steps)
    {
        Field = static_cast<TFeldGrafikText*>(AddExisting(ftGrafikText, 150, 120, 400, 200));
        prepare(*Field);
        // Comes after prepare, so the prepared values belong to the saved state and to Before, and
        // do not count as changes made by the dialog.
        T.Doc.MarkSaved();
        Before = T.Data();
        // Shows that the hook really reached the dialog; otherwise the expectations inside the
        // steps could be passed over unnoticed.
        bool opened = false;
        Script.FieldSteps = [&](TFieldDialog& d) {
            opened = true;
            auto& dialog = static_cast<TDlgFeldGrafikText&>(d);
            // Counted from 0, so this is the third page.
            dialog.Pages()->SetActivePage(dialog.Page(2));
            // Lets the page lay itself out first; the steps use cell rectangles and pixels.
            QCoreApplication::processEvents();
            steps(dialog);
            // Steps that have closed the dialog themselves need no second click.
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        };
        EXPECT_EQ(Dispatch.EditCurrentField(-1), TFieldDialogDispatch::Cancelled);
        EXPECT_TRUE(opened);
        EXPECT_EQ(T.Data(), Before);
    }
    // Finds a control by its object name and type. The type parameter T hides the T that Run uses,
    // so that one cannot be reached in here.
    template <class T>
    static T* Child(QWidget& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // click() does nothing on a disabled button, so a wrongly disabled one shows up as an
    // unchanged list in the next expectation.
    static void Click(QWidget& dialog, const char* name) { Child<QPushButton>(dialog, name)->click(); }

    PoolGuard Guard;
    TScript Script;
    TFeldGrafikText* Field = nullptr;
    QByteArray Before;
};

} // namespace

TEST_F(JitterPage, TheCountKeepsTheFirstValuesAndDrawsOnlyNewOnes)
{
    // Values from -6 to 5, all different, so that a shifted or newly drawn value is noticed.
    std::vector<float> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(float(i) - 6);
    Run(
        [&](TFeldGrafikText& f) {
            f.SetGraphicText("abcde fghi");
            f.SetRotateChars(true);
            // Empties the list first: a new field already has rotations of its own, and
            // AddRotation appends to them.
            f.SetRotationCount(0);
            for (float v : twelve)
                f.AddRotation(v);
        },
        [&](TDlgFeldGrafikText& d) {
            EXPECT_EQ(d.RotationGrid()->ColumnCount(), 12);
            Click(d, "BtnRotAnzahl");
            // "abcde fghi" has nine visible characters, so twelve values are cut to the first
            // nine, -6 to 2.
            EXPECT_EQ(Field->Rotations(), std::vector<float>(twelve.begin(), twelve.begin() + 9));
            EXPECT_EQ(d.RotationGrid()->ColumnCount(), 9);
            // Counting again changes nothing; a longer text draws only the new values.
            Click(d, "BtnRotAnzahl");
            EXPECT_EQ(Field->Rotations().size(), 9u);
            // Eleven characters against nine values: nine stay and two are drawn.
            d.TextMemo()->setPlainText("abcdefghijk");
            Click(d, "BtnRotAnzahl");
            ASSERT_EQ(Field->Rotations().size(), 11u);
            EXPECT_EQ(std::vector<float>(Field->Rotations().begin(), Field->Rotations().begin() + 9),
                      std::vector<float>(twelve.begin(), twelve.begin() + 9));
            for (std::size_t i = 9; i < 11; ++i) {
                EXPECT_GE(Field->Rotations()[i], -Field->MaxRotation());
                // Below the maximum and not equal to it, as RandomJitter leaves out the upper end.
                EXPECT_LT(Field->Rotations()[i], Field->MaxRotation());
            }
        });
}

TEST_F(JitterPage, DraggingColumnZeroOntoColumnThreeMovesItsValueThere)
{
    Run(
        [](TFeldGrafikText& f) {
            f.SetRotateChars(true);
            f.SetRotationCount(0);
            for (float v : {1.f, 2.f, 3.f, 4.f, 5.f})
                f.AddRotation(v);
        },
        [&](TDlgFeldGrafikText& d) {
            TJitterGrid* grid = d.RotationGrid();
            QWidget* viewport = grid->viewport();
            const QPoint from = grid->CellRect(0, 0).center();
            const QPoint to = grid->CellRect(0, 3).center();
            QTest::mousePress(viewport, Qt::LeftButton, {}, from);
            // This first move of 12 pixels is what turns the press into a drag; the expectation
            // below checks that before the pointer goes on to the target.
            QTest::mouseMove(viewport, from + QPoint(12, 0));
            EXPECT_TRUE(grid->Dragging());
            QTest::mouseMove(viewport, to);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
            // The value is taken out first and then put in at index 3: 1 2 3 4 5 becomes 2 3 4 5
            // and then 2 3 4 1 5. The others close up and nothing is swapped.
            EXPECT_EQ(Field->Rotations(), (std::vector<float>{2, 3, 4, 1, 5}));
            // The selection travels with the moved value, and the input field below shows that
            // value, 1.
            EXPECT_EQ(grid->Current(), 3);
            EXPECT_DOUBLE_EQ(Child<TFloatInput>(d, "FIAktRotate")->Value(), 1);
            // A press without moving only selects.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->CellRect(0, 1).center());
            EXPECT_EQ(grid->Current(), 1);
            EXPECT_EQ(Field->Rotations(), (std::vector<float>{2, 3, 4, 1, 5}));
        });
}

TEST_F(JitterPage, DeleteNeedsTwoValuesAndATickedPanel)
{
    Run(
        [](TFeldGrafikText& f) {
            // Both lists start with two values, so at first the tick of the panel is the only
            // difference between the two delete buttons.
            f.SetOffsetChars(true);
            f.SetRotateChars(false);
        },
        [&](TDlgFeldGrafikText& d) {
            auto* rotDelete = Child<TImgButton>(d, "BtnRotDelete");
            auto* offDelete = Child<TImgButton>(d, "BtnOffDelete");
            EXPECT_FALSE(rotDelete->isEnabled()) << "panel not ticked";
            ASSERT_TRUE(offDelete->isEnabled());
            offDelete->click();
            EXPECT_EQ(Field->Offsets().size(), 1u);
            EXPECT_FALSE(offDelete->isEnabled()) << "one value stays";
            // Ticking the rotation panel enables its delete button (two values).
            Child<TZanCheckPanel>(d, "CPRotate")->CheckBox()->click();
            EXPECT_TRUE(Field->RotateChars());
            EXPECT_TRUE(rotDelete->isEnabled());
        });
}

TEST_F(JitterPage, InsertAppendAndRandomFollowTheLists)
{
    Run(
        [](TFeldGrafikText& f) {
            f.SetRotateChars(true);
            f.SetOffsetChars(true);
            // A maximum of 0 makes the drawn rotations certain, so whole lists can be compared.
            // For the shifts, x is fixed at 0 in the same way and y stays random.
            f.SetMaxRotation(0);
            f.SetMaxOffsets(0, 0.5f);
        },
        [&](TDlgFeldGrafikText& d) {
            // Largest rotation 0: new values are 0.
            d.RotationGrid()->SetCurrent(1);
            Click(d, "BtnRotInsert");
            // The new value goes in at the current column 1 and pushes the old one to the right:
            // -5 5 becomes -5 0 5.
            EXPECT_EQ(Field->Rotations(), (std::vector<float>{-5, 0, 5}));
            Click(d, "BtnRotAdd");
            EXPECT_EQ(Field->Rotations(), (std::vector<float>{-5, 0, 5, 0}));
            // An appended value becomes the current one, here index 3 of four.
            EXPECT_EQ(d.RotationGrid()->Current(), 3);
            Click(d, "BtnRotZufall");
            // Draws each value again, the old ones included, and keeps their number.
            EXPECT_EQ(Field->Rotations(), (std::vector<float>{0, 0, 0, 0}));

            // An appended shift shows its x and y.
            Click(d, "BtnOffAdd");
            ASSERT_EQ(Field->Offsets().size(), 3u);
            const TGPPointF added = Field->Offsets().back();
            EXPECT_EQ(added.X, 0.0f);
            EXPECT_GE(added.Y, -0.5f);
            // With a maximum of 0.5 the tenths run from -0.5 to 0.4, the upper end again left out.
            EXPECT_LE(added.Y, 0.4f + 1e-4f);
            EXPECT_NEAR(Child<TFloatInput>(d, "FIAktOffsetX")->Value(), added.X, 1e-4);
            EXPECT_NEAR(Child<TFloatInput>(d, "FIAktOffsetY")->Value(), added.Y, 1e-4);
            EXPECT_EQ(d.OffsetGrid()->Current(), 2);

            // Editing the current value writes it into the list.
            d.OffsetGrid()->SetCurrent(0);
            ASSERT_TRUE(TypeInto(Child<TFloatInput>(d, "FIAktOffsetY"), -1.5));
            EXPECT_FLOAT_EQ(Field->Offsets()[0].Y, -1.5f);
            // Typing y must leave the x of the same shift alone.
            EXPECT_FLOAT_EQ(Field->Offsets()[0].X, 0.0f);
            d.RotationGrid()->SetCurrent(2);
            ASSERT_TRUE(TypeInto(Child<TFloatInput>(d, "FIAktRotate"), 7));
            EXPECT_EQ(Field->Rotations()[2], 7.0f);
        });
}

TEST_F(JitterPage, TheGridsShowTheValuesGermanAndRowsFitBesideTheScrollBar)
{
    Run(
        [](TFeldGrafikText& f) {
            f.SetRotateChars(true);
            f.SetRotation(0, -2.5f);
        },
        [&](TDlgFeldGrafikText& d) {
            const int bar = d.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, d.RotationGrid());
            // The scroll bar takes its height from the grid: 40 pixels for one row, 64 for two.
            // With a bar of 16 pixels a row is 24 high in both grids.
            EXPECT_EQ(d.RotationGrid()->RowHeight(), 40 - bar);
            EXPECT_EQ(d.OffsetGrid()->RowHeight(), (64 - bar) / 2);
            EXPECT_EQ(d.RotationGrid()->CellText(0, 0), "-2,5");
            // Whole numbers keep one decimal place, after a comma.
            EXPECT_EQ(d.OffsetGrid()->CellText(1, 1), "-2,0");
            EXPECT_EQ(d.OffsetGrid()->CellText(0, 1), "0,0");
            // The current cell in the highlight colour, the others white; a disabled grid grey text.
            const QImage shot = d.RotationGrid()->viewport()->grab().toImage();
            const QPalette& pal = d.RotationGrid()->palette();
            // A point near the cell's corner, meant to hit the background and not the digits. The
            // second check takes the same point one column further on.
            EXPECT_EQ(shot.pixelColor(3, 3), pal.color(QPalette::Active, QPalette::Highlight));
            EXPECT_EQ(shot.pixelColor(TJitterGrid::ColumnWidth + 3, 3), pal.color(QPalette::Active, QPalette::Base));
        });
}
