/*
 * Builds the drive tree under one fixed root, reads a folder's children when its node is first
 * expanded, and converts between nodes and paths. A user's click and a selection made by code both
 * end in SelectionChanged, which derives FDirectory from the node, refreshes the label and emits
 * OnChange. Code that changes the selection itself blocks the widget's signals first and then
 * calls SelectionChanged once, so listeners hear one change instead of several. LoadDrives has to
 * run before a path can be found, because ExpandTo starts its search at FRoot.
 */
#include "controls/DirTreeView.h"

#include "controls/InfoLabel.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>

#include <algorithm>

namespace {

// Holds the node's piece of the path: a drive's root folder with its final "/", or a folder's bare
// name. NodePath joins these pieces, so the displayed text can differ from them.
constexpr int NameRole = Qt::UserRole;
// True once a node's folders were read, even if none were found; without it an empty folder would
// be read again at each expansion.
constexpr int LoadedRole = Qt::UserRole + 1;

const QFileIconProvider& Icons()
{
    static const QFileIconProvider provider;
    return provider;
}

// Counts the ancestors: 0 for the root (and for null), 1 for a drive, 2 or more for folders.
int Level(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

QString WithoutLeadingSlashes(QString path)
{
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

} // namespace

TDirTreeView::TDirTreeView(QWidget* parent, bool loadOnCreate) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        if (node != FRoot && !node->data(0, LoadedRole).toBool())
            LoadFolders(node);
    });
    // The signal carries no item, so the selection is read back; in single selection mode the
    // first entry is the only one, and an empty list clears the directory.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto selected = selectedItems();
        SelectionChanged(selected.isEmpty() ? nullptr : selected.first(), nullptr);
    });
    if (loadOnCreate)
        LoadDrives();
}

TDirTreeView::~TDirTreeView() = default;

QString TDirTreeView::FileSystemName(const QTreeWidgetItem* node)
{
    return node ? node->data(0, NameRole).toString() : QString();
}

void TDirTreeView::LoadDrives()
{
    // The flag stops a nested load while the tree is half built; SetDirectory ignores calls for
    // the same reason.
    if (FLoadingDrives)
        return;
    FLoadingDrives = true;
    {
        // clear() deletes the nodes, the old FRoot among them, and may drop a selection. With the
        // signals blocked, FDirectory keeps its path, which Reload relies on. Node pointers kept
        // from before are invalid afterwards.
        const QSignalBlocker blocker(this);
        clear();
        FRoot = new QTreeWidgetItem(this, {QStringLiteral("Computer")});
        FRoot->setIcon(0, Icons().icon(QFileIconProvider::Computer));
        FRoot->setFlags(Qt::ItemIsEnabled); // never selectable
        for (const TMountedDrive& drive : ListMountedDrives()) {
            // The range is checked before DriveTypeBit, since a shift by an out-of-range kind
            // would be undefined.
            if (drive.Type < dtUnknown || drive.Type > dtRAM || !(FDriveTypes & DriveTypeBit(drive.Type)))
                continue;
            if (drive.RootPath.isEmpty() || drive.DisplayName.isEmpty())
                continue;
            auto* node = new QTreeWidgetItem(FRoot, {drive.DisplayName});
            // The final "/" is made uniform here because NodePath appends folder names directly
            // and ExpandTo compares starts of paths: "/mnt/usb" is stored as "/mnt/usb/", while
            // "/" stays as it is.
            node->setData(0, NameRole,
                          drive.RootPath.endsWith(QLatin1Char('/')) ? drive.RootPath
                                                                    : drive.RootPath + QLatin1Char('/'));
            node->setIcon(0, Icons().icon(QFileIconProvider::Drive));
            // Without the button a drive also counts as not expandable in ExpandTo, so a path then
            // ends at its drive.
            node->setChildIndicatorPolicy(FDrivesOnly ? QTreeWidgetItem::DontShowIndicator
                                                      : QTreeWidgetItem::ShowIndicator);
        }
        FRoot->setExpanded(true);
    }
    FLoadingDrives = false;
}

