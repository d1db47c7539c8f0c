// The group field: making and dissolving, geometry forwarding with whole-tenth members, the
// record with inline object bytes, old members, nesting and damaged records.
#include "document/FeldGruppe.h"

#include "DocTestSupport.h"
#include "DocumentFakes.h"
#include "RecordBytes.h"
#include "TestSupport.h"
#include "document/Felder.h"
#include "document/FieldSelection.h"
#include "fields/FieldKinds.h"

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// Gives each test a fresh document with the field kinds registered, and helpers for a two-member
// group and for comparing boxes.
class FeldGruppe : public ::testing::Test {
protected:
    void SetUp() override { RegisterFieldKinds(); }
    TestDocument D;
    // A group of area fields at (100, 100, 50, 40) and (200, 150, 80, 60), made from the list.
    TFeldGruppe* MakeGroup()
    {
        TFeldBasis* a = D.Add(ftFlaeche, 100, 100, 50, 40);
        TFeldBasis* b = D.Add(ftFlaeche, 200, 150, 80, 60);
        // The fields are given in reverse on purpose; the group still holds a as member 0 and b as
        // member 1. They leave the document's list for the group, so the pointers stay usable as
        // long as the group keeps them.
        auto group = TFeldGruppe::CreateFromFields({b, a}, D.Doc.Felder());
        return static_cast<TFeldGruppe*>(D.Doc.Felder().Add(std::move(group)));
    }
    static TRect Box(const TFeldBasis* f)
    {
        // The casts cut off fractions, so 110.4 counts as 110; whether a member really lies on a
        // whole value needs a check of its own.
        return TRect{int(f->GetLeft()), int(f->GetTop()), int(f->GetWidth()), int(f->GetHeight())};
    }
};

} // namespace

TEST_F(FeldGruppe, MadeFromTheFieldsOfTheFirstArea)
{
    TestDocument two(1000, 600, true);
    TFeldBasis* first = two.Add(ftFlaeche, 300, 200, 100, 50, 0);
    TFeldBasis* other = two.Add(ftFlaeche, 10, 10, 50, 50, 1);
    TFeldBasis* anchored = two.Add(ftFlaeche, 0, 0, 100, 100, 0);
    anchored->SetHAnchor(anFar);
    anchored->SetX(40); // right edge 40 off the far margin: left 30 + 940 - 100 - 40 = 830
    anchored->SetAutoHeight(true);
    // Taken before grouping, because the automatic height is then still on; the group switches it
    // off and must keep the resulting place and size.
    const float anchoredTop = anchored->GetTop(), anchoredHeight = anchored->GetHeight();
    auto group = TFeldGruppe::CreateFromFields({anchored, other, first}, two.Doc.Felder());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetArea(), two.Area(0));
    ASSERT_EQ(group->MemberCount(), 2);
    EXPECT_EQ(group->Member(0), first) << "members in z-order, not in the order given";
    EXPECT_EQ(group->Member(1), anchored);
    EXPECT_EQ(anchored->GetHAnchor(), anAbsolute);
    EXPECT_FALSE(anchored->AutoHeight());
    EXPECT_EQ(anchored->GetLeft(), 830) << "members keep their place";
    EXPECT_EQ(anchored->GetTop(), anchoredTop);
    // Members leave the document's list, and their tree nodes go with them; Dissolve gives them
    // nodes again.
    EXPECT_EQ(anchored->TreeNode(), nullptr);
    // The box reaches over all members.
    EXPECT_EQ(group->GetLeft(), 300);
    EXPECT_EQ(group->GetTop(), anchoredTop);
    // From the left edge of the first member to the right edge of the anchored one: 930 - 300 =
    // 630.
    EXPECT_EQ(group->GetWidth(), 830 + 100 - 300);
    EXPECT_EQ(group->GetHeight(), anchoredHeight);
    EXPECT_FALSE(group->NeedsBoundsCheck());
    // The field of the other area stays in the document.
    ASSERT_EQ(two.Doc.Felder().GetCount(), 1);
    EXPECT_EQ(two.Doc.Felder().GetItem(0), other);
    EXPECT_EQ(group->GetTypeName(), QStringLiteral("Gruppe (2 Objekte)"));
    EXPECT_EQ(group->GetContentText(), group->GetTypeName());
    EXPECT_EQ(group->GetFieldCount(), 2);
    // Without fields there is nothing to group, and the result is null instead of an empty group.
    EXPECT_EQ(TFeldGruppe::CreateFromFields({}, two.Doc.Felder()), nullptr);
}

