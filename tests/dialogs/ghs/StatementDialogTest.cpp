// The statement reference dialog: references parsed and built, the categories of each table, the
// shown text with its values, a category change that keeps the statement, the ways out, and the
// characters a reference reserves kept out of the values, typed or pasted.
#include "base/ModalForm.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/ghs/CLP_GHS_SaetzeDlg.h"
#include "fields/ghs/TWK_CLP_GHS_Saetze.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The lookup matches on both name and class, so a widget of the right name but another type counts
// as a miss. A miss is recorded as a non-fatal failure with the name in the message, and the
// caller still receives null.
template <class W>
W* Child(QWidget& d, const char* name)
{
    W* w = d.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Collects the entries in list order, so comparing the result checks order and number of the
// categories as well as their texts.
QStringList Categories(TDlgCLP_GHS_Saetze& d)
{
    auto* box = Child<TDataComboBox>(d, "CBKategorien");
    QStringList items;
    for (int i = 0; i < box->ItemCount(); ++i)
        items << box->ItemString(i);
    return items;
}

// Runs the dialog through Execute with the steps, then the button given (or none).
bool RunStatements(QString& reference, bool hazard, const std::function<void(TDlgCLP_GHS_Saetze&)>& steps,
                   const char* button = "BtnUebernehmen")
{
    // The hook has to be set before Execute, because Execute returns only after the dialog has
    // closed: steps and final click run from inside that call. The cast relies on no other dialog
    // being shown while this hook is active.
    SetModalHook([&](QDialog& shown) {
        auto& d = static_cast<TDlgCLP_GHS_Saetze&>(shown);
        steps(d);
        // An ASSERT that fails inside the steps only leaves the steps function, so this click
        // still comes and the dialog still closes.
        QTest::mouseClick(Child<QPushButton>(d, button), Qt::LeftButton);
    });
    const bool result = TDlgCLP_GHS_Saetze::Execute(reference, hazard);
    // The hook captures the arguments of this call by reference, so it must not stay set after
    // they are gone.
    SetModalHook(nullptr);
    return result;
}

class StatementDialog : public ::testing::Test {
protected:
    // Runs within one test share the dialog instance and the choices left in it; freeing it here
    // makes the next test start with a new one.
    ~StatementDialog() override { TDlgCLP_GHS_Saetze::FreeInstance(); }
};

TEST(StatementRef, ParsesAndBuilds)
{
    struct TCase {
        const char* Reference;
        const char* Code;
        const char* Value1;
        const char* Value2;
    };
    // Only the first two bars separate values: "[P413|1|2|3]" gives "1" and then "2|3" with its
    // bar kept. "[P378|]" and "[H350]" both parse to empty values, so the result does not tell
    // whether a bar was there.
    const TCase cases[] = {{"[P413|1000|25]", "P413", "1000", "25"},
                           {"[P378|]", "P378", "", ""},
                           {"[H350]", "H350", "", ""},
                           {"[P413||25]", "P413", "", "25"},
                           {"[P413|1|2|3]", "P413", "1", "2|3"}};
    for (const TCase& c : cases) {
        QString code, v1, v2;
        EXPECT_TRUE(ParseStatementRef(c.Reference, code, v1, v2)) << c.Reference;
        EXPECT_EQ(code, c.Code);
        EXPECT_EQ(v1, c.Value1);
        EXPECT_EQ(v2, c.Value2);
    }
    // The outputs start filled to show that a failed parse empties all three instead of leaving
    // old contents behind.
    QString code = "x", v1 = "y", v2 = "z";
    EXPECT_FALSE(ParseStatementRef(QString(), code, v1, v2));
    EXPECT_TRUE(code.isEmpty() && v1.isEmpty() && v2.isEmpty());
    // One "|" per placeholder of the statement, values as they are, even empty.
    EXPECT_EQ(BuildStatementRef(FindStatement("P413"), "1000", "25"), "[P413|1000|25]");
    // The statement decides the number of bars, not the arguments: P378 has one placeholder, so
    // the second value is dropped, and H350 below has none and drops both.
    EXPECT_EQ(BuildStatementRef(FindStatement("P378"), "", "unused"), "[P378|]");
    EXPECT_EQ(BuildStatementRef(FindStatement("H350"), "a", "b"), "[H350]");
    EXPECT_EQ(BuildStatementRef(nullptr, "a", "b"), "");
}

TEST(StatementRef, TheShownTextHasNoHyphenMarksAndItsValuesFilled)
{
    const TGHSSatz* p413 = FindStatement("P413");
    const TGHSSatz* p220 = FindStatement("P220");
    const TGHSSatz* p378 = FindStatement("P378");
    // The pointers are dereferenced below, so a missing table entry has to end the test here.
    ASSERT_TRUE(p413 && p220 && p378);
    // The space between 25 and the degree sign is a no-break space; an ordinary blank in the
    // expected text would not match.
    EXPECT_EQ(
        ExpandStatementText(*p413, "1000", "25"),
        QString::fromUtf8("Schüttgut in Mengen von mehr als 1000 kg bei Temperaturen nicht über 25\u00A0°C lagern."));
    EXPECT_EQ(ExpandStatementText(*p220, "", ""),
              QString::fromUtf8("Von Kleidung/brennbaren Materialien fernhalten/entfernt lagern."))
        << "\"/%s\" goes with an empty value, the slash after it stays";
    // A placeholder that does not hang on a slash cannot simply vanish like the one in P220, so
    // question marks hold its place until a value is given.
    EXPECT_EQ(ExpandStatementText(*p378, "", ""), QString::fromUtf8("??? zum Löschen verwenden."));
    EXPECT_EQ(ExpandStatementText(*p378, "Sand", ""), QString::fromUtf8("Sand zum Löschen verwenden."));
    // These three characters delimit a reference. A bar inside a value would shift the rest into
    // the next value when the reference is parsed again.
    EXPECT_EQ(StripReferenceChars("a]b|c[d"), "abcd");
}

TEST_F(StatementDialog, AReferenceToP413OpensOnItsCategoryWithBothValues)
{
    QString reference = "[P413|1000|25]";
    // Passing false selects the P mode. Nothing is edited in the steps, so the run also proves
    // that reading a reference and writing it back gives the same string.
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_EQ(d.windowTitle(), "P-Satz ändern ...");
        ASSERT_NE(d.Current(), nullptr);
        EXPECT_EQ(d.Current()->Code, "P413");
        EXPECT_TRUE(Child<QRadioButton>(d, "RBAlleKategorien")->isChecked());
        auto* categories = Child<TDataComboBox>(d, "CBKategorien");
        // With all categories on offer the box is locked, yet it still shows the category of the
        // current statement.
        EXPECT_FALSE(categories->isEnabled());
        EXPECT_EQ(categories->GetValue(), 4);
        EXPECT_EQ(Categories(d),
                  QStringList({"Kategorie 1", "Kategorie 2", "Kategorie 3", "Kategorie 4", "Kategorie 5"}));
        // isHidden asks for the widget's own flag, whereas isVisible would also depend on the
        // parents and the page being shown.
        EXPECT_TRUE(Child<QWidget>(d, "PnHSaetze")->isHidden()) << "no H/EUH choice in the P mode";
        EXPECT_EQ(Child<QLineEdit>(d, "EdtZusatz1")->text(), "1000");
        EXPECT_EQ(Child<QLineEdit>(d, "EdtZusatz2")->text(), "25");
        EXPECT_FALSE(Child<QWidget>(d, "PnZusatz2")->isHidden());
        EXPECT_EQ(Child<QLabel>(d, "LbZusatz1")->text(), "Maximales Lagergewicht:");
        // The compared piece stops right after 25, before the no-break space, so a plain literal
        // is enough.
        EXPECT_TRUE(Child<QLabel>(d, "TxtSatz")->text().contains("mehr als 1000 kg bei Temperaturen nicht über 25"));
        EXPECT_EQ(Child<QComboBox>(d, "CBSaetze")->currentText(), "P413");
    }));
    EXPECT_EQ(reference, "[P413|1000|25]");
}

