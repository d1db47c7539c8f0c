/*
 * Splits and joins paths, matches file masks, copies and moves files, reads the version resource
 * of a Windows program and asks the system for memory and user name. Paths may use "\" or "/"; the
 * functions that touch the disk mostly convert them with NativePath first. The folder functions
 * take their names from MatchingFiles, and both ways of copying end in CopyFileData.
 * GetFileVersionNumbers maps a file and leaves the parsing to GetImageVersionNumbers, where reads
 * of the image go through a bounds-checked reader. The one piece of changeable shared state is
 * ProgressStepProc, called after each file of a folder copy or move.
 */
#include "base/FileStuff.h"

#include "base/Basics.h"
#include "base/ProgressLine.h"
#include "platform/vcl/SysUtils.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <vector>

namespace {

void StepProgressLine()
{
    ProgressLine().Step();
}

// The folder as the list of created folders holds it: cleaned, with a trailing "/".
QString CreatedFolderName(const QString& folder)
{
    return IncludeTrailingChar(QDir::cleanPath(folder), QLatin1Char('/'));
}

} // namespace

// Can be pointed at another function. CopyFolderFiles and MoveFolderFiles call it without a test,
// so it must always hold something callable.
TProgressStepProc ProgressStepProc = StepProgressLine;

// ---------------------------------------------------------------------------------------------
// File names

namespace {

// Position of the last folder delimiter or drive colon (and, when asked, dot); -1 when none.
qsizetype LastDelimiter(QStringView name, bool orDot)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (IsPathDelimiter(c) || c == u':' || (orDot && c == u'.'))
            return i;
    }
    return -1;
}

} // namespace

bool IsPathDelimiter(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString NativePath(const QString& fileName)
{
    QString result = fileName;
    result.replace(u'\\', u'/');
    return result;
}

void SetFileDialogFilter(QFileDialog& dialog, const QString& filter)
{
    // The descriptions name their patterns themselves; the dialog shows them alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(FileDialogNameFilters(filter));
}

namespace {

// The list of file types of a dialog of our own (not the desktop's); null for a desktop dialog.
QComboBox* FileTypeBox(const QFileDialog& dialog)
{
    // The object name is internal to Qt's own dialog. Should it not be found, the callers fall
    // back to the dialog's public filter functions.
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

} // namespace

// The index counts from 1; a value outside the list leaves the selection as it is.
void SelectFileDialogFilter(QFileDialog& dialog, int index)
{
    const QStringList filters = dialog.nameFilters();
    if (index < 1 || index > filters.size())
        return;
    dialog.selectNameFilter(filters[index - 1]);
    // Entries of one description look alike once their patterns are hidden: the dialog would
    // take the first of them. The list chooses by place, as a user's click does.
    if (QComboBox* box = FileTypeBox(dialog);
        box && box->count() == filters.size() && box->currentIndex() != index - 1) {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user. It is
        // emitted by hand so that the dialog applies the new filter.
        box->setCurrentIndex(index - 1);
        emit box->activated(index - 1);
    }
}

// Counts from 1 like SelectFileDialogFilter; 0 means that no entry matched.
int SelectedFileDialogFilter(const QFileDialog& dialog)
{
    const QStringList filters = dialog.nameFilters();
    if (const QComboBox* box = FileTypeBox(dialog); box && box->count() == filters.size())
        return box->currentIndex() + 1;
    // The dialog answers the entry as shown: without its last parentheses when it hides them.
    static const QRegularExpression details(QStringLiteral("\\s*\\([^()]*\\)$"));
    const QString selected = dialog.selectedNameFilter();
    // With details hidden, "Text (*.txt)" comes back as "Text", so each entry is compared both
    // whole and stripped. Of entries with the same description the first one wins.
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i] == selected || QString(filters[i]).remove(details) == selected)
            return int(i) + 1;
    return 0;
}

