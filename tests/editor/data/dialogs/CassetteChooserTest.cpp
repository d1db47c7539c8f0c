// The cassette file chooser (only "K_*.hwd", sorted by prefix or digits, own or sibling folder,
// which becomes the cassette folder) and the cassette selection for video labels (files or the
// media of a database by their record; stale names dropped on "Übernehmen" only).
#include "editor/data/KassOpenDlg.h"

#include "DialogScript.h"
#include "base/DataFolders.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/print/PrintEngine.h"
#include "platform/gdiplus/GpImage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks a widget up by its object name, at any depth below the parent. A miss is recorded with the
// name as a non-fatal failure, and the null pointer still goes back to callers, which use it at
// once. The names here must therefore match the object names the dialogs set.
template <class T>
T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// An empty file is enough, because these tests look at file names only. The ASSERT leaves just
// this helper; the calling test runs on.
void Touch(const QString& folder, const QString& name)
{
    QFile f(folder + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Returns the texts in row order, so a comparison checks the sorting as well as the contents.
QStringList Items(QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// CassetteFolder is global, so each test gets it pointed at its own temporary folder, with the
// trailing slash the later comparisons expect. The old value is put back in the destructor body,
// which runs before the members are destroyed, so the global no longer names the temporary folder
// when that is removed.
class CassetteChooser : public ::testing::Test {
protected:
    CassetteChooser() : FOldFolder(CassetteFolder) { CassetteFolder = Own.path() + u'/'; }
    ~CassetteChooser() override { CassetteFolder = FOldFolder; }

    QTemporaryDir Own;
    QTemporaryDir Sibling;
    // A test assigns Script before it calls Execute. The script receives the open dialog and ends
    // by closing it with a button or Escape; a second run needs its own script.
    DialogScript Modal;

private:
    QString FOldFolder;
};

TEST_F(CassetteChooser, ListsOnlyCassetteFilesSortedByPrefixOrByDigits)
{
    // The first four names must pass: "K_a3" and "k_c5.HWD" show that case does not matter. The
    // other three fail for one reason each: wrong prefix, nothing between prefix and extension,
    // wrong extension.
    for (const char* name : {"K_A10.hwd", "K_B2.hwd", "K_a3.hwd", "k_c5.HWD", "X_D1.hwd", "K_.hwd", "K_E1.txt"})
        Touch(Own.path(), QString::fromLatin1(name));
    TDlgKassOpen dialog(Own.path(), QString(), false);
    auto* list = Child<QListWidget>(dialog, "LVKassetten");
    // Captions lose "K_" and the extension. Letters compare without regard to case, so "a3" stands
    // before "B2"; a case-sensitive order would give A10, B2, a3, c5. Digits count as text here,
    // which puts "A10" before "a3".
    EXPECT_EQ(Items(list), (QStringList{"A10", "a3", "B2", "c5"})) << "a file without \"K_\" is not listed";
    // The empty sibling path hides the check box. The dialog is not shown in this test, so
    // isVisible() would be false for every widget; isHidden() tells whether this one was hidden
    // explicitly.
    EXPECT_TRUE(Child<QCheckBox>(dialog, "CBHuellenwerk")->isHidden());
    EXPECT_FALSE(Child<QPushButton>(dialog, "BtnOK")->isEnabled());
    QTest::mouseClick(Child<QRadioButton>(dialog, "RBZiffern"), Qt::LeftButton);
    // The click sorts the list again by the number's value: 2, 3, 5, 10. Compared as text, "A10"
    // would come first.
    EXPECT_EQ(Items(list), (QStringList{"B2", "a3", "c5", "A10"}));

    // Each case exercises the comparison without a dialog. "B7" and "A7" have equal numbers, so
    // the text decides. For "b01", "B1", "a2" the values are 1, 1, 2, which keeps "a2" last
    // although it is first by text.
    const struct {
        QStringList Names;
        bool ByDigits;
        QStringList Order;
    } cases[] = {
        {{"B7", "A7"}, false, {"A7", "B7"}},
        {{"B7", "A7"}, true, {"A7", "B7"}},
        {{"X", "A1"}, true, {"X", "A1"}}, // no trailing digits: 0
        {{"b01", "B1", "a2"}, true, {"b01", "B1", "a2"}},
    };
    for (const auto& c : cases) {
        QStringList sorted = c.Names;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const QString& a, const QString& b) { return CassetteCaptionLess(a, b, c.ByDigits); });
        EXPECT_EQ(sorted, c.Order) << c.Names.join(' ').toStdString() << " " << c.ByDigits;
    }
}

TEST_F(CassetteChooser, AChoiceInTheSiblingFolderMakesItTheCassetteFolder)
{
    Touch(Own.path(), "K_OWN1.hwd");
    Touch(Sibling.path(), "K_VHS0042.hwd");
    // Goes in and comes out of Execute: false makes the dialog open on the own folder, and after
    // OK it tells which folder was used.
    bool useSibling = false;
    QString file;
    Modal.Script = [&](QDialog& d) {
        auto* list = Child<QListWidget>(d, "LVKassetten");
        auto* check = Child<QCheckBox>(d, "CBHuellenwerk");
        EXPECT_EQ(check->text(), "Kassetten aus Zandt's Huellenwerk verwenden:");
        EXPECT_FALSE(check->isHidden());
        EXPECT_EQ(Items(list), QStringList{"OWN1"});
        // Ticking the box has to refill the list at once, because the next line already reads the
        // sibling's files. Items fetched before this point must not be used afterwards.
        check->setChecked(true);
        EXPECT_EQ(Items(list), QStringList{"VHS0042"});
        list->item(0)->setSelected(true);
        EXPECT_TRUE(Child<QPushButton>(d, "BtnOK")->isEnabled());
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgKassOpen::Execute(Own.path(), Sibling.path(), useSibling, file));
    EXPECT_EQ(file, "K_VHS0042.hwd");
    EXPECT_TRUE(useSibling);
    EXPECT_EQ(CassetteFolder, Sibling.path() + u'/');
    // The file exists only in the sibling folder, so this lookup depends on the folder change
    // checked above.
    EXPECT_FALSE(CassetteFilePath(file).isEmpty());

    // Cancel changes neither the flag nor the folder; without a sibling folder the flag stays.
    Modal.Script = [&](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    EXPECT_FALSE(TDlgKassOpen::Execute(Own.path(), Sibling.path(), useSibling, file));
    EXPECT_EQ(CassetteFolder, Sibling.path() + u'/');
    Modal.Script = [&](QDialog& d) {
        Child<QListWidget>(d, "LVKassetten")->item(0)->setSelected(true);
        QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    };
    // useSibling is still true from the first run, but with an empty sibling path the list shows
    // the own folder. OK then moves CassetteFolder back to it and leaves the flag alone.
    ASSERT_TRUE(TDlgKassOpen::Execute(Own.path(), QString(), useSibling, file));
    EXPECT_TRUE(useSibling);
    EXPECT_EQ(file, "K_OWN1.hwd");
    EXPECT_EQ(CassetteFolder, Own.path() + u'/');
}

TEST_F(CassetteChooser, SelectionKeepsChosenFilesAndDropsStaleOnesOnlyOnUebernehmen)
{
    for (const char* name : {"K_B2.hwd", "K_A1.hwd", "K_C3.hwd"})
        Touch(Own.path(), QString::fromLatin1(name));
    // Out of list order on purpose, and "GONE" has no file. This separates an untouched list from
    // one rebuilt out of the selection.
    QStringList chosen{"C3", "GONE", "A1"};
    Modal.Script = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Kassetten zum Drucken auswählen ...");
        auto* list = Child<QListWidget>(d, "LVKassetten");
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(Items(list), (QStringList{"A1", "B2", "C3"}));
        // The cast holds because the dialog running here is the one TDlgKassetten::Execute opens.
        EXPECT_EQ(static_cast<TDlgKassetten&>(d).SelectedIdentifiers(), (QStringList{"A1", "C3"}));
        QTest::mouseClick(Child<QPushButton>(d, "BtnVerwerfen"), Qt::LeftButton);
    };
    // Kind 0 without a database lists the files of CassetteFolder. After "Verwerfen" the list must
    // be unchanged, including its order and the stale name.
    EXPECT_FALSE(TDlgKassetten::Execute(nullptr, 0, nullptr, chosen));
    EXPECT_EQ(chosen, (QStringList{"C3", "GONE", "A1"}));

    // Starts from A1 and C3 again. Inverting gives B2, "Alle" gives three, "Keine" none, and
    // inverting none selects all three. Row 1 is B2, so deselecting it leaves A1 and C3 to be
    // taken over.
    Modal.Script = [&](QDialog& d) {
        QTest::mouseClick(Child<QPushButton>(d, "BtnUmkehren"), Qt::LeftButton);
        EXPECT_EQ(static_cast<TDlgKassetten&>(d).SelectedIdentifiers(), QStringList{"B2"});
        QTest::mouseClick(Child<QPushButton>(d, "BtnAlle"), Qt::LeftButton);
        EXPECT_EQ(static_cast<TDlgKassetten&>(d).SelectedIdentifiers().size(), 3);
        QTest::mouseClick(Child<QPushButton>(d, "BtnKeine"), Qt::LeftButton);
        EXPECT_TRUE(static_cast<TDlgKassetten&>(d).SelectedIdentifiers().isEmpty());
        QTest::mouseClick(Child<QPushButton>(d, "BtnUmkehren"), Qt::LeftButton);
        Child<QListWidget>(d, "LVKassetten")->item(1)->setSelected(false);
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgKassetten::Execute(nullptr, 0, nullptr, chosen));
    EXPECT_EQ(chosen, (QStringList{"A1", "C3"})) << "in list order, the stale name dropped";
}

// A database of three media, two of the same number text in different prefixes.
class ThreeMedia : public TCassetteDatabase {
public:
    int Version() const override { return 5; }
    // The captions expected below come from these entries: {"A", 7, 0} gives "A-7", {"B", 7, 2}
    // gives "B-7.2", and {"", 12, 0} gives "12", without a separator because the prefix is empty.
    std::vector<TCassetteEntry> Media() const override { return {{"A", 7, 0}, {"B", 7, 2}, {"", 12, 0}}; }
    // Records start at 100, so a mix-up of list index and record number shows up. IndexOfId is the
    // inverse and gives -1 for an unknown record.
    int MediumId(int index) const override { return 100 + index; }
    int IndexOfId(int id) const override { return id >= 100 && id < 103 ? id - 100 : -1; }
    QStringList Prefixes() const override { return {"A", "B"}; }
    QString Separator() const override { return QStringLiteral("-"); }
    QString PictureFolder() const override { return {}; }
    bool UsesPrefixes() const override { return true; }
    bool IgnorePrefixesForNavigation() const override { return false; }
    void OpenGroupTables(const QString&, bool) override {}
    void LoadMedium(int) override {}
    std::unique_ptr<TGPBitmap> MediumPicture(int, int, int) override { return nullptr; }
};

TEST_F(CassetteChooser, DatabaseMediaAreChosenByTheirRecord)
{
    ThreeMedia database;
    // Record 101 leads to index 1 and is selected. The second entry carries the caption of an
    // existing medium, but 999 leads to -1, so "A-7" must stay unselected.
    QStringList chosen{DatabaseCassetteIdentifier("B-7.2", 101), DatabaseCassetteIdentifier("A-7", 999)};
    Modal.Script = [&](QDialog& d) {
        auto* list = Child<QListWidget>(d, "LVKassetten");
        EXPECT_EQ(Items(list), (QStringList{"A-7", "B-7.2", "12"})) << "the database's order";
        EXPECT_EQ(static_cast<TDlgKassetten&>(d).SelectedIdentifiers(),
                  QStringList{DatabaseCassetteIdentifier("B-7.2", 101)})
            << "selected by record, not by the number text";
        // In a list with extended selection this adds to the selection, so two media are taken
        // over: records 101 and 102.
        list->item(2)->setSelected(true);
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgKassetten::Execute(nullptr, 1, &database, chosen));
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(CassetteIdentifierCaption(chosen[1]), "12");
    EXPECT_EQ(CassetteIdentifierRecord(chosen[1]), 102);
    EXPECT_EQ(CassetteIdentifierRecord(chosen[0]), 101);
    // A plain file name carries no record: the answer is -1, and the caption is the name itself.
    EXPECT_EQ(CassetteIdentifierRecord("VHS0042"), -1);
    EXPECT_EQ(CassetteIdentifierCaption("VHS0042"), "VHS0042");

    // Another kind, or no database: an empty list.
    Modal.Script = [&](QDialog& d) {
        EXPECT_EQ(Child<QListWidget>(d, "LVKassetten")->count(), 0);
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
    };
    // The two media chosen before go in; accepting the empty list must remove them.
    ASSERT_TRUE(TDlgKassetten::Execute(nullptr, 2, nullptr, chosen));
    EXPECT_TRUE(chosen.isEmpty());
}

} // namespace