TEST_F(StatementDialog, EmptyValuesDropTheSlashPlaceholderOrShowQuestionMarks)
{
    QString reference = "[P220|]";
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_EQ(Child<QLabel>(d, "TxtSatz")->text(),
                  "Von Kleidung/brennbaren Materialien fernhalten/entfernt lagern.");
        // P220 has a single placeholder, so only the first value panel is offered.
        EXPECT_TRUE(Child<QWidget>(d, "PnZusatz2")->isHidden());
    }));
    EXPECT_EQ(reference, "[P220|]");
    reference = "[P378|]";
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_EQ(Child<QLabel>(d, "TxtSatz")->text(), "??? zum Löschen verwenden.");
    }));
    EXPECT_EQ(reference, "[P378|]") << "the empty value is still written";
}

TEST_F(StatementDialog, HazardModeFollowsTheCodeAndOffersItsCategories)
{
    QString reference = "[EUH014]";
    // Passing true selects the hazard mode, where the prefix of the code decides which of the two
    // tables is chosen: EUH here, H in the next run.
    ASSERT_TRUE(RunStatements(reference, true, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_EQ(d.windowTitle(), "H- bzw. EUH-Satz ändern ...");
        EXPECT_FALSE(Child<QWidget>(d, "PnHSaetze")->isHidden());
        EXPECT_TRUE(Child<QRadioButton>(d, "RBEUHSaetze")->isChecked());
        EXPECT_EQ(Categories(d), QStringList({"Kategorie 0", "Kategorie 2", "Kategorie 4"}));
        EXPECT_TRUE(Child<QWidget>(d, "PnZusatz1")->isHidden());
    }));
    EXPECT_EQ(reference, "[EUH014]");
    // The H table: its categories, and the choice stays for a call without a code.
    reference = "[H350]";
    ASSERT_TRUE(RunStatements(reference, true, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "RBHSaetze")->isChecked());
        EXPECT_EQ(Categories(d), QStringList({"Kategorie 2", "Kategorie 3", "Kategorie 4"}));
        // The value is the category and not the list position: this list has three entries, so a
        // position of 3 could not exist.
        EXPECT_EQ(Child<TDataComboBox>(d, "CBKategorien")->GetValue(), 3);
    }));
    // This run depends on the one before it: without a code to follow, the shared instance keeps
    // the H table that "[H350]" selected. Reordering the runs would change what is checked here.
    reference.clear();
    ASSERT_TRUE(RunStatements(reference, true, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_EQ(d.windowTitle(), "H- bzw. EUH-Satz einfügen ...");
        EXPECT_TRUE(Child<QRadioButton>(d, "RBHSaetze")->isChecked());
        EXPECT_EQ(d.Current(), nullptr);
    }));
    EXPECT_EQ(reference, "") << "no statement chosen: an empty reference";
}

