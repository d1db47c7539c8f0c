// The text entry, text formatting and font effects frames inside a dialog of the protocol on real
// form and shape fields, through the editor's dispatch: their controls change the field and report
// it, Verwerfen and the close box give the document back byte for byte, and Übernehmen is undone
// in one step. The dialog here is a test host (the form and shape dialogs are another's work).
#include "ControlDriver.h"
#include "DialogFixture.h"
#include "controls/DlgSchriften.h"
#include "controls/FraSchrift.h"
#include "controls/PromptEdit.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/Frame_Text.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/text/SonderzeichenDlg.h"
#include "fields/FeldTextBasis.h"
#include "text/FontInfo.h"
#include "text/SchriftInfo.h"
#include "text/TextInfo.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using namespace DialogTest;

namespace {

class TTextHost : public TFieldDialog {
public:
    TTextHost()
    {
        setWindowTitle("Probe");
        auto* text = new QVBoxLayout(AddPage("TSText", "Text", 1));
        text->addWidget(Font = new TFraSchrift);
        text->addWidget(Entry = new TFraText);
        auto* format = new QVBoxLayout(AddPage("TSTextformatierung", "Textformatierung", 2));
        format->addWidget(Infos = new TFraTextInfos);
        auto* effects = new QVBoxLayout(AddPage("TSSchrifteffekte", "Schrifteffekte", 98));
        effects->addWidget(Effects = new TFraSchriftEffekte);
        Entry->OnChange = [this] { ChangedLive(); };
        Infos->OnChange = [this] {
            Field().ResetTextCache();
            Entry->AlignMemo();
            ChangedLive();
        };
        Effects->OnChange = [this] {
            Field().ResetTextCache();
            ChangedLive();
        };
        connect(Font, &TFraSchrift::OnFontChange, this, [this] {
            Field().SetUseAreaFont(Font->UseAreaFont());
            Field().ResetTextCache();
            ChangedLive();
        });
    }
    TFeldTextBasis& Field() const { return static_cast<TFeldTextBasis&>(*TFieldDialog::Field()); }

protected:
    void LoadControls() override
    {
        TFeldTextBasis& f = Field();
        Font->Init(&f.OwnFont(), nullptr, "Schrift", f.Text(), f.UseAreaFont());
        Infos->Load(f.Layout(), f.GetType() == ftShape ? 0x1E0 : 0xE0);
        Entry->Init(&f, Font, Infos);
        Infos->SetText(f.Text());
        Effects->Load(f.Effects());
    }

public:
    TFraSchrift* Font;
    TFraText* Entry;
    TFraTextInfos* Infos;
    TFraSchriftEffekte* Effects;
};

class TextFramesInADialog : public DialogEditor, public ::testing::WithParamInterface<int> {
protected:
    TextFramesInADialog() { RegisterFieldPropertyDialog(GetParam(), &Entry); }
    ~TextFramesInADialog() override
    {
        RegisterFieldPropertyDialog(GetParam(), nullptr);
        TDlgSonderzeichen::FreeInstance();
        TDlgFuellung::FreeInstance();
        TDlgSchriften::FreeInstance();
    }

    TFieldDialogEntry Entry{[] { return new TTextHost; }};
};

} // namespace

