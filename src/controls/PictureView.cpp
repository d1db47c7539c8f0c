/*
 * Shows a scrolling grid of items, held as plain pointers, and lets OnPaintItem draw each visible
 * one into its cell. LayOut derives columns, rows and scroll range from the client size and has to
 * follow a change of items, cell size, gap or border; painting and hit tests rely on that grid,
 * shifted by FScrollOffset. A mouse press goes through Press, which selects or prepares a drag,
 * and Release completes it, with FPressed and FAnchor carrying the state between them. Drags over
 * the view go through DragOver, which sets the drop mark and the automatic scrolling.
 */
#include "controls/PictureView.h"

#include "controls/ClassicPaint.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

// The mime type of a drag of pictures out of a view; the drop target asks the drag's source.
const QString PictureDragType = QStringLiteral("application/x-tafelwerk-picture-view");

} // namespace

TPictureView::TPictureView(QWidget* parent)
    : QWidget(parent), FScrollBar(new QScrollBar(Qt::Vertical, this)), FAutoScrollTimer(new QTimer(this))
{
    resize(150, 180);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(true);
    setAcceptDrops(true);
    FScrollBar->setSingleStep(1);
    FScrollBar->setRange(0, 0);
    // Scrolling by the user and by setValue both arrive here, which keeps FScrollOffset equal to
    // the bar's value.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        FScrollOffset = value;
        update();
    });
    // A click into the trough moves by the large change, not by the page.
    connect(FScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // At this signal the slider position already includes Qt's page step while value() is
        // still the old one, so a position computed from value() replaces that step instead of
        // adding to it.
        if (action == QAbstractSlider::SliderPageStepAdd)
            FScrollBar->setSliderPosition(FScrollBar->value() + FLargeChange);
        else if (action == QAbstractSlider::SliderPageStepSub)
            FScrollBar->setSliderPosition(FScrollBar->value() - FLargeChange);
    });
    FAutoScrollTimer->setInterval(250);
    connect(FAutoScrollTimer, &QTimer::timeout, this, [this] { AutoScrollTick(); });
    // Before the widget is shown resize() delivers no resize event, so the bar gets its first
    // place here.
    PlaceScrollBar();
}

TPictureView::~TPictureView() = default;

// --- items -----------------------------------------------------------------------------------------

void* TPictureView::Item(int index) const
{
    // An index out of range gives null, so callers may pass the -1 that FPressed holds after a
    // miss.
    return index >= 0 && index < Count() ? FItems[size_t(index)] : nullptr;
}

int TPictureView::IndexOf(const void* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TPictureView::Changed()
{
    if (FUpdateCount == 0)
        update();
}

int TPictureView::AddItem(void* item)
{
    // The layout follows at once, even between BeginUpdate and EndUpdate; only the repaint is held
    // back.
    FItems.push_back(item);
    LayOut();
    Changed();
    return Count() - 1;
}

void TPictureView::SetItems(const std::vector<void*>& items)
{
    // Selection, anchor and current item refer to the old list, so they are reset with it, without
    // a signal.
    FItems = items;
    FSelected.clear();
    FAnchor = FRangeStart = FRangeEnd = -1;
    FCurrent = nullptr;
    LayOut();
    Changed();
    FScrollBar->setValue(0);
}

void TPictureView::Clear()
{
    FItems.clear();
    FSelected.clear();
    FCurrent = nullptr;
    LayOut();
    FAnchor = FRangeStart = FRangeEnd = -1;
    FPressed = -1;
    Changed();
}

void TPictureView::BeginUpdate()
{
    // Calls nest: the EndUpdate that brings the counter back to 0 repaints, and a surplus one is
    // ignored.
    ++FUpdateCount;
}

void TPictureView::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        update();
}

// --- selection --------------------------------------------------------------------------------------

bool TPictureView::IsSelected(int index) const
{
    if (index < 0 || index >= Count())
        return false;
    // The selection lists item pointers in the order of selecting, not indexes, so an item added
    // twice shows as selected in both places.
    return std::find(FSelected.begin(), FSelected.end(), FItems[size_t(index)]) != FSelected.end();
}

