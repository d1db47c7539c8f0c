// The edit commands of the document object: moving and resizing, the edit buffer, removal,
// duplicating and cloning, aligning and anchoring.
#include "document/LayoutDokument.h"

#include "base/TypedStream.h"
#include "document/FeldBasis.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/BilderBasis.h"

#include <algorithm>
#include <cmath>

// AlignSelection uses the text as the name of its undo step. A value outside the enumeration gives
// an empty string.
QString AlignCommandName(TAlignCommand command)
{
    switch (command) {
    case TAlignCommand::Left: return QStringLiteral("Linksbündig ausrichten");
    case TAlignCommand::HCenter: return QStringLiteral("Horz. zentrieren");
    case TAlignCommand::Right: return QStringLiteral("Rechtsbündig ausrichten");
    case TAlignCommand::Top: return QStringLiteral("Nach oben ausrichten");
    case TAlignCommand::VCenter: return QStringLiteral("Vert. zentrieren");
    case TAlignCommand::Bottom: return QStringLiteral("Nach unten ausrichten");
    case TAlignCommand::SameWidth: return QStringLiteral("Gleiche Breite");
    case TAlignCommand::SameHeight: return QStringLiteral("Gleiche Höhe");
    }
    return QString();
}

QString TLayoutDokument::SelectionActionName(const QString& suffix, const QString& several) const
{
    // The suffix brings its own leading blank, as in " löschen". With one field the text is built
    // from its type name, so this has to be called while the field is still selected.
    return FSelection.Count() == 1 ? FSelection.Item(0)->GetTypeName() + suffix : several;
}

// Ownership passes to the field list; the returned pointer stays usable as long as the field is in
// that list. Undo and the modified mark are left to the caller, which may add several fields in
// one step.
TFeldBasis* TLayoutDokument::AddField(std::unique_ptr<TFeldBasis> field)
{
    TFeldBasis* added = FFelder.Add(std::move(field));
    FFelder.AddFieldTreeNode(added);
    added->Invalidate();
    return added;
}

void TLayoutDokument::FreeField(TFeldBasis* field)
{
    // The order matters: the selection holds plain pointers and must drop this one first, and the
    // field can report its area for repainting only while it still exists. After Remove the
    // pointer must not be used.
    FSelection.Forget(field);
    field->Invalidate();
    FFelder.Remove(field);
}

void TLayoutDokument::DeleteFieldsInArea(int areaIndex)
{
    // DeleteInArea removes the fields without going through FreeField, so their pointers are taken
    // out of the selection beforehand. Fields without an area are passed over. No undo step is
    // pushed here.
    for (int i = 0; i < FFelder.GetCount(); ++i) {
        TFeldBasis* field = FFelder.GetItem(i);
        if (field->GetArea() && field->GetArea()->Index() == areaIndex)
            FSelection.Forget(field);
    }
    FFelder.DeleteInArea(areaIndex);
}

// --- moving and resizing -----------------------------------------------------------------------------

void TLayoutDokument::PushSequenceUndo(bool& flag, const QString& action)
{
    // The first step of a drag or key sequence saves the state and raises the flag, so fifty small
    // moves make one undo step. With an empty selection the flag stays down, and a later step with
    // fields can still save.
    if (flag || FSelection.IsEmpty())
        return;
    PushUndo(action);
    flag = true;
}

void TLayoutDokument::HideMarksForEdit()
{
    // With the outline mode on, the callers draw the outline at the old place themselves, so the
    // marks are toggled only when it is off.
    if (!FDragOutline)
        FSelection.ToggleSelectionMarks();
}

void TLayoutDokument::MoveSelection(float dx, float dy, bool withUndo)
{
    HideMarksForEdit();
    // The undo step is pushed before the first field moves, since it has to hold the old
    // positions. Without withUndo no step is made and the flag keeps its value.
    if (withUndo)
        PushSequenceUndo(FPositionPushed, QStringLiteral("Änderung der Position"));
    for (TFeldBasis* field : FSelection.Fields()) {
        // The outline call before the move works with the old position and the one after it with
        // the new, so neither may change sides with MoveBy.
        if (FDragOutline)
            field->DrawEditOutline();
        field->MoveBy(dx, dy);
        field->DrawEditOutline();
    }
    SetModified();
}

