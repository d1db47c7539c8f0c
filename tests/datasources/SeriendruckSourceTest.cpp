/*
 * Tests check how a data source is read from text and Word files, edited in memory and described
 * to the user. Line splitting is checked on its own and then through LoadData, whose result
 * depends on the kind, format and file name set beforehand. Row and Rows turn the records into
 * plain lists for comparison, and the SourceFiles fixture gives a temporary folder to tests that
 * work with files. DataFolder, GrusswerkDataFolder and WordInstalled are global, so tests that
 * change them set them again before they end.
 */
#include "base/DataFolders.h"
#include "datasources/TWK_Seriendruck.h"
#include "platform/codepage/CodePage.h"
#include "platform/vcl/Classes.h"

#include "DataSourceTestSupport.h"
#include "TestSupport.h"

#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs up to GetFieldCount, so a cell that a short line left out shows as an empty text and not as
// a shorter list.
QStringList Row(const TSeriendruckInfo& s, int record)
{
    QStringList cells;
    for (int f = 0; f < s.GetFieldCount(); ++f)
        cells.append(s.GetCell(record, f));
    return cells;
}

// Goes by GetRecordCount and not by GetFilteredCount, so a filter has no influence on the list.
std::vector<QStringList> Rows(const TSeriendruckInfo& s)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < s.GetRecordCount(); ++r)
        rows.push_back(Row(s, r));
    return rows;
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder, which
// QTemporaryDir removes again with the object. A failed ASSERT in SetUp keeps the test body from
// running.
class SourceFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    // Returns the full path, ready to be used as SourceFile. name is relative to the temporary
    // folder and may contain subfolders.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    QTemporaryDir FDir;
};

} // namespace