TEST_F(StatementDialog, AnUnknownCodeGivesNoStatementAndAnEmptyReference)
{
    // The reference is well formed and its values are taken over; only the lookup of the code
    // fails. Accepting still returns true, so a caller can get success together with an empty
    // reference.
    QString reference = "[P999|a|b]";
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        EXPECT_EQ(d.Current(), nullptr);
        EXPECT_TRUE(Child<QLabel>(d, "TxtSatz")->text().isEmpty());
        EXPECT_TRUE(Child<QWidget>(d, "PnZusatz1")->isHidden());
        EXPECT_EQ(Child<QLineEdit>(d, "EdtZusatz1")->text(), "a") << "the values wait in the hidden edits";
    }));
    EXPECT_EQ(reference, "");
}

TEST_F(StatementDialog, AnotherCategoryKeepsTheStatement)
{
    QString reference = "[P413|1000|25]";
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        QTest::mouseClick(Child<QRadioButton>(d, "RBNurKategorie"), Qt::LeftButton);
        auto* categories = Child<TDataComboBox>(d, "CBKategorien");
        EXPECT_TRUE(categories->isEnabled());
        categories->setFocus();
        // A key press changes the box the way a user would, here from category 4 to the first
        // entry, category 1.
        QTest::keyClick(categories, Qt::Key_Home);
        EXPECT_EQ(categories->GetValue(), 1);
        auto* statements = Child<QComboBox>(d, "CBSaetze");
        EXPECT_TRUE(statements->count() > 0);
        EXPECT_TRUE(statements->itemText(0).startsWith("P1"));
        // The current statement is kept apart from the selection of the list: the list has nothing
        // selected while Current still gives P413.
        EXPECT_EQ(statements->currentIndex(), -1) << "P413 is not in the list";
        ASSERT_NE(d.Current(), nullptr);
        EXPECT_EQ(d.Current()->Code, "P413");
        // Choosing another statement makes it current.
        statements->setFocus();
        QTest::keyClick(statements, Qt::Key_Home);
        EXPECT_EQ(d.Current()->Code, statements->itemText(0));
    }));
    // Only the start is compared, because the number of bars after the code depends on which
    // statement comes first in the category.
    EXPECT_TRUE(reference.startsWith("[P1")) << reference.toStdString();
}

