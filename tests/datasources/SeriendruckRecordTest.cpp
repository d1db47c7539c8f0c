/*
 * Tests pin down the bytes in which the settings of a data source are stored, and the text file in
 * which an own source keeps its records. Record turns a TSeriendruckInfo into bytes and ReadBack
 * turns bytes into a fresh one, so results can be compared with written-out hex or through
 * ExpectSameSettings. The records are not part of the settings bytes; SaveTextFile writes them and
 * LoadData reads them. The sheet test does the same with the global SeriendruckInfo, between
 * TWK_SeriendruckStart and TWK_SeriendruckEnd.
 */
#include "base/TypedStream.h"
#include "datasources/TWK_Seriendruck.h"
#include "document/EtikettenPool.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"

#include "DataSourceTestSupport.h"
#include "DocTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A value in these strings is a type byte followed by its data: 0201 is the number 1, 02ff is -1,
// 03ff00 is 255 with the low byte first, 08 and 09 are False and True. Text carries its length, so
// 06034f7274 is the three letters of "Ort".
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The result holds just what WriteToWriter put into the writer, so it can be compared byte for
// byte and also looked for at the end of a sheet record.
QByteArray Record(const TSeriendruckInfo& s)
{
    TWriter writer;
    s.WriteToWriter(writer);
    return writer.TakeData();
}

// The reserved values as a new data source carries them: two empty texts, "Arial" 12 and 10 in
// the window text colour, 1, -1, True.
const char* const ReservedHex = "0600"
                                "0600"
                                "0605417269616c020c04080000ff0808"
                                "0605417269616c020a04080000ff0808"
                                "020102ff09";

// EXPECT lets one run report several differing settings instead of stopping at the first. Records
// and the current position are not compared, as the settings bytes do not hold them.
void ExpectSameSettings(const TSeriendruckInfo& a, const TSeriendruckInfo& b)
{
    EXPECT_EQ(a.SourceKind, b.SourceKind);
    EXPECT_EQ(a.SourceFile, b.SourceFile);
    EXPECT_EQ(a.NamesInFirstLine, b.NamesInFirstLine);
    EXPECT_EQ(a.GetFieldNames(), b.GetFieldNames());
    EXPECT_EQ(a.Delimited, b.Delimited);
    EXPECT_EQ(a.Separator, b.Separator);
    EXPECT_EQ(a.QuoteChar, b.QuoteChar);
    EXPECT_EQ(a.ColumnStarts, b.ColumnStarts);
    EXPECT_EQ(a.ColumnWidths, b.ColumnWidths);
    EXPECT_EQ(a.SortKeys, b.SortKeys);
    EXPECT_EQ(a.FilterConditions, b.FilterConditions);
    EXPECT_EQ(a.ReservedText1, b.ReservedText1);
    EXPECT_EQ(a.ReservedFont1, b.ReservedFont1);
    EXPECT_EQ(a.ReservedFont2, b.ReservedFont2);
    EXPECT_EQ(a.ReservedValue1, b.ReservedValue1);
    EXPECT_EQ(a.ReservedValue2, b.ReservedValue2);
    EXPECT_EQ(a.ReservedFlag, b.ReservedFlag);
}

// Reads into a fresh object, so what it holds afterwards comes from the bytes or from the
// constructor. The position check catches a reader that stops before the end. It is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
TSeriendruckInfo ReadBack(const QByteArray& bytes)
{
    TSeriendruckInfo s;
    TReader reader(bytes);
    s.ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    return s;
}

// conditions must lie between 0 and 5, as it runs over the five entries below without a check.
// They are filled from the front and the rest stay at column -1; a gap would cut the stored list
// short.
TSeriendruckInfo OwnSource(int conditions)
{
    TSeriendruckInfo s;
    s.InitTextSource({"Name", "Ort"});
    s.SourceFile = "/d/a.txt";
    // Key 1 sorts by field 1 in descending order; the -1 leaves key 2 unused.
    s.SortKeys[0] = {1, 1};
    s.SortKeys[1] = {-1, 0};
    // An entry is column, comparison, value and the link to the condition before it. The first
    // condition's link is not stored, so it is 0 here to match what reading gives back.
    const TFilterCondition all[] = {
        {0, cmpGreater, "10", 0},  {1, cmpEqual, "Köln", jnOder}, {0, cmpNotEmpty, "", jnUnd},
        {1, cmpLess, "M", jnOder}, {0, cmpEmpty, "x", jnUnd},
    };
    for (int i = 0; i < conditions; ++i)
        s.FilterConditions[size_t(i)] = all[i];
    return s;
}

} // namespace

