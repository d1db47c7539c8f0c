/*
 * Checks which records of a data source are listed, in which order, and how positions in that list
 * relate to record numbers. The fixture loads rows, the tests set filter conditions and sort keys,
 * and BuildRecordList turns them into the list; changed settings have no effect before that call.
 * RecordAt then leads from a position to a record. The number and condition tests at the top cover
 * the rules for single cells on which filtering rests.
 */
#include "datasources/TWK_Seriendruck.h"

#include "DataSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A data source of the given fields and rows (cells as written, blanks kept), in German.
class RecordList : public ::testing::Test {
protected:
    // German settings fix the comma as decimal separator and the place of umlauts, whatever the
    // machine uses. FLocale is declared before FSource, so it is in force while the source is
    // created and destroyed.
    RecordList() : FLocale(TLocaleGuard::German()) {}

    // Cells are joined by tabs, so a cell must not contain one. Loading also builds the list:
    // NoConditionNoKeyIsFileOrder reads it without a further call.
    void Load(const QStringList& names, const std::vector<QStringList>& rows)
    {
        FSource.InitTextSource(names);
        FSource.NamesInFirstLine = false;
        QStringList lines;
        for (const QStringList& row : rows)
            lines.append(row.join('\t'));
        FSource.LoadRecords(lines);
    }
    // The first cells of the records in list order.
    QStringList Listed(int column = 0) const
    {
        QStringList cells;
        for (int p = 0; p < FSource.GetFilteredCount(); ++p)
            cells.append(FSource.GetCell(FSource.RecordAt(p), column));
        return cells;
    }
    // Conditions count from 0. The join ties a condition to the one before it, so the first
    // condition's join plays no part.
    void Condition(int i, int column, int comparison, const QString& value, int join = jnUnd)
    {
        FSource.FilterConditions[size_t(i)] = {column, std::uint8_t(comparison), value, std::uint8_t(join)};
    }

    TLocaleGuard FLocale;
    TSeriendruckInfo FSource;
};

} // namespace

