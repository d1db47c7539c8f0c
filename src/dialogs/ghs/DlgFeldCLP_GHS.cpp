// The pages of the GHS/CLP dialog and the kind-dependent controls; the texts, fonts and statement
// references are in DlgFeldCLP_GHSTexts.cpp.
#include "dialogs/ghs/DlgFeldCLP_GHS.h"

#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/MyButtonControls.h"
#include "controls/PictureView.h"
#include "controls/PromptEdit.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraSchatten.h"
#include "dialogs/ghs/GHSLayoutSketches.h"
#include "platform/gdiplus/GpGraphics.h"
#include "fields/ghs/TWK_CLP_GHS_Symbole.h"
#include "fields/ghs/TWK_FeldCLP_GHS.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The block keeps its lengths in tenths of a millimetre, while the inputs show millimetres: 25
// becomes 2.5.
double Mm(float tenths)
{
    return tenths / 10.0;
}
float Tenths(double mm)
{
    // Rounds to a whole tenth, so that the small errors of binary fractions don't get into the
    // field: 2.34 mm gives 23.4 and is stored as 23.
    return float(std::nearbyint(mm * 10));
}

TZanPanel* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new TZanPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    return panel;
}

TZanCheckPanel* NewCheckPanel(QWidget* parent, const char* name, const QString& caption)
{
    auto* panel = new TZanCheckPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetCaption(caption);
    return panel;
}

} // namespace

// The pages are built once and without reading the field; the values arrive later through
// LoadControls. The controls that UpdateKindControls and LoadControls use must all have been made
// by the end of this constructor.
TDlgFeldCLP_GHS::TDlgFeldCLP_GHS(QWidget* parent) : TFieldDialog(parent), FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("DlgFeldCLP_GHS"));
    setWindowTitle(QStringLiteral("Eigenschaften des GHS-CLP-Feldes:"));
    FTimer->setObjectName(QStringLiteral("Timer1"));
    // A single shot that is started again within the pause begins the pause anew, so a quick run
    // of starts ends in one ChangedLive. FTimerRedraws counts the redraws that come this way.
    FTimer->setSingleShot(true);
    FTimer->setInterval(RedrawPause);
    connect(FTimer, &QTimer::timeout, this, [this] {
        ++FTimerRedraws;
        ChangedLive();
    });
    BuildBasicsPage();
    BuildPictogramPage();
    BuildSizePage();
    BuildTextsPage();
    BuildStatementsPage();
    BuildShadowPage();
    AddPositionPage(false);
}

// Neither the presence nor the type of the field is checked here. Handlers that can run without a
// field, such as TransportChosen, test Field() before they call this.
TFeldCLP_GHS& TDlgFeldCLP_GHS::Block() const
{
    return static_cast<TFeldCLP_GHS&>(*Field());
}

// Works on the field passed in, not on the one being edited. The captions of the two pages that
// need a labelled layout are emptied rather than removed, so that each index in the list still
// matches its page's PageIndex.
QStringList TDlgFeldCLP_GHS::PageCaptionsFor(const TFeldBasis& field) const
{
    QStringList captions = PageCaptions();
    const int kind = static_cast<const TFeldCLP_GHS&>(field).LayoutKind;
    if (kind < 1 || kind > 4)
        for (const TCheckTabSheet* page : {FTextsPage, FStatementsPage})
            captions[page->PageIndex()].clear();
    return captions;
}

// --- "Grundeinstellungen" ----------------------------------------------------------------------