TEST(SettingsRecord, WithoutSourceASingleZero)
{
    // The kind is still skNone, so the file name and sort key set here do not reach the bytes; the
    // whole record is the number 0.
    TSeriendruckInfo s;
    s.SourceFile = "/ohne/Bedeutung.txt";
    s.SortKeys[0].KeyColumn = 2;
    EXPECT_EQ(Record(s), Hex("0200"));
    // Reading it disconnects whatever was there, the file name and format kept.
    TSeriendruckInfo t;
    t.InitTextSource({"A"});
    t.SourceFile = "/d/a.txt";
    t.SortKeys[0].KeyColumn = 0;
    TReader reader(Hex("0200"));
    t.ReadFromReader(reader);
    EXPECT_EQ(t.SourceKind, skNone);
    EXPECT_EQ(t.GetFieldCount(), 0);
    // The key goes from column 0 back to -1, as there are no fields left for it to refer to.
    EXPECT_EQ(t.SortKeys[0].KeyColumn, -1);
    EXPECT_EQ(t.SourceFile, "/d/a.txt");
}

TEST(SettingsRecord, OwnFileWithThreeConditionsByteForByte)
{
    const TSeriendruckInfo s = OwnSource(3);
    // The filter is stored without a count: conditions follow one another until a column of -1.
    // Each is column, comparison and value, and from the second on also the link. "Köln" is longer
    // in bytes than in letters, five because ö takes two in UTF-8, and uses type 14 with a
    // four-byte length; the plain "10" uses type 06 with a one-byte length.
    const QByteArray expected = Hex("0201"                 // kind 1
                                    "06082f642f612e747874" // file
                                    "09"                   // names in the first line
                                    "0202"
                                    "06044e616d65"
                                    "06034f7274" // 2 names
                                    "0201"
                                    "060109"
                                    "060100" // delimited, TAB, no quote character
                                    "0201"
                                    "0201"
                                    "02ff" // key 1: column 1 descending; key 2 none
                                    "0200"
                                    "0203"
                                    "06023130"
                                    "0201" // condition 1 > "10", then condition 2's column
                                    "0200"
                                    "14050000004bc3b66c6e"
                                    "0201"
                                    "0200" // condition 2 = "Köln", Oder, condition 3's column
                                    "0207"
                                    "0600"
                                    "0200"
                                    "02ff")
        + // condition 3 not empty, Und; condition 4 none
        Hex(ReservedHex);
    // Comparing as hex text makes a mismatch readable in the test output.
    EXPECT_EQ(Record(s).toHex(), expected.toHex());
    ExpectSameSettings(ReadBack(expected), s);
}

