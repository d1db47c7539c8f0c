/*
 * Edits a line's width, dash style, caps, position, two fills and stripes, together with the
 * switch for the whole outline. LoadLine binds the caller's TLineInfo and fills the controls while
 * FLoading is set; later edits go straight into that line, mostly through Write, and end in
 * OnChange. Both fill pages share one builder and one set of handlers, with FillOf choosing the
 * fill that belongs to a page. The row at an index of FRows shows the stripe of the same index, so
 * each change to the stripes is followed by loading the rows again.
 */
#include "dialogs/common/FraRahmen3.h"

#include "base/Basics.h"
#include "controls/CheckPageControl.h"
#include "controls/CustomInput.h"
#include "controls/DataComboBox.h"
#include "controls/GPHatchStyleBox.h"
#include "controls/GPMusterBox.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/SpeedBtn.h"
#include "controls/ZanColorBox.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/FraMultiLine.h"
#include "drawing/GPExtPen.h"
#include "drawing/GdiPStuff.h"
#include "drawing/LineInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The end of a thick line: flat (0), round (2) or pointed (3), ending at the right.
void DrawCap(QPainter& painter, const QRectF& r, const QColor& colour, int cap)
{
    // The body stops half a line height before the right side and the cap fills the rest, so all
    // three shapes end at the same x. For a rectangle 30 wide and 20 high from x = 0, h is 12, the
    // body ends at 24 and the cap reaches 30.
    const double h = r.height() * 0.6, top = r.center().y() - h / 2, end = r.right() - h / 2;
    QPainterPath path;
    path.addRect(QRectF(r.left(), top, end - r.left(), h));
    if (cap == 2)
        path.addEllipse(QRectF(end - h / 2, top, h, h));
    else if (cap == 3)
        path.addPolygon(QPolygonF({QPointF(end, top), QPointF(end + h / 2, r.center().y()), QPointF(end, top + h)}));
    else
        path.addRect(QRectF(end, top, h / 2, h));
    // The round cap overlaps the body by half its circle. With the path's default odd-even rule
    // that overlap would stay unpainted; simplified() merges the parts into one outline.
    painter.fillPath(path.simplified(), colour);
}

// A thick line against the field's edge (red): centred on it, inside or outside.
void DrawPosition(QPainter& painter, const QRectF& r, const QColor& colour, int position)
{
    // For a rectangle 20 wide from x = 0 the edge is at 10 and the line is 8 wide: position 0
    // covers 6 to 14, position 1 covers 10 to 18 and position 2 covers 2 to 10.
    const double edge = r.center().x(), w = r.width() * 0.4;
    const double left = position == 0 ? edge - w / 2 : position == 1 ? edge : edge - w;
    painter.fillRect(QRectF(left, r.top(), w, r.height()), colour);
    painter.setPen(QPen(QColor(Qt::red), 1.0));
    painter.drawLine(QPointF(edge, r.top() - 2), QPointF(edge, r.bottom() + 2));
    painter.setPen(QPen(colour, 1.0));
    // The thin line stands on the side that the thick one leaves free: left for position 1, right
    // for position 2. Position 0 uses the right as well.
    painter.drawLine(QPointF(position == 1 ? r.left() : r.right(), r.top()),
                     QPointF(position == 1 ? r.left() : r.right(), r.bottom()));
}

// DashCap values in button order: flat, pointed, round. The name and hint arrays in BuildControls
// follow the same order, so the three have to be changed together.
constexpr int CapValues[3] = {0, 3, 2};
// Here value and index are equal, and LinePosButton relies on it by using the position as the
// index.
constexpr int PositionValues[3] = {0, 1, 2};

TZanColorBox* NewColorBox(QWidget* parent, const QString& name)
{
    auto* box = new TZanColorBox(parent);
    box->setObjectName(name);
    box->setFixedSize(60, 26);
    box->OnBtnClick = ColorChooser();
    return box;
}

} // namespace

TFraRahmen3::TFraRahmen3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraRahmen3"));
    BuildControls();
}

TFraRahmen3::~TFraRahmen3() = default;

