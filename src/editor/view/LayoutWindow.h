#pragma once
// TLayoutWindow, the editing surface of the main window: a page view (TPreview) framed by
// bevels, two scroll bars and two millimetre rulers with a marker that follows the pointer.
//
// Arrangement. The inner rectangle is the client less BorderWidth and the outer bevel; the
// rulers lie along its top and left, the scroll bars along its right and bottom (13 pixels
// thick, 17 reserved), and the page view fills the rest, one pixel inside. The page view's
// scroll offsets are the bars' positions. Scroll ranges: Max is the printable area's size in
// pixels, the page the page view's size; a bar is enabled only while the page is smaller.
// With UpdateRuler off (the main window) the page moves only when a scroll action ends.
//
// Rulers show millimetres of the printable area at the page view's zoom and scroll position:
// fine (1 mm steps, numbers every 1, 2 or 5 cm as room allows) up to 500 mm or while 20 mm on
// screen are wide enough for "00000", else coarse (1 cm steps). The markers are dotted lines
// drawn inverting across each ruler at the pointer's position while it lies in the printable
// area.
//
// The window is the document's view (TLayoutView): it passes everything to its page view.
// Pointer events of the page view reach the owner as the OnLayout... events in sheet units.
#include "controls/ZanPanel.h"
#include "controls/ZoomTrackBar.h"
#include "document/LayoutView.h"
#include "editor/view/Preview.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TScrollBar95;
class TLayoutWindow;

