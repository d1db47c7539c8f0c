// The Paradox reader against tables written by pxlib's writer: values of every field kind, text
// in its code page, blobs in a blob file of whole 4 kB blocks, encrypted tables, index order,
// key search and ranges, locks, and damaged files.
#include "PackedFolder.h"
#include "ParadoxFixture.h"
#include "TestSupport.h"
#include "platform/paradox/ParadoxFile.h"
#include "platform/paradox/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
// pxlib's header has no C++ linkage block of its own.
extern "C" {
#include <paradox.h>
}

namespace {

// Each test writes its tables into the fixture's folder with pxlib's writer, opens them through
// Open or OpenError and compares what the cursor gives with the records it wrote. Tests that need
// damage or a missing file change the files on disk between writing and opening.
class ParadoxTableTest : public ::testing::Test {
protected:
    // Made anew for every test and removed with it, so tests may rename, delete or overwrite files
    // without touching one another.
    QTemporaryDir Dir;

    // A failed ASSERT leaves only this helper; the test body goes on and then fails at opening the
    // table.
    void Write(const TFxTable& table) { ASSERT_TRUE(WriteParadoxTable(Dir.path(), table)); }

    // Takes the table's name without its extension. Exclusive is the default, yet one test may
    // open the same table twice, because opens within one program do not shut each other out. An
    // error of opening passes through to the caller.
    std::unique_ptr<TParadoxTable> Open(const QString& name, const QString& index = QString(), bool exclusive = true)
    {
        auto table = std::make_unique<TParadoxTable>();
        table->SetDatabaseName(Dir.path());
        table->SetTableName(name + QStringLiteral(".DB"));
        table->SetExclusive(exclusive);
        table->SetIndexName(index);
        table->Open();
        return table;
    }