void TFraRahmen3::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FCPRahmen = new TZanCheckPanel(this);
    FCPRahmen->setObjectName(QStringLiteral("CPRahmen"));
    FCPRahmen->SetCaption(QStringLiteral("Rahmen:"));
    outer->addWidget(FCPRahmen);
    auto* column = new QVBoxLayout(FCPRahmen);
    column->setContentsMargins(8, 22, 8, 8);

    // Thickness, dash style, dash caps, line position.
    auto* top = new QHBoxLayout;
    FFIDicke = new TFloatInput(FCPRahmen);
    FFIDicke->setObjectName(QStringLiteral("FIDicke"));
    FFIDicke->SetPrecision(1);
    FFIDicke->SetMin(0.1);
    FFIDicke->SetMax(20.0);
    FFIDicke->SetIncrement(0.1);
    FFIDicke->setFixedSize(76, 22);
    InstallRangeMessage(FFIDicke, RangeLineEingegeben);
    top->addWidget(new QLabel(QStringLiteral("Dicke:"), FCPRahmen));
    top->addWidget(FFIDicke);
    top->addWidget(new QLabel(QStringLiteral("mm"), FCPRahmen));
    FCBDashStyle = new TDataComboBox(FCPRahmen);
    FCBDashStyle->setObjectName(QStringLiteral("CBDashStyle"));
    FCBDashStyle->SetStyle(csOwnerDrawFixed);
    FCBDashStyle->SetItemHeight(18);
    // The style is stored as the item's value; drawing and the change handler read that value and
    // not the text.
    for (int style = 0; style <= MaxDashStyle; ++style)
        FCBDashStyle->AddItem(QStringLiteral("ds%1").arg(style), style);
    FCBDashStyle->OnDrawItem = [this](QObject*, QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state) {
        if (index >= 0)
            DrawDashItem(canvas, int(FCBDashStyle->ItemObject(index)), rect, state & odSelected);
    };
    FCBDashStyle->setMinimumWidth(110);
    top->addWidget(FCBDashStyle);
    FPnDashCaps = new TZanPanel(FCPRahmen);
    FPnDashCaps->setObjectName(QStringLiteral("PnDashCaps"));
    FPnDashCaps->SetBevelOuter(bvNone);
    auto* caps = new QHBoxLayout(FPnDashCaps);
    caps->setContentsMargins(0, 0, 0, 0);
    caps->setSpacing(0);
    const char* capNames[3] = {"BtnDashCapNormal", "BtnDashCapTriangle", "BtnDashCapRound"};
    const char16_t* capHints[3] = {u"Gerade Enden", u"Spitze Enden", u"Runde Enden"};
    for (int i = 0; i < 3; ++i) {
        // A copy for each pass, because the lambdas run long after the loop and must keep their
        // own value.
        const int cap = CapValues[i];
        auto* button = new TPictureSpeedBtn(
            capNames[i], QString::fromUtf16(capHints[i]),
            [cap](QPainter& p, const QRectF& r, const QColor& c) { DrawCap(p, r, c, cap); }, FPnDashCaps);
        connect(button, &TCustomSpeedBtn::OnClick, this, [this, cap] { Write([this, cap] { FLine->DashCap = cap; }); });
        caps->addWidget(button);
        // Pushed in the order of CapValues, by which DashCapButton finds the button again.
        FCapButtons.push_back(button);
    }
    top->addWidget(FPnDashCaps);
    FPnLinePos = new TZanPanel(FCPRahmen);
    FPnLinePos->setObjectName(QStringLiteral("PnLinePos"));
    FPnLinePos->SetBevelOuter(bvNone);
    auto* positions = new QHBoxLayout(FPnLinePos);
    positions->setContentsMargins(0, 0, 0, 0);
    positions->setSpacing(0);
    const char* posNames[3] = {"BtnLinePosCenter", "BtnLinePosInner", "BtnLinePosOuter"};
    const char16_t* posHints[3] = {u"Linie mittig auf dem Rand", u"Linie innerhalb des Randes",
                                   u"Linie außerhalb des Randes"};
    for (int i = 0; i < 3; ++i) {
        const int position = PositionValues[i];
        auto* button = new TPictureSpeedBtn(
            posNames[i], QString::fromUtf16(posHints[i]),
            [position](QPainter& p, const QRectF& r, const QColor& c) { DrawPosition(p, r, c, position); }, FPnLinePos);
        connect(button, &TCustomSpeedBtn::OnClick, this,
                [this, position] { Write([this, position] { FLine->Alignment = std::uint8_t(position); }); });
        positions->addWidget(button);
        FPosButtons.push_back(button);
    }
    top->addWidget(FPnLinePos);
    top->addStretch(1);
    column->addLayout(top);

    // The three check pages.
    FCPCRahmen = new TCheckPageControl(FCPRahmen);
    FCPCRahmen->setObjectName(QStringLiteral("CPCRahmen"));
    column->addWidget(FCPCRahmen, 1);
    // The pages are handed over by reference and their handlers keep the address, so both
    // TFillPage objects have to stay in place as long as the controls live.
    BuildFillPage(FLinePage, false);
    BuildFillPage(FGapPage, true);

    FTSMultiLines = new TCheckTabSheet(FCPCRahmen);
    FTSMultiLines->setObjectName(QStringLiteral("TSMultiLines"));
    FTSMultiLines->SetCaption(QStringLiteral("Überlagerte Linien"));
    FTSMultiLines->SetPageControl(FCPCRahmen);
    auto* stripes = new QVBoxLayout(FTSMultiLines);
    FSBMultiLines = new QScrollArea(FTSMultiLines);
    FSBMultiLines->setObjectName(QStringLiteral("SBMultiLines"));
    FSBMultiLines->setWidgetResizable(true);
    FRowHost = new QWidget;
    auto* rows = new QVBoxLayout(FRowHost);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The stretch stays behind the rows, which CreateRow inserts before it by index, and so holds
    // a short list at the top.
    rows->addStretch(1);
    FSBMultiLines->setWidget(FRowHost);
    FSBMultiLines->setMinimumHeight(3 * TFraMultiLine::RowHeight + 4);
    stripes->addWidget(FSBMultiLines, 1);
    FImgButton1 = new TImgButton(FTSMultiLines);
    FImgButton1->setObjectName(QStringLiteral("ImgButton1"));
    FImgButton1->SetKind(bkNew);
    FImgButton1->SetDefaultImages(true);
    FImgButton1->setText(QStringLiteral("Linie hinzufügen"));
    stripes->addWidget(FImgButton1, 0, Qt::AlignLeft);
    FCPCRahmen->SetActivePage(FLinePage.Page);

    // Handlers.
    connect(FCPRahmen, &TZanCheckPanel::OnChecked, this, [this] {
        if (FLoading)
            return;
        // The outline switch is kept in FOutline and not written into the line, so this handler
        // needs no bound line and does not go through Write.
        FOutline = FCPRahmen->Checked();
        if (FOutline)
            ApplyInnerEnabling();
        if (OnChange)
            OnChange();
    });
    // FShownWidth holds the value last seen in the input, so a signal without a new value leaves
    // the line's width as it is. The input shows a tenth of the stored number: 2.5 entered here is
    // written as 25.
    connect(FFIDicke, &TCustomInput::OnChangeValue, this, [this] {
        if (!FLine || FFIDicke->Value() == FShownWidth)
            return;
        FShownWidth = FFIDicke->Value();
        Write([this] { FLine->Width = float(FShownWidth * 10); });
    });
    // Does by hand what Write does, because the gap page has to be shown or hidden between writing
    // the style and reporting it. Style 0 has no gap page.
    connect(FCBDashStyle, &TMyComboBox::OnChange, this, [this] {
        if (FLoading || !FLine)
            return;
        FLine->DashStyle = std::uint8_t(FCBDashStyle->GetValue());
        ShowGapPage(FLine->DashStyle != 0);
        if (OnChange)
            OnChange();
    });
    connect(FTSMultiLines, &TCheckTabSheet::OnClickCheck, this,
            [this] { Write([this] { FLine->Compound = FTSMultiLines->Checked(); }); });
    connect(FImgButton1, &QPushButton::clicked, this, [this] { AddRow(); });
}

