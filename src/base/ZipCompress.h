#pragma once
// The backup archive: several files, each packed by itself as one zlib stream, one after the
// other in one archive file behind a 168-byte header each; or spread as a volume set over
// several files on removable disks, the user being asked for each new disk.
//
// Archive layout (all integers 32-bit signed little-endian, positions counted from the
// archive's start, which is Offset within the file):
//   0  member count
//   4  volume flag: 0 single file, 1 volume set
//   5  single file: header 1, its packed data, header 2, its packed data, ... each header's
//      NextHeaderPos pointing at the next header; volume set: all headers back to back, then
//      the packed data of all members without gaps, going on at position 0 of the next volume
//      when a volume is full.
// Header (TFileHeader, 168 bytes): HeaderIndex, FileDate (64-bit float, a local date-time
// value), LastVolume, LastDataPos, the stored path (length byte + 103 Windows-1252 bytes),
// NextHeaderPos, FileSize, DataPos, PackedSize, FirstVolume, 24 reserved bytes.
// Volume names: volume 1 has the extension FileSuffix, volume n from 2 on the extension n.
//
// Archives are untrusted input: counts are checked against the file's size before anything is
// read, unpacking never goes beyond a member's size, and extraction writes only below
// ExtractDirectory, whatever names the archive holds ("\", "/", "..", drives and roots in a
// stored path are never followed), and whatever the folder already holds: folders and files are
// made without following symbolic links (base/ExtractTarget.h), and a member whose way goes
// through a link is left out, as is one whose name is only dots (SkippedMembers names them).
// Targets are replaced atomically, only once they are complete.
// Writing refuses what the format cannot hold: files of 2 GiB or more, archives growing past
// 2 GiB, paths longer than 103 characters or with characters outside Windows-1252.
//
// Errors are EYC exceptions with the component's English texts (ArchiveErrorText gives the
// German text the user sees); zlib errors are EZDecompressionError "Fehler beim Entpacken
// [Error-Code: %d]" and EZCompressionError.
#include "base/ZLibStreams.h"
#include "platform/vcl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;
class TExtractTarget;

// --- errors -----------------------------------------------------------------------------------

class EYC : public Exception {
public:
    using Exception::Exception;
};
class EYCCannotCreateTemp : public EYC {
public:
    EYCCannotCreateTemp();
};
class EYCCouldNotOpenFile : public EYC {
public:
    explicit EYCCouldNotOpenFile(const QString& fileName);
    const QString& FileName() const { return FFileName; }

protected:
    EYCCouldNotOpenFile(const QString& message, const QString& fileName);

private:
    QString FFileName;
};
class EYCCouldNotOpenCompressedFile : public EYCCouldNotOpenFile {
public:
    explicit EYCCouldNotOpenCompressedFile(const QString& fileName);
};
class EYCCouldNotCreateFile : public EYC {
public:
    explicit EYCCouldNotCreateFile(const QString& fileName);
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};
class EYCDiskFull : public EYC {
public:
    EYCDiskFull();
};
class EYCStop : public EYC {
public:
    EYCStop();
};
class EYCNewDiskEventNotAssigned : public EYC {
public:
    EYCNewDiskEventNotAssigned();
};
class EYCNotEnoughSpace : public EYC {
public:
    EYCNotEnoughSpace();
};
class EYCWrongDecompressedSize : public EYC {
public:
    explicit EYCWrongDecompressedSize(const QString& fileName);
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};
// A file or path the archive format cannot hold (German message).
class EYCNotStorable : public EYC {
public:
    using EYC::EYC;
};
class EYCFH : public EYC {
public:
    using EYC::EYC;
};
class EYCFHInvalidNewFileHeader : public EYCFH {
public:
    EYCFHInvalidNewFileHeader();
};
class EYCFHCannotReadHeaders : public EYCFH {
public:
    EYCFHCannotReadHeaders();
};
class EYCFHCannotWriteHeaders : public EYCFH {
public:
    EYCFHCannotWriteHeaders();
};
class EYCFHCannotReadHeaderCount : public EYCFH {
public:
    EYCFHCannotReadHeaderCount();
};

// --- records ----------------------------------------------------------------------------------

struct TFileHeader {
    static constexpr int Size = 168;
    static constexpr int MaxPathLength = 103;

