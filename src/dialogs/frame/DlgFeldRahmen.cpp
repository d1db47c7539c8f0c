/*
 * Builds the pages of the frame property dialog and keeps them in step with the frame field being
 * edited. Controls are bound to getter and setter functions that reach the field through Frame()
 * at the moment they run, so an edit goes straight into the field and ChangedLive reports it.
 * Values of the whole frame use the dialog's Binder(), while line and pattern rows have binders of
 * their own that reload when another row is selected. LoadControls fills the pages under the
 * loading flag, which the handlers test so that loading is not taken for an edit. Changes to the
 * rows go through the row vector first and the grid second, because the grid takes its row count
 * and cell contents from that vector.
 */
#include "dialogs/frame/DlgFeldRahmen.h"

#include "base/Basics.h"
#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/DlgColors.h"
#include "controls/GPMusterBox.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/Frame_LageGroesse.h"
#include "dialogs/frame/FrameDialogTools.h"
#include "dialogs/frame/FrameGrid.h"
#include "dialogs/frame/FramePanels.h"
#include "dialogs/picture/DlgBilder.h"
#include "drawing/BildInfo.h"
#include "fields/frame/FrameSketches.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Indexed by frame kind, as are KindTabs and the captions in BuildKindPage, so the three lists
// must keep the same order. A 0 makes BuildKindPage set no help context on that tab.
const int KindHelp[FrameKindCount] = {86, 106, 171, 180, 0};
const char* const KindTabs[FrameKindCount] = {"TSRaLinien", "TSRaBild", "TSSymbol", "TSRaMuster", "TSRaSchmuck"};

// The field stores lengths as whole tenths of a millimetre, and the getters divide by 10.0 to go
// back. Rounding to the nearest keeps an input of 0.7999999 at 8 tenths, where a plain cast would
// cut it to 7.
std::int32_t Tenths(double mm)
{
    return std::int32_t(std::nearbyint(mm * 10));
}

} // namespace

// Maps a list position to the corner kind stored in the row: position 4 stands for kind 8. Each
// kind from 0 to 16 appears exactly once. Reordering affects only the display, but a kind left out
// could no longer be picked.
const int TDlgFeldRahmen::CornerOrder[CornerStyleCount] = {0, 1, 2, 3, 8, 6, 4, 9, 5, 7, 15, 16, 11, 10, 12, 13, 14};

TDlgFeldRahmen::TDlgFeldRahmen(QWidget* parent) : TFieldDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldRahmen"));
    setWindowTitle(QStringLiteral("Eigenschaften des Rahmen-Feldes:"));
    // These binders are separate from Binder(), so they need their own link to the dialog. A
    // change runs ChangedLive, while OnEditing only marks the dialog as modified.
    for (TControlBinder* binder : {&FLineBinder, &FPatternBinder, &FGraphicBinder}) {
        binder->OnChange = [this] { ChangedLive(); };
        binder->OnEditing = [this] { SetModified(true); };
    }
    BuildKindPage();
    BuildInnerPage();
    TFraLageGroesse* position = AddPositionPage(true);
    // The label is found by the beginning of its text, so this depends on the wording of the
    // shared position page. If that wording changes, the loop matches nothing and the general
    // caption stays.
    for (QLabel* label : position->MarginPanel()->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Abstand")))
            label->setText(QStringLiteral("Abstand des Rahmens zum Rand:"));
}

// The cast is unchecked and Field() is dereferenced, so a frame field must be attached. Code that
// can run without one, such as DrawLineCell or the page change handler, tests Field() first.
TFeldRahmen& TDlgFeldRahmen::Frame() const
{
    return static_cast<TFeldRahmen&>(*Field());
}

TRLinienInfo TDlgFeldRahmen::DefaultLineRow()
{
    TRLinienInfo row;
    row.Colour = 0;
    row.Alpha = 255;
    row.Thickness = 2;
    row.Gap = 4;
    row.CornerStyle = 0;
    row.CornerSize = 20;
    return row;
}

