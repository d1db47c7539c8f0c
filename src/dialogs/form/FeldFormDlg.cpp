/*
 * Builds the property dialog of a form field and keeps its controls in step with the field being
 * edited. Most notebook inputs are tied to the field by load and store callbacks handed to the
 * binder, so a load pushes field values into the controls and an edit writes straight back.
 * ShowKindPage is the hub: it takes the kind from the list, stores it, picks the notebook page and
 * reloads the bound controls, because inputs on different pages share shape values. Both loading
 * routines run under the binder's loading flag, which KindChosen and EqualSidesClicked test before
 * acting. The panel updates read the radio buttons, so they have to follow a load.
 */
#include "dialogs/form/FeldFormDlg.h"

#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/Frame_Text.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "drawing/GPExtPen.h"
#include "fields/FeldForm.h"
#include "platform/gdiplus/GpPen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

const QString TDlgFeldForm::DiagonalStripeHint =
    QStringLiteral("Option ist bei der Form\r\"Digonaler Streifen\" nicht verfügbar!");

// Maps an angle to the index of the nearest quarter turn. Positive ranges include their upper
// bound, negative ones their lower bound: 45 gives 0, 46 and 135 give 1, 136 gives 2, -135 gives 3
// and -45 gives 0. Angles outside -180 to 315, such as 360, fall through to 0.
int QuarterTurnIndex(int degrees)
{
    if (degrees > 45 && degrees <= 135)
        return 1;
    // Half a turn can be stored from either side, so 180 and -180 both end here.
    if ((degrees > 135 && degrees <= 225) || (degrees >= -180 && degrees < -135))
        return 2;
    // 270 and -90 are the same turn. This is what lets the fourth radio button store 270 and still
    // be found again.
    if ((degrees > 225 && degrees <= 315) || (degrees >= -135 && degrees < -45))
        return 3;
    return 0;
}

namespace {

// Converts millimetres from an input to the whole tenths the shape stores, so 2.5 mm becomes 25.
// Rounding keeps a product that lands just under a whole number from losing a tenth; a half goes
// away from zero, so 0.25 mm gives 3.
int Tenths(double millimetres)
{
    return int(std::lround(millimetres * 10));
}

// The colour dialog without transparency behind a colour box of TColor values.
TZCBBtnClick OpaqueColorChooser()
{
    // The alpha argument is left unnamed and untouched, so a choice made here changes the colour
    // alone. The dialog's result goes into "changed", which tells the colour box whether a colour
    // was picked.
    return [](QObject*, TColor& color, std::uint8_t&, bool& changed) { changed = TDlgColors::Execute(color, false); };
}

TMyRadioButton* Radio(const char* name, const QString& caption, QWidget* parent)
{
    auto* radio = new TMyRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

TZanPanel* Panel(const char* name, QWidget* parent)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    // Without a bevel the panel is not visible as a frame. It serves to enable, disable or hide a
    // group of inputs in one call.
    panel->SetBevelOuter(bvNone);
    return panel;
}

} // namespace

// Wraps a setter for one shape value into a store callback for the page builder. The return type
// is deduced, so this definition has to stay above the Build methods that use it.
template <class F>
auto TDlgFeldForm::Shaping(F f)
{
    // The generic parameter lets the same wrapper serve Int inputs and Float inputs. The field is
    // looked up when the callback runs and not captured, so the callbacks can be made in the
    // constructor, before a field is loaded.
    return [this, f](auto value) {
        f(FormField().Shape, value);
        FormField().ResetTextCache();
    };
}