TEST(DelimitedLines, SplitRules)
{
    // fields is an upper limit, not the number of cells to expect: "a,,b," with 5 gives four
    // cells, the last one empty because a separator at the end opens another cell.
    struct Case {
        QString line;
        QChar separator;
        QChar quote;
        int fields;
        QStringList cells;
    };
    // A null character switches quoting off.
    const QChar none(0);
    const Case cases[] = {
        {"a;\"b;c\";d", ';', '"', 3, {"a", "b;c", "d"}},
        {"\"x\"\"y\"", ';', '"', 3, {"x\"y"}},        // a doubled quote inside quotes is one quote
        {"a\"b;c\"d;e", ';', '"', 3, {"ab;cd", "e"}}, // quotes toggle anywhere in a cell
        {"a;b;c;d;e", ';', '"', 3, {"a", "b", "c"}},  // surplus cells are dropped
        {"a", ';', '"', 3, {"a"}},                    // missing cells stay for the caller
        {"", '\t', none, 3, {""}},
        {" a \t b ", '\t', none, 2, {" a ", " b "}}, // cells keep their blanks
        {"\"a\tb\"", '\t', none, 2, {"\"a", "b\""}}, // no quote character: quotes are text
        {"a,,b,", ',', none, 5, {"a", "", "b", ""}},
        {"\"offen;bis zum Ende", ';', '"', 3, {"offen;bis zum Ende"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDelimitedLine(c.line, c.separator, c.quote, c.fields), c.cells) << c.line.toStdString();
}

TEST(DelimitedLines, LinesAndFixedWidth)
{
    // CR LF, a lone CR and a lone LF each end one line, so this text has five lines, one of them
    // empty. The break at the very end opens no sixth.
    const QString text = "a\r\nb\rc\n\nd\r\n";
    // The lines are views into text and hold no characters themselves, so text has to outlive
    // them; toString makes copies for the comparison.
    const std::vector<QStringView> lines = SplitTextLines(text);
    std::vector<QString> got;
    for (QStringView line : lines)
        got.push_back(line.toString());
    EXPECT_EQ(got, (std::vector<QString>{"a", "b", "c", "", "d"}));
    EXPECT_TRUE(SplitTextLines(u"").empty());
    EXPECT_EQ(SplitTextLines(u"\n").size(), 1u);

    struct Case {
        QString line;
        int start;
        int width;
        QString cell;
    };
    const QString long300 = QString(300, 'x');
    // The cell is cut out first and then trimmed at both ends, of control characters as well as
    // blanks. A line that ends early gives what is left: "Anna  Be" has two characters from
    // position 6 on. A negative start or a width of 0 gives an empty cell.
    const Case cases[] = {
        {"Anna  Berg  ", 0, 6, "Anna"},
        {"Anna  Berg  ", 6, 6, "Berg"},
        {"Anna", 6, 6, ""},
        {"Anna  Be", 6, 6, "Be"},
        {"\t x \x01", 0, 10, "x"},
        {long300, 10, 255, QString(255, 'x')},
        {"abc", -1, 2, ""},
        {"abc", 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedWidthCell(c.line, c.start, c.width), c.cell) << c.line.left(20).toStdString();
}

TEST(SeriendruckInfo, InitialStateAndFilter)
{
    // In a new object -1 marks an unused sort key or condition. CurrentPos and CurrentRecord start
    // at 0 although there are no records yet, whereas Clear sets both to -1.
    TSeriendruckInfo s;
    EXPECT_EQ(s.SourceKind, skNone);
    EXPECT_TRUE(s.Delimited);
    EXPECT_EQ(s.Separator, QChar('\t'));
    EXPECT_TRUE(s.QuoteChar.isNull());
    EXPECT_TRUE(s.NamesInFirstLine);
    EXPECT_TRUE(s.ShowFieldNames);
    EXPECT_FALSE(s.PrintingActive);
    EXPECT_EQ(s.SortKeys[1].KeyColumn, -1);
    EXPECT_EQ(s.FilterConditions[4].CondColumn, -1);
    EXPECT_EQ(s.ReservedFont1.Name, "Arial");
    EXPECT_EQ(s.ReservedFont1.Size, 12);
    EXPECT_EQ(s.ReservedFont2.Size, 10);
    EXPECT_EQ(s.ReservedValue1, 1);
    EXPECT_EQ(s.ReservedValue2, -1);
    EXPECT_TRUE(s.ReservedFlag);
    EXPECT_EQ(s.CurrentPos(), 0);
    EXPECT_EQ(s.CurrentRecord(), 0);

    // Called first because the filter text depends on WordInstalled; the text expected next is the
    // one with the Word entries.
    CheckWordInstalled();
    EXPECT_EQ(
        GetDataSourceFileFilter(),
        "Datenquellen (*.txt; *.csv; *.doc; *.docx)|*.txt;*.csv;*.doc;*.docx|Textdateien (*.txt; *.csv)|*.txt;*.csv|"
        "Word97-Datenquelle (*.doc)|*.doc|Word-Datenquelle (*.docx)|*.docx|Alle Dateien (*.*)|*.*");
    // Without Word the combined first entry goes as well, so the text files move to the front.
    WordInstalled = false;
    EXPECT_EQ(GetDataSourceFileFilter(), "Textdateien (*.txt; *.csv)|*.txt;*.csv|Alle Dateien (*.*)|*.*");
    WordInstalled = true;
    for (const char* name : {"a.doc", "/x/B.DOC", "c.Docx"})
        EXPECT_TRUE(IsWordDocumentFileName(name)) << name;
    // Just the last extension counts, so "a.doc.txt" is a text file, and a bare "doc" has no
    // extension at all.
    for (const char* name : {"a.txt", "doc", "a.doc.txt", "a.dot"})
        EXPECT_FALSE(IsWordDocumentFileName(name)) << name;
}

TEST(SeriendruckInfo, Messages)
{
    // The error code selects title and lines, with the file name in quotes on a line of its own.
    // leNone gives an empty title.
    const TDataSourceMessage notFound = LoadErrorMessage(leUnreadable, "/d/a.txt");
    EXPECT_EQ(notFound.Title, "Datenquelle nicht gefunden!");
    EXPECT_EQ(notFound.Lines,
              QStringList({"Die Seriendruck-Datenquelle", "\"/d/a.txt\"",
                           "konnte nicht gefunden werden, ist beschädigt", "oder hat nicht das erwartete Format."}));
    const TDataSourceMessage noTable = LoadErrorMessage(leNotOneTable, "/d/a.doc");
    EXPECT_EQ(noTable.Title, "Keine Word-Datenquelle!");
    EXPECT_EQ(noTable.Lines,
              QStringList({"Das angegebene Word-Dokument", "\"/d/a.doc\"",
                           "ist vermutlich keine Seriendruck-Datenquelle.", "", "Das Word-Dokument besitzt keine",
                           "oder mehr als eine Tabelle und kann", "daher nicht verwendet werden."}));
    EXPECT_TRUE(LoadErrorMessage(leNone, "x").Title.isEmpty());
    // The message needs both forms: the full path for the missing file and the bare name for the
    // one found in the data folder.
    const TDataSourceMessage found = UseFoundSourceQuestion("/alt/a.txt", "a.txt");
    EXPECT_EQ(found.Title, "Seriendruck-Datei nicht gefunden!");
    EXPECT_EQ(found.Lines,
              QStringList({"Die Seriendruck-Datei", "\"/alt/a.txt\"", "konnte nicht gefunden werden!", "",
                           "Es wurde aber im Standard-Verzeichnis eine",
                           "Seriendruck-Datei mit gleichem Namen (a.txt) gefunden.", "",
                           "Soll diese nun mit dem aktuellen Layout verwendet werden?"}));
}

TEST(SeriendruckInfo, CellsAndFieldValues)
{
    TSeriendruckInfo s;
    s.InitTextSource({"Vorname", "Name", ""});
    EXPECT_EQ(s.SourceKind, skOwnText);
    s.AppendRecord();
    // SetCell trims the ends and turns TAB, CR and LF into one blank each, which is why CR LF
    // leaves two blanks in the next cell. A cell can therefore not break the TAB-separated line in
    // which it is saved.
    s.SetCell(0, 0, "  Anna\t ");
    s.SetCell(0, 1, "Berg\tvon\r\nHof");
    // Field 3 and record 1 do not exist: SetCell drops the value without growing the table, while
    // GetCell answers with a text that names both indexes.
    s.SetCell(0, 3, "ignoriert");
    s.SetCell(1, 0, "ignoriert");
    EXPECT_EQ(Row(s, 0), QStringList({"Anna", "Berg von  Hof", ""}));
    EXPECT_EQ(s.GetCell(0, 3), "??? R=0, F=3 ???");
    EXPECT_EQ(s.GetCell(5, 0), "??? R=5, F=0 ???");
    EXPECT_EQ(s.GetCell(-1, -2), "??? R=-1, F=-2 ???");
    QString value;
    // Names are compared without regard to case but in full, so "Vor" does not find "Vorname".
    // value is filled even when the result is false. An unknown name or a negative record gives
    // false; record 4, past the end, gives true with the placeholder text of GetCell, so true does
    // not prove that the record exists.
    EXPECT_TRUE(s.GetFieldValue(0, "NAME", value));
    EXPECT_EQ(value, "Berg von  Hof");
    EXPECT_FALSE(s.GetFieldValue(0, "Ort", value));
    EXPECT_EQ(value, "?Unbek. Feldname?");
    EXPECT_FALSE(s.GetFieldValue(-3, "Name", value));
    EXPECT_EQ(value, "??? R=-3 ???");
    EXPECT_TRUE(s.GetFieldValue(4, "Name", value));
    EXPECT_EQ(value, "??? R=4, F=1 ???");
    EXPECT_EQ(s.IndexOfField("vorname"), 0);
    EXPECT_EQ(s.IndexOfField("Vor"), -1);
    EXPECT_EQ(s.NonEmptyFieldNames(), QStringList({"Vorname", "Name"}));
    TStringList list;
    // The old entry shows that the list is replaced and not extended; the menu below is treated
    // alike. The field with the empty name appears in neither.
    list.Add("alt");
    s.ListFieldNames(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1), "Name");

    QMenu menu;
    menu.addAction("alt");
    int clicked = -1;
    // The callback runs when an entry is triggered. The unnamed field is the last one here, so
    // menu position and field index agree.
    s.FillFieldMenu(menu, [&clicked](int index) { clicked = index; });
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), "Name");
    menu.actions()[1]->trigger();
    EXPECT_EQ(clicked, 1);
}

