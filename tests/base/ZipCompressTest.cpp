// The backup archive: layout bytes, round trips, append, ranges, overwrite modes, volume sets,
// damaged and hostile archives.
#include "base/ZipCompress.h"

#include "base/ExtractTarget.h"
#include "base/FileStuff.h"
#include "base/MyDate.h"

#include "BaseTestSupport.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Reads four bytes at the offset as a signed little-endian number, so 02 00 00 00 gives 2. The
// offset is not checked: the caller has to make sure that four bytes are there, usually by a size
// assertion before the call.
qint32 Int32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// The same seed gives the same bytes on every run, so sizes and volume borders derived from them
// can be repeated. Random bytes hardly shrink when packed, which keeps the packed size close to n
// at whatever level.
QByteArray RandomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(n, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Files below the folder, relative, sorted.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    // Hidden files are listed too, so a leftover temporary file would be noticed even if its name
    // began with a dot. Folders are not listed, and a folder that does not exist gives an empty
    // list; tests use that to show that nothing was extracted.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted before it can be compared with a fixed
    // one.
    files.sort();
    return files;
}

// Each test gets a temporary folder of its own, which goes away with the fixture. The error hook
// is global: SetUp directs it into openErrors and TearDown takes it away again, so it does not
// stay set after the test.
class ZipCompress : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        YsflOpenErrorProc = [](const QStringList& messages) { openErrors = messages; };
        // The list is static and outlives a single test, so messages from the test before have to
        // be dropped here.
        openErrors.clear();
    }
    void TearDown() override { YsflOpenErrorProc = nullptr; }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // The name may contain folders, as in "src/text.hwd"; the tests count on WriteFileBytes to
    // make them. A failed write is reported with EXPECT because ASSERT can only be used in
    // functions that return void.
    QString Make(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    // Packs the files into a new archive at the level.
    void Pack(const QString& archive, const QStringList& files, TCompressionLevel level = colMax, bool append = false)
    {
        // A new object for every call, so no header list, callback or abort flag from an earlier
        // run can influence the next one. The archive on disk is the only thing that Pack and
        // Unpack share.
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        zip.CompressionLevel = level;
        zip.SetFilesToProcess(files);
        zip.Compress(append);
    }
    // With the defaults every member is restored and loses its folders: levels 0 keeps the bare
    // file name, and count -1 means up to the last member.
    void Unpack(const QString& archive, const QString& target, int levels = 0, int first = 0, int count = -1)
    {
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        zip.ExtractDirectory = target;
        zip.PathLevels = levels;
        zip.Extract(first, count);
    }

    QTemporaryDir dir;
    // Static because the lambda in SetUp captures nothing and so cannot reach a member of the
    // fixture object.
    static inline QStringList openErrors;
};

// --- layout -----------------------------------------------------------------------------------

TEST_F(ZipCompress, EmptyListGivesFiveBytes)
{
    const QString archive = Path("leer.TWP");
    Pack(archive, {});
    // Four bytes for the member count and one flag byte, all 0. This is why the first header of a
    // single-file archive begins at offset 5.
    EXPECT_EQ(ReadFileBytes(archive), QByteArray(5, '\0'));
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    EXPECT_EQ(zip.FileCount(), 0);
}

TEST_F(ZipCompress, HeaderBytesAreTheStoredLayout)
{
    // Each field gets a value of its own, so two swapped fields or a wrong byte order would show.
    // 0x01020304, for example, has to appear as 04 03 02 01.
    TFileHeader h;
    h.HeaderIndex = 1;
    h.FileDate = 45000.5;
    h.LastVolume = 2;
    h.LastDataPos = 0x01020304;
    h.StoredPath = QStringLiteral("C:\\Daten\\Bär.twl");
    h.NextHeaderPos = 500;
    h.FileSize = 70000;
    h.DataPos = 173;
    h.PackedSize = -1;
    h.FirstVolume = 1;
    const QByteArray bytes = h.ToBytes();
    QByteArray expected = QByteArray::fromHex("01000000"         // HeaderIndex
                                              "0000000010f9e540" // FileDate 45000.5
                                              "02000000"         // LastVolume
                                              "04030201");       // LastDataPos
    // The path is a length byte followed by a fixed field of 103 bytes. The 16 counts characters
    // as stored, with "ä" as the single byte E4; in UTF-8 it would take two and the length would
    // be 17.
    expected += char(16);
    expected += QByteArray("C:\\Daten\\B\xe4r.twl");
    expected += QByteArray(103 - 16, '\0');
    expected += QByteArray::fromHex("f4010000"   // NextHeaderPos
                                    "70110100"   // FileSize
                                    "ad000000"   // DataPos
                                    "ffffffff"   // PackedSize
                                    "01000000"); // FirstVolume
    // The fields up to here take 20 + 104 + 20 = 144 bytes; 24 zero bytes fill the header up to
    // its fixed 168. All offset sums in the tests below rest on that size.
    expected += QByteArray(24, '\0');
    ASSERT_EQ(expected.size(), 168);
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    // The way back has to give the same values, among them the "ä" that went through one byte and
    // the negative PackedSize, which must not turn into a large positive number.
    const TFileHeader back = TFileHeader::FromBytes(bytes.constData());
    EXPECT_EQ(back.StoredPath, h.StoredPath);
    EXPECT_EQ(back.FileDate, h.FileDate);
    EXPECT_EQ(back.LastDataPos, h.LastDataPos);
    EXPECT_EQ(back.PackedSize, -1);
    EXPECT_EQ(back.FirstVolume, 1);
}

