#include "base/BasicsStart.h"

#include "base/Cursors.h"
#include "base/MyRegistry.h"
#include "base/Zentral.h"
#include "platform/shell/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <memory>
#include <optional>

#include <pwd.h>
#include <unistd.h>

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
TFormatSettings FixedFormatSettings{QLatin1Char('.'), QLatin1Char(',')};

namespace {

const QString kMakerFolder = QStringLiteral("K+M Zandt/");
// The sub-folders of the shared folder, in the order they are copied.
const QString kSharedSubFolders[] = {QStringLiteral("Füllmuster/"), QStringLiteral("Strukturen/"),
                                     QStringLiteral("R-Symbole/")};

bool gStarted = false;
QString gCommonDataDir;
QString gLocalDataDir;
std::optional<QStringList> gParams;
std::unique_ptr<QFile> gDebugFile;

QString WithSlash(QString path)
{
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

QString LoginName()
{
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

void OpenDebugLog()
{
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

quint64 TotalPhysicalMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize) / (1024 * 1024);
}

// Copies a file over an existing one of the same name without ever leaving half a file.
bool CopyReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

} // namespace

QString FloatToStr(double value, const TFormatSettings& format)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), format.DecimalSeparator);
    return text;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& format)
{
    QString s = text.trimmed();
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

QStringList ParamList()
{
    if (gParams)
        return *gParams;
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

void SetParamList(const QStringList& params)
{
    gParams = params;
}

bool HasParamPrefix(const QString& prefix)
{
    for (const QString& p : ParamList())
        if (p.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

QString GetParamValue(const QString& prefix)
{
    for (const QString& p : ParamList())
        if (p.startsWith(prefix, Qt::CaseInsensitive))
            return p.mid(prefix.size(), 256);
    return QString();
}

QString GetParamValueTrim(const QString& prefix)
{
    return GetParamValue(prefix).left(255).trimmed();
}

QString GetShellFolder(int knownFolder)
{
    return KnownFolderPath(static_cast<TKnownFolder>(knownFolder));
}

QString GetCommonDataDir()
{
    if (gCommonDataDir.isEmpty()) {
        const QString base = GetShellFolder(CSIDL_COMMON_APPDATA);
        gCommonDataDir = base.isEmpty() ? WithSlash(QDir::homePath()) + QStringLiteral("Gemeinsame Dateien/") + kMakerFolder
                                        : base + kMakerFolder;
        CreateFolder(gCommonDataDir);
    }
    return gCommonDataDir;
}

QString GetLocalDataDir()
{
    if (gLocalDataDir.isEmpty()) {
        if (LocalAppDataDir.isEmpty())
            FindUserFolders();
        gLocalDataDir = LocalAppDataDir + kMakerFolder;
        CreateFolder(gLocalDataDir);
    }
    return gLocalDataDir;
}

void SetUserDataDir(const QString& subFolder)
{
    const QString base = GetShellFolder(CSIDL_APPDATA);
    UserDataDir = base.isEmpty() ? WithSlash(QCoreApplication::applicationDirPath()) + QStringLiteral("Data/")
                                 : base + kMakerFolder;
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
    return GetLocalDataDir() + QStringLiteral("@DebugProt-") + LoginName() + QStringLiteral(".txt");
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

bool IsLowMemory(quint64 totalMegabytes)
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
    FixedFormatSettings = TFormatSettings{QLatin1Char('.'), QLatin1Char(',')};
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

void CentralStartFolders(const std::function<void()>& progressStep)
{
    LowMemory = IsLowMemory(TotalPhysicalMegabytes());
    ProgMinorVersion = 27;
    SharedFilesSourceDir = WithSlash(ProgramFilesDir) + QStringLiteral("Gemeinsame Dateien/");
    SharedFilesDir = GetCommonDataDir() + QStringLiteral("Gemeinsame Dateien/");
    FillPatternDir = SharedFilesDir + kSharedSubFolders[0];
    StructureDir = SharedFilesDir + kSharedSubFolders[1];
    RSymbolDir = SharedFilesDir + kSharedSubFolders[2];
    CopySharedFoldersOnFirstStart(progressStep);
    EnsureUserDataDir();
}

int CopySharedFoldersOnFirstStart(const std::function<void()>& progressStep)
{
    if (QFileInfo(FillPatternDir).isDir())
        return 0;
    int copied = 0;
    for (const QString& sub : kSharedSubFolders) {
        const QString target = SharedFilesDir + sub;
        CreateFolder(target);
        QDir source(SharedFilesSourceDir + sub);
        const QFileInfoList files =
            source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files) {
            if (CopyReplacing(file.filePath(), target + file.fileName()))
                ++copied;
            if (progressStep)
                progressStep();
        }
    }
    return copied;
}
