#include "platform/help/HelpViewer.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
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

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(FBrowser);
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
