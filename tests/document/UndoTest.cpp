// Undo snapshots of the document object: the limit, exact restores, the save marker behind the
// modified flag, cancelled actions, failures while taking and restoring snapshots.
#include "document/LayoutDokument.h"

#include "DocumentFakes.h"
#include "document/DocumentState.h"
#include "document/FeldGruppe.h"
#include "fields/FieldKinds.h"

#include <gtest/gtest.h>

using namespace DocFakes;

namespace {

// Each test starts with one area field, a document marked saved and an empty undo stack, because
// adding a field through D takes no snapshot. The tests rely on this when they expect exact undo
// and field counts.
class Undo : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFieldKinds();
        D.Add(ftFlaeche, 100, 100, 50, 50);
        D.Doc.MarkSaved();
    }
    // One edit as a command makes it: snapshot, change, modified.
    void Edit(const QString& name = QStringLiteral("Änderung der Position"))
    {
        // The snapshot must come before the move, since it holds the state that PopUndo brings
        // back. Taken after SetLeft, it would restore the moved field and the undo would have no
        // effect.
        D.Doc.PushUndo(name);
        Field()->SetLeft(Field()->GetLeft() + 10);
        D.Doc.SetModified();
    }
    // The first field (undo replaces every field object).
    TFeldBasis* Field() { return D.Doc.Felder().GetItem(0); }
    TestDocument D;
};

// A data source whose settings no one can read back once it is gone.
class GoneDataSource : public TSheetDataSource {
public:
    // Writes a single integer, which ReadFromReader consumes again. The two must stay in step, or
    // whatever follows in the stream is read from the wrong place.
    void WriteToWriter(TWriter& writer) const override { writer.WriteInteger(7); }
    void ReadFromReader(TReader& reader) override { reader.ReadInteger(); }
    void CommitRead() override {}
    void DiscardRead() override {}
};

// A field kind whose record cannot be written.
class Unwritable : public FakeField {
public:
    // Passes for a line field, so it can be added like one. The failure comes when a snapshot is
    // written.
    explicit Unwritable(TLayoutView* view) : FakeField(ftLinie, view) {}
    void WriteToWriter(TWriter&) const override { throw EWriteError(QStringLiteral("Stream-Schreibfehler")); }
};

} // namespace

TEST_F(Undo, TwentyOneEditsKeepTwenty)
{
    const QByteArray start = D.Data();
    QByteArray afterFirst;
    // Snapshot i holds the state before edit i. The 21st push drops snapshot 1, so the oldest one
    // left, "Schritt 2", holds the state after edit 1. That is why twenty undos end at afterFirst
    // and not at start.
    for (int i = 1; i <= 21; ++i) {
        Edit(QStringLiteral("Schritt %1").arg(i));
        if (i == 1)
            afterFirst = D.Data();
    }
    EXPECT_EQ(D.Doc.UndoCount(), TUndoStack::Limit);
    EXPECT_EQ(D.Doc.Undo().Entry(0).Action, QStringLiteral("Schritt 2")) << "the oldest went";
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Schritt 21"));
    for (int i = 0; i < 20; ++i)
        D.Doc.PopUndo();
    EXPECT_EQ(D.Doc.UndoCount(), 0);
    EXPECT_EQ(D.Data(), afterFirst) << "back to the state after the first edit";
    EXPECT_NE(D.Data(), start);
    EXPECT_TRUE(D.Doc.Modified()) << "the first edit is not saved";
    // Undo on an empty stack changes nothing.
    D.Doc.PopUndo();
    EXPECT_EQ(D.Data(), afterFirst);
    EXPECT_TRUE(D.Doc.Modified());
}