TEST_F(ZipCompress, HeadersChainThroughTheSingleFile)
{
    const QString a = Make("a.txt", "erste Datei");
    const QString b = Make("b.txt", QByteArray(1000, 'x'));
    const QString archive = Path("chain.TWP");
    // Without compression the packed size can be calculated by hand, so the positions below can be
    // checked exactly.
    Pack(archive, {a, b + ";Kommentar"}, colNone);
    const QByteArray bytes = ReadFileBytes(archive);
    // Has to stop the test when it fails: the lines below read headers straight from the buffer
    // and would run past its end.
    ASSERT_GT(bytes.size(), 5 + 2 * 168);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    // The flag byte is 0 for a single file; a volume set has 1 here.
    EXPECT_EQ(bytes[4], 0);

    const TFileHeader h1 = TFileHeader::FromBytes(bytes.constData() + 5);
    EXPECT_EQ(h1.HeaderIndex, 1);
    EXPECT_EQ(h1.StoredPath, a);
    EXPECT_EQ(h1.FileSize, 11);
    EXPECT_EQ(h1.DataPos, 5 + 168);
    EXPECT_EQ(h1.PackedSize, 11 + 11); // zlib head, one stored block, Adler-32
    // LastDataPos is the position of the last byte itself, not the one behind it: 173 + 22 - 1 =
    // 194, so the next header begins at 195.
    EXPECT_EQ(h1.LastDataPos, h1.DataPos + h1.PackedSize - 1);
    EXPECT_EQ(h1.NextHeaderPos, h1.LastDataPos + 1);
    // Volume numbers are 0 in a single file. In a volume set they count from 1.
    EXPECT_EQ(h1.FirstVolume, 0);
    EXPECT_EQ(h1.LastVolume, 0);
    EXPECT_EQ(quint8(bytes[h1.DataPos]), 0x78); // a zlib stream begins there

    const TFileHeader h2 = TFileHeader::FromBytes(bytes.constData() + h1.NextHeaderPos);
    EXPECT_EQ(h2.HeaderIndex, 2);
    EXPECT_EQ(h2.StoredPath, b); // the text after ";" is not part of the path
    EXPECT_EQ(h2.FileSize, 1000);
    EXPECT_EQ(h2.DataPos, h1.NextHeaderPos + 168);
    // The last header points to the end of the file, where no further header follows. The count at
    // the start of the archive tells how many links of the chain are valid.
    EXPECT_EQ(h2.NextHeaderPos, bytes.size());
    EXPECT_EQ(h2.LastDataPos, bytes.size() - 1);

    // The date is the file's last-write time as a local date-time value.
    const double expectedDate = QDateTimeToValue(QFileInfo(a).lastModified());
    // The value counts days, so the tolerance of 1/86400000 is one millisecond.
    EXPECT_NEAR(h1.FileDate, expectedDate, 1.0 / 86400000.0);
}

// --- round trips ------------------------------------------------------------------------------

struct LevelCase {
    // The setting to pack with and the zlib level it should lead to; the test derives the expected
    // level bits of the stream from the second.
    TCompressionLevel level;
    int zlibLevel;
};