QTreeWidgetItem* TDirTreeView::AddFolderNode(QTreeWidgetItem* parent, const QString& name)
{
    auto* node = new QTreeWidgetItem(parent, {name});
    node->setData(0, NameRole, name);
    node->setIcon(0, Icons().icon(QFileIconProvider::Folder));
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

void TDirTreeView::LoadFolders(QTreeWidgetItem* node)
{
    if (!node || node == FRoot || node->data(0, LoadedRole).toBool())
        return;
    // Marked before reading, so that a further call for this node returns at once.
    node->setData(0, LoadedRole, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDir folder(NodePath(node));
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                               QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : names)
        AddFolderNode(node, name);
    // Now that the content is known, the button stays only if there are children.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QApplication::restoreOverrideCursor();
    scrollToItem(node);
}

// Recurses up to the drive, whose stored root already ends with "/": drive "/mnt/usb/" with folder
// "a" gives "/mnt/usb/a/".
QString TDirTreeView::NodePath(const QTreeWidgetItem* node) const
{
    if (!node || node == FRoot)
        return QString();
    if (Level(node) == 1)
        return FileSystemName(node);
    return NodePath(node->parent()) + FileSystemName(node) + QLatin1Char('/');
}

// Each call matches one part of the path and recurses with the rest. The deepest match makes the
// selection and returns true, which the outer calls only pass on; if the recursion finds nothing,
// this level selects its own child. With "/home/x" and no "x", the node of "home" is selected.
bool TDirTreeView::ExpandTo(const QString& path, QTreeWidgetItem* node)
{
    if (!node)
        return false;
    QTreeWidgetItem* child = nullptr;
    QString rest;
    if (node == FRoot) {
        // The drive whose root folder is the longest start of the path.
        qsizetype longest = -1;
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* drive = node->child(i);
            const QString root = FileSystemName(drive);
            // Lets "/mnt/usb" match the drive "/mnt/usb/". The root "/" is not shortened, as
            // nothing would be left.
            const QString bare = root.size() > 1 ? root.chopped(1) : root;
            // For "/mnt/usb/a" both "/" and "/mnt/usb/" match; the longer one wins and leaves "a"
            // as the rest.
            if ((path == bare || path.startsWith(root)) && root.size() > longest) {
                longest = root.size();
                child = drive;
                rest = path.size() > root.size() ? path.mid(root.size()) : QString();
            }
        }
    } else {
        const QString trimmed = WithoutLeadingSlashes(path);
        const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
        const QString head = slash < 0 ? trimmed : trimmed.left(slash);
        rest = slash < 0 ? QString() : trimmed.mid(slash + 1);
        for (int i = 0; i < node->childCount() && !child; ++i)
            if (FileSystemName(node->child(i)) == head)
                child = node->child(i);
    }
    if (!child)
        return false;
    // Dropping the slashes makes a trailing "/" an empty rest, so the search stops at this child.
    rest = WithoutLeadingSlashes(rest);
    const bool expandable = child->childCount() > 0
        || (child->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator && !child->data(0, LoadedRole).toBool());
    if (expandable && !rest.isEmpty()) {
        if (child->childCount() == 0)
            LoadFolders(child);
        if (ExpandTo(rest, child))
            return true;
    }
    {
        // clearSelection and setSelected would each report a change; the one report comes from
        // SelectionChanged below.
        const QSignalBlocker blocker(this);
        clearSelection();
        setCurrentItem(child);
        child->setSelected(true);
    }
    for (QTreeWidgetItem* p = child->parent(); p; p = p->parent())
        p->setExpanded(true);
    scrollToItem(child);
    setFocus();
    SelectionChanged(child, nullptr);
    return true;
}

QItemSelectionModel::SelectionFlags TDirTreeView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // NoUpdate leaves the selected folder selected when the root is pressed.
    if (FRoot && itemFromIndex(index) == FRoot)
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}

void TDirTreeView::SetDirectory(const QString& value)
{
    if (FLoadingDrives || value == FDirectory)
        return;
    FDirectory = value;
    if (value.isEmpty()) {
        {
            const QSignalBlocker blocker(this);
            clearSelection();
        }
        if (FRoot)
            scrollToItem(FRoot);
        SelectionChanged(nullptr, nullptr);
        return;
    }
    // On success SelectionChanged replaces the text stored above with the node's own path, which
    // adds a missing final "/".
    ExpandTo(value, FRoot);
}

void TDirTreeView::SelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    FDirectory = NodePath(current);
    ShowInLabel();
    emit OnChange();
}

void TDirTreeView::ShowInLabel()
{
    // FDirLabel is a QPointer and turns null when the label is destroyed.
    if (!FDirLabel)
        return;
    QString shown = FDirectory;
    if (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    FDirLabel->SetCaption(shown);
}

void TDirTreeView::SetDirLabel(TCustomLabel* label)
{
    if (FDirLabel == label)
        return;
    FDirLabel = label;
    ShowInLabel();
}

void TDirTreeView::SetDrivesOnly(bool value)
{
    if (FDrivesOnly == value)
        return;
    FDrivesOnly = value;
    Reload();
}

void TDirTreeView::SetDriveTypes(TDriveTypes value)
{
    if (FDriveTypes == value)
        return;
    FDriveTypes = value;
    Reload();
}

void TDirTreeView::Reload()
{
    // The copy is needed because FDirectory is cleared before the path is looked up again.
    const QString directory = FDirectory;
    LoadDrives();
    if (directory.isEmpty())
        return;
    FDirectory.clear();
    // If no drive matches any more, for example because its kind was filtered out, the old path
    // stays in FDirectory and in the label, with no node selected and no OnChange.
    if (!ExpandTo(directory, FRoot)) {
        FDirectory = directory;
        ShowInLabel();
    }
}
