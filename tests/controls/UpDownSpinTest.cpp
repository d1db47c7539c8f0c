// Drawn spin controls: step sizes, wrapping, the Min/Max rules, the associate watcher with its
// holds and commits, auto-repeat, the button split and the glyphs.
#include "controls/UpDownSpin.h"

#include "controls/NumEdit.h"
#include "platform/vcl/SysUtils.h"

#include "InputTestSupport.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>

using namespace InputTest;
using TestSupport::PixelAt;

namespace {

// Clicks, holds and types into spin controls and compares positions, event order, geometry and
// pixels. Many tests use a parent with a line edit bound to a spin control: a step goes from the
// button or arrow key into the position, and typed text goes back into the stored position when
// the edit loses the focus. Event order is checked by letting handlers append words to a log that
// is compared as one string. The fixture holds German formats during each test, because texts such
// as 2,50 are compared literally. Tests that need the focus must first make their window active.
class UpDownSpinTest : public ::testing::Test {
protected:
    GermanFormats German;
};

// A parent with a plain edit and a spin control bound to it.
template <class Spin>
struct TBound {
    // Members are initialised in this order, so the parent exists before its children. It owns
    // both of them and deletes them with itself.
    QWidget parent;
    QLineEdit* edit = new QLineEdit(&parent);
    Spin* spin = new Spin(&parent);
    TBound()
    {
        parent.resize(200, 60);
        // Placed before the binding, because SetAssociate moves the spin control beside the edit
        // as it stands at that moment.
        edit->setGeometry(0, 0, 60, 22);
        spin->SetAssociate(edit);
    }
};

// A click on a spin button with the keys held.
void ClickButton(TSpinBtn* button, Qt::KeyboardModifiers keys = {})
{
    // The point is close to the corner, so it still hits a button that is only nine pixels high.
    QTest::mouseClick(button, Qt::LeftButton, keys, QPoint(3, 3));
}

} // namespace

TEST_F(UpDownSpinTest, IntegerStepSizes)
{
    struct Case {
        int increment;
        Qt::KeyboardModifiers keys;
        int expected;
    };
    // Control takes a tenth by integer division, so 15 gives 1 and 25 gives 2. For 5 the result
    // would be 0, a step that never moves, so the full step stays. Shift multiplies by ten,
    // negative steps included.
    const Case cases[] = {
        {5, Qt::NoModifier, 5},       {5, Qt::ControlModifier, 5},     {15, Qt::ControlModifier, 1},
        {25, Qt::ControlModifier, 2}, {-15, Qt::ControlModifier, -15}, // a negative step is never divided
        {5, Qt::ShiftModifier, 50},   {-3, Qt::ShiftModifier, -30},
    };
    for (const Case& c : cases) {
        TBound<TUpDownInt> b;
        // The default range ends at 100, the start value used here, so without wider limits the
        // steps up would be cut off.
        b.spin->SetMin(-1000);
        b.spin->SetMax(1000);
        b.spin->SetIncrement(c.increment);
        b.spin->SetPosition(100);
        ClickButton(b.spin->UpButton(), c.keys);
        EXPECT_EQ(b.spin->Position() - 100, c.expected) << c.increment << " keys " << int(c.keys);
        // The down step must undo the up step exactly, also for a negative increment: 100 goes to
        // 85 and back to 100.
        ClickButton(b.spin->DownButton(), c.keys);
        EXPECT_EQ(b.spin->Position(), 100) << c.increment;
    }
}

TEST_F(UpDownSpinTest, FloatStepSizes)
{
    struct Case {
        int precision;
        double increment;
        Qt::KeyboardModifiers keys;
        double expected;
    };
    // Control takes a tenth only if the precision can show it. With 2 decimals 0.1 becomes 0.01,
    // but 0.05 would become 0.005 and so stays whole.
    const Case cases[] = {
        {1, 1, Qt::ControlModifier, 0.1},      {1, 0.1, Qt::ControlModifier, 0.1}, // a tenth would not show
        {2, 0.1, Qt::ControlModifier, 0.01},   {2, 0.05, Qt::ControlModifier, 0.05},
        {0, 10, Qt::ControlModifier, 1},       {0, 5, Qt::ControlModifier, 5},
        {3, 0.01, Qt::ControlModifier, 0.001}, {4, 1, Qt::ControlModifier, 1}, // never from 4 decimals on
        {2, 0.5, Qt::ShiftModifier, 5},        {2, 0.25, Qt::NoModifier, 0.25},
    };
    for (const Case& c : cases) {
        TBound<TUpDownFloat> b;
        b.spin->SetPrecision(c.precision);
        b.spin->SetMin(-1000);
        b.spin->SetMax(1000);
        b.spin->SetIncrement(c.increment);
        b.spin->SetPosition(100);
        ClickButton(b.spin->UpButton(), c.keys);
        // Compared with a tolerance, since 100 + 0.1 - 100 is not exactly 0.1 in binary floating
        // point.
        EXPECT_NEAR(b.spin->Position() - 100, c.expected, 1e-9) << c.precision << " " << c.increment;
    }
}

