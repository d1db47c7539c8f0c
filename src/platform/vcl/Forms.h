#pragma once
// The windows that placement helpers refer to: the program's main window, the active window and
// the screen.
//
// The active window in the sense of the program's forms (ActiveForm) is the one a new dialog or
// message belongs to: its owner, and the window it is centred on. A window that only stands beside
// the program's windows (the help window) is marked so (MarkStandsAside) and is never that window,
// nor is any window inside it: while it has the focus, a dialog or message belongs to the window it
// stands beside. A dialog made the child of the help window would block the help, and the help,
// passing to the dialog that blocks it, would become a child of its own child.
#include "platform/vcl/Types.h"

#include <exception>

class QWidget;

// The program's main window: the one that registered itself, else the first visible
// QMainWindow; nullptr when there is none.
QWidget* MainForm();
void SetMainForm(QWidget* form);

// The owner of a new dialog or message: the window that has the keyboard focus; where that is a
// window standing aside or a window inside one, the modal dialog that runs (the innermost), else
// the main window. nullptr when no window of the program has the focus.
QWidget* ActiveForm();

// Marks the window as one that stands beside the program's windows and never owns a dialog or
// message. The mark lives with the window.
void MarkStandsAside(QWidget* window);
// Whether the widget is a marked window or lies inside one: it or one of its parents, across
// windows, is marked.
bool StandsAside(const QWidget* widget);

// The primary screen in pixels, (0, 0, width, height) for a single screen.
TRect ScreenRect();

// The application's handler of an error that a handler of a window event or a timer raised and
// nobody caught: the program installs its error dialog; until then the error goes to the log.
using TApplicationExceptionHandler = void (*)(const std::exception& error);
void SetApplicationExceptionHandler(TApplicationExceptionHandler handler);
void HandleApplicationException(const std::exception& error);