void TPictureView::SelectItem(int index, bool selected)
{
    if (index < 0 || index >= Count())
        return;
    if (selected)
        Select(index, true);
    else
        Deselect(index, true);
}

// The index has to be valid, since the item is read without a further check. An item already
// selected sends no signal.
void TPictureView::Select(int index, bool notify)
{
    if (IsSelected(index))
        return;
    FSelected.push_back(FItems[size_t(index)]);
    RepaintCell(index);
    if (notify)
        Q_EMIT OnSelectItem(index, FItems[size_t(index)]);
}

// An index of -1 is allowed, as SetCurrentItem passes it for a current item that is not in the
// list. OnSelectItem reports a deselection too; a receiver tells the two apart with IsSelected.
void TPictureView::Deselect(int index, bool notify)
{
    const auto it = std::find(FSelected.begin(), FSelected.end(), Item(index));
    if (it != FSelected.end()) {
        FSelected.erase(it);
        if (notify)
            Q_EMIT OnSelectItem(index, FItems[size_t(index)]);
    }
    RepaintCell(index);
}

void TPictureView::ClearSelection()
{
    // update() only queues the repaint, so the cells are marked while the list still names them
    // and painted once it is empty.
    for (void* item : FSelected)
        RepaintCell(IndexOf(item));
    FSelected.clear();
}

void TPictureView::SetCurrentItem(void* item)
{
    if (item == FCurrent)
        return;
    // Only the former current item is deselected, and silently; other selected items stay. The new
    // one becomes the anchor for a later Shift click.
    if (FCurrent)
        Deselect(IndexOf(FCurrent), false);
    const int index = IndexOf(item);
    if (index >= 0) {
        Select(index, true);
        FAnchor = FRangeStart = FRangeEnd = index;
    }
    FCurrent = item;
}

// --- geometry ----------------------------------------------------------------------------------------

int TPictureView::CellWidth() const
{
    return FPicFormat == pfSquare ? FPictureSize : FPictureWidth;
}

int TPictureView::CellHeight() const
{
    return FPicFormat == pfSquare ? FPictureSize : FPictureHeight;
}

int TPictureView::HorzStep() const
{
    // At least 1, because LayOut and ItemAtPos divide by the step, and picture size and gap may
    // both be 0.
    return std::max(CellWidth() + FPictureSpace, 1);
}

int TPictureView::VertStep() const
{
    return std::max(CellHeight() + FPictureSpace, 1);
}

int TPictureView::Border() const
{
    return FBorderStyle == bsSingle ? 2 : 0;
}

QRect TPictureView::ClientRect() const
{
    const int b = Border();
    // The bar's width is taken off even when there is nothing to scroll, and it is read from the
    // bar, so PlaceScrollBar runs before LayOut. With a border of 2, a bar of 17 and a width of
    // 150, 129 pixels remain.
    return QRect(b, b, std::max(width() - 2 * b - FScrollBar->width(), 0), std::max(height() - 2 * b, 0));
}

QPoint TPictureView::ToClient(const QPoint& widgetPos) const
{
    return widgetPos - ClientRect().topLeft();
}

// The gap lies to the left of and above each cell and belongs to no item. With cells of 100 and a
// gap of 10 the step is 110: x = 125 hits column 1, which starts at 120, while x = 115 lies in the
// gap before it and gives -1.
int TPictureView::ItemAtPos(int x, int y) const
{
    const int h = HorzStep(), v = VertStep();
    if (x < FPictureSpace || x > h * FColumns)
        return -1;
    y += FScrollOffset;
    if (y < FPictureSpace)
        return -1;
    const int c = x / h;
    if (x < c * h + FPictureSpace)
        return -1;
    const int r = y / v;
    if (y < r * v + FPictureSpace)
        return -1;
    const long long index = c + (long long)r * FColumns;
    return index < Count() ? int(index) : -1;
}

QRect TPictureView::CellRect(int index) const
{
    if (FColumns <= 0 || index < 0)
        return QRect();
    return QRect(FPictureSpace + HorzStep() * (index % FColumns),
                 FPictureSpace + VertStep() * (index / FColumns) - FScrollOffset, CellWidth(), CellHeight());
}

