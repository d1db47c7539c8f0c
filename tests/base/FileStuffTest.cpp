/*
 * Checks name, folder, file, version resource and system helpers against real temporary files and
 * against small program images built in memory. Pure text functions are tried on names with
 * Windows and Unix separators, and the folder tests hand over the same real folder in both
 * spellings. Copying and moving report progress through the global ProgressStepProc; a counter
 * object swaps it for a function that raises the shared Steps and puts the old one back when it
 * dies. The last test leaves that hook alone and looks at the program's own progress line.
 */
#include "base/FileStuff.h"

#include "base/ProgressLine.h"
#include "platform/vcl/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// ASSERT_* returns from the enclosing function, so this helper has to be void, and after a failure
// the calling test still goes on.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

// A file that can't be opened gives a marker text, so a comparison can tell it from an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

QString Windows(QString path)
{
    return path.replace(u'/', u'\\');
}

int Steps = 0;
void CountStep()
{
    ++Steps;
}

// Counts the progress steps while it lives.
class TStepCounter {
public:
    TStepCounter()
    {
        // FSaved already holds the previous procedure here, because member initialisers run before
        // the constructor body. Saving it after the assignment would keep CountStep installed for
        // later tests.
        Steps = 0;
        ProgressStepProc = CountStep;
    }
    ~TStepCounter() { ProgressStepProc = FSaved; }

private:
    TProgressStepProc FSaved = ProgressStepProc;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// File names

TEST(FileNames, ChangeFileExtension)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* expected;
    };
    // A dot starts an extension just when it comes after the last separator: C:\a.b\c has none, so
    // .txt is appended. With several dots the last one decides, and an empty extension removes
    // that part.
    const Case cases[] = {
        {"C:\\a.b\\c", ".txt", "C:\\a.b\\c.txt"},
        {"/x/y.png", ".bmp", "/x/y.bmp"},
        {"a.tar.gz", "", "a.tar"},
        {"C:x", ".y", "C:x.y"},
        {"dir.d/", ".e", "dir.d/.e"},
        {"D:\\Bilder\\Foto.JPG", ".png", "D:\\Bilder\\Foto.png"},
        {"", ".twk", ".twk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeFileExtension(c.name, c.extension), c.expected) << c.name;
}

TEST(FileNames, PartsOfNames)
{
    EXPECT_EQ(ExtractFileNameOnly("C:\\A\\bild.png"), "bild");
    EXPECT_EQ(ExtractFileNameOnly("/a/b.c/d"), "d");
    EXPECT_EQ(ExtractFileNameOnly("a.b.c"), "a.b");
    EXPECT_EQ(ExtractFileNameOnly(""), "");
    EXPECT_EQ(ExtractFilePath("C:\\A/b.png"), "C:\\A/");
    EXPECT_EQ(ExtractFilePath("C:b.png"), "C:");
    EXPECT_EQ(ExtractFileName("C:\\A/b.png"), "b.png");
    EXPECT_EQ(ExtractFileExt("C:\\A.x\\b"), "");
    EXPECT_EQ(ExtractFileExt("b.tar.gz"), ".gz");
    EXPECT_EQ(NativePath("C:\\A\\b.png"), "C:/A/b.png");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinPath("C:\\a\\", "b"), "C:\\a\\b");
    EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST(FileNames, TrailingFolders)
{
    struct Case {
        const char* name;
        int n;
        const char* expected;
    };
    // n counts folders backwards from the file name. Asking for more than there are gives what is
    // there: 9 on C:\A\B\C\x.txt yields A\B\C\, without the drive. A leading slash comes along
    // when n exceeds the folders, so /home/u/x.txt with 5 gives /home/u/.
    const Case cases[] = {
        {"C:\\A\\B\\C\\x.txt", 2, "B\\C\\"},
        {"C:\\A\\B\\C\\x.txt", 1, "C\\"},
        {"C:\\A\\B\\C\\x.txt", 3, "A\\B\\C\\"},
        {"C:\\A\\B\\C\\x.txt", 9, "A\\B\\C\\"},
        {"C:\\A\\B\\C\\x.txt", 0, ""},
        {"/home/u/x.txt", 1, "u/"},
        {"/home/u/x.txt", 5, "/home/u/"},
        {"\\x.txt", 1, ""},
        {"x.txt", 1, ""},
        {"A\\x.txt", 3, "A\\"},
        {"C:\\x.txt", 1, ""},
        {"\\\\server\\share\\x.txt", 2, "server\\share\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrailingFolders(c.name, c.n), c.expected) << c.name << " / " << c.n;
}

TEST(FileNames, MatchesFileMask)
{
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // The mask has to cover the whole name and ignores case. A ? stands for exactly one character.
    // The ending .* also fits a name without a dot, so a.* takes a but not ab.
    const Case cases[] = {
        {"Bild.PNG", "*.png", true},
        {"bild.png.bak", "*.png", false},
        {"a", "a.*", true},
        {"a.b", "a.*", true},
        {"ab", "a.*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"x", "*.*", true},
        {"readme", "*.txt", false},
        {"Backup_1.twp", "backup_*.TWP", true},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

// ---------------------------------------------------------------------------------------------
// Files and folders

TEST(Folders, IsDirectoryAndFolderHasNoFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    EXPECT_TRUE(IsDirectory(root));
    EXPECT_TRUE(IsDirectory(Windows(root)));
    EXPECT_FALSE(IsDirectory(root + "/missing"));
    EXPECT_FALSE(IsDirectory(""));

    EXPECT_TRUE(FolderHasNoFiles(root));
    EXPECT_TRUE(FolderHasNoFiles(root + "/missing"));
    QDir(root).mkdir("sub");
    WriteFile(root + "/sub/inner.txt", "x");
    EXPECT_TRUE(FolderHasNoFiles(root));
    WriteFile(root + "/.hidden", "x");
    EXPECT_FALSE(FolderHasNoFiles(Windows(root) + "\\"));
    EXPECT_FALSE(IsDirectory(root + "/.hidden"));
}

TEST(Folders, CountFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"a.png", "b.PNG", ".c.png", "d.txt", "e"})
        WriteFile(root + "/" + name, "x");
    QDir(root).mkdir("sub.png");
    // The starting value shows that CountFiles adds to the counter instead of setting it: 5 plus
    // a.png, b.PNG and .c.png gives 8. The folder sub.png fits the mask but is no file.
    int counter = 5;
    CountFiles(root, "*.png", counter);
    EXPECT_EQ(counter, 8);
    counter = 0;
    CountFiles(Windows(root), "*.*", counter);
    EXPECT_EQ(counter, 5);
    CountFiles(root + "/missing", "*.*", counter);
    EXPECT_EQ(counter, 5);
}

namespace {

// A source and a target folder, and a progress step counter.
class FolderTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(source));
        ASSERT_TRUE(QDir().mkpath(target));
    }

    // Members are initialised in the order of declaration, so dir has to stay before the two paths
    // made from it.
    QTemporaryDir dir;
    const QString source = dir.path() + "/src";
    const QString target = dir.path() + "/dst";
    TStepCounter steps;
};

} // namespace

TEST_F(FolderTransfer, CopyFolderFilesReplacesAndSteps)
{
    WriteFile(source + "/a.txt", "new a");
    WriteFile(source + "/b.txt", "new b");
    WriteFile(source + "/c.png", "picture");
    WriteFile(target + "/a.txt", "old content of a");
    const QDateTime stamp = QDateTime(QDate(2011, 5, 6), QTime(7, 8, 9));
    {
        // The block closes the file before it is copied. WriteOnly would empty it, hence
        // ReadWrite.
        QFile file(source + "/b.txt");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    EXPECT_TRUE(CopyFolderFiles(Windows(source), target + "/", "*.txt"));
    EXPECT_EQ(Steps, 2);
    EXPECT_EQ(ReadFile(target + "/a.txt"), "new a");
    EXPECT_EQ(ReadFile(target + "/b.txt"), "new b");
    EXPECT_FALSE(QFileInfo::exists(target + "/c.png"));
    EXPECT_EQ(QFileInfo(target + "/b.txt").lastModified(), stamp);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The sources stay.
    EXPECT_EQ(ReadFile(source + "/a.txt"), "new a");
}

TEST_F(FolderTransfer, CopyFolderFilesReportsAFailure)
{
    WriteFile(source + "/a.txt", "a");
    // The file that could not be copied still makes its step.
    EXPECT_FALSE(CopyFolderFiles(source, dir.path() + "/no/such/folder", "*.*"));
    EXPECT_EQ(Steps, 1);
}

TEST_F(FolderTransfer, MoveFolderFilesLeavesTakenNames)
{
    WriteFile(source + "/a.dat", "source a");
    WriteFile(source + "/b.dat", "source b");
    WriteFile(target + "/a.dat", "target a");

    // A name taken in the target is neither overwritten nor renamed: a.dat stays where it was and
    // the result is false. b.dat is moved all the same, and both files make a step.
    EXPECT_FALSE(MoveFolderFiles(source, Windows(target), "*.dat"));
    EXPECT_EQ(Steps, 2);
    EXPECT_EQ(ReadFile(source + "/a.dat"), "source a");
    EXPECT_EQ(ReadFile(target + "/a.dat"), "target a");
    EXPECT_EQ(ReadFile(target + "/b.dat"), "source b");
    EXPECT_FALSE(QFileInfo::exists(source + "/b.dat"));
}

TEST(Folders, CopyFileUnique)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Strukturen/";
    QDir().mkpath(folder);
    WriteFile(dir.path() + "/bild.png", "new picture");
    WriteFile(folder + "bild.png", "first");
    WriteFile(folder + "bild1.png", "second");

    QString newName;
    // True tells the caller that the name had to be changed. bild.png and bild1.png are taken, so
    // the number rises to 2.
    EXPECT_TRUE(CopyFileUnique(dir.path() + "/bild.png", Windows(folder), newName));
    EXPECT_EQ(newName, "bild2.png");
    EXPECT_EQ(ReadFile(folder + "bild2.png"), "new picture");
    EXPECT_EQ(ReadFile(folder + "bild.png"), "first");
    EXPECT_EQ(ReadFile(folder + "bild1.png"), "second");

    // A free name needs no number.
    WriteFile(dir.path() + "/Muster", "pattern");
    // False is no failure here: the file is copied under its own name. The second call meets that
    // copy and takes Muster1.
    EXPECT_FALSE(CopyFileUnique(dir.path() + "/Muster", folder, newName));
    EXPECT_EQ(newName, "Muster");
    EXPECT_TRUE(CopyFileUnique(dir.path() + "/Muster", folder, newName));
    EXPECT_EQ(newName, "Muster1");

    EXPECT_THROW(CopyFileUnique(dir.path() + "/missing.png", folder, newName), EInOutError);
    EXPECT_FALSE(QFileInfo::exists(folder + "missing.png"));
}

TEST(Files, FileSizeOfAFileAbove4GB)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/sparse.bin";
    // The cast has to come before the shift, since 5 << 30 does not fit in 32 bits. The size is
    // 5368709123; its lower 32 bits alone would give 1073741827.
    const qint64 size = (qint64(5) << 30) + 3;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)) << "no sparse file here";
    }
    EXPECT_EQ(FileSizeOf(path), size);
    EXPECT_EQ(FileSizeOf(Windows(path)), size);
    EXPECT_EQ(FileSizeOf(dir.path() + "/missing"), 0);
    EXPECT_EQ(FileSizeOf(dir.path()), 0);
    QFile::remove(path);
}

