// Check boxes, radio buttons, the radio group and the expand box.
#include "PixelHelpers.h"
#include "controls/ExpandBox.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"

#include "TestSupport.h"

#include <QDialog>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using TestSupport::PixelAt;

namespace {

// Rows of the picture, at or right of x0, holding dark (text) pixels, grouped into bands of
// consecutive rows.
int DarkBands(const QImage& image, int x0)
{
    // A band is counted where a dark row follows a light one. With rows 5 to 9 and 13 to 17 dark,
    // the result is 2. Lines of text count singly only while a light row parts them.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = x0; x < image.width() && !dark; ++x)
            dark = qGray(PixelAt(image, x, y)) < 0x80;
        if (dark && !inBand)
            ++bands;
        inBand = dark;
    }
    return bands;
}

} // namespace

TEST(MyCheckBox, ClicksStepThroughTheStatesAndTellEveryChange)
{
    TMyCheckBox box(QStringLiteral("Schatten"));
    box.adjustSize();
    box.show();
    QSignalSpy clicked(&box, &TMyCheckBox::OnClick);
    struct Step {
        bool allowGrayed;
        TCheckBoxState next;
    };
    // Without the grayed state a click toggles checked and unchecked. With it the round is
    // unchecked, grayed, checked, unchecked. The last step clicks a grayed box that no longer
    // allows that state, and it goes to checked.
    const Step steps[] = {{false, cbChecked},  {false, cbUnchecked}, {true, cbGrayed},  {true, cbChecked},
                          {true, cbUnchecked}, {true, cbGrayed},     {false, cbChecked}};
    int n = 0;
    for (const Step& s : steps) {
        box.SetAllowGrayed(s.allowGrayed);
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
        EXPECT_EQ(box.State(), s.next) << n;
        // The counter moves on inside the check, so the message above numbers the steps from 0 and
        // each click must add exactly one signal.
        EXPECT_EQ(clicked.count(), ++n);
    }
    // Setting the state from code is a click as well; the same state is none.
    box.SetChecked(false);
    // The steps ended in checked, so this is a real change, while the repeat below is not.
    EXPECT_EQ(clicked.count(), n + 1);
    box.SetChecked(false);
    EXPECT_EQ(clicked.count(), n + 1);
}

TEST(MultilineCheckBox, SettingIsSilentClickingIsNot)
{
    TMultilineCheckBox box(QStringLiteral("Ohne Transparenz"));
    box.resize(160, 30);
    box.show();
    QSignalSpy clicked(&box, &TMyCheckBox::OnClick);
    box.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    box.SetState(cbGrayed);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(150, 15)); // far right, on the caption
    // From grayed a click leads to checked, even though AllowGrayed was never set.
    EXPECT_EQ(box.State(), cbChecked);
    EXPECT_EQ(clicked.count(), 1);
    // DontUncheck: a click changes nothing and tells nothing.
    box.SetDontUncheck(true);
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    // The space bar is the other way to click, so it has to be blocked as well.
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(box.State(), cbChecked);
    EXPECT_EQ(clicked.count(), 1);
    box.SetChecked(false); // code still sets it
    EXPECT_FALSE(box.Checked());
}

TEST(MultilineCheckBox, TheCaptionWrapsAtLineBreaksAndAtTheWidth)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the wrapping independent of the screen's resolution.
    font.setPixelSize(12);
    struct Case {
        const char* caption;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"Ohne Transparenz", 200, 1},
        {"Ohne\r\nTransparenz", 200, 2},
        {"Ohne\rTransparenz", 200, 2},
        {"Ohne Transparenz mit einem sehr langen Satz", 120, 0}, // as the font wraps it, 3 or more
    };
    for (const Case& c : cases) {
        TMultilineCheckBox box(QString::fromUtf8(c.caption));
        box.setFont(font);
        box.resize(c.width, box.heightForWidth(c.width));
        // Starting right of the glyph keeps the dark frame of the check box from being counted as
        // a line of text.
        const int textLeft = CheckBoxGlyphSize(&box).width() + 1;
        int lines = c.lines;
        // Zero marks a case whose line count depends on the font, so it is measured here with the
        // same word wrap.
        if (lines == 0) {
            const QFontMetrics metrics(font);
            const int spacing = box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            // The width left for the caption is the whole width less glyph and spacing; the + 1
            // takes back the one in textLeft. With a glyph of 13 and a spacing of 4, a width of
            // 120 leaves 103.
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, c.width - textLeft + 1 - spacing, 0),
                                                       Qt::TextWordWrap, QString::fromUtf8(c.caption));
            lines = wrapped.height() / metrics.lineSpacing();
            // Fewer than three lines would mean that the case no longer tests wrapping at the
            // width.
            ASSERT_GE(lines, 3);
        }
        EXPECT_EQ(DarkBands(Grab(box), textLeft), lines) << c.caption;
    }
    TMultilineCheckBox two(QStringLiteral("Ohne\r\nTransparenz"));
    two.setFont(font);
    EXPECT_GE(two.sizeHint().height(), 2 * QFontMetrics(font).height());
}

