#pragma once
// TLayoutDokument, the open document with its editing state: the sheet (installed as the
// program's sheet while the document lives), the field list, the selection with the current
// field, the undo snapshots, the save marker, the edit buffer, and the commands that act on the
// selection. The editor owns one for the whole run; opening or starting a layout refills it in
// place. It holds no widget: the layout window and the inspector tree reach it through
// document/LayoutView.h and document/FieldTree.h.
//
// Document data. A whole document in memory or after a file's header is the sheet record, the
// field list's typed data and the field list's side data (document/Felder.h). An undo snapshot
// is exactly that, taken before every change (PushUndo) and restored by PopUndo; the sheet is
// read all or nothing, and a sheet record that does not read stops the restore before any field
// is touched.
//
// Modified flag and save marker. The flag (document/DocumentState.h) is set by whatever changes
// the document; the document object counts the states the document passes through and knows
// which one was saved last (MarkSaved). Undoing to a snapshot sets the flag exactly when that
// snapshot's state is not the saved one, so that undoing behind a save, or only part of a long
// series of edits, never hides unsaved changes. A snapshot dropped unused (a cancelled dialog)
// gives back its state.
//
// Areas after a restore. Reading document data (an undo, an open) may free the sheet's label
// areas and make new ones. The document then takes its shown area anew, by its place on the
// sheet (the area of the same index, area 0 when that index is gone, none for the whole sheet),
// and calls OnDataReplaced, where the window takes its tabs and its current area anew: nothing may
// keep an area pointer across a read.
//
// Edit commands. Each pushes its snapshot before it changes anything (moves and resizes by keys
// or drags push one per sequence, until EndSequence) and sets the modified flag; the names are
// the undo hints. The edit buffer keeps the fields it holds as self-contained records (with their
// pictures and objects), so that it survives opening another layout and pastes into it.
//
// Field clipboard. Copied fields travel on the system clipboard as records on the typed value
// stream under one of two private MIME types: the common format of the maker's programs, or the
// product format when any copied field takes content from data sources. The product format
// belongs to the data-source subsystem, which registers it at its start
// (RegisterProductClipFormat); until then the common format carries everything. Clipboard data
// comes from other processes and is read as untrusted.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "document/FieldSelection.h"
#include "document/Felder.h"
#include "document/UndoStack.h"

class QIODevice;
class TFieldTree;
class TLayoutBereich;
class TLayoutBlatt;
class TLayoutView;

// The commands that line the selected fields up with the current field.
enum class TAlignCommand {
    Left,       // "Linksbündig ausrichten"
    HCenter,    // "Horz. zentrieren"
    Right,      // "Rechtsbündig ausrichten"
    Top,        // "Nach oben ausrichten"
    VCenter,    // "Vert. zentrieren"
    Bottom,     // "Nach unten ausrichten"
    SameWidth,  // "Gleiche Breite"
    SameHeight, // "Gleiche Höhe"
};
QString AlignCommandName(TAlignCommand command);

// The anchoring operations of the fields (TFeldBasis::AlignLeft ...).
enum class TAnchorCommand { Left, HCenter, Right, Top, VCenter, Bottom };

// The product clipboard format ("KMZ: TWK-Field" as a MIME type); empty until registered.
void RegisterProductClipFormat(const QString& mimeType);
QString RegisteredProductClipFormat();

class TLayoutDokument {
public:
    // An empty document with a sheet of the default format, installed as the program's sheet.
    explicit TLayoutDokument(TLayoutView* view = nullptr, TFieldTree* tree = nullptr);
    // Puts back the sheet that was installed before.
    ~TLayoutDokument();
    TLayoutDokument(const TLayoutDokument&) = delete;
    TLayoutDokument& operator=(const TLayoutDokument&) = delete;

    TLayoutBlatt& Sheet() const { return *FSheet; }
    TFelder& Felder() { return FFelder; }
    const TFelder& Felder() const { return FFelder; }
    TFieldSelection& Selection() { return FSelection; }
    const TFieldSelection& Selection() const { return FSelection; }
    const TUndoStack& Undo() const { return FUndo; }

    TLayoutView* View() const { return FView; }
    void SetView(TLayoutView* view);
    void SetTree(TFieldTree* tree) { FFelder.SetTree(tree); }
    // The area the layout window shows (selection marks are drawn only there).
    TLayoutBereich* ShownArea() const { return FShownArea; }
    void SetShownArea(TLayoutBereich* area);
    // While on, edits erase and redraw the fields' edit outlines instead of hiding the marks.
    bool DragOutline() const { return FDragOutline; }
    void SetDragOutline(bool on) { FDragOutline = on; }

    // --- modified flag and save marker --------------------------------------------------------
    bool Modified() const;
    void SetModified();
    // The document now equals its file: saved, opened or newly started. Clears the flag.
    void MarkSaved();

    // --- document data ----------------------------------------------------------------------------
    // Sheet record, fields, side data, from the device's position on.
    void WriteDocumentData(QIODevice& device) const;
    // Replaces the sheet and the fields from the device. A sheet record that does not read
    // raises the read error with the sheet's message and changes nothing; an error among the
    // fields leaves the fields read so far. The inspector tree is rebuilt and the shown area
    // taken anew in every case, then OnDataReplaced is called.
    void ReadDocumentData(QIODevice& device);
    // Called after every read of document data (undo, open), also after a failed one.
    std::function<void()> OnDataReplaced;
    QByteArray DocumentSnapshot() const;

