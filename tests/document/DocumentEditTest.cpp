// The selection and the edit commands of the document object: selecting and marks, action
// names, the edit buffer, duplicating, cloning, spacing, centring, aligning and anchoring, and one
// snapshot per key sequence.
#include "document/LayoutDokument.h"

#include "DocumentFakes.h"
#include "document/DocumentState.h"
#include "fields/FieldKinds.h"

#include <gtest/gtest.h>

#include <functional>

using namespace DocFakes;

namespace {

// Builder handed to the KindRegistration in the fixture, so that ftBild fields come out as a
// FakeField. The caller owns the result through the unique_ptr, while the view is passed on as a
// plain pointer.
std::unique_ptr<TFeldBasis> MakePicture(TLayoutView* v)
{
    return std::make_unique<FakeField>(ftBild, v);
}

// Common ground for the tests below. GoogleTest builds a fresh fixture for each test, so D, its
// selection and its undo steps never carry over. Members are constructed before SetUp runs, which
// means that FPicture already exists when RegisterFieldKinds is called.
class DocumentEdit : public ::testing::Test {
protected:
    void SetUp() override { RegisterFieldKinds(); }
    TestDocument D{1200, 800};
    TFieldSelection& Sel() { return D.Doc.Selection(); }
    // Selects the fields in the order given: the first call passes true and so drops an earlier
    // selection, the later ones pass false and add to it. The list must not be empty, because its
    // first element is read at the end.
    void SelectAll(std::initializer_list<TFeldBasis*> fields)
    {
        bool first = true;
        for (TFeldBasis* f : fields) {
            Sel().Select(f, first);
            first = false;
        }
        // The first field listed becomes the current one. The align test relies on this, as it
        // lists its reference field first.
        Sel().SetCurrent(*fields.begin());
    }
    const KindRegistration FPicture{ftBild, &MakePicture};
};

} // namespace

// --- selection ---------------------------------------------------------------------------------------

TEST_F(DocumentEdit, SelectingAndMarks)
{
    TFeldBasis* a = D.Add(ftFlaeche, 100, 100, 100, 100);
    TFeldBasis* b = D.Add(ftFlaeche, 300, 100, 100, 100);
    TFeldBasis* c = D.Add(ftGruppe, 500, 100, 100, 100);
    auto* nodeA = static_cast<FieldTest::FakeTreeNode*>(a->TreeNode());
    auto* nodeB = static_cast<FieldTest::FakeTreeNode*>(b->TreeNode());
    // QImage copies share their pixels until one of them is written to, so blank keeps the view as
    // it looks now, however much is drawn into it later.
    const QImage blank = D.View.Image;
    Sel().Select(a, true);
    Sel().Select(b, false);
    Sel().Select(b, false); // once only
    Sel().Select(c, false);
    Sel().SetCurrent(b);
    EXPECT_EQ(Sel().Fields(), (std::vector<TFeldBasis*>{a, b, c}));
    EXPECT_TRUE(a->IsSelected());
    // Only the first field was selected with clear, so only its tree node is selected. The node of
    // b, which was added to the selection, shows that through its image instead.
    EXPECT_TRUE(nodeA->Selected) << "the node is selected with clear first";
    EXPECT_FALSE(nodeB->Selected);
    EXPECT_EQ(nodeB->Image, SelectedNodeImage);
    // The statistics count by kind and not by field: a and b together give "Fläche: 2". The group
    // comes first although it was selected last, so the order of selecting does not decide the
    // order of the lines.
    EXPECT_EQ(Sel().SelectionStatistics(), (QStringList{"Gruppe: 1", "Fläche: 2"}));
    EXPECT_FALSE(Sel().IsSoleRotatable(*a));
    // The marks are exclusive-or drawn: twice leaves the view as it was.
    Sel().ToggleSelectionMarks();
    EXPECT_NE(D.View.Image, blank);
    Sel().ToggleSelectionMarks();
    EXPECT_EQ(D.View.Image, blank);
    // Hit testing asks the selected fields in order.
    EXPECT_EQ(Sel().HitTestSelection(150, 150), hcBody);
    EXPECT_EQ(Sel().HitTestSelection(1100, 700), hcNone);
    // The current field leaves: the first remaining one takes its place.
    Sel().Unselect(b);
    EXPECT_EQ(Sel().Current(), a);
    EXPECT_FALSE(b->IsSelected());
    Sel().Unselect(a);
    Sel().Unselect(c);
    EXPECT_EQ(Sel().Current(), nullptr);
    Sel().Select(a, true);
    EXPECT_TRUE(Sel().IsSoleRotatable(*a));
    EXPECT_FALSE(Sel().IsSoleRotatable(*c)) << "groups do not turn";
    Sel().ToggleSelectionMarks(); // shown
    EXPECT_NE(D.View.Image, blank);
    // The marks are on view at this point. Clearing has to draw them once more to remove them, and
    // it needs the selected fields for that, so the marks must go before the list is emptied. The
    // comparison with blank at the end would show marks left behind.
    Sel().ClearSelection();
    EXPECT_TRUE(Sel().IsEmpty());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(nodeA->Selected);
    EXPECT_EQ(D.View.Image, blank);
}

