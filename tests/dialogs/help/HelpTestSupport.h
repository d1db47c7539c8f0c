#pragma once
// What the help tests share: the help folder of the sources, the page last shown (relative to
// it), the visible help viewer, F1 pressed in an input of a window, and the help set-up as the
// program makes it at its start (pages and the build's search index) with its end.
#include "BuildPaths.h"
#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QTest>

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

} // namespace HelpTest