void TDlgFeldCLP_GHS::BuildBasicsPage()
{
    TCheckTabSheet* page = AddPage("TSGrundeinstellungen", QStringLiteral("Grundeinstellungen"), 150);
    TPageBuilder b(Binder(), page);
    FCBTyp = b.Choice(
        "CBTyp", QStringLiteral("Art und Aufteilung des Feldes:"),
        {{QStringLiteral("Einfach"), 0},
         {QStringLiteral("A"), 1},
         {QStringLiteral("B"), 2},
         {QStringLiteral("C"), 3},
         {QStringLiteral("D"), 4}},
        [this] { return int(Block().LayoutKind); },
        [this](int kind) {
            // The kind has to be stored first, because UpdateKindControls reads it from the block.
            Block().LayoutKind = std::uint8_t(kind);
            UpdateKindControls();
        });
    FCBTyp->SetStyle(csOwnerDrawFixed);
    FCBTyp->SetItemHeight(135);
    // The closed box shows the chosen sketch whole, as the items of the list do.
    FCBTyp->setFixedSize(GHSSketchWidth + 40, 135 + 6);
    // Draws both the list items and the closed box. The background is filled before the index
    // test, so that a box without a selection is still painted.
    FCBTyp->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        canvas.fillRect(rect, (state & odSelected) ? palette().highlight() : palette().base());
        if (index < 0)
            return;
        // The kind comes from the value stored with the item, not from its position in the list.
        const int kind = int(FCBTyp->ItemObject(index));
        const QRect sketch(rect.center().x() - GHSSketchWidth / 2, rect.center().y() - GHSSketchHeight / 2,
                           GHSSketchWidth, GHSSketchHeight);
        DrawGHSLayoutSketch(canvas, kind, sketch);
    };
    b.Color(
        "CBFuellung", QStringLiteral("Füllung:"), [this] { return Block().FillColour; },
        [this](ARGB c) { Block().FillColour = c; });
    BuildFramePanels(page, b);
    BuildSignalWord(page, b);
    FPnText = NewPanel(page, "PnText");
    auto* textRow = new QGridLayout(FPnText);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->addWidget(new QLabel(QStringLiteral("Text:"), FPnText), 0, 0, Qt::AlignTop);
    // The memo is tied to its text through a pointer to member. LoadControls fills it from FMemos,
    // not through the binder's load.
    TPromptMemo* memo = NewMemo(FPnText, "MmText", &TFeldCLP_GHS::SimpleText);
    memo->setFixedHeight(60);
    textRow->addWidget(memo, 0, 1);
    textRow->addWidget(NewFontButton(FPnText, "BtnTxtFont", QStringLiteral("Text"), &TFeldCLP_GHS::TextFont, memo), 0,
                       2, Qt::AlignTop);
    b.Widget(FPnText);
    b.Stretch();
}

// Puts two check panels side by side, each with a page builder of its own. The builders share the
// dialog's binder, so one Load reaches the controls in both panels.
void TDlgFeldCLP_GHS::BuildFramePanels(QWidget* page, TPageBuilder& b)
{
    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    FCPRahmen = NewCheckPanel(row, "CPRahmen", QStringLiteral("Äußerer Rahmen:"));
    TPageBuilder r(Binder(), FCPRahmen);
    r.Grid()->setContentsMargins(8, 22, 8, 8);
    // The check mark belongs to the panel itself and isn't made by the builder, so its loading and
    // its writing are registered by hand. The inner lines panel below does the same.
    Binder().AddLoad([this] { FCPRahmen->SetChecked(Block().FrameOn); });
    connect(FCPRahmen, &TZanCheckPanel::OnChecked, this,
            [this] { Binder().Write([&] { Block().FrameOn = FCPRahmen->Checked(); }); });
    r.Color(
        "CBRaFarbe", QStringLiteral("Farbe:"), [this] { return Block().FrameColour; },
        [this](ARGB c) { Block().FrameColour = c; });
    // Here and in the other length inputs the getter and the setter must convert in opposite
    // directions: a stored 5 is shown as 0.5 mm, and 0.5 mm is written back as 5.
    r.Float(
        {"FIRaDicke", QStringLiteral("Liniendicke:"), QStringLiteral("mm"), 0.1, 1.0, 0.1, 1},
        [this] { return Mm(Block().FrameWidth); }, [this](double mm) { Block().FrameWidth = Tenths(mm); });
    r.Check(
        "CBRaRundung", QStringLiteral("Abgerundete Ecken"), [this] { return Block().RoundCorners; },
        [this](bool on) { Block().RoundCorners = on; });
    rowLayout->addWidget(FCPRahmen);

    FCPILinien = NewCheckPanel(row, "CPILinien", QStringLiteral("Innere Linien:"));
    TPageBuilder l(Binder(), FCPILinien);
    l.Grid()->setContentsMargins(8, 22, 8, 8);
    Binder().AddLoad([this] { FCPILinien->SetChecked(Block().InnerLines); });
    connect(FCPILinien, &TZanCheckPanel::OnChecked, this,
            [this] { Binder().Write([&] { Block().InnerLines = FCPILinien->Checked(); }); });
    l.Color(
        "CBILFarbe", QStringLiteral("Farbe:"), [this] { return Block().InnerLineColour; },
        [this](ARGB c) { Block().InnerLineColour = c; });
    l.Float(
        {"FIILDicke", QStringLiteral("Liniendicke:"), QStringLiteral("mm"), 0.1, 1.0, 0.1, 1},
        [this] { return Mm(Block().InnerLineWidth); }, [this](double mm) { Block().InnerLineWidth = Tenths(mm); });
    l.Stretch();
    rowLayout->addWidget(FCPILinien);
    b.Widget(row);
}