TEST_F(DocumentEdit, ActionNames)
{
    // One command with the undo name expected for a lone picture and the one expected for a
    // picture selected together with an area.
    struct Case {
        std::function<void()> command;
        const char* one;
        const char* several;
    };
    // The commands are stored as lambdas and run only inside the loop, so that each one meets
    // fields that were added just before it.
    const Case cases[] = {
        {[&] { D.Doc.CutSelection(); }, "Bild ausschneiden", "Gruppe ausschneiden"},
        {[&] { D.Doc.DeleteSelection(); }, "Bild löschen", "Gruppe löschen"},
        {[&] { D.Doc.DuplicateSelection(); }, "Bild duplizieren", "Gruppe duplizieren"},
        {[&] {
             int n;
             D.Doc.CloneSelection(1, true, 0, n);
         },
         "Bild klonen", "Gruppe klonen"},
        {[&] { D.Doc.AnchorSelection(TAnchorCommand::Left, false); }, "Bild - Position verändert",
         "Positionen verändert"},
        {[&] { D.Doc.AutoSizeSelection(true); }, "Bild - Größe verändert", "Größen verändert"},
        {[&] {
             // Pasting takes its name from what is in the buffer, so the buffer is filled with the
             // fields of this run first. Copying adds no snapshot of its own, which leaves the
             // paste as the step whose name is read.
             D.Doc.CopySelectionToBuffer();
             D.Doc.PasteFromBuffer(nullptr);
         },
         "Bild einfügen", "Gruppe einfügen"},
        {[&] { D.Doc.MoveSelection(10, 0, true); }, "Änderung der Position", "Änderung der Position"},
        {[&] { D.Doc.ResizeSelection(10, 0, true); }, "Änderung der Größe", "Änderung der Größe"},
        {[&] { D.Doc.ResizeSelectionBy(10, 0, reRight); }, "Änderung der Größe", "Änderung der Größe"},
    };
    for (const Case& c : cases) {
        for (bool several : {false, true}) {
            // Each run starts from nothing: no fields, no selection and no undo steps. ForgetAll
            // follows Clear because the selection may still list fields that the document has just
            // dropped.
            D.Doc.Felder().Clear();
            Sel().ForgetAll();
            D.Doc.ClearUndo();
            // Needed for the move and resize commands: steps of one sequence share a single
            // snapshot, so the second run has to begin a new sequence to get a snapshot and a name
            // of its own.
            D.Doc.EndSequence();
            // Set to saved so that Modified can only be true afterwards through what follows, up
            // to and including the command.
            D.Doc.MarkSaved();
            TFeldBasis* a = D.Add(ftBild, 100, 100, 100, 100);
            TFeldBasis* b = D.Add(ftFlaeche, 300, 100, 100, 100);
            if (several)
                SelectAll({a, b});
            else
                SelectAll({a});
            c.command();
            EXPECT_EQ(D.Doc.UndoActionName(), QString::fromUtf8(several ? c.several : c.one));
            EXPECT_TRUE(D.Doc.Modified()) << c.one;
        }
    }
    // The fixed names of the align commands.
    const char* names[] = {"Linksbündig ausrichten", "Horz. zentrieren", "Rechtsbündig ausrichten",
                           "Nach oben ausrichten",   "Vert. zentrieren", "Nach unten ausrichten",
                           "Gleiche Breite",         "Gleiche Höhe"};
    // The index is cast straight to TAlignCommand, so names must stand in the numeric order of the
    // enum. A further command needs an entry in the list and a higher loop bound.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AlignCommandName(TAlignCommand(i)), QString::fromUtf8(names[i]));
}

