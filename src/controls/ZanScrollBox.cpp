/*
 * Moves its contents as a QScrollArea does, reports the movement and lets the right mouse button
 * drag the view. A scroll bar action leaves its code in FHorzCode or FVertCode, and
 * scrollContentsBy picks it up once the contents have moved. A pan runs from BeginPan through
 * PanTo to EndPan, and a non-null FSnapshot is what marks it as running.
 */
#include "controls/ZanScrollBox.h"

#include "base/Cursors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <utility>

// The picture of the client area while a pan runs: on top of the contents, white where the
// shifted picture leaves the client area.
class TZanScrollBox::TPanPicture : public QWidget {
public:
    explicit TPanPicture(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt does not erase the background under this widget, so paintEvent has to fill the whole
        // rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QPixmap Picture;
    QPoint Offset;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawPixmap(Offset, Picture);
    }
};

TZanScrollBox::TZanScrollBox(QWidget* parent) : QScrollArea(parent)
{
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollBarAction(true, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ScrollBarAction(false, action); });
}

TZanScrollBox::~TZanScrollBox() = default;

void TZanScrollBox::Paint(QPainter&)
{
}

void TZanScrollBox::ScrollBarAction(bool horizontal, int action)
{
    // An action without a case below keeps scPosition, which is also reported after a plain
    // setValue, since that triggers no action.
    TScrollCode code = scPosition;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = scTop; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom; break;
    case QAbstractSlider::SliderMove: code = scTrack; break;
    default: break;
    }
    (horizontal ? FHorzCode : FVertCode) = code;
}

bool TZanScrollBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // The inner block ends this painter before the base class handles the same paint event.
        QPainter painter(viewport());
        Paint(painter);
    }
    return QScrollArea::viewportEvent(event);
}

void TZanScrollBox::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (dx != 0) {
        // The stored code goes back to scPosition before the handler runs, so a handler that sets
        // the scroll bar itself gets scPosition for that nested step.
        const TScrollCode code = std::exchange(FHorzCode, scPosition);
        int position = horizontalScrollBar()->value();
        if (OnScrollHorz)
            OnScrollHorz(this, code, position);
    }
    if (dy != 0) {
        const TScrollCode code = std::exchange(FVertCode, scPosition);
        int position = verticalScrollBar()->value();
        if (OnScrollVert)
            OnScrollVert(this, code, position);
    }
}

void TZanScrollBox::BeginPan(int x, int y)
{
    if (Panning())
        return;
    if (!horizontalScrollBar()->isVisible() && !verticalScrollBar()->isVisible())
        return;
    FSnapshot = viewport()->grab();
    // An empty viewport gives a null pixmap, and with that no pan has started.
    if (FSnapshot.isNull())
        return;
    FPanStart = QPoint(x, y);
}

void TZanScrollBox::PanTo(int x, int y)
{
    if (!Panning())
        return;
    // Created at the first move, then hidden and reused for later pans; the viewport owns it as
    // its parent.
    if (!FPanPicture)
        FPanPicture = new TPanPicture(viewport());
    FPanPicture->Picture = FSnapshot;
    // A pan begun at (50, 40) with the mouse now at (70, 30) draws the picture at (20, -10).
    FPanPicture->Offset = QPoint(x, y) - FPanStart;
    FPanPicture->setGeometry(viewport()->rect());
    FPanPicture->raise();
    FPanPicture->show();
    FPanPicture->update();
    viewport()->setCursor(ScreenCursor(crHand));
}

void TZanScrollBox::EndPan(int x, int y)
{
    if (!Panning())
        return;
    QScrollBar* horz = horizontalScrollBar();
    QScrollBar* vert = verticalScrollBar();
    // Dragging to the right uncovers what lies to the left, so the value falls: at 100, a pan from
    // x = 50 to x = 70 sets 80. Scroll handlers called from here still see Panning() as true.
    horz->setValue(horz->value() - (x - FPanStart.x()));
    vert->setValue(vert->value() - (y - FPanStart.y()));
    FSnapshot = QPixmap();
    if (FPanPicture) {
        FPanPicture->hide();
        FPanPicture->Picture = QPixmap();
    }
    viewport()->update();
    viewport()->unsetCursor();
}

void TZanScrollBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QPoint at = event->position().toPoint();
        BeginPan(at.x(), at.y());
    }
    QScrollArea::mousePressEvent(event);
    // The base class ignores the press, which would pass it on to the parent widget.
    event->accept();
}

void TZanScrollBox::mouseMoveEvent(QMouseEvent* event)
{
    if (Panning()) {
        const QPoint at = event->position().toPoint();
        PanTo(at.x(), at.y());
    }
    QScrollArea::mouseMoveEvent(event);
}

void TZanScrollBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QPoint at = event->position().toPoint();
        EndPan(at.x(), at.y());
    }
    QScrollArea::mouseReleaseEvent(event);
}