TEST_F(UpDownSpinTest, WrapAtTheEnds)
{
    struct Case {
        bool wrap, up;
        int start, expected;
    };
    // A wrap lands on the opposite end itself, so 10 plus 1 gives 0. The last row reaches 10 from
    // 9 without passing the end, so it moves but is no wrap.
    const Case cases[] = {
        {true, true, 10, 0}, {true, false, 0, 10}, {false, true, 10, 10}, {false, false, 0, 0}, {true, true, 9, 10},
    };
    for (const Case& c : cases) {
        TBound<TUpDownInt> b;
        // Only the upper limit is set; the lower end of 0 is the default.
        b.spin->SetMax(10);
        b.spin->SetWrap(c.wrap);
        b.spin->SetPosition(c.start);
        std::vector<int> wraps;
        b.spin->OnWrap = [&](QObject*, int value) { wraps.push_back(value); };
        ClickButton(c.up ? b.spin->UpButton() : b.spin->DownButton());
        EXPECT_EQ(b.spin->Position(), c.expected) << c.wrap << c.up << c.start;
        // The wrap is told with the value beyond the end.
        const bool wrapped = c.wrap && c.start != c.expected && (c.start == 0 || c.start == 10);
        EXPECT_EQ(wraps.size(), wrapped ? 1u : 0u);
        if (wrapped)
            EXPECT_EQ(wraps[0], c.up ? 11 : -1);

        TBound<TUpDownFloat> f;
        f.spin->SetMax(10);
        f.spin->SetWrap(c.wrap);
        f.spin->SetPosition(c.start);
        ClickButton(c.up ? f.spin->UpButton() : f.spin->DownButton());
        EXPECT_DOUBLE_EQ(f.spin->Position(), c.expected);
    }
}

TEST_F(UpDownSpinTest, MinAndMaxKeepTheirOrder)
{
    TUpDownInt spin;
    spin.SetMin(5);
    // A limit on the wrong side of the other is replaced by its neighbour: Max becomes Min + 1,
    // here 6, and below Min becomes Max - 1, here 5.
    spin.SetMax(3);
    EXPECT_EQ(spin.Max(), 6);
    TUpDownInt other;
    other.SetMax(6);
    other.SetMin(9);
    EXPECT_EQ(other.Min(), 5);
    TUpDownInt edge; // no overflow at the ends of the integers
    edge.SetMax(INT_MAX);
    edge.SetMin(INT_MAX);
    // The replacement is worked out as Min plus one, which must not run past the largest integer
    // and turn negative.
    edge.SetMax(INT_MIN);
    EXPECT_EQ(edge.Max(), INT_MAX);
    TUpDownFloat f;
    f.SetMin(5.5);
    f.SetMax(3);
    EXPECT_DOUBLE_EQ(f.Max(), 6.5);
    f.SetMin(9);
    // Max was corrected to 6.5 just before, so the refused 9 becomes 6.5 - 1. The distance is a
    // whole 1 for floats too.
    EXPECT_DOUBLE_EQ(f.Min(), 5.5);
}