TRMusterInfo TDlgFeldRahmen::DefaultPatternRow()
{
    TRMusterInfo row;
    row.Colour = 0;
    return row;
}

// Needs at least one row and relies on SelectLineRow to keep FLineRow in range. The reference
// points into the vector and must not be kept across adding, inserting or removing rows; the bound
// functions therefore call this anew each time.
TRLinienInfo& TDlgFeldRahmen::LineRow() const
{
    return Frame().LineRows[std::size_t(FLineRow)];
}

// The same conditions as for LineRow apply, with FPatternRow kept in range by SelectPatternRow.
TRMusterInfo& TDlgFeldRahmen::PatternRow() const
{
    return Frame().PatternRows[std::size_t(FPatternRow)];
}

void TDlgFeldRahmen::BuildKindPage()
{
    FTSRahmenInfos = AddPage("TSRahmenInfos", QStringLiteral("Eigenschaften des Rahmens"), KindHelp[0]);
    auto* layout = new QVBoxLayout(FTSRahmenInfos);
    FPCRahmen = new TCheckPageControl(FTSRahmenInfos);
    FPCRahmen->setObjectName(QStringLiteral("PCRahmen"));
    layout->addWidget(FPCRahmen);
    const QString captions[FrameKindCount] = {QStringLiteral("Linien-Rahmen"), QStringLiteral("Bilder-Rahmen"),
                                              QStringLiteral("Symbol-Rahmen"), QStringLiteral("Muster-Rahmen"),
                                              QStringLiteral("Schmuck-Rahmen")};
    // The pages must be created in the order of the frame kinds, because KindChanged stores the
    // page index as the kind and LoadControls turns the kind back into a page.
    for (int kind = 0; kind < FrameKindCount; ++kind) {
        auto* tab = new TCheckTabSheet;
        tab->setObjectName(QLatin1String(KindTabs[kind]));
        tab->SetCaption(captions[kind]);
        tab->SetShowCheckbox(false);
        tab->SetPageControl(FPCRahmen);
        if (KindHelp[kind])
            SetHelpContext(tab, KindHelp[kind]);
    }
    // Only the tab is hidden. The page itself stays, so Page(raSchmuck) still works for a field
    // that already has this kind.
    FPCRahmen->Page(raSchmuck)->SetTabVisible(false);
    BuildLineTab(FPCRahmen->Page(raLinien));
    BuildPictureTab(FPCRahmen->Page(raBilder));
    BuildSymbolTab(FPCRahmen->Page(raSymbole));
    BuildPatternTab(FPCRahmen->Page(raMuster));
    // The kind tabs take the size of the largest one.
    FitToLargestPage(FPCRahmen);
    // LoadControls also sets the active page, and the loading test keeps that from being treated
    // as a choice by the user. The field test covers page changes before a field is attached.
    connect(FPCRahmen, &TZanCustomTabControl::OnChange, this, [this] {
        if (Field() && !Binder().Loading())
            KindChanged();
    });
}

