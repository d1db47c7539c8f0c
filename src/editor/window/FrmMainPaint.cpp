// The main window's painting of its layout window: the paint handler's parts (page content,
// marks, the printer's unprintable margin, the text editors over the greyed page), what follows
// every paint, and the life of the greyed page picture (dropped on a scroll, a zoom, a resize and
// at the start or end of a text editing mode).
//
// The page view renders a part of its picture at a time, on a device of that part alone: the
// fields whose reach does not meet that device are passed over, and the drawing of the others
// works for what shows there. What the picture shows of the fields is noted at each paint of
// everything or of the changes (TPaintedFields), so that the end of a move or a key move, a
// click that selects and a selection in the field tree paint what changed.
#include "editor/window/FrmMain.h"

#include "controls/ZoomTrackBar.h"
#include "document/DocumentState.h"
#include "document/EtikettenInfos.h"
#include "document/FeldBasis.h"
#include "document/Felder.h"
#include "document/LayoutBasis.h"
#include "document/LayoutBlatt.h"
#include "drawing/BilderBasis.h"
#include "drawing/GdiPStuff.h"
#include "editor/data/DataSourceCommands.h"
#include "editor/print/LabelPainting.h"
#include "editor/view/LayoutWindow.h"
#include "editor/view/MainState.h"
#include "editor/view/MainView.h"
#include "editor/view/Preview.h"
#include "platform/gdiplus/GpGraphics.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QPainter>
#include <QTabBar>

#include <functional>

namespace {

// Calls its handler after each size change of the watched widget.
class TResizeWatch : public QObject {
public:
    TResizeWatch(QObject* watched, std::function<void()> onResize) : QObject(watched), FOnResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && FOnResize)
            FOnResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnResize;
};

// The painter's state saved for a scope and put back however it ends; the world transform then
// maps sheet units onto the page view.
class TSheetMapping {
public:
    TSheetMapping(QPainter& painter, const TPreview& view) : FPainter(painter)
    {
        FPainter.save();
        FPainter.setTransform(view.SheetTransform(), true);
    }
    ~TSheetMapping() { FPainter.restore(); }
    TSheetMapping(const TSheetMapping&) = delete;
    TSheetMapping& operator=(const TSheetMapping&) = delete;

private:
    QPainter& FPainter;
};

// The area's offset applied for the time of a paint, as the page content paints it.
class TAreaOffset {
public:
    explicit TAreaOffset(TLayoutBereich* area) : FArea(area)
    {
        if (FArea)
            FArea->ApplyOffset();
    }
    ~TAreaOffset()
    {
        if (FArea)
            FArea->ResetRect();
    }
    TAreaOffset(const TAreaOffset&) = delete;
    TAreaOffset& operator=(const TAreaOffset&) = delete;

private:
    TLayoutBereich* FArea;
};

// Room round the points of a selected field's marks that they take on the screen (handles of 28
// pixels centred on the corners and the middles of the edges, those of the rotate mode outside
// the corners), and round a reach for the smoothing of edges and pens one device pixel wide.
constexpr int MarkRoom = 40;
constexpr int EdgeRoom = 4;

} // namespace

void TFrmMain::WirePainting()
{
    FLayout->PageView()->OnPaint = [this](TPreview*) { PaintLayoutWindow(); };
    FLayout->PageView()->OnChanges = [this](TPreview*) { return PaintedChanges(); };
    FLayout->PageView()->OnCanMovePicture = [this](TPreview*) { return PictureMovesWithPage(); };
    FZoom->ApplyZoom = [this](int zoom) { ApplyZoom(zoom); };
    FLayout->OnHorzScroll = [this](TScrollBar95*, TScrollCode, int) { DropGreyPage(); };
    FLayout->OnVertScroll = [this](TScrollBar95*, TScrollCode, int) { DropGreyPage(); };
    // The text editing modes start and end with the ticks of their actions.
    for (QAction* mode : {FActions->TextPath, FActions->TextRect})
        connect(mode, &QAction::toggled, this, [this] { DropGreyPage(); });
    new TResizeWatch(FLayout, [this] { WindowResized(); });
}

