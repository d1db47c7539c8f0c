/*
 * Builds and loads the property dialog of the table field. Page builders pair getters with setters
 * on the binder, so the same registration fills the controls from the field and writes edits
 * straight back into it. Panels that depend on another setting are switched by the Update methods,
 * which run from setters as well as from LoadControls. LoadControls loads the bound controls
 * first, then dependent panels and fill frames, and the column editor last. Edits in the contents
 * grid take a slower path: a timer collects them, and Leaving settles a take-over that is still
 * pending.
 */
#include "dialogs/tables/DlgFeldTabelle.h"

#include "base/ExtDlg.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/tables/TableDialogTools.h"
#include "document/LayoutBasis.h"
#include "drawing/Fuellungen.h"
#include "fields/tables/TWK_FeldTabelle.h"
#include "text/FontInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A group box with a vertical layout on the page.
QGroupBox* Group(QWidget* page, QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* box = new QGroupBox(caption, page);
    box->setObjectName(QLatin1String(name));
    // The layout attaches itself to the box through its parent argument, so callers reach it later
    // as box->layout().
    new QVBoxLayout(box);
    layout->addWidget(box);
    return box;
}

} // namespace

// Asks a Yes/No question and returns true only for mrYes, so ending it in another way leaves the
// row or column in place. ExecuteFmt receives the values for the three placeholders in the order
// kind, number, detail: "Zeile", 3 and an empty detail ask about "die Zeile 3". The number is
// shown as passed, so callers must hand over a one-based number, not a grid index.
bool AskTableDelete(QWidget* owner, const QString& title, const QString& kind, int number, const QString& detail)
{
    TExtDialog ask(owner);
    ask.SetTitle(title);
    ask.SetInfo({QStringLiteral("Soll die %s %d %s "), QStringLiteral("wirklich gelöscht werden?")});
    ask.SetDialogType(mtConfirmation);
    ask.SetBtnSystem({mbYes, mbNo});
    ask.SetBtnDefault(2);
    return ask.ExecuteFmt({kind, number, detail}) == mrYes;
}

// The order of the pages matters: eventFilter recognises the contents page as Page(3), counted
// from zero after the table, columns and heads pages, so a page added before it would break the
// reload on showing. FollowAreaFont dereferences FFraSchrift, which BuildFontPage sets, and
// WireFrames needs both fill frames, so these steps come after the builders.
TDlgFeldTabelle::TDlgFeldTabelle(QWidget* parent) : TAreaFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldTabelle"));
    setWindowTitle(QStringLiteral("Eigenschaften des Tabellenfeldes:"));
    FTimer1 = new QTimer(this);
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    // Calling start() on a running timer begins the interval again, so edits at 0, 200 and 400 ms
    // lead to one take-over at about 900 ms.
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(500);
    // The grid goes into the field before the change is announced, so that ChangedLive works with
    // the new texts.
    connect(FTimer1, &QTimer::timeout, this, [this] {
        TakeContents();
        ChangedLive();
    });
    BuildTablePage();
    BuildColumnsPage();
    BuildHeadsPage();
    BuildContentsPage();
    BuildCellsPage();
    BuildGapsPage();
    BuildGridLinesPage();
    BuildFontPage();
    AddFrameFillPage();
    SetHelpContext(AddShadowPage(), 0);
    TFraLageGroesse* position = AddPositionPage(false);
    FollowAreaFont(*position, *FFraSchrift, *this);
    WireFrames();
}

TDlgFeldTabelle::~TDlgFeldTabelle() = default;

// The cast is unchecked and Field() is dereferenced, so a field must be set and it must be a table
// field. Handlers that may run without one, such as PageShown and the focus handler of the
// contents page, test Field() first.
TTWK_FeldTabelle& TDlgFeldTabelle::TableField() const
{
    return static_cast<TTWK_FeldTabelle&>(*Field());
}

// --- Pages -------------------------------------------------------------------------------------------