TEST(MyRadioButton, CheckedIsIgnoredWhileItsWindowIsShown)
{
    struct TForm : QDialog {
        TMyRadioButton* First = new TMyRadioButton(QStringLiteral("Hochformat"), this);
        TMyRadioButton* Second = new TMyRadioButton(QStringLiteral("Querformat"), this);
        bool SetInShow = false;
        TForm()
        {
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(First);
            layout->addWidget(Second);
        }
        void showEvent(QShowEvent* event) override
        {
            // The base handler runs first, yet SetChecked still falls inside show(), which is the
            // moment the button has to ignore.
            QDialog::showEvent(event);
            Second->SetChecked(true); // the form's OnShow handler
            SetInShow = Second->Checked();
        }
    } form;
    QSignalSpy clicked(form.Second, &TMyRadioButton::OnClick);
    form.show();
    // SetInShow holds the state seen within the event; the check after it shows that the setting
    // was not merely delayed either.
    EXPECT_FALSE(form.SetInShow);
    EXPECT_FALSE(form.Second->Checked());
    EXPECT_EQ(clicked.count(), 0);
    form.Second->SetChecked(true); // afterwards it works and is a click
    EXPECT_TRUE(form.Second->Checked());
    EXPECT_EQ(clicked.count(), 1);
    form.First->SetChecked(true);
    EXPECT_FALSE(form.Second->Checked()); // its sibling went off
    // Going off because of a sibling is not a click, so the count stays at 1.
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MyRadioGroup, ItemIndexAndClicks)
{
    TMyRadioGroup group;
    group.setTitle(QStringLiteral("Ausrichtung"));
    group.resize(200, 120);
    group.SetItems({QStringLiteral("Links"), QStringLiteral("Mitte"), QStringLiteral("Rechts")});
    group.show();
    QSignalSpy clicked(&group, &TMyRadioGroup::OnClick);
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    // An index set from code counts as a click, as with the single buttons.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(group.Button(1)->isChecked());
    QTest::mouseClick(group.Button(2), Qt::LeftButton, {}, QPoint(8, group.Button(2)->height() / 2));
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_FALSE(group.Button(1)->isChecked());
    EXPECT_EQ(clicked.count(), 2);
    QTest::mouseClick(group.Button(2), Qt::LeftButton, {}, QPoint(8, group.Button(2)->height() / 2));
    EXPECT_TRUE(group.Button(2)->isChecked()); // a click never unchecks
    EXPECT_EQ(clicked.count(), 2);
    // There are three items, so index 9 is ignored and 2 stays; -1, by contrast, is valid and
    // clears the choice.
    group.SetItemIndex(9);
    EXPECT_EQ(group.ItemIndex(), 2);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Button(2)->isChecked());
    // Two columns, filled top to bottom.
    group.SetColumns(2);
    // Three items in two columns put 0 and 1 below each other and start the second column with 2,
    // level with 0.
    EXPECT_EQ(group.Button(0)->x(), group.Button(1)->x());
    EXPECT_GT(group.Button(2)->x(), group.Button(0)->x());
    EXPECT_EQ(group.Button(2)->y(), group.Button(0)->y());
}