class ZipCompressLevels : public ZipCompress, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ZipCompressLevels, RoundTripKeepsBytesAndDates)
{
    // 33 bytes repeated 5000 times make 165000, so the packed text has to stay below 16500 in the
    // compressing levels. The noise covers data that cannot shrink, the empty file a member
    // without any content.
    const QByteArray text = QByteArray("Zeile mit Text und Zahlen 12345\r\n").repeated(5000);
    const QByteArray noise = RandomBytes(200000, 7);
    const QStringList files = {Make("src/text.hwd", text), Make("src/leer.txt", QByteArray()),
                               Make("src/noise.bmp", noise)};
    // A date years back cannot be confused with the time of the extraction, so the last check
    // fails if the date is not restored.
    const QDateTime old(QDate(2019, 3, 4), QTime(5, 6, 7));
    {
        QFile f(files[0]);
        // The file time can only be set on an open file. Append leaves the text in place, where
        // WriteOnly alone would empty the file.
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QString archive = Path("level.TWP");
    Pack(archive, files, GetParam().level);

    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    ASSERT_EQ(zip.FileCount(), 3);
    const TFileHeader& packedText = zip.Headers().Item(0);
    // Stored blocks add their framing to the data, so without compression the packed size must be
    // larger than the text, not equal to it.
    if (GetParam().level == colNone)
        EXPECT_GT(packedText.PackedSize, text.size());
    else
        EXPECT_LT(packedText.PackedSize, text.size() / 10);
    // Level byte of the zlib header: 0 fastest/none, 1 fast, 2 default, 3 maximum.
    const QByteArray bytes = ReadFileBytes(archive);
    // The upper two bits of the second byte of a zlib stream hold the level class. 0x78 0xDA, for
    // example, gives 0xDA >> 6 = 3, the maximum.
    const int flevel = quint8(bytes[packedText.DataPos + 1]) >> 6;
    // The default level is passed as -1 and ends up with the 2 of the last branch, because zlib
    // takes it as level 6.
    const int expectedFlevel = GetParam().zlibLevel == 0 || GetParam().zlibLevel == 1 ? 0
        : GetParam().zlibLevel == 9                                                   ? 3
                                                                                      : 2;
    EXPECT_EQ(flevel, expectedFlevel);

    Unpack(archive, Path("out"));
    EXPECT_EQ(ReadFileBytes(Path("out/text.hwd")), text);
    EXPECT_TRUE(QFileInfo::exists(Path("out/leer.txt")));
    EXPECT_EQ(QFileInfo(Path("out/leer.txt")).size(), 0);
    EXPECT_EQ(ReadFileBytes(Path("out/noise.bmp")), noise);
    // The date passes through the floating-point value in the header and still has to come back
    // equal, not just close.
    EXPECT_EQ(QFileInfo(Path("out/text.hwd")).lastModified(), old);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZipCompressLevels,
                         ::testing::Values(LevelCase{colNone, 0}, LevelCase{colFastest, 1}, LevelCase{colDefault, -1},
                                           LevelCase{colMax, 9}));

// -1 is zlib's own mark for its default level. The other three are real levels.
TEST_F(ZipCompress, ZlibLevelsOfTheFourSettings)
{
    EXPECT_EQ(ZLibLevel(colNone), 0);
    EXPECT_EQ(ZLibLevel(colFastest), 1);
    EXPECT_EQ(ZLibLevel(colDefault), -1);
    EXPECT_EQ(ZLibLevel(colMax), 9);
}

TEST_F(ZipCompress, AppendAddsBehindTheOldMembers)
{
    const QString archive = Path("append.TWP");
    Pack(archive, {Make("a.txt", "alpha"), Make("b.txt", "beta")});
    // Only c.txt is given here. The two old members have to stay readable, and the count at the
    // start of the archive has to grow from 2 to 3.
    Pack(archive, {Make("c.txt", "gamma")}, colMax, true);
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    ASSERT_EQ(zip.FileCount(), 3);
    // HeaderIndex is therefore not unique within an archive that was appended to. Item(2) goes by
    // the place in the list, not by this number.
    EXPECT_EQ(zip.Headers().Item(2).HeaderIndex, 1); // counting starts again
    EXPECT_TRUE(zip.Headers().Item(2).StoredPath.endsWith("c.txt"));
    Unpack(archive, Path("out"));
    EXPECT_EQ(FilesBelow(Path("out")), QStringList({"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(ReadFileBytes(Path("out/c.txt")), "gamma");

    // Append to an archive that does not exist yet makes a new one.
    const QString fresh = Path("neu.TWP");
    // The file a.txt is still there from the first Pack, so its path is enough.
    Pack(fresh, {Path("a.txt")}, colMax, true);
    TYsflCompress zip2;
    zip2.SetCompressedFile(fresh);
    EXPECT_EQ(zip2.FileCount(), 1);
}

// The range to extract and the files that should come of it. first counts from 0, and a count of
// -1 means up to the end.
struct RangeCase {
    int first;
    int count;
    QStringList expected;
};

class ZipCompressRanges : public ZipCompress, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ZipCompressRanges, ExtractsTheRange)
{
    const QString archive = Path("range.TWP");
    Pack(archive, {Make("0.txt", "0"), Make("1.txt", "1"), Make("2.txt", "2")});
    Unpack(archive, Path("out"), 0, GetParam().first, GetParam().count);
    EXPECT_EQ(FilesBelow(Path("out")), GetParam().expected);
}

// A range that does not fit is cut, never an error. {1, 99} gives the two files that are left.
// {-5, 1} gives 0.txt, so a negative start is raised to 0 before the count is applied; counting
// from -5 would give nothing. A start at or behind the end gives nothing.
INSTANTIATE_TEST_SUITE_P(Ranges, ZipCompressRanges,
                         ::testing::Values(RangeCase{0, -1, {"0.txt", "1.txt", "2.txt"}}, RangeCase{1, 1, {"1.txt"}},
                                           RangeCase{1, 99, {"1.txt", "2.txt"}}, RangeCase{-5, 1, {"0.txt"}},
                                           RangeCase{3, 1, {}}, RangeCase{7, -1, {}}, RangeCase{0, 0, {}}));

TEST_F(ZipCompress, AfterCompressTheListJustWrittenIsReported)
{
    const QString archive = Path("stats.TWP");
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    zip.SetFilesToProcess({Make("a.txt", QByteArray(4000, 'a')), "   ", Make("b.txt", "b")});
    EXPECT_EQ(zip.FilesToProcess().size(), 2); // blank entries are dropped
    zip.Compress(false);
    // Compress uses up its list, so a second call on the same object would need a new one.
    EXPECT_TRUE(zip.FilesToProcess().isEmpty());
    EXPECT_EQ(zip.ArchiveSize(), QFileInfo(archive).size());
    // The object now reports on the archive it has just written, without SetCompressedFile being
    // called again.
    ASSERT_EQ(zip.FileCount(), 2);
    TlzhFileStats stats;
    zip.GetFileStats(0, stats);
    EXPECT_EQ(stats.FileSize, 4000);
    // TotalSize is the sum over all members, 4000 + 1, while FileSize belongs to the member asked
    // for. The Done values are still 0 because nothing is being processed.
    EXPECT_EQ(stats.TotalSize, 4001);
    EXPECT_EQ(stats.FileDone, 0);
    EXPECT_EQ(stats.FilePercent, 0);
    EXPECT_FALSE(stats.Finished);
    EXPECT_EQ(stats.PackedSize, zip.Headers().Item(0).PackedSize);
    EXPECT_EQ(stats.Ratio, PercentOf(stats.PackedSize, 4000));
    try {
        // With two members, 0 and 1 are valid, so 2 is the first index that has to be refused. The
        // message gives the index as it was passed, counted from 0.
        zip.GetFileStats(2, stats);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Tried to access the 2th file. This file is not defined");
    }
}

TEST_F(ZipCompress, ProgressReportsEveryMember)
{
    const QString archive = Path("progress.TWP");
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    zip.SetFilesToProcess({Make("big.bin", RandomBytes(300000, 3)), Make("empty.txt", QByteArray())});
    QList<int> finishedPercent;
    QList<qint64> finishedDone;
    int before = 0;
    int after = 0;
    // The callbacks capture local variables by reference, so they are only valid within this test.
    // They may still be called after Compress, because the same object extracts further down.
    zip.OnBeforeAdding = [&](TYsflCompress&, TlzhFileStats& s) {
        ++before;
        EXPECT_EQ(s.FileDone, 0);
    };
    zip.OnAfterAdding = [&](TYsflCompress&, TlzhFileStats&) { ++after; };
    zip.OnStatus = [&](TYsflCompress&, TlzhFileStats& s) {
        EXPECT_LE(s.FilePercent, 100);
        // Finished has to be set once for each member, also for the empty one. A second finished
        // step for the same file would make the lists below too long.
        if (s.Finished) {
            finishedPercent << s.FilePercent;
            finishedDone << s.FileDone;
        }
    };
    zip.Compress(false);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(finishedPercent, QList<int>({100, 0})); // an empty file stays at 0 %
    EXPECT_EQ(finishedDone, QList<qint64>({300000, 0}));

    QList<int> totals;
    // Replaces the handler from the packing run, so totals holds the steps of the extraction only.
    zip.OnStatus = [&](TYsflCompress&, TlzhFileStats& s) { totals << s.TotalPercent; };
    zip.ExtractDirectory = Path("out");
    zip.Extract(0, -1);
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.last(), 100);
    // The total may stand still between two steps but must not fall back, for example when the
    // next member begins.
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
}

// The result is limited to one byte at both ends: 900 of 1 would be 90000 % and becomes 255, and a
// negative share becomes 0. A total of 0 gives 0 whatever the share.
TEST_F(ZipCompress, PercentagesRoundAndNeverDivideByZero)
{
    EXPECT_EQ(PercentOf(0, 0), 0);
    EXPECT_EQ(PercentOf(5, 0), 0);
    EXPECT_EQ(PercentOf(1, 3), 33);
    EXPECT_EQ(PercentOf(2, 3), 67);
    EXPECT_EQ(PercentOf(1, 200), 0);   // 0.5 rounds to the even 0
    EXPECT_EQ(PercentOf(3, 200), 2);   // 1.5 rounds to the even 2
    EXPECT_EQ(PercentOf(900, 1), 255); // a byte
    EXPECT_EQ(PercentOf(-1, 5), 0);
}

// --- extraction rules -------------------------------------------------------------------------

struct TargetCase {
    const char* stored;
    int levels;
    const char* expected; // relative to the extract folder; "" for none
};

class ZipTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ZipTargets, StaysBelowTheFolder)
{
    // The function gets names only, so "/ziel" need not exist. An empty result means that the
    // stored name leaves no usable file name.
    const TargetCase& c = GetParam();
    const QString target = ExtractTargetName("/ziel", QString::fromUtf8(c.stored), c.levels);
    EXPECT_EQ(target, *c.expected ? "/ziel/" + QString::fromUtf8(c.expected) : QString());
}

// The levels count folders from the end of the path: with 1, "Daten\Bilder" keeps Bilder. Too many
// levels take what is there, without the drive. Parts made only of dots are dropped and not
// replaced by folders further up: "x\...\.\y.txt" with 2 levels gives y.txt, not x/y.txt. Both
// kinds of slashes separate, and a control character becomes "_".
INSTANTIATE_TEST_SUITE_P(Names, ZipTargets,
                         ::testing::Values(TargetCase{"C:\\Daten\\Bilder\\a.png", 1, "Bilder/a.png"},
                                           TargetCase{"C:\\Daten\\Bilder\\a.png", 0, "a.png"},
                                           TargetCase{"C:\\Daten\\Bilder\\a.png", 2, "Daten/Bilder/a.png"},
                                           TargetCase{"C:\\Daten\\Bilder\\a.png", 5, "Daten/Bilder/a.png"},
                                           TargetCase{"/home/u/TWP-Daten/Layouts/x.twl", 1, "Layouts/x.twl"},
                                           TargetCase{"..\\..\\..\\evil.txt", 3, "evil.txt"},
                                           TargetCase{"../../etc/passwd", 1, "etc/passwd"},
                                           TargetCase{"a/../../b/..", 2, ""}, TargetCase{"/etc/cron.d/job", 0, "job"},
                                           TargetCase{"C:..\\x.txt", 1, "x.txt"},
                                           TargetCase{"D:evil.txt", 0, "evil.txt"}, TargetCase{"Ordner\\", 1, ""},
                                           TargetCase{"..", 0, ""}, TargetCase{"x\\...\\.\\y.txt", 2, "y.txt"},
                                           TargetCase{"\\\\server\\share\\z.doc", 1, "share/z.doc"},
                                           TargetCase{"dir\\bad\x01name.txt", 0, "bad_name.txt"}));

TEST_F(ZipCompress, OverwriteModes)
{
    const QString source = Make("src/daten.txt", "neu");
    const QString archive = Path("ow.TWP");
    Pack(archive, {source});
    // Read from the source, which has not changed since it was packed, so it is the date that the
    // member carries.
    const double memberDate = QDateTimeToValue(QFileInfo(source).lastModified());

    struct Case {
        TOverwriteType mode;
        int ageSeconds; // of the existing file relative to the member; negative: older
        QByteArray expected;
        int replaceEvents;
    };
    // The age is chosen against the mode: owAlways meets a newer file and owNever an older one, so
    // a comparison of dates would give the opposite result in both. owDate replaces only an older
    // file; with equal dates the existing one stays.
    const Case cases[] = {{owAlways, 3600, "neu", 1},
                          {owNever, -3600, "alt", 0},
                          {owDate, -3600, "neu", 1},
                          {owDate, 3600, "alt", 0},
                          {owDate, 0, "alt", 0}};
    for (const Case& c : cases) {
        const QString target = Path("out/daten.txt");
        // Written anew for every case, since the case before may have replaced it. The date is set
        // after this, because writing would change it again.
        ASSERT_TRUE(WriteFileBytes(target, "alt"));
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::Append));
        const QDateTime existing = DateTimeValueToQDateTime(memberDate).addSecs(c.ageSeconds);
        ASSERT_TRUE(f.setFileTime(existing, QFileDevice::FileModificationTime));
        // Closed before the extraction, so that no open handle stands in the way when the file is
        // replaced.
        f.close();
        TYsflCompress zip;
        zip.SetCompressedFile(archive);
        zip.ExtractDirectory = Path("out");
        zip.Overwrite = c.mode;
        int replaced = 0;
        zip.OnReplace = [&](TYsflCompress&, TlzhFileStats&) { ++replaced; };
        zip.Extract(0, -1);
        EXPECT_EQ(ReadFileBytes(target), c.expected) << c.mode << " " << c.ageSeconds;
        EXPECT_EQ(replaced, c.replaceEvents) << c.mode << " " << c.ageSeconds;
    }
}