TEST(SeriendruckInfo, RecordEditsMoveTheCurrentRecord)
{
    TSeriendruckInfo s;
    s.InitTextSource({"A"});
    for (int i = 0; i < 3; ++i) {
        s.AppendRecord();
        s.SetCell(i, 0, QString::number(i));
        EXPECT_EQ(s.CurrentRecord(), i);
    }
    // The new empty record takes index 1 and becomes the current one; the former records 1 and 2
    // move to 2 and 3.
    s.InsertRecord(1);
    EXPECT_EQ(s.CurrentRecord(), 1);
    EXPECT_EQ(Rows(s), (std::vector<QStringList>{{"0"}, {""}, {"1"}, {"2"}}));
    s.InsertRecord(9); // outside: nothing
    EXPECT_EQ(s.GetRecordCount(), 4);
    s.DeleteRecord(1);
    EXPECT_EQ(s.CurrentRecord(), 1); // index still inside
    s.DeleteRecord(2);
    EXPECT_EQ(s.CurrentRecord(), 1); // now past the end: the last one
    s.DeleteRecord(0);
    s.DeleteRecord(0);
    // With the last record gone no index is valid, which -1 expresses.
    EXPECT_EQ(s.CurrentRecord(), -1);
    EXPECT_EQ(s.GetRecordCount(), 0);
}