    std::int32_t HeaderIndex = 0;
    double FileDate = 0;
    std::int32_t LastVolume = 0;
    std::int32_t LastDataPos = 0;
    QString StoredPath;
    std::int32_t NextHeaderPos = 0;
    std::int32_t FileSize = 0;
    std::int32_t DataPos = 0;
    std::int32_t PackedSize = 0;
    std::int32_t FirstVolume = 0;
    // In memory only: read from an archive (else made for a new file).
    bool FromArchive = false;

    // The 168 bytes; the path is cut to 103 characters.
    QByteArray ToBytes() const;
    // From 168 bytes (a longer length byte than 103 is taken as 103).
    static TFileHeader FromBytes(const char* bytes);
    // The path, trimmed of blanks, is not empty.
    bool IsValid() const;
};

// The header table of an archive.
class TFileHeaders {
public:
    int Count() const { return int(FItems.size()); }
    // An index out of range raises "GetFileHeaders--module cmp_TFileHeaders--Create constructor".
    TFileHeader& Item(int index);
    const TFileHeader& Item(int index) const;
    // An invalid header raises EYCFHInvalidNewFileHeader.
    void Add(const TFileHeader& header);
    void Clear() { FItems.clear(); }

    std::uint8_t VolumeFlag = 0;

private:
    std::vector<TFileHeader> FItems;
};

enum TCompressionLevel { colNone, colFastest, colDefault, colMax };
enum TOverwriteType { owAlways, owNever, owDate };

// The zlib level of a compression level: 0, 1, zlib's default (-1), 9.
int ZLibLevel(TCompressionLevel level);

// The progress record passed to the events. Percentages are quotient × 100 rounded (0 when the
// divisor is 0), capped at 255.
struct TlzhFileStats {
    std::uint8_t FilePercent = 0;
    qint64 FileDone = 0;
    QString MemberPath;
    qint64 PackedSize = 0;
    std::uint8_t Ratio = 0;
    qint64 FileSize = 0;
    TFileHeader Header;
    bool Finished = false;
    std::uint8_t TotalPercent = 0;
    qint64 TotalDone = 0;
    qint64 TotalPacked = 0;
    std::uint8_t TotalRatio = 0;
    qint64 TotalSize = 0;
};

// Percent of part in whole, rounded half to even, 0 for a whole of 0, capped at 0 to 255.
std::uint8_t PercentOf(qint64 part, qint64 whole);

// Where Extract puts a member: ExtractDirectory, then the last levels folder names of the stored
// path, then its file name. "\" and "/" both separate; drive and root parts, empty names and
// names made only of dots are left out, so the result never leaves the folder. Characters below
// 32 become "_". Empty when the stored path has no usable file name.
QString ExtractTargetName(const QString& extractDirectory, const QString& storedPath, int levels);
// The same as the folder names below ExtractDirectory and the file name; false when the stored
// path has no usable file name (empty, or only dots).
bool ExtractTargetParts(const QString& storedPath, int levels, QStringList& folders, QString& fileName);

// The German text of an archive error for the user: the component's own classes by what they
// mean (a damaged archive, a file that cannot be made, ...), every other error its own text.
QString ArchiveErrorText(const std::exception& error);

// A member that Extract left out, with the German reason.
struct TSkippedMember {
    QString StoredPath;
    QString Reason;
};

class TYsflCompress {
public:
    using TNotifyEvent = std::function<void(TYsflCompress& sender)>;
    using TStatsEvent = std::function<void(TYsflCompress& sender, TlzhFileStats& stats)>;
    // Make volume diskNumber available; path is the folder where it is expected (no trailing
    // delimiter) and may be changed; again is true when volume 1 is asked for a second time.
    using TNewDiskEvent = std::function<void(TYsflCompress& sender, int diskNumber, QString& path, bool again)>;

    TYsflCompress();
    virtual ~TYsflCompress();
    TYsflCompress(const TYsflCompress&) = delete;
    TYsflCompress& operator=(const TYsflCompress&) = delete;

    // Properties.
    bool Abort = false;
    TCompressionLevel CompressionLevel = colMax;
    QString ExtractDirectory;
    QString FileSuffix = QStringLiteral("ZLN");
    std::int32_t Offset = 0;
    TOverwriteType Overwrite = owAlways;
    std::int32_t PathLevels = 0;