TEST(HintSource, TheFormChangesTheHint)
{
    TMyCheckBox box(QStringLiteral("Fett"));
    box.setToolTip(QStringLiteral("Schrift fett"));
    EXPECT_EQ(ControlHintText(&box), QStringLiteral("Schrift fett"));
    QWidget* seen = nullptr;
    // The handler gets the tool tip as the starting text and changes it in place through the
    // reference.
    box.OnGetHintStr = [&](QWidget* sender, QString& hint) {
        seen = sender;
        hint += QStringLiteral(" (nicht verfügbar)");
    };
    EXPECT_EQ(ControlHintText(&box), QStringLiteral("Schrift fett (nicht verfügbar)"));
    EXPECT_EQ(seen, &box);
}

TEST(ExpandBox, TwoClicksOpenOnceAndClickTwice)
{
    TExpandBox box;
    box.resize(120, 25);
    box.show();
    QSignalSpy opened(&box, &TExpandBox::OnOpen);
    QSignalSpy clicked(&box, &TExpandBox::OnClick);
    // The two spies count their signals separately; this list records how they interleave, 1 for
    // OnOpen and 2 for OnClick.
    std::vector<int> order;
    QObject::connect(&box, &TExpandBox::OnOpen, [&] { order.push_back(1); });
    QObject::connect(&box, &TExpandBox::OnClick, [&] { order.push_back(2); });
    EXPECT_EQ(box.ButtonGlyph(), TExpandBox::GlyphClosed);
    // Through the button, then on the box.
    QTest::mouseClick(box.Button(), Qt::LeftButton, {}, box.Button()->rect().center());
    EXPECT_TRUE(box.IsOpen());
    EXPECT_EQ(box.ButtonGlyph(), TExpandBox::GlyphOpen);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(box.IsOpen());
    EXPECT_EQ(box.ButtonGlyph(), TExpandBox::GlyphClosed);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(clicked.count(), 2);
    // The first click opens and gives 1, 2; the second closes and gives only 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2})); // OnOpen before OnClick
    // A box switched off ignores clicks.
    box.SetEnabled(false);
    // Calling Click() directly shows that the method itself refuses, not just Qt's blocking of
    // mouse events on disabled widgets.
    box.Click();
    EXPECT_FALSE(box.IsOpen());
}

TEST(ExpandBox, GeometryAndContent)
{
    TExpandBox box;
    EXPECT_EQ(box.height(), 25);
    box.resize(120, 25);
    box.show();
    // The sunken border takes 2 pixels; the button sits at the right of the client area.
    EXPECT_EQ(box.Button()->geometry(), QRect(120 - 2 - 16, 2, 16, 21));
    QRect drawn;
    box.OnDraw = [&](QWidget* sender, QPainter& canvas, const QRect& r) {
        EXPECT_EQ(sender, &box);
        drawn = r;
        canvas.fillRect(r, Qt::red);
    };
    const QImage image = Grab(box);
    // The client area is 116 wide, so 98 remain and the drawing covers columns 2 to 99. Columns
    // 100 and 101 are the gap before the button at 102; the last check reads column 101.
    EXPECT_EQ(drawn, QRect(2, 2, 116 - 18, 21)); // the client rectangle less 18 at the right
    EXPECT_EQ(PixelAt(image, 50, 12), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 120 - 2 - 17, 12), 0xFFFFFFFFu); // the gap before the button
}

TEST(ExpandBox, ClosesWhenTheMouseIsOutside)
{
    QWidget window;
    window.resize(300, 100);
    auto* box = new TExpandBox(&window);
    box->setGeometry(10, 10, 120, 25);
    window.show();
    box->Click();
    ASSERT_TRUE(box->IsOpen());
    QCursor::setPos(box->mapToGlobal(QPoint(20, 12)));
    // Where the platform ignores setPos, the position under test cannot be reached, so the test is
    // skipped, not failed.
    if (box->mapFromGlobal(QCursor::pos()) != QPoint(20, 12))
        GTEST_SKIP() << "the platform does not move the cursor";
    box->CloseIfMouseOutside(); // over the box: it stays open (the click that follows closes it)
    EXPECT_TRUE(box->IsOpen());
    // This point is (210, 70) in the window, still inside its 300 x 100, so it is the box and not
    // the window that decides what counts as outside.
    QCursor::setPos(box->mapToGlobal(QPoint(200, 60)));
    box->CloseIfMouseOutside();
    EXPECT_FALSE(box->IsOpen());
    EXPECT_EQ(box->ButtonGlyph(), TExpandBox::GlyphClosed);
}