TEST(SettingsRecord, FixedWidthByteForByte)
{
    // With fixed width, the column starts and widths take the place of separator and quote
    // character. They appear as 0, 5, 5 and 255; 255 does not fit a signed byte, so it is written
    // in two bytes.
    TSeriendruckInfo s;
    s.SetFieldNames({"A", "B"});
    s.SourceKind = skOtherText;
    s.SourceFile = "f";
    s.NamesInFirstLine = false;
    s.Delimited = false;
    s.ColumnStarts = {0, 5};
    s.ColumnWidths = {5, 255};
    // A column of -1 ends the key list: a single 02ff is written, and neither this key's direction
    // nor the second key follows.
    s.SortKeys[0] = {-1, 1};
    s.SortKeys[1] = {3, 1};               // behind a key of -1: not written
    s.FilterConditions[1].CondColumn = 2; // behind a condition of -1: not written
    const QByteArray expected = Hex("0202"
                                    "060166"
                                    "08"
                                    "0202"
                                    "060141"
                                    "060142"
                                    "0200"
                                    "0200"
                                    "0205"
                                    "0205"
                                    "03ff00"
                                    "02ff"
                                    "02ff")
        + Hex(ReservedHex);
    EXPECT_EQ(Record(s).toHex(), expected.toHex());
    const TSeriendruckInfo back = ReadBack(expected);
    EXPECT_FALSE(back.Delimited);
    EXPECT_EQ(back.ColumnStarts, (std::vector<std::int32_t>{0, 5}));
    EXPECT_EQ(back.ColumnWidths, (std::vector<std::int32_t>{5, 255}));
    // What stood behind a -1 is gone after the round trip, so column 3 of the second key and
    // column 2 of the second condition come back as -1.
    EXPECT_EQ(back.SortKeys[0].KeyColumn, -1);
    EXPECT_EQ(back.SortKeys[1].KeyColumn, -1);
    EXPECT_EQ(back.FilterConditions[1].CondColumn, -1);
    // Any value but 1 reads as fixed width.
    QByteArray seven = expected;
    // The pattern matches the format number 0 and the two numbers after it. The + 1 skips the type
    // byte, so the format number itself becomes 7.
    seven[seven.indexOf(Hex("0200"
                            "0200"
                            "0205"))
          + 1] = 7;
    EXPECT_FALSE(ReadBack(seven).Delimited);
}

TEST(SettingsRecord, RoundTrips)
{
    for (int conditions = 0; conditions <= 5; ++conditions) {
        const TSeriendruckInfo s = OwnSource(conditions);
        const TSeriendruckInfo back = ReadBack(Record(s));
        ExpectSameSettings(back, s);
        EXPECT_EQ(back.ActiveConditionCount(), conditions);
    }
    // Word: kind, file, query and reserved values, no names.
    TSeriendruckInfo word;
    word.SetFieldNames({"aus", "dem", "Dokument"});
    word.SourceKind = skWord;
    word.SourceFile = "/d/Adressen.doc";
    word.SortKeys = {TSortKey{0, 0}, TSortKey{2, 1}};
    word.FilterConditions[0] = {2, cmpNotEqual, "", 0};
    word.ReservedText2 = "frei";
    // 70000 does not fit 16 bits, so this value needs a wider form than the small numbers of the
    // other samples.
    word.ReservedValue1 = 70000;
    word.ReservedFlag = false;
    const QByteArray bytes = Record(word);
    EXPECT_FALSE(bytes.contains("Dokument"));
    TSeriendruckInfo back;
    // A name set beforehand shows that reading a Word record leaves the field names alone. The
    // real names are set by hand afterwards, because ExpectSameSettings compares them too.
    back.SetFieldNames({"bleibt"});
    TReader reader(bytes);
    back.ReadFromReader(reader);
    EXPECT_EQ(back.GetFieldNames(), QStringList({"bleibt"}));
    back.SetFieldNames(word.GetFieldNames());
    ExpectSameSettings(back, word);
    // A quote character and a separator of their own.
    TSeriendruckInfo quoted = OwnSource(1);
    quoted.Separator = ';';
    quoted.QuoteChar = '"';
    ExpectSameSettings(ReadBack(Record(quoted)), quoted);
}

TEST(SettingsRecord, ReadingKeepsTheRecordsInMemory)
{
    TSeriendruckInfo s = OwnSource(1);
    s.AppendRecord();
    s.SetCell(0, 0, "Anna");
    s.SetCell(0, 1, "Bonn");
    // The settings are read back into the object that wrote them. The bytes hold no cells, so
    // "Bonn" survives just because ReadFromReader leaves the records alone.
    const QByteArray bytes = Record(s);
    TReader reader(bytes);
    s.ReadFromReader(reader);
    ASSERT_EQ(s.GetRecordCount(), 1);
    EXPECT_EQ(s.GetCell(0, 1), "Bonn");
}