TEST(Files, ReadUnicodeTextFile)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        QString expected;
    };
    // Lengths are given where the bytes contain zeros, as a plain C string would end at the first
    // one: the mark FF FE and 5 characters of 2 bytes make 12. Low bytes come first, so AC 20 is
    // U+20AC. A single byte left at the end is dropped. The literal is split before a because
    // \xFEa would be read as one escape.
    const Case cases[] = {
        {QByteArray(), QString()},
        {QByteArray("\xFF"), QString()},
        {QByteArray("\xFF\xFE"), QString()},
        {QByteArray("\xFF\xFE"
                    "G\0r\0\xFC\0\xDF\0e\0",
                    12),
         QString::fromUtf8("Grüße")},
        {QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         QString("a")},
        {QByteArray("\xFF\xFE\xAC\x20\x0D\0\x0A\0", 8), QString::fromUtf8("€\r\n")},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString path = dir.path() + QString("/t%1.txt").arg(i++);
        WriteFile(path, c.bytes);
        EXPECT_EQ(ReadUnicodeTextFile(path), c.expected) << i;
    }
    EXPECT_THROW(ReadUnicodeTextFile(dir.path() + "/missing.txt"), EInOutError);
}

// ---------------------------------------------------------------------------------------------
// Version resource

namespace {

// Writes a small Windows program file: headers, one resource section and, when asked, a version
// resource with the given file version.
class TPeWriter {
public:
    bool Pe32Plus = false;
    bool WithResources = true;
    int ResourceType = 16;
    // The upper 16 bits hold the major and the lower 16 the minor number; VersionLS holds release
    // and build the same way.
    quint32 VersionMS = 0;
    quint32 VersionLS = 0;

