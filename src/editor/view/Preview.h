#pragma once
// TPreview, the page view: shows a page of a given size in millimetres, fitted into the control
// at 100 % zoom, scaled by the zoom and scrolled by pixel offsets, and hands its owner a painter
// mapped to sheet units (UnitsPerMM per millimetre; every view of this program uses 10).
//
// Mapping. Rnd is rounding half to even. A control pixel x is the sheet position
// Rnd((x + ScrollX - PageRect.left) * UnitsPerMM / pixels-per-mm-at-100% / (Zoom / 100)), y
// likewise; the painter's mapping puts sheet (0, 0) at PageRect's corner minus the scroll
// offsets and scales by the rounded zoomed page size over the page size in sheet units.
// Positions of pointer events and of dropped files reach the owner in sheet units unless
// RawMousePos is set.
//
// Painting. Everything the owner paints (OnPaint) goes into a back buffer at the screen's
// device pixel ratio, so that labels are sharp on high-density screens. A paint renders only
// what was invalidated since the last one: each rectangle of that region (near ones joined, at
// most a few) is rendered by itself, the painter clipped to it, and PaintRect tells the owner
// which, so that it can pass over what lies outside. Rendering a rectangle gives the pixels a
// paint of the whole control would give there. What the screen shows is a front picture: the
// rendered regions are copied into it from the back buffer, and the paint event puts it on the
// screen. Outlines and rubber bands are drawn between paints onto the front picture with an
// inverting raster operation, so that drawing the same outline twice gives back the pixels
// exactly, and the next paint of their region wipes them, as on a screen.
//
// Changes. The owner that knows what its picture shows sets OnChanges. InvalidateChanges asks for
// a paint of what changed since the last such paint (or since the last paint of everything):
// what OnChanges answers, and whatever was rendered in between (it showed a state of the moment),
// after which the whole back buffer is copied to the front, as after a paint of everything.
// Scrolling moves the picture already rendered with the page and renders only the strips that
// come into view, when the owner says that its picture moves with the page (OnCanMovePicture)
// and the surroundings do not depend on the scroll position; otherwise it renders everything.
//
// Page source: the current printer's paper and printable area (PrinterPage), or a user page of
// UserWidth x UserHeight millimetres with UserBorderX / UserBorderY unprintable on each side.
#include "document/LayoutView.h"
#include "drawing/ColorStuff.h"
#include "platform/vcl/Types.h"

#include <QImage>
#include <QRegion>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>

class QMimeData;
class QPainter;

// The six numbers of the printer page: page size, printable offset and printable size in
// millimetres. Answers false when no printer is selected.
struct TPrinterPageInfo {
    double PageWidth = 0;
    double PageHeight = 0;
    double OffsetX = 0;
    double OffsetY = 0;
    double PrintWidth = 0;
    double PrintHeight = 0;
};
// The source of the printer page; by default the program's printer object. Tests and other
// printer sources set their own.
extern bool (*PreviewPrinterPageProc)(TPrinterPageInfo& info);

