/*
 * Packs files into one archive, unpacks them and copies an archive across several disks. An
 * archive begins with a member count and a volume flag; each header gives the position of the
 * next, and in a single file the packed data follows its header directly. Compress, Extract and
 * CopyToDisks are the entry points and share the header table, the progress values, the open
 * volume and the Abort flag. Once Abort is set, the next check raises EYCStop, which HandleFailure
 * turns into a quiet end.
 */
#include "base/ZipCompress.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/ExtractTarget.h"
#include "base/FileStuff.h"
#include "base/MyDate.h"
#include "base/Zentral.h"
#include "platform/codepage/CodePage.h"
#include "platform/vcl/InputGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

// --- errors -----------------------------------------------------------------------------------

EYCCannotCreateTemp::EYCCannotCreateTemp()
    : EYC(QStringLiteral("Cannot open a temporary file into which to compress a file"))
{
}

EYCCouldNotOpenFile::EYCCouldNotOpenFile(const QString& fileName)
    : EYC(QStringLiteral("Could not open the following file: ") + fileName), FFileName(fileName)
{
}

EYCCouldNotOpenFile::EYCCouldNotOpenFile(const QString& message, const QString& fileName)
    : EYC(message), FFileName(fileName)
{
}

EYCCouldNotOpenCompressedFile::EYCCouldNotOpenCompressedFile(const QString& fileName)
    : EYCCouldNotOpenFile(QStringLiteral("Could not open the compressed file. The following value is the current "
                                         "value of the CompressedFile property: ")
                              + fileName,
                          fileName)
{
}

EYCCouldNotCreateFile::EYCCouldNotCreateFile(const QString& fileName)
    : EYC(QStringLiteral("Could not create the file ") + fileName), FFileName(fileName)
{
}

EYCDiskFull::EYCDiskFull() : EYC(QStringLiteral("Disk is full"))
{
}

EYCStop::EYCStop() : EYC(QStringLiteral("Operation aborted by user"))
{
}

EYCNewDiskEventNotAssigned::EYCNewDiskEventNotAssigned()
    : EYC(QStringLiteral("There was no event handler for the OnNewDisk event, therefore no new disk could be inserted"))
{
}

EYCNotEnoughSpace::EYCNotEnoughSpace() : EYC(QStringLiteral("There is too little space on this disk to operate"))
{
}

EYCWrongDecompressedSize::EYCWrongDecompressedSize(const QString& fileName)
    : EYC(QStringLiteral("The decompressed file's size does not match with the actual size the file.  The file is ")
          + fileName),
      FFileName(fileName)
{
}

EYCFHInvalidNewFileHeader::EYCFHInvalidNewFileHeader() : EYCFH(QStringLiteral("Tried to add an invalid file header"))
{
}

EYCFHCannotReadHeaders::EYCFHCannotReadHeaders()
    : EYCFH(QStringLiteral("Could not read the file headers for the compressed file. The Archive file could possible "
                           "be corrupt."))
{
}

EYCFHCannotWriteHeaders::EYCFHCannotWriteHeaders()
    : EYCFH(QStringLiteral("Could not write the file headers for the compressed file"))
{
}

EYCFHCannotReadHeaderCount::EYCFHCannotReadHeaderCount()
    : EYCFH(QStringLiteral("Could not read the file header count for the compressed file"))
{
}

QString ArchiveErrorText(const std::exception& error)
{
    const QString damaged = QStringLiteral("Die Sicherungs-Datei ist beschädigt");
    if (dynamic_cast<const EYCFHCannotReadHeaders*>(&error) || dynamic_cast<const EYCFHCannotReadHeaderCount*>(&error)
        || dynamic_cast<const EYCFHInvalidNewFileHeader*>(&error))
        return damaged + QStringLiteral(": ihr Inhaltsverzeichnis kann nicht gelesen werden.");
    if (const auto* e = dynamic_cast<const EYCWrongDecompressedSize*>(&error))
        return damaged
            + QStringLiteral(": die Datei \"%1\" hat entpackt nicht ihre gespeicherte Größe.").arg(e->FileName());
    // Tested before its base EYCCouldNotOpenFile, which would match as well and report the archive
    // as an ordinary file.
    if (const auto* e = dynamic_cast<const EYCCouldNotOpenCompressedFile*>(&error))
        return QStringLiteral("Die Sicherungs-Datei \"%1\" kann nicht geöffnet werden.").arg(e->FileName());
    if (const auto* e = dynamic_cast<const EYCCouldNotOpenFile*>(&error))
        return QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(e->FileName());
    if (const auto* e = dynamic_cast<const EYCCouldNotCreateFile*>(&error))
        return QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(e->FileName());
    if (dynamic_cast<const EYCDiskFull*>(&error) || dynamic_cast<const EYCNotEnoughSpace*>(&error))
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    if (dynamic_cast<const EYCStop*>(&error))
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    if (dynamic_cast<const EYCNewDiskEventNotAssigned*>(&error))
        return QStringLiteral("Es kann kein weiterer Datenträger angefordert werden.");
    if (dynamic_cast<const EYCCannotCreateTemp*>(&error))
        return QStringLiteral("Es kann keine temporäre Datei angelegt werden.");
    if (dynamic_cast<const EYCFHCannotWriteHeaders*>(&error))
        return QStringLiteral("Das Inhaltsverzeichnis der Sicherungs-Datei kann nicht geschrieben werden.");
    // Errors raised as plain Exception have no class of their own and are recognised by their
    // English wording, so these texts and those at the throw statements must change together. From
    // "Could not open the correct disk file 3" the captured 3 goes into the German sentence.
    const QString text = ExceptionText(error);
    static const QRegularExpression disk(QStringLiteral("^Could not open the correct disk file (-?\\d+)$"));
    if (const QRegularExpressionMatch m = disk.match(text); m.hasMatch())
        return QStringLiteral("Der Datenträger %1 der Sicherung wurde nicht gefunden.").arg(m.captured(1));
    if (text.startsWith(QLatin1String("Tried to access the ")) || text.startsWith(QLatin1String("GetFileHeaders--")))
        return damaged + QLatin1Char('.');
    if (text == QLatin1String("Cannot set the date of the file just extracted."))
        return QStringLiteral("Das Datum der entpackten Datei kann nicht gesetzt werden.");
    return text;
}