void TDlgFeldRahmen::BuildLineTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    FDGLinien = new TFrameGrid("DGLinien", TFrameGrid::RowGrid);
    FDGLinien->SetColWidths({50, 64, 70, 64, 50, 64});
    FDGLinien->SetSelectedColumns(1, 3);
    FDGLinien->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& r, bool selected) {
        DrawLineCell(p, col, row, r, selected);
    };
    // The grid counts its header as row 0, so the selection is turned into a row index here.
    // MoveLineRow takes the grid rows as they are.
    FDGLinien->OnSelect = [this](int row) { SelectLineRow(row - 1); };
    FDGLinien->OnMoved = [this](int from, int to) { MoveLineRow(from, to); };
    layout->addWidget(GridScroller(FDGLinien, tab));

    auto* group = new QGroupBox(QStringLiteral("Linien-Eigenschaft:"), tab);
    group->setObjectName(QStringLiteral("GBLinie"));
    layout->addWidget(group);
    // Using FLineBinder lets a change of the selected row reload just these controls and leave the
    // rest of the dialog alone.
    TPageBuilder b(FLineBinder, group, RangeLineEingegebene);
    b.Float(
        {"FILiDicke", QStringLiteral("Dicke:"), QStringLiteral("mm"), 0.1, 5, 0.1, 1},
        [this] { return LineRow().Thickness / 10.0; },
        [this](double mm) {
            LineRow().Thickness = Tenths(mm);
            // The grid paints from the row data and is not told when that changes, so the setters
            // of this group ask for a repaint themselves.
            FDGLinien->update();
        });
    b.Color(
        "CBLiFarbe", QStringLiteral("Farbe:"), [this] { return MakeARGB(LineRow().Alpha, LineRow().Colour); },
        [this](ARGB argb) {
            // A line row keeps colour and opacity in two members, and both are written from the
            // one value of the colour box.
            SplitARGB(argb, LineRow().Alpha, LineRow().Colour);
            FDGLinien->update();
        });
    b.Float(
        {"FILiAbstand", QStringLiteral("Abstand:"), QStringLiteral("mm"), 0, 10, 0.1, 1},
        [this] { return LineRow().Gap / 10.0; },
        [this](double mm) {
            LineRow().Gap = Tenths(mm);
            FDGLinien->update();
        });
    std::vector<std::pair<QString, int>> corners;
    // The number is only the text of the entry. OnDrawItem paints a sketch in its place, and the
    // second value is the kind that is stored.
    for (int kind : CornerOrder)
        corners.emplace_back(QString::number(kind), kind);
    FCBLiEcken = b.Choice(
        "CBLiEcken", QStringLiteral("Ecken:"), corners, [this] { return int(LineRow().CornerStyle); },
        [this](int kind) {
            LineRow().CornerStyle = std::uint8_t(kind);
            FDGLinien->update();
        });
    FCBLiEcken->SetStyle(csOwnerDrawFixed);
    FCBLiEcken->SetItemHeight(20);
    FCBLiEcken->setMinimumWidth(80);
    FCBLiEcken->OnDrawItem = [this](QObject*, QPainter& p, int index, const QRect& r, TOwnerDrawState state) {
        // A negative index has no entry behind it, so there is no corner kind to look up.
        if (index < 0)
            return;
        const bool selected = state & odSelected;
        const QPalette& pal = FCBLiEcken->palette();
        // The kind comes from the item's object and not from its index, since the two differ: the
        // entry at index 5 draws kind 6.
        DrawCornerSketch(p, r, int(FCBLiEcken->ItemObject(index)),
                         pal.color(selected ? QPalette::Highlight : QPalette::Base),
                         pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    };
    b.Float(
        {"FILiGroesse", QStringLiteral("Größe:"), QStringLiteral("mm"), 1, 50, 0.1, 1},
        [this] { return LineRow().CornerSize / 10.0; },
        [this](double mm) {
            LineRow().CornerSize = Tenths(mm);
            FDGLinien->update();
        });

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addWidget(
        NewButton("BtnLRHinzufuegen", QStringLiteral("Linie hinzufügen"), tab, [this] { AddLineRow(); }));
    buttons->addWidget(NewButton("BtnLREinfuegen", QStringLiteral("Linie einfügen"), tab, [this] { InsertLineRow(); }));
    FBtnLREntfernen = NewButton("BtnLREntfernen", QStringLiteral("Linie entfernen"), tab, [this] { RemoveLineRow(); });
    buttons->addWidget(FBtnLREntfernen);
    layout->addStretch(1);
}

