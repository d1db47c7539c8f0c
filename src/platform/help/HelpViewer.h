#pragma once
// The window that shows the program's help pages: a browser for local HTML pages with back,
// forward, contents and close. Links to other pages of the help folder open in it; links
// elsewhere go to the desktop's browser. It never loads anything from the network.
// With a word index of the pages (HelpSearch.h) it offers a search: the words typed into the
// search box list the pages that hold them, best first; a click on one shows it.
#include "platform/help/HelpSearch.h"

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);

    // Shows the page (a local file) and brings the window to the front.
    void ShowPage(const QUrl& page, const QUrl& contents);
    QUrl CurrentPage() const;
    QTextBrowser* Browser() const { return FBrowser; }

    // The word index of the pages below the help folder; pages the folder lacks are left out.
    // Without one the search box is disabled.
    void SetSearchIndex(const QList<THelpIndexPage>& index, const QString& helpFolder);
    // Lists the pages that hold the words; returns how many.
    int Search(const QString& query);

private:
    QTextBrowser* FBrowser = nullptr;
    QLineEdit* FSearch = nullptr;
    QListWidget* FHits = nullptr;
    QUrl FContents;
    QList<THelpIndexPage> FIndex;
    QString FHelpFolder;
};