TEST_F(ZipCompress, AbortStopsQuietlyAndCallsOnAborted)
{
    const QString archive = Path("abort.TWP");
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    zip.SetFilesToProcess({Make("a.bin", RandomBytes(500000, 1)), Make("b.bin", RandomBytes(500000, 2))});
    int aborted = 0;
    int statusSteps = 0;
    // The handler gets the object itself and sets Abort from within the run, as a cancel button
    // would. Two status steps in all means that no further one is reported after the flag was set.
    zip.OnStatus = [&](TYsflCompress& z, TlzhFileStats&) {
        if (++statusSteps == 2)
            z.Abort = true;
    };
    zip.OnAborted = [&](TYsflCompress&) { ++aborted; };
    // An abort is not an error for the caller: it arrives through OnAborted, exactly once, and
    // Abort stays set afterwards as the sign that the archive is not complete.
    EXPECT_NO_THROW(zip.Compress(false));
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(statusSteps, 2);
    EXPECT_TRUE(zip.Abort);
}

// --- what the format cannot hold --------------------------------------------------------------

TEST_F(ZipCompress, RefusesFilesOfTwoGigabytes)
{
    // 2^31 is one more than 2147483647, the largest value of a signed four-byte size field.
    // Resizing sets the length without writing the bytes, and the block closes the file before it
    // is packed.
    const QString huge = Path("huge.bin");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 31)); // sparse
    }
    const QString small = Make("small.txt", "klein");
    const QString archive = Path("huge.TWP");
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    // The small file comes first on purpose. If sizes were only checked when a file's turn comes,
    // the archive would already exist with small.txt in it, and the check for the missing archive
    // would fail.
    zip.SetFilesToProcess({small, huge});
    try {
        zip.Compress(false);
        ADD_FAILURE() << "no error";
    } catch (const EYCNotStorable& e) {
        EXPECT_TRUE(e.Message().startsWith("Die Datei ist für die Datensicherung zu groß"))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(zip.Abort);
    EXPECT_FALSE(QFileInfo::exists(archive)); // nothing was written
}

TEST_F(ZipCompress, RefusesPathsTheHeaderCannotHold)
{
    // The name alone has 124 characters, more than the 103 bytes of the path field, whatever the
    // temporary folder is called.
    const QString longName = Make(QString(120, QLatin1Char('l')) + ".txt", "x");
    // The header stores one byte for each character. "Ł" and "ź" exist neither in Latin-1 nor in
    // Windows-1252, so the path has to be refused; with a replacement character it would name
    // another file.
    const QString foreign = Make(QString::fromUtf8("Łódź.txt"), "x");
    for (const QString& file : {longName, foreign}) {
        TYsflCompress zip;
        zip.SetCompressedFile(Path("refuse.TWP"));
        zip.SetFilesToProcess({file});
        EXPECT_THROW(zip.Compress(false), EYCNotStorable) << file.toStdString();
    }
}

