// The manual entry of a cassette: the number's inputs and the file name they make, the questions
// of a changed or duplicate number, separator-only changes, the recording tabs (add, remove,
// reorder), the derived picture and sound texts, and "&Verwerfen".
#include "editor/data/DatenEingabe.h"

#include "DialogScript.h"
#include "base/DataFolders.h"
#include "datasources/TWK_Daten.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks a widget up by its object name anywhere below the parent. A wrong name is recorded as a
// failure and null is returned, because an ASSERT cannot be used in a function that returns a
// value; callers that dereference the result at once depend on the name being right.
template <class T>
T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Dir and Modal are members, so both exist before the constructor body runs: the folder has its
// path and the modal hook is set. The globals are put back in the destructor body, before Modal
// releases the hook and Dir deletes its files.
class MediumEntry : public ::testing::Test {
protected:
    MediumEntry()
    {
        FOldFolder = CassetteFolder;
        // QTemporaryDir::path() has no slash at its end, so one is added to make the value a
        // folder prefix.
        CassetteFolder = Dir.path() + u'/';
        // MediumData is global and outlives a test; resetting it here and in the destructor keeps
        // a cassette of one test out of the next.
        MediumData = TMediumData();
    }
    ~MediumEntry() override
    {
        CassetteFolder = FOldFolder;
        MediumData = TMediumData();
    }

