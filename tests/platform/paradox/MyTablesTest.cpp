// The readers' table layer: the kinds and messages of every open failure, field positions,
// the list of open tables and the sharing of test-only opens.
#include "ParadoxFixture.h"
#include "TestSupport.h"
#include "platform/paradox/MyTables.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class MyTablesTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    void SetUp() override
    {
        TFxTable t;
        t.Name = QStringLiteral("ZFR_Kassetten");
        t.Fields = FxFields({"LfdNr:I", "Titel:A20"});
        t.Records = {{1, QStringLiteral("Eins")}, {2, QStringLiteral("Zwei")}};
        ASSERT_TRUE(WriteParadoxTable(Dir.path(), t));
    }
    void TearDown() override { CloseAllTables(); }

    // Opening's error: kind and message; kind -1 when it opened.
    std::pair<int, QString> OpenError(const QString& name, const QString& index = QString(), bool sharing = false)
    {
        try {
            OpenTable(Dir.path(), name, index, sharing, true);
        } catch (const ETabError& error) {
            return {error.Kind(), error.Message()};
        }
        return {-1, QString()};
    }
};

TEST_F(MyTablesTest, KindsAndMessagesOfOpenFailures)
{
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Fehlt")),
              std::make_pair(0, QStringLiteral("Tabelle \"ZFR_Fehlt.DB\" nicht gefunden!")));
    try {
        OpenTable(Dir.path(), QStringLiteral("ZFR_Fehlt"), QString(), false, true);
    } catch (const ETabError& error) {
        EXPECT_EQ(error.TableName(), QStringLiteral("ZFR_Fehlt"));
    }
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten")).first, -1);

    QFile::remove(Dir.filePath(QStringLiteral("ZFR_Kassetten.PX")));
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten")),
              std::make_pair(2, QStringLiteral("Primary-Index nicht gefunden!")));
    // "Ohne Index" opens without the primary index file.
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten"), NoIndexName).first, -1);

    QFile garbage(Dir.filePath(QStringLiteral("ZFR_Kassetten.DB")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten"), NoIndexName).first, 2);
    EXPECT_TRUE(OpenTablesList.empty());
}

TEST_F(MyTablesTest, ATableAnotherProgramHoldsIsLocked)
{
    {
        THeldLock other(Dir.filePath(QStringLiteral("ZFR_Kassetten.DB")), false);
        ASSERT_TRUE(other.Held());
        EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten")).first, 1);
        EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten"), QString(), true).first, -1);
    }
    // Held exclusively by this program, the table can be opened again here, not elsewhere.
    TMyTable* first = OpenTable(Dir.path(), QStringLiteral("ZFR_Kassetten"), QString(), false, false);
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten")).first, -1);
    EXPECT_FALSE(THeldLock(Dir.filePath(QStringLiteral("ZFR_Kassetten.DB")), false).Held());
    FreeTable(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(THeldLock(Dir.filePath(QStringLiteral("ZFR_Kassetten.DB")), true).Held());
}

TEST_F(MyTablesTest, FieldPositionsAndTheMissingFieldError)
{
    CurrentDatabaseFolder = Dir.path();
    TMyTable* table = OpenDefaultTable(QStringLiteral("zfr_kassetten"));
    ASSERT_EQ(OpenTablesList.size(), 1u);
    EXPECT_TRUE(table->Exclusive());
    EXPECT_EQ(table->FieldIndex(QStringLiteral("titel"), true), 1);
    EXPECT_EQ(FieldIndex(*table, QStringLiteral("Fehlt"), false), -1);
    try {
        FieldIndex(*table, QStringLiteral("Fehlt"), true);
        ADD_FAILURE() << "no error";
    } catch (const ETabError& error) {
        EXPECT_EQ(error.Kind(), 3);
        EXPECT_EQ(error.Message(), QStringLiteral("Feld \"Fehlt\" in Tabelle \"zfr_kassetten.DB\" nicht gefunden!"));
        EXPECT_EQ(error.FieldName(), QStringLiteral("Fehlt"));
        EXPECT_EQ(error.TableName(), QStringLiteral("zfr_kassetten"));
    }
}

TEST_F(MyTablesTest, TheListOwnsItsTablesAndLeavesOthersAlone)
{
    TMyTable* a = OpenTable(Dir.path(), QStringLiteral("ZFR_Kassetten"), QString(), true, false);
    TMyTable* b = OpenTable(Dir.path(), QStringLiteral("ZFR_Kassetten"), NoIndexName, true, false);
    EXPECT_EQ(OpenTablesList, (std::vector<TMyTable*>{a, b}));
    TMyTable unregistered;
    TMyTable* pointer = &unregistered;
    FreeTable(pointer);
    EXPECT_EQ(pointer, &unregistered);
    EXPECT_EQ(OpenTablesList.size(), 2u);
    // A table destroyed by its owner leaves the list.
    delete b;
    EXPECT_EQ(OpenTablesList, (std::vector<TMyTable*>{a}));
    CloseAllTables();
    EXPECT_TRUE(OpenTablesList.empty());
}

TEST_F(MyTablesTest, TheProgressLineIsSteppedAndItsErrorsIgnored)
{
    static int steps = 0;
    steps = 0;
    OpenTableProgressProc = [] {
        ++steps;
        throw std::runtime_error("Fortschritt");
    };
    EXPECT_EQ(OpenError(QStringLiteral("ZFR_Kassetten")).first, -1);
    EXPECT_EQ(OpenError(QStringLiteral("Fehlt")).first, 0);
    OpenTableProgressProc = nullptr;
    EXPECT_EQ(steps, 2);
}

} // namespace
