#include "platform/help/HelpViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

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

void THelpViewer::ShowPage(const QUrl& page, const QUrl& contents)
{
    FContents = contents;
    FBrowser->setSource(page);
    show();
    raise();
    activateWindow();
}

QUrl THelpViewer::CurrentPage() const
{
    return FBrowser->source();
}