    // A file that is missing or cannot be opened gives an empty array, the same as an empty file,
    // so tests that must tell the two apart also look at the folder's list.
    QByteArray Bytes(const QString& name) const
    {
        QFile f(Dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A cassette file of that prefix, separator and number with n recordings titled "T1", "T2", …
    void StoredMedium(const QString& prefix, const QString& separator, const QString& number, int n)
    {
        // Starting from the defaults leaves the recordings from index n on empty, whatever the
        // global held before.
        MediumData = TMediumData();
        MediumData.Medium.Praefix = prefix;
        MediumData.Medium.Trenner = separator;
        MediumData.Medium.Nummer = number;
        MediumData.Medium.Titel = QStringLiteral("Alt");
        MediumData.Count = n;
        for (int i = 0; i < n; ++i)
            MediumData.Aufn[size_t(i)].Titel = QStringLiteral("T%1").arg(i + 1);
        // Writes the global just filled. MediumData stays filled afterwards, and that is the
        // medium Execute(nullptr, false) opens; a test that wants only the file on disk has to
        // reset the global itself.
        WriteCassetteFile();
    }

    QTemporaryDir Dir;
    DialogScript Modal;

private:
    QString FOldFolder;
};

// Enters text by key events, so the edit's own limits apply as they do for a user, which setText
// would partly skip. The selection makes the new text replace the old one, and Return finishes the
// input so that the dialog can correct it.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST_F(MediumEntry, ANewMediumIsWrittenUnderItsPrefixAndNumber)
{
    // The script is stored before Execute because the dialog runs inside that call. Capturing by
    // reference is enough, as the script is used up before the test returns.
    Modal.Script = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Eingabe der Medium- und Aufnahme-Daten");
        auto* accept = Child<QPushButton>(d, "BtnUebernehmen");
        EXPECT_FALSE(accept->isEnabled());
        Type(Child<QLineEdit>(d, "EdtPraefix"), "vhsx");
        EXPECT_EQ(Child<QLineEdit>(d, "EdtPraefix")->text(), "VHS") << "three characters in capitals";
        Type(Child<QLineEdit>(d, "EdtTrenner"), "-");
        EXPECT_FALSE(accept->isEnabled());
        // Six digits are typed and the first four stay: "004211" becomes "0042". Only now, with a
        // number beside the prefix, can the entry be accepted.
        Type(Child<QLineEdit>(d, "EdtNummer"), "004211");
        EXPECT_EQ(Child<QLineEdit>(d, "EdtNummer")->text(), "0042");
        EXPECT_TRUE(accept->isEnabled());
        Child<QPlainTextEdit>(d, "MemTitel")->setPlainText(" Urlaub\n2024 ");
        Child<QCheckBox>(d, "CBSW")->setChecked(true);
        Child<QCheckBox>(d, "CBBreitbild")->setChecked(true);
        Child<QCheckBox>(d, "CBStereo")->setChecked(true);
        Child<QLineEdit>(d, "EdtKategorie")->setText("  Film ");
        Child<QPlainTextEdit>(d, "MemInhalt")->setPlainText(" bleibt ");
        QTest::mouseClick(accept, Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDatenEingabe::Execute(nullptr, true));
    EXPECT_TRUE(Modal.Messages.isEmpty());
    // The separator is no part of the file name: "VHS", "-" and "0042" give K_VHS0042.hwd, while
    // the joined number in the next check keeps the dash.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"K_VHS0042.hwd"});
    EXPECT_EQ(JoinIfNotEmpty(MediumData.Medium.Praefix, MediumData.Medium.Trenner, MediumData.Medium.Nummer),
              "VHS-0042");
    // Blanks around the whole title are dropped and the line break of the edit is stored as CR LF.
    EXPECT_EQ(MediumData.Medium.Titel, "Urlaub\r\n2024");
    // A new medium has one recording without "BtnNeu" being pressed, so the values typed above
    // land in Aufn[0].
    EXPECT_EQ(MediumData.Count, 1);
    const TAufnInfo& a = MediumData.Aufn[0];
    // Picture and sound texts are put together from the check boxes; two that apply to the picture
    // are joined by a blank.
    EXPECT_EQ(a.BildInfos, "S/W Breitbild");
    EXPECT_EQ(a.TonInfos, "Stereo");
    EXPECT_EQ(a.Kategorie, "Film");
    EXPECT_EQ(a.Inhalt, " bleibt ") << "the content is kept as typed";
    EXPECT_EQ(Bytes("K_VHS0042.hwd"), CassetteFileData(MediumData));
}

TEST_F(MediumEntry, AnExistingFileIsOverwrittenOnlyWhenAsked)
{
    // Two recordings make the stored file differ from the one-recording medium entered below, so
    // comparing the bytes shows whether it was overwritten.
    StoredMedium("VHS", "-", "0042", 2);
    const QByteArray old = Bytes("K_VHS0042.hwd");
    // With the global emptied, only the file on disk still tells of the old cassette, and the
    // question must come from there.
    MediumData = TMediumData();
    // Taken in turn: 2 goes back to the dialog for another number, 1 overwrites the file.
    Modal.Answers["Doppelte Kassetten-Nummer"] = {2, 1};
    Modal.Script = [&](QDialog& d) {
        Type(Child<QLineEdit>(d, "EdtPraefix"), "VHS");
        Type(Child<QLineEdit>(d, "EdtNummer"), "0042");
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "\"&Ändern\" keeps the dialog";
        EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(d, "EdtPraefix"));
        EXPECT_EQ(Bytes("K_VHS0042.hwd"), old);
        // Nothing was changed since the first click, so the same question comes again and now gets
        // the answer 1.
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDatenEingabe::Execute(nullptr, true));
    ASSERT_EQ(Modal.Messages.size(), 2);
    EXPECT_EQ(Modal.Messages[0].toStdString(),
              "Doppelte Kassetten-Nummer: Daten für eine Kassette mit der Nummer \"VHS0042\" existieren bereits!\n\n"
              "Sollen die vorhandenen Daten überschrieben werden\n"
              "oder wollen Sie eine andere Kassetten-Nummer angeben?");
    EXPECT_NE(Bytes("K_VHS0042.hwd"), old);
    // One recording instead of two: the old cassette is replaced, not merged with the new one.
    EXPECT_EQ(MediumData.Count, 1);
}

TEST_F(MediumEntry, AChangedNumberAsksAndASeparatorChangeDoesNot)
{
    StoredMedium("VHS", "-", "0042", 1);
    Modal.Script = [&](QDialog& d) {
        EXPECT_TRUE(Child<QPushButton>(d, "BtnUebernehmen")->isEnabled());
        // Only the separator changes. "VHS-0042" and "VHS/0042" both belong to K_VHS0042.hwd, so
        // the file is rewritten without asking about a new or a duplicate number.
        Type(Child<QLineEdit>(d, "EdtTrenner"), "/");
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDatenEingabe::Execute(nullptr, false));
    EXPECT_TRUE(Modal.Messages.isEmpty());
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"K_VHS0042.hwd"});
    EXPECT_EQ(MediumData.Medium.Trenner, "/");
    EXPECT_EQ(Bytes("K_VHS0042.hwd"), CassetteFileData(MediumData));

    // The second run starts from what the first one saved, which is why the messages below show
    // the number with a slash. The first answer returns to the dialog, the second lets the new
    // number be stored.
    Modal.Answers["Neue Kassetten-Nummer?"] = {mrCancel, mrOk};
    Modal.Script = [&](QDialog& d) {
        Type(Child<QLineEdit>(d, "EdtNummer"), "43");
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
    };
    ASSERT_TRUE(TDlgDatenEingabe::Execute(nullptr, false));
    ASSERT_EQ(Modal.Messages.size(), 2);
    EXPECT_TRUE(Modal.Messages[0].startsWith("Neue Kassetten-Nummer?: Die Kassetten-Nummer wurde in \"VHS/43\" "
                                             "geändert!"));
    EXPECT_TRUE(Modal.Messages[0].contains("Kassetten-Nummer \"VHS/0042\" bleiben dabei erhalten."));
    // QDir sorts by name unless told otherwise, so the order of this list is fixed: "0042" comes
    // before "43".
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), (QStringList{"K_VHS0042.hwd", "K_VHS43.hwd"}))
        << "the old file stays";
}

