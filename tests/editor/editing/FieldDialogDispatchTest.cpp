// The property dialog dispatch: the snapshot rules for new and existing fields, the deletion of a
// cancelled new field, and nothing at all for a kind without a dialog.
#include "EditorFixture.h"

using namespace EditorTest;

namespace {

// Drives the dispatch through the real path of a new field, from arming a type over the drag to
// the dialog. Each test registers a dialog for a type by a local object, which goes out of scope
// before the fixture's Dialog does.
class DialogDispatch : public Editor {
protected:
    // A field of the type placed through the mouse editor (its "Neu..." snapshot), with the
    // dialog of its type answering as told.
    TFeldBasis* Place(int type, bool answer)
    {
        // The answer must be set before the drag, because the dialog runs inside it: when Drag
        // returns, the call is over and a cancelled field is already gone.
        Dialog.Answer = answer;
        State.ArmFieldType(type);
        Drag({200, 200}, {400, 350});
        // Whatever is current after the dialog. A test that cancels a new field should not expect
        // the placed one here.
        return T.Doc.Selection().Current();
    }
    FakeDialog Dialog;
};

} // namespace

TEST_F(DialogDispatch, NewAreaCancelledLeavesTwoStepsThatRestoreTheStart)
{
    DialogRegistration reg(ftFlaeche, &Dialog);
    const QByteArray before = T.Data();
    Place(ftFlaeche, false);
    EXPECT_EQ(Dialog.Calls, 1);
    // Page -1 means that no particular page was asked for.
    EXPECT_EQ(Dialog.LastPage, -1);
    EXPECT_EQ(T.Doc.Felder().GetCount(), 0) << "the cancelled new field is deleted";
    ASSERT_EQ(T.Doc.UndoCount(), 2);
    // Entry 0 is the oldest step. Undoing takes the deletion back first, which gives one field,
    // and then the placing, which gives none. The snapshot for the dialog's own change does not
    // remain between them.
    EXPECT_EQ(T.Doc.Undo().Entry(0).Action, "Neue Fläche");
    EXPECT_EQ(T.Doc.Undo().Entry(1).Action, "Fläche löschen");
    T.Doc.PopUndo();
    EXPECT_EQ(T.Doc.Felder().GetCount(), 1);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Doc.Felder().GetCount(), 0);
    EXPECT_EQ(T.Data(), before);
}

TEST_F(DialogDispatch, NewTextCancelledLeavesOnlyItsDeletion)
{
    // Makes the text type creatable for this test; the dialog registration after it only says who
    // edits it.
    DocFakes::KindRegistration text(ftText, &DocFakes::FakeText::Make);
    DialogRegistration reg(ftText, &Dialog);
    int textDone = 0;
    // Counts the end of the text dialog. It must be reported on a cancel too, once per run.
    Dispatch.OnTextFieldDone = [&] { ++textDone; };
    Place(ftText, false);
    ASSERT_EQ(T.Doc.UndoCount(), 1);
    EXPECT_EQ(T.Doc.UndoActionName(), "Textfeld löschen");
    EXPECT_EQ(textDone, 1);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Doc.Felder().GetCount(), 1) << "undo brings back the cancelled new field";
}

TEST_F(DialogDispatch, ExistingFieldCancelledLeavesTheStackAndAcceptedClearsTheNewFlag)
{
    DialogRegistration reg(ftLinie, &Dialog);
    TFeldBasis* line = Place(ftLinie, true);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsNewField()) << "accepting ends the new state";
    // One step for placing the line and one for the accepted change on top of it. The later cancel
    // has to leave both and add none.
    ASSERT_EQ(T.Doc.UndoCount(), 2);
    EXPECT_EQ(T.Doc.UndoActionName(), "Änderung Linie");

    Dialog.Answer = false;
    EXPECT_EQ(Dispatch.EditCurrentField(3), TFieldDialogDispatch::Cancelled);
    EXPECT_EQ(Dialog.LastPage, 3);
    EXPECT_EQ(T.Doc.UndoCount(), 2) << "a cancelled dialog of an existing field";
    EXPECT_EQ(T.Doc.Felder().GetCount(), 1) << "an accepted field is never deleted by a later cancel";
}

