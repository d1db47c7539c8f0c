#pragma once
// TRichParaFormat: the ruler strip above a rich text editor. It shows a centimetre scale, the
// first-line, hanging and right indents and the tab stops of the paragraph at the caret, and lets
// the user drag the indents and add, move, change and remove tab stops with the mouse. Every
// change goes straight into the editor's paragraph format; the ruler keeps no paragraph data of
// its own between paints.
//
// Contract (x in pixels of the ruler's picture, L the scale's left edge, 6 pixels in):
//   - Snapping takes the nearest of L and the quarter-centimetre ticks; a tie goes right.
//   - Indent markers move only while dragged and change the paragraph on release; the left
//     markers stop half an inch short of the right marker, which stops half an inch right of the
//     larger left marker and never passes the scale's end.
//   - A tab dragged out of the tab area vanishes and is deleted on release, as is one dropped on
//     another tab's place. A right click on an empty spot adds a tab there at once, with the kind
//     and leader chosen in the pop-up. A paragraph holds at most 32 tab stops: further clicks add
//     none. Bar tab stops show no marker and are dropped when the ruler writes the tabs.
//   - The pop-up changes the kind or leader of the paragraph's tab stop at the selected marker's
//     position.
#include "controls/ZanPanel.h"
#include "text/MyRichEdit.h"

#include <QImage>
#include <QPolygon>
#include <QPointer>

#include <functional>
#include <vector>

class QMenu;

class TRichParaFormat : public TCustomZanPanel, public IRichEditRuler {
    Q_OBJECT
public:
    struct TTabMarker {
        int X = 0; // -1 while dragged outside the tab area
        int Kind = 0;
        int Leader = 0;
        QRect Hit;
    };
    enum TDragMode : int { dmNone, dmFirstLine, dmHanging, dmHangingBox, dmRight, dmTab };

    explicit TRichParaFormat(QWidget* parent = nullptr);
    ~TRichParaFormat() override;

    // What the attached editor tells the ruler.
    void EditorFreed() override { SetAssociate(nullptr); }
    void EditorWidthChanged(int clientWidth) override { SetTextWidth(clientWidth); }
    void EditorSelectionChanged() override { repaint(); }

    TMyRichEdit* Associate() const { return FAssociate; }
    void SetAssociate(TMyRichEdit* editor);
    int TextWidth() const { return FBitmap.width(); }
    void SetTextWidth(int value);
    void SetScrollOffset(int pixels);
    int ScrollOffset() const { return FScrollOffset; }

    // Draws the ruler into its picture (reading the paragraph unless a drag runs).
    void PaintRuler();
    const QImage& Picture() const { return FBitmap; }

    // The snap position for x.
    int SnapPosition(int x) const;
    // The first default tab stop in twips after the last set one (none: 720).
    static int FirstDefaultTab(int lastTwips, bool anySet);
    // Pixels of a twips position and twips of a pixel distance at the ruler's resolution.
    int TwipsToX(int twips) const;
    int Tw(int pixels) const;
    int Resolution() const;

    // State after the last paint.
    const QRect& ScaleBand() const { return FBand; }
    const QRect& TabArea() const { return FTabArea; }
    const std::vector<int>& SnapPositions() const { return FSnap; }
    int FirstLineX() const { return FFirstX; }
    int HangingX() const { return FHangX; }
    int RightX() const { return FRightX; }
    const std::vector<TTabMarker>& TabMarkers() const { return FTabs; }
    const std::vector<int>& DefaultTicks() const { return FDefaultTicks; }
    bool MarkerGreyed(int marker) const { return FGreyed[size_t(marker)]; }
    TDragMode DragMode() const { return FDragMode; }
    int DragPosition() const { return FDragPos; }
    int SelectedTab() const { return FSelectedTab; }
    int NewTabKind() const { return FNewKind; }
    int NewTabLeader() const { return FNewLeader; }
    // The guide line over the editor while a drag runs; nullptr otherwise.
    QWidget* GuideLine() const { return FGuide; }

    // The tab pop-up (made on first need) and how it is shown; tests put their own here.
    QMenu* TabPopup();
    std::function<void(QMenu& menu, const QPoint& globalPos)> ShowPopup;
    // Chooses a pop-up item: kinds 0 to 3, leaders 0 to 5.
    void ChooseKind(int kind);
    void ChooseLeader(int leader);

Q_SIGNALS:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawScale(QPainter& canvas, const QColor& fill);
    void ReadMarkers();
    void DrawMarkers(QPainter& canvas);
    void DrawTabMarker(QPainter& canvas, const TTabMarker& tab);
    void DrawDefaultTicks(QPainter& canvas);
    void DrawPentagon(QPainter& canvas, const QPolygon& shape, bool downward, bool greyed);
    QPolygon FirstLineShape(int x) const;
    QPolygon HangingShape(int x) const;
    QRect HangingBox(int x) const;
    void SetTabHit(TTabMarker& tab) const;
    void SortTabs();
    void WriteTabs();
    void OpenPopup(int x);
    // Sets the kind or the leader (-1 keeps it) of the paragraph's tab at the selected marker.
    void ChangeSelectedTab(int kind, int leader);
    void MoveGuide();
    void EndGuide();
    bool Usable() const;

    QPointer<TMyRichEdit> FAssociate;
    QImage FBitmap;
    int FMargin = 6;
    int FScrollOffset = 0;
    QRect FBand;
    QRect FTabArea;
    std::vector<int> FSnap;
    int FFirstX = 0, FHangX = 0, FRightX = 0;
    std::array<bool, 3> FGreyed{};
    QPolygon FFirstRegion, FHangRegion, FRightRegion;
    QRect FBoxRegion;
    std::vector<TTabMarker> FTabs;
    std::vector<int> FDefaultTicks;
    TDragMode FDragMode = dmNone;
    int FDragPos = 0;
    int FSelectedTab = -1;
    int FNewKind = 0;
    int FNewLeader = 0;
    QMenu* FPopup = nullptr;
    QPointer<QWidget> FGuide;
};