namespace {

constexpr qint64 PackBufferSize = 64 * 1024;  // compressing: read and packed buffers
constexpr qint64 InputBufferSize = 64 * 1024; // extracting: packed input
constexpr qint64 OutputBufferSize = 4 * 1024; // extracting: unpacked output
constexpr qint64 ChunkSize = 8 * 1024;        // copying onto disks
// Positions and sizes are stored as signed 32-bit numbers, so 2147483647 is the highest the format
// can hold.
constexpr qint64 MaxPosition = std::numeric_limits<std::int32_t>::max();
constexpr int MaxVolumeAttempts = 4;

void ShowOpenErrorMessages(const QStringList& messages)
{
    for (const QString& message : messages) {
        TExtDialog dialog;
        dialog.SetInfo({message});
        dialog.SetBtnSystem({mbOK});
        dialog.Execute();
    }
}

QString WithoutTrailingDelimiter(QString folder)
{
    // A single delimiter is kept, for the root folder would otherwise become an empty path.
    while (folder.size() > 1 && IsPathDelimiter(folder.back()))
        folder.chop(1);
    return folder;
}

bool IsDotName(const QString& name)
{
    // True for names of dots alone, such as "." and "..", which stand for a folder and not for a
    // file; "..a" is an ordinary name.
    return !name.isEmpty() && name.count(QLatin1Char('.')) == name.size();
}

bool IsDriveName(const QString& name)
{
    // Only the beginning is looked at, so "C:" and "C:Brief.txt" both count.
    return name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter();
}

QString SafeName(QString name)
{
    for (QChar& c : name)
        if (c.unicode() < 32)
            c = QLatin1Char('_');
    return name;
}

bool Storable(const QString& text)
{
    // Headers hold the path in code page 1252. A character without a code there could not be
    // restored, and the member would come back under another name.
    for (const QChar c : text)
        if (CodePage::UnicodeToCp1252(c.unicode()) < 0)
            return false;
    return true;
}

// Writes all bytes; the count actually written (0 for an error).
qint64 WriteSome(QIODevice& device, const char* data, qint64 count)
{
    const qint64 written = device.write(data, count);
    return std::max<qint64>(written, 0);
}

} // namespace

// Can be replaced by the program; set to null it suppresses the message, since CompressMembers
// tests it before the call.
void (*YsflOpenErrorProc)(const QStringList& messages) = ShowOpenErrorMessages;

// --- records ----------------------------------------------------------------------------------

QByteArray TFileHeader::ToBytes() const
{
    // The offsets must agree with FromBytes. The block starts as zeros, so the space behind a
    // short path and the bytes from 144 on are written as zero. The path is a length byte at 20
    // and its characters from 21, and must end before NextHeaderPos at 124.
    QByteArray bytes(Size, '\0');
    char* p = bytes.data();
    qToLittleEndian<qint32>(HeaderIndex, p);
    qToLittleEndian<double>(FileDate, p + 4);
    qToLittleEndian<qint32>(LastVolume, p + 12);
    qToLittleEndian<qint32>(LastDataPos, p + 16);
    const QByteArray path = CodePage::ToCp1252(StoredPath).left(MaxPathLength);
    p[20] = char(path.size());
    std::memcpy(p + 21, path.constData(), size_t(path.size()));
    qToLittleEndian<qint32>(NextHeaderPos, p + 124);
    qToLittleEndian<qint32>(FileSize, p + 128);
    qToLittleEndian<qint32>(DataPos, p + 132);
    qToLittleEndian<qint32>(PackedSize, p + 136);
    qToLittleEndian<qint32>(FirstVolume, p + 140);
    return bytes;
}

TFileHeader TFileHeader::FromBytes(const char* p)
{
    TFileHeader h;
    h.HeaderIndex = qFromLittleEndian<qint32>(p);
    h.FileDate = qFromLittleEndian<double>(p + 4);
    h.LastVolume = qFromLittleEndian<qint32>(p + 12);
    h.LastDataPos = qFromLittleEndian<qint32>(p + 16);
    // The length byte can say up to 255; limiting it keeps a damaged header from drawing the
    // fields behind the path into the name.
    const int length = std::min<int>(std::uint8_t(p[20]), MaxPathLength);
    h.StoredPath = CodePage::FromCp1252(QByteArrayView(p + 21, length));
    h.NextHeaderPos = qFromLittleEndian<qint32>(p + 124);
    h.FileSize = qFromLittleEndian<qint32>(p + 128);
    h.DataPos = qFromLittleEndian<qint32>(p + 132);
    h.PackedSize = qFromLittleEndian<qint32>(p + 136);
    h.FirstVolume = qFromLittleEndian<qint32>(p + 140);
    return h;
}

bool TFileHeader::IsValid() const
{
    return !StoredPath.trimmed().isEmpty();
}

TFileHeader& TFileHeaders::Item(int index)
{
    // The beginning of this text is what ArchiveErrorText looks for to report a damaged archive.
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("GetFileHeaders--module cmp_TFileHeaders--Create constructor"));
    return FItems[size_t(index)];
}

const TFileHeader& TFileHeaders::Item(int index) const
{
    return const_cast<TFileHeaders*>(this)->Item(index);
}

