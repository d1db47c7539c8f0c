// Lookup lists, keyword groups and person groups of a sibling database, on tables written by
// pxlib: none entries, ranges by ID, sorting, the ", ..." mark, names with non-breaking spaces.
#include "ParadoxFixture.h"
#include "TestSupport.h"
#include "datasources/siblings/Lookup.h"
#include "datasources/siblings/ZLN7_Personen.h"
#include "datasources/siblings/ZLN7_Stichworte.h"
#include "platform/paradox/MyTables.h"

#include <QTemporaryDir>

#include <climits>

namespace {

const QChar Nbsp(0xA0);

class LookupGroupsTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    void SetUp() override { CurrentDatabaseFolder = Dir.path(); }
    void TearDown() override
    {
        CloseStwTables();
        ClosePersTables();
        CloseAllTables();
    }
    void Write(const QString& name, const QStringList& fields, std::vector<std::vector<QVariant>> records, int keys = 1)
    {
        TFxTable t;
        t.Name = name;
        t.Fields = FxFields(fields);
        t.Records = std::move(records);
        t.KeyFields = keys;
        ASSERT_TRUE(WriteParadoxTable(Dir.path(), t));
    }
    void WriteGenres()
    {
        Write(QStringLiteral("ZFR_Genres"), {"LfdNr:I", "Rang:I", "Name:A30", "Data:I"},
              {{7, 1, "Western", 70}, {2, 2, "Krimi", 20}, {0, 3, "Komödie", 0}});
    }
    void WriteKeywords()
    {
        Write(QStringLiteral("ZFR_Stw_Infos"), {"LfdNr:I", "Bez:A40", "System:L"},
              {{1, "Schlagworte zum Film, sehr lang", 0}, {0, "Ohne Tabellen", 1}});
        Write(QStringLiteral("ZFR_Stw_P0001"), {"Nr:I", "Wort:A30"}, {{1, "Alpen"}, {2, "Berge"}, {0, "Null"}});
        Write(QStringLiteral("ZFR_Stw_L0001"), {"AufnNr:I", "LfdNr:I", "StwNr:I"},
              {{10, 1, 1}, {10, 2, 2}, {11, 1, 2}, {12, 1, 1}, {12, 2, 99}, {12, 3, 0}}, 2);
    }
    void WritePersons()
    {
        Write(QStringLiteral("ZFR_Pers_Infos"), {"LfdNr:I", "Bez:A40", "System:L"}, {{1, "Darsteller", 1}});
        Write(QStringLiteral("ZFR_Pers_P0001"), {"Nr:I", "Name:A30", "Vorname:A30"},
              {{1, "Müller", "Anna Lena"}, {2, "Heino", ""}, {3, "Schmidt", "Max"}});
        Write(QStringLiteral("ZFR_Pers_L0001"), {"AufnNr:I", "Fkt:I", "LfdNr:I", "PersNr:I", "Rolle:A30"},
              {{10, 1, 1, 1, "die alte Dame"},
               {10, 1, 2, 2, ""},
               {10, 2, 1, 3, "Regie"},
               {11, 1, 1, 1, ""},
               {11, 1, 2, 42, ""},
               {11, 1, 3, 3, ""}},
              3);
    }
};

TEST_F(LookupGroupsTest, LookupEntriesAndTheNoneEntry)
{
    WriteGenres();
    TLookupClass withData(QStringLiteral("ZFR_Genres"), -1);
    // Until the list is read its table is held exclusively; then it is closed.
    const QString path = Dir.filePath(QStringLiteral("ZFR_Genres.DB"));
    EXPECT_FALSE(THeldLock(path, false).Held());
    EXPECT_EQ(withData.GetInfo(-5).Number, -1);
    EXPECT_EQ(withData.GetInfo(-5).Rank, -1);
    EXPECT_EQ(withData.GetInfo(-5).Name, QStringLiteral(" "));
    EXPECT_EQ(withData.GetInfo(7).Name, QStringLiteral("Western"));
    EXPECT_TRUE(THeldLock(path, true).Held());
    EXPECT_EQ(withData.GetInfo(7).Data, 70);
    EXPECT_EQ(withData.GetInfo(0).Name, QStringLiteral("Komödie"));
    EXPECT_EQ(withData.GetInfo(5).Number, -1); // absent
    QString name = QStringLiteral("alt");
    withData.GetName(5, name);
    EXPECT_TRUE(name.isEmpty());
    withData.GetName(2, name);
    EXPECT_EQ(name, QStringLiteral("Krimi"));
    std::vector<int> numbers;
    for (const TLookupInfo& e : withData.Entries())
        numbers.push_back(e.Number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 7}));
}