void TDlgFeldTabelle::BuildTablePage()
{
    TCheckTabSheet* page = AddPage("TSTabelleInfos", QStringLiteral("Eigenschaften der Tabelle"), 177);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QWidget(page);
    TPageBuilder rows(Binder(), top);
    // The number in each pair is the value stored in the field, so captions may change but the
    // numbers 0 to 2 must stay with their meaning.
    const std::vector<std::pair<QString, int>> horz = {
        {QStringLiteral("links"), 0}, {QStringLiteral("zentriert"), 1}, {QStringLiteral("rechts"), 2}};
    const std::vector<std::pair<QString, int>> vert = {
        {QStringLiteral("oben"), 0}, {QStringLiteral("mittig"), 1}, {QStringLiteral("unten"), 2}};
    rows.Choice(
        "CBHorzAusr", QStringLiteral("Horizontale Ausrichtung der Tabelle in der Feld-Fläche:"), horz,
        [this] { return int(TableField().HTableAlign); },
        [this](int value) { TableField().HTableAlign = std::uint8_t(value); });
    rows.Choice(
        "CBVertAusr", QStringLiteral("Vertiakle Ausrichtung der Tabelle in der Feld-Fläche:"), vert,
        [this] { return int(TableField().VTableAlign); },
        [this](int value) { TableField().VTableAlign = std::uint8_t(value); });
    layout->addWidget(top);

    QGroupBox* height = Group(page, layout, "GBZeilenHoehe", QStringLiteral("Zeilenhöhe:"));
    auto* kinds = new QWidget(height);
    TPageBuilder kindRow(Binder(), kinds);
    // The bool RowHeightAuto is shown as two radio values, 1 for automatic and 0 for fixed.
    kindRow.Radios(
        QString(),
        {{"RBInhHoeheAuto", QStringLiteral("Automatisch:"), 1}, {"RBInhHoeheFest", QStringLiteral("Fest:"), 0}},
        [this] { return TableField().RowHeightAuto ? 1 : 0; },
        [this](int value) {
            TableField().RowHeightAuto = value == 1;
            // The panels read RowHeightAuto from the field, so they can only be updated after it
            // has been written.
            UpdateRowHeightPanels();
        });
    height->layout()->addWidget(kinds);
    FPnInhHoeheAuto = PlainPanel(height, "PnInhHoeheAuto");
    TPageBuilder automatic(Binder(), FPnInhHoeheAuto);
    // A stored 35 is shown as 3.5 mm, and TenthsOf turns the typed 3.5 back into 35. The limits in
    // the braces are millimetres too.
    automatic.Float(
        {"FIInhHoeheMin", QStringLiteral("Mind.:"), QStringLiteral("mm"), 0.0, 50.0, 0.1, 1},
        [this] { return TableField().MinRowHeight / 10.0; },
        [this](double mm) { TableField().MinRowHeight = TenthsOf(mm); });
    automatic.Float(
        {"FIInhHoeheMax", QStringLiteral("Max.:"), QStringLiteral("mm"), 1.0, 100.0, 0.1, 1},
        [this] { return TableField().MaxRowHeight / 10.0; },
        [this](double mm) { TableField().MaxRowHeight = TenthsOf(mm); });
    height->layout()->addWidget(FPnInhHoeheAuto);
    FPnInhHoeheFest = PlainPanel(height, "PnInhHoeheFest");
    TPageBuilder fixed(Binder(), FPnInhHoeheFest);
    fixed.Float(
        {"FIInhHoeheFix", QString(), QStringLiteral("mm"), 1.0, 100.0, 0.1, 1},
        [this] { return TableField().FixedRowHeight / 10.0; },
        [this](double mm) { TableField().FixedRowHeight = TenthsOf(mm); });
    height->layout()->addWidget(FPnInhHoeheFest);

    QGroupBox* dynamic = Group(page, layout, "GBDynamisch", QStringLiteral("Rahmen + Füllung dynamisch an ..."));
    auto* dynamicRows = new QWidget(dynamic);
    TPageBuilder dyn(Binder(), dynamicRows);
    dyn.Check(
        "CBDynBreite", QStringLiteral("... die Breite der Tabelle anpassen"),
        [this] { return TableField().DynamicWidth; }, [this](bool on) { TableField().DynamicWidth = on; });
    dyn.Check(
        "CBDynHoehe", QStringLiteral("... die Höhe der Tabelle anpassen"),
        [this] { return TableField().DynamicHeight; }, [this](bool on) { TableField().DynamicHeight = on; });
    dynamic->layout()->addWidget(dynamicRows);

    QGroupBox* border = Group(page, layout, "GBFeldAbst", QStringLiteral("Mind. Abstand vom Feldrand:"));
    auto* borderRows = new QWidget(border);
    TPageBuilder dist(Binder(), borderRows);
    dist.Float(
        {"FIHorzFeldAbst", QStringLiteral("Horizontal:"), QStringLiteral("mm"), 0.0, 50.0, 1, 1},
        [this] { return TableField().HBorderDistance / 10.0; },
        [this](double mm) { TableField().HBorderDistance = TenthsOf(mm); });
    dist.Float(
        {"FIVertFeldAbst", QStringLiteral("Vertikal:"), QStringLiteral("mm"), 0.0, 50.0, 1, 1},
        [this] { return TableField().VBorderDistance / 10.0; },
        [this](double mm) { TableField().VBorderDistance = TenthsOf(mm); });
    border->layout()->addWidget(borderRows);
    layout->addStretch(1);
}