// Everything on this tab belongs to the frame as a whole, so it is bound through Binder() and does
// not depend on a selected row.
void TDlgFeldRahmen::BuildPictureTab(QWidget* tab)
{
    auto* layout = new QVBoxLayout(tab);
    auto* look = new QGroupBox(QStringLiteral("Darstellung:"), tab);
    layout->addWidget(look);
    TPageBuilder(Binder(), look, RangeLineEingegebene)
        .Radios(
            QString(),
            {{"RBBRaFlach", QStringLiteral("flach"), 0},
             {"RBBRaErhoben", QStringLiteral("erhoben"), 1},
             {"RBBRaVertieft", QStringLiteral("vertieft"), 2}},
            [this] { return int(Frame().BevelStyle); }, [this](int look) { Frame().BevelStyle = std::uint8_t(look); });
    auto* widthRow = new QWidget(tab);
    layout->addWidget(widthRow);
    TPageBuilder(Binder(), widthRow, RangeLineEingegebene)
        .Float(
            {"FIBRaBreite", QStringLiteral("Rahmen-Breite:"), QStringLiteral("mm"), 0, 99, 0.1, 1},
            [this] { return Frame().BandWidth / 10.0; }, [this](double mm) { Frame().BandWidth = Tenths(mm); });
    auto* fill = new QGroupBox(QStringLiteral("Füllung des Rahmens:"), tab);
    layout->addWidget(fill);
    TPageBuilder f(Binder(), fill, RangeLineEingegebene);
    f.Radios(
        QString(),
        {{"RBBRaKeine", QStringLiteral("Keine"), 0},
         {"RBBRaFarbe", QStringLiteral("Farbe:"), 1},
         {"RBBRaMuster", QStringLiteral("Muster:"), 2}},
        [this] { return int(Frame().BandFill); },
        [this](int kind) {
            Frame().BandFill = std::uint8_t(kind);
            // The colour box and the texture box each matter for one fill kind only, so a new
            // choice has to switch them at once. LoadControls makes the same call for the stored
            // kind.
            UpdatePictureFillControls();
        });
    FCBBRaFarbe = f.Color(
        "CBBRaFarbe", QString(), [this] { return ColorToARGB(Frame().BandColour); },
        [this](ARGB argb) { Frame().BandColour = ARGBToColor(argb); });
    // The band colour has no opacity stored beside it, unlike a line row, so the box gets the
    // chooser for opaque colours.
    FCBBRaFarbe->OnBtnClick = OpaqueColorChooser();
    FMBBRaMuster = new TGPMusterBox(fill);
    FMBBRaMuster->setObjectName(QStringLiteral("MBBRaMuster"));
    FMBBRaMuster->SetAutoLoad(true);
    FMBBRaMuster->setMinimumSize(260, 30);
    f.Widget(FMBBRaMuster);
    // The texture box is placed as a plain widget without getter or setter. Its changes are
    // therefore handed to the binder here, and LoadControls selects its entry by hand.
    connect(FMBBRaMuster, &TGPMusterBox::OnChange, this,
            [this] { Binder().Write([this] { Frame().SetTextureName(FMBBRaMuster->GetTextureName()); }); });
    layout->addStretch(1);
}