    // Uses EXPECT, since ASSERT needs a function that returns nothing. A file that cannot be
    // opened is reported and gives empty bytes.
    QByteArray FileBytes(const QString& name)
    {
        QFile file(Dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // WriteOnly empties the file first, so a shorter replacement keeps no tail of the former
    // content. The file is closed on leaving, before the caller opens the table.
    void SetFileBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The engine error code of opening the table.
    int OpenError(const QString& name)
    {
        // The opened table is a temporary that goes away within this statement, so a successful
        // try leaves no lock behind. 0 stands for success; exceptions of other types are not
        // caught and fail the test.
        try {
            Open(name);
        } catch (const EDBEngineError& error) {
            return error.ErrorCode();
        }
        return 0;
    }
};

// Short fields hold -32767 to 32767: the bytes of -32768 are those of an empty field.
TFxTable Numbers()
{
    TFxTable t;
    t.Name = QStringLiteral("Zahlen");
    // Each string gives a field's name, its type letter and, for the types that need one, its
    // size: "Name:A12" is text of 12 bytes.
    t.Fields = FxFields({"LfdNr:I", "Klein:S", "Ja:L", "Wert:N", "Name:A12"});
    // The keys 3, 1, 2, -4 stand unsorted, so the order read back shows whether the key was
    // followed. Record 2 joins the largest short value with three empty fields.
    t.Records = {{3, -7, 1, 2.5, QStringLiteral("drei")},
                 {1, 0, 0, -1.5, QStringLiteral("eins")},
                 {2, 32767, QVariant(), QVariant(), QVariant()},
                 {-4, -32767, 1, 1e12, QStringLiteral("minus vier")}};
    return t;
}

TEST_F(ParadoxTableTest, ValuesOfEveryNumberKindInPrimaryKeyOrder)
{
    Write(Numbers());
    auto table = Open(QStringLiteral("Zahlen"));
    ASSERT_EQ(table->RecordCount(), 4);
    ASSERT_EQ(table->FieldCount(), 5);
    EXPECT_EQ(table->FieldDef(4).Name, QStringLiteral("Name"));
    // The search ignores case and gives the position counted from 0: "wert" finds Wert, the fourth
    // field, as 3. A name the table lacks gives -1.
    EXPECT_EQ(table->FindField(QStringLiteral("wert")), 3);
    EXPECT_EQ(table->FindField(QStringLiteral("Fehlt")), -1);
    // jaNull is kept apart from ja because an empty logical field also reads as 0: only IsNull
    // tells record 2 (empty) from record 1 (false).
    struct Row {
        int nr, klein, ja, wert;
        const char* name;
        bool jaNull;
    };
    // Written 3, 1, 2, -4: read in key order. Numbers round halves to even; 1e12 is limited.
    const Row rows[] = {{-4, -32767, 1, 2147483647, "minus vier", false},
                        {1, 0, 0, -2, "eins", false},
                        {2, 32767, 0, 0, "", true},
                        {3, -7, 1, 2, "drei", false}};
    table->First();
    for (const Row& row : rows) {
        ASSERT_FALSE(table->Eof());
        EXPECT_EQ(table->AsInteger(0), row.nr);
        EXPECT_EQ(table->AsInteger(1), row.klein);
        EXPECT_EQ(table->AsInteger(2), row.ja);
        EXPECT_EQ(table->IsNull(2), row.jaNull);
        EXPECT_EQ(table->AsBoolean(2), row.ja != 0);
        EXPECT_EQ(table->AsInteger(3), row.wert);
        EXPECT_EQ(table->AsString(4), QString::fromLatin1(row.name));
        table->Next();
    }
    EXPECT_TRUE(table->Eof());
    // At the end every value is empty.
    EXPECT_EQ(table->AsInteger(0), 0);
    EXPECT_TRUE(table->AsString(4).isEmpty());
}

TEST_F(ParadoxTableTest, TextInTheTablesCodePage)
{
    TFxTable euro;
    euro.Name = QStringLiteral("Euro");
    euro.Fields = FxFields({"Nr:I", "Text:A30", "Roh:A3"});
    // In Windows-1252 the euro sign is the single byte 0x80, so 30 of them fill the A30 field to
    // its last byte and the reader must stop at the field's width. The raw bytes C4 81 DF go in as
    // they are, past the writer's text conversion.
    euro.Records = {{1, QString(30, QChar(0x20AC)), QByteArray("\xC4\x81\xDF")}};
    Write(euro);
    // The copy keeps the field list; name, code page and records are replaced, so both tables lie
    // in one folder and differ in how their bytes are to be read.
    TFxTable dos = euro;
    dos.Name = QStringLiteral("Dos");
    dos.CodePage = 850;
    // In code page 850 the bytes 8E 81 E1 are Ä, ü and ß. Byte 81 is thus a letter here and a
    // control code in the other table, which shows that each table is decoded by its own page.
    dos.Records = {{1, QStringLiteral("Müller"), QByteArray("\x8E\x81\xE1")}};
    Write(dos);

    auto t1252 = Open(QStringLiteral("Euro"));
    t1252->First();
    EXPECT_EQ(t1252->CodePage(), 1252);
    EXPECT_EQ(t1252->AsString(1), QString(30, QChar(0x20AC)));
    // 0x81 has no character in Windows-1252 and survives as its control code.
    EXPECT_EQ(t1252->AsString(2), QStringLiteral(u"Ä\u0081ß"));
    auto t850 = Open(QStringLiteral("Dos"));
    t850->First();
    EXPECT_EQ(t850->CodePage(), 850);
    EXPECT_EQ(t850->AsString(1), QStringLiteral("Müller"));
    EXPECT_EQ(t850->AsString(2), QStringLiteral("Äüß"));
}

TEST_F(ParadoxTableTest, DecodingOfOtherCodePagesGoesThroughIconv)
{
    // In code page 437 the bytes 84, 94 and 81 are ä, ö and ü. Read as Windows-1252, 84 and 94
    // would be quotation marks.
    EXPECT_EQ(PxDecodeText("\x84\x94\x81", 3, 437), QStringLiteral("äöü"));
    // Code page 0 is read as Windows-1252 too, where C4 is Ä.
    EXPECT_EQ(PxDecodeText("\xC4", 1, 0), QStringLiteral("Ä"));
    // A code page iconv does not know is read as Windows-1252.
    EXPECT_EQ(PxDecodeText("\xC4", 1, 9999), QStringLiteral("Ä"));
}

// The term i * 7 alone repeats every 256 bytes, so a value read from a wrong block could still
// match. The term i / 251 breaks that: with seed 1, byte 0 is 1, but byte 4096 is 0 + 1 + 16 = 17.
QByteArray Pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

TFxTable Blobs()
{
    TFxTable t;
    t.Name = QStringLiteral("Bilder");
    t.Fields = FxFields({"LfdNr:I", "Memo:M20", "Daten:B10", "Bild:G10"});
    // The records cover the places a value can lie in: 5,004 characters, 30 kB and 5,000 bytes
    // exceed one 4 kB block, 900 and 70 bytes are small enough to share one, "kurz" fits the
    // record itself, and record 4 is empty throughout.
    t.Records = {{1, QString(5000, QLatin1Char('m')) + QStringLiteral("Ende"), Pattern(30 * 1024, 1), QVariant()},
                 {2, QStringLiteral("kurz"), QVariant(), Pattern(900, 2)},
                 {3, QStringLiteral("Grüße aus der Mitte"), Pattern(70, 3), Pattern(5000, 4)},
                 {4, QVariant(), QVariant(), QVariant()}};
    return t;
}

// Compares with a fresh Blobs(), so it fits only tables written with those values. The rows are
// met in the order of the list because LfdNr runs from 1 to 4. Empty fields must read as empty
// text and empty bytes, which is what an empty QVariant converts to.
void ExpectBlobs(TParadoxTable& table)
{
    const TFxTable expected = Blobs();
    table.First();
    for (const auto& row : expected.Records) {
        ASSERT_FALSE(table.Eof());
        EXPECT_EQ(table.AsString(1), row[1].toString());
        EXPECT_EQ(table.BlobBytes(2), row[2].toByteArray());
        EXPECT_EQ(table.BlobBytes(3), row[3].toByteArray());
        table.Next();
    }
}

TEST_F(ParadoxTableTest, BlobsFromABlobFileOfWhole4kBlocks)
{
    Write(Blobs());
    const QByteArray mb = FileBytes(QStringLiteral("Bilder.MB"));
    // The three large values alone come to 5,004 + 30,720 + 5,000 = 40,724 bytes, so a smaller
    // file could not hold them.
    ASSERT_GT(mb.size(), 40000);
    ASSERT_EQ(mb.size() % 4096, 0);
    auto table = Open(QStringLiteral("Bilder"));
    ExpectBlobs(*table);
}

// Values kept in the slots of a shared block, of every length around whole sixteenths: the slot
// entry of a value of 16·k bytes ends with 16 (k sixteenths, all of the last one used).
TEST_F(ParadoxTableTest, SlotValuesOfEveryLengthAroundWholeSixteenths)
{
    // 15, 16, 17 and 31, 32, 33 lie on both sides of one and two whole sixteenths; 2,000 is
    // exactly 125 of them.
    const int lengths[] = {1, 15, 16, 17, 31, 32, 33, 48, 112, 256, 2000};
    TFxTable t;
    t.Name = QStringLiteral("Slots");
    // A memo field of size 10 has room for the ten-byte blob pointer only and none for a leader,
    // so even a text of one character goes to the blob file.
    t.Fields = FxFields({"LfdNr:I", "Daten:B10", "Memo:M10"});
    int n = 0;
    for (int length : lengths) {
        ++n;
        // Seed and letter change with n, so a value taken from a neighbouring slot does not match.
        t.Records.push_back({n, Pattern(length, n), QString(length, QChar(u'a' + n % 26))});
    }
    Write(t);
    // The slot entries (sixteenths, bytes in the last) of the shared blocks: whole sixteenths end
    // with 16, as for 2,000 bytes: 125 sixteenths.
    const QByteArray mb = FileBytes(QStringLiteral("Slots.MB"));
    QSet<int> wholeSixteenths;
    // The first 4 kB are the file's header block, so the walk starts at the second. The condition
    // keeps a whole block within the bytes before any of them is read.
    for (qsizetype block = 4096; block + 4096 <= mb.size(); block += 4096) {
        // The first byte of a block is its type; 3 marks a block shared by several values. Other
        // types have no slot entries, and their bytes would be misread as such.
        if (mb[block] != 3)
            continue;
        // The 64 entries of five bytes follow the block's 12-byte head and end at 12 + 64 * 5 =
        // 332. Byte 1 of an entry counts the sixteenths, 0 meaning a slot not in use, and byte 4
        // gives the bytes used in the last one.
        for (int slot = 0; slot < 64; ++slot) {
            const auto* entry = reinterpret_cast<const unsigned char*>(mb.constData() + block + 12 + slot * 5);
            if (entry[1] != 0 && entry[4] == 16)
                wholeSixteenths.insert(entry[1]);
        }
    }
    EXPECT_TRUE(wholeSixteenths.contains(125));
    // The value of 32 bytes: two sixteenths, the second one full.
    EXPECT_TRUE(wholeSixteenths.contains(2));
    auto table = Open(QStringLiteral("Slots"));
    table->First();
    // Counts again from the start, since n must give the same seed and letter for each length as
    // it did when writing.
    n = 0;
    for (int length : lengths) {
        ++n;
        SCOPED_TRACE(length);
        ASSERT_FALSE(table->Eof());
        EXPECT_EQ(table->BlobBytes(1), Pattern(length, n));
        EXPECT_EQ(table->AsString(2), QString(length, QChar(u'a' + n % 26)));
        table->Next();
    }
}

TEST_F(ParadoxTableTest, AMemoThatFitsItsLeaderNeedsNoBlobFile)
{
    Write(Blobs());
    // Removed before the table is opened: opening must succeed without the blob file, and its
    // absence may show only when a value is fetched from it.
    QFile::remove(Dir.filePath(QStringLiteral("Bilder.MB")));
    auto table = Open(QStringLiteral("Bilder"));
    table->First();
    table->Next();
    // "kurz" lies in the record's leader of ten bytes.
    EXPECT_EQ(table->AsString(1), QStringLiteral("kurz"));
    // A value in the missing blob file is an error of the table, not a crash.
    table->First();
    // Record 1 holds 30 kB in this field, which can lie nowhere but in the blob file.
    EXPECT_THROW(table->BlobBytes(2), EDBEngineError);
}

TEST_F(ParadoxTableTest, ATableEncryptedByPxlibReadsWithoutItsPassword)
{
    TFxTable t = Numbers();
    t.Name = QStringLiteral("Geheim");
    t.Password = QStringLiteral("Sesam-4711");
    Write(t);
    // The data block is not readable as it stands.
    EXPECT_FALSE(FileBytes(QStringLiteral("Geheim.DB")).contains("minus vier"));
    // The table is given no password here; the reader has to decrypt the blocks from what the file
    // itself holds.
    auto table = Open(QStringLiteral("Geheim"));
    ASSERT_EQ(table->RecordCount(), 4);
    table->First();
    EXPECT_EQ(table->AsInteger(0), -4);
    EXPECT_EQ(table->AsString(4), QStringLiteral("minus vier"));
}

// pxlib reads a blob as the database engine's blob reader does; the blob file is handed to it as
// a stream one byte longer than the file, so that it does not scan the blocks.
QByteArray PxlibBlob(const QString& dbPath, const QByteArray& mb, int record, int offset, int size)
{
    // Gives empty bytes when any step fails. The values it is compared with are not empty, so a
    // failure inside shows as a mismatch.
    pxdoc_t* doc = PX_new();
    QByteArray result;
    if (PX_open_file(doc, QFile::encodeName(dbPath).constData()) == 0) {
        // The stream made by fmemopen reads from this buffer without copying it, so the buffer
        // must live until the document is closed.
        QByteArray buffer = mb + QByteArray(1, '\0');
        FILE* stream = fmemopen(buffer.data(), size_t(buffer.size()), "rb");
        PX_set_blob_fp(doc, stream);
        QByteArray data(PX_get_recordsize(doc), '\0');
        if (PX_get_record(doc, record, data.data())) {
            int mod = 0, blobSize = 0;
            char* value = nullptr;
            // offset is the field's first byte within the record and size its width, so the data
            // handed over is the raw field with leader and pointer.
            if (PX_get_data_blob(doc, data.data() + offset, size, &mod, &blobSize, &value) > 0) {
                result = QByteArray(value, blobSize);
                // pxlib allocates the value and leaves it to the caller; the bytes were copied
                // with their length on the line before, zeros included.
                std::free(value);
            }
        }
        PX_close(doc);
    }
    PX_delete(doc);
    return result;
}

TEST_F(ParadoxTableTest, AScrambledBlobFileReadsAsPxlibReadsIt)
{
    TFxTable t = Blobs();
    t.ScrambleKey = 0x5A17C0DEu;
    Write(t);
    // Memo 1 has 5,000 letters m in a row; unscrambled, a run of 64 would be found in the file.
    EXPECT_FALSE(FileBytes(QStringLiteral("Bilder.MB")).contains(QByteArray(64, 'm')));
    auto table = Open(QStringLiteral("Bilder"));
    ExpectBlobs(*table);
    // pxlib, reading the same files on its own, finds the same values.
    const QByteArray mb = FileBytes(QStringLiteral("Bilder.MB"));
    const QString db = Dir.filePath(QStringLiteral("Bilder.DB"));
    // The field Daten begins at byte 24, after 4 bytes of LfdNr and 20 of Memo, and is 10 wide.
    // Records are counted from 0, so 0 and 2 are LfdNr 1 and 3. The memo below begins at byte 4
    // and is 20 wide.
    EXPECT_EQ(PxlibBlob(db, mb, 0, 24, 10), t.Records[0][2].toByteArray());
    EXPECT_EQ(PxlibBlob(db, mb, 2, 24, 10), t.Records[2][2].toByteArray());
    EXPECT_EQ(PxlibBlob(db, mb, 0, 4, 20), t.Records[0][1].toString().toLatin1());
}

// The death test runs its block in a child process, so the abort does not end the test program. It
// passes only if the child dies with the stack protector's message, and so rests on pxlib being
// built with that protection.
TEST_F(ParadoxTableTest, PxlibScanningABlobFileOfWholeBlocksAborts)
{
    Write(Blobs());
    const QByteArray db = QFile::encodeName(Dir.filePath(QStringLiteral("Bilder.DB")));
    const QByteArray mb = QFile::encodeName(Dir.filePath(QStringLiteral("Bilder.MB")));
    // The reason the reader never lets pxlib near a blob file on disk.
    EXPECT_DEATH(
        {
            pxdoc_t* doc = PX_new();
            PX_open_file(doc, db.constData());
            PX_set_blob_file(doc, mb.constData());
        },
        "stack smashing detected");
}

TFxTable Recordings()
{
    TFxTable t;
    t.Name = QStringLiteral("Aufnahmen");
    t.Fields = FxFields({"LfdNr:I", "KassNr:I", "Position:I", "Titel:A20"});
    // A title spells its place by tape and position: A, B, C stand for KassNr 10, 20, 30 and the
    // digit for Position. A2a and A2b share the pair (10, 2), so only the primary key, 4 before 5,
    // can order them.
    t.Records = {{1, 20, 2, "B2"},  {2, 10, 1, "A1"},  {3, 20, 1, "B1"},
                 {4, 10, 2, "A2a"}, {5, 10, 2, "A2b"}, {6, 30, 1, "C1"}};
    return t;
}

// Walks the cursor's current order and range and leaves it at the end. Field 3 is Titel, so it
// serves only tables with the fields of Recordings.
QStringList Titles(TParadoxTable& table)
{
    QStringList titles;
    for (table.First(); !table.Eof(); table.Next())
        titles << table.AsString(3);
    return titles;
}

TEST_F(ParadoxTableTest, NamedIndexRangeKeySearchAndMoving)
{
    Write(Recordings());
    auto table = Open(QStringLiteral("Aufnahmen"), QStringLiteral("idxkassnr"));
    // KassNr, Position, then the primary key (LfdNr) for equal pairs.
    EXPECT_EQ(Titles(*table), QStringList({"A1", "A2a", "A2b", "B1", "B2", "C1"}));
    // Only the first index field is given, so every Position with KassNr 20 lies in the range.
    table->SetRange({20}, {20});
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(Titles(*table), QStringList({"B1", "B2"}));
    table->SetRange({10, 2}, {10, 2});
    EXPECT_EQ(Titles(*table), QStringList({"A2a", "A2b"}));
    // Both bounds fall in the gap between KassNr 10 and 20. An empty range is no error and stands
    // at its end at once.
    table->SetRange({15}, {19});
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_TRUE(table->Eof());
    // Five records: A1, A2a, A2b, B1, B2. MoveBy returns the steps really taken: 3 lead to B1,
    // then only 2 of 5 are left, over B2 to the end, and from there 5 of 10 lead back to A1.
    table->SetRange({10}, {20});
    table->First();
    EXPECT_EQ(table->MoveBy(3), 3);
    EXPECT_EQ(table->AsString(3), QStringLiteral("B1"));
    EXPECT_EQ(table->MoveBy(5), 2); // to the end of the range
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->MoveBy(-10), -5);
    EXPECT_EQ(table->AsString(3), QStringLiteral("A1"));
    table->CancelRange();
    EXPECT_EQ(table->RecordCount(), 6);

    // The primary key: LfdNr.
    table->SetIndexName(QString());
    EXPECT_TRUE(table->FindKey({4}));
    EXPECT_EQ(table->AsString(3), QStringLiteral("A2a"));
    // A search without a match leaves the cursor where it was, on record 4.
    EXPECT_FALSE(table->FindKey({9}));
    EXPECT_EQ(table->AsString(3), QStringLiteral("A2a"));
}

TEST_F(ParadoxTableTest, AnIndexWhoseFieldsAreMissingCannotBeSet)
{
    Write(Numbers());
    // Built by hand rather than with Open, because the object must outlive the failed opening for
    // Active to be asked. The same object is tried with both names, so a failure must leave it fit
    // for another attempt.
    auto table = std::make_unique<TParadoxTable>();
    table->SetDatabaseName(Dir.path());
    table->SetTableName(QStringLiteral("Zahlen.DB"));
    for (const QString& index : {QStringLiteral("IdxAufnPos"), QStringLiteral("Unbekannt")}) {
        table->SetIndexName(index);
        try {
            table->Open();
            ADD_FAILURE() << "opened with " << index.toStdString();
        } catch (const EDBEngineError& error) {
            EXPECT_EQ(error.ErrorCode(), dbeIndexUnknown);
        }
        EXPECT_FALSE(table->Active());
    }
}

TEST_F(ParadoxTableTest, TablesWithoutKeyKeepTheOrderOfTheFile)
{
    TFxTable t = Recordings();
    // Without key fields the records come back just as Recordings lists them, instead of sorted by
    // tape as under the named index.
    t.KeyFields = 0;
    Write(t);
    auto table = Open(QStringLiteral("Aufnahmen"));
    EXPECT_EQ(Titles(*table), QStringList({"B2", "A1", "B1", "A2a", "A2b", "C1"}));
}

TEST_F(ParadoxTableTest, FileNamesAreFoundIgnoringCase)
{
    Write(Blobs());
    // The files become lower case while the table is opened in upper case, so no name matches
    // exactly: data file, blob file and primary index must each be searched for.
    for (const char* name : {"Bilder.DB", "Bilder.MB", "Bilder.PX"})
        QFile::rename(Dir.filePath(QString::fromLatin1(name)), Dir.filePath(QString::fromLatin1(name).toLower()));
    auto table = Open(QStringLiteral("BILDER"));
    ExpectBlobs(*table);
    // The result carries the name as it stands on disk, not as it was asked for; a file that does
    // not exist gives an empty path.
    EXPECT_EQ(PxFindFile(Dir.path(), QStringLiteral("BILDER.px")), Dir.filePath(QStringLiteral("bilder.px")));
    EXPECT_TRUE(PxFindFile(Dir.path(), QStringLiteral("Bilder.X01")).isEmpty());
}

TEST_F(ParadoxTableTest, LocksKeepOtherProgramsOut)
{
    Write(Numbers());
    const QString path = Dir.filePath(QStringLiteral("Zahlen.DB"));
    {
        // This program may open a table several times, exclusively too.
        auto first = Open(QStringLiteral("Zahlen"));
        // THeldLock plays the other program in this test. As a temporary it gives up its lock at
        // the end of the statement, so one check does not disturb the next.
        auto second = Open(QStringLiteral("Zahlen"));
        EXPECT_EQ(second->RecordCount(), 4);
        // Another program is kept out until the last of them closes.
        EXPECT_FALSE(THeldLock(path, false).Held());
        first->Close();
        EXPECT_FALSE(THeldLock(path, false).Held());
    }
    // The second table was never closed by a call; leaving the scope destroyed it, and that must
    // release its lock as well.
    EXPECT_TRUE(THeldLock(path, true).Held());
    {
        // Another program reads it: shared opens go on, an exclusive one is refused.
        THeldLock other(path, false);
        ASSERT_TRUE(other.Held());
        auto shared = Open(QStringLiteral("Zahlen"), QString(), false);
        EXPECT_EQ(OpenError(QStringLiteral("Zahlen")), dbeLocked);
        EXPECT_TRUE(shared->Active());
    }
    {
        // An exclusive lock held elsewhere refuses both kinds of opening, the exclusive one
        // through OpenError and the shared one below, where SetExclusive is not called.
        THeldLock other(path, true);
        ASSERT_TRUE(other.Held());
        EXPECT_EQ(OpenError(QStringLiteral("Zahlen")), dbeLocked);
        auto shared = std::make_unique<TParadoxTable>();
        shared->SetDatabaseName(Dir.path());
        shared->SetTableName(QStringLiteral("Zahlen.DB"));
        EXPECT_THROW(shared->Open(), EDBEngineError);
    }
    // Opens again once the other locks are gone, so the refused attempts left none behind.
    EXPECT_EQ(OpenError(QStringLiteral("Zahlen")), 0);
}

TEST_F(ParadoxTableTest, AClosedTableRefusesItsCursor)
{
    Write(Numbers());
    auto table = Open(QStringLiteral("Zahlen"));
    table->Close();
    try {
        table->First();
        ADD_FAILURE();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Tabelle \"Zahlen.DB\": Operation bei geschlossener Datenmenge "
                                 "nicht ausführbar"));
    }
}

