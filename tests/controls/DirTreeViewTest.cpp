// The folder tree on a temporary folder, the folder dialog with its new-folder button, and the
// save dialog's quality panel.
#include "base/ModalForm.h"
#include "controls/ControlsStart.h"
#include "controls/DirTreeView.h"
#include "controls/DlgSelectDirectory.h"
#include "controls/ImgButton.h"
#include "controls/InfoLabel.h"
#include "controls/ZanPanel.h"
#include "controls/ZanSaveDialog.h"
#include "controls/ZoomTrackBar.h"

#include "TestSupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The drives the tree sees in these tests.
std::vector<TMountedDrive> FakeDrives;
// Takes the place of MountedDrives through the replaceable ListMountedDrives, so the tree shows
// the same drives on every machine. It reads FakeDrives at each call.
std::vector<TMountedDrive> ListFakeDrives()
{
    return FakeDrives;
}

// Gives each test a fresh folder tree, a fixed drive list and started controls. The drive list is
// installed before a test builds its tree, and the global hooks are reset before the controls are
// ended.
class DirTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartControls();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // an incomplete folder tree.
        ASSERT_TRUE(FTemp.isValid());
        FRoot = FTemp.path() + "/";
        // mkpath creates missing parents as well, so the first entry also makes "daten" and
        // "daten/bilder". The dot folder and the capital in "Archiv" are there for the checks on
        // hidden folders and order.
        for (const char* folder : {"daten/bilder/2024", "daten/Archiv", "daten/.versteckt", "daten/zeug", "leer"})
            ASSERT_TRUE(QDir().mkpath(FRoot + folder));
        // The second drive lies inside the first, which lets a test see which of the two a path is
        // assigned to. The last two paths need not exist, because a drive is listed without being
        // read.
        FakeDrives = {
            {FRoot, "Testlaufwerk", dtFixed},
            {FRoot + "daten/bilder/", "Netzlaufwerk", dtNetwork},
            {"/kein/cd/", "CD-Laufwerk", dtCDROM},
            {"/irgendwas/", "Unbekannt", dtUnknown},
        };
        ListMountedDrives = ListFakeDrives;
    }
    void TearDown() override
    {
        // Both hooks are global and would otherwise reach into the next test. The modal hook also
        // holds a pointer to a script that was local to the test body and is already gone by now.
        ListMountedDrives = MountedDrives;
        SetModalHook(nullptr);
        EndControls();
    }

    static QStringList ChildTexts(QTreeWidgetItem* node)
    {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }

    // Removes the folder and its contents when the fixture is destroyed, after TearDown.
    QTemporaryDir FTemp;
    QString FRoot;
};

} // namespace