void TPictureView::LayOut()
{
    // For example, a client area of 330 x 200 with a step of 110 and a gap of 10 gives 3 columns;
    // 7 items take 3 rows, 3 * 110 + 10 = 340 pixels high, and the bar runs from 0 to 140.
    FColumns = FRows = 0;
    if (FItems.empty())
        return;
    const QRect client = ClientRect();
    FColumns = client.width() / HorzStep();
    if (FColumns == 0)
        return;
    FRows = Count() / FColumns + (Count() % FColumns ? 1 : 0);
    const int v = VertStep();
    FLargeChange = std::max(v, client.height() / v);
    const long long maximum = (long long)v * FRows + FPictureSpace;
    FScrollBar->setSingleStep(v);
    FScrollBar->setPageStep(std::max(client.height(), 1));
    // When the range shrinks, setRange pulls the value back into it and the valueChanged handler
    // corrects FScrollOffset. The limit of 1 << 30 keeps the cast within int.
    FScrollBar->setRange(0, int(std::clamp<long long>(maximum - client.height(), 0, 1 << 30)));
}

void TPictureView::PlaceScrollBar()
{
    const int b = Border();
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FScrollBar);
    FScrollBar->setGeometry(width() - b - w, b, w, std::max(height() - 2 * b, 0));
}

void TPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceScrollBar();
    LayOut();
    update();
}

// --- properties ---------------------------------------------------------------------------------------

void TPictureView::SetPicFormat(TPicFormat value)
{
    if (value == FPicFormat)
        return;
    FPicFormat = value;
    LayOut();
    update();
}

void TPictureView::SetPictureSize(int value)
{
    if (value == FPictureSize || value < 0)
        return;
    FPictureSize = value;
    LayOut();
    update();
}

void TPictureView::SetPictureWidth(int value)
{
    if (value == FPictureWidth || value < 0)
        return;
    FPictureWidth = value;
    LayOut();
    update();
}

void TPictureView::SetPictureHeight(int value)
{
    if (value == FPictureHeight || value < 0)
        return;
    FPictureHeight = value;
    LayOut();
    update();
}

void TPictureView::SetPictureSpace(int value)
{
    if (value == FPictureSpace || value < 0)
        return;
    FPictureSpace = value;
    LayOut();
    update();
}

void TPictureView::SetMultiSelect(bool value)
{
    if (value == FMultiSelect)
        return;
    FMultiSelect = value;
    if (!value) {
        FSelected.clear();
        Changed();
    }
}

void TPictureView::SetEmptyText(const QString& value)
{
    FEmptyText = value;
    update();
}

void TPictureView::SetEnabled(bool value)
{
    // This flag is separate from QWidget's own enabled state: events still arrive and the handlers
    // check it. The bar stays enabled, so a disabled view can be scrolled.
    FEnabled = value;
    FScrollBar->setEnabled(true);
    update();
}

void TPictureView::SetBorderStyle(TPanelBorderStyle value)
{
    FBorderStyle = value;
    PlaceScrollBar();
    LayOut();
    update();
}

void TPictureView::SetColor(TColor value)
{
    FColor = value;
    update();
}

// --- painting -----------------------------------------------------------------------------------------

void TPictureView::RepaintCell(int index)
{
    // Without columns a single cell has no place.
    if (FColumns <= 0 || index < 0 || index >= Count())
        return;
    update(CellRect(index).translated(ClientRect().topLeft()));
}

QRect TPictureView::DropMarkRect() const
{
    if (FDropMark.x() < 0)
        return QRect();
    // FDropMark holds a column and a row. The mark stands in the gap left of that cell: a gap of
    // 10 gives a width of 5, starting 2 pixels into the gap.
    const int w = std::max(FPictureSpace / 2, 2);
    return QRect(HorzStep() * FDropMark.x() + w / 2, VertStep() * FDropMark.y() + FPictureSpace - FScrollOffset, w,
                 CellHeight());
}

void TPictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (FBorderStyle == bsSingle) {
        QRect frame = rect();
        Frame3D(painter, frame, clBtnShadow, clBtnHighlight, 1);
        Frame3D(painter, frame, cl3DDkShadow, cl3DLight, 1);
    }
    const QRect client = ClientRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    const QRect area(0, 0, client.width(), client.height());
    const QRegion dirty = event->region().translated(-client.topLeft());
    painter.fillRect(area, QColorOf(FColor));
    painter.setFont(font());
    if (FItems.empty()) {
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const QRect text = painter.fontMetrics().boundingRect(area, flags, FEmptyText);
        QRect r(QPoint(0, 0), text.size());
        r.moveCenter(area.center());
        painter.fillRect(r, QColorOf(FColor));
        if (FEnabled && isEnabled()) {
            painter.setPen(QColorOf(clWindowText));
            painter.drawText(r, flags, FEmptyText);
        } else
            DrawEmbossedText(painter, r, flags, FEmptyText);
        return;
    }
    QRect cell(FPictureSpace, FPictureSpace - FScrollOffset, CellWidth(), CellHeight());
    for (int i = 0; i < Count(); ++i) {
        // Cells above the visible part are not painted but still stepped through, because each
        // position follows from the one before.
        if (cell.y() + cell.height() > 0 && dirty.intersects(cell) && OnPaintItem) {
            painter.save();
            OnPaintItem(this, painter, cell, FItems[size_t(i)], IsSelected(i));
            painter.restore();
        }
        cell.translate(HorzStep(), 0);
        // This wraps at the column count of LayOut: with a step of 110 and a width of 330 the
        // third cell ends at 330 and stays, the fourth would end at 440 and moves to the next row.
        if (cell.x() + cell.width() > area.width()) {
            cell.moveLeft(FPictureSpace);
            cell.translate(0, VertStep());
            if (cell.y() >= area.height())
                break;
        }
    }
    if (FDropMark.x() >= 0) {
        // The mark inverts the pixels through a fine dither, so that it shows on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(DropMarkRect(), QBrush(Qt::white, Qt::Dense4Pattern));
    }
}

// --- mouse ----------------------------------------------------------------------------------------------

void TPictureView::SingleSelectStep()
{
    if (FPressed == FAnchor)
        return;
    ClearSelection();
    // A plain press selects silently and leaves the signal to Release. When a drag may follow, the
    // item is reported and made current at once.
    Select(FPressed, FDragStarted);
    FAnchor = FPressed;
    if (FDragStarted)
        FCurrent = FItems[size_t(FPressed)];
    RepaintCell(FPressed);
}

void TPictureView::Press(const QPoint& client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    FPressed = ItemAtPos(client.x(), client.y());
    FDragStarted = false;
    if (FPressed < 0)
        return;
    if (button == Qt::RightButton && IsSelected(FPressed)) {
        FPressed = -1; // the selection stays for the context menu
        return;
    }
    if (FCanDrag && button == Qt::LeftButton && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
        FDragPending = true;
        FDragStart = client;
        // A press on a selected picture must not reduce the selection, or several could not be
        // dragged together. FPressed = -1 makes Release leave it alone, and the anchor remembers
        // the picture for DragEnded.
        if (FMultiSelect && IsSelected(FPressed)) {
            FAnchor = FPressed;
            FPressed = -1;
            return;
        }
        FDragStarted = true;
    }
    if (!FMultiSelect) {
        SingleSelectStep();
        return;
    }
    if (!FExtendedSelect) {
        if (IsSelected(FPressed))
            Deselect(FPressed, true);
        else
            Select(FPressed, true);
        return;
    }
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    // FAnchor stays, so repeated Shift clicks turn around the same item: with anchor 5, a press on
    // 2 selects 2..5 and a later one on 8 selects 5..8. With Ctrl as well the last range grows
    // instead, so 2..5 and a press on 8 give 2..8.
    if (shift) {
        ClearSelection();
        if (ctrl && FRangeStart >= 0) {
            FRangeStart = std::min(FRangeStart, FPressed);
            FRangeEnd = std::max(FRangeEnd, FPressed);
        } else {
            // Without an anchor the range starts at the pressed item.
            const int anchor = FAnchor >= 0 && FAnchor < Count() ? FAnchor : FPressed;
            FRangeStart = std::min(anchor, FPressed);
            FRangeEnd = std::max(anchor, FPressed);
        }
        for (int i = FRangeStart; i <= FRangeEnd && i < Count(); ++i)
            Select(i, false);
        Q_EMIT OnSelectItem(FPressed, FItems[size_t(FPressed)]);
    } else if (!ctrl) {
        ClearSelection();
        // Without this reset SingleSelectStep would return early for a press on the old anchor and
        // leave nothing selected. Ctrl alone changes nothing here; Release does the toggling.
        FAnchor = FRangeStart = FRangeEnd = -1;
        SingleSelectStep();
    }
}

