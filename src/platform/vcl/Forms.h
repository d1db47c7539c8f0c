#pragma once
// The windows that placement helpers refer to: the program's main window, the active window and
// the screen.
#include "platform/vcl/Types.h"

#include <exception>

class QWidget;

// The program's main window: the one that registered itself, else the first visible
// QMainWindow; nullptr when there is none.
QWidget* MainForm();
void SetMainForm(QWidget* form);

// The window that has the keyboard focus, or nullptr.
QWidget* ActiveForm();

// The primary screen in pixels, (0, 0, width, height) for a single screen.
TRect ScreenRect();

// The application's handler of an error that a handler of a window event or a timer raised and
// nobody caught: the program installs its error dialog; until then the error goes to the log.
using TApplicationExceptionHandler = void (*)(const std::exception& error);
void SetApplicationExceptionHandler(TApplicationExceptionHandler handler);
void HandleApplicationException(const std::exception& error);
