// Combo boxes with values per item, and edits with a prompt.
#include "controls/DataComboBox.h"
#include "controls/PromptEdit.h"

#include "base/Zentral.h"
#include "drawing/ColorStuff.h"
#include "platform/vcl/SysUtils.h"

#include "InputTestSupport.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace InputTest;
using TestSupport::PixelAt;

namespace {

// Three items valued 10, 0 (no object) and 30.
void Fill(TMyComboBox& box)
{
    // The tests address these items by position: 0 holds 10, 1 holds 0 and 2 holds 30. Changing
    // the order breaks the indexes they expect.
    box.AddItem(QStringLiteral("Links"), 10);
    box.AddItem(QStringLiteral("Ohne"), 0);
    box.AddItem(QStringLiteral("Rechts"), 30);
}

} // namespace

// Reading an object and inserting a row fail with different exception types, so the two loops
// catch EListError and EOutOfResources separately.
TEST(DataComboBox, ItemListErrors)
{
    TMyComboBox box;
    Fill(box);
    EXPECT_EQ(box.ItemObject(2), 30);
    // With three items the valid indexes are 0 to 2, so -1 and 3 lie just outside on either side.
    // The message contains the index itself, which is why the expected text is built in each pass.
    for (int index : {-1, 3, 100}) {
        try {
            box.ItemObject(index);
            FAIL() << "no exception for " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
        }
    }
    EXPECT_EQ(box.ItemString(7), QString()); // reading a text outside the list is no error
    // -1 is left out here because it is a valid argument that appends, as the next insertion
    // shows.
    for (int index : {-2, 4}) {
        try {
            box.InsertItem(index, QStringLiteral("x"));
            FAIL() << "no exception for " << index;
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Zeile kann nicht eingefügt werden"));
        }
    }
    // The values go from 10, 0, 30 to 10, 0, 30, 40, and then to 5, 10, 0, 30, 40 once the front
    // row is added. That puts 40 at index 4.
    box.InsertItem(-1, QStringLiteral("Ende"), 40);
    box.InsertItem(0, QStringLiteral("Anfang"), 5);
    EXPECT_EQ(box.ItemString(0), "Anfang");
    EXPECT_EQ(box.ItemObject(4), 40);
    // Replacing a text keeps the selection.
    box.SetItemIndex(2);
    // After the insertion at the front, position 2 is "Ohne".
    box.PutString(2, QStringLiteral("Keins"));
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(box.Text(), "Keins");
}

TEST(DataComboBox, TextByStyle)
{
    struct Case {
        TComboBoxStyle style;
        const char* set;
        int index;
        const char* reads;
    };
    // A text that is not in the list clears the selection in every style tried here. csDropDown
    // still keeps it as typed text, while the two list styles then read empty.
    const Case cases[] = {
        {csDropDownList, "Rechts", 2, "Rechts"}, {csDropDownList, "Mitte", -1, ""},
        {csDropDown, "Rechts", 2, "Rechts"},     {csDropDown, "Mitte", -1, "Mitte"},
        {csOwnerDrawFixed, "Mitte", -1, ""},     {csDropDown, "rechts", -1, "rechts"}, // exact text only
    };
    for (const Case& c : cases) {
        TMyComboBox box;
        box.SetStyle(c.style);
        Fill(box);
        // Starting from a selected item makes an expected -1 meaningful: SetText must have cleared
        // the selection, not merely left it unset.
        box.SetItemIndex(0);
        box.SetText(QString::fromUtf8(c.set));
        EXPECT_EQ(box.ItemIndex(), c.index) << c.style << " " << c.set;
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.reads)) << c.style << " " << c.set;
    }
}

