/*
 * Edits a pattern fill in place, in a frame that a single shared pop-up shows under the box that
 * opened it. ShowFor hands the frame a fill and a callback; SetPatternFill loads the controls from
 * it, and user changes then go into the fill and are reported through DoChange. FUpdating
 * separates the two directions: while it is set, Write and SetKindClick ignore what the controls
 * send. The fill belongs to the caller and has to stay alive while it is being edited. Changes to
 * the colour list go to the fill first, and the grid is brought into line before the report.
 */
#include "dialogs/fill/FrmPatternFill.h"

#include "controls/DlgColors.h"
#include "controls/ExpandBox.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/GPMusterBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "drawing/GPTextures.h"
#include "drawing/PatternFills.h"
#include "dialogs/fill/ColourGrid.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Holds the one pop-up. The QPointer turns null when the pop-up is destroyed, which also happens
// when the box it was last attached to is deleted with its child widgets; Instance then makes a
// new one.
QPointer<TFrmPatternFill>& ThePopup()
{
    static QPointer<TFrmPatternFill> popup;
    return popup;
}

} // namespace

// Asks for a colour and its opacity; both parameters carry the starting value in and the choice
// out. False means nothing was chosen, and the callers then leave the fill as it is. It is static,
// so replacing it affects every frame.
std::function<bool(TColor&, std::uint8_t&)> TFraPatternFill::ChooseColour = [](TColor& colour, std::uint8_t& alpha) {
    return TDlgColors::ExecuteAlpha(colour, alpha);
};

// --- the frame -----------------------------------------------------------------------------------

TFraPatternFill::TFraPatternFill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraPatternFill"));
    BuildControls();
}

TFraPatternFill::~TFraPatternFill() = default;

void TFraPatternFill::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FGBFuellung = new TZanGroupBox(QStringLiteral(" Füllung: "), this);
    FGBFuellung->setObjectName(QStringLiteral("GBFuellung"));
    outer->addWidget(FGBFuellung);
    auto* grid = new QGridLayout(FGBFuellung);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(1, 1);
    FRBKeine = new TMyRadioButton(QStringLiteral("Keine"), FGBFuellung);
    FRBKeine->setObjectName(QStringLiteral("RBKeine"));
    FRBKeine->setChecked(true);
    grid->addWidget(FRBKeine, 0, 0, 1, 2, Qt::AlignLeft);
    // The rows for gradient, texture and hatch start at grid row 1; the colour list goes on at row
    // 4.
    FRows.Build(FGBFuellung, grid, 1, 85);
    FRows.CBFarbe->setFixedHeight(26);
    // The picture choice is kept hidden; its handlers do nothing.
    FRBBild = new TMyRadioButton(QStringLiteral("Bild:"), FGBFuellung);
    FRBBild->setObjectName(QStringLiteral("RBBild"));
    FRBBild->hide();
    FBtnBild = new TImgButton(FGBFuellung);
    FBtnBild->setObjectName(QStringLiteral("BtnBild"));
    FBtnBild->setText(QStringLiteral("Bild-Infos"));
    FBtnBild->hide();
    FRBMehrfarbig = new TMyRadioButton(QStringLiteral("einfarbig mit wechelnden Farben:"), FGBFuellung);
    FRBMehrfarbig->setObjectName(QStringLiteral("RBMehrfarbig"));
    grid->addWidget(FRBMehrfarbig, 4, 0, 1, 2, Qt::AlignLeft);
    BuildColourList();
    grid->addWidget(FPnMehrfarbig, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);

    FCBExtInfo1 = new QCheckBox(FGBFuellung);
    FCBExtInfo1->setObjectName(QStringLiteral("CBExtInfo1"));
    FCBExtInfo1->hide();
    FCBExtInfo2 = new QCheckBox(FGBFuellung);
    FCBExtInfo2->setObjectName(QStringLiteral("CBExtInfo2"));
    FCBExtInfo2->hide();
    auto* ext = new QHBoxLayout;
    ext->addWidget(FCBExtInfo1);
    ext->addWidget(FCBExtInfo2);
    ext->addStretch(1);
    grid->addLayout(ext, 7, 0, 1, 2);

    // The position in this list becomes the number that SetKindClick casts to TPatternFillKind.
    // The order must therefore follow that enumeration, or a click would store another kind than
    // KindButton shows.
    int kind = 0;
    for (TMyRadioButton* radio : {FRBKeine, FRows.RBFarbe, FRows.RBMuster, FRows.RBSchraffur, FRBMehrfarbig}) {
        connect(radio, &TMyRadioButton::OnClick, this, [this, kind] { SetKindClick(kind); });
        ++kind;
    }
    // Functions are passed in place of pointers because FFill changes with every SetPatternFill
    // and can be null. Writes go through Write, so these rows obey the same updating guard as the
    // other controls.
    FRows.Connect(this,
                  {[this] { return FFill ? &FFill->Blend : nullptr; },
                   [this] { return FFill ? &FFill->Texture : nullptr; },
                   [this] { return FFill ? &FFill->Hatch : nullptr; }},
                  [this](const std::function<void()>& write) { Write(write); });
    connect(FGBFuellung, &TZanGroupBox::OnChange, this, [this] {
        const bool enabled = FGBFuellung->Enabled();
        FRows.Enable(enabled);
        FPnMehrfarbig->SetEnabled(enabled && FRBMehrfarbig->isChecked());
    });
    // The frame attaches no meaning to the two boxes. The empty write only reports the change, and
    // the receiver of the callback reads their state itself.
    for (QCheckBox* box : {FCBExtInfo1, FCBExtInfo2})
        connect(box, &QCheckBox::clicked, this, [this] { Write([] {}); });
}