TEST_F(Undo, RestoresExactlyAndRebuildsTheTree)
{
    const FakeKinds kinds;
    auto* object = static_cast<FakeObject*>(D.Add(ftObjekt, 200, 100, 50, 50));
    // The explicit length keeps all five bytes, including the two control characters in front, so
    // the comparison after the undo covers binary content as well as text.
    object->Bytes = QByteArray("\x01\x02OLE", 5);
    auto* inGroup = static_cast<FakeObject*>(D.Add(ftObjekt, 300, 300, 50, 50));
    inGroup->Bytes = "GROUPED";
    // The group takes the second object out of the top-level list. Area, object and group remain,
    // which gives the count of 3 and puts the group at index 2 further down.
    D.Doc.Felder().Add(TFeldGruppe::CreateFromFields({inGroup}, D.Doc.Felder()));
    D.Doc.Felder().RebuildTree();
    const QByteArray before = D.Data();
    D.Doc.Selection().Select(Field(), true);
    D.Doc.DeleteSelection();
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Fläche löschen"));
    // Clear takes no snapshot of its own. The one from DeleteSelection holds the whole document,
    // so a single undo also brings back the fields removed here.
    D.Doc.Felder().Clear();
    EXPECT_EQ(D.Tree.NodeCount(), 0);
    D.Doc.PopUndo();
    EXPECT_EQ(D.Data(), before);
    ASSERT_EQ(D.Doc.Felder().GetCount(), 3);
    EXPECT_EQ(static_cast<FakeObject*>(D.Doc.Felder().GetItem(1))->Bytes, QByteArray("\x01\x02OLE", 5));
    auto* group = static_cast<TFeldGruppe*>(D.Doc.Felder().GetItem(2));
    EXPECT_EQ(static_cast<FakeObject*>(group->Member(0))->Bytes, "GROUPED");
    EXPECT_EQ(D.Tree.NodeCount(), 3);
    // The restore creates new field objects. A selection kept across it would point at fields that
    // no longer exist.
    EXPECT_TRUE(D.Doc.Selection().IsEmpty());
    EXPECT_EQ(D.Doc.Selection().Current(), nullptr);
    EXPECT_EQ(D.Doc.UndoCount(), 0);
}

TEST_F(Undo, ModifiedFollowsTheSaveMarker)
{
    // p: an edit with its snapshot; e: a change without one; s: save; u: undo; c: a cancelled
    // dialog (snapshot taken, then dropped); o: the document is opened again.
    struct Case {
        const char* steps;
        bool modified;
    };
    // Undo clears the flag only when it arrives at the state that was saved. "pspu" saves after
    // the first edit and undoes the second, so it ends unmodified; one more undo ("pspuu") goes
    // behind the save and is modified again. In "epu" the change without a snapshot is already
    // part of the state the undo returns to, so the flag stays. In "cu" the dropped snapshot
    // leaves the stack empty and the undo does nothing.
    const Case cases[] = {
        {"", false},     {"p", true},      {"pu", false},  {"psu", true},     {"pspu", false}, {"pspuu", true},
        {"ppsuu", true}, {"pc", true},     {"c", false},   {"cu", false},     {"pcu", false},  {"epu", true},
        {"pseu", true},  {"psepuu", true}, {"puo", false}, {"ppuspu", false}, {"sps", false},  {"pepu", true},
    };
    for (const Case& c : cases) {
        // Every case begins with an empty stack and a saved document. Changes that a former case
        // made without a snapshot are not undone here; they become part of the new saved state.
        while (D.Doc.UndoCount() > 0)
            D.Doc.PopUndo();
        D.Doc.ClearUndo();
        D.Doc.MarkSaved();
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'p': Edit(); break;
            case 'e':
                Field()->SetTop(Field()->GetTop() + 1);
                D.Doc.SetModified();
                break;
            case 's': D.Doc.MarkSaved(); break;
            case 'u': D.Doc.PopUndo(); break;
            case 'c':
                D.Doc.PushUndo(QStringLiteral("Änderung Text-Feld"));
                // Only the entry is removed and the document is not restored, so "pc" keeps the
                // modified flag of the edit before it.
                D.Doc.DropLastUndo();
                break;
            case 'o':
                D.Doc.ClearUndo();
                D.Doc.MarkSaved();
                break;
            }
        }
        EXPECT_EQ(D.Doc.Modified(), c.modified) << c.steps;
    }
}