// The numbers beside the captions are what the block stores for the word and its alignment, so
// they can't be renumbered without changing the meaning of existing fields.
void TDlgFeldCLP_GHS::BuildSignalWord(QWidget* page, TPageBuilder& b)
{
    auto* group = new QGroupBox(QStringLiteral("Signalwort:"), page);
    group->setObjectName(QStringLiteral("GBSignalwort"));
    TPageBuilder s(Binder(), group);
    s.Radios(
        QString(),
        {{"RBSWOhne", QStringLiteral("Ohne"), 0},
         {"RBSWAchtung", QStringLiteral("Achtung"), 1},
         {"RBSWGefahr", QStringLiteral("Gefahr"), 2}},
        [this] { return int(Block().SignalWord); }, [this](int word) { Block().SignalWord = std::uint8_t(word); });
    FCBSGHorzAusr = s.Choice(
        "CBSGHorzAusr", QStringLiteral("Horiz. Ausrichtung:"),
        {{QStringLiteral("Links"), 0}, {QStringLiteral("Mitte"), 1}, {QStringLiteral("Rechts"), 2}},
        [this] { return Block().SignalWordAlign; }, [this](int align) { Block().SignalWordAlign = align; });
    // LastCaption gives the label of the control added last, so it must be asked before the
    // builder adds another one. The label is kept because UpdateKindControls switches it together
    // with its box.
    FLbSGHorzAusr = s.LastCaption();
    FLbSGHorzAusr->setObjectName(QStringLiteral("LbSGHorzAusr"));
    s.Widget(NewFontButton(group, "BtnSGFont", QStringLiteral("Signalwort"), &TFeldCLP_GHS::SignalWordFont, nullptr));
    b.Widget(group);
}

// --- "Piktogramme" -----------------------------------------------------------------------------