using TLayoutNotifyEvent = std::function<void(TLayoutWindow* sender)>;
using TLayoutMouseEvent =
    std::function<void(TLayoutWindow* sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;
using TLayoutMouseMoveEvent = std::function<void(TLayoutWindow* sender, TShiftState shift, int x, int y)>;
using TLayoutAcceptFilesEvent = std::function<void(TLayoutWindow* sender, const QStringList& files, bool& accept)>;
using TLayoutDropFilesEvent = std::function<void(TLayoutWindow* sender, const QStringList& files, const QPoint& point)>;
// (scroll bar, code, position).
using TLayoutScrollEvent = std::function<void(TScrollBar95* bar, TScrollCode code, int position)>;

class TLayoutWindow : public QWidget, public TLayoutView {
    Q_OBJECT
public:
    explicit TLayoutWindow(QWidget* parent = nullptr);
    ~TLayoutWindow() override;

    TPreview* PageView() const { return FPreview; }
    TScrollBar95* HorzScrollBar() const { return FHorz; }
    TScrollBar95* VertScrollBar() const { return FVert; }

    // --- frame and rulers
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    int RulerWidth() const { return FRulerWidth; }
    void SetRulerWidth(int value);
    int RulerHeight() const { return FRulerHeight; }
    void SetRulerHeight(int value);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool value);
    bool ScrollBarsShown() const { return FShowScrollBars; }
    void ShowScrollBars(bool value);
    const QString& UnitText() const { return FUnitText; }
    void SetUnitText(const QString& value);
    bool UpdateRuler() const { return FUpdateRuler; }
    void SetUpdateRuler(bool value) { FUpdateRuler = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Zoom() const { return FPreview->Zoom(); }
    // Below 50 is 50; a change lays the page out anew, updates the scroll ranges and redraws
    // the rulers.
    void SetZoom(int value);

    // --- passed to the page view
    bool AcceptFiles() const { return FPreview->AcceptFiles(); }
    void SetAcceptFiles(bool value) { FPreview->SetAcceptFiles(value); }
    bool Centered() const { return FPreview->Centered(); }
    void SetCentered(bool value);
    bool PrinterPage() const { return FPreview->PrinterPage(); }
    void SetPrinterPage(bool value);
    TColor SheetColor() const { return FPreview->SheetColor(); }
    void SetSheetColor(TColor value) { FPreview->SetSheetColor(value); }
    bool ShowPrintRect() const { return FPreview->ShowPrintRect(); }
    void SetShowPrintRect(bool value) { FPreview->SetShowPrintRect(value); }
    bool Transparent() const { return FPreview->Transparent(); }
    void SetTransparent(bool value) { FPreview->SetTransparent(value); }
    int UserBorderX() const { return FPreview->UserBorderX(); }
    int UserBorderY() const { return FPreview->UserBorderY(); }
    int UserWidth() const { return FPreview->UserWidth(); }
    int UserHeight() const { return FPreview->UserHeight(); }
    void SetUserPage(int height, int width, int borderX, int borderY);
    void SetUnitsPerMM(int value) { FPreview->SetUnitsPerMM(value); }

    // --- operations
    void InvalidatePage() { FPreview->InvalidateAll(); }
    // Paints what changed since the page was last painted whole or by its changes (the page
    // view's InvalidateChanges): the end of a move, a key move, a selection.
    void InvalidateChanges() { FPreview->InvalidateChanges(); }
    QPainter* GetBufferCanvas() const { return FPreview->GetBufferCanvas(); }
    // The black inverting rectangle of the page view (sheet units).
    void DrawRubberBand(const TGPRectF& rect) { FPreview->DrawXorRectBlack(rect); }
    // With Shift the horizontal bar, else the vertical one, moves by its small change forward
    // (down) or back, and the scroll ends there.
    void ScrollBySmallStep(TShiftState shift, bool down);
    // The zoom at which the printable area shows a width x height millimetres rectangle whole.
    int OptimalZoom(double width, double height) const;
    // The inner rectangle (client less border and bevels).
    QRect ClientRect() const { return FInner; }
    // The area left for the page view after rulers, bars and inner bevel.
    QRect PageArea() const { return FPageArea; }
    QRect HorzRulerStrip() const { return FHorzStrip; }
    QRect VertRulerStrip() const { return FVertStrip; }
    // The markers' pixel positions on their rulers, -1 for none.
    int HorzMarker() const { return FMarkerX; }
    int VertMarker() const { return FMarkerY; }
    // Max and page of the bars from the page view (before each paint and after a zoom change).
    void UpdateScrollRanges();

    // Ruler geometry, in window pixels: the pixel of a distance of d millimetres on each ruler.
    int RulerPixelX(double mm) const;
    int RulerPixelY(double mm) const;
    // How a ruler is graded: step, minor, long and number distances in millimetres.
    struct TRulerScale {
        int Step = 1;
        int Minor = 5;
        int Long = 10;
        int Number = 10;
    };
    TRulerScale HorzRulerScale() const;
    TRulerScale VertRulerScale() const;

    // --- TLayoutView
    void InvalidateSheetRect(const TGPRectF& rect) override { FPreview->InvalidateSheetRect(rect); }
    void InvalidateSheetRectBy(const TGPRectF& rect, int pixels) override
    {
        FPreview->InvalidateSheetRectBy(rect, pixels);
    }
    QPainter* BeginPageMapping() override { return FPreview->BeginPageMapping(); }
    void EndPageMapping() override { FPreview->EndPageMapping(); }
    double ZoomedPixelsPerMM() const override { return FPreview->ZoomedPixelsPerMM(); }
    int UnitsPerMM() const override { return FPreview->UnitsPerMM(); }

    // --- events
    TLayoutMouseEvent OnLayoutMouseDown;
    TLayoutMouseMoveEvent OnLayoutMouseMove;
    TLayoutMouseEvent OnLayoutMouseUp;
    TLayoutNotifyEvent OnLayoutDblClick;
    TLayoutNotifyEvent OnLayoutMouseLeaving;
    TLayoutNotifyEvent OnClick;
    TLayoutAcceptFilesEvent OnAcceptFiles;
    TLayoutDropFilesEvent OnDropFiles;
    TLayoutNotifyEvent OnPaint;
    TLayoutScrollEvent OnHorzScroll;
    TLayoutScrollEvent OnVertScroll;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    void BarScrolled(TScrollBar95* bar, TScrollCode code, int position);
    void PreviewMouseMove(TShiftState shift, int x, int y);
    void PreviewMouseLeaving();
    void SetMarkers(int x, int y);
    void RenderBackground();
    void DrawHorzRuler(QPainter& p) const;
    void DrawVertRuler(QPainter& p) const;
    QRect HorzMarkerRect(int x) const;
    QRect VertMarkerRect(int y) const;

    TPreview* FPreview;
    TScrollBar95* FHorz;
    TScrollBar95* FVert;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    int FRulerWidth = 24;
    int FRulerHeight = 24;
    bool FShowRuler = true;
    bool FShowScrollBars = true;
    QString FUnitText;
    bool FUpdateRuler = false;
    TColor FColor;
    QRect FInner;
    QRect FPageArea;
    QRect FHorzStrip;
    QRect FVertStrip;
    int FMarkerX = -1;
    int FMarkerY = -1;
    // Frame, bevels, unit text and rulers, drawn again after a scroll, a zoom or a change of
    // the arrangement; the markers are inverted over it.
    QImage FBackground;
    bool FBackgroundValid = false;
};
