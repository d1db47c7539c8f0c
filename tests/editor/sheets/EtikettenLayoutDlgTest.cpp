// The label sheet editor: reading and writing the sheet, paper and shape rules, continuous
// paper, the assisting formulas, range errors, dimension arrows and the test print.
#include "editor/sheets/EtikettenLayoutDlg.h"

#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "editor/sheets/SheetPreview.h"
#include "editor/print/ZanPrinters.h"

#include "SheetDlgTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace SheetDlgTest;

namespace {

class SheetEditor : public DialogTest {
protected:
    // The dialog on the sheet, made as the entry function makes it.
    std::unique_ptr<TDlgEtikettenLayout> Open(TEtikettenBlatt& sheet, bool maintenance = false)
    {
        return std::make_unique<TDlgEtikettenLayout>(sheet, false, maintenance);
    }
    static TFloatInput* F(QWidget* d, const char* name) { return Child<TFloatInput>(d, name); }
    static TIntInput* I(QWidget* d, const char* name) { return Child<TIntInput>(d, name); }
    static void ChooseShape(QWidget* d, int shape)
    {
        auto* box = Child<TDataComboBox>(d, "CBEtikettenTyp");
        for (int i = 0; i < box->ItemCount(); ++i) {
            if (box->ItemObject(i) == shape) {
                box->setCurrentIndex(i);
                emit box->activated(i);
                return;
            }
        }
        ADD_FAILURE() << "shape " << shape << " is not offered";
    }
    static QList<int> OfferedShapes(QWidget* d)
    {
        auto* box = Child<TDataComboBox>(d, "CBEtikettenTyp");
        QList<int> shapes;
        for (int i = 0; i < box->ItemCount(); ++i)
            shapes << int(box->ItemObject(i));
        return shapes;
    }
};

} // namespace

TEST_F(SheetEditor, CaptionsFollowNewOrChange)
{
    auto sheet = Sheet(efRechteck, 700, 370, 3, 8);
    TDlgEtikettenLayout defining(*sheet, true, false);
    EXPECT_EQ(defining.windowTitle(), "Etikettenblatt-Layout definieren:");
    auto changing = Open(*sheet);
    EXPECT_EQ(changing->windowTitle(), "Etikettenblatt-Layout ändern:");
    // Maintenance mode alone shows the origin box and centring.
    EXPECT_FALSE(Child<TMyCheckBox>(changing.get(), "CBStdEtikett")->isVisibleTo(changing.get()));
    EXPECT_FALSE(Child<TImgButton>(changing.get(), "BtnZentrieren")->isVisibleTo(changing.get()));
    auto maintaining = Open(*sheet, true);
    EXPECT_TRUE(Child<TMyCheckBox>(maintaining.get(), "CBStdEtikett")->isVisibleTo(maintaining.get()));
    EXPECT_TRUE(Child<TImgButton>(maintaining.get(), "BtnZentrieren")->isVisibleTo(maintaining.get()));
}

TEST_F(SheetEditor, SheetIsReadIntoTheControlsInMillimetres)
{
    auto sheet = Sheet(efOrdnerruecken, 385, 1920, 5, 1, 115, 525, 15, 0);
    sheet->Etikett1->GriffLoch = 450;
    sheet->Querformat = 1;
    auto d = Open(*sheet);
    EXPECT_EQ(d->ShapeType(), efOrdnerruecken);
    EXPECT_TRUE(Child<TMyRadioButton>(d.get(), "RBFormDinA4")->Checked());
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenBreite")->Value(), 210);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenHoehe")->Value(), 297);
    EXPECT_FALSE(F(d.get(), "FISeitenBreite")->isEnabled()) << "page size only for a free format";
    EXPECT_EQ(Child<TMyRadioGroup>(d.get(), "RGOrientierung")->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIBreite1")->Value(), 38.5);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIHoehe1")->Value(), 192);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIRandLinks1")->Value(), 11.5);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIRandOben1")->Value(), 52.5);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISpAbst1")->Value(), 1.5);
    EXPECT_EQ(I(d.get(), "IISpalten1")->Value(), 5);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIGriffLoch")->Value(), 45);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIGriffLoch")->Max(), 192) << "the finger hole lies within the label";
    EXPECT_FALSE(Child<QWidget>(d.get(), "GBEtikett2")->isVisibleTo(d.get()));
    EXPECT_TRUE(Child<QWidget>(d.get(), "OrdnerEti")->isVisibleTo(d.get()));
    EXPECT_FALSE(d->Changed());
}