// Creates the pages and their controls without reading a field; values arrive later through
// LoadControls. Callbacks set here may therefore use FormField() only once a field is present, or
// must test Field() first.
TDlgFeldForm::TDlgFeldForm(QWidget* parent) : TTextFormDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldForm"));
    setWindowTitle(QStringLiteral("Eigenschaften des Formfeldes:"));

    // The help context 18 is just the start value. ShowKindPage replaces it with the context of
    // the chosen kind.
    FTSFormInfos = AddPage("TSFormInfos", QStringLiteral("Eigenschaften der Form"), 18);
    auto* infosLayout = new QVBoxLayout(FTSFormInfos);
    auto* kindGroup = new TZanGroupBox(QStringLiteral(" Art der Form: "), FTSFormInfos);
    kindGroup->setObjectName(QStringLiteral("GBArt"));
    auto* kindLayout = new QVBoxLayout(kindGroup);
    FCBFormType = new TDataComboBox(kindGroup);
    FCBFormType->setObjectName(QStringLiteral("CBFormType"));
    FCBFormType->SetStyle(csDropDownList);
    // The item value equals the kind number, which ShowKindPage reads back with GetValue and uses
    // for its table lookups. Reordering the entries would change the meaning of stored kinds.
    for (int kind = 0; kind < FormKindEntries().size(); ++kind)
        FCBFormType->AddItem(FormKindEntries().at(kind), kind);
    kindLayout->addWidget(FCBFormType);
    connect(FCBFormType, &TMyComboBox::OnChange, this, [this] { KindChosen(); });
    FNBArt = new QStackedWidget(kindGroup);
    FNBArt->setObjectName(QStringLiteral("NBArt"));
    kindLayout->addWidget(FNBArt);
    using TBuild = void (TDlgFeldForm::*)(QWidget*);
    // The order of this list fixes the notebook indices that KindPage returns: simple 0, polygon
    // 1, cross 2, base 3, board 4, stripe 5. A new page belongs at the end, or the table in
    // KindPage has to change with it.
    for (const TBuild build :
         {&TDlgFeldForm::BuildSimplePage, &TDlgFeldForm::BuildPolygonPage, &TDlgFeldForm::BuildCrossPage,
          &TDlgFeldForm::BuildBasePage, &TDlgFeldForm::BuildBoardPage, &TDlgFeldForm::BuildStripePage}) {
        auto* page = new QWidget(FNBArt);
        FNBArt->addWidget(page);
        (this->*build)(page);
    }
    infosLayout->addWidget(kindGroup);
    infosLayout->addWidget(MakeTextEntry(FTSFormInfos), 1);

    TCheckTabSheet* formatPage = AddPage("TSTextFormat", QStringLiteral("Textformatierung"), 62);
    (new QVBoxLayout(formatPage))->addWidget(MakeTextInfos(formatPage));
    // The hint can be asked for while no field is set, hence the test of Field() before
    // FormField() dereferences it. For other kinds the text stays as it was passed in.
    TextInfos()->OnGetDisabledHint = [this](QWidget*, QString& text) {
        if (Field() && FormField().Shape.Kind == fkStreifen)
            text = DiagonalStripeHint;
    };

    FTSEffekte = AddPage("TSEffekte", QStringLiteral("Schrifteffekte"), 98);
    (new QVBoxLayout(FTSEffekte))->addWidget(MakeEffects(FTSEffekte));
    // The page remembers the context of the effects frame even while it is in the background. The
    // dialog's own context follows only when this page is in front, so another page's help is not
    // replaced.
    EffectsFrame()->OnHelpContext = [this](int context) {
        SetHelpContext(FTSEffekte, context);
        if (Pages()->ActivePage() == FTSEffekte)
            SetHelpContext(this, context);
    };

    TCheckTabSheet* fontPage = AddPage("TSSchrift", QStringLiteral("Schrift"), 8);
    auto* fontLayout = new QVBoxLayout(fontPage);
    fontLayout->addWidget(MakeFontFrame(fontPage));
    fontLayout->addStretch(1);

    AddFrameFillPage();
    AddShadowPage();
    AddTextPositionPage();
}

// The cast is unchecked: Field() must be non-null and point to a TFeldForm. Code that can run
// without a field tests Field() before calling this.
TFeldForm& TDlgFeldForm::FormField() const
{
    return static_cast<TFeldForm&>(*Field());
}

