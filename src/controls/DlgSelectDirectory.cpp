/*
 * Lets the user pick a folder in a modal dialog and, if wanted, create a new one there. The two
 * free functions at the end build the form on the stack, fill it and hand back the tree's
 * selection after OK. The tree holds the chosen folder: the create button's state, the parent of a
 * new folder and the result are all read from it. A start path is first cut back to a folder that
 * exists.
 */
#include "controls/DlgSelectDirectory.h"

#include "base/ExtDlg.h"
#include "controls/ImgButton.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {

constexpr int TreeTop = 24;
// With the button shown the tree ends at 24 + 305 = 329, above the button at 336; without it the
// tree ends at 337, still clear of the OK row at 376.
constexpr int TreeHeight = 305;
constexpr int TreeHeightWithoutButton = 313;

} // namespace

QString NearestExistingFolder(const QString& path)
{
    QString folder = path;
    // The size test keeps a lone "/", so the root folder is not trimmed to an empty path.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Each round cuts off the last component: if only "/home" exists, "/home/a/b" becomes
    // "/home/a" and then "/home". A name without a slash that is no folder becomes empty, which
    // also ends the loop.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            folder.clear();
        else
            folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
    }
    return folder;
}

QString NewFolderNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Der Verzeichnisname ist leer.");
    // The name is appended to the selected folder, so a "/" would reach into other levels, and "."
    // or ".." would mean a folder that is already there.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Der Verzeichnisname darf kein \"/\" enthalten und nicht \".\" oder \"..\" sein.");
    if (name.contains(QChar(0)))
        return QStringLiteral("Der Verzeichnisname enthält ein ungültiges Zeichen.");
    return QString();
}

TDlgSelectDirectory::TDlgSelectDirectory(QWidget* parent) : TModalForm(parent)
{
    setWindowTitle(QStringLiteral("Verzeichnis auswählen ..."));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(326, 414);

    FLbInfo = new QLabel(this);
    FLbInfo->setWordWrap(true);
    FLbInfo->setTextFormat(Qt::PlainText);
    FLbInfo->setGeometry(6, 6, 315, 13);

    FTree = new TDirTreeView(this, true);
    QFont treeFont(QStringLiteral("Arial"));
    treeFont.setPixelSize(13);
    FTree->setFont(treeFont);
    FTree->SetDriveTypes(DefaultDriveTypes);
    FTree->setGeometry(6, TreeTop, 315, TreeHeight);
    connect(FTree, &TDirTreeView::OnChange, this, [this] { UpdateCreateButton(); });

    FBtnCreate = new TImgButton(this);
    FBtnCreate->setText(QStringLiteral("&Neues Verzeichnis anlegen ..."));
    FBtnCreate->SetDefaultImages(true);
    FBtnCreate->SetEnabledIndex(14);
    FBtnCreate->setGeometry(6, 336, 315, 28);
    connect(FBtnCreate, &QPushButton::clicked, this, [this] { CreateNewFolder(); });

    FBtnOK = new TImgButton(this);
    FBtnOK->SetKind(bkOK);
    FBtnOK->setText(QStringLiteral("&OK"));
    FBtnOK->SetDefault(true);
    FBtnOK->setGeometry(94, 376, 110, 30);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->SetKind(bkCancel);
    FBtnCancel->setText(QStringLiteral("&Abbrechen"));
    FBtnCancel->setGeometry(211, 376, 110, 30);
    UpdateCreateButton();
}

void TDlgSelectDirectory::SetInfo(const QString& info)
{
    FLbInfo->setText(info);
    // The height must be set before LayOutTree, which reads it back from the label. The minimum of
    // 13 keeps room for one line when the text is empty.
    FLbInfo->setFixedHeight(std::max(13, FLbInfo->heightForWidth(FLbInfo->width())));
    LayOutTree();
}

void TDlgSelectDirectory::SetShowNewFolder(bool value)
{
    FShowNewFolder = value;
    FBtnCreate->setVisible(value);
    LayOutTree();
}

void TDlgSelectDirectory::LayOutTree()
{
    // Extra text lines push the tree down and shorten it by the same amount, so its lower edge
    // stays put: a label 39 pixels high gives 26 extra, a top of 50 and a height of 279, ending at
    // 329 as before.
    const int extra = std::max(0, FLbInfo->height() - 13);
    const int height = FShowNewFolder ? TreeHeight : TreeHeightWithoutButton;
    FTree->setGeometry(6, TreeTop + extra, 315, height - extra);
}

void TDlgSelectDirectory::SetStartFolder(const QString& startFolder)
{
    FTree->SetDirectory(NearestExistingFolder(startFolder));
    UpdateCreateButton();
}

void TDlgSelectDirectory::UpdateCreateButton()
{
    FBtnCreate->setEnabled(!FTree->Directory().isEmpty());
}

bool TDlgSelectDirectory::CreateNewFolder()
{
    const QString parentFolder = FTree->Directory();
    if (parentFolder.isEmpty())
        return false;
    QString name;
    const QString prompt = QStringLiteral("Es wird in \"") + parentFolder
        + QStringLiteral("\"\rein neues Unterverzeichnis anglegt.\rGeben Sie bitte den Verzeichnisname ein:");
    if (!ExtInputQuery(QStringLiteral("Neues Verzeichnis anlegen"), prompt, name, 255, 220))
        return false;
    if (const QString problem = NewFolderNameProblem(name); !problem.isEmpty()) {
        ExtMessage(this, QStringLiteral("Neues Verzeichnis anlegen"), mtError, {problem});
        return false;
    }
    const QString path = parentFolder + name;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // mkpath also succeeds for a folder that already exists, so typing the name of an existing
    // sub-folder simply selects it.
    const bool created = QDir().mkpath(path) && QFileInfo(path).isDir();
    // Override cursors are stacked, so this must run on success and failure alike; keep any return
    // out of the lines between the two calls.
    QApplication::restoreOverrideCursor();
    if (!created) {
        ExtMessage(this, QStringLiteral("Neues Verzeichnis anlegen"), mtError,
                   {QStringLiteral("Das Verzeichnis \"%s\" konnte nicht angelegt werden.")}, {mbOK}, {path});
        return false;
    }
    // The tree was filled before the folder existed, so it is reloaded before the new path is
    // selected.
    FTree->Reload();
    FTree->SetDirectory(path + QLatin1Char('/'));
    FTree->setFocus();
    return true;
}

bool SelectDirectoryDlg(const QString& Info, const QString& StartFolder, QString& Folder, bool ShowNewFolder)
{
    return SelectDirectoryDlgEx(Info, StartFolder, Folder, ShowNewFolder, DefaultDriveTypes);
}

bool SelectDirectoryDlgEx(const QString& Info, const QString& StartFolder, QString& Folder, bool ShowNewFolder,
                          TDriveTypes DriveTypes)
{
    TDlgSelectDirectory form(ActiveForm());
    form.SetInfo(Info);
    form.SetShowNewFolder(ShowNewFolder);
    form.Tree()->SetDriveTypes(DriveTypes);
    form.SetStartFolder(StartFolder);
    const bool ok = ShowModalForm(form) == mrOk;
    // After a cancel the caller gets StartFolder exactly as passed, not the existing folder it was
    // cut back to.
    Folder = ok ? form.Tree()->Directory() : StartFolder;
    return ok;
}