// --- edit buffer ---------------------------------------------------------------------------------------

TEST_F(DocumentEdit, CutAndPaste)
{
    // The third argument gives the sheet a second area, and the last argument of Add is the index
    // of the area a field goes into.
    TestDocument two(1000, 600, true);
    TFeldBasis* picture = two.Add(ftBild, 100, 150, 200, 100, 0);
    two.Doc.Selection().Select(picture, true);
    two.Doc.Selection().SetCurrent(picture);
    two.Doc.CutSelection();
    EXPECT_EQ(two.Doc.UndoActionName(), QStringLiteral("Bild ausschneiden"));
    EXPECT_EQ(two.Doc.Felder().GetCount(), 0);
    EXPECT_TRUE(two.Doc.Selection().IsEmpty());
    EXPECT_EQ(two.Doc.Selection().Current(), nullptr);
    EXPECT_EQ(two.Doc.BufferCount(), 1);
    struct Case {
        int target; // -1 none
        int area;
        float left, top;
    };
    // The cut field stood at (100, 150) in area 0. Pasted into that same area it is shifted by 20
    // both ways, to (120, 170). In the other area, or with no target, it keeps its place, and
    // without a target it returns to its own area. The last case repeats the first and still
    // expects 120, not 140: the shift is taken from the buffered field and does not add up over
    // several pastes.
    const Case cases[] = {{0, 0, 120, 170}, {1, 1, 100, 150}, {-1, 0, 100, 150}, {0, 0, 120, 170}};
    for (const Case& c : cases) {
        // Copies are appended, so the old count is also the index of the new copy.
        const int before = two.Doc.Felder().GetCount();
        two.Doc.PasteFromBuffer(c.target < 0 ? nullptr : two.Area(c.target));
        ASSERT_EQ(two.Doc.Felder().GetCount(), before + 1) << "the buffer keeps its content";
        TFeldBasis* copy = two.Doc.Felder().GetItem(before);
        EXPECT_EQ(copy->GetType(), ftBild);
        EXPECT_EQ(copy->GetArea(), two.Area(c.area));
        EXPECT_EQ(copy->GetLeft(), c.left) << c.target;
        EXPECT_EQ(copy->GetTop(), c.top) << c.target;
        EXPECT_NE(copy->TreeNode(), nullptr);
        EXPECT_EQ(two.Doc.Selection().Fields(), std::vector<TFeldBasis*>{copy});
        EXPECT_EQ(two.Doc.Selection().Current(), copy);
        EXPECT_EQ(two.Doc.UndoActionName(), QStringLiteral("Bild einfügen"));
    }
    // The buffer survives a sheet that loses the cut field's area: the copy goes to the first.
    two.Doc.Selection().Select(two.Doc.Felder().GetItem(1), true);
    two.Doc.CutSelection();
    TEtikettenBlatt single;
    two.Doc.Sheet().SetFormat(&single);
    // The areas are rebuilt from the new format here. The assertion after it makes sure that the
    // second one is really gone, since otherwise the paste below would prove nothing.
    two.Doc.Sheet().UpdateBereiche(true);
    ASSERT_EQ(two.Doc.Sheet().GetSecondBereich(), nullptr);
    two.Doc.Felder().DeleteInArea(1);
    two.Doc.PasteFromBuffer(nullptr);
    EXPECT_EQ(two.Doc.Felder().GetItem(two.Doc.Felder().GetCount() - 1)->GetArea(), two.Area(0));
    two.Doc.Felder().Clear();
    two.Doc.Selection().ForgetAll();
}