TEST_F(StatementDialog, TheTextFollowsTheItemUnderTheMouseInTheOpenList)
{
    QString reference = "[P413|1000|25]";
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        auto* list = Child<QComboBox>(d, "CBSaetze");
        auto* text = Child<QLabel>(d, "TxtSatz");
        const QString shown = text->text();
        list->showPopup();
        // Picks a neighbour that differs from the current entry: position 5 gives 4, while
        // position 0 has nothing above it and gives 1.
        const int other = list->currentIndex() > 0 ? list->currentIndex() - 1 : 1;
        // The signal is emitted directly instead of moving the mouse, so the test does not depend
        // on the popup's geometry.
        Q_EMIT list->highlighted(other);
        // The statement under the mouse is previewed with the values already typed for the current
        // one.
        EXPECT_EQ(text->text(), ExpandStatementText(*FindStatement(list->itemText(other)), "1000", "25"));
        EXPECT_NE(text->text(), shown);
        list->hidePopup();
        EXPECT_EQ(text->text(), shown) << "closed without a choice: the current statement again";
        EXPECT_EQ(d.Current()->Code, "P413");
    }));
}

TEST_F(StatementDialog, VerwerfenReturnsFalseAndLeavesTheText)
{
    QString reference = "[P413|1000|25]";
    EXPECT_FALSE(RunStatements(
        reference, false,
        [](TDlgCLP_GHS_Saetze& d) {
            // A real edit comes before the exit, otherwise an unchanged reference would prove
            // nothing about discarding.
            auto* edit = Child<QLineEdit>(d, "EdtZusatz1");
            edit->setFocus();
            QTest::keyClicks(edit, "0");
        },
        "BtnVerwerfen"));
    EXPECT_EQ(reference, "[P413|1000|25]");
}

TEST_F(StatementDialog, ReservedCharactersNeverReachTheValues)
{
    QString reference = "[P413|1000|25]";
    ASSERT_TRUE(RunStatements(reference, false, [](TDlgCLP_GHS_Saetze& d) {
        auto* first = Child<QLineEdit>(d, "EdtZusatz1");
        first->setFocus();
        first->selectAll();
        // The selection makes the typed text replace "1000". The brackets are lost on input, while
        // the blanks stay in the edit and are cut only when the value is read, so " 50 " gives
        // "50".
        QTest::keyClicks(first, " 5[0] ");
        EXPECT_EQ(first->text(), " 50 ") << "typed brackets are swallowed";
        EXPECT_EQ(d.Value1(), "50") << "blanks around the value go";
        auto* second = Child<QLineEdit>(d, "EdtZusatz2");
        second->setFocus();
        second->selectAll();
        // Pasted text arrives in one piece and not key by key, so it needs its own check: "a]b|c"
        // loses the bracket and the bar and becomes "abc".
        QApplication::clipboard()->setText("a]b|c");
        QTest::keyClick(second, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(second->text(), "abc");
        EXPECT_EQ(d.Value2(), "abc");
        EXPECT_TRUE(Child<QLabel>(d, "TxtSatz")->text().contains("mehr als 50 kg"));
    }));
    EXPECT_EQ(reference, "[P413|50|abc]");
    // The clipboard belongs to the whole application and would otherwise carry this text into
    // later tests.
    QApplication::clipboard()->clear();
}

} // namespace