void TDlgFeldForm::BuildSimplePage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    TPageBuilder top(Binder(), new QWidget(page));
    layout->addWidget(top.Container());
    // This box is made without load and store callbacks, because switching it on also changes the
    // height. LoadControls sets it by hand and EqualSidesClicked stores it.
    FCBGleichseitig = top.Check("CBGleichseitig", QStringLiteral("Alle Seiten sind gleich lang"));
    connect(FCBGleichseitig, &TMyCheckBox::OnClick, this, [this] { EqualSidesClicked(); });

    FPnRundung = Panel("PnRundung", page);
    auto* rounding = new QGridLayout(FPnRundung);
    FRBRundungG = Radio("RBRundungG", QStringLiteral("Gleichmäßig:"), FPnRundung);
    FRBRundungU = Radio("RBRundungU", QStringLiteral("Unterschiedlich:"), FPnRundung);
    FPnRundungG = Panel("PnRundungG", FPnRundung);
    FPnRundungU = Panel("PnRundungU", FPnRundung);
    rounding->addWidget(FRBRundungG, 0, 0, Qt::AlignTop);
    rounding->addWidget(FPnRundungG, 0, 1);
    rounding->addWidget(FRBRundungU, 1, 0, Qt::AlignTop);
    rounding->addWidget(FPnRundungU, 1, 1);
    TPageBuilder uniform(Binder(), FPnRundungG);
    // The shape holds tenths and the input shows millimetres: a stored 25 appears as 2.5, and the
    // limit of 30 mm corresponds to 300.
    uniform.Float(
        {"FIRundungG", QStringLiteral("Rundung: "), QStringLiteral("mm"), 0, 30, 1, 1},
        [this] { return FormField().Shape.Rounding / 10.0; },
        Shaping([](TFormShape& s, double v) { s.Rounding = Tenths(v); }));
    // LastCaption refers to the input added just before, so it must be fetched before the builder
    // adds another one. ShowKindPage later switches this label between rounding and flattening.
    FLbRundung = uniform.LastCaption();
    FLbRundung->setObjectName(QStringLiteral("LbRundung"));
    TPageBuilder separate(Binder(), FPnRundungU);
    separate.Float(
        {"FIRundungH", QStringLiteral("horizontal:"), QStringLiteral("mm"), 0, 30, 1, 1},
        [this] { return FormField().Shape.HorzRounding / 10.0; },
        Shaping([](TFormShape& s, double v) { s.HorzRounding = Tenths(v); }));
    separate.Float(
        {"FIRundungV", QStringLiteral("vertikal:"), QStringLiteral("mm"), 0, 30, 1, 1},
        [this] { return FormField().Shape.VertRounding / 10.0; },
        Shaping([](TFormShape& s, double v) { s.VertRounding = Tenths(v); }));
    // The panels take their enabled state from the radio buttons, so the buttons are set first.
    Binder().AddLoad([this] {
        FRBRundungG->setChecked(FormField().Shape.UniformRounding);
        FRBRundungU->setChecked(!FormField().Shape.UniformRounding);
        UpdateRoundingPanels();
    });
    // One handler serves both buttons. The captured pointer tells which was clicked, and comparing
    // it with the uniform button gives the flag directly.
    for (TMyRadioButton* radio : {FRBRundungG, FRBRundungU})
        connect(radio, &TMyRadioButton::OnClick, this, [this, radio] {
            Binder().Write([&] {
                FormField().Shape.UniformRounding = radio == FRBRundungG;
                FormField().ResetTextCache();
                UpdateRoundingPanels();
            });
        });
    layout->addWidget(FPnRundung);

    FGBEffektEcken = new TZanGroupBox(QStringLiteral("Rundung an den Ecken:"), page);
    FGBEffektEcken->setObjectName(QStringLiteral("GBEffektEcken"));
    auto* corners = new QGridLayout(FGBEffektEcken);
    // Ties each check box to its shape flag through a pointer to member, so the loop below needs
    // one load and one click handler for the four corners.
    const struct {
        const char* Name;
        const char* Caption;
        bool TFormShape::*Flag;
    } cornerRows[] = {{"CBEckeOL", "oben links", &TFormShape::CornerTopLeft},
                      {"CBEckeOR", "oben rechts", &TFormShape::CornerTopRight},
                      {"CBEckeUL", "unten links", &TFormShape::CornerBottomLeft},
                      {"CBEckeUR", "unten rechts", &TFormShape::CornerBottomRight}};
    for (int i = 0; i < 4; ++i) {
        // The table lives only until this method returns, while the lambdas run later. They
        // capture this copy of the member pointer and not a reference to the row.
        const auto flag = cornerRows[i].Flag;
        auto* box = new TMyCheckBox(QString::fromUtf8(cornerRows[i].Caption), FGBEffektEcken);
        box->setObjectName(QLatin1String(cornerRows[i].Name));
        // Fills the grid row by row: index 2, the lower left corner, lands in row 1, column 0,
        // matching its place on the shape.
        corners->addWidget(box, i / 2, i % 2);
        Binder().AddLoad([this, box, flag] { box->SetChecked(FormField().Shape.*flag); });
        connect(box, &TMyCheckBox::OnClick, this, [this, box, flag] {
            Binder().Write([&] {
                FormField().Shape.*flag = box->Checked();
                FormField().ResetTextCache();
            });
        });
    }
    layout->addWidget(FGBEffektEcken);
    layout->addStretch(1);
}