// The box is used first without handlers, where values are compared with the item objects
// directly, and then with OnGetValue and OnSetValue. Selection and default value carry over from
// step to step, so the order of the blocks matters.
TEST(DataComboBox, Values)
{
    TDataComboBox box;
    EXPECT_EQ(box.Style(), csOwnerDrawFixed);
    Fill(box);
    EXPECT_EQ(box.ItemIndex(), -1); // adding items selects none
    EXPECT_EQ(box.GetValue(), 0);   // nothing selected, no default
    box.SetDefaultValue(30);
    EXPECT_EQ(box.GetValue(), 30);
    box.SetValue(10);
    EXPECT_EQ(box.ItemIndex(), 0);
    box.SetValue(99); // no such value: the default value's item
    EXPECT_EQ(box.ItemIndex(), 2);
    // A default of 0 counts as no default: "Ohne" holds 0, yet it is not selected and the index
    // becomes -1.
    box.SetDefaultValue(0);
    box.SetValue(99);
    EXPECT_EQ(box.ItemIndex(), -1);
    // With nothing selected the default is returned as it is, even though no item holds 7.
    box.SetDefaultValue(7);
    EXPECT_EQ(box.GetItemValue(), 7);

    // Through the events: an item without object never reaches OnGetValue.
    int gets = 0;
    box.OnGetValue = [&](QObject*, qintptr data, int& value) {
        ++gets;
        value = int(data) * 2;
    };
    // Item 1 has the object 0 and the default is 0 too, so there is nothing to pass to the handler
    // and the result is 0 without a call.
    box.SetDefaultValue(0);
    box.SetItemIndex(1);
    EXPECT_EQ(box.GetValue(), 0);
    EXPECT_EQ(gets, 0);
    box.SetItemIndex(2);
    EXPECT_EQ(box.GetValue(), 60);
    EXPECT_EQ(gets, 1);
    // The default stands in for the missing object and then goes through OnGetValue like one, so
    // the result is 10 * 2 = 20 and not 10.
    box.SetDefaultValue(10);
    box.SetItemIndex(1); // the object 0 falls back to the default value
    EXPECT_EQ(box.GetValue(), 20);

    std::vector<qintptr> asked;
    // The handler decides whether an item fits the value. For 60 it refuses 10, since 20 is not
    // 60, and accepts 30. Recording the objects shows which items were asked and in what order.
    box.OnSetValue = [&](QObject*, qintptr data, int value, bool& match) {
        asked.push_back(data);
        match = data * 2 == value;
    };
    box.SetValue(60);
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(asked, (std::vector<qintptr>{10, 30})); // items without object are skipped
    // The default value is still 10, but with OnSetValue set there is no fallback to its item: the
    // index stays 2 instead of going to 0.
    box.SetValue(1234);                               // no match: the selection stays
    EXPECT_EQ(box.ItemIndex(), 2);
}

TEST(DataComboBox, ProgrammaticSelectionIsSilentUsersIsNot)
{
    TDataComboBox box;
    Fill(box);
    QSignalSpy change(&box, &TMyComboBox::OnChange);
    QSignalSpy click(&box, &TMyComboBox::OnClick);
    box.SetValue(30);
    box.SetItemIndex(0);
    EXPECT_EQ(change.count(), 0);
    // Emitting the signal directly takes the path of a user's choice without opening the popup.
    emit box.activated(1); // what the user's choice sends
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(change.count(), 1);
    // Creating the spy connects a receiver to OnSelect, and that alone silences OnChange. It
    // therefore has to come after the first emission, which expects OnChange.
    QSignalSpy select(&box, &TMyComboBox::OnSelect);
    emit box.activated(2); // with a listener to OnSelect, OnChange stays quiet
    EXPECT_EQ(select.count(), 1);
    EXPECT_EQ(change.count(), 1);
}

TEST(DataComboBox, DropDownWidthAndOwnerDrawing)
{
    QWidget window;
    // The window is the parent and deletes the box, so the test must not.
    auto* box = new TDataComboBox(&window);
    // At 80 pixels the box is much narrower than the 250 set for the list, so the width measured
    // below cannot come from the box itself.
    box->setGeometry(0, 0, 80, 22);
    Fill(*box);
    box->SetDropDownWidth(250);
    window.show();
    QSignalSpy down(box, &TMyComboBox::OnDropDown);
    box->showPopup();
    EXPECT_GE(box->view()->minimumWidth(), 250);
    EXPECT_EQ(down.count(), 1);
    box->hidePopup();

    // Items drawn by the box: the text of an enabled box dark, of a disabled box grey.
    QImage item(100, 16, QImage::Format_ARGB32);
    // Gives the lowest grey level after drawing item 0 on white. The search starts at 255, so a
    // picture left white returns 255 and fails the check for dark text.
    auto darkest = [&](bool enabled) {
        box->setEnabled(enabled);
        item.fill(Qt::white);
        QPainter painter(&item);
        box->DrawItem(painter, 0, item.rect(), 0);
        painter.end();
        int min = 255;
        for (int y = 0; y < item.height(); ++y)
            for (int x = 0; x < item.width(); ++x)
                min = std::min(min, qGray(item.pixel(x, y)));
        return min;
    };
    EXPECT_LT(darkest(true), 60);
    const int grey = qGray(ColorToARGB(SysColor(17)));
    EXPECT_GE(darkest(false), grey - 2);
    // The text stays 2 pixels away from the left edge.
    box->setEnabled(true);
    item.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before the pixels are
        // read.
        QPainter painter(&item);
        box->DrawItem(painter, 0, item.rect(), 0);
    }
    // Comparing with the corner pixel asks for a uniform strip, whatever background colour
    // DrawItem fills in.
    for (int y = 0; y < item.height(); ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(PixelAt(item, x, y), PixelAt(item, 0, 0));
    // OnDrawItem takes over.
    int drawn = 0;
    box->OnDrawItem = [&](QObject*, QPainter&, int, const QRect&, TOwnerDrawState) { ++drawn; };
    box->grab();
    EXPECT_GE(drawn, 1);
}