void TDlgFeldTabelle::BuildHeadsPage()
{
    TCheckTabSheet* page = AddPage("TSSpKoepfe", QStringLiteral("Spaltenköpfe"), 187);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QWidget(page);
    TPageBuilder show(Binder(), top);
    show.Check(
        "CBSpKAnzeigen", QStringLiteral("Spaltenköpfe anzeigen:"), [this] { return TableField().ShowHeads; },
        [this](bool on) {
            TableField().ShowHeads = on;
            // The other heading settings all sit inside this panel, so disabling it locks them
            // together. It is created further down, which works because the lambda reads the
            // member only when it runs.
            FPnSpKoepfe->SetEnabled(on);
        });
    layout->addWidget(top);
    FPnSpKoepfe = PlainPanel(page, "PnSpKoepfe");
    auto* inner = new QVBoxLayout(FPnSpKoepfe);
    auto* heightRows = new QWidget(FPnSpKoepfe);
    TPageBuilder height(Binder(), heightRows);
    std::vector<TMyRadioButton*> radios = height.Radios(
        QString(),
        {{"RBSpKHoeheAuto", QStringLiteral("Automatische Höhe"), 1},
         {"RBSpKHoeheFix", QStringLiteral("Feste Höhe: "), 0}},
        [this] { return TableField().HeadHeightAuto ? 1 : 0; },
        [this](int value) {
            TableField().HeadHeightAuto = value == 1;
            UpdateHeadPanels();
        });
    // Radios returns the buttons in the order of the list above, so index 1 is the fixed-height
    // button. UpdateHeadPanels asks it for its state, so reordering the list needs a new index
    // here.
    FRBSpKHoeheFix = radios[1];
    inner->addWidget(heightRows);
    FPnSpKHoeheFix = PlainPanel(FPnSpKoepfe, "PnSpKHoeheFix");
    TPageBuilder fix(Binder(), FPnSpKHoeheFix);
    // The range of 0.0 to 10.0 mm is stored as 0 to 100.
    fix.Float(
        {"FISpKHoeheFix", QString(), QStringLiteral("mm"), 0.0, 10.0, 0.1, 1},
        [this] { return TableField().HeadHeight / 10.0; },
        [this](double mm) { TableField().HeadHeight = TenthsOf(mm); });
    inner->addWidget(FPnSpKHoeheFix);
    FPnSpKFuelleung = PlainPanel(FPnSpKoepfe, "PnSpKFuelleung");
    TPageBuilder fillMode(Binder(), FPnSpKFuelleung);
    fillMode.Radios(
        QString(),
        {{"RBSpKFueKomplett", QStringLiteral("Komplette Zeile füllen"), 1},
         {"RBSpKFueEinzeln", QStringLiteral("Jede Zelle einzeln füllen"), 0}},
        [this] { return TableField().HeadFillWholeRow ? 1 : 0; },
        [this](int value) { TableField().HeadFillWholeRow = value == 1; });
    inner->addWidget(FPnSpKFuelleung);
    // The frame is only placed here. It gets the fill it edits from LoadControls and its change
    // callback from WireFrames.
    FFraSpKFuellung = new TFraFuellung3(FPnSpKoepfe);
    FFraSpKFuellung->setObjectName(QStringLiteral("FraSpKFuellung"));
    FFraSpKFuellung->setFixedHeight(120);
    inner->addWidget(FFraSpKFuellung);
    layout->addWidget(FPnSpKoepfe);
    layout->addStretch(1);
    // PnSpKHoeheFix and PnSpKFuelleung combine a condition of their own with the state of this
    // outer panel, so they are worked out again when it reports a change.
    connect(FPnSpKoepfe, &TZanPanel::OnChange, this, [this] { UpdateHeadPanels(); });
}

