#pragma once
// TFeldGruppe, the group field (type 1, file tag 0xFF00): several fields of one area bound into
// one field that is selected, moved, resized, aligned, copied and stored as a whole.
//
// The group owns its members, in their z-order inside the group. Members are not in the field
// list and have no tree nodes; they keep absolute positions in the group's area (both anchors 0,
// no auto size). Geometry changes of the group reach the members: moves shift them, size
// changes scale their positions and sizes about the group's left (top) edge. After a drag or a
// key sequence (RecalcBounds) the members' positions and sizes are whole tenths of a
// millimetre. A group of no size scales nothing: its members only follow its moves.
//
// Record: the common field record, the Integer number of members, then each member's complete
// record (tag, common record, own part); an object member that holds an object is followed by
// its bytes as a binary block, and members of documents of minor version 16 or less may carry a
// graphic's metafile the same way (document/FieldSideData.h). Groups nest; records nested more
// deeply than MaxGroupDepth are refused as damaged, and the member count is checked against
// the bytes that remain.
#include "document/FeldBasis.h"

#include <memory>
#include <vector>

class TFelder;
class TFieldSelection;

constexpr int MaxGroupDepth = 32;

class TFeldGruppe : public TFeldBasis {
public:
    // An empty group with no area.
    explicit TFeldGruppe(TLayoutView* view);
    ~TFeldGruppe() override;

    // The kind's maker of an empty group for reading.
    static std::unique_ptr<TFeldBasis> CreateEmpty(TLayoutView* view);
    // A group of the fields of the list (the selection) that lie in the area of the first one,
    // taken out of the field list in their z-order. The caller adds the group to the list. None
    // for an empty list.
    static std::unique_ptr<TFeldGruppe> CreateFromFields(const std::vector<TFeldBasis*>& fields, TFelder& list);
    // Hands the members back to the field list in member order, each selected (without
    // clearing the selection) and given a tree node; answers the first one (none for an empty
    // group). The caller removes and frees the group.
    TFeldBasis* Dissolve(TFelder& list, TFieldSelection& selection);

    int MemberCount() const { return int(FMembers.size()); }
    TFeldBasis* Member(int index) const { return FMembers.at(size_t(index)).get(); }
    // Appends a member (reading and copying; CreateFromFields sets members up itself).
    void AddMember(std::unique_ptr<TFeldBasis> member);

    // "Gruppe (n Objekte)".
    QString GetTypeName() const override;
    void SetArea(TLayoutBereich* area) override;
    void SetHeight(float v) override;
    void SetX(float v) override;
    void SetY(float v) override;
    void SetWidth(float v) override;
    void ReadFromReader(TReader& reader) override;
    void WriteToWriter(TWriter& writer) const override;
    int GetFieldCount() const override;
    QString GetContentText() const override { return GetTypeName(); }
    void MoveBy(float dx, float dy) override;
    void ResizeBy(int edges, float dx, float dy) override;
    void UpdateBounds() override { RecalcBounds(); }
    void RecalcBounds() override;
    bool UsesData() const override;
    void AlignLeft(bool alsoText) override;
    void AlignHCenter(bool alsoText) override;
    void AlignRight(bool alsoText) override;
    void AlignTop(bool alsoText) override;
    void AlignVCenter(bool alsoText) override;
    void AlignBottom(bool alsoText) override;
    void Paint(TGPGraphics& graphics) override;
    // The members' reaches together with the group's own.
    TGPRectF PaintReach() override;
    void ResetTextCache() override;
    void PrepareSave() override;
    // The base copy, then copies of the source's members.
    void Assign(const TFeldBasis& source) override;

private:
    // The geometry at the start of a move or resize sequence.
    void CaptureSequenceStart();
    // The members shifted by a change of the group's absolute left (top).
    void ShiftMembers(float dx, float dy);
    // The left and top of the group's area's working rectangle.
    TGPPointF AreaOrigin() const;

    std::vector<std::unique_ptr<TFeldBasis>> FMembers;
    float FOldLeft = 0;
    float FOldTop = 0;
    float FOldWidth = 0;
    float FOldHeight = 0;
};