TEST_F(Undo, CancelledDialogDropsItsSnapshot)
{
    Edit(QStringLiteral("Neues Textfeld"));
    const QByteArray afterEdit = D.Data();
    D.Doc.PushUndo(QStringLiteral("Änderung Text-Feld"));
    D.Doc.DropLastUndo();
    EXPECT_EQ(D.Doc.UndoCount(), 1);
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Neues Textfeld"));
    EXPECT_EQ(D.Data(), afterEdit);
    D.Doc.PopUndo();
    EXPECT_FALSE(D.Doc.Modified());
    D.Doc.DropLastUndo(); // nothing on an empty stack
    D.Doc.DropOldestUndo();
    EXPECT_EQ(D.Doc.UndoCount(), 0);
}

TEST_F(Undo, UnreadableSheetStopsTheRestore)
{
    GoneDataSource source;
    TSheetDataSource* previous = SheetDataSource;
    SheetDataSource = &source;
    Edit(QStringLiteral("Neue Fläche"));
    // The source is swapped back before the undo, so the snapshot contains settings that can no
    // longer be read. The comparison data is also taken after the swap, so that both Data calls
    // run with the same source.
    SheetDataSource = previous;
    const QByteArray now = D.Data();
    EXPECT_EQ(ReadErrorOf([&] { D.Doc.PopUndo(); }), QStringLiteral("Ungültiger Eigenschaftswert"));
    EXPECT_EQ(D.Doc.UndoCount(), 1) << "the snapshot stays";
    EXPECT_EQ(D.Data(), now) << "no field was read from a misplaced position";
    EXPECT_EQ(D.Doc.Felder().GetCount(), 1);
}

TEST_F(Undo, UnreadableFieldKeepsWhatWasRead)
{
    // The order decides the result: two areas, then the line, then another area. Reading stops at
    // the line, so the first two areas are restored and the last one is not.
    D.Add(ftFlaeche, 300, 300, 50, 50);
    {
        const KindRegistration line(ftLinie, [](TLayoutView* v) -> std::unique_ptr<TFeldBasis> {
            return std::make_unique<FakeField>(ftLinie, v);
        });
        D.Add(ftLinie, 10, 10, 50, 50);
        D.Add(ftFlaeche, 400, 300, 50, 50);
        Edit();
    }
    // The kind is gone when the snapshot is read back.
    const KindRegistration gone(ftLinie, nullptr);
    // Marked saved just before the undo, so the modified flag checked below can only come from the
    // failed restore.
    D.Doc.MarkSaved();
    EXPECT_EQ(ReadErrorOf([&] { D.Doc.PopUndo(); }), QStringLiteral("Unbekannter Feld-Typ!"));
    EXPECT_EQ(D.Doc.Felder().GetCount(), 2) << "the fields before the unknown one";
    EXPECT_EQ(D.Doc.UndoCount(), 1);
    EXPECT_TRUE(D.Doc.Modified()) << "the document changed";
    EXPECT_EQ(D.Tree.NodeCount(), 2);
}

TEST_F(Undo, FailedSnapshotAddsNoEntry)
{
    const KindRegistration line(
        ftLinie, [](TLayoutView* v) -> std::unique_ptr<TFeldBasis> { return std::make_unique<Unwritable>(v); });
    Edit(QStringLiteral("Erste"));
    // The line is added after the edit because a snapshot writes every field. With the line
    // already present, Edit itself would throw.
    D.Add(ftLinie, 0, 0, 10, 10);
    EXPECT_THROW(D.Doc.PushUndo(QStringLiteral("Zweite")), EWriteError);
    EXPECT_EQ(D.Doc.UndoCount(), 1);
    EXPECT_EQ(D.Doc.UndoActionName(), QStringLiteral("Erste"));
    D.Doc.Felder().Clear();
}