TEST_F(DocumentEdit, CopyDuplicateDelete)
{
    const FakeKinds kinds;
    TFeldBasis* a = D.Add(ftFlaeche, 100, 100, 100, 100);
    auto* object = static_cast<FakeObject*>(D.Add(ftObjekt, 300, 100, 100, 100));
    object->Bytes = "BYTES";
    SelectAll({a, object});
    D.Doc.CopySelectionToBuffer();
    EXPECT_EQ(D.Doc.UndoCount(), 0) << "copying changes nothing";
    EXPECT_EQ(D.Doc.BufferCount(), 2);
    // The target is the area the fields came from, so the copies are shifted. The list then holds
    // a, object, copy of a, copy of object, which is why the object's copy is item 3, with its
    // left at 300 + 20 = 320.
    D.Doc.PasteFromBuffer(D.Area());
    ASSERT_EQ(D.Doc.Felder().GetCount(), 4);
    EXPECT_EQ(static_cast<FakeObject*>(D.Doc.Felder().GetItem(3))->Bytes, "BYTES") << "objects keep their bytes";
    EXPECT_EQ(D.Doc.Felder().GetItem(3)->GetLeft(), 320);
    EXPECT_EQ(Sel().Count(), 2);
    // Duplicates lie 2 mm right and down and become the selection.
    SelectAll({a});
    D.Doc.DuplicateSelection();
    ASSERT_EQ(D.Doc.Felder().GetCount(), 5);
    TFeldBasis* copy = D.Doc.Felder().GetItem(4);
    // 2 mm are 20 units, as a millimetre has ten of them: 100 + 20 = 120.
    EXPECT_EQ(copy->GetLeft(), 120);
    EXPECT_EQ(copy->GetTop(), 120);
    EXPECT_EQ(Sel().Fields(), std::vector<TFeldBasis*>{copy});
    EXPECT_EQ(Sel().Current(), copy);
    EXPECT_FALSE(a->IsSelected());
    // Delete frees the selection.
    D.Doc.DeleteSelection();
    EXPECT_EQ(D.Doc.Felder().GetCount(), 4);
    EXPECT_TRUE(Sel().IsEmpty());
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Fläche löschen"));
    // Empty commands take no snapshot.
    const int snapshots = D.Doc.UndoCount();
    D.Doc.DeleteSelection();
    D.Doc.DuplicateSelection();
    D.Doc.ClearBuffer();
    D.Doc.PasteFromBuffer(D.Area());
    EXPECT_EQ(D.Doc.UndoCount(), snapshots);
}

// --- cloning -------------------------------------------------------------------------------------------

TEST_F(DocumentEdit, CloneStopsAtTheAreaEdge)
{
    TestDocument d(1000, 600);
    // A field to clone, the direction and number of copies asked for, and the places where copies
    // are expected. Fewer places than count means that the edge stopped the cloning.
    struct Case {
        float left, top, width, height;
        bool across;
        int count;
        std::uint8_t hAnchor;
        std::vector<float> copies; // left (across) or top (down) of each copy
    };
    // The area is 1000 by 600. In the first case the copy at 400 ends at 700, while the next would
    // run from 700 to exactly 1000 and is left out. Downwards with height 100, the copy at 500
    // ends exactly at 600 and is made. The case with a count of 1 stops because of the count,
    // although there is room left below.
    const Case cases[] = {
        // A copy whose right edge plus the gap reaches the right exactly is not made.
        {100, 100, 300, 50, true, 3, anAbsolute, {400}},
        {100, 100, 100, 50, true, 10, anAbsolute, {200, 300, 400, 500, 600, 700, 800}},
        // Downwards one that reaches the bottom exactly still is.
        {100, 100, 50, 100, false, 10, anAbsolute, {200, 300, 400, 500}},
        {100, 100, 50, 200, false, 1, anAbsolute, {300}},
        // Anchored at the far margin the copies go the same way, into the free space.
        {100, 100, 300, 50, true, 3, anFar, {400}},
        {100, 100, 100, 50, true, 2, anNear, {200, 300}},
    };
    for (const Case& c : cases) {
        d.Doc.Felder().Clear();
        d.Doc.Selection().ForgetAll();
        TFeldBasis* f = d.Add(ftFlaeche, c.left, c.top, c.width, c.height);
        f->SetHAnchor(c.hAnchor);
        // Set once more after the anchor, so that cloning starts from c.left whatever the change
        // of anchor does to the position.
        f->SetLeft(c.left);
        d.Doc.Selection().Select(f, true);
        // No number of copies can be -1, so a call that leaves the result unset is noticed.
        int fitted = -1;
        // The return value tells whether fewer copies were made than asked for, and fitted
        // receives how many there was room for. The first case asks for 3 and gets 1, hence true
        // and 1.
        const bool fewer = d.Doc.CloneSelection(c.count, c.across, 0, fitted);
        // An assertion that ends the test, because the loop below reads the copies by index. Item
        // 0 is the original, so copy i is item i + 1.
        ASSERT_EQ(d.Doc.Felder().GetCount(), int(c.copies.size()) + 1) << c.width << (c.across ? " across" : " down");
        for (size_t i = 0; i < c.copies.size(); ++i) {
            const TFeldBasis* copy = d.Doc.Felder().GetItem(int(i) + 1);
            EXPECT_EQ(c.across ? copy->GetLeft() : copy->GetTop(), c.copies[i]) << i;
            EXPECT_EQ(copy->GetHAnchor(), c.hAnchor);
        }
        EXPECT_EQ(fewer, int(c.copies.size()) < c.count);
        EXPECT_EQ(fitted, std::min<int>(c.count, int(c.copies.size())));
    }
    // With gaps, and the smallest count over several fields.
    d.Doc.Felder().Clear();
    d.Doc.Selection().ForgetAll();
    TFeldBasis* narrow = d.Add(ftFlaeche, 0, 0, 100, 50);
    TFeldBasis* wide = d.Add(ftFlaeche, 0, 100, 300, 50);
    d.Doc.Selection().Select(narrow, true);
    d.Doc.Selection().Select(wide, false);
    int fitted = 0;
    // With a gap of 50 the narrow field steps by 150, giving copies at 150, 300, 450 and 600. The
    // wide one steps by 350: its second copy would run from 700 to 1000 and is left out. Each
    // field gets as many copies as fit it, but fitted reports the smallest number.
    EXPECT_TRUE(d.Doc.CloneSelection(4, true, 50, fitted));
    EXPECT_EQ(fitted, 1) << "the wide field fits one copy (at 350)";
    EXPECT_EQ(d.Doc.Felder().GetCount(), 2 + 4 + 1);
    // The copies of one field come together: items 2 to 5 belong to the narrow field and item 6 to
    // the wide one. Item 5 is therefore the fourth narrow copy.
    EXPECT_EQ(d.Doc.Felder().GetItem(5)->GetLeft(), 600);
}