void TDlgFeldForm::BuildPolygonPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    TPageBuilder builder(Binder(), new QWidget(page));
    layout->addWidget(builder.Container());
    // The input is kept in a member because its minimum depends on the kind; ShowKindPage raises
    // it from 3 to 5 for kind 9.
    FIIEcken = builder.Int(
        {"IIEcken", QStringLiteral("Anzahl der Ecken:"), QString(), 3, 50, 1},
        [this] { return FormField().Shape.Corners; }, Shaping([](TFormShape& s, int v) { s.Corners = v; }));
    FLbEckenAnz = builder.LastCaption();
    FLbEckenAnz->setObjectName(QStringLiteral("LbEckenAnz"));
    // This is the same Rotation the quarter-turn buttons of the base page write. An angle typed
    // here, such as 100, survives a switch to kind 14, where it is shown as 90° until a button is
    // clicked.
    builder.Int(
        {"IIDrehung", QStringLiteral("Drehung (in °):"), QString(), -180, 360, 1},
        [this] { return FormField().Shape.Rotation; }, Shaping([](TFormShape& s, int v) { s.Rotation = v; }));
    // Sharpness has its own panel so that ShowKindPage can hide caption and input together for
    // kinds 8 and 9.
    FPnSchaerfe = Panel("PnSchaerfe", page);
    TPageBuilder sharpness(Binder(), FPnSchaerfe);
    sharpness.Int(
        {"IISchaerfe", QStringLiteral("Schärfe:"), QString(), 0, 99, 1}, [this] { return FormField().Shape.Sharpness; },
        Shaping([](TFormShape& s, int v) { s.Sharpness = v; }));
    layout->addWidget(FPnSchaerfe);
    layout->addStretch(1);
}

void TDlgFeldForm::BuildCrossPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* group = new TZanGroupBox(QStringLiteral("Einbuchtung:"), page);
    group->setObjectName(QStringLiteral("GBEinbuchtung"));
    auto* grid = new QGridLayout(group);
    FRBKrRelativ = Radio("RBKrRelativ", QStringLiteral("Relativ:"), group);
    FRBKrFest = Radio("RBKrFest", QStringLiteral("Fest:"), group);
    FPnKrRelativ = Panel("PnKrRelativ", group);
    FPnKrFest = Panel("PnKrFest", group);
    grid->addWidget(FRBKrRelativ, 0, 0);
    grid->addWidget(FPnKrRelativ, 0, 1);
    grid->addWidget(FRBKrFest, 1, 0);
    grid->addWidget(FPnKrFest, 1, 1);
    TPageBuilder relative(Binder(), FPnKrRelativ);
    // Percent is shared with the base page, which allows up to 100. A stored 80 shows as 45 here
    // and as 80 there, because reading clamps the displayed value without writing to the field.
    relative.Int(
        {"IIKrRelativ", QString(), QStringLiteral("% der kürzeren Seite"), 0, 45, 1},
        [this] { return std::min(FormField().Shape.Percent, 45); },
        Shaping([](TFormShape& s, int v) { s.Percent = std::min(v, 45); }));
    TPageBuilder fixed(Binder(), FPnKrFest);
    // Writes the same Rounding as the uniform input of the simple page, so a change here is also
    // seen there after the next load.
    fixed.Float(
        {"FIKrFest", QString(), QStringLiteral("mm"), 0, 30, 1, 1},
        [this] { return FormField().Shape.Rounding / 10.0; },
        Shaping([](TFormShape& s, double v) { s.Rounding = Tenths(v); }));
    // This load leaves the panels alone. LoadControls and ShowKindPage therefore call
    // UpdateCrossPanels after Binder().Load().
    Binder().AddLoad([this] {
        FRBKrRelativ->setChecked(FormField().Shape.IndentRelative);
        FRBKrFest->setChecked(!FormField().Shape.IndentRelative);
    });
    for (TMyRadioButton* radio : {FRBKrRelativ, FRBKrFest})
        connect(radio, &TMyRadioButton::OnClick, this, [this, radio] {
            Binder().Write([&] {
                FormField().Shape.IndentRelative = radio == FRBKrRelativ;
                FormField().ResetTextCache();
                UpdateCrossPanels();
            });
        });
    layout->addWidget(group);
    layout->addStretch(1);
}

