#pragma once
// The folder dialog "Verzeichnis auswählen ...": a folder tree, the caller's text above it, and
// optionally a button that creates a new sub-folder of the selected folder.
//
// Contract:
//   - SelectDirectoryDlg answers true when the user pressed OK; Folder is then the chosen folder
//     with a final "/", else StartFolder.
//   - The start folder is walked up to its nearest existing folder; an empty start folder
//     starts with nothing selected and the new-folder button disabled. The button is enabled
//     exactly while a folder is selected.
//   - A new folder's name must not contain "/" and must not be "." or ".."; such a name, and a
//     folder that cannot be created, are reported and leave the selection as it was. A created
//     folder (with any missing parents) is selected.
#include "base/ModalForm.h"
#include "controls/DirTreeView.h"

class QLabel;
class TImgButton;

class TDlgSelectDirectory : public TModalForm {
    Q_OBJECT
public:
    explicit TDlgSelectDirectory(QWidget* parent = nullptr);

    // Sets the caller's text and moves the tree down by the text's extra height.
    void SetInfo(const QString& info);
    // Shows or hides the new-folder button; without it the tree is 313 pixels high.
    void SetShowNewFolder(bool value);
    // The start folder walked up to an existing folder; the tree expands to it.
    void SetStartFolder(const QString& startFolder);
    // Asks for a name and creates the folder; true when it was created.
    bool CreateNewFolder();

    QLabel* InfoLabel() const { return FLbInfo; }
    TDirTreeView* Tree() const { return FTree; }
    TImgButton* CreateButton() const { return FBtnCreate; }
    TImgButton* OKButton() const { return FBtnOK; }
    TImgButton* CancelButton() const { return FBtnCancel; }

private:
    void UpdateCreateButton();
    void LayOutTree();

    QLabel* FLbInfo;
    TDirTreeView* FTree;
    TImgButton* FBtnCreate;
    TImgButton* FBtnOK;
    TImgButton* FBtnCancel;
    bool FShowNewFolder = true;
};

// The nearest existing folder of a path, without a final "/" ("/" for the root folder); empty
// for an empty path.
QString NearestExistingFolder(const QString& path);
// The reason why a name cannot be a new folder's name; empty when it can.
QString NewFolderNameProblem(const QString& name);

bool SelectDirectoryDlg(const QString& Info, const QString& StartFolder, QString& Folder, bool ShowNewFolder);
bool SelectDirectoryDlgEx(const QString& Info, const QString& StartFolder, QString& Folder, bool ShowNewFolder,
                          TDriveTypes DriveTypes);