void TDlgFeldCLP_GHS::BuildPictogramPage()
{
    TCheckTabSheet* page = AddPage("TSPiktogramme", QStringLiteral("Piktogramme"), 0);
    auto* layout = new QVBoxLayout(page);
    auto* radios = new QHBoxLayout;
    FRBSymbGefahr = new TMyRadioButton(QStringLiteral("Gefahrenpiktogramme:"), page);
    FRBSymbGefahr->setObjectName(QStringLiteral("RBSymbGefahr"));
    FRBSymbTransport = new TMyRadioButton(QStringLiteral("Transportpiktogramme:"), page);
    FRBSymbTransport->setObjectName(QStringLiteral("RBSymbTransport"));
    auto* group = new QButtonGroup(page);
    group->addButton(FRBSymbGefahr);
    group->addButton(FRBSymbTransport);
    radios->addWidget(FRBSymbGefahr);
    radios->addWidget(FRBSymbTransport);
    radios->addStretch();
    layout->addLayout(radios);
    // Listens to toggled rather than clicked, so that the change made by UpdateKindControls in
    // code arrives here too. A switch toggles both buttons, and just the one going on acts, which
    // gives one call per switch.
    connect(FRBSymbGefahr, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TransportChosen(false);
    });
    connect(FRBSymbTransport, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TransportChosen(true);
    });

    FPVSymbole = new TPictureView(page);
    FPVSymbole->setObjectName(QStringLiteral("PVSymbole"));
    SetHelpContext(FPVSymbole, 151);
    FPVSymbole->SetPicFormat(TPictureView::pfRectangle);
    FPVSymbole->SetPictureWidth(115);
    FPVSymbole->SetPictureHeight(150);
    FPVSymbole->SetMultiSelect(true);
    FPVSymbole->SetCanDrag(false);
    // Leaves room for four cells across and two down, with 10 pixels added to each cell's 115 by
    // 150: at least 524 by 330.
    FPVSymbole->setMinimumSize(4 * 125 + 24, 2 * 160 + 10);
    FPVSymbole->OnPaintItem = [this](TPictureView*, QPainter& painter, const QRect& cell, void* item, bool selected) {
        PaintPictogramCell(painter, cell, item, selected);
    };
    connect(FPVSymbole, &TPictureView::OnSelectItem, this,
            [this](int index, void* item) { PictogramSelected(index, item); });
    layout->addWidget(FPVSymbole, 1);
}

// The item is the symbol's address as an untyped pointer; a cell without one gets its background
// and nothing else.
void TDlgFeldCLP_GHS::PaintPictogramCell(QPainter& painter, const QRect& cell, void* item, bool selected) const
{
    painter.fillRect(cell, selected ? QColor::fromRgba(0xFFB0C4DE) : QColor(Qt::white));
    const auto* symbol = static_cast<const TGHSSymbol*>(item);
    if (!symbol)
        return;
    // The pictogram fills a square as wide as the cell, and the caption gets the strip below it. A
    // cell of 115 by 150 leaves 35 pixels for the text.
    const int side = cell.width();
    {
        // The block ends the wrapper's life before the painter is used directly again, so whatever
        // it does on destruction comes before the caption's font and pen are set.
        TGPGraphics graphics(&painter);
        symbol->Draw(graphics, TGPRectF{float(cell.left()), float(cell.top()), float(side), float(side)});
    }
    QFont caption(QStringLiteral("Arial"));
    caption.setPixelSize(12);
    painter.setFont(caption);
    painter.setPen(Qt::black);
    const QRect below(cell.left(), cell.top() + side, cell.width(), cell.height() - side);
    painter.drawText(below, Qt::AlignCenter | Qt::TextWordWrap, symbol->Caption);
}

// Runs for a click and for the switch that UpdateKindControls makes. While loading it returns at
// once, so showing a field doesn't alter its transport flag.
void TDlgFeldCLP_GHS::TransportChosen(bool transport)
{
    if (Binder().Loading() || !Field())
        return;
    Block().TransportKind = transport;
    {
        // Refilling the view can report selections. Under the loading flag PictogramSelected
        // ignores them, so they don't add or remove symbols in the block. The flag is released
        // before ChangedLive.
        TLoadingScope loading(Binder().LoadingFlag());
        Block().FillPictogramView(*FPVSymbole);
    }
    ChangedLive();
}

void TDlgFeldCLP_GHS::PictogramSelected(int index, void* item)
{
    if (Binder().Loading() || !Field() || !item)
        return;
    // A plain click replaces the selection and a Shift click selects a range, each reported for
    // the clicked cell alone: the field follows the whole view (the pictograms of the other
    // kind, not shown, stay).
    auto* symbol = static_cast<TGHSSymbol*>(item);
    // The clicked cell is settled first, and the loop below then brings the others into line. If A
    // and C were chosen and a plain click selects B, this adds B and the loop removes A and C.
    if (FPVSymbole->IsSelected(index))
        Block().AddSymbol(symbol);
    else
        Block().RemoveSymbol(symbol);
    for (int i = 0; i < FPVSymbole->Count(); ++i) {
        auto* shown = static_cast<TGHSSymbol*>(FPVSymbole->Item(i));
        // Cells whose selection already agrees with the block are passed over, so the clicked
        // symbol isn't added or removed a second time.
        if (!shown || FPVSymbole->IsSelected(i) == Block().HasSymbol(shown->Id))
            continue;
        if (FPVSymbole->IsSelected(i))
            Block().AddSymbol(shown);
        else
            Block().RemoveSymbol(shown);
    }
    // Called once after the whole comparison, however many symbols a range selection has changed.
    ChangedLive();
}