class TPreview;
using TPreviewNotifyEvent = std::function<void(TPreview* sender)>;
// (sender, button, shift, x, y): positions in sheet units, or pixels with RawMousePos.
using TPreviewMouseEvent =
    std::function<void(TPreview* sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
using TPreviewMouseMoveEvent = std::function<void(TPreview* sender, TShiftState shift, int x, int y)>;
// (sender, file names, accept): may clear accept to refuse the drop.
using TAcceptFilesEvent = std::function<void(TPreview* sender, const QStringList& files, bool& accept)>;
// (sender, file names, drop point).
using TDropFilesEvent = std::function<void(TPreview* sender, const QStringList& files, const QPoint& point)>;

class TPreview : public QWidget, public TLayoutView {
    Q_OBJECT
public:
    explicit TPreview(QWidget* parent = nullptr);
    ~TPreview() override;

    // --- properties
    int Zoom() const { return FZoom; }
    // 50 or less is stored as 50.
    void SetZoom(int value);
    bool PrinterPage() const { return FPrinterPage; }
    // Switching it on is refused (it stays off) while no printer is selected.
    void SetPrinterPage(bool value);
    int UserWidth() const { return FUserWidth; }
    int UserHeight() const { return FUserHeight; }
    int UserBorderX() const { return FUserBorderX; }
    int UserBorderY() const { return FUserBorderY; }
    // Sizes of 0 or less are stored as 1.
    void SetUserWidth(int value);
    void SetUserHeight(int value);
    void SetUserBorderX(int value);
    void SetUserBorderY(int value);
    // The four user page values at once; the page is laid out anew when it is the user page.
    void SetUserPage(int height, int width, int borderX, int borderY);
    bool Centered() const { return FCentered; }
    void SetCentered(bool value);
    TColor SheetColor() const { return FSheetColor; }
    void SetSheetColor(TColor value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool ShowPrintRect() const { return FShowPrintRect; }
    void SetShowPrintRect(bool value);
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool value);
    bool RawMousePos() const { return FRawMousePos; }
    void SetRawMousePos(bool value) { FRawMousePos = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // Visual themes of the desktop (on by default): the surroundings of the page are light
    // blue and the unprintable margin is not hatched. Off: the surroundings take Color and a
    // shown unprintable margin is hatched red.
    bool Themed() const { return FThemed; }
    void SetThemed(bool value);

    // --- geometry (pixels unless said otherwise)
    int ScrollX() const { return FScrollX; }
    int ScrollY() const { return FScrollY; }
    // Store the offset and repaint when it changed.
    void SetScrollX(int value);
    void SetScrollY(int value);
    // The part of the page that lies in the control.
    QRect PageRect() const { return FPageRect; }
    // The printable area at the current scroll position, not clipped to the control.
    QRect PrintRect() const;
    // Page size and printable area in millimetres.
    int PageWidthMM() const { return FPageWidth; }
    int PageHeightMM() const { return FPageHeight; }
    double PrintOffsetXMM() const { return FPrintOffsetX; }
    double PrintOffsetYMM() const { return FPrintOffsetY; }
    int PrintWidthMM() const { return FPrintWidth; }
    int PrintHeightMM() const { return FPrintHeight; }
    double FitWidth() const { return FFitWidth; }
    double FitHeight() const { return FFitHeight; }
    double PixelsPerMMX() const { return FPixelsPerMMX; }
    double PixelsPerMMY() const { return FPixelsPerMMY; }

    // --- mapping
    int PixelToSheetX(int x) const;
    int PixelToSheetY(int y) const;
    int SheetToPixelSizeX(double value) const;
    int SheetToPixelSizeY(double value) const;
    QRect SheetToPixelSize(const TRect& rect) const;
    // The visible page and the printable area in sheet units (left, top, right, bottom).
    TRect GetVisiblePageRect() const;
    TRect GetPrintRectSheet() const;
    // PageRect moved by the negative scroll offsets, each coordinate a distance in sheet units.
    TRect GetVisiblePageOffsets() const;
    // The sheet mapping of the painter's logical coordinates (pixels of this control).
    QTransform SheetTransform() const;
    // Puts the painter into the sheet mapping: transform and the clip of PageRect plus one pixel
    // right and below. ResetMapping puts it back to pixels without a clip.
    void SetPageMapping(QPainter& painter) const;
    void ResetMapping(QPainter& painter) const;

    // --- drawing
    // The painter on the back buffer while OnPaint runs, else none.
    QPainter* GetBufferCanvas() const { return FBufferPainter; }
    // While OnPaint runs: the rectangle being rendered (pixels of this control); the painter is
    // clipped to it. Empty otherwise.
    QRect PaintRect() const { return FBufferPainter ? FPaintRect : QRect(); }
    // A dotted outline of a rectangle in sheet units drawn inverting on the screen: blue, or
    // black. Drawing the same rectangle twice gives back the pixels.
    void DrawXorRect(const TGPRectF& rect);
    void DrawXorRectBlack(const TGPRectF& rect);
    // The whole page is painted anew at the next paint.
    void InvalidateAll();
    // The pixels (of this control) are painted anew at the next paint.
    void InvalidateRegion(const QRegion& pixels);
    // What changed since the last paint of everything or of the changes is painted at the next
    // paint (see Changes above), and the screen shows the back buffer whole again.
    void InvalidateChanges();
    // Paints what is invalid now, without waiting for the event loop.
    void PaintNow();
    // What the screen shows (the front picture) and the back buffer, at the device pixel ratio.
    const QImage& ScreenImage() const { return FFront; }
    const QImage& BufferImage() const { return FBuffer; }
    // A picture of the whole control as a paint of everything renders it, made on a picture of
    // its own: the back buffer, the front picture and what is invalid stay as they are, and
    // the owner is not asked for its changes (for comparing what a paint of parts shows).
    QImage RenderedWhole();
    bool Painting() const { return FBufferPainter != nullptr; }

    // --- mouse capture: the control holds it while the owner says so (a pointer move outside
    // the control then raises OnMouseLeaving and releases it).
    bool MouseCaptured() const { return FCaptured; }
    void SetMouseCapture(bool value) { FCaptured = value; }

    // --- TLayoutView
    void InvalidateSheetRect(const TGPRectF& rect) override;
    void InvalidateSheetRectBy(const TGPRectF& rect, int pixels) override;
    // A painter in the sheet mapping on the front picture; none while painting or without one.
    QPainter* BeginPageMapping() override;
    void EndPageMapping() override;
    double ZoomedPixelsPerMM() const override { return FZoomedPixelsPerMM; }
    int UnitsPerMM() const override { return FUnitsPerMM; }
    // Sheet units per millimetre (100 at creation).
    void SetUnitsPerMM(int value);

    // --- events
    TPreviewNotifyEvent OnPaint;
    TAcceptFilesEvent OnAcceptFiles;
    TDropFilesEvent OnDropFiles;
    TPreviewNotifyEvent OnMouseLeaving;
    TPreviewNotifyEvent OnClick;
    TPreviewNotifyEvent OnDblClick;
    TPreviewMouseEvent OnMouseDown;
    TPreviewMouseMoveEvent OnMouseMove;
    TPreviewMouseEvent OnMouseUp;
    // Asked at the paint that follows InvalidateChanges and at every paint of everything: the
    // pixels whose picture changed since the owner was last asked; the owner notes the state
    // it answers for (the picture is rendered from it right after). Without it,
    // InvalidateChanges paints everything.
    std::function<QRegion(TPreview* sender)> OnChanges;
    // Whether the owner's picture moves with the page when it scrolls (nothing it draws
    // depends on the scroll position). Without it, a scroll paints everything.
    std::function<bool(TPreview* sender)> OnCanMovePicture;

    // Lays the page out anew (page source, fit, zoom, rectangles, buffers) and repaints.
    void UpdatePageLayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool ReadPageSource();
    void EnsureBuffers();
    // The page and the pixel right and below it: where the owner's page drawing goes.
    QRect PageClip() const;
    // Whether rectangles can be rendered by themselves (else the whole control is rendered).
    bool RendersInParts() const;
    // Renders one rectangle of the back buffer (or of target, a picture of the buffer's size).
    void RenderRect(const QRect& rect, QImage* target = nullptr);
    // Renders what is invalid into the back buffer and copies it to the front picture.
    void Flush();
    // The page moved by (dx, dy) pixels on the control: the rendered picture moves along.
    void MovePicture(int dx, int dy);
    void PaintSurroundings(QPainter& painter);
    void DrawXor(const TGPRectF& rect, const QColor& color);
    QPoint EventPoint(const QPoint& pixel) const;
    QStringList DroppedFiles(const QMimeData* data) const;

    int FZoom = 100;
    bool FPrinterPage = false;
    int FUserWidth = 100;
    int FUserHeight = 100;
    int FUserBorderX = 0;
    int FUserBorderY = 0;
    bool FCentered = true;
    TColor FSheetColor;
    bool FTransparent = false;
    bool FShowPrintRect = false;
    bool FAcceptFiles = false;
    bool FRawMousePos = false;
    TColor FColor;
    bool FThemed = true;
    int FUnitsPerMM = 100;

    int FPageWidth = 0;
    int FPageHeight = 0;
    double FPrintOffsetX = 0;
    double FPrintOffsetY = 0;
    int FPrintWidth = 0;
    int FPrintHeight = 0;
    double FFitWidth = 0;
    double FFitHeight = 0;
    double FPixelsPerMMX = 0;
    double FPixelsPerMMY = 0;
    double FZoomedPixelsPerMM = 0;
    QRect FPageRect;
    int FScrollX = 0;
    int FScrollY = 0;

    QImage FBuffer;
    QImage FFront;
    // To be rendered; FDirtyAll: everything (the owner's changes are not asked for, only noted).
    QRegion FDirty;
    bool FDirtyAll = true;
    // The owner's changes asked for; the whole buffer to be copied to the front.
    bool FChangesAsked = false;
    bool FCopyAll = false;
    // Rendered since the owner was last asked for its changes.
    QRegion FSinceChanges;
    QRect FPaintRect;
    QPoint FRenderOrigin; // the control's pixel at the corner of the picture being rendered
    QPainter* FBufferPainter = nullptr;
    std::unique_ptr<QPainter> FFrontPainter;
    bool FCaptured = false;
};
