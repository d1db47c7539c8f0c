#pragma once
// Small helpers that the dialogs of the data sources share: buttons that close their form with a
// modal result (or only click), the help button of a help context, the message of a failed write
// of the program's own data file, and the window that owns a dialog's messages.
#include <QString>

class QPushButton;
class QWidget;
class TSeriendruckInfo;

// A push button named objectName; modalResult != 0 closes the dialog (a TModalForm or QDialog)
// with that result when clicked. cancel makes it the button that Escape clicks.
QPushButton* MakeDialogButton(QWidget* dialog, const QString& objectName, const QString& caption, int modalResult,
                              bool cancel = false);
// "&Hilfe": shows the help of the context that getContext gives when clicked (the page's
// context where it follows the page).
QPushButton* MakeHelpButton(QWidget* dialog, const QString& objectName, int context);

// Writes the program's own data file (SaveTextFile); when that fails, shows the reason (the
// source's SaveErrorMessage) and keeps the data. True when it was written or nothing was to be
// written.
bool SaveOwnDataFile(QWidget* owner, TSeriendruckInfo& source);