// --- "Piktogrammgröße" -------------------------------------------------------------------------

void TDlgFeldCLP_GHS::BuildSizePage()
{
    TCheckTabSheet* page = AddPage("TSPiktogrammgroesse", QStringLiteral("Piktogrammgröße"), 153);
    TPageBuilder b(Binder(), page);
    b.Choice(
        "CBAnordnung", QStringLiteral("Anordung:"),
        {{QStringLiteral("Jedes Piktogramm einzeln"), 0},
         {QStringLiteral("Ab drei Piktogramme: Piktogramme werden gekachelt"), 1},
         {QStringLiteral("Ab vier Piktogramme: Piktogramme bilden ein Quadrat"), 2}},
        [this] { return int(Block().Arrangement); }, [this](int a) { Block().Arrangement = std::uint8_t(a); });

    auto* group = new QGroupBox(QStringLiteral("Piktogrammgröße:"), page);
    auto* grid = new QGridLayout(group);
    // The fixed size stands second although its mode is 2.
    const std::tuple<const char*, QString, int> modes[3] = {{"RBOptimaleGr", QStringLiteral("Optimale Größe"), 0},
                                                            {"RBFesteGr", QStringLiteral("Feste Größe: "), 2},
                                                            {"RBRelativeGr", QStringLiteral("Relative Größe:"), 1}};
    auto* buttons = new QButtonGroup(group);
    for (int i = 0; i < 3; ++i) {
        const auto& [name, caption, mode] = modes[i];
        auto* radio = new TMyRadioButton(caption, group);
        radio->setObjectName(QLatin1String(name));
        buttons->addButton(radio);
        grid->addWidget(radio, i, 0, Qt::AlignTop);
        // Indexed by mode, not by row: the button in row 1 goes to place 2 and the one in row 2 to
        // place 1. The load below relies on this.
        FRBSize[mode] = radio;
        // The mode is copied into the handler under its own name, because the structured binding
        // ends with the loop pass while the handler runs much later.
        connect(radio, &QRadioButton::clicked, this, [this, mode = mode] {
            Binder().Write([&] {
                Block().SizeMode = std::uint8_t(mode);
                ApplySizeMode();
            });
        });
    }
    // Checking the button of the stored mode releases the one checked before, since the three
    // share an exclusive group.
    Binder().AddLoad([this] {
        for (int mode = 0; mode < 3; ++mode)
            FRBSize[mode]->setChecked(Block().SizeMode == mode);
    });
    // Placed in row 1 beside the button for mode 2; the panel for the relative size follows in row
    // 2 beside mode 1. Whoever reorders the modes array must move these panels as well.
    FPnFesteGroesse = NewPanel(group, "PnFesteGroesse");
    TPageBuilder f(Binder(), FPnFesteGroesse);
    f.Grid()->setContentsMargins(0, 0, 0, 0);
    f.Float(
        {"FIFesteGroesse", QString(), QStringLiteral("mm"), 0, 100, 1, 1}, [this] { return Mm(Block().FixedSize); },
        [this](double mm) { Block().FixedSize = Tenths(mm); });
    grid->addWidget(FPnFesteGroesse, 1, 1);
    FPnRelativeGroesse = NewPanel(group, "PnRelativeGroesse");
    TPageBuilder r(Binder(), FPnRelativeGroesse);
    r.Grid()->setContentsMargins(0, 0, 0, 0);
    // The block keeps the share as a fraction and the input shows percent: 0.25 appears as 25, and
    // 25 is written back as 0.25.
    r.Float(
        {"FIRelativeGroesse", QString(), QStringLiteral("in % der Feldfläche"), 0, 100, 1, 1},
        [this] { return double(Block().RelativeSize) * 100.0; },
        [this](double percent) { Block().RelativeSize = float(percent / 100.0); });
    r.Float(
        {"FIMinGroesse", QStringLiteral("Mindestgröße:"), QStringLiteral("mm"), 0, 100, 1, 1},
        [this] { return Mm(Block().MinSize); }, [this](double mm) { Block().MinSize = Tenths(mm); });
    r.Float(
        {"FIMaxGroesse", QStringLiteral("Maximalgröße:"), QStringLiteral("mm"), 0, 100, 1, 1},
        [this] { return Mm(Block().MaxSize); }, [this](double mm) { Block().MaxSize = Tenths(mm); });
    grid->addWidget(FPnRelativeGroesse, 2, 1);
    b.Widget(group);

    b.Float(
        {"FISymbAbstand", QStringLiteral("Mindestabstand der Piktogramme zum Breichsrand: "), QStringLiteral("mm"), 0,
         100, 0.1, 1},
        [this] { return Mm(Block().EdgeDistance); }, [this](double mm) { Block().EdgeDistance = Tenths(mm); });
    FPnSymbAreaSize = NewPanel(page, "PnSymbAreaSize");
    TPageBuilder a(Binder(), FPnSymbAreaSize);
    a.Grid()->setContentsMargins(0, 0, 0, 0);
    // The "-" only holds the label's place; UpdateKindControls writes the real caption, which
    // depends on the kind. The limits of 20 and 60 percent correspond to stored shares of 0.2 and
    // 0.6.
    a.Float(
        {"FISymbAreaSize", QStringLiteral("-"), QStringLiteral("%"), 20, 60, 1, 1},
        [this] { return double(Block().AreaShare) * 100.0; },
        [this](double percent) { Block().AreaShare = float(percent / 100.0); });
    FFLSymbAreaSize = a.LastCaption();
    FFLSymbAreaSize->setObjectName(QStringLiteral("FLSymbAreaSize"));
    b.Widget(FPnSymbAreaSize);
    b.Stretch();
}