void TFraPatternFill::BuildColourList()
{
    FPnMehrfarbig = new TZanPanel(FGBFuellung);
    FPnMehrfarbig->setObjectName(QStringLiteral("PnMehrfarbig"));
    FPnMehrfarbig->SetBevelOuter(bvNone);
    auto* column = new QVBoxLayout(FPnMehrfarbig);
    column->setContentsMargins(18, 0, 0, 0);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählte Farbe:"), FPnMehrfarbig));
    FCBCurrentColor = new TZanColorBox(FPnMehrfarbig);
    FCBCurrentColor->setObjectName(QStringLiteral("CBCurrentColor"));
    FCBCurrentColor->setFixedSize(60, 24);
    // Setting changed to false tells the colour box that it has no new colour to take over.
    // CBCurrentColorBtnClick asks for the colour and updates the fill, the grid and this box
    // together.
    FCBCurrentColor->OnBtnClick = [this](QObject*, TColor&, std::uint8_t&, bool& changed) {
        changed = false;
        CBCurrentColorBtnClick();
    };
    top->addWidget(FCBCurrentColor);
    top->addStretch(1);
    auto button = [this, top](const char* name, TImgButtonKind kind, const QString& hint) {
        auto* b = new TImgSpeedBtn(FPnMehrfarbig);
        b->setObjectName(QLatin1String(name));
        b->SetKind(kind);
        b->setToolTip(hint);
        b->setFixedSize(25, 25);
        top->addWidget(b);
        return b;
    };
    FBtnColorAppend = button("BtnColorAppend", bkNew, QStringLiteral("Hinzufügen einer weiteren Farbe"));
    FBtnColorInsert = button("BtnColorInsert", bkArrowDown,
                             QStringLiteral("Fügt eine weitere Farbe\r\nan der aktuelle Position ein."));
    FBtnColorDelete = button("BtnColorDelete", bkDelete, QStringLiteral("Entfernt die aktuelle Farbe"));

    FDGColors = new TColourGrid(FPnMehrfarbig);
    FDGColors->setObjectName(QStringLiteral("DGColors"));
    column->addWidget(FDGColors);
    FCBRandom = new QCheckBox(QStringLiteral("Zufällig Reihenfolge"), FPnMehrfarbig);
    FCBRandom->setObjectName(QStringLiteral("CBRandom"));
    column->addWidget(FCBRandom);
    FPnExtColor = new TZanPanel(FPnMehrfarbig);
    FPnExtColor->setObjectName(QStringLiteral("PnExtColor"));
    FPnExtColor->SetBevelOuter(bvNone);
    auto* ext = new QHBoxLayout(FPnExtColor);
    ext->setContentsMargins(0, 0, 0, 0);
    FLbExtColor = new QLabel(FPnExtColor);
    FLbExtColor->setObjectName(QStringLiteral("LbExtColor"));
    FCBExtColor = new TZanColorBox(FPnExtColor);
    FCBExtColor->setObjectName(QStringLiteral("CBExtColor"));
    FCBExtColor->setFixedSize(60, 24);
    FCBExtColor->OnBtnClick = ColorChooser();
    ext->addWidget(FLbExtColor);
    ext->addWidget(FCBExtColor);
    ext->addStretch(1);
    column->addWidget(FPnExtColor);

    // Refilling the grid also moves its current cell, which must not count as a selection by the
    // user. Qt reports column -1 when no cell is current.
    connect(FDGColors, &QTableWidget::currentCellChanged, this, [this](int, int column, int, int) {
        if (!FUpdating && column >= 0)
            SelectColumn(column);
    });
    connect(FDGColors, &TColourGrid::ColumnDragged, this, [this](int from, int to) { ColumnMoved(from, to); });
    connect(FDGColors, &QTableWidget::cellDoubleClicked, this, [this] { CBCurrentColorBtnClick(); });
    connect(FBtnColorAppend, &TCustomSpeedBtn::OnClick, this, [this] { BtnColorAppendClick(); });
    connect(FBtnColorInsert, &TCustomSpeedBtn::OnClick, this, [this] { BtnColorInsertClick(); });
    connect(FBtnColorDelete, &TCustomSpeedBtn::OnClick, this, [this] { BtnColorDeleteClick(); });
    connect(FCBCurrentColor, &TZanColorBox::OnChanged, this, [this] { Write([] {}); });
    // FFill needs no check inside the function, because Write returns before running it when there
    // is no fill.
    connect(FCBRandom, &QCheckBox::clicked, this,
            [this] { Write([this] { FFill->RandomOrder = FCBRandom->isChecked(); }); });
    // The extra colour is not part of the fill. It stays in its box, and the change is only
    // reported, so that the owner can fetch it.
    connect(FCBExtColor, &TZanColorBox::OnChanged, this, [this] { Write([] {}); });
}

