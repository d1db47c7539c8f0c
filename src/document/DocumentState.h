#pragma once
// The process-wide flags that the document model consults while it paints and edits: the
// modified flag, the printing flag and the draft ("Entwurf") view.
//
// The model never sets the printing flag or the draft view itself: the print engine and the main
// window do. The field list sets FieldDraftPaint before it paints the fields of an area, from
// DraftActive(), and every field's paint step reads it. The rest of the editing state (the
// selection, the undo snapshots and the save marker) belongs to the document object
// (document/LayoutDokument.h).

// Set after every change of the document by whatever changed it; cleared when the document
// equals its file again: after a save, an open or a new document, and after an undo back to
// the saved state (the document object's save marker decides, see TLayoutDokument).
extern bool DocumentModified;

// Set while a print job runs and while the preview picture of a document is painted: fields
// then paint as printed, without editing aids and without the draft view.
extern bool PrintingActive;

// The main window shows the draft view ("Entwurf"): every field draws a silver box with its
// type name instead of its content, unless something is printed.
extern bool DraftViewShown;

// The draft view applies now: shown and nothing being printed.
inline bool DraftActive()
{
    return DraftViewShown && !PrintingActive;
}

// The draft flag of the field paint step, set by the field list from DraftActive() before it
// paints the fields of an area.
extern bool FieldDraftPaint;