// --- sequences -------------------------------------------------------------------------------------------

TEST_F(DocumentEdit, OneSnapshotPerKeySequence)
{
    TFeldBasis* f = D.Add(ftFlaeche, 100, 100, 100, 100);
    Sel().Select(f, true);
    // Ten steps of 10 take the field from 100 to 200, but only the first of them takes a snapshot.
    for (int i = 0; i < 10; ++i)
        D.Doc.MoveSelection(10, 0, true);
    EXPECT_EQ(D.Doc.UndoCount(), 1);
    EXPECT_EQ(f->GetLeft(), 200);
    for (int i = 0; i < 3; ++i)
        D.Doc.ResizeSelection(10, 5, true);
    EXPECT_EQ(D.Doc.UndoCount(), 2) << "resizing has its own sequence";
    EXPECT_EQ(f->GetWidth(), 130);
    EXPECT_EQ(f->GetHeight(), 115);
    // The last argument decides about the snapshot. With false the field still moves, and the undo
    // count stays as it is.
    D.Doc.MoveSelection(10, 0, false);
    EXPECT_EQ(D.Doc.UndoCount(), 2) << "a move without undo";
    D.Doc.EndSequence();
    Sel().UpdateSelectedBounds();
    D.Doc.MoveSelection(0, 10, true);
    EXPECT_EQ(D.Doc.UndoCount(), 3) << "the next sequence";
    // Three snapshots were taken, for moving, resizing and moving again, so three steps back lead
    // to the starting place and size. The field is then fetched from the list again, so that the
    // checks do not depend on f outliving the undo.
    D.Doc.PopUndo();
    D.Doc.PopUndo();
    D.Doc.PopUndo();
    EXPECT_EQ(D.Doc.Felder().GetItem(0)->GetLeft(), 100);
    EXPECT_EQ(D.Doc.Felder().GetItem(0)->GetWidth(), 100);
    // Rotating the current field.
    TFeldBasis* g = D.Doc.Felder().GetItem(0);
    Sel().Select(g, true);
    Sel().SetCurrent(g);
    D.Doc.MarkSaved();
    // The angle is given in radians, and the displayed angle has the opposite sign: a quarter turn
    // of -π/2 reads as 90 degrees.
    D.Doc.RotateCurrent(-3.14159265358979323846 / 2);
    EXPECT_FLOAT_EQ(g->GetDisplayAngle(), 90);
    EXPECT_TRUE(D.Doc.Modified());
}

