// The one harness of the field property dialogs: every registered dialog, on a real field of a
// document, through the editor's real dispatch. A dialog joins by one row of Rows.
//
// For each row: every enabled control changes the field and reports the change; Verwerfen and the
// close box leave the document byte-identical; Übernehmen changes it and one undo gives back the
// bytes before the dialog; Zuweisen then Verwerfen keeps the assigned state with its undo
// snapshot; opening and Übernehmen without edits changes nothing; and the same exits on a field
// just placed with the mouse.
#include "ControlDriver.h"
#include "DialogFixture.h"
#include "document/FeldTypes.h"

#include <iostream>

using namespace DialogTest;

namespace {

struct TDialogRow {
    const char* Name;
    int Type;
    // Controls whose change may leave the document as it was (by their report names).
    QStringList MayLeaveUnchanged;
};

const TDialogRow Rows[] = {
    {"Linie", ftLinie, {}},
    // The picture dialog behind "Bild-Infos" is cancelled; the align-to-picture box reaches the
    // field only with Übernehmen.
    {"Bild", ftBild, {"FraBild>BtnBild", "TSBildLage>CBAlignPic"}},
};

enum class TExit { Uebernehmen, Verwerfen, ZuweisenVerwerfen, CloseBox };

const char* ExitName(TExit exit)
{
    switch (exit) {
    case TExit::Uebernehmen: return "Übernehmen";
    case TExit::Verwerfen: return "Verwerfen";
    case TExit::ZuweisenVerwerfen: return "Zuweisen, Verwerfen";
    case TExit::CloseBox: return "close box";
    }
    return "";
}

class Harness : public DialogEditor, public ::testing::WithParamInterface<TDialogRow> {
protected:
    // What a run through one exit saw.
    struct TRun {
        QByteArray AtStart;    // the document when the dialog opened
        QByteArray AtZuweisen; // after Zuweisen
        TChangeReport Report;
        bool Opened = false;
    };

    // The steps of one exit: change every control, and for Zuweisen → Verwerfen every control
    // again after the Zuweisen, then leave.
    TModalAnswers::TSteps Steps(TExit exit, TRun& run)
    {
        return [this, exit, &run](TFieldDialog& dialog) {
            run.Opened = true;
            run.AtStart = T.Data();
            run.Report = ChangeEveryControl(dialog, [this] { return T.Data(); });
            if (exit == TExit::ZuweisenVerwerfen) {
                ClickBar(dialog, TFraDlgButtons::acZuweisen);
                run.AtZuweisen = T.Data();
                ChangeEveryControl(dialog, [this] { return T.Data(); });
            }
            if (exit == TExit::Uebernehmen)
                ClickBar(dialog, TFraDlgButtons::acUebernehmen);
            else if (exit == TExit::CloseBox)
                dialog.close();
            else
                ClickBar(dialog, TFraDlgButtons::acVerwerfen);
        };
    }

    void ExpectReport(const TChangeReport& report)
    {
        const TDialogRow& row = GetParam();
        if (qEnvironmentVariableIsSet("HARNESS_VERBOSE"))
            std::cout << report.Changed.join("\n").toStdString() << std::endl;
        EXPECT_GE(report.Changed.size(), 5) << row.Name << ": " << report.Changed.join(", ").toStdString();
        for (const QString& name : report.Unchanged)
            EXPECT_TRUE(row.MayLeaveUnchanged.contains(name))
                << row.Name << ": " << name.toStdString() << " changed nothing";
        EXPECT_TRUE(report.Silent.isEmpty())
            << row.Name << ": no change reported after " << report.Silent.join(", ").toStdString();
    }
};

} // namespace

TEST_P(Harness, TheDialogIsRegisteredWithItsPages)
{
    const TDialogRow& row = GetParam();
    TFieldDialogEntry* entry = FieldDialogEntry(row.Type);
    ASSERT_NE(entry, nullptr) << row.Name;
    EXPECT_EQ(FieldPropertyDialog(row.Type), entry);
    const QStringList pages = entry->PageCaptions();
    EXPECT_TRUE(pages.contains("Lage + Größe des Feldes")) << pages.join(", ").toStdString();
    // The page menu of the editor lists them for a current field of the kind.
    AddExisting(row.Type);
    EXPECT_EQ(Dispatch.CurrentPageCaptions(), pages);
}