TEST_F(LookupGroupsTest, DefaultDataAndNoneText)
{
    WriteGenres();
    TLookupClass list(QStringLiteral("ZFR_Genres"), 8, QStringLiteral("(keine)"));
    EXPECT_EQ(list.GetInfo(7).Data, 8);
    EXPECT_EQ(list.GetInfo(-1).Name, QStringLiteral("(keine)"));
    EXPECT_EQ(list.GetInfo(-1).Data, 8);
}

TEST_F(LookupGroupsTest, ATableOfSeveralListsLoadsOnlyItsRange)
{
    Write(QStringLiteral("ZFR5-Arten"), {"ID:I", "LfdNr:I", "Rang:I", "Name:A30"},
          {{-1, 1, 1, "Allgemein"}, {3, 1, 1, "Doku A"}, {3, 2, 2, "Doku B"}, {-1, 2, 2, "Sonstiges"}}, 2);
    struct Case {
        int rangeKey;
        QStringList names;
    };
    for (const Case& c : {Case{-1, {"Allgemein", "Sonstiges"}}, Case{3, {"Doku A", "Doku B"}}, Case{9, {}}}) {
        TLookupClass list(QStringLiteral("ZFR5-Arten"), 0, QString(), c.rangeKey);
        QStringList names;
        for (const TLookupInfo& e : list.Entries())
            names << e.Name;
        EXPECT_EQ(names, c.names) << c.rangeKey;
    }
}

TEST_F(LookupGroupsTest, MissingTablesAndFieldsRaiseTheirKinds)
{
    try {
        TLookupClass list(QStringLiteral("ZFR_Fehlt"), 0);
        ADD_FAILURE();
    } catch (const ETabError& error) {
        EXPECT_EQ(error.Kind(), 0);
    }
    Write(QStringLiteral("ZFR_Kaputt"), {"LfdNr:I", "Name:A30"}, {{1, "x"}});
    try {
        TLookupClass list(QStringLiteral("ZFR_Kaputt"), 0);
        ADD_FAILURE();
    } catch (const ETabError& error) {
        EXPECT_EQ(error.Kind(), 3);
        EXPECT_EQ(error.FieldName(), QStringLiteral("Rang"));
    }
    // The table of the failed list was freed.
    EXPECT_TRUE(OpenTablesList.empty());
}

TEST_F(LookupGroupsTest, KeywordTexts)
{
    WriteKeywords();
    OpenStwTables(false, QStringLiteral("ZFR_"));
    const TStwGruppe& group = GetStwInfo(1);
    EXPECT_EQ(group.Name, QStringLiteral("Schlagworte zum Film"));
    EXPECT_EQ(group.Name.size(), 20);
    EXPECT_EQ(GetStwInfo(-3).Number, 0); // searched as 0: a group without tables
    EXPECT_FALSE(GetStwInfo(0).Pool);
    EXPECT_FALSE(StwGroups().IsUnused(GetStwInfo(0)));
    EXPECT_TRUE(StwGroups().IsUnused(GetStwInfo(5)));
    EXPECT_EQ(GetStwInfo(5).Name, QStringLiteral("<nicht verwendet>"));
    struct Case {
        int record, max;
        const char* text;
    };
    const Case cases[] = {
        {10, 2, "Alpen, Berge, ..."}, // the mark follows the count, not what is left
        {10, INT_MAX, "Alpen, Berge"},
        {10, 1, "Alpen, ..."},
        {11, INT_MAX, "Berge"},
        {12, INT_MAX, "Alpen, , Null"}, // keyword 99 has no record
        {13, INT_MAX, ""},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("alt");
        GetStichworteText(group, c.record, c.max, text);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.record << " " << c.max;
    }
    QString text = QStringLiteral("alt");
    GetStichworteText(GetStwInfo(0), 10, INT_MAX, text);
    EXPECT_TRUE(text.isEmpty());
    // A reload reads the groups again.
    OpenStwTables(true);
    EXPECT_EQ(StwGroups().Count(), 2);
    EXPECT_EQ(StwGroups().Prefix(), QStringLiteral("ZFR_Stw_"));
}