void TDlgFeldTabelle::BuildCellsPage()
{
    TCheckTabSheet* page = AddPage("TSZellen", QStringLiteral("Zellen"), 188);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QWidget(page);
    TPageBuilder rows(Binder(), top);
    rows.Float(
        {"FIHorzTextAbst", QStringLiteral("Horizontaler Abstand des Inhaltes zum Zellenrand:"), QStringLiteral("mm"),
         0.0, 10.0, 1, 1},
        [this] { return TableField().HTextDistance / 10.0; },
        [this](double mm) { TableField().HTextDistance = TenthsOf(mm); });
    rows.Float(
        {"FIVertTextAbst", QStringLiteral("Vertikaler Abstand des Inhaltes zum Zellenrand:"), QStringLiteral("mm"), 0.0,
         10.0, 1, 1},
        [this] { return TableField().VTextDistance / 10.0; },
        [this](double mm) { TableField().VTextDistance = TenthsOf(mm); });
    rows.Check(
        "CBInhSchatten", QStringLiteral("Zellen mit Schatten hinterlegen:"), [this] { return TableField().CellShadow; },
        [this](bool on) {
            TableField().CellShadow = on;
            // LoadControls sets the same state from CellShadow, so a new condition for this panel
            // has to go into both places.
            FPnInhSchatten->SetEnabled(on);
        });
    layout->addWidget(top);
    FPnInhSchatten = PlainPanel(page, "PnInhSchatten");
    TPageBuilder shadow(Binder(), FPnInhSchatten);
    // The strength is a fraction and not a number of tenths: 0.25 is shown as 25, and a typed 25
    // is stored as 25 / 100.0 = 0.25.
    shadow.Float(
        {"FIInhStaerke", QStringLiteral("Stärke:"), QStringLiteral("%"), 0.0, 100.0, 1, 0},
        [this] { return double(TableField().ShadowStrength) * 100.0; },
        [this](double percent) { TableField().ShadowStrength = float(percent / 100.0); });
    shadow.Float(
        {"FIInhVersatz", QStringLiteral("Versatz:"), QStringLiteral("mm"), 0.0, 10.0, 0.1, 1},
        [this] { return TableField().ShadowOffset / 10.0; },
        [this](double mm) { TableField().ShadowOffset = TenthsOf(mm); });
    layout->addWidget(FPnInhSchatten);

    QGroupBox* effect = Group(page, layout, "GBRahmenEffekt", QStringLiteral("Rahmen / Effekt:"));
    auto* kinds = new QWidget(effect);
    auto* kindLayout = new QGridLayout(kinds);
    // The position in this array is the value stored in CellEffect, so the order must match the
    // kinds that UpdateCellFramePanels compares: 0 is no frame, 1 the coloured frame and 5 the
    // sunken cell.
    const std::pair<const char*, const char*> buttons[6] = {
        {"RBRahmenOhne", "Kein Rahmen, kein Effekt"}, {"RBRahmenFarbig", "farbiger Rahmen"},
        {"RBRahmenErhaben", "Erhabener Rahmen"},      {"RBRahmenVertieft", "Vertiefter Rahmen"},
        {"RBZelleErhaben", "Erhabene Zellenfläche"},  {"RBZelleVertieft", "Vertiefte Zellenfläche"}};
    std::vector<TMyRadioButton*> radios;
    for (int kind = 0; kind < 6; ++kind) {
        // Some captions contain umlauts and must be decoded as UTF-8; the object names are plain
        // ASCII, for which Latin-1 is enough.
        auto* radio = new TMyRadioButton(QString::fromUtf8(buttons[kind].second), kinds);
        radio->setObjectName(QLatin1String(buttons[kind].first));
        // Fills three rows column by column: kind 2 goes to row 2, column 0, and kind 4 to row 1,
        // column 1.
        kindLayout->addWidget(radio, kind % 3, kind / 3);
        radios.push_back(radio);
        connect(radio, &TMyRadioButton::OnClick, this, [this, kind] {
            // These buttons are connected by hand and not through TPageBuilder::Radios, so the
            // handler has to go through the binder's Write itself. The panels follow after
            // CellEffect is set because they read it from the field.
            Binder().Write([&] {
                TableField().CellEffect = kind;
                UpdateCellFramePanels();
            });
        });
    }
    // The lambda copies the vector, since it runs long after the local list is gone. The button
    // whose index equals CellEffect is checked; a stored value outside 0 to 5 would match none of
    // them.
    Binder().AddLoad([this, radios] {
        const int kind = TableField().CellEffect;
        for (int i = 0; i < 6; ++i)
            SetRadioChecked(radios[size_t(i)], i == kind);
    });
    effect->layout()->addWidget(kinds);
    FPnRahmenDicke = PlainPanel(effect, "PnRahmenDicke");
    TPageBuilder width(Binder(), FPnRahmenDicke);
    width.Float(
        {"FIRahmenDicke", QStringLiteral("Liniendicke:"), QStringLiteral("mm"), 0.0, 5.0, 0.1, 1},
        [this] { return TableField().CellFrameWidth / 10.0; },
        [this](double mm) { TableField().CellFrameWidth = TenthsOf(mm); });
    effect->layout()->addWidget(FPnRahmenDicke);
    FPnRahmenFarbe = PlainPanel(effect, "PnRahmenFarbe");
    TPageBuilder colour(Binder(), FPnRahmenFarbe);
    colour.Color(
        "CBRahmenFarbe", QStringLiteral("Linienfarbe:"), [this] { return TableField().CellFrameColor; },
        [this](ARGB value) { TableField().CellFrameColor = value; });
    DashStyleChoice(
        colour, "CBRahmenStil", QStringLiteral("Linienstil:"), [this] { return int(TableField().CellFrameDashStyle); },
        [this](int value) { TableField().CellFrameDashStyle = std::uint8_t(value); });
    effect->layout()->addWidget(FPnRahmenFarbe);
    auto* heads = new QWidget(effect);
    TPageBuilder headRow(Binder(), heads);
    headRow.Check(
        "CBInhRahmenSpk", QStringLiteral("Spaltenköpfe einschließen"),
        [this] { return TableField().EffectIncludesHeads; },
        [this](bool on) { TableField().EffectIncludesHeads = on; });
    effect->layout()->addWidget(heads);
    layout->addStretch(1);
}