TEST_F(SheetEditor, ClosingWithoutEditsReturnsFalseAndLeavesTheSheet)
{
    auto sheet = Sheet(efAbgerundet, 635, 381, 3, 7, 72, 155, 25, 0);
    const QByteArray before = Bytes(*sheet);
    struct Case {
        const char* name;
        std::function<void(TDlgEtikettenLayout&)> act;
        bool expected;
    } cases[] = {
        {"Übernehmen without edits", [](TDlgEtikettenLayout& d) { Child<TImgButton>(&d, "BtnUebernehmen")->click(); },
         false},
        {"an input left with its value",
         [](TDlgEtikettenLayout& d) {
             Enter(F(&d, "FIBreite1"), 63.5);
             Enter(I(&d, "IIReihen1"), 7);
             Child<TImgButton>(&d, "BtnUebernehmen")->click();
         },
         false},
        {"Verwerfen after an edit",
         [](TDlgEtikettenLayout& d) {
             Enter(F(&d, "FIBreite1"), 60);
             Child<TImgButton>(&d, "BtnVerwerfen")->click();
         },
         false},
        {"window closed after an edit",
         [](TDlgEtikettenLayout& d) {
             Enter(F(&d, "FIBreite1"), 60);
             d.reject();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetModalHook([&](QDialog& window) {
            auto* d = qobject_cast<TDlgEtikettenLayout*>(&window);
            ASSERT_NE(d, nullptr);
            c.act(*d);
        });
        EXPECT_EQ(ExecuteSheetEditor(*sheet, false, false), c.expected);
        EXPECT_EQ(Bytes(*sheet), before);
    }
    // One real edit is written, in whole tenths of a millimetre.
    SetModalHook([&](QDialog& window) {
        auto& d = static_cast<TDlgEtikettenLayout&>(window);
        Enter(F(&d, "FIBreite1"), 60.25);
        Enter(F(&d, "FIRandOben1"), 15.55);
        Child<TImgButton>(&d, "BtnUebernehmen")->click();
    });
    EXPECT_TRUE(ExecuteSheetEditor(*sheet, false, false));
    EXPECT_EQ(sheet->Etikett1->Breite, 602) << "602.5 rounds half to even";
    EXPECT_EQ(sheet->Etikett1->RandOben, 156);
    EXPECT_EQ(sheet->Etikett1->Hoehe, 381);
}

TEST_F(SheetEditor, PaperButtonsSetThePage)
{
    struct Case {
        const char* button;
        int paper;
        int width, height;
        bool pageInputs;
    } cases[] = {
        {"RBFormDinA5", paA5, 2100, 1485, false},
        {"RBFormDinA4", paA4, 2100, 2970, false},
        {"RBFormFrei", paFrei, 1000, 1500, true}, // the free size stays as the sheet had it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto sheet = Sheet(efRechteck, 500, 300, 2, 3);
        sheet->PapierArt = c.paper == paFrei ? paA4 : paFrei;
        sheet->BlattBreite = 1000;
        sheet->BlattHoehe = 1500;
        auto d = Open(*sheet);
        Child<TMyRadioButton>(d.get(), c.button)->click();
        EXPECT_TRUE(d->Changed());
        EXPECT_EQ(F(d.get(), "FISeitenBreite")->isEnabled(), c.pageInputs);
        EXPECT_EQ(F(d.get(), "FISeitenHoehe")->isEnabled(), c.pageInputs);
        if (c.paper == paFrei) {
            F(d.get(), "FISeitenBreite")->SetValue(100);
            F(d.get(), "FISeitenHoehe")->SetValue(150);
        }
        d->ControlsToSheet();
        EXPECT_EQ(sheet->PapierArt, c.paper);
        EXPECT_EQ(sheet->BlattBreite, c.width);
        EXPECT_EQ(sheet->BlattHoehe, c.height);
        EXPECT_EQ(d->Preview()->UserWidth(), c.width / 10);
        EXPECT_EQ(d->Preview()->UserHeight(), int(std::nearbyint(c.height / 10.0)));
    }
}

TEST_F(SheetEditor, ContinuousPaperIsOneRowWithoutStagger)
{
    auto sheet = Sheet(efRund, 400, 400, 2, 6, 100, 150, 50, 40);
    sheet->Etikett1->Versatz = vaSpalten;
    sheet->Querformat = 1;
    auto d = Open(*sheet);
    EXPECT_TRUE(OfferedShapes(d.get()).contains(efRechteck2));
    Child<TMyRadioButton>(d.get(), "RBFormEndlos")->click();

    EXPECT_TRUE(d->ContinuousMode());
    EXPECT_EQ(I(d.get(), "IIReihen1")->Value(), 1);
    EXPECT_FALSE(I(d.get(), "IIReihen1")->isEnabled());
    EXPECT_EQ(Child<TMyComboBox>(d.get(), "CBVersatz")->currentIndex(), vaKeinVersatz);
    EXPECT_FALSE(Child<TMyComboBox>(d.get(), "CBVersatz")->isEnabled());
    EXPECT_FALSE(Child<TMyRadioGroup>(d.get(), "RGOrientierung")->isEnabled());
    EXPECT_FALSE(F(d.get(), "FIRandOben1")->isEnabled());
    EXPECT_FALSE(Child<TImgButton>(d.get(), "BtnAutoGroesse")->isVisibleTo(d.get()));
    EXPECT_EQ(OfferedShapes(d.get()), QList<int>({0, 2, 4, 5, 6, 7})) << "no two-kind shapes on continuous paper";
    // 2 x 40 + 2 x 10 + 1 x 5 wide; 40 + 4 high (the round label's height is its width); top 2.
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenBreite")->Value(), 105);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenHoehe")->Value(), 44);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIRandOben1")->Value(), 2);
    EXPECT_EQ(d->Preview()->UserHeight(), 88) << "two pages are shown";

    // Changes of the grid recompute the page.
    Enter(I(d.get(), "IISpalten1"), 3);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenBreite")->Value(), 150);
    Enter(F(d.get(), "FIReiAbst1"), 6);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenHoehe")->Value(), 46);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIRandOben1")->Value(), 3);
    Enter(F(d.get(), "FIBreite1"), 30);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenBreite")->Value(), 120);
    EXPECT_DOUBLE_EQ(F(d.get(), "FISeitenHoehe")->Value(), 36);

    d->ControlsToSheet();
    EXPECT_EQ(sheet->PapierArt, paEndlos);
    EXPECT_EQ(sheet->BlattBreite, 1200);
    EXPECT_EQ(sheet->BlattHoehe, 360);
    EXPECT_EQ(sheet->Etikett1->Reihen, 1);
    EXPECT_EQ(sheet->Etikett1->Versatz, vaKeinVersatz);
    EXPECT_EQ(sheet->Etikett1->RandOben, 30);
    EXPECT_EQ(sheet->Querformat, 0) << "continuous paper is never turned";

    // Back to a sheet: the controls come back, the two-kind shapes too.
    Child<TMyRadioButton>(d.get(), "RBFormDinA4")->click();
    EXPECT_FALSE(d->ContinuousMode());
    EXPECT_TRUE(I(d.get(), "IIReihen1")->isEnabled());
    EXPECT_TRUE(OfferedShapes(d.get()).contains(efAbgerundet2));
}