TEST_F(LookupGroupsTest, PersonNamesAndTexts)
{
    WritePersons();
    Write(QStringLiteral("ZFR_Pers_Fkts"), {"LfdNr:I", "Rang:I", "Name:A30"}, {{1, 1, "Darsteller"}, {2, 2, "Regie"}});
    OpenPersTables(false, QStringLiteral("ZFR_"));
    TLookupClass functions(QStringLiteral("ZFR_Pers_Fkts"), 0);
    const TPersGruppe& group = GetPersInfo(1);
    EXPECT_EQ(GetPersName(group, 1, false), QStringLiteral("Anna Lena") + Nbsp + QStringLiteral("Müller"));
    EXPECT_EQ(GetPersName(group, 1, true), QStringLiteral("Müller,") + Nbsp + QStringLiteral("Anna Lena"));
    EXPECT_EQ(GetPersName(group, 2, true), QStringLiteral("Heino"));
    EXPECT_TRUE(GetPersName(group, 42, false).isEmpty());
    EXPECT_TRUE(GetPersName(group, 0, false).isEmpty());

    const QString anna = QStringLiteral("Anna Lena") + Nbsp + QStringLiteral("Müller");
    const QString max = QStringLiteral("Max") + Nbsp + QStringLiteral("Schmidt");
    struct Case {
        int record, function, count;
        bool roles;
        QString text;
    };
    const Case cases[] = {
        {10, 1, INT_MAX, false, anna + QStringLiteral(", Heino")},
        {10, 1, INT_MAX, true,
         anna + QStringLiteral(" (die") + Nbsp + QStringLiteral("alte") + Nbsp + QStringLiteral("Dame), Heino")},
        {10, 1, 1, false, anna + QStringLiteral(", ...")},
        {10, 2, INT_MAX, true, max + QStringLiteral(" (Regie)")},
        {11, 1, INT_MAX, false, anna + QStringLiteral(", , ") + max}, // person 42 is not in the pool
        {11, 2, INT_MAX, false, QString()},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("alt");
        GetPersonenText(group, c.record, &functions.GetInfo(c.function), text, c.count, c.roles);
        EXPECT_EQ(text, c.text) << c.record << " " << c.function;
    }
    QString text = QStringLiteral("alt");
    GetPersonenText(group, 10, &functions.GetInfo(-1), text, INT_MAX, false);
    EXPECT_TRUE(text.isEmpty());
    GetPersonenText(GetPersInfo(7), 10, &functions.GetInfo(1), text, INT_MAX, false);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(LookupGroupsTest, AGroupWhoseTablesAreMissingFailsTheOpen)
{
    WriteKeywords();
    QFile::remove(Dir.filePath(QStringLiteral("ZFR_Stw_L0001.DB")));
    try {
        OpenStwTables(false, QStringLiteral("ZFR_"));
        ADD_FAILURE();
    } catch (const ETabError& error) {
        EXPECT_EQ(error.Kind(), 0);
        EXPECT_EQ(error.TableName(), QStringLiteral("ZFR_Stw_L0001"));
    }
}

} // namespace