void TLayoutDokument::ResizeSelection(float dw, float dh, bool withUndo)
{
    HideMarksForEdit();
    if (withUndo)
        PushSequenceUndo(FSizePushed, QStringLiteral("Änderung der Größe"));
    for (TFeldBasis* field : FSelection.Fields()) {
        if (FDragOutline)
            field->DrawEditOutline();
        // The differences are added to each field's own size: with dw 5, widths of 100 and 40
        // become 105 and 45. The text cache is reset after both setters, so nothing prepared for
        // the old size remains.
        field->SetWidth(field->GetWidth() + dw);
        field->SetHeight(field->GetHeight() + dh);
        field->ResetTextCache();
        field->DrawEditOutline();
    }
    SetModified();
}

void TLayoutDokument::ResizeSelectionBy(float dx, float dy, int edges)
{
    HideMarksForEdit();
    // Shares its flag with ResizeSelection, so a sequence that mixes both still makes one undo
    // step. Unlike there, the step cannot be switched off.
    PushSequenceUndo(FSizePushed, QStringLiteral("Änderung der Größe"));
    for (TFeldBasis* field : FSelection.Fields()) {
        if (FDragOutline)
            field->DrawEditOutline();
        field->ResizeBy(edges, dx, dy);
        field->DrawEditOutline();
    }
    SetModified();
}

// Turns the current field alone, to the given angle and not by it. No undo step is pushed here, so
// a caller that wants one has to do it before the first call.
void TLayoutDokument::RotateCurrent(double radians)
{
    TFeldBasis* field = FSelection.Current();
    if (!field)
        return;
    if (FDragOutline)
        field->DrawEditOutline();
    else
        FSelection.ToggleSelectionMarks();
    field->SetAngleRadians(radians);
    field->DrawEditOutline();
    SetModified();
}

void TLayoutDokument::EndSequence()
{
    // Has to run when a drag or key sequence ends; with a flag left up, the next move or resize
    // would push no undo step of its own.
    FPositionPushed = false;
    FSizePushed = false;
}

// --- edit buffer and removal -------------------------------------------------------------------------

void TLayoutDokument::ClearBuffer()
{
    // The three members belong together: PasteFromBuffer decides by the count whether there is
    // anything to read, and by count and type name what the undo step is called.
    FBuffer.clear();
    FBufferCount = 0;
    FBufferTypeName.clear();
}

void TLayoutDokument::WriteBufferRecord(TWriter& writer, const TFeldBasis& field) const
{
    // A true before each field says that another record follows, and the caller ends the list with
    // a false. Two fields are stored as true, field, true, field, false, which is what the loop in
    // PasteFromBuffer expects.
    writer.WriteBoolean(true);
    WriteFieldWithInlineData(writer, field);
}

void TLayoutDokument::CopySelectionToBuffer()
{
    // Cleared before the test, so copying an empty selection empties the buffer as well.
    ClearBuffer();
    if (FSelection.IsEmpty())
        return;
    // Holds for this scope and is restored on leaving it, also by an exception. PasteFromBuffer
    // raises the matching read switch, and the two have to agree.
    const TValueScope<bool> full(FullPictureWrite, true);
    TWriter writer;
    for (const TFeldBasis* field : FSelection.Fields())
        WriteBufferRecord(writer, *field);
    writer.WriteBoolean(false);
    FBuffer = writer.TakeData();
    FBufferCount = FSelection.Count();
    FBufferTypeName = FSelection.Item(0)->GetTypeName();
}

void TLayoutDokument::CutSelection()
{
    ClearBuffer();
    if (FSelection.IsEmpty())
        return;
    // Undo step and buffer both need the fields, so they come before the removal.
    PushUndo(SelectionActionName(QStringLiteral(" ausschneiden"), QStringLiteral("Gruppe ausschneiden")));
    CopySelectionToBuffer();
    // A copy of the list, because clearing the selection and the Forget in FreeField change the
    // original while the fields are still to be freed.
    const std::vector<TFeldBasis*> cut = FSelection.Fields();
    FSelection.ClearSelection();
    FSelection.SetCurrent(nullptr);
    for (TFeldBasis* field : cut)
        FreeField(field);
    SetModified();
}

void TLayoutDokument::DeleteSelection()
{
    if (FSelection.IsEmpty())
        return;
    PushUndo(SelectionActionName(QStringLiteral(" löschen"), QStringLiteral("Gruppe löschen")));
    // Goes the same way as CutSelection, with a copied list, but leaves the edit buffer as it is.
    const std::vector<TFeldBasis*> deleted = FSelection.Fields();
    FSelection.ClearSelection();
    FSelection.SetCurrent(nullptr);
    for (TFeldBasis* field : deleted)
        FreeField(field);
    SetModified();
}