void TFileHeaders::Add(const TFileHeader& header)
{
    // Refusing a header without a path here also makes ReadHeadersFrom reject a table that
    // contains one.
    if (!header.IsValid())
        throw EYCFHInvalidNewFileHeader();
    FItems.push_back(header);
}

int ZLibLevel(TCompressionLevel level)
{
    // The numbers are zlib's: 0 stores without packing, 1 is fastest, 9 packs best and -1 asks for
    // the library's default. A value outside the enum is treated like colMax.
    switch (level) {
    case colNone: return 0;
    case colFastest: return 1;
    case colDefault: return -1;
    case colMax: break;
    }
    return 9;
}

std::uint8_t PercentOf(qint64 part, qint64 whole)
{
    // An empty whole gives 0 instead of a division by zero. The upper limit below is 255, not 100,
    // so a file that grew in packing shows it: 120 of 100 gives 120, while 300 of 100 gives 255.
    if (whole == 0)
        return 0;
    const double percent = std::nearbyint(double(part) * 100.0 / double(whole));
    return std::uint8_t(std::clamp(percent, 0.0, 255.0));
}

bool ExtractTargetParts(const QString& storedPath, int levels, QStringList& folders, QString& fileName)
{
    // "C:\Daten\Briefe\a.txt" splits into C:, Daten, Briefe and a.txt. With one level the folder
    // list is Briefe, with two it is Daten and Briefe, with none it is empty.
    folders.clear();
    QStringList parts = storedPath.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    fileName = parts.takeLast();
    // "C:Brief.txt" has a drive but no folder; what follows the colon is the file name.
    if (IsDriveName(fileName))
        fileName = fileName.mid(2);
    fileName = SafeName(fileName);
    // A path that ends in a delimiter leaves an empty name, and a name of dots stands for a
    // folder; neither can be created as a file.
    if (fileName.isEmpty() || IsDotName(fileName))
        return false;
    // Folder names after the last drive; the root's empty name is left out below.
    for (qsizetype i = parts.size() - 1; i >= 0; --i)
        if (IsDriveName(parts[i])) {
            parts = parts.mid(i + 1);
            break;
        }
    if (levels > 0) {
        // Levels count from the file upwards. Empty and dot names use up a level although they are
        // left out: a\..\b\f.txt with two levels gives only b, so the result cannot climb out of
        // the extract folder.
        const qsizetype from = std::max<qsizetype>(0, parts.size() - levels);
        for (qsizetype i = from; i < parts.size(); ++i)
            if (!parts[i].isEmpty() && !IsDotName(parts[i]))
                folders.append(SafeName(parts[i]));
    }
    return true;
}

QString ExtractTargetName(const QString& extractDirectory, const QString& storedPath, int levels)
{
    QStringList folders;
    QString fileName;
    // An empty result tells the caller that the stored path has no usable file name. Only the path
    // is put together; nothing is looked up or created on disk.
    if (!ExtractTargetParts(storedPath, levels, folders, fileName))
        return QString();
    QString target = IncludeTrailingChar(NativePath(extractDirectory), QLatin1Char('/'));
    for (const QString& folder : folders)
        target += folder + QLatin1Char('/');
    return target + fileName;
}

// --- the component ----------------------------------------------------------------------------

TYsflCompress::TYsflCompress() = default;
TYsflCompress::~TYsflCompress() = default;

void TYsflCompress::SetCompressedFile(const QString& fileName)
{
    if (fileName.compare(FCompressedFile, Qt::CaseInsensitive) == 0)
        return;
    // Volumes of one set differ only in their extension, so changing to another volume keeps the
    // loaded headers, which stand on the first volume alone. For a different archive they are
    // dropped and read again on demand.
    const bool sameSet = FLoaded && FHeaders.VolumeFlag == 1
        && ChangeFileExtension(fileName, QString())
                .compare(ChangeFileExtension(FCompressedFile, QString()), Qt::CaseInsensitive)
            == 0;
    FCompressedFile = fileName;
    if (!sameSet) {
        FLoaded = false;
        FLastWasCompress = false;
        FHeaders.Clear();
    }
}

void TYsflCompress::SetFilesToProcess(const QStringList& files)
{
    FFilesToProcess.clear();
    for (const QString& file : files)
        if (!file.trimmed().isEmpty())
            FFilesToProcess << file;
}

std::unique_ptr<QFile> TYsflCompress::OpenArchiveFile(const QString& fileName, TOpenMode mode)
{
    auto file = std::make_unique<QFile>(NativePath(fileName));
    // Unbuffered, so that each write tells at once how many bytes the file took. Noticing a full
    // disk and going on to the next volume both rest on that count.
    QIODevice::OpenMode flags = QIODevice::Unbuffered;
    switch (mode) {
    case TOpenMode::Read: flags |= QIODevice::ReadOnly; break;
    case TOpenMode::ReadWrite: flags |= QIODevice::ReadWrite; break;
    case TOpenMode::Create: flags |= QIODevice::ReadWrite | QIODevice::Truncate; break;
    }
    // Null leaves the choice of the fitting exception to the caller.
    if (!file->open(flags))
        return nullptr;
    return file;
}

void TYsflCompress::ProcessMessages()
{
    ::ProcessMessages();
}

void TYsflCompress::DoFullDisk()
{
    if (OnFullDisk)
        OnFullDisk(*this);
    else
        throw EYCDiskFull();
}

void TYsflCompress::HandleFailure()
{
    // Called from a catch block: a stop through Abort ends quietly, anything else passes on.
    try {
        // Throws the current exception again to learn its type; called outside a catch block this
        // would end the program.
        throw;
    } catch (const EYCStop&) {
        if (OnAborted)
            OnAborted(*this);
    } catch (...) {
        // Other errors set the flag too, so it shows afterwards that the operation did not
        // complete. The next operation clears it at its start.
        Abort = true;
        throw;
    }
}