TEST_P(Harness, ExitsOnAnExistingField)
{
    const TDialogRow& row = GetParam();
    for (TExit exit : {TExit::Uebernehmen, TExit::Verwerfen, TExit::ZuweisenVerwerfen, TExit::CloseBox}) {
        SCOPED_TRACE(std::string(row.Name) + ", existing field, " + ExitName(exit));
        T.Doc.ClearUndo();
        ClearFields();
        TFeldBasis* field = AddExisting(row.Type);
        const QByteArray before = T.Data();
        TRun run;
        TModalAnswers answers(Steps(exit, run));
        const TFieldDialogDispatch::TOutcome outcome = Dispatch.EditCurrentField(-1);
        ASSERT_TRUE(run.Opened);
        ExpectReport(run.Report);
        EXPECT_EQ(run.AtStart, before) << "opening changes nothing";
        EXPECT_FALSE(field->IsNewField());
        switch (exit) {
        case TExit::Uebernehmen:
            EXPECT_EQ(outcome, TFieldDialogDispatch::Accepted);
            EXPECT_NE(T.Data(), before);
            EXPECT_TRUE(T.Doc.Modified());
            ASSERT_EQ(T.Doc.UndoCount(), 1);
            T.Doc.PopUndo();
            EXPECT_EQ(T.Data(), before) << "one undo gives the field back";
            break;
        case TExit::ZuweisenVerwerfen:
            EXPECT_EQ(outcome, TFieldDialogDispatch::Assigned);
            EXPECT_NE(run.AtZuweisen, before);
            EXPECT_EQ(T.Data(), run.AtZuweisen) << "the state of the Zuweisen stays";
            EXPECT_TRUE(T.Doc.Modified());
            ASSERT_EQ(T.Doc.UndoCount(), 1) << "its snapshot stays";
            T.Doc.PopUndo();
            EXPECT_EQ(T.Data(), before);
            break;
        case TExit::Verwerfen:
        case TExit::CloseBox:
            EXPECT_EQ(outcome, TFieldDialogDispatch::Cancelled);
            EXPECT_EQ(T.Data(), before) << "byte-identical";
            EXPECT_FALSE(T.Doc.Modified());
            EXPECT_EQ(T.Doc.UndoCount(), 0);
            break;
        }
    }
}

TEST_P(Harness, ExitsOnAFieldJustPlaced)
{
    const TDialogRow& row = GetParam();
    const TPropertyDialogInfo* info = PropertyDialogInfo(row.Type);
    ASSERT_NE(info, nullptr);
    for (TExit exit : {TExit::Uebernehmen, TExit::Verwerfen, TExit::ZuweisenVerwerfen, TExit::CloseBox}) {
        SCOPED_TRACE(std::string(row.Name) + ", new field, " + ExitName(exit));
        T.Doc.ClearUndo();
        ClearFields();
        T.Doc.MarkSaved();
        const QByteArray empty = T.Data();
        TRun run;
        TModalAnswers answers(Steps(exit, run));
        PlaceNew(row.Type);
        ASSERT_TRUE(run.Opened) << "placing opens the dialog";
        ExpectReport(run.Report);
        TFeldBasis* field = T.Doc.Felder().GetCount() == 1 ? T.Doc.Felder().GetItem(0) : nullptr;
        // The placing's snapshot, and the dialog's own when the kind takes one for a new field.
        const int kept = info->SnapshotWhenNew ? 2 : 1;
        switch (exit) {
        case TExit::Uebernehmen:
            ASSERT_NE(field, nullptr);
            EXPECT_FALSE(field->IsNewField());
            EXPECT_NE(T.Data(), run.AtStart);
            EXPECT_TRUE(T.Doc.Modified());
            ASSERT_EQ(T.Doc.UndoCount(), kept);
            if (info->SnapshotWhenNew) {
                EXPECT_EQ(T.Doc.UndoActionName(), QString::fromUtf16(info->UndoName));
            }
            T.Doc.PopUndo();
            EXPECT_EQ(T.Data(), info->SnapshotWhenNew ? run.AtStart : empty) << "one undo";
            break;
        case TExit::ZuweisenVerwerfen:
            ASSERT_NE(field, nullptr) << "an assigned field is not deleted";
            EXPECT_FALSE(field->IsNewField());
            EXPECT_EQ(T.Data(), run.AtZuweisen);
            EXPECT_TRUE(T.Doc.Modified());
            ASSERT_EQ(T.Doc.UndoCount(), kept) << "the dialog's snapshot stays";
            T.Doc.PopUndo();
            EXPECT_EQ(T.Data(), info->SnapshotWhenNew ? run.AtStart : empty) << "one undo";
            break;
        case TExit::Verwerfen:
        case TExit::CloseBox:
            EXPECT_EQ(field, nullptr) << "a cancelled new field goes";
            EXPECT_EQ(T.Data(), empty);
            EXPECT_NE(T.Doc.UndoActionName(), QString::fromUtf16(info->UndoName)) << "the dialog's snapshot is dropped";
            break;
        }
    }
}

TEST_P(Harness, OpeningAndUebernehmenWithoutEditsChangesNothing)
{
    const TDialogRow& row = GetParam();
    AddExisting(row.Type);
    const QByteArray before = T.Data();
    bool offered = true;
    TModalAnswers answers([&](TFieldDialog& dialog) {
        // Nothing to take over yet: the button waits for a change; closing with its result.
        offered = dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled();
        dialog.done(mrUebernehmen);
    });
    EXPECT_EQ(Dispatch.EditCurrentField(-1), TFieldDialogDispatch::Accepted);
    EXPECT_FALSE(offered);
    EXPECT_EQ(T.Data(), before);

    // A new field opens with the button enabled; taking it over unchanged keeps it as placed.
    ClearFields();
    QByteArray atStart;
    answers.Steps = [&](TFieldDialog& dialog) {
        atStart = T.Data();
        offered = dialog.Buttons()->Button(TFraDlgButtons::acUebernehmen)->isEnabled();
        ClickBar(dialog, TFraDlgButtons::acUebernehmen);
    };
    PlaceNew(row.Type);
    EXPECT_TRUE(offered);
    ASSERT_EQ(T.Doc.Felder().GetCount(), 1);
    EXPECT_EQ(T.Data(), atStart);
}

INSTANTIATE_TEST_SUITE_P(FieldDialogs, Harness, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TDialogRow>& info) { return std::string(info.param.Name); });
