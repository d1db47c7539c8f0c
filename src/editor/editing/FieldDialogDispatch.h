#pragma once
// The property dialogs of the fields as the editor opens them: one modal dialog per field kind
// behind the interface TFieldPropertyDialog, registered by type when the dialogs' unit starts,
// and TFieldDialogDispatch, which wraps every opening in the undo rules of the editor.
//
// Undo rules. Before the dialog runs, a snapshot named after the kind ("Änderung Fläche" ...)
// is pushed: always for areas, forms, lines, graphics and objects (types 5 to 9), for the other
// kinds only when the field is not new (a just-placed field already has the snapshot of its
// placing). Accepted: the new-field flag is cleared and the owner updates its undo and label
// actions. Cancelled: the newest snapshot is dropped unused; a field that is still new is
// deleted through the selection, which pushes "<type name> löschen". After a cancelled dialog
// of an existing field the undo stack is as it was. A dialog that was left with its cancel button
// after its "Zuweisen" took over changes (AssignedInRun) counts as accepted: the field keeps the
// assigned state, so the snapshot stays and one undo gives back the state before the dialog.
//
// A kind without a registered dialog (and groups, which have none) opens nothing and changes
// nothing: Open answers NoDialog. Tests register fakes.
#include <QString>
#include <QStringList>

#include <functional>

class TFeldBasis;
class TLayoutDokument;
class TLayoutView;

class TFieldPropertyDialog {
public:
    virtual ~TFieldPropertyDialog() = default;
    // Shows the dialog on the field modally, starting on the page (-1: the page shown last),
    // with the view for its live preview. True when the user accepted it.
    virtual bool Execute(TFeldBasis& field, TLayoutView* view, int page) = 0;
    // The document of the field for the next Execute (selection, modified flag), or none after it.
    virtual void SetDocument(TLayoutDokument* document) {}
    // Whether the last Execute took changes over into the field without being accepted at the
    // end ("Zuweisen", then "Verwerfen").
    virtual bool AssignedInRun() const { return false; }
    // The captions of the dialog's pages in page order, hidden pages included; the page menu
    // opens the dialog on the page of an entry's index.
    virtual QStringList PageCaptions() { return {}; }
    // The same for the page menu of a field: a page the field's dialog does not show has an empty
    // caption (the menu leaves it out; the other entries keep their page index).
    virtual QStringList PageCaptionsFor(const TFeldBasis& field)
    {
        (void)field;
        return PageCaptions();
    }
};

// Registers (or with none removes) the dialog of a field type; the caller keeps it alive while
// it is registered. Nothing for a type that is no field type.
void RegisterFieldPropertyDialog(int type, TFieldPropertyDialog* dialog);
TFieldPropertyDialog* FieldPropertyDialog(int type);

// The undo name of a type's dialog ("Änderung Text-Feld" ...) and whether it snapshots a new
// field too; empty name for a type without a dialog.
struct TPropertyDialogInfo {
    int Type;
    const char16_t* UndoName;
    bool SnapshotWhenNew;
};
const TPropertyDialogInfo* PropertyDialogInfo(int type);

// The page entries of the properties menu with their accelerators: each caption without one gets
// "&" before its first letter whose key no entry before it uses ("E" is taken by the entry of the
// page used last); a caption whose letters are all taken stays without.
QStringList PageMenuCaptions(const QStringList& captions);

// The picture dialog on the picture of a picture field ("&Bild-Eigenschaften"), set by the
// registration of the dialogs: true when it was left with "&Übernehmen".
extern std::function<bool(TFeldBasis& field)> PictureDialogHook;

class TFieldDialogDispatch {
public:
    // Assigned: left with the cancel button after "Zuweisen" (the assigned state stays).
    enum TOutcome { NoDialog, Accepted, Cancelled, Assigned };

    TFieldDialogDispatch(TLayoutDokument& document, TLayoutView* view);

    // The dialog of the current field when it has that type (EditFieldProperties of the type).
    TOutcome EditFieldProperties(int type, int page);
    // The dialog of the current field, whatever its type.
    TOutcome EditCurrentField(int page = -1);
    // The picture dialog on the current picture field, under an undo snapshot that stays only
    // when the dialog was left with "&Übernehmen"; NoDialog for any other current field.
    TOutcome EditCurrentPicture();
    // The page captions of the current field's dialog (empty without one).
    QStringList CurrentPageCaptions() const;

    // What the owner does around a dialog: the default cursor before it, the undo and label
    // actions after an accept, the field information after a deletion, the serial-print
    // actions after a text field's dialog, and the repaint at the end.
    std::function<void()> OnDefaultCursor;
    std::function<void()> OnAccepted;
    std::function<void()> OnFieldDeleted;
    std::function<void()> OnTextFieldDone;
    std::function<void()> OnRepaint;

private:
    TLayoutDokument& FDocument;
    TLayoutView* FView;
};