void TDlgFeldForm::BuildBasePage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    FLbBasisseite = new QLabel(page);
    FLbBasisseite->setObjectName(QStringLiteral("LbBasisseite"));
    layout->addWidget(FLbBasisseite);
    FLbBasisLaenge = new QLabel(page);
    FLbBasisLaenge->setObjectName(QStringLiteral("LbBasisLaenge"));
    // The input stands in the blanks after "von".
    QWidget holder;
    TPageBuilder builder(Binder(), &holder);
    TIntInput* input = builder.Int(
        {"IIRelBasis", QString(), QString(), 0, 100, 1}, [this] { return std::min(FormField().Shape.Percent, 100); },
        Shaping([](TFormShape& s, int v) { s.Percent = std::min(v, 100); }));
    // Moves ownership of the input to the label, which lets it outlive the holder and makes its
    // position relative to the label's text.
    input->setParent(FLbBasisLaenge);
    // The offset is measured in the label's font, so the input starts right behind "von " whatever
    // the font size. The texts set in ShowKindPage must keep that beginning and enough blanks
    // after it.
    input->move(FLbBasisLaenge->fontMetrics().horizontalAdvance(QStringLiteral("von ")), 0);
    // The input is placed by hand and not by a layout, so the label would not grow for it. The
    // minimum height keeps it from being cut off.
    FLbBasisLaenge->setMinimumHeight(input->height());
    layout->addWidget(FLbBasisLaenge);

    auto* group = new TZanGroupBox(QStringLiteral("Drehung:"), page);
    group->setObjectName(QStringLiteral("GBDrehung"));
    auto* row = new QHBoxLayout(group);
    const char* names[] = {"RBDeg0", "RBDeg90", "RBDeg180", "RBDeg270"};
    // Button i stands for 90 * i degrees, so the last one stores 270. QuarterTurnIndex turns 0,
    // 90, 180 and 270 back into 0 to 3. No load callback is registered here; ShowQuarterTurn sets
    // the buttons for the two kinds that use this page.
    for (int i = 0; i < 4; ++i) {
        FRBDeg[std::size_t(i)] = Radio(names[i], FormQuarterTurnCaptions().at(i), group);
        row->addWidget(FRBDeg[std::size_t(i)]);
        connect(FRBDeg[std::size_t(i)], &TMyRadioButton::OnClick, this, [this, i] {
            Binder().Write([&] {
                FormField().Shape.Rotation = 90 * i;
                FormField().ResetTextCache();
            });
        });
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

void TDlgFeldForm::BuildBoardPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    TPageBuilder top(Binder(), new QWidget(page));
    layout->addWidget(top.Container());
    top.Float(
        {"FIRahmenBreite", QStringLiteral("Rahmen-Breite:"), QStringLiteral("mm"), 0, 30, 0.1, 1},
        [this] { return FormField().Shape.FrameWidth / 10.0; },
        Shaping([](TFormShape& s, double v) { s.FrameWidth = float(Tenths(v)); }));

    auto* fillGroup = new TZanGroupBox(QStringLiteral("Rahmen-Füllung:"), page);
    fillGroup->setObjectName(QStringLiteral("GBRahmenFuellung"));
    auto* fillLayout = new QVBoxLayout(fillGroup);
    FRBRaAuto = Radio("RBRaAuto", QStringLiteral("Automatisch"), fillGroup);
    FRBRaAngabe = Radio("RBRaAngabe", QStringLiteral("wie angegeben:"), fillGroup);
    fillLayout->addWidget(FRBRaAuto);
    fillLayout->addWidget(FRBRaAngabe);
    FPnRaAngabe = Panel("PnRaAngabe", fillGroup);
    fillLayout->addWidget(FPnRaAngabe);
    TPageBuilder colours(Binder(), FPnRaAngabe);
    // The field keeps a TColor while the colour box works with ARGB, so both directions convert.
    FCBRahmenHell = colours.Color(
        "CBRahmenHell", QStringLiteral("Helle Seite:"), [this] { return ColorToARGB(FormField().LightColor); },
        [this](ARGB value) { FormField().LightColor = ARGBToColor(value); });
    FCBRahmenDunkel = colours.Color(
        "CBRahmenDunkel", QStringLiteral("Dunkle Seite:"), [this] { return ColorToARGB(FormField().DarkColor); },
        [this](ARGB value) { FormField().DarkColor = ARGBToColor(value); });
    // The two side colours get the chooser without transparency. The line colour further down is
    // stored as ARGB and keeps the colour box's own button behaviour.
    FCBRahmenHell->OnBtnClick = OpaqueColorChooser();
    FCBRahmenDunkel->OnBtnClick = OpaqueColorChooser();
    Binder().AddLoad([this] {
        FRBRaAuto->setChecked(FormField().FrameColorsAuto);
        FRBRaAngabe->setChecked(!FormField().FrameColorsAuto);
    });
    for (TMyRadioButton* radio : {FRBRaAuto, FRBRaAngabe})
        connect(radio, &TMyRadioButton::OnClick, this, [this, radio] {
            // The panel update sits inside the write, so the colour inputs are enabled or greyed
            // as part of the same click.
            Binder().Write([&] {
                FormField().FrameColorsAuto = radio == FRBRaAuto;
                UpdateBoardPanels();
            });
        });
    layout->addWidget(fillGroup);

    FCPTafelLinien = new TZanCheckPanel(page);
    FCPTafelLinien->setObjectName(QStringLiteral("CPTafelLinien"));
    FCPTafelLinien->SetCaption(QStringLiteral("Linien:"));
    FCPTafelLinien->SetGroupBoxFrame(true);
    auto* linesLayout = new QVBoxLayout(FCPTafelLinien);
    linesLayout->setContentsMargins(8, 20, 8, 8);
    auto* linesBody = new QWidget(FCPTafelLinien);
    linesLayout->addWidget(linesBody);
    TPageBuilder lines(Binder(), linesBody);
    // The lower limit of 0.1 mm keeps the entered thickness above zero; it is stored as 1.
    FFITLDicke = lines.Float(
        {"FITLDicke", QStringLiteral("Dicke: "), QStringLiteral("mm"), 0.1, 10, 0.1, 1},
        [this] { return FormField().BoardLineThickness / 10.0; },
        [this](double v) {
            // The thickness is a float in tenths and is not rounded to a whole number, unlike the
            // values that pass through Tenths.
            FormField().BoardLineThickness = float(v * 10);
            FormField().ResetTextCache();
        });
    FCBTLFarbe = lines.Color(
        "CBTLFarbe", QStringLiteral("Farbe:"), [this] { return FormField().BoardLineColor; },
        [this](ARGB value) { FormField().BoardLineColor = value; });
    std::vector<std::pair<QString, int>> styles;
    // The captions stay empty because the icons set below show the styles. The values 0 to 4 are
    // the dash style numbers the field stores.
    for (int i = 0; i < 5; ++i)
        styles.emplace_back(QString(), i);
    FCBTLStil = lines.Choice(
        "CBTLStil", QStringLiteral("Stil:"), styles, [this] { return int(FormField().BoardLineDashStyle); },
        [this](int value) { FormField().BoardLineDashStyle = std::uint8_t(value); });
    // Each entry is a sample line of its dash style (black, greyed with the list).
    FCBTLStil->setIconSize(QSize(80, 12));
    for (int i = 0; i < 5; ++i) {
        QIcon icon;
        // The icon gets a second pixmap for the disabled state, so a greyed list shows the greyed
        // sample drawn for it.
        for (const bool enabled : {true, false}) {
            QPixmap sample(80, 12);
            sample.fill(Qt::transparent);
            QPainter painter(&sample);
            DrawLineStyleSample(&painter, static_cast<TDashStyle>(i), TRect{0, 0, 80, 12}, enabled);
            icon.addPixmap(sample, enabled ? QIcon::Normal : QIcon::Disabled);
        }
        FCBTLStil->setItemIcon(i, icon);
    }
    Binder().AddLoad([this] { FCPTafelLinien->SetChecked(FormField().BoardLines); });
    connect(FCPTafelLinien, &TZanCheckPanel::OnChecked, this, [this] {
        Binder().Write([&] {
            FormField().BoardLines = FCPTafelLinien->Checked();
            FormField().ResetTextCache();
        });
    });
    layout->addWidget(FCPTafelLinien);
    layout->addStretch(1);
}