void TDlgFeldTabelle::BuildGapsPage()
{
    TCheckTabSheet* page = AddPage("TSZwischenraeume", QStringLiteral("Zwischenräume"), 186);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QWidget(page);
    TPageBuilder rows(Binder(), top);
    rows.Float(
        {"FIHorzAbstand", QStringLiteral("Abstand der Spalten:"), QStringLiteral("mm"), 0.0, 10.0, 0.1, 1},
        [this] { return TableField().ColumnGap / 10.0; }, [this](double mm) { TableField().ColumnGap = TenthsOf(mm); });
    rows.Float(
        {"FIVertAbstand", QStringLiteral("Abstand der Zeilen:"), QStringLiteral("mm"), 0.0, 10.0, 0.1, 1},
        [this] { return TableField().RowGap / 10.0; }, [this](double mm) { TableField().RowGap = TenthsOf(mm); });
    rows.Check(
        "CBZwrSpKoepfe", QStringLiteral("Spaltenköpfe einschließen"), [this] { return TableField().GapsIncludeHeads; },
        [this](bool on) { TableField().GapsIncludeHeads = on; });
    layout->addWidget(top);
    // Must exist before WireFrames runs, which sets the callback on it. LoadControls later
    // connects the frame with GapFill().
    FFraZwrFuellung = new TFraFuellung3(page);
    FFraZwrFuellung->setObjectName(QStringLiteral("FraZwrFuellung"));
    FFraZwrFuellung->setFixedHeight(120);
    layout->addWidget(FFraZwrFuellung);
    layout->addStretch(1);
}

