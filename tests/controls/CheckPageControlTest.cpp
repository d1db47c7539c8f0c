// The check page control: pages and their tabs, the check box in the tab, the active page.
#include "PixelHelpers.h"
#include "controls/CheckPageControl.h"
#include "controls/ZanPanel.h"
#include "platform/vcl/SysUtils.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A control with pages of the given captions, each holding an edit.
struct TPages {
    TCheckPageControl control;
    std::vector<TCheckTabSheet*> sheets;
    std::vector<QLineEdit*> edits;

    explicit TPages(std::initializer_list<const char*> captions, int width = 300)
    {
        control.resize(width, 150);
        for (const char* caption : captions) {
            auto* sheet = new TCheckTabSheet(&control);
            sheet->SetCaption(QString::fromUtf8(caption));
            edits.push_back(new QLineEdit(sheet));
            sheet->SetPageControl(&control);
            sheets.push_back(sheet);
        }
        control.show();
    }
};

} // namespace

TEST(CheckPageControl, PagesGetTabsInPageOrder)
{
    TPages p({"Linienfüllung", "Inverse Füllung", "Überlagerte Linien"});
    ASSERT_EQ(p.control.Tabs().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.control.Tabs().Get(i), p.sheets[size_t(i)]->Caption());
        EXPECT_EQ(p.sheets[size_t(i)]->TabIndex(), i);
        EXPECT_EQ(p.sheets[size_t(i)]->PageIndex(), i);
    }
    // The first page became active; it alone is visible and fills the page area.
    EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
    EXPECT_EQ(p.control.TabIndex(), 0);
    EXPECT_TRUE(p.sheets[0]->isVisible());
    EXPECT_FALSE(p.sheets[1]->isVisible());
    EXPECT_EQ(p.sheets[0]->geometry(), p.control.contentsRect());
    // A tab with a check box is wider by the glyph and 6 pixels.
    const int glyph = CheckBoxGlyphSize(&p.control).width();
    const int text = QFontMetrics(p.control.font()).horizontalAdvance(p.sheets[1]->Caption()) + 4;
    EXPECT_EQ(p.control.TabRect(1).width(), text + glyph + 6 + 6);
    p.sheets[1]->SetShowCheckbox(false);
    EXPECT_EQ(p.control.TabRect(1).width(), text + 6);
    // A caption change relays the tabs out.
    p.sheets[0]->SetCaption(QStringLiteral("X"));
    EXPECT_EQ(p.control.Tabs().Get(0), QStringLiteral("X"));
    EXPECT_EQ(p.control.TabRect(1).left(), RightOf(p.control.TabRect(0)));
}

TEST(CheckPageControl, SelectingATabShowsItsPage)
{
    TPages p({"Eins", "Zwei", "Drei"});
    QSignalSpy shown(p.sheets[2], &TCheckTabSheet::OnShow);
    QSignalSpy hidden(p.sheets[0], &TCheckTabSheet::OnHide);
    QSignalSpy changed(&p.control, &TZanCustomTabControl::OnChange);
    QTest::mouseClick(&p.control, Qt::LeftButton, {}, QPoint(RightOf(p.control.TabRect(2)) - 5, 12));
    EXPECT_EQ(p.control.TabIndex(), 2);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
    EXPECT_TRUE(p.sheets[2]->isVisible());
    EXPECT_FALSE(p.sheets[0]->isVisible());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(p.sheets[2]->CheckBoxState(), cbUnchecked); // the caption does not toggle
    // Setting ActivePage selects its tab; a page of another control is ignored.
    p.control.SetActivePage(p.sheets[1]);
    EXPECT_EQ(p.control.TabIndex(), 1);
    TPages other({"Fremd"});
    p.control.SetActivePage(other.sheets[0]);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[1]);
    // Showing a control on a hidden page brings its page up.
    p.control.ShowControl(p.edits[0]);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
    p.control.ShowControl(other.edits[0]); // not on this control: nothing
    EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
    p.control.SetActivePage(p.sheets[1]);
    // A refused change keeps the page.
    p.control.OnChanging = [](QObject*, bool& allow) { allow = false; };
    QTest::mouseClick(&p.control, Qt::LeftButton, {}, QPoint(RightOf(p.control.TabRect(0)) - 5, 12));
    EXPECT_EQ(p.control.ActivePage(), p.sheets[1]);
}

