#pragma once
// What the help tests share: the help folder of the sources, the page last shown (relative to
// it), the visible help viewer, F1 pressed in an input of a window, the help set-up as the
// program makes it at its start (pages and the build's search index) with its end, and input as
// the window system delivers it.
#include "BuildPaths.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

namespace HelpTest {

inline const QString HelpFolder = QStringLiteral(TAFELWERK_RESOURCE_DIR "/help");

inline QString Shown()
{
    return QDir(HelpFolder).relativeFilePath(LastHelpPage());
}

inline THelpViewer* Viewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

inline void PressF1(QWidget* focus)
{
    QApplication::setActiveWindow(focus->window());
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
}

inline void StartHelp()
{
    StartExtDlgUnit();
    SetApplicationHelpFile(HelpFolder);
    SetApplicationHelpSearchIndex(QStringLiteral(TAFELWERK_DATA_DIR "/Hilfe-Suche.txt"));
    StartHelpUnit();
}

inline void EndHelp()
{
    EndHelpUnit();
    SetApplicationHelpFile(QString());
    SetApplicationHelpSearchIndex(QString());
}

// Input as the window system delivers it: to the window, which drops it while a modal dialog
// blocks that window (QTest's widget events would reach the widget all the same).
inline void ClickOnScreen(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, at));
}

inline void KeyOnScreen(QWidget* window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key);
}

inline void TypeOnScreen(QWidget* window, const char* text)
{
    for (; *text; ++text)
        QTest::keyClick(window->windowHandle(), *text);
}

// Whether the help window takes keys: Page Down moves its page down, Page Up back to the top.
inline bool TakesKeys(THelpViewer& viewer)
{
    QScrollBar* bar = viewer.Browser()->verticalScrollBar();
    bar->setValue(0);
    viewer.Browser()->setFocus();
    KeyOnScreen(&viewer, Qt::Key_PageDown);
    const bool down = bar->value() > 0;
    KeyOnScreen(&viewer, Qt::Key_PageUp);
    return down && bar->value() == 0;
}

} // namespace HelpTest
