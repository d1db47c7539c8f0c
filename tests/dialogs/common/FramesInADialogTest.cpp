// The frame line and shadow frames inside a dialog of the protocol, on an area field, through the
// editor's dispatch: every control of both frames changes the field and reports the change, and
// Verwerfen, the close box and Übernehmen with one undo behave as for every field dialog. The
// dialog here is a test host (the area field's own dialog is another's work): outline switch and
// line from the frame line frame, the effect from the shadow frame, and the position page.
#include "ControlDriver.h"
#include "DialogFixture.h"
#include "controls/CheckPageControl.h"
#include "dialogs/common/FraRahmen3.h"
#include "dialogs/common/FraSchatten.h"
#include "drawing/LineInfo.h"
#include "fields/FeldFlaeche.h"
#include "text/FeldSchatten.h"

#include <QVBoxLayout>

using namespace DialogTest;

namespace {

class TAreaHost : public TFieldDialog {
public:
    TAreaHost()
    {
        setWindowTitle("Probe");
        auto* lines = new QVBoxLayout(AddPage("TSRahmen", "Rahmen", 88));
        Line = new TFraRahmen3;
        lines->addWidget(Line);
        auto* shadows = new QVBoxLayout(AddPage("TSSchatten", "Feldschatten", 255));
        Shadow = new TFraSchatten;
        shadows->addWidget(Shadow);
        AddPositionPage(false);
        Line->OnChange = [this] {
            Area().SetOutlineOn(Line->Outline());
            ChangedLive();
        };
        Shadow->OnChange = [this] { ChangedLive(); };
    }
    TFeldFlaeche& Area() const { return static_cast<TFeldFlaeche&>(*Field()); }

protected:
    void LoadControls() override
    {
        Line->LoadLine(Area().OutlineOn(), Area().Line());
        Shadow->LoadShadow(Area().Shadow());
    }

public:
    TFraRahmen3* Line;
    TFraSchatten* Shadow;
};

class FramesInADialog : public DialogEditor {
protected:
    FramesInADialog() { RegisterFieldPropertyDialog(ftFlaeche, &Entry); }
    ~FramesInADialog() override { RegisterFieldPropertyDialog(ftFlaeche, nullptr); }

    TFieldDialogEntry Entry{[] { return new TAreaHost; }};
};

} // namespace

TEST_F(FramesInADialog, EveryControlChangesTheFieldAndEveryExitKeepsItsPromise)
{
    for (const int exit : {int(TFraDlgButtons::acVerwerfen), 0, int(TFraDlgButtons::acUebernehmen)}) {
        SCOPED_TRACE(exit == 0 ? "close box" : exit == TFraDlgButtons::acVerwerfen ? "Verwerfen" : "Übernehmen");
        T.Doc.ClearUndo();
        ClearFields();
        auto* area = static_cast<TFeldFlaeche*>(AddExisting(ftFlaeche));
        area->SetOutlineOn(true);
        area->Line().DashStyle = 3;
        area->Shadow().Kind = 1;
        T.Doc.MarkSaved();
        const QByteArray before = T.Data();
        TChangeReport report;
        TModalAnswers answers([&](TFieldDialog& d) {
            report = ChangeEveryControl(d, [this] { return T.Data(); });
            if (exit == 0)
                d.close();
            else
                ClickBar(d, exit);
        });
        const auto outcome = Dispatch.EditCurrentField(-1);
        for (const char* name : {"FIDicke", "CBDashStyle", "BtnDashCapRound", "BtnLinePosInner", "TSInverse",
                                 "CBIVGFarbe", "TSMultiLines", "IILinePos", "ImgButton1", "CBSchattenArt", "FIBreite",
                                 "BtnSchattenOL", "CBHarterSchatten", "CBGluehFarbe", "CBVerlaufFarbe", "FIPosX"}) {
            bool found = false;
            for (const QString& changed : report.Changed)
                found = found || changed.split('>').contains(name);
            EXPECT_TRUE(found) << name << " was not changed: " << report.Changed.join(", ").toStdString();
        }
        // Moving a stripe down may exchange it with the copy "Linie hinzufügen" made of it.
        report.Unchanged.removeAll("PnMultiLine>BtnMoveDown");
        EXPECT_TRUE(report.Unchanged.isEmpty()) << report.Unchanged.join(", ").toStdString();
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
