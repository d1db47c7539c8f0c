/*
 * Finds out whether the update server offers a newer version, collects the release notes and
 * downloads the setup. The three settings are globals shared with the dialogs; they are loaded
 * from the options first and saved as a group. A check reads the small version file, validates its
 * text and only then compares numbers and records the day. The addresses start from
 * UpdateFolderAddress, whose empty result means that no server is set. The check turns failures
 * into false, whereas fetching a single note and downloading pass them on as exceptions.
 */
#include "base/ProgUpdate.h"

#include "base/Basics.h"
#include "base/FileStuff.h"
#include "base/FrmStatus.h"
#include "base/MyDate.h"
#include "base/Optionen.h"
#include "base/ProductInfo.h"
#include "base/ServerSettings.h"
#include "platform/http/HttpGet.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cmath>

QString UpdateDownloadPath;
int UpdateInterval = 0;
double UpdateLastSearch = 0;

namespace {

const QString UpdateSection = QStringLiteral("Update");
constexpr qint64 MaxVersionFile = 1024;
// The cast on the first factor makes the whole product 64 bits wide; 2 GiB is one more than a
// 32-bit int can hold.
constexpr qint64 MaxSetup = qint64(2) * 1024 * 1024 * 1024;

// Drops the time of day, so that two moments of one day compare as equal.
QDate DayOf(double value)
{
    return DateTimeValueToQDateTime(value).date();
}

} // namespace

QString DefaultUpdateDownloadPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Qt gives an empty path when it cannot determine the location.
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/Downloads");
    return IncludeTrailingChar(folder, QLatin1Char('/'));
}

void LoadUpdateSettings()
{
    // The defaults come first, so that the variables hold usable values even when no options are
    // open.
    UpdateDownloadPath = DefaultUpdateDownloadPath();
    UpdateInterval = 0;
    UpdateLastSearch = 0;
    if (!OptionsIni)
        return;
    const QString path = OptionsIni->ReadString(UpdateSection, QStringLiteral("DownloadPath"), QString());
    // A blank entry keeps the default folder.
    if (!path.trimmed().isEmpty())
        UpdateDownloadPath = IncludeTrailingChar(NativePath(path), QLatin1Char('/'));
    UpdateInterval = OptionsIni->ReadInteger(UpdateSection, QStringLiteral("Intervall"), 0);
    UpdateLastSearch = OptionsIni->ReadDateTime(UpdateSection, QStringLiteral("LastSearch"), 0);
}

// Writes all three values, whichever of them changed. LoadUpdateSettings must therefore have run
// before, or the stored values are overwritten by the initial ones.
void SaveUpdateSettings()
{
    if (!OptionsIni)
        return;
    OptionsIni->WriteString(UpdateSection, QStringLiteral("DownloadPath"), UpdateDownloadPath);
    OptionsIni->WriteInteger(UpdateSection, QStringLiteral("Intervall"), UpdateInterval);
    OptionsIni->WriteDateTime(UpdateSection, QStringLiteral("LastSearch"), UpdateLastSearch);
}

bool IsUpdateCheckDue(double today)
{
    switch (UpdateInterval) {
    case 0:
    case 1: return true;
    // Tests for a different day, not a later one: a last search dated in the future also makes the
    // check due.
    case 2: return DayOf(today) != DayOf(UpdateLastSearch);
    case 3:
        // The week of the year only: the same week of another year counts as the same.
        return DayOf(today).weekNumber() != DayOf(UpdateLastSearch).weekNumber();
    // 4 and values outside the known range switch the search off.
    default: return false;
    }
}

QString UpdateFolderAddress()
{
    // The empty result must be kept apart here; otherwise the short name alone would be returned
    // and callers could not see that the server is missing.
    const QString server = ServerAddress(QStringLiteral("Update"), true);
    return server.isEmpty() ? QString() : server + ProductInfo.ShortName + QLatin1Char('/');
}

QString VersionFileName()
{
    return ProductInfo.ShortName + QStringLiteral(".txt");
}

QString ReleaseNotesFileName(int major, int minor)
{
    // The minor number is padded to two digits, so version 3.7 asks for the notes of "3.07".
    return ProductInfo.ShortName + QStringLiteral("-Updates_%1.%2.txt").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

// Uses the version text exactly as the server wrote it, without padding. The text must have passed
// IsValidVersionText before.
QString SetupFileName(const QString& versionText)
{
    return ProductInfo.Ident + QLatin1Char('_') + versionText + QStringLiteral("_Setup.exe");
}

bool IsValidVersionText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]\\.[0-9]{1,2}$"));
    return form.match(text).hasMatch();
}

QString VersionTextOf(const QByteArray& versionFile)
{
    // The file ends with a line break; a text without one keeps all its characters.
    QString text = QString::fromLatin1(versionFile);
    while (!text.isEmpty() && (text.back() == QLatin1Char('\n') || text.back() == QLatin1Char('\r')))
        text.chop(1);
    return text.trimmed();
}

void SplitVersionText(const QString& text, int& major, int& minor)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    bool ok = false;
    // "3.07" gives 3 and 7, as toInt reads decimal and ignores the leading zero. "3" gives 3 and
    // 0.
    major = (dot < 0 ? text : text.left(dot)).toInt(&ok);
    if (!ok)
        major = 0;
    minor = dot < 0 ? 0 : text.mid(dot + 1).toInt(&ok);
    if (!ok)
        minor = 0;
}