// --- header table -----------------------------------------------------------------------------

void TYsflCompress::ReadHeaders()
{
    const std::unique_ptr<QFile> file =
        QFileInfo::exists(NativePath(FCompressedFile)) ? OpenArchiveFile(FCompressedFile, TOpenMode::Read) : nullptr;
    if (!file)
        throw EYCCouldNotOpenCompressedFile(FCompressedFile);
    // The archive may begin further inside the file; stored positions count from Offset, not from
    // the start of the file.
    ReadHeadersFrom(*file, Offset);
    // Set after success only, so a failed read is tried again at the next access.
    FLoaded = true;
}

void TYsflCompress::ReadHeadersFrom(QIODevice& archive, qint64 start)
{
    FHeaders.Clear();
    char head[5];
    if (start < 0 || !archive.seek(start) || archive.read(head, 5) != 5)
        throw EYCFHCannotReadHeaderCount();
    // The fixed part is five bytes: the count in four, then the volume flag.
    const qint32 count = qFromLittleEndian<qint32>(head);
    const std::uint8_t flag = std::uint8_t(head[4]);
    try {
        // Every header takes 168 bytes of its own: a count the file cannot hold is damage.
        if (count < 0 || flag > 1 || qint64(count) * TFileHeader::Size > archive.size() - start - 5)
            throw EYCFHCannotReadHeaders();
        // The first header follows the fixed part directly. Each further one is found through its
        // predecessor's NextHeaderPos, because in a single file packed data lies between them.
        qint64 position = start + 5;
        char bytes[TFileHeader::Size];
        for (qint32 i = 0; i < count; ++i) {
            if (!archive.seek(position) || archive.read(bytes, TFileHeader::Size) != TFileHeader::Size)
                throw EYCFHCannotReadHeaders();
            TFileHeader header = TFileHeader::FromBytes(bytes);
            // Marks the member as packed already, so that CompressMembers passes over it when
            // files are appended.
            header.FromArchive = true;
            FHeaders.Add(header);
            position = qint64(header.NextHeaderPos) + start;
        }
    } catch (...) {
        // A table read halfway is dropped, and each failure inside the loop, an empty path refused
        // by Add included, becomes the one error for an unreadable table.
        FHeaders.Clear();
        throw EYCFHCannotReadHeaders();
    }
    FHeaders.VolumeFlag = flag;
}

void TYsflCompress::WriteTable(QIODevice& archive)
{
    char head[5];
    qToLittleEndian<qint32>(FHeaders.Count(), head);
    head[4] = char(FHeaders.VolumeFlag);
    if (!archive.seek(0) || WriteSome(archive, head, 5) != 5)
        throw EYCFHCannotWriteHeaders();
    // In a single file the headers are written by CompressMembers, each in front of its data. In a
    // volume set they stand together on the first volume, so the whole table can be read before
    // another disk is needed.
    if (FHeaders.VolumeFlag != 1)
        return;
    for (int i = 0; i < FHeaders.Count(); ++i) {
        TFileHeader& header = FHeaders.Item(i);
        // The next header follows without a gap. For the last header this is the position where
        // the members' data begins.
        header.NextHeaderPos = std::int32_t(archive.pos() + TFileHeader::Size);
        const QByteArray bytes = header.ToBytes();
        if (WriteSome(archive, bytes.constData(), bytes.size()) != bytes.size())
            throw EYCFHCannotWriteHeaders();
    }
}

const TFileHeaders& TYsflCompress::Headers()
{
    // After Compress the table in memory is up to date although FLoaded is false, so it is
    // returned without another read. Extract looks at FLoaded alone and reads the table afresh.
    if (!FLoaded && !FLastWasCompress)
        ReadHeaders();
    return FHeaders;
}

int TYsflCompress::FileCount()
{
    return Headers().Count();
}

void TYsflCompress::GetFileStats(int n, TlzhFileStats& stats)
{
    const TFileHeaders& headers = Headers();
    if (n < 0 || n >= headers.Count())
        throw Exception(QStringLiteral("Tried to access the %1th file. This file is not defined").arg(n));
    // Works on the same FStats that a running operation counts in and sets its counters to zero,
    // so it must not be called from within one.
    ResetTotals();
    FillFileStats(headers.Item(n));
    stats = FStats;
}

TFileHeader TYsflCompress::FillFromFile(const QString& entry, int index)
{
    // An entry may carry more behind a semicolon. Only the part before the first one is the path,
    // so a file name that contains a semicolon cannot be listed.
    const QString path = entry.section(QLatin1Char(';'), 0, 0);
    // Code page 1252 uses one byte per character, so the length in characters is also the stored
    // length, and ToBytes does not have to cut the path.
    if (path.size() > TFileHeader::MaxPathLength)
        throw EYCNotStorable(QStringLiteral("Der Pfad ist für die Datensicherung zu lang (höchstens %1 Zeichen): %2")
                                 .arg(TFileHeader::MaxPathLength)
                                 .arg(path));
    if (!Storable(path))
        throw EYCNotStorable(QStringLiteral("Der Name enthält Zeichen, die die Datensicherung nicht speichern kann: ")
                             + path);
    QFile file(NativePath(path));
    // Opening the file already here makes an unreadable one stop the job before the archive is
    // created or changed.
    if (!file.open(QIODevice::ReadOnly))
        throw EYCCouldNotOpenFile(path);
    if (file.size() > MaxPosition)
        throw EYCNotStorable(QStringLiteral("Die Datei ist für die Datensicherung zu groß (2 GB oder mehr): ") + path);
    TFileHeader header;
    header.HeaderIndex = index;
    header.StoredPath = path;
    // Fits after the size check above. CompressMember later puts in the number of bytes it really
    // read.
    header.FileSize = std::int32_t(file.size());
    header.FileDate = QDateTimeToValue(file.fileTime(QFileDevice::FileModificationTime));
    return header;
}