TEST(ReadsAsNumber, Syntax)
{
    struct Case {
        const char* text;
        QChar separator;
        bool number;
        double value;
    };
    // Only the given separator is accepted: with a comma, "1.000" is no number rather than a
    // thousand. Blanks around the number are ignored, a tab is not. A missing exponent,
    // hexadecimal digits, "inf" and a value too large for a double are refused.
    const Case cases[] = {
        {"10", ',', true, 10},      {"10,5", ',', true, 10.5}, {" -3,25 ", ',', true, -3.25}, {"+7", ',', true, 7},
        {"1,5e3", ',', true, 1500}, {"2E-2", ',', true, 0.02}, {",5", ',', true, 0.5},        {"5,", ',', true, 5},
        {"1.5", ',', false, 0},     {"1.000", ',', false, 0},  {"1,5", '.', false, 0},        {"1.5", '.', true, 1.5},
        {"", ',', false, 0},        {"  ", ',', false, 0},     {"-", ',', false, 0},          {",", ',', false, 0},
        {"1e", ',', false, 0},      {"abc", ',', false, 0},    {"1 2", ',', false, 0},        {"1,2,3", ',', false, 0},
        {"0x10", ',', false, 0},    {"inf", ',', false, 0},    {"1e999", ',', false, 0},      {"\t1", ',', false, 0},
    };
    for (const Case& c : cases) {
        // The value is compared only when the text reads as a number; for refused texts its
        // content is left open.
        double value = -99;
        EXPECT_EQ(ReadsAsNumber(QString::fromUtf8(c.text), c.separator, value), c.number) << c.text;
        if (c.number)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST_F(RecordList, ConditionsOnCells)
{
    struct Case {
        const char* cell;
        int comparison;
        const char* value;
        bool passes;
    };
    // If the condition value is a number, a cell that is not one counts as 0: "abc" equals "0" but
    // is not greater than "10". Likewise "1.5" is no number in German and counts as 0, which
    // differs from 1,5. Other values are compared as text, ignoring case. The unknown comparisons
    // 8 and 255 let nothing pass.
    const Case cases[] = {
        {"9", cmpGreater, "10", false},
        {"10,5", cmpGreater, "10", true},
        {"abc", cmpGreater, "10", false},
        {"", cmpGreater, "10", false},
        {"abc", cmpEqual, "0", true},
        {" 10 ", cmpEqual, "10", true},
        {"ABB", cmpLess, "abc", true},
        {"Abd", cmpLess, "abc", false},
        {"KÖLN", cmpEqual, "köln", true},
        {"a", cmpNotEqual, "A", false},
        {"b", cmpLessEqual, "B", true},
        {"c", cmpGreaterEqual, "b", true},
        {" \t", cmpEmpty, "", true},
        {"x", cmpEmpty, "", false},
        {"x", cmpNotEmpty, "", true},
        {"", cmpNotEmpty, "", false},
        {"x", 8, "x", false},
        {"x", 255, "x", false},
        {"1.5", cmpEqual, "1,5", false},
        {"Äpfel", cmpLess, "Birnen", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestCondition(QString::fromUtf8(c.cell), c.comparison, QString::fromUtf8(c.value)), c.passes)
            << c.cell << " " << c.comparison << " " << c.value;
}

TEST_F(RecordList, NoConditionNoKeyIsFileOrder)
{
    Load({"A"}, {{"c"}, {"a"}, {"b"}});
    EXPECT_EQ(Listed(), QStringList({"c", "a", "b"}));
    EXPECT_EQ(FSource.ActiveConditionCount(), 0);
}

TEST_F(RecordList, GreaterThanANumber)
{
    // Compared as text, "9" would be greater than "10"; it must drop out because both are numbers.
    Load({"Wert"}, {{"9"}, {"10,5"}, {"abc"}, {""}});
    Condition(0, 0, cmpGreater, "10");
    FSource.BuildRecordList();
    EXPECT_EQ(Listed(), QStringList({"10,5"}));
}

TEST_F(RecordList, Joins)
{
    // Cells: c1 holds when A = 1, c2 when B = 1, c3 when C = 1, c4 when D = 1.
    std::vector<QStringList> rows;
    // The 16 rows cover all combinations of the four conditions, one bit for each: row 5 is 0101
    // in binary and has A = 1, B = 0, C = 1, D = 0. The fifth cell holds the row number, by which
    // the result is read.
    for (int bits = 0; bits < 16; ++bits)
        rows.push_back({QString::number(bits & 1), QString::number((bits >> 1) & 1), QString::number((bits >> 2) & 1),
                        QString::number((bits >> 3) & 1), QString::number(bits)});
    Load({"A", "B", "C", "D", "Nr"}, rows);
    const auto passing = [this]() {
        FSource.BuildRecordList();
        QList<int> bits;
        for (const QString& cell : Listed(4))
            bits.append(cell.toInt());
        return bits;
    };
    // Applies the rule to the same bits in ascending order, which is also file order, so the two
    // lists can be compared directly.
    const auto expected = [](auto rule) {
        QList<int> bits;
        for (int b = 0; b < 16; ++b)
            if (rule(b & 1, b & 2, b & 4, b & 8))
                bits.append(b);
        return bits;
    };
    // Oder, Und: c1 or (c2 and c3).
    Condition(0, 0, cmpEqual, "1");
    // Und binds more tightly than Oder. Working strictly from left to right would give (c1 or c2)
    // and c3 and lose row 1, where only A is 1.
    Condition(1, 1, cmpEqual, "1", jnOder);
    Condition(2, 2, cmpEqual, "1", jnUnd);
    EXPECT_EQ(passing(), expected([](bool a, bool b, bool c, bool) { return a || (b && c); }));
    // Und, Oder, Und: (c1 and c2) or (c3 and c4).
    Condition(1, 1, cmpEqual, "1", jnUnd);
    Condition(2, 2, cmpEqual, "1", jnOder);
    Condition(3, 3, cmpEqual, "1", jnUnd);
    EXPECT_EQ(passing(), expected([](bool a, bool b, bool c, bool d) { return (a && b) || (c && d); }));
    // Oder, Oder, Oder.
    Condition(1, 1, cmpEqual, "1", jnOder);
    // Condition 3 still has its Oder from the step before; only its two neighbours need changing.
    Condition(3, 3, cmpEqual, "1", jnOder);
    EXPECT_EQ(passing(), expected([](bool a, bool b, bool c, bool d) { return a || b || c || d; }));
    // Five conditions: c1 and c2 and c3 and c4, or c5 (Nr = 0).
    for (int i = 1; i < 4; ++i)
        FSource.FilterConditions[size_t(i)].CondJoin = jnUnd;
    Condition(4, 4, cmpEqual, "0", jnOder);
    // Row 15 has all four bits set and row 0 passes through the fifth condition alone.
    EXPECT_EQ(passing(), QList<int>({0, 15}));
    // A join that is neither lets no record pass.
    FSource.FilterConditions[4].CondJoin = 2;
    EXPECT_EQ(passing(), QList<int>());
    // A condition 1 without column: no filter at all, whatever stands behind it.
    Condition(0, -1, cmpEqual, "1");
    // Conditions 2 to 5 are still set and the last join is still invalid, yet all rows pass.
    EXPECT_EQ(passing().size(), 16);
}

TEST_F(RecordList, NumericAndTextSort)
{
    Load({"Wert", "Name"}, {{"10", "d"}, {"2", "c"}, {"1,4", "b"}, {"1,2", "a"}, {"2,5", "e"}});
    FSource.SortKeys[0] = {0, 0};
    FSource.BuildRecordList();
    const QStringList sorted = Listed();
    ASSERT_EQ(sorted.size(), 5);
    // 1,4 and 1,2 both round to 1. Equal records may come in either order, so sets are compared.
    EXPECT_EQ(QSet<QString>(sorted.begin(), sorted.begin() + 2), QSet<QString>({"1,4", "1,2"}));
    // 2,5 rounds to 2 (halves to even): equal to 2.
    EXPECT_EQ(QSet<QString>(sorted.begin() + 2, sorted.begin() + 4), QSet<QString>({"2", "2,5"}));
    EXPECT_EQ(sorted[4], "10");
    // The second key orders the equal ones.
    FSource.SortKeys[1] = {1, 1};
    FSource.BuildRecordList();
    EXPECT_EQ(Listed(), QStringList({"1,4", "1,2", "2,5", "2", "10"}));
    // Text, ignoring case; the first field sorts too.
    Load({"Name"}, {{"berta"}, {"Anna"}, {"Ärger"}, {"anton"}, {"Zoe"}});
    FSource.SortKeys[0] = {0, 1};
    FSource.BuildRecordList();
    // Read backwards, this is the German order: "Ärger" sorts with the words in A, after "anton"
    // and before "berta", not behind "Zoe".
    EXPECT_EQ(Listed(), QStringList({"Zoe", "berta", "Ärger", "anton", "Anna"}));
    // The list agrees with CompareRecords.
    for (int p = 1; p < FSource.GetFilteredCount(); ++p)
        EXPECT_LE(FSource.CompareRecords(FSource.RecordAt(p - 1), FSource.RecordAt(p)), 0);
}

TEST_F(RecordList, DescendingFirstKeyAscendingSecond)
{
    Load({"Gruppe", "Name"}, {{"1", "b"}, {"2", "z"}, {"1", "a"}, {"2", "y"}, {"1", "c"}});
    FSource.SortKeys[0] = {0, 1};
    FSource.SortKeys[1] = {1, 0};
    FSource.BuildRecordList();
    // Group 2 comes first with y and z, then group 1 with a, b and c: the direction of one key
    // does not affect the other.
    EXPECT_EQ(Listed(1), QStringList({"y", "z", "a", "b", "c"}));
    // Key 2 without key 1 does nothing.
    FSource.SortKeys[0].KeyColumn = -1;
    FSource.BuildRecordList();
    EXPECT_EQ(Listed(1), QStringList({"b", "z", "a", "y", "c"}));
}

TEST_F(RecordList, MixedNumbersAndTextsSortWithoutHarm)
{
    std::vector<QStringList> rows;
    // One row in three is a text such as "1a3", the others are numbers from 0 to 100. Such a mix
    // can make an order circular: 2 before 10 as numbers, but "10" before "1a3" and "1a3" before
    // "2" as texts. A sort that needs a consistent order could then go wrong.
    for (int i = 0; i < 500; ++i)
        rows.push_back({i % 3 == 0 ? QString("1a%1").arg(i) : QString::number((i * 7919) % 101)});
    Load({"X"}, rows);
    FSource.SortKeys[0] = {0, 0};
    FSource.BuildRecordList();
    EXPECT_EQ(FSource.GetFilteredCount(), 500);
    QList<int> records;
    for (int p = 0; p < 500; ++p)
        records.append(FSource.RecordAt(p));
    // The sorted order itself is not checked, only that the list is complete: after sorting,
    // record i has to stand at place i, so none is lost or doubled.
    std::sort(records.begin(), records.end());
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(records[i], i);
}

TEST_F(RecordList, PositionsAndStepping)
{
    Load({"A"}, {{"x"}, {"y"}, {"x"}, {"z"}});
    EXPECT_EQ(FSource.CurrentRecord(), 0);
    FSource.SetCurrentRecord(2);
    Condition(0, 0, cmpEqual, "x");
    FSource.BuildRecordList();
    // The current record passes: it stays current.
    EXPECT_EQ(FSource.GetFilteredCount(), 2);
    // Records 0 and 2 pass, so record 2 is now at position 1.
    EXPECT_EQ(FSource.GetCurrentPos(), 1);
    EXPECT_TRUE(FSource.IsLast());
    EXPECT_FALSE(FSource.IsFirst());
    // What the options dialog does: keep the record at the position, then rebuild.
    FSource.SetCurrentRecord(FSource.RecordAt(FSource.GetCurrentPos()));
    Condition(0, 0, cmpEqual, "y");
    FSource.BuildRecordList();
    EXPECT_EQ(FSource.GetCurrentPos(), 0); // filtered out: position 0
    EXPECT_EQ(FSource.RecordAt(0), 1);
    EXPECT_TRUE(FSource.IsFirst() && FSource.IsLast());
    EXPECT_EQ(FSource.RecordAt(1), -1);
    EXPECT_EQ(FSource.RecordAt(-1), -1);
    // Nothing passes: every position gives -1 and the position is the current record.
    Condition(0, 0, cmpEqual, "nichts");
    // With an empty list the position falls back to the record number, here 3, the last of the
    // four records. That is why IsLast holds and IsFirst does not.
    FSource.SetCurrentRecord(3);
    FSource.BuildRecordList();
    EXPECT_EQ(FSource.GetFilteredCount(), 0);
    EXPECT_EQ(FSource.RecordAt(0), -1);
    EXPECT_EQ(FSource.GetCurrentPos(), 3);
    EXPECT_TRUE(FSource.IsLast());
    EXPECT_FALSE(FSource.IsFirst());
    EXPECT_TRUE(FSource.IsLastRecord());
    // Clamping of the current record.
    FSource.SetCurrentRecord(-5);
    EXPECT_EQ(FSource.CurrentRecord(), 0);
    FSource.SetCurrentRecord(99);
    EXPECT_EQ(FSource.CurrentRecord(), 3);
    // Unlike the record, the position is not clamped. The placeholder tests use this to stand
    // outside the list.
    FSource.SetCurrentPos(17);
    EXPECT_EQ(FSource.CurrentPos(), 17);
}
