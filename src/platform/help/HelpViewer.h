#pragma once
// The window that shows the program's help pages: a browser for local HTML pages with back,
// forward, contents and close. Links to other pages of the help folder open in it; links
// elsewhere go to the desktop's browser. It never loads anything from the network.
#include <QUrl>
#include <QWidget>

class QTextBrowser;

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);

    // Shows the page (a local file) and brings the window to the front.
    void ShowPage(const QUrl& page, const QUrl& contents);
    QUrl CurrentPage() const;
    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser = nullptr;
    QUrl FContents;
};