// --- progress ---------------------------------------------------------------------------------

void TYsflCompress::ResetTotals()
{
    // Summed in 64 bits, since several members of up to 2 GB each go beyond the 32-bit fields of
    // the headers.
    qint64 size = 0;
    qint64 packed = 0;
    for (int i = 0; i < FHeaders.Count(); ++i) {
        size += FHeaders.Item(i).FileSize;
        packed += FHeaders.Item(i).PackedSize;
    }
    FStats.TotalSize = size;
    FStats.TotalPacked = packed;
    FStats.TotalRatio = PercentOf(packed, size);
    FStats.TotalDone = 0;
    FStats.TotalPercent = 0;
}

void TYsflCompress::FillFileStats(const TFileHeader& header)
{
    FStats.FilePercent = 0;
    FStats.FileDone = 0;
    FStats.MemberPath = header.StoredPath;
    FStats.PackedSize = header.PackedSize;
    FStats.FileSize = header.FileSize;
    FStats.Ratio = PercentOf(header.PackedSize, header.FileSize);
    FStats.Header = header;
    FStats.Finished = false;
}

void TYsflCompress::StatusStep()
{
    // Tested before the messages are processed, so a cancel click handled by ProcessMessages takes
    // effect at the next step.
    if (Abort)
        throw EYCStop();
    ProcessMessages();
}

// --- compressing ------------------------------------------------------------------------------

void TYsflCompress::Compress(bool append)
{
    Abort = false;
    FLastWasCompress = true;
    FHeaders.VolumeFlag = 0;
    // An archive written here starts at the beginning of its file, whatever Offset was set to for
    // reading.
    Offset = 0;
    std::unique_ptr<QFile> archive;
    try {
        // The new files are looked at first: a file the archive cannot hold leaves the old
        // archive as it was.
        std::vector<TFileHeader> added;
        for (int i = 0; i < FFilesToProcess.size(); ++i)
            added.push_back(FillFromFile(FFilesToProcess[i], i + 1));
        QDir().mkpath(ExtractFilePath(NativePath(FCompressedFile)));
        // Appending to an archive that does not exist yet is the same as creating it.
        const bool appendExisting = append && QFileInfo::exists(NativePath(FCompressedFile));
        archive = OpenArchiveFile(FCompressedFile, appendExisting ? TOpenMode::ReadWrite : TOpenMode::Create);
        if (!archive)
            throw EYCCouldNotCreateFile(FCompressedFile);
        if (appendExisting)
            ReadHeadersFrom(*archive, 0);
        else
            FHeaders.Clear();
        FHeaders.VolumeFlag = 0;
        // The new headers come behind the existing ones, so the table keeps the order in which the
        // members stand in the file.
        for (const TFileHeader& header : added)
            FHeaders.Add(header);
        // Count and flag at the front are written for the enlarged table first. Then the position
        // moves to the end of the file, where the first new header goes.
        WriteTable(*archive);
        archive->seek(archive->size());
        ResetTotals();
        CompressMembers(*archive);
        FLoaded = false;
    } catch (...) {
        // HandleFailure may throw again, so the size must be noted, the file closed and the list
        // emptied before it is called.
        FArchiveSize = archive ? archive->size() : 0;
        archive.reset();
        FFilesToProcess.clear();
        HandleFailure();
        return;
    }
    FArchiveSize = archive->size();
    archive.reset();
    FFilesToProcess.clear();
}

void TYsflCompress::CompressMembers(QFile& archive)
{
    // The name pattern is joined on directly, so TempDir has to bring its trailing delimiter, as
    // the default path does.
    const QString tempFolder = TempDir.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : NativePath(TempDir);
    for (int i = 0; i < FHeaders.Count(); ++i) {
        TFileHeader& header = FHeaders.Item(i);
        if (header.FromArchive)
            continue;
        // A private file of our own (created exclusively, readable by the user only).
        QTemporaryFile temp(tempFolder + QStringLiteral("lzhXXXXXX"));
        if (!temp.open())
            throw EYCCannotCreateTemp();
        QFile source(NativePath(header.StoredPath));
        if (!source.open(QIODevice::ReadOnly)) {
            // Fetched at once, before another call can overwrite it.
            const int error = errno;
            if (YsflOpenErrorProc)
                YsflOpenErrorProc(
                    {QStringLiteral("error =%1").arg(error), QStringLiteral("EYCCouldNotOpenFile"), header.StoredPath});
            throw EYCCouldNotOpenFile(header.StoredPath);
        }
        // Packing goes into the temporary file first, so the packed size is known before the
        // member takes any room in the archive.
        CompressMember(header, source, temp);

        const qint64 headerPos = archive.pos();
        const qint64 packed = temp.size();
        // The end of the member must still be a 32-bit position. Testing before the first write
        // keeps a member that does not fit from being begun.
        if (headerPos + TFileHeader::Size + packed > MaxPosition)
            throw EYCNotStorable(QStringLiteral("Die Datensicherung würde größer als 2 GB. Die Datei passt nicht mehr "
                                                "hinein: ")
                                 + header.StoredPath);
        // The header is written twice: now to reserve its 168 bytes, then over the same place once
        // positions and size are known. A first member with 1000 packed bytes has its header at 5,
        // DataPos 173, LastDataPos 1172 and NextHeaderPos 1173.
        const QByteArray placeholder = header.ToBytes();
        if (WriteSome(archive, placeholder.constData(), placeholder.size()) != placeholder.size())
            DoFullDisk();
        header.DataPos = std::int32_t(headerPos + TFileHeader::Size);
        AppendPacked(archive, temp);
        FStats.TotalPacked += packed;
        header.LastDataPos = std::int32_t(archive.pos() - 1);
        header.NextHeaderPos = std::int32_t(archive.pos());
        header.PackedSize = std::int32_t(packed);
        const QByteArray bytes = header.ToBytes();
        if (!archive.seek(headerPos) || WriteSome(archive, bytes.constData(), bytes.size()) != bytes.size())
            DoFullDisk();
        // Back behind the data, where the next member's header belongs.
        archive.seek(archive.size());
        FStats.Header = header;
        if (OnAfterAdding)
            OnAfterAdding(*this, FStats);
    }
}