// Translates a stored kind back into its radio button. A kind without a button gives nullptr, and
// SetPatternFill then leaves the present choice standing.
TMyRadioButton* TFraPatternFill::KindButton(int kind) const
{
    switch (kind) {
    case pfkNone: return FRBKeine;
    case pfkGradient: return FRows.RBFarbe;
    case pfkTexture: return FRows.RBMuster;
    case pfkHatch: return FRows.RBSchraffur;
    case pfkColorList: return FRBMehrfarbig;
    default: return nullptr;
    }
}

// Loads a fill, or null to show "Keine" with an empty colour grid. The updating flag covers the
// whole method, so setting the controls does not write back or report. The radio button is checked
// before UpdateControls, which reads it to decide whether the colour list is enabled.
void TFraPatternFill::SetPatternFill(TPatternFill* fill)
{
    TLoadingScope updating(FUpdating);
    FFill = fill;
    const int kind = fill ? fill->Kind : pfkNone;
    if (TMyRadioButton* radio = KindButton(kind)) {
        radio->setChecked(true);
        if (radio->isVisible())
            radio->setFocus();
    }
    UpdateControls(FGBFuellung->Enabled());
    if (fill) {
        FRows.ShowBlend(fill->Blend);
        FRows.ShowTexture(QString());
        FRows.MBMuster->SelectTextureObject(fill->Texture);
        FRows.ShowHatch(fill->Hatch);
        FCBRandom->setChecked(fill->RandomOrder);
    }
    FillGrid(0);
    // Hidden again at every load, so that options of one box do not show up for the next. Whoever
    // needs them has to show them after this call.
    FCBExtInfo1->hide();
    FCBExtInfo2->hide();
}

// Rebuilds the grid from the fill and makes the given column current; used after loading and after
// each change in the number or order of colours.
void TFraPatternFill::FillGrid(int current)
{
    TLoadingScope updating(FUpdating);
    FDGColors->SetColours(FFill ? FFill->ColorList() : TGPColors{}, current);
    // The column is read back from the grid because the wanted one may no longer exist: after
    // deleting the last of four colours, current is 3 while the columns run from 0 to 2.
    if (FFill && FFill->ColorCount() > 0)
        FCBCurrentColor->SetARGB(FFill->GetColor(FDGColors->currentColumn()));
    UpdateDeleteButton();
}

void TFraPatternFill::UpdateControls(bool enabled)
{
    FGBFuellung->SetEnabled(enabled);
    FRows.Enable(enabled);
    // The colour list needs two conditions, an enabled group and its own kind being chosen. Every
    // change of kind has to pass through here for that reason.
    FPnMehrfarbig->SetEnabled(enabled && FRBMehrfarbig->isChecked());
}