TEST_F(SheetEditor, TwoKindShapesShowTheSecondKindAndForbidContinuousPaper)
{
    auto sheet = Sheet(efRechteck, 700, 370, 3, 8);
    auto d = Open(*sheet);
    ChooseShape(d.get(), efAbgerundet2);
    EXPECT_EQ(d->ShapeType(), efAbgerundet2);
    EXPECT_TRUE(d->Changed());
    EXPECT_TRUE(Child<QWidget>(d.get(), "GBEtikett2")->isVisibleTo(d.get()));
    EXPECT_FALSE(Child<TMyRadioButton>(d.get(), "RBFormEndlos")->isEnabled());
    EXPECT_FALSE(Child<TImgButton>(d.get(), "BtnAutoGroesse")->isVisibleTo(d.get()));
    // The second kind starts at 10 x 10 mm, 10 mm from the corner, one label.
    EXPECT_DOUBLE_EQ(F(d.get(), "FIBreite2")->Value(), 10);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIRandOben2")->Value(), 10);
    Enter(F(d.get(), "FIBreite2"), 90);
    Enter(I(d.get(), "IIReihen2"), 2);
    d->ControlsToSheet();
    EXPECT_EQ(sheet->Form, efAbgerundet2);
    ASSERT_NE(sheet->Etikett2, nullptr);
    EXPECT_EQ(sheet->Etikett2->Breite, 900);
    EXPECT_EQ(sheet->Etikett2->Reihen, 2);
    EXPECT_EQ(sheet->Etikett2->RandLinks, 100);

    ChooseShape(d.get(), efRechteck);
    EXPECT_FALSE(Child<QWidget>(d.get(), "GBEtikett2")->isVisibleTo(d.get()));
    EXPECT_TRUE(Child<TMyRadioButton>(d.get(), "RBFormEndlos")->isEnabled());
    d->ControlsToSheet();
    EXPECT_EQ(sheet->Etikett2, nullptr);
}

