/*
 * Builds the dialog's pages and binds most inputs to the collection field through pairs of
 * lambdas, one reading the field and one writing it, registered with the shared binder. The
 * constructor receives no field, so the lambdas look it up each time they run. LoadControls then
 * fills the controls from the field and derives which panels are enabled, and the setters repeat
 * that derivation when a value it depends on changes. The font and shadow frames are loaded
 * separately from the binder. Contents and fill are edited in dialogs of their own that work
 * directly on the field, after which this dialog is told of the change.
 */
#include "dialogs/tables/DlgFeldSammel.h"

#include "base/ControlServices.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/FraSchrift.h"
#include "controls/MyButtonControls.h"
#include "controls/PaintBox.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/FraSchatten.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/fill/DlgFuellung.h"
#include "dialogs/tables/DlgFeldSInhalte.h"
#include "dialogs/tables/TableDialogTools.h"
#include "document/LayoutBasis.h"
#include "drawing/Fuellungen.h"
#include "fields/tables/TWK_FeldSammel.h"
#include "text/FontInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>


TDlgFeldSammel::TDlgFeldSammel(QWidget* parent) : TFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldSammel"));
    setWindowTitle(QStringLiteral("Eigenschaften des Sammelfeldes:"));
    BuildInfoPage();
    BuildFontPage();
    BuildFrameFillPage();
    BuildShadowPage();
    // Has to come after BuildFontPage, which creates FFraSchrift; until then the pointer
    // dereferenced below is null.
    TFraLageGroesse* position = AddPositionPage(true);
    FollowAreaFont(*position, *FFraSchrift, *this);
}

TDlgFeldSammel::~TDlgFeldSammel() = default;

// The cast is unchecked and the pointer is dereferenced, so a collection field must be set before
// this is called. Code that may run without a field has to test Field() first, as the fill
// preview's getter does.
TFeldSammel& TDlgFeldSammel::CollectionField() const
{
    return static_cast<TFeldSammel&>(*Field());
}

// --- Building --------------------------------------------------------------------------------------

