// The text formatting frame on a text layout record, in a host: the angle table, the option bits,
// the single-line rule with its hint, the lower pages and the two alignment schemes.
#include "DialogFixture.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/MyHint.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "text/TextInfo.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include "controls/CheckPageControl.h"

using namespace DialogTest;

namespace {

// Drives the formatting frame directly on a TTextInfo, without a field or a dialog. Load shows the
// record and picks the offered directions from the option bits; from then on the controls write
// straight into Info, so the tests act on a control and read the record, or change the record and
// load it again. The chosen direction decides which lower page shows, whether vertical alignment
// is usable and whether the old alignment scheme is offered. SetText adds a second condition, as
// some directions need single-line text.
class TextFormattingFrame : public ::testing::Test {
protected:
    // OnChange is set before Load, so a report made while loading would be counted; the defaults
    // test expects none.
    TextFormattingFrame()
    {
        Frame.OnChange = [this] { ++Changes; };
        Frame.resize(700, 360);
        Frame.show();
        Frame.Load(Info, 0x60);
    }
    ~TextFormattingFrame() override { TDlgSonderzeichen::FreeInstance(); }
    // Finds a control by its object name. EXPECT does not return, so for a missing child the
    // failure names it and null still goes to the caller.
    template <class T = QWidget>
    T* Child(const char* name)
    {
        auto* w = Frame.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Qt emits activated for a choice by the user but not for setCurrentIndex, so it is emitted by
    // hand to reach the frame's handler.
    void Choose(const char* combo, int index)
    {
        auto* box = Child<TDataComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Declared before Frame, which keeps working on it after Load, so that the record is destroyed
    // after the frame.
    TTextInfo Info;
    TFraTextInfos Frame;
    int Changes = 0;
};

} // namespace

TEST_F(TextFormattingFrame, ANewLayoutShowsItsDefaults)
{
    EXPECT_TRUE(Frame.Direction(tmNormal)->isChecked());
    EXPECT_EQ(Frame.AlignmentPages()->ActivePage()->Caption(), "Neue ...");
    EXPECT_EQ(Frame.NewHorz()->Text(), "Mitte");
    EXPECT_EQ(Frame.NewVert()->Text(), "Mitte");
    // Each space of the separator shows as a thorn, so this is a middle dot between two spaces.
    EXPECT_EQ(Frame.LineBreakEdit()->text(), QString("Þ") + QChar(0xB7) + "Þ");
    EXPECT_DOUBLE_EQ(Frame.AngleInput()->Value(), 45.0);
    // The angle is shown but stays locked until the rotated direction is chosen.
    EXPECT_FALSE(Frame.AnglePanel()->Enabled());
    EXPECT_TRUE(Child<TMyRadioButton>("RBHalbOben")->isChecked());
    EXPECT_EQ(Child<TIntInput>("FIVonWinkel")->Value(), 225);
    EXPECT_EQ(Child<TIntInput>("FIBisWinkel")->Value(), 45);
    EXPECT_FALSE(Frame.FullCirclePanel()->Enabled());
    // The text dialog's options: circle and curve, no shape directions.
    EXPECT_FALSE(Frame.Direction(tmCircular)->isHidden());
    EXPECT_FALSE(Frame.Direction(tmCurved)->isHidden());
    EXPECT_TRUE(Frame.Direction(tmFillShape)->isHidden());
    EXPECT_TRUE(Frame.Direction(tmFitShape)->isHidden());
    // The entry's text is built from the record, with the number of its free curve points.
    EXPECT_EQ(Frame.PathTypeList()->ItemString(4),
              QString("Eine Kurve mit %1 Verlaufspunkten").arg(Info.FreeCurvePoints.size()));
    EXPECT_EQ(Changes, 0);
}

TEST_F(TextFormattingFrame, TheAngleShowsMinus90To90AndStores0To360)
{
    TModalAnswers answers;
    Frame.Direction(tmRotated)->click();
    EXPECT_EQ(Info.Mode, tmRotated);
    EXPECT_TRUE(Frame.AnglePanel()->Enabled());
    ASSERT_TRUE(TypeInto(Frame.AngleInput(), -45));
    // Negative input is stored a full turn higher: -45 + 360 = 315.
    EXPECT_FLOAT_EQ(Info.Angle, 315);
    ASSERT_TRUE(TypeInto(Frame.AngleInput(), 30));
    EXPECT_FLOAT_EQ(Info.Angle, 30);
    const struct {
        float stored;
        double shown;
    } rows[] = {{315, -45}, {200, -90}, {100, 90}, {45, 45}, {181, -90}, {270, -90}, {359, -1}};
    for (const auto& row : rows) {
        Info.Angle = row.stored;
        Frame.Load(Info, 0x60);
        EXPECT_DOUBLE_EQ(Frame.AngleInput()->Value(), row.shown) << row.stored;
        // The limited value must stay in the display: written back, the -90 shown for 200 would
        // turn the record into 270.
        EXPECT_FLOAT_EQ(Info.Angle, row.stored) << "loading writes nothing";
    }
}

TEST_F(TextFormattingFrame, TheOptionBitsOfferTheDirections)
{
    // 0x20 offers the circle, 0x40 the curve, 0x80 filling the shape and 0x100 fitting it, so
    // 0x1E0 offers the four together.
    const struct {
        int options;
        bool circle, curve, fill, fit;
    } rows[] = {
        {0x00, false, false, false, false},
        {0x60, true, true, false, false},
        {0xE0, true, true, true, false},
        {0x1E0, true, true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.options);
        Frame.Load(Info, row.options);
        // isHidden asks for the button's own hidden flag and does not depend on whether its
        // parents are on screen.
        EXPECT_EQ(!Frame.Direction(tmCircular)->isHidden(), row.circle);
        EXPECT_EQ(!Frame.Direction(tmCurved)->isHidden(), row.curve);
        EXPECT_EQ(!Frame.Direction(tmFillShape)->isHidden(), row.fill);
        EXPECT_EQ(!Frame.Direction(tmFitShape)->isHidden(), row.fit);
    }
    EXPECT_GT(Frame.DirectionGroup()->height(), 0);
    // Takes the same bits as Load but greys the directions out, so the layout of the group stays
    // as it is.
    Frame.DisableDirections(0xE0);
    EXPECT_FALSE(Frame.Direction(tmCircular)->isEnabled());
    EXPECT_FALSE(Frame.Direction(tmCurved)->isEnabled());
    EXPECT_FALSE(Frame.Direction(tmFillShape)->isEnabled());
    EXPECT_FALSE(Frame.Direction(tmCircular)->isHidden()) << "disabled, not hidden";
    // The mask replaces the earlier one, so 0 enables the directions again.
    Frame.DisableDirections(0);
    EXPECT_TRUE(Frame.Direction(tmCircular)->isEnabled());
    EXPECT_TRUE(Frame.Direction(tmFillShape)->isEnabled());
}

TEST_F(TextFormattingFrame, MultiLineTextDisablesVerticalAndCurvedWithAHint)
{
    Frame.SetText("eine Zeile");
    EXPECT_TRUE(Frame.Direction(tmVertical)->isEnabled());
    EXPECT_TRUE(Frame.Direction(tmCurved)->isEnabled());
    Frame.SetText("zwei\r\nZeilen");
    EXPECT_FALSE(Frame.Direction(tmVertical)->isEnabled());
    EXPECT_FALSE(Frame.Direction(tmCurved)->isEnabled());
    EXPECT_TRUE(Frame.Direction(tmRotated)->isEnabled());

    TMyHintWindow& hint = Frame.HintWindow();
    // The move goes to the group, because a disabled button does not handle mouse events itself.
    // The point is the button's centre in the group's coordinates, from which the frame finds the
    // control.
    auto moveOver = [this](QWidget* control) {
        const QPoint at = control->geometry().center();
        QMouseEvent move(QEvent::MouseMove, at, Frame.DirectionGroup()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Frame.DirectionGroup(), &move);
    };
    moveOver(Frame.Direction(tmVertical));
    EXPECT_EQ(hint.CurrentControl(), Frame.Direction(tmVertical));
    // The hint text breaks its line with a single carriage return after "bei".
    EXPECT_EQ(hint.CurrentText(), "Option ist nur bei\reinzeiligem Text verfügbar!");
    EXPECT_EQ(hint.HintColor(), TColor(0xA6A6FF));
    moveOver(Frame.Direction(tmNormal));
    EXPECT_EQ(hint.CurrentControl(), nullptr) << "an enabled direction hides the hint";
    // The owner may replace the text (the recording-information mode of the text dialog).
    Frame.OnGetDisabledHint = [](QWidget*, QString& text) { text = "Nicht bei Aufnahmeinformationen"; };
    Frame.DisableDirections(0x20);
    moveOver(Frame.Direction(tmCircular));
    EXPECT_EQ(hint.CurrentText(), "Nicht bei Aufnahmeinformationen");
}

TEST_F(TextFormattingFrame, TheLowerPagesFollowTheDirection)
{
    // All four option bits are set, so that the filling and fitting directions in the table are
    // offered too.
    Frame.Load(Info, 0x1E0);
    const struct {
        int mode;
        int page;
        bool vertical;
    } rows[] = {
        {tmNormal, TFraTextInfos::lpEmpty, true},   {tmCircular, TFraTextInfos::lpCircle, false},
        {tmCurved, TFraTextInfos::lpCurve, false},  {tmFillShape, TFraTextInfos::lpLineBreak, false},
        {tmVertical, TFraTextInfos::lpEmpty, true}, {tmFitShape, TFraTextInfos::lpEmpty, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        Frame.Direction(row.mode)->click();
        EXPECT_EQ(Info.Mode, row.mode);
        EXPECT_EQ(Frame.LowerPages()->currentIndex(), row.page);
        EXPECT_EQ(Frame.NewVert()->isEnabled(), row.vertical);
        EXPECT_EQ(Frame.OldVert()->isEnabled(), row.vertical);
    }
    // "Text wiederholen" shows the line-break page for the plain directions.
    Frame.Direction(tmNormal)->click();
    // Repeated text needs a separator, so the line-break page appears although the direction is
    // still tmNormal.
    Frame.RepeatBox()->click();
    EXPECT_TRUE(Info.RepeatText);
    EXPECT_EQ(Frame.LowerPages()->currentIndex(), TFraTextInfos::lpLineBreak);
    // The full circle enables its angles.
    Frame.Direction(tmCircular)->click();
    Child<TMyRadioButton>("RBVollkreis")->click();
    EXPECT_EQ(Info.CircleKind, 0);
    EXPECT_TRUE(Frame.FullCirclePanel()->Enabled());
    Child<TMyRadioButton>("RBUmgekehrt")->click();
    EXPECT_TRUE(Info.CounterClockwise);
    Frame.Direction(tmCurved)->click();
    Choose("CBTextPfadTyp", 6);
    EXPECT_EQ(Info.PathType, tpBezier2);
}

TEST_F(TextFormattingFrame, FillingTheShapeForcesTheNewScheme)
{
    Frame.Load(Info, 0xE0);
    // Choosing the tab is itself an edit: it stores the scheme in NewAlignment.
    Frame.AlignmentPages()->SetActivePage(Frame.OldPage());
    EXPECT_FALSE(Info.NewAlignment);
    EXPECT_EQ(Frame.LowerPages()->currentIndex(), TFraTextInfos::lpEmpty) << "the old scheme has no lower page";
    // One click has to change three things together: the record's scheme, the active page and the
    // visibility of the old tab. Otherwise the frame would show a scheme the record does not use.
    Frame.Direction(tmFillShape)->click();
    EXPECT_TRUE(Info.NewAlignment);
    EXPECT_FALSE(Frame.OldTabVisible());
    EXPECT_EQ(Frame.AlignmentPages()->ActivePage(), Frame.NewPage());
    EXPECT_EQ(Frame.LowerPages()->currentIndex(), TFraTextInfos::lpLineBreak);
    Frame.Direction(tmNormal)->click();
    EXPECT_TRUE(Frame.OldTabVisible());
}

TEST_F(TextFormattingFrame, OneVerticalAlignmentForBothSchemes)
{
    // The vertical value is shared, so a choice in one scheme must show in the other's box; the
    // horizontal value has a field of its own for the old scheme.
    Choose("CBNVertAusrichtung", 2);
    EXPECT_EQ(Info.VertAlignment, 2);
    EXPECT_EQ(Frame.OldVert()->GetValue(), 2);
    Frame.AlignmentPages()->SetActivePage(Frame.OldPage());
    Choose("CBAVertAusrichtung", 0);
    EXPECT_EQ(Info.VertAlignment, 0);
    EXPECT_EQ(Frame.NewVert()->GetValue(), 0);
    Choose("CBAHorzAusrichtung", 2);
    EXPECT_EQ(Info.OldHorzAlignment, 2);
    Frame.WrapRadio()->click();
    EXPECT_TRUE(Info.WordWrap);
    Frame.CutRadio()->click();
    EXPECT_FALSE(Info.WordWrap);
}

TEST_F(TextFormattingFrame, SpacesShowAsThorn)
{
    QLineEdit* edit = Frame.LineBreakEdit();
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, "a b");
    EXPECT_EQ(edit->text(), "aÞb");
    EXPECT_EQ(Info.Separator, "a b");
    // Swapping the space for a thorn must leave the caret behind the last typed character, or the
    // next key would land elsewhere.
    EXPECT_EQ(edit->cursorPosition(), 3);
    // A trailing space is part of the separator and is not trimmed.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(Info.Separator, "a b ");
    // A chosen special character goes in at the caret.
    SetModalHook([](QDialog& window) {
        window.findChild<QWidget*>("CharListBox1");
        if (auto* grid = window.findChild<QWidget*>("CharListBox1")) {
            // x = 10 + 3 * 20 + 10 = 80 is the middle of column 3 and y = 22 lies in the first
            // row. Counting from code 32, column 3 holds 35.
            QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(10 + 3 * 20 + 10, 10 + 12)); // code 35 '#'
            window.done(mrOk);
        } else {
            window.done(mrCancel);
        }
    });
    Child<QPushButton>("BtnSonderzeichen")->click();
    SetModalHook(nullptr);
    // The character is inserted behind the trailing space, where the caret was left.
    EXPECT_EQ(Info.Separator, "a b #");
}
