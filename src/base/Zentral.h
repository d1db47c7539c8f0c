#pragma once
// The central unit: process-wide values of the program's central start, and services that the
// editor, the dialogs and the readers share.
#include "platform/gdiplus/GpBase.h"
#include "platform/vcl/SysUtils.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <exception>

class QWidget;
class TExtDialog;

// The layout versions the program writes.
extern int ProgMajorVersion;
extern int ProgMinorVersion;

// The versions of the data being read; every record reader chooses the layout of its record by
// them. The layout document reader sets them from the file header; undo restore and clipboard
// paste set them to the program's own. Nothing resets them after a read. 0 until set.
extern int ReadMajorVersion;
extern int ReadMinorVersion;

// Sets the versions being read to the program's own (for data the program wrote itself in this
// run: undo snapshots, the field clipboard).
void UseProgramReadVersions();

// ---------------------------------------------------------------------------------------------
// Services shared by the editor, the dialogs and the readers.


// Memory ran out.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

// The system's resources (windows, device contexts, fonts) ran out.
class EOutOfResources : public EOutOfMemory {
public:
    using EOutOfMemory::EOutOfMemory;
};

// Hooks that the higher units fill at their start: which errors are the table errors of the
// data sources and the errors of the printer object, and what the printer object says.
extern bool (*IsTableErrorProc)(const std::exception& error);
extern bool (*IsPrinterErrorProc)(const std::exception& error);
extern QString (*SelectedPrinterNameProc)();
extern bool (*HasCurrentPrinterProc)();
extern bool (*HasRealPrinterProc)();

// The text of an error: the program's own message, else the library's text.
QString ExceptionText(const std::exception& error);

// The values that the error dialog's placeholders are filled with, by the error's class: the
// message with the reason and an advice; for a printer error the printer's name, the message
// and the advice for a network printer.
QVariantList ExceptionMessageArgs(const std::exception& error);
// Shows the error through the caller's dialog.
void ShowExceptionMessage(TExtDialog& dialog, const std::exception& error);
// The program's error report, for errors that end an action of a window (a button's work):
// the main window puts its error dialog here; until then a message of its own shows the error
// with ShowExceptionMessage.
extern void (*ApplicationErrorProc)(const std::exception& error);
void ShowApplicationError(const std::exception& error);
// A picture file the user chose to add that was turned away (too large, unreadable, no picture):
// an error message owned by owner with the reason, which names the file, and that nothing was
// added; no advice to end the program, for nothing went wrong in it.
void ShowPictureFileRefused(QWidget* owner, const std::exception& reason);

// The values of the printer warning: the selected printer's name and what happens now; empty
// when the current printer is usable. With chooseOther another usable printer is selected.
QVariantList PrinterWarningArgs(bool chooseOther);
// Shows the printer warning through the dialog when the current printer is not usable.
void ShowPrinterWarning(TExtDialog& dialog, bool chooseOther);

// A colour that stands out on the colour (Windows layout, red in the lowest byte): opaque white
// on dark colours, opaque grey on light ones.
ARGB ContrastARGB(std::uint32_t color);
// The panel's background becomes white under a dark font colour, grey under a light one.
void SetContrastBackground(QWidget* panel);

// "Fett", "Kursiv", "Fett Kursiv", "Unterstrichen", "Durchgestrichen", else "Standard".
QString FontStyleText(int Style);

class TStrings;
// Clears the strings and adds the caption of each of the styles regular, bold, italic and bold
// italic (style bits 0 to 3) that the installed family offers, with the style bits as the
// object; a family that offers none (or is not installed) gives the single line "Standard"
// without object.
void ListFontStyles(const QString& fontName, TStrings& strings);

// Position (0 to 17) of the colour among the named standard colours 1 to 18; -1 when absent.
int IndexOfStdColor(std::int32_t color);

// Moves the files of a folder into another (created with its parents), resetting the status
// window's progress to their number, then removes the source folder. True when it was removed.
bool MoveFolder(const QString& sourceFolder, const QString& targetFolder);

// Splits dropped files, last to first, into pictures (.jpg .jpeg .png .tif .tiff .bmp) and
// metafiles (.wmf .emf) by their extension in any letter case; other files are left out.
// True when either list is not empty.
bool SplitPictureFiles(const QStringList& fileNames, QStringList& pictures, QStringList& metafiles);

// ---------------------------------------------------------------------------------------------
// Central start: the shared data of drawing and dialogs, prepared before the first window.

class QImage;

// Names of the installed outline font families of the symbol character set, sorted; a family
// that is installed under names differing only in letter case is listed once.
extern QStringList SymbolFonts;
// Fills SymbolFonts; without a screen (no GUI application) raises EOutOfResources
// "Systemressourcen erschöpft.".
void FillSymbolFontList();
// The symbol families of a family list, as FillSymbolFontList takes them.
struct TSymbolFontCandidate {
    QString Name;
    bool Symbol = false;
};
QStringList SymbolFontNames(const QList<TSymbolFontCandidate>& families);

// The pictures of the font family classes shown by the font name lists, by class: decorative,
// modern, roman, script, swiss, symbol and any.
enum TFontFamilyPicture { ffpDecorative, ffpModern, ffpRoman, ffpScript, ffpSwiss, ffpSymbol, ffpDontCare };
constexpr int FontFamilyPictureCount = 7;
const QImage& FontFamilyBitmap(TFontFamilyPicture which);

// The clipboard format of copied fields that the maker's programs share, "KMZ: ZRW-Field", as
// the private MIME type under which it is put on the clipboard.
extern const QString CommonFieldClipFormatName;
extern QString CommonFieldClipFormat;

// Filled by the units that own them, before the central start runs; the start calls them.
// Loads a pool of tiling pictures from a folder, with the file extensions given.
extern void (*LoadTexturePoolProc)(const QString& folder, const QStringList& extensions);
extern void (*LoadStructurePoolProc)(const QString& folder, const QStringList& extensions);
// Creates the one scanner object under the product's name and version; frees it.
extern void (*CreateScannerProc)(const QString& productName);
extern void (*FreeScannerProc)();

// The start of the unit (runs once; a second call does nothing): the help file, the folder and
// version globals with the first-start copy of the shared folders (CentralStartFolders), the
// texture and structure pools, the cursors 200 and 202 to 205, the scanner object, the symbol
// fonts, the font family pictures and the field clipboard format. The product values
// (ProductInfo) must be set before. The end frees what the start made.
void ZentralStart();
void ZentralEnd();

// Maintenance mode, in which the standard label sheets of the catalogue may be changed: the
// setting "Wartungsmodus" of section "Main" in the options file (1 on; off when absent).
bool IsMaintenanceMode();