    QByteArray Build() const
    {
        QByteArray b(0x400, '\0');
        Put16(b, 0, 0x5A4D);
        Put32(b, 0x3C, 0x40);
        Put32(b, 0x40, 0x00004550);
        const int coff = 0x44;
        // Either size is the fixed part plus 16 directory entries of 8 bytes: 112 + 128 = 240 or
        // 96 + 128 = 224. The section header follows directly, so it moves with the form.
        const int optionalSize = Pe32Plus ? 240 : 224;
        Put16(b, coff, 0x14C);
        Put16(b, coff + 2, 1);
        Put16(b, coff + 16, optionalSize);
        const int optional = coff + 20;
        Put16(b, optional, Pe32Plus ? 0x20B : 0x10B);
        const int directories = optional + (Pe32Plus ? 112 : 96);
        Put32(b, directories - 4, 16);
        // Without this entry the section is still written, but a reader finds nothing that leads
        // there.
        if (WithResources) {
            Put32(b, directories + 16, 0x1000);
            Put32(b, directories + 20, 0x100);
        }
        const int section = optional + optionalSize;
        // Five bytes replace five, so the array keeps its length and the later offsets hold.
        b.replace(section, 5, ".rsrc");
        Put32(b, section + 8, 0x100);
        // The section is loaded at 0x1000 but stored at 0x200, so a reader has to turn address
        // 0x1058 into file offset 0x1058 - 0x1000 + 0x200 = 0x258.
        Put32(b, section + 12, 0x1000);
        Put32(b, section + 16, 0x200);
        Put32(b, section + 20, 0x200);

        const int r = 0x200; // the resource section
        // Three directory levels follow one another: type, name and language. Each takes 16 bytes
        // plus one entry of 8, so they start at 0, 0x18 and 0x30 from the section start, and the
        // data entry comes at 0x48. The high bit in an offset marks a further directory.
        Put16(b, r + 14, 1);
        Put32(b, r + 16, quint32(ResourceType));
        Put32(b, r + 20, 0x80000000u | 0x18);
        Put16(b, r + 0x18 + 14, 1);
        Put32(b, r + 0x18 + 16, 1);
        Put32(b, r + 0x18 + 20, 0x80000000u | 0x30);
        Put16(b, r + 0x30 + 14, 1);
        Put32(b, r + 0x30 + 16, 0x407);
        Put32(b, r + 0x30 + 20, 0x48);
        // Unlike the offsets above, this is an address in the loaded image, so the section's
        // 0x1000 is added.
        Put32(b, r + 0x48, 0x1000 + 0x58);
        Put32(b, r + 0x48 + 4, 92);
        // The key starts at 6 and takes 16 * 2 = 32 bytes with its closing zero. It ends at 38 and
        // is padded to 40, where the 52 bytes of version data begin: 92 in total.
        const int v = r + 0x58;
        Put16(b, v, 92);
        Put16(b, v + 2, 52);
        const char16_t key[] = u"VS_VERSION_INFO";
        for (int i = 0; i < 16; ++i)
            Put16(b, v + 6 + 2 * i, key[i]);
        Put32(b, v + 40, 0xFEEF04BDu);
        Put32(b, v + 44, 0x10000);
        Put32(b, v + 48, VersionMS);
        Put32(b, v + 52, VersionLS);
        return b;
    }

private:
    static void Put16(QByteArray& b, int at, quint32 v)
    {
        b[at] = char(v);
        b[at + 1] = char(v >> 8);
    }
    static void Put32(QByteArray& b, int at, quint32 v)
    {
        Put16(b, at, v & 0xFFFF);
        Put16(b, at + 2, v >> 16);
    }
};

struct TVersion {
    // The -1 values show when a call leaves a number unset; 0 could pass for a real version.
    int Result, Major = -1, Minor = -1, Release = -1, Build = -1;
};

TVersion VersionOf(const QByteArray& image)
{
    TVersion v{0};
    v.Result = GetImageVersionNumbers(image, v.Major, v.Minor, v.Release, v.Build);
    return v;
}

} // namespace