TEST_P(TextFramesInADialog, EveryExitKeepsItsPromise)
{
    for (const int exit : {int(TFraDlgButtons::acVerwerfen), 0, int(TFraDlgButtons::acUebernehmen)}) {
        SCOPED_TRACE(exit == 0 ? "close box" : exit == TFraDlgButtons::acVerwerfen ? "Verwerfen" : "Übernehmen");
        T.Doc.ClearUndo();
        ClearFields();
        auto* field = static_cast<TFeldTextBasis*>(AddExisting(GetParam()));
        field->SetText("Probe");
        field->SetUseAreaFont(false);
        field->OwnFont().SetName("Liberation Sans");
        T.Doc.MarkSaved();
        const QByteArray before = T.Data();
        TChangeReport report;
        TModalAnswers answers([&](TFieldDialog& d) {
            auto& host = static_cast<TTextHost&>(d);
            // Typing goes through the pause; closing applies it.
            QTest::keyClicks(host.Entry->Memo(), "xy");
            report = ChangeEveryControl(d, [this] { return T.Data(); });
            if (exit == 0)
                d.close();
            else
                ClickBar(d, exit);
        });
        const auto outcome = Dispatch.EditCurrentField(-1);
        for (const char* name : {"BtnFSFett", "BtnFSKursiv", "BtnFSBereichSchrift", "RBRichtGedreht", "CBTextFill",
                                 "RBSchatten", "RBDoppelLinie", "RBHGPolygon", "CBHGPolygonForm", "DGMFFAnzahl",
                                 "DGMULZufall", "CPRotate", "FIMaxOffsetX", "BtnOffAdd"}) {
            bool found = false;
            for (const QString& changed : report.Changed)
                found = found || changed.split('>').contains(name);
            EXPECT_TRUE(found) << name << " was not changed: " << report.Changed.join(", ").toStdString();
        }
        // Buttons whose dialog the answers here close without a choice change nothing; the hyphen
        // reaches the field after the typing pause; the random colour settings report nothing.
        for (const char* quiet :
             {"BtnFSSchrift", "BtnFSSonderzeichen", "BtnFSSymbole", "BtnSonderzeichen", "BtnFuellung", "TImgButton#0",
              "BtnTrennstelle", "DGMULGrayAllowed", "DGMFFGrayAllowed", "DGMULColorRange", "DGMFFColorRange"}) {
            for (const QString& entry : QStringList(report.Unchanged))
                if (entry.split('>').contains(quiet))
                    report.Unchanged.removeAll(entry);
            for (const QString& entry : QStringList(report.Silent))
                if (entry.split('>').contains(quiet))
                    report.Silent.removeAll(entry);
        }
        EXPECT_TRUE(report.Silent.isEmpty()) << report.Silent.join(", ").toStdString();
        if (exit == TFraDlgButtons::acUebernehmen) {
            EXPECT_EQ(outcome, TFieldDialogDispatch::Accepted);
            EXPECT_NE(T.Data(), before);
            ASSERT_EQ(T.Doc.UndoCount(), 1);
            T.Doc.PopUndo();
        } else {
            EXPECT_EQ(outcome, TFieldDialogDispatch::Cancelled);
        }
        EXPECT_EQ(T.Data(), before);
    }
}

// The driver above clicks every radio button of a group in one pass, so the controls that only
// the first buttons of a group enable are off when it reaches them. Here each is reached with its
// button chosen: it must be usable, change the field's record and survive Übernehmen.
TEST_P(TextFramesInADialog, ControlsEnabledByOneKindChangeTheField)
{
    struct TRow {
        const char* Radio;
        const char* Control;
        std::function<double(TFeldTextBasis&)> Value;
    };
    const TRow rows[] = {
        {"RBRichtGedreht", "FIGedreht", [](TFeldTextBasis& f) { return double(f.Layout().Angle); }},
        {"RBRichtNormal", "CBNVertAusrichtung", [](TFeldTextBasis& f) { return double(f.Layout().VertAlignment); }},
        {"RBSchatten", "FISchatten", [](TFeldTextBasis& f) { return double(f.Effects().ShadowWidth); }},
        {"RBSchatten", "CBHarterRand", [](TFeldTextBasis& f) { return double(f.Effects().SoftEdge); }},
        {"RBDoppelLinie", "FIBreiteUL2", [](TFeldTextBasis& f) { return double(f.Effects().InnerLineWidth); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Control);
        T.Doc.ClearUndo();
        ClearFields();
        auto* field = static_cast<TFeldTextBasis*>(AddExisting(GetParam()));
        field->SetText("Probe");
        const double before = row.Value(*field);
        TModalAnswers answers([&](TFieldDialog& d) {
            auto* radio = d.findChild<QRadioButton*>(row.Radio);
            auto* control = d.findChild<QWidget*>(row.Control);
            ASSERT_TRUE(radio && control);
            Reveal(radio, &d);
            ChangeControl(radio, TControlKind::Radio);
            Reveal(control, &d);
            ASSERT_TRUE(Usable(control));
            ASSERT_TRUE(ChangeControl(control, KindOf(control, &d)));
            QCoreApplication::processEvents();
            ClickBar(d, TFraDlgButtons::acUebernehmen);
        });
        EXPECT_EQ(Dispatch.EditCurrentField(-1), TFieldDialogDispatch::Accepted);
        auto* edited = static_cast<TFeldTextBasis*>(T.Doc.Selection().Current());
        ASSERT_TRUE(edited);
        EXPECT_NE(row.Value(*edited), before);
    }
}

INSTANTIATE_TEST_SUITE_P(FormAndShape, TextFramesInADialog, ::testing::Values(int(ftForm), int(ftShape)));