TEST_F(ZipCompress, MissingSourceFile)
{
    TYsflCompress zip;
    zip.SetCompressedFile(Path("missing.TWP"));
    // Setting the list does not look at the files. The missing one is only noticed by Compress,
    // which is why this line may stand outside the try block.
    zip.SetFilesToProcess({Path("gibt-es-nicht.txt")});
    try {
        zip.Compress(false);
        ADD_FAILURE() << "no error";
    } catch (const EYCCouldNotOpenFile& e) {
        EXPECT_EQ(e.Message(), "Could not open the following file: " + Path("gibt-es-nicht.txt"));
        EXPECT_EQ(e.FileName(), Path("gibt-es-nicht.txt"));
    }
}

// --- damaged and hostile archives -------------------------------------------------------------

// A single-file archive from headers and packed data as given (positions filled in unless set).
QByteArray BuildArchive(QList<TFileHeader> headers, const QList<QByteArray>& packed,
                        std::optional<qint32> count = std::nullopt)
{
    QByteArray bytes(5, '\0');
    // The count can be given separately from the headers, so that a test can claim more members
    // than there are, or a negative number.
    qToLittleEndian<qint32>(count.value_or(qint32(headers.size())), bytes.data());
    // The headers are a copy of the caller's list, so filling them in changes nothing outside.
    // packed needs an entry for every header.
    for (qsizetype i = 0; i < headers.size(); ++i) {
        TFileHeader& h = headers[i];
        const qsizetype at = bytes.size();
        // 0 stands for "not set", so a real 0 cannot be asked for; any other value stays, even an
        // impossible one. A first member with 11 packed bytes gets DataPos 173, LastDataPos 183
        // and NextHeaderPos 184.
        if (h.DataPos == 0)
            h.DataPos = qint32(at + 168);
        if (h.PackedSize == 0)
            h.PackedSize = qint32(packed[i].size());
        // Needs DataPos and PackedSize, so it has to come after both have been filled in.
        if (h.LastDataPos == 0)
            h.LastDataPos = h.DataPos + h.PackedSize - 1;
        // Uses the real length of the packed bytes, not PackedSize. The chain to the next header
        // holds even if a test gives a false PackedSize.
        if (h.NextHeaderPos == 0)
            h.NextHeaderPos = qint32(at + 168 + packed[i].size());
        bytes += h.ToBytes();
        bytes += packed[i];
    }
    return bytes;
}

// The size is only what the header claims and is not compared with any data, so tests can pass a
// wrong one. Every member gets HeaderIndex 1, whatever its place in the archive.
TFileHeader MemberHeader(const QString& path, qint32 size)
{
    TFileHeader h;
    h.HeaderIndex = 1;
    h.StoredPath = path;
    h.FileSize = size;
    h.FileDate = DateToDateTimeValue(2020, 1, 2, 3600000);
    return h;
}

TEST_F(ZipCompress, CorruptMemberGivesTheZlibError)
{
    QByteArray packed = DeflateBytes(QByteArray("Inhalt einer Datei ").repeated(100), 9);
    // Bytes 0 and 1 are the zlib header, so byte 2 begins the first block. Its bits 1 and 2 name
    // the block type, and both set is the type that deflate reserves; inflate answers with -3, a
    // data error. The size of 1900 in the header is right, so only the stream can cause the error.
    packed[2] = char(0xFF); // a block of the reserved type
    const QString archive = Path("corrupt.TWP");
    ASSERT_TRUE(WriteFileBytes(archive, BuildArchive({MemberHeader("C:\\x\\daten.txt", 1900)}, {packed})));
    // A file already stands at the target, so the test also shows that the old content is not
    // given up before the new one has been unpacked completely.
    ASSERT_TRUE(WriteFileBytes(Path("out/daten.txt"), "alter Inhalt"));
    try {
        Unpack(archive, Path("out"));
        ADD_FAILURE() << "no error";
    } catch (const EZDecompressionError& e) {
        EXPECT_EQ(e.Message(), "Fehler beim Entpacken [Error-Code: -3]");
    }
    // The file that was there is untouched, and no half file is left.
    EXPECT_EQ(ReadFileBytes(Path("out/daten.txt")), "alter Inhalt");
    EXPECT_EQ(FilesBelow(Path("out")), QStringList({"daten.txt"}));
}

TEST_F(ZipCompress, SizeMismatchIsAnError)
{
    // The stream itself is in order and unpacks to 13 bytes in UTF-8, while the header promises
    // 99. The only error left to find is the difference in size.
    const QByteArray packed = DeflateBytes("zwölf Bytes!", 9);
    const QString archive = Path("size.TWP");
    ASSERT_TRUE(WriteFileBytes(archive, BuildArchive({MemberHeader("a.txt", 99)}, {packed})));
    try {
        Unpack(archive, Path("out"));
        ADD_FAILURE() << "no error";
    } catch (const EYCWrongDecompressedSize& e) {
        EXPECT_EQ(e.Message(),
                  "The decompressed file's size does not match with the actual size the file.  The file is "
                      + Path("out") + "/a.txt");
    }
    // The data had been unpacked when the mismatch was found, yet no file may remain under the
    // final name or any other.
    EXPECT_TRUE(FilesBelow(Path("out")).isEmpty());
}

TEST_F(ZipCompress, DamagedTablesGiveTheirErrors)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const QByteArray one = BuildArchive({MemberHeader("a.txt", 3)}, {DeflateBytes("abc", 9)});
    // The header begins at 5 and its path length at 20 within it, after 4 + 8 + 4 + 4 bytes.
    // Length 1 and a single space make a path that is not empty but blank.
    QByteArray blankPath = one;
    blankPath[5 + 20] = 1;
    blankPath[5 + 21] = ' ';
    QByteArray badFlag = one;
    // Byte 4 tells a single file (0) from a volume set (1). Any other value has to be refused, not
    // taken for one of the two.
    badFlag[4] = 7;
    const QString headerError =
        "Could not read the file headers for the compressed file. The Archive file could possible be corrupt.";
    // An empty message stands for headerError. Only the archive of 3 bytes has a text of its own,
    // because it cannot even hold the four bytes of the count.
    const Case cases[] = {
        {"short", QByteArray(3, '\0'), "Could not read the file header count for the compressed file"},
        {"count beyond the file", BuildArchive({}, {}, 1), ""},
        {"huge count", BuildArchive({MemberHeader("a.txt", 3)}, {DeflateBytes("abc", 9)}, 0x7FFFFFFF), ""},
        {"negative count", BuildArchive({}, {}, -4), ""},
        {"blank path", blankPath, ""},
        {"flag", badFlag, ""},
        {"cut header", one.left(100), ""},
    };
    for (const Case& c : cases) {
        const QString archive = Path(QString("bad-%1.TWP").arg(c.name));
        ASSERT_TRUE(WriteFileBytes(archive, c.bytes));
        TYsflCompress zip;
        // Naming the archive reads nothing yet. The table is only read when FileCount asks for it,
        // so the error has to come from inside the try block.
        zip.SetCompressedFile(archive);
        try {
            zip.FileCount();
            ADD_FAILURE() << c.name;
        } catch (const EYCFH& e) {
            EXPECT_EQ(e.Message(), *c.message ? QString(c.message) : headerError) << c.name;
            // The user reads it in German.
            EXPECT_EQ(ArchiveErrorText(e),
                      "Die Sicherungs-Datei ist beschädigt: ihr Inhaltsverzeichnis kann nicht gelesen werden.")
                << c.name;
        }
    }
    TYsflCompress zip;
    zip.SetCompressedFile(Path("fehlt.TWP"));
    try {
        zip.Extract(0, -1);
        ADD_FAILURE() << "a missing archive extracted";
    } catch (const EYCCouldNotOpenCompressedFile& e) {
        EXPECT_EQ(ArchiveErrorText(e),
                  QString("Die Sicherungs-Datei \"%1\" kann nicht geöffnet werden.").arg(Path("fehlt.TWP")));
    }
    // Abort is also set when a run ends with an error, not only when the user cancels.
    EXPECT_TRUE(zip.Abort);
}

