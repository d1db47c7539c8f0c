#pragma once
// The data folder dialog ("Verzeichnis auswählen"): chooses the data root when it is missing at
// start and when the user moves his data folder.
//
// The dialog opens on a proposed folder. When that folder does not exist it is created, with
// all missing parents, so that the folder tree can show it; every folder the dialog really
// created is remembered, and after the dialog every one of them that is empty is removed again,
// innermost first, except the folder chosen. So a dialog opened on the missing folder
// /alt/neu/daten, where only /alt existed, and closed with another folder chosen, leaves /alt
// as it was. Folders the user makes with "&Neues Verzeichnis anlegen ..." are remembered alike.
//
// OK accepts a folder that holds no files (sub-folders do not count), or one that holds the
// sub-folder "Layouts" (an existing data folder); another one is refused with "Verzeichnis nicht
// leer!" and the dialog stays. A folder inside the installed program's folders needs a
// confirmation first.
#include <QDialog>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;
class TDirTreeView;

// The folder holds no files, or holds the sub-folder "Layouts".
bool IsUsableDataFolder(const QString& folder);
// The folder lies in a folder reserved for installed programs (/usr, /opt, or the installed
// program's own prefix).
bool IsInProgramFolders(const QString& folder);

class TDlgDatenVerzeichnis : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDatenVerzeichnis(QWidget* parent = nullptr);
    ~TDlgDatenVerzeichnis() override;

    // Shows the dialog on the proposed folder; the notice page tells that the data folder was
    // not found. On OK the folder holds the chosen one with a trailing "/" and the result is
    // true. Folders the dialog created and did not need are removed again in either case.
    bool Execute(QString& folder, bool showNotice);

    // The messages and the question of the OK button, and the input of a new folder; the
    // defaults show the program's dialogs, tests answer on their own.
    std::function<int(const QString& title, int type, const QStringList& lines, const QString& folder, bool question)>
        Message;
    std::function<bool(QString& folder)> AskNewFolder;

    // For tests: the folder shown as chosen, and choosing one.
    QString SelectedFolder() const;
    void SelectFolder(const QString& folder);
    const QStringList& CreatedFolders() const { return FCreated; }
    void NewFolder();

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    bool CheckChosen();
    // Keeps the dialog, its frame included, within the available area of its screen (without
    // panels): a dialog too large for it is made smaller, the folder tree taking the difference,
    // and moved inside, so that its buttons stay in reach.
    void KeepOnScreen();

    TDirTreeView* FTree = nullptr;
    QLineEdit* FTxtVerz = nullptr;
    QWidget* FNotice = nullptr;
    QStringList FCreated;
};