void TDlgFeldTabelle::BuildGridLinesPage()
{
    TCheckTabSheet* page = AddPage("TSGitterlinien", QStringLiteral("Gitterlinien"), 189);
    auto* layout = new QVBoxLayout(page);
    // Each entry names the controls of one line kind and points to the TTableLine member they
    // edit, so one loop body serves all four. The captions are UTF-8, the other strings are object
    // names.
    struct TLineRow {
        const char *Check, *Caption, *Panel, *Width, *Colour, *Style;
        TTableLine TFeldTabelle::*Line;
    };
    const TLineRow lines[4] = {
        {"CBHorzAussen", "Horizontale Außenlinien:", "PnHorzAussen", "FIHADicke", "CBHAFarbe", "CBHAStil",
         &TFeldTabelle::HOuterLines},
        {"CBHorzTrenn", "Horizontale Trennlinien:", "PnHorzTrenn", "FIHTDicke", "CBHTFarbe", "CBHTStil",
         &TFeldTabelle::HSeparatorLines},
        {"CBVertAussen", "Vertikale Außenlinien:", "PnVertAussen", "FIVADicke", "CBVAFarbe", "CBVAStil",
         &TFeldTabelle::VOuterLines},
        {"CBVertTrenn", "Vertikale Trennlinien:", "PnVertTrenn", "FIVTDicke", "CBVTFarbe", "CBVTStil",
         &TFeldTabelle::VSeparatorLines},
    };
    for (const TLineRow& row : lines) {
        auto* holder = new QWidget(page);
        auto* rowLayout = new QHBoxLayout(holder);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* checkHolder = new QWidget(holder);
        TZanPanel* panel = PlainPanel(holder, row.Panel);
        // A copy, because the lambdas below outlive the local array that row refers to. The panel
        // pointer is captured by value for the same reason.
        auto line = row.Line;
        TPageBuilder check(Binder(), checkHolder);
        check.Check(
            row.Check, QString::fromUtf8(row.Caption), [this, line] { return (TableField().*line).On; },
            [this, line, panel](bool on) {
                (TableField().*line).On = on;
                panel->SetEnabled(on);
            });
        // Loading switches the panel here, as these four panels have no class member through which
        // LoadControls could reach them.
        Binder().AddLoad([this, line, panel] { panel->SetEnabled((TableField().*line).On); });
        TPageBuilder values(Binder(), panel);
        // The smallest width is 0.1 mm, stored as 1, so a line is switched off through On and not
        // through a width of zero.
        values.Float(
            {row.Width, QStringLiteral("Dicke:"), QStringLiteral("mm"), 0.1, 2.0, 0.1, 1},
            [this, line] { return (TableField().*line).Width / 10.0; },
            [this, line](double mm) { (TableField().*line).Width = TenthsOf(mm); });
        values.Color(
            row.Colour, QStringLiteral("Farbe:"), [this, line] { return (TableField().*line).Color; },
            [this, line](ARGB value) { (TableField().*line).Color = value; });
        DashStyleChoice(
            values, row.Style, QStringLiteral("Stil:"), [this, line] { return int((TableField().*line).DashStyle); },
            [this, line](int value) { (TableField().*line).DashStyle = std::uint8_t(value); });
        rowLayout->addWidget(checkHolder, 0, Qt::AlignTop);
        rowLayout->addWidget(panel, 1);
        layout->addWidget(holder);
    }
    auto* bottom = new QWidget(page);
    TPageBuilder heads(Binder(), bottom);
    heads.Check(
        "CBAuchSpKoepfe", QStringLiteral("Spaltenköpfe einschließen"),
        [this] { return TableField().GridIncludesHeads; }, [this](bool on) { TableField().GridIncludesHeads = on; });
    layout->addWidget(bottom);
    layout->addStretch(1);
}

void TDlgFeldTabelle::BuildFontPage()
{
    // The callback only records the choice between the two fonts; the fonts themselves are handed
    // to the frame in LoadControls.
    FFraSchrift = AddFontFrame(AddPage("TSSchrift", QStringLiteral("Schrift"), 8), *this,
                               [this](bool useArea) { TableField().UseAreaFont = useArea; });
}