TEST_F(ZipCompress, HostileArchiveWritesNothingOutside)
{
    const QByteArray payload = "boese";
    const QByteArray packed = DeflateBytes(payload, 9);
    QList<TFileHeader> headers;
    QList<QByteArray> data;
    for (const char* name : {"..\\..\\evil1.txt", "../../evil2.txt", "/tmp/evil3.txt", "C:\\..\\..\\evil4.txt",
                             "a\\..\\..\\..\\evil5.txt", "....//evil6.txt"}) {
        headers << MemberHeader(QString::fromLatin1(name), qint32(payload.size()));
        data << packed;
    }
    // The target lies three folders deep in the sandbox, so a name that climbs two steps would end
    // in sandbox/a. There the listing below finds it, while the real surroundings stay untouched.
    const QString sandbox = Path("sandbox");
    const QString inner = sandbox + "/a/b/c";
    ASSERT_TRUE(QDir().mkpath(inner));
    const QString archive = sandbox + "/hostile.TWP";
    ASSERT_TRUE(WriteFileBytes(archive, BuildArchive(headers, data)));
    // The same target is used for all levels: 0 keeps bare names, and 9 keeps more folders than
    // any of the names has, so the ".." parts are met in each possible position.
    for (int levels : {0, 1, 3, 9})
        Unpack(archive, inner, levels);
    for (const QString& file : FilesBelow(sandbox))
        EXPECT_TRUE(file == "hostile.TWP" || file.startsWith("a/b/c/")) << file.toStdString();
    // Someone else may have a file of this name in /tmp. Only one with this content counts as a
    // failure.
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil3.txt") && ReadFileBytes("/tmp/evil3.txt") == payload);
    // Shows that the members were restored inside the folder. Without this line the test would
    // also pass if nothing had been extracted at all.
    EXPECT_EQ(ReadFileBytes(inner + "/evil1.txt"), payload);
}

// Symbolic links that someone put into the target folder are never gone through: a member whose
// way or place is a link is left out and named, as is one whose name is only dots and one whose
// place is taken by a folder; the rest is restored, and nothing outside the folder changes.
TEST_F(ZipCompress, LinksInTheTargetFolderAreNotFollowed)
{
    const QString outside = Path("draussen");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(WriteFileBytes(outside + "/geheim.txt", "alt"));
    const QString target = Path("ziel");
    ASSERT_TRUE(QDir().mkpath(target + "/fach"));
    // Three kinds of links: a folder directly in the target, a file in the place of a member, and
    // a folder one level deeper. The last one needs every part of the way to be checked, not just
    // the first.
    ASSERT_TRUE(QFile::link(outside, target + "/ordner"));
    ASSERT_TRUE(QFile::link(outside + "/geheim.txt", target + "/datei.txt"));
    ASSERT_TRUE(QDir().mkpath(target + "/unter"));
    ASSERT_TRUE(QFile::link(outside, target + "/unter/tiefer"));

    struct Member {
        const char* stored;
        const char* reason; // empty: restored
    };
    const Member members[] = {
        {"ordner\\geheim.txt", "ein symbolischer Verweis liegt auf dem Weg"},
        {"datei.txt", "ein symbolischer Verweis liegt auf dem Weg"},
        {"unter\\tiefer\\geheim.txt", "ein symbolischer Verweis liegt auf dem Weg"},
        {"..", "kein gültiger Dateiname"},
        {"unter\\...", "kein gültiger Dateiname"},
        {"fach", "an seiner Stelle liegt keine Datei"},
        {"unter\\gut.txt", ""},
        {"gut.txt", ""},
    };
    const QByteArray payload = "neu";
    QList<TFileHeader> headers;
    QList<QByteArray> data;
    for (const Member& m : members) {
        headers << MemberHeader(QString::fromUtf8(m.stored), qint32(payload.size()));
        data << DeflateBytes(payload, 9);
    }
    const QString archive = Path("links.TWP");
    ASSERT_TRUE(WriteFileBytes(archive, BuildArchive(headers, data)));
    TYsflCompress zip;
    zip.SetCompressedFile(archive);
    zip.ExtractDirectory = target;
    // More levels than any stored path has, so the folders are kept. With 0, "ordner\geheim.txt"
    // would become plain geheim.txt and never meet the link.
    zip.PathLevels = 9;
    // Rules out the overwrite mode as the reason why an existing file was left alone.
    zip.Overwrite = owAlways;
    EXPECT_NO_THROW(zip.Extract(0, -1));
    QStringList skipped, expected;
    for (const TSkippedMember& s : zip.SkippedMembers)
        skipped << s.StoredPath + " - " + s.Reason;
    for (const Member& m : members)
        if (*m.reason)
            expected << QString::fromUtf8(m.stored) + " - " + QString::fromUtf8(m.reason);
    // Compares order as well as text: the skipped members are listed as they come in the archive,
    // each with the path as stored and its reason. The two good members stand last, so they also
    // show that the run goes on after a skipped one.
    EXPECT_EQ(skipped, expected);

    EXPECT_EQ(ReadFileBytes(outside + "/geheim.txt"), "alt") << "nothing written through a link";
    EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"geheim.txt"});
    EXPECT_TRUE(QFileInfo(target + "/datei.txt").isSymLink()) << "the link stays as it was";
    EXPECT_TRUE(QFileInfo(target + "/fach").isDir());
    EXPECT_EQ(ReadFileBytes(target + "/unter/gut.txt"), payload);
    EXPECT_EQ(ReadFileBytes(target + "/gut.txt"), payload);
}