void TDlgFeldSammel::BuildInfoPage()
{
    TCheckTabSheet* page = AddPage("TSSammelInfos", QStringLiteral("Eigenschaften des Sammelfeldes"), 160);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QWidget(page);
    TPageBuilder rows(Binder(), top);
    rows.Int(
        {"IIAufnAnz", QStringLiteral("nur die ersten "),
         QStringLiteral("Aufnahmen berücksichtigen\r\n(0 = alle vorhandenen)"), 0, 99999, 1, 0},
        [this] { return int(CollectionField().RecordingLimit); },
        [this](int value) { CollectionField().RecordingLimit = value; });
    // Dividing by 10.0 rather than 10 keeps the tenths: a stored gap of 25 shows as 2.5 mm, and
    // TenthsOf turns the typed value back into 25.
    rows.Float(
        {"FIAufnAbst", QStringLiteral("Abstand zwischen den Aufnahme-Infos: "), QStringLiteral("mm"), 0.0, 50.0, 0.1,
         1},
        [this] { return CollectionField().Gap / 10.0; }, [this](double mm) { CollectionField().Gap = TenthsOf(mm); });
    rows.Check(
        "CBTrennLinie", QStringLiteral("Trennlinie:"), [this] { return CollectionField().SeparatorLine; },
        [this](bool on) {
            // The field is written first because UpdateSeparatorPanels reads SeparatorLine from
            // it. FPnTrennerInfos is created only further down, so this setter must not run while
            // the page is still being built.
            CollectionField().SeparatorLine = on;
            FPnTrennerInfos->SetEnabled(on);
            UpdateSeparatorPanels();
        });
    layout->addWidget(top);

    FPnTrennerInfos = PlainPanel(page, "PnTrennerInfos");
    TPageBuilder infos(Binder(), FPnTrennerInfos);
    infos.Float(
        {"FITrennerDicke", QStringLiteral("Dicke:"), QStringLiteral("mm"), 0.0, 100.0, 0.1, 1},
        [this] { return CollectionField().LineWidth / 10.0; },
        [this](double mm) { CollectionField().LineWidth = TenthsOf(mm); });
    TZanColorBox* colour = infos.Color(
        "CBTrennerFarbe", QStringLiteral("Farbe:"), [this] { return CollectionField().LineColor; },
        [this](ARGB value) { CollectionField().LineColor = value; });
    // "No colour" opens the colour dialog on opaque black.
    colour->OnBtnClick = [chooser = ColorChooser()](QObject* sender, TColor& value, std::uint8_t& alpha,
                                                    bool& changed) {
        // Value and alpha are references and are replaced together, so the chooser called below
        // starts from a visible colour. The chooser is captured by value and lives as long as this
        // handler.
        if (value == clNone) {
            value = clBlack;
            alpha = 255;
        }
        chooser(sender, value, alpha, changed);
    };
    infos.Float(
        {"FITrennerLaenge", QStringLiteral("Länge:"), QStringLiteral("in % der Feldbreite"), 0.0, 100.0, 1, 1},
        [this] { return double(CollectionField().LineLength) * 100.0; },
        [this](double percent) {
            // Typing 100 stores exactly 1.0, which switches the alignment off, while 99 stores
            // 0.99 and leaves it available; hence the panel update after the new length is stored.
            CollectionField().LineLength = float(percent / 100.0);
            UpdateSeparatorPanels();
        });
    DashStyleChoice(
        infos, "CBTrennerStil", QStringLiteral("Stil:"), [this] { return int(CollectionField().LineDashStyle); },
        [this](int value) { CollectionField().LineDashStyle = std::uint8_t(value); });
    // The alignment sits in a panel of its own inside the separator panel, so it can be disabled
    // while thickness, colour, length and style stay usable.
    FPnTrennerAusr = PlainPanel(FPnTrennerInfos, "PnTrennerAusr");
    TPageBuilder alignment(Binder(), FPnTrennerAusr);
    alignment.Choice(
        "CBTrennerAusr", QStringLiteral("Ausrichtung:"),
        {{QStringLiteral("linksbündig"), 0}, {QStringLiteral("zentriert"), 1}, {QStringLiteral("rechtsbündig"), 2}},
        [this] { return int(CollectionField().LineAlignment); },
        [this](int value) { CollectionField().LineAlignment = std::uint8_t(value); });
    infos.Widget(FPnTrennerAusr);
    layout->addWidget(FPnTrennerInfos);
    // The alignment also depends on the outer panel's enabled state, so it is derived again when
    // that panel reports a change. The handler sets only the inner panel, not the one that called
    // it.
    connect(FPnTrennerInfos, &TZanPanel::OnChange, this, [this] { UpdateSeparatorPanels(); });

    FBtnInhalte = new QPushButton(QStringLiteral("&Inhalte festlegen / bearbeiten"), page);
    FBtnInhalte->setObjectName(QStringLiteral("BtnInhalte"));
    layout->addWidget(FBtnInhalte, 0, Qt::AlignLeft);
    connect(FBtnInhalte, &QPushButton::clicked, this, [this] { BtnInhalteClick(); });
    layout->addStretch(1);
}

void TDlgFeldSammel::BuildFontPage()
{
    FFraSchrift = AddFontFrame(AddPage("TSSchrift", QStringLiteral("Schrift"), 8), *this,
                               [this](bool useArea) { CollectionField().UseAreaFont = useArea; });
}

