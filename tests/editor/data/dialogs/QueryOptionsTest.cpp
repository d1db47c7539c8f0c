// The query options: stored conditions open in their rows, the rows stay contiguous when one is
// cleared, the sort keys' rules, "&Alle löschen" per page, OK storing and rebuilding the record
// list, Cancel changing nothing.
#include "editor/data/TWK_DQOptionenDlg.h"

#include "DialogScript.h"
#include "DocumentFakes.h"
#include "datasources/TWK_Seriendruck.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The name is a QString here because most names are put together from a base and a row number. A
// miss is recorded as a failure and returned as null.
template <class T>
T* Child(QWidget& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// Rows count from 1 as in the object names: "CBFeld" and 3 give "CBFeld3", which belongs to
// FilterConditions[2].
QComboBox* Combo(QWidget& dialog, const char* name, int row)
{
    return Child<QComboBox>(dialog, QStringLiteral("%1%2").arg(QLatin1String(name)).arg(row));
}

// Chooses an item as the user does.
void Choose(QComboBox* combo, int item)
{
    // Setting the index in code does not emit activated, which Qt reserves for a choice by the
    // user, so the signal is sent by hand for a dialog that listens to it.
    combo->setCurrentIndex(item);
    Q_EMIT combo->activated(item);
}

// The test document and the modal hook are members and so exist before the data source is started;
// they also outlast its end in the destructor body.
class QueryOptions : public ::testing::Test {
protected:
    QueryOptions()
    {
        // Has to come first: SeriendruckInfo is dereferenced in the next line.
        TWK_SeriendruckStart();
        TSeriendruckInfo& s = *SeriendruckInfo;
        // These positions are the column numbers used in conditions and sort keys: 0 Name, 1 Ort,
        // 2 PLZ, 3 Alter. In the combo boxes each is one higher, as item 0 is the empty one.
        s.InitTextSource({"Name", "Ort", "PLZ", "Alter"});
        const char* rows[][4] = {
            {"Meier", "Bonn", "53111", "40"}, {"Kurz", "Kiel", "24103", "7"}, {"Abel", "Bonn", "53113", "12"}};
        for (const auto& row : rows) {
            // The appended record becomes the current one, which the SetCell calls below rely on
            // to fill the right row.
            s.AppendRecord();
            for (int f = 0; f < 4; ++f)
                s.SetCell(s.CurrentRecord(), f, QString::fromUtf8(row[f]));
        }
        s.BuildRecordList();
        // From here on Modified() shows only what a dialog did to the document.
        T.Doc.MarkSaved();
    }
    ~QueryOptions() override { TWK_SeriendruckEnd(); }

    TSeriendruckInfo& Source() { return *SeriendruckInfo; }
    // Name not empty, and Ort equal to Bonn, or Alter greater than 10. Each entry holds column,
    // comparison, value and the join to the row before it; the first has nothing before it, so its
    // join is 0.
    void ThreeConditions()
    {
        Source().FilterConditions[0] = {0, cmpNotEmpty, QString(), 0};
        Source().FilterConditions[1] = {1, cmpEqual, QStringLiteral("Bonn"), jnUnd};
        Source().FilterConditions[2] = {3, cmpGreater, QStringLiteral("10"), jnOder};
    }

    DocFakes::TestDocument T;
    DialogScript Modal;
};

TEST_F(QueryOptions, StoredConditionsOpenInTheirRowsAndTheNextRowIsOpen)
{
    ThreeConditions();
    Modal.Script = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Seriendruck-Optionen");
        // The stored columns 0, 1 and 3 plus one for the empty item; row 4 is the open row and
        // shows the empty item.
        const int items[] = {1, 2, 4, 0};
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(Combo(d, "CBFeld", row)->currentIndex(), items[row - 1]) << row;
            EXPECT_TRUE(Combo(d, "CBFeld", row)->isEnabled()) << row;
        }
        EXPECT_EQ(Combo(d, "CBComp", 1)->currentText(), "ist nicht leer");
        EXPECT_EQ(Combo(d, "CBComp", 3)->currentText(), "Größer");
        EXPECT_EQ(Child<QLineEdit>(d, "EdtValue2")->text(), "Bonn");
        EXPECT_EQ(Combo(d, "CBOpp", 3)->currentText(), "Oder");
        // The open row already offers its join with "Und" as the default, but comparison and value
        // stay locked until a field is chosen. Rows after it are locked completely, so no gap can
        // arise between conditions.
        EXPECT_EQ(Combo(d, "CBOpp", 4)->currentText(), "Und");
        EXPECT_TRUE(Combo(d, "CBOpp", 4)->isEnabled());
        EXPECT_FALSE(Combo(d, "CBComp", 4)->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(d, "EdtValue4")->isEnabled());
        EXPECT_FALSE(Combo(d, "CBFeld", 5)->isEnabled());
        EXPECT_FALSE(Combo(d, "CBOpp", 5)->isEnabled());
        EXPECT_EQ(Combo(d, "CBFeld", 1)->itemText(0), "") << "the empty item shows empty in the closed box";
        QTest::mouseClick(Child<QPushButton>(d, "BtnCancel"), Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgDQOptionen::Execute(nullptr, &T.Doc));
}