void TFraPatternFill::DoChange()
{
    if (OnPatternFillChange)
        OnPatternFillChange(this);
}

// The common gate for changes made in the controls: it drops them while loading or without a fill,
// otherwise writes first and then reports once. The receiver therefore finds the new value in the
// fill.
void TFraPatternFill::Write(const std::function<void()>& write)
{
    if (FUpdating || !FFill)
        return;
    write();
    DoChange();
}

void TFraPatternFill::UpdateDeleteButton()
{
    // A colour list keeps at least two colours: with three the button is enabled, with two it is
    // not. BtnColorDeleteClick tests the same limit and has to change along with this.
    FBtnColorDelete->setEnabled(FFill && FFill->ColorCount() > 2);
}

void TFraPatternFill::AdjustGridRows()
{
    FDGColors->AdjustRows();
}

// Gives -1 when the grid has no current cell; callers that use it as an index have to allow for
// that.
int TFraPatternFill::CurrentColumn() const
{
    return FDGColors->currentColumn();
}

void TFraPatternFill::SetKindClick(int kind)
{
    if (FUpdating || !FFill)
        return;
    FFill->Kind = TPatternFillKind(kind);
    // The fill may hold no texture, or another one than the box displays, so the one now selected
    // is taken over. The settings of the other kinds stay in the fill and are there again when the
    // user switches back.
    if (kind == pfkTexture)
        FFill->Texture = FRows.MBMuster->GetTexture();
    UpdateControls(FGBFuellung->Enabled());
    DoChange();
}

void TFraPatternFill::SelectColumn(int column)
{
    if (FFill && column >= 0 && column < FFill->ColorCount()) {
        // Picking a column only shows its colour. The flag keeps the colour box from reporting
        // this as a change of the fill.
        TLoadingScope updating(FUpdating);
        FCBCurrentColor->SetARGB(FFill->GetColor(column));
    }
    FDGColors->viewport()->update();
}

void TFraPatternFill::ColumnMoved(int from, int to)
{
    if (!FFill)
        return;
    // The grid is rebuilt from the fill and not from its own dragged columns, so both hold the
    // same order. The target column becomes current, which keeps the dragged colour selected.
    FFill->MoveColor(from, to);
    FillGrid(to);
    DoChange();
}

void TFraPatternFill::AddChosenColour(bool insert)
{
    if (!FFill)
        return;
    // The colour dialog starts from opaque black.
    TColor colour = clBlack;
    std::uint8_t alpha = 255;
    if (!ChooseColour(colour, alpha))
        return;
    // With three colours and column 1 current, insert puts the new one at 1, before the current
    // colour, and append puts it at 3. Without a current column insert uses 0. Either way the new
    // colour becomes the current one.
    const int at = insert ? std::max(CurrentColumn(), 0) : FFill->ColorCount();
    FFill->InsertColor(at, MakeARGB(alpha, colour));
    FillGrid(at);
    DoChange();
}

void TFraPatternFill::BtnColorAppendClick()
{
    AddChosenColour(false);
}

void TFraPatternFill::BtnColorInsertClick()
{
    AddChosenColour(true);
}

void TFraPatternFill::BtnColorDeleteClick()
{
    if (!FFill || FFill->ColorCount() <= 2)
        return;
    const int at = CurrentColumn();
    FFill->DeleteColor(at);
    // The same index is asked for again, so the colour that followed the deleted one becomes
    // current.
    FillGrid(at);
    DoChange();
}

// Reached from the colour box and from a double click in the grid. It leaves without asking when
// no column stands for a colour of the fill.
void TFraPatternFill::CBCurrentColorBtnClick()
{
    if (!FFill)
        return;
    const int at = CurrentColumn();
    if (at < 0 || at >= FFill->ColorCount())
        return;
    TColor colour;
    std::uint8_t alpha;
    SplitARGB(FFill->GetColor(at), alpha, colour);
    if (!ChooseColour(colour, alpha))
        return;
    FFill->SetColor(at, MakeARGB(alpha, colour));
    {
        // Only the one cell and the colour box are updated, so the grid keeps its selection. The
        // scope ends before DoChange, so that the callback runs with the flag released.
        TLoadingScope updating(FUpdating);
        FCBCurrentColor->SetARGB(FFill->GetColor(at));
        FDGColors->item(0, at)->setData(Qt::UserRole, uint(FFill->GetColor(at)));
    }
    DoChange();
}

