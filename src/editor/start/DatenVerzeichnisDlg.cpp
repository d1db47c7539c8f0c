#include "editor/start/DatenVerzeichnisDlg.h"

#include "base/Basics.h"
#include "base/ExtDlg.h"
#include "base/FileStuff.h"
#include "controls/DirTreeView.h"
#include "platform/shell/InstallPaths.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString WithSlash(const QString& folder)
{
    return IncludeTrailingChar(QDir::cleanPath(folder), QLatin1Char('/'));
}

// The tree's folder as the dialog shows it: without its final "/", the root folder as "/".
QString WithoutSlash(const QString& folder)
{
    return folder.isEmpty() ? folder : QDir::cleanPath(folder);
}

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

bool IsUsableDataFolder(const QString& folder)
{
    const QDir dir(folder);
    if (dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return true;
    return QFileInfo(dir.filePath(QStringLiteral("Layouts"))).isDir();
}

bool IsInProgramFolders(const QString& folder)
{
    const QString path = WithSlash(folder);
    QStringList reserved{QStringLiteral("/usr/"), QStringLiteral("/opt/")};
    const QString prefix = InstallPrefix();
    if (!prefix.isEmpty() && prefix != QStringLiteral("/"))
        reserved.append(WithSlash(prefix));
    for (const QString& r : reserved)
        if (path.startsWith(r))
            return true;
    return false;
}

TDlgDatenVerzeichnis::TDlgDatenVerzeichnis(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Verzeichnis auswählen"));
    auto* layout = new QVBoxLayout(this);

    FNotice = new QWidget(this);
    auto* notice = new QVBoxLayout(FNotice);
    notice->setContentsMargins(0, 0, 0, 0);
    auto* headline = new QLabel(QStringLiteral("Dieses Datei-Verzeichnis konnte nicht gefunden werden!"), FNotice);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    notice->addWidget(headline);
    notice->addWidget(
        WrappedLabel(QStringLiteral("Wurde ggf. das Datei-Verzeichnis nur an eine andere Stelle verschoben,\n"
                                    "so können Sie das alte Datei-Verzeichnis (an der neuen Stelle) auswählen.\n"
                                    "Die vorhandenen Informationen werden dann automatisch übernommen."),
                     FNotice));
    notice->addWidget(WrappedLabel(
        QStringLiteral("Ist das Programm zum 1. Mal gestartet oder das Datei-Verzeichnis gelöscht worden, so geben Sie "
                       "nun bitte ein (neues) Datei-Verzeichnis an, in dem die Informationen verwaltet werden können."),
        FNotice));
    layout->addWidget(FNotice);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Datei-Verzeichnis:"), this));
    FTxtVerz = new QLineEdit(this);
    FTxtVerz->setObjectName(QStringLiteral("TxtVerz"));
    FTxtVerz->setReadOnly(true);
    row->addWidget(FTxtVerz, 1);
    layout->addLayout(row);

    FTree = new TDirTreeView(this);
    FTree->setObjectName(QStringLiteral("DirTreeView1"));
    FTree->SetDriveTypes(DriveTypeBit(dtFixed) | DriveTypeBit(dtNetwork));
    FTree->setMinimumSize(380, 260);
    layout->addWidget(FTree, 1);
    connect(FTree, &TDirTreeView::OnChange, this, [this] { FTxtVerz->setText(WithoutSlash(FTree->Directory())); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* newFolder =
        buttons->addButton(QStringLiteral("&Neues Verzeichnis anlegen ..."), QDialogButtonBox::ActionRole);
    newFolder->setObjectName(QStringLiteral("BtnNeu"));
    buttons->addButton(QDialogButtonBox::Ok);
    connect(newFolder, &QPushButton::clicked, this, &TDlgDatenVerzeichnis::NewFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    Message = [this](const QString& title, int type, const QStringList& lines, const QString& folder, bool question) {
        return ExtMessage(this, title, TMsgDlgType(type), lines,
                          question ? TBtnSystemSet{mbYes, mbNo} : TBtnSystemSet{mbOK}, {folder});
    };
    AskNewFolder = [](QString& folder) {
        return ExtInputQueryEx(QStringLiteral("Neues Dateiverzeichnis"),
                               QStringLiteral("Bitte geben Sie ein neues Dateiverzeichnis an:"), folder, 255, 220,
                               false);
    };
}

TDlgDatenVerzeichnis::~TDlgDatenVerzeichnis() = default;

QString TDlgDatenVerzeichnis::SelectedFolder() const
{
    return FTxtVerz->text();
}

void TDlgDatenVerzeichnis::SelectFolder(const QString& folder)
{
    FTree->SetDirectory(folder);
    FTxtVerz->setText(WithoutSlash(FTree->Directory()));
}

void TDlgDatenVerzeichnis::NewFolder()
{
    QString folder = SelectedFolder();
    if (!AskNewFolder || !AskNewFolder(folder) || folder.trimmed().isEmpty())
        return;
    folder = QDir::cleanPath(folder.trimmed());
    if (QDir::isRelativePath(folder))
        folder = QDir(SelectedFolder()).filePath(folder);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = ForceFoldersRecorded(folder, FCreated);
    if (made) {
        FTree->Reload();
        SelectFolder(folder);
    }
    QApplication::restoreOverrideCursor();
    FTree->setFocus();
}

bool TDlgDatenVerzeichnis::CheckChosen()
{
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return false;
    if (IsInProgramFolders(folder)) {
        const QStringList lines{
            QStringLiteral("Das Datei-Verzeichnis soll in einem nur für Programme vorgesehenen"),
            QStringLiteral("Dateiverzeichnis-Abschnitt erzeugt werden."),
            QString(),
            QStringLiteral("Es wäre sinnvoller das Datei-Verzeichnis nicht in einem Unterverzeichnis"),
            QStringLiteral("von \"..\\Programme\\..\" zu erzeugen."),
            QString(),
            QStringLiteral("Soll das Datei-Verzeichnis dennoch in "),
            QStringLiteral("\"%s\""),
            QStringLiteral("erzeugt werden?"),
        };
        if (Message(QStringLiteral("Warnung!"), mtWarning, lines, folder, true) != mrYes)
            return false;
    }
    if (!IsUsableDataFolder(folder)) {
        const QStringList lines{
            QStringLiteral("Das von Ihnen ausgewählte Datei-Verzeichnis"),
            QStringLiteral("\"%s\""),
            QStringLiteral("ist nicht leer!"),
            QString(),
            QStringLiteral("Bitte wählen Sie ein anderes Datei-Verzeichnis aus."),
        };
        Message(QStringLiteral("Verzeichnis nicht leer!"), mtError, lines, folder, false);
        return false;
    }
    return true;
}

void TDlgDatenVerzeichnis::done(int result)
{
    if (result == QDialog::Accepted && !CheckChosen())
        return;
    QDialog::done(result);
}

void TDlgDatenVerzeichnis::KeepOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window frame is known only once the window is shown; before, it counts as none.
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize fits(available.width() - frameExtra.width(), available.height() - frameExtra.height());
    const QSize wanted = size().boundedTo(fits).expandedTo(minimumSize());
    if (wanted != size())
        resize(wanted);
    const QSize outer = size() + frameExtra;
    const int x =
        std::clamp(pos().x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width()));
    const int y =
        std::clamp(pos().y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != pos())
        move(x, y);
}

void TDlgDatenVerzeichnis::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    KeepOnScreen();
    // Once more when the window manager has put its frame around the dialog.
    QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
}

bool TDlgDatenVerzeichnis::Execute(QString& folder, bool showNotice)
{
    FNotice->setVisible(showNotice);
    adjustSize();
    CenterOnMainForm(this);
    KeepOnScreen();
    ForceFoldersRecorded(folder, FCreated);
    SelectFolder(folder);
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        folder = WithSlash(SelectedFolder());
    RemoveCreatedFolders(FCreated, ok ? folder : QString());
    FCreated.clear();
    return ok;
}