TEST(SettingsRecord, DamagedRecordsRaiseAndChangeNothing)
{
    const QByteArray good = Record(OwnSource(5));
    // Puts a chosen count in front of a single name, so these cases differ in the count alone.
    const auto withNames = [](const QByteArray& count) {
        return Hex("0201"
                   "060161"
                   "09")
            + count + Hex("060141");
    };
    std::vector<QByteArray> cases;
    // The cuts fall behind the first type byte, inside the file name, before the last letter of
    // "Name", exactly between sort keys and conditions, and before the final flag. So a record
    // must also fail when it ends cleanly between two values.
    for (int cut : {1, 5, 20, 40, int(good.size()) - 1})
        cases.push_back(good.left(cut));
    cases.push_back(withNames(Hex("047fffffff"))); // 2^31 - 1 names announced, one there
    cases.push_back(withNames(Hex("02ff")));       // a negative count
    cases.push_back(Hex("0209"));                  // no such kind
    cases.push_back(Hex("02ff"));
    cases.push_back(Hex("0602")); // a string where the kind belongs
    // The separator becomes ";;" with a matching length byte: the string is well formed, but a
    // separator has to be one character.
    QByteArray longSeparator = Record(OwnSource(0));
    longSeparator.replace(Hex("060109"), Hex("06023b3b"));
    cases.push_back(longSeparator);
    int i = 0;
    for (const QByteArray& bytes : cases) {
        // The target starts with settings of its own. Values read before the failure must not show
        // in it, such as the file name, which the cut at 20 has already passed.
        TSeriendruckInfo s;
        s.InitTextSource({"Alt"});
        s.SourceFile = "/alt.txt";
        s.FilterConditions[0] = {0, cmpEqual, "alt", 0};
        TReader reader(bytes);
        EXPECT_THROW(s.ReadFromReader(reader), EReadError) << i;
        EXPECT_EQ(s.SourceKind, skOwnText) << i;
        EXPECT_EQ(s.SourceFile, "/alt.txt") << i;
        EXPECT_EQ(s.GetFieldNames(), QStringList({"Alt"})) << i;
        EXPECT_EQ(s.FilterConditions[0].CondValue, "alt") << i;
        EXPECT_EQ(s.FilterConditions[1].CondColumn, -1) << i;
        ++i;
    }
}

TEST(OwnDataFile, ExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSeriendruckInfo s;
    s.InitTextSource({"Name", "Ort", "PLZ"});
    s.SourceFile = dir.filePath("Adressen.txt");
    const QStringList rows[] = {{"Müller", "Köln", "50667"}, {"", "Bad Tölz", "83646"}};
    for (int r = 0; r < 2; ++r) {
        s.AppendRecord();
        for (int f = 0; f < 3; ++f)
            s.SetCell(r, f, rows[r][f]);
    }
    // AppendRecord and SetCell do not set SourceModified. Whoever edits the records has to set it,
    // or SaveTextFile returns false and writes nothing.
    EXPECT_FALSE(s.SaveTextFile()); // nothing changed yet
    EXPECT_FALSE(QFile::exists(s.SourceFile));
    s.SourceModified = true;
    ASSERT_TRUE(s.SaveTextFile());
    EXPECT_FALSE(s.SourceModified);
    // Umlauts are single Windows-1252 bytes, FC for ü and F6 for ö, and lines end with CR LF. The
    // empty first cell of the second record leaves its TAB behind, so the columns stay aligned.
    EXPECT_EQ(ReadFileBytes(s.SourceFile),
              QByteArray("Name\tOrt\tPLZ\r\n"
                         "M\xFCller\tK\xF6ln\t50667\r\n"
                         "\tBad T\xF6lz\t83646\r\n"));
    // Read back as an own file; the names come from the settings.
    TSeriendruckInfo back;
    back.InitTextSource({"Name", "Ort", "PLZ"});
    back.SourceFile = s.SourceFile;
    ASSERT_TRUE(back.LoadData());
    EXPECT_EQ(back.GetRecordCount(), 2);
    EXPECT_EQ(back.GetCell(1, 1), "Bad Tölz");
    // A new field is written as a new column.
    s.AddField("Land");
    // Record 1 gets no value for the new field; its line ends with a TAB for the empty cell.
    s.SetCell(0, 3, "DE");
    s.SourceModified = true;
    ASSERT_TRUE(s.SaveTextFile());
    EXPECT_EQ(ReadFileBytes(s.SourceFile),
              QByteArray("Name\tOrt\tPLZ\tLand\r\n"
                         "M\xFCller\tK\xF6ln\t50667\tDE\r\n"
                         "\tBad T\xF6lz\t83646\t\r\n"));
}