// --- aligning ------------------------------------------------------------------------------------------

TEST_F(DocumentEdit, EqualSpacing)
{
    TFeldBasis* a = D.Add(ftFlaeche, 0, 0, 100, 50);
    TFeldBasis* b = D.Add(ftFlaeche, 550, 100, 200, 50);
    TFeldBasis* c = D.Add(ftFlaeche, 700, 200, 300, 50);
    // Selected out of order on purpose: the spacing goes by position, not by the order of
    // selecting. The outer fields stay and the one between them moves. From 0 to 1000 the widths
    // take up 600, so the two gaps get 200 each and b starts at 100 + 200 = 300.
    SelectAll({b, c, a});
    D.Doc.EqualSpacing(true);
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Gleicher horz. Abstand"));
    EXPECT_EQ(a->GetLeft(), 0);
    EXPECT_EQ(b->GetLeft(), 300) << "gaps of 200";
    EXPECT_EQ(c->GetLeft(), 700);
    // Vertically the same with tops and heights.
    a->SetTop(0);
    b->SetTop(40);
    c->SetTop(400);
    b->SetHeight(100);
    D.Doc.EqualSpacing(false);
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Gleicher vert. Abstand"));
    // The span is 0 to 450 and the heights are 50, 100 and 50, which leaves 250 for two gaps of
    // 125. So b starts at 50 + 125 = 175.
    EXPECT_EQ(b->GetTop(), 175);
    // Equal whole lefts: the field that comes later in the selection goes first.
    TFeldBasis* p = D.Add(ftFlaeche, 100.4f, 300, 100, 50);
    TFeldBasis* q = D.Add(ftFlaeche, 99.6f, 400, 100, 50);
    TFeldBasis* r = D.Add(ftFlaeche, 600, 500, 100, 50);
    SelectAll({p, q, r});
    D.Doc.EqualSpacing(true);
    EXPECT_NEAR(q->GetLeft(), 99.6, 1e-3);
    // From 99.6 to 700 there are 600.4 units, of which the widths take 300. Each gap is 150.2, and
    // p follows q at 99.6 + 100 + 150.2 = 349.8.
    EXPECT_NEAR(p->GetLeft(), 349.8, 1e-3);
    // A single field has no gaps: nothing happens, no snapshot.
    const int snapshots = D.Doc.UndoCount();
    SelectAll({a});
    D.Doc.EqualSpacing(true);
    EXPECT_EQ(D.Doc.UndoCount(), snapshots);
    EXPECT_EQ(a->GetLeft(), 0);
}

TEST_F(DocumentEdit, CentreInArea)
{
    TestDocument d(1000, 600); // usable (30, 30, 940, 540)
    TFeldBasis* a = d.Add(ftFlaeche, 100, 100, 100, 50);
    TFeldBasis* b = d.Add(ftFlaeche, 300, 300, 100, 80);
    d.Doc.Selection().Select(a, true);
    d.Doc.Selection().Select(b, false);
    d.Doc.Selection().SetCurrent(a);
    d.Doc.CentreInArea(true);
    EXPECT_EQ(d.Doc.UndoActionName(), QStringLiteral("Horz. im Bereich zentrieren"));
    // The block is 300 wide, so it has to start at 500 - 150 = 350. Both fields move by the same
    // 250, which keeps the distance between them.
    EXPECT_EQ(a->GetLeft(), 350) << "the block moves as one: 100..400 around 500";
    EXPECT_EQ(b->GetLeft(), 550);
    d.Doc.CentreInArea(false);
    EXPECT_EQ(d.Doc.UndoActionName(), QStringLiteral("Vert. im Bereich zentrieren"));
    // The block is 280 high and starts at 300 - 140 = 160, so both fields move down by 60.
    EXPECT_EQ(a->GetTop(), 160) << "100..380 around 300";
    EXPECT_EQ(b->GetTop(), 360);
}