    // --- undo -------------------------------------------------------------------------------------
    // A snapshot labelled with the action that is about to change the document. A failure
    // while writing it propagates and adds no entry.
    void PushUndo(const QString& action);
    // Restores the newest snapshot and removes it (nothing on an empty stack). The selection
    // is emptied and the current field forgotten first. A failure propagates and keeps the entry.
    void PopUndo();
    // Removes the newest snapshot unused: the action did not happen.
    void DropLastUndo();
    void DropOldestUndo();
    void ClearUndo();
    int UndoCount() const { return FUndo.Count(); }
    QString UndoActionName() const { return FUndo.NewestAction(); }

    // --- moving and resizing (one snapshot per sequence) ----------------------------------------
    void MoveSelection(float dx, float dy, bool withUndo);
    // Keys: SetWidth(width + dw), SetHeight(height + dh).
    void ResizeSelection(float dw, float dh, bool withUndo);
    // Drags: ResizeBy(edges, dx, dy).
    void ResizeSelectionBy(float dx, float dy, int edges);
    void RotateCurrent(double radians);
    // A key sequence or a drag ended: the next move or resize takes a new snapshot.
    void EndSequence();
    // Only the move sequence, or only the resize sequence, ends (switching between the two
    // within one key press starts a new snapshot).
    void EndMoveSequence() { FPositionPushed = false; }
    void EndResizeSequence() { FSizePushed = false; }
    // Whether the running move or resize sequence has its snapshot, and taking such a state
    // back (a key repeat whose press came late continues the sequence it belongs to).
    bool MoveSequenceRuns() const { return FPositionPushed; }
    bool ResizeSequenceRuns() const { return FSizePushed; }
    void ResumeSequences(bool move, bool resize)
    {
        FPositionPushed = move;
        FSizePushed = resize;
    }

    // --- edit buffer and removal ----------------------------------------------------------------
    void ClearBuffer();
    int BufferCount() const { return FBufferCount; }
    void CopySelectionToBuffer();
    void CutSelection();
    void DeleteSelection();
    // Copies of the buffered fields, 2 mm right and down when pasted into their own area; into
    // the target area when one is given, else each into its own.
    void PasteFromBuffer(TLayoutBereich* target);
    void DuplicateSelection();
    // count copies of every selected field side by side (across) or one below the other, gap
    // between them, as many as fit the area. Answers whether fewer fitted; fitted receives the
    // smallest number of copies made for a field.
    bool CloneSelection(int count, bool across, float gap, int& fitted);
    // Frees the fields of the area with that index (the sheet lost that label kind).
    void DeleteFieldsInArea(int areaIndex);

    // --- aligning ---------------------------------------------------------------------------------
    void AlignSelection(TAlignCommand command);
    // Moves the selection as one block to the middle of the current field's usable rectangle.
    void CentreInArea(bool horizontal);
    // Spreads the fields so that the gaps between them are equal.
    void EqualSpacing(bool horizontal);
    void AnchorSelection(TAnchorCommand command, bool alsoText);
    void AutoSizeSelection(bool width);

    // --- field clipboard --------------------------------------------------------------------------
    // Puts the selected fields (but top-level object fields) on the clipboard.
    void CopySelectionToClipboard();
    // Pastes fields from the clipboard into the target area (each into its own without one),
    // selected. False when the clipboard holds no fields. A damaged record raises the read
    // error; the fields pasted before it stay, selected and undoable, and the document is
    // modified.
    bool PasteFromClipboard(TLayoutBereich* target);

private:
    quint64 NewStateId() { return ++FLastStateId; }
    // "T suffix" for a single selected field, else the name for several.
    QString SelectionActionName(const QString& suffix, const QString& several) const;
    // Pushes the snapshot of a sequence once.
    void PushSequenceUndo(bool& flag, const QString& action);
    void HideMarksForEdit();
    // The fields the align commands work on: the current field, then the selection from its
    // second entry on.
    std::vector<TFeldBasis*> AlignTargets() const;
    // The fields the anchor commands work on: the current field alone, or every selected field
    // in its area.
    std::vector<TFeldBasis*> AnchorTargets() const;
    // Appends the field with a tree node; answers it.
    TFeldBasis* AddField(std::unique_ptr<TFeldBasis> field);
    // Frees a field of the list (out of the selection first).
    void FreeField(TFeldBasis* field);
    void WriteBufferRecord(TWriter& writer, const TFeldBasis& field) const;
    // After a read: the shown area by its former index on the sheet, then OnDataReplaced.
    void RetakeAreas(int shownIndex);

    TLayoutBlatt* FPreviousSheet;
    std::unique_ptr<TLayoutBlatt> FSheet;
    TLayoutView* FView;
    TFelder FFelder;
    TFieldSelection FSelection;
    TUndoStack FUndo;
    TLayoutBereich* FShownArea = nullptr;
    bool FDragOutline = false;
    bool FPositionPushed = false;
    bool FSizePushed = false;
    // The states of the document: the current one and the one saved last.
    quint64 FLastStateId = 1;
    quint64 FStateId = 1;
    quint64 FSavedId = 1;
    // The edit buffer: Boolean True and a record per field, then False.
    QByteArray FBuffer;
    int FBufferCount = 0;
    QString FBufferTypeName;
};