void TDlgFeldRahmen::BuildInnerPage()
{
    TCheckTabSheet* page = AddPage("TSFuellung", QStringLiteral("Füllung des inneren Bereiches"), 96);
    auto* layout = new QVBoxLayout(page);
    FCBFuellInnen = new TMyCheckBox(QStringLiteral("Nur den inneren Bereich des Rahmens füllen"), page);
    FCBFuellInnen->setObjectName(QStringLiteral("CBFuellInnen"));
    layout->addWidget(FCBFuellInnen);
    connect(FCBFuellInnen, &TMyCheckBox::OnClick, this,
            [this] { Binder().Write([this] { Frame().FillInner = FCBFuellInnen->Checked(); }); });
    FCBBildZeigen = new TMyCheckBox(QStringLiteral("Zusätzlich ein Bild im Rahmen anzeigen:"), page);
    FCBBildZeigen->setObjectName(QStringLiteral("CBBildZeigen"));
    layout->addWidget(FCBBildZeigen);
    // This box has a handler of its own because a click also changes which controls are enabled
    // and may open the picture dialog. The handler tests the loading flag itself.
    connect(FCBBildZeigen, &TMyCheckBox::OnClick, this, [this] { PictureShowClicked(); });

    FPnBild = NewFramePanel(page, "PnBild");
    layout->addWidget(FPnBild);
    auto* pictureLayout = new QVBoxLayout(FPnBild);
    pictureLayout->addWidget(
        NewButton("BtnBild", QStringLiteral("Bild-Infos"), FPnBild, [this] { PictureButtonClicked(); }));
    FCBRahmenAnBild = new TMyCheckBox(QStringLiteral("Rahmen an Bildgröße anpassen und Bild dabei ..."), FPnBild);
    FCBRahmenAnBild->setObjectName(QStringLiteral("CBRahmenAnBild"));
    pictureLayout->addWidget(FCBRahmenAnBild);
    connect(FCBRahmenAnBild, &TMyCheckBox::OnClick, this, [this] { PictureFitClicked(); });
    FPnBildAusr = NewFramePanel(FPnBild, "PnBildAusr");
    pictureLayout->addWidget(FPnBildAusr);
    TPageBuilder a(Binder(), FPnBildAusr, RangeLineEingegebene);
    FCBBildHAusr = a.Choice(
        "CBBildHAusr", QStringLiteral("... im Feld horizontal"),
        {{QStringLiteral("nach links verschieben"), 0},
         {QStringLiteral("zentrieren"), 1},
         {QStringLiteral("nach rechts verschieben"), 2}},
        [this] { return int(Frame().PictureHAlign); },
        [this](int align) { Frame().PictureHAlign = std::uint8_t(align); });
    FCBBildVAusr = a.Choice(
        "CBBildVAusr", QStringLiteral("... im Feld vertikal"),
        {{QStringLiteral("nach oben verschieben"), 0},
         {QStringLiteral("zentrieren"), 1},
         {QStringLiteral("nach unten verschieben"), 2}},
        [this] { return int(Frame().PictureVAlign); },
        [this](int align) { Frame().PictureVAlign = std::uint8_t(align); });
    // The fit box depends on the enabled state of this panel, so it is worked out again when the
    // panel changes. That reads the field's kind, hence the test for a field.
    connect(FPnBild, &TCustomZanPanel::OnChange, this, [this] {
        if (Field())
            UpdatePicturePanel();
    });
    FFraFuellung = new TFraFuellung3(page);
    FFraFuellung->setObjectName(QStringLiteral("FraFuellung"));
    FFraFuellung->setMinimumSize(260, 120);
    // The fill frame receives a pointer to the field's own fill in LoadControls, so nothing has to
    // be copied back here and the change only needs reporting.
    FFraFuellung->OnFillChange = [this](TFraFuellung3*) {
        if (!Binder().Loading())
            ChangedLive();
    };
    layout->addWidget(FFraFuellung);
    layout->addStretch(1);
}

void TDlgFeldRahmen::PreparePages()
{
    TFieldDialog::PreparePages();
}

void TDlgFeldRahmen::LoadControls()
{
    // The flag stays set until the method ends, because nearly every step below changes a control
    // whose handler would otherwise treat it as an edit.
    TLoadingScope loading(Binder().LoadingFlag());
    TFeldRahmen& frame = Frame();
    FFraFuellung->SetFill(&frame.Fill());
    FCBBildZeigen->SetChecked(frame.ShowPicture);
    FCBRahmenAnBild->SetChecked(frame.FitToPicture);
    // This has to come before UpdatePicturePanel, which reads the enabled state of the panel.
    FPnBild->SetEnabled(frame.ShowPicture);
    Binder().Load();
    // A kind outside the known range gets no active page and help context 0, which also keeps
    // KindHelp from being read past its end.
    FPCRahmen->SetActivePage(frame.Kind < FrameKindCount ? FPCRahmen->Page(frame.Kind) : nullptr);
    const int help = frame.Kind < FrameKindCount ? KindHelp[frame.Kind] : 0;
    SetHelpContext(FTSRahmenInfos, help);
    UpdateFillInnerBox();
    UpdatePicturePanel();
    // Starting from the first row keeps the selection made in a previously shown field from
    // carrying over. RefreshLineGrid then loads the row's controls through SelectLineRow.
    FLineRow = 0;
    RefreshLineGrid();
    FPatternRow = 0;
    RefreshPatternGrid();
    UpdatePictureFillControls();
    FMBBRaMuster->FolderPath = FillPatternDir;
    FMBBRaMuster->FillList();
    // With the selection cleared first, a texture that is not found leaves no entry chosen instead
    // of the one that happened to be current.
    FMBBRaMuster->List()->setCurrentIndex(-1);
    FMBBRaMuster->SelectTexture(frame.TextureName());
    frame.SetTextureName(FMBBRaMuster->GetTextureName());
    LoadSymbolControls();
}

