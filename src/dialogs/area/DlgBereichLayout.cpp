/*
 * Edits the margins, fill and font of one layout area in a single dialog object that is reused for
 * each call. Execute fetches that object and Run fills the controls, shows the dialog modally and,
 * depending on the result, either writes the values back or drops the edited fill. While the
 * dialog is open the area itself is not written by this code: margins live in the inputs, fill and
 * fonts in copies. The override of done guards the way out, so Run can read the margins without
 * checking them again.
 */
#include "dialogs/area/DlgBereichLayout.h"

#include "base/QlxCtrl.h"
#include "dialogs/common/Frame_DlgButtons.h"
#include "controls/CustomInput.h"
#include "controls/FraSchrift.h"
#include "controls/ImgButton.h"
#include "controls/MyButtonControls.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/DialogTools.h"
#include "dialogs/common/FraFuellung3.h"
#include "dialogs/common/PageBuilder.h"
#include "document/DocumentState.h"
#include "document/LayoutBasis.h"
#include "drawing/Fuellungen.h"
#include "text/FontInfo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the kept dialog in a QPointer, which turns null by itself when the dialog is destroyed, so
// Instance can tell that a new one is needed.
QPointer<TDlgBereichLayout>& Kept()
{
    static QPointer<TDlgBereichLayout> dialog;
    return dialog;
}

// The margins in the order of the inputs.
float* MarginOf(TLayoutBereich& area, int index)
{
    // Loading and storing both go through this table, so its order must match the rows left,
    // right, top, bottom made in the constructor. The index must be 0 to 3; it is not checked.
    float* margins[] = {&area.MarginLeft, &area.MarginRight, &area.MarginTop, &area.MarginBottom};
    return margins[index];
}

} // namespace

TDlgBereichLayout::TDlgBereichLayout(QWidget* parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("DlgBereichLayout"));
    SetHelpContext(this, 142);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    auto* margins = new QGroupBox(QStringLiteral(" Ränder: "), this);
    margins->setObjectName(QStringLiteral("GBRaender"));
    TPageBuilder rows(FBinder, margins, RangeLineEingegebene);
    const TInputRow inputs[] = {{"FILinks", QStringLiteral("Links:"), QStringLiteral("mm"), 0, 30, 1, 1},
                                {"FIRechts", QStringLiteral("Rechts:"), QStringLiteral("mm"), 0, 30, 1, 1},
                                {"FIOben", QStringLiteral("Oben:"), QStringLiteral("mm"), 0, 30, 1, 1},
                                {"FIUnten", QStringLiteral("Unten:"), QStringLiteral("mm"), 0, 30, 1, 1}};
    for (int i = 0; i < 4; ++i)
        FMargins[i] = rows.Float(inputs[i]);
    rows.Stretch();
    left->addWidget(margins);

    FFraFuellung = new TFraFuellung3(this);
    FFraFuellung->setObjectName(QStringLiteral("FraFuellung"));
    FFraFuellung->setMinimumHeight(120);
    left->addWidget(FFraFuellung, 1);

    FFraSchrift = new TFraSchrift(this);
    FFraSchrift->setObjectName(QStringLiteral("FraSchrift"));
    // The frame places its controls itself, at its own size.
    FFraSchrift->setFixedSize(FFraSchrift->size());
    SetHelpContext(FFraSchrift, 8);
    layout->addWidget(FFraSchrift, 0, Qt::AlignTop);

    auto* buttons = new QVBoxLayout;
    FBtnUebernehmen = new QPushButton(QStringLiteral("&Übernehmen"), this);
    FBtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    FBtnUebernehmen->setDefault(true);
    FBtnVerwerfen = new QPushButton(QStringLiteral("&Verwerfen"), this);
    FBtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    FBtnVerwerfen->setProperty("Cancel", true);
    FBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    FBtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    for (QPushButton* button : {FBtnUebernehmen, FBtnVerwerfen, FBtnHilfe})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Each margin input is told which button discards; this can only be done once the button
    // exists, hence after the layout is built.
    for (TFloatInput* input : FMargins)
        input->SetCancelButton(FBtnVerwerfen);

    connect(FBtnUebernehmen, &QPushButton::clicked, this, [this] { done(mrUebernehmen); });
    connect(FBtnVerwerfen, &QPushButton::clicked, this, [this] { done(mrVerwerfen); });
    connect(FBtnHilfe, &QPushButton::clicked, this, [] { ApplicationHelpContext(142); });
}

