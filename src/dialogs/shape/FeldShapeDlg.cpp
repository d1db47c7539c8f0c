/*
 * Lets the user pick a shape field's outline from a grid of thumbnails and adjust its values,
 * beside inherited pages for text, frame, shadow and position. LoadControls fills the grid and
 * hands the field's shape object to TFraShape. A choice in the grid goes to OuterFormSelected,
 * which changes the field first, then adapts the adjustment frame and reports. TFraShape writes
 * into the same shape object and reports through OnChange to ChangedLive. The loading flag of
 * Binder() tells a selection made by the program from a choice of the user.
 */
#include "dialogs/shape/FeldShapeDlg.h"

#include "base/QlxCtrl.h"
#include "controls/CheckPageControl.h"
#include "controls/FraSchrift.h"
#include "controls/ZanPanel.h"
#include "dialogs/common/Frame_SchriftEffekte.h"
#include "dialogs/common/Frame_Text.h"
#include "dialogs/common/Frame_TextInfos.h"
#include "dialogs/shape/Frame_Shape.h"
#include "dialogs/shape/ZanGrids.h"
#include "fields/FeldShape.h"
#include "shapes/GdiPExtPolygons.h"
#include "shapes/PolygonBitmaps.h"
#include "shapes/ShapeEngine.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString OuterFormCaption = QStringLiteral("Umriss der äußeren Form:");

} // namespace

TDlgFeldShape::TDlgFeldShape(QWidget* parent) : TTextFormDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldShape"));
    setWindowTitle(QStringLiteral("Eigenschaften des Shapefeldes:"));
    SetHelpContext(this, 88);

    TCheckTabSheet* outer = AddPage("TSOuterForm", QStringLiteral("Äußere Form"), 42);
    auto* outerLayout = new QVBoxLayout(outer);
    FGBOuterForm = new TZanGroupBox(OuterFormCaption, outer);
    FGBOuterForm->setObjectName(QStringLiteral("GBOuterForm"));
    auto* gridLayout = new QVBoxLayout(FGBOuterForm);
    FBGOuterForm = new TBitmapGrid(FGBOuterForm);
    FBGOuterForm->setObjectName(QStringLiteral("BGOuterForm"));
    // The fixed width below reserves room for this bar, so it has to be shown at all times. What
    // remains is 11 * 40 = 440 pixels, from which FillGrid gets its eleven columns.
    FBGOuterForm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FBGOuterForm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eleven columns of 40 pixels, five rows.
    FBGOuterForm->setFixedSize(11 * TBitmapGrid::DefaultColWidth + FBGOuterForm->verticalScrollBar()->sizeHint().width()
                                   + 2 * FBGOuterForm->frameWidth(),
                               5 * TBitmapGrid::DefaultRowHeight + 2 * FBGOuterForm->frameWidth());
    gridLayout->addWidget(FBGOuterForm);
    outerLayout->addWidget(FGBOuterForm);
    // QRect::right() and bottom() name the last pixel inside, while the rectangle passed on takes
    // the edge after it: a cell from 0 with width 40 has right() 39 and is passed as 40.
    FBGOuterForm->OnDrawCell = [](TBitmapGrid*, int, int, int value, const QRect& rect, QPainter& canvas) {
        if (TGPPolygonBitmaps* thumbnails = ShapeThumbnails())
            thumbnails->DrawShape(canvas, TRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, value);
    };
    FBGOuterForm->OnSelectCell = [this](TBitmapGrid*, int, int, int value) { OuterFormSelected(value); };

    FGBOFAnpassungen = new TZanGroupBox(QStringLiteral("Anpassungen:"), outer);
    FGBOFAnpassungen->setObjectName(QStringLiteral("GBOFAnpassungen"));
    auto* adjustLayout = new QVBoxLayout(FGBOFAnpassungen);
    FFraOFShape = new TFraShape(FGBOFAnpassungen);
    FFraOFShape->setObjectName(QStringLiteral("FraOFShape"));
    adjustLayout->addWidget(FFraOFShape);
    outerLayout->addWidget(FGBOFAnpassungen, 1);
    FFraOFShape->OnChange = [this] { ChangedLive(); };

    TCheckTabSheet* textPage = AddPage("TSTextSchrift", QStringLiteral("Text + Schrift"), 44);
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->addWidget(MakeTextEntry(textPage), 1);
    textLayout->addWidget(MakeFontFrame(textPage));

    TCheckTabSheet* formatPage = AddPage("TSTextFormat", QStringLiteral("Textformatierung"), 62);
    (new QVBoxLayout(formatPage))->addWidget(MakeTextInfos(formatPage));

    TCheckTabSheet* effectsPage = AddPage("TSSchriftEffekte", QStringLiteral("Schrifteffekte"), 0);
    (new QVBoxLayout(effectsPage))->addWidget(MakeEffects(effectsPage));

    AddFrameFillPage();
    AddShadowPage();
    AddTextPositionPage();
}