void TDlgFeldRahmen::KindChanged()
{
    TCheckTabSheet* page = FPCRahmen->ActivePage();
    // There may be no active page, as after loading a field of unknown kind; the stored kind is
    // then left as it is.
    if (!page)
        return;
    Frame().Kind = std::uint8_t(page->PageIndex());
    SetHelpContext(FTSRahmenInfos, KindHelp[Frame().Kind]);
    SetHelpContext(this, KindHelp[Frame().Kind]);
    // This runs before ChangedLive because a switch to the picture band also sets FillInner, and
    // the report should cover both changes.
    UpdateFillInnerBox();
    UpdatePicturePanel();
    ChangedLive();
}

void TDlgFeldRahmen::UpdateFillInnerBox()
{
    if (Frame().Kind == raBilder) {
        // Ticked as by a click, so that the stored flag follows.
        FCBFuellInnen->SetChecked(true);
        // While the dialog loads, this assignment is skipped. When the user switches to this kind
        // the flag is set here even if the box was already ticked.
        if (!Binder().Loading())
            Frame().FillInner = true;
        FCBFuellInnen->setEnabled(false);
        return;
    }
    // Without the loading flag, SetChecked could be taken for a click and written back. The flag
    // shown is the stored one, so after a switch from the picture band to another kind the box is
    // still ticked, but can be changed again.
    TLoadingScope loading(Binder().LoadingFlag());
    FCBFuellInnen->SetChecked(Frame().FillInner);
    FCBFuellInnen->setEnabled(true);
}

void TDlgFeldRahmen::PictureShowClicked()
{
    if (Binder().Loading())
        return;
    Frame().ShowPicture = FCBBildZeigen->Checked();
    FPnBild->SetEnabled(Frame().ShowPicture);
    UpdatePicturePanel();
    // PictureButtonClicked calls ChangedLive itself, so the else branch avoids reporting the same
    // click twice.
    if (Frame().ShowPicture && Frame().Picture().IsEmpty())
        PictureButtonClicked();
    else
        ChangedLive();
}

// ChangedLive runs whatever the picture dialog returns. PictureShowClicked depends on this, since
// its new ShowPicture value must be reported even if no picture was chosen.
void TDlgFeldRahmen::PictureButtonClicked()
{
    TDlgBilder::Execute(Frame().Picture(), false);
    ChangedLive();
}

void TDlgFeldRahmen::PictureFitClicked()
{
    if (Binder().Loading())
        return;
    Frame().FitToPicture = FCBRahmenAnBild->Checked();
    UpdatePicturePanel();
    ChangedLive();
}

void TDlgFeldRahmen::UpdatePicturePanel()
{
    // The order matters: the next line reads the enabled state set here. For a symbol frame a
    // ticked fit box is greyed but keeps its tick, so the setting returns with another kind.
    FCBRahmenAnBild->setEnabled(FPnBild->Enabled() && Frame().Kind != raSymbole);
    FPnBildAusr->SetEnabled(FCBRahmenAnBild->isEnabled() && FCBRahmenAnBild->Checked());
}

void TDlgFeldRahmen::UpdatePictureFillControls()
{
    // The numbers are the values of the fill radio buttons: 1 is the colour and 2 the texture.
    // With 0, no fill, both controls are disabled.
    FCBBRaFarbe->SetEnabled(Frame().BandFill == 1);
    FMBBRaMuster->SetEnabled(Frame().BandFill == 2);
}

