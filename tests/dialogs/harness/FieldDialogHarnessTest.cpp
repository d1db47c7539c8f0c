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
#include "MetafileBytes.h"
#include "controls/AutoTextDlg.h"
#include "controls/DlgSchriften.h"
#include "dialogs/graphic/DlgFeldGrafik.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "controls/DlgSchriften.h"
#include "document/FeldTypes.h"
#include "drawing/ExtClipbrd.h"
#include "fields/FeldGrafik.h"
#include "fields/FeldObjekt.h"
#include "datasources/TWK_Zentral.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "fields/graphictext/GraphicFont.h"
#include "fields/graphictext/GraphicFontsPool.h"

#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>

using namespace DialogTest;

namespace {

struct TDialogRow {
    const char* Name;
    int Type;
    // Controls whose change may leave the document as it was (by their report names).
    QStringList MayLeaveUnchanged;
    // Controls that report nothing when the window they open is cancelled (and so change nothing).
    QStringList MayStaySilent = {};
    // What the kind's data needs around the tests (files, clipboard), and its end.
    void (*SetUp)() = nullptr;
    void (*TearDown)() = nullptr;
    // Gives a field that exists before the dialog opens the data a loaded document brings.
    void (*Prepare)(TFeldBasis& field) = nullptr;
};

// The graphic dialog: a metafile on the clipboard, another one as the answer of the file question.
QTemporaryDir* GraphicFolder = nullptr;
TDlgFeldGrafik::TChooseFile SavedChooser;
void GraphicSetUp()
{
    using namespace MetafileBytes;
    GraphicFolder = new QTemporaryDir;
    QFile file(GraphicFolder->filePath("blau.wmf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Wmf(WmfRecord(0x041B, {100, 200, 0, 0}), TPlaceable{0, 0, 200, 100, 1000}));
    file.close();
    SavedChooser = TDlgFeldGrafik::ChooseFile;
    TDlgFeldGrafik::ChooseFile = [](const QString&, const QString&, const QString&, const QString&) {
        return GraphicFolder->filePath("blau.wmf");
    };
    ExtClipboard().SetFormatData("image/x-emf", Emf(QByteArray(), {0, 0, 10, 10}, {0, 0, 264, 264}));
}
void GraphicTearDown()
{
    QApplication::clipboard()->clear();
    TDlgFeldGrafik::ChooseFile = SavedChooser;
    delete GraphicFolder;
    GraphicFolder = nullptr;
}
void GraphicPrepare(TFeldBasis& field)
{
    using namespace MetafileBytes;
    auto& graphic = static_cast<TFeldGrafik&>(field);
    graphic.SetData(Wmf(WmfRecord(0x041B, {300, 300, 0, 0}), TPlaceable{0, 0, 300, 300, 1000}));
    graphic.Name = "alt.wmf";
}
// The kept forms the text dialogs open go before the application does.
void FreeKeptDialogs()
{
    UnregisterFieldDialogs();
    TDlgSchriften::FreeInstance();
    TDlgAutoText::FreeInstance();
}
// The graphic text dialog: two fonts in the pool (the font list has a choice); the font editor
// behind "Neue Grafik-Schrift ..." and "Grafik-Schrift bearbeiten ..." is left unsaved.
void GraphicTextSetUp()
{
    GlyphImageCache().Clear();
    GraphicFontsPool().Clear();
    for (const char* name : {"Eins", "Zwei"}) {
        auto font = std::make_unique<TGraphicFont>();
        font->Name = name;
        font->SetGlyph(
            0,
            std::make_unique<TGFCharInfo>(MetafileBytes::Wmf(MetafileBytes::WmfRecord(0x041B, {100, 200, 0, 0}),
                                                             MetafileBytes::TPlaceable{0, 0, 200, 100, 1000})));
        GraphicFontsPool().AddFont(std::move(font));
    }
}
void GraphicTextTearDown()
{
    FreeKeptDialogs();
    GlyphImageCache().Clear();
    GraphicFontsPool().Clear();
}
// An object a document brought: opaque bytes.
void ObjectPrepare(TFeldBasis& field)
{
    static_cast<TFeldObjekt&>(field).LoadOleObject(QByteArray::fromHex("D0CF11E0A1B11AE1") + "opaque object");
}

// A collection field as loaded: two items, so that the contents dialog does not come first.
void CollectionPrepare(TFeldBasis& field)
{
    auto& collection = static_cast<TFeldSammel&>(field);
    collection.AddItem(FindDataIDByCode(0xF201), 0, "T: ", 2, " ", 0);
    collection.AddItem(FindDataIDByCode(0xF305), 1, QString(), 0, ";", 120);
}
// A table as loaded: three titled columns and two rows of fixed contents.
void TablePrepare(TFeldBasis& field)
{
    auto& table = static_cast<TTWK_FeldTabelle&>(field);
    while (table.GetColumnCount() < 3)
        table.AddColumn();
    table.SetContentRowCount(2);
    for (int c = 0; c < 3; ++c) {
        table.GetColumn(c).Title = QString(QChar('A' + c));
        for (int r = 0; r < 2; ++r)
            table.SetContent(c, r, QString(QChar('A' + c)) + QString::number(r + 1));
    }
    table.FixedContents = true;
}

const TDialogRow Rows[] = {
    {"Linie", ftLinie, {}},
    // The picture dialog behind "Bild-Infos" is cancelled; the align-to-picture box reaches the
    // field only with Übernehmen.
    {"Bild", ftBild, {"FraBild>BtnBild", "TSBildLage>CBAlignPic"}},
    // The sub-dialogs (picture, symbol character, symbol graphic file, pattern and colour editors,
    // the pattern fill designer) are cancelled; "vertikal anders:" without a vertical picture creates nothing; the
    // frame record keeps no margin.
    {"Rahmen",
     ftRahmen,
     {"PnBild>BtnBild", "PnSRZeichen>BtnRSZeichen", "PnSRGrafik>BtnSRGrafikH", "PnSRGrafik>BtnSRGrafikV",
      "PnSRGrafik>CBSRVertikal", "GBMuster>BtnMRMuster", "GBMuster>BtnMRFarbe", "PnAbstand>FIAbstand",
      "PBPreview>BtnFuellung"},
     {"PnSRGrafik>BtnSRGrafikH", "PnSRGrafik>BtnSRGrafikV", "GBMuster>BtnMRMuster", "GBMuster>BtnMRFarbe",
      "PBPreview>BtnFuellung"}},
    // Moving a stripe of the frame line frame down may exchange it with the copy "Linie
    // hinzufügen" made of it; the fill designer is left with Übernehmen and no edits; a graphic
    // field placed with a metafile on the clipboard has taken it already.
    {"Flaeche", ftFlaeche, {"PnMultiLine>BtnMoveDown", "PBPreview>BtnFuellung"}, {"PBPreview>BtnFuellung"}},
    {"Grafik",
     ftGrafik,
     {"PnMultiLine>BtnMoveDown", "PBPreview>BtnFuellung", "TSGrafik>BtnZwischenablage"},
     {"PBPreview>BtnFuellung"},
     GraphicSetUp,
     GraphicTearDown,
     GraphicPrepare},
    {"Objekt",
     ftObjekt,
     {"PnMultiLine>BtnMoveDown", "PBPreview>BtnFuellung"},
     {"PBPreview>BtnFuellung"},
     nullptr,
     nullptr,
     ObjectPrepare},
    // The AutoText and font dialogs are cancelled; the stored font record keeps bold and italic
    // only, so the font frame's underline and strike-out boxes leave the record as it was.
    {"Strichcode",
     ftStrichcode,
     {"GBText>BtnAutoText", "GBZusText>BtnZTAutoText", "FraSchrift>QGroupBox#0>TZanPanel#0>TImgSpeedBtn#0",
      "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#0", "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#1"},
     {"GBText>BtnAutoText", "GBZusText>BtnZTAutoText"},
     nullptr,
     FreeKeptDialogs},
    // The statement and font dialogs are cancelled; the special character dialog is confirmed
    // without a character.
    {"CLP_GHS",
     ftCLP_GHS,
     {"GBHSaetze>BtnHSatz", "GBPSaetze>BtnPSatz", "GBHSaetze>BtnHSFont", "GBPSaetze>BtnPSFont",
      "GBSignalwort>BtnSGFont", "PnText>BtnTxtFont", "TSTexte>BtnPNFont", "TSTexte>BtnUTFont", "TSTexte>BtnMeFont",
      "TSTexte>BtnZuFont", "TSTexte>BtnFiFont", "GBHSaetze>BtnHSSonderZ", "GBPSaetze>BtnPSSonderZ",
      "TSTexte>BtnPNSonderZ", "TSTexte>BtnUTSonderZ", "TSTexte>BtnMeSonderZ", "TSTexte>BtnZuSonderZ",
      "TSTexte>BtnFiSonderZ"},
     {"GBHSaetze>BtnHSatz", "GBPSaetze>BtnPSatz", "GBHSaetze>BtnHSFont", "GBPSaetze>BtnPSFont",
      "GBSignalwort>BtnSGFont", "PnText>BtnTxtFont", "TSTexte>BtnPNFont", "TSTexte>BtnUTFont", "TSTexte>BtnMeFont",
      "TSTexte>BtnZuFont", "TSTexte>BtnFiFont"},
     nullptr,
     FreeKeptDialogs},
    // The font, special character and symbol dialogs and the fill designer are cancelled; the
    // font frame's font dialog button, underline and strike-out show the area's font in use.
    {"Shape",
     ftShape,
     {"FraTextButtons>BtnFSSchrift", "FraTextButtons>BtnFSSonderzeichen", "FraTextButtons>BtnFSSymbole",
      "PBPreview>BtnFuellung", "PnMultiLine>BtnMoveDown", "FraSchrift>QGroupBox#0>TZanPanel#0>TImgSpeedBtn#0",
      "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#0", "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#1"},
     {"FraTextButtons>BtnFSSchrift", "PBPreview>BtnFuellung"}},
    {"Form",
     ftForm,
     {"FraTextButtons>BtnFSSchrift", "FraTextButtons>BtnFSSonderzeichen", "FraTextButtons>BtnFSSymbole",
      "PBPreview>BtnFuellung", "PnMultiLine>BtnMoveDown", "FraSchrift>QGroupBox#0>TZanPanel#0>TImgSpeedBtn#0",
      "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#0", "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#1"},
     {"FraTextButtons>BtnFSSchrift", "PBPreview>BtnFuellung"}},
    // The size list takes digits and Backspace only: the driver's arrow key does nothing.
    {"MengenText",
     ftMengenText,
     {"PBPreview>BtnFuellung", "PnMultiLine>BtnMoveDown", "ToolBar1>CBSize"},
     {"PBPreview>BtnFuellung", "ToolBar1>CBSize"}},

    // The font, special character, symbol and AutoText dialogs and the fill designer are cancelled;
    // the font frame's underline and strike-out boxes change the own font, unused while the field
    // takes the area's font; the effects frame's random colour settings report nothing.
    {"Text",
     ftText,
     {"PnSchrift>BtnFSSchrift", "PnSchrift>BtnFSSonderzeichen", "PnSchrift>BtnFSSymbole", "TSFixText>BtnFTAutoText",
      "PBPreview>BtnFuellung", "PnMultiLine>BtnMoveDown",
      "TSSchrift>TFraSchrift#0>QGroupBox#0>TZanPanel#0>TImgSpeedBtn#0",
      "TSSchrift>TFraSchrift#0>QGroupBox#0>TZanPanel#0>TMyCheckBox#0",
      "TSSchrift>TFraSchrift#0>QGroupBox#0>TZanPanel#0>TMyCheckBox#1"},
     {"PnSchrift>BtnFSSchrift", "TSFixText>BtnFTAutoText", "PBPreview>BtnFuellung", "PnMehrfLinie>DGMULColorRange",
      "PnMehrfFuellung>DGMFFColorRange", "PnMehrfLinie>DGMULGrayAllowed", "PnMehrfFuellung>DGMFFGrayAllowed"}},
    // The contents dialog and the fill designer are cancelled; the font frame's underline and
    // strike-out boxes and its font dialog change nothing the record keeps.
    {"Sammel",
     ftSammel,
     {"TSSammelInfos>BtnInhalte", "PBPreview>BtnFuellung", "FraSchrift>QGroupBox#0>TZanPanel#0>TImgSpeedBtn#0",
      "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#0", "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#1"},
     {"TSSammelInfos>BtnInhalte", "PBPreview>BtnFuellung"},
     nullptr,
     FreeKeptDialogs,
     CollectionPrepare},
    // The removal questions are answered with OK (not Yes); the fill designer is cancelled; the
    // font frame's underline and strike-out boxes and its font dialog change nothing the record
    // keeps.
    {"Tabelle",
     ftTabelle,
     {"TSSpalten>BtnSpEntfernen", "PnFesterInhalt>BtnZeEntfernen", "PBPreview>BtnFuellung", "PnMultiLine>BtnMoveDown",
      "FraSchrift>QGroupBox#0>TZanPanel#0>TImgSpeedBtn#0", "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#0",
      "FraSchrift>QGroupBox#0>TZanPanel#0>TMyCheckBox#1"},
     {"TSSpalten>BtnSpEntfernen", "PnFesterInhalt>BtnZeEntfernen", "PBPreview>BtnFuellung"},
     nullptr,
     FreeKeptDialogs,
     TablePrepare},
    // Two fonts in the pool; the font editor behind the two font buttons is left unsaved; a count
    // button may find the list as long as the text asks for.
    {"GrafikText",
     ftGrafikText,
     {"PnMultiLine>BtnMoveDown", "PBPreview>BtnFuellung", "TSGrafikText>BtnSchriftNew", "TSGrafikText>BtnSchriftEdit",
      "CPRotate>BtnRotAnzahl", "CPOffset>BtnOffAnzahl"},
     {"PBPreview>BtnFuellung", "TSGrafikText>BtnSchriftNew", "TSGrafikText>BtnSchriftEdit", "CPRotate>BtnRotAnzahl",
      "CPOffset>BtnOffAnzahl"},
     GraphicTextSetUp,
     GraphicTextTearDown},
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
    void SetUp() override
    {
        if (GetParam().SetUp)
            GetParam().SetUp();
    }
    void TearDown() override
    {
        if (GetParam().TearDown)
            GetParam().TearDown();
        // The text dialogs' special character and font dialogs are kept for the run: free it before the
        // application ends.
        TDlgSonderzeichen::FreeInstance();
        TDlgSchriften::FreeInstance();
    }
    // A field of the row's kind as loaded, with its data.
    TFeldBasis* AddPrepared(int type)
    {
        TFeldBasis* field = AddExisting(type);
        if (GetParam().Prepare) {
            GetParam().Prepare(*field);
            T.Doc.MarkSaved();
        }
        return field;
    }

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
        for (const QString& name : report.Silent)
            EXPECT_TRUE(row.MayStaySilent.contains(name) && report.Unchanged.contains(name))
                << row.Name << ": no change reported after " << name.toStdString();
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
    // The page menu of the editor lists them for a current field of the kind (leaving out, as an
    // empty caption, a page the field does not get).
    TFeldBasis* field = AddExisting(row.Type);
    const QStringList menu = Dispatch.CurrentPageCaptions();
    EXPECT_EQ(menu, entry->PageCaptionsFor(*field));
    ASSERT_EQ(menu.size(), pages.size());
    for (int i = 0; i < menu.size(); ++i)
        EXPECT_TRUE(menu[i].isEmpty() || menu[i] == pages[i]) << menu[i].toStdString();
}

TEST_P(Harness, ExitsOnAnExistingField)
{
    const TDialogRow& row = GetParam();
    for (TExit exit : {TExit::Uebernehmen, TExit::Verwerfen, TExit::ZuweisenVerwerfen, TExit::CloseBox}) {
        SCOPED_TRACE(std::string(row.Name) + ", existing field, " + ExitName(exit));
        T.Doc.ClearUndo();
        ClearFields();
        TFeldBasis* field = AddPrepared(row.Type);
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
    AddPrepared(row.Type);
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

// Turning the field away and back to 0° on the position page, then Verwerfen: the angle stored
// is the one before, to the byte (no negative zero left behind).
TEST_P(Harness, RotateAwayAndBackThenVerwerfenKeepsTheBytes)
{
    const TDialogRow& row = GetParam();
    const TFeldBasis* field = AddPrepared(row.Type);
    const QByteArray before = T.Data();
    QByteArray turned, back;
    bool usable = false;
    TModalAnswers answers([&](TFieldDialog& dialog) {
        auto* angle = dialog.findChild<TFloatInput*>("FIDrehung");
        if (angle) {
            Reveal(angle, &dialog);
            usable = angle->isEnabled() && angle->isVisible();
        }
        if (usable) {
            EXPECT_TRUE(TypeInto(angle, 45));
            turned = T.Data();
            EXPECT_TRUE(TypeInto(angle, 0));
            back = T.Data();
        }
        ClickBar(dialog, TFraDlgButtons::acVerwerfen);
    });
    EXPECT_EQ(Dispatch.EditCurrentField(-1), TFieldDialogDispatch::Cancelled);
    // A kind that does not turn offers no angle.
    ASSERT_EQ(usable, field->IsRotatable()) << row.Name;
    if (!usable)
        return;
    EXPECT_NE(turned, before) << "45° reaches the field";
    EXPECT_EQ(back, before) << "back at 0° the field is as before";
    EXPECT_EQ(T.Data(), before) << "byte-identical after Verwerfen";
}

INSTANTIATE_TEST_SUITE_P(FieldDialogs, Harness, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TDialogRow>& info) { return std::string(info.param.Name); });
