// The page view: page layout, mapping, back buffer and front picture, inverting outlines,
// pointer events and dropped files.
#include "editor/view/Preview.h"

#include "base/Basics.h"
#include "controls/ClassicPaint.h"
#include "editor/print/ZanPrinters.h"
#include "platform/vcl/Forms.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The surroundings of the page with visual themes: $00FFF2E1 in the BGR layout.
const QColor ThemedSurroundings(0xE1, 0xF2, 0xFF);

// Room that selection marks take around a field, in pixels (the largest handles are 28 pixels
// wide and sit centred on or outside the corners).
constexpr int MarkRoom = 32;

bool PrinterPageOfPrinter(TPrinterPageInfo& info)
{
    try {
        if (!HasCurrentPrinter())
            return false;
        TPrinter& p = Printer();
        p.RefreshPageMetrics();
        const Printing::TPrinterMetrics& m = p.Metrics();
        if (m.DpiX <= 0 || m.DpiY <= 0)
            return false;
        info.PageWidth = m.PhysWidth * 25.4 / m.DpiX;
        info.PageHeight = m.PhysHeight * 25.4 / m.DpiY;
        info.OffsetX = m.OffsetX * 25.4 / m.DpiX;
        info.OffsetY = m.OffsetY * 25.4 / m.DpiY;
        info.PrintWidth = m.HorzSizeMM;
        info.PrintHeight = m.VertSizeMM;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PrinterSelected()
{
    TPrinterPageInfo info;
    return PreviewPrinterPageProc && PreviewPrinterPageProc(info);
}

} // namespace

bool (*PreviewPrinterPageProc)(TPrinterPageInfo& info) = PrinterPageOfPrinter;

TPreview::TPreview(QWidget* parent) : QWidget(parent), FSheetColor(clWhite), FColor(clBtnFace)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(true);
    FPrinterPage = PrinterSelected();
    resize(105, 105);
    UpdatePageLayout();
}

TPreview::~TPreview() = default;

// --- properties ------------------------------------------------------------------------------------

void TPreview::SetZoom(int value)
{
    value = std::max(50, value);
    if (value == FZoom)
        return;
    FZoom = value;
    UpdatePageLayout();
}

void TPreview::SetPrinterPage(bool value)
{
    if (value && !PrinterSelected())
        value = false;
    if (value == FPrinterPage)
        return;
    FPrinterPage = value;
    UpdatePageLayout();
}

void TPreview::SetUserWidth(int value)
{
    SetUserPage(FUserHeight, value, FUserBorderX, FUserBorderY);
}
void TPreview::SetUserHeight(int value)
{
    SetUserPage(value, FUserWidth, FUserBorderX, FUserBorderY);
}
void TPreview::SetUserBorderX(int value)
{
    SetUserPage(FUserHeight, FUserWidth, value, FUserBorderY);
}
void TPreview::SetUserBorderY(int value)
{
    SetUserPage(FUserHeight, FUserWidth, FUserBorderX, value);
}

void TPreview::SetUserPage(int height, int width, int borderX, int borderY)
{
    FUserHeight = std::max(1, height);
    FUserWidth = std::max(1, width);
    FUserBorderX = borderX;
    FUserBorderY = borderY;
    if (!FPrinterPage)
        UpdatePageLayout();
}

void TPreview::SetCentered(bool value)
{
    if (value == FCentered)
        return;
    FCentered = value;
    UpdatePageLayout();
}

void TPreview::SetSheetColor(TColor value)
{
    FSheetColor = value;
    InvalidateAll();
}

void TPreview::SetTransparent(bool value)
{
    FTransparent = value;
    InvalidateAll();
}

void TPreview::SetShowPrintRect(bool value)
{
    FShowPrintRect = value;
    InvalidateAll();
}

void TPreview::SetAcceptFiles(bool value)
{
    FAcceptFiles = value;
    setAcceptDrops(value);
}

void TPreview::SetColor(TColor value)
{
    FColor = value;
    InvalidateAll();
}

void TPreview::SetThemed(bool value)
{
    FThemed = value;
    InvalidateAll();
}

void TPreview::SetUnitsPerMM(int value)
{
    FUnitsPerMM = std::max(1, value);
    InvalidateAll();
}

void TPreview::SetScrollX(int value)
{
    if (value == FScrollX)
        return;
    FScrollX = value;
    InvalidateAll();
}

void TPreview::SetScrollY(int value)
{
    if (value == FScrollY)
        return;
    FScrollY = value;
    InvalidateAll();
}

