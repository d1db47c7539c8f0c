#pragma once
// The layout document file (".twl"): the whole document in one file, its preview picture for
// the open dialog, saving through a temporary file with an optional backup copy, the list of
// recently saved documents ("History"), and the open, save and save-question commands.
//
// File: typed values (base/TypedStream.h), then untagged side data:
//   String "@@TWK-TWL@@", Integer major version (19), Integer minor version (27) when the major
//   version is 17 or more (older files: minor := major);
//   from major 13: Boolean True + binary block with a PNG of the first label at half size
//   (Boolean False: no preview), the texture list, the structure list (minor 25 on), the
//   memory pictures (minor 21 on);
//   the sheet record, the field list, then the side data of the fields (document/Felder.h).
// The writer always writes the newest form; the versions being read are set from the header
// and stay set after the open, also after a refused file. A file that is not a layout, comes
// from a newer program or holds a sheet record that does not read is refused ("Falsche
// Layout-Version"); an error of any reader gives "Fehler in Layout-Datei!". Either way the
// field list is emptied and the document has no name. The file is untrusted input: every
// reader checks counts and lengths against what remains before it allocates.
//
// Saving is atomic (editor/file/SaveFiles.h): the document is written to "<name>.~twl" in the
// same folder, synced, and renamed over "<name>.twl"; with the backup option the previous
// document becomes "<name>.twbak" (a hard link to it, or a copy where the file system has none,
// made as "<name>.~twbak" and renamed over the old backup). At every moment "<name>.twl" is a
// complete document, the old or the new one, and a backup that existed stays complete: the old
// one until the previous document replaces it. The modified flag is cleared only after the
// final rename.
#include "base/ExtDlg.h"
#include "document/LayoutBlatt.h"
#include "editor/file/SaveFiles.h"
#include "platform/vcl/SysUtils.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QIODevice;
class QMenu;
class TLayoutDokument;

inline constexpr QStringView LayoutFileMagic = u"@@TWK-TWL@@";
inline const QString LayoutExtension = QStringLiteral(".twl");
inline const QString LayoutTempExtension = QStringLiteral(".~twl");
inline const QString LayoutBackupExtension = QStringLiteral(".twbak");
inline const QString LayoutBackupTempExtension = QStringLiteral(".~twbak");
inline constexpr int LayoutFileMajor = 19;
inline constexpr int LayoutFileMinor = 27;

enum class TLayoutReadResult {
    Read,
    Refused, // not a layout, from a newer program, or a sheet record that does not read
    Damaged, // a reader raised an error
};

// Reads a whole document from the device into the document object (its fields are emptied
// first, its sheet is read all or nothing). The progress hook gets the reader's position after
// each part of the header.
TLayoutReadResult ReadLayoutDocument(QIODevice& device, TLayoutDokument& document,
                                     const std::function<void(qint64 position)>& progress = {});
// Writes the whole document: the used pictures and structures are marked first; the preview
// painter draws the first label. step is called after the preview and each pool.
void WriteLayoutDocument(QIODevice& device, TLayoutDokument& document, const TLayoutBlatt::TLabelPainter& preview,
                         const std::function<void()>& step = {});
// Writes "<documentPath>.twl" through the temporary file; with backup the previous file
// stays as "<documentPath>.twbak" (else an existing backup is left alone). A failure raises
// EInOutError (EWriteError from the document's writers) with its German message; the previous
// document and its backup are untouched. The file steps go through files.
void WriteLayoutFile(const QString& documentPath, TLayoutDokument& document, const TLayoutBlatt::TLabelPainter& preview,
                     bool backup, const std::function<void()>& step = {}, TSaveFiles& files = FileSystemSaveFiles());

// The file a name chosen in the save dialog stands for: the name as typed with the layout
// extension added, unless it already ends in it (in any case; then written in lower case).
// Dots inside the name belong to it ("Saft 0.7 l" -> "Saft 0.7 l.twl").
QString LayoutSaveFileName(const QString& chosen);

// The message of a save that failed: the document's name and the error's text as placeholders.
QStringList SaveFailedLines();

