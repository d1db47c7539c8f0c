#pragma once
// The file part of the main window (its commands are TFrmMain's, in editor/window/FrmMainFile.cpp):
// the menu "&Datei", the file buttons at the front of the main tool bar with the drop-down of
// the recent files on the open button and the drop-down of the other printers on the print
// button, and what these commands need of the window's other parts.
//
// Contract:
//   - "&Neu ..." asks to save a modified document, then runs the sheet dialog for a new layout;
//     only its OK empties the document and gives it the new sheet (cancelled, nothing changes).
//     A serial-print sheet then asks which data source to use; any other sheet drops the
//     serial-print source. The new document has no name, no undo steps and is not modified.
//   - The recent-files items "Item&1" to "Item&4" show the list "History" as "&<n> <entry>"; the
//     open button drops them down while the list is not empty. An item opens its document after
//     the save question; a document that no longer exists is reported, taken off the list, and
//     the document in the window stays as it is.
//   - "&Drucken" runs the print dialog and the job on the current printer (the built-in PDF
//     printer included) and repaints. Counters kept by the job are written back and the
//     document saved by the job itself. The drop-down prints once on another printer and
//     selects the previous printer again in every case, also when the print fails.
//   - "Drucker &einrichten..." runs the printer setup, warns about a printer that cannot be used
//     (naming the one chosen instead), rebuilds the drop-down and turns the printer to the sheet.
//   - Errors of the commands (a printer that fails, a file that cannot be written) go on to the
//     program's error handler after the window is put back in order.
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QToolBar;
class QToolButton;
class TPrintCassettes;

struct TFrmMainFileParts {
    QMenu* FileMenu = nullptr;
    // The main tool bar "TBLayout"; the file buttons come first, the other parts add theirs.
    QToolBar* ToolBar = nullptr;
    QToolButton* OpenButton = nullptr;
    QToolButton* PrintButton = nullptr;
    // The recent files ("Item&1" .. "Item&4", tags 1 to 4 as their data).
    QMenu* HistoryMenu = nullptr;
    // "Drucken auf <name>" for the other printers (their index as data), then the setup.
    QMenu* PrinterMenu = nullptr;
    QAction* PrinterSetup = nullptr;
    // "&Drucker-Info" of the help menu.
    QAction* PrinterInfo = nullptr;

    // --- lent by the other parts of the window; each is optional -------------------------------
    // Serial-print data can be printed (default: the serial-print source has fields).
    std::function<bool()> SerialAvailable;
    // The data-source page of the data panel is shown (default: no).
    std::function<bool()> DataPageActive;
    // The chosen cassettes of video labels as the current data source loads them (default: none,
    // which offers no video labels).
    std::function<TPrintCassettes*()> Cassettes;
    // The serial-print commands a new serial-print layout offers, and the data panel's
    // "Seriendruck" page; the serial-print actions after a new layout.
    std::function<void()> ChooseExistingSource;
    std::function<void()> NewSource;
    std::function<void()> ShowSerialPage;
    std::function<void()> SerialActionsChanged;
    // The enabling of the edit commands after a new layout.
    std::function<void()> EditActionsChanged;
    // A question with the program's own buttons; the answer is the button's position (1, 2, …),
    // anything else when it was closed. Default: the program's message dialog.
    std::function<int(const QString& title, const QStringList& lines, const QStringList& buttons)> Ask;
    // Called with the printer setup dialog before it shows.
    std::function<void(QDialog&)> OnPrinterSetupShown;
};