// gap decides only names and captions. Which fill the page edits follows from the page's address
// in FillOf, so passing a page with the wrong flag would mislabel it without changing its target.
void TFraRahmen3::BuildFillPage(TFillPage& page, bool gap)
{
    const QString p = gap ? QStringLiteral("I") : QStringLiteral("F");
    page.Page = new TCheckTabSheet(FCPCRahmen);
    page.Page->setObjectName(gap ? QStringLiteral("TSInverse") : QStringLiteral("TSFuellung"));
    page.Page->SetCaption(gap ? QStringLiteral("Inverse Füllung") : QStringLiteral("Linienfüllung"));
    page.Page->SetPageControl(FCPCRahmen);
    auto* grid = new QGridLayout(page.Page);
    page.RBVerlauf = new TMyRadioButton(QStringLiteral("Farbverlauf:"), page.Page);
    page.RBVerlauf->setObjectName("RB" + p + "Verlauf");
    page.Verlauf = new TColorBlend(page.Page);
    page.Verlauf->setObjectName("CB" + p + "Verlauf");
    page.Verlauf->setFixedHeight(34);
    page.Verlauf->setMinimumWidth(241);
    ChooseBlendColors(page.Verlauf);
    page.RBMuster = new TMyRadioButton(QStringLiteral("Textur:"), page.Page);
    page.RBMuster->setObjectName("RB" + p + "Muster");
    page.Muster = new TGPMusterBox(page.Page);
    page.Muster->setObjectName("MB" + p + "Muster");
    page.Muster->SetAutoLoad(true);
    page.RBSchraffur = new TMyRadioButton(QStringLiteral("Schraffur:"), page.Page);
    page.RBSchraffur->setObjectName("RB" + p + "Schraffur");
    page.PnSchraffur = new TZanPanel(page.Page);
    page.PnSchraffur->setObjectName("Pn" + p + "Schraffur");
    page.PnSchraffur->SetBevelOuter(bvNone);
    auto* hatch = new QHBoxLayout(page.PnSchraffur);
    hatch->setContentsMargins(0, 0, 0, 0);
    page.Schraffur = new TGPHatchStyleBox(page.PnSchraffur);
    page.Schraffur->setObjectName("CB" + p + "Schraffur");
    page.Schraffur->setMinimumWidth(100);
    page.VGFarbe = NewColorBox(page.PnSchraffur, "CB" + p + "VGFarbe");
    page.HGFarbe = NewColorBox(page.PnSchraffur, "CB" + p + "HGFarbe");
    hatch->addWidget(page.Schraffur, 1);
    hatch->addWidget(new QLabel(QStringLiteral("Vordergrund:"), page.PnSchraffur));
    hatch->addWidget(page.VGFarbe);
    hatch->addWidget(new QLabel(QStringLiteral("Hintergrund:"), page.PnSchraffur));
    hatch->addWidget(page.HGFarbe);
    grid->addWidget(page.RBVerlauf, 0, 0);
    grid->addWidget(page.Verlauf, 0, 1);
    grid->addWidget(page.RBMuster, 1, 0);
    grid->addWidget(page.Muster, 1, 1);
    grid->addWidget(page.RBSchraffur, 2, 0);
    grid->addWidget(page.PnSchraffur, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    TFillPage* self = &page;
    // The page's check box and the three radio buttons share one handler, which reads the whole
    // state of the page and so need not know which of them was clicked.
    connect(page.Page, &TCheckTabSheet::OnClickCheck, this, [this, self] { FillPageClicked(*self); });
    for (TMyRadioButton* radio : {page.RBVerlauf, page.RBMuster, page.RBSchraffur})
        connect(radio, &TMyRadioButton::OnClick, this, [this, self] { FillPageClicked(*self); });
    // The blend is read straight into the fill's own Blend; the other kinds' settings are not
    // touched.
    connect(page.Verlauf, &TColorBlend::OnChange, this,
            [this, self] { Write([this, self] { self->Verlauf->GetBlendInfo(FillOf(*self).Blending().Blend); }); });
    connect(page.Muster, &TGPMusterBox::OnChange, this,
            [this, self] { Write([this, self] { FillOf(*self).Texture().Texture = self->Muster->GetTexture(); }); });
    // activated comes from a choice by the user and not from a selection set by code, so loading a
    // hatch does not raise it.
    connect(page.Schraffur, &QComboBox::activated, this, [this, self] {
        Write([this, self] { FillOf(*self).Hatch().Hatch.Style = self->Schraffur->HatchStyle(); });
    });
    // The style box gets the colour outside Write, so it follows the colour box even when Write
    // refuses, during loading or without a line.
    connect(page.VGFarbe, &TZanColorBox::OnChanged, this, [this, self] {
        self->Schraffur->SetForeARGB(self->VGFarbe->GetARGB());
        Write([this, self] { FillOf(*self).Hatch().Hatch.Foreground = self->VGFarbe->GetARGB(); });
    });
    connect(page.HGFarbe, &TZanColorBox::OnChanged, this, [this, self] {
        self->Schraffur->SetBackARGB(self->HGFarbe->GetARGB());
        Write([this, self] { FillOf(*self).Hatch().Hatch.Background = self->HGFarbe->GetARGB(); });
    });
}

// Tells the pages apart by address: a copy of FGapPage would be taken for the line page. FLine
// must be bound, which holds for the handlers because they call this inside Write.
TFillLine& TFraRahmen3::FillOf(const TFillPage& page) const
{
    return &page == &FGapPage ? FLine->GapFill() : FLine->LineFill();
}

// Does nothing while loading or without a line, so the functions passed in may use FLine
// unchecked. The value is in the line before OnChange fires.
void TFraRahmen3::Write(const std::function<void()>& write)
{
    if (FLoading || !FLine)
        return;
    write();
    if (OnChange)
        OnChange();
}

// Finds the button by value and not by index: 3 is at index 1 and gives the pointed button. A
// value without a button, such as 1, gives null.
TCustomSpeedBtn* TFraRahmen3::DashCapButton(int cap) const
{
    for (std::size_t i = 0; i < 3; ++i)
        if (CapValues[i] == cap)
            return FCapButtons[i];
    return nullptr;
}

TCustomSpeedBtn* TFraRahmen3::LinePosButton(int position) const
{
    return position >= 0 && position < 3 ? FPosButtons[std::size_t(position)] : nullptr;
}

// Keeps the address of line and copies nothing, so the line must outlive every later edit.
// FLoading stays set until the method returns, so the change handlers that the setters may raise
// neither write nor report. FLine is bound first because RebuildRows reads the stripes through it.
void TFraRahmen3::LoadLine(bool outline, TLineInfo& line)
{
    const TLoadingScope loading(FLoading);
    FLine = &line;
    // The contents are loaded with the panel open; its state goes over them at the end.
    FCPRahmen->SetChecked(true);
    FFIDicke->SetValue(line.Width / 10.0);
    // Read back from the input instead of computed, so that later comparisons use what the input
    // really holds.
    FShownWidth = FFIDicke->Value();
    FCBDashStyle->SelectByValue(line.DashStyle);
    // A cap value without a button leaves the buttons as they were.
    if (TCustomSpeedBtn* cap = DashCapButton(line.DashCap))
        cap->SetDown(true);
    if (TCustomSpeedBtn* position = LinePosButton(line.Alignment))
        position->SetDown(true);
    LoadFill(FLinePage, line.LineFill());
    // With dash style 0 the page is hidden but still loaded below, so it shows the right fill as
    // soon as a dash style is chosen.
    ShowGapPage(line.DashStyle != 0);
    LoadFill(FGapPage, line.GapFill());
    FTSMultiLines->SetChecked(line.Compound);
    RebuildRows();
    // Has to follow the loading of the pages, since it reads their check boxes and radio buttons.
    ApplyInnerEnabling();
    FCPRahmen->SetChecked(outline);
    FOutline = outline;
}

void TFraRahmen3::ApplyInnerEnabling()
{
    // Enabling a panel enables everything inside it: the rules of the pages go over it again.
    for (TCheckTabSheet* page : {FLinePage.Page, FGapPage.Page, FTSMultiLines})
        EnableChildControls(page, page->Checked(), false);
    // Runs after the loop, which treats a page as a whole; this narrows a checked page to the
    // controls of its chosen kind.
    EnableFillPage(FLinePage);
    EnableFillPage(FGapPage);
}

// Loads the settings of all three kinds, not just the chosen one, so that switching the kind shows
// the values stored for it.
void TFraRahmen3::LoadFill(TFillPage& page, TFillLine& fill)
{
    page.Page->SetChecked(fill.On);
    SetRadioChecked(page.RBVerlauf, fill.Kind == fkBlending);
    SetRadioChecked(page.RBMuster, fill.Kind == fkTexture);
    SetRadioChecked(page.RBSchraffur, fill.Kind == fkHatch);
    page.Verlauf->SetBlendInfo(fill.Blending().Blend);
    // The order matters: the folder has to be known before the list is filled, and the list has to
    // be filled before the texture can be selected in it.
    page.Muster->FolderPath = FillPatternDir;
    page.Muster->FillList();
    page.Muster->SelectTextureObject(fill.Texture().Texture);
    page.Schraffur->SetHatchInfo(fill.Hatch().Hatch);
    page.VGFarbe->SetARGB(fill.Hatch().Hatch.Foreground);
    page.HGFarbe->SetARGB(fill.Hatch().Hatch.Background);
}

// On a checked page with the hatch chosen only the hatch panel is enabled; on an unchecked page
// none of the three is. The radio buttons themselves are not touched here.
void TFraRahmen3::EnableFillPage(const TFillPage& page)
{
    const bool on = page.Page->Checked();
    page.Verlauf->SetEnabled(on && page.RBVerlauf->Checked());
    page.Muster->SetEnabled(on && page.RBMuster->Checked());
    page.PnSchraffur->SetEnabled(on && page.RBSchraffur->Checked());
}

// The enabling is done outside Write, so the controls follow the click even without a bound line.
void TFraRahmen3::FillPageClicked(TFillPage& page)
{
    EnableFillPage(page);
    Write([this, &page] {
        TFillLine& fill = FillOf(page);
        fill.On = page.Page->Checked();
        // With no radio button checked the fill keeps its kind. Only the kind changes here, so the
        // settings of the kinds not chosen stay for a later switch back.
        if (page.RBVerlauf->Checked())
            fill.Kind = fkBlending;
        else if (page.RBMuster->Checked())
            fill.Kind = fkTexture;
        else if (page.RBSchraffur->Checked())
            fill.Kind = fkHatch;
        // The texture kind takes the texture the chooser shows.
        if (fill.Kind == fkTexture)
            fill.Texture().Texture = page.Muster->GetTexture();
    });
}

void TFraRahmen3::ShowGapPage(bool show)
{
    // Asked before the tab is hidden, as hiding it may already change the active page. Showing the
    // tab again does not activate it.
    const bool wasActive = FCPCRahmen->ActivePage() == FGapPage.Page;
    FGapPage.Page->SetTabVisible(show);
    if (!show && wasActive)
        FCPCRahmen->SetActivePage(FLinePage.Page);
}

void TFraRahmen3::DrawDashItem(QPainter& painter, int style, const QRect& rect, bool selected) const
{
    const QPalette pal = palette();
    painter.fillRect(rect, selected ? pal.highlight().color() : QColor(Qt::white));
    const ARGB colour = selected ? pal.highlightedText().color().rgba() : 0xFF000000u;
    TGPExtPen pen(colour, 4.0f);
    pen.SetDashStyle(std::uint8_t(style));
    auto graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    const float mid = float(rect.top() + rect.bottom()) / 2;
    graphics->DrawLine(&pen, float(rect.left() + 2), mid - 2, float(rect.right() - 2), mid - 2);
}

// --- stripe rows ----------------------------------------------------------------------------------

void TFraRahmen3::DropRow(TFraMultiLine* row)
{
    // Later: it may be the row whose button is being handled.
    FRowHost->layout()->removeWidget(row);
    // The row stays a child of the host until the event loop deletes it, so it has to be hidden at
    // once or it would still show without a place in the layout.
    row->hide();
    row->deleteLater();
}

// Builds new widgets for every stripe instead of reusing the old ones. FLine must be bound. FRows
// is emptied at once although the dropped rows live a little longer, so nothing reaches them
// through the list.
void TFraRahmen3::RebuildRows()
{
    for (TFraMultiLine* row : FRows)
        DropRow(row);
    FRows.clear();
    for (int i = 0; i < FLine->Stripes().Count(); ++i)
        CreateRow(i);
    // One step of the scroll bar moves the list by exactly one row.
    if (!FRows.empty())
        FSBMultiLines->verticalScrollBar()->setSingleStep(TFraMultiLine::RowHeight);
}

// index must equal the present size of FRows, because the row is inserted at index in the layout
// but appended to the list. RebuildRows counts up from an empty list and AddRow passes the last
// stripe, so both keep to this.
void TFraRahmen3::CreateRow(int index)
{
    auto* row = new TFraMultiLine(FRowHost);
    row->setObjectName(QStringLiteral("TFraMultiLine%1").arg(index));
    auto* layout = static_cast<QVBoxLayout*>(FRowHost->layout());
    layout->insertWidget(index, row);
    // AddRow does not run ApplyInnerEnabling, so a new row has to take its state from the page
    // itself.
    row->SetEnabled(FSBMultiLines->isEnabled() && FTSMultiLines->Checked());
    row->LoadRow(FLine->Stripes().GetItem(index), index, FLine->Stripes().Count());
    row->OnChange = [this] {
        if (!FLoading && OnChange)
            OnChange();
    };
    // The index comes from the row at the click and not from its creation, so the handlers stay
    // right after ReloadRows.
    row->OnDelete = [this](int i) { DeleteRow(i); };
    row->OnMoveDown = [this](int i) { ExchangeRows(i, i + 1); };
    row->OnMoveUp = [this](int i) { ExchangeRows(i, i - 1); };
    FRows.push_back(row);
}

// Binds the existing widgets to the stripes again and gives them the new count, on which their
// move and delete buttons depend. The double limit keeps the loop valid if rows and stripes differ
// in number.
void TFraRahmen3::ReloadRows()
{
    const int count = FLine->Stripes().Count();
    for (int i = 0; i < int(FRows.size()) && i < count; ++i)
        FRows[std::size_t(i)]->LoadRow(FLine->Stripes().GetItem(i), i, count);
}

void TFraRahmen3::DeleteRow(int index)
{
    TMultiLineInfos& stripes = FLine->Stripes();
    // The last remaining stripe cannot be deleted.
    if (FLoading || stripes.Count() <= 1 || index < 0 || index >= stripes.Count())
        return;
    // With stripes A, B, C and index 0, B and C remain: the third row goes, row 0 is loaded with B
    // and row 1 with C. Until ReloadRows has run the rows still hold their old stripe pointers, so
    // OnChange must not come earlier.
    stripes.Delete(index);
    // The last row goes; the others are bound to the stripes of their indexes again.
    DropRow(FRows.back());
    FRows.pop_back();
    ReloadRows();
    if (OnChange)
        OnChange();
}

void TFraRahmen3::ExchangeRows(int a, int b)
{
    TMultiLineInfos& stripes = FLine->Stripes();
    // Moving row 0 up asks for b = -1 and moving the last row down asks for b = Count(); both end
    // here.
    if (FLoading || a < 0 || b < 0 || a >= stripes.Count() || b >= stripes.Count())
        return;
    stripes.Exchange(a, b);
    // The widgets keep their places and only their contents change, so the row whose button was
    // clicked now shows the other stripe.
    ReloadRows();
    if (OnChange)
        OnChange();
}

void TFraRahmen3::AddRow()
{
    if (FLoading || !FLine)
        return;
    TMultiLineInfos& stripes = FLine->Stripes();
    // A new line starts as a copy of the last one, or with the default values when the list is
    // empty.
    if (stripes.Count() > 0)
        stripes.Add(TMultiLineInfo::CreateCopy(*stripes.GetItem(stripes.Count() - 1)));
    else
        stripes.Add(std::make_unique<TMultiLineInfo>());
    CreateRow(stripes.Count() - 1);
    // The older rows have to learn the new count: going from one stripe to two, row 0 gets its
    // move down and delete buttons enabled.
    ReloadRows();
    if (OnChange)
        OnChange();
}
