// The selection of fields: selecting, marks, hit testing and statistics.
#include "document/FieldSelection.h"

#include "document/FeldBasis.h"
#include "document/LayoutView.h"

#include <QPainter>

#include <algorithm>
#include <array>

bool TFieldSelection::Contains(const TFeldBasis* field) const
{
    return field && std::find(FFields.begin(), FFields.end(), field) != FFields.end();
}

void TFieldSelection::Select(TFeldBasis* field, bool clearFirst)
{
    // Clearing comes before the duplicate test, so with clearFirst a field that was already
    // selected is dropped and added again. A null field with clearFirst just empties the
    // selection.
    if (clearFirst)
        ClearSelection();
    if (!field || Contains(field))
        return;
    FFields.push_back(field);
    field->SetSelected(true);
    field->MarkSelectedNode(clearFirst);
}

void TFieldSelection::Unselect(TFeldBasis* field)
{
    const auto it = std::find(FFields.begin(), FFields.end(), field);
    if (it == FFields.end())
        return;
    FFields.erase(it);
    // The field is already erased here, so front() is the first one remaining, or none is left and
    // the current field becomes null.
    if (FCurrent == field)
        FCurrent = FFields.empty() ? nullptr : FFields.front();
    field->SetSelected(false);
    field->Deselect();
}

void TFieldSelection::ClearSelection()
{
    // Runs while the list is still full: the second exclusive-or drawing erases the marks, and an
    // emptied list would leave them on the view.
    ToggleSelectionMarks();
    for (TFeldBasis* field : FFields) {
        field->SetSelected(false);
        field->Deselect();
    }
    FFields.clear();
}

void TFieldSelection::ToggleSelectionMarks()
{
    if (FFields.empty())
        return;
    TPageMapping mapping(FView);
    QPainter* canvas = mapping.Painter();
    if (!canvas)
        return;
    // Fields of other areas have no marks on the view, so drawing theirs would make marks appear
    // instead of vanish.
    for (TFeldBasis* field : FFields)
        if (field->GetArea() == FShownArea)
            field->DrawSelectionMarks(*canvas);
}

void TFieldSelection::UpdateSelectedBounds()
{
    for (TFeldBasis* field : FFields)
        field->UpdateBounds();
}

int TFieldSelection::HitTestSelection(int x, int y) const
{
    for (const TFeldBasis* field : FFields)
        if (const int code = field->HitTest(x, y))
            return code;
    return 0;
}

QStringList TFieldSelection::SelectionStatistics() const
{
    std::array<int, FieldTypeCount> counts{};
    // The type number indexes the array, so fields with a number outside 0 to FieldTypeCount - 1
    // are not counted.
    for (const TFeldBasis* field : FFields)
        if (field->GetType() >= 0 && field->GetType() < FieldTypeCount)
            ++counts[size_t(field->GetType())];
    QStringList lines;
    for (int t = 0; t < FieldTypeCount; ++t)
        if (counts[size_t(t)])
            lines << QStringLiteral("%1: %2").arg(FieldTypeName(t)).arg(counts[size_t(t)]);
    return lines;
}

bool TFieldSelection::IsSoleRotatable(const TFeldBasis& field) const
{
    return field.IsRotatable() && FFields.size() == 1;
}

void TFieldSelection::Forget(const TFeldBasis* field)
{
    // Compares pointers only and never follows the one passed in.
    FFields.erase(std::remove(FFields.begin(), FFields.end(), field), FFields.end());
    if (FCurrent == field)
        FCurrent = nullptr;
}
