#pragma once
// The dialog "Datensicherung" with its three pages: "Autosicherung" (settings of the automatic
// backup, a button to run it now), "Sicherung" (a manual backup into a file of the user's
// choice) and "Wiederherstellen" (a restore from a listed or chosen archive); and the backup and
// restore runs themselves, with the progress window and the disk prompt.
//
// A backup is written as a temporary archive next to its target (in a private temporary
// folder when the target lies on a removable drive, from where it is copied onto a volume
// set) and replaces the target by an atomic rename only when it is complete. A restore checks
// the archive's description (product and version) before anything is written, restores the
// options into the local maker folder keeping the backup bookkeeping, and the data files below
// the data root.
//
// Errors that end a backup or restore reach the program's error report (ShowApplicationError);
// a cancelled disk prompt ends it quietly. Neither shows a success message.
#include "base/Datensicherung.h"
#include "base/ModalForm.h"

#include <QPointer>

#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeView;
class TFrmBackupCopy;
class TYsflCompress;
struct TlzhFileStats;
struct TSkippedMember;

class TDlgDatensicherung : public TModalForm {
    Q_OBJECT
public:
    enum TPage { pgAuto, pgBackup, pgRestore };

    explicit TDlgDatensicherung(QWidget* parent = nullptr);
    ~TDlgDatensicherung() override;

    // The dialog with all three pages, modally; the compression level is taken from and written
    // back to the options. True when it closed with OK.
    static bool Execute();
    // The reminder of the automatic backup at program start (moment 1) or end (moment 2).
    static void RemindAutoBackup(QWidget* mainWindow, int moment);
    // The dialog that exists now (during Execute, a reminder or a backup), or nullptr.
    static TDlgDatensicherung* Instance();

    // Writes one backup into archive (shown as shown) at the compression level 0 to 3. True on
    // success. Errors of the archive pass on.
    bool DoBackup(const QString& archive, const QString& shown, int level);
    // Restores from the archive: the options and the data as the page's choice says. Errors of
    // the archive pass on; a refused archive sets the error flag.
    void DoRestore(const QString& archive);
    // The automatic backup with its generations; true on success.
    bool RunAutoBackup();
    // Fills the list of backups to restore from.
    void FillBackupList();

    bool ErrorFlag() const { return FError; }
    bool BackupPending() const { return FBackupPending; }
    bool RestorePending() const { return FRestorePending; }
    const std::vector<TBackupEntry>& BackupEntries() const { return FEntries; }
    QString BackupTarget() const { return FTarget; }

    // The parts a restore covers: 0 everything, 1 only the data, 2 only the options.
    int RestoreParts() const;
    void SetRestoreParts(int parts);
    int CompressionLevel() const;
    void SetCompressionLevel(int level);

    QTabWidget* Pages() const { return FPages; }
    TFrmBackupCopy* ProgressWindow() const { return FProgress; }

    // The buttons' work, as clicking them does it.
    void ChooseTarget();
    void StartBackup();
    void BackupNow();
    void ChooseOtherArchive();
    void SelectEntry(int index);
    void StartRestore();
    void CancelPage();
    // The page's settings of the automatic backup into the globals, and back.
    void TakeAutoSettings();
    void ShowAutoSettings();
    // Puts the settings on the page of the automatic backup as a user would.
    void SetAutoPageValues(int when, int generations, int interval, const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildAutoPage(QWidget* page);
    void BuildBackupPage(QWidget* page);
    void BuildRestorePage(QWidget* page);
    void PageChanged(int index);
    bool LeavePage(int page);
    bool AutoSettingsChanged() const;
    void UpdateAutoEnabled();
    void EnsureFolderTree();
    QString TreeFolder() const;
    void ShowLastBackup();
    void BackupStatus(TYsflCompress& zip, TlzhFileStats& stats);
    void NewDiskPrompt(TYsflCompress& zip, int disk, QString& path, bool again);
    void ShowEntries(int select);
    bool RestoreChecks(TYsflCompress& zip, int& firstMember);
    void RestoreOptionsMember(TYsflCompress& zip, int member);
    void RestoreDataMembers(TYsflCompress& zip, int first);
    // The error that ended a restore ("Bei der Wiederherstellung ..." with the German reason).
    void ShowRestoreError(const QString& archive, const QString& reason);
    // The members that were left out (a name of only dots, a link on the way), each with why.
    void ShowSkippedMembers(const std::vector<TSkippedMember>& skipped);

    QTabWidget* FPages = nullptr;
    int FCurrentPage = pgBackup;
    TFrmBackupCopy* FProgress = nullptr;
    bool FError = false;
    bool FBackupPending = false;
    bool FRestorePending = false;
    QString FTarget;
    std::vector<TBackupEntry> FEntries;

    // Page "Autosicherung".
    QButtonGroup* FWhen = nullptr;
    QSpinBox* FGenerations = nullptr;
    QSpinBox* FInterval = nullptr;
    QLabel* FLastBackup = nullptr;
    QLabel* FFolderLabel = nullptr;
    QTreeView* FFolderTree = nullptr;
    QFileSystemModel* FFolderModel = nullptr;
    QString FTreeFolder;
    // Page "Sicherung".
    QLabel* FTargetLabel = nullptr;
    QButtonGroup* FLevel = nullptr;
    QPushButton* FStartBackup = nullptr;
    // Page "Wiederherstellen".
    QComboBox* FEntryBox = nullptr;
    QRadioButton* FComplete = nullptr;
    QRadioButton* FPartial = nullptr;
    QButtonGroup* FPartialWhich = nullptr;
    QPushButton* FStartRestore = nullptr;
};

// A backup through the dialog that exists, or one made for the call.
bool DoBackup(const QString& archive, const QString& shown, int level);