void TDlgFeldSammel::BuildFrameFillPage()
{
    TCheckTabSheet* page = AddPage("TSRahmenFuellung", QStringLiteral("Rahmen + Füllung"), 167);
    auto* layout = new QVBoxLayout(page);

    auto* frameBox = new QGroupBox(QStringLiteral("Rahmen: "), page);
    frameBox->setObjectName(QStringLiteral("GBRahmen"));
    SetHelpContext(frameBox, 142);
    auto* frameLayout = new QVBoxLayout(frameBox);
    auto* frameKinds = new QWidget(frameBox);
    TPageBuilder frameRows(Binder(), frameKinds);
    FFrameRadios = frameRows.Radios(
        QString(),
        {{"RBRahmenOhne", QStringLiteral("Ohne"), smNone},
         {"RBRahmenAufn", QStringLiteral("Nur Aufnahme"), smEachBlock},
         {"RBRahmenText", QStringLiteral("Kompletter Text"), smWholeText},
         {"RBRahmenGroesse", QStringLiteral("Wie angegebene Größe"), smFieldRect}},
        [this] { return int(CollectionField().FrameMode); },
        [this](int mode) {
            // Stored before the update, because UpdateFramePanels takes the mode from the field
            // and not from the radio buttons.
            CollectionField().FrameMode = std::uint8_t(mode);
            UpdateFramePanels();
        });
    frameLayout->addWidget(frameKinds);
    FPnRahmen = PlainPanel(frameBox, "PnRahmen");
    TPageBuilder frame(Binder(), FPnRahmen);
    // The smallest width is 0.1 mm, stored as 1, so a frame is removed through the mode "Ohne" and
    // not by a width of zero.
    frame.Float(
        {"FIRahmenDicke", QStringLiteral("Dicke: "), QStringLiteral("mm"), 0.1, 30.0, 0.1, 1},
        [this] { return CollectionField().FrameWidth / 10.0; },
        [this](double mm) { CollectionField().FrameWidth = TenthsOf(mm); });
    frame.Color(
        "CBRahmenFarbe", QStringLiteral("Farbe:"), [this] { return CollectionField().FrameColor; },
        [this](ARGB value) { CollectionField().FrameColor = value; });
    frameLayout->addWidget(FPnRahmen);
    layout->addWidget(frameBox);

    auto* fillBox = new QGroupBox(QStringLiteral("Füllung: "), page);
    fillBox->setObjectName(QStringLiteral("GBFuellung"));
    auto* fillLayout = new QVBoxLayout(fillBox);
    auto* fillKinds = new QWidget(fillBox);
    TPageBuilder fillRows(Binder(), fillKinds);
    FFillRadios = fillRows.Radios(
        QString(),
        {{"RBFuellungOhne", QStringLiteral("Ohne"), smNone},
         {"RBFuellungAufn", QStringLiteral("Nur Aufnahme  "), smEachBlock},
         {"RBFuellungText", QStringLiteral("Kompletter Text"), smWholeText},
         {"RBFuellungGroesse", QStringLiteral("Wie angegebene Größe"), smFieldRect}},
        [this] { return int(CollectionField().FillMode); },
        [this](int mode) {
            CollectionField().FillMode = std::uint8_t(mode);
            UpdateFramePanels();
        });
    fillLayout->addWidget(fillKinds);
    FPnFuellung = PlainPanel(fillBox, "PnFuellung");
    auto* fillPanel = new QHBoxLayout(FPnFuellung);
    FPnFuellungAufn = PlainPanel(FPnFuellung, "PnFuellungAufn");
    TPageBuilder each(Binder(), FPnFuellungAufn);
    // The flag is mapped to the button values 1 and 0, and the setter turns 1 back into true.
    each.Radios(
        QString(),
        {{"RBFAufnEinzeln", QStringLiteral("Jede einzeln"), 1}, {"RBFAufnDruchg", QStringLiteral("Durchgehend"), 0}},
        [this] { return CollectionField().FillEachBlock ? 1 : 0; },
        [this](int value) { CollectionField().FillEachBlock = value == 1; });
    fillPanel->addWidget(FPnFuellungAufn);
    // The designer opens only while the fill panel is enabled (a fill mode other than "Ohne").
    const TFillPreview preview = AddFillPreview(
        FPnFuellung, fillPanel, [this]() -> const TFillInfo* { return Field() ? &CollectionField().Fill() : nullptr; },
        [this] {
            if (FPnFuellung->Enabled())
                EditFill();
        });
    FPBPreview = preview.Preview;
    FBtnFuellung = preview.Button;
    fillLayout->addWidget(FPnFuellung);
    layout->addWidget(fillBox);
    layout->addStretch(1);
}