void TDlgFeldForm::BuildStripePage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    TPageBuilder builder(Binder(), new QWidget(page));
    layout->addWidget(builder.Container());
    // A stored height above 100 is shown as 100 and stays in the field until this input is edited.
    builder.Int(
        {"IIDStrHoehe", QStringLiteral("Der Streifen hat eine Höhe von"),
         QStringLiteral("% der kleinsten Seitenlänge."), 0, 100, 1},
        [this] { return std::min(FormField().Shape.StripeHeight, 100); },
        Shaping([](TFormShape& s, int v) { s.StripeHeight = std::min(v, 100); }));
    auto* group = new TZanGroupBox(QStringLiteral("Position:"), page);
    group->setObjectName(QStringLiteral("GBPosition"));
    auto* grid = new QGridLayout(group);
    const char* names[] = {"RBDStrObenLinks", "RBDStrObenRechts", "RBDStrUntenLinks", "RBDStrUntenRechts"};
    std::vector<TMyRadioButton*> radios;
    // The index is the stored StripePosition and also the grid place: 0 and 1 form the upper row,
    // 2 and 3 the lower one. Names and captions must keep this order.
    for (int i = 0; i < 4; ++i) {
        auto* radio = Radio(names[i], StripePositionCaptions().at(i), group);
        grid->addWidget(radio, i / 2, i % 2);
        radios.push_back(radio);
        connect(radio, &TMyRadioButton::OnClick, this, [this, i] {
            Binder().Write([&] {
                FormField().Shape.StripePosition = i;
                FormField().ResetTextCache();
            });
        });
    }
    // The vector is captured by value because the local one is gone when a load runs. The pointers
    // in it stay valid as long as the group owns the buttons.
    Binder().AddLoad([this, radios] {
        for (int i = 0; i < 4; ++i)
            SetRadioChecked(radios[std::size_t(i)], FormField().Shape.StripePosition == i);
    });
    layout->addWidget(group);
    layout->addStretch(1);
}