void TYsflCompress::CompressMember(TFileHeader& header, QIODevice& source, QIODevice& temp)
{
    FillFileStats(header);
    FStats.PackedSize = 0;
    if (OnBeforeAdding)
        OnBeforeAdding(*this, FStats);
    qint64 sourcePos = 0;
    qint64 packed = 0;
    // sourcePos and packed are captured by reference, so each packed portion is reported with the
    // current reading position. The call to AddStatus is also where Abort takes effect during
    // packing.
    TZDeflater deflater(ZLibLevel(CompressionLevel), PackBufferSize, [&](const char* data, qint64 count) {
        if (WriteSome(temp, data, count) != count)
            DoFullDisk();
        packed += count;
        FStats.PackedSize = packed;
        AddStatus(sourcePos, temp, false);
    });
    std::vector<char> buffer(static_cast<size_t>(PackBufferSize));
    for (;;) {
        const qint64 n = source.read(buffer.data(), PackBufferSize);
        if (n < 0)
            throw EYCCouldNotOpenFile(header.StoredPath);
        if (n == 0)
            break;
        sourcePos += n;
        // The file may have grown since FillFromFile measured it, so the limit is tested again
        // with the bytes really read.
        if (sourcePos > MaxPosition)
            throw EYCNotStorable(QStringLiteral("Die Datei ist für die Datensicherung zu groß (2 GB oder mehr): ")
                                 + header.StoredPath);
        deflater.Write(buffer.data(), n);
    }
    deflater.Finish();
    // AppendPacked reads from the current position, so the temporary file has to be rewound first.
    if (!temp.seek(0))
        throw EYCCannotCreateTemp();
    // The header holds what was packed, also when the file changed since it was listed.
    header.FileSize = std::int32_t(sourcePos);
    FStats.FileSize = sourcePos;
    FStats.PackedSize = packed;
    AddStatus(sourcePos, temp, true);
    FStats.Ratio = PercentOf(packed, sourcePos);
}

void TYsflCompress::AddStatus(qint64 sourcePos, QIODevice&, bool finished)
{
    StatusStep();
    // FileDone still holds the position of the previous report, so only the difference is added:
    // reports at 65536 and 131072 add 65536 each. It must not be updated before this line.
    FStats.TotalDone += sourcePos - FStats.FileDone;
    FStats.FileDone = sourcePos;
    FStats.FilePercent = PercentOf(FStats.FileDone, FStats.FileSize);
    FStats.TotalPercent = PercentOf(FStats.TotalDone, FStats.TotalSize);
    FStats.Finished = finished;
    if (OnStatus)
        OnStatus(*this, FStats);
}

void TYsflCompress::AppendPacked(QFile& archive, QIODevice& temp)
{
    std::vector<char> buffer(static_cast<size_t>(PackBufferSize));
    qint64 copied = 0;
    const qint64 total = temp.size();
    for (;;) {
        const qint64 n = temp.read(buffer.data(), PackBufferSize);
        if (n <= 0)
            break;
        const qint64 written = WriteSome(archive, buffer.data(), n);
        copied += written;
        // A short write means a full disk. Comparing the counts after the loop also catches a
        // temporary file that could not be read to its end.
        if (written < n)
            break;
    }
    if (copied < total)
        DoFullDisk();
}

// --- extracting -------------------------------------------------------------------------------

void TYsflCompress::Extract(int first, int count)
{
    Abort = false;
    FLastWasCompress = false;
    try {
        if (!FLoaded)
            ReadHeaders();
        ResetTotals();
        FCurrentVolume = 0;
        const int last = FHeaders.Count() - 1;
        first = std::max(first, 0);
        // A negative count means up to the last member. The sum is formed in 64 bits, as a large
        // count would overflow an int. Of ten members, first 3 and count 4 end at index 6; count 0
        // ends before first, and nothing is extracted.
        const int end = count < 0 ? last : int(std::min<qint64>(last, qint64(first) + count - 1));
        for (int i = first; i <= end; ++i)
            ExtractMember(FHeaders.Item(i));
    } catch (...) {
        FVolume.reset();
        FFilesToProcess.clear();
        HandleFailure();
        return;
    }
    FVolume.reset();
    FFilesToProcess.clear();
}

bool TYsflCompress::ShouldWrite(const TExtractTarget& target, const TFileHeader& header)
{
    if (!target.Exists())
        return true;
    bool replace = false;
    switch (Overwrite) {
    case owAlways: replace = true; break;
    case owNever: replace = false; break;
    // Replaces an older file only; with equal times the existing one stays.
    case owDate: replace = QDateTimeToValue(target.ModifiedAt()) < header.FileDate; break;
    default:
        throw Exception(QStringLiteral("Overwrite flag is not in [owNever,owAlways,owVersion,owDate,owVersionDate]"));
    }
    // The handler is told before the replacement, but the decision is not passed to it.
    if (replace && OnReplace)
        OnReplace(*this, FStats);
    return replace;
}

