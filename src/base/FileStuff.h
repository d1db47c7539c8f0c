#pragma once
// FileStuff: file names, files and folders, memory status and the login name.
//
// File names: "\" and "/" both separate folders (documents and archives of older versions carry
// Windows paths), ":" ends a drive. Functions that touch the file system accept either and use
// "/" on the disk. File masks ("*.*", "*.png", "bild?.jpg") match names ignoring case; "*.*"
// matches every name.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

class QFileDialog;

// ---------------------------------------------------------------------------------------------
// Progress

// Called once per file by CopyFolderFiles and MoveFolderFiles. Never null: it steps the
// program's progress line unless another reporter is put in its place.
using TProgressStepProc = void (*)();
extern TProgressStepProc ProgressStepProc;

// ---------------------------------------------------------------------------------------------
// File names

// True for "\" and "/".
bool IsPathDelimiter(QChar c);
// The name with every "\" turned into "/", as the file system wants it.
QString NativePath(const QString& fileName);
// Folder part of a file name including its final delimiter (or the drive's ":").
QString ExtractFilePath(const QString& fileName);
// Name part of a file name (after the last delimiter or drive).
QString ExtractFileName(const QString& fileName);
// Extension of the name part from its last dot on, with the dot; empty when it has none.
QString ExtractFileExt(const QString& fileName);
// The file name with its extension replaced by the given one (which includes the dot); a name
// without an extension gets it appended.
QString ChangeFileExtension(const QString& fileName, const QString& extension);
// The file name without folder and without its last extension.
QString ExtractFileNameOnly(const QString& fileName);
// Folder and name joined with "/" unless the folder already ends with a delimiter.
QString JoinPath(const QString& folder, const QString& name);
// The last n folder names of a file's path, each followed by its delimiter ("B\C\" for
// C:\A\B\C\x.txt and n = 2); stops at a drive and at the root.
QString TrailingFolders(const QString& fileName, int n);
// True when a file name matches a mask with "*" and "?", ignoring case.
bool MatchesFileMask(const QString& name, const QString& mask);
// A filter of "description|patterns" pairs ("Bilder|*.png;*.jpg|…") as the name filters of a
// file dialog: the patterns follow each description in a last pair of parentheses.
QStringList FileDialogNameFilters(const QString& filter);
// Gives a file dialog such a filter, each entry shown with its description as written
// ("Layout-Dateien (*.twl)", not the patterns a second time behind it).
void SetFileDialogFilter(QFileDialog& dialog, const QString& filter);
// Selects the entry of such a filter by its place, from 1 (entries of equal descriptions too);
// nothing for a place outside the filter.
void SelectFileDialogFilter(QFileDialog& dialog, int index);
// The entry of the filter the dialog has selected, from 1; 0 when none.
int SelectedFileDialogFilter(const QFileDialog& dialog);

// ---------------------------------------------------------------------------------------------
// Files and folders

// True when the path exists and is a folder.
bool IsDirectory(const QString& path);
// True when the folder holds no file (hidden and special files count; sub-folders do not).
bool FolderHasNoFiles(const QString& folder);
// Adds the number of files (normal, read-only and hidden) matching the mask in the folder.
void CountFiles(const QString& folder, const QString& mask, int& counter);
// Appends the full path of every file (normal, read-only and hidden) matching the mask in the
// folder, in name order; nothing when the folder is empty or does not exist.
void AddFilesOfFolder(QStringList& list, const QString& folder, const QString& mask);
// Copies every file matching the mask from one folder into another, replacing files of the same
// name; steps the progress once per file. True when every file was copied.
bool CopyFolderFiles(const QString& sourceFolder, const QString& targetFolder, const QString& mask);
// Moves every file matching the mask from one folder into another; a file whose name exists in
// the target stays where it is. Steps the progress once per file. True when every file moved.
bool MoveFolderFiles(const QString& sourceFolder, const QString& targetFolder, const QString& mask);
// Creates the folder with all missing parents and appends each folder this really created to
// created (outermost first, each with a trailing "/"). Paths of two characters or less are never
// created. True when the folder exists afterwards.
bool ForceFoldersRecorded(const QString& folder, QStringList& created);
// Removes, innermost first, every folder of the list that is empty, except the chosen folder.
void RemoveCreatedFolders(const QStringList& created, const QString& chosen);
// Copies a file into a folder without overwriting: while the name is taken, 1, 2, 3, ... is put
// between the name and its extension. newName receives the name (without folder) of the copy;
// True when a number was needed. A copy that fails raises EInOutError.
bool CopyFileUnique(const QString& sourceFile, const QString& targetFolder, QString& newName);
// Size of a file in bytes; 0 when it cannot be opened.
std::int64_t FileSizeOf(const QString& fileName);
// A UTF-16 little-endian text file without its first two bytes (the byte-order mark); a file of
// fewer than two bytes gives an empty text, an odd last byte is ignored. A file that cannot be
// read raises EInOutError.
QString ReadUnicodeTextFile(const QString& fileName);
// The same on bytes already read.
QString ReadUnicodeText(QByteArrayView bytes);

// System error codes of GetFileVersionNumbers.
enum : int {
    ErrorFileNotFound = 2,
    ErrorAccessDenied = 5,
    ErrorBadExeFormat = 193,
    ErrorResourceDataNotFound = 1812,
    ErrorResourceTypeNotFound = 1813,
};

// Version numbers from the version resource of a Windows program file (major and minor from the
// high double word of the file version, release and build from the low one). Returns 0, or the
// error code when the file cannot be read, is no program file or has no version resource.
int GetFileVersionNumbers(const QString& fileName, int& major, int& minor, int& release, int& build);
// The same on the bytes of a program file.
int GetImageVersionNumbers(QByteArrayView image, int& major, int& minor, int& release, int& build);

// ---------------------------------------------------------------------------------------------
// System

// Available and total physical memory in whole megabytes.
int GetFreeMemoryMB();
int GetTotalMemoryMB();
// The name the user logged in with (at most 1023 characters); empty when it cannot be read.
QString GetLoginUserName();
// Wrapping 32-bit sum of the data read as little-endian 32-bit integers; bytes beyond the last
// whole group of four are ignored; 0 for no data.
std::uint32_t StreamSum32(QByteArrayView data);
