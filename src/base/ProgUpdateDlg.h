#pragma once
// The dialogs of the update check: the update dialog with the release notes and the download,
// the first-run question of how often to search, and the settings of the update check; and the
// two places the main window starts them from.
#include "base/ModalForm.h"

#include <QTextBrowser>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

// A browser for the release notes that loads nothing: no pictures, style sheets or pages, from
// the network or from files. Links open in the desktop's browser when clicked (http and https
// only).
class TReleaseNotesBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TReleaseNotesBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // How many resources the notes asked for (and did not get).
    int RefusedResources() const { return FRefused; }

private:
    int FRefused = 0;
};

class TDlgProgUpdate : public TModalForm {
    Q_OBJECT
public:
    TDlgProgUpdate(QWidget* owner, const QString& versionText);

    // Shows the dialog for the new version; true when the setup was downloaded and started
    // (a setup is never started here, so the result is false). False without showing anything
    // when the version text is no version.
    static bool Execute(QWidget* owner, const QString& versionText);

    // The buttons' work.
    void ChangeFolder();
    void LoadUpdate();

    TReleaseNotesBrowser* Notes() const { return FNotes; }
    QLabel* Headline() const { return FHeadline; }
    QLabel* FolderText() const { return FFolder; }
    QCheckBox* StartAfterDownload() const { return FStart; }
    // The file name of the last successful download (without folder).
    QString DownloadedFile() const { return FDownloaded; }

    // Fills the notes from the running version up to the new one.
    void FillNotes();

private:
    void ShowFolder();

    QString FVersion;
    int FMajor = 0;
    int FMinor = 0;
    QLabel* FHeadline = nullptr;
    TReleaseNotesBrowser* FNotes = nullptr;
    QLabel* FFolder = nullptr;
    QCheckBox* FStart = nullptr;
    QString FDownloaded;
};

// The question at the first start: how often to search for updates. Stores the choice.
class TDlgProgUpdateStart : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgProgUpdateStart(QWidget* owner);
    static void Execute(QWidget* owner);
    QButtonGroup* Choice() const { return FChoice; }

private:
    QButtonGroup* FChoice = nullptr;
};

// The settings of the update check: the last search, how often, the download folder.
class TDlgProgUpdateEinst : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgProgUpdateEinst(QWidget* owner);
    static void Execute(QWidget* owner);

    QButtonGroup* Choice() const { return FChoice; }
    QLabel* LastSearchText() const { return FLastSearch; }
    QLabel* FolderText() const { return FFolder; }
    void ChangeFolder();

private:
    QButtonGroup* FChoice = nullptr;
    QLabel* FLastSearch = nullptr;
    QLabel* FFolder = nullptr;
    QString FFolderPath;
};

// "Letzte Suche …": "Noch nie", "Heute", "Gestern" or the date in the short form.
QString LastSearchText(double lastSearch, double today);

// The first idle step of the main window: loads the settings, asks the first-run question,
// searches when a search is due and shows the update dialog for a newer version. Without an
// update server nothing happens. True when the program should end (a started setup; never).
bool UpdateOnStart(QWidget* owner);
// "Nach Updates suchen ...": searches at once and shows the update dialog for a newer version;
// without an update server it says that the function is not available.
void SearchForUpdates(QWidget* owner);