void TPictureView::Release(Qt::KeyboardModifiers modifiers)
{
    if (FPressed < 0 || FPressed >= Count())
        return;
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    if (!FMultiSelect || !ctrl) {
        if (FPressed == FAnchor) {
            FCurrent = FItems[size_t(FPressed)];
            Q_EMIT OnSelectItem(FPressed, FCurrent);
        }
        return;
    }
    if (shift)
        return;
    // A Ctrl click toggles its item, but the last selected one stays selected.
    if (!IsSelected(FPressed))
        Select(FPressed, true);
    else if (FSelected.size() > 1) {
        Deselect(FPressed, true);
        // If the anchor was deselected, the earliest selected of the rest replaces it: with A, B
        // and C selected in that order and A the anchor, a Ctrl click on A makes B anchor and
        // current item. Deselecting another item leaves the view without both.
        if (FPressed != FAnchor || FSelected.empty()) {
            FPressed = -1;
            FCurrent = nullptr;
        } else {
            FPressed = IndexOf(FSelected.front());
            FCurrent = Item(FPressed);
        }
    }
    FAnchor = FPressed;
}

void TPictureView::mousePressEvent(QMouseEvent* event)
{
    FClickArmed = event->button() == Qt::LeftButton;
    if (FEnabled)
        Press(ToClient(event->position().toPoint()), event->button(), event->modifiers());
    QWidget::mousePressEvent(event);
}

void TPictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = ToClient(event->position().toPoint());
    if (FEnabled)
        setCursor(ItemAtPos(client.x(), client.y()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (FDragPending && (event->buttons() & Qt::LeftButton)
        && (client - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, because StartDrag returns only when the drag is over.
        FDragPending = false;
        StartDrag();
    }
    QWidget::mouseMoveEvent(event);
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    FDragPending = false;
    if (FEnabled) {
        // OnClick comes before Release, so its handler sees the selection as it was before a Ctrl
        // click toggles it. A click beside the items reports -1 and null.
        if (FClickArmed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Q_EMIT OnClick(FPressed, Item(FPressed));
        Release(event->modifiers());
    }
    FClickArmed = false;
    QWidget::mouseReleaseEvent(event);
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    FDragPending = false;
    // Qt sends the double click in place of the second press, so Press is called below. With
    // FClickArmed off, the release that follows sends no second OnClick.
    FClickArmed = false;
    if (!FEnabled)
        return;
    Q_EMIT OnDblClick(FPressed, Item(FPressed));
    Press(ToClient(event->position().toPoint()), event->button(), event->modifiers());
}

void TPictureView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint client = ToClient(event->pos());
    if (!FEnabled || ItemAtPos(client.x(), client.y()) < 0)
        return;
    // A right press may have selected the item silently, so it is reported before the menu opens.
    if (FPressed >= 0 && FPressed == FAnchor)
        Q_EMIT OnSelectItem(FPressed, Item(FPressed));
    if (FPopupMenu)
        FPopupMenu->popup(event->globalPos());
}

// --- dragging ---------------------------------------------------------------------------------------------

void TPictureView::StartDrag()
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(PictureDragType, QByteArray());
    drag->setMimeData(data);
    // This blocks until the drop or a cancel; Qt owns the drag and its data, so nothing is deleted
    // here.
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    DragEnded();
}

void TPictureView::DragEnded()
{
    FAutoScrollTimer->stop();
    FAutoScroll = 0;
    SetDropMark(QPoint(-1, -1));
    // If no drag was seen over this view, a multiple selection shrinks to the anchor, the picture
    // the drag began on.
    if (!FDragPassedOver && FMultiSelect) {
        ClearSelection();
        if (FAnchor >= 0 && FAnchor < Count()) {
            Select(FAnchor, true);
            FCurrent = FItems[size_t(FAnchor)];
        }
    }
    FDragPassedOver = false;
    Q_EMIT OnEndDrag();
}

bool TPictureView::AutoScrolling() const
{
    return FAutoScrollTimer->isActive();
}

void TPictureView::SetDropMark(const QPoint& mark)
{
    if (mark == FDropMark)
        return;
    const QPoint origin = ClientRect().topLeft();
    // The old place is queued before the assignment and the new one after it, because DropMarkRect
    // reads FDropMark.
    update(DropMarkRect().translated(origin));
    FDropMark = mark;
    update(DropMarkRect().translated(origin));
}

void TPictureView::DragOver(QDropEvent* event, const QPoint& client)
{
    if (!FEnabled) {
        event->ignore();
        return;
    }
    // Without a handler this stays false and the drag is refused.
    bool accept = false;
    if (OnDragOver)
        OnDragOver(this, event->source(), client, accept);
    FDragPassedOver = true;
    if (!accept) {
        FAutoScrollTimer->stop();
        FAutoScroll = 0;
        SetDropMark(QPoint(-1, -1));
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int zone = std::max(FPictureSpace, 4);
    const int height = ClientRect().height();
    // With a gap of 10 and a height of 200, y = 5 scrolls up and y = 195 scrolls down. A running
    // timer is not restarted, or steady moves would keep putting off its tick.
    FAutoScroll = client.y() < zone ? -1 : height - client.y() < zone ? 1 : 0;
    if (FAutoScroll == 0)
        FAutoScrollTimer->stop();
    else if (!FAutoScrollTimer->isActive())
        FAutoScrollTimer->start();
    QPoint mark(0, 0);
    if (FColumns > 0 && Count() > 0) {
        mark = QPoint(std::max(client.x(), 0) / HorzStep(), std::max(client.y() + FScrollOffset, 0) / VertStep());
        // Past the last item the mark goes to the slot after it: 7 items in 3 columns give column
        // 1 of row 2.
        if (mark.x() + (long long)mark.y() * FColumns >= Count())
            mark = QPoint(Count() % FColumns, Count() / FColumns);
    }
    SetDropMark(mark);
}

void TPictureView::dragEnterEvent(QDragEnterEvent* event)
{
    DragOver(event, ToClient(event->position().toPoint()));
}

void TPictureView::dragMoveEvent(QDragMoveEvent* event)
{
    DragOver(event, ToClient(event->position().toPoint()));
}

void TPictureView::dragLeaveEvent(QDragLeaveEvent*)
{
    FAutoScrollTimer->stop();
    FAutoScroll = 0;
    SetDropMark(QPoint(-1, -1));
}

void TPictureView::dropEvent(QDropEvent* event)
{
    FAutoScrollTimer->stop();
    FAutoScroll = 0;
    // Mark and scrolling end before the handler runs, so it may rebuild the list without a
    // leftover mark.
    SetDropMark(QPoint(-1, -1));
    if (!FEnabled)
        return;
    event->acceptProposedAction();
    if (OnDragDrop)
        OnDragDrop(this, event->source(), ToClient(event->position().toPoint()));
}

void TPictureView::AutoScrollTick()
{
    // The mark goes before the scroll, because DropMarkRect depends on FScrollOffset and would
    // then repaint the wrong place. The next accepted DragOver sets it again, and the bar stops at
    // its ends.
    SetDropMark(QPoint(-1, -1));
    FScrollBar->setValue(FScrollBar->value() + FAutoScroll * VertStep());
}