TDlgBereichLayout::~TDlgBereichLayout() = default;

TDlgBereichLayout& TDlgBereichLayout::Instance()
{
    // Created without a parent, so no window deletes it; it lives until FreeInstance.
    if (!Kept())
        Kept() = new TDlgBereichLayout;
    return *Kept();
}

void TDlgBereichLayout::FreeInstance()
{
    // Deleting null does nothing, so this may be called when the dialog was never opened, or
    // twice. A later Instance call builds a fresh dialog.
    delete Kept().data();
}

bool TDlgBereichLayout::Execute(TLayoutBereich& area, const TCustomize& customize)
{
    return Instance().Run(area, customize);
}

void TDlgBereichLayout::SetSheetFontCaptions()
{
    FFraSchrift->AreaRadio()->setText(QStringLiteral("wie Blatt"));
    FFraSchrift->TakeAreaButton()->setText(QStringLiteral("Übernehme Blattschrift"));
}

void TDlgBereichLayout::MainWindowCaptions(TDlgBereichLayout& dialog, TLayoutBereich& area)
{
    dialog.setWindowTitle(QStringLiteral("Layout: ") + area.Name);
    dialog.SetSheetFontCaptions();
}

void TDlgBereichLayout::done(int result)
{
    // Every margin must hold a value in its range before the dialog is left with Übernehmen;
    // every other exit discards the inputs anyway. A refused input keeps the focus.
    if (result == mrUebernehmen && isVisible()) {
        // Pressing Enter triggers the default button without moving the focus, so the input being
        // typed in is committed here first. If that is refused, the dialog stays open.
        if (!NumInputCommit(focusWidget()))
            return;
        // The focused input is not the only one that can be wrong, so all four are checked; the
        // first invalid one gets the focus and is committed again there. Returning before the base
        // call keeps the dialog open.
        for (TFloatInput* input : FMargins)
            if (!input->IsInputValid()) {
                input->Edit()->setFocus();
                NumInputCommit(input->Edit());
                return;
            }
    }
    TModalForm::done(result);
}

bool TDlgBereichLayout::Run(TLayoutBereich& area, const TCustomize& customize)
{
    // The captions are set on every run, because the reused dialog still shows those of the
    // previous area.
    if (customize) {
        customize(*this, area);
    } else {
        setWindowTitle(QStringLiteral("Eigenschaften: ") + area.Name);
        SetSheetFontCaptions();
    }
    // Stored tenths become millimetres: 25 is shown as 2.5, and Run turns it back into 25 when the
    // dialog is accepted.
    for (int i = 0; i < 4; ++i)
        FMargins[i]->SetValue(*MarginOf(area, i) / 10.0);

    FFraFuellung->CheckPanel()->SetCaption(QStringLiteral(" Hintergrund-Füllung: "));
    // The frame receives a fresh copy of the fill. Each run must end that copy in one of two ways:
    // StoreFillInArea on acceptance or FreeFill otherwise.
    FFraFuellung->SetOwnedFill(TFillInfo::CreateCopy(area.Fill()), 1, &area);
    // Assigning frees the copies of the previous run, whose addresses the frame was given then.
    // Init has to follow before the frame is used again.
    FOwnFont = std::make_unique<TFontInfo>(area.OwnFont());
    FPageFont = std::make_unique<TFontInfo>(area.GetPageFont());
    FFraSchrift->Init(FOwnFont.get(), FPageFont.get(), QStringLiteral("Bereichsschrift auswählen:"), QString(),
                      area.UseSheetFont);
    FMargins[0]->setFocus();

    // Blocks until the dialog is left; the controls are read only afterwards.
    const int result = ShowModalForm(*this);
    // The dialog object outlives the run, so it must not stay on screen if the modal loop returns
    // with it still visible.
    if (isVisible())
        hide();
    const bool accepted = result == mrUebernehmen;
    if (accepted) {
        for (int i = 0; i < 4; ++i)
            *MarginOf(area, i) = float(FMargins[i]->Value() * 10.0);
        FFraFuellung->StoreFillInArea(area);
        // Assigns the value into the area's existing font object, so the area never points to the
        // dialog's copy.
        area.OwnFont() = *FOwnFont;
        area.UseSheetFont = FFraSchrift->UseAreaFont();
        DocumentModified = true;
    } else {
        FFraFuellung->FreeFill();
    }
    return accepted;
}
