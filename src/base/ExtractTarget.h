#pragma once
// The file an archive member is extracted into, made without ever following a symbolic link:
// the extraction folder is opened once (the caller chose it), and every folder below it is made
// and entered with mkdirat / openat(O_NOFOLLOW) from the folder above, so that a link that is
// already there (put by someone else, pointing anywhere) is never gone through. The new file is
// written under a temporary name in its folder and renamed over the target only once it is
// complete; an existing target is replaced (a link in its place too, never the file it points to)
// and keeps its permissions.
//
// A member that would have to go through a link, or whose place is taken by a link or by
// something that is not a file, is refused: Open answers false with the German reason.
//
// Contract:
//   - Open(root, folders, name): root is made when missing (with its parents), folders are made
//     and entered one by one, each a single name (no "/", no "." or ".."; the caller gives
//     cleaned names). True when the target can be written; false with Reason() when refused.
//     Other failures (no rights, no space) raise EInOutError with the German message.
//   - Exists(), ModifiedAt(): the existing target (not followed if a link).
//   - Create(): the temporary file to write into (a QFile, open for writing).
//   - Commit(fileDate): sets the modification time (when valid), syncs, and renames over the
//     target; false when that fails. The destructor removes an uncommitted temporary file.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

class TExtractTarget {
public:
    TExtractTarget() = default;
    ~TExtractTarget();
    TExtractTarget(const TExtractTarget&) = delete;
    TExtractTarget& operator=(const TExtractTarget&) = delete;

    bool Open(const QString& root, const QStringList& folders, const QString& name);
    const QString& Reason() const { return FReason; }
    // The path of the target as shown in messages.
    const QString& Path() const { return FPath; }

    bool Exists() const { return FExists; }
    QDateTime ModifiedAt() const { return FModified; }

    QFile& Create();
    bool Commit(const QDateTime& fileDate);

private:
    void Close();

    int FFolder = -1;
    QString FPath;
    QString FName;
    QString FReason;
    bool FExists = false;
    unsigned FMode = 0;
    QDateTime FModified;
    QString FTempName;
    std::unique_ptr<QFile> FFile;
};

// The German reasons of a refused member.
extern const QString ExtractReasonLink;       // "ein symbolischer Verweis liegt auf dem Weg"
extern const QString ExtractReasonNotAFile;   // "an seiner Stelle liegt keine Datei"
extern const QString ExtractReasonNoFileName; // "kein gültiger Dateiname"