TEST_F(DirTreeTest, DrivesByKind)
{
    TDirTreeView tree;
    EXPECT_EQ(tree.RootNode()->text(0), "Computer");
    // The fourth fake drive is missing because dtUnknown is not among the kinds shown by default.
    EXPECT_EQ(ChildTexts(tree.RootNode()), (QStringList{"Testlaufwerk", "Netzlaufwerk", "CD-Laufwerk"}));
    // Drives are not read before they are expanded.
    EXPECT_EQ(tree.RootNode()->child(0)->childCount(), 0);
    // The indicator is forced on although there are no children yet; without it the user would
    // have no button to expand the drive and so trigger the reading.
    EXPECT_EQ(tree.RootNode()->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // The mask replaces the previous set of kinds and the list follows at once: the network and CD
    // drives go, and the unknown one appears.
    tree.SetDriveTypes(DriveTypeBit(dtFixed) | DriveTypeBit(dtUnknown));
    EXPECT_EQ(ChildTexts(tree.RootNode()), (QStringList{"Testlaufwerk", "Unbekannt"}));
    tree.SetDrivesOnly(true);
    EXPECT_EQ(tree.RootNode()->child(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(DirTreeTest, FoldersAreReadOnExpandingSortedWithHiddenOnes)
{
    TDirTreeView tree;
    QTreeWidgetItem* drive = tree.RootNode()->child(0);
    drive->setExpanded(true);
    EXPECT_EQ(ChildTexts(drive), (QStringList{"daten", "leer"}));
    QTreeWidgetItem* daten = drive->child(0);
    // Expanding the drive read one level only; the subfolders of "daten" wait for its own
    // expansion.
    EXPECT_EQ(daten->childCount(), 0);
    daten->setExpanded(true);
    EXPECT_EQ(ChildTexts(daten), (QStringList{".versteckt", "Archiv", "bilder", "zeug"}));
    // An empty folder loses its expand button once read.
    QTreeWidgetItem* leer = drive->child(1);
    leer->setExpanded(true);
    EXPECT_EQ(leer->childCount(), 0);
    // With this policy the button depends on actual children, so it disappears for a folder that
    // was read and found empty.
    EXPECT_EQ(leer->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

    // A folder that vanished before it was read gets no children; one made outside the program
    // shows after a reload.
    ASSERT_TRUE(QDir(FRoot + "daten/zeug").removeRecursively());
    QTreeWidgetItem* zeug = daten->child(3);
    zeug->setExpanded(true);
    EXPECT_EQ(zeug->childCount(), 0);
    ASSERT_TRUE(QDir().mkpath(FRoot + "daten/neu"));
    // Selecting a folder does not read it again: "neu" is still missing and the deleted "zeug" is
    // still listed.
    tree.SetDirectory(FRoot + "daten/");
    EXPECT_EQ(ChildTexts(daten), (QStringList{".versteckt", "Archiv", "bilder", "zeug"}));
    tree.Reload();
    EXPECT_EQ(tree.Directory(), FRoot + "daten/");
    // The node is fetched again after the reload, and the pointers taken before it are not used
    // any more.
    QTreeWidgetItem* reloaded = tree.currentItem();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->text(0), "daten");
    // The reloaded folder is expanded again to read its present contents, in which "zeug" has gone
    // and "neu" has come.
    reloaded->setExpanded(true);
    EXPECT_EQ(ChildTexts(reloaded), (QStringList{".versteckt", "Archiv", "bilder", "neu"}));
}

TEST_F(DirTreeTest, DirectorySelectsTheDeepestExistingFolder)
{
    TDirTreeView tree;
    TInfoLabel label;
    tree.SetDirLabel(&label);
    QSignalSpy changes(&tree, &TDirTreeView::OnChange);

    struct Case {
        QString set;
        QString directory;
        const char* node;
    };
    // The order matters, because each case starts from the directory the previous one left.
    // Missing tails are cut off, double slashes are reduced, and the result ends in a slash:
    // "daten/Archiv/fehlt/auch" gives "daten/Archiv/".
    const Case cases[] = {
        {FRoot + "daten/Archiv/fehlt/auch", FRoot + "daten/Archiv/", "Archiv"},
        {FRoot + "daten/Archiv/", FRoot + "daten/Archiv/", "Archiv"},
        {FRoot + "daten/Archiv", FRoot + "daten/Archiv/", "Archiv"},
        {FRoot + "daten//zeug", FRoot + "daten/zeug/", "zeug"},
        {FRoot + "daten/.versteckt", FRoot + "daten/.versteckt/", ".versteckt"},
        {FRoot + "daten/archiv", FRoot + "daten/", "daten"},                 // names are compared exactly
        {FRoot + "daten/bilder/2024", FRoot + "daten/bilder/2024/", "2024"}, // through the nested drive
        {FRoot + "gibtsnicht", FRoot, "Testlaufwerk"},
        {FRoot.chopped(1), FRoot, "Testlaufwerk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        tree.SetDirectory(c.set);
        EXPECT_EQ(tree.Directory(), c.directory);
        ASSERT_NE(tree.currentItem(), nullptr);
        EXPECT_EQ(tree.currentItem()->text(0), QString::fromUtf8(c.node));
        EXPECT_TRUE(tree.currentItem()->isSelected());
        // The label shows the directory without its final slash.
        EXPECT_EQ(label.Caption(), c.directory.chopped(1));
    }
    // Setting the text Directory already holds is ignored ("Archiv/" twice).
    EXPECT_EQ(changes.count(), int(std::size(cases)) - 1);
    // The nested drive holds the path to 2024, not the folder "bilder" of the outer one.
    tree.SetDirectory(FRoot + "daten/bilder/2024");
    // Both drives contain this path. The parent's text tells them apart: through the outer drive
    // it would be "bilder".
    EXPECT_EQ(tree.currentItem()->parent()->text(0), "Netzlaufwerk");

    // An empty text selects nothing.
    tree.SetDirectory(QString());
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_EQ(tree.Directory(), QString());
    EXPECT_EQ(label.Caption(), QString());
}

TEST_F(DirTreeTest, RootCannotBeSelectedAndFreedLabelIsForgotten)
{
    TDirTreeView tree;
    tree.resize(300, 300);
    tree.show();
    tree.SetDirectory(FRoot + "leer");
    // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to the
    // tree.
    const QRect rootRect = tree.visualItemRect(tree.RootNode());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rootRect.center());
    EXPECT_FALSE(tree.RootNode()->isSelected());
    EXPECT_EQ(tree.Directory(), FRoot + "leer/");
    // A click on a drive selects it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.RootNode()->child(2)).center());
    // This path does not exist on disk, so a click takes the drive as listed, whereas SetDirectory
    // falls back to an existing folder.
    EXPECT_EQ(tree.Directory(), "/kein/cd/");

    auto* label = new TInfoLabel;
    tree.SetDirLabel(label);
    // Attaching a label fills it at once, without waiting for the next change of directory.
    EXPECT_EQ(label->Caption(), "/kein/cd");
    // The tree does not own the label. It has to drop its pointer when the label dies, or the next
    // change of directory would write to freed memory.
    delete label;
    EXPECT_EQ(tree.DirLabel(), nullptr);
    tree.SetDirectory(FRoot + "daten"); // no crash on the freed label
    EXPECT_EQ(tree.Directory(), FRoot + "daten/");
}

TEST(DirTreeHelpers, NearestExistingFolderAndNames)
{
    QTemporaryDir temp;
    ASSERT_TRUE(QDir().mkpath(temp.path() + "/a/b"));
    QFile file(temp.path() + "/a/datei");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        QString path;
        QString expected;
    };
    // The search climbs until it meets an existing folder. An absolute path ends at "/" at the
    // latest, while a relative one without any existing part gives an empty text. Apart from the
    // root, results have no final slash.
    const Case cases[] = {
        {temp.path() + "/a/b/c/d", temp.path() + "/a/b"},
        {temp.path() + "/a/b/", temp.path() + "/a/b"},
        {temp.path() + "/a/datei", temp.path() + "/a"}, // a file is no folder
        {"/gibt/es/nicht", "/"},
        {"", ""},
        {"relativ/gibtsnicht", ""},
        {"/", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestExistingFolder(c.path), c.expected) << c.path.toStdString();

    // The function returns the text of the problem, and an empty text means the name is accepted.
    // Only the exact names "." and ".." are refused, so "..versteckt" passes.
    for (const char* bad : {"..", ".", "a/b", "/", "", "   "})
        EXPECT_FALSE(NewFolderNameProblem(bad).isEmpty()) << bad;
    for (const char* good : {"Neu", "..versteckt", "a.b", "Ordner mit Blanks", "Größe"})
        EXPECT_TRUE(NewFolderNameProblem(QString::fromUtf8(good)).isEmpty()) << good;
}

namespace {

// Answers the folder dialog and the windows it opens: the input query gets a name, a message is
// recorded and closed.
struct TFolderDialogScript {
    // Runs while the folder dialog is open and must close it itself, by OK, Cancel or reject. It
    // has to be set before the dialog appears, because calling an empty std::function throws.
    std::function<void(TDlgSelectDirectory&)> Folder;
    QString NewName;
    QStringList Messages;
    int Queries = 0;

    void Install()
    {
        // The hook keeps a pointer to this script, so the script must stay alive and in place
        // while dialogs can open. Clicking the new-folder button inside Folder opens a further
        // dialog, and the hook is then entered a second time before the first call returns.
        SetModalHook([this](QDialog& dialog) {
            if (auto* form = dynamic_cast<TDlgSelectDirectory*>(&dialog)) {
                Folder(*form);
                return;
            }
            // A window with a child named "Edit" is taken for the input query; whatever is left
            // counts as a message. NewName is read at this moment, so a test can change it between
            // dialogs.
            if (auto* edit = dialog.findChild<QLineEdit*>("Edit")) {
                ++Queries;
                edit->setText(NewName);
                dialog.findChild<QPushButton*>("OK")->click();
                return;
            }
            Messages << dialog.accessibleDescription();
            dialog.done(mrOk);
        });
    }
};

} // namespace

TEST_F(DirTreeTest, FolderDialogStartsAtTheNearestExistingFolder)
{
    TFolderDialogScript script;
    script.Folder = [this](TDlgSelectDirectory& form) {
        EXPECT_EQ(form.windowTitle(), "Verzeichnis auswählen ...");
        // The start folder passed below ends in "weg/auch", which does not exist, so the tree
        // opens on "bilder".
        EXPECT_EQ(form.Tree()->Directory(), FRoot + "daten/bilder/");
        EXPECT_TRUE(form.CreateButton()->isEnabled());
        EXPECT_TRUE(form.CreateButton()->isVisible());
        EXPECT_EQ(form.Tree()->height(), 305);
        QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    };
    script.Install();
    QString folder;
    EXPECT_TRUE(SelectDirectoryDlg("Wählen Sie ein Verzeichnis:", FRoot + "daten/bilder/weg/auch", folder, true));
    EXPECT_EQ(folder, FRoot + "daten/bilder/");

    // An empty start folder: nothing selected, the button disabled; Cancel gives the start back.
    script.Folder = [](TDlgSelectDirectory& form) {
        EXPECT_EQ(form.Tree()->Directory(), QString());
        EXPECT_FALSE(form.CreateButton()->isEnabled());
        EXPECT_FALSE(form.CreateButton()->isVisible());
        EXPECT_EQ(form.Tree()->height(), 313);
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    };
    EXPECT_FALSE(SelectDirectoryDlg("", "", folder, false));
    // Cancel overwrites the result of the previous call with the start folder, here an empty text.
    EXPECT_EQ(folder, QString());
    script.Folder = [this](TDlgSelectDirectory& form) {
        form.Tree()->SetDirectory(FRoot + "leer");
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    };
    EXPECT_FALSE(SelectDirectoryDlg("", FRoot + "daten", folder, true));
    // The selection made in the tree is dropped. The start folder comes back exactly as passed,
    // without the final slash that a result confirmed with OK has.
    EXPECT_EQ(folder, FRoot + "daten");

    // A longer text pushes the tree down by its extra height.
    script.Folder = [](TDlgSelectDirectory& form) {
        // 13 is the label height for which the tree starts at 24 and is 305 high. The lower edge
        // stays at 329: with a label of 39, extra is 26, the top 50 and the height 279.
        const int extra = form.InfoLabel()->height() - 13;
        EXPECT_GT(extra, 0);
        EXPECT_EQ(form.Tree()->y(), 24 + extra);
        EXPECT_EQ(form.Tree()->height(), 305 - extra);
        form.grab().save(TestSupport::OutputPath("folders/dialog.png"));
        form.reject();
    };
    EXPECT_FALSE(SelectDirectoryDlgEx("Wählen Sie bitte das Verzeichnis aus, in dem die Bilder der Galerie gespeichert "
                                      "werden sollen. Es wird beim nächsten Start wieder vorgeschlagen.",
                                      FRoot + "daten/Archiv", folder, true, DriveTypeBit(dtFixed)));
}

TEST_F(DirTreeTest, NewFolderIsCreatedCheckedAndSelected)
{
    TFolderDialogScript script;
    script.Folder = [](TDlgSelectDirectory& form) {
        // The click returns only after the name query has been answered and the folder made and
        // selected, so the OK that follows returns the new folder.
        QTest::mouseClick(form.CreateButton(), Qt::LeftButton);
        QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    };
    script.NewName = "Neuer Ordner";
    script.Install();
    QString folder;
    EXPECT_TRUE(SelectDirectoryDlg("", FRoot + "daten", folder, true));
    EXPECT_EQ(folder, FRoot + "daten/Neuer Ordner/");
    EXPECT_TRUE(QFileInfo(FRoot + "daten/Neuer Ordner").isDir());
    EXPECT_EQ(script.Queries, 1);
    EXPECT_TRUE(script.Messages.isEmpty());

    // Refused names and a failed creation are reported; the selection stays.
    QFile blocker(FRoot + "leer/belegt");
    // A plain file occupies the name "belegt", so creating a folder of that name fails although
    // the name itself is valid.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The first two names are refused by the name check; "belegt" passes it and fails on creation,
    // hence the two different messages. Messages is cleared in each pass because the script only
    // appends to it.
    for (const char* name : {"..", "a/b", "belegt"}) {
        SCOPED_TRACE(name);
        script.Messages.clear();
        script.NewName = name;
        EXPECT_TRUE(SelectDirectoryDlg("", FRoot + "leer", folder, true));
        EXPECT_EQ(folder, FRoot + "leer/");
        ASSERT_EQ(script.Messages.size(), 1);
        if (QString(name) == "belegt")
            EXPECT_TRUE(script.Messages[0].contains("konnte nicht angelegt werden"))
                << script.Messages[0].toStdString();
        else
            EXPECT_TRUE(script.Messages[0].contains("Verzeichnisname darf")) << script.Messages[0].toStdString();
    }
    // "a/b" must not leave a half-made path behind, neither in the chosen folder nor beside it.
    EXPECT_FALSE(QFileInfo::exists(FRoot + "a"));
    EXPECT_FALSE(QFileInfo::exists(FRoot + "leer/a"));
}

TEST(ZanSaveDialog, QualityBoxFollowsTheJpegEntry)
{
    struct Case {
        const char* filter;
        int n;
        const char* pattern;
    };
    // Names and patterns alternate between the bars, and n counts the pairs from 1. An index
    // outside the list, a name without a pattern and an empty pattern all give an empty text.
    const Case cases[] = {
        {"Bitmaps (*.bmp)|*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg", 1, "*.bmp"},
        {"Bitmaps (*.bmp)|*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg", 2, "*.jpg"},
        {"Bitmaps (*.bmp)|*.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg", 3, ""},
        {"Bitmaps (*.bmp)|*.bmp", 0, ""},
        {"A|*.a;*.b|B", 2, ""},
        {"A|*.a;*.b|B|", 2, ""},
        {"A|*.a;*.b", 1, "*.a;*.b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TZanSaveDialog::FilterPattern(c.filter, c.n), c.pattern) << c.filter << " " << c.n;

    StartControls();
    {
        // The inner block destroys the dialog before EndControls runs.
        TZanSaveDialog dialog;
        EXPECT_EQ(dialog.Filter(), TZanSaveDialog::DefaultFilter());
        dialog.show();
        EXPECT_EQ(dialog.FilterIndex(), 1);
        EXPECT_FALSE(dialog.QualityBox()->Enabled());
        dialog.SetFilterIndex(2);
        EXPECT_TRUE(dialog.QualityBox()->Enabled());
        EXPECT_EQ(dialog.FactorLabel()->Caption(), "100 x");
        dialog.QualityBar()->setValue(26);
        EXPECT_EQ(dialog.FactorLabel()->Caption(), "75 x");
        dialog.grab().save(TestSupport::OutputPath("folders/save_dialog.png"));
        // The file dialog's own buttons speak German as well.
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
        QStringList accept;
        // Collects every button with the accept role, so the comparison below also fails if there
        // is a second one. The ampersand marks the keyboard shortcut and is removed first.
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                accept << button->text().remove('&');
        EXPECT_EQ(accept, QStringList{"Speichern"});
        dialog.SetFilterIndex(1);
        EXPECT_FALSE(dialog.QualityBox()->Enabled());
        // Only the pattern "*.jpg" itself counts.
        dialog.SetFilter("JPEG|*.JPG|JPEG|*.jpg;*.jpeg|Alle|*.*|JPEG|*.jpg");
        // Entry 1 differs in case, entry 2 has a second pattern and entry 3 matches everything, so
        // only entry 4 enables the box. Three entries share the name "JPEG", which shows that the
        // name plays no part.
        for (int n = 1; n <= 4; ++n) {
            dialog.SetFilterIndex(n);
            EXPECT_EQ(dialog.QualityBox()->Enabled(), n == 4) << n;
        }
    }
    EndControls();
}