void TYsflCompress::ExtractMember(TFileHeader& header)
{
    FillFileStats(header);
    if (OnBeforeExtracting)
        OnBeforeExtracting(*this, FStats);
    if (ExtractDirectory.trimmed().isEmpty())
        throw EYCCouldNotCreateFile(header.StoredPath);
    QStringList folders;
    QString fileName;
    // The member is noted with its reason and left out; extraction goes on with the next one
    // instead of ending in an error.
    if (!ExtractTargetParts(header.StoredPath, PathLevels, folders, fileName)) {
        SkippedMembers.push_back({header.StoredPath, ExtractReasonNoFileName});
        return;
    }
    // No link on the way is followed and none in the target's place replaced by what it points
    // to: such a member is refused (it would write outside the folder).
    TExtractTarget target;
    if (!target.Open(NativePath(ExtractDirectory), folders, fileName)) {
        SkippedMembers.push_back({header.StoredPath, target.Reason()});
        return;
    }
    if (!ShouldWrite(target, header))
        return;

    // A header without a volume number means volume 1; passed on as 0 it would ask for the first
    // disk again. FCompressedFile goes in by reference, so a folder chosen while searching holds
    // for the following members too.
    FVolume = OpenVolume(header.FirstVolume != 0 ? header.FirstVolume : 1, TOpenMode::Read, FCompressedFile);
    FCurrentVolume = header.FirstVolume;
    // The old file is replaced only once the new one is complete.
    QFile& out = target.Create();
    const qint64 start = qint64(Offset) + header.DataPos;
    // With an impossible start nothing is unpacked, and the size comparison below reports a member
    // that should hold data.
    if (start >= 0 && FVolume->seek(start))
        InflateMember(header, out, target.Path());
    FStats.Finished = true;
    if (OnStatus)
        OnStatus(*this, FStats);
    // Size and date are checked before Commit puts the new file in place, so a failure here does
    // not cost the user the existing one.
    if (FStats.FileDone != header.FileSize)
        throw EYCWrongDecompressedSize(target.Path());
    const QDateTime date = DateTimeValueToQDateTime(header.FileDate);
    if (!date.isValid())
        throw Exception(QStringLiteral("Cannot set the date of the file just extracted."));
    if (!target.Commit(date))
        DoFullDisk();
    FVolume.reset();
}

qint64 TYsflCompress::ReadMemberInput(const TFileHeader& header, char* buffer, qint64 size)
{
    if (!FVolume)
        return 0;
    qint64 want = size;
    // In a single file, and on the member's last volume, reading ends with LastDataPos, as the
    // bytes behind it belong to another header or member. At position 173 with LastDataPos 1172
    // that leaves 1000 bytes. On earlier volumes the data runs to the end of the file, so a full
    // buffer is asked for.
    if (FHeaders.VolumeFlag != 1 || FCurrentVolume == header.LastVolume) {
        const qint64 end = qint64(Offset) + header.LastDataPos + 1;
        want = std::min(want, end - FVolume->pos());
    }
    if (want <= 0)
        return 0;
    return std::max<qint64>(FVolume->read(buffer, want), 0);
}

void TYsflCompress::InflateMember(const TFileHeader& header, QIODevice& target, const QString& targetName)
{
    TZInflater inflater;
    std::vector<char> input(static_cast<size_t>(InputBufferSize));
    char output[OutputBufferSize];
    // One pass of this loop handles one volume, one pass of the inner loop one output buffer. The
    // same inflater serves them all, so a packed stream may be cut at any byte between two disks.
    for (;;) {
        for (;;) {
            qint64 produced = 0;
            while (produced < OutputBufferSize && !inflater.Finished()) {
                if (!inflater.InputPending()) {
                    const qint64 n = ReadMemberInput(header, input.data(), InputBufferSize);
                    // What was unpacked before the input ran out is still written below; the
                    // following pass then produces nothing and leaves the inner loop.
                    if (n == 0)
                        break;
                    inflater.SetInput(input.data(), n);
                }
                produced += inflater.Inflate(output + produced, OutputBufferSize - produced);
            }
            StatusStep();
            // Never more than the member's size: a hostile stream cannot fill the disk.
            if (FStats.FileDone + produced > header.FileSize)
                throw EYCWrongDecompressedSize(targetName);
            if (produced > 0 && WriteSome(target, output, produced) != produced)
                DoFullDisk();
            FStats.FileDone += produced;
            FStats.TotalDone += produced;
            FStats.FilePercent = PercentOf(FStats.FileDone, FStats.FileSize);
            FStats.TotalPercent = PercentOf(FStats.TotalDone, FStats.TotalSize);
            if (OnStatus)
                OnStatus(*this, FStats);
            if (produced == 0)
                break;
        }
        // A single file has no further volumes; a finished stream needs none.
        if (FHeaders.VolumeFlag != 1 || inflater.Finished() || FCurrentVolume >= header.LastVolume)
            return;
        ++FCurrentVolume;
        FVolume = OpenVolume(FCurrentVolume, TOpenMode::Read, FCompressedFile);
        // Only the first volume carries the header table; on the others the data starts with the
        // first byte.
        FVolume->seek(0);
    }
}

std::unique_ptr<QFile> TYsflCompress::OpenVolume(int n, TOpenMode mode, QString& fileName)
{
    // Number 0 asks for the first volume once more, as CopyToDisks does to complete the table, and
    // the handler learns this through again.
    const bool again = n == 0;
    const int number = again ? 1 : n;
    QString name = fileName;
    // In a set the first volume has the extension FileSuffix and the others their number, such as
    // .2 for the second. A single file keeps the name it was given.
    if (FHeaders.VolumeFlag == 1)
        name =
            ChangeFileExtension(name, number == 1 ? QLatin1Char('.') + FileSuffix : QStringLiteral(".%1").arg(number));
    fileName = name;
    for (int attempt = 1;; ++attempt) {
        if (QFileInfo::exists(NativePath(name))) {
            std::unique_ptr<QFile> file = OpenArchiveFile(name, mode);
            if (!file)
                throw EYCCouldNotOpenCompressedFile(name);
            return file;
        }
        // Gives up at the fourth unsuccessful look, so the handler is asked three times at most.
        if (!OnNewDisk || attempt >= MaxVolumeAttempts)
            throw Exception(QStringLiteral("Could not open the correct disk file %1").arg(n));
        QString path = WithoutTrailingDelimiter(ExtractFilePath(name));
        OnNewDisk(*this, number, path, again);
        if (Abort)
            throw EYCStop();
        // The handler may have put another folder into path; the file name stays, and the next
        // pass looks there.
        name = JoinPath(path, ExtractFileName(name));
        fileName = name;
    }
}