TEST_F(QueryOptions, ClearingRowOneMovesTheRowsBelowUp)
{
    ThreeConditions();
    Modal.Script = [&](QDialog& d) {
        // Emptying row 1 pulls the others up: Bonn goes from row 2 to row 1 and Alter from row 3
        // to row 2, each with its comparison and value. Row 3 becomes the open one.
        Choose(Combo(d, "CBFeld", 1), 0);
        EXPECT_EQ(Combo(d, "CBFeld", 1)->currentIndex(), 2);
        EXPECT_EQ(Combo(d, "CBComp", 1)->currentText(), "Gleich");
        EXPECT_EQ(Child<QLineEdit>(d, "EdtValue1")->text(), "Bonn");
        EXPECT_EQ(Combo(d, "CBFeld", 2)->currentIndex(), 4);
        // Row 2 had "Und" before; the "Oder" arrived together with the Alter condition.
        EXPECT_EQ(Combo(d, "CBOpp", 2)->currentText(), "Oder");
        EXPECT_EQ(Combo(d, "CBFeld", 3)->currentIndex(), 0);
        EXPECT_TRUE(Combo(d, "CBFeld", 3)->isEnabled());
        EXPECT_FALSE(Combo(d, "CBComp", 3)->isEnabled());
        EXPECT_FALSE(Combo(d, "CBFeld", 4)->isEnabled());
        // A field chosen in the open row opens the next one.
        Choose(Combo(d, "CBFeld", 3), 3);
        EXPECT_EQ(Combo(d, "CBComp", 3)->currentText(), "Gleich");
        EXPECT_TRUE(Combo(d, "CBFeld", 4)->isEnabled());
        Child<QLineEdit>(d, "EdtValue3")->setText("53113");
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDQOptionen::Execute(nullptr, &T.Doc));
    const auto& c = Source().FilterConditions;
    // The Bonn condition was stored with jnUnd. Now that it is the first, its join is written as
    // 0.
    EXPECT_EQ(c[0], (TFilterCondition{1, cmpEqual, "Bonn", 0}));
    EXPECT_EQ(c[1], (TFilterCondition{3, cmpGreater, "10", jnOder}));
    // Row 3 keeps its own join: the rows moved up, not the joins below them.
    EXPECT_EQ(c[2], (TFilterCondition{2, cmpEqual, "53113", jnOder}));
    // A column of -1 marks an unused entry and ends the list of conditions.
    EXPECT_EQ(c[3].CondColumn, -1);
    EXPECT_TRUE(T.Doc.Modified());
    // Bonn and (Alter > 10 or PLZ = 53113): Meier and Abel.
    EXPECT_EQ(Source().FilteredRecords(), (std::vector<std::int32_t>{0, 2}));
}

TEST_F(QueryOptions, SortKeysFollowTheirRules)
{
    Modal.Script = [&](QDialog& d) {
        // Group boxes are found in the order of their creation, so index 1 is the one of key 2.
        // value() gives null instead of reading past the end when there are fewer.
        auto* key2 = d.findChildren<QGroupBox*>().value(1);
        ASSERT_NE(key2, nullptr);
        EXPECT_FALSE(key2->isEnabled()) << "key 2 waits for key 1";
        Choose(Child<QComboBox>(d, "CBSort1"), 1);
        EXPECT_TRUE(key2->isEnabled());
        Child<QRadioButton>(d, "RBSortDesc1")->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDQOptionen::Execute(nullptr));
    // Item 1 is column 0, and the second value is the direction: 1 for descending, 0 for
    // ascending.
    EXPECT_EQ(Source().SortKeys[0], (TSortKey{0, 1}));
    // The records were entered in descending order of name already, so the sorted list is 0, 1, 2;
    // an ascending sort would give 2, 1, 0.
    EXPECT_EQ(Source().FilteredRecords(), (std::vector<std::int32_t>{0, 1, 2})) << "Meier, Kurz, Abel";

    // Key 1 emptied: key 2 moves up with its direction.
    Source().SortKeys[0] = {1, 0};
    Source().SortKeys[1] = {3, 1};
    // A script is used up by the dialog it ran for, so the second Execute needs a new one.
    Modal.Script = [&](QDialog& d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "RBSortDesc2")->isChecked());
        // Column 3, descending, moves from key 2 into key 1: the box shows item 4 and the
        // direction comes along. Key 2 is left empty and ascending.
        Choose(Child<QComboBox>(d, "CBSort1"), 0);
        EXPECT_EQ(Child<QComboBox>(d, "CBSort1")->currentIndex(), 4);
        EXPECT_TRUE(Child<QRadioButton>(d, "RBSortDesc1")->isChecked());
        EXPECT_EQ(Child<QComboBox>(d, "CBSort2")->currentIndex(), 0);
        EXPECT_TRUE(Child<QRadioButton>(d, "RBSortAsc2")->isChecked());
        EXPECT_FALSE(d.findChildren<QGroupBox*>().value(1)->isEnabled());
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDQOptionen::Execute(nullptr));
    EXPECT_EQ(Source().SortKeys[0], (TSortKey{3, 1}));
    EXPECT_EQ(Source().SortKeys[1].KeyColumn, -1);
}

