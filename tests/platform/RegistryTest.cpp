#include "platform/registry/Registry.h"
#include "platform/registry/WriteProblem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        RegistryStore::SetFileName(dir.filePath("Registry.ini"));
    }
    void TearDown() override { RegistryStore::SetFileName(QString()); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(RegistryTest, TypedValuesSurviveANewRun)
{
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Zandt Software\\Zandt's Tafelwerk\\3.xx\\Status", true));
        EXPECT_TRUE(reg.WriteString("History", "C:\\a.twl\r\n/b 100%"));
        EXPECT_TRUE(reg.WriteInteger("Lineal", -2));
        EXPECT_TRUE(reg.WriteBool("Entwurf", true));
        EXPECT_TRUE(reg.WriteFloat("Datum", 45436.75));
        EXPECT_TRUE(reg.WriteBinary("Bytes", QByteArray("\x00\xFF\x10", 3)));
    }
    RegistryStore::SetFileName(dir.filePath("Registry.ini")); // read again from disk

    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\zandt software\\Zandt's Tafelwerk\\3.XX\\status", false));
    QString text;
    int number = 0;
    bool flag = false;
    double value = 0;
    QByteArray bytes;
    EXPECT_TRUE(reg.ReadString("history", text));
    EXPECT_EQ(text, "C:\\a.twl\r\n/b 100%");
    EXPECT_TRUE(reg.ReadInteger("Lineal", number));
    EXPECT_EQ(number, -2);
    EXPECT_TRUE(reg.ReadBool("Entwurf", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(reg.ReadFloat("Datum", value));
    EXPECT_EQ(value, 45436.75);
    EXPECT_TRUE(reg.ReadBinary("Bytes", bytes));
    EXPECT_EQ(bytes, QByteArray("\x00\xFF\x10", 3));
    EXPECT_EQ(reg.GetValueNames(), QStringList({"History", "Lineal", "Entwurf", "Datum", "Bytes"}));

    // The other root holds nothing of it.
    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.KeyExists("\\Software\\Zandt Software"));
}

TEST_F(RegistryTest, ReadsOfTheWrongKindOrDamagedValuesFail)
{
    QFile f(dir.filePath("Registry.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[HKEY_CURRENT_USER\\K]\r\n"
            "S=sz:text\r\nI=dword:0000000a\r\nBad=dword:zz\r\nLong=dword:123456789\r\n"
            "F=hex:01,02\r\nH=hex:0g\r\nPlain=no type\r\n");
    f.close();
    RegistryStore::SetFileName(dir.filePath("Registry.ini"));

    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\K", false));
    int number = 99;
    QString text = "unchanged";
    double value = 7;
    QByteArray bytes;
    EXPECT_TRUE(reg.ReadInteger("I", number));
    EXPECT_EQ(number, 10);
    number = 99;
    EXPECT_FALSE(reg.ReadInteger("S", number));
    EXPECT_FALSE(reg.ReadInteger("Bad", number));
    EXPECT_FALSE(reg.ReadInteger("Long", number));
    EXPECT_FALSE(reg.ReadInteger("Missing", number));
    EXPECT_EQ(number, 99);
    EXPECT_FALSE(reg.ReadString("I", text));
    EXPECT_FALSE(reg.ReadString("Plain", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(reg.ReadFloat("F", value)); // two bytes are no float
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(reg.ReadBinary("H", bytes));
    EXPECT_EQ(reg.GetDataType("Plain"), TRegDataType::Unknown);
}

TEST_F(RegistryTest, KeysAreCreatedOnlyWhenAllowed)
{
    TRegistry reg(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.OpenKey("\\A\\B", false));
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\A\\B"));
    EXPECT_EQ(reg.Access(), KEY_READ);
    EXPECT_FALSE(reg.OpenKey("\\A\\B", true)); // read access never creates
    reg.SetAccess(KEY_ALL_ACCESS);
    ASSERT_TRUE(reg.OpenKey("\\A\\B", true));
    EXPECT_TRUE(reg.KeyExists("\\A"));      // a parent of an existing key exists
    EXPECT_TRUE(reg.KeyExists("\\a\\b\\")); // letter case and stray backslashes do not matter
    ASSERT_TRUE(reg.OpenKey("C", true));    // below the open key
    EXPECT_EQ(reg.CurrentPath(), "A\\B\\C");
    EXPECT_TRUE(reg.WriteInteger("x", 1));

    ASSERT_TRUE(reg.OpenKeyReadOnly("\\A\\B\\C"));
    EXPECT_FALSE(reg.WriteInteger("x", 2));
    EXPECT_FALSE(reg.DeleteValue("x"));
    int number = 0;
    EXPECT_TRUE(reg.ReadInteger("x", number));
    EXPECT_EQ(number, 1);

    reg.SetAccess(KEY_ALL_ACCESS);
    reg.CloseKey();
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"A"}));
    EXPECT_TRUE(reg.DeleteKey("\\A\\B"));
    EXPECT_FALSE(reg.KeyExists("\\A\\B\\C"));
    EXPECT_FALSE(reg.HasCurrentKey());
}

TEST_F(RegistryTest, UnwritableStoreKeepsValuesForTheRunAndReportsOnce)
{
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegistryStore::SetFileName(dir.filePath("blocker/Registry.ini"));
    int reports = 0;
    WriteProblem::ResetReported();
    WriteProblem::SetHandler([&](const QString&) { ++reports; });

    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    EXPECT_TRUE(reg.WriteInteger("a", 5));
    EXPECT_TRUE(reg.WriteString("b", "x"));
    int number = 0;
    EXPECT_TRUE(reg.ReadInteger("a", number));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(reports, 1);

    WriteProblem::SetHandler({});
    WriteProblem::ResetReported();
}