// --- page layout -------------------------------------------------------------------------------------

bool TPreview::ReadPageSource()
{
    TPrinterPageInfo info;
    if (FPrinterPage && PreviewPrinterPageProc && PreviewPrinterPageProc(info)) {
        FPageWidth = GpRound(info.PageWidth);
        FPageHeight = GpRound(info.PageHeight);
        FPrintOffsetX = GpRound(info.OffsetX);
        FPrintOffsetY = GpRound(info.OffsetY);
        FPrintWidth = GpRound(info.PrintWidth);
        FPrintHeight = GpRound(info.PrintHeight);
    } else {
        FPageWidth = FUserWidth;
        FPageHeight = FUserHeight;
        FPrintOffsetX = FUserBorderX;
        FPrintOffsetY = FUserBorderY;
        FPrintWidth = FUserWidth - 2 * FUserBorderX;
        FPrintHeight = FUserHeight - 2 * FUserBorderY;
    }
    return FPageWidth > 0 && FPageHeight > 0;
}

void TPreview::UpdatePageLayout()
{
    const bool usable = ReadPageSource();
    const int cw = width(), ch = height();
    // A control of 8 pixels or less has no room for a page: the fit would be empty or
    // negative and every mapping would divide by it.
    if (usable && cw > 8 && ch > 8) {
        const double aspect = double(FPageWidth) / FPageHeight;
        if (double(cw - 8) / double(ch - 8) >= aspect) {
            FFitHeight = ch - 8;
            FFitWidth = aspect * FFitHeight;
        } else {
            FFitWidth = cw - 8;
            FFitHeight = FFitWidth / aspect;
        }
        const double z = FZoom / 100.0;
        FZoomedPixelsPerMM = FFitHeight / FPageHeight * z;
        const int left = FCentered ? GpRound((cw - FFitWidth * z) / 2) : 0;
        const int top = FCentered ? GpRound((ch - FFitHeight * z) / 2) : 0;
        FPageRect = QRect(std::max(left, 0), std::max(top, 0), std::min(cw, GpRound(FFitWidth * z)),
                          std::min(ch, GpRound(FFitHeight * z)))
                        .intersected(rect());
        FPixelsPerMMX = FFitWidth / FPageWidth;
        FPixelsPerMMY = FFitHeight / FPageHeight;
    }
    EnsureBuffers();
    InvalidateAll();
}

QRect TPreview::PrintRect() const
{
    const double z = FZoomedPixelsPerMM;
    return QRect(FPageRect.left() - FScrollX + GpRound(FPrintOffsetX * z),
                 FPageRect.top() - FScrollY + GpRound(FPrintOffsetY * z), GpRound(FPrintWidth * z),
                 GpRound(FPrintHeight * z));
}

// --- mapping ------------------------------------------------------------------------------------------

int TPreview::PixelToSheetX(int x) const
{
    if (!(FPixelsPerMMX > 0))
        return 0;
    return GpRound((double(x) + FScrollX - FPageRect.left()) * FUnitsPerMM / FPixelsPerMMX / (FZoom / 100.0));
}

int TPreview::PixelToSheetY(int y) const
{
    if (!(FPixelsPerMMY > 0))
        return 0;
    return GpRound((double(y) + FScrollY - FPageRect.top()) * FUnitsPerMM / FPixelsPerMMY / (FZoom / 100.0));
}

int TPreview::SheetToPixelSizeX(double value) const
{
    return GpRound(value * FPixelsPerMMX / FUnitsPerMM * FZoom / 100.0);
}

int TPreview::SheetToPixelSizeY(double value) const
{
    return GpRound(value * FPixelsPerMMY / FUnitsPerMM * FZoom / 100.0);
}

QRect TPreview::SheetToPixelSize(const TRect& r) const
{
    const int left = SheetToPixelSizeX(r.Left), top = SheetToPixelSizeY(r.Top);
    return QRect(QPoint(left, top), QPoint(SheetToPixelSizeX(r.Right) - 1, SheetToPixelSizeY(r.Bottom) - 1));
}

TRect TPreview::GetVisiblePageRect() const
{
    const QRect& r = FPageRect;
    return TRect{PixelToSheetX(r.left()), PixelToSheetY(r.top()), PixelToSheetX(r.left() + r.width()),
                 PixelToSheetY(r.top() + r.height())};
}