TEST_F(QueryOptions, ClearAllWorksOnTheShownPage)
{
    ThreeConditions();
    Source().SortKeys[0] = {0, 1};
    Modal.Script = [&](QDialog& d) {
        // The dialog opens on the page of conditions, so this click clears only those.
        QTest::mouseClick(Child<QPushButton>(d, "BtnLoeschen"), Qt::LeftButton);
        // Row 1 becomes the open row with its empty item selected; the locked rows below have no
        // item selected at all, hence -1.
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(Combo(d, "CBFeld", row)->currentIndex(), row == 1 ? 0 : -1) << row;
        EXPECT_FALSE(Combo(d, "CBFeld", 2)->isEnabled());
        EXPECT_EQ(Child<QComboBox>(d, "CBSort1")->currentIndex(), 1) << "the sort page keeps its keys";
        Child<QTabWidget>(d, "PCOptionen")->setCurrentIndex(1);
        QTest::mouseClick(Child<QPushButton>(d, "BtnLoeschen"), Qt::LeftButton);
        EXPECT_EQ(Child<QComboBox>(d, "CBSort1")->currentIndex(), 0);
        EXPECT_TRUE(Child<QRadioButton>(d, "RBSortAsc1")->isChecked());
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDQOptionen::Execute(nullptr));
    // The count does not tell what the entries hold: it is 0 here although entry 1 still has its
    // value, so entries after the first empty one must not be read as active.
    EXPECT_EQ(Source().ActiveConditionCount(), 0);
    EXPECT_EQ(Source().SortKeys[0].KeyColumn, -1);
    EXPECT_EQ(Source().FilterConditions[1].CondValue, "Bonn") << "conditions behind the first empty row stay";
}

TEST_F(QueryOptions, CancelKeepsEverythingAndAnExcludedRecordGoesToPositionZero)
{
    ThreeConditions();
    Source().BuildRecordList();
    // Copies, since the dialog works with the same global source that is compared afterwards.
    const auto conditions = Source().FilterConditions;
    const auto keys = Source().SortKeys;
    Modal.Script = [&](QDialog& d) {
        Choose(Combo(d, "CBFeld", 1), 0);
        Choose(Child<QComboBox>(d, "CBSort1"), 2);
        // Both pages have changes waiting at this point; Escape has to drop them together and
        // leave the document unmodified.
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    EXPECT_FALSE(TDlgDQOptionen::Execute(nullptr, &T.Doc));
    EXPECT_EQ(Source().FilterConditions, conditions);
    EXPECT_EQ(Source().SortKeys, keys);
    EXPECT_FALSE(T.Doc.Modified());

    // The current record (Kurz, position 1 of all) is excluded by the new filter: position 0.
    Source().ClearQuery();
    Source().BuildRecordList();
    // Without conditions or sort keys the list holds all three records in their stored order, so
    // position 1 is Kurz.
    Source().SetCurrentPos(1);
    Modal.Script = [&](QDialog& d) {
        // Item 2 is column 1, Ort. The comparison is left at its default, "Gleich", so the filter
        // keeps Meier and Abel.
        Choose(Combo(d, "CBFeld", 1), 2);
        Child<QLineEdit>(d, "EdtValue1")->setText("Bonn");
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDQOptionen::Execute(nullptr));
    EXPECT_EQ(Source().GetFilteredCount(), 2);
    // Kurz has no position in the new list. The position goes back to the start, which is Meier,
    // instead of staying at 1 and pointing to Abel.
    EXPECT_EQ(Source().CurrentPos(), 0);
}

} // namespace
