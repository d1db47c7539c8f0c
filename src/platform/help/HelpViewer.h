#pragma once
// The window that shows the program's help pages: a browser for local HTML pages with back,
// forward, contents and close. Links to other pages of the help folder open in it; links
// elsewhere go to the desktop's browser. It never loads anything from the network.
// With a word index of the pages (HelpSearch.h) it offers a search: the words typed into the
// search box list the pages that hold them, best first; a click on one shows it.
// Escape closes it, as "Schließen" does.
//
// Help is asked for while a modal dialog runs, and such a dialog blocks the input of every window
// but its own children. So the viewer shows its page as a child window of the modal dialog that
// runs (the innermost one when dialogs are nested), and otherwise as a window of its own. It
// outlives the dialog: when that dialog ends, the viewer passes, where it stands and as it is, to
// the dialog that runs then or becomes a window of its own again; an open viewer passes in the
// same way to a dialog that starts to run later. Its place and size stay as the user left them
// from one page to the next and from one owner to the next.
// A pop-up (an open list, a menu, the month list that runs modally) closes when the help comes up,
// as it closes when another window takes the focus: while one is open the help could not become
// the active window (the pop-up keeps the keyboard), and the keys meant for the help would go to
// the pop-up and then to the dialog beneath. The viewer stays beside the dialog that opened the
// pop-up, becomes the active window and takes the keys, its page first, until the user goes back.
// It stands aside (MarkStandsAside in platform/vcl/Forms.h): a dialog or message started while it
// has the focus belongs to the window it stands beside, not to it. It never becomes the child of
// itself or of a window inside it; such a dialog, should one run, leaves it where it is.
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

    // Shows the page (a local file) and brings the window to the front, above the modal dialog
    // that runs, if any.
    void ShowPage(const QUrl& page, const QUrl& contents);
    QUrl CurrentPage() const;
    QTextBrowser* Browser() const { return FBrowser; }

    // The word index of the pages below the help folder; pages the folder lacks are left out.
    // Without one the search box is disabled.
    void SetSearchIndex(const QList<THelpIndexPage>& index, const QString& helpFolder);
    // Lists the pages that hold the words; returns how many.
    int Search(const QString& query);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Makes the viewer a child window of owner (none: a window of its own), in the same place and
    // size, shown when it was shown. Refused for the viewer itself and a window inside it.
    void SetOwner(QWidget* owner);
    // Closes the open pop-ups of the program (not any of the viewer's own).
    void ClosePopups();

    QTextBrowser* FBrowser = nullptr;
    QLineEdit* FSearch = nullptr;
    QListWidget* FHits = nullptr;
    QUrl FContents;
    QList<THelpIndexPage> FIndex;
    QString FHelpFolder;
    bool FPlaced = false;
};
