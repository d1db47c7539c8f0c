/*
 * Checks an ini store that lives in memory: text goes in as bytes, from a file or through the
 * write calls, is looked up by section and name regardless of case, and comes out as bytes or a
 * saved file. The first tests cover parsing and the conversion of texts to numbers, truth values
 * and dates, the later ones the byte format and the file on disk. Each test builds its own store.
 * Only the handler for write problems is shared beyond a test, so the test that sets it also
 * removes it.
 */
#include "platform/registry/MemIniFile.h"
#include "platform/registry/WriteProblem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file; callers compare with
// non-empty text, so both cases fail there.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed assertion leaves only this helper, not the calling test, which goes on and fails at
    // its own checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(MemIniFile, ReadsForgivingAndSkipsMalformedLines)
{
    TMemIniFile ini;
    // The line ends are mixed on purpose. The lone CR after "Lineal=0" must end the line, or
    // "[MAIN]" would become part of the value and NewFunc would land in the wrong section.
    ini.FromBytes("before=any section\r\n"
                  "[Main]\r\n"
                  "RootPath=C:\\TWP-Daten\\\r\n"
                  "no equals sign here\r\n"
                  "=empty name\r\n"
                  "; a comment=1\r\n"
                  "  Spaced = value with = sign  \r\n"
                  "rootpath=second one is ignored\r\n"
                  "[broken\r\n"
                  "\r\n"
                  "[ status ]\n"
                  "Lineal=0\r"
                  "[MAIN]\r\n"
                  "NewFunc=2\r\n");
    // The reopened "[MAIN]" joins the first section and keeps its spelling "Main"; "[broken" has
    // no closing bracket and opens nothing.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Main", "status"}));
    EXPECT_EQ(ini.ReadSection("main"), QStringList({"RootPath", "Spaced", "NewFunc"}));
    EXPECT_EQ(ini.ReadString("MAIN", "ROOTPATH", "x"), "C:\\TWP-Daten\\");
    // The first equals sign splits the line. The name loses its blanks on both sides, the value
    // only those at its end: " value with = sign" keeps the leading one.
    EXPECT_EQ(ini.ReadString("Main", "Spaced", "x"), " value with = sign");
    EXPECT_EQ(ini.ReadInteger("Main", "NewFunc", 0), 2);
    EXPECT_FALSE(ini.ReadBool("Status", "Lineal", true));
    EXPECT_FALSE(ini.ValueExists("Main", "before"));
    EXPECT_FALSE(ini.ValueExists("Main", "no equals sign here"));
    EXPECT_EQ(ini.ReadString("Main", "missing", "def"), "def");
}

TEST(MemIniFile, StoredEmptyTextIsNotTheDefault)
{
    TMemIniFile ini;
    ini.WriteString("S", "Empty", "");
    EXPECT_EQ(ini.ReadString("S", "Empty", "def"), "");
    EXPECT_TRUE(ini.ValueExists("s", "EMPTY"));
}

TEST(MemIniFile, IntegerAndBooleanTexts)
{
    struct Case {
        const char* text;
        int expected;
    };
    // 77 is the default and marks a text that is no number. Hexadecimal may fill all 32 bits, so
    // $FFFFFFFF wraps to -1, while decimal 2147483648 is one past the largest int and falls back,
    // as do the nine digits of $123456789.
    const Case cases[] = {
        {"12", 12},         {" -5 ", -5},       {"$FF", 255},  {"0x10", 16},
        {"0X1a", 26},       {"$FFFFFFFF", -1},  {"-$10", -16}, {"2147483647", 2147483647},
        {"2147483648", 77}, {"abc", 77},        {"", 77},      {"1.5", 77},
        {"$", 77},          {"$123456789", 77}, {"12abc", 77}, {"0x", 77},
    };
    TMemIniFile ini;
    for (const Case& c : cases) {
        ini.WriteString("S", "V", QString::fromUtf8(c.text));
        EXPECT_EQ(ini.ReadInteger("S", "V", 77), c.expected) << c.text;
    }
    ini.WriteString("S", "B", "2");
    EXPECT_TRUE(ini.ReadBool("S", "B", false));
    ini.WriteString("S", "B", "x");
    // A text that is no number gives whichever default is passed, hence the check with both.
    EXPECT_TRUE(ini.ReadBool("S", "B", true));
    EXPECT_FALSE(ini.ReadBool("S", "B", false));
    ini.WriteBool("S", "B", true);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "1");
    ini.WriteBool("S", "B", false);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "0");
}

