// What the layout window's picture shows of the fields, and what changed since.
#include "editor/view/PaintedFields.h"

#include "document/FeldBasis.h"
#include "document/Felder.h"

#include <unordered_map>

namespace {

bool SameRect(const TGPRectF& a, const TGPRectF& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

bool SamePoints(const std::array<TGPPointF, 8>& a, const std::array<TGPPointF, 8>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].X != b[i].X || a[i].Y != b[i].Y)
            return false;
    return true;
}

bool SameMarks(const TPaintedField& a, const TPaintedField& b)
{
    if (a.Selected != b.Selected)
        return false;
    return !a.Selected
        || (SamePoints(a.MarkPoints, b.MarkPoints) && a.RotateMode == b.RotateMode && a.Locked == b.Locked);
}

void AddMarks(std::vector<TGPPointF>& marks, const TPaintedField& p)
{
    if (p.Selected)
        marks.insert(marks.end(), p.MarkPoints.begin(), p.MarkPoints.end());
}

// For each field of the note, its place among the fields that the other note holds too (-1 for
// a field the other does not hold).
std::vector<int> CommonRanks(const std::vector<TPaintedField>& note,
                             const std::unordered_map<const TFeldBasis*, std::size_t>& other)
{
    std::vector<int> ranks(note.size(), -1);
    int rank = 0;
    for (std::size_t i = 0; i < note.size(); ++i)
        if (other.count(note[i].Field))
            ranks[i] = rank++;
    return ranks;
}

std::unordered_map<const TFeldBasis*, std::size_t> IndexOf(const std::vector<TPaintedField>& note)
{
    std::unordered_map<const TFeldBasis*, std::size_t> index;
    for (std::size_t i = 0; i < note.size(); ++i)
        index.emplace(note[i].Field, i);
    return index;
}

} // namespace

TPaintedChanges TPaintedFields::Note(TFelder& fields, const TLayoutBereich* area, const QByteArray& viewKey)
{
    std::vector<TPaintedField> now;
    for (int i = 0; i < fields.GetCount(); ++i) {
        TFeldBasis* field = fields.GetItem(i);
        if (area && field->GetArea() != area)
            continue;
        TPaintedField p;
        p.Field = field;
        p.Reach = field->PaintReach();
        p.Selected = field->IsSelected();
        if (p.Selected) {
            p.MarkPoints = field->MarkPoints();
            p.RotateMode = field->RotateMode();
            p.Locked = field->IsLocked();
        }
        now.push_back(p);
    }

    TPaintedChanges changes;
    changes.Everything = !FNoted || viewKey != FKey;
    if (!changes.Everything) {
        const auto add = [&changes](const TPaintedField& p) {
            changes.Reaches.push_back(p.Reach);
            AddMarks(changes.Marks, p);
        };
        const auto before = IndexOf(FFields);
        const auto after = IndexOf(now);
        const std::vector<int> rankBefore = CommonRanks(FFields, after);
        const std::vector<int> rankAfter = CommonRanks(now, before);
        for (const TPaintedField& p : FFields)
            if (!after.count(p.Field))
                add(p);
        for (std::size_t i = 0; i < now.size(); ++i) {
            const auto it = before.find(now[i].Field);
            if (it == before.end()) {
                add(now[i]);
                continue;
            }
            const TPaintedField& old = FFields[it->second];
            if (!SameRect(old.Reach, now[i].Reach) || rankBefore[it->second] != rankAfter[i]) {
                add(old);
                add(now[i]);
            } else if (!SameMarks(old, now[i])) {
                // Only the marks: the field itself shows as it did.
                AddMarks(changes.Marks, old);
                AddMarks(changes.Marks, now[i]);
            }
        }
    }
    FFields = std::move(now);
    FKey = viewKey;
    FNoted = true;
    return changes;
}

void TPaintedFields::Forget()
{
    FNoted = false;
    FFields.clear();
}