// The minor numbers are compared as numbers: 3.10 is newer than 3.9, and 4.0 is newer than 3.12.
bool IsNewerVersion(int major, int minor, int runningMajor, int runningMinor)
{
    return major > runningMajor || (major == runningMajor && minor > runningMinor);
}

bool CheckForUpdate(int major, int minor, QString& version)
{
    const QString folder = UpdateFolderAddress();
    if (folder.isEmpty())
        return false;
    QString text;
    try {
        // The size limit keeps a wrong page or an endless answer from being read in full; the
        // error then counts as a failed search.
        text = VersionTextOf(Http::Get(QUrl(folder + VersionFileName()), MaxVersionFile));
    } catch (const std::exception&) {
        return false;
    }
    if (!IsValidVersionText(text))
        return false;
    int serverMajor = 0;
    int serverMinor = 0;
    SplitVersionText(text, serverMajor, serverMinor);
    // Filled for each valid answer, even when the function returns false because the version is
    // not newer.
    version = text;
    // Recorded only after a valid answer, so a failed search leaves the check due at the next
    // start. Truncating removes the time of day.
    UpdateLastSearch = std::trunc(NowDateTimeValue());
    SaveUpdateSettings();
    return IsNewerVersion(serverMajor, serverMinor, major, minor);
}

QString FetchReleaseNotes(int major, int minor, qint64 maxBytes)
{
    const QString folder = UpdateFolderAddress();
    if (folder.isEmpty())
        throw Http::EHttpError(0, QStringLiteral("Kein Update-Server eingestellt."));
    // Latin-1 gives exactly one character per byte, so the limit in bytes agrees with the
    // characters that BuildReleaseNotes counts.
    return QString::fromLatin1(
        Http::Get(QUrl(folder + ReleaseNotesFileName(major, minor)), std::clamp<qint64>(maxBytes, 0, MaxReleaseNote)));
}

QString BuildReleaseNotes(int newMajor, int newMinor, int runningMajor, int runningMinor,
                          const std::function<QString(int major, int minor, qint64 maxBytes)>& fetch)
{
    QString html = QStringLiteral("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                  "charset=iso-8859-1\"></HEAD><BODY><SPAN LANG=DE>");
    // The notes of all versions together stay within MaxReleaseNotes: each is asked for at most
    // what is left, and the collection ends when nothing is (as at a note that cannot be fetched).
    qint64 left = MaxReleaseNotes;
    // Adds one note and returns false when the collection must end. With notes of 1 MiB each, two
    // fit; at the third call nothing is left and fetch is not called again.
    auto add = [&](int major, int minor) {
        if (left <= 0)
            return false;
        const QString note = fetch(major, minor, std::min(left, MaxReleaseNote));
        // Guards the total against a fetch routine that returns more than it was asked for.
        if (note.size() > left)
            return false;
        html += note;
        left -= note.size();
        return true;
    };
    try {
        if (newMajor == runningMajor) {
            // Running 3.05 and new 3.07 fetch 3.07, then 3.06. The running version's own note is
            // left out.
            for (int m = newMinor; m > runningMinor; --m)
                if (!add(newMajor, m))
                    return html + QStringLiteral("</SPAN></BODY></HTML>");
        } else {
            for (int major = newMajor; major > runningMajor; --major)
                for (int m = newMinor; m >= 0; --m)
                    if (!add(major, m))
                        return html + QStringLiteral("</SPAN></BODY></HTML>");
        }
    } catch (const std::exception&) {
        // What was fetched stays.
    }
    return html + QStringLiteral("</SPAN></BODY></HTML>");
}

bool DownloadSetup(const QString& versionText, QString& fileName,
                   const std::function<void(qint64 received, qint64 announced)>& progress)
{
    // Must come before the text becomes part of a file name and an address.
    if (!IsValidVersionText(versionText))
        throw Exception(QStringLiteral("Der Update-Server nennt eine ungültige Version: \"%1\"").arg(versionText));
    const QString folder = UpdateFolderAddress();
    if (folder.isEmpty())
        throw Http::EHttpError(0, QStringLiteral("Kein Update-Server eingestellt."));
    fileName = SetupFileName(versionText);
    if (FrmStatus)
        FrmStatus->ShowProgress(QStringLiteral("Download der Datei \"%1\" ...").arg(fileName), 100);
    // The destructor hides the status window on every way out, including the exceptions below.
    struct THide {
        ~THide()
        {
            if (FrmStatus)
                FrmStatus->HideStatus(false);
        }
    } hide;
    const QString target = IncludeTrailingChar(NativePath(UpdateDownloadPath), QLatin1Char('/'));
    // The result is not tested here; a folder that could not be created shows up when the file is
    // opened.
    QDir().mkpath(target);
    // The setup arrives in a temporary file and takes its name only when it is complete.
    QSaveFile file(target + fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(target + fileName));
    // If the transfer throws, the QSaveFile is destroyed without commit: the temporary file is
    // discarded and an existing setup of the same name stays as it was.
    Http::GetToDevice(QUrl(folder + fileName), file, MaxSetup, [&progress](qint64 received, qint64 announced) {
        // The announced size may be unknown, and dividing by it needs a value above 0. 50 of 200
        // bytes show as 25 percent.
        if (FrmStatus && announced > 0)
            FrmStatus->SetProgress(std::nearbyint(double(received) / double(announced) * 100.0));
        if (progress)
            progress(received, announced);
    });
    if (!file.commit())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(target + fileName));
    return true;
}