// Keeps the delimiter: "C:\a\b.txt" gives "C:\a\" and "C:b.txt" gives "C:". Without a delimiter
// the position is -1, so left(0) gives an empty path. ExtractFileName returns exactly the
// remainder.
QString ExtractFilePath(const QString& fileName)
{
    return fileName.left(LastDelimiter(fileName, false) + 1);
}

QString ExtractFileName(const QString& fileName)
{
    return fileName.mid(LastDelimiter(fileName, false) + 1);
}

// The dot belongs to the result: "x.tar.gz" gives ".gz". In "a.b/c" the last delimiter is the "/",
// so a dot in a folder name is not taken for an extension.
QString ExtractFileExt(const QString& fileName)
{
    const qsizetype i = LastDelimiter(fileName, true);
    return i >= 0 && fileName[i] == u'.' ? fileName.mid(i) : QString();
}

// The new extension must bring its own dot; an empty one removes the old. Where there is none it
// is appended: "a.b/c" with ".txt" becomes "a.b/c.txt".
QString ChangeFileExtension(const QString& fileName, const QString& extension)
{
    qsizetype i = LastDelimiter(fileName, true);
    if (i < 0 || fileName[i] != u'.')
        i = fileName.size();
    return fileName.left(i) + extension;
}

QString ExtractFileNameOnly(const QString& fileName)
{
    return ChangeFileExtension(ExtractFileName(fileName), QString());
}

QString JoinPath(const QString& folder, const QString& name)
{
    // An empty folder must not gain a "/", which would turn a relative name into one at the root.
    if (folder.isEmpty() || IsPathDelimiter(folder.back()))
        return folder + name;
    return folder + u'/' + name;
}

// Takes up to n folders from the end of the path, each with the delimiter that followed it. For
// "C:\a\b\f.txt", n = 1 gives "b\" and n = 2 gives "a\b\"; a larger n gives the same, because the
// loop stops at "C:". A name without a folder gives an empty string.
QString TrailingFolders(const QString& fileName, int n)
{
    QString rest = ExtractFilePath(fileName);
    if (rest.isEmpty() || !IsPathDelimiter(rest.back()))
        return QString();
    QChar follow = rest.back();
    rest.chop(1);
    QString result;
    for (int i = 0; i < n; ++i) {
        if (rest.endsWith(u':'))
            break;
        const qsizetype p = LastDelimiter(rest, false);
        result.prepend(rest.mid(p + 1) + follow);
        // A part without a delimiter before it is the first of the path (or its root): stop there.
        if (p < 0 || rest[p] == u':')
            break;
        follow = rest[p];
        rest.truncate(p);
    }
    // A file directly in the root, such as "/f.txt", yields only the delimiter, which is not a
    // folder.
    if (result.size() == 1 && IsPathDelimiter(result[0]))
        return QString();
    return result;
}