TEST_F(FeldGruppe, DraggedMembersLandOnWholeTenths)
{
    TFeldGruppe* g = MakeGroup();
    TFeldBasis* a = g->Member(0);
    TFeldBasis* b = g->Member(1);
    g->MoveBy(10.4f, 0);
    g->MoveBy(0, 5.3f);
    // Ends the drag sequence. The group keeps its exact 110.4, while the members are rounded:
    // 110.4 to 110 and 105.3 to 105, for b 210.4 to 210 and 155.3 to 155.
    g->RecalcBounds();
    EXPECT_FLOAT_EQ(g->GetLeft(), 110.4f);
    EXPECT_EQ(Box(a), (TRect{110, 105, 50, 40}));
    EXPECT_EQ(Box(b), (TRect{210, 155, 80, 60}));
    // Box would hide a fraction, so the member's position is compared with its own rounded value.
    EXPECT_EQ(a->GetLeft(), std::nearbyint(a->GetLeft()));
    // Resizing by a drag scales the members to the new box.
    g->ResizeBy(reRight | reBottom, 180, 110);
    // The box grows from 180 x 110 to 360 x 220, a factor of 2 both ways: a becomes 100 x 80, and
    // b's distance of 100 from a becomes 200, which puts it at 310.
    g->RecalcBounds();
    EXPECT_FLOAT_EQ(g->GetWidth(), 360);
    EXPECT_FLOAT_EQ(g->GetHeight(), 220);
    EXPECT_EQ(Box(a), (TRect{110, 105, 100, 80}));
    EXPECT_EQ(Box(b), (TRect{310, 205, 160, 120}));
    // A bounds check outside a sequence leaves the members alone.
    g->RecalcBounds();
    EXPECT_EQ(Box(b), (TRect{310, 205, 160, 120}));
    // A move by nothing must not start a new sequence, so no bounds check is left pending.
    g->MoveBy(0, 0);
    EXPECT_FALSE(g->NeedsBoundsCheck());
}

TEST_F(FeldGruppe, SettersReachTheMembers)
{
    TFeldGruppe* g = MakeGroup();
    TFeldBasis* a = g->Member(0);
    TFeldBasis* b = g->Member(1);
    // The box runs from a's corner to b's far edges: 200 + 80 - 100 = 180 across and 150 + 60 -
    // 100 = 110 down.
    ASSERT_EQ(Box(g), (TRect{100, 100, 180, 110}));
    // Doubling the width doubles each member's width and its distance from the group's left.
    g->SetWidth(360);
    EXPECT_EQ(Box(a), (TRect{100, 100, 100, 40}));
    EXPECT_EQ(Box(b), (TRect{300, 150, 160, 60}));
    // Half of 110, so distances and heights halve: b's top goes from 50 below the group's top to
    // 25, which is 125, and its height from 60 to 30.
    g->SetHeight(55);
    EXPECT_EQ(Box(a), (TRect{100, 100, 100, 20}));
    EXPECT_EQ(Box(b), (TRect{300, 125, 160, 30}));
    g->SetX(150);
    g->SetY(90);
    EXPECT_EQ(Box(a), (TRect{150, 90, 100, 20}));
    EXPECT_EQ(Box(b), (TRect{350, 115, 160, 30}));
    // Anchored at the far margin the members still go the way the group goes.
    g->AlignRight(false);
    EXPECT_EQ(g->GetHAnchor(), anFar);
    EXPECT_EQ(g->GetLeft(), 30 + 940 - 360);
    EXPECT_EQ(a->GetLeft(), 610);
    EXPECT_EQ(b->GetLeft(), 810);
    // At the far anchor X counts from the right, so 10 more moves the group left from 610 to 600.
    // The members have to follow the real movement and not the sign of the change in X.
    g->SetX(g->GetX() + 10);
    EXPECT_EQ(g->GetLeft(), 600);
    EXPECT_EQ(b->GetLeft(), 800);
    g->AlignTop(false);
    EXPECT_EQ(g->GetTop(), 30);
    EXPECT_EQ(a->GetTop(), 30);
    EXPECT_EQ(b->GetTop(), 55);
    TestDocument two(1000, 600, true);
    g->SetArea(two.Area(1));
    EXPECT_EQ(a->GetArea(), two.Area(1));
    // The second document ends with this test body, before the fixture's own, so the group is
    // taken back to an area that is still there.
    g->SetArea(D.Area());
}