TEST_F(UpDownSpinTest, AnEditTakesOnlyOneSpinOfAKind)
{
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    // The object names are set because the exception text is built from them.
    edit->setObjectName("EditBreite");
    auto* first = new TUpDownInt(&parent);
    first->setObjectName("UDBreite");
    auto* second = new TUpDownInt(&parent);
    first->SetAssociate(edit);
    try {
        second->SetAssociate(edit);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("EditBreite ist bereits mit UDBreite verknüpft"));
    }
    // The refused binding must leave nothing behind, or the second control would go on writing
    // into an edit it does not own.
    EXPECT_EQ(second->Associate(), nullptr);
    // A float control may share the edit.
    auto* floating = new TUpDownFloat(&parent);
    floating->SetAssociate(edit);
    EXPECT_EQ(floating->Associate(), edit);

    // Another parent, a list view, another spin control: no binding.
    QWidget elsewhere;
    auto* foreign = new QLineEdit(&elsewhere);
    // Unlike a duplicate binding, an unsuitable widget raises no exception; the control just stays
    // unbound.
    second->SetAssociate(foreign);
    EXPECT_EQ(second->Associate(), nullptr);
    second->SetAssociate(new QListView(&parent));
    EXPECT_EQ(second->Associate(), nullptr);
    second->SetAssociate(first);
    EXPECT_EQ(second->Associate(), nullptr);

    // A removed associate ends the binding.
    first->SetAssociate(nullptr);
    second->SetAssociate(edit);
    // Two controls are bound to the edit at this point, the second integer one and the float one,
    // and neither deletes it. The binding has to notice the deletion by itself.
    delete edit;
    EXPECT_EQ(second->Associate(), nullptr);
    // Without an associate the control steps from its own stored position, 0 to 1.
    ClickButton(second->UpButton());
    EXPECT_EQ(second->Position(), 1);
}

TEST_F(UpDownSpinTest, BindingWritesThePositionAndMovesBeside)
{
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    edit->setGeometry(10, 5, 50, 22);
    auto* spin = new TUpDownFloat(&parent);
    spin->SetPosition(2.5);
    spin->SetAssociate(edit);
    EXPECT_EQ(edit->text(), "2,50");
    // The edit spans x 10 to 59, so the control starts at 10 + 50. Aligned left, its right side
    // meets the edit's left side instead.
    EXPECT_EQ(spin->x(), 60);
    spin->SetAlignButton(udLeft);
    EXPECT_EQ(spin->x(), 10 - spin->width());
    // A text that is no number reads as the stored position.
    edit->setText("x");
    EXPECT_DOUBLE_EQ(spin->Position(), 2.5);
    // An empty text is not treated like an unreadable one: it reads as 0 and does not fall back to
    // the stored 2.5.
    edit->setText("");
    EXPECT_DOUBLE_EQ(spin->Position(), 0);
}

TEST_F(UpDownSpinTest, HoldingTheUpKey)
{
    TBound<TUpDownInt> b;
    ASSERT_TRUE(ShowActive(b.parent));
    b.edit->setFocus();
    TLog log;
    QObject::connect(b.spin, &TCustomUpDown::OnChangeValue, [&] { log.push_back("value"); });
    QObject::connect(b.spin, &TCustomUpDown::OnAfterChanging, [&] { log.push_back("after"); });
    QObject::connect(b.spin, &TCustomUpDown::OnClick,
                     [&](TUDBtnType t) { log.push_back(t == btNext ? "next" : "prev"); });
    QTest::keyPress(b.edit, Qt::Key_Up);
    EXPECT_EQ(b.spin->UpButton()->State(), TSpinBtn::stPressed);
    // The keyboard's repetition: releases and presses marked as repeats.
    for (int i = 0; i < 2; ++i) {
        // A held key arrives as pairs of release and press marked as repeats. Such a release must
        // not end the hold, or OnAfterChanging would fire after every step.
        SendRepeat(b.edit, QEvent::KeyRelease, Qt::Key_Up);
        SendRepeat(b.edit, QEvent::KeyPress, Qt::Key_Up);
    }
    // One real press and two repeats make three steps. In each of them the click is reported
    // before the changed value.
    EXPECT_EQ(Join(log), "next value next value next value");
    QTest::keyRelease(b.edit, Qt::Key_Up);
    EXPECT_EQ(Join(log), "next value next value next value after");
    EXPECT_EQ(b.spin->Position(), 3);
    EXPECT_EQ(b.spin->UpButton()->State(), TSpinBtn::stNormal);

    // At Max the steps do not move: no event but the clicks.
    log.clear();
    // 100 is the default Max. Setting the position from code logs nothing, so the single word
    // below comes from the key.
    b.spin->SetPosition(100);
    QTest::keyClick(b.edit, Qt::Key_Up);
    EXPECT_EQ(Join(log), "next");
    // Without ArrowKeys the keys do not step.
    b.spin->SetArrowKeys(false);
    QTest::keyClick(b.edit, Qt::Key_Down);
    EXPECT_EQ(b.spin->Position(), 100);
}