void TLayoutDokument::PasteFromBuffer(TLayoutBereich* target)
{
    if (FBufferCount == 0)
        return;
    // The type name was kept at copying time, since the copied field itself may be gone by now.
    // The buffer is not emptied, so it can be pasted repeatedly.
    PushUndo(FBufferCount == 1 ? FBufferTypeName + QStringLiteral(" einfügen") : QStringLiteral("Gruppe einfügen"));
    const TProgramVersionsScope versions;
    const TValueScope<bool> full(FullPictureRead, true);
    TReader reader(FBuffer);
    bool first = true;
    try {
        while (reader.ReadBoolean()) {
            auto field = ReadFieldWithInlineData(reader, FView);
            TLayoutBereich* own = field->GetArea();
            // Moved by 20 only when pasted into the area it came from, where it would otherwise
            // cover its original; in another area it keeps its position.
            if (target && target == own)
                OffsetField(*field, 20, 20);
            // A given target wins; without one the field stays in its own area, and a field that
            // has none goes to the first area of the sheet.
            if (target)
                field->SetArea(target);
            else if (!own)
                field->SetArea(FSheet->GetFirstBereich()); // its area went with another layout
            TFeldBasis* added = AddField(std::move(field));
            // True for the first field only: it starts a new selection, and the others join it.
            FSelection.Select(added, first);
            if (first)
                FSelection.SetCurrent(added);
            first = false;
        }
    } catch (...) {
        // Fields read before the failure are already in the document, so it is marked as modified
        // before the exception goes on.
        SetModified();
        throw;
    }
    SetModified();
}

void TLayoutDokument::DuplicateSelection()
{
    if (FSelection.IsEmpty())
        return;
    PushUndo(SelectionActionName(QStringLiteral(" duplizieren"), QStringLiteral("Gruppe duplizieren")));
    std::vector<TFeldBasis*> copies;
    // The copies are collected first and selected after the loop, so the selection being walked
    // does not change. A field that yields no copy is skipped.
    for (const TFeldBasis* field : FSelection.Fields())
        if (auto copy = CloneFieldAt(field, 20, 20))
            copies.push_back(AddField(std::move(copy)));
    for (size_t i = 0; i < copies.size(); ++i)
        FSelection.Select(copies[i], i == 0);
    if (!copies.empty())
        FSelection.SetCurrent(copies.front());
    SetModified();
}

bool TLayoutDokument::CloneSelection(int count, bool across, float gap, int& fitted)
{
    // Reports through fitted the smallest number of copies made for a field, and returns true when
    // some field got fewer than count.
    fitted = 0;
    if (FSelection.IsEmpty() || count <= 0)
        return false;
    PushUndo(SelectionActionName(QStringLiteral(" klonen"), QStringLiteral("Gruppe klonen")));
    int result = count;
    bool fewer = false;
    const std::vector<TFeldBasis*> sources = FSelection.Fields();
    for (TFeldBasis* field : sources) {
        TLayoutBereich* area = field->GetArea();
        TGPRectF base;
        if (area) {
            area->ResetRect();
            base = area->BaseRect();
        }
        // Measured on the sheet, so that fields anchored at the far margin are copied towards
        // the area's free side and tested against it like any other.
        const float step = across ? field->GetWidth() + gap : field->GetHeight() + gap;
        float next = (across ? field->GetLeft() : field->GetTop()) + step;
        const TFeldBasis* previous = field;
        int made = 0;
        // A negative gap can use up the whole size: width 30 with gap -30 gives step 0, and the
        // copies would never reach the edge. No copy is made then.
        while (made < count && step > 0) {
            // The gap behind the copy must fit too. Across, left 10, width 30 and gap 5 give step
            // 35; with the right edge at 120 the sums 80 and 115 pass and 150 fails, so two copies
            // are made. Across, the sum must stay below the edge; downwards it may equal it.
            const bool fits = across ? next + step < base.X + base.Width : !(next + step > base.Y + base.Height);
            if (!fits)
                break;
            // Each copy is made from the previous one and shifted by a single step, so the offsets
            // add up along the row.
            auto copy = CloneFieldAt(previous, across ? step : 0, across ? 0 : step);
            if (!copy)
                break;
            previous = AddField(std::move(copy));
            next += step;
            ++made;
        }
        if (made < count) {
            // With 5 wanted and 5 and 3 made, fitted becomes 3, yet the first field keeps its five
            // copies.
            result = std::min(result, made);
            fewer = true;
        }
    }
    fitted = result;
    SetModified();
    return fewer;
}