TEST_F(DocumentEdit, AlignToTheCurrentField)
{
    // measure reads the edge, centre or size that the command makes equal, and expected is that
    // value on the reference field. With its left at 200 and a width of 100, for example, the
    // centre is 250 and the right edge 300.
    struct Case {
        TAlignCommand command;
        std::function<float(const TFeldBasis*)> measure;
        float expected;
    };
    const Case cases[] = {
        {TAlignCommand::Left, [](const TFeldBasis* f) { return f->GetBoundsLeft(); }, 200},
        {TAlignCommand::HCenter, [](const TFeldBasis* f) { return f->GetCenterX(); }, 250},
        {TAlignCommand::Right, [](const TFeldBasis* f) { return f->GetBoundsRight(); }, 300},
        {TAlignCommand::Top, [](const TFeldBasis* f) { return f->GetBoundsTop(); }, 100},
        {TAlignCommand::VCenter, [](const TFeldBasis* f) { return f->GetCenterY(); }, 125},
        {TAlignCommand::Bottom, [](const TFeldBasis* f) { return f->GetBoundsBottom(); }, 150},
        {TAlignCommand::SameWidth, [](const TFeldBasis* f) { return f->GetBoundsWidth(); }, 100},
        {TAlignCommand::SameHeight, [](const TFeldBasis* f) { return f->GetBoundsHeight(); }, 50},
    };
    for (const Case& c : cases) {
        // Aligning changes the fields, so each command gets three new ones.
        D.Doc.Felder().Clear();
        Sel().ForgetAll();
        TFeldBasis* ref = D.Add(ftFlaeche, 200, 100, 100, 50);
        TFeldBasis* x = D.Add(ftFlaeche, 500, 400, 60, 30);
        TFeldBasis* y = D.Add(ftFlaeche, 20, 600, 150, 90);
        SelectAll({ref, x, y});
        D.Doc.AlignSelection(c.command);
        EXPECT_EQ(D.Doc.UndoActionName(), AlignCommandName(c.command));
        EXPECT_FLOAT_EQ(c.measure(x), c.expected) << AlignCommandName(c.command).toStdString();
        EXPECT_FLOAT_EQ(c.measure(y), c.expected) << AlignCommandName(c.command).toStdString();
        // The current field is the measure for the others and keeps its own place and width.
        EXPECT_EQ(ref->GetLeft(), 200);
        EXPECT_EQ(ref->GetWidth(), 100);
    }
    // One field alone is not aligned.
    const int snapshots = D.Doc.UndoCount();
    SelectAll({D.Doc.Felder().GetItem(0)});
    D.Doc.AlignSelection(TAlignCommand::Left);
    EXPECT_EQ(D.Doc.UndoCount(), snapshots);
}

TEST_F(DocumentEdit, AnchorsWithinTheCurrentArea)
{
    TestDocument two(1000, 600, true); // usable (30, 30, 940, 540) in both areas
    TFeldBasis* a = two.Add(ftFlaeche, 200, 100, 100, 50, 0);
    TFeldBasis* b = two.Add(ftFlaeche, 400, 100, 100, 50, 0);
    // Same place as b but in the second area. It is selected between a and b, so the result for b
    // also shows that the command goes on after a field it passes over.
    TFeldBasis* other = two.Add(ftFlaeche, 400, 100, 100, 50, 1);
    two.Doc.Selection().Select(a, true);
    two.Doc.Selection().Select(other, false);
    two.Doc.Selection().Select(b, false);
    two.Doc.Selection().SetCurrent(a);
    two.Doc.AnchorSelection(TAnchorCommand::Right, false);
    EXPECT_EQ(a->GetHAnchor(), anFar);
    // The usable part ends at 30 + 940 = 970, and a width of 100 puts the left at 870. Here b gets
    // the same left: the fields are anchored one by one, not moved as a block.
    EXPECT_EQ(a->GetLeft(), 870);
    EXPECT_EQ(b->GetLeft(), 870);
    EXPECT_EQ(other->GetHAnchor(), anAbsolute) << "fields of another area stay";
    EXPECT_EQ(other->GetLeft(), 400);
    // With false it is the height that becomes automatic. The field then fills the usable height
    // of 540, again only in the area of the current field.
    two.Doc.AutoSizeSelection(false);
    EXPECT_TRUE(a->AutoHeight());
    EXPECT_EQ(b->GetHeight(), 540);
    EXPECT_FALSE(other->AutoHeight());
    EXPECT_EQ(two.Doc.UndoActionName(), QStringLiteral("Größen verändert"));
    two.Doc.Selection().ClearSelection();
}