TEST(CheckPageControl, ABoxClickSelectsAndTogglesWithoutScrolling)
{
    TPages p({"Erste Seite", "Zweite Seite", "Dritte Seite", "Vierte Seite"}, 260);
    ASSERT_TRUE(p.control.Scrolling());
    // The first tab that runs past the right edge: its box is visible, its end is not.
    int cut = -1;
    for (int i = 0; i < 4 && cut < 0; ++i)
        if (RightOf(p.control.TabRect(i)) >= 260 - 36 && p.control.CheckBoxRect(i).right() < 260 - 36)
            cut = i;
    ASSERT_GE(cut, 1);
    QSignalSpy clicked(p.sheets[size_t(cut)], &TCheckTabSheet::OnClickCheck);
    QTest::mouseClick(&p.control, Qt::LeftButton, {}, p.control.CheckBoxRect(cut).center());
    EXPECT_EQ(p.control.TabIndex(), cut);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[size_t(cut)]);
    EXPECT_EQ(p.sheets[size_t(cut)]->CheckBoxState(), cbChecked);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(p.control.LeftTab(), 0);
    // The box of the selected tab sits 2 pixels higher; its hit area reaches 4 pixels above it.
    const QRect box = p.control.CheckBoxRect(cut);
    EXPECT_EQ(box.top(), p.control.TabRect(cut).top() - 2 + 6);
    QTest::mouseClick(&p.control, Qt::LeftButton, {}, QPoint(box.center().x(), box.top() - 3));
    EXPECT_EQ(p.sheets[size_t(cut)]->CheckBoxState(), cbUnchecked);
    // A click on the caption of the cut tab scrolls it into view.
    p.control.SetTabIndex(0);
    const int caption = p.control.CheckBoxRect(cut).right() + 3;
    ASSERT_LT(caption, 260 - 36);
    QTest::mouseClick(&p.control, Qt::LeftButton, {}, QPoint(caption, 12));
    EXPECT_EQ(p.control.TabIndex(), cut);
    EXPECT_GT(p.control.LeftTab(), 0);
    EXPECT_LT(RightOf(p.control.TabRect(cut)), 260);
    EXPECT_EQ(clicked.count(), 2);
}

TEST(CheckPageControl, TheToggleCycleAndAutoEnable)
{
    TPages p({"Muster"});
    TCheckTabSheet& sheet = *p.sheets[0];
    QLineEdit& edit = *p.edits[0];
    auto* panel = new TZanPanel(&sheet); // a panel takes the state as its own flag
    auto* inner = new QLineEdit(panel);
    sheet.SetAutoEnable(true);
    EXPECT_FALSE(edit.isEnabled()); // unchecked: the controls are off
    EXPECT_FALSE(panel->Enabled());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    QSignalSpy clicked(&sheet, &TCheckTabSheet::OnClickCheck);

    struct Step {
        bool allowGrayed;
        TCheckBoxState next;
        bool enabled;
    };
    const Step steps[] = {
        {true, cbGrayed, false},     {true, cbChecked, true}, {true, cbUnchecked, false}, {false, cbChecked, true},
        {false, cbUnchecked, false}, {true, cbGrayed, false}, {false, cbChecked, true}, // grey goes to checked with or
                                                                                        // without AllowGrayed
    };
    int n = 0;
    for (const Step& s : steps) {
        sheet.SetAllowGrayed(s.allowGrayed);
        QTest::mouseClick(&p.control, Qt::LeftButton, {}, p.control.CheckBoxRect(0).center());
        EXPECT_EQ(sheet.CheckBoxState(), s.next) << n;
        EXPECT_EQ(edit.isEnabled(), s.enabled) << n;
        EXPECT_EQ(inner->isEnabled(), s.enabled) << n;
        EXPECT_EQ(clicked.count(), ++n);
    }
    // Setting the state from code enables too, but is no click.
    sheet.SetChecked(false);
    EXPECT_FALSE(edit.isEnabled());
    sheet.SetChecked(true);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(clicked.count(), n);
    // Without AutoEnable the controls stay as they are.
    sheet.SetAutoEnable(false);
    sheet.SetChecked(false);
    EXPECT_TRUE(edit.isEnabled());
    // A disabled page's box does not toggle.
    sheet.setEnabled(false);
    QTest::mouseClick(&p.control, Qt::LeftButton, {}, p.control.CheckBoxRect(0).center());
    EXPECT_EQ(sheet.CheckBoxState(), cbUnchecked);
}

TEST(CheckPageControl, HidingATabRenumbersTheOthers)
{
    TPages p({"A", "B", "C"});
    p.control.SetActivePage(p.sheets[2]);
    p.sheets[1]->SetTabVisible(false);
    EXPECT_EQ(p.control.Tabs().Count(), 2);
    EXPECT_EQ(p.sheets[1]->TabIndex(), -1);
    EXPECT_EQ(p.sheets[2]->TabIndex(), 1);
    EXPECT_EQ(p.control.Tabs().Get(1), QStringLiteral("C"));
    // The active page keeps its place when another page's tab goes or comes.
    EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.control.TabIndex(), 1);
    p.sheets[0]->SetTabVisible(false);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.control.TabIndex(), 0);
    p.sheets[0]->SetTabVisible(true);
    p.sheets[1]->SetTabVisible(true);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.control.TabIndex(), 2);
    // Hiding the active page's tab makes the page now at its tab index active.
    p.control.SetActivePage(p.sheets[1]);
    p.sheets[1]->SetTabVisible(false);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.control.TabIndex(), 1);
}