// --- aligning ----------------------------------------------------------------------------------------

std::vector<TFeldBasis*> TLayoutDokument::AlignTargets() const
{
    // The current field comes first and is skipped in the loop, so it is not counted twice;
    // EqualSpacing sums the sizes and divides by the number of fields.
    std::vector<TFeldBasis*> targets;
    if (TFeldBasis* current = FSelection.Current())
        targets.push_back(current);
    for (int i = 1; i < FSelection.Count(); ++i)
        if (FSelection.Item(i) != FSelection.Current())
            targets.push_back(FSelection.Item(i));
    return targets;
}

void TLayoutDokument::AlignSelection(TAlignCommand command)
{
    const TFeldBasis* current = FSelection.Current();
    if (!current || FSelection.Count() < 2)
        return;
    PushUndo(AlignCommandName(command));
    // The measure is read once from the current field, before the others change, and then applied
    // to them by the second switch.
    float value = 0;
    switch (command) {
    case TAlignCommand::Left: value = current->GetBoundsLeft(); break;
    case TAlignCommand::HCenter: value = current->GetCenterX(); break;
    case TAlignCommand::Right: value = current->GetBoundsRight(); break;
    case TAlignCommand::Top: value = current->GetBoundsTop(); break;
    case TAlignCommand::VCenter: value = current->GetCenterY(); break;
    case TAlignCommand::Bottom: value = current->GetBoundsBottom(); break;
    case TAlignCommand::SameWidth: value = current->GetBoundsWidth(); break;
    case TAlignCommand::SameHeight: value = current->GetBoundsHeight(); break;
    }
    for (int i = 1; i < FSelection.Count(); ++i) {
        TFeldBasis* field = FSelection.Item(i);
        // Called before and after the change, so both the old and the new place are repainted.
        field->Invalidate();
        switch (command) {
        case TAlignCommand::Left: field->SetBoundsLeft(value); break;
        case TAlignCommand::HCenter: field->SetCenterX(value); break;
        case TAlignCommand::Right: field->SetBoundsRight(value); break;
        case TAlignCommand::Top: field->SetBoundsTop(value); break;
        case TAlignCommand::VCenter: field->SetCenterY(value); break;
        case TAlignCommand::Bottom: field->SetBoundsBottom(value); break;
        case TAlignCommand::SameWidth: field->SetBoundsWidth(value); break;
        case TAlignCommand::SameHeight: field->SetBoundsHeight(value); break;
        }
        field->Invalidate();
    }
    SetModified();
}

void TLayoutDokument::CentreInArea(bool horizontal)
{
    const TFeldBasis* current = FSelection.Current();
    if (!current || !current->GetArea())
        return;
    PushUndo(horizontal ? QStringLiteral("Horz. im Bereich zentrieren")
                        : QStringLiteral("Vert. im Bereich zentrieren"));
    const std::vector<TFeldBasis*> targets = AlignTargets();
    // The targets are centred as one block: fields at 20 to 60 and 80 to 100 span 20 to 100 with
    // middle 60. In a print area from 0 to 200 the shift is 40, and the distance between them
    // stays.
    float low = horizontal ? targets.front()->GetBoundsLeft() : targets.front()->GetBoundsTop();
    float high = horizontal ? targets.front()->GetBoundsRight() : targets.front()->GetBoundsBottom();
    for (const TFeldBasis* f : targets) {
        low = std::min(low, horizontal ? f->GetBoundsLeft() : f->GetBoundsTop());
        high = std::max(high, horizontal ? f->GetBoundsRight() : f->GetBoundsBottom());
    }
    // The area of the current field sets the middle, also for selected fields that lie in another
    // area.
    const TGPRectF u = current->GetArea()->GetPrintRect();
    const float shift = horizontal ? (u.X + u.Width / 2) - (low + high) / 2 : (u.Y + u.Height / 2) - (low + high) / 2;
    for (TFeldBasis* field : FSelection.Fields()) {
        field->Invalidate();
        if (horizontal)
            field->SetBoundsLeft(field->GetBoundsLeft() + shift);
        else
            field->SetBoundsTop(field->GetBoundsTop() + shift);
        field->Invalidate();
    }
    SetModified();
}