// --- copying onto disks -----------------------------------------------------------------------

void TYsflCompress::CopyToDisks(const QString& folder, const QString& name)
{
    Abort = false;
    std::unique_ptr<QFile> archive;
    try {
        if (!FLoaded)
            ReadHeaders();
        FCurrentVolume = 1;
        // Must be set before WriteTable and OpenVolume are called, as one chooses the table's
        // layout by it and the other the file names.
        FHeaders.VolumeFlag = 1;
        ResetTotals();
        archive = OpenArchiveFile(FCompressedFile, TOpenMode::Read);
        if (!archive)
            throw EYCCouldNotOpenCompressedFile(FCompressedFile);
        FVolumeFolder = WithoutTrailingDelimiter(NativePath(folder));
        const QString baseName = ExtractFileName(name);
        if (OnNewDisk) {
            OnNewDisk(*this, 1, FVolumeFolder, false);
            if (Abort)
                throw EYCStop();
        }
        QString volumeName = JoinPath(FVolumeFolder, baseName);
        FVolume = OpenArchiveFile(volumeName, TOpenMode::Create);
        if (!FVolume)
            throw EYCCouldNotCreateFile(volumeName);
        // This first table only reserves the room, as the positions are not known yet. The final
        // one has the same length and so leaves the data behind it in place.
        WriteTable(*FVolume);
        for (int i = 0; i < FHeaders.Count(); ++i) {
            TFileHeader& header = FHeaders.Item(i);
            FillFileStats(header);
            // Uses DataPos while it still refers to the source archive; the next line replaces it
            // by the position on the volume. LastDataPos keeps its old value until the member is
            // copied, because CopyChunk finds the end by it.
            archive->seek(qint64(Offset) + header.DataPos);
            header.DataPos = std::int32_t(FVolume->pos());
            header.FirstVolume = FCurrentVolume;
            while (CopyChunk(*archive, header, baseName) > 0) {
            }
            // Counts on the volume where the member ends, while DataPos counts on the one where it
            // begins.
            header.LastDataPos = std::int32_t(FVolume->pos() - 1);
            header.LastVolume = FCurrentVolume;
        }
        FVolume.reset();
        // The first disk is needed again to take the final table. ReadWrite keeps the data on it,
        // which Create would cut off.
        FVolume = OpenVolume(0, TOpenMode::ReadWrite, volumeName);
        WriteTable(*FVolume);
    } catch (...) {
        FVolume.reset();
        HandleFailure();
        return;
    }
    FVolume.reset();
}

qint64 TYsflCompress::CopyChunk(QFile& archive, const TFileHeader& header, const QString& baseName)
{
    if (Abort)
        throw EYCStop();
    char buffer[ChunkSize];
    // LastDataPos is inclusive, hence the added 1. A member of 20000 packed bytes is copied in
    // chunks of 8192, 8192 and 3616; the fourth call returns 0 and ends the caller's loop.
    const qint64 end = qint64(Offset) + header.LastDataPos + 1;
    const qint64 want = std::min(ChunkSize, end - archive.pos());
    const qint64 n = want > 0 ? std::max<qint64>(archive.read(buffer, want), 0) : 0;
    ProcessMessages();
    if (n > 0)
        WriteToVolume(buffer, n, baseName);
    // Counted in packed bytes here, as nothing is unpacked, so the percentages are taken of
    // PackedSize and TotalPacked.
    FStats.FileDone += n;
    FStats.TotalDone += n;
    FStats.FilePercent = PercentOf(FStats.FileDone, header.PackedSize);
    FStats.TotalPercent = PercentOf(FStats.TotalDone, FStats.TotalPacked);
    if (OnStatus)
        OnStatus(*this, FStats);
    return n;
}

void TYsflCompress::WriteToVolume(const char* data, qint64 count, const QString& baseName)
{
    const qint64 written = WriteSome(*FVolume, data, count);
    if (written == count)
        return;
    // A short write means that this volume is full. The part already written stays on it.
    FVolume.reset();
    ++FCurrentVolume;
    if (!OnNewDisk)
        throw EYCNewDiskEventNotAssigned();
    OnNewDisk(*this, FCurrentVolume, FVolumeFolder, false);
    if (Abort)
        throw EYCStop();
    // The extension must be the one OpenVolume forms for the same number, or the volume would not
    // be found when extracting.
    const QString volumeName =
        JoinPath(FVolumeFolder, ChangeFileExtension(baseName, QStringLiteral(".%1").arg(FCurrentVolume)));
    FVolume = OpenArchiveFile(volumeName, TOpenMode::Create);
    if (!FVolume)
        throw EYCCouldNotCreateFile(volumeName);
    // Goes on in the middle of the chunk: if 5000 of 8192 bytes fitted, the new volume begins with
    // the remaining 3192. A disk that cannot take even this rest ends the copy instead of leading
    // to yet another volume.
    const qint64 rest = count - written;
    if (WriteSome(*FVolume, data + written, rest) < rest && !Abort)
        throw EYCNotEnoughSpace();
}