TEST(VersionResource, ReadsTheFileVersion)
{
    TPeWriter writer;
    writer.VersionMS = (3u << 16) | 6;
    writer.VersionLS = (12u << 16) | 345;
    // Both header forms must lead to the same numbers. The writer keeps the last one, so setup.exe
    // below has the Pe32Plus form.
    for (bool plus : {false, true}) {
        writer.Pe32Plus = plus;
        const TVersion v = VersionOf(writer.Build());
        EXPECT_EQ(v.Result, 0) << plus;
        EXPECT_EQ(v.Major, 3);
        EXPECT_EQ(v.Minor, 6);
        EXPECT_EQ(v.Release, 12);
        EXPECT_EQ(v.Build, 345);
    }

    QTemporaryDir dir;
    WriteFile(dir.path() + "/setup.exe", writer.Build());
    int major = 0, minor = 0, release = 0, build = 0;
    EXPECT_EQ(GetFileVersionNumbers(Windows(dir.path()) + "\\setup.exe", major, minor, release, build), 0);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(build, 345);
}

TEST(VersionResource, ErrorCodes)
{
    TPeWriter writer;
    // Without the directory entry the search has nowhere to start; with it, but with another type,
    // the resources are found and the type is not. Hence two different codes.
    writer.WithResources = false;
    EXPECT_EQ(VersionOf(writer.Build()).Result, ErrorResourceDataNotFound);
    writer.WithResources = true;
    writer.ResourceType = 3; // icons only
    EXPECT_EQ(VersionOf(writer.Build()).Result, ErrorResourceTypeNotFound);
    EXPECT_EQ(VersionOf("plain text, no program").Result, ErrorBadExeFormat);
    EXPECT_EQ(VersionOf(QByteArray()).Result, ErrorBadExeFormat);

    QTemporaryDir dir;
    int major = 0, minor = 0, release = 0, build = 0;
    EXPECT_EQ(GetFileVersionNumbers(dir.path() + "/missing.exe", major, minor, release, build), ErrorFileNotFound);
    WriteFile(dir.path() + "/empty.exe", QByteArray());
    EXPECT_EQ(GetFileVersionNumbers(dir.path() + "/empty.exe", major, minor, release, build), ErrorBadExeFormat);
}