    TNotifyEvent OnAborted;
    TStatsEvent OnBeforeAdding;
    TStatsEvent OnAfterAdding;
    TStatsEvent OnBeforeExtracting;
    TStatsEvent OnReplace;
    TStatsEvent OnStatus;
    TNotifyEvent OnFullDisk;
    TNewDiskEvent OnNewDisk;

    // The members Extract left out: a stored path without a usable file name (only dots), or a
    // target that would go through a symbolic link. Extract only appends; the caller empties it.
    std::vector<TSkippedMember> SkippedMembers;

    const QString& CompressedFile() const { return FCompressedFile; }
    // The same name (ignoring case) changes nothing; another drops the loaded header table,
    // except for a volume set whose names differ only in their extension.
    void SetCompressedFile(const QString& fileName);
    const QStringList& FilesToProcess() const { return FFilesToProcess; }
    // Takes the entries that are not blank.
    void SetFilesToProcess(const QStringList& files);
    // Size of the archive at the end of the last Compress.
    qint64 ArchiveSize() const { return FArchiveSize; }

    // Writes every file of FilesToProcess into the archive: a new single-file archive, or with
    // append behind the members of an existing one. FilesToProcess is empty afterwards.
    void Compress(bool append);
    // Extracts members first to first + count - 1 (first below 0: 0; count below 0: all from
    // first; cut at the last member) into ExtractDirectory.
    void Extract(int first, int count);
    // Copies the finished single-file archive onto a volume set, volume 1 being folder + the
    // file name part of name.
    void CopyToDisks(const QString& folder, const QString& name);

    int FileCount();
    // The progress record of member n: totals of the whole archive, the per-file part of member n.
    void GetFileStats(int n, TlzhFileStats& stats);
    // The header table (read when not loaded).
    const TFileHeaders& Headers();

    // Called when a write came up short: OnFullDisk when assigned, else raises EYCDiskFull.
    virtual void DoFullDisk();

protected:
    // Opens a file of the archive or a volume: read only, read and write, or created empty.
    // Tests put files of a limited capacity in place of real disks here.
    enum class TOpenMode { Read, ReadWrite, Create };
    virtual std::unique_ptr<QFile> OpenArchiveFile(const QString& fileName, TOpenMode mode);
    // Lets the message loop run once (every progress step), without the user's input.
    virtual void ProcessMessages();

private:
    void ReadHeaders();
    void ReadHeadersFrom(QIODevice& archive, qint64 start);
    void WriteTable(QIODevice& archive);
    TFileHeader FillFromFile(const QString& entry, int index);
    void ResetTotals();
    void FillFileStats(const TFileHeader& header);
    void CompressMembers(QFile& archive);
    void CompressMember(TFileHeader& header, QIODevice& source, QIODevice& temp);
    void AppendPacked(QFile& archive, QIODevice& temp);
    void AddStatus(qint64 sourcePos, QIODevice& temp, bool finished);
    void ExtractMember(TFileHeader& header);
    bool ShouldWrite(const TExtractTarget& target, const TFileHeader& header);
    void InflateMember(const TFileHeader& header, QIODevice& target, const QString& targetName);
    qint64 ReadMemberInput(const TFileHeader& header, char* buffer, qint64 size);
    std::unique_ptr<QFile> OpenVolume(int n, TOpenMode mode, QString& fileName);
    qint64 CopyChunk(QFile& archive, const TFileHeader& header, const QString& baseName);
    void WriteToVolume(const char* data, qint64 count, const QString& baseName);
    void StatusStep();
    // In a catch block: a stop through Abort ends quietly (OnAborted), other errors set Abort
    // and pass on.
    void HandleFailure();

    QString FCompressedFile;
    QStringList FFilesToProcess;
    TFileHeaders FHeaders;
    bool FLoaded = false;
    bool FLastWasCompress = false;
    int FCurrentVolume = 0;
    QString FVolumeFolder;
    std::unique_ptr<QFile> FVolume;
    qint64 FArchiveSize = 0;
    TlzhFileStats FStats;
};

// Shown when a file to be added cannot be opened: three plain messages in turn ("error ="
// followed by the system's error code, the error's class name, the path). Tests and the
// program may put another reporter here; nullptr shows nothing.
extern void (*YsflOpenErrorProc)(const QStringList& messages);