TEST_F(ZipCompress, AbsurdPositionsAndSizesFailCleanly)
{
    // 52428800 zero bytes behind a header that claims 1000. The size check has to end this with an
    // error and leave no file.
    const QByteArray bomb = DeflateBytes(QByteArray(50 * 1024 * 1024, '\0'), 9); // ~50 KB packed
    struct Case {
        const char* name;
        TFileHeader header;
        QByteArray packed;
    };
    TFileHeader negative = MemberHeader("neg.txt", 5);
    // Not 0, so BuildArchive leaves it as it is and calculates LastDataPos from it, which becomes
    // negative as well.
    negative.DataPos = -100000;
    TFileHeader beyond = MemberHeader("beyond.txt", 5);
    beyond.DataPos = 0x7FFFFF00;
    // Both positions are set by hand at the upper end of the signed four-byte range, far behind
    // the end of this small archive.
    beyond.LastDataPos = 0x7FFFFFFF;
    TFileHeader bombHeader = MemberHeader("bomb.txt", 1000);
    TFileHeader volumes = MemberHeader("vol.txt", 5);
    volumes.LastVolume = 0x7FFFFFFF; // ignored in a single file
    const Case cases[] = {{"negative", negative, DeflateBytes("12345", 9)},
                          {"beyond", beyond, DeflateBytes("12345", 9)},
                          {"bomb", bombHeader, bomb},
                          {"volumes", volumes, DeflateBytes("12345", 9)}};
    for (const Case& c : cases) {
        const QString archive = Path(QString("%1.TWP").arg(c.name));
        ASSERT_TRUE(WriteFileBytes(archive, BuildArchive({c.header}, {c.packed})));
        const QString out = Path(QString("out-%1").arg(c.name));
        if (QString(c.name) == "volumes") {
            Unpack(archive, out);
            EXPECT_EQ(ReadFileBytes(out + "/vol.txt"), "12345");
            continue;
        }
        // An impossible position is not told apart from too little or too much data: all three
        // cases end as a wrong size. None of them may leave a file behind.
        EXPECT_THROW(Unpack(archive, out), EYCWrongDecompressedSize) << c.name;
        EXPECT_TRUE(FilesBelow(out).isEmpty()) << c.name;
    }
}

// --- volume sets ------------------------------------------------------------------------------

// Volumes hold at most Capacity bytes each, like small disks; every volume goes into its own
// folder "disk<n>", as if the user changed disks.
class CappedFile : public QFile {
public:
    CappedFile(const QString& name, qint64 capacity) : QFile(name), FCapacity(capacity) {}

protected:
    // Writes only what still fits and returns that shorter length, as a full disk does. With 10000
    // bytes of room, position 9990 and 50 bytes to write, 10 are written and 10 returned; at the
    // end it is 0, never a negative length.
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 room = std::max<qint64>(0, FCapacity - pos());
        return QFile::writeData(data, std::min(len, room));
    }

private:
    qint64 FCapacity;
};

// Replaces the one place where the archive class opens its files, so that files in the drive
// folder get a fixed capacity. Copying, changing volumes and reading back all run through the real
// code.
class DiskZip : public TYsflCompress {
public:
    explicit DiskZip(qint64 capacity) : FCapacity(capacity) {}

protected:
    std::unique_ptr<QFile> OpenArchiveFile(const QString& fileName, TOpenMode mode) override
    {
        // The single archive that is copied to the disks lies outside the drive folder and must
        // not be capped, so it goes to the normal way of opening.
        if (!fileName.contains("/drive/"))
            return TYsflCompress::OpenArchiveFile(fileName, mode);
        auto file = std::make_unique<CappedFile>(fileName, FCapacity);
        // Unbuffered, so that written bytes are in the file at once and do not wait in a buffer of
        // QFile while the disks are changed.
        QIODevice::OpenMode flags = QIODevice::Unbuffered;
        flags |= mode == TOpenMode::Read   ? QIODevice::ReadOnly
            : mode == TOpenMode::ReadWrite ? QIODevice::ReadWrite
                                           : QIODevice::ReadWrite | QIODevice::Truncate;
        if (!file->open(flags))
            return nullptr;
        return file;
    }

private:
    qint64 FCapacity;
};

// One drive folder; each disk is a folder of its own in a store while it is not in the drive.
class ZipVolumes : public ZipCompress {
protected:
    static constexpr qint64 Capacity = 10000;
    QString Drive() const { return Path("drive"); }
    QString Disk(int n) const { return Path(QString("store/disk%1").arg(n)); }
    // Takes the disk out of the drive (into its place in the store).
    void Eject()
    {
        // 0 stands for an empty drive, so there is nothing to move and no disk number to move it
        // to.
        if (fInDrive == 0)
            return;
        QDir().mkpath(Disk(fInDrive));
        for (const QString& name : QDir(Drive()).entryList(QDir::Files))
            QFile::rename(Drive() + "/" + name, Disk(fInDrive) + "/" + name);
        fInDrive = 0;
    }
    // Takes out the current disk first, so files of two disks never lie in the drive together. A
    // disk that was not used before has no folder in the store; its listing is empty, and so is
    // the drive, like a fresh disk.
    void Insert(int n)
    {
        Eject();
        QDir().mkpath(Drive());
        for (const QString& name : QDir(Disk(n)).entryList(QDir::Files))
            QFile::rename(Disk(n) + "/" + name, Drive() + "/" + name);
        fInDrive = n;
    }
    // The user puts the disk asked for in the drive.
    TYsflCompress::TNewDiskEvent User()
    {
        // Notes each request before answering it: "3" for disk 3 and "1!" when the again flag is
        // set. The path is the drive every time, since only its content changes. The lambda uses
        // the fixture, so it must not outlive the test.
        return [this](TYsflCompress&, int number, QString& path, bool again) {
            requests << QString("%1%2").arg(number).arg(again ? "!" : "");
            Insert(number);
            path = Drive();
        };
    }

    // A reader of the set with disk 1 in the drive, the user answering its requests.
    std::unique_ptr<DiskZip> Reader()
    {
        // Drops the requests from writing the set, so a test sees only those of the reading run.
        // Disk 1 is put in without a request because the table of contents is on it.
        requests.clear();
        Insert(1);
        auto reader = std::make_unique<DiskZip>(Capacity);
        reader->SetCompressedFile(Drive() + "/Backup.TWP");
        reader->FileSuffix = "TWP";
        reader->OnNewDisk = User();
        reader->ExtractDirectory = Path("out");
        return reader;
    }

    QStringList requests;
    int fInDrive = 0;
};

