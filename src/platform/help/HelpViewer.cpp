#include "platform/help/HelpViewer.h"

#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Follows links within local files only; the rest goes to the desktop.
class TLocalBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (!name.isLocalFile() && !name.isRelative())
            return {};
        return QTextBrowser::loadResource(type, name);
    }
};

} // namespace

THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Hilfe"));
    // Dialogs and messages started while the help has the focus belong to the window it stands
    // beside (ActiveForm), never to the help.
    MarkStandsAside(this);
    resize(760, 560);

    FBrowser = new TLocalBrowser(this);
    FBrowser->setOpenLinks(false);
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = FBrowser->source().resolved(link);
        if (target.isLocalFile())
            FBrowser->setSource(target);
        else
            QDesktopServices::openUrl(target);
    });
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = FBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Hilfe") : QStringLiteral("Hilfe - ") + title);
    });

    auto* back = new QPushButton(QStringLiteral("Zurück"), this);
    auto* forward = new QPushButton(QStringLiteral("Vorwärts"), this);
    auto* contents = new QPushButton(QStringLiteral("Inhalt"), this);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(back, &QPushButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] {
        if (FContents.isValid())
            FBrowser->setSource(FContents);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    back->setEnabled(false);
    forward->setEnabled(false);

    FSearch = new QLineEdit(this);
    FSearch->setObjectName(QStringLiteral("HelpSearch"));
    FSearch->setPlaceholderText(QStringLiteral("Suchen …"));
    FSearch->setClearButtonEnabled(true);
    FSearch->setEnabled(false);
    FHits = new QListWidget(this);
    FHits->setObjectName(QStringLiteral("HelpHits"));
    FHits->hide();
    connect(FSearch, &QLineEdit::returnPressed, this, [this] { Search(FSearch->text()); });
    connect(FSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            Search(QString());
    });
    const auto open = [this](QListWidgetItem* item) {
        const QString page = item->data(Qt::UserRole).toString();
        if (!page.isEmpty())
            FBrowser->setSource(QUrl::fromLocalFile(page));
    };
    connect(FHits, &QListWidget::itemActivated, this, open);
    connect(FHits, &QListWidget::itemClicked, this, open);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(FSearch, 1);
    buttons->addWidget(close);
    auto* split = new QSplitter(this);
    split->addWidget(FHits);
    split->addWidget(FBrowser);
    split->setStretchFactor(1, 3);
    split->setSizes({220, 540});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split);
}

void THelpViewer::SetSearchIndex(const QList<THelpIndexPage>& index, const QString& helpFolder)
{
    FIndex.clear();
    FHelpFolder = QDir::cleanPath(helpFolder);
    for (const THelpIndexPage& page : index)
        if (QFileInfo(QDir(FHelpFolder).filePath(page.Page)).isFile())
            FIndex += page;
    FSearch->setEnabled(!FIndex.isEmpty());
    FSearch->setToolTip(FIndex.isEmpty() ? QString() : QStringLiteral("Wörter eingeben und die Eingabetaste drücken"));
}

int THelpViewer::Search(const QString& query)
{
    FHits->clear();
    const QList<THelpHit> hits = SearchHelpIndex(FIndex, query);
    for (const THelpHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.Title.isEmpty() ? hit.Page : hit.Title, FHits);
        item->setData(Qt::UserRole, QDir::cleanPath(QDir(FHelpFolder).filePath(hit.Page)));
    }
    if (hits.isEmpty() && !query.trimmed().isEmpty())
        new QListWidgetItem(QStringLiteral("Keine Seite gefunden."), FHits);
    FHits->setVisible(!query.trimmed().isEmpty());
    return int(hits.size());
}

namespace {

// The modal dialog the viewer goes beside: the innermost one that runs, but below a pop-up that
// runs modally (a month list) the dialog that opened it, if that runs modally: a pop-up closes as
// soon as another window comes up.
QWidget* ModalOwner()
{
    QWidget* modal = QApplication::activeModalWidget();
    while (modal && modal->windowType() == Qt::Popup) {
        QWidget* opener = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
        modal = opener && opener->isModal() ? opener : nullptr;
    }
    return modal;
}

} // namespace

void THelpViewer::ShowPage(const QUrl& page, const QUrl& contents)
{
    FContents = contents;
    FBrowser->setSource(page);
    ClosePopups();
    if (QWidget* modal = ModalOwner(); modal != this)
        SetOwner(modal);
    // The page shown takes the keys (Page Down, the arrows).
    FBrowser->setFocus();
    show();
    raise();
    activateWindow();
}

void THelpViewer::ClosePopups()
{
    // Each hidden pop-up leaves the stack of open pop-ups; a bound keeps a pop-up that would not
    // go from holding the loop.
    for (int i = 0; i < 32; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || popup == this || isAncestorOf(popup))
            return;
        popup->hide();
    }
}

void THelpViewer::SetOwner(QWidget* owner)
{
    if (owner == parentWidget())
        return;
    // Never a child of itself or of a window inside it: the parents would run in a circle.
    for (const QWidget* w = owner; w; w = w->parentWidget())
        if (w == this)
            return;
    const bool shown = isVisible();
    // A window changing its parent is hidden and gets a new window of the window system, which
    // forgets where it stood. The place the user left it at is given to the new one as the
    // program's own choice, so that the window manager keeps it rather than placing the window
    // anew; also half off the screen, where a restored saved geometry would be pulled back.
    const Qt::WindowStates state = windowState();
    const QRect place = state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? normalGeometry() : geometry();
    if (QWidget* previous = parentWidget())
        previous->removeEventFilter(this);
    setParent(owner, windowFlags() | Qt::Window);
    if (owner)
        owner->installEventFilter(this);
    if (FPlaced) {
        setGeometry(place);
        create();
        if (QWindow* window = windowHandle())
            window->setGeometry(place);
        setWindowState(state);
    }
    if (shown) {
        // Passed on at a dialog's end: the window that gets the input back keeps it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

bool THelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog that owns the viewer has ended (a dialog's modal run ends when it hides, before
    // it may be deleted with its children): the viewer goes on with the dialog that runs now.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous()) {
        QWidget* modal = ModalOwner();
        SetOwner(modal == watched || modal == this ? nullptr : modal);
    }
    return QWidget::eventFilter(watched, event);
}

bool THelpViewer::event(QEvent* event)
{
    // A dialog that runs modally has started while the viewer is open: the viewer goes on beside
    // it. Passed on once the dialog's start is through (the window system's windows may change).
    // The viewer is shown again as the dialog's child, which may put it over the dialog: the
    // dialog the user just started stays in front.
    if (event->type() == QEvent::WindowBlocked && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (QWidget* modal = ModalOwner(); modal && modal != this && isVisible()) {
                SetOwner(modal);
                if (parentWidget() == modal && modal == QApplication::activeModalWidget())
                    modal->raise();
            }
        });
    return QWidget::event(event);
}

void THelpViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THelpViewer::showEvent(QShowEvent* event)
{
    FPlaced = true;
    QWidget::showEvent(event);
}

QUrl THelpViewer::CurrentPage() const
{
    return FBrowser->source();
}