TEST(SeriendruckInfo, FieldEditsKeepTheRecordsAligned)
{
    TSeriendruckInfo s;
    s.InitTextSource({"A", "B", "C", "D"});
    for (int r = 0; r < 2; ++r) {
        s.AppendRecord();
        // A cell holds its field's letter and its record's number, so a value that slips into
        // another column or record is recognised.
        for (int f = 0; f < 4; ++f)
            s.SetCell(r, f, QString("%1%2").arg(QChar('a' + f)).arg(r));
    }
    s.AddField("E");
    EXPECT_EQ(Row(s, 1), QStringList({"a1", "b1", "c1", "d1", ""}));
    // The indexes mean the fields as they are before the call. Of A to E, 1 and 3 are B and D;
    // deleting B first and then index 3 of the shortened list would hit E instead.
    s.DeleteFields({1, 3});
    EXPECT_EQ(s.GetFieldNames(), QStringList({"A", "C", "E"}));
    EXPECT_EQ(Rows(s), (std::vector<QStringList>{{"a0", "c0", ""}, {"a1", "c1", ""}}));
    EXPECT_EQ(s.RecordTable().ColumnCount(), 3);
    // An index outside the fields is ignored.
    s.DeleteField(7);
    EXPECT_EQ(s.GetFieldCount(), 3);
    // New names from a line drop the records along with the old fields. An empty line gives no
    // field at all, although SplitDelimitedLine makes one empty cell of it.
    s.SetFieldNamesFromLine("X\tY");
    EXPECT_EQ(s.GetFieldNames(), QStringList({"X", "Y"}));
    EXPECT_EQ(s.GetRecordCount(), 0);
    s.SetFieldNamesFromLine("");
    EXPECT_EQ(s.GetFieldCount(), 0);
}

TEST_F(SourceFiles, LoadReplacesTheRecords)
{
    // The longer file is loaded first, so that records left over from it would show after the
    // shorter one.
    QByteArray ten = "Nr\tText\r\n";
    for (int i = 1; i <= 10; ++i)
        ten += QByteArray::number(i) + "\tZeile\r\n";
    QByteArray five = "Nr\tText\r\n";
    for (int i = 1; i <= 5; ++i)
        five += QByteArray::number(i * 100) + "\tx\r\n";
    TSeriendruckInfo s;
    s.InitTextSource({"Nr", "Text"});
    s.SourceFile = Write("zehn.txt", ten);
    ASSERT_TRUE(s.LoadData());
    EXPECT_EQ(s.GetRecordCount(), 10);
    EXPECT_EQ(s.GetFilteredCount(), 10);
    EXPECT_EQ(s.CurrentRecord(), 0);
    s.SourceFile = Write("fuenf.txt", five);
    ASSERT_TRUE(s.LoadData());
    EXPECT_EQ(s.GetRecordCount(), 5);
    // The filtered list has to shrink together with the records, or it would refer to some that
    // are gone.
    EXPECT_EQ(s.GetFilteredCount(), 5);
    EXPECT_EQ(Row(s, 4), QStringList({"500", "x"}));
    EXPECT_EQ(s.SourceKind, skOwnText);
}

