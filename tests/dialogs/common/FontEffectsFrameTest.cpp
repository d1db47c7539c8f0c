// The font effects frame on a text effects record, in a host: the defaults view, the enabling
// tables, the conversions and the four list editors.
#include "DialogFixture.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/ValueListEditor.h"
#include "dialogs/fill/DlgFuellung.h"
#include "drawing/GPTextures.h"
#include "text/SchriftInfo.h"

#include <QPushButton>
#include <QStackedWidget>
#include "controls/CheckPageControl.h"

using namespace DialogTest;

namespace {

// The texture pools a fill needs, for the life of a test.
struct TTexturePools {
    TTexturePools() { TexturesStart(); }
    ~TTexturePools() { TexturesEnd(); }
};

// A fresh record is loaded into a shown frame, the controls are driven by their object names, and
// the tests then read Info directly. The frame writes each edit straight into that record, so no
// save step comes between a click and its check.
class FontEffectsFrame : public ::testing::Test {
protected:
    FontEffectsFrame()
    {
        // Set before Load, so that a report fired while loading would be counted too; the defaults
        // test relies on this when it expects 0.
        Frame.OnChange = [this] { ++Changes; };
        Frame.show();
        // The frame goes on working on this very record. A test that changes Info by hand has to
        // call Load again before the controls show it.
        Frame.Load(Info);
    }
    // The search goes through all nested children and needs both the name and the type to fit. A
    // miss is reported with the name; ASSERT_NE would not compile here, because the function
    // returns a value.
    template <class T = QWidget>
    T* Child(const char* name)
    {
        auto* w = Frame.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Qt's click() does nothing on a disabled button, so a test can also use this to show that a
    // blocked action has no effect.
    void Click(const char* name) { Child<QAbstractButton>(name)->click(); }
    void Radio(const char* name) { Child<TMyRadioButton>(name)->click(); }
    TValueListEditor& Editor(TFraSchriftEffekte::TList list) { return *Frame.ListEditor(list); }

    // Members are built in this order and destroyed in reverse. The pools are therefore ready
    // before the record and the frame exist and end after both, and Info outlives the frame that
    // writes into it.
    TTexturePools Pools;
    TSchriftInfo Info;
    TFraSchriftEffekte Frame;
    int Changes = 0;
};

} // namespace

TEST_F(FontEffectsFrame, ANewRecordShowsItsDefaults)
{
    // One button from each of the four groups: effect, fill, outline and background. The groups
    // are independent, so all four can be checked at the same time.
    for (const char* checked : {"RBOhneEffekt", "RBSchriftfarbe", "RBOhneUmriss", "RBHGOhne"})
        EXPECT_TRUE(Child<TMyRadioButton>(checked)->isChecked()) << checked;
    EXPECT_EQ(Child<TDataComboBox>("CBHGPolygonForm")->Text(), "Oval, die vertikalen Seiten sind halbrund");
    // The oval needs no size of its own, hence the empty page; other forms bring their own, as
    // form 5 does with TSBulgeSize.
    EXPECT_EQ(Frame.ShapeSizePages()->currentWidget()->objectName(), "TSNoSize");
    EXPECT_EQ(Child<TDataComboBox>("CBRotFuellung")->Text(), "Die Füllung hat die gleiche Drehung wie der Text");
    EXPECT_TRUE(Child<TCustomSpeedBtn>("BtnRichtungUR")->Down());
    EXPECT_TRUE(Child<TMyCheckBox>("CBHarterRand")->Checked());
    // A grid has one column per list entry, so these numbers are the lengths of the default lists:
    // six fill colours, four line colours, two rotations and two offsets.
    EXPECT_EQ(Child<TValueGrid>("DGMFFColors")->Columns(), 6);
    EXPECT_EQ(Child<TValueGrid>("DGMULColors")->Columns(), 4);
    EXPECT_EQ(Child<TValueGrid>("DGRotates")->Columns(), 2);
    EXPECT_EQ(Child<TValueGrid>("DGOffsets")->Columns(), 2);
    EXPECT_EQ(Child<TValueGrid>("DGRotates")->Selected(), 0);
    // The inputs for the current value mirror the selected column. Column 0 is selected, so they
    // show the first rotation, -5, and the first offset, 0 across and 2 down the pair.
    EXPECT_DOUBLE_EQ(Child<TFloatInput>("FIAktRotate")->Value(), -5.0);
    EXPECT_DOUBLE_EQ(Child<TFloatInput>("FIAktOffsetX")->Value(), 0.0);
    EXPECT_DOUBLE_EQ(Child<TFloatInput>("FIAktOffsetY")->Value(), 2.0);
    EXPECT_DOUBLE_EQ(Child<TFloatInput>("FIGluehen")->Value(), 1.0);
    EXPECT_DOUBLE_EQ(Child<TFloatInput>("FIExtruiert")->Value(), 0.4);
    EXPECT_EQ(Child<TZanColorBox>("DGMFFCurrentColor")->GetARGB(), Info.FillColors[0]);
    // The captions as the program spells them.
    EXPECT_EQ(Child<TMyCheckBox>("DGMULOszilieren")->text(), "Oszilierend");
    EXPECT_EQ(Child<TMyRadioButton>("RBMehrfLinie")->text(), "Einfache Linie,  unterschiedliche Farben:");
    EXPECT_EQ(Child<TDataComboBox>("CBHGPolygonForm")->ItemString(2), "Rechteck mit abgeflachen Ecken");
    EXPECT_EQ(Child<TMyCheckBox>("CBHGPolyKomplett")->text(), "Fläche umfasst den kompletten (mehrzeiligen)Text");
    EXPECT_EQ(Child<TDataComboBox>("DGMULColorRange")->ItemCount(), 6);
    EXPECT_EQ(Changes, 0) << "loading fires nothing";
}

TEST_F(FontEffectsFrame, EnablingFollowsTheKinds)
{
    // Each row names a button, the number it must store in Info.Effect and the control groups it
    // enables. The last flag stands for the direction buttons and the hard edge box, which the
    // effects 1 to 4 share.
    const struct {
        const char* radio;
        int effect;
        bool shadow, relief, extrude, glow, more;
    } effects[] = {
        {"RBOhneEffekt", 0, false, false, false, false, false}, {"RBSchatten", 1, true, false, false, false, true},
        {"RBRelief", 2, false, true, false, false, true},       {"RBGravur", 3, false, true, false, false, true},
        {"RBExtruiert", 4, false, false, true, false, true},    {"RBGluehen", 5, false, false, false, true, false},
    };
    // The first row clicks the button that is already checked. It tests the state without an
    // effect and adds nothing to Changes.
    for (const auto& e : effects) {
        SCOPED_TRACE(e.radio);
        Radio(e.radio);
        EXPECT_EQ(Info.Effect, e.effect);
        EXPECT_EQ(Child<TFloatInput>("FISchatten")->isEnabled(), e.shadow);
        EXPECT_EQ(Child<TZanColorBox>("CBReliefDunkel")->Enabled(), e.relief);
        EXPECT_EQ(Child<TFloatInput>("FIExtruiert")->isEnabled(), e.extrude);
        EXPECT_EQ(Child<TFloatInput>("FIGluehen")->isEnabled(), e.glow);
        EXPECT_EQ(Child<TCustomSpeedBtn>("BtnRichtungOL")->isEnabled(), e.more);
        EXPECT_EQ(Child<TMyCheckBox>("CBHarterRand")->isEnabled(), e.more);
    }
    // The first width serves the kinds 1, 2 and 4, but the first colour only 1 and 2, since kind 4
    // takes its colours from the list. Kind 3 has a width input of its own.
    const struct {
        const char* radio;
        int kind;
        bool round, width1, colour1, line2, glow, multi;
    } outlines[] = {
        {"RBOhneUmriss", 0, false, false, false, false, false, false},
        {"RBEinfLinie", 1, true, true, true, false, false, false},
        {"RBDoppelLinie", 2, true, true, true, true, false, false},
        {"RBGluehLinie", 3, true, false, false, false, true, false},
        {"RBMehrfLinie", 4, true, true, false, false, false, true},
    };
    for (const auto& o : outlines) {
        SCOPED_TRACE(o.radio);
        Radio(o.radio);
        EXPECT_EQ(Info.Outline, o.kind);
        EXPECT_EQ(Child<TMyCheckBox>("CBAbgerundet")->isEnabled(), o.round);
        EXPECT_EQ(Child<TFloatInput>("FIBreiteUL1")->isEnabled(), o.width1);
        EXPECT_EQ(Child<TZanColorBox>("CBFarbeUl1")->Enabled(), o.colour1);
        EXPECT_EQ(Child<TFloatInput>("FIBreiteUL2")->isEnabled(), o.line2);
        EXPECT_EQ(Child<TFloatInput>("FIBreiteGL2")->isEnabled(), o.glow);
        EXPECT_EQ(Child<TValueGrid>("DGMULColors")->isEnabled(), o.multi);
        // Delete needs more than the right outline kind: the list must also hold at least two
        // entries. The default four satisfy that here.
        EXPECT_EQ(Child<QPushButton>("DGMULColorDelete")->isEnabled(), o.multi);
    }
    const struct {
        const char* radio;
        int kind;
        bool glow, over, area;
    } backgrounds[] = {
        {"RBHGOhne", 0, false, false, false},
        {"RBHGGluehen", 1, true, false, false},
        {"RBHGOversized", 2, false, true, false},
        {"RBHGPolygon", 3, false, false, true},
    };
    for (const auto& b : backgrounds) {
        SCOPED_TRACE(b.radio);
        Radio(b.radio);
        EXPECT_EQ(Info.TextBackground, b.kind);
        EXPECT_EQ(Child<TIntInput>("FIHGGluehen")->isEnabled(), b.glow);
        EXPECT_EQ(Child<TIntInput>("FIHGOversized")->isEnabled(), b.over);
        EXPECT_EQ(Child<TDataComboBox>("CBHGPolygonForm")->isEnabled(), b.area);
    }
    // The two fill panels exclude each other, so both are checked after each click.
    Radio("RBFuellung");
    EXPECT_TRUE(Frame.Panel("PnFuellung")->Enabled());
    EXPECT_FALSE(Frame.Panel("PnMehrfFuellung")->Enabled());
    Radio("RBMehrfarbig");
    EXPECT_EQ(Info.FillKind, tfMultiColour);
    EXPECT_FALSE(Frame.Panel("PnFuellung")->Enabled());
    EXPECT_TRUE(Frame.Panel("PnMehrfFuellung")->Enabled());
    // A checked radio button clicked again changes nothing.
    EXPECT_EQ(Changes, 5 + 4 + 3 + 2);
}

TEST_F(FontEffectsFrame, InputsConvertTheirUnits)
{
    // Collects the messages of refused inputs; the list must still be empty at the end of the
    // test.
    TModalAnswers answers;
    Radio("RBSchatten");
    // The effect is chosen first because this input is enabled only for the shadow. The record
    // holds ten times the shown number: 2.5 becomes 25.
    ASSERT_TRUE(TypeInto(Child<TFloatInput>("FISchatten"), 2.5));
    EXPECT_FLOAT_EQ(Info.ShadowWidth, 25);
    Radio("RBHGGluehen");
    ASSERT_TRUE(TypeInto(Child<TIntInput>("FIHGGluehen"), 50));
    // Shown in per cent, stored as a fraction: 50 becomes 0.5. The bulge size further down follows
    // the same rule, 30 becoming 0.3.
    EXPECT_FLOAT_EQ(Info.BackGlowWidth, 0.5f);
    Radio("RBHGPolygon");
    auto* form = Child<TDataComboBox>("CBHGPolygonForm");
    form->setCurrentIndex(5);
    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit form->activated(5);
    EXPECT_EQ(Info.AreaForm, 5);
    EXPECT_EQ(Frame.ShapeSizePages()->currentWidget()->objectName(), "TSBulgeSize");
    ASSERT_TRUE(TypeInto(Child<TIntInput>("FIHGBulgeSize"), 30));
    EXPECT_FLOAT_EQ(Info.BulgeSize, 0.3f);
    // "Harter Rand" is the negation of the soft edge.
    Child<TMyCheckBox>("CBHarterRand")->click();
    EXPECT_TRUE(Info.SoftEdge);
    // The direction buttons are enabled because the shadow chosen at the start is still the
    // current effect.
    QTest::mouseClick(Child<TCustomSpeedBtn>("BtnRichtungOL"), Qt::LeftButton);
    EXPECT_EQ(Info.EffectDirection, 2);
    EXPECT_TRUE(answers.Messages.isEmpty()) << answers.Messages.join(";").toStdString();
}

TEST_F(FontEffectsFrame, CountEqualsCharactersGrowsCutsAndThenKeeps)
{
    // Two visible characters, as the space does not count. The handler raises that to its minimum
    // of 4, so the six default colours are cut to four.
    const QString text = "a b";
    Frame.OnGetCharCount = [&text] {
        int visible = 0;
        for (const QChar c : text)
            visible += c > QLatin1Char(' ');
        return std::max(visible, 4);
    };
    Radio("RBMehrfarbig");
    // A copy by value, needed because the click below shortens the list in the record.
    const TGPColors before = Info.FillColors;
    // Choosing the fill kind has already reported a change; from here on only the count button is
    // measured.
    Changes = 0;
    Click("DGMFFAnzahl");
    ASSERT_EQ(Info.FillColors.size(), 4u);
    EXPECT_TRUE(std::equal(Info.FillColors.begin(), Info.FillColors.end(), before.begin())) << "cut to the first four";
    EXPECT_EQ(Child<TValueGrid>("DGMFFColors")->Columns(), 4);
    EXPECT_EQ(Changes, 1);
    Click("DGMFFAnzahl");
    EXPECT_EQ(Info.FillColors.size(), 4u);
    EXPECT_EQ(Changes, 1) << "the same count again changes nothing";
    // Growing adds random opaque colours; without a handler the count is 4.
    Frame.OnGetCharCount = [] { return 7; };
    Click("DGMFFAnzahl");
    ASSERT_EQ(Info.FillColors.size(), 7u);
    // The three added entries are 4, 5 and 6. Shifting by 24 bits leaves the alpha byte, and 0xFF
    // there means opaque.
    for (std::size_t i = 4; i < 7; ++i)
        EXPECT_EQ(Info.FillColors[i] >> 24, 0xFFu);
    Frame.OnGetCharCount = nullptr;
    Radio("RBMehrfLinie");
    // The list is shortened behind the frame's back, so Load must follow before the button is
    // used. Without a handler the count then grows from 2 to 4.
    Info.LineColors.resize(2);
    Frame.Load(Info);
    Click("DGMULAnzahl");
    EXPECT_EQ(Info.LineColors.size(), 4u);
    // The rotations: the same rule, random values within the limit.
    Child<TZanCheckPanel>("CPRotate")->SetChecked(true);
    Info.RotateChars = true;
    Info.MaxRandomRotation = 3;
    Frame.Load(Info);
    Click("BtnRotAnzahl");
    ASSERT_EQ(Info.CharRotations.size(), 4u);
    // The bound is 5 and not the limit of 3, because growing keeps the entries already there and
    // the first default rotation is -5.
    for (const float r : Info.CharRotations)
        EXPECT_TRUE(r >= -5 && r <= 5) << r;
}

TEST_F(FontEffectsFrame, DraggingTheThirdColourFirst)
{
    Radio("RBMehrfarbig");
    const TGPColors before = Info.FillColors;
    auto* grid = Child<TValueGrid>("DGMFFColors");
    // DropAt moves the selected entry, so the selection decides what is dragged.
    grid->Select(2);
    EXPECT_EQ(Child<TZanColorBox>("DGMFFCurrentColor")->GetARGB(), before[2]);
    Changes = 0;
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    ASSERT_TRUE(grid->DropAt(first.center()));
    // The entry is taken out and put in again, not exchanged: A B C D becomes C A B D. The entries
    // behind the old place keep their position.
    EXPECT_EQ(Info.FillColors[0], before[2]);
    EXPECT_EQ(Info.FillColors[1], before[0]);
    EXPECT_EQ(Info.FillColors[2], before[1]);
    EXPECT_EQ(Info.FillColors[3], before[3]);
    // The selection travels with the moved entry.
    EXPECT_EQ(grid->Selected(), 0);
    EXPECT_EQ(Changes, 1);
    // Beside the cells nothing moves.
    EXPECT_FALSE(grid->DropAt(QPoint(first.left() + 6 * 36 + 10, first.center().y())));
}

TEST_F(FontEffectsFrame, InsertAppendAndDeleteWithTheColourDialog)
{
    Radio("RBMehrfLinie");
    auto* grid = Child<TValueGrid>("DGMULColors");
    grid->Select(1);
    {
        // The block ends the helper's life before the test sets a modal hook of its own.
        TModalAnswers answers;
        Click("DGMULColorInsert");
        EXPECT_EQ(answers.ColourDialogs, 1);
    }
    ASSERT_EQ(Info.LineColors.size(), 5u);
    // Insert puts the new colour at the selected place and moves the old entry 1 back, so index 1
    // stays selected but now holds the new colour.
    EXPECT_EQ(grid->Selected(), 1);
    EXPECT_EQ(Child<TZanColorBox>("DGMULCurrentColor")->GetARGB(), Info.LineColors[1]);
    // A cancelled colour dialog inserts nothing.
    SetModalHook([](QDialog& window) { window.done(mrCancel); });
    Click("DGMULColorAppend");
    // Taken away at once, so that the next append is answered by the helper again.
    SetModalHook(nullptr);
    EXPECT_EQ(Info.LineColors.size(), 5u);
    {
        TModalAnswers answers;
        Click("DGMULColorAppend");
    }
    ASSERT_EQ(Info.LineColors.size(), 6u);
    // Append ignores the selection and goes to the end, index 5 of six entries, which then becomes
    // the selected one.
    EXPECT_EQ(grid->Selected(), 5);
    // Deleting down to one entry; the last cannot go.
    for (int i = 0; i < 5; ++i)
        Click("DGMULColorDelete");
    EXPECT_EQ(Info.LineColors.size(), 1u);
    EXPECT_FALSE(Child<QPushButton>("DGMULColorDelete")->isEnabled());
    // The random settings are stored without a change report.
    Changes = 0;
    auto* range = Child<TDataComboBox>("DGMULColorRange");
    range->setCurrentIndex(4);
    emit range->activated(4);
    Child<TMyCheckBox>("DGMULGrayAllowed")->click();
    EXPECT_EQ(Info.LineColorRange, 4);
    EXPECT_TRUE(Info.LineColorsGrey);
    EXPECT_EQ(Changes, 0);
}

TEST_F(FontEffectsFrame, EmptyListsFromAFileShowNoEntry)
{
    // The record is changed directly to reach a state the delete button cannot produce, as it
    // stops at one entry.
    Info.FillColors.clear();
    Info.CharOffsets.clear();
    Info.FillKind = tfMultiColour;
    Info.OffsetChars = true;
    Frame.Load(Info);
    EXPECT_EQ(Child<TValueGrid>("DGMFFColors")->Columns(), 0);
    // With no entry there is no valid column, and -1 stands for no selection.
    EXPECT_EQ(Child<TValueGrid>("DGMFFColors")->Selected(), -1);
    EXPECT_FALSE(Child<QPushButton>("DGMFFColorDelete")->isEnabled());
    Click("DGMFFColorDelete");
    // The current value has no entry to go into.
    {
        TModalAnswers answers;
        // A colour is chosen with nothing selected; the empty list must neither grow nor be
        // written to.
        Child<TZanColorBox>("DGMFFCurrentColor")->SelectColor();
    }
    EXPECT_TRUE(Info.FillColors.empty());
    Click("BtnOffAdd");
    ASSERT_EQ(Info.CharOffsets.size(), 1u);
    EXPECT_EQ(Child<TValueGrid>("DGOffsets")->Selected(), 0);
    Click("BtnOffInsert");
    EXPECT_EQ(Info.CharOffsets.size(), 2u);
    EXPECT_TRUE(Child<QPushButton>("BtnOffDelete")->isEnabled());
    // The count button must also work from nothing, filling the list up to the default of 4.
    Info.CharRotations.clear();
    Info.RotateChars = true;
    Frame.Load(Info);
    Click("BtnRotAnzahl");
    EXPECT_EQ(Info.CharRotations.size(), 4u);
}

TEST_F(FontEffectsFrame, RandomValuesStayInsideTheLimit)
{
    EXPECT_EQ(RandomValue(0), 0.0) << "a limit of 0 gives 0";
    EXPECT_EQ(RandomValue(-2), 0.0);
    bool low = false, high = false;
    for (int i = 0; i < 4000; ++i) {
        const double v = RandomValue(10);
        ASSERT_GE(v, -10.0);
        // The values run from -10.0 to 9.9, so the upper limit itself is never drawn. The small
        // addition allows for rounding in the floating point value.
        ASSERT_LE(v, 9.9 + 1e-9);
        ASSERT_NEAR(v * 10, std::round(v * 10), 1e-6) << "steps of 0.1";
        // Each end covers two of the 200 possible steps. If they are drawn evenly, 4000 draws hit
        // each end about 40 times, so a miss by chance is practically ruled out.
        low = low || v <= -9.9;
        high = high || v >= 9.8;
    }
    EXPECT_TRUE(low && high);
    // Rotations with a limit of 0 are inserted as 0.
    Info.RotateChars = true;
    Info.MaxRandomRotation = 0;
    Frame.Load(Info);
    // All entries are checked afterwards, so the default -5 must have been replaced as well.
    Click("BtnRotZufall");
    for (const float r : Info.CharRotations)
        EXPECT_EQ(r, 0.0f);
    // The current value writes into the selected entry.
    Child<TValueGrid>("DGRotates")->Select(1);
    TModalAnswers answers;
    // The limit of 0 still applies, yet -12.5 is accepted: it bounds the random values, not what
    // is typed.
    ASSERT_TRUE(TypeInto(Child<TFloatInput>("FIAktRotate"), -12.5));
    EXPECT_FLOAT_EQ(Info.CharRotations[1], -12.5f);
}

TEST_F(FontEffectsFrame, ThePageGivesTheHelpContext)
{
    // Before any page change the frame gives a context that belongs to none of its five pages.
    EXPECT_EQ(Frame.HelpContext(), 98);
    int told = 0;
    Frame.OnHelpContext = [&told](int context) { told = context; };
    const int expected[5] = {45, 56, 46, 55, 49};
    // Page 0 comes last, so that returning to it from page 4 is a real page change and reaches the
    // handler.
    for (const int page : {1, 2, 3, 4, 0}) {
        Frame.Pages()->SetActivePage(Frame.Pages()->Page(page));
        EXPECT_EQ(Frame.HelpContext(), expected[page]);
        EXPECT_EQ(told, expected[page]);
    }
}

TEST_F(FontEffectsFrame, TheFillButtonRunsTheDesignerOnTheOwnFill)
{
    Radio("RBFuellung");
    EXPECT_TRUE(Child<QPushButton>("BtnFuellung")->isEnabled());
    // The hook captures both variables by reference, so a later change of answer alters how the
    // next dialog ends.
    int designers = 0, answer = TDlgFuellung::ResultDiscard;
    SetModalHook([&](QDialog& window) {
        // The cast gives null for any other window, so only fill designers are counted.
        designers += qobject_cast<TDlgFuellung*>(&window) != nullptr;
        window.done(answer);
    });
    Changes = 0;
    Click("BtnFuellung");
    EXPECT_EQ(designers, 1);
    EXPECT_EQ(Changes, 0) << "discarded";
    answer = TDlgFuellung::ResultApply;
    Click("BtnFuellung");
    EXPECT_EQ(designers, 2);
    EXPECT_EQ(Changes, 1);
    // The hook refers to local variables of this test and must be gone before they are.
    SetModalHook(nullptr);
    TDlgFuellung::FreeInstance();
}