TRect TPreview::GetPrintRectSheet() const
{
    const QRect r = PrintRect();
    return TRect{PixelToSheetX(r.left()), PixelToSheetY(r.top()), PixelToSheetX(r.left() + r.width()),
                 PixelToSheetY(r.top() + r.height())};
}

TRect TPreview::GetVisiblePageOffsets() const
{
    const QRect r = FPageRect.translated(-FScrollX, -FScrollY);
    const double z = FZoom / 100.0;
    auto dx = [&](int v) { return FPixelsPerMMX > 0 ? GpRound(v * FUnitsPerMM / FPixelsPerMMX / z) : 0; };
    auto dy = [&](int v) { return FPixelsPerMMY > 0 ? GpRound(v * FUnitsPerMM / FPixelsPerMMY / z) : 0; };
    return TRect{dx(r.left()), dy(r.top()), dx(r.left() + r.width()), dy(r.top() + r.height())};
}

QTransform TPreview::SheetTransform() const
{
    const double z = FZoom / 100.0;
    const double windowW = double(FPageWidth) * FUnitsPerMM, windowH = double(FPageHeight) * FUnitsPerMM;
    const double sx = windowW > 0 ? GpRound(FFitWidth * z) / windowW : 1;
    const double sy = windowH > 0 ? GpRound(FFitHeight * z) / windowH : 1;
    return QTransform(sx, 0, 0, sy, FPageRect.left() - FScrollX, FPageRect.top() - FScrollY);
}

void TPreview::SetPageMapping(QPainter& painter) const
{
    painter.resetTransform();
    painter.setClipRect(QRect(FPageRect.topLeft(), FPageRect.size() + QSize(1, 1)));
    painter.setTransform(SheetTransform());
}

void TPreview::ResetMapping(QPainter& painter) const
{
    painter.resetTransform();
    painter.setClipping(false);
}

// --- buffers and painting --------------------------------------------------------------------------

void TPreview::EnsureBuffers()
{
    const qreal ratio = devicePixelRatioF();
    const QSize device(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    if (FBuffer.size() == device && FBuffer.devicePixelRatio() == ratio)
        return;
    if (FFrontPainter)
        return; // never while someone draws on the front picture
    FBuffer = QImage(device, QImage::Format_RGB32);
    FBuffer.setDevicePixelRatio(ratio);
    FBuffer.fill(ThemedSurroundings);
    FFront = QImage(device, QImage::Format_RGB32);
    FFront.setDevicePixelRatio(ratio);
    FFront.fill(ThemedSurroundings);
    FDirty = QRegion(rect());
}

void TPreview::InvalidateAll()
{
    FDirty = QRegion(rect());
    update();
}

void TPreview::InvalidateSheetRect(const TGPRectF& rect)
{
    const QRect pixels = SheetTransform()
                             .mapRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height))
                             .toAlignedRect()
                             .adjusted(-MarkRoom, -MarkRoom, MarkRoom, MarkRoom)
                             .intersected(this->rect());
    if (pixels.isEmpty())
        return;
    FDirty += pixels;
    update(pixels);
}

void TPreview::PaintSurroundings(QPainter& p)
{
    const QRect all = rect();
    if (FThemed) {
        p.fillRect(all, ThemedSurroundings);
        return;
    }
    const QRect inner = FShowPrintRect ? PrintRect() : FPageRect;
    const QColor colour = QColorOf(FColor);
    p.fillRect(QRect(QPoint(0, 0), QPoint(all.right(), inner.top() - 1)), colour);
    p.fillRect(QRect(QPoint(0, inner.bottom() + 1), all.bottomRight()), colour);
    p.fillRect(QRect(QPoint(0, inner.top()), QPoint(inner.left() - 1, inner.bottom())), colour);
    p.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QPoint(all.right(), inner.bottom())), colour);
    if (FShowPrintRect) {
        p.fillRect(FPageRect, Qt::white);
        p.fillRect(FPageRect, QBrush(Qt::red, Qt::BDiagPattern));
    }
}

void TPreview::RenderBuffer()
{
    QPainter p(&FBuffer);
    PaintSurroundings(p);
    if (!FTransparent)
        p.fillRect(FShowPrintRect ? PrintRect() : FPageRect, QColorOf(FSheetColor));
    p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    SetPageMapping(p);
    FBufferPainter = &p;
    try {
        if (OnPaint)
            OnPaint(this);
    } catch (...) {
        FBufferPainter = nullptr;
        throw;
    }
    FBufferPainter = nullptr;
    ResetMapping(p);
}