TEST_F(MediumEntry, ANumberThatCannotNameAFileIsRefusedAndNothingTakenOver)
{
    Modal.Script = [&](QDialog& d) {
        Type(Child<QLineEdit>(d, "EdtPraefix"), "..");
        Type(Child<QLineEdit>(d, "EdtNummer"), "1");
        // Prefix and number are checked together: ".." and "1" make "..1", which is refused. The
        // second attempt, "A" with "1/2", fails for the slash that would split the path.
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        Type(Child<QLineEdit>(d, "EdtPraefix"), "A");
        Type(Child<QLineEdit>(d, "EdtNummer"), "1/2");
        QTest::mouseClick(Child<QPushButton>(d, "BtnUebernehmen"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(Child<QPushButton>(d, "BtnVerwerfen"), Qt::LeftButton);
    };
    EXPECT_FALSE(TDlgDatenEingabe::Execute(nullptr, true));
    // No answer is prepared for this title, so both messages are closed with mrCancel and the
    // dialog stays open each time.
    ASSERT_EQ(Modal.Messages.size(), 2);
    EXPECT_TRUE(Modal.Messages[0].startsWith("Ungültige Kassetten-Nummer: Die Kassetten-Nummer \"..1\""));
    // The fixture has reset MediumData, so being equal to a default TMediumInfo means that none of
    // the refused input reached the global.
    EXPECT_EQ(MediumData.Medium, TMediumInfo());
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(MediumEntry, RecordingsAreAddedRemovedAndReordered)
{
    StoredMedium("A", "", "7", 3);
    const QByteArray before = Bytes("K_A7.hwd");
    Modal.Script = [&](QDialog& d) {
        // The cast holds because the script gets the first window that is neither a message nor a
        // file dialog, here the entry dialog itself.
        auto& entry = static_cast<TDlgDatenEingabe&>(d);
        auto* tabs = Child<QTabBar>(d, "TCAufnahmen");
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(2), "Aufnahme 3");
        tabs->setCurrentIndex(2);
        auto* title = Child<QPlainTextEdit>(d, "MemAufnTitel");
        EXPECT_EQ(title->toPlainText(), "T3");
        // The new text is only in the edit so far. The move below has to take it over into the
        // working recordings first, or "T3 neu" would be lost.
        title->setPlainText("T3 neu");
        // The menu offers the positions before the last (not the shown one) and "&letzten Aufnahme".
        QStringList shown;
        for (QAction* a : entry.OrderMenu()->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
        // The last of three is shown, so "&letzten Aufnahme" is hidden; the heading and the two
        // positions before it remain.
        EXPECT_EQ(shown, (QStringList{"Angezeigte Aufnahme wird zur ...", "&1. Aufnahme", "&2. Aufnahme"}));
        // The index counts from 0 while the menu counts from 1. T1, T2, T3 neu becomes T3 neu, T1,
        // T2: the recording is inserted, not swapped with the first.
        entry.MoveShownTo(0);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(title->toPlainText(), "T3 neu");
        EXPECT_EQ(entry.WorkRecordings()[1].Titel, "T1");
        EXPECT_EQ(entry.WorkRecordings()[2].Titel, "T2");
        // Removing the second of three: the former first and third remain, numbered 1 and 2.
        tabs->setCurrentIndex(1);
        QTest::mouseClick(Child<QPushButton>(d, "BtnEntfernen"), Qt::LeftButton);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), "Aufnahme 2");
        EXPECT_EQ(title->toPlainText(), "T2");
        EXPECT_EQ(entry.WorkRecordings()[0].Titel, "T3 neu");
        // The place freed at the end is reset, so no copy of the moved recording is left behind
        // the last tab.
        EXPECT_EQ(entry.WorkRecordings()[2], TAufnInfo());
        // Added tabs stop at 15.
        for (int i = 0; i < 20; ++i)
            if (Child<QPushButton>(d, "BtnNeu")->isEnabled())
                QTest::mouseClick(Child<QPushButton>(d, "BtnNeu"), Qt::LeftButton);
        // From two tabs, thirteen clicks reach 15; then the button is disabled and the rest of the
        // twenty rounds do nothing.
        EXPECT_EQ(tabs->count(), 15);
        EXPECT_EQ(tabs->currentIndex(), 14);
        QTest::mouseClick(Child<QPushButton>(d, "BtnVerwerfen"), Qt::LeftButton);
    };
    // A copy taken before the dialog opens; comparing the global with itself afterwards would
    // prove nothing.
    const TMediumData medium = MediumData;
    EXPECT_FALSE(TDlgDatenEingabe::Execute(nullptr, false));
    EXPECT_EQ(MediumData.Medium, medium.Medium) << "\"&Verwerfen\" changes nothing";
    EXPECT_EQ(MediumData.Aufn, medium.Aufn);
    EXPECT_EQ(Bytes("K_A7.hwd"), before);
}

} // namespace
