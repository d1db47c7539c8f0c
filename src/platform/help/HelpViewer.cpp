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

THelpViewer::THelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Hilfe"));
    resize(760, 560);

    fBrowser = new TLocalBrowser(this);
    fBrowser->setOpenLinks(false);
    connect(fBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = fBrowser->source().resolved(link);
        if (target.isLocalFile())
            fBrowser->setSource(target);
        else
            QDesktopServices::openUrl(target);
    });
    connect(fBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = fBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Hilfe") : QStringLiteral("Hilfe - ") + title);
    });

    auto* back = new QPushButton(QStringLiteral("Zurück"), this);
    auto* forward = new QPushButton(QStringLiteral("Vorwärts"), this);
    auto* contents = new QPushButton(QStringLiteral("Inhalt"), this);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(back, &QPushButton::clicked, fBrowser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, fBrowser, &QTextBrowser::forward);
    connect(fBrowser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(fBrowser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] {
        if (fContents.isValid())
            fBrowser->setSource(fContents);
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
    layout->addWidget(fBrowser);
}

void THelpViewer::ShowPage(const QUrl& page, const QUrl& contents)
{
    fContents = contents;
    fBrowser->setSource(page);
    show();
    raise();
    activateWindow();
}

QUrl THelpViewer::CurrentPage() const
{
    return fBrowser->source();
}
