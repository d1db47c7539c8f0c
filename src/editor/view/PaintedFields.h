#pragma once
// What the layout window's picture shows of the fields, noted when the picture is rendered from
// the document as it is (a paint of everything, or a paint of the changes), so that the next
// paint of the changes renders only what changed since.
//
// A note holds a key of the view's state that every pixel depends on (the area shown, the
// kind of view, the options and modes, the zoom), and for each field of the area shown (of
// every area in the sheet view, where each label shows them), in list order: its reach
// (TFeldBasis::PaintReach, sheet units as painted, the area's offset applied), and, for a
// selected field, the points its selection marks lie round (TFeldBasis::MarkPoints) and what
// they show (rotate mode, lock). Changes from one note to the next:
//   - a different key, or no earlier note: everything;
//   - a field that came or went, or whose reach or order among the fields of both notes
//     changed: its reach before and after, and its marks' points before and after (the caller
//     gives them the room the marks take round them on the screen);
//   - a field whose selection or marks alone changed: its marks' points before and after;
//   - fields that did not change: nothing.
// Fields are told apart by their identity: a field that was freed and another made at the same
// address with the same reach and marks would pass for it, so what replaces fields (reading a
// document, undo) paints everything.
#include "platform/gdiplus/GpTypes.h"

#include <QByteArray>

#include <array>
#include <vector>

class TFeldBasis;
class TFelder;
class TLayoutBereich;

struct TPaintedField {
    const TFeldBasis* Field = nullptr;
    TGPRectF Reach;
    bool Selected = false;
    std::array<TGPPointF, 8> MarkPoints{}; // of a selected field: the marks lie round them
    bool RotateMode = false;
    bool Locked = false;
};

struct TPaintedChanges {
    bool Everything = false;
    std::vector<TGPRectF> Reaches; // sheet units
    std::vector<TGPPointF> Marks;  // points of marks shown or gone, sheet units
};

class TPaintedFields {
public:
    // Notes the fields of the area (none: of every area) with the view's key, and answers what
    // changed since the last note. The area's offset must be applied, as in painting.
    TPaintedChanges Note(TFelder& fields, const TLayoutBereich* area, const QByteArray& viewKey);
    // The next note answers everything.
    void Forget();

    const std::vector<TPaintedField>& Fields() const { return FFields; }

private:
    bool FNoted = false;
    QByteArray FKey;
    std::vector<TPaintedField> FFields;
};