TEST(VersionResource, DamagedFilesGiveAnError)
{
    TPeWriter writer;
    writer.VersionMS = 0x00030006;
    const QByteArray good = writer.Build();
    // Every cut before the end of the version block fails; bytes overwritten with 0xFF either
    // fail or are read without leaving the image.
    constexpr int VersionEnd = 0x258 + 92;
    // The version block ends at 0x2B4, or 692 bytes, and the cuts run from 0 to 690. A cut right
    // at the end succeeds, although the section header promises data up to 0x400.
    for (int size = 0; size < VersionEnd; size += 3)
        EXPECT_NE(VersionOf(good.left(size)).Result, 0) << size;
    EXPECT_EQ(VersionOf(good.left(VersionEnd)).Result, 0);
    for (int at = 0x3C; at < 0x2B0; ++at) {
        QByteArray damaged = good;
        damaged[at] = char(0xFF);
        VersionOf(damaged); // must neither crash nor read outside the image
    }
    QByteArray farHeader = good;
    // This is the highest byte of the offset stored at 0x3C: 0x40 becomes 0x7F000040, far beyond
    // the image but still positive as a signed number.
    farHeader[0x3F] = char(0x7F);
    EXPECT_EQ(VersionOf(farHeader).Result, ErrorBadExeFormat);
}

