// What the layout window's picture shows of the fields, and what changed since: a table of
// changes between two notes and the rectangles each answers.
#include "DocumentFakes.h"
#include "document/FeldBasis.h"
#include "editor/view/PaintedFields.h"
#include "fields/FieldKinds.h"
#include "text/FeldSchatten.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool Holds(const std::vector<TGPRectF>& rects, const TGPRectF& r)
{
    for (const TGPRectF& x : rects)
        if (x.X == r.X && x.Y == r.Y && x.Width == r.Width && x.Height == r.Height)
            return true;
    return false;
}

} // namespace

TEST(PaintedFields, ChangesBetweenTwoNotes)
{
    RegisterFieldKinds();
    struct TCase {
        const char* Name;
        std::function<void(DocFakes::TestDocument&, TFeldBasis* a, TFeldBasis* b)> Change;
        bool Everything;
        int Reaches;        // rectangles of reaches answered
        int Marks;          // points of marks answered (eight a selected field)
        bool Moves = false; // the first field's reach before and after among them
    };
    const TCase cases[] = {
        {"nothing", [](auto&, auto*, auto*) {}, false, 0, 0},
        {"a move", [](auto&, TFeldBasis* a, auto*) { a->MoveBy(30, 0); }, false, 2, 0, true},
        {"a move of a selected field",
         [](auto&, TFeldBasis* a, auto*) {
             a->SetSelected(true);
             a->MoveBy(0, 20);
         },
         false, 2, 8, true},
        {"selecting alone", [](auto&, TFeldBasis* a, auto*) { a->SetSelected(true); }, false, 0, 8},
        {"a shadow grows the reach", [](auto&, TFeldBasis* a, auto*) { a->Shadow().Kind = saGlueh; }, false, 2, 0},
        {"a resize", [](auto&, auto*, TFeldBasis* b) { b->SetWidth(b->GetWidth() + 40); }, false, 2, 0},
        {"the order", [](DocFakes::TestDocument& t, TFeldBasis* a, auto*) { t.Doc.Felder().BringToFront(a); }, false, 4,
         0},
        {"a field gone", [](DocFakes::TestDocument& t, auto*, TFeldBasis* b) { t.Doc.Felder().Remove(b).reset(); },
         false, 1, 0},
        {"a field come", [](DocFakes::TestDocument& t, auto*, auto*) { t.Add(ftFlaeche, 600, 300, 100, 80); }, false, 1,
         0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        DocFakes::TestDocument t;
        TFeldBasis* a = t.Add(ftFlaeche, 100, 100, 200, 150);
        TFeldBasis* b = t.Add(ftFlaeche, 400, 100, 150, 150);
        TPaintedFields painted;
        EXPECT_TRUE(painted.Note(t.Doc.Felder(), t.Area(), "key").Everything) << "no note before";
        const TGPRectF before = a->PaintReach();
        c.Change(t, a, b);
        const TPaintedChanges changes = painted.Note(t.Doc.Felder(), t.Area(), "key");
        EXPECT_EQ(changes.Everything, c.Everything);
        EXPECT_EQ(int(changes.Reaches.size()), c.Reaches);
        EXPECT_EQ(int(changes.Marks.size()), c.Marks);
        if (c.Moves)
            EXPECT_TRUE(Holds(changes.Reaches, before) && Holds(changes.Reaches, a->PaintReach()))
                << "the reach before and after";
        // The same state noted again: nothing; another key: everything.
        const TPaintedChanges again = painted.Note(t.Doc.Felder(), t.Area(), "key");
        EXPECT_FALSE(again.Everything);
        EXPECT_TRUE(again.Reaches.empty() && again.Marks.empty());
        EXPECT_TRUE(painted.Note(t.Doc.Felder(), t.Area(), "zoom").Everything);
    }
}

// Fields of another area are not noted in the area's view; in the sheet view (no area) all are.
TEST(PaintedFields, FieldsOfTheAreaOrOfAll)
{
    RegisterFieldKinds();
    DocFakes::TestDocument t(1000, 600, true);
    TFeldBasis* first = t.Add(ftFlaeche, 100, 100, 200, 150, 0);
    TFeldBasis* second = t.Add(ftFlaeche, 100, 100, 200, 150, 1);
    TPaintedFields painted;
    painted.Note(t.Doc.Felder(), t.Area(0), "key");
    ASSERT_EQ(painted.Fields().size(), 1u);
    EXPECT_EQ(painted.Fields()[0].Field, first);
    second->MoveBy(50, 0);
    EXPECT_TRUE(painted.Note(t.Doc.Felder(), t.Area(0), "key").Reaches.empty());
    painted.Note(t.Doc.Felder(), nullptr, "sheet");
    EXPECT_EQ(painted.Fields().size(), 2u);
    second->MoveBy(50, 0);
    EXPECT_EQ(painted.Note(t.Doc.Felder(), nullptr, "sheet").Reaches.size(), 2u);
}
