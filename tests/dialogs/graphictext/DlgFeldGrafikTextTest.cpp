// The graphic text dialog on a real field of a document, opened by a double click.
#include "GraphicTextFixture.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/MyHint.h"
#include "controls/PromptEdit.h"
#include "controls/ZanPanel.h"
#include "dialogs/graphictext/DlgFeldGrafikText.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "text/TextInfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using namespace DialogTest;
using namespace GraphicTextTest;

namespace {

// Drives the graphic text dialog of a real field and checks the field while the dialog is open and
// the document's bytes after it has closed. A test hands Run one function that prepares the field
// and one that works the dialog; the second runs inside the simulated double click, through
// Script.FieldSteps. Field, Before and Opened stay set after Run, so a test can compare the
// document with its state before the dialog. Run neither removes the old field nor resets Opened,
// so a test that runs it twice calls ClearFields and sets Opened to 0 in between.
class GraphicTextDialog : public DialogEditor {
protected:
    GraphicTextDialog()
    {
        // The tests expect a new field to start with Alpha, the first of the two fonts; Beta is
        // the other choice in the list.
        GraphicFontsPool().AddFont(Font("Alpha", "ABC", 20, 30));
        GraphicFontsPool().AddFont(Font("Beta", "XYZ", 20, 20));
    }
    // Opens the dialog on a field by a double click, runs the steps and leaves it with Verwerfen
    // (unless the steps closed it), which must give the document back byte for byte.
    void Run(const std::function<void(TFeldGrafikText&)>& prepare,
             const std::function<void(TDlgFeldGrafikText&)>& steps)
    {
        Field = static_cast<TFeldGrafikText*>(AddExisting(ftGrafikText, 150, 120, 400, 200));
        prepare(*Field);
        // The snapshot is taken after prepare, so a later difference from Before comes from the
        // dialog and not from setting up the field.
        T.Doc.MarkSaved();
        Before = T.Data();
        // The steps are captured by reference and live only as long as this call of Run, so the
        // hook must not fire after Run has returned.
        Script.FieldSteps = [&](TFieldDialog& d) {
            ++Opened;
            steps(static_cast<TDlgFeldGrafikText&>(d));
            // Steps that clicked Uebernehmen have already closed the dialog; clicking Verwerfen
            // then would act on a closed one.
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        };
        const TGPRectF& r = Field->FieldRect();
        // DoubleClick takes no position, so the mouse has to be moved to the middle of the field
        // first.
        Mouse.MouseMove(0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        Mouse.DoubleClick();
        // Without this count a double click that opened nothing would skip the steps, and their
        // checks, unnoticed.
        EXPECT_EQ(Opened, 1);
    }
    // Finds a control by its object name. It returns a value, so it can only use EXPECT: on a
    // wrong name or type the failure is recorded and the caller still receives null. Inside the
    // template T is the control's type and hides the fixture's T.
    template <class T>
    static T* Child(QWidget& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Constructed before the constructor body adds its fonts to the shared pool, and destroyed
    // after the other members of this class.
    PoolGuard Guard;
    TScript Script;
    TFeldGrafikText* Field = nullptr;
    QByteArray Before;
    int Opened = 0;
};

} // namespace

TEST(GraphicTextAngles, ShownAndStored)
{
    struct Row {
        double stored;
        double shown;
    };
    // The rows follow one rule: above 180 subtract 360, then limit to -90 to 90. So 300 gives -60,
    // while 181 becomes -179 and is limited to -90; 180 itself is not turned round and is limited
    // to 90.
    const Row rows[] = {{300, -60}, {120, 90}, {45, 45}, {181, -90}, {180, 90}, {0, 0}, {359.5, -0.5}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(GraphicTextAngleShown(r.stored), r.shown) << r.stored;
    // The way back adds 360 to negative values only: -45 becomes 315, 30 stays. It cannot restore
    // a limited angle, since 120 is shown as 90.
    EXPECT_FLOAT_EQ(GraphicTextAngleStored(-45), 315);
    EXPECT_FLOAT_EQ(GraphicTextAngleStored(30), 30);
    EXPECT_FLOAT_EQ(GraphicTextAngleStored(-90), 270);
}

TEST_F(GraphicTextDialog, TheAngleShowsClampedAndANegativeInputIsStoredPlus360)
{
    for (const auto& [stored, shown] : {std::pair{300.0f, -60.0}, std::pair{120.0f, 90.0}}) {
        Opened = 0;
        // A lambda cannot capture a structured binding directly before C++20, so stored and shown
        // are copied by init captures.
        Run(
            [stored = stored](TFeldGrafikText& f) {
                f.TextLayout().Mode = tmRotated;
                f.TextLayout().Angle = stored;
            },
            [&, shown = shown](TDlgFeldGrafikText& d) {
                auto* angle = Child<TFloatInput>(d, "FIGedreht");
                EXPECT_DOUBLE_EQ(angle->Value(), shown);
                EXPECT_TRUE(Child<TMyRadioButton>(d, "RBRichtGedreht")->isChecked());
            });
        // Although 120 was shown as 90, the document must still hold 120 after Verwerfen.
        EXPECT_EQ(T.Data(), Before);
        ClearFields();
    }
    Opened = 0;
    Run([](TFeldGrafikText& f) { f.TextLayout().Mode = tmRotated; },
        [&](TDlgFeldGrafikText& d) {
            d.Pages()->SetActivePage(d.Page(1));
            // A failing ASSERT here leaves only the lambda; Run goes on and still closes the
            // dialog.
            ASSERT_TRUE(TypeInto(Child<TFloatInput>(d, "FIGedreht"), -45));
            // The field already has the new angle while the dialog is open, which is why Verwerfen
            // has something to give back.
            EXPECT_FLOAT_EQ(Field->TextLayout().Angle, 315);
        });
    EXPECT_EQ(T.Data(), Before) << "Verwerfen gives the angle back";
}

TEST_F(GraphicTextDialog, UebernehmenKeepsTheChangesAndOneUndoGivesTheFieldBack)
{
    Run([](TFeldGrafikText& f) { f.SetGraphicText("AB"); },
        [&](TDlgFeldGrafikText& d) {
            d.TextMemo()->moveCursor(QTextCursor::End);
            QTest::keyClicks(d.TextMemo(), "C");
            // The input shows a tenth of the stored height: 12.5 typed here is a CharHeight of 125
            // below.
            ASSERT_TRUE(TypeInto(Child<TFloatInput>(d, "FIFontSize"), 12.5));
            ClickBar(d, TFraDlgButtons::acUebernehmen);
        });
    EXPECT_EQ(Field->GraphicText(), "ABC");
    EXPECT_FLOAT_EQ(Field->CharHeight(), 125);
    // The typed letter and the new size are two edits, yet together they make one undo step, so a
    // single PopUndo must restore the bytes.
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Data(), Before);
}

TEST_F(GraphicTextDialog, TwoLinesDisableVerticalAndCurvedTextAndTheHintSaysWhy)
{
    Run([](TFeldGrafikText& f) { f.SetGraphicText("AB\r\nC"); },
        [&](TDlgFeldGrafikText& d) {
            EXPECT_FALSE(d.Direction(tmVertical)->isEnabled());
            EXPECT_FALSE(d.Direction(tmCurved)->isEnabled());
            EXPECT_TRUE(d.Direction(tmRotated)->isEnabled());
            // The memo separates lines with \n alone, while the field keeps \r\n; the typed Return
            // below is checked in the other direction.
            EXPECT_EQ(d.TextMemo()->toPlainText(), "AB\nC");
        });
    ClearFields();
    Opened = 0;
    Run(
        [](TFeldGrafikText& f) {
            f.SetGraphicText("AB");
            f.TextLayout().Mode = tmCurved;
        },
        [&](TDlgFeldGrafikText& d) {
            d.Pages()->SetActivePage(d.Page(0));
            TPromptMemo* memo = d.TextMemo();
            memo->setFocus();
            memo->moveCursor(QTextCursor::End);
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, "D");
            // Stored at once; the radios follow only when the typing pauses.
            EXPECT_EQ(Field->GraphicText(), "AB\r\nD");
            EXPECT_TRUE(d.TextTimer()->isActive());
            EXPECT_TRUE(d.Direction(tmCurved)->isEnabled());
            // Runs the event loop 200 ms past the delay, so the timer can fire and the radios are
            // updated before the next checks.
            QTest::qWait(TDlgFeldGrafikText::TextDelay + 200);
            EXPECT_FALSE(d.TextTimer()->isActive());
            EXPECT_FALSE(d.Direction(tmVertical)->isEnabled());
            TMyRadioButton* curved = d.Direction(tmCurved);
            EXPECT_FALSE(curved->isEnabled());
            EXPECT_TRUE(curved->isChecked()) << "a disabled radio keeps its check";
            // Disabling the radio does not change the field: it stays curved although its text now
            // has two lines.
            EXPECT_EQ(Field->TextLayout().Mode, tmCurved);

            // The mouse over the disabled radio: the hint in light red; over an enabled one: none.
            d.Pages()->SetActivePage(d.Page(1));
            QWidget* group = d.DirectionGroup();
            // The move is sent to the group because a disabled radio does not handle mouse events
            // itself. geometry() is relative to the parent, so its centre is a point within the
            // group.
            auto moveTo = [group](QWidget* over) {
                const QPoint at = over->geometry().center();
                QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(group->mapToGlobal(at)), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(group, &move);
            };
            moveTo(curved);
            EXPECT_EQ(d.HintWindow().CurrentControl(), curved);
            EXPECT_EQ(d.HintWindow().CurrentText(), "Option ist nur bei\reinzeiligem Text verfügbar!");
            EXPECT_EQ(d.HintWindow().HintColor(), TColor(10921727));
            moveTo(d.Direction(tmNormal));
            EXPECT_EQ(d.HintWindow().CurrentControl(), nullptr);
        });
}

TEST_F(GraphicTextDialog, DirectionsEnableTheirControls)
{
    // The seven points reappear as the number in the text of path item 4, checked at the end.
    Run([](TFeldGrafikText& f) { f.TextLayout().FreeCurvePoints.resize(7); },
        [&](TDlgFeldGrafikText& d) {
            d.Pages()->SetActivePage(d.Page(1));
            auto* angle = Child<TZanPanel>(d, "PnGedreht");
            auto* vertical = Child<TDataComboBox>(d, "CBVertAusrichtung");
            auto* label = Child<QLabel>(d, "LbVertAusrichtung");
            auto* paths = Child<TDataComboBox>(d, "CBTextPfadTyp");
            struct Row {
                int mode;
                bool angle, vertical, curvePage;
            };
            // The angle is open to rotated text only, the vertical alignment to every listed
            // direction but curved, and the second curve page shows for curved text only.
            for (const Row& r : {Row{tmCurved, false, false, true}, Row{tmRotated, true, true, false},
                                 Row{tmVertical, false, true, false}, Row{tmNormal, false, true, false}}) {
                d.Direction(r.mode)->click();
                EXPECT_EQ(int(Field->TextLayout().Mode), r.mode);
                EXPECT_EQ(angle->Enabled(), r.angle) << r.mode;
                EXPECT_EQ(vertical->isEnabled(), r.vertical) << r.mode;
                EXPECT_EQ(label->isEnabled(), r.vertical) << r.mode;
                EXPECT_EQ(d.CurvePages()->currentIndex() == 1, r.curvePage) << r.mode;
            }
            // Mode 5 is not offered.
            EXPECT_EQ(d.Direction(tmCircular), nullptr);
            ASSERT_EQ(paths->ItemCount(), 9);
            EXPECT_EQ(paths->ItemString(4), "Eine Kurve mit 7 Verlaufspunkten");
            EXPECT_EQ(paths->ItemString(0), "Obere Hälfte einer Ellipse");
        });
}

TEST_F(GraphicTextDialog, TheFontListChoosesTheFieldsFont)
{
    Run([](TFeldGrafikText&) {},
        [&](TDlgFeldGrafikText& d) {
            TDataComboBox* list = d.FontList();
            ASSERT_EQ(list->ItemCount(), 2);
            EXPECT_EQ(list->ItemHeight(), 40);
            EXPECT_EQ(list->ItemString(list->ItemIndex()), "Alpha");
            list->setFocus();
            // Moving the selection with the key is enough: the field takes Beta at once, without a
            // confirmation.
            QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(Field->GraphicFont(), GraphicFontsPool().FindFont("Beta"));
            EXPECT_TRUE(d.EditFontButton()->isEnabled());
        });
    EXPECT_EQ(Field->GraphicFont(), GraphicFontsPool().FindFont("Alpha"));
}

TEST_F(GraphicTextDialog, ANewFontIsAddedOnlyWhenTheEditorSavedIt)
{
    // EditFont is static and outlives the test, while the replacement refers to the local edits
    // and save; the old function is therefore kept and put back at the end.
    const auto saved = TDlgFeldGrafikText::EditFont;
    int edits = 0;
    bool save = false;
    TDlgFeldGrafikText::EditFont = [&](TGraphicFont& font, QWidget*) {
        ++edits;
        EXPECT_TRUE(font.Name.isEmpty());
        // The first click ends here as a cancelled edit; save is set before the second click,
        // which then returns a named font with one glyph.
        if (!save)
            return false;
        font.Name = "Gamma";
        font.SetGlyph(0, Glyph(10, 10, qRgb(1, 2, 3)));
        return true;
    };
    Run([](TFeldGrafikText&) {},
        [&](TDlgFeldGrafikText& d) {
            d.NewFontButton()->click();
            EXPECT_EQ(GraphicFontsPool().Count(), 2) << "cancelled: the pool stays";
            EXPECT_EQ(Field->GraphicFont(), GraphicFontsPool().FindFont("Alpha"));
            EXPECT_EQ(d.FontList()->ItemCount(), 2);
            save = true;
            d.NewFontButton()->click();
            ASSERT_EQ(GraphicFontsPool().Count(), 3);
            TGraphicFont* gamma = GraphicFontsPool().FindFont("Gamma");
            ASSERT_NE(gamma, nullptr);
            EXPECT_EQ(Field->GraphicFont(), gamma);
            EXPECT_EQ(d.FontList()->ItemCount(), 3);
            EXPECT_EQ(d.FontList()->ItemString(d.FontList()->ItemIndex()), "Gamma");
        });
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(Field->GraphicFont(), GraphicFontsPool().FindFont("Alpha")) << "Verwerfen";
    TDlgFeldGrafikText::EditFont = saved;
}

TEST_F(GraphicTextDialog, WithoutAFontTheEditorCannotBeOpened)
{
    Run([](TFeldGrafikText& f) { f.SetGraphicFont(nullptr); },
        [&](TDlgFeldGrafikText& d) {
            EXPECT_FALSE(d.EditFontButton()->isEnabled());
            // A field without a font selects no row, even though the pool has two fonts to offer.
            EXPECT_EQ(d.FontList()->ItemIndex(), -1);
        });
}