void TLayoutDokument::EqualSpacing(bool horizontal)
{
    const std::vector<TFeldBasis*> targets = AlignTargets();
    if (targets.size() < 2)
        return; // no gap between fewer than two fields
    PushUndo(horizontal ? QStringLiteral("Gleicher horz. Abstand") : QStringLiteral("Gleicher vert. Abstand"));
    // By the whole left (top); a field with an equal key goes before those already sorted.
    auto key = [&](const TFeldBasis* f) { return std::lrint(horizontal ? f->GetLeft() : f->GetTop()); };
    std::vector<TFeldBasis*> sorted;
    for (TFeldBasis* f : targets) {
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](const TFeldBasis* s) { return key(s) >= key(f); });
        sorted.insert(at, f);
    }
    auto low = [&](const TFeldBasis* f) { return horizontal ? f->GetBoundsLeft() : f->GetBoundsTop(); };
    auto high = [&](const TFeldBasis* f) { return horizontal ? f->GetBoundsRight() : f->GetBoundsBottom(); };
    auto size = [&](const TFeldBasis* f) { return horizontal ? f->GetBoundsWidth() : f->GetBoundsHeight(); };
    // The outer edges of the block, which the new spacing keeps, and the sum of the sizes inside
    // it.
    float left = low(sorted.front()), right = high(sorted.front()), total = 0;
    for (const TFeldBasis* f : sorted) {
        left = std::min(left, low(f));
        right = std::max(right, high(f));
        total += size(f);
    }
    // Sizes 20, 30 and 10 between 0 and 100 leave 40 for two gaps, so the fields start at 0, 40
    // and 90. If the sizes exceed the span, the gap is negative and the fields overlap evenly. The
    // test for two targets above rules out a division by zero.
    const float gap = (right - left - total) / float(sorted.size() - 1);
    float position = left;
    for (TFeldBasis* f : sorted) {
        f->Invalidate();
        if (horizontal)
            f->SetBoundsLeft(position);
        else
            f->SetBoundsTop(position);
        f->Invalidate();
        position += size(f) + gap;
    }
    SetModified();
}

std::vector<TFeldBasis*> TLayoutDokument::AnchorTargets() const
{
    // Callers must make sure that there is a current field. Of several selected fields, those in
    // its area are returned and the others stay as they are; fields without an area match a
    // current field without one.
    TFeldBasis* current = FSelection.Current();
    if (FSelection.Count() == 1)
        return {current};
    std::vector<TFeldBasis*> fields;
    for (TFeldBasis* f : FSelection.Fields())
        if (f->GetArea() == current->GetArea())
            fields.push_back(f);
    return fields;
}

void TLayoutDokument::AnchorSelection(TAnchorCommand command, bool alsoText)
{
    TFeldBasis* current = FSelection.Current();
    if (!current)
        return;
    // The name follows the size of the selection, so it is the plural even when a single field
    // shares the current one's area.
    PushUndo(SelectionActionName(QStringLiteral(" - Position verändert"), QStringLiteral("Positionen verändert")));
    for (TFeldBasis* f : AnchorTargets()) {
        f->Invalidate();
        switch (command) {
        case TAnchorCommand::Left: f->AlignLeft(alsoText); break;
        case TAnchorCommand::HCenter: f->AlignHCenter(alsoText); break;
        case TAnchorCommand::Right: f->AlignRight(alsoText); break;
        case TAnchorCommand::Top: f->AlignTop(alsoText); break;
        case TAnchorCommand::VCenter: f->AlignVCenter(alsoText); break;
        case TAnchorCommand::Bottom: f->AlignBottom(alsoText); break;
        }
        f->Invalidate();
    }
    SetModified();
}

void TLayoutDokument::AutoSizeSelection(bool width)
{
    TFeldBasis* current = FSelection.Current();
    if (!current)
        return;
    PushUndo(SelectionActionName(QStringLiteral(" - Größe verändert"), QStringLiteral("Größen verändert")));
    for (TFeldBasis* f : AnchorTargets()) {
        f->Invalidate();
        // Switches the automatic size on for one direction and leaves the other alone; nothing
        // here switches it off.
        if (width)
            f->SetAutoWidth(true);
        else
            f->SetAutoHeight(true);
        f->Invalidate();
    }
    SetModified();
}