// Kinds 0 to 7 use page 0, 8 to 10 page 1, 11 to 13 page 2, 14 and 15 page 3, 16 and 17 page 4,
// and 18 page 5. A number outside the table gives page 0 and is not used as an index.
int TDlgFeldForm::KindPage(int kind)
{
    static const int pages[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5};
    return kind >= 0 && kind <= 18 ? pages[kind] : 0;
}

// The table needs one entry per kind, like the one in KindPage. Kinds 15 and 18 share context 39,
// and a number outside the range gets 18, the context the page starts with.
int TDlgFeldForm::KindHelpContext(int kind)
{
    static const int contexts[] = {18, 21, 14, 18, 18, 18, 18, 18, 32, 36, 33, 28, 29, 27, 30, 39, 37, 38, 39};
    return kind >= 0 && kind <= 18 ? contexts[kind] : 18;
}

// Fills the dialog from the field. The loading flag is held for the whole run, so selecting the
// kind and setting the box do not count as user input.
void TDlgFeldForm::LoadControls()
{
    TLoadingScope loading(Binder().LoadingFlag());
    LoadOutlineFrames();
    LoadTextFrames(TextInfoOptions);
    TFeldForm& field = FormField();
    // Has to come before ShowKindPage, which reads the kind from this list and writes it into the
    // field. With the list still on the previous field's kind, the new field would take that kind
    // over.
    FCBFormType->SelectByValue(field.Shape.Kind);
    FCBGleichseitig->SetChecked(field.EqualSides());
    Binder().Load();
    UpdateCrossPanels();
    ShowKindPage();
    UpdateBoardPanels();
}

// Needs a field. It stores the kind but neither resets the text cache nor reports a change, so
// that loading a field stays silent; KindChosen adds both for a user's choice.
void TDlgFeldForm::ShowKindPage()
{
    // Needed although LoadControls already holds the flag: KindChosen calls this without it, and
    // the reload below would otherwise look like edits.
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldForm& field = FormField();
    // Forces the list value into the table range, so -1 becomes 0 and 19 would become 18. The
    // clamped number is what the field receives.
    const int kind = std::clamp(FCBFormType->GetValue(), 0, 18);
    field.Shape.Kind = kind;
    FNBArt->setCurrentIndex(KindPage(kind));
    // Page 0 serves eight kinds, but just these two have corners to round or flatten. The others
    // see the page without the rounding panel and the corner boxes.
    const bool rounded = kind == 1 || kind == 2;
    FPnRundung->setVisible(rounded);
    FGBEffektEcken->setVisible(rounded);
    if (kind == 1) {
        FLbRundung->setText(QStringLiteral("Rundung:"));
        FGBEffektEcken->setTitle(QStringLiteral("Rundung an den Ecken:"));
    } else if (kind == 2) {
        FLbRundung->setText(QStringLiteral("Abflachung:"));
        FGBEffektEcken->setTitle(QStringLiteral("Abflachung an den Ecken:"));
    }
    // The minimum is changed before the reload below, so the corner count is shown against the
    // limit of the new kind.
    if (kind >= 8 && kind <= 10) {
        FLbEckenAnz->setText(kind == 8 ? QStringLiteral("Anzahl der Ecken:") : QStringLiteral("Anzahl der Spitzen:"));
        FIIEcken->SetMin(kind == 9 ? 5 : 3);
        FPnSchaerfe->setVisible(kind == 10);
    }
    // Both kinds use the same percentage input. The wording changes what it refers to: the
    // matching field side for 14, the base side for 15.
    if (kind == 14) {
        FLbBasisseite->setText(QStringLiteral("Die Basisseite hat eine Länge"));
        FLbBasisLaenge->setText(QStringLiteral("von                      % der entsprechenden Feldseite."));
    } else if (kind == 15) {
        FLbBasisseite->setText(QStringLiteral("Die der Basisseite gegenüberliegende Seite hat eine Länge"));
        FLbBasisLaenge->setText(QStringLiteral("von                      % der Basisseite."));
    }
    // The shared inputs show the field's values as this kind shows them.
    Binder().Load();
    // These read the radio buttons that the reload has just set; called earlier, they would follow
    // the previous state.
    UpdateRoundingPanels();
    UpdateCrossPanels();
    UpdateBoardPanels();
    if (kind == 14 || kind == 15)
        ShowQuarterTurn();
    const int context = KindHelpContext(kind);
    SetHelpContext(FTSFormInfos, context);
    // While no page is active yet, the dialog takes the form page's context. With another page in
    // front, its context is left in place.
    if (Pages()->ActivePage() == FTSFormInfos || Pages()->ActivePage() == nullptr)
        SetHelpContext(this, context);
    // Passing 0 for the other kinds lifts the block again after a switch away from the stripe.
    TextInfos()->DisableDirections(kind == fkStreifen ? 0xE0 : 0);
    UpdateHeightInput();
}

