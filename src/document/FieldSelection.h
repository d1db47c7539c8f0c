#pragma once
// TFieldSelection, the selected fields of the document in the order in which they were
// selected, with the current field: the field last clicked or created, the reference of the
// align commands, none or one of the selected fields (normally the first; the commands and the
// mouse editing keep it first).
//
// The selection refers to fields owned by the field list; whoever frees a field takes it out of
// the selection first. Selecting sets the field's selected flag and marks its inspector node;
// the marks on the layout window are drawn with exclusive-or on the view (document/LayoutView.h)
// and only for fields of the shown area: ToggleSelectionMarks hides them before a change and
// shows them after.
#include <QStringList>

#include <vector>

class TFeldBasis;
class TLayoutBereich;
class TLayoutView;

class TFieldSelection {
public:
    TFieldSelection() = default;
    TFieldSelection(const TFieldSelection&) = delete;
    TFieldSelection& operator=(const TFieldSelection&) = delete;

    void SetView(TLayoutView* view) { FView = view; }
    TLayoutView* View() const { return FView; }
    // The area the layout window shows.
    void SetShownArea(const TLayoutBereich* area) { FShownArea = area; }
    const TLayoutBereich* ShownArea() const { return FShownArea; }

    int Count() const { return int(FFields.size()); }
    bool IsEmpty() const { return FFields.empty(); }
    TFeldBasis* Item(int index) const { return FFields.at(size_t(index)); }
    const std::vector<TFeldBasis*>& Fields() const { return FFields; }
    bool Contains(const TFeldBasis* field) const;

    TFeldBasis* Current() const { return FCurrent; }
    void SetCurrent(TFeldBasis* field) { FCurrent = field; }

    // With clearFirst the selection is emptied first. A field not yet selected is appended and
    // marked; its inspector node is selected only with clearFirst.
    void Select(TFeldBasis* field, bool clearFirst);
    // Takes the field out; when it was current, the first remaining field becomes current.
    void Unselect(TFeldBasis* field);
    // Hides the marks of the shown area, unmarks every field and empties the selection.
    void ClearSelection();
    // Exclusive-or draws the marks of the selected fields of the shown area on the view.
    void ToggleSelectionMarks();
    // The bounds check of every selected field (the end of a drag or key sequence).
    void UpdateSelectedBounds();
    // The first hit code other than none of the selected fields, in selection order.
    int HitTestSelection(int x, int y) const;
    // One line "type name: count" per type that occurs, in the order of the type numbers.
    QStringList SelectionStatistics() const;
    // The field can be turned and is the only selected field.
    bool IsSoleRotatable(const TFeldBasis& field) const;
    // Drops a field that is about to be freed, without touching it; a current field so dropped
    // is forgotten.
    void Forget(const TFeldBasis* field);
    // Forgets every field and the current one without touching them (they are being freed).
    void ForgetAll()
    {
        FFields.clear();
        FCurrent = nullptr;
    }

private:
    std::vector<TFeldBasis*> FFields;
    TFeldBasis* FCurrent = nullptr;
    TLayoutView* FView = nullptr;
    const TLayoutBereich* FShownArea = nullptr;
};