TEST_F(SourceFiles, TextFormats)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool delimited;
        QChar separator;
        QChar quote;
        bool namesFirst;
        std::vector<QStringList> rows;
    };
    // Two field names are set for each case, so the third cell "y" is dropped and a line with one
    // cell gets an empty second one. In utf8.csv the literal is split after \x9F because the "e"
    // that follows would count as part of the hex escape.
    const Case cases[] = {
        // Windows-1252; the names line is skipped; a blank line is an empty record.
        {"eigen.txt",
         "Name\tOrt\r\nM\xFCller\tK\xF6ln\r\n\r\n\x80\tx\ty\r\n",
         true,
         '\t',
         QChar(0),
         true,
         {{"Müller", "Köln"}, {"", ""}, {"€", "x"}}},
        {"semikolon.txt", "\"a;b\";c\n\"x\"\"y\"\n", true, ';', '"', false, {{"a;b", "c"}, {"x\"y", ""}}},
        // As spreadsheet programs write them today: UTF-8 with its mark, or without it; a line
        // break inside quotes stays in the cell.
        {"utf8-bom.csv",
         "\xEF\xBB\xBFName;Ort\r\nM\xC3\xBCller;K\xC3\xB6ln\r\n",
         true,
         ';',
         '"',
         true,
         {{"Müller", "Köln"}}},
        {"utf8.csv",
         "\"Stra\xC3\x9F"
         "e 1\r\nHof\";\"\xE2\x82\xAC \"\"5\"\"\"\nx;y\n",
         true,
         ';',
         '"',
         false,
         {{"Straße 1\r\nHof", "€ \"5\""}, {"x", "y"}}},
        // Not valid UTF-8: Windows-1252, as the program writes its own files.
        {"ansi.csv", "K\xF6ln;\xC3\n", true, ';', '"', false, {{"Köln", "Ã"}}},
        {"cr.txt", "1,2\r3,4", true, ',', QChar(0), false, {{"1", "2"}, {"3", "4"}}},
    };
    for (const Case& c : cases) {
        TSeriendruckInfo s;
        // Field names, kind and format have to be in place before LoadData, which cuts the lines
        // by them.
        s.SetFieldNames({"F1", "F2"});
        s.SourceKind = skOtherText;
        s.Delimited = c.delimited;
        s.Separator = c.separator;
        s.QuoteChar = c.quote;
        s.NamesInFirstLine = c.namesFirst;
        s.SourceFile = Write(c.name, c.bytes);
        ASSERT_TRUE(s.LoadData()) << c.name;
        EXPECT_EQ(Rows(s), c.rows) << c.name;
    }
    // Fixed width: the columns' starts and widths; a short line gives empty cells.
    TSeriendruckInfo s;
    s.SetFieldNames({"Name", "Ort", "Rest"});
    s.SourceKind = skOtherText;
    s.Delimited = false;
    s.NamesInFirstLine = false;
    // The last column starts at 14 and is 255 wide, so 255 of the 300 z remain. "Bernd" has five
    // characters, so the columns from 8 and 14 on are empty.
    s.ColumnStarts = {0, 8, 14};
    s.ColumnWidths = {8, 6, 255};
    s.SourceFile = Write("fest.txt", "Anna    Bonn  " + QByteArray(300, 'z') + "\nBernd\n");
    ASSERT_TRUE(s.LoadData());
    EXPECT_EQ(Rows(s), (std::vector<QStringList>{{"Anna", "Bonn", QString(255, 'z')}, {"Bernd", "", ""}}));
}