void TPreview::Flush()
{
    EnsureBuffers();
    if (FDirty.isEmpty() || FFrontPainter)
        return;
    const QRegion dirty = FDirty;
    FDirty = QRegion();
    RenderBuffer();
    QPainter front(&FFront);
    front.setCompositionMode(QPainter::CompositionMode_Source);
    front.setClipRegion(dirty);
    front.drawImage(QPoint(0, 0), FBuffer);
}

void TPreview::PaintNow()
{
    try {
        Flush();
    } catch (const std::exception& e) {
        HandleApplicationException(e);
    }
}

void TPreview::paintEvent(QPaintEvent* event)
{
    PaintNow();
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(QPoint(0, 0), FFront);
}

void TPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdatePageLayout();
}

// --- inverting outlines ------------------------------------------------------------------------------

QPainter* TPreview::BeginPageMapping()
{
    if (FBufferPainter || FFrontPainter)
        return nullptr;
    EnsureBuffers();
    if (FFront.isNull())
        return nullptr;
    FFrontPainter = std::make_unique<QPainter>(&FFront);
    SetPageMapping(*FFrontPainter);
    return FFrontPainter.get();
}

void TPreview::EndPageMapping()
{
    FFrontPainter.reset();
    update();
}

void TPreview::DrawXor(const TGPRectF& rect, const QColor& color)
{
    if (FBufferPainter || FFrontPainter)
        return;
    EnsureBuffers();
    const QRectF mapped = SheetTransform().mapRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    const int left = GpRound(mapped.left()), top = GpRound(mapped.top());
    const int right = GpRound(mapped.right()), bottom = GpRound(mapped.bottom());
    if (right < left || bottom < top)
        return;
    {
        QPainter p(&FFront);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        QPen pen(color, 0, Qt::DotLine);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
    update(QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1));
}

void TPreview::DrawXorRect(const TGPRectF& rect)
{
    DrawXor(rect, QColor(0, 0, 255));
}

void TPreview::DrawXorRectBlack(const TGPRectF& rect)
{
    DrawXor(rect, QColor(0, 0, 0));
}

// --- pointer and drop ------------------------------------------------------------------------------

QPoint TPreview::EventPoint(const QPoint& pixel) const
{
    if (FRawMousePos)
        return pixel;
    return QPoint(PixelToSheetX(pixel.x()), PixelToSheetY(pixel.y()));
}

void TPreview::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = EventPoint(event->position().toPoint());
    if (OnMouseDown)
        OnMouseDown(this, event->button(), ShiftStateOf(event->modifiers(), event->buttons()), pt.x(), pt.y());
}

void TPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: the double click, then a press marked as double.
    if (OnDblClick)
        OnDblClick(this);
    const QPoint pt = EventPoint(event->position().toPoint());
    if (OnMouseDown)
        OnMouseDown(this, event->button(), ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble, pt.x(),
                    pt.y());
}

void TPreview::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    const QPoint pt = EventPoint(pixel);
    if (OnMouseMove)
        OnMouseMove(this, ShiftStateOf(event->modifiers(), event->buttons()), pt.x(), pt.y());
    if (FCaptured && !rect().contains(pixel)) {
        FCaptured = false;
        if (OnMouseLeaving)
            OnMouseLeaving(this);
    }
}

void TPreview::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    const QPoint pt = EventPoint(pixel);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), ShiftStateOf(event->modifiers(), event->buttons()), pt.x(), pt.y());
    if (event->button() == Qt::LeftButton && rect().contains(pixel) && OnClick)
        OnClick(this);
}

void TPreview::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!FCaptured)
        return;
    FCaptured = false;
    if (OnMouseLeaving)
        OnMouseLeaving(this);
}

QStringList TPreview::DroppedFiles(const QMimeData* data) const
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

void TPreview::dragEnterEvent(QDragEnterEvent* event)
{
    if (FAcceptFiles && OnDropFiles && !DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPreview::dragMoveEvent(QDragMoveEvent* event)
{
    if (FAcceptFiles && OnDropFiles && !DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPreview::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    // The drop is finished in every case, taken or not.
    event->acceptProposedAction();
    if (!FAcceptFiles || !OnDropFiles || files.isEmpty())
        return;
    bool accept = true;
    if (OnAcceptFiles)
        OnAcceptFiles(this, files, accept);
    if (accept)
        OnDropFiles(this, files, EventPoint(event->position().toPoint()));
}
