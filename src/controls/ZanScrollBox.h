#pragma once
// TZanScrollBox: the scrolling container of the multi-line text dialog, the table dialog's column
// list and the picture assignment of graphic fonts. A QScrollArea with three additions: a paint
// hook behind the contents, a report after every scroll, and panning by dragging with the right
// mouse button.
//
// Contract:
//   - Paint(canvas) is called with a painter on the visible client area (the viewport) before
//     the contents paint; the base class paints nothing.
//   - OnScrollHorz / OnScrollVert are called after the contents moved with the box, the scroll
//     code of the step that moved them (scPosition for a position set by the program) and the
//     new scroll bar position. A value the handler may change is not taken back.
//   - Panning: a right-button press on the box's own client area (a press on the contents that
//     the contents do not take reaches it too) starts a pan while a scroll bar is visible and no
//     pan runs: a picture of the client area is taken. While the pan runs, moving the mouse shows
//     that picture shifted by the distance from the start point on white, and the cursor shows the
//     open hand (cursor 99); the contents do not move yet. The right-button release moves both
//     scroll positions back by the distance (clamped to their ranges by the scroll bars), drops
//     the picture and restores the cursor. A second press during a pan takes no new picture.
//   - Qt grabs the mouse for the widget that took the press, so the release always reaches the
//     box, also outside it: a pan cannot be left running.
//   - BeginPan, PanTo and EndPan take client (viewport) coordinates and may be called directly.
#include "controls/ZoomTrackBar.h" // TScrollCode, TScrollEvent

#include <QPixmap>
#include <QScrollArea>

#include <functional>
#include <memory>

class QPainter;

class TZanScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TZanScrollBox(QWidget* parent = nullptr);
    ~TZanScrollBox() override;

    TScrollEvent OnScrollHorz;
    TScrollEvent OnScrollVert;

    void BeginPan(int x, int y);
    void PanTo(int x, int y);
    void EndPan(int x, int y);
    bool Panning() const { return !FSnapshot.isNull(); }
    // The pan start, in client coordinates.
    QPoint PanStart() const { return FPanStart; }

protected:
    // The paint hook behind the contents; nothing here.
    virtual void Paint(QPainter& canvas);

    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class TPanPicture;

    void ScrollBarAction(bool horizontal, int action);

    QPixmap FSnapshot;
    QPoint FPanStart;
    TPanPicture* FPanPicture = nullptr;
    TScrollCode FHorzCode = scPosition;
    TScrollCode FVertCode = scPosition;
};