TEST_F(UpDownSpinTest, AClickReportsAfterChangingAtItsRelease)
{
    TBound<TUpDownInt> b;
    b.spin->SetPosition(5);
    TLog log;
    QObject::connect(b.spin, &TCustomUpDown::OnChangeValue, [&] { log.push_back("value"); });
    QObject::connect(b.spin, &TCustomUpDown::OnAfterChanging, [&] { log.push_back("after"); });
    QTest::mousePress(b.spin->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
    // The step happens at the press, not at the release; the release only closes the change.
    EXPECT_EQ(Join(log), "value");
    EXPECT_EQ(b.spin->UpButton()->State(), TSpinBtn::stPressed);
    QTest::mouseRelease(b.spin->UpButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Join(log), "value after");
    // The pointer is still over the button after a mouse click, while a release of the arrow key
    // leaves the button normal.
    EXPECT_EQ(b.spin->UpButton()->State(), TSpinBtn::stHot);
    // A click that cannot move reports nothing, whatever the value before the last hold was.
    b.spin->SetPosition(100);
    log.clear();
    ClickButton(b.spin->UpButton());
    EXPECT_EQ(Join(log), "");
}

TEST_F(UpDownSpinTest, AutoRepeatOnOneSharedTimer)
{
    TBound<TUpDownInt> b;
    int after = 0;
    QObject::connect(b.spin, &TCustomUpDown::OnAfterChanging, [&] { ++after; });
    QTest::mousePress(b.spin->DownButton(), Qt::LeftButton, {}, QPoint(3, 3));
    // The press came at position 0, where a step down cannot move. Moving to 50 during the hold
    // gives the repeats room, and the distance from 50 then counts just them.
    b.spin->SetPosition(50);
    EXPECT_EQ(TSpinBtn::RepeatInterval(), 400);
    QTest::qWait(700); // the first repeat after 400 ms, then every 100 ms
    EXPECT_EQ(TSpinBtn::RepeatInterval(), 100);
    const int moved = 50 - b.spin->Position();
    // Repeats are due at about 400, 500 and 600 ms; asking for two leaves slack for late timers.
    EXPECT_GE(moved, 2);
    EXPECT_EQ(after, 0); // nothing reported while held
    QTest::mouseRelease(b.spin->DownButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(TSpinBtn::RepeatInterval(), 0);
    EXPECT_EQ(after, 1);
    // Read after the release, so the wait of more than two periods shows whether the shared timer
    // has really stopped.
    const int stopped = b.spin->Position();
    QTest::qWait(250);
    EXPECT_EQ(b.spin->Position(), stopped);
}

TEST_F(UpDownSpinTest, TypedTextIsCommittedAtTheEndOfEditing)
{
    TBound<TUpDownInt> b;
    auto* other = new QLineEdit(&b.parent);
    other->setGeometry(0, 30, 60, 22);
    ASSERT_TRUE(ShowActive(b.parent));
    b.spin->SetPosition(5);
    TLog log;
    QObject::connect(b.spin, &TCustomUpDown::OnChangeValue, [&] { log.push_back("value"); });
    QObject::connect(b.spin, &TCustomUpDown::OnAfterChanging, [&] { log.push_back("after"); });
    QObject::connect(b.spin, &TCustomUpDown::OnChangeText, [&] { log.push_back("text"); });

    b.edit->setFocus();
    // Taking the focus is enough to begin editing; nothing has been typed yet.
    EXPECT_TRUE(b.spin->Editing());
    b.edit->selectAll();
    // Each typed character gives one text event, three for 500.
    Type(b.edit, "500");
    other->setFocus();
    EXPECT_FALSE(b.spin->Editing());
    // A plain edit's text is clamped before the commit.
    EXPECT_EQ(Join(log), "text text text value after");
    // The typed 500 is cut to the default Max of 100. Writing the corrected text back adds no
    // fourth text event to the log.
    EXPECT_EQ(b.spin->StoredPosition(), 100);
    EXPECT_EQ(b.edit->text(), "100");

    // A refused commit keeps the stored position and takes the focus back.
    log.clear();
    b.spin->OnChanging = [](QObject*, bool& allow) { allow = false; };
    b.edit->setFocus();
    b.edit->selectAll();
    Type(b.edit, "7");
    other->setFocus();
    EXPECT_EQ(b.spin->StoredPosition(), 100);
    // The commit runs while the focus is already moving to the other edit, so a refusal has to
    // bring it back.
    EXPECT_TRUE(b.edit->hasFocus());
    EXPECT_EQ(Join(log), "text"); // typed, but not committed: no value events

    // Text the control writes itself is no typing.
    log.clear();
    // The refusing handler is removed first, so that it cannot be the reason for the empty log.
    b.spin->OnChanging = nullptr;
    b.spin->SetPosition(20);
    EXPECT_EQ(Join(log), "");
}

TEST_F(UpDownSpinTest, IsTextValid)
{
    TBound<TUpDownInt> b;
    b.spin->SetMax(50);
    struct Case {
        const char* text;
        bool valid;
    };
    // With limits 0 and 50, an empty text reads as 0 and x falls back to the stored position, so
    // both pass although neither is a number. 51 and -1 are readable but out of range.
    const Case cases[] = {{"10", true}, {"51", false}, {"-1", false}, {"", true}, {"1.000", false}, {"x", true}};
    for (const Case& c : cases) {
        b.edit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(b.spin->IsTextValid(), c.valid) << c.text;
    }
    b.edit->setText("10");
    // The handler can refuse a value that lies within the limits: the same 10 was valid in the
    // table above.
    b.spin->OnBeforeChanging = [](QObject*, bool& allow, int value) { allow = value != 10; };
    EXPECT_FALSE(b.spin->IsTextValid());
}

TEST_F(UpDownSpinTest, ButtonSplit)
{
    struct Case {
        int height, half, downTop;
    };
    // Each half is (height - 1) / 2 in integer division and the lower button starts at height
    // minus half. Height 20 gives 9 and 11, a gap of two pixels; height 21 gives 10 and 11, a gap
    // of one.
    const Case cases[] = {{20, 9, 11}, {21, 10, 11}, {22, 10, 12}, {33, 16, 17}};
    for (const Case& c : cases) {
        TUpDownInt spin;
        spin.resize(13, c.height);
        // Qt holds back the resize event of a hidden widget until it is shown, so the buttons are
        // measured only after this.
        spin.show();
        EXPECT_EQ(spin.UpButton()->geometry(), QRect(0, 0, 13, c.half)) << c.height;
        EXPECT_EQ(spin.DownButton()->geometry(), QRect(0, c.downTop, 13, c.half)) << c.height;
    }
    TUpDownInt fresh;
    EXPECT_EQ(fresh.size(), QSize(13, 20));
    EXPECT_EQ(TSpinBtn(TSpinBtn::skLeft).size(), QSize(11, 22));
    EXPECT_EQ(TSpinBtn(TSpinBtn::skUp).size(), QSize(14, 11));
}

TEST_F(UpDownSpinTest, GlyphsAndDisabledLook)
{
    constexpr unsigned Black = 0xFF000000, Shadow = 0xFFA0A0A0, Highlight = 0xFFFFFFFF, Face = 0xFFF0F0F0;
    TSpinBtn up(TSpinBtn::skUp);
    up.resize(14, 11);
    QImage image = up.grab().toImage();
    // The button's inside is (2,2)-(11,8): a 3-row arrow, tip at the top.
    EXPECT_EQ(PixelAt(image, 6, 4), Black);
    // The arrow grows by one pixel on each side per row: x 6 in row 4, 5 to 7 in row 5, 4 to 8 in
    // row 6. The tip's neighbour therefore still has the face colour.
    EXPECT_EQ(PixelAt(image, 5, 4), Face);
    EXPECT_EQ(PixelAt(image, 4, 6), Black);
    EXPECT_EQ(PixelAt(image, 8, 6), Black);
    EXPECT_EQ(PixelAt(image, 0, 0), Highlight); // the raised frame
    EXPECT_EQ(PixelAt(image, 13, 10), 0xFF696969u);

    TSpinBtn down(TSpinBtn::skDown);
    down.resize(14, 11);
    image = down.grab().toImage();
    EXPECT_EQ(PixelAt(image, 6, 6), Black); // tip at the bottom
    EXPECT_EQ(PixelAt(image, 4, 4), Black);

    up.setEnabled(false);
    EXPECT_EQ(up.State(), TSpinBtn::stDisabled);
    image = up.grab().toImage();
    EXPECT_EQ(PixelAt(image, 6, 4), Shadow);
    // This pixel belongs both to the arrow and to the shifted copy of its tip at (6,4). It must be
    // grey, so the light copy is painted first and the arrow over it.
    EXPECT_EQ(PixelAt(image, 7, 5), Shadow);
    // The copy of (8,6), which lies outside the arrow and so stays visible.
    EXPECT_EQ(PixelAt(image, 9, 7), Highlight); // the embossed copy one pixel down and right
}
