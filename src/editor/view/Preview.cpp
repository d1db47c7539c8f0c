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
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

namespace {

// The surroundings of the page with visual themes: $00FFF2E1 in the BGR layout.
const QColor ThemedSurroundings(0xE1, 0xF2, 0xFF);

// Room that selection marks take around a field, in pixels (the largest handles are 28 pixels
// wide and sit centred on or outside the corners; the rotate mode's turned with the field).
constexpr int MarkRoom = 40;

// At most this many rectangles are rendered by themselves in one paint; two are joined anyway
// when their joint rectangle is at most a quarter (and a few pixels) larger than both.
constexpr std::size_t MaxRenderRects = 16;
constexpr qint64 JoinSlack = 4096;
// A region of more rectangles than this is kept as its bounding rectangle.
constexpr int MaxKeptRects = 64;

qint64 AreaOf(const QRect& r)
{
    return qint64(r.width()) * r.height();
}

// Rectangles that hold the region, at most maxRects of them: rectangles are joined, the pair
// whose joint rectangle adds the fewest pixels first; with joinNear also while a join adds at
// most a quarter (and a few pixels) to the two. They may overlap; rendering a pixel twice gives
// it the same value.
std::vector<QRect> JoinedRects(const QRegion& region, std::size_t maxRects, bool joinNear)
{
    std::vector<QRect> rects(region.begin(), region.end());
    while (rects.size() > 1) {
        std::size_t bestI = 0, bestJ = 1;
        qint64 bestWaste = std::numeric_limits<qint64>::max();
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const qint64 waste = AreaOf(rects[i] | rects[j]) - AreaOf(rects[i]) - AreaOf(rects[j]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        const qint64 both = AreaOf(rects[bestI]) + AreaOf(rects[bestJ]);
        if (rects.size() <= maxRects && (!joinNear || bestWaste > both / 4 + JoinSlack))
            break;
        rects[bestI] |= rects[bestJ];
        rects.erase(rects.begin() + std::ptrdiff_t(bestJ));
    }
    return rects;
}

std::vector<QRect> RenderRects(const QRegion& region)
{
    return JoinedRects(region, MaxRenderRects, true);
}

// A region kept between paints: of many rectangles, held by fewer larger ones.
QRegion Kept(const QRegion& region)
{
    if (region.rectCount() <= MaxKeptRects)
        return region;
    QRegion kept;
    for (const QRect& r : JoinedRects(region, MaxKeptRects / 2, false))
        kept += r;
    return kept;
}

// Moves the pixels of the area of the picture by (dx, dy) within the area; what would come from
// outside it stays as it was.
void ShiftPixels(QImage& image, const QRect& area, int dx, int dy)
{
    const QRect source = area.translated(-dx, -dy).intersected(area);
    if (source.isEmpty())
        return;
    const QRect target = source.translated(dx, dy);
    const int bytes = image.depth() / 8;
    const std::size_t length = std::size_t(source.width()) * std::size_t(bytes);
    for (int i = 0; i < source.height(); ++i) {
        const int row = dy > 0 ? source.height() - 1 - i : i;
        uchar* to = image.scanLine(target.top() + row) + std::ptrdiff_t(target.left()) * bytes;
        const uchar* from = image.constScanLine(source.top() + row) + std::ptrdiff_t(source.left()) * bytes;
        std::memmove(to, from, length);
    }
}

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
    const int dx = FScrollX - value;
    FScrollX = value;
    MovePicture(dx, 0);
}

void TPreview::SetScrollY(int value)
{
    if (value == FScrollY)
        return;
    const int dy = FScrollY - value;
    FScrollY = value;
    MovePicture(0, dy);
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

QRect TPreview::PageClip() const
{
    return QRect(FPageRect.topLeft(), FPageRect.size() + QSize(1, 1));
}

void TPreview::SetPageMapping(QPainter& painter) const
{
    // While a rectangle is rendered on a picture of its own, the picture's corner is that
    // rectangle's; nothing reaches the buffer outside it.
    const bool rendering = &painter == FBufferPainter;
    const QTransform origin =
        rendering ? QTransform::fromTranslate(-FRenderOrigin.x(), -FRenderOrigin.y()) : QTransform();
    painter.setTransform(origin);
    painter.setClipRect(rendering ? PageClip().intersected(FPaintRect) : PageClip());
    painter.setTransform(SheetTransform() * origin);
}

void TPreview::ResetMapping(QPainter& painter) const
{
    if (&painter == FBufferPainter) {
        painter.setTransform(QTransform::fromTranslate(-FRenderOrigin.x(), -FRenderOrigin.y()));
        painter.setClipRect(FPaintRect);
    } else {
        painter.resetTransform();
        painter.setClipping(false);
    }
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
    FDirtyAll = true;
}

void TPreview::InvalidateAll()
{
    FDirtyAll = true;
    FDirty = QRegion();
    update();
}

void TPreview::InvalidateRegion(const QRegion& pixels)
{
    const QRegion r = pixels.intersected(rect());
    if (r.isEmpty())
        return;
    FDirty = Kept(FDirty.united(r));
    update(r);
}

void TPreview::InvalidateChanges()
{
    FChangesAsked = true;
    update();
}

void TPreview::InvalidateSheetRect(const TGPRectF& rect)
{
    InvalidateSheetRectBy(rect, MarkRoom);
}

void TPreview::InvalidateSheetRectBy(const TGPRectF& rect, int room)
{
    const QRect pixels = SheetTransform()
                             .mapRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height))
                             .toAlignedRect()
                             .adjusted(-room, -room, room, room)
                             .intersected(this->rect());
    InvalidateRegion(pixels);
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

bool TPreview::RendersInParts() const
{
    // Parts are laid on the buffer by whole device pixels; the classic surroundings' hatch lies
    // on the device's own pixels.
    const qreal ratio = FBuffer.devicePixelRatio();
    return ratio == std::round(ratio) && FThemed && !FShowPrintRect;
}

void TPreview::RenderRect(const QRect& r, QImage* target)
{
    QImage& buffer = target ? *target : FBuffer;
    // A part of the control is rendered on a picture of its own, so that the drawing sees a
    // device of that part alone and does only the work that shows there.
    // Without the memory for that picture the part is rendered on the buffer, clipped to it.
    QImage part;
    if (r != rect()) {
        const int ratio = int(std::lround(FBuffer.devicePixelRatio()));
        part = QImage(r.size() * ratio, FBuffer.format());
        part.setDevicePixelRatio(ratio);
    }
    const bool own = !part.isNull();
    {
        QPainter p(own ? &part : &buffer);
        FRenderOrigin = own ? r.topLeft() : QPoint();
        FPaintRect = r;
        p.translate(-FRenderOrigin);
        p.setClipRect(r);
        PaintSurroundings(p);
        if (!FTransparent)
            p.fillRect(FShowPrintRect ? PrintRect() : FPageRect, QColorOf(FSheetColor));
        p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
        p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        FBufferPainter = &p;
        SetPageMapping(p);
        try {
            if (OnPaint)
                OnPaint(this);
        } catch (...) {
            FBufferPainter = nullptr;
            throw;
        }
        FBufferPainter = nullptr;
    }
    if (own) {
        QPainter b(&buffer);
        b.setCompositionMode(QPainter::CompositionMode_Source);
        b.drawImage(r.topLeft(), part);
    }
}

void TPreview::Flush()
{
    EnsureBuffers();
    if (FFrontPainter)
        return;
    const QRect all = rect();
    // The owner is asked at every paint of everything too, so that it notes what the picture
    // shows from then on.
    const bool askOwner = FDirtyAll || FChangesAsked;
    if (!askOwner && FDirty.isEmpty() && !FCopyAll)
        return;
    QRegion render = FDirtyAll ? QRegion(all) : FDirty;
    if (askOwner && OnChanges) {
        const QRegion changed = OnChanges(this);
        if (!FDirtyAll)
            render += changed + FSinceChanges;
    } else if (FChangesAsked) {
        render = all; // no owner to tell what changed
    }
    render &= all;
    if (!RendersInParts() && !render.isEmpty())
        render = all;
    const bool copyAll = FCopyAll || askOwner;
    FDirty = QRegion();
    FDirtyAll = false;
    FChangesAsked = false;
    FCopyAll = false;
    // What is rendered now shows the state the owner just noted, or else a state of this
    // moment that the owner has not noted (rendered again when its changes are asked for);
    // a rectangle that failed shows an older one.
    if (askOwner && OnChanges)
        FSinceChanges = QRegion();
    else
        FSinceChanges = Kept(FSinceChanges + render);
    try {
        for (const QRect& r : render == QRegion(all) ? std::vector<QRect>{all} : RenderRects(render))
            RenderRect(r);
    } catch (...) {
        FSinceChanges = Kept(FSinceChanges + render);
        throw;
    }
    QPainter front(&FFront);
    front.setCompositionMode(QPainter::CompositionMode_Source);
    if (!copyAll)
        front.setClipRegion(render);
    front.drawImage(QPoint(0, 0), FBuffer);
}

QImage TPreview::RenderedWhole()
{
    EnsureBuffers();
    QImage picture(FBuffer.size(), FBuffer.format());
    picture.setDevicePixelRatio(FBuffer.devicePixelRatio());
    if (picture.isNull() || FBufferPainter || FFrontPainter)
        return QImage();
    RenderRect(rect(), &picture);
    return picture;
}

void TPreview::MovePicture(int dx, int dy)
{
    const QRect area = PageClip().intersected(rect());
    const qreal ratio = FBuffer.devicePixelRatio();
    const int step = int(std::lround(ratio));
    // The surroundings with the printable area shown, and the sheet's colour there, depend on
    // the scroll position; a picture of a fractional pixel ratio cannot move by whole pixels.
    const bool movable = !FDirtyAll && !FBuffer.isNull() && !FShowPrintRect && step >= 1 && ratio == step
        && std::abs(dx) < area.width() && std::abs(dy) < area.height() && OnCanMovePicture && OnCanMovePicture(this);
    if (!movable) {
        InvalidateAll();
        return;
    }
    const QRect device(area.topLeft() * step, area.size() * step);
    ShiftPixels(FBuffer, device.intersected(FBuffer.rect()), dx * step, dy * step);
    const QRegion page(area);
    const QRegion kept = page.translated(dx, dy).intersected(page);
    const auto moved = [&](const QRegion& r) {
        return r.intersected(page).translated(dx, dy).intersected(page) + r.subtracted(page);
    };
    FDirty = Kept(moved(FDirty) + page.subtracted(kept));
    FSinceChanges = Kept(moved(FSinceChanges));
    FCopyAll = true;
    update();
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