TEST_F(FeldGruppe, EmptyBoxScalesNothing)
{
    TFeldGruppe group(nullptr);
    // The qualified call runs the base version of SetArea and not the group's own.
    group.TFeldBasis::SetArea(D.Area());
    auto member = CreateFieldOfType(ftFlaeche, nullptr);
    // The plain pointer is kept because the unique_ptr is empty once the member has moved into the
    // group.
    TFeldBasis* m = Place(member.get(), D.Area(), 40, 40, 20, 20);
    group.AddMember(std::move(member));
    group.SetWidth(100); // from 0: no division, the member keeps its size
    group.SetHeight(100);
    EXPECT_EQ(Box(m), (TRect{40, 40, 20, 20}));
    // Scaling from a width of 0 would divide by zero, and 0 / 0 would leave NaN as the member's
    // position.
    EXPECT_FALSE(std::isnan(m->GetLeft()));
}

TEST_F(FeldGruppe, UsesDataWhenAMemberDoes)
{
    // Has to stand before the fields are added: the casts to FakeText rely on these kinds making
    // them.
    const FakeKinds kinds;
    auto* text = static_cast<FakeText*>(D.Add(ftText, 10, 10, 50, 50));
    D.Add(ftFlaeche, 100, 10, 50, 50);
    auto group = TFeldGruppe::CreateFromFields({D.Doc.Felder().GetItem(0), D.Doc.Felder().GetItem(1)}, D.Doc.Felder());
    EXPECT_FALSE(group->UsesData());
    text->Value = 2;
    // The answer follows the member's present state, so the group may not keep the earlier false.
    EXPECT_TRUE(group->UsesData());
    // Text caches of members follow the group's.
    const int resets = text->CacheResets;
    group->ResetTextCache();
    EXPECT_EQ(text->CacheResets, resets + 1);
}

