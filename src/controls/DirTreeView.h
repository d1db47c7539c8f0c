#pragma once
// TDirTreeView: a tree of the computer's drives (the mounted file systems) and folders, loaded
// lazily as the user expands it. The data-folder dialog, the backup dialog and the folder dialog
// use it.
//
// Contract:
//   - The root node ("Computer", level 0) holds the drives of ListMountedDrives whose kind is in
//     DriveTypes; folders below them are read when a node is first expanded (hidden folders
//     included, sorted by name, ignoring case) and each gets an expand button without looking
//     for sub-folders. A folder that cannot be read gets no children.
//   - Directory is the selected folder's full path ending with "/", empty when nothing is
//     selected. The root can never be selected.
//   - Setting Directory expands the tree to the path: the drive whose root folder is the
//     longest start of the path, then folder by folder; where the path's tail does not exist the
//     deepest existing folder is selected, and Directory then reads that folder's path. A
//     trailing "/" selects the same folder as without it. An empty text selects nothing.
//   - DirLabel, when set, shows Directory without its final "/" (the root folder stays "/"); a
//     freed label is forgotten.
//   - OnChange follows every change of the selection.
#include "controls/InfoLabel.h"
#include "platform/shell/Drives.h"

#include <QPointer>
#include <QTreeWidget>

class TCustomLabel;

// A set of drive kinds: bit n for TDriveType n.
using TDriveTypes = unsigned;
constexpr TDriveTypes DriveTypeBit(TDriveType type)
{
    return 1u << unsigned(type);
}
constexpr TDriveTypes DefaultDriveTypes = DriveTypeBit(dtFloppy) | DriveTypeBit(dtFixed) | DriveTypeBit(dtNetwork)
    | DriveTypeBit(dtCDROM) | DriveTypeBit(dtRAM);

class TDirTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // With loadOnCreate the drives are loaded at once.
    explicit TDirTreeView(QWidget* parent = nullptr, bool loadOnCreate = true);
    ~TDirTreeView() override;

    const QString& Directory() const { return FDirectory; }
    void SetDirectory(const QString& value);
    TCustomLabel* DirLabel() const { return FDirLabel; }
    void SetDirLabel(TCustomLabel* label);
    // Drives get no expand button.
    bool DrivesOnly() const { return FDrivesOnly; }
    void SetDrivesOnly(bool value);
    TDriveTypes DriveTypes() const { return FDriveTypes; }
    void SetDriveTypes(TDriveTypes value);

    // Loads the drives anew and expands to Directory again.
    void Reload();
    // Clears the tree and adds the root with the drives.
    void LoadDrives();
    // Reads the folders of a drive or folder node (once).
    void LoadFolders(QTreeWidgetItem* node);
    // Selects the node of a path below node; false when not even its first part was found.
    bool ExpandTo(const QString& path, QTreeWidgetItem* node);
    // The full path of a node ending with "/": a drive's root folder, a folder's parent path
    // and name; empty for none and the root.
    QString NodePath(const QTreeWidgetItem* node) const;

    QTreeWidgetItem* RootNode() const { return FRoot; }
    // The file system name of a drive or folder node.
    static QString FileSystemName(const QTreeWidgetItem* node);

Q_SIGNALS:
    void OnChange();

protected:
    // Presses on the root select nothing.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    void SelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void ShowInLabel();
    QTreeWidgetItem* AddFolderNode(QTreeWidgetItem* parent, const QString& name);

    QString FDirectory;
    QPointer<TCustomLabel> FDirLabel;
    bool FDrivesOnly = false;
    TDriveTypes FDriveTypes = DefaultDriveTypes;
    QTreeWidgetItem* FRoot = nullptr;
    bool FLoadingDrives = false;
    bool FSettingDirectory = false;
};