void TFrmMain::ApplyZoom(int zoom)
{
    DropGreyPage();
    FLayout->SetZoom(zoom);
    const TFeldBasis* current = FDocument->Selection().Current();
    if (!current)
        return;
    const TRect field = current->GetDrawRect();
    const TRect printable = FLayout->PageView()->GetPrintRectSheet();
    if (FollowFieldOnZoom(zoom, QRectF(QPointF(field.Left, field.Top), QPointF(field.Right, field.Bottom)),
                          QRectF(QPointF(printable.Left, printable.Top), QPointF(printable.Right, printable.Bottom))))
        FState->ScrollToField();
}

void TFrmMain::WindowResized()
{
    DropGreyPage();
    FZoom->WindowResized();
}

TMainPaintState TFrmMain::PaintState() const
{
    TMainPaintState s;
    s.TabCount = FTabs->count();
    s.SelectedTab = FTabs->currentIndex();
    s.HasCurrentArea = FState->CurrentArea() != nullptr;
    s.SheetView = FState->SheetView();
    s.TextPathMode = FState->TextPathEditing();
    s.TextRectMode = FState->TextRectEditing();
    s.LeftButtonDown = QApplication::mouseButtons() & Qt::LeftButton;
    s.MarkInnere = FView->AcAnzeigeMarkI->isChecked();
    s.MarkDruBereich = FView->AcAnzeigeMarkB->isChecked();
    s.SDVariabel = FView->AcAnzeigeSerVariabel->isChecked();
    s.DQVariabel = FView->AcAnzeigeKassVariabel->isChecked();
    s.DatabaseSource = FDataCommands->Database(FDataCommands->SourceKind()) != nullptr;
    return s;
}

void TFrmMain::PaintLayoutWindow()
{
    QPainter* canvas = FLayout->PageView()->GetBufferCanvas();
    if (!canvas)
        return;
    // The painting works in the page view's pixels; each part maps itself to sheet units.
    FLayout->PageView()->ResetMapping(*canvas);
    PaintMainView(*canvas, PaintState(), *this, FGreyPage);
}

QByteArray TFrmMain::PaintViewKey() const
{
    const TMainPaintState s = PaintState();
    const bool textMode = s.TextPathMode || s.TextRectMode;
    const TPreview* view = FLayout->PageView();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << s.HasFormat << s.Rendering << s.TabCount << s.SelectedTab << s.HasCurrentArea << s.SheetView
        << s.TextPathMode << s.TextRectMode << (textMode && s.LeftButtonDown) << s.MarkInnere << s.MarkDruBereich
        << s.SDVariabel << s.DQVariabel << FView->AcAnzeigeSchnittM->isChecked()
        << FView->AcAnzeigeSchnittL->isChecked() << DraftViewShown << DraftActive();
    out << view->PageRect() << view->size() << view->Zoom() << view->UnitsPerMM() << view->devicePixelRatioF();
    const TLayoutBereich* area = FState->CurrentArea();
    out << quintptr(area);
    if (area)
        out << area->GetWidth() << area->GetHeight() << area->OffsetX << area->OffsetY << area->Index();
    return key;
}

bool TFrmMain::PictureMovesWithPage() const
{
    // The request of a sheet without a format stands in the middle of the visible page, the
    // greyed page of a text editing mode is a picture of it.
    const TMainPaintState s = PaintState();
    return s.HasFormat && !s.Rendering && !s.TextPathMode && !s.TextRectMode;
}

QRegion TFrmMain::PaintedChanges()
{
    TPreview* view = FLayout->PageView();
    TLayoutBereich* area = FState->SheetView() ? nullptr : FState->CurrentArea();
    TPaintedChanges changes;
    {
        const TAreaOffset offset(area);
        changes = FPainted.Note(FDocument->Felder(), area, PaintViewKey());
    }
    // In the sheet view every label shows the fields.
    const bool any = !changes.Reaches.empty() || !changes.Marks.empty();
    if (changes.Everything || (any && !area))
        return QRegion(view->rect());
    const QTransform toPixels = view->SheetTransform();
    QRegion region;
    const QRectF shown(view->rect());
    const auto add = [&](const TGPRectF& r, int room) {
        const QRectF pixels = toPixels.mapRect(ToQRectF(r)).adjusted(-room, -room, room, room).intersected(shown);
        if (!pixels.isEmpty())
            region += pixels.toAlignedRect();
    };
    for (const TGPRectF& r : changes.Reaches)
        add(r, EdgeRoom);
    for (const TGPPointF& p : changes.Marks)
        add(TGPRectF{p.X, p.Y, 0, 0}, MarkRoom);
    return region;
}

