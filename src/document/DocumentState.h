#pragma once
// The process-wide state of the open document that the document model consults while it paints
// and edits: the modified flag, the printing flag, the draft ("Entwurf") view and the selection.
//
// The model never sets the printing flag or the draft view itself: the print engine and the main
// window do. The field list sets FieldDraftPaint before it paints the fields of an area, from
// DraftActive(), and every field's paint step reads it. The selection is the ordered list of
// selected fields; the current field is its first entry. The selection commands keep it; the
// field base only reads it (IsSoleRotatable).
#include <vector>

class TFeldBasis;

// Set after every change of the document; cleared by a successful save, by opening a document,
// by the answer No to the save question and by undoing the last snapshot.
extern bool DocumentModified;

// Set while a print job runs and while the preview picture of a document is painted: fields
// then paint as printed, without editing aids and without the draft view.
extern bool PrintingActive;

// The main window shows the draft view ("Entwurf"): every field draws a silver box with its
// type name instead of its content, unless something is printed.
extern bool DraftViewShown;

// The draft view applies now: shown and nothing being printed.
inline bool DraftActive() { return DraftViewShown && !PrintingActive; }

// The draft flag of the field paint step, set by the field list from DraftActive() before it
// paints the fields of an area.
extern bool FieldDraftPaint;

// The selected fields in selection order; the first is the current field. The fields are
// owned by the field list or their group, never by the selection.
extern std::vector<TFeldBasis*> SelectedFields;