TEST_F(DialogDispatch, OpenerOfAnotherTypeOrWithoutDialogDoesNothing)
{
    TFeldBasis* area = T.Add(ftFlaeche, 100, 100, 200, 200);
    // Selecting a field and making it current are separate calls. The dispatch works on the
    // current field, so both are needed.
    T.Doc.Selection().Select(area, true);
    T.Doc.Selection().SetCurrent(area);
    DialogRegistration reg(ftLinie, &Dialog);
    // The first call asks for the registered type while an area is current; the second asks for
    // the area, which has no dialog registered. Both must end before a snapshot is pushed.
    EXPECT_EQ(Dispatch.EditFieldProperties(ftLinie, -1), TFieldDialogDispatch::NoDialog) << "not the current type";
    EXPECT_EQ(Dispatch.EditCurrentField(), TFieldDialogDispatch::NoDialog) << "no dialog for areas registered";
    EXPECT_EQ(Dialog.Calls, 0);
    EXPECT_EQ(T.Doc.UndoCount(), 0);

    // The table of undo names and snapshot rules.
    const struct {
        int type;
        const char16_t* name;
        // Whether a field that is still new gets its own snapshot before the dialog. Texts do not,
        // which fits the single undo step after a cancelled new text.
        bool whenNew;
    } rows[] = {{ftText, u"Änderung Text-Feld", false},
                {ftFlaeche, u"Änderung Fläche", true},
                {ftObjekt, u"Änderung Objekt-Feld", true},
                {ftMengenText, u"Änderung Mengentextfeld", false},
                {ftCLP_GHS, u"Änderung GHS-CLP-Feld", false}};
    for (const auto& r : rows) {
        const TPropertyDialogInfo* info = PropertyDialogInfo(r.type);
        ASSERT_NE(info, nullptr) << r.type;
        EXPECT_EQ(QString::fromUtf16(info->UndoName), QString::fromUtf16(r.name));
        EXPECT_EQ(info->SnapshotWhenNew, r.whenNew) << r.type;
    }
    EXPECT_EQ(PropertyDialogInfo(ftGruppe), nullptr) << "groups have no dialog";
}

namespace {

// A dialog that took changes over with "Zuweisen" and was then left with "Verwerfen": the field
// keeps the assigned state.
class AssigningDialog : public TFieldPropertyDialog {
public:
    // Changes the field and still returns false. Together with AssignedInRun this makes the
    // dispatch report Assigned and not Cancelled, so the change and its snapshot stay.
    bool Execute(TFeldBasis& field, TLayoutView*, int) override
    {
        field.ClearNewField();
        field.SetWidth(field.GetWidth() + 100);
        // Keeps the document seen during the run, since LastDocument is overwritten when the
        // dispatch sets the document to null afterwards.
        Document = LastDocument;
        return false;
    }
    void SetDocument(TLayoutDokument* document) override { LastDocument = document; }
    bool AssignedInRun() const override { return true; }
    QStringList PageCaptions() override { return {"Eins", "Zwei"}; }
    TLayoutDokument* LastDocument = nullptr;
    TLayoutDokument* Document = nullptr;
};

} // namespace

TEST_F(DialogDispatch, ZuweisenThenVerwerfenKeepsTheSnapshotOfTheAssignedChange)
{
    AssigningDialog dialog;
    DialogRegistration reg(ftLinie, &dialog);
    TFeldBasis* line = T.Add(ftLinie, 100, 100, 300, 60);
    // Added fields may still count as new, and this test is about an existing one. MarkSaved below
    // likewise makes the modified state a result of the dialog alone.
    line->ClearNewField();
    T.Doc.Selection().Select(line, true);
    T.Doc.Selection().SetCurrent(line);
    T.Doc.MarkSaved();
    const QByteArray before = T.Data();
    EXPECT_EQ(Dispatch.EditCurrentField(-1), TFieldDialogDispatch::Assigned);
    EXPECT_EQ(dialog.Document, &T.Doc) << "the dialog knows the document while it runs";
    EXPECT_EQ(dialog.LastDocument, nullptr) << "and only then";
    EXPECT_TRUE(T.Doc.Modified());
    ASSERT_EQ(T.Doc.UndoCount(), 1) << "the snapshot stays";
    EXPECT_EQ(T.Doc.UndoActionName(), "Änderung Linie");
    EXPECT_NE(T.Data(), before);
    T.Doc.PopUndo();
    EXPECT_EQ(T.Data(), before) << "one undo gives back the field before the dialog";

    // A field placed for the dialog is not deleted after an assignment.
    TFeldBasis* placed = Place(ftLinie, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->IsNewField());
    // The first line and the placed one. The dialog returned false for the second as well, but the
    // assignment had ended its new state.
    EXPECT_EQ(T.Doc.Felder().GetCount(), 2);
}

TEST_F(DialogDispatch, ThePageMenuListsTheDialogsPagesWithAccelerators)
{
    AssigningDialog dialog;
    DialogRegistration reg(ftLinie, &dialog);
    EXPECT_TRUE(Dispatch.CurrentPageCaptions().isEmpty()) << "no current field";
    TFeldBasis* line = T.Add(ftLinie, 100, 100, 300, 60);
    T.Doc.Selection().Select(line, true);
    T.Doc.Selection().SetCurrent(line);
    EXPECT_EQ(Dispatch.CurrentPageCaptions(), (QStringList{"Eins", "Zwei"}));
    // "E" belongs to the entry of the last page; each caption takes its first free letter.
    const struct {
        // In "Eigenschaften" the E is reserved, so the i is marked. In "Text-Format" the T is
        // taken by "Text" and the e is reserved, which leaves the x. A caption with its own mark
        // keeps it, and "ee" has no free letter and gets none.
        QStringList captions, menu;
    } rows[] = {
        {{"Eigenschaften der Linie", "Lage + Größe des Feldes"},
         {"E&igenschaften der Linie", "&Lage + Größe des Feldes"}},
        {{"Text", "Text-Format", "&Schrift", "Feldschatten"}, {"&Text", "Te&xt-Format", "&Schrift", "&Feldschatten"}},
        {{"ee", "Ab"}, {"ee", "&Ab"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PageMenuCaptions(r.captions), r.menu) << r.captions.join(", ").toStdString();
}
