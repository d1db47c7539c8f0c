#pragma once
// The program's help: requests from forms, help buttons and the F1 key open the program's
// help pages, HTML files below the help folder, in the help viewer (or the desktop's browser).
// A page that does not exist shows nothing and is no error.
#include <QString>

class QObject;
class QUrl;
class QWidget;

// Help context numbers of controls and forms; 0 means none.
void SetHelpContext(QWidget* widget, int context);
int HelpContextOf(const QWidget* widget);
// The context of the widget or of its nearest parent that has one; 0 when none has.
int NearestHelpContext(const QWidget* widget);
// Help keywords of controls and forms: a page name (a topic, see HelpTopicFile), used where a
// window shares its context number with another window but has its own page or section. F1 asks
// the nearest widget that has a keyword or a context; a widget with both is asked for its keyword.
// Where no widget up from the focus has either, F1 shows the contents.
void SetHelpKeyword(QWidget* widget, const QString& keyword);
QString HelpKeywordOf(const QWidget* widget);

// The application's help folder (the program's help file). Set by the central start.
void SetApplicationHelpFile(const QString& folder);
QString ApplicationHelpFile();
// The word index of the help pages that the help viewer searches (made by the build); empty or
// unreadable: the viewer offers no search. Set by the central start.
void SetApplicationHelpSearchIndex(const QString& file);
QString ApplicationHelpSearchIndex();

// The page a topic names: <help>/html/<topic>.htm; ".htm" is not added twice. A topic may name a
// section of its page: "page#anchor" or "page.htm#anchor" give <help>/html/page.htm#anchor.
QString HelpTopicFile(const QString& helpFile, const QString& topic);
// The page of a help context, from the context table <help>/alias.txt ("number=page" lines,
// the page relative to the help folder); empty when the table has no such context.
QString HelpContextFile(const QString& helpFile, int context);

// The requests. Each returns true when a page was shown.
bool ApplicationHelpContext(int context);
bool ApplicationHelpJump(const QString& topic);
bool ApplicationHelpKeyword(const QString& keyword);
bool ApplicationHelpShowTableOfContents();

// Where pages are shown: the program's help viewer (default) or the desktop's browser.
extern bool HelpInDesktopBrowser;
// The page last shown (for tests and the viewer's title); empty before the first.
QString LastHelpPage();

// Start and end of the help unit: installs the F1 handling; the end closes the help windows.
void StartHelpUnit();
void EndHelpUnit();