// Reads the mode from the block and not from the buttons, so the block must be up to date before
// the call. Mode 0 leaves both panels disabled.
void TDlgFeldCLP_GHS::ApplySizeMode()
{
    FPnFesteGroesse->SetEnabled(Block().SizeMode == 2);
    FPnRelativeGroesse->SetEnabled(Block().SizeMode == 1);
}

// --- "Feldschatten" ----------------------------------------------------------------------------

void TDlgFeldCLP_GHS::BuildShadowPage()
{
    TCheckTabSheet* page = AddPage("TSSchatten", QStringLiteral("Feldschatten"), 255);
    auto* layout = new QVBoxLayout(page);
    FFraSchatten = new TFraSchatten(page);
    FFraSchatten->setObjectName(QStringLiteral("FraSchatten"));
    layout->addWidget(FFraSchatten);
    layout->addStretch();
    // Nothing is copied into the block here; the handler just passes the change on. The frame gets
    // its shadow from LoadShadow in LoadControls.
    FFraSchatten->OnChange = [this] { ChangedLive(); };
}

// --- the kind ----------------------------------------------------------------------------------

void TDlgFeldCLP_GHS::PreparePages()
{
    TFieldDialog::PreparePages();
    // The same range as in PageCaptionsFor and UpdateKindControls; the three must agree, or
    // captions, tabs and menu would show different pages.
    const bool labelled = Block().LayoutKind >= 1 && Block().LayoutKind <= 4;
    FTextsPage->SetTabVisible(labelled);
    FStatementsPage->SetTabVisible(labelled);
}

