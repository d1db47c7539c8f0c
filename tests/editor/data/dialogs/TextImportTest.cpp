// The text import wizard: the format guess, quoted separators, generated names, the column breaks
// found and edited with the mouse (clamped between neighbours, deleted by a double click), the
// column layout stored, the kind of source a file becomes, and Cancel.
#include "ChildWidget.h"
#include "editor/data/FixedWidthView.h"
#include "editor/data/TWK_TextImportDlg.h"

#include "DialogScript.h"
#include "base/DataFolders.h"
#include "datasources/TWK_Seriendruck.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Splits at LF alone, so a CR would stay at the end of its line. An empty text gives a list
// holding one empty line, not an empty list, which is why the case without lines further down
// passes {} directly.
QStringList Lines(const char* text)
{
    return QString::fromUtf8(text).split(u'\n');
}

TEST(TextImportRules, FormatGuess)
{
    // The rows differ in how evenly a separator occurs. Commas counted 1, 1, 2 over three lines
    // still give a comma, but 1, 2 over two lines give nothing, and neither does a single line.
    // Where two candidates are equally even, TAB wins over the semicolon and the semicolon over
    // the comma.
    const struct {
        const char* Text;
        TTextFormatGuess Format;
        QChar Separator;
    } cases[] = {
        {"Name  Ort\nMeier Bonn\nKurz  Kiel", tfFixed, {}},
        {"Name,Ort\nMeier,Bonn\nKurz,Kiel,Nord", tfDelimited, u','},
        {"Name\tOrt;x\nMeier\tBonn;y", tfDelimited, u'\t'},
        {"a;b,c\n1;2,3", tfDelimited, u';'},
        {"a b\n1 2", tfDelimited, u' '},
        {"a,b\n1,2,3", tfNone, {}},
        {"abc\ndef", tfNone, {}},
        {"a,b", tfNone, {}},
    };
    for (const auto& c : cases) {
        QChar separator;
        EXPECT_EQ(DetectTextFormat(Lines(c.Text), separator), c.Format) << c.Text;
        // Only a delimited result has a separator to compare; the {} in the other rows is a filler
        // and says nothing about what the function leaves in the variable.
        if (c.Format == tfDelimited) {
            EXPECT_EQ(separator, c.Separator) << c.Text;
        }
    }
}