TEST_F(SourceFiles, MissingOwnFileDisconnectsButKeepsTheName)
{
    TSeriendruckInfo s;
    s.InitTextSource({"A", "B"});
    s.SourceFile = FDir.filePath("fehlt.txt");
    s.SortKeys[0].KeyColumn = 1;
    s.FilterConditions[0] = {0, cmpEqual, "x", 0};
    // A failed load drops kind and field names but keeps file name, sort keys and conditions,
    // unlike Clear, which resets the columns of the keys and conditions.
    EXPECT_FALSE(s.LoadData());
    EXPECT_EQ(s.SourceKind, skNone);
    EXPECT_EQ(s.LoadErrorCode, leUnreadable);
    EXPECT_EQ(s.SourceFile, FDir.filePath("fehlt.txt"));
    EXPECT_EQ(s.GetFieldCount(), 0);
    EXPECT_EQ(s.SortKeys[0].KeyColumn, 1);
    EXPECT_EQ(s.FilterConditions[0].CondValue, "x");
    // Kind 0 loads nothing and succeeds.
    EXPECT_TRUE(s.LoadData());
    // A folder in place of the file.
    s.InitTextSource({"A"});
    // A path that exists but is no file has to give the same code as a missing one.
    s.SourceFile = FDir.path();
    EXPECT_FALSE(s.LoadData());
    EXPECT_EQ(s.LoadErrorCode, leUnreadable);
}

TEST_F(SourceFiles, OwnOrOtherAfterImport)
{
    const QString root = FDir.filePath("Wurzel");
    // Makes Daten below root the data folder. No file is written in this test: the lines are
    // handed in, and the kind follows from path and format.
    SetDataRootFolder(root);
    GrusswerkDataFolder = FDir.filePath("Gruss/Daten") + "/";
    struct Case {
        QString file;
        QChar separator;
        QChar quote;
        bool namesFirst;
        std::uint8_t kind;
    };
    // skOwnText requires a file directly in one of the two data folders, compared without regard
    // to case, and the format that SaveTextFile writes: TAB, no quote character, names in the
    // first line. A subfolder or a single differing value gives skOtherText.
    const Case cases[] = {
        {root + "/Daten/a.txt", '\t', QChar(0), true, skOwnText},
        {root + "/DATEN/a.txt", '\t', QChar(0), true, skOwnText},
        {FDir.filePath("Gruss/daten/b.txt"), '\t', QChar(0), true, skOwnText},
        {root + "/Daten/Unter/a.txt", '\t', QChar(0), true, skOtherText},
        {root + "/Daten/a.txt", ';', QChar(0), true, skOtherText},
        {root + "/Daten/a.txt", '\t', '"', true, skOtherText},
        {root + "/Daten/a.txt", '\t', QChar(0), false, skOtherText},
    };
    for (const Case& c : cases) {
        TSeriendruckInfo s;
        s.SetFieldNames({"A", "B"});
        s.SourceFile = c.file;
        s.Separator = c.separator;
        s.QuoteChar = c.quote;
        s.NamesInFirstLine = c.namesFirst;
        // Path and format are set before this call because it decides the kind by them. Of the two
        // lines one record is left when the first holds the names, otherwise two.
        s.ImportTextLines({"A\tB", "1\t2"});
        EXPECT_EQ(s.SourceKind, c.kind) << c.file.toStdString();
        EXPECT_EQ(s.GetRecordCount(), c.namesFirst ? 1 : 2);
    }
    TSeriendruckInfo fixed;
    fixed.SetFieldNames({"A"});
    // The other format values keep their defaults, which would fit an own file, so fixed width
    // alone decides here.
    fixed.Delimited = false;
    fixed.SourceFile = root + "/Daten/a.txt";
    fixed.ImportTextLines({"x"});
    EXPECT_EQ(fixed.SourceKind, skOtherText);
    // Both folders are global, and later tests must not inherit paths into this temporary folder.
    GrusswerkDataFolder.clear();
    SetDataRootFolder(QString());
}

TEST_F(SourceFiles, FoundInTheDataFolder)
{
    SetDataRootFolder(FDir.filePath("Wurzel"));
    Write("Wurzel/Daten/liste.txt", "A\r\n");
    TSeriendruckInfo s;
    s.SourceFile = "/gibt/es/nicht/liste.txt";
    // Just the file name is looked up in DataFolder, which already ends with a separator. An empty
    // result means that there is nothing to suggest.
    EXPECT_EQ(s.FoundInDataFolder(), DataFolder + "liste.txt");
    s.SourceFile = "/gibt/es/nicht/andere.txt";
    EXPECT_EQ(s.FoundInDataFolder(), "");
    s.SourceFile = DataFolder + "liste.txt";
    EXPECT_EQ(s.FoundInDataFolder(), ""); // it exists where it is
    SetDataRootFolder(QString());
}