// Brings the controls that depend on the layout kind into line with the block, after a load and
// after each choice of a kind. Kind 0 is the simple block, 1 to 4 have texts and statements, and
// another value counts as neither, so the controls of both groups are off.
void TDlgFeldCLP_GHS::UpdateKindControls()
{
    const int kind = Block().LayoutKind;
    const bool simple = kind == 0;
    const bool labelled = kind >= 1 && kind <= 4;
    FPnText->SetEnabled(simple);
    FRBSymbTransport->setEnabled(simple);
    // Only the simple block shows transport labels: the hazard pictograms take over (outside
    // loading this clears the transport flag; the block keeps the labels in its list).
    if (!simple && FRBSymbTransport->isChecked())
        FRBSymbGefahr->setChecked(true);
    FCPILinien->SetEnabled(labelled);
    // Kind 3 is the one layout for which the alignment of the signal word can't be chosen; the
    // stored value is left as it is.
    FLbSGHorzAusr->setEnabled(kind != 3);
    FCBSGHorzAusr->setEnabled(kind != 3);
    FPnSymbAreaSize->setVisible(labelled);
    const bool width = kind == 1 || kind == 2;
    // Kinds 1 and 2 measure the pictogram area by width, the rest by height. Kind 1 gives "Breite
    // des Piktogrammbereiches" and, on the second line, "in Relation zur Feldbreite:".
    FFLSymbAreaSize->setText(QStringLiteral("%1 des Piktogrammbereiches\nin Relation zur Feld%2:")
                                 .arg(width ? QStringLiteral("Breite") : QStringLiteral("Höhe"),
                                      width ? QStringLiteral("breite") : QStringLiteral("höhe")));
    // Must be worked out before the tabs are hidden, because hiding the active tab may already
    // change which page is active.
    const bool wasHidden = Pages()->ActivePage() && !labelled
        && (Pages()->ActivePage() == FTextsPage || Pages()->ActivePage() == FStatementsPage);
    FTextsPage->SetTabVisible(labelled);
    FStatementsPage->SetTabVisible(labelled);
    // The tab menu is taken to list its actions in page order, so a page's index finds its action.
    // The size test covers a menu with fewer actions than pages.
    const QList<QAction*> items = TabMenu()->actions();
    for (TCheckTabSheet* page : {FTextsPage, FStatementsPage})
        if (page->PageIndex() < items.size())
            items[page->PageIndex()]->setVisible(labelled);
    // Page 0 holds the choice of the kind and stays visible for every kind, so it can take over
    // from a page that has just been hidden.
    if (wasHidden)
        Pages()->SetActivePage(Page(0));
}

// Loads in two stages: first the controls registered with the binder, then those this dialog fills
// itself. The second stage runs under its own loading scope, so that the handlers don't write
// half-loaded values back into the block.
void TDlgFeldCLP_GHS::LoadControls()
{
    // A redraw still pending from earlier typing would otherwise go off after the new values are
    // in.
    FTimer->stop();
    Binder().Load();
    TLoadingScope loading(Binder().LoadingFlag());
    // The field's line ends are CR LF and the memo works with a bare LF. The replacement is done
    // on a copy, because QString::replace changes the string it is called on and loading must
    // leave the field untouched.
    for (const auto& [memo, text] : FMemos)
        memo->setPlainText(QString(Block().*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    (Block().TransportKind ? FRBSymbTransport : FRBSymbGefahr)->setChecked(true);
    // Which pictograms appear is decided by the block's transport flag, so the radio button set
    // above plays no part in it.
    Block().FillPictogramView(*FPVSymbole);
    ApplySizeMode();
    // Still inside the loading scope: for a labelled kind this may check the hazard button, and
    // TransportChosen then returns without clearing the flag in the block.
    UpdateKindControls();
    FFraSchatten->LoadShadow(Block().Shadow());
    // The hazard and the precautionary statements each have a reference display of their own, so
    // both are brought up to date.
    for (bool hazard : {true, false})
        UpdateStatementRef(hazard);
}

void TDlgFeldCLP_GHS::Leaving(int)
{
    // However the dialog is left, a pending redraw is dropped, so that ChangedLive isn't called by
    // the timer afterwards.
    FTimer->stop();
}