TEST(TextImportRules, ColumnsAndBreaks)
{
    // The same line gives 3 columns with the quote character and 4 without, because the comma in
    // "Ort, Stadt" then separates too. A null QChar means that no character quotes.
    EXPECT_EQ(CountDelimitedColumns(Lines("\"Name\",\"Ort, Stadt\",PLZ"), u',', u'"'), 3);
    EXPECT_EQ(CountDelimitedColumns(Lines("\"Name\",\"Ort, Stadt\",PLZ"), u',', QChar(0)), 4);
    EXPECT_EQ(CountDelimitedColumns({}, u',', QChar(0)), 0);
    // Breaks are offsets where the next piece begins: {6, 12} cuts 0 to 5, 6 to 11 and 12 to the
    // end. Blanks stay in the pieces here. A line too short for the breaks still gives one piece
    // more than there are breaks, so "Kurz" is followed by two empty strings.
    EXPECT_EQ(SplitFixedLineToStrings("Meier Bonn  53111", {6, 12}), (QStringList{"Meier ", "Bonn  ", "53111"}));
    EXPECT_EQ(SplitFixedLineToStrings("Kurz", {6, 12}), (QStringList{"Kurz", "", ""}));

    // A break stands at the first occupied offset after a blank stretch shared by the records. In
    // the first row offset 5 is blank in both records and offset 6 starts "Bonn" and "Kiel", hence
    // 6; the blanks at 10 and 11 give 12 in the same way. A names line alone has no records to
    // judge by and gives no break.
    const struct {
        const char* Text;
        bool Names;
        std::vector<int> Breaks;
    } cases[] = {
        {"Name  Ort   PLZ\nMeier Bonn  53111\nKurz  Kiel  24103", true, {6, 12}},
        // A blank column in the names line does not count; TAB counts as occupied.
        {"N O\nab\tc d", true, {5}},
        {"  12 x\n   3 y", false, {2, 5}}, // leading blanks make a column of their own
        {"Name Ort", true, {}},
        {"", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectColumnBreaks(Lines(c.Text), c.Names), c.Breaks) << c.Text;
}

// Gives every test a fresh mail merge source and a private data folder. Data serves as the
// program's data folder and Elsewhere as a folder outside it, since the place of a file helps to
// decide its source kind. Modal answers the dialogs that would otherwise block the test.
class TextImport : public ::testing::Test {
protected:
    // Data is declared further down but already exists here, because members are built before the
    // constructor body runs. DataFolder is a global, so its old value is kept for the destructor.
    TextImport()
    {
        TWK_SeriendruckStart();
        FOldDataFolder = DataFolder;
        DataFolder = Data.path() + u'/';
    }
    // The body runs before the members are destroyed, so the global folder is put back while the
    // temporary directories still exist.
    ~TextImport() override
    {
        DataFolder = FOldDataFolder;
        TWK_SeriendruckEnd();
    }
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value. The
    // QFile closes on return, so the bytes are on disk before the caller hands the path to the
    // wizard. An existing file of the same name is overwritten.
    QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
    {
        const QString file = dir.path() + u'/' + QString::fromLatin1(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // Reads the global on each call, so a test sees the source as the wizard left it. Valid only
    // between the start and end calls of the fixture.
    TSeriendruckInfo& Source() { return *SeriendruckInfo; }

    QTemporaryDir Data;
    QTemporaryDir Elsewhere;
    DialogScript Modal;

private:
    QString FOldDataFolder;
};

TEST_F(TextImport, QuotedCommaFileWithGeneratedNames)
{
    const QString file = Write(Elsewhere, "liste.csv", "\"Meier\",\"Bonn, Rhein\",1\n\"Kurz\",\"Kiel, Nord\",2\n");
    // The script runs while Execute is still waiting in its modal dialog, so the wizard is checked
    // page by page from inside and the imported source only after Execute returns. An ASSERT in
    // the lambda leaves the lambda alone, not the test.
    Modal.Script = [&](QDialog& d) {
        auto& wizard = static_cast<TFrmTextImport&>(d);
        EXPECT_EQ(d.windowTitle(), "Import von Textdateien ...");
        EXPECT_TRUE(Child<QRadioButton>(d, "RBTrennzeichen")->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(d, "RBKomma")->isChecked()) << "Komma";
        // Without names in the first line the wizard has to generate them, and the line with
        // "Meier" counts as data. That gives the two preview rows checked below.
        Child<QCheckBox>(d, "CBFeldNamen")->setChecked(false);
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        EXPECT_EQ(wizard.Page(), 2);
        // The first line is cut at each comma: "Meier", then "Bonn and Rhein" as two pieces, then
        // 1. The quote button chosen next joins the middle two again.
        EXPECT_EQ(wizard.PreviewNames().size(), 4) << "without quotes the comma inside counts";
        QTest::mouseClick(Child<QRadioButton>(d, "RBDoppelte"), Qt::LeftButton);
        EXPECT_EQ(wizard.PreviewNames(), (QStringList{"Feld-1", "Feld-2", "Feld-3"}));
        ASSERT_EQ(wizard.PreviewRowCount(), 2) << "the first line is a record";
        EXPECT_EQ(wizard.PreviewCell(0, 1), "Bonn, Rhein");
        // "Anderes:" takes its character at once.
        QTest::keyClicks(Child<QLineEdit>(d, "EdtTrennzeichen"), "x");
        EXPECT_TRUE(Child<QRadioButton>(d, "RBAnderesTZ")->isChecked());
        EXPECT_EQ(wizard.Separator(), u'x');
        // No line of the file contains an x, so each stays whole and one column is left. The comma
        // is chosen again afterwards because the import uses the settings in force at the end.
        EXPECT_EQ(wizard.PreviewNames().size(), 1);
        QTest::mouseClick(Child<QRadioButton>(d, "RBKomma"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        EXPECT_EQ(wizard.Page(), 3);
        auto* name = Child<QLineEdit>(d, "EdtFeldname");
        EXPECT_EQ(name->text(), "Feld-1");
        // Only the first field is renamed. The other two keep their generated names, which the
        // field list after the import shows.
        name->setText("Name");
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
    };
    ASSERT_TRUE(TFrmTextImport::Execute(nullptr, file));
    EXPECT_EQ(Source().GetFieldNames(), (QStringList{"Name", "Feld-2", "Feld-3"}));
    EXPECT_EQ(Source().GetRecordCount(), 2);
    EXPECT_EQ(Source().GetCell(0, 1), "Bonn, Rhein");
    EXPECT_FALSE(Source().NamesInFirstLine);
    EXPECT_EQ(Source().QuoteChar, u'"');
    EXPECT_EQ(Source().SourceKind, skOtherText);
}

TEST_F(TextImport, QuotedLineBreaksGiveTheSameRecordsAsEveryLaterLoad)
{
    // In each row the second record is the one that tells: if a break inside quotes ended a
    // record, the count or this cell would be off. In the row without a quote character, y"
    // becomes a record of its own whose second column is missing and reads as empty.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* quote; // the quote button chosen
        int records;
        // Both indexes count from 0 and leave out the names line, so in the first row this is
        // "Kiel" beside "Kurz". In the CR LF row the break inside the cell must survive as CR LF.
        QString cell; // record 1, column 1
    } cases[] = {
        {"LF inside quotes", "Name,Ort\n\"Meier\",\"Bonn\nRhein\"\n\"Kurz\",\"Kiel\"\n", "RBDoppelte", 2,
         QStringLiteral("Kiel")},
        {"CR LF inside quotes, first record", "Name,Ort\r\n\"A\",\"x\"\r\n\"Meier\",\"Bonn\r\nRhein\"\r\n",
         "RBDoppelte", 2, QStringLiteral("Bonn\r\nRhein")},
        {"single quotes", "Name,Ort\n'A','x\ny'\n'B','z'\n", "RBEinfach", 2, QStringLiteral("z")},
        {"no quote character: every line a record", "Name,Ort\n\"A\",\"x\ny\"\n", "RBNichts", 2, QStringLiteral("")},
        {"doubled quotes inside quotes", "Name,Ort\n\"A\",\"sagt \"\"Hallo\nDu\"\"\"\n\"B\",\"c\"\n", "RBDoppelte", 2,
         QStringLiteral("c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Write(Elsewhere, "zeilen.csv", c.bytes);
        // Starts at -1, so a script that never reached the preview cannot pass for a count. It is
        // compared after Execute, next to the count of the imported source.
        int previewRows = -1;
        Modal.Script = [&](QDialog& d) {
            auto& wizard = static_cast<TFrmTextImport&>(d);
            // The method is set by hand because the guess cannot be relied on here: a break inside
            // quotes leaves physical lines with uneven comma counts, 1, 1, 0, 1 in the first row.
            Child<QRadioButton>(d, "RBTrennzeichen")->setChecked(true);
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
            QTest::mouseClick(Child<QRadioButton>(d, "RBKomma"), Qt::LeftButton);
            QTest::mouseClick(Child<QRadioButton>(d, c.quote), Qt::LeftButton);
            previewRows = wizard.PreviewRowCount();
            EXPECT_EQ(wizard.PreviewNames(), (QStringList{"Name", "Ort"}));
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        };
        ASSERT_TRUE(TFrmTextImport::Execute(nullptr, file));
        EXPECT_EQ(previewRows, c.records) << "the preview";
        ASSERT_EQ(Source().GetRecordCount(), c.records) << "right after the wizard";
        EXPECT_EQ(Source().GetCell(1, 1), c.cell);
        // Copied before the reload, which fills the same source object again. The comparison
        // therefore covers all cells of both columns and not only the one named in the table.
        std::vector<QStringList> imported;
        for (int r = 0; r < c.records; ++r)
            imported.push_back({Source().GetCell(r, 0), Source().GetCell(r, 1)});
        // Reopening reads the file again by the stored settings.
        ASSERT_TRUE(Source().LoadData());
        ASSERT_EQ(Source().GetRecordCount(), c.records) << "after reopening";
        for (int r = 0; r < c.records; ++r)
            EXPECT_EQ((QStringList{Source().GetCell(r, 0), Source().GetCell(r, 1)}), imported[size_t(r)]) << r;
    }
}

TEST_F(TextImport, FixedWidthBreaksAreEditedWithTheMouse)
{
    const QString file = Write(Elsewhere, "fest.txt",
                               "Name  Ort   PLZ\r\nMeier Bonn  53111\r\nKurz  Kiel  24103\r\nAbel  Ulm   89073\r\n");
    Modal.Script = [&](QDialog& d) {
        auto& wizard = static_cast<TFrmTextImport&>(d);
        EXPECT_TRUE(Child<QRadioButton>(d, "RBFesteBreite")->isChecked());
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        ASSERT_EQ(wizard.Page(), 1);
        EXPECT_EQ(wizard.Breaks(), (std::vector<int>{6, 12}));
        TFixedWidthView* view = wizard.View();
        // One height serves all mouse actions, since breaks differ only in x. XOfOffset turns a
        // text offset into the x position, which keeps the test free of character widths.
        const int y = TFixedWidthView::TextTop + 10;
        // Dragging the break at 12 towards 3 stops right after its neighbour at 6.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->XOfOffset(12), y));
        // Offset 3 lies beyond the neighbour, and the later moves aim at 7 and at 6 itself. The
        // break ends at 7, so the smallest distance is one character and two breaks never merge in
        // a drag.
        QTest::mouseMove(view, QPoint(view->XOfOffset(3), y));
        QTest::mouseMove(view, QPoint(view->XOfOffset(7), y));
        QTest::mouseMove(view, QPoint(view->XOfOffset(6), y));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->XOfOffset(6), y));
        EXPECT_EQ(wizard.Breaks(), (std::vector<int>{6, 7}));
        // A click elsewhere inserts a break in order.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->XOfOffset(9), y));
        EXPECT_EQ(wizard.Breaks(), (std::vector<int>{6, 7, 9}));
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        // The names line is cut at 6, 7 and 9 into "Name  ", "O", "rt" and "   PLZ", and the
        // preview shows the pieces without their outer blanks.
        EXPECT_EQ(wizard.PreviewNames(), (QStringList{"Name", "O", "rt", "PLZ"}));
        // Back to the breaks: they are kept.
        QTest::mouseClick(Child<QPushButton>(d, "BtnZurueck"), Qt::LeftButton);
        EXPECT_EQ(wizard.Breaks(), (std::vector<int>{6, 7, 9}));
        // A double click deletes a break; all deleted, the file is one column.
        for (int b : {9, 7, 6}) {
            // The press of the first click, then the double click itself.
            const QPointF at(view->XOfOffset(b), y);
            // The events are built by hand to give the view the full order of a double click:
            // press, release, double click, release. The held buttons are LeftButton in a press
            // and empty in a release, as they would be from a real mouse.
            QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QApplication::sendEvent(view, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, {}, {});
            QApplication::sendEvent(view, &release);
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              {});
            QApplication::sendEvent(view, &twice);
            // The same release can go out twice because sendEvent delivers at once and does not
            // take ownership of the event.
            QApplication::sendEvent(view, &release);
        }
        EXPECT_TRUE(wizard.Breaks().empty());
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
    };
    ASSERT_TRUE(TFrmTextImport::Execute(nullptr, file));
    EXPECT_FALSE(Source().Delimited);
    // With no breaks left there is one column from offset 0, and as the last column it gets the
    // width 255. The names line is taken off the four lines, which leaves 3 records.
    EXPECT_EQ(Source().ColumnStarts, std::vector<std::int32_t>{0});
    EXPECT_EQ(Source().ColumnWidths, std::vector<std::int32_t>{255});
    EXPECT_EQ(Source().GetRecordCount(), 3);
    EXPECT_EQ(Source().GetCell(2, 0), "Abel  Ulm   89073");
}

TEST_F(TextImport, FixedWidthLayoutStoresStartsAndTheLastWidth255)
{
    const QString file = Write(Elsewhere, "fest.txt", "Name  Ort   PLZ\nMeier Bonn  53111\nKurz  Kiel  24103\n");
    Modal.Script = [&](QDialog& d) {
        // Three presses accept each guess and finish: from the format page to the breaks, on to
        // the fields, then the import.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
    };
    ASSERT_TRUE(TFrmTextImport::Execute(nullptr, file));
    EXPECT_EQ(Source().GetFieldNames(), (QStringList{"Name", "Ort", "PLZ"}));
    // The starts are 0 followed by the breaks. Each width is the distance to the next start, 6 - 0
    // and 12 - 6, while the last column has no next start and is stored as 255.
    EXPECT_EQ(Source().ColumnStarts, (std::vector<std::int32_t>{0, 6, 12}));
    EXPECT_EQ(Source().ColumnWidths, (std::vector<std::int32_t>{6, 6, 255}));
    EXPECT_EQ(Source().GetCell(1, 1), "Kiel");
}

TEST_F(TextImport, ATabFileWithNamesInTheDataFolderBecomesTheOwnSource)
{
    const QByteArray bytes = "Name\tOrt\r\nMeier\tBonn\r\nKurz\tKiel\r\n";
    // Starting from the first row, each other row changes one condition. The folder alone or the
    // chosen quote character alone is enough to turn the own source into another text, though the
    // file's bytes are the same.
    const struct {
        QTemporaryDir* Dir;
        bool Quote;
        std::uint8_t Kind;
    } cases[] = {{&Data, false, skOwnText}, {&Elsewhere, false, skOtherText}, {&Data, true, skOtherText}};
    for (const auto& c : cases) {
        const QString file = Write(*c.Dir, "adressen.txt", bytes);
        Modal.Script = [&](QDialog& d) {
            EXPECT_TRUE(Child<QRadioButton>(d, "RBTab")->isChecked());
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
            // The file has no single quotes, so the choice leaves the records alone. It is the
            // setting itself that changes the kind.
            if (c.Quote)
                QTest::mouseClick(Child<QRadioButton>(d, "RBEinfach"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(d, "BtnWeiter"), Qt::LeftButton);
        };
        ASSERT_TRUE(TFrmTextImport::Execute(nullptr, file));
        EXPECT_EQ(Source().SourceKind, c.Kind) << file.toStdString() << " quote " << c.Quote;
        EXPECT_EQ(Source().GetRecordCount(), 2);
    }
}

TEST_F(TextImport, NothingGuessedWaitsForAChoiceAndCancelChangesNothing)
{
    // An existing source gives Cancel something to preserve. The names and the path are both
    // checked afterwards.
    Source().InitTextSource({"Alt"});
    Source().SourceFile = QStringLiteral("/alt.txt");
    const QString file = Write(Elsewhere, "frei.txt", "eins\nzwei\n");
    Modal.Script = [&](QDialog& d) {
        auto* next = Child<QPushButton>(d, "BtnWeiter");
        EXPECT_FALSE(next->isEnabled());
        QTest::mouseClick(Child<QRadioButton>(d, "RBTrennzeichen"), Qt::LeftButton);
        EXPECT_TRUE(next->isEnabled());
        // Cancel comes one page later, after a choice has been made and taken, and not on the
        // untouched first page.
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(d, "BtnCancel"), Qt::LeftButton);
    };
    EXPECT_FALSE(TFrmTextImport::Execute(nullptr, file));
    EXPECT_EQ(Source().GetFieldNames(), QStringList{"Alt"});
    EXPECT_EQ(Source().SourceFile, "/alt.txt");

    // An unreadable file: the message, no wizard.
    EXPECT_FALSE(TFrmTextImport::Execute(nullptr, Elsewhere.path() + QStringLiteral("/fehlt.txt")));
    // Exactly one message for the whole test, so the cancelled run before it was silent.
    ASSERT_EQ(Modal.Messages.size(), 1);
    EXPECT_TRUE(Modal.Messages[0].contains("fehlt.txt")) << Modal.Messages[0].toStdString();
}

} // namespace