// --- damaged files ------------------------------------------------------------------------------

TFxTable Many()
{
    // A record takes 4 + 100 = 104 bytes, so 100 of them spread over several blocks, which the
    // damage to the block chain needs.
    TFxTable t;
    t.Name = QStringLiteral("Viele");
    t.Fields = FxFields({"LfdNr:I", "Text:A100"});
    for (int i = 1; i <= 100; ++i)
        t.Records.push_back({i, QStringLiteral("Satz %1").arg(i)});
    return t;
}

TEST_F(ParadoxTableTest, DamagedDataFilesAreRefused)
{
    Write(Many());
    const QByteArray good = FileBytes(QStringLiteral("Viele.DB"));
    ASSERT_EQ(Open(QStringLiteral("Viele"))->RecordCount(), 100);
    // The header gives its own size in bytes 2 and 3, low byte first, and the block size in kB in
    // byte 5. Block n, counted from 1, thus starts at headerSize + (n - 1) * blockSize.
    const int headerSize = qFromLittleEndian<quint16>(good.constData() + 2);
    const int blockSize = static_cast<unsigned char>(good[5]) * 1024;
    ASSERT_GE(good.size(), headerSize + 3 * blockSize);

    // Works on a copy and replaces as many bytes as it inserts, so nothing else moves and each
    // case has one damage only.
    const auto patched = [&](int at, QByteArray bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Low byte first, as the file stores numbers: 105 becomes 69 00.
    const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); };
    // Some numbers follow from the 104-byte records: 105 is one more than the fields add up to,
    // and 50 in a block head is no multiple of 104. The chain is closed by writing 1, the first
    // block's number, into the link at the start of the second block.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray(3000, 'x')},
        {"too short", good.left(40)},
        {"header size beyond the file", patched(2, le16(0xFFF0))},
        {"unknown file type", patched(4, QByteArray(1, '\x07'))},
        {"block size 5 kB", patched(5, QByteArray(1, '\x05'))},
        {"record size not the fields'", patched(0, le16(105))},
        {"255 fields", patched(0x21, le16(255))},
        {"unknown field type", patched(0x78, QByteArray(1, '\x42'))},
        {"first block beyond the file", patched(0x0E, le16(900))},
        // The second block points back at the first: a chain that would never end.
        {"block chain in a circle", patched(headerSize + blockSize, le16(1))},
        {"block head not whole records", patched(headerSize + 4, le16(50))},
        {"truncated in the data", good.left(headerSize + blockSize + 100)},
    };
    // Each case replaces the whole file, so no damage carries over. The primary index stays
    // intact, so the error can come only from the data file.
    for (const auto& c : cases) {
        SetFileBytes(QStringLiteral("Viele.DB"), c.bytes);
        EXPECT_EQ(OpenError(QStringLiteral("Viele")), dbeTableDamaged) << c.what;
    }
}