// ---------------------------------------------------------------------------------------------
// System

TEST(System, MemoryStatus)
{
    const int total = GetTotalMemoryMB();
    const int free = GetFreeMemoryMB();
    EXPECT_GT(total, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, total);
}

TEST(System, LoginUserName)
{
    const QString name = GetLoginUserName();
    // getpwuid gives null when the effective user has no entry; the expected name then comes from
    // USER. Longer names are expected to be cut to 1023 characters.
    const passwd* entry = getpwuid(geteuid());
    const QString expected = entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
    EXPECT_EQ(name, expected.left(1023));
}

TEST(System, StreamSum32)
{
    // The sum takes four bytes at a time, low byte first, and leaves out a shorter rest: of the 9
    // bytes below, 1 + 2 count and the last 09 does not. It wraps at 32 bits, so FFFFFFFF + 2
    // gives 1.
    EXPECT_EQ(StreamSum32(QByteArray()), 0u);
    EXPECT_EQ(StreamSum32(QByteArray("\x01\x02\x03", 3)), 0u);
    EXPECT_EQ(StreamSum32(QByteArray("\x01\0\0\0\x02\0\0\0\x09", 9)), 3u);
    EXPECT_EQ(StreamSum32(QByteArray("\x78\x56\x34\x12", 4)), 0x12345678u);
    EXPECT_EQ(StreamSum32(QByteArray("\xFF\xFF\xFF\xFF\x02\0\0\0", 8)), 1u);
}

TEST(ProgressOfFileCopies, StepsTheProgramsProgressLine)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/src";
    const QString target = dir.path() + "/dst";
    QDir().mkpath(source);
    QDir().mkpath(target);
    for (const char* name : {"a", "b", "c"})
        WriteFile(source + "/" + name, name);
    QWidget form;
    form.resize(300, 100);
    form.show();
    // The progress line is expected to take the active window as its target, so the form must be
    // active before Start.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 1000));
    ProgressLine().Start(10, true, false);
    ASSERT_EQ(ProgressLine().Target(), &form);
    // No TStepCounter lives here, so the steps go to the procedure that was set before the
    // counters and that they put back.
    EXPECT_TRUE(CopyFolderFiles(source, target, "*.*"));
    EXPECT_EQ(ProgressLine().Position(), 3);
    ProgressLine().Start(1, true, false);
}