TEST(MemIniFile, DateTimeValues)
{
    // 24 May 2024 is day 45436.
    const double afternoon = 45436 + (13 * 3600 + 45 * 60 + 30) / 86400.0;
    // A whole day number is written without a time. 13:45:30 is 49530 of 86400 seconds, about
    // 0.57326 of a day.
    EXPECT_EQ(TMemIniFile::FormatDateTime(afternoon), "24.05.2024 13:45:30");
    EXPECT_EQ(TMemIniFile::FormatDateTime(45436), "24.05.2024");
    EXPECT_EQ(TMemIniFile::FormatDateTime(0), "30.12.1899");

    TMemIniFile ini;
    // The text holds whole seconds, so a value may come back up to a second off. 36526.999988 lies
    // just before midnight and must not slip by a day.
    for (const double v : {0.0, 45436.0, afternoon, 1.25, 36526.999988}) {
        ini.WriteDateTime("S", "D", v);
        EXPECT_NEAR(ini.ReadDateTime("S", "D", -1), v, 1.0 / 86400) << v;
    }
    struct Case {
        const char* text;
        double expected;
    };
    // Seconds may be left out, and a plain day number may use a comma or a point. Dates and times
    // that do not exist, such as 31 February or 25 o'clock, give the default -1 instead of rolling
    // over.
    const Case cases[] = {
        {"24.05.2024 13:45", 45436 + (13 * 60 + 45) / 1440.0},
        {"1.1.2000", 36526},
        {"45436,5", 45436.5},
        {"45436.25", 45436.25},
        {"31.02.2024", -1},
        {"24.05.2024 25:00:00", -1},
        {"gestern", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        ini.WriteString("S", "D", QString::fromUtf8(c.text));
        EXPECT_NEAR(ini.ReadDateTime("S", "D", -1), c.expected, 1e-9) << c.text;
    }
}

TEST(MemIniFile, WritesWindows1252WithCrLfAndKeepsOrder)
{
    TMemIniFile ini;
    ini.WriteString("Status", "GSPath", "Füllmuster");
    ini.WriteInteger("Main", "NewFunc", 1);
    ini.WriteString("status", "History", "a|b");
    // Writing under another spelling replaces the value in place: the entry keeps its position and
    // the names as first written.
    ini.WriteString("STATUS", "gspath", "Strukturen");
    EXPECT_EQ(ini.ToBytes(),
              QByteArray("[Status]\r\nGSPath=Strukturen\r\nHistory=a|b\r\n\r\n"
                         "[Main]\r\nNewFunc=1\r\n\r\n"));
    ini.WriteString("Status", "GSPath", "Füllmuster €");
    EXPECT_TRUE(ini.ToBytes().contains("GSPath=F\xFCllmuster \x80\r\n"));
}

TEST(MemIniFile, TextOutsideWindows1252SurvivesAsUtf8)
{
    TMemIniFile ini;
    ini.WriteString("Status", "GSPath", QString::fromUtf8("/home/łukasz/Шрифты"));
    const QByteArray bytes = ini.ToBytes();
    // One character outside the code page turns the whole output into UTF-8, and the byte order
    // mark in front tells the reader so.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Status]\r\n"));
    TMemIniFile back;
    back.FromBytes(bytes);
    EXPECT_EQ(back.ReadString("Status", "GSPath", ""), QString::fromUtf8("/home/łukasz/Шрифты"));
}

TEST(MemIniFile, LineBreaksInValuesCannotAddLines)
{
    TMemIniFile ini;
    ini.WriteString("Status", "GSPath", "x\r\n[Main]\nRootPath=/evil/");
    TMemIniFile back;
    back.FromBytes(ini.ToBytes());
    EXPECT_EQ(back.ReadSections(), QStringList({"Status"}));
    // Each CR and each LF reads back as one blank, so CR LF leaves two blanks before "[Main]" and
    // the single LF one before "RootPath".
    EXPECT_EQ(back.ReadString("Status", "GSPath", ""), "x  [Main] RootPath=/evil/");
}

TEST(MemIniFile, EraseAndDelete)
{
    TMemIniFile ini;
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    ini.DeleteKey("a", "X");
    EXPECT_EQ(ini.ReadSection("A"), QStringList({"y"}));
    ini.EraseSection("b");
    EXPECT_EQ(ini.ReadSections(), QStringList({"A"}));
    ini.EnsureSection("C");
    EXPECT_TRUE(ini.SectionExists("c"));
    EXPECT_TRUE(ini.ReadSection("C").isEmpty());
}

TEST(MemIniFile, FileRoundTripAndMissingFile)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet; UpdateFile has to create it.
    const QString path = dir.filePath("sub/TWK.opt");
    TMemIniFile missing(path);
    EXPECT_FALSE(missing.FileWasRead());
    EXPECT_TRUE(missing.ReadSections().isEmpty());

    missing.WriteString("Main", "RootPath", "/daten/");
    ASSERT_TRUE(missing.UpdateFile());
    TMemIniFile again(path);
    EXPECT_TRUE(again.FileWasRead());
    EXPECT_EQ(again.ReadString("Main", "RootPath", ""), "/daten/");
    EXPECT_EQ(ReadAll(path), QByteArray("[Main]\r\nRootPath=/daten/\r\n\r\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.filePath("sub")).entryList(QDir::Files | QDir::Hidden), QStringList({"TWK.opt"}));
}

TEST(MemIniFile, OversizedFileIsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.opt");
    WriteAll(path, "[Main]\r\nRootPath=/x/\r\n");
    QFile f(path);
    // The valid section stays at the start of the enlarged file, so reading just a part of it
    // would show up as a section Main.
    ASSERT_TRUE(f.resize(TMemIniFile::MaxFileSize + 1));
    TMemIniFile ini(path);
    EXPECT_FALSE(ini.FileWasRead());
    EXPECT_FALSE(ini.SectionExists("Main"));
}

TEST(MemIniFile, UnwritableFolderIsReportedOnceAndKeepsOldFile)
{
    QTemporaryDir dir;
    // A file where the folder should be: no one (not even root) can create the options file.
    WriteAll(dir.filePath("blocker"), "not a folder");
    QStringList messages;
    // Clears what earlier tests may have reported; otherwise the one message expected below could
    // be held back.
    WriteProblem::ResetReported();
    WriteProblem::SetHandler([&](const QString& m) { messages << m; });
    TMemIniFile ini;
    ini.Rename(dir.filePath("blocker/TWK.opt"), false);
    ini.WriteString("Main", "RootPath", "/x/");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(ini.UpdateFile());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Die Datei \"TWK.opt\" konnte nicht gespeichert werden."));
    EXPECT_EQ(ReadAll(dir.filePath("blocker")), QByteArray("not a folder"));

    // What stands at the file's place and cannot be replaced stays as it was.
    QDir().mkpath(dir.filePath("taken.opt"));
    ini.Rename(dir.filePath("taken.opt"), false);
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.opt")).isDir());
    // The handler refers to the local message list and must be gone before that list is.
    WriteProblem::SetHandler({});
    WriteProblem::ResetReported();
}