bool MatchesFileMask(const QString& name, const QString& mask)
{
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    // A mask ending in ".*" also matches the name without any extension.
    if (mask.endsWith(QLatin1String(".*")) && !name.contains(u'.') && MatchesFileMask(name, mask.chopped(2)))
        return true;
    const auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    // Greedy matching with backtracking to the last "*".
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    // Name "aab" with mask "*ab": the star first takes nothing, "a" matches, then "b" fails
    // against the second "a". The star now takes one character, matching resumes at name position
    // 1, and "ab" fits.
    while (n < name.size()) {
        // A "*" in the mask is kept out of the literal comparison; otherwise a "*" in the name
        // would use it up as an ordinary character.
        if (m < mask.size() && (mask[m] == u'?' || (mask[m] != u'*' && same(mask[m], name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (starM >= 0) {
            // Only the last star needs to be remembered: whatever an earlier one could take in
            // addition, the later one can take as well.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a"; any other leftover means that the name
    // was too short.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// ---------------------------------------------------------------------------------------------
// Files and folders

namespace {

QStringList MatchingFiles(const QString& folder, const QString& mask, QDir::Filters filters)
{
    QStringList result;
    const QDir dir(NativePath(folder));
    if (!dir.exists())
        return result;
    // The names are read completely before a caller copies or moves anything, so its own changes
    // do not disturb the loop.
    const QStringList names = dir.entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        if (MatchesFileMask(name, mask))
            result.append(name);
    return result;
}

// Copies a file's bytes, permissions and modification time to the target through a temporary
// file in the target's folder, so that the target is either complete or not there. Without
// replace, an existing target is left alone and the copy fails.
bool CopyFileData(const QString& source, const QString& target, bool replace)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Being in the target's folder keeps the final rename within one file system. On every early
    // return the destructor deletes the partial file.
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.twk-copy-XXXXXX"));
    if (!out.open())
        return false;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const qint64 got = in.read(buffer.data(), qint64(buffer.size()));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (out.write(buffer.data(), got) != got)
            return false;
    }
    // The buffered bytes have to be written before the time is set, since a later write would
    // change it again.
    if (!out.flush())
        return false;
    out.setPermissions(in.permissions());
    out.setFileTime(in.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    bool done;
    // rename() replaces an existing target in one step, while Qt's rename refuses one; the two
    // cases therefore need different calls.
    if (replace)
        done = std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) == 0;
    else
        done = out.rename(target);
    // After Qt's rename the object carries the target's name, so automatic removal would delete
    // the finished copy.
    if (done)
        out.setAutoRemove(false);
    return done;
}

} // namespace

bool IsDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(NativePath(path)).isDir();
}

// Subfolders do not count, and a folder that does not exist also answers true. The System filter
// adds special files and broken links.
bool FolderHasNoFiles(const QString& folder)
{
    return MatchingFiles(folder, QStringLiteral("*.*"), QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

// Adds to the counter without resetting it, so several folders can be summed. The filter is the
// one CopyFolderFiles and MoveFolderFiles use, so the sum fits the number of progress steps they
// make.
void CountFiles(const QString& folder, const QString& mask, int& counter)
{
    counter += int(MatchingFiles(folder, mask, QDir::Files | QDir::Hidden).size());
}

void AddFilesOfFolder(QStringList& list, const QString& folder, const QString& mask)
{
    // QDir takes an empty path as the current folder, whose files would otherwise be listed.
    if (folder.isEmpty())
        return;
    const QString native = NativePath(folder);
    for (const QString& name : MatchingFiles(native, mask, QDir::Files | QDir::Hidden))
        list.append(JoinPath(native, name));
}

// Existing targets are replaced. A failed file does not stop the rest; it only makes the result
// false, and its progress step is still made so that the count comes out right.
bool CopyFolderFiles(const QString& sourceFolder, const QString& targetFolder, const QString& mask)
{
    bool all = true;
    const QString source = NativePath(sourceFolder);
    const QString target = NativePath(targetFolder);
    for (const QString& name : MatchingFiles(source, mask, QDir::Files | QDir::Hidden)) {
        if (!CopyFileData(JoinPath(source, name), JoinPath(target, name), true))
            all = false;
        ProgressStepProc();
    }
    return all;
}

bool MoveFolderFiles(const QString& sourceFolder, const QString& targetFolder, const QString& mask)
{
    bool all = true;
    const QString source = NativePath(sourceFolder);
    const QString target = NativePath(targetFolder);
    for (const QString& name : MatchingFiles(source, mask, QDir::Files | QDir::Hidden)) {
        // Unlike the copy above, QFile::rename does not overwrite: a file whose name is taken
        // stays in the source and makes the result false.
        if (!QFile::rename(JoinPath(source, name), JoinPath(target, name)))
            all = false;
        ProgressStepProc();
    }
    return all;
}

// The folders actually made are appended to created, outermost first. After a failure the list
// still names those made so far, so that RemoveCreatedFolders can undo them.
bool ForceFoldersRecorded(const QString& folder, QStringList& created)
{
    const QString path = QDir::cleanPath(folder);
    if (path.size() <= 2)
        return QFileInfo(path).isDir();
    // The missing folders, from the innermost outwards.
    QStringList missing;
    // With only "/data" present, "/data/a/b" gives "/data/a", "/data/a/b". Prepending puts parents
    // first, as mkdir makes one level at a time.
    for (QString p = path; p.size() > 2 && !QFileInfo::exists(p); p = QFileInfo(p).path())
        missing.prepend(p);
    for (const QString& p : missing) {
        if (!QDir().mkdir(p))
            return false;
        created.append(CreatedFolderName(p));
    }
    return QFileInfo(path).isDir();
}

void RemoveCreatedFolders(const QStringList& created, const QString& chosen)
{
    const QString keep = chosen.isEmpty() ? QString() : CreatedFolderName(chosen);
    // Backwards, so that inner folders go before the outer ones; an outer folder is not empty
    // until then.
    for (auto it = created.crbegin(); it != created.crend(); ++it) {
        // Both sides are normalised, so a missing trailing "/" makes no difference. Keeping the
        // chosen folder also keeps its parents, because rmdir then fails on them.
        if (CreatedFolderName(*it) == keep)
            continue;
        // rmdir removes only an empty folder.
        QDir().rmdir(*it);
    }
}

// Puts a number before the extension until a name is free. If "a.txt" and "a1.txt" are taken, the
// third round copies to "a2.txt", sets newName to that and returns true, meaning that the name was
// changed. newName is left alone when an exception is thrown.
bool CopyFileUnique(const QString& sourceFile, const QString& targetFolder, QString& newName)
{
    const QString source = NativePath(sourceFile);
    const QString folder = NativePath(targetFolder);
    const QString name = ExtractFileName(source);
    const QString base = ChangeFileExtension(name, QString());
    const QString extension = ExtractFileExt(name);
    QString candidate = name;
    for (int number = 1;; ++number) {
        const QString target = JoinPath(folder, candidate);
        if (!QFileInfo::exists(target)) {
            if (CopyFileData(source, target, false)) {
                newName = candidate;
                return number > 1;
            }
            // Taken in the meantime: try the next number; otherwise the copy failed.
            if (!QFileInfo::exists(target))
                throw EInOutError(QStringLiteral("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.")
                                      .arg(sourceFile, targetFolder));
        }
        // Stops before ++number would overflow a signed int, which is undefined behaviour.
        if (number == INT_MAX)
            throw EInOutError(QStringLiteral("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.")
                                  .arg(sourceFile, targetFolder));
        candidate = base + QString::number(number) + extension;
    }
}

// 0 stands for an empty file as well as for one that cannot be opened.
std::int64_t FileSizeOf(const QString& fileName)
{
    QFile file(NativePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

// Skips the first two bytes, the place of the byte order mark, whatever they hold, and reads the
// rest as little-endian UTF-16. An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2
// characters.
QString ReadUnicodeText(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return QString();
    const qsizetype count = (bytes.size() - 2) / 2;
    QString result(count, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < count; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
        out[i] = QChar(char16_t(lo | (hi << 8)));
    }
    return result;
}

QString ReadUnicodeTextFile(const QString& fileName)
{
    // Texts of this kind are small (registry exports, lists); a larger file is refused rather
    // than read into memory whole.
    constexpr qint64 MaxSize = qint64(256) << 20;
    QFile file(NativePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(fileName));
    if (file.size() > MaxSize)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" ist zu groß.").arg(fileName));
    const QByteArray bytes = file.readAll();
    // readAll returns what it has even after an error, so only this test tells a partial text from
    // a whole one.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    return ReadUnicodeText(bytes);
}

// ---------------------------------------------------------------------------------------------
// Version resource of a Windows program file

namespace {

// Bounds-checked little-endian reads from the image.
class TImageReader {
public:
    explicit TImageReader(QByteArrayView image) : FImage(image) {}

    bool Has(std::uint64_t offset, std::uint64_t length) const
    {
        // Written without offset + length, which could wrap around. The first comparison keeps the
        // subtraction from going below zero: in an image of 100 bytes, offset 98 and length 4 fail
        // because 4 > 2.
        return offset <= std::uint64_t(FImage.size()) && length <= std::uint64_t(FImage.size()) - offset;
    }
    // On failure value is left unchanged. The result is 32 bits wide, so callers can add and
    // compare without narrowing.
    bool U16(std::uint64_t offset, std::uint32_t& value) const
    {
        if (!Has(offset, 2))
            return false;
        value = Byte(offset) | (Byte(offset + 1) << 8);
        return true;
    }
    bool U32(std::uint64_t offset, std::uint32_t& value) const
    {
        if (!Has(offset, 4))
            return false;
        value = Byte(offset) | (Byte(offset + 1) << 8) | (Byte(offset + 2) << 16) | (Byte(offset + 3) << 24);
        return true;
    }

private:
    // Does no bounds check; callers use Has first. The cast stops a signed char such as 0x90 from
    // being extended to 0xFFFFFF90 and spoiling the combined value.
    std::uint32_t Byte(std::uint64_t offset) const { return static_cast<unsigned char>(FImage[qsizetype(offset)]); }

    // A view only: the image has to outlive the reader.
    QByteArrayView FImage;
};

// The virtual fields describe the section as loaded in memory, the raw ones its bytes in the file.
struct TSection {
    std::uint32_t VirtualAddress, VirtualSize, RawSize, RawPointer;
};

// File offset of a relative virtual address, or false when no section holds it.
bool RvaToOffset(const std::vector<TSection>& sections, std::uint32_t rva, std::uint64_t& offset)
{
    for (const TSection& s : sections) {
        const std::uint64_t size = std::max(s.VirtualSize, s.RawSize);
        // An address past the raw data exists only in memory and has no file offset. With
        // VirtualAddress 0x3000, RawPointer 0x1200 and RawSize 0x400, 0x3010 maps to 0x1210, while
        // 0x3400 is refused. The lower bound is tested first because the subtraction is unsigned.
        if (rva >= s.VirtualAddress && rva - s.VirtualAddress < size && rva - s.VirtualAddress < s.RawSize) {
            offset = std::uint64_t(s.RawPointer) + (rva - s.VirtualAddress);
            return true;
        }
    }
    return false;
}

// Offset (relative to the resource section) of the entry of a resource directory with the given
// numeric id, or of its first entry when id is negative.
bool FindResourceEntry(const TImageReader& r, std::uint64_t base, std::uint64_t directory, long id,
                       std::uint32_t& target)
{
    // A directory starts with 16 bytes that hold the numbers of named and numeric entries at 12
    // and 14. The entries of 8 bytes follow, named ones first, so entry 2 lies 32 bytes into the
    // directory.
    std::uint32_t named, ids;
    if (!r.U16(base + directory + 12, named) || !r.U16(base + directory + 14, ids))
        return false;
    const std::uint32_t count = named + ids;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = base + directory + 16 + 8 * std::uint64_t(i);
        std::uint32_t name, data;
        if (!r.U32(entry, name) || !r.U32(entry + 4, data))
            return false;
        // A set high bit marks an entry identified by a string, which can never match a numeric
        // id.
        if (id < 0 || (!(name & 0x80000000u) && name == std::uint32_t(id))) {
            target = data;
            return true;
        }
    }
    return false;
}

} // namespace

// Goes from the DOS header to the PE header, the section table and the resource tree, and ends at
// the fixed version information. Returns 0 or one of the Error constants; the four numbers are
// written only after every check has passed.
int GetImageVersionNumbers(QByteArrayView image, int& major, int& minor, int& release, int& build)
{
    const TImageReader r(image);
    std::uint32_t v = 0;
    if (!r.U16(0, v) || v != 0x5A4D) // "MZ"
        return ErrorBadExeFormat;
    std::uint32_t pe = 0;
    if (!r.U32(0x3C, pe) || !r.U32(pe, v) || v != 0x00004550) // "PE\0\0"
        return ErrorBadExeFormat;
    const std::uint64_t coff = std::uint64_t(pe) + 4;
    std::uint32_t sectionCount = 0, optionalSize = 0, magic = 0;
    if (!r.U16(coff + 2, sectionCount) || !r.U16(coff + 16, optionalSize))
        return ErrorBadExeFormat;
    const std::uint64_t optional = coff + 20;
    if (!r.U16(optional, magic))
        return ErrorBadExeFormat;
    // The 64-bit header (0x20B) has wider fields, so its directory count lies 16 bytes further on
    // than in the 32-bit one (0x10B).
    std::uint64_t directoryCountAt;
    if (magic == 0x10B)
        directoryCountAt = 92;
    else if (magic == 0x20B)
        directoryCountAt = 108;
    else
        return ErrorBadExeFormat;
    std::vector<TSection> sections;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        // The section table begins after the optional header, whose length the file states itself;
        // each entry has 40 bytes.
        const std::uint64_t s = optional + optionalSize + 40 * std::uint64_t(i);
        TSection section{};
        if (!r.U32(s + 8, section.VirtualSize) || !r.U32(s + 12, section.VirtualAddress)
            || !r.U32(s + 16, section.RawSize) || !r.U32(s + 20, section.RawPointer))
            return ErrorBadExeFormat;
        sections.push_back(section);
    }
    // The resource table is data directory 2.
    std::uint32_t directoryCount = 0, resourceRva = 0;
    // Both the stated count and the header's size must cover entry 2. For a 32-bit image this
    // needs 92 + 4 + 24 = 120 bytes; in a shorter header the read would land in the section table.
    if (!r.U32(optional + directoryCountAt, directoryCount) || directoryCount < 3
        || directoryCountAt + 4 + 3 * 8 > optionalSize || !r.U32(optional + directoryCountAt + 4 + 2 * 8, resourceRva)
        || resourceRva == 0)
        return ErrorResourceDataNotFound;
    std::uint64_t base = 0;
    if (!RvaToOffset(sections, resourceRva, base))
        return ErrorResourceDataNotFound;
    // Type 16 (version), then its first name, then its first language.
    std::uint32_t entry = 0;
    if (!FindResourceEntry(r, base, 0, 16, entry))
        return ErrorResourceTypeNotFound;
    // The high bit marks a subdirectory and the other bits are its offset from base. It must be
    // set after the type and name levels and clear after the language level, where entry points to
    // the data description. The order of the tests matters, since each search overwrites entry.
    if (!(entry & 0x80000000u) || !FindResourceEntry(r, base, entry & 0x7FFFFFFFu, -1, entry) || !(entry & 0x80000000u)
        || !FindResourceEntry(r, base, entry & 0x7FFFFFFFu, -1, entry) || (entry & 0x80000000u))
        return ErrorResourceDataNotFound;
    std::uint32_t dataRva = 0, dataSize = 0;
    std::uint64_t data = 0;
    // Unlike the offsets within the tree, the data address is relative to the loaded image and
    // must go through the sections again.
    if (!r.U32(base + entry, dataRva) || !r.U32(base + entry + 4, dataSize) || !RvaToOffset(sections, dataRva, data)
        || !r.Has(data, dataSize))
        return ErrorResourceDataNotFound;
    // The version block: length, value length, type, the key "VS_VERSION_INFO" in UTF-16 with its
    // terminating zero, padding to four bytes, then the fixed file information.
    static const char16_t Key[] = u"VS_VERSION_INFO";
    std::uint32_t valueLength = 0;
    // The 6 header bytes and 16 UTF-16 units of the key make 38, padded to 40; with 52 bytes of
    // fixed information at least 92 are needed.
    if (dataSize < 40 + 52 || !r.U16(data + 2, valueLength) || valueLength < 52)
        return ErrorResourceDataNotFound;
    // 16 rounds cover the 15 letters and the terminating zero, so a longer key with the same
    // beginning is refused.
    for (int i = 0; i < 16; ++i) {
        std::uint32_t c = 0;
        if (!r.U16(data + 6 + 2 * std::uint64_t(i), c) || c != Key[i])
            return ErrorResourceDataNotFound;
    }
    std::uint32_t signature = 0, versionMS = 0, versionLS = 0;
    if (!r.U32(data + 40, signature) || signature != 0xFEEF04BDu || !r.U32(data + 48, versionMS)
        || !r.U32(data + 52, versionLS))
        return ErrorResourceDataNotFound;
    // Each half holds two 16-bit numbers: 0x00010002 and 0x00030004 give 1, 2, 3 and 4.
    major = int(versionMS >> 16);
    minor = int(versionMS & 0xFFFF);
    release = int(versionLS >> 16);
    build = int(versionLS & 0xFFFF);
    return 0;
}

int GetFileVersionNumbers(const QString& fileName, int& major, int& minor, int& release, int& build)
{
    QFile file(NativePath(fileName));
    if (!file.exists())
        return ErrorFileNotFound;
    if (!file.open(QIODevice::ReadOnly))
        return ErrorAccessDenied;
    // An empty file cannot be mapped and would otherwise be reported as access denied.
    if (file.size() == 0)
        return ErrorBadExeFormat;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return ErrorAccessDenied;
    // The view points straight into the mapping, so parsing has to finish before unmap.
    const int result = GetImageVersionNumbers(
        QByteArrayView(reinterpret_cast<const char*>(mapped), qsizetype(file.size())), major, minor, release, build);
    file.unmap(const_cast<uchar*>(mapped));
    return result;
}

// ---------------------------------------------------------------------------------------------
// System

namespace {

// A value of /proc/meminfo in kilobytes, or -1.
long long MemInfoKB(const char* key)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The colon makes the whole key match, not just the beginning of a longer one.
    const QByteArray wanted = QByteArray(key) + ':';
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith(wanted)) {
            bool ok = false;
            const long long kb = line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb : -1;
        }
    }
    return -1;
}

// Available or total physical memory in whole megabytes: from /proc/meminfo, else from sysinfo.
int MemoryMB(bool total)
{
    // freeram leaves out cache that the system could give back, so the fallback for free memory is
    // usually lower than MemAvailable.
    long long kb = MemInfoKB(total ? "MemTotal" : "MemAvailable");
    if (kb < 0) {
        struct sysinfo info {};
        if (sysinfo(&info) != 0)
            return 0;
        // sysinfo counts in units of mem_unit bytes: 8388608 units of 1024 bytes are 8388608 KB,
        // which the division below turns into 8192 MB.
        kb = static_cast<long long>(total ? info.totalram : info.freeram) * info.mem_unit / 1024;
    }
    return int(std::min<long long>(kb / 1024, INT_MAX));
}

} // namespace

int GetFreeMemoryMB()
{
    return MemoryMB(false);
}

int GetTotalMemoryMB()
{
    return MemoryMB(true);
}

// Asks for the effective user, so the result follows a change of user id. The environment is used
// only when the account database gives no name.
QString GetLoginUserName()
{
    QString name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // pw_name points into buffer, so it is converted to a QString while the buffer still exists.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = QString::fromLocal8Bit(found->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name.left(1023);
}

// Adds the data as little-endian 32-bit words; the sum wraps modulo 2^32. One to three bytes at
// the end are left out: of 10 bytes only 8 count, and fewer than 4 give 0.
std::uint32_t StreamSum32(QByteArrayView data)
{
    std::uint32_t sum = 0;
    const qsizetype whole = data.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4) {
        const auto b = [&](qsizetype k) { return std::uint32_t(static_cast<unsigned char>(data[i + k])); };
        sum += b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
    }
    return sum;
}

// Turns description and pattern pairs into Qt's form: "Text|*.txt;*.log|All|*.*" gives "Text
// (*.txt *.log)" and "All (*.*)". Qt separates patterns with spaces, hence the replaced
// semicolons. A last part without a partner is dropped, so an empty filter gives an empty list.
QStringList FileDialogNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                + QLatin1Char(')');
    return result;
}