// The cast is unchecked: Field() must be set and must be a shape field.
TFeldShape& TDlgFeldShape::ShapeField() const
{
    return static_cast<TFeldShape&>(*Field());
}

void TDlgFeldShape::FillGrid()
{
    if (FBGOuterForm->NoSelectionValue != -1)
        return;
    FBGOuterForm->SetColCount(FBGOuterForm->ClientWidth() / TBitmapGrid::DefaultColWidth);
    if (TGPPolygonBitmaps* thumbnails = ShapeThumbnails())
        thumbnails->FillGrid(
            [](QObject* grid, const std::vector<std::int32_t>& numbers) {
                // The callback receives the grid as a plain QObject; the cast holds because
                // FBGOuterForm is what is handed over below.
                static_cast<TBitmapGrid*>(grid)->SetData(std::vector<int>(numbers.begin(), numbers.end()));
            },
            FBGOuterForm);
    FBGOuterForm->NoSelectionValue = 0;
}

// The grid must be filled before SelectData can find the field's shape in it. UpdateAdjustments
// comes last and decides whether the frame loaded by SetValues is seen.
void TDlgFeldShape::LoadControls()
{
    TLoadingScope loading(Binder().LoadingFlag());
    LoadTextFrames(TextInfoOptions);
    FillGrid();
    FFraOFShape->SetValues(&ShapeField().Shape());
    FBGOuterForm->SelectData(ShapeField().GetShapeKind());
    LoadOutlineFrames();
    UpdateAdjustments();
}

// TFraShape::UpdateControls returns early for kind 0 and leaves its old page in place, so hiding
// the frame here is what takes the former shape's inputs out of view.
void TDlgFeldShape::UpdateAdjustments()
{
    const bool adjustable = ShapeField().Shape().GetAdjustKind() != 0;
    FGBOFAnpassungen->SetEnabled(adjustable);
    FFraOFShape->setVisible(adjustable);
}

// The new kind must be in the field before UpdateAdjustments and UpdateControls, since both read
// the adjustment kind from the shape. UpdateControls is enough here, without SetValues, because
// the shape object stays the same. The report comes last, when field and controls agree.
void TDlgFeldShape::OuterFormSelected(int value)
{
    if (Binder().Loading() || !Field())
        return;
    TFeldShape& field = ShapeField();
    field.SetShapeKind(value);
    field.ResetTextCache();
    if (ShapeAuthoringMode)
        FGBOuterForm->setTitle(QStringLiteral("Umriss der äußeren Form: [") + GetShapeName(value)
                               + QStringLiteral("]:"));
    UpdateAdjustments();
    FFraOFShape->UpdateControls();
    ChangedLive();
}

void TDlgFeldShape::OutlineChanged()
{
    TextField().SizeChanged();
    TextField().ResetTextCache();
}