TEST(CheckPageControl, CtrlTabStepsThroughTheVisibleTabs)
{
    QWidget window;
    auto* control = new TCheckPageControl(&window);
    std::vector<TCheckTabSheet*> sheets;
    QLineEdit* first = nullptr;
    for (const char* caption : {"A", "B", "C"}) {
        auto* sheet = new TCheckTabSheet(control);
        sheet->SetCaption(QString::fromLatin1(caption));
        auto* edit = new QLineEdit(sheet);
        if (!first)
            first = edit;
        sheet->SetPageControl(control);
        sheets.push_back(sheet);
    }
    sheets[1]->SetTabVisible(false);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QSignalSpy changed(control, &TZanCustomTabControl::OnChange);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(control->ActivePage(), sheets[2]); // B has no visible tab
    EXPECT_EQ(changed.count(), 2);               // the tab's selection, then the step itself
    // The focus moved with the page.
    EXPECT_TRUE(sheets[2]->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(control->ActivePage(), sheets[0]); // it wraps round
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(control->ActivePage(), sheets[2]);
    EXPECT_EQ(control->FindNextPage(sheets[2], true, false), sheets[0]);
    EXPECT_EQ(control->FindNextPage(sheets[0], true, false), sheets[1]);
    EXPECT_EQ(control->FindNextPage(nullptr, true, true), sheets[0]);
    EXPECT_EQ(control->FindNextPage(nullptr, false, true), sheets[2]);
}

TEST(CheckPageControl, PageIndexMovesThePageAndItsTab)
{
    TPages p({"A", "B", "C"});
    p.control.SetActivePage(p.sheets[0]);
    p.sheets[0]->SetPageIndex(2);
    EXPECT_EQ(p.control.Page(2), p.sheets[0]);
    EXPECT_EQ(p.control.Tabs().Get(2), QStringLiteral("A"));
    EXPECT_EQ(p.control.Tabs().Get(0), QStringLiteral("B"));
    EXPECT_EQ(p.control.TabIndex(), 2); // the selection moved with its page
    EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);

    const struct {
        int value;
        const char* message;
    } bad[] = {
        {3, "3 ist ein ungültiger Wert für PageIndex. PageIndex muß zwischen 0 und 2 liegen"},
        {-1, "-1 ist ein ungültiger Wert für PageIndex. PageIndex muß zwischen 0 und 2 liegen"},
    };
    for (const auto& b : bad) {
        try {
            p.sheets[1]->SetPageIndex(b.value);
            ADD_FAILURE() << b.value;
        } catch (const EListError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(b.message));
        }
    }
    EXPECT_EQ(p.sheets[1]->PageIndex(), 0);
    // Without a control nothing happens.
    TCheckTabSheet loose;
    loose.SetPageIndex(7);
    EXPECT_EQ(loose.PageIndex(), -1);
}

TEST(CheckPageControl, RemovingPages)
{
    TPages p({"A", "B", "C"});
    p.control.SetActivePage(p.sheets[1]);
    delete p.sheets[1]; // the next page takes over
    EXPECT_EQ(p.control.PageCount(), 2);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[2]);
    EXPECT_EQ(p.control.Tabs().Count(), 2);
    p.sheets[2]->SetPageControl(nullptr);
    EXPECT_EQ(p.control.ActivePage(), p.sheets[0]);
    EXPECT_FALSE(p.sheets[2]->isVisible());
    delete p.sheets[0];
    EXPECT_EQ(p.control.ActivePage(), nullptr);
    EXPECT_EQ(p.control.TabIndex(), -1);
    // The loose page joins another control.
    TPages other({"X"});
    p.sheets[2]->SetPageControl(&other.control);
    EXPECT_EQ(other.control.PageCount(), 2);
    EXPECT_EQ(p.sheets[2]->parentWidget(), &other.control);
}

TEST(CheckPageControl, LooksAsItShould)
{
    TPages p({"Linienfüllung", "Inverse Füllung", "Überlagerte Linien"}, 360);
    p.sheets[0]->SetChecked(true);
    p.sheets[1]->SetCheckBoxState(cbGrayed);
    p.sheets[2]->SetShowCheckbox(false);
    p.control.SetActivePage(p.sheets[1]);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.control.setFont(font);
    const QImage image = p.control.grab().toImage();
    EXPECT_TRUE(TestSupport::MatchesReference(image, QStringLiteral("controls/checkpages"), 16, 0.01));
}