TEST_F(ZipVolumes, SpreadOverSmallDisksAndReadBack)
{
    // Member 1 packs to exactly the room left on disk 1 (10000 bytes less the table of 341), so
    // member 2 begins at position 0 of disk 2; member 2 needs three disks of its own.
    const QByteArray first = RandomBytes(Capacity - 341 - 11, 11);
    const QByteArray second = RandomBytes(25000, 12);
    const QStringList files = {Make("src/eins.bin", first), Make("src/zwei.bin", second)};
    const QString single = Path("single.~zf");
    Pack(single, files, colNone);
    TYsflCompress packed;
    packed.SetCompressedFile(single);
    ASSERT_EQ(packed.Headers().Item(0).PackedSize, Capacity - 341); // one stored block
    // Taken from the archive and not calculated, so the checks below do not depend on how many
    // stored blocks zlib makes of 25000 bytes.
    const qint32 secondPacked = packed.Headers().Item(1).PackedSize;

    DiskZip zip(Capacity);
    zip.SetCompressedFile(single);
    zip.FileSuffix = "TWP";
    zip.OnNewDisk = User();
    zip.CopyToDisks(Drive(), "Backup.TWP");
    // Disk 1 at the start, one request per further disk, and disk 1 again at the end for the
    // final table, since the last disk is still in the drive.
    EXPECT_EQ(requests, QStringList({"1", "2", "3", "4", "1!"}));
    // Puts the last disk into the store too, so that every volume is found under its own disk
    // folder.
    Eject();
    EXPECT_EQ(QFileInfo(Disk(1) + "/Backup.TWP").size(), Capacity);
    EXPECT_EQ(QFileInfo(Disk(2) + "/Backup.2").size(), Capacity);
    EXPECT_EQ(QFileInfo(Disk(3) + "/Backup.3").size(), Capacity);
    EXPECT_EQ(QFileInfo(Disk(4) + "/Backup.4").size(), secondPacked - 2 * Capacity);

    const QByteArray table = ReadFileBytes(Disk(1) + "/Backup.TWP");
    EXPECT_EQ(Int32At(table, 0), 2);
    // Flag 1 marks the volume set, in contrast to the 0 of the single file.
    EXPECT_EQ(table[4], 1);
    const TFileHeader h1 = TFileHeader::FromBytes(table.constData() + 5);
    const TFileHeader h2 = TFileHeader::FromBytes(table.constData() + 5 + 168);
    // In a volume set the headers stand directly one behind the other, at 5 and 173, with the data
    // from 341 on. In a single file each header stands before its own data.
    EXPECT_EQ(h1.NextHeaderPos, 5 + 168);
    EXPECT_EQ(h2.NextHeaderPos, 5 + 2 * 168);
    EXPECT_EQ(h1.FirstVolume, 1);
    EXPECT_EQ(h1.DataPos, 341);
    EXPECT_EQ(h1.LastVolume, 1);
    EXPECT_EQ(h1.LastDataPos, Capacity - 1);
    EXPECT_EQ(h2.LastVolume, 4);
    // Positions count within the volume and not over the whole set, so the two full disks before
    // it are taken off.
    EXPECT_EQ(h2.LastDataPos, secondPacked - 2 * Capacity - 1);
    EXPECT_EQ(h2.PackedSize, secondPacked);

    Reader()->Extract(0, -1);
    EXPECT_EQ(ReadFileBytes(Path("out/eins.bin")), first);
    EXPECT_EQ(ReadFileBytes(Path("out/zwei.bin")), second);
    // No request for disk 1, which is in the drive already, and one for each further disk in
    // rising order. Member 2 begins exactly at the start of disk 2, so changing disks also has to
    // work between two members.
    EXPECT_EQ(requests, QStringList({"2", "3", "4"}));
}

TEST_F(ZipVolumes, WithoutDiskHandlerAFullDiskIsAnError)
{
    const QString single = Path("single.~zf");
    Pack(single, {Make("src/a.bin", RandomBytes(20000, 5))}, colNone);
    // Makes the drive folder with an empty disk in it, because no handler does so here. The first
    // volume can then be written, and the error comes from the need for a second one.
    Insert(1);
    DiskZip zip(Capacity);
    zip.SetCompressedFile(single);
    EXPECT_THROW(zip.CopyToDisks(Drive(), "Backup.TWP"), EYCNewDiskEventNotAssigned);
    EXPECT_TRUE(zip.Abort);
}

TEST_F(ZipVolumes, CancelledDiskRequestStopsQuietly)
{
    const QString single = Path("single.~zf");
    Pack(single, {Make("src/a.bin", RandomBytes(20000, 5))}, colNone);
    Insert(1);
    DiskZip zip(Capacity);
    zip.SetCompressedFile(single);
    int aborted = 0;
    zip.OnAborted = [&](TYsflCompress&) { ++aborted; };
    // Leaves the disk in the drive and only names the folder. Abort is set at the request for disk
    // 2, when disk 1 is already full.
    zip.OnNewDisk = [&](TYsflCompress& z, int number, QString& path, bool) {
        path = Drive();
        if (number == 2)
            z.Abort = true; // the user cancels
    };
    EXPECT_NO_THROW(zip.CopyToDisks(Drive(), "Backup.TWP"));
    EXPECT_EQ(aborted, 1);
    // Shows that nothing was written for disk 2 after the cancel. The part on disk 1 stays where
    // it is.
    EXPECT_EQ(QDir(Drive()).entryList(QDir::Files), QStringList({"Backup.TWP"}));
}

TEST_F(ZipVolumes, MissingVolumeIsAskedForFourTimes)
{
    const QString single = Path("single.~zf");
    // With one member the table takes 173 bytes, which leaves 9827 on disk 1. Together with two
    // full disks that is 29827, less than the member, so the set has four volumes and disk 3 lies
    // in the middle of the data.
    Pack(single, {Make("src/a.bin", RandomBytes(30000, 5))}, colNone);
    DiskZip zip(Capacity);
    zip.SetCompressedFile(single);
    zip.FileSuffix = "TWP";
    zip.OnNewDisk = User();
    zip.CopyToDisks(Drive(), "Backup.TWP");
    // All volumes have to be in the store first, so that the file of disk 3 can be removed there.
    // Inserting disk 3 later gives an empty drive.
    Eject();
    ASSERT_TRUE(QFile::remove(Disk(3) + "/Backup.3"));

    try {
        Reader()->Extract(0, -1);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not open the correct disk file 3");
    }
    EXPECT_EQ(requests, QStringList({"2", "3", "3", "3"})); // after the fourth look, no more asking
    // The parts from disks 1 and 2 had been read when the error came, yet no partial file may stay
    // in the target folder.
    EXPECT_TRUE(FilesBelow(Path("out")).isEmpty());
}

} // namespace