TEST(PromptEdit, PromptVisibility)
{
    struct Case {
        bool empty, focused, promptFocused, visible;
    };
    // The expected result is: empty, and either not focused or allowed to show while focused. An
    // edit holding "x" therefore shows no prompt, even with promptFocused set.
    const Case cases[] = {
        {true, false, false, true}, {true, true, false, false},   {true, true, true, true},
        {true, false, true, true},  {false, false, false, false}, {false, true, true, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new TPromptEdit;
        auto* memo = new TPromptMemo;
        // This third control takes the focus in the cases where neither the edit nor the memo may
        // have it.
        auto* other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(memo);
        layout->addWidget(other);
        // Qt reports keyboard focus only in an active window, so the focused cases depend on this
        // step.
        ASSERT_TRUE(ShowActive(window));
        for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo)}) {
            const bool isEdit = control == edit;
            if (isEdit) {
                edit->SetPrompt(QStringLiteral("Text eingeben"));
                edit->SetPromptFocused(c.promptFocused);
                edit->setText(c.empty ? QString() : QStringLiteral("x"));
            } else {
                memo->SetPrompt(QStringLiteral("Sätze eingeben"));
                memo->SetPromptFocused(c.promptFocused);
                memo->setPlainText(c.empty ? QString() : QStringLiteral("x"));
            }
            if (c.focused)
                control->setFocus();
            else
                other->setFocus();
            const bool visible = isEdit ? edit->PromptVisible() : memo->PromptVisible();
            EXPECT_EQ(visible, c.visible) << (isEdit ? "edit" : "memo") << c.empty << c.focused << c.promptFocused;
        }
    }
}

namespace {

// Pixels of the prompt's grey (antialiased edges included) in the inner part of a picture.
int GreyPixels(const QImage& image)
{
    int n = 0;
    // Leaves out a margin of 4 pixels on each side, so that a control's frame is not counted as
    // prompt.
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x) {
            const QRgb p = image.pixel(x, y);
            const int g = qGray(p);
            // Nearly equal red and blue mark a neutral colour. The open range from 90 to 215 drops
            // black text and a white background.
            if (std::abs(qRed(p) - qBlue(p)) < 8 && g > 90 && g < 215)
                ++n;
        }
    return n;
}

} // namespace

TEST(PromptEdit, PromptIsDrawnOnlyWhenVisible)
{
    TPromptEdit edit;
    edit.resize(150, 24);
    edit.SetPrompt(QStringLiteral("Text eingeben"));
    EXPECT_GT(GreyPixels(edit.grab().toImage()), 20);
    // Blanks count as text and hide the prompt, but they leave no grey pixels of their own, so a
    // count of 0 shows that the prompt is gone.
    edit.setText(QStringLiteral("   "));
    EXPECT_EQ(GreyPixels(edit.grab().toImage()), 0);
    // The text has to go first; otherwise it would hide the prompt and the empty prompt would not
    // be tested.
    edit.clear();
    edit.SetPrompt(QString()); // an empty prompt draws nothing
    EXPECT_EQ(GreyPixels(edit.grab().toImage()), 0);

    TPromptMemo memo;
    memo.resize(150, 60);
    memo.SetPrompt(QStringLiteral("Ein langer Hinweis, der auf mehrere Zeilen umbricht"));
    const QImage wrapped = memo.grab().toImage();
    // Word-wrapped: grey in the second line too.
    int secondLine = 0;
    // Rows 22 to 39 lie below the first line of text, so dark pixels there come from wrapping.
    for (int y = 22; y < 40; ++y)
        for (int x = 4; x < 140; ++x)
            secondLine += qGray(wrapped.pixel(x, y)) < 215;
    EXPECT_GT(secondLine, 10);
    EXPECT_EQ(PromptFont().family(), "Arial");
    EXPECT_TRUE(PromptFont().italic());
    EXPECT_EQ(PromptFont().pointSize(), 9);
}

TEST(PromptEdit, SelectionReports)
{
    TPromptEdit edit;
    TPromptMemo memo;
    QSignalSpy editSel(&edit, &TPromptEdit::OnSelChanged);
    QSignalSpy memoSel(&memo, &TPromptMemo::OnSelChanged);
    QSignalSpy editChange(&edit, &TPromptEdit::OnChange);
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::mouseClick(&edit, Qt::LeftButton);
    // The letter, the cursor key and the click give one report each, but only the letter changes
    // the text.
    EXPECT_EQ(editSel.count(), 3);
    EXPECT_EQ(editChange.count(), 1);
    QTest::keyClick(&memo, Qt::Key_B);
    // A scroll area gets its mouse events through the viewport, so the click has to be sent there.
    QTest::mouseClick(memo.viewport(), Qt::LeftButton);
    EXPECT_EQ(memoSel.count(), 2); // the key's release and the mouse button's
}

TEST(PromptEdit, MemoKeys)
{
    TPromptMemo memo;
    QTest::keyClicks(&memo, "a");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "b");
    EXPECT_EQ(memo.Lines(), (QStringList{"a", "b"}));
    // From here on Return is swallowed: the text keeps its two lines instead of gaining a third.
    memo.SetWantReturns(false);
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.Lines(), (QStringList{"a", "b"}));
    EXPECT_FALSE(memo.WantTabs());
    // The new lines replace the old text: with "a" and "b" kept there would be five.
    memo.SetLines({"x", "y", "z"});
    EXPECT_EQ(memo.Lines().size(), 3);
}