TEST_F(SourceFiles, WordDocuments)
{
    struct Case {
        const char* fixture;
        bool ok;
        std::uint8_t code;
    };
    // Exactly one table is required, so two tables and none at all give the same code.
    const Case cases[] = {
        {"word/tabelle.doc", true, leNone},
        {"word/tabelle.docx", true, leNone},
        {"word/zwei_tabellen.doc", false, leNotOneTable},
        {"word/keine_tabelle.docx", false, leNotOneTable},
    };
    for (const Case& c : cases) {
        TSeriendruckInfo s;
        s.SourceKind = skWord;
        s.SourceFile = TestSupport::DataPath(c.fixture);
        EXPECT_EQ(s.LoadData(), c.ok) << c.fixture;
        EXPECT_EQ(s.LoadErrorCode, c.code) << c.fixture;
        // A refused document is treated like a missing text file: disconnected, with its name
        // kept.
        if (!c.ok) {
            EXPECT_EQ(s.SourceKind, skNone);
            EXPECT_EQ(s.SourceFile, TestSupport::DataPath(c.fixture));
            continue;
        }
        EXPECT_EQ(s.SourceKind, skWord);
        // No names were set beforehand; they come from the document's table and are not counted
        // among the three records.
        EXPECT_EQ(s.GetFieldNames(), QStringList({"Vorname", "Name", "Ort"}));
        EXPECT_EQ(s.GetRecordCount(), 3);
        EXPECT_EQ(Row(s, 0), QStringList({"Anna", "Berg", "Köln"}));
        EXPECT_EQ(s.GetFilteredCount(), 3);
        EXPECT_EQ(s.CurrentRecord(), 0);
    }
    TSeriendruckInfo damaged;
    damaged.SourceKind = skWord;
    // The first 3000 bytes of a good document must be reported as unreadable and not as a wrong
    // number of tables.
    damaged.SourceFile = Write("kaputt.doc", TestSupport::ReadFixture("word/tabelle.doc").left(3000));
    EXPECT_FALSE(damaged.LoadData());
    EXPECT_EQ(damaged.LoadErrorCode, leUnreadable);
    EXPECT_EQ(damaged.SourceKind, skNone);
}

TEST(SeriendruckInfo, ClearKeepsFileAndFormat)
{
    TSeriendruckInfo s;
    s.InitTextSource({"A"});
    s.AppendRecord();
    s.SourceFile = "/d/a.txt";
    s.Separator = ';';
    s.SortKeys[0] = {0, 1};
    s.FilterConditions[2].CondColumn = 0;
    s.SetColumnCount(3);
    EXPECT_EQ(s.ColumnWidths.size(), 3u);
    // Clear resets what depends on the fields: names, records, column positions and the columns of
    // keys and conditions. File name and separator stay; SetDefaultTextFormat is the call that
    // brings the TAB back.
    s.Clear();
    EXPECT_EQ(s.SourceKind, skNone);
    EXPECT_EQ(s.GetFieldCount(), 0);
    EXPECT_EQ(s.GetRecordCount(), 0);
    EXPECT_TRUE(s.ColumnStarts.empty());
    EXPECT_EQ(s.SortKeys[0].KeyColumn, -1);
    EXPECT_EQ(s.SortKeys[0].KeyDescending, 1); // only the columns are reset
    EXPECT_EQ(s.FilterConditions[2].CondColumn, -1);
    EXPECT_EQ(s.SourceFile, "/d/a.txt");
    EXPECT_EQ(s.Separator, QChar(';'));
    EXPECT_EQ(s.CurrentPos(), -1);
    EXPECT_EQ(s.CurrentRecord(), -1);
    s.SetDefaultTextFormat();
    EXPECT_EQ(s.Separator, QChar('\t'));
}