TEST_F(FeldGruppe, RecordWithInlineObject)
{
    const FakeKinds kinds;
    auto* object = static_cast<FakeObject*>(D.Add(ftObjekt, 10, 10, 50, 50));
    // The length is given because the data holds a zero byte, at which a plain C string would end
    // after OLE.
    object->Bytes = QByteArray("OLE\0DATA", 8);
    D.Add(ftFlaeche, 100, 10, 50, 50);
    D.Add(ftObjekt, 200, 10, 50, 50); // empty: no block
    auto group = TFeldGruppe::CreateFromFields(
        {D.Doc.Felder().GetItem(0), D.Doc.Felder().GetItem(1), D.Doc.Felder().GetItem(2)}, D.Doc.Felder());
    const QByteArray bytes = DocTest::Record(*group);
    // An integer here is a leading 04 and four bytes with the lowest first, so 0xFF00 appears as
    // 00 FF 00 00.
    EXPECT_EQ(bytes.left(5), QByteArray("\x04\x00\xFF\x00\x00", 5)) << "the tag 0xFF00";
    // The block is 0A, the length 8 in four bytes, then the data: 1 + 4 + 8 = 13 bytes.
    const QByteArray block = QByteArray("\x0A\x08\x00\x00\x00OLE\0DATA", 13);
    EXPECT_EQ(bytes.count(block), 1);
    // The block follows the object member's record: the second member's tag comes right after it.
    const qsizetype at = bytes.indexOf(block);
    // 0xFF04 is the tag of the area field. Finding it straight after the block shows that the
    // object's bytes sit between its own record and the next member.
    EXPECT_EQ(bytes.mid(at + block.size(), 5), QByteArray("\x04\x04\xFF\x00\x00", 5));
    TReader reader(bytes);
    // The tag is read first to choose the kind; ReadFromReader goes on from behind it.
    auto back = CreateFieldByTag(reader.ReadInteger(), nullptr);
    back->ReadFromReader(reader);
    EXPECT_EQ(reader.Position(), bytes.size());
    auto* g = static_cast<TFeldGruppe*>(back.get());
    ASSERT_EQ(g->MemberCount(), 3);
    EXPECT_EQ(static_cast<FakeObject*>(g->Member(0))->Bytes, object->Bytes);
    EXPECT_TRUE(static_cast<FakeObject*>(g->Member(2))->Bytes.isEmpty());
    EXPECT_EQ(DocTest::Record(*g), bytes);
    // A copy holds copies of the members.
    auto copy = CloneField(*g);
    auto* c = static_cast<TFeldGruppe*>(copy.get());
    ASSERT_EQ(c->MemberCount(), 3);
    // The copy must own separate members; equal bytes alone would not show sharing.
    EXPECT_NE(c->Member(0), g->Member(0));
    EXPECT_EQ(DocTest::Record(*c), bytes);
}

TEST_F(FeldGruppe, OldMembers)
{
    const FakeKinds kinds;
    // Minor 16: a graphic member's metafile inline; the common records without shadow and lock.
    auto common16 = [](TRecordBytes& r) {
        // Page -1 without an area index, then position and size, the automatic flags, the anchors,
        // the angle and the rotation flag. A minor-16 record stops there.
        r.Int(-1).Float(10).Float(20).Float(30).Float(40).Bool(false).Bool(false).Int(0).Int(0).Float(0).Bool(true);
    };
    TRecordBytes r16;
    r16.Int(0xFF00);
    common16(r16);
    // After the group's own common record comes the member count, then for each member its tag and
    // record.
    r16.Int(2).Int(0xFF07);
    common16(r16);
    // The flag says whether a metafile follows. The first graphic has one of 3 bytes, the second
    // writes false and nothing more.
    r16.Bool(true).Append(QByteArray("\x0A\x03\x00\x00\x00WMF", 8)).Int(0xFF07);
    common16(r16);
    r16.Bool(false);
    {
        // The inner scope ends these versions before the next part sets its own.
        const DocTest::ReadVersions versions(16, 16);
        TReader reader(r16.Bytes());
        auto g = CreateFieldByTag(reader.ReadInteger(), nullptr);
        g->ReadFromReader(reader);
        auto* group = static_cast<TFeldGruppe*>(g.get());
        ASSERT_EQ(group->MemberCount(), 2);
        EXPECT_EQ(static_cast<FakeGraphic*>(group->Member(0))->Metafile, "WMF");
        EXPECT_EQ(static_cast<FakeGraphic*>(group->Member(1))->Taken, 1);
        EXPECT_EQ(reader.Position(), r16.Bytes().size());
    }
    // Minor 19: a text member in mode 4 becomes rich text.
    auto* text = static_cast<FakeText*>(D.Add(ftText, 10, 10, 50, 50));
    text->Value = 4;
    auto group = TFeldGruppe::CreateFromFields({text}, D.Doc.Felder());
    const QByteArray bytes = DocTest::Record(*group);
    // The bytes were written in the present layout; what makes the reader treat them as minor 19
    // is the version set here.
    const DocTest::ReadVersions versions(ProgMajorVersion, 19);
    TReader reader(bytes);
    auto g = CreateFieldByTag(reader.ReadInteger(), nullptr);
    g->ReadFromReader(reader);
    EXPECT_EQ(static_cast<TFeldGruppe*>(g.get())->Member(0)->GetType(), ftMengenText);
}