void TDlgFeldTabelle::WireFrames()
{
    // The fill frames work on the field's fills through the pointers given in LoadControls and not
    // through the binder, so their changes have to be announced from here.
    FFraZwrFuellung->OnFillChange = [this](TFraFuellung3*) { ChangedLive(); };
    FFraSpKFuellung->OnFillChange = [this](TFraFuellung3*) {
        // The edit may have switched the fill on or off, and PnSpKFuelleung depends on
        // HeadFill().Active.
        UpdateHeadPanels();
        ChangedLive();
    };
}

// --- Enabling rules ----------------------------------------------------------------------------------

void TDlgFeldTabelle::UpdateRowHeightPanels()
{
    // Exactly one of the two panels is enabled at a time.
    FPnInhHoeheAuto->SetEnabled(TableField().RowHeightAuto);
    FPnInhHoeheFest->SetEnabled(!TableField().RowHeightAuto);
}

void TDlgFeldTabelle::UpdateHeadPanels()
{
    // The height condition reads the radio button and not HeadHeightAuto, so the binder must have
    // loaded the buttons before this is called. The fill condition reads the field. With the
    // headings hidden both panels are disabled, whatever the other settings say.
    FPnSpKHoeheFix->SetEnabled(FPnSpKoepfe->Enabled() && FRBSpKHoeheFix->Checked());
    FPnSpKFuelleung->SetEnabled(FPnSpKoepfe->Enabled() && TableField().HeadFill().Active);
}

void TDlgFeldTabelle::UpdateCellFramePanels()
{
    const int kind = TableField().CellEffect;
    // Relies on the numeric order of the kinds: 0 disables both panels, 1 enables both, and 2 to 5
    // enable only the line width.
    FPnRahmenDicke->SetEnabled(kind >= ceColouredFrame && kind <= ceSunkenCell);
    FPnRahmenFarbe->SetEnabled(kind == ceColouredFrame);
}

// --- Loading -------------------------------------------------------------------------------------------

void TDlgFeldTabelle::LoadControls()
{
    // A take-over left over from earlier edits must not fire after loading, because it would
    // announce a change that was not made to this field.
    FTimer1->stop();
    TTWK_FeldTabelle& field = TableField();
    FillSourceList();
    {
        // While the flag is set ContentsEdited returns at once, so filling the controls neither
        // starts the timer nor marks the dialog as modified.
        TLoadingScope loading(Binder().LoadingFlag());
        // Comes before the Update calls, since UpdateHeadPanels reads a radio button that is set
        // here.
        Binder().Load();
        UpdateRowHeightPanels();
        FPnSpKoepfe->SetEnabled(field.ShowHeads);
        // The frame gets the address of the field's own fill, so the field must stay alive while
        // the frame shows it.
        FFraSpKFuellung->SetFill(&field.HeadFill(), 1, field.GetArea());
        UpdateHeadPanels();
        FPnDatenquelle->SetEnabled(!field.FixedContents);
        FPnFesterInhalt->SetEnabled(field.FixedContents);
        LoadContents();
        FPnInhSchatten->SetEnabled(field.CellShadow);
        UpdateCellFramePanels();
        FFraZwrFuellung->SetFill(&field.GapFill(), 1, field.GetArea());
        LoadAreaControls();
        FFraSchrift->Init(&field.OwnFont(), AreaFontOf(field), QStringLiteral("Tabellenschrift auswählen:"), QString(),
                          field.UseAreaFont);
    }
    // LoadContents has just filled the grid for the present columns, so showing the contents page
    // needs no reload.
    FColumnsChanged = false;
    FillColumnGrid();
    // The column controls have their own binder and loading flag, so they are loaded outside the
    // scope above. The editor starts with the first column.
    LoadColumn(0);
    UpdateColumnButtons();
}

void TDlgFeldTabelle::Leaving(int result)
{
    // An active timer means that the grid holds edits the field has not seen. They are taken over
    // only for mrUebernehmen; with another result the timer is stopped and they are dropped. With
    // an inactive timer the field already has the grid's texts.
    if (FTimer1->isActive()) {
        FTimer1->stop();
        if (result == mrUebernehmen)
            TakeContents();
    }
}

void TDlgFeldTabelle::done(int result)
{
    // Closing goes through the helper and not through the inherited done(), which keeps a focused
    // input from holding the dialog open.
    DoneWithoutCloseQuery(*this, result);
}
