#include "base/QlxCtrl.h"

#include "platform/help/HelpSearch.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextStream>
#include <QUrl>
#include <QVariant>
#include <QWidget>

bool HelpInDesktopBrowser = false;

namespace {

const char* const HelpContextProperty = "HelpContext";
const char* const HelpKeywordProperty = "HelpKeyword";

QString& HelpFolder()
{
    static QString folder;
    return folder;
}

QString& SearchIndexFile()
{
    static QString file;
    return file;
}

QString& LastPage()
{
    static QString page;
    return page;
}

QPointer<THelpViewer>& Viewer()
{
    static QPointer<THelpViewer> viewer;
    return viewer;
}

QString ContentsFile(const QString& helpFile)
{
    return QDir::cleanPath(helpFile + QStringLiteral("/index.htm"));
}

// Shows an existing page; a missing one shows nothing. A page named "file#anchor" (an alias entry
// pointing into a page) opens at that anchor; a file whose own name holds "#" is taken whole.
bool ShowPage(const QString& page)
{
    QString file = page;
    QString anchor;
    if (const qsizetype hash = page.lastIndexOf(QLatin1Char('#')); hash >= 0 && !QFileInfo(page).isFile()) {
        file = page.left(hash);
        anchor = page.mid(hash + 1);
    }
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    LastPage() = page;
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    if (HelpInDesktopBrowser)
        return QDesktopServices::openUrl(url);
    if (!Viewer()) {
        Viewer() = new THelpViewer();
        // F1 in the help window explains the help window.
        SetHelpKeyword(Viewer(), QStringLiteral("Hilfe-benutzen"));
        Viewer()->SetSearchIndex(ReadHelpIndex(SearchIndexFile()), ApplicationHelpFile());
    }
    const QString contents = ContentsFile(ApplicationHelpFile());
    Viewer()->ShowPage(url, QFileInfo(contents).isFile() ? QUrl::fromLocalFile(contents) : QUrl());
    return true;
}

// F1 asks for the help of the focused control, or of the nearest parent within its window that
// has a keyword or a context; where none has, the contents are shown: F1 never does nothing. A
// dialog's help never comes from the window that owns it (the data folder dialog of the first
// start does not show the page of the main window behind it).
//
// The walk goes from a widget to its parent and stops at a window, except at a popup (an open
// combo box list, a completer's list, a context menu) or a tooltip: that one stands for the
// control that opened it, its parent or, for a completer's list, which has none, the input it
// passes its focus to. So F1 in an open list asks the dialog of the list's combo box.
QWidget* NextInHelpWalk(const QWidget* widget)
{
    if (!widget->isWindow())
        return widget->parentWidget();
    if (widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
        return nullptr;
    if (QWidget* opener = widget->parentWidget())
        return opener;
    QWidget* input = widget->focusProxy();
    return input && !widget->isAncestorOf(input) ? input : nullptr;
}

class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key reaches the window system's window first, then the focused widget of that window
        // and, while not consumed, that widget's parents: it is answered at the focused widget.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            for (auto* widget = static_cast<QWidget*>(watched); widget; widget = NextInHelpWalk(widget)) {
                if (const QString keyword = HelpKeywordOf(widget); !keyword.isEmpty()) {
                    ApplicationHelpKeyword(keyword);
                    return true;
                }
                if (const int context = HelpContextOf(widget)) {
                    ApplicationHelpContext(context);
                    return true;
                }
            }
            ApplicationHelpShowTableOfContents();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<THelpKeyFilter>& KeyFilter()
{
    static QPointer<THelpKeyFilter> filter;
    return filter;
}

} // namespace

void SetHelpContext(QWidget* widget, int context)
{
    if (widget)
        widget->setProperty(HelpContextProperty, context);
}

int HelpContextOf(const QWidget* widget)
{
    return widget ? widget->property(HelpContextProperty).toInt() : 0;
}

int NearestHelpContext(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const int context = HelpContextOf(widget))
            return context;
    }
    return 0;
}

void SetHelpKeyword(QWidget* widget, const QString& keyword)
{
    if (widget)
        widget->setProperty(HelpKeywordProperty, keyword);
}

QString HelpKeywordOf(const QWidget* widget)
{
    return widget ? widget->property(HelpKeywordProperty).toString() : QString();
}

void SetApplicationHelpFile(const QString& folder)
{
    HelpFolder() = folder;
}

QString ApplicationHelpFile()
{
    return HelpFolder();
}

void SetApplicationHelpSearchIndex(const QString& file)
{
    SearchIndexFile() = file;
}

QString ApplicationHelpSearchIndex()
{
    return SearchIndexFile();
}

QString HelpTopicFile(const QString& helpFile, const QString& topic)
{
    QString page = topic.trimmed();
    QString anchor;
    if (const qsizetype hash = page.indexOf(QLatin1Char('#')); hash >= 0) {
        anchor = page.mid(hash);
        page.truncate(hash);
    }
    if (page.isEmpty() || helpFile.trimmed().isEmpty())
        return {};
    if (!page.endsWith(QLatin1String(".htm")))
        page += QLatin1String(".htm");
    return QDir::cleanPath(helpFile.trimmed() + QStringLiteral("/html/") + page) + anchor;
}

QString HelpContextFile(const QString& helpFile, int context)
{
    QFile table(helpFile + QStringLiteral("/alias.txt"));
    if (context == 0 || !table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        bool ok = false;
        const int number = line.left(equals).trimmed().toInt(&ok);
        if (ok && number == context)
            return QDir::cleanPath(helpFile + QLatin1Char('/') + line.mid(equals + 1).trimmed());
    }
    return {};
}

bool ApplicationHelpContext(int context)
{
    return ShowPage(HelpContextFile(ApplicationHelpFile(), context));
}

bool ApplicationHelpJump(const QString& topic)
{
    return ShowPage(HelpTopicFile(ApplicationHelpFile(), topic));
}

bool ApplicationHelpKeyword(const QString& keyword)
{
    // A keyword naming a page opens it; otherwise the contents are shown.
    if (ShowPage(HelpTopicFile(ApplicationHelpFile(), keyword)))
        return true;
    return ApplicationHelpShowTableOfContents();
}

bool ApplicationHelpShowTableOfContents()
{
    if (ApplicationHelpFile().isEmpty())
        return false;
    return ShowPage(ContentsFile(ApplicationHelpFile()));
}

QString LastHelpPage()
{
    return LastPage();
}

void StartHelpUnit()
{
    if (!KeyFilter() && qApp) {
        KeyFilter() = new THelpKeyFilter(qApp);
        qApp->installEventFilter(KeyFilter());
    }
}

void EndHelpUnit()
{
    delete Viewer();
    Viewer() = nullptr;
    delete KeyFilter();
    KeyFilter() = nullptr;
}