// Only displays: the stored angle keeps its exact value. With 200 stored, index 2 is selected and
// the field still holds 200.
void TDlgFeldForm::ShowQuarterTurn()
{
    const int index = QuarterTurnIndex(FormField().Shape.Rotation);
    for (int i = 0; i < 4; ++i)
        SetRadioChecked(FRBDeg[std::size_t(i)], i == index);
}

// Reacts to a choice in the kind list. The change is reported last, when the field has its new
// kind and the text cache is reset, so whoever is notified finds the finished state.
void TDlgFeldForm::KindChosen()
{
    if (Binder().Loading() || !Field())
        return;
    ShowKindPage();
    FormField().ResetTextCache();
    ChangedLive();
}

// Stores the flag and, when it is on, makes the height follow the width: 500 by 300 becomes 500 by
// 500. Switching it off leaves the height as it is, since the former value is not kept.
void TDlgFeldForm::EqualSidesClicked()
{
    if (Binder().Loading() || !Field())
        return;
    TFeldForm& field = FormField();
    field.SetEqualSides(FCBGleichseitig->Checked());
    // Asks the field again and does not rely on the check box, so the height is changed only if
    // the field really has the flag set.
    if (field.EqualSides()) {
        field.SetHeight(field.GetWidth());
        // The position page has to reload because the height was changed behind its back. It is
        // skipped when there is no such frame or the field has no area.
        if (PositionFrame() && field.GetArea())
            PositionFrame()->LoadField(field);
    }
    UpdateHeightInput();
    field.ResetTextCache();
    ChangedLive();
}

// Called after a change of kind and of the equal-sides flag, since the result depends on both. It
// does nothing without a position frame or a field.
void TDlgFeldForm::UpdateHeightInput()
{
    if (!PositionFrame() || !Field())
        return;
    const int kind = FormField().Shape.Kind;
    // A flag left on from a lower kind does not lock the height for kinds from 8 up: kind 3 with
    // the flag is locked, kind 8 with it is editable.
    PositionFrame()->SetHeightEditable(kind >= 8 || !FormField().EqualSides());
}

// Greys out the inputs of the mode not chosen. Their values stay in the shape, so switching back
// restores them.
void TDlgFeldForm::UpdateRoundingPanels()
{
    const bool uniform = FRBRundungG->isChecked();
    FPnRundungG->SetEnabled(uniform);
    FPnRundungU->SetEnabled(!uniform);
}

// Takes its state from the buttons and not from the field, so the buttons must be up to date when
// it runs.
void TDlgFeldForm::UpdateCrossPanels()
{
    FPnKrRelativ->SetEnabled(FRBKrRelativ->isChecked());
    FPnKrFest->SetEnabled(FRBKrFest->isChecked());
}

// Covers the two side colours, which have no effect to edit while the automatic choice is on.
void TDlgFeldForm::UpdateBoardPanels()
{
    FPnRaAngabe->SetEnabled(FRBRaAngabe->isChecked());
}

// Reacts to a fill change by dropping the field's text cache; it updates no controls here.
void TDlgFeldForm::FillChanged()
{
    TextField().ResetTextCache();
}