TEST(OwnDataFile, OnlyOwnModifiedSourcesAreWrittenAndFailuresSay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSeriendruckInfo other;
    other.SetFieldNames({"A"});
    other.SourceKind = skOtherText;
    other.SourceFile = dir.filePath("fremd.txt");
    // The flag is set, so it is the kind alone that keeps this file from being written.
    other.SourceModified = true;
    EXPECT_FALSE(other.SaveTextFile());
    EXPECT_FALSE(QFile::exists(other.SourceFile));

    // A name with a TAB would add a column on reading: it is written with a blank.
    TSeriendruckInfo s;
    s.InitTextSource({"A\tB"});
    s.SourceFile = dir.filePath("eigen.txt");
    // There are no records, yet the file is written with its line of names.
    s.SourceModified = true;
    ASSERT_TRUE(s.SaveTextFile());
    EXPECT_EQ(ReadFileBytes(s.SourceFile), QByteArray("A B\r\n"));

    // A file below a plain file cannot be written: the data stay, marked modified, and the
    // message names the file.
    ASSERT_TRUE(WriteFileBytes(dir.filePath("datei"), "x"));
    s.SourceFile = dir.filePath("datei/eigen.txt");
    s.SourceModified = true;
    EXPECT_FALSE(s.SaveTextFile());
    EXPECT_TRUE(s.SourceModified);
    EXPECT_TRUE(s.SaveErrorMessage.contains(s.SourceFile));
    EXPECT_TRUE(s.SaveErrorMessage.startsWith("Die Seriendruck-Datei"));
    EXPECT_EQ(ReadFileBytes(dir.filePath("datei")), QByteArray("x"));
}

// The settings as the last part of the sheet record: written with the sheet, taken over only
// when the whole sheet record was read.
TEST(SettingsRecord, TravelWithTheSheetRecord)
{
    QTemporaryDir folder;
    DocTest::ReadVersions versions(ProgMajorVersion, ProgMinorVersion);
    TexturesStart();
    EtikettenPool().SetFolder(folder.path());
    TWK_SeriendruckStart();
    ASSERT_NE(SheetDataSource, nullptr);
    // The cast limits the assignment to the base part of the global object; the field names are
    // then set separately.
    static_cast<TDataSourceSettings&>(*SeriendruckInfo) = OwnSource(3);
    SeriendruckInfo->SetFieldNames(OwnSource(3).GetFieldNames());
    const TSeriendruckInfo expected = OwnSource(3);

    TLayoutBlatt sheet;
    sheet.UpdateBereiche(true);
    TWriter writer;
    sheet.WriteToWriter(writer);
    const QByteArray bytes = writer.TakeData();
    // The settings must be the very end of the sheet's bytes, which lets the cut below fall inside
    // them.
    EXPECT_TRUE(bytes.endsWith(Record(*SeriendruckInfo)));

    // Cleared so that the settings compared below can come just from the bytes.
    SeriendruckInfo->Clear();
    {
        // Two bytes less takes away the final flag and the value of the -1 before it: the sheet's
        // own part is whole and the settings break off. The sheet reports this by returning false,
        // not by an exception.
        TReader cut(bytes.left(bytes.size() - 2));
        EXPECT_FALSE(sheet.ReadFromReader(cut));
        EXPECT_EQ(SeriendruckInfo->SourceKind, skNone) << "a sheet that breaks off changes no setting";
    }
    TReader reader(bytes);
    ASSERT_TRUE(sheet.ReadFromReader(reader));
    ExpectSameSettings(*SeriendruckInfo, expected);

    // The data source and the pool's folder are global, so both are reset for tests that run later
    // in the same process.
    TWK_SeriendruckEnd();
    EXPECT_EQ(SheetDataSource, nullptr);
    EtikettenPool().SetFolder(QString());
}