// --- the pop-up ----------------------------------------------------------------------------------

TFrmPatternFill::TFrmPatternFill(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmPatternFill"));
    setWindowTitle(QStringLiteral("FrmPatternFill"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    FFrame = new TFraPatternFill(this);
    FFrame->setObjectName(QStringLiteral("FraPatternFill1"));
    layout->addWidget(FFrame);
    setFixedSize(ClientWidth, 306);
}

TFrmPatternFill::~TFrmPatternFill() = default;

// Creates the pop-up on first use, without a parent; ShowFor attaches it to a box. The pointer
// should be fetched anew each time and not kept, since the pop-up can be destroyed along with that
// box.
TFrmPatternFill* TFrmPatternFill::Instance()
{
    if (!ThePopup())
        ThePopup() = new TFrmPatternFill;
    return ThePopup();
}

// Lets callers ask for the pop-up without creating it, which Instance would do.
bool TFrmPatternFill::Exists()
{
    return bool(ThePopup());
}

// Does nothing when there is no pop-up. The QPointer clears itself on deletion, so a later
// Instance starts afresh.
void TFrmPatternFill::FreeInstance()
{
    delete ThePopup().data();
}

void TFrmPatternFill::ShowFor(TExpandBox* box, TPatternFill* fill, TFraPatternFill::TChange callback,
                              bool withColourList, const QString& extColorCaption)
{
    // The box is the pop-up's opener: the pop-up belongs to the box's window, and F1 in it asks
    // the box for help (the page of the dialog that opened it).
    if (box && parentWidget() != box)
        setParent(box, windowFlags());
    FBox = box;
    FFrame->OnPatternFillChange = std::move(callback);
    // Loading comes after the callback is set, but the updating flag keeps it from being called.
    // It also hides the extra check boxes, which the opener may show once ShowFor has returned.
    FFrame->SetPatternFill(fill);
    int height = 136;
    FFrame->KindButton(pfkColorList)->setVisible(withColourList);
    FFrame->ColourPanel()->setVisible(withColourList);
    if (withColourList) {
        // Null and empty differ here: a null caption hides the extra colour row, an empty one
        // shows it without text. The row adds 31 pixels, taking the panel from 124 to 155 and the
        // window from 275 to 306.
        const bool ext = !extColorCaption.isNull();
        FFrame->ExtColorPanel()->setVisible(ext);
        if (ext)
            FFrame->ExtColorLabel()->setText(extColorCaption);
        FFrame->ColourPanel()->setFixedHeight(ext ? 155 : 124);
        height = ext ? 306 : 275;
    }
    // The size is fixed before the position is worked out, because the test against the screen
    // edge uses width().
    setFixedSize(ClientWidth, height);
    // Under the box; right-aligned with it where the pop-up would leave the screen.
    QPoint at = box ? box->mapToGlobal(QPoint(0, box->height())) : QPoint(0, 0);
    const QScreen* screen = box && box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    // On a screen 1920 wide, a pop-up of 300 under a box at 1780 would end at 2080. With a box 120
    // wide it moves to 1900 - 300 = 1600, so that the right edges meet. The + 1 is needed because
    // right() is the last pixel inside.
    if (box && screen && at.x() + width() > screen->geometry().right() + 1)
        at.setX(box->mapToGlobal(QPoint(box->width(), 0)).x() - width());
    move(at);
    show();
    // Comes after show(), when the layout has given the grid its real size.
    FFrame->AdjustGridRows();
}

// Holds the frame's updating flag across several calls from outside. It does not count: a second
// true changes nothing, and one false ends it. Each true needs its false, also on failure, or the
// frame goes on ignoring the user.
void TFrmPatternFill::SetUpdating(bool value)
{
    if (value && !FUpdatingScope)
        FUpdatingScope = std::make_unique<TLoadingScope>(FFrame->UpdatingFlag());
    else if (!value)
        FUpdatingScope.reset();
}

void TFrmPatternFill::FormDeactivate()
{
    hide();
}

void TFrmPatternFill::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The thin border of the pop-up window.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    // A one pixel pen draws drawRect one pixel wider and higher than the rectangle, so without the
    // -1 the right and bottom lines would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Qt also closes a pop-up by itself on a click outside, without FormDeactivate. Telling the box
// from here covers both ways.
void TFrmPatternFill::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (FBox)
        FBox->CloseIfMouseOutside();
}
