// The form field dialog's own rules on a real form field opened by a double click: the quarter
// turns, the minimum of points of a star, the shared inputs of crosses, parallelograms and
// trapezia, equal sides, the diagonal stripe's directions and hint, the board colours.
#include "DialogFixture.h"
#include "base/QlxCtrl.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/CheckPageControl.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/form/FeldFormDlg.h"
#include "fields/FeldForm.h"

#include <QLabel>
#include <QStackedWidget>

using namespace DialogTest;

// Checks the angle mapping at both sides of each border, then the exact text of one caption.
TEST(FormQuarterTurn, QuarterTurnIndex)
{
    // A border angle still belongs to the quarter nearer zero: 45 gives 0 and 46 gives 1, and on
    // the negative side -45 gives 0 and -46 gives 3. -181 is expected as 0; it is not wrapped
    // round to 179.
    const struct {
        int Degrees, Index;
    } cases[] = {{0, 0},   {45, 0},  {46, 1},  {135, 1}, {136, 2},  {225, 2},  {226, 3},  {315, 3},
                 {316, 0}, {360, 0}, {-45, 0}, {-46, 3}, {-135, 3}, {-136, 2}, {-180, 2}, {-181, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QuarterTurnIndex(c.Degrees), c.Index) << c.Degrees;
    EXPECT_EQ(FormQuarterTurnCaptions().at(1), "90° ");
}

namespace {

// Fixture whose steps run inside the modal dialog: the double click in Run returns only after the
// dialog has closed, so checks on the open dialog belong in the steps.
class FormDialog : public DialogEditor {
protected:
    // Puts one form field into the document, opens its dialog and expects the document bytes
    // unchanged afterwards. What prepare sets is part of the compared state, since the snapshot is
    // taken after it.
    void Run(const std::function<void(TFeldForm&)>& prepare, const std::function<void(TDlgFeldForm&)>& steps)
    {
        Field = static_cast<TFeldForm*>(AddExisting(ftForm, 150, 120, 400, 200));
        prepare(*Field);
        T.Doc.MarkSaved();
        Before = T.Data();
        // The old object has to go before the new one is made. A plain assignment would build the
        // new one first and then destroy the old one, which would take the fresh hook away.
        Answers.reset(); // its end removes the modal hook
        Answers = std::make_unique<TModalAnswers>([&](TFieldDialog& d) {
            steps(static_cast<TDlgFeldForm&>(d));
            // Steps may close the dialog themselves; otherwise it is discarded here, also when an
            // ASSERT has ended the steps early.
            if (d.isVisible())
                ClickBar(d, TFraDlgButtons::acVerwerfen);
        });
        const TGPRectF& r = Field->FieldRect();
        // DoubleClick takes no position, so the pointer must first stand on the field, here at its
        // centre.
        Mouse.MouseMove(0, int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
        Mouse.DoubleClick();
        // Without this count a double click that missed the field would pass unnoticed, because
        // the steps would not have run at all.
        EXPECT_EQ(Answers->FieldDialogs, 1);
        EXPECT_EQ(T.Data(), Before) << "Verwerfen";
    }
    // Chooses a kind in the list with the keyboard, as the user does.
    static void ChooseKind(TDlgFeldForm& d, int kind)
    {
        TDataComboBox* list = d.KindList();
        list->setFocus();
        // Starts on a neighbour so that the arrow key makes the last change: kind 5 is reached
        // from 4 with Down. Kind 0 has no predecessor and is reached from 1 with Up.
        list->setCurrentIndex(kind == 0 ? 1 : kind - 1);
        QTest::keyClick(list, kind == 0 ? Qt::Key_Up : Qt::Key_Down);
        // A failed ASSERT leaves only this helper; the caller's steps go on with the wrong kind.
        ASSERT_EQ(list->currentIndex(), kind);
    }
    template <class W>
    static W* Child(QWidget& d, const char* name)
    {
        // A widget that is not found is reported by name before the caller uses the null pointer,
        // so a renamed child can be recognised in the log.
        W* w = d.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Set anew by each Run. The steps read it to see what the open dialog has already written to
    // the field.
    TFeldForm* Field = nullptr;
    QByteArray Before;
    std::unique_ptr<TModalAnswers> Answers;
};

} // namespace

TEST_F(FormDialog, KindsNamesPagesAndHelp)
{
    Run([](TFeldForm&) {},
        [&](TDlgFeldForm& d) {
            EXPECT_EQ(d.windowTitle(), "Eigenschaften des Formfeldes:");
            ASSERT_EQ(d.KindList()->count(), 19);
            EXPECT_EQ(d.KindList()->itemText(1), "Abgerundestes Rechteck");
            EXPECT_EQ(d.KindList()->itemText(6), "Sechseck, liegend ");
            EXPECT_EQ(d.PageCaptions(),
                      (QStringList{"Eigenschaften der Form", "Textformatierung", "Schrifteffekte", "Schrift",
                                   "Rahmen + Füllung", "Formschatten", "Lage + Größe des Feldes"}));
            // Page and help context vary independently: kinds 14 and 15 share page 3 but have
            // contexts 30 and 39, while 15 and 18 share context 39 on different pages.
            const struct {
                int Kind, Page, Help;
            } kinds[] = {{0, 0, 18},  {1, 0, 21},  {2, 0, 14},  {5, 0, 18},  {8, 1, 32},
                         {9, 1, 36},  {10, 1, 33}, {11, 2, 28}, {12, 2, 29}, {13, 2, 27},
                         {14, 3, 30}, {15, 3, 39}, {16, 4, 37}, {17, 4, 38}, {18, 5, 39}};
            for (const auto& k : kinds) {
                ChooseKind(d, k.Kind);
                // The choice reaches the field at once, while the dialog is still open and nothing
                // has been confirmed.
                EXPECT_EQ(Field->Shape.Kind, k.Kind);
                EXPECT_EQ(d.Notebook()->currentIndex(), k.Page) << k.Kind;
                EXPECT_EQ(HelpContextOf(d.Page(0)), k.Help) << k.Kind;
            }
            ChooseKind(d, 2);
            EXPECT_EQ(Child<QLabel>(d, "LbRundung")->text(), "Abflachung:");
            // isVisibleTo asks for the panel's state relative to the dialog, so the result does
            // not depend on whether the dialog itself is on the screen.
            EXPECT_TRUE(Child<QWidget>(d, "PnRundung")->isVisibleTo(&d));
            ChooseKind(d, 4);
            EXPECT_FALSE(Child<QWidget>(d, "PnRundung")->isVisibleTo(&d));
        });
}

TEST_F(FormDialog, AStoredRotationShowsAsAQuarterTurn)
{
    for (const auto& [rotation, radio] : {std::pair{135, "RBDeg90"}, std::pair{-135, "RBDeg270"},
                                          std::pair{315, "RBDeg270"}, std::pair{316, "RBDeg0"}}) {
        SCOPED_TRACE(rotation);
        // Each pass puts its field at the same place, so the previous one is removed before the
        // next double click.
        ClearFields();
        Run(
            [&](TFeldForm& f) {
                // Starts from another kind so that choosing the parallelogram is a real change
                // that has to set the radio buttons.
                f.Shape.Kind = fkPolygon;
                f.Shape.Rotation = rotation;
            },
            [&](TDlgFeldForm& d) {
                ChooseKind(d, fkParallelogramm);
                auto* button = Child<TMyRadioButton>(d, radio);
                EXPECT_TRUE(button->isChecked());
                // 135 checks the 90 degree button, yet the field keeps 135: showing a quarter turn
                // must not round the stored angle.
                EXPECT_EQ(Field->Shape.Rotation, rotation) << "shown, not stored";
            });
    }
    EXPECT_EQ(FormQuarterTurnCaptions().at(1), "90° ");
}

TEST_F(FormDialog, AStarRaisesTheMinimumButKeepsAStoredThree)
{
    Run(
        [](TFeldForm& f) {
            f.Shape.Kind = fkPolygon;
            f.Shape.Corners = 3;
        },
        [&](TDlgFeldForm& d) {
            auto* corners = Child<TIntInput>(d, "IIEcken");
            EXPECT_EQ(corners->Min(), 3);
            ChooseKind(d, fkStern);
            EXPECT_EQ(corners->Min(), 5);
            // The limit rises from 3 to 5 but applies to new input only; the stored 3 is neither
            // raised nor refused.
            EXPECT_EQ(Field->Shape.Corners, 3);
            EXPECT_EQ(Child<QLabel>(d, "LbEckenAnz")->text(), "Anzahl der Spitzen:");
            EXPECT_FALSE(TypeInto(corners, 4));
            QCoreApplication::processEvents(); // the message comes after the refusal
            EXPECT_EQ(Field->Shape.Corners, 3);
            // Stops here when no message came, because last() must not be called on an empty list.
            ASSERT_FALSE(Answers->Messages.isEmpty());
            EXPECT_TRUE(Answers->Messages.last().startsWith("Fehlerhafter Wert!|"))
                << Answers->Messages.last().toStdString();
            EXPECT_TRUE(Answers->Messages.last().contains("Der eingegeben Wert muss"));
            // Takes the refused 4 out of the input again before the next value is typed.
            corners->RevertInput();
            EXPECT_TRUE(TypeInto(corners, 7));
            EXPECT_EQ(Field->Shape.Corners, 7);
        });
}

TEST_F(FormDialog, SharedInputsShowTheOtherKindsValue)
{
    Run(
        [](TFeldForm& f) {
            f.Shape.Kind = fkTrapez;
            f.Shape.Percent = 80;
        },
        [&](TDlgFeldForm& d) {
            EXPECT_EQ(Child<TIntInput>(d, "IIRelBasis")->Value(), 80);
            ChooseKind(d, fkKreuzEckig);
            // The cross input shows 45 for the stored 80. Showing must not write back, or merely
            // looking at another kind would change the field.
            EXPECT_EQ(Child<TIntInput>(d, "IIKrRelativ")->Value(), 45);
            EXPECT_EQ(Field->Shape.Percent, 80) << "kept until the input is edited";
            EXPECT_TRUE(TypeInto(Child<TIntInput>(d, "IIKrRelativ"), 30));
            ChooseKind(d, fkParallelogramm);
            // The 30 typed for the cross has replaced the one shared percentage, so the
            // parallelogram now shows it too.
            EXPECT_EQ(Child<TIntInput>(d, "IIRelBasis")->Value(), 30);
            // The fixed indentation of crosses is the uniform rounding of rectangles.
            ChooseKind(d, fkAbgrRechteck);
            EXPECT_TRUE(TypeInto(Child<TFloatInput>(d, "FIRundungG"), 4.5));
            // The input shows whole units and the field stores tenths: 4.5 becomes 45, and the
            // cross below reads the same 45 back as 4.5.
            EXPECT_EQ(Field->Shape.Rounding, 45);
            ChooseKind(d, fkKreuzKonkav);
            EXPECT_EQ(Child<TFloatInput>(d, "FIKrFest")->Value(), 4.5);
        });
}

TEST_F(FormDialog, EqualSidesMakeTheHeightTheWidth)
{
    Run([](TFeldForm&) {},
        [&](TDlgFeldForm& d) {
            EXPECT_EQ(Field->GetWidth(), 400.0f);
            EXPECT_EQ(Field->GetHeight(), 200.0f);
            // The width leads: 400 x 200 becomes 400 x 400. The height is then a derived value, so
            // its input is locked.
            Child<TMyCheckBox>(d, "CBGleichseitig")->click();
            EXPECT_TRUE(Field->EqualSides());
            EXPECT_EQ(Field->GetHeight(), 400.0f);
            EXPECT_FALSE(d.PositionFrame()->HeightGroup()->Enabled());
            EXPECT_DOUBLE_EQ(d.PositionFrame()->FieldHeight(), 400.0) << "the position page shows it";
            for (const int kind : {fkPolygon, fkTrapez, fkStreifen}) {
                ChooseKind(d, kind);
                EXPECT_TRUE(d.PositionFrame()->HeightGroup()->Enabled()) << kind;
            }
            // The height is locked again without a new click, so the tick has survived the three
            // kinds that leave the height free.
            ChooseKind(d, fkEllipse);
            EXPECT_FALSE(d.PositionFrame()->HeightGroup()->Enabled());
        });
}

TEST_F(FormDialog, TheDiagonalStripeHasNoRoundDirectionsAndSaysWhy)
{
    Run([](TFeldForm&) {},
        [&](TDlgFeldForm& d) {
            TFraTextInfos* infos = d.TextInfos();
            // The handler changes the text through a reference. Starting from the frame's own text
            // shows whether it replaced it or left it alone.
            QString hint = TFraTextInfos::DisabledHint;
            infos->OnGetDisabledHint(nullptr, hint);
            EXPECT_EQ(hint, TFraTextInfos::DisabledHint) << "other kinds keep the frame's text";
            ChooseKind(d, fkStreifen);
            for (const int mode : {5, 6, 7})
                EXPECT_FALSE(infos->Direction(mode)->isEnabled()) << mode;
            infos->OnGetDisabledHint(nullptr, hint);
            EXPECT_EQ(hint, "Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!");
            // Leaving the stripe must give the three directions back; the lock belongs to the kind
            // and not to the dialog.
            ChooseKind(d, fkOval);
            for (const int mode : {5, 6, 7})
                EXPECT_TRUE(infos->Direction(mode)->isEnabled()) << mode;
        });
}

TEST_F(FormDialog, AutomaticBoardColoursDisableTheSideColoursAndKeepThem)
{
    Run(
        [](TFeldForm& f) {
            f.Shape.Kind = fkTafelErhoeht;
            f.FrameColorsAuto = false;
            // Two different, unusual colours, so that a swap or a reset to defaults would show in
            // the checks below.
            f.LightColor = 0x00FFEE;
            f.DarkColor = 0x112233;
        },
        [&](TDlgFeldForm& d) {
            auto* panel = Child<TZanPanel>(d, "PnRaAngabe");
            EXPECT_TRUE(panel->Enabled());
            Child<TMyRadioButton>(d, "RBRaAuto")->click();
            EXPECT_TRUE(Field->FrameColorsAuto);
            EXPECT_FALSE(panel->Enabled());
            EXPECT_EQ(Field->LightColor, TColor(0x00FFEE));
            EXPECT_EQ(Field->DarkColor, TColor(0x112233));
            // Switching to automatic counts as a change to assign, although both stored colours
            // stay the same.
            EXPECT_TRUE(d.Buttons()->Button(TFraDlgButtons::acZuweisen)->isEnabled());
        });
}