void TFrmMain::PaintShownFields(TGPGraphics& graphics, const TLayoutBereich* area)
{
    // The device with eight pixels round it, in the graphics' device coordinates.
    const QRectF device = graphics.DeviceBoundsNear();
    const QTransform toDevice = graphics.WorldToDevice();
    FDocument->Felder().Paint(graphics, area, [&](TFeldBasis& field) {
        return device.isEmpty() || toDevice.mapRect(ToQRectF(field.PaintReach())).intersects(device);
    });
}

QRect TFrmMain::VisiblePage() const
{
    const TPreview* view = FLayout->PageView();
    return view->PageRect().translated(-view->ScrollX(), -view->ScrollY()).intersected(view->rect());
}

void TFrmMain::PaintPageContent(QPainter& painter)
{
    const TSheetMapping mapping(painter, *FLayout->PageView());
    {
        const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&painter, false, true);
        TSheetViewOptions options;
        options.CutMarks = FView->AcAnzeigeSchnittM->isChecked();
        options.CutLines = FView->AcAnzeigeSchnittL->isChecked();
        options.FurtherRecords = FView->AcAnzeigeSerVariabel->isChecked();
        options.FurtherMedia = FView->AcAnzeigeKassVariabel->isChecked();
        TLayoutBereich* area = FState->CurrentArea();
        TLabelPainter labels(FDocument->Sheet(),
                             [this](TGPGraphics& g, const TLayoutBereich* a) { PaintShownFields(g, a); });
        labels.PaintPageContent(*graphics, area, area && area->Index() == 1, options, SheetMedia());
    }
}

void TFrmMain::PaintPageContentInto(QImage& picture)
{
    QPainter painter(&picture);
    painter.translate(-VisiblePage().topLeft());
    PaintPageContent(painter);
}

void TFrmMain::PaintInnerMarks(QPainter& painter)
{
    TLayoutBereich* area = FState->CurrentArea();
    if (!area)
        return;
    const TSheetMapping mapping(painter, *FLayout->PageView());
    // The area view shows its label at the page's corner.
    const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    area->DrawMarginMarks(*graphics, false, false);
}

void TFrmMain::PaintSelectionMarks(QPainter& painter)
{
    const TSheetMapping mapping(painter, *FLayout->PageView());
    FDocument->Felder().PaintSelectionMarks(painter, FState->CurrentArea());
}

void TFrmMain::PaintUnprintableMargin(QPainter& painter)
{
    // The sheet view shows the sheet as it lies in the printer; its unprintable strips are
    // hatched over it, in the printer's unit (tenths of a millimetre, as the sheet).
    TSheetPrinter* printer = SheetPrinterProc ? SheetPrinterProc() : nullptr;
    if (!printer)
        return;
    const TLayoutBlatt& sheet = FDocument->Sheet();
    const TSheetMapping mapping(painter, *FLayout->PageView());
    sheet.Format().DrawPrinterMargins(painter, sheet.Rotated, *printer);
}

void TFrmMain::PaintTextEditor(QPainter& painter, bool pathMode, bool showControlPoints)
{
    TFeldBasis* field = FDocument->Selection().Current();
    TLayoutBereich* area = FState->CurrentArea();
    if (!field || !area || field->GetArea() != area)
        return;
    const TSheetMapping mapping(painter, *FLayout->PageView());
    const TAreaOffset offset(area);
    const std::unique_ptr<TMyGraphics> graphics = TMyGraphics::CreateCanvas(&painter, false, true);
    const double pixelsPerMM = FLayout->ZoomedPixelsPerMM();
    if (pathMode)
        field->PaintTextPathEditor(*graphics, showControlPoints, pixelsPerMM);
    else
        field->PaintShapeEditor(*graphics, showControlPoints, pixelsPerMM);
}

void TFrmMain::EndEditSequence()
{
    FDocument->SetDragOutline(false);
}