// The error of a preview that cannot be shown.
class EInvalidLayoutPreview : public Exception {
public:
    using Exception::Exception;
};
// The preview picture at the front of a layout file: "Unbekannter Inhalt" for another file,
// "Frühere Datei-Version" below major version 13, "Kein Image vorhanden" without a picture,
// "Fehler beim Lesen des Images" when it does not decode.
QImage ReadLayoutPreview(QIODevice& device);
// The same from a file; a null picture when it has none.
QImage LayoutPreviewOfFile(const QString& fileName);

// The recent-files entry of a document path (without extension): its bare name when the
// document lies directly in the layouts folder, else the path.
QString HistoryEntryOf(const QString& documentPath, const QString& layoutsFolder);
// Puts an entry at the top of the list (at most four, an existing equal entry moved up).
void AddHistoryEntry(QStringList& list, const QString& entry);
constexpr int HistoryLength = 4;

// What the open and save commands ask of the user and show. The default shows the program's
// dialogs, messages and status window; tests answer on their own.
class TLayoutFileUi {
public:
    virtual ~TLayoutFileUi() = default;
    // The open dialog (with the preview of the layout under the cursor) starting in folder;
    // empty on Cancel.
    virtual QString AskOpenFileName(const QString& folder);
    // The save dialog with the proposed file name in folder; empty on Cancel.
    virtual QString AskSaveFileName(const QString& folder, const QString& proposed);
    // A message or question (lines with "%s" placeholders filled from args); the modal result.
    virtual int Message(const QString& title, TMsgDlgType type, const QStringList& lines, TBtnSystemSet buttons,
                        const QVariantList& args = {});
    // Selects the sheet's printer by name with the printer check that replaces an unusable
    // printer (and says which one it took), and the sheet's print orientation.
    virtual void SelectSheetPrinter(const TLayoutBlatt& sheet);
    // The status window; maximum 0 shows no progress bar.
    virtual void ShowStatus(const QString& text, int maximum);
    virtual void StepStatus();
    virtual void HideStatus();
};

// The document file commands of the main window.
class TLayoutFile {
public:
    TLayoutFile(TLayoutDokument& document, TLayoutFileUi& ui);

    // The document's name (file name without folder and extension; empty for a new one) and
    // path (the full path without extension).
    QString DocumentName() const;
    const QString& DocumentPath() const { return FPath; }
    void SetDocumentPath(const QString& pathWithoutExtension);
    // True while an open runs (the layout window's mouse-leave handling waits meanwhile).
    bool Opening() const { return FOpening; }

    // Opens a document: a bare name from the layouts folder, a path with ".twl", or with an
    // empty name through the open dialog (Cancel: nothing changes, false). True when read.
    bool OpenLayout(const QString& fileName);
    // Saves the document, through the save dialog with saveAs or without a name. True when
    // written. A failed write shows "Fehler beim Speichern!" with its reason and gives false: the
    // document stays open and modified (a close or another command that asked to save stops).
    bool SaveLayout(bool saveAs);
    // Asks "Änderungen speichern?" when the document is modified; true when the caller may go on.
    bool ConfirmSaveChanges();
    // Puts the document path at the top of the recent-files list (the options' "History").
    void AddToHistory(const QString& documentPath);
    // The items "Item&1" to "Item&4" of the recent-files menu: visible for each entry, caption
    // "&<n> <entry>".
    static void UpdateHistoryMenu(QMenu& menu);

    // Draws the first label for the preview picture of a save.
    TLayoutBlatt::TLabelPainter PreviewPainter;
    // The main window's parts of an open: after the document was read or refused (area, tabs,
    // actions, printer, counters), and at its end (view, undo, zoom, serial-print actions,
    // repaint).
    std::function<void(bool read)> OnDocumentRead;
    std::function<void(bool read)> OnOpenFinished;
    // The name changed (the window caption follows), the recent-files list changed.
    std::function<void()> OnNameChanged;
    std::function<void()> OnHistoryChanged;

private:
    bool ChooseSaveFile();
    void LoadSerialData();
    void Forget();

    TLayoutDokument& FDocument;
    TLayoutFileUi& FUi;
    QString FPath;
    bool FOpening = false;
};