TEST_F(ParadoxTableTest, ADamagedPrimaryIndexIsAnIndexError)
{
    Write(Many());
    const QByteArray good = FileBytes(QStringLiteral("Viele.PX"));
    // The last case puts 2 into the two-byte count of key fields at 0x21, while the table is keyed
    // by LfdNr alone. Its length stays the same, so only the comparison with the table can reveal
    // it.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray(500, '\x13')},
        {"empty", QByteArray()},
        {"a data file in its place", FileBytes(QStringLiteral("Viele.DB"))},
        {"two key fields", good.left(0x21) + QByteArray("\x02\x00", 2) + good.mid(0x23)},
    };
    for (const auto& c : cases) {
        SetFileBytes(QStringLiteral("Viele.PX"), c.bytes);
        EXPECT_EQ(OpenError(QStringLiteral("Viele")), dbeIndexDamaged) << c.what;
    }
    // With the good index back the table opens, so the errors above came from the index and not
    // from the data file.
    SetFileBytes(QStringLiteral("Viele.PX"), good);
    EXPECT_EQ(OpenError(QStringLiteral("Viele")), 0);
}

TEST_F(ParadoxTableTest, DamagedBlobPointersAreErrorsOfTheTable)
{
    Write(Blobs());
    auto table = Open(QStringLiteral("Bilder"));
    const QByteArray mb = FileBytes(QStringLiteral("Bilder.MB"));
    const TPxBlobFile blobs(mb, 0);
    // Builds a ten-byte field without a leader: offset in bytes 0 to 3, length in 4 to 7, low byte
    // first, the last two left 0.
    const auto pointer = [](quint32 offset, quint32 length) {
        QByteArray field(10, '\0');
        qToLittleEndian<quint32>(offset, field.data());
        qToLittleEndian<quint32>(length, field.data() + 4);
        return field;
    };
    // The low byte of an offset is the slot, the rest the block's place; FF means a block of its
    // own. So 0x20FF is the whole block at 0x2000, 0x1050 is slot 80 of the block at 0x1000, past
    // the last slot 63, and 0x1030 is slot 48, which is not in use.
    const struct {
        const char* what;
        QByteArray field;
    } cases[] = {
        {"offset in the header block", pointer(0x00FF, 10)},
        {"offset beyond the file", pointer(0x7FFFFFFF, 10)},
        {"length beyond the file", pointer(0x20FF, 0x7FFFFFFF)},
        {"length other than the block's", pointer(0x20FF, 7)},
        {"slot beyond 64", pointer(0x1050, 5)},
        {"empty slot", pointer(0x1030, 5)},
        {"slot in a block of its own", pointer(0x2001, 5)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(blobs.Read(c.field.constData(), 10), EParadoxFormat) << c.what;
}

// Writes the seeds of the table layer's fuzz target (fuzz/corpus/ParadoxTables) when
// TAFELWERK_WRITE_SEEDS names a folder: each seed is one folder of tables, packed. Run by hand with
// --gtest_also_run_disabled_tests --gtest_filter=ParadoxFuzzSeeds.*
TEST(ParadoxFuzzSeeds, DISABLED_Write)
{
    const QString target = qEnvironmentVariable("TAFELWERK_WRITE_SEEDS");
    ASSERT_FALSE(target.isEmpty()) << "TAFELWERK_WRITE_SEEDS names no folder";
    // Each seed gets a fresh folder, so the packed file holds only the tables of its own list. An
    // ASSERT in here leaves just the lambda.
    const auto seed = [&](const QString& name, const std::vector<TFxTable>& tables) {
        QTemporaryDir dir;
        for (const TFxTable& t : tables)
            ASSERT_TRUE(WriteParadoxTable(dir.path(), t));
        QFile file(QDir(target).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PackFolder(dir.path()));
    };
    TFxTable blobs = Blobs();
    // 6,000 bytes still exceed a 4 kB block while the 300 below do not, so the seed stays small
    // and keeps both ways of storing a value.
    blobs.Records[0][2] = Pattern(6000, 1);
    blobs.Records[2][3] = Pattern(300, 4);
    seed(QStringLiteral("blobs"), {blobs});
    TFxTable scrambled = blobs;
    scrambled.ScrambleKey = 0x5A17C0DEu;
    seed(QStringLiteral("scrambled"), {scrambled});
    TFxTable secret = Numbers();
    secret.Password = QStringLiteral("Sesam-4711");
    seed(QStringLiteral("numbers"), {Numbers(), secret});
    TFxTable recordings = Recordings();
    // Renamed because both tables go into one folder, where the unkeyed one keeps the name
    // Aufnahmen.
    recordings.Name = QStringLiteral("ZFR_Aufnahmen");
    TFxTable unkeyed = Recordings();
    unkeyed.KeyFields = 0;
    unkeyed.CodePage = 850;
    seed(QStringLiteral("recordings"), {recordings, unkeyed});
}

} // namespace