TEST_F(FeldGruppe, NestingAndDamage)
{
    // A group holding a group holding an area field reads; nesting beyond the limit does not.
    auto nested = [&](int depth) {
        TFeldGruppe outer(nullptr);
        TFeldGruppe* level = &outer;
        // Depth counts groups with the outermost included, so the loop starts at 1: depth 3 adds
        // two inner groups, and the area field goes into the last.
        for (int i = 1; i < depth; ++i) {
            auto inner = std::make_unique<TFeldGruppe>(nullptr);
            TFeldGruppe* next = inner.get();
            level->AddMember(std::move(inner));
            level = next;
        }
        level->AddMember(CreateFieldOfType(ftFlaeche, nullptr));
        return DocTest::Record(outer);
    };
    // The limit itself must still read and one level more must fail; 200 shows that far deeper
    // nesting ends in the same error.
    for (int depth : {1, 3, MaxGroupDepth, MaxGroupDepth + 1, 200}) {
        const QByteArray bytes = nested(depth);
        TReader reader(bytes);
        auto g = CreateFieldByTag(reader.ReadInteger(), nullptr);
        if (depth <= MaxGroupDepth) {
            g->ReadFromReader(reader);
            EXPECT_EQ(DocTest::Record(*g), bytes) << depth;
        } else {
            EXPECT_EQ(ReadErrorOf([&] { g->ReadFromReader(reader); }), QStringLiteral("Ungültiger Eigenschaftswert"))
                << depth;
        }
    }
    // A member count beyond the data, and a negative one.
    TFeldGruppe empty(nullptr);
    const QByteArray head = DocTest::Record(empty).chopped(2); // without the count 0
    for (qint64 count : {qint64(1000000), qint64(-5)}) {
        // The 40 zero bytes give the reader something to go on with, yet far too little for a
        // million members.
        const QByteArray bytes = head + TRecordBytes().Int(count).Bytes() + QByteArray(40, '\0');
        TReader reader(bytes);
        TFeldGruppe g(nullptr);
        reader.ReadInteger();
        EXPECT_FALSE(ReadErrorOf([&] { g.ReadFromReader(reader); }).isEmpty()) << count;
        // A refused count must leave the group empty, not partly filled.
        EXPECT_EQ(g.MemberCount(), 0);
    }
}

TEST_F(FeldGruppe, DissolveHandsTheMembersBack)
{
    TFeldGruppe* g = MakeGroup();
    TFeldBasis* a = g->Member(0);
    TFeldBasis* b = g->Member(1);
    TFieldSelection& selection = D.Doc.Selection();
    TFeldBasis* first = g->Dissolve(D.Doc.Felder(), selection);
    EXPECT_EQ(first, a);
    EXPECT_EQ(g->MemberCount(), 0);
    // The emptied group stays in the list at index 0 and the members follow it in their old order;
    // removing the group is left to the caller.
    ASSERT_EQ(D.Doc.Felder().GetCount(), 3);
    EXPECT_EQ(D.Doc.Felder().GetItem(1), a);
    EXPECT_EQ(D.Doc.Felder().GetItem(2), b);
    EXPECT_EQ(selection.Fields(), (std::vector<TFeldBasis*>{a, b}));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_NE(b->TreeNode(), nullptr);
    EXPECT_EQ(Box(b), (TRect{200, 150, 80, 60}));
}

TEST_F(FeldGruppe, PaintsItsMembers)
{
    TFeldGruppe* g = MakeGroup();
    const QImage image = DocTest::Render(400, 300, [&](TMyGraphics& graphics) { g->Paint(graphics); });
    // The first two points lie inside the members, a covering 100 to 150 across and b 200 to 280.
    // The third, at x = 170, falls in the gap and must keep the white ground, so the group paints
    // no box of its own there.
    EXPECT_NE(TestSupport::PixelAt(image, 125, 120), 0xFFFFFFFFu) << "first member";
    EXPECT_NE(TestSupport::PixelAt(image, 240, 180), 0xFFFFFFFFu) << "second member";
    EXPECT_EQ(TestSupport::PixelAt(image, 170, 120), 0xFFFFFFFFu) << "between them";
}