TEST_F(SheetEditor, RoundAndCdLabelsStoreTheirWidthAsHeight)
{
    const struct {
        int shape;
        bool heightShown;
        float storedHeight;
        const char* caption;
        int widthTag;
    } cases[] = {
        {efRund, false, 400, "Durchmesser:", 15},
        {efCD, false, 400, "Durchmesser:", 15},
        {efOval, true, 990, "Breite:", 4},
        {efRechteck, true, 990, "Breite:", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        auto sheet = Sheet(efRechteck, 500, 300, 2, 3);
        auto d = Open(*sheet);
        ChooseShape(d.get(), c.shape);
        F(d.get(), "FIHoehe1")->SetValue(99); // what a hidden height input may hold
        Enter(F(d.get(), "FIBreite1"), 40);
        EXPECT_EQ(F(d.get(), "FIHoehe1")->isVisibleTo(d.get()), c.heightShown);
        EXPECT_EQ(d->ActiveDimension(), c.widthTag);
        bool captionFound = false;
        for (QLabel* l : d->findChildren<QLabel*>())
            captionFound |= l->text() == c.caption;
        EXPECT_TRUE(captionFound);
        d->ControlsToSheet();
        EXPECT_EQ(sheet->Etikett1->Breite, 400);
        EXPECT_EQ(sheet->Etikett1->Hoehe, c.storedHeight);
        EXPECT_EQ(Child<QWidget>(d.get(), "FIInnenKreis")->isVisibleTo(d.get()), c.shape == efCD);
    }
}

TEST_F(SheetEditor, AssistingFormulas)
{
    // A4, 3 columns of 60 x 30 mm, 4 rows, margins 7 / 12, gaps 2.5 / 4.
    struct Case {
        const char* name;
        int shape;
        bool turned;
        std::function<void(TDlgEtikettenLayout&)> press;
        const char* input;
        double expected;
    } cases[] = {
        {"automatic width", efRechteck, false, [](auto& d) { d.AutoSize(); }, "FIBreite1", (210 - 14 - 5) / 3.0},
        {"automatic height", efRechteck, false, [](auto& d) { d.AutoSize(); }, "FIHoehe1", (297 - 24 - 12) / 4.0},
        {"automatic width, turned page", efRechteck, true, [](auto& d) { d.AutoSize(); }, "FIBreite1",
         (297 - 14 - 5) / 3.0},
        {"automatic height, turned page", efRechteck, true, [](auto& d) { d.AutoSize(); }, "FIHoehe1",
         (210 - 24 - 12) / 4.0},
        {"centred left", efRechteck, false, [](auto& d) { d.CentreLabels(); }, "FIRandLinks1", (210 - 185) / 2.0},
        {"centred top", efRechteck, false, [](auto& d) { d.CentreLabels(); }, "FIRandOben1", (297 - 132) / 2.0},
        {"centred top of round labels", efRund, false, [](auto& d) { d.CentreLabels(); }, "FIRandOben1",
         (297 - 252) / 2.0},
        {"stagger x in the middle", efRund, false, [](auto& d) { d.CentreStaggerX(); }, "FIVersRandL",
         (60 + 2.5) / 2 + 7},
        {"stagger y in the middle", efOval, false, [](auto& d) { d.CentreStaggerY(); }, "FIVersRandO",
         (30 + 4) / 2.0 + 12},
        {"stagger y of round labels", efRund, false, [](auto& d) { d.CentreStaggerY(); }, "FIVersRandO",
         (60 + 4) / 2.0 + 12},
        {"finger hole in the middle", efOrdnerruecken, false, [](auto& d) { d.CentreFingerHole(); }, "FIGriffLoch",
         (30 - 30) / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = Sheet(c.shape, 600, 300, 3, 4, 70, 120, 25, 40);
        sheet->Querformat = c.turned;
        auto d = Open(*sheet, true);
        c.press(*d);
        EXPECT_NEAR(F(d.get(), c.input)->Value(), c.expected, 0.0051);
        EXPECT_TRUE(d->Changed());
    }
    // The finger hole of a higher label, and its limit of half the label's height.
    auto sheet = Sheet(efOrdnerruecken, 600, 300, 3, 4, 70, 120, 25, 40);
    auto d = Open(*sheet);
    Enter(F(d.get(), "FIHoehe1"), 190);
    EXPECT_DOUBLE_EQ(F(d.get(), "FIGriffLoch")->Max(), 95);
    d->CentreFingerHole();
    EXPECT_DOUBLE_EQ(F(d.get(), "FIGriffLoch")->Value(), 80);
}

TEST_F(SheetEditor, OutOfRangeValuesAreRefusedWithTheirBounds)
{
    auto sheet = Sheet(efCD, 1170, 1170, 1, 2, 465, 210, 0, 150);
    auto d = Open(*sheet);
    QStringList messages;
    SetModalHook([&](QDialog& window) {
        messages << window.windowTitle() + "|" + window.accessibleDescription();
        window.done(mrOk);
    });
    auto* height = F(d.get(), "FIReiAbst1");
    Type(height, 250);
    EXPECT_FALSE(NumInputCommit(height->Edit()));
    QApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Fehlerhafter Wert!|Der eingegeben Wert muss\nzwischen 0"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(" und 200")) << messages[0].toStdString();
    EXPECT_FALSE(d->Changed());

    // The inner circle corrects itself.
    messages.clear();
    Type(F(d.get(), "FIInnenKreis"), 250);
    NumInputCommit(F(d.get(), "FIInnenKreis")->Edit());
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(F(d.get(), "FIInnenKreis")->Value(), 200);
    EXPECT_TRUE(messages.isEmpty());
}