void TDlgFeldSammel::BuildShadowPage()
{
    TCheckTabSheet* page = AddPage("TSSchatten", QStringLiteral("Feldschatten"), 0);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FFraSchatten = new TFraSchatten(page));
    FFraSchatten->setObjectName(QStringLiteral("FraSchatten"));
    layout->addStretch(1);
    // The shadow frame is not registered with the binder, so its edits are reported here and its
    // values are loaded explicitly in LoadControls.
    FFraSchatten->OnChange = [this] { ChangedLive(); };
}

// --- Behaviour ---------------------------------------------------------------------------------------

void TDlgFeldSammel::UpdateSeparatorPanels()
{
    const TFeldSammel& field = CollectionField();
    // At a length of 1.0 the line fills the whole field width and alignment would have no effect.
    // A line switched on with length 0.8 enables the panel; switching the line off or setting 1.0
    // disables it.
    FPnTrennerAusr->SetEnabled(FPnTrennerInfos->Enabled() && field.SeparatorLine && field.LineLength < 1.0f);
}

void TDlgFeldSammel::UpdateFramePanels()
{
    const TFeldSammel& field = CollectionField();
    FPnRahmen->SetEnabled(field.FrameMode != smNone);
    FPnFuellung->SetEnabled(field.FillMode != smNone);
    // The inner panel is narrower in scope than the fill panel: with smWholeText the fill can
    // still be edited, but the choice between single and continuous blocks is off.
    FPnFuellungAufn->SetEnabled(field.FillMode == smEachBlock);
}

// The fill dialog gets a pointer to the field's own fill. When it returns false, neither the
// preview is repainted nor a change reported.
void TDlgFeldSammel::EditFill()
{
    if (!TDlgFuellung::Execute(&CollectionField().Fill(), Field()->GetArea()))
        return;
    FPBPreview->update();
    ChangedLive();
}

// Only a true answer marks the field as modified; on any other exit the contents dialog has
// already put the field back from its backup.
bool TDlgFeldSammel::RunContents()
{
    const bool taken = TDlgFeldSInhalte::Execute(CollectionField(), Preview());
    if (taken)
        SetModified(true);
    return taken;
}

// The answer is not needed here, since RunContents has already recorded it, and the dialog is
// shown again either way.
void TDlgFeldSammel::BtnInhalteClick()
{
    hide();
    RunContents();
    show();
}

void TDlgFeldSammel::LoadControls()
{
    // The scope object holds the loading flag until the function returns, so it covers the panel
    // updates and both frames as well as the binder's load.
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldSammel& field = CollectionField();
    Binder().Load();
    // Must precede UpdateSeparatorPanels, which also reads this panel's enabled state; in the
    // other order the alignment would be derived from the previously loaded field.
    FPnTrennerInfos->SetEnabled(field.SeparatorLine);
    UpdateSeparatorPanels();
    UpdateFramePanels();
    FPBPreview->update();
    // The frame receives the address of this field's own font, so it has to be initialised again
    // whenever another field is loaded.
    FFraSchrift->Init(&field.OwnFont(), AreaFontOf(field), QStringLiteral("Feldschrift auswählen:"), QString(),
                      field.UseAreaFont);
    FFraSchatten->LoadShadow(field.Shadow());
}

// The answer is ignored, so leaving the contents dialog without taking anything over does not keep
// this dialog from showing, even with a field that is still empty. Nothing has to be hidden here,
// unlike in BtnInhalteClick, because the dialog is not yet visible.
void TDlgFeldSammel::BeforeShow()
{
    if (CollectionField().ItemCount() == 0)
        RunContents();
}

// Qt's accept() and reject() both end in done(), so overriding it here covers confirming and
// discarding alike.
void TDlgFeldSammel::done(int result)
{
    DoneWithoutCloseQuery(*this, result);
}
