// The start of the unit Basics: folders, debug switch and log, cursors, fixed number format;
// and the folder steps of the central start.
#include "base/Basics.h"

#include "base/Cursors.h"
#include "base/FileStuff.h"
#include "base/MyRegistry.h"
#include "base/Zentral.h"
#include "platform/shell/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

// Finds and creates the folders the program works in, keeps the debug log, and turns numbers into
// text and back with a given separator. BasicsStart fills the user folders and the debug switch,
// on which the log and the local maker folder build; CentralStartFolders then lays out the shared
// folders and seeds them on the first run. The two maker folders are computed on request and
// cached in file variables, where an empty string means not yet computed. BasicsEnd closes the log
// and clears these caches, so a later BasicsStart works them out afresh.
QString TempDir;
QString LocalAppDataDir;
QString PersonalDir;
QString UserDataDir;
QString SharedFilesSourceDir;
QString SharedFilesDir;
QString FillPatternDir;
QString StructureDir;
QString RSymbolDir;
bool LowMemory = false;
bool DebugMode = false;
TFormatSettings FixedFormatSettings;

namespace {

const QString MakerFolder = QStringLiteral("K+M Zandt/");
// The sub-folders of the shared folder, in the order they are copied.
const QString SharedSubFolders[] = {QStringLiteral("Füllmuster/"), QStringLiteral("Strukturen/"),
                                    QStringLiteral("R-Symbole/")};

bool gStarted = false;
QString gCommonDataDir;
QString gLocalDataDir;
std::unique_ptr<QFile> gDebugFile;

QString WithSlash(QString path)
{
    // An empty path stays empty: a lone "/" would name the root folder, and FindUserFolders still
    // has to see that no temporary folder was given.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Failures to create a folder are not reported; whatever later writes there reports its own.
void CreateFolder(const QString& path)
{
    QDir().mkpath(path);
}

// A known folder, or the fallback below the home folder, which is then created.
QString KnownFolderOr(TKnownFolder folder, const QString& fallback)
{
    const QString path = GetShellFolder(folder);
    if (!path.isEmpty())
        return path;
    const QString result = WithSlash(QDir::homePath()) + fallback;
    CreateFolder(result);
    return result;
}

void OpenDebugLog()
{
    // The file moves into gDebugFile only once it is open, so a null gDebugFile means there is no
    // log and DebugLog tries again on its next call. Truncate drops the text of an earlier run.
    auto file = std::make_unique<QFile>(DebugLogFileName());
    if (file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        gDebugFile = std::move(file);
}

void FindUserFolders()
{
    TempDir = WithSlash(QDir::tempPath());
    if (TempDir.isEmpty())
        TempDir = QStringLiteral("/tmp/");
    LocalAppDataDir = KnownFolderOr(CSIDL_LOCAL_APPDATA, QStringLiteral("Eigene Dateien/Programmdaten/"));
    PersonalDir = KnownFolderOr(CSIDL_PERSONAL, QStringLiteral("Eigene Dateien/"));
}

} // namespace

QString FloatToStr(double value, const TFormatSettings& format)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", or "0,3" with a comma as
    // separator. From 1e15 upwards the 'g' form switches to an exponent, "1e+15".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), format.DecimalSeparator);
    return text;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& format)
{
    QString s = text.trimmed();
    // With a comma as separator "1.5" is refused here, because after the replacement below it
    // could not be told from "1,5", which is accepted. On failure, which includes infinite and NaN
    // results, value keeps its old content.
    if (s.contains(QLatin1Char('.')) && format.DecimalSeparator != QLatin1Char('.'))
        return false;
    s.replace(format.DecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString GetShellFolder(int knownFolder)
{
    return KnownFolderPath(static_cast<TKnownFolder>(knownFolder));
}

QString GetCommonDataDir()
{
    if (gCommonDataDir.isEmpty()) {
        const QString base = GetShellFolder(CSIDL_COMMON_APPDATA);
        gCommonDataDir = base.isEmpty()
            ? WithSlash(QDir::homePath()) + QStringLiteral("Gemeinsame Dateien/") + MakerFolder
            : base + MakerFolder;
        CreateFolder(gCommonDataDir);
    }
    return gCommonDataDir;
}

QString GetLocalDataDir()
{
    if (gLocalDataDir.isEmpty()) {
        // A request may come before BasicsStart has filled the user folders; without this step the
        // maker folder would become a path relative to the working directory.
        if (LocalAppDataDir.isEmpty())
            FindUserFolders();
        gLocalDataDir = LocalAppDataDir + MakerFolder;
        CreateFolder(gLocalDataDir);
    }
    return gLocalDataDir;
}

void SetUserDataDir(const QString& subFolder)
{
    const QString base = GetShellFolder(CSIDL_APPDATA);
    UserDataDir = base.isEmpty() ? WithSlash(QCoreApplication::applicationDirPath()) + QStringLiteral("Data/")
                                 : base + MakerFolder;
    // The folder is created before the sub-folder is appended, so the sub-folder itself is not
    // created here.
    CreateFolder(UserDataDir);
    if (!subFolder.isEmpty())
        UserDataDir += subFolder + QLatin1Char('/');
}

void EnsureUserDataDir()
{
    SetUserDataDir(QString());
}

QString DebugLogFileName()
{
    return GetLocalDataDir() + QStringLiteral("@DebugProt-") + GetLoginUserName() + QStringLiteral(".txt");
}

void DebugLog(const QString& text)
{
    if (!DebugMode)
        return;
    if (!gDebugFile)
        OpenDebugLog();
    if (!gDebugFile)
        return;
    gDebugFile->write(text.toUtf8());
    gDebugFile->write("\r\n");
    gDebugFile->flush();
}

bool IsLowMemory(int totalMegabytes)
{
    return totalMegabytes <= 512;
}

void BasicsStart()
{
    if (gStarted)
        return;
    gStarted = true;
    DebugMode = HasParamPrefix(QStringLiteral("-Debug"));
    FindUserFolders();
    RegisterBaseCursors();
    if (DebugMode)
        OpenDebugLog();
    FixedFormatSettings = TFormatSettings::FromLocale(QLocale());
    // Both separators override the user's locale, so 1.5 is written as "1.5" under a German locale
    // too.
    FixedFormatSettings.DecimalSeparator = QLatin1Char('.');
    FixedFormatSettings.ThousandSeparator = QLatin1Char(',');
}

void BasicsEnd()
{
    if (!gStarted)
        return;
    gStarted = false;
    gDebugFile.reset();
    DebugMode = false;
    TempDir.clear();
    LocalAppDataDir.clear();
    PersonalDir.clear();
    UserDataDir.clear();
    gCommonDataDir.clear();
    gLocalDataDir.clear();
}

void CentralStartFolders()
{
    LowMemory = IsLowMemory(GetTotalMemoryMB());
    ProgMinorVersion = 27;
    SharedFilesSourceDir = WithSlash(ProgramFilesDir) + QStringLiteral("Gemeinsame Dateien/");
    SharedFilesDir = GetCommonDataDir() + QStringLiteral("Gemeinsame Dateien/");
    // The indexes follow the order of SharedSubFolders, so reordering that array would swap the
    // folders. All these paths must be set before the copy step below, which reads them.
    FillPatternDir = SharedFilesDir + SharedSubFolders[0];
    StructureDir = SharedFilesDir + SharedSubFolders[1];
    RSymbolDir = SharedFilesDir + SharedSubFolders[2];
    CopySharedFoldersOnFirstStart();
    EnsureUserDataDir();
}

bool CopySharedFoldersOnFirstStart()
{
    // The fill pattern folder alone stands for all three: once it exists nothing is copied again,
    // even if another folder is absent, and files the user has changed are not overwritten.
    if (IsDirectory(FillPatternDir))
        return false;
    for (const QString& sub : SharedSubFolders) {
        CreateFolder(SharedFilesDir + sub);
        CopyFolderFiles(SharedFilesSourceDir + sub, SharedFilesDir + sub, QStringLiteral("*.*"));
    }
    return true;
}