// --- line rows ----------------------------------------------------------------------------------

void TDlgFeldRahmen::RefreshLineGrid()
{
    const int count = int(Frame().LineRows.size());
    FDGLinien->SetRowCount(count + 1);
    FBtnLREntfernen->setEnabled(count >= 2);
    // With no rows, count - 1 would be -1, and std::clamp is undefined when the upper bound lies
    // below the lower one. The max makes the range 0 to 0, and SelectLineRow then returns at once.
    SelectLineRow(std::clamp(FLineRow, 0, std::max(0, count - 1)));
}

void TDlgFeldRahmen::SelectLineRow(int index)
{
    if (Frame().LineRows.empty())
        return;
    // A selection of the header row arrives as index -1 and ends up on the first row.
    FLineRow = std::clamp(index, 0, int(Frame().LineRows.size()) - 1);
    // FLineRow must be set before this, because the getters read whichever row LineRow() returns.
    FLineBinder.Load();
    FDGLinien->SetCurrent(FLineRow + 1);
}

void TDlgFeldRahmen::AddLineRow()
{
    // The vector changes first, since RefreshLineGrid takes the row count from it and then selects
    // the index returned here.
    FLineRow = AppendRow(Frame().LineRows, DefaultLineRow());
    RefreshLineGrid();
    ChangedLive();
}

void TDlgFeldRahmen::InsertLineRow()
{
    FLineRow = InsertRowAt(Frame().LineRows, FLineRow, DefaultLineRow());
    RefreshLineGrid();
    ChangedLive();
}

void TDlgFeldRahmen::RemoveLineRow()
{
    // The method is public, so the limit is checked here as well as through the button. It keeps
    // the last row, which LineRow needs.
    if (Frame().LineRows.size() < 2)
        return;
    FLineRow = RemoveRowAt(Frame().LineRows, FLineRow);
    RefreshLineGrid();
    ChangedLive();
}

void TDlgFeldRahmen::MoveLineRow(int fromGridRow, int toGridRow)
{
    const int moved = MoveGridRow(Frame().LineRows, fromGridRow, toGridRow);
    // A negative result means that no row was moved, so there is nothing to refresh or report.
    if (moved < 0)
        return;
    FLineRow = moved;
    RefreshLineGrid();
    ChangedLive();
}

void TDlgFeldRahmen::DrawLineCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) const
{
    const QPalette& pal = FDGLinien->palette();
    if (row == 0) {
        static const char* const heads[6] = {"", "Dicke", "Farbe", "Abstand", "Ecken", "Größe"};
        DrawGridText(painter, rect, QString::fromUtf8(heads[col]), Qt::AlignHCenter, pal.color(QPalette::ButtonText));
        return;
    }
    if (col == 0) {
        DrawGridText(painter, rect, QStringLiteral("Linie %1").arg(row), Qt::AlignLeft,
                     pal.color(QPalette::ButtonText));
        return;
    }
    // The grid can be painted while no field is attached, or with more rows than the field has.
    // The row - 1 below would then have no entry to point to.
    if (!Field() || row > int(Frame().LineRows.size()))
        return;
    const TRLinienInfo& line = Frame().LineRows[std::size_t(row - 1)];
    painter.fillRect(rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    switch (col) {
    case 1: DrawGridText(painter, rect, MmText(line.Thickness), Qt::AlignRight, text); break;
    case 2: DrawLineColourCell(painter, rect, line.Colour, line.Alpha); break;
    case 3: DrawGridText(painter, rect, MmText(line.Gap), Qt::AlignRight, text); break;
    case 4:
        DrawCornerSketch(painter, rect, line.CornerStyle, pal.color(selected ? QPalette::Highlight : QPalette::Base),
                         text);
        break;
    case 5: DrawGridText(painter, rect, MmText(line.CornerSize), Qt::AlignRight, text); break;
    default: break;
    }
}
