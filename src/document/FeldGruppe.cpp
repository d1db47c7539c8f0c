// The group field: members, geometry forwarding, the record with inline data, dissolving.
#include "document/FeldGruppe.h"

#include "base/TypedStream.h"
#include "document/Felder.h"
#include "document/FieldSelection.h"
#include "document/LayoutBasis.h"

#include <algorithm>
#include <cmath>

namespace {

// How deeply group records being read are nested now.
int ReadDepth = 0;

// Counts one level for as long as a group's ReadFromReader runs. The constructor throws before it
// increments, so a refused level leaves the count as it was: with MaxGroupDepth 32, the 33rd
// nested record finds ReadDepth at 32 and is refused. The destructor takes the level back even
// when a read ends in an exception.
class TDepthGuard {
public:
    TDepthGuard()
    {
        if (ReadDepth >= MaxGroupDepth)
            throw EReadError(SInvalidPropertyValue.toString());
        ++ReadDepth;
    }
    ~TDepthGuard() { --ReadDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

// Rounds halves to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
// 4.
float Whole(double v)
{
    return float(std::nearbyint(v));
}

} // namespace

TFeldGruppe::TFeldGruppe(TLayoutView* view) : TFeldBasis(nullptr, TGPPointF{}, view)
{
    SetType(ftGruppe);
}

TFeldGruppe::~TFeldGruppe() = default;

std::unique_ptr<TFeldBasis> TFeldGruppe::CreateEmpty(TLayoutView* view)
{
    return std::make_unique<TFeldGruppe>(view);
}

// Walks the field list and not the given selection, so the members get their z-order from the
// list. Selected fields of another area stay where they are.
std::unique_ptr<TFeldGruppe> TFeldGruppe::CreateFromFields(const std::vector<TFeldBasis*>& fields, TFelder& list)
{
    if (fields.empty() || !fields.front())
        return nullptr;
    TLayoutBereich* area = fields.front()->GetArea();
    auto group = std::make_unique<TFeldGruppe>(fields.front()->GetView());
    group->TFeldBasis::SetArea(area);
    // The members in z-order, placed absolutely.
    std::vector<TFeldBasis*> members;
    for (int i = 0; i < list.GetCount(); ++i) {
        TFeldBasis* f = list.GetItem(i);
        if (f->GetArea() != area || std::find(fields.begin(), fields.end(), f) == fields.end())
            continue;
        // Left and top are read before the anchors change and set again afterwards, because the
        // meaning of x and y depends on the anchor.
        const float left = f->GetLeft(), top = f->GetTop();
        f->SetHAnchor(anAbsolute);
        f->SetVAnchor(anAbsolute);
        f->SetLeft(left);
        f->SetTop(top);
        f->SetAutoWidth(false);
        f->SetAutoHeight(false);
        members.push_back(f);
    }
    if (members.empty())
        return group;
    // The box starts from the first member and grows from there; starting from zeros would stretch
    // it to the origin.
    float left = members.front()->GetLeft(), top = members.front()->GetTop();
    float right = left + members.front()->GetWidth(), bottom = top + members.front()->GetHeight();
    for (const TFeldBasis* m : members) {
        left = std::min(left, m->GetLeft());
        top = std::min(top, m->GetTop());
        right = std::max(right, m->GetLeft() + m->GetWidth());
        bottom = std::max(bottom, m->GetTop() + m->GetHeight());
    }
    // The group's box first, so that setting it moves no member.
    group->SetLeft(left);
    group->SetTop(top);
    group->SetWidth(right - left);
    group->SetHeight(bottom - top);
    // Removal waits until the walk over the list is finished, since each Remove shifts the indices
    // behind it. Remove passes the ownership on and drops the field's tree node.
    for (TFeldBasis* m : members)
        group->AddMember(list.Remove(m));
    group->UpdateGeometry();
    // With the check cleared, the next MoveBy or ResizeBy captures the group's box as the start of
    // a new sequence.
    group->ClearBoundsCheck();
    return group;
}

TFeldBasis* TFeldGruppe::Dissolve(TFelder& list, TFieldSelection& selection)
{
    // Taken before the loop moves the owners out. The pointer stays good because only the
    // ownership goes to the list, while the field itself stays at its address.
    TFeldBasis* first = FMembers.empty() ? nullptr : FMembers.front().get();
    for (auto& member : FMembers) {
        TFeldBasis* m = list.Add(std::move(member));
        // Selected before the node is made, since AddFieldTreeNode marks a new node as selected
        // when its field is.
        selection.Select(m, false);
        list.AddFieldTreeNode(m);
    }
    FMembers.clear();
    return first;
}

// Drops an empty pointer, such as CloneField gives for a type with no factory. The loops over
// FMembers rely on this and dereference without a check.
void TFeldGruppe::AddMember(std::unique_ptr<TFeldBasis> member)
{
    if (member)
        FMembers.push_back(std::move(member));
}

QString TFeldGruppe::GetTypeName() const
{
    return QStringLiteral("Gruppe (%1 Objekte)").arg(FMembers.size());
}

// Without an area the origin is (0, 0), so relative and absolute positions are then the same.
TGPPointF TFeldGruppe::AreaOrigin() const
{
    const TLayoutBereich* area = GetArea();
    return area ? TGPPointF{area->WorkRect().X, area->WorkRect().Y} : TGPPointF{};
}

void TFeldGruppe::ShiftMembers(float dx, float dy)
{
    for (const auto& m : FMembers) {
        if (dx != 0)
            m->SetLeft(m->GetLeft() + dx);
        if (dy != 0)
            m->SetTop(m->GetTop() + dy);
    }
}

// --- geometry --------------------------------------------------------------------------------------

void TFeldGruppe::SetArea(TLayoutBereich* area)
{
    if (area == GetArea())
        return;
    for (const auto& m : FMembers)
        m->SetArea(area);
    TFeldBasis::SetArea(area);
}

// The members are shifted by the change in the left edge, not by the change in x, because at a far
// anchor a growing x moves the field the other way.
void TFeldGruppe::SetX(float v)
{
    if (v == GetX())
        return;
    const float oldLeft = GetLeft();
    TFeldBasis::SetX(v);
    ShiftMembers(GetLeft() - oldLeft, 0);
}

void TFeldGruppe::SetY(float v)
{
    if (v == GetY())
        return;
    const float oldTop = GetTop();
    TFeldBasis::SetY(v);
    ShiftMembers(0, GetTop() - oldTop);
}

// Scales about the left edge. With left 10 and the width going from 100 to 200, a member at 30
// with width 20 gets width 40 and left 10 + 200 * 20 / 100 = 50. The left edge is read again after
// the base call in case the new width moved it.
void TFeldGruppe::SetWidth(float v)
{
    if (v == GetWidth())
        return;
    const float oldLeft = GetLeft(), oldWidth = GetWidth();
    TFeldBasis::SetWidth(v);
    const float left = GetLeft();
    // No ratio can be formed from a width of zero, so the members only follow the left edge.
    if (oldWidth <= 0) {
        ShiftMembers(left - oldLeft, 0);
        return;
    }
    for (const auto& m : FMembers) {
        // Both values are read before either is set, so that setting the width cannot disturb the
        // old left used below.
        const float mWidth = m->GetWidth(), mLeft = m->GetLeft();
        m->SetWidth(v * mWidth / oldWidth);
        m->SetLeft(left + v * (mLeft - oldLeft) / oldWidth);
    }
}

void TFeldGruppe::SetHeight(float v)
{
    if (v == GetHeight())
        return;
    const float oldTop = GetTop(), oldHeight = GetHeight();
    TFeldBasis::SetHeight(v);
    const float top = GetTop();
    if (oldHeight <= 0) {
        ShiftMembers(0, top - oldTop);
        return;
    }
    for (const auto& m : FMembers) {
        const float mHeight = m->GetHeight(), mTop = m->GetTop();
        m->SetHeight(v * mHeight / oldHeight);
        m->SetTop(top + v * (mTop - oldTop) / oldHeight);
    }
}

// Left and top are kept relative to the area's origin, the same measure in which RecalcBounds
// compares them.
void TFeldGruppe::CaptureSequenceStart()
{
    const TGPPointF origin = AreaOrigin();
    FOldLeft = GetLeft() - origin.X;
    FOldTop = GetTop() - origin.Y;
    FOldWidth = GetWidth();
    FOldHeight = GetHeight();
}

// While NeedsBoundsCheck holds, the box already captured is kept, so RecalcBounds measures the
// members against the start of the whole sequence and not against its last step.
void TFeldGruppe::MoveBy(float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    if (!NeedsBoundsCheck())
        CaptureSequenceStart();
    TFeldBasis::MoveBy(dx, dy);
}

void TFeldGruppe::ResizeBy(int edges, float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    if (!NeedsBoundsCheck())
        CaptureSequenceStart();
    TFeldBasis::ResizeBy(edges, dx, dy);
}

// Maps each member from the captured box to the settled one. If the box went from left 100, width
// 200 to left 300, width 120, a member at 150 with width 51 gets width 30.6, rounded to 31, and
// left 50 / 200 * 120 + 300 = 330.
void TFeldGruppe::RecalcBounds()
{
    TFeldBasis::RecalcBounds();
    // The members follow the settled box, at whole tenths (x and y measured from the area).
    const TGPPointF origin = AreaOrigin();
    const double x = GetLeft() - origin.X, y = GetTop() - origin.Y;
    const double width = GetWidth(), height = GetHeight();
    for (const auto& m : FMembers) {
        // A captured width of zero means no pending sequence or nothing to divide by. The two
        // directions are tested separately.
        if (FOldWidth > 0) {
            const double mx = m->GetLeft() - origin.X;
            m->SetWidth(Whole(m->GetWidth() / FOldWidth * width));
            m->SetLeft(origin.X + Whole((mx - FOldLeft) / FOldWidth * width + x));
        }
        if (FOldHeight > 0) {
            const double my = m->GetTop() - origin.Y;
            m->SetHeight(Whole(height * m->GetHeight() / FOldHeight));
            m->SetTop(origin.Y + Whole((my - FOldTop) / FOldHeight * height + y));
        }
    }
    // Marks the sequence as used up: a second call without a new move or resize must not scale the
    // members again.
    FOldWidth = 0;
    FOldHeight = 0;
}

bool TFeldGruppe::UsesData() const
{
    return std::any_of(FMembers.begin(), FMembers.end(), [](const auto& m) { return m->UsesData(); });
}

// A nested group adds the count of its own members and nothing for itself; an empty group gives 0.
int TFeldGruppe::GetFieldCount() const
{
    int count = 0;
    for (const auto& m : FMembers)
        count += m->GetFieldCount();
    return count;
}

// Whatever distance the base class moves the box is measured and passed on to the members. The
// other align methods do the same, the vertical ones with the top edge.
void TFeldGruppe::AlignLeft(bool alsoText)
{
    const float old = GetLeft();
    TFeldBasis::AlignLeft(alsoText);
    ShiftMembers(GetLeft() - old, 0);
}

void TFeldGruppe::AlignHCenter(bool alsoText)
{
    const float old = GetLeft();
    TFeldBasis::AlignHCenter(alsoText);
    ShiftMembers(GetLeft() - old, 0);
}

void TFeldGruppe::AlignRight(bool alsoText)
{
    const float old = GetLeft();
    TFeldBasis::AlignRight(alsoText);
    ShiftMembers(GetLeft() - old, 0);
}

void TFeldGruppe::AlignTop(bool alsoText)
{
    const float old = GetTop();
    TFeldBasis::AlignTop(alsoText);
    ShiftMembers(0, GetTop() - old);
}

void TFeldGruppe::AlignVCenter(bool alsoText)
{
    const float old = GetTop();
    TFeldBasis::AlignVCenter(alsoText);
    ShiftMembers(0, GetTop() - old);
}

void TFeldGruppe::AlignBottom(bool alsoText)
{
    const float old = GetTop();
    TFeldBasis::AlignBottom(alsoText);
    ShiftMembers(0, GetTop() - old);
}

// --- painting, caches, copying ---------------------------------------------------------------------

void TFeldGruppe::Paint(TGPGraphics& graphics)
{
    for (const auto& m : FMembers)
        m->Paint(graphics);
    UpdateGeometry();
}

TGPRectF TFeldGruppe::PaintReach()
{
    TGPRectF reach = TFeldBasis::PaintReach();
    for (const auto& m : FMembers)
        reach = FromQRectF(ToQRectF(reach).united(ToQRectF(m->PaintReach())));
    return reach;
}

void TFeldGruppe::ResetTextCache()
{
    for (const auto& m : FMembers)
        m->ResetTextCache();
}

void TFeldGruppe::PrepareSave()
{
    for (const auto& m : FMembers)
        m->PrepareSave();
}

void TFeldGruppe::Assign(const TFeldBasis& source)
{
    // Copying onto itself would clear the very members that are to be cloned.
    if (&source == this)
        return;
    TFeldBasis::Assign(source);
    // A source of another kind gives only its base properties, and the present members stay.
    const auto* group = dynamic_cast<const TFeldGruppe*>(&source);
    if (!group)
        return;
    FMembers.clear();
    // CloneField calls Assign on the copy, so nested groups are copied to their full depth.
    for (const auto& m : group->FMembers)
        AddMember(CloneField(*m));
}

// --- record ----------------------------------------------------------------------------------------

void TFeldGruppe::WriteToWriter(TWriter& writer) const
{
    // The tag comes first because the reading side takes it to choose the factory; ReadFromReader
    // starts after it.
    if (GetType() == ftGruppe)
        writer.WriteInteger(FieldTagOfType(ftGruppe));
    TFeldBasis::WriteToWriter(writer);
    writer.WriteInteger(qint64(FMembers.size()));
    for (const auto& m : FMembers)
        WriteFieldWithInlineData(writer, *m);
}

void TFeldGruppe::ReadFromReader(TReader& reader)
{
    // Needs a name, since an unnamed guard would end at once. Nested groups come back here through
    // ReadFieldWithInlineData, each adding a level.
    const TDepthGuard depth;
    FMembers.clear();
    TFeldBasis::ReadFromReader(reader);
    const qint32 count = ReadFieldCount(reader);
    for (qint32 i = 0; i < count; ++i)
        AddMember(ReadFieldWithInlineData(reader, GetView()));
}
